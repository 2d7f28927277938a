// Declaring flat functions. A binding file names what a flat function calls; the
// road every flat function takes (argument count, conversion of each argument by
// the C++ type of its parameter, the exception guard, the result, the fatal
// binding errors) is written here once and instantiated per declaration.
//
//   c.add(method<"Rect_Contains", &Rect::Contains>());
//   c.add(overloaded<"new_Rect", Ctor<Rect>, Ctor<Rect, double, double, double, double>>());
//
// The declared name ("Rect_Contains") is what messages quote; the PHP name is
// its lower-case form.
#pragma once

#include <engine/zend_abi.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/SDF/Obj.h"
#include "binding/runtime/Registry.h"
#include "binding/runtime/Runtime.h"
#include "binding/runtime/Wrapped.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vlm {

// ---------------------------------------------------------------------------
// Names

template <size_t N>
struct Name {
  char s[N];
  constexpr Name(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) s[i] = text[i];
  }
};

template <Name N>
constexpr auto lower_name = [] {
  auto lowered = N;
  for (char& ch : lowered.s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return lowered;
}();

// Where a binding file puts what it declares: its functions in table order, its
// constants in registration order, and the delete routines of its classes.
class ClassSink {
 public:
  virtual ~ClassSink() = default;
  virtual void add(const zend_function_entry& entry) = 0;
  virtual void constant(const char* name, long value) = 0;
  template <class C>
  void deletes();
};

// ---------------------------------------------------------------------------
// The exception guard: class-layer and core errors become PHP exceptions of
// the default class. The body answers false when a binding error is pending.

void throw_php_exception(const char* message, long code);

template <class Body>
[[gnu::always_inline]] inline bool guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const korvane::Common::Exception& e) {
    throw_php_exception(e.GetMessage(), -3);
  } catch (const std::exception& e) {
    throw_php_exception(e.what(), -3);
  } catch (...) {
    throw_php_exception("Unknown error", -3);
  }
  return true;
}

// The vector classes' get, set and pop report a range error with code 0.
template <class Body>
bool guarded_range(Body&& body) noexcept {
  return guarded([&]() -> bool {
    try {
      return body();
    } catch (const std::out_of_range&) {
      throw_php_exception("C++ std::out_of_range exception thrown", 0);
      return true;
    }
  });
}

// ---------------------------------------------------------------------------
// Arguments. Each caster has
//   kind(z)            the overload dispatcher's test of the PHP value;
//   load(decl, pos, s) the conversion of the engine's value in place, with the
//                      binding error stored on failure; it makes no C++ object,
//                      so an engine bailout during conversion leaks nothing;
//   make()             the C++ temporaries (inside the guard; may throw);
//   get()              what is passed to the class layer.
// A caster of an object argument is an ObjectArg (below), which also has
//   resolve(decl, pos) the object's address, read once every argument of the
//                      call has loaded (script code may run while one loads).

template <class P>
struct Arg;

template <class T>
concept Integer = (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) ||
                  std::is_enum_v<T>;

template <class P>
  requires Integer<std::remove_cvref_t<P>>
struct Arg<P> {
  using T = std::remove_cvref_t<P>;
  T value{};
  static bool kind(zval* z) { return z->type == IS_LONG; }
  bool load(const char*, int, zval** slot) {
    value = static_cast<T>(arg_long(slot));
    return true;
  }
  void make() {}
  T get() { return value; }
};

template <class P>
  requires std::is_floating_point_v<std::remove_cvref_t<P>>
struct Arg<P> {
  using T = std::remove_cvref_t<P>;
  T value{};
  static bool kind(zval* z) { return z->type == IS_DOUBLE; }
  bool load(const char*, int, zval** slot) {
    value = static_cast<T>(arg_double(slot));
    return true;
  }
  void make() {}
  T get() { return value; }
};

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, bool>
struct Arg<P> {
  bool value = false;
  static bool kind(zval* z) { return z->type == IS_BOOL; }
  bool load(const char*, int, zval** slot) {
    value = arg_bool(slot);
    return true;
  }
  void make() {}
  bool get() { return value; }
};

