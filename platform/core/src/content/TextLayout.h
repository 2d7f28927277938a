// Where a text run's glyphs stand: codes split and measured through the
// font-dictionary layer with the state's text parameters.
#ifndef QVX_CORE_CONTENT_TEXTLAYOUT_H
#define QVX_CORE_CONTENT_TEXTLAYOUT_H

#include <cstdint>
#include <string>
#include <vector>

#include "Content.h"

namespace qvx::content {

struct GlyphPlace {
  std::uint32_t code;
  std::size_t offset;  // of its bytes in the run
  int length;
  double x, y;         // its origin in text space, relative to the run's text matrix
};

struct RunLayout {
  std::vector<GlyphPlace> glyphs;
  double start_x = 0, start_y = 0;  // the first origin: the adjustment applied
  double end_x = 0, end_y = 0;      // where the next run starts
  bool vertical = false;
};

// The run's glyphs; `glyphs` left empty when `want_glyphs` is false.
RunLayout Layout(const GraphicsState& state, const std::string& bytes, double adjustment, bool want_glyphs);

}  // namespace qvx::content

#endif
