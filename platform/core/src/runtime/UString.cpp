// Strings: text held as UTF-16 code units behind a UString handle.
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "Call.h"
#include "Handles.h"
#include "Strings.h"
#include "QVX.h"
#include "Text.h"

namespace qvx {
namespace {

// Each handle has its own object, so changing one string's units does not show through another
// handle.
struct StringObject : Object {
  std::u16string units;
};

// Resolve answers null for a stale or wrong-kind handle as well as for garbage, so those share one
// message; only a null handle is told apart.
StringObject& StringOf(QVX_UString handle) {
  if (handle == nullptr) throw Failure{"null string handle"};
  auto* string = Resolve<StringObject>(handle, Kind::UString);
  if (string == nullptr) throw Failure{"invalid string handle"};
  return *string;
}

// Keeps the text behind a new handle and stores it in *result. The result
// pointer is checked by the caller before any work is done.
void Publish(std::u16string units, QVX_UString* result) {
  // The object is complete before the registry sees it, and *result is written only after Add
  // returns. If either step throws, the caller's variable keeps its old value.
  auto string = std::make_unique<StringObject>();
  string->units = std::move(units);
  *result = token::To<QVX_UString>(Registry::Instance().Add(Kind::UString, std::move(string)));
}

QVX_UString* ResultPointer(QVX_UString* result) { return &Required(result, "null result pointer"); }

}  // namespace

// The reference points into the registered object: edits through it change the string itself, and
// it dangles once the handle is destroyed.
std::u16string& StringUnits(QVX_UString str) { return StringOf(str).units; }

QVX_UString NewString(std::u16string units) {
  QVX_UString handle = nullptr;
  Publish(std::move(units), &handle);
  return handle;
}

}  // namespace qvx

using qvx::Failure;
using qvx::LogText;

extern "C" {

QVX_exception_ QVX_UStringCreate(QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] { qvx::Publish({}, qvx::ResultPointer(result)); });
}

QVX_exception_ QVX_UStringCopy(QVX_UString source, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString* out = qvx::ResultPointer(result);
    // Publish takes its text by value, so the source's units are copied here and the source is
    // left as it was.
    qvx::Publish(qvx::StringOf(source).units, out);
  });
}

// A count of -1 means the text ends at the first zero unit. With any other count exactly that many
// units are taken, zeros among them included.
QVX_exception_ QVX_UStringCreateFromSubstring(const QVX_Unicode* units, int count, QVX_UString* result) {
  return qvx::Call(__func__, {LogText::Units(units, count)}, [&] {
    QVX_UString* out = qvx::ResultPointer(result);
    if (count < -1) throw Failure{"negative count"};
    // Null is accepted only with a count of 0; with -1 the scan below would read through it.
    if (units == nullptr && count != 0) throw Failure{"null units"};
    std::size_t size = 0;
    if (count == -1) {
      while (units[size] != 0) {
        // Reached only when INT_MAX units have gone by without a zero, so a text of exactly
        // INT_MAX units still passes. The limit keeps the length within the int that
        // QVX_UStringGetLength returns.
        if (size == INT_MAX) throw Failure{"string too long"};
        ++size;
      }
    } else {
      size = static_cast<std::size_t>(count);
    }
    // For size 0 an empty string is built directly, because units may be null then.
    qvx::Publish(size ? std::u16string(reinterpret_cast<const char16_t*>(units), size) : std::u16string(), out);
  });
}

