// PDF documents and pages through the flat interface: handles shared by
// copies and take-overs, interned page views, box and rotation rules, the
// default matrix, editing the sequence, importing, bookmarks, page sets,
// filters and locks.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "PageSupport.h"
#include "QVX_test.h"

using namespace pagetest;

namespace {

// Lets the tests look at the entries really stored in the page, whereas Box and Rotation give
// values that may be inherited or defaulted.
QVX_Obj Dict(QVX_Page page) {
  QVX_Obj obj = nullptr;
  EXPECT_OK(QVX_PageGetSDFObj(page, &obj));
  return obj;
}

// A key that is absent is no error: the call succeeds and gives null. Tests below rely on this to
// show that an entry is missing.
QVX_Obj Find(QVX_Obj dict, const char* key) {
  QVX_Obj value = nullptr;
  EXPECT_OK(QVX_ObjFindObj(dict, key, &value));
  return value;
}

// Starts as NaN, which compares unequal to any number, so a failed read cannot pass for an
// expected value.
double Number(QVX_Obj obj) {
  double value = std::nan("");
  EXPECT_OK(QVX_ObjGetNumber(obj, &value));
  return value;
}

// Used to tell whether two references name the same object: equal numbers within one document mean
// one object.
unsigned ObjNum(QVX_Obj obj) {
  QVX_UInt32 n = 0;
  EXPECT_OK(QVX_ObjGetObjNum(obj, &n));
  return n;
}

// A null exception means success, so a call that was expected to fail and did not shows as "no
// error" in the comparison.
std::string Failure(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "no error"; }

}  // namespace

// ---- Handles ----

TEST(PDFDocHandles, CopiesTakeOversAndInternalHandlesShareOneDocumentUntilTheLastGoes) {
  // Taken before anything is made: the counts at the end must come back to these, which shows that
  // nothing of the document outlived its last handle.
  const long long docs = Live("PDFDoc"), objs = Live("Obj"), pages = Live("Page");
  QVX_PDFDoc first = WithWidths({100, 200});
  QVX_PDFDoc copy = nullptr, internal = nullptr;
  ASSERT_OK(QVX_PDFDocCreateShallowCopy(first, &copy));
  // Takes the handle's value as an integer and gives a further handle to the same document, which
  // has to be destroyed like the others.
  ASSERT_OK(QVX_PDFDocCreateInternal(reinterpret_cast<QVX_Ptrdiff>(first), &internal));
  EXPECT_EQ(Live("PDFDoc"), docs + 3);
  QVX_Page page = PageAt(first, 2);
  EXPECT_EQ(PageAt(copy, 2), page);  // one document: the same view
  // Two handles are left, so the document stays open; the page obtained through the destroyed
  // handle must go on working as well.
  ASSERT_OK(QVX_PDFDocDestroy(first));
  EXPECT_EQ(Widths(copy), (std::vector<int>{100, 200}));
  EXPECT_EQ(Box(page)[2], 200);  // views belong to the document, not to a handle
  // A take-over: the handle given is released, the new one names the document.
  QVX_PDFDoc taken = nullptr;
  // The PDF handle is passed in the place of an SDF one. The call consumes it, so from here on
  // copy is dead and must not be destroyed again.
  ASSERT_OK(QVX_PDFDocCreateFromSDFDoc(reinterpret_cast<QVX_SDFDoc>(copy), &taken));
  int count = 0;
  EXPECT_EQ(Failure(QVX_PDFDocGetPageCount(copy, &count)), "QVX_PDFDocGetPageCount: invalid document handle");
  EXPECT_EQ(Count(taken), 2);
  ASSERT_OK(QVX_PDFDocDestroy(internal));
  // The taken-over handle still holds the document, so its page views are alive although the
  // internal handle is gone.
  EXPECT_GT(Live("Page"), pages);
  ASSERT_OK(QVX_PDFDocDestroy(taken));
  // The last handle took the document, its objects and its views with it.
  EXPECT_EQ(Live("PDFDoc"), docs);
  EXPECT_EQ(Live("Obj"), objs);
  EXPECT_EQ(Live("Page"), pages);
  QVX_Bool valid = 0;
  // The view outlived its document as a bare value; using it gives an error that can be reported,
  // not a crash.
  EXPECT_EQ(Failure(QVX_PageIsValid(page, &valid)),
            "QVX_PageIsValid: invalid page handle: its document is closed, or the value is no page");
  EXPECT_OK(QVX_PDFDocDestroy(nullptr));
  // An arbitrary integer is checked against the open documents and refused with a message.
  EXPECT_EQ(Failure(QVX_PDFDocCreateInternal(12345, &internal)),
            "QVX_PDFDocCreateInternal: the value is not the handle of an open document");
}

