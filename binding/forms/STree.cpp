// korvane::PDF::Struct::STree: the root of a document's structure tree,
// made, its top-level elements counted, fetched and inserted, the element
// of an identifier, and its role and class maps.
#include "Headers/PDF/Struct/STree.h"
#include "Headers/PDF/Struct/SElement.h"

#include "binding/runtime/ValueHolder.h"

#include <stdexcept>
#include <string>

namespace vlm {
using korvane::PDF::Struct::SElement;
using korvane::PDF::Struct::STree;
using korvane::SDF::Obj;

namespace {
// An identifier's bytes, PHP null being the null address of no bytes.
struct IdBytes {
  const char* bytes = nullptr;
  size_t length = 0;
};
}  // namespace

template <>
struct Arg<IdBytes> {
  IdBytes value;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    if ((*slot)->type == IS_NULL) return true;
    zval* s = arg_string(slot);
    value.bytes = s->value.str.val;
    value.length = s->value.str.len > 0 ? static_cast<size_t>(s->value.str.len) : 0;
    return true;
  }
  void make() {}
  IdBytes get() { return value; }
};

namespace {
// The length the core receives must lie within the identifier's bytes.
SElement get_element(STree& tree, IdBytes id, int length) {
  if (length < 0 || static_cast<size_t>(length) > id.length)
    throw std::length_error("length " + std::to_string(length) + " is outside the identifier's " +
                            std::to_string(id.length) + " bytes");
  return tree.GetElement(id.bytes, length);
}
}  // namespace

VLM_CLASS(STree) {
  // The copy is tried before the object, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_STree", Ctor<STree>, Ctor<STree, const STree&>, Ctor<STree, Obj>, Ctor<STree, QVX_STree>>());
  c.add(function<"STree_Create", &STree::Create>());
  c.add(method<"STree_Insert", &STree::Insert>());
  c.add(method<"STree_IsValid", &STree::IsValid>());
  c.add(method<"STree_GetNumKids", &STree::GetNumKids>());
  c.add(method<"STree_GetKid", &STree::GetKid>());
  c.add(flat<"STree_GetElement", SelfFunction<&get_element>>());
  c.add(method<"STree_GetRoleMap", &STree::GetRoleMap>());
  c.add(method<"STree_GetClassMap", &STree::GetClassMap>());
  c.add(method<"STree_GetSDFObj", &STree::GetSDFObj>());
  c.deletes<STree>();
  boxes<QVX_STree>();
}

}  // namespace vlm
