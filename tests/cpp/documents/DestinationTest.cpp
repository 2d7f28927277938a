// Destinations through the flat interface: named destinations resolved
// through the catalog's /Dests dictionary and name tree, destinations that
// name missing pages, go-to actions by key, and views after the document.
#include <gtest/gtest.h>

#include <limits>

#include "NavigationSupport.h"
#include "QVX_test.h"

using namespace navtest;
using pagetest::Doc;
using pagetest::MakePdf;

namespace {

// The document handle is viewed as the lower-level document type by a cast, so both names stand
// for one open document. A failed lookup is recorded as a test failure and gives null, and the
// calling test carries on.
QVX_Obj Dict(QVX_PDFDoc doc, unsigned number) {
  QVX_Obj obj = nullptr;
  EXPECT_EQ(Message(QVX_SDFDocGetObj(reinterpret_cast<QVX_SDFDoc>(doc), number, &obj)), "<ok>");
  return obj;
}

// Creating a view asks nothing of the object it stands on: the tests below make destinations from
// names that lead nowhere, empty arrays and dangling pages, and expect success here each time.
// Whether the view is of use is IsValid's question.
QVX_Destination DestOf(QVX_Obj obj) {
  QVX_Destination dest = nullptr;
  EXPECT_EQ(Message(QVX_DestinationCreate(obj, &dest)), "<ok>");
  return dest;
}

bool IsValid(QVX_Destination dest) {
  // Starts at a value that is neither true nor false. A call that reported success without writing
  // its answer would read as valid here, and so fail the tests that expect an invalid destination.
  QVX_Bool valid = 9;
  EXPECT_EQ(Message(QVX_DestinationIsValid(dest, &valid)), "<ok>");
  return valid != 0;
}

// Gives the page's position from 1. Zero covers two cases that callers can't tell apart: an
// invalid page, caught by the early return, and a valid page object for which the library itself
// gives index 0.
unsigned PageNumber(QVX_Destination dest) {
  QVX_Page page = nullptr;
  EXPECT_EQ(Message(QVX_DestinationGetPage(dest, &page)), "<ok>");
  QVX_Bool valid = 0;
  EXPECT_EQ(Message(QVX_PageIsValid(page, &valid)), "<ok>");
  if (!valid) return 0;
  int index = 0;
  EXPECT_EQ(Message(QVX_PageGetIndex(page, &index)), "<ok>");
  return static_cast<unsigned>(index);
}

// Catalog 1 (with the extra entries), pages 2, pages 3 and 4, then `rest`
// from object 5 on.
std::string File(const std::string& catalog, const std::vector<std::string>& rest) {
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
  };
  // Position decides the object number, so `rest` must be listed in the order its references
  // expect: four entries become objects 5 to 8.
  bodies.insert(bodies.end(), rest.begin(), rest.end());
  return MakePdf(bodies);
}

}  // namespace

TEST(Destination, NamedDestinationsResolveThroughTheDestsDictionaryAndNameTree) {
  // The key "both" is defined twice on purpose: the dictionary sends it to page 1 with /Fit, the
  // tree to page 2 with /XYZ. The answer therefore shows which of the two was asked first. Object
  // 8 is an array of the names and strings to look up, so each one is a real object of the file.
  Doc doc(pagetest::Open(File("/Dests 5 0 R /Names << /Dests 6 0 R >>",
                              {
                                  "<< /old [4 0 R /Fit] /both [3 0 R /Fit] /wrapped << /D [4 0 R /FitH 700] >> >>",
                                  "<< /Kids [7 0 R] >>",
                                  "<< /Limits [(both) (new)] /Names [(both) [4 0 R /XYZ 0 0 0] (new) [3 0 R /FitV 5]] >>",
                                  "[/old (new) /both (both) /wrapped /missing (missing)]",
                              })));
  QVX_Obj names = Dict(doc, 8);
  struct Case {
    std::size_t at;
    unsigned page;
    // The codes as the cases below use them: 0 for /XYZ, 1 for /Fit, 2 for /FitH and 3 for /FitV.
    int fit;
  };
  // Names look in the dictionary first, strings in the tree first.
  for (const Case& c : std::vector<Case>{{0, 2, 1}, {1, 1, 3}, {2, 1, 1}, {3, 2, 0}, {4, 2, 2}}) {
    SCOPED_TRACE(c.at);
    QVX_Obj name = nullptr;
    ASSERT_EQ(Message(QVX_ObjGetAt(names, c.at, &name)), "<ok>");
    QVX_Destination dest = DestOf(name);
    EXPECT_TRUE(IsValid(dest));
    EXPECT_EQ(PageNumber(dest), c.page);
    int fit = -1;
    EXPECT_EQ(Message(QVX_DestinationGetFitType(dest, &fit)), "<ok>");
    EXPECT_EQ(fit, c.fit);
    QVX_Obj own = nullptr, array = nullptr;
    EXPECT_EQ(Message(QVX_DestinationGetSDFObj(dest, &own)), "<ok>");
    // The destination still stands on the name it was made from; only the explicit destination is
    // the array found by resolving it.
    EXPECT_EQ(own, name);
    EXPECT_EQ(Message(QVX_DestinationGetExplicitDestObj(dest, &array)), "<ok>");
    QVX_Bool is_array = 0;
    EXPECT_EQ(Message(QVX_ObjIsArray(array, &is_array)), "<ok>");
    EXPECT_EQ(is_array, 1);
  }
  // The last two items, a name and a string, are defined nowhere. Asking for their array succeeds
  // with null, while asking for the fit type is an error.
  for (std::size_t at : {5, 6}) {
    QVX_Obj name = nullptr;
    ASSERT_EQ(Message(QVX_ObjGetAt(names, at, &name)), "<ok>");
    QVX_Destination dest = DestOf(name);
    EXPECT_FALSE(IsValid(dest));
    EXPECT_EQ(PageNumber(dest), 0u);
    // A non-null start, so that the null expected below must have been written by the call.
    QVX_Obj array = reinterpret_cast<QVX_Obj>(1);
    EXPECT_EQ(Message(QVX_DestinationGetExplicitDestObj(dest, &array)), "<ok>");
    EXPECT_EQ(array, nullptr);
    int fit = -1;
    EXPECT_EQ(Failure(QVX_DestinationGetFitType(dest, &fit)),
              "QVX_DestinationGetFitType: the destination leads to no explicit destination");
  }
}

