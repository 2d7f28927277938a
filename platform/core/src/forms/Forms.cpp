// The helpers the optional-content and structure calls share (Forms.h).
#include "Forms.h"

#include "Call.h"
#include "DocViews.h"
#include "Strings.h"
#include "Text.h"

namespace qvx::forms {

std::uint64_t InternView(Kind kind, Node& node) {
  // The object handle serves twice: its number, recast as a pointer, is the key the view is found
  // by, and it is passed on as the owner. The factory runs when that key has no view of this kind
  // yet.
  const std::uint64_t obj = token::From(Publish(node));
  return Registry::Instance().Intern(kind, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(obj)), obj,
                                     [&] { return std::make_unique<View>(obj); });
}

View& ViewAt(std::uint64_t value, Kind kind, const char* what) {
  if (value == 0) throw Failure{std::string("null ") + what};
  // The cast gives null both when nothing is found and when the object found is of another class,
  // so one test covers both.
  auto* view = dynamic_cast<View*>(Registry::Instance().Find(value, kind));
  if (!view)
    throw Failure{std::string("invalid ") + what + " handle: its document is closed, its object was freed, or the value is no " +
                  what};
  return *view;
}

// A view stores a handle, not a pointer, so the node is looked up anew on each call.
Node& Viewed(const View& view) { return Visible(NodeOf(token::To<QVX_Obj>(view.node))); }

Node* DictArgument(QVX_Obj obj, const char* what) {
  if (obj == nullptr) return nullptr;
  Node& node = Visible(NodeOf(obj));
  if (node.type != NodeType::Dict) throw Failure{std::string("the object is no ") + what + " (a dictionary)"};
  return &node;
}

Node* Entry(Node& dict, std::string_view key) {
  // A node that cannot hold entries is treated like a dictionary without the key, so callers need
  // not check the type first.
  if (!dict.HasEntries()) return nullptr;
  auto found = dict.entries.find(key);
  return found == dict.entries.end() ? nullptr : &Visible(*found->second.value);
}

Node* ArrayEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::Array ? value : nullptr;
}

bool IsName(const Node* value, std::string_view name) {
  return value && value->type == NodeType::Name && value->bytes == name;
}

bool HasName(Node& dict, std::string_view key, std::string_view name) { return IsName(Entry(dict, key), name); }

Node& NewIndirectDict(Document& doc, std::string_view type) {
  Node& dict = doc.AddIndirect(NewNode(doc, NodeType::Dict));
  if (!type.empty()) PutEntry(dict, "Type", NameValue(doc, type));
  return dict;
}

std::unique_ptr<Node> NameValue(ObjectStore& store, std::string_view name) {
  return NewBytes(store, NodeType::Name, std::string(name));
}

std::unique_ptr<Node> IntegerValue(ObjectStore& store, long long value) {
  // Numbers are kept as double, which is exact for whole numbers up to 9007199254740992 (2 to the
  // 53rd).
  return NewNumber(store, static_cast<double>(value), true);
}

std::unique_ptr<Node> ReferenceTo(Node& indirect) {
  const TableEntry* entry = indirect.store->EntryOf(indirect.number);
  // The generation comes from the store's table, with 0 used when the object has no entry there.
  // The node must be indirect, as its number is what the reference names.
  return NewReference(*indirect.store, indirect.number, entry ? entry->generation : 0);
}

QVX_UString TextOf(Node* value) {
  // A missing value still yields a string handle, an empty one, never null.
  if (!value || value->type != NodeType::String) return NewString(std::u16string());
  std::u16string units;
  text::Decode(reinterpret_cast<const unsigned char*>(value->bytes.data()), value->bytes.size(), 3, units);
  return NewString(std::move(units));
}

void PutText(Node& dict, std::string_view key, QVX_UString text) {
  PutEntry(dict, key, NewBytes(*dict.store, NodeType::String, text::EncodeTextString(StringUnits(text))));
}

void PutObject(Node& dict, std::string_view key, QVX_Obj value, bool names_too, const char* what) {
  if (value == nullptr) {
    EraseEntry(dict, key);
    return;
  }
  Node& given = Visible(NodeOf(value));
  // A second test is needed because a valid handle may lead to a null object, directly or through
  // a reference.
  if (given.type == NodeType::Null) {
    EraseEntry(dict, key);
    return;
  }
  if (given.type != NodeType::Array && !(names_too && given.type == NodeType::Name))
    throw Failure{std::string(what) + (names_too ? " must be a name, an array or the null object"
                                                  : " must be an array or the null object")};
  PutEntry(dict, key, ValueFor(*dict.store, given));
}

namespace {
// Lists hold references, and a reference is a number within one store. A direct object has number
// 0, and a number from another store would name a different object here.
void RequireListable(Node& dict, Node& object) {
  if (object.number == 0 || object.store != dict.store)
    throw Failure{"a listed object must be an indirect object of the same document"};
}
}  // namespace

bool Lists(Node& dict, std::string_view key, Node& object) {
  Node* list = ArrayEntry(dict, key);
  if (!list) return false;
  for (auto& item : list->items)
    if (&Visible(*item) == &object) return true;
  return false;
}

void AddToList(Node& dict, std::string_view key, Node& object) {
  RequireListable(dict, object);
  Node* list = ArrayEntry(dict, key);
  if (!list) list = PutEntry(dict, key, NewNode(*dict.store, NodeType::Array));
  // No check for an earlier listing: adding an object twice lists it twice. Callers that want one
  // listing ask Lists first.
  InsertItem(*list, list->items.size(), ReferenceTo(object));
}

void RemoveFromList(Node& dict, std::string_view key, Node& object) {
  RequireListable(dict, object);
  Node* list = ArrayEntry(dict, key);
  if (!list) return;
  bool changed = false;
  // Goes backwards so that an erase shifts just the items already visited. From [A, B, A],
  // removing A erases index 2, passes 1, erases 0 and leaves [B]. An emptied array stays under its
  // key.
  for (std::size_t i = list->items.size(); i-- > 0;) {
    if (&Visible(*list->items[i]) != &object) continue;
    // Marked once, before the first erase, so a list that does not hold the object is not marked
    // as changed.
    if (!changed) Touch(*list);
    changed = true;
    // Holds the item until the erase is done, so it is destroyed when the array is already
    // consistent again.
    std::unique_ptr<Node> gone = std::move(list->items[i]);
    list->items.erase(list->items.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace qvx::forms
