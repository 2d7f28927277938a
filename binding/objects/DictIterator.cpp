// korvane::SDF::DictIterator.
#include "Headers/SDF/DictIterator.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::SDF::DictIterator;

VLM_CLASS(DictIterator) {
  c.add(method<"DictIterator_HasNext", &DictIterator::HasNext>());
  c.add(method<"DictIterator_Key", &DictIterator::Key>());
  c.add(method<"DictIterator_Value", &DictIterator::Value>());
  c.add(method<"DictIterator_Next", &DictIterator::Next>());
  c.add(method<"DictIterator_Destroy", &DictIterator::Destroy>());
  // A copy is a second core iterator; a boxed handle is adopted. The copy is
  // tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_DictIterator", Ctor<DictIterator, const DictIterator&>, Ctor<DictIterator, QVX_DictIterator>>());
  // The handle read out comes in a box of its own: freeing the box never
  // releases the core iterator, which stays this iterator's. A handle stored
  // replaces the one held without releasing it.
  member<"DictIterator_mp_impl_set", "DictIterator_mp_impl_get", &DictIterator::mp_impl>(c);
  c.deletes<DictIterator>();
  boxes<QVX_DictIterator>();
}

}  // namespace vlm
