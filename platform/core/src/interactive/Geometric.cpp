// What the geometric, ink, free-text, movie and link calls share
// (Geometric.h): subtype checks, creation, points in arrays, ending styles
// and the operators of default appearances.
#include "Geometric.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Tokens.h"

namespace qvx::geo {
namespace {

// Refuses bad input by throwing Failure; BindCall and CreateCall open a qvx::Call of their own,
// while the other helpers let the Failure reach their caller. Code that writes points builds and
// checks its numbers before it attaches them, so a refused value leaves the entry as it was.
// Default appearances are read in two steps: DaOperators cuts the bytes into operators, and the
// colour, size and font readers search that list from its end, because a later operator overrides
// an earlier one. The table here is indexed by style number, so its order must match 0 to
// kEndingNone.
constexpr const char* kEndings[] = {"Square",      "Circle",       "Diamond", "OpenArrow", "ClosedArrow",
                                    "Butt",        "ROpenArrow",   "RClosedArrow", "Slash", "None"};

// Formats a number for messages: to_string gives six decimals, so 2.500000 becomes 2.5 and
// 3.000000 becomes 3. The trimming stops at the point, which keeps the zeros of 100.
std::string Shown(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::string text = std::to_string(value);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

Node& KindNode(QVX_Annot annot, std::initializer_list<int> types, const char* what) {
  Node& node = annot::AnnotNode(annot);
  const int type = annot::TypeOf(node);
  for (int t : types)
    if (t == type) return node;
  if (type == annot::kUnknown)
    throw Failure{std::string("the annotation has no known subtype: it is not ") + what};
  throw Failure{std::string("the annotation is a ") + annot::SubtypeName(type) + " annotation, not " + what};
}

Node& LineNode(QVX_Annot annot) {
  return KindNode(annot, {annot::kLine, annot::kPolyLine, annot::kPolygon}, "a Line, PolyLine or Polygon annotation");
}

Node& PolyLineNode(QVX_Annot annot) {
  return KindNode(annot, {annot::kPolyLine, annot::kPolygon}, "a PolyLine or Polygon annotation");
}

QVX_exception_ BindCall(const char* call, QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(call, {}, [&] { objcalls::Out(result) = annot::Bind(dict); });
}

QVX_exception_ CreateCall(const char* call, QVX_SDFDoc doc, int type, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(call, {}, [&] {
    // Both pointers are resolved before NewAnnot, so a missing rectangle fails before an
    // annotation is made.
    QVX_Annot& out = objcalls::Out(result);
    const QVX_Rect& given = Required(pos, "null rectangle");
    Node& dict = annot::NewAnnot(annot::DocumentFor(doc), type, given);
    ObjectStore& store = *dict.store;
    // Read back from the new dictionary, so the default line runs corner to corner of the
    // rectangle actually stored.
    const QVX_Rect rect = annot::RectOf(dict);
    switch (type) {
      case annot::kLine: PutEntry(dict, "L", NumberArray(store, {rect.x1, rect.y1, rect.x2, rect.y2})); break;
      case annot::kPolyLine:
      // The empty array lets the count start at 0 and the first point set at index 0 append.
      case annot::kPolygon: PutEntry(dict, "Vertices", NewNode(store, NodeType::Array)); break;
      case annot::kInk: PutEntry(dict, "InkList", NewNode(store, NodeType::Array)); break;
      // DaFontSize reads 12 from this text and DaColour one fill component, 0, which is black.
      case annot::kFreeText: PutEntry(dict, "DA", NewBytes(store, NodeType::String, "/Helv 12 Tf 0 g")); break;
      // A border width of 0 hides the frame; without /Border a PDF viewer would draw one of width
      // 1.
      case annot::kLink: PutEntry(dict, "Border", NumberArray(store, {0, 0, 0})); break;
      default: break;
    }
    out = annot::AnnotView(dict);
  });
}

double Finite(double value, const char* what) {
  if (!std::isfinite(value)) throw Failure{std::string("the ") + what + " " + Shown(value) + " is not a finite number"};
  return value;
}

double AtLeastZero(double value, const char* what) {
  // Must come first: NaN compares false with 0 and would pass the sign test.
  Finite(value, what);
  if (value < 0) throw Failure{std::string("the ") + what + " " + Shown(value) + " is negative"};
  return value;
}

std::unique_ptr<Node> NumberArray(ObjectStore& store, std::initializer_list<double> values) {
  auto array = NewNode(store, NodeType::Array);
  for (double value : values) {
    auto number = annot::Number(store, value, "a coordinate");
    // Items pushed directly need their parent link set by hand.
    number->parent = array.get();
    array->items.push_back(std::move(number));
  }
  return array;
}

Node* ArrayEntry(Node& dict, std::string_view key) {
  Node* value = annot::Entry(dict, key);
  return value && value->type == NodeType::Array ? value : nullptr;
}

QVX_Point PointAt(const Node& array, std::size_t i, const char* what) {
  double x, y;
  // Point i sits in slots 2i and 2i + 1, so point 3 is slots 6 and 7. A caller keeps i below
  // PairCount.
  if (!array.NumberAt(2 * i, x) || !array.NumberAt(2 * i + 1, y) || !std::isfinite(x) || !std::isfinite(y))
    throw Failure{std::string(what) + " " + std::to_string(i) + " holds something that is no number"};
  return QVX_Point{x, y};
}

void OutsideIndex(long long index, std::size_t count, const char* what, const char* plural, const char* where,
                  bool appends) {
  throw Failure{std::string(what) + " " + std::to_string(index) + (appends ? " is past the " : " is outside the ") +
                std::to_string(count) + " " + plural + " of " + where + (appends ? " (the count appends)" : "")};
}

void SetPointAt(Node& dict, std::string_view key, std::size_t i, const QVX_Point& point, const char* what,
                const char* plural) {
  Node* array = ArrayEntry(dict, key);
  // A stray odd number at the end is not counted. With 5 items the count is 2, and writing point 2
  // overwrites slot 4 and appends slot 5.
  const std::size_t count = PairCount(array);
  if (i > count) OutsideIndex(static_cast<long long>(i), count, what, plural, ("/" + std::string(key)).c_str(), true);
  ObjectStore& store = *dict.store;
  // Made before the array is created or touched, so a non-finite coordinate changes nothing.
  auto x = annot::Number(store, Finite(point.x, "x coordinate"));
  auto y = annot::Number(store, Finite(point.y, "y coordinate"));
  // Also replaces an entry of another type, since ArrayEntry returns null for that too.
  if (!array) array = PutEntry(dict, key, NewNode(store, NodeType::Array));
  Touch(*array);
  std::unique_ptr<Node> values[2] = {std::move(x), std::move(y)};
  for (std::size_t k = 0; k < 2; ++k) {
    const std::size_t at = 2 * i + k;
    values[k]->parent = array;
    if (at < array->items.size())
      array->items[at] = std::move(values[k]);
    else
      array->items.push_back(std::move(values[k]));
  }
}

// Style 10 and any number out of range give "Unknown", which EndingOf turns back into
// kEndingUnknown.
const char* EndingName(int style) { return style >= 0 && style <= kEndingNone ? kEndings[style] : "Unknown"; }

int EndingOf(std::string_view name) {
  for (int style = 0; style <= kEndingNone; ++style)
    if (name == kEndings[style]) return style;
  return kEndingUnknown;
}

// Refuses kEndingUnknown as well, so a 10 read by a getter cannot be written back.
void CheckEnding(int style) {
  if (style < 0 || style > kEndingNone)
    throw Failure{"ending style " + std::to_string(style) + " is none of 0 (Square) to 9 (None)"};
}

std::string DaBytes(Node& dict) {
  Node* da = annot::Entry(dict, "DA");
  return da && da->type == NodeType::String ? da->bytes : std::string();
}

// Each operator begins where the previous one ended, so the ranges leave no gaps: "/Helv 12 Tf 0
// g" gives Tf at 0 to 11 and g at 11 to 15. Operands after the last operator are dropped.
std::vector<DaOperator> DaOperators(const std::string& bytes) {
  std::vector<DaOperator> ops;
  content::Tokenizer tokens(bytes.data(), bytes.size());
  content::Token token;
  DaOperator pending;
  bool has_operands = false;
  std::size_t at = 0;
  while (true) {
    tokens.Next(token);
    const std::size_t end = tokens.Offset();
    if (token.type == content::TokenType::Eof) break;
    if (token.type == content::TokenType::Bad)
      throw Failure{"the default appearance (/DA) does not read as content operators"};
    // Set only until the first operand is seen, so later operands do not move the start.
    if (!has_operands) pending.begin = at;
    switch (token.type) {
      case content::TokenType::Integer:
      case content::TokenType::Real: pending.numbers.push_back(std::strtod(token.value.c_str(), nullptr)); break;
      case content::TokenType::Name: pending.name = token.value; break;
      case content::TokenType::Word:
        pending.op = token.value;
        pending.end = end;
        ops.push_back(std::move(pending));
        // A moved-from operator has unspecified contents, so the next one starts fresh.
        pending = DaOperator{};
        has_operands = false;
        at = end;
        continue;
      default: break;
    }
    has_operands = true;
    at = end;
  }
  return ops;
}

std::vector<double> DaColour(const std::vector<DaOperator>& ops, bool stroke) {
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
    const std::size_t n = it->op == (stroke ? "G" : "g")    ? 1
                          : it->op == (stroke ? "RG" : "rg") ? 3
                          : it->op == (stroke ? "K" : "k")   ? 4
                                                             : 0;
    if (n == 0) continue;
    // The last colour operator decides even when it lacks operands; an earlier one is not
    // consulted.
    if (it->numbers.size() < n) return {};
    // Takes the operands nearest the operator: 0.9 0 0 1 rg gives 0, 0, 1.
    std::vector<double> colour(it->numbers.end() - static_cast<std::ptrdiff_t>(n), it->numbers.end());
    for (double& c : colour) c = std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0;
    return colour;
  }
  return {};
}

double DaFontSize(const std::vector<DaOperator>& ops) {
  // Only the last Tf counts. A result of 0 can mean no Tf, no usable number, or a stored size of
  // 0.
  for (auto it = ops.rbegin(); it != ops.rend(); ++it)
    if (it->op == "Tf")
      return !it->numbers.empty() && std::isfinite(it->numbers.back()) ? it->numbers.back() : 0;
  return 0;
}

std::string DaFontName(const std::vector<DaOperator>& ops) {
  for (auto it = ops.rbegin(); it != ops.rend(); ++it)
    if (it->op == "Tf") return it->name;
  return {};
}

}  // namespace qvx::geo
