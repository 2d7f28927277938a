// korvane::Filters::Filter: a handle to one filter of the core (a source, a
// sink, or an encoder or decoder chained onto another filter) with a flag
// that says whether this object releases it. Copying and assignment move
// the flag: at most one object owns a core filter, every earlier holder
// keeps the handle as a view. A filter passed by value is thereby handed
// over; what the callee then does with it is one of three patterns:
//  - consume (encoders, documents, stream data): the flag is cleared before
//    the core call, and the core keeps the filter (releasing it itself when
//    the call fails);
//  - attach (AttachFilter): the flag is cleared after the core call
//    succeeded; after a failure the parameter releases the filter;
//  - use for the call (saving into a filter): the parameter releases the
//    filter when the call ends.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"

#include <cstddef>

namespace korvane {
namespace Filters {

class Filter {
 public:
  // Any int converts: an origin the core does not know is its error.
  enum ReferencePos : int { e_begin = e_qvx_begin, e_cur = e_qvx_cur, e_end = e_qvx_end };

  // Empty: no filter, flag set.
  Filter() : m_impl(nullptr), m_owner(true) {}
  Filter(QVX_Filter impl, bool is_owner) : m_impl(impl), m_owner(is_owner) {}
  // The moving copy: this object takes the handle and, when the source
  // owned the filter, the ownership; the source is left a view.
  Filter(const Filter& copy) : m_impl(copy.m_impl), m_owner(copy.m_owner) { copy.m_owner = false; }
  // The moving assignment: a filter this object owns is released first
  // (also a null one); when that fails the exception leaves this object as
  // it was.
  Filter& operator=(const Filter& other) {
    if (this == &other) return *this;
    if (m_owner) {
      Check(QVX_FilterDestroy(m_impl));
      m_impl = nullptr;
    }
    m_impl = other.m_impl;
    m_owner = other.m_owner;
    other.m_owner = false;
    return *this;
  }
  ~Filter() {
    if (m_owner && m_impl) QVX_FilterDestroy(m_impl);
    m_impl = nullptr;
  }

  // Releases an owned filter now; the flag stays set. A view does nothing.
  void Destroy() {
    if (m_owner) {
      Check(QVX_FilterDestroy(m_impl));
      m_impl = nullptr;
    }
  }

  // The attach pattern: the chain keeps the filter once the core took it.
  void AttachFilter(Filter attach_filter) {
    Check(QVX_FilterAttachFilter(m_impl, attach_filter.m_impl));
    attach_filter.m_owner = false;
  }
  Filter ReleaseAttachedFilter() { return Made(QVX_FilterReleaseAttachedFilter, true); }
  Filter GetAttachedFilter() { return Made(QVX_FilterGetAttachedFilter, false); }
  Filter GetSourceFilter() { return Made(QVX_FilterGetSourceFilter, false); }

  const char* GetName() const {
    const char* name = nullptr;
    Check(QVX_FilterGetName(m_impl, &name));
    return name;
  }
  const char* GetDecodeName() const {
    const char* name = nullptr;
    Check(QVX_FilterGetDecodeName(m_impl, &name));
    return name;
  }

  size_t Size() {
    QVX_Size size = 0;
    Check(QVX_FilterSize(m_impl, &size));
    return size;
  }
  void Consume(size_t num_bytes) { Check(QVX_FilterConsume(m_impl, num_bytes)); }
  size_t Count() {
    QVX_Size count = 0;
    Check(QVX_FilterCount(m_impl, &count));
    return count;
  }
  size_t SetCount(size_t new_count) {
    QVX_Size count = 0;
    Check(QVX_FilterSetCount(m_impl, new_count, &count));
    return count;
  }
  void SetStreamLength(size_t bytes) { Check(QVX_FilterSetStreamLength(m_impl, bytes)); }
  void Flush() { Check(QVX_FilterFlush(m_impl)); }
  void FlushAll() { Check(QVX_FilterFlushAll(m_impl)); }
  bool IsInputFilter() {
    QVX_Bool flag = 0;
    Check(QVX_FilterIsInputFilter(m_impl, &flag));
    return flag != 0;
  }
  bool CanSeek() {
    QVX_Bool flag = 0;
    Check(QVX_FilterCanSeek(m_impl, &flag));
    return flag != 0;
  }
  void Seek(ptrdiff_t offset, ReferencePos origin) {
    Check(QVX_FilterSeek(m_impl, offset, static_cast<int>(origin)));
  }
  ptrdiff_t Tell() {
    QVX_Ptrdiff position = 0;
    Check(QVX_FilterTell(m_impl, &position));
    return position;
  }
  Filter CreateInputIterator() { return Made(QVX_FilterCreateInputIterator, true); }
  UString GetFilePath() const {
    QVX_UString path = nullptr;
    Check(QVX_FilterGetFilePath(m_impl, &path));
    return UString(path);
  }
  void WriteToFile(const UString& path, bool append) {
    Check(QVX_FilterWriteToFile(m_impl, path.mp_string, append ? 1 : 0));
  }

  QVX_Filter m_impl;
  // Mutable: the moving copy takes the flag from a filter given as const.
  mutable bool m_owner;

 private:
  Filter Made(QVX_exception_ (*call)(QVX_Filter, QVX_Filter*), bool owning) {
    QVX_Filter handle = nullptr;
    Check(call(m_impl, &handle));
    return Filter(handle, owning);
  }
};

}  // namespace Filters
}  // namespace korvane
