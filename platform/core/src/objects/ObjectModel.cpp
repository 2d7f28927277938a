/*
 * Implements the tree of nodes behind object handles, and the store that owns, numbers and frees
 * them. A handle resolves through the registry to a NodeRef and on to its node; Visible then
 * follows a reference or has the store load the object. A value enters a container as a parentless
 * node, for instance one made by ValueFor, and PutEntry or InsertItem sets the parent link that
 * Touch later climbs to report a change to the store. Code here that edits a node's contents in
 * place for a caller calls Touch before the edit.
 */
#include "ObjectModel.h"

#include <limits>
#include <utility>

#include "Call.h"

namespace qvx {
namespace {

// What a Kind::Obj handle stands for: one node. The node releases its handle
// when it goes, so a NodeRef never outlives its node.
struct NodeRef : Object {
  explicit NodeRef(Node* n) : node(n) {}
  Node* node;
};

// Moves the children of a node onto the stack, leaving its containers empty.
void TakeChildren(Node& node, std::vector<std::unique_ptr<Node>>& pending) {
  for (std::unique_ptr<Node>& item : node.items) pending.push_back(std::move(item));
  node.items.clear();
  for (auto& [key, entry] : node.entries) {
    // The key node is null until KeyNode makes it, whereas an entry in the map holds a value.
    if (entry.key) pending.push_back(std::move(entry.key));
    pending.push_back(std::move(entry.value));
  }
  node.entries.clear();
}

// References are found but not followed, so the walk stays inside one tree and ends. Key nodes are
// skipped because KeyNode makes them as plain names.
bool HoldsReferences(const Node& root) {
  std::vector<const Node*> pending{&root};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (node->type == NodeType::Reference) return true;
    for (const std::unique_ptr<Node>& item : node->items) pending.push_back(item.get());
    for (const auto& [key, entry] : node->entries) pending.push_back(entry.value.get());
  }
  return false;
}

// Copies the value fields only. The copy starts with no parent, object number, handle or children,
// and without `is_key`, so copying a key node or an indirect object gives an ordinary direct one.
std::unique_ptr<Node> ShallowCopy(ObjectStore& target, const Node& source) {
  std::unique_ptr<Node> copy = NewNode(target, source.type);
  copy->boolean = source.boolean;
  copy->value = source.value;
  copy->integer = source.integer;
  copy->bytes = source.bytes;
  copy->ref_number = source.ref_number;
  copy->ref_generation = source.ref_generation;
  return copy;
}

constexpr const char* kImportHint = "import it with QVX_SDFDocImportObj";

}  // namespace

Node::~Node() {
  // Children are moved onto the store's stack before they are destroyed, and
  // only the outermost destructor empties it, so the depth of the tree never
  // becomes the depth of the call stack. The stack is kept with the store,
  // so freeing a node costs no allocation of its own.
  ObjectStore& owner = *store;
  TakeChildren(*this, owner.freeing_);
  // If A holds B and B holds C, deleting A stacks B and starts the loop. B's destructor stacks C
  // and returns, because the flag is set, and the same loop then frees C.
  if (!owner.freeing_now_) {
    owner.freeing_now_ = true;
    while (!owner.freeing_.empty()) {
      // The node is taken off the stack before it is destroyed, because its destructor pushes onto
      // the same vector and may reallocate it.
      std::unique_ptr<Node> node = std::move(owner.freeing_.back());
      owner.freeing_.pop_back();
      node.reset();  // its destructor puts its own children on the stack
    }
    owner.freeing_now_ = false;
  }
  // The NodeRef behind the handle holds a plain pointer to this node, so it has to go too. A token
  // of 0 means that no handle was made.
  if (token != 0) Registry::Instance().Release(token, Kind::Obj);
}

void Node::operator delete(Node* node, std::destroying_delete_t) {
  // The pool is fetched first because `store` is a field of the node and can't be read once the
  // destructor has run.
  NodePool& pool = node->store->Pool();
  node->~Node();
  pool.deallocate(node, sizeof(Node), alignof(Node));
}

// An item that is a reference is read through to the object it names. On false, `out` is left as
// it was.
bool Node::NumberAt(std::size_t i, double& out) const {
  if (i >= items.size()) return false;
  const Node& item = Visible(*items[i]);
  if (item.type != NodeType::Number) return false;
  out = item.value;
  return true;
}

