// korvane::PDF::OCG::Config: what documents hand out of their optional
// content so far (pdfdoc_getocgconfig); its own functions come with the
// optional-content classes.
#include "Headers/PDF/OCG/Config.h"

#include "binding/runtime/Declare.h"

namespace vlm {

VLM_CLASS(Config) { c.deletes<korvane::PDF::OCG::Config>(); }

}  // namespace vlm
