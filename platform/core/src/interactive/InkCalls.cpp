// Ink annotations: their paths point by point, and erasing along a segment
// (QVX_interactive.h states the rules).
#include <climits>
#include <cmath>

#include "Call.h"
#include "Geometric.h"
#include "ObjCalls.h"

namespace qvx::geo {
namespace {

// Reads and edits /InkList, an array of paths that each hold a flat run of x and y numbers. The
// calls that read or edit pass through this subtype check first, and a missing list counts as
// having no paths. Setting a point overwrites it, appends it to its path, or starts a new path at
// the end of the list. Erasing reads every path before it writes and swaps in a new list only when
// a point was hit, so path and point indices a caller holds may no longer match afterwards.
Node& InkNode(QVX_Annot annot) { return KindNode(annot, {annot::kInk}, "an Ink annotation"); }

// Path `path` of /InkList, which must be an array; Failure naming it.
Node& PathAt(Node& list, std::size_t path) {
  // The slot is indexed unchecked, so callers must already have path below the item count.
  Node& item = Visible(*list.items[path]);
  if (item.type != NodeType::Array) throw Failure{"path " + std::to_string(path) + " of /InkList is no array"};
  return item;
}

Node& ExistingPath(Node& dict, QVX_UInt32 path) {
  Node* list = ArrayEntry(dict, "InkList");
  const std::size_t count = list ? list->items.size() : 0;
  // A missing list has count 0 and fails here, so the list is never null in the next step.
  if (path >= count) OutsideIndex(path, count, "path", "paths", "/InkList", false);
  return PathAt(*list, path);
}

// Distance from p to the segment a to b, not to the endless line through them. For a (0,0), b
// (10,0) and p (13,4), t is 1.3, clamped to 1, and the result is hypot(3, 4) = 5.
double Distance(const QVX_Point& p, const QVX_Point& a, const QVX_Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  // When both ends coincide t stays 0, which avoids a division by zero and measures the distance
  // to a.
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace
}  // namespace qvx::geo

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;
namespace geo = qvx::geo;

extern "C" {

QVX_exception_ QVX_InkAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_InkAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return geo::CreateCall(__func__, doc, annot::kInk, pos, result);
}

QVX_exception_ QVX_InkAnnotGetPathCount(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node* list = geo::ArrayEntry(geo::InkNode(annot), "InkList");
    out = list ? static_cast<int>(std::min<std::size_t>(list->items.size(), INT_MAX)) : 0;
  });
}

QVX_exception_ QVX_InkAnnotGetPointCount(QVX_Annot annot, QVX_UInt32 path, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node& points = geo::ExistingPath(geo::InkNode(annot), path);
    // An odd number left at the end of the path is not counted as a point.
    out = static_cast<int>(std::min<std::size_t>(geo::PairCount(&points), INT_MAX));
  });
}

QVX_exception_ QVX_InkAnnotGetPoint(QVX_Annot annot, QVX_UInt32 path, QVX_UInt32 index, QVX_Point* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Point& out = Out(result);
    Node& points = geo::ExistingPath(geo::InkNode(annot), path);
    const std::size_t count = geo::PairCount(&points);
    if (index >= count)
      geo::OutsideIndex(index, count, "point", "points", ("path " + std::to_string(path)).c_str(), false);
    out = geo::PointAt(points, index, ("path " + std::to_string(path) + ": point").c_str());
  });
}

