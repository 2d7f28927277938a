// korvane::Filters::FlateEncode: consumes its input filter (HandOver.h).
#include "Headers/Filters/FlateEncode.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Filters::Filter;
using korvane::Filters::FlateEncode;

VLM_CLASS(FlateEncode) {
  // The argument count, one to three, picks the constructor; a size can be given only together
  // with the int before it.
  c.add(overloaded<"new_FlateEncode", Ctor<FlateEncode, Filter>, Ctor<FlateEncode, Filter, int>,
                   Ctor<FlateEncode, Filter, int, size_t>>());
  c.deletes<FlateEncode>();
}

}  // namespace vlm
