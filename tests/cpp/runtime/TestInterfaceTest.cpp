// The test-only interface: the call log and fault injection.
#include <string>
#include <vector>

#include "TestSupport.h"

namespace coretest {
namespace {

class TestInterfaceTest : public CoreTest {};

std::string TextOf(int entry, int text) {
  int length = -1;
  const char* data = QVX_TestLogText(entry, text, &length);
  return data ? std::string(data, static_cast<std::size_t>(length)) : "<none>";
}

TEST_F(TestInterfaceTest, LogRecordsCallsInOrderWithTheirTexts) {
  QVX_TestLogEnable(1);
  const char bytes[] = {'a', '\0', 'b', 'c'};  // no terminating zero after 'c'
  QVX_UString a = nullptr, b = nullptr;
  // Only three of the four bytes are offered, so the logged text must keep the zero and leave out
  // 'c'.
  ASSERT_EQ(QVX_UStringCreateFromCharString(bytes, 3, e_qvx_utf8, &a), nullptr);
  ASSERT_EQ(QVX_UStringCreateFromCharString("xy\0z", -1, e_qvx_utf8, &b), nullptr);
  const QVX_Unicode units[] = {0x41, 0xE9, 0};
  QVX_UString c = nullptr;
  ASSERT_EQ(QVX_UStringCreateFromSubstring(units, -1, &c), nullptr);
  int length = 0;
  // The null handle makes this call fail, which gives the log its one failed entry, index 3 below,
  // and that entry carries no texts.
  ASSERT_NE(QVX_UStringGetLength(nullptr, &length), nullptr);
  QVX_CreateExceptionEx("cond", "file.cpp", 3, "func", "msg", 1);
  QVX_rect r{};
  QVX_RectGetX1(&r);
  QVX_TestLogEnable(0);
  QVX_UStringDestroy(a);  // not logged
  QVX_UStringDestroy(b);
  QVX_UStringDestroy(c);

  EXPECT_EQ(std::string(QVX_TestLogNames()),
            "QVX_UStringCreateFromCharString\nQVX_UStringCreateFromCharString\nQVX_UStringCreateFromSubstring\n"
            "QVX_UStringGetLength\nQVX_CreateExceptionEx\nQVX_RectGetX1\n");
  ASSERT_EQ(QVX_TestLogCount(), 6);
  EXPECT_EQ(TextOf(0, 0), std::string("a\0b", 3));  // exactly the given length
  EXPECT_EQ(TextOf(1, 0), "xy");                    // up to the zero
  EXPECT_EQ(TextOf(2, 0), "A\xC3\xA9");             // units as UTF-8
  EXPECT_EQ(QVX_TestLogTextCount(3), 0);
  ASSERT_EQ(QVX_TestLogTextCount(4), 4);
  EXPECT_EQ(TextOf(4, 0) + "|" + TextOf(4, 1) + "|" + TextOf(4, 2) + "|" + TextOf(4, 3), "cond|file.cpp|func|msg");
  const bool failed[] = {false, false, false, true, false, false};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(QVX_TestLogFailed(i), failed[i] ? 1 : 0) << i;
    EXPECT_EQ(QVX_TestLogSecret(i), 0) << i;
  }
  // Out of range.
  EXPECT_EQ(QVX_TestLogName(6), nullptr);
  EXPECT_EQ(QVX_TestLogName(-1), nullptr);
  EXPECT_EQ(QVX_TestLogText(0, 1, nullptr), nullptr);
  EXPECT_EQ(QVX_TestLogTextCount(99), 0);

  // Clearing drops the entries, after which the list of names is an empty string and not null;
  // building a std::string from null would be undefined.
  QVX_TestLogClear();
  EXPECT_EQ(QVX_TestLogCount(), 0);
  EXPECT_EQ(std::string(QVX_TestLogNames()), "");
}

TEST_F(TestInterfaceTest, LogTakesNoTextFromBadArguments) {
  QVX_TestLogEnable(1);
  QVX_UString out = nullptr;
  EXPECT_NE(QVX_UStringCreateFromCharString(nullptr, 5, e_qvx_utf8, &out), nullptr);
  EXPECT_NE(QVX_UStringCreateFromCharString("abc", -7, e_qvx_utf8, &out), nullptr);
  EXPECT_NE(QVX_UStringCreateFromSubstring(nullptr, -1, &out), nullptr);
  ASSERT_EQ(QVX_TestLogCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TextOf(i, 0), "");
    EXPECT_EQ(QVX_TestLogFailed(i), 1);
  }
}

TEST_F(TestInterfaceTest, ResetTurnsTheLogOff) {
  QVX_TestLogEnable(1);
  QVX_rect r{};
  QVX_RectNormalize(&r);
  // Reset has to do two things for the count to be 0 at the end: drop the entry already made by
  // the first call, and stop the second call from adding one.
  QVX_TestReset();
  QVX_RectNormalize(&r);
  EXPECT_EQ(QVX_TestLogCount(), 0);
}

struct FaultCase {
  const char* name;
  // How many calls succeed before the failing one; 0 makes the very next call fail.
  int after;
};

class FaultInjection : public CoreTest, public ::testing::WithParamInterface<FaultCase> {};

