// korvane::SDF::ObjSet: owns a core set of free-standing objects. The objects
// made in it are views (Obj) that stay valid while the set lives; releasing
// the set releases them all. A set is never copied.
#pragma once

#include <utility>

#include "Headers/Common/UString.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace SDF {

class ObjSet {
 public:
  // A set the core cannot make is reported, not left behind as a null set.
  ObjSet() { Check(QVX_ObjSetCreate(&mp_set)); }
  ObjSet(const ObjSet&) = delete;
  ObjSet& operator=(const ObjSet&) = delete;
  ~ObjSet() { Destroy(); }

  void Destroy() {
    if (mp_set) QVX_ObjSetDestroy(mp_set);
    mp_set = nullptr;
  }

  Obj CreateName(const char* name) {
    return Made([&](QVX_Obj* out) { return QVX_ObjSetCreateName(mp_set, name, out); });
  }
  Obj CreateArray() {
    return Made([&](QVX_Obj* out) { return QVX_ObjSetCreateArray(mp_set, out); });
  }
  Obj CreateBool(bool value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjSetCreateBool(mp_set, value ? 1 : 0, out); });
  }
  Obj CreateDict() {
    return Made([&](QVX_Obj* out) { return QVX_ObjSetCreateDict(mp_set, out); });
  }
  Obj CreateNull() {
    return Made([&](QVX_Obj* out) { return QVX_ObjSetCreateNull(mp_set, out); });
  }
  Obj CreateNumber(double value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjSetCreateNumber(mp_set, value, out); });
  }
  Obj CreateString(const UString& value) {
    return Made([&](QVX_Obj* out) { return QVX_ObjSetCreateString(mp_set, value.mp_string, out); });
  }

  QVX_ObjSet mp_set = nullptr;

 private:
  template <class Call>
  static Obj Made(Call&& call) {
    return MadeObj(std::forward<Call>(call));
  }
};

}  // namespace SDF
}  // namespace korvane
