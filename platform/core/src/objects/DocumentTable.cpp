// A document's object table: the trailer, objects by number, new indirect
// objects, import from other documents, swap, marks; and stream data.
#include <climits>
#include <cstdint>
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
  // A number outside the table yields a null handle, not a Failure, so callers that must refuse
  // such a number check for it themselves, as the swap does.
  TableEntry* entry = doc.EntryOf(number);
  if (!entry) return nullptr;
  if (!entry->object) {
    // The stub is kept in the entry, so asking for the same number twice publishes the same node.
    // It carries its number from the start because the stub itself is all a handle has to tell
    // which entry it stands for. The entry's loaded flag is left as it was: handing out a handle
    // does not count as reading.
    entry->object = NewNode(doc, NodeType::Null);
    entry->object->number = number;
  }
  return Publish(*entry->object);
}

// Shared body of the calls that create a simple indirect object. The caller's make builds the node
// first and AddIndirect runs last, so a value that make refuses by throwing leaves no half-made
// object in the table.
template <class Make>
void CreateIndirect(QVX_SDFDoc doc, QVX_Obj* result, Make&& make) {
  QVX_Obj& out = objcalls::Out(result);
  Document& d = DocumentOf(doc);
  d.RequireReadable();
  std::unique_ptr<Node> node = make(static_cast<ObjectStore&>(d));
  out = Publish(d.AddIndirect(std::move(node)));
}

}  // namespace

// A chain to encode stream data through, taken from the caller first: a
// call that fails afterwards releases it. Null for the null handle (the data
// is stored as it is).
std::unique_ptr<filters::Filter> TakeChain(QVX_Filter filter) {
  if (filter == nullptr) return nullptr;
  std::unique_ptr<filters::Filter> chain = filters::Take(filter);
  filters::RequireEncoders(*chain);
  return chain;
}

// The data as a stream stores it: encoded through the chain (with the
// decoders that undo it), or as it is.
filters::Encoded Encode(std::string data, std::unique_ptr<filters::Filter> chain) {
  // The empty list of decoders is what tells StoreData to leave the stream without a /Filter.
  if (!chain) return filters::Encoded{std::move(data), {}};
  return filters::EncodeThrough(std::move(chain), filters::MemorySource(std::move(data)));
}

// Gives a stream the encoded data and the entries that say how it is stored.
void StoreData(Node& stream, filters::Encoded data) {
  ObjectStore& store = *stream.store;
  // The old parameters describe the old encoding; left in place they would be handed to the
  // decoders of the new data when the stream is next decoded.
  EraseEntry(stream, "DecodeParms");
  // The form of /Filter follows the number of decoders: none removes the entry, one is stored as a
  // plain name, and two or more become an array in the order of data.filters, which is the order
  // PDF applies them in when decoding.
  if (data.filters.empty()) {
    EraseEntry(stream, "Filter");
  } else if (data.filters.size() == 1) {
    PutEntry(stream, "Filter", NewBytes(store, NodeType::Name, data.filters.front()));
  } else {
    auto names = NewNode(store, NodeType::Array);
    for (const std::string& name : data.filters)
      InsertItem(*names, names->items.size(), NewBytes(store, NodeType::Name, name));
    PutEntry(stream, "Filter", std::move(names));
  }
  // Assigning the bytes goes through none of the entry calls, so Touch is called for the stream
  // separately.
  Touch(stream);
  stream.bytes = std::move(data.bytes);
  // The length is that of the stored, encoded bytes: 1000 bytes that the chain shrinks to 300 give
  // /Length 300. It is taken from stream.bytes because data.bytes has just been moved from.
  PutEntry(stream, "Length", NewNumber(store, static_cast<double>(stream.bytes.size()), true));
}

// A new indirect stream of the document holding the data.
QVX_Obj NewIndirectStream(Document& doc, filters::Encoded data) {
  Node& stream = doc.AddIndirect(NewNode(doc, NodeType::Stream));
  StoreData(stream, std::move(data));
  return Publish(stream);
}

