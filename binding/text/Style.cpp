// korvane::PDF::TextExtractor::Style: the style a glyph, word or line is
// shown in, and its raw structure (style_mp_style_get and _set copy its one
// word; new_style of a raw style copies through the core).
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

#include <vector>

namespace vlm {
using Style = korvane::PDF::TextExtractor::Style;

namespace {
// Red, green and blue as a PHP array of three integers.
struct Colour {
  std::vector<int> values;
};
Colour get_color(Style& style) { return Colour{style.GetColor()}; }
}  // namespace

template <>
struct Result<Colour> {
  static bool put(zval* rv, Colour& colour) {
    _array_init(rv, 0);
    for (int value : colour.values) add_next_index_long(rv, value);
    return true;
  }
};

VLM_CLASS(Style) {
  c.add(method<"Style_GetFont", &Style::GetFont>());
  c.add(method<"Style_GetFontName", &Style::GetFontName>());
  c.add(method<"Style_GetFontSize", &Style::GetFontSize>());
  c.add(method<"Style_GetWeight", &Style::GetWeight>());
  c.add(method<"Style_IsItalic", &Style::IsItalic>());
  c.add(method<"Style_IsSerif", &Style::IsSerif>());
  c.add(flat<"Style_GetColor", SelfFunction<&get_color>>());
  // The copy is tried before the raw structure, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Style", Ctor<Style>, Ctor<Style, const Style&>, Ctor<Style, QVX_TextExtractorStyle>>());
  member<"Style_mp_style_set", "Style_mp_style_get", &Style::mp_style>(c);
  c.deletes<Style>();
  boxes<QVX_TextExtractorStyle>();
}

}  // namespace vlm
