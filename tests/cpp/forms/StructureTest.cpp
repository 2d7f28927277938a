// The logical structure in the core: the parent tree lookup the content
// reader calls (ParentTree.h), content items made for pages, the kinds of
// kids, inserts by position with moves and their refusals, and damaged
// trees (/K and /P loops, MCIDs out of range), each with a stated answer or
// an error, bounded in work.
#include <gtest/gtest.h>

#include "FormsSupport.h"
#include "ObjectModel.h"
#include "ParentTree.h"
#include "QVX_test.h"

using namespace formstest;

namespace {

qvx::Node& NodeAt(QVX_PDFDoc doc, unsigned number) { return qvx::Visible(qvx::NodeOf(ObjectAt(doc, number))); }

QVX_SElement ElementAt(QVX_PDFDoc doc, unsigned number) {
  QVX_SElement element{};
  EXPECT_OK(QVX_SElementCreate(ObjectAt(doc, number), &element));
  return element;
}

unsigned NumberOfElement(const QVX_SElement& element) {
  QVX_Obj obj = nullptr;
  EXPECT_OK(QVX_SElementGetSDFObj(&element, &obj));
  return NumberOf(obj);
}

bool Invalid(const QVX_SElement& element) { return !element.words[0] && !element.words[1]; }

// Page 3 has /StructParents 0 and holds MCIDs 0 and 1 of elements 6 and 7;
// the annotation 8 has /StructParent 1 (element 7).
std::vector<std::string> TreeBodies() {
  return {
      "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << /Marked true >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /StructParents 0 /Annots [8 0 R] >>",
      "<< /Type /StructTreeRoot /K [5 0 R] /ParentTree 9 0 R /ParentTreeNextKey 2 >>",
      "<< /Type /StructElem /S /Document /P 4 0 R /K [6 0 R 7 0 R] >>",
      "<< /Type /StructElem /S /P /P 5 0 R /Pg 3 0 R /K 0 >>",
      "<< /S /Link /P 5 0 R /Pg 3 0 R /K [1 << /Type /OBJR /Obj 8 0 R >>] >>",
      "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /StructParent 1 >>",
      "<< /Nums [0 [6 0 R 7 0 R] 1 7 0 R] >>",
  };
}

}  // namespace

TEST(ParentTree, MarkedContentAndObjectsFindTheirElements) {
  Doc doc(FromBodies(TreeBodies()));
  qvx::Node& page = NodeAt(doc, 3);
  struct Case {
    long long mcid;
    unsigned element;  // 0: the invalid element
  } cases[] = {{0, 6}, {1, 7}, {2, 0}, {-1, 0}, {2147483648LL, 0}, {1LL << 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mcid);
    const QVX_SElement found = qvx::forms::MarkedContentParent(page, c.mcid);
    if (c.element == 0)
      EXPECT_TRUE(Invalid(found));
    else
      EXPECT_EQ(NumberOfElement(found), c.element);
  }
  EXPECT_EQ(NumberOfElement(qvx::forms::ObjectParent(NodeAt(doc, 8))), 7u);
  // The words are those every other call hands out for the element.
  const QVX_SElement direct = ElementAt(doc, 6);
  const QVX_SElement looked_up = qvx::forms::MarkedContentParent(page, 0);
  EXPECT_EQ(direct.words[0], looked_up.words[0]);
  EXPECT_EQ(direct.words[1], looked_up.words[1]);
  // Owners without a key, or with a key that names nothing.
  EXPECT_TRUE(Invalid(qvx::forms::ObjectParent(NodeAt(doc, 3))));
  EXPECT_TRUE(Invalid(qvx::forms::MarkedContentParent(NodeAt(doc, 8), 0)));
}

