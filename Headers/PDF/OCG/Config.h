// korvane::PDF::OCG::Config: a view of one optional-content configuration
// of a document (which groups start visible, which are locked, in which
// order a viewer lists them, for which intent). It owns nothing and
// releases nothing; it is usable while its document is open. The document
// hands out its default configuration (PDFDoc::GetOCGConfig); visibility
// contexts start from a configuration (Context), and groups keep their
// initial state and lock in one (Group).
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDoc;

namespace OCG {

class Config {
 public:
  // A new configuration of the document: its new default configuration
  // when `default_config` is set, one more alternate otherwise (defined
  // after PDFDoc, in PDFDoc.h).
  static Config Create(PDFDoc& doc, bool default_config);

  // The configuration whose dictionary is `dict`.
  Config(SDF::Obj dict) : mp_obj(nullptr) { Check(QVX_OCGConfigCreateFromObj(dict.mp_obj, &mp_obj)); }
  // Takes a handle the core gave out; no core call.
  Config(QVX_OCGConfig impl) : mp_obj(impl) {}
  Config(const Config& other) : mp_obj(nullptr) { Check(QVX_OCGConfigCopy(other.mp_obj, &mp_obj)); }
  // Nothing assigns one configuration to another.
  Config& operator=(const Config&) = delete;

  // Only the handle is tested: the core is not asked.
  bool IsValid() const { return mp_obj != nullptr; }
  SDF::Obj GetSDFObj() const { return Got(QVX_OCGConfigGetSDFObj); }

  SDF::Obj GetOrder() const { return Got(QVX_OCGConfigGetOrder); }
  void SetOrder(SDF::Obj order) { Check(QVX_OCGConfigSetOrder(mp_obj, order.mp_obj)); }
  UString GetName() const { return Text(QVX_OCGConfigGetName); }
  void SetName(const UString& name) { Check(QVX_OCGConfigSetName(mp_obj, name.mp_string)); }
  UString GetCreator() const { return Text(QVX_OCGConfigGetCreator); }
  void SetCreator(const UString& name) { Check(QVX_OCGConfigSetCreator(mp_obj, name.mp_string)); }
  // The core keeps the text; null when /BaseState is no name.
  const char* GetInitBaseState() const {
    const char* result = nullptr;
    Check(QVX_OCGConfigGetInitBaseState(mp_obj, &result));
    return result;
  }
  void SetInitBaseState(const char* state = "ON") { Check(QVX_OCGConfigSetInitBaseState(mp_obj, state)); }
  SDF::Obj GetInitOnStates() const { return Got(QVX_OCGConfigGetInitOnStates); }
  void SetInitOnStates(SDF::Obj on) { Check(QVX_OCGConfigSetInitOnStates(mp_obj, on.mp_obj)); }
  SDF::Obj GetInitOffStates() const { return Got(QVX_OCGConfigGetInitOffStates); }
  void SetInitOffStates(SDF::Obj off) { Check(QVX_OCGConfigSetInitOffStates(mp_obj, off.mp_obj)); }
  SDF::Obj GetIntent() const { return Got(QVX_OCGConfigGetIntent); }
  void SetIntent(SDF::Obj intent) { Check(QVX_OCGConfigSetIntent(mp_obj, intent.mp_obj)); }
  SDF::Obj GetLockedOCGs() const { return Got(QVX_OCGConfigGetLockedOCGs); }
  void SetLockedOCGs(SDF::Obj locked) { Check(QVX_OCGConfigSetLockedOCGs(mp_obj, locked.mp_obj)); }

  QVX_OCGConfig mp_obj;

 private:
  SDF::Obj Got(QVX_exception_ (*get)(QVX_OCGConfig, QVX_Obj*)) const {
    return SDF::MadeObj([&](QVX_Obj* out) { return get(mp_obj, out); });
  }
  UString Text(QVX_exception_ (*get)(QVX_OCGConfig, QVX_UString*)) const {
    QVX_UString result = nullptr;
    Check(get(mp_obj, &result));
    return UString(result);
  }
};

}  // namespace OCG
}  // namespace PDF
}  // namespace korvane

// Config::Create needs the whole PDFDoc.
#include "Headers/PDF/PDFDoc.h"
