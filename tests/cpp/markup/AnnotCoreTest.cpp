// The core's annotation calls through the flat interface: views and their
// interning, the null annotation, the subtype families, the common entries
// (flags, rectangles, rotation, dates, identifiers), colours, icons, border
// styles, quadrilaterals and appearances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AnnotSupport.h"
#include "QVX_test.h"

namespace {

using namespace annottest;

// gtest builds a new fixture object for each test, so a test starts with a fresh one-page document
// and annotations made in one test cannot affect the counts or entries seen in another.
struct DocFixture : ::testing::Test {
  pagetest::Doc doc{NewDoc(1)};
};

using Views = DocFixture;

TEST_F(Views, BindCallsAndCopiesOfOneDictionaryGiveOneHandle) {
  QVX_Annot made = Make(doc, 0);
  QVX_Obj dict = Dict(made);
  // The count is taken after the first annotation exists, so the fourteen binds and fourteen
  // copies below must add nothing to it.
  const long long live = Live("Annot");
  using Bind = QVX_exception_ (*)(QVX_Obj, QVX_Annot*);
  // The bind calls share one signature, which lets a single loop cover them. The dictionary is a
  // Text annotation, yet binding it as a popup, sound or caret succeeds: the subtype is checked
  // when a kind's call is used, not when the view is made.
  const Bind binds[] = {QVX_AnnotCreateFromObj,
                        QVX_MarkupAnnotCreateFromObj,
                        QVX_PopupAnnotCreateFromObj,
                        QVX_TextAnnotCreateFromObj,
                        QVX_SoundAnnotCreateFromObj,
                        QVX_RubberStampAnnotCreateFromObj,
                        QVX_FileAttachmentAnnotCreateFromObj,
                        QVX_TextMarkupAnnotCreateFromObj,
                        QVX_HighlightAnnotCreateFromObj,
                        QVX_UnderlineAnnotCreateFromObj,
                        QVX_SquigglyAnnotCreateFromObj,
                        QVX_StrikeOutAnnotCreateFromObj,
                        QVX_RedactionAnnotCreateFromObj,
                        QVX_CaretAnnotCreateFromObj};
  for (Bind bind : binds) {
    QVX_Annot bound = nullptr;
    ASSERT_OK(bind(dict, &bound));
    EXPECT_EQ(bound, made);
    QVX_Annot copy = nullptr;
    // Copying gives back the same handle, so a copy is not a second object with a lifetime of its
    // own.
    ASSERT_OK(QVX_AnnotCopy(bound, &copy));
    EXPECT_EQ(copy, made);
  }
  EXPECT_EQ(Live("Annot"), live);
}

TEST_F(Views, TheNullAnnotationIsOneConstantHandle) {
  QVX_Annot a = nullptr, b = nullptr, copy = nullptr;
  ASSERT_OK(QVX_AnnotCreateFromObj(nullptr, &a));
  ASSERT_OK(QVX_TextAnnotCreateFromObj(nullptr, &b));
  // The null annotation has a real handle of its own. It differs from a nullptr handle, and the
  // last two checks of this test show that the two produce different errors.
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  ASSERT_OK(QVX_AnnotCopy(a, &copy));
  EXPECT_EQ(copy, a);
  QVX_Bool valid = 1;
  ASSERT_OK(QVX_AnnotIsValid(a, &valid));
  EXPECT_EQ(valid, 0);
  // The output starts as a non-null value, so the null read afterwards proves that the call wrote
  // it.
  QVX_Obj dict = reinterpret_cast<QVX_Obj>(1);
  ASSERT_OK(QVX_AnnotGetSDFObj(a, &dict));
  EXPECT_EQ(dict, nullptr);
  int type = 0;
  EXPECT_EQ(Message(QVX_AnnotGetType(a, &type)),
            "QVX_AnnotGetType: the annotation is the null annotation (bound to the null object)");
  EXPECT_EQ(Message(QVX_AnnotGetType(nullptr, &type)), "QVX_AnnotGetType: null annotation");
}

TEST_F(Views, AnObjectThatIsNoDictionaryIsRefused) {
  QVX_Obj number = nullptr;
  // The number is an indirect object of the same document, so its type is the only thing that
  // makes the bind fail.
  ASSERT_OK(QVX_PDFDocCreateIndirectNumber(doc, 3, &number));
  QVX_Annot annot = nullptr;
  EXPECT_EQ(Message(QVX_AnnotCreateFromObj(number, &annot)), "QVX_AnnotCreateFromObj: the object is not a dictionary");
}

TEST(ClosedDocument, AViewOfAClosedDocumentIsAnErrorNamingIt) {
  // A raw handle is used here instead of the fixture's member because the test closes the document
  // itself, halfway through.
  QVX_PDFDoc doc = NewDoc(1);
  QVX_Annot annot = Make(doc, 0);
  ASSERT_OK(QVX_PDFDocDestroy(doc));
  int type = 0;
  // The annotation handle outlives its document. Using it must give an error that says so, and
  // copying it must fail too, even though a copy would only return the same handle.
  EXPECT_EQ(Message(QVX_AnnotGetType(annot, &type)),
            "QVX_AnnotGetType: invalid annotation handle: its document is closed, its dictionary was freed, or the "
            "value is no annotation");
  QVX_Annot copy = nullptr;
  EXPECT_NE(Message(QVX_AnnotCopy(annot, &copy)), "<ok>");
}

TEST_F(Views, AKindsCallOnAnotherSubtypeNamesBoth) {
  struct Case {
    int type;
    const char* message;
  };
  const Case cases[] = {
      {19, "QVX_MarkupAnnotGetTitle: the annotation is a Widget annotation, not a markup annotation"},
      {1, "QVX_MarkupAnnotGetTitle: the annotation is a Link annotation, not a markup annotation"},
      {15, "QVX_MarkupAnnotGetTitle: the annotation is a Popup annotation, not a markup annotation"},
      {0, "<ok>"},
      {4, "<ok>"},
  };
  // Binding and creation work for each of these types; only the markup call tells them apart.
  // Widget, Link and Popup are refused by name, while types 0 and 4 belong to the family and pass.
  for (const Case& c : cases) {
    QVX_UString title = nullptr;
    EXPECT_EQ(Message(QVX_MarkupAnnotGetTitle(Make(doc, c.type), &title)), c.message) << c.type;
    // A title comes back only in the rows that succeed, and the caller has to destroy it. The
    // refused rows leave the pointer null.
    if (title) QVX_UStringDestroy(title);
  }
  int count = 0;
  EXPECT_EQ(Message(QVX_TextMarkupAnnotGetQuadPointCount(Make(doc, 25), &count)),
            "QVX_TextMarkupAnnotGetQuadPointCount: the annotation is a Redact annotation, not a text markup annotation "
            "(Highlight, Underline, Squiggly or StrikeOut)");
  QVX_Bool open = 0;
  EXPECT_EQ(Message(QVX_TextAnnotIsOpen(Make(doc, 12), &open)),
            "QVX_TextAnnotIsOpen: the annotation is a Stamp annotation, not a Text annotation");
  QVX_Obj dict = nullptr;
  // A dictionary without /Subtype can still be bound as a caret. The refusal comes at the first
  // caret call, with a message of its own because there is no subtype to name.
  ASSERT_OK(QVX_PDFDocCreateIndirectDict(doc, &dict));
  QVX_Annot bare = nullptr;
  ASSERT_OK(QVX_CaretAnnotCreateFromObj(dict, &bare));
  const char* symbol = nullptr;
  EXPECT_EQ(Message(QVX_CaretAnnotGetSymbol(bare, &symbol)),
            "QVX_CaretAnnotGetSymbol: the annotation has no known subtype: it is not a Caret annotation");
}

TEST_F(Views, TypesAndTheMarkupFamily) {
  // Indexed by type number. The types outside the markup family are 1, 15, 18 to 24 and 27; a new
  // type needs its entry here and a higher loop bound below.
  const bool markup[28] = {true, false, true, true, true,  true,  true,  true,  true,  true,  true,  true, true, true,
                           true, false, true, true, false, false, false, false, false, false, false, true, true, false};
  for (int type = 0; type < 28; ++type) {
    QVX_Annot annot = Make(doc, type);
    EXPECT_EQ(Type(annot), type);
    QVX_Bool is = 2;
    ASSERT_OK(QVX_AnnotIsMarkup(annot, &is));
    EXPECT_EQ(is != 0, markup[type]) << type;
  }
  QVX_Rect rect{0, 0, 1, 1, nullptr};
  QVX_Annot annot = nullptr;
  // Type 28 cannot be created, though the end of this test shows that it can be read: it is the
  // value reported for a subtype the core does not know.
  EXPECT_EQ(Message(QVX_AnnotCreate(Sdf(doc), 28, &rect, &annot)),
            "QVX_AnnotCreate: annotation type 28 is none of 0 (Text) to 27 (RichMedia)");
  EXPECT_NE(Message(QVX_AnnotCreate(Sdf(doc), -1, &rect, &annot)), "<ok>");
  QVX_Obj dict = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectDict(doc, &dict));
  // An unknown /Subtype is no error when binding or asking for the type. It reads as 28, one past
  // the last type that can be created.
  ASSERT_OK(QVX_ObjPutName(dict, "Subtype", "Frob", &g_out));
  ASSERT_OK(QVX_AnnotCreateFromObj(dict, &annot));
  EXPECT_EQ(Type(annot), 28);
}

TEST_F(DocFixture, CreationWritesTheEntriesOfANewAnnotation) {
  // The corners are given in the wrong order on purpose: x runs from 200 to 100 and y from 150 to
  // 100. The stored /Rect is put in order as [100 100 200 150].
  QVX_Annot text = Make(doc, 0, QVX_Rect{200, 150, 100, 100, nullptr});
  EXPECT_EQ(Entry(text, "Type"), "/Annot");
  EXPECT_EQ(Entry(text, "Subtype"), "/Text");
  EXPECT_EQ(Entry(text, "Rect"), "[100 100 200 150]");
  // 4 is 1 << 2, so a new Text annotation starts with flag 2 set and the others clear. The popup
  // below gets no /F at all.
  EXPECT_EQ(Entry(text, "F"), "4");
  // Creation alone neither draws an appearance nor ties the annotation to a page, so both entries
  // are missing at this point.
  EXPECT_EQ(Entry(text, "AP"), "");
  EXPECT_EQ(Entry(text, "P"), "");
  QVX_Annot popup = Make(doc, 15);
  EXPECT_EQ(Entry(popup, "F"), "");
  EXPECT_EQ(Entry(popup, "Open"), "false");
  // A highlight gets one quadrilateral that covers its rectangle. The corners are written top
  // left, top right, bottom left, bottom right: (10,40), (30,40), (10,20), (30,20). This is not an
  // order that walks round the edge.
  QVX_Annot highlight = Make(doc, 8, QVX_Rect{10, 20, 30, 40, nullptr});
  EXPECT_EQ(Entry(highlight, "QuadPoints"), "[10 40 30 40 10 20 30 20]");
  QVX_Point point{5, 6};
  QVX_Annot note = nullptr;
  // The point becomes the lower left corner of a rectangle of 20 by 20, so (5, 6) gives [5 6 25
  // 26].
  ASSERT_OK(QVX_TextAnnotCreateAtPoint(Sdf(doc), &point, &note));
  EXPECT_EQ(Entry(note, "Rect"), "[5 6 25 26]");
  // NaN compares false with everything, so a plain ordering of the corners would not catch it; it
  // has to be refused explicitly.
  QVX_Rect bad{0, 0, NAN, 1, nullptr};
  QVX_Annot refused = nullptr;
  EXPECT_EQ(Message(QVX_AnnotCreate(Sdf(doc), 0, &bad, &refused)),
            "QVX_AnnotCreate: a corner of the rectangle is not a finite number");
}

using Entries = DocFixture;

TEST_F(Entries, FlagIndexNIsBitOneShiftedN) {
  QVX_Annot annot = Make(doc, 0);
  // A new Text annotation has /F 4. Without this reset the first step would store 5 instead of the
  // expected 1.
  ASSERT_OK(QVX_ObjPutNumber(Dict(annot), "F", 0, &g_out));
  for (int flag = 0; flag < 10; ++flag) {
    ASSERT_OK(QVX_AnnotSetFlag(annot, flag, 1));
    EXPECT_EQ(Entry(annot, "F"), std::to_string(1 << flag)) << flag;
    // Reading all ten flags after each change shows that a flag touches its own bit only. The
    // value starts at 2, so a getter that wrote nothing would fail the comparison.
    for (int other = 0; other < 10; ++other) {
      QVX_Bool value = 2;
      ASSERT_OK(QVX_AnnotGetFlag(annot, other, &value));
      EXPECT_EQ(value, other == flag ? 1 : 0) << flag << " " << other;
    }
    ASSERT_OK(QVX_AnnotSetFlag(annot, flag, 0));
    EXPECT_EQ(Entry(annot, "F"), "0");
  }
  QVX_Bool value = 0;
  EXPECT_EQ(Message(QVX_AnnotGetFlag(annot, 10, &value)),
            "QVX_AnnotGetFlag: flag 10 is none of 0 (invisible) to 9 (locked contents)");
  EXPECT_NE(Message(QVX_AnnotSetFlag(annot, -1, 1)), "<ok>");
  // An /F that is no integer reads as 0, as qpdf reads it.
  for (const char* stored : {"4.0", "(4)", "/Print"}) {
    // The strings in this loop are labels that choose what to store: a real number, a string or a
    // name. The real that is written is 4.5.
    QVX_Obj f = nullptr;
    if (std::strcmp(stored, "4.0") == 0)
      ASSERT_OK(QVX_ObjPutNumber(Dict(annot), "F", 4.5, &f));
    else if (stored[0] == '(')
      ASSERT_OK(QVX_ObjPutString(Dict(annot), "F", "4", &f));
    else
      ASSERT_OK(QVX_ObjPutName(Dict(annot), "F", "Print", &f));
    // Flag 2 is the one to ask for because its bit is worth 4. A reader that cut 4.5 down to 4, or
    // parsed the string, would report it as set.
    ASSERT_OK(QVX_AnnotGetFlag(annot, 2, &value));
    EXPECT_EQ(value, 0) << stored;
  }
}