TEST(ParentTree, BrokenChainsGiveTheInvalidElement) {
  struct Case {
    const char* name;
    int body;  // which body to replace
    std::string replacement;
  };
  const Case cases[] = {
      {"no root", 0, "<< /Type /Catalog /Pages 2 0 R >>"},
      {"no parent tree", 3, "<< /Type /StructTreeRoot /K [5 0 R] >>"},
      {"a key that is no whole number", 2, "<< /Type /Page /Parent 2 0 R /StructParents 0.5 >>"},
      {"a negative key", 2, "<< /Type /Page /Parent 2 0 R /StructParents -1 >>"},
      {"an entry that is no array", 8, "<< /Nums [0 6 0 R] >>"},
      {"an item that is no element", 8, "<< /Nums [0 [(x) 3]] >>"},
      {"a parent tree whose kids loop", 8, "<< /Kids [9 0 R] >>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> bodies = TreeBodies();
    bodies[c.body] = c.replacement;
    Doc doc(FromBodies(bodies));
    EXPECT_TRUE(Invalid(qvx::forms::MarkedContentParent(NodeAt(doc, 3), 0)));
    EXPECT_TRUE(Invalid(qvx::forms::MarkedContentParent(NodeAt(doc, 3), 1)));
  }
}

TEST(StructureKids, KindsAndBadMCIDs) {
  // Element 6's kids: every form of kid.
  std::vector<std::string> bodies = TreeBodies();
  bodies[5] =
      "<< /Type /StructElem /S /P /P 5 0 R /Pg 3 0 R /K [0 -1 2147483648 1.5 << /Type /MCR /MCID 3 >> "
      "<< /MCID -2 >> << /Type /OBJR /Obj 8 0 R >> << /S /Span >> 7 0 R /Name 99 0 R] >>";
  Doc doc(FromBodies(bodies));
  QVX_SElement element = ElementAt(doc, 6);
  int count = 0;
  ASSERT_OK(QVX_SElementGetNumKids(&element, &count));
  ASSERT_EQ(count, 11);
  const struct {
    int kind;  // 4: an element
    int mcid;
  } expected[] = {{1, 0}, {3, -1}, {3, -1}, {3, -1}, {0, 3}, {3, -1}, {2, -1}, {4, 0}, {4, 0}, {3, -1}, {3, -1}};
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    QVX_Bool item = 0;
    ASSERT_OK(QVX_SElementIsContentItem(&element, i, &item));
    if (expected[i].kind == 4) {
      EXPECT_FALSE(item);
      QVX_ContentItem ci{};
      EXPECT_EQ(Message(QVX_SElementGetAsContentItem(&element, i, &ci)),
                "QVX_SElementGetAsContentItem: kid " + std::to_string(i) + " is a structure element, no content item");
      continue;
    }
    EXPECT_TRUE(item);
    QVX_ContentItem ci{};
    ASSERT_OK(QVX_SElementGetAsContentItem(&element, i, &ci));
    int kind = -1, mcid = -7;
    EXPECT_OK(QVX_ContentItemGetType(&ci, &kind));
    EXPECT_OK(QVX_ContentItemGetMCID(&ci, &mcid));
    EXPECT_EQ(kind, expected[i].kind);
    EXPECT_EQ(mcid, expected[i].mcid);
    QVX_SElement as_element{};
    EXPECT_OK(QVX_SElementGetAsStructElem(&element, i, &as_element));
    EXPECT_TRUE(Invalid(as_element));
  }
  // Indexes outside the kids are errors, never reads.
  for (int index : {-1, 11, 1 << 30}) {
    QVX_Bool item = 0;
    EXPECT_EQ(Message(QVX_SElementIsContentItem(&element, index, &item)),
              "QVX_SElementIsContentItem: kid index " + std::to_string(index) + " is out of range (11 kids)");
  }
}

TEST(StructureKids, ContentItemsNameTheirKidThroughInserts) {
  Doc doc(FromBodies(TreeBodies()));
  QVX_SElement link = ElementAt(doc, 7);
  QVX_ContentItem objr{}, mcid{};
  ASSERT_OK(QVX_SElementGetAsContentItem(&link, 1, &objr));
  ASSERT_OK(QVX_SElementGetAsContentItem(&link, 0, &mcid));
  QVX_SElement span{};
  ASSERT_OK(QVX_SElementCreateFromPDFDoc(doc, "Span", &span));
  ASSERT_OK(QVX_SElementInsert(&link, &span, 0));  // the kids move up one
  int kind = -1;
  EXPECT_OK(QVX_ContentItemGetType(&objr, &kind));
  EXPECT_EQ(kind, 2);
  QVX_Obj ref = nullptr;
  EXPECT_OK(QVX_ContentItemGetRefObj(&objr, &ref));
  EXPECT_EQ(NumberOf(ref), 8u);
  int id = -1;
  EXPECT_OK(QVX_ContentItemGetMCID(&mcid, &id));
  EXPECT_EQ(id, 1);
  // The page: /Pg of the parent; the stream: the page has no /Contents.
  QVX_Page page = nullptr;
  EXPECT_OK(QVX_ContentItemGetPage(&mcid, &page));
  int index = 0;
  EXPECT_OK(QVX_PageGetIndex(page, &index));
  EXPECT_EQ(index, 1);
  QVX_Obj stream = reinterpret_cast<QVX_Obj>(1);
  EXPECT_OK(QVX_ContentItemGetContainingStm(&mcid, &stream));
  EXPECT_EQ(stream, nullptr);
}