TEST(PDFDocHandles, AnSDFDocumentTakenOverServesAsAPDFDocumentAndBack) {
  QVX_SDFDoc sdf = nullptr;
  ASSERT_OK(QVX_SDFDocCreate(&sdf));
  QVX_PDFDoc doc = nullptr;
  ASSERT_OK(QVX_PDFDocCreateFromSDFDoc(sdf, &doc));
  // Owns the new handle only; the SDF handle was consumed by the call before, so nothing may
  // destroy it.
  Doc owner(doc);
  QVX_UInt32 size = 0;
  EXPECT_NE(QVX_SDFDocXRefSize(sdf, &size), nullptr);  // the SDF handle is gone
  EXPECT_EQ(Count(doc), 0);                             // no catalog: no pages
  // Preset to a value that is not null, so that the null below shows the call wrote its result.
  QVX_Obj root = reinterpret_cast<QVX_Obj>(1);
  EXPECT_OK(QVX_PDFDocGetRoot(doc, &root));
  EXPECT_EQ(root, nullptr);
  QVX_rect box{0, 0, 10, 20, nullptr};
  QVX_Page page = nullptr;
  // Creating a page does not place it: the count stays at 0 until the page is pushed.
  ASSERT_OK(QVX_PDFDocPageCreate(doc, &box, &page));
  ASSERT_OK(QVX_PDFDocPagePushFront(doc, page));  // the catalog and tree are made now
  EXPECT_EQ(Count(doc), 1);
  EXPECT_OK(QVX_PDFDocGetPages(doc, &root));
  EXPECT_EQ(Number(Find(root, "Count")), 1);
  // The way back needs no conversion call: the PDF handle serves directly in an SDF call. By now
  // there are at least a catalog, a page tree node and a page.
  EXPECT_OK(QVX_SDFDocXRefSize(reinterpret_cast<QVX_SDFDoc>(doc), &size));
  EXPECT_GT(size, 3u);
}

// ---- Views ----

TEST(PageViews, AreInternedPerDocumentAndTheInvalidPageIsOneConstant) {
  Doc doc(WithWidths({100, 200, 300}));
  // Counted after the document is built, as making its pages has already made their views.
  const long long views = Live("Page");
  QVX_Page a = PageAt(doc, 2), b = PageAt(doc, 2), copy = nullptr, again = nullptr;
  EXPECT_EQ(a, b);
  ASSERT_OK(QVX_PageCopy(a, &copy));
  // Starting from the page's dictionary leads back to the same view, so pages can be compared by
  // handle.
  ASSERT_OK(QVX_PageCreate(Dict(a), &again));
  EXPECT_EQ(copy, a);
  EXPECT_EQ(again, a);
  EXPECT_EQ(Live("Page"), views);  // nothing new: the views exist since the pages were made
  // Page numbers start at 1, so with three pages both 4 and 0 lie outside. Neither is an error:
  // both give the invalid page, the same constant that the null object gives.
  QVX_Page none = nullptr, none2 = nullptr, outside = PageAt(doc, 4), zero = PageAt(doc, 0);
  ASSERT_OK(QVX_PageCreate(nullptr, &none));
  ASSERT_OK(QVX_PageCopy(none, &none2));
  EXPECT_EQ(none, none2);
  EXPECT_EQ(outside, none);
  EXPECT_EQ(zero, none);
  // Starts as 2, neither true nor false, so that the 0 below must have been written by the call.
  QVX_Bool valid = 2;
  EXPECT_OK(QVX_PageIsValid(none, &valid));
  EXPECT_EQ(valid, 0);
  EXPECT_OK(QVX_PageIsValid(a, &valid));
  EXPECT_EQ(valid, 1);
  int index = -1;
  EXPECT_EQ(Failure(QVX_PageGetIndex(none, &index)), "QVX_PageGetIndex: invalid page (the page of the null object)");
  EXPECT_OK(QVX_PageGetIndex(a, &index));
  EXPECT_EQ(index, 2);
  // Objects that are no page are refused.
  QVX_Obj trailer = nullptr, number = nullptr;
  EXPECT_OK(QVX_PDFDocGetTrailer(doc, &trailer));
  // The three refusals each fail a different condition: the trailer is a direct object, the number
  // is indirect but no dictionary, and the catalog is an indirect dictionary of another /Type.
  EXPECT_EQ(Failure(QVX_PageCreate(trailer, &none)), "QVX_PageCreate: the page dictionary is not an indirect object");
  EXPECT_OK(QVX_PDFDocCreateIndirectNumber(doc, 3, &number));
  EXPECT_EQ(Failure(QVX_PageCreate(number, &none)), "QVX_PageCreate: the object is not a dictionary");
  QVX_Obj catalog = nullptr;
  EXPECT_OK(QVX_PDFDocGetRoot(doc, &catalog));
  EXPECT_EQ(Failure(QVX_PageCreate(catalog, &none)), "QVX_PageCreate: the dictionary's /Type is not /Page");
}

// ---- Boxes, rotation, geometry ----

