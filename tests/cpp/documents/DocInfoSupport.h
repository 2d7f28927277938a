// Helpers of the document information tests: texts in and out of the core,
// and qpdf's own reading of a saved file.
#ifndef VLM_TESTS_DOCINFO_DOCINFOSUPPORT_H
#define VLM_TESTS_DOCINFO_DOCINFOSUPPORT_H

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <memory>
#include <string>

#include "PageSupport.h"
#include "QVX.h"

namespace docinfotest {

// A core string made from UTF-8, released at the end of the scope.
struct Text {
  QVX_UString handle = nullptr;
  explicit Text(const std::string& utf8) {
    EXPECT_OK(QVX_UStringCreateFromCharString(utf8.data(), static_cast<int>(utf8.size()), e_qvx_utf8, &handle));
  }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text() { QVX_UStringDestroy(handle); }
  operator QVX_UString() const { return handle; }
};

// The UTF-8 form of a string the core handed out, which is released.
inline std::string Utf8(QVX_UString str) {
  int size = 0;
  EXPECT_OK(QVX_UStringConvertToUtf8(str, nullptr, 0, 0, &size));
  std::string out(static_cast<std::size_t>(size), '\0');
  if (size > 0) {
    EXPECT_OK(QVX_UStringConvertToUtf8(str, out.data(), size, 0, &size));
  }
  EXPECT_OK(QVX_UStringDestroy(str));
  return out;
}

inline std::string Failure(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "no error"; }

// qpdf's reading of bytes; null when it cannot open them.
inline std::unique_ptr<QPDF> Qpdf(const std::string& bytes) {
  auto pdf = std::make_unique<QPDF>();
  try {
    pdf->setSuppressWarnings(true);
    pdf->processMemoryFile("test", bytes.data(), bytes.size(), "");
    pdf->getRoot();
  } catch (...) {
    return nullptr;
  }
  return pdf;
}

// A new document of `count` letter pages.
inline QVX_PDFDoc Pages(int count) { return pagetest::WithWidths(std::vector<int>(static_cast<std::size_t>(count), 612)); }

}  // namespace docinfotest

#endif
