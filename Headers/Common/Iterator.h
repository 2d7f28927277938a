// korvane::Common::Iterator: a walk over a sequence that the core holds. The
// object owns one core iterator (mp_impl) and turns each operation into one
// core call. Copies and assignments ask the core for an iterator of their own;
// the adopting constructor takes a handle without a core call and owns it.
//
// The int instance (the graphics-state change list) reads the integer out of
// the core's storage; every other instance hands out a reference into it,
// valid while the core iterator stands on that element.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"

namespace korvane {
namespace Common {

// Where the iterator's own errors say they come from.
namespace iterator_detail {
inline constexpr const char* kFile = "Headers/Common/Iterator";
inline constexpr const char* kNull = "Null Iterator";

[[noreturn]] inline void Null(const char* condition, int line, const char* function) {
  throw Exception(condition, line, kFile, function, kNull, 0);
}
}  // namespace iterator_detail

template <class T>
class Iterator {
 public:
  Iterator() : mp_impl(nullptr) {}
  Iterator(QVX_Iterator impl) : mp_impl(impl) {}
  Iterator(const Iterator& c) : mp_impl(nullptr) { Check(QVX_IteratorAssign(c.mp_impl, &mp_impl)); }
  Iterator& operator=(const Iterator& other) {
    Check(QVX_IteratorAssign(other.mp_impl, &mp_impl));
    return *this;
  }
  ~Iterator() {
    if (mp_impl) {
      QVX_IteratorDestroy(mp_impl);
      mp_impl = nullptr;
    }
  }

  // Releases the core iterator now; on a core error the handle is kept.
  void Destroy() {
    Check(QVX_IteratorDestroy(mp_impl));
    mp_impl = nullptr;
  }

  void Next() {
    if (!mp_impl) iterator_detail::Null("mp_impl", 42, "Next");
    Check(QVX_IteratorNext(mp_impl));
  }

  T& Current() {
    if (!mp_impl) iterator_detail::Null("mp_impl", 51, "Current");
    void* address = nullptr;
    Check(QVX_IteratorCurrent(mp_impl, &address));
    return *static_cast<T*>(address);
  }

  bool HasNext() {
    if (!mp_impl) iterator_detail::Null("mp_impl", 62, "HasNext");
    QVX_Bool flag = 0;
    Check(QVX_IteratorHasNext(mp_impl, &flag));
    return flag != 0;
  }

  QVX_Iterator mp_impl;
};

template <>
class Iterator<int> {
 public:
  Iterator() : mp_impl(nullptr) {}
  Iterator(QVX_Iterator impl) : mp_impl(impl) {}
  Iterator(const Iterator& c) : mp_impl(nullptr) {
    if (!c.mp_impl) iterator_detail::Null("c.mp_impl", 149, "Iterator");
    Check(QVX_IteratorAssign(c.mp_impl, &mp_impl));
  }
  Iterator& operator=(const Iterator& other) {
    if (!other.mp_impl) iterator_detail::Null("other.mp_impl", 141, "operator=");
    Check(QVX_IteratorAssign(other.mp_impl, &mp_impl));
    return *this;
  }
  ~Iterator() {
    if (mp_impl) {
      QVX_IteratorDestroy(mp_impl);
      mp_impl = nullptr;
    }
  }

  void Destroy() {
    Check(QVX_IteratorDestroy(mp_impl));
    mp_impl = nullptr;
  }

  void Next() {
    if (!mp_impl) iterator_detail::Null("mp_impl", 119, "Next");
    Check(QVX_IteratorNext(mp_impl));
  }

  int Current() {
    if (!mp_impl) iterator_detail::Null("mp_impl", 125, "Current");
    void* address = nullptr;
    Check(QVX_IteratorCurrent(mp_impl, &address));
    return *static_cast<const int*>(address);
  }

  bool HasNext() {
    if (!mp_impl) iterator_detail::Null("mp_impl", 133, "HasNext");
    QVX_Bool flag = 0;
    Check(QVX_IteratorHasNext(mp_impl, &flag));
    return flag != 0;
  }

  QVX_Iterator mp_impl;
};

}  // namespace Common

typedef unsigned int UInt32;

namespace PDF {
typedef Common::Iterator<int> GSChangesIterator;
typedef QVX_chardata CharData;
typedef Common::Iterator<QVX_chardata> CharIterator;
}  // namespace PDF

}  // namespace korvane
