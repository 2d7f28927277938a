// The type registry's internals, with the runtime linked in directly: accepted
// types and their order, client data, the ring of module records, and result
// conversion of a type that was never registered with the engine.
#include <gtest/gtest.h>
#include <engine/host.h>
#include <testhost/testhost.h>

#include <cstring>

#include "binding/runtime/Registry.h"
#include "binding/runtime/Runtime.h"

// Calls the type registry's functions directly and checks them against the global tables they
// fill. One host loads the module for the whole suite, so all tests share the same descriptors,
// accepted-type lists and ring of module records. Lookups change that state, because a hit
// reorders the list it was found in, and one test leaves its own record linked in the ring. A test
// must therefore not assume the initial order of a list, and must put back a converter or an error
// message it has set.
extern "C" zend_module_entry* get_module(void);

namespace {

using namespace vlm;

class Registry : public ::testing::Test {
 protected:
  // Loading happens once per suite, so whatever a test does to the tables is still there for the
  // next one.
  static void SetUpTestSuite() {
    host_ = new vlm::testhost::Host();
    host_->load_entry(get_module());
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  static vlm::testhost::Host* host_;
};
vlm::testhost::Host* Registry::host_ = nullptr;

// Walks from the head, so the names come out in search order and show which entry the last hit
// brought forward.
std::vector<std::string> accepted(Ty slot) {
  std::vector<std::string> names;
  for (swig_cast_info* c = swig_types[slot]->cast; c; c = c->next) names.push_back(c->type->name);
  return names;
}

// Acceptance runs one way, from derived to base, and over several levels: a Polygon passes as
// PolyLine, LineAnnot, Markup and Annot, while an Annot does not pass as a Caret. Two types that
// merely look alike, such as the two vectors, do not convert.
TEST_F(Registry, DerivedTypesAreAcceptedInPlaceOfTheirBasesOnly) {
  struct Case {
    const char* given;
    Ty expected;
    bool accepted;
  };
  const Case cases[] = {
      {"_p_korvane__PDF__Annots__Caret", T_p_korvane__PDF__Annot, true},
      {"_p_korvane__PDF__Annot", T_p_korvane__PDF__Annots__Caret, false},
      {"_p_korvane__PDF__Annots__Polygon", T_p_korvane__PDF__Annots__PolyLine, true},
      {"_p_korvane__PDF__Annots__Polygon", T_p_korvane__PDF__Annots__LineAnnot, true},
      {"_p_korvane__PDF__Annots__Polygon", T_p_korvane__PDF__Annots__Markup, true},
      {"_p_korvane__PDF__Annots__Polygon", T_p_korvane__PDF__Annot, true},
      {"_p_korvane__PDF__Annots__Link", T_p_korvane__PDF__Annots__Markup, false},
      {"_p_korvane__PDF__Rect", T_p_QVX_rect, true},
      {"_p_QVX_rect", T_p_korvane__PDF__Rect, false},
      {"_p_korvane__PDF__QuadPoint", T_p_QVX_quadpoint, false},
      {"_p_korvane__PDF__Image2RGBA", T_p_korvane__Filters__Filter, true},
      {"_p_ZVDOutputOptions", T_p_XPSOutputCommonOptions, true},
      {"_p_korvane__PDF__PageLabel", T_p_QVX_PageLabel, true},
      {"_p_std__vectorT_int_t", T_p_std__vectorT_double_t, false},
  };
  // The int only lends an address. The type name passed with it decides the outcome, so one object
  // serves all the cases.
  int object = 0;
  for (const Case& c : cases) {
    void* address = SWIG_ZTS_ConvertResourceData(&object, c.given, swig_types[c.expected]);
    EXPECT_EQ(address != nullptr, c.accepted) << c.given << " for " << swig_types[c.expected]->name;
    if (c.accepted) {
      // Accepted pairs must give back the same pointer; a cast that adjusted it for a base at
      // another offset would fail here.
      EXPECT_EQ(address, &object) << "the conversion moved the address";
    }
  }
}

// Two hits in a row show the reordering: after Polygon and then Caret the list starts Caret,
// Polygon. The size stays 19, so an entry is relinked and not copied.
TEST_F(Registry, AHitMovesToTheHeadOfTheList) {
  ASSERT_NE(SWIG_TypeCheck("_p_korvane__PDF__Annots__Polygon", swig_types[T_p_korvane__PDF__Annots__Markup]), nullptr);
  EXPECT_EQ(accepted(T_p_korvane__PDF__Annots__Markup).front(), "_p_korvane__PDF__Annots__Polygon");
  ASSERT_NE(SWIG_TypeCheck("_p_korvane__PDF__Annots__Caret", swig_types[T_p_korvane__PDF__Annots__Markup]), nullptr);
  std::vector<std::string> after = accepted(T_p_korvane__PDF__Annots__Markup);
  EXPECT_EQ(after[0], "_p_korvane__PDF__Annots__Caret");
  EXPECT_EQ(after[1], "_p_korvane__PDF__Annots__Polygon");
  EXPECT_EQ(after.size(), 19u) << "Markup itself and its 18 descendants";
  // The list stays consistent both ways.
  swig_cast_info* head = swig_types[T_p_korvane__PDF__Annots__Markup]->cast;
  // Moving an entry has to mend the backward links as well as the forward ones. The walk in
  // accepted() follows only next and would not notice a stale prev.
  EXPECT_EQ(head->prev, nullptr);
  for (swig_cast_info* c = head; c->next; c = c->next) EXPECT_EQ(c->next->prev, c);
  EXPECT_EQ(SWIG_TypeCheck("_p_nothing", swig_types[T_p_korvane__PDF__Annots__Markup]), nullptr);
  EXPECT_EQ(SWIG_TypeCheck("_p_korvane__PDF__Annot", nullptr), nullptr);
}

// The twin has the right name but its own address and no accepted types, so only the comparison by
// name can find it. The entry returned holds the module's own descriptor, never the one passed in.
TEST_F(Registry, ADescriptorIsFoundByItsAddressFirstAndByItsNameAfter) {
  swig_type_info* markup = swig_types[T_p_korvane__PDF__Annots__Markup];
  swig_type_info* polygon = swig_types[T_p_korvane__PDF__Annots__Polygon];
  swig_cast_info* hit = SWIG_TypeCheckStruct(polygon, markup);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->type, polygon);
  EXPECT_EQ(markup->cast, hit) << "a hit moves to the head of the list";
  // Another module's descriptor of the same name stands for the same type.
  static swig_type_info twin = {"_p_korvane__PDF__Annots__Caret", "korvane::PDF::Annots::Caret *", nullptr, nullptr,
                                nullptr, 0};
  hit = SWIG_TypeCheckStruct(&twin, markup);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->type, swig_types[T_p_korvane__PDF__Annots__Caret]);
  EXPECT_EQ(SWIG_TypeCheckStruct(swig_types[T_p_korvane__PDF__Annot], markup), nullptr) << "a base for a derived type";
  EXPECT_EQ(SWIG_TypeCheckStruct(nullptr, markup), nullptr);
  EXPECT_EQ(SWIG_TypeCheckStruct(polygon, nullptr), nullptr);
  swig_cast_info* head = markup->cast;
  EXPECT_EQ(head->prev, nullptr);
  for (swig_cast_info* c = head; c->next; c = c->next) EXPECT_EQ(c->next->prev, c);
}

