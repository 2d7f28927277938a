// Outlines through the flat interface: real files read as qpdf reads them,
// outlines built and edited with consistent links and counts (checked in
// the saved file through qpdf's object graph and outline reading), damaged
// outlines walked without end and repaired by the first edit, and the
// lifetime of bookmark views.
#include <gtest/gtest.h>

#include "DocumentSupport.h"
#include "NavigationSupport.h"
#include "QVX_test.h"

using namespace navtest;
using pagetest::Doc;
using pagetest::MakePdf;

namespace {

// Catalog 1, pages 2, page 3, outline root 4, items from 5 on.
std::string WithOutline(const std::string& root, const std::vector<std::string>& items) {
  // Position gives the object number: these four bodies become objects 1 to 4, so items[0] is
  // object 5, items[1] object 6. The references written in the root and item texts rely on this
  // order.
  std::vector<std::string> bodies = {
      "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
      root,
  };
  bodies.insert(bodies.end(), items.begin(), items.end());
  return MakePdf(bodies);
}

// The title goes into the literal string unescaped, so it must hold no backslash or unbalanced
// parenthesis. /Parent is fixed to the outline root, object 4, so this form fits top-level items;
// nested items and items with a wrong parent are written out in full by the tests.
std::string Item(const std::string& title, const std::string& rest) {
  return "<< /Title (" + title + ") /Parent 4 0 R " + rest + " >>";
}

// Gives an item that stands in no outline yet; the caller links it in with one of the adding
// calls. A failed creation is recorded by the expectation and the test goes on with a null item.
QVX_Bookmark NewItem(QVX_PDFDoc doc, const std::string& title) {
  QVX_Bookmark item = nullptr;
  // The temporary Str lives until the end of the full expression, so its string handle is still
  // valid while the call reads it.
  EXPECT_EQ(Message(QVX_BookmarkCreate(doc, Str(title), &item)), "<ok>");
  return item;
}

}  // namespace

// ---- Real files ----

TEST(Outline, CorpusOutlinesReadAsQpdfReadsThemAndStayConsistentAfterAnEdit) {
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  int with_outline = 0;
  for (const std::string& path : doctest::CorpusFiles()) {
    SCOPED_TRACE(path);
    const std::string bytes = doctest::ReadBytes(path);
    const std::string theirs = QpdfOutline(bytes, true);
    // A match at position 0 is a prefix test: QpdfOutline returns this text in place of an outline
    // when qpdf cannot open the file, which leaves nothing to compare with.
    if (theirs.rfind("<qpdf cannot", 0) == 0) continue;
    QVX_PDFDoc handle = nullptr;
    // A non-null exception means the core did not open the file; it is passed over, and no handle
    // has to be released.
    if (QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &handle)) continue;
    Doc doc(handle);
    QVX_Bookmark first = nullptr;
    if (QVX_PDFDocGetFirstBookmark(doc, &first) != nullptr) continue;  // locked by a password
    // With pages asked for, the two texts agree only if titles, nesting, counts and the page
    // object number of each destination agree.
    EXPECT_EQ(Outline(doc, true), theirs);
    // Files without an outline have been compared with qpdf above, but they do not count towards
    // the minimum below.
    if (!Valid(first)) continue;
    ++with_outline;
    // Compared before any edit, so this reads the links as the file holds them: /Last and /Prev
    // must lead to the same items as /First and /Next.
    EXPECT_EQ(OutlineBackwards(doc), Outline(doc)) << "the file's own links";
    // The first edit repairs what needs it; links and counts are right after.
    Root(doc, "Added");
    const std::string saved = pagetest::Save(doc);
    // Checks the raw links and counts in the written bytes, which a comparison of two outline
    // texts would not fully show.
    EXPECT_EQ(QpdfOutlineProblems(saved), "");
    Doc again(pagetest::Open(saved));
    EXPECT_EQ(Outline(again, true), QpdfOutline(saved, true));
    EXPECT_EQ(OutlineBackwards(again), Outline(again));
  }
  // Without this minimum the test would pass even if each corpus file were skipped by one of the
  // continues above.
  EXPECT_GE(with_outline, 3);
}

