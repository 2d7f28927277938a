// korvane::PDF::ColorSpace: a colour space (device, CIE, ICC, Indexed,
// Pattern, Separation, DeviceN), read whole by the core; owns its core
// handle.
#pragma once

#include <cstddef>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/Filters/Filter.h"
#include "Headers/PDF/ColorPt.h"
#include "Headers/PDF/PDFFunction.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

// Wraps one core colour space handle and destroys it with the object. Factories and getters
// receive a raw handle through an out parameter, check the error and only then build the owning
// object, while colour results are filled in place through ComputedColor. A copy gets a core
// object of its own, so two values do not share a handle. Destroy ends the object's use early: it
// leaves a null handle, which the destructor skips.
class ColorSpace {
 public:
  // The numbers are written out because GetType casts the core's integer straight to this type, so
  // they must match the core's. A number not listed passes through unnamed, so give a switch over
  // the type a default branch.
  enum Type : int {
    e_device_gray = 0,
    e_device_rgb = 1,
    e_device_cmyk = 2,
    e_cal_gray = 3,
    e_cal_rgb = 4,
    e_lab = 5,
    e_icc = 6,
    e_indexed = 7,
    e_pattern = 8,
    e_separation = 9,
    e_device_n = 10,
    e_null = 11,
  };

  static ColorSpace CreateDeviceGray() { return Made(QVX_ColorSpaceCreateDeviceGray); }
  static ColorSpace CreateDeviceRGB() { return Made(QVX_ColorSpaceCreateDeviceRGB); }
  static ColorSpace CreateDeviceCMYK() { return Made(QVX_ColorSpaceCreateDeviceCMYK); }
  static ColorSpace CreatePattern() { return Made(QVX_ColorSpaceCreatePattern); }
  static ColorSpace CreateICC(SDF::SDFDoc& doc, const UString& filepath) {
    QVX_ColorSpace handle = nullptr;
    Check(QVX_ColorSpaceCreateICCFromFile(doc.mp_doc, filepath.mp_string, &handle));
    return ColorSpace(handle);
  }
  // The core consumes the filter, whether the call succeeds or not.
  static ColorSpace CreateICC(SDF::SDFDoc& doc, Filters::Filter filter) {
    // Cleared before the call, not after: if Check throws, the parameter's destructor still runs,
    // and it must not release a filter the core has already consumed.
    filter.m_owner = false;
    QVX_ColorSpace handle = nullptr;
    Check(QVX_ColorSpaceCreateICCFromFilter(doc.mp_doc, filter.m_impl, &handle));
    filter.m_impl = nullptr;
    return ColorSpace(handle);
  }
  static ColorSpace CreateICC(SDF::SDFDoc& doc, const unsigned char* buf, size_t buf_sz) {
    QVX_ColorSpace handle = nullptr;
    Check(QVX_ColorSpaceCreateICCFromBuffer(doc.mp_doc, buf, static_cast<QVX_UInt32>(buf_sz), &handle));
    return ColorSpace(handle);
  }

  ColorSpace(SDF::Obj color_space = SDF::Obj()) : mp_cs(nullptr) {
    // Even without an argument this calls the core and so can fail, unlike the default constructor
    // of Bookmark.
    Check(QVX_ColorSpaceCreate(color_space.mp_obj, &mp_cs));
  }
  ColorSpace(const ColorSpace& other) : mp_cs(nullptr) {
    // The assignment needs an existing target, so a colour space is first made from no object and
    // then overwritten. Copying the pointer instead would have two destructors destroy one handle.
    Check(QVX_ColorSpaceCreate(nullptr, &mp_cs));
    Check(QVX_ColorSpaceAssign(mp_cs, other.mp_cs));
  }
  // Takes the handle over.
  ColorSpace(QVX_ColorSpace impl) : mp_cs(impl) {}
  ColorSpace& operator=(const ColorSpace& other) {
    // The contents change behind the handle this object already owns; mp_cs itself stays the same.
    Check(QVX_ColorSpaceAssign(mp_cs, other.mp_cs));
    return *this;
  }
  ~ColorSpace() {
    // An error is ignored here because a destructor must not throw. Call Destroy to have it
    // reported.
    if (mp_cs) QVX_ColorSpaceDestroy(mp_cs);
    mp_cs = nullptr;
  }
  void Destroy() {
    Check(QVX_ColorSpaceDestroy(mp_cs));
    // Without this the destructor would destroy the handle a second time.
    mp_cs = nullptr;
  }

