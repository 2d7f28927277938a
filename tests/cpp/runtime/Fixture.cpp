/*
 * Holds the one host and loaded module that the tests share, and wraps each test in a request. The
 * first host() call creates both, and module() goes through it so that the record is filled. SetUp
 * resets the core before a request begins; TearDown reads the leak count after the request has
 * ended.
 */
#include "Fixture.h"

#include <QVX_test.h>

#include <memory>

namespace vlmtest {
namespace {
std::unique_ptr<Host> g_host;
LoadedModule g_module;
}  // namespace

Host& host() {
  if (!g_host) {
    g_host = std::make_unique<Host>();
    g_module = g_host->load(VLM_MODULE_PATH);
  }
  return *g_host;
}

const LoadedModule& module() {
  host();
  return g_module;
}

void ModuleTest::SetUp() {
  QVX_TestReset();
  host().begin();
}

void ModuleTest::TearDown() {
  // A fatal error has ended the request already; its report is kept.
  if (host().in_request()) host().end();
  EXPECT_EQ(host().last_report().leaked_blocks, 0u) << "engine memory left allocated by the request";
  QVX_TestReset();
}

Value ModuleTest::ok(std::string_view name, std::initializer_list<Arg> args) {
  CallResult r = host().call(name, args);
  // EXPECT, because ASSERT cannot be used in a function that returns a value; after a failure the
  // test goes on with r.value.
  EXPECT_TRUE(r.returned()) << name << ": " << r.fatal << r.exception_message();
  return r.value;
}

std::string ModuleTest::fatal(std::string_view name, std::initializer_list<Arg> args) {
  CallResult r = host().call(name, args);
  EXPECT_TRUE(r.fatal_error()) << name << " did not end the script";
  return r.fatal;
}

std::pair<std::string, long> ModuleTest::thrown(std::string_view name, std::initializer_list<Arg> args) {
  CallResult r = host().call(name, args);
  EXPECT_TRUE(r.threw()) << name << " did not throw";
  return {r.exception_message(), r.exception_code()};
}

}  // namespace vlmtest
