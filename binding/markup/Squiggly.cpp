// korvane::PDF::Annots::Squiggly: squiggly underlines, made and bound.
#include "Headers/PDF/Annots/Squiggly.h"

#include "binding/markup/TextMarkupKinds.h"

namespace vlm {

VLM_CLASS(Squiggly) { bind_text_markup_kind<"new_Squiggly", "Squiggly_Create", korvane::PDF::Annots::Squiggly>(c); }

}  // namespace vlm
