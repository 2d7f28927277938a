// The drawing of the base and markup kinds' normal appearances, their
// storing as form XObjects, the flattening of appearances into page content
// and the visible content box of an appearance (Annots.h, QVX_annots.h).
//
// Drawings are written in the annotation's default user space (the form's
// /BBox is /Rect with the identity matrix) and clipped to /Rect, with the
// core's number syntax; each kind's look:
//  - notes, sounds, file attachments: a framed square filled with the colour,
//    the frame and a mark (lines of text, a speaker, a pin) in black, or in
//    white on a dark colour;
//  - stamps: a frame and the icon's name in capitals ("NotApproved" → "NOT
//    APPROVED") in Helvetica-Bold, sized by its standard metrics;
//  - highlights: the quadrilaterals filled, blended with Multiply; underlines
//    a band along p3–p4, strike-outs a band through the middle, squiggly
//    underlines a zig-zag along p3–p4; redactions their quadrilaterals'
//    outlines (/Rect's without any);
//  - carets: a caret filling the content rectangle (/Rect less /RD).
// Colours: /C, else yellow (notes, highlights), red (stamps, redactions),
// black; an empty /C is transparent (nothing is painted in it). A markup
// annotation's /CA is the drawing's opacity.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "Annots.h"
#include "AppearancePlacement.h"
#include "Builder.h"
#include "Call.h"
#include "ColorSpaces.h"
#include "ContentBox.h"
#include "DictRead.h"
#include "Filters.h"
#include "FontDicts.h"
#include "Geometric.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Syntax.h"

