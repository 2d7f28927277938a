// What other calls of the core use of the name trees (Trees.cpp): lookups
// and insertions in the trees of a document, with the rules QVX_trees.h
// states.
#ifndef QVX_CORE_TREES_H
#define QVX_CORE_TREES_H

#include <string>

#include "Document.h"

namespace qvx {

// The value under a key of the name tree rooted at `root` (a dictionary);
// null when the key is absent. Throws Failure for a /Kids cycle.
Node* NameTreeLookup(Node& root, const std::string& key);
// The root of the document's name tree `name` under the catalog's /Names;
// null when there is none.
Node* NameTreeRoot(Document& doc, const std::string& name);
// Puts the value under the key of the document's name tree `name`, made
// where missing as QVX_NameTreeCreate makes it; stored as a tree stores it
// (a reference to an indirect object, a copy of a direct one).
void NameTreePut(Document& doc, const std::string& name, const std::string& key, Node& value);

}  // namespace qvx

#endif
