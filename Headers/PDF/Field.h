// korvane::PDF::Field: one interactive form field, a value class over the
// core's two-word structure QVX_Field (the field's view and the release
// word). Every constructor starts from two zero words; copies and
// assignments go through QVX_FieldAssign, which leaves the target a release
// word of its own, so only the destructor or Destroy of the one field
// holding a non-zero release word releases it. A field refers to a
// dictionary of its document and is usable only while that document is
// open.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/GState.h"
#include "Headers/PDF/Page.h"
#include "Headers/PDF/Rect.h"
#include "Headers/PDF/ViewChangeCollection.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SignatureHandler.h"

namespace korvane {
namespace PDF {

class Field {
 public:
  // Any int converts: a value the core does not know is its error.
  enum Type : int { e_button = 0, e_check, e_radio, e_text, e_choice, e_signature, e_null };
  // The field's events; the numbering goes on from those of annotations
  // (0-10) and pages (11, 12).
  enum ActionTriggerEvent : int {
    e_action_trigger_keystroke = 13,
    e_action_trigger_format = 14,
    e_action_trigger_validate = 15,
    e_action_trigger_calculate = 16,
  };
  // An index naming one flag, not a bit mask.
  enum Flag : int {
    e_read_only = 0, e_required, e_no_export, e_pushbutton_flag, e_radio_flag, e_toggle_to_off,
    e_radios_in_unison, e_multiline, e_password, e_file_select, e_no_spellcheck, e_no_scroll, e_comb, e_rich_text,
    e_combo, e_edit, e_sort, e_multiselect, e_commit_on_sel_change
  };
  enum TextJustification : int { e_left_justified = 0, e_centered, e_right_justified };

  // The empty field.
  Field() : mp_field{nullptr, nullptr} {}
  Field(SDF::Obj field_dict) : mp_field{nullptr, nullptr} { Check(QVX_FieldCreate(field_dict.mp_obj, &mp_field)); }
  Field(const Field& other) : mp_field{nullptr, nullptr} { Check(QVX_FieldAssign(&mp_field, &other.mp_field)); }
  Field& operator=(const Field& other) {
    Check(QVX_FieldAssign(&mp_field, &other.mp_field));
    return *this;
  }
  ~Field() {
    if (mp_field.release) {
      QVX_FieldDestroy(&mp_field);
      mp_field.release = nullptr;
    }
  }
  // Releases what the release word holds; on a core error it stays.
  void Destroy() {
    Check(QVX_FieldDestroy(&mp_field));
    mp_field.release = nullptr;
  }

  bool IsValid() const { return Ask(QVX_FieldIsValid); }
  Type GetType() const {
    int result = 0;
    Check(QVX_FieldGetType(&mp_field, &result));
    return static_cast<Type>(result);
  }
  SDF::Obj GetValue() { return Made([&](QVX_Obj* out) { return QVX_FieldGetValue(&mp_field, out); }); }
  UString GetValueAsString() { return Text([&](QVX_UString* out) { return QVX_FieldGetValueAsString(&mp_field, out); }); }
  bool GetValueAsBool() { return Ask(QVX_FieldGetValueAsBool); }

  ViewChangeCollection SetValue(SDF::Obj value) {
    return Changes([&](QVX_ViewChangeCollection* out) { return QVX_FieldSetValue(&mp_field, value.mp_obj, out); });
  }
  ViewChangeCollection SetValue(const UString& value) {
    return Changes(
        [&](QVX_ViewChangeCollection* out) { return QVX_FieldSetValueAsString(&mp_field, value.mp_string, out); });
  }
  // The text up to its first zero byte, read as UTF-8.
  ViewChangeCollection SetValue(const char* value) {
    const UString text(value, -1, UString::e_utf8);
    return SetValue(text);
  }
  ViewChangeCollection SetValue(bool value) {
    return Changes(
        [&](QVX_ViewChangeCollection* out) { return QVX_FieldSetValueAsBool(&mp_field, value ? 1 : 0, out); });
  }

