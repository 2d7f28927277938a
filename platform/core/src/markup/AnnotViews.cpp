// Annotation views, subtypes, new annotations, entries and quadrilaterals
// (Annots.h).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Annots.h"
#include "Call.h"
#include "ColorSpaces.h"
#include "Dates.h"
#include "DocViews.h"
#include "GraphicsHandles.h"
#include "Handles.h"
#include "Navigation.h"

namespace qvx::annot {
namespace {

// Maps annotation handles to dictionaries and supplies the typed entry access that the annotation
// calls build on. A view is registered under the object handle of its dictionary, and AnnotNode
// follows it back from annotation handle to record to node on each call, checking the subtype
// family on the way. Readers of entries tend to fall back to a default on malformed data, while
// writers throw Failure before they store a bad value. The position of a name in this table is its
// type number, so the order has to match the type constants.
constexpr const char* kSubtypes[kUnknown] = {
    "Text",        "Link",      "FreeText",       "Line",     "Square",    "Circle",     "Polygon",
    "PolyLine",    "Highlight", "Underline",      "Squiggly", "StrikeOut", "Stamp",      "Caret",
    "Ink",         "Popup",     "FileAttachment", "Sound",    "Movie",     "Widget",     "Screen",
    "PrinterMark", "TrapNet",   "Watermark",      "3D",       "Redact",    "Projection", "RichMedia"};

// What an annotation handle stands for: the dictionary, by its object
// handle (the view is owned by that handle and goes with it), and the last
// text handed out through a pointer.
struct ViewRecord final : Object {
  explicit ViewRecord(std::uint64_t node) : node(node) {}
  std::uint64_t node;
  std::string text;
};

// Serial 0 is never given out by the registry: no live handle has this value.
constexpr std::uint64_t kNullAnnot = token::Pack(Kind::Annot, 0);

// The phrases complete a sentence in the errors of AnnotNode, after "not", which is why they carry
// an article.
const char* FamilyName(Family family) {
  switch (family) {
    case Family::kMarkup: return "a markup annotation";
    case Family::kPopup: return "a Popup annotation";
    case Family::kText: return "a Text annotation";
    case Family::kSound: return "a Sound annotation";
    case Family::kStamp: return "a Stamp annotation";
    case Family::kFileAttachment: return "a FileAttachment annotation";
    case Family::kTextMarkup: return "a text markup annotation (Highlight, Underline, Squiggly or StrikeOut)";
    case Family::kRedact: return "a Redact annotation";
    case Family::kCaret: return "a Caret annotation";
    case Family::kAny: break;
  }
  return "an annotation";
}

// The null annotation is a non-null handle value without a record, so it is tested for separately
// and gets its own message, ahead of the lookup that would call it invalid.
ViewRecord& RecordOf(QVX_Annot annot) {
  if (annot == nullptr) throw Failure{"null annotation"};
  if (token::From(annot) == kNullAnnot)
    throw Failure{"the annotation is the null annotation (bound to the null object)"};
  auto* view = Resolve<ViewRecord>(annot, Kind::Annot);
  if (!view)
    throw Failure{
        "invalid annotation handle: its document is closed, its dictionary was freed, or the value is no "
        "annotation"};
  return *view;
}

}  // namespace

// Out-of-range numbers, negative ones and kUnknown included, get a name too, so the table is not
// read past its end.
const char* SubtypeName(int type) { return type >= 0 && type < kUnknown ? kSubtypes[type] : "Unknown"; }

// Finds the type number by comparing the name with the table, case included: /Link gives 1. A
// subtype that is missing, not a name or not in the table gives kUnknown and no error.
int TypeOf(const Node& dict) {
  auto found = dict.entries.find(std::string_view("Subtype"));
  if (found == dict.entries.end()) return kUnknown;
  const Node& value = Visible(*found->second.value);
  if (value.type != NodeType::Name) return kUnknown;
  for (int type = 0; type < kUnknown; ++type)
    if (value.bytes == kSubtypes[type]) return type;
  return kUnknown;
}

bool IsMarkupType(int type) {
  switch (type) {
    case kText:
    case kFreeText:
    case kLine:
    case kSquare:
    case kCircle:
    case kPolygon:
    case kPolyLine:
    case kHighlight:
    case kUnderline:
    case kSquiggly:
    case kStrikeOut:
    case kStamp:
    case kCaret:
    case kInk:
    case kFileAttachment:
    case kSound:
    case kRedact:
    case kProjection: return true;
    default: return false;
  }
}

// The family kAny accepts kUnknown as well, so dictionaries without a known subtype can still be
// used through the common calls.
bool InFamily(int type, Family family) {
  switch (family) {
    case Family::kAny: return true;
    case Family::kMarkup: return IsMarkupType(type);
    case Family::kPopup: return type == kPopup;
    case Family::kText: return type == kText;
    case Family::kSound: return type == kSound;
    case Family::kStamp: return type == kStamp;
    case Family::kFileAttachment: return type == kFileAttachment;
    case Family::kTextMarkup:
      return type == kHighlight || type == kUnderline || type == kSquiggly || type == kStrikeOut;
    case Family::kRedact: return type == kRedact;
    case Family::kCaret: return type == kCaret;
  }
  return false;
}

// This handle is not a null pointer: it stands for an annotation bound to the null object, and
// AnnotNodeOrNull tells the two apart.
QVX_Annot NullAnnot() { return token::To<QVX_Annot>(kNullAnnot); }
bool IsNullAnnot(QVX_Annot annot) { return token::From(annot) == kNullAnnot; }

// Publishes the dictionary and uses the resulting object token twice, as the key under which the
// view is interned and as its owner. The lambda supplies the record when the registry needs a new
// one.
QVX_Annot AnnotView(Node& dict) {
  const std::uint64_t obj = token::From(Publish(dict));
  return token::To<QVX_Annot>(
      Registry::Instance().Intern(Kind::Annot, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(obj)), obj,
                                  [&] { return std::make_unique<ViewRecord>(obj); }));
}

