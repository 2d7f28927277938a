// korvane::PDF::Annots::LineAnnot: lines, their points, ending styles,
// leader lines, caption and intent; polylines and polygons reach the same
// functions.
#include "Headers/PDF/Annots/LineAnnot.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::LineAnnot;

// Binds LineAnnot for PHP: construction and the static Create, then getter and setter pairs for
// the points, styles, leader line, caption and intent, then the constants those setters take. Each
// pair is bound straight to member functions, so a script call goes to the library with no helper
// in between. The polyline and polygon bindings do not repeat these functions; scripts use the
// LineAnnot names on such objects.
VLM_CLASS(LineAnnot) {
  c.add(view_constructors_or_none<"new_LineAnnot", LineAnnot>());
  c.add(function<"LineAnnot_Create", &LineAnnot::Create>());
  // None of these names is overloaded, so a bare member address is enough and no cast is needed. A
  // second overload added to the class would make the address ambiguous and stop the binding from
  // compiling.
  c.add(method<"LineAnnot_GetStartPoint", &LineAnnot::GetStartPoint>());
  c.add(method<"LineAnnot_SetStartPoint", &LineAnnot::SetStartPoint>());
  c.add(method<"LineAnnot_GetEndPoint", &LineAnnot::GetEndPoint>());
  c.add(method<"LineAnnot_SetEndPoint", &LineAnnot::SetEndPoint>());
  c.add(method<"LineAnnot_GetStartStyle", &LineAnnot::GetStartStyle>());
  c.add(method<"LineAnnot_SetStartStyle", &LineAnnot::SetStartStyle>());
  c.add(method<"LineAnnot_GetEndStyle", &LineAnnot::GetEndStyle>());
  c.add(method<"LineAnnot_SetEndStyle", &LineAnnot::SetEndStyle>());
  c.add(method<"LineAnnot_GetLeaderLineLength", &LineAnnot::GetLeaderLineLength>());
  c.add(method<"LineAnnot_SetLeaderLineLength", &LineAnnot::SetLeaderLineLength>());
  c.add(method<"LineAnnot_GetLeaderLineExtensionLength", &LineAnnot::GetLeaderLineExtensionLength>());
  c.add(method<"LineAnnot_SetLeaderLineExtensionLength", &LineAnnot::SetLeaderLineExtensionLength>());
  c.add(method<"LineAnnot_GetShowCaption", &LineAnnot::GetShowCaption>());
  c.add(method<"LineAnnot_SetShowCaption", &LineAnnot::SetShowCaption>());
  c.add(method<"LineAnnot_GetIntentType", &LineAnnot::GetIntentType>());
  c.add(method<"LineAnnot_SetIntentType", &LineAnnot::SetIntentType>());
  c.add(method<"LineAnnot_GetLeaderLineOffset", &LineAnnot::GetLeaderLineOffset>());
  c.add(method<"LineAnnot_SetLeaderLineOffset", &LineAnnot::SetLeaderLineOffset>());
  c.add(method<"LineAnnot_GetCaptionPosition", &LineAnnot::GetCaptionPosition>());
  c.add(method<"LineAnnot_SetCaptionPosition", &LineAnnot::SetCaptionPosition>());
  c.add(method<"LineAnnot_GetTextHOffset", &LineAnnot::GetTextHOffset>());
  c.add(method<"LineAnnot_SetTextHOffset", &LineAnnot::SetTextHOffset>());
  c.add(method<"LineAnnot_GetTextVOffset", &LineAnnot::GetTextVOffset>());
  c.add(method<"LineAnnot_SetTextVOffset", &LineAnnot::SetTextVOffset>());

  // The constants of several enumerations share one prefix and one flat list. By their names they
  // fall into ending styles, intents and caption positions, so e_None and e_null are separate
  // entries: pass a setter only constants of its own enumeration.
  c.constant("LineAnnot_e_Square", LineAnnot::e_Square);
  c.constant("LineAnnot_e_Circle", LineAnnot::e_Circle);
  c.constant("LineAnnot_e_Diamond", LineAnnot::e_Diamond);
  c.constant("LineAnnot_e_OpenArrow", LineAnnot::e_OpenArrow);
  c.constant("LineAnnot_e_ClosedArrow", LineAnnot::e_ClosedArrow);
  c.constant("LineAnnot_e_Butt", LineAnnot::e_Butt);
  c.constant("LineAnnot_e_ROpenArrow", LineAnnot::e_ROpenArrow);
  c.constant("LineAnnot_e_RClosedArrow", LineAnnot::e_RClosedArrow);
  c.constant("LineAnnot_e_Slash", LineAnnot::e_Slash);
  c.constant("LineAnnot_e_None", LineAnnot::e_None);
  c.constant("LineAnnot_e_Unknown", LineAnnot::e_Unknown);
  c.constant("LineAnnot_e_LineArrow", LineAnnot::e_LineArrow);
  c.constant("LineAnnot_e_LineDimension", LineAnnot::e_LineDimension);
  c.constant("LineAnnot_e_null", LineAnnot::e_null);
  c.constant("LineAnnot_e_Inline", LineAnnot::e_Inline);
  c.constant("LineAnnot_e_Top", LineAnnot::e_Top);
  c.deletes<LineAnnot>();
}

}  // namespace vlm
