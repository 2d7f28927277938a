// The outline: bookmarks read, walked, built and edited with their links
// and counts kept consistent (the QVX_Bookmark calls and the document's
// outline calls of QVX_navigation.h, which states the rules).
//
// Counts. An item's weight is the number of lines it shows when its parent
// is open: itself, and its visible descendants when it is open. A change of
// an item's weight changes its parent's /Count by the same amount; the change
// goes on up while the items on the way are open and stops at a closed one
// (whose negative /Count still changes) or at the root. The first edit of an
// outline repairs it, so that these updates start from true counts; an item
// linked in has its own subtree counted again first.
#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Strings.h"

namespace qvx {
namespace {

constexpr const char* kWhat = "bookmark";

// Where an item stands in the outline as its /First and /Next chains give
// it, each item once (object handles; 0 for none).
struct Place {
  std::uint64_t parent = 0, prev = 0, next = 0, first = 0, last = 0;
};

// Kept on the document between calls.
struct OutlineState final : Object {
  std::uint64_t repaired_root = 0;  // the root's object handle once its outline was repaired
  std::unordered_set<std::uint64_t> open_childless;  // items set open that have no children
  // The reading navigation answers from: built on demand, dropped by every
  // edit here, and built again when a link it would follow disagrees.
  std::unordered_map<std::uint64_t, Place> places;
};

OutlineState& StateOf(Document& doc) {
  if (!doc.outline) doc.outline = std::make_unique<OutlineState>();
  return static_cast<OutlineState&>(*doc.outline);
}

std::uint64_t TokenOf(Node& node) { return token::From(Publish(node)); }

Node& ItemOf(QVX_Bookmark bookmark) {
  Node& item = nav::Viewed(bookmark, Kind::Bookmark, kWhat);
  if (item.type != NodeType::Dict) throw Failure{"the bookmark's object is no dictionary"};
  return item;
}

QVX_Bookmark View(Node* item) {
  return item ? nav::ViewHandle<QVX_Bookmark>(Kind::Bookmark, *item) : nullptr;
}

Node* Link(Node& item, std::string_view key) { return nav::DictEntry(item, key); }

Document& DocumentOfItem(Node& item) { return nav::DocumentOfObject(item); }

Node* Root(Document& doc) {
  Node* catalog = nav::Catalog(doc);
  return catalog ? nav::DictEntry(*catalog, "Outlines") : nullptr;
}

long long CountOf(Node& item) {
  Node* count = nav::Entry(item, "Count");
  if (!count || count->type != NodeType::Number || !std::isfinite(count->value)) return 0;
  return static_cast<long long>(std::clamp(count->value, double(INT_MIN), double(INT_MAX)));
}

void SetCount(Node& item, long long count) {
  count = std::clamp<long long>(count, INT_MIN, INT_MAX);
  auto found = item.entries.find(std::string_view("Count"));
  if (count == 0) {
    if (found != item.entries.end()) EraseEntry(item, "Count");
    return;
  }
  if (found != item.entries.end() && found->second.value->type == NodeType::Number &&
      found->second.value->value == static_cast<double>(count))
    return;
  PutEntry(item, "Count", NewNumber(*item.store, static_cast<double>(count), true));
}

// Links are written only where they change, so an update of a file rewrites
// only the items that changed.
void SetLink(Node& item, std::string_view key, Node* target) {
  auto found = item.entries.find(key);
  if (!target) {
    if (found != item.entries.end()) EraseEntry(item, key);
    return;
  }
  if (target->number == 0) throw Failure{"an outline item is no indirect object"};
  if (found != item.entries.end()) {
    const Node& value = *found->second.value;
    const TableEntry* entry = target->store->EntryOf(target->number);
    if (value.type == NodeType::Reference && value.ref_number == target->number && entry &&
        value.ref_generation == entry->generation)
      return;
  }
  PutEntry(item, key, nav::ReferenceTo(*target));
}

long long Weight(Node& item) { return 1 + std::max<long long>(CountOf(item), 0); }

bool IsOpen(OutlineState* state, Node& item) {
  const long long count = CountOf(item);
  if (count != 0) return count > 0;
  return state && state->open_childless.count(TokenOf(item));
}

// The weight of a child of `parent` changed by delta.
void Propagate(Document& doc, Node* parent, long long delta) {
  OutlineState& state = StateOf(doc);
  Node* root = Root(doc);
  std::unordered_set<const Node*> seen;
  for (Node* at = parent; at && delta != 0 && seen.insert(at).second;) {
    if (at == root) {
      SetCount(*at, std::max<long long>(CountOf(*at) + delta, 0));
      return;
    }
    const long long count = CountOf(*at);
    const std::uint64_t token = TokenOf(*at);
    if (count > 0 || (count == 0 && state.open_childless.count(token))) {
      long long now = count + delta;
      if (now <= 0) {
        now = 0;
        state.open_childless.insert(token);  // open, with no children left
      } else {
        state.open_childless.erase(token);
      }
      SetCount(*at, now);
      at = Link(*at, "Parent");
    } else {
      SetCount(*at, std::min<long long>(count - delta, 0));
      return;
    }
  }
}

// Moves a direct dictionary under a key into the object table, leaving a
// reference in its place; its node (and handle) stays the same.
Node& MakeIndirect(Document& doc, Node& holder, std::string_view key) {
  auto found = holder.entries.find(key);
  std::unique_ptr<Node> moved = std::move(found->second.value);
  Node& placed = doc.AddIndirect(std::move(moved));
  PutEntry(holder, key, nav::ReferenceTo(placed));
  return placed;
}

// The items of `parent`'s /First and /Next chain, made consistent: an entry
// that names no dictionary, or an item met before, ends the chain (and is
// removed); direct items become indirect; /First, /Last and each item's
// /Parent, /Prev and /Next are set to the chain.
std::vector<Node*> RepairChain(Document& doc, Node& parent, std::unordered_set<const Node*>& seen) {
  std::vector<Node*> kids;
  Node* holder = &parent;
  std::string_view key = "First";
  while (true) {
    auto found = holder->entries.find(key);
    if (found == holder->entries.end()) break;
    Node& raw = *found->second.value;
    Node& value = Visible(raw);
    if (value.type != NodeType::Dict || seen.count(&value)) {
      EraseEntry(*holder, key);
      break;
    }
    Node& item = value.number == 0 ? MakeIndirect(doc, *holder, key) : value;
    seen.insert(&item);
    kids.push_back(&item);
    holder = &item;
    key = "Next";
  }
  SetLink(parent, "First", kids.empty() ? nullptr : kids.front());
  SetLink(parent, "Last", kids.empty() ? nullptr : kids.back());
  for (std::size_t i = 0; i < kids.size(); ++i) {
    SetLink(*kids[i], "Parent", &parent);
    SetLink(*kids[i], "Prev", i > 0 ? kids[i - 1] : nullptr);
    SetLink(*kids[i], "Next", i + 1 < kids.size() ? kids[i + 1] : nullptr);
  }
  return kids;
}

// Repairs the outline under `top` (the root, or an item) and counts it
// again, depth first without recursion.
void RepairFrom(Document& doc, Node& top, bool is_root, std::unordered_set<const Node*>& seen) {
  OutlineState& state = StateOf(doc);
  struct Frame {
    Node* node;
    std::vector<Node*> kids;
    std::size_t next;
  };
  std::vector<Frame> stack;
  seen.insert(&top);
  stack.push_back(Frame{&top, RepairChain(doc, top, seen), 0});
  while (!stack.empty()) {
    const std::size_t at = stack.size() - 1;
    if (stack[at].next < stack[at].kids.size()) {
      Node* kid = stack[at].kids[stack[at].next++];
      stack.push_back(Frame{kid, RepairChain(doc, *kid, seen), 0});
      continue;
    }
    Node& node = *stack[at].node;
    long long visible = 0;
    for (Node* kid : stack[at].kids) visible += Weight(*kid);
    if (is_root && at == 0) {
      SetCount(node, visible);
    } else {
      const std::uint64_t token = TokenOf(node);
      const bool open = IsOpen(&state, node);
      if (stack[at].kids.empty()) {
        if (open) state.open_childless.insert(token);
        SetCount(node, 0);
      } else {
        state.open_childless.erase(token);
        SetCount(node, open ? visible : -visible);
      }
    }
    stack.pop_back();
  }
}

// ---- Reading: navigation over the chains, loops cut ----

// The node of a live object handle, or null.
Node* Alive(std::uint64_t token) {
  if (token == 0 || !Registry::Instance().Find(token, Kind::Obj)) return nullptr;
  return &Visible(NodeOf(token::To<QVX_Obj>(token)));
}

std::uint64_t TokenOrZero(Node* node) { return node ? TokenOf(*node) : 0; }

// Places the items under `top` (which gets a place of its own with no
// parent), each item once however the links go.
void Read(OutlineState& state, Node& top) {
  std::unordered_set<const Node*> seen{&top};
  const std::uint64_t top_token = TokenOf(top);
  state.places[top_token];
  std::vector<Node*> pending{&top};
  while (!pending.empty()) {
    Node* parent = pending.back();
    pending.pop_back();
    std::vector<Node*> kids;
    for (Node* at = Link(*parent, "First"); at && seen.insert(at).second; at = Link(*at, "Next")) kids.push_back(at);
    Place& own = state.places[TokenOf(*parent)];
    own.first = kids.empty() ? 0 : TokenOf(*kids.front());
    own.last = kids.empty() ? 0 : TokenOf(*kids.back());
    const std::uint64_t parent_token = TokenOf(*parent);
    for (std::size_t i = 0; i < kids.size(); ++i) {
      Place& place = state.places[TokenOf(*kids[i])];
      place.parent = parent_token;
      place.prev = i > 0 ? TokenOf(*kids[i - 1]) : 0;
      place.next = i + 1 < kids.size() ? TokenOf(*kids[i + 1]) : 0;
      pending.push_back(kids[i]);
    }
  }
}

// The place of an item: read from the outline's root, or, for an item that
// is not under it, from the top of its own part (up /Parent, each once).
Place& PlaceOf(Document& doc, Node& item, bool again) {
  OutlineState& state = StateOf(doc);
  if (again) state.places.clear();
  const std::uint64_t token = TokenOf(item);
  auto found = state.places.find(token);
  if (found != state.places.end()) return found->second;
  if (Node* root = Root(doc); root && !state.places.count(TokenOf(*root))) {
    Read(state, *root);
    found = state.places.find(token);
    if (found != state.places.end()) return found->second;
  }
  Node* top = &item;
  std::unordered_set<const Node*> seen{&item};
  for (Node* up = Link(item, "Parent"); up && seen.insert(up).second; up = Link(*up, "Parent")) top = up;
  Read(state, *top);
  return state.places[token];
}

// Whether the place read still holds for the item's own links: `link` is
// the entry followed, `answer` what the place says it leads to.
bool Holds(Node& item, const Place& place, std::string_view link, std::uint64_t answer) {
  if (link == "Next" || link == "First") return TokenOrZero(Link(item, link)) == answer;
  // Before and above: the item still follows its previous item, or heads its parent's list.
  if (place.prev) {
    Node* prev = Alive(place.prev);
    return prev && Link(*prev, "Next") == &item;
  }
  Node* parent = Alive(place.parent);
  return place.parent == 0 ? true : parent && Link(*parent, "First") == &item;
}

// One step of navigation: what the reading says, read again once when the
// item's links no longer agree with it.
Node* Navigate(Node& item, std::string_view link) {
  Document& doc = DocumentOfItem(item);
  auto answer = [&](const Place& place) {
    if (link == "Next") return place.next;
    if (link == "First") return place.first;
    if (link == "Prev") return place.prev;
    if (link == "Last") return place.last;
    return place.parent;
  };
  Place* place = &PlaceOf(doc, item, false);
  const std::string_view checked = link == "Last" ? "First" : link;
  bool holds = Holds(item, *place, checked, checked == "First" ? place->first : answer(*place));
  if (holds && link == "Last" && place->last) {
    // The last item still ends the list: nothing follows it, or only an
    // item of the same list (a loop the reading cut).
    OutlineState& state = StateOf(doc);
    Node* last = Alive(place->last);
    Node* after = last ? Link(*last, "Next") : nullptr;
    auto known = after ? state.places.find(TokenOf(*after)) : state.places.end();
    holds = last && (!after || (known != state.places.end() && known->second.parent == TokenOf(item)));
  }
  if (!holds) place = &PlaceOf(doc, item, true);
  return Alive(answer(*place));
}

// The first edit of an outline repairs it (again after its root changed).
void Repair(Document& doc) {
  Node* root = Root(doc);
  if (!root) return;
  OutlineState& state = StateOf(doc);
  if (root->number == 0) root = &MakeIndirect(doc, *nav::Catalog(doc), "Outlines");
  const std::uint64_t token = TokenOf(*root);
  if (state.repaired_root == token) return;
  state.places.clear();
  std::unordered_set<const Node*> seen;
  RepairFrom(doc, *root, true, seen);
  state.repaired_root = token;
}

void RequireItem(Document& doc, Node& item) {
  if (item.store != &doc) throw Failure{"the bookmark belongs to another document"};
  if (&item == Root(doc)) throw Failure{"the outline's root is no item"};
  if (item.number == 0) throw Failure{"the bookmark's dictionary is no indirect object"};
}

// Whether `item` is `node` or one of the items above it.
bool IsAncestorOrSelf(Node& item, Node& node) {
  std::unordered_set<const Node*> seen;
  for (Node* at = &node; at && seen.insert(at).second; at = Link(*at, "Parent"))
    if (at == &item) return true;
  return false;
}

// Takes an item (with its children) out of its parent's list.
void Unlink(Document& doc, Node& item) {
  StateOf(doc).places.clear();
  Node* parent = Link(item, "Parent");
  Node* prev = Link(item, "Prev");
  Node* next = Link(item, "Next");
  auto clear = [&] {
    EraseEntry(item, "Parent");
    EraseEntry(item, "Prev");
    EraseEntry(item, "Next");
  };
  if (!parent) {
    clear();
    return;
  }
  const bool consistent = (prev ? Link(*prev, "Next") == &item : Link(*parent, "First") == &item) &&
                          (next ? Link(*next, "Prev") == &item : Link(*parent, "Last") == &item);
  if (!consistent) {
    // Find the item in its parent's chain; an item that is not there is in
    // no list of it.
    std::unordered_set<const Node*> seen;
    Node* before = nullptr;
    Node* at = Link(*parent, "First");
    while (at && at != &item && seen.insert(at).second) {
      before = at;
      at = Link(*at, "Next");
    }
    if (at != &item) {
      clear();
      return;
    }
    prev = before;
  }
  const long long weight = Weight(item);
  if (prev)
    SetLink(*prev, "Next", next);
  else
    SetLink(*parent, "First", next);
  if (next)
    SetLink(*next, "Prev", prev);
  else
    SetLink(*parent, "Last", prev);
  clear();
  Propagate(doc, parent, -weight);
}

// Inserts an unlinked item after `prev` (first when null) among the
// children of `parent`.
void Insert(Document& doc, Node& parent, Node* prev, Node& item) {
  StateOf(doc).places.clear();
  Node* next = prev ? Link(*prev, "Next") : Link(parent, "First");
  SetLink(item, "Parent", &parent);
  SetLink(item, "Prev", prev);
  SetLink(item, "Next", next);
  if (prev)
    SetLink(*prev, "Next", &item);
  else
    SetLink(parent, "First", &item);
  if (next)
    SetLink(*next, "Prev", &item);
  else
    SetLink(parent, "Last", &item);
  Propagate(doc, &parent, Weight(item));
}

enum class Where { kLastChild, kAfter, kBefore };

// Links `item` in relative to `anchor`: as its last child, or after or
// before it among its siblings.
void LinkIn(Node& anchor, Node& item, Where place) {
  Document& doc = DocumentOfItem(anchor);
  if (item.store != &doc) throw Failure{"the bookmark belongs to another document"};
  RequireItem(doc, item);
  Repair(doc);
  Node* parent = place == Where::kLastChild ? &anchor : Link(anchor, "Parent");
  if (!parent) throw Failure{"the bookmark is in no outline: it has no parent to add a sibling in"};
  if (parent != Root(doc) && parent->number == 0) throw Failure{"the bookmark's dictionary is no indirect object"};
  if (&item == &anchor)
    throw Failure{place == Where::kLastChild ? "a bookmark cannot be its own child"
                                             : "a bookmark cannot be its own neighbour"};
  if (IsAncestorOrSelf(item, *parent)) throw Failure{"the bookmark would become its own descendant"};
  Unlink(doc, item);
  std::unordered_set<const Node*> seen;
  StateOf(doc).places.clear();
  RepairFrom(doc, item, false, seen);
  Node* prev = place == Where::kLastChild ? Link(*parent, "Last")
               : place == Where::kAfter  ? &anchor
                                         : Link(anchor, "Prev");
  Insert(doc, *parent, prev, item);
}

Node& NewItem(Document& doc, QVX_UString title) {
  const std::string text = nav::TextBytes(StringUnits(title));
  Node& item = nav::NewIndirectDict(doc);
  PutEntry(item, "Title", NewBytes(doc, NodeType::String, text));
  return item;
}

// The outline's root, made when missing.
Node& RootToAddTo(Document& doc) {
  Node* catalog = nav::Catalog(doc);
  if (!catalog) throw Failure{"the document has no catalog (a dictionary under /Root in its trailer)"};
  if (Node* root = Root(doc)) {
    if (root->number == 0) return MakeIndirect(doc, *catalog, "Outlines");
    return *root;
  }
  Node& root = nav::NewIndirectDict(doc);
  PutEntry(root, "Type", nav::NameNode(doc, "Outlines"));
  PutEntry(*catalog, "Outlines", nav::ReferenceTo(root));
  return root;
}

void Delete(Node& item) {
  Document& doc = DocumentOfItem(item);
  RequireItem(doc, item);
  Repair(doc);
  Unlink(doc, item);
  // The item and its descendants, each once.
  std::vector<std::uint32_t> numbers;
  std::vector<std::uint64_t> tokens;
  std::unordered_set<const Node*> seen;
  std::vector<Node*> pending{&item};
  while (!pending.empty()) {
    Node* at = pending.back();
    pending.pop_back();
    if (!seen.insert(at).second) continue;
    if (at->number != 0) numbers.push_back(at->number);
    tokens.push_back(TokenOf(*at));
    if (Node* first = Link(*at, "First")) pending.push_back(first);
    if (at != &item)
      if (Node* next = Link(*at, "Next")) pending.push_back(next);
  }
  OutlineState& state = StateOf(doc);
  state.places.clear();
  for (std::uint64_t token : tokens) state.open_childless.erase(token);
  for (std::uint32_t number : numbers) doc.FreeEntry(number);
}

void SetOpen(Node& item, bool open) {
  Document& doc = DocumentOfItem(item);
  Repair(doc);
  OutlineState& state = StateOf(doc);
  const std::uint64_t token = TokenOf(item);
  long long count = CountOf(item);
  if (!Link(item, "First")) {
    if (open)
      state.open_childless.insert(token);
    else
      state.open_childless.erase(token);
    if (count != 0) SetCount(item, 0);  // a count without children counts nothing
    return;
  }
  if (count == 0) {
    // Children but no count (an item of a part not yet counted): closed.
    state.places.clear();
    std::unordered_set<const Node*> seen;
    RepairFrom(doc, item, false, seen);
    count = CountOf(item);
  }
  if ((open && count < 0) || (!open && count > 0)) {
    SetCount(item, -count);
    Propagate(doc, Link(item, "Parent"), -count);
  }
}

int Indent(Node& item) {
  Document& doc = DocumentOfItem(item);
  Node* root = Root(doc);
  std::unordered_set<const Node*> seen{&item};
  int depth = 0;
  for (Node* at = Link(item, "Parent"); at && at != root && seen.insert(at).second; at = Link(*at, "Parent")) ++depth;
  return depth;
}

Node* Find(Node& start, const std::u16string& title) {
  std::unordered_set<const Node*> seen;
  std::vector<Node*> pending{&start};
  while (!pending.empty()) {
    Node* at = pending.back();
    pending.pop_back();
    if (!seen.insert(at).second) continue;
    Node* text = nav::Entry(*at, "Title");
    if (text && text->type == NodeType::String && nav::TextOf(*text) == title) return at;
    if (Node* next = Link(*at, "Next")) pending.push_back(next);
    if (Node* first = Link(*at, "First")) pending.push_back(first);
  }
  return nullptr;
}

Node* Parent(Node& item) {
  Node* parent = Navigate(item, "Parent");
  if (!parent) return nullptr;
  if (auto* doc = dynamic_cast<Document*>(item.store); doc && parent == Root(*doc)) return nullptr;
  if (nav::NameEntry(*parent, "Type") == "Outlines") return nullptr;
  return parent;
}

double Component(Node& item, std::size_t i) {
  Node* color = nav::Entry(item, "C");
  double value = 0;
  if (color && color->type == NodeType::Array && color->NumberAt(i, value) && std::isfinite(value)) return value;
  return 0;
}

// A new item titled `title` linked in beside the bookmark's item, which must
// stand in an outline.
QVX_Bookmark NewSibling(QVX_Bookmark bookmark, QVX_UString title, Where where) {
  if (title == nullptr) throw Failure{"null title"};
  Node& anchor = ItemOf(bookmark);
  if (!Link(anchor, "Parent")) throw Failure{"the bookmark is in no outline: it has no parent to add a sibling in"};
  Node& item = NewItem(DocumentOfItem(anchor), title);
  LinkIn(anchor, item, where);
  return View(&item);
}

}  // namespace
}  // namespace qvx

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_BookmarkCreate(QVX_PDFDoc doc, QVX_UString title, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bookmark& out = Out(result);
    if (title == nullptr) throw Failure{"null title"};
    qvx::Document& d = qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
    out = qvx::View(&qvx::NewItem(d, title));
  });
}

