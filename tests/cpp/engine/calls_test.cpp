// Module loading and calls: argument slots and separation, wrong counts,
// warnings, fatal errors with the bailout, exceptions and leak accounting.
#include <cstring>
#include <string>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

// Loads a small native module into a fresh engine and calls its handlers by name to pin down how
// the engine treats arguments, errors, exceptions and memory. The fixture builds a module entry
// from the handler table and the hooks, loads it, then opens a request, so a test starts with the
// functions callable. The handlers each provoke one behaviour and report through the return value,
// recorded messages or the globals. Hooks append to a shared log whose order the tests compare, so
// tests that expect silence clear it first.
int g_startup_number = 0;
std::vector<std::string> g_hooks;

// Takes the block from the engine's request allocator, so a copy that is not released shows up in
// the leak report. The zval is the first part of a larger garbage collector record, whose extra
// field must be null while the collector does not track the value.
zval* alloc_value() {
  auto* g = static_cast<zval_gc_info*>(_emalloc(sizeof(zval_gc_info)));
  g->z = zval_used_for_init;
  g->buffered = nullptr;
  return &g->z;
}

// Takes exactly two arguments; returns the count it was given.
void h_two(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[2];
  // The count is compared before the fetch, so a call with three arguments stops here. Returning
  // without touching return_value leaves it null, which the wrong-count test relies on.
  if (ht != 2 || _zend_get_parameters_array_ex(2, a) != SUCCESS) {
    zend_wrong_param_count();
    return;
  }
  return_value->type = IS_LONG;
  return_value->value.lval = ht;
}

// Fetches more arguments than it was given.
void h_overfetch(INTERNAL_FUNCTION_PARAMETERS) {
  // Three slots are enough because the tests pass at most two arguments, and one more than that is
  // requested.
  zval** a[3];
  return_value->type = IS_LONG;
  return_value->value.lval = _zend_get_parameters_array_ex(ht + 1, a);
}

// Converts its argument to an integer in place, separating a shared value first.
void h_to_long(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (ht != 1 || _zend_get_parameters_array_ex(1, a) != SUCCESS) return;
  zval* z = *a[0];
  // A reference must change for everyone who sees it, and a count of 1 means nobody else holds the
  // value; in both cases the write can go to the original.
  if (!z->is_ref__gc && z->refcount__gc > 1) {
    // The argument slot gives up its hold on the original, for example 2 becomes 1, and takes the
    // copy instead. The engine then releases the copy when it releases the arguments.
    z->refcount__gc--;
    zval* copy = alloc_value();
    copy->value = z->value;
    copy->type = z->type;
    // Types above IS_BOOL keep their data behind a pointer. Without duplicating it, the copy and
    // the original would both free the same bytes.
    if (copy->type > IS_BOOL) _zval_copy_ctor_func(copy);
    *a[0] = copy;
  }
  // Goes through the slot again, because after a separation z still points at the caller's value.
  convert_to_long(*a[0]);
  return_value->type = IS_LONG;
  return_value->value.lval = (*a[0])->value.lval;
}

// Reports the reference count its argument arrives with.
void h_refcount(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (_zend_get_parameters_array_ex(1, a) != SUCCESS) return;
  return_value->type = IS_LONG;
  // The count includes the reference held by the argument slot itself.
  return_value->value.lval = (*a[0])->refcount__gc;
}

void h_messages(INTERNAL_FUNCTION_PARAMETERS) {
  zend_error(E_WARNING, "warned %d", 1);
  zend_error(8, "noticed %s", "x");
  return_value->type = IS_LONG;
  // Returning the count after both messages shows that neither of them ended the call.
  return_value->value.lval = ht;
}

// Stays 0 as long as a fatal error does not return to the handler that raised it.
int g_after_fatal = 0;
void h_fatal(INTERNAL_FUNCTION_PARAMETERS) {
  zend_error(E_ERROR, "Type error in argument %d of %s", 1, "Rect_Attach");
  ++g_after_fatal;
  return_value->type = IS_LONG;
}

void h_recoverable(INTERNAL_FUNCTION_PARAMETERS) { zend_error(4096, "recoverable"); }

