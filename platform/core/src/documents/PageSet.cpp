// Page sets: ordered lists of page numbers, kept as the single pages and
// ranges they were built from, so that a range of any length costs no
// memory until a call walks it.
#include <algorithm>
#include <memory>
#include <vector>

#include "Call.h"
#include "ObjCalls.h"
#include "Pages.h"

namespace qvx {
namespace {

// Keeps page sets behind registry handles and expands them into page numbers on demand. The create
// and add calls only append ranges to a list, without checking pages, since a set knows no
// document; PageSetPages later checks them against a page count and walks them in the order added.
// The list is held by a shared pointer so that several handles can work on one set.
struct PageSetObject : Object {
  std::shared_ptr<std::vector<PageRange>> ranges = std::make_shared<std::vector<PageRange>>();
};

PageSetObject& SetOf(QVX_PageSet set) {
  if (set == nullptr) throw Failure{"null page set"};
  auto* object = Resolve<PageSetObject>(set, Kind::PageSet);
  if (!object) throw Failure{"invalid page set handle"};
  return *object;
}

// Checks the filter alone. The ends may come in either order, as first above last means a
// descending range.
PageRange Range(int first, int last, int filter) {
  if (filter < 0 || filter > 2)
    throw Failure{"filter " + std::to_string(filter) + " is none of 0 (all), 1 (even) and 2 (odd)"};
  return PageRange{first, last, filter};
}

QVX_PageSet Made(std::unique_ptr<PageSetObject> object) {
  return token::To<QVX_PageSet>(Registry::Instance().Add(Kind::PageSet, std::move(object)));
}

}  // namespace

// Odd is tested as a nonzero remainder because a negative odd number leaves -1 in C++.
bool PageRange::Takes(long long page) const {
  return filter == 0 || (filter == 1 && page % 2 == 0) || (filter == 2 && page % 2 != 0);
}

std::vector<std::uint32_t> PageSetPages(QVX_PageSet set, std::size_t page_count) {
  const std::vector<PageRange> ranges = *SetOf(set).ranges;
  // Every number is checked before any is taken, a range by its ends.
  std::size_t total = 0;
  for (const PageRange& r : ranges) {
    // Ordered ends serve the check and the count only; the walk below keeps the range's own
    // direction.
    long long low = std::min(r.first, r.last), high = std::max(r.first, r.last);
    // The ends the filter keeps.
    while (low <= high && !r.Takes(low)) ++low;
    while (high >= low && !r.Takes(high)) --high;
    // A range in which the filter keeps nothing, such as 3 to 3 with even, adds no pages and is
    // not checked against the document.
    if (low > high) continue;
    if (low < 1 || high > static_cast<long long>(page_count))
      throw Failure{"page " + std::to_string(low < 1 ? low : high) + " of the page set is not a page of the document (" +
                    std::to_string(page_count) + " pages)"};
    // With a filter every second page counts: 1 to 10 even has the ends 2 and 10, so (10 - 2) / 2
    // + 1 = 5.
    total += static_cast<std::size_t>(r.filter == 0 ? high - low + 1 : (high - low) / 2 + 1);
  }
  std::vector<std::uint32_t> pages;
  pages.reserve(total);
  // 5 to 1 with the odd filter gives 5, 3, 1. Pages listed in several ranges are repeated.
  for (const PageRange& r : ranges) {
    const long long step = r.first <= r.last ? 1 : -1;
    for (long long page = r.first;; page += step) {
      if (r.Takes(page)) pages.push_back(static_cast<std::uint32_t>(page));
      // The end is tested after the page is taken, so that it is included in both directions and a
      // single page is taken once.
      if (page == r.last) break;
    }
  }
  return pages;
}

}  // namespace qvx

using qvx::Failure;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_PageSetCreate(QVX_PageSet* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageSet& out = Out(result);
    out = qvx::Made(std::make_unique<qvx::PageSetObject>());
  });
}

QVX_exception_ QVX_PageSetCreateSinglePage(int page, QVX_PageSet* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageSet& out = Out(result);
    auto object = std::make_unique<qvx::PageSetObject>();
    object->ranges->push_back(qvx::PageRange{page, page, 0});
    out = qvx::Made(std::move(object));
  });
}

QVX_exception_ QVX_PageSetCreateFilteredRange(int first, int last, int filter, QVX_PageSet* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageSet& out = Out(result);
    auto object = std::make_unique<qvx::PageSetObject>();
    object->ranges->push_back(qvx::Range(first, last, filter));
    out = qvx::Made(std::move(object));
  });
}

QVX_exception_ QVX_PageSetShare(QVX_PageSet set, QVX_PageSet* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageSet& out = Out(result);
    auto object = std::make_unique<qvx::PageSetObject>();
    // Both handles refer to one list: a page added through either shows in both, and the list
    // lives on until its last holder is gone.
    object->ranges = qvx::SetOf(set).ranges;
    out = qvx::Made(std::move(object));
  });
}

QVX_exception_ QVX_PageSetAddPage(QVX_PageSet set, int page) {
  return qvx::Call(__func__, {}, [&] { qvx::SetOf(set).ranges->push_back(qvx::PageRange{page, page, 0}); });
}

QVX_exception_ QVX_PageSetAddFilteredRange(QVX_PageSet set, int first, int last, int filter) {
  return qvx::Call(__func__, {}, [&] {
    qvx::PageSetObject& object = qvx::SetOf(set);
    object.ranges->push_back(qvx::Range(first, last, filter));
  });
}

QVX_exception_ QVX_PageSetDestroy(QVX_PageSet set) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying null does nothing, while a handle the registry does not know is a Failure.
    if (set == nullptr) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(set), qvx::Kind::PageSet))
      throw Failure{"invalid page set handle"};
  });
}

}  // extern "C"
