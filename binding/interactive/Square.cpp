// korvane::PDF::Annots::Square: squares, made and bound.
#include "Headers/PDF/Annots/Square.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Square;

// Binds Square for PHP: shared constructor set, static Create, and deletion, all under flat names
// with the class prefix.
VLM_CLASS(Square) {
  c.add(view_constructors_or_none<"new_Square", Square>());
  c.add(function<"Square_Create", &Square::Create>());
  c.deletes<Square>();
}

}  // namespace vlm
