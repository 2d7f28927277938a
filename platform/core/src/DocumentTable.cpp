// A document's object table: the trailer, objects by number, new indirect
// objects, import from other documents, swap, marks; and stream data.
#include <map>
#include <utility>

#include "Document.h"
#include "Import.h"
#include "ObjCalls.h"

namespace qvx {
namespace {

// The handle of a table entry: its object, or a stub standing for it until
// it is read (free entries get a null object that says it is free).
QVX_Obj EntryHandle(Document& doc, std::uint32_t number) {
  // A number the table has no entry for gives a null handle rather than a Failure, so callers of
  // QVX_SDFDocGetObj must test the result. QVX_SDFDocSwap treats the same case as an error.
  TableEntry* entry = doc.EntryOf(number);
  if (!entry) return nullptr;
  if (!entry->object) {
    // The stub is kept in the entry, so asking again for the same number publishes the same node.
    // The entry's loaded flag is left as it was: handing out a handle does not count as reading
    // the object.
    entry->object = NewNode(doc, NodeType::Null);
    entry->object->number = number;
  }
  return Publish(*entry->object);
}

// Shared path of the CreateIndirect calls. The result pointer, the document handle and readability
// are checked before make runs, and make builds the node before AddIndirect gives it a place in
// the table. A Failure thrown inside make therefore adds no entry.
template <class Make>
void CreateIndirect(QVX_SDFDoc doc, QVX_Obj* result, Make&& make) {
  QVX_Obj& out = objcalls::Out(result);
  Document& d = DocumentOf(doc);
  d.RequireReadable();
  std::unique_ptr<Node> node = make(static_cast<ObjectStore&>(d));
  out = Publish(d.AddIndirect(std::move(node)));
}

std::unique_ptr<Node> NewStream(ObjectStore& store, std::string bytes) {
  auto node = NewNode(store, NodeType::Stream);
  // The size has to be taken before bytes is moved into the node on the next line, since a
  // moved-from string no longer has a dependable length. Five bytes of data give a Length of 5.
  auto length = NewNumber(store, static_cast<double>(bytes.size()), true);
  node->bytes = std::move(bytes);
  auto key = NewBytes(store, NodeType::Name, "Length");
  key->is_key = true;
  // The entry goes straight into the map below, so both halves get their parent here. The raw
  // pointer stays good after the return, because moving the unique_ptr does not move the node
  // itself.
  key->parent = node.get();
  length->parent = node.get();
  node->entries.emplace("Length", Node::Entry{std::move(key), std::move(length)});
  return node;
}

// Only a null filter passes. Both stream calls run this first, so a refused filter leaves the
// document and the stream as they were.
void RequireNoFilter(QVX_Filter filter) {
  if (filter != nullptr) throw Failure{"filter chains are not accepted by this core yet; give the data as it is stored"};
}

}  // namespace
}  // namespace qvx

using qvx::Document;
using qvx::DocumentOf;
using qvx::Failure;
using qvx::LogText;
using qvx::Node;
using qvx::NodeType;
using qvx::ObjectStore;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_SDFDocGetTrailer(QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::Publish(DocumentOf(doc).Trailer());
  });
}

QVX_exception_ QVX_SDFDocGetObj(QVX_SDFDoc doc, QVX_UInt32 number, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    out = qvx::EntryHandle(d, number);
  });
}

QVX_exception_ QVX_SDFDocImportObj(QVX_SDFDoc doc, QVX_Obj obj, QVX_Bool deep, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    Node& source = qvx::NodeOf(obj);
    out = qvx::Importer(d, deep != 0).Import(source);
  });
}

QVX_exception_ QVX_SDFDocImportObjs(QVX_SDFDoc doc, QVX_Obj* objs, QVX_UInt32 count, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    // An empty batch succeeds before either array is looked at, so both may be null then; the
    // document handle has been checked all the same.
    if (count == 0) return;
    if (objs == nullptr) throw Failure{"null object array"};
    // For a non-empty batch result is an array, and the caller must provide room for count
    // handles.
    QVX_Obj* out = &Out(result);
    // Every handle is checked before anything is copied.
    std::vector<Node*> sources;
    sources.reserve(count);
    for (QVX_UInt32 i = 0; i < count; ++i) sources.push_back(&qvx::NodeOf(objs[i]));
    qvx::Importer importer(d, true);
    std::vector<QVX_Obj> imported;
    imported.reserve(count);
    // Handles are gathered here and written out only after the last import, so a Failure midway
    // leaves the caller's result array untouched. It also lets objs and result be the same array.
    for (Node* source : sources) imported.push_back(importer.Import(*source));
    for (QVX_UInt32 i = 0; i < count; ++i) out[i] = imported[i];
  });
}

QVX_exception_ QVX_SDFDocXRefSize(QVX_SDFDoc doc, QVX_UInt32* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UInt32& out = Out(result);
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    out = static_cast<QVX_UInt32>(d.TableSize());
  });
}

