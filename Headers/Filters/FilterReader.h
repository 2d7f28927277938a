// korvane::Filters::FilterReader: reads a filter's bytes one after another.
// It owns its core reader and knows its filter by handle only: the filter
// must outlive the reader, and the reader never releases it.
#pragma once

#include "Headers/Filters/Filter.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {
namespace Filters {

class FilterReader {
 public:
  FilterReader() : m_impl(nullptr) { Check(QVX_FilterReaderCreate(nullptr, &m_impl)); }
  FilterReader(Filter& filter) : m_impl(nullptr) { Check(QVX_FilterReaderCreate(filter.m_impl, &m_impl)); }
  FilterReader(const FilterReader&) = delete;
  FilterReader& operator=(const FilterReader&) = delete;
  ~FilterReader() {
    if (m_impl) QVX_FilterReaderDestroy(m_impl);
    m_impl = nullptr;
  }

  int Get() {
    QVX_Int32 byte = 0;
    Check(QVX_FilterReaderGet(m_impl, &byte));
    return byte;
  }
  int Peek() {
    QVX_Int32 byte = 0;
    Check(QVX_FilterReaderPeek(m_impl, &byte));
    return byte;
  }

  // Up to `count` bytes, fewer only at the end of the data. The buffer
  // grows with what the filter delivers, a chunk at a time, so a count far
  // beyond the data costs no more than the data; a count that is negative
  // as a signed number (a negative script integer) is refused before
  // anything is read or allocated.
  std::vector<unsigned char> Read(size_t count) {
    if (count > static_cast<size_t>(PTRDIFF_MAX)) {
      const std::string message = "count " + std::to_string(static_cast<long long>(count)) + " is negative";
      throw Common::Exception("count <= PTRDIFF_MAX", __LINE__, __FILE__, "FilterReader::Read", message.c_str());
    }
    std::vector<unsigned char> buffer;
    size_t total = 0;
    while (total < count) {
      const size_t step = std::min(count - total, kReadChunk);
      buffer.resize(total + step);
      QVX_Size got = 0;
      Check(QVX_FilterReaderRead(m_impl, buffer.data() + total, step, &got));
      total += got;
      if (got < step) break;
    }
    buffer.resize(total);
    return buffer;
  }

  void AttachFilter(Filter& filter) { Check(QVX_FilterReaderAttachFilter(m_impl, filter.m_impl)); }
  // A view of the filter read from.
  Filter GetAttachedFilter() {
    QVX_Filter handle = nullptr;
    Check(QVX_FilterReaderGetAttachedFilter(m_impl, &handle));
    return Filter(handle, false);
  }
  void Seek(ptrdiff_t offset, Filter::ReferencePos origin) {
    Check(QVX_FilterReaderSeek(m_impl, offset, static_cast<int>(origin)));
  }
  ptrdiff_t Tell() {
    QVX_Ptrdiff position = 0;
    Check(QVX_FilterReaderTell(m_impl, &position));
    return position;
  }
  QVX_UInt64 Count() {
    QVX_UInt64 count = 0;
    Check(QVX_FilterReaderCount(m_impl, &count));
    return count;
  }
  void Flush() { Check(QVX_FilterReaderFlush(m_impl)); }
  void FlushAll() { Check(QVX_FilterReaderFlushAll(m_impl)); }

  QVX_FilterReader m_impl;

 private:
  static constexpr size_t kReadChunk = size_t{1} << 20;
};

}  // namespace Filters
}  // namespace korvane
