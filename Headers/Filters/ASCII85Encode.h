// korvane::Filters::ASCII85Encode: reading it gives the ASCII base-85 form
// of its input filter, which it consumes.
#pragma once

#include "Headers/Filters/Filter.h"

namespace korvane {
namespace Filters {

class ASCII85Encode : public Filter {
 public:
  // line_width: the characters of a line; buf_sz: the encoder's buffer.
  ASCII85Encode(Filter input_filter, int line_width = 72, size_t buf_sz = 256) {
    input_filter.m_owner = false;
    Check(QVX_FilterCreateASCII85Encode(input_filter.m_impl, line_width, buf_sz, &m_impl));
    m_owner = true;
  }
};

}  // namespace Filters
}  // namespace korvane
