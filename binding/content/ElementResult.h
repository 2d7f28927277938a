// An element returned by value (the reader's Next and Current, the builder's
// factories) gives PHP null for a null element, else an owning resource of
// a heap copy viewing the same core element.
#pragma once

#include "Headers/PDF/Element.h"
#include "binding/runtime/Declare.h"

namespace vlm {

template <>
struct Result<korvane::PDF::Element> {
  static bool put(zval* rv, korvane::PDF::Element& element) {
    korvane::PDF::Element local;
    local = element;
    if (!local) {
      ret_null(rv);
      return true;
    }
    return put_owned(rv, local);
  }
};

}  // namespace vlm
