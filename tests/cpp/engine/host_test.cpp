// The test host itself: what its values and loaders promise to tests.
#include <stdexcept>
#include <string>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

using HostTest = EngineTest;

TEST_F(HostTest, ValuesOutliveTheirRequestAsSnapshotsOfScalarsStringsAndResourceIds) {
  // The destructor is empty and the pointer null, so only the id matters here; the test is about
  // what survives the request, not about freeing.
  int type = zend_register_list_destructors_ex([](zend_rsrc_list_entry*) {}, nullptr, "_p_snap", 0);
  Value res = Value::null();
  zend_register_resource(res.get(), nullptr, type);
  Value n = Value::of(42L), d = Value::of(2.5), s = Value::str(std::string_view("a\0b", 3));
  Value a = Value::list({Value::of(1L)}), o = Value::object();
  // The request ends while the six values are still in scope, so every read below is of a
  // snapshot.
  engine::RequestReport r = host->end();
  EXPECT_EQ(r.leaked_blocks, 0u) << "the host's values were given back before the count";
  EXPECT_TRUE(n.detached());
  EXPECT_EQ(n.as_long(), 42);
  EXPECT_EQ(d.as_double(), 2.5);
  EXPECT_EQ(s.bytes(), std::string("a\0b", 3));
  EXPECT_EQ(res.kind(), Kind::Resource);
  EXPECT_EQ(res.resource_id(), 1);
  EXPECT_FALSE(res.resource_alive());
  // Arrays and objects are not snapshotted: the list held one element, yet it reads as empty now.
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(o.empty());
  Value copy = s;
  EXPECT_EQ(copy.bytes(), s.bytes());

  host->begin();
  ASSERT_EQ(engine::register_function("host_echo", [](INTERNAL_FUNCTION_PARAMETERS) {
    zval** a[1];
    if (_zend_get_parameters_array_ex(1, a) != SUCCESS) return;
    *return_value = **a[0];
    // The struct copy above still points at the argument's string. Without a duplicate, the
    // argument and the result would both free the same buffer.
    _zval_copy_ctor_func(return_value);
    // The struct copy also brought the argument's reference count along, while the result has a
    // single owner.
    return_value->refcount__gc = 1;
  }), SUCCESS);
  // A snapshot passed to a call enters the engine as a fresh value.
  EXPECT_EQ(host->call("host_echo", {s}).value.bytes(), s.bytes());
  EXPECT_EQ(host->call("host_echo", {Arg::temp(n)}).value.as_long(), 42);
  EXPECT_EQ(host->end().leaked_blocks, 0u);
}

TEST_F(HostTest, LoadingAMissingLibraryThrowsWithTheLoadersMessage) {
  try {
    host->load("/nonexistent/module.so");
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/module.so"), std::string::npos) << e.what();
  }
}

TEST_F(HostTest, ConstantsAreReadAsValues) {
  // The name length counts the terminating NUL, hence sizeof. CONST_CS makes the name
  // case-sensitive, which is why "host_k" finds nothing below.
  zend_register_long_constant("HOST_K", sizeof("HOST_K"), -4, CONST_CS, 0);
  ASSERT_TRUE(host->constant("HOST_K").has_value());
  EXPECT_EQ(host->constant("HOST_K")->as_long(), -4);
  EXPECT_FALSE(host->constant("host_k").has_value());
}

TEST_F(HostTest, TheErrorHandlerRunsInTheMiddleOfWhatRaisedTheMessageUntilTheRequestEnds) {
  std::vector<std::string> handled;
  Value o = Value::object();
  host->set_error_handler([&](int level, std::string_view message) {
    handled.push_back(std::to_string(level) + ": " + std::string(message));
    o.set_property("seen", Value::of(true));  // while the conversion runs
  });
  // Converting an object to a long raises a notice, level 8, which the handler records before the
  // conversion returns.
  converted(Value::object(), convert_to_long);
  EXPECT_EQ(handled, std::vector<std::string>{"8: Object of class stdClass could not be converted to int"});
  EXPECT_TRUE(o.property("seen").as_bool());
  EXPECT_FALSE(completes([] { zend_error(engine::kError, "fatal"); }));
  EXPECT_EQ(handled.size(), 1u) << "fatal errors never reach the handler";
  host->end();
  host->begin();
  converted(Value::object(), convert_to_long);
  EXPECT_EQ(handled.size(), 1u) << "the handler outlived its request";
}

// The fixture already holds a host, so this one is the second.
TEST_F(HostTest, OnlyOneHostAtATime) { EXPECT_THROW(Host second, std::logic_error); }

}  // namespace
}  // namespace vlm::enginetest