// ---- Building and editing ----

TEST(Outline, BuiltEditedSavedAndReopenedWithCountsRightBothWaysAndForQpdf) {
  Doc doc(pagetest::WithWidths({100, 200, 300}));
  QVX_Bookmark a = Root(doc, "A"), b = Root(doc, "B"), c = Root(doc, "C");
  // New items start closed, which is why B, left alone, shows (-1) below while A and A2 have to be
  // opened by hand.
  QVX_Bookmark a1 = Child(a, "A1"), a2 = Child(a, "A2");
  Child(a2, "A2a");
  QVX_Bookmark b1 = Child(b, "B1");
  QVX_Bookmark a0 = nullptr, d = nullptr;
  ASSERT_EQ(Message(QVX_BookmarkAddNewPrev(a1, Str("A0"), &a0)), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkAddNewNext(c, Str("D"), &d)), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(a2, 1)), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(a, 1)), "<ok>");
  // An open item counts its children and what its open children show: A has A0, A1 and A2, plus
  // the one item under the open A2, which makes 4. B is closed, so its single child gives -1.
  EXPECT_EQ(Outline(doc),
            "A (4)\n  A0\n  A1\n  A2 (1)\n    A2a\nB (-1)\n  B1\nC\nD\n");
  // Unlink, relink elsewhere, move a subtree, delete, close and open.
  ASSERT_EQ(Message(QVX_BookmarkUnlink(b1)), "<ok>");
  // B1 was taken out of B first, so B has no children left and no count when it moves into A's
  // list below.
  ASSERT_EQ(Message(QVX_BookmarkAddChild(c, b1)), "<ok>");
  // No unlink comes before this: adding an item that already stands in a list moves it, and A2a
  // goes along with A2.
  ASSERT_EQ(Message(QVX_BookmarkAddChild(d, a2)), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkDelete(a1)), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkAddNext(a0, b)), "<ok>");  // a top-level item into A's list
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(d, 1)), "<ok>");
  // A has lost A1 and A2 and gained B, so it shows A0 and B: 2. D is open over A2, itself open
  // over A2a: 1 + 1 = 2. C was not opened, so B1 gives -1.
  const std::string expected = "A (2)\n  A0\n  B\nC (-1)\n  B1\nD (2)\n  A2 (1)\n    A2a\n";
  EXPECT_EQ(Outline(doc), expected);
  EXPECT_EQ(OutlineBackwards(doc), expected);
  int indent = -1;
  EXPECT_EQ(Message(QVX_BookmarkGetIndent(Found(doc, "A2a"), &indent)), "<ok>");
  // Levels count from 0 at the top: D is 0, A2 is 1, A2a is 2.
  EXPECT_EQ(indent, 2);
  // Destinations and actions come along to qpdf too.
  QVX_Destination fit = nullptr;
  QVX_Action go = nullptr;
  ASSERT_EQ(Message(QVX_DestinationCreateFit(pagetest::PageAt(doc, 2), &fit)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateGoto(fit, &go)), "<ok>");
  // The destination is set through an action, so DestPage has to find the page by way of /A, as
  // the item has no /Dest.
  ASSERT_EQ(Message(QVX_BookmarkSetAction(a0, go)), "<ok>");

  for (QVX_UInt32 flags : {0u, 1u}) {  // in full and as an update
    SCOPED_TRACE(flags);
    const std::string saved = pagetest::Save(doc, flags);
    // The same edited document is saved in both forms, so the links must come out right whether
    // all objects are written or just an update is appended.
    EXPECT_EQ(QpdfOutlineProblems(saved), "");
    EXPECT_EQ(QpdfOutline(saved), expected);
    Doc again(pagetest::Open(saved));
    EXPECT_EQ(Outline(again), expected);
    EXPECT_EQ(OutlineBackwards(again), expected);
    EXPECT_EQ(Outline(again, true), QpdfOutline(saved, true));
    QVX_Obj page2 = nullptr;
    ASSERT_EQ(Message(QVX_PageGetSDFObj(pagetest::PageAt(again, 2), &page2)), "<ok>");
    // The page's object number is taken from the reopened file, not from the document edited, so
    // the check does not depend on numbers staying the same across the save.
    EXPECT_EQ(DestPage(Found(again, "A0")), ObjNum(page2));
  }
}

