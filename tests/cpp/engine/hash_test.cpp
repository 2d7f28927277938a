// Hash tables: keys, order, walks, stable data and destructors.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

// Drives the engine's hash table directly, with plain long values and a destructor that counts its
// runs. The fixture sets up an empty table inside a running request and destroys it before the
// host goes away. Its helpers add and find string keys with the terminating zero counted, and
// collect the values in table order. Tests that need binary keys, integer keys or other lengths
// call the engine functions themselves on the same table.
int g_destroyed = 0;
void count_dtor(void*) { ++g_destroyed; }

class HashTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_destroyed = 0;
    // Follows the base set-up, because the table needs a running engine; TearDown undoes the two
    // steps in reverse order.
    engine::hash_init(&ht, 0, count_dtor, false);
  }
  void TearDown() override {
    engine::hash_destroy(&ht);
    EngineTest::TearDown();
  }
  // The table copies the value out of the parameter, so nothing refers to v after the return. With
  // HASH_ADD a present key gives FAILURE, with HASH_UPDATE its data is replaced.
  int add(const char* key, long v, int flag = HASH_UPDATE) {
    return _zend_hash_add_or_update(&ht, key, static_cast<unsigned>(std::strlen(key) + 1), &v, sizeof v, nullptr,
                                    flag);
  }
  long find(const char* key) {
    void* d = nullptr;
    // A missing key is reported as -1, so tests using this helper store values that are not
    // negative.
    if (zend_hash_find(&ht, key, static_cast<unsigned>(std::strlen(key) + 1), &d) != SUCCESS) return -1;
    return *static_cast<long*>(d);
  }
  // Uses a position of its own instead of the table's internal pointer, and stops when reading
  // past the last entry fails.
  std::vector<long> walk() {
    std::vector<long> out;
    HashPosition pos;
    void* d = nullptr;
    for (zend_hash_internal_pointer_reset_ex(&ht, &pos); zend_hash_get_current_data_ex(&ht, &d, &pos) == SUCCESS;
         zend_hash_move_forward_ex(&ht, &pos))
      out.push_back(*static_cast<long*>(d));
    return out;
  }

  HashTable ht;
};

TEST_F(HashTest, KeepsInsertionOrderAcrossKeyKindsAndUpdates) {
  add("b", 1);
  long v = 2;
  engine::hash_index_update(&ht, 7, &v, sizeof v, nullptr);
  add("a", 3);
  add("b", 4);  // an update keeps the entry's place
  // The second "b" replaced 1 by 4 in the first place, ahead of integer key 7 and "a".
  EXPECT_EQ(walk(), (std::vector<long>{4, 2, 3}));
  EXPECT_EQ(zend_hash_num_elements(&ht), 3);
  // The count sits at offset 8, where the module's inline readers look.
  EXPECT_EQ(*reinterpret_cast<const zend_uint*>(reinterpret_cast<const char*>(&ht) + 8), 3u);
}

TEST_F(HashTest, AddFailsOnAPresentKeyAndUpdateReplaces) {
  EXPECT_EQ(add("k", 1, HASH_ADD), SUCCESS);
  EXPECT_EQ(add("k", 2, HASH_ADD), FAILURE);
  EXPECT_EQ(find("k"), 1);
  // The refused add must leave the stored data alone, so the destructor has not run yet.
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(add("k", 3, HASH_UPDATE), SUCCESS);
  EXPECT_EQ(find("k"), 3);
  EXPECT_EQ(g_destroyed, 1) << "the replaced data is destroyed";
}

TEST_F(HashTest, KeyLengthCountsTheTerminatingZeroAndBoundsTheRead) {
  add("name", 1);
  void* d = nullptr;
  EXPECT_EQ(zend_hash_find(&ht, "name", 5, &d), SUCCESS);
  EXPECT_EQ(zend_hash_find(&ht, "name", 4, &d), FAILURE) << "without the zero it is another key";
  // Five bytes of "namex" end in a letter where the stored key has its zero.
  EXPECT_EQ(zend_hash_find(&ht, "namex", 5, &d), FAILURE);
  // Keys are binary: a zero inside the given length is part of the key.
  long v = 9;
  // Length 4 covers a, zero, b and the terminating zero. A comparison that stopped at the first
  // zero would confuse this key with "a".
  EXPECT_EQ(_zend_hash_add_or_update(&ht, "a\0b", 4, &v, sizeof v, nullptr, HASH_ADD), SUCCESS);
  EXPECT_EQ(zend_hash_find(&ht, "a\0b", 4, &d), SUCCESS);
  EXPECT_EQ(zend_hash_find(&ht, "a", 2, &d), FAILURE);
  EXPECT_EQ(zend_hash_find(&ht, "x", 0, &d), FAILURE) << "an empty key length names nothing";
}

