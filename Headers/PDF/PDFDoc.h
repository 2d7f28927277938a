// korvane::PDF::PDFDoc: an open PDF document. It owns its core handle
// (mp_doc), released by the destructor or Close; a copy is a second handle
// of the same document (a shallow copy), released on its own. The document
// hands itself out as its SDF document: both classes are one core document
// handle in the same place, and the core takes the one for the other.
//
// Security: the document's handler stays in the core; GetSecurityHandler
// gives a view of it that owns nothing, SetSecurityHandler hands the core
// the handle of its by-value copy. Signature handlers: the document
// registers a clone of the handler given (CloneHandler), which the core
// keeps as the user data of its own handler; GetSignatureHandler gives that
// clone back.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/Common/UString.h"
#include "Headers/FDF/FDFDoc.h"
#include "Headers/Filters/Filter.h"
#include "Headers/Filters/FilterReader.h"
#include "Headers/PDF/Action.h"
#include "Headers/PDF/Annot.h"
#include "Headers/PDF/Bookmark.h"
#include "Headers/PDF/Field.h"
#include "Headers/PDF/FileSpec.h"
#include "Headers/PDF/PDFDocInfo.h"
#include "Headers/PDF/PDFDocViewPrefs.h"
#include "Headers/PDF/Page.h"
#include "Headers/PDF/PageLabel.h"
#include "Headers/PDF/OCG/Config.h"
#include "Headers/PDF/PageSet.h"
#include "Headers/PDF/Rect.h"
#include "Headers/PDF/Struct/STree.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"
#include "Headers/SDF/SecurityHandler.h"
#include "Headers/SDF/SignatureHandler.h"

namespace korvane {
namespace PDF {

class PDFDoc {
 public:
  // Any int converts: a flag the core does not know is its error.
  enum InsertFlag : int { e_none = 0, e_insert_bookmark = 1 };
  // The document's events; the numbering goes on from those of annotations
  // (0-10), pages (11, 12) and form fields (13-16). Any int converts: the
  // core answers an error for a number that is no document event.
  enum ActionTriggerEvent : int {
    e_action_trigger_doc_will_close = 17,
    e_action_trigger_doc_will_save = 18,
    e_action_trigger_doc_did_save = 19,
    e_action_trigger_doc_will_print = 20,
    e_action_trigger_doc_did_print = 21,
  };

  // What an FDF extraction takes: the fields, the annotations (those
  // without links for 5), or both. Any int converts: a value the core does
  // not know is its error.
  enum ExtractFlag : int { e_forms_only = 0, e_annots_only = 1, e_both = 2, e_annots_only_no_links = 5 };

  PDFDoc() : mp_doc(nullptr) { Check(QVX_PDFDocCreate(&mp_doc)); }
  // Takes the SDF document's core document over: on success the SDF
  // document names nothing any more.
  PDFDoc(SDF::SDFDoc& sdfdoc) : mp_doc(nullptr) {
    Check(QVX_PDFDocCreateFromSDFDoc(sdfdoc.mp_doc, &mp_doc));
    sdfdoc.mp_doc = nullptr;
  }
  PDFDoc(const PDFDoc& other) : mp_doc(nullptr) { Check(QVX_PDFDocCreateShallowCopy(other.mp_doc, &mp_doc)); }
  PDFDoc(const UString& filepath) : mp_doc(nullptr) { Check(QVX_PDFDocCreateFromUFilePath(filepath.mp_string, &mp_doc)); }
  PDFDoc(const char* filepath) : mp_doc(nullptr) { Check(QVX_PDFDocCreateFromFilePath(filepath, &mp_doc)); }
  // The document owns the chain from the call on (the core releases it).
  PDFDoc(Filters::Filter stream) : mp_doc(nullptr) {
    stream.m_owner = false;
    Check(QVX_PDFDocCreateFromFilter(stream.m_impl, &mp_doc));
    stream.m_impl = nullptr;
  }
  // The core copies the bytes; they are needed only during the call.
  PDFDoc(const unsigned char* buf, size_t buf_size) : mp_doc(nullptr) {
    Check(QVX_PDFDocCreateFromBuffer(buf, buf_size, &mp_doc));
  }
  // Adopts a handle: this object releases it.
  PDFDoc(QVX_PDFDoc impl) : mp_doc(impl) {}
  PDFDoc& operator=(const PDFDoc&) = delete;
  ~PDFDoc() {
    if (mp_doc) QVX_PDFDocDestroy(mp_doc);
    mp_doc = nullptr;
  }

