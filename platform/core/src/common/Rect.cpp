// Rectangles: the calls work in place on the caller's QVX_rect.
//
// Geometry is that of the normalised rectangle (x1 <= x2, y1 <= y2), whatever
// order the corners are stored in: Width and Height are never negative,
// Contains counts the border, IntersectRect and Inflate leave a normalised
// rectangle behind. The corner accessors read and write the fields as stored.
#include <algorithm>
#include <cmath>
#include <utility>

#include "Call.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx {
namespace {

struct Box {
  double x1, y1, x2, y2;
};

Box Normalised(const QVX_rect& r) {
  return {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2)};
}

void Store(const Box& box, QVX_rect& r) {
  r.x1 = box.x1;
  r.y1 = box.y1;
  r.x2 = box.x2;
  r.y2 = box.y2;
}

template <class R>
R& RectOf(R* rect, const char* what = "null rectangle") {
  return Required(rect, what);
}

// Grows [low, high] by amount on both sides; a shrink past the middle leaves
// the single middle value rather than a turned-over range.
void Grow(double& low, double& high, double amount) {
  const double new_low = low - amount, new_high = high + amount;
  if (new_low > new_high) {
    low = high = low + (high - low) / 2;
  } else {
    low = new_low;
    high = new_high;
  }
}

void Inflate(QVX_rect& rect, double dx, double dy) {
  Box box = Normalised(rect);
  Grow(box.x1, box.x2, dx);
  Grow(box.y1, box.y2, dy);
  Store(box, rect);
}

}  // namespace
}  // namespace qvx

using qvx::Failure;

extern "C" {

QVX_exception_ QVX_RectInit(double x1, double y1, double x2, double y2, QVX_rect* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& rect = qvx::RectOf(result, "null result pointer");
    rect = QVX_rect{x1, y1, x2, y2, nullptr};
  });
}

QVX_exception_ QVX_RectAttach(QVX_rect* rect, QVX_Obj obj) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& target = qvx::RectOf(rect);
    const qvx::NumberArray& array = qvx::ResolveNumberArray(obj);
    double corners[4];
    if (array.Size() != 4) throw Failure{"object is not a rectangle array"};
    for (std::size_t i = 0; i < 4; ++i) {
      if (!array.NumberAt(i, corners[i])) throw Failure{"object is not a rectangle array"};
    }
    target = QVX_rect{corners[0], corners[1], corners[2], corners[3], obj};
  });
}

QVX_exception_ QVX_RectUpdate(QVX_rect* rect, QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_rect& source = qvx::RectOf(rect);
    QVX_Bool& out = qvx::Required(result, "null result pointer");
    // No object given: write back to the array the rectangle is attached to.
    qvx::NumberArray& array = qvx::ResolveNumberArray(obj ? obj : source.mp_rect);
    const double corners[4] = {source.x1, source.y1, source.x2, source.y2};
    array.AssignNumbers(corners, 4);
    out = 1;
  });
}

QVX_exception_ QVX_RectAssign(QVX_rect* left, const QVX_rect* right) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& target = qvx::RectOf(left);
    target = qvx::RectOf(right, "null source rectangle");
  });
}

QVX_exception_ QVX_RectSet(QVX_rect* rect, double x1, double y1, double x2, double y2) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& target = qvx::RectOf(rect);
    qvx::Store({x1, y1, x2, y2}, target);
  });
}

QVX_exception_ QVX_RectWidth(const QVX_rect* rect, double* result) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_rect& r = qvx::RectOf(rect);
    qvx::Required(result, "null result pointer") = std::fabs(r.x2 - r.x1);
  });
}

QVX_exception_ QVX_RectHeight(const QVX_rect* rect, double* result) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_rect& r = qvx::RectOf(rect);
    qvx::Required(result, "null result pointer") = std::fabs(r.y2 - r.y1);
  });
}

QVX_exception_ QVX_RectContains(const QVX_rect* rect, double x, double y, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    const qvx::Box box = qvx::Normalised(qvx::RectOf(rect));
    qvx::Required(result, "null result pointer") = x >= box.x1 && x <= box.x2 && y >= box.y1 && y <= box.y2;
  });
}

QVX_exception_ QVX_RectIntersectRect(QVX_rect* rect, const QVX_rect* first, const QVX_rect* second,
                                     QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& target = qvx::RectOf(rect);
    const qvx::Box a = qvx::Normalised(qvx::RectOf(first, "null first rectangle"));
    const qvx::Box b = qvx::Normalised(qvx::RectOf(second, "null second rectangle"));
    QVX_Bool& out = qvx::Required(result, "null result pointer");
    // Computed before the target is touched: it may be one of the inputs.
    const qvx::Box common{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
    // Only an overlap of positive area counts; otherwise the target stays as it was.
    const bool overlap = common.x1 < common.x2 && common.y1 < common.y2;
    if (overlap) qvx::Store(common, target);
    out = overlap;
  });
}

QVX_exception_ QVX_RectInflate1(QVX_rect* rect, double amount) {
  return qvx::Call(__func__, {}, [&] { qvx::Inflate(qvx::RectOf(rect), amount, amount); });
}

QVX_exception_ QVX_RectInflate2(QVX_rect* rect, double x, double y) {
  return qvx::Call(__func__, {}, [&] { qvx::Inflate(qvx::RectOf(rect), x, y); });
}

QVX_exception_ QVX_RectNormalize(QVX_rect* rect) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& target = qvx::RectOf(rect);
    qvx::Store(qvx::Normalised(target), target);
  });
}

// Direct accessors: a null rectangle reads as 0 and takes no writes.
#define QVX_RECT_CORNER(Name, field)                                                           \
  double QVX_RectGet##Name(const QVX_rect* rect) {                                             \
    return qvx::Direct(__func__, 0.0, {}, [&] { return rect ? rect->field : 0.0; });           \
  }                                                                                            \
  void QVX_RectSet##Name(QVX_rect* rect, double value) {                                       \
    qvx::Direct(__func__, {}, [&] {                                                            \
      if (rect) rect->field = value;                                                           \
    });                                                                                        \
  }

QVX_RECT_CORNER(X1, x1)
QVX_RECT_CORNER(Y1, y1)
QVX_RECT_CORNER(X2, x2)
QVX_RECT_CORNER(Y2, y2)

#undef QVX_RECT_CORNER

}  // extern "C"
