// Core iterators through the flat interface: walking, copies that keep their
// own position over shared elements that stay put, handle checks, release
// counted once, and the test producers' argument checks.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace coretest {
namespace {

// Ints, HasNext, Current and Destroy wrap one flat call apiece, expect it to report "<ok>" and
// hand back a plain C++ value. Test bodies call the flat function directly where they expect a
// refusal or where the handle itself matters.
class IteratorTest : public CoreTest {
 protected:
  // The vector ends with this call, yet tests read the elements afterwards, so the iterator has to
  // hold its own copies of the values.
  QVX_Iterator Ints(std::vector<QVX_Int32> values) {
    QVX_Iterator itr = nullptr;
    EXPECT_EQ(Message(QVX_TestMakeIntIterator(values.data(), static_cast<int>(values.size()), &itr)), "<ok>");
    return itr;
  }
  static bool HasNext(QVX_Iterator itr) {
    // 7 is neither of the two legal answers, so a call that reports success without writing the
    // flag fails the 0-or-1 check below.
    QVX_Bool flag = 7;
    EXPECT_EQ(Message(QVX_IteratorHasNext(itr, &flag)), "<ok>");
    EXPECT_TRUE(flag == 0 || flag == 1);
    return flag != 0;
  }
  static void* Current(QVX_Iterator itr) {
    // Preset to null so that a failed call hands CurrentInt something it can test instead of an
    // uninitialised pointer.
    void* address = nullptr;
    EXPECT_EQ(Message(QVX_IteratorCurrent(itr, &address)), "<ok>");
    return address;
  }
  static int CurrentInt(QVX_Iterator itr) {
    void* address = Current(itr);
    // -999 stands for "no element". It occurs in no test's data, so it cannot pass for a real
    // value.
    return address ? *static_cast<int*>(address) : -999;
  }
  static void Destroy(QVX_Iterator itr) { EXPECT_EQ(Message(QVX_IteratorDestroy(itr)), "<ok>"); }
  static long long Live() { return QVX_TestLiveHandles("Iterator"); }
};

TEST_F(IteratorTest, WalksFromTheFirstElementAndRefusesToGoPastTheEnd) {
  QVX_Iterator itr = Ints({7, -3, 42});
  std::vector<int> seen;
  while (HasNext(itr)) {
    seen.push_back(CurrentInt(itr));
    // ASSERT leaves the test when a move fails. With EXPECT the position would stay where it was
    // and the loop would not end.
    ASSERT_EQ(Message(QVX_IteratorNext(itr)), "<ok>");
  }
  EXPECT_EQ(seen, (std::vector<int>{7, -3, 42}));
  // Three elements allow three moves: the third leaves 42 for the end position, where HasNext is
  // false and both Current and a fourth Next are refused.
  void* address = nullptr;
  EXPECT_EQ(Message(QVX_IteratorCurrent(itr, &address)), "QVX_IteratorCurrent: iterator is past its end");
  EXPECT_EQ(address, nullptr);
  EXPECT_EQ(Message(QVX_IteratorNext(itr)), "QVX_IteratorNext: iterator is past its end");
  EXPECT_FALSE(HasNext(itr));  // a refused Next does not move
  Destroy(itr);
}

TEST_F(IteratorTest, AnEmptySequenceHasNoCurrentElement) {
  QVX_Iterator itr = nullptr;
  // Null data is accepted here because the count is 0. ProducersCheckTheirArguments has the same
  // null refused with a count of 1.
  ASSERT_EQ(Message(QVX_TestMakeIntIterator(nullptr, 0, &itr)), "<ok>");
  EXPECT_FALSE(HasNext(itr));
  void* address = nullptr;
  EXPECT_EQ(Message(QVX_IteratorCurrent(itr, &address)), "QVX_IteratorCurrent: iterator is past its end");
  Destroy(itr);
}

TEST_F(IteratorTest, ACopyKeepsItsOwnPositionOverElementsThatStayPut) {
  QVX_Iterator first = Ints({1, 2, 3});
  // Both addresses are kept to be read again after the iterator they came from is destroyed.
  void* element0 = Current(first);
  ASSERT_EQ(Message(QVX_IteratorNext(first)), "<ok>");
  void* element1 = Current(first);

  QVX_Iterator copy = nullptr;
  // A null destination handle asks for a new iterator, unlike the live destination in the next
  // test, which is overwritten in place.
  ASSERT_EQ(Message(QVX_IteratorAssign(first, &copy)), "<ok>");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, first);
  EXPECT_EQ(Current(copy), element1);  // same position, same element storage

