// One test host for the whole test program, with the module loaded once, as
// the engine loads it once per process; each test runs in a request of its own.
#pragma once

#include <gtest/gtest.h>
#include <testhost/testhost.h>

#include <string>

namespace vlmtest {

using vlm::testhost::Arg;
using vlm::testhost::CallResult;
using vlm::testhost::Host;
using vlm::testhost::Kind;
using vlm::testhost::LoadedModule;
using vlm::testhost::Value;

Host& host();
const LoadedModule& module();

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A call that must return normally; its value.
  Value ok(std::string_view name, std::initializer_list<Arg> args = {});
  // A call that must end the script with a fatal error; its message.
  std::string fatal(std::string_view name, std::initializer_list<Arg> args = {});
  // A call that must throw; the exception's message and code.
  std::pair<std::string, long> thrown(std::string_view name, std::initializer_list<Arg> args = {});
};

}  // namespace vlmtest
