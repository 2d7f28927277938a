// korvane::PDF::ColorPt: colour values, their components, and their raw
// structure (colorpt_m_c_get and _set copy its five words; the core refuses
// storage that a second holder released).
#include "Headers/PDF/ColorPt.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::ColorPt;

namespace {
// The shorter forms fill in 0 for the components left out.
void set_0(ColorPt& c) { c.Set(0, 0, 0, 0); }
void set_1(ColorPt& c, double x) { c.Set(x, 0, 0, 0); }
void set_2(ColorPt& c, double x, double y) { c.Set(x, y, 0, 0); }
void set_3(ColorPt& c, double x, double y, double z) { c.Set(x, y, z, 0); }
}  // namespace

VLM_CLASS(ColorPt) {
  // The copy is tried before the numbers, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_ColorPt", Ctor<ColorPt>, Ctor<ColorPt, const ColorPt&>, Ctor<ColorPt, double>,
                   Ctor<ColorPt, double, double>, Ctor<ColorPt, double, double, double>,
                   Ctor<ColorPt, double, double, double, double>>());
  c.add(overloaded<"ColorPt_Set", SelfFunction<&set_0>, SelfFunction<&set_1>,
                   Method<static_cast<void (ColorPt::*)(int, double)>(&ColorPt::Set)>, SelfFunction<&set_2>,
                   SelfFunction<&set_3>,
                   Method<static_cast<void (ColorPt::*)(double, double, double, double)>(&ColorPt::Set)>>());
  c.add(method<"ColorPt_Get", &ColorPt::Get>());
  c.add(method<"ColorPt_SetColorantNum", &ColorPt::SetColorantNum>());
  c.add(method<"ColorPt_Destroy", &ColorPt::Destroy>());
  member<"ColorPt_m_c_set", "ColorPt_m_c_get", &ColorPt::m_c>(c);
  c.deletes<ColorPt>();
  boxes<QVX_ColorPt>();
}

}  // namespace vlm
