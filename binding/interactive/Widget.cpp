// korvane::PDF::Annots::Widget: widgets, made for fields, their field,
// highlighting, action and appearance characteristics.
#include "Headers/PDF/Annots/Widget.h"

#include "binding/interactive/AppearanceCharacteristics.h"
#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Widget;

namespace {
// The shorter form sets the inverting highlight.
void highlight_invert(Widget& w) { w.SetHighlightingMode(); }
}  // namespace

VLM_CLASS(Widget) {
  c.add(view_constructors_or_none<"new_Widget", Widget>());
  c.add(function<"Widget_Create", &Widget::Create>());
  c.add(method<"Widget_GetField", &Widget::GetField>());
  c.add(method<"Widget_GetHighlightingMode", &Widget::GetHighlightingMode>());
  // SetHighlightingMode has a default argument, which a member pointer cannot carry. The call
  // without a mode therefore goes to highlight_invert, the call with one straight to the member
  // function.
  c.add(overloaded<"Widget_SetHighlightingMode", SelfFunction<&highlight_invert>,
                   Method<&Widget::SetHighlightingMode>>());
  c.add(method<"Widget_GetAction", &Widget::GetAction>());
  c.add(method<"Widget_SetAction", &Widget::SetAction>());
  // These functions are inherited, so their member pointers name the base template as their class.
  // OwnMethod takes the object as a Widget instead, which is why the class is passed along with
  // the prefix.
  bind_appearance_characteristics<"Widget", Widget>(c);

  c.constant("Widget_e_none", Widget::e_none);
  c.constant("Widget_e_invert", Widget::e_invert);
  c.constant("Widget_e_outline", Widget::e_outline);
  c.constant("Widget_e_push", Widget::e_push);
  c.constant("Widget_e_toggle", Widget::e_toggle);
  appearance_constants<"Widget", Widget>(c);
  c.deletes<Widget>();
}

}  // namespace vlm
