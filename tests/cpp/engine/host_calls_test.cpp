// Calls a host makes with described arguments (call_with): the values the
// engine keeps for them from call to call, and the engine's memory.
#include <cstring>
#include <utility>
#include <vector>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

zval* g_kept = nullptr;                // what keep_arg stored
long g_seen_inside = 0;                // the outer argument, read after the inner call
const engine::Function* g_inner = nullptr;

void fetch1(zval*** a) { _zend_get_parameters_array_ex(1, a); }

// Returns its argument as a number.
void echo_double(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  if ((*a[0])->type != IS_DOUBLE) convert_to_double(*a[0]);  // in place: the value is lent
  return_value->type = IS_DOUBLE;
  return_value->value.dval = (*a[0])->value.dval;
}

// Converts its argument to text in place and returns a copy of the text.
void to_text(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  if ((*a[0])->type != IS_STRING) _convert_to_string(*a[0]);
  *return_value = **a[0];
  _zval_copy_ctor_func(return_value);
  return_value->refcount__gc = 1;
  return_value->is_ref__gc = 0;
}

// Keeps a counted reference to its argument.
void keep_arg(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  if (g_kept) _zval_ptr_dtor(&g_kept);
  g_kept = *a[0];
  g_kept->refcount__gc++;
}

// Calls g_inner with a number of its own, then reads its own argument.
void outer(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  engine::HostArg inner_arg{};
  inner_arg.kind = engine::kArgLong;
  inner_arg.lval = 99;
  engine::HostResult r;
  engine::call_with(g_inner, 1, &inner_arg, &r);
  g_seen_inside = (*a[0])->value.lval;
}

void nothing(INTERNAL_FUNCTION_PARAMETERS) {}

class HostCallsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const std::pair<const char*, zif_handler> functions[] = {
        {"hc_echo_double", echo_double}, {"hc_to_text", to_text}, {"hc_keep", keep_arg},
        {"hc_outer", outer},             {"hc_nothing", nothing},
    };
    for (const auto& [name, handler] : functions) engine::register_function(name, handler);
    g_inner = engine::find_function("hc_nothing");
  }
  void TearDown() override {
    if (g_kept) _zval_ptr_dtor(&g_kept);
    g_kept = nullptr;
    EngineTest::TearDown();
  }

  static engine::HostArg number(double d) {
    engine::HostArg a{};
    a.kind = engine::kArgDouble;
    a.dval = d;
    return a;
  }
  static engine::HostArg integer(long l) {
    engine::HostArg a{};
    a.kind = engine::kArgLong;
    a.lval = l;
    return a;
  }
  static engine::HostArg bytes(const char* s) {
    engine::HostArg a{};
    a.kind = engine::kArgString;
    a.data = s;
    a.size = std::strlen(s);
    return a;
  }
  engine::HostResult call(const char* name, std::initializer_list<engine::HostArg> args) {
    engine::HostResult r{};
    engine::call_with(engine::find_function(name), static_cast<std::uint32_t>(args.size()), args.begin(), &r);
    return r;
  }
};

TEST_F(HostCallsTest, NumbersReturnAsTheyAreAndTheirValuesAreKeptForTheNextCall) {
  engine::HostResult r = call("hc_echo_double", {number(2.5)});
  ASSERT_EQ(r.status, engine::CallStatus::Returned);
  EXPECT_EQ(r.value, nullptr);
  EXPECT_EQ(r.kind, IS_DOUBLE);
  EXPECT_EQ(r.dval, 2.5);
  const std::size_t kept = engine::call_values_kept();
  const std::size_t blocks = engine::alloc_stats().live_blocks;
  for (long i = 0; i < 100; ++i) {
    r = call("hc_echo_double", {integer(i)});  // converted in place
    EXPECT_EQ(r.dval, static_cast<double>(i));
  }
  EXPECT_EQ(engine::call_values_kept(), kept);
  EXPECT_EQ(engine::alloc_stats().live_blocks, blocks) << "no value made or left per call";
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(HostCallsTest, TextReturnsAsAValueAndAValueConvertedInPlaceIsClearedForTheNext) {
  for (engine::HostArg a : {number(1.5), bytes("abc"), integer(3)}) {
    engine::HostResult r = call("hc_to_text", {a});
    ASSERT_EQ(r.status, engine::CallStatus::Returned);
    ASSERT_NE(r.value, nullptr);
    Value text = Value::adopt(r.value);
    EXPECT_EQ(text.bytes(), a.kind == engine::kArgDouble ? "1.5" : a.kind == engine::kArgString ? "abc" : "3");
  }
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(HostCallsTest, AValueTheFunctionKeepsIsLeftToIt) {
  call("hc_keep", {integer(7)});
  ASSERT_NE(g_kept, nullptr);
  EXPECT_EQ(g_kept->refcount__gc, 1u) << "the engine let go of it";
  call("hc_echo_double", {integer(8)});
  EXPECT_EQ(g_kept->type, IS_LONG);
  EXPECT_EQ(g_kept->value.lval, 7) << "a later call did not reuse it";
  _zval_ptr_dtor(&g_kept);
  g_kept = nullptr;
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(HostCallsTest, ACallInTheMiddleOfACallTakesValuesOfItsOwn) {
  call("hc_outer", {integer(5)});
  EXPECT_EQ(g_seen_inside, 5) << "the inner call left the outer argument alone";
}

TEST_F(HostCallsTest, ASharedValueGetsOneReferenceForTheCallAndKeepsItsOwn) {
  Value s = Value::str("shared");
  engine::HostArg a{};
  a.kind = engine::kArgShared;
  a.value = s.get();
  engine::HostResult r{};
  engine::call_with(engine::find_function("hc_to_text"), 1, &a, &r);
  Value text = Value::adopt(r.value);
  EXPECT_EQ(text.bytes(), "shared");
  EXPECT_EQ(s.refcount(), 1u);
}

TEST_F(HostCallsTest, ManyArgumentsAndDeepNestingTakeValuesMadeForTheCall) {
  std::vector<engine::HostArg> args(20, integer(4));
  engine::HostResult r{};
  engine::call_with(engine::find_function("hc_echo_double"), static_cast<std::uint32_t>(args.size()), args.data(), &r);
  EXPECT_EQ(r.status, engine::CallStatus::Returned);
  EXPECT_EQ(r.dval, 4.0);
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

using MemoryTest = EngineTest;

TEST_F(MemoryTest, SmallAndLargeBlocksAreCountedReusedAndReclaimedAtRequestEnd) {
  const engine::AllocStats start = engine::alloc_stats();
  void* small = _emalloc(24);
  void* large = _emalloc(4000);
  EXPECT_EQ(engine::alloc_stats().live_blocks, start.live_blocks + 2);
  EXPECT_EQ(engine::alloc_stats().live_bytes, start.live_bytes + 4024);
  _efree(small);
  void* again = _emalloc(20);  // the same size class
  EXPECT_EQ(engine::alloc_stats().live_bytes, start.live_bytes + 4020);
  std::memset(again, 0x5a, 20);
  std::memset(large, 0x5a, 4000);
  _efree(large);
  engine::RequestReport r = host->end();
  EXPECT_EQ(r.leaked_blocks, 1u);
  EXPECT_EQ(r.leaked_bytes, 20u);
}

TEST(MemoryDeathTest, FreeingABlockTwiceStopsTheProcess) {
  EXPECT_DEATH(
      {
        Host host;
        host.begin();
        void* p = _emalloc(16);
        _efree(p);
        _efree(p);
      },
      "");
}

}  // namespace
}  // namespace vlm::enginetest
