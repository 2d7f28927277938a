// Calls a host makes with described arguments (call_with): the values the
// engine keeps for them from call to call, and the engine's memory.
#include <cstring>
#include <utility>
#include <vector>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

// Tests the two ways a host can call a native function: call_with, where arguments are described
// and the engine supplies the values, and call_in_place, where the host fills the engine's
// reusable values itself. The handlers do what real functions may do to a lent argument: convert
// it, keep it, replace it, or make another call meanwhile. The tests then check that the values
// are ready for the next call and that nothing is left allocated. Sets for calls in place are
// chosen by nesting depth, so the depth must be raised around a call and lowered after it. The
// last tests cover the allocator's own accounting.
zval* g_kept = nullptr;                // what keep_arg stored
long g_seen_inside = 0;                // the outer argument, read after the inner call
const engine::Function* g_inner = nullptr;

// The result is not checked, so handlers using this must be called with at least one argument.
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
  // The assignment above copied just the pointer to the text. This gives the result bytes of its
  // own, so that releasing the argument does not take them away.
  _zval_copy_ctor_func(return_value);
  // The assignment also brought over the argument's count and reference flag, which say nothing
  // about the new value; it has a single owner.
  return_value->refcount__gc = 1;
  return_value->is_ref__gc = 0;
}

// Keeps a counted reference to its argument.
void keep_arg(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  // Lets go of the value from an earlier call before the pointer is overwritten, or that value
  // would leak.
  if (g_kept) _zval_ptr_dtor(&g_kept);
  g_kept = *a[0];
  // The extra reference is what keeps the value alive when the engine releases its own after the
  // call.
  g_kept->refcount__gc++;
}

// Calls g_inner with a number of its own, then reads its own argument.
void outer(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  engine::HostArg inner_arg{};
  inner_arg.kind = engine::kArgLong;
  // Differs from the number the test passes to the outer call, so an inner call that reused the
  // outer value would be noticed.
  inner_arg.lval = 99;
  engine::HostResult r;
  engine::call_with(g_inner, 1, &inner_arg, &r);
  g_seen_inside = (*a[0])->value.lval;
}

void nothing(INTERNAL_FUNCTION_PARAMETERS) {}

// Registers the handlers anew for each test, since each test has its own engine, and looks up
// g_inner again for the same reason.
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
    // The kept value lives in the engine's memory, so it must be released before the host is
    // destroyed.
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
  // The argument points at the caller's text without copying it, and the size leaves out the
  // terminating zero.
  static engine::HostArg bytes(const char* s) {
    engine::HostArg a{};
    a.kind = engine::kArgString;
    a.data = s;
    a.size = std::strlen(s);
    return a;
  }
  // When the result comes back as a value, the caller owns it and has to adopt or release it;
  // numbers come back inside the result structure.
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
  // Measured after a first call, so that values made on first use are already counted.
  const std::size_t kept = engine::call_values_kept();
  const std::size_t blocks = engine::alloc_stats().live_blocks;
  for (long i = 0; i < 100; ++i) {
    // The handler turns the lent integer into a float, so the engine must set the type again for
    // the next round and not just the number.
    r = call("hc_echo_double", {integer(i)});  // converted in place
    EXPECT_EQ(r.dval, static_cast<double>(i));
  }
  EXPECT_EQ(engine::call_values_kept(), kept);
  EXPECT_EQ(engine::alloc_stats().live_blocks, blocks) << "no value made or left per call";
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(HostCallsTest, TextReturnsAsAValueAndAValueConvertedInPlaceIsClearedForTheNext) {
  // After the first round the lent value has become a string, whose bytes must be freed before the
  // value can carry the next argument.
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
  // The handler raised the count to 2 and the engine gave back its own reference, leaving 1.
  EXPECT_EQ(g_kept->refcount__gc, 1u) << "the engine let go of it";
  call("hc_echo_double", {integer(8)});
  EXPECT_EQ(g_kept->type, IS_LONG);
  EXPECT_EQ(g_kept->value.lval, 7) << "a later call did not reuse it";
  // Released before the request ends, since a value still held by the test would be counted as a
  // leak.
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
  // The call added one reference and removed it again. The handler found a string and had nothing
  // to convert, so the caller's value is unchanged.
  EXPECT_EQ(s.refcount(), 1u);
}

