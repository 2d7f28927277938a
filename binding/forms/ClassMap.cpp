// korvane::PDF::Struct::ClassMap: a structure tree's class map.
#include "Headers/PDF/Struct/ClassMap.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Struct::ClassMap;
using korvane::SDF::Obj;

VLM_CLASS(ClassMap) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_ClassMap", Ctor<ClassMap>, Ctor<ClassMap, Obj>, Ctor<ClassMap, const ClassMap&>,
                   Ctor<ClassMap, QVX_ClassMap>>());
  c.add(method<"ClassMap_IsValid", &ClassMap::IsValid>());
  c.add(method<"ClassMap_GetSDFObj", &ClassMap::GetSDFObj>());
  c.deletes<ClassMap>();
  boxes<QVX_ClassMap>();
}

}  // namespace vlm
