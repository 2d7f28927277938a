// Values: the in-place conversions, copying and releasing.
#include <climits>
#include <cmath>
#include <limits>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

// Checks how engine values are converted in place, copied, released and appended to. The scalar
// conversions run from tables: each loop copies the row's value, converts the copy, then compares
// the new kind and the raw field of the value. Later tests look at side effects instead, namely
// notices and errors recorded by the host, reference counts, and the allocator's count of live
// blocks before and after. The precision test swaps the engine's world for one of its own and has
// to put the host's back.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using ValuesTest = EngineTest;

// The what text labels a row in failure messages, since the loop runs many rows on the same source
// line.
struct LongCase {
  const char* what;
  Value value;
  long expected;
};

// Floats out of range wrap modulo 2^64 while digit strings saturate. So 1e19 gives 1e19 -
// 18446744073709551616 = -8446744073709551616, but the string "9223372036854775808" gives
// LONG_MAX. An array converts by whether it has elements, not by what they are: a list holding 0
// gives 1.
TEST_F(ValuesTest, ConvertToLongFollowsTheEngineRules) {
  // The literal with a zero byte is split in two because "\034" would be read as one octal escape.
  // Its length of 5 is given explicitly, as the zero would otherwise end the view.
  const LongCase cases[] = {
      {"null", Value::null(), 0},
      {"true", Value::of(true), 1},
      {"false", Value::of(false), 0},
      {"positive float truncates", Value::of(3.99), 3},
      {"negative float truncates", Value::of(-3.99), -3},
      {"NaN", Value::of(kNan), LONG_MIN},
      {"INF", Value::of(kInf), LONG_MIN},
      {"-INF", Value::of(-kInf), LONG_MIN},
      {"2^63 wraps", Value::of(9223372036854775808.0), LONG_MIN},
      {"2^64 wraps to 0", Value::of(18446744073709551616.0), 0},
      {"1e19 wraps", Value::of(1e19), -8446744073709551616L},
      {"-1e19 wraps", Value::of(-1e19), 8446744073709551616L},
      {"plain digits", Value::str("42"), 42},
      {"blanks, sign, trailing text", Value::str(" \t\n-17xyz"), -17},
      {"plus sign", Value::str("+8"), 8},
      {"not a number", Value::str("abc"), 0},
      {"empty", Value::str(""), 0},
      {"exponent not read", Value::str("1e3"), 1},
      {"hex not read", Value::str("0x1A"), 0},
      {"fraction not read", Value::str(" 3.9"), 3},
      {"largest", Value::str("9223372036854775807"), LONG_MAX},
      {"saturates high", Value::str("9223372036854775808"), LONG_MAX},
      {"smallest", Value::str("-9223372036854775808"), LONG_MIN},
      {"saturates low", Value::str("-99999999999999999999"), LONG_MIN},
      {"stops at a zero byte", Value::str(std::string_view("12\0" "34", 5)), 12},
      {"empty array", Value::list({}), 0},
      {"non-empty array", Value::list({Value::of(0L)}), 1},
  };
  for (const LongCase& c : cases) {
    // The conversion overwrites its operand, so it works on a copy and leaves the const row
    // intact.
    Value v = converted(c.value.copy(), convert_to_long);
    EXPECT_EQ(v.kind(), Kind::Long) << c.what;
    EXPECT_EQ(v.get()->value.lval, c.expected) << c.what;
  }
}

struct DoubleCase {
  const char* what;
  Value value;
  double expected;
};

// The standard strtod would accept hex, "inf" and "nan"; here the first yields the 0 before the x
// and the other two yield 0. An exponent mark counts only with digits after it: "1e+" stays 1,
// while "  -2.5e3x" reads -2.5 times 1000 and stops at the x.
TEST_F(ValuesTest, ConvertToDoubleReadsDecimalNumbersOnly) {
  const DoubleCase cases[] = {
      {"decimal", Value::str("1.5"), 1.5},
      {"blanks, sign, exponent, trailing text", Value::str("  -2.5e3x"), -2500.0},
      {"leading point", Value::str(".5"), 0.5},
      {"trailing point", Value::str("5."), 5.0},
      {"bare exponent mark", Value::str("1e"), 1.0},
      {"exponent without digits", Value::str("1e+"), 1.0},
      {"hex is not a number", Value::str("0x10"), 0.0},
      {"inf is not a number", Value::str("inf"), 0.0},
      {"nan is not a number", Value::str("nan"), 0.0},
      {"text", Value::str("abc"), 0.0},
      {"overflow", Value::str("1e400"), kInf},
      {"stops at a zero byte", Value::str(std::string_view("2.5\0" "9", 5)), 2.5},
      {"integer", Value::of(7L), 7.0},
      {"true", Value::of(true), 1.0},
      {"null", Value::null(), 0.0},
      {"non-empty array", Value::list({Value::of(3L)}), 1.0},
  };
  for (const DoubleCase& c : cases) {
    Value v = converted(c.value.copy(), convert_to_double);
    EXPECT_EQ(v.kind(), Kind::Double) << c.what;
    // Exact comparison works because the conversion must give the very same double, and no row
    // expects NaN, which is unequal even to itself.
    EXPECT_EQ(v.get()->value.dval, c.expected) << c.what;
  }
}

