// korvane::PDF::Element: a view of one content element (a path, a text
// object's begin or end, a run, a new line, an image, a shading, a form, a
// group's begin or end, a marked-content begin, end or point). It never
// owns its handle: the reader or builder that made the element does, and an
// element is usable only while that lives (the core reports a stale one).
//
#pragma once

#include <QVX.h>

#include <string>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/Common/UString.h"
#include "Headers/Filters/Filter.h"
#include "Headers/PDF/ColorSpace.h"
#include "Headers/PDF/GState.h"
#include "Headers/PDF/PathData.h"
#include "Headers/PDF/Point.h"
#include "Headers/PDF/Rect.h"
#include "Headers/PDF/Shading.h"
#include "Headers/PDF/Struct/SElement.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

// Carries one core handle, and its methods turn calls on that handle into C++ values. Single-value
// getters go through Get, Flag or Matrix, which start from a default result, hand its address to
// the core function and pass the returned status to Check. Path and text bytes take several calls,
// a count and then a pointer, and are copied into vectors of the caller's own. Setters send their
// arguments to the core under the same handle and keep nothing here. No method tests the handle or
// the kind of element before its core call, so a caller looks at GetType to decide which group of
// methods applies.
class Element {
 public:
  // Values run on from 0, so e_path is 1, e_image is 6 and e_marked_content_point is 14. GetType
  // casts the core's int straight to this enum, so inserting or reordering a name would shift the
  // meaning of the ones after it.
  enum Type : int {
    e_null = 0, e_path, e_text_begin, e_text, e_text_new_line, e_text_end, e_image, e_inline_image, e_shading,
    e_form, e_group_begin, e_group_end, e_marked_content_begin, e_marked_content_end, e_marked_content_point
  };

  Element() : mp_elem(nullptr) {}
  // Copies the handle alone, with no core call: both objects then name the same core element, and
  // a setter called through one acts on the element the other views.
  Element(const Element& other) : mp_elem(other.mp_elem) {}
  // Implicit, so a raw handle converts where an Element is expected; ElementReader and
  // ElementBuilder wrap their results through it.
  Element(QVX_Element impl) : mp_elem(impl) {}
  Element& operator=(const Element& other) {
    mp_elem = other.mp_elem;
    return *this;
  }
  // Looks only at the pointer and asks the core nothing, so true does not show that the reader or
  // builder behind the element still lives.
  operator bool() const { return mp_elem != nullptr; }

  Type GetType() { return static_cast<Type>(Get<int>(QVX_ElementGetType)); }
  GState GetGState() { return GState(Get<QVX_GState>(QVX_ElementGetGState)); }
  Common::Matrix2D GetCTM() { return Matrix(QVX_ElementGetCTM); }
  Rect GetBBox() {
    Rect result;
    QVX_Bool found = 0;
    Check(QVX_ElementGetBBox(mp_elem, &result, &found));
    return result;
  }
  int GetStructMCID() { return Get<int>(QVX_ElementGetStructMCID); }
  // The structure element the element's marked content belongs to; the
  // invalid element when there is none.
  Struct::SElement GetParentStructElement() {
    return Struct::SElement(Get<QVX_SElement>(QVX_ElementGetParentStructElement));
  }
  // Visible in the context the element was read through (always, read
  // without one).
  bool IsOCVisible() { return Flag(QVX_ElementIsOCVisible); }

