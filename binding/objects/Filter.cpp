// korvane::Filters::Filter: filter chains and their hand-over (HandOver.h).
#include "Headers/Filters/Filter.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Filters::Filter;

namespace {
// Positions cross in boxes only.
void seek(Filter& filter, Position offset, Filter::ReferencePos origin) { filter.Seek(offset.value, origin); }
Position tell(Filter& filter) { return Position{filter.Tell()}; }
// A path holding a zero byte is refused (Path).
void write_to_file(Filter& filter, Path path, bool append) { filter.WriteToFile(path, append); }
}  // namespace

VLM_CLASS(Filter) {
  // A filter argument moves its ownership into the new object; a boxed
  // handle is adopted with the flag given. The filter form is tried first,
  // so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Filter", Ctor<Filter>, Ctor<Filter, const Filter&>, Ctor<Filter, QVX_Filter, bool>>());
  c.add(method<"Filter_AttachFilter", &Filter::AttachFilter>());
  c.add(method<"Filter_ReleaseAttachedFilter", &Filter::ReleaseAttachedFilter>());
  c.add(method<"Filter_GetAttachedFilter", &Filter::GetAttachedFilter>());
  c.add(method<"Filter_GetSourceFilter", &Filter::GetSourceFilter>());
  c.add(method<"Filter_GetName", &Filter::GetName>());
  c.add(method<"Filter_GetDecodeName", &Filter::GetDecodeName>());
  c.add(method<"Filter_Size", &Filter::Size>());
  c.add(method<"Filter_Consume", &Filter::Consume>());
  c.add(method<"Filter_Count", &Filter::Count>());
  c.add(method<"Filter_SetCount", &Filter::SetCount>());
  c.add(method<"Filter_SetStreamLength", &Filter::SetStreamLength>());
  c.add(method<"Filter_Flush", &Filter::Flush>());
  c.add(method<"Filter_FlushAll", &Filter::FlushAll>());
  c.add(method<"Filter_IsInputFilter", &Filter::IsInputFilter>());
  c.add(method<"Filter_CanSeek", &Filter::CanSeek>());
  c.add(flat<"Filter_Seek", SelfFunction<&seek>>());
  c.add(flat<"Filter_Tell", SelfFunction<&tell>>());
  c.add(method<"Filter_CreateInputIterator", &Filter::CreateInputIterator>());
  c.add(method<"Filter_GetFilePath", &Filter::GetFilePath>());
  c.add(method<"Filter_Destroy", &Filter::Destroy>());
  c.add(flat<"Filter_WriteToFile", SelfFunction<&write_to_file>>());
  // The handle read out comes in a box of its own, which never releases the
  // filter; a handle stored replaces the one held, releasing nothing and
  // leaving the flag as it was.
  member<"Filter_m_impl_set", "Filter_m_impl_get", &Filter::m_impl>(c);
  member<"Filter_m_owner_set", "Filter_m_owner_get", &Filter::m_owner>(c);

  c.constant("Filter_e_begin", Filter::e_begin);
  c.constant("Filter_e_end", Filter::e_end);
  c.constant("Filter_e_cur", Filter::e_cur);
  c.deletes<Filter>();
  boxes<QVX_Filter>();
  boxes<Position>();
}

}  // namespace vlm
