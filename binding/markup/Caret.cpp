// korvane::PDF::Annots::Caret: carets, made with or without padding, and
// their symbol.
#include "Headers/PDF/Annots/Caret.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Rect;
using korvane::PDF::Annots::Caret;
using korvane::SDF::SDFDoc;

// Binds caret annotations, from construction to release.
VLM_CLASS(Caret) {
  c.add(view_constructors_or_none<"new_Caret", Caret>());
  // Create is overloaded in the core, so each cast names the one meant. The count of arguments
  // picks the form; the third, a second rectangle, is the padding.
  c.add(overloaded<"Caret_Create", Function<static_cast<Caret (*)(SDFDoc&, const Rect&)>(&Caret::Create)>,
                   Function<static_cast<Caret (*)(SDFDoc&, const Rect&, Rect)>(&Caret::Create)>>());
  c.add(method<"Caret_GetSymbol", &Caret::GetSymbol>());
  c.add(method<"Caret_SetSymbol", &Caret::SetSymbol>());
  c.deletes<Caret>();
}

}  // namespace vlm
