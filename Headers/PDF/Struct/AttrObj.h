// korvane::PDF::Struct::AttrObj: a view of an attribute object, attributes
// of structure elements under an owner name. It owns nothing and releases
// nothing; it is usable while its document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {
namespace Struct {

class AttrObj {
 public:
  // The null object gives an attribute object over the null handle.
  AttrObj(SDF::Obj dict = SDF::Obj()) : mp_obj(nullptr) { Check(QVX_AttrObjCreate(dict.mp_obj, &mp_obj)); }
  AttrObj(const AttrObj& other) : mp_obj(nullptr) { Check(QVX_AttrObjCopy(other.mp_obj, &mp_obj)); }
  // Nothing assigns one attribute object to another.
  AttrObj& operator=(const AttrObj&) = delete;

  // The owner name; null when there is none. The core keeps the text.
  const char* GetOwner() const {
    const char* result = nullptr;
    Check(QVX_AttrObjGetOwner(mp_obj, &result));
    return result;
  }
  SDF::Obj GetSDFObj() const {
    return SDF::MadeObj([&](QVX_Obj* out) { return QVX_AttrObjGetSDFObj(mp_obj, out); });
  }

  QVX_AttrObj mp_obj;
};

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane
