// korvane::PDF::OCG::Config: the optional-content configurations of a
// document, made, read and written (order, name, creator, base state, on
// and off lists, intent, locked groups), and their raw handles.
#include "Headers/PDF/OCG/Config.h"

#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::OCG::Config;
using korvane::SDF::Obj;

namespace {
// The shorter form fills in "ON".
void base_state_on(Config& config) { config.SetInitBaseState(); }
}  // namespace

VLM_CLASS(Config) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Config", Ctor<Config, Obj>, Ctor<Config, const Config&>, Ctor<Config, QVX_OCGConfig>>());
  c.add(function<"Config_Create", &Config::Create>());
  c.add(method<"Config_IsValid", &Config::IsValid>());
  c.add(method<"Config_GetOrder", &Config::GetOrder>());
  c.add(method<"Config_SetOrder", &Config::SetOrder>());
  c.add(method<"Config_GetName", &Config::GetName>());
  c.add(method<"Config_SetName", &Config::SetName>());
  c.add(method<"Config_GetCreator", &Config::GetCreator>());
  c.add(method<"Config_SetCreator", &Config::SetCreator>());
  c.add(method<"Config_GetInitBaseState", &Config::GetInitBaseState>());
  c.add(overloaded<"Config_SetInitBaseState", SelfFunction<&base_state_on>, Method<&Config::SetInitBaseState>>());
  c.add(method<"Config_GetInitOnStates", &Config::GetInitOnStates>());
  c.add(method<"Config_SetInitOnStates", &Config::SetInitOnStates>());
  c.add(method<"Config_GetInitOffStates", &Config::GetInitOffStates>());
  c.add(method<"Config_SetInitOffStates", &Config::SetInitOffStates>());
  c.add(method<"Config_GetIntent", &Config::GetIntent>());
  c.add(method<"Config_SetIntent", &Config::SetIntent>());
  c.add(method<"Config_GetLockedOCGs", &Config::GetLockedOCGs>());
  c.add(method<"Config_SetLockedOCGs", &Config::SetLockedOCGs>());
  c.add(method<"Config_GetSDFObj", &Config::GetSDFObj>());
  // The raw handle: a copy in a box of its own; a handle stored makes the
  // configuration name another one, with no core call.
  member<"Config_mp_obj_set", "Config_mp_obj_get", &Config::mp_obj>(c);
  c.deletes<Config>();
  boxes<QVX_OCGConfig>();
}

}  // namespace vlm
