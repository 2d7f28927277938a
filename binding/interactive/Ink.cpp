// korvane::PDF::Annots::Ink: freehand paths point by point, and erasing.
#include "Headers/PDF/Annots/Ink.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Ink;

// Binds Ink for PHP. Create is static and needs no object, while the path and point functions and
// Erase are bound as methods and take an Ink first.
VLM_CLASS(Ink) {
  c.add(view_constructors_or_none<"new_Ink", Ink>());
  c.add(function<"Ink_Create", &Ink::Create>());
  c.add(method<"Ink_GetPathCount", &Ink::GetPathCount>());
  c.add(method<"Ink_GetPointCount", &Ink::GetPointCount>());
  c.add(method<"Ink_GetPoint", &Ink::GetPoint>());
  c.add(method<"Ink_SetPoint", &Ink::SetPoint>());
  c.add(method<"Ink_Erase", &Ink::Erase>());
  c.deletes<Ink>();
}

}  // namespace vlm
