// A module library loaded as the engine loads extensions: its engine symbols
// are resolved from the process, and it runs through whole requests.
#include <string>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

// Keeps the loaded module's record, so that tests can compare its number and handle with those of
// a second copy.
class ModuleTest : public EngineTest {
 protected:
  // Replaces the base set-up because the order differs: the library is loaded before begin(), so
  // its start-up comes ahead of the first request.
  void SetUp() override {
    host = std::make_unique<Host>();
    module = host->load(VLM_SAMPLE_MODULE_PATH);
    host->begin();
  }
  // Flattens an array value in element order, so that one comparison checks both its size and its
  // contents.
  std::vector<long> longs(const Value& array) {
    std::vector<long> out;
    for (const Value& e : array.elements()) out.push_back(e.as_long());
    return out;
  }
  testhost::LoadedModule module;
};

TEST_F(ModuleTest, LoadsRegistersAndStarts) {
  EXPECT_GT(module.number, 0);
  EXPECT_TRUE(host->function_exists("sample_echo"));
  EXPECT_EQ(host->constant("SAMPLE_ONE")->as_long(), 1);
  EXPECT_FALSE(host->constant("sample_one").has_value());
  EXPECT_EQ(longs(host->call("sample_stats").value), (std::vector<long>{1, 1, 0}));
}

TEST_F(ModuleTest, ValuesCrossIntactIncludingBinaryStrings) {
  // The explicit length of 4 keeps the embedded NUL; built from the literal alone, the string
  // would stop after "a".
  const std::string binary("a\0b\xff", 4);
  EXPECT_EQ(host->call("sample_echo", {binary}).value.bytes(), binary);
  EXPECT_EQ(host->call("sample_echo", {2.5}).value.as_double(), 2.5);
  EXPECT_EQ(host->call("sample_echo", {nullptr}).value.kind(), Kind::Null);
  Value array = Value::list({Value::of(1L), Value::str("x")});
  testhost::CallResult r = host->call("sample_echo", {array});
  ASSERT_EQ(r.value.size(), 2u);
  EXPECT_EQ(r.value.at(1L).bytes(), "x");
}

TEST_F(ModuleTest, ConversionsOfSharedVariablesLeaveThemAlone) {
  // The test keeps f and s while passing them, so a conversion done in place would show up here.
  // The double 7.9 must come back as 7 and still be a double afterwards.
  Value f = Value::of(7.9);
  Value s = Value::of(true);
  EXPECT_EQ(host->call("sample_long", {f}).value.as_long(), 7);
  EXPECT_EQ(host->call("sample_string", {s}).value.bytes(), "1");
  EXPECT_EQ(f.kind(), Kind::Double);
  EXPECT_EQ(s.kind(), Kind::Bool);
  // The test's own references go first, so that the leak count speaks only for the calls.
  f = Value();
  s = Value();
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(ModuleTest, ResourcesLiveUntilTheirLastValueOrTheRequestEnd) {
  testhost::CallResult made = host->call("sample_make", {11});
  Value kept = made.value;
  // Two values held the resource, the call result and kept. Clearing the first must leave it
  // alive.
  made = testhost::CallResult();
  EXPECT_EQ(kept.resource_type(), "sample_thing");
  EXPECT_EQ(host->call("sample_tag", {kept}).value.as_long(), 11);
  host->call("sample_make", {12});  // result dropped at once
  Value later = host->call("sample_make", {13}).value;
  EXPECT_EQ(longs(host->call("sample_released").value), (std::vector<long>{12}));
  // release() gives up the pointer without dropping the reference, so neither resource is freed
  // until the request ends.
  kept.release();  // left to the request end
  later.release();
  host->end();
  host->begin();
  // Things 13 and 11 were left to the request end and go in reverse order of making. The 12 is
  // still listed, so the module's record carries over from one request to the next.
  EXPECT_EQ(longs(host->call("sample_released").value), (std::vector<long>{12, 13, 11}));
}

TEST_F(ModuleTest, AReleasedResourceIsNoLongerFound) {
  Value r = host->call("sample_make", {5}).value;
  int id = r.resource_id();
  r = Value();
  Value stale = Value::null();
  // The resource value is put together by hand, because the id belongs to a resource already freed
  // when r was cleared.
  stale.get()->type = IS_RESOURCE;
  stale.get()->value.lval = id;  // a value that outlived its resource
  testhost::CallResult c = host->call("sample_tag", {stale});
  EXPECT_EQ(c.warnings(), (std::vector<std::string>{"sample_tag(): not a live thing"}));
  // Back to null before the destructor runs, so that it does not try to release a resource by a
  // dead id.
  stale.get()->type = IS_NULL;
}

TEST_F(ModuleTest, FatalErrorsAndExceptionsFromTheModule) {
  testhost::CallResult t = host->call("sample_throw", {"core failure", -3});
  ASSERT_TRUE(t.threw());
  EXPECT_EQ(t.exception_message(), "core failure");
  EXPECT_EQ(t.exception_code(), -3);
  testhost::CallResult f = host->call("sample_fatal", {"Expected a double"});
  EXPECT_TRUE(f.fatal_error());
  EXPECT_EQ(f.fatal, "Expected a double");
  // The fatal error has already ended the request, with no call to end().
  EXPECT_FALSE(host->in_request());
}

TEST_F(ModuleTest, TheModuleCallsScriptMethods) {
  // Defined as "onEvent" but called as "OnEvent": the lookup ignores case, and the call log keeps
  // the declared spelling. The body reads its argument as a long without checking, so 21 gives 42.
  host->world().define("Listener").method("onEvent", [](zval*, std::span<zval* const> args) {
    return Value::of(args[0]->value.lval * 2);
  });
  Value listener = Value::object({}, "Listener");
  testhost::CallResult r = host->call("sample_call", {listener, "OnEvent", 21});
  EXPECT_EQ(r.value.as_long(), 42);
  EXPECT_EQ(host->world().calls(), (std::vector<std::string>{"Listener::onEvent"}));
}

TEST_F(ModuleTest, LeaksOfTheModuleAreReported) {
  host->call("sample_leak", {24});
  engine::RequestReport r = host->end();
  // Exactly one block of 24 bytes, so the call left nothing behind besides the module's own
  // allocation.
  EXPECT_EQ(r.leaked_blocks, 1u);
  EXPECT_EQ(r.leaked_bytes, 24u);
}

TEST_F(ModuleTest, ACopyOfTheLibraryRunsOnlyItsStartUp) {
  // Loading the same path twice would normally give back the same handle, so a separate library
  // needs a copy.
  testhost::LoadedModule copy = host->load_copy(VLM_SAMPLE_MODULE_PATH);
  EXPECT_NE(copy.handle, module.handle) << "a library of its own";
  EXPECT_NE(copy.number, module.number);
  EXPECT_TRUE(engine::module_functions(copy.number).empty());
  // Its start-up met the constant the first copy registered.
  EXPECT_EQ(host->messages(engine::kNotice), (std::vector<std::string>{"Constant SAMPLE_ONE already defined"}));
  EXPECT_EQ(longs(host->call("sample_stats").value), (std::vector<long>{1, 1, 0}))
      << "the first copy's functions still answer with its own state";
}

}  // namespace
}  // namespace vlm::enginetest
