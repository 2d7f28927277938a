// Damaged and oversized pages through the flat calls: each extracted (text,
// XML, the walk over lines, words and styles) and searched without a crash,
// a hang or an allocation the page size does not bound; a test per page,
// each under a time limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentSupport.h"

using namespace contenttest;

namespace {

// F1 is the one sound font. F0 has no descendant font, F3 a matrix of zeros, FW widths of 1e30
// either way. FU's /ToUnicode and the two forms point to objects 5, 6 and 7, whose numbers must
// agree with the list in the test.
const char* kFonts =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
    "/F0 << /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H >> "
    "/F3 << /Type /Font /Subtype /Type3 /FontMatrix [0 0 0 0 0 0] /FontBBox [0 0 0 0] /Encoding << /Differences [1 /x] >> >> "
    "/FU << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 5 0 R >> "
    "/FW << /Type /Font /Subtype /TrueType /BaseFont /W /FirstChar 65 /LastChar 66 /Widths [1e30 -1e30] >> >> "
    "/XObject << /Self 6 0 R /Deep 7 0 R >>";

// name is also the test's name in gtest, so it must be unique and made of letters, digits and
// underscores. The test picks out "TooManyGlyphs" by it, so renaming that case means changing the
// comparison too.
struct Case {
  const char* name;
  std::string content;
};

// n must not be negative: the cast would turn it into an enormous size for reserve.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// 200,000 glyphs: 2,000 lines of 100 at 1 pt, inside the page.
std::string ManyGlyphs(int lines, int per_line, double size) {
  // std::to_string writes fixed decimals, "0.400000", never an exponent, which PDF numbers do not
  // allow.
  std::string out = "BT /F1 " + std::to_string(size) + " Tf\n";
  const std::string line = "(" + std::string(static_cast<size_t>(per_line), 'a') + ") Tj\n";
  // Each line sets its own matrix, so no rounding adds up. With 2,000 lines the step is 0.385 pt,
  // from y 780 down to about 10.4.
  for (int i = 0; i < lines; ++i)
    out += "1 0 0 1 10 " + std::to_string(780.0 - i * (770.0 / lines)) + " Tm " + line;
  return out + "ET\n";
}

// TooManyGlyphs is 1025 * 1024 = 1,049,600 glyphs, one line of 1,024 over the limit of 1,048,576.
// In APileOfOneGlyph the adjustment of 500 moves back half an em, just the width of Helvetica's x,
// so the pen returns to where it was.
std::vector<Case> Cases() {
  return {
      {"UnterminatedString", "BT /F1 12 Tf 72 700 Td (abc"},
      {"NoTextObject", "/F1 12 Tf (outside) Tj 72 700 Td (x) Tj"},
      {"NoFont", "BT 72 700 Td (no font) Tj ET"},
      {"MissingFont", "BT /Nope 12 Tf 72 700 Td (missing) Tj ET"},
      {"ZeroSize", "BT /F1 0 Tf 72 700 Td (zero) Tj ET"},
      {"NegativeSize", "BT /F1 -12 Tf 72 700 Td (negative) Tj ET"},
      {"SingularMatrix", "BT /F1 12 Tf 0 0 0 0 72 700 Tm (singular) Tj ET"},
      {"HugeMatrix", "BT /F1 12 Tf 1e300 0 0 1e300 0 0 Tm (huge) Tj ET"},
      {"HugeNumbers", "BT /F1 1e308 Tf 1e308 1e308 Td (big) Tj ET"},
      {"NotANumber", "BT /F1 12 Tf 1 0 0 1 nan 700 Tm (nan) Tj ET"},
      {"HugeAdjustments", "BT /F1 12 Tf 72 700 Td [(a) 1e300 (b) -1e300 (c)] TJ ET"},
      {"HugeCTM", "1e200 0 0 1e200 0 0 cm BT /F1 12 Tf (x) Tj ET"},
      {"BrokenType0", "BT /F0 12 Tf 72 700 Td <00410042> Tj ET"},
      {"BrokenType3", "BT /F3 12 Tf 72 700 Td <0101> Tj ET"},
      {"GarbageToUnicode", "BT /FU 12 Tf 72 700 Td (ABC) Tj ET"},
      {"HugeWidths", "BT /FW 12 Tf 72 700 Td (ABAB) Tj ET"},
      {"SelfUsingForm", "/Self Do"},
      {"DeepForms", "/Deep Do"},
      {"DeepSaves", Repeat("q ", 10000) + "BT /F1 12 Tf 72 700 Td (deep) Tj ET" + Repeat(" Q", 10000)},
      {"ManyClips", Repeat("0 0 612 792 re W n ", 5000) + "BT /F1 12 Tf 72 700 Td (clipped) Tj ET"},
      {"RenderModes", "BT /F1 12 Tf 72 700 Td 3 Tr (a) Tj 7 Tr (b) Tj 9 Tr (c) Tj -1 Tr (d) Tj ET"},
      {"GlyphsOnTopOfEachOther", "BT /F1 12 Tf " + Repeat("1 0 0 1 72 700 Tm (same) Tj ", 2000) + "ET"},
      // Each x drawn back over the one before: 100,000 in one place.
      {"APileOfOneGlyph", "BT /F1 12 Tf 72 700 Td [" + Repeat("(x) 500 ", 100000) + "] TJ ET"},
      {"TwoHundredThousandGlyphs", ManyGlyphs(2000, 100, 0.4)},
      {"TooManyGlyphs", ManyGlyphs(1025, 1024, 0.1)},
  };
}

class TextDamage : public ::testing::TestWithParam<Case> {};

// Runs one extraction and checks that it succeeds. The string given back has the length of the
// UTF-8 text but holds only spaces; the callers here drop it, so do not compare it with expected
// text.
std::string TextOf(QVX_TextExtractor x, bool xml) {
  QVX_UString s = nullptr;
  QVX_UStringCreate(&s);
  QVX_exception_ e = xml ? QVX_TextExtractorGetAsXML(x, 7, s) : QVX_TextExtractorGetAsText(x, 1, s);
  EXPECT_EQ(Message(e), "<ok>");
  int n = 0;
  // With no buffer and size 0 the call only reports the length needed, in n.
  QVX_UStringConvertToUtf8(s, nullptr, 0, 0, &n);
  QVX_UStringDestroy(s);
  return std::string(static_cast<size_t>(n), ' ');
}

}  // namespace

