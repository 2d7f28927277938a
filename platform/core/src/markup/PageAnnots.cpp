// The annotation list of a page (/Annots): read as qpdf reads it, changed
// as QVX_annots.h states; the page an annotation is on.
#include <algorithm>
#include <climits>
#include <vector>

#include "Annots.h"
#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"

namespace qvx::annot {
namespace {

// The page's /Annots as it stands when it is an array; null otherwise.
Node* ListOf(Node& page) {
  Node* list = nav::Entry(page, "Annots");
  return list && list->type == NodeType::Array ? list : nullptr;
}

// Whether an item of a list names the dictionary: a reference to it, or the
// dictionary itself held directly. Reads nothing it does not have to.
bool Names(const Node& item, const Node& dict) {
  if (item.type == NodeType::Reference) return dict.number != 0 && item.ref_number == dict.number;
  return &item == &dict;
}

bool IsListed(Node& item) { return Visible(item).type == NodeType::Dict; }

// The dictionary at a position of the list, counting dictionaries only.
Node* ListedAt(Node& page, std::size_t index) {
  Node* list = ListOf(page);
  if (!list) return nullptr;
  for (auto& item : list->items) {
    if (!IsListed(*item)) continue;
    if (index-- == 0) return &Visible(*item);
  }
  return nullptr;
}

std::size_t ListedCount(Node& page) {
  Node* list = ListOf(page);
  if (!list) return 0;
  return static_cast<std::size_t>(
      std::count_if(list->items.begin(), list->items.end(), [](auto& item) { return IsListed(*item); }));
}

// The pages of the document in page order.
std::vector<Node*> PagesOf(Document& doc) {
  PageTree& tree = PageTree::Of(doc);
  std::vector<Node*> pages(tree.Count());
  for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = &tree.PageAt(i);
  return pages;
}

// Whether another page's /Annots is the same indirect array.
bool Shared(const std::vector<Node*>& pages, Node& page, std::uint32_t number) {
  for (Node* other : pages) {
    if (other == &page) continue;
    auto found = other->entries.find(std::string_view("Annots"));
    if (found != other->entries.end() && found->second.value->type == NodeType::Reference &&
        found->second.value->ref_number == number)
      return true;
  }
  return false;
}

// Keeps what is a dictionary, each an indirect object referred to: direct
// dictionaries become indirect objects in their place (the same
// dictionaries, whose views stay).
void Normalise(Node& list) {
  auto& doc = static_cast<Document&>(*list.store);
  bool clean = true;
  for (auto& item : list.items)
    if (item->type != NodeType::Reference || !IsListed(*item)) clean = false;
  if (clean) return;
  Touch(list);
  Node::Items kept(&doc.Pool());
  for (auto& item : list.items) {
    if (item->type == NodeType::Reference) {
      if (IsListed(*item)) kept.push_back(std::move(item));
      continue;
    }
    if (item->type != NodeType::Dict) continue;
    Node& made = doc.AddIndirect(std::move(item));
    auto ref = ReferenceTo(made);
    ref->parent = &list;
    kept.push_back(std::move(ref));
  }
  list.items.swap(kept);
}

// The page's list ready for a change (QVX_annots.h: the first change).
Node& ListForChange(Node& page, const std::vector<Node*>& pages) {
  Document& doc = DocumentOfNode(page);
  auto found = page.entries.find(std::string_view("Annots"));
  Node* raw = found == page.entries.end() ? nullptr : found->second.value.get();
  Node* list = raw ? &Visible(*raw) : nullptr;
  if (!list || list->type != NodeType::Array) return *PutEntry(page, "Annots", NewNode(doc, NodeType::Array));
  if (raw->type == NodeType::Reference && Shared(pages, page, list->number)) {
    // The other pages list the same annotations, now each by reference.
    Normalise(*list);
    auto copy = NewNode(doc, NodeType::Array);
    for (auto& item : list->items) {
      auto ref = NewReference(doc, item->ref_number, item->ref_generation);
      ref->parent = copy.get();
      copy->items.push_back(std::move(ref));
    }
    list = PutEntry(page, "Annots", std::move(copy));
  }
  Normalise(*list);
  return *list;
}

bool ListsAny(Node& page, Node& annot, Node* popup) {
  Node* list = ListOf(page);
  if (!list) return false;
  for (auto& item : list->items)
    if (Names(*item, annot) || (popup && Names(*item, *popup))) return true;
  return false;
}

// Takes the listings of the annotation and its popup off a list.
void Drop(Node& list, Node& annot, Node* popup) {
  auto& items = list.items;
  const auto end = std::remove_if(items.begin(), items.end(),
                                  [&](auto& item) { return Names(*item, annot) || (popup && Names(*item, *popup)); });
  if (end == items.end()) return;
  Touch(list);
  items.erase(end, items.end());
}

// A markup annotation's popup, which follows it in and out of lists.
Node* Follower(Node& annot) {
  if (!IsMarkupType(TypeOf(annot))) return nullptr;
  Node* popup = nav::DictEntry(annot, "Popup");
  if (!popup || popup == &annot || popup->store != annot.store || TypeOf(*popup) != kPopup) return nullptr;
  return popup;
}

void DropPageLink(Node& annot, Node& page) {
  Node* p = nav::Entry(annot, "P");
  if (p == &page) EraseEntry(annot, "P");
}

// An edit of pages' own entries leaves the page sequence as it was.
template <class Edit>
void EditLists(Document& doc, Edit&& edit) {
  PageTree& tree = PageTree::Of(doc);
  const bool synced = tree.InSync();
  edit(PagesOf(doc));
  if (synced) tree.Resync();
}

}  // namespace

Node& ReferablePage(Node& page) {
  if (page.number == 0) PageTree::ForChange(DocumentOfNode(page));
  if (page.number == 0) throw Failure{"the page is no indirect object"};
  return page;
}

std::string PageName(Node& page) {
  const long long index = PageTree::Of(DocumentOfNode(page)).IndexOf(page);
  if (index >= 0) return "page " + std::to_string(index + 1);
  return "the page of object " + std::to_string(page.number);
}

bool Lists(Node& page, Node& annot) { return ListsAny(page, annot, nullptr); }

void Insert(Node& page, std::size_t position, Node& annot) {
  Document& doc = DocumentOfNode(page);
  if (annot.store != page.store) throw Failure{"the annotation belongs to another document than the page"};
  const std::size_t count = ListedCount(page);
  if (position != kEnd && position > count)
    throw Failure{"position " + std::to_string(position) + " is past the end of the annotations of " + PageName(page) +
                  " (" + std::to_string(count) + ")"};
  ReferablePage(page);
  Node* popup = Follower(annot);
  // The annotation goes before the dictionary at the position, or, when
  // that is the annotation or its popup, before the next one that stays.
  Node* anchor = nullptr;
  if (position != kEnd)
    for (std::size_t i = position; i < count && !anchor; ++i) {
      Node* at = ListedAt(page, i);
      if (at != &annot && at != popup) anchor = at;
    }
  EditLists(doc, [&](const std::vector<Node*>& pages) {
    std::vector<Node*> holders(pages);
    if (std::find(holders.begin(), holders.end(), &page) == holders.end()) holders.push_back(&page);
    bool listed = false;
    for (Node* other : holders) listed = listed || ListsAny(*other, annot, nullptr);
    if (annot.number == 0 && !listed)
      throw Failure{"the annotation is no indirect object (a direct dictionary listed by no page)"};
    for (Node* other : holders)
      if (ListsAny(*other, annot, popup)) Drop(ListForChange(*other, pages), annot, popup);
    Node& list = ListForChange(page, pages);
    std::size_t at = list.items.size();
    if (anchor)
      for (std::size_t i = 0; i < list.items.size(); ++i)
        if (Names(*list.items[i], *anchor)) {
          at = i;
          break;
        }
    InsertItem(list, at, ReferenceTo(annot));
    PutEntry(annot, "P", ReferenceTo(page));
    if (popup && popup->number != 0) {
      InsertItem(list, at + 1, ReferenceTo(*popup));
      PutEntry(*popup, "P", ReferenceTo(page));
    }
  });
}

void Remove(Node& page, Node& annot) {
  Document& doc = DocumentOfNode(page);
  if (!Lists(page, annot)) throw Failure{PageName(page) + " does not list the annotation"};
  Node* popup = Follower(annot);
  EditLists(doc, [&](const std::vector<Node*>& pages) {
    Drop(ListForChange(page, pages), annot, popup);
    DropPageLink(annot, page);
    if (popup) DropPageLink(*popup, page);
  });
}

Node* PageOf(Node& annot) {
  auto* doc = dynamic_cast<Document*>(annot.store);
  if (!doc) return nullptr;
  for (Node* page : PagesOf(*doc))
    if (Lists(*page, annot)) return page;
  Node* p = nav::Entry(annot, "P");
  return p && p->number != 0 && nav::IsPageDict(*p) ? p : nullptr;
}

}  // namespace qvx::annot

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;

