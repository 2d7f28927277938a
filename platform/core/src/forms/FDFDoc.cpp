// The QVX_FDFDoc and QVX_FDFField calls of QVX_forms.h: FDF documents made,
// opened through qpdf and saved by the core's writer, their dictionary, file
// name and identifier, and their fields.
#include <algorithm>

#include "DocViews.h"
#include "FdfModel.h"
#include "FieldModel.h"
#include "Filters.h"
#include "Import.h"
#include "Iterators.h"
#include "Navigation.h"
#include "Strings.h"

namespace qvx::fields {
namespace {

template <class T>
T& Out(T* result) {
  return Required(result, "null result pointer");
}

// An FDF handle and an SDF handle are the same registry word under two C types, so the cast
// changes nothing but the type; the kind the handle was registered under tells them apart.
QVX_FDFDoc AsFdf(QVX_SDFDoc handle) { return reinterpret_cast<QVX_FDFDoc>(handle); }

// A missing object becomes a null handle, which is how the getters below answer for an absent
// entry instead of failing.
QVX_Obj ObjOrNull(Node* node) { return node ? Publish(*node) : nullptr; }

// Opens bytes as an FDF document under a new handle; `file_name` is kept
// as the document's name.
QVX_FDFDoc OpenBytes(std::string bytes, const std::string& description, std::u16string file_name) {
  // Kind::FDFDoc is the kind QVX_FDFDocDestroy later releases by, so the two must agree.
  return AsFdf(Opened(std::move(bytes), description, std::move(file_name), Kind::FDFDoc));
}

// An FDF field's structure for a dictionary.
QVX_FDFField FieldRecord(Node* dict) {
  // The first word is the token of a view on the dictionary, not the node's address. The parent
  // word stays null because FdfName finds these fields in the document's tree, which knows their
  // ancestors. A null dictionary gives the empty FDF field.
  return QVX_FDFField{dict ? token::To<void*>(FdfFieldView(*dict)) : nullptr, nullptr};
}

// The FDF field a structure names: its dictionary, and the dictionary it
// was given as parent (or null); both null for the empty FDF field.
struct FdfField {
  Node* dict = nullptr;
  Node* parent = nullptr;
};

// Turns the two words back into nodes, checking through nav::Viewed that each is an FDF field
// view. A null structure pointer fails, but a structure whose field word is null resolves to a
// null `dict`, so each caller has to test `dict` before using it.
FdfField ResolveFdfField(const QVX_FDFField* field) {
  if (field == nullptr) throw Failure{"null FDF field"};
  FdfField resolved;
  if (field->field) resolved.dict = &nav::Viewed(token::From(field->field), Kind::FDFField, "FDF field");
  if (field->parent) resolved.parent = &nav::Viewed(token::From(field->parent), Kind::FDFField, "FDF field");
  if (resolved.dict && resolved.dict->type != NodeType::Dict) throw Failure{"the FDF field's object is no dictionary"};
  return resolved;
}

// A dictionary's full name as an FDF field: its place in its document's
// /FDF /Fields, else its parent's name and its /T.
std::u16string FdfName(Node& dict, Node* parent) {
  // A dictionary may live in a store that is no Document; such a store has no field tree, and the
  // name is then put together from /T entries alone.
  if (auto* doc = dynamic_cast<Document*>(dict.store)) {
    Tree& tree = FdfTree(*doc);
    // The tree's answer comes first: once the dictionary is found there, the parent given by the
    // caller is not looked at.
    if (auto found = tree.fields.find(&dict); found != tree.fields.end()) return tree.FullName(found->second);
  }
  std::u16string name = PartialName(dict);
  if (!parent) return name;
  // The parent is named with no parent of its own, so outside the tree the climb ends after one
  // level. A /T of "b" below a parent named "a" gives "a.b"; if either name is empty the other
  // stands alone, without a dot.
  std::u16string above = FdfName(*parent, nullptr);
  if (above.empty()) return name;
  return name.empty() ? above : above + u"." + name;
}

// An iterator over copies of the records, standing on `position`.
template <class Record>
QVX_Iterator RecordIterator(const std::vector<Record>& records, std::size_t position) {
  // An empty vector's data() may be null, so the iterator is given the address of this blank
  // record instead; the count passed with it is still 0.
  static const Record none{};
  return NewRecordIterator(records.empty() ? &none : records.data(), sizeof(Record), records.size(), position);
}

}  // namespace

// ---- What the FDF calls share with the exchange calls ----

Document& FdfDocument(QVX_FDFDoc doc) {
  // Tested here so that the message speaks of an FDF document; the cast back to an SDF handle then
  // lets DocumentOf do the lookup.
  if (doc == nullptr) throw Failure{"null FDF document"};
  return DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
}

QVX_FDFDoc NewFdfDocument() {
  auto doc = std::make_unique<Document>();
  doc->header = "%FDF-1.2";
  Node& catalog = doc->AddIndirect(NewNode(*doc, NodeType::Dict));
  auto fdf = NewNode(*doc, NodeType::Dict);
  PutEntry(*fdf, "Fields", NewNode(*doc, NodeType::Array));
  PutEntry(catalog, "FDF", std::move(fdf));
  // The catalog is an indirect object and the trailer refers to it, while /FDF sits directly
  // inside the catalog.
  PutEntry(doc->Trailer(), "Root", nav::ReferenceTo(catalog));
  // Cleared after the entries are put in, so that a document just made counts as unmodified in
  // QVX_FDFDocIsModified. Entries added below these two lines would not be covered.
  doc->modified = false;
  doc->dirty.clear();
  return AsFdf(Document::Register(std::move(doc), Kind::FDFDoc));
}

// Follows the trailer's /Root and then /FDF and gives null where either is missing. It makes
// nothing, so the getters can use it without changing the document.
Node* FdfDict(Document& doc) {
  Node* root = SubDict(doc.Trailer(), "Root");
  return root ? SubDict(*root, "FDF") : nullptr;
}

// Makes whatever is missing on the way from the trailer to /FDF, so it belongs in calls that
// change the document. An /FDF already there is returned as it stands, even without /Fields.
Node& RequiredFdfDict(Document& doc) {
  Node* root = SubDict(doc.Trailer(), "Root");
  if (!root) {
    root = &doc.AddIndirect(NewNode(doc, NodeType::Dict));
    PutEntry(doc.Trailer(), "Root", nav::ReferenceTo(*root));
  }
  if (Node* fdf = SubDict(*root, "FDF")) return *fdf;
  auto fdf = NewNode(doc, NodeType::Dict);
  PutEntry(*fdf, "Fields", NewNode(doc, NodeType::Array));
  // The dictionary was moved into the catalog, so the reference has to be to the node PutEntry
  // hands back.
  return *PutEntry(*root, "FDF", std::move(fdf));
}

std::unique_ptr<Node> CopyInto(Document& doc, Node& value) {
  Node& source = Visible(value);
  // A value of this document goes through ValueFor; the importer is for nodes of another store,
  // whose objects mean nothing here until copied.
  if (source.store == &doc) return ValueFor(doc, source);
  Importer importer(doc, true);
  std::unique_ptr<Node> copy = importer.CopyValue(source);
  importer.Drain();
  return copy;
}

// Finds the deepest ancestor that exists, then makes one dictionary for each part below it. With
// "a" present and "a.b.c" asked for, `existing` ends at 1 and the second loop makes "b" and "c".
// `parts` must not be empty, since the result is read from `parent`, which would still be null.
Node& CreateFdfField(Document& doc, const std::vector<std::u16string>& parts) {
  Tree& tree = FdfTree(doc);
  std::u16string full;
  for (const std::u16string& part : parts) full += (full.empty() ? u"" : u".") + part;
  // The whole name is looked up first, and a field that merely groups others counts as holding the
  // name too.
  if (tree.Find(full) != kNone) throw Failure{"an FDF field named \"" + ToUtf8(full) + "\" exists already"};
  // The deepest ancestor there is.
  Node* parent = nullptr;
  std::size_t existing = 0;
  std::u16string prefix;
  // Stops before the last part, which was just found to be free. The first unknown prefix ends the
  // search, because nothing can exist below a field that does not.
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    prefix += (k ? u"." : u"") + parts[k];
    const std::uint32_t found = tree.Find(prefix);
    if (found == kNone) break;
    parent = tree.entries[found].dict;
    existing = k + 1;
  }
  // Tested before the first insertion, so a refusal leaves the document's fields as they were.
  if (parent && Entry(*parent, "V"))
    throw Failure{"the FDF field \"" + ToUtf8(prefix.substr(0, prefix.size())) + "\" has a value; it cannot hold fields"};
  // Asked again in each round, as `parent` moves down: the first new field may go into /FDF
  // /Fields, the ones after it into the /Kids of the one just made.
  auto list_of = [&](Node* at) -> Node& { return at ? ArrayPut(*at, "Kids") : ArrayPut(RequiredFdfDict(doc), "Fields"); };
  for (std::size_t k = existing; k < parts.size(); ++k) {
    auto made = NewNode(doc, NodeType::Dict);
    PutEntry(*made, "T", TextString(doc, parts[k]));
    Node& list = list_of(parent);
    // The new dictionary belongs to its list from here on, and `parent` names the node inside that
    // list. No /Parent entry is written; the nesting of /Kids alone records who is above whom.
    parent = &InsertItem(list, list.items.size(), std::move(made));
  }
  return *parent;
}