TEST(PageGeometry, BoxesInheritAndDefaultAsTheInterfaceSays) {
  // The first page takes /CropBox and /Rotate from its parent and finds no /MediaBox anywhere. The
  // second page has entries of its own that are malformed: a crop box of three numbers and a
  // rotation that is no quarter turn.
  Doc doc(Open(MakePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /CropBox [5 5 50 50] /Rotate -90 >>",
                        "<< /Type /Page /Parent 2 0 R /TrimBox [1 2 3 4] /UserUnit 2.5 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /CropBox [1 1 2] /Rotate 45 >>"})));
  QVX_Page first = PageAt(doc, 1), second = PageAt(doc, 2);
  EXPECT_EQ(Box(first, 0), (std::array<double, 4>{0, 0, 612, 792}));  // the page-size default
  EXPECT_EQ(Box(first, 1), (std::array<double, 4>{5, 5, 50, 50}));    // inherited
  EXPECT_EQ(Box(first, 2), Box(first, 1));                             // bleed: the crop box
  EXPECT_EQ(Box(first, 3), (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_EQ(Rotation(first), 3);                                       // -90 degrees
  // The malformed entry still hides the parent's [5 5 50 50]: the result is the page's media box,
  // not the inherited crop box. In the same way the rotation of 45 below gives 0, not the parent's
  // 3.
  EXPECT_EQ(Box(second, 1), (std::array<double, 4>{0, 0, 200, 100}));  // no array of four: the media box
  EXPECT_EQ(Rotation(second), 0);                                      // 45: no quarter turn
  QVX_rect rect{};
  EXPECT_OK(QVX_PageGetMediaBox(first, &rect));
  // The size came from the default, so there is no array behind the rectangle.
  EXPECT_EQ(rect.mp_rect, nullptr);
  EXPECT_OK(QVX_PageGetCropBox(first, &rect));
  EXPECT_NE(rect.mp_rect, nullptr);  // the parent's array, which Update would write
  EXPECT_OK(QVX_PageGetVisibleContentBox(first, &rect));
  // Agrees with the right edge of the inherited crop box, not with the 612 of the media box.
  EXPECT_EQ(rect.x2, 50);
  double unit = 0, width = 0, height = 0;
  EXPECT_OK(QVX_PageGetUserUnitSize(first, &unit));
  EXPECT_EQ(unit, 2.5);
  EXPECT_OK(QVX_PageGetUserUnitSize(second, &unit));
  // Without a /UserUnit entry the unit is 1.
  EXPECT_EQ(unit, 1);
  EXPECT_OK(QVX_PageGetPageWidth(second, 0, &width));
  EXPECT_OK(QVX_PageGetPageHeight(second, 0, &height));
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 100);
  // The values just outside the range on both sides, as the boxes are numbered 0 to 4.
  for (int box : {-1, 5})
    EXPECT_EQ(Failure(QVX_PageGetBox(second, box, &rect)),
              "QVX_PageGetBox: box " + std::to_string(box) + " is none of 0 (media) to 4 (art)");
  EXPECT_OK(QVX_PageSetRotation(second, 1));
  EXPECT_OK(QVX_PageGetPageWidth(second, 0, &width));
  // The page is 200 by 100 unturned; after one quarter turn the width asked for is the former
  // height.
  EXPECT_EQ(width, 100);  // turned: width and height exchange
  EXPECT_EQ(Failure(QVX_PageSetRotation(second, 4)), "QVX_PageSetRotation: rotation 4 is none of 0 to 3 (quarter turns)");
  // The interface counts quarter turns while the file stores degrees, so 1 is written as 90.
  EXPECT_EQ(Number(Find(Dict(second), "Rotate")), 90);
  EXPECT_EQ(Failure(QVX_PageSetUserUnitSize(second, 0)), "QVX_PageSetUserUnitSize: the user unit 0 is not a positive number");
  rect = QVX_rect{0, 0, 30, 40, nullptr};
  // This page had no art box; the call creates the entry, and it is read back through the same box
  // number.
  EXPECT_OK(QVX_PageSetBox(first, 4, &rect));
  EXPECT_EQ(Box(first, 4), (std::array<double, 4>{0, 0, 30, 40}));
}

TEST(PageGeometry, RotationArithmeticIsModuloFourQuarterTurns) {
  struct Case {
    QVX_exception_ (*call)(int, int, int*);
    int a, b, result;
  };
  // Results wrap into 0 to 3: 1 + 3 = 4 gives 0, 2 + 3 = 5 gives 1, and 1 - 3 = -2 gives 2, so a
  // plain remainder with a negative sign would be wrong.
  for (const Case& c : {Case{QVX_PageAddRotations, 1, 3, 0}, Case{QVX_PageAddRotations, 2, 3, 1},
                        Case{QVX_PageSubtractRotations, 1, 3, 2}, Case{QVX_PageSubtractRotations, 3, 1, 2}}) {
    int out = -1;
    EXPECT_OK(c.call(c.a, c.b, &out));
    EXPECT_EQ(out, c.result);
  }
  int out = -1;
  // Operands outside 0 to 3 are refused, not reduced, unlike degrees, where whole turns may be
  // added or taken away.
  EXPECT_NE(QVX_PageAddRotations(4, 0, &out), nullptr);
  // Full turns drop out in both directions: 450 is 360 + 90 and gives 1, -720 is two full turns
  // back and gives 0, -90 equals 270 and gives 3.
  for (auto [degrees, rotation] : {std::pair{0, 0}, {90, 1}, {-90, 3}, {450, 1}, {-720, 0}, {270, 3}}) {
    EXPECT_OK(QVX_PageDegreeToRotation(degrees, &out));
    EXPECT_EQ(out, rotation) << degrees;
  }
  EXPECT_EQ(Failure(QVX_PageDegreeToRotation(45, &out)), "QVX_PageDegreeToRotation: 45 degrees is not a multiple of 90");
  EXPECT_OK(QVX_PageRotationToDegree(3, &out));
  EXPECT_EQ(out, 270);
  EXPECT_NE(QVX_PageRotationToDegree(-1, &out), nullptr);
}

