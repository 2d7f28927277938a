// korvane::PDF::Annot: binding and making annotation views, the entries
// every annotation has, appearances, colours, the border and trigger
// actions, and the raw handles.
#include "Headers/PDF/Annot.h"

#include <set>

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annot;
using korvane::PDF::ColorPt;
using korvane::SDF::Obj;

namespace {

using BorderStyle = Annot::BorderStyle;

// The views that annot_createinternal made: their resources do not own
// them (newobject 0), but each goes with its resource.
std::set<Annot*>& internal_annots() {
  // Built on the first call and returned by reference, so create_internal and delete_annot work on
  // one and the same set. Entries are addresses of views, not annotations: two views of one
  // annotation are two entries.
  static std::set<Annot*> annots;
  return annots;
}

// Makes a view from the raw position and records its address before the resource is handed out.
// Without that record delete_annot would pass the view to the ordinary routine, which sees a
// resource that owns nothing, and the view would stay allocated. A null result would be recorded
// too, but delete_annot tests for null before it looks in the set.
Annot* create_internal(Position box) {
  Annot* annot = Annot::CreateInternal(box.value);
  internal_annots().insert(annot);
  return annot;
}
// Wraps the number in the same Position type that create_internal takes, so a script can hand the
// result to Annot_CreateInternal.
Position handle_internal(Annot& annot) { return Position{annot.GetHandleInternal()}; }

// Runs when an Annot resource is released and chooses between two ways. A view from
// Annot_CreateInternal is found in the set, so its entry, its record and the view itself all go
// here. One from new_Annot is not in the set and goes to the ordinary routine.
void delete_annot(zend_rsrc_list_entry* rsrc, const char* type_name) {
  // There are two levels: the resource points to a record, and the record points to the view.
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  auto* annot = static_cast<Annot*>(record->ptr);
  auto& internal = internal_annots();
  // The null test comes first, so an empty record takes the ordinary route.
  if (annot && internal.count(annot)) {
    // The entry must go along with the view. The allocator may give the same address to a later
    // view, and a stale entry would then have that one deleted here although its resource does not
    // own it.
    internal.erase(annot);
    // The view's address was copied out of the record above, so freeing the record first does not
    // lose it.
    free_record(record);
    delete annot;
    // The record is already freed here, so falling through to the ordinary routine would use and
    // free it a second time.
    return;
  }
  delete_routine<Annot>(rsrc, type_name);
}

// The shorter forms fill in the defaults.
void unique_id(Annot& a, const char* id) { a.SetUniqueID(id, 0); }
// The length must lie within the string (0: up to its first zero byte).
void unique_id_counted(Annot& a, CountedBytes id, int length) { a.SetUniqueID(id.within(length), length); }
// Passes false for the second argument; a script that wants to choose it gives both and reaches
// the core method directly.
void border_style(Annot& a, const BorderStyle& bs) { a.SetBorderStyle(bs, false); }
// The numbered helpers below take as many arguments after the stream, if there is one, as their
// suffix says, and leave the rest to the core's defaults.
Obj appearance_0(Annot& a) { return a.GetAppearance(); }
Obj appearance_1(Annot& a, Annot::AnnotationState kind) { return a.GetAppearance(kind); }
void set_appearance_0(Annot& a, Obj stream) { a.SetAppearance(stream); }
void set_appearance_1(Annot& a, Obj stream, Annot::AnnotationState kind) { a.SetAppearance(stream, kind); }
void remove_appearance_0(Annot& a) { a.RemoveAppearance(); }
void remove_appearance_1(Annot& a, Annot::AnnotationState kind) { a.RemoveAppearance(kind); }
// Counts three components, as an RGB colour has. A grey colour with one or a CMYK colour with four
// needs the longer form, which takes the count.
void color_3(Annot& a, const ColorPt& c) { a.SetColor(c, 3); }

}  // namespace