// One character: the first byte of the string, zero for the empty string.
template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, char>
struct Arg<P> {
  char value = 0;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    zval* s = arg_string(slot);
    value = s->value.str.len > 0 ? s->value.str.val[0] : 0;
    return true;
  }
  void make() {}
  char get() { return value; }
};

// Text read up to the first zero byte; PHP null is the null address.
template <>
struct Arg<const char*> {
  const char* value = nullptr;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    if ((*slot)->type == IS_NULL) return true;
    value = arg_string(slot)->value.str.val;
    return true;
  }
  void make() {}
  const char* get() { return value; }
};

// Text as a korvane::UString made from the bytes up to the first zero byte;
// PHP null gives the empty text.
template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, korvane::UString> && (!std::is_same_v<P, korvane::UString&>)
struct Arg<P> {
  const char* bytes = "";
  std::optional<korvane::UString> text;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    if ((*slot)->type != IS_NULL) bytes = arg_string(slot)->value.str.val;
    return true;
  }
  void make() { text.emplace(bytes, -1, korvane::UString::e_utf8); }
  const korvane::UString& get() { return *text; }
};

// ---- Byte strings -------------------------------------------------------
// A std::string holds every byte of the PHP string by its length, zero bytes
// included (the elements of the string vector).
template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, std::string> && (!std::is_same_v<P, std::string&>)
struct Arg<P> {
  const char* bytes = "";
  size_t length = 0;
  std::optional<std::string> value;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    zval* s = arg_string(slot);
    bytes = s->value.str.val;
    length = s->value.str.len > 0 ? static_cast<size_t>(s->value.str.len) : 0;
    return true;
  }
  void make() { value.emplace(length ? bytes : "", length); }
  const std::string& get() { return *value; }
};
// ---- end of byte strings --------------------------------------------------

// ---- Strings with a count beside them --------------------------------------
// A PHP string whose bytes go to the core with a separate count: the bytes stay
// in the PHP string (no copy), and the count the core will receive is checked
// against the string's length before the call, so no count can make the core
// read past the string. A count outside the string is a std::length_error,
// which the guard raises as a PHP exception (code -3).
struct CountedBytes {
  const char* bytes = "";
  size_t length = 0;
  // The bytes, once `count` (as the core receives it) lies within them.
  const char* within(long long count) const {
    if (count < 0 || static_cast<unsigned long long>(count) > length)
      throw std::length_error("count " + std::to_string(count) + " is outside the string's " +
                              std::to_string(length) + " bytes");
    return bytes;
  }
};

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, CountedBytes>
struct Arg<P> {
  CountedBytes value;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    zval* s = arg_string(slot);
    value.bytes = s->value.str.val;
    value.length = s->value.str.len > 0 ? static_cast<size_t>(s->value.str.len) : 0;
    return true;
  }
  void make() {}
  const CountedBytes& get() { return value; }
};
// ---- end of strings with a count -------------------------------------------

// ---- Paths ----------------------------------------------------------------
// A file-system path (resources, profiles, fonts, temporary and cache
// directories) as a korvane::UString. Cut at a zero byte, such a path would
// name another file than the script meant, and so would one whose bytes are
// not UTF-8 (they would become U+FFFD): such a path is refused with a
// std::invalid_argument, "path contains a zero byte" or "path is not valid
// UTF-8", which the guard raises as a PHP exception (code -3), before any
// core call. PHP null is the empty path. Every path parameter takes a Path,
// which the class layer receives as its const korvane::UString&.
bool valid_utf8(const char* bytes, size_t length);