// Makes the annotation handle of one dictionary stand for another, so that callers holding the
// handle follow the move.
void MoveView(Node& from, Node& to) {
  const QVX_Annot view = AnnotView(from);
  const std::uint64_t obj = token::From(Publish(to));
  if (!Registry::Instance().Rekey(token::From(view), Kind::Annot,
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(obj)), obj))
    return;
  // The registry key and the node in the record have to change together, because AnnotNode finds
  // the dictionary through the record. When the rekeying is refused, neither is touched here.
  if (auto* record = Resolve<ViewRecord>(view, Kind::Annot)) record->node = obj;
}

// A null object gives the null annotation and no error. Another object only has to have entries:
// its subtype is not looked at, and calls that need one check it later through AnnotNode.
QVX_Annot Bind(QVX_Obj dict) {
  if (dict == nullptr) return NullAnnot();
  Node& node = Visible(NodeOf(dict));
  if (!node.HasEntries()) throw Failure{"the object is not a dictionary"};
  return AnnotView(node);
}

// Resolves the handle to its dictionary anew on each call, then checks that the subtype belongs to
// the wanted family. The reference is meant for the running call; what is kept between calls is
// the handle.
Node& AnnotNode(QVX_Annot annot, Family family) {
  ViewRecord& view = RecordOf(annot);
  Node& node = Visible(NodeOf(token::To<QVX_Obj>(view.node)));
  if (family != Family::kAny) {
    const int type = TypeOf(node);
    if (!InFamily(type, family)) {
      // An unknown subtype needs its own message, because kUnknown is one past the end of the name
      // table that the other message reads.
      if (type == kUnknown)
        throw Failure{std::string("the annotation has no known subtype: it is not ") + FamilyName(family)};
      throw Failure{std::string("the annotation is a ") + kSubtypes[type] + " annotation, not " + FamilyName(family)};
    }
  }
  return node;
}

// Returns null for the null annotation alone. A null pointer goes on to AnnotNode, which throws.
Node* AnnotNodeOrNull(QVX_Annot annot) {
  if (annot != nullptr && IsNullAnnot(annot)) return nullptr;
  return &AnnotNode(annot);
}

// Keeps the text in the view so that a plain C pointer can be handed out. The next text kept for
// the same annotation replaces it, which ends the use of the earlier pointer.
const char* KeepText(QVX_Annot annot, std::string text) {
  ViewRecord& view = RecordOf(annot);
  view.text = std::move(text);
  return view.text.c_str();
}

