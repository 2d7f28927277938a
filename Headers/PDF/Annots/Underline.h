// korvane::PDF::Annots::Underline: a line along the foot of each quadrilateral. A view like
// Annot, with the constructors of TextMarkup and a Create of its own.
#pragma once

#include "Headers/PDF/Annots/TextMarkup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Underline : public TextMarkup {
 public:
  Underline(SDF::Obj d) : TextMarkup(d) { Check(QVX_UnderlineAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The text markup base of the annotation's dictionary only.
  Underline(const Annot& ann) : TextMarkup(ann.GetSDFObj()) {}
  Underline(const Underline& other) : TextMarkup(other) {}
  Underline(QVX_Annot impl) : TextMarkup(impl) {}

  static Underline Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_UnderlineAnnotCreate(doc.mp_doc, &pos, &result));
    return Underline(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
