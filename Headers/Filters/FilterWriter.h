// korvane::Filters::FilterWriter: writes into a filter piece after piece.
// It owns its core writer and knows its filter by handle only: the filter
// must outlive the writer, and the writer never releases it.
#pragma once

#include "Headers/Filters/FilterReader.h"

#include <string>
#include <vector>

namespace korvane {
namespace Filters {

class FilterWriter {
 public:
  FilterWriter() : m_impl(nullptr) { Check(QVX_FilterWriterCreate(nullptr, &m_impl)); }
  FilterWriter(Filter& filter) : m_impl(nullptr) { Check(QVX_FilterWriterCreate(filter.m_impl, &m_impl)); }
  FilterWriter(const FilterWriter&) = delete;
  FilterWriter& operator=(const FilterWriter&) = delete;
  ~FilterWriter() {
    if (m_impl) QVX_FilterWriterDestroy(m_impl);
    m_impl = nullptr;
  }

  void WriteUChar(unsigned char value) { Check(QVX_FilterWriterWriteUChar(m_impl, value)); }
  void WriteInt(QVX_Int16 value) { Check(QVX_FilterWriterWriteInt16(m_impl, value)); }
  void WriteInt(QVX_UInt16 value) { Check(QVX_FilterWriterWriteUInt16(m_impl, value)); }
  void WriteInt(QVX_Int32 value) { Check(QVX_FilterWriterWriteInt32(m_impl, value)); }
  void WriteInt(QVX_UInt32 value) { Check(QVX_FilterWriterWriteUInt32(m_impl, value)); }
  void WriteInt(QVX_Int64 value) { Check(QVX_FilterWriterWriteInt64(m_impl, value)); }
  void WriteInt(QVX_UInt64 value) { Check(QVX_FilterWriterWriteUInt64(m_impl, value)); }
  // Text reaches the core zero-terminated: writing stops before a zero byte.
  void WriteString(const std::string& str) { Check(QVX_FilterWriterWriteString(m_impl, str.c_str())); }
  void WriteString(const char* str) { Check(QVX_FilterWriterWriteString(m_impl, str)); }
  void WriteFilter(FilterReader& reader) { Check(QVX_FilterWriterWriteFilter(m_impl, reader.m_impl)); }
  void WriteLine(const char* line, char eol = 0x0D) {
    Check(QVX_FilterWriterWriteLine(m_impl, line, static_cast<QVX_Int8>(eol)));
  }
  // Every byte, zero bytes included; the count the core wrote.
  size_t WriteBuffer(std::vector<unsigned char> buf) {
    QVX_Size written = 0;
    Check(QVX_FilterWriterWriteBuffer(m_impl, reinterpret_cast<const char*>(buf.data()), buf.size(), &written));
    return written;
  }

  void AttachFilter(Filter& filter) { Check(QVX_FilterWriterAttachFilter(m_impl, filter.m_impl)); }
  // A view of the filter written into.
  Filter GetAttachedFilter() {
    QVX_Filter handle = nullptr;
    Check(QVX_FilterWriterGetAttachedFilter(m_impl, &handle));
    return Filter(handle, false);
  }
  void Seek(ptrdiff_t offset, Filter::ReferencePos origin) {
    Check(QVX_FilterWriterSeek(m_impl, offset, static_cast<int>(origin)));
  }
  ptrdiff_t Tell() {
    QVX_Ptrdiff position = 0;
    Check(QVX_FilterWriterTell(m_impl, &position));
    return position;
  }
  QVX_UInt64 Count() {
    QVX_UInt64 count = 0;
    Check(QVX_FilterWriterCount(m_impl, &count));
    return count;
  }
  void Flush() { Check(QVX_FilterWriterFlush(m_impl)); }
  void FlushAll() { Check(QVX_FilterWriterFlushAll(m_impl)); }

  QVX_FilterWriter m_impl;
};

}  // namespace Filters
}  // namespace korvane
