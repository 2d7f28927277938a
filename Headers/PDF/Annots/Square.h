// korvane::PDF::Annots::Square: a rectangle inside its rectangle. A markup annotation
// with no entries of its own; a view like Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Square : public Markup {
 public:
  Square(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_SquareAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  Square(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  Square(const Square& other) : Markup(other) {}
  Square(QVX_Annot impl) : Markup(impl) {}
  Square& operator=(const Square& other) {
    Markup::operator=(other);
    return *this;
  }

  static Square Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_SquareAnnotCreate(doc.mp_doc, &pos, &result));
    return Square(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