// Keys of up to eight bytes are found by hash and length alone, longer ones
// by their bytes too: every key of one or two bytes, keys of every length up
// to sixteen that differ in one byte anywhere, and long keys whose byte-wise
// hashes are the same are each a key of their own.
TEST_F(HashTest, EveryKeyIsItsOwnWhateverItsLengthAndBytes) {
  long n = 0;
  std::vector<std::string> keys;
  for (int a = 0; a < 256; ++a) keys.push_back(std::string(1, static_cast<char>(a)));
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) keys.push_back({static_cast<char>(a), static_cast<char>(b)});
  const std::string base = "abcdefghijklmnop";
  // Lengths 3 to 16 add up to 133 positions, and five byte values at each give 665 keys. None of
  // the five values occurs in the base text, so each key really differs from it.
  for (size_t len = 3; len <= base.size(); ++len)
    for (size_t at = 0; at < len; ++at)
      for (int byte : {0, 0x20, 0x7f, 0x80, 0xff}) {
        std::string k = base.substr(0, len);
        k[at] = static_cast<char>(byte);
        keys.push_back(k);
      }
  // "Ez" and "FY" have the same byte-wise hash, and so have longer keys that
  // differ only by them.
  keys.push_back("constantEz");
  keys.push_back("constantFY");
  // With a hash that multiplies by 33, "Ez" gives 69 * 33 + 122 = 2399 and "FY" gives 70 * 33 + 89
  // = 2399. Swapping one pair for the other at any place therefore leaves the hash of the whole
  // key unchanged.
  keys.push_back("EzEzEzEzEz");
  keys.push_back("FYFYFYFYFY");
  keys.push_back("EzFYEzFYEz");
  std::sort(keys.begin(), keys.end());
  // HASH_ADD refuses a repeated key, so a duplicate in the list would look like two keys being
  // confused.
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const std::string& k : keys) {
    // The stored value is the key's position in the sorted list, which the second loop uses to
    // prove that a lookup reached its own entry.
    long v = n++;
    ASSERT_EQ(_zend_hash_add_or_update(&ht, k.data(), static_cast<unsigned>(k.size()), &v, sizeof v, nullptr, HASH_ADD),
              SUCCESS)
        << "a key taken for another: " << testing::PrintToString(k);
  }
  EXPECT_EQ(zend_hash_num_elements(&ht), static_cast<int>(keys.size()));
  n = 0;
  for (const std::string& k : keys) {
    void* d = nullptr;
    ASSERT_EQ(zend_hash_find(&ht, k.data(), static_cast<unsigned>(k.size()), &d), SUCCESS) << testing::PrintToString(k);
    EXPECT_EQ(*static_cast<long*>(d), n++) << testing::PrintToString(k);
  }
  // A key's prefix or extension is another key.
  void* d = nullptr;
  EXPECT_EQ(zend_hash_find(&ht, "abcdefghijklmnopq", 17, &d), FAILURE);
  EXPECT_EQ(zend_hash_find(&ht, "constantE", 9, &d), FAILURE);
  EXPECT_EQ(zend_hash_find(&ht, "constantEzz", 11, &d), FAILURE);
  // Deleting by key also has to hit the right entry; a wrong one would make a later deletion fail.
  for (const std::string& k : keys) ASSERT_EQ(engine::hash_del(&ht, k.data(), static_cast<unsigned>(k.size())), SUCCESS);
  EXPECT_EQ(zend_hash_num_elements(&ht), 0);
}

// A property name as the module looks it up: the terminating zero counted,
// among properties of every length, with integer keys of the same numbers.
TEST_F(HashTest, AShortNameIsFoundAmongOthersAndIntegerKeys) {
  // The near misses differ by one extra letter, by case or by a missing letter. With its zero
  // "_cPtr" takes 6 bytes, and the last name is far longer than the eight-byte limit for short
  // keys.
  const char* names[] = {"_cPtr", "_cPtrX", "_cpt", "meta", "p", "property_name_longer_than_a_word"};
  long v = 0;
  for (const char* name : names) add(name, v++);
  for (long i = 0; i < 64; ++i) engine::hash_index_update(&ht, static_cast<zend_ulong>(i), &i, sizeof i, nullptr);
  EXPECT_EQ(find("_cPtr"), 0);
  EXPECT_EQ(find("_cPtrX"), 1);
  EXPECT_EQ(find("_cpt"), 2);
  EXPECT_EQ(find("meta"), 3);
  EXPECT_EQ(find("p"), 4);
  EXPECT_EQ(find("property_name_longer_than_a_word"), 5);
  EXPECT_EQ(find("_cPt"), -1);
  EXPECT_EQ(find("_CPTR"), -1);
  void* d = nullptr;
  EXPECT_EQ(zend_hash_find(&ht, "_cPtr", 5, &d), FAILURE) << "without its zero";
  EXPECT_EQ(zend_hash_find(&ht, nullptr, 6, &d), FAILURE);
  EXPECT_EQ(zend_hash_find(nullptr, "_cPtr", 6, &d), FAILURE);
  // A null destination turns the lookup into a test for presence.
  EXPECT_EQ(zend_hash_find(&ht, "_cPtr", 6, nullptr), SUCCESS) << "a lookup that wants no data";
}