namespace qvx::annot {
namespace {

// ---- Drawing ----

struct Point {
  double x, y;
};
Point Along(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double Distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

// 0 components: transparent; 1, 3 or 4: a device colour.
using Colour = std::vector<double>;

const Colour kBlack{0}, kWhite{1};

// The colour a kind draws in: /C, else the kind's own. An empty /C is
// transparent; a malformed one reads as absent.
Colour ColourOf(Node& annot, int type) {
  if (Node* c = Entry(annot, "C"); c && c->type == NodeType::Array) {
    if (c->items.empty()) return {};
    Colour given = ColorEntry(annot, "C");
    if (!given.empty()) return given;
  }
  switch (type) {
    case kText:
    case kHighlight: return {1, 1, 0};
    case kStamp:
    case kRedact: return {1, 0, 0};
    default: return kBlack;
  }
}

double Grey(const Colour& colour) {
  if (colour.empty()) return 1;
  const color::Device from = colour.size() == 1   ? color::Device::Gray
                             : colour.size() == 3 ? color::Device::RGB
                                                  : color::Device::CMYK;
  double grey = 0;
  color::ConvertDevice(from, colour.data(), color::Device::Gray, &grey);
  return grey;
}

// The operators of one drawing and the resources they name. Every point
// drawn is counted against kMaxAppearancePoints.
class Pen {
 public:
  Pen(Node& annot, int type) : store_(*annot.store), type_(type) {}

  // A Failure when `count` more points would pass the bound.
  void Require(double count) const {
    const double total = static_cast<double>(points_) + count;
    if (total > static_cast<double>(kMaxAppearancePoints)) {
      std::string shown;
      AppendNumber(shown, std::floor(total), true);
      throw Failure{std::string("the ") + SubtypeName(type_) + " annotation's appearance would draw " + shown +
                    " points, more than the " + std::to_string(kMaxAppearancePoints) + " an appearance draws"};
    }
  }
  void Points(std::size_t count) {
    Require(static_cast<double>(count));
    points_ += count;
  }

  void Op(std::string_view op) {
    out_ += op;
    out_ += '\n';
  }
  void Number(double value) {
    if (!std::isfinite(value))
      throw Failure{std::string("the drawing of the ") + SubtypeName(type_) +
                    " annotation reaches a number that is not finite"};
    // Four decimals: a ten-thousandth of a point is below any device's pixel.
    const double rounded = std::fabs(value) < 1e12 ? std::round(value * 1e4) / 1e4 : value;
    AppendNumber(out_, rounded == 0 ? 0.0 : rounded, false);
    out_ += ' ';
  }
  void Numbers(std::initializer_list<double> values) {
    for (double v : values) Number(v);
  }

  void Move(Point p) {
    Points(1);
    Numbers({p.x, p.y});
    Op("m");
  }
  void Line(Point p) {
    Points(1);
    Numbers({p.x, p.y});
    Op("l");
  }
  void Rectangle(double x, double y, double w, double h) {
    Points(2);
    Numbers({x, y, w, h});
    Op("re");
  }
  void Polygon(std::initializer_list<Point> points) {
    bool first = true;
    for (Point p : points) {
      if (first) Move(p);
      else Line(p);
      first = false;
    }
    Op("h");
  }
  // A path in the content model's form (1 m, 2 l, 3 c, 5 re, 6 h).
  void Path(const std::vector<std::uint8_t>& ops, const std::vector<double>& pts) {
    std::size_t at = 0;
    for (std::uint8_t op : ops) {
      switch (op) {
        case 1: Move({pts[at], pts[at + 1]}), at += 2; break;
        case 2: Line({pts[at], pts[at + 1]}), at += 2; break;
        case 3:
          Points(3);
          for (int i = 0; i < 6; ++i) Number(pts[at + static_cast<std::size_t>(i)]);
          Op("c");
          at += 6;
          break;
        case 5: Rectangle(pts[at], pts[at + 1], pts[at + 2], pts[at + 3]), at += 4; break;
        case 6: Op("h"); break;
        default: break;
      }
    }
  }

  void Colour(const annot::Colour& colour, bool stroke) {
    static const char* const kOps[2][3] = {{"g", "rg", "k"}, {"G", "RG", "K"}};
    for (double c : colour) Number(std::clamp(c, 0.0, 1.0));
    Op(kOps[stroke ? 1 : 0][colour.size() == 1 ? 0 : colour.size() == 3 ? 1 : 2]);
  }
  void Width(double width) {
    Number(width);
    Op("w");
  }
  // Clips what follows to a rectangle (a clip draws nothing: its points are
  // not counted).
  void Clip(const QVX_Rect& r) {
    Numbers({r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1});
    Op("re W n");
  }

  // The graphics state of the drawing: a blend mode (empty: normal) and an
  // opacity; nothing is set for the normal ones.
  void State(std::string_view blend, double opacity) {
    if (blend.empty() && opacity >= 1) return;
    ObjectStore& store = store_;
    auto gs = NewNode(store, NodeType::Dict);
    PutEntry(*gs, "Type", nav::NameNode(store, "ExtGState"));
    if (!blend.empty()) PutEntry(*gs, "BM", nav::NameNode(store, blend));
    if (opacity < 1) {
      PutEntry(*gs, "CA", nav::Number(store, opacity));
      PutEntry(*gs, "ca", nav::Number(store, opacity));
    }
    PutEntry(Category("ExtGState"), "GS0", std::move(gs));
    Op("/GS0 gs");
  }

  // The font of stamp labels, Helvetica-Bold in WinAnsiEncoding, named /Helv.
  const fonts::FontDict& LabelFont() {
    if (!font_) {
      ObjectStore& store = store_;
      auto dict = NewNode(store, NodeType::Dict);
      PutEntry(*dict, "Type", nav::NameNode(store, "Font"));
      PutEntry(*dict, "Subtype", nav::NameNode(store, "Type1"));
      PutEntry(*dict, "BaseFont", nav::NameNode(store, "Helvetica-Bold"));
      PutEntry(*dict, "Encoding", nav::NameNode(store, "WinAnsiEncoding"));
      font_ = fonts::FontDict::Load(*PutEntry(Category("Font"), "Helv", std::move(dict)));
    }
    return *font_;
  }
  void Text(const std::string& bytes, double size, Point at) {
    Op("BT");
    out_ += "/Helv ";
    Number(size);
    Op("Tf");
    Numbers({at.x, at.y});
    Op("Td");
    AppendString(out_, bytes, false);
    out_ += ' ';
    Op("Tj");
    Op("ET");
  }

  Drawing Take() { return Drawing{std::move(out_), std::move(resources_)}; }

 private:
  Node& Category(const char* name) {
    if (!resources_) resources_ = NewNode(store_, NodeType::Dict);
    if (Node* there = nav::DictEntry(*resources_, name)) return *there;
    return *PutEntry(*resources_, name, NewNode(store_, NodeType::Dict));
  }

  ObjectStore& store_;
  int type_;
  std::string out_;
  std::size_t points_ = 0;
  std::unique_ptr<Node> resources_;
  std::shared_ptr<const fonts::FontDict> font_;
};

// A markup annotation's /CA (1 when absent or outside 0 to 1).
double OpacityOf(Node& annot) {
  const double ca = NumberEntry(annot, "CA", 1);
  return std::isfinite(ca) && ca >= 0 && ca <= 1 ? ca : 1;
}

// The quadrilaterals to draw: each one with a non-number in it is drawn as
// nothing; more than the points of an appearance is a Failure before any is
// read.
std::vector<QVX_QuadPoint> QuadsOf(Node& annot, int type) {
  const std::size_t count = QuadCount(annot);
  if (count > kMaxAppearancePoints / 4)
    throw Failure{std::string("the ") + SubtypeName(type) + " annotation's /QuadPoints holds " +
                  std::to_string(count) + " quadrilaterals, " + std::to_string(count * 4) + " points, more than the " +
                  std::to_string(kMaxAppearancePoints) + " an appearance draws"};
  std::vector<QVX_QuadPoint> quads;
  quads.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    try {
      quads.push_back(QuadAt(annot, i));
    } catch (const Failure&) {
      // a quadrilateral holding something that is no number is drawn as nothing
    }
  }
  return quads;
}

// p1 top-left, p2 top-right, p3 bottom-left, p4 bottom-right.
struct Quad {
  Point p1, p2, p3, p4;
  explicit Quad(const QVX_QuadPoint& q)
      : p1{q.p1x, q.p1y}, p2{q.p2x, q.p2y}, p3{q.p3x, q.p3y}, p4{q.p4x, q.p4y} {}
  double Height() const { return std::max(Distance(p3, p1), Distance(p4, p2)); }
  // The band between the fractions t0 and t1 of the way from the bottom edge up.
  void Band(Pen& pen, double t0, double t1) const {
    pen.Polygon({Along(p3, p1, t0), Along(p4, p2, t0), Along(p4, p2, t1), Along(p3, p1, t1)});
  }
};

// Notes, sounds, file attachments: a framed square with the kind's mark.
void DrawIcon(Node& annot, int type, Pen& pen, const QVX_Rect& r) {
  const double w = r.x2 - r.x1, h = r.y2 - r.y1, s = std::min(w, h);
  if (!(s > 0)) return;
  const Colour colour = ColourOf(annot, type);
  const Colour ink = colour.empty() || Grey(colour) >= 0.5 ? kBlack : kWhite;
  const double x = r.x1 + (w - s) / 2, y = r.y1 + (h - s) / 2, lw = s / 20;
  auto at = [&](double u, double v) { return Point{x + u * s, y + v * s}; };
  pen.State("", OpacityOf(annot));
  pen.Width(lw);
  pen.Colour(ink, true);
  if (!colour.empty()) pen.Colour(colour, false);  // colours are set before a path begins
  pen.Rectangle(x + lw / 2, y + lw / 2, s - lw, s - lw);
  pen.Op(colour.empty() ? "S" : "B");
  pen.Colour(ink, false);
  switch (type) {
    case kText:  // lines of text
      pen.Width(s * 0.07);
      for (double v : {0.7, 0.5, 0.3}) {
        pen.Move(at(0.22, v));
        pen.Line(at(0.78, v));
      }
      pen.Op("S");
      break;
    case kSound:  // a speaker
      pen.Polygon({at(0.2, 0.4), at(0.38, 0.4), at(0.62, 0.2), at(0.62, 0.8), at(0.38, 0.6), at(0.2, 0.6)});
      pen.Op("f");
      break;
    default: {  // a pin
      std::vector<std::uint8_t> ops;
      std::vector<double> pts;
      const Point head = at(0.5, 0.66);
      content::ElementBuilder::EllipseSegments(ops, pts, head.x, head.y, 0.16 * s, 0.16 * s);
      pen.Path(ops, pts);
      pen.Op("f");
      pen.Width(s * 0.07);
      pen.Move(at(0.5, 0.52));
      pen.Line(at(0.5, 0.16));
      pen.Op("S");
      break;
    }
  }
}

// "NotApproved" → "NOT APPROVED": a space where a lower-case letter or a
// digit meets a capital, and before the last capital of a run followed by a
// lower-case letter; printable ASCII kept, '_' and '-' as spaces.
std::string StampLabel(const std::string& name) {
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::string label;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c < 0x20 || c > 0x7e) continue;
    if (c == '_' || c == '-') c = ' ';
    if (i > 0 && upper(c)) {
      const char before = name[i - 1];
      const bool next_lower = i + 1 < name.size() && lower(name[i + 1]);
      if (lower(before) || digit(before) || (upper(before) && next_lower)) label += ' ';
    }
    label += lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // One space between words, none at the ends.
  std::string spaced;
  for (char c : label)
    if (c != ' ' || (!spaced.empty() && spaced.back() != ' ')) spaced += c;
  while (!spaced.empty() && spaced.back() == ' ') spaced.pop_back();
  return spaced;
}

// Stamps: a frame and the name in capitals.
void DrawStamp(Node& annot, int type, Pen& pen, const QVX_Rect& r) {
  const double w = r.x2 - r.x1, h = r.y2 - r.y1;
  if (!(w > 0) || !(h > 0)) return;
  const Colour colour = ColourOf(annot, type);
  if (colour.empty()) return;
  const double lw = std::min(w, h) / 16;
  pen.State("", OpacityOf(annot));
  pen.Colour(colour, true);
  pen.Colour(colour, false);
  pen.Width(lw);
  pen.Rectangle(r.x1 + lw / 2, r.y1 + lw / 2, w - lw, h - lw);
  pen.Op("S");
  Node* name = Entry(annot, "Name");
  const std::string label = StampLabel(name && name->type == NodeType::Name ? name->bytes : "Draft");
  if (label.empty()) return;
  const fonts::FontDict& font = pen.LabelFont();
  double advance = 0;  // of the label at size 1
  for (unsigned char c : label) advance += font.Width(c) / 1000;
  const int helvetica_bold = fonts::StandardFontIndex("Helvetica-Bold");
  const double cap = fonts::StandardFont(helvetica_bold).cap_height / 1000.0;
  const double inner_w = w - 4 * lw, inner_h = h - 4 * lw;
  if (!(inner_w > 0) || !(inner_h > 0) || !(advance > 0)) return;
  const double size = std::min(inner_h * 0.75 / cap, inner_w / advance);
  pen.Text(label, size, Point{r.x1 + (w - size * advance) / 2, r.y1 + (h - size * cap) / 2});
}

// Highlights, underlines, strike-outs, squiggly underlines.
void DrawTextMarkup(Node& annot, int type, Pen& pen, const QVX_Rect&) {
  const std::vector<QVX_QuadPoint> quads = QuadsOf(annot, type);
  const Colour colour = ColourOf(annot, type);
  if (colour.empty()) return;
  pen.State(type == kHighlight ? "Multiply" : "", OpacityOf(annot));
  const bool stroked = type == kSquiggly;
  pen.Colour(colour, stroked);
  for (const QVX_QuadPoint& given : quads) {
    const Quad q(given);
    const double height = q.Height();
    if (!(height > 0)) continue;
    const double band = std::max(height / 14, 0.5) / height;  // the line's width, as a fraction of the height
    switch (type) {
      case kHighlight: q.Band(pen, 0, 1); break;
      case kUnderline: q.Band(pen, 0, std::min(band, 1.0)); break;
      case kStrikeOut: q.Band(pen, std::max(0.5 - band / 2, 0.0), std::min(0.5 + band / 2, 1.0)); break;
      case kSquiggly: {
        // Teeth as wide as they are high, a sixth of the height, above the
        // bottom edge by half the line's width.
        const double length = std::max(Distance(q.p3, q.p4), Distance(q.p1, q.p2));
        const double tooth = height / 6;
        const double steps = std::ceil(length / tooth);
        if (!(steps >= 1)) continue;
        pen.Require(steps + 1);
        const std::size_t n = static_cast<std::size_t>(steps);
        const double lw = std::min(band * height, tooth / 2);
        const double low = lw / 2 / height, high = (tooth + lw / 2) / height;
        pen.Width(lw);
        for (std::size_t i = 0; i <= n; ++i) {
          const double t = static_cast<double>(i) / static_cast<double>(n);
          const Point p = Along(Along(q.p3, q.p1, i % 2 ? high : low), Along(q.p4, q.p2, i % 2 ? high : low), t);
          if (i == 0) pen.Move(p);
          else pen.Line(p);
        }
        pen.Op("S");
        continue;
      }
      default: break;
    }
    pen.Op("f");
  }
}

// Redactions: their quadrilaterals' outlines, /Rect's without any.
void DrawRedaction(Node& annot, int type, Pen& pen, const QVX_Rect& r) {
  const std::vector<QVX_QuadPoint> quads = QuadsOf(annot, type);
  const Colour colour = ColourOf(annot, type);
  if (colour.empty()) return;
  pen.State("", OpacityOf(annot));
  pen.Colour(colour, true);
  pen.Width(1);
  if (QuadCount(annot) == 0) {
    pen.Rectangle(r.x1 + 0.5, r.y1 + 0.5, r.x2 - r.x1 - 1, r.y2 - r.y1 - 1);
  } else {
    for (const QVX_QuadPoint& given : quads) {
      const Quad q(given);
      pen.Polygon({q.p1, q.p2, q.p4, q.p3});
    }
  }
  pen.Op("S");
}

// Carets: a caret filling the content rectangle.
void DrawCaret(Node& annot, int type, Pen& pen, const QVX_Rect& r) {
  const QVX_Rect pad = PaddingOf(annot);
  QVX_Rect c{r.x1 + pad.x1, r.y1 + pad.y1, r.x2 - pad.x2, r.y2 - pad.y2, nullptr};
  if (c.x1 >= c.x2 || c.y1 >= c.y2) c = r;  // padding that leaves nothing: the whole rectangle
  const Colour colour = ColourOf(annot, type);
  if (colour.empty() || !(c.x2 > c.x1) || !(c.y2 > c.y1)) return;
  const double xm = (c.x1 + c.x2) / 2, h = c.y2 - c.y1;
  pen.State("", OpacityOf(annot));
  pen.Colour(colour, false);
  pen.Polygon({{c.x1, c.y1}, {xm, c.y2}, {c.x2, c.y1}, {xm, c.y1 + h * 0.4}});
  pen.Op("f");
}

using DrawKind = void (*)(Node& annot, int type, Pen& pen, const QVX_Rect& rect);

// The kinds drawn here; the other kinds' families add their rows.
struct KindDrawing {
  int type;
  DrawKind draw;
};
constexpr KindDrawing kKinds[] = {
    {kText, DrawIcon},           {kSound, DrawIcon},          {kFileAttachment, DrawIcon},
    {kStamp, DrawStamp},         {kHighlight, DrawTextMarkup}, {kUnderline, DrawTextMarkup},
    {kSquiggly, DrawTextMarkup}, {kStrikeOut, DrawTextMarkup}, {kRedact, DrawRedaction},
    {kCaret, DrawCaret},
};

DrawKind DrawerOf(int type) {
  for (const KindDrawing& kind : kKinds)
    if (kind.type == type) return kind.draw;
  if (type == kUnknown) throw Failure{"the annotation has no known subtype, so nothing is known to draw"};
  const std::string name = SubtypeName(type);
  const bool vowel = std::string_view("AEIOU").find(name.empty() ? ' ' : name[0]) != std::string_view::npos;
  throw Failure{std::string(vowel ? "drawing an " : "drawing a ") + name +
                " annotation comes with its own annotation family, which this core does not have yet"};
}

// ---- Flattening ----

// A form's /BBox and /Matrix as placement reads them; Failure for entries
// that are no rectangle or matrix (nothing can be placed then).
Box4 BBoxOf(Node& form) {
  Node* bbox = dict::Get(&form, "BBox");
  Box4 box{};
  if (!dict::IsArray(bbox) || bbox->items.size() != 4 || !bbox->NumberAt(0, box[0]) ||
      !bbox->NumberAt(1, box[1]) || !bbox->NumberAt(2, box[2]) || !bbox->NumberAt(3, box[3]))
    throw Failure{"the normal appearance's /BBox is no rectangle of four numbers"};
  return box;
}

Matrix6 MatrixOf(Node& form) {
  Node* matrix = dict::Get(&form, "Matrix");
  Matrix6 m{1, 0, 0, 1, 0, 0};
  if (!matrix) return m;
  bool ok = dict::IsArray(matrix) && matrix->items.size() == 6;
  for (std::size_t i = 0; ok && i < 6; ++i) ok = matrix->NumberAt(i, m[i]);
  if (!ok) throw Failure{"the normal appearance's /Matrix is no matrix of six numbers"};
  return m;
}

Box4 BoxOf(const QVX_Rect& r) { return {r.x1, r.y1, r.x2, r.y2}; }

constexpr std::string_view kWrapOpen = "q\n";
constexpr std::string_view kWrapClose = "\nQ\n";

// Whether a stream holds these bytes as they are stored (no filter).
bool Plain(Node* node) {
  return node && node->type == NodeType::Stream && !dict::Get(node, "Filter");
}

// Whether the lines after the wrap's close are placements flattening wrote:
// "q a b c d e f cm /Name Do Q", which leave the state as they found it.
bool OnlyPlacements(std::string_view lines) {
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + 1);
    if (line.substr(0, 2) != "q " || line.size() < 10 || line.substr(line.size() - 5) != " Do Q") return false;
    line = line.substr(2, line.size() - 7);
    int numbers = 0;
    while (numbers < 6) {
      const std::size_t space = line.find(' ');
      if (space == std::string_view::npos || space == 0) return false;
      if (line.substr(0, space).find_first_not_of("-.0123456789") != std::string_view::npos) return false;
      line.remove_prefix(space + 1);
      ++numbers;
    }
    if (line.substr(0, 4) != "cm /" || line.size() < 5) return false;
    if (line.substr(4).find_first_of(" \t\r\n\f()<>[]{}/%") != std::string_view::npos) return false;
  }
  return true;
}

