// korvane::PDF::Point: a point of the plane on the core's plain structure.
#pragma once

#include <QVX.h>

namespace korvane {
namespace PDF {

class Point : public QVX_point {
 public:
  Point() : QVX_point{0.0, 0.0} {}
  Point(double px, double py) : QVX_point{px, py} {}
};

}  // namespace PDF
}  // namespace korvane
