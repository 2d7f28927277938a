// korvane::PDF::Highlights: a core highlight set (entries of page, position
// and length), owned, with its file, and the walk that gives each entry's
// page and quadrilaterals for a document. Highlights::Highlight is a plain
// record scripts make and edit; no method takes or returns it.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/PDFDoc.h"
#include "Headers/PDF/Point.h"
#include "Headers/PDF/QuadPoint.h"

#include <cstddef>
#include <vector>

namespace korvane {
namespace PDF {

class Highlights {
 public:
  struct Highlight {
    Highlight() : page_num(0), position(0), length(0) {}
    Highlight(int page, int pos, int len) : page_num(page), position(pos), length(len) {}

    int page_num;
    int position;
    int length;
  };

  Highlights() : mp_highlights(nullptr) { Check(QVX_HighlightsCreate(&mp_highlights)); }
  Highlights(const Highlights& other) : mp_highlights(nullptr) {
    Check(QVX_HighlightsCopyCtor(other.mp_highlights, &mp_highlights));
  }
  // Takes over a handle the core gave out: this object releases it.
  Highlights(QVX_Highlights impl) : mp_highlights(impl) {}
  Highlights& operator=(const Highlights& other) {
    Check(QVX_HighlightsAssign(mp_highlights, other.mp_highlights));
    return *this;
  }
  ~Highlights() {
    if (mp_highlights) QVX_HighlightsDestroy(mp_highlights);
    mp_highlights = nullptr;
  }
  // Releases the set now; on a core error the handle is kept.
  void Destroy() {
    Check(QVX_HighlightsDestroy(mp_highlights));
    mp_highlights = nullptr;
  }

  void Add(const Highlights& other) { Check(QVX_HighlightsAdd(mp_highlights, other.mp_highlights)); }
  void Load(const UString& file_name) { Check(QVX_HighlightsLoad(mp_highlights, file_name.mp_string)); }
  void Save(const UString& file_name) { Check(QVX_HighlightsSave(mp_highlights, file_name.mp_string)); }
  void Clear() { Check(QVX_HighlightsClear(mp_highlights)); }

  // The walk; Begin and Next do not report core errors.
  void Begin(PDFDoc& doc) { QVX_HighlightsBegin(mp_highlights, doc.mp_doc); }
  bool HasNext() const {
    QVX_Bool flag = 0;
    Check(QVX_HighlightsHasNext(mp_highlights, &flag));
    return flag != 0;
  }
  void Next() { QVX_HighlightsNext(mp_highlights); }
  int GetCurrentPageNumber() const {
    int page = 0;
    Check(QVX_HighlightsGetCurrentPageNumber(mp_highlights, &page));
    return page;
  }
  std::vector<QuadPoint> GetCurrentQuads() const {
    const double* quads = nullptr;
    int count = 0;
    Check(QVX_HighlightsGetCurrentQuads(mp_highlights, &quads, &count));
    std::vector<QuadPoint> result(count > 0 ? static_cast<size_t>(count) : 0);
    for (size_t i = 0; i < result.size(); ++i) {
      const double* q = quads + 8 * i;
      result[i] = QuadPoint(Point(q[0], q[1]), Point(q[2], q[3]), Point(q[4], q[5]), Point(q[6], q[7]));
    }
    return result;
  }

  // The set's handle as an integer and back; the object CreateInternal makes
  // shares the set and must not outlive it.
  static Highlights* CreateInternal(QVX_Ptrdiff impl) {
    return new Highlights(reinterpret_cast<QVX_Highlights>(impl));
  }
  QVX_Ptrdiff GetHandleInternal() { return reinterpret_cast<QVX_Ptrdiff>(mp_highlights); }

  QVX_Highlights mp_highlights;
};

}  // namespace PDF
}  // namespace korvane
