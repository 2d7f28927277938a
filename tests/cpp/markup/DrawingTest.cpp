// The drawn appearances of this family read back through the content
// reader (inside /Rect, in /C or the kind's colour, each kind's look, the
// bound on points drawn); flattening into the page's content (wrapped once,
// PDF's placement, hidden ones undrawn, refusals that change nothing) read
// back by qpdf; the visible content box of an appearance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <string>
#include <vector>

#include "AnnotSupport.h"
#include "Annots.h"
#include "Call.h"
#include "Content.h"
#include "ContentReader.h"
#include "DocumentSupport.h"
#include "ObjectModel.h"
#include "Pages.h"

namespace {

using namespace annottest;
namespace content = qvx::content;

// What one painting element of a drawing shows.
struct Painted {
  content::ElementType type;
  QVX_rect box{};
  // Text counts as filled; a path may have both set.
  bool fill = false, stroke = false;
  std::vector<double> fill_colour, stroke_colour;
  int blend = 1;
  double opacity = 1;
  std::string text;
};

// Runs the content reader over a stream and keeps the paths that are filled or stroked and the
// text runs, in drawing order. Other element types are left out, so the sizes the tests check
// count only those marks.
std::vector<Painted> ReadDrawing(QVX_Obj stream) {
  std::vector<Painted> out;
  content::ContentReader reader;
  reader.Begin(&qvx::NodeOf(stream), nullptr, nullptr, nullptr);
  while (QVX_Element handle = reader.Next()) {
    content::Element& e = content::ElementOf(handle);
    // A path that only sets a clip has neither fill nor stroke. Counting it would upset checks
    // such as the single element expected of an underline.
    const bool paints = (e.type == content::ElementType::Path && (e.fill || e.stroke)) ||
                        e.type == content::ElementType::Text;
    if (!paints) continue;
    // The values are copied out of the element, as the list outlives the reader, which ends with
    // this function.
    Painted p{e.type};
    EXPECT_TRUE(content::ElementBox(e, p.box));
    p.fill = e.fill || e.type == content::ElementType::Text;
    p.stroke = e.stroke;
    // Only the components are kept, not the colour space: one number for a gray, three for RGB,
    // four for CMYK.
    p.fill_colour = e.state->fill.components;
    p.stroke_colour = e.state->stroke.components;
    p.blend = e.state->blend_mode;
    p.opacity = e.state->fill_opacity;
    p.text = e.text;
    out.push_back(p);
  }
  return out;
}

// Asks for the normal appearance without naming a state; null when the annotation has none.
QVX_Obj Normal(QVX_Annot annot) {
  QVX_Obj ap = nullptr;
  EXPECT_OK(QVX_AnnotGetAppearance(annot, 0, nullptr, &ap));
  return ap;
}

bool Inside(const QVX_rect& box, const QVX_Rect& rect) {
  // Paths are measured without their line widths; those stay inside by the clip.
  return box.x1 >= rect.x1 - 1e-6 && box.y1 >= rect.y1 - 1e-6 && box.x2 <= rect.x2 + 1e-6 && box.y2 <= rect.y2 + 1e-6;
}

using Colour = std::vector<double>;
// Black is a single gray component here, so a drawing that painted it as three zeros would not
// compare equal.
const Colour kYellow{1, 1, 0}, kRed{1, 0, 0}, kBlack{0};

// Builds a quadrilateral from a lower left and an upper right corner, in the order upper left,
// upper right, lower left, lower right. QuadOf(100, 200, 250, 220) gives (100, 220), (250, 220),
// (100, 200), (250, 200).
QVX_QuadPoint QuadOf(double x1, double y1, double x2, double y2) { return {x1, y2, x2, y2, x1, y1, x2, y1}; }

// Makes one annotation of each kind on the same rect, refreshes its appearance and reads the
// drawing back. The annotations are not put on a page, since refreshing does not need one.
TEST(Drawing, EachKindDrawsInsideItsRectInItsOwnColour) {
  struct Case {
    int type;
    const char* kind;
    Colour colour;  // the kind's own, painted by some element
    bool stroked;   // in a stroke (else a fill)
    int blend;
    std::size_t at_least;  // painting elements
    const char* text;      // a text run shown, or null
  };
  const Case cases[] = {
      {0, "note", kYellow, false, 1, 2, nullptr},
      {17, "sound", kBlack, false, 1, 2, nullptr},
      {16, "file attachment", kBlack, false, 1, 2, nullptr},
      {12, "stamp", kRed, true, 1, 2, "DRAFT"},
      {8, "highlight", kYellow, false, 2, 2, nullptr},
      {9, "underline", kBlack, false, 1, 2, nullptr},
      {10, "squiggly", kBlack, true, 1, 2, nullptr},
      {11, "strike-out", kBlack, false, 1, 2, nullptr},
      {25, "redaction", kRed, true, 1, 1, nullptr},
      {13, "caret", kBlack, false, 1, 1, nullptr},
  };
  pagetest::Doc doc{NewDoc(1)};
  const QVX_Rect rect{100, 200, 300, 260, nullptr};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    QVX_Annot annot = Make(doc, c.type, rect);
    // Types 8 to 11 are the text markups, drawn once for each quadrilateral. A second one in the
    // lower left of the rect gives the two painting elements the table asks for.
    if (c.type >= 8 && c.type <= 11) {
      const QVX_QuadPoint second = QuadOf(100, 200, 250, 220);
      ASSERT_OK(QVX_TextMarkupAnnotSetQuadPoint(annot, 1, &second));
    }
    ASSERT_OK(QVX_AnnotRefreshAppearance(annot));
    QVX_Obj ap = Normal(annot);
    ASSERT_NE(ap, nullptr);
    // With /BBox equal to /Rect and an identity /Matrix, the drawing's coordinates are those of
    // the page, which is why the boxes below can be compared with the rect directly.
    EXPECT_EQ(Serialised(Key(ap, "BBox")), "[100 200 300 260]");
    EXPECT_EQ(Serialised(Key(ap, "Matrix")), "[1 0 0 1 0 0]");
    EXPECT_EQ(Serialised(Key(ap, "Filter")), "/FlateDecode");
    const std::vector<Painted> painted = ReadDrawing(ap);
    EXPECT_GE(painted.size(), c.at_least);
    bool coloured = false, text = false;
    for (const Painted& p : painted) {
      EXPECT_TRUE(Inside(p.box, rect)) << p.box.x1 << " " << p.box.y1 << " " << p.box.x2 << " " << p.box.y2;
      EXPECT_EQ(p.blend, c.blend);
      // One element in the kind's own colour is enough, as the others may have another. The table
      // says whether to look at the stroke or at the fill.
      coloured = coloured || (c.stroked ? p.stroke && p.stroke_colour == c.colour : p.fill && p.fill_colour == c.colour);
      if (p.type == content::ElementType::Text) text = text || p.text == (c.text ? c.text : "");
    }
    EXPECT_TRUE(coloured);
    EXPECT_EQ(text, c.text != nullptr);
  }
}