// The default matrix takes the box's corners to the corners of the page as
// displayed (turned clockwise by the rotation, y down with the flip).
TEST(PageGeometry, DefaultMatrixMapsTheBoxOntoThePageAsDisplayed) {
  Doc doc(Open(MakePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [10 20 110 70] >>"})));
  QVX_Page page = PageAt(doc, 1);
  // Applies the matrix by the PDF convention: x' = a*x + c*y + h and y' = b*x + d*y + v, with h
  // and v as the shift.
  auto apply = [](const QVX_matrix2d& m, double x, double y) {
    return std::pair{m.m_a * x + m.m_c * y + m.m_h, m.m_b * x + m.m_d * y + m.m_v};
  };
  // Box 100 x 50: (lower-left, upper-left) of the box where they end up.
  struct Case {
    int rotation;
    bool flip;
    // Where the box corners (10, 20) and (10, 70) must land. Two corners on one side are enough to
    // tell the turns and the flip apart.
    std::pair<double, double> lower_left, upper_left;
  };
  // Unturned, the shift is by (-10, -20): (10, 20) goes to (0, 0) and (10, 70) to (0, 50). Turned
  // once clockwise the page is 50 wide and 100 high, and the lower-left corner comes to the upper
  // left, (0, 100). The flip replaces y by the page height minus y.
  for (const Case& c : {Case{0, false, {0, 0}, {0, 50}}, Case{1, false, {0, 100}, {50, 100}},
                        Case{2, false, {100, 50}, {100, 0}}, Case{3, false, {50, 0}, {0, 0}},
                        Case{0, true, {0, 50}, {0, 0}}, Case{1, true, {0, 0}, {50, 0}}}) {
    SCOPED_TRACE(c.rotation);
    QVX_matrix2d m;
    ASSERT_OK(QVX_PageGetDefaultMatrix(page, c.flip, 0, c.rotation, &m));
    EXPECT_EQ(apply(m, 10, 20), c.lower_left);
    EXPECT_EQ(apply(m, 10, 70), c.upper_left);
  }
  // The page's own rotation adds to the angle asked for.
  EXPECT_OK(QVX_PageSetRotation(page, 2));
  QVX_matrix2d m;
  ASSERT_OK(QVX_PageGetDefaultMatrix(page, 0, 0, 1, &m));
  EXPECT_EQ(apply(m, 10, 20), (std::pair<double, double>{50, 0}));
}

TEST(PageGeometry, ScaleMultipliesTheBoxesAndWrapsTheContent) {
  Doc doc(Open(MakePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 100 200] >>",
                        "<< /Type /Page /Parent 2 0 R /ArtBox [10 10 20 20] /Contents 4 0 R >>",
                        "<< /Length 8 >>\nstream\n0 0 m S\n\nendstream"})));
  QVX_Page page = PageAt(doc, 1);
  // The media box is inherited from the parent and the art box is the page's own; both must come
  // out halved.
  ASSERT_OK(QVX_PageScale(page, 0.5));
  EXPECT_EQ(Box(page, 0), (std::array<double, 4>{0, 0, 50, 100}));
  // The page has no crop box, so this one follows the media box as scaled; scaling it a second
  // time would give 25 by 50.
  EXPECT_EQ(Box(page, 1), (std::array<double, 4>{0, 0, 50, 100}));
  EXPECT_EQ(Box(page, 4), (std::array<double, 4>{5, 5, 10, 10}));
  QVX_Obj contents = Find(Dict(page), "Contents");
  QVX_Size size = 0;
  EXPECT_OK(QVX_ObjSize(contents, &size));
  // The size of an array is its number of elements: the single content stream has become one of
  // three, with room for one before it and one after.
  EXPECT_EQ(size, 3u);
  EXPECT_NE(QVX_PageScale(page, -1), nullptr);
  const QpdfPages theirs = ReadWithQpdf(Save(doc));
  // The saved file is read by qpdf, so the new size must be in the page as written and not just in
  // the core's own answer.
  ASSERT_EQ(theirs.media_boxes.size(), 1u);
  EXPECT_EQ(theirs.media_boxes[0][2], 50);
}

// ---- The sequence ----

