// Reading page trees: real files against qpdf's own page reading, damaged
// trees (loops, missing /Kids, lying /Count and the like) read and repaired
// by the first change, and what a change keeps consistent.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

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
      {"kid_direct", {catalog, "<< /Type /Pages /Kids [3 0 R << /Type /Page >>] /Count 2 >>", kPage3}, 1},
      {"kid_dangling", {catalog, "<< /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >>", kPage3}, 1},
      {"page_twice", {catalog, "<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R] /Count 3 >>", kPage3, kPage4}, 2},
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
  for (int i = 1; i <= tree.pages; ++i) EXPECT_EQ(Box(PageAt(doc, i))[3], 792);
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
    std::string kids = level + 1 < depth ? std::to_string(self + 1) + " 0 R" : "";
    std::string parent = level ? " /Parent " + std::to_string(self - 1) + " 0 R" : "";
    bodies.push_back("<< /Type /Pages" + parent + " /Kids [" + std::to_string(depth + 2) + " 0 R " + kids +
                     "] /Count " + std::to_string(depth - level + 1) + " >>");
  }
  // One page under every node would be a page twice: give the last node its own.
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