QVX_exception_ QVX_BookmarkCreateFromObj(QVX_Obj item, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bookmark& out = Out(result);
    Node& node = Of(item);
    if (node.type != NodeType::Dict) throw Failure{"the object is no outline item (a dictionary)"};
    qvx::nav::DocumentOfObject(node);
    out = qvx::View(&node);
  });
}

QVX_exception_ QVX_BookmarkCopy(QVX_Bookmark source, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::nav::Copied(source, qvx::Kind::Bookmark, qvx::kWhat); });
}

QVX_exception_ QVX_BookmarkIsValid(QVX_Bookmark bookmark, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = bookmark != nullptr && qvx::nav::Viewed(bookmark, qvx::Kind::Bookmark, qvx::kWhat).type == NodeType::Dict;
  });
}

QVX_exception_ QVX_BookmarkHasChildren(QVX_Bookmark bookmark, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Navigate(qvx::ItemOf(bookmark), "First") != nullptr; });
}

QVX_exception_ QVX_BookmarkGetNext(QVX_Bookmark bookmark, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::View(qvx::Navigate(qvx::ItemOf(bookmark), "Next")); });
}

QVX_exception_ QVX_BookmarkGetPrev(QVX_Bookmark bookmark, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::View(qvx::Navigate(qvx::ItemOf(bookmark), "Prev")); });
}

