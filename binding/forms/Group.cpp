// korvane::PDF::OCG::Group: the optional-content groups of a document,
// made, named, with their intent and usage, and their state in the three
// places it lives: a context (current), a configuration (initial, locked).
#include "Headers/PDF/OCG/Group.h"

#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::PDF::OCG::Group;
using korvane::SDF::Obj;

VLM_CLASS(Group) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Group", Ctor<Group, Obj>, Ctor<Group, const Group&>, Ctor<Group, QVX_OCG>>());
  c.add(function<"Group_Create", &Group::Create>());
  c.add(method<"Group_IsValid", &Group::IsValid>());
  c.add(method<"Group_GetName", &Group::GetName>());
  c.add(method<"Group_SetName", &Group::SetName>());
  c.add(method<"Group_GetCurrentState", &Group::GetCurrentState>());
  c.add(method<"Group_SetCurrentState", &Group::SetCurrentState>());
  c.add(method<"Group_GetInitialState", &Group::GetInitialState>());
  c.add(method<"Group_SetInitialState", &Group::SetInitialState>());
  c.add(method<"Group_IsLocked", &Group::IsLocked>());
  c.add(method<"Group_SetLocked", &Group::SetLocked>());
  c.add(method<"Group_GetIntent", &Group::GetIntent>());
  c.add(method<"Group_SetIntent", &Group::SetIntent>());
  c.add(method<"Group_HasUsage", &Group::HasUsage>());
  c.add(method<"Group_GetUsage", &Group::GetUsage>());
  c.add(method<"Group_GetSDFObj", &Group::GetSDFObj>());
  member<"Group_mp_obj_set", "Group_mp_obj_get", &Group::mp_obj>(c);
  c.deletes<Group>();
  boxes<QVX_OCG>();
}

}  // namespace vlm