// Catches a negative count passed as an unsigned size. With 64-bit sizes, -1 arrives as 2^64 - 1,
// exceeds PTRDIFF_MAX and is reported as "size -1 is negative"; PTRDIFF_MAX itself still passes.
// Callers check this before they build a string of that size.
QVX_Size Sized(QVX_Size size) {
  if (size > static_cast<QVX_Size>(PTRDIFF_MAX))
    throw Failure{"size " + std::to_string(static_cast<long long>(size)) + " is negative"};
  return size;
}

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

// Like the other entry points below, this runs its body inside qvx::Call and returns what that
// returns; the body reports an error by throwing Failure.
QVX_exception_ QVX_SDFDocGetTrailer(QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::Publish(DocumentOf(doc).Trailer());
  });
}

// Does not read the object: an entry not read yet gives a handle to its stub. A number outside the
// table succeeds with a null result.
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
    // An empty list succeeds before either array is looked at, so both may be null then. Otherwise
    // result must have room for count handles.
    if (count == 0) return;
    if (objs == nullptr) throw Failure{"null object array"};
    QVX_Obj* out = &Out(result);
    // Every handle is checked before anything is copied.
    std::vector<Node*> sources;
    sources.reserve(count);
    for (QVX_UInt32 i = 0; i < count; ++i) sources.push_back(&qvx::NodeOf(objs[i]));
    // One importer serves the whole list and always copies deep, while the single import makes a
    // new one for each call and lets the caller choose.
    qvx::Importer importer(d, true);
    // The new handles are gathered here first, so an import that fails midway writes nothing to
    // the caller's array.
    std::vector<QVX_Obj> imported;
    imported.reserve(count);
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
    // Number 0 is skipped, and the table size is one more than the highest number: a size of 5
    // visits 1 to 4. Clearing marks does not call Changed, so it does not make the document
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
    // Names the first number that is wrong: with a size of 10, swapping 3 and 99 reports 99, and
    // swapping 98 and 99 reports 98.
    if (!a || !b)
      throw Failure{"object number " + std::to_string(a ? second : first) + " is outside the table (size " +
                    std::to_string(d.TableSize()) + ")"};
    // Tested after the range check, so swapping a bad number with itself still fails, while a good
    // one succeeds and records no change.
    if (first == second) return;
    // Both objects must be read before they move. Reading works from an entry and its number, and
    // the swap below moves only four members, so an object still unread would later be read from
    // the wrong entry.
    d.EnsureLoaded(first);
    d.EnsureLoaded(second);
    // Looked up again because reading an object may alter the table, and the earlier pointers need
    // not outlast that.
    a = d.EntryOf(first);
    b = d.EntryOf(second);
    // The objects change places; the generations stay with the numbers, so
    // references now name the other object.
    std::swap(a->object, b->object);
    // These flags travel with the object: if 5 holds a dictionary and 7 is free, afterwards 7
    // holds the dictionary and 5 is free.
    std::swap(a->free, b->free);
    std::swap(a->loaded, b->loaded);
    std::swap(a->marked, b->marked);
    // The nodes themselves moved, so each must learn its new number; otherwise it would report
    // later changes under the old one.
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
      // Any nonzero value counts as true, so 2 is stored as true.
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
  // The log text is built before the body runs, so null bytes are logged as empty here whatever
  // the count; Counted gets the real count later.
  return qvx::Call(__func__, {LogText(reinterpret_cast<const char*>(bytes), bytes ? count : 0)}, [&] {
    qvx::CreateIndirect(doc, result, [&](ObjectStore& store) {
      return qvx::NewBytes(store, NodeType::String, Counted(reinterpret_cast<const char*>(bytes), count));
    });
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectStream(QVX_SDFDoc doc, const char* bytes, QVX_Size size, QVX_Filter filter,
                                              QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    std::unique_ptr<qvx::filters::Filter> chain = qvx::TakeChain(filter);
    QVX_Obj& out = Out(result);
    // Null data is accepted with a size of 0 and makes an empty stream. The same test on size
    // below keeps a null pointer from reaching the string constructor.
    if (bytes == nullptr && size > 0) throw Failure{"null data"};
    qvx::Sized(size);
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    // Encoding finishes before NewIndirectStream is entered, so a chain that fails adds no object
    // to the document.
    out = qvx::NewIndirectStream(d, qvx::Encode(size ? std::string(bytes, size) : std::string(), std::move(chain)));
  });
}