// Assigning 7 and 8 to an array of 1, a name and 3 drops the third item, writes 7 into the first
// node and puts a new number node in place of the name. A reference is replaced as well, not
// written through, so the indirect object it names keeps its value.
void Node::AssignNumbers(const double* values, std::size_t count) {
  Touch(*this);
  // Numbers already there keep their nodes (and handles); anything else is
  // replaced.
  if (items.size() > count) items.resize(count);
  items.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (i < items.size() && items[i]->type == NodeType::Number) {
      items[i]->value = values[i];
      items[i]->integer = false;
      continue;
    }
    std::unique_ptr<Node> number = NewNumber(*store, values[i]);
    // Without the parent link, a later Touch on this number would stop here and never reach the
    // object that holds the array.
    number->parent = this;
    if (i < items.size())
      items[i] = std::move(number);
    else
      items.push_back(std::move(number));
  }
}

void Node::AssignBytes(const std::string& data) {
  Touch(*this);
  bytes = data;
}

// The table starts with its unused entry 0, so the first AddIndirect gives number 1.
ObjectStore::ObjectStore() : table_(1), null_(NewNode(*this, NodeType::Null)) {}

ObjectStore::~ObjectStore() {
  // Nodes are freed while the pool and the teardown stack still exist, since destroying a node
  // uses both.
  roots_.clear();
  table_.clear();
  null_.reset();
}

Node& ObjectStore::AddRoot(std::unique_ptr<Node> node) {
  node->parent = nullptr;
  roots_.push_back(std::move(node));
  return *roots_.back();
}

Node& ObjectStore::AddIndirect(std::unique_ptr<Node> node) {
  // The new number is the table's size, so the check must precede the cast: a size of 4294967296
  // would be cut down to 0.
  if (table_.size() > std::numeric_limits<std::uint32_t>::max()) throw Failure{"object table is full"};
  return SetEntry(static_cast<std::uint32_t>(table_.size()), 0, 0, std::move(node));
}

// With 3 entries in the table, asking for number 5 grows it to 6 and marks entries 3 to 5 free.
// The reference returned points into the vector and is invalid once the table grows again.
TableEntry& ObjectStore::PlaceEntry(std::uint32_t number) {
  if (number == 0) throw Failure{"object number 0 is not an object"};
  if (number >= table_.size()) {
    const std::size_t old = table_.size();
    table_.resize(std::size_t{number} + 1);
    for (std::size_t i = old; i < table_.size(); ++i) {
      // A default TableEntry is neither free nor unloaded, so the new entries have to be marked
      // explicitly.
      table_[i].free = true;
      table_[i].loaded = false;
    }
  }
  return table_[number];
}

// A store that doesn't override Read gets a null object for an unloaded entry.
std::unique_ptr<Node> ObjectStore::Read(std::uint32_t, TableEntry&) { return NewNode(*this, NodeType::Null); }

void ObjectStore::EnsureLoaded(std::uint32_t number) {
  TableEntry* entry = EntryOf(number);
  if (!entry || entry->loaded || entry->free) return;
  std::unique_ptr<Node> read = Read(number, *entry);
  entry = EntryOf(number);  // reading may have grown the table
  // A reader may find that the entry holds no object after all (a piece of
  // the file's own structure); it then marks the entry free.
  if (!entry || entry->loaded || entry->free) return;
  // The number marks the node as indirect: Visible uses it to find the table entry, ValueFor to
  // store a reference instead of a copy.
  read->number = number;
  read->parent = nullptr;
  // A stub may already have a handle pointing at it, so it receives the contents and stays at its
  // address; the node just read is then dropped.
  if (entry->object) {
    AdoptContents(*entry->object, *read);
  } else {
    entry->object = std::move(read);
  }
  entry->loaded = true;
}

Node& ObjectStore::SetEntry(std::uint32_t number, std::uint16_t generation, QVX_Size offset, std::unique_ptr<Node> node) {
  if (number == 0) throw Failure{"object number 0 is not an object"};
  if (number >= table_.size()) table_.resize(std::size_t{number} + 1);
  TableEntry& entry = table_[number];
  node->parent = nullptr;
  node->number = number;
  entry.generation = generation;
  entry.offset = offset;
  entry.free = false;
  entry.loaded = true;
  entry.marked = false;
  // Any object already under this number is freed here, and its handles are released.
  entry.object = std::move(node);
  // Reported last, when the entry already shows its new state to an overriding store.
  Changed(number);
  return *entry.object;
}

TableEntry* ObjectStore::EntryOf(std::uint32_t number) {
  return number != 0 && number < table_.size() ? &table_[number] : nullptr;
}

const TableEntry* ObjectStore::EntryOf(std::uint32_t number) const {
  return number != 0 && number < table_.size() ? &table_[number] : nullptr;
}

