// Pages of bad input: each is drawn as far as it can be, with its faults
// reported, never a crash, a hang or an unbounded allocation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderSupport.h"

using namespace rendertest;

namespace {

// The name serves both as the trace label of a failure and as the key by which
// TheFaultsAreReported picks its cases; file holds the bytes of a complete PDF, not a path.
struct Case {
  const char* name;
  std::string file;
};

// Shared by both tests that install Collect, so it is cleared before every drawing; otherwise the
// reports of one case would count for the next.
std::vector<std::string> g_reports;
// push_back builds a std::string from the message, so the text outlives the callback whatever
// becomes of the pointer.
void Collect(const char* message, void*) { g_reports.push_back(message); }

// The final size is reserved up front, since the long cases repeat their text 100,000 times.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * n);
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::vector<Case> Cases() {
  // A black 10 x 10 square in the top right corner, appended to the content of every case. It sets
  // its own colour, and its leading space keeps it apart from the operator before it. Cases that
  // change the CTM wrap that in q and Q, so the square still lands at 90 90.
  const std::string mark = " 0 g 90 90 10 10 re f";
  // The sizes are chosen so that a naive renderer would run away. A step of 0.001 over 100 points
  // asks for 100,000 x 100,000 tiles, and dashes of 1e-9 cut a line of about 71 points into some
  // 70 billion pieces. The image declares 1,000,000 x 1,000,000 x 3 bytes but brings three. The
  // form, the glyph and the soft mask reach themselves again through their own /Resources, so
  // following them blindly would not end.
  std::vector<Case> cases = {
      {"singular CTM", OnePage("q 0 0 0 0 0 0 cm 0 0 50 50 re f Q" + mark)},
      {"huge numbers", OnePage("q 1e308 0 0 1e308 0 0 cm 0 0 1 1 re f Q 0 0 m 1e300 1e300 l S" + mark)},
      {"width 1e30", OnePage("1000000000000000000000000000000 w 0 0 m 50 50 l S" + mark)},
      {"dashes 0", OnePage("[0 0] 0 d 2 w 0 0 m 50 50 l S" + mark)},
      {"dashes 1e-9", OnePage("[0.000000001] 0 d 2 w 0 0 m 50 50 l S" + mark)},
      {"tiling step 0.001",
       OnePage("/Pattern cs /P1 scn 0 0 100 100 re f" + mark, "/Pattern << /P1 5 0 R >>", "0 0 100 100",
               {Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 0.001 0.001] /XStep 0.001 /YStep 0.001 "
                       "/Resources << >>",
                       "0 g 0 0 0.0005 0.0005 re f")})},
      {"self-using form",
       OnePage("/Fm1 Do" + mark, "/XObject << /Fm1 5 0 R >>", "0 0 100 100",
               {Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Fm1 5 0 R >> >>",
                       "0 g 0 0 10 10 re f /Fm1 Do")})},
      {"100,000-deep nesting", OnePage(Repeat("q ", 100000) + "0 g 0 0 10 10 re f" + Repeat(" Q", 100000) + mark)},
      {"terabyte image",
       OnePage("q 100 0 0 100 0 0 cm /Im1 Do Q" + mark, "/XObject << /Im1 5 0 R >>", "0 0 100 100",
               {Stream("/Type /XObject /Subtype /Image /Width 1000000 /Height 1000000 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8",
                       "abc")})},
      {"garbage font",
       OnePage("BT /F1 12 Tf 10 10 Td (abc) Tj ET" + mark, "/Font << /F1 5 0 R >>", "0 0 100 100",
               {"<</Type /Font /Subtype /TrueType /BaseFont /Garbage /FirstChar 97 /LastChar 99 /Widths [500 500 500] "
                "/FontDescriptor 6 0 R>>",
                "<</Type /FontDescriptor /FontName /Garbage /Flags 32 /FontBBox [0 0 1000 1000] /ItalicAngle 0 "
                "/Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R>>",
                Stream("", "this is no TrueType program at all")})},
      {"Type 3 glyph using itself",
       OnePage("BT /T3 12 Tf 10 10 Td (a) Tj ET" + mark, "/Font << /T3 5 0 R >>", "0 0 100 100",
               {"<</Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                "/CharProcs << /a 6 0 R >> /Encoding << /Differences [97 /a] >> /FirstChar 97 /LastChar 97 "
                "/Widths [1000] /Resources << /Font << /T3 5 0 R >> >>>>",
                Stream("", "1000 0 d0 0 0 500 500 re f BT /T3 1 Tf (a) Tj ET")})},
      {"soft mask using itself",
       OnePage("q /G1 gs 0 g 0 0 50 50 re f Q" + mark, "/ExtGState << /G1 5 0 R >>", "0 0 100 100",
               {"<</Type /ExtGState /SMask << /S /Luminosity /G 6 0 R >>>>",
                Stream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Group << /S /Transparency /CS /DeviceGray >> "
                       "/Resources << /ExtGState << /G1 5 0 R >> >>",
                       "/G1 gs 1 g 0 0 100 100 re f")})},
      {"200,000 points", OnePage("0 0 m " + Repeat("1 1 l 99 1 l ", 100000) + "f" + mark)},
      {"shading that is none", OnePage("/Sh1 sh" + mark, "/Shading << /Sh1 5 0 R >>", "0 0 100 100",
                                       {"<</ShadingType 9 /ColorSpace /DeviceRGB>>"})},
  };
  return cases;
}

}  // namespace

