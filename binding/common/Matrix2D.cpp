// korvane::Common::Matrix2D.
#include "Headers/Common/Matrix2D.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Common::Matrix2D;

// Each entry pairs a PHP name with the core member that does the work. The name is only a string,
// so a wrong pairing still compiles.
VLM_CLASS(Matrix2D) {
  // Besides the empty form and the copy there is one form for each count from one to six numbers.
  // With one argument both the copy and the single number fit by count, so its type decides.
  c.add(overloaded<"new_Matrix2D", Ctor<Matrix2D>, Ctor<Matrix2D, const Matrix2D&>, Ctor<Matrix2D, double>,
                   Ctor<Matrix2D, double, double>, Ctor<Matrix2D, double, double, double>,
                   Ctor<Matrix2D, double, double, double, double>, Ctor<Matrix2D, double, double, double, double, double>,
                   Ctor<Matrix2D, double, double, double, double, double, double>>());
  c.add(method<"Matrix2D_Set", &Matrix2D::Set>());
  c.add(method<"Matrix2D_Concat", &Matrix2D::Concat>());
  c.add(method<"Matrix2D_Multiply", &Matrix2D::Multiply>());
  c.add(method<"Matrix2D_IsEquals", &Matrix2D::IsEquals>());
  c.add(method<"Matrix2D_IsNotEquals", &Matrix2D::IsNotEquals>());
  c.add(method<"Matrix2D_Mult", &Matrix2D::Mult>());
  c.add(method<"Matrix2D_Inverse", &Matrix2D::Inverse>());
  c.add(method<"Matrix2D_Translate", &Matrix2D::Translate>());
  c.add(method<"Matrix2D_Scale", &Matrix2D::Scale>());
  // These three are registered with function, not method, as they need no existing matrix to work
  // on.
  c.add(function<"Matrix2D_ZeroMatrix", &Matrix2D::ZeroMatrix>());
  c.add(function<"Matrix2D_IdentityMatrix", &Matrix2D::IdentityMatrix>());
  c.add(function<"Matrix2D_RotationMatrix", &Matrix2D::RotationMatrix>());
  c.deletes<Matrix2D>();
}

}  // namespace vlm
