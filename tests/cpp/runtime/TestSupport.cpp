/*
 * Turns results of the core's C functions into values that tests can compare, and records an
 * unexpected error as a test failure without stopping the test.
 */
#include "TestSupport.h"

namespace coretest {

std::string Message(QVX_exception_ error) { return error ? QVX_GetMessage(error) : "<ok>"; }

String::String(std::string_view bytes, int encoding) : handle_(nullptr) {
  QVX_exception_ error = QVX_UStringCreateFromCharString(bytes.data(), static_cast<int>(bytes.size()),
                                                         static_cast<QVX_TextEncoding>(encoding), &handle_);
  EXPECT_EQ(Message(error), "<ok>");
}

String::~String() {
  if (handle_) {
    EXPECT_EQ(Message(QVX_UStringDestroy(handle_)), "<ok>");
  }
}

// Measures first with no buffer, then converts into a string of exactly that size. Both counts
// start at -1, so a call that leaves its count unwritten cannot pass for a real result.
std::string Utf8Of(QVX_UString str) {
  int count = -1;
  EXPECT_EQ(Message(QVX_UStringConvertToUtf8(str, nullptr, 0, 0, &count)), "<ok>");
  if (count <= 0) return {};
  std::string text(static_cast<std::size_t>(count), '\0');
  int again = -1;
  EXPECT_EQ(Message(QVX_UStringConvertToUtf8(str, text.data(), count, 0, &again)), "<ok>");
  EXPECT_EQ(again, count);
  return text;
}

int LengthOf(QVX_UString str) {
  int length = -1;
  EXPECT_EQ(Message(QVX_UStringGetLength(str, &length)), "<ok>");
  return length;
}

}  // namespace coretest