// Takes one page through both halves of the flat calls: the extractor, with a walk that must agree
// with its own counts, and then the search. Damage may yield little or no text, but only the page
// over the glyph limit may make Begin fail.
TEST_P(TextDamage, ExtractsAndSearchesWithoutHarm) {
  const Case& c = GetParam();
  // The forms never end by themselves. Object 6 draws itself. Object 7 draws /Next, which is
  // object 9, and 9 uses the same resources 8, so its own /Next is 9 again. The core has to stop
  // the descent. All five objects are in every case's file, used or not.
  const std::vector<Object> more = {
      {5, "<<>>", "begincmap garbage <00> <FFFF> beginbfrange <41> <43> [<D800> <DC00> <0000>] endbfrange", true},
      {6, "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /XObject << /Self 6 0 R >> >> >>",
       "BT /F1 12 Tf 72 650 Td (form) Tj ET /Self Do", true},
      {7, "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources 8 0 R >>",
       "BT /F1 12 Tf 72 600 Td (level) Tj ET /Next Do", true},
      {8, "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> /XObject << /Next 9 0 R >> >>", "",
       false},
      {9, "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources 8 0 R >>",
       "BT /F1 12 Tf 72 580 Td (deeper) Tj ET /Next Do", true},
  };
  Doc doc(OnePage(c.content, kFonts, more));
  QVX_TextExtractor x = nullptr;
  ASSERT_EQ(QVX_TextExtractorCreate(&x), nullptr);
  for (QVX_UInt32 flags : {0u, 31u}) {
    QVX_exception_ e = QVX_TextExtractorBegin(x, doc.Page(1), nullptr, flags);
    if (std::string(c.name) == "TooManyGlyphs") {
      EXPECT_EQ(Message(e), "QVX_TextExtractorBegin: the page shows more than 1048576 glyphs (1,048,576), the most "
                            "the extractor takes");
      // After the refusal there is no result to walk. The loop goes on, so the limit is checked
      // with all flags set as well.
      continue;
    }
    ASSERT_EQ(Message(e), "<ok>");
    TextOf(x, false);
    TextOf(x, true);
    int words = 0, lines = 0, walked = 0;
    QVX_TextExtractorGetWordCount(x, &words);
    QVX_TextExtractorGetNumLines(x, &lines);
    QVX_TextExtractorLine line{};
    ASSERT_EQ(QVX_TextExtractorGetFirstLine(x, &line), nullptr);
    for (QVX_Bool valid = 0; QVX_TextExtractorLineIsValid(&line, &valid) == nullptr && valid;) {
      QVX_TextExtractorWord word{};
      ASSERT_EQ(QVX_TextExtractorLineGetFirstWord(&line, &word), nullptr);
      // Words are walked as lines are, until one is not valid, here by next word instead of by
      // index as in the corpus test.
      for (QVX_Bool ok = 0; QVX_TextExtractorWordIsValid(&word, &ok) == nullptr && ok;) {
        double quad[8], box[4];
        EXPECT_EQ(QVX_TextExtractorWordGetQuad(&word, quad), nullptr);
        EXPECT_EQ(QVX_TextExtractorWordGetBBox(&word, box), nullptr);
        QVX_TextExtractorStyle style{};
        EXPECT_EQ(QVX_TextExtractorWordGetStyle(&word, &style), nullptr);
        QVX_UInt8 rgb[3];
        EXPECT_EQ(QVX_TextExtractorStyleGetColor(&style, rgb), nullptr);
        ++walked;
        QVX_TextExtractorWord next{};
        QVX_TextExtractorWordGetNextWord(&word, &next);
        word = next;
      }
      QVX_TextExtractorLine next{};
      QVX_TextExtractorLineGetNextLine(&line, &next);
      line = next;
    }
    // Every word must be reached exactly once through the lines: one lost, repeated or left out of
    // a line makes the two counts differ.
    EXPECT_EQ(walked, words);
  }
  QVX_TextExtractorDestroy(x);
  // Searched, highlights of the matches walked.
  QVX_TextSearch s = nullptr;
  QVX_TextSearchCreate(&s);
  QVX_UString pattern = nullptr;
  // An "a" with the word characters after it. On the pages filled with "a" a match can be a whole
  // line long, which makes its highlights costly too.
  QVX_UStringCreateFromCharString("a\\w*", -1, e_qvx_utf8, &pattern);
  QVX_Bool begun = 0;
  ASSERT_EQ(QVX_TextSearchBegin(s, doc.handle, pattern, 1 | 32 | 64, -1, -1, &begun), nullptr);
  // At most 50 runs, so that pages with thousands of matches stay within the time limit.
  for (int i = 0; i < 50; ++i) {
    QVX_UString match = nullptr, ambient = nullptr;
    QVX_UStringCreate(&match);
    QVX_UStringCreate(&ambient);
    QVX_Highlights h = nullptr;
    QVX_HighlightsCreate(&h);
    int page = 0;
    QVX_TextSearchResultCode code = e_qvx_ts_doc_end;
    // Unlike in the corpus test an error is allowed here, since a page the extractor refuses may
    // be refused in the search as well. It ends the loop, after the handles of this round are
    // released.
    QVX_exception_ e = QVX_TextSearchRun(s, &page, match, ambient, h, &code);
    // Quads are asked for in the first three runs only; the rest exercise just the search.
    if (!e && code == e_qvx_ts_found && i < 3) {
      QVX_HighlightsBegin(h, doc.handle);
      const double* quads = nullptr;
      int count = 0;
      EXPECT_EQ(QVX_HighlightsGetCurrentQuads(h, &quads, &count), nullptr);
    }
    QVX_HighlightsDestroy(h);
    QVX_UStringDestroy(match);
    QVX_UStringDestroy(ambient);
    if (e || code == e_qvx_ts_doc_end) break;
  }
  QVX_UStringDestroy(pattern);
  QVX_TextSearchDestroy(s);
}

// The case names are used unchanged as test names, with no replacing of characters as for the
// corpus files.
INSTANTIATE_TEST_SUITE_P(Pages, TextDamage, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
