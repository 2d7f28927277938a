// The page's annotation list: read as qpdf reads it, changed with /P and
// popups following, damaged lists repaired on the first change; popups and
// their parents linked both ways; bad input from files. Past the flat
// interface: the highlight the text calls make, and the storing of a drawn
// appearance.
#include <gtest/gtest.h>

#include <cmath>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "AnnotSupport.h"
#include "Annots.h"
#include "Call.h"
#include "DocumentSupport.h"
#include "ObjectModel.h"
#include "Pages.h"

namespace {

using namespace annottest;
using Numbers = std::vector<unsigned>;

// The object number that /P refers to, or 0 when the key is gone, as the removal checks below rely
// on.
unsigned P(QVX_Annot annot) { return KeyNumber(annot, "P"); }
// The object number of the page's own dictionary, for comparing with P(); it stays 0 if a call
// fails.
unsigned Ref(QVX_Page page) {
  QVX_Obj dict = nullptr;
  EXPECT_OK(QVX_PageGetSDFObj(page, &dict));
  QVX_UInt32 number = 0;
  EXPECT_OK(QVX_ObjGetObjNum(dict, &number));
  return number;
}

TEST(PageList, InsertPushAndRemoveWithTheirPageLinks) {
  pagetest::Doc doc{NewDoc(2)};
  QVX_Page one = PageOf(doc, 1), two = PageOf(doc, 2);
  QVX_Annot a = Make(doc, 0), b = Make(doc, 4), c = Make(doc, 12);
  // Lists are compared by object number, which stays the same while an annotation moves between
  // positions and pages.
  const unsigned na = Number(a), nb = Number(b), nc = Number(c);
  ASSERT_OK(QVX_PageAnnotPushBack(one, a));
  EXPECT_EQ(P(a), Ref(one));
  ASSERT_OK(QVX_PageAnnotPushFront(one, b));
  ASSERT_OK(QVX_PageAnnotInsert(one, 1, c));
  EXPECT_EQ(Listed(one), (Numbers{nb, nc, na}));
  // Listed already: it moves.
  ASSERT_OK(QVX_PageAnnotPushBack(one, b));
  EXPECT_EQ(Listed(one), (Numbers{nc, na, nb}));
  ASSERT_OK(QVX_PageAnnotInsert(one, 0, b));
  EXPECT_EQ(Listed(one), (Numbers{nb, nc, na}));
  // The position counts the list as it stands before the move: 3 is the end of {b, c, a}, although
  // only two entries remain once c is taken out.
  ASSERT_OK(QVX_PageAnnotInsert(one, 3, c));
  EXPECT_EQ(Listed(one), (Numbers{nb, na, nc}));
  // On another page: it moves there, with its /P.
  ASSERT_OK(QVX_PageAnnotPushBack(two, a));
  EXPECT_EQ(Listed(one), (Numbers{nb, nc}));
  EXPECT_EQ(Listed(two), Numbers{na});
  EXPECT_EQ(P(a), Ref(two));
  QVX_Page on = nullptr;
  ASSERT_OK(QVX_AnnotGetPage(a, &on));
  EXPECT_EQ(on, two);
  // Removal drops /P.
  ASSERT_OK(QVX_PageAnnotRemove(two, a));
  EXPECT_EQ(P(a), 0u);
  EXPECT_TRUE(Listed(two).empty());
  // An annotation on no page is not an error: the call succeeds and hands back a page that is not
  // valid. The flag starts at 1 so that the 0 must come from the call.
  ASSERT_OK(QVX_AnnotGetPage(a, &on));
  QVX_Bool valid = 1;
  ASSERT_OK(QVX_PageIsValid(on, &valid));
  EXPECT_EQ(valid, 0);
  ASSERT_OK(QVX_PageAnnotRemoveByIndex(one, 1));
  EXPECT_EQ(Listed(one), Numbers{nb});
  EXPECT_EQ(P(c), 0u);
  // Bad positions and unlisted annotations.
  EXPECT_EQ(Message(QVX_PageAnnotInsert(one, 2, a)),
            "QVX_PageAnnotInsert: position 2 is past the end of the annotations of page 1 (1)");
  EXPECT_EQ(Message(QVX_PageAnnotRemove(one, a)), "QVX_PageAnnotRemove: page 1 does not list the annotation");
  EXPECT_EQ(Message(QVX_PageAnnotRemoveByIndex(one, 1)),
            "QVX_PageAnnotRemoveByIndex: index 1 is outside the annotations of page 1 (1)");
  QVX_Annot got = nullptr;
  // The largest 32-bit index, where adding one would wrap to 0; only the failure is checked, not
  // its wording.
  EXPECT_NE(Message(QVX_PageGetAnnot(one, 4294967295u, &got)), "<ok>");
  // SetPage writes /P only.
  ASSERT_OK(QVX_AnnotSetPage(a, one));
  EXPECT_EQ(P(a), Ref(one));
  EXPECT_EQ(Listed(one), Numbers{nb});
  // The page is found from /P alone, though its list does not hold the annotation.
  ASSERT_OK(QVX_AnnotGetPage(a, &on));
  EXPECT_EQ(on, one);
}

TEST(PageList, AMarkupsPopupFollowsItInAndOut) {
  pagetest::Doc doc{NewDoc(2)};
  QVX_Page one = PageOf(doc, 1), two = PageOf(doc, 2);
  QVX_Annot note = Make(doc, 0), other = Make(doc, 0), popup = Make(doc, 15);
  // One call writes both directions, /Popup on the note and /Parent on the popup.
  ASSERT_OK(QVX_MarkupAnnotSetPopup(note, popup));
  EXPECT_EQ(KeyNumber(note, "Popup"), Number(popup));
  EXPECT_EQ(KeyNumber(popup, "Parent"), Number(note));
  ASSERT_OK(QVX_PageAnnotPushBack(one, other));
  ASSERT_OK(QVX_PageAnnotPushFront(one, note));
  // The popup goes in directly behind its note, ahead of the entry that was already there.
  EXPECT_EQ(Listed(one), (Numbers{Number(note), Number(popup), Number(other)}));
  EXPECT_EQ(P(popup), Ref(one));
  ASSERT_OK(QVX_PageAnnotPushBack(two, note));
  EXPECT_EQ(Listed(one), Numbers{Number(other)});
  EXPECT_EQ(Listed(two), (Numbers{Number(note), Number(popup)}));
  ASSERT_OK(QVX_PageAnnotRemove(two, note));
  EXPECT_TRUE(Listed(two).empty());
  EXPECT_EQ(P(popup), 0u);
  // A popup has one parent: linking it to another drops the first link.
  ASSERT_OK(QVX_PopupAnnotSetParent(popup, other));
  EXPECT_EQ(Entry(note, "Popup"), "");
  EXPECT_EQ(KeyNumber(other, "Popup"), Number(popup));
  QVX_Annot parent = nullptr;
  ASSERT_OK(QVX_PopupAnnotGetParent(popup, &parent));
  EXPECT_EQ(parent, other);
  QVX_Annot null_annot = nullptr;
  // A null object gives a null annotation without an error; passing that as the parent unlinks the
  // popup on both sides.
  ASSERT_OK(QVX_AnnotCreateFromObj(nullptr, &null_annot));
  ASSERT_OK(QVX_PopupAnnotSetParent(popup, null_annot));
  EXPECT_EQ(Entry(other, "Popup"), "");
  EXPECT_EQ(Entry(popup, "Parent"), "");
  EXPECT_EQ(Message(QVX_MarkupAnnotSetPopup(note, note)),
            "QVX_MarkupAnnotSetPopup: the annotation is a Text annotation, not a Popup annotation");
  EXPECT_EQ(Message(QVX_PopupAnnotSetParent(popup, Make(doc, 19))),
            "QVX_PopupAnnotSetParent: the annotation is a Widget annotation, not a markup annotation");
  pagetest::Doc foreign{NewDoc(1)};
  EXPECT_EQ(Message(QVX_MarkupAnnotSetPopup(note, Make(foreign, 15))),
            "QVX_MarkupAnnotSetPopup: the popup belongs to another document than the annotation");
  EXPECT_EQ(Message(QVX_PageAnnotPushBack(PageOf(foreign, 1), note)),
            "QVX_PageAnnotPushBack: the annotation belongs to another document than the page");
}

// A file whose page 3 lists what the bodies say; objects 1 to 3 are the
// catalog, the page tree and the page.
std::string FileWith(const std::string& annots, const std::vector<std::string>& more) {
  // The extra bodies are numbered from 4 in the order given, so more[0] is what "4 0 R" refers to.
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots " + annots + " >>"};
  bodies.insert(bodies.end(), more.begin(), more.end());
  return pagetest::MakePdf(bodies);
}

// qpdf's reading of the first page's annotations; it keeps the bytes it
// reads (qpdf does not copy them).
struct Qpdf {
  // Must stay declared before pdf: it is then filled before parsing and destroyed after the reader
  // that points into it. Copying or moving the struct would break that link.
  std::string bytes;
  QPDF pdf;
  std::vector<QPDFAnnotationObjectHelper> annots;
  explicit Qpdf(std::string file) : bytes(std::move(file)) {
    // The damaged files fed in here would otherwise fill the test output with warnings.
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("test", bytes.data(), bytes.size());
    annots = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getAnnotations();
  }
};

TEST(PageList, DamagedListsReadAsQpdfAndAreRepairedOnTheFirstChange) {
  // Seven entries: a note, a number, a missing object, a string, a direct square, the first note
  // again and a second note. Only the dictionaries count, which gives four.
  const std::string bytes = FileWith(
      "[4 0 R 5 0 R 99 0 R (x) << /Type /Annot /Subtype /Square /Rect [0 0 5 5] >> 4 0 R 6 0 R]",
      {"<< /Type /Annot /Subtype /Text /Rect [1 1 2 2] >>", "42", "<< /Type /Annot /Subtype /Text /Rect [3 3 4 4] >>"});
  Qpdf qpdf(bytes);
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  QVX_UInt32 count = 0;
  ASSERT_OK(QVX_PageGetNumAnnots(page, &count));
  ASSERT_EQ(count, qpdf.annots.size());
  EXPECT_EQ(count, 4u);  // 4, the direct square, 4 again, 6
  QVX_Annot direct = nullptr;
  // Skipped entries take up no index, so the square, fifth in the file, is number 1.
  ASSERT_OK(QVX_PageGetAnnot(page, 1, &direct));
  EXPECT_EQ(Type(direct), 4);
  EXPECT_EQ(Entry(direct, "Subtype"), "/Square");
  // The first change: no dictionaries dropped, the direct one made indirect
  // (the same view), the twice-listed note moved once.
  QVX_Annot note = nullptr;
  ASSERT_OK(QVX_PageGetAnnot(page, 0, &note));
  ASSERT_OK(QVX_PageAnnotPushBack(page, note));
  QVX_Obj annots = nullptr;
  ASSERT_OK(QVX_PageGetAnnots(page, &annots));
  // Read after the change, because only then does the direct dictionary have an object number of
  // its own.
  const unsigned square = Number(direct);
  EXPECT_NE(square, 0u);
  EXPECT_EQ(Serialised(annots), "[" + std::to_string(square) + " 0 R 6 0 R 4 0 R]");
  QVX_Annot again = nullptr;
  // The handle obtained before the repair must still stand for the same annotation, so callers
  // holding one are not left with a stale view.
  ASSERT_OK(QVX_PageGetAnnot(page, 0, &again));
  EXPECT_EQ(again, direct);
  const std::string saved = doctest::SaveBytes(Sdf(doc), 0);
  EXPECT_TRUE(doctest::QpdfOpens(saved));
  Qpdf reread(saved);
  // Four readings less the duplicate of object 4.
  EXPECT_EQ(reread.annots.size(), 3u);
}

TEST(PageList, AnAnnotsArrayThatIsNoArrayIsReplaced) {
  // /Annots points at object 7, the string. It reads as an empty list, and the first push puts a
  // real array in its place.
  const std::string bytes =
      FileWith("7 0 R", {"<< /Type /Annot /Subtype /Text /Rect [1 1 2 2] >>",
                         "<< /Type /Annot /Subtype /Text /Rect [1 1 2 2] >>", "null", "(not an array)"});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  EXPECT_TRUE(Listed(page).empty());
  QVX_Obj four = nullptr;
  QVX_SDFDoc sdf = Sdf(doc);
  // No list names the note, so it is fetched by object number.
  ASSERT_OK(QVX_SDFDocGetObj(sdf, 4, &four));
  QVX_Annot note = nullptr;
  ASSERT_OK(QVX_AnnotCreateFromObj(four, &note));
  ASSERT_OK(QVX_PageAnnotPushBack(page, note));
  EXPECT_EQ(Listed(page), Numbers{4});
}

TEST(PageList, AnArraySharedByTwoPagesIsCopiedForThePageChanged) {
  const std::string bytes =
      pagetest::MakePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots 5 0 R >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots 5 0 R >>",
                         "[6 0 R << /Type /Annot /Subtype /Circle /Rect [0 0 1 1] >>]",
                         "<< /Type /Annot /Subtype /Text /Rect [1 1 2 2] >>"});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page one = PageOf(doc, 1), two = PageOf(doc, 2);
  QVX_Annot circle = nullptr;
  // The circle is a direct dictionary inside the shared array, so both pages reach the same one.
  ASSERT_OK(QVX_PageGetAnnot(one, 1, &circle));
  // Listed by both pages: the first in page order.
  QVX_Page on = nullptr;
  ASSERT_OK(QVX_AnnotGetPage(circle, &on));
  EXPECT_EQ(on, one);
  QVX_Annot stamp = Make(doc, 12);
  ASSERT_OK(QVX_PageAnnotPushBack(two, stamp));
  // The push on page two gave the circle its number, so this must come after it.
  const unsigned nc = Number(circle);
  EXPECT_EQ(Listed(one), (Numbers{6, nc}));
  EXPECT_EQ(Listed(two), (Numbers{6, nc, Number(stamp)}));
  QVX_Obj shared = nullptr;
  QVX_SDFDoc sdf = Sdf(doc);
  ASSERT_OK(QVX_SDFDocGetObj(sdf, 5, &shared));
  // The shared array keeps its two entries, with the circle now a reference so that both lists
  // name one object. The stamp is only in page two's copy.
  EXPECT_EQ(Serialised(shared), "[6 0 R " + std::to_string(nc) + " 0 R]");
}

