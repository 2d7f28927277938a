// korvane::PDF::Struct::STree: a view of the root of a document's logical
// structure tree: its top-level elements, the element of an identifier,
// and its role and class maps. It owns nothing and releases nothing; it is
// usable while its document is open. The document hands it out
// (PDFDoc::GetStructTree), and so do its elements (GetStructTreeRoot).
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/PDF/Struct/ClassMap.h"
#include "Headers/PDF/Struct/RoleMap.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDoc;

namespace Struct {

class SElement;

class STree {
 public:
  // The document's tree root, made when it has none (defined after PDFDoc,
  // in PDFDoc.h).
  static STree Create(PDFDoc& doc);

  // The null handle; no core call.
  STree() : mp_tree(nullptr) {}
  // The tree root whose dictionary is `struct_dict`.
  STree(SDF::Obj struct_dict) : mp_tree(nullptr) { Check(QVX_STreeCreate(struct_dict.mp_obj, &mp_tree)); }
  // Takes a handle the core gave out; no core call.
  STree(QVX_STree impl) : mp_tree(impl) {}
  STree(const STree& other) : mp_tree(nullptr) { Check(QVX_STreeCopy(other.mp_tree, &mp_tree)); }
  STree& operator=(const STree& other) {
    Check(QVX_STreeCopy(other.mp_tree, &mp_tree));
    return *this;
  }

  // Inserts the element among the top-level kids: before `pos`, or at the
  // end for -1 (the element bodies are in SElement.h).
  void Insert(SElement& kid, int pos);
  bool IsValid() const { return Answer(QVX_STreeIsValid, mp_tree); }
  int GetNumKids() {
    int result = 0;
    Check(QVX_STreeGetNumKids(mp_tree, &result));
    return result;
  }
  SElement GetKid(int index);
  // The element of the identifier made of the first id_buf_sz bytes at id_buf.
  SElement GetElement(const char* id_buf, int id_buf_sz);
  RoleMap GetRoleMap() const {
    QVX_RoleMap result = nullptr;
    Check(QVX_STreeGetRoleMap(mp_tree, &result));
    return RoleMap(result);
  }
  ClassMap GetClassMap() const {
    QVX_ClassMap result = nullptr;
    Check(QVX_STreeGetClassMap(mp_tree, &result));
    return ClassMap(result);
  }
  SDF::Obj GetSDFObj() const {
    return SDF::MadeObj([&](QVX_Obj* out) { return QVX_STreeGetSDFObj(mp_tree, out); });
  }

  QVX_STree mp_tree;
};

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane

// The whole PDFDoc, which brings SElement (and with it the element bodies of
// this class).
#include "Headers/PDF/PDFDoc.h"
