// The object model: the nodes of SDF objects and the stores that own them.
//
// A store (an object set now, a document later) owns every node made in it.
// Its direct roots are the objects made free-standing in it; its object table
// holds the indirect objects, and the table's entries (not the nodes) carry
// number, generation, offset and the free/loaded/mark flags. Containers refer
// to indirect objects by number and generation only, so no node has two
// parents and the graph has no cycles of ownership.
//
// Handles: a node gets its Kind::Obj handle the first time it is handed out
// and keeps it for its life, so repeated lookups do not grow the registry.
// Freeing a node (erased, replaced, or its store destroyed) releases its
// handle, which then reads as invalid. Teardown and copying walk the tree
// with an explicit stack, so deep nesting costs no deep recursion. A
// dictionary key's node (the key as an object) is made when its handle is
// first asked for.
//
// Memory: a store's nodes, dictionary entries and item vectors come from the
// store's NodePool, which goes with the store.
//
// The rectangle and date calls see the model through NumberArray and
// ByteString: an array node is a NumberArray, a string node a ByteString.
#ifndef QVX_CORE_OBJECTMODEL_H
#define QVX_CORE_OBJECTMODEL_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <memory_resource>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "Handles.h"
#include "NodePool.h"
#include "QVX.h"

namespace qvx {

class NumberArray {
 public:
  virtual ~NumberArray() = default;
  virtual std::size_t Size() const = 0;
  // False when entry i is missing or not a number.
  virtual bool NumberAt(std::size_t i, double& value) const = 0;
  // Replaces the array's entries with these numbers.
  virtual void AssignNumbers(const double* values, std::size_t count) = 0;
};

// A string object's bytes, read and replaced (a date is stored as one).
class ByteString {
 public:
  virtual ~ByteString() = default;
  virtual std::string Bytes() const = 0;
  virtual void AssignBytes(const std::string& bytes) = 0;
};

// The kinds of node; the first eight are the values QVX_ObjGetType gives.
// A reference never leaves the model: handing one out gives the indirect
// object it names.
enum class NodeType : std::uint8_t { Null, Bool, Number, Name, String, Dict, Array, Stream, Reference };

class ObjectStore;

class Node final : public NumberArray, public ByteString {
 public:
  struct Entry {
    // The key as a name node, made by KeyNode when first asked for; its
    // handle then stays for the entry's life.
    std::unique_ptr<Node> key;
    std::unique_ptr<Node> value;
  };
  // Keys in byte order of their names.
  using Entries = std::pmr::map<std::string, Entry, std::less<>>;
  using Items = std::pmr::vector<std::unique_ptr<Node>>;

  // A node lives in its store's pool: made with new (store.Pool()) Node(...)
  // (NewNode does it), freed by deleting it (its unique_ptr going).
  Node(ObjectStore& store, NodeType type);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  // Frees the whole subtree without recursion and releases every handle in it.
  ~Node() override;

  static void* operator new(std::size_t size, NodePool& pool) { return pool.allocate(size, alignof(Node)); }
  static void operator delete(void* memory, NodePool& pool) { pool.deallocate(memory, sizeof(Node), alignof(Node)); }
  // Destroys the node and gives its memory back to its store's pool.
  static void operator delete(Node* node, std::destroying_delete_t);

  // The small fields first, so that a walk over an array's items (looking
  // for a reference, a type or a number) reads one cache line per item.
  NodeType type;
  bool is_key = false;         // a dictionary key: changed only by renaming
  bool boolean = false;
  bool integer = false;        // a number read as an integer
  std::uint16_t ref_generation = 0;  // reference
  std::uint32_t ref_number = 0;
  std::uint32_t number = 0;    // indirect objects: their object number; 0 for direct ones
  ObjectStore* store;
  Node* parent = nullptr;      // the container holding the node; null for roots
  std::uint64_t token = 0;     // its handle, once handed out
  std::uint64_t touched = 0;   // the store's change epoch in which Touch last passed here
  double value = 0;            // numbers

  std::string bytes;           // name, string; raw data of a stream
  Items items;                 // array
  Entries entries;             // dictionary, stream dictionary