struct BoolCase {
  const char* what;
  Value value;
  bool expected;
};

// Among the strings in the table only "" and "0" are false; "00", "0.0" and a single zero byte are
// true because the text is compared, not its numeric value. Negative zero equals zero and is
// false, while NaN does not and is true.
TEST_F(ValuesTest, TruthFollowsTheEngineRules) {
  const BoolCase cases[] = {
      {"empty string", Value::str(""), false},
      {"\"0\"", Value::str("0"), false},
      {"\"00\"", Value::str("00"), true},
      {"\"0.0\"", Value::str("0.0"), true},
      {"blank", Value::str(" "), true},
      {"zero byte", Value::str(std::string_view("\0", 1)), true},
      {"0.0", Value::of(0.0), false},
      {"-0.0", Value::of(-0.0), false},
      {"NaN", Value::of(kNan), true},
      {"0", Value::of(0L), false},
      {"-1", Value::of(-1L), true},
      {"null", Value::null(), false},
      {"empty array", Value::list({}), false},
      {"array of a false value", Value::list({Value::of(false)}), true},
      {"object without properties", Value::object(), true},
  };
  for (const BoolCase& c : cases) {
    // The test without conversion and the in-place conversion must agree, so both are held to the
    // same expected value. The first runs on the row itself, before the copy is made.
    EXPECT_EQ(zval_is_true(c.value.get()) != 0, c.expected) << c.what;
    Value v = converted(c.value.copy(), convert_to_boolean);
    EXPECT_EQ(v.kind(), Kind::Bool) << c.what;
    // A boolean is kept in the integer field, as exactly 0 or 1.
    EXPECT_EQ(v.get()->value.lval, c.expected ? 1 : 0) << c.what;
  }
}

struct StringCase {
  const char* what;
  Value value;
  std::string expected;
};

// The expected texts hold for 14 significant digits. That is why 0.1 + 0.2, stored as
// 0.30000000000000004, prints as 0.3, and why 1e14 with its 15 digits needs an exponent. A
// mantissa of one digit gets ".0" added, as in "1.0E+14".
TEST_F(ValuesTest, ConvertToStringWritesNumbersAsTheEngineDoes) {
  const StringCase cases[] = {
      {"zero", Value::of(0L), "0"},
      {"negative", Value::of(-5L), "-5"},
      {"smallest integer", Value::of(LONG_MIN), "-9223372036854775808"},
      {"true", Value::of(true), "1"},
      {"false", Value::of(false), ""},
      {"null", Value::null(), ""},
      {"whole float", Value::of(1.0), "1"},
      {"negative zero", Value::of(-0.0), "0"},
      {"fraction", Value::of(1.5), "1.5"},
      {"rounded to 14 digits", Value::of(0.1 + 0.2), "0.3"},
      {"a third", Value::of(1.0 / 3.0), "0.33333333333333"},
      {"negative fraction", Value::of(-1234.5678), "-1234.5678"},
      {"14 digits stay plain", Value::of(1e13), "10000000000000"},
      {"15 digits go to exponent form", Value::of(1e14), "1.0E+14"},
      {"large", Value::of(1e25), "1.0E+25"},
      {"large with digits", Value::of(1.5e300), "1.5E+300"},
      {"four places after the point stay plain", Value::of(0.0001), "0.0001"},
      {"five places go to exponent form", Value::of(0.00001), "1.0E-5"},
      {"small with digits", Value::of(-2.5e-7), "-2.5E-7"},
      {"NaN", Value::of(kNan), "NAN"},
      {"INF", Value::of(kInf), "INF"},
      {"-INF", Value::of(-kInf), "-INF"},
  };
  for (const StringCase& c : cases) {
    Value v = converted(c.value.copy(), _convert_to_string);
    EXPECT_EQ(v.kind(), Kind::String) << c.what;
    EXPECT_EQ(v.bytes(), c.expected) << c.what;
    // The bytes are always followed by a terminating zero.
    EXPECT_EQ(v.get()->value.str.val[v.get()->value.str.len], '\0') << c.what;
  }
}

