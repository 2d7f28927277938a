// The normal appearances of lines, polylines, polygons, squares, circles,
// ink and free text (QVX_interactive.h states what each draws): the shapes
// are built as path and text elements and written by the content writer,
// which brings about their state (colours, width, dashes, opacity as an
// ExtGState, the font) and names their resources.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "Builder.h"
#include "Call.h"
#include "ContentWriter.h"
#include "FontDicts.h"
#include "FontTables.h"
#include "Geometric.h"
#include "Navigation.h"
#include "Strings.h"

namespace qvx::geo {
namespace {

// Draws the appearance of a markup annotation as content bytes with their resources. Draw reads
// the common looks into a Looks, sets up a Canvas with them and passes both to the function for
// the annotation's type. That function builds Shapes or text runs and hands them to the Canvas,
// which writes them to a scratch stream until Finish takes the result. All drawing shares the
// Canvas's graphics state, which is copied into an element as it is written, so a change of state
// affects what is drawn after it. The geometry at the end (Ending, Cloud, LeaderLines, Wrap) does
// not touch the Canvas.
constexpr double kKappa = 0.5522847498307936;
// Both the measuring and the drawing of a line's caption use this size, so the gap in the line
// fits the text.
constexpr double kCaptionSize = 9;

Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt Sub(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt Mul(Pt a, double k) { return {a.x * k, a.y * k}; }
double Length(Pt a) { return std::hypot(a.x, a.y); }
// Two points that coincide have no direction; pointing right avoids a division by zero in the
// endings and leader lines.
Pt Unit(Pt a) {
  const double l = Length(a);
  return l > 0 ? Pt{a.x / l, a.y / l} : Pt{1, 0};
}
// Turned counter-clockwise by `degrees`.
Pt Turn(Pt a, double degrees) {
  const double r = degrees * std::numbers::pi / 180, c = std::cos(r), s = std::sin(r);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

// The op codes used here are 1 move, 2 line, 3 curve, 5 rectangle and 6 close. They take 2, 2, 6,
// 4 and 0 numbers from pts, so both lists must grow together.
void MoveTo(Shape& s, Pt p) { s.ops.push_back(1), s.pts.insert(s.pts.end(), {p.x, p.y}); }
void LineTo(Shape& s, Pt p) { s.ops.push_back(2), s.pts.insert(s.pts.end(), {p.x, p.y}); }
void CurveTo(Shape& s, Pt a, Pt b, Pt c) { s.ops.push_back(3), s.pts.insert(s.pts.end(), {a.x, a.y, b.x, b.y, c.x, c.y}); }
void Close(Shape& s) { s.ops.push_back(6); }
void Polygon(Shape& s, std::initializer_list<Pt> points) {
  bool first = true;
  for (Pt p : points) first ? MoveTo(s, p) : LineTo(s, p), first = false;
  Close(s);
  // Tells DrawEnding and the free text callout that the shape may be filled.
  s.closed = true;
}

// ---- What an annotation says about its looks ----

struct Looks {
  QVX_Rect rect{};
  double width = 1;
  std::vector<double> dashes;
  std::vector<double> stroke, fill;  // components; empty: none
  bool stroke_set = true;            // /C present but empty: no stroke
  double opacity = 1;
};

// The number of components picks the space: 1 gray, 3 RGB, any other count CMYK. An empty list
// would come out as CMYK, so the callers test for it first.
content::Colour DeviceColour(const std::vector<double>& c) {
  content::Colour colour;
  colour.space = color::DeviceSpace(c.size() == 1 ? color::Device::Gray
                                    : c.size() == 3 ? color::Device::RGB
                                                    : color::Device::CMYK);
  colour.components = c;
  return colour;
}

// Gathers the looks from the dictionary, with a default where an entry is absent or unusable. /BS
// wins over /Border, and /Border is not consulted when /BS exists.
Looks LooksOf(Node& dict) {
  Looks looks;
  looks.rect = annot::RectOf(dict);
  Node* bs = nav::DictEntry(dict, "BS");
  Node* border = ArrayEntry(dict, "Border");
  double w;
  if (bs) {
    looks.width = annot::NumberEntry(*bs, "W", 1);
    if (annot::NameEntry(*bs, "S") == "D") {
      // A dashed style without a usable /D array gets dashes of 3 units. An array of zeros does
      // not count as usable, since a pattern needs some length above 0.
      looks.dashes = {3};
      if (Node* d = ArrayEntry(*bs, "D")) {
        std::vector<double> read;
        for (std::size_t i = 0; i < d->items.size(); ++i)
          if (d->NumberAt(i, w) && std::isfinite(w) && w >= 0) read.push_back(w);
        if (!read.empty() && std::any_of(read.begin(), read.end(), [](double v) { return v > 0; })) looks.dashes = read;
      }
    }
  } else if (border && border->items.size() >= 3 && border->NumberAt(2, w) && std::isfinite(w)) {
    // The third item of /Border is the width and the fourth, if there is one, the dash array.
    looks.width = w;
    if (border->items.size() >= 4) {
      Node& d = Visible(*border->items[3]);
      if (d.type == NodeType::Array) {
        for (std::size_t i = 0; i < d.items.size(); ++i)
          if (d.NumberAt(i, w) && std::isfinite(w) && w >= 0) looks.dashes.push_back(w);
        if (std::none_of(looks.dashes.begin(), looks.dashes.end(), [](double v) { return v > 0; })) looks.dashes.clear();
      }
    }
  }
  // Catches a bad width from either source. A width of 0 stays, and means that nothing is stroked.
  if (!std::isfinite(looks.width) || looks.width < 0) looks.width = 1;
  // An absent /C gives black, while one that is present but yields no components turns the stroke
  // off.
  if (annot::Entry(dict, "C")) {
    looks.stroke = annot::ColorEntry(dict, "C");
    looks.stroke_set = !looks.stroke.empty();
  } else {
    looks.stroke = {0};
  }
  looks.fill = annot::ColorEntry(dict, "IC");
  looks.opacity = std::clamp(annot::NumberEntry(dict, "CA", 1), 0.0, 1.0);
  return looks;
}

// Shrinks a rectangle by /RD, whose numbers are left, top, right and bottom: (0, 0, 100, 50) with
// [1 2 3 4] gives (1, 4, 97, 48). If a number is missing, negative or not finite, the whole entry
// is ignored. Sides that would cross meet in the middle.
QVX_Rect Padded(Node& dict, QVX_Rect r) {
  Node* rd = ArrayEntry(dict, "RD");
  double c[4];
  if (rd && rd->items.size() == 4) {
    bool ok = true;
    for (std::size_t i = 0; i < 4; ++i) ok = ok && rd->NumberAt(i, c[i]) && std::isfinite(c[i]) && c[i] >= 0;
    if (ok) r = QVX_Rect{r.x1 + c[0], r.y1 + c[3], r.x2 - c[2], r.y2 - c[1], nullptr};
  }
  if (r.x2 < r.x1) r.x1 = r.x2 = (r.x1 + r.x2) / 2;
  if (r.y2 < r.y1) r.y1 = r.y2 = (r.y1 + r.y2) / 2;
  return r;
}

// Moves the four sides inwards. A rectangle too small for it collapses to a line or point and
// never turns inside out: the sides 0 and 10 moved by 6 would be 6 and 4, and both become 5.
QVX_Rect Inset(QVX_Rect r, double by) {
  r.x1 += by, r.y1 += by, r.x2 -= by, r.y2 -= by;
  if (r.x2 < r.x1) r.x1 = r.x2 = (r.x1 + r.x2) / 2;
  if (r.y2 < r.y1) r.y1 = r.y2 = (r.y1 + r.y2) / 2;
  return r;
}

// ---- Standard fonts ----

struct StandardFont {
  // Must stay alive as long as text drawn with it may still be written, so Canvas keeps the whole
  // StandardFont.
  std::unique_ptr<Node> dict;  // a direct font dictionary of the document
  std::shared_ptr<const fonts::FontDict> font;
  int index = 4;  // Helvetica
};

// Builds a small Type1 font dictionary and loads it back as a FontDict, so the widths used for
// measuring come from the same dictionary that the text is drawn with.
StandardFont MakeFont(Document& doc, int index) {
  StandardFont made;
  made.index = index;
  made.dict = NewNode(doc, NodeType::Dict);
  PutEntry(*made.dict, "Type", nav::NameNode(doc, "Font"));
  PutEntry(*made.dict, "Subtype", nav::NameNode(doc, "Type1"));
  PutEntry(*made.dict, "BaseFont", nav::NameNode(doc, fonts::StandardFont(index).base_name));
  // Symbol and ZapfDingbats have their own built-in encodings, which WinAnsiEncoding would
  // replace.
  if (index != fonts::kSymbolFont && index != fonts::kZapfDingbatsFont)
    PutEntry(*made.dict, "Encoding", nav::NameNode(doc, "WinAnsiEncoding"));
  made.font = fonts::FontDict::Load(*made.dict);
  return made;
}

// Unicode to WinAnsi codes, "?" for what WinAnsi lacks.
std::string WinAnsi(const std::u16string& text) {
  // Built once, by turning the encoding around: code to glyph name to Unicode. A character reached
  // from two codes keeps the lower one, and glyphs that stand for several characters are left out.
  static const std::map<char16_t, char> codes = [] {
    std::map<char16_t, char> m;
    for (int code = 32; code < 256; ++code)
      if (const char* glyph = fonts::EncodingGlyph(fonts::BaseEncoding::WinAnsi, code)) {
        const std::u16string u = fonts::GlyphUnicodeOf(glyph);
        if (u.size() == 1 && !m.count(u[0])) m[u[0]] = static_cast<char>(code);
      }
    return m;
  }();
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) ++i;  // a pair: one character outside WinAnsi
    auto found = codes.find(c);
    out += found != codes.end() ? found->second : '?';
  }
  return out;
}

// Glyph widths are in thousandths of the font size: widths adding up to 4000 at size 9 make 36
// units.
double Measure(const fonts::FontDict& font, const std::string& codes, double size) {
  double w = 0;
  // Read as unsigned, because codes from 128 up could be negative as plain char.
  for (unsigned char c : codes) w += font.Width(c);
  return w * size / 1000;
}

// ---- The canvas: elements written by the content writer ----

class Canvas {
 public:
  // Starts a content stream on a scratch node and loads the looks into the graphics state. A
  // colour with no components leaves the state's own default in place; Strokes and Fills decide
  // whether it is used.
  explicit Canvas(Node& annot, const Looks& looks) : doc_(nav::DocumentOfObject(annot)), looks_(looks) {
    scratch_ = NewNode(doc_, NodeType::Stream);
    writer_.BeginOnStream(*scratch_, false);
    state_.line_width = looks.width;
    state_.dashes = looks.dashes;
    // /CA applies to strokes and fills alike.
    state_.stroke_opacity = state_.fill_opacity = looks.opacity;
    if (!looks.stroke.empty()) state_.stroke = DeviceColour(looks.stroke);
    if (!looks.fill.empty()) state_.fill = DeviceColour(looks.fill);
  }

