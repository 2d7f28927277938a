// korvane::PDF::Annots::RubberStamp: stamps and their icon.
#include "Headers/PDF/Annots/RubberStamp.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Rect;
using korvane::PDF::Annots::RubberStamp;
using korvane::SDF::SDFDoc;

namespace {
// The shorter forms fill in the draft icon.
RubberStamp create_draft(SDFDoc& doc, const Rect& pos) { return RubberStamp::Create(doc, pos); }
// SetIcon has an enum and a string overload, so this empty call must match just one of them; a
// default argument on both would make it ambiguous.
void icon_draft(RubberStamp& s) { s.SetIcon(); }
}  // namespace

VLM_CLASS(RubberStamp) {
  c.add(view_constructors_or_none<"new_RubberStamp", RubberStamp>());
  // Two arguments, document and rectangle, reach create_draft; with an icon as the third the call
  // goes to RubberStamp::Create itself, whose pointer cannot carry the default.
  c.add(overloaded<"RubberStamp_Create", Function<&create_draft>, Function<&RubberStamp::Create>>());
  c.add(method<"RubberStamp_GetIcon", &RubberStamp::GetIcon>());
  c.add(method<"RubberStamp_GetIconName", &RubberStamp::GetIconName>());
  // The stamp alone selects icon_draft. The other two forms both take one value more, so the kind
  // of that value has to tell them apart, with the enum form tried ahead of the string. Each cast
  // picks one overload of SetIcon, whose bare address would be ambiguous.
  c.add(overloaded<"RubberStamp_SetIcon", SelfFunction<&icon_draft>,
                   Method<static_cast<void (RubberStamp::*)(RubberStamp::Icon)>(&RubberStamp::SetIcon)>,
                   Method<static_cast<void (RubberStamp::*)(const char*)>(&RubberStamp::SetIcon)>>());

  // The values are read from the enumerators, so a renumbered enum in the header needs no change
  // here.
  c.constant("RubberStamp_e_Approved", RubberStamp::e_Approved);
  c.constant("RubberStamp_e_Experimental", RubberStamp::e_Experimental);
  c.constant("RubberStamp_e_NotApproved", RubberStamp::e_NotApproved);
  c.constant("RubberStamp_e_AsIs", RubberStamp::e_AsIs);
  c.constant("RubberStamp_e_Expired", RubberStamp::e_Expired);
  c.constant("RubberStamp_e_NotForPublicRelease", RubberStamp::e_NotForPublicRelease);
  c.constant("RubberStamp_e_Confidential", RubberStamp::e_Confidential);
  c.constant("RubberStamp_e_Final", RubberStamp::e_Final);
  c.constant("RubberStamp_e_Sold", RubberStamp::e_Sold);
  c.constant("RubberStamp_e_Departmental", RubberStamp::e_Departmental);
  c.constant("RubberStamp_e_ForComment", RubberStamp::e_ForComment);
  c.constant("RubberStamp_e_TopSecret", RubberStamp::e_TopSecret);
  c.constant("RubberStamp_e_ForPublicRelease", RubberStamp::e_ForPublicRelease);
  c.constant("RubberStamp_e_Draft", RubberStamp::e_Draft);
  c.constant("RubberStamp_e_Unknown", RubberStamp::e_Unknown);
  c.deletes<RubberStamp>();
}

}  // namespace vlm