extern "C" {

QVX_exception_ QVX_PageGetAnnots(QVX_Page page, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = Published(qvx::nav::Entry(qvx::PageNode(page), "Annots"));
  });
}

QVX_exception_ QVX_PageGetNumAnnots(QVX_Page page, QVX_UInt32* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UInt32& out = Out(result);
    out = static_cast<QVX_UInt32>(std::min<std::size_t>(annot::ListedCount(qvx::PageNode(page)), UINT32_MAX));
  });
}

QVX_exception_ QVX_PageGetAnnot(QVX_Page page, QVX_UInt32 index, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    Node& node = qvx::PageNode(page);
    Node* dict = annot::ListedAt(node, index);
    if (!dict)
      throw Failure{"index " + std::to_string(index) + " is outside the annotations of " + annot::PageName(node) +
                    " (" + std::to_string(annot::ListedCount(node)) + ")"};
    out = annot::AnnotView(*dict);
  });
}

QVX_exception_ QVX_PageAnnotInsert(QVX_Page page, QVX_UInt32 position, QVX_Annot annot) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = qvx::PageNode(page);
    annot::Insert(node, position, annot::AnnotNode(annot));
  });
}

QVX_exception_ QVX_PageAnnotPushBack(QVX_Page page, QVX_Annot annot) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = qvx::PageNode(page);
    annot::Insert(node, annot::kEnd, annot::AnnotNode(annot));
  });
}

QVX_exception_ QVX_PageAnnotPushFront(QVX_Page page, QVX_Annot annot) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = qvx::PageNode(page);
    annot::Insert(node, 0, annot::AnnotNode(annot));
  });
}

QVX_exception_ QVX_PageAnnotRemove(QVX_Page page, QVX_Annot annot) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = qvx::PageNode(page);
    annot::Remove(node, annot::AnnotNode(annot));
  });
}

QVX_exception_ QVX_PageAnnotRemoveByIndex(QVX_Page page, QVX_UInt32 index) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = qvx::PageNode(page);
    Node* dict = annot::ListedAt(node, index);
    if (!dict)
      throw Failure{"index " + std::to_string(index) + " is outside the annotations of " + annot::PageName(node) +
                    " (" + std::to_string(annot::ListedCount(node)) + ")"};
    annot::Remove(node, *dict);
  });
}

}  // extern "C"
