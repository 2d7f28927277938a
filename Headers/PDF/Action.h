// korvane::PDF::Action: a view of one action of a document. It owns nothing
// and releases nothing: the action belongs to its document and is usable
// only while that document is open. The core never runs what would leave the
// document (Execute answers its error for such kinds); see QVX_navigation.h.
#pragma once

#include <cstddef>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/Destination.h"
#include "Headers/PDF/FileSpec.h"
#include "Headers/PDF/KeyStrokeActionResult.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

class Action {
 public:
  // Any int converts: a value the core does not know is its error.
  enum Type : int {
    e_GoTo = 0,
    e_GoToR = 1,
    e_GoToE = 2,
    e_Launch = 3,
    e_Thread = 4,
    e_URI = 5,
    e_Sound = 6,
    e_Movie = 7,
    e_Hide = 8,
    e_Named = 9,
    e_SubmitForm = 10,
    e_ResetForm = 11,
    e_ImportData = 12,
    e_JavaScript = 13,
    e_SetOCGState = 14,
    e_Rendition = 15,
    e_Trans = 16,
    e_GoTo3DView = 17,
    e_RichMediaExecute = 18,
    e_Unknown = 19,
  };
  // Bit positions of the flags of submit-form and reset-form actions.
  enum FormActionFlag : int {
    e_exclude = 0,
    e_include_no_value_fields = 1,
    e_export_format = 2,
    e_get_method = 3,
    e_submit_coordinates = 4,
    e_xfdf = 5,
    e_include_append_saves = 6,
    e_include_annotations = 7,
    e_submit_pdf = 8,
    e_canonical_format = 9,
    e_excl_non_user_annots = 10,
    e_excl_F_key = 11,
    e_embed_form = 13,
  };

  // ---- Factories: a new action in the document ----
  static Action CreateGoto(Destination dest) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateGoto(dest.mp_dest, out); });
  }
  // A go-to action naming the destination by a key of the /Dests name tree.
  static Action CreateGoto(const unsigned char* key, int key_sz, Destination dest) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateGotoWithKey(key, key_sz, dest.mp_dest, out); });
  }
  static Action CreateGotoRemote(const FileSpec& file, int page_num) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateGotoRemote(file.mp_impl, page_num, out); });
  }
  static Action CreateGotoRemote(const FileSpec& file, int page_num, bool new_window) {
    return Made([&](QVX_Action* out) {
      return QVX_ActionCreateGotoRemoteSetNewWindow(file.mp_impl, page_num, new_window ? 1 : 0, out);
    });
  }
  static Action CreateURI(SDF::SDFDoc& sdfdoc, UString& uri) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateURIWithUString(sdfdoc.mp_doc, uri.mp_string, out); });
  }
  static Action CreateURI(SDF::SDFDoc& sdfdoc, const char* uri) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateURI(sdfdoc.mp_doc, uri, out); });
  }
  static Action CreateSubmitForm(const FileSpec& url) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateSubmitForm(url.mp_impl, out); });
  }
  static Action CreateLaunch(SDF::SDFDoc& sdfdoc, const char* path) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateLaunch(sdfdoc.mp_doc, path, out); });
  }
  // The core reads `list_length` names from the list.
  static Action CreateHideField(SDF::SDFDoc& sdfdoc, int list_length, const char** field_list) {
    return Made(
        [&](QVX_Action* out) { return QVX_ActionCreateHideField(sdfdoc.mp_doc, list_length, field_list, out); });
  }
  static Action CreateImportData(SDF::SDFDoc& sdfdoc, const char* path) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateImportData(sdfdoc.mp_doc, path, out); });
  }
  static Action CreateResetForm(SDF::SDFDoc& sdfdoc) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateResetForm(sdfdoc.mp_doc, out); });
  }
  static Action CreateJavaScript(SDF::SDFDoc& sdfdoc, const char* script) {
    return Made([&](QVX_Action* out) { return QVX_ActionCreateJavaScript(sdfdoc.mp_doc, script, out); });
  }

  // The view of an action dictionary; the null object gives the null handle.
  Action(SDF::Obj in_obj) : mp_action(nullptr) { Check(QVX_ActionCreate(in_obj.mp_obj, &mp_action)); }
  // Takes a handle the core gave out; no core call.
  Action(QVX_Action impl) : mp_action(impl) {}
  Action(const Action& other) : mp_action(nullptr) { Check(QVX_ActionCopy(other.mp_action, &mp_action)); }
  Action& operator=(const Action& other) {
    Check(QVX_ActionCopy(other.mp_action, &mp_action));
    return *this;
  }

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_ActionIsValid(mp_action, &result));
    return result != 0;
  }
  Type GetType() const {
    int result = 0;
    Check(QVX_ActionGetType(mp_action, &result));
    return static_cast<Type>(result);
  }
  void Execute() { Check(QVX_Action_Execute(mp_action)); }
  KeyStrokeActionResult ExecuteKeyStrokeAction(const KeyStrokeEventData& data) {
    QVX_KeyStrokeActionResult result = nullptr;
    Check(QVX_ActionExecuteKeyStrokeAction(mp_action, data.mp_event, &result));
    return KeyStrokeActionResult(result);
  }
  bool NeedsWriteLock() {
    QVX_Bool result = 0;
    Check(QVX_ActionNeedsWriteLock(mp_action, &result));
    return result != 0;
  }
  SDF::Obj GetNext() const {
    QVX_Obj result = nullptr;
    Check(QVX_ActionGetNext(mp_action, &result));
    return SDF::Obj(result);
  }
  Destination GetDest() {
    QVX_Destination result = nullptr;
    Check(QVX_ActionGetDest(mp_action, &result));
    return Destination(result);
  }
  bool GetFormActionFlag(FormActionFlag flag) const {
    QVX_Bool result = 0;
    Check(QVX_Action_GetFormActionFlag(mp_action, flag, &result));
    return result != 0;
  }
  void SetFormActionFlag(FormActionFlag flag, bool value) {
    Check(QVX_Action_SetFormActionFlag(mp_action, flag, value ? 1 : 0));
  }
  SDF::Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_ActionGetSDFObj(mp_action, &result));
    return SDF::Obj(result);
  }

  // ---- Raw handles: a new view object on a handle value; no core call ----
  static Action* CreateInternal(ptrdiff_t impl) { return new Action(reinterpret_cast<QVX_Action>(impl)); }
  ptrdiff_t GetHandleInternal() { return reinterpret_cast<ptrdiff_t>(mp_action); }

  QVX_Action mp_action;

 private:
  template <class Call>
  static Action Made(Call&& call) {
    QVX_Action result = nullptr;
    Check(call(&result));
    return Action(result);
  }
};

}  // namespace PDF
}  // namespace korvane