  // Both iterators stood on index 1; this takes the copy to index 2 and must leave the original on
  // the value 2.
  ASSERT_EQ(Message(QVX_IteratorNext(copy)), "<ok>");
  EXPECT_EQ(CurrentInt(copy), 3);
  EXPECT_EQ(CurrentInt(first), 2);  // the original did not move

  // The elements stay where they are while any iterator over them lives.
  Destroy(first);
  // With the first iterator gone, the copy alone keeps the storage alive. That covers element 0
  // too, although the copy started at index 1 and never stood on it.
  EXPECT_EQ(*static_cast<int*>(element1), 2);
  EXPECT_EQ(*static_cast<int*>(element0), 1);
  ASSERT_EQ(Message(QVX_IteratorNext(copy)), "<ok>");
  EXPECT_FALSE(HasNext(copy));
  Destroy(copy);
}

TEST_F(IteratorTest, AssignIntoALiveIteratorKeepsItsHandle) {
  QVX_Iterator source = Ints({10, 20, 30});
  // Two moves put the source on its third element, so the 30 read from the target later proves
  // that the position was taken over along with the elements.
  ASSERT_EQ(Message(QVX_IteratorNext(source)), "<ok>");
  ASSERT_EQ(Message(QVX_IteratorNext(source)), "<ok>");
  QVX_Iterator target = Ints({5});
  QVX_Iterator held = target;
  // Counted once both iterators exist, so any handle made or dropped by the assignment shows up as
  // a difference.
  const long long live = Live();

  ASSERT_EQ(Message(QVX_IteratorAssign(source, &target)), "<ok>");
  EXPECT_EQ(target, held);
  EXPECT_EQ(Live(), live);  // no iterator made, none lost
  EXPECT_EQ(CurrentInt(target), 30);

  // Assigning an iterator to itself changes nothing.
  ASSERT_EQ(Message(QVX_IteratorAssign(target, &target)), "<ok>");
  EXPECT_EQ(target, held);
  EXPECT_EQ(CurrentInt(target), 30);
  Destroy(source);
  Destroy(target);
}

TEST_F(IteratorTest, EveryCallRefusesHandlesThatAreNoLiveIterator) {
  // Destroyed straight away to get a handle that was once valid but names nothing now.
  QVX_Iterator destroyed = Ints({1});
  Destroy(destroyed);
  String text = String::Utf8("not an iterator");
  // Serves twice: its address is a readable location that is no handle, and it is the preset value
  // showing that a refused Current leaves its result alone.
  static int local = 0;
  struct Bad {
    const char* name;
    QVX_Iterator handle;
    const char* problem;
  } bad[] = {
      {"null", nullptr, "null iterator"},
      {"destroyed", destroyed, "invalid iterator handle"},
      {"string_handle", reinterpret_cast<QVX_Iterator>(text.get()), "invalid iterator handle"},
      {"real_address", reinterpret_cast<QVX_Iterator>(&local), "invalid iterator handle"},
      {"small_integer", Forge<QVX_Iterator>(0x40), "invalid iterator handle"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    void* address = &local;
    QVX_Bool flag = 9;
    EXPECT_EQ(Message(QVX_IteratorNext(b.handle)), std::string("QVX_IteratorNext: ") + b.problem);
    EXPECT_EQ(Message(QVX_IteratorCurrent(b.handle, &address)), std::string("QVX_IteratorCurrent: ") + b.problem);
    EXPECT_EQ(address, &local);
    EXPECT_EQ(Message(QVX_IteratorHasNext(b.handle, &flag)), std::string("QVX_IteratorHasNext: ") + b.problem);
    EXPECT_EQ(flag, 9);
    QVX_Iterator out = nullptr;
    // Assign takes two iterators, so for null it says which one is meant; the other problems are
    // worded the same in all the calls.
    const std::string source_problem = b.handle ? b.problem : "null source iterator";
    EXPECT_EQ(Message(QVX_IteratorAssign(b.handle, &out)), "QVX_IteratorAssign: " + source_problem);
    EXPECT_EQ(out, nullptr);
    // Null is left out because destroying it succeeds, as the next test checks.
    if (b.handle) {
      EXPECT_EQ(Message(QVX_IteratorDestroy(b.handle)), "QVX_IteratorDestroy: invalid iterator handle");
    }
  }
  // The string survived being offered as an iterator.
  EXPECT_EQ(Utf8Of(text.get()), "not an iterator");
}

TEST_F(IteratorTest, DestroyReleasesOnceAndHandlesAreNeverReused) {
  EXPECT_EQ(Message(QVX_IteratorDestroy(nullptr)), "<ok>");
  // Live handles are compared with a baseline, while the released and created counts below are
  // absolute and rely on starting the test at zero.
  const long long live = Live();
  QVX_Iterator first = Ints({1});
  EXPECT_EQ(Live(), live + 1);
  Destroy(first);
  EXPECT_EQ(Live(), live);
  EXPECT_EQ(QVX_TestReleasedHandles("Iterator"), 1);
  // The second destroy is refused and must not raise the released count, which stays at 1.
  EXPECT_EQ(Message(QVX_IteratorDestroy(first)), "QVX_IteratorDestroy: invalid iterator handle");
  EXPECT_EQ(QVX_TestReleasedHandles("Iterator"), 1);

  QVX_Iterator second = Ints({1});
  // Were the value handed out again, the old handle would silently reach the new iterator.
  EXPECT_NE(second, first);
  // The first handle still names nothing, though a new iterator lives.
  EXPECT_EQ(Message(QVX_IteratorNext(first)), "QVX_IteratorNext: invalid iterator handle");
  EXPECT_TRUE(HasNext(second));
  Destroy(second);
  EXPECT_EQ(QVX_TestCreatedHandles("Iterator"), 2);
}

TEST_F(IteratorTest, AssignRefusesANullSourceAndAStaleDestination) {
  QVX_Iterator source = Ints({4, 5});
  QVX_Iterator stale = Ints({1});
  Destroy(stale);
  // A separate variable, so the handle after the refused call can be compared with the original
  // stale value.
  QVX_Iterator target = stale;
  EXPECT_EQ(Message(QVX_IteratorAssign(source, &target)), "QVX_IteratorAssign: invalid destination iterator handle");
  EXPECT_EQ(target, stale);
  QVX_Iterator empty = nullptr;
  EXPECT_EQ(Message(QVX_IteratorAssign(nullptr, &empty)), "QVX_IteratorAssign: null source iterator");
  EXPECT_EQ(empty, nullptr);
  // Here the pointer to the destination is null, which is an error; a null handle behind a valid
  // pointer asks for a new iterator.
  EXPECT_EQ(Message(QVX_IteratorAssign(source, nullptr)), "QVX_IteratorAssign: null result pointer");
  Destroy(source);
}

TEST_F(IteratorTest, ResultPointersAreChecked) {
  QVX_Iterator itr = Ints({1});
  EXPECT_EQ(Message(QVX_IteratorCurrent(itr, nullptr)), "QVX_IteratorCurrent: null result pointer");
  EXPECT_EQ(Message(QVX_IteratorHasNext(itr, nullptr)), "QVX_IteratorHasNext: null result pointer");
  // Null data with count 0 is legal by itself, so the missing result pointer is the one thing to
  // complain about.
  EXPECT_EQ(Message(QVX_TestMakeIntIterator(nullptr, 0, nullptr)), "QVX_TestMakeIntIterator: null result pointer");
  Destroy(itr);
}

TEST_F(IteratorTest, RecordsKeepTheirBytesAndAlignment) {
  for (int size : {1, 4, 8, 16, static_cast<int>(sizeof(QVX_chardata)), 100}) {
    SCOPED_TRACE(size);
    const int count = 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(size * count));
    // The step 7 is odd, so bytes do not repeat within 256 positions and records differ from each
    // other. With size 100 the records start with 1, 189 (701 mod 256) and 121 (1401 mod 256).
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    QVX_Iterator itr = nullptr;
    ASSERT_EQ(Message(QVX_TestMakeRecordIterator(bytes.data(), size, count, &itr)), "<ok>");
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(HasNext(itr));
      void* element = Current(itr);
      // The source is packed, but every element handed out must suit any type. One-byte records
      // therefore cannot lie next to each other in the iterator's storage.
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(element) % alignof(std::max_align_t), 0u);
      EXPECT_EQ(std::memcmp(element, bytes.data() + i * size, static_cast<size_t>(size)), 0);
      ASSERT_EQ(Message(QVX_IteratorNext(itr)), "<ok>");
    }
    EXPECT_FALSE(HasNext(itr));
    Destroy(itr);
  }
}

