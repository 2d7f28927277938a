// korvane::PDF::PatternColor: a tiling or shading pattern used as a colour,
// read whole by the core; owns its core handle.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/PDF/Rect.h"
#include "Headers/PDF/Shading.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

// Wraps one core pattern handle. The constructors create or adopt that handle, the getters query
// the core through it and turn the raw answers into library types, and the destructor or Destroy
// gives it back. Copying works through the core's assign call, so a copy has a handle of its own.
class PatternColor {
 public:
  enum Type : int {
    e_uncolored_tiling_pattern = 0,
    e_colored_tiling_pattern = 1,
    e_shading = 2,
    e_null = 3,
  };
  enum TilingType : int {
    e_constant_spacing = 0,
    e_no_distortion = 1,
    e_constant_spacing_fast_fill = 2,
  };

  PatternColor() : mp_pc(nullptr) { Check(QVX_PatternColorCreate(nullptr, &mp_pc)); }
  PatternColor(SDF::Obj pattern) : mp_pc(nullptr) { Check(QVX_PatternColorCreate(pattern.mp_obj, &mp_pc)); }
  PatternColor(const PatternColor& other) : mp_pc(nullptr) {
    // The assign call needs an existing target, so a pattern is first made from the null object.
    // Copying the pointer instead would make two destructors release one handle.
    Check(QVX_PatternColorCreate(nullptr, &mp_pc));
    Check(QVX_PatternColorAssign(mp_pc, other.mp_pc));
  }
  // Takes the handle over.
  PatternColor(QVX_PatternColor impl) : mp_pc(impl) {}
  PatternColor& operator=(const PatternColor& other) {
    // Assigns into the handle already held; mp_pc itself does not change, so nothing has to be
    // released here.
    Check(QVX_PatternColorAssign(mp_pc, other.mp_pc));
    return *this;
  }
  ~PatternColor() {
    // The handle is null after Destroy, and the test prevents a second release. The result is not
    // passed to Check, since an exception leaving a destructor would end the program.
    if (mp_pc) QVX_PatternColorDestroy(mp_pc);
    mp_pc = nullptr;
  }
  void Destroy() {
    Check(QVX_PatternColorDestroy(mp_pc));
    // Reached only when Check accepts the release; on an error the handle is kept.
    mp_pc = nullptr;
  }

  Type GetType() const {
    int type = 0;
    Check(QVX_PatternColorGetType(mp_pc, &type));
    // The number is cast without a range test: 2 becomes e_shading, and a value outside the
    // enumerators would pass through unchanged.
    return static_cast<Type>(type);
  }
  SDF::Obj GetSDFObj() {
    QVX_Obj obj = nullptr;
    Check(QVX_PatternColorGetSDFObj(mp_pc, &obj));
    return SDF::Obj(obj);
  }
  Common::Matrix2D GetMatrix() {
    QVX_matrix2d m{};
    Check(QVX_PatternColorGetMatrix(mp_pc, &m));
    return Common::Matrix2D(m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v);
  }
  Shading GetShading() {
    QVX_Shading handle = nullptr;
    Check(QVX_PatternColorGetShading(mp_pc, &handle));
    return Shading(handle);
  }
  TilingType GetTilingType() const {
    int type = 0;
    Check(QVX_PatternColorGetTilingType(mp_pc, &type));
    return static_cast<TilingType>(type);
  }
  Rect GetBBox() {
    QVX_rect rect{};
    Check(QVX_PatternColorGetBBox(mp_pc, &rect));
    // Only the four coordinates go into the new Rect, which is initialised from plain numbers and
    // not attached to an object.
    return Rect(rect.x1, rect.y1, rect.x2, rect.y2);
  }
  double GetXStep() {
    double value = 0;
    Check(QVX_PatternColorGetXStep(mp_pc, &value));
    return value;
  }
  double GetYStep() {
    double value = 0;
    Check(QVX_PatternColorGetYStep(mp_pc, &value));
    return value;
  }

  QVX_PatternColor mp_pc;
};

}  // namespace PDF
}  // namespace korvane