  // The action of a field event; the null object when there is none.
  SDF::Obj GetTriggerAction(ActionTriggerEvent trigger) {
    return Made([&](QVX_Obj* out) { return QVX_FieldGetTriggerAction(&mp_field, trigger, out); });
  }
  void RefreshAppearance() { Check(QVX_FieldRefreshAppearance(&mp_field)); }
  void EraseAppearance() { Check(QVX_FieldEraseAppearance(&mp_field)); }
  SDF::Obj GetDefaultValue() { return Made([&](QVX_Obj* out) { return QVX_FieldGetDefaultValue(&mp_field, out); }); }
  UString GetDefaultValueAsString() {
    return Text([&](QVX_UString* out) { return QVX_FieldGetDefaultValueAsString(&mp_field, out); });
  }
  UString GetName() { return Text([&](QVX_UString* out) { return QVX_FieldGetName(&mp_field, out); }); }
  UString GetPartialName() { return Text([&](QVX_UString* out) { return QVX_FieldGetPartialName(&mp_field, out); }); }
  // The new full name; the field may move under other ancestors.
  void Rename(const UString& field_name) { Check(QVX_FieldRename(&mp_field, field_name.mp_string)); }
  bool IsAnnot() const { return Ask(QVX_FieldIsAnnot); }

  bool GetFlag(Flag flag) const {
    QVX_Bool result = 0;
    Check(QVX_FieldGetFlag(&mp_field, flag, &result));
    return result != 0;
  }
  void SetFlag(Flag flag, bool value) { Check(QVX_FieldSetFlag(&mp_field, flag, value ? 1 : 0)); }
  TextJustification GetJustification() {
    int result = 0;
    Check(QVX_FieldGetJustification(&mp_field, &result));
    return static_cast<TextJustification>(result);
  }
  void SetJustification(TextJustification j) { Check(QVX_FieldSetJustification(&mp_field, j)); }
  void SetMaxLen(int max_len) { Check(QVX_FieldSetMaxLen(&mp_field, max_len)); }
  int GetMaxLen() const { return Count(QVX_FieldGetMaxLen); }
  int GetOptCount() const { return Count(QVX_FieldGetOptCount); }
  UString GetOpt(int index) { return Text([&](QVX_UString* out) { return QVX_FieldGetOpt(&mp_field, index, out); }); }

  // A view of a state the document owns (read from the field's /DA).
  GState GetDefaultAppearance() {
    QVX_GState result = nullptr;
    Check(QVX_FieldGetDefaultAppearance(&mp_field, &result));
    return GState(result);
  }
  void Flatten(Page page) { Check(QVX_FieldFlatten(&mp_field, page.mp_page)); }
  Rect GetUpdateRect() const {
    QVX_rect result{0, 0, 0, 0, nullptr};
    Check(QVX_FieldGetUpdateRect(&mp_field, &result));
    return Rect(result.x1, result.y1, result.x2, result.y2);
  }
  SDF::Obj FindInheritedAttribute(const char* attrib) const {
    return Made([&](QVX_Obj* out) { return QVX_FieldFindInheritedAttribute(&mp_field, attrib, out); });
  }
  SDF::Obj GetSDFObj() const { return Made([&](QVX_Obj* out) { return QVX_FieldGetSDFObj(&mp_field, out); }); }
  SDF::Obj UseSignatureHandler(SDF::SignatureHandlerId signature_handler_id) {
    QVX_Obj result = nullptr;
    Check(QVX_FieldUseSignatureHandler(&mp_field, signature_handler_id, &result));
    return SDF::Obj(result);
  }

  QVX_Field mp_field;

 private:
  bool Ask(QVX_exception_ (*question)(const QVX_Field*, QVX_Bool*)) const {
    QVX_Bool result = 0;
    Check(question(&mp_field, &result));
    return result != 0;
  }
  int Count(QVX_exception_ (*call)(const QVX_Field*, int*)) const {
    int result = 0;
    Check(call(&mp_field, &result));
    return result;
  }
  template <class Call>
  static SDF::Obj Made(Call&& call) {
    return SDF::MadeObj(std::forward<Call>(call));
  }
  template <class Call>
  static UString Text(Call&& call) {
    QVX_UString result = nullptr;
    Check(call(&result));
    return UString(result);
  }
  template <class Call>
  static ViewChangeCollection Changes(Call&& call) {
    QVX_ViewChangeCollection result = nullptr;
    Check(call(&result));
    return ViewChangeCollection(result);
  }
};

static_assert(sizeof(Field) == sizeof(QVX_Field), "a field is its core structure (iterators hand out fields in place)");

typedef Common::Iterator<Field> FieldIterator;

// The core takes the address of the by-value field's structure.
inline void Page::FlattenField(Field field_to_flatten) {
  Check(QVX_PageFlattenField(mp_page, &field_to_flatten.mp_field));
}

}  // namespace PDF
}  // namespace korvane
