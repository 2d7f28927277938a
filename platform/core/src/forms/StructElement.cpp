// Structure elements and content items (the calls of QVX_struct.h, which
// states the rules).
#include <algorithm>
#include <unordered_set>

#include "ContentReader.h"
#include "Call.h"
#include "DocViews.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "StructureModel.h"
#include "Trees.h"

namespace qvx::st {
namespace {

using forms::Entry;

// Tests the type alone, so an entry that is missing or of another type counts as absent, while an
// empty string counts as present.
bool IsString(Node* value) { return value && value->type == NodeType::String; }

// The text under a key of the element as a new string.
QVX_UString TextEntry(const QVX_SElement* element, std::string_view key) {
  return forms::TextOf(Entry(RequiredElement(element), key));
}

// The C interface reports counts as int. A count above INT32_MAX is held at that limit instead of
// wrapping: 3,000,000,000 comes out as 2,147,483,647, not as a negative number.
int Count(std::size_t count) { return static_cast<int>(std::min<std::size_t>(count, INT32_MAX)); }

// The page a content item's marked content is on: the item's /Pg, else the
// nearest /Pg up the parent chain; null when there is none.
Node* PageOfItem(const Item& item) {
  // A /Pg that is no page dictionary is treated as missing, so the search goes on upwards instead
  // of ending at a bad entry.
  auto page_of = [](Node& dict) -> Node* {
    Node* page = Entry(dict, "Pg");
    return page && nav::IsPageDict(*page) ? page : nullptr;
  };
  // An item that is a bare MCID integer has no dictionary to hold a /Pg, so its search starts at
  // the parent.
  if (item.kid && item.kid->type == NodeType::Dict)
    if (Node* page = page_of(*item.kid)) return page;
  // A damaged file can make /P chains circular; remembering the visited nodes ends the walk at the
  // first repeat, and the item then has no page.
  std::unordered_set<const Node*> seen;
  for (Node* at = item.parent; at && at->type == NodeType::Dict && !IsRoot(*at); at = Entry(*at, "P")) {
    if (!seen.insert(at).second) break;
    if (Node* page = page_of(*at)) return page;
  }
  return nullptr;
}

// The content stream of a page that holds marked content `mcid`: its
// /Contents when that is one stream; of an array of streams, the one the
// content reader finds the sequence beginning in (null when none).
Node* PageStream(Node& page, long long mcid) {
  Node* contents = Entry(page, "Contents");
  if (!contents) return nullptr;
  // With several streams, /Contents does not tell which one holds the mark, so the content has to
  // be read to find it. A single stream is returned without checking that `mcid` occurs in it.
  if (contents->type == NodeType::Array) return content::MarkedContentStream(page, mcid);
  return contents->type == NodeType::Stream ? contents : nullptr;
}

// The page's /StructParents key, made (the root's /ParentTreeNextKey, or the
// key after the parent tree's last one) when it has none.
long long PageKey(Node& page, Node& root, Node& tree) {
  // A page that already has a usable key keeps it, and neither the page nor the root is changed.
  if (Node* key = Entry(page, "StructParents"); key && IsMCIDNumber(*key)) return static_cast<long long>(key->value);
  long long next = 0;
  if (Node* given = Entry(root, "ParentTreeNextKey"); given && IsMCIDNumber(*given))
    next = static_cast<long long>(given->value);
  // The root's /ParentTreeNextKey may be missing or stale, so the tree's own keys also count. With
  // a stated next key of 3 and tree keys 0, 1 and 6, the result is 7: gaps are not filled, and no
  // existing entry is taken over.
  for (const auto& entry : NumberTreeEntries(tree)) next = std::max(next, entry.first + 1);
  // Checked before either entry is written, so running out of keys leaves the page and the root as
  // they were.
  if (next > kMaxMCID) throw Failure{"the parent tree has no key left"};
  PutEntry(page, "StructParents", forms::IntegerValue(*page.store, next));
  // The root is moved past the key just given, so the next page without one gets a different
  // number even before this key has an entry in the tree.
  PutEntry(root, "ParentTreeNextKey", forms::IntegerValue(*root.store, next + 1));
  return next;
}

int CreateContentItem(Node& element, Document& doc, Node& page, int insert_before) {
  // The tests down to the /ParentTree type check come before the first change, so a call refused
  // by one of them has edited nothing. References between nodes hold within one document, hence
  // the comparison of stores.
  if (element.store != &doc || page.store != &doc) throw Failure{"the element, the page and the document must be one document's"};
  // Number 0 marks a direct object. The parent tree entry made below is a reference to the
  // element, which needs an object number; the page needs one too, for /Pg.
  if (element.number == 0) throw Failure{"the element is no indirect object, so the parent tree cannot name it"};
  if (page.number == 0) throw Failure{"the page is no indirect object"};
  Node* catalog = CatalogOf(doc);
  Node* root = catalog ? qvx::DictEntry(*catalog, "StructTreeRoot") : nullptr;
  if (!root) throw Failure{"the document has no structure tree root (STreeCreateFromPDFDoc makes one)"};
  // The position is worked out before any edit, and stays right until the insertion at the end
  // because nothing in between touches the element's kids.
  const std::size_t at = CheckedPosition(Kids(element).size(), insert_before);
  Node* tree = qvx::DictEntry(*root, "ParentTree");
  // The first lookup accepts a dictionary only, the second any value. If just the second finds
  // something, the entry has an unexpected type, and replacing it could lose data.
  if (!tree && Entry(*root, "ParentTree")) throw Failure{"the root's /ParentTree is no dictionary; it is left as it is"};
  if (!tree) {
    tree = PutEntry(*root, "ParentTree", NewNode(doc, NodeType::Dict));
    PutEntry(*tree, "Nums", NewNode(doc, NodeType::Array));
  }
  // This may write a new key to the page and the root. A new key lies beyond the tree's entries,
  // so the lookup that follows finds something only for a key the page already had.
  const long long key = PageKey(page, *root, *tree);
  Node* marks = NumberTreeLookup(*tree, key);
  if (marks && marks->type != NodeType::Array)
    throw Failure{"the parent tree's entry " + std::to_string(key) + " for the page is no array"};
  if (!marks) {
    // The array is made an object of its own, then entered in the tree under the page's key; later
    // calls for the same page find it there and extend it.
    Node& made = doc.AddIndirect(NewNode(doc, NodeType::Array));
    NumberTreePut(*tree, static_cast<std::int32_t>(key), made);
    marks = &made;
  }
  if (marks->items.size() > static_cast<std::size_t>(kMaxMCID)) throw Failure{"the page has no MCID left"};
  // A mark's MCID is its index in the page's array, which is how a reader gets from the mark to
  // its element. With three entries present (0 to 2), the new mark is 3, and the append below puts
  // the element at index 3.
  const auto mcid = static_cast<long long>(marks->items.size());
  InsertItem(*marks, marks->items.size(), forms::ReferenceTo(element));
  std::unique_ptr<Node> kid;
  // Compares with the element's own /Pg, not one inherited from a parent. If it is this page, the
  // bare number is enough; otherwise, also when the element has no /Pg, an MCR dictionary must
  // name the page beside the number.
  if (Entry(element, "Pg") == &page) {
    kid = forms::IntegerValue(doc, mcid);
  } else {
    kid = NewNode(doc, NodeType::Dict);
    PutEntry(*kid, "Type", forms::NameValue(doc, "MCR"));
    PutEntry(*kid, "Pg", forms::ReferenceTo(page));
    PutEntry(*kid, "MCID", forms::IntegerValue(doc, mcid));
  }
  InsertIntoKids(element, at, std::move(kid));
  // The caller needs this number to mark the content itself; only the structure side has been
  // written here.
  return static_cast<int>(mcid);
}

}  // namespace
}  // namespace qvx::st