  void Close() {
    Check(QVX_PDFDocDestroy(mp_doc));
    mp_doc = nullptr;
  }

  // ---- Saving and state ----
  // A save that writes new security asks the hooks of the handler's object.
  void Save(const UString& path, UInt32 flags) {
    SDF::CheckHooked([&] { return QVX_PDFDocSave(mp_doc, path.mp_string, flags); });
  }
  // The saved file's bytes; the core keeps its own buffer.
  std::vector<unsigned char> Save(UInt32 flags) {
    std::vector<unsigned char> bytes;
    const QVX_UChar* buffer = nullptr;
    QVX_Size size = 0;
    SDF::CheckHooked([&] { return QVX_PDFDocSaveMemoryBuffer(mp_doc, flags, &buffer, &size); });
    bytes.resize(size);
    if (size) std::copy(buffer, buffer + size, bytes.begin());
    return bytes;
  }
  // Written into the chain, which goes with the parameter when the call ends.
  void Save(Filters::Filter stream, UInt32 flags) {
    SDF::CheckHooked([&] { return QVX_PDFDocSaveStream(mp_doc, stream.m_impl, flags); });
  }
  bool IsModified() const { return Ask(QVX_PDFDocIsModified); }
  bool HasRepairedXRef() const { return Ask(QVX_PDFDocHasRepairedXRef); }
  bool IsLinearized() const { return Ask(QVX_PDFDocIsLinearized); }

  // The document as its SDF document: this same object, no second one.
  SDF::SDFDoc& GetSDFDoc() { return *reinterpret_cast<SDF::SDFDoc*>(this); }

  // ---- Raw handles ----
  // A new object with a handle of its own for the document that the handle
  // value names; the core refuses anything else.
  static PDFDoc* CreateInternal(ptrdiff_t impl) {
    QVX_PDFDoc handle = nullptr;
    Check(QVX_PDFDocCreateInternal(impl, &handle));
    return new PDFDoc(handle);
  }
  QVX_PDFDoc GetHandleInternal() { return mp_doc; }

  // ---- The page sequence ----
  PageIterator GetPageIterator(UInt32 page_number = 1) {
    QVX_Iterator result = nullptr;
    Check(QVX_PDFDocGetPageIterator(mp_doc, page_number, &result));
    return PageIterator(result);
  }
  Page GetPage(UInt32 page_number) {
    QVX_Page result = nullptr;
    Check(QVX_PDFDocGetPage(mp_doc, page_number, &result));
    return Page(result);
  }
  int GetPageCount() {
    int result = 0;
    Check(QVX_PDFDocGetPageCount(mp_doc, &result));
    return result;
  }
  void PageRemove(const PageIterator& page_itr) { Check(QVX_PDFDocPageRemove(mp_doc, page_itr.mp_impl)); }
  void PageInsert(PageIterator& where, Page page) { Check(QVX_PDFDocPageInsert(mp_doc, where.mp_impl, page.mp_page)); }
  void InsertPages(int insert_before_page_number, PDFDoc& src_doc, const PageSet& source_page_set, InsertFlag flag) {
    Check(QVX_PDFDocInsertPageSet(mp_doc, insert_before_page_number, src_doc.mp_doc, source_page_set.mp_impl, flag));
  }
  void InsertPages(int insert_before_page_number, PDFDoc& src_doc, int start_page, int end_page, InsertFlag flag) {
    Check(QVX_PDFDocInsertPages(mp_doc, insert_before_page_number, src_doc.mp_doc, start_page, end_page, flag));
  }
  void MovePages(int move_before_page_number, PDFDoc& src_doc, const PageSet& source_page_set, InsertFlag flag) {
    Check(QVX_PDFDocMovePageSet(mp_doc, move_before_page_number, src_doc.mp_doc, source_page_set.mp_impl, flag));
  }
  void MovePages(int move_before_page_number, PDFDoc& src_doc, int start_page, int end_page, InsertFlag flag) {
    Check(QVX_PDFDocMovePages(mp_doc, move_before_page_number, src_doc.mp_doc, start_page, end_page, flag));
  }
  void PagePushFront(Page page) { Check(QVX_PDFDocPagePushFront(mp_doc, page.mp_page)); }
  void PagePushBack(Page page) { Check(QVX_PDFDocPagePushBack(mp_doc, page.mp_page)); }
  // One import call for the whole list: the pages' storage is the array of
  // handles the core reads, the result's the array it fills.
  std::vector<Page> ImportPages(const std::vector<Page>& pages, bool import_bookmarks = false) {
    const size_t count = pages.size();
    std::vector<Page> result(count, Page(SDF::Obj()));
    if (count == 0) return result;
    static_assert(sizeof(Page) == sizeof(QVX_Page), "a page is one core page handle wide");
    Check(QVX_PDFDocImportPages(mp_doc, reinterpret_cast<const QVX_Page*>(pages.data()),
                                static_cast<QVX_UInt32>(count), import_bookmarks ? 1 : 0,
                                reinterpret_cast<QVX_Page*>(result.data())));
    return result;
  }
  Page PageCreate(const Rect& media_box = Rect(0, 0, 612, 792)) {
    QVX_Page result = nullptr;
    Check(QVX_PDFDocPageCreate(mp_doc, &media_box, &result));
    return Page(result);
  }