// ---- Entries ----

Node* Entry(Node& dict, std::string_view key) { return nav::Entry(dict, key); }

double NumberEntry(Node& dict, std::string_view key, double fallback) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::Number && std::isfinite(value->value) ? value->value : fallback;
}

// Marks the number as an integer when it is whole and below 1e15 in size, a range in which a
// double holds whole numbers exactly: 12.0 becomes an integer and 12.5 a real. Infinity and NaN
// are refused, naming the value by the text in what.
std::unique_ptr<Node> Number(ObjectStore& store, double value, const char* what) {
  if (!std::isfinite(value)) throw Failure{std::string(what) + " is not a finite number"};
  return NewNumber(store, value, value == std::floor(value) && std::fabs(value) < 1e15);
}

// Orders the corners, so [200 700 100 750] reads as x 100 to 200 and y 700 to 750. An entry that
// is not an array of exactly four numbers gives a rectangle of zeros bound to no object; a good
// one is bound to the array it came from.
QVX_Rect RectOf(Node& dict) {
  Node* value = Entry(dict, "Rect");
  double c[4];
  if (!value || value->type != NodeType::Array || value->items.size() != 4) return QVX_Rect{0, 0, 0, 0, nullptr};
  for (std::size_t i = 0; i < 4; ++i)
    if (!value->NumberAt(i, c[i])) return QVX_Rect{0, 0, 0, 0, nullptr};
  return QVX_Rect{std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3]),
                  Publish(*value)};
}

// Orders the corners of a rectangle given by a caller. Unlike RectOf it throws on bad input, and
// it tests for NaN first because min and max give no meaningful order with one.
QVX_Rect Normalised(const QVX_Rect& rect) {
  for (double corner : {rect.x1, rect.y1, rect.x2, rect.y2})
    if (!std::isfinite(corner)) throw Failure{"a corner of the rectangle is not a finite number"};
  return QVX_Rect{std::min(rect.x1, rect.x2), std::min(rect.y1, rect.y2), std::max(rect.x1, rect.x2),
                  std::max(rect.y1, rect.y2), nullptr};
}

std::unique_ptr<Node> RectNode(ObjectStore& store, const QVX_Rect& rect) {
  auto array = NewNode(store, NodeType::Array);
  for (double corner : {rect.x1, rect.y1, rect.x2, rect.y2}) {
    auto number = Number(store, corner);
    // The parent pointer stays right when the array is returned, since moving a unique_ptr does
    // not move the node it owns.
    number->parent = array.get();
    array->items.push_back(std::move(number));
  }
  return array;
}

std::u16string TextEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::String ? TextOf(value) : std::u16string();
}

void PutText(Node& dict, std::string_view key, const std::u16string& text) {
  PutEntry(dict, key, TextString(*dict.store, text));
}

// Binds the date to the entry even when the entry is no string or cannot be parsed, so a caller
// can still reach the raw object. A missing entry gives zeros and no object.
QVX_Date DateEntry(Node& dict, std::string_view key) {
  QVX_Date date{0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr};
  Node* value = Entry(dict, key);
  if (!value) return date;
  date.mp_obj = Publish(*value);
  if (value->type != NodeType::String) return date;
  try {
    ParseDate(value->bytes, date);
  } catch (const Failure&) {
    // No date: the fields stay 0, the date bound to the entry.
  }
  return date;
}

// The date is checked before the entry is replaced, so an invalid one leaves the old date in
// place. Null is an error and does not remove the entry.
void PutDate(Node& dict, std::string_view key, const QVX_Date* date) {
  const QVX_Date& given = Required(date, "null date");
  if (!ValidDate(given)) throw Failure{"the date is not valid (QVX_DateIsValid)"};
  PutEntry(dict, key, NewBytes(*dict.store, NodeType::String, FormatDate(given)));
}

bool BoolEntry(Node& dict, std::string_view key, bool fallback) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::Bool ? value->boolean : fallback;
}

void PutBool(Node& dict, std::string_view key, bool value) {
  auto node = NewNode(*dict.store, NodeType::Bool);
  node->boolean = value;
  PutEntry(dict, key, std::move(node));
}

