// korvane::PDF::Rect: a rectangle on the core's plain structure. Every operation
// is one core call on the structure itself; copies are made by the core so that
// the binding to an array object travels along.
#pragma once

#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

// Adds methods but no data to the core's rectangle structure, so a Rect can be passed wherever the
// core expects a QVX_rect pointer, as Page does when it reads a box. Coordinates come either from
// four numbers or from an object given to Attach. Operations that can fail report through Check,
// while the single-coordinate getters and setters call the core directly.
class Rect : public QVX_rect {
 public:
  Rect() { Check(QVX_RectInit(0, 0, 0, 0, this)); }
  Rect(SDF::Obj obj) { Check(QVX_RectAttach(this, obj.mp_obj)); }
  Rect(double px1, double py1, double px2, double py2) { Check(QVX_RectInit(px1, py1, px2, py2, this)); }
  // The base is zeroed first, so the core's assign does not start from indeterminate fields.
  Rect(const Rect& other) : QVX_rect() { Check(QVX_RectAssign(this, &other)); }
  Rect& operator=(const Rect& other) {
    Check(QVX_RectAssign(this, &other));
    return *this;
  }

  void Attach(SDF::Obj obj) { Check(QVX_RectAttach(this, obj.mp_obj)); }
  // The bool is the core's own answer, separate from errors, which go through Check. Without an
  // argument the core receives a null object handle; the cast gives the null pointer that handle
  // type.
  bool Update(SDF::Obj obj = SDF::Obj(static_cast<QVX_Obj>(nullptr))) {
    QVX_Bool result = 0;
    Check(QVX_RectUpdate(this, obj.mp_obj, &result));
    return result != 0;
  }
  void Set(double px1, double py1, double px2, double py2) { Check(QVX_RectSet(this, px1, py1, px2, py2)); }
  double Width() const {
    double result = 0;
    Check(QVX_RectWidth(this, &result));
    return result;
  }
  double Height() const {
    double result = 0;
    Check(QVX_RectHeight(this, &result));
    return result;
  }
  bool Contains(double px, double py) const {
    QVX_Bool result = 0;
    Check(QVX_RectContains(this, px, py, &result));
    return result != 0;
  }
  // The result goes into this rectangle, replacing its coordinates, while both operands are taken
  // as const. Callers should look at the returned bool as well as the coordinates.
  bool IntersectRect(const Rect& first, const Rect& second) {
    QVX_Bool result = 0;
    Check(QVX_RectIntersectRect(this, &first, &second, &result));
    return result != 0;
  }
  void Inflate(double amount) { Check(QVX_RectInflate1(this, amount)); }
  void Inflate(double px, double py) { Check(QVX_RectInflate2(this, px, py)); }
  void Normalize() { Check(QVX_RectNormalize(this)); }

  // These accessors return the value itself, leaving no error result for Check to examine.
  double GetX1() const { return QVX_RectGetX1(this); }
  double GetY1() const { return QVX_RectGetY1(this); }
  double GetX2() const { return QVX_RectGetX2(this); }
  double GetY2() const { return QVX_RectGetY2(this); }
  void SetX1(double value) { QVX_RectSetX1(this, value); }
  void SetY1(double value) { QVX_RectSetY1(this, value); }
  void SetX2(double value) { QVX_RectSetX2(this, value); }
  void SetY2(double value) { QVX_RectSetY2(this, value); }
};

}  // namespace PDF
}  // namespace korvane
