// korvane::PDF::Annots::Markup: what every markup annotation has: title,
// subject, creation date, opacity, popup, border effect, interior colour,
// content rectangle and padding. Any markup class's resource is taken.
#include "Headers/PDF/Annots/Markup.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::Rect;
using korvane::PDF::Annots::Markup;

namespace {
// The shorter forms fill in the defaults.
void effect_none(Markup& m) { m.SetBorderEffect(); }
void intensity_0(Markup& m) { m.SetBorderEffectIntensity(); }
}  // namespace

VLM_CLASS(Markup) {
  c.add(view_constructors_or_none<"new_Markup", Markup>());
  c.add(method<"Markup_GetTitle", &Markup::GetTitle>());
  // One form, chosen by the dispatcher all the same: the title must be a PHP string.
  c.add(overloaded<"Markup_SetTitle", Method<static_cast<void (Markup::*)(const UString&)>(&Markup::SetTitle)>>());
  c.add(method<"Markup_GetPopup", &Markup::GetPopup>());
  c.add(method<"Markup_SetPopup", &Markup::SetPopup>());
  c.add(method<"Markup_GetOpacity", &Markup::GetOpacity>());
  c.add(method<"Markup_SetOpacity", &Markup::SetOpacity>());
  c.add(method<"Markup_GetSubject", &Markup::GetSubject>());
  c.add(method<"Markup_SetSubject", &Markup::SetSubject>());
  c.add(method<"Markup_GetCreationDates", &Markup::GetCreationDates>());
  c.add(method<"Markup_SetCreationDates", &Markup::SetCreationDates>());
  c.add(method<"Markup_GetBorderEffect", &Markup::GetBorderEffect>());
  c.add(overloaded<"Markup_SetBorderEffect", SelfFunction<&effect_none>, Method<&Markup::SetBorderEffect>>());
  c.add(method<"Markup_GetBorderEffectIntensity", &Markup::GetBorderEffectIntensity>());
  c.add(overloaded<"Markup_SetBorderEffectIntensity", SelfFunction<&intensity_0>,
                   Method<&Markup::SetBorderEffectIntensity>>());
  c.add(method<"Markup_GetInteriorColor", &Markup::GetInteriorColor>());
  c.add(method<"Markup_GetInteriorColorCompNum", &Markup::GetInteriorColorCompNum>());
  c.add(method<"Markup_SetInteriorColor", &Markup::SetInteriorColor>());
  c.add(method<"Markup_GetContentRect", &Markup::GetContentRect>());
  c.add(method<"Markup_SetContentRect", &Markup::SetContentRect>());
  c.add(method<"Markup_GetPadding", &Markup::GetPadding>());
  // The rectangle is tried first, so PHP null lands on it; a number must be a PHP float.
  c.add(overloaded<"Markup_SetPadding", Method<static_cast<void (Markup::*)(const Rect&)>(&Markup::SetPadding)>,
                   Method<static_cast<void (Markup::*)(double)>(&Markup::SetPadding)>>());

  c.constant("Markup_e_None", Markup::e_None);
  c.constant("Markup_e_Cloudy", Markup::e_Cloudy);
  c.deletes<Markup>();
}

}  // namespace vlm