TEST(Drawing, TextMarkupsSitWhereTheirKindSaysInEachQuadrilateral) {
  // One quadrilateral from y 100 to 114: underline at the bottom, strike-out
  // through the middle, highlight all of it, squiggly above the bottom.
  pagetest::Doc doc{NewDoc(1)};
  const QVX_Rect rect{50, 100, 250, 114, nullptr};
  struct Case {
    int type;
    double y1_low, y1_high, y2_low, y2_high;
  };
  // The columns bound the lower and the upper edge of the box. An underline (9) must start at 100
  // and end between 100.5 and 101.5, a line about one unit thick; a strike-out (11) starts between
  // 106 and 107 and ends between 107 and 108, around the middle at 107.
  const Case cases[] = {
      {8, 100, 100, 114, 114}, {9, 100, 100, 100.5, 101.5}, {11, 106, 107, 107, 108}, {10, 100, 101, 102, 104}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // No quadrilateral is set here, so the drawing rests on what a new markup starts with, and its
    // box must span the rect's x from 50 to 250.
    QVX_Annot annot = Make(doc, c.type, rect);
    ASSERT_OK(QVX_AnnotRefreshAppearance(annot));
    const std::vector<Painted> painted = ReadDrawing(Normal(annot));
    ASSERT_EQ(painted.size(), 1u);
    const QVX_rect& b = painted[0].box;
    EXPECT_NEAR(b.x1, 50, 0.01);
    EXPECT_NEAR(b.x2, 250, 0.01);
    EXPECT_GE(b.y1, c.y1_low - 1e-6);
    EXPECT_LE(b.y1, c.y1_high + 1e-6);
    EXPECT_GE(b.y2, c.y2_low - 1e-6);
    EXPECT_LE(b.y2, c.y2_high + 1e-6);
  }
}

// The count of components passed to QVX_AnnotSetColor selects gray, RGB or CMYK. A count of 0 is a
// colour given as empty, which must paint nothing instead of falling back to the yellow a
// highlight has by default.
TEST(Drawing, TheGivenColourAndOpacityAreUsedAndAnEmptyColourPaintsNothing) {
  pagetest::Doc doc{NewDoc(1)};
  struct Case {
    std::vector<double> given;  // /C
    std::size_t painting;       // elements painted in it
  };
  const Case cases[] = {{{0.25}, 1}, {{0, 0, 1}, 1}, {{0.1, 0.2, 0.3, 0.4}, 1}, {{}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.size());
    QVX_Annot highlight = Make(doc, 8);
    QVX_ColorPt colour{};
    for (std::size_t i = 0; i < c.given.size(); ++i) colour.c[i] = c.given[i];
    ASSERT_OK(QVX_AnnotSetColor(highlight, &colour, static_cast<int>(c.given.size())));
    ASSERT_OK(QVX_MarkupAnnotSetOpacity(highlight, 0.5));
    ASSERT_OK(QVX_AnnotRefreshAppearance(highlight));
    const std::vector<Painted> painted = ReadDrawing(Normal(highlight));
    ASSERT_EQ(painted.size(), c.painting);
    for (const Painted& p : painted) {
      // Compared exactly, so a component such as 0.1 must come back as the same double after being
      // written into the content and parsed again.
      EXPECT_EQ(p.fill_colour, c.given);
      EXPECT_EQ(p.opacity, 0.5);
    }
  }
}

