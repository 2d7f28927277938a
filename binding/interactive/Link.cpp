// korvane::PDF::Annots::Link: links, made with or without an action, their
// action, highlighting mode and quadrilaterals; URL texts normalised.
#include "Headers/PDF/Annots/Link.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Action;
using korvane::PDF::Rect;
using korvane::PDF::Annots::Link;
using korvane::SDF::SDFDoc;

// Binds Link for PHP: construction, creation with or without an action, the action, highlighting
// and quadrilateral functions, and the highlighting constants.
VLM_CLASS(Link) {
  c.add(view_constructors_or_none<"new_Link", Link>());
  // Both forms of Create are static, so the casts are to plain function pointers, not member
  // pointers. Document and rectangle select the first; an Action as third argument selects the
  // second.
  c.add(overloaded<"Link_Create", Function<static_cast<Link (*)(SDFDoc&, const Rect&)>(&Link::Create)>,
                   Function<static_cast<Link (*)(SDFDoc&, const Rect&, const Action&)>(&Link::Create)>>());
  c.add(method<"Link_RemoveAction", &Link::RemoveAction>());
  c.add(method<"Link_GetAction", &Link::GetAction>());
  c.add(method<"Link_SetAction", &Link::SetAction>());
  c.add(method<"Link_GetHighlightingMode", &Link::GetHighlightingMode>());
  c.add(method<"Link_SetHighlightingMode", &Link::SetHighlightingMode>());
  c.add(method<"Link_GetQuadPointCount", &Link::GetQuadPointCount>());
  c.add(method<"Link_GetQuadPoint", &Link::GetQuadPoint>());
  c.add(method<"Link_SetQuadPoint", &Link::SetQuadPoint>());
  // Static as well, so a script calls it without having a Link at hand.
  c.add(function<"Link_GetNormalizedUrl", &Link::GetNormalizedUrl>());

  c.constant("Link_e_none", Link::e_none);
  c.constant("Link_e_invert", Link::e_invert);
  c.constant("Link_e_outline", Link::e_outline);
  c.constant("Link_e_push", Link::e_push);
  c.deletes<Link>();
}

}  // namespace vlm
