// korvane::PDF::Annots::FreeText: free text, its default appearance (and the
// colours and size in it), quadding, callout line, intent and ending style.
#include "Headers/PDF/Annots/FreeText.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Point;
using korvane::PDF::Annots::FreeText;
using korvane::PDF::Annots::LineAnnot;

namespace {
// The shorter form sets the plain free-text intent.
void plain_intent(FreeText& f) { f.SetIntentName(); }
}  // namespace

VLM_CLASS(FreeText) {
  c.add(view_constructors_or_none<"new_FreeText", FreeText>());
  // Create is a static member, whose address is an ordinary function pointer, so it is bound with
  // function and takes no FreeText object. The method entries below need a FreeText first.
  c.add(function<"FreeText_Create", &FreeText::Create>());
  c.add(method<"FreeText_GetDefaultAppearance", &FreeText::GetDefaultAppearance>());
  c.add(method<"FreeText_SetDefaultAppearance", &FreeText::SetDefaultAppearance>());
  c.add(method<"FreeText_GetQuaddingFormat", &FreeText::GetQuaddingFormat>());
  c.add(method<"FreeText_SetQuaddingFormat", &FreeText::SetQuaddingFormat>());
  c.add(method<"FreeText_GetCalloutLinePoint1", &FreeText::GetCalloutLinePoint1>());
  c.add(method<"FreeText_GetCalloutLinePoint2", &FreeText::GetCalloutLinePoint2>());
  c.add(method<"FreeText_GetCalloutLinePoint3", &FreeText::GetCalloutLinePoint3>());
  // Two points or three: the casts pick the overload, and the number of arguments tells the two
  // forms apart in a script call.
  c.add(overloaded<"FreeText_SetCalloutLinePoints",
                   Method<static_cast<void (FreeText::*)(const Point&, const Point&)>(&FreeText::SetCalloutLinePoints)>,
                   Method<static_cast<void (FreeText::*)(const Point&, const Point&, const Point&)>(
                       &FreeText::SetCalloutLinePoints)>>());
  c.add(method<"FreeText_GetIntentName", &FreeText::GetIntentName>());
  // SetIntentName is one function with a default argument. A member pointer does not carry the
  // default, so the form without an argument needs plain_intent, which lets the compiler fill it
  // in.
  c.add(overloaded<"FreeText_SetIntentName", SelfFunction<&plain_intent>, Method<&FreeText::SetIntentName>>());
  c.add(method<"FreeText_GetEndingStyle", &FreeText::GetEndingStyle>());
  // The style can be given as a LineAnnot::EndingStyle value or as text. No ending style constants
  // are registered under the FreeText prefix; scripts take them from the LineAnnot ones, such as
  // LineAnnot_e_OpenArrow.
  c.add(overloaded<"FreeText_SetEndingStyle",
                   Method<static_cast<void (FreeText::*)(LineAnnot::EndingStyle)>(&FreeText::SetEndingStyle)>,
                   Method<static_cast<void (FreeText::*)(const char*)>(&FreeText::SetEndingStyle)>>());
  // The colours and the font size are part of the default appearance, so they share state with
  // FreeText_SetDefaultAppearance above: replacing the appearance text replaces them too, and the
  // order of such calls matters.
  c.add(method<"FreeText_SetTextColor", &FreeText::SetTextColor>());
  c.add(method<"FreeText_GetTextColor", &FreeText::GetTextColor>());
  c.add(method<"FreeText_GetTextColorCompNum", &FreeText::GetTextColorCompNum>());
  c.add(method<"FreeText_SetLineColor", &FreeText::SetLineColor>());
  c.add(method<"FreeText_GetLineColor", &FreeText::GetLineColor>());
  c.add(method<"FreeText_GetLineColorCompNum", &FreeText::GetLineColorCompNum>());
  c.add(method<"FreeText_SetFontSize", &FreeText::SetFontSize>());
  c.add(method<"FreeText_GetFontSize", &FreeText::GetFontSize>());

  c.constant("FreeText_e_FreeText", FreeText::e_FreeText);
  c.constant("FreeText_e_FreeTextCallout", FreeText::e_FreeTextCallout);
  c.constant("FreeText_e_FreeTextTypeWriter", FreeText::e_FreeTextTypeWriter);
  c.constant("FreeText_e_Unknown", FreeText::e_Unknown);
  c.deletes<FreeText>();
}

}  // namespace vlm