TEST(PageSequence, InsertMoveAndRemoveRangesAndSetsInEveryDirection) {
  Doc doc(WithWidths({1, 2, 3, 4, 5}));
  Doc other(WithWidths({10, 20, 30}));
  // The pages go in before the position given: 20 and 30 come to stand before page 3.
  EXPECT_OK(QVX_PDFDocInsertPages(doc, 3, other, 2, 3, 0));
  EXPECT_EQ(Widths(doc), (std::vector<int>{1, 2, 20, 30, 3, 4, 5}));
  // Position 0 places at the front and a position beyond the last page at the end; neither is an
  // error. Both calls copy page 1 of the other document, hence the two 10s.
  EXPECT_OK(QVX_PDFDocInsertPages(doc, 0, other, 1, 1, 0));
  EXPECT_OK(QVX_PDFDocInsertPages(doc, 99, other, 1, 1, 0));
  EXPECT_EQ(Widths(doc), (std::vector<int>{10, 1, 2, 20, 30, 3, 4, 5, 10}));
  // Inserting copies, so the source keeps its pages, whereas the moves below take them out.
  EXPECT_EQ(Widths(other), (std::vector<int>{10, 20, 30}));
  // Within one document the pages move themselves.
  Doc small(WithWidths({1, 2, 3, 4, 5, 6}));
  QVX_Page second = PageAt(small, 2);
  // Pages 1 and 2 go before page 6: taken out they leave 3, 4, 5, 6, and they come in ahead of the
  // 6.
  EXPECT_OK(QVX_PDFDocMovePages(small, 6, small, 1, 2, 0));
  EXPECT_EQ(Widths(small), (std::vector<int>{3, 4, 5, 1, 2, 6}));
  // The same view at its new place: the page itself was moved, not replaced by a copy.
  EXPECT_EQ(PageAt(small, 5), second);
  EXPECT_OK(QVX_PDFDocMovePages(small, 5, small, 4, 5, 0));  // before one of the pages moved
  EXPECT_EQ(Widths(small), (std::vector<int>{3, 4, 5, 1, 2, 6}));
  QVX_PageSet odd = nullptr, even = nullptr;
  // Filter 2 keeps the odd positions 1, 3 and 5, which hold the widths 3, 5 and 2. Taken out they
  // leave 4, 1, 6, and they are appended in the order of the set.
  ASSERT_OK(QVX_PageSetCreateFilteredRange(1, 6, 2, &odd));
  EXPECT_OK(QVX_PDFDocMovePageSet(small, 99, small, odd, 0));
  EXPECT_EQ(Widths(small), (std::vector<int>{4, 1, 6, 3, 5, 2}));
  // Moving out of another document removes the pages there.
  ASSERT_OK(QVX_PageSetCreateFilteredRange(6, 1, 1, &even));
  EXPECT_OK(QVX_PDFDocMovePageSet(other, 1, small, even, 0));
  EXPECT_EQ(Widths(other), (std::vector<int>{2, 3, 1, 10, 20, 30}));
  EXPECT_EQ(Widths(small), (std::vector<int>{4, 6, 5}));
  EXPECT_OK(QVX_PageSetDestroy(odd));
  EXPECT_OK(QVX_PageSetDestroy(even));
  // Errors, before anything changes.
  QVX_PageSet beyond = nullptr;
  ASSERT_OK(QVX_PageSetCreateSinglePage(1, &beyond));
  EXPECT_OK(QVX_PageSetAddFilteredRange(beyond, 2, 9, 0));
  // The set holds pages 1 to 9, and the document has three. The message names page 9, although 4
  // is the first one missing.
  EXPECT_EQ(Failure(QVX_PDFDocInsertPageSet(doc, 1, small, beyond, 0)),
            "QVX_PDFDocInsertPageSet: page 9 of the page set is not a page of the document (3 pages)");
  // A plain range must run upwards; the descending order allowed in a page set is refused here.
  EXPECT_EQ(Failure(QVX_PDFDocInsertPages(doc, 1, small, 2, 1, 0)),
            "QVX_PDFDocInsertPages: pages 2 to 1 are not a range of the document's pages (1 to 3)");
  EXPECT_EQ(Failure(QVX_PDFDocInsertPages(doc, 1, small, 1, 1, 2)),
            "QVX_PDFDocInsertPages: flag 2 is none of 0 (pages) and 1 (bookmarks too)");
  EXPECT_EQ(Failure(QVX_PageSetAddFilteredRange(beyond, 1, 2, 3)),
            "QVX_PageSetAddFilteredRange: filter 3 is none of 0 (all), 1 (even) and 2 (odd)");
  // Still the nine pages from the insertions at the start: the refused calls copied nothing, not
  // even the pages that do exist.
  EXPECT_EQ(Count(doc), 9);
  EXPECT_OK(QVX_PageSetDestroy(beyond));
  EXPECT_OK(QVX_PageSetDestroy(nullptr));
  // The variable still holds the old value, and destroying it a second time is reported as an
  // error.
  EXPECT_NE(QVX_PageSetDestroy(beyond), nullptr);
}

