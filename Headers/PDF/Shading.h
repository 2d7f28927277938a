// korvane::PDF::Shading: a shading (function-based, axial, radial, mesh) of
// a document, read whole by the core; owns its core handle.
#pragma once

#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/PDF/ColorPt.h"
#include "Headers/PDF/ColorSpace.h"
#include "Headers/PDF/Rect.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

// Thin owner of a core shading handle: each query hands the handle to a core function with a local
// to fill, passes the core's error to Check, and gives back the filled local or a wrapper over it.
// Plain yes/no and number queries go through Answer and Number, and colours through ComputedColor.
// Copying and assigning have the core copy the content, so two objects never come to share a
// handle that way. Destroy and the destructor both release it, and the null handle tells the
// destructor that nothing is left to release.
class Shading {
 public:
  // GetType casts the core's int straight to this enum, so the values must stay equal to the
  // core's. They run one below the ShadingType numbers of a PDF file: axial is 2 there and 1 here.
  enum Type : int {
    e_function_shading = 0,
    e_axial_shading = 1,
    e_radial_shading = 2,
    e_free_gouraud_shading = 3,
    e_lattice_gouraud_shading = 4,
    e_coons_shading = 5,
    e_tensor_shading = 6,
    e_null = 7,
  };

  Shading(SDF::Obj shading_dict = SDF::Obj()) : mp_shade(nullptr) {
    Check(QVX_ShadingCreate(shading_dict.mp_obj, &mp_shade));
  }
  Shading(const Shading& other) : mp_shade(nullptr) {
    // The core assigns only into an existing shading, so one is first made from the null object.
    Check(QVX_ShadingCreate(nullptr, &mp_shade));
    Check(QVX_ShadingAssign(mp_shade, other.mp_shade));
  }
  // Takes the handle over.
  Shading(QVX_Shading impl) : mp_shade(impl) {}
  Shading& operator=(const Shading& other) {
    Check(QVX_ShadingAssign(mp_shade, other.mp_shade));
    return *this;
  }
  ~Shading() {
    // The result is dropped here, because an exception leaving a destructor would end the program.
    if (mp_shade) QVX_ShadingDestroy(mp_shade);
    mp_shade = nullptr;
  }
  void Destroy() {
    // Check comes before the reset: if the core fails, the handle stays and the destructor tries
    // again.
    Check(QVX_ShadingDestroy(mp_shade));
    mp_shade = nullptr;
  }

  Type GetType() const {
    int type = 0;
    Check(QVX_ShadingGetType(mp_shade, &type));
    return static_cast<Type>(type);
  }
  SDF::Obj GetSDFObj() {
    QVX_Obj obj = nullptr;
    Check(QVX_ShadingGetSDFObj(mp_shade, &obj));
    return SDF::Obj(obj);
  }
  ColorSpace GetBaseColorSpace() {
    QVX_ColorSpace handle = nullptr;
    Check(QVX_ShadingGetBaseColorSpace(mp_shade, &handle));
    return ColorSpace(handle);
  }
  bool HasBBox() { return Answer(QVX_ShadingHasBBox, mp_shade); }
  Rect GetBBox() {
    QVX_rect rect{};
    Check(QVX_ShadingGetBBox(mp_shade, &rect));
    return Rect(rect.x1, rect.y1, rect.x2, rect.y2);
  }
  bool HasBackground() { return Answer(QVX_ShadingHasBackground, mp_shade); }
  ColorPt GetBackground() {
    return ComputedColor([&](QVX_ColorPt* out) { return QVX_ShadingGetBackground(mp_shade, out); });
  }
  bool GetAntialias() { return Answer(QVX_ShadingGetAntialias, mp_shade); }
  double GetParamStart() { return Number(QVX_ShadingGetParamStart); }
  double GetParamEnd() { return Number(QVX_ShadingGetParamEnd); }
  bool IsExtendStart() { return Answer(QVX_ShadingIsExtendStart, mp_shade); }
  bool IsExtendEnd() { return Answer(QVX_ShadingIsExtendEnd, mp_shade); }
  ColorPt GetColor(double t) {
    return ComputedColor([&](QVX_ColorPt* out) { return QVX_ShadingGetColor(mp_shade, t, out); });
  }
  // Takes two parameters for function-based shadings, whose colour depends on a position; the
  // overload above takes the single t.
  ColorPt GetColor(double t1, double t2) {
    return ComputedColor([&](QVX_ColorPt* out) { return QVX_ShadingGetColorForFunction(mp_shade, t1, t2, out); });
  }
  std::vector<double> GetCoordsAxial() {
    double c[4] = {0, 0, 0, 0};
    // The values come back in the order of the core's out-parameters, so the order of the
    // addresses fixes the meaning of each index.
    Check(QVX_ShadingGetCoords(mp_shade, &c[0], &c[1], &c[2], &c[3]));
    return std::vector<double>(c, c + 4);
  }
  std::vector<double> GetCoordsRadial() {
    double c[6] = {0, 0, 0, 0, 0, 0};
    Check(QVX_ShadingGetCoordsRadial(mp_shade, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]));
    return std::vector<double>(c, c + 6);
  }
  std::vector<double> GetDomain() {
    double d[4] = {0, 0, 0, 0};
    Check(QVX_ShadingGetDomain(mp_shade, &d[0], &d[1], &d[2], &d[3]));
    return std::vector<double>(d, d + 4);
  }
  Common::Matrix2D GetMatrix() {
    QVX_matrix2d m{};
    Check(QVX_ShadingGetMatrix(mp_shade, &m));
    return Common::Matrix2D(m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v);
  }

  QVX_Shading mp_shade;

 private:
  // Shared body of the getters with one double result. The value is returned only after Check has
  // passed.
  double Number(QVX_exception_ (*call)(QVX_Shading, double*)) {
    double value = 0;
    Check(call(mp_shade, &value));
    return value;
  }
};

}  // namespace PDF
}  // namespace korvane
