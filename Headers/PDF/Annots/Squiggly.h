// korvane::PDF::Annots::Squiggly: a wavy line along the foot of each quadrilateral. A view like
// Annot, with the constructors of TextMarkup and a Create of its own.
#pragma once

#include "Headers/PDF/Annots/TextMarkup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Squiggly : public TextMarkup {
 public:
  Squiggly(SDF::Obj d) : TextMarkup(d) { Check(QVX_SquigglyAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The text markup base of the annotation's dictionary only.
  Squiggly(const Annot& ann) : TextMarkup(ann.GetSDFObj()) {}
  Squiggly(const Squiggly& other) : TextMarkup(other) {}
  Squiggly(QVX_Annot impl) : TextMarkup(impl) {}

  static Squiggly Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_SquigglyAnnotCreate(doc.mp_doc, &pos, &result));
    return Squiggly(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
