// korvane::PDF::Struct::STree: the structure tree root documents hand out
// (pdfdoc_getstructtree); its own functions come with the structure
// classes.
#include "Headers/PDF/Struct/STree.h"

#include "binding/runtime/Declare.h"

namespace vlm {

VLM_CLASS(STree) { c.deletes<korvane::PDF::Struct::STree>(); }

}  // namespace vlm