TEST_F(Entries, RectanglesReadAsQpdfReadsThem) {
  QVX_Annot annot = Make(doc, 0);
  struct Case {
    const char* stored;
    QVX_Rect expected;
  };
  // The first row has swapped corners and reads back in order. The others are too short, hold a
  // string or are no array, and these read as a zero rectangle without an error.
  const Case cases[] = {
      {"[30 40 10 20]", {10, 20, 30, 40, nullptr}},
      {"[1 2 3]", {0, 0, 0, 0, nullptr}},
      {"[1 2 3 (4)]", {0, 0, 0, 0, nullptr}},
      {"5", {0, 0, 0, 0, nullptr}},
  };
  for (const Case& c : cases) {
    QVX_Obj dict = Dict(annot);
    QVX_Obj rect = nullptr;
    if (c.stored[0] == '[') {
      ASSERT_OK(QVX_ObjPutArray(dict, "Rect", &rect));
      double v[4];
      // sscanf returns how many numbers it converted. For "[1 2 3 (4)]" it stops at the
      // parenthesis with 3, and the string is added below as the fourth element. Only the first n
      // slots of v are filled, which is why the loop ends at n.
      int n = std::sscanf(c.stored, "[%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]);
      for (int i = 0; i < n; ++i) {
        ASSERT_OK(QVX_ObjPushBackNumber(rect, v[i], &g_out));
      }
      if (std::strstr(c.stored, "(4)")) {
        ASSERT_OK(QVX_ObjPushBackString(rect, "4", &g_out));
      }
    } else {
      // The row "5" puts a plain number where the array belongs.
      ASSERT_OK(QVX_ObjPutNumber(dict, "Rect", 5, &g_out));
    }
    QVX_Rect got{};
    ASSERT_OK(QVX_AnnotGetRect(annot, &got));
    EXPECT_EQ(got.x1, c.expected.x1) << c.stored;
    EXPECT_EQ(got.y1, c.expected.y1) << c.stored;
    EXPECT_EQ(got.x2, c.expected.x2) << c.stored;
    EXPECT_EQ(got.y2, c.expected.y2) << c.stored;
    // mp_rect is set only when an array could be read. The expected x2 serves as the marker here,
    // since it is nonzero only in the readable row; a new readable row must keep x2 different from
    // 0.
    EXPECT_EQ(got.mp_rect != nullptr, c.expected.x2 != 0) << c.stored;
  }
}

TEST_F(Entries, ResizeMapsTheQuadrilateralsOntoTheNewRectangle) {
  QVX_Annot annot = Make(doc, 8, QVX_Rect{0, 0, 100, 10, nullptr});
  QVX_Rect bigger{10, 10, 210, 30, nullptr};
  // The old rectangle is 100 by 10 and the new one 200 by 20 at (10, 10), so each point is doubled
  // and moved by 10. The top left corner (0, 10) becomes (10, 30), and (100, 0) becomes (210, 10).
  ASSERT_OK(QVX_AnnotResize(annot, &bigger));
  EXPECT_EQ(Entry(annot, "Rect"), "[10 10 210 30]");
  EXPECT_EQ(Entry(annot, "QuadPoints"), "[10 30 210 30 10 10 210 10]");
  ASSERT_OK(QVX_AnnotSetRect(annot, &bigger));
  EXPECT_EQ(Entry(annot, "QuadPoints"), "[10 30 210 30 10 10 210 10]");
}

TEST_F(Entries, RotationIsDegreesInMultiplesOfNinety) {
  QVX_Annot annot = Make(doc, 12);
  struct Case {
    int given;
    const char* stored;
    int read;
  };
  // Angles are brought into 0 to 270 before they are stored: -90 becomes 270 and 450 becomes 90.
  // Zero is written out as 0 and does not remove the entry.
  const Case cases[] = {{90, "90", 90}, {-90, "270", 270}, {450, "90", 90}, {0, "0", 0}, {180, "180", 180}};
  for (const Case& c : cases) {
    ASSERT_OK(QVX_AnnotSetRotation(annot, c.given));
    EXPECT_EQ(Entry(annot, "Rotate"), c.stored) << c.given;
    int read = -1;
    ASSERT_OK(QVX_AnnotGetRotation(annot, &read));
    EXPECT_EQ(read, c.read) << c.given;
  }
  EXPECT_EQ(Message(QVX_AnnotSetRotation(annot, 45)),
            "QVX_AnnotSetRotation: a rotation of 45 degrees is no multiple of 90");
  // The setter refuses 45, so the value is put into the dictionary directly. The getter is lenient
  // where the setter is strict: it reads such a value as 0 and reports no error.
  ASSERT_OK(QVX_ObjPutNumber(Dict(annot), "Rotate", 45, &g_out));
  int read = -1;
  ASSERT_OK(QVX_AnnotGetRotation(annot, &read));
  EXPECT_EQ(read, 0);
}

TEST_F(Entries, UniqueIdentifierDateContentsAndStructParent) {
  QVX_Annot annot = Make(doc, 0);
  // The embedded zero byte tells the two uses of the length apart. Length 4 keeps all four bytes,
  // and the zero appears as the escape \000 in the written string.
  const char id[] = {'a', '\0', 'b', 'c'};
  ASSERT_OK(QVX_AnnotSetUniqueID(annot, id, 4));
  EXPECT_EQ(Entry(annot, "NM"), std::string("(a\\000bc)"));
  // Length 0 does not mean an empty identifier. The text is read up to its terminator, which here
  // is the zero after 'a', so only "a" is stored.
  ASSERT_OK(QVX_AnnotSetUniqueID(annot, id, 0));
  EXPECT_EQ(Entry(annot, "NM"), "(a)");
  EXPECT_EQ(Message(QVX_AnnotSetUniqueID(annot, id, -1)), "QVX_AnnotSetUniqueID: negative length -1");

  QVX_Date date{};
  // A missing /M is not an error; it leaves a date whose year is 0.
  ASSERT_OK(QVX_AnnotGetDate(annot, &date));
  EXPECT_EQ(date.year, 0);
  // 29 February exists in 2024, so this is a valid date at the edge of the month. The zone is set
  // separately afterwards and ends the written string as Z.
  ASSERT_OK(QVX_DateInit(2024, 2, 29, 13, 5, 7, &date));
  date.UT = 'Z';
  ASSERT_OK(QVX_AnnotSetDate(annot, &date));
  EXPECT_EQ(Entry(annot, "M"), "(D:20240229130507Z)");
  QVX_Date back{};
  ASSERT_OK(QVX_AnnotGetDate(annot, &back));
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.day, 29);
  // mp_obj is filled in for a date that was read from an entry of the annotation.
  EXPECT_NE(back.mp_obj, nullptr);
  QVX_Date invalid{};
  // Building the date accepts 30 February. The calendar check happens when it is stored, so a
  // successful init does not prove that a date is valid.
  ASSERT_OK(QVX_DateInit(2024, 2, 30, 0, 0, 0, &invalid));
  EXPECT_NE(Message(QVX_AnnotSetDate(annot, &invalid)), "<ok>");

  QVX_UString contents = nullptr;
  ASSERT_OK(QVX_AnnotGetContents(annot, &contents));
  EXPECT_EQ(Text(contents), "");
  ASSERT_OK(QVX_AnnotSetContents(annot, Str("caf\xc3\xa9")));
  EXPECT_EQ(Entry(annot, "Contents"), "(caf\xe9)");  // PDFDocEncoding holds it
  // The euro sign takes three bytes in UTF-8. This round trip checks that the text comes back
  // unchanged, whatever form the string has in the file.
  ASSERT_OK(QVX_AnnotSetContents(annot, Str("\xe2\x82\xac 1")));
  ASSERT_OK(QVX_AnnotGetContents(annot, &contents));
  EXPECT_EQ(Text(contents), "\xe2\x82\xac 1");

  // The key starts at 0, which is a possible key, so the -1 below must come from the call. Callers
  // tell a missing entry from key 0 by that -1.
  int key = 0;
  ASSERT_OK(QVX_AnnotGetStructParent(annot, &key));
  EXPECT_EQ(key, -1);
  ASSERT_OK(QVX_AnnotSetStructParent(annot, 7));
  ASSERT_OK(QVX_AnnotGetStructParent(annot, &key));
  EXPECT_EQ(key, 7);
}

