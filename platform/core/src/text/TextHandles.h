// The objects behind the text handles: extractors and what their Begin
// found, highlight sets, searches.
#ifndef QVX_CORE_TEXT_TEXTHANDLES_H
#define QVX_CORE_TEXT_TEXTHANDLES_H

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Document.h"
#include "Handles.h"
#include "PageText.h"
#include "QVX.h"

namespace qvx::pagetext {

// What one Begin found; owned by its extractor's handle, so it goes with the
// extractor or at the next Begin. Lines, words and styles name it by token.
struct ExtractorResult final : Object {
  std::unique_ptr<PageText> text;
  std::weak_ptr<Document> doc;
};

struct Extractor final : Object {
  bool right_to_left = false;
  std::uint64_t result = 0;  // 0 before the first Begin
};

Extractor& ExtractorOf(QVX_TextExtractor extractor);
// The current result; Failure before a Begin or once the document is closed.
ExtractorResult& CurrentResult(Extractor& extractor);

struct Highlight {
  int page;
  long long position, length;
  bool operator<(const Highlight& o) const {
    return std::tie(page, position, length) < std::tie(o.page, o.position, o.length);
  }
  bool operator==(const Highlight&) const = default;
};

struct HighlightSet final : Object {
  std::set<Highlight> entries;
  // The walk.
  bool walking = false;
  std::weak_ptr<Document> doc;
  std::set<Highlight>::const_iterator current;
  int cached_page = 0;  // the page whose text is kept below (0: none)
  std::unique_ptr<PageText> page_text;
  std::unique_ptr<SearchText> search_text;
  std::vector<double> quads;  // GetCurrentQuads' answer, kept to the next call

  void EndWalk() {
    walking = false;
    doc.reset();
    cached_page = 0;
    page_text.reset();
    search_text.reset();
  }
};

HighlightSet& HighlightsOf(QVX_Highlights highlights);

// "velmora-highlights 1" text, read whole: Failure naming the first line
// that does not read.
std::set<Highlight> ParseHighlights(const std::u16string& text);

// The quads of every entry of a highlights text on a document's pages, entry
// by entry: what PDFDocAddHighlights makes its annotations of. Failure for a
// text that does not read, a page the document lacks, or an entry past its
// page's search text.
struct PlannedHighlight {
  Highlight entry;
  std::vector<Quad> quads;
};
std::vector<PlannedHighlight> PlanHighlights(Document& doc, const std::u16string& text);

}  // namespace qvx::pagetext

#endif