// With after = 3, calls one to three succeed, the fourth fails with the chosen message and the
// fifth succeeds again, because the fault is used up when it fires.
TEST_P(FaultInjection, TheChosenCallFailsOnceWithTheMessageAndDoesNothing) {
  const int after = GetParam().after;
  ASSERT_TRUE(QVX_TestFailNext("QVX_UStringCreate", "disk on fire", after));
  std::vector<QVX_UString> made;
  for (int i = 0; i < after; ++i) {
    QVX_UString str = nullptr;
    ASSERT_EQ(Message(QVX_UStringCreate(&str)), "<ok>") << "call " << i;
    made.push_back(str);
  }
  // Taken after the successful calls, so that an equal count further down shows that the failed
  // call left no new string behind.
  const long long live = QVX_TestLiveHandles("UString");
  // A recognisable non-null value: if the failing call wrote anything to its result, even null,
  // the comparison below would notice.
  QVX_UString untouched = Forge<QVX_UString>(0x1);
  QVX_exception_ error = QVX_UStringCreate(&untouched);
  EXPECT_EQ(Message(error), "disk on fire");
  const char* function = nullptr;
  ASSERT_TRUE(QVX_TestErrorDetails(error, nullptr, nullptr, nullptr, &function, nullptr));
  EXPECT_EQ(std::string(function), "QVX_UStringCreate");
  EXPECT_EQ(untouched, Forge<QVX_UString>(0x1));
  EXPECT_EQ(QVX_TestLiveHandles("UString"), live);
  EXPECT_EQ(QVX_TestPendingFaults(), 0);
  // Once only.
  QVX_UString str = nullptr;
  EXPECT_EQ(Message(QVX_UStringCreate(&str)), "<ok>");
  made.push_back(str);
  // The strings from before and after the fault are all destroyed here, four of them when after is
  // 3.
  for (QVX_UString s : made) EXPECT_EQ(Message(QVX_UStringDestroy(s)), "<ok>");
}

INSTANTIATE_TEST_SUITE_P(Table, FaultInjection,
                         ::testing::Values(FaultCase{"next", 0}, FaultCase{"after_one", 1}, FaultCase{"after_three", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestInterfaceTest, FaultsAreAimedAtOneFunctionOnly) {
  // A null message selects the default text, "injected fault".
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectNormalize", nullptr, 0));
  // The corners are swapped on purpose, so a normalize that really runs changes x1 from 3 to 1 and
  // one that only fails leaves it at 3.
  QVX_rect r{3, 3, 1, 1, nullptr};
  double width = 0;
  EXPECT_EQ(Message(QVX_RectWidth(&r, &width)), "<ok>");
  EXPECT_EQ(Message(QVX_RectNormalize(&r)), "injected fault");
  EXPECT_EQ(r.x1, 3);  // the failed call did nothing
  EXPECT_EQ(Message(QVX_RectNormalize(&r)), "<ok>");
  EXPECT_EQ(r.x1, 1);
}

TEST_F(TestInterfaceTest, ANewFaultReplacesAPendingOne) {
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectNormalize", "first", 5));
  // The new request replaces both the message and the delay. Had the first one stayed, two faults
  // would be pending; had its delay of 5 stayed, the call below would succeed.
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectNormalize", "second", 0));
  EXPECT_EQ(QVX_TestPendingFaults(), 1);
  QVX_rect r{};
  EXPECT_EQ(Message(QVX_RectNormalize(&r)), "second");
}

// These three functions return a number, a text and the exception itself, so none has an error
// result through which an injected failure could be reported. Calling them does not use up their
// faults either, and all three stay pending until they are cleared.
TEST_F(TestInterfaceTest, DirectFunctionsCannotFailAndLeaveTheFaultPending) {
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectGetX1", "no", 0));
  ASSERT_TRUE(QVX_TestFailNext("QVX_GetMessage", "no", 0));
  ASSERT_TRUE(QVX_TestFailNext("QVX_CreateException", "no", 0));
  QVX_rect r{2.5, 0, 0, 0, nullptr};
  EXPECT_EQ(QVX_RectGetX1(&r), 2.5);
  QVX_exception_ e = QVX_CreateException("", "", 0, "", "real");
  EXPECT_EQ(std::string(QVX_GetMessage(e)), "real");
  EXPECT_EQ(QVX_TestPendingFaults(), 3);
  QVX_TestClearFaults();
  EXPECT_EQ(QVX_TestPendingFaults(), 0);
}

TEST_F(TestInterfaceTest, BadFaultRequestsAreRefusedAndResetDropsFaults) {
  EXPECT_FALSE(QVX_TestFailNext(nullptr, "x", 0));
  // A negative delay is refused, as is a null function name, and neither request leaves a fault
  // pending.
  EXPECT_FALSE(QVX_TestFailNext("QVX_RectNormalize", "x", -1));
  EXPECT_EQ(QVX_TestPendingFaults(), 0);
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectNormalize", "x", 0));
  QVX_TestReset();
  QVX_rect r{};
  EXPECT_EQ(Message(QVX_RectNormalize(&r)), "<ok>");
}

TEST_F(TestInterfaceTest, InjectedFailuresAreMarkedInTheLog) {
  QVX_TestLogEnable(1);
  // A delay of 1 lets the first normalize succeed and fails the second. Both calls are logged, and
  // only entry 1 carries the failure mark.
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectNormalize", "x", 1));
  QVX_rect r{};
  QVX_RectNormalize(&r);
  QVX_RectNormalize(&r);
  ASSERT_EQ(QVX_TestLogCount(), 2);
  EXPECT_EQ(QVX_TestLogFailed(0), 0);
  EXPECT_EQ(QVX_TestLogFailed(1), 1);
}

}  // namespace
}  // namespace coretest