// Throwing from native code records a pending exception and returns, so the second throw still
// runs and links the first as its previous one. The value set afterwards gives the host something
// to discard.
void h_throw_two(INTERNAL_FUNCTION_PARAMETERS) {
  zend_throw_exception(nullptr, "first", 1);
  zend_throw_exception(nullptr, "second", -3);
  return_value->type = IS_LONG;
  return_value->value.lval = 5;
}

// Drops the pointer on purpose: one block of 10 bytes is what the leak report should show.
void h_leak(INTERNAL_FUNCTION_PARAMETERS) { _emalloc(10); }

void h_clean(INTERNAL_FUNCTION_PARAMETERS) {
  // The scratch copy is freed here, while the returned string passes to the caller through
  // return_value, so the handler leaves nothing allocated.
  _efree(_estrndup("abc", 3));
  return_value->type = IS_STRING;
  return_value->value.str.val = _estrndup("ok", 2);
  return_value->value.str.len = 2;
}

// The second parameter is the module number the engine assigned, kept so that a test can compare
// it with the number reported by the load.
int startup_hook(int, int number) {
  g_startup_number = number;
  g_hooks.push_back("startup");
  return SUCCESS;
}
int shutdown_hook(int, int) {
  g_hooks.push_back("shutdown");
  return SUCCESS;
}
int rinit_hook(int, int) {
  g_hooks.push_back("rinit");
  return SUCCESS;
}
int rshutdown_hook(int, int) {
  g_hooks.push_back("rshutdown");
  return SUCCESS;
}
int fatal_startup(int, int) {
  // The refusal comes from this error and not from the return value, which says SUCCESS.
  zend_error(E_ERROR, "cannot start");
  return SUCCESS;
}
// Prints nothing, so the information page consists of just the module heading.
void info_hook(zend_module_entry*) {}

// The mixed case of the first name lets tests tell the lower-cased lookup key from the spelling
// kept for messages. The row of nulls ends the table. The loading test depends on the number of
// rows and on which come first and last.
const zend_function_entry kFunctions[] = {
    {"Test_Two", h_two, nullptr, 0xFFFFFFFFu, 0},
    {"test_overfetch", h_overfetch, nullptr, 0xFFFFFFFFu, 0},
    {"test_to_long", h_to_long, nullptr, 0xFFFFFFFFu, 0},
    {"test_refcount", h_refcount, nullptr, 0xFFFFFFFFu, 0},
    {"test_messages", h_messages, nullptr, 0xFFFFFFFFu, 0},
    {"test_fatal", h_fatal, nullptr, 0xFFFFFFFFu, 0},
    {"test_recoverable", h_recoverable, nullptr, 0xFFFFFFFFu, 0},
    {"test_throw_two", h_throw_two, nullptr, 0xFFFFFFFFu, 0},
    {"test_leak", h_leak, nullptr, 0xFFFFFFFFu, 0},
    {"test_clean", h_clean, nullptr, 0xFFFFFFFFu, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

zend_module_entry make_entry(const char* name, const zend_function_entry* functions) {
  zend_module_entry e;
  // Fields that are not set below must read as null or zero, since the engine reads and writes the
  // whole structure.
  std::memset(&e, 0, sizeof e);
  e.size = sizeof e;
  e.zend_api = ZEND_MODULE_API_NO;
  e.name = name;
  // The entry borrows both the name and the table, so they must live as long as the entry is in
  // use.
  e.functions = functions;
  e.module_startup_func = startup_hook;
  e.module_shutdown_func = shutdown_hook;
  e.request_startup_func = rinit_hook;
  e.request_shutdown_func = rshutdown_hook;
  e.info_func = info_hook;
  e.build_id = ZEND_MODULE_BUILD_ID;
  return e;
}

// Gives the tests a loaded module and an open request. The entry is a member because the engine
// works with its address and writes the module number and started flag into it.
class CallsTest : public EngineTest {
 protected:
  void SetUp() override {
    // Cleared before the load, so the log starts with this module's own start-up.
    g_hooks.clear();
    g_after_fatal = 0;
    host = std::make_unique<Host>();
    entry = make_entry("testmod", kFunctions);
    module = host->load_entry(&entry).number;
    host->begin();
  }
  zend_module_entry entry;
  zend_module_entry again;  // module entries outlive the engine that holds them
  int module = 0;
};

TEST_F(CallsTest, LoadingRegistersLowerCaseNamesInTableOrderAndRunsStartUp) {
  EXPECT_EQ(g_startup_number, module);
  EXPECT_EQ(entry.module_number, module);
  EXPECT_EQ(entry.module_started, 1);
  std::vector<std::string> names = engine::module_functions(module);
  // The ten named rows are counted; the terminating row is not.
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "test_two");
  EXPECT_EQ(names.back(), "test_clean");
  EXPECT_TRUE(host->call("TEST_TWO", {1, 2}).returned()) << "names are case-insensitive";
}

TEST_F(CallsTest, ModulesWithAnotherApiOrBuildAreRefused) {
  // Each case spoils one of the two compatibility fields and leaves the other matching, so the
  // message shows which check refused the module.
  const struct {
    const char* what;
    unsigned api;
    const char* build;
    const char* message_part;
  } cases[] = {
      {"older API", 20121212, ZEND_MODULE_BUILD_ID, "Module compiled with module API=20121212"},
      {"thread-safe build", ZEND_MODULE_API_NO, "API20131226,TS", "Module compiled with build ID=API20131226,TS"},
      {"no build id", ZEND_MODULE_API_NO, nullptr, "Module compiled with build ID="},
  };
  for (const auto& c : cases) {
    // The fixture's own load has already logged hooks, which would hide whether this module's
    // start-up ran.
    g_hooks.clear();
    zend_module_entry other = make_entry("other", nullptr);
    other.zend_api = c.api;
    other.build_id = c.build;
    engine::LoadResult r = host->try_load_entry(&other);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find(c.message_part), std::string::npos) << c.what << ": " << r.error;
    EXPECT_TRUE(g_hooks.empty()) << c.what << ": start-up must not run";
  }
}

