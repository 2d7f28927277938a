// Error handles: what they keep, how unknown ones read, and the bounded ring
// that recycles the oldest.
#include <set>
#include <string>

#include "TestSupport.h"

namespace coretest {
namespace {

class ErrorsTest : public CoreTest {};

// The starting values -1 and 99 match nothing the tests expect, so a field that the read leaves
// unset shows up as a failure.
struct Details {
  std::string condition, file, function;
  int line = -1;
  QVX_UInt32 code = 99;
};

// Copies the texts, so Details does not depend on the error staying in the ring. A successful read
// has to deliver non-null texts, even for an error created from nulls, because a std::string
// cannot be assigned from a null pointer. On failure the three strings keep their former content.
bool Read(QVX_exception_ error, Details& d) {
  const char *condition = nullptr, *file = nullptr, *function = nullptr;
  if (!QVX_TestErrorDetails(error, &condition, &file, &d.line, &function, &d.code)) return false;
  d.condition = condition;
  d.file = file;
  d.function = function;
  return true;
}

TEST_F(ErrorsTest, CreatedErrorsKeepEveryField) {
  QVX_exception_ ex = QVX_CreateExceptionEx("p != 0", "Obj.cpp", 42, "Obj::Get", "bad object", 7u);
  // This form takes no code, which must then read as 0; the line of -3 shows that a negative
  // number is kept as given.
  QVX_exception_ plain = QVX_CreateException("cond", "file.cpp", -3, "fn", "plain message");
  QVX_exception_ nulls = QVX_CreateExceptionEx(nullptr, nullptr, 0, nullptr, nullptr, 0xFFFFFFFFu);
  ASSERT_NE(ex, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(nulls, nullptr);
  // Wrapped in std::string because EXPECT_EQ on two C strings would compare addresses, not text.
  EXPECT_EQ(std::string(QVX_GetMessage(ex)), "bad object");
  EXPECT_EQ(std::string(QVX_GetMessage(plain)), "plain message");
  EXPECT_EQ(std::string(QVX_GetMessage(nulls)), "");

  Details d;
  ASSERT_TRUE(Read(ex, d));
  EXPECT_EQ(d.condition, "p != 0");
  EXPECT_EQ(d.file, "Obj.cpp");
  EXPECT_EQ(d.line, 42);
  EXPECT_EQ(d.function, "Obj::Get");
  EXPECT_EQ(d.code, 7u);
  ASSERT_TRUE(Read(plain, d));
  EXPECT_EQ(d.line, -3);
  EXPECT_EQ(d.code, 0u);
  ASSERT_TRUE(Read(nulls, d));
  // The joined text is empty just when all three parts are, so one check covers them.
  EXPECT_EQ(d.condition + d.file + d.function, "");
  EXPECT_EQ(d.code, 0xFFFFFFFFu);
}

TEST_F(ErrorsTest, UnknownHandlesReadAsUnknownError) {
  QVX_UString str = nullptr;
  // The string stays alive until the end of the test, so its handle is refused for being of
  // another kind and not for being stale.
  ASSERT_EQ(Message(QVX_UStringCreate(&str)), "<ok>");
  int local = 0;
  // The last entry is well formed, with 0x51 in the top byte, the kind tag 1 below it and a huge
  // serial, so a check of the layout alone would let it through; the lookup has to fail.
  const QVX_exception_ unknown[] = {
      nullptr,
      Forge<QVX_exception_>(0x10),
      Forge<QVX_exception_>(~std::uint64_t{0}),
      reinterpret_cast<QVX_exception_>(&local),
      reinterpret_cast<QVX_exception_>(str),  // a live handle of another kind
      Forge<QVX_exception_>((std::uint64_t{0x51} << 56) | (std::uint64_t{1} << 48) | 0xFFFFFFFFFFFFull),  // never issued
  };
  for (QVX_exception_ error : unknown) {
    EXPECT_EQ(std::string(QVX_GetMessage(error)), "unknown error");
    EXPECT_FALSE(QVX_TestErrorDetails(error, nullptr, nullptr, nullptr, nullptr, nullptr));
  }
  EXPECT_EQ(Message(QVX_UStringDestroy(str)), "<ok>");
}

TEST_F(ErrorsTest, TheRingKeepsTheNewestAndRecyclesTheOldest) {
  const int capacity = QVX_TestErrorCapacity();
  ASSERT_GE(capacity, 16);
  // This error is the first of the ring's fill, so the loop starts at 1. With a capacity of 16 it
  // adds 15 more, and the last one reads "error 15".
  QVX_exception_ oldest = QVX_CreateExceptionEx("", "", 0, "", "oldest", 0);
  std::set<QVX_exception_> handles{oldest};
  QVX_exception_ newest = nullptr;
  for (int i = 1; i < capacity; ++i) {
    newest = QVX_CreateException("", "", 0, "", ("error " + std::to_string(i)).c_str());
    handles.insert(newest);
  }
  EXPECT_EQ(handles.size(), static_cast<std::size_t>(capacity));  // all distinct
  // Exactly `capacity` errors made: the oldest is still readable.
  EXPECT_EQ(std::string(QVX_GetMessage(oldest)), "oldest");
  EXPECT_EQ(QVX_TestLiveHandles("Error"), capacity);

  // One error beyond the capacity pushes out the oldest. The live count stays the same and the new
  // handle differs from all earlier ones, so the old handle reads as unknown instead of showing
  // the new error's message.
  QVX_exception_ next = QVX_CreateException("", "", 0, "", "one more");
  EXPECT_EQ(handles.count(next), 0u);
  EXPECT_EQ(std::string(QVX_GetMessage(oldest)), "unknown error");
  EXPECT_EQ(std::string(QVX_GetMessage(newest)), "error " + std::to_string(capacity - 1));
  EXPECT_EQ(std::string(QVX_GetMessage(next)), "one more");
  EXPECT_EQ(QVX_TestLiveHandles("Error"), capacity);
  EXPECT_GE(QVX_TestReleasedHandles("Error"), 1);
}

TEST_F(ErrorsTest, CallErrorsNameTheCall) {
  int length = 0;
  // The call puts its own name before the problem in the message and also stores it alone as the
  // function.
  QVX_exception_ error = QVX_UStringGetLength(Forge<QVX_UString>(0x99), &length);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(std::string(QVX_GetMessage(error)), "QVX_UStringGetLength: invalid string handle");
  Details d;
  ASSERT_TRUE(Read(error, d));
  EXPECT_EQ(d.function, "QVX_UStringGetLength");
}

}  // namespace
}  // namespace coretest
