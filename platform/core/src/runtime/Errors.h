// Error handles. The module never releases them, so the core keeps a bounded
// ring of the newest ones and recycles the oldest: a handle older than the
// ring's capacity reads as unknown, like null or garbage, and never crashes.
#ifndef QVX_CORE_ERRORS_H
#define QVX_CORE_ERRORS_H

#include <cstdint>
#include <string>

#include "QVX.h"

namespace qvx {

inline constexpr std::size_t kErrorCapacity = 4096;
inline constexpr const char* kUnknownErrorText = "unknown error";

struct ErrorRecord {
  std::string condition, file, function, message;
  int line = 0;
  QVX_UInt32 code = 0;
};

// A new error handle holding the record. Never fails: when memory runs out it
// returns the one preallocated "out of memory" handle, still non-null, so a
// failure is never reported as success.
QVX_exception_ MakeError(const char* condition, const char* file, int line, const char* function,
                         const char* message, QVX_UInt32 code) noexcept;

// The core's own failure of a call: message "<call>: <what>".
QVX_exception_ CallError(const char* call, const char* what) noexcept;

// The handle made when no memory is left for a real record.
QVX_exception_ OutOfMemoryError() noexcept;

// The record behind a handle; false for null, garbage and recycled handles.
// The strings stay valid until the handle is recycled.
bool FindError(QVX_exception_ error, const ErrorRecord*& record) noexcept;

struct ErrorCounts {
  std::size_t live;
  std::uint64_t created, recycled;
};
ErrorCounts CountErrors() noexcept;
void ResetErrorTotals() noexcept;

}  // namespace qvx

#endif
