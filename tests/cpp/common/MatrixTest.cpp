// Matrix inversion across the whole range of doubles.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "TestSupport.h"

namespace coretest {
namespace {

class MatrixTest : public CoreTest {};

TEST_F(MatrixTest, InvertsMatricesWhoseDeterminantIsBeyondTheRangeOfADouble) {
  // Coefficients are listed as a, b, c, d, h, v. In the first row the determinant is 2 * 4 = 8, so
  // a = 4/8 = 0.5 and d = 2/8 = 0.25, and the offsets become -(6 * 0.5) = -3 and -(8 * 0.25) = -2.
  struct Case {
    QVX_matrix2d m, inverse;
  };
  const Case cases[] = {
      {{2, 0, 0, 4, 6, 8}, {0.5, 0, 0, 0.25, -3, -2}},
      {{1e300, 0, 0, 1e300, 1e300, 0}, {1e-300, 0, 0, 1e-300, -1, 0}},  // the determinant overflows
      {{1e-300, 0, 0, 1e-300, 0, 1e-300}, {1e300, 0, 0, 1e300, 0, -1}},  // it underflows
      {{1e300, 0, 0, 1e-300, 0, 0}, {1e-300, 0, 0, 1e300, 0, 0}},
      {{0, 1e200, 1e200, 0, 0, 0}, {0, 1e-200, 1e-200, 0, 0, 0}},
      {{1e200, 1e200, 1e200, 2e200, 0, 0}, {2e-200, -1e-200, -1e-200, 1e-200, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m.m_a << " " << c.m.m_b << " " << c.m.m_c << " " << c.m.m_d);
    QVX_matrix2d out{};
    ASSERT_EQ(Message(QVX_Matrix2DInverse(&c.m, &out)), "<ok>");
    const double got[] = {out.m_a, out.m_b, out.m_c, out.m_d, out.m_h, out.m_v};
    const double want[] = {c.inverse.m_a, c.inverse.m_b, c.inverse.m_c,
                           c.inverse.m_d, c.inverse.m_h, c.inverse.m_v};
    // The tolerance is relative, as the values span 600 orders of magnitude. Where 0 is expected
    // it shrinks to 0, so those coefficients must be exact.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], std::abs(want[i]) * 1e-15) << "coefficient " << i;
  }
}

TEST_F(MatrixTest, SingularAndNonFiniteMatricesAreNotInvertible) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  // The second matrix gives 1 * 4 - 2 * 2 = 0. The two scaled ones are just as singular, but their
  // plain products overflow to infinity or underflow to zero, so neither may be mistaken for an
  // invertible matrix.
  const QVX_matrix2d cases[] = {
      {0, 0, 0, 0, 0, 0},       {1, 2, 2, 4, 0, 0},   {1e300, 2e300, 1e300, 2e300, 0, 0},
      {1e-300, 2e-300, 1e-300, 2e-300, 0, 0}, {inf, 0, 0, 1, 0, 0}, {1, nan, 0, 1, 0, 0},
  };
  for (const QVX_matrix2d& m : cases) {
    // Filled with 7 so that a write by the refused call can be seen.
    QVX_matrix2d out{7, 7, 7, 7, 7, 7};
    EXPECT_EQ(Message(QVX_Matrix2DInverse(&m, &out)), "QVX_Matrix2DInverse: matrix is not invertible");
    EXPECT_EQ(out.m_a, 7) << "the result was written";
  }
}

}  // namespace
}  // namespace coretest
