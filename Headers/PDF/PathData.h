// korvane::PDF::PathData: a path as a plain value: whether it is defined,
// the glyph index of a glyph outline, the operators as bytes and the
// coordinates they consume. It makes no core call; Element moves paths in
// and out of the core.
#pragma once

#include <vector>

namespace korvane {
namespace PDF {

class PathData {
 public:
  enum OperatorType : int { e_moveto = 1, e_lineto = 2, e_cubicto = 3, e_conicto = 4, e_rect = 5, e_closepath = 6 };

  PathData() : is_def(true), glyph_index(0) {}
  PathData(bool defined, int index, const std::vector<unsigned char>& operators, const std::vector<double>& points)
      : is_def(defined), glyph_index(index), oprs(operators), pts(points) {}

  void SetOperators(const std::vector<unsigned char>& operators) { oprs = operators; }
  void SetPoints(const std::vector<double>& points) { pts = points; }
  std::vector<unsigned char> GetOperators() const { return oprs; }
  std::vector<double> GetPoints() const { return pts; }
  bool IsDefined() const { return is_def; }
  int GetGlyphIndex() const { return glyph_index; }

  bool is_def;
  int glyph_index;
  std::vector<unsigned char> oprs;
  std::vector<double> pts;
};

}  // namespace PDF
}  // namespace korvane