TEST(BadInput, EachPageIsDrawnToTheEnd) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Every case must open as a document: a file that fails here throws from the constructor, so
    // the faults have to lie in what the page draws.
    Doc doc(c.file);
    Draw draw(72);
    g_reports.clear();
    // Installed before drawing, as the reports are made while the page is drawn.
    ASSERT_EQ(Message(QVX_PDFDrawSetErrorReportProc(draw.draw, &Collect, nullptr)), "<ok>");
    const Bitmap gray = GetBitmap(draw.draw, doc.Page(), 4);
    // An assertion rather than an expectation, because the index below takes 100 as the row
    // length. Row 5, column 95 is the point (95.5, 94.5) of the page, well inside the mark.
    ASSERT_EQ(gray.width, 100);
    // The mark after the bad part is drawn.
    EXPECT_EQ(gray.bytes[5 * 100 + 95], 0);
    // A page may hold far more faults than a caller wants to hear of, so the number of reports has
    // to stay bounded, the closing notice included.
    EXPECT_LE(g_reports.size(), 101u);
    // rfind with position 0 tests for a prefix: a report either names the page or is the notice
    // that ends the list.
    for (const std::string& report : g_reports) EXPECT_EQ(report.rfind("page 1: ", 0) == 0 ||
                                                          report == "further errors not reported", true) << report;
  }
}

TEST(BadInput, TheFaultsAreReported) {
  // These names must be spelled as in Cases(), since the lookup goes by their text.
  for (const char* name : {"self-using form", "terabyte image", "garbage font", "shading that is none"}) {
    SCOPED_TRACE(name);
    for (const Case& c : Cases()) {
      // Wrapping one side in std::string compares characters; two const char* would compare
      // addresses.
      if (c.name != std::string(name)) continue;
      Doc doc(c.file);
      Draw draw(72);
      g_reports.clear();
      QVX_PDFDrawSetErrorReportProc(draw.draw, &Collect, nullptr);
      // GetBitmap throws on an error, so these faults have to reach the callback while the drawing
      // itself still succeeds.
      GetBitmap(draw.draw, doc.Page(), 4);
      EXPECT_FALSE(g_reports.empty());
    }
  }
}

TEST(BadInput, TooLargeABitmapIsRefusedBeforeDrawing) {
  Doc doc(OnePage("0 g 0 0 10 10 re f", "", "0 0 200000 10"));
  // At 600 dpi the 200,000 points become 200000 / 72 * 600 = 1,666,666.7 pixels and the 10 points
  // 83.3. The message gives both rounded up, 1666667 x 84.
  Draw draw(600);
  const QVX_UChar* buffer = nullptr;
  int w, h, s;
  double dpi;
  // Called directly instead of through GetBitmap, which would turn the refusal into an exception.
  EXPECT_EQ(Message(QVX_PDFDrawGetBitmap(draw.draw, doc.Page(), &w, &h, &s, &dpi, 0, 0, &buffer)),
            "QVX_PDFDrawGetBitmap: the bitmap of 1666667 x 84 pixels at 600 dpi is above the limit of 32,767 pixels "
            "a side");
  // The same page at a size that fits is drawn.
  ASSERT_EQ(Message(QVX_PDFDrawSetImageSize(draw.draw, 2000, 2000, 1)), "<ok>");
  // The proportions are kept within the 2000 x 2000 box: the width shrinks to 2000 and the height
  // to a tenth of a pixel, which still gives one row.
  const Bitmap fitted = GetBitmap(draw.draw, doc.Page(), 4);
  EXPECT_EQ(fitted.width, 2000);
  EXPECT_EQ(fitted.height, 1);
}