VLM_CLASS(Annot) {
  c.add(view_constructors_or_none<"new_Annot", Annot>());
  // Bound as a function, not a method: the script passes no annotation resource in front of the
  // arguments.
  c.add(function<"Annot_Create", &Annot::Create>());
  c.add(method<"Annot_IsValid", &Annot::IsValid>());
  c.add(method<"Annot_GetType", &Annot::GetType>());
  c.add(method<"Annot_IsMarkup", &Annot::IsMarkup>());
  c.add(method<"Annot_GetSDFObj", &Annot::GetSDFObj>());
  c.add(method<"Annot_GetRect", &Annot::GetRect>());
  c.add(method<"Annot_GetVisibleContentBox", &Annot::GetVisibleContentBox>());
  c.add(method<"Annot_SetRect", &Annot::SetRect>());
  c.add(method<"Annot_Resize", &Annot::Resize>());
  c.add(method<"Annot_GetRotation", &Annot::GetRotation>());
  c.add(method<"Annot_SetRotation", &Annot::SetRotation>());
  c.add(method<"Annot_GetPage", &Annot::GetPage>());
  c.add(method<"Annot_SetPage", &Annot::SetPage>());
  c.add(method<"Annot_GetUniqueID", &Annot::GetUniqueID>());
  // With "abc" as the text, a length of 3 takes all of it and a length of 4 is refused, as it
  // reaches past the string.
  c.add(overloaded<"Annot_SetUniqueID", SelfFunction<&unique_id>, SelfFunction<&unique_id_counted>>());
  c.add(method<"Annot_GetDate", &Annot::GetDate>());
  c.add(method<"Annot_SetDate", &Annot::SetDate>());
  c.add(method<"Annot_GetFlag", &Annot::GetFlag>());
  c.add(method<"Annot_SetFlag", &Annot::SetFlag>());
  c.add(method<"Annot_GetContents", &Annot::GetContents>());
  c.add(method<"Annot_SetContents", &Annot::SetContents>());
  c.add(method<"Annot_GetStructParent", &Annot::GetStructParent>());
  c.add(method<"Annot_SetStructParent", &Annot::SetStructParent>());
  c.add(method<"Annot_GetOptionalContent", &Annot::GetOptionalContent>());
  c.add(method<"Annot_SetOptionalContent", &Annot::SetOptionalContent>());

  c.add(method<"Annot_GetTriggerAction", &Annot::GetTriggerAction>());
  c.add(method<"Annot_GetBorderStyle", &Annot::GetBorderStyle>());
  // The last form binds the core method itself, which takes all its arguments; the wrapper before
  // it serves the call without the flag.
  c.add(overloaded<"Annot_SetBorderStyle", SelfFunction<&border_style>, Method<&Annot::SetBorderStyle>>());
  // The kind must be a PHP integer and the state name a PHP string.
  c.add(overloaded<"Annot_GetAppearance", SelfFunction<&appearance_0>, SelfFunction<&appearance_1>,
                   Method<&Annot::GetAppearance>>());
  // Tells its forms apart by what follows the stream: nothing, a kind, or a kind and a state name.
  c.add(overloaded<"Annot_SetAppearance", SelfFunction<&set_appearance_0>, SelfFunction<&set_appearance_1>,
                   Method<&Annot::SetAppearance>>());
  c.add(overloaded<"Annot_RemoveAppearance", SelfFunction<&remove_appearance_0>, SelfFunction<&remove_appearance_1>,
                   Method<&Annot::RemoveAppearance>>());
  c.add(method<"Annot_GetActiveAppearanceState", &Annot::GetActiveAppearanceState>());
  c.add(method<"Annot_SetActiveAppearanceState", &Annot::SetActiveAppearanceState>());
  c.add(method<"Annot_RefreshAppearance", &Annot::RefreshAppearance>());
  c.add(method<"Annot_Flatten", &Annot::Flatten>());
  c.add(method<"Annot_GetColorAsRGB", &Annot::GetColorAsRGB>());
  c.add(method<"Annot_GetColorAsCMYK", &Annot::GetColorAsCMYK>());
  c.add(method<"Annot_GetColorAsGray", &Annot::GetColorAsGray>());
  c.add(method<"Annot_GetColorCompNum", &Annot::GetColorCompNum>());
  c.add(overloaded<"Annot_SetColor", SelfFunction<&color_3>, Method<&Annot::SetColor>>());

  // The result is a pointer to a view that its resource does not own, which is why the helper
  // records it for delete_annot.
  c.add(function<"Annot_CreateInternal", &create_internal>());
  c.add(flat<"Annot_GetHandleInternal", SelfFunction<&handle_internal>>());
  // The raw handle: a copy in a box of its own; a handle stored makes the
  // view name another annotation, with no core call.
  member<"Annot_mp_annot_set", "Annot_mp_annot_get", &Annot::mp_annot>(c);

  // The constants must keep their names, as scripts refer to them; their values come from the
  // core's header.
  c.constant("Annot_e_Text", Annot::e_Text);
  c.constant("Annot_e_Link", Annot::e_Link);
  c.constant("Annot_e_FreeText", Annot::e_FreeText);
  c.constant("Annot_e_Line", Annot::e_Line);
  c.constant("Annot_e_Square", Annot::e_Square);
  c.constant("Annot_e_Circle", Annot::e_Circle);
  c.constant("Annot_e_Polygon", Annot::e_Polygon);
  c.constant("Annot_e_Polyline", Annot::e_Polyline);
  c.constant("Annot_e_Highlight", Annot::e_Highlight);
  c.constant("Annot_e_Underline", Annot::e_Underline);
  c.constant("Annot_e_Squiggly", Annot::e_Squiggly);
  c.constant("Annot_e_StrikeOut", Annot::e_StrikeOut);
  c.constant("Annot_e_Stamp", Annot::e_Stamp);
  c.constant("Annot_e_Caret", Annot::e_Caret);
  c.constant("Annot_e_Ink", Annot::e_Ink);
  c.constant("Annot_e_Popup", Annot::e_Popup);
  c.constant("Annot_e_FileAttachment", Annot::e_FileAttachment);
  c.constant("Annot_e_Sound", Annot::e_Sound);
  c.constant("Annot_e_Movie", Annot::e_Movie);
  c.constant("Annot_e_Widget", Annot::e_Widget);
  c.constant("Annot_e_Screen", Annot::e_Screen);
  c.constant("Annot_e_PrinterMark", Annot::e_PrinterMark);
  c.constant("Annot_e_TrapNet", Annot::e_TrapNet);
  c.constant("Annot_e_Watermark", Annot::e_Watermark);
  c.constant("Annot_e_3D", Annot::e_3D);
  c.constant("Annot_e_Redact", Annot::e_Redact);
  c.constant("Annot_e_Projection", Annot::e_Projection);
  c.constant("Annot_e_RichMedia", Annot::e_RichMedia);
  c.constant("Annot_e_Unknown", Annot::e_Unknown);
  c.constant("Annot_e_invisible", Annot::e_invisible);
  c.constant("Annot_e_hidden", Annot::e_hidden);
  c.constant("Annot_e_print", Annot::e_print);
  c.constant("Annot_e_no_zoom", Annot::e_no_zoom);
  c.constant("Annot_e_no_rotate", Annot::e_no_rotate);
  c.constant("Annot_e_no_view", Annot::e_no_view);
  c.constant("Annot_e_read_only", Annot::e_read_only);
  c.constant("Annot_e_locked", Annot::e_locked);
  c.constant("Annot_e_toggle_no_view", Annot::e_toggle_no_view);
  c.constant("Annot_e_locked_contents", Annot::e_locked_contents);
  c.constant("Annot_e_action_trigger_activate", Annot::e_action_trigger_activate);
  c.constant("Annot_e_action_trigger_annot_enter", Annot::e_action_trigger_annot_enter);
  c.constant("Annot_e_action_trigger_annot_exit", Annot::e_action_trigger_annot_exit);
  c.constant("Annot_e_action_trigger_annot_down", Annot::e_action_trigger_annot_down);
  c.constant("Annot_e_action_trigger_annot_up", Annot::e_action_trigger_annot_up);
  c.constant("Annot_e_action_trigger_annot_focus", Annot::e_action_trigger_annot_focus);
  c.constant("Annot_e_action_trigger_annot_blur", Annot::e_action_trigger_annot_blur);
  c.constant("Annot_e_action_trigger_annot_page_open", Annot::e_action_trigger_annot_page_open);
  c.constant("Annot_e_action_trigger_annot_page_close", Annot::e_action_trigger_annot_page_close);
  c.constant("Annot_e_action_trigger_annot_page_visible", Annot::e_action_trigger_annot_page_visible);
  c.constant("Annot_e_action_trigger_annot_page_invisible", Annot::e_action_trigger_annot_page_invisible);
  // PDF lets an annotation have separate appearances for these three states. Annot_GetAppearance
  // with a view and Annot_e_down, for instance, is a view and one integer, and so reaches
  // appearance_1.
  c.constant("Annot_e_normal", Annot::e_normal);
  c.constant("Annot_e_rollover", Annot::e_rollover);
  c.constant("Annot_e_down", Annot::e_down);
  // Takes the place of the deletes call that the other classes use. Going back to that call would
  // leave the views from Annot_CreateInternal unreleased.
  set_delete_routine(Wrapped<Annot>::slot, &delete_annot);
  // Raw handles cross in boxes, which the mp_annot getter gives out and the last form of new_Annot
  // takes, so the boxed type is set up along with the class.
  boxes<QVX_Annot>();
}

}  // namespace vlm