// The stream of the page's /Contents that takes further placements: the
// last one, when flattening wrapped the content before ([q, ..., Q and
// placements]); null otherwise.
Node* PlacementStream(Node& page) {
  Node* contents = dict::Get(&page, "Contents");
  if (!dict::IsArray(contents) || contents->items.size() < 2) return nullptr;
  Node* first = &Visible(*contents->items.front());
  Node* last = &Visible(*contents->items.back());
  if (first == last || !Plain(first) || !Plain(last) || first->bytes != kWrapOpen) return nullptr;
  const std::string_view tail = last->bytes;
  if (tail.substr(0, kWrapClose.size()) != kWrapClose || !OnlyPlacements(tail.substr(kWrapClose.size())))
    return nullptr;
  return last;
}

// The page's own resources, to add to: inherited ones become its own first.
Node& PageResources(Node& page) {
  Document& doc = DocumentOfNode(page);
  if (Node* own = dict::Get(&page, "Resources"); dict::IsDict(own)) return *own;
  std::unique_ptr<Node> made;
  Node* inherited = dict::Resolved(PageTree::Of(doc).Inherited(page, "Resources"));
  if (dict::IsDict(inherited)) made = DeepCopy(doc, *inherited);
  if (!made) made = NewNode(doc, NodeType::Dict);
  return *PutEntry(page, "Resources", std::move(made));
}

