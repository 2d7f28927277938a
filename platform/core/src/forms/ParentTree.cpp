// The parent tree lookup (ParentTree.h).
#include "ParentTree.h"

#include "Call.h"
#include "StructureModel.h"
#include "Trees.h"

namespace qvx::forms {
namespace {

// The parent tree's entry under the key an owner holds at `key_name`.
Node* EntryFor(Node& given, const char* key_name) {
  Node& owner = Visible(given);
  // Follows from Visible: a page or form given by reference is read through to its dictionary, and
  // a node without entries has no key to look up.
  if (!owner.HasEntries()) return nullptr;
  Node* key = Entry(owner, key_name);
  if (!key || key->type != NodeType::Number || !st::IsMCIDNumber(*key)) return nullptr;
  // The tree is found through the document that stores the owner; an owner stored elsewhere has no
  // parent tree and gives null.
  auto* doc = dynamic_cast<Document*>(owner.store);
  Node* catalog = doc ? CatalogOf(*doc) : nullptr;
  Node* root = catalog ? DictEntry(*catalog, "StructTreeRoot") : nullptr;
  Node* tree = root ? DictEntry(*root, "ParentTree") : nullptr;
  if (!tree) return nullptr;
  try {
    return NumberTreeLookup(*tree, static_cast<long long>(key->value));
  } catch (const Failure&) {
    return nullptr;  // its /Kids loop before the key is found
  }
}

Node* AsElement(Node* node) { return node && st::IsElement(*node) ? node : nullptr; }

}  // namespace

Node* MarkedContentParentNode(Node& owner, long long mcid) {
  Node* entry = EntryFor(owner, "StructParents");
  // The sign is tested before the cast, since a negative number would turn into a huge unsigned
  // one. An array of 3 items takes MCIDs 0 to 2.
  if (!entry || entry->type != NodeType::Array || mcid < 0 || static_cast<unsigned long long>(mcid) >= entry->items.size())
    return nullptr;
  return AsElement(&Visible(*entry->items[static_cast<std::size_t>(mcid)]));
}

QVX_SElement MarkedContentParent(Node& owner, long long mcid) {
  return st::ElementWords(MarkedContentParentNode(owner, mcid));
}

// The key here is the singular StructParent, whose entry is the element itself, so no array is
// indexed.
Node* ObjectParentNode(Node& object) { return AsElement(EntryFor(object, "StructParent")); }

QVX_SElement ObjectParent(Node& object) { return st::ElementWords(ObjectParentNode(object)); }

}  // namespace qvx::forms