// A resource of one of the module's own types is taken by its list id alone
// only while the type's own entry among its accepted types converts nothing.
TEST_F(Registry, EveryTypeIsKnownByItsListIdUnlessItsOwnEntryConverts) {
  // With no converter on any type's own entry, the two tables agree in every slot.
  for (int slot = 0; slot < kTypeCount; ++slot) EXPECT_EQ(exact_list_id_[slot], le_swig_[slot]) << swig_types[slot]->name;
  swig_type_info* rect = swig_types[T_p_korvane__PDF__Rect];
  swig_cast_info* own = nullptr;
  // The own entry is searched for by name because hits reorder these lists and its position cannot
  // be relied on.
  for (swig_cast_info* c = rect->cast; c; c = c->next)
    if (std::strcmp(c->type->name, rect->name) == 0) own = c;
  ASSERT_NE(own, nullptr);
  // This converter returns its argument unchanged, yet its presence alone must take the type off
  // the short path and set its slot to 0.
  own->converter = [](void* p, int*) { return p; };
  // The table is computed ahead and does not follow the cast lists by itself, so it must be
  // rebuilt after each change to a converter.
  find_exact_types();
  EXPECT_EQ(exact_list_id_[T_p_korvane__PDF__Rect], 0);
  EXPECT_EQ(exact_list_id_[T_p_korvane__PDF__Point], le_swig_[T_p_korvane__PDF__Point]);
  // The entry belongs to the shared registry; left in place, the converter would also affect the
  // tests that follow.
  own->converter = nullptr;
  find_exact_types();
  EXPECT_EQ(exact_list_id_[T_p_korvane__PDF__Rect], le_swig_[T_p_korvane__PDF__Rect]);
}

