// korvane::PDF::Selection: owns one core view selection; copies make core
// selections of their own.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/QuadPoint.h"

#include <vector>

namespace korvane {
namespace PDF {

class Selection {
 public:
  Selection() { Check(QVX_PDFViewSelectionCreate(&mp_selection)); }
  // A new core selection with the other's content; when the content cannot be
  // copied the new core selection is destroyed before the error leaves.
  Selection(const Selection& other) {
    Check(QVX_PDFViewSelectionCreate(&mp_selection));
    if (QVX_exception_ error = QVX_PDFViewSelectionAssign(mp_selection, other.mp_selection)) {
      QVX_PDFViewSelectionDestroy(mp_selection);
      mp_selection = nullptr;
      throw Common::Exception(error);
    }
  }
  // Takes the handle over; it is destroyed with this object.
  explicit Selection(QVX_PDFViewSelection handle) : mp_selection(handle) {}
  Selection& operator=(const Selection& other) {
    Check(QVX_PDFViewSelectionAssign(mp_selection, other.mp_selection));
    return *this;
  }
  ~Selection() {
    if (mp_selection) QVX_PDFViewSelectionDestroy(mp_selection);
    mp_selection = nullptr;
  }

  int GetPageNum() const {
    QVX_Int32 page = 0;
    Check(QVX_PDFViewSelectionGetPageNum(mp_selection, &page));
    return page;
  }

  std::vector<QuadPoint> GetQuads() const {
    const double* array = nullptr;
    QVX_Int32 count = 0;
    Check(QVX_PDFViewSelectionGetQuads(mp_selection, &array, &count));
    if (count <= 0 || !array) return {};
    std::vector<QuadPoint> quads(static_cast<size_t>(count));
    for (size_t i = 0; i < quads.size(); ++i) {
      const double* d = array + 8 * i;
      quads[i] = QuadPoint(Point(d[0], d[1]), Point(d[2], d[3]), Point(d[4], d[5]), Point(d[6], d[7]));
    }
    return quads;
  }

  UString GetAsUnicode() const {
    UString text;
    Check(QVX_PDFViewSelectionGetAsUnicode(mp_selection, text.mp_string));
    return text;
  }

  // The core keeps the text; null when the selection has none.
  const char* GetAsHtml() const {
    const char* text = nullptr;
    Check(QVX_PDFViewSelectionGetAsHtml(mp_selection, &text));
    return text;
  }

  QVX_PDFViewSelection mp_selection = nullptr;
};

}  // namespace PDF
}  // namespace korvane