std::string NameEntry(Node& dict, std::string_view key) { return nav::NameEntry(dict, key); }

void PutName(Node& dict, std::string_view key, std::string_view name) {
  PutEntry(dict, key, nav::NameNode(*dict.store, name));
}

// Gives the components of a colour array, whose length must be 0, 1, 3 or 4. An empty result can
// mean a missing entry, a malformed one or an array that really is empty.
std::vector<double> ColorEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  if (!value || value->type != NodeType::Array) return {};
  const std::size_t n = value->items.size();
  if (n != 0 && n != 1 && n != 3 && n != 4) return {};
  std::vector<double> color(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!value->NumberAt(i, color[i]) || !std::isfinite(color[i])) return {};
  return color;
}

// The count decides how many components are stored, whatever the colour value holds. A count of 0
// writes an empty array, though the colour pointer must still not be null.
void PutColor(Node& dict, std::string_view key, const QVX_ColorPt* color, int count) {
  const QVX_ColorPt& value = Required(color, "null colour value");
  if (count != 0 && count != 1 && count != 3 && count != 4)
    throw Failure{"a colour of " + std::to_string(count) + " components: colours have 0, 1, 3 or 4"};
  const std::vector<double> components = gfx::Components(value);
  auto array = NewNode(*dict.store, NodeType::Array);
  for (int i = 0; i < count; ++i) {
    // Components that the colour value lacks are stored as 0: a count of 3 with a single component
    // of 0.5 gives [0.5 0 0].
    auto number = Number(*dict.store, static_cast<std::size_t>(i) < components.size() ? components[i] : 0.0,
                         "a component of the colour");
    number->parent = array.get();
    array->items.push_back(std::move(number));
  }
  PutEntry(dict, key, std::move(array));
}

// Converts between the device spaces, chosen on both sides by the number of components: 1 is gray,
// 3 is RGB and the rest is CMYK. A colour passed in is expected to have the lengths ColorEntry
// returns, and the target at most the four components the buffer holds. An empty colour skips the
// conversion and stores zeros.
void ConvertedColor(const std::vector<double>& color, int components, QVX_ColorPt* out) {
  QVX_ColorPt& value = Required(out, "null colour value");
  double converted[4] = {0, 0, 0, 0};
  const color::Device to = components == 1   ? color::Device::Gray
                           : components == 3 ? color::Device::RGB
                                             : color::Device::CMYK;
  if (!color.empty()) {
    const color::Device from = color.size() == 1   ? color::Device::Gray
                               : color.size() == 3 ? color::Device::RGB
                                                   : color::Device::CMYK;
    color::ConvertDevice(from, color.data(), to, converted);
  }
  gfx::Store(value, converted, components);
}

// Each node points to the store it belongs to, so comparing the stores tells whether two nodes
// share a document. The text in what begins the error message.
void SameDocument(Node& annot, Node& other, const char* what) {
  if (other.store != annot.store) throw Failure{std::string(what) + " belongs to another document than the annotation"};
}

std::unique_ptr<Node> ReferenceTo(Node& indirect) { return nav::ReferenceTo(indirect); }

// ---- Making annotations ----

Node& NewAnnot(Document& doc, int type, const QVX_Rect& given) {
  // The type indexes the name table below, and kUnknown is refused with the other numbers outside
  // it.
  if (type < 0 || type >= kUnknown)
    throw Failure{"annotation type " + std::to_string(type) + " is none of 0 (Text) to 27 (RichMedia)"};
  // The rectangle is checked before the dictionary is made, so a bad corner leaves no half-built
  // object in the document.
  const QVX_Rect rect = Normalised(given);
  Node& dict = nav::NewIndirectDict(doc);
  PutEntry(dict, "Type", nav::NameNode(doc, "Annot"));
  PutEntry(dict, "Subtype", nav::NameNode(doc, kSubtypes[type]));
  PutEntry(dict, "Rect", RectNode(doc, rect));
  // A popup starts closed and gets no /F. The other types get /F 4, which QVX_AnnotGetFlag reports
  // as flag 2 being set.
  if (type == kPopup) {
    auto open = NewNode(doc, NodeType::Bool);
    open->boolean = false;
    PutEntry(dict, "Open", std::move(open));
  } else {
    PutEntry(dict, "F", NewNumber(doc, 4, true));
  }
  // Text markup starts with one quadrilateral covering the rectangle, in the order upper left,
  // upper right, lower left, lower right. The rectangle 10, 20, 110, 40 gives 10 40 110 40 10 20
  // 110 20.
  if (InFamily(type, Family::kTextMarkup))
    SetQuad(dict, 0, QVX_QuadPoint{rect.x1, rect.y2, rect.x2, rect.y2, rect.x1, rect.y1, rect.x2, rect.y1});
  return dict;
}