void ObjectStore::FreeEntry(std::uint32_t number) {
  TableEntry* entry = EntryOf(number);
  if (!entry || entry->free) return;
  entry->object.reset();
  entry->free = true;
  entry->loaded = false;
  entry->marked = false;
  // The generation stops at 65535 instead of wrapping to 0.
  if (entry->generation < std::numeric_limits<std::uint16_t>::max()) ++entry->generation;
  Changed(number);
}

Node& ObjectStore::Target(std::uint32_t number, std::uint16_t generation) {
  TableEntry* entry = EntryOf(number);
  // The generation must match exactly. Once object 5 of generation 0 is freed, its entry has
  // generation 1, so an old reference to 5 with generation 0 gives the null object even if the
  // number is used again with generation 1.
  if (!entry || entry->free || entry->generation != generation) return *null_;
  if (!entry->loaded) {
    EnsureLoaded(number);
    // Looked up again because loading may have moved the table or marked the entry free.
    entry = EntryOf(number);
    if (!entry || entry->free) return *null_;
  }
  if (!entry->object) return *null_;
  return *entry->object;
}

QVX_Obj Publish(Node& node) {
  // The registry owns the NodeRef, not the node, so releasing a handle does not free the node.
  // Later calls find the token set and return the same handle.
  if (node.token == 0) node.token = Registry::Instance().Add(Kind::Obj, std::make_unique<NodeRef>(&node));
  return token::To<QVX_Obj>(node.token);
}

Node& NodeOf(QVX_Obj obj) {
  if (obj == nullptr) throw Failure{"null object"};
  auto* ref = Resolve<NodeRef>(obj, Kind::Obj);
  if (ref == nullptr) throw Failure{"invalid object handle"};
  return *ref->node;
}

Node& Visible(Node& node) {
  if (node.type == NodeType::Reference) return node.store->Target(node.ref_number, node.ref_generation);
  if (node.number != 0) {
    const TableEntry* entry = node.store->EntryOf(node.number);
    // Loading fills a stub in place, so `node` is still the right object to return afterwards.
    if (entry && !entry->loaded && !entry->free) node.store->EnsureLoaded(node.number);
  }
  return node;
}

// Climbs the parent links to the root and reports the root's object number. Changing a number in
// an array inside indirect object 7 thus reports 7.
void Touch(Node& node) {
  ObjectStore& store = *node.store;
  if (!store.TracksChanges()) return;
  // The walk up stops at a node already passed in this epoch: its root was
  // recorded then. Building a deep tree thus costs one step per node.
  const std::uint64_t epoch = store.ChangeEpoch();
  Node* at = &node;
  while (true) {
    // New nodes have `touched` 0 and epochs start at 1, so a new node is never taken for one
    // already passed. Starting a new epoch makes the old marks stale without visiting the nodes.
    if (at->touched == epoch) return;
    at->touched = epoch;
    if (!at->parent) break;
    at = at->parent;
  }
  // Number 0: a free-standing object of the store (a document's trailer).
  store.Changed(at->number);
}

// The number, parent, token and `touched` mark of `into` are left alone. Both nodes should be of
// one store, because the moved children keep their `store` pointer and their pool memory.
void AdoptContents(Node& into, Node& from) {
  into.type = from.type;
  into.boolean = from.boolean;
  into.value = from.value;
  into.integer = from.integer;
  into.bytes = std::move(from.bytes);
  into.ref_number = from.ref_number;
  into.ref_generation = from.ref_generation;
  into.items = std::move(from.items);
  into.entries = std::move(from.entries);
  // A moved-from container may still hold elements, so both are emptied explicitly.
  from.items.clear();
  from.entries.clear();
  for (std::unique_ptr<Node>& item : into.items) item->parent = &into;
  for (auto& [name, entry] : into.entries) {
    if (entry.key) entry.key->parent = &into;
    entry.value->parent = &into;
  }
}

std::unique_ptr<Node> NewNode(ObjectStore& store, NodeType type) {
  // The node comes from the store's pool; deleting it through the unique_ptr runs Node's own
  // operator delete, which returns the memory there.
  return std::unique_ptr<Node>(new (store.Pool()) Node(store, type));
}

std::unique_ptr<Node> NewNumber(ObjectStore& store, double value, bool integer) {
  auto node = NewNode(store, NodeType::Number);
  node->value = value;
  node->integer = integer;
  return node;
}

std::unique_ptr<Node> NewBytes(ObjectStore& store, NodeType type, std::string bytes) {
  auto node = NewNode(store, type);
  node->bytes = std::move(bytes);
  return node;
}

