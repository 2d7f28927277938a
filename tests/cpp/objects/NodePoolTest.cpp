// Where the object model's nodes live: each store's pool, which hands freed
// pieces out again and goes with its store; dictionary keys made as objects
// only when asked for; handles and teardown as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Handles.h"
#include "NodePool.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"

namespace {

// Checks how a store manages node memory and handles, by building nodes with the core's own
// functions and then using the flat calls on the published ones. The fixture registers one store
// per test and releases it by its token, which destroys its nodes; `store` is a borrowed pointer
// and is dead after that release. Two figures carry most of the checks: the bytes a pool has
// reserved and the number of live "Obj" handles. Message turns a call's result into text, so a
// failed comparison shows the core's own words.
std::string Message(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

// ASSERT_EQ returns from the enclosing function on failure, so this fits only in functions that
// return void.
#define OK(call) ASSERT_EQ(Message(call), "<ok>")

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPlainAllocation = true;  // every piece is an allocation of its own
#else
// Here a pool is expected to reserve memory in bulk; in the other build Reserved() has to stay 0,
// and the growth checks choose by this flag.
constexpr bool kPlainAllocation = false;
#endif

class NodePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVX_TestReset();
    store = Made(token);
  }
  void TearDown() override {
    // A zero token says the test has released the store itself, so it is not released twice.
    if (token != 0) qvx::Registry::Instance().Release(token, qvx::Kind::ObjSet);
  }

  static qvx::ObjectStore* Made(std::uint64_t& value) {
    auto made = std::make_unique<qvx::ObjectStore>();
    // Taken before the move, because the registry owns the store afterwards and `made` is empty.
    // The pointer lasts until the token is released.
    qvx::ObjectStore* raw = made.get();
    value = qvx::Registry::Instance().Add(qvx::Kind::ObjSet, std::move(made));
    return raw;
  }

  // A dictionary of `count` entries, each an array of two numbers.
  static void Fill(qvx::Node& dict, int count) {
    for (int i = 0; i < count; ++i) {
      // Three nodes per entry, the array, its number and its name, from the dictionary's own
      // store: 2000 entries take 6000 nodes.
      auto pair = qvx::NewNode(*dict.store, qvx::NodeType::Array);
      qvx::InsertItem(*pair, 0, qvx::NewNumber(*dict.store, i));
      qvx::InsertItem(*pair, 1, qvx::NewBytes(*dict.store, qvx::NodeType::Name, "a name longer than a short string"));
      qvx::PutEntry(dict, "Key" + std::to_string(i), std::move(pair));
    }
  }

  std::uint64_t token = 0;
  qvx::ObjectStore* store = nullptr;
};

TEST_F(NodePoolTest, FreedNodesAreHandedOutAgainSoRepeatedEditsDoNotGrowTheStore) {
  qvx::Node& dict = store->AddRoot(qvx::NewNode(*store, qvx::NodeType::Dict));
  Fill(dict, 2000);
  const std::size_t grown = store->Pool().Reserved();
  if (kPlainAllocation) {
    EXPECT_EQ(grown, 0u);
  } else {
    // A lower bound only, one node per entry, so the check does not depend on how the pool rounds
    // its reservations.
    EXPECT_GT(grown, 2000 * sizeof(qvx::Node));
  }
  // Twenty rounds free and remake 6000 nodes each. Without reuse the reserved size would climb, so
  // it must equal the figure after the first fill exactly.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(qvx::EraseEntry(dict, "Key" + std::to_string(i)));
    Fill(dict, 2000);
  }
  EXPECT_EQ(store->Pool().Reserved(), grown);
  EXPECT_EQ(dict.entries.size(), 2000u);
  double x = -1;
  // Position 0 of a pair holds its index, so 1999 shows that a reused piece carries its new value.
  ASSERT_TRUE(dict.entries.at("Key1999").value->NumberAt(0, x));
  EXPECT_EQ(x, 1999);
}

TEST_F(NodePoolTest, EachStoreHasItsOwnPoolWhichGoesWithIt) {
  std::uint64_t other_token = 0;
  qvx::ObjectStore* other = Made(other_token);
  const std::size_t before = store->Pool().Reserved();
  Fill(other->AddRoot(qvx::NewNode(*other, qvx::NodeType::Dict)), 500);
  EXPECT_EQ(store->Pool().Reserved(), before);
  // With plain allocation both sides are false, otherwise both are true.
  EXPECT_EQ(other->Pool().Reserved() > 0, !kPlainAllocation);
  const long long live = QVX_TestLiveHandles("Obj");
  QVX_Obj array = qvx::Publish(other->AddRoot(qvx::NewNode(*other, qvx::NodeType::Array)));
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live + 1);
  // TearDown knows only `token`, so the second store has to be released here. The published
  // array's handle goes with it and is refused afterwards.
  qvx::Registry::Instance().Release(other_token, qvx::Kind::ObjSet);
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live);
  QVX_Size size = 0;
  EXPECT_EQ(Message(QVX_ObjSize(array, &size)), "QVX_ObjSize: invalid object handle");
}

