// What other calls of the core use of the name and number trees
// (Trees.cpp): lookups and changes in the trees of a document, with the
// rules QVX_trees.h states.
#ifndef QVX_CORE_TREES_H
#define QVX_CORE_TREES_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Document.h"
#include "ObjectModel.h"

namespace qvx {

// Name trees. The value under a key of the tree rooted at `root` (a
// dictionary); null when the key is absent. Throws Failure for a /Kids cycle.
Node* NameTreeLookup(Node& root, const std::string& key);
// The root of the document's name tree `name` under the catalog's /Names;
// null when there is none.
Node* NameTreeRoot(Document& doc, const std::string& name);
// Puts the value under the key of the document's name tree `name`, made
// where missing as QVX_NameTreeCreate makes it; stored as a tree stores it
// (a reference to an indirect object, a copy of a direct one).
void NameTreePut(Document& doc, const std::string& name, const std::string& key, Node& value);

// Number trees (the page labels of a document), read and changed as the
// number-tree calls do. The entries of the tree rooted at the dictionary,
// in key order; of a key held twice, the first in tree order. Each value as
// it is stored (a reference not followed). A /Kids cycle is a Failure.
std::vector<std::pair<long long, Node*>> NumberTreeEntries(Node& root);
// The value under a key of the number tree rooted at `root` (references
// followed); null when the key is absent. Found by the limits first, then
// through every node. A /Kids cycle is a Failure.
Node* NumberTreeLookup(Node& root, long long key);
// Put and erase of a key, through the tree's handle (so that its iterators
// follow). The value is stored as QVX_NumberTreePut stores it.
void NumberTreePut(Node& root, std::int32_t key, Node& value);
void NumberTreeErase(Node& root, std::int32_t key);

}  // namespace qvx

#endif
