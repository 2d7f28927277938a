// Handle validation through the string calls: null, stale, foreign and
// garbage handles are errors, never crashes, and handles are never reused.
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace coretest {
namespace {

class HandlesTest : public CoreTest {};

// The problem is the word that the refusing call puts into its message; the name just labels the
// case in a trace.
struct BadHandle {
  const char* name;
  QVX_UString handle;
  const char* problem;  // "null" or "invalid"
};

// One of every sort of handle that must be refused.
std::vector<BadHandle> BadHandles() {
  // Static, so the address still belongs to a real object after the function has returned.
  static int local = 0;
  // Created and destroyed at once; the variable keeps the value of a handle that was valid a
  // moment ago.
  QVX_UString destroyed = nullptr;
  EXPECT_EQ(Message(QVX_UStringCreate(&destroyed)), "<ok>");
  EXPECT_EQ(Message(QVX_UStringDestroy(destroyed)), "<ok>");
  QVX_exception_ error = QVX_CreateException("c", "f", 1, "fn", "an error");
  // `live` stays alive on purpose: its serial is valid while the forged
  // handle carrying another kind's tag must still be refused.
  QVX_UString live = nullptr;
  EXPECT_EQ(Message(QVX_UStringCreate(&live)), "<ok>");
  // The same serial as a live string, under the tag of another kind.
  const auto live_value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(live));
  // Replaces the kind byte, bits 48 to 55, and keeps the rest. A live string 0x5102000000000007
  // becomes 0x5103000000000007: same serial, different tag.
  const std::uint64_t other_kind = (live_value & ~(std::uint64_t{0xff} << 48)) | (std::uint64_t{3} << 48);
  return {
      {"null", nullptr, "null"},
      {"destroyed", destroyed, "invalid"},
      {"error_handle", reinterpret_cast<QVX_UString>(error), "invalid"},
      {"small_integer", Forge<QVX_UString>(0x1234), "invalid"},
      {"all_ones", Forge<QVX_UString>(~std::uint64_t{0}), "invalid"},
      {"real_address", reinterpret_cast<QVX_UString>(&local), "invalid"},
      {"unissued_serial", Forge<QVX_UString>((std::uint64_t{0x51} << 56) | (std::uint64_t{2} << 48) | 0xFFFFFFFFFFull),
       "invalid"},
      {"other_kind_tag", Forge<QVX_UString>(other_kind), "invalid"},
  };
}

TEST_F(HandlesTest, EveryStringCallRefusesBadHandles) {
  String good = String::Utf8("good");
  // Each entry makes one call with the bad handle in one position. The lambdas capture nothing, so
  // they convert to plain function pointers. The assignment is listed twice, to try the bad handle
  // as target and as source.
  struct Call {
    const char* name;
    QVX_exception_ (*run)(QVX_UString bad, QVX_UString good);
  } calls[] = {
      {"QVX_UStringGetLength",
       [](QVX_UString bad, QVX_UString) {
         int length = 0;
         return QVX_UStringGetLength(bad, &length);
       }},
      {"QVX_UStringConvertToUtf8",
       [](QVX_UString bad, QVX_UString) {
         int count = 0;
         // No buffer and zero sizes, so the handle is the one thing wrong with the call.
         return QVX_UStringConvertToUtf8(bad, nullptr, 0, 0, &count);
       }},
      {"QVX_UStringCopy",
       [](QVX_UString bad, QVX_UString) {
         QVX_UString copy = nullptr;
         return QVX_UStringCopy(bad, &copy);
       }},
      {"QVX_UStringAssignUString", [](QVX_UString bad, QVX_UString good) { return QVX_UStringAssignUString(bad, good); }},
      {"QVX_UStringAssignUString", [](QVX_UString bad, QVX_UString good) { return QVX_UStringAssignUString(good, bad); }},
  };
  for (const BadHandle& bad : BadHandles()) {
    for (const Call& call : calls) {
      SCOPED_TRACE(std::string(bad.name) + " in " + call.name);
      // The null handle given to the copy, for example, must read "QVX_UStringCopy: null string
      // handle".
      EXPECT_EQ(Message(call.run(bad.handle, good.get())), std::string(call.name) + ": " + bad.problem + " string handle");
    }
  }
  // As the target of an assignment from a bad source, the good string must keep its text.
  EXPECT_EQ(Utf8Of(good.get()), "good");
}

TEST_F(HandlesTest, DestroyRefusesEveryBadHandleButNull) {
  // Taken before BadHandles runs, so that the string it leaves alive counts as the one extra.
  const long long live = QVX_TestLiveHandles("UString");
  for (const BadHandle& bad : BadHandles()) {
    SCOPED_TRACE(bad.name);
    // Null is accepted as nothing to destroy, unlike in the other string calls, which report it.
    const std::string expected = bad.handle ? "QVX_UStringDestroy: invalid string handle" : "<ok>";
    EXPECT_EQ(Message(QVX_UStringDestroy(bad.handle)), expected);
  }
  // BadHandles leaves one live string each time it is built.
  EXPECT_EQ(QVX_TestLiveHandles("UString"), live + 1);
}

TEST_F(HandlesTest, DoubleDestroyIsAnErrorAndReleasesOnce) {
  QVX_UString str = nullptr;
  ASSERT_EQ(Message(QVX_UStringCreate(&str)), "<ok>");
  // Counted with the string alive, so two destroy calls may lower it by 1 and not by 2.
  const long long live = QVX_TestLiveHandles("UString");
  EXPECT_EQ(Message(QVX_UStringDestroy(str)), "<ok>");
  EXPECT_EQ(Message(QVX_UStringDestroy(str)), "QVX_UStringDestroy: invalid string handle");
  EXPECT_EQ(QVX_TestLiveHandles("UString"), live - 1);
  // An absolute count, which holds just when the counters start from zero in this test.
  EXPECT_EQ(QVX_TestCreatedHandles("UString"), 1);
  EXPECT_EQ(QVX_TestReleasedHandles("UString"), 1);
}

TEST_F(HandlesTest, HandlesAreNeverReusedAndStaleOnesStayInvalid) {
  std::set<QVX_UString> seen;
  std::vector<QVX_UString> stale;
  for (int i = 0; i < 200; ++i) {
    QVX_UString str = nullptr;
    ASSERT_EQ(Message(QVX_UStringCreate(&str)), "<ok>");
    EXPECT_TRUE(seen.insert(str).second) << "handle reused at round " << i;
    // Destroyed before the next one is created, which gives an implementation that recycles freed
    // slots or addresses the chance to show itself.
    ASSERT_EQ(Message(QVX_UStringDestroy(str)), "<ok>");
    stale.push_back(str);
  }
  int length = 0;
  // Checked after all rounds and not straight after each destroy, so a stale handle brought back
  // by a later creation would be caught.
  for (QVX_UString str : stale) {
    EXPECT_EQ(Message(QVX_UStringGetLength(str, &length)), "QVX_UStringGetLength: invalid string handle");
  }
  EXPECT_EQ(QVX_TestCreatedHandles("UString"), 200);
  EXPECT_EQ(QVX_TestReleasedHandles("UString"), 200);
}

TEST_F(HandlesTest, LiveCountsFollowCreationAndRelease) {
  const long long before = QVX_TestLiveHandles("UString");
  {
    String a = String::Utf8("a"), b = String::Utf8("b");
    // Holds no handle of its own until the copy is written through out(); otherwise the counts
    // below would be 4 and not 3.
    String c;
    ASSERT_EQ(Message(QVX_UStringCopy(a.get(), c.out())), "<ok>");
    EXPECT_EQ(QVX_TestLiveHandles("UString"), before + 3);
  }
  // The three wrappers have left their scope, and each has released its string.
  EXPECT_EQ(QVX_TestLiveHandles("UString"), before);
  EXPECT_EQ(QVX_TestCreatedHandles("UString"), 3);
  EXPECT_EQ(QVX_TestReleasedHandles("UString"), 3);
  // An unknown or null kind name gives -1, which cannot be mistaken for a kind with no handles.
  EXPECT_EQ(QVX_TestLiveHandles("NoSuchKind"), -1);
  EXPECT_EQ(QVX_TestCreatedHandles(nullptr), -1);
}

}  // namespace
}  // namespace coretest
