// Document information and viewer preferences through the flat interface:
// text strings in both encodings and damaged ones, every entry saved and read
// back by qpdf, dates with their zones, the two sorts of views and their
// lifetimes, and the entries of the corpus files as qpdf reads them.
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QUtil.hh>

#include <cstring>
#include <functional>

#include "DocInfoSupport.h"
#include "DocumentSupport.h"
#include "QVX_test.h"

using namespace docinfotest;
using pagetest::Doc;
using pagetest::Live;

namespace {

using TextGetter = QVX_exception_ (*)(QVX_PDFDocInfo, QVX_UString*);
using TextSetter = QVX_exception_ (*)(QVX_PDFDocInfo, QVX_UString);
using ObjGetter = QVX_exception_ (*)(QVX_PDFDocInfo, QVX_Obj*);

// Ties one key of the information dictionary to the calls that read it as text, write it and hand
// out its raw object, so that a single loop can test them all alike.
struct Entry {
  const char* key;
  TextGetter get;
  TextSetter set;
  ObjGetter obj;
};
// The order matters: the save test pairs texts[i] with kEntries[i] and loops to a fixed 6, so a
// new row needs a new text and a new bound there.
const Entry kEntries[] = {
    {"/Title", QVX_PDFDocInfoGetTitle, QVX_PDFDocInfoSetTitle, QVX_PDFDocInfoGetTitleObj},
    {"/Author", QVX_PDFDocInfoGetAuthor, QVX_PDFDocInfoSetAuthor, QVX_PDFDocInfoGetAuthorObj},
    {"/Subject", QVX_PDFDocInfoGetSubject, QVX_PDFDocInfoSetSubject, QVX_PDFDocInfoGetSubjectObj},
    {"/Keywords", QVX_PDFDocInfoGetKeywords, QVX_PDFDocInfoSetKeywords, QVX_PDFDocInfoGetKeywordsObj},
    {"/Creator", QVX_PDFDocInfoGetCreator, QVX_PDFDocInfoSetCreator, QVX_PDFDocInfoGetCreatorObj},
    {"/Producer", QVX_PDFDocInfoGetProducer, QVX_PDFDocInfoSetProducer, QVX_PDFDocInfoGetProducerObj},
};

// The handle is borrowed: it belongs to the document, so callers never destroy it and may use it
// only while the document lives. A failure is recorded without stopping the test, and the caller
// then goes on with whatever the call left in info.
QVX_PDFDocInfo InfoOf(QVX_PDFDoc doc) {
  QVX_PDFDocInfo info = nullptr;
  EXPECT_OK(QVX_PDFDocGetDocInfo(doc, &info));
  return info;
}

QVX_PDFDocViewPrefs PrefsOf(QVX_PDFDoc doc) {
  QVX_PDFDocViewPrefs prefs = nullptr;
  EXPECT_OK(QVX_PDFDocGetViewPrefs(doc, &prefs));
  return prefs;
}

// The getter hands out a string that the caller must release; Utf8 does so while converting, which
// is why the handle is not used again here.
std::string Get(QVX_PDFDocInfo info, TextGetter get) {
  QVX_UString text = nullptr;
  EXPECT_OK(get(info, &text));
  return Utf8(text);
}

// Copies the raw stored bytes without decoding them. The length comes from QVX_ObjSize and not
// from a terminator, because UTF-16 text holds zero bytes: "a" is stored as 00 61.
std::string Bytes(QVX_Obj string) {
  const QVX_UChar* bytes = nullptr;
  QVX_Size size = 0;
  EXPECT_OK(QVX_ObjGetBuffer(string, &bytes));
  EXPECT_OK(QVX_ObjSize(string, &size));
  return std::string(reinterpret_cast<const char*>(bytes), size);
}

// A one-page file whose information dictionary has this body.
std::string FileWithInfo(const std::string& info_body) {
  // The objects are numbered in list order from 1, as the references between them show, so
  // info_body becomes object 4. That is the number callers pass to WithInfoInTrailer.
  return pagetest::MakePdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>", info_body});
}

// MakePdf writes a trailer without /Info: the same file with one.
std::string WithInfoInTrailer(std::string file, int info_number) {
  // Must match the end of the trailer that MakePdf writes, character for character. If it is not
  // found, rfind gives npos and replace throws std::out_of_range.
  const std::string from = "/Root 1 0 R >>";
  // Searches from the end, so that the trailer is changed and not an earlier match. The trailer
  // follows the cross-reference table, so lengthening it moves no object that the table points to.
  file.replace(file.rfind(from), from.size(), "/Root 1 0 R /Info " + std::to_string(info_number) + " 0 R >>");
  return file;
}

}  // namespace

// ---- Text strings ----