// A missing /FDF, a missing /Annots and an empty /Annots all answer false.
bool HoldsAnnotations(Document& doc) {
  Node* fdf = FdfDict(doc);
  Node* annots = fdf ? ArrayEntry(*fdf, "Annots") : nullptr;
  return annots && !annots->items.empty();
}

}  // namespace qvx::fields

using namespace qvx;
using namespace qvx::fields;

extern "C" {

QVX_exception_ QVX_FDFDocCreate(QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] { Out(result) = NewFdfDocument(); });
}

// Takes the caller's handle over: on success `sdfdoc` is released and the document is reached
// through the new handle. The null test comes before either handle is touched.
QVX_exception_ QVX_FDFDocCreateFromSDFDoc(QVX_SDFDoc sdfdoc, QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    if (sdfdoc == nullptr) throw Failure{"null document"};
    Document& doc = DocumentOf(sdfdoc);
    // The new handle first, so that the document outlives the old one.
    QVX_SDFDoc handle = doc.AddHandle(Kind::FDFDoc);
    // The kind is read out of the old token rather than assumed, since Release needs the kind the
    // handle was registered under.
    const std::uint64_t old = token::From(sdfdoc);
    Registry::Instance().Release(old, token::KindOf(old));
    out = AsFdf(handle);
  });
}

