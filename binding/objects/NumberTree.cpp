// korvane::SDF::NumberTree.
#include "Headers/SDF/NumberTree.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::SDF::DictIterator;
using korvane::SDF::NumberTree;
using korvane::SDF::Obj;

VLM_CLASS(NumberTree) {
  // The object form is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_NumberTree", Ctor<NumberTree, Obj>, Ctor<NumberTree, const NumberTree&>>());
  c.add(method<"NumberTree_IsValid", &NumberTree::IsValid>());
  c.add(overloaded<"NumberTree_GetIterator",
                   Method<static_cast<DictIterator (NumberTree::*)() const>(&NumberTree::GetIterator)>,
                   Method<static_cast<DictIterator (NumberTree::*)(int) const>(&NumberTree::GetIterator)>>());
  c.add(method<"NumberTree_GetValue", &NumberTree::GetValue>());
  c.add(method<"NumberTree_Put", &NumberTree::Put>());
  // Both forms take two arguments: the iterator form is tried first, so PHP
  // null lands on it and is refused there.
  c.add(overloaded<"NumberTree_Erase", Method<static_cast<void (NumberTree::*)(DictIterator&)>(&NumberTree::Erase)>,
                   Method<static_cast<void (NumberTree::*)(int)>(&NumberTree::Erase)>>());
  c.add(method<"NumberTree_GetSDFObj", &NumberTree::GetSDFObj>());
  c.deletes<NumberTree>();
}

}  // namespace vlm