QVX_exception_ QVX_SDFDocClearMarks(QVX_SDFDoc doc) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    // Number 0 is skipped and the table size is one past the last number visited: a size of 5
    // clears 1 to 4. Changed is not called, so clearing marks does not report the objects as
    // modified.
    for (std::size_t n = 1; n < d.TableSize(); ++n)
      if (qvx::TableEntry* entry = d.EntryOf(static_cast<std::uint32_t>(n))) entry->marked = false;
  });
}

QVX_exception_ QVX_SDFDocSwap(QVX_SDFDoc doc, QVX_UInt32 first, QVX_UInt32 second) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    qvx::TableEntry* a = d.EntryOf(first);
    qvx::TableEntry* b = d.EntryOf(second);
    // If both numbers are bad, the message names the first one.
    if (!a || !b)
      throw Failure{"object number " + std::to_string(a ? second : first) + " is outside the table (size " +
                    std::to_string(d.TableSize()) + ")"};
    if (first == second) return;
    // Both objects must be in memory before they trade places. Reading goes by number and table
    // entry, so an object still unread would later be fetched for its old number.
    d.EnsureLoaded(first);
    d.EnsureLoaded(second);
    // The entries are looked up again, so nothing below relies on pointers taken before loading.
    a = d.EntryOf(first);
    b = d.EntryOf(second);
    // The objects change places; the generations stay with the numbers, so
    // references now name the other object.
    std::swap(a->object, b->object);
    std::swap(a->free, b->free);
    std::swap(a->loaded, b->loaded);
    std::swap(a->marked, b->marked);
    // Each node must carry the number it now sits under. After swapping 4 and 7, the node that was
    // 4 says 7, and a reference to 7 reaches it.
    if (a->object) a->object->number = first;
    if (b->object) b->object->number = second;
    d.Changed(first);
    d.Changed(second);
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectName(QVX_SDFDoc doc, const char* name, QVX_Obj* result) {
  return qvx::Call(__func__, {LogText(name)}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::Name, NameOf(name)); });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectArray(QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Array); });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectBool(QVX_SDFDoc doc, QVX_Bool value, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) {
      auto node = qvx::NewNode(store, NodeType::Bool);
      node->boolean = value != 0;
      return node;
    });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectDict(QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Dict); });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectNull(QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) { return qvx::NewNode(store, NodeType::Null); });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectNumber(QVX_SDFDoc doc, double value, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) { return qvx::NewNumber(store, value); });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectStringFromUString(QVX_SDFDoc doc, QVX_UString text, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result,
                        [&](ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, TextBytes(text)); });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectString(QVX_SDFDoc doc, const QVX_UChar* bytes, QVX_UInt32 count,
                                              QVX_Obj* result) {
  // The log text is built before the body runs, so a null pointer is logged with length 0 whatever
  // count says.
  return qvx::Call(__func__, {LogText(reinterpret_cast<const char*>(bytes), bytes ? count : 0)}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) {
      return qvx::NewBytes(store, NodeType::String, Counted(reinterpret_cast<const char*>(bytes), count));
    });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectStream(QVX_SDFDoc doc, const char* bytes, QVX_Size size, QVX_Filter filter,
                                              QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::RequireNoFilter(filter);
    if (bytes == nullptr && size > 0) throw Failure{"null data"};
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) {
      // The bytes are copied, so the caller may release its buffer after the call. A size of 0
      // gives an empty stream, even with a null pointer.
      return qvx::NewStream(store, size ? std::string(bytes, size) : std::string());
    });
  });
}

QVX_exception_ QVX_ObjGetRawStreamLength(QVX_Obj obj, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    // This counts the bytes held in the node, still encoded if the stream has a filter; the Length
    // entry is not consulted.
    out = OfType(obj, NodeType::Stream, "object is not a stream").bytes.size();
  });
}

QVX_exception_ QVX_ObjSetStreamDataWithFilter(QVX_Obj obj, const char* bytes, QVX_Size size, QVX_Filter filter) {
  return qvx::Call(__func__, {}, [&] {
    qvx::RequireNoFilter(filter);
    if (bytes == nullptr && size > 0) throw Failure{"null data"};
    Node& node = OfType(obj, NodeType::Stream, "object is not a stream");
    // The new data is stored as given: it carries no encoding of the old.
    qvx::EraseEntry(node, "Filter");
    qvx::EraseEntry(node, "DecodeParms");
    node.bytes.assign(size ? bytes : "", size);
    // Length must follow the bytes just stored: replacing ten bytes with three makes it 3. The
    // number is created in the stream's own store, as this call is given no document.
    qvx::PutEntry(node, "Length", qvx::NewNumber(*node.store, static_cast<double>(size), true));
  });
}

}  // extern "C"
