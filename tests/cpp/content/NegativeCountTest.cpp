// The class layer refuses a negative count from the core instead of sizing a
// vector with it. A core never answers one, so this test links no core: it
// stands in for the few calls it needs, answering -1.
#include <gtest/gtest.h>

#include <string>

#include "Headers/PDF/Element.h"
#include "Headers/PDF/GState.h"

namespace {
std::string last_message;
}  // namespace

extern "C" {
QVX_exception_ QVX_CreateExceptionEx(const char*, const char*, int, const char*, const char* message, QVX_UInt32) {
  last_message = message;
  static int token;
  return reinterpret_cast<QVX_exception_>(&token);
}
const char* QVX_GetMessage(QVX_exception_) { return last_message.c_str(); }
QVX_exception_ QVX_ElementGetPathTypesCount(QVX_Element, int* result) {
  *result = -1;
  return nullptr;
}
QVX_exception_ QVX_ElementGetPathTypes(QVX_Element, const QVX_UChar** result) {
  *result = nullptr;
  return nullptr;
}
QVX_exception_ QVX_ElementGetPathPointCount(QVX_Element, int* result) {
  *result = -1;
  return nullptr;
}
QVX_exception_ QVX_ElementGetPathPoints(QVX_Element, const double** result) {
  *result = nullptr;
  return nullptr;
}
QVX_exception_ QVX_GStateGetDashes(QVX_GState, double*, int* count) {
  *count = -1;
  return nullptr;
}
}

TEST(ClassLayerCounts, NegativeCountsFromTheCoreAreErrors) {
  korvane::PDF::Element element;
  try {
    element.GetPathData();
    FAIL() << "no error";
  } catch (const korvane::Common::Exception& e) {
    EXPECT_EQ(std::string(e.GetMessage()), "the core gave a negative operator count (-1)");
  }
  korvane::PDF::GState state;
  try {
    state.GetDashes();
    FAIL() << "no error";
  } catch (const korvane::Common::Exception& e) {
    EXPECT_EQ(std::string(e.GetMessage()), "the core gave a negative count (-1)");
  }
}