std::unique_ptr<Node> NewReference(ObjectStore& store, std::uint32_t number, std::uint16_t generation) {
  auto node = NewNode(store, NodeType::Reference);
  node->ref_number = number;
  node->ref_generation = generation;
  return node;
}

// Each stack entry pairs a source node with its copy, whose children are still to be made.
// References are copied as number and generation, so they name objects of the target's table.
std::unique_ptr<Node> DeepCopy(ObjectStore& target, const Node& source) {
  std::unique_ptr<Node> root = ShallowCopy(target, source);
  std::vector<std::pair<const Node*, Node*>> pending{{&source, root.get()}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    to->items.reserve(from->items.size());
    for (const std::unique_ptr<Node>& item : from->items) {
      std::unique_ptr<Node> copy = ShallowCopy(target, *item);
      copy->parent = to;
      // The raw pointer stays good when the unique_ptr is moved below, since the node itself does
      // not move.
      pending.emplace_back(item.get(), copy.get());
      to->items.push_back(std::move(copy));
    }
    for (const auto& [name, entry] : from->entries) {
      std::unique_ptr<Node> value = ShallowCopy(target, *entry.value);
      value->parent = to;
      pending.emplace_back(entry.value.get(), value.get());
      // The source is walked in key order, so each new key belongs at the end and the hint spares
      // a search. Key nodes are not copied; KeyNode makes them when needed.
      to->entries.emplace_hint(to->entries.end(), name, Node::Entry{nullptr, std::move(value)});
    }
  }
  return root;
}

std::unique_ptr<Node> ValueFor(ObjectStore& target, Node& given) {
  // A dangling reference becomes the null object here. That has number 0, so it is copied as a
  // direct null, which PutEntry treats as removing the key.
  Node& source = Visible(given);
  if (source.number != 0) {
    if (source.store != &target)
      throw Failure{std::string("the object is an indirect object of another document; ") + kImportHint};
    const TableEntry* entry = target.EntryOf(source.number);
    // Only a reference is stored for an indirect object, so later changes to that object show
    // through the container.
    return NewReference(target, source.number, entry ? entry->generation : 0);
  }
  // A reference's number means something only in its own store's table. Within one store the copy
  // may keep references, so the walk is skipped.
  if (source.store != &target && HoldsReferences(source))
    throw Failure{std::string("the object belongs to another document and refers to its indirect objects; ") +
                  kImportHint};
  return DeepCopy(target, source);
}

Node& KeyNode(Node& dict, Node::Entries::value_type& slot) {
  std::unique_ptr<Node>& key = slot.second.key;
  if (!key) {
    key = NewBytes(*dict.store, NodeType::Name, slot.first);
    // Copies made by ShallowCopy lack this mark, so it tells the entry's own key from an ordinary
    // name.
    key->is_key = true;
    key->parent = &dict;
  }
  return *key;
}

Node* PutEntry(Node& dict, std::string_view key, std::unique_ptr<Node> value) {
  // Only a direct null removes the key; a reference to a null object is stored like any other
  // value.
  if (value->type == NodeType::Null) {
    EraseEntry(dict, key);
    return nullptr;
  }
  Touch(dict);
  value->parent = &dict;
  // One search serves both cases: it finds the entry to replace, or the place to insert before. On
  // replacement the key node stays, and so does its handle.
  auto found = dict.entries.lower_bound(key);
  if (found != dict.entries.end() && found->first == key) {
    found->second.value = std::move(value);  // the old value goes with its handles
    return found->second.value.get();
  }
  auto slot = dict.entries.emplace_hint(found, std::string(key), Node::Entry{nullptr, std::move(value)});
  return slot->second.value.get();
}

bool EraseEntry(Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  // An absent key returns before Touch, so no change is recorded when nothing was removed.
  if (found == dict.entries.end()) return false;
  Touch(dict);
  // Taken out of the map first: the subtree's teardown may take long, and
  // the map is consistent before it starts.
  auto entry = dict.entries.extract(found);
  return true;
}

Node& InsertItem(Node& array, QVX_Size position, std::unique_ptr<Node> value) {
  // Checked before the iterator is computed, as one past the end would be undefined. An array of 3
  // items accepts positions 0 to 3.
  if (position > array.items.size())
    throw Failure{"position " + std::to_string(position) + " is past the end of the array (size " +
                  std::to_string(array.items.size()) + ")"};
  Touch(array);
  value->parent = &array;
  auto slot = array.items.insert(array.items.begin() + static_cast<std::ptrdiff_t>(position), std::move(value));
  return **slot;
}

NumberArray& ResolveNumberArray(QVX_Obj obj) {
  if (obj == nullptr) throw Failure{"null object"};
  Object* object = Registry::Instance().Find(token::From(obj), Kind::Obj);
  if (object == nullptr) throw Failure{"invalid object handle"};
  if (auto* ref = dynamic_cast<NodeRef*>(object)) {
    Node& node = Visible(*ref->node);
    // Every Node is a NumberArray by inheritance, whatever its type, so this test is what keeps a
    // dictionary from passing as an empty array.
    if (node.type != NodeType::Array) throw Failure{"object is not an array"};
    return node;
  }
  // Other array kinds kept behind object handles.
  auto* array = dynamic_cast<NumberArray*>(object);
  if (array == nullptr) throw Failure{"object is not an array"};
  return *array;
}

ByteString& ResolveByteString(QVX_Obj obj) {
  if (obj == nullptr) throw Failure{"null object"};
  Object* object = Registry::Instance().Find(token::From(obj), Kind::Obj);
  if (object == nullptr) throw Failure{"invalid object handle"};
  if (auto* ref = dynamic_cast<NodeRef*>(object)) {
    Node& node = Visible(*ref->node);
    // The same holds for ByteString: without this test a name would pass as a string.
    if (node.type != NodeType::String) throw Failure{"object is not a string"};
    return node;
  }
  auto* string = dynamic_cast<ByteString*>(object);
  if (string == nullptr) throw Failure{"object is not a string"};
  return *string;
}

// ---- Cursors ----

Node& DictCursor::Dict() const {
  auto* ref = dynamic_cast<NodeRef*>(Registry::Instance().Find(dict_, Kind::Obj));
  if (ref == nullptr) throw Failure{"the iterator's dictionary is gone"};
  return *ref->node;
}

Node::Entries::value_type* DictCursor::Current() const {
  Node& dict = Dict();
  if (at_end_) return nullptr;
  // The first key not less than `key_` is the current entry. With keys A, C and E and the cursor
  // on C, erasing C leaves it on E.
  auto found = dict.entries.lower_bound(key_);
  return found == dict.entries.end() ? nullptr : &*found;
}

bool DictCursor::HasNext() { return Current() != nullptr; }

QVX_Obj DictCursor::Key() {
  Node::Entries::value_type* slot = Current();
  if (slot == nullptr) throw Failure{"the iterator is at the end"};
  return Publish(KeyNode(Dict(), *slot));
}

QVX_Obj DictCursor::Value() {
  Node::Entries::value_type* slot = Current();
  if (slot == nullptr) throw Failure{"the iterator is at the end"};
  return Publish(Visible(*slot->second.value));
}

// Moves past the entry that Current would give. If C was erased and the cursor now stands on E,
// Next skips E, so a loop that erases the current entry must not also call Next for it.
void DictCursor::Next() {
  Node& dict = Dict();
  auto found = at_end_ ? dict.entries.end() : dict.entries.lower_bound(key_);
  if (found == dict.entries.end()) throw Failure{"the iterator is at the end"};
  ++found;
  if (found == dict.entries.end()) {
    // Once set, the end is final: entries added later do not bring this cursor back.
    at_end_ = true;
    key_.clear();
  } else {
    key_ = found->first;
  }
}

QVX_DictIterator NewDictCursor(Node& dict, const char* key) {
  // Publishing gives the dictionary a handle if it had none; the cursor keeps only that token.
  const std::uint64_t dict_token = token::From(Publish(dict));
  std::unique_ptr<DictCursor> cursor;
  if (key == nullptr) {
    // The empty name sorts first: the cursor stands on the first entry.
    cursor = std::make_unique<DictCursor>(dict_token, std::string(), false);
  } else {
    // A given key must match exactly. With keys A and C, asking for B starts at the end, not on C.
    const bool present = dict.entries.find(std::string_view(key)) != dict.entries.end();
    cursor = std::make_unique<DictCursor>(dict_token, present ? std::string(key) : std::string(), !present);
  }
  return token::To<QVX_DictIterator>(Registry::Instance().Add(Kind::DictIterator, std::move(cursor)));
}

// The cursor belongs to the registry, so the reference is good only until its handle is released.
EntryCursor& CursorOf(QVX_DictIterator iterator) {
  if (iterator == nullptr) throw Failure{"null iterator"};
  auto* cursor = Resolve<EntryCursor>(iterator, Kind::DictIterator);
  if (cursor == nullptr) throw Failure{"invalid iterator handle"};
  return *cursor;
}

}  // namespace qvx