QVX_exception_ QVX_BookmarkGetFirstChild(QVX_Bookmark bookmark, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::View(qvx::Navigate(qvx::ItemOf(bookmark), "First")); });
}

QVX_exception_ QVX_BookmarkGetLastChild(QVX_Bookmark bookmark, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::View(qvx::Navigate(qvx::ItemOf(bookmark), "Last")); });
}

QVX_exception_ QVX_BookmarkGetParent(QVX_Bookmark bookmark, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::View(qvx::Parent(qvx::ItemOf(bookmark))); });
}

QVX_exception_ QVX_BookmarkFind(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bookmark& out = Out(result);
    if (title == nullptr) throw Failure{"null title"};
    out = qvx::View(qvx::Find(qvx::ItemOf(bookmark), qvx::StringUnits(title)));
  });
}

QVX_exception_ QVX_BookmarkAddChild(QVX_Bookmark bookmark, QVX_Bookmark child) {
  return qvx::Call(__func__, {}, [&] {
    qvx::LinkIn(qvx::ItemOf(bookmark), qvx::ItemOf(child), qvx::Where::kLastChild);
  });
}

QVX_exception_ QVX_BookmarkAddNewChild(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bookmark& out = Out(result);
    if (title == nullptr) throw Failure{"null title"};
    Node& parent = qvx::ItemOf(bookmark);
    Node& item = qvx::NewItem(qvx::DocumentOfItem(parent), title);
    qvx::LinkIn(parent, item, qvx::Where::kLastChild);
    out = qvx::View(&item);
  });
}

