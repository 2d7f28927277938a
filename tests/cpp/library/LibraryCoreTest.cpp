// The core's library-wide settings and view selections, through the flat
// interface of libVelmoraC.so.
#include <gtest/gtest.h>

#include <QVX_test.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Calls the flat settings and selection functions directly and checks them against the core's
// recorded state. In these tests a call that succeeds returns nullptr and a refused one returns an
// error, so every step compares the returned error with nullptr. The record outlives a single
// test, so the fixture resets it before and after each one, which lets counts such as
// initialize_calls be compared with exact numbers. Strings go in through Text and come back
// through Utf8, and the test destroys the string handles itself.
class LibraryCore : public ::testing::Test {
 protected:
  void SetUp() override {
    QVX_TestReset();
    QVX_TestLibraryReset();
  }
  void TearDown() override {
    QVX_TestReset();
    QVX_TestLibraryReset();
  }
  // A length of -1 has the text measured up to its zero byte. The caller owns the returned handle.
  // A failed creation is reported but does not stop the test, so the result can be null.
  static QVX_UString Text(const char* s) {
    QVX_UString u = nullptr;
    EXPECT_EQ(QVX_UStringCreateFromCharString(s, -1, e_qvx_utf8, &u), nullptr);
    return u;
  }
  static std::string Utf8(QVX_UString u) {
    int n = 0;
    // The first call passes no buffer and only learns the byte count; the second fills a string of
    // exactly that size. The count excludes a terminator and zero bytes inside the text survive,
    // so results can be compared with whole std::string values.
    EXPECT_EQ(QVX_UStringConvertToUtf8(u, nullptr, 0, 0, &n), nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    EXPECT_EQ(QVX_UStringConvertToUtf8(u, out.data(), n, 0, &n), nullptr);
    return out;
  }
  static QVX_TestLibrarySettings State() {
    // This is a snapshot: later calls do not show in it, so take a new one after each change.
    QVX_TestLibrarySettings s{};
    QVX_TestLibraryState(&s);
    return s;
  }
};

TEST_F(LibraryCore, SettingsKeepWhatTheyAreGivenUnchanged) {
  EXPECT_EQ(QVX_VelmoraInitialize(), nullptr);
  EXPECT_EQ(QVX_VelmoraSetColorManagement(12), nullptr);
  EXPECT_EQ(QVX_VelmoraSetDefaultFlateCompressionLevel(-7), nullptr);
  // The largest unsigned 64-bit size would show any narrowing or clamping on the way to the
  // record.
  EXPECT_EQ(QVX_VelmoraSetViewerCache(UINT64_MAX, 1), nullptr);
  EXPECT_EQ(QVX_VelmoraSetLogLevel(-1), nullptr);
  EXPECT_EQ(QVX_VelmoraSetDefaultDiskCachingEnabled(0), nullptr);
  EXPECT_EQ(QVX_VelmoraEnableJavaScript(0), nullptr);
  const QVX_TestLibrarySettings s = State();
  EXPECT_EQ(s.initialize_calls, 1);
  EXPECT_EQ(s.color_management, 12);
  EXPECT_EQ(s.flate_level, -7);
  EXPECT_EQ(s.viewer_cache_size, UINT64_MAX);
  EXPECT_EQ(s.viewer_cache_on_disk, 1);
  EXPECT_EQ(s.log_level, -1);
  EXPECT_EQ(s.disk_caching, 0);
  // Starting at 1 means the 0 expected below can only come from the getter writing it.
  QVX_Bool js = 1;
  EXPECT_EQ(QVX_VelmoraIsJavaScriptEnabled(&js), nullptr);
  EXPECT_EQ(js, 0);
  EXPECT_EQ(s.javascript, 0);
}

TEST_F(LibraryCore, PathsAreKeptOrRefusedByTheirRules) {
  struct Case {
    const char* path;
    bool resources_kept;
    bool temp_fails;
  };
  // An empty path is treated in two ways: the resources setter succeeds but answers flag 0, while
  // the temp and cache setters return an error. The last row holds a two-byte UTF-8 character, to
  // show that the bytes survive the round trip.
  const Case cases[] = {{"/opt/res", true, false}, {"", false, true}, {"r\xC3\xA9s", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Without this reset the empty row would still find "/opt/res" from the row before it.
    QVX_TestLibraryReset();
    QVX_UString path = Text(c.path);
    // 9 is neither answer, so a flag left unwritten fails the check.
    QVX_Bool flag = 9;
    EXPECT_EQ(QVX_VelmoraSetResourcesPath(path, &flag), nullptr);
    EXPECT_EQ(flag, c.resources_kept ? 1 : 0);
    EXPECT_EQ(QVX_VelmoraSetTempPath(path) != nullptr, c.temp_fails);
    EXPECT_EQ(QVX_VelmoraSetPersistentCachePath(path) != nullptr, c.temp_fails);
    QVX_UString got = nullptr;
    ASSERT_EQ(QVX_VelmoraGetResourcesPath(&got), nullptr);
    EXPECT_EQ(Utf8(got), c.resources_kept ? c.path : "");
    const QVX_TestLibrarySettings s = State();
    EXPECT_STREQ(s.temp_path, c.temp_fails ? "" : c.path);
    EXPECT_STREQ(s.persistent_cache_path, c.temp_fails ? "" : c.path);
    QVX_UStringDestroy(got);
    QVX_UStringDestroy(path);
  }
  QVX_Bool flag = 0;
  // A null string is an error even for the resources setter, unlike the empty string, which only
  // clears the flag.
  EXPECT_NE(QVX_VelmoraSetResourcesPath(nullptr, &flag), nullptr);
  EXPECT_NE(QVX_VelmoraSetTempPath(nullptr), nullptr);
}

TEST_F(LibraryCore, FontSubstitutionsOfBothForms) {
  QVX_UString path = Text("/f/a.ttf");
  QVX_UString empty = Text("");
  QVX_Bool flag = 0;
  EXPECT_EQ(QVX_VelmoraAddFontSubst(3, path, &flag), nullptr);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(QVX_VelmoraAddFontSubstFromName("Arial", path, &flag), nullptr);
  EXPECT_EQ(flag, 1);
  // The cast is needed because a braced list must deduce one element type, and a bare nullptr
  // would not match the string literal.
  for (const char* name : {"", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(QVX_VelmoraAddFontSubstFromName(name, path, &flag), nullptr);
    EXPECT_EQ(flag, 0);
  }
  EXPECT_EQ(QVX_VelmoraAddFontSubst(1, empty, &flag), nullptr);
  EXPECT_EQ(flag, 0);
  // Two of the five calls were accepted; the refused ones left no entry behind.
  EXPECT_EQ(State().font_substitutions, 2);
  int ordering = 0;
  // A non-null start shows that an entry added by ordering really writes a null name. An entry
  // added by name reports ordering -1 instead.
  const char* name = "x";
  const char* where = nullptr;
  ASSERT_TRUE(QVX_TestLibraryFontSubst(0, &ordering, &name, &where));
  EXPECT_EQ(ordering, 3);
  EXPECT_EQ(name, nullptr);
  EXPECT_STREQ(where, "/f/a.ttf");
  ASSERT_TRUE(QVX_TestLibraryFontSubst(1, &ordering, &name, &where));
  EXPECT_EQ(ordering, -1);
  EXPECT_STREQ(name, "Arial");
  EXPECT_FALSE(QVX_TestLibraryFontSubst(2, nullptr, nullptr, nullptr));
  QVX_UStringDestroy(path);
  QVX_UStringDestroy(empty);
}

TEST_F(LibraryCore, SignInAnswersNetworkErrorAndLogsNoCredentials) {
  QVX_TestLogEnable(1);
  QVX_Int32 status = -1;
  // The call itself succeeds; the failed sign-in is told only through status, where 2 is the
  // network error.
  EXPECT_EQ(QVX_VelmoraConnectToCloudEx("user", "hunter2", 1, &status), nullptr);
  EXPECT_EQ(status, 2);
  // The checks below read entry 0, so the test must stop here if nothing was logged.
  ASSERT_EQ(QVX_TestLogCount(), 1);
  EXPECT_STREQ(QVX_TestLogName(0), "QVX_VelmoraConnectToCloudEx");
  EXPECT_TRUE(QVX_TestLogSecret(0));
  // The entry is marked secret and holds no text arguments, so neither the user name nor the
  // password reaches the log.
  EXPECT_EQ(QVX_TestLogTextCount(0), 0);
  EXPECT_NE(QVX_VelmoraConnectToCloudEx(nullptr, "p", 0, &status), nullptr);
  EXPECT_NE(QVX_VelmoraConnectToCloudEx("u", "p", 0, nullptr), nullptr);
  const QVX_TestLibrarySettings s = State();
  // The two refused calls count as no attempt, and their flag of 0 does not replace the 1 of the
  // first call.
  EXPECT_EQ(s.cloud_attempts, 1);
  EXPECT_EQ(s.last_cloud_flag, 1);
  double version = 0;
  EXPECT_EQ(QVX_VelmoraGetVersion(&version), nullptr);
  EXPECT_EQ(version, QVX_LIBRARY_VERSION);
}

TEST_F(LibraryCore, SelectionContentIsCopiedByAssignAndReadBack) {
  QVX_PDFViewSelection a = nullptr, b = nullptr;
  ASSERT_EQ(QVX_PDFViewSelectionCreate(&a), nullptr);
  EXPECT_EQ(QVX_TestSelectionNewest(), a);
  ASSERT_EQ(QVX_PDFViewSelectionCreate(&b), nullptr);
  EXPECT_EQ(QVX_TestLiveHandles("ViewSelection"), 2);

  const double quads[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // Six bytes without the terminator: a, a zero byte, b and a three-byte character. The length is
  // passed explicitly because -1 would stop at the inner zero.
  const char unicode[] = "a\0b\xE2\x82\xAC";
  ASSERT_EQ(QVX_TestSelectionFill(a, 7, quads, 2, unicode, sizeof unicode - 1, "<b>x</b>"), nullptr);
  ASSERT_EQ(QVX_PDFViewSelectionAssign(b, a), nullptr);
  // Emptying the source after the assignment shows that b holds its own copy: it must still answer
  // page 7 and both quads.
  ASSERT_EQ(QVX_TestSelectionFill(a, 1, nullptr, 0, nullptr, 0, nullptr), nullptr);
  // Assigning a selection to itself must leave its content intact, which the reads below confirm.
  EXPECT_EQ(QVX_PDFViewSelectionAssign(b, b), nullptr);

  QVX_Int32 page = 0, count = 0;
  const double* array = nullptr;
  EXPECT_EQ(QVX_PDFViewSelectionGetPageNum(b, &page), nullptr);
  EXPECT_EQ(page, 7);
  EXPECT_EQ(QVX_PDFViewSelectionGetQuads(b, &array, &count), nullptr);
  // The count is in quads of eight doubles, so 2 stands for 16 values. It is asserted first
  // because the next line reads all 16.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(std::vector<double>(array, array + 16), std::vector<double>(quads, quads + 16));
  QVX_UString text = nullptr;
  ASSERT_EQ(QVX_UStringCreate(&text), nullptr);
  EXPECT_EQ(QVX_PDFViewSelectionGetAsUnicode(b, text), nullptr);
  EXPECT_EQ(Utf8(text), std::string(unicode, sizeof unicode - 1));
  const char* html = nullptr;
  EXPECT_EQ(QVX_PDFViewSelectionGetAsHtml(b, &html), nullptr);
  EXPECT_STREQ(html, "<b>x</b>");
  EXPECT_EQ(QVX_PDFViewSelectionGetAsHtml(a, &html), nullptr);
  // The pointer still held b's text, so null here shows that the getter overwrote it for a
  // selection without HTML.
  EXPECT_EQ(html, nullptr);
  EXPECT_EQ(QVX_PDFViewSelectionGetQuads(a, &array, &count), nullptr);
  EXPECT_EQ(count, 0);

  EXPECT_EQ(QVX_PDFViewSelectionDestroy(a), nullptr);
  EXPECT_NE(QVX_PDFViewSelectionDestroy(a), nullptr) << "a second destroy must be refused";
  // A destroyed handle is refused by the getters too, whereas destroying null succeeds.
  EXPECT_NE(QVX_PDFViewSelectionGetPageNum(a, &page), nullptr);
  EXPECT_EQ(QVX_PDFViewSelectionDestroy(nullptr), nullptr);
  EXPECT_EQ(QVX_PDFViewSelectionDestroy(b), nullptr);
  EXPECT_EQ(QVX_TestSelectionNewest(), nullptr);
  EXPECT_EQ(QVX_TestLiveHandles("ViewSelection"), 0);
  QVX_UStringDestroy(text);
}

TEST_F(LibraryCore, SelectionFillRefusesBadCounts) {
  QVX_PDFViewSelection s = nullptr;
  ASSERT_EQ(QVX_PDFViewSelectionCreate(&s), nullptr);
  const double quads[8] = {};
  // Each call spoils one thing in turn: a negative quad count, a count without an array, a text
  // length without text, a length below -1, and a null selection.
  EXPECT_NE(QVX_TestSelectionFill(s, 1, quads, -1, "", -1, nullptr), nullptr);
  EXPECT_NE(QVX_TestSelectionFill(s, 1, nullptr, 1, "", -1, nullptr), nullptr);
  EXPECT_NE(QVX_TestSelectionFill(s, 1, quads, 1, nullptr, 3, nullptr), nullptr);
  EXPECT_NE(QVX_TestSelectionFill(s, 1, quads, 1, "", -2, nullptr), nullptr);
  EXPECT_NE(QVX_TestSelectionFill(nullptr, 1, quads, 1, "", -1, nullptr), nullptr);
  QVX_PDFViewSelectionDestroy(s);
  // The arguments are valid here; only the destroyed handle causes the refusal.
  EXPECT_NE(QVX_TestSelectionFill(s, 1, quads, 1, "", -1, nullptr), nullptr);
}

struct Seen {
  int calls = 0;
  QVX_Int32 page = -1;
  QVX_PDFViewSelection handle = nullptr;
};

TEST_F(LibraryCore, FindTextHandsEachMatchAsASelectionThatGoesAfterTheCall) {
  Seen seen;
  const double quad[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  // Without captures the lambda converts to a plain function pointer, so its results travel
  // through the user data pointer.
  auto handler = [](QVX_Bool success, QVX_PDFViewSelection selection, void* data) {
    auto* s = static_cast<Seen*>(data);
    ++s->calls;
    EXPECT_EQ(success, 1);
    s->handle = selection;
    // The page must be read inside the handler, since the selection is gone once the send returns.
    EXPECT_EQ(QVX_PDFViewSelectionGetPageNum(selection, &s->page), nullptr);
  };
  EXPECT_EQ(QVX_TestSendFindText(handler, 1, 4, quad, 1, "hit", &seen), nullptr);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.page, 4);
  QVX_Int32 page = 0;
  // The saved handle is kept only to show that it is refused after the call.
  EXPECT_NE(QVX_PDFViewSelectionGetPageNum(seen.handle, &page), nullptr);
  EXPECT_EQ(QVX_TestLiveHandles("ViewSelection"), 0);
}

}  // namespace