TEST(Outline, OpeningAndClosingChangesTheCountsUpToTheFirstClosedItem) {
  Doc doc(pagetest::WithWidths({100}));
  QVX_Bookmark a = Root(doc, "A");
  // The open state of an item without children waits for its children.
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(a, 1)), "<ok>");
  QVX_Bool open = 0;
  EXPECT_EQ(Message(QVX_BookmarkIsOpen(a, &open)), "<ok>");
  EXPECT_EQ(open, 1);
  QVX_Bookmark a1 = Child(a, "A1");
  QVX_Bookmark a1x = Child(a1, "A1x");
  Child(a1, "A1y");
  Child(a1x, "deep");
  // A1 is closed: A shows it alone.
  EXPECT_EQ(Outline(doc), "A (1)\n  A1 (-2)\n    A1x (-1)\n      deep\n    A1y\n");
  // A1 shows A1x and A1y once open. Its count turns from -2 to 2, and A, being open, rises by the
  // same 2 from 1 to 3.
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(a1, 1)), "<ok>");
  EXPECT_EQ(Outline(doc), "A (3)\n  A1 (2)\n    A1x (-1)\n      deep\n    A1y\n");
  // Opening A1x brings one more item into view, "deep". Both ancestors are open, so each rises by
  // one: A1 from 2 to 3, A from 3 to 4.
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(a1x, 1)), "<ok>");
  EXPECT_EQ(Outline(doc), "A (4)\n  A1 (3)\n    A1x (1)\n      deep\n    A1y\n");
  // Closing only turns the sign of A's own count: the 4 items it would show stay recorded as -4,
  // and the items below keep their own open state and counts.
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(a, 0)), "<ok>");
  EXPECT_EQ(Outline(doc), "A (-4)\n  A1 (3)\n    A1x (1)\n      deep\n    A1y\n");
  // Removing every child of an open item leaves it open with no count.
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(a, 1)), "<ok>");
  // The whole subtree goes, so A has nothing left to count and its line shows no number.
  ASSERT_EQ(Message(QVX_BookmarkDelete(a1)), "<ok>");
  EXPECT_EQ(Outline(doc), "A\n");
  EXPECT_EQ(Message(QVX_BookmarkIsOpen(a, &open)), "<ok>");
  EXPECT_EQ(open, 1);
  // As A is still open, the new child counts as visible at once: 1, not -1.
  Child(a, "again");
  EXPECT_EQ(Outline(doc), "A (1)\n  again\n");
  EXPECT_EQ(QpdfOutlineProblems(pagetest::Save(doc)), "");
}

