// korvane::PDF::Annots::StrikeOut: a line struck through the middle of each quadrilateral. A view like
// Annot, with the constructors of TextMarkup and a Create of its own.
#pragma once

#include "Headers/PDF/Annots/TextMarkup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class StrikeOut : public TextMarkup {
 public:
  StrikeOut(SDF::Obj d) : TextMarkup(d) { Check(QVX_StrikeOutAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The text markup base of the annotation's dictionary only.
  StrikeOut(const Annot& ann) : TextMarkup(ann.GetSDFObj()) {}
  StrikeOut(const StrikeOut& other) : TextMarkup(other) {}
  StrikeOut(QVX_Annot impl) : TextMarkup(impl) {}

  static StrikeOut Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_StrikeOutAnnotCreate(doc.mp_doc, &pos, &result));
    return StrikeOut(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