TEST(StructureKids, ContentItemsMadeForPagesGoIntoTheParentTree) {
  Doc doc(FromBodies(TreeBodies()));
  QVX_SElement p = ElementAt(doc, 6);   // /Pg is page 3
  QVX_SElement document = ElementAt(doc, 5);  // no /Pg
  QVX_Page page = pagetest::PageAt(doc, 1);
  int mcid = -1;
  ASSERT_OK(QVX_SElementCreateContentItem(&p, doc, page, -1, &mcid));
  EXPECT_EQ(mcid, 2);  // the length of the page's array [6 7]
  ASSERT_OK(QVX_SElementCreateContentItem(&document, doc, page, 0, &mcid));
  EXPECT_EQ(mcid, 3);
  EXPECT_EQ(NumberOfElement(qvx::forms::MarkedContentParent(NodeAt(doc, 3), 2)), 6u);
  EXPECT_EQ(NumberOfElement(qvx::forms::MarkedContentParent(NodeAt(doc, 3), 3)), 5u);
  // A bare MCID where the element's page is the page, an MCR elsewhere.
  QVX_ContentItem last{}, first{};
  ASSERT_OK(QVX_SElementGetAsContentItem(&p, 1, &last));
  ASSERT_OK(QVX_SElementGetAsContentItem(&document, 0, &first));
  int kind = -1;
  EXPECT_OK(QVX_ContentItemGetType(&last, &kind));
  EXPECT_EQ(kind, 1);
  EXPECT_OK(QVX_ContentItemGetType(&first, &kind));
  EXPECT_EQ(kind, 0);
  // Bad positions change nothing.
  for (int position : {-2, 5}) {
    EXPECT_EQ(Message(QVX_SElementCreateContentItem(&p, doc, page, position, &mcid)),
              "QVX_SElementCreateContentItem: position " + std::to_string(position) +
                  " is out of range (2 kids: 0 to 2 insert before, -1 appends)");
  }
  EXPECT_TRUE(Invalid(qvx::forms::MarkedContentParent(NodeAt(doc, 3), 4)));
}

TEST(StructureInsert, PositionsMovesAndRefusals) {
  Doc doc(FromBodies(TreeBodies()));
  QVX_SElement document = ElementAt(doc, 5), p = ElementAt(doc, 6), link = ElementAt(doc, 7);
  auto kids = [&](const QVX_SElement& parent) {
    std::vector<unsigned> numbers;
    int count = 0;
    EXPECT_OK(QVX_SElementGetNumKids(&parent, &count));
    for (int i = 0; i < count; ++i) {
      QVX_SElement kid{};
      EXPECT_OK(QVX_SElementGetAsStructElem(&parent, i, &kid));
      numbers.push_back(Invalid(kid) ? 0 : NumberOfElement(kid));
    }
    return numbers;
  };
  // Moving within the parent: positions count the kids before the move.
  ASSERT_OK(QVX_SElementInsert(&document, &link, 0));
  EXPECT_EQ(kids(document), (std::vector<unsigned>{7, 6}));
  ASSERT_OK(QVX_SElementInsert(&document, &link, 2));
  EXPECT_EQ(kids(document), (std::vector<unsigned>{6, 7}));
  // Moving to another parent sets /P there and takes it out here.
  ASSERT_OK(QVX_SElementInsert(&p, &link, -1));
  EXPECT_EQ(kids(document), (std::vector<unsigned>{6}));
  EXPECT_EQ(kids(p), (std::vector<unsigned>{0, 7}));  // the MCID stays first
  QVX_SElement parent{};
  EXPECT_OK(QVX_SElementGetParent(&link, &parent));
  EXPECT_EQ(NumberOfElement(parent), 6u);
  // Refusals: under itself or a descendant, bad positions, another document.
  EXPECT_EQ(Message(QVX_SElementInsert(&link, &document, 0)),
            "QVX_SElementInsert: an element cannot be inserted under itself or one of its descendants");
  EXPECT_EQ(Message(QVX_SElementInsert(&p, &p, 0)),
            "QVX_SElementInsert: an element cannot be inserted under itself or one of its descendants");
  EXPECT_EQ(Message(QVX_SElementInsert(&document, &link, 3)),
            "QVX_SElementInsert: position 3 is out of range (1 kids: 0 to 1 insert before, -1 appends)");
  Doc other(FromBodies(TreeBodies()));
  QVX_SElement foreign = ElementAt(other, 7);
  EXPECT_EQ(Message(QVX_SElementInsert(&document, &foreign, 0)),
            "QVX_SElementInsert: the element is of another document (import it first)");
  const QVX_SElement invalid{};
  EXPECT_EQ(Message(QVX_SElementInsert(&document, const_cast<QVX_SElement*>(&invalid), 0)),
            "QVX_SElementInsert: the invalid structure element (no element)");
  QVX_SElement garbage{{reinterpret_cast<void*>(0x5177000000000001ULL), nullptr}};
  EXPECT_EQ(Message(QVX_SElementInsert(&document, &garbage, 0)),
            "QVX_SElementInsert: invalid structure element handle: its document is closed, its object was freed, or "
            "the value is no structure element");
}