// The name the page's /XObject resources give the form: the one naming it
// already, else a new one.
std::string XObjectName(Node& page, Node& form) {
  Node& resources = PageResources(page);
  Node* xobjects = dict::Get(&resources, "XObject");
  if (!dict::IsDict(xobjects)) xobjects = PutEntry(resources, "XObject", NewNode(*resources.store, NodeType::Dict));
  const std::string base = "Ap" + std::to_string(form.number);
  for (int n = 0;; ++n) {
    const std::string name = n == 0 ? base : base + "_" + std::to_string(n);
    Node* there = dict::Get(xobjects, name);
    if (there == &form) return name;
    if (there) continue;
    PutEntry(*xobjects, name, ReferenceTo(form));
    return name;
  }
}

// Draws the form on the page with the matrix: a placement after the page's
// content, which is wrapped in q/Q the first time.
void Place(Node& page, Node& form, const Matrix6& to_rect) {
  Document& doc = DocumentOfNode(page);
  // What Do draws is a form XObject.
  if (NameEntry(form, "Type") != "XObject") PutName(form, "Type", "XObject");
  if (NameEntry(form, "Subtype") != "Form") PutName(form, "Subtype", "Form");
  std::string line = "q ";
  for (double v : to_rect) {
    AppendNumber(line, v == 0 ? 0.0 : v, false);
    line += ' ';
  }
  line += "cm /" + XObjectName(page, form) + " Do Q\n";
  if (Node* tail = PlacementStream(page)) {
    std::string data = tail->bytes + line;
    StoreData(*tail, filters::Encoded{std::move(data), {}});
    return;
  }
  auto stream = [&](std::string data) {
    Node& made = doc.AddIndirect(NewNode(doc, NodeType::Stream));
    StoreData(made, filters::Encoded{std::move(data), {}});
    return ReferenceTo(made);
  };
  auto list = NewNode(doc, NodeType::Array);
  auto push = [&](std::unique_ptr<Node> item) { InsertItem(*list, list->items.size(), std::move(item)); };
  push(stream(std::string(kWrapOpen)));
  if (auto found = page.entries.find(std::string_view("Contents")); found != page.entries.end()) {
    Node& value = Visible(*found->second.value);
    if (value.type == NodeType::Array) {
      for (const auto& item : value.items) push(DeepCopy(doc, *item));
    } else if (value.type == NodeType::Stream) {
      push(DeepCopy(doc, *found->second.value));
    }
  }
  push(stream(std::string(kWrapClose) + line));
  PutEntry(page, "Contents", std::move(list));
}

}  // namespace