QVX_exception_ QVX_BookmarkAddNext(QVX_Bookmark bookmark, QVX_Bookmark next) {
  return qvx::Call(__func__, {}, [&] { qvx::LinkIn(qvx::ItemOf(bookmark), qvx::ItemOf(next), qvx::Where::kAfter); });
}

QVX_exception_ QVX_BookmarkAddNewNext(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bookmark& out = Out(result);
    out = qvx::NewSibling(bookmark, title, qvx::Where::kAfter);
  });
}

QVX_exception_ QVX_BookmarkAddPrev(QVX_Bookmark bookmark, QVX_Bookmark prev) {
  return qvx::Call(__func__, {}, [&] { qvx::LinkIn(qvx::ItemOf(bookmark), qvx::ItemOf(prev), qvx::Where::kBefore); });
}

QVX_exception_ QVX_BookmarkAddNewPrev(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bookmark& out = Out(result);
    out = qvx::NewSibling(bookmark, title, qvx::Where::kBefore);
  });
}

QVX_exception_ QVX_BookmarkDelete(QVX_Bookmark bookmark) {
  return qvx::Call(__func__, {}, [&] { qvx::Delete(qvx::ItemOf(bookmark)); });
}

QVX_exception_ QVX_BookmarkUnlink(QVX_Bookmark bookmark) {
  return qvx::Call(__func__, {}, [&] {
    Node& item = qvx::ItemOf(bookmark);
    qvx::Document& doc = qvx::DocumentOfItem(item);
    qvx::RequireItem(doc, item);
    qvx::Repair(doc);
    qvx::Unlink(doc, item);
  });
}

