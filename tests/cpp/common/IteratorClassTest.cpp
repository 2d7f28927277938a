// The class layer's iterator template over the core's iterators: ownership of
// the core iterator (copies get their own, destroy and destruction release it
// once), and the "Null Iterator" errors with the details they carry.
#include <functional>
#include <string>
#include <vector>

#include "Headers/Common/Iterator.h"
#include "TestSupport.h"

namespace coretest {
namespace {

using korvane::Common::Exception;
using korvane::Common::Iterator;

class IteratorClassTest : public CoreTest {
 protected:
  // Returns a raw handle that the caller must give to an Iterator, which then owns it. A failed
  // creation is reported as a test failure.
  static QVX_Iterator Ints(std::vector<QVX_Int32> values) {
    QVX_Iterator itr = nullptr;
    EXPECT_EQ(Message(QVX_TestMakeIntIterator(values.data(), static_cast<int>(values.size()), &itr)), "<ok>");
    return itr;
  }
  // Other handles may be alive too, so tests compare against a count taken at their start.
  static long long Live() { return QVX_TestLiveHandles("Iterator"); }
};

struct Details {
  std::string condition, file, function, message;
  int line = 0;
  // Starts at a value the tests do not expect, so a check for code 0 passes only if the code was
  // really filled in.
  unsigned code = 99;
};

// What the exception that `call` throws carries; the test fails when it throws none.
Details Thrown(const std::function<void()>& call) {
  Details d;
  try {
    call();
    // ADD_FAILURE does not leave the function, so the caller then gets a Details with its default
    // values.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    const char *condition = nullptr, *file = nullptr, *function = nullptr;
    QVX_UInt32 code = 0;
    EXPECT_TRUE(QVX_TestErrorDetails(e.mp_error, &condition, &file, &d.line, &function, &code));
    // Copied inside the handler, while the exception and its error object are still alive. A null
    // pointer becomes an empty string, since building a std::string from null is undefined.
    d.condition = condition ? condition : "";
    d.file = file ? file : "";
    d.function = function ? function : "";
    d.code = code;
    d.message = e.GetMessage();
  }
  return d;
}

TEST_F(IteratorClassTest, NullIteratorErrorsCarryTheirOrigin) {
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* condition;
    int line;
    const char* function;
  };
  // Default construction leaves mp_impl null, which is what each case trips over. The lambdas
  // capture these by reference, so they must outlive the loop.
  Iterator<int> empty_int;
  Iterator<QVX_chardata> empty_chars;
  Iterator<unsigned int> empty_codes;
  const Case cases[] = {
      {"int Next", [&] { empty_int.Next(); }, "mp_impl", 119, "Next"},
      {"int Current", [&] { (void)empty_int.Current(); }, "mp_impl", 125, "Current"},
      {"int HasNext", [&] { (void)empty_int.HasNext(); }, "mp_impl", 133, "HasNext"},
      {"int assignment", [&] { Iterator<int> target; target = empty_int; }, "other.mp_impl", 141, "operator="},
      {"int copy", [&] { Iterator<int> copy(empty_int); }, "c.mp_impl", 149, "Iterator"},
      {"chars Next", [&] { empty_chars.Next(); }, "mp_impl", 42, "Next"},
      {"chars Current", [&] { (void)empty_chars.Current(); }, "mp_impl", 51, "Current"},
      {"codes HasNext", [&] { (void)empty_codes.HasNext(); }, "mp_impl", 62, "HasNext"},
  };
  // Turned on before the first case, so the log checked at the end covers all of them.
  QVX_TestLogEnable(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Details d = Thrown(c.call);
    EXPECT_EQ(d.message, "Null Iterator");
    EXPECT_EQ(d.condition, c.condition);
    EXPECT_EQ(d.line, c.line);
    EXPECT_EQ(d.function, c.function);
    EXPECT_EQ(d.file, "Headers/Common/Iterator");
    EXPECT_EQ(d.code, 0u);
  }
  // None of them reached the core's iterator calls.
  const std::string names = QVX_TestLogNames();
  EXPECT_EQ(names.find("QVX_Iterator"), std::string::npos) << names;
}

// For int, the copy constructor checks for null itself and says "Null Iterator". For other element
// types the null handle goes on to the core, so the message is that of QVX_IteratorAssign.
TEST_F(IteratorClassTest, GenericCopiesOfAnEmptyIteratorAskTheCore) {
  Iterator<unsigned int> empty;
  try {
    Iterator<unsigned int> copy(empty);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.GetMessage(), "QVX_IteratorAssign: null source iterator");
  }
}

