// Where an annotation's appearance stream lands on the page (PDF 12.5.5):
// the form's /BBox, transformed by its /Matrix, gives a box (the bounding
// box of the four transformed corners); the matrix A scales and moves that
// box onto the annotation's /Rect. The appearance is drawn with /Matrix × A
// as its matrix, clipped to /BBox. Flattening writes A before the form's Do
// (Do applies /Matrix itself); a renderer drawing the form's content
// directly uses the whole matrix.
//
// Self-contained: plain numbers in, plain numbers out, matrices as PDF's row
// of six [a b c d e f] (x' = a x + c y + e, y' = b x + d y + f).
#ifndef QVX_CORE_MARKUP_APPEARANCEPLACEMENT_H
#define QVX_CORE_MARKUP_APPEARANCEPLACEMENT_H

#include <algorithm>
#include <array>
#include <cmath>

namespace qvx::annot {

using Matrix6 = std::array<double, 6>;
using Box4 = std::array<double, 4>;  // x1 y1 x2 y2, in any order

struct AppearancePlacement {
  Matrix6 to_rect{1, 0, 0, 1, 0, 0};  // A: the transformed /BBox onto /Rect
  Matrix6 whole{1, 0, 0, 1, 0, 0};    // /Matrix × A: form space onto the page
};

// `first` applied first, then `then`.
inline Matrix6 Concatenated(const Matrix6& first, const Matrix6& then) {
  const Matrix6& m = first;
  const Matrix6& n = then;
  return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],        m[2] * n[0] + m[3] * n[2],
          m[2] * n[1] + m[3] * n[3],        m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

// The bounding box of a box's corners under a matrix, normalised.
inline Box4 TransformedBox(const Box4& box, const Matrix6& m) {
  double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
  for (int corner = 0; corner < 4; ++corner) {
    const double x = corner & 1 ? box[2] : box[0], y = corner & 2 ? box[3] : box[1];
    const double tx = m[0] * x + m[2] * y + m[4], ty = m[1] * x + m[3] * y + m[5];
    x1 = std::min(x1, tx), x2 = std::max(x2, tx), y1 = std::min(y1, ty), y2 = std::max(y2, ty);
  }
  return {x1, y1, x2, y2};
}

// The placement of an appearance of `bbox` and `matrix` in `rect`. False
// when a number is not finite or the transformed box has no width or no
// height (nothing of the appearance can show then); `out` is left as it was.
inline bool PlaceAppearance(const Box4& bbox, const Matrix6& matrix, const Box4& rect, AppearancePlacement& out) {
  for (double v : bbox)
    if (!std::isfinite(v)) return false;
  for (double v : matrix)
    if (!std::isfinite(v)) return false;
  for (double v : rect)
    if (!std::isfinite(v)) return false;
  const Box4 box = TransformedBox(bbox, matrix);
  const double w = box[2] - box[0], h = box[3] - box[1];
  if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return false;
  const double rx1 = std::min(rect[0], rect[2]), rx2 = std::max(rect[0], rect[2]);
  const double ry1 = std::min(rect[1], rect[3]), ry2 = std::max(rect[1], rect[3]);
  const double sx = (rx2 - rx1) / w, sy = (ry2 - ry1) / h;
  const Matrix6 a{sx, 0, 0, sy, rx1 - box[0] * sx, ry1 - box[1] * sy};
  for (double v : a)
    if (!std::isfinite(v)) return false;
  out.to_rect = a;
  out.whole = Concatenated(matrix, a);
  return true;
}

}  // namespace qvx::annot

#endif
