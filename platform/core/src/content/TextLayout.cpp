#include "TextLayout.h"

namespace qvx::content {

RunLayout Layout(const GraphicsState& state, const std::string& bytes, double adjustment, bool want_glyphs) {
  RunLayout run;
  const fonts::FontDict* font = state.font.get();
  const double fs = state.font_size, th = state.horizontal_scale / 100;
  run.vertical = font && font->vertical;
  double x = 0, y = 0;
  if (run.vertical) y = -adjustment / 1000 * fs;
  else x = -adjustment / 1000 * fs * th;
  run.start_x = x, run.start_y = y;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t at = 0;
  if (want_glyphs) run.glyphs.reserve(bytes.size());
  while (at < bytes.size()) {
    std::uint32_t code = p[at];
    int length = 1;
    if (font) length = font->Split(p + at, bytes.size() - at, code);
    if (length <= 0) length = 1;
    if (want_glyphs) run.glyphs.push_back({code, at, length, x, y});
    const double spacing = state.char_spacing + (length == 1 && code == 32 ? state.word_spacing : 0);
    if (run.vertical) {
      double w1y = 0, vx = 0, vy = 0;
      font->VerticalMetrics(code, w1y, vx, vy);
      y += w1y / 1000 * fs + spacing;
    } else {
      const double w0 = font ? font->Width(code) : 0;
      x += (w0 / 1000 * fs + spacing) * th;
    }
    at += static_cast<std::size_t>(length);
  }
  run.end_x = x, run.end_y = y;
  return run;
}

}  // namespace qvx::content
