#include "binding/runtime/Director.h"

#include "binding/runtime/Runtime.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Storage of the last director error's text, which the error globals point at.
std::string& director_error_text() {
  static std::string* text = new std::string();
  return *text;
}

// Hook-call values never move: once the call is over they point at nothing.
void* no_element(const void*, size_t) { return nullptr; }

}  // namespace

namespace Swig {

Director::Director(zval* self) : self_object(self ? vlm::counted_copy(self) : nullptr) {}

Director::~Director() {
  if (self_object) _zval_ptr_dtor(&self_object);
}

bool Director::swig_is_overridden_method(const char* cname, const char* lc_fname) {
  zend_class_entry** ce = nullptr;
  if (zend_lookup_class(cname, static_cast<int>(std::strlen(cname)), &ce) != SUCCESS || !ce || !*ce) return false;
  void* found = nullptr;
  if (zend_hash_find(&(*ce)->function_table, lc_fname, static_cast<unsigned>(std::strlen(lc_fname) + 1), &found) !=
          SUCCESS ||
      !found)
    return false;
  const auto* method = static_cast<const zend_function*>(found);
  const zend_class_entry* scope = method->common.scope;
  if (!scope || !scope->name) return false;
  return std::strcmp(scope->name, cname) != 0;
}

DirectorException::DirectorException(int code, const char* hdr, const char* msg) : swig_msg(hdr ? hdr : "") {
  if (msg && *msg) {
    swig_msg += ' ';
    swig_msg += msg;
  }
  std::string& stored = director_error_text();
  stored = swig_msg;
  VelmoraPHP_globals.error_code = code;
  VelmoraPHP_globals.error_message = stored.c_str();
}

DirectorPureVirtualException::DirectorPureVirtualException(const char* msg)
    : DirectorException(1, "SWIG director pure virtual method called", msg) {}

void DirectorPureVirtualException::raise(const char* msg) { throw DirectorPureVirtualException(msg); }

}  // namespace Swig

namespace vlm {

HookCall::HookCall() = default;

HookCall::~HookCall() {
  if (borrowed_) drop_borrowers(this);
  for (int i = 0; i < count_; ++i) _zval_ptr_dtor(&args_[i]);
  if (result_) _zval_ptr_dtor(&result_);
}

zval* HookCall::next() {
  // Every hook's argument count is fixed at compile time and within kMaxArgs;
  // going past it would be a programming error here, never script input.
  if (count_ >= kMaxArgs) std::abort();
  zval* value = vlm::new_value();
  args_[count_++] = value;
  return value;
}

void HookCall::flag(bool value) { ret_bool(next(), value); }

void HookCall::integer(long value) { ret_long(next(), value); }

void HookCall::number(double value) { ret_double(next(), value); }

void HookCall::bytes(const char* data, size_t length) {
  if (length > static_cast<size_t>(INT_MAX)) {
    fail("String size overflow");
    SWIG_FAIL();
  }
  ret_bytes(next(), length ? data : "", length);
}

void HookCall::text(const char* value) {
  if (value && std::strlen(value) > static_cast<size_t>(INT_MAX)) {
    fail("String size overflow");
    SWIG_FAIL();
  }
  ret_text(next(), value);
}

void HookCall::borrowed(void* data, Ty slot) {
  zval* value = next();
  if (!ret_object(value, data, slot, 2)) SWIG_FAIL();
  if (zval* resource = resource_value(value)) borrow_element(resource, nullptr, this, borrowed_++, &no_element);
}

void HookCall::run(zval* self, const char* method) {
  if (!self) {
    fail_null_this();
    SWIG_FAIL();
  }
  zval name = zval_used_for_init;
  name.value.str.val = const_cast<char*>(method);
  name.value.str.len = static_cast<int>(std::strlen(method));
  name.type = IS_STRING;
  // The method may release the director, and with it the director's value:
  // the call works on a reference of its own.
  zval* target = vlm::counted_copy(self);
  if (result_) _zval_ptr_dtor(&result_);
  result_ = vlm::new_value();
  zval* const pending = executor_globals.exception;
  call_user_function(executor_globals.function_table, &target, &name, result_, static_cast<zend_uint>(count_),
                     args_);
  threw_ = executor_globals.exception != nullptr && executor_globals.exception != pending;
  _zval_ptr_dtor(&target);
}

}  // namespace vlm