TEST_F(CallsTest, ADuplicateFunctionNameRefusesTheWholeModule) {
  // The new name stands before the clashing one, so it has been registered by the time the clash
  // is found and the rollback can be observed. TEST_TWO clashes because it lower-cases to a name
  // the fixture's module owns.
  const zend_function_entry fns[] = {
      {"fresh_fn", h_two, nullptr, 0, 0}, {"TEST_TWO", h_two, nullptr, 0, 0}, {nullptr, nullptr, nullptr, 0, 0}};
  zend_module_entry other = make_entry("other", fns);
  g_hooks.clear();
  engine::LoadResult r = host->try_load_entry(&other);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(host->function_exists("fresh_fn")) << "functions registered before the clash are removed";
  EXPECT_TRUE(host->function_exists("test_two"));
  EXPECT_TRUE(g_hooks.empty());
  std::vector<std::string> warnings = host->messages(engine::kCoreWarning);
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings[0], "Function registration failed - duplicate name - TEST_TWO");
}

TEST_F(CallsTest, ASecondCopyCanRunOnlyItsStartUp) {
  again = make_entry("testmod", kFunctions);
  EXPECT_FALSE(host->try_load_entry(&again).ok) << "same name, functions registered: already loaded";
  g_hooks.clear();
  engine::LoadOptions startup_only;
  // Skipping the function table avoids the name clash that refused the previous attempt.
  startup_only.register_functions = false;
  engine::LoadResult r = host->try_load_entry(&again, startup_only);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NE(r.module_number, module);
  EXPECT_EQ(engine::module_functions(r.module_number).size(), 0u);
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"startup", "rinit"})) << "loaded during a request";
}

TEST_F(CallsTest, AFatalStartUpRefusesTheModule) {
  zend_module_entry bad = make_entry("bad", nullptr);
  bad.module_startup_func = fatal_startup;
  engine::LoadResult r = host->try_load_entry(&bad);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "Unable to start bad module: cannot start");
  EXPECT_TRUE(host->call("test_two", {1, 2}).returned()) << "the running request is unaffected";
}

TEST_F(CallsTest, HooksRunAroundRequestsAndAtShutdown) {
  host->end();
  host->begin();
  host->end();
  // The shutdown hook runs when the host is destroyed, so that must happen before the log is
  // compared. The later reset in TearDown then finds an empty pointer.
  host.reset();
  EXPECT_EQ(g_hooks, (std::vector<std::string>{"startup", "rinit", "rshutdown", "rinit", "rshutdown", "shutdown"}));
}

