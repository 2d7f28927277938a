// Appearances of the geometric, ink and free-text annotations drawn on
// refresh, read back as their decoded content: the form around them, what
// width and colours stroke, captions, free text wrapped into its box, the
// limit on points, and the old appearance kept when drawing fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnnotSupport.h"
#include "QVX.h"

namespace {

using annottest::Dict;
using annottest::Entry;
using annottest::Key;
using annottest::NewDoc;
using annottest::Sdf;
using annottest::Serialised;
using annottest::Str;
using pagetest::Message;

// Makes one annotation per check in a fresh document, refreshes its appearance and compares the
// result as text. Two things are read back: the form's dictionary entries, serialised, and its
// content stream, run through its filter into a string. The fixture owns the document for the
// length of one test, and the annotations and objects hang on it, so nothing may be used after the
// document is destroyed. The variable here only takes the new object of calls whose result is not
// needed, and no test reads it.
QVX_Obj g_ignored = nullptr;

// The normal appearance stream of an annotation, null when none.
QVX_Obj NormalAppearance(QVX_Annot annot) {
  QVX_Obj ap = Key(Dict(annot), "AP");
  return ap ? Key(ap, "N") : nullptr;
}

// An undecodable stream gives a marker text instead of an exception, so the failing comparison
// shows what happened. Reading stops at an error or at a read of 0 bytes. Bytes are appended by
// count, as decoded data may hold zeros.
std::string Decoded(QVX_Obj stream) {
  std::string out;
  QVX_Filter f = nullptr;
  if (Message(QVX_ObjGetDecodedStream(stream, &f)) != "<ok>") return "<undecodable>";
  QVX_FilterReader r = nullptr;
  QVX_FilterReaderCreate(f, &r);
  unsigned char buffer[4096];
  QVX_Size n = 0;
  while (!QVX_FilterReaderRead(r, buffer, sizeof buffer, &n) && n > 0) out.append(reinterpret_cast<char*>(buffer), n);
  // The reader goes first because it was made on the filter.
  QVX_FilterReaderDestroy(r);
  QVX_FilterDestroy(f);
  return out;
}

// The marker tells a missing appearance from an empty one, which decodes to the empty string.
std::string Content(QVX_Annot annot) {
  QVX_Obj n = NormalAppearance(annot);
  return n ? Decoded(n) : std::string("<none>");
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class Drawn : public ::testing::Test {
 protected:
  void SetUp() override { doc = NewDoc(1); }
  void TearDown() override { QVX_PDFDocDestroy(doc); }
  // The rectangle stays 200 x 100 whatever the points, so a test can see whether a refresh changes
  // it. The checks are EXPECT_OK because a fatal gtest assertion cannot be used in a function that
  // returns a value.
  QVX_Annot Line(double x1, double y1, double x2, double y2) {
    QVX_Annot annot = nullptr;
    QVX_Rect rect{0, 0, 200, 100, nullptr};
    EXPECT_OK(QVX_LineAnnotCreate(Sdf(doc), &rect, &annot));
    QVX_Point a{x1, y1}, b{x2, y2};
    EXPECT_OK(QVX_LineAnnotSetStartPoint(annot, &a));
    EXPECT_OK(QVX_LineAnnotSetEndPoint(annot, &b));
    return annot;
  }
  QVX_PDFDoc doc = nullptr;
};

TEST_F(Drawn, AFlateFormOnTheRectangleWithOpacityAsAnExtGState) {
  QVX_Annot line = Line(10, 50, 190, 50);
  ASSERT_OK(QVX_MarkupAnnotSetOpacity(line, 0.5));
  ASSERT_OK(QVX_AnnotRefreshAppearance(line));
  QVX_Obj n = NormalAppearance(line);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(Serialised(Key(n, "Subtype")), "/Form");
  // With the box equal to /Rect and the identity matrix below, the content is in the same
  // coordinates as the annotation. That is why the line's own points, 10 50 and 190 50, can be
  // searched for unchanged further down.
  EXPECT_EQ(Serialised(Key(n, "BBox")), Entry(line, "Rect"));
  EXPECT_EQ(Serialised(Key(n, "Filter")), "/FlateDecode");
  EXPECT_EQ(Serialised(Key(n, "Matrix")), "[1 0 0 1 0 0]");
  QVX_Obj gs = Key(Key(n, "Resources"), "ExtGState");
  ASSERT_NE(gs, nullptr);
  EXPECT_NE(Serialised(gs).find("/CA 0.5"), std::string::npos) << Serialised(gs);
  const std::string content = Content(line);
  EXPECT_NE(content.find("10 50 m"), std::string::npos) << content;
  EXPECT_NE(content.find("190 50 l"), std::string::npos) << content;
  EXPECT_EQ(Entry(line, "Rect"), "[0 0 200 100]");  // never moved
}

TEST_F(Drawn, WidthAndColoursDecideWhatIsStroked) {
  struct Case {
    const char* what;
    double width;  // < 0: no border style set
    bool empty_colour;
    int strokes;
  };
  const Case cases[] = {
      {"the default width 1, black", -1, false, 1},
      {"width 0 strokes nothing", 0, false, 0},
      {"an empty /C strokes nothing", 3, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QVX_Annot sq = annottest::Make(doc, 4, QVX_Rect{0, 0, 100, 100, nullptr});
    // A negative width leaves the border style unset, so the first case exercises the default and
    // not an explicit 1.
    if (c.width >= 0) {
      QVX_AnnotBorderStyle bs = nullptr;
      ASSERT_OK(QVX_AnnotBorderStyleCreate(0, c.width, 0, 0, &bs));
      ASSERT_OK(QVX_AnnotSetBorderStyle(sq, bs, 0));
      // The style is destroyed before the refresh, so the width drawn has to come from the
      // annotation itself.
      QVX_AnnotBorderStyleDestroy(bs);
    }
    // An array with nothing pushed into it is present but empty. That differs from the absent /C
    // of the first case, which still strokes in black.
    if (c.empty_colour) ASSERT_OK(QVX_ObjPutArray(Dict(sq), "C", &g_ignored));
    ASSERT_OK(QVX_AnnotRefreshAppearance(sq));
    const std::string content = Content(sq);
    // Stroking is either S or s, which also closes the path. Both are looked for at the start of a
    // line, so another operator starting a line with either letter would be counted as well.
    EXPECT_EQ(CountOf(content, "\nS") + CountOf(content, "\ns"), c.strokes) << content;
  }
}

TEST_F(Drawn, CaptionsBreakAnInlineLineAndStandAboveATopOne) {
  for (int top = 0; top < 2; ++top) {
    SCOPED_TRACE(top ? "top" : "inline");
    QVX_Annot line = Line(10, 50, 190, 50);
    Str caption("Caption");
    ASSERT_OK(QVX_AnnotSetContents(line, caption));
    ASSERT_OK(QVX_LineAnnotSetShowCaption(line, 1));
    ASSERT_OK(QVX_LineAnnotSetCapPos(line, top));
    ASSERT_OK(QVX_AnnotRefreshAppearance(line));
    const std::string content = Content(line);
    // Each m starts a separate piece: the inline caption leaves one piece on either side of it,
    // the top caption leaves the line whole.
    EXPECT_EQ(CountOf(content, " m\n"), top ? 1 : 2) << content;  // the line broken for an inline caption
    EXPECT_NE(content.find("(Caption) Tj"), std::string::npos) << content;
    EXPECT_NE(content.find(" 9 Tf"), std::string::npos) << content;
    QVX_Obj fonts = Key(Key(NormalAppearance(line), "Resources"), "Font");
    ASSERT_NE(fonts, nullptr);
    EXPECT_NE(Serialised(fonts).find("/Helvetica"), std::string::npos) << Serialised(fonts);
  }
}

TEST_F(Drawn, FreeTextWrappedIntoItsBox) {
  QVX_Annot f = nullptr;
  QVX_Rect rect{0, 0, 80, 200, nullptr};
  ASSERT_OK(QVX_FreeTextAnnotCreate(Sdf(doc), &rect, &f));
  Str text("one two three four five six");
  ASSERT_OK(QVX_AnnotSetContents(f, text));
  ASSERT_OK(QVX_FreeTextAnnotSetDefaultAppearance(f, "/Cour 10 Tf 1 0 0 rg"));
  ASSERT_OK(QVX_AnnotRefreshAppearance(f));
  const std::string content = Content(f);
  // Courier 10: 6 points a character; 80 less 2 x (2 + 1) = 74 points hold 12 characters.
  EXPECT_NE(content.find("(one two) Tj"), std::string::npos) << content;
  // Traced in characters: "one two" is 7, and " three" would make 13, or 78 points, over 74.
  // "three four" is 10, or 60 points, and " five" would make 15, so "five six" is left for the
  // third line.
  EXPECT_NE(content.find("(three four) Tj"), std::string::npos) << content;
  EXPECT_NE(content.find("(five six) Tj"), std::string::npos) << content;
  EXPECT_NE(content.find("1 0 0 rg"), std::string::npos) << content;
  EXPECT_NE(Serialised(Key(Key(NormalAppearance(f), "Resources"), "Font")).find("/Courier"), std::string::npos);
  // Leading 1.2 x 10 between the lines' baselines (each placed by Tm).
  std::vector<double> baselines;
  // The last operand before Tm is the vertical position. The backward search starts one character
  // before the match, so it finds the space in front of that number and not the one after it.
  for (std::size_t at = content.find(" Tm"); at != std::string::npos; at = content.find(" Tm", at + 1)) {
    const std::size_t start = content.rfind(' ', at - 1);
    baselines.push_back(std::stod(content.substr(start + 1, at - start - 1)));
  }
  // Fatal, since the lines below index three elements. The differences are positive because y
  // grows upwards and later lines stand lower.
  ASSERT_EQ(baselines.size(), 3u) << content;
  EXPECT_NEAR(baselines[0] - baselines[1], 12, 1e-9);
  EXPECT_NEAR(baselines[1] - baselines[2], 12, 1e-9);
}

TEST_F(Drawn, FreeTextInWinAnsiWithQuestionMarksForTheRest) {
  QVX_Annot f = nullptr;
  // Wide enough to keep the text on one line, as the check below looks for it in a single string.
  QVX_Rect rect{0, 0, 300, 50, nullptr};
  ASSERT_OK(QVX_FreeTextAnnotCreate(Sdf(doc), &rect, &f));
  Str text("caf\xc3\xa9 \xe2\x82\xac \xce\xa9 \xf0\x9f\x98\x80");  // e acute, euro, omega, an emoji
  ASSERT_OK(QVX_AnnotSetContents(f, text));
  ASSERT_OK(QVX_AnnotRefreshAppearance(f));
  const std::string content = Content(f);
  // Octal 351 is e acute (0xE9) and octal 200 the euro (0x80) in WinAnsi. Omega and the emoji have
  // no code there, and each becomes one question mark although they take two and four bytes in
  // UTF-8.
  EXPECT_NE(content.find("(caf\351 \200 ? ?) Tj"), std::string::npos) << content;
  EXPECT_NE(Serialised(Key(Key(NormalAppearance(f), "Resources"), "Font")).find("/WinAnsiEncoding"),
            std::string::npos);
}

TEST_F(Drawn, TooManyPointsAreRefusedAndTheOldAppearanceStays) {
  QVX_Annot ink = nullptr;
  QVX_Rect rect{0, 0, 100, 100, nullptr};
  ASSERT_OK(QVX_InkAnnotCreate(Sdf(doc), &rect, &ink));
  QVX_Point p{1, 1};
  ASSERT_OK(QVX_InkAnnotSetPoint(ink, 0, 0, &p));
  ASSERT_OK(QVX_AnnotRefreshAppearance(ink));
  const std::string before = Entry(ink, "AP");
  // Without an appearance to begin with, the comparison at the end would hold even if nothing had
  // been kept.
  ASSERT_NE(before, "");
  // 100,001 points in one path, set straight into the dictionary.
  QVX_Obj list = Key(Dict(ink), "InkList");
  QVX_Obj path = nullptr;
  ASSERT_OK(QVX_ObjGetAt(list, 0, &path));
  // Counting starts at 1 because the path already holds the point set above: 1 + 100,000 =
  // 100,001, just one over the limit. Each point is two numbers, x and then y.
  for (int i = 1; i < 100001; ++i) {
    ASSERT_OK(QVX_ObjPushBackNumber(path, i % 100, &g_ignored));
    ASSERT_OK(QVX_ObjPushBackNumber(path, 1, &g_ignored));
  }
  EXPECT_EQ(Message(QVX_AnnotRefreshAppearance(ink)),
            "QVX_AnnotRefreshAppearance: the appearance would draw 100001 points, more than the 100000 one appearance "
            "may hold");
  EXPECT_EQ(Entry(ink, "AP"), before);
}

TEST_F(Drawn, NothingForLinksMoviesAndWatermarks) {
  // The three creation functions share one signature, so one loop serves them all.
  for (auto create : {QVX_LinkAnnotCreate, QVX_MovieAnnotCreate, QVX_WatermarkAnnotCreate}) {
    QVX_Annot annot = nullptr;
    QVX_Rect rect{0, 0, 100, 100, nullptr};
    ASSERT_OK(create(Sdf(doc), &rect, &annot));
    QVX_Obj stream = nullptr;
    // The length, 3, is that of "q Q". This content is set by hand, so finding it again after the
    // refresh shows that the refresh succeeded without replacing it.
    ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, "q Q", 3, nullptr, &stream));
    ASSERT_OK(QVX_AnnotSetAppearance(annot, stream, 0, nullptr));
    ASSERT_OK(QVX_AnnotRefreshAppearance(annot));
    EXPECT_EQ(Content(annot), "q Q");  // kept, not removed
  }
}

}  // namespace
