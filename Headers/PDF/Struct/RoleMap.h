// korvane::PDF::Struct::RoleMap: a view of a structure tree's role map, the
// dictionary that maps structure types to the types they stand for. It owns
// nothing and releases nothing; it is usable while its document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {
namespace Struct {

class RoleMap {
 public:
  RoleMap(SDF::Obj dict) : mp_map(nullptr) { Check(QVX_RoleMapCreate(dict.mp_obj, &mp_map)); }
  // Takes a handle the core gave out; no core call.
  RoleMap(QVX_RoleMap impl) : mp_map(impl) {}
  RoleMap(const RoleMap& other) : mp_map(nullptr) { Check(QVX_RoleMapCopy(other.mp_map, &mp_map)); }
  // Nothing assigns one role map to another.
  RoleMap& operator=(const RoleMap&) = delete;

  bool IsValid() const { return Answer(QVX_RoleMapIsValid, mp_map); }
  // The type `type` maps to directly; null when it maps to none. The core
  // keeps the text.
  const char* GetDirectMap(const char* type) const {
    const char* result = nullptr;
    Check(QVX_RoleMapGetDirectMap(mp_map, type, &result));
    return result;
  }
  SDF::Obj GetSDFObj() const {
    return SDF::MadeObj([&](QVX_Obj* out) { return QVX_RoleMapGetSDFObj(mp_map, out); });
  }

  QVX_RoleMap mp_map;
};

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane
