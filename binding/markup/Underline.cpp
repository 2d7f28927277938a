// korvane::PDF::Annots::Underline: underlines, made and bound.
#include "Headers/PDF/Annots/Underline.h"

#include "binding/markup/TextMarkupKinds.h"

namespace vlm {

VLM_CLASS(Underline) { bind_text_markup_kind<"new_Underline", "Underline_Create", korvane::PDF::Annots::Underline>(c); }

}  // namespace vlm
