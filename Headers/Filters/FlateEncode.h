// korvane::Filters::FlateEncode: reading it gives the Flate (zlib) form of
// its input filter, which it consumes.
#pragma once

#include "Headers/Filters/Filter.h"

namespace korvane {
namespace Filters {

class FlateEncode : public Filter {
 public:
  // compression_level: zlib's, -1 the library's default; buf_sz: the encoder's buffer.
  FlateEncode(Filter input_filter, int compression_level = -1, size_t buf_sz = 256) {
    input_filter.m_owner = false;
    Check(QVX_FilterCreateFlateEncode(input_filter.m_impl, compression_level, buf_sz, &m_impl));
    m_owner = true;
  }
};

}  // namespace Filters
}  // namespace korvane