QVX_exception_ QVX_BookmarkGetIndent(QVX_Bookmark bookmark, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = qvx::Indent(qvx::ItemOf(bookmark));
  });
}

QVX_exception_ QVX_BookmarkIsOpen(QVX_Bookmark bookmark, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& item = qvx::ItemOf(bookmark);
    qvx::Document& doc = qvx::DocumentOfItem(item);
    out = qvx::IsOpen(static_cast<qvx::OutlineState*>(doc.outline.get()), item) ? 1 : 0;
  });
}

QVX_exception_ QVX_BookmarkSetOpen(QVX_Bookmark bookmark, QVX_Bool open) {
  return qvx::Call(__func__, {}, [&] { qvx::SetOpen(qvx::ItemOf(bookmark), open != 0); });
}

QVX_exception_ QVX_BookmarkGetOpenCount(QVX_Bookmark bookmark, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = static_cast<int>(qvx::CountOf(qvx::ItemOf(bookmark)));
  });
}

QVX_exception_ QVX_BookmarkGetTitle(QVX_Bookmark bookmark, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    Node* title = qvx::nav::Entry(qvx::ItemOf(bookmark), "Title");
    out = qvx::NewString(title && title->type == NodeType::String ? qvx::nav::TextOf(*title) : std::u16string());
  });
}

