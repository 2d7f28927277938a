// Page labels through the flat interface: label structures and their
// titles in every style, the document's labels in its number tree compared
// page by page with qpdf's reading (qpdf counts pages from 0), damaged label
// trees, and the labels of the corpus files.
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include "DocInfoSupport.h"
#include "DocumentSupport.h"
#include "QVX_test.h"

using namespace docinfotest;
using pagetest::Doc;

namespace {

// The label starts zeroed and a failed call is recorded without stopping, so the caller still gets
// a struct back. A page outside the document, such as 0 or 31 of 30, is no failure here: the call
// succeeds and hands back a label that Valid turns down.
QVX_PageLabel LabelAt(QVX_PDFDoc doc, int page) {
  QVX_PageLabel label{};
  EXPECT_OK(QVX_PDFDocGetPageLabel(doc, page, &label));
  return label;
}

// The page is passed along with the label because the number shown is the label's start plus the
// page's distance from the label's first page. A null result becomes "<error>", which no expected
// title equals.
std::string Title(const QVX_PageLabel& label, int page) {
  QVX_UString text = nullptr;
  EXPECT_OK(QVX_PageLabelGetLabelTitle(&label, page, &text));
  return text ? Utf8(text) : "<error>";
}

bool Valid(const QVX_PageLabel& label) {
  QVX_Bool valid = 0;
  EXPECT_OK(QVX_PageLabelIsValid(&label, &valid));
  return valid != 0;
}

// Starts at -1, which is no style, so a call that writes nothing cannot pass for style 0, decimal.
int Style(const QVX_PageLabel& label) {
  int style = -1;
  EXPECT_OK(QVX_PageLabelGetStyle(&label, &style));
  return style;
}

int Start(const QVX_PageLabel& label) {
  int start = -1;
  EXPECT_OK(QVX_PageLabelGetStart(&label, &start));
  return start;
}

std::string Prefix(const QVX_PageLabel& label) {
  QVX_UString text = nullptr;
  EXPECT_OK(QVX_PageLabelGetPrefix(&label, &text));
  return Utf8(text);
}

// Makes a label that belongs to the document but is not yet in its number tree: until it is set on
// a page its first_page stays -1.
QVX_PageLabel Made(QVX_PDFDoc doc, int style, const std::string& prefix, int start) {
  Text text(prefix);
  QVX_PageLabel label{};
  EXPECT_OK(QVX_PageLabelCreate(reinterpret_cast<QVX_SDFDoc>(doc), style, text, start, &label));
  return label;
}

// The assertion ends only this helper, so the calling test goes on after a failure. The local
// struct may go out of scope because the tree holds the dictionary it names.
void Set(QVX_PDFDoc doc, int page, int style, const std::string& prefix, int start) {
  QVX_PageLabel label = Made(doc, style, prefix, start);
  ASSERT_OK(QVX_PDFDocSetPageLabel(doc, page, &label));
}

// Our label of every page against qpdf's label dictionary for it: qpdf
// answers null where no label covers a page, and otherwise /S, /P and /St
// with /St moved on to the page itself.
void ExpectLabelsAsQpdfReadsThem(QVX_PDFDoc doc, QPDF& pdf) {
  QPDFPageLabelDocumentHelper helper(pdf);
  const int count = pagetest::Count(doc);
  // Indexed by the style number, 0 to 4. Style 5 writes no /S and has no entry here, so it must be
  // sorted out before the lookup.
  static const char* const kStyles[] = {"/D", "/R", "/r", "/A", "/a"};
  for (int page = 1; page <= count; ++page) {
    SCOPED_TRACE(page);
    const QVX_PageLabel ours = LabelAt(doc, page);
    QPDFObjectHandle theirs = helper.getLabelForPage(page - 1);
    if (theirs.isNull()) {
      EXPECT_FALSE(Valid(ours));
      continue;
    }
    // Fatal, because the reads below need a label dictionary.
    ASSERT_TRUE(Valid(ours));
    QPDFObjectHandle s = theirs.getKey("/S");
    const int style = Style(ours);
    EXPECT_EQ(style == 5 ? std::string("none") : std::string(kStyles[style]), s.isName() ? s.getName() : "none");
    QPDFObjectHandle p = theirs.getKey("/P");
    EXPECT_EQ(Prefix(ours), p.isString() ? p.getUTF8Value() : "");
    // Our start belongs to the first page of the range, while qpdf's /St belongs to this page, so
    // the distance is added: a label starting at 1 on page 5 must match a /St of 4 on page 8. The
    // sum is widened first, so a start near the top of int does not overflow.
    EXPECT_EQ(static_cast<long long>(Start(ours)) + (page - ours.first_page), theirs.getKey("/St").getIntValue());
    EXPECT_LE(ours.first_page, page);
    EXPECT_GE(ours.last_page, page);
  }
}

}  // namespace