using qvx::Failure;
using qvx::Kind;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace st = qvx::st;
namespace forms = qvx::forms;

extern "C" {

// ---- Elements ----

QVX_exception_ QVX_SElementCreate(QVX_Obj dict, QVX_SElement* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SElement& out = Out(result);
    out = st::ElementWords(forms::DictArgument(dict, st::kElement));
  });
}

QVX_exception_ QVX_SElementAssign(QVX_SElement* dst, const QVX_SElement* src) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SElement& out = qvx::Required(dst, "null destination element");
    // Called for its check, its result unused: it stands before the copy so that a source it
    // refuses never reaches the destination.
    st::ElementOf(src);
    out = *src;
  });
}

QVX_exception_ QVX_SElementCreateFromPDFDoc(QVX_PDFDoc doc, const char* type, QVX_SElement* result) {
  return qvx::Call(__func__, {qvx::LogText(type)}, [&] {
    QVX_SElement& out = Out(result);
    qvx::Document& document = qvx::ReadableDocument(doc);
    // Tested before the dictionary is made, so a null type leaves no stray object in the document.
    if (type == nullptr) throw Failure{"null structure type"};
    // The new element gets its type but no /P here; it is outside the tree until it is inserted
    // under a parent.
    Node& element = forms::NewIndirectDict(document, "StructElem");
    qvx::PutEntry(element, "S", forms::NameValue(document, type));
    out = st::ElementWords(&element);
  });
}

QVX_exception_ QVX_SElementInsert(QVX_SElement* element, QVX_SElement* kid, int position) {
  return qvx::Call(__func__, {}, [&] {
    Node& parent = st::RequiredElement(element);
    st::InsertElement(parent, st::RequiredElement(kid), position);
  });
}

