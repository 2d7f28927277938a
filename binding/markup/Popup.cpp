// korvane::PDF::Annots::Popup: popups, their parent and open state.
#include "Headers/PDF/Annots/Popup.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Popup;

// Binds popup annotations. Popup_Create is called without a popup resource, while the parent and
// open-state entries take one as their first argument and act on the popup it holds.
VLM_CLASS(Popup) {
  c.add(view_constructors_or_none<"new_Popup", Popup>());
  c.add(function<"Popup_Create", &Popup::Create>());
  c.add(method<"Popup_GetParent", &Popup::GetParent>());
  c.add(method<"Popup_SetParent", &Popup::SetParent>());
  c.add(method<"Popup_IsOpen", &Popup::IsOpen>());
  c.add(method<"Popup_SetOpen", &Popup::SetOpen>());
  c.deletes<Popup>();
}

}  // namespace vlm
