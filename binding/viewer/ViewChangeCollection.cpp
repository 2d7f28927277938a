// korvane::PDF::ViewChangeCollection: the view changes a form field's new
// value leaves, handed to scripts as an owning resource for the viewer's
// refresh; no function reads it. Its resource owns the collection, and
// releasing the resource releases it.
#include "Headers/PDF/ViewChangeCollection.h"

#include "binding/runtime/Declare.h"

namespace vlm {

VLM_CLASS(ViewChangeCollection) { c.deletes<korvane::PDF::ViewChangeCollection>(); }

}  // namespace vlm