TEST(PageList, APageListedTwiceTakesAnnotationsOnItsOwn) {
  // Both /Kids entries name object 3, so writing through page 2 would also change page 1 unless
  // page 2 first gets a dictionary of its own.
  const std::string bytes = pagetest::MakePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                               "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>",
                                               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page second = PageOf(doc, 2);
  QVX_Annot note = Make(doc, 0), stamp = Make(doc, 12);
  ASSERT_OK(QVX_PageAnnotPushBack(second, note));
  // This only writes /P, which is why the second page lists one annotation after saving and not
  // two.
  ASSERT_OK(QVX_AnnotSetPage(stamp, second));
  EXPECT_NE(Ref(second), 0u);
  // Neither direct nor the shared object 3: the second page has become a separate object.
  EXPECT_NE(Ref(second), 3u);
  EXPECT_EQ(P(note), Ref(second));
  EXPECT_EQ(P(stamp), Ref(second));
  EXPECT_TRUE(Listed(PageOf(doc, 1)).empty());
  // The helper reads the first page's annotations, which must be empty; the second page is looked
  // up separately below.
  Qpdf qpdf(doctest::SaveBytes(Sdf(doc), 0));
  EXPECT_TRUE(qpdf.annots.empty());
  EXPECT_EQ(QPDFPageDocumentHelper(qpdf.pdf).getAllPages().at(1).getAnnotations().size(), 1u);
}

