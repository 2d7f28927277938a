// korvane::PDF::Field: a form field's type, values, names, flags,
// justification, length, options, actions, default appearance and widgets'
// rectangle, and its two-word structure.
#include "Headers/PDF/Field.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::Field;
using korvane::PDF::ViewChangeCollection;
using korvane::SDF::Obj;

namespace {

// field_mp_field_set: the structure goes through QVX_FieldAssign, which
// gives the field a release word of its own (after releasing the one it
// held), so a word copied from another field is never released twice.
void set_field(Field& field, QVX_Field raw) { korvane::Check(QVX_FieldAssign(&field.mp_field, &raw)); }

using SetObj = ViewChangeCollection (Field::*)(Obj);
using SetBool = ViewChangeCollection (Field::*)(bool);
using SetText = ViewChangeCollection (Field::*)(const UString&);

}  // namespace

// Each entry ties a script function name to a Field member or to one of the helpers above. Where
// several forms share a name, their order in the list matters, because the first form whose
// argument kinds match takes the call.
VLM_CLASS(Field) {
  // The copy is tried before the dictionary, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Field", Ctor<Field>, Ctor<Field, const Field&>, Ctor<Field, Obj>>());
  // The member pointer is itself the template argument, and the parameters and result to convert
  // come from its type. A bare name works only while the member has a single signature: once Field
  // gains an overload of one of these, the entry no longer compiles until it gets a cast such as
  // SetValue's.
  c.add(method<"Field_IsValid", &Field::IsValid>());
  c.add(method<"Field_GetType", &Field::GetType>());
  c.add(method<"Field_GetValue", &Field::GetValue>());
  c.add(method<"Field_GetValueAsString", &Field::GetValueAsString>());
  c.add(method<"Field_GetValueAsBool", &Field::GetValueAsBool>());
  // An object (PHP null lands here and is refused), a flag, a text.
  c.add(overloaded<"Field_SetValue", Method<static_cast<SetObj>(&Field::SetValue)>,
                   Method<static_cast<SetBool>(&Field::SetValue)>, Method<static_cast<SetText>(&Field::SetValue)>>());
  c.add(method<"Field_GetTriggerAction", &Field::GetTriggerAction>());
  c.add(method<"Field_RefreshAppearance", &Field::RefreshAppearance>());
  c.add(method<"Field_EraseAppearance", &Field::EraseAppearance>());
  c.add(method<"Field_GetDefaultValue", &Field::GetDefaultValue>());
  c.add(method<"Field_GetDefaultValueAsString", &Field::GetDefaultValueAsString>());
  c.add(method<"Field_GetName", &Field::GetName>());
  c.add(method<"Field_GetPartialName", &Field::GetPartialName>());
  c.add(method<"Field_Rename", &Field::Rename>());
  c.add(method<"Field_IsAnnot", &Field::IsAnnot>());
  c.add(method<"Field_GetFlag", &Field::GetFlag>());
  c.add(method<"Field_SetFlag", &Field::SetFlag>());
  c.add(method<"Field_GetJustification", &Field::GetJustification>());
  c.add(method<"Field_SetJustification", &Field::SetJustification>());
  c.add(method<"Field_SetMaxLen", &Field::SetMaxLen>());
  c.add(method<"Field_GetMaxLen", &Field::GetMaxLen>());
  c.add(method<"Field_GetOptCount", &Field::GetOptCount>());
  c.add(method<"Field_GetOpt", &Field::GetOpt>());
  c.add(method<"Field_GetDefaultAppearance", &Field::GetDefaultAppearance>());
  c.add(method<"Field_Flatten", &Field::Flatten>());
  c.add(method<"Field_GetUpdateRect", &Field::GetUpdateRect>());
  c.add(method<"Field_FindInheritedAttribute", &Field::FindInheritedAttribute>());
  c.add(method<"Field_GetSDFObj", &Field::GetSDFObj>());
  c.add(method<"Field_Destroy", &Field::Destroy>());
  c.add(method<"Field_UseSignatureHandler", &Field::UseSignatureHandler>());
  // Group's raw member is declared with one member<> line, but this structure carries a release
  // word, so a plain assignment would leave two fields holding the same word. The setter therefore
  // runs through set_field, which works on its own copy of the structure and hands a failed assign
  // to Check.
  c.add(flat<"Field_mp_field_set", SelfFunction<&set_field>>());
  // Reading needs no such step, so the getter takes the member directly and is paired with the
  // setter by name only.
  c.add(flat<"Field_mp_field_get", FieldGet<&Field::mp_field>>());

  // The class name stands in front because script constants share one global space. The values
  // come from the enumerators, so a renumbered header reaches scripts on the next build.
  c.constant("Field_e_button", Field::e_button);
  c.constant("Field_e_check", Field::e_check);
  c.constant("Field_e_radio", Field::e_radio);
  c.constant("Field_e_text", Field::e_text);
  c.constant("Field_e_choice", Field::e_choice);
  c.constant("Field_e_signature", Field::e_signature);
  c.constant("Field_e_null", Field::e_null);
  // The four events for which a PDF form field can carry an additional action.
  c.constant("Field_e_action_trigger_keystroke", Field::e_action_trigger_keystroke);
  c.constant("Field_e_action_trigger_format", Field::e_action_trigger_format);
  c.constant("Field_e_action_trigger_validate", Field::e_action_trigger_validate);
  c.constant("Field_e_action_trigger_calculate", Field::e_action_trigger_calculate);
  // These three flags apply to every field type.
  c.constant("Field_e_read_only", Field::e_read_only);
  c.constant("Field_e_required", Field::e_required);
  c.constant("Field_e_no_export", Field::e_no_export);
  // From here the flags depend on the field type, since PDF reuses bit positions between types:
  // bit 26 is radios in unison on a button but rich text on a text field.
  c.constant("Field_e_pushbutton_flag", Field::e_pushbutton_flag);
  c.constant("Field_e_radio_flag", Field::e_radio_flag);
  c.constant("Field_e_toggle_to_off", Field::e_toggle_to_off);
  c.constant("Field_e_radios_in_unison", Field::e_radios_in_unison);
  c.constant("Field_e_multiline", Field::e_multiline);
  c.constant("Field_e_password", Field::e_password);
  c.constant("Field_e_file_select", Field::e_file_select);
  c.constant("Field_e_no_spellcheck", Field::e_no_spellcheck);
  c.constant("Field_e_no_scroll", Field::e_no_scroll);
  c.constant("Field_e_comb", Field::e_comb);
  c.constant("Field_e_rich_text", Field::e_rich_text);
  c.constant("Field_e_combo", Field::e_combo);
  c.constant("Field_e_edit", Field::e_edit);
  c.constant("Field_e_sort", Field::e_sort);
  c.constant("Field_e_multiselect", Field::e_multiselect);
  c.constant("Field_e_commit_on_sel_change", Field::e_commit_on_sel_change);
  c.constant("Field_e_left_justified", Field::e_left_justified);
  c.constant("Field_e_centered", Field::e_centered);
  c.constant("Field_e_right_justified", Field::e_right_justified);
  // The general delete routine is enough here, where Context needs its own, because set_field
  // keeps release words from being shared between fields.
  c.deletes<Field>();
  // Declares the box type in which a raw QVX_Field travels between the two mp_field accessors.
  boxes<QVX_Field>();
}

}  // namespace vlm
