// korvane::PDF::Annots::TextMarkup: the quadrilaterals of highlights,
// underlines, squiggles and strike-outs.
#include "Headers/PDF/Annots/TextMarkup.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::TextMarkup;

// No Create is bound for this class: new markups come from the kinds registered through
// bind_text_markup_kind, each with its own Create, while the quadrilateral methods are bound here
// once.
VLM_CLASS(TextMarkup) {
  c.add(view_constructors<"new_TextMarkup", TextMarkup>());
  c.add(method<"TextMarkup_GetQuadPointCount", &TextMarkup::GetQuadPointCount>());
  c.add(method<"TextMarkup_GetQuadPoint", &TextMarkup::GetQuadPoint>());
  c.add(method<"TextMarkup_SetQuadPoint", &TextMarkup::SetQuadPoint>());
  c.deletes<TextMarkup>();
}

}  // namespace vlm