TEST(PageList, PopupsAndParentsAreFollowedOneStep) {
  const std::string bytes =
      FileWith("[4 0 R 5 0 R 6 0 R 7 0 R]",
               {"<< /Type /Annot /Subtype /Text /Rect [1 1 2 2] /Popup 4 0 R >>",    // its own popup
                "<< /Type /Annot /Subtype /Text /Rect [1 1 2 2] /Popup 42 >>",       // no dictionary
                "<< /Type /Annot /Subtype /Popup /Rect [1 1 2 2] /Parent 6 0 R >>",  // its own parent
                "<< /Type /Annot /Subtype /Popup /Rect [1 1 2 2] /Parent 8 0 R >>",  // another's popup
                "<< /Type /Annot /Subtype /Text /Rect [1 1 2 2] /Popup 9 0 R >>",
                "<< /Type /Annot /Subtype /Popup /Rect [1 1 2 2] /Parent 8 0 R >>"});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Page page = PageOf(doc, 1);
  std::vector<QVX_Annot> annots(4);
  for (unsigned i = 0; i < 4; ++i) ASSERT_OK(QVX_PageGetAnnot(page, i, &annots[i]));
  // A popup link to itself and one to a number both read as no popup: the call succeeds with an
  // annotation that is not valid.
  for (int i : {0, 1}) {
    QVX_Annot popup = nullptr;
    ASSERT_OK(QVX_MarkupAnnotGetPopup(annots[i], &popup));
    QVX_Bool valid = 1;
    ASSERT_OK(QVX_AnnotIsValid(popup, &valid));
    EXPECT_EQ(valid, 0) << i;
  }
  QVX_Annot parent = nullptr;
  ASSERT_OK(QVX_PopupAnnotGetParent(annots[2], &parent));
  QVX_Bool valid = 1;
  ASSERT_OK(QVX_AnnotIsValid(parent, &valid));
  EXPECT_EQ(valid, 0);
  // Object 8 names 9 as its popup, yet it is still given as the parent of 7: /Parent is followed
  // without asking for a matching link back.
  ASSERT_OK(QVX_PopupAnnotGetParent(annots[3], &parent));
  EXPECT_EQ(Number(parent), 8u);
  // Pushing a note whose popup is itself brings nothing after it.
  ASSERT_OK(QVX_PageAnnotPushBack(page, annots[0]));
  // Object 4 leaves the front and is appended once; following its link to itself would have listed
  // it twice.
  EXPECT_EQ(Listed(page), (Numbers{5, 6, 7, 4}));
  // Taking 7 as the popup of 4 drops 8's link to it.
  ASSERT_OK(QVX_MarkupAnnotSetPopup(annots[0], annots[3]));
  QVX_SDFDoc sdf = Sdf(doc);
  QVX_Obj eight = nullptr;
  ASSERT_OK(QVX_SDFDocGetObj(sdf, 8, &eight));
  QVX_UInt32 nine = 0;
  // The old parent's /Popup is cleared only when it names the popup being taken, so a link to
  // another one must survive.
  ASSERT_OK(QVX_ObjGetObjNum(Key(eight, "Popup"), &nine));
  EXPECT_EQ(nine, 9u);  // 8 named 9, not 7: it stays
  EXPECT_EQ(KeyNumber(annots[3], "Parent"), 4u);
}

