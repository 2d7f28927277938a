// korvane::SDF::SDFDoc: the low-level document, the graph of objects of a PDF
// file as the core holds it. It is exactly one core handle wide: PDF and FDF
// documents hand themselves out as an SDFDoc, and an Obj's document slot is
// one. An SDFDoc made by a constructor owns its handle; views (from
// Obj::GetDoc, CreateInternal, the PDF and FDF documents) never release it.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/Common/UString.h"
#include "Headers/Filters/Filter.h"
#include "Headers/Filters/FilterReader.h"
#include "Headers/SDF/HookedCall.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace SDF {

class SecurityHandler;

class SDFDoc {
 public:
  enum SaveFlag {
    e_incremental = 1,
    e_remove_unused = 2,
    e_hex_strings = 4,
    e_omit_xref = 8,
    e_linearized = 16,
    e_compatibility = 32,
  };

  SDFDoc() : mp_doc(nullptr) { Check(QVX_SDFDocCreate(&mp_doc)); }
  // Adopts a handle: the object releases it from then on.
  explicit SDFDoc(QVX_SDFDoc handle) : mp_doc(handle) {}
  explicit SDFDoc(const UString& path) : mp_doc(nullptr) {
    Check(QVX_SDFDocCreateFromFileUString(path.mp_string, &mp_doc));
  }
  // The core copies the bytes; the buffer is needed only during the call.
  SDFDoc(unsigned char* buffer, unsigned long size) : mp_doc(nullptr) {
    Check(QVX_SDFDocCreateFromMemoryBuffer(buffer, size, &mp_doc));
  }
  // Consumes the filter: after success the document keeps it; after a
  // failure the core has released it.
  explicit SDFDoc(Filters::Filter stream) : mp_doc(nullptr) {
    stream.m_owner = false;
    Check(QVX_SDFDocCreateFromFilter(stream.m_impl, &mp_doc));
    stream.m_impl = nullptr;
  }
  SDFDoc(const SDFDoc&) = delete;
  SDFDoc& operator=(const SDFDoc&) = delete;
  ~SDFDoc() {
    if (mp_doc) QVX_SDFDocDestroy(mp_doc);
    mp_doc = nullptr;
  }

  void Close() {
    if (!mp_doc) return;
    Check(QVX_SDFDocDestroy(mp_doc));
    mp_doc = nullptr;
  }

