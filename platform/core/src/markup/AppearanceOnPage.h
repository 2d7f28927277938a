// Where an annotation's appearance stream stands on its page: the matrix
// that places an appearance (annot::NormalAppearance finds it) in the
// annotation's rectangle, by the rule AppearancePlacement.h computes on
// plain numbers. The renderer draws annotations through it.
#ifndef QVX_CORE_MARKUP_APPEARANCEONPAGE_H
#define QVX_CORE_MARKUP_APPEARANCEONPAGE_H

#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::markup {

// The matrix from the appearance's form space to default user space that
// shows it in `rect` (corners in any order): the appearance's /Matrix
// (identity when absent or malformed) followed by the scaling and
// translation that map the upright hull of its /BBox under that matrix onto
// the rectangle. False, `out` untouched, when the appearance has no usable
// /BBox (absent, not four finite numbers) or that hull is empty in either
// direction, or the rectangle holds no finite corners.
bool PlacementMatrix(Node& appearance, const QVX_Rect& rect, QVX_Matrix2D& out);

}  // namespace qvx::markup

#endif
