// Dictionaries and the iterators over their entries.
#include <utility>

#include "ObjCalls.h"

namespace qvx::objcalls {
namespace {

// Shared body of the put calls that store a value. Result pointer, dictionary and key are checked
// in that order, make then builds the value in the dictionary's own store, and PutEntry comes
// last, so a failure before it leaves the entries as they were. A null from PutEntry reaches the
// caller as the null handle.
template <class Make>
void PutValue(QVX_Obj dict, const char* key, QVX_Obj* result, Make&& make) {
  QVX_Obj& out = Out(result);
  Node& target = DictOf(dict);
  const std::string name = KeyOf(key);
  std::unique_ptr<Node> value = make(*target.store);
  out = Published(PutEntry(target, name, std::move(value)));
}

}  // namespace
}  // namespace qvx::objcalls

using qvx::Failure;
using qvx::LogText;
using qvx::Node;
using qvx::NodeType;
using qvx::ObjectStore;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_ObjGetDictIterator(QVX_Obj dict, QVX_DictIterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_DictIterator& out = Out(result);
    out = qvx::NewDictCursor(DictOf(dict));
  });
}

// An absent key is not refused here: the cursor is made without a lookup first, whereas QVX_ObjGet
// throws for such a key and QVX_ObjFindObj gives the null handle.
QVX_exception_ QVX_ObjFind(QVX_Obj dict, const char* key, QVX_DictIterator* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    QVX_DictIterator& out = Out(result);
    Node& node = DictOf(dict);
    const std::string name = KeyOf(key);
    out = qvx::NewDictCursor(node, name.c_str());
  });
}

QVX_exception_ QVX_ObjGet(QVX_Obj dict, const char* key, QVX_DictIterator* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    QVX_DictIterator& out = Out(result);
    Node& node = DictOf(dict);
    const std::string name = KeyOf(key);
    if (node.entries.find(name) == node.entries.end()) throw Failure{"no entry under the key /" + name};
    out = qvx::NewDictCursor(node, name.c_str());
  });
}

QVX_exception_ QVX_ObjFindObj(QVX_Obj dict, const char* key, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = DictOf(dict);
    auto found = node.entries.find(KeyOf(key));
    out = found == node.entries.end() ? nullptr : Published(found->second.value.get());
  });
}

QVX_exception_ QVX_ObjPutName(QVX_Obj dict, const char* key, const char* name, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key), LogText(name)}, [&] {
    // The name is checked inside make, after dictionary and key but before PutEntry, so a null
    // name replaces nothing.
    PutValue(dict, key, result, [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::Name, NameOf(name)); });
  });
}

QVX_exception_ QVX_ObjPutArray(QVX_Obj dict, const char* key, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    PutValue(dict, key, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Array); });
  });
}

QVX_exception_ QVX_ObjPutDict(QVX_Obj dict, const char* key, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    PutValue(dict, key, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Dict); });
  });
}

QVX_exception_ QVX_ObjPutBool(QVX_Obj dict, const char* key, QVX_Bool value, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    PutValue(dict, key, result, [&](ObjectStore& store) {
      auto node = qvx::NewNode(store, NodeType::Bool);
      node->boolean = value != 0;
      return node;
    });
  });
}

QVX_exception_ QVX_ObjPutNumber(QVX_Obj dict, const char* key, double value, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    PutValue(dict, key, result, [&](ObjectStore& store) { return qvx::NewNumber(store, value); });
  });
}

QVX_exception_ QVX_ObjPutString(QVX_Obj dict, const char* key, const char* bytes, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key), LogText(bytes)}, [&] {
    // The value ends at its first zero byte; bytes with zeros inside need
    // QVX_ObjPutStringWithSize.
    PutValue(dict, key, result,
             [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, ZeroTerminated(bytes)); });
  });
}

QVX_exception_ QVX_ObjPutStringWithSize(QVX_Obj dict, const char* key, const char* bytes, int count,
                                        QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key), LogText(bytes, bytes ? count : 0)}, [&] {
    // Exactly count bytes are taken, so A, zero, B with count 3 stays three bytes long. A negative
    // count throws, and a null pointer passes only with count 0.
    PutValue(dict, key, result,
             [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, Counted(bytes, count)); });
  });
}

QVX_exception_ QVX_ObjPutText(QVX_Obj dict, const char* key, QVX_UString text, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    PutValue(dict, key, result, [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, TextBytes(text)); });
  });
}

QVX_exception_ QVX_ObjPutNull(QVX_Obj dict, const char* key) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    // A null value and an absent key mean the same: the key goes.
    Node& node = DictOf(dict);
    qvx::EraseEntry(node, KeyOf(key));
  });
}

QVX_exception_ QVX_ObjPut(QVX_Obj dict, const char* key, QVX_Obj value, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    // What gets stored is the outcome of ValueFor, so go on with the handle in result rather than
    // assume it is the one passed in.
    PutValue(dict, key, result, [&](ObjectStore& store) { return qvx::ValueFor(store, Of(value)); });
  });
}