QVX_exception_ QVX_BookmarkGetTitleObj(QVX_Bookmark bookmark, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* title = qvx::nav::Entry(qvx::ItemOf(bookmark), "Title");
    out = title && title->type != NodeType::Null ? qvx::Publish(*title) : nullptr;
  });
}

QVX_exception_ QVX_BookmarkSetTitle(QVX_Bookmark bookmark, QVX_UString title) {
  return qvx::Call(__func__, {}, [&] {
    if (title == nullptr) throw Failure{"null title"};
    Node& item = qvx::ItemOf(bookmark);
    qvx::PutEntry(item, "Title",
                  qvx::NewBytes(*item.store, NodeType::String, qvx::nav::TextBytes(qvx::StringUnits(title))));
  });
}

QVX_exception_ QVX_BookmarkGetAction(QVX_Bookmark bookmark, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    Node* action = qvx::nav::DictEntry(qvx::ItemOf(bookmark), "A");
    out = action ? qvx::ActionView(*action) : nullptr;
  });
}

QVX_exception_ QVX_BookmarkSetAction(QVX_Bookmark bookmark, QVX_Action action) {
  return qvx::Call(__func__, {}, [&] {
    Node& item = qvx::ItemOf(bookmark);
    qvx::PutAction(item, "A", qvx::ActionNode(action), false);
    qvx::EraseEntry(item, "Dest");
  });
}