QVX_exception_ QVX_FDFDocCreateFromUFilePath(QVX_UString path, QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    // Two forms of the path are used: `name` opens the file, and the original UTF-16 units are
    // kept as the document's file name.
    const std::string name = PathOf(path);
    out = OpenBytes(ReadFile(name), name, StringUnits(path));
  });
}

QVX_exception_ QVX_FDFDocCreateFromFilePath(const char* path, QVX_FDFDoc* result) {
  // The logged argument is evaluated before the body runs, so a null path is replaced here, ahead
  // of the test that refuses it.
  return Call(__func__, {LogText(path ? path : "")}, [&] {
    QVX_FDFDoc& out = Out(result);
    if (path == nullptr) throw Failure{"null path"};
    const std::string name = path;
    if (name.empty()) throw Failure{"empty path"};
    out = OpenBytes(ReadFile(name), name, FromUtf8(name));
  });
}

QVX_exception_ QVX_FDFDocCreateFromStream(QVX_Filter stream, QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    filters::Filter& filter = filters::FilterOf(stream);
    // The document will take the filter over at the end, which is possible only while the caller
    // still owns it.
    if (!filters::CallerOwns(stream)) throw Failure{"the filter belongs to another owner (it is attached or kept)"};
    if (!filter.IsInput()) throw Failure{std::string(filter.Name()) + " is an output filter: a document is read from an input filter"};
    // Nothing is taken until the document is read: a failure leaves the
    // filter with the caller, where it stood when it can seek.
    const std::int64_t position = filter.Tell();
    QVX_FDFDoc made = nullptr;
    try {
      made = OpenBytes(filters::DataOf(filter), std::string("filter ") + filter.Name(), {});
    } catch (...) {
      // Going back to the old position is an extra: if the seek fails too, its exception is
      // swallowed so that the `throw` below passes on the reading error.
      if (filter.CanSeek()) {
        try {
          filter.Seek(position, filters::Origin::Begin);
        } catch (...) {
        }
      }
      throw;
    }
    // Ownership passes once the document exists; from here the filter is held by the document, and
    // the caller no longer owns it.
    FdfDocument(made).source_filter = filters::Take(stream);
    out = made;
  });
}

