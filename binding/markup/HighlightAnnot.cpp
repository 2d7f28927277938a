// korvane::PDF::Annots::HighlightAnnot: highlights, made and bound.
#include "Headers/PDF/Annots/HighlightAnnot.h"

#include "binding/markup/TextMarkupKinds.h"

namespace vlm {

VLM_CLASS(HighlightAnnot) {
  bind_text_markup_kind<"new_HighlightAnnot", "HighlightAnnot_Create", korvane::PDF::Annots::HighlightAnnot>(c);
}

}  // namespace vlm