  bool IsContainer() const { return type == NodeType::Dict || type == NodeType::Array || type == NodeType::Stream; }
  bool HasEntries() const { return type == NodeType::Dict || type == NodeType::Stream; }

  // NumberArray, on an array node.
  std::size_t Size() const override { return items.size(); }
  bool NumberAt(std::size_t i, double& out) const override;
  void AssignNumbers(const double* values, std::size_t count) override;
  // ByteString, on a string node.
  std::string Bytes() const override { return bytes; }
  void AssignBytes(const std::string& data) override;
};

// One entry of a store's object table. An entry of a document read from a
// file starts unloaded: its object is read when first reached (a handle to
// it may exist before that: a stub node, filled in place when read).
struct TableEntry {
  std::uint16_t generation = 0;
  QVX_Size offset = 0;
  bool free = false;
  bool loaded = true;
  bool marked = false;
  std::unique_ptr<Node> object;  // null while free or not reached yet
};

// The owner of nodes. Kept behind a handle of its own kind (an object set's,
// a document's); releasing that handle destroys the store and every node in it.
class ObjectStore : public Object {
 public:
  ObjectStore();
  ~ObjectStore() override;

  // Where the store's nodes live.
  NodePool& Pool() { return pool_; }

  // A new free-standing direct object, owned by the store.
  Node& AddRoot(std::unique_ptr<Node> node);

  // The object table, numbered from 1. AddIndirect gives the new object the
  // next free number (generation 0); SetEntry places an object under a given
  // number and generation (as a reader does), replacing what was there.
  Node& AddIndirect(std::unique_ptr<Node> node);
  Node& SetEntry(std::uint32_t number, std::uint16_t generation, QVX_Size offset, std::unique_ptr<Node> node);
  // The entry of an object number; null when there is none.
  TableEntry* EntryOf(std::uint32_t number);
  const TableEntry* EntryOf(std::uint32_t number) const;
  // Frees the object under the number and marks the entry free; the next
  // object with that number gets the generation after.
  void FreeEntry(std::uint32_t number);

  // The object a reference names: the live object of that number and
  // generation, or the store's null object.
  Node& Target(std::uint32_t number, std::uint16_t generation);
  // The store's null object, the value of a dangling reference.
  Node& NullObject() { return *null_; }

  // Number of table entries, entry 0 included (the next new object number).
  std::size_t TableSize() const { return table_.size(); }
  // The entry of a number, made (free) when the table is shorter.
  TableEntry& PlaceEntry(std::uint32_t number);
  // Reads the object of an entry not loaded yet (a store that reads lazily);
  // afterwards entry.loaded is true and entry.object holds it. A stub node
  // already there is filled in place, so its handle stays.
  void EnsureLoaded(std::uint32_t number);

  // Hooks of stores that read and write files (documents).
  // Whether the store records changes (Touch costs nothing where it does not).
  virtual bool TracksChanges() const { return false; }
  // An indirect object changed: its value, its entry or its existence.
  virtual void Changed(std::uint32_t number) { (void)number; }
  // Starts a new epoch of changes (after the changes so far were saved).
  void NewChangeEpoch() { ++change_epoch_; }
  std::uint64_t ChangeEpoch() const { return change_epoch_; }
  // The handle of the document that the store is (0 for an object set).
  virtual std::uint64_t DocumentToken() const { return 0; }

 protected:
  // Reads entry `number` (not free, not loaded) and gives its object.
  virtual std::unique_ptr<Node> Read(std::uint32_t number, TableEntry& entry);

