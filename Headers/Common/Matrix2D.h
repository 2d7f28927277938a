// korvane::Common::Matrix2D: an affine transformation of the plane, the six
// coefficients a, b, c, d, h, v of a PDF matrix, on the core's plain structure.
// Only Inverse reports a core error; every other operation drops it, so each
// structure and flag is initialised before its core call.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/PDF/Point.h"

namespace korvane {
namespace Common {

class Matrix2D : public QVX_matrix2d {
 public:
  Matrix2D(double a = 1, double b = 0, double c = 0, double d = 1, double h = 0, double v = 0)
      : QVX_matrix2d{a, b, c, d, h, v} {
    QVX_Matrix2DSet(this, a, b, c, d, h, v);
  }
  Matrix2D(const Matrix2D& other) : QVX_matrix2d(other) { QVX_Matrix2DCopy(&other, this); }
  Matrix2D& operator=(const Matrix2D& other) {
    QVX_Matrix2DCopy(&other, this);
    return *this;
  }

  void Set(double a, double b, double c, double d, double h, double v) { QVX_Matrix2DSet(this, a, b, c, d, h, v); }
  void Concat(double a, double b, double c, double d, double h, double v) {
    QVX_Matrix2DConcat(this, a, b, c, d, h, v);
  }
  Matrix2D Multiply(const Matrix2D& other) {
    const double a = other.m_a, b = other.m_b, c = other.m_c, d = other.m_d, h = other.m_h, v = other.m_v;
    QVX_Matrix2DConcat(this, a, b, c, d, h, v);
    Matrix2D result;
    QVX_Matrix2DCopy(this, &result);
    return result;
  }
  bool IsEquals(const Matrix2D& other) const {
    QVX_Bool flag = 0;
    QVX_Matrix2DEquals(this, &other, &flag);
    return flag != 0;
  }
  bool IsNotEquals(const Matrix2D& other) const { return !IsEquals(other); }
  PDF::Point Mult(const PDF::Point& point) const {
    double x = point.x, y = point.y;
    QVX_Matrix2DMult(this, &x, &y);
    return PDF::Point(x, y);
  }
  Matrix2D Inverse() const {
    Matrix2D result;
    Check(QVX_Matrix2DInverse(this, &result));
    return result;
  }
  void Translate(double h, double v) { QVX_Matrix2DTranslate(this, h, v); }
  void Scale(double h, double v) { QVX_Matrix2DScale(this, h, v); }

  static Matrix2D ZeroMatrix() {
    Matrix2D result;
    QVX_Matrix2DCreateZeroMatrix(&result);
    return result;
  }
  static Matrix2D IdentityMatrix() {
    Matrix2D result;
    QVX_Matrix2DCreateIdentityMatrix(&result);
    return result;
  }
  static Matrix2D RotationMatrix(double angle) {
    Matrix2D result;
    QVX_Matrix2DCreateRotationMatrix(&result, angle);
    return result;
  }
};

}  // namespace Common
}  // namespace korvane
