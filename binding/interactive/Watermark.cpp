// korvane::PDF::Annots::Watermark: watermarks, made and bound.
#include "Headers/PDF/Annots/Watermark.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Watermark;

// Binds Watermark for PHP: the shared constructor set, the static Create, and deletion, all under
// flat names with the class prefix.
VLM_CLASS(Watermark) {
  c.add(view_constructors_or_none<"new_Watermark", Watermark>());
  c.add(function<"Watermark_Create", &Watermark::Create>());
  c.deletes<Watermark>();
}

}  // namespace vlm
