// korvane::SDF::NameTree.
#include "Headers/SDF/NameTree.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::SDF::DictIterator;
using korvane::SDF::NameTree;
using korvane::SDF::Obj;

namespace {

// A key is a binary string and its length, which must lie within the string.
const unsigned char* key_bytes(const CountedBytes& key, int length) {
  return reinterpret_cast<const unsigned char*>(key.within(length));
}

DictIterator iterator_at(NameTree& tree, CountedBytes key, int length) {
  return tree.GetIterator(key_bytes(key, length), length);
}
Obj get_value(NameTree& tree, CountedBytes key, int length) { return tree.GetValue(key_bytes(key, length), length); }
void put(NameTree& tree, CountedBytes key, int length, Obj value) { tree.Put(key_bytes(key, length), length, value); }
void erase_key(NameTree& tree, CountedBytes key, int length) { tree.Erase(key_bytes(key, length), length); }

}  // namespace

VLM_CLASS(NameTree) {
  c.add(function<"NameTree_Create", &NameTree::Create>());
  c.add(function<"NameTree_Find", &NameTree::Find>());
  // The object form is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_NameTree", Ctor<NameTree, Obj>, Ctor<NameTree, const NameTree&>>());
  c.add(method<"NameTree_IsValid", &NameTree::IsValid>());
  c.add(overloaded<"NameTree_GetIterator",
                   Method<static_cast<DictIterator (NameTree::*)() const>(&NameTree::GetIterator)>,
                   SelfFunction<&iterator_at>>());
  c.add(flat<"NameTree_GetValue", SelfFunction<&get_value>>());
  c.add(flat<"NameTree_Put", SelfFunction<&put>>());
  c.add(overloaded<"NameTree_Erase", Method<static_cast<void (NameTree::*)(DictIterator&)>(&NameTree::Erase)>,
                   SelfFunction<&erase_key>>());
  c.add(method<"NameTree_GetSDFObj", &NameTree::GetSDFObj>());
  c.deletes<NameTree>();
}

}  // namespace vlm