using Colours = DocFixture;

TEST_F(Colours, DeviceConversionsOfTheStoredComponents) {
  struct Case {
    std::vector<double> stored;
    double rgb[3], cmyk[4], gray;
  };
  // Gray is 0.3 r + 0.59 g + 0.11 b, so {1, 0.5, 0} gives 0.595. For CMYK the part common to the
  // three inks moves into black: 0.2 gray gives 0.8 black alone. Going back, r is 1 - min(1, c +
  // k), so 0.1 with 0.4 black gives 0.5, and 0.9 with 0.9 is capped and gives 0. An empty colour
  // converts to zeros in each space.
  const Case cases[] = {
      {{0.25}, {0.25, 0.25, 0.25}, {0, 0, 0, 0.75}, 0.25},
      {{1, 0.5, 0}, {1, 0.5, 0}, {0, 0.5, 1, 0}, 0.3 + 0.295},
      {{0.2, 0.2, 0.2}, {0.2, 0.2, 0.2}, {0, 0, 0, 0.8}, 0.2},
      {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.4, 0.3}, {0.1, 0.2, 0.3, 0.4}, 1 - (0.03 + 0.118 + 0.033 + 0.4)},
      {{0.9, 0.9, 0.9, 0.9}, {0, 0, 0}, {0.9, 0.9, 0.9, 0.9}, 0},
      {{}, {0, 0, 0}, {0, 0, 0, 0}, 0},
  };
  QVX_Annot annot = Make(doc, 0);
  for (const Case& c : cases) {
    QVX_ColorPt value{};
    // The init call takes four components, so missing ones are passed as 0. The count given to the
    // set call is what decides how many are stored.
    ASSERT_OK(QVX_ColorPtInit(&value, c.stored.size() > 0 ? c.stored[0] : 0, c.stored.size() > 1 ? c.stored[1] : 0,
                              c.stored.size() > 2 ? c.stored[2] : 0, c.stored.size() > 3 ? c.stored[3] : 0));
    ASSERT_OK(QVX_AnnotSetColor(annot, &value, static_cast<int>(c.stored.size())));
    int count = -1;
    ASSERT_OK(QVX_AnnotGetColorCompNum(annot, &count));
    EXPECT_EQ(count, static_cast<int>(c.stored.size()));
    QVX_ColorPt out{};
    // The output is filled with nines so that leftovers show. An RGB result must also clear the
    // fourth component, not only write the first three.
    ASSERT_OK(QVX_ColorPtInit(&out, 9, 9, 9, 9));
    ASSERT_OK(QVX_AnnotGetColorAsRGB(annot, &out));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out.c[i], c.rgb[i], 1e-9) << c.stored.size() << " rgb " << i;
    EXPECT_EQ(out.c[3], 0);
    ASSERT_OK(QVX_AnnotGetColorAsCMYK(annot, &out));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out.c[i], c.cmyk[i], 1e-9) << c.stored.size() << " cmyk " << i;
    ASSERT_OK(QVX_AnnotGetColorAsGray(annot, &out));
    EXPECT_NEAR(out.c[0], c.gray, 1e-9) << c.stored.size();
    EXPECT_EQ(out.storage, nullptr);
  }
  QVX_ColorPt value{};
  ASSERT_OK(QVX_ColorPtInit(&value, 1, 0, 0, 0));
  // The count is checked before anything is stored; two components match none of gray, RGB and
  // CMYK.
  EXPECT_EQ(Message(QVX_AnnotSetColor(annot, &value, 2)),
            "QVX_AnnotSetColor: a colour of 2 components: colours have 0, 1, 3 or 4");
  // Components are written as given; the count given decides how many.
  ASSERT_OK(QVX_ColorPtInit(&value, 1.5, 0.25, 0, 0));
  // 1.5 lies outside the usual range of 0 to 1 and is still stored as it is. The fourth component
  // is not written because the count is 3.
  ASSERT_OK(QVX_AnnotSetColor(annot, &value, 3));
  EXPECT_EQ(Entry(annot, "C"), "[1.5 0.25 0]");
  // /C of 2 or 5 numbers reads as no colour.
  for (int n : {2, 5}) {
    // The array is built directly because the setter would refuse these counts. Reading treats
    // them as no colour: the component count is 0 and the RGB value is black, with no error.
    QVX_Obj c = nullptr;
    ASSERT_OK(QVX_ObjPutArray(Dict(annot), "C", &c));
    for (int i = 0; i < n; ++i) ASSERT_OK(QVX_ObjPushBackNumber(c, 0.5, &g_out));
    int count = -1;
    ASSERT_OK(QVX_AnnotGetColorCompNum(annot, &count));
    EXPECT_EQ(count, 0);
    QVX_ColorPt out{};
    ASSERT_OK(QVX_ColorPtInit(&out, 9, 9, 9, 9));
    ASSERT_OK(QVX_AnnotGetColorAsRGB(annot, &out));
    EXPECT_EQ(out.c[0], 0);
  }
}

TEST_F(Colours, InteriorColourKeepsTheCountGiven) {
  QVX_Annot square = Make(doc, 4);
  QVX_ColorPt value{};
  ASSERT_OK(QVX_ColorPtInit(&value, 0.1, 0.2, 0.3, 0.4));
  for (int n : {0, 1, 3, 4}) {
    ASSERT_OK(QVX_MarkupAnnotSetInteriorColor(square, &value, n));
    int count = -1;
    ASSERT_OK(QVX_MarkupAnnotGetInteriorColorCompNum(square, &count));
    EXPECT_EQ(count, n);
    QVX_ColorPt out{};
    ASSERT_OK(QVX_ColorPtInit(&out, 9, 9, 9, 9));
    ASSERT_OK(QVX_MarkupAnnotGetInteriorColor(square, &out));
    // Interior colours come back without conversion, so an exact comparison works. Slots past the
    // count read as 0 and not as the nines put there before; with n = 0 that holds for all four.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out.c[i], i < n ? value.c[i] : 0) << n << " " << i;
  }
}

