// The core's text area from inside and through its flat calls: the text
// under annotation dictionaries, highlight plans, character classes, the
// search text's mapping to glyphs, handles released twice, locked documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentSupport.h"
#include "ObjectModel.h"
#include "PageText.h"
#include "Pages.h"
#include "TextHandles.h"
#include "Unicode.h"

using namespace contenttest;
namespace pt = qvx::pagetext;

namespace {

// No /Widths are given: Helvetica is one of the standard 14 fonts, so the glyph positions the
// tests count on come from the core's own metrics for it.
const char* kHelvetica = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> >>";

// Two lines of Helvetica 12: "The quick brown fox" at y 700 and "jumps over
// the lazy dog" at y 680, from x 72.
std::string TwoLines(const std::vector<Object>& more = {}) {
  // Td moves relative to the start of the current line, so 0 -20 puts the second line at x 72, y
  // 680. The objects in more only join the file; the page's content does not refer to them.
  return OnePage("BT /F1 12 Tf 72 700 Td (The quick brown fox) Tj 0 -20 Td (jumps over the lazy dog) Tj ET", kHelvetica,
                 more);
}

// Turns each unit of 0x80 or above into '?', so an unexpected character shows up as a mismatch in
// the comparison. A surrogate pair gives two of them. Use it only where the expected text is
// ASCII.
std::string Utf8(const std::u16string& units) {
  std::string out;
  for (char16_t u : units) out += u < 0x80 ? static_cast<char>(u) : '?';
  return out;
}

// The length goes in as bytes of UTF-8, not characters. The caller owns the string and releases it
// with QVX_UStringDestroy.
QVX_UString Text(const std::string& utf8) {
  QVX_UString s = nullptr;
  QVX_UStringCreateFromCharString(utf8.c_str(), static_cast<int>(utf8.size()), e_qvx_utf8, &s);
  return s;
}

// Goes through the flat call to fetch an object by its number, then steps inside to its node. A
// core error becomes a C++ exception carrying the core's message, so the test fails with it
// instead of reading a null object.
qvx::Node& ObjectNode(const Doc& doc, unsigned number) {
  QVX_Obj obj = nullptr;
  QVX_exception_ e = QVX_SDFDocGetObj(reinterpret_cast<QVX_SDFDoc>(doc.handle), number, &obj);
  if (e) throw std::runtime_error(Message(e));
  return qvx::NodeOf(obj);
}

// Analyses page 1 straight from its node, with no extractor handle, so tests can look at words,
// styles and glyph indexes the flat calls do not hand out. The caller owns the result.
std::unique_ptr<pt::PageText> Analysed(const Doc& doc, std::uint32_t flags = 0) {
  pt::Options options;
  options.flags = flags;
  return pt::Analyse(qvx::PageNode(doc.Page(1)), options);
}

}  // namespace

// The annotations are found by object number, not through the page. Objects 5 and 7 have a /Rect
// in the page's corner, far from any text, so their words can only come from the /QuadPoints.
// Object 10 has five numbers where a quad needs eight, and its /Rect, the whole page, counts
// instead. Objects 8 and 9, an empty area and no area at all, give empty text, not an error.
TEST(TextUnderAnnotation, TheCharactersCentredInItsQuadPointsOrElseItsRect) {
  // "quick" spans 96.0 to 127.4 at y 700; glyph centres lie 3.1 pt above the baselines.
  Doc doc(TwoLines({
      {5, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 1 1] /QuadPoints [96 712 129 712 96 697 129 697] >>", "", false},
      {6, "<< /Type /Annot /Subtype /Square /Rect [96 676 140 712] >>", "", false},
      // Two quads, the second given anticlockwise from its bottom left.
      {7, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 1 1] /QuadPoints [70 712 95 712 70 697 95 697 "
          "105 677 132 677 132 692 105 692] >>", "", false},
      {8, "<< /Type /Annot /Subtype /Square /Rect [300 300 400 400] >>", "", false},
      {9, "<< /Type /Annot /Subtype /Square >>", "", false},
      {10, "<< /Type /Annot /Subtype /Highlight /QuadPoints [96 712 129 712 96] /Rect [0 0 612 792] >>", "", false},
      // Part of a word: the characters whose centre lies inside (q, u, i).
      {11, "<< /Type /Annot /Subtype /Square /Rect [96 697 112 712] >>", "", false},
  }));
  auto text = Analysed(doc);
  // Object 6 reaches over both baselines, so it takes a slice of each line, joined by a line feed.
  // In object 11 the "i" runs from about 109.4 to 112.0, its centre left of the edge at 112, while
  // the "c" after it has its centre near 115 and stays out.
  const std::vector<std::pair<unsigned, std::string>> cases = {
      {5, "quick"}, {6, "quick br\ns over t"}, {7, "The\nover"}, {8, ""}, {9, ""},
      {10, "The quick brown fox\njumps over the lazy dog"}, {11, "qui"}};
  for (const auto& [number, expected] : cases) {
    // Adds the object number to a failure, which would otherwise not say which annotation it was.
    SCOPED_TRACE(number);
    EXPECT_EQ(Utf8(pt::TextUnderAnnotation(*text, ObjectNode(doc, number))), expected);
  }
}