  // ---- Paths
  bool IsClippingPath() { return Flag(QVX_ElementIsClippingPath); }
  bool IsStroked() { return Flag(QVX_ElementIsStroked); }
  bool IsFilled() { return Flag(QVX_ElementIsFilled); }
  bool IsWindingFill() { return Flag(QVX_ElementIsWindingFill); }
  bool IsClipWindingFill() { return Flag(QVX_ElementIsClipWindingFill); }
  // Reads operators first, then coordinates, each as a count followed by a pointer to the core's
  // array. The result is a copy, so changing it leaves the element alone until SetPathData is
  // called.
  PathData GetPathData() const {
    PathData result;
    int n = 0;
    Check(QVX_ElementGetPathTypesCount(mp_elem, &n));
    // Must come before the cast: -1 as a 64-bit size_t would be 18446744073709551615, and resize
    // would be asked for that many entries.
    if (n < 0) Negative("operator count", n, "GetPathData");
    result.oprs.resize(static_cast<std::size_t>(n));
    const QVX_UChar* types = nullptr;
    Check(QVX_ElementGetPathTypes(mp_elem, &types));
    // Replaces the zeros resize put there. With n at 0 the pointer is not used at all, so it may
    // then be null.
    if (n > 0) result.oprs.assign(types, types + n);
    int m = 0;
    Check(QVX_ElementGetPathPointCount(mp_elem, &m));
    if (m < 0) Negative("coordinate count", m, "GetPathData");
    // m counts single doubles, not points: m = 4 gives four entries, the x and y of two points.
    result.pts.resize(static_cast<std::size_t>(m));
    const double* points = nullptr;
    Check(QVX_ElementGetPathPoints(mp_elem, &points));
    if (m > 0) result.pts.assign(points, points + m);
    return result;
  }
  // Operators and coordinates travel in two separate calls, so an error in the second is reported
  // after the first has already been made. Both sizes are entry counts, matching what GetPathData
  // fills in.
  void SetPathData(const PathData& data) {
    Check(QVX_ElementSetPathTypes(mp_elem, data.oprs.data(), static_cast<int>(data.oprs.size())));
    Check(QVX_ElementSetPathPoints(mp_elem, data.pts.data(), static_cast<int>(data.pts.size())));
  }
  void SetPathClip(bool flag) { Check(QVX_ElementSetPathClip(mp_elem, flag ? 1 : 0)); }
  void SetPathStroke(bool flag) { Check(QVX_ElementSetPathStroke(mp_elem, flag ? 1 : 0)); }
  void SetPathFill(bool flag) { Check(QVX_ElementSetPathFill(mp_elem, flag ? 1 : 0)); }
  void SetWindingFill(bool flag) { Check(QVX_ElementSetWindingFill(mp_elem, flag ? 1 : 0)); }
  void SetClipWindingFill(bool flag) { Check(QVX_ElementSetClipWindingFill(mp_elem, flag ? 1 : 0)); }

  // ---- Images and forms
  SDF::Obj GetXObject() { return SDF::Obj(Get<QVX_Obj>(QVX_ElementGetXObject)); }
  Filters::Filter GetImageData() const {
    QVX_Filter filter = nullptr;
    Check(QVX_ElementGetImageData(mp_elem, &filter));
    return Filters::Filter(filter, true);
  }
  int GetImageDataSize() const { return Get<int>(QVX_ElementGetImageDataSize); }
  int GetImageWidth() const { return Get<int>(QVX_ElementGetImageWidth); }
  int GetImageHeight() const { return Get<int>(QVX_ElementGetImageHeight); }
  SDF::Obj GetDecodeArray() const { return SDF::Obj(Get<QVX_Obj>(QVX_ElementGetDecodeArray)); }
  int GetBitsPerComponent() const { return Get<int>(QVX_ElementGetBitsPerComponent); }
  int GetComponentNum() const { return Get<int>(QVX_ElementGetComponentNum); }
  bool IsImageMask() const { return Flag(QVX_ElementIsImageMask); }
  bool IsImageInterpolate() const { return Flag(QVX_ElementIsImageInterpolate); }
  SDF::Obj GetMask() const { return SDF::Obj(Get<QVX_Obj>(QVX_ElementGetMask)); }
  unsigned int GetImageRenderingIntent() const { return Get<QVX_UInt32>(QVX_ElementGetImageRenderingIntent); }
  // New objects of the caller's own: the image's colour space (the null
  // space for an image mask) and a shading element's shading.
  ColorSpace GetImageColorSpace() const { return ColorSpace(Get<QVX_ColorSpace>(QVX_ElementGetImageColorSpace)); }
  Shading GetShading() const { return Shading(Get<QVX_Shading>(QVX_ElementGetShading)); }