// ---- Labels and their titles ----

TEST(PageLabel, TitlesInEveryStyleForATableOfNumbers) {
  Doc doc(Pages(1));
  struct Case {
    int style;
    const char* prefix;
    int start;
    int page;  // the label's first page is 1
    const char* title;
  };
  // The number is start + page - 1 here. Letters repeat instead of counting in base 26: 28 gives
  // letter (28 - 1) % 26 = 1, B, written (28 - 1) / 26 + 1 = 2 times, and 79 gives "aaaa" the same
  // way. Roman numerals have nothing above M, so 4000 is four of them.
  const Case cases[] = {
      {0, "", 1, 1, "1"},
      {0, "p. ", 1, 12, "p. 12"},
      {0, "", 2147483647, 3, "2147483649"},  // counted past 32 bits
      {1, "", 1, 4, "IV"},
      {1, "", 1, 9, "IX"},
      {1, "", 1, 14, "XIV"},
      {1, "", 1, 40, "XL"},
      {1, "", 1944, 1, "MCMXLIV"},
      {1, "", 3999, 1, "MMMCMXCIX"},
      {1, "", 4000, 1, "MMMM"},
      {2, "x-", 1, 3, "x-iii"},
      {2, "", 1, 99, "xcix"},
      {2, "", 1, 444, "cdxliv"},
      {3, "", 1, 1, "A"},
      {3, "", 1, 26, "Z"},
      {3, "", 1, 27, "AA"},
      {3, "", 1, 28, "BB"},
      {3, "", 1, 52, "ZZ"},
      {3, "", 1, 53, "AAA"},
      {4, "App ", 1, 2, "App b"},
      {4, "", 1, 79, "aaaa"},
      {5, "Cover", 1, 1, "Cover"},
      {5, "Cover", 7, 9, "Cover"},
      {5, "", 1, 2, ""},
      {0, "\xCE\x95-", 998, 3, "\xCE\x95-1000"},
      // Past what numerals and letters show: decimal.
      {1, "", 1000000, 2, "1000001"},
      {3, "", 1000000, 2, "1000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title));
    QVX_PageLabel label = Made(doc, c.style, c.prefix, c.start);
    ASSERT_TRUE(Valid(label));
    // Not on any page yet. The title is then counted as if the label began on page 1.
    EXPECT_EQ(label.first_page, -1);
    EXPECT_EQ(Title(label, c.page), c.title);
    EXPECT_EQ(Style(label), c.style);
    EXPECT_EQ(Prefix(label), c.prefix);
    EXPECT_EQ(Start(label), c.start);
  }
  // Roman numerals of a million repeat M a thousand times.
  QVX_PageLabel million = Made(doc, 1, "", 1000000);
  // One million is the last number still shown as numerals; 1000001 in the table above is already
  // decimal.
  EXPECT_EQ(Title(million, 1), std::string(1000, 'M'));
  // A label's first page counts for the title.
  QVX_PageLabel made = Made(doc, 2, "", 5);
  QVX_Obj dict = nullptr;
  ASSERT_OK(QVX_PageLabelGetSDFObj(&made, &dict));
  QVX_PageLabel placed{};
  // Puts the same dictionary, lower-case Roman from 5, on pages 10 to 20. Page 12 is then 5 + 2 =
  // 7, "vii".
  ASSERT_OK(QVX_PageLabelCreateFromObj(dict, 10, 20, &placed));
  EXPECT_EQ(Title(placed, 10), "v");
  EXPECT_EQ(Title(placed, 12), "vii");
  // The range does not limit the title: page 8 lies before it and is counted backwards, 5 - 2 = 3.
  // Only page numbers below 1 are refused.
  EXPECT_EQ(Title(placed, 8), "iii");
  QVX_UString text = nullptr;
  EXPECT_EQ(Failure(QVX_PageLabelGetLabelTitle(&placed, 0, &text)),
            "QVX_PageLabelGetLabelTitle: page 0 is no page number (pages count from 1)");
  QVX_PageLabel far_before{};
  ASSERT_OK(QVX_PageLabelCreateFromObj(dict, 100, -1, &far_before));
  // 5 + (1 - 100) = -94, which has no Roman form.
  EXPECT_EQ(Title(far_before, 1), "-94");  // below 1: decimal
}

TEST(PageLabel, TheNullLabelAndTheStructureRules) {
  // Filled with junk so that the checks below prove each field was overwritten.
  QVX_PageLabel none{reinterpret_cast<QVX_Obj>(1), 7, 7};
  ASSERT_OK(QVX_PageLabelCreateFromObj(nullptr, -1, -1, &none));
  EXPECT_EQ(none.mp_obj, nullptr);
  EXPECT_EQ(none.first_page, -1);
  EXPECT_FALSE(Valid(none));
  // Non-null beforehand, so the null found afterwards must have been written by the call.
  QVX_Obj obj = reinterpret_cast<QVX_Obj>(1);
  EXPECT_OK(QVX_PageLabelGetSDFObj(&none, &obj));
  EXPECT_EQ(obj, nullptr);
  int number = 0;
  EXPECT_OK(QVX_PageLabelGetLastPageNum(&none, &number));
  EXPECT_EQ(number, -1);
  QVX_UString text = nullptr;
  EXPECT_EQ(Failure(QVX_PageLabelGetLabelTitle(&none, 1, &text)),
            "QVX_PageLabelGetLabelTitle: the page label is not valid (it has no label dictionary)");
  EXPECT_EQ(Failure(QVX_PageLabelSetStyle(&none, 0)),
            "QVX_PageLabelSetStyle: the page label is not valid (it has no label dictionary)");
  EXPECT_EQ(Failure(QVX_PageLabelIsValid(nullptr, nullptr)), "QVX_PageLabelIsValid: null result pointer");
  QVX_Bool flag = 0;
  EXPECT_EQ(Failure(QVX_PageLabelIsValid(nullptr, &flag)), "QVX_PageLabelIsValid: null page label");

  Doc doc(Pages(1));
  QVX_PageLabel label = Made(doc, 0, "a", 3);
  QVX_PageLabel copy{};
  ASSERT_OK(QVX_PageLabelAssign(&copy, &label));
  // Assigning copies the handle, not the dictionary, so a change through either label shows in
  // both.
  EXPECT_EQ(copy.mp_obj, label.mp_obj);
  ASSERT_OK(QVX_PageLabelSetStyle(&copy, 3));
  EXPECT_EQ(Style(label), 3);  // one dictionary
  EXPECT_EQ(Failure(QVX_PageLabelSetStyle(&label, 6)), "QVX_PageLabelSetStyle: style 6 is none of 0 (decimal) to 5 (none)");
  EXPECT_EQ(Failure(QVX_PageLabelSetStart(&label, 0)), "QVX_PageLabelSetStart: start 0 is below 1 (labels count from 1)");
  Text empty("");
  // An empty prefix and style 5 are stored by leaving /P and /S out, which the loop below checks.
  ASSERT_OK(QVX_PageLabelSetPrefix(&label, empty));
  ASSERT_OK(QVX_PageLabelSetStyle(&label, 5));
  QVX_Obj dict = nullptr, found = nullptr;
  ASSERT_OK(QVX_PageLabelGetSDFObj(&label, &dict));
  for (const char* key : {"P", "S"}) {
    ASSERT_OK(QVX_ObjFindObj(dict, key, &found));
    EXPECT_EQ(found, nullptr) << key;
  }
  EXPECT_EQ(Failure(QVX_PageLabelCreate(reinterpret_cast<QVX_SDFDoc>(doc.handle), 9, empty, 1, &label)),
            "QVX_PageLabelCreate: style 9 is none of 0 (decimal) to 5 (none)");
  // A label whose document is gone reads as no label and refuses the rest.
  QVX_PageLabel orphan{};
  {
    // The inner scope closes the document while the label outlives it, so its mp_obj names a
    // dictionary that is gone. Asking whether it is valid still succeeds and answers no; reading
    // its start fails.
    Doc other(Pages(1));
    orphan = Made(other, 0, "", 1);
  }
  EXPECT_FALSE(Valid(orphan));
  EXPECT_EQ(Failure(QVX_PageLabelGetStart(&orphan, &number)),
            "QVX_PageLabelGetStart: the page label's dictionary is gone (its document is closed, or it was freed)");
  QVX_ObjSet set = nullptr;
  QVX_Obj array = nullptr;
  ASSERT_OK(QVX_ObjSetCreate(&set));
  ASSERT_OK(QVX_ObjSetCreateArray(set, &array));
  EXPECT_EQ(Failure(QVX_PageLabelCreateFromObj(array, 1, 1, &orphan)),
            "QVX_PageLabelCreateFromObj: the object of a page label must be a dictionary");
  // The set was created through a bare handle, so it is destroyed by hand, after the last use of
  // the array in it.
  ASSERT_OK(QVX_ObjSetDestroy(set));
}

// ---- The document's labels ----

TEST(PageLabels, ThirtyPagesInEveryStyleReadAsQpdfReadsThemAndGiveTheirTitles) {
  Doc doc(Pages(30));
  Set(doc, 1, 2, "", 1);
  Set(doc, 5, 0, "Ch1-", 1);
  Set(doc, 10, 1, "", 40);
  // Starts at 25 so that the six pages cross the end of the alphabet: Y, Z, then 27 to 30 as AA to
  // DD.
  Set(doc, 15, 3, "App-", 25);
  Set(doc, 21, 4, "", 1);
  Set(doc, 25, 5, "Cover", 1);
  Set(doc, 28, 0, "\xCE\x95-", 998);
  const char* const titles[30] = {"i",     "ii",    "iii",   "iv",    "Ch1-1", "Ch1-2", "Ch1-3", "Ch1-4",
                                  "Ch1-5", "XL",    "XLI",   "XLII",  "XLIII", "XLIV",  "App-Y", "App-Z",
                                  "App-AA", "App-BB", "App-CC", "App-DD", "a",    "b",     "c",     "d",
                                  "Cover", "Cover", "Cover", "\xCE\x95-998", "\xCE\x95-999", "\xCE\x95-1000"};
  const int firsts[30] = {1, 1, 1, 1, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15,
                          15, 15, 15, 15, 15, 21, 21, 21, 21, 25, 25, 25, 28, 28, 28};
  // One entry for each run of equal values in firsts: a label ends on the page before the next one
  // starts, and the last ends on page 30.
  const int lasts[] = {4, 9, 14, 20, 24, 27, 30};
  for (QVX_UInt32 flags : {0u, 32u}) {
    SCOPED_TRACE(flags);
    const std::string saved = pagetest::Save(doc, flags);
    auto pdf = Qpdf(saved);
    ASSERT_TRUE(pdf);
    // Reopened from the saved bytes, so the comparison covers what was written and not what the
    // first document holds in memory.
    Doc again(pagetest::Open(saved));
    ExpectLabelsAsQpdfReadsThem(again, *pdf);
    int run = 0;
    for (int page = 1; page <= 30; ++page) {
      const QVX_PageLabel label = LabelAt(again, page);
      EXPECT_EQ(Title(label, page), titles[page - 1]) << page;
      EXPECT_EQ(label.first_page, firsts[page - 1]) << page;
      // Moves on when the first page changes, and has to come before lasts is read: at page 5 the
      // first page goes from 1 to 5, run becomes 1 and the expected last page is 9.
      if (page > 1 && firsts[page - 1] != firsts[page - 2]) ++run;
      EXPECT_EQ(label.last_page, lasts[run]) << page;
    }
  }
  // Outside the document: no label.
  for (int page : {0, 31, -5}) EXPECT_FALSE(Valid(LabelAt(doc, page))) << page;
}

TEST(PageLabels, SettingAndRemovingKeepPageOneLabelledAndTheCallersLabelNamesWhatTheTreeHolds) {
  Doc doc(Pages(6));
  EXPECT_FALSE(Valid(LabelAt(doc, 1)));
  QVX_PageLabel label = Made(doc, 1, "P", 2);
  // Setting the label also fills in the caller's range. No label follows page 4, so it runs to
  // page 6, the end of the document.
  ASSERT_OK(QVX_PDFDocSetPageLabel(doc, 4, &label));
  EXPECT_EQ(label.first_page, 4);
  EXPECT_EQ(label.last_page, 6);
  // The caller's label is what the tree holds: a change shows in the document.
  ASSERT_OK(QVX_PageLabelSetStart(&label, 7));
  // Page 5 is one past the label's first page: 7 + 1 = 8, "VIII" after the prefix "P".
  EXPECT_EQ(Title(LabelAt(doc, 5), 5), "PVIII");
  // Page 1 got a decimal label, as PDF requires.
  QVX_PageLabel first = LabelAt(doc, 2);
  EXPECT_EQ(first.first_page, 1);
  EXPECT_EQ(first.last_page, 3);
  EXPECT_EQ(Title(first, 2), "2");
  // A label of another document comes over as its entries alone.
  Doc other(Pages(1));
  QVX_PageLabel foreign = Made(other, 4, "z", 3);
  QVX_Obj foreign_dict = foreign.mp_obj;
  ASSERT_OK(QVX_PDFDocSetPageLabel(doc, 6, &foreign));
  // The caller's struct now names the dictionary made in this document, no longer the one in the
  // other.
  EXPECT_NE(foreign.mp_obj, foreign_dict);
  EXPECT_EQ(Title(LabelAt(doc, 6), 6), "zc");
  // Ranges follow from the neighbouring entries: the label on page 4 reached page 6 until one was
  // set there.
  EXPECT_EQ(LabelAt(doc, 5).last_page, 5);
  EXPECT_EQ(Failure(QVX_PDFDocSetPageLabel(doc, 7, &foreign)),
            "QVX_PDFDocSetPageLabel: page 7 is not a page of the document (it has 6 pages)");
  QVX_PageLabel none{};
  ASSERT_OK(QVX_PageLabelCreateFromObj(nullptr, -1, -1, &none));
  EXPECT_EQ(Failure(QVX_PDFDocSetPageLabel(doc, 1, &none)),
            "QVX_PDFDocSetPageLabel: the page label is not valid (it has no label dictionary)");
  // Removing page 1's label while others remain gives it decimal numbers.
  ASSERT_OK(QVX_PDFDocRemovePageLabel(doc, 4));
  // With its own label gone, page 5 falls back into the range of page 1's decimal label.
  EXPECT_EQ(Title(LabelAt(doc, 5), 5), "5");
  // Page 3 is covered by page 1's label, but no label starts on it. Removing goes by the starting
  // page and does not touch the covering label.
  ASSERT_OK(QVX_PDFDocRemovePageLabel(doc, 3));  // none there: nothing changes
  ASSERT_OK(QVX_PDFDocRemovePageLabel(doc, 1));
  EXPECT_EQ(Title(LabelAt(doc, 2), 2), "2");
  EXPECT_EQ(Title(LabelAt(doc, 6), 6), "zc");
  // Page 6 has to go first: while it is labelled, removing page 1's label only puts a decimal one
  // in its place.
  ASSERT_OK(QVX_PDFDocRemovePageLabel(doc, 6));
  ASSERT_OK(QVX_PDFDocRemovePageLabel(doc, 1));  // the last one: /PageLabels goes
  QVX_Obj root = nullptr, tree = nullptr;
  ASSERT_OK(QVX_PDFDocGetRoot(doc, &root));
  // A missing key is no error: the call succeeds and leaves null in tree.
  ASSERT_OK(QVX_ObjFindObj(root, "PageLabels", &tree));
  EXPECT_EQ(tree, nullptr);
  EXPECT_EQ(Failure(QVX_PDFDocRemovePageLabel(doc, 0)),
            "QVX_PDFDocRemovePageLabel: page 0 is no page number (pages count from 1)");
  const std::string saved = pagetest::Save(doc, 0);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  EXPECT_FALSE(QPDFPageLabelDocumentHelper(*pdf).hasPageLabels());
}

TEST(PageLabels, ManyLabelsSplitTheTreeAndStillReadAsQpdfReadsThem) {
  Doc doc(Pages(200));
  // Runs backwards over pages 200, 197 and so on down to 2, so new entries go in ahead of those
  // set before. Even pages get style 2 without a prefix, odd ones style 5 with "o". Page 1 is not
  // in the loop and gets its decimal label when the first one is set.
  for (int page = 200; page >= 1; page -= 3) Set(doc, page, page % 6, page % 2 ? "o" : "", page);
  const std::string saved = pagetest::Save(doc, 0);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  // Makes sure the labels really were split over child nodes; a flat /Nums array would leave that
  // path untested.
  EXPECT_TRUE(pdf->getRoot().getKey("/PageLabels").hasKey("/Kids"));
  Doc again(pagetest::Open(saved));
  ExpectLabelsAsQpdfReadsThem(again, *pdf);
}

TEST(PageLabels, DamagedLabelTreesReadAsWellAsTheyGo) {
  struct Case {
    const char* name;
    std::vector<std::string> extra;  // objects 4 on; /PageLabels is object 4
    std::vector<std::string> titles;  // of pages 1 to 6; "-" for no label
    bool qpdf_agrees;  // qpdf trusts /Limits and the order of entries
  };
  // Tree keys count pages from 0, so key 2 is page 3. Entries are found whatever /Limits or their
  // order say. A start that is no integer reads as 1, while an integer 0 is kept, giving "0" and
  // then "1". A value that is no dictionary still ends the label before it, so pages 4 and 5 have
  // none. Keys that are negative or no integers are passed over. An empty title list means that
  // reading must fail.
  const Case cases[] = {
      {"wrong limits",
       {"<< /Kids [5 0 R 6 0 R] >>", "<< /Limits [100 200] /Nums [0 << /S /r >> 2 << /S /D /St 5 >>] >>",
        "<< /Limits [0 1] /Nums [4 << /S /A /P (x) >>] >>"},
       {"i", "ii", "5", "6", "xA", "xB"},
       false},
      {"a non-integer start",
       {"<< /Nums [0 << /S /D /St 2.5 >> 3 << /S /D /St (7) >> 4 << /S /D /St 0 >>] >>"},
       {"1", "2", "3", "1", "0", "1"},
       true},
      {"a value that is no dictionary", {"<< /Nums [0 << /S /D >> 3 (x) 5 << /S /a >>] >>"},
       {"1", "2", "3", "-", "-", "a"}, true},
      {"unsorted entries", {"<< /Nums [3 << /S /R >> 0 << /S /D /P (p) >>] >>"},
       {"p1", "p2", "p3", "I", "II", "III"}, false},
      {"no label for the first pages", {"<< /Nums [2 << /S /D /St 10 >>] >>"},
       {"-", "-", "10", "11", "12", "13"}, true},
      {"keys that are no integers",
       {"<< /Nums [0 << /S /D >> 1.5 << /S /R >> (2) << /S /R >> -1 << /S /a >>] >>"},
       {"1", "2", "3", "4", "5", "6"}, true},
      {"a /Kids cycle", {"<< /Kids [5 0 R] >>", "<< /Kids [4 0 R] /Nums [0 << /S /D >>] >>"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Object n is bodies[n - 1]. The page tree, object 2, stays empty until its kids have numbers,
    // and object 3 is a page outside the tree that keeps the label objects starting at 4.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R /PageLabels 4 0 R >>", "",
                                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
    bodies.insert(bodies.end(), c.extra.begin(), c.extra.end());
    // Six pages, the objects after the tree's.
    std::string kids;
    for (int i = 0; i < 6; ++i) {
      bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
      // Taken after the push, so the size is the number of the page just added: with one label
      // object the first page is object 5.
      kids += std::to_string(bodies.size()) + " 0 R ";
    }
    bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 6 >>";
    const std::string file = pagetest::MakePdf(bodies);
    Doc doc(pagetest::Open(file));
    ASSERT_EQ(pagetest::Count(doc), 6);
    if (c.titles.empty()) {
      QVX_PageLabel label{};
      EXPECT_EQ(Failure(QVX_PDFDocGetPageLabel(doc, 1, &label)),
                "QVX_PDFDocGetPageLabel: the number tree's /Kids form a cycle");
      continue;
    }
    for (int page = 1; page <= 6; ++page) {
      const QVX_PageLabel label = LabelAt(doc, page);
      // Valid is asked first, because a title for a page without a label is an error.
      EXPECT_EQ(Valid(label) ? Title(label, page) : "-", c.titles[page - 1]) << page;
    }
    if (c.qpdf_agrees) {
      auto pdf = Qpdf(file);
      ASSERT_TRUE(pdf);
      ExpectLabelsAsQpdfReadsThem(doc, *pdf);
    }
  }
}

// ---- Real files ----

TEST(PageLabelsCorpus, TheLabelsOfEveryFileReadAsQpdfReadsThem) {
  const auto files = doctest::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  int labelled = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = doctest::ReadBytes(path);
    auto pdf = Qpdf(bytes);
    QVX_PDFDoc handle = nullptr;
    // Files that either library refuses are passed over. A non-null return is an error, and our
    // side is not tried when qpdf has already failed.
    if (!pdf || QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &handle))
      continue;
    Doc doc(handle);
    int count = 0;
    if (QVX_PDFDocGetPageCount(doc, &count) != nullptr) continue;  // locked: needs a password
    // Only files whose pages both read alike are compared page by page.
    std::size_t qpdf_count = 0;
    try {
      qpdf_count = pdf->getAllPages().size();
    } catch (const std::exception&) {
      continue;  // qpdf refuses the page tree
    }
    // With different page counts the same number could mean different pages, and the comparison
    // would say nothing about labels.
    if (static_cast<std::size_t>(count) != qpdf_count) continue;
    if (QPDFPageLabelDocumentHelper(*pdf).hasPageLabels()) ++labelled;
    ExpectLabelsAsQpdfReadsThem(doc, *pdf);
  }
  // Files without labels pass with null on both sides, so at least four with labels must have
  // reached the comparison for the run to count. A corpus with fewer fails here; only an empty one
  // is skipped.
  EXPECT_GE(labelled, 4);
}