TEST(Drawing, StampsShowTheirNameInCapitals) {
  pagetest::Doc doc{NewDoc(1)};
  struct Case {
    const char* name;
    const char* label;
  };
  // The label breaks before a capital that starts a word. In a run of capitals the last one starts
  // the next word, so SBReviewed gives SB REVIEWED; a digit stays with the word before it, and an
  // underscore becomes a space.
  const Case cases[] = {{"NotApproved", "NOT APPROVED"},
                        {"Approved", "APPROVED"},
                        {"TopSecret", "TOP SECRET"},
                        {"NotForPublicRelease", "NOT FOR PUBLIC RELEASE"},
                        {"AsIs", "AS IS"},
                        {"SBReviewed", "SB REVIEWED"},
                        {"Draft2Final", "DRAFT2 FINAL"},
                        {"for_comment", "FOR COMMENT"}};
  for (const Case& c : cases) {
    QVX_Annot stamp = Make(doc, 12, QVX_Rect{0, 0, 200, 40, nullptr});
    ASSERT_OK(QVX_RubberStampAnnotSetIconName(stamp, c.name));
    ASSERT_OK(QVX_AnnotRefreshAppearance(stamp));
    std::string shown;
    for (const Painted& p : ReadDrawing(Normal(stamp))) {
      if (p.type != content::ElementType::Text) continue;
      // A later run overwrites an earlier one, so the label has to come as one run, or at least as
      // the last.
      shown = p.text;
      EXPECT_TRUE(Inside(p.box, QVX_Rect{0, 0, 200, 40, nullptr})) << c.name;
    }
    EXPECT_EQ(shown, c.label) << c.name;
  }
}

// Two ways to draw nothing: a popup's refresh succeeds and leaves it without an appearance, while
// a kind that cannot be drawn gives an error and keeps the appearance it had.
TEST(Drawing, PopupsDrawNothingAndLaterKindsAreRefusedKeepingTheOldAppearance) {
  pagetest::Doc doc{NewDoc(1)};
  QVX_Annot popup = Make(doc, 15);
  ASSERT_OK(QVX_AnnotRefreshAppearance(popup));
  EXPECT_EQ(Normal(popup), nullptr);
  QVX_Obj kept = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, "0 g", 3, nullptr, &kept));
  struct Case {
    int type;
    const char* message;
  };
  const Case cases[] = {
      {21, "QVX_AnnotRefreshAppearance: drawing a PrinterMark annotation comes with its own annotation family, which "
           "this core does not have yet"},
      {24, "QVX_AnnotRefreshAppearance: drawing a 3D annotation comes with its own annotation family, which this "
           "core does not have yet"},
      {22, "QVX_AnnotRefreshAppearance: drawing a TrapNet annotation comes with its own annotation family, which "
           "this core does not have yet"},
  };
  for (const Case& c : cases) {
    QVX_Annot annot = Make(doc, c.type);
    ASSERT_OK(QVX_AnnotSetAppearance(annot, kept, 0, nullptr));
    EXPECT_EQ(Message(QVX_AnnotRefreshAppearance(annot)), c.message);
    // The same handle as before the call, so the refusal must come before the old appearance is
    // replaced.
    EXPECT_EQ(Normal(annot), kept);
  }
}