TEST(PageList, MalformedEntriesReadAsTheirDefaults) {
  const std::string bytes =
      FileWith("[4 0 R]", {"<< /Type /Annot /Subtype /Square /Rect [0 0 (x) 1] /F 4.0 /C [1 0] /AP 5 /QuadPoints (q) "
                           "/StructParent 2.5 /Popup 4 0 R >>"});
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Annot annot = nullptr;
  ASSERT_OK(QVX_PageGetAnnot(PageOf(doc, 1), 0, &annot));
  // Outputs start with values the defaults differ from, so a call that returned without writing
  // would be noticed.
  QVX_Rect rect{9, 9, 9, 9, nullptr};
  ASSERT_OK(QVX_AnnotGetRect(annot, &rect));
  EXPECT_EQ(rect.x1 + rect.y1 + rect.x2 + rect.y2, 0);
  QVX_Bool print = 1;
  // Flag 2 is the bit worth 4, which /F 4.0 would set if a real number were accepted as an
  // integer.
  ASSERT_OK(QVX_AnnotGetFlag(annot, 2, &print));
  EXPECT_EQ(print, 0);
  int n = -1;
  ASSERT_OK(QVX_AnnotGetColorCompNum(annot, &n));
  // Two numbers are no colour space (1, 3 or 4 components are), so the colour counts as absent.
  EXPECT_EQ(n, 0);
  // A marker that is never dereferenced; the call has to overwrite it with null for an /AP that is
  // no dictionary.
  QVX_Obj ap = reinterpret_cast<QVX_Obj>(1);
  ASSERT_OK(QVX_AnnotGetAppearance(annot, 0, nullptr, &ap));
  EXPECT_EQ(ap, nullptr);
  ASSERT_OK(QVX_AnnotGetStructParent(annot, &n));
  // n is 0 from the colour check, so -1 shows that the call wrote its default for the real number
  // 2.5.
  EXPECT_EQ(n, -1);
}

