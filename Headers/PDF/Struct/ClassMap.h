// korvane::PDF::Struct::ClassMap: a view of a structure tree's class map,
// the dictionary that maps class names to attribute objects. It owns
// nothing and releases nothing; it is usable while its document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {
namespace Struct {

class ClassMap {
 public:
  // The null object gives a class map over the null handle.
  ClassMap(SDF::Obj dict = SDF::Obj()) : mp_map(nullptr) { Check(QVX_ClassMapCreate(dict.mp_obj, &mp_map)); }
  // Takes a handle the core gave out; no core call.
  ClassMap(QVX_ClassMap impl) : mp_map(impl) {}
  ClassMap(const ClassMap& other) : mp_map(nullptr) { Check(QVX_ClassMapCopy(other.mp_map, &mp_map)); }
  ClassMap& operator=(const ClassMap& other) {
    Check(QVX_ClassMapCopy(other.mp_map, &mp_map));
    return *this;
  }

  bool IsValid() const { return Answer(QVX_ClassMapIsValid, mp_map); }
  SDF::Obj GetSDFObj() const {
    return SDF::MadeObj([&](QVX_Obj* out) { return QVX_ClassMapGetSDFObj(mp_map, out); });
  }

  QVX_ClassMap mp_map;
};

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane
