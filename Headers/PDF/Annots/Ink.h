// korvane::PDF::Annots::Ink: freehand strokes, paths of points read and
// written one point at a time, and erasing along a segment. A view like
// Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/Point.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Ink : public Markup {
 public:
  Ink(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_InkAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  Ink(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  Ink(const Ink& other) : Markup(other) {}
  Ink(QVX_Annot impl) : Markup(impl) {}
  Ink& operator=(const Ink& other) {
    Markup::operator=(other);
    return *this;
  }

  static Ink Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_InkAnnotCreate(doc.mp_doc, &pos, &result));
    return Ink(result);
  }

  int GetPathCount() const {
    int result = 0;
    Check(QVX_InkAnnotGetPathCount(mp_annot, &result));
    return result;
  }
  int GetPointCount(unsigned int pathindex) const {
    int result = 0;
    Check(QVX_InkAnnotGetPointCount(mp_annot, pathindex, &result));
    return result;
  }
  Point GetPoint(unsigned int pathindex, unsigned int pointindex) const {
    Point result;
    Check(QVX_InkAnnotGetPoint(mp_annot, pathindex, pointindex, &result));
    return result;
  }
  void SetPoint(unsigned int pathindex, unsigned int pointindex, const Point& pt) {
    Check(QVX_InkAnnotSetPoint(mp_annot, pathindex, pointindex, &pt));
  }
  bool Erase(const Point& pt1, const Point& pt2, double width) {
    QVX_Bool result = 0;
    Check(QVX_InkAnnotErase(mp_annot, &pt1, &pt2, width, &result));
    return result != 0;
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
