// korvane::PDF::Highlights::Highlight: a plain record of page number,
// position and length, made and edited by scripts.
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using Highlight = korvane::PDF::Highlights::Highlight;

VLM_CLASS(Highlight) {
  // The copy is tried before the numbers, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Highlight", Ctor<Highlight>, Ctor<Highlight, const Highlight&>, Ctor<Highlight, int, int, int>>());
  member<"Highlight_page_num_set", "Highlight_page_num_get", &Highlight::page_num>(c);
  member<"Highlight_position_set", "Highlight_position_get", &Highlight::position>(c);
  member<"Highlight_length_set", "Highlight_length_get", &Highlight::length>(c);
  c.deletes<Highlight>();
}

}  // namespace vlm