TEST_F(DocFixture, IconsByValueAndName) {
  // One row for each subtype with icons. The position of a name in names is its icon number, and
  // fallback is the icon reported when none is set, such as 13 (Draft) for stamps, so the order of
  // the names must match the core's numbering.
  struct Kind {
    int type;
    QVX_exception_ (*get)(QVX_Annot, int*);
    QVX_exception_ (*set)(QVX_Annot, int);
    QVX_exception_ (*name)(QVX_Annot, const char**);
    QVX_exception_ (*set_name)(QVX_Annot, const char*);
    std::vector<const char*> names;
    int fallback;
  };
  const Kind kinds[] = {
      {0,
       QVX_TextAnnotGetIcon,
       QVX_TextAnnotSetIcon,
       QVX_TextAnnotGetIconName,
       QVX_TextAnnotSetIconName,
       {"Comment", "Key", "Help", "NewParagraph", "Paragraph", "Insert", "Note"},
       6},
      {17,
       QVX_SoundAnnotGetIcon,
       QVX_SoundAnnotSetIcon,
       QVX_SoundAnnotGetIconName,
       QVX_SoundAnnotSetIconName,
       {"Speaker", "Mic"},
       0},
      {12,
       QVX_RubberStampAnnotGetIcon,
       QVX_RubberStampAnnotSetIcon,
       QVX_RubberStampAnnotGetIconName,
       QVX_RubberStampAnnotSetIconName,
       {"Approved", "Experimental", "NotApproved", "AsIs", "Expired", "NotForPublicRelease", "Confidential", "Final",
        "Sold", "Departmental", "ForComment", "TopSecret", "ForPublicRelease", "Draft"},
       13},
      {16,
       QVX_FileAttachmentAnnotGetIcon,
       QVX_FileAttachmentAnnotSetIcon,
       QVX_FileAttachmentAnnotGetIconName,
       QVX_FileAttachmentAnnotSetIconName,
       {"Graph", "PushPin", "Paperclip", "Tag"},
       1},
  };
  for (const Kind& k : kinds) {
    QVX_Annot annot = Make(doc, k.type);
    int icon = -1;
    const char* name = nullptr;
    // This reads a new annotation before any icon has been set, so both the number and the name
    // have to be the subtype's default.
    ASSERT_OK(k.get(annot, &icon));
    EXPECT_EQ(icon, k.fallback) << k.type;
    ASSERT_OK(k.name(annot, &name));
    EXPECT_STREQ(name, k.names[k.fallback]);
    for (int i = 0; i < static_cast<int>(k.names.size()); ++i) {
      ASSERT_OK(k.set(annot, i));
      EXPECT_EQ(Entry(annot, "Name"), std::string("/") + k.names[i]);
      ASSERT_OK(k.get(annot, &icon));
      EXPECT_EQ(icon, i);
      ASSERT_OK(k.name(annot, &name));
      EXPECT_STREQ(name, k.names[i]);
    }
    // One past the last icon number has two roles. As input it is refused, and as output it means
    // that the stored name is not a known icon; for notes that number is 7.
    const int unknown = static_cast<int>(k.names.size());
    EXPECT_NE(Message(k.set(annot, unknown)), "<ok>") << k.type;
    EXPECT_NE(Message(k.set(annot, -1)), "<ok>") << k.type;
    // Setting by name accepts names outside the list, unlike setting by number. The name is read
    // back as it was given, while the number becomes the unknown value.
    ASSERT_OK(k.set_name(annot, "Frob"));
    ASSERT_OK(k.get(annot, &icon));
    EXPECT_EQ(icon, unknown);
    ASSERT_OK(k.name(annot, &name));
    EXPECT_STREQ(name, "Frob");
    // A null name removes /Name, after which the default is reported again.
    ASSERT_OK(k.set_name(annot, nullptr));
    EXPECT_EQ(Entry(annot, "Name"), "");
    ASSERT_OK(k.name(annot, &name));
    EXPECT_STREQ(name, k.names[k.fallback]);
  }
  QVX_Annot text = Make(doc, 0);
  EXPECT_EQ(Message(QVX_TextAnnotSetIcon(text, 7)),
            "QVX_TextAnnotSetIcon: icon 7 is none of the note icons 0 (Comment) to 6 (Note)");
}

TEST_F(DocFixture, TextsHandedOutStayUntilTheNextCallOnTheAnnotation) {
  QVX_Annot caret = Make(doc, 13);
  const char* symbol = nullptr;
  ASSERT_OK(QVX_CaretAnnotGetSymbol(caret, &symbol));
  EXPECT_STREQ(symbol, "None");
  ASSERT_OK(QVX_CaretAnnotSetSymbol(caret, "P"));
  // A second pointer is used because the text behind symbol may be gone after the next call on the
  // same caret. Code that needs the text for longer has to copy it.
  const char* again = nullptr;
  ASSERT_OK(QVX_CaretAnnotGetSymbol(caret, &again));
  EXPECT_STREQ(again, "P");
  QVX_Annot other = Make(doc, 13);
  const char* theirs = nullptr;
  // This call is made on another caret with again still held. The check after it reads the old
  // pointer without fetching it anew, so a buffer shared by all annotations would show up as
  // "None".
  ASSERT_OK(QVX_CaretAnnotGetSymbol(other, &theirs));
  EXPECT_STREQ(again, "P");  // a call on another annotation leaves it
  // A null symbol brings the caret back to the default, which reads as "None".
  ASSERT_OK(QVX_CaretAnnotSetSymbol(caret, nullptr));
  ASSERT_OK(QVX_CaretAnnotGetSymbol(caret, &again));
  EXPECT_STREQ(again, "None");
}