TEST_F(CallsTest, WrongArgumentCountWarnsWithTheFunctionNameAndReturnsNull) {
  testhost::CallResult r = host->call("test_two", {1, 2, 3});
  ASSERT_TRUE(r.returned());
  EXPECT_TRUE(r.value.is_null());
  // The warning uses the spelling from the function table, not the one used in the call.
  EXPECT_EQ(r.warnings(), (std::vector<std::string>{"Wrong parameter count for Test_Two()"}));
}

TEST_F(CallsTest, FetchingMoreArgumentsThanPassedFails) {
  // Two arguments make the handler ask for three, and none make it ask for one; both requests
  // exceed what was passed.
  EXPECT_EQ(host->call("test_overfetch", {1, 2}).value.as_long(), FAILURE);
  EXPECT_EQ(host->call("test_overfetch", {}).value.as_long(), FAILURE);
}

TEST_F(CallsTest, ArgumentsArriveAsTemporariesSharedVariablesOrReferences) {
  Value variable = Value::of(1L);
  EXPECT_EQ(host->call("test_refcount", {5}).value.as_long(), 1) << "a literal is a temporary";
  // One reference belongs to the handle and one to the argument slot, which makes 2.
  EXPECT_EQ(host->call("test_refcount", {variable}).value.as_long(), 2) << "a variable is shared";
  EXPECT_EQ(host->call("test_refcount", {Arg::temp(variable)}).value.as_long(), 2)
      << "moving a copy of the handle still shares the zval";
  EXPECT_EQ(variable.refcount(), 1u) << "the call released what it was given";
}

TEST_F(CallsTest, ASharedArgumentIsSeparatedAndTheCopyReleasedAfterTheCall) {
  Value variable = Value::str("12abc");
  testhost::CallResult r = host->call("test_to_long", {variable});
  // The conversion reads the leading digits of "12abc" and stops at the first letter.
  EXPECT_EQ(r.value.as_long(), 12);
  EXPECT_EQ(variable.kind(), Kind::String) << "the script's variable keeps its kind";
  EXPECT_EQ(variable.bytes(), "12abc");
  EXPECT_EQ(variable.refcount(), 1u);
  // Both handles are emptied before the request ends, so a block still counted could not be blamed
  // on them.
  r = testhost::CallResult();
  variable = Value();
  EXPECT_EQ(host->end().leaked_blocks, 0u) << "the separated copy was released with the arguments";
}

TEST_F(CallsTest, AReferenceArgumentIsConvertedInPlace) {
  Value variable = Value::str("34");
  testhost::CallResult r = host->call("test_to_long", {Arg::ref(variable)});
  EXPECT_EQ(r.value.as_long(), 34);
  EXPECT_EQ(variable.kind(), Kind::Long) << "a reference is not separated";
}

TEST_F(CallsTest, WarningsAndNoticesAreRecordedAndTheCallGoesOn) {
  testhost::CallResult r = host->call("test_messages", {1});
  ASSERT_TRUE(r.returned());
  EXPECT_EQ(r.value.as_long(), 1);
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[0].level, engine::kWarning);
  EXPECT_EQ(r.events[0].message, "warned 1");
  EXPECT_EQ(r.events[1].level, engine::kNotice);
  EXPECT_EQ(r.events[1].message, "noticed x");
}

TEST_F(CallsTest, AFatalErrorBailsOutAndEndsTheRequest) {
  for (const char* fn : {"test_fatal", "test_recoverable"}) {
    testhost::CallResult r = host->call(fn, {Value::str("arg")});
    EXPECT_TRUE(r.fatal_error()) << fn;
    EXPECT_FALSE(host->in_request()) << fn;
    EXPECT_TRUE(host->last_report().ended_by_fatal) << fn;
    EXPECT_EQ(host->last_report().fatal_message, r.fatal) << fn;
    // The fatal error closed the request, so the next call needs a new one.
    host->begin();
  }
  EXPECT_EQ(g_after_fatal, 0) << "zend_error at level 1 never returns";
  testhost::CallResult r = host->call("test_fatal", {});
  EXPECT_EQ(r.fatal, "Type error in argument 1 of Rect_Attach");
}

