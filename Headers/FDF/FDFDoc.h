// korvane::FDF::FDFDoc: an FDF document, the form data (field values)
// carried between a PDF form and other programs. It holds the core handle
// (mp_doc) and an owner flag: the object that owns the document releases it
// (destructor or Close); a copy takes the ownership over and leaves the
// source a view of the same document, usable while the owner lives. The
// document hands itself out as its SDF document (one core handle in the
// same place).
#pragma once

#include <QVX.h>

#include <cstddef>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/Common/UString.h"
#include "Headers/FDF/FDFField.h"
#include "Headers/Filters/Filter.h"
#include "Headers/PDF/Field.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace FDF {

class FDFDoc {
 public:
  // Adopts a raw handle (owning it when `owner` is set); a null one makes a
  // new empty document.
  FDFDoc(QVX_FDFDoc raw_doc = nullptr, bool owner = true) : mp_doc(raw_doc), m_owner(owner) {
    if (!raw_doc) Check(QVX_FDFDocCreate(&mp_doc));
  }
  // Takes the SDF document's core document over: on success the SDF
  // document names nothing any more.
  FDFDoc(SDF::SDFDoc& sdfdoc) : mp_doc(nullptr), m_owner(true) {
    Check(QVX_FDFDocCreateFromSDFDoc(sdfdoc.mp_doc, &mp_doc));
    sdfdoc.mp_doc = nullptr;
  }
  FDFDoc(const UString& filepath) : mp_doc(nullptr), m_owner(true) {
    Check(QVX_FDFDocCreateFromUFilePath(filepath.mp_string, &mp_doc));
  }
  FDFDoc(const char* filepath) : mp_doc(nullptr), m_owner(true) {
    Check(QVX_FDFDocCreateFromFilePath(filepath, &mp_doc));
  }
  // The document keeps the chain from the call on; after a failure no
  // object owns it here (the core leaves it where it was).
  FDFDoc(Filters::Filter stream) : mp_doc(nullptr), m_owner(true) {
    stream.m_owner = false;
    Check(QVX_FDFDocCreateFromStream(stream.m_impl, &mp_doc));
    stream.m_impl = nullptr;
  }
  // The core copies the bytes; they are needed only during the call.
  FDFDoc(const unsigned char* buf, size_t buf_size) : mp_doc(nullptr), m_owner(true) {
    Check(QVX_FDFDocCreateFromMemoryBuffer(reinterpret_cast<const char*>(buf), buf_size, &mp_doc));
  }
  // Moves the ownership: the source becomes a view.
  FDFDoc(const FDFDoc& other) : mp_doc(other.mp_doc), m_owner(other.m_owner) { other.m_owner = false; }
  FDFDoc& operator=(const FDFDoc&) = delete;
  ~FDFDoc() {
    if (m_owner && mp_doc) QVX_FDFDocDestroy(mp_doc);
    mp_doc = nullptr;
  }

  // Releases the document early (an owner only; a view stays as it is).
  void Close() {
    if (!m_owner) return;
    Check(QVX_FDFDocDestroy(mp_doc));
    mp_doc = nullptr;
  }
  bool IsModified() const {
    QVX_Bool result = 0;
    Check(QVX_FDFDocIsModified(mp_doc, &result));
    return result != 0;
  }
  void Save(const UString& path) { Check(QVX_FDFDocSave(mp_doc, path.mp_string)); }
  std::vector<unsigned char> Save() {
    const char* buffer = nullptr;
    QVX_Size size = 0;
    Check(QVX_FDFDocSaveMemoryBuffer(mp_doc, &buffer, &size));
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
    return std::vector<unsigned char>(bytes, bytes + (buffer ? size : 0));
  }

  SDF::Obj GetTrailer() { return Made(QVX_FDFDocGetTrailer); }
  SDF::Obj GetRoot() { return Made(QVX_FDFDocGetRoot); }
  SDF::Obj GetFDF() { return Made(QVX_FDFDocGetFDF); }
  UString GetPDFFileName() {
    QVX_UString result = nullptr;
    Check(QVX_FDFDocGetPDFFileName(mp_doc, &result));
    return UString(result);
  }
  void SetPDFFileName(const UString& filepath) { Check(QVX_FDFDocSetPDFFileName(mp_doc, filepath.mp_string)); }
  SDF::Obj GetID() { return Made(QVX_FDFDocGetID); }
  void SetID(SDF::Obj id) { Check(QVX_FDFDocSetID(mp_doc, id.mp_obj)); }

  FDFFieldIterator GetFieldIterator() {
    QVX_Iterator result = nullptr;
    Check(QVX_FDFDocGetFieldIteratorBegin(mp_doc, &result));
    return FDFFieldIterator(result);
  }
  FDFFieldIterator GetFieldIterator(const UString& field_name) {
    QVX_Iterator result = nullptr;
    Check(QVX_FDFDocGetFieldIterator(mp_doc, field_name.mp_string, &result));
    return FDFFieldIterator(result);
  }
  FDFField GetField(const UString& field_name) {
    QVX_FDFField result{nullptr, nullptr};
    Check(QVX_FDFDocGetField(mp_doc, field_name.mp_string, &result));
    return Copied(result);
  }
  FDFField FieldCreate(const UString& field_name, PDF::Field::Type type, SDF::Obj field_value = SDF::Obj()) {
    QVX_FDFField result{nullptr, nullptr};
    Check(QVX_FDFDocFieldCreate(mp_doc, field_name.mp_string, type, field_value.mp_obj, &result));
    return Copied(result);
  }
  FDFField FieldCreate(const UString& field_name, PDF::Field::Type type, const UString& field_value) {
    QVX_FDFField result{nullptr, nullptr};
    Check(QVX_FDFDocFieldCreateFromString(mp_doc, field_name.mp_string, type, field_value.mp_string, &result));
    return Copied(result);
  }

  // This object itself, seen as its SDF document.
  SDF::SDFDoc& GetSDFDoc() { return *reinterpret_cast<SDF::SDFDoc*>(this); }

  // XFDF data (text starting with "<") or the path of an XFDF file.
  static FDFDoc CreateFromXFDF(const UString& file_name_or_xfdf_string) {
    QVX_FDFDoc result = nullptr;
    Check(QVX_FDFDocCreateFromXFDF(file_name_or_xfdf_string.mp_string, &result));
    return FDFDoc(result, true);
  }
  void SaveAsXFDF(const UString& filepath) { Check(QVX_FDFDocSaveAsXFDF(mp_doc, filepath.mp_string)); }
  UString SaveAsXFDF() {
    QVX_UString result = nullptr;
    Check(QVX_FDFDocSaveAsXFDFAsString(mp_doc, &result));
    return UString(result);
  }
  void MergeAnnots(const UString& command_file, const UString& permitted_user = UString()) {
    Check(QVX_FDFDocMergeAnnots(mp_doc, command_file.mp_string, permitted_user.mp_string));
  }

  bool IsOwner() const { return m_owner; }

  QVX_FDFDoc mp_doc;

 private:
  SDF::Obj Made(QVX_exception_ (*call)(QVX_FDFDoc, QVX_Obj*)) {
    QVX_Obj result = nullptr;
    Check(call(mp_doc, &result));
    return SDF::Obj(result);
  }
  // The field the core filled, copied into the result.
  static FDFField Copied(const QVX_FDFField& filled) { return *reinterpret_cast<const FDFField*>(&filled); }

  mutable bool m_owner;
};

static_assert(sizeof(QVX_FDFDoc) == sizeof(SDF::SDFDoc), "the SDF view of an FDF document is the document itself");

}  // namespace FDF
}  // namespace korvane
