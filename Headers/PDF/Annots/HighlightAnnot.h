// korvane::PDF::Annots::HighlightAnnot: a highlight: its quadrilaterals filled as with a marker. A view like
// Annot, with the constructors of TextMarkup and a Create of its own.
#pragma once

#include "Headers/PDF/Annots/TextMarkup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class HighlightAnnot : public TextMarkup {
 public:
  HighlightAnnot(SDF::Obj d) : TextMarkup(d) { Check(QVX_HighlightAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The text markup base of the annotation's dictionary only.
  HighlightAnnot(const Annot& ann) : TextMarkup(ann.GetSDFObj()) {}
  HighlightAnnot(const HighlightAnnot& other) : TextMarkup(other) {}
  HighlightAnnot(QVX_Annot impl) : TextMarkup(impl) {}

  static HighlightAnnot Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_HighlightAnnotCreate(doc.mp_doc, &pos, &result));
    return HighlightAnnot(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
