// korvane::FDF::FDFField: an FDF field's value, names, dictionary and its
// entries.
#include "Headers/FDF/FDFField.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::FDF::FDFField;
using korvane::SDF::Obj;

VLM_CLASS(FDFField) {
  // One object is tried before a copy, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_FDFField", Ctor<FDFField>, Ctor<FDFField, Obj>, Ctor<FDFField, const FDFField&>,
                   Ctor<FDFField, Obj, Obj>>());
  c.add(method<"FDFField_GetValue", &FDFField::GetValue>());
  c.add(method<"FDFField_SetValue", &FDFField::SetValue>());
  c.add(method<"FDFField_GetName", &FDFField::GetName>());
  c.add(method<"FDFField_GetPartialName", &FDFField::GetPartialName>());
  c.add(method<"FDFField_GetSDFObj", &FDFField::GetSDFObj>());
  c.add(method<"FDFField_FindAttribute", &FDFField::FindAttribute>());
  c.deletes<FDFField>();
}

}  // namespace vlm
