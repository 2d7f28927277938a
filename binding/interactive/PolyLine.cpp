// korvane::PDF::Annots::PolyLine: polylines, their vertices one at a time
// and their intent; polygons reach the same functions.
#include "Headers/PDF/Annots/PolyLine.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::PolyLine;

// Binds PolyLine for PHP: construction, the static Create, access to the vertices, the intent and
// its constants. Line styles are not bound here, since polylines reach them through the LineAnnot
// functions.
VLM_CLASS(PolyLine) {
  c.add(view_constructors_or_none<"new_PolyLine", PolyLine>());
  c.add(function<"PolyLine_Create", &PolyLine::Create>());
  c.add(method<"PolyLine_GetVertexCount", &PolyLine::GetVertexCount>());
  c.add(method<"PolyLine_GetVertex", &PolyLine::GetVertex>());
  c.add(method<"PolyLine_SetVertex", &PolyLine::SetVertex>());
  c.add(method<"PolyLine_GetIntentName", &PolyLine::GetIntentName>());
  c.add(method<"PolyLine_SetIntentName", &PolyLine::SetIntentName>());

  // The intents of polygons are listed here too, because Polygon registers no constants or intent
  // functions of its own.
  c.constant("PolyLine_e_PolygonCloud", PolyLine::e_PolygonCloud);
  c.constant("PolyLine_e_PolyLineDimension", PolyLine::e_PolyLineDimension);
  c.constant("PolyLine_e_PolygonDimension", PolyLine::e_PolygonDimension);
  c.constant("PolyLine_e_Unknown", PolyLine::e_Unknown);
  c.deletes<PolyLine>();
}

}  // namespace vlm
