// Image XObjects as the core reads them: their dictionary's entries, their
// decoded samples, and their pixels as 8-bit RGB or RGBA (the image-to-RGB
// filters, and the renderer later).
#ifndef QVX_CORE_IMAGES_H
#define QVX_CORE_IMAGES_H

#include <cstdint>
#include <string>
#include <vector>

#include "ColorSpaces.h"

namespace qvx {
class Node;
}

namespace qvx::img {

struct Info {
  Node* node = nullptr;
  int width = 0, height = 0;
  int bits = 8;
  int components = 1;
  bool image_mask = false;
  bool interpolate = false;
  color::SpacePtr space;       // the null space for image masks
  std::vector<double> decode;  // 2 * components
  bool default_decode = true;
  std::string last_filter;     // the last of /Filter, empty for none
  int intent = 1;              // 0 absolute, 1 relative colorimetric, 2 saturation, 3 perceptual
  std::uint64_t RowBytes() const;
  std::uint64_t DataSize() const { return RowBytes() * static_cast<std::uint64_t>(height); }
};

// The image XObject's entries; Failure for what is no image (a stream whose
// /Subtype is /Image) or an entry out of bounds. `space`, when given, is the
// image's colour space in place of its /ColorSpace (an inline image's, read
// where its content names it).
Info Inspect(Node& stream, color::SpacePtr space = nullptr);
// Its decoded samples (exactly DataSize() bytes): Failure for data shorter
// than the dictionary says, or more than 1 GiB.
std::string Samples(const Info& info);

// The image's pixels, 8 bits per channel, rows from the top: RGB, or RGBA
// with alpha (premultiplied when asked).
std::string Pixels(Node& stream, bool alpha, bool premultiply, color::SpacePtr space = nullptr);

}  // namespace qvx::img

#endif
