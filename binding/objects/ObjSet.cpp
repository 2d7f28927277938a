// korvane::SDF::ObjSet.
#include "Headers/SDF/ObjSet.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::SDF::ObjSet;

VLM_CLASS(ObjSet) {
  c.add(flat<"new_ObjSet", Ctor<ObjSet>>());
  // A bare member pointer is enough for each create entry because none of these members is
  // overloaded. Adding a second form of one would make its address ambiguous, and the entry would
  // then need a cast to pick the signature.
  c.add(method<"ObjSet_CreateName", &ObjSet::CreateName>());
  c.add(method<"ObjSet_CreateArray", &ObjSet::CreateArray>());
  c.add(method<"ObjSet_CreateBool", &ObjSet::CreateBool>());
  c.add(method<"ObjSet_CreateDict", &ObjSet::CreateDict>());
  c.add(method<"ObjSet_CreateNull", &ObjSet::CreateNull>());
  c.add(method<"ObjSet_CreateNumber", &ObjSet::CreateNumber>());
  c.add(method<"ObjSet_CreateString", &ObjSet::CreateString>());
  c.add(method<"ObjSet_Destroy", &ObjSet::Destroy>());
  c.deletes<ObjSet>();
}

}  // namespace vlm
