// Lines, polylines, polygons, circles, squares and watermarks: binding,
// making, and the entries of lines and polylines (QVX_interactive.h states
// the rules).
#include <array>
#include <climits>
#include <cmath>

#include "Call.h"
#include "Geometric.h"
#include "Navigation.h"
#include "ObjCalls.h"

namespace qvx::geo {
namespace {

// Serves lines, polylines and polygons with one set of end, style, leader and caption calls, and
// adds vertex calls for the two poly kinds. After LineNode or PolyLineNode has checked the
// subtype, EndOf and SetEnd choose between /L and the first and last pair of /Vertices. Setters
// check a value before storing it, and the small arrays /L, /LE and /CO are rewritten whole with
// the untouched half carried over. Circles, squares and watermarks are only bound and created
// here. A name's place in this table is its intent number in the line calls.
constexpr const char* kLineIntents[] = {"LineArrow", "LineDimension"};
// Indexed by the intent number of the polyline calls, 0 to 2; the getter answers 3 for any other
// name.
constexpr const char* kPolyIntents[] = {"PolygonCloud", "PolyLineDimension", "PolygonDimension"};

// LineNode lets three kinds through, so for a node it returned, false means a Line.
bool IsPoly(Node& dict) {
  const int type = annot::TypeOf(dict);
  return type == annot::kPolyLine || type == annot::kPolygon;
}

// /L's four numbers, zeros when it is not four numbers.
std::array<double, 4> LineOf(Node& dict) {
  std::array<double, 4> l{0, 0, 0, 0};
  Node* array = ArrayEntry(dict, "L");
  // Exactly four items are required: an array of five also reads as zeros.
  if (!array || array->items.size() != 4) return l;
  // Filled apart from l, so a bad third number yields four zeros and not a half-read line.
  std::array<double, 4> read{};
  for (std::size_t i = 0; i < 4; ++i)
    if (!array->NumberAt(i, read[i]) || !std::isfinite(read[i])) return l;
  return read;
}

// Without a complete pair both ends are (0, 0); with a single vertex both ends are that vertex.
QVX_Point EndOf(Node& dict, bool start) {
  if (IsPoly(dict)) {
    Node* vertices = ArrayEntry(dict, "Vertices");
    const std::size_t count = PairCount(vertices);
    if (count == 0) return QVX_Point{0, 0};
    // A vertex that is no number throws here, while a bad /L reads as zeros.
    return PointAt(*vertices, start ? 0 : count - 1, "vertex");
  }
  const auto l = LineOf(dict);
  return start ? QVX_Point{l[0], l[1]} : QVX_Point{l[2], l[3]};
}

void SetEnd(Node& dict, bool start, const QVX_Point* given) {
  const QVX_Point& p = Required(given, "null point");
  // Checked up front so that both branches below start from finite numbers.
  Finite(p.x, "x coordinate"), Finite(p.y, "y coordinate");
  if (IsPoly(dict)) {
    const std::size_t count = PairCount(ArrayEntry(dict, "Vertices"));
    // The end of a poly is its last vertex, but with one vertex it is appended so that the start
    // survives. Counts 0, 1, 2 and 5 give indices 0, 1, 1 and 4.
    const std::size_t at = start ? 0 : count < 2 ? count : count - 1;
    SetPointAt(dict, "Vertices", start && count == 0 ? 0 : at, p, "vertex", "vertices");
    return;
  }
  // The other end is kept from the stored line, or is (0, 0) when /L cannot be read.
  auto l = LineOf(dict);
  if (start)
    l[0] = p.x, l[1] = p.y;
  else
    l[2] = p.x, l[3] = p.y;
  PutEntry(dict, "L", NumberArray(*dict.store, {l[0], l[1], l[2], l[3]}));
}

// The name of end i of /LE: its style, kEndingNone when /LE is no array or
// lacks it.
int StyleOf(Node& dict, std::size_t i) {
  Node* le = ArrayEntry(dict, "LE");
  if (!le || i >= le->items.size()) return kEndingNone;
  Node& name = Visible(*le->items[i]);
  // An entry that is present but no name reads as unknown (10), while a missing one reads as None
  // (9).
  return name.type == NodeType::Name ? EndingOf(name.bytes) : kEndingUnknown;
}

// Keeps the raw name and not its style number, so a name outside the ending list survives when
// SetStyle changes the other end.
std::string StoredEnding(Node& dict, std::size_t i) {
  Node* le = ArrayEntry(dict, "LE");
  if (!le || i >= le->items.size()) return "None";
  Node& name = Visible(*le->items[i]);
  return name.type == NodeType::Name && !name.bytes.empty() ? name.bytes : "None";
}

// With /LE [/Foo /None], setting end 1 to Slash writes [/Foo /Slash]. The index i must be 0 or 1.
void SetStyle(Node& dict, std::size_t i, int style) {
  // Must precede EndingName, which would turn a bad style into the name "Unknown".
  CheckEnding(style);
  std::string names[2] = {StoredEnding(dict, 0), StoredEnding(dict, 1)};
  names[i] = EndingName(style);
  auto array = NewNode(*dict.store, NodeType::Array);
  for (const std::string& name : names) {
    auto node = nav::NameNode(*dict.store, name);
    node->parent = array.get();
    array->items.push_back(std::move(node));
  }
  // The entry becomes an array of exactly two names, whatever its type or length was.
  PutEntry(dict, "LE", std::move(array));
}

// Does no range check itself; the setters pass their value through Finite or AtLeastZero first.
void PutNumber(Node& dict, std::string_view key, double value) {
  PutEntry(dict, key, annot::Number(*dict.store, value));
}

QVX_exception_ GetNumberCall(const char* call, QVX_Annot annot, const char* key, double* result) {
  // An absent entry reads as 0.
  return qvx::Call(call, {}, [&] { objcalls::Out(result) = annot::NumberEntry(LineNode(annot), key, 0); });
}

std::array<double, 2> CaptionOffset(Node& dict) {
  Node* co = ArrayEntry(dict, "CO");
  double h = 0, v = 0;
  // Both numbers must be usable or the pair counts as absent: one bad offset zeroes the other too.
  if (co && co->items.size() == 2 && co->NumberAt(0, h) && co->NumberAt(1, v) && std::isfinite(h) && std::isfinite(v))
    return {h, v};
  return {0, 0};
}

void SetCaptionOffset(Node& dict, int i, double value) {
  Finite(value, i == 0 ? "horizontal caption offset" : "vertical caption offset");
  // Read first so that setting one offset keeps the other. Without /CO, a vertical offset of 5
  // stores [0 5].
  auto co = CaptionOffset(dict);
  co[static_cast<std::size_t>(i)] = value;
  PutEntry(dict, "CO", NumberArray(*dict.store, {co[0], co[1]}));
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

// ---- Lines ----

QVX_exception_ QVX_LineAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  // BindCall receives no kind, so the Line, PolyLine or Polygon test comes with the later calls
  // that go through LineNode.
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_LineAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  // The new line starts with /L running between the corners of its rectangle.
  return geo::CreateCall(__func__, doc, annot::kLine, pos, result);
}

QVX_exception_ QVX_LineAnnotGetStartPoint(QVX_Annot annot, QVX_Point* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Point& out = Out(result);
    // For a poly this is the first vertex.
    out = geo::EndOf(geo::LineNode(annot), true);
  });
}

