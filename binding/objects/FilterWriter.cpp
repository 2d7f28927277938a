// korvane::Filters::FilterWriter: writing into a filter. A writer keeps the
// resource of the filter it writes into alive for as long as it writes it.
#include "Headers/Filters/FilterWriter.h"

#include "binding/runtime/Declare.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vlm {
using korvane::Filters::Filter;
using korvane::Filters::FilterReader;
using korvane::Filters::FilterWriter;

namespace {

// A 64-bit integer argument: a float truncated toward zero (for the
// unsigned form, from 2^63 up as an unsigned value; beyond the type's range
// the nearest end of it, NaN 0); a string that is nothing but a base-10
// integer within the type, that integer; any other value the engine's
// integer conversion.
template <class T>
struct Wide {
  T value;
};

template <class T>
bool parse_decimal(const char* bytes, size_t length, T& out) {
  if (length == 0) return false;
  size_t i = 0;
  const bool negative = bytes[0] == '-';
  if (bytes[0] == '-' || bytes[0] == '+') ++i;
  if (i == length) return false;
  unsigned long long magnitude = 0;
  for (; i < length; ++i) {
    if (bytes[i] < '0' || bytes[i] > '9') return false;
    const unsigned d = static_cast<unsigned>(bytes[i] - '0');
    if (magnitude > (ULLONG_MAX - d) / 10) return false;
    magnitude = magnitude * 10 + d;
  }
  if constexpr (std::is_signed_v<T>) {
    const unsigned long long limit = negative ? static_cast<unsigned long long>(INT64_MAX) + 1 : INT64_MAX;
    if (magnitude > limit) return false;
    out = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
  } else {
    if (negative && magnitude != 0) return false;
    out = static_cast<T>(magnitude);
  }
  return true;
}

template <class T>
T from_double(double d) {
  if (std::isnan(d)) return 0;
  constexpr double two63 = 9223372036854775808.0;
  if constexpr (std::is_signed_v<T>) {
    if (d >= two63) return INT64_MAX;
    if (d < -two63) return INT64_MIN;
    return static_cast<T>(d);
  } else {
    if (d >= 2 * two63) return UINT64_MAX;
    if (d >= two63) return static_cast<T>(d);
    if (d < -two63) return static_cast<T>(INT64_MIN);
    return static_cast<T>(static_cast<std::int64_t>(d));
  }
}

void write_int64(FilterWriter& writer, Wide<QVX_Int64> value) { writer.WriteInt(value.value); }
void write_uint64(FilterWriter& writer, Wide<QVX_UInt64> value) { writer.WriteInt(value.value); }
// Every byte of the string, zero bytes included.
size_t write_buffer(FilterWriter& writer, const std::string& bytes) {
  return writer.WriteBuffer(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}
void write_line(FilterWriter& writer, const char* line) { writer.WriteLine(line); }
void seek(FilterWriter& writer, Position offset, Filter::ReferencePos origin) { writer.Seek(offset.value, origin); }
Position tell(FilterWriter& writer) { return Position{writer.Tell()}; }

}  // namespace

template <class T>
struct Arg<Wide<T>> {
  T value = 0;
  static bool kind(zval* z) { return z->type == IS_LONG; }
  bool load(const char*, int, zval** slot) {
    zval* z = *slot;
    if (z->type == IS_DOUBLE) {
      value = from_double<T>(z->value.dval);
      return true;
    }
    if (z->type == IS_STRING && z->value.str.len > 0 &&
        parse_decimal(z->value.str.val, static_cast<size_t>(z->value.str.len), value))
      return true;
    value = static_cast<T>(arg_long(slot));
    return true;
  }
  void make() {}
  Wide<T> get() { return Wide<T>{value}; }
};

VLM_CLASS(FilterWriter) {
  using FW = FilterWriter;
  c.add(overloaded<"new_FilterWriter", Ctor<FW>, Holding<Ctor<FW, Filter&>, -1, 0>>());
  c.add(method<"FilterWriter_WriteUChar", &FW::WriteUChar>());
  c.add(method<"FilterWriter_WriteInt16", static_cast<void (FW::*)(QVX_Int16)>(&FW::WriteInt)>());
  c.add(method<"FilterWriter_WriteUInt16", static_cast<void (FW::*)(QVX_UInt16)>(&FW::WriteInt)>());
  c.add(method<"FilterWriter_WriteInt32", static_cast<void (FW::*)(QVX_Int32)>(&FW::WriteInt)>());
  c.add(method<"FilterWriter_WriteUInt32", static_cast<void (FW::*)(QVX_UInt32)>(&FW::WriteInt)>());
  c.add(flat<"FilterWriter_WriteInt64", SelfFunction<&write_int64>>());
  c.add(flat<"FilterWriter_WriteUInt64", SelfFunction<&write_uint64>>());
  c.add(overloaded<"FilterWriter_WriteString",
                   Method<static_cast<void (FW::*)(const std::string&)>(&FW::WriteString)>>());
  c.add(method<"FilterWriter_WriteFilter", &FW::WriteFilter>());
  // Text alone ends the line with 13; a third string gives its first byte.
  c.add(overloaded<"FilterWriter_WriteLine", SelfFunction<&write_line>, Method<&FW::WriteLine>>());
  c.add(flat<"FilterWriter_WriteBuffer", SelfFunction<&write_buffer>>());
  c.add(flat<"FilterWriter_AttachFilter", Holding<Method<&FW::AttachFilter>, 0, 1>>());
  c.add(method<"FilterWriter_GetAttachedFilter", &FW::GetAttachedFilter>());
  c.add(flat<"FilterWriter_Seek", SelfFunction<&seek>>());
  c.add(flat<"FilterWriter_Tell", SelfFunction<&tell>>());
  c.add(method<"FilterWriter_Count", &FW::Count>());
  c.add(method<"FilterWriter_Flush", &FW::Flush>());
  c.add(method<"FilterWriter_FlushAll", &FW::FlushAll>());
  // A handle stored is released by this writer from then on; the one held
  // before is not released.
  member<"FilterWriter_m_impl_set", "FilterWriter_m_impl_get", &FW::m_impl>(c);
  c.deletes<FW>();
  boxes<QVX_FilterWriter>();
}

}  // namespace vlm
