// The one entry road of every QVX_ function: log the call when the test log
// is on, consult fault injection, run the body, and turn anything it throws
// into an error handle. No C++ exception leaves a QVX_ function.
#ifndef QVX_CORE_CALL_H
#define QVX_CORE_CALL_H

#include <atomic>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "Errors.h"
#include "QVX.h"

namespace qvx {

// Thrown inside a call's body to fail the call with "<call>: <what>".
struct Failure {
  std::string what;
};

// A text argument as the call log records it. Capturing happens only while
// the log is on, and reads no further than the argument's own bounds.
class LogText {
 public:
  LogText(const char* zero_terminated) : data_(zero_terminated), length_(-1) {}
  // length -1: up to the first zero byte; any other negative length: nothing.
  LogText(const char* bytes, long long length) : data_(bytes), length_(length) {}
  static LogText Units(const QVX_Unicode* units, long long count) {
    LogText text(nullptr, count);
    text.units_ = units;
    text.wide_ = true;
    return text;
  }
  std::string Capture() const;

 private:
  const char* data_;
  const QVX_Unicode* units_ = nullptr;
  long long length_;
  bool wide_ = false;
};

// Marks a call whose text arguments must never reach the log (passwords,
// keys): the entry is logged with its secret flag and no texts.
struct Secret {};
inline constexpr Secret kSecret{};

namespace detail {
// True while the test log is on or a fault is pending; the fast path of a
// call reads only this.
extern std::atomic<bool> g_testing;

// Logs the call and, when it can fail, takes a fault injected for it. Gives
// the injected error (or null) and the log entry's index (or -1).
QVX_exception_ Enter(const char* name, bool secret, bool can_fail, std::initializer_list<LogText> texts,
                     long long& entry) noexcept;
void MarkFailed(long long entry) noexcept;

template <class Body>
QVX_exception_ Run(const char* name, bool secret, std::initializer_list<LogText> texts, Body& body) noexcept {
  long long entry = -1;
  if (g_testing.load(std::memory_order_relaxed)) {
    if (QVX_exception_ injected = Enter(name, secret, true, texts, entry)) return injected;
  }
  QVX_exception_ error = nullptr;
  try {
    body();
  } catch (const Failure& failure) {
    error = CallError(name, failure.what.c_str());
  } catch (const std::bad_alloc&) {
    error = CallError(name, "out of memory");
  } catch (const std::exception& exception) {
    error = CallError(name, exception.what());
  } catch (...) {
    error = CallError(name, "unexpected internal failure");
  }
  if (error && entry >= 0) MarkFailed(entry);
  return error;
}
}  // namespace detail

// A call that returns an error handle. body() returns nothing and fails by
// throwing Failure; `name` is the QVX_ function's own name (__func__).
template <class Body>
QVX_exception_ Call(const char* name, std::initializer_list<LogText> texts, Body&& body) noexcept {
  return detail::Run(name, false, texts, body);
}
template <class Body>
QVX_exception_ Call(const char* name, Secret, std::initializer_list<LogText> texts, Body&& body) noexcept {
  return detail::Run(name, true, texts, body);
}

// A call that returns its value directly and so cannot report failure: it is
// logged, ignores injected faults, and gives `fallback` if the body throws.
template <class Result, class Body>
Result Direct(const char* name, Result fallback, std::initializer_list<LogText> texts, Body&& body) noexcept {
  long long entry = -1;
  if (detail::g_testing.load(std::memory_order_relaxed)) detail::Enter(name, false, false, texts, entry);
  try {
    return body();
  } catch (...) {
    return fallback;
  }
}
template <class Body>
void Direct(const char* name, std::initializer_list<LogText> texts, Body&& body) noexcept {
  long long entry = -1;
  if (detail::g_testing.load(std::memory_order_relaxed)) detail::Enter(name, false, false, texts, entry);
  try {
    body();
  } catch (...) {
  }
}

// Checks of arguments shared by all calls.
template <class T>
T& Required(T* pointer, const char* what) {
  if (pointer == nullptr) throw Failure{what};
  return *pointer;
}

}  // namespace qvx

#endif
