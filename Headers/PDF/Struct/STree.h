// korvane::PDF::Struct::STree: a view of the root of a document's logical
// structure tree. It owns nothing and releases nothing; it is usable while
// its document is open. The document hands it out (PDFDoc::GetStructTree);
// the rest of the class comes with the structure classes.
#pragma once

#include "Headers/Common/Exception.h"

namespace korvane {
namespace PDF {
namespace Struct {

class STree {
 public:
  // The null handle; no core call.
  STree() : mp_tree(nullptr) {}
  // Takes a handle the core gave out; no core call.
  STree(QVX_STree impl) : mp_tree(impl) {}
  STree(const STree& other) : mp_tree(nullptr) { Check(QVX_STreeCopy(other.mp_tree, &mp_tree)); }
  STree& operator=(const STree& other) {
    Check(QVX_STreeCopy(other.mp_tree, &mp_tree));
    return *this;
  }

  QVX_STree mp_tree;
};

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane
