// Entries of the geometric, free-text, movie and link annotations read and
// written through the flat interface where scripts cannot reach: null
// arguments, a movie's activation dictionary, a link's /Dest, the form's
// fonts a free text's /DA names.
#include <gtest/gtest.h>

#include <string>

#include "AnnotSupport.h"
#include "QVX.h"

namespace {

using annottest::Dict;
using annottest::Entry;
using annottest::Key;
using annottest::NewDoc;
using annottest::Sdf;
using annottest::Serialised;
using pagetest::Message;

// Calls the flat setters and getters on a new annotation and compares its dictionary entries,
// serialised, with the expected PDF text. An absent entry reads as the empty text, while an empty
// string object reads as "()", and several checks depend on that difference. Where a state cannot
// be reached through a setter, the test writes the raw objects into the dictionary first. The font
// test goes one step further: it refreshes the appearance and looks at the fonts in the form's
// resources.
QVX_Obj g_ignored = nullptr;

class Entries : public ::testing::Test {
 protected:
  void SetUp() override { doc = NewDoc(1); }
  void TearDown() override { QVX_PDFDocDestroy(doc); }
  // Takes the creation function itself, as the annotation kinds used here are all created with the
  // same signature. The rectangle matters to callers: a new line runs along its diagonal, from 0 0
  // to 100 50.
  QVX_Annot Made(QVX_exception_ (*create)(QVX_SDFDoc, const QVX_Rect*, QVX_Annot*)) {
    QVX_Annot annot = nullptr;
    QVX_Rect rect{0, 0, 100, 50, nullptr};
    EXPECT_OK(create(Sdf(doc), &rect, &annot));
    return annot;
  }
  QVX_PDFDoc doc = nullptr;
};

TEST_F(Entries, NullArgumentsAreErrorsOrTheEmptyText) {
  QVX_Annot f = Made(QVX_FreeTextAnnotCreate);
  EXPECT_EQ(Message(QVX_FreeTextAnnotSetEndingStyleName(f, nullptr)),
            "QVX_FreeTextAnnotSetEndingStyleName: null ending name");
  // The refused call has left no /LE behind.
  EXPECT_EQ(Entry(f, "LE"), "");
  // Here null is accepted and stored as an empty string, so the entry exists, unlike /LE above.
  ASSERT_OK(QVX_FreeTextAnnotSetDefaultAppearance(f, nullptr));
  EXPECT_EQ(Entry(f, "DA"), "()");
  EXPECT_EQ(Message(QVX_FreeTextAnnotSetCalloutLinePointsTwo(f, nullptr, nullptr)),
            "QVX_FreeTextAnnotSetCalloutLinePointsTwo: null point");
  QVX_Annot line = Made(QVX_LineAnnotCreate);
  EXPECT_EQ(Message(QVX_LineAnnotSetStartPoint(line, nullptr)), "QVX_LineAnnotSetStartPoint: null point");
  QVX_UString normal = nullptr;
  EXPECT_EQ(Message(QVX_GetNormalizedUrl(nullptr, &normal)), "QVX_GetNormalizedUrl: null URL");
  EXPECT_EQ(Entry(line, "L"), "[0 0 100 50]");  // the new line's diagonal, untouched
}

// /A may be absent, a boolean or a dictionary, and the first and the last both count as playing.
TEST_F(Entries, PlayingKeepsAMoviesActivationDictionary) {
  QVX_Annot m = Made(QVX_MovieAnnotCreate);
  QVX_Bool played = 0;
  ASSERT_OK(QVX_MovieAnnotIsToBePlayed(m, &played));
  EXPECT_EQ(played, 1);  // no /A
  QVX_Obj activation = nullptr;
  ASSERT_OK(QVX_ObjPutDict(Dict(m), "A", &activation));
  ASSERT_OK(QVX_ObjPutName(activation, "Mode", "Repeat", &g_ignored));
  // Switching playing on must leave the dictionary alone: writing a plain true would lose /Mode.
  ASSERT_OK(QVX_MovieAnnotSetToBePlayed(m, 1));
  EXPECT_EQ(Entry(m, "A"), "<</Mode /Repeat>>");
  ASSERT_OK(QVX_MovieAnnotIsToBePlayed(m, &played));
  EXPECT_EQ(played, 1);
  // Switching it off has no dictionary form, so false replaces the dictionary and /Mode goes with
  // it.
  ASSERT_OK(QVX_MovieAnnotSetToBePlayed(m, 0));
  EXPECT_EQ(Entry(m, "A"), "false");
  ASSERT_OK(QVX_MovieAnnotIsToBePlayed(m, &played));
  EXPECT_EQ(played, 0);
}

TEST_F(Entries, ALinkWithOnlyADestinationHasTheNullAction) {
  QVX_Annot k = Made(QVX_LinkAnnotCreate);
  EXPECT_EQ(Entry(k, "Border"), "[0 0 0]");
  EXPECT_EQ(Entry(k, "H"), "");
  QVX_Obj dest = nullptr;
  ASSERT_OK(QVX_ObjPutArray(Dict(k), "Dest", &dest));
  ASSERT_OK(QVX_ObjPushBackNumber(dest, 0, &g_ignored));
  QVX_Action action = nullptr;
  // Having no /A is not an error: the call succeeds and hands back a null action.
  ASSERT_OK(QVX_LinkAnnotGetAction(k, &action));
  EXPECT_EQ(action, nullptr);
  // Setting an action drops /Dest; removing drops both.
  QVX_Action made = nullptr;
  ASSERT_OK(QVX_ActionCreateURI(Sdf(doc), "http://example.org/", &made));
  ASSERT_OK(QVX_LinkAnnotSetAction(k, made));
  EXPECT_EQ(Entry(k, "Dest"), "");
  EXPECT_NE(Entry(k, "A"), "");
  // Puts /Dest back beside the /A just set, so that the removal has both entries to clear.
  ASSERT_OK(QVX_ObjPutArray(Dict(k), "Dest", &g_ignored));
  ASSERT_OK(QVX_LinkAnnotRemoveAction(k));
  EXPECT_EQ(Entry(k, "A"), "");
  EXPECT_EQ(Entry(k, "Dest"), "");
}

TEST_F(Entries, TheFreeTextFontComesFromTheFormsResources) {
  // /DA names /F1, which the form's /DR maps to Times-Bold.
  QVX_Obj root = nullptr;
  ASSERT_OK(QVX_PDFDocGetRoot(doc, &root));
  QVX_Obj form = nullptr, dr = nullptr, fonts = nullptr, f1 = nullptr;
  ASSERT_OK(QVX_ObjPutDict(root, "AcroForm", &form));
  ASSERT_OK(QVX_ObjPutDict(form, "DR", &dr));
  ASSERT_OK(QVX_ObjPutDict(dr, "Font", &fonts));
  ASSERT_OK(QVX_ObjPutDict(fonts, "F1", &f1));
  // /BaseFont is the only entry given to the font, and it is enough for the name to be resolved.
  ASSERT_OK(QVX_ObjPutName(f1, "BaseFont", "Times-Bold", &g_ignored));
  struct Case {
    const char* da;
    const char* font;
  };
  // Only /F1 is found in the form's resources. /Cour, /TiRo and /ZaDb are not there and stand for
  // standard fonts, while an unknown name and a /DA without any font both end in Helvetica.
  const Case cases[] = {{"/F1 10 Tf", "/Times-Bold"}, {"/Cour 10 Tf", "/Courier"}, {"/TiRo 10 Tf", "/Times-Roman"},
                        {"/ZaDb 10 Tf", "/ZapfDingbats"}, {"/Other 10 Tf", "/Helvetica"}, {"0 g", "/Helvetica"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.da);
    QVX_Annot f = Made(QVX_FreeTextAnnotCreate);
    annottest::Str text("Words");
    ASSERT_OK(QVX_AnnotSetContents(f, text));
    ASSERT_OK(QVX_FreeTextAnnotSetDefaultAppearance(f, c.da));
    ASSERT_OK(QVX_AnnotRefreshAppearance(f));
    QVX_Obj n = Key(Key(Dict(f), "AP"), "N");
    ASSERT_NE(n, nullptr);
    EXPECT_NE(Serialised(Key(Key(n, "Resources"), "Font")).find(c.font), std::string::npos)
        << Serialised(Key(n, "Resources"));
  }
}

}  // namespace