TEST(BorderStyles, CreatedCopiedAssignedDestroyedTwice) {
  const long long live = Live("AnnotBorderStyle");
  const double dash[] = {3, 1};
  QVX_AnnotBorderStyle bs = nullptr, copy = nullptr, other = nullptr;
  ASSERT_OK(QVX_AnnotBorderStyleCreateWithDashPattern(1, 2, 0.5, 0.25, dash, 2, &bs));
  ASSERT_OK(QVX_AnnotBorderStyleCopy(bs, &copy));
  EXPECT_NE(copy, bs);
  // Border styles are values, unlike annotations: a copy has its own handle, and changing its
  // width leaves the original at 2.
  ASSERT_OK(QVX_AnnotBorderStyleSetWidth(copy, 5));
  double width = 0;
  ASSERT_OK(QVX_AnnotBorderStyleGetWidth(bs, &width));
  EXPECT_EQ(width, 2);
  ASSERT_OK(QVX_AnnotBorderStyleCreate(3, 1, 0, 0, &other));
  // The source comes first and the target second. other was created without dashes, so the style
  // and dashes read from it below can only have come from bs.
  ASSERT_OK(QVX_AnnotBorderStyleAssign(bs, other));
  int style = 0, count = 0;
  const double* got = nullptr;
  ASSERT_OK(QVX_AnnotBorderStyleGetStyle(other, &style));
  ASSERT_OK(QVX_AnnotBorderStyleGetDashPattern(other, &got, &count));
  EXPECT_EQ(style, 1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(got[0], 3);
  EXPECT_EQ(got[1], 1);
  // Assigning a style to itself is allowed and must create nothing; the count that follows still
  // expects just the three handles made here.
  ASSERT_OK(QVX_AnnotBorderStyleAssign(bs, bs));
  EXPECT_EQ(Live("AnnotBorderStyle"), live + 3);
  ASSERT_OK(QVX_AnnotBorderStyleDestroy(bs));
  // The second destroy of the same handle is reported as an error and does not lower the live
  // count again. Destroying a null handle, by contrast, succeeds and does nothing.
  EXPECT_EQ(Message(QVX_AnnotBorderStyleDestroy(bs)),
            "QVX_AnnotBorderStyleDestroy: invalid border style handle: destroyed already, or no border style");
  ASSERT_OK(QVX_AnnotBorderStyleDestroy(nullptr));
  QVX_AnnotBorderStyle none = reinterpret_cast<QVX_AnnotBorderStyle>(1);
  // Copying a null style succeeds and gives null. The output starts as a non-null value so that
  // the write can be seen.
  ASSERT_OK(QVX_AnnotBorderStyleCopy(nullptr, &none));
  EXPECT_EQ(none, nullptr);
  ASSERT_OK(QVX_AnnotBorderStyleDestroy(copy));
  ASSERT_OK(QVX_AnnotBorderStyleDestroy(other));
  EXPECT_EQ(Live("AnnotBorderStyle"), live);
  struct Bad {
    int style;
    double width, hr, vr;
    const char* message;
  };
  // Each row breaks one argument and keeps the rest valid, so the message has to name that
  // argument. NaN is refused by the same rule as a negative number, since it is not at least 0
  // either.
  const Bad bad[] = {
      {5, 1, 0, 0, "QVX_AnnotBorderStyleCreate: border style 5 is none of 0 (solid) to 4 (underline)"},
      {0, -1, 0, 0, "QVX_AnnotBorderStyleCreate: the width is no number of at least 0"},
      {0, 1, -2, 0, "QVX_AnnotBorderStyleCreate: the horizontal radius is no number of at least 0"},
      {0, 1, 0, NAN, "QVX_AnnotBorderStyleCreate: the vertical radius is no number of at least 0"},
  };
  for (const Bad& b : bad) {
    QVX_AnnotBorderStyle refused = nullptr;
    EXPECT_EQ(Message(QVX_AnnotBorderStyleCreate(b.style, b.width, b.hr, b.vr, &refused)), b.message);
  }
  const double negative[] = {1, -1};
  QVX_AnnotBorderStyle refused = nullptr;
  EXPECT_NE(Message(QVX_AnnotBorderStyleCreateWithDashPattern(0, 1, 0, 0, negative, 2, &refused)), "<ok>");
  // A null dash array with a count of 1 is refused before it can be read.
  EXPECT_NE(Message(QVX_AnnotBorderStyleCreateWithDashPattern(0, 1, 0, 0, nullptr, 1, &refused)), "<ok>");
  // None of the refused creations may leave a style object behind.
  EXPECT_EQ(Live("AnnotBorderStyle"), live);
}

TEST_F(DocFixture, BorderStylesReadWithPdfsDefaultsAndWriteBothForms) {
  QVX_Annot annot = Make(doc, 4);
  // Reads the annotation's border into plain variables through a new style handle each time, and
  // destroys that handle at the end.
  auto read = [&](int& style, double& w, double& hr, double& vr, std::vector<double>& dash) {
    QVX_AnnotBorderStyle bs = nullptr;
    ASSERT_OK(QVX_AnnotGetBorderStyle(annot, &bs));
    ASSERT_OK(QVX_AnnotBorderStyleGetStyle(bs, &style));
    ASSERT_OK(QVX_AnnotBorderStyleGetWidth(bs, &w));
    ASSERT_OK(QVX_AnnotBorderStyleGetHR(bs, &hr));
    ASSERT_OK(QVX_AnnotBorderStyleGetVR(bs, &vr));
    const double* d = nullptr;
    int n = 0;
    ASSERT_OK(QVX_AnnotBorderStyleGetDashPattern(bs, &d, &n));
    // The dash numbers are copied before the style is destroyed, because the pointer comes from
    // that style.
    dash.assign(d, d + n);
    ASSERT_OK(QVX_AnnotBorderStyleDestroy(bs));
  };
  int style = -1;
  // The radii and the dash list start with nines, so the defaults checked below (solid, width 1,
  // no radii, no dashes) must have been written by the read.
  double w = 0, hr = 9, vr = 9;
  std::vector<double> dash{9};
  read(style, w, hr, vr, dash);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(hr, 0);
  EXPECT_EQ(vr, 0);
  EXPECT_TRUE(dash.empty());

  const double given[] = {2, 1};
  QVX_AnnotBorderStyle bs = nullptr;
  ASSERT_OK(QVX_AnnotBorderStyleCreateWithDashPattern(1, 3, 0, 0, given, 2, &bs));
  // With 0 as the last argument the style goes into /BS. While both radii are 0, that form holds
  // everything and no /Border is written.
  ASSERT_OK(QVX_AnnotSetBorderStyle(annot, bs, 0));
  EXPECT_EQ(Entry(annot, "BS"), "<</D [2 1]/S /D/W 3>>");
  EXPECT_EQ(Entry(annot, "Border"), "");
  // /BS has no place for corner radii. Once one is nonzero, /Border is written beside it as
  // horizontal radius, vertical radius and width: [4 0 3].
  ASSERT_OK(QVX_AnnotBorderStyleSetHR(bs, 4));
  ASSERT_OK(QVX_AnnotSetBorderStyle(annot, bs, 0));
  EXPECT_EQ(Entry(annot, "Border"), "[4 0 3]");
  read(style, w, hr, vr, dash);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(hr, 4);
  EXPECT_EQ(dash, (std::vector<double>{2, 1}));
  // With 1 as the last argument only /Border is kept. The dashes become its fourth element and the
  // earlier /BS is removed.
  ASSERT_OK(QVX_AnnotSetBorderStyle(annot, bs, 1));
  EXPECT_EQ(Entry(annot, "Border"), "[4 0 3 [2 1]]");
  EXPECT_EQ(Entry(annot, "BS"), "");
  read(style, w, hr, vr, dash);
  // /Border has no style name, so dashed is worked out from the presence of the dash array.
  EXPECT_EQ(style, 1);
  EXPECT_EQ(w, 3);
  ASSERT_OK(QVX_AnnotBorderStyleDestroy(bs));
  // A dashed /BS without /D has the dash [3].
  QVX_Obj bsdict = nullptr;
  ASSERT_OK(QVX_ObjPutDict(Dict(annot), "BS", &bsdict));
  ASSERT_OK(QVX_ObjPutName(bsdict, "S", "D", &g_out));
  // /Border still holds width 3 and dashes [2 1] at this point. Reading width 1 and dash [3] shows
  // that /BS wins when both exist, and that its gaps are filled with defaults, not from /Border.
  read(style, w, hr, vr, dash);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(dash, std::vector<double>{3});
}

TEST_F(DocFixture, TriggerActionsByEvent) {
  QVX_Annot annot = Make(doc, 1);
  QVX_Obj dict = Dict(annot), aa = nullptr, action = nullptr;
  ASSERT_OK(QVX_ObjPutDict(dict, "A", &action));
  ASSERT_OK(QVX_ObjPutDict(dict, "AA", &aa));
  // The order matters: event 0 is the annotation's /A, and event n from 1 to 10 is the /AA entry
  // keys[n - 1]. Event 5, for example, is /Fo.
  const char* keys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};
  std::vector<QVX_Obj> actions{action};
  for (const char* key : keys) {
    QVX_Obj made = nullptr;
    ASSERT_OK(QVX_ObjPutDict(aa, key, &made));
    actions.push_back(made);
  }
  for (int event = 0; event <= 10; ++event) {
    QVX_Obj got = nullptr;
    ASSERT_OK(QVX_AnnotGetTriggerAction(annot, event, &got));
    // Handles are compared, so the call must return the very dictionary stored under the key and
    // not one of equal content.
    EXPECT_EQ(got, actions[event]) << event;
  }
  QVX_Obj got = nullptr;
  EXPECT_NE(Message(QVX_AnnotGetTriggerAction(annot, 11, &got)), "<ok>");
  EXPECT_NE(Message(QVX_AnnotGetTriggerAction(annot, -1, &got)), "<ok>");
  // A valid event without an action gives null and success. Only an event number outside 0 to 10
  // is an error.
  ASSERT_OK(QVX_ObjEraseFromKey(aa, "E"));
  ASSERT_OK(QVX_AnnotGetTriggerAction(annot, 1, &got));
  EXPECT_EQ(got, nullptr);
}

