// korvane::PDF::Point: its coordinates are read and written through the
// QVX_point field functions, which accept a Point in place of the structure.
#include "Headers/PDF/Point.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Point;

VLM_CLASS(Point) {
  c.add(overloaded<"new_Point", Ctor<Point>, Ctor<Point, double, double>>());
  c.deletes<Point>();
}

}  // namespace vlm
