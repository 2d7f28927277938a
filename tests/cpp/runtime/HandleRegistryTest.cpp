// The handle registry and the entry road, seen from inside the core.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Call.h"
#include "Handles.h"
#include "QVX_test.h"

namespace {

using qvx::Kind;
using qvx::Registry;

// Names of destroyed objects in the order of their destruction, shared by all tests in this file
// and emptied by SetUp.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> names;
  return names;
}

// Writes its name to the log from its destructor, which lets a test see when, how often and in
// what order the registry destroys objects.
struct Named : qvx::Object {
  explicit Named(std::string n) : name(std::move(n)) {}
  ~Named() override { Destroyed().push_back(name); }
  std::string name;
};

// Its destructor releases another handle: releasing must not hold the
// registry's lock while objects are destroyed.
struct Releaser : qvx::Object {
  explicit Releaser(std::uint64_t other) : other(other) {}
  ~Releaser() override { released_other = Registry::Instance().Release(other, Kind::UString); }
  std::uint64_t other;
  // Static because the object is already gone when the test looks at the result. SetUp does not
  // reset it, so a test has to.
  static inline bool released_other = false;
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVX_TestReset();
    // Cleared after the reset, so that names logged by objects the reset destroys do not leak into
    // the test.
    Destroyed().clear();
  }
  Registry& registry = Registry::Instance();
};

TEST_F(RegistryTest, TokensCarryMagicKindAndAFreshSerial) {
  const std::uint64_t a = registry.Add(Kind::Obj, std::make_unique<Named>("a"));
  const std::uint64_t b = registry.Add(Kind::UString, std::make_unique<Named>("b"));
  EXPECT_TRUE(qvx::token::HasMagic(a));
  EXPECT_EQ(qvx::token::KindOf(a), Kind::Obj);
  EXPECT_EQ(qvx::token::KindOf(b), Kind::UString);
  // The two tokens are of different kinds, yet the later one has the higher serial: the kinds draw
  // on one rising sequence.
  EXPECT_GT(qvx::token::SerialOf(b), qvx::token::SerialOf(a));
  EXPECT_NE(registry.Find(a, Kind::Obj), nullptr);
  EXPECT_EQ(registry.Find(a, Kind::UString), nullptr);
  // The same serial under the other kind's tag is not the handle.
  EXPECT_EQ(registry.Find(qvx::token::Pack(Kind::UString, qvx::token::SerialOf(a)), Kind::UString), nullptr);
  // A release under the wrong kind must leave the object alone, which the successful release on
  // the next line confirms.
  EXPECT_FALSE(registry.Release(a, Kind::UString));
  EXPECT_TRUE(registry.Release(a, Kind::Obj));
  EXPECT_FALSE(registry.Release(a, Kind::Obj));
  EXPECT_EQ(registry.Find(a, Kind::Obj), nullptr);
  EXPECT_TRUE(registry.Release(b, Kind::UString));
  // Exactly two entries: neither the refused release nor the second one destroyed anything.
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RegistryTest, ReleasingAnOwnerReleasesWhatItOwnsFirst) {
  const std::uint64_t doc = registry.Add(Kind::Obj, std::make_unique<Named>("doc"));
  // The last argument is the owner's token. The tree is doc with page, text and loose below it,
  // and annot below page.
  const std::uint64_t page = registry.Add(Kind::Obj, std::make_unique<Named>("page"), doc);
  const std::uint64_t annot = registry.Add(Kind::Obj, std::make_unique<Named>("annot"), page);
  const std::uint64_t text = registry.Add(Kind::UString, std::make_unique<Named>("text"), doc);
  const std::uint64_t loose = registry.Add(Kind::Obj, std::make_unique<Named>("loose"), doc);
  ASSERT_TRUE(registry.Release(loose, Kind::Obj));  // released alone, and forgotten by its owner
  // Left are doc, page and annot; text is counted under its own kind.
  EXPECT_EQ(registry.Counts(Kind::Obj).live, 3u);
  ASSERT_TRUE(registry.Release(doc, Kind::Obj));
  for (std::uint64_t gone : {page, annot}) EXPECT_EQ(registry.Find(gone, Kind::Obj), nullptr);
  EXPECT_EQ(registry.Find(text, Kind::UString), nullptr);
  // After loose, released by hand, the tree goes depth first: annot before its owner page, then
  // text, which was added after page, and doc last.
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"loose", "annot", "page", "text", "doc"}));
  EXPECT_EQ(registry.Counts(Kind::Obj).live, 0u);
  // loose, annot, page and doc make 4; objects released through their owner count like those
  // released directly.
  EXPECT_EQ(registry.Counts(Kind::Obj).released, 4u);
  EXPECT_EQ(registry.Counts(Kind::UString).released, 1u);
}

TEST_F(RegistryTest, InternGivesOneTokenPerKeyUntilReleased) {
  int node = 0, other_node = 0;
  int makes = 0;
  // Counts its runs, to show that Intern builds an object just when the key has no live token.
  auto make = [&] {
    ++makes;
    return std::make_unique<Named>("view");
  };
  // The key is the address together with the number after it; the address serves as identity, and
  // the int behind it has no meaning.
  const std::uint64_t first = registry.Intern(Kind::Obj, &node, 0, make);
  EXPECT_EQ(registry.Intern(Kind::Obj, &node, 0, make), first);
  const std::uint64_t other = registry.Intern(Kind::Obj, &other_node, 0, make);
  EXPECT_NE(other, first);
  // Three calls but two objects: the repeated key reused the first.
  EXPECT_EQ(makes, 2);
  ASSERT_TRUE(registry.Release(first, Kind::Obj));
  // Release has to forget the key too, or this call would hand back a token whose object is gone.
  const std::uint64_t again = registry.Intern(Kind::Obj, &node, 0, make);
  EXPECT_NE(again, first);  // a new token, never the old one
  EXPECT_EQ(registry.Find(first, Kind::Obj), nullptr);
  EXPECT_TRUE(registry.Release(again, Kind::Obj));
  EXPECT_TRUE(registry.Release(other, Kind::Obj));
}

TEST_F(RegistryTest, DestructorsMayCallBackIntoTheRegistry) {
  const std::uint64_t str = registry.Add(Kind::UString, std::make_unique<Named>("str"));
  // The string has no owner, so nothing but the Releaser's destructor can release it here.
  const std::uint64_t releaser = registry.Add(Kind::Obj, std::make_unique<Releaser>(str));
  Releaser::released_other = false;
  ASSERT_TRUE(registry.Release(releaser, Kind::Obj));
  EXPECT_TRUE(Releaser::released_other);
  EXPECT_EQ(registry.Find(str, Kind::UString), nullptr);
}

TEST_F(RegistryTest, KindNamesRoundTrip) {
  for (Kind kind : {Kind::Error, Kind::UString, Kind::Obj}) {
    Kind found{};
    ASSERT_TRUE(qvx::KindByName(qvx::KindName(kind), found));
    EXPECT_EQ(found, kind);
  }
  Kind found{};
  EXPECT_FALSE(qvx::KindByName("Nope", found));
}

// A call marked secret is logged without its texts.
QVX_exception_ SecretCall(const char* password) {
  return qvx::Call("QVX_SecretThing", qvx::kSecret, {password}, [] {});
}
// One way of failing for each value: 0 a lack of memory, 1 a standard exception, 2 a thrown int
// that has no message, and otherwise the core's own Failure.
QVX_exception_ ThrowingCall(int which) {
  return qvx::Call("QVX_Throwing", {}, [which] {
    if (which == 0) throw std::bad_alloc();
    if (which == 1) throw std::runtime_error("library said no");
    if (which == 2) throw 42;
    throw qvx::Failure{"bad argument"};
  });
}

TEST_F(RegistryTest, SecretCallsAreLoggedWithoutTheirTexts) {
  QVX_TestLogEnable(1);
  EXPECT_EQ(SecretCall("hunter2"), nullptr);
  ASSERT_EQ(QVX_TestLogCount(), 1);
  EXPECT_EQ(std::string(QVX_TestLogName(0)), "QVX_SecretThing");
  EXPECT_EQ(QVX_TestLogSecret(0), 1);
  // Zero although the call was given one text, so the password never reached the log.
  EXPECT_EQ(QVX_TestLogTextCount(0), 0);
  // Secret calls can still be made to fail.
  ASSERT_TRUE(QVX_TestFailNext("QVX_SecretThing", "refused", 0));
  // The message is the armed one as it stands, without the call's name in front.
  EXPECT_EQ(std::string(QVX_GetMessage(SecretCall("x"))), "refused");
}

TEST_F(RegistryTest, NoExceptionLeavesACall) {
  // Indexed by the same number as ThrowingCall. The text of the runtime_error and of the Failure
  // is passed on, while bad_alloc and the int get fixed wording.
  const char* expected[] = {"QVX_Throwing: out of memory", "QVX_Throwing: library said no",
                            "QVX_Throwing: unexpected internal failure", "QVX_Throwing: bad argument"};
  for (int which = 0; which < 4; ++which) {
    QVX_exception_ error = ThrowingCall(which);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(std::string(QVX_GetMessage(error)), expected[which]);
  }
}

TEST_F(RegistryTest, OutOfMemoryHandleIsStillAnError) {
  QVX_exception_ oom = qvx::OutOfMemoryError();
  // A null handle stands for success, so running out of memory must not yield one.
  ASSERT_NE(oom, nullptr);
  EXPECT_EQ(std::string(QVX_GetMessage(oom)), "out of memory");
}

}  // namespace
