// korvane::PDF::TextSearch: a core text search over a document, one match
// (or page end, or document end) a Run. It owns one core search, released by
// Destroy or the destructor. The document is passed by its handle only: the
// script keeps it open while the search runs.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/Highlights.h"
#include "Headers/PDF/PDFDoc.h"
#include "Headers/PDF/SearchResult.h"

namespace korvane {
namespace PDF {

class TextSearch {
 public:
  enum Mode : unsigned int {
    e_reg_expression = 1,
    e_case_sensitive = 2,
    e_whole_word = 4,
    e_search_up = 8,
    e_page_stop = 16,
    e_highlight = 32,
    e_ambient_string = 64,
  };

  TextSearch() : mp_search(nullptr) { Check(QVX_TextSearchCreate(&mp_search)); }
  TextSearch(const TextSearch&) = delete;
  TextSearch& operator=(const TextSearch&) = delete;
  ~TextSearch() {
    if (mp_search) QVX_TextSearchDestroy(mp_search);
    mp_search = nullptr;
  }
  // Releases the core search now; on a core error the handle is kept.
  void Destroy() {
    Check(QVX_TextSearchDestroy(mp_search));
    mp_search = nullptr;
  }

  bool Begin(PDFDoc& doc, const UString& pattern, unsigned int mode, int start_page = -1, int end_page = -1) {
    QVX_Bool flag = 0;
    Check(QVX_TextSearchBegin(mp_search, doc.mp_doc, pattern.mp_string, mode, start_page, end_page, &flag));
    return flag != 0;
  }
  SearchResult Run() {
    UString match, ambient;
    Highlights highlights;
    int page = 0;
    QVX_TextSearchResultCode code = e_qvx_ts_doc_end;
    Check(QVX_TextSearchRun(mp_search, &page, match.mp_string, ambient.mp_string, highlights.mp_highlights, &code));
    return SearchResult(page, code, match, ambient, highlights);
  }
  bool SetPattern(const UString& pattern) {
    QVX_Bool flag = 0;
    Check(QVX_TextSearchSetPattern(mp_search, pattern.mp_string, &flag));
    return flag != 0;
  }
  unsigned int GetMode() const {
    QVX_UInt32 mode = 0;
    Check(QVX_TextSearchGetMode(mp_search, &mode));
    return mode;
  }
  void SetMode(unsigned int mode) { Check(QVX_TextSearchSetMode(mp_search, mode)); }
  void SetRightToLeftLanguage(bool rtl) { Check(QVX_TextSearchSetRightToLeftLanguage(mp_search, rtl ? 1 : 0)); }
  int GetCurrentPage() const {
    int page = 0;
    Check(QVX_TextSearchGetCurrentPage(mp_search, &page));
    return page;
  }

 private:
  QVX_TextSearch mp_search;
};

}  // namespace PDF
}  // namespace korvane