TEST(DocInfoText, EachTextIsWrittenInTheLeastEncodingThatHoldsItAndReadBackByUsAndByQpdf) {
  struct Case {
    const char* name;
    std::string text;
    // A std::string and not a char pointer, as the UTF-16 cases hold zero bytes and need an
    // explicit length.
    std::string bytes;  // as stored in the string object
  };
  // One byte per character in PDFDocEncoding is expected where every character has a code there
  // (the euro sign is A0), otherwise FE FF and UTF-16BE. U+1F600 becomes the pair D83D DE00, so
  // "cjk and a pair" takes 2 + 2 + 4 = 8 bytes. Text whose single bytes would begin with FE FF or
  // EF BB BF also goes to UTF-16, or it would be read back as marked text. The literals are split
  // after \x00 because a hex escape would swallow a following a, b or c.
  const Case cases[] = {
      {"ascii", "Annual report 2024", "Annual report 2024"},
      {"empty", "", ""},
      {"latin accents", "Caf\xC3\xA9 cr\xC3\xA8me", "Caf\xE9 cr\xE8me"},
      {"pdfdoc-only characters", "\xE2\x82\xAC \xE2\x80\xA2 \xE2\x80\x94 \xEF\xAC\x81", "\xA0 \x80 \x84 \x93"},
      {"greek", "\xCE\x91\xCE\xB2", std::string("\xFE\xFF\x03\x91\x03\xB2", 6)},
      {"cjk and a pair", "\xE6\x97\xA5\xF0\x9F\x98\x80", std::string("\xFE\xFF\x65\xE5\xD8\x3D\xDE\x00", 8)},
      {"one character beyond pdfdoc", "abc\xC4\x80", std::string("\xFE\xFF\x00" "a\x00" "b\x00" "c\x01\x00", 10)},
      {"would read as a utf-16 mark", "\xC3\xBE\xC3\xBFx", std::string("\xFE\xFF\x00\xFE\x00\xFF\x00x", 8)},
      {"would read as a utf-8 mark", "\xC3\xAF\xC2\xBB\xC2\xBF", std::string("\xFE\xFF\x00\xEF\x00\xBB\x00\xBF", 8)},
      {"undefined control code", "a\x01", std::string("\xFE\xFF\x00" "a\x00\x01", 6)},
      {"tab and newline", "a\tb\nc", "a\tb\nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so that no title left by the case before can satisfy the
    // checks.
    Doc doc(Pages(1));
    QVX_PDFDocInfo info = InfoOf(doc);
    Text text(c.text);
    ASSERT_OK(QVX_PDFDocInfoSetTitle(info, text));
    EXPECT_EQ(Get(info, QVX_PDFDocInfoGetTitle), c.text);
    // The raw object shows which encoding was chosen; the text getter alone would give the same
    // answer for either one.
    QVX_Obj stored = nullptr;
    ASSERT_OK(QVX_PDFDocInfoGetTitleObj(info, &stored));
    EXPECT_EQ(Bytes(stored), c.bytes);
    // Kept in a named variable because qpdf reads from this memory without copying it: the bytes
    // must outlive pdf.
    const std::string saved = pagetest::Save(doc, 0);
    auto pdf = Qpdf(saved);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->getTrailer().getKey("/Info").getKey("/Title").getUTF8Value(), c.text);
    // Reopening tests the core's own parser on the saved bytes, apart from the document still in
    // memory.
    Doc again(pagetest::Open(saved));
    EXPECT_EQ(Get(InfoOf(again), QVX_PDFDocInfoGetTitle), c.text);
  }
}