  content::GraphicsState& State() { return state_; }
  // A standard font of the document, kept until the content is finished
  // (the writer names it among the resources when it ends).
  const StandardFont& Font(int index) {
    // Held by pointer, so a reference returned earlier stays valid when the vector grows.
    fonts_.push_back(std::make_unique<StandardFont>(MakeFont(doc_, index)));
    return *fonts_.back();
  }
  // Either an empty /C or a width of 0 turns the outline off.
  bool Strokes() const { return looks_.stroke_set && looks_.width > 0; }
  bool Fills() const { return !looks_.fill.empty(); }

  // Writes a shape as one path element. An empty shape, or one neither stroked nor filled, is
  // skipped and not counted.
  void Draw(const Shape& shape, bool stroke, bool fill) {
    if (shape.ops.empty() || (!stroke && !fill)) return;
    Count(shape.pts.size() / 2);
    content::Element e;
    e.type = content::ElementType::Path;
    // A copy, so that later changes through State() do not reach an element already handed over.
    e.state = std::make_shared<content::GraphicsState>(state_);
    e.ops = shape.ops;
    e.pts = shape.pts;
    e.stroke = stroke;
    e.fill = fill;
    writer_.Write(e, false);
  }
  // Everything until Restore is clipped to the rectangle.
  void ClipTo(const QVX_Rect& r) {
    // Opens a group that Restore must close, or the clip would stay on for the rest of the
    // content.
    Simple(content::ElementType::GroupBegin);
    content::Element e;
    e.type = content::ElementType::Path;
    e.state = std::make_shared<content::GraphicsState>(state_);
    // Op 5 is a rectangle given as corner, width and height, hence the differences on the next
    // line.
    e.ops = {5};
    e.pts = {r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1};
    e.clip = true;
    writer_.Write(e, false);
  }
  void Restore() { Simple(content::ElementType::GroupEnd); }