Document& DocumentFor(QVX_SDFDoc doc) {
  Document& d = DocumentOf(doc);
  d.RequireReadable();
  return d;
}

// Makes a square of 20 units with the point at its lowest x and y: (5, 7) gives 5, 7, 25, 27.
QVX_Rect PointRect(const QVX_Point& point) {
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) throw Failure{"the point is not finite"};
  return QVX_Rect{point.x, point.y, point.x + 20, point.y + 20, nullptr};
}

// ---- Quadrilaterals ----

std::size_t QuadCount(Node& dict) {
  Node* quads = Entry(dict, "QuadPoints");
  // Counts whole groups of eight, so an array of 20 numbers holds 2 quadrilaterals and the last 4
  // numbers are left out.
  return quads && quads->type == NodeType::Array ? quads->items.size() / 8 : 0;
}

QVX_QuadPoint QuadAt(Node& dict, std::size_t index) {
  const std::size_t count = QuadCount(dict);
  if (index >= count)
    throw Failure{"quadrilateral " + std::to_string(index) + " is outside the " + std::to_string(count) +
                  " of /QuadPoints"};
  // The entry can be dereferenced without a test, because a missing or mistyped one counts as 0
  // quadrilaterals and the range check above has already thrown.
  Node& quads = *Entry(dict, "QuadPoints");
  double v[8];
  // Quadrilateral 1 is read from positions 8 to 15. Unlike RectOf, a bad number here throws, so
  // that a caller does not take made-up corners for real ones.
  for (std::size_t i = 0; i < 8; ++i)
    if (!quads.NumberAt(index * 8 + i, v[i]) || !std::isfinite(v[i]))
      throw Failure{"quadrilateral " + std::to_string(index) + " of /QuadPoints holds something that is no number"};
  return QVX_QuadPoint{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

// Replaces the quadrilateral at the index, or appends one when the index equals the count. A
// larger index is refused, as it would leave a gap in the array.
void SetQuad(Node& dict, std::size_t index, const QVX_QuadPoint& quad) {
  const std::size_t count = QuadCount(dict);
  if (index > count)
    throw Failure{"quadrilateral " + std::to_string(index) + " is past the " + std::to_string(count) +
                  " of /QuadPoints (the count appends)"};
  const double values[8] = {quad.p1x, quad.p1y, quad.p2x, quad.p2y, quad.p3x, quad.p3y, quad.p4x, quad.p4y};
  ObjectStore& store = *dict.store;
  std::vector<std::unique_ptr<Node>> numbers;
  // The eight numbers are made before the array is looked up or created, so a coordinate that is
  // not finite leaves the annotation unchanged.
  for (double value : values) numbers.push_back(Number(store, value, "a coordinate of the quadrilateral"));
  Node* quads = Entry(dict, "QuadPoints");
  // An entry that is not an array is replaced by an empty one. QuadCount gave 0 for it, so the
  // index is 0 at this point.
  if (!quads || quads->type != NodeType::Array) quads = PutEntry(dict, "QuadPoints", NewNode(store, NodeType::Array));
  Touch(*quads);
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t at = index * 8 + i;
    numbers[i]->parent = quads;
    // An array may end in an incomplete group. With 12 numbers the count is 1, so writing
    // quadrilateral 1 overwrites positions 8 to 11 and appends 12 to 15.
    if (at < quads->items.size())
      quads->items[at] = std::move(numbers[i]);
    else
      quads->items.push_back(std::move(numbers[i]));
  }
}

}  // namespace qvx::annot
