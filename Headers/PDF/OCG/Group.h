// korvane::PDF::OCG::Group: a view of one optional-content group of a
// document, a named layer whose content can be shown or hidden. Its state
// lives in three places: the current state in a visibility context, the
// initial state and the lock in a configuration. It owns nothing and
// releases nothing; it is usable while its document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/OCG/Config.h"
#include "Headers/PDF/OCG/Context.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDoc;

namespace OCG {

class Group {
 public:
  // A new group of the document, listed in its /OCGs (defined below, after
  // PDFDoc).
  static Group Create(PDFDoc& doc, const UString& name);

  // The group whose dictionary is `dict`.
  Group(SDF::Obj dict) : mp_obj(nullptr) { Check(QVX_OCGCreateFromObj(dict.mp_obj, &mp_obj)); }
  // Takes a handle the core gave out; no core call.
  Group(QVX_OCG impl) : mp_obj(impl) {}
  Group(const Group& other) : mp_obj(nullptr) { Check(QVX_OCGCopy(other.mp_obj, &mp_obj)); }
  // Nothing assigns one group to another.
  Group& operator=(const Group&) = delete;

  // The core answers: a live dictionary whose /Type is /OCG.
  bool IsValid() const { return Answer(QVX_OCGIsValid, mp_obj); }
  SDF::Obj GetSDFObj() const { return Got(QVX_OCGGetSDFObj); }
  UString GetName() const {
    QVX_UString result = nullptr;
    Check(QVX_OCGGetName(mp_obj, &result));
    return UString(result);
  }
  void SetName(const UString& name) { Check(QVX_OCGSetName(mp_obj, name.mp_string)); }
  SDF::Obj GetIntent() const { return Got(QVX_OCGGetIntent); }
  void SetIntent(SDF::Obj intent) { Check(QVX_OCGSetIntent(mp_obj, intent.mp_obj)); }
  bool HasUsage() const { return Answer(QVX_OCGHasUsage, mp_obj); }
  // The usage entry under the key; the null object when there is none.
  SDF::Obj GetUsage(const char* key) const {
    return SDF::MadeObj([&](QVX_Obj* out) { return QVX_OCGGetUsage(mp_obj, key, out); });
  }

  bool GetCurrentState(const Context& context) const {
    QVX_Bool result = 0;
    Check(QVX_OCGGetCurrentState(mp_obj, context.mp_obj, &result));
    return result != 0;
  }
  void SetCurrentState(Context& context, bool state) {
    Check(QVX_OCGSetCurrentState(mp_obj, context.mp_obj, state ? 1 : 0));
  }
  bool GetInitialState(const Config& config) const {
    QVX_Bool result = 0;
    Check(QVX_OCGGetInitialState(mp_obj, config.mp_obj, &result));
    return result != 0;
  }
  void SetInitialState(Config& config, bool state) {
    Check(QVX_OCGSetInitialState(mp_obj, config.mp_obj, state ? 1 : 0));
  }
  bool IsLocked(const Config& config) const {
    QVX_Bool result = 0;
    Check(QVX_OCGIsLocked(mp_obj, config.mp_obj, &result));
    return result != 0;
  }
  void SetLocked(const Config& config, bool locked) {
    Check(QVX_OCGSetLocked(mp_obj, config.mp_obj, locked ? 1 : 0));
  }

  QVX_OCG mp_obj;

 private:
  SDF::Obj Got(QVX_exception_ (*get)(QVX_OCG, QVX_Obj*)) const {
    return SDF::MadeObj([&](QVX_Obj* out) { return get(mp_obj, out); });
  }
};

inline bool Context::GetState(const Group& group) const {
  QVX_Bool result = 0;
  Check(QVX_OCGContextGetState(mp_obj, group.mp_obj, &result));
  return result != 0;
}

inline void Context::SetState(const Group& group, bool state) {
  Check(QVX_OCGContextSetState(mp_obj, group.mp_obj, state ? 1 : 0));
}

}  // namespace OCG
}  // namespace PDF
}  // namespace korvane

// Group::Create needs the whole PDFDoc.
#include "Headers/PDF/PDFDoc.h"

namespace korvane {
namespace PDF {
namespace OCG {

inline Group Group::Create(PDFDoc& doc, const UString& name) {
  QVX_OCG result = nullptr;
  Check(QVX_OCGCreate(doc.mp_doc, name.mp_string, &result));
  return Group(result);
}

}  // namespace OCG
}  // namespace PDF
}  // namespace korvane
