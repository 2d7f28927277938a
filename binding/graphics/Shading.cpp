// korvane::PDF::Shading: shadings read from their objects, their entries,
// colours at a parameter, coordinates, domain and matrix, and the raw handle.
#include "Headers/PDF/Shading.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using korvane::PDF::Shading;
using korvane::SDF::Obj;

namespace {
// Gives PHP the Shading class. Three small helpers wrap the coordinate and domain results in
// Numbers, and the class block registers the constructors, the readers, the raw handle's accessors
// and the shading type constants. A call to a helper-backed function goes through SelfFunction,
// which hands the Shading to the helper; the other readers are bound straight to their member
// functions. Script names are flat and carry the class name as prefix, as in Shading_GetType.
Numbers coords_axial(Shading& s) { return Numbers{s.GetCoordsAxial()}; }
Numbers coords_radial(Shading& s) { return Numbers{s.GetCoordsRadial()}; }
Numbers domain(Shading& s) { return Numbers{s.GetDomain()}; }
}  // namespace

VLM_CLASS(Shading) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Shading", Ctor<Shading>, Ctor<Shading, Obj>, Ctor<Shading, const Shading&>,
                   Ctor<Shading, QVX_Shading>>());
  c.add(method<"Shading_GetType", &Shading::GetType>());
  c.add(method<"Shading_GetSDFObj", &Shading::GetSDFObj>());
  c.add(method<"Shading_GetBaseColorSpace", &Shading::GetBaseColorSpace>());
  c.add(method<"Shading_HasBBox", &Shading::HasBBox>());
  c.add(method<"Shading_GetBBox", &Shading::GetBBox>());
  c.add(method<"Shading_HasBackground", &Shading::HasBackground>());
  c.add(method<"Shading_GetBackground", &Shading::GetBackground>());
  c.add(method<"Shading_GetAntialias", &Shading::GetAntialias>());
  c.add(method<"Shading_GetParamStart", &Shading::GetParamStart>());
  c.add(method<"Shading_GetParamEnd", &Shading::GetParamEnd>());
  c.add(method<"Shading_IsExtendStart", &Shading::IsExtendStart>());
  c.add(method<"Shading_IsExtendEnd", &Shading::IsExtendEnd>());
  // GetColor is overloaded, so its bare address has no single type and cannot be a template
  // argument; each cast picks one form. One number after the object selects the first, two numbers
  // the second.
  c.add(overloaded<"Shading_GetColor", Method<static_cast<korvane::PDF::ColorPt (Shading::*)(double)>(&Shading::GetColor)>,
                   Method<static_cast<korvane::PDF::ColorPt (Shading::*)(double, double)>(&Shading::GetColor)>>());
  // The next three go through the helpers above because their results have to become Numbers
  // before they are returned.
  c.add(flat<"Shading_GetCoordsAxial", SelfFunction<&coords_axial>>());
  c.add(flat<"Shading_GetCoordsRadial", SelfFunction<&coords_radial>>());
  c.add(flat<"Shading_GetDomain", SelfFunction<&domain>>());
  c.add(method<"Shading_GetMatrix", &Shading::GetMatrix>());
  c.add(method<"Shading_Destroy", &Shading::Destroy>());
  // A data member, not a function, so it is bound by a pair of names: the setter's first, then the
  // getter's.
  member<"Shading_mp_shade_set", "Shading_mp_shade_get", &Shading::mp_shade>(c);

  c.constant("Shading_e_function_shading", Shading::e_function_shading);
  c.constant("Shading_e_axial_shading", Shading::e_axial_shading);
  c.constant("Shading_e_radial_shading", Shading::e_radial_shading);
  c.constant("Shading_e_free_gouraud_shading", Shading::e_free_gouraud_shading);
  c.constant("Shading_e_lattice_gouraud_shading", Shading::e_lattice_gouraud_shading);
  c.constant("Shading_e_coons_shading", Shading::e_coons_shading);
  c.constant("Shading_e_tensor_shading", Shading::e_tensor_shading);
  c.constant("Shading_e_null", Shading::e_null);
  c.deletes<Shading>();
  boxes<QVX_Shading>();
}

}  // namespace vlm
