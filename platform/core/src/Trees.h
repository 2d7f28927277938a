// Number trees for other calls of the core (the page labels of a document),
// read and changed as the number-tree calls do (QVX_trees.h states how).
#ifndef QVX_CORE_TREES_H
#define QVX_CORE_TREES_H

#include <cstdint>
#include <utility>
#include <vector>

#include "ObjectModel.h"

namespace qvx {

// The entries of the number tree rooted at the dictionary, in key order;
// of a key held twice, the first in tree order. Each value as it is stored
// (a reference not followed). A /Kids cycle is a Failure.
std::vector<std::pair<long long, Node*>> NumberTreeEntries(Node& root);
// Put and erase of a key, through the tree's handle (so that its iterators
// follow). The value is stored as QVX_NumberTreePut stores it.
void NumberTreePut(Node& root, std::int32_t key, Node& value);
void NumberTreeErase(Node& root, std::int32_t key);

}  // namespace qvx

#endif