QVX_exception_ QVX_ObjPutRect(QVX_Obj dict, const char* key, double x1, double y1, double x2, double y2,
                              QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    // The corners are stored as given: 10 20 0 0 stays in that order and is not sorted into a
    // lower and an upper corner.
    PutValue(dict, key, result, [&](ObjectStore& store) { return NumberList(store, {x1, y1, x2, y2}); });
  });
}

QVX_exception_ QVX_ObjPutMatrix(QVX_Obj dict, const char* key, const QVX_Matrix2D* matrix, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    PutValue(dict, key, result, [&](ObjectStore& store) { return MatrixList(store, matrix); });
  });
}

QVX_exception_ QVX_ObjEraseFromKey(QVX_Obj dict, const char* key) {
  return qvx::Call(__func__, {LogText(key)}, [&] {
    Node& node = DictOf(dict);
    qvx::EraseEntry(node, KeyOf(key));  // erasing an absent key changes nothing
  });
}

QVX_exception_ QVX_ObjErase(QVX_Obj dict, QVX_DictIterator position) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = DictOf(dict);
    // The cast gives null for a cursor of another class, and the address comparison refuses one
    // over a different dictionary even if its entries look the same.
    auto* cursor = dynamic_cast<qvx::DictCursor*>(&qvx::CursorOf(position));
    if (cursor == nullptr || &cursor->Dict() != &node) throw Failure{"the iterator belongs to another dictionary"};
    Node::Entries::value_type* entry = cursor->Current();
    if (entry == nullptr) throw Failure{"the iterator is at the end"};
    // The key is copied because entry->first belongs to the entry about to be erased and must not
    // be read once that is gone.
    qvx::EraseEntry(node, std::string(entry->first));
  });
}

// The result is 1 when the entry ends up under new_key and 0 when old_key is absent or new_key is
// taken; neither case throws. With entries A and B, renaming A to B gives 0 and keeps both, while
// A to C gives 1.
QVX_exception_ QVX_ObjRename(QVX_Obj dict, const char* old_key, const char* new_key, QVX_Bool* result) {
  return qvx::Call(__func__, {LogText(old_key), LogText(new_key)}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = DictOf(dict);
    const std::string from = KeyOf(old_key), to = KeyOf(new_key);
    auto found = node.entries.find(from);
    if (found == node.entries.end()) {
      out = 0;
      return;
    }
    // Has to come before the next test, which would find the entry itself under the new name and
    // answer 0.
    if (from == to) {
      out = 1;
      return;
    }
    if (node.entries.count(to) != 0) {
      out = 0;
      return;
    }
    // The entry moves with its key object and value, so their handles stay.
    qvx::Touch(node);
    // Map keys cannot be changed in place. Extracting takes the entry out without copying or
    // destroying its value, and insert then files it where the new key belongs.
    auto moved = node.entries.extract(found);
    moved.key() = to;
    // An entry may have no key object, as in the copies Importer makes. Where there is one, its
    // bytes must follow the map key or the two would disagree.
    if (moved.mapped().key) moved.mapped().key->bytes = to;
    node.entries.insert(std::move(moved));
    out = 1;
  });
}

// ---- Iterators ----

QVX_exception_ QVX_DictIteratorHasNext(QVX_DictIterator iterator, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = qvx::CursorOf(iterator).HasNext();
  });
}

QVX_exception_ QVX_DictIteratorKey(QVX_DictIterator iterator, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::CursorOf(iterator).Key();
  });
}

QVX_exception_ QVX_DictIteratorValue(QVX_DictIterator iterator, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::CursorOf(iterator).Value();
  });
}

QVX_exception_ QVX_DictIteratorNext(QVX_DictIterator iterator) {
  return qvx::Call(__func__, {}, [&] { qvx::CursorOf(iterator).Next(); });
}

QVX_exception_ QVX_DictIteratorDestroy(QVX_DictIterator iterator) {
  return qvx::Call(__func__, {}, [&] {
    if (iterator == nullptr) return;  // destroying no iterator does nothing
    // A false answer from Release, which is given the expected kind along with the token, becomes
    // a failure of the call.
    if (!qvx::Registry::Instance().Release(qvx::token::From(iterator), qvx::Kind::DictIterator))
      throw Failure{"invalid iterator handle"};
  });
}

// Makes a second iterator: the clone is registered under a handle of its own and needs its own
// QVX_DictIteratorDestroy. The result is overwritten only after registration, and an iterator it
// held before is not destroyed.
QVX_exception_ QVX_DictIteratorAssign(QVX_DictIterator source, QVX_DictIterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_DictIterator& out = Out(result);
    std::unique_ptr<qvx::EntryCursor> copy = qvx::CursorOf(source).Clone();
    out = qvx::token::To<QVX_DictIterator>(qvx::Registry::Instance().Add(qvx::Kind::DictIterator, std::move(copy)));
  });
}

}  // extern "C"
