// Helpers of the filter tests: sample data, filters over bytes, reading a
// filter to its end, the messages of core errors.
#pragma once

#include <gtest/gtest.h>

#include <QVX.h>
#include <QVX_test.h>

#include <cstdint>
#include <string>
#include <vector>

namespace filtertest {

class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override { QVX_TestReset(); }
  void TearDown() override {
    EXPECT_EQ(QVX_TestLiveHandles("Filter"), live_at_start_) << "filters left behind";
    QVX_TestReset();
  }
  long long live_at_start_ = QVX_TestLiveHandles("Filter");
};

// The error's message, or "<ok>".
inline std::string Message(QVX_exception_ error) { return error ? QVX_GetMessage(error) : "<ok>"; }

// Deterministic bytes: every byte value, runs of zeros, text and noise, so
// that both compressible and incompressible stretches occur.
inline std::string Sample(std::size_t size, std::uint32_t seed = 1) {
  std::string out;
  out.reserve(size);
  std::uint32_t x = seed * 2654435761u + 1;
  const std::string text = "The quick brown fox jumps over the lazy dog. 0123456789\n";
  while (out.size() < size) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    switch (x % 4) {
      case 0:
        for (int i = 0; i < 256 && out.size() < size; ++i) out.push_back(static_cast<char>(i));
        break;
      case 1:
        out.append(std::min<std::size_t>(size - out.size(), x % 300), '\0');
        break;
      case 2:
        for (std::size_t i = 0; i < text.size() && out.size() < size; ++i) out.push_back(text[i]);
        break;
      default:
        for (int i = 0; i < 64 && out.size() < size; ++i) {
          x = x * 1103515245u + 12345u;
          out.push_back(static_cast<char>(x >> 24));
        }
    }
  }
  return out;
}

inline QVX_Filter Source(const std::string& bytes) {
  QVX_Filter f = nullptr;
  EXPECT_EQ(Message(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &f)),
            "<ok>");
  return f;
}

inline QVX_Filter Sink() {
  QVX_Filter f = nullptr;
  EXPECT_EQ(Message(QVX_FilterCreateMemorySink(&f)), "<ok>");
  return f;
}

inline std::string Held(QVX_Filter sink) {
  const QVX_UChar* bytes = nullptr;
  QVX_Size size = 0;
  EXPECT_EQ(Message(QVX_FilterMemorySinkGetBuffer(sink, &bytes, &size)), "<ok>");
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

// Reads the filter to its end through a reader, `chunk` bytes a call (a
// short read can come before an error, so only an empty one is the end).
// The first error ends the reading; its message goes to *error.
inline std::string ReadAll(QVX_Filter f, std::size_t chunk, std::string* error = nullptr) {
  QVX_FilterReader reader = nullptr;
  EXPECT_EQ(Message(QVX_FilterReaderCreate(f, &reader)), "<ok>");
  std::string out;
  std::vector<QVX_UChar> buffer(chunk);
  for (;;) {
    QVX_Size got = 0;
    QVX_exception_ e = QVX_FilterReaderRead(reader, buffer.data(), chunk, &got);
    if (e) {
      if (error)
        *error = Message(e);
      else
        ADD_FAILURE() << Message(e);
      break;
    }
    out.append(reinterpret_cast<const char*>(buffer.data()), got);
    if (got == 0) break;
  }
  QVX_FilterReaderDestroy(reader);
  return out;
}

}  // namespace filtertest
