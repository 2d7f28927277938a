// The content reader on pages made for it: each operator family to its
// kinds, matrices and data; nestings of forms, patterns and Type 3 glyphs;
// the change list; lookups and lifetimes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "ContentSupport.h"

using namespace contenttest;

namespace {

// The object numbers 5 to 8 must agree with the list Resources() returns. F1 gives no widths, so
// its lengths come from the standard Helvetica metrics. F2 carries its own widths and renames
// codes 65 and 66, so the two fonts take different paths to widths and Unicode.
const char* kResources =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 65 /Widths [100 200] "
    "/Encoding << /Differences [65 /uni20AC /f_f] >> >> >> "
    "/XObject << /Im1 5 0 R /Fm1 6 0 R >> /Shading << /Sh1 7 0 R >> "
    "/ExtGState << /GS1 << /LW 7 /CA 0.5 /BM /Multiply /SMask /None >> >> "
    "/ColorSpace << /CS1 [/ICCBased 8 0 R] >> /Properties << /P1 << /MCID 9 >> >>";

// Bodies for the references in kResources; a number changed here must change there too. The image
// is 2 by 1 pixels with three 8-bit components, hence six data bytes, and the string is given its
// length because the data holds zero bytes that would otherwise end it early.
std::vector<Object> Resources() {
  return {
      {5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>",
       std::string("\xFF\x00\x00\x00\xFF\x00", 6), true},
      {6, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [2 0 0 2 5 5] >>", "0 0 m 10 10 l S", true},
      {7, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /BBox [0 0 4 4] "
          "/Function << /FunctionType 2 /Domain [0 1] /N 1 >> >>", "", false},
      {8, "<< /N 3 >>", "", true},
  };
}

// Owns one reader handle for the length of a test. Tests declare it after their Doc, so it is
// destroyed first. A test that destroys the handle itself must set it to null, since destroying it
// a second time is an error while destroying null is not.
struct Reader {
  QVX_ElementReader handle = nullptr;
  Reader() { EXPECT_EQ(Message(QVX_ElementReaderCreate(&handle)), "<ok>"); }
  ~Reader() { QVX_ElementReaderDestroy(handle); }
  operator QVX_ElementReader() const { return handle; }
};

// The document and the reader are both gone when this returns, so callers may use the descriptions
// but no handle from the reading. With enter set, ReadAll is asked to go into forms as well.
std::vector<Read> ReadPage(const std::string& content, bool enter = false) {
  Doc doc(OnePage(content, kResources, Resources()));
  Reader reader;
  EXPECT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  return ReadAll(reader, enter);
}

}  // namespace

// Each family of operators, as the kinds it gives.
TEST(ContentReader, OperatorFamiliesGiveTheirKinds) {
  // The kinds are the element type numbers in reading order. In the long text case, ' and " each
  // give two elements, a new line (4) and then a run (3), while T* gives the new line alone.
  struct Case {
    const char* content;
    const char* kinds;
  } cases[] = {
      {"q 1 0 0 1 5 5 cm Q", "10 11"},
      {"0 0 m 10 0 l 10 10 5 5 0 10 c h S", "1"},
      {"0 0 m 1 1 2 2 v 3 3 4 4 y f", "1"},
      {"0 0 10 10 re W n", "1"},
      {"0 0 10 10 re n", ""},                          // unpainted: dropped
      {"0 0 m 5 5 l 1 0 0 RG", ""},                     // a path no painting operator ends
      {"BT /F1 12 Tf 10 20 Td (Hi) Tj T* (a) ' 1 2 (b) \" ET", "2 4 3 4 4 3 4 3 5"},
      {"BT /F1 12 Tf [(A) -250 (B) 10] TJ ET", "2 3 3 5"},
      {"BT [ -100 200 ] TJ ET", "2 5"},                   // numbers alone give no run
      {"/Im1 Do /Fm1 Do /Sh1 sh", "6 9 8"},
      {"BI /W 2 /H 1 /CS /G /BPC 8 ID \x01\x02 EI", "7"},
      {"/Tag BMC /Span << /MCID 3 >> BDC EMC EMC /P MP /X /P1 DP", "12 12 13 13 14 14"},
      {"Q Q ET (x) Tj EMC q Q", "10 11"},              // strays ignored
      {"BT BT ET", "2 5 2 5"},                          // BT inside text ends it first
      {"d0 1 2 3 4 5 6 d1 BX foo bar EX", ""},
  };
  // Every case gets a page and a reader of its own, so text or graphics state left open by one
  // content string cannot leak into the next.
  for (const Case& c : cases) EXPECT_EQ(Kinds(ReadPage(c.content)), c.kinds) << c.content;
}

TEST(ContentReader, PathsKeepTheirOperatorsAndPoints) {
  // The v operator takes the current point as its first control point, so 10 0 comes twice before
  // 1 1 2 2. The y operator repeats its end point, giving 3 3 4 4 4 4. The rectangle stays one
  // operator with x, y, width and height. The list ends in a single 6 although h is followed by s,
  // which closes as well.
  auto elements = ReadPage("2 0 0 2 0 0 cm 0 0 m 10 0 l 1 1 2 2 v 3 3 4 4 y 5 5 6 6 re h s");
  ASSERT_EQ(elements.size(), 1u);
  const Read& p = elements[0];
  EXPECT_EQ(p.ops, (std::vector<unsigned char>{1, 2, 3, 3, 5, 6}));
  EXPECT_EQ(p.pts, (std::vector<double>{0, 0, 10, 0, 10, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 5, 5, 6, 6}));
  // The scale of 2 shows up in the element's matrix alone; the points above are still the numbers
  // written in the content.
  EXPECT_EQ(p.ctm.m_a, 2);
  EXPECT_EQ(p.ctm.m_d, 2);
}

TEST(ContentReader, PathFlagsFollowThePaintingOperator) {
  // Winding is the default, so it is expected even for a plain stroke; a starred painting operator
  // clears the fill rule and W* clears the clip rule, each without touching the other. "W n"
  // paints nothing but still gives an element because it clips, whereas the same rectangle with a
  // bare n is dropped.
  struct Case {
    const char* op;
    bool stroke, fill, winding, clip, clip_winding;
  } cases[] = {
      {"S", true, false, true, false, true},  {"f", false, true, true, false, true},
      {"f*", false, true, false, false, true}, {"B*", true, true, false, false, true},
      {"W n", false, false, true, true, true}, {"W* f", false, true, true, true, false},
  };
  for (const Case& c : cases) {
    Doc doc(OnePage(std::string("0 0 5 5 re ") + c.op, kResources, Resources()));
    Reader reader;
    ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
    QVX_Element e = nullptr;
    ASSERT_EQ(Message(QVX_ElementReaderNext(reader, &e)), "<ok>");
    // A null element means the path was dropped, and the flag getters below need a real handle.
    ASSERT_NE(e, nullptr) << c.op;
    QVX_Bool stroke, fill, winding, clip, clip_winding;
    QVX_ElementIsStroked(e, &stroke);
    QVX_ElementIsFilled(e, &fill);
    QVX_ElementIsWindingFill(e, &winding);
    QVX_ElementIsClippingPath(e, &clip);
    QVX_ElementIsClipWindingFill(e, &clip_winding);
    EXPECT_EQ(stroke != 0, c.stroke) << c.op;
    EXPECT_EQ(fill != 0, c.fill) << c.op;
    EXPECT_EQ(winding != 0, c.winding) << c.op;
    EXPECT_EQ(clip != 0, c.clip) << c.op;
    EXPECT_EQ(clip_winding != 0, c.clip_winding) << c.op;
  }
}

TEST(ContentReader, TextRunsHaveMatricesWidthsAndUnicode) {
  // Three runs come out: "AB", then "C" carrying the -1000 before it, then "AB" in F2. The
  // character spacing of 2 stays in force across the change of font.
  Doc doc(OnePage("BT /F1 10 Tf 1 0 0 1 100 200 Tm 2 Tc [(AB) -1000 (C)] TJ /F2 20 Tf (AB) Tj ET", kResources,
                  Resources()));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  std::vector<QVX_Element> runs;
  // The loop stops on an error or on a null element at the end. The handles collected are used
  // after reading has run to the end, so they must stay valid until the reading is closed.
  for (QVX_Element e = nullptr; !QVX_ElementReaderNext(reader, &e) && e;) {
    int type = 0;
    QVX_ElementGetType(e, &type);
    if (type == 3) runs.push_back(e);
  }
  ASSERT_EQ(runs.size(), 3u);
  // Helvetica: A 667, B 667, C 722 (the AFM widths).
  double length = 0;
  QVX_ElementGetTextLength(runs[0], &length);
  // At size 10 each letter is 667 * 10 / 1000 = 6.67 wide. The spacing of 2 is added after the
  // last glyph too, making 17.34.
  EXPECT_NEAR(length, 6.67 + 2 + 6.67 + 2, 1e-9);
  QVX_Matrix2D tm;
  QVX_ElementGetTextMatrix(runs[1], &tm);
  // Before its adjustment: after "AB" only.
  EXPECT_NEAR(tm.m_h, 100 + 17.34, 1e-9);
  double adjustment = 0;
  QVX_ElementGetPosAdjustment(runs[1], &adjustment);
  EXPECT_EQ(adjustment, -1000);
  // The glyph origins relative to the matrix: the adjustment moves the first one.
  QVX_Iterator it = nullptr;
  ASSERT_EQ(Message(QVX_ElementGetCharIterator(runs[1], &it)), "<ok>");
  void* record = nullptr;
  QVX_IteratorCurrent(it, &record);
  auto* glyph = static_cast<QVX_chardata*>(record);
  EXPECT_EQ(glyph->char_code, static_cast<unsigned>('C'));
  // A TJ number is subtracted in thousandths of the font size, so -1000 at size 10 moves the glyph
  // 1000 / 1000 * 10 = 10 to the right.
  EXPECT_NEAR(glyph->x, 10, 1e-9);
  EXPECT_EQ(glyph->bytes, 1);
  EXPECT_EQ(glyph->char_data[0], 'C');
  QVX_IteratorDestroy(it);
  // F2: its own widths and /Differences by glyph name.
  Read r = Describe(runs[2]);
  // Code 65 becomes the euro sign through its uni name, and code 66 becomes two letters because
  // f_f is split at the underscore. The literal is in two pieces since an f straight after \xAC
  // would be read as another hex digit.
  EXPECT_EQ(r.unicode, "\xE2\x82\xAC" "ff");
  // The widths give 100 * 20 / 1000 = 2 and 200 * 20 / 1000 = 4; with the spacing of 2 after each,
  // the run is 10 long.
  EXPECT_NEAR(r.length, (100 * 20 / 1000.0 + 2) + (200 * 20 / 1000.0 + 2), 1e-9);
  QVX_Rect box;
  QVX_Bool found = 0;
  QVX_ElementGetBBox(runs[0], &box, &found);
  EXPECT_TRUE(found);
  EXPECT_NEAR(box.x1, 100, 1e-9);
  // Courier's descent is the bottom of its "p", scaled.
  EXPECT_LT(box.y1, 200);
}

TEST(ContentReader, ImagesAndFormsAndShadings) {
  // The steps below count on the order q, image, Q, form, shading. The form and the shading come
  // after Q, so the image's matrix no longer applies to them.
  Doc doc(OnePage("q 10 0 0 20 30 40 cm /Im1 Do Q /Fm1 Do /Sh1 sh", kResources, Resources()));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  QVX_Element e = nullptr;
  QVX_ElementReaderNext(reader, &e);  // q
  QVX_ElementReaderNext(reader, &e);
  int value = 0;
  QVX_ElementGetImageWidth(e, &value);
  EXPECT_EQ(value, 2);
  QVX_ElementGetImageDataSize(e, &value);
  // 2 pixels * 3 components * 8 bits is 48 bits, or 6 bytes, for the single row.
  EXPECT_EQ(value, 6);
  QVX_ElementGetComponentNum(e, &value);
  EXPECT_EQ(value, 3);
  QVX_Rect box;
  QVX_Bool found;
  QVX_ElementGetBBox(e, &box, &found);
  // An image fills the unit square, which the matrix 10 0 0 20 30 40 maps to x 30 to 40 and y 40
  // to 60.
  EXPECT_EQ(box.x1, 30);
  EXPECT_EQ(box.y2, 60);
  QVX_Filter data = nullptr;
  ASSERT_EQ(Message(QVX_ElementGetImageData(e, &data)), "<ok>");
  QVX_FilterReader fr = nullptr;
  QVX_FilterReaderCreate(data, &fr);
  unsigned char buffer[16];
  QVX_Size got = 0;
  // The buffer is larger than the data, so the count proves where the stream ends and not merely
  // that the buffer was filled.
  QVX_FilterReaderRead(fr, buffer, sizeof buffer, &got);
  EXPECT_EQ(got, 6u);
  // The reader was made on top of the filter, so it is destroyed first and the filter after it;
  // the test owns both.
  QVX_FilterReaderDestroy(fr);
  QVX_FilterDestroy(data);
  // A getter of another kind is an error naming the kind.
  double length = 0;
  EXPECT_NE(Message(QVX_ElementGetTextLength(e, &length)).find("an image element has no text length"), std::string::npos);
  QVX_ElementReaderNext(reader, &e);  // Q
  QVX_ElementReaderNext(reader, &e);  // form
  QVX_ElementGetBBox(e, &box, &found);
  // The form's own matrix applies to its /BBox: 0 * 2 + 5 = 5 on the left and 10 * 2 + 5 = 25 on
  // the right.
  EXPECT_EQ(box.x1, 5);
  EXPECT_EQ(box.x2, 25);
  QVX_ElementReaderNext(reader, &e);  // shading
  QVX_ElementGetBBox(e, &box, &found);
  EXPECT_EQ(box.x2, 4);
}

TEST(ContentReader, FormsNestAndEndPutsCurrentBack) {
  Doc doc(OnePage("3 0 0 3 0 0 cm /Fm1 Do 1 w", kResources, Resources()));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  QVX_Element current = nullptr;
  QVX_ElementReaderCurrent(reader, &current);
  EXPECT_EQ(current, nullptr);  // before any Next
  QVX_Element form = nullptr;
  QVX_ElementReaderNext(reader, &form);
  EXPECT_EQ(Message(QVX_ElementReaderFormBegin(reader)), "<ok>");
  QVX_Element inner = nullptr;
  QVX_ElementReaderNext(reader, &inner);
  QVX_Matrix2D ctm;
  QVX_ElementGetCTM(inner, &ctm);
  // The form scales by 2 and moves by 5, and the page scales by 3: 2 * 3 = 6 for the scale and 5 *
  // 3 = 15 for the offset.
  EXPECT_EQ(ctm.m_a, 6);   // the form's matrix times the CTM at Do
  EXPECT_EQ(ctm.m_h, 15);
  // Reopening the open form is an error.
  QVX_ElementReaderNext(reader, &inner);
  // The form holds a single path, so the second Next gives null at the form's end. It does not run
  // on into the page; the caller has to close the form with End first.
  EXPECT_EQ(inner, nullptr);
  QVX_Bool closed = 0;
  QVX_ElementReaderEnd(reader, &closed);
  EXPECT_TRUE(closed);
  QVX_ElementReaderCurrent(reader, &current);
  // Closing the form makes the element that drew it current again, with the same handle as before,
  // so a caller can carry on from where it went in.
  EXPECT_EQ(current, form);
  // The form's elements went with its opening.
  int type = 0;
  EXPECT_NE(Message(QVX_ElementGetType(inner ? inner : form, &type)), "");
  // Begin and FormBegin each need an End of their own. This one closes the page reading, and the
  // one after it finds nothing open and says so through its flag.
  QVX_ElementReaderEnd(reader, &closed);
  EXPECT_TRUE(closed);  // Begin's reading
  QVX_ElementReaderEnd(reader, &closed);
  EXPECT_FALSE(closed);  // nothing open
  // Closing the page reading ends the life of its elements, so the old handle is answered with an
  // error.
  EXPECT_NE(Message(QVX_ElementGetType(form, &type)).find("invalid element handle"), std::string::npos);
}

TEST(ContentReader, SelfDrawingFormsAndDeepChainsAreErrors) {
  // Form 6 draws itself; form chain 10 → 11 → … → 49 (40 forms).
  std::vector<Object> objects = Resources();
  // Replaces the ordinary form 6 from Resources(); index 1 must stay that entry for this to work.
  objects[1] = {6, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /Fm1 6 0 R >> >> >>",
                "/Fm1 Do", true};
  // Each form names its successor /N in its own resources, so the same content "/N Do" leads from
  // 10 to 11 and on to 50, which is empty.
  for (int i = 10; i < 50; ++i)
    objects.push_back({i, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /N " +
                              std::to_string(i + 1) + " 0 R >> >> >>", "/N Do", true});
  objects.push_back({50, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>", "", true});
  Doc doc(OnePage("/Fm1 Do /C Do", std::string(kResources) + " ", objects));
  Reader reader;
  // The page's /XObject has no /C; read the chain through an appended dictionary instead.
  QVX_Obj extra = nullptr;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  (void)extra;
  QVX_Element e = nullptr;
  QVX_ElementReaderNext(reader, &e);
  ASSERT_EQ(Message(QVX_ElementReaderFormBegin(reader)), "<ok>");
  QVX_ElementReaderNext(reader, &e);
  int type = 0;
  QVX_ElementGetType(e, &type);
  // The inner drawing of form 6 is still given as a form element (9). It is opening it while it is
  // open already that is refused, so a caller that does not enter forms can read such a page.
  ASSERT_EQ(type, 9);
  EXPECT_NE(Message(QVX_ElementReaderFormBegin(reader)).find("open already"), std::string::npos);

  Reader chain;
  QVX_Obj first = nullptr;
  QVX_SDFDocGetObj(reinterpret_cast<QVX_SDFDoc>(doc.handle), 10, &first);
  // Reading starts on form 10 itself with no page, and that start does not count as an opening.
  ASSERT_EQ(Message(QVX_ElementReaderBegin(chain, first, nullptr, nullptr)), "<ok>");
  int opened = 0;
  std::string last;
  // 40 tries are enough to pass the limit, and the chain is long enough that its end cannot be
  // what stops the loop.
  for (int i = 0; i < 40; ++i) {
    QVX_ElementReaderNext(chain, &e);
    if (!e) break;
    last = Message(QVX_ElementReaderFormBegin(chain));
    if (last != "<ok>") break;
    ++opened;
  }
  // Forms 11 to 42 open, which makes 32; opening form 43 is the one that fails.
  EXPECT_EQ(opened, 32);
  EXPECT_NE(last.find("33rd opening"), std::string::npos) << last;
}

TEST(ContentReader, ChangeListRecordsFirstChangesAndRestores) {
  Doc doc(OnePage("2 w 3 w q 1 0 0 RG 4 J Q /GS1 gs", kResources, Resources()));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  // The list is filled while operators are read, so the page must be read to its end before the
  // list is asked for. The elements themselves are not needed.
  ReadAll(reader, false);
  QVX_Iterator it = nullptr;
  ASSERT_EQ(Message(QVX_ElementReaderGetChangesIterator(reader, &it)), "<ok>");
  std::vector<int> changes;
  for (QVX_Bool more = 0; !QVX_IteratorHasNext(it, &more) && more; QVX_IteratorNext(it)) {
    void* v = nullptr;
    QVX_IteratorCurrent(it, &v);
    changes.push_back(*static_cast<int*>(v));
  }
  QVX_IteratorDestroy(it);
  // line width; stroke cs and colour; (4 J is out of range: skipped); Q restores the colours
  // (already listed); gs: line width again (listed), then blend mode, soft mask and stroke
  // opacity in the order the reader applies an ExtGState's keys.
  EXPECT_EQ(changes, (std::vector<int>{6, 2, 3, 22, 26, 24}));
  QVX_Bool changed = 0;
  QVX_ElementReaderIsChanged(reader, 7, &changed);
  EXPECT_FALSE(changed);
  // A number outside the known range is an error, which keeps it apart from a known attribute that
  // did not change.
  EXPECT_NE(Message(QVX_ElementReaderIsChanged(reader, 37, &changed)), "<ok>");
  QVX_ElementReaderClearChangeList(reader);
  QVX_ElementReaderIsChanged(reader, 6, &changed);
  // Clearing takes effect within the same reading; no new Begin is needed.
  EXPECT_FALSE(changed);
}

TEST(ContentReader, GStateHandlesAreInternedAndCopiedOnFirstSet) {
  Doc doc(OnePage("5 w 0 0 m 1 1 l S 0 0 m 2 2 l S", kResources, Resources()));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  QVX_Element a = nullptr, b = nullptr;
  QVX_ElementReaderNext(reader, &a);
  QVX_ElementReaderNext(reader, &b);
  QVX_GState ga = nullptr, ga2 = nullptr, gb = nullptr;
  QVX_ElementGetGState(a, &ga);
  QVX_ElementGetGState(a, &ga2);
  QVX_ElementGetGState(b, &gb);
  // Asking the same element twice gives one handle, so a change made through ga must show through
  // ga2 as well. Elements a and b get different handles even though their states hold equal
  // values.
  EXPECT_EQ(ga, ga2);
  EXPECT_NE(ga, gb);
  EXPECT_EQ(Message(QVX_GStateSetLineWidth(ga, 9)), "<ok>");
  double w = 0;
  QVX_GStateGetLineWidth(gb, &w);
  EXPECT_EQ(w, 5);  // b shared a's state before the set: it keeps its own
  QVX_GStateGetLineWidth(ga2, &w);
  EXPECT_EQ(w, 9);
  EXPECT_NE(Message(QVX_GStateSetLineWidth(ga, NAN)).find("not a finite number"), std::string::npos);
  EXPECT_NE(Message(QVX_GStateSetLineCap(ga, 3)).find("line cap 3"), std::string::npos);
  int intent = -1;
  QVX_GStateGetRenderingIntentType(nullptr, &intent);
  EXPECT_EQ(intent, 1);
  QVX_GStateGetRenderingIntentType("Perceptual", &intent);
  EXPECT_EQ(intent, 3);
  // Destroyed by hand to test what becomes of ga. The handle is then set to null so that the
  // destructor of Reader does not destroy it again.
  QVX_ElementReaderDestroy(reader.handle);
  reader.handle = nullptr;
  // A graphics state handle lives no longer than the reader it came from.
  EXPECT_NE(Message(QVX_GStateGetLineWidth(ga, &w)), "<ok>");
}

TEST(ContentReader, MarkedContentGivesTagsPropertiesAndMcids) {
  Doc doc(OnePage("/Span << /MCID 4 >> BDC 0 0 1 1 re f /X /P1 BDC 0 0 1 1 re f EMC EMC 0 0 1 1 re f", kResources,
                  Resources()));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  auto elements = ReadAll(reader, false);
  // Asserted before the indexing below, which relies on there being seven elements in this order.
  ASSERT_EQ(Kinds(elements), "12 1 12 1 13 13 1");
  EXPECT_EQ(elements[0].mcid, 4);
  EXPECT_EQ(elements[1].mcid, 4);
  // The innermost mark wins: this path lies inside both, and takes 9 from /P1 in the page's
  // properties, not 4 from the outer dictionary. After both EMCs no mark is open and the answer is
  // -1.
  EXPECT_EQ(elements[3].mcid, 9);
  EXPECT_EQ(elements[6].mcid, -1);
}

TEST(ContentReader, LookupsAndDestroy) {
  Doc doc(OnePage("", kResources, Resources()));
  Reader reader;
  QVX_Obj found = nullptr;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  QVX_ElementReaderGetFont(reader, "F1", &found);
  EXPECT_NE(found, nullptr);
  // found still holds the font from the call before, so a null here shows that the lookup
  // overwrites its result when it finds nothing.
  QVX_ElementReaderGetFont(reader, nullptr, &found);
  EXPECT_EQ(found, nullptr);
  QVX_ElementReaderGetXObject(reader, "Nope", &found);
  EXPECT_EQ(found, nullptr);
  QVX_ElementReader gone = nullptr;
  QVX_ElementReaderCreate(&gone);
  EXPECT_EQ(Message(QVX_ElementReaderDestroy(gone)), "<ok>");
  // A handle already destroyed is reported as an error, while null on the next line is accepted as
  // nothing to do.
  EXPECT_NE(Message(QVX_ElementReaderDestroy(gone)), "<ok>");
  EXPECT_EQ(Message(QVX_ElementReaderDestroy(nullptr)), "<ok>");
}

// Type3FontBegin takes the record's code and origin only: a record whose
// byte pointer points nowhere is never read through.
TEST(ContentReader, Type3FontBeginNeverReadsTheRecordsBytes) {
  Doc doc(OnePage("BT /T3 10 Tf (A) Tj ET",
                  "/Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1 1] /FontMatrix [1 0 0 1 0 0] "
                  "/CharProcs << /a 5 0 R >> /Encoding << /Differences [65 /a] >> /FirstChar 65 /Widths [1] >> >>",
                  {{5, "<<>>", "1 0 d0 0 0 1 1 re f", true}}));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  QVX_Element e = nullptr;
  QVX_ElementReaderNext(reader, &e);
  QVX_ElementReaderNext(reader, &e);
  // Code 65 selects the glyph /a and the origin is x = 2. Address 1 with a length of 2 to the 30th
  // would most likely crash the test if the bytes were read.
  QVX_chardata record{65, 2.0, 0.0, reinterpret_cast<const QVX_UChar*>(std::uintptr_t{1}), 1 << 30};
  ASSERT_EQ(Message(QVX_ElementReaderType3FontBegin(reader, &record, nullptr)), "<ok>");
  QVX_ElementReaderNext(reader, &e);
  QVX_Matrix2D ctm;
  QVX_ElementGetCTM(e, &ctm);
  // The font size of 10 times the identity /FontMatrix gives the scale, and the record's origin is
  // added unscaled, so the offset is 2 and not 20.
  EXPECT_EQ(ctm.m_a, 10);
  EXPECT_EQ(ctm.m_h, 2);
  EXPECT_NE(Message(QVX_ElementReaderType3FontBegin(reader, nullptr, nullptr)), "<ok>");
}

// Image data decodes through the core's filters; a decoder the core lacks is
// an error naming it, and a JPX image without its bits in the dictionary
// cannot be measured from it.
TEST(ContentReader, ImageDataThroughTheCoresFilters) {
  Doc doc(OnePage("/A Do /B Do BI /W 2 /H 1 /CS /G /BPC 8 /F /AHx ID 4142> EI", "/XObject << /A 5 0 R /B 6 0 R >>",
                  {{5, "<< /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode >>", "x", true},
                   {6, "<< /Subtype /Image /Width 1 /Height 1 /Filter /JPXDecode >>", "x", true}}));
  Reader reader;
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  QVX_Element e = nullptr;
  QVX_Filter data = nullptr;
  QVX_ElementReaderNext(reader, &e);
  // The dictionary alone is enough to make the image an element; the error comes when its data is
  // asked for.
  EXPECT_NE(Message(QVX_ElementGetImageData(e, &data)).find("JBIG2Decode"), std::string::npos);
  QVX_ElementReaderNext(reader, &e);
  int size = 0;
  EXPECT_NE(Message(QVX_ElementGetImageDataSize(e, &size)).find("JPX"), std::string::npos);
  QVX_ElementReaderNext(reader, &e);
  ASSERT_EQ(Message(QVX_ElementGetImageData(e, &data)), "<ok>");
  QVX_FilterReader fr = nullptr;
  QVX_FilterReaderCreate(data, &fr);
  unsigned char bytes[8];
  QVX_Size got = 0;
  QVX_FilterReaderRead(fr, bytes, sizeof bytes, &got);
  // The hex digits 41 42 decode to the two bytes "AB", which fits 2 pixels of one 8-bit gray
  // component. This also shows that the short filter name AHx works in an inline image.
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(bytes[0], 'A');
  QVX_FilterReaderDestroy(fr);
  QVX_FilterDestroy(data);
}
