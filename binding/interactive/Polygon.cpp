// korvane::PDF::Annots::Polygon: polygons, made and bound.
#include "Headers/PDF/Annots/Polygon.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Polygon;

// Binds Polygon for PHP: constructors, static Create and deletion only; vertices and intent go
// through the PolyLine functions.
VLM_CLASS(Polygon) {
  c.add(view_constructors_or_none<"new_Polygon", Polygon>());
  c.add(function<"Polygon_Create", &Polygon::Create>());
  c.deletes<Polygon>();
}

}  // namespace vlm
