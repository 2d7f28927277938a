// korvane::SDF::SDFDoc: opening, saving and state; the object table.
#include "Headers/SDF/SDFDoc.h"

#include "binding/runtime/Secrets.h"
#include "binding/runtime/Declare.h"

#include <set>
#include <stdexcept>

namespace vlm {
using korvane::UInt32;
using korvane::UString;
using korvane::Filters::Filter;
using korvane::Filters::FilterReader;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {

// The heap views that sdfdoc_createinternal made. Their resources borrow the
// document but own the small view object, which goes with the resource.
std::set<SDFDoc*>& internal_views() {
  static std::set<SDFDoc*> views;
  return views;
}

// The resource record behind an argument that has converted.
swig_object_wrapper* record_of(zval* z) {
  zval* resource = resource_value(z);
  if (!resource) return nullptr;
  int list_id = -1;
  return static_cast<swig_object_wrapper*>(_zend_list_find(static_cast<int>(resource->value.lval), &list_id));
}

// new_sdfdoc(bytes, size): the count must lie within the string; the core
// copies the bytes.
struct FromMemory {
  static constexpr int arity = 2;
  static bool kinds(zval*** slots) { return Arg<CountedBytes>::kind(*slots[0]) && Arg<unsigned long>::kind(*slots[1]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Arg<CountedBytes> bytes;
    Arg<unsigned long> size;
    if (!bytes.load(declared, 1, slots[0]) || !size.load(declared, 2, slots[1])) return false;
    return guarded([&] {
      const unsigned long count = size.get();
      const char* data = bytes.get().within(static_cast<long long>(count));
      auto* doc = new SDFDoc(reinterpret_cast<unsigned char*>(const_cast<char*>(data)), count);
      if (ret_object(rv, doc, Wrapped<SDFDoc>::slot, 1)) return true;
      delete doc;
      return false;
    });
  }
};

// sdfdoc_close: only the owner closes. A borrowed resource (a view from
// obj_getdoc, sdfdoc_createinternal or a PDF document) leaves the document
// open for its owner, whose later use and release stay safe.
struct CloseOwned {
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return Self<SDFDoc>::kind(*slots[0]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    (void)rv;
    Self<SDFDoc> self;
    if (!self.load(declared, slots[0]) || !self.resolve(declared)) return false;
    swig_object_wrapper* record = record_of(*slots[0]);
    const bool owner = record && record->newobject;
    return guarded([&] {
      if (!owner)
        throw std::logic_error("SDFDoc_Close: this resource is a view of a document it does not own; the document "
                               "stays open for its owner");
      self.get().Close();
      return true;
    });
  }
};

std::string save_memory(SDFDoc& doc, UInt32 flags, const char* header) {
  const std::vector<unsigned char> bytes = doc.Save(flags, header);
  return std::string(bytes.begin(), bytes.end());
}
void save_path(SDFDoc& doc, Path path, UInt32 flags, const char* header) { doc.Save(path, flags, header); }

bool try_lock(SDFDoc& doc) { return doc.TryLock(0); }
bool try_lock_read(SDFDoc& doc) { return doc.TryLockRead(0); }

Position handle_internal(SDFDoc& doc) { return Position{doc.GetHandleInternal()}; }
SDFDoc* create_internal(Position box) {
  SDFDoc* view = SDFDoc::CreateInternal(box.value);
  internal_views().insert(view);
  return view;
}

Obj create_string_counted(SDFDoc& doc, CountedBytes bytes, unsigned int count) {
  return doc.CreateIndirectString(reinterpret_cast<const unsigned char*>(bytes.within(count)), count);
}
Obj create_stream_counted(SDFDoc& doc, CountedBytes bytes, unsigned long size) {
  return doc.CreateIndirectStream(bytes.within(static_cast<long long>(size)), size);
}
Obj create_stream_counted_through(SDFDoc& doc, CountedBytes bytes, unsigned long size, Filter filter_chain) {
  return doc.CreateIndirectStream(bytes.within(static_cast<long long>(size)), size, filter_chain);
}
Obj create_stream_read(SDFDoc& doc, FilterReader& data) { return doc.CreateIndirectStream(data); }

// The password forms of unlocking: the bytes of a VectorUChar, or the bytes
// of a string with a length that must lie within it.
bool init_std_bytes(SDFDoc& doc, ByteVector password) { return doc.InitStdSecurityHandler(password.bytes); }
bool init_std_text(SDFDoc& doc, SecretText password) { return doc.InitStdSecurityHandler(password.text); }
bool init_std_counted(SDFDoc& doc, CountedBytes password, int length) {
  return doc.InitStdSecurityHandler(password.within(length), length);
}

// Views made by createinternal go with their resource, without releasing
// the document; an owning resource releases its document as usual.
void delete_sdfdoc(zend_rsrc_list_entry* rsrc, const char* type_name) {
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  auto* doc = static_cast<SDFDoc*>(record->ptr);
  auto& views = internal_views();
  if (doc && views.count(doc)) {
    views.erase(doc);
    free_record(record);
    doc->mp_doc = nullptr;
    delete doc;
    return;
  }
  delete_routine<SDFDoc>(rsrc, type_name);
}

}  // namespace

VLM_CLASS(SDFDoc) {
  // Opening: the filter form consumes its filter (HandOver.h).
  c.add(overloaded<"new_SDFDoc", Ctor<SDFDoc>, Ctor<SDFDoc, Filter>, Ctor<SDFDoc, QVX_SDFDoc>, Ctor<SDFDoc, Path>,
                   FromMemory>());
  c.add(flat<"SDFDoc_Close", CloseOwned>());
  c.add(method<"SDFDoc_IsModified", &SDFDoc::IsModified>());
  c.add(method<"SDFDoc_HasRepairedXRef", &SDFDoc::HasRepairedXRef>());
  c.add(method<"SDFDoc_IsFullSaveRequired", &SDFDoc::IsFullSaveRequired>());
  c.add(method<"SDFDoc_IsLinearized", &SDFDoc::IsLinearized>());
  c.add(method<"SDFDoc_GetLinearizationDict", &SDFDoc::GetLinearizationDict>());
  c.add(method<"SDFDoc_GetHintStream", &SDFDoc::GetHintStream>());
  // Saving: the filter form uses its filter for the call, which releases a
  // filter the script owned; the script's resource is left a view of it.
  c.add(overloaded<"SDFDoc_Save", SelfFunction<&save_memory>,
                   Method<static_cast<void (SDFDoc::*)(Filter, UInt32, const char*)>(&SDFDoc::Save)>,
                   SelfFunction<&save_path>>());
  c.add(method<"SDFDoc_GetHeader", &SDFDoc::GetHeader>());
  c.add(method<"SDFDoc_GetFileName", &SDFDoc::GetFileName>());
  c.add(method<"SDFDoc_EnableDiskCaching", &SDFDoc::EnableDiskCaching>());
  c.add(method<"SDFDoc_Lock", &SDFDoc::Lock>());
  c.add(method<"SDFDoc_Unlock", &SDFDoc::Unlock>());
  c.add(method<"SDFDoc_LockRead", &SDFDoc::LockRead>());
  c.add(method<"SDFDoc_UnlockRead", &SDFDoc::UnlockRead>());
  c.add(overloaded<"SDFDoc_TryLock", SelfFunction<&try_lock>, Method<&SDFDoc::TryLock>>());
  c.add(overloaded<"SDFDoc_TryLockRead", SelfFunction<&try_lock_read>, Method<&SDFDoc::TryLockRead>>());
  c.add(flat<"SDFDoc_GetHandleInternal", SelfFunction<&handle_internal>>());
  c.add(function<"SDFDoc_CreateInternal", &create_internal>());
  member<"SDFDoc_mp_doc_set", "SDFDoc_mp_doc_get", &SDFDoc::mp_doc>(c);

  // The object table.
  c.add(method<"SDFDoc_GetTrailer", &SDFDoc::GetTrailer>());
  c.add(method<"SDFDoc_GetObj", &SDFDoc::GetObj>());
  c.add(method<"SDFDoc_ImportObj", &SDFDoc::ImportObj>());
  c.add(method<"SDFDoc_ImportObjs", &SDFDoc::ImportObjs>());
  c.add(method<"SDFDoc_XRefSize", &SDFDoc::XRefSize>());
  c.add(method<"SDFDoc_ClearMarks", &SDFDoc::ClearMarks>());
  c.add(method<"SDFDoc_Swap", &SDFDoc::Swap>());
  c.add(method<"SDFDoc_CreateIndirectName", &SDFDoc::CreateIndirectName>());
  c.add(method<"SDFDoc_CreateIndirectArray", &SDFDoc::CreateIndirectArray>());
  c.add(method<"SDFDoc_CreateIndirectBool", &SDFDoc::CreateIndirectBool>());
  c.add(method<"SDFDoc_CreateIndirectDict", &SDFDoc::CreateIndirectDict>());
  c.add(method<"SDFDoc_CreateIndirectNull", &SDFDoc::CreateIndirectNull>());
  c.add(method<"SDFDoc_CreateIndirectNumber", &SDFDoc::CreateIndirectNumber>());
  c.add(overloaded<"SDFDoc_CreateIndirectString",
                   Method<static_cast<Obj (SDFDoc::*)(const UString&)>(&SDFDoc::CreateIndirectString)>,
                   SelfFunction<&create_string_counted>>());
  // From a reader or from bytes, encoded through a filter chain that the call consumes.
  c.add(overloaded<"SDFDoc_CreateIndirectStream", SelfFunction<&create_stream_read>,
                   Method<static_cast<Obj (SDFDoc::*)(FilterReader&, Filter)>(&SDFDoc::CreateIndirectStream)>,
                   SelfFunction<&create_stream_counted>, SelfFunction<&create_stream_counted_through>>());

  // Security.
  c.add(method<"SDFDoc_IsEncrypted", &SDFDoc::IsEncrypted>());
  c.add(method<"SDFDoc_InitSecurityHandler", &SDFDoc::InitSecurityHandler>());
  c.add(overloaded<"SDFDoc_InitStdSecurityHandler", SelfFunction<&init_std_bytes>,
                   SelfFunction<&init_std_text>,
                   SelfFunction<&init_std_counted>>());
  c.add(method<"SDFDoc_GetSecurityHandler", &SDFDoc::GetSecurityHandler>());
  c.add(method<"SDFDoc_SetSecurityHandler", &SDFDoc::SetSecurityHandler>());
  c.add(method<"SDFDoc_RemoveSecurity", &SDFDoc::RemoveSecurity>());

  c.constant("SDFDoc_e_incremental", SDFDoc::e_incremental);
  c.constant("SDFDoc_e_remove_unused", SDFDoc::e_remove_unused);
  c.constant("SDFDoc_e_hex_strings", SDFDoc::e_hex_strings);
  c.constant("SDFDoc_e_omit_xref", SDFDoc::e_omit_xref);
  c.constant("SDFDoc_e_linearized", SDFDoc::e_linearized);
  c.constant("SDFDoc_e_compatibility", SDFDoc::e_compatibility);
  set_delete_routine(Wrapped<SDFDoc>::slot, &delete_sdfdoc);
  boxes<QVX_SDFDoc>();
}

}  // namespace vlm
