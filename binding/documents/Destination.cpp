// korvane::PDF::Destination: the eight explicit destinations made from a
// page, the view of a destination object, its page and objects.
#include "Headers/PDF/Destination.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Destination;
using korvane::SDF::Obj;

VLM_CLASS(Destination) {
  c.add(function<"Destination_CreateXYZ", &Destination::CreateXYZ>());
  c.add(function<"Destination_CreateFit", &Destination::CreateFit>());
  c.add(function<"Destination_CreateFitH", &Destination::CreateFitH>());
  c.add(function<"Destination_CreateFitV", &Destination::CreateFitV>());
  c.add(function<"Destination_CreateFitR", &Destination::CreateFitR>());
  c.add(function<"Destination_CreateFitB", &Destination::CreateFitB>());
  c.add(function<"Destination_CreateFitBH", &Destination::CreateFitBH>());
  c.add(function<"Destination_CreateFitBV", &Destination::CreateFitBV>());
  // The copy is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Destination", Ctor<Destination>, Ctor<Destination, const Destination&>,
                   Ctor<Destination, QVX_Destination>, Ctor<Destination, Obj>>());
  c.add(method<"Destination_IsValid", &Destination::IsValid>());
  c.add(method<"Destination_GetFitType", &Destination::GetFitType>());
  c.add(method<"Destination_GetPage", &Destination::GetPage>());
  c.add(method<"Destination_SetPage", &Destination::SetPage>());
  c.add(method<"Destination_GetSDFObj", &Destination::GetSDFObj>());
  c.add(method<"Destination_GetExplicitDestObj", &Destination::GetExplicitDestObj>());
  // The raw handle: a copy in a box of its own; storing one makes the
  // destination view another, with no core call.
  member<"Destination_mp_dest_set", "Destination_mp_dest_get", &Destination::mp_dest>(c);

  c.constant("Destination_e_XYZ", Destination::e_XYZ);
  c.constant("Destination_e_Fit", Destination::e_Fit);
  c.constant("Destination_e_FitH", Destination::e_FitH);
  c.constant("Destination_e_FitV", Destination::e_FitV);
  c.constant("Destination_e_FitR", Destination::e_FitR);
  c.constant("Destination_e_FitB", Destination::e_FitB);
  c.constant("Destination_e_FitBH", Destination::e_FitBH);
  c.constant("Destination_e_FitBV", Destination::e_FitBV);
  c.deletes<Destination>();
  boxes<QVX_Destination>();
}

}  // namespace vlm