  // ---- State ----
  bool IsModified() const { return Ask(QVX_SDFDocIsModified); }
  bool HasRepairedXRef() const { return Ask(QVX_SDFDocHasRepairedXRef); }
  bool IsFullSaveRequired() const { return Ask(QVX_SDFDocIsFullSaveRequired); }
  bool IsLinearized() const { return Ask(QVX_SDFDocIsLinearized); }
  Obj GetLinearizationDict() const {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocGetLinearizationDict(mp_doc, out); });
  }
  Obj GetHintStream() const {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocGetHintStream(mp_doc, out); });
  }
  const char* GetHeader() const {
    const char* result = nullptr;
    Check(QVX_SDFDocGetHeader(mp_doc, &result));
    return result;
  }
  UString GetFileName() const {
    QVX_UString result = nullptr;
    Check(QVX_SDFDocGetFileName(mp_doc, &result));
    return UString(result);
  }
  void EnableDiskCaching(bool on) { Check(QVX_SDFDocEnableDiskCaching(mp_doc, on ? 1 : 0)); }

  // ---- Saving ----
  // A save that writes new security asks the hooks of the handler's object.
  std::vector<unsigned char> Save(UInt32 flags, const char* header) {
    const QVX_UChar* buffer = nullptr;
    QVX_Size size = 0;
    std::vector<unsigned char> bytes;
    CheckHooked([&] { return QVX_SDFDocSaveMemory(mp_doc, &buffer, &size, flags, nullptr, header); });
    bytes.resize(size);
    if (size) std::copy(buffer, buffer + size, bytes.begin());
    return bytes;
  }
  void Save(const UString& path, UInt32 flags, const char* header) {
    CheckHooked([&] { return QVX_SDFDocSave(mp_doc, path.mp_string, flags, nullptr, header); });
  }
  // Uses the filter for the call: the parameter releases a filter it owns
  // when the call ends, whatever its outcome.
  void Save(Filters::Filter stream, UInt32 flags, const char* header) {
    CheckHooked([&] { return QVX_SDFDocSaveStream(mp_doc, stream.m_impl, flags, header); });
  }

  // ---- Locks ----
  void Lock() { Check(QVX_SDFDocLock(mp_doc)); }
  void Unlock() { Check(QVX_SDFDocUnlock(mp_doc)); }
  void LockRead() { Check(QVX_SDFDocLockRead(mp_doc)); }
  void UnlockRead() { Check(QVX_SDFDocUnlockRead(mp_doc)); }
  bool TryLock(int milliseconds = 0) {
    QVX_Bool result = 0;
    Check(QVX_SDFDocTimedLock(mp_doc, milliseconds, &result));
    return result != 0;
  }
  bool TryLockRead(int milliseconds = 0) {
    QVX_Bool result = 0;
    Check(QVX_SDFDocTimedLockRead(mp_doc, milliseconds, &result));
    return result != 0;
  }

  // ---- Raw handles ----
  ptrdiff_t GetHandleInternal() { return reinterpret_cast<ptrdiff_t>(mp_doc); }
  // A view of the document a handle value names; the core refuses anything
  // but the handle of an open document.
  static SDFDoc* CreateInternal(ptrdiff_t value) {
    QVX_SDFDoc handle = nullptr;
    Check(QVX_SDFDocCheckHandle(value, &handle));
    return new SDFDoc(handle);
  }

  // ---- Object table ----
  Obj GetTrailer() {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocGetTrailer(mp_doc, out); });
  }
  Obj GetObj(unsigned int number) const {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocGetObj(mp_doc, number, out); });
  }
  Obj ImportObj(Obj obj, bool deep_copy) {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocImportObj(mp_doc, obj.mp_obj, deep_copy ? 1 : 0, out); });
  }
  std::vector<Obj> ImportObjs(const std::vector<Obj>& objs) {
    std::vector<Obj> result;
    const size_t count = objs.size();
    if (count == 0) return result;
    std::vector<QVX_Obj> handles(count);
    for (size_t i = 0; i < count; ++i) handles[i] = objs[i].mp_obj;
    Check(QVX_SDFDocImportObjs(mp_doc, handles.data(), static_cast<QVX_UInt32>(count), handles.data()));
    result.reserve(count);
    for (size_t i = 0; i < count; ++i) result.push_back(Obj(handles[i]));
    return result;
  }
  unsigned int XRefSize() const {
    QVX_UInt32 result = 0;
    Check(QVX_SDFDocXRefSize(mp_doc, &result));
    return result;
  }
  void ClearMarks() { Check(QVX_SDFDocClearMarks(mp_doc)); }
  void Swap(unsigned int first, unsigned int second) { Check(QVX_SDFDocSwap(mp_doc, first, second)); }

  Obj CreateIndirectName(const char* name) {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectName(mp_doc, name, out); });
  }
  Obj CreateIndirectArray() {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectArray(mp_doc, out); });
  }
  Obj CreateIndirectBool(bool value) {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectBool(mp_doc, value ? 1 : 0, out); });
  }
  Obj CreateIndirectDict() {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectDict(mp_doc, out); });
  }
  Obj CreateIndirectNull() {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectNull(mp_doc, out); });
  }
  Obj CreateIndirectNumber(double value) {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectNumber(mp_doc, value, out); });
  }
  Obj CreateIndirectString(const UString& text) {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectStringFromUString(mp_doc, text.mp_string, out); });
  }
  Obj CreateIndirectString(const unsigned char* bytes, unsigned int count) {
    return Made([&](QVX_Obj* out) { return QVX_SDFDocCreateIndirectString(mp_doc, bytes, count, out); });
  }
  // A new stream whose data is the bytes, or everything the reader still
  // delivers, encoded through filter_chain (encoders with nothing attached)
  // or, with the empty default, as they are. The chain is consumed: its
  // flag is cleared before the core call, its handle after success.
  Obj CreateIndirectStream(const char* bytes, unsigned long size, Filters::Filter filter_chain = Filters::Filter()) {
    filter_chain.m_owner = false;
    Obj result = Made([&](QVX_Obj* out) {
      return QVX_SDFDocCreateIndirectStream(mp_doc, bytes, size, filter_chain.m_impl, out);
    });
    filter_chain.m_impl = nullptr;
    return result;
  }
  Obj CreateIndirectStream(Filters::FilterReader& data, Filters::Filter filter_chain = Filters::Filter()) {
    filter_chain.m_owner = false;
    Obj result = Made([&](QVX_Obj* out) {
      return QVX_SDFDocCreateIndirectStreamFromFilter(mp_doc, data.m_impl, filter_chain.m_impl, out);
    });
    filter_chain.m_impl = nullptr;
    return result;
  }

  // ---- Security (defined with SecurityHandler) ----
  bool IsEncrypted();
  // Unlocks with the password the document's handler was given, and its hooks.
  bool InitSecurityHandler();
  // Unlocks with the user or the master password: true when it opens the document.
  bool InitStdSecurityHandler(const char* password, int length);
  bool InitStdSecurityHandler(const UString& password);
  bool InitStdSecurityHandler(const std::vector<unsigned char>& password);
  SecurityHandler GetSecurityHandler();
  void SetSecurityHandler(SecurityHandler handler);
  void RemoveSecurity();

  QVX_SDFDoc mp_doc;

 private:
  bool Ask(QVX_exception_ (*question)(QVX_SDFDoc, QVX_Bool*)) const { return Answer(question, mp_doc); }
  template <class Call>
  static Obj Made(Call&& call) {
    return MadeObj(std::forward<Call>(call));
  }
};

inline SDFDoc* Obj::GetDoc() const {
  Check(QVX_ObjGetDoc(mp_obj, &m_doc_slot));
  return reinterpret_cast<SDFDoc*>(&m_doc_slot);
}

}  // namespace SDF
}  // namespace korvane

// The security methods need the security handler.
#include "Headers/SDF/SecurityHandler.h"