struct Path {
  const korvane::UString& text;
  operator const korvane::UString&() const { return text; }
};

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, Path>
struct Arg<P> {
  const char* bytes = "";
  int length = 0;
  bool holds_zero = false;
  std::optional<korvane::UString> text;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    if ((*slot)->type == IS_NULL) return true;
    zval* s = arg_string(slot);
    bytes = s->value.str.val;
    length = s->value.str.len > 0 ? s->value.str.len : 0;
    holds_zero = length > 0 && std::memchr(bytes, 0, static_cast<size_t>(length)) != nullptr;
    return true;
  }
  void make() {
    if (holds_zero) throw std::invalid_argument("path contains a zero byte");
    if (!valid_utf8(bytes, static_cast<size_t>(length))) throw std::invalid_argument("path is not valid UTF-8");
    text.emplace(bytes, length, korvane::UString::e_utf8);
  }
  Path get() { return Path{*text}; }
};
// ---- end of paths -----------------------------------------------------------

// ---- Object arguments --------------------------------------------------------
// Every caster of an object argument is an ObjectArg: `load` checks the value
// and holds its resource for the whole call, `resolve` (run for every
// argument once all of them have loaded) reads the address the call uses
// (HeldObject, Runtime.h).
template <Ty Expected, HeldObject::Need Need, Ty Reported = Expected>
struct ObjectArg {
  HeldObject held;
  void* address = nullptr;
  static bool kind(zval* z) { return converts_to(z, Expected); }
  bool load(const char* declared, int position, zval** slot) {
    return held.load(declared, position, slot, Expected, Need, Reported);
  }
  bool resolve(const char* declared, int position) { return held.resolve(declared, position, Reported, &address); }
  void make() {}
};

// The raw core object handle: a "_p_QVX_obj_" resource holds the handle itself.
template <>
struct Arg<QVX_Obj> : ObjectArg<T_p_QVX_obj_, HeldObject::Optional> {
  QVX_Obj get() { return static_cast<QVX_Obj>(address); }
};

// Wrapped classes by reference, by value (a copy made by the class's own
// rules) and by pointer (PHP null passes as the null pointer). A text
// parameter (korvane::UString by value or const reference) is made from a PHP
// string instead, above.
template <class P>
  requires WrappedClass<std::remove_cvref_t<P>> && (!std::is_pointer_v<P>) &&
           (!std::is_same_v<std::remove_cvref_t<P>, korvane::UString> || std::is_same_v<P, korvane::UString&>)
struct Arg<P> : ObjectArg<Wrapped<std::remove_cvref_t<P>>::slot, HeldObject::Required> {
  using C = std::remove_cvref_t<P>;
  P get() { return *static_cast<C*>(this->address); }
};

template <class P>
  requires std::is_pointer_v<P> && WrappedClass<std::remove_cv_t<std::remove_pointer_t<P>>>
struct Arg<P> : ObjectArg<Wrapped<std::remove_cv_t<std::remove_pointer_t<P>>>::slot, HeldObject::Optional> {
  using C = std::remove_cv_t<std::remove_pointer_t<P>>;
  P get() { return static_cast<C*>(this->address); }
};

// A boxed value: the value read out of the cell a resource holds.
template <class P>
  requires BoxedValue<std::remove_cvref_t<P>>
struct Arg<P> : ObjectArg<Boxed<std::remove_cvref_t<P>>::slot, HeldObject::Required> {
  using T = std::remove_cvref_t<P>;
  T get() { return *static_cast<T*>(this->address); }
};

// The object a method is called on, always the first argument.
template <class C>
struct Self : ObjectArg<Wrapped<C>::slot, HeldObject::Self> {
  using Base = ObjectArg<Wrapped<C>::slot, HeldObject::Self>;
  bool load(const char* declared, zval** slot) { return Base::load(declared, 1, slot); }
  bool resolve(const char* declared) { return Base::resolve(declared, 1); }
  C* value() { return static_cast<C*>(this->address); }
  C& get() { return *value(); }
};

// ---------------------------------------------------------------------------
// Results.

bool ret_string(zval* rv, const std::string& bytes);  // "String size overflow" past 2 GiB

template <class T>
bool put_owned(zval* rv, T&& value) {
  using C = std::remove_cvref_t<T>;
  C* copy = new C(std::forward<T>(value));
  if (ret_object(rv, copy, Wrapped<C>::slot, 1)) return true;
  delete copy;
  return false;
}