// An entry reads page, position, length, with positions counted from 0 in the search text. 4 5 is
// "quick"; 16 9 runs from the "f" at 16 to the "s" at 24, "fox jumps", with the line end counted
// as one space at 19.
TEST(HighlightPlans, EachEntryWithItsQuadsOrTheWholeTextRefused) {
  Doc doc(TwoLines());
  qvx::Document& d = qvx::DocumentOfNode(qvx::PageNode(doc.Page(1)));
  // The search text: "The quick brown fox jumps over the lazy dog".
  const auto plan = pt::PlanHighlights(d, u"velmora-highlights 1\n1 4 5\n1 16 9\n1 3 1\n");
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].entry.position, 3);  // sorted: (1,3,1) first, a space: no quad
  EXPECT_EQ(plan[0].quads.size(), 0u);
  EXPECT_EQ(plan[1].quads.size(), 1u);
  ASSERT_EQ(plan[2].quads.size(), 2u);  // "fox jumps" crosses the line end
  // Element 1 of a quad is a y, and y grows upwards on the page: the quad for "jumps", on the
  // lower line, comes after the one for "fox".
  EXPECT_LT(plan[2].quads[1][1], plan[2].quads[0][1]);
  // In turn: a range ending at 50 in a text of 43 units, page 2 of a one-page document, a good
  // entry followed by a line that is none, and a header without its number. One bad line refuses
  // the whole text; the good entry before it gives no partial plan.
  for (const char16_t* bad : {u"velmora-highlights 1\n1 40 10\n", u"velmora-highlights 1\n2 0 1\n",
                              u"velmora-highlights 1\n1 0 1\nnot an entry\n", u"velmora-highlights\n"}) {
    EXPECT_ANY_THROW(pt::PlanHighlights(d, bad));
  }
}

// "exam-" ends its line in a hyphen, so it joins "ple" with no hyphen or space between. "Up- " has
// a space after the hyphen, so the hyphen stays and "Down" follows as a word of its own.
TEST(SearchText, UnitsMapToTheirGlyphsAndLinesAndJoinAtHyphens) {
  Doc doc(OnePage("BT /F1 12 Tf 72 700 Td (A long exam-) Tj 0 -14 Td (ple here) Tj 0 -14 Td (Up- ) Tj 0 -14 Td (Down) Tj ET",
                  kHelvetica));
  auto text = Analysed(doc);
  const pt::SearchText s = pt::SearchTextOf(*text);
  EXPECT_EQ(Utf8(s.units), "A long example here Up- Down");
  // glyph and line run parallel to units, one element per UTF-16 unit; the index checks below rely
  // on it.
  ASSERT_EQ(s.glyph.size(), s.units.size());
  ASSERT_EQ(s.line.size(), s.units.size());
  EXPECT_EQ(s.glyph[1], -1);  // the space between words
  EXPECT_EQ(s.line[10], 0u);  // "m" of the first line
  EXPECT_EQ(s.line[11], 1u);  // "p" of the second
  // Joining pulls the rest of the word up and the whole remaining line with it, so "here" moves to
  // the first line. Without joining, the page's own line ends are kept.
  EXPECT_EQ(Utf8(pt::PlainText(*text, true)), "A long example here\nUp-\nDown\n");
  EXPECT_EQ(Utf8(pt::PlainText(*text, false)), "A long exam-\nple here\nUp-\nDown\n");
  EXPECT_EQ(pt::QuadsOf(*text, s, 7, 7).size(), 2u);  // "example" over two lines
  // The text has 28 units. A range that runs past them or starts below 0 throws; it is not cut to
  // fit.
  EXPECT_ANY_THROW(pt::QuadsOf(*text, s, 0, 100));
  EXPECT_ANY_THROW(pt::QuadsOf(*text, s, -1, 1));
}