QVX_exception_ QVX_BookmarkRemoveAction(QVX_Bookmark bookmark) {
  return qvx::Call(__func__, {}, [&] {
    Node& item = qvx::ItemOf(bookmark);
    qvx::EraseEntry(item, "A");
    qvx::EraseEntry(item, "Dest");
  });
}

QVX_exception_ QVX_BookmarkGetFlags(QVX_Bookmark bookmark, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node* flags = qvx::nav::Entry(qvx::ItemOf(bookmark), "F");
    out = 0;
    if (flags && flags->type == NodeType::Number && std::isfinite(flags->value))
      out = static_cast<int>(std::clamp(flags->value, double(INT_MIN), double(INT_MAX)));
  });
}

QVX_exception_ QVX_BookmarkSetFlags(QVX_Bookmark bookmark, int flags) {
  return qvx::Call(__func__, {}, [&] {
    Node& item = qvx::ItemOf(bookmark);
    if (flags == 0)
      qvx::EraseEntry(item, "F");
    else
      qvx::PutEntry(item, "F", qvx::NewNumber(*item.store, flags, true));
  });
}

QVX_exception_ QVX_BookmarkGetColor(QVX_Bookmark bookmark, double* red, double* green, double* blue) {
  return qvx::Call(__func__, {}, [&] {
    double& r = Out(red);
    double& g = Out(green);
    double& b = Out(blue);
    Node& item = qvx::ItemOf(bookmark);
    r = qvx::Component(item, 0);
    g = qvx::Component(item, 1);
    b = qvx::Component(item, 2);
  });
}

