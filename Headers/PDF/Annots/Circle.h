// korvane::PDF::Annots::Circle: an ellipse inside its rectangle. A markup annotation
// with no entries of its own; a view like Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Circle : public Markup {
 public:
  Circle(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_CircleAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  Circle(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  Circle(const Circle& other) : Markup(other) {}
  Circle(QVX_Annot impl) : Markup(impl) {}
  Circle& operator=(const Circle& other) {
    Markup::operator=(other);
    return *this;
  }

  static Circle Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_CircleAnnotCreate(doc.mp_doc, &pos, &result));
    return Circle(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
