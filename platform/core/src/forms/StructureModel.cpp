// The logical-structure model (StructureModel.h).
#include "StructureModel.h"

#include <cmath>
#include <unordered_set>

#include "Call.h"

namespace qvx::st {

using forms::Entry;
using forms::IsName;

// Reads and edits the /K and /P entries that tie structure elements together. Kids evens out the
// forms of /K and Classify sorts a kid by its shape. ElementWords and ItemWords pack nodes into
// two-word values, which ElementOf and ItemOf check and unpack. InsertElement validates first,
// unlists the kid from its old parent with RemoveKid, lists it again with InsertIntoKids, and then
// sets /P, so both directions of the link agree.
bool IsMCIDNumber(const Node& node) {
  return node.type == NodeType::Number && node.value == std::floor(node.value) && node.value >= 0 &&
         node.value <= static_cast<double>(kMaxMCID);
}

bool IsElement(Node& node) {
  if (node.type != NodeType::Dict) return false;
  Node* type = Entry(node, "Type");
  // A /Type that is present decides alone, even when there is an /S. Without one, having an /S is
  // enough.
  return type ? IsName(type, "StructElem") : Entry(node, "S") != nullptr;
}

bool IsRoot(Node& node) { return node.type == NodeType::Dict && IsName(Entry(node, "Type"), "StructTreeRoot"); }

KidKind Classify(Node& kid) {
  // 7 is an MCID; 7.5, -1 and 2147483648 are Unknown.
  if (kid.type == NodeType::Number) return IsMCIDNumber(kid) ? KidKind::MCID : KidKind::Unknown;
  if (kid.type != NodeType::Dict) return KidKind::Unknown;
  if (IsElement(kid)) return KidKind::Element;
  // An /MCID decides ahead of /Obj: a dictionary with /MCID -1 is Unknown even when it also has an
  // /Obj.
  if (Node* mcid = Entry(kid, "MCID")) return IsMCIDNumber(*mcid) ? KidKind::MCR : KidKind::Unknown;
  if (Entry(kid, "Obj")) return KidKind::OBJR;
  return KidKind::Unknown;
}

Kids::Kids(Node& parent) {
  Node* k = Entry(parent, "K");
  // Both pointers stay null, so size() is 0. They point into the tree, so a Kids must not be kept
  // across an edit that replaces /K, as InsertIntoKids does with a single kid.
  if (!k || k->type == NodeType::Null) return;
  if (k->type == NodeType::Array)
    array_ = k;
  else
    single_ = k;
}

std::size_t CheckedIndex(std::size_t count, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= count)
    throw Failure{"kid index " + std::to_string(index) + " is out of range (" + std::to_string(count) + " kids)"};
  return static_cast<std::size_t>(index);
}

std::size_t CheckedPosition(std::size_t count, int position) {
  // With 3 kids, 3 and -1 both append, while 4 and -2 are Failures.
  if (position == -1) return count;
  if (position < 0 || static_cast<std::size_t>(position) > count)
    throw Failure{"position " + std::to_string(position) + " is out of range (" + std::to_string(count) +
                  " kids: 0 to " + std::to_string(count) + " insert before, -1 appends)"};
  return static_cast<std::size_t>(position);
}

QVX_SElement ElementWords(Node* element) {
  QVX_SElement words{{nullptr, nullptr}};
  if (!element) return words;
  words.words[0] = token::To<void*>(forms::InternView(Kind::SElement, *element));
  words.words[1] = token::To<void*>(element->token);
  return words;
}

forms::View& ElementView(const QVX_SElement& element) {
  forms::View& view = forms::ViewAt(token::From(element.words[0]), Kind::SElement, kElement);
  // The first word alone finds the view; the second must be the token of the node it views, so
  // words mixed from two elements are refused.
  if (view.node != token::From(element.words[1]))
    throw Failure{"invalid structure element: its two words are no element's"};
  return view;
}

Node* ElementOf(const QVX_SElement* element) {
  const QVX_SElement& words = Required(element, "null structure element");
  // Both words must be null for the invalid element; with just one null, the checks of ElementView
  // decide.
  if (!words.words[0] && !words.words[1]) return nullptr;
  return &forms::Viewed(ElementView(words));
}

Node& RequiredElement(const QVX_SElement* element) {
  Node* node = ElementOf(element);
  if (!node) throw Failure{"the invalid structure element (no element)"};
  if (node->type != NodeType::Dict) throw Failure{"the structure element's object is no longer a dictionary"};
  return *node;
}

QVX_ContentItem ItemWords(Node& parent, Node& kid) {
  QVX_ContentItem words{{nullptr, nullptr}};
  words.words[0] = token::To<void*>(forms::InternView(Kind::SElement, parent));
  // A bare MCID travels as the number itself: MCID 5 gives the word 5. MCID 0 gives a null word,
  // which is why ItemOf tests only the first word for null.
  if (Classify(kid) == KidKind::MCID)
    words.words[1] = token::To<void*>(static_cast<std::uint64_t>(kid.value));
  else
    words.words[1] = Publish(kid);
  return words;
}

