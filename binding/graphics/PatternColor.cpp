// korvane::PDF::PatternColor: tiling and shading patterns read from their
// objects, their kind, matrix, shading and tiling entries, and the raw handle.
#include "Headers/PDF/PatternColor.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::PatternColor;
using korvane::SDF::Obj;

VLM_CLASS(PatternColor) {
  // The copy and the raw handle come before the object, as their order has it.
  c.add(overloaded<"new_PatternColor", Ctor<PatternColor>, Ctor<PatternColor, const PatternColor&>,
                   Ctor<PatternColor, QVX_PatternColor>, Ctor<PatternColor, Obj>>());
  c.add(method<"PatternColor_GetType", &PatternColor::GetType>());
  c.add(method<"PatternColor_GetSDFObj", &PatternColor::GetSDFObj>());
  c.add(method<"PatternColor_GetMatrix", &PatternColor::GetMatrix>());
  c.add(method<"PatternColor_GetShading", &PatternColor::GetShading>());
  c.add(method<"PatternColor_GetTilingType", &PatternColor::GetTilingType>());
  c.add(method<"PatternColor_GetBBox", &PatternColor::GetBBox>());
  c.add(method<"PatternColor_GetXStep", &PatternColor::GetXStep>());
  c.add(method<"PatternColor_GetYStep", &PatternColor::GetYStep>());
  c.add(method<"PatternColor_Destroy", &PatternColor::Destroy>());
  member<"PatternColor_mp_pc_set", "PatternColor_mp_pc_get", &PatternColor::mp_pc>(c);

  c.constant("PatternColor_e_uncolored_tiling_pattern", PatternColor::e_uncolored_tiling_pattern);
  c.constant("PatternColor_e_colored_tiling_pattern", PatternColor::e_colored_tiling_pattern);
  c.constant("PatternColor_e_shading", PatternColor::e_shading);
  c.constant("PatternColor_e_null", PatternColor::e_null);
  c.constant("PatternColor_e_constant_spacing", PatternColor::e_constant_spacing);
  c.constant("PatternColor_e_no_distortion", PatternColor::e_no_distortion);
  c.constant("PatternColor_e_constant_spacing_fast_fill", PatternColor::e_constant_spacing_fast_fill);
  c.deletes<PatternColor>();
  boxes<QVX_PatternColor>();
}

}  // namespace vlm