  // ---- Text
  UString GetTextString() { return UString(Get<QVX_UString>(QVX_ElementGetTextString)); }
  Common::Matrix2D GetTextMatrix() { return Matrix(QVX_ElementGetTextMatrix); }
  CharIterator GetCharIterator() { return CharIterator(Get<QVX_Iterator>(QVX_ElementGetCharIterator)); }
  double GetTextLength() { return Get<double>(QVX_ElementGetTextLength); }
  double GetPosAdjustment() { return Get<double>(QVX_ElementGetPosAdjustment); }
  Point GetNewTextLineOffset() {
    Point result;
    Check(QVX_ElementGetNewTextLineOffset(mp_elem, &result.x, &result.y));
    return result;
  }
  bool HasTextMatrix() { return Flag(QVX_ElementHasTextMatrix); }
  void SetTextData(const unsigned char* data, int length) { Check(QVX_ElementSetTextData(mp_elem, data, length)); }
  void SetTextMatrix(Common::Matrix2D& matrix) { Check(QVX_ElementSetTextMatrix(mp_elem, &matrix)); }
  // Takes the six entries in the a, b, c, d, h, v order that Matrix also uses when it builds its
  // result.
  void SetTextMatrix(double a, double b, double c, double d, double h, double v) {
    Check(QVX_ElementSetTextMatrixEntries(mp_elem, a, b, c, d, h, v));
  }
  void SetPosAdjustment(double adjustment) { Check(QVX_ElementSetPosAdjustment(mp_elem, adjustment)); }
  void UpdateTextMetrics() { Check(QVX_ElementUpdateTextMetrics(mp_elem)); }
  void SetNewTextLineOffset(double dx, double dy) { Check(QVX_ElementSetNewTextLineOffset(mp_elem, dx, dy)); }
  // Copies by size rather than up to a zero byte, so zero bytes within the data are kept. The size
  // is unsigned, hence no negative check like the one in GetPathData.
  std::vector<unsigned char> GetTextData() {
    QVX_UInt32 size = 0;
    Check(QVX_ElementGetTextDataSize(mp_elem, &size));
    std::vector<unsigned char> result(size);
    const QVX_UChar* data = nullptr;
    Check(QVX_ElementGetTextData(mp_elem, &data));
    // For size 3 this copies data[0] to data[2] over the zeros; for size 0 the pointer is left
    // unused.
    if (size > 0) result.assign(data, data + size);
    return result;
  }
  unsigned int GetTextDataSize() { return Get<QVX_UInt32>(QVX_ElementGetTextDataSize); }

  // ---- Marked content
  SDF::Obj GetMCPropertyDict() { return SDF::Obj(Get<QVX_Obj>(QVX_ElementGetMCPropertyDict)); }
  SDF::Obj GetMCTag() { return SDF::Obj(Get<QVX_Obj>(QVX_ElementGetMCTag)); }

  // Public because ElementWriter passes it to the core directly.
  QVX_Element mp_elem;

 private:
  // T has to be exactly the type the core function writes, since function pointers with different
  // parameter types do not convert. That is why callers name the core type and wrap or cast the
  // result afterwards. T{} makes the starting value zero or null.
  template <class T>
  T Get(QVX_exception_ (*call)(QVX_Element, T*)) const {
    T result{};
    Check(call(mp_elem, &result));
    return result;
  }
  // Any non-zero answer counts as true, not just 1.
  bool Flag(QVX_exception_ (*call)(QVX_Element, QVX_Bool*)) const { return Get<QVX_Bool>(call) != 0; }
  Common::Matrix2D Matrix(QVX_exception_ (*call)(QVX_Element, QVX_Matrix2D*)) const {
    // Starts as the identity, so the matrix holds defined values before the core fills it.
    QVX_Matrix2D m{1, 0, 0, 1, 0, 0};
    Check(call(mp_elem, &m));
    return Common::Matrix2D(m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v);
  }
  // A count the core gave below 0 is refused, never used as a size.
  [[noreturn]] static void Negative(const char* what, int value, const char* function) {
    // For an operator count of -1 the text reads: the core gave a negative operator count (-1).
    const std::string message = std::string("the core gave a negative ") + what + " (" + std::to_string(value) + ")";
    // The line number recorded is that of this throw, so the function argument is what tells which
    // method met the bad count.
    throw Common::Exception("count >= 0", __LINE__, "Headers/PDF/Element.h", function, message.c_str(), 0);
  }
};

}  // namespace PDF
}  // namespace korvane