TEST(PageSequence, IteratorsWalkASnapshotAndPlaceRemovalsAndInsertions) {
  Doc doc(WithWidths({1, 2, 3}));
  QVX_Iterator it = nullptr;
  ASSERT_OK(QVX_PDFDocGetPageIterator(doc, 2, &it));
  void* current = nullptr;
  ASSERT_OK(QVX_IteratorCurrent(it, &current));
  // The iterator gives a pointer to where it keeps the page, so the page is copied out before the
  // iterator moves on.
  QVX_Page standing = *static_cast<QVX_Page*>(current);
  EXPECT_EQ(standing, PageAt(doc, 2));
  EXPECT_OK(QVX_PDFDocPageRemove(doc, it));
  EXPECT_EQ(Widths(doc), (std::vector<int>{1, 3}));
  int index = -1;
  // The view of a removed page stays valid; index 0 tells that it stands in no sequence, as real
  // positions start at 1.
  EXPECT_OK(QVX_PageGetIndex(standing, &index));
  EXPECT_EQ(index, 0);  // out of the sequence, still a page of the document
  // Removing does not advance the iterator: it still stands on the page just removed, so a second
  // removal has nothing to take out.
  EXPECT_EQ(Failure(QVX_PDFDocPageRemove(doc, it)),
            "QVX_PDFDocPageRemove: the iterator's page is not in this document's page sequence");
  EXPECT_OK(QVX_IteratorNext(it));  // the snapshot walks on to page 3 as it stood
  // Inserts before the page the iterator stands on, the one of width 3. The page given is in no
  // sequence at this time, so it goes in itself, not as a copy.
  EXPECT_OK(QVX_PDFDocPageInsert(doc, it, standing));
  EXPECT_EQ(Widths(doc), (std::vector<int>{1, 2, 3}));
  EXPECT_OK(QVX_IteratorNext(it));
  EXPECT_EQ(Failure(QVX_PDFDocPageRemove(doc, it)), "QVX_PDFDocPageRemove: the iterator stands past the last page");
  // The page is already in the sequence, at position 2, and one page cannot stand in two places,
  // which is why a copy is made.
  EXPECT_OK(QVX_PDFDocPageInsert(doc, it, standing));  // past the end: at the end, as a copy
  EXPECT_EQ(Widths(doc), (std::vector<int>{1, 2, 3, 2}));
  EXPECT_NE(PageAt(doc, 4), standing);
  EXPECT_OK(QVX_IteratorDestroy(it));
  // Starting beyond the last page is no error and gives an iterator that is already at its end.
  ASSERT_OK(QVX_PDFDocGetPageIterator(doc, 5, &it));
  QVX_Bool more = 1;
  EXPECT_OK(QVX_IteratorHasNext(it, &more));
  EXPECT_EQ(more, 0);
  EXPECT_OK(QVX_IteratorDestroy(it));
}

// A removed page keeps what it inherited; an imported page takes it along;
// a page of another document pushed is imported first.
TEST(PageSequence, PagesKeepWhatTheyInheritWhenTheyLeaveTheirTree) {
  // The first page has nothing of its own, so its size, rotation and resources all come from the
  // parent. The second overrides the rotation with 0.
  const std::string file = MakePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 321 400] /Rotate 270 "
                                    "/Resources << /Font << /F1 5 0 R >> >> >>",
                                    "<< /Type /Page /Parent 2 0 R >>", "<< /Type /Page /Parent 2 0 R /Rotate 0 >>",
                                    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
  Doc source(Open(file));
  Doc target(New());
  // The pushed page belongs to another document, so a copy enters the target, and the source keeps
  // its page for the removal below.
  EXPECT_OK(QVX_PDFDocPagePushBack(target, PageAt(source, 1)));
  QVX_Page copied = PageAt(target, 1);
  EXPECT_EQ(Box(copied)[2], 321);
  EXPECT_EQ(Rotation(copied), 3);
  // Follows the copied resources down to the font: what was inherited must arrive with the objects
  // it refers to.
  QVX_Obj font = Find(Find(Find(Dict(copied), "Resources"), "Font"), "F1");
  EXPECT_NE(font, nullptr);
  EXPECT_EQ(Find(Dict(copied), "Parent") != nullptr, true);  // the target's tree node
  QVX_Iterator it = nullptr;
  ASSERT_OK(QVX_PDFDocGetPageIterator(source, 1, &it));
  QVX_Page removed = PageAt(source, 1);
  ASSERT_OK(QVX_PDFDocPageRemove(source, it));
  QVX_IteratorDestroy(it);
  // Without a parent there is nothing left to inherit from, so the values must now stand in the
  // page's own dictionary, as the next two lines check.
  EXPECT_EQ(Find(Dict(removed), "Parent"), nullptr);
  EXPECT_EQ(Number(Find(Dict(removed), "Rotate")), 270);
  EXPECT_NE(Find(Dict(removed), "MediaBox"), nullptr);
  // The former second page is now the first. Its own 0 must still win over the 270 that stays in
  // the parent.
  EXPECT_EQ(Rotation(PageAt(source, 1)), 0);
}

TEST(PageSequence, ImportCopiesOncePerCallWhatPagesShareAndDropsPagesNotImported) {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  // Objects 3, 4 and 6 are the pages; the first two share font 5. Annotation 7 on the first page
  // points back to that page by /P and to the third page by /Dest.
  Doc a(Open(MakePdf({catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 3 >>",
                      "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F 5 0 R >> >> /Annots [7 0 R] >>",
                      "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F 5 0 R >> >> >>",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 66 66] >>",
                      "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] /P 3 0 R /Dest [6 0 R /Fit] >>"})));
  Doc b(WithWidths({77}));
  Doc target(New());
  // Mixes two source documents and names one page twice, so one call shows both what is shared and
  // what is copied anew.
  QVX_Page pages[] = {PageAt(a, 1), PageAt(b, 1), PageAt(a, 2), PageAt(a, 1)};
  QVX_Page result[4] = {};
  ASSERT_OK(QVX_PDFDocImportPages(target, pages, 4, 0, result));
  EXPECT_EQ(Count(target), 0);  // imported, not placed
  auto font_of = [](QVX_Page page) { return ObjNum(Find(Find(Find(Dict(page), "Resources"), "Font"), "F")); };
  EXPECT_EQ(font_of(result[0]), font_of(result[2]));  // shared within the call: copied once
  EXPECT_NE(result[0], result[3]);                     // the same page twice: two copies
  EXPECT_EQ(Box(result[1])[2], 77);
  QVX_Obj link = nullptr;
  ASSERT_OK(QVX_ObjGetAt(Find(Dict(result[0]), "Annots"), 0, &link));
  EXPECT_EQ(ObjNum(Find(link, "P")), ObjNum(Dict(result[0])));  // the page itself: its copy
  QVX_Obj dest = Find(link, "Dest");
  QVX_Obj first = nullptr;
  ASSERT_OK(QVX_ObjGetAt(dest, 0, &first));
  QVX_Bool is_null = 0;
  // The destination keeps its array, but its page entry becomes null; following the reference
  // would have pulled an unwanted page into the target.
  EXPECT_OK(QVX_ObjIsNull(first, &is_null));
  EXPECT_EQ(is_null, 1);  // page 3 was not imported
  // With a count of zero both arrays may be null.
  EXPECT_OK(QVX_PDFDocImportPages(target, nullptr, 0, 0, nullptr));
  QVX_Page none = nullptr;
  QVX_PageCreate(nullptr, &none);
  // The good page comes first on purpose: if pages were checked one at a time while copying, its
  // objects would be left behind when the second one fails.
  QVX_Page bad[] = {PageAt(a, 1), none};
  const long long objects = Live("Obj");
  EXPECT_NE(QVX_PDFDocImportPages(target, bad, 2, 0, result), nullptr);
  EXPECT_EQ(Live("Obj"), objects);  // checked before anything was copied
}