// Results whose conversion a policy of its own fixes (the filter hand-over
// of HandOver.h): Result<T>::put(rv, value).
template <class T>
struct Result;
template <class T>
concept OwnResult = requires(zval* rv, T& value) { Result<T>::put(rv, value); };

// A result returned by value.
template <class R>
bool put_value(zval* rv, R&& value) {
  using T = std::remove_cvref_t<R>;
  if constexpr (OwnResult<T>) {
    return Result<T>::put(rv, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    ret_bool(rv, value);
  } else if constexpr (std::is_same_v<T, char>) {
    ret_bytes(rv, &value, 1);
  } else if constexpr (std::is_enum_v<T>) {
    ret_long(rv, static_cast<long>(static_cast<std::underlying_type_t<T>>(value)));
  } else if constexpr (std::is_integral_v<T>) {
    ret_long(rv, static_cast<long>(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    ret_double(rv, static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    return ret_text(rv, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ret_string(rv, value);
  } else if constexpr (std::is_same_v<T, korvane::UString>) {
    return ret_string(rv, value.ConvertToUtf8());
  } else if constexpr (std::is_same_v<T, korvane::SDF::Obj>) {
    // A null object is PHP null; otherwise an owning copy.
    if (!value) {
      ret_null(rv);
      return true;
    }
    return put_owned(rv, std::forward<R>(value));
  } else if constexpr (BoxedValue<T>) {
    T* cell = new T(value);
    if (ret_object(rv, cell, Boxed<T>::slot, 1)) return true;
    delete cell;
    return false;
  } else if constexpr (std::is_pointer_v<T> && WrappedClass<std::remove_cv_t<std::remove_pointer_t<T>>>) {
    using C = std::remove_cv_t<std::remove_pointer_t<T>>;
    return ret_object(rv, const_cast<C*>(value), Wrapped<C>::slot, 0);
  } else {
    static_assert(WrappedClass<T>, "no result conversion for this type");
    return put_owned(rv, std::forward<R>(value));
  }
  return true;
}

// A result returned by reference: a borrowing resource.
template <class R>
bool put_reference(zval* rv, R& value) {
  using C = std::remove_cv_t<R>;
  if constexpr (WrappedClass<C>) {
    return ret_object(rv, const_cast<C*>(&value), Wrapped<C>::slot, 0);
  } else {
    return put_value<C>(rv, C(value));
  }
}

template <class R, class Call>
bool put_result(zval* rv, Call&& call) {
  if constexpr (std::is_void_v<R>) {
    call();
    return true;
  } else if constexpr (std::is_reference_v<R>) {
    R result = call();
    return put_reference<std::remove_reference_t<R>>(rv, result);
  } else {
    return put_value<R>(rv, call());
  }
}

// ---------------------------------------------------------------------------
// The road. A variant V offers `arity`, `kinds(args)` for dispatch and
// `invoke(declared, args, rv)`, which answers false when a binding error is
// stored; invoke has destroyed all its objects when it returns, so the raise
// that follows leaks nothing.

template <class V>
void run_variant(const char* declared, int ht, zval* return_value) {
  SWIG_ResetError();
  zval** slots[V::arity > 0 ? V::arity : 1];
  if (ht != V::arity || (V::arity > 0 && _zend_get_parameters_array_ex(V::arity, slots) != SUCCESS)) {
    zend_wrong_param_count();
    return;
  }
  if (!V::invoke(declared, slots, return_value)) SWIG_FAIL();
}

template <Name N, class V>
void flat_handler(INTERNAL_FUNCTION_PARAMETERS) {
  (void)return_value_ptr;
  (void)this_ptr;
  (void)return_value_used;
  run_variant<V>(N.s, ht, return_value);
}

[[noreturn]] void fail_overload(const char* declared);

// Picks the first variant, by increasing argument count and then in
// declaration order, whose kind tests all pass.
template <Name N, class... V>
void dispatch_handler(INTERNAL_FUNCTION_PARAMETERS) {
  (void)return_value_ptr;
  (void)this_ptr;
  (void)return_value_used;
  constexpr int most = std::max({V::arity...});
  zval** slots[most > 0 ? most : 1];
  if (ht > most || (ht > 0 && _zend_get_parameters_array_ex(ht, slots) != SUCCESS)) fail_overload(N.s);
  const bool matched = ((V::arity == ht && V::kinds(slots) && (run_variant<V>(N.s, ht, return_value), true)) || ...);
  if (!matched) fail_overload(N.s);
}

// One name taking different argument counts without an overload test (a
// shorter form that fills in a default): another count is the engine's
// wrong-parameter-count warning.
template <Name N, class... V>
void count_handler(INTERNAL_FUNCTION_PARAMETERS) {
  (void)return_value_ptr;
  (void)this_ptr;
  (void)return_value_used;
  const bool matched = ((V::arity == ht && (run_variant<V>(N.s, ht, return_value), true)) || ...);
  if (!matched) {
    SWIG_ResetError();
    zend_wrong_param_count();
  }
}

template <Name N, class V>
zend_function_entry flat() {
  return {lower_name<N>.s, &flat_handler<N, V>, nullptr, 0xFFFFFFFFu, 0};
}

template <Name N, class... V>
zend_function_entry overloaded() {
  return {lower_name<N>.s, &dispatch_handler<N, V...>, nullptr, 0xFFFFFFFFu, 0};
}

template <Name N, class... V>
zend_function_entry by_count() {
  return {lower_name<N>.s, &count_handler<N, V...>, nullptr, 0xFFFFFFFFu, 0};
}

// ---------------------------------------------------------------------------
// Variants.

template <class F>
struct Signature;
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Params = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Params = std::tuple<A...>;
};

// The resolve step of a caster that has one (the object arguments).
template <class Caster>
bool resolve_arg(Caster& arg, const char* declared, int position) {
  if constexpr (requires { arg.resolve(declared, position); })
    return arg.resolve(declared, position);
  else
    return true;
}

template <class Tuple>
struct ArgsOf;
template <class... A>
struct ArgsOf<std::tuple<A...>> {
  using Type = std::tuple<Arg<A>...>;
  static constexpr int count = sizeof...(A);
  static bool kinds(zval*** slots, int first) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return (Arg<A>::kind(*slots[first + I]) && ...);
    }(std::index_sequence_for<A...>{});
  }
  // Converts the arguments first to last, stopping at the first failure;
  // `first` is the index of the first one among the slots.
  static bool load(Type& args, const char* declared, zval*** slots, int first) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return (std::get<I>(args).load(declared, first + static_cast<int>(I) + 1, slots[first + I]) && ...);
    }(std::index_sequence_for<A...>{});
  }
  // Once every argument has loaded: the addresses of the object arguments.
  static bool resolve(Type& args, const char* declared, int first) {
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return (resolve_arg(std::get<I>(args), declared, first + static_cast<int>(I) + 1) && ...);
    }(std::index_sequence_for<A...>{});
  }
  static void make(Type& args) {
    std::apply([](auto&... arg) { (arg.make(), ...); }, args);
  }
};