QVX_exception_ QVX_LineAnnotSetStartPoint(QVX_Annot annot, const QVX_Point* point) {
  return qvx::Call(__func__, {}, [&] { geo::SetEnd(geo::LineNode(annot), true, point); });
}

QVX_exception_ QVX_LineAnnotGetEndPoint(QVX_Annot annot, QVX_Point* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Point& out = Out(result);
    // For a poly this is the last complete vertex.
    out = geo::EndOf(geo::LineNode(annot), false);
  });
}

QVX_exception_ QVX_LineAnnotSetEndPoint(QVX_Annot annot, const QVX_Point* point) {
  return qvx::Call(__func__, {}, [&] { geo::SetEnd(geo::LineNode(annot), false, point); });
}

QVX_exception_ QVX_LineAnnotGetStartStyle(QVX_Annot annot, int* result) {
  // Slot 0 of /LE belongs to the start of the line and slot 1 to its end.
  return qvx::Call(__func__, {}, [&] { Out(result) = geo::StyleOf(geo::LineNode(annot), 0); });
}

QVX_exception_ QVX_LineAnnotSetStartStyle(QVX_Annot annot, int style) {
  return qvx::Call(__func__, {}, [&] { geo::SetStyle(geo::LineNode(annot), 0, style); });
}

QVX_exception_ QVX_LineAnnotGetEndStyle(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = geo::StyleOf(geo::LineNode(annot), 1); });
}