TEST(PageSequence, BookmarksToPagesCopiedComeAlongWhenAsked) {
  // One leads to the first page through /Dest, Two to the second through a GoTo action, so both
  // ways of naming a page have to be followed.
  Doc source(Open(MakePdf({"<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>",
                           "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2 2] >>",
                           "<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>",
                           "<< /Title (One) /Parent 5 0 R /Next 7 0 R /Dest [3 0 R /XYZ 0 0 0] >>",
                           "<< /Title (Two) /Parent 5 0 R /Prev 6 0 R /A << /S /GoTo /D [4 0 R /Fit] >> >>"})));
  Doc target(WithWidths({9}));
  // Only page 2 is copied, with flag 1 for bookmarks, so just the item Two may come along, and the
  // target, which had no outline, gets one.
  EXPECT_OK(QVX_PDFDocInsertPages(target, 99, source, 2, 2, 1));
  QVX_Obj root = nullptr;
  EXPECT_OK(QVX_PDFDocGetRoot(target, &root));
  QVX_Obj outlines = Find(root, "Outlines");
  ASSERT_NE(outlines, nullptr);
  EXPECT_EQ(Number(Find(outlines, "Count")), 1);
  QVX_Obj item = Find(outlines, "First");
  QVX_Obj page = nullptr;
  // The item in the source had an action; the copy is read through /Dest. Its page must be the
  // copy, which is the target's page 2 after the page already there.
  ASSERT_OK(QVX_ObjGetAt(Find(item, "Dest"), 0, &page));
  EXPECT_EQ(ObjNum(page), ObjNum(Dict(PageAt(target, 2))));
  EXPECT_OK(QVX_PDFDocInsertPages(target, 1, source, 1, 2, 0));  // without: nothing more
  EXPECT_EQ(Number(Find(outlines, "Count")), 1);
  QVX_Page pages[] = {PageAt(source, 1)};
  QVX_Page copies[1];
  // The import brings the item One, so the count rises to 2, although an imported page is not
  // placed in the sequence.
  EXPECT_OK(QVX_PDFDocImportPages(target, pages, 1, 1, copies));
  EXPECT_EQ(Number(Find(outlines, "Count")), 2);
}

// ---- Opening and saving through filters; indirect objects ----

// The same core paths as SDF documents: the filter opened from is consumed
// and kept with the document; the filter saved into stays the caller's.
TEST(PDFDocFilters, OpensFromAFilterItKeepsAndSavesIntoAnOutputFilter) {
  Doc doc(WithWidths({123, 456}));
  const std::string bytes = Save(doc);
  // The baseline for the ownership checks below: each later count tells who still holds a filter.
  const long long filters = Live("Filter");
  QVX_Filter source = nullptr, sink = nullptr;
  ASSERT_OK(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &source));
  QVX_PDFDoc opened = nullptr;
  {
    ASSERT_OK(QVX_PDFDocCreateFromFilter(source, &opened));
    Doc from_filter(opened);
    EXPECT_EQ(Live("Filter"), filters + 1);  // the document's now
    // The document has taken the filter over, so the caller's attempt to destroy it must be
    // refused while the document reads from it.
    EXPECT_NE(QVX_FilterDestroy(source), nullptr);
    EXPECT_EQ(Widths(from_filter), (std::vector<int>{123, 456}));
    ASSERT_OK(QVX_FilterCreateMemorySink(&sink));
    ASSERT_OK(QVX_PDFDocSaveStream(from_filter, sink, 0));
  }
  // The document went at the end of the block and took its source filter along; the one filter
  // left is the sink.
  EXPECT_EQ(Live("Filter"), filters + 1);  // the sink, still the caller's
  // What a memory sink holds opens too; the sink goes with that document.
  ASSERT_OK(QVX_PDFDocCreateFromFilter(sink, &opened));
  {
    Doc back(opened);
    EXPECT_EQ(Widths(back), (std::vector<int>{123, 456}));
  }
  EXPECT_EQ(Live("Filter"), filters);
  ASSERT_OK(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>("xx"), 2, &source));
  // A refused save does not consume the filter, so the caller still has to destroy it, as the line
  // after the check does.
  EXPECT_EQ(Failure(QVX_PDFDocSaveStream(doc, source, 0)),
            "QVX_PDFDocSaveStream: MemorySource is an input filter: a document is saved into an output filter");
  EXPECT_OK(QVX_FilterDestroy(source));
  ASSERT_OK(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>("not a pdf"), 9, &source));
  // A failed opening consumes the filter too, so here the caller must not destroy it.
  EXPECT_NE(QVX_PDFDocCreateFromFilter(source, &opened), nullptr);
  EXPECT_EQ(Live("Filter"), filters);  // consumed: released when the call fails
}