TEST(StructureLoops, KAndPLoopsEndTheirWalks) {
  // 5's /K holds itself and 6; 6's /P is 7 and 7's /P is 6.
  std::vector<std::string> bodies = TreeBodies();
  bodies[4] = "<< /Type /StructElem /S /Document /P 4 0 R /K [5 0 R 6 0 R] >>";
  bodies[5] = "<< /Type /StructElem /S /P /P 7 0 R /K 0 >>";
  bodies[6] = "<< /Type /StructElem /S /Span /P 6 0 R >>";
  Doc doc(FromBodies(bodies));
  const double took = Seconds([&] {
    QVX_SElement looping = ElementAt(doc, 6), top = ElementAt(doc, 5);
    QVX_STree root = nullptr;
    EXPECT_EQ(Message(QVX_SElementGetStructTreeRoot(&looping, &root)),
              "QVX_SElementGetStructTreeRoot: the element's /P chain loops before it reaches the tree root");
    EXPECT_OK(QVX_SElementGetStructTreeRoot(&top, &root));
    EXPECT_NE(root, nullptr);
    int count = 0;
    EXPECT_OK(QVX_SElementGetNumKids(&top, &count));
    EXPECT_EQ(count, 2);
    // Inserting under an element whose /P loops is checked without end.
    QVX_SElement span = ElementAt(doc, 7);
    EXPECT_EQ(Message(QVX_SElementInsert(&looping, &span, 0)),
              "QVX_SElementInsert: an element cannot be inserted under itself or one of its descendants");
    QVX_SElement fresh{};
    EXPECT_OK(QVX_SElementCreateFromPDFDoc(doc, "Figure", &fresh));
    EXPECT_OK(QVX_SElementInsert(&looping, &fresh, 0));
  });
  std::printf("/K and /P loops: %.4f s\n", took);
}