// The unguarded half of the road: every argument loads, first to last (the
// object of a method first of all), then the object arguments resolve. It is
// part of each flat function's own code: more code for the module (about a
// third more in all with the other inlined halves), less work per call than a
// shared copy per signature.
template <class Args>
[[gnu::always_inline]] inline bool load_arguments(const char* declared, zval*** slots, typename Args::Type& args,
                                                  int first = 0) {
  return Args::load(args, declared, slots, first) && Args::resolve(args, declared, first);
}
template <class Args, class C>
[[gnu::always_inline]] inline bool load_arguments(const char* declared, zval*** slots, Self<C>& self,
                                                  typename Args::Type& args) {
  return self.load(declared, slots[0]) && Args::load(args, declared, slots, 1) && self.resolve(declared) &&
         Args::resolve(args, declared, 1);
}

// The guarded half of the road, the same for every variant: the arguments'
// temporaries, the call (`invoke` is given the argument casters and calls the
// class layer with their values), and the result. `Range` adds the vector
// classes' range error.
template <class R, class Args, bool Range = false, class Invoke>
bool call_guarded(zval* rv, typename Args::Type& args, Invoke&& invoke) {
  auto body = [&] {
    Args::make(args);
    return put_result<R>(rv, [&]() -> R { return std::apply(invoke, args); });
  };
  if constexpr (Range)
    return guarded_range(body);
  else
    return guarded(body);
}