 private:
  friend class Node;
  NodePool pool_;  // first: it outlives every node of the store
  // The nodes whose children are being freed (Node::~Node).
  std::vector<std::unique_ptr<Node>> freeing_;
  bool freeing_now_ = false;
  std::uint64_t change_epoch_ = 1;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<TableEntry> table_;  // index = object number; entry 0 is unused
  std::unique_ptr<Node> null_;
};

inline Node::Node(ObjectStore& store, NodeType type)
    : type(type), store(&store), items(&store.Pool()), entries(&store.Pool()) {}

// Handles of nodes. Publish gives the node's handle, making it the first time.
QVX_Obj Publish(Node& node);
// The node behind a handle a caller gave. Throws Failure "null object" or
// "invalid object handle" (stale, garbage, another kind, store gone).
Node& NodeOf(QVX_Obj obj);
// A child as seen from outside: a reference gives the object it names, and
// an indirect object not read yet is read.
Node& Visible(Node& node);
// Records that the node's value changed, for the indirect object holding it.
void Touch(Node& node);
// Moves the value of `from` into `into`, which keeps its handle and place.
void AdoptContents(Node& into, Node& from);

// Making nodes. NewNode makes a node of the store; the dictionary and array
// operations place values with PutEntry, InsertItem and the copy of Import.
std::unique_ptr<Node> NewNode(ObjectStore& store, NodeType type);
std::unique_ptr<Node> NewNumber(ObjectStore& store, double value, bool integer = false);
std::unique_ptr<Node> NewBytes(ObjectStore& store, NodeType type, std::string bytes);
std::unique_ptr<Node> NewReference(ObjectStore& store, std::uint32_t number, std::uint16_t generation);

// The value that storing `source` in a container of `target` stores: a deep
// copy of a direct object, a reference to an indirect object of the same
// store. An object of another store that holds references (or is indirect)
// is refused: it needs the document's import call. `call` names the QVX_
// function for the message.
std::unique_ptr<Node> ValueFor(ObjectStore& target, Node& source);
// A deep copy of a subtree into the store, references kept as references.
std::unique_ptr<Node> DeepCopy(ObjectStore& target, const Node& source);

// The node of a dictionary entry's key (`slot` is the entry in dict.entries),
// made the first time it is asked for.
Node& KeyNode(Node& dict, Node::Entries::value_type& slot);

// Places a value under a key of a dictionary or stream: replaces (and frees)
// the value there, or, for a null value, removes the key (a null value and an
// absent key mean the same). Gives the stored value, or null when removed.
Node* PutEntry(Node& dict, std::string_view key, std::unique_ptr<Node> value);
// Removes a key with its value; false when absent.
bool EraseEntry(Node& dict, std::string_view key);
// Inserts a value into an array at `position` (the size appends).
Node& InsertItem(Node& array, QVX_Size position, std::unique_ptr<Node> value);

// The array behind obj. Throws Failure "null object", "invalid object
// handle" (null, stale, garbage or another kind) or "object is not an array".
NumberArray& ResolveNumberArray(QVX_Obj obj);
// The string behind obj; the same failures, "object is not a string" last.
ByteString& ResolveByteString(QVX_Obj obj);

// Iterators over entries (of a dictionary now, of name and number trees
// later), kept behind Kind::DictIterator handles. A cursor never owns what
// it walks: it finds it again through its handle on every use, so a cursor
// whose dictionary or store is gone reports an error and can still be freed.
class EntryCursor : public Object {
 public:
  virtual bool HasNext() = 0;
  virtual QVX_Obj Key() = 0;
  virtual QVX_Obj Value() = 0;
  virtual void Next() = 0;
  virtual std::unique_ptr<EntryCursor> Clone() const = 0;
};

// A cursor over a dictionary's entries, standing on the first key at or
// after `key` (at the end when `at_end`). It stays valid across changes of
// the dictionary: after the entry it stands on is erased, it stands on the
// next one.
class DictCursor final : public EntryCursor {
 public:
  DictCursor(std::uint64_t dict, std::string key, bool at_end) : dict_(dict), key_(std::move(key)), at_end_(at_end) {}
  bool HasNext() override;
  QVX_Obj Key() override;
  QVX_Obj Value() override;
  void Next() override;
  std::unique_ptr<EntryCursor> Clone() const override { return std::make_unique<DictCursor>(*this); }

  // The dictionary walked; throws Failure when it is gone.
  Node& Dict() const;
  // The entry stood on (its key and entry), or null at the end.
  Node::Entries::value_type* Current() const;
  std::uint64_t dict_token() const { return dict_; }

 private:
  std::uint64_t dict_;
  std::string key_;
  bool at_end_;
};

// A new cursor handle on the dictionary, at its first entry, or at `key`
// when one is given (at the end when the key is absent).
QVX_DictIterator NewDictCursor(Node& dict, const char* key = nullptr);
EntryCursor& CursorOf(QVX_DictIterator iterator);

}  // namespace qvx

#endif