QVX_exception_ QVX_FDFDocCreateFromMemoryBuffer(const char* buffer, QVX_Size size, QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    if (buffer == nullptr && size > 0) throw Failure{"null buffer"};
    // The bytes are copied into a string, so the caller may free its buffer after the call. A null
    // buffer gets here only with size 0 and is replaced, because std::string must not be built
    // from a null pointer.
    out = OpenBytes(std::string(buffer ? buffer : "", buffer ? size : 0), "memory buffer", {});
  });
}

// Adds a second handle to the same document and copies no content: a change made through one
// handle shows through the other, and each handle needs its own QVX_FDFDocDestroy.
QVX_exception_ QVX_FDFDocCreateShallowCopy(QVX_FDFDoc source, QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    out = AsFdf(FdfDocument(source).AddHandle(Kind::FDFDoc));
  });
}

// A null handle is accepted and does nothing. A handle already released fails, because Release
// then no longer finds it under this kind.
QVX_exception_ QVX_FDFDocDestroy(QVX_FDFDoc doc) {
  return Call(__func__, {}, [&] {
    if (doc == nullptr) return;
    if (!Registry::Instance().Release(token::From(doc), Kind::FDFDoc))
      throw Failure{"invalid FDF document handle (closed or released already, or no FDF document)"};
  });
}

QVX_exception_ QVX_FDFDocIsModified(QVX_FDFDoc doc, QVX_Bool* result) {
  return Call(__func__, {}, [&] { Out(result) = FdfDocument(doc).modified ? 1 : 0; });
}

QVX_exception_ QVX_FDFDocSave(QVX_FDFDoc doc, QVX_UString path) {
  return Call(__func__, {}, [&] {
    Document& d = FdfDocument(doc);
    const std::string name = PathOf(path);
    std::u16string units = StringUnits(path);
    // Three steps in a fixed order: the bytes are prepared, written, and only then committed. A
    // write that throws skips both the commit and the new file name, so the document does not pass
    // for saved at a path that was never written.
    PreparedSave save = PrepareSave(d, 0, "%FDF-1.2");
    WriteFileSafely(name, *save.bytes);
    save.commit();
    d.file_name = std::move(units);
  });
}

QVX_exception_ QVX_FDFDocSaveMemoryBuffer(QVX_FDFDoc doc, const char** buffer, QVX_Size* size) {
  return Call(__func__, {}, [&] {
    const char*& out = Out(buffer);
    QVX_Size& out_size = Out(size);
    Document& d = FdfDocument(doc);
    PreparedSave save = PrepareSave(d, 0, "%FDF-1.2");
    save.commit();
    // The returned pointer leads into these bytes, which the document now holds, so the caller
    // does not free them. The next memory save replaces `d.saved`, so a pointer from an earlier
    // call must not be used after it.
    d.saved = save.bytes;
    out = save.bytes->data();
    out_size = save.bytes->size();
  });
}

QVX_exception_ QVX_FDFDocGetTrailer(QVX_FDFDoc doc, QVX_Obj* result) {
  return Call(__func__, {}, [&] { Out(result) = Publish(FdfDocument(doc).Trailer()); });
}