// A method of a class: the object first, then the method's parameters.
template <auto F>
struct Method {
  using Sig = Signature<decltype(F)>;
  using C = typename Sig::Class;
  using R = typename Sig::Result;
  using Args = ArgsOf<typename Sig::Params>;
  static constexpr int arity = 1 + Args::count;

  static bool kinds(zval*** slots) { return Self<C>::kind(*slots[0]) && Args::kinds(slots, 1); }

  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<C> self;
    typename Args::Type args;
    if (!load_arguments<Args>(declared, slots, self, args)) return false;
    return call_guarded<R, Args>(rv, args, [&](auto&... arg) -> R { return (self.get().*F)(arg.get()...); });
  }
};

// A free function (a static method) taking the PHP arguments as they come.
template <auto F>
struct Function {
  using Sig = Signature<decltype(F)>;
  using R = typename Sig::Result;
  using Args = ArgsOf<typename Sig::Params>;
  static constexpr int arity = Args::count;

  static bool kinds(zval*** slots) { return Args::kinds(slots, 0); }

  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    typename Args::Type args;
    if (!load_arguments<Args>(declared, slots, args)) return false;
    return call_guarded<R, Args>(rv, args, [&](auto&... arg) -> R { return F(arg.get()...); });
  }
};

// A hand-written adapter whose first parameter is the object a method is
// called on (for shorter forms that fill in defaults); `Range` runs it inside
// the vector classes' range guard.
template <auto F, bool Range = false>
struct SelfFunction {
  using Sig = Signature<decltype(F)>;
  using R = typename Sig::Result;
  using C = std::remove_cvref_t<std::tuple_element_t<0, typename Sig::Params>>;
  template <class T>
  struct Rest;
  template <class First, class... A>
  struct Rest<std::tuple<First, A...>> {
    using Type = std::tuple<A...>;
  };
  using Args = ArgsOf<typename Rest<typename Sig::Params>::Type>;
  static constexpr int arity = 1 + Args::count;

  static bool kinds(zval*** slots) { return Self<C>::kind(*slots[0]) && Args::kinds(slots, 1); }

  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<C> self;
    typename Args::Type args;
    if (!load_arguments<Args>(declared, slots, self, args)) return false;
    return call_guarded<R, Args, Range>(rv, args, [&](auto&... arg) -> R { return F(self.get(), arg.get()...); });
  }
};

// A constructor: an owning resource of the new object.
template <class C, class... A>
struct Ctor {
  using Args = ArgsOf<std::tuple<A...>>;
  static constexpr int arity = Args::count;

  static bool kinds(zval*** slots) { return Args::kinds(slots, 0); }

  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    typename Args::Type args;
    if (!load_arguments<Args>(declared, slots, args)) return false;
    return guarded([&] {
      Args::make(args);
      C* object = std::apply([](auto&... arg) { return new C(arg.get()...); }, args);
      if (ret_object(rv, object, Wrapped<C>::slot, 1)) return true;
      delete object;
      return false;
    });
  }
};

// ---------------------------------------------------------------------------
// Public data members and fields of the core's plain structures: a set and a
// get function each, working on the memory the resource designates.

template <class M>
struct MemberOf;
template <class S, class T>
struct MemberOf<T S::*> {
  using Class = S;
  using Type = T;
};

// Byte strings that scripts hand to pointer fields stay readable for as long
// as the structure holding the pointer lives.
const unsigned char* keep_bytes(const void* holder, const char* bytes, size_t length);
void forget_bytes(const void* holder);

