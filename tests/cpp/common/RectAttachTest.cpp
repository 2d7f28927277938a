// Attach and Update against array nodes kept behind object handles, as the
// object model will keep them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Handles.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"

namespace {

// An array whose entries are numbers or, where empty, something else.
struct FakeArray : qvx::Object, qvx::NumberArray {
  // An empty optional plays the part of an entry that is not a number.
  std::vector<std::optional<double>> entries;
  std::size_t Size() const override { return entries.size(); }
  // An index past the end and an entry without a number both give false, and value is then left
  // untouched.
  bool NumberAt(std::size_t i, double& value) const override {
    if (i >= entries.size() || !entries[i]) return false;
    value = *entries[i];
    return true;
  }
  // Replaces the whole content, so the size becomes count: an empty array given four numbers ends
  // up with four entries.
  void AssignNumbers(const double* values, std::size_t count) override { entries.assign(values, values + count); }
};

// An object without the NumberArray interface, to tell "not an array" apart from "not a rectangle
// array".
struct NotAnArray : qvx::Object {};

std::string Message(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

class RectAttachTest : public ::testing::Test {
 protected:
  void SetUp() override { QVX_TestReset(); }
  void TearDown() override {
    // The result of Release is ignored because a test may already have released a handle itself,
    // as AReleasedObjectIsAnInvalidHandle does.
    for (std::uint64_t value : handles) qvx::Registry::Instance().Release(value, qvx::Kind::Obj);
  }
  QVX_Obj Keep(std::unique_ptr<qvx::Object> object, FakeArray** array = nullptr) {
    // The raw pointer has to be taken before the move empties object. It stays usable until the
    // handle is released, since moving the unique_ptr does not move the node, and it is null for
    // an object that is not a FakeArray.
    if (array) *array = dynamic_cast<FakeArray*>(object.get());
    const std::uint64_t value = qvx::Registry::Instance().Add(qvx::Kind::Obj, std::move(object));
    handles.push_back(value);
    return qvx::token::To<QVX_Obj>(value);
  }
  QVX_Obj Array(std::vector<std::optional<double>> entries, FakeArray** array = nullptr) {
    auto node = std::make_unique<FakeArray>();
    node->entries = std::move(entries);
    return Keep(std::move(node), array);
  }
  std::vector<std::uint64_t> handles;
};

TEST_F(RectAttachTest, AttachReadsTheCornersAsStoredAndBinds) {
  // The second corner lies above and to the left of the first, so an Attach that reordered the
  // corners would be caught.
  QVX_Obj obj = Array({10.0, 20.0, 0.0, 5.0});
  QVX_rect r{1, 1, 1, 1, nullptr};
  ASSERT_EQ(Message(QVX_RectAttach(&r, obj)), "<ok>");
  EXPECT_EQ(r.x1, 10);
  EXPECT_EQ(r.y1, 20);
  EXPECT_EQ(r.x2, 0);
  EXPECT_EQ(r.y2, 5);
  EXPECT_EQ(r.mp_rect, obj);
}

TEST_F(RectAttachTest, AttachRefusesWhatIsNotARectangleArray) {
  // Three and five entries miss the required four from both sides; the third row has four, but one
  // is not a number.
  struct Case {
    QVX_Obj obj;
    const char* message;
  } cases[] = {
      {Array({1.0, 2.0, 3.0}), "QVX_RectAttach: object is not a rectangle array"},
      {Array({1.0, 2.0, 3.0, 4.0, 5.0}), "QVX_RectAttach: object is not a rectangle array"},
      {Array({1.0, std::nullopt, 3.0, 4.0}), "QVX_RectAttach: object is not a rectangle array"},
      {Keep(std::make_unique<NotAnArray>()), "QVX_RectAttach: object is not an array"},
  };
  for (const Case& c : cases) {
    QVX_rect r{1, 2, 3, 4, nullptr};
    // A refused Attach must change neither the corners nor the binding.
    EXPECT_EQ(Message(QVX_RectAttach(&r, c.obj)), c.message);
    EXPECT_EQ(r.x1, 1);
    EXPECT_EQ(r.y2, 4);
    EXPECT_EQ(r.mp_rect, nullptr);
  }
}

TEST_F(RectAttachTest, UpdateWritesToTheGivenOrTheBoundArray) {
  FakeArray* bound = nullptr;
  FakeArray* given = nullptr;
  QVX_Obj bound_obj = Array({0.0, 0.0, 0.0, 0.0}, &bound);
  // Starts empty, which shows that Update does not need four entries in the array it writes to,
  // whereas Attach does.
  QVX_Obj given_obj = Array({}, &given);
  QVX_rect r{0, 0, 0, 0, nullptr};
  ASSERT_EQ(Message(QVX_RectAttach(&r, bound_obj)), "<ok>");
  // Set changes the corners but not the binding, so the Update below still finds the attached
  // array. The corners are given in reverse order and must be stored that way.
  ASSERT_EQ(Message(QVX_RectSet(&r, 5, 6, 1, 2)), "<ok>");

  QVX_Bool flag = 0;
  // With a null object the target is the array bound in mp_rect.
  ASSERT_EQ(Message(QVX_RectUpdate(&r, nullptr, &flag)), "<ok>");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(bound->entries, (std::vector<std::optional<double>>{5.0, 6.0, 1.0, 2.0}));

  flag = 0;
  ASSERT_EQ(Message(QVX_RectUpdate(&r, given_obj, &flag)), "<ok>");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(given->entries, (std::vector<std::optional<double>>{5.0, 6.0, 1.0, 2.0}));
  EXPECT_EQ(r.mp_rect, bound_obj);  // writing elsewhere does not rebind
}

TEST_F(RectAttachTest, AReleasedObjectIsAnInvalidHandle) {
  QVX_Obj obj = Array({0.0, 0.0, 1.0, 1.0});
  QVX_rect r{0, 0, 0, 0, nullptr};
  ASSERT_EQ(Message(QVX_RectAttach(&r, obj)), "<ok>");
  // The rectangle still carries the old handle in mp_rect, so the Update with a null object has to
  // look it up again and find it gone.
  ASSERT_TRUE(qvx::Registry::Instance().Release(qvx::token::From(obj), qvx::Kind::Obj));
  QVX_Bool flag = 0;
  EXPECT_EQ(Message(QVX_RectUpdate(&r, nullptr, &flag)), "QVX_RectUpdate: invalid object handle");
  EXPECT_EQ(Message(QVX_RectAttach(&r, obj)), "QVX_RectAttach: invalid object handle");
}

}  // namespace