QVX_exception_ QVX_LineAnnotSetEndStyle(QVX_Annot annot, int style) {
  return qvx::Call(__func__, {}, [&] { geo::SetStyle(geo::LineNode(annot), 1, style); });
}

QVX_exception_ QVX_LineAnnotGetLeaderLineLength(QVX_Annot annot, double* result) {
  return geo::GetNumberCall(__func__, annot, "LL", result);
}

QVX_exception_ QVX_LineAnnotSetLeaderLineLength(QVX_Annot annot, double length) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LineNode(annot);
    // May be negative: the sign chooses the side of the line on which the leaders stand, so only
    // finiteness is checked.
    geo::PutNumber(node, "LL", geo::Finite(length, "leader line length"));
  });
}

QVX_exception_ QVX_LineAnnotGetLeaderLineExtensionLength(QVX_Annot annot, double* result) {
  return geo::GetNumberCall(__func__, annot, "LLE", result);
}

QVX_exception_ QVX_LineAnnotSetLeaderLineExtensionLength(QVX_Annot annot, double length) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LineNode(annot);
    // Unlike the leader length, the extension has no direction, so a negative value is refused.
    geo::PutNumber(node, "LLE", geo::AtLeastZero(length, "leader line extension"));
  });
}

QVX_exception_ QVX_LineAnnotGetShowCaption(QVX_Annot annot, QVX_Bool* result) {
  // A missing /Cap means no caption.
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::BoolEntry(geo::LineNode(annot), "Cap", false) ? 1 : 0; });
}

QVX_exception_ QVX_LineAnnotSetShowCaption(QVX_Annot annot, QVX_Bool show) {
  return qvx::Call(__func__, {}, [&] { annot::PutBool(geo::LineNode(annot), "Cap", show != 0); });
}

QVX_exception_ QVX_LineAnnotGetIntentType(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const std::string name = annot::NameEntry(geo::LineNode(annot), "IT");
    // 2 stands for no /IT and also for any name outside the line table, such as PolygonCloud on a
    // polygon.
    out = name == geo::kLineIntents[0] ? 0 : name == geo::kLineIntents[1] ? 1 : 2;
  });
}

QVX_exception_ QVX_LineAnnotSetIntentType(QVX_Annot annot, int intent) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LineNode(annot);
    if (intent < 0 || intent > 2)
      throw Failure{"line intent " + std::to_string(intent) + " is none of 0 (LineArrow), 1 (LineDimension), 2 (none)"};
    // No intent is stored as an absent entry, which the getter reads back as 2.
    if (intent == 2)
      qvx::EraseEntry(node, "IT");
    else
      annot::PutName(node, "IT", geo::kLineIntents[intent]);
  });
}

QVX_exception_ QVX_LineAnnotGetLeaderLineOffset(QVX_Annot annot, double* result) {
  return geo::GetNumberCall(__func__, annot, "LLO", result);
}

QVX_exception_ QVX_LineAnnotSetLeaderLineOffset(QVX_Annot annot, double offset) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LineNode(annot);
    // Refuses negative values as the extension does.
    geo::PutNumber(node, "LLO", geo::AtLeastZero(offset, "leader line offset"));
  });
}

QVX_exception_ QVX_LineAnnotGetCapPos(QVX_Annot annot, int* result) {
  // Anything but Top, a missing /CP included, reads as 0 (Inline).
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::NameEntry(geo::LineNode(annot), "CP") == "Top" ? 1 : 0; });
}

QVX_exception_ QVX_LineAnnotSetCapPos(QVX_Annot annot, int position) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::LineNode(annot);
    if (position != 0 && position != 1)
      throw Failure{"caption position " + std::to_string(position) + " is none of 0 (Inline), 1 (Top)"};
    // Inline is written out even though a missing entry would read the same.
    annot::PutName(node, "CP", position == 1 ? "Top" : "Inline");
  });
}

QVX_exception_ QVX_LineAnnotGetTextHOffset(QVX_Annot annot, double* result) {
  // Element 0 of the pair is the horizontal offset and element 1 the vertical one.
  return qvx::Call(__func__, {}, [&] { Out(result) = geo::CaptionOffset(geo::LineNode(annot))[0]; });
}

