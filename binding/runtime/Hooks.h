// Argument kinds of the callback functions: the user data of a trampoline,
// values read from the cells of opaque 64-bit and handle types, the 64-bit
// integer of the tile hook, and writable texts.
#pragma once

#include "binding/runtime/Declare.h"

#include <cerrno>
#include <climits>

namespace vlm {

// The user data of a trampoline: the address of a C, given as its resource
// (or an object holding it in "_cPtr"); PHP null is the null address, on
// which the trampoline does nothing. Anything else (a resource of another
// type, a released one, any other value) is the type error naming "void **":
// an address of another type is never handed on as a C.
template <class C>
struct UserData {
  C* value;
  operator void*() const { return value; }
};

template <class C>
struct Arg<UserData<C>> : ObjectArg<Wrapped<C>::slot, HeldObject::Optional, T_p_p_void> {
  UserData<C> get() { return UserData<C>{static_cast<C*>(this->address)}; }
};

// A value of type T read from the cell that a resource of type S holds: the
// opaque 64-bit values and the document handle of the hooks. The resource is
// required; PHP null and released values are the type error.
template <class T, Ty S>
struct CellOf {
  T value;
  operator T() const { return value; }
};

template <class T, Ty S>
struct Arg<CellOf<T, S>> : ObjectArg<S, HeldObject::Required> {
  CellOf<T, S> get() { return CellOf<T, S>{*static_cast<T*>(this->address)}; }
};

// The 64-bit integer of the tile hook. A PHP string is read as a base-10
// number from its start: when characters follow the number and the number
// did not overflow, that number is taken; a string that is a number
// throughout, a string whose number overflows, and every other value take
// the engine's integer conversion (for a float: truncation toward zero, and
// the engine's rule for NaN, infinities and values out of range).
struct LongLong {
  long long value;
};

namespace detail {
// Reads like strtoll over the string's bytes up to its first zero byte:
// blanks, a sign, digits. `rest` tells whether anything follows the number
// (the whole string when it holds no digits).
inline bool leading_integer(const char* bytes, size_t length, long long& out, bool& rest) {
  size_t end = 0;
  while (end < length && bytes[end] != 0) ++end;
  size_t i = 0;
  while (i < end && (bytes[i] == ' ' || (bytes[i] >= '\t' && bytes[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < end && (bytes[i] == '+' || bytes[i] == '-')) negative = bytes[i++] == '-';
  const size_t digits = i;
  unsigned long long magnitude = 0;
  bool overflow = false;
  const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1 : LLONG_MAX;
  for (; i < end && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
    const unsigned d = static_cast<unsigned>(bytes[i] - '0');
    if (magnitude > (limit - d) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + d;
  }
  if (i == digits) {
    out = 0;
    rest = end > 0;
    return true;
  }
  rest = i < end;
  if (overflow) return false;
  out = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return true;
}
}  // namespace detail

template <>
struct Arg<LongLong> {
  long long value = 0;
  static bool kind(zval* z) { return z->type == IS_LONG; }
  bool load(const char*, int, zval** slot) {
    zval* z = *slot;
    if (z->type == IS_STRING) {
      long long parsed = 0;
      bool rest = false;
      const size_t length = z->value.str.len > 0 ? static_cast<size_t>(z->value.str.len) : 0;
      if (detail::leading_integer(z->value.str.val, length, parsed, rest) && rest) {
        value = parsed;
        return true;
      }
    }
    value = arg_long(slot);
    return true;
  }
  void make() {}
  LongLong get() { return LongLong{value}; }
};

// A writable text: the buffer of the PHP string itself (separated from other
// variables first); PHP null is the null text.
struct WritableText {
  char* value;
};

template <>
struct Arg<WritableText> {
  char* value = nullptr;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    if ((*slot)->type == IS_NULL) return true;
    separate(slot);
    value = arg_string(slot)->value.str.val;
    return true;
  }
  void make() {}
  WritableText get() { return WritableText{value}; }
};

}  // namespace vlm

#include "binding/runtime/Director.h"

namespace vlm {

// A member function of a director class's hook. Before anything else it asks
// whether the script class `Class` overrides the hook (`Hook`, the method's
// name as the class layer spells it); when not, it runs `Up`, the class
// layer's own hook called directly, else `Down`, the hook through the
// virtual table, so that a director calls its script method. Both take the
// common road.
template <Name N, Name Class, Name Hook, class Up, class Down>
void director_method_handler(INTERNAL_FUNCTION_PARAMETERS) {
  (void)return_value_ptr;
  (void)this_ptr;
  (void)return_value_used;
  const bool upcall = !Swig::Director::swig_is_overridden_method(Class.s, Hook.s);
  if (upcall)
    run_variant<Up>(N.s, ht, return_value);
  else
    run_variant<Down>(N.s, ht, return_value);
}

template <Name N, Name Class, Name Hook, class Up, class Down>
zend_function_entry director_method() {
  return {lower_name<N>.s, &director_method_handler<N, Class, Hook, Up, Down>, nullptr, 0xFFFFFFFFu, 0};
}

// The constructor of a class with a director: PHP null makes a plain Base;
// any other value a Director bound to that value. Either is handed out as an
// owning resource of Base's type.
template <class Base, class Director>
struct DirectorCtor {
  static constexpr int arity = 1;
  static bool kinds(zval***) { return true; }
  static bool invoke(const char*, zval*** slots, zval* rv) {
    zval* value = *slots[0];
    return guarded([&] {
      Base* object = value->type == IS_NULL ? new Base() : new Director(value);
      if (ret_object(rv, object, Wrapped<Base>::slot, 1)) return true;
      delete object;
      return false;
    });
  }
};

}  // namespace vlm
