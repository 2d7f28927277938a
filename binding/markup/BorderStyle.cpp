// korvane::PDF::Annot::BorderStyle, known to scripts by its unqualified name:
// border styles with their style, width, corner radii and dash array. Each
// resource owns its core border style.
#include "Headers/PDF/Annot.h"
#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using BorderStyle = korvane::PDF::Annot::BorderStyle;

namespace {
// The dash crosses as an array of floats.
Numbers dash(BorderStyle& bs) { return Numbers{bs.GetDash()}; }
void set_dash(BorderStyle& bs, const Numbers& values) { bs.SetDash(values.values); }
}  // namespace

VLM_CLASS(BorderStyle) {
  // The raw handle is tried before the copy, so PHP null lands on it and is
  // refused there.
  c.add(overloaded<"new_BorderStyle", Ctor<BorderStyle>, Ctor<BorderStyle, QVX_AnnotBorderStyle>,
                   Ctor<BorderStyle, const BorderStyle&>, Ctor<BorderStyle, BorderStyle::Style, double>,
                   Ctor<BorderStyle, BorderStyle::Style, double, double>,
                   Ctor<BorderStyle, BorderStyle::Style, double, double, double>,
                   Ctor<BorderStyle, BorderStyle::Style, double, double, double, const Numbers&>>());
  c.add(method<"BorderStyle_Destroy", &BorderStyle::Destroy>());
  c.add(method<"BorderStyle_GetStyle", &BorderStyle::GetStyle>());
  c.add(method<"BorderStyle_SetStyle", &BorderStyle::SetStyle>());
  c.add(method<"BorderStyle_GetWidth", &BorderStyle::GetWidth>());
  c.add(method<"BorderStyle_SetWidth", &BorderStyle::SetWidth>());
  c.add(method<"BorderStyle_GetHR", &BorderStyle::GetHR>());
  c.add(method<"BorderStyle_SetHR", &BorderStyle::SetHR>());
  c.add(method<"BorderStyle_GetVR", &BorderStyle::GetVR>());
  c.add(method<"BorderStyle_SetVR", &BorderStyle::SetVR>());
  c.add(flat<"BorderStyle_GetDash", SelfFunction<&dash>>());
  c.add(flat<"BorderStyle_SetDash", SelfFunction<&set_dash>>());

  c.constant("BorderStyle_e_solid", BorderStyle::e_solid);
  c.constant("BorderStyle_e_dashed", BorderStyle::e_dashed);
  c.constant("BorderStyle_e_beveled", BorderStyle::e_beveled);
  c.constant("BorderStyle_e_inset", BorderStyle::e_inset);
  c.constant("BorderStyle_e_underline", BorderStyle::e_underline);
  c.deletes<BorderStyle>();
  boxes<QVX_AnnotBorderStyle>();
}

}  // namespace vlm