QVX_exception_ QVX_LineAnnotSetTextHOffset(QVX_Annot annot, double offset) {
  return qvx::Call(__func__, {}, [&] { geo::SetCaptionOffset(geo::LineNode(annot), 0, offset); });
}

QVX_exception_ QVX_LineAnnotGetTextVOffset(QVX_Annot annot, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = geo::CaptionOffset(geo::LineNode(annot))[1]; });
}

QVX_exception_ QVX_LineAnnotSetTextVOffset(QVX_Annot annot, double offset) {
  return qvx::Call(__func__, {}, [&] { geo::SetCaptionOffset(geo::LineNode(annot), 1, offset); });
}

// ---- Polylines and polygons ----

QVX_exception_ QVX_PolyLineAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_PolyLineAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return geo::CreateCall(__func__, doc, annot::kPolyLine, pos, result);
}

QVX_exception_ QVX_PolyLineAnnotGetVertexCount(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // A missing or non-array /Vertices gives null, which PairCount takes as 0.
    const std::size_t count = geo::PairCount(geo::ArrayEntry(geo::PolyLineNode(annot), "Vertices"));
    // The count is capped because the result is an int.
    out = static_cast<int>(std::min<std::size_t>(count, INT32_MAX));
  });
}

QVX_exception_ QVX_PolyLineAnnotGetVertex(QVX_Annot annot, int index, QVX_Point* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Point& out = Out(result);
    Node* vertices = geo::ArrayEntry(geo::PolyLineNode(annot), "Vertices");
    const std::size_t count = geo::PairCount(vertices);
    // The sign is tested before the cast, which would turn a negative index into a huge one. A
    // null array has count 0, so it fails here and is never dereferenced below.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
      geo::OutsideIndex(index, count, "vertex", "vertices", "/Vertices", false);
    out = geo::PointAt(*vertices, static_cast<std::size_t>(index), "vertex");
  });
}

QVX_exception_ QVX_PolyLineAnnotSetVertex(QVX_Annot annot, int index, const QVX_Point* point) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::PolyLineNode(annot);
    const QVX_Point& p = qvx::Required(point, "null point");
    // SetPointAt takes an unsigned index and tests only the upper bound, so negative values are
    // refused here in the same wording.
    if (index < 0)
      geo::OutsideIndex(index, geo::PairCount(geo::ArrayEntry(node, "Vertices")), "vertex", "vertices", "/Vertices",
                        true);
    // With three vertices, index 3 appends a fourth and index 4 fails.
    geo::SetPointAt(node, "Vertices", static_cast<std::size_t>(index), p, "vertex", "vertices");
  });
}

QVX_exception_ QVX_PolyLineAnnotGetIntentName(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const std::string name = annot::NameEntry(geo::PolyLineNode(annot), "IT");
    // Stays 3 when /IT is absent or names none of the three; the names differ, so at most one
    // matches.
    out = 3;
    for (int i = 0; i < 3; ++i)
      if (name == geo::kPolyIntents[i]) out = i;
  });
}

QVX_exception_ QVX_PolyLineAnnotSetIntentName(QVX_Annot annot, int intent) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::PolyLineNode(annot);
    // The getter's 3 is refused here. To remove /IT from a poly, the line intent call with 2
    // works, since LineNode accepts these kinds.
    if (intent < 0 || intent > 2)
      throw Failure{"polyline intent " + std::to_string(intent) +
                    " is none of 0 (PolygonCloud), 1 (PolyLineDimension), 2 (PolygonDimension)"};
    annot::PutName(node, "IT", geo::kPolyIntents[intent]);
  });
}

QVX_exception_ QVX_PolygonAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_PolygonAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  // Starts with an empty /Vertices, to be filled through the polyline vertex calls, which accept
  // polygons too.
  return geo::CreateCall(__func__, doc, annot::kPolygon, pos, result);
}

// ---- Circles, squares, watermarks ----

QVX_exception_ QVX_CircleAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_CircleAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  // Circles, squares and watermarks get no entries beyond those NewAnnot makes from the rectangle,
  // as CreateCall adds none for these types.
  return geo::CreateCall(__func__, doc, annot::kCircle, pos, result);
}

QVX_exception_ QVX_SquareAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_SquareAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return geo::CreateCall(__func__, doc, annot::kSquare, pos, result);
}

QVX_exception_ QVX_WatermarkAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_WatermarkAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return geo::CreateCall(__func__, doc, annot::kWatermark, pos, result);
}

}  // extern "C"
