// Page thumbnails (QVX_docfeatures.h): every page drawn by page drawing's
// default road at a size, written as its /Thumb.
#ifndef QVX_CORE_TEXT_THUMBNAILS_H
#define QVX_CORE_TEXT_THUMBNAILS_H

#include <cstdint>

namespace qvx {
class Document;
}

namespace qvx::render {

// Draws every page with its longer side `size` pixels (1 to 1,024, else a
// Failure) and, once all are drawn, gives each its /Thumb image.
void GenerateThumbnails(Document& doc, std::uint32_t size);

}  // namespace qvx::render

#endif