// The bound is on points, four for each quadrilateral: 25,000 make exactly 100,000 and are drawn,
// 25,001 make 100,004 and are refused. Below eight numbers there is no quadrilateral to draw,
// which is not an error.
TEST(Drawing, QuadrilateralsPastTheBoundOrMalformedAreErrorsOrNothing) {
  pagetest::Doc doc{NewDoc(1)};
  QVX_Obj old_stream = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, "0 g", 3, nullptr, &old_stream));
  // Replaces /QuadPoints with an array of equal numbers. The quadrilaterals have no area, but the
  // bound counts them all the same. An ASSERT_OK that fails in here leaves only the lambda, not
  // the test.
  auto quads_of = [&](QVX_Annot annot, std::size_t numbers, double value) {
    QVX_Obj array = nullptr;
    ASSERT_OK(QVX_ObjPutArray(Dict(annot), "QuadPoints", &array));
    for (std::size_t i = 0; i < numbers; ++i) ASSERT_OK(QVX_ObjPushBackNumber(array, value, &g_out));
  };
  // 25,001 quadrilaterals: refused before any is read, the old appearance kept.
  QVX_Annot many = Make(doc, 8);
  quads_of(many, 25001 * 8, 150);
  ASSERT_OK(QVX_AnnotSetAppearance(many, old_stream, 0, nullptr));
  EXPECT_EQ(Message(QVX_AnnotRefreshAppearance(many)),
            "QVX_AnnotRefreshAppearance: the Highlight annotation's /QuadPoints holds 25001 quadrilaterals, 100004 "
            "points, more than the 100000 an appearance draws");
  EXPECT_EQ(Normal(many), old_stream);
  // 25,000 are drawn (the clip to /Rect is not counted).
  QVX_Annot most = Make(doc, 8);
  quads_of(most, 25000 * 8, 150);
  ASSERT_OK(QVX_AnnotRefreshAppearance(most));
  // A squiggly line of a long, low quadrilateral would draw too many points.
  QVX_Annot squiggly = Make(doc, 10);
  // A single quadrilateral passes the check on their number, so the refusal has to come from the
  // points the wave needs: 1000001 over a width of 1e6, one for each unit and one more for the far
  // end.
  const QVX_QuadPoint thin = QuadOf(0, 100, 1e6, 106);
  ASSERT_OK(QVX_TextMarkupAnnotSetQuadPoint(squiggly, 0, &thin));
  EXPECT_EQ(Message(QVX_AnnotRefreshAppearance(squiggly)),
            "QVX_AnnotRefreshAppearance: the Squiggly annotation's appearance would draw 1000001 points, more than the "
            "100000 an appearance draws");
  // No appearance was set before, so the refused refresh must leave none behind.
  EXPECT_EQ(Normal(squiggly), nullptr);
  // Seven numbers hold no quadrilateral: nothing drawn.
  QVX_Annot seven = Make(doc, 9);
  quads_of(seven, 7, 150);
  ASSERT_OK(QVX_AnnotRefreshAppearance(seven));
  // The refresh succeeds and the stream is there to read, but it holds no painting element.
  EXPECT_EQ(ReadDrawing(Normal(seven)).size(), 0u);
  // A quadrilateral holding a string is drawn as nothing; the other one is drawn.
  QVX_Annot mixed = Make(doc, 11);
  QVX_Obj array = nullptr;
  ASSERT_OK(QVX_ObjPutArray(Dict(mixed), "QuadPoints", &array));
  // The first eight entries are 10 to 17 with a string in fourth place, which spoils that
  // quadrilateral alone. The other eight are 108 to 115, inside the default rect of Make, so one
  // element remains.
  for (int i = 0; i < 16; ++i) {
    if (i == 3) ASSERT_OK(QVX_ObjPushBackString(array, "x", &g_out));
    else ASSERT_OK(QVX_ObjPushBackNumber(array, i < 8 ? 10 + i : 100 + i, &g_out));
  }
  ASSERT_OK(QVX_AnnotRefreshAppearance(mixed));
  EXPECT_EQ(ReadDrawing(Normal(mixed)).size(), 1u);
}

// ---- Flattening ----