// A world whose script has a precision setting of the test's choosing.
class PrecisionWorld : public testhost::TestWorld {
 public:
  // Read by the engine at conversion time through precision(), so a test can change it between two
  // conversions.
  long setting = 14;
  long precision() override { return setting; }
};

// Precision 0 acts as 1, so 123.456 becomes 1.0E+2. Precision 40 prints digits of the stored
// binary value, which is why 0.1 and 1e25 show long tails. Precision -1 gives the shortest text
// that reads back to the same double, and switches to exponent form where 17 does: 1e16 is plain,
// 1e17 is not.
TEST_F(ValuesTest, ConvertToStringFollowsTheScriptsPrecision) {
  PrecisionWorld w;
  // The engine keeps a pointer to this local object, so the host's world must be set again before
  // the function returns. The checks in between are EXPECT, which do not leave the function early.
  engine::set_world(&w);
  struct Case {
    long precision;
    double value;
    std::string expected;
  } cases[] = {
      {0, 123.456, "1.0E+2"},
      {1, 0.25, "0.2"},  // ties go to the even digit
      {1, 0.75, "0.8"},
      {3, 0.00012345, "0.000123"},
      {5, 1.0 / 3.0, "0.33333"},
      {17, 0.1, "0.10000000000000001"},
      {17, 1e16, "10000000000000000"},
      {17, 1e17, "1.0E+17"},
      {40, 0.1, "0.1000000000000000055511151231257827021182"},
      {40, 1e25, "10000000000000000905969664"},
      {-1, 0.1 + 0.2, "0.30000000000000004"},
      {-1, 1e16, "10000000000000000"},
      {-1, 1e17, "1.0E+17"},
      {-1, -0.0, "0"},
  };
  for (const Case& c : cases) {
    w.setting = c.precision;
    Value v = converted(Value::of(c.value), _convert_to_string);
    EXPECT_EQ(v.bytes(), c.expected) << "precision " << c.precision;
  }
  // Beyond 500 digits the precision is 500: the smallest float has 751
  // significant digits.
  for (long p : {500L, 1000L}) {
    w.setting = p;
    Value v = converted(Value::of(5e-324), _convert_to_string);
    EXPECT_EQ(v.bytes().size(), 506u) << "precision " << p;  // "4." + 499 digits + "E-324"
    EXPECT_EQ(v.bytes().substr(v.bytes().size() - 5), "E-324");
  }
  engine::set_world(&host->world());
}

TEST_F(ValuesTest, ArrayToStringGivesArrayWithANotice) {
  Value v = converted(Value::list({Value::of(1L)}), _convert_to_string);
  EXPECT_EQ(v.bytes(), "Array");
  // The size is asserted first because the next line indexes the list.
  ASSERT_EQ(host->messages(engine::kNotice).size(), 1u);
  EXPECT_EQ(host->messages(engine::kNotice)[0], "Array to string conversion");
}

// The conversion does not come back to its caller: the error ends the call inside the lambda,
// which finished reports as false, and the request is marked as failed.
TEST_F(ValuesTest, ObjectToStringIsARecoverableFatalError) {
  Value o = Value::object();
  bool finished = completes([&] { _convert_to_string(o.get()); });
  EXPECT_FALSE(finished);
  ASSERT_FALSE(host->events().empty());
  EXPECT_EQ(host->events().back().level, engine::kRecoverableError);
  EXPECT_EQ(host->events().back().message, "Object of class stdClass could not be converted to string");
  EXPECT_TRUE(engine::request_failed());
}

// The notices are compared in order, so the integer conversion has to stay before the float one.
TEST_F(ValuesTest, ObjectToNumberGivesOneWithANotice) {
  Value l = converted(Value::object(), convert_to_long);
  Value d = converted(Value::object(), convert_to_double);
  EXPECT_EQ(l.as_long(), 1);
  EXPECT_EQ(d.as_double(), 1.0);
  EXPECT_EQ(host->messages(engine::kNotice),
            (std::vector<std::string>{"Object of class stdClass could not be converted to int",
                                      "Object of class stdClass could not be converted to double"}));
}

