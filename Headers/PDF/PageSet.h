// korvane::PDF::PageSet: an ordered set of page numbers built from single
// pages and ranges (all, even or odd numbers), for the document calls that
// work on several pages at once. It owns its core set: exactly one object
// owns each, so a set is neither copied nor assigned, only lent.
#pragma once

#include "Headers/Common/Exception.h"

namespace korvane {
namespace PDF {

class PageSet {
 public:
  // Any int converts: a filter the core does not know is its error.
  enum Filter : int { e_all = 0, e_even = 1, e_odd = 2 };

  PageSet() : mp_impl(nullptr) { Check(QVX_PageSetCreate(&mp_impl)); }
  PageSet(int one_page) : mp_impl(nullptr) { Check(QVX_PageSetCreateSinglePage(one_page, &mp_impl)); }
  PageSet(int range_start, int range_end, Filter filter = e_all) : mp_impl(nullptr) {
    Check(QVX_PageSetCreateFilteredRange(range_start, range_end, filter, &mp_impl));
  }
  // Adopts a core set: this object releases it.
  PageSet(QVX_PageSet impl) : mp_impl(impl) {}
  PageSet(const PageSet&) = delete;
  PageSet& operator=(const PageSet&) = delete;
  ~PageSet() {
    if (mp_impl) QVX_PageSetDestroy(mp_impl);
    mp_impl = nullptr;
  }

  void AddPage(int one_page) { Check(QVX_PageSetAddPage(mp_impl, one_page)); }
  void AddRange(int range_start, int range_end, Filter filter = e_all) {
    Check(QVX_PageSetAddFilteredRange(mp_impl, range_start, range_end, filter));
  }
  // Releases the core set now, whatever the handle holds; kept on an error.
  void Destroy() {
    Check(QVX_PageSetDestroy(mp_impl));
    mp_impl = nullptr;
  }

  QVX_PageSet mp_impl;
};

}  // namespace PDF
}  // namespace korvane