  // ---- Catalog and indirect objects ----
  SDF::Obj GetTrailer() { return Made([&](QVX_Obj* out) { return QVX_PDFDocGetTrailer(mp_doc, out); }); }
  SDF::Obj GetRoot() { return Made([&](QVX_Obj* out) { return QVX_PDFDocGetRoot(mp_doc, out); }); }
  SDF::Obj GetPages() { return Made([&](QVX_Obj* out) { return QVX_PDFDocGetPages(mp_doc, out); }); }
  SDF::Obj GetAcroForm() { return Made([&](QVX_Obj* out) { return QVX_PDFDocGetAcroForm(mp_doc, out); }); }
  SDF::Obj CreateIndirectName(const char* name) {
    return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectName(mp_doc, name, out); });
  }
  SDF::Obj CreateIndirectArray() { return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectArray(mp_doc, out); }); }
  SDF::Obj CreateIndirectBool(bool value) {
    return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectBool(mp_doc, value ? 1 : 0, out); });
  }
  SDF::Obj CreateIndirectDict() { return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectDict(mp_doc, out); }); }
  SDF::Obj CreateIndirectNull() { return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectNull(mp_doc, out); }); }
  SDF::Obj CreateIndirectNumber(double value) {
    return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectNumber(mp_doc, value, out); });
  }
  SDF::Obj CreateIndirectString(const unsigned char* value, unsigned int size) {
    return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectString(mp_doc, value, size, out); });
  }
  SDF::Obj CreateIndirectString(const UString& str) {
    return Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectStringFromUString(mp_doc, str.mp_string, out); });
  }
  // The chain is consumed: the core holds it after a successful call.
  SDF::Obj CreateIndirectStream(Filters::FilterReader& data, Filters::Filter filter_chain = Filters::Filter()) {
    filter_chain.m_owner = false;
    SDF::Obj result =
        Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectStreamFromFilter(mp_doc, data.m_impl, filter_chain.m_impl, out); });
    filter_chain.m_impl = nullptr;
    return result;
  }
  SDF::Obj CreateIndirectStream(const char* data, unsigned long data_size, Filters::Filter filter_chain = Filters::Filter()) {
    filter_chain.m_owner = false;
    SDF::Obj result =
        Made([&](QVX_Obj* out) { return QVX_PDFDocCreateIndirectStream(mp_doc, data, data_size, filter_chain.m_impl, out); });
    filter_chain.m_impl = nullptr;
    return result;
  }

  // ---- Document information, viewer preferences, page labels ----
  PDFDocInfo GetDocInfo() {
    QVX_PDFDocInfo result = nullptr;
    Check(QVX_PDFDocGetDocInfo(mp_doc, &result));
    return PDFDocInfo(result);
  }
  PDFDocViewPrefs GetViewPrefs() {
    QVX_PDFDocViewPrefs result = nullptr;
    Check(QVX_PDFDocGetViewPrefs(mp_doc, &result));
    return PDFDocViewPrefs(result);
  }
  // The label in force at the page: the core fills a raw structure, which
  // the result copies through the core.
  PageLabel GetPageLabel(int page_num) {
    QVX_pagelabel result{};
    Check(QVX_PDFDocGetPageLabel(mp_doc, page_num, &result));
    const PageLabel raw(result);
    return PageLabel(raw);
  }
  // The core may change the label given: afterwards it names what the
  // document holds.
  void SetPageLabel(int page_num, PageLabel& label) { Check(QVX_PDFDocSetPageLabel(mp_doc, page_num, &label)); }
  void RemovePageLabel(int page_num) { Check(QVX_PDFDocRemovePageLabel(mp_doc, page_num)); }

  // ---- The outline ----
  // The first top-level item; a bookmark over the null handle when there is none.
  Bookmark GetFirstBookmark() {
    QVX_Bookmark result = nullptr;
    Check(QVX_PDFDocGetFirstBookmark(mp_doc, &result));
    return Bookmark(result);
  }
  // Appends the item at the top level of the outline (made when missing).
  void AddRootBookmark(Bookmark in_root_bookmark) {
    Check(QVX_PDFDocAddRootBookmark(mp_doc, in_root_bookmark.mp_obj));
  }

  // ---- Security ----
  bool IsEncrypted() { return Ask(QVX_PDFDocIsEncrypted); }
  // Unlocks with the password the document's handler was given, and its hooks.
  bool InitSecurityHandler() {
    QVX_Bool result = 0;
    SDF::CheckHooked([&] { return QVX_PDFDocInitSecurityHandler(mp_doc, nullptr, &result); });
    return result != 0;
  }
  // Unlocks with the user or the master password: true when it opens the document.
  bool InitStdSecurityHandler(const char* password, int length) {
    QVX_Bool result = 0;
    SDF::CheckHooked([&] { return QVX_PDFDocInitStdSecurityHandler(mp_doc, password, length, &result); });
    return result != 0;
  }
  bool InitStdSecurityHandler(const UString& password) {
    QVX_Bool result = 0;
    SDF::CheckHooked([&] { return QVX_PDFDocInitStdSecurityHandlerUString(mp_doc, password.mp_string, &result); });
    return result != 0;
  }
  bool InitStdSecurityHandler(const std::vector<unsigned char>& password) {
    QVX_Bool result = 0;
    SDF::CheckHooked([&] {
      return QVX_PDFDocInitStdSecurityHandlerBuffer(mp_doc, password.empty() ? nullptr : password.data(),
                                                    password.size(), &result);
    });
    return result != 0;
  }
  SDF::SecurityHandler GetSecurityHandler() {
    QVX_SecurityHandler handler = nullptr;
    Check(QVX_PDFDocGetSecurityHandler(mp_doc, &handler));
    return SDF::DocumentHandlerView(handler);
  }
  // The copy's core handle passes to the document once the core took it;
  // after a failure the copy keeps it and releases it as usual.
  void SetSecurityHandler(SDF::SecurityHandler handler) {
    Check(QVX_PDFDocSetSecurityHandler(mp_doc, handler.mp_handler));
    handler.m_owner = false;
  }
  void RemoveSecurity() { Check(QVX_PDFDocRemoveSecurity(mp_doc)); }

  // ---- Signature handlers ----
  bool HasSignatures() { return Ask(QVX_PDFDocHasSignatures); }
  SDF::SignatureHandlerId AddSignatureHandler(const SDF::SignatureHandler& handler) {
    return SDF::AddSignatureHandlerTo(mp_doc, handler);
  }
  // The standard handler, from the bytes or the file of a PKCS #12 key and
  // the password that opens it.
  SDF::SignatureHandlerId AddStdSignatureHandler(const std::vector<unsigned char>& pkcs12_buffer,
                                                 const UString& pkcs12_pass) {
    SDF::SignatureHandlerId id = 0;
    Check(QVX_PDFDocAddStdSignatureHandlerFromBuffer(mp_doc, pkcs12_buffer.empty() ? nullptr : pkcs12_buffer.data(),
                                                     pkcs12_buffer.size(), pkcs12_pass.mp_string, &id));
    return id;
  }
  SDF::SignatureHandlerId AddStdSignatureHandler(const UString& pkcs12_file, const UString& pkcs12_pass) {
    SDF::SignatureHandlerId id = 0;
    Check(QVX_PDFDocAddStdSignatureHandlerFromFile(mp_doc, pkcs12_file.mp_string, pkcs12_pass.mp_string, &id));
    return id;
  }
  void RemoveSignatureHandler(SDF::SignatureHandlerId id) { Check(QVX_PDFDocRemoveSignatureHandler(mp_doc, id)); }
  // The registered clone, or null for an identifier the document does not know.
  SDF::SignatureHandler* GetSignatureHandler(SDF::SignatureHandlerId id) { return SDF::SignatureHandlerOf(mp_doc, id); }
  // ---- Document-level features ----
  // The action of a document event; the null object when there is none.
  SDF::Obj GetTriggerAction(ActionTriggerEvent trigger) {
    return Made([&](QVX_Obj* out) { return QVX_PDFDocGetTriggerAction(mp_doc, trigger, out); });
  }
  // The open action; an action over the null handle when there is none.
  Action GetOpenAction() {
    QVX_Action result = nullptr;
    Check(QVX_PDFDocGetOpenAction(mp_doc, &result));
    return Action(result);
  }
  void SetOpenAction(const Action& action) { Check(QVX_PDFDocSetOpenAction(mp_doc, action.mp_action)); }
  // Files the specification under the key of the document's attachments.
  void AddFileAttachment(const UString& file_key, FileSpec embedded_file) {
    Check(QVX_PDFDocAddFileAttachment(mp_doc, file_key.mp_string, embedded_file.mp_impl));
  }
  bool IsTagged() { return Ask(QVX_PDFDocIsTagged); }
  // The root of the structure tree; a tree over the null handle when there is none.
  Struct::STree GetStructTree() {
    QVX_STree result = nullptr;
    Check(QVX_PDFDocGetStructTree(mp_doc, &result));
    return Struct::STree(result);
  }
  bool HasOC() const { return Ask(QVX_PDFDocHasOC); }
  // The optional-content groups (an array); the null object when there are none.
  SDF::Obj GetOCGs() const { return Made([&](QVX_Obj* out) { return QVX_PDFDocGetOCGs(mp_doc, out); }); }
  // The default configuration; over the null handle when there is none.
  OCG::Config GetOCGConfig() const {
    QVX_OCGConfig result = nullptr;
    Check(QVX_PDFDocGetOCGConfig(mp_doc, &result));
    return OCG::Config(result);
  }
  void AddHighlights(const UString& hilite) { Check(QVX_PDFDocAddHighlights(mp_doc, hilite.mp_string)); }
  void GenerateThumbnails(unsigned int size) { Check(QVX_PDFDocGenerateThumbnails(mp_doc, size)); }

  // ---- Form fields and FDF exchange ----
  FieldIterator GetFieldIterator() {
    QVX_Iterator result = nullptr;
    Check(QVX_PDFDocGetFieldIteratorBegin(mp_doc, &result));
    return FieldIterator(result);
  }
  // At the field of that name; at the end for a name that names no field.
  FieldIterator GetFieldIterator(const UString& field_name) {
    QVX_Iterator result = nullptr;
    Check(QVX_PDFDocGetFieldIterator(mp_doc, field_name.mp_string, &result));
    return FieldIterator(result);
  }
  // The empty field for a name that names no field.
  Field GetField(const UString& field_name) {
    Field result;
    Check(QVX_PDFDocGetField(mp_doc, field_name.mp_string, &result.mp_field));
    return result;
  }
  Field FieldCreate(const UString& field_name, Field::Type type, SDF::Obj field_value = SDF::Obj(),
                    SDF::Obj def_field_value = SDF::Obj()) {
    Field result;
    Check(QVX_PDFDocFieldCreate(mp_doc, field_name.mp_string, type, field_value.mp_obj, def_field_value.mp_obj,
                                &result.mp_field));
    return result;
  }
  Field FieldCreate(const UString& field_name, Field::Type type, const UString& field_value,
                    const UString& def_field_value = UString()) {
    Field result;
    Check(QVX_PDFDocFieldCreateFromStrings(mp_doc, field_name.mp_string, type, field_value.mp_string,
                                           def_field_value.mp_string, &result.mp_field));
    return result;
  }
  void RefreshFieldAppearances() { Check(QVX_PDFDocRefreshFieldAppearances(mp_doc)); }
  void FlattenAnnotations(bool flatten_only_forms = false) {
    Check(QVX_PDFDocFlattenAnnotations(mp_doc, flatten_only_forms ? 1 : 0));
  }
  // A new FDF document, which the result owns.
  FDF::FDFDoc FDFExtract(ExtractFlag flag = e_forms_only) {
    QVX_FDFDoc result = nullptr;
    Check(QVX_PDFDocFDFExtract(mp_doc, flag, &result));
    return FDF::FDFDoc(result, true);
  }
  FDF::FDFDoc FDFExtract(PageSet& pages_to_extract, ExtractFlag flag = e_forms_only) {
    QVX_FDFDoc result = nullptr;
    Check(QVX_PDFDocFDFExtractPageSet(mp_doc, pages_to_extract.mp_impl, flag, &result));
    return FDF::FDFDoc(result, true);
  }
  // Annot is one core handle wide: the list is an array of handles.
  FDF::FDFDoc FDFExtract(const std::vector<Annot>& annots) {
    QVX_FDFDoc result = nullptr;
    Check(QVX_PDFDocFDFExtractAnnots(mp_doc, annots.empty() ? nullptr : &annots.front().mp_annot,
                                     static_cast<int>(annots.size()), &result));
    return FDF::FDFDoc(result, true);
  }
  // Reads the FDF document, which stays its owner's.
  void FDFMerge(FDF::FDFDoc& fdf_doc) { Check(QVX_PDFDocFDFMerge(mp_doc, fdf_doc.mp_doc)); }

  // ---- Locks and file name ----
  void Lock() { Check(QVX_PDFDocLock(mp_doc)); }
  void Unlock() { Check(QVX_PDFDocUnlock(mp_doc)); }
  void LockRead() { Check(QVX_PDFDocLockRead(mp_doc)); }
  void UnlockRead() { Check(QVX_PDFDocUnlockRead(mp_doc)); }
  bool TryLock(int milliseconds = 0) {
    QVX_Bool result = 0;
    Check(QVX_PDFDocTimedLock(mp_doc, milliseconds, &result));
    return result != 0;
  }
  bool TryLockRead(int milliseconds = 0) {
    QVX_Bool result = 0;
    Check(QVX_PDFDocTimedLockRead(mp_doc, milliseconds, &result));
    return result != 0;
  }
  UString GetFileName() const {
    QVX_UString result = nullptr;
    Check(QVX_SDFDocGetFileName(reinterpret_cast<QVX_SDFDoc>(mp_doc), &result));
    return UString(result);
  }

  QVX_PDFDoc mp_doc;

 private:
  bool Ask(QVX_exception_ (*question)(QVX_PDFDoc, QVX_Bool*)) const { return Answer(question, mp_doc); }
  template <class Call>
  static SDF::Obj Made(Call&& call) {
    return SDF::MadeObj(std::forward<Call>(call));
  }
};

static_assert(sizeof(PDFDoc) == sizeof(SDF::SDFDoc), "the SDF view of a document is the document itself");

inline Bookmark Bookmark::Create(PDFDoc& in_doc, const UString& in_text) {
  QVX_Bookmark result = nullptr;
  Check(QVX_BookmarkCreate(in_doc.mp_doc, in_text.mp_string, &result));
  return Bookmark(result);
}

inline OCG::Config OCG::Config::Create(PDFDoc& doc, bool default_config) {
  QVX_OCGConfig result = nullptr;
  Check(QVX_OCGConfigCreate(doc.mp_doc, default_config ? 1 : 0, &result));
  return Config(result);
}

inline Struct::STree Struct::STree::Create(PDFDoc& doc) {
  QVX_STree result = nullptr;
  Check(QVX_STreeCreateFromPDFDoc(doc.mp_doc, &result));
  return STree(result);
}

}  // namespace PDF
}  // namespace korvane

// The elements of the structure tree, whose bodies need the whole PDFDoc.
#include "Headers/PDF/Struct/SElement.h"