QVX_exception_ QVX_FDFDocGetRoot(QVX_FDFDoc doc, QVX_Obj* result) {
  return Call(__func__, {}, [&] { Out(result) = ObjOrNull(SubDict(FdfDocument(doc).Trailer(), "Root")); });
}

QVX_exception_ QVX_FDFDocGetFDF(QVX_FDFDoc doc, QVX_Obj* result) {
  return Call(__func__, {}, [&] { Out(result) = ObjOrNull(FdfDict(FdfDocument(doc))); });
}

QVX_exception_ QVX_FDFDocGetPDFFileName(QVX_FDFDoc doc, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    std::u16string name;
    if (Node* fdf = FdfDict(FdfDocument(doc))) {
      Node* file = Entry(*fdf, "F");
      // /F is either a plain string or a file specification dictionary. In a dictionary /UF wins
      // if it is a string, else the dictionary's own /F is taken: << /F (a.pdf) /UF (b.pdf) >>
      // gives "b.pdf". If no string is found the result is an empty string, not a failure.
      if (file && file->type == NodeType::Dict) {
        Node* unicode = Entry(*file, "UF");
        file = unicode && unicode->type == NodeType::String ? unicode : Entry(*file, "F");
      }
      if (file && file->type == NodeType::String) name = TextOfString(*file);
    }
    out = NewString(std::move(name));
  });
}

QVX_exception_ QVX_FDFDocSetPDFFileName(QVX_FDFDoc doc, QVX_UString filepath) {
  return Call(__func__, {}, [&] {
    const std::u16string name = StringUnits(filepath);
    Document& d = FdfDocument(doc);
    // Changing /F alters no field, so the field tree already read is kept across the edit. The
    // guard has to exist before the first change.
    KeepTrees keep(d);
    Node& fdf = RequiredFdfDict(d);
    // An empty name removes /F. Any other is written as a plain string, which also replaces a file
    // specification dictionary that stood there.
    if (name.empty())
      EraseEntry(fdf, "F");
    else
      PutEntry(fdf, "F", TextString(d, name));
  });
}

QVX_exception_ QVX_FDFDocGetID(QVX_FDFDoc doc, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    Node* fdf = FdfDict(FdfDocument(doc));
    Out(result) = ObjOrNull(fdf ? Entry(*fdf, "ID") : nullptr);
  });
}

QVX_exception_ QVX_FDFDocSetID(QVX_FDFDoc doc, QVX_Obj id) {
  return Call(__func__, {}, [&] {
    Document& d = FdfDocument(doc);
    if (id == nullptr) throw Failure{"null object"};
    Node& value = Visible(NodeOf(id));
    // The array has to belong to this document already; unlike a value given to
    // QVX_FDFDocFieldCreate, it is not imported from another one.
    if (value.store != &d) throw Failure{"the identifier is an object of another document"};
    if (value.type != NodeType::Array && value.type != NodeType::Null)
      throw Failure{"the identifier is an array of two strings, not another kind of object"};
    KeepTrees keep(d);
    Node& fdf = RequiredFdfDict(d);
    // A PDF null object is the way to remove the identifier; a null pointer was refused above.
    if (value.type == NodeType::Null)
      EraseEntry(fdf, "ID");
    else
      PutEntry(fdf, "ID", ValueFor(d, value));
  });
}

QVX_exception_ QVX_FDFDocGetFieldIteratorBegin(QVX_FDFDoc doc, QVX_Iterator* result) {
  return Call(__func__, {}, [&] {
    QVX_Iterator& out = Out(result);
    Tree& tree = FdfTree(FdfDocument(doc));
    std::vector<QVX_FDFField> records;
    records.reserve(tree.terminals.size());
    // The records are collected up front and the iterator works on copies, so a field created
    // later does not appear in an iteration under way.
    for (std::uint32_t entry : tree.terminals) records.push_back(FieldRecord(tree.entries[entry].dict));
    out = RecordIterator(records, 0);
  });
}

