/*
 * Keeps the latest errors in a fixed-size ring and hands them out as handles that carry a serial
 * number instead of a pointer. MakeError stores a record under the next serial, CallError words a
 * failed call's message and passes it on, and FindError maps a handle back to its record while the
 * ring still holds it. When memory or serials run out, a reserved handle with a constant record
 * stands in, so reporting an error cannot itself fail.
 */
#include "Errors.h"

#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "Call.h"
#include "Handles.h"

namespace qvx {
namespace {

// Serial 0 of the error kind is the out-of-memory handle; real errors count
// from 1, one serial per error, so the ring slot of serial s is s % capacity.
constexpr std::uint64_t kOutOfMemorySerial = 0;

// The mutex guards all fields. created and recycled can be reset, but next only rises, because
// handles and slot positions depend on it.
struct ErrorRing {
  std::mutex mutex;
  std::vector<ErrorRecord> slots;  // sized on first use
  std::uint64_t next = 1;          // serial of the next error
  std::uint64_t created = 0, recycled = 0;
};

ErrorRing& Ring() {
  static ErrorRing* ring = new ErrorRing();  // outlives every static destructor
  return *ring;
}

// Built at load time, so reading it never allocates.
const ErrorRecord kOutOfMemoryRecord{"allocation", "", "", "out of memory", 0, 0};

// Building a std::string from a null pointer is undefined, so null becomes empty.
std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

QVX_exception_ OutOfMemoryError() noexcept {
  return token::To<QVX_exception_>(token::Pack(Kind::Error, kOutOfMemorySerial));
}

QVX_exception_ MakeError(const char* condition, const char* file, int line, const char* function,
                         const char* message, QVX_UInt32 code) noexcept {
  try {
    // The strings are copied before the lock is taken, so a failed allocation leaves the ring
    // unchanged.
    ErrorRecord record;
    record.condition = Text(condition);
    record.file = Text(file);
    record.function = Text(function);
    record.message = Text(message);
    record.line = line;
    record.code = code;
    ErrorRing& ring = Ring();
    std::lock_guard lock(ring.mutex);
    if (ring.slots.empty()) ring.slots.resize(kErrorCapacity);
    const std::uint64_t serial = ring.next;
    // next does not advance here, so once the serials are used up each later error gets the
    // reserved handle.
    if (serial > token::kSerialMask) return OutOfMemoryError();
    ErrorRecord& slot = ring.slots[serial % kErrorCapacity];
    // With capacity C, serials 1 to C fill every slot once, C itself landing in slot 0. Serial C +
    // 1 is the first to overwrite a record, that of serial 1.
    if (serial > kErrorCapacity) ++ring.recycled;
    slot = std::move(record);
    ++ring.next;
    ++ring.created;
    return token::To<QVX_exception_>(token::Pack(Kind::Error, serial));
  } catch (...) {
    return OutOfMemoryError();
  }
}

QVX_exception_ CallError(const char* call, const char* what) noexcept {
  try {
    const std::string message = std::string(call) + ": " + what;
    return MakeError(what, "", 0, call, message.c_str(), 0);
  } catch (...) {
    return OutOfMemoryError();
  }
}

bool FindError(QVX_exception_ error, const ErrorRecord*& record) noexcept {
  const std::uint64_t value = token::From(error);
  if (error == nullptr || !token::HasMagic(value) || token::KindOf(value) != Kind::Error) return false;
  const std::uint64_t serial = token::SerialOf(value);
  if (serial == kOutOfMemorySerial) {
    record = &kOutOfMemoryRecord;
    return true;
  }
  ErrorRing& ring = Ring();
  std::lock_guard lock(ring.mutex);
  // With capacity C and next = C + 2, serial 1 is C + 1 behind and gone, while serial 2 is C
  // behind and still held. Testing serial >= next first keeps the subtraction from wrapping.
  if (serial >= ring.next || ring.next - serial > kErrorCapacity) return false;
  record = &ring.slots[serial % kErrorCapacity];
  return true;
}

ErrorCounts CountErrors() noexcept {
  ErrorRing& ring = Ring();
  std::lock_guard lock(ring.mutex);
  const std::uint64_t made = ring.next - 1;
  // The live figure comes from next and not from created, so it stays right after the totals are
  // reset.
  return {static_cast<std::size_t>(made < kErrorCapacity ? made : kErrorCapacity), ring.created, ring.recycled};
}

void ResetErrorTotals() noexcept {
  ErrorRing& ring = Ring();
  std::lock_guard lock(ring.mutex);
  ring.created = 0;
  ring.recycled = 0;
}

}  // namespace qvx

// ---- The error calls of the interface ----

extern "C" {

// A null, foreign or overwritten handle gives the fixed unknown-error text, never null.
const char* QVX_GetMessage(QVX_exception_ error) {
  return qvx::Direct(__func__, qvx::kUnknownErrorText, {}, [&] {
    const qvx::ErrorRecord* record = nullptr;
    return qvx::FindError(error, record) ? record->message.c_str() : qvx::kUnknownErrorText;
  });
}

QVX_exception_ QVX_CreateException(const char* condition, const char* file, int line, const char* function,
                                   const char* message) {
  return qvx::Direct(__func__, qvx::OutOfMemoryError(), {condition, file, function, message},
                     [&] { return qvx::MakeError(condition, file, line, function, message, 0); });
}

QVX_exception_ QVX_CreateExceptionEx(const char* condition, const char* file, int line, const char* function,
                                     const char* message, QVX_UInt32 code) {
  return qvx::Direct(__func__, qvx::OutOfMemoryError(), {condition, file, function, message},
                     [&] { return qvx::MakeError(condition, file, line, function, message, code); });
}

}  // extern "C"
