// korvane::PDF::Annots::Screen: screens, their title, action and appearance
// characteristics.
#include "Headers/PDF/Annots/Screen.h"

#include "binding/interactive/AppearanceCharacteristics.h"
#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Screen;

// Binds Screen for PHP: its own title and action functions, then the functions and constants it
// shares with widgets.
VLM_CLASS(Screen) {
  c.add(view_constructors_or_none<"new_Screen", Screen>());
  c.add(function<"Screen_Create", &Screen::Create>());
  c.add(method<"Screen_GetTitle", &Screen::GetTitle>());
  c.add(method<"Screen_SetTitle", &Screen::SetTitle>());
  c.add(method<"Screen_GetAction", &Screen::GetAction>());
  c.add(method<"Screen_SetAction", &Screen::SetAction>());
  // The prefix is joined at compile time: "Screen" and "_GetFitFull" give Screen_GetFitFull, 17
  // characters in an array of 7 + 12 - 1 = 18.
  bind_appearance_characteristics<"Screen", Screen>(c);

  appearance_constants<"Screen", Screen>(c);
  c.deletes<Screen>();
}

}  // namespace vlm