  // Text runs: codes at a text matrix, in a standard font.
  void BeginText() { Simple(content::ElementType::TextBegin); }
  void EndText() { Simple(content::ElementType::TextEnd); }
  // Draws one piece of text; it belongs between BeginText and EndText. The font goes into a copy
  // of the state, so state_ itself never carries one.
  void Run(const StandardFont& font, double size, const std::string& codes, content::Matrix tm) {
    if (codes.empty()) return;
    content::Element e;
    e.type = content::ElementType::Text;
    auto state = std::make_shared<content::GraphicsState>(state_);
    state->font = font.font;
    state->font_object = token::From(Publish(*font.dict));
    state->font_size = size;
    e.state = state;
    e.text = codes;
    e.text_matrix = tm;
    e.has_text_matrix = true;
    writer_.Write(e, false);
  }

  // Adds up the points of all shapes drawn on this canvas, control points included, so many small
  // shapes reach the bound as surely as one large one.
  void Count(std::size_t points) {
    points_ += points;
    if (points_ > kMaxAppearancePoints)
      throw Failure{"the appearance would draw " + std::to_string(points_) + " points, more than the " +
                    std::to_string(kMaxAppearancePoints) + " one appearance may hold"};
  }

  // Ends the writer and takes the result; to be called once, after the last drawing. End must come
  // first, because the resources are named then.
  annot::Drawing Finish() {
    writer_.End();
    annot::Drawing drawing;
    drawing.content = scratch_->bytes;
    auto found = scratch_->entries.find(std::string_view("Resources"));
    if (found != scratch_->entries.end() && found->second.value) {
      drawing.resources = std::move(found->second.value);
      // The dictionary leaves the scratch stream, which dies with the canvas, so it must not keep
      // pointing to it as its parent.
      drawing.resources->parent = nullptr;
    }
    return drawing;
  }

 private:
  // Writes an element that has no content of its own, such as the start or end of a group or of
  // text.
  void Simple(content::ElementType type) {
    content::Element e;
    e.type = type;
    e.state = std::make_shared<content::GraphicsState>(state_);
    writer_.Write(e, false);
  }

