// korvane::FDF::FDFDoc: FDF documents made, opened and saved, their
// dictionaries, file name and identifier, fields, XFDF, and raw handles.
#include "Headers/FDF/FDFDoc.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::UString;
using korvane::FDF::FDFDoc;
using korvane::FDF::FDFField;
using korvane::FDF::FDFFieldIterator;
using korvane::Filters::Filter;
using korvane::PDF::Field;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {

// A handle of its own for the document a raw handle names (none for the
// null handle), so that no core handle ever has two owners.
QVX_FDFDoc own_handle(QVX_FDFDoc raw) {
  QVX_FDFDoc own = nullptr;
  if (raw) korvane::Check(QVX_FDFDocCreateShallowCopy(raw, &own));
  return own;
}

// new_fdfdoc(raw) and new_fdfdoc(raw, owner): an owner takes a handle of its
// own; a view keeps the raw handle, owned by whoever made it; a null handle
// makes a new document, which the object owns either way.
FDFDoc* adopt(QVX_FDFDoc raw, bool owner) {
  if (!raw) return new FDFDoc(nullptr, true);
  if (!owner) return new FDFDoc(raw, false);
  QVX_FDFDoc own = own_handle(raw);
  try {
    return new FDFDoc(own, true);
  } catch (...) {
    QVX_FDFDocDestroy(own);
    throw;
  }
}
FDFDoc* adopt_owning(QVX_FDFDoc raw) { return adopt(raw, true); }

template <auto Make, class... A>
struct Made {
  using Args = ArgsOf<std::tuple<A...>>;
  static constexpr int arity = Args::count;
  static bool kinds(zval*** slots) { return Args::kinds(slots, 0); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    typename Args::Type args;
    if (!load_arguments<Args>(declared, slots, args)) return false;
    return guarded([&] {
      Args::make(args);
      FDFDoc* doc = std::apply([](auto&... arg) { return Make(arg.get()...); }, args);
      if (ret_object(rv, doc, Wrapped<FDFDoc>::slot, 1)) return true;
      delete doc;
      return false;
    });
  }
};

// new_fdfdoc(filter): the script's filter hands its ownership over; when
// the document cannot be made from it, the script's filter owns it again
// (the core left it where it was).
struct FromFilter {
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return ObjectArg<Wrapped<Filter>::slot, HeldObject::Required>::kind(*slots[0]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    ObjectArg<Wrapped<Filter>::slot, HeldObject::Required> arg;
    if (!arg.load(declared, 1, slots[0]) || !arg.resolve(declared, 1)) return false;
    return guarded([&] {
      Filter& script = *static_cast<Filter*>(arg.address);
      const bool owned = script.m_owner;
      Filter local;
      local = script;
      FDFDoc* doc = nullptr;
      try {
        doc = new FDFDoc(local);
      } catch (...) {
        local.m_owner = false;
        script.m_owner = owned;
        throw;
      }
      if (ret_object(rv, doc, Wrapped<FDFDoc>::slot, 1)) return true;
      delete doc;
      return false;
    });
  }
};

// new_fdfdoc(bytes, count): the count must lie within the string.
struct FromMemory {
  static constexpr int arity = 2;
  static bool kinds(zval*** slots) { return Arg<CountedBytes>::kind(*slots[0]) && Arg<long>::kind(*slots[1]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Arg<CountedBytes> bytes;
    Arg<long> count;
    if (!bytes.load(declared, 1, slots[0]) || !count.load(declared, 2, slots[1])) return false;
    return guarded([&] {
      const long size = count.get();
      const char* data = bytes.get().within(size);
      auto* doc = new FDFDoc(reinterpret_cast<const unsigned char*>(data), static_cast<size_t>(size));
      if (ret_object(rv, doc, Wrapped<FDFDoc>::slot, 1)) return true;
      delete doc;
      return false;
    });
  }
};

// fdfdoc_getsdfdoc: the document itself seen as its SDF document, a view
// that keeps the document's resource alive for as long as it lives.
struct GetSDFDoc {
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return Self<FDFDoc>::kind(*slots[0]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<FDFDoc> self;
    if (!self.load(declared, slots[0]) || !self.resolve(declared)) return false;
    return guarded([&] {
      SDFDoc* view = &self.get().GetSDFDoc();
      if (!ret_object(rv, view, Wrapped<SDFDoc>::slot, 0)) return false;
      borrow_member(rv, self.held.resource(), view);
      return true;
    });
  }
};

// fdfdoc_mp_doc_set: the object takes a handle of its own for the boxed
// document (none for a box holding null) and, when it owns its document,
// lets go of the handle it held.
void set_doc(FDFDoc& doc, QVX_FDFDoc boxed) {
  QVX_FDFDoc own = own_handle(boxed);
  QVX_FDFDoc old = doc.mp_doc;
  doc.mp_doc = own;
  if (old && doc.IsOwner()) QVX_FDFDocDestroy(old);
}

std::string save_memory(FDFDoc& doc) {
  const std::vector<unsigned char> bytes = doc.Save();
  return std::string(bytes.begin(), bytes.end());
}
void save_path(FDFDoc& doc, Path path) { doc.Save(path); }
FDFField field_create(FDFDoc& doc, const UString& name, Field::Type type) { return doc.FieldCreate(name, type); }
FDFField field_create_obj(FDFDoc& doc, const UString& name, Field::Type type, Obj value) {
  return doc.FieldCreate(name, type, value);
}
FDFField field_create_text(FDFDoc& doc, const UString& name, Field::Type type, const UString& value) {
  return doc.FieldCreate(name, type, value);
}
FDFFieldIterator iterator_begin(FDFDoc& doc) { return doc.GetFieldIterator(); }
FDFFieldIterator iterator_named(FDFDoc& doc, const UString& name) { return doc.GetFieldIterator(name); }
UString xfdf_text(FDFDoc& doc) { return doc.SaveAsXFDF(); }
void xfdf_path(FDFDoc& doc, Path path) { doc.SaveAsXFDF(path); }
void merge_annots(FDFDoc& doc, const UString& command_file) { doc.MergeAnnots(command_file, UString()); }
void merge_annots_user(FDFDoc& doc, const UString& command_file, const UString& permitted_user) {
  doc.MergeAnnots(command_file, permitted_user);
}

}  // namespace

VLM_CLASS(FDFDoc) {
  // The raw handle is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_FDFDoc", Ctor<FDFDoc>, Made<&adopt_owning, QVX_FDFDoc>, Ctor<FDFDoc, SDFDoc&>, FromFilter,
                   Ctor<FDFDoc, const FDFDoc&>, Ctor<FDFDoc, Path>, Made<&adopt, QVX_FDFDoc, bool>, FromMemory>());
  c.add(method<"FDFDoc_Close", &FDFDoc::Close>());
  c.add(method<"FDFDoc_IsModified", &FDFDoc::IsModified>());
  c.add(overloaded<"FDFDoc_Save", SelfFunction<&save_memory>, SelfFunction<&save_path>>());
  c.add(method<"FDFDoc_GetTrailer", &FDFDoc::GetTrailer>());
  c.add(method<"FDFDoc_GetRoot", &FDFDoc::GetRoot>());
  c.add(method<"FDFDoc_GetFDF", &FDFDoc::GetFDF>());
  c.add(method<"FDFDoc_GetPDFFileName", &FDFDoc::GetPDFFileName>());
  c.add(method<"FDFDoc_SetPDFFileName", &FDFDoc::SetPDFFileName>());
  c.add(method<"FDFDoc_GetID", &FDFDoc::GetID>());
  c.add(method<"FDFDoc_SetID", &FDFDoc::SetID>());
  c.add(overloaded<"FDFDoc_GetFieldIterator", SelfFunction<&iterator_begin>, SelfFunction<&iterator_named>>());
  c.add(method<"FDFDoc_GetField", &FDFDoc::GetField>());
  // The object form is tried before the text, so PHP null lands on it and is refused there.
  c.add(overloaded<"FDFDoc_FieldCreate", SelfFunction<&field_create>, SelfFunction<&field_create_obj>,
                   SelfFunction<&field_create_text>>());
  c.add(flat<"FDFDoc_GetSDFDoc", GetSDFDoc>());
  c.add(function<"FDFDoc_CreateFromXFDF", &FDFDoc::CreateFromXFDF>());
  c.add(overloaded<"FDFDoc_SaveAsXFDF", SelfFunction<&xfdf_text>, SelfFunction<&xfdf_path>>());
  c.add(overloaded<"FDFDoc_MergeAnnots", SelfFunction<&merge_annots>, SelfFunction<&merge_annots_user>>());
  c.add(flat<"FDFDoc_mp_doc_get", FieldGet<&FDFDoc::mp_doc>>());
  c.add(flat<"FDFDoc_mp_doc_set", SelfFunction<&set_doc>>());
  c.deletes<FDFDoc>();
  boxes<QVX_FDFDoc>();
}

}  // namespace vlm
