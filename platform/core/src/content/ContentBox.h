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

}  // namespace qvx::content

#endif
