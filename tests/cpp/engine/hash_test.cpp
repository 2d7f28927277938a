// Hash tables: keys, order, walks, stable data and destructors.
#include <cstring>
#include <string>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

int g_destroyed = 0;
void count_dtor(void*) { ++g_destroyed; }

class HashTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_destroyed = 0;
    engine::hash_init(&ht, 0, count_dtor, false);
  }
  void TearDown() override {
    engine::hash_destroy(&ht);
    EngineTest::TearDown();
  }
  int add(const char* key, long v, int flag = HASH_UPDATE) {
    return _zend_hash_add_or_update(&ht, key, static_cast<unsigned>(std::strlen(key) + 1), &v, sizeof v, nullptr,
                                    flag);
  }
  long find(const char* key) {
    void* d = nullptr;
    if (zend_hash_find(&ht, key, static_cast<unsigned>(std::strlen(key) + 1), &d) != SUCCESS) return -1;
    return *static_cast<long*>(d);
  }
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
  EXPECT_EQ(walk(), (std::vector<long>{4, 2, 3}));
  EXPECT_EQ(zend_hash_num_elements(&ht), 3);
  // The count sits at offset 8, where the module's inline readers look.
  EXPECT_EQ(*reinterpret_cast<const zend_uint*>(reinterpret_cast<const char*>(&ht) + 8), 3u);
}

TEST_F(HashTest, AddFailsOnAPresentKeyAndUpdateReplaces) {
  EXPECT_EQ(add("k", 1, HASH_ADD), SUCCESS);
  EXPECT_EQ(add("k", 2, HASH_ADD), FAILURE);
  EXPECT_EQ(find("k"), 1);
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
  EXPECT_EQ(zend_hash_find(&ht, "namex", 5, &d), FAILURE);
  // Keys are binary: a zero inside the given length is part of the key.
  long v = 9;
  EXPECT_EQ(_zend_hash_add_or_update(&ht, "a\0b", 4, &v, sizeof v, nullptr, HASH_ADD), SUCCESS);
  EXPECT_EQ(zend_hash_find(&ht, "a\0b", 4, &d), SUCCESS);
  EXPECT_EQ(zend_hash_find(&ht, "a", 2, &d), FAILURE);
  EXPECT_EQ(zend_hash_find(&ht, "x", 0, &d), FAILURE) << "an empty key length names nothing";
}

TEST_F(HashTest, DataAddressesStayPutWhileTheTableGrows) {
  long v = 0;
  void* first = nullptr;
  _zend_hash_add_or_update(&ht, "first", 6, &v, sizeof v, &first, HASH_ADD);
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
  EXPECT_EQ(zend_hash_move_forward_ex(&ht, &pos), SUCCESS);
  EXPECT_EQ(zend_hash_get_current_data_ex(&ht, &d, &pos), FAILURE);
  EXPECT_EQ(zend_hash_move_forward_ex(&ht, &pos), FAILURE);
}

TEST_F(HashTest, NextIndexFollowsTheLargestIntegerKey) {
  long v = 1;
  engine::hash_index_update(&ht, 10, &v, sizeof v, nullptr);
  engine::hash_index_update(&ht, static_cast<zend_ulong>(-5L), &v, sizeof v, nullptr);  // negative keys do not count
  engine::hash_next_index_insert(&ht, &v, sizeof v, nullptr);
  EXPECT_EQ(engine::hash_index_find(&ht, 11, nullptr), SUCCESS);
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
  EXPECT_EQ(g_destroyed, 3);
  EXPECT_EQ(zend_hash_num_elements(&ht), 0);
  EXPECT_EQ(add("late", 1), FAILURE) << "a destroyed table takes nothing";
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
