// korvane::SDF::NameTree: a view of one name tree of a document, mapping
// byte-string keys to objects. The core owns tree handles (one per tree
// root, going with it), so the class never releases its handle; a copy asks
// the core for the tree's handle again.
#pragma once

#include <string>

#include "Headers/Common/Exception.h"
#include "Headers/SDF/DictIterator.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace SDF {

class NameTree {
 public:
  // The tree rooted at a dictionary.
  NameTree(Obj root) : mp_tree(nullptr) { Check(QVX_NameTreeCreateFromObj(root.mp_obj, &mp_tree)); }
  NameTree(const NameTree& other) : mp_tree(nullptr) { Check(QVX_NameTreeCopy(other.mp_tree, &mp_tree)); }
  NameTree& operator=(const NameTree&) = delete;

  // The tree under `name` in the document's /Names dictionary, made where
  // it is missing (Create); or the tree when it is there, an invalid one
  // otherwise (Find). The name is read up to its first zero byte.
  static NameTree Create(SDFDoc& doc, const std::string& name) {
    NameTree tree;
    Check(QVX_NameTreeCreate(doc.mp_doc, name.c_str(), &tree.mp_tree));
    return tree;
  }
  static NameTree Find(SDFDoc& doc, const std::string& name) {
    NameTree tree;
    Check(QVX_NameTreeFind(doc.mp_doc, name.c_str(), &tree.mp_tree));
    return tree;
  }

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_NameTreeIsValid(mp_tree, &result));
    return result != 0;
  }

  NameTreeIterator GetIterator() const {
    QVX_DictIterator result = nullptr;
    Check(QVX_NameTreeGetIteratorBegin(mp_tree, &result));
    return NameTreeIterator(result);
  }
  NameTreeIterator GetIterator(const unsigned char* key, int key_size) const {
    QVX_DictIterator result = nullptr;
    Check(QVX_NameTreeGetIterator(mp_tree, key, key_size, &result));
    return NameTreeIterator(result);
  }
  Obj GetValue(const unsigned char* key, int key_size) const {
    QVX_Obj result = nullptr;
    Check(QVX_NameTreeGetValue(mp_tree, key, key_size, &result));
    return Obj(result);
  }
  void Put(const unsigned char* key, int key_size, Obj value) {
    Check(QVX_NameTreePut(mp_tree, key, key_size, value.mp_obj));
  }
  void Erase(DictIterator& position) { Check(QVX_NameTreeErase(mp_tree, position.mp_impl)); }
  void Erase(const unsigned char* key, int key_size) { Check(QVX_NameTreeEraseKey(mp_tree, key, key_size)); }
  Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_NameTreeGetSDFObj(mp_tree, &result));
    return Obj(result);
  }

  QVX_NameTree mp_tree;

 private:
  // Filled by Create and Find before they return.
  NameTree() : mp_tree(nullptr) {}
};

}  // namespace SDF
}  // namespace korvane
