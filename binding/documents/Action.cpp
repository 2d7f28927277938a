// korvane::PDF::Action: the factories of the action kinds, the view of an
// action object, its kind, /Next, destination, form flags, running it, and
// its raw handles.
#include "Headers/PDF/Action.h"

#include "binding/runtime/Declare.h"

#include <set>
#include <stdexcept>
#include <vector>

namespace vlm {
using korvane::UString;
using korvane::PDF::Action;
using korvane::PDF::Destination;
using korvane::PDF::FileSpec;
using korvane::PDF::KeyStrokeActionResult;
using korvane::PDF::KeyStrokeEventData;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {

// The actions that action_createinternal made: their resources do not own
// them (newobject 0), but each goes with its resource.
std::set<Action*>& internal_actions() {
  static std::set<Action*> actions;
  return actions;
}

Action null_action() { return Action(Obj()); }

// The key's length must lie within the key string.
Action goto_with_key(CountedBytes key, int key_sz, Destination dest) {
  return Action::CreateGoto(reinterpret_cast<const unsigned char*>(key.within(key_sz)), key_sz, dest);
}

Action* create_internal(Position box) {
  Action* action = Action::CreateInternal(box.value);
  internal_actions().insert(action);
  return action;
}
Position handle_internal(Action& action) { return Position{action.GetHandleInternal()}; }

// The field names of action_createhidefield: an array of strings (a string
// is one name, PHP null none, any other value is converted as an array),
// read without touching the script's variable: another kind is converted
// on a private copy. The count the core receives must not exceed the names.
class NameList {
 public:
  NameList() = default;
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;
  ~NameList() {
    // After a binding error the request ends and takes the copy with it.
    if (copy_ && !binding_error_stored()) _zval_ptr_dtor(&copy_);
  }

  bool load(zval** slot) {
    zval* value = *slot;
    if (value->type == IS_NULL) return true;
    if (value->type == IS_STRING) {
      names_.push_back(value->value.str.val);
      return true;
    }
    if (value->type != IS_ARRAY) {
      copy_ = counted_copy(value);
      convert_to_array(copy_);
      value = copy_;
    }
    HashTable* table = value->value.ht;
    HashPosition position = nullptr;
    names_.reserve(static_cast<size_t>(zend_hash_num_elements(table)));
    zend_hash_internal_pointer_reset_ex(table, &position);
    void* data = nullptr;
    while (zend_hash_get_current_data_ex(table, &data, &position) == SUCCESS) {
      zval* element = *static_cast<zval**>(data);
      if (element->type != IS_STRING) return fail("Expected a string");
      names_.push_back(element->value.str.val);
      zend_hash_move_forward_ex(table, &position);
    }
    return true;
  }

  const char** within(int count) {
    if (count > 0 && static_cast<size_t>(count) > names_.size())
      throw std::length_error("count " + std::to_string(count) + " is outside the list's " +
                              std::to_string(names_.size()) + " names");
    return names_.empty() ? nullptr : names_.data();
  }

 private:
  std::vector<const char*> names_;
  zval* copy_ = nullptr;
};

struct HideField {
  static constexpr int arity = 3;
  static bool kinds(zval***) { return true; }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Arg<SDFDoc&> doc;
    Arg<int> count;
    NameList names;
    if (!doc.load(declared, 1, slots[0]) || !count.load(declared, 2, slots[1]) || !names.load(slots[2]) ||
        !doc.resolve(declared, 1))
      return false;
    return guarded([&] {
      const char** list = names.within(count.get());
      return put_value<Action>(rv, Action::CreateHideField(doc.get(), count.get(), list));
    });
  }
};

// Actions made by action_createinternal go with their resource; an owning
// resource releases its action as usual.
void delete_action(zend_rsrc_list_entry* rsrc, const char* type_name) {
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  auto* action = static_cast<Action*>(record->ptr);
  auto& internal = internal_actions();
  if (action && internal.count(action)) {
    internal.erase(action);
    free_record(record);
    delete action;
    return;
  }
  delete_routine<Action>(rsrc, type_name);
}

}  // namespace

