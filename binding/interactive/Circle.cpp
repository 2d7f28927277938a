// korvane::PDF::Annots::Circle: circles, made and bound.
#include "Headers/PDF/Annots/Circle.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Circle;

// Binds Circle for PHP: shared constructor set, static Create, and deletion, all under flat names
// with the class prefix.
VLM_CLASS(Circle) {
  c.add(view_constructors_or_none<"new_Circle", Circle>());
  c.add(function<"Circle_Create", &Circle::Create>());
  c.deletes<Circle>();
}

}  // namespace vlm
