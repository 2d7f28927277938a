// The compiled helpers of the flat-function road.
#include "binding/runtime/Declare.h"

#include <cstdio>
#include <map>

namespace vlm {

void throw_php_exception(const char* message, long code) { zend_throw_exception(nullptr, message ? message : "", code); }

bool ret_string(zval* rv, const std::string& bytes) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("String size overflow");
  ret_bytes(rv, bytes.data(), bytes.size());
  return true;
}

void fail_overload(const char* declared) {
  static char text[512];
  std::snprintf(text, sizeof text, "No matching function for overloaded '%s'", declared);
  fail(text);
  SWIG_FAIL();
}

// UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool valid_utf8(const char* bytes, size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  const auto* end = p + length;
  while (p < end) {
    const unsigned char lead = *p++;
    if (lead < 0x80) continue;
    int more;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end - p < more || *p < low || *p > high) return false;
    for (int i = 1; i < more; ++i)
      if ((p[i] & 0xC0) != 0x80) return false;
    p += more;
  }
  return true;
}

void fail_freed(Ty slot) { zend_error(E_ERROR, "%s resource already free'd", freed_name(slot)); }

namespace {
// Structure address → the bytes a script stored in one of its pointer fields.
std::map<const void*, std::string>& kept_bytes() {
  static std::map<const void*, std::string> table;
  return table;
}
}  // namespace

const unsigned char* keep_bytes(const void* holder, const char* bytes, size_t length) {
  std::string& kept = kept_bytes()[holder];
  kept.assign(bytes, length);
  return reinterpret_cast<const unsigned char*>(kept.c_str());
}

void forget_bytes(const void* holder) {
  auto& table = kept_bytes();
  if (!table.empty()) table.erase(holder);
}

}  // namespace vlm