TEST(DocInfoText, DamagedStringsReadAsWellAsTheyGo) {
  struct Case {
    const char* name;
    std::string body;  // the string in PDF syntax
    std::string utf8;
  };
  // Each undecodable piece turns into one U+FFFD (EF BF BD) and the rest is kept: FEFF 0041 00
  // gives "A" and one replacement for the odd last byte. 7F, 9F and AD have no character in
  // PDFDocEncoding, so <617F9FAD> gives "a" and three replacements. A name is read as text with
  // #20 decoded to a space, while a number reads as empty.
  const Case cases[] = {
      {"odd byte count", "<FEFF004100>", "A\xEF\xBF\xBD"},
      {"a lone mark", "<FEFF>", ""},
      {"a mark and one byte", "<FEFF41>", "\xEF\xBF\xBD"},
      {"unpaired surrogate", "<FEFFD800>", "\xEF\xBF\xBD"},
      {"utf-8 after its mark", "<EFBBBFC3A9>", "\xC3\xA9"},
      {"undefined pdfdoc codes", "<617F9FAD>", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a name", "/Some#20Name", "Some Name"},
      {"a number", "42", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 4 is the object number that FileWithInfo gives the information dictionary.
    const std::string file = WithInfoInTrailer(FileWithInfo("<< /Title " + c.body + " >>"), 4);
    Doc doc(pagetest::Open(file));
    EXPECT_EQ(Get(InfoOf(doc), QVX_PDFDocInfoGetTitle), c.utf8);
  }
}

// ---- Entries and dates ----

TEST(DocInfoEntries, EverySetEntrySurvivesASaveAndReadsAsQpdfReadsIt) {
  // One text per row of kEntries, in the same order. They mix text that fits PDFDocEncoding (the
  // accents, the en dash) with text that needs UTF-16 (Cyrillic, Japanese), so both encodings go
  // through a save.
  const std::string texts[] = {"Plain title", "Auteur \xC3\xA9l\xC3\xA8ve", "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0",
                               "keys, \xE6\x97\xA5\xE6\x9C\xAC", "Creator \xE2\x80\x93 1.0", "Producer"};
  // The two flag values take different saves of the same content, and the entries must come out
  // equal from both.
  for (QVX_UInt32 flags : {0u, 32u}) {
    SCOPED_TRACE(flags);
    Doc doc(Pages(2));
    QVX_PDFDocInfo info = InfoOf(doc);
    for (std::size_t i = 0; i < 6; ++i) {
      Text text(texts[i]);
      ASSERT_OK(kEntries[i].set(info, text));
    }
    // The fields run year, month, day, hour, minute, second, then the zone as sign, hours and
    // minutes, and last the bound object, which is null for a date made by hand.
    QVX_date created{2023, 11, 5, 13, 45, 30, '-', 5, 30, nullptr};
    // 29 February is valid here because 2024 is a leap year, so the setter must accept it.
    QVX_date modified{2024, 2, 29, 23, 59, 59, 'Z', 0, 0, nullptr};
    ASSERT_OK(QVX_PDFDocInfoSetCreationDate(info, &created));
    ASSERT_OK(QVX_PDFDocInfoSetModDate(info, &modified));
    const std::string saved = pagetest::Save(doc, flags);
    auto pdf = Qpdf(saved);
    ASSERT_TRUE(pdf);
    QPDFObjectHandle dict = pdf->getTrailer().getKey("/Info");
    ASSERT_TRUE(dict.isDictionary());
    // The PDF format wants the trailer's /Info to be a reference, so a dictionary written directly
    // into the trailer would fail here.
    EXPECT_TRUE(dict.isIndirect());
    Doc again(pagetest::Open(saved));
    QVX_PDFDocInfo read = InfoOf(again);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(dict.getKey(kEntries[i].key).getUTF8Value(), texts[i]) << kEntries[i].key;
      EXPECT_EQ(Get(read, kEntries[i].get), texts[i]) << kEntries[i].key;
    }
    QUtil::QPDFTime time;
    ASSERT_TRUE(QUtil::pdf_time_to_qpdf_time(dict.getKey("/CreationDate").getUTF8Value(), &time));
    // qpdf gives the zone as minutes behind UTC, positive to the west: '-' with 5 hours and 30
    // minutes is 5 * 60 + 30 = 330.
    EXPECT_EQ(std::vector<int>({time.year, time.month, time.day, time.hour, time.minute, time.second, time.tz_delta}),
              std::vector<int>({2023, 11, 5, 13, 45, 30, 330}));
    // Compared as text to pin the written form: a 'Z' zone ends the string with no offset digits
    // after it.
    EXPECT_EQ(dict.getKey("/ModDate").getUTF8Value(), "D:20240229235959Z");
    QVX_date back{};
    ASSERT_OK(QVX_PDFDocInfoGetCreationDate(read, &back));
    EXPECT_EQ(std::vector<int>({back.year, back.month, back.day, back.hour, back.minute, back.second, back.UT,
                                back.UT_hour, back.UT_minutes}),
              std::vector<int>({2023, 11, 5, 13, 45, 30, '-', 5, 30}));
    EXPECT_NE(back.mp_obj, nullptr);  // bound to the string it was read from
  }
}

TEST(DocInfoEntries, AbsentEntriesReadEmptyAndReadingChangesNothing) {
  Doc doc(Pages(1));
  QVX_PDFDocInfo info = InfoOf(doc);
  // Starts as a non-null marker, so that the null check proves the call wrote its result and did
  // not merely leave the variable alone. The marker is never dereferenced.
  QVX_Obj obj = reinterpret_cast<QVX_Obj>(1);
  ASSERT_OK(QVX_PDFDocInfoGetSDFObj(info, &obj));
  EXPECT_EQ(obj, nullptr);
  for (const Entry& e : kEntries) {
    EXPECT_EQ(Get(info, e.get), "");
    obj = reinterpret_cast<QVX_Obj>(1);
    EXPECT_OK(e.obj(info, &obj));
    EXPECT_EQ(obj, nullptr);
  }
  // Starts as a valid date for the same reason: an absent entry must overwrite it with zeros, and
  // yet the getter reports success. Callers tell "no date" by QVX_DateIsValid or a zero year, not
  // by an exception.
  QVX_date date{2000, 1, 1, 0, 0, 0, 0, 0, 0, nullptr};
  ASSERT_OK(QVX_PDFDocInfoGetModDate(info, &date));
  QVX_Bool valid = 1;
  EXPECT_OK(QVX_DateIsValid(&date, &valid));
  EXPECT_FALSE(valid);
  EXPECT_EQ(date.year, 0);
  EXPECT_EQ(date.mp_obj, nullptr);
  // Asks the trailer directly, since QVX_PDFDocInfoGetSDFObj could only tell what the view sees.
  QVX_Obj trailer = nullptr;
  ASSERT_OK(QVX_PDFDocGetTrailer(doc, &trailer));
  QVX_Obj found = reinterpret_cast<QVX_Obj>(1);
  ASSERT_OK(QVX_ObjFindObj(trailer, "Info", &found));
  EXPECT_EQ(found, nullptr);  // reading made no /Info
}

TEST(DocInfoEntries, DatesThatAreNoDatesReadAsZeroAndInvalidDatesAreRefused) {
  const std::string file = WithInfoInTrailer(
      FileWithInfo("<< /CreationDate (yesterday) /ModDate (D:2019010312) >>"), 4);
  Doc doc(pagetest::Open(file));
  QVX_PDFDocInfo info = InfoOf(doc);
  QVX_date date{};
  ASSERT_OK(QVX_PDFDocInfoGetCreationDate(info, &date));
  EXPECT_EQ(std::vector<int>({date.year, date.month, date.day}), std::vector<int>({0, 0, 0}));
  EXPECT_NE(date.mp_obj, nullptr);  // bound to the entry, which holds no date
  // A date may stop early: D:2019010312 ends after the hour, so it reads as 3 January 2019, 12
  // o'clock, with minute 0 and UT 0, which stands for no zone given.
  ASSERT_OK(QVX_PDFDocInfoGetModDate(info, &date));
  EXPECT_EQ(std::vector<int>({date.year, date.month, date.day, date.hour, date.minute, date.UT}),
            std::vector<int>({2019, 1, 3, 12, 0, 0}));
  // 30 February has every field in its usual range, so refusing it takes a check of the day
  // against the month.
  QVX_date bad{2023, 2, 30, 0, 0, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(Failure(QVX_PDFDocInfoSetModDate(info, &bad)),
            "QVX_PDFDocInfoSetModDate: the date is not valid (QVX_DateIsValid)");
  EXPECT_EQ(Failure(QVX_PDFDocInfoSetModDate(info, nullptr)), "QVX_PDFDocInfoSetModDate: null date");
  // A refused setter must leave the entry as it was, so the year from the file has to be there
  // still.
  ASSERT_OK(QVX_PDFDocInfoGetModDate(info, &date));
  EXPECT_EQ(date.year, 2019);  // unchanged
  // With UT 0 the written string stops after the seconds and has no zone suffix, unlike the 'Z'
  // date of the save test.
  QVX_date plain{1999, 12, 31, 8, 0, 0, 0, 0, 0, nullptr};
  ASSERT_OK(QVX_PDFDocInfoSetCreationDate(info, &plain));
  QVX_Obj value = nullptr;
  QVX_Obj dict = nullptr;
  ASSERT_OK(QVX_PDFDocInfoGetSDFObj(info, &dict));
  ASSERT_OK(QVX_ObjFindObj(dict, "CreationDate", &value));
  EXPECT_EQ(Bytes(value), "D:19991231080000");
}

TEST(DocInfoEntries, AnInfoThatNamesNoObjectIsReplacedAndOneOfTheWrongKindIsAnErrorForSetters) {
  Text text("T");
  {
    // /Info 9 0 R names no object: reading finds none, a setter makes one.
    Doc doc(pagetest::Open(WithInfoInTrailer(FileWithInfo("<< >>"), 9)));
    QVX_PDFDocInfo info = InfoOf(doc);
    EXPECT_EQ(Get(info, QVX_PDFDocInfoGetTitle), "");
    ASSERT_OK(QVX_PDFDocInfoSetTitle(info, text));
    EXPECT_EQ(Get(info, QVX_PDFDocInfoGetTitle), "T");
  }
  {
    // Here /Info leads to an existing array. Getters treat it as having no entries, but a setter
    // must fail and not replace an object that holds something.
    Doc doc(pagetest::Open(WithInfoInTrailer(FileWithInfo("[1 2 3]"), 4)));
    QVX_PDFDocInfo info = InfoOf(doc);
    EXPECT_EQ(Get(info, QVX_PDFDocInfoGetTitle), "");
    EXPECT_EQ(Failure(QVX_PDFDocInfoSetTitle(info, text)), "QVX_PDFDocInfoSetTitle: the document's /Info is not a dictionary");
  }
}

// ---- Views ----

TEST(DocInfoViews, TheDocumentsViewIsOneHandleThatFollowsTheTrailerAndGoesWithTheDocument) {
  // Counts of live handles by type name. The tests compare with these starting values and not with
  // zero, so handles alive elsewhere in the process do not matter.
  const long long views = Live("PDFDocInfo"), prefs = Live("PDFDocViewPrefs");
  // Raw handles and not Doc, because the test destroys them itself, at chosen points, to see when
  // the views go.
  QVX_PDFDoc first = Pages(1);
  QVX_PDFDoc copy = nullptr;
  // A shallow copy is a second handle to the same document, so both must give the same views, and
  // one of each kind is counted, not two.
  ASSERT_OK(QVX_PDFDocCreateShallowCopy(first, &copy));
  QVX_PDFDocInfo info = InfoOf(first);
  EXPECT_EQ(InfoOf(copy), info);
  QVX_PDFDocInfo copied = nullptr;
  // Copying a view gives back the same handle and adds nothing to the count, so there is no second
  // one to release.
  ASSERT_OK(QVX_PDFDocInfoCopy(info, &copied));
  EXPECT_EQ(copied, info);
  EXPECT_EQ(PrefsOf(first), PrefsOf(copy));
  EXPECT_EQ(Live("PDFDocInfo"), views + 1);
  EXPECT_EQ(Live("PDFDocViewPrefs"), prefs + 1);
  // A new /Info put there by hand is what the view reads from then on.
  QVX_Obj made = nullptr, trailer = nullptr, title = nullptr, dict = nullptr;
  // The dictionary belongs to the document from the start and takes effect as /Info only when it
  // is put into the trailer below.
  ASSERT_OK(QVX_PDFDocCreateIndirectDict(first, &made));
  ASSERT_OK(QVX_ObjPutString(made, "Title", "by hand", &title));
  ASSERT_OK(QVX_PDFDocGetTrailer(first, &trailer));
  ASSERT_OK(QVX_ObjPut(trailer, "Info", made, &dict));
  EXPECT_EQ(Get(info, QVX_PDFDocInfoGetTitle), "by hand");
  // The document lives on through copy, so the view taken from first still works. Only destroying
  // the last handle ends it.
  ASSERT_OK(QVX_PDFDocDestroy(first));
  EXPECT_EQ(Get(info, QVX_PDFDocInfoGetTitle), "by hand");  // the view belongs to the document
  ASSERT_OK(QVX_PDFDocDestroy(copy));
  EXPECT_EQ(Live("PDFDocInfo"), views);
  EXPECT_EQ(Live("PDFDocViewPrefs"), prefs);
  QVX_UString text = nullptr;
  // Using a view after its document is gone is an error that is reported, with the name of the
  // call at the front of the message.
  EXPECT_EQ(Failure(QVX_PDFDocInfoGetTitle(info, &text)),
            "QVX_PDFDocInfoGetTitle: invalid document information handle: its document or dictionary is gone, or "
            "the value is none");
  EXPECT_EQ(Failure(QVX_PDFDocInfoCopy(info, &copied)),
            "QVX_PDFDocInfoCopy: invalid document information handle: its document or dictionary is gone, or the "
            "value is none");
}

TEST(DocInfoViews, AViewOverADictionaryIsOneHandlePerDictionaryAndGoesWithIt) {
  QVX_ObjSet set = nullptr;
  ASSERT_OK(QVX_ObjSetCreate(&set));
  QVX_Obj dict = nullptr, value = nullptr;
  // The dictionary belongs to the set and to no document, so the life of the set decides the life
  // of the views made over it.
  ASSERT_OK(QVX_ObjSetCreateDict(set, &dict));
  const long long views = Live("PDFDocInfo");
  QVX_PDFDocInfo a = nullptr, b = nullptr;
  ASSERT_OK(QVX_PDFDocInfoCreate(dict, &a));
  ASSERT_OK(QVX_PDFDocInfoCreate(dict, &b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(Live("PDFDocInfo"), views + 1);
  Text text("\xC3\x89t\xC3\xA9");
  ASSERT_OK(QVX_PDFDocInfoSetKeywords(a, text));
  ASSERT_OK(QVX_ObjFindObj(dict, "Keywords", &value));
  // Five bytes of UTF-8 become three in PDFDocEncoding: C9 for the capital, 74 for "t" and E9 for
  // the small letter.
  EXPECT_EQ(Bytes(value), "\xC9t\xE9");
  QVX_Obj sdf = nullptr;
  ASSERT_OK(QVX_PDFDocInfoGetSDFObj(a, &sdf));
  EXPECT_EQ(sdf, dict);
  QVX_PDFDocViewPrefs prefs = nullptr;
  // The same dictionary now plays the catalog: page mode 4 is written straight into it as the name
  // UseOC.
  ASSERT_OK(QVX_PDFDocViewPrefsCreate(dict, &prefs));
  ASSERT_OK(QVX_PDFDocViewPrefsSetPageMode(prefs, 4));
  ASSERT_OK(QVX_ObjFindObj(dict, "PageMode", &value));
  const char* name = nullptr;
  ASSERT_OK(QVX_ObjGetName(value, &name));
  EXPECT_STREQ(name, "UseOC");
  // Destroying the set takes the dictionary with it, and the view too, which the count and the
  // failing getter below confirm.
  ASSERT_OK(QVX_ObjSetDestroy(set));
  EXPECT_EQ(Live("PDFDocInfo"), views);
  QVX_UString out = nullptr;
  EXPECT_NE(Failure(QVX_PDFDocInfoGetKeywords(a, &out)), "no error");
  // Views need dictionaries, and the null handle serves nothing but Copy.
  ASSERT_OK(QVX_ObjSetCreate(&set));
  QVX_Obj number = nullptr;
  ASSERT_OK(QVX_ObjSetCreateNumber(set, 1, &number));
  EXPECT_EQ(Failure(QVX_PDFDocInfoCreate(number, &a)),
            "QVX_PDFDocInfoCreate: the object of document information must be a dictionary");
  EXPECT_EQ(Failure(QVX_PDFDocInfoCreate(nullptr, &a)), "QVX_PDFDocInfoCreate: null object");
  ASSERT_OK(QVX_ObjSetDestroy(set));
  QVX_PDFDocInfo null_copy = reinterpret_cast<QVX_PDFDocInfo>(1);
  EXPECT_OK(QVX_PDFDocInfoCopy(nullptr, &null_copy));
  EXPECT_EQ(null_copy, nullptr);
  EXPECT_EQ(Failure(QVX_PDFDocInfoGetTitle(nullptr, &out)), "QVX_PDFDocInfoGetTitle: null document information");
  // Both arguments are null and the message names the result pointer, which fixes the order of the
  // checks: result first, then the handle.
  EXPECT_EQ(Failure(QVX_PDFDocViewPrefsGetPageMode(nullptr, nullptr)),
            "QVX_PDFDocViewPrefsGetPageMode: null result pointer");
  int mode = 0;
  EXPECT_EQ(Failure(QVX_PDFDocViewPrefsGetPageMode(nullptr, &mode)),
            "QVX_PDFDocViewPrefsGetPageMode: null viewer preferences");
}

// ---- Viewer preferences ----

TEST(ViewPrefs, EverySettingIsWrittenAsTheCatalogsNamesAndReadBackAfterASave) {
  using Setter = QVX_exception_ (*)(QVX_PDFDocViewPrefs, int);
  using Getter = QVX_exception_ (*)(QVX_PDFDocViewPrefs, int*);
  struct Setting {
    const char* key;
    // Tells where the key lives: in the catalog's /ViewerPreferences dictionary when true, in the
    // catalog itself when false.
    bool in_prefs;
    Setter set;
    Getter get;
    // The index is the value passed to the setter. An empty string marks a value inside the range
    // that the setter must refuse.
    std::vector<const char*> names;  // by value; null: no entry
    // What the getter gives when the entry is absent: 0 for the modes and the layout, 1 (/CropBox)
    // for the four page box settings.
    int fallback;
  };
  // The values of /NonFullScreenPageMode keep the numbers of /PageMode, so 3 and 5 are gaps: full
  // screen and attachments are no choice there. Layout 0 stands for no /PageLayout entry at all,
  // hence its null name.
  const Setting settings[] = {
      {"/PageMode", false, QVX_PDFDocViewPrefsSetPageMode, QVX_PDFDocViewPrefsGetPageMode,
       {"/UseNone", "/UseThumbs", "/UseOutlines", "/FullScreen", "/UseOC", "/UseAttachments"}, 0},
      {"/PageLayout", false, QVX_PDFDocViewPrefsSetLayoutMode, QVX_PDFDocViewPrefsGetLayoutMode,
       {nullptr, "/SinglePage", "/OneColumn", "/TwoColumnLeft", "/TwoColumnRight", "/TwoPageLeft", "/TwoPageRight"}, 0},
      {"/NonFullScreenPageMode", true, QVX_PDFDocViewPrefsSetNonFullScreenPageMode,
       QVX_PDFDocViewPrefsGetNonFullScreenPageMode, {"/UseNone", "/UseThumbs", "/UseOutlines", "", "/UseOC", ""}, 0},
      {"/ViewArea", true, QVX_PDFDocViewPrefsSetViewArea, QVX_PDFDocViewPrefsGetViewArea,
       {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}, 1},
      {"/ViewClip", true, QVX_PDFDocViewPrefsSetViewClip, QVX_PDFDocViewPrefsGetViewClip,
       {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}, 1},
      {"/PrintArea", true, QVX_PDFDocViewPrefsSetPrintArea, QVX_PDFDocViewPrefsGetPrintArea,
       {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}, 1},
      {"/PrintClip", true, QVX_PDFDocViewPrefsSetPrintClip, QVX_PDFDocViewPrefsGetPrintClip,
       {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox", "/ArtBox"}, 1},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.key);
    Doc doc(Pages(1));
    QVX_PDFDocViewPrefs prefs = PrefsOf(doc);
    int value = -1;
    ASSERT_OK(s.get(prefs, &value));
    EXPECT_EQ(value, s.fallback);
    // One document goes through all the values, so each set must also replace what the one before
    // it wrote.
    for (int v = 0; v < static_cast<int>(s.names.size()); ++v) {
      SCOPED_TRACE(v);
      // The null test has to come first, as a null name marks a legal value and must not be
      // dereferenced.
      if (s.names[v] && !*s.names[v]) {
        EXPECT_NE(Failure(s.set(prefs, v)), "no error");  // no such non-full-screen mode
        continue;
      }
      ASSERT_OK(s.set(prefs, v));
      const std::string saved = pagetest::Save(doc, 32);
      auto pdf = Qpdf(saved);
      ASSERT_TRUE(pdf);
      // Picks the dictionary that must hold the key. For a setting of the viewer preferences, the
      // setter has had to create /ViewerPreferences, as the new document starts with the default.
      QPDFObjectHandle dict = s.in_prefs ? pdf->getRoot().getKey("/ViewerPreferences") : pdf->getRoot();
      ASSERT_TRUE(dict.isDictionary());
      if (s.names[v])
        EXPECT_EQ(dict.getKey(s.key).unparse(), s.names[v]);
      else
        EXPECT_FALSE(dict.hasKey(s.key));
      Doc again(pagetest::Open(saved));
      ASSERT_OK(s.get(PrefsOf(again), &value));
      EXPECT_EQ(value, v);
    }
    // One below the range, the first value past its end, and one far beyond. For /PageMode these
    // are -1, 6 and 1048576.
    const int outside[] = {-1, static_cast<int>(s.names.size()), 1 << 20};
    for (int v : outside) EXPECT_NE(Failure(s.set(prefs, v)), "no error") << v;
  }
}

TEST(ViewPrefs, FlagsAndDirectionAreBooleansAndNamesOfTheViewerPreferences) {
  const char* keys[] = {"/HideToolbar", "/HideMenubar", "/HideWindowUI", "/FitWindow", "/CenterWindow",
                        "/DisplayDocTitle"};
  Doc doc(Pages(1));
  QVX_PDFDocViewPrefs prefs = PrefsOf(doc);
  QVX_Bool flag = 1;
  for (int pref = 0; pref < 6; ++pref) {
    ASSERT_OK(QVX_PDFDocViewPrefsGetPref(prefs, pref, &flag));
    EXPECT_FALSE(flag);
    // Even numbers are set to true and odd ones to false, so a mix-up between neighbours shows as
    // a wrong value after the save.
    ASSERT_OK(QVX_PDFDocViewPrefsSetPref(prefs, pref, pref % 2 == 0));
  }
  ASSERT_OK(QVX_PDFDocViewPrefsGetDirection(prefs, &flag));
  EXPECT_TRUE(flag);  // left to right when absent
  // 0 means right to left and is saved as /R2L.
  ASSERT_OK(QVX_PDFDocViewPrefsSetDirection(prefs, 0));
  EXPECT_EQ(Failure(QVX_PDFDocViewPrefsSetPref(prefs, 6, 1)),
            "QVX_PDFDocViewPrefsSetPref: viewer preference 6 is none of 0 to 5");
  EXPECT_EQ(Failure(QVX_PDFDocViewPrefsGetPref(prefs, -1, &flag)),
            "QVX_PDFDocViewPrefsGetPref: viewer preference -1 is none of 0 to 5");
  const std::string saved = pagetest::Save(doc, 0);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  QPDFObjectHandle vp = pdf->getRoot().getKey("/ViewerPreferences");
  // The false flags must be written out too: a missing key would unparse as "null" and not as
  // "false".
  for (int pref = 0; pref < 6; ++pref) EXPECT_EQ(vp.getKey(keys[pref]).unparse(), pref % 2 == 0 ? "true" : "false");
  EXPECT_EQ(vp.getKey("/Direction").unparse(), "/R2L");
  Doc again(pagetest::Open(saved));
  QVX_PDFDocViewPrefs read = PrefsOf(again);
  for (int pref = 0; pref < 6; ++pref) {
    ASSERT_OK(QVX_PDFDocViewPrefsGetPref(read, pref, &flag));
    EXPECT_EQ(flag != 0, pref % 2 == 0) << keys[pref];
  }
  ASSERT_OK(QVX_PDFDocViewPrefsGetDirection(read, &flag));
  EXPECT_FALSE(flag);
  QVX_Obj catalog = nullptr, root = nullptr;
  // The object behind the preferences view is the catalog, not its /ViewerPreferences dictionary,
  // since page mode and layout live in the catalog.
  ASSERT_OK(QVX_PDFDocViewPrefsGetSDFObj(read, &catalog));
  ASSERT_OK(QVX_PDFDocGetRoot(again, &root));
  EXPECT_EQ(catalog, root);
}

TEST(ViewPrefs, ValuesOfTheWrongKindReadAsTheirDefaultsAndAPrefsEntryThatIsNoDictionaryStopsSetters) {
  // Each entry is wrong in its own way: /PageMode is a string and not a name, /PageLayout is an
  // unknown name, and /ViewerPreferences leads to an array, whose /FitWindow must not be picked
  // up.
  const std::string file = pagetest::MakePdf(
      {"<< /Type /Catalog /Pages 2 0 R /PageMode (FullScreen) /PageLayout /Sideways /ViewerPreferences 4 0 R >>",
       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
       "[ /FitWindow true ]"});
  Doc doc(pagetest::Open(file));
  QVX_PDFDocViewPrefs prefs = PrefsOf(doc);
  int value = -1;
  ASSERT_OK(QVX_PDFDocViewPrefsGetPageMode(prefs, &value));
  EXPECT_EQ(value, 0);
  ASSERT_OK(QVX_PDFDocViewPrefsGetLayoutMode(prefs, &value));
  EXPECT_EQ(value, 0);
  QVX_Bool flag = 1;
  // Preference 3 is /FitWindow, the very name inside the array; it still reads as false.
  ASSERT_OK(QVX_PDFDocViewPrefsGetPref(prefs, 3, &flag));
  EXPECT_FALSE(flag);
  ASSERT_OK(QVX_PDFDocViewPrefsGetPrintArea(prefs, &value));
  EXPECT_EQ(value, 1);
  // The setter will not replace the array with a dictionary of its own, just as with an /Info of
  // the wrong kind.
  EXPECT_EQ(Failure(QVX_PDFDocViewPrefsSetPref(prefs, 3, 1)),
            "QVX_PDFDocViewPrefsSetPref: the catalog's /ViewerPreferences is not a dictionary");
  ASSERT_OK(QVX_PDFDocViewPrefsSetPageMode(prefs, 2));  // the catalog's own entries still work
  ASSERT_OK(QVX_PDFDocViewPrefsGetPageMode(prefs, &value));
  EXPECT_EQ(value, 2);
}

// ---- Real files ----

TEST(DocInfoCorpus, TheInformationEntriesAndViewerPreferencesOfEveryFileReadAsQpdfReadsThem) {
  const auto files = doctest::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  // Count what was really compared, so that the test cannot pass by skipping its way through the
  // corpus.
  int infos = 0, dates = 0, modes = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    // Declared before pdf and so destroyed after it, as qpdf goes on reading from this buffer.
    const std::string bytes = doctest::ReadBytes(path);
    auto pdf = Qpdf(bytes);
    QVX_PDFDoc handle = nullptr;
    // The core is tried only when qpdf could open the file; a file that either of them refuses is
    // passed over and not counted as a failure.
    if (!pdf || QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &handle))
      continue;
    Doc doc(handle);
    QVX_PDFDocInfo info = nullptr;
    if (QVX_PDFDocGetDocInfo(doc, &info)) continue;  // locked: needs a password
    QPDFObjectHandle dict = pdf->getTrailer().getKey("/Info");
    if (dict.isDictionary()) ++infos;
    for (const Entry& e : kEntries) {
      // A null object takes the place of a missing dictionary, so the comparison below then
      // expects an empty text with no case of its own.
      QPDFObjectHandle value = dict.isDictionary() ? dict.getKey(e.key) : QPDFObjectHandle::newNull();
      EXPECT_EQ(Get(info, e.get), value.isString() ? value.getUTF8Value() : "") << e.key;
    }
    using DateGetter = QVX_exception_ (*)(QVX_PDFDocInfo, QVX_date*);
    const std::pair<const char*, DateGetter> date_entries[] = {{"/CreationDate", QVX_PDFDocInfoGetCreationDate},
                                                               {"/ModDate", QVX_PDFDocInfoGetModDate}};
    for (auto [key, get] : date_entries) {
      QPDFObjectHandle value = dict.isDictionary() ? dict.getKey(key) : QPDFObjectHandle::newNull();
      QUtil::QPDFTime time;
      // Only dates that qpdf can parse are compared, as there is no reference value for the
      // others.
      if (!value.isString() || !QUtil::pdf_time_to_qpdf_time(value.getUTF8Value(), &time)) continue;
      ++dates;
      QVX_date date{};
      ASSERT_OK(get(info, &date));
      // Brings the core's sign, hours and minutes to qpdf's minutes behind UTC: '-' 5:30 gives
      // 330, '+' 2:00 gives -120, and 'Z' or no zone gives 0.
      const int delta = (date.UT == '-' ? 1 : date.UT == '+' ? -1 : 0) * (date.UT_hour * 60 + date.UT_minutes);
      EXPECT_EQ(std::vector<int>({date.year, date.month, date.day, date.hour, date.minute, date.second, delta}),
                std::vector<int>({time.year, time.month, time.day, time.hour, time.minute, time.second, time.tz_delta}))
          << key;
    }
    QVX_PDFDocViewPrefs prefs = PrefsOf(doc);
    QPDFObjectHandle root = pdf->getRoot();
    const std::vector<std::string> modes_by_value = {"/UseNone", "/UseThumbs", "/UseOutlines", "/FullScreen", "/UseOC",
                                                     "/UseAttachments"};
    int mode = -1;
    ASSERT_OK(QVX_PDFDocViewPrefsGetPageMode(prefs, &mode));
    if (root.getKey("/PageMode").isName()) {
      ++modes;
      // at() checks the range, so a mode outside the table, such as a leftover -1, throws and
      // fails the test instead of reading past the end.
      EXPECT_EQ(modes_by_value.at(static_cast<std::size_t>(mode)), root.getKey("/PageMode").unparse());
    } else {
      EXPECT_EQ(mode, 0);
    }
    QVX_Bool flag = 0;
    QPDFObjectHandle vp = root.getKey("/ViewerPreferences");
    const char* flags[] = {"/HideToolbar", "/HideMenubar", "/HideWindowUI", "/FitWindow", "/CenterWindow",
                           "/DisplayDocTitle"};
    for (int pref = 0; pref < 6; ++pref) {
      ASSERT_OK(QVX_PDFDocViewPrefsGetPref(prefs, pref, &flag));
      // Only a real boolean true counts as set. A missing dictionary, a missing key or a value of
      // another type must all read as false in the core.
      const bool set = vp.isDictionary() && vp.getKey(flags[pref]).isBool() && vp.getKey(flags[pref]).getBoolValue();
      EXPECT_EQ(flag != 0, set) << flags[pref];
    }
  }
  // Lower bounds on the comparisons made; a corpus with fewer such entries fails here even if
  // every value matched.
  EXPECT_GE(infos, 5);
  EXPECT_GE(dates, 5);
  EXPECT_GE(modes, 4);
}