namespace {

// The default appearance is one string of operators, so each setter has to replace, add or drop
// its own operator and leave the other tokens in place and in order.
TEST_F(Entries, ColourAndSizeSettersRewriteOnlyTheirOwnTokens) {
  struct Case {
    const char* da;
    const char* what;  // "fill", "stroke" or "size"
    int count;
    // The colour's components, of which the first count are used. For "size" the first one is the
    // font size and the count has no meaning.
    double a, b, c, d;
    const char* after;
  };
  // The count picks the operator: 1 gives g or G, 3 gives rg, 4 gives K, and 0 removes it. An
  // operator already present is replaced where it stands, so 0.5 G becomes 0.25 G at the front; a
  // missing one goes to the end. Setting a size with no font present adds /Helv.
  const Case cases[] = {
      {"/Helv 12 Tf 0 g", "fill", 3, 1, 0, 0.5, 0, "/Helv 12 Tf 1 0 0.5 rg"},
      {"/Helv 12 Tf 0 g", "fill", 0, 0, 0, 0, 0, "/Helv 12 Tf"},
      {"/Helv 12 Tf 0 g", "stroke", 4, 0, 0, 0, 1, "/Helv 12 Tf 0 g 0 0 0 1 K"},
      {"0.5 G /Helv 12 Tf 0 g", "stroke", 1, 0.25, 0, 0, 0, "0.25 G /Helv 12 Tf 0 g"},
      {"0 g", "size", 0, 9, 0, 0, 0, "0 g /Helv 9 Tf"},
      {"/Cour 10 Tf 0 g", "size", 0, 7.5, 0, 0, 0, "/Cour 7.5 Tf 0 g"},
      {"", "fill", 1, 0.5, 0, 0, 0, "0.5 g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.da) + " " + c.what);
    QVX_Annot f = Made(QVX_FreeTextAnnotCreate);
    ASSERT_OK(QVX_FreeTextAnnotSetDefaultAppearance(f, c.da));
    QVX_ColorPt colour;
    ASSERT_OK(QVX_ColorPtInit(&colour, c.a, c.b, c.c, c.d));
    if (std::string(c.what) == "fill") ASSERT_OK(QVX_FreeTextAnnotSetTextColor(f, &colour, c.count));
    if (std::string(c.what) == "stroke") ASSERT_OK(QVX_FreeTextAnnotSetLineColor(f, &colour, c.count));
    if (std::string(c.what) == "size") ASSERT_OK(QVX_FreeTextAnnotSetFontSize(f, c.a));
    EXPECT_EQ(Entry(f, "DA"), std::string("(") + c.after + ")");
    QVX_ColorPt read;
    ASSERT_OK(QVX_ColorPtInit(&read, 0, 0, 0, 0));
    // Starts at -1, which no getter should report, so a getter that writes nothing is noticed.
    int count = -1;
    ASSERT_OK(std::string(c.what) == "stroke" ? QVX_FreeTextAnnotGetLineColor(f, &read, &count)
                                              : QVX_FreeTextAnnotGetTextColor(f, &read, &count));
    // The size cases are left out because their count is 0 while their /DA still holds "0 g", a
    // colour of one component.
    if (std::string(c.what) != "size") EXPECT_EQ(count, c.count);
  }
}

}  // namespace