QVX_exception_ QVX_SElementCreateContentItem(QVX_SElement* element, QVX_PDFDoc doc, QVX_Page page,
                                             int insert_before, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node& node = st::RequiredElement(element);
    qvx::Document& document = qvx::ReadableDocument(doc);
    // The handles are only resolved here; whether element, page and document belong together is
    // checked in CreateContentItem.
    out = st::CreateContentItem(node, document, qvx::PageNode(page), insert_before);
  });
}

QVX_exception_ QVX_SElementIsValid(const QVX_SElement* element, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // ElementOf may give null where other calls use RequiredElement, so an element without a node
    // is answered with 0 instead of an error.
    Node* node = st::ElementOf(element);
    out = node && node->type == NodeType::Dict ? 1 : 0;
  });
}

QVX_exception_ QVX_SElementGetType(const QVX_SElement* element, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Out(result);
    Node& node = st::RequiredElement(element);
    Node* type = forms::Entry(node, "S");
    // A missing /S, or one that is no name, gives null and not a failure. The text goes through
    // Keep with the element's view because the caller receives a bare pointer that has to outlast
    // this call.
    out = type && type->type == NodeType::Name ? forms::Keep(st::ElementView(*element), type->bytes) : nullptr;
  });
}

QVX_exception_ QVX_SElementGetNumKids(const QVX_SElement* element, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // Counts structure elements and content items together; the indexes of the kid calls below run
    // over this same list.
    out = st::Count(st::Kids(st::RequiredElement(element)).size());
  });
}

QVX_exception_ QVX_SElementIsContentItem(const QVX_SElement* element, int index, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    st::Kids kids(st::RequiredElement(element));
    // Whatever is not a structure element counts as a content item, so exactly one of the two
    // answers holds for a kid.
    out = st::IsElement(kids.At(st::CheckedIndex(kids.size(), index))) ? 0 : 1;
  });
}

QVX_exception_ QVX_SElementGetAsContentItem(const QVX_SElement* element, int index, QVX_ContentItem* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ContentItem& out = Out(result);
    Node& parent = st::RequiredElement(element);
    st::Kids kids(parent);
    Node& kid = kids.At(st::CheckedIndex(kids.size(), index));
    // Asking for the wrong sort of kid fails here, whereas QVX_SElementGetAsStructElem answers
    // with the invalid element.
    if (st::IsElement(kid)) throw Failure{"kid " + std::to_string(index) + " is a structure element, no content item"};
    // The parent goes along because a bare MCID integer has no link back to it, and finding the
    // item's page later starts from there.
    out = st::ItemWords(parent, kid);
  });
}

QVX_exception_ QVX_SElementGetAsStructElem(const QVX_SElement* element, int index, QVX_SElement* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SElement& out = Out(result);
    st::Kids kids(st::RequiredElement(element));
    Node& kid = kids.At(st::CheckedIndex(kids.size(), index));
    out = st::ElementWords(st::IsElement(kid) ? &kid : nullptr);
  });
}

QVX_exception_ QVX_SElementGetParent(const QVX_SElement* element, QVX_SElement* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SElement& out = Out(result);
    Node* parent = forms::Entry(st::RequiredElement(element), "P");
    // A /P that is missing or leads to something other than a structure element gives the invalid
    // element, not an error.
    out = st::ElementWords(parent && st::IsElement(*parent) ? parent : nullptr);
  });
}

QVX_exception_ QVX_SElementGetStructTreeRoot(const QVX_SElement* element, QVX_STree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_STree& out = Out(result);
    // Stays null when the chain ends without reaching a root, as for an element not yet inserted.
    out = nullptr;
    std::unordered_set<const Node*> seen;
    for (Node* at = &st::RequiredElement(element); at && at->type == NodeType::Dict; at = forms::Entry(*at, "P")) {
      // A loop is reported as an error, so callers can tell a damaged chain from one that merely
      // ends. PageOfItem, by contrast, just stops at a repeat.
      if (!seen.insert(at).second) throw Failure{"the element's /P chain loops before it reaches the tree root"};
      if (st::IsRoot(*at)) {
        out = forms::ViewHandle<QVX_STree>(Kind::STree, *at);
        return;
      }
    }
  });
}

QVX_exception_ QVX_SElementHasTitle(const QVX_SElement* element, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = st::IsString(forms::Entry(st::RequiredElement(element), "T")) ? 1 : 0;
  });
}

QVX_exception_ QVX_SElementGetTitle(const QVX_SElement* element, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = st::TextEntry(element, "T"); });
}

