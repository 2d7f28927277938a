// korvane::PDF::Annots::PolyLine: a chain of segments through a list of
// vertices, read and written one vertex at a time, and its intent. A line
// annotation (its ending styles, leader lines and caption apply); a view
// like Annot.
#pragma once

#include "Headers/PDF/Annots/LineAnnot.h"

namespace korvane {
namespace PDF {
namespace Annots {

class PolyLine : public LineAnnot {
 public:
  // Any int converts: a value outside the table is the core's error.
  enum IntentType : int { e_PolygonCloud = 0, e_PolyLineDimension, e_PolygonDimension, e_Unknown };

  PolyLine(SDF::Obj d = SDF::Obj()) : LineAnnot(d) { Check(QVX_PolyLineAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The line base of the annotation's dictionary only.
  PolyLine(const Annot& ann) : LineAnnot(ann.GetSDFObj()) {}
  PolyLine(const PolyLine& other) : LineAnnot(other) {}
  PolyLine(QVX_Annot impl) : LineAnnot(impl) {}
  PolyLine& operator=(const PolyLine& other) {
    LineAnnot::operator=(other);
    return *this;
  }

  static PolyLine Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_PolyLineAnnotCreate(doc.mp_doc, &pos, &result));
    return PolyLine(result);
  }

  int GetVertexCount() const { return IntOf(QVX_PolyLineAnnotGetVertexCount); }
  Point GetVertex(int idx) const {
    Point result;
    Check(QVX_PolyLineAnnotGetVertex(mp_annot, idx, &result));
    return result;
  }
  void SetVertex(int idx, const Point& pt) { Check(QVX_PolyLineAnnotSetVertex(mp_annot, idx, &pt)); }
  IntentType GetIntentName() const { return static_cast<IntentType>(IntOf(QVX_PolyLineAnnotGetIntentName)); }
  void SetIntentName(IntentType mode) { Check(QVX_PolyLineAnnotSetIntentName(mp_annot, mode)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