TEST_F(ValuesTest, ConvertToArrayWrapsScalarsAndCopiesProperties) {
  Value n = converted(Value::null(), convert_to_array);
  EXPECT_EQ(n.kind(), Kind::Array);
  EXPECT_EQ(n.size(), 0u);

  // The string holds a zero byte to show that wrapping keeps its full length of 3.
  Value s = converted(Value::str(std::string_view("a\0b", 3)), convert_to_array);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s.at(0L).bytes(), std::string("a\0b", 3));

  Value f = converted(Value::of(3.5), convert_to_array);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f.at(0L).as_double(), 3.5);

  Value prop = Value::str("x");
  Value o = Value::object({{"_cPtr", prop}, {"n", Value::of(2L)}});
  // The handle is read before the conversion, because afterwards the value is an array and no
  // longer names the object.
  zend_object_handle handle = o.object_handle();
  // One reference belongs to the test and one to the object. After the conversion the object's is
  // gone and the array's has taken its place, so the count is 2 again.
  EXPECT_EQ(prop.refcount(), 2u);
  convert_to_array(o.get());
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o.at("_cPtr").get(), prop.get()) << "properties are shared, not copied";
  EXPECT_FALSE(engine::object_alive(handle)) << "the value's reference to the object is gone";
  EXPECT_EQ(prop.refcount(), 2u) << "held by the test and by the array";
}

TEST_F(ValuesTest, CopyConstructorDuplicatesStringsAndArraysAndSharesElements) {
  Value s = Value::str(std::string_view("a\0b", 3));
  Value sc = s.copy();
  EXPECT_NE(sc.get()->value.str.val, s.get()->value.str.val);
  EXPECT_EQ(sc.bytes(), s.bytes());

  Value element = Value::of(5L);
  Value a = Value::list({element});
  // The count is read rather than assumed, because only the change matters: the copied table adds
  // exactly one reference to the shared element.
  std::uint32_t shared = element.refcount();
  Value ac = a.copy();
  EXPECT_NE(ac.get()->value.ht, a.get()->value.ht);
  EXPECT_EQ(element.refcount(), shared + 1);
  ac.append(Value::of(6L));
  EXPECT_EQ(a.size(), 1u) << "the copy is a table of its own";
  EXPECT_EQ(ac.size(), 2u);
}

// A value with one holder left is no longer shared by reference, so the first release turns count
// 2 with the flag set into count 1 with it cleared. The pointer stays valid until the second
// release.
TEST_F(ValuesTest, ReleasingDropsOneReferenceAndClearsTheReferenceFlagAtOne) {
  zval* z = engine::new_string("abc");
  z->refcount__gc = 2;
  z->is_ref__gc = 1;
  _zval_ptr_dtor(&z);
  EXPECT_EQ(z->refcount__gc, 1u);
  EXPECT_EQ(z->is_ref__gc, 0);
  // Taken between the two releases, so the difference of 2 blocks belongs to the second one alone.
  auto before = engine::alloc_stats().live_blocks;
  _zval_ptr_dtor(&z);
  EXPECT_EQ(engine::alloc_stats().live_blocks, before - 2) << "the value and its bytes";
}

TEST_F(ValuesTest, DestroyingANestedArrayFreesEverything) {
  auto before = engine::alloc_stats();
  {
    // The inner block ends the lives of both arrays before the statistics are read again. The
    // outer array holds a reference to inner, so memory returns to the starting figures only if
    // nested elements are released too.
    Value inner = Value::list({Value::str("x"), Value::of(1.5)});
    Value outer = Value::map({{"inner", inner}, {"s", Value::str("y")}});
    add_next_index_long(outer.get(), 9);
    add_next_index_double(outer.get(), 2.5);
    EXPECT_EQ(outer.size(), 4u);
  }
  EXPECT_EQ(engine::alloc_stats().live_blocks, before.live_blocks);
  EXPECT_EQ(engine::alloc_stats().live_bytes, before.live_bytes);
}

// A failed append must leave the value as it was, not turn it into an array.
TEST_F(ValuesTest, AppendingToSomethingOtherThanAnArrayFails) {
  Value v = Value::of(1L);
  EXPECT_EQ(add_next_index_long(v.get(), 1), FAILURE);
  EXPECT_EQ(add_next_index_double(v.get(), 1.0), FAILURE);
  EXPECT_EQ(v.kind(), Kind::Long);
}

TEST_F(ValuesTest, InitialValueAndAllocatedLayout) {
  EXPECT_EQ(zval_used_for_init.type, IS_NULL);
  EXPECT_EQ(zval_used_for_init.refcount__gc, 1u);
  EXPECT_EQ(zval_used_for_init.is_ref__gc, 0);
  zval* z = engine::new_value();
  // The cast relies on the value being the first member of zval_gc_info.
  EXPECT_EQ(reinterpret_cast<zval_gc_info*>(z)->buffered, nullptr);
  // The value was never buffered, so this call has to cope with the null pointer checked above.
  // The release after it shows the value is still usable.
  gc_remove_zval_from_buffer(z);
  engine::release(z);
}

}  // namespace
}  // namespace vlm::enginetest