TEST(Outline, EditsThatWouldBreakTheTreeAreRefused) {
  Doc doc(pagetest::WithWidths({100})), other(pagetest::WithWidths({100}));
  QVX_Bookmark a = Root(doc, "A");
  QVX_Bookmark a1 = Child(a, "A1");
  QVX_Bookmark loose = NewItem(doc, "loose");
  // Made in the second document, so that linking it into the first can be refused.
  QVX_Bookmark foreign = NewItem(other, "foreign");
  // Kept to show at the end of the refusals that none of them changed the outline halfway.
  const std::string before = Outline(doc);
  EXPECT_EQ(Failure(QVX_BookmarkAddChild(a, a)), "QVX_BookmarkAddChild: a bookmark cannot be its own child");
  // A is the parent of A1, so putting A below A1 would close a ring. The next call would do the
  // same, since a sibling of A1 is also a child of A.
  EXPECT_EQ(Failure(QVX_BookmarkAddChild(a1, a)), "QVX_BookmarkAddChild: the bookmark would become its own descendant");
  EXPECT_EQ(Failure(QVX_BookmarkAddNext(a1, a)), "QVX_BookmarkAddNext: the bookmark would become its own descendant");
  EXPECT_EQ(Failure(QVX_BookmarkAddNext(a, a)), "QVX_BookmarkAddNext: a bookmark cannot be its own neighbour");
  EXPECT_EQ(Failure(QVX_BookmarkAddChild(a, foreign)), "QVX_BookmarkAddChild: the bookmark belongs to another document");
  EXPECT_EQ(Failure(QVX_PDFDocAddRootBookmark(other, a)),
            "QVX_PDFDocAddRootBookmark: the bookmark belongs to another document");
  EXPECT_EQ(Failure(QVX_BookmarkAddPrev(loose, a1)),
            "QVX_BookmarkAddPrev: the bookmark is in no outline: it has no parent to add a sibling in");
  // A call that creates an item and then fails to link it must not leave the new item behind, so
  // the number of live bookmark handles has to stay the same.
  const long long items = QVX_TestLiveHandles("Bookmark");
  QVX_Bookmark made = nullptr;
  EXPECT_EQ(Failure(QVX_BookmarkAddNewNext(loose, Str("x"), &made)),
            "QVX_BookmarkAddNewNext: the bookmark is in no outline: it has no parent to add a sibling in");
  EXPECT_EQ(QVX_TestLiveHandles("Bookmark"), items);
  EXPECT_EQ(Failure(QVX_BookmarkAddChild(a, nullptr)), "QVX_BookmarkAddChild: null bookmark");
  EXPECT_EQ(Failure(QVX_BookmarkAddNewChild(a, nullptr, &made)), "QVX_BookmarkAddNewChild: null title");
  EXPECT_EQ(Outline(doc), before);
  // A loose item is built on and linked in later, subtree and counts intact.
  Child(loose, "l1");
  Child(loose, "l2");
  // The children were added while the item stood in no outline. Linked in, it is closed over two
  // items, hence (-2); A was not opened either, hence (-1).
  ASSERT_EQ(Message(QVX_BookmarkAddNext(a, loose)), "<ok>");
  EXPECT_EQ(Outline(doc), "A (-1)\n  A1\nloose (-2)\n  l1\n  l2\n");
  EXPECT_EQ(QpdfOutlineProblems(pagetest::Save(doc)), "");
}

// ---- Views ----

