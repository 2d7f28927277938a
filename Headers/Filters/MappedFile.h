// korvane::Filters::MappedFile: a file mapped into memory, read as a source
// filter.
#pragma once

#include "Headers/Filters/Filter.h"

namespace korvane {
namespace Filters {

class MappedFile : public Filter {
 public:
  MappedFile(const UString& filename) {
    Check(QVX_FilterCreateMappedFileFromUString(filename.mp_string, &m_impl));
    m_owner = true;
  }
  // Whether the two paths name the same file.
  static bool Equivalent(const UString& ph1, const UString& ph2) {
    QVX_Bool flag = 0;
    Check(QVX_PathCompare(ph1.mp_string, ph2.mp_string, &flag));
    return flag != 0;
  }
  size_t FileSize() {
    QVX_Size size = 0;
    Check(QVX_FilterMappedFileFileSize(m_impl, &size));
    return size;
  }
};

}  // namespace Filters
}  // namespace korvane