std::string StreamBody(const std::string& dict, const std::string& data) {
  // /Length is taken from the data, and the line break before endstream is not part of it, so the
  // content reads back exactly as given.
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Objects 1 to 3 the catalog, page tree and page (its content object 4,
// "0 0 1 rg 0 0 10 10 re f"); the annotations and appearances follow.
std::string PageFile(const std::string& annots, const std::vector<std::string>& more,
                     const std::string& page_extra = "/Resources << >>") {
  // The position in this list gives the object number: the first entry of `more` is object 5, the
  // next 6. References such as 6 0 R in the tests depend on that order.
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots " + annots + " " + page_extra +
          " >>",
      StreamBody("", "0 0 1 rg 0 0 10 10 re f")};
  bodies.insert(bodies.end(), more.begin(), more.end());
  return pagetest::MakePdf(bodies);
}

// The page's content as qpdf reads it from the saved file, and its
// annotation count there.
struct SavedPage {
  std::string content;
  std::size_t annots = 0;
  std::string xobjects;
};
// Saves the document to memory and opens the result with qpdf, so the tests compare what was
// written and not what the library holds. It reads the first page only and joins its content
// streams into one string.
SavedPage ReadSaved(QVX_PDFDoc doc) {
  const std::string bytes = doctest::SaveBytes(Sdf(doc), 0);
  QPDF pdf;
  pdf.processMemoryFile("saved", bytes.data(), bytes.size());
  QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(0);
  Pl_Buffer buffer("content");
  page.pipeContents(&buffer);
  auto data = buffer.getBufferSharedPointer();
  SavedPage out;
  out.content = std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  out.annots = page.getAnnotations().size();
  QPDFObjectHandle xobjects = page.getObjectHandle().getKey("/Resources").getKey("/XObject");
  // The keys come sorted, each followed by a space, as in "/Ap6 /Ap8 ". Without an /XObject
  // dictionary the string stays empty.
  if (xobjects.isDictionary())
    for (const std::string& key : xobjects.getKeys()) out.xobjects += key + " ";
  return out;
}

// Gives the annotation at a position of the page's list. It hides the function of the same name in
// annottest that returns object numbers, so that one has to be called with its namespace.
QVX_Annot Listed(QVX_Page page, QVX_UInt32 index) {
  QVX_Annot annot = nullptr;
  EXPECT_OK(QVX_PageGetAnnot(page, index, &annot));
  return annot;
}

TEST(Flatten, TheContentIsWrappedOnceAndEachAppearancePlacedOnItsRect) {
  // Appearance 6: /BBox [0 0 20 10] turned a quarter by /Matrix, onto /Rect
  // [100 100 110 120]: its box is [-10 0 0 20], moved by 110 100. Appearance
  // 8: /BBox [0 0 10 10] onto [200 200 220 230], scaled by 2 and 3.
  const std::string bytes = PageFile(
      "[5 0 R 7 0 R]",
      {"<< /Type /Annot /Subtype /Text /Rect [100 100 110 120] /F 4 /AP << /N 6 0 R >> >>",
       StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 20 10] /Matrix [0 1 -1 0 0 0]", "1 0 0 rg 0 0 20 10 re f"),
       "<< /Type /Annot /Subtype /Square /Rect [200 200 220 230] /AP << /N 8 0 R >> >>",
       StreamBody("/BBox [0 0 10 10]", "0 1 0 rg 0 0 10 10 re f")});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  // A flattened annotation leaves the page's list, so index 0 is the first annotation here and the
  // second one in the next call.
  ASSERT_OK(QVX_AnnotFlatten(Listed(page, 0), page));
  SavedPage once = ReadSaved(doc);
  // The turned box is 10 by 20, as is the rect, so nothing is scaled, and its left edge at -10 has
  // to land on 100, hence 110. The cm holds only the placement, because Do applies the form's own
  // /Matrix. The q and Q around the old content keep its graphics state away from what follows.
  EXPECT_EQ(once.content, "q\n0 0 1 rg 0 0 10 10 re f\n\nQ\nq 1 0 0 1 110 100 cm /Ap6 Do Q\n");
  EXPECT_EQ(once.annots, 1u);
  // The second placement joins the first; the content is not wrapped again.
  ASSERT_OK(QVX_AnnotFlatten(Listed(page, 0), page));
  SavedPage twice = ReadSaved(doc);
  EXPECT_EQ(twice.content,
            "q\n0 0 1 rg 0 0 10 10 re f\n\nQ\nq 1 0 0 1 110 100 cm /Ap6 Do Q\nq 2 0 0 3 200 200 cm /Ap8 Do Q\n");
  EXPECT_EQ(twice.annots, 0u);
  EXPECT_EQ(twice.xobjects, "/Ap6 /Ap8 ");
  // Read back through the content reader: two forms, each painting on its rect.
  content::ContentReader reader;
  reader.BeginPage(qvx::PageNode(page), nullptr);
  std::vector<QVX_rect> forms;
  while (QVX_Element handle = reader.Next()) {
    content::Element& e = content::ElementOf(handle);
    // The reader also yields the page's old blue rectangle; only the two placed forms are
    // measured.
    if (e.type != content::ElementType::Form) continue;
    QVX_rect box{};
    ASSERT_TRUE(content::ElementBox(e, box));
    forms.push_back(box);
  }
  ASSERT_EQ(forms.size(), 2u);
  EXPECT_NEAR(forms[0].x1, 100, 1e-9);
  EXPECT_NEAR(forms[0].y2, 120, 1e-9);
  EXPECT_NEAR(forms[1].x2, 220, 1e-9);
  EXPECT_NEAR(forms[1].y2, 230, 1e-9);
  const std::string saved = doctest::SaveBytes(Sdf(doc), 0);
  if (doctest::HaveQpdfTool()) {
    const std::string path = doctest::ScratchDir("markup-flatten") + "/flattened.pdf";
    doctest::WriteBytes(path, saved);
    std::string output;
    EXPECT_EQ(doctest::QpdfCheck(path, &output), 0) << output;
  }
}

// Covers a hidden annotation, then a note without an appearance. Both leave the list and lose
// their /P, but only the note adds to the content.
TEST(Flatten, WithoutAnAppearanceTheKindIsDrawnFirstAndHiddenOnesGoUndrawn) {
  pagetest::Doc doc{NewDoc(1)};
  QVX_Page page = PageOf(doc, 1);
  QVX_Annot note = Make(doc, 0, QVX_Rect{10, 10, 30, 30, nullptr});
  QVX_Annot popup = Make(doc, 15, QVX_Rect{40, 40, 140, 100, nullptr});
  ASSERT_OK(QVX_MarkupAnnotSetPopup(note, popup));
  QVX_Annot hidden = Make(doc, 12);
  // Flag 1 is the second lowest bit of /F, which PDF calls Hidden.
  ASSERT_OK(QVX_AnnotSetFlag(hidden, 1, 1));
  ASSERT_OK(QVX_PageAnnotPushBack(page, note));
  ASSERT_OK(QVX_PageAnnotPushBack(page, hidden));
  // Two were pushed but three are listed, because the note brought its popup along.
  EXPECT_EQ(annottest::Listed(page).size(), 3u);
  ASSERT_OK(QVX_AnnotFlatten(hidden, page));
  SavedPage after_hidden = ReadSaved(doc);
  // The new page has no content, and a hidden annotation must not even wrap it in q and Q.
  EXPECT_EQ(after_hidden.content, "");
  EXPECT_EQ(after_hidden.annots, 2u);
  EXPECT_EQ(Entry(hidden, "P"), "");
  // The note is drawn as a refresh draws it (its /AP untouched), and its popup goes with it.
  ASSERT_OK(QVX_AnnotFlatten(note, page));
  EXPECT_EQ(Entry(note, "AP"), "");
  EXPECT_EQ(Entry(note, "P"), "");
  EXPECT_EQ(Entry(popup, "P"), "");
  SavedPage after = ReadSaved(doc);
  EXPECT_EQ(after.annots, 0u);
  // The wrapped content is empty, so q and Q enclose only a blank line before the q of the
  // placement. The name after /Ap is left open, since the number of the newly drawn form is not
  // fixed by this test.
  EXPECT_EQ(after.content.substr(0, 6), "q\n\nQ\nq");
  EXPECT_NE(after.content.find(" cm /Ap"), std::string::npos);
}