TEST(Outline, ViewsOfDeletedItemsAreErrorsWhileWhatOthersShareStays) {
  Doc doc(pagetest::WithWidths({100, 200}));
  QVX_Bookmark a = Root(doc, "A"), b = Root(doc, "B");
  QVX_Bookmark a1 = Child(a, "A1");
  QVX_Bookmark a1x = Child(a1, "A1x");
  QVX_Destination dest = nullptr;
  QVX_Action shared = nullptr;
  ASSERT_EQ(Message(QVX_DestinationCreateFit(pagetest::PageAt(doc, 2), &dest)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateGoto(dest, &shared)), "<ok>");
  // A1 and B name the same action, so deleting A1 must leave the action alive for B.
  ASSERT_EQ(Message(QVX_BookmarkSetAction(a1, shared)), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkSetAction(b, shared)), "<ok>");
  // A direct action of its own goes with its item.
  QVX_Obj a1x_dict = nullptr, own = nullptr;
  ASSERT_EQ(Message(QVX_BookmarkGetSDFObj(a1x, &a1x_dict)), "<ok>");
  // This dictionary is created inside the item's own dictionary, not as an object that others
  // could refer to, so nothing keeps it once the item is deleted.
  ASSERT_EQ(Message(QVX_ObjPutDict(a1x_dict, "A", &own)), "<ok>");
  // The out parameter reuses the variable: after this call own no longer names the action
  // dictionary but the value just put in.
  ASSERT_EQ(Message(QVX_ObjPutName(own, "S", "Named", &own)), "<ok>");
  QVX_Action direct = nullptr;
  ASSERT_EQ(Message(QVX_BookmarkGetAction(a1x, &direct)), "<ok>");
  ASSERT_NE(direct, nullptr);

  // Deleting A1 takes its child A1x too, so the views of both items and of A1x's direct action
  // must turn invalid, while the shared action and its destination stay usable.
  ASSERT_EQ(Message(QVX_BookmarkDelete(a1)), "<ok>");
  QVX_Bool valid = 0;
  const std::string gone = "invalid bookmark handle: its document is closed, its object was freed, or the value is no bookmark";
  EXPECT_EQ(Failure(QVX_BookmarkIsValid(a1, &valid)), "QVX_BookmarkIsValid: " + gone);
  EXPECT_EQ(Failure(QVX_BookmarkIsValid(a1x, &valid)), "QVX_BookmarkIsValid: " + gone);
  int type = -1;
  EXPECT_EQ(Failure(QVX_ActionGetType(direct, &type)),
            "QVX_ActionGetType: invalid action handle: its document is closed, its object was freed, or the value is "
            "no action");
  EXPECT_EQ(Message(QVX_ActionGetType(shared, &type)), "<ok>");
  EXPECT_EQ(type, 0);
  EXPECT_EQ(Message(QVX_DestinationIsValid(dest, &valid)), "<ok>");
  EXPECT_EQ(valid, 1);
  QVX_Action of_b = nullptr;
  EXPECT_EQ(Message(QVX_BookmarkGetAction(b, &of_b)), "<ok>");
  // Equal handles, not just equal contents: asking B for its action gives back the view already
  // held.
  EXPECT_EQ(of_b, shared);
  EXPECT_EQ(Outline(doc), "A\nB\n");

  // An unlinked item stays usable and goes back in.
  ASSERT_EQ(Message(QVX_BookmarkUnlink(a)), "<ok>");
  EXPECT_TRUE(Valid(a));
  EXPECT_EQ(Outline(doc), "B\n");
  ASSERT_EQ(Message(QVX_BookmarkSetTitle(a, Str("A again"))), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkAddPrev(b, a)), "<ok>");
  EXPECT_EQ(Outline(doc), "A again\nB\n");

  // Views go with the document.
  QVX_PDFDoc handle = doc.handle;
  // The test destroys the document itself, so the handle is taken out of its owner first;
  // otherwise the owner would still hold a destroyed handle at the end of the scope.
  doc.handle = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocDestroy(handle)), "<ok>");
  EXPECT_EQ(Failure(QVX_BookmarkIsValid(b, &valid)), "QVX_BookmarkIsValid: " + gone);
  EXPECT_EQ(Failure(QVX_ActionGetType(shared, &type)).rfind("QVX_ActionGetType: invalid action handle", 0), 0u);
  EXPECT_EQ(Failure(QVX_DestinationIsValid(dest, &valid)).rfind("QVX_DestinationIsValid: invalid destination", 0), 0u);
  // The null view is no item, and copying it is no error.
  QVX_Bookmark copy = a;
  EXPECT_EQ(Message(QVX_BookmarkIsValid(nullptr, &valid)), "<ok>");
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(Message(QVX_BookmarkCopy(nullptr, &copy)), "<ok>");
  EXPECT_EQ(copy, nullptr);
}

// ---- Damaged outlines ----

struct Damaged {
  const char* name;
  // The body of object 4, the outline root.
  std::string root;
  // The bodies of objects 5, 6, 7 and on, in this order; the references in the texts use these
  // numbers.
  std::vector<std::string> items;
};