QVX_exception_ QVX_BookmarkSetColor(QVX_Bookmark bookmark, double red, double green, double blue) {
  return qvx::Call(__func__, {}, [&] {
    Node& item = qvx::ItemOf(bookmark);
    auto color = qvx::NewNode(*item.store, NodeType::Array);
    for (double component : {red, green, blue})
      qvx::InsertItem(*color, color->items.size(), qvx::nav::Number(*item.store, component));
    qvx::PutEntry(item, "C", std::move(color));
  });
}

QVX_exception_ QVX_BookmarkGetSDFObj(QVX_Bookmark bookmark, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Publish(qvx::ItemOf(bookmark)); });
}

QVX_exception_ QVX_PDFDocGetFirstBookmark(QVX_PDFDoc doc, QVX_Bookmark* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bookmark& out = Out(result);
    qvx::Node* root = qvx::Root(qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc)));
    out = qvx::View(root ? qvx::Navigate(*root, "First") : nullptr);
  });
}

QVX_exception_ QVX_PDFDocAddRootBookmark(QVX_PDFDoc doc, QVX_Bookmark bookmark) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Document& d = qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
    Node& item = qvx::ItemOf(bookmark);
    if (item.store != &d) throw Failure{"the bookmark belongs to another document"};
    qvx::LinkIn(qvx::RootToAddTo(d), item, qvx::Where::kLastChild);
  });
}

}  // extern "C"
