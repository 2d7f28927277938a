// korvane::PDF::OCG::OCMD: optional-content membership dictionaries, made
// over groups with a policy, read (groups, expression, policy), and asked
// whether they are visible in a context.
#include "Headers/PDF/OCG/OCMD.h"

#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::PDF::OCG::OCMD;
using korvane::SDF::Obj;

VLM_CLASS(OCMD) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_OCMD", Ctor<OCMD, Obj>, Ctor<OCMD, const OCMD&>, Ctor<OCMD, QVX_OCMD>>());
  c.add(function<"OCMD_Create", &OCMD::Create>());
  c.add(method<"OCMD_IsValid", &OCMD::IsValid>());
  c.add(method<"OCMD_GetOCGs", &OCMD::GetOCGs>());
  c.add(method<"OCMD_GetVisibilityPolicy", &OCMD::GetVisibilityPolicy>());
  c.add(method<"OCMD_SetVisibilityPolicy", &OCMD::SetVisibilityPolicy>());
  c.add(method<"OCMD_GetVisibilityExpression", &OCMD::GetVisibilityExpression>());
  c.add(method<"OCMD_IsCurrentlyVisible", &OCMD::IsCurrentlyVisible>());
  c.add(method<"OCMD_GetSDFObj", &OCMD::GetSDFObj>());
  member<"OCMD_mp_obj_set", "OCMD_mp_obj_get", &OCMD::mp_obj>(c);
  c.constant("OCMD_e_AllOn", OCMD::e_AllOn);
  c.constant("OCMD_e_AnyOn", OCMD::e_AnyOn);
  c.constant("OCMD_e_AnyOff", OCMD::e_AnyOff);
  c.constant("OCMD_e_AllOff", OCMD::e_AllOff);
  c.deletes<OCMD>();
  boxes<QVX_OCMD>();
}

}  // namespace vlm