TEST_F(DocFixture, QuadrilateralsOneAtATime) {
  QVX_Annot annot = Make(doc, 9, QVX_Rect{0, 0, 10, 10, nullptr});
  int count = 0;
  // Creation already wrote one quadrilateral from the rectangle, so the count starts at 1 and not
  // at 0.
  ASSERT_OK(QVX_TextMarkupAnnotGetQuadPointCount(annot, &count));
  EXPECT_EQ(count, 1);
  QVX_QuadPoint q{1, 2, 3, 4, 5, 6, 7, 8};
  // An index equal to the count appends. With one quadrilateral present, index 1 adds the second;
  // index 3 with two present is refused because it would leave a gap.
  ASSERT_OK(QVX_TextMarkupAnnotSetQuadPoint(annot, 1, &q));
  ASSERT_OK(QVX_TextMarkupAnnotGetQuadPointCount(annot, &count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Message(QVX_TextMarkupAnnotSetQuadPoint(annot, 3, &q)),
            "QVX_TextMarkupAnnotSetQuadPoint: quadrilateral 3 is past the 2 of /QuadPoints (the count appends)");
  QVX_QuadPoint back{};
  ASSERT_OK(QVX_TextMarkupAnnotGetQuadPoint(annot, 1, &back));
  // The whole struct is compared at once. The coordinates are small integers, so no rounding gets
  // in the way.
  EXPECT_EQ(std::memcmp(&back, &q, sizeof q), 0);
  EXPECT_EQ(Message(QVX_TextMarkupAnnotGetQuadPoint(annot, 2, &back)),
            "QVX_TextMarkupAnnotGetQuadPoint: quadrilateral 2 is outside the 2 of /QuadPoints");
  EXPECT_NE(Message(QVX_TextMarkupAnnotGetQuadPoint(annot, -1, &back)), "<ok>");
  // Index 0 exists, so the infinite last coordinate is the only reason for this refusal.
  QVX_QuadPoint infinite{1, 2, 3, 4, 5, 6, 7, INFINITY};
  EXPECT_NE(Message(QVX_TextMarkupAnnotSetQuadPoint(annot, 0, &infinite)), "<ok>");
  // Seven numbers hold no quadrilateral; a string in one makes it unreadable.
  QVX_Obj quads = nullptr;
  ASSERT_OK(QVX_ObjPutArray(Dict(annot), "QuadPoints", &quads));
  for (int i = 0; i < 7; ++i) ASSERT_OK(QVX_ObjPushBackNumber(quads, i, &g_out));
  // The new array replaces the one with two quadrilaterals. The count is the number of elements
  // divided by 8 and rounded down: 7 gives 0, and the eighth element below makes it 1.
  ASSERT_OK(QVX_TextMarkupAnnotGetQuadPointCount(annot, &count));
  EXPECT_EQ(count, 0);
  // Counting does not look at what the elements are, so the string completes a quadrilateral. It
  // is found only when that quadrilateral is read, so a valid index can still fail.
  ASSERT_OK(QVX_ObjPushBackString(quads, "x", &g_out));
  ASSERT_OK(QVX_TextMarkupAnnotGetQuadPointCount(annot, &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Message(QVX_TextMarkupAnnotGetQuadPoint(annot, 0, &back)),
            "QVX_TextMarkupAnnotGetQuadPoint: quadrilateral 0 of /QuadPoints holds something that is no number");
}

TEST_F(DocFixture, AppearancesByKindAndState) {
  QVX_Annot annot = Make(doc, 19);
  QVX_Obj yes = nullptr, off = nullptr, single = nullptr;
  // The three streams have the same five bytes, so the checks below depend on which stream handle
  // comes back and not on its content.
  const char data[] = "0 0 m";
  ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, data, 5, nullptr, &yes));
  ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, data, 5, nullptr, &off));
  ASSERT_OK(QVX_PDFDocCreateIndirectStream(doc, data, 5, nullptr, &single));
  auto get = [&](int kind, const char* state) {
    QVX_Obj got = reinterpret_cast<QVX_Obj>(1);
    // EXPECT_OK is used because the lambda returns a value, and gtest's fatal assertions work only
    // in functions that return void.
    EXPECT_OK(QVX_AnnotGetAppearance(annot, kind, state, &got));
    return got;
  };
  // An annotation without an appearance gives null and not an error.
  EXPECT_EQ(get(0, nullptr), nullptr);
  // A single stream answers any state name.
  ASSERT_OK(QVX_AnnotSetAppearance(annot, single, 0, nullptr));
  EXPECT_EQ(get(0, nullptr), single);
  EXPECT_EQ(get(0, "Whatever"), single);
  // A name makes a state dictionary; the single stream goes.
  ASSERT_OK(QVX_AnnotSetAppearance(annot, yes, 0, "Yes"));
  ASSERT_OK(QVX_AnnotSetAppearance(annot, off, 0, "Off"));
  EXPECT_EQ(get(0, "Yes"), yes);
  EXPECT_EQ(get(0, "Off"), off);
  EXPECT_EQ(get(0, nullptr), nullptr);  // no /AS
  // /AS chooses the state used when no name is given. Before it was set, the same request found
  // nothing although both states existed.
  ASSERT_OK(QVX_AnnotSetActiveAppearanceState(annot, "Off"));
  EXPECT_EQ(get(0, nullptr), off);
  ASSERT_OK(QVX_AnnotSetActiveAppearanceState(annot, "Yes"));
  EXPECT_EQ(get(0, nullptr), yes);
  const char* state = nullptr;
  ASSERT_OK(QVX_AnnotGetActiveAppearanceState(annot, &state));
  EXPECT_STREQ(state, "Yes");
  // Without a name, the stream of /AS's state is replaced; the other state stays.
  ASSERT_OK(QVX_AnnotSetAppearance(annot, single, 0, nullptr));
  EXPECT_EQ(get(0, "Yes"), single);
  EXPECT_EQ(get(0, "Off"), off);
  // A get-then-set round trip keeps /Off.
  ASSERT_OK(QVX_AnnotSetAppearance(annot, get(0, nullptr), 0, nullptr));
  // If setting without a name had put a single stream in place of the state dictionary, this would
  // return that stream, since a single stream answers any state.
  EXPECT_EQ(get(0, "Off"), off);
  // The other kinds are entries of their own.
  ASSERT_OK(QVX_AnnotSetAppearance(annot, yes, 2, nullptr));
  // The down appearance is a single stream and so answers "Off" as well, although the active state
  // is "Yes" and the normal appearance has an "Off" of its own.
  EXPECT_EQ(get(2, "Off"), yes);
  // The rollover kind is not filled in from the normal appearance; the caller gets null and must
  // handle that itself.
  EXPECT_EQ(get(1, nullptr), nullptr);
  EXPECT_EQ(Message(QVX_AnnotGetAppearance(annot, 3, nullptr, &single)),
            "QVX_AnnotGetAppearance: appearance kind 3 is none of 0 (normal), 1 (rollover), 2 (down)");
  // Removal: /AS's state, then a named one, then the entries; /AP goes with its last.
  ASSERT_OK(QVX_AnnotRemoveAppearance(annot, 0, nullptr));
  // The first removal gave no name and /AS is "Yes", so only that state went. "Off" has to be
  // removed by name.
  EXPECT_EQ(get(0, "Yes"), nullptr);
  EXPECT_EQ(get(0, "Off"), off);
  ASSERT_OK(QVX_AnnotRemoveAppearance(annot, 0, "Off"));
  // This takes out the last entry left, and the empty /AP goes with it.
  ASSERT_OK(QVX_AnnotRemoveAppearance(annot, 2, nullptr));
  EXPECT_EQ(Entry(annot, "AP"), "");
  // A null state removes /AS, and reading it then gives null instead of an empty text.
  ASSERT_OK(QVX_AnnotSetActiveAppearanceState(annot, nullptr));
  ASSERT_OK(QVX_AnnotGetActiveAppearanceState(annot, &state));
  EXPECT_EQ(state, nullptr);
  // Only indirect streams of the document are stored.
  QVX_Obj dict = nullptr;
  // The dictionary is indirect and belongs to the right document, so only its not being a stream
  // can cause the refusal.
  ASSERT_OK(QVX_PDFDocCreateIndirectDict(doc, &dict));
  EXPECT_EQ(Message(QVX_AnnotSetAppearance(annot, dict, 0, nullptr)),
            "QVX_AnnotSetAppearance: the appearance is not a stream");
  pagetest::Doc other{NewDoc(0)};
  QVX_Obj foreign = nullptr;
  // This one is a proper stream, but from a second document. A reference to it would mean nothing
  // in the annotation's own file.
  ASSERT_OK(QVX_PDFDocCreateIndirectStream(other, data, 5, nullptr, &foreign));
  EXPECT_EQ(Message(QVX_AnnotSetAppearance(annot, foreign, 0, nullptr)),
            "QVX_AnnotSetAppearance: the appearance stream belongs to another document than the annotation");
}

