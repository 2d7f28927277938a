// The four text markup kinds (highlights, underlines, squiggles,
// strike-outs) differ only in their names: each has the constructor set of
// TextMarkup and a Create whose result comes through the by-value holder.
#pragma once

#include "Headers/PDF/Annots/TextMarkup.h"
#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"
#include "binding/runtime/ValueHolder.h"

namespace vlm {

template <Name New, Name Create, class Kind>
void bind_text_markup_kind(ClassSink& c) {
  c.add(view_constructors<New, Kind>());
  c.add(function<Create, &Kind::Create>());
  c.deletes<Kind>();
}

}  // namespace vlm
