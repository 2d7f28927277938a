// korvane::PDF::Struct::RoleMap: a structure tree's role map and the type
// a structure type maps to.
#include "Headers/PDF/Struct/RoleMap.h"

#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::PDF::Struct::RoleMap;
using korvane::SDF::Obj;

VLM_CLASS(RoleMap) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_RoleMap", Ctor<RoleMap, Obj>, Ctor<RoleMap, const RoleMap&>, Ctor<RoleMap, QVX_RoleMap>>());
  c.add(method<"RoleMap_IsValid", &RoleMap::IsValid>());
  c.add(method<"RoleMap_GetDirectMap", &RoleMap::GetDirectMap>());
  c.add(method<"RoleMap_GetSDFObj", &RoleMap::GetSDFObj>());
  c.deletes<RoleMap>();
  boxes<QVX_RoleMap>();
}

}  // namespace vlm