TEST(Outline, DamagedOutlinesAreWalkedWithoutEndAndRepairedByTheFirstEdit) {
  // Promises three top-level items, 5 to 7, with none of them open. Most cases keep this root and
  // spoil the links between the items, so the root's /Last and /Count may contradict what the
  // chain reaches.
  const std::string root3 = "<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 3 >>";
  const std::vector<Damaged> cases = {
      {"consistent", root3, {Item("A", "/Next 6 0 R"), Item("B", "/Prev 5 0 R /Next 7 0 R"), Item("C", "/Prev 6 0 R")}},
      {"/Next loop", root3, {Item("A", "/Next 6 0 R"), Item("B", "/Prev 5 0 R /Next 5 0 R"), Item("C", "")}},
      {"/Next to itself", root3, {Item("A", "/Next 5 0 R"), Item("B", ""), Item("C", "")}},
      {"an item its own child", root3, {Item("A", "/First 5 0 R /Last 5 0 R /Count 1 /Next 6 0 R"), Item("B", "/Next 7 0 R"), Item("C", "")}},
      {"a child holding its ancestor", root3,
       {Item("A", "/First 6 0 R /Last 6 0 R /Count 2"), "<< /Title (B) /Parent 5 0 R /First 5 0 R /Count 1 >>",
        Item("C", "")}},
      {"/Next dangling", root3, {Item("A", "/Next 99 0 R"), Item("B", ""), Item("C", "")}},
      {"/Next no dictionary", root3, {Item("A", "/Next (B)"), Item("B", ""), Item("C", "")}},
      {"/First no dictionary", "<< /Type /Outlines /First [5 0 R] /Count 1 >>", {Item("A", "")}},
      {"/Parent wrong", root3, {Item("A", "/Next 6 0 R"), "<< /Title (B) /Parent 5 0 R /Next 7 0 R >>", Item("C", "")}},
      {"/Parent loop", root3,
       {"<< /Title (A) /Parent 6 0 R /Next 6 0 R >>", "<< /Title (B) /Parent 5 0 R /Next 7 0 R >>", Item("C", "")}},
      {"/Last and /Prev wrong", "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 3 >>",
       {Item("A", "/Next 6 0 R /Prev 7 0 R"), Item("B", "/Next 7 0 R"), Item("C", "/Prev 5 0 R")}},
      {"counts lying", "<< /Type /Outlines /First 5 0 R /Last 7 0 R /Count 99 >>",
       {Item("A", "/Next 6 0 R /Count 7"), Item("B", "/Next 7 0 R /Count -4 /First 8 0 R /Last 8 0 R"), Item("C", ""),
        "<< /Title (B1) /Parent 6 0 R /Count 12 >>"}},
      {"an item in two lists", root3,
       {Item("A", "/Next 6 0 R /First 7 0 R /Last 7 0 R /Count 1"), Item("B", "/Next 7 0 R"), Item("C", "")}},
      {"direct items", "<< /Type /Outlines /First << /Title (A) /Next 6 0 R >> /Count 2 >>",
       {Item("B", "/First << /Title (B1) >> /Count 1")}},
      {"items that are no dictionaries", "<< /Type /Outlines /First 5 0 R /Count 1 >>", {"[(A)]"}},
      {"no /Type and no /First", "<< /Count 4 >>", {}},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = WithOutline(c.root, c.items);
    Doc doc(pagetest::Open(bytes));
    ASSERT_NE(doc.handle, nullptr);
    // Walks end, however the links go: also a script's, which keeps no
    // memory of the items it met; both ways the same items.
    const long long items = NaiveWalk(doc, false);
    EXPECT_NE(items, -1);
    EXPECT_EQ(NaiveWalk(doc, true), items);
    EXPECT_EQ(OutlineBackwards(doc), Outline(doc));
    // Some cases yield no item at all, and the search starts from the first item. Searching for a
    // title that is absent has to visit the whole outline and still end.
    if (Valid(First(doc))) {
      EXPECT_FALSE(Valid(Found(doc, "no such title")));
    }
    // Runs at most once, since the step sets the item to null: it serves as a condition with its
    // own variable. The queries must succeed on the first item even where its /Parent or counts
    // are wrong.
    for (QVX_Bookmark item = First(doc); Valid(item); item = nullptr) {
      int indent = -1;
      EXPECT_EQ(Message(QVX_BookmarkGetIndent(item, &indent)), "<ok>");
      QVX_Bool open = 0;
      EXPECT_EQ(Message(QVX_BookmarkIsOpen(item, &open)), "<ok>");
    }
    // The first edit repairs the outline; qpdf then finds nothing wrong.
    Root(doc, "Added");
    const std::string saved = pagetest::Save(doc);
    EXPECT_EQ(QpdfOutlineProblems(saved), "");
    EXPECT_EQ(OutlineBackwards(doc), Outline(doc));
    Doc again(pagetest::Open(saved));
    EXPECT_EQ(Outline(again), QpdfOutline(saved));
  }
}