TEST(Flatten, GeometricKindsWithoutAppearanceAreDrawnByTheirFamilyAndLinksDrawNothing) {
  const std::string bytes = PageFile(
      "[5 0 R 6 0 R]", {"<< /Type /Annot /Subtype /Line /Rect [0 0 50 50] /L [5 5 45 45] /C [1 0 0] >>",
                        "<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] >>"});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  QVX_Annot line = Listed(page, 0);
  QVX_Annot link = Listed(page, 1);
  ASSERT_OK(QVX_AnnotFlatten(line, page));
  ASSERT_OK(QVX_AnnotFlatten(link, page));
  SavedPage saved = ReadSaved(doc);
  EXPECT_EQ(saved.annots, 0u);
  // Two placements after the old content: the line's drawing and the link's empty form.
  std::size_t placed = 0;
  // The text " cm /Ap" occurs once in each placement, so counting it counts the placed forms.
  for (std::size_t at = saved.content.find(" cm /Ap"); at != std::string::npos; at = saved.content.find(" cm /Ap", at + 1))
    ++placed;
  EXPECT_EQ(placed, 2u);
}

// Each case must be refused before the page is touched: afterwards the content is still unwrapped
// and the four annotations are still listed. The bad entries are a /BBox of three numbers and a
// /Matrix of five.
TEST(Flatten, RefusalsChangeNothing) {
  const std::string bytes = PageFile(
      "[5 0 R 6 0 R 7 0 R 9 0 R]",
      {"<< /Type /Annot /Subtype /3D /Rect [0 0 50 50] >>",
       "<< /Type /Annot /Subtype /TrapNet /Rect [0 0 50 50] >>",
       "<< /Type /Annot /Subtype /Text /Rect [0 0 50 50] /AP << /N 8 0 R >> >>",
       StreamBody("/BBox [0 0 10]", "0 g 0 0 5 5 re f"),
       "<< /Type /Annot /Subtype /Text /Rect [0 0 50 50] /AP << /N 10 0 R >> >>",
       StreamBody("/BBox [0 0 10 10] /Matrix [1 0 0 1 0]", "0 g 0 0 5 5 re f")});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  struct Case {
    QVX_UInt32 index;
    const char* message;
  };
  const Case cases[] = {
      {0, "QVX_AnnotFlatten: drawing a 3D annotation comes with its own annotation family, which this core does "
          "not have yet"},
      {1, "QVX_AnnotFlatten: drawing a TrapNet annotation comes with its own annotation family, which this core does "
          "not have yet"},
      {2, "QVX_AnnotFlatten: the normal appearance's /BBox is no rectangle of four numbers"},
      {3, "QVX_AnnotFlatten: the normal appearance's /Matrix is no matrix of six numbers"},
  };
  // A refusal leaves the list as it was, so the indices in the table stay right throughout the
  // loop.
  for (const Case& c : cases) EXPECT_EQ(Message(QVX_AnnotFlatten(Listed(page, c.index), page)), c.message);
  SavedPage saved = ReadSaved(doc);
  EXPECT_EQ(saved.content, "0 0 1 rg 0 0 10 10 re f");
  EXPECT_EQ(saved.annots, 4u);
  // Not listed by the page: an error naming it.
  QVX_Annot loose = Make(doc, 0);
  EXPECT_EQ(Message(QVX_AnnotFlatten(loose, page)),
            "QVX_AnnotFlatten: page 1 does not list the annotation in its /Annots");
}

