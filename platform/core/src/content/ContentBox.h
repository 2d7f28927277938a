// A page's visible content box: what its content paints, measured by the
// content reader (QVX_pdfdoc.h states the rule).
#ifndef QVX_CORE_CONTENT_CONTENTBOX_H
#define QVX_CORE_CONTENT_CONTENTBOX_H

#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::content {

// The union of the boxes of what the page's content paints (forms entered),
// within `crop`; `crop` itself when the content paints nothing inside it.
QVX_rect VisibleContentBox(Node& page, const QVX_rect& crop);

// What a content paints, in its own user space: the union of the boxes of
// its elements that paint (forms entered, as element_getbbox gives them).
// `everywhere` for a shading without /BBox (it paints all the clip leaves).
struct PaintedArea {
  bool found = false;
  bool everywhere = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The area of a content (a stream, an array of streams) read with its
// resources (null: a stream's own /Resources); `page` for a page's own
// attributes. Failure for content past the content reader's decoding limit.
PaintedArea Painted(Node* content, Node* resources, Node* page);

}  // namespace qvx::content

#endif
