// korvane::PDF::QuadPoint: a quadrilateral of four points; a pure value.
#pragma once

#include "Headers/PDF/Point.h"
#include "Headers/PDF/Rect.h"

namespace korvane {
namespace PDF {

class QuadPoint {
 public:
  QuadPoint() {}
  QuadPoint(Point a, Point b, Point c, Point d) : p1(a), p2(b), p3(c), p4(d) {}
  // Corners in the order (x1,y1), (x2,y1), (x2,y2), (x1,y2), as stored.
  QuadPoint(const Rect& r) {
    p1.x = r.GetX1();
    p1.y = r.GetY1();
    p2.x = r.GetX2();
    p2.y = r.GetY1();
    p3.x = r.GetX2();
    p3.y = r.GetY2();
    p4.x = r.GetX1();
    p4.y = r.GetY2();
  }

  Point p1, p2, p3, p4;
};

}  // namespace PDF
}  // namespace korvane