Drawing Draw(Node& annot, int type) {
  switch (type) {
    case kLine:
    case kSquare:
    case kCircle:
    case kPolygon:
    case kPolyLine:
    case kInk:
    case kFreeText:
      return geo::Draw(annot, type);  // the geometric and free-text family draws its own
    case kLink:
    case kMovie:
    case kWatermark:
      return Drawing{};  // nothing of their own to draw
    default:
      break;
  }
  const DrawKind draw = DrawerOf(type);
  const QVX_Rect rect = RectOf(annot);
  Pen pen(annot, type);
  pen.Op("q");
  pen.Clip(rect);
  draw(annot, type, pen, rect);
  pen.Op("Q");
  return pen.Take();
}

Node& AppearanceOf(Node& annot, Drawing drawing) {
  Document& doc = nav::DocumentOfObject(annot);
  const QVX_Rect rect = RectOf(annot);
  Node& stream = NodeOf(NewIndirectStream(
      doc, Encode(std::move(drawing.content), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536))));
  PutName(stream, "Type", "XObject");
  PutName(stream, "Subtype", "Form");
  PutEntry(stream, "BBox", RectNode(doc, rect));
  PutEntry(stream, "Matrix", objcalls::NumberList(doc, {1, 0, 0, 1, 0, 0}));
  PutEntry(stream, "Resources", drawing.resources ? std::move(drawing.resources) : NewNode(doc, NodeType::Dict));
  return stream;
}

Node& StoreAppearance(Node& annot, Drawing drawing) {
  Node& stream = AppearanceOf(annot, std::move(drawing));
  Node* ap = nav::DictEntry(annot, "AP");
  if (!ap) ap = PutEntry(annot, "AP", NewNode(*annot.store, NodeType::Dict));
  PutEntry(*ap, "N", ReferenceTo(stream));
  return stream;
}

Node* NormalAppearance(Node& annot) {
  Node* ap = nav::DictEntry(annot, "AP");
  Node* normal = ap ? Entry(*ap, "N") : nullptr;
  if (!normal) return nullptr;
  if (normal->type == NodeType::Stream) return normal;
  if (normal->type != NodeType::Dict) return nullptr;
  const std::string state = NameEntry(annot, "AS");
  if (state.empty()) return nullptr;
  Node* stream = Entry(*normal, state);
  return stream && stream->type == NodeType::Stream ? stream : nullptr;
}

void FlattenInto(Node& page, Node& annot) {
  if (!Lists(page, annot)) throw Failure{PageName(page) + " does not list the annotation in its /Annots"};
  const int type = TypeOf(annot);
  const bool hidden = IsHidden(annot);
  // A /Rect without area shows nothing of any appearance.
  const QVX_Rect rect = RectOf(annot);
  const bool has_area = rect.x2 > rect.x1 && rect.y2 > rect.y1;
  // Everything that may fail comes before the first change (a drawn form is
  // made last: it is an object of the document).
  Node* form = nullptr;
  AppearancePlacement placement;
  bool shows = false;
  if (!hidden && has_area) {
    form = NormalAppearance(annot);
    if (form) {
      if (form->number == 0) throw Failure{"the normal appearance is no indirect object"};
      shows = PlaceAppearance(BBoxOf(*form), MatrixOf(*form), BoxOf(rect), placement);
    } else if (type != kPopup) {
      Drawing drawn = Draw(annot, type);  // the kinds not drawn here are refused
      form = &AppearanceOf(annot, std::move(drawn));
      shows = PlaceAppearance(BBoxOf(*form), MatrixOf(*form), BoxOf(rect), placement);
    }
  }
  if (form && shows) Place(page, *form, placement.to_rect);
  Remove(page, annot);
}

