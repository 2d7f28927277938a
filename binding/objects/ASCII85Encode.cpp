// korvane::Filters::ASCII85Encode: consumes its input filter (HandOver.h).
#include "Headers/Filters/ASCII85Encode.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Filters::ASCII85Encode;
using korvane::Filters::Filter;

VLM_CLASS(ASCII85Encode) {
  // Each form lists the arguments a script may pass; whatever a shorter one omits is left to the
  // C++ constructor to fill in.
  c.add(overloaded<"new_ASCII85Encode", Ctor<ASCII85Encode, Filter>, Ctor<ASCII85Encode, Filter, int>,
                   Ctor<ASCII85Encode, Filter, int, size_t>>());
  c.deletes<ASCII85Encode>();
}

}  // namespace vlm