// Flattens three squares that come with appearances: one with two states, one whose /BBox has no
// width, and one whose form lists itself as a resource.
TEST(Flatten, TheStateAsNamesIsDrawnAndAnAppearanceWithoutAreaNothing) {
  const std::string bytes = PageFile(
      "[5 0 R 8 0 R 10 0 R]",
      {"<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /AS /Off /AP << /N << /Yes 6 0 R /Off 7 0 R >> >> >>",
       StreamBody("/BBox [0 0 50 50]", "0 g 0 0 5 5 re f"), StreamBody("/BBox [0 0 50 50]", "1 g 0 0 5 5 re f"),
       "<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /AP << /N 9 0 R >> >>",
       StreamBody("/BBox [0 0 0 50]", "0 g 0 0 5 5 re f"),
       // An appearance that draws itself is placed as any other.
       "<< /Type /Annot /Subtype /Square /Rect [60 60 70 70] /AP << /N 11 0 R >> >>",
       StreamBody("/BBox [0 0 10 10] /Resources << /XObject << /Me 11 0 R >> >>", "/Me Do")});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  for (int i = 0; i < 3; ++i) ASSERT_OK(QVX_AnnotFlatten(Listed(page, 0), page));
  SavedPage saved = ReadSaved(doc);
  // Two placements for three annotations. /AS /Off picks object 7 and so the name /Ap7. The form
  // without width is left out although its annotation is gone from the list. The last form is only
  // referred to and not run, so drawing itself does no harm; its 10 by 10 box moves to 60 60
  // unscaled.
  EXPECT_EQ(saved.content,
            "q\n0 0 1 rg 0 0 10 10 re f\n\nQ\nq 1 0 0 1 0 0 cm /Ap7 Do Q\nq 1 0 0 1 60 60 cm /Ap11 Do Q\n");
  EXPECT_EQ(saved.annots, 0u);
}

// An /AP that is a number, an /N that is a string, and an /N of states without /AS all count as no
// appearance, so those notes are drawn anew. The two lines have a /Rect holding a string and one
// without width; they leave the list and place nothing.
TEST(Flatten, MalformedAppearancesAreDrawnAnewAndRectsWithoutAreaShowNothing) {
  const std::string bytes = PageFile(
      "[5 0 R 6 0 R 7 0 R 8 0 R 9 0 R]",
      {"<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /AP 42 >>",
       "<< /Type /Annot /Subtype /Text /Rect [30 0 50 20] /AP << /N (no stream) >> >>",
       "<< /Type /Annot /Subtype /Text /Rect [60 0 80 20] /AP << /N << /On 4 0 R >> >> >>",  // no /AS
       "<< /Type /Annot /Subtype /Line /Rect [0 0 (x) 20] /L [0 0 5 5] >>",
       "<< /Type /Annot /Subtype /Line /Rect [5 5 5 50] /L [0 0 5 5] >>"});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  for (int i = 0; i < 5; ++i) ASSERT_OK(QVX_AnnotFlatten(Listed(page, 0), page)) << i;
  SavedPage saved = ReadSaved(doc);
  EXPECT_EQ(saved.annots, 0u);
  // Three notes drawn, each placed as drawn (its form over its own /Rect).
  EXPECT_EQ(saved.content.rfind("q\n0 0 1 rg 0 0 10 10 re f\n\nQ\nq 1 0 0 1 0 0 cm /Ap", 0), 0u) << saved.content;
  std::size_t placements = 0;
  for (std::size_t at = saved.content.find(" Do Q"); at != std::string::npos; at = saved.content.find(" Do Q", at + 1))
    ++placements;
  EXPECT_EQ(placements, 3u);
}

TEST(Flatten, TheCoreEntryFlattensAWidgetWithItsStateAppearance) {
  // The flat call refuses widgets (they go with their fields); the core
  // entry their field's flattening calls places their /AS state's form.
  const std::string bytes = PageFile(
      "[5 0 R]", {"<< /Type /Annot /Subtype /Widget /Rect [10 10 30 30] /FT /Btn /AS /Yes /AP << /N << /Yes 6 0 R "
                  "/Off 7 0 R >> >> >>",
                  StreamBody("/BBox [0 0 20 20]", "0 g 2 2 16 16 re f"), StreamBody("/BBox [0 0 20 20]", "")});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  QVX_Annot widget = Listed(page, 0);
  qvx::Node& page_node = qvx::PageNode(page);
  qvx::Node& widget_node = qvx::NodeOf(Dict(widget));
  // Takes document nodes instead of handles and reports failure by throwing qvx::Failure, not
  // through a result. The first call removes the widget from /Annots, which is why the second one
  // must throw.
  qvx::annot::FlattenInto(page_node, widget_node);
  SavedPage saved = ReadSaved(doc);
  // /AS /Yes picks object 6. Its 20 by 20 box fits the rect unscaled and moves to 10 10.
  EXPECT_EQ(saved.content, "q\n0 0 1 rg 0 0 10 10 re f\n\nQ\nq 1 0 0 1 10 10 cm /Ap6 Do Q\n");
  EXPECT_EQ(saved.annots, 0u);
  EXPECT_THROW(qvx::annot::FlattenInto(page_node, widget_node), qvx::Failure);  // no longer listed
}

