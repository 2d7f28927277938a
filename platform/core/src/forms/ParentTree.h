// The parent tree lookup of the core, for the code that reads page content:
// which structure element marked content, or a whole object,
// belongs to.
//
// Marked content carries its marked-content identifier (the /MCID of its
// property list). The content stream it is in belongs to an owner, the page
// or the form XObject whose /StructParents key names an entry of the
// /ParentTree number tree of the document's structure tree root (the
// catalog's /StructTreeRoot): an array whose item at the MCID is the
// element. An object that is itself structure content (an annotation, an
// XObject) has a /StructParent key whose entry is the element itself.
//
// Answers are the element's two words as QVX_struct.h hands them out
// (ElementWords of StructureModel.h), or the invalid element (both words
// zero) wherever the chain breaks: no root, no parent tree, no key (or one
// that is no whole number), no entry, an entry of the wrong kind, an MCID
// outside the array (negative ones included), or an item that is no
// structure element. Nothing is changed; a parent tree whose /Kids loop is
// read as far as it goes. The Node forms give the element's dictionary, or
// null.
#ifndef QVX_CORE_PARENTTREE_H
#define QVX_CORE_PARENTTREE_H

#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::forms {

// The element marked content `mcid` of a stream owned by `owner` (a page or
// form XObject dictionary, references followed) belongs to.
QVX_SElement MarkedContentParent(Node& owner, long long mcid);
Node* MarkedContentParentNode(Node& owner, long long mcid);

// The element an object with a /StructParent key belongs to.
QVX_SElement ObjectParent(Node& object);
Node* ObjectParentNode(Node& object);

}  // namespace qvx::forms

#endif