TEST_F(IteratorTest, CharacterRecordsAreWritableInPlace) {
  QVX_chardata records[2] = {{65, 1.5, 2.5, nullptr, 1}, {66, 3.0, 4.0, nullptr, 1}};
  QVX_Iterator itr = nullptr;
  ASSERT_EQ(Message(QVX_TestMakeRecordIterator(records, sizeof(QVX_chardata), 2, &itr)), "<ok>");
  auto* current = static_cast<QVX_chardata*>(Current(itr));
  EXPECT_EQ(current->char_code, 65u);
  EXPECT_EQ(current->y, 2.5);
  current->x = 9.0;
  // Fetching the element again must give the same storage, so the write shows.
  EXPECT_EQ(static_cast<QVX_chardata*>(Current(itr))->x, 9.0);
  EXPECT_EQ(records[0].x, 1.5);  // the iterator holds copies
  Destroy(itr);
}

TEST_F(IteratorTest, ProducersCheckTheirArguments) {
  const QVX_Int32 values[] = {1, 2};
  // The too_many row asks for 2^20 * 2^12 = 2^32 bytes, more than a 32-bit int can hold although
  // both factors fit. The array has just two values, so the refusal has to come before any element
  // is read.
  struct Case {
    const char* name;
    const void* data;
    int element_size;
    int count;
    const char* message;
  } cases[] = {
      {"negative_count", values, 4, -1, "negative count"},
      {"zero_size", values, 0, 1, "element size below 1"},
      {"negative_size", values, -8, 1, "element size below 1"},
      {"null_data", nullptr, 4, 2, "null elements"},
      {"too_many", values, 1 << 20, 1 << 12, "too many elements"},
  };
  const long long live = Live();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVX_Iterator itr = nullptr;
    EXPECT_EQ(Message(QVX_TestMakeRecordIterator(c.data, c.element_size, c.count, &itr)),
              std::string("QVX_TestMakeRecordIterator: ") + c.message);
    EXPECT_EQ(itr, nullptr);
  }
  QVX_Iterator itr = nullptr;
  EXPECT_EQ(Message(QVX_TestMakeIntIterator(values, -2, &itr)), "QVX_TestMakeIntIterator: negative count");
  EXPECT_EQ(Message(QVX_TestMakeIntIterator(nullptr, 1, &itr)), "QVX_TestMakeIntIterator: null elements");
  // None of the refused calls may leave an iterator behind.
  EXPECT_EQ(Live(), live);
  // The producers are test functions: they leave no trace in the call log.
  QVX_TestLogEnable(1);
  ASSERT_EQ(Message(QVX_TestMakeIntIterator(values, 2, &itr)), "<ok>");
  EXPECT_EQ(QVX_TestLogCount(), 0);
  Destroy(itr);
  // Destroy is an ordinary call and is logged, which also proves that logging was on when the
  // producer left no entry.
  EXPECT_EQ(QVX_TestLogCount(), 1);
  EXPECT_STREQ(QVX_TestLogName(0), "QVX_IteratorDestroy");
}

}  // namespace
}  // namespace coretest