template <auto M>
struct FieldGet {
  using S = typename MemberOf<decltype(M)>::Class;
  using T = typename MemberOf<decltype(M)>::Type;
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return Self<S>::kind(*slots[0]); }

  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<S> self;
    if (!self.load(declared, slots[0]) || !self.resolve(declared)) return false;
    T& field = self.get().*M;
    if constexpr (std::is_same_v<T, QVX_Obj>) {
      return ret_object(rv, field, T_p_QVX_obj_, 0);
    } else if constexpr (std::is_same_v<T, const QVX_UChar*>) {
      return ret_object(rv, const_cast<QVX_UChar*>(field), T_p_unsigned_char, 0);
    } else if constexpr (WrappedClass<T>) {
      // A borrowing resource into the object; it keeps the object's resource
      // alive and follows the object when that moves or goes.
      if (!ret_object(rv, &field, Wrapped<T>::slot, 0)) return false;
      borrow_member(rv, self.held.resource(), &field);
      return true;
    } else {
      return put_value<T>(rv, T(field));
    }
  }
};

template <auto M>
struct FieldSet {
  using S = typename MemberOf<decltype(M)>::Class;
  using T = typename MemberOf<decltype(M)>::Type;
  static constexpr int arity = 2;
  static bool kinds(zval*** slots) { return Self<S>::kind(*slots[0]); }

  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    (void)rv;
    Self<S> self;
    if (!self.load(declared, slots[0])) return false;
    if constexpr (std::is_same_v<T, const QVX_UChar*>) {
      zval* s = arg_string(slots[1]);
      if (!self.resolve(declared)) return false;
      return guarded([&] {
        self.get().*M = keep_bytes(self.value(), s->value.str.val, static_cast<size_t>(s->value.str.len));
        return true;
      });
    } else {
      using Value = Arg<std::conditional_t<WrappedClass<T>, const T&, T>>;
      Value value;
      if (!value.load(declared, 2, slots[1]) || !self.resolve(declared) ||
          !resolve_arg(value, declared, 2))
        return false;
      return guarded([&] {
        value.make();
        self.get().*M = value.get();
        return true;
      });
    }
  }
};

// Declares the set and the get function of a member, in that order.
template <Name Set, Name Get, auto M>
void member(ClassSink& sink) {
  sink.add(flat<Set, FieldSet<M>>());
  sink.add(flat<Get, FieldGet<M>>());
}

template <Name N, auto F>
zend_function_entry method() {
  return flat<N, Method<F>>();
}

template <Name N, auto F>
zend_function_entry function() {
  return flat<N, Function<F>>();
}

// ---------------------------------------------------------------------------
// Delete routines: free the record; for an owning resource whose address
// still converts, delete the object (inside the guard where its destruction
// does work).

void fail_freed(Ty slot);

template <class C>
void delete_routine(zend_rsrc_list_entry* rsrc, const char* type_name) {
  constexpr Ty slot = Wrapped<C>::slot;
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  void* ptr = record->ptr;
  const int owned = record->newobject;
  free_record(record);
  if (!owned) return;
  C* object = static_cast<C*>(SWIG_ZTS_ConvertResourceData(ptr, type_name, swig_types[slot]));
  if (!object) {
    fail_freed(slot);
    return;
  }
  forget_bytes(object);
  drop_borrowers(object);
  if (release_kind(slot) == Release::Guarded)
    guarded([&] {
      delete object;
      return true;
    });
  else
    delete object;
}

template <class C>
void ClassSink::deletes() {
  set_delete_routine(Wrapped<C>::slot, &delete_routine<C>);
}

// The cells of a boxed type are freed with their owning resource.
template <class T>
void delete_cell(zend_rsrc_list_entry* rsrc, const char*) {
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  void* cell = record->ptr;
  const int owned = record->newobject;
  free_record(record);
  if (owned) delete static_cast<T*>(cell);
}

template <class T>
void boxes() {
  set_delete_routine(Boxed<T>::slot, &delete_cell<T>);
}

}  // namespace vlm

// A binding file defines one such function per class; the module's class list
// calls them in table order.
#define VLM_CLASS(Name) void vlm_bind_##Name(::vlm::ClassSink& c)

// The hand-over policies of whole families, seen by every binding file.
#include "binding/runtime/HandOver.h"
