// The placement of an annotation's appearance in its /Rect.
#include "AppearanceOnPage.h"

#include "AppearancePlacement.h"

#include <algorithm>
#include <cmath>

#include "DictRead.h"

namespace qvx::markup {
namespace {

// The length must match exactly. On false, out may already hold the first few numbers, so callers
// must not use it then.
bool Numbers(Node* array, double* out, std::size_t count) {
  if (!dict::IsArray(array) || array->items.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!dict::Number(dict::Resolved(array->items[i].get()), out[i])) return false;
  return true;
}

}  // namespace

bool PlacementMatrix(Node& appearance, const QVX_Rect& rect, QVX_Matrix2D& out) {
  annot::Box4 box;
  if (!Numbers(dict::Get(&appearance, "BBox"), box.data(), 4)) return false;
  annot::Matrix6 m{1, 0, 0, 1, 0, 0};
  // Read apart from m, so that a malformed /Matrix, which may fill it partly, leaves the identity
  // in place.
  annot::Matrix6 given;
  if (Numbers(dict::Get(&appearance, "Matrix"), given.data(), 6)) m = given;
  annot::AppearancePlacement placement;
  if (!annot::PlaceAppearance(box, m, {rect.x1, rect.y1, rect.x2, rect.y2}, placement)) return false;
  const annot::Matrix6& w = placement.whole;
  // Written only after the last check. For /BBox [0 0 10 10], no /Matrix and the rectangle 100 100
  // 120 140, the scales are 2 and 4 and the offsets 100 and 100.
  out.m_a = w[0], out.m_b = w[1], out.m_c = w[2], out.m_d = w[3], out.m_h = w[4], out.m_v = w[5];
  return true;
}

}  // namespace qvx::markup