namespace {
// Shared by the plain and the secret call, which differ only in what they hand to the log. All
// arguments are checked before the bytes are read, and the handle is made last, so a refused
// encoding leaves no handle behind.
void FromCharString(const char* bytes, int length, enum QVX_TextEncoding encoding, QVX_UString* result) {
  QVX_UString* out = qvx::ResultPointer(result);
  if (length < -1) throw Failure{"negative length"};
  if (bytes == nullptr && length != 0) throw Failure{"null bytes"};
  const std::size_t size = length == -1 ? std::strlen(bytes) : static_cast<std::size_t>(length);
  // A C caller may pass any int; read the bits without going through the
  // enum's value range.
  int code = 0;
  static_assert(sizeof code == sizeof encoding);
  std::memcpy(&code, &encoding, sizeof code);
  std::u16string units;
  if (!qvx::text::Decode(reinterpret_cast<const unsigned char*>(bytes), size, code, units)) {
    throw Failure{"unsupported text encoding " + std::to_string(code)};
  }
  // Decoding yields at most one unit per byte and a given length already fits an int, so only a
  // text measured by strlen can get here with too many units.
  if (units.size() > INT_MAX) throw Failure{"string too long"};
  qvx::Publish(std::move(units), out);
}
}  // namespace

QVX_exception_ QVX_UStringCreateFromCharString(const char* bytes, int length, enum QVX_TextEncoding encoding,
                                               QVX_UString* result) {
  return qvx::Call(__func__, {LogText(bytes, length)}, [&] { FromCharString(bytes, length, encoding, result); });
}

// The same for a text that is a secret (a password): the log records the
// call without its text.
QVX_exception_ QVX_UStringCreateFromSecret(const char* bytes, int length, enum QVX_TextEncoding encoding,
                                           QVX_UString* result) {
  return qvx::Call(__func__, qvx::kSecret, {}, [&] { FromCharString(bytes, length, encoding, result); });
}

QVX_exception_ QVX_UStringDestroy(QVX_UString str) {
  return qvx::Call(__func__, {}, [&] {
    if (str == nullptr) return;  // destroying no string does nothing
    // Serials are not reused, so destroying the same handle twice fails the second time and cannot
    // hit a newer string.
    if (!qvx::Registry::Instance().Release(qvx::token::From(str), qvx::Kind::UString)) {
      throw Failure{"invalid string handle"};
    }
  });
}

QVX_exception_ QVX_UStringAssignUString(QVX_UString str, QVX_UString source) {
  return qvx::Call(__func__, {}, [&] {
    // Both handles are resolved before anything changes, so a bad source leaves the target's text
    // alone. The target keeps its handle and gets a copy of the units.
    qvx::StringObject& target = qvx::StringOf(str);
    const qvx::StringObject& from = qvx::StringOf(source);
    if (&target != &from) target.units = from.units;
  });
}

QVX_exception_ QVX_UStringGetLength(QVX_UString str, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = qvx::Required(result, "null result pointer");
    // Counts UTF-16 units, not characters: U+1F600 alone has length 2.
    const std::size_t size = qvx::StringOf(str).units.size();
    if (size > INT_MAX) throw Failure{"string too long"};
    out = static_cast<int>(size);
  });
}

// Reports the full UTF-8 size in *count, without the terminator and whatever the buffer holds, so
// a caller can pass a null buffer with size 0 to measure, then call again with count + 1 bytes.
QVX_exception_ QVX_UStringConvertToUtf8(QVX_UString str, char* buffer, int size, QVX_Bool terminate, int* count) {
  return qvx::Call(__func__, {}, [&] {
    int& needed_out = qvx::Required(count, "null count pointer");
    const qvx::StringObject& string = qvx::StringOf(str);
    if (size < 0) throw Failure{"negative buffer size"};
    if (buffer == nullptr && size > 0) throw Failure{"null buffer"};
    const std::size_t needed = qvx::text::Utf8Size(string.units);
    if (needed > INT_MAX) throw Failure{"string too long"};
    if (buffer != nullptr) {
      const auto capacity = static_cast<std::size_t>(size);
      const std::size_t written = qvx::text::EncodeUtf8(string.units, buffer, capacity);
      // The zero is added only if room is left. A euro sign needs 3 bytes: size 4 stores them and
      // the zero, size 3 stores them without it, and size 2 stores just the zero, with *count at 3
      // each time.
      if (terminate && written < capacity) buffer[written] = '\0';
    }
    needed_out = static_cast<int>(needed);
  });
}

}  // extern "C"
