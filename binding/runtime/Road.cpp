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
