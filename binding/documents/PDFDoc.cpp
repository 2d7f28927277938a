// korvane::PDF::PDFDoc: the document's life, saving, its SDF view, raw
// handles, the page sequence, the catalog and indirect objects, its
// information, viewer preferences and page labels, the outline, security
// and signature handlers, the document-level features, locks.
#include "Headers/PDF/PDFDoc.h"

#include "binding/objects/SignatureHandler.h"
#include "binding/runtime/Containers.h"
#include "binding/runtime/Declare.h"
#include "binding/runtime/Secrets.h"
#include "binding/runtime/ValueHolder.h"

#include <set>

namespace vlm {
using korvane::UInt32;
using korvane::UString;
using korvane::Filters::Filter;
using korvane::Filters::FilterReader;
using korvane::PDF::Page;
using korvane::PDF::PageIterator;
using korvane::PDF::PageSet;
using korvane::PDF::PDFDoc;
using korvane::PDF::Rect;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;
using korvane::SDF::SignatureHandler;
using korvane::SDF::SignatureHandlerId;

// The forms functions and the extraction flags (PDFDocForms.cpp).
void declare_pdfdoc_forms(ClassSink& c);
void declare_pdfdoc_extract_flags(ClassSink& c);

namespace {

// The documents that pdfdoc_createinternal made: their resources do not own
// them (the handle value stays with whoever made it), but each holds a
// handle of its own, released with its resource.
std::set<PDFDoc*>& internal_documents() {
  static std::set<PDFDoc*> documents;
  return documents;
}

// new_pdfdoc(bytes, count): the count must lie within the string; the core
// copies the bytes.
struct FromMemory {
  static constexpr int arity = 2;
  static bool kinds(zval*** slots) { return Arg<CountedBytes>::kind(*slots[0]) && Arg<long>::kind(*slots[1]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Arg<CountedBytes> bytes;
    Arg<unsigned long> count;
    if (!bytes.load(declared, 1, slots[0]) || !count.load(declared, 2, slots[1])) return false;
    return guarded([&] {
      const unsigned long size = count.get();
      const char* data = bytes.get().within(static_cast<long long>(size));
      auto* doc = new PDFDoc(reinterpret_cast<const unsigned char*>(data), size);
      if (ret_object(rv, doc, Wrapped<PDFDoc>::slot, 1)) return true;
      delete doc;
      return false;
    });
  }
};

// pdfdoc_getsdfdoc: the document itself seen as its SDF document, a view that
// keeps the document's resource alive for as long as it lives.
struct GetSDFDoc {
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return Self<PDFDoc>::kind(*slots[0]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<PDFDoc> self;
    if (!self.load(declared, slots[0]) || !self.resolve(declared)) return false;
    return guarded([&] {
      SDFDoc* view = &self.get().GetSDFDoc();
      if (!ret_object(rv, view, Wrapped<SDFDoc>::slot, 0)) return false;
      borrow_member(rv, self.held.resource(), view);
      return true;
    });
  }
};

// pdfdoc_mp_doc_set: the document takes a handle of its own for the boxed
// document (none for a box holding null) and lets go of the one it held,
// which it owned; so no handle ever has two owners.
void set_doc(PDFDoc& doc, QVX_PDFDoc boxed) {
  QVX_PDFDoc own = nullptr;
  if (boxed) korvane::Check(QVX_PDFDocCreateShallowCopy(boxed, &own));
  QVX_PDFDoc old = doc.mp_doc;
  doc.mp_doc = own;
  if (old) QVX_PDFDocDestroy(old);
}

std::string save_memory(PDFDoc& doc, UInt32 flags) {
  const std::vector<unsigned char> bytes = doc.Save(flags);
  return std::string(bytes.begin(), bytes.end());
}
void save_path(PDFDoc& doc, Path path, UInt32 flags) { doc.Save(path, flags); }
void save_filter(PDFDoc& doc, Filter stream, UInt32 flags) { doc.Save(stream, flags); }

Position handle_internal(PDFDoc& doc) { return Position{reinterpret_cast<std::ptrdiff_t>(doc.GetHandleInternal())}; }
PDFDoc* create_internal(Position box) {
  PDFDoc* doc = PDFDoc::CreateInternal(box.value);
  internal_documents().insert(doc);
  return doc;
}

PageIterator iterator_from_1(PDFDoc& doc) { return doc.GetPageIterator(1); }
std::vector<Page> import_pages(PDFDoc& doc, const std::vector<Page>& pages) { return doc.ImportPages(pages, false); }
Page page_create_letter(PDFDoc& doc) { return doc.PageCreate(Rect(0, 0, 612, 792)); }

Obj create_string_counted(PDFDoc& doc, CountedBytes bytes, unsigned int count) {
  return doc.CreateIndirectString(reinterpret_cast<const unsigned char*>(bytes.within(count)), count);
}
Obj stream_from_reader(PDFDoc& doc, FilterReader& reader) { return doc.CreateIndirectStream(reader, Filter()); }
Obj stream_from_reader_through(PDFDoc& doc, FilterReader& reader, Filter chain) {
  return doc.CreateIndirectStream(reader, chain);
}
Obj stream_counted(PDFDoc& doc, CountedBytes bytes, unsigned long size) {
  return doc.CreateIndirectStream(bytes.within(static_cast<long long>(size)), size, Filter());
}
Obj stream_counted_through(PDFDoc& doc, CountedBytes bytes, unsigned long size, Filter chain) {
  return doc.CreateIndirectStream(bytes.within(static_cast<long long>(size)), size, chain);
}

// ---- Security and signature handlers ----

// The password forms of unlocking: the bytes of a VectorUChar, or the bytes
// of a string with a length that must lie within it.
bool init_std_bytes(PDFDoc& doc, ByteVector password) { return doc.InitStdSecurityHandler(password.bytes); }
bool init_std_text(PDFDoc& doc, SecretText password) { return doc.InitStdSecurityHandler(password.text); }
bool init_std_counted(PDFDoc& doc, CountedBytes password, int length) {
  return doc.InitStdSecurityHandler(password.within(length), length);
}

// A script's handler is registered through its clone, which the module
// notes: pdfdoc_getsignaturehandler hands out only the clones it knows.
SignatureHandlerId add_signature_handler(PDFDoc& doc, const SignatureHandler& handler) {
  SignatureHandler* clone = nullptr;
  const SignatureHandlerId id = korvane::SDF::AddSignatureHandlerTo(doc.mp_doc, handler, &clone);
  note_registered_clone(clone);
  return id;
}
// The standard handler from a PKCS #12 key: the bytes a VectorUChar holds
// (PHP null: none), or a file.
SignatureHandlerId add_std_from_bytes(PDFDoc& doc, ByteVector key, SecretText password) {
  return doc.AddStdSignatureHandler(key.bytes, password.text);
}
SignatureHandlerId add_std_from_file(PDFDoc& doc, Path key_file, SecretText password) {
  return doc.AddStdSignatureHandler(key_file.text, password.text);
}
void remove_signature_handler(PDFDoc& doc, SignatureHandlerId id) {
  SignatureHandler* clone = doc.GetSignatureHandler(id);
  doc.RemoveSignatureHandler(id);
  note_unregistered_clone(clone);
}
// A borrowed clone this module registered, or PHP null: the user data of a
// standard handler, or of one made outside the module, is no object of it.
SignatureHandler* get_signature_handler(PDFDoc& doc, SignatureHandlerId id) {
  SignatureHandler* handler = doc.GetSignatureHandler(id);
  return is_registered_clone(handler) ? handler : nullptr;
}

bool try_lock(PDFDoc& doc) { return doc.TryLock(0); }
bool try_lock_read(PDFDoc& doc) { return doc.TryLockRead(0); }

// Documents made by pdfdoc_createinternal go with their resource; an owning
// resource releases its document as usual.
void delete_pdfdoc(zend_rsrc_list_entry* rsrc, const char* type_name) {
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  auto* doc = static_cast<PDFDoc*>(record->ptr);
  auto& internal = internal_documents();
  if (doc && internal.count(doc)) {
    internal.erase(doc);
    drop_borrowers(doc);
    free_record(record);
    delete doc;
    return;
  }
  delete_routine<PDFDoc>(rsrc, type_name);
}

}  // namespace

VLM_CLASS(PDFDoc) {
  // Life, saving and state. PHP null as the one argument lands on the SDF
  // document form and is refused there.
  c.add(overloaded<"new_PDFDoc", Ctor<PDFDoc>, Ctor<PDFDoc, SDFDoc&>, Ctor<PDFDoc, const PDFDoc&>, Ctor<PDFDoc, Filter>,
                   Ctor<PDFDoc, Path>, FromMemory>());
  c.add(method<"PDFDoc_Close", &PDFDoc::Close>());
  c.add(overloaded<"PDFDoc_Save", SelfFunction<&save_memory>, SelfFunction<&save_filter>, SelfFunction<&save_path>>());
  c.add(method<"PDFDoc_IsModified", &PDFDoc::IsModified>());
  c.add(method<"PDFDoc_HasRepairedXRef", &PDFDoc::HasRepairedXRef>());
  c.add(method<"PDFDoc_IsLinearized", &PDFDoc::IsLinearized>());
  c.add(flat<"PDFDoc_GetSDFDoc", GetSDFDoc>());
  c.add(function<"PDFDoc_CreateInternal", &create_internal>());
  c.add(flat<"PDFDoc_GetHandleInternal", SelfFunction<&handle_internal>>());
  c.add(flat<"PDFDoc_mp_doc_set", SelfFunction<&set_doc>>());
  c.add(flat<"PDFDoc_mp_doc_get", FieldGet<&PDFDoc::mp_doc>>());

  // The page sequence.
  c.add(overloaded<"PDFDoc_GetPageIterator", SelfFunction<&iterator_from_1>, Method<&PDFDoc::GetPageIterator>>());
  c.add(method<"PDFDoc_GetPage", &PDFDoc::GetPage>());
  c.add(method<"PDFDoc_GetPageCount", &PDFDoc::GetPageCount>());
  c.add(method<"PDFDoc_PageRemove", &PDFDoc::PageRemove>());
  c.add(method<"PDFDoc_PageInsert", &PDFDoc::PageInsert>());
  c.add(overloaded<"PDFDoc_InsertPages",
                   Method<static_cast<void (PDFDoc::*)(int, PDFDoc&, const PageSet&, PDFDoc::InsertFlag)>(&PDFDoc::InsertPages)>,
                   Method<static_cast<void (PDFDoc::*)(int, PDFDoc&, int, int, PDFDoc::InsertFlag)>(&PDFDoc::InsertPages)>>());
  c.add(overloaded<"PDFDoc_MovePages",
                   Method<static_cast<void (PDFDoc::*)(int, PDFDoc&, const PageSet&, PDFDoc::InsertFlag)>(&PDFDoc::MovePages)>,
                   Method<static_cast<void (PDFDoc::*)(int, PDFDoc&, int, int, PDFDoc::InsertFlag)>(&PDFDoc::MovePages)>>());
  c.add(method<"PDFDoc_PagePushFront", &PDFDoc::PagePushFront>());
  c.add(method<"PDFDoc_PagePushBack", &PDFDoc::PagePushBack>());
  c.add(overloaded<"PDFDoc_ImportPages", SelfFunction<&import_pages>, Method<&PDFDoc::ImportPages>>());
  c.add(overloaded<"PDFDoc_PageCreate", SelfFunction<&page_create_letter>, Method<&PDFDoc::PageCreate>>());

  // The catalog and indirect objects.
  c.add(method<"PDFDoc_GetTrailer", &PDFDoc::GetTrailer>());
  c.add(method<"PDFDoc_GetRoot", &PDFDoc::GetRoot>());
  c.add(method<"PDFDoc_GetPages", &PDFDoc::GetPages>());
  c.add(method<"PDFDoc_GetAcroForm", &PDFDoc::GetAcroForm>());
  c.add(method<"PDFDoc_CreateIndirectName", &PDFDoc::CreateIndirectName>());
  c.add(method<"PDFDoc_CreateIndirectArray", &PDFDoc::CreateIndirectArray>());
  c.add(method<"PDFDoc_CreateIndirectBool", &PDFDoc::CreateIndirectBool>());
  c.add(method<"PDFDoc_CreateIndirectDict", &PDFDoc::CreateIndirectDict>());
  c.add(method<"PDFDoc_CreateIndirectNull", &PDFDoc::CreateIndirectNull>());
  c.add(method<"PDFDoc_CreateIndirectNumber", &PDFDoc::CreateIndirectNumber>());
  c.add(overloaded<"PDFDoc_CreateIndirectString",
                   Method<static_cast<Obj (PDFDoc::*)(const UString&)>(&PDFDoc::CreateIndirectString)>,
                   SelfFunction<&create_string_counted>>());
  c.add(overloaded<"PDFDoc_CreateIndirectStream", SelfFunction<&stream_from_reader>,
                   SelfFunction<&stream_from_reader_through>, SelfFunction<&stream_counted>,
                   SelfFunction<&stream_counted_through>>());

  // Document information, viewer preferences and page labels.
  c.add(method<"PDFDoc_GetDocInfo", &PDFDoc::GetDocInfo>());
  c.add(method<"PDFDoc_GetViewPrefs", &PDFDoc::GetViewPrefs>());
  c.add(method<"PDFDoc_GetPageLabel", &PDFDoc::GetPageLabel>());
  c.add(method<"PDFDoc_SetPageLabel", &PDFDoc::SetPageLabel>());
  c.add(method<"PDFDoc_RemovePageLabel", &PDFDoc::RemovePageLabel>());

  // The outline.
  c.add(method<"PDFDoc_GetFirstBookmark", &PDFDoc::GetFirstBookmark>());
  c.add(method<"PDFDoc_AddRootBookmark", &PDFDoc::AddRootBookmark>());

  // Security: unlocking, the document's handler (an owned copy out, a copy
  // in), removal.
  c.add(method<"PDFDoc_IsEncrypted", &PDFDoc::IsEncrypted>());
  c.add(method<"PDFDoc_InitSecurityHandler", &PDFDoc::InitSecurityHandler>());
  c.add(overloaded<"PDFDoc_InitStdSecurityHandler", SelfFunction<&init_std_bytes>, SelfFunction<&init_std_text>,
                   SelfFunction<&init_std_counted>>());
  c.add(method<"PDFDoc_GetSecurityHandler", &PDFDoc::GetSecurityHandler>());
  c.add(method<"PDFDoc_SetSecurityHandler", &PDFDoc::SetSecurityHandler>());
  c.add(method<"PDFDoc_RemoveSecurity", &PDFDoc::RemoveSecurity>());

  // Signature handlers.
  c.add(method<"PDFDoc_HasSignatures", &PDFDoc::HasSignatures>());
  c.add(flat<"PDFDoc_AddSignatureHandler", SelfFunction<&add_signature_handler>>());
  c.add(overloaded<"PDFDoc_AddStdSignatureHandler", SelfFunction<&add_std_from_bytes>,
                   SelfFunction<&add_std_from_file>>());
  c.add(flat<"PDFDoc_RemoveSignatureHandler", SelfFunction<&remove_signature_handler>>());
  c.add(flat<"PDFDoc_GetSignatureHandler", SelfFunction<&get_signature_handler>>());
  // Document-level features: the configuration comes through the by-value
  // holder (ValueHolder.h).
  c.add(method<"PDFDoc_GetTriggerAction", &PDFDoc::GetTriggerAction>());
  c.add(method<"PDFDoc_GetOpenAction", &PDFDoc::GetOpenAction>());
  c.add(method<"PDFDoc_SetOpenAction", &PDFDoc::SetOpenAction>());
  c.add(method<"PDFDoc_AddFileAttachment", &PDFDoc::AddFileAttachment>());
  c.add(method<"PDFDoc_IsTagged", &PDFDoc::IsTagged>());
  c.add(method<"PDFDoc_GetStructTree", &PDFDoc::GetStructTree>());
  c.add(method<"PDFDoc_HasOC", &PDFDoc::HasOC>());
  c.add(method<"PDFDoc_GetOCGs", &PDFDoc::GetOCGs>());
  c.add(method<"PDFDoc_GetOCGConfig", &PDFDoc::GetOCGConfig>());
  c.add(method<"PDFDoc_AddHighlights", &PDFDoc::AddHighlights>());
  c.add(method<"PDFDoc_GenerateThumbnails", &PDFDoc::GenerateThumbnails>());
  declare_pdfdoc_forms(c);

  // Locks and the file name.
  c.add(method<"PDFDoc_Lock", &PDFDoc::Lock>());
  c.add(method<"PDFDoc_Unlock", &PDFDoc::Unlock>());
  c.add(method<"PDFDoc_LockRead", &PDFDoc::LockRead>());
  c.add(method<"PDFDoc_UnlockRead", &PDFDoc::UnlockRead>());
  c.add(overloaded<"PDFDoc_TryLock", SelfFunction<&try_lock>, Method<&PDFDoc::TryLock>>());
  c.add(overloaded<"PDFDoc_TryLockRead", SelfFunction<&try_lock_read>, Method<&PDFDoc::TryLockRead>>());
  c.add(method<"PDFDoc_GetFileName", &PDFDoc::GetFileName>());

  c.constant("PDFDoc_e_none", PDFDoc::e_none);
  c.constant("PDFDoc_e_insert_bookmark", PDFDoc::e_insert_bookmark);
  declare_pdfdoc_extract_flags(c);
  c.constant("PDFDoc_e_action_trigger_doc_will_close", PDFDoc::e_action_trigger_doc_will_close);
  c.constant("PDFDoc_e_action_trigger_doc_will_save", PDFDoc::e_action_trigger_doc_will_save);
  c.constant("PDFDoc_e_action_trigger_doc_did_save", PDFDoc::e_action_trigger_doc_did_save);
  c.constant("PDFDoc_e_action_trigger_doc_will_print", PDFDoc::e_action_trigger_doc_will_print);
  c.constant("PDFDoc_e_action_trigger_doc_did_print", PDFDoc::e_action_trigger_doc_did_print);
  set_delete_routine(Wrapped<PDFDoc>::slot, &delete_pdfdoc);
  boxes<QVX_PDFDoc>();
}

}  // namespace vlm
