// korvane::PDF::Annots::Polygon: a closed polyline, with a creation and a
// bind call of its own. A view like Annot.
#pragma once

#include "Headers/PDF/Annots/PolyLine.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Polygon : public PolyLine {
 public:
  Polygon(SDF::Obj d = SDF::Obj()) : PolyLine(d) { Check(QVX_PolygonAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The polyline base of the annotation's dictionary only.
  Polygon(const Annot& ann) : PolyLine(ann.GetSDFObj()) {}
  Polygon(const Polygon& other) : PolyLine(other) {}
  Polygon(QVX_Annot impl) : PolyLine(impl) {}
  Polygon& operator=(const Polygon& other) {
    PolyLine::operator=(other);
    return *this;
  }

  static Polygon Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_PolygonAnnotCreate(doc.mp_doc, &pos, &result));
    return Polygon(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