// The page has no /Resources of its own and inherits an /XObject named /Ap6 from the page tree.
// Its own dictionary must take over the inherited entries, as it hides the parent's, and the new
// form must step aside to /Ap6_1.
TEST(Flatten, InheritedResourcesBecomeThePagesOwnAndNamesDoNotClash) {
  const std::string data = "0 g 0 0 5 5 re f";
  // The two null bodies hold places 4 and 7, so that the appearance is object 6, the number that
  // would give it the name already taken. The page has no /Contents, so only a blank line is
  // wrapped.
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /Ap6 8 0 R >> >> >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R] >>",
      "null",
      "<< /Type /Annot /Subtype /Square /Rect [0 0 50 50] /AP << /N 6 0 R >> >>",
      StreamBody("/BBox [0 0 50 50]", data),
      "null",
      StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", data)};
  pagetest::Doc doc{pagetest::Open(pagetest::MakePdf(bodies))};
  QVX_Page page = PageOf(doc, 1);
  ASSERT_OK(QVX_AnnotFlatten(Listed(page, 0), page));
  SavedPage saved = ReadSaved(doc);
  EXPECT_EQ(saved.content, "q\n\nQ\nq 1 0 0 1 0 0 cm /Ap6_1 Do Q\n");
  EXPECT_EQ(saved.xobjects, "/Ap6 /Ap6_1 ");
}

// ---- The visible content box ----

TEST(VisibleContentBox, WhatTheAppearancePaintsPlacedAndCutToTheRect) {
  pagetest::Doc doc{NewDoc(1)};
  struct Case {
    const char* content;
    const char* bbox;
    QVX_Rect expected;
  };
  const QVX_Rect rect{100, 100, 200, 150, nullptr};
  // In the first case /BBox and rect are both 100 by 50, so the square from 20 to 30 only moves by
  // 100. In the second the square from -10 to 20 is cut to 0 to 20, doubled to 0 to 40 and moved
  // to 100 to 140.
  const Case cases[] = {
      {"0 g 20 20 10 10 re f", "[0 0 100 50]", {120, 120, 130, 130, nullptr}},
      // Cut to /BBox (the form's clip), then placed: scaled by 2 onto /Rect.
      {"0 g -10 -10 30 30 re f", "[0 0 50 25]", {100, 100, 140, 140, nullptr}},
      {"0 g 0 0 1000 1000 re W n", "[0 0 100 50]", rect},  // only clips: the rect
      {"", "[0 0 100 50]", rect},
      {"0 g 0 0 5 5 re f", "[0 0 0 0]", rect},  // no area: the rect
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    QVX_Annot annot = Make(doc, 4, rect);
    QVX_Obj stream = nullptr;
    ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, c.content, std::strlen(c.content), nullptr, &stream));
    double b[4];
    // Turns the table's text into the four numbers that QVX_ObjPutRect takes; fewer than four
    // matches stops the test.
    ASSERT_EQ(std::sscanf(c.bbox, "[%lf %lf %lf %lf]", &b[0], &b[1], &b[2], &b[3]), 4);
    ASSERT_OK(QVX_ObjPutRect(stream, "BBox", b[0], b[1], b[2], b[3], &g_out));
    ASSERT_OK(QVX_AnnotSetAppearance(annot, stream, 0, nullptr));
    QVX_Rect box{};
    ASSERT_OK(QVX_AnnotGetVisibleContentBox(annot, &box));
    EXPECT_NEAR(box.x1, c.expected.x1, 1e-9);
    EXPECT_NEAR(box.y1, c.expected.y1, 1e-9);
    EXPECT_NEAR(box.x2, c.expected.x2, 1e-9);
    EXPECT_NEAR(box.y2, c.expected.y2, 1e-9);
  }
  // Without an appearance: the rect; a refreshed note: inside it.
  QVX_Annot note = Make(doc, 0, rect);
  QVX_Rect box{};
  // The note is measured before its first refresh, so it has no appearance yet and the call gives
  // the rect.
  ASSERT_OK(QVX_AnnotGetVisibleContentBox(note, &box));
  EXPECT_EQ(box.x1, 100);
  EXPECT_EQ(box.y2, 150);
  ASSERT_OK(QVX_AnnotRefreshAppearance(note));
  ASSERT_OK(QVX_AnnotGetVisibleContentBox(note, &box));
  EXPECT_GE(box.x1, 100);
  EXPECT_LE(box.x2, 200);
  // The rect is 100 wide; asking for more than 40 keeps a drawing shrunk to almost nothing from
  // passing the two checks above.
  EXPECT_GT(box.x2 - box.x1, 40);
}

// The form paints a small square and then calls itself through /Me. Following that reference
// without a stop would never end, so the test first of all needs the call to return, and then a
// box that stays within the rect in x.
TEST(VisibleContentBox, AnAppearanceDrawingItselfEnds) {
  const std::string bytes = PageFile(
      "[5 0 R]", {"<< /Type /Annot /Subtype /Square /Rect [60 60 70 70] /AP << /N 6 0 R >> >>",
                  StreamBody("/BBox [0 0 10 10] /Resources << /XObject << /Me 6 0 R >> >>", "0 g 1 1 2 2 re f /Me Do")});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Rect box{};
  ASSERT_OK(QVX_AnnotGetVisibleContentBox(Listed(PageOf(doc, 1), 0), &box));
  EXPECT_GE(box.x1, 60);
  EXPECT_LE(box.x2, 70);
}

}  // namespace