TEST_F(HostCallsTest, ManyArgumentsAndDeepNestingTakeValuesMadeForTheCall) {
  // The handler reads just the first of the twenty arguments; the others are there to be supplied
  // and released.
  std::vector<engine::HostArg> args(20, integer(4));
  engine::HostResult r{};
  engine::call_with(engine::find_function("hc_echo_double"), static_cast<std::uint32_t>(args.size()), args.data(), &r);
  EXPECT_EQ(r.status, engine::CallStatus::Returned);
  EXPECT_EQ(r.dval, 4.0);
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

// Calls in place: the host fills the engine's values of the call's depth.
const engine::Function* g_nested_fn = nullptr;
long g_nested_seen = 0;

// Replaces its argument's value with one of its own (as a separation does).
void replace_arg(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  // The previous value is not released here, because it is lent by the set and stays the set's
  // property.
  zval* own = engine::new_long(41);
  *a[0] = own;
  return_value->type = IS_LONG;
  return_value->value.lval = own->value.lval;
}

// Makes a call in place at the next depth, as a host does for a call made
// in the middle of this one, then reads its own argument.
void outer_in_place(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  fetch1(a);
  engine::CallSets& sets = engine::call_sets();
  // The caller raised the depth before this handler was entered, so this index already selects the
  // set after the one holding the handler's own argument.
  engine::CallSet& set = sets.sets[sets.depth];
  if (!set.result) engine::prepare_call_set(set);
  // A local copy of the pointer: a function that replaces its argument changes this variable and
  // not the set.
  zval* slot = set.args[0];
  slot->type = IS_STRING;
  // The text must come from the engine's allocator, because the engine frees it when the call is
  // over.
  slot->value.str.val = _estrndup("inner text", 10);
  slot->value.str.len = 10;
  ++sets.depth;
  // The last argument is a bit mask of the slots lent by the set; 1 marks slot 0.
  engine::call_in_place(g_nested_fn, &slot, 1, set, 1u);
  --sets.depth;
  g_nested_seen = (*a[0])->value.lval;
}

class InPlaceTest : public HostCallsTest {
 protected:
  void SetUp() override {
    HostCallsTest::SetUp();
    engine::register_function("ip_replace", replace_arg);
    engine::register_function("ip_outer", outer_in_place);
    // Chosen because it returns text, which leaves a result in the inner set for the test to find.
    g_nested_fn = engine::find_function("hc_to_text");
  }
  // The set of the next call, prepared.
  engine::CallSet& set() {
    engine::CallSets& sets = engine::call_sets();
    engine::CallSet& s = sets.sets[sets.depth];
    // A set without a result is not ready: either it was not used before or its result was taken.
    if (!s.result) engine::prepare_call_set(s);
    return s;
  }
  engine::CallStatus call_in_place(const char* name, zval** slots, std::uint32_t argc, std::uint32_t borrowed) {
    engine::CallSets& sets = engine::call_sets();
    // The set is picked before the depth goes up, so it is the one whose values the test has just
    // filled. A call made by the function then uses the next one.
    engine::CallSet& s = sets.sets[sets.depth];
    ++sets.depth;
    engine::CallStatus status = engine::call_in_place(engine::find_function(name), slots, argc, s, borrowed);
    --sets.depth;
    return status;
  }
};

TEST_F(InPlaceTest, APreparedSetHasEveryValueAndTheyServeCallAfterCallWithoutAllocating) {
  engine::CallSet& s = set();
  for (zval* z : s.args) ASSERT_NE(z, nullptr);
  ASSERT_NE(s.result, nullptr);
  const std::size_t blocks = engine::alloc_stats().live_blocks;
  for (long i = 0; i < 100; ++i) {
    zval* slot = s.args[0];
    slot->type = IS_LONG;
    slot->value.lval = i;  // converted in place to a float by the function
    ASSERT_EQ(call_in_place("hc_echo_double", &slot, 1, 1u), engine::CallStatus::Returned);
    EXPECT_EQ(s.result->type, IS_DOUBLE);
    EXPECT_EQ(s.result->value.dval, static_cast<double>(i));
    // The result stays in the set, so the caller settles it. A float owns no memory, which is why
    // changing the type is enough.
    s.result->type = IS_NULL;
  }
  EXPECT_EQ(engine::alloc_stats().live_blocks, blocks) << "no value made or left per call";
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(InPlaceTest, AStringIsClearedAfterTheCallAndAResultTakenFromTheSetIsTheCallers) {
  engine::CallSet& s = set();
  zval* slot = s.args[0];
  slot->type = IS_STRING;
  slot->value.str.val = _estrndup("abc", 3);
  slot->value.str.len = 3;
  ASSERT_EQ(call_in_place("hc_to_text", &slot, 1, 1u), engine::CallStatus::Returned);
  EXPECT_EQ(s.args[0]->type, IS_NULL) << "the string's bytes went with the call";
  Value text = Value::adopt(s.result);
  // The handle now owns the value; clearing the pointer stops the set from using it again and
  // marks the set as needing preparation.
  s.result = nullptr;
  EXPECT_EQ(text.bytes(), "abc");
  engine::CallSet& again = set();
  EXPECT_NE(again.result, nullptr) << "a set without its result is prepared again";
  EXPECT_EQ(&again, &s);
  text = Value();
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(InPlaceTest, AValueTheFunctionKeepsIsLeftToItAndReplacedInTheSetAtOnce) {
  engine::CallSet& s = set();
  zval* slot = s.args[0];
  slot->type = IS_LONG;
  slot->value.lval = 7;
  ASSERT_EQ(call_in_place("hc_keep", &slot, 1, 1u), engine::CallStatus::Returned);
  ASSERT_EQ(g_kept, slot);
  EXPECT_EQ(g_kept->refcount__gc, 1u) << "the set let go of it";
  ASSERT_NE(s.args[0], nullptr) << "every value of a ready set exists";
  // The kept value left the set for good, so a new null value has to stand in its place before the
  // next call fills it.
  EXPECT_NE(s.args[0], slot);
  EXPECT_EQ(s.args[0]->type, IS_NULL);
  EXPECT_EQ(g_kept->value.lval, 7);
  _zval_ptr_dtor(&g_kept);
  g_kept = nullptr;
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(InPlaceTest, AValueTheFunctionPutInPlaceOfABorrowedOneIsReleased) {
  engine::CallSet& s = set();
  zval* slot = s.args[0];
  slot->type = IS_LONG;
  slot->value.lval = 1;
  // The handler overwrites slot through its address, so the set's own value is remembered
  // separately for the comparison.
  zval* before = slot;
  ASSERT_EQ(call_in_place("ip_replace", &slot, 1, 1u), engine::CallStatus::Returned);
  EXPECT_EQ(s.result->value.lval, 41);
  EXPECT_EQ(s.args[0], before) << "the set keeps its own value";
  EXPECT_EQ(host->end().leaked_blocks, 0u) << "the function's own value was released";
}

TEST_F(InPlaceTest, ASharedValueGivesBackTheReferenceItPassed) {
  engine::CallSet& s = set();
  Value shared = Value::str("shared");
  zval* slot = shared.get();
  ++slot->refcount__gc;  // the call's reference
  // A mask of 0 says that no slot is lent. The engine therefore drops the reference added above,
  // and the count goes from 2 back to 1.
  ASSERT_EQ(call_in_place("hc_to_text", &slot, 1, 0u), engine::CallStatus::Returned);
  EXPECT_EQ(shared.refcount(), 1u);
  Value text = Value::adopt(s.result);
  s.result = nullptr;
  EXPECT_EQ(text.bytes(), "shared");
}

TEST_F(InPlaceTest, ACallInTheMiddleOfACallUsesTheNextDepthsSet) {
  engine::CallSet& s = set();
  zval* slot = s.args[0];
  slot->type = IS_LONG;
  slot->value.lval = 5;
  ASSERT_EQ(call_in_place("ip_outer", &slot, 1, 1u), engine::CallStatus::Returned);
  EXPECT_EQ(g_nested_seen, 5) << "the inner call left the outer argument alone";
  EXPECT_EQ(engine::call_sets().depth, 0);
  // The outer call ran at depth 0, so the inner one used set 1. Its result is still there because
  // the outer handler did not take it.
  engine::CallSet& inner = engine::call_sets().sets[1];
  ASSERT_NE(inner.result, nullptr);
  Value text = Value::adopt(inner.result);
  inner.result = nullptr;
  EXPECT_EQ(text.bytes(), "inner text");
}

TEST_F(InPlaceTest, AbandoningACallGivesBackWhatItsSlotsHeld) {
  engine::CallSet& s = set();
  Value shared = Value::str("kept by the caller");
  zval* slots[2] = {shared.get(), s.args[1]};
  ++slots[0]->refcount__gc;
  slots[1]->type = IS_STRING;
  slots[1]->value.str.val = _estrndup("made for the call", 17);
  slots[1]->value.str.len = 17;
  // A mask of 2 marks slot 1 as lent and slot 0 as a counted reference. The first is cleared for
  // reuse and the second gives back its reference, without any function being called.
  engine::abandon_in_place(slots, 2, s, 2u);
  EXPECT_EQ(shared.refcount(), 1u);
  EXPECT_EQ(s.args[1]->type, IS_NULL);
  shared = Value();
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(InPlaceTest, AFatalErrorInTheCallEndsItWithTheSetSettled) {
  engine::CallSet& s = set();
  zval* slot = s.args[0];
  slot->type = IS_STRING;
  slot->value.str.val = _estrndup("x", 1);
  slot->value.str.len = 1;
  engine::register_function("ip_fatal", [](INTERNAL_FUNCTION_PARAMETERS) { zend_error(E_ERROR, "%s", "stop here"); });
  EXPECT_EQ(call_in_place("ip_fatal", &slot, 1, 1u), engine::CallStatus::Fatal);
  EXPECT_EQ(engine::fatal_message(), "stop here");
  // The fatal error skips the rest of the handler, yet the argument's text is still freed and both
  // values are null again, ready for another call.
  EXPECT_EQ(s.args[0]->type, IS_NULL);
  EXPECT_EQ(s.result->type, IS_NULL);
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
  // The count follows the requested sizes, not the size class: 4000 + 20 = 4020, although the
  // reused block once held 24.
  EXPECT_EQ(engine::alloc_stats().live_bytes, start.live_bytes + 4020);
  std::memset(again, 0x5a, 20);
  std::memset(large, 0x5a, 4000);
  _efree(large);
  engine::RequestReport r = host->end();
  // The large block was freed and the small one was not, so the report shows one block of 20
  // bytes.
  EXPECT_EQ(r.leaked_blocks, 1u);
  EXPECT_EQ(r.leaked_bytes, 20u);
}

TEST(MemoryDeathTest, FreeingABlockTwiceStopsTheProcess) {
  // The statement runs in a child process, so it builds a host of its own and the test process
  // survives the abort.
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
