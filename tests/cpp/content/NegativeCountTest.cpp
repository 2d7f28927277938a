// The class layer refuses a negative count from the core instead of sizing a
// vector with it, and a buffer longer than the 32-bit count it passes to the
// core can hold. A core never answers a negative count, so this test links
// no core: it stands in for the few calls it needs, answering -1.
#include <gtest/gtest.h>

#include <string>

#include "Headers/PDF/Element.h"
#include "Headers/PDF/ElementWriter.h"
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

TEST(ClassLayerCounts, ABufferOf2To31BytesOrMoreIsRefusedNamingItsLength) {
  EXPECT_EQ(korvane::PDF::ElementWriter::ByteCount(0), 0);
  EXPECT_EQ(korvane::PDF::ElementWriter::ByteCount(2147483647u), 2147483647);
  for (std::size_t size : {std::size_t{2147483648u}, std::size_t{4294967296u} + 5}) {
    try {
      korvane::PDF::ElementWriter::ByteCount(size);
      FAIL() << "no error for " << size;
    } catch (const korvane::Common::Exception& e) {
      EXPECT_EQ(std::string(e.GetMessage()), "a buffer of " + std::to_string(size) +
                                                 " bytes is longer than the 2147483647 bytes a write takes");
    }
  }
}
