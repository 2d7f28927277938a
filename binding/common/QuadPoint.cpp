// korvane::PDF::QuadPoint: its four corners are public members; a get gives a
// Point that borrows the member (and keeps the quadrilateral's resource alive).
#include "Headers/PDF/QuadPoint.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Point;
using korvane::PDF::QuadPoint;
using korvane::PDF::Rect;

VLM_CLASS(QuadPoint) {
  member<"QuadPoint_p1_set", "QuadPoint_p1_get", &QuadPoint::p1>(c);
  member<"QuadPoint_p2_set", "QuadPoint_p2_get", &QuadPoint::p2>(c);
  member<"QuadPoint_p3_set", "QuadPoint_p3_get", &QuadPoint::p3>(c);
  member<"QuadPoint_p4_set", "QuadPoint_p4_get", &QuadPoint::p4>(c);
  c.add(overloaded<"new_QuadPoint", Ctor<QuadPoint>, Ctor<QuadPoint, const Rect&>,
                   Ctor<QuadPoint, Point, Point, Point, Point>>());
  c.deletes<QuadPoint>();
}

}  // namespace vlm