QVX_exception_ QVX_FDFDocGetFieldIterator(QVX_FDFDoc doc, QVX_UString field_name, QVX_Iterator* result) {
  return Call(__func__, {}, [&] {
    QVX_Iterator& out = Out(result);
    const std::u16string name = StringUnits(field_name);
    Tree& tree = FdfTree(FdfDocument(doc));
    std::vector<QVX_FDFField> records;
    records.reserve(tree.terminals.size());
    for (std::uint32_t entry : tree.terminals) records.push_back(FieldRecord(tree.entries[entry].dict));
    const std::uint32_t found = tree.Find(name);
    // TerminalFrom turns the tree entry into a position among the terminal fields, which is what
    // the records list. An unknown name puts the iterator at records.size(), its end, instead of
    // failing.
    out = RecordIterator(records, found == kNone ? records.size() : tree.TerminalFrom(found));
  });
}

QVX_exception_ QVX_FDFDocGetField(QVX_FDFDoc doc, QVX_UString field_name, QVX_FDFField* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFField& out = Out(result);
    const std::u16string name = StringUnits(field_name);
    Tree& tree = FdfTree(FdfDocument(doc));
    const std::uint32_t found = tree.Find(name);
    // An unknown name gives the empty FDF field, so callers test the result and not the exception.
    out = FieldRecord(found == kNone ? nullptr : tree.entries[found].dict);
  });
}

static void CheckFieldType(int type) {
  if (type < kButton || type > kNoType) throw Failure{"field type " + std::to_string(type) + " is none of 0 to 6"};
}

QVX_exception_ QVX_FDFDocFieldCreate(QVX_FDFDoc doc, QVX_UString field_name, int type, QVX_Obj field_value,
                                     QVX_FDFField* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFField& out = Out(result);
    // The type is checked for range but not stored: the new dictionary gets /T and perhaps /V, and
    // no type entry.
    CheckFieldType(type);
    const std::vector<std::u16string> parts = SplitName(StringUnits(field_name));
    Document& d = FdfDocument(doc);
    Node* value = field_value ? &Visible(NodeOf(field_value)) : nullptr;
    // The value is copied before the field is made, so a failed import does not leave a field
    // without its value. A null pointer and a PDF null object both mean a field with no /V.
    std::unique_ptr<Node> copy = value && value->type != NodeType::Null ? CopyInto(d, *value) : nullptr;
    Node& field = CreateFdfField(d, parts);
    if (copy) PutEntry(field, "V", std::move(copy));
    out = FieldRecord(&field);
  });
}

QVX_exception_ QVX_FDFDocFieldCreateFromString(QVX_FDFDoc doc, QVX_UString field_name, int type,
                                               QVX_UString field_value, QVX_FDFField* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFField& out = Out(result);
    CheckFieldType(type);
    const std::vector<std::u16string> parts = SplitName(StringUnits(field_name));
    const std::u16string text = StringUnits(field_value);
    Document& d = FdfDocument(doc);
    Node& field = CreateFdfField(d, parts);
    // Check boxes and radio buttons hold the name of a state, so their text becomes a name object,
    // and empty text leaves /V out. The other types get a string, even an empty one.
    if (type == kCheck || type == kRadio) {
      if (!text.empty()) PutEntry(field, "V", nav::NameNode(d, ToUtf8(text)));
    } else {
      PutEntry(field, "V", TextString(d, text));
    }
    out = FieldRecord(&field);
  });
}

QVX_exception_ QVX_FDFDocMergeAnnots(QVX_FDFDoc doc, QVX_UString command_file, QVX_UString permitted_user) {
  return Call(__func__, {}, [&] {
    Document& d = FdfDocument(doc);
    const std::u16string& command = StringUnits(command_file);
    const std::u16string& user = StringUnits(permitted_user);
    MergeXfdfAnnotations(d, command, command_file, user);
  });
}

// ---- FDF fields ----