  Document& doc_;
  Looks looks_;
  std::unique_ptr<Node> scratch_;
  content::ContentWriter writer_;
  content::GraphicsState state_;
  std::size_t points_ = 0;
  std::vector<std::unique_ptr<StandardFont>> fonts_;
};

// ---- Points of the annotation's arrays ----

std::vector<Pt> Points(Node& array, const char* what) {
  std::vector<Pt> out;
  const std::size_t n = PairCount(&array);
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const QVX_Point p = PointAt(array, i, what);
    out.push_back({p.x, p.y});
  }
  return out;
}

// Checks a count before the points are read, so an oversized array fails before a list is built
// from it.
void CheckCount(std::size_t points) {
  if (points > kMaxAppearancePoints)
    throw Failure{"the appearance would draw " + std::to_string(points) + " points, more than the " +
                  std::to_string(kMaxAppearancePoints) + " one appearance may hold"};
}

// Joins the points by straight lines without closing them. No points give an empty shape, which
// Draw skips.
Shape OpenPath(const std::vector<Pt>& points) {
  Shape s;
  for (std::size_t i = 0; i < points.size(); ++i) i == 0 ? MoveTo(s, points[i]) : LineTo(s, points[i]);
  if (points.size() == 1) LineTo(s, points[0]);  // a lone point: a dot under round caps
  return s;
}

// The width of one bump, from 8 to 24 units. Without /BE the intensity is 1 and the chord 16; a
// /BE without /I counts as 0 and gives 8.
double CloudChord(Node& dict) {
  double intensity = 1;
  if (Node* be = nav::DictEntry(dict, "BE")) intensity = annot::NumberEntry(*be, "I", 0);
  return 8 * (1 + std::clamp(intensity, 0.0, 2.0));
}

// Two ways to ask for a cloud: the effect style in /BE, or for a polygon its intent alone.
bool Cloudy(Node& dict, int type) {
  if (Node* be = nav::DictEntry(dict, "BE"); be && annot::NameEntry(*be, "S") == "C") return true;
  return type == annot::kPolygon && annot::NameEntry(dict, "IT") == "PolygonCloud";
}

// Draws a line ending at `tip`, pointing away from `from`. Styles outside the drawable range, none
// and unknown among them, draw nothing. Open shapes are stroked but never filled.
void DrawEnding(Canvas& canvas, int style, Pt tip, Pt from, double size) {
  if (style < 0 || style >= kEndingNone || size <= 0) return;
  const Shape s = Ending(style, tip, from, size);
  canvas.Draw(s, canvas.Strokes(), s.closed && canvas.Fills());
}

// ---- The kinds ----

void DrawBox(Canvas& canvas, Node& dict, int type, const Looks& looks) {
  // A stroke lies half on each side of its path, so moving the path in by half the width keeps the
  // border within the rectangle.
  const double half = canvas.Strokes() ? looks.width / 2 : 0;
  QVX_Rect r = Inset(Padded(dict, looks.rect), half);
  Shape shape;
  if (Cloudy(dict, type)) {
    const double chord = CloudChord(dict);
    // Leaves room for the bumps, whose radius is about half a chord.
    r = Inset(r, chord / 2);
    std::vector<Pt> outline;
    if (type == annot::kSquare) {
      outline = {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
    } else {
      const double rx = (r.x2 - r.x1) / 2, ry = (r.y2 - r.y1) / 2;
      // Ramanujan's approximation of an ellipse's circumference. With both radii 50 it gives about
      // 314, and a chord of 16 then makes 20 edges.
      const double around = std::numbers::pi * (3 * (rx + ry) - std::sqrt((3 * rx + ry) * (rx + 3 * ry)));
      // Clamped before the conversion: a huge rectangle gives no huge count.
      const int n = static_cast<int>(std::clamp(std::ceil(around / chord), 8.0, 100000.0));
      // The ellipse becomes a polygon with edges about one chord long, so Cloud puts roughly one
      // bump on each.
      for (int i = 0; i < n; ++i) {
        const double t = 2 * std::numbers::pi * i / n;
        outline.push_back({r.x1 + rx + rx * std::cos(t), r.y1 + ry + ry * std::sin(t)});
      }
    }
    shape = Cloud(outline, chord);
  } else if (type == annot::kSquare) {
    Polygon(shape, {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}});
  } else {
    content::ElementBuilder::EllipseSegments(shape.ops, shape.pts, (r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2,
                                             (r.x2 - r.x1) / 2, (r.y2 - r.y1) / 2);
  }
  canvas.Draw(shape, canvas.Strokes(), canvas.Fills());
}

// Draws polygons and polylines. A polygon is closed, may be filled and may be cloudy, though a
// cloud needs at least three points. A polyline is only stroked, and then gets its endings.
void DrawPoly(Canvas& canvas, Node& dict, int type, const Looks& looks) {
  Node* vertices = ArrayEntry(dict, "Vertices");
  CheckCount(PairCount(vertices));
  if (!vertices) return;
  const std::vector<Pt> points = Points(*vertices, "vertex");
  if (points.empty()) return;
  if (type == annot::kPolygon) {
    if (Cloudy(dict, type) && points.size() >= 3) {
      canvas.Draw(Cloud(points, CloudChord(dict)), canvas.Strokes(), canvas.Fills());
      return;
    }
    Shape s = OpenPath(points);
    Close(s);
    canvas.Draw(s, canvas.Strokes(), canvas.Fills());
    return;
  }
  canvas.Draw(OpenPath(points), canvas.Strokes(), false);
  if (points.size() < 2) return;
  Node* le = ArrayEntry(dict, "LE");
  // A missing entry means no ending, while an entry that is not a name counts as unknown.
  auto style = [&](std::size_t i) {
    if (!le || i >= le->items.size()) return kEndingNone;
    Node& n = Visible(*le->items[i]);
    return n.type == NodeType::Name ? EndingOf(n.bytes) : kEndingUnknown;
  };
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += Length(Sub(points[i], points[i - 1]));
  // Endings grow with the line width but take at most half the path's length: with width 1 and a
  // length of 8 the size is min(6, 4) = 4.
  const double size = std::min(6 * looks.width, length / 2);
  DrawEnding(canvas, style(0), points[0], points[1], size);
  // The last ending points away from the last point but one, so that it follows the final segment.
  DrawEnding(canvas, style(1), points.back(), points[points.size() - 2], size);
}

// Draws a line with its leader lines, endings and caption. The leader lines shift the line itself,
// so everything after them works from the shifted ends s and e.
void DrawLine(Canvas& canvas, Node& dict, const Looks& looks) {
  Node* l = ArrayEntry(dict, "L");
  double c[4] = {0, 0, 0, 0};
  if (l && l->items.size() == 4)
    for (std::size_t i = 0; i < 4; ++i)
      if (!l->NumberAt(i, c[i]) || !std::isfinite(c[i])) c[i] = 0;
  const Pt start{c[0], c[1]}, end{c[2], c[3]};
  const double ll = annot::NumberEntry(dict, "LL", 0);
  // Extension and offset have no sign of their own; LeaderLines gives them the side of /LL.
  const double lle = std::max(0.0, annot::NumberEntry(dict, "LLE", 0));
  const double llo = std::max(0.0, annot::NumberEntry(dict, "LLO", 0));
  const std::vector<Pt> lines = LeaderLines(start, end, ll, lle, llo);
  // LeaderLines returns the ends of the line first, then a pair of points for each of the two
  // leaders.
  const Pt s = lines[0], e = lines[1];
  const double length = Length(Sub(e, s));
  const bool stroke = canvas.Strokes();
  if (ll != 0) {
    Shape leaders;
    MoveTo(leaders, lines[2]), LineTo(leaders, lines[3]);
    MoveTo(leaders, lines[4]), LineTo(leaders, lines[5]);
    canvas.Draw(leaders, stroke, false);
  }
  // The caption and the gap it makes in an inline line.
  const std::string codes = annot::BoolEntry(dict, "Cap", false) ? WinAnsi(annot::TextEntry(dict, "Contents")) : "";
  Pt u = Unit(Sub(e, s));
  // A line drawn from right to left, or straight down, would turn its caption upside down: the
  // direction (-1, 0) becomes (1, 0).
  if (u.x < 0 || (u.x == 0 && u.y < 0)) u = Mul(u, -1);  // text reads left to right
  const Pt up{-u.y, u.x};
  const Pt mid = Mul(Add(s, e), 0.5);
  Shape line;
  const bool top = annot::NameEntry(dict, "CP") == "Top";
  const StandardFont* font = nullptr;
  double text_width = 0;
  if (!codes.empty()) {
    font = &canvas.Font(fonts::StandardFontIndex("Helvetica"));
    text_width = Measure(*font->font, codes, kCaptionSize);
  }
  // The line is broken for an inline caption only if the text and 2 units on each side fit into
  // it; otherwise it is drawn whole.
  if (!codes.empty() && !top && text_width + 4 < length) {
    // Here the true direction from s to e is needed, not the reading direction u. With u turned
    // round, the two pieces would overlap and leave no gap. On a line of 100 with a caption 36
    // wide, the gap is 20 on each side of the middle and the pieces are 30 long.
    const Pt along = Unit(Sub(e, s));
    const double gap = text_width / 2 + 2;
    MoveTo(line, s), LineTo(line, Sub(mid, Mul(along, gap)));
    MoveTo(line, Add(mid, Mul(along, gap))), LineTo(line, e);
  } else {
    MoveTo(line, s), LineTo(line, e);
  }
  canvas.Draw(line, stroke, false);
  const double size = std::min(6 * looks.width, length / 2);
  int styles[2] = {kEndingNone, kEndingNone};
  if (Node* le = ArrayEntry(dict, "LE"))
    for (std::size_t i = 0; i < 2 && i < le->items.size(); ++i) {
      Node& n = Visible(*le->items[i]);
      styles[i] = n.type == NodeType::Name ? EndingOf(n.bytes) : kEndingUnknown;
    }
  DrawEnding(canvas, styles[0], s, e, size);
  DrawEnding(canvas, styles[1], e, s, size);
  if (codes.empty()) return;
  // /CO moves the caption: h along the reading direction, v upwards from the line.
  double h = 0, v = 0;
  if (Node* co = ArrayEntry(dict, "CO"); co && co->items.size() == 2) {
    if (!co->NumberAt(0, h) || !std::isfinite(h)) h = 0;
    if (!co->NumberAt(1, v) || !std::isfinite(v)) v = 0;
  }
  // The height of the baseline over the line. On top it clears half the line width, 2 units and
  // room for descenders: 0.5 + 2 + 2.25 = 4.75 at width 1. Inline it drops by 3.15, so the letters
  // sit about centred on the line.
  const double rise = top ? looks.width / 2 + 2 + 0.25 * kCaptionSize : -0.35 * kCaptionSize;
  const Pt origin = Add(Add(mid, Mul(u, h - text_width / 2)), Mul(up, v + rise));
  content::GraphicsState& state = canvas.State();
  // Text is painted with the fill colour, so the caption borrows the line's colour, or black if it
  // has none, and the old fill is put back afterwards.
  const content::Colour fill = state.fill;
  state.fill = DeviceColour(looks.stroke.empty() ? std::vector<double>{0} : looks.stroke);
  canvas.BeginText();
  // u and its perpendicular turn the text to the line's slope; the last two numbers place the
  // middle of the caption at the middle of the line.
  canvas.Run(*font, kCaptionSize, codes, content::Matrix{u.x, u.y, -u.y, u.x, origin.x, origin.y});
  canvas.EndText();
  state.fill = fill;
}

// Draws each path of /InkList as a stroke of its own. The first pass checks all paths and their
// total before any is drawn, so a bad path fails the whole appearance at once.
void DrawInk(Canvas& canvas, Node& dict) {
  Node* list = ArrayEntry(dict, "InkList");
  if (!list) return;
  std::size_t total = 0;
  for (std::size_t path = 0; path < list->items.size(); ++path) {
    Node& item = Visible(*list->items[path]);
    if (item.type != NodeType::Array) throw Failure{"path " + std::to_string(path) + " of /InkList is no array"};
    total += PairCount(&item);
  }
  CheckCount(total);
  // 1 is round for both caps and joins. A path of one point has no length, and shows as a dot only
  // under a round cap.
  canvas.State().line_cap = 1;
  canvas.State().line_join = 1;
  for (std::size_t path = 0; path < list->items.size(); ++path) {
    // The temporary string behind c_str() lives until the end of this statement, long enough for
    // the call to Points.
    const std::vector<Pt> points = Points(Visible(*list->items[path]), ("path " + std::to_string(path) + ": point").c_str());
    if (!points.empty()) canvas.Draw(OpenPath(points), canvas.Strokes(), false);
  }
}

// The standard font a free text's /DA names: through /AcroForm /DR /Font,
// else by the usual names of form fonts, else Helvetica.
int DaFont(Node& dict, const std::string& name) {
  // No name means that /DA chose no font, so there is nothing to look up.
  if (name.empty()) return fonts::StandardFontIndex("Helvetica");
  Document& doc = nav::DocumentOfObject(dict);
  if (Node* catalog = nav::Catalog(doc))
    if (Node* form = nav::DictEntry(*catalog, "AcroForm"))
      if (Node* dr = nav::DictEntry(*form, "DR"))
        if (Node* fonts_dict = nav::DictEntry(*dr, "Font"))
          if (Node* font = nav::DictEntry(*fonts_dict, name)) {
            const int index = fonts::StandardFontIndex(annot::NameEntry(*font, "BaseFont"));
            // A font in the form's resources that is not a standard one falls through to the names
            // below.
            if (index >= 0) return index;
          }
  if (name == "ZaDb") return fonts::StandardFontIndex("ZapfDingbats");
  if (name == "Cour") return fonts::StandardFontIndex("Courier");
  if (name == "TiRo") return fonts::StandardFontIndex("Times-Roman");
  return fonts::StandardFontIndex("Helvetica");
}

// Draws in this order: the callout line, the frame, the clipped text. The fill colour changes
// along the way, from the /IC of the callout's ending to the /C of the box and then to the text
// colour, so the steps cannot be swapped freely.
void DrawFreeText(Canvas& canvas, Node& dict, const Looks& looks) {
  const std::vector<DaOperator> ops = DaOperators(DaBytes(dict));
  std::vector<double> text_colour = DaColour(ops, false), line_colour = DaColour(ops, true);
  // Text without a colour is black, and lines without one take the colour of the text.
  if (text_colour.empty()) text_colour = {0};
  if (line_colour.empty()) line_colour = text_colour;
  double size = DaFontSize(ops);
  // Written as a negation so that NaN falls back to 12 as well as 0 and negative sizes.
  if (!(size > 0)) size = 12;
  const int intent = FreeTextIntent(dict);
  const QVX_Rect box = Padded(dict, looks.rect);
  content::GraphicsState& state = canvas.State();
  const bool border = looks.width > 0;
  // For free text /C is the background of the box, so the stroke colour that Canvas took from it
  // is replaced.
  state.stroke = DeviceColour(line_colour);
  // Intent 2 has neither callout nor frame, and its text needs no room for a border.
  if (intent != 2) {
    // The callout line, its ending at p1.
    QVX_Point cl[3];
    const int n = CalloutPoints(dict, cl);
    // A callout needs at least two points to have a direction for its ending.
    if (intent == 1 && n >= 2 && border) {
      std::vector<Pt> points;
      for (int i = 0; i < n; ++i) points.push_back({cl[i].x, cl[i].y});
      canvas.Draw(OpenPath(points), true, false);
      const double length = Length(Sub(points[1], points[0]));
      const int style = FreeTextEnding(dict);
      if (style >= 0 && style < kEndingNone && length > 0) {
        const Shape s = Ending(style, points[0], points[1], std::min(6 * looks.width, length / 2));
        canvas.Draw(s, true, s.closed && canvas.Fills());
      }
    }
    Shape frame;
    const QVX_Rect r = Inset(box, border ? looks.width / 2 : 0);
    Polygon(frame, {{r.x1, r.y1}, {r.x2, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}});
    const std::vector<double> box_fill = annot::ColorEntry(dict, "C");
    if (!box_fill.empty()) state.fill = DeviceColour(box_fill);
    canvas.Draw(frame, border, !box_fill.empty());
  }
  const std::u16string contents = annot::TextEntry(dict, "Contents");
  // Returns before a font is made, so a box without text brings no font into the resources.
  if (contents.empty()) return;
  const StandardFont& font = canvas.Font(DaFont(dict, DaFontName(ops)));
  // Keeps the text 2 units clear of the border: with a width of 1 the pad is 3, and a box 100 wide
  // leaves 94 for the lines.
  const double pad = 2 + (intent == 2 ? 0 : looks.width);
  const double width = std::max(0.0, box.x2 - box.x1 - 2 * pad);
  auto measure = [&](const std::string& codes) { return Measure(*font.font, codes, size); };
  std::vector<std::string> lines;
  std::size_t from = 0;
  const std::string all = WinAnsi(contents);
  while (from <= all.size()) {
    std::size_t end = all.find_first_of("\r\n", from);
    if (end == std::string::npos) end = all.size();
    for (std::string& line : Wrap(all.substr(from, end - from), width, measure)) lines.push_back(std::move(line));
    if (end < all.size() && all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ++end;
    from = end + 1;
  }
  int q = 0;
  // Only 0, 1 and 2 align; any other /Q (also one too large for an int) is left.
  if (Node* qn = annot::Entry(dict, "Q"); qn && qn->type == NodeType::Number && (qn->value == 1 || qn->value == 2))
    q = static_cast<int>(qn->value);
  state.fill = DeviceColour(text_colour);
  // Lines too wide or too low are cut at the box; the Restore at the end lifts the clip again.
  canvas.ClipTo(box);
  canvas.BeginText();
  // A font without a positive ascent gets 750 thousandths.
  const double ascent = font.font->ascent > 0 ? font.font->ascent : 750;
  // The first baseline lies one ascent under the padded top: with the top at 100, a pad of 3, size
  // 12 and an ascent of 750, y is 100 - 3 - 9 = 88.
  double y = box.y2 - pad - ascent * size / 1000;
  for (const std::string& line : lines) {
    if (y < box.y1 - size) break;  // the rest is clipped away
    const double w = measure(line);
    const double x = q == 1 ? box.x1 + pad + (width - w) / 2 : q == 2 ? box.x2 - pad - w : box.x1 + pad;
    canvas.Run(font, size, line, content::Matrix{1, 0, 0, 1, x, y});
    // Baselines are 1.2 times the size apart, 14.4 units at size 12.
    y -= 1.2 * size;
  }
  canvas.EndText();
  canvas.Restore();
}

}  // namespace

// ---- Geometry ----

Shape Ending(int style, Pt tip, Pt from, double size) {
  // Builds the shape of an ending around `tip`. u points along the line out of its end, and p is u
  // turned a quarter counter-clockwise, so the shapes follow any slope.
  Shape s;
  const Pt u = Unit(Sub(tip, from)), p{-u.y, u.x};
  const double h = size / 2;
  switch (style) {
    case 0:  // square
      Polygon(s, {Add(Add(tip, Mul(u, h)), Mul(p, h)), Add(Sub(tip, Mul(u, h)), Mul(p, h)),
                  Sub(Sub(tip, Mul(u, h)), Mul(p, h)), Sub(Add(tip, Mul(u, h)), Mul(p, h))});
      break;
    case 1:  // circle
      content::ElementBuilder::EllipseSegments(s.ops, s.pts, tip.x, tip.y, h, h);
      s.closed = true;
      break;
    case 2:  // diamond
      Polygon(s, {Add(tip, Mul(u, h)), Add(tip, Mul(p, h)), Sub(tip, Mul(u, h)), Sub(tip, Mul(p, h))});
      break;
    case 3:  // open arrow
    case 4: {
      // The arms run back from the tip, each `size` long and 30 degrees off the line, so the arrow
      // opens at 60 degrees. Style 4 closes the same outline, and so can be filled.
      const Pt a = Sub(tip, Mul(Turn(u, 30), size)), b = Sub(tip, Mul(Turn(u, -30), size));
      if (style == 4) {
        Polygon(s, {a, tip, b});
      } else {
        MoveTo(s, a), LineTo(s, tip), LineTo(s, b);
      }
      break;
    }
    case 5:  // butt
      MoveTo(s, Add(tip, Mul(p, h))), LineTo(s, Sub(tip, Mul(p, h)));
      break;
    case 6:  // reversed arrows: the point at the end, opening outwards
    case 7: {
      // The same arms added to the tip and not subtracted, so they reach past the end of the line.
      const Pt a = Add(tip, Mul(Turn(u, 30), size)), b = Add(tip, Mul(Turn(u, -30), size));
      if (style == 7) {
        Polygon(s, {a, tip, b});
      } else {
        MoveTo(s, a), LineTo(s, tip), LineTo(s, b);
      }
      break;
    }
    case 8: {  // slash: 30 degrees off the perpendicular
      const Pt d = Turn(p, -30);
      MoveTo(s, Add(tip, Mul(d, h))), LineTo(s, Sub(tip, Mul(d, h)));
      break;
    }
    // Any other style gives an empty shape, which Canvas::Draw skips.
    default: break;
  }
  return s;
}

// Turns a polygon into a closed outline of half circles bulging outwards, whichever way round its
// points run. If per_edge is given, it receives the number of bumps for each edge, with a 1 for an
// edge of no length although nothing is drawn for it.
Shape Cloud(const std::vector<Pt>& polygon, double chord, std::vector<int>* per_edge) {
  Shape s;
  const std::size_t n = polygon.size();
  if (n < 2 || !(chord > 0)) return s;
  double area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Pt a = polygon[i], b = polygon[(i + 1) % n];
    // The shoelace sum, twice the signed area: positive when the points run counter-clockwise.
    area += a.x * b.y - b.x * a.y;
  }
  const double side = area >= 0 ? -1 : 1;  // outward: right of a counter-clockwise edge
  // The bumps counted first, in floating point: edges of a huge polygon
  // make no huge (or overflowing) count.
  double bumps = 0;
  for (std::size_t i = 0; i < n; ++i) bumps += std::max(1.0, std::round(Length(Sub(polygon[(i + 1) % n], polygon[i])) / chord));
  // An infinite edge ends here too, and the cap at 1e18 keeps the conversion for the message in
  // range. A bump takes six points of the path, so Canvas::Count can still refuse a cloud that
  // passes this test.
  if (!(bumps <= static_cast<double>(kMaxAppearancePoints)))
    throw Failure{"the cloud would draw " + std::to_string(static_cast<unsigned long long>(std::min(bumps, 1e18))) +
                  " bumps, more than the " + std::to_string(kMaxAppearancePoints) + " one appearance may hold"};
  bool first = true;
  for (std::size_t i = 0; i < n; ++i) {
    const Pt a = polygon[i], b = polygon[(i + 1) % n];
    const double length = Length(Sub(b, a));
    // Rounded to whole bumps, at least one, which then share the edge evenly: an edge of 100 with
    // a chord of 16 gets 6 bumps of radius 8.33.
    const int count = static_cast<int>(std::max(1.0, std::round(length / chord)));
    if (per_edge) per_edge->push_back(count);
    // An edge between two equal points has no direction to bulge from.
    if (length == 0) continue;
    const Pt u = Unit(Sub(b, a));
    // For the bottom edge of a counter-clockwise square u is (1, 0) and side is -1, so `out` is
    // (0, -1), away from the square.
    const Pt out = Mul(Pt{-u.y, u.x}, side);
    const double r = length / count / 2;
    for (int k = 0; k < count; ++k) {
      const Pt from = Add(a, Mul(u, 2 * r * k)), to = Add(a, Mul(u, 2 * r * (k + 1)));
      const Pt mid = Mul(Add(from, to), 0.5), apex = Add(mid, Mul(out, r));
      // Only the first bump needs a move; the others start where the one before ended.
      if (first) MoveTo(s, from), first = false;
      // Two quarter circles, up to the apex and down again. A Bézier curve comes close to a
      // quarter circle when its control points lie kKappa times the radius along the tangents:
      // 5.52 units for a radius of 10.
      CurveTo(s, Add(from, Mul(out, kKappa * r)), Sub(apex, Mul(u, kKappa * r)), apex);
      CurveTo(s, Add(apex, Mul(u, kKappa * r)), Add(to, Mul(out, kKappa * r)), to);
    }
  }
  if (!first) Close(s);
  s.closed = true;
  return s;
}

// Works out the line's shifted ends and its two leaders. From (0, 0) to (100, 0) with ll 20, lle 5
// and llo 2, the line moves to y = -20 and the leaders run from y = -2 to y = -25. A negative ll
// mirrors all of it to the other side. DrawLine relies on the order of the six points.
std::vector<Pt> LeaderLines(Pt start, Pt end, double ll, double lle, double llo) {
  const Pt u = Unit(Sub(end, start));
  const Pt cw{u.y, -u.x};  // clockwise from start-to-end
  const double sign = ll < 0 ? -1 : 1;
  const Pt shift = Mul(cw, ll);
  const Pt near = Mul(cw, sign * llo), far = Mul(cw, ll + sign * lle);
  return {Add(start, shift), Add(end, shift), Add(start, near), Add(start, far), Add(end, near), Add(end, far)};
}

// Fills lines greedily, breaking at spaces. With a measure of one unit a character and width 5,
// "aa bb cc" becomes "aa bb" and "cc". The result has at least one line, an empty one for an empty
// text.
std::vector<std::string> Wrap(const std::string& text, double width,
                              const std::function<double(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t space = text.find(' ', at);
    if (space == std::string::npos) space = text.size();
    const std::string word = text.substr(at, space - at);
    const std::string tried = line.empty() ? word : line + " " + word;
    // A word on an empty line is taken whatever its width, so one that is too long gets a line to
    // itself and is not split.
    if (line.empty() || measure(tried) <= width) {
      line = tried;
    } else {
      lines.push_back(line);
      line = word;
    }
    at = space + 1;
  }
  lines.push_back(line);
  return lines;
}

// Leaves the annotation's stored appearance to the caller and returns only the drawing. A Failure
// on the way discards the canvas with all it has written.
annot::Drawing Draw(Node& annot, int type) {
  const Looks looks = LooksOf(annot);
  Canvas canvas(annot, looks);
  switch (type) {
    case annot::kSquare:
    case annot::kCircle: DrawBox(canvas, annot, type, looks); break;
    case annot::kPolygon:
    case annot::kPolyLine: DrawPoly(canvas, annot, type, looks); break;
    case annot::kLine: DrawLine(canvas, annot, looks); break;
    case annot::kInk: DrawInk(canvas, annot); break;
    case annot::kFreeText: DrawFreeText(canvas, annot, looks); break;
    // Other annotation types are refused, so the caller never takes an empty drawing for theirs.
    default: throw Failure{std::string("a ") + annot::SubtypeName(type) + " annotation is not drawn here"};
  }
  return canvas.Finish();
}

}  // namespace qvx::geo
