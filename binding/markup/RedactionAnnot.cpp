// korvane::PDF::Annots::RedactionAnnot: areas marked for redaction, their
// quadrilaterals, overlay text and its appearance, repetition, justification
// and overlay form.
#include "Headers/PDF/Annots/RedactionAnnot.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::RedactionAnnot;

namespace {
// The shorter forms fill in the defaults: no repetition, left-justified.
void repeat_off(RedactionAnnot& r) { r.SetUseRepeat(); }
// A pointer to a member function does not carry its default arguments, so with SetQuadForm bound
// alone a script would have to pass the form each time; the call made here lets the C++ default
// apply.
void left_justified(RedactionAnnot& r) { r.SetQuadForm(); }
}  // namespace

// Methods named without a cast must have a single overload: a second GetQuadPoint, say, would make
// the template argument ambiguous and need a static_cast to pick one.
VLM_CLASS(RedactionAnnot) {
  c.add(view_constructors_or_none<"new_RedactionAnnot", RedactionAnnot>());
  // Create is static and so goes in through function: its first script argument is not an
  // annotation, as it is for the entries added with method.
  c.add(function<"RedactionAnnot_Create", &RedactionAnnot::Create>());
  c.add(method<"RedactionAnnot_GetQuadPointCount", &RedactionAnnot::GetQuadPointCount>());
  c.add(method<"RedactionAnnot_GetQuadPoint", &RedactionAnnot::GetQuadPoint>());
  c.add(method<"RedactionAnnot_SetQuadPoint", &RedactionAnnot::SetQuadPoint>());
  c.add(method<"RedactionAnnot_GetAppFormXO", &RedactionAnnot::GetAppFormXO>());
  c.add(method<"RedactionAnnot_SetAppFormXO", &RedactionAnnot::SetAppFormXO>());
  c.add(method<"RedactionAnnot_GetOverlayText", &RedactionAnnot::GetOverlayText>());
  c.add(method<"RedactionAnnot_SetOverlayText", &RedactionAnnot::SetOverlayText>());
  c.add(method<"RedactionAnnot_GetUseRepeat", &RedactionAnnot::GetUseRepeat>());
  // The number of arguments picks the form: with the annotation alone repeat_off runs, and with a
  // value after it that value goes to SetUseRepeat.
  c.add(overloaded<"RedactionAnnot_SetUseRepeat", SelfFunction<&repeat_off>, Method<&RedactionAnnot::SetUseRepeat>>());
  c.add(method<"RedactionAnnot_GetOverlayTextAppearance", &RedactionAnnot::GetOverlayTextAppearance>());
  c.add(method<"RedactionAnnot_SetOverlayTextAppearance", &RedactionAnnot::SetOverlayTextAppearance>());
  c.add(method<"RedactionAnnot_GetQuadForm", &RedactionAnnot::GetQuadForm>());
  c.add(
      overloaded<"RedactionAnnot_SetQuadForm", SelfFunction<&left_justified>, Method<&RedactionAnnot::SetQuadForm>>());

  c.constant("RedactionAnnot_e_LeftJustified", RedactionAnnot::e_LeftJustified);
  c.constant("RedactionAnnot_e_Centered", RedactionAnnot::e_Centered);
  c.constant("RedactionAnnot_e_RightJustified", RedactionAnnot::e_RightJustified);
  c.constant("RedactionAnnot_e_None", RedactionAnnot::e_None);
  c.deletes<RedactionAnnot>();
}

}  // namespace vlm