QVX_exception_ QVX_FDFFieldCreate(QVX_Obj field_dict, QVX_Obj parent, QVX_FDFField* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFField& out = Out(result);
    // Both null is a valid request for the empty FDF field; a parent without a field is refused
    // below.
    if (!field_dict && !parent) {
      out = QVX_FDFField{nullptr, nullptr};
      return;
    }
    if (!field_dict) throw Failure{"null field dictionary (with a parent)"};
    Node& dict = Visible(NodeOf(field_dict));
    if (dict.type != NodeType::Dict) throw Failure{"the object is no field dictionary"};
    Node* up = nullptr;
    if (parent) {
      up = &Visible(NodeOf(parent));
      if (up->type != NodeType::Dict) throw Failure{"the parent is no field dictionary"};
      // The structure pairs two views that FdfName reads as one path, so both have to come from
      // the same store.
      if (up->store != dict.store) throw Failure{"the parent is an object of another document"};
    }
    // The result is written after every check has passed, so a refused call leaves the caller's
    // structure as it was.
    out.field = token::To<void*>(FdfFieldView(dict));
    out.parent = up ? token::To<void*>(FdfFieldView(*up)) : nullptr;
  });
}

QVX_exception_ QVX_FDFFieldAssign(QVX_FDFField* left, const QVX_FDFField* right) {
  return Call(__func__, {}, [&] {
    QVX_FDFField& target = Required(left, "null FDF field");
    // Called for its checks alone, so that a dead view is not copied. An FDF field owns no
    // resource, so copying the two words is then the whole assignment, and the empty field may be
    // assigned too.
    ResolveFdfField(right);
    target = *right;
  });
}

QVX_exception_ QVX_FDFFieldGetValue(const QVX_FDFField* field, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    FdfField f = ResolveFdfField(field);
    // Reads the field's own /V and does not look at ancestors, unlike QVX_FieldGetValue for form
    // fields.
    out = f.dict ? ObjOrNull(Entry(*f.dict, "V")) : nullptr;
  });
}

QVX_exception_ QVX_FDFFieldSetValue(const QVX_FDFField* field, QVX_Obj value) {
  return Call(__func__, {}, [&] {
    FdfField f = ResolveFdfField(field);
    if (!f.dict) throw Failure{"the FDF field is empty"};
    if (value == nullptr) throw Failure{"null object"};
    Node& given = Visible(NodeOf(value));
    if (given.store != f.dict->store) throw Failure{"the value is an object of another document than the FDF field"};
    auto* doc = dynamic_cast<Document*>(f.dict->store);
    // The dictionary's store need not be a Document, and only a Document has field trees to keep.
    // The guard lives to the end of the call and so covers the edit below.
    std::unique_ptr<KeepTrees> keep = doc ? std::make_unique<KeepTrees>(*doc) : nullptr;
    if (given.type == NodeType::Null)
      EraseEntry(*f.dict, "V");
    else
      PutEntry(*f.dict, "V", ValueFor(*f.dict->store, given));
  });
}

QVX_exception_ QVX_FDFFieldGetName(const QVX_FDFField* field, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    FdfField f = ResolveFdfField(field);
    // The structure's parent word matters just for a dictionary outside the document's field tree;
    // the empty field is named by an empty string.
    out = NewString(f.dict ? FdfName(*f.dict, f.parent) : std::u16string());
  });
}

QVX_exception_ QVX_FDFFieldGetPartialName(const QVX_FDFField* field, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    FdfField f = ResolveFdfField(field);
    out = NewString(f.dict ? PartialName(*f.dict) : std::u16string());
  });
}

QVX_exception_ QVX_FDFFieldGetSDFObj(const QVX_FDFField* field, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = ObjOrNull(ResolveFdfField(field).dict);
  });
}

QVX_exception_ QVX_FDFFieldFindAttribute(const QVX_FDFField* field, const char* attrib, QVX_Obj* result) {
  return Call(__func__, {LogText(attrib ? attrib : "")}, [&] {
    QVX_Obj& out = Out(result);
    if (attrib == nullptr) throw Failure{"null attribute name"};
    FdfField f = ResolveFdfField(field);
    // The key is looked up in the field's own dictionary alone; an empty field or an absent key
    // gives null.
    out = f.dict ? ObjOrNull(Entry(*f.dict, attrib)) : nullptr;
  });
}

}  // extern "C"
