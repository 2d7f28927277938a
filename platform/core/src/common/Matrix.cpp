// Matrices, in the PDF convention: a point is a row vector [x y 1] times
//   | a b 0 |
//   | c d 0 |
//   | h v 1 |
// so x' = a*x + c*y + h and y' = b*x + d*y + v. Concat, Translate and Scale
// pre-multiply: M' = T x M, the given transformation applying first, as the
// content operator cm does. Angles are radians, counter-clockwise.
#include <cmath>

#include "Call.h"
#include "QVX.h"

namespace qvx {
namespace {

QVX_matrix2d Product(const QVX_matrix2d& t, const QVX_matrix2d& m) {
  return QVX_matrix2d{t.m_a * m.m_a + t.m_b * m.m_c,
                      t.m_a * m.m_b + t.m_b * m.m_d,
                      t.m_c * m.m_a + t.m_d * m.m_c,
                      t.m_c * m.m_b + t.m_d * m.m_d,
                      t.m_h * m.m_a + t.m_v * m.m_c + m.m_h,
                      t.m_h * m.m_b + t.m_v * m.m_d + m.m_v};
}

template <class M>
M& MatrixOf(M* matrix, const char* what = "null matrix") {
  return Required(matrix, what);
}

// A number kept as a mantissa and a power of two, so that a product of two
// doubles (a term of a determinant) neither overflows nor underflows: a
// matrix whose determinant lies outside a double's range (a diagonal of
// 1e300, or of 1e-300) is still inverted when its inverse is a matrix of
// doubles.
struct Wide {
  double mantissa;  // zero, or of magnitude in [0.25, 1)
  int exponent;
};

Wide Times(double x, double y) {
  int ex = 0, ey = 0;
  const double mx = std::frexp(x, &ex), my = std::frexp(y, &ey);
  return Wide{mx * my, ex + ey};
}

Wide Minus(Wide p, Wide q) {
  if (q.mantissa == 0) return p;
  if (p.mantissa == 0) return Wide{-q.mantissa, q.exponent};
  const int e = p.exponent > q.exponent ? p.exponent : q.exponent;
  return Wide{std::ldexp(p.mantissa, p.exponent - e) - std::ldexp(q.mantissa, q.exponent - e), e};
}

// x / d, rounded once to a double (zero or infinite beyond its range).
double Over(double x, Wide d) {
  int ex = 0;
  const double mx = std::frexp(x, &ex);
  return std::ldexp(mx / d.mantissa, ex - d.exponent);
}

void PreMultiply(QVX_matrix2d* matrix, const QVX_matrix2d& t) {
  QVX_matrix2d& m = MatrixOf(matrix);
  m = Product(t, m);
}

}  // namespace
}  // namespace qvx

using qvx::Failure;

extern "C" {

QVX_exception_ QVX_Matrix2DSet(QVX_matrix2d* matrix, double a, double b, double c, double d, double h, double v) {
  return qvx::Call(__func__, {}, [&] { qvx::MatrixOf(matrix) = QVX_matrix2d{a, b, c, d, h, v}; });
}

QVX_exception_ QVX_Matrix2DCopy(const QVX_matrix2d* source, QVX_matrix2d* target) {
  return qvx::Call(__func__, {}, [&] {
    qvx::MatrixOf(target, "null target matrix") = qvx::MatrixOf(source, "null source matrix");
  });
}

QVX_exception_ QVX_Matrix2DConcat(QVX_matrix2d* matrix, double a, double b, double c, double d, double h,
                                  double v) {
  return qvx::Call(__func__, {}, [&] { qvx::PreMultiply(matrix, QVX_matrix2d{a, b, c, d, h, v}); });
}

QVX_exception_ QVX_Matrix2DEquals(const QVX_matrix2d* matrix, const QVX_matrix2d* other, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_matrix2d& m = qvx::MatrixOf(matrix);
    const QVX_matrix2d& o = qvx::MatrixOf(other, "null other matrix");
    qvx::Required(result, "null result pointer") = m.m_a == o.m_a && m.m_b == o.m_b && m.m_c == o.m_c &&
                                                   m.m_d == o.m_d && m.m_h == o.m_h && m.m_v == o.m_v;
  });
}

QVX_exception_ QVX_Matrix2DMult(const QVX_matrix2d* matrix, double* x, double* y) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_matrix2d& m = qvx::MatrixOf(matrix);
    double& px = qvx::Required(x, "null x");
    double& py = qvx::Required(y, "null y");
    const double nx = m.m_a * px + m.m_c * py + m.m_h;
    const double ny = m.m_b * px + m.m_d * py + m.m_v;
    px = nx;
    py = ny;
  });
}

QVX_exception_ QVX_Matrix2DInverse(const QVX_matrix2d* matrix, QVX_matrix2d* result) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_matrix2d m = qvx::MatrixOf(matrix);
    QVX_matrix2d& out = qvx::MatrixOf(result, "null result matrix");
    if (!std::isfinite(m.m_a) || !std::isfinite(m.m_b) || !std::isfinite(m.m_c) || !std::isfinite(m.m_d))
      throw Failure{"matrix is not invertible"};
    const qvx::Wide det = qvx::Minus(qvx::Times(m.m_a, m.m_d), qvx::Times(m.m_b, m.m_c));
    if (det.mantissa == 0) throw Failure{"matrix is not invertible"};
    const double a = qvx::Over(m.m_d, det), b = -qvx::Over(m.m_b, det), c = -qvx::Over(m.m_c, det),
                 d = qvx::Over(m.m_a, det);
    out = QVX_matrix2d{a, b, c, d, -(m.m_h * a + m.m_v * c), -(m.m_h * b + m.m_v * d)};
  });
}

QVX_exception_ QVX_Matrix2DTranslate(QVX_matrix2d* matrix, double h, double v) {
  return qvx::Call(__func__, {}, [&] { qvx::PreMultiply(matrix, QVX_matrix2d{1, 0, 0, 1, h, v}); });
}

QVX_exception_ QVX_Matrix2DScale(QVX_matrix2d* matrix, double h, double v) {
  return qvx::Call(__func__, {}, [&] { qvx::PreMultiply(matrix, QVX_matrix2d{h, 0, 0, v, 0, 0}); });
}

QVX_exception_ QVX_Matrix2DCreateZeroMatrix(QVX_matrix2d* result) {
  return qvx::Call(__func__, {}, [&] { qvx::MatrixOf(result) = QVX_matrix2d{0, 0, 0, 0, 0, 0}; });
}

QVX_exception_ QVX_Matrix2DCreateIdentityMatrix(QVX_matrix2d* result) {
  return qvx::Call(__func__, {}, [&] { qvx::MatrixOf(result) = QVX_matrix2d{1, 0, 0, 1, 0, 0}; });
}

QVX_exception_ QVX_Matrix2DCreateRotationMatrix(QVX_matrix2d* result, double angle) {
  return qvx::Call(__func__, {}, [&] {
    const double c = std::cos(angle), s = std::sin(angle);
    qvx::MatrixOf(result) = QVX_matrix2d{c, s, -s, c, 0, 0};
  });
}

}  // extern "C"
