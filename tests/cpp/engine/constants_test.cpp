// Constants: case rules, duplicates, and which constants survive a request.
#include <cstring>
#include <optional>
#include <string>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

// Registers integer constants through the engine's C interface and reads them back to check
// matching by case, clashes and lifetime across requests. The two helpers differ in how they
// count: registration passes the length with the terminating zero, lookup without it, so "ABC" is
// registered with 4 and found with 3. A lookup that finds nothing gives an empty optional, which
// keeps a missing constant distinct from the value 0. The module number matters just to the test
// that lists constants by module.
class ConstantsTest : public EngineTest {
 protected:
  static void define(const char* name, long value, int flags, int module = 7) {
    zend_register_long_constant(name, static_cast<unsigned>(std::strlen(name) + 1), value, flags, module);
  }
  std::optional<long> get(std::string_view name) {
    zval v = zval_used_for_init;
    if (!zend_get_constant(name.data(), static_cast<unsigned>(name.size()), &v)) return std::nullopt;
    EXPECT_EQ(v.type, IS_LONG);
    EXPECT_EQ(v.refcount__gc, 1u);
    return v.value.lval;
  }
};

TEST_F(ConstantsTest, CaseSensitiveConstantsMatchOnlyExactly) {
  define("Obj_e_dict", 5, CONST_CS | CONST_PERSISTENT);
  const struct {
    const char* lookup;
    std::optional<long> expected;
  } cases[] = {{"Obj_e_dict", 5}, {"obj_e_dict", std::nullopt}, {"OBJ_E_DICT", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(get(c.lookup), c.expected) << c.lookup;
}

TEST_F(ConstantsTest, CaseInsensitiveConstantsMatchAnyCase) {
  define("Share_Pointer", 11, 0);
  // Without CONST_CS the name is stored lower-cased, and a spelling that has no exact match is
  // tried again in lower case.
  for (const char* lookup : {"Share_Pointer", "share_pointer", "SHARE_POINTER"}) EXPECT_EQ(get(lookup), 11) << lookup;
  EXPECT_EQ(host->messages(engine::kNotice).size(), 0u);
}

TEST_F(ConstantsTest, ExactNameWinsOverTheCaseInsensitiveOne) {
  define("mixed", 1, 0);                 // stored as "mixed"
  define("MIXED", 2, CONST_CS);          // another key
  EXPECT_EQ(get("MIXED"), 2);
  EXPECT_EQ(get("mixed"), 1);
  // "Mixed" has no exact entry, so it falls back to the lower-case key and gives 1, not 2.
  EXPECT_EQ(get("Mixed"), 1);
}

TEST_F(ConstantsTest, RegisteringAKnownNameFailsWithANotice) {
  define("TWICE", 1, CONST_CS);
  define("TWICE", 2, CONST_CS);
  define("lower", 3, CONST_CS);
  define("LOWER", 4, 0);  // stored lower-cased, so it clashes
  // A refused registration leaves the first value in place.
  EXPECT_EQ(get("TWICE"), 1);
  EXPECT_EQ(get("lower"), 3);
  EXPECT_EQ(host->messages(engine::kNotice),
            (std::vector<std::string>{"Constant TWICE already defined", "Constant lower already defined"}));
}

TEST_F(ConstantsTest, LookupReadsOnlyTheGivenLength) {
  define("ABC", 3, CONST_CS);
  // No zero follows the third character here, so a lookup that ignored the length would search for
  // "ABCDEF".
  EXPECT_EQ(get(std::string_view("ABCDEF", 3)), 3);
  EXPECT_EQ(get(std::string_view("AB", 2)), std::nullopt);
}

TEST_F(ConstantsTest, EngineConstantsArePresent) {
  EXPECT_EQ(get("E_ERROR"), 1);
  EXPECT_EQ(get("E_WARNING"), 2);
  EXPECT_EQ(get("PHP_INT_MAX"), LONG_MAX);
  // Read directly, because the helper expects an integer type and this constant is a boolean.
  zval v = zval_used_for_init;
  ASSERT_TRUE(zend_get_constant("true", 4, &v));
  EXPECT_EQ(v.type, IS_BOOL);
}

TEST_F(ConstantsTest, RequestEndDropsNonPersistentConstantsBackToTheFirstPersistentOne) {
  define("P1", 1, CONST_CS | CONST_PERSISTENT);
  define("N1", 2, CONST_CS);
  define("P2", 3, CONST_CS | CONST_PERSISTENT);
  define("N2", 4, CONST_CS);
  define("N3", 5, 0);
  // The clean-up goes from the newest constant backwards and stops at the first persistent one. N3
  // and N2 are dropped, P2 stops it, and N1 stays although it is not persistent.
  host->end();
  host->begin();
  const struct {
    const char* name;
    bool survives;
  } cases[] = {{"P1", true}, {"N1", true}, {"P2", true}, {"N2", false}, {"n3", false}};
  for (const auto& c : cases) EXPECT_EQ(get(c.name).has_value(), c.survives) << c.name;
  // The dropped names can be registered again.
  define("N2", 6, CONST_CS);
  EXPECT_EQ(get("N2"), 6);
}

TEST_F(ConstantsTest, ModuleConstantsAreListedInRegistrationOrder) {
  define("Z_FIRST", 1, CONST_CS | CONST_PERSISTENT, 9);
  define("A_SECOND", 2, CONST_CS | CONST_PERSISTENT, 9);
  define("OTHER", 3, CONST_CS | CONST_PERSISTENT, 8);
  // The names are chosen so that alphabetical order would reverse them, and the constant of module
  // 8 must not appear.
  EXPECT_EQ(engine::module_constants(9), (std::vector<std::string>{"Z_FIRST", "A_SECOND"}));
}

TEST_F(ConstantsTest, InvalidNamesAreIgnored) {
  zend_register_long_constant(nullptr, 4, 1, CONST_CS, 0);
  zend_register_long_constant("X", 0, 1, CONST_CS, 0);
  EXPECT_EQ(get("X"), std::nullopt);
  // Unusable names are skipped without a notice, unlike names that clash.
  EXPECT_TRUE(host->events().empty());
}

}  // namespace
}  // namespace vlm::enginetest