TEST(Outline, RepairKeepsTheItemsAndOrderOfTheFirstAndNextChains) {
  // A and B form a ring by /Next, the root's /Last names A, the counts are wrong, and B2 is a
  // direct dictionary inside B1's /Next.
  Doc doc(pagetest::Open(WithOutline(
      "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 99 >>",
      {Item("A", "/Next 6 0 R /Count 5"), Item("B", "/Next 5 0 R /First 7 0 R /Count 1"),
       "<< /Title (B1) /Parent 6 0 R /Next << /Title (B2) >> >>"})));
  QVX_Bookmark b = Found(doc, "B");
  ASSERT_TRUE(Valid(b));
  // Here opening an item is the first edit, so the repair does not depend on something being
  // added. The view of B was taken before the repair and must still name B afterwards.
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(b, 1)), "<ok>");
  // The ring is cut after B, and B2 is kept though it was a direct object. A has no children, so
  // its count of 5 is dropped; B is open over B1 and B2.
  EXPECT_EQ(Outline(doc), "A\nB (2)\n  B1\n  B2\n");
  EXPECT_EQ(OutlineBackwards(doc), Outline(doc));
  EXPECT_EQ(QpdfOutlineProblems(pagetest::Save(doc)), "");
}

TEST(Outline, ALongOutlineIsBuiltAndWalkedInLinearSteps) {
  Doc doc(pagetest::WithWidths({100}));
  QVX_Bookmark parent = Root(doc, "top");
  // Opened before the children are added, so each addition has to bring the parent's visible count
  // up to date.
  ASSERT_EQ(Message(QVX_BookmarkSetOpen(parent, 1)), "<ok>");
  for (int i = 0; i < 3000; ++i) Child(parent, "item " + std::to_string(i));
  EXPECT_EQ(OpenCount(parent), 3000);
  const std::string saved = pagetest::Save(doc);
  EXPECT_EQ(QpdfOutlineProblems(saved), "");
  Doc again(pagetest::Open(saved));
  // Goes straight to the last child, by one call instead of 2999 steps from the first, so this
  // also checks the parent's last link in the saved file.
  EXPECT_EQ(Title(Step(QVX_BookmarkGetLastChild, First(again))), "item 2999");
}

TEST(Outline, NavigationFollowsChangesMadeThroughTheObjects) {
  Doc doc(pagetest::WithWidths({100}));
  QVX_Bookmark a = Root(doc, "A");
  Root(doc, "B");
  // Walked once before the objects are changed, so that an answer remembered from this walk would
  // show up as a missing C below.
  EXPECT_EQ(OutlineBackwards(doc), "A\nB\n");
  // An item appended by the object calls, as a script (or an import) may.
  QVX_Obj c = nullptr, root = nullptr, b_dict = nullptr, put = nullptr;
  QVX_Obj catalog = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocGetRoot(doc, &catalog)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjFindObj(catalog, "Outlines", &root)), "<ok>");
  ASSERT_EQ(Message(QVX_BookmarkGetSDFObj(Step(QVX_BookmarkGetNext, a), &b_dict)), "<ok>");
  ASSERT_EQ(Message(QVX_PDFDocCreateIndirectDict(doc, &c)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjPutString(c, "Title", "C", &put)), "<ok>");
  // C is tied in by hand from all sides: its parent and previous item, B's next item and the
  // root's last. Leaving out B's /Next would hide it from the forward walk, leaving out the root's
  // /Last from the backward one.
  ASSERT_EQ(Message(QVX_ObjPut(c, "Parent", root, &put)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjPut(c, "Prev", b_dict, &put)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjPut(b_dict, "Next", c, &put)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjPut(root, "Last", c, &put)), "<ok>");
  EXPECT_EQ(Outline(doc), "A\nB\nC\n");
  EXPECT_EQ(OutlineBackwards(doc), "A\nB\nC\n");
  // The outline root is viewed as if it were an item, which lets the child call read the root's
  // own /Last.
  EXPECT_EQ(Title(Step(QVX_BookmarkGetLastChild, [&] {
              QVX_Bookmark view = nullptr;
              EXPECT_EQ(Message(QVX_BookmarkCreateFromObj(root, &view)), "<ok>");
              return view;
            }())),
            "C");
}