TEST(PDFDocObjects, IndirectObjectsAndStreamsFromBytesOrAReader) {
  Doc doc(New());
  QVX_Obj obj = nullptr;
  EXPECT_EQ(Failure(QVX_PDFDocCreateIndirectName(doc, nullptr, &obj)), "QVX_PDFDocCreateIndirectName: null name");
  // The length is passed separately, so the zero byte in the middle is kept and the string has 3
  // bytes, not 1.
  ASSERT_OK(QVX_PDFDocCreateIndirectString(doc, reinterpret_cast<const QVX_UChar*>("a\0b"), 3, &obj));
  QVX_Size size = 0;
  EXPECT_OK(QVX_ObjSize(obj, &size));
  EXPECT_EQ(size, 3u);
  QVX_Filter source = nullptr;
  ASSERT_OK(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>("stream data"), 11, &source));
  QVX_FilterReader reader = nullptr;
  ASSERT_OK(QVX_FilterReaderCreate(source, &reader));
  // With no encoding chain given, the bytes read are stored as they are: 11 bytes in, a raw length
  // of 11.
  ASSERT_OK(QVX_PDFDocCreateIndirectStreamFromFilter(doc, reader, nullptr, &obj));
  EXPECT_OK(QVX_ObjGetRawStreamLength(obj, &size));
  EXPECT_EQ(size, 11u);
  // A chain given is consumed: refused here, and released.
  const long long filters = Live("Filter");
  QVX_Filter chain = nullptr, input = nullptr;
  ASSERT_OK(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>("x"), 1, &input));
  // The encoder takes over its input, so releasing the chain releases both filters, and the count
  // returns to the baseline only if the refused call does so.
  ASSERT_OK(QVX_FilterCreateFlateEncode(input, -1, 256, &chain));
  EXPECT_NE(QVX_PDFDocCreateIndirectStream(doc, "abc", 3, chain, &obj), nullptr);  // a source in the chain
  EXPECT_EQ(Live("Filter"), filters);
  // Encoders over nothing: the data is encoded, /Filter names the decoder.
  ASSERT_OK(QVX_FilterCreateFlateEncode(nullptr, -1, 256, &chain));
  ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, "abcabcabcabc", 12, chain, &obj));
  EXPECT_EQ(Live("Filter"), filters);
  const char* name = nullptr;
  EXPECT_OK(QVX_ObjGetName(Find(obj, "Filter"), &name));
  EXPECT_STREQ(name, "FlateDecode");
  // Creating the stream consumed neither the reader nor its source, so both are released here, the
  // reader first because it reads from the filter.
  EXPECT_OK(QVX_FilterReaderDestroy(reader));
  EXPECT_OK(QVX_FilterDestroy(source));
  QVX_Obj acroform = reinterpret_cast<QVX_Obj>(1);
  EXPECT_OK(QVX_PDFDocGetAcroForm(doc, &acroform));
  EXPECT_EQ(acroform, nullptr);
}

// ---- Locks ----

TEST(PDFDocLocks, TimedTriesFromAnotherThreadWaitNoLongerThanAsked) {
  Doc doc(New());
  ASSERT_OK(QVX_PDFDocLock(doc));
  // A second lock by the owner must not block, and it has to be undone by an unlock of its own:
  // below, two unlocks succeed and a third fails.
  ASSERT_OK(QVX_PDFDocLock(doc));  // again, by the same thread
  QVX_Bool got = 1;
  std::chrono::milliseconds waited{};
  // The thread writes got and waited, and the test reads them only after the join, so no further
  // synchronisation is needed.
  std::thread other([&] {
    const auto start = std::chrono::steady_clock::now();
    QVX_PDFDocTimedLockRead(doc, 60, &got);
    waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  });
  other.join();
  EXPECT_EQ(got, 0);
  // The wait asked for is 60 ms. The lower bound leaves 10 ms for rounding by timer and clock; the
  // upper one is wide so that a slow machine does not fail the test.
  EXPECT_GE(waited.count(), 50);
  EXPECT_LT(waited.count(), 2000);
  EXPECT_OK(QVX_PDFDocUnlock(doc));
  EXPECT_OK(QVX_PDFDocUnlock(doc));
  EXPECT_NE(QVX_PDFDocUnlock(doc), nullptr);
  // A timeout of 0 is a single try without waiting. It must succeed now that both locks are
  // undone, and the unlock runs in the thread that took the lock.
  std::thread reader([&] { QVX_PDFDocTimedLock(doc, 0, &got); QVX_PDFDocUnlock(doc); });
  reader.join();
  EXPECT_EQ(got, 1);
}
