// Resources: type registration, ids, lookups, reference counts and release.
#include <string>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

std::vector<long> g_log;  // record values of released resources, in release order
int g_other_id = 0;       // a resource that the chained destructor releases

// Drops one reference to a resource, as releasing a value holding it does.
void release_id(int id) {
  zval z = zval_used_for_init;
  z.type = IS_RESOURCE;
  z.value.lval = id;
  engine::destroy_contents(&z);
}

void log_dtor(zend_rsrc_list_entry* le) { g_log.push_back(reinterpret_cast<long>(le->ptr)); }

// Releases another resource from inside a destructor, as a borrower that keeps
// its owner alive does.
void chained_dtor(zend_rsrc_list_entry* le) {
  g_log.push_back(reinterpret_cast<long>(le->ptr));
  if (g_other_id) release_id(g_other_id);
}

void fatal_dtor(zend_rsrc_list_entry* le) {
  g_log.push_back(reinterpret_cast<long>(le->ptr));
  zend_error(E_ERROR, "resource already free'd");
}

class ResourcesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
    g_other_id = 0;
    type = zend_register_list_destructors_ex(log_dtor, nullptr, "_p_thing", 0);
  }
  // A resource value holding the given record address.
  Value make(long record, int list_id = 0) {
    Value v = Value::null();
    zend_register_resource(v.get(), reinterpret_cast<void*>(record), list_id ? list_id : type);
    return v;
  }

  int type = 0;
};

TEST_F(ResourcesTest, TypeIdsStartAtOneAndKeepTheirNames) {
  EXPECT_EQ(type, 1);
  int second = zend_register_list_destructors_ex(log_dtor, nullptr, "_p_other", 0);
  EXPECT_EQ(second, 2);
  Value a = make(10);
  Value b = make(20, second);
  EXPECT_STREQ(zend_rsrc_list_get_rsrc_type(a.resource_id()), "_p_thing");
  EXPECT_EQ(b.resource_type(), "_p_other");
  EXPECT_EQ(zend_rsrc_list_get_rsrc_type(999), nullptr);
  zend_register_list_destructors_ex(log_dtor, nullptr, "_p_mine", 5);
  zend_register_list_destructors_ex(log_dtor, nullptr, "_p_also_mine", 5);
  EXPECT_EQ(engine::resource_types(5), (std::vector<std::string>{"_p_mine", "_p_also_mine"}));
}

TEST_F(ResourcesTest, IdsStartAtOneAndAreNeverReusedInARequest) {
  Value a = make(1);
  Value b = make(2);
  EXPECT_EQ(a.kind(), Kind::Resource);
  EXPECT_EQ(a.resource_id(), 1);
  EXPECT_EQ(b.resource_id(), 2);
  b = Value();
  Value c = make(3);
  EXPECT_EQ(c.resource_id(), 3);
  EXPECT_EQ(zend_register_resource(nullptr, nullptr, type), 4) << "the id is returned without a value too";
}

TEST_F(ResourcesTest, FindGivesTheRecordAndListIdOrNullAndMinusOne) {
  Value a = make(0x1234);
  int list_id = 0;
  EXPECT_EQ(_zend_list_find(a.resource_id(), &list_id), reinterpret_cast<void*>(0x1234));
  EXPECT_EQ(list_id, type);
  const int missing[] = {0, -1, 77};
  for (int id : missing) {
    list_id = 5;
    EXPECT_EQ(_zend_list_find(id, &list_id), nullptr) << id;
    EXPECT_EQ(list_id, -1) << id;
  }
}

TEST_F(ResourcesTest, LastReferenceReleasesTheEntryAndRunsTheDestructorOnce) {
  Value a = make(7);
  int id = a.resource_id();
  Value shared = a.copy();  // a copy of a resource value adds a reference to the entry
  EXPECT_EQ(engine::resource_refcount(id), 2);
  a = Value();
  EXPECT_TRUE(engine::resource_alive(id));
  EXPECT_TRUE(g_log.empty());
  shared = Value();
  EXPECT_FALSE(engine::resource_alive(id));
  EXPECT_EQ(g_log, (std::vector<long>{7}));
  int list_id = 0;
  EXPECT_EQ(_zend_list_find(id, &list_id), nullptr);
  host->end();
  EXPECT_EQ(g_log, (std::vector<long>{7})) << "not released again at request end";
}

TEST_F(ResourcesTest, RequestEndReleasesTheRestNewestFirst) {
  for (long r = 1; r <= 4; ++r) make(r).release();  // held by nobody but the list
  make(5);                                          // released at once
  EXPECT_EQ(g_log, (std::vector<long>{5}));
  host->end();
  EXPECT_EQ(g_log, (std::vector<long>{5, 4, 3, 2, 1}));
  host->begin();
  EXPECT_EQ(make(9).resource_id(), 1) << "a new request numbers from 1 again";
}

TEST_F(ResourcesTest, DestructorMayReleaseOtherEntriesEachStillRunsOnce) {
  int chained = zend_register_list_destructors_ex(chained_dtor, nullptr, "_p_chained", 0);
  Value owner = make(1);
  g_other_id = owner.resource_id();
  owner.release();                   // the borrower below holds the only reference
  make(2, chained).release();        // borrower, released at request end
  Value keep = make(3);              // released by the test host before the list
  host->end();
  // The host releases its own value first (3); then newest first: the borrower
  // (2), which releases its owner (1) from inside its destructor.
  EXPECT_EQ(g_log, (std::vector<long>{3, 2, 1}));
}

TEST_F(ResourcesTest, AFatalErrorInADestructorDoesNotStopTheOthers) {
  int fatal = zend_register_list_destructors_ex(fatal_dtor, nullptr, "_p_fatal", 0);
  make(1).release();
  make(2, fatal).release();
  make(3).release();
  engine::RequestReport r = host->end();
  EXPECT_EQ(g_log, (std::vector<long>{3, 2, 1}));
  EXPECT_TRUE(r.ended_by_fatal);
  EXPECT_EQ(r.fatal_message, "resource already free'd");
}

TEST_F(ResourcesTest, AnEntryOfAnUnknownTypeIsReleasedWithAWarning) {
  make(1, 42);
  EXPECT_EQ(host->messages(engine::kWarning), (std::vector<std::string>{"Unknown list entry type (42)"}));
}

TEST_F(ResourcesTest, ConvertingAResourceInPlaceDropsItsReference) {
  using Convert = void (*)(zval*);
  const Convert conversions[] = {convert_to_long, convert_to_double, convert_to_boolean, _convert_to_string};
  for (Convert convert : conversions) {
    Value r = make(8);
    int id = r.resource_id();
    Value c = r.copy();
    EXPECT_EQ(engine::resource_refcount(id), 2);
    convert(c.get());
    EXPECT_EQ(engine::resource_refcount(id), 1);
    if (c.kind() == Kind::String) {
      EXPECT_EQ(c.bytes(), "Resource id #" + std::to_string(id));
    }
    if (c.kind() == Kind::Long) {
      EXPECT_EQ(c.as_long(), id);
    }
  }
}

TEST_F(ResourcesTest, ConvertingAResourceToAnArrayMovesItsReferenceIntoTheElement) {
  Value r = make(8);
  int id = r.resource_id();
  Value c = r.copy();
  convert_to_array(c.get());
  EXPECT_EQ(engine::resource_refcount(id), 2);
  EXPECT_EQ(c.at(0L).resource_id(), id);
}

}  // namespace
}  // namespace vlm::enginetest
