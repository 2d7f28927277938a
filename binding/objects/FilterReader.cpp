// korvane::Filters::FilterReader: reading a filter. A reader keeps the
// resource of the filter it reads alive for as long as it reads it.
#include "Headers/Filters/FilterReader.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Filters::Filter;
using korvane::Filters::FilterReader;

namespace {
// The bytes read as a binary string, zero bytes included.
std::string read(FilterReader& reader, size_t count) {
  const std::vector<unsigned char> bytes = reader.Read(count);
  return std::string(bytes.begin(), bytes.end());
}
void seek(FilterReader& reader, Position offset, Filter::ReferencePos origin) { reader.Seek(offset.value, origin); }
Position tell(FilterReader& reader) { return Position{reader.Tell()}; }
}  // namespace

VLM_CLASS(FilterReader) {
  c.add(overloaded<"new_FilterReader", Ctor<FilterReader>, Holding<Ctor<FilterReader, Filter&>, -1, 0>>());
  c.add(method<"FilterReader_Get", &FilterReader::Get>());
  c.add(method<"FilterReader_Peek", &FilterReader::Peek>());
  c.add(flat<"FilterReader_Read", SelfFunction<&read>>());
  c.add(flat<"FilterReader_AttachFilter", Holding<Method<&FilterReader::AttachFilter>, 0, 1>>());
  c.add(method<"FilterReader_GetAttachedFilter", &FilterReader::GetAttachedFilter>());
  c.add(flat<"FilterReader_Seek", SelfFunction<&seek>>());
  c.add(flat<"FilterReader_Tell", SelfFunction<&tell>>());
  c.add(method<"FilterReader_Count", &FilterReader::Count>());
  c.add(method<"FilterReader_Flush", &FilterReader::Flush>());
  c.add(method<"FilterReader_FlushAll", &FilterReader::FlushAll>());
  // A handle stored is released by this reader from then on; the one held
  // before is not released.
  member<"FilterReader_m_impl_set", "FilterReader_m_impl_get", &FilterReader::m_impl>(c);
  c.deletes<FilterReader>();
  boxes<QVX_FilterReader>();
}

}  // namespace vlm