VLM_CLASS(Action) {
  c.add(overloaded<"Action_CreateGoto", Function<static_cast<Action (*)(Destination)>(&Action::CreateGoto)>,
                   Function<&goto_with_key>>());
  c.add(overloaded<"Action_CreateGotoRemote",
                   Function<static_cast<Action (*)(const FileSpec&, int)>(&Action::CreateGotoRemote)>,
                   Function<static_cast<Action (*)(const FileSpec&, int, bool)>(&Action::CreateGotoRemote)>>());
  // A PHP string takes the text form; the string-resource form is tried first.
  c.add(overloaded<"Action_CreateURI", Function<static_cast<Action (*)(SDFDoc&, UString&)>(&Action::CreateURI)>,
                   Function<static_cast<Action (*)(SDFDoc&, const char*)>(&Action::CreateURI)>>());
  c.add(function<"Action_CreateSubmitForm", &Action::CreateSubmitForm>());
  c.add(function<"Action_CreateLaunch", &Action::CreateLaunch>());
  c.add(flat<"Action_CreateHideField", HideField>());
  c.add(function<"Action_CreateImportData", &Action::CreateImportData>());
  c.add(function<"Action_CreateResetForm", &Action::CreateResetForm>());
  c.add(function<"Action_CreateJavaScript", &Action::CreateJavaScript>());
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Action", Function<&null_action>, Ctor<Action, Obj>, Ctor<Action, const Action&>,
                   Ctor<Action, QVX_Action>>());
  c.add(method<"Action_IsValid", &Action::IsValid>());
  c.add(method<"Action_GetType", &Action::GetType>());
  c.add(method<"Action_Execute", &Action::Execute>());
  c.add(method<"Action_ExecuteKeyStrokeAction", &Action::ExecuteKeyStrokeAction>());
  c.add(method<"Action_NeedsWriteLock", &Action::NeedsWriteLock>());
  c.add(method<"Action_GetNext", &Action::GetNext>());
  c.add(method<"Action_GetDest", &Action::GetDest>());
  c.add(method<"Action_GetFormActionFlag", &Action::GetFormActionFlag>());
  c.add(method<"Action_SetFormActionFlag", &Action::SetFormActionFlag>());
  c.add(method<"Action_GetSDFObj", &Action::GetSDFObj>());
  c.add(function<"Action_CreateInternal", &create_internal>());
  c.add(flat<"Action_GetHandleInternal", SelfFunction<&handle_internal>>());
  member<"Action_mp_action_set", "Action_mp_action_get", &Action::mp_action>(c);

  c.constant("Action_e_GoTo", Action::e_GoTo);
  c.constant("Action_e_GoToR", Action::e_GoToR);
  c.constant("Action_e_GoToE", Action::e_GoToE);
  c.constant("Action_e_Launch", Action::e_Launch);
  c.constant("Action_e_Thread", Action::e_Thread);
  c.constant("Action_e_URI", Action::e_URI);
  c.constant("Action_e_Sound", Action::e_Sound);
  c.constant("Action_e_Movie", Action::e_Movie);
  c.constant("Action_e_Hide", Action::e_Hide);
  c.constant("Action_e_Named", Action::e_Named);
  c.constant("Action_e_SubmitForm", Action::e_SubmitForm);
  c.constant("Action_e_ResetForm", Action::e_ResetForm);
  c.constant("Action_e_ImportData", Action::e_ImportData);
  c.constant("Action_e_JavaScript", Action::e_JavaScript);
  c.constant("Action_e_SetOCGState", Action::e_SetOCGState);
  c.constant("Action_e_Rendition", Action::e_Rendition);
  c.constant("Action_e_Trans", Action::e_Trans);
  c.constant("Action_e_GoTo3DView", Action::e_GoTo3DView);
  c.constant("Action_e_RichMediaExecute", Action::e_RichMediaExecute);
  c.constant("Action_e_Unknown", Action::e_Unknown);
  c.constant("Action_e_exclude", Action::e_exclude);
  c.constant("Action_e_include_no_value_fields", Action::e_include_no_value_fields);
  c.constant("Action_e_export_format", Action::e_export_format);
  c.constant("Action_e_get_method", Action::e_get_method);
  c.constant("Action_e_submit_coordinates", Action::e_submit_coordinates);
  c.constant("Action_e_xfdf", Action::e_xfdf);
  c.constant("Action_e_include_append_saves", Action::e_include_append_saves);
  c.constant("Action_e_include_annotations", Action::e_include_annotations);
  c.constant("Action_e_submit_pdf", Action::e_submit_pdf);
  c.constant("Action_e_canonical_format", Action::e_canonical_format);
  c.constant("Action_e_excl_non_user_annots", Action::e_excl_non_user_annots);
  c.constant("Action_e_excl_F_key", Action::e_excl_F_key);
  c.constant("Action_e_embed_form", Action::e_embed_form);
  set_delete_routine(Wrapped<Action>::slot, &delete_action);
  set_delete_routine(Wrapped<KeyStrokeActionResult>::slot, &delete_routine<KeyStrokeActionResult>);
  boxes<QVX_Action>();
}

}  // namespace vlm
