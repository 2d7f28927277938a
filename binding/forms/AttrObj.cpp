// korvane::PDF::Struct::AttrObj: attribute objects, their owner and
// dictionary.
#include "Headers/PDF/Struct/AttrObj.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Struct::AttrObj;
using korvane::SDF::Obj;

VLM_CLASS(AttrObj) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_AttrObj", Ctor<AttrObj>, Ctor<AttrObj, Obj>, Ctor<AttrObj, const AttrObj&>>());
  c.add(method<"AttrObj_GetOwner", &AttrObj::GetOwner>());
  c.add(method<"AttrObj_GetSDFObj", &AttrObj::GetSDFObj>());
  c.deletes<AttrObj>();
}

}  // namespace vlm
