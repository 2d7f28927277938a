// korvane::PDF::ColorPt: a colour value holding the core's colour structure
// by value. Up to four components live in the structure itself; more live in
// storage that word 0 of the structure names and this value owns. The core
// checks word 0 on every call, so storage released through another value
// that copied word 0 is reported, never freed twice.
#pragma once

#include "Headers/Common/Exception.h"

namespace korvane {
namespace PDF {

class ColorPt {
 public:
  ColorPt(double x = 0, double y = 0, double z = 0, double w = 0) { Check(QVX_ColorPtInit(&m_c, x, y, z, w)); }
  ColorPt(const ColorPt& other) {
    Check(QVX_ColorPtInit(&m_c, 0, 0, 0, 0));
    Check(QVX_ColorPtAssign(&m_c, &other.m_c));
  }
  ColorPt& operator=(const ColorPt& other) {
    Check(QVX_ColorPtAssign(&m_c, &other.m_c));
    return *this;
  }
  ~ColorPt() {
    if (m_c.storage) QVX_ColorPtDestroy(&m_c);
    m_c.storage = nullptr;
  }

  void Destroy() {
    Check(QVX_ColorPtDestroy(&m_c));
    m_c.storage = nullptr;
  }
  void Set(double x = 0, double y = 0, double z = 0, double w = 0) { Check(QVX_ColorPtSet(&m_c, x, y, z, w)); }
  void Set(int colorant_index, double colorant_value) {
    Check(QVX_ColorPtSetByIndex(&m_c, colorant_index, colorant_value));
  }
  double Get(int colorant_index) const {
    double value = 0;
    Check(QVX_ColorPtGet(&m_c, colorant_index, &value));
    return value;
  }
  void SetColorantNum(int num) { Check(QVX_ColorPtSetColorantNum(&m_c, num)); }

  QVX_ColorPt m_c;
};

// A colour the core computes, built in place: destroyed before the core's
// error is thrown.
template <class Call>
inline ColorPt ComputedColor(Call&& call) {
  ColorPt result(0, 0, 0, 0);
  if (QVX_exception_ error = call(&result.m_c)) {
    result.Destroy();
    throw Common::Exception(error);
  }
  return result;
}

}  // namespace PDF
}  // namespace korvane