TEST(Destination, DestinationsNamingMissingPagesAreInvalidAndGiveTheInvalidPage) {
  // Each inner array breaks one thing: the page (a missing object, the /Pages node, a string, a
  // negative or fractional number), the fit name, or the length. The names in object 5 form a loop
  // of one and a loop of two.
  Doc doc(pagetest::Open(File("/Dests 5 0 R",
                              {
                                  "<< /loop /loop /a /b /b /a >>",
                                  "[[99 0 R /Fit] [2 0 R /Fit] [5 0 R /Fit] [(x) /Fit] [1 /Fit] [7 /Fit] [3 0 R /Bogus] "
                                  "[3 0 R] [] [-1 /Fit] [0.5 /Fit]]",
                              })));
  QVX_Obj list = Dict(doc, 6);
  // Valid or not, and the page GetPage gives (0: the invalid page, or a
  // page in no sequence): a dictionary without /Type counts as a page.
  const std::vector<std::pair<bool, unsigned>> expected = {
      {false, 0}, {false, 0}, {true, 0}, {false, 0}, {true, 2}, {true, 0},
      {false, 1}, {false, 1}, {false, 0}, {false, 0}, {false, 0},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    QVX_Obj item = nullptr;
    ASSERT_EQ(Message(QVX_ObjGetAt(list, i, &item)), "<ok>");
    QVX_Destination dest = DestOf(item);
    EXPECT_EQ(IsValid(dest), expected[i].first);
    EXPECT_EQ(PageNumber(dest), expected[i].second);
  }
  // Names that lead to names end.
  for (const char* key : {"loop", "a"}) {
    QVX_Obj made = nullptr;
    ASSERT_EQ(Message(QVX_PDFDocCreateIndirectName(doc, key, &made)), "<ok>");
    EXPECT_FALSE(IsValid(DestOf(made)));
  }
  // Setting a page on a destination of nothing is an error; on an
  // explicit one it mends it.
  QVX_Obj dangling = nullptr;
  ASSERT_EQ(Message(QVX_ObjGetAt(list, 0, &dangling)), "<ok>");
  QVX_Destination dest = DestOf(dangling);
  // The array of item 0 named the missing object 99. After the call the same handle is valid and
  // gives page 2, so the change is made in the array the view stands on.
  ASSERT_EQ(Message(QVX_DestinationSetPage(dest, pagetest::PageAt(doc, 2))), "<ok>");
  EXPECT_TRUE(IsValid(dest));
  EXPECT_EQ(PageNumber(dest), 2u);
  QVX_Obj name = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocCreateIndirectName(doc, "nowhere", &name)), "<ok>");
  EXPECT_EQ(Failure(QVX_DestinationSetPage(DestOf(name), pagetest::PageAt(doc, 1))),
            "QVX_DestinationSetPage: the destination leads to no explicit destination");
  Doc other(pagetest::WithWidths({100}));
  EXPECT_EQ(Failure(QVX_DestinationSetPage(dest, pagetest::PageAt(other, 1))),
            "QVX_DestinationSetPage: the page belongs to another document");
  QVX_Destination made = nullptr;
  EXPECT_EQ(Failure(QVX_DestinationCreateFit(pagetest::PageAt(doc, 9), &made)),
            "QVX_DestinationCreateFit: invalid page (the page of the null object)");
  EXPECT_EQ(Failure(QVX_DestinationCreateXYZ(pagetest::PageAt(doc, 1), 0, std::numeric_limits<double>::infinity(), 0, &made)),
            "QVX_DestinationCreateXYZ: a number is not finite");
}