Item ItemOf(const QVX_ContentItem* item) {
  const QVX_ContentItem& words = Required(item, "null content item");
  if (!words.words[0]) throw Failure{"null content item"};
  Node& parent = forms::Viewed(forms::ViewAt(token::From(words.words[0]), Kind::SElement, "content item's parent"));
  const std::uint64_t own = token::From(words.words[1]);
  // A word without the token magic is a bare MCID, as ItemWords packs it, so there is no kid node
  // to give.
  if (!token::HasMagic(own)) {
    if (own > static_cast<std::uint64_t>(kMaxMCID)) throw Failure{"invalid content item: its words are no item's"};
    return Item{&parent, KidKind::MCID, nullptr, static_cast<long long>(own)};
  }
  Node& kid = Visible(NodeOf(token::To<QVX_Obj>(own)));
  // The kid is classified again because it may have been edited since its words were handed out.
  // For an MCR this also proves that /MCID is there for the next line.
  const KidKind kind = Classify(kid);
  long long mcid = -1;
  if (kind == KidKind::MCR) mcid = static_cast<long long>(Entry(kid, "MCID")->value);
  if (kind == KidKind::MCID) mcid = static_cast<long long>(kid.value);
  return Item{&parent, kind, &kid, mcid};
}

void InsertIntoKids(Node& parent, std::size_t position, std::unique_ptr<Node> value) {
  Node* k = Entry(parent, "K");
  if (k && k->type == NodeType::Array) {
    // Entry follows references, so an array that is an object of its own is changed in place and
    // /K goes on referring to it.
    InsertItem(*k, position, std::move(value));
    return;
  }
  auto array = NewNode(*parent.store, NodeType::Array);
  if (k && k->type != NodeType::Null) {
    // The single kid moves into the array as it was stored (a reference stays one).
    auto found = parent.entries.find("K");
    // The value is exchanged directly in the entries and not through PutEntry, so Touch and both
    // parent pointers are seen to by hand.
    Touch(parent);
    std::unique_ptr<Node> single = std::move(found->second.value);
    single->parent = array.get();
    array->items.push_back(std::move(single));
    found->second.value = std::move(array);
    found->second.value->parent = &parent;
    // The old kid now stands at 0: position 0 puts the new one before it, position 1 after it.
    InsertItem(*found->second.value, position, std::move(value));
    return;
  }
  Node* made = PutEntry(parent, "K", std::move(array));
  InsertItem(*made, position, std::move(value));
}

namespace {

// Whether `node` is `ancestor` or lies under it along the /P chain.
bool Descends(Node& node, Node& ancestor) {
  std::unordered_set<const Node*> seen;
  for (Node* at = &node; at && at->type == NodeType::Dict; at = Entry(*at, "P")) {
    if (at == &ancestor) return true;
    if (!seen.insert(at).second) return false;  // a loop that never meets it
  }
  return false;
}

// Takes every listing of the kid out of the parent's /K; gives how many
// stood before `before`.
std::size_t RemoveKid(Node& parent, Node& kid, std::size_t before) {
  auto found = parent.entries.find("K");
  if (found == parent.entries.end()) return 0;
  // Kids are compared by node after following references, so each listing that leads to the same
  // element matches.
  Node& k = Visible(*found->second.value);
  if (k.type != NodeType::Array) {
    if (&k != &kid) return 0;
    EraseEntry(parent, "K");
    return before > 0 ? 1 : 0;
  }
  std::size_t earlier = 0;
  bool touched = false;
  // Going backwards, an erase does not shift the items still to be visited, and i stays the
  // original index. Removing X from [A, X, B, X] with `before` 3 counts only the X at 1 and
  // returns 1.
  for (std::size_t i = k.items.size(); i-- > 0;) {
    if (&Visible(*k.items[i]) != &kid) continue;
    if (!touched) Touch(k);
    touched = true;
    if (i < before) ++earlier;
    std::unique_ptr<Node> gone = std::move(k.items[i]);
    k.items.erase(k.items.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return earlier;
}

}  // namespace

void InsertElement(Node& parent, Node& kid, int position) {
  // The checks, down to the position's, run before the first edit, so a refused insert leaves both
  // parents as they were.
  if (!IsElement(kid)) throw Failure{"the kid is no structure element"};
  if (kid.store != parent.store) throw Failure{"the element is of another document (import it first)"};
  if (kid.number == 0) throw Failure{"the element is no indirect object, so no /P can name it"};
  if (parent.number == 0) throw Failure{"the parent is no indirect object, so its kids' /P cannot name it"};
  if (Descends(parent, kid)) throw Failure{"an element cannot be inserted under itself or one of its descendants"};
  std::size_t at = CheckedPosition(Kids(parent).size(), position);
  if (Node* old = Entry(kid, "P"); old && old->type == NodeType::Dict) {
    const std::size_t earlier = RemoveKid(*old, kid, at);
    // The position was counted with the kid still listed. Moving X in [A, X, B] to 3 leaves [A, B]
    // with one earlier listing, so 3 becomes 2 and gives [A, B, X].
    if (old == &parent) at -= earlier;
  }
  InsertIntoKids(parent, at, forms::ReferenceTo(kid));
  PutEntry(kid, "P", forms::ReferenceTo(parent));
}

}  // namespace qvx::st
