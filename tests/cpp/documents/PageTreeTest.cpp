// Reading page trees: real files against qpdf's own page reading, damaged
// trees (loops, missing /Kids, lying /Count and the like) read and repaired
// by the first change, and what a change keeps consistent.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "DocumentSupport.h"
#include "PageSupport.h"

using namespace pagetest;

namespace {

// What qpdf --check says of a file written from bytes (-1 without the tool).
int QpdfVerdict(const std::string& bytes, const std::string& name, std::string* output = nullptr) {
  if (!doctest::HaveQpdfTool()) return -1;
  const std::string path = doctest::ScratchDir("tree-" + name) + "/out.pdf";
  doctest::WriteBytes(path, bytes);
  return doctest::QpdfCheck(path, output);
}

}  // namespace

// Every corpus file qpdf finds without errors: the same pages, in the same
// order, with the same media boxes as qpdf's own page reading.
TEST(PageTree, CorpusFilesGiveQpdfsPagesAndMediaBoxes) {
  if (doctest::CorpusDir().empty() || !doctest::HaveQpdfTool()) GTEST_SKIP() << "no corpus or no qpdf tool";
  int compared = 0;
  for (const std::string& path : doctest::CorpusFiles()) {
    std::string verdict;
    const int status = doctest::QpdfCheck(path, &verdict);
    if (status != 0 && status != 3) continue;
    const std::string bytes = doctest::ReadBytes(path);
    const QpdfPages theirs = ReadWithQpdf(bytes);
    if (!theirs.opened) continue;
    SCOPED_TRACE(path);
    Doc doc(Open(bytes));
    ASSERT_EQ(Count(doc), static_cast<int>(theirs.media_boxes.size()));
    for (std::size_t i = 0; i < theirs.media_boxes.size(); ++i) {
      if (theirs.media_boxes[i].empty()) continue;  // qpdf finds none: ours is the default
      const std::array<double, 4> ours = Box(PageAt(doc, static_cast<unsigned>(i + 1)));
      for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(ours[k], theirs.media_boxes[i][k]) << "page " << i + 1;
    }
    ++compared;
  }
  EXPECT_GT(compared, 25);
}

// Every corpus file, clean or not: read, walked, changed and saved without a
// crash; what is saved reads back with the pages it had.
TEST(PageTree, EveryCorpusFileSurvivesWalkingAndChanges) {
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  for (const std::string& path : doctest::CorpusFiles()) {
    SCOPED_TRACE(path);
    const std::string bytes = doctest::ReadBytes(path);
    QVX_PDFDoc handle = nullptr;
    if (QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &handle)) continue;
    Doc doc(handle);
    int count = -1;
    if (QVX_PDFDocGetPageCount(doc, &count)) continue;  // locked: needs a password
    for (int i = 1; i <= count; ++i) {
      QVX_Page page = PageAt(doc, i);
      for (int box = 0; box <= 4; ++box) Box(page, box);
      Rotation(page);
      QVX_matrix2d m;
      EXPECT_OK(QVX_PageGetDefaultMatrix(page, 1, 1, 1, &m));
    }
    // Copies of its own pages at the front, its first page moved to the end.
    if (count > 0) {
      EXPECT_OK(QVX_PDFDocInsertPages(doc, 1, doc, 1, count, 1));
      EXPECT_OK(QVX_PDFDocMovePages(doc, count * 2 + 1, doc, 1, 1, 0));
    }
    Doc fresh(New());
    if (count > 0) {
      EXPECT_OK(QVX_PDFDocInsertPages(fresh, 1, doc, 1, Count(doc), 0));
    }
    for (QVX_PDFDoc saved : {doc.handle, fresh.handle}) {
      const std::string out = Save(saved);
      Doc back(Open(out));
      EXPECT_EQ(Count(back), 2 * count);
    }
  }
}

struct BadTree {
  const char* name;
  std::vector<std::string> bodies;  // objects from 1, the catalog first
  int pages;                        // what the tree holds, read as QVX_pdfdoc.h says
};

// Pages 3 to 5 have widths 100, 200 and 300.
const char* const kPage3 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 792] >>";
const char* const kPage4 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 792] >>";
const char* const kPage5 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 792] >>";

