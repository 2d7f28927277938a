// The helpers the navigation calls share (Navigation.h).
#include "Navigation.h"

#include <cmath>

#include "Call.h"
#include "Text.h"
#include "Trees.h"

namespace qvx::nav {

// Ties view handles to the objects they stand for and gives the navigation calls one way to read
// entries, texts and named destinations. A view stores the object's own handle, not a pointer, and
// is interned under that handle and its kind, so asking twice gives the same view. Viewed goes
// back from handle to node. The lookups answer null for what is absent or of the wrong type, so
// damaged documents need no special path, while bad handles throw Failure.
std::uint64_t ViewOf(Kind kind, Node& node) {
  const std::uint64_t obj = token::From(Publish(node));
  return Registry::Instance().Intern(kind, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(obj)), obj,
                                     [&] { return std::make_unique<View>(obj); });
}

Node& Viewed(std::uint64_t value, Kind kind, const char* what) {
  if (value == 0) throw Failure{std::string("null ") + what};
  // The lookup takes the kind along, so a live handle of another kind is refused like a dead one.
  auto* view = dynamic_cast<View*>(Registry::Instance().Find(value, kind));
  if (!view)
    throw Failure{std::string("invalid ") + what + " handle: its document is closed, its object was freed, or the value is no " +
                  what};
  return Visible(NodeOf(token::To<QVX_Obj>(view->node)));
}

Node* Entry(Node& dict, std::string_view key) {
  if (!dict.HasEntries()) return nullptr;
  auto found = dict.entries.find(key);
  return found == dict.entries.end() ? nullptr : &Visible(*found->second.value);
}

Node* DictEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  // Streams have entries too, but only a node of type Dict gets through here.
  return value && value->type == NodeType::Dict ? value : nullptr;
}

std::string NameEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  // An absent entry, an entry of another type and an empty name all give the same empty string.
  return value && value->type == NodeType::Name ? value->bytes : std::string();
}

std::unique_ptr<Node> NameNode(ObjectStore& store, std::string_view name) {
  return NewBytes(store, NodeType::Name, std::string(name));
}

std::unique_ptr<Node> Number(ObjectStore& store, double value) {
  if (!std::isfinite(value)) throw Failure{"a number is not finite"};
  // The flag marks whole numbers: true for 612, false for 612.5 and for 1e15. The check above
  // keeps infinities and NaN out.
  return NewNumber(store, value, value == std::floor(value) && std::fabs(value) < 1e15);
}

std::unique_ptr<Node> ReferenceTo(Node& indirect) {
  // A reference must carry the object's current generation; 0 serves when the table has no entry
  // for the number.
  const TableEntry* entry = indirect.store->EntryOf(indirect.number);
  return NewReference(*indirect.store, indirect.number, entry ? entry->generation : 0);
}

void PutValue(Node& dict, std::string_view key, Node& value) { PutEntry(dict, key, ValueFor(*dict.store, value)); }

Node& NewIndirectDict(Document& doc) { return doc.AddIndirect(NewNode(doc, NodeType::Dict)); }

std::u16string TextOf(const Node& string) {
  std::u16string units;
  text::Decode(reinterpret_cast<const unsigned char*>(string.bytes.data()), string.bytes.size(), 3, units);
  return units;
}

std::string TextBytes(std::u16string_view units) { return text::AsciiOrUtf16TextString(units); }

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string units;
  text::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 5, units);
  return units;
}

Document& DocumentOfObject(Node& node) {
  // Nodes can live in stores that are not documents, and the cast tells them apart.
  auto* doc = dynamic_cast<Document*>(node.store);
  if (!doc) throw Failure{"the object is no object of a document"};
  return *doc;
}

Node* Catalog(Document& doc) {
  Node* catalog = Entry(doc.Trailer(), "Root");
  return catalog && catalog->type == NodeType::Dict ? catalog : nullptr;
}

Node* NamedDestination(Document& doc, const std::string& key, bool is_name) {
  Node* catalog = Catalog(doc);
  if (!catalog) return nullptr;
  auto in_dictionary = [&]() -> Node* {
    Node* dests = DictEntry(*catalog, "Dests");
    return dests ? Entry(*dests, key) : nullptr;
  };
  auto in_tree = [&]() -> Node* {
    Node* root = nullptr;
    if (Node* names = DictEntry(*catalog, "Names")) root = DictEntry(*names, "Dests");
    if (!root) return nullptr;
    try {
      return NameTreeLookup(*root, key);
    } catch (const Failure&) {
      return nullptr;  // a tree with a /Kids cycle holds nothing to be found
    }
  };
  Node* found = is_name ? in_dictionary() : in_tree();
  // A null object counts as not found, so the second place is still searched. A string key, for
  // example, falls back from the name tree to the /Dests dictionary.
  if (!found || found->type == NodeType::Null) found = is_name ? in_tree() : in_dictionary();
  return found && found->type != NodeType::Null ? found : nullptr;
}

bool IsPageDict(Node& node) {
  if (node.type != NodeType::Dict) return false;
  Node* type = Entry(node, "Type");
  // A missing /Type is accepted, but one that is present must be the name Page, so a /Pages node
  // is refused.
  return !type || (type->type == NodeType::Name && type->bytes == "Page");
}

}  // namespace qvx::nav