TEST(Destination, AGotoByKeyPutsTheDestinationInTheNameTreeAndResolvesThroughIt) {
  Doc doc(pagetest::WithWidths({100, 200}));
  QVX_Destination dest = nullptr;
  ASSERT_EQ(Message(QVX_DestinationCreateFitR(pagetest::PageAt(doc, 2), 1, 2, 3, 4, &dest)), "<ok>");
  QVX_Action action = nullptr;
  // The key holds a zero byte: 7 letters, the zero and 3 more make 11 bytes. The length is passed
  // with it each time, since anything that stopped at the zero would file or find "chapter"
  // instead.
  const char key[] = "chapter\0two";
  ASSERT_EQ(Message(QVX_ActionCreateGotoWithKey(reinterpret_cast<const QVX_UChar*>(key), 11, dest, &action)), "<ok>");
  QVX_Destination back = nullptr;
  ASSERT_EQ(Message(QVX_ActionGetDest(action, &back)), "<ok>");
  EXPECT_TRUE(IsValid(back));
  EXPECT_EQ(PageNumber(back), 2u);
  QVX_Obj obj = nullptr;
  ASSERT_EQ(Message(QVX_DestinationGetSDFObj(back, &obj)), "<ok>");
  const QVX_UChar* bytes = nullptr;
  ASSERT_EQ(Message(QVX_ObjGetBuffer(obj, &bytes)), "<ok>");
  QVX_Size size = 0;
  ASSERT_EQ(Message(QVX_ObjSize(obj, &size)), "<ok>");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), std::string(key, 11));
  // The tree holds a reference to the destination's own array.
  QVX_NameTree tree = nullptr;
  ASSERT_EQ(Message(QVX_NameTreeFind(reinterpret_cast<QVX_SDFDoc>(doc.handle), "Dests", &tree)), "<ok>");
  QVX_Obj value = nullptr, array = nullptr;
  ASSERT_EQ(Message(QVX_NameTreeGetValue(tree, reinterpret_cast<const QVX_UChar*>(key), 11, &value)), "<ok>");
  ASSERT_EQ(Message(QVX_DestinationGetExplicitDestObj(dest, &array)), "<ok>");
  // Equal handles mean the tree leads to the very array behind `dest`, not to a copy of it.
  EXPECT_EQ(value, array);
  // Saved and read again, by qpdf's reading of named destinations too.
  QVX_Bookmark item = Root(doc, "by key");
  ASSERT_EQ(Message(QVX_BookmarkSetAction(item, action)), "<ok>");
  const std::string saved = pagetest::Save(doc);
  QVX_Obj page2 = nullptr;
  ASSERT_EQ(Message(QVX_PageGetSDFObj(pagetest::PageAt(doc, 2), &page2)), "<ok>");
  // The number of page 2 is taken from the open document and compared with the saved file, so this
  // check also needs the save to keep object numbers.
  EXPECT_EQ(QpdfOutline(saved, true), "by key -> " + std::to_string(ObjNum(page2)) + "\n");
}

TEST(Destination, CopiesAreTheSameViewAndViewsGoWithTheirDocument) {
  // A bare handle rather than a Doc, because the test destroys the document itself part way
  // through.
  QVX_PDFDoc doc = pagetest::WithWidths({100});
  QVX_Destination dest = nullptr, copy = nullptr, again = nullptr;
  ASSERT_EQ(Message(QVX_DestinationCreateFitBH(pagetest::PageAt(doc, 1), 5, &dest)), "<ok>");
  ASSERT_EQ(Message(QVX_DestinationCopy(dest, &copy)), "<ok>");
  EXPECT_EQ(copy, dest);
  QVX_Obj array = nullptr;
  ASSERT_EQ(Message(QVX_DestinationGetSDFObj(dest, &array)), "<ok>");
  ASSERT_EQ(Message(QVX_DestinationCreate(array, &again)), "<ok>");
  EXPECT_EQ(again, dest);  // interned: one view per object
  EXPECT_EQ(Message(QVX_DestinationCopy(nullptr, &copy)), "<ok>");
  EXPECT_EQ(copy, nullptr);
  EXPECT_FALSE(IsValid(nullptr));
  int fit = 0;
  EXPECT_EQ(Failure(QVX_DestinationGetFitType(nullptr, &fit)), "QVX_DestinationGetFitType: null destination");
  const long long views = QVX_TestLiveHandles("Destination");
  ASSERT_EQ(Message(QVX_PDFDocDestroy(doc)), "<ok>");
  // Three creations and copies gave one view, so closing the document lowers the count by exactly
  // one.
  EXPECT_EQ(QVX_TestLiveHandles("Destination"), views - 1);
  EXPECT_EQ(Failure(QVX_DestinationGetFitType(dest, &fit)),
            "QVX_DestinationGetFitType: invalid destination handle: its document is closed, its object was freed, or "
            "the value is no destination");
  // A search from the end limited to position 0 is a test of how the message starts.
  EXPECT_EQ(Failure(QVX_DestinationCopy(dest, &copy)).rfind("QVX_DestinationCopy: invalid destination handle", 0), 0u);
}