std::vector<BadTree> BadTrees() {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  return {
      {"root_in_its_own_kids", {catalog, "<< /Type /Pages /Kids [3 0 R 2 0 R 4 0 R] /Count 2 >>", kPage3, kPage4}, 2},
      {"node_holding_its_parent",
       {catalog, "<< /Type /Pages /Kids [6 0 R 5 0 R] /Count 2 >>", kPage3, kPage4,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 792] >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 2 0 R 6 0 R] /Count 1 >>"},
       2},
      {"root_without_kids", {catalog, "<< /Type /Pages /Count 3 >>"}, 0},
      {"kids_not_an_array", {catalog, "<< /Type /Pages /Kids 3 0 R /Count 1 >>", kPage3}, 0},
      {"count_too_high", {catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 10 >>", kPage3, kPage4}, 2},
      {"count_too_low_and_negative", {catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count -1 >>", kPage3, kPage4, kPage5}, 3},
      {"count_missing", {catalog, "<< /Type /Pages /Kids [3 0 R] >>", kPage3}, 1},
      {"kid_not_a_dictionary", {catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", kPage3, "42"}, 1},
      // A page dictionary held in /Kids is a page, made an indirect object by the change.
      {"kid_direct", {catalog, "<< /Type /Pages /Kids [3 0 R << /Type /Page >>] /Count 2 >>", kPage3}, 2},
      {"kid_dangling", {catalog, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>", kPage3}, 1},
      // A page listed twice is two pages; the change makes the second a copy.
      {"page_twice", {catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>", kPage3, kPage4}, 3},
      {"wrong_parent", {catalog, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 1 0 R >>"}, 1},
      {"no_pages_in_catalog", {"<< /Type /Catalog >>"}, 0},
      {"pages_not_a_dictionary", {"<< /Type /Catalog /Pages 2 0 R >>", "[1 2 3]"}, 0},
      // The catalog names a page: the root is found up its /Parent, as qpdf does.
      {"pages_names_a_page", {"<< /Type /Catalog /Pages 3 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", kPage3, kPage4}, 2},
      {"pages_names_a_lone_page", {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Page /MediaBox [0 0 1 792] >>"}, 1},
  };
}

class DamagedTree : public ::testing::TestWithParam<BadTree> {};

// Read without a hang or a crash; the count is what the tree holds; the
// first change writes the tree back consistent, which qpdf then finds clean
// and reads with the same pages.
TEST_P(DamagedTree, IsReadAndRepairedByTheFirstChange) {
  const BadTree& tree = GetParam();
  Doc doc(Open(MakePdf(tree.bodies)));
  ASSERT_EQ(Count(doc), tree.pages);
  for (int i = 1; i <= tree.pages; ++i) {
    EXPECT_EQ(Box(PageAt(doc, i))[3], 792);
    // What a page inherits is found even for a page with no tree above it.
    EXPECT_EQ(Rotation(PageAt(doc, i)), 0);
    EXPECT_EQ(Box(PageAt(doc, i), 1)[3], 792);
  }
  QVX_Iterator it = nullptr;
  ASSERT_OK(QVX_PDFDocGetPageIterator(doc, 1, &it));
  int walked = 0;
  for (QVX_Bool more = 0; QVX_IteratorHasNext(it, &more), more; QVX_IteratorNext(it)) ++walked;
  EXPECT_OK(QVX_IteratorDestroy(it));
  EXPECT_EQ(walked, tree.pages);

  QVX_rect box{0, 0, 400, 792, nullptr};
  QVX_Page added = nullptr;
  ASSERT_OK(QVX_PDFDocPageCreate(doc, &box, &added));
  ASSERT_OK(QVX_PDFDocPagePushBack(doc, added));
  EXPECT_EQ(Count(doc), tree.pages + 1);
  const std::string out = Save(doc);
  Doc back(Open(out));
  EXPECT_EQ(Count(back), tree.pages + 1);
  EXPECT_EQ(Widths(back).back(), 400);
  const QpdfPages theirs = ReadWithQpdf(out);
  ASSERT_TRUE(theirs.opened);
  EXPECT_EQ(theirs.media_boxes.size(), static_cast<std::size_t>(tree.pages + 1));
  std::string verdict;
  const int status = QpdfVerdict(out, tree.name, &verdict);
  if (status >= 0) {
    EXPECT_EQ(status, 0) << verdict;
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedTree, ::testing::ValuesIn(BadTrees()),
                         [](const auto& info) { return std::string(info.param.name); });

// A deep tree (a chain of nodes) costs no deep recursion, and a change in the
// middle keeps every /Count on the way up right.
TEST(PageTree, DeepTreesAreWalkedAndCountedAlongTheWholePath) {
  const int depth = 20000;
  std::vector<std::string> bodies{"<< /Type /Catalog /Pages 2 0 R >>"};
  for (int level = 0; level < depth; ++level) {
    const int self = level + 2;
    // Each node holds the next; the last one holds the page.
    std::string kids = level + 1 < depth ? std::to_string(self + 1) + " 0 R" : std::to_string(depth + 2) + " 0 R";
    std::string parent = level ? " /Parent " + std::to_string(self - 1) + " 0 R" : "";
    bodies.push_back("<< /Type /Pages" + parent + " /Kids [" + kids + "] /Count " +
                     std::to_string(depth - level + 1) + " >>");
  }
  bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
  Doc doc(Open(MakePdf(bodies)));
  EXPECT_EQ(Count(doc), 1);
  QVX_Page page = PageAt(doc, 1);
  EXPECT_OK(QVX_PDFDocPagePushBack(doc, page));  // a copy: the page is in the sequence already
  EXPECT_EQ(Count(doc), 2);
  Doc back(Open(Save(doc)));
  EXPECT_EQ(Count(back), 2);
}

// Inserting, moving and removing keep /Kids, /Count and /Parent as qpdf
// expects them, in a tree of several levels.
TEST(PageTree, ChangesKeepKidsCountAndParentConsistent) {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  Doc doc(Open(MakePdf({catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>",
                        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 /MediaBox [0 0 111 792] /Rotate 90 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 792] >>", "<< /Type /Page /Parent 3 0 R >>",
                        "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 792] >>"})));
  EXPECT_EQ(Widths(doc), (std::vector<int>{111, 200, 300}));
  EXPECT_EQ(Rotation(PageAt(doc, 1)), 1);
  EXPECT_OK(QVX_PDFDocMovePages(doc, 1, doc, 3, 3, 0));
  EXPECT_EQ(Widths(doc), (std::vector<int>{300, 111, 200}));
  EXPECT_OK(QVX_PDFDocInsertPages(doc, 3, doc, 1, 2, 0));
  EXPECT_EQ(Widths(doc), (std::vector<int>{300, 111, 300, 111, 200}));
  QVX_Iterator it = nullptr;
  ASSERT_OK(QVX_PDFDocGetPageIterator(doc, 2, &it));
  EXPECT_OK(QVX_PDFDocPageRemove(doc, it));
  EXPECT_OK(QVX_IteratorDestroy(it));
  EXPECT_EQ(Widths(doc), (std::vector<int>{300, 300, 111, 200}));
  const std::string out = Save(doc);
  std::string verdict;
  const int status = QpdfVerdict(out, "changes", &verdict);
  if (status >= 0) {
    EXPECT_EQ(status, 0) << verdict;
  }
  const QpdfPages theirs = ReadWithQpdf(out);
  ASSERT_EQ(theirs.media_boxes.size(), 4u);
  EXPECT_EQ(theirs.media_boxes[2][2], 111);
}

// Every change of the tree's objects between two saves is seen, not only the
// first: /Kids edited through the object calls twice gives the page count of
// each edit.
TEST(PageTree, EachEditOfKidsThroughTheObjectsIsSeen) {
  Doc doc(Open(Save(WithWidths({100, 200}))));
  EXPECT_EQ(Count(doc), 2);
  QVX_Obj pages = nullptr, kids = nullptr, second = nullptr;
  ASSERT_OK(QVX_PDFDocGetPages(doc, &pages));
  ASSERT_OK(QVX_ObjFindObj(pages, "Kids", &kids));
  ASSERT_OK(QVX_ObjGetAt(kids, 1, &second));
  ASSERT_OK(QVX_ObjEraseAt(kids, 1));
  EXPECT_EQ(Widths(doc), (std::vector<int>{100}));
  QVX_Obj pushed = nullptr;
  ASSERT_OK(QVX_ObjPushBack(kids, second, &pushed));
  EXPECT_EQ(Widths(doc), (std::vector<int>{100, 200}));
  ASSERT_OK(QVX_ObjEraseAt(kids, 0));
  EXPECT_EQ(Widths(doc), (std::vector<int>{200}));
}

// ---- Pages listed twice, and page dictionaries held in /Kids ----

struct ListedTree {
  const char* name;
  std::vector<std::string> bodies;  // objects from 1, the catalog first; /Count as other readers count
  std::vector<int> widths;          // the media box widths of the pages, in order (heights 792)
  bool poppler_sizes;               // poppler reads every page's size (it takes no page held in /Kids)
};

std::vector<ListedTree> ListedTrees() {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  return {
      {"page_twice", {catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>", kPage3, kPage4},
       {100, 200, 100}, true},
      {"direct_pages",
       {catalog,
        "<< /Type /Pages /Kids [3 0 R << /Type /Page /Parent 2 0 R /MediaBox [0 0 250 792] >> "
        "<< /Type /Page /MediaBox [0 0 260 792] >>] /Count 3 >>",
        kPage3},
       {100, 250, 260}, false},
      {"direct_node",
       {catalog, "<< /Type /Pages /Kids [3 0 R << /Type /Pages /Kids [4 0 R] /Count 1 >>] /Count 2 >>", kPage3,
        "<< /Type /Page /MediaBox [0 0 200 792] >>"},
       {100, 200}, false},
      // Both inside a deeper tree: page 3 listed three times, page 4 twice,
      // a page held in /Kids under each node.
      {"deeper",
       {catalog, "<< /Type /Pages /Kids [5 0 R 3 0 R 6 0 R] /Count 7 >>",
        "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 100 792] >>",
        "<< /Type /Page /Parent 6 0 R /MediaBox [0 0 200 792] >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R << /Type /Page /Parent 5 0 R /MediaBox [0 0 250 792] >> 4 0 R] "
        "/Count 3 >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R << /Type /Page /MediaBox [0 0 260 792] >> 3 0 R] /Count 3 >>"},
       {100, 250, 200, 100, 200, 260, 100}, false},
  };
}

// The file's pages as the tools read them agree with ours: qpdf --show-npages
// and pdfinfo's count, qpdf's own page reading, pdfinfo's page sizes.
void ExpectToolsAgree(const std::string& bytes, const std::string& name, const std::vector<int>& widths,
                      bool poppler_sizes) {
  const QpdfPages theirs = ReadWithQpdf(bytes);
  ASSERT_TRUE(theirs.opened);
  ASSERT_EQ(theirs.media_boxes.size(), widths.size());
  for (std::size_t i = 0; i < widths.size(); ++i)
    EXPECT_EQ(theirs.media_boxes[i], (std::vector<double>{0, 0, static_cast<double>(widths[i]), 792})) << "page " << i + 1;
  const std::string path = doctest::ScratchDir("listed-" + name) + "/file.pdf";
  doctest::WriteBytes(path, bytes);
  if (const int npages = QpdfShowNpages(path); npages >= 0) EXPECT_EQ(npages, static_cast<int>(widths.size()));
  if (!HavePdfinfo()) {
    std::printf("[ note ] pdfinfo (poppler-utils) is not installed: poppler's reading is not compared\n");
    return;
  }
  const PopplerPages poppler = ReadWithPdfinfo(path);
  ASSERT_TRUE(poppler.opened);
  EXPECT_EQ(poppler.count, static_cast<int>(widths.size()));
  if (!poppler_sizes) return;
  ASSERT_EQ(poppler.sizes.size(), widths.size());
  for (std::size_t i = 0; i < widths.size(); ++i)
    EXPECT_EQ(poppler.sizes[i], std::make_pair(static_cast<double>(widths[i]), 792.0)) << "page " << i + 1;
}

class ListedPages : public ::testing::TestWithParam<ListedTree> {};

// Read as qpdf and poppler read the file, without changing the document:
// every listing a page of its own, with a view of its own.
TEST_P(ListedPages, AreReadAsOtherReadersReadThem) {
  const ListedTree& tree = GetParam();
  const std::string bytes = MakePdf(tree.bodies);
  ExpectToolsAgree(bytes, tree.name, tree.widths, tree.poppler_sizes);
  Doc doc(Open(bytes));
  EXPECT_EQ(Widths(doc), tree.widths);
  std::set<QVX_Page> views;
  for (int i = 1; i <= Count(doc); ++i) {
    QVX_Page page = PageAt(doc, i);
    views.insert(page);
    int index = 0;
    EXPECT_OK(QVX_PageGetIndex(page, &index));
    EXPECT_EQ(index, i);
  }
  EXPECT_EQ(views.size(), tree.widths.size());
  QVX_Iterator it = nullptr;
  ASSERT_OK(QVX_PDFDocGetPageIterator(doc, 1, &it));
  std::vector<QVX_Page> walked;
  for (QVX_Bool more = 0; QVX_IteratorHasNext(it, &more), more; QVX_IteratorNext(it)) {
    QVX_Page* current = nullptr;
    ASSERT_OK(QVX_IteratorCurrent(it, reinterpret_cast<void**>(&current)));
    walked.push_back(*current);
  }
  EXPECT_OK(QVX_IteratorDestroy(it));
  EXPECT_EQ(walked.size(), tree.widths.size());
  for (std::size_t i = 0; i < walked.size(); ++i) EXPECT_EQ(walked[i], PageAt(doc, static_cast<unsigned>(i + 1)));
  QVX_Bool modified = 1;
  EXPECT_OK(QVX_PDFDocIsModified(doc, &modified));
  EXPECT_FALSE(modified);
}

// The first change (or the first save) writes the tree back: each listing an
// indirect page object of its own, one /Parent per page, which qpdf reads
// without mending and finds clean; the views handed out before stay the
// pages they were.
TEST_P(ListedPages, AreWrittenBackByTheFirstChangeOrSave) {
  const ListedTree& tree = GetParam();
  const std::string bytes = MakePdf(tree.bodies);
  struct Way {
    const char* name;
    bool edit;
    QVX_UInt32 flags;
  };
  for (const Way way : {Way{"edit", true, 0}, Way{"save", false, 0}, Way{"incremental", false, 1},
                        Way{"linearized", false, 16}}) {
    SCOPED_TRACE(way.name);
    Doc doc(Open(bytes));
    std::vector<QVX_Page> before;
    for (int i = 1; i <= Count(doc); ++i) before.push_back(PageAt(doc, i));
    std::vector<int> widths = tree.widths;
    if (way.edit) {
      QVX_rect box{0, 0, 400, 792, nullptr};
      QVX_Page added = nullptr;
      ASSERT_OK(QVX_PDFDocPageCreate(doc, &box, &added));
      ASSERT_OK(QVX_PDFDocPagePushBack(doc, added));
      widths.push_back(400);
    }
    const std::string out = Save(doc, way.flags);
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(PageAt(doc, static_cast<unsigned>(i + 1)), before[i]) << "page " << i + 1;
      QVX_Obj obj = nullptr;
      ASSERT_OK(QVX_PageGetSDFObj(before[i], &obj));
      QVX_Bool indirect = 0;
      EXPECT_OK(QVX_ObjIsIndirect(obj, &indirect));
      EXPECT_TRUE(indirect) << "page " << i + 1;
    }
    EXPECT_EQ(Widths(doc), widths);
    const QpdfPages theirs = ReadWithQpdf(out);
    ASSERT_TRUE(theirs.opened);
    EXPECT_FALSE(theirs.warned);
    EXPECT_EQ(std::set<std::string>(theirs.objects.begin(), theirs.objects.end()).size(), widths.size());
    ExpectToolsAgree(out, std::string(tree.name) + "-" + way.name, widths, true);
    std::string verdict;
    const int status = QpdfVerdict(out, std::string(tree.name) + "-" + way.name, &verdict);
    if (status >= 0) {
      EXPECT_EQ(status, 0) << verdict;
    }
    // Each page's /Parent is the node whose /Kids lists it.
    Doc back(Open(out));
    EXPECT_EQ(Widths(back), widths);
    for (int i = 1; i <= Count(back); ++i) {
      QVX_Obj page = nullptr, parent = nullptr, kids = nullptr;
      ASSERT_OK(QVX_PageGetSDFObj(PageAt(back, i), &page));
      ASSERT_OK(QVX_ObjFindObj(page, "Parent", &parent));
      ASSERT_TRUE(parent) << "page " << i;
      ASSERT_OK(QVX_ObjFindObj(parent, "Kids", &kids));
      QVX_Size size = 0;
      ASSERT_OK(QVX_ObjSize(kids, &size));
      int listed = 0;
      for (QVX_Size k = 0; k < size; ++k) {
        QVX_Obj kid = nullptr;
        ASSERT_OK(QVX_ObjGetAt(kids, k, &kid));
        listed += kid == page;
      }
      EXPECT_EQ(listed, 1) << "page " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Listings, ListedPages, ::testing::ValuesIn(ListedTrees()),
                         [](const auto& info) { return std::string(info.param.name); });

// A page listed again is a shallow copy, as qpdf makes it: the dictionary is
// its own, its contents, resources and annotations stay shared; what it
// inherits comes from the node listing it, as poppler reads it (qpdf's own
// reading of such a file takes its original's /Parent), and once written
// back qpdf reads it so too.
TEST(PageTree, ACopyForAPageListedAgainIsShallowAndInheritsWhereItIsListed) {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  const std::string bytes = MakePdf(
      {catalog, "<< /Type /Pages /Kids [5 0 R 6 0 R] /Count 3 >>",
       "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 100 792] >>",
       "<< /Type /Page /Parent 5 0 R /Contents 7 0 R /Resources 8 0 R /Annots [9 0 R] >>",
       "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 792] >>",
       "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 /MediaBox [0 0 300 792] >>",
       "<< /Length 0 >>\nstream\n\nendstream", "<< >>",
       "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] >>"});
  {
    const std::string path = doctest::ScratchDir("listed-inherit") + "/file.pdf";
    doctest::WriteBytes(path, bytes);
    if (HavePdfinfo()) {
      const PopplerPages poppler = ReadWithPdfinfo(path);
      ASSERT_EQ(poppler.sizes.size(), 3u);
      EXPECT_EQ(poppler.sizes[2].first, 300);
    }
  }
  Doc doc(Open(bytes));
  EXPECT_EQ(Widths(doc), (std::vector<int>{100, 400, 300}));
  EXPECT_NE(PageAt(doc, 2), PageAt(doc, 3));
  // An edit of one listing's own entries leaves the other as it was.
  QVX_rect box{0, 0, 350, 792, nullptr};
  EXPECT_OK(QVX_PageSetCropBox(PageAt(doc, 3), &box));
  QVX_rect crop{};
  EXPECT_OK(QVX_PageGetCropBox(PageAt(doc, 2), &crop));
  EXPECT_EQ(crop.x2, 400);
  const std::string out = Save(doc);
  const QpdfPages theirs = ReadWithQpdf(out);
  ASSERT_EQ(theirs.media_boxes.size(), 3u);
  EXPECT_EQ(theirs.media_boxes[2][2], 300);
  EXPECT_FALSE(theirs.warned);
  Doc back(Open(out));
  auto entry = [](QVX_Page page, const char* key) {
    QVX_Obj dict = nullptr, value = nullptr;
    EXPECT_OK(QVX_PageGetSDFObj(page, &dict));
    EXPECT_OK(QVX_ObjFindObj(dict, key, &value));
    return value;
  };
  QVX_Page original = PageAt(back, 2), copy = PageAt(back, 3);
  EXPECT_NE(entry(original, "Parent"), entry(copy, "Parent"));
  for (const char* key : {"Contents", "Resources"}) EXPECT_EQ(entry(original, key), entry(copy, key)) << key;
  QVX_Obj annot_of_original = nullptr, annot_of_copy = nullptr;
  EXPECT_OK(QVX_ObjGetAt(entry(original, "Annots"), 0, &annot_of_original));
  EXPECT_OK(QVX_ObjGetAt(entry(copy, "Annots"), 0, &annot_of_copy));
  EXPECT_EQ(annot_of_original, annot_of_copy);
  EXPECT_EQ(Box(copy, 1)[2], 350);
  EXPECT_EQ(Box(original, 1)[2], 400);
}

// A node reached again through a loop is still skipped, and no page is
// invented for it: the pages poppler counts (qpdf refuses the loop).
TEST(PageTree, ALoopAddsNoPage) {
  const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
  const std::string bytes = MakePdf({catalog, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>", kPage3,
                                     "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 200 792] >>",
                                     "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 2 0 R 5 0 R] /Count 1 >>"});
  if (HavePdfinfo()) {
    const std::string path = doctest::ScratchDir("listed-loop") + "/file.pdf";
    doctest::WriteBytes(path, bytes);
    EXPECT_EQ(ReadWithPdfinfo(path).count, 2);
  }
  Doc doc(Open(bytes));
  EXPECT_EQ(Widths(doc), (std::vector<int>{100, 200}));
  Doc back(Open(Save(doc)));
  EXPECT_EQ(Widths(back), (std::vector<int>{100, 200}));
  QVX_Iterator it = nullptr;
  ASSERT_OK(QVX_PDFDocGetPageIterator(doc, 1, &it));
  EXPECT_OK(QVX_PDFDocPageRemove(doc, it));
  EXPECT_OK(QVX_IteratorDestroy(it));
  const std::string out = Save(doc);
  const QpdfPages theirs = ReadWithQpdf(out);
  ASSERT_TRUE(theirs.opened);
  EXPECT_EQ(theirs.media_boxes.size(), 1u);
}

// The pages of such a tree copied into another document, imported, moved
// within it and out of it: every listing is a page of its own throughout.
TEST(PageTree, PagesListedTwiceOrHeldInKidsAreCopiedAndMovedAsPages) {
  const ListedTree deeper = ListedTrees()[3];
  const std::string bytes = MakePdf(deeper.bodies);
  const std::vector<int>& widths = deeper.widths;  // 100 250 200 100 200 260 100
  Doc source(Open(bytes));
  Doc target(New());
  EXPECT_OK(QVX_PDFDocInsertPages(target, 1, source, 1, static_cast<int>(widths.size()), 0));
  EXPECT_EQ(Widths(target), widths);
  QVX_Bool modified = 1;
  EXPECT_OK(QVX_PDFDocIsModified(source, &modified));
  EXPECT_FALSE(modified);  // copied from, not changed

  std::vector<QVX_Page> pages;
  for (unsigned i = 1; i <= widths.size(); ++i) pages.push_back(PageAt(source, i));
  std::vector<QVX_Page> made(pages.size());
  EXPECT_OK(QVX_PDFDocImportPages(target, pages.data(), static_cast<QVX_UInt32>(pages.size()), 0, made.data()));
  for (QVX_Page page : made) EXPECT_OK(QVX_PDFDocPagePushBack(target, page));
  std::vector<int> twice = widths;
  twice.insert(twice.end(), widths.begin(), widths.end());
  EXPECT_EQ(Widths(target), twice);

  // Within the source: the last page (a second copy of page 3) to the front,
  // then the page held in /Kids under the second node out of it.
  EXPECT_OK(QVX_PDFDocMovePages(source, 1, source, 7, 7, 0));
  EXPECT_EQ(Widths(source), (std::vector<int>{100, 100, 250, 200, 100, 200, 260}));
  EXPECT_OK(QVX_PDFDocMovePages(target, 1, source, 7, 7, 0));
  EXPECT_EQ(Widths(source), (std::vector<int>{100, 100, 250, 200, 100, 200}));
  EXPECT_EQ(Widths(target).front(), 260);
  // Removed through an iterator standing on a page held in /Kids, and on
  // the copy for a page listed again, of a tree not written back yet.
  Doc third(Open(bytes));
  for (unsigned at : {2u, 4u}) {
    QVX_Iterator it = nullptr;
    ASSERT_OK(QVX_PDFDocGetPageIterator(third, at, &it));
    EXPECT_OK(QVX_PDFDocPageRemove(third, it));
    EXPECT_OK(QVX_IteratorDestroy(it));
  }
  EXPECT_EQ(Widths(third), (std::vector<int>{100, 200, 100, 260, 100}));
  for (QVX_PDFDoc doc : {source.handle, target.handle, third.handle}) {
    const std::string out = Save(doc);
    const QpdfPages theirs = ReadWithQpdf(out);
    ASSERT_TRUE(theirs.opened);
    EXPECT_FALSE(theirs.warned);
    std::string verdict;
    const int status = QpdfVerdict(out, "moved-" + std::to_string(reinterpret_cast<std::uintptr_t>(doc)), &verdict);
    if (status >= 0) {
      EXPECT_EQ(status, 0) << verdict;
    }
    Doc back(Open(out));
    EXPECT_EQ(Widths(back), Widths(doc));
  }
}
