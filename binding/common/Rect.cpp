// korvane::PDF::Rect.
#include "Headers/PDF/Rect.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Rect;
using korvane::SDF::Obj;

namespace {
// rect_update with the rectangle alone writes back to the bound array.
bool update_bound(Rect& rect) { return rect.Update(); }
}  // namespace

VLM_CLASS(Rect) {
  // A single argument may be an Obj or another rectangle, and its type decides between them.
  c.add(overloaded<"new_Rect", Ctor<Rect>, Ctor<Rect, Obj>, Ctor<Rect, const Rect&>,
                   Ctor<Rect, double, double, double, double>>());
  c.add(method<"Rect_Attach", &Rect::Attach>());
  // The choice goes by argument count: the rectangle alone runs update_bound, and a rectangle with
  // one more argument runs Rect::Update itself. The wrapper is needed because a member pointer
  // does not carry default arguments, so the short call has to be spelled out in C++.
  c.add(by_count<"Rect_Update", SelfFunction<&update_bound>, Method<&Rect::Update>>());
  c.add(method<"Rect_Set", &Rect::Set>());
  c.add(method<"Rect_Width", &Rect::Width>());
  c.add(method<"Rect_Height", &Rect::Height>());
  c.add(method<"Rect_Contains", &Rect::Contains>());
  c.add(method<"Rect_IntersectRect", &Rect::IntersectRect>());
  // The casts pick one overload each, since the bare name Inflate is ambiguous: one number, or
  // two.
  c.add(overloaded<"Rect_Inflate", Method<static_cast<void (Rect::*)(double)>(&Rect::Inflate)>,
                   Method<static_cast<void (Rect::*)(double, double)>(&Rect::Inflate)>>());
  c.add(method<"Rect_Normalize", &Rect::Normalize>());
  c.add(method<"Rect_GetX1", &Rect::GetX1>());
  c.add(method<"Rect_GetY1", &Rect::GetY1>());
  c.add(method<"Rect_GetX2", &Rect::GetX2>());
  c.add(method<"Rect_GetY2", &Rect::GetY2>());
  c.add(method<"Rect_SetX1", &Rect::SetX1>());
  c.add(method<"Rect_SetY1", &Rect::SetY1>());
  c.add(method<"Rect_SetX2", &Rect::SetX2>());
  c.add(method<"Rect_SetY2", &Rect::SetY2>());
  c.deletes<Rect>();
}

}  // namespace vlm
