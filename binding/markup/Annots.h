// What the annotation classes' binding files share: the type-table slot of
// the border style (a class nested in Annot, so it cannot be named where the
// other classes are, binding/runtime/Wrapped.h) and the constructor sets of
// the view classes.
#pragma once

#include "Headers/PDF/Annot.h"
#include "binding/runtime/Declare.h"

namespace vlm {

template <>
struct Wrapped<korvane::PDF::Annot::BorderStyle> {
  static constexpr Ty slot = T_p_BorderStyle;
};

// new_X of an annotation class, the forms tried in this order: the
// dictionary (PHP null lands here and is refused), an annotation of any
// class (the base's view of its dictionary), a boxed core handle (stored,
// no core call).
template <Name N, class C>
zend_function_entry view_constructors() {
  return overloaded<N, Ctor<C, korvane::SDF::Obj>, Ctor<C, const korvane::PDF::Annot&>, Ctor<C, QVX_Annot>>();
}
// The same, with the form of no argument first (the null object).
template <Name N, class C>
zend_function_entry view_constructors_or_none() {
  return overloaded<N, Ctor<C>, Ctor<C, korvane::SDF::Obj>, Ctor<C, const korvane::PDF::Annot&>, Ctor<C, QVX_Annot>>();
}

}  // namespace vlm