// Classes are bits that combine: a small letter has kLetter and kLower, a capital kLetter alone. A
// symbol such as the dollar sign and a lone surrogate have no bit set.
TEST(CharacterClasses, FromTheUnicodeTables) {
  EXPECT_EQ(pt::ClassOf(U'a'), pt::kLetter | pt::kLower);
  EXPECT_EQ(pt::ClassOf(U'Z'), pt::kLetter);
  EXPECT_EQ(pt::ClassOf(0x00E9), pt::kLetter | pt::kLower);   // é
  EXPECT_EQ(pt::ClassOf(0x05D0), pt::kLetter);                // alef
  EXPECT_EQ(pt::ClassOf(0x0661), pt::kNumber);                // Arabic-Indic one
  EXPECT_EQ(pt::ClassOf(0x00A0), pt::kSeparator);
  EXPECT_EQ(pt::ClassOf(0x3000), pt::kSeparator);
  EXPECT_EQ(pt::ClassOf(0x2010), pt::kPunctuation);
  EXPECT_EQ(pt::ClassOf(U'$'), 0);
  EXPECT_EQ(pt::ClassOf(0x0301), pt::kMark);
  EXPECT_EQ(pt::ClassOf(0x1D400), pt::kLetter);  // mathematical bold A, outside the BMP
  EXPECT_EQ(pt::ClassOf(0xD800), 0);
  std::u16string out;
  // AppendExpanded adds to what out holds already, hence the clear before the second call. With
  // false the seven ligatures become ff, fi, fl, ffi, ffl, st and st; with true they are kept as
  // they are.
  pt::AppendExpanded(out, u"\uFB00\uFB01\uFB02\uFB03\uFB04\uFB05\uFB06x", false);
  EXPECT_EQ(Utf8(out), "fffiflffifflststx");
  out.clear();
  pt::AppendExpanded(out, u"\uFB01", true);
  EXPECT_EQ(out, u"\uFB01");
}

// Destroy takes the handle by value, so x, h and s keep their old value after it and the second
// call passes a stale handle. The core has to recognise it without reading what it pointed to.
// Message gives "<ok>" for a null exception, which is success.
TEST(TextHandles, ReleasedTwiceAnErrorTheNullHandleNone) {
  QVX_TextExtractor x = nullptr;
  ASSERT_EQ(QVX_TextExtractorCreate(&x), nullptr);
  EXPECT_EQ(Message(QVX_TextExtractorDestroy(x)), "<ok>");
  EXPECT_EQ(Message(QVX_TextExtractorDestroy(x)),
            "QVX_TextExtractorDestroy: invalid text extractor handle (destroyed already, or never made)");
  EXPECT_EQ(Message(QVX_TextExtractorDestroy(nullptr)), "<ok>");
  QVX_Highlights h = nullptr;
  ASSERT_EQ(QVX_HighlightsCreate(&h), nullptr);
  EXPECT_EQ(Message(QVX_HighlightsDestroy(h)), "<ok>");
  EXPECT_EQ(Message(QVX_HighlightsDestroy(h)),
            "QVX_HighlightsDestroy: invalid highlights handle (released already, or never made)");
  QVX_TextSearch s = nullptr;
  ASSERT_EQ(QVX_TextSearchCreate(&s), nullptr);
  EXPECT_EQ(Message(QVX_TextSearchDestroy(s)), "<ok>");
  EXPECT_EQ(Message(QVX_TextSearchDestroy(s)),
            "QVX_TextSearchDestroy: invalid text search handle (destroyed already, or never made)");
  // A handle of another kind is refused, not read.
  EXPECT_EQ(Message(QVX_TextSearchDestroy(reinterpret_cast<QVX_TextSearch>(h))),
            "QVX_TextSearchDestroy: invalid text search handle (destroyed already, or never made)");
}

TEST(TextHandles, AnExtractorsResultsGoWithIt) {
  Doc doc(TwoLines());
  QVX_TextExtractor x = nullptr;
  ASSERT_EQ(QVX_TextExtractorCreate(&x), nullptr);
  // The registry is shared by the whole process, so the test compares against the count before it,
  // not against zero.
  const auto before = qvx::Registry::Instance().Counts(qvx::Kind::TextResult).live;
  ASSERT_EQ(QVX_TextExtractorBegin(x, doc.Page(1), nullptr, 0), nullptr);
  // A second Begin on the same extractor replaces the first result: the count goes up by one in
  // all, not by two.
  ASSERT_EQ(QVX_TextExtractorBegin(x, doc.Page(1), nullptr, 0), nullptr);
  EXPECT_EQ(qvx::Registry::Instance().Counts(qvx::Kind::TextResult).live, before + 1);
  QVX_TextExtractorDestroy(x);
  EXPECT_EQ(qvx::Registry::Instance().Counts(qvx::Kind::TextResult).live, before);
}

