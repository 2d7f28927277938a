// korvane::UString: the class layer's string, one owned core string handle.
// Script text enters as UTF-8 bytes and leaves as UTF-8.
#pragma once

#include "Headers/Common/Exception.h"

#include <string>

namespace korvane {

// Each object passes its own handle to QVX_UStringDestroy once, so a handle given to the adopting
// constructor must not be destroyed elsewhere.
class UString {
 public:
  // The enumerators take the core's own values, which lets the constructor from bytes convert with
  // a plain cast.
  enum TextEncoding {
    e_ascii_enc = e_qvx_ascii_enc,
    e_pdfdoc_enc = e_qvx_pdfdoc_enc,
    e_winansi_enc = e_qvx_winansi_enc,
    e_pdftext_enc = e_qvx_pdftext_enc,
    e_utf16be_enc = e_qvx_utf16be_enc,
    e_utf8 = e_qvx_utf8,
    e_utf16le_enc = e_qvx_utf16le_enc,
  };

  UString() { Check(QVX_UStringCreate(&mp_string)); }
  UString(const UString& other) { Check(QVX_UStringCopy(other.mp_string, &mp_string)); }
  UString(const QVX_Unicode* units, int count) { Check(QVX_UStringCreateFromSubstring(units, count, &mp_string)); }
  UString(const char* bytes, int length, TextEncoding encoding) {
    Check(QVX_UStringCreateFromCharString(bytes, length, static_cast<QVX_TextEncoding>(encoding), &mp_string));
  }
  // Adopts a string handle that the core handed out.
  explicit UString(QVX_UString handle) : mp_string(handle) {}
  // The core's error result is dropped here, because an exception leaving a destructor would end
  // the program.
  ~UString() {
    if (mp_string) QVX_UStringDestroy(mp_string);
    mp_string = nullptr;
  }

  UString& operator=(const UString& other) { return Assign(other); }
  // The handle goes to the core by value, so mp_string itself stays the same and only the text
  // behind it is replaced.
  UString& Assign(const UString& other) {
    Check(QVX_UStringAssignUString(mp_string, other.mp_string));
    return *this;
  }

  int GetLength() const {
    int length = 0;
    Check(QVX_UStringGetLength(mp_string, &length));
    return length;
  }

  int ConvertToUtf8(char* buffer, int size, bool terminate) const {
    int count = 0;
    Check(QVX_UStringConvertToUtf8(mp_string, buffer, size, terminate ? 1 : 0, &count));
    return count;
  }

  // Works in two passes: the null buffer of size 0 asks only for the byte count, then the second
  // call fills a string of that size. A single "é" gives n = 2. No terminator is requested, since
  // std::string keeps its own; a count of 0 skips the second call.
  std::string ConvertToUtf8() const {
    std::string out;
    int n = ConvertToUtf8(nullptr, 0, false);
    if (n > 0) {
      out.resize(static_cast<size_t>(n));
      ConvertToUtf8(out.data(), n, false);
    }
    return out;
  }

  QVX_UString mp_string = nullptr;
};

}  // namespace korvane