// Each size counts the type itself as well as its descendants: 25 annotation classes and Annot
// make 26, and Rect, with nothing derived from it, has 1.
TEST_F(Registry, AnnotAcceptsAllTwentyFiveAnnotationClasses) {
  EXPECT_EQ(accepted(T_p_korvane__PDF__Annot).size(), 26u);
  EXPECT_EQ(accepted(T_p_korvane__PDF__Annots__TextMarkup).size(), 5u);
  EXPECT_EQ(accepted(T_p_korvane__Filters__Filter).size(), 6u);
  EXPECT_EQ(accepted(T_p_korvane__PDF__Rect).size(), 1u);
}

TEST_F(Registry, EveryDescriptorHasItsListIdAsClientData) {
  for (int slot = 0; slot < kTypeCount; ++slot) {
    ASSERT_NE(swig_types[slot], nullptr);
    // Client data is the address of the slot in le_swig_, not a copy of the id, so a reader gets
    // whatever the slot holds at that moment.
    EXPECT_EQ(swig_types[slot]->clientdata, &le_swig_[slot]) << swig_types[slot]->name;
    EXPECT_GT(le_swig_[slot], 0) << swig_types[slot]->name;
  }
  // The table has one more slot than there are types, and the null in it marks the end.
  EXPECT_EQ(swig_types[kTypeCount], nullptr);
}

// A search by halving depends on the descriptors being sorted by name. Looking up every slot would
// expose one out of order, and the name ending in "Rec" is a prefix of a real one, so a match must
// cover the whole string.
TEST_F(Registry, HalvingSearchFindsEveryNameAndNothingElse) {
  for (int slot = 0; slot < kTypeCount; ++slot)
    EXPECT_EQ(SWIG_MangledTypeQueryModule(&swig_module, swig_module.next, swig_types[slot]->name), swig_types[slot]);
  for (const char* missing : {"", "_a", "_int_", "_p_zzz", "_p_korvane__PDF__Rec"})
    EXPECT_EQ(SWIG_MangledTypeQueryModule(&swig_module, swig_module.next, missing), nullptr) << missing;
}

// A second run must neither link the module into the ring again nor add entries twice. The lists
// are compared with their order, so no lookup may come between the two readings.
TEST_F(Registry, SettingUpTwiceChangesNothing) {
  swig_module_info* next = swig_module.next;
  std::vector<std::string> before = accepted(T_p_korvane__PDF__Annot);
  host_->begin();
  SWIG_InitializeModule(nullptr);
  host_->end();
  EXPECT_EQ(swig_module.next, next);
  EXPECT_EQ(accepted(T_p_korvane__PDF__Annot), before);
}

