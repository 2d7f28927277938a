// korvane::PDF::SearchResult: what one run of a text search found, as a
// value of its own: the outcome, the page, the matched text, the ambient
// string and the highlights of the match, each held in core objects of the
// result's own.
#pragma once

#include <QVX.h>

#include "Headers/Common/UString.h"
#include "Headers/PDF/Highlights.h"

namespace korvane {
namespace PDF {

class SearchResult {
 public:
  // Page -1 and code -1 (neither found nor an end) until assigned.
  SearchResult() : m_page_number(-1), m_code(e_qvx_ts_none) {}
  SearchResult(int page_num, QVX_TextSearchResultCode code, UString match, UString ambient, Highlights highlights)
      : m_page_number(page_num), m_code(code) {
    m_match = match;
    m_ambient_string = ambient;
    m_highlights = highlights;
  }
  SearchResult(const SearchResult& other) : m_page_number(other.m_page_number), m_code(other.m_code) {
    m_match = other.m_match;
    m_ambient_string = other.m_ambient_string;
    m_highlights = other.m_highlights;
  }
  SearchResult& operator=(const SearchResult& other) {
    m_page_number = other.m_page_number;
    m_code = other.m_code;
    m_match = other.m_match;
    m_ambient_string = other.m_ambient_string;
    m_highlights = other.m_highlights;
    return *this;
  }

  bool IsFound() const { return m_code == e_qvx_ts_found; }
  bool IsDocEnd() const { return m_code == e_qvx_ts_doc_end; }
  bool IsPageEnd() const { return m_code == e_qvx_ts_page_end; }
  int GetPageNumber() const { return m_page_number; }
  UString GetMatch() const { return m_match; }
  UString GetAmbientString() const { return m_ambient_string; }
  Highlights GetHighlights() const { return m_highlights; }

 private:
  int m_page_number;
  QVX_TextSearchResultCode m_code;
  UString m_match;
  UString m_ambient_string;
  Highlights m_highlights;
};

}  // namespace PDF
}  // namespace korvane
