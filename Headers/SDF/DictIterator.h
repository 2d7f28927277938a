// korvane::SDF::DictIterator: owns one core iterator over the entries of a
// dictionary (or of a name or number tree). A copy is a second core iterator
// at the same position; each core iterator is released once, by its owner.
#pragma once

#include "Headers/Common/Exception.h"

namespace korvane {
namespace SDF {

class Obj;

class DictIterator {
 public:
  // Adopts the handle: this iterator now releases it.
  DictIterator(QVX_DictIterator impl) : mp_impl(impl) {}
  DictIterator(const DictIterator& other) : mp_impl(nullptr) { Check(QVX_DictIteratorAssign(other.mp_impl, &mp_impl)); }
  DictIterator& operator=(const DictIterator&) = delete;
  ~DictIterator() {
    if (mp_impl) QVX_DictIteratorDestroy(mp_impl);
    mp_impl = nullptr;
  }

  bool HasNext() {
    QVX_Bool result = 0;
    Check(QVX_DictIteratorHasNext(mp_impl, &result));
    return result != 0;
  }
  inline Obj Key();
  inline Obj Value();
  void Next() { Check(QVX_DictIteratorNext(mp_impl)); }
  // Releases the core iterator now; on failure the handle stays, so the
  // destructor still releases it.
  void Destroy() {
    Check(QVX_DictIteratorDestroy(mp_impl));
    mp_impl = nullptr;
  }

  QVX_DictIterator mp_impl;
};

typedef DictIterator NameTreeIterator;
typedef DictIterator NumberTreeIterator;

}  // namespace SDF
}  // namespace korvane

// Key and Value are defined with Obj.
#include "Headers/SDF/Obj.h"