TEST_F(DocFixture, RefreshDrawsThisFamilyAndFlattenNeedsThePageToListTheAnnotation) {
  QVX_Annot popup = Make(doc, 15);
  // Refreshing a popup succeeds without drawing anything. That differs from the PrinterMark below,
  // where the lack of a drawing is an error.
  ASSERT_OK(QVX_AnnotRefreshAppearance(popup));
  EXPECT_EQ(Entry(popup, "AP"), "");
  EXPECT_EQ(Message(QVX_AnnotRefreshAppearance(Make(doc, 21))),
            "QVX_AnnotRefreshAppearance: drawing a PrinterMark annotation comes with its own annotation family, which "
            "this core does not have yet");
  // Lines have their own drawing: the normal appearance is a stream.
  QVX_Annot line = Make(doc, 3);
  ASSERT_OK(QVX_AnnotRefreshAppearance(line));
  EXPECT_NE(Entry(line, "AP"), "");
  QVX_Annot note = Make(doc, 0);
  ASSERT_OK(QVX_AnnotRefreshAppearance(note));
  EXPECT_NE(Entry(note, "AP"), "");
  QVX_Page page = PageOf(doc, 1);
  EXPECT_EQ(Message(QVX_AnnotFlatten(note, page)),
            "QVX_AnnotFlatten: page 1 does not list the annotation in its /Annots");
  // Creation does not list an annotation on a page, so it is added here before flattening can
  // work. Flattening then takes it out of /Annots again, which leaves the list empty.
  ASSERT_OK(QVX_PageAnnotPushBack(page, note));
  ASSERT_OK(QVX_AnnotFlatten(note, page));
  EXPECT_EQ(Listed(page).size(), 0u);
}

TEST_F(DocFixture, MarkupEntriesAndTheirRanges) {
  QVX_Annot annot = Make(doc, 4, QVX_Rect{0, 0, 100, 50, nullptr});
  double value = 0;
  // A missing /CA reads as fully opaque.
  ASSERT_OK(QVX_MarkupAnnotGetOpacity(annot, &value));
  EXPECT_EQ(value, 1);
  ASSERT_OK(QVX_MarkupAnnotSetOpacity(annot, 0.5));
  EXPECT_EQ(Entry(annot, "CA"), "0.5");
  EXPECT_NE(Message(QVX_MarkupAnnotSetOpacity(annot, 1.5)), "<ok>");
  ASSERT_OK(QVX_MarkupAnnotSetBorderEffect(annot, 1));
  // The effect and its intensity share the /BE dictionary, so the second setter must keep what the
  // first one wrote. 2 is accepted here and 2.5 is refused below.
  ASSERT_OK(QVX_MarkupAnnotSetBorderEffectIntensity(annot, 2));
  EXPECT_EQ(Entry(annot, "BE"), "<</I 2/S /C>>");
  EXPECT_NE(Message(QVX_MarkupAnnotSetBorderEffectIntensity(annot, 2.5)), "<ok>");
  EXPECT_NE(Message(QVX_MarkupAnnotSetBorderEffect(annot, 2)), "<ok>");
  // Padding: x1, y1, x2, y2 are the left, bottom, right and top differences.
  QVX_Rect padding{1, 2, 3, 4, nullptr};
  // /RD is written left, top, right, bottom, while the struct holds left, bottom, right, top. The
  // second and fourth numbers therefore change places: {1, 2, 3, 4} becomes [1 4 3 2].
  ASSERT_OK(QVX_MarkupAnnotSetPadding(annot, &padding));
  EXPECT_EQ(Entry(annot, "RD"), "[1 4 3 2]");
  QVX_Rect content{};
  // The padding is taken off the rectangle of 100 by 50: left 0 + 1, bottom 0 + 2, right 100 - 3 =
  // 97 and top 50 - 4 = 46.
  ASSERT_OK(QVX_MarkupAnnotGetContentRect(annot, &content));
  EXPECT_EQ(content.x1, 1);
  EXPECT_EQ(content.y1, 2);
  EXPECT_EQ(content.x2, 97);
  EXPECT_EQ(content.y2, 46);
  QVX_Rect inner{10, 5, 90, 45, nullptr};
  // The reverse way works out the differences from /Rect: left 10, top 50 - 45 = 5, right 100 - 90
  // = 10, bottom 5.
  ASSERT_OK(QVX_MarkupAnnotSetContentRect(annot, &inner));
  EXPECT_EQ(Entry(annot, "RD"), "[10 5 10 5]");
  // Its left edge lies one unit outside /Rect, which would need a negative difference. The padding
  // setter refuses a negative value for the same entry.
  QVX_Rect outside{-1, 0, 10, 10, nullptr};
  EXPECT_EQ(Message(QVX_MarkupAnnotSetContentRect(annot, &outside)),
            "QVX_MarkupAnnotSetContentRect: the content rectangle does not lie inside /Rect");
  QVX_Rect negative{-1, 0, 0, 0, nullptr};
  EXPECT_NE(Message(QVX_MarkupAnnotSetPadding(annot, &negative)), "<ok>");
}

}  // namespace
