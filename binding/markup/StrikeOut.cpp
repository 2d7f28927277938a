// korvane::PDF::Annots::StrikeOut: strike-outs, made and bound.
#include "Headers/PDF/Annots/StrikeOut.h"

#include "binding/markup/TextMarkupKinds.h"

namespace vlm {

VLM_CLASS(StrikeOut) { bind_text_markup_kind<"new_StrikeOut", "StrikeOut_Create", korvane::PDF::Annots::StrikeOut>(c); }

}  // namespace vlm