  Type GetType() const {
    int type = 0;
    Check(QVX_ColorSpaceGetType(mp_cs, &type));
    return static_cast<Type>(type);
  }
  SDF::Obj GetSDFObj() {
    QVX_Obj obj = nullptr;
    Check(QVX_ColorSpaceGetSDFObj(mp_cs, &obj));
    return SDF::Obj(obj);
  }
  int GetComponentNum() {
    int count = 0;
    Check(QVX_ColorSpaceGetComponentNum(mp_cs, &count));
    return count;
  }
  void InitColor(ColorPt& out_colorants) { Check(QVX_ColorSpaceInitColor(mp_cs, &out_colorants.m_c)); }
  void InitComponentRanges(std::vector<double>& out_decode_low, std::vector<double>& out_decode_range) {
    const int n = GetComponentNum();
    // Both vectors take the component count as their size, whatever they held before: three
    // components give two vectors of three. A count of zero or less empties them, and the core
    // call is then skipped, since an empty vector has no element 0 to point at.
    out_decode_low.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    out_decode_range.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    if (n >= 1) Check(QVX_ColorSpaceInitComponentRanges(mp_cs, &out_decode_low[0], &out_decode_range[0], n));
  }
  ColorPt Convert2Gray(const ColorPt& in_color) {
    // The lambda captures by reference, which holds because ComputedColor runs it before
    // returning. The source colour is only read; the result goes into a new ColorPt.
    return ComputedColor([&](QVX_ColorPt* out) { return QVX_ColorSpaceConvert2Gray(mp_cs, &in_color.m_c, out); });
  }
  ColorPt Convert2RGB(const ColorPt& in_color) {
    return ComputedColor([&](QVX_ColorPt* out) { return QVX_ColorSpaceConvert2RGB(mp_cs, &in_color.m_c, out); });
  }
  ColorPt Convert2CMYK(const ColorPt& in_color) {
    return ComputedColor([&](QVX_ColorPt* out) { return QVX_ColorSpaceConvert2CMYK(mp_cs, &in_color.m_c, out); });
  }
  ColorSpace GetAlternateColorSpace() {
    QVX_ColorSpace handle = nullptr;
    Check(QVX_ColorSpaceGetAlternateColorSpace(mp_cs, &handle));
    return ColorSpace(handle);
  }
  ColorSpace GetBaseColorSpace() {
    QVX_ColorSpace handle = nullptr;
    Check(QVX_ColorSpaceGetBaseColorSpace(mp_cs, &handle));
    return ColorSpace(handle);
  }
  int GetHighVal() {
    int value = 0;
    Check(QVX_ColorSpaceGetHighVal(mp_cs, &value));
    return value;
  }
  ColorPt GetBaseColor(unsigned char color_idx) {
    // The index is one byte, 0 to 255, so an int argument of 256 would arrive as 0. Check the
    // range before calling.
    return ComputedColor([&](QVX_ColorPt* out) { return QVX_ColorSpaceGetBaseColor(mp_cs, color_idx, out); });
  }
  PDFFunction GetTintFunction() {
    QVX_Function handle = nullptr;
    Check(QVX_ColorSpaceGetTintFunction(mp_cs, &handle));
    return PDFFunction(handle);
  }
  bool IsAll() { return Answer(QVX_ColorSpaceIsAll, mp_cs); }
  bool IsNone() { return Answer(QVX_ColorSpaceIsNone, mp_cs); }

  // Public so that other wrappers can pass it to the core. This object still owns it, so code that
  // reads it must not destroy it.
  QVX_ColorSpace mp_cs;

 private:
  static ColorSpace Made(QVX_exception_ (*create)(QVX_ColorSpace*)) {
    QVX_ColorSpace handle = nullptr;
    // If creation fails, Check throws before a ColorSpace exists, so no object is left holding a
    // half-made handle.
    Check(create(&handle));
    return ColorSpace(handle);
  }
};

}  // namespace PDF
}  // namespace korvane