QVX_Rect VisibleContentBox(Node& annot) {
  const QVX_Rect rect = RectOf(annot);
  Node* form = NormalAppearance(annot);
  if (!form) return rect;
  try {
    const Box4 bbox = BBoxOf(*form);
    AppearancePlacement placement;
    if (!PlaceAppearance(bbox, MatrixOf(*form), BoxOf(rect), placement)) return rect;
    const content::PaintedArea painted = content::Painted(form, nullptr, nullptr);
    if (!painted.found || painted.everywhere) return rect;
    // What paints, cut to the form's /BBox (its clip), placed on the page, cut to /Rect.
    const double bx1 = std::min(bbox[0], bbox[2]), bx2 = std::max(bbox[0], bbox[2]);
    const double by1 = std::min(bbox[1], bbox[3]), by2 = std::max(bbox[1], bbox[3]);
    const Box4 inside{std::max(painted.x1, bx1), std::max(painted.y1, by1), std::min(painted.x2, bx2),
                      std::min(painted.y2, by2)};
    if (inside[0] > inside[2] || inside[1] > inside[3]) return rect;
    const Box4 placed = TransformedBox(inside, placement.whole);
    QVX_Rect box{std::max(placed[0], rect.x1), std::max(placed[1], rect.y1), std::min(placed[2], rect.x2),
                 std::min(placed[3], rect.y2), nullptr};
    if (box.x1 > box.x2 || box.y1 > box.y2) return rect;
    return box;
  } catch (const Failure&) {
    return rect;  // an appearance that cannot be placed or read: /Rect, as without one
  }
}

}  // namespace qvx::annot
