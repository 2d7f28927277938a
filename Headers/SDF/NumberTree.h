// korvane::SDF::NumberTree: a view of one number tree of a document, mapping
// 32-bit integer keys to objects; built like NameTree, whose handle rules it
// shares.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/SDF/DictIterator.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace SDF {

// Looks up, walks and edits the entries by handing mp_tree and an integer key or an iterator to
// the core. The error of a call goes through Check before its result is used, so a failed call
// throws instead of returning a half-filled answer. Iterators come back owned by the caller,
// values as plain Obj views.
class NumberTree {
 public:
  NumberTree(Obj root) : mp_tree(nullptr) { Check(QVX_NumberTreeCreate(root.mp_obj, &mp_tree)); }
  NumberTree(const NumberTree& other) : mp_tree(nullptr) { Check(QVX_NumberTreeCopy(other.mp_tree, &mp_tree)); }
  NumberTree& operator=(const NumberTree&) = delete;

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_NumberTreeIsValid(mp_tree, &result));
    return result != 0;
  }
  NumberTreeIterator GetIterator() const {
    QVX_DictIterator result = nullptr;
    Check(QVX_NumberTreeGetIteratorBegin(mp_tree, &result));
    return NumberTreeIterator(result);
  }
  NumberTreeIterator GetIterator(int key) const {
    QVX_DictIterator result = nullptr;
    Check(QVX_NumberTreeGetIterator(mp_tree, key, &result));
    return NumberTreeIterator(result);
  }
  Obj GetValue(int key) const {
    QVX_Obj result = nullptr;
    Check(QVX_NumberTreeGetValue(mp_tree, key, &result));
    return Obj(result);
  }
  void Put(int key, Obj value) { Check(QVX_NumberTreePut(mp_tree, key, value.mp_obj)); }
  // Taken by reference, so the caller's iterator serves the call itself; passing it by value would
  // make a second core iterator just for the erase.
  void Erase(DictIterator& position) { Check(QVX_NumberTreeErase(mp_tree, position.mp_impl)); }
  void Erase(int key) { Check(QVX_NumberTreeEraseKey(mp_tree, key)); }
  Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_NumberTreeGetSDFObj(mp_tree, &result));
    return Obj(result);
  }

  // Null only until a constructor's core call fills it.
  QVX_NumberTree mp_tree;
};

}  // namespace SDF
}  // namespace korvane