QVX_exception_ QVX_SElementGetID(const QVX_SElement* element, QVX_Obj* result) {
  // Handed out as the object itself, with no check that it is a string, unlike the title and the
  // other texts.
  return qvx::Call(__func__, {}, [&] { Out(result) = Published(forms::Entry(st::RequiredElement(element), "ID")); });
}

QVX_exception_ QVX_SElementHasActualText(const QVX_SElement* element, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = st::IsString(forms::Entry(st::RequiredElement(element), "ActualText")) ? 1 : 0;
  });
}

QVX_exception_ QVX_SElementGetActualText(const QVX_SElement* element, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = st::TextEntry(element, "ActualText"); });
}

QVX_exception_ QVX_SElementHasAlt(const QVX_SElement* element, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = st::IsString(forms::Entry(st::RequiredElement(element), "Alt")) ? 1 : 0;
  });
}

QVX_exception_ QVX_SElementGetAlt(const QVX_SElement* element, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = st::TextEntry(element, "Alt"); });
}

QVX_exception_ QVX_SElementGetSDFObj(const QVX_SElement* element, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* node = st::ElementOf(element);
    // Only a missing node is refused. A node that is no dictionary is still given out, though
    // QVX_SElementIsValid answers 0 for it.
    if (!node) throw Failure{"the invalid structure element (no element)"};
    out = qvx::Publish(*node);
  });
}

// ---- Content items ----

QVX_exception_ QVX_ContentItemCopy(const QVX_ContentItem* src, QVX_ContentItem* dst) {
  return qvx::Call(__func__, {}, [&] {
    st::ItemOf(src);
    qvx::Required(dst, "null destination content item") = *src;
  });
}

QVX_exception_ QVX_ContentItemGetType(const QVX_ContentItem* item, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // The enumerator's number goes straight to C callers, so reordering KidKind would change what
    // they see.
    out = static_cast<int>(st::ItemOf(item).kind);
  });
}

QVX_exception_ QVX_ContentItemGetParent(const QVX_ContentItem* item, QVX_SElement* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SElement& out = Out(result);
    out = st::ElementWords(st::ItemOf(item).parent);
  });
}

QVX_exception_ QVX_ContentItemGetPage(const QVX_ContentItem* item, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Page& out = Out(result);
    Node* page = st::PageOfItem(st::ItemOf(item));
    // An item whose page cannot be found yields the invalid page rather than a failure.
    out = page ? qvx::PageView(*page) : qvx::InvalidPage();
  });
}

QVX_exception_ QVX_ContentItemGetSDFObj(const QVX_ContentItem* item, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    const st::Item it = st::ItemOf(item);
    // A kid that is a plain integer gives null; only a dictionary kid is published as an object.
    out = it.kid && it.kid->type == NodeType::Dict ? qvx::Publish(*it.kid) : nullptr;
  });
}

QVX_exception_ QVX_ContentItemGetMCID(const QVX_ContentItem* item, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = static_cast<int>(st::ItemOf(item).mcid);
  });
}

QVX_exception_ QVX_ContentItemGetContainingStm(const QVX_ContentItem* item, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = nullptr;
    const st::Item it = st::ItemOf(item);
    // Only marked content lies in a content stream; for other kinds, such as an object reference,
    // the result stays null.
    if (it.kind != st::KidKind::MCR && it.kind != st::KidKind::MCID) return;
    // The kind is tested first because a bare MCID has no dictionary to look in. An MCR's /Stm
    // names the stream directly, for content outside the page's own, such as a form XObject, and
    // so goes before the page's /Contents.
    if (it.kind == st::KidKind::MCR)
      if (Node* stream = forms::Entry(*it.kid, "Stm")) {
        out = qvx::Publish(*stream);
        return;
      }
    if (Node* page = st::PageOfItem(it)) out = Published(st::PageStream(*page, it.mcid));
  });
}

QVX_exception_ QVX_ContentItemGetStmOwner(const QVX_ContentItem* item, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = nullptr;
    const st::Item it = st::ItemOf(item);
    if (it.kind != st::KidKind::MCR && it.kind != st::KidKind::MCID) return;
    // Same order as for the stream: the MCR's own /StmOwn first, then the page the content is on.
    if (it.kind == st::KidKind::MCR)
      if (Node* owner = forms::Entry(*it.kid, "StmOwn")) {
        out = qvx::Publish(*owner);
        return;
      }
    out = Published(st::PageOfItem(it));
  });
}

QVX_exception_ QVX_ContentItemGetRefObj(const QVX_ContentItem* item, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    const st::Item it = st::ItemOf(item);
    // /Obj is read only once the kind shows an object reference, as other kids may be integers
    // with no entries.
    out = it.kind == st::KidKind::OBJR ? Published(forms::Entry(*it.kid, "Obj")) : nullptr;
  });
}

}  // extern "C"