QVX_exception_ QVX_InkAnnotSetPoint(QVX_Annot annot, QVX_UInt32 path, QVX_UInt32 index, const QVX_Point* point) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::InkNode(annot);
    const QVX_Point& p = qvx::Required(point, "null point");
    // Checked before the list is looked up or created, so a refused point changes nothing.
    geo::Finite(p.x, "x coordinate"), geo::Finite(p.y, "y coordinate");
    Node* list = geo::ArrayEntry(node, "InkList");
    const std::size_t paths = list ? list->items.size() : 0;
    if (path > paths) geo::OutsideIndex(path, paths, "path", "paths", "/InkList", true);
    if (path == paths) {
      // A new path begins at its first point.
      if (index != 0)
        throw Failure{"point " + std::to_string(index) + " of the new path " + std::to_string(path) +
                      ": a new path begins at point 0"};
      auto fresh = geo::NumberArray(*node.store, {p.x, p.y});
      // Created only after the index test, so a refused call leaves no empty /InkList behind.
      if (!list) list = qvx::PutEntry(node, "InkList", qvx::NewNode(*node.store, NodeType::Array));
      qvx::InsertItem(*list, list->items.size(), std::move(fresh));
      return;
    }
    Node& points = geo::PathAt(*list, path);
    const std::size_t count = geo::PairCount(&points);
    if (index > count)
      geo::OutsideIndex(index, count, "point", "points", ("path " + std::to_string(path)).c_str(), true);
    // The same pair write as SetPointAt, repeated because a path sits in an array slot and not
    // under a dictionary key.
    qvx::Touch(points);
    std::unique_ptr<Node> values[2] = {annot::Number(*node.store, p.x), annot::Number(*node.store, p.y)};
    for (std::size_t k = 0; k < 2; ++k) {
      const std::size_t at = 2 * static_cast<std::size_t>(index) + k;
      values[k]->parent = &points;
      if (at < points.items.size())
        points.items[at] = std::move(values[k]);
      else
        points.items.push_back(std::move(values[k]));
    }
  });
}

QVX_exception_ QVX_InkAnnotErase(QVX_Annot annot, const QVX_Point* p1, const QVX_Point* p2, double width,
                                 QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = geo::InkNode(annot);
    const QVX_Point& a = qvx::Required(p1, "null point");
    const QVX_Point& b = qvx::Required(p2, "null point");
    for (double v : {a.x, a.y, b.x, b.y}) geo::Finite(v, "coordinate of the eraser");
    // The width is the full width of the eraser: 10 reaches 5 to each side. Width 0 removes only
    // points at distance 0 from the segment.
    const double reach = geo::AtLeastZero(width, "erase width") / 2;
    // Set before the early returns, which report that nothing was erased.
    out = 0;
    Node* list = geo::ArrayEntry(node, "InkList");
    if (!list) return;
    // Every path read first: a slot that is no path fails the call before
    // anything changes.
    std::vector<std::vector<QVX_Point>> runs;
    bool erased = false;
    for (std::size_t path = 0; path < list->items.size(); ++path) {
      Node& points = geo::PathAt(*list, path);
      const std::size_t count = geo::PairCount(&points);
      std::vector<QVX_Point> run;
      const std::string what = "path " + std::to_string(path) + ": point";
      for (std::size_t i = 0; i < count; ++i) {
        const QVX_Point p = geo::PointAt(points, i, what.c_str());
        // Only stored points are tested, not the strokes drawn between them.
        if (geo::Distance(p, a, b) <= reach) {
          erased = true;
          // An erased point splits its path: of points 0 to 4, losing point 2 leaves the paths 0-1
          // and 3-4. A single point left over still becomes a path.
          if (!run.empty()) runs.push_back(std::move(run));
          run.clear();
        } else {
          run.push_back(p);
        }
      }
      if (!run.empty()) runs.push_back(std::move(run));
    }
    // Without a hit the stored list stays exactly as it was, empty paths and odd trailing numbers
    // included; a rebuild drops both.
    if (!erased) return;
    auto rebuilt = qvx::NewNode(*node.store, NodeType::Array);
    for (const auto& run : runs) {
      auto path = qvx::NewNode(*node.store, NodeType::Array);
      for (const QVX_Point& p : run) {
        qvx::InsertItem(*path, path->items.size(), annot::Number(*node.store, p.x));
        qvx::InsertItem(*path, path->items.size(), annot::Number(*node.store, p.y));
      }
      qvx::InsertItem(*rebuilt, rebuilt->items.size(), std::move(path));
    }
    // The finished list goes in with one write. If every point was erased, /InkList becomes an
    // empty array.
    qvx::PutEntry(node, "InkList", std::move(rebuilt));
    out = 1;
  });
}

}  // extern "C"