// A small module of our own kind with two types, one of them shared.
TEST_F(Registry, AFixtureModuleJoinsTheRingAndKeepsItsOwnDescriptorsForNewNames) {
  // Everything the record refers to is static because the ring keeps pointing at it after the test
  // returns.
  static swig_type_info rect = {"_p_korvane__PDF__Rect", "korvane::PDF::Rect *", nullptr, nullptr, nullptr, 0};
  static swig_type_info fixture = {"_p_zz_Fixture", "zz::Fixture *", nullptr, nullptr, nullptr, 0};
  static swig_type_info derived = {"_p_zz_Derived", "zz::Derived *", nullptr, nullptr, nullptr, 0};
  static swig_cast_info rect_casts[] = {{&rect, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
  static swig_cast_info fixture_casts[] = {{&fixture, nullptr, nullptr, nullptr},
                                           {&derived, [](void* p, int*) { return p; }, nullptr, nullptr},
                                           {nullptr, nullptr, nullptr, nullptr}};
  static swig_cast_info derived_casts[] = {{&derived, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}};
  // The names are in ascending order, as the halving search needs, and the lists in casts below
  // follow the same order, one for each type.
  static swig_type_info* initial[] = {&rect, &derived, &fixture};
  static swig_cast_info* casts[] = {rect_casts, derived_casts, fixture_casts};
  // Three types and the closing null, which starts out as zero and is checked below.
  static swig_type_info* table[4] = {};
  static swig_module_info record = {table, 3, nullptr, nullptr, nullptr, nullptr};

  host_->begin();
  initialize_module(&record, initial, casts);
  host_->end();

  EXPECT_EQ(swig_module.next, &record) << "the fixture follows the first module in the ring";
  EXPECT_EQ(record.next, &swig_module);
  EXPECT_EQ(table[0], swig_types[T_p_korvane__PDF__Rect]) << "a shared name uses the first module's descriptor";
  EXPECT_EQ(table[1], &derived);
  EXPECT_EQ(table[2], &fixture);
  EXPECT_EQ(table[3], nullptr);
  // The derived type's entry from the fixture's own list has been linked to the fixture
  // descriptor.
  EXPECT_NE(SWIG_TypeCheck("_p_zz_Derived", &fixture), nullptr);
  // A search from a record walks the ring up to the end record.
  EXPECT_EQ(SWIG_MangledTypeQueryModule(&swig_module, &record, "_p_zz_Fixture"), nullptr);
  // The end record itself is not searched. From the first module up to the fixture record only the
  // first module is seen; starting at the fixture record finds the name.
  EXPECT_EQ(SWIG_MangledTypeQueryModule(swig_module.next, &swig_module, "_p_zz_Fixture"), &fixture);
}

// Two failures are told apart by client data: a null pointer means the type was never registered,
// and a pointer to an id of 0 means registration failed.
TEST_F(Registry, AResultOfATypeNeverRegisteredIsAFatalError) {
  static swig_type_info unregistered = {"_p_zz_Unregistered", "zz *", nullptr, nullptr, nullptr, 0};
  static int failed_list = 0;
  static swig_type_info failed = {"_p_zz_Failed", "zz *", nullptr, nullptr, &failed_list, 0};
  zval* result = vlm::engine::new_value();
  int object = 0;
  EXPECT_FALSE(SWIG_ZTS_SetPointerZval(result, &object, &unregistered, 1));
  EXPECT_STREQ(VelmoraPHP_globals.error_message, "Type: _p_zz_Unregistered not registered with zend");
  EXPECT_FALSE(SWIG_ZTS_SetPointerZval(result, &object, &failed, 1));
  EXPECT_STREQ(VelmoraPHP_globals.error_message, "Type: _p_zz_Failed failed to register with zend");
  EXPECT_EQ(result->type, IS_NULL) << "no resource was made";
  EXPECT_TRUE(SWIG_ZTS_SetPointerZval(result, nullptr, &unregistered, 1)) << "a null address is PHP null";
  vlm::engine::release(result);
  // The refusals left their message in globals that outlive this test.
  SWIG_ResetError();
}

}  // namespace