TEST_F(CallsTest, CallsAfterAFatalErrorInTheSameRequestStillRun) {
  // As the request's shutdown functions call the module once a fatal error
  // has ended the script.
  zval* arg = engine::new_long(1);
  // Goes to the engine directly, because a fatal error in a call through the host ends the
  // request, and this test needs it to stay open.
  ASSERT_EQ(engine::call_function("test_fatal", std::span<zval* const>(&arg, 1)).status, engine::CallStatus::Fatal);
  EXPECT_TRUE(engine::request_failed());
  zval* next[2] = {engine::new_long(1), engine::new_long(2)};
  engine::CallOutcome r = engine::call_function("test_two", std::span<zval* const>(next, 2));
  EXPECT_EQ(r.status, engine::CallStatus::Returned);
  engine::release(r.result);
  // A second fatal error is that call's own.
  zval* again = engine::new_long(1);
  EXPECT_EQ(engine::call_function("test_fatal", std::span<zval* const>(&again, 1)).status, engine::CallStatus::Fatal);
  // The successful call in between does not clear the request's failed state.
  EXPECT_TRUE(host->end().ended_by_fatal);
}

TEST_F(CallsTest, ThrownExceptionsReachTheHostWithTheFirstAsPrevious) {
  testhost::CallResult r = host->call("test_throw_two", {});
  ASSERT_TRUE(r.threw());
  EXPECT_TRUE(r.value.empty()) << "the return value is discarded";
  EXPECT_EQ(r.exception.class_name(), "Exception");
  EXPECT_EQ(r.exception_message(), "second");
  EXPECT_EQ(r.exception_code(), -3);
  Value previous = r.exception.property("previous");
  EXPECT_EQ(previous.property("message").bytes(), "first");
  EXPECT_EQ(previous.property("code").as_long(), 1);
  EXPECT_EQ(executor_globals.exception, nullptr) << "the host took the pending exception";
  EXPECT_TRUE(host->call("test_two", {1, 2}).returned());
}

TEST_F(CallsTest, LeakAccountingCountsWhatARequestLeftAllocated) {
  host->call("test_clean", {});
  host->call("test_leak", {});
  engine::RequestReport r = host->end();
  // The figures are what the handler requested: one block, 10 bytes.
  EXPECT_EQ(r.leaked_blocks, 1u);
  EXPECT_EQ(r.leaked_bytes, 10u);
  host->begin();
  host->call("test_clean", {});
  // A new request starts its accounting afresh, so the earlier leak is not reported again.
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(CallsTest, UnknownFunctionsAndCallsOutsideARequest) {
  EXPECT_EQ(host->call("no_such_function", {1}).status, engine::CallStatus::NoSuchFunction);
  host->end();
  EXPECT_EQ(host->call("test_two", {1, 2}).status, engine::CallStatus::NotInRequest);
}

TEST_F(CallsTest, HostFunctionsAndTheInformationPage) {
  ASSERT_EQ(engine::register_function("bench_noop", engine::noop_handler), SUCCESS);
  EXPECT_EQ(engine::register_function("BENCH_NOOP", engine::noop_handler), FAILURE);
  testhost::CallResult r = host->call("bench_noop", {1, "x"});
  ASSERT_TRUE(r.returned());
  EXPECT_TRUE(r.value.is_null());
  EXPECT_TRUE(engine::print_module_info("testmod"));
  // The heading is all there is, since the module's information hook prints nothing.
  EXPECT_EQ(host->printed(), "\ntestmod\n\n");
  EXPECT_FALSE(engine::print_module_info("absent"));
}

TEST_F(CallsTest, ExecutorGlobalsPointAtTheEngineTables) {
  EXPECT_NE(executor_globals.function_table, nullptr);
  EXPECT_NE(executor_globals.class_table, nullptr);
  EXPECT_NE(executor_globals.zend_constants, nullptr);
  void* f = nullptr;
  // The key is the lower-cased name and its length counts the terminating zero: eight characters
  // plus one is 9.
  EXPECT_EQ(zend_hash_find(executor_globals.function_table, "test_two", 9, &f), SUCCESS);
  EXPECT_EQ(static_cast<zend_function*>(f)->common.type, ZEND_INTERNAL_FUNCTION);
  EXPECT_STREQ(static_cast<zend_function*>(f)->common.function_name, "Test_Two");
  EXPECT_EQ(compiler_globals.active_class_entry, nullptr);
}

}  // namespace
}  // namespace vlm::enginetest