TEST(PageList, AMillionQuadPointsInAnObjectStreamAreCountedNotRead) {
  // qpdf writes the annotation into an object stream.
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle quads = QPDFObjectHandle::newArray();
  // The value at index i is i % 500, so any coordinate read back can be worked out from its
  // position.
  for (int i = 0; i < 1000000; ++i) quads.appendItem(QPDFObjectHandle::newInteger(i % 500));
  QPDFObjectHandle annot =
      pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Highlight /Rect [0 0 500 500] >>"));
  annot.replaceKey("/QuadPoints", quads);
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
  page.replaceKey("/Annots", QPDFObjectHandle::newArray({annot}));
  pdf.addPage(page, false);
  QPDFWriter writer(pdf);
  // The output must be chosen before write(), and the buffer can be fetched only after it.
  writer.setOutputMemory();
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  const std::string bytes(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
  pagetest::Doc doc{pagetest::Open(bytes)};
  QVX_Annot got = nullptr;
  ASSERT_OK(QVX_PageGetAnnot(PageOf(doc, 1), 0, &got));
  int count = 0;
  ASSERT_OK(QVX_TextMarkupAnnotGetQuadPointCount(got, &count));
  // Eight numbers to a quadrilateral: 1000000 / 8 = 125000.
  EXPECT_EQ(count, 125000);
  QVX_QuadPoint q{};
  ASSERT_OK(QVX_TextMarkupAnnotGetQuadPoint(got, 124999, &q));
  // The last coordinate of the last quadrilateral is at 124999 * 8 + 7 = 999999, so 499 is
  // expected.
  EXPECT_EQ(q.p4y, (999999 % 500));
  // Drawing them is refused before any is read, and so is flattening.
  EXPECT_EQ(Message(QVX_AnnotRefreshAppearance(got)),
            "QVX_AnnotRefreshAppearance: the Highlight annotation's /QuadPoints holds 125000 quadrilaterals, 500000 "
            "points, more than the 100000 an appearance draws");
  EXPECT_EQ(Message(QVX_AnnotFlatten(got, PageOf(doc, 1))),
            "QVX_AnnotFlatten: the Highlight annotation's /QuadPoints holds 125000 quadrilaterals, 500000 points, more "
            "than the 100000 an appearance draws");
  // The refused flattening must leave the annotation on its page, not take it off first.
  EXPECT_EQ(Listed(PageOf(doc, 1)).size(), 1u);
}

TEST(Highlights, TheTextCallsHelperMakesAHighlightOnItsPage) {
  pagetest::Doc doc{NewDoc(1)};
  QVX_Page page = PageOf(doc, 1);
  QVX_Annot before = Make(doc, 0);
  ASSERT_OK(QVX_PageAnnotPushBack(page, before));
  const QVX_QuadPoint quads[] = {{10, 30, 60, 30, 10, 20, 60, 20}, {5, 18, 40, 18, 5, 8, 40, 8}};
  qvx::Node& node = qvx::PageNode(page);
  qvx::Node& made = qvx::annot::AddHighlight(node, quads, 2);
  QVX_Annot highlight = nullptr;
  ASSERT_OK(QVX_AnnotCreateFromObj(qvx::Publish(made), &highlight));
  EXPECT_EQ(Type(highlight), 8);
  // The box around both quadrilaterals: x runs from 5 (second) to 60 (first), y from 8 (second) to
  // 30 (first).
  EXPECT_EQ(Entry(highlight, "Rect"), "[5 8 60 30]");
  EXPECT_EQ(Entry(highlight, "C"), "[1 1 0]");
  // 4 is the print flag, bit 2.
  EXPECT_EQ(Entry(highlight, "F"), "4");
  EXPECT_EQ(Entry(highlight, "QuadPoints"), "[10 30 60 30 10 20 60 20 5 18 40 18 5 8 40 8]");
  EXPECT_EQ(KeyNumber(highlight, "P"), Ref(page));
  EXPECT_EQ(Listed(page), (Numbers{Number(before), Number(highlight)}));
  // Nothing is made from no quadrilateral or from a corner that is not finite.
  const QVX_QuadPoint bad[] = {{0, 0, 1, 1, 2, 2, 3, NAN}};
  EXPECT_THROW(qvx::annot::AddHighlight(node, quads, 0), qvx::Failure);
  EXPECT_THROW(qvx::annot::AddHighlight(node, bad, 1), qvx::Failure);
  // Both failures come before the page's list is touched.
  EXPECT_EQ(Listed(page).size(), 2u);
  const std::string saved = doctest::SaveBytes(Sdf(doc), 0);
  Qpdf qpdf(saved);
  ASSERT_EQ(qpdf.annots.size(), 2u);
  EXPECT_EQ(qpdf.annots[1].getSubtype(), "/Highlight");
  EXPECT_EQ(qpdf.annots[1].getObjectHandle().getKey("/QuadPoints").getArrayNItems(), 16);
}

TEST(Appearances, AStoredDrawingIsAFlateFormOverTheRectangle) {
  pagetest::Doc doc{NewDoc(1)};
  QVX_Annot annot = Make(doc, 0, QVX_Rect{10, 20, 110, 70, nullptr});
  qvx::Node& dict = qvx::NodeOf(Dict(annot));
  qvx::annot::Drawing drawing;
  // Drawn in page coordinates: from 10 20, 100 wide and 50 high, which fills the annotation's
  // rectangle up to 110 70.
  drawing.content = "1 0 0 rg 10 20 100 50 re f\n";
  qvx::Node& stream = qvx::annot::StoreAppearance(dict, std::move(drawing));
  QVX_Obj got = nullptr;
  ASSERT_OK(QVX_AnnotGetAppearance(annot, 0, nullptr, &got));
  EXPECT_EQ(got, qvx::Publish(stream));
  // With /BBox equal to the rectangle and an identity matrix, a viewer places the drawing without
  // moving or scaling it.
  EXPECT_EQ(Serialised(Key(got, "BBox")), "[10 20 110 70]");
  EXPECT_EQ(Serialised(Key(got, "Matrix")), "[1 0 0 1 0 0]");
  EXPECT_EQ(Serialised(Key(got, "Filter")), "/FlateDecode");
  EXPECT_EQ(Serialised(Key(got, "Subtype")), "/Form");
  const std::string saved = doctest::SaveBytes(Sdf(doc), 0);
  QPDF pdf;
  // qpdf reads from this memory without copying it, so saved has to outlive pdf; being declared
  // first, it does.
  pdf.processMemoryFile("saved", saved.data(), saved.size());
  // Relies on saving to keep object numbers, since the annotation is looked up by the one it had
  // in memory.
  QPDFObjectHandle ap = pdf.getObjectByID(static_cast<int>(Number(annot)), 0).getKey("/AP").getKey("/N");
  // Decodes the Flate data, so the comparison is with the drawing's content and not the compressed
  // bytes.
  auto data = ap.getStreamData(qpdf_dl_generalized);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
            "1 0 0 rg 10 20 100 50 re f\n");
}

}  // namespace