// The file opens without its password; the refusal comes only when a search or a highlight walk
// begins. Where the file cannot be opened the test is skipped, not failed.
TEST(TextCalls, ALockedDocumentIsRefused) {
  // An encrypted file that needs a password: the copy in the corpus.
  const std::string path = std::string(VLM_SOURCE_DIR) + "/../shared/corpus/qpdf__qtest__qpdf__c-r3.pdf";
  QVX_PDFDoc doc = nullptr;
  if (QVX_PDFDocCreateFromFilePath(path.c_str(), &doc) != nullptr) GTEST_SKIP() << "no corpus";
  QVX_TextSearch s = nullptr;
  QVX_TextSearchCreate(&s);
  QVX_UString pattern = Text("a");
  QVX_Bool begun = 0;
  const std::string message = Message(QVX_TextSearchBegin(s, doc, pattern, 0, -1, -1, &begun));
  EXPECT_NE(message.find("password"), std::string::npos) << message;
  QVX_Highlights h = nullptr;
  QVX_HighlightsCreate(&h);
  EXPECT_NE(Message(QVX_HighlightsBegin(h, doc)).find("password"), std::string::npos);
  // Starts at 1 so that the 0 expected below must have been written by the call. After a refused
  // Begin, asking for a next highlight is no error; there is just none.
  QVX_Bool more = 1;
  EXPECT_EQ(Message(QVX_HighlightsHasNext(h, &more)), "<ok>");
  EXPECT_EQ(more, 0);
  QVX_UStringDestroy(pattern);
  QVX_TextSearchDestroy(s);
  QVX_HighlightsDestroy(h);
  QVX_PDFDocDestroy(doc);
}

TEST(TextCalls, NullOutputsAndStringsAreErrors) {
  Doc doc(TwoLines());
  QVX_TextExtractor x = nullptr;
  QVX_TextExtractorCreate(&x);
  ASSERT_EQ(QVX_TextExtractorBegin(x, doc.Page(1), nullptr, 0), nullptr);
  EXPECT_EQ(Message(QVX_TextExtractorGetAsText(x, 1, nullptr)), "QVX_TextExtractorGetAsText: null string handle");
  EXPECT_EQ(Message(QVX_TextExtractorGetWordCount(x, nullptr)), "QVX_TextExtractorGetWordCount: null result pointer");
  // The division gives infinity, one corner that is not finite. The refusal must leave the result
  // of the Begin above in place, which the last check relies on.
  QVX_Rect clip{0, 0, 1.0 / 0.0, 10, nullptr};
  EXPECT_EQ(Message(QVX_TextExtractorBegin(x, doc.Page(1), &clip, 0)),
            "QVX_TextExtractorBegin: the clip rectangle's corners are not finite");
  QVX_TextExtractorLine line{};
  // With both arguments null the message names the result pointer, so the output is checked before
  // the line.
  EXPECT_EQ(Message(QVX_TextExtractorLineGetNumWords(nullptr, nullptr)), "QVX_TextExtractorLineGetNumWords: null result pointer");
  int n = 0;
  EXPECT_EQ(Message(QVX_TextExtractorLineGetNumWords(&line, &n)),
            "QVX_TextExtractorLineGetNumWords: a default-made line designates nothing");
  // A Begin refused for its arguments leaves what the one before found.
  QVX_UString s = nullptr;
  QVX_UStringCreate(&s);
  EXPECT_EQ(Message(QVX_TextExtractorGetAsText(x, 1, s)), "<ok>");
  QVX_UStringDestroy(s);
  QVX_TextExtractorDestroy(x);
}

// The space in "( Bold)" splits the text into two words with a style each. F1 has no descriptor
// and falls back to weight 400, upright and sans serif. F2's /Flags 66 is 64 + 2, italic and
// serif, and its subset prefix "XYZABC+" is dropped from the name.
TEST(TextCalls, StylesOfAPageFromItsFontDictionaries) {
  Doc doc(OnePage("BT /F1 12 Tf 72 700 Td (Plain) Tj /F2 9 Tf 2 Tr 0 0 1 RG 1 0 0 rg ( Bold) Tj ET",
                  "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
                  "/F2 << /Type /Font /Subtype /TrueType /BaseFont /XYZABC+SomeFace-Heavy /FontDescriptor "
                  "<< /Type /FontDescriptor /FontWeight 800 /Flags 66 /ItalicAngle -12 /Ascent 800 /Descent -200 >> >> >>"));
  auto text = Analysed(doc);
  ASSERT_EQ(text->words.size(), 2u);
  const pt::Style& plain = text->styles[text->words[0].style];
  const pt::Style& other = text->styles[text->words[1].style];
  EXPECT_EQ(Utf8(plain.name), "Helvetica");
  EXPECT_EQ(plain.weight, 400);
  EXPECT_FALSE(plain.italic || plain.serif);
  EXPECT_EQ(Utf8(other.name), "SomeFace-Heavy");
  EXPECT_EQ(other.weight, 800);
  EXPECT_TRUE(other.italic && other.serif);
  // Render mode 2 fills (and strokes): the fill colour.
  EXPECT_EQ(other.rgb, (std::array<std::uint8_t, 3>{255, 0, 0}));
  EXPECT_DOUBLE_EQ(other.size, 9);
}
