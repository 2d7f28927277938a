// Every page of each corpus file that opens: extracted as text and XML with
// every flag, walked over lines, words and styles, searched with highlights
// and ambient strings, and the highlights walked; a test per file, each
// under a time limit (the sanitizer build runs these too).
#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

#include "ContentSupport.h"

using namespace contenttest;

namespace {

// Called while the tests are being registered, before any of them runs. A missing directory gives
// an empty list. The size check keeps substr from starting below 0 and leaves out a file named
// just ".pdf". The list is sorted because readdir promises no order, and the order of the tests
// should not change between machines.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  const std::string dir = std::string(VLM_SOURCE_DIR) + "/../shared/corpus";
  DIR* d = opendir(dir.c_str());
  if (!d) return files;
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && (name.substr(name.size() - 4) == ".pdf" || name.substr(name.size() - 4) == ".Pdf"))
      files.push_back(dir + "/" + name);
  }
  closedir(d);
  std::sort(files.begin(), files.end());
  return files;
}

class TextCorpus : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(TextCorpus, EveryPageExtractedAndSearched) {
  QVX_PDFDoc doc = nullptr;
  if (QVX_PDFDocCreateFromFilePath(GetParam().c_str(), &doc) != nullptr) GTEST_SKIP() << "the core does not open it";
  int pages = 0;
  // A locked file opens but refuses its page count, which is how it is told apart here. The
  // document must be released before the skip, since GTEST_SKIP returns from the test.
  if (QVX_PDFDocGetPageCount(doc, &pages) != nullptr) {
    QVX_PDFDocDestroy(doc);
    GTEST_SKIP() << "locked";
  }
  QVX_TextExtractor x = nullptr;
  // One extractor serves all pages and flags; each Begin replaces the result of the one before, so
  // lines and words must not be kept across rounds.
  ASSERT_EQ(QVX_TextExtractorCreate(&x), nullptr);
  long words = 0;
  for (int p = 1; p <= pages; ++p) {
    QVX_Page page = nullptr;
    ASSERT_EQ(QVX_PDFDocGetPage(doc, static_cast<QVX_UInt32>(p), &page), nullptr);
    // Each of the five flag bits alone, none, and all together: 1 + 2 + 4 + 8 + 16 = 31.
    // Right-to-left reading is switched on only in the last round.
    for (QVX_UInt32 flags : {0u, 1u, 2u, 4u, 8u, 16u, 31u}) {
      QVX_TextExtractorSetRightToLeftLanguage(x, flags == 31u);
      ASSERT_EQ(Message(QVX_TextExtractorBegin(x, page, nullptr, flags)), "<ok>") << "page " << p;
      QVX_UString s = nullptr;
      QVX_UStringCreate(&s);
      EXPECT_EQ(QVX_TextExtractorGetAsText(x, flags & 1, s), nullptr);
      EXPECT_EQ(QVX_TextExtractorGetAsXML(x, flags & 7, s), nullptr);
      QVX_UStringDestroy(s);
      QVX_TextExtractorLine line{};
      ASSERT_EQ(QVX_TextExtractorGetFirstLine(x, &line), nullptr);
      // The walk ends at a line that is not valid, not at an error. next starts zeroed each time,
      // so a call that wrote nothing could not keep the walk on the same line.
      for (QVX_Bool valid = 0; QVX_TextExtractorLineIsValid(&line, &valid) == nullptr && valid;) {
        int n = 0;
        EXPECT_EQ(QVX_TextExtractorLineGetNumWords(&line, &n), nullptr);
        for (int i = 0; i < n; ++i) {
          QVX_TextExtractorWord word{};
          EXPECT_EQ(QVX_TextExtractorLineGetWord(&line, i, &word), nullptr);
          int glyphs = 0;
          EXPECT_EQ(QVX_TextExtractorWordGetNumGlyphs(&word, &glyphs), nullptr);
          double quad[8];
          for (int g = 0; g < glyphs; ++g) EXPECT_EQ(QVX_TextExtractorWordGetGlyphQuad(&word, g, quad), nullptr);
          QVX_TextExtractorStyle style{};
          EXPECT_EQ(QVX_TextExtractorWordGetStyle(&word, &style), nullptr);
          QVX_UString name = nullptr;
          EXPECT_EQ(QVX_TextExtractorStyleGetFontName(&style, &name), nullptr);
          QVX_UStringDestroy(name);
          // Counted in one round only, or each word would count seven times.
          if (flags == 0) ++words;
        }
        QVX_TextExtractorLine next{};
        QVX_TextExtractorLineGetNextLine(&line, &next);
        line = next;
      }
    }
  }
  QVX_TextExtractorDestroy(x);
  // A search for every word start, page by page, with highlights walked.
  QVX_TextSearch s = nullptr;
  QVX_TextSearchCreate(&s);
  QVX_UString pattern = nullptr;
  // As a regular expression this is \b\w, one word character at a word boundary. Each match is a
  // single character, which is why exactly one quad is expected for it below.
  QVX_UStringCreateFromCharString("\\b\\w", -1, e_qvx_utf8, &pattern);
  QVX_Bool begun = 0;
  ASSERT_EQ(QVX_TextSearchBegin(s, doc, pattern, 1 | 16 | 32 | 64, -1, -1, &begun), nullptr);
  long found = 0;
  // The bound keeps a search that never reports the end of the document from running for ever. A
  // code that is neither found nor the end just goes round again.
  for (long i = 0; i < 100000; ++i) {
    QVX_UString match = nullptr, ambient = nullptr;
    QVX_UStringCreate(&match);
    QVX_UStringCreate(&ambient);
    QVX_Highlights h = nullptr;
    QVX_HighlightsCreate(&h);
    int page = 0;
    QVX_TextSearchResultCode code = e_qvx_ts_doc_end;
    ASSERT_EQ(QVX_TextSearchRun(s, &page, match, ambient, h, &code), nullptr);
    if (code == e_qvx_ts_found) {
      ++found;
      // The highlights filled by the run must be begun on the document before their quads can be
      // asked for.
      QVX_HighlightsBegin(h, doc);
      const double* quads = nullptr;
      int count = 0;
      EXPECT_EQ(QVX_HighlightsGetCurrentQuads(h, &quads, &count), nullptr);
      EXPECT_EQ(count, 1);
    }
    QVX_HighlightsDestroy(h);
    QVX_UStringDestroy(match);
    QVX_UStringDestroy(ambient);
    if (code == e_qvx_ts_doc_end) break;
  }
  QVX_UStringDestroy(pattern);
  QVX_TextSearchDestroy(s);
  QVX_PDFDocDestroy(doc);
  // A page with words has word starts to find.
  EXPECT_EQ(found > 0, words > 0);
}

INSTANTIATE_TEST_SUITE_P(Files, TextCorpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // gtest takes only letters, digits and underscores in a test name, so
                           // "c-r3.pdf" becomes "c_r3_pdf". Names must also be unique: two files
                           // that differ only in punctuation would collide.
                           std::string name = info.param.substr(info.param.rfind('/') + 1);
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