QVX_exception_ QVX_SDFDocCreateIndirectStreamFromFilter(QVX_SDFDoc doc, QVX_FilterReader reader, QVX_Filter filter,
                                                        QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    std::unique_ptr<qvx::filters::Filter> chain = qvx::TakeChain(filter);
    QVX_Obj& out = Out(result);
    Document& d = DocumentOf(doc);
    // Checked before the reader is drained, so a locked document leaves the reader's data unread.
    d.RequireReadable();
    out = qvx::NewIndirectStream(d, qvx::Encode(qvx::filters::ReadToEnd(reader), std::move(chain)));
  });
}

QVX_exception_ QVX_ObjGetRawStreamLength(QVX_Obj obj, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    // Counts the encoded bytes held, not the value of /Length, so editing that entry does not
    // alter the result.
    out = OfType(obj, NodeType::Stream, "object is not a stream").bytes.size();
  });
}

QVX_exception_ QVX_ObjSetStreamDataWithFilter(QVX_Obj obj, const char* bytes, QVX_Size size, QVX_Filter filter) {
  return qvx::Call(__func__, {}, [&] {
    std::unique_ptr<qvx::filters::Filter> chain = qvx::TakeChain(filter);
    if (bytes == nullptr && size > 0) throw Failure{"null data"};
    qvx::Sized(size);
    // The stream is changed in place and keeps its number and handles. The data is fully encoded
    // before StoreData touches the node, so a failing chain leaves the old content whole.
    Node& node = OfType(obj, NodeType::Stream, "object is not a stream");
    // The new data carries no encoding of the old: only the chain's, if any.
    qvx::StoreData(node, qvx::Encode(size ? std::string(bytes, size) : std::string(), std::move(chain)));
  });
}

QVX_exception_ QVX_ObjGetRawStream(QVX_Obj obj, QVX_Bool decrypt, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    (void)decrypt;  // the data is held decrypted
    QVX_Filter& out = Out(result);
    const Node& node = OfType(obj, NodeType::Stream, "object is not a stream");
    // Delivers the bytes as stored, with /Filter not applied; a stream kept compressed comes out
    // compressed.
    out = qvx::filters::Give(qvx::filters::MemorySource(node.bytes));
  });
}

QVX_exception_ QVX_ObjGetDecodedStream(QVX_Obj obj, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    const Node& node = OfType(obj, NodeType::Stream, "object is not a stream");
    // A missing key gives null, which is normal: a stream stored without a chain has neither
    // entry, and StoreData always removes /DecodeParms.
    auto entry = [&](const char* key) -> const Node* {
      auto found = node.entries.find(std::string_view(key));
      return found == node.entries.end() ? nullptr : found->second.value.get();
    };
    out = qvx::filters::Give(
        qvx::filters::DecoderChain(entry("Filter"), entry("DecodeParms"), qvx::filters::MemorySource(node.bytes)));
  });
}

QVX_exception_ QVX_ObjWrite(QVX_Obj obj, QVX_FilterWriter writer) {
  return qvx::Call(__func__, {}, [&] {
    const Node& node = Of(obj);
    // The whole text is built in memory first, so an object that cannot be serialised sends
    // nothing to the writer.
    std::string text;
    qvx::WriteStandalone(node, text);
    qvx::filters::WriteThrough(writer, text);
  });
}

}  // extern "C"