TEST(StructureKids, StreamsAndOwnersOfMarkedContent) {
  // Page 3 has one content stream (10); the MCR names a form's stream (11)
  // and its owner (8); page 12 has an array of streams, none of which holds
  // marked content.
  std::vector<std::string> bodies = TreeBodies();
  bodies[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /StructParents 0 /Contents 10 0 R >>";
  bodies[5] = "<< /Type /StructElem /S /P /P 5 0 R /Pg 3 0 R /K [0 << /Type /MCR /MCID 1 /Stm 11 0 R /StmOwn 8 0 R >> "
              "<< /Type /MCR /MCID 2 /Pg 12 0 R >> << /Type /OBJR /Obj 8 0 R >>] >>";
  bodies.push_back("<< /Length 0 >>\nstream\n\nendstream");  // 10
  bodies.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>\nstream\n\nendstream");  // 11
  bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [10 0 R 10 0 R] >>");  // 12
  Doc doc(FromBodies(bodies));
  QVX_SElement p = ElementAt(doc, 6);
  struct Case {
    int index;
    unsigned stream, owner;  // 0: the null handle
    const char* error;       // of GetContainingStm, when it is one
  } cases[] = {{0, 10, 3, nullptr}, {1, 11, 8, nullptr}, {2, 0, 12, nullptr}, {3, 0, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    QVX_ContentItem item{};
    ASSERT_OK(QVX_SElementGetAsContentItem(&p, c.index, &item));
    QVX_Obj stream = nullptr, owner = nullptr;
    const std::string message = Message(QVX_ContentItemGetContainingStm(&item, &stream));
    if (c.error) {
      EXPECT_EQ(message.rfind(std::string("QVX_ContentItemGetContainingStm: ") + c.error, 0), 0u) << message;
    } else {
      EXPECT_EQ(message, "<ok>");
      EXPECT_EQ(stream ? NumberOf(stream) : 0u, c.stream);
    }
    EXPECT_OK(QVX_ContentItemGetStmOwner(&item, &owner));
    EXPECT_EQ(owner ? NumberOf(owner) : 0u, c.owner);
  }
  // Words of no element or item are errors, never reads.
  QVX_SElement copy{};
  QVX_SElement garbage{{reinterpret_cast<void*>(0x5177000000000009ULL), reinterpret_cast<void*>(1)}};
  EXPECT_EQ(Message(QVX_SElementAssign(&copy, &garbage)),
            "QVX_SElementAssign: invalid structure element handle: its document is closed, its object was freed, or "
            "the value is no structure element");
  QVX_ContentItem bad{{reinterpret_cast<void*>(0x5177000000000009ULL), nullptr}}, into{};
  EXPECT_EQ(Message(QVX_ContentItemCopy(&bad, &into)),
            "QVX_ContentItemCopy: invalid content item's parent handle: its document is closed, its object was freed, "
            "or the value is no content item's parent");
  EXPECT_EQ(Message(QVX_ContentItemCopy(nullptr, &into)), "QVX_ContentItemCopy: null content item");
  EXPECT_EQ(Message(QVX_SElementAssign(&copy, nullptr)), "QVX_SElementAssign: null structure element");
  // An element whose document is gone.
  QVX_SElement stale{};
  {
    Doc gone(FromBodies(TreeBodies()));
    stale = ElementAt(gone, 6);
  }
  int count = 0;
  EXPECT_EQ(Message(QVX_SElementGetNumKids(&stale, &count)).rfind("QVX_SElementGetNumKids: invalid structure element handle", 0),
            0u);
}

TEST(StructureKids, ContainingStreamOfAPageWithAnArrayOfStreams) {
  // Page 3's /Contents is an array: 10 holds MCIDs 0 (inline property list)
  // and 1 (named, /PR), 11 is no stream, 12 ends with the operands of a BDC
  // whose operator begins 13, which also names the form 14 holding MCID 5
  // (forms are not entered) and shows MCID 6 only inside a string. Element
  // 6's kids: bare MCIDs 0 to 7, one MCR with /Stm, one MCR without.
  auto stream = [](const std::string& data, const std::string& entries = "") {
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
  };
  std::vector<std::string> bodies = TreeBodies();
  bodies[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /StructParents 0 /Contents [10 0 R 11 0 R 12 0 R "
              "13 0 R] /Resources << /Properties << /PR << /MCID 1 >> >> /XObject << /Fm 14 0 R >> >> >>";
  bodies[5] = "<< /Type /StructElem /S /P /P 5 0 R /Pg 3 0 R /K [0 1 2 3 4 5 6 7 << /Type /MCR /MCID 0 /Stm 12 0 R >> "
              "<< /Type /MCR /MCID 4 >>] >>";
  bodies.push_back(stream("/P << /MCID 0 >> BDC 0 0 5 5 re f EMC /Span /PR BDC EMC"));  // 10
  bodies.push_back("null");                                                                // 11
  bodies.push_back(stream("q 1 0 0 1 5 5 cm Q /Figure << /MCID 4 >>"));                  // 12
  bodies.push_back(stream("BDC EMC /Fm Do BT (/P << /MCID 6 >> BDC) Tj ET /Artifact BMC EMC"));  // 13
  bodies.push_back(stream("/P << /MCID 5 >> BDC EMC", "/Type /XObject /Subtype /Form /BBox [0 0 1 1]"));  // 14
  Doc doc(FromBodies(bodies));
  QVX_SElement p = ElementAt(doc, 6);
  const unsigned expected[] = {10, 10, 0, 0, 13, 0, 0, 0, 12, 13};  // by kid; 0: the null handle
  for (int kid = 0; kid < 10; ++kid) {
    SCOPED_TRACE(kid);
    QVX_ContentItem item{};
    ASSERT_OK(QVX_SElementGetAsContentItem(&p, kid, &item));
    QVX_Obj found = nullptr;
    EXPECT_OK(QVX_ContentItemGetContainingStm(&item, &found));
    EXPECT_EQ(found ? NumberOf(found) : 0u, expected[kid]);
    // Its owner stays the page (the MCR with /Stm names no /StmOwn).
    QVX_Obj owner = nullptr;
    EXPECT_OK(QVX_ContentItemGetStmOwner(&item, &owner));
    EXPECT_EQ(owner ? NumberOf(owner) : 0u, 3u);
  }
}