TEST_F(HashTest, DataAddressesStayPutWhileTheTableGrows) {
  long v = 0;
  void* first = nullptr;
  _zend_hash_add_or_update(&ht, "first", 6, &v, sizeof v, &first, HASH_ADD);
  // Enough entries to make the table grow many times, while the first entry's data must keep its
  // address because callers hold on to such pointers.
  for (long i = 0; i < 2000; ++i) engine::hash_index_update(&ht, static_cast<zend_ulong>(i), &i, sizeof i, nullptr);
  void* again = nullptr;
  ASSERT_EQ(zend_hash_find(&ht, "first", 6, &again), SUCCESS);
  EXPECT_EQ(again, first);
  EXPECT_EQ(zend_hash_num_elements(&ht), 2001);
}

TEST_F(HashTest, WalkEndsWithFailureAndStepsPastTheEndFail) {
  HashPosition pos;
  void* d = nullptr;
  zend_hash_internal_pointer_reset_ex(&ht, &pos);
  EXPECT_EQ(zend_hash_get_current_data_ex(&ht, &d, &pos), FAILURE) << "empty table";
  EXPECT_EQ(zend_hash_move_forward_ex(&ht, &pos), FAILURE);
  add("only", 5);
  zend_hash_internal_pointer_reset_ex(&ht, &pos);
  ASSERT_EQ(zend_hash_get_current_data_ex(&ht, &d, &pos), SUCCESS);
  EXPECT_EQ(*static_cast<long*>(d), 5);
  // Stepping off the last entry still succeeds; it is the step after that, from past the end, that
  // fails.
  EXPECT_EQ(zend_hash_move_forward_ex(&ht, &pos), SUCCESS);
  EXPECT_EQ(zend_hash_get_current_data_ex(&ht, &d, &pos), FAILURE);
  EXPECT_EQ(zend_hash_move_forward_ex(&ht, &pos), FAILURE);
}

TEST_F(HashTest, NextIndexFollowsTheLargestIntegerKey) {
  long v = 1;
  engine::hash_index_update(&ht, 10, &v, sizeof v, nullptr);
  // As an unsigned number -5 is huge, so a comparison without regard to sign would push the next
  // index far beyond 11.
  engine::hash_index_update(&ht, static_cast<zend_ulong>(-5L), &v, sizeof v, nullptr);  // negative keys do not count
  engine::hash_next_index_insert(&ht, &v, sizeof v, nullptr);
  EXPECT_EQ(engine::hash_index_find(&ht, 11, nullptr), SUCCESS);
  // The insert took 10 + 1 = 11, which leaves 12 as the next free index.
  EXPECT_EQ(ht.nNextFreeElement, 12u);
}

TEST_F(HashTest, DestructorRunsOncePerEntryOnDeleteAndDestroy) {
  add("a", 1);
  add("b", 2);
  add("c", 3);
  EXPECT_EQ(engine::hash_del(&ht, "b", 2), SUCCESS);
  EXPECT_EQ(engine::hash_del(&ht, "b", 2), FAILURE);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(walk(), (std::vector<long>{1, 3}));
  engine::hash_destroy(&ht);
  // One run came from deleting "b" and two more from the remaining "a" and "c".
  EXPECT_EQ(g_destroyed, 3);
  EXPECT_EQ(zend_hash_num_elements(&ht), 0);
  EXPECT_EQ(add("late", 1), FAILURE) << "a destroyed table takes nothing";
  // TearDown destroys the table again, so it has to be a live one by then.
  engine::hash_init(&ht, 0, count_dtor, false);
}

TEST_F(HashTest, ArrayElementsAreValuePointersInOrder) {
  Value a = Value::list({Value::of(1L), Value::str("two")});
  a.set("k", Value::of(3.0));
  HashPosition pos;
  void* d = nullptr;
  std::vector<int> kinds;
  for (zend_hash_internal_pointer_reset_ex(a.get()->value.ht, &pos);
       zend_hash_get_current_data_ex(a.get()->value.ht, &d, &pos) == SUCCESS;
       zend_hash_move_forward_ex(a.get()->value.ht, &pos))
    kinds.push_back((*static_cast<zval**>(d))->type);
  EXPECT_EQ(kinds, (std::vector<int>{IS_LONG, IS_STRING, IS_DOUBLE}));
}

}  // namespace
}  // namespace vlm::enginetest