TEST_F(IteratorClassTest, CopiesOwnTheirCoreIteratorAndWalkOnTheirOwn) {
  const long long live = Live();
  {
    Iterator<int> first(Ints({1, 2, 3}));
    first.Next();
    // The copy starts at the source's position, 2, and moves to 3 by itself while first stays on
    // 2.
    Iterator<int> copy(first);
    EXPECT_NE(copy.mp_impl, first.mp_impl);
    copy.Next();
    EXPECT_EQ(first.Current(), 2);
    EXPECT_EQ(copy.Current(), 3);
    Iterator<int> assigned;
    assigned = copy;
    EXPECT_EQ(assigned.Current(), 3);
    // One core iterator each for first, copy and assigned; assigned had none until the assignment
    // gave it its own.
    EXPECT_EQ(Live(), live + 3);
  }
  EXPECT_EQ(Live(), live);
  // Three releases for three iterators, with the live count back at its start, show that none was
  // leaked or released twice.
  EXPECT_EQ(QVX_TestReleasedHandles("Iterator"), 3);
}

TEST_F(IteratorClassTest, GenericCurrentRefersIntoTheCoreStorage) {
  QVX_chardata records[2] = {{65, 1.0, 2.0, nullptr, 1}, {66, 3.0, 4.0, nullptr, 1}};
  QVX_Iterator handle = nullptr;
  ASSERT_EQ(Message(QVX_TestMakeRecordIterator(records, sizeof(QVX_chardata), 2, &handle)), "<ok>");
  Iterator<QVX_chardata> chars(handle);
  QVX_chardata& current = chars.Current();
  // Writing through the reference changes the stored record, so the later Current() call sees 8.0
  // at the same address.
  current.x = 8.0;
  EXPECT_EQ(&chars.Current(), &current);
  EXPECT_EQ(chars.Current().x, 8.0);
  chars.Next();
  EXPECT_EQ(chars.Current().char_code, 66u);
  // HasNext tells whether there is a current record, not whether another follows: with two records
  // it is still true on the second and false only after the next step.
  EXPECT_TRUE(chars.HasNext());
  chars.Next();
  EXPECT_FALSE(chars.HasNext());
}

TEST_F(IteratorClassTest, DestroyReleasesOnceAndAFailedDestroyKeepsTheHandle) {
  Iterator<int> owner(Ints({1}));
  // Saved because Destroy clears mp_impl, and the stale handle is needed again below.
  const QVX_Iterator handle = owner.mp_impl;
  owner.Destroy();
  EXPECT_EQ(owner.mp_impl, nullptr);
  owner.Destroy();  // the null handle: nothing to release
  EXPECT_EQ(QVX_TestReleasedHandles("Iterator"), 1);

  // A second owner of a released core iterator: its destroy is the core's
  // error and keeps the handle; its destructor's try is ignored.
  {
    Iterator<int> second(handle);
    try {
      second.Destroy();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.GetMessage(), "QVX_IteratorDestroy: invalid iterator handle");
    }
    EXPECT_EQ(second.mp_impl, handle);
  }
  // Checked after second's destructor has also tried the stale handle, so the count of 1 covers
  // both failed attempts.
  EXPECT_EQ(QVX_TestReleasedHandles("Iterator"), 1);
}

}  // namespace
}  // namespace coretest