TEST_F(NodePoolTest, AKeyBecomesAnObjectWhenItsHandleIsFirstAskedFor) {
  qvx::Node& dict = store->AddRoot(qvx::NewNode(*store, qvx::NodeType::Dict));
  Fill(dict, 3);
  for (const auto& [name, entry] : dict.entries) EXPECT_EQ(entry.key, nullptr) << name;
  QVX_Obj d = qvx::Publish(dict);
  // Counted after the dictionary got its handle, so that any rise from here on comes from keys.
  const long long live = QVX_TestLiveHandles("Obj");

  QVX_DictIterator it = nullptr, again = nullptr;
  OK(QVX_ObjGetDictIterator(d, &it));
  OK(QVX_ObjGetDictIterator(d, &again));
  QVX_Obj key = nullptr, same = nullptr;
  OK(QVX_DictIteratorKey(it, &key));
  OK(QVX_DictIteratorKey(again, &same));
  EXPECT_EQ(key, same);  // one object per key, however often asked for
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live + 1);
  const char* name = nullptr;
  OK(QVX_ObjGetName(key, &name));
  EXPECT_STREQ(name, "Key0");
  EXPECT_NE(dict.entries.at("Key0").key, nullptr);
  EXPECT_EQ(dict.entries.at("Key1").key, nullptr);

  // Renaming keeps the key object (renamed); erasing takes its handle along.
  QVX_Bool renamed = 0;
  OK(QVX_ObjRename(d, "Key0", "Zero", &renamed));
  EXPECT_EQ(renamed, 1);
  OK(QVX_ObjGetName(key, &name));
  EXPECT_STREQ(name, "Zero");
  QVX_Bool found = 0;
  OK(QVX_ObjRename(d, "Key1", "One", &found));  // a key never asked for renames alike
  EXPECT_EQ(found, 1);
  EXPECT_EQ(dict.entries.at("One").key, nullptr);
  // The key object was published as "Key0" and now answers to "Zero"; erasing the entry frees it,
  // which brings the count back to `live`.
  OK(QVX_ObjEraseFromKey(d, "Zero"));
  EXPECT_EQ(Message(QVX_ObjGetName(key, &name)), "QVX_ObjGetName: invalid object handle");
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live);
  OK(QVX_DictIteratorDestroy(it));
  OK(QVX_DictIteratorDestroy(again));
}

TEST_F(NodePoolTest, ACopyMakesNoKeyObjects) {
  qvx::Node& dict = store->AddRoot(qvx::NewNode(*store, qvx::NodeType::Dict));
  Fill(dict, 4);
  QVX_Obj d = qvx::Publish(dict), holder = nullptr, copy = nullptr;
  // The registry's token and the flat set handle convert into each other, so a store made
  // internally can be used through flat calls.
  OK(QVX_ObjSetCreateArray(qvx::token::To<QVX_ObjSet>(token), &holder));
  OK(QVX_ObjPushBack(holder, d, &copy));
  qvx::Node& copied = qvx::NodeOf(copy);
  ASSERT_EQ(copied.entries.size(), 4u);
  for (const auto& [name, entry] : copied.entries) {
    EXPECT_EQ(entry.key, nullptr) << name;
    // A copied value must point up to the copy, not to the dictionary it was copied from.
    EXPECT_EQ(entry.value->parent, &copied) << name;
  }
}

TEST_F(NodePoolTest, ASubtreeFreedInsideATeardownIsFreedOnce) {
  // A node's children are freed by the outermost destructor: freeing one
  // subtree after another, and a whole store, leaves no handle behind.
  qvx::Node& top = store->AddRoot(qvx::NewNode(*store, qvx::NodeType::Array));
  for (int i = 0; i < 50; ++i) {
    auto dict = qvx::NewNode(*store, qvx::NodeType::Dict);
    Fill(*dict, 20);
    // The reference returned here is used from now on, since `dict` is empty after the move.
    qvx::Node& placed = qvx::InsertItem(top, top.items.size(), std::move(dict));
    qvx::Publish(placed);
    for (auto& [name, entry] : placed.entries) qvx::Publish(*entry.value);
  }
  const long long live = QVX_TestLiveHandles("Obj");
  EXPECT_GE(live, 50 * 21);
  // Erasing from the vector directly frees nodes by their destructors alone. Each dictionary has
  // 21 handles, its own and 20 values, so 25 of them take 525.
  top.items.erase(top.items.begin(), top.items.begin() + 25);
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live - 25 * 21);
  qvx::Registry::Instance().Release(token, qvx::Kind::ObjSet);
  // Tells TearDown that the store is already released.
  token = 0;
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live - 50 * 21);
}

}  // namespace
