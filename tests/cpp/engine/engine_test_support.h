// Shared fixture of the engine tests: a fresh engine with a running request.
#pragma once

#include <gtest/gtest.h>
#include <testhost/testhost.h>

#include <functional>
#include <memory>

namespace vlm::enginetest {

using testhost::Arg;
using testhost::Host;
using testhost::Kind;
using testhost::Value;
namespace engine = vlm::engine;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>();
    host->begin();
  }
  void TearDown() override { host.reset(); }

  std::unique_ptr<Host> host;
};

// Runs f under a bailout point of its own; false when a fatal error ended it.
inline bool completes(const std::function<void()>& f) {
  return engine::guarded([](void* p) { (*static_cast<const std::function<void()>*>(p))(); },
                         const_cast<std::function<void()>*>(&f));
}

// A value converted in place by one of the engine's conversions.
inline Value converted(Value v, void (*convert)(zval*)) {
  convert(v.get());
  return v;
}

}  // namespace vlm::enginetest
