// Shared helpers of the core tests.
#ifndef VLM_TESTS_CORE_TESTSUPPORT_H
#define VLM_TESTS_CORE_TESTSUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "QVX.h"
#include "QVX_test.h"

namespace coretest {

// Every test starts with an empty log, no faults and zeroed totals.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { QVX_TestReset(); }
  void TearDown() override { QVX_TestReset(); }
};

// The error's message, or "<ok>" for success.
std::string Message(QVX_exception_ error);

// A handle value made from an integer, for garbage and foreign handles.
template <class Handle>
Handle Forge(std::uint64_t value) {
  return reinterpret_cast<Handle>(static_cast<std::uintptr_t>(value));
}

// Owns one string handle and destroys it at the end of the scope.
class String {
 public:
  explicit String(QVX_UString handle = nullptr) : handle_(handle) {}
  String(std::string_view bytes, int encoding);
  static String Utf8(std::string_view bytes) { return String(bytes, e_qvx_utf8); }
  String(const String&) = delete;
  String& operator=(const String&) = delete;
  ~String();
  QVX_UString get() const { return handle_; }
  QVX_UString* out() { return &handle_; }
  QVX_UString release() {
    QVX_UString handle = handle_;
    handle_ = nullptr;
    return handle;
  }

 private:
  QVX_UString handle_;
};

// The string's UTF-8 form and its length in UTF-16 units; failures are test failures.
std::string Utf8Of(QVX_UString str);
int LengthOf(QVX_UString str);

}  // namespace coretest

#endif
