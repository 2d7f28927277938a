// A page's glyphs, collected from the content interpreter, and their grouping
// into words, lines, paragraphs and flows (QVX_text.h states the rules).
#include "PageText.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>

#include "Call.h"
#include "ColorSpaces.h"
#include "Content.h"
#include "DictRead.h"
#include "FontDicts.h"
#include "Pages.h"
#include "ContentReader.h"
#include "Text.h"
#include "TextLayout.h"
#include "Unicode.h"

namespace qvx::pagetext {

using content::Matrix;

// ---- Geometry --------------------------------------------------------------

namespace {

constexpr double kPi = 3.14159265358979323846;

// The unit vector of a direction in whole degrees (exact for the quarters).
void DirectionVector(int degrees, double& dx, double& dy) {
  // At 90 degrees std::cos(r) gives about 6e-17 instead of 0, so upright and sideways text would
  // pick up a small error in its frame coordinates. With exact vectors, glyphs set on one
  // horizontal baseline get equal v values.
  switch (degrees) {
    case 0: dx = 1, dy = 0; return;
    case 90: dx = 0, dy = 1; return;
    case 180: dx = -1, dy = 0; return;
    case 270: dx = 0, dy = -1; return;
    default: {
      const double r = degrees * kPi / 180;
      dx = std::cos(r), dy = std::sin(r);
    }
  }
}

}  // namespace

// Corners come in the order (u0,v1), (u1,v1), (u0,v0), (u1,v0): the two upper ones along the
// direction, then the two lower. For direction 90, d is (0,1); u from 10 to 20 and v from -5 to 0
// give (0,10), (0,20), (5,10), (5,20).
Quad FrameQuad(int direction, double u0, double u1, double v0, double v1) {
  double dx, dy;
  DirectionVector(direction, dx, dy);
  // A point (u, v) of the frame is u·d + v·n, n being d turned a quarter left.
  auto at = [&](double u, double v, double& x, double& y) {
    x = u * dx - v * dy;
    y = u * dy + v * dx;
  };
  Quad q;
  at(u0, v1, q[0], q[1]);
  at(u1, v1, q[2], q[3]);
  at(u0, v0, q[4], q[5]);
  at(u1, v0, q[6], q[7]);
  return q;
}

// Even entries of the quad are x and odd ones y. The result is min x, min y, max x, max y, so a
// turned quad gets the upright box around it, which is larger than the quad itself.
Box HullOf(const Quad& q) {
  Box b{q[0], q[1], q[0], q[1]};
  for (int i = 2; i < 8; i += 2) {
    b[0] = std::min(b[0], q[i]), b[2] = std::max(b[2], q[i]);
    b[1] = std::min(b[1], q[i + 1]), b[3] = std::max(b[3], q[i + 1]);
  }
  return b;
}

// Uses the corner order of FrameQuad, but builds the corners from the glyph's own advance, top and
// bottom vectors, so slanted or skewed text keeps its slant here.
Quad Glyph::GlyphQuad() const {
  return {ox + tx, oy + ty, ox + ax + tx, oy + ay + ty, ox + bx, oy + by, ox + ax + bx, oy + ay + by};
}

bool IsHyphen(char16_t unit) { return unit == u'-' || unit == 0x00AD || unit == 0x2010; }

namespace {

// ---- Clipping ----------------------------------------------------------------

// A clipping region: polygons flattened from a path in page space.
struct Region {
  std::vector<std::vector<double>> contours;  // x y x y ...
  // True selects the nonzero winding rule, false the even-odd rule.
  bool winding = true;
  // Lets Contains turn down distant points without walking the contours. A region without contours
  // keeps this zero box and contains no point, because no edge is ever crossed.
  Box bounds{0, 0, 0, 0};

  // Casts a ray from the point towards larger x and counts the edges it meets, with their up or
  // down sense in wind. The modulo on the next point joins the last point to the first, so
  // contours need not repeat their starting point.
  bool Contains(double x, double y) const {
    if (x < bounds[0] || x > bounds[2] || y < bounds[1] || y > bounds[3]) return false;
    int wind = 0, crossings = 0;
    for (const auto& c : contours) {
      const std::size_t n = c.size() / 2;
      for (std::size_t i = 0; i < n; ++i) {
        const double x0 = c[2 * i], y0 = c[2 * i + 1];
        const double x1 = c[2 * ((i + 1) % n)], y1 = c[2 * ((i + 1) % n) + 1];
        // One end of the edge must lie at or below y and the other above it. A ray through a
        // shared corner thus counts once: at y = 5 the edge 0 to 5 is passed over and the edge 5
        // to 10 is counted. Level edges drop out too, which keeps the division below from dividing
        // by zero.
        if ((y0 <= y) != (y1 <= y)) {
          const double at = x0 + (y - y0) * (x1 - x0) / (y1 - y0);
          if (at > x) {
            ++crossings;
            wind += y1 > y0 ? 1 : -1;
          }
        }
      }
    }
    // The two rules part where shapes overlap: inside a square drawn twice the same way round,
    // wind is 2 or -2 and crossings 2, so the point is inside by winding and outside by even-odd.
    return winding ? wind != 0 : (crossings & 1) != 0;
  }
};

// The bound holds for one path's region, counted over its contours together. Points beyond it are
// dropped by add without an error.
constexpr std::size_t kMaxRegionPoints = std::size_t{1} << 20;

// Turns a clipping path into polygons in page space. The operators take their numbers from pts in
// step: 1 (move) and 2 (line) use two, 3 (cubic curve) six, 4 and 5 (rectangle) four, 6 (close)
// none, so at must advance by exactly that count or later operators read the wrong points.
Region RegionOfPath(const content::Element& e) {
  Region r;
  r.winding = e.clip_winding;
  const Matrix& m = e.state->ctm;
  std::size_t points = 0;
  std::vector<double>* contour = nullptr;
  // The current point, kept in the path's own space. Curves are worked out there, and add applies
  // the matrix to the resulting points.
  double cx = 0, cy = 0;
  auto add = [&](double x, double y) {
    if (!contour || points >= kMaxRegionPoints) return;
    double px, py;
    m.Apply(x, y, px, py);
    contour->push_back(px);
    contour->push_back(py);
    ++points;
  };
  auto start = [&](double x, double y) {
    r.contours.emplace_back();
    // Growing contours may move its elements, which would leave an older pointer dangling, so the
    // pointer is taken afresh whenever a contour starts.
    contour = &r.contours.back();
    add(x, y);
    cx = x, cy = y;
  };
  const auto& pts = e.pts;
  std::size_t at = 0;
  for (std::uint8_t op : e.ops) {
    switch (op) {
      case 1:
        if (at + 2 > pts.size()) return r;
        start(pts[at], pts[at + 1]);
        at += 2;
        break;
      case 2:
        if (at + 2 > pts.size()) return r;
        if (!contour) start(cx, cy);
        add(pts[at], pts[at + 1]);
        cx = pts[at], cy = pts[at + 1];
        at += 2;
        break;
      case 3: {
        if (at + 6 > pts.size()) return r;
        if (!contour) start(cx, cy);
        const double x0 = cx, y0 = cy;
        // The curve becomes eight chords. Its starting point is already in the contour, so s
        // begins at 1; at s = 8 the weights are 0, 0, 0, 1 and the last chord ends exactly on the
        // curve's end point. Halfway, at s = 4, they are 0.125, 0.375, 0.375, 0.125.
        for (int s = 1; s <= 8; ++s) {
          const double t = s / 8.0, mt = 1 - t;
          const double a = mt * mt * mt, b = 3 * mt * mt * t, c = 3 * mt * t * t, d = t * t * t;
          add(a * x0 + b * pts[at] + c * pts[at + 2] + d * pts[at + 4],
              a * y0 + b * pts[at + 1] + c * pts[at + 3] + d * pts[at + 5]);
        }
        cx = pts[at + 4], cy = pts[at + 5];
        at += 6;
        break;
      }
      case 4:
        if (at + 4 > pts.size()) return r;
        if (!contour) start(cx, cy);
        add(pts[at + 2], pts[at + 3]);
        cx = pts[at + 2], cy = pts[at + 3];
        at += 4;
        break;
      case 5: {
        if (at + 4 > pts.size()) return r;
        const double x = pts[at], y = pts[at + 1], w = pts[at + 2], h = pts[at + 3];
        start(x, y);
        add(x + w, y);
        add(x + w, y + h);
        add(x, y + h);
        // The rectangle is complete, so a line that follows must not extend it. The current point
        // is still the corner (x, y) set by start, and such a line opens a new contour from there.
        contour = nullptr;
        at += 4;
        break;
      }
      case 6:
        contour = nullptr;
        break;
      default:
        return r;
    }
  }
  // The first point replaces the zero box. Otherwise a clip far from the origin would get bounds
  // stretched to reach (0, 0).
  bool first = true;
  for (const auto& c : r.contours)
    for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
      if (first) r.bounds = {c[i], c[i + 1], c[i], c[i + 1]}, first = false;
      r.bounds[0] = std::min(r.bounds[0], c[i]), r.bounds[2] = std::max(r.bounds[2], c[i]);
      r.bounds[1] = std::min(r.bounds[1], c[i + 1]), r.bounds[3] = std::max(r.bounds[3], c[i + 1]);
    }
  return r;
}

// The box may come out turned or skewed by the matrix, so it is kept as a four-point contour, and
// the bounds are only the upright box around it.
Region RegionOfBox(const Matrix& m, double x0, double y0, double x1, double y1) {
  Region r;
  r.contours.emplace_back();
  auto& c = r.contours.back();
  const double xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    double px, py;
    m.Apply(xs[i], ys[i], px, py);
    c.push_back(px);
    c.push_back(py);
  }
  r.bounds = {c[0], c[1], c[0], c[1]};
  for (int i = 2; i < 8; i += 2) {
    r.bounds[0] = std::min(r.bounds[0], c[i]), r.bounds[2] = std::max(r.bounds[2], c[i]);
    r.bounds[1] = std::min(r.bounds[1], c[i + 1]), r.bounds[3] = std::max(r.bounds[3], c[i + 1]);
  }
  return r;
}

// Takes the corners in either order: [612 792 0 0] becomes 0, 0, 612, 792. On failure out is left
// untouched, which Analyse relies on to keep its default page size.
bool BoxOfArray(Node* value, Box& out) {
  if (!dict::IsArray(value) || value->items.size() != 4) return false;
  double c[4];
  for (std::size_t i = 0; i < 4; ++i)
    if (!dict::Number(dict::Resolved(value->items[i].get()), c[i])) return false;
  out = {std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3])};
  return true;
}

bool InBox(const Box& b, double x, double y) { return x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]; }

// ---- Fonts and colours ---------------------------------------------------------

struct FontFacts {
  std::u16string name;
  int weight = 400;
  bool italic = false, serif = false;
};

std::u16string NameText(std::string_view bytes) {
  std::u16string out;
  text::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 5, out);
  return out;
}

FontFacts FactsOf(const fonts::FontDict& font) {
  FontFacts f;
  std::string name = font.base_font;
  // Drops the tag of a subset font, six capitals and a plus: ABCDEF+Times becomes Times. The
  // length test asks for more than seven characters so that the name cannot end up empty.
  if (name.size() > 7 && name[6] == '+' &&
      std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
    name.erase(0, 7);
  f.name = NameText(name);
  Node* dict = content::NodeOfToken(font.dict);
  Node* descriptor = dict::Get(dict, "FontDescriptor");
  // A composite font has no descriptor of its own; it sits in the descendant font's dictionary.
  if (!descriptor && font.descendant) descriptor = dict::Get(content::NodeOfToken(font.descendant), "FontDescriptor");
  // Ranks the sources of the weight: a FontWeight from 1 to 1000, then the force-bold flag, then
  // the name of a standard font. A font with FontWeight 600 and the flag set stays at 600.
  bool weight_known = false;
  if (dict::IsDict(descriptor)) {
    double v = 0;
    if (dict::Number(dict::Get(descriptor, "FontWeight"), v) && v >= 1 && v <= 1000) {
      f.weight = static_cast<int>(std::lround(v));
      weight_known = true;
    }
    const auto flags = static_cast<long long>(dict::NumberOr(dict::Get(descriptor, "Flags"), 0));
    if (!weight_known && (flags & (1 << 18))) f.weight = 700, weight_known = true;
    f.italic = (flags & (1 << 6)) != 0;
    double angle = 0;
    // Runs after the flag is read and can only switch italic on, so a font counts as italic if
    // either the flag or a nonzero angle says so.
    if (dict::Number(dict::Get(descriptor, "ItalicAngle"), angle) && angle != 0) f.italic = true;
    f.serif = (flags & (1 << 1)) != 0;
  }
  if (font.standard >= 0) {
    // The standard fonts are known by their names.
    if (!weight_known && name.find("Bold") != std::string::npos) f.weight = 700;
    if (name.find("Italic") != std::string::npos || name.find("Oblique") != std::string::npos) f.italic = true;
    if (name.rfind("Times", 0) == 0 || name.rfind("Courier", 0) == 0) f.serif = true;
  }
  return f;
}

// Rounds to the nearest step after clamping: 0.5 is 127.5 and becomes 128, and 1.2 becomes 255
// instead of wrapping round.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

}  // namespace

// ---- Collection ----------------------------------------------------------------

namespace {

// Fills the PageText with glyphs, their text units and their styles. Read walks the page's
// elements and the forms inside them, keeping regions_ equal to the clips in force; Run turns a
// text element into glyphs, asks Visible whether to keep them, and gets style and text through
// StyleOf and InfoOf, which remember what they found. Glyphs are stored in drawing order, and
// Grouper relies on their order field.
class Collector {
 public:
  Collector(const Options& options, PageText& out, const Box& media, const Box& crop)
      : options_(options), out_(out), media_(media), crop_(crop),
        track_clip_((options.flags & kRemoveHiddenText) != 0) {}

  void Read(Node* contents, Node* resources, Node& page) {
    out_.glyphs.reserve(4096);
    out_.units.reserve(4096);
    content::ContentReader reader;
    reader.Begin(contents, resources, &page, nullptr);
    int depth = 0;
    while (true) {
      QVX_Element handle = reader.Next();
      // No element means the current content has ended. Inside a form, the reader goes back to the
      // surrounding content and the form's clips are dropped; at depth 0 the page itself is done.
      if (!handle) {
        if (depth == 0) break;
        reader.End();
        --depth;
        Pop();
        continue;
      }
      content::Element& e = content::ElementOf(handle);
      switch (e.type) {
        case content::ElementType::Text:
          // Hidden optional content (the default configuration's) shows no text.
          if (content::ShownByOptionalContent(e)) Run(e);
          break;
        case content::ElementType::Path:
          // Clips matter only when hidden text is to be removed, so otherwise no region is built.
          // A new region is added beside the earlier ones: the clip in force is their
          // intersection.
          if (track_clip_ && e.clip) regions_.push_back(RegionOfPath(e));
          break;
        case content::ElementType::GroupBegin:
          Push();
          break;
        case content::ElementType::GroupEnd:
          Pop();
          break;
        case content::ElementType::Form: {
          // A hidden form is not entered at all, so neither its text nor its nested forms are
          // read.
          if (!content::ShownByOptionalContent(e)) break;
          // The matrix and the form's token are copied before FormBegin moves the reader on; e is
          // not used after that.
          const Matrix ctm = e.state->ctm;
          const std::uint64_t form = e.object;
          // Must tell whether the reader really stands inside the form. If it did and depth were
          // not raised, the end of the form would be taken for the end of the page. Since the
          // catch below goes by the message text, a change of wording where it is thrown would
          // change what happens here.
          bool opened = false;
          try {
            reader.FormBegin();
            opened = true;
          } catch (const Failure& failure) {
            // Past the bound of decoded content the form is opened empty.
            opened = failure.what.find("past the limit") != std::string::npos;
          }
          if (!opened) break;
          ++depth;
          // Has to come before the form's box is added below, so that the Pop at the form's end
          // removes that box along with the clips set inside.
          Push();
          if (track_clip_) {
            Node* stream = content::NodeOfToken(form);
            Box bbox;
            if (BoxOfArray(dict::Get(stream, "BBox"), bbox)) {
              Matrix fm;
              if (Node* mm = dict::Get(stream, "Matrix"); dict::IsArray(mm) && mm->items.size() == 6) {
                double v[6];
                bool ok = true;
                for (std::size_t i = 0; i < 6; ++i) ok = ok && dict::Number(dict::Resolved(mm->items[i].get()), v[i]);
                if (ok) fm = {v[0], v[1], v[2], v[3], v[4], v[5]};
              }
              // Form space goes through the form's own Matrix first and then through the matrix in
              // force where the form is drawn. The box thus lands in page space, where Visible
              // tests points.
              regions_.push_back(RegionOfBox(fm.Times(ctm), bbox[0], bbox[1], bbox[2], bbox[3]));
            }
          }
          break;
        }
        default:
          break;
      }
    }
    reader.End();
  }

 private:
  // Saves only how many regions are in force. Regions are added at the end, so cutting the vector
  // back to that length restores the outer clip.
  void Push() { saved_.push_back(regions_.size()); }
  void Pop() {
    // A group end without a beginning changes nothing; the page's own clips stay in force.
    if (saved_.empty()) return;
    regions_.resize(saved_.back());
    saved_.pop_back();
  }

  // Run passes the centre of a glyph, so a glyph cut by an edge is kept or dropped whole according
  // to where its centre lies. The media box and the caller's clip box apply in either mode, the
  // crop box and the clipping regions only when hidden text is removed.
  bool Visible(double x, double y) const {
    if (!InBox(media_, x, y)) return false;
    if (options_.has_clip && !InBox(options_.clip, x, y)) return false;
    if (track_clip_) {
      if (!InBox(crop_, x, y)) return false;
      for (const Region& r : regions_)
        if (!r.Contains(x, y)) return false;
    }
    return true;
  }

  // Returns the index of the style in out_.styles, adding it if it is new. The few most recent
  // styles are searched first, newest first, since text tends to stay in one style; the map serves
  // the rest. Styles are only appended, so indices already given to glyphs stay right.
  std::uint32_t StyleOf(const content::GraphicsState& s, double size) {
    const fonts::FontDict& font = *s.font;
    auto found = facts_.find(&font);
    if (found == facts_.end()) found = facts_.emplace(&font, FactsOf(font)).first;
    const FontFacts& f = found->second;
    // Modes 1 and 5 draw the outline without filling it, so there the visible colour is the
    // stroke's. Mode 2 does both and is given the fill colour.
    const bool stroke = s.render_mode == 1 || s.render_mode == 5;
    const std::array<std::uint8_t, 3> rgb = RgbOf(stroke ? s.stroke : s.fill);
    // Sizes come out of matrix products and differ in their last digits. Rounded to hundredths,
    // 11.998 and 12.001 both become 12 and share one style, and the exact comparisons below work.
    const double rounded = std::round(size * 100) / 100;
    for (std::size_t i = recent_.size(); i-- > 0;) {
      const Style& st = out_.styles[recent_[i]];
      if (st.font == s.font_object && st.size == rounded && st.rgb == rgb) return recent_[i];
    }
    Key key{s.font_object, rounded, rgb[0], rgb[1], rgb[2], &font};
    auto known = styles_.find(key);
    std::uint32_t index;
    if (known != styles_.end()) {
      index = known->second;
    } else {
      index = static_cast<std::uint32_t>(out_.styles.size());
      Style st;
      st.font = s.font_object;
      st.name = f.name;
      st.size = rounded;
      st.weight = f.weight;
      st.italic = f.italic;
      st.serif = f.serif;
      st.rgb = rgb;
      out_.styles.push_back(std::move(st));
      styles_.emplace(key, index);
    }
    recent_.push_back(index);
    if (recent_.size() > 8) recent_.erase(recent_.begin());
    return index;
  }

  // Gives black whenever the colour cannot be worked out, exceptions included, so that a bad
  // colour space does not cost the page its text. A pattern has no single colour; if it carries
  // components, they are read in its base space.
  std::array<std::uint8_t, 3> RgbOf(const content::Colour& colour) {
    double in[color::kMaxComponents] = {0};
    double rgb[3] = {0, 0, 0};
    try {
      color::SpacePtr space = colour.space;
      if (!space) return {0, 0, 0};
      if (space->family == color::Family::Pattern) {
        if (!space->base || colour.components.empty()) return {0, 0, 0};
        space = space->base;
      }
      const std::vector<double>& components = colour.components;
      // Guards the copy into the fixed array in, and makes sure that Convert gets as many
      // components as the space has.
      if (static_cast<int>(components.size()) != space->components || space->components > color::kMaxComponents)
        return {0, 0, 0};
      std::copy(components.begin(), components.end(), in);
      color::Convert(*space, in, color::Device::RGB, rgb);
    } catch (...) {
      return {0, 0, 0};
    }
    return {Byte(rgb[0]), Byte(rgb[1]), Byte(rgb[2])};
  }

  // Each glyph gets vectors in text space, which the matrix takes to page space, and is then
  // projected on the frame of its own direction. Grouper compares the frame values u, u0, u1, v,
  // v0 and v1; the page-space vectors serve GlyphQuad. A run whose matrix is flat or not finite
  // yields nothing.
  void Run(const content::Element& e) {
    const content::GraphicsState& s = *e.state;
    const fonts::FontDict* font = s.font.get();
    if (!font || s.font_size == 0 || !std::isfinite(s.font_size)) return;
    // Mode 3 paints nothing and mode 7 only adds to the clip, so neither shows on the page.
    if ((options_.flags & kNoInvisibleText) && (s.render_mode == 3 || s.render_mode == 7)) return;
    const Matrix m = e.text_matrix.Times(s.ctm);
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || !std::isfinite(m.h) || !std::isfinite(m.v) || det == 0) return;
    const content::RunLayout run = content::Layout(s, e.text, e.pos_adjustment, true);
    if (run.glyphs.empty()) return;
    const double fs = s.font_size, th = s.horizontal_scale / 100;
    // The height of the type on the page, not the number in the font operator: size 1 under a
    // matrix that scales by 12 gives 12. Horizontal scaling is left out, so condensed text keeps
    // its size.
    const double size = std::fabs(fs) * std::hypot(m.c, m.d);
    if (!std::isfinite(size) || size == 0) return;
    double ascent = font->ascent, descent = font->descent;
    // Written as a negation so that equal, reversed and NaN values also take the fallback of 750
    // and -250 thousandths of the size.
    if (!(ascent > descent)) ascent = 750, descent = -250;
    const std::uint32_t style = StyleOf(s, size);
    const bool keep_ligatures = (options_.flags & kNoLigatureExpansion) != 0;
    FontCodes& codes = codes_[font];
    for (const content::GlyphPlace& g : run.glyphs) {
      Glyph glyph{};
      const double x = g.x, y = g.y + s.text_rise;
      double ax_t, ay_t, tx_t, ty_t, bx_t, by_t;  // in text space
      // In vertical writing the glyph moves along y, and its two sides take the place of top and
      // bottom. With width 1000 and size 10 they lie 5 to the right and 5 to the left of the
      // origin. Right is the top side because, for text running down, a quarter turn left from the
      // direction points right.
      if (run.vertical) {
        double w1y = 0, vx = 0, vy = 0;
        font->VerticalMetrics(g.code, w1y, vx, vy);
        double half = font->Width(g.code) / 2000 * fs;
        if (half == 0) half = fs / 2;
        ax_t = 0, ay_t = w1y / 1000 * fs;
        tx_t = half, ty_t = 0, bx_t = -half, by_t = 0;
      } else {
        // The glyph's own width only: 500 at size 12 and full scale is 6. Character and word
        // spacing are not part of it, so extra spacing shows up as a gap between glyphs when words
        // are formed.
        ax_t = font->Width(g.code) / 1000 * fs * th, ay_t = 0;
        tx_t = 0, ty_t = ascent / 1000 * fs, bx_t = 0, by_t = descent / 1000 * fs;
      }
      m.Apply(x, y, glyph.ox, glyph.oy);
      // Advance, top and bottom are vectors, so they take only the matrix's a to d; the shift h, v
      // belongs to the origin alone.
      glyph.ax = m.a * ax_t + m.c * ay_t, glyph.ay = m.b * ax_t + m.d * ay_t;
      glyph.tx = m.a * tx_t + m.c * ty_t, glyph.ty = m.b * tx_t + m.d * ty_t;
      glyph.bx = m.a * bx_t + m.c * by_t, glyph.by = m.b * bx_t + m.d * by_t;
      // Only finite geometry is ordered (a NaN would break every sort).
      const double parts[8] = {glyph.ox, glyph.oy, glyph.ax, glyph.ay, glyph.tx, glyph.ty, glyph.bx, glyph.by};
      // The bound of 1e150 goes further than finiteness: the product of two such values, 1e300,
      // still fits a double, so later arithmetic does not overflow to infinity.
      if (!std::all_of(parts, parts + 8, [](double v) { return std::isfinite(v) && std::fabs(v) < 1e150; })) continue;
      if (!Visible(glyph.CentreX(), glyph.CentreY())) continue;
      // The direction the glyph advances in.
      double dx = glyph.ax, dy = glyph.ay;
      // A glyph without width, such as a combining mark, has no advance to point the way. It takes
      // the direction of the writing line instead, so that it is grouped with its neighbours.
      if (std::hypot(dx, dy) < 1e-9) {
        if (run.vertical) dx = -m.c * fs, dy = -m.d * fs;
        else dx = m.a * fs * th, dy = m.b * fs * th;
      }
      long angle = 0;
      if (dy == 0 && dx > 0) {
        angle = 0;  // the usual case, without the trigonometry
      } else {
        if (!(std::hypot(dx, dy) > 0)) continue;
        // Whole degrees put text that differs by a fraction of a degree into one group. atan2
        // gives -180 to 180, and the next line brings that to 0 to 359: -90 becomes 270.
        angle = std::lround(std::atan2(dy, dx) * 180 / kPi);
        angle = ((angle % 360) + 360) % 360;
      }
      glyph.direction = static_cast<std::int16_t>(angle);
      double fx, fy;
      DirectionVector(static_cast<int>(angle), fx, fy);
      // The inverse of FrameQuad's mapping: u runs along the direction and v a quarter turn to its
      // left. For horizontal text u is x and v is y; for direction 90, u is y and v is -x.
      auto u_of = [&](double px, double py) { return px * fx + py * fy; };
      auto v_of = [&](double px, double py) { return -px * fy + py * fx; };
      glyph.u = u_of(glyph.ox, glyph.oy);
      glyph.v = v_of(glyph.ox, glyph.oy);
      const double ue = u_of(glyph.ox + glyph.ax, glyph.oy + glyph.ay);
      glyph.u0 = std::min(glyph.u, ue), glyph.u1 = std::max(glyph.u, ue);
      const double vt = v_of(glyph.ox + glyph.tx, glyph.oy + glyph.ty);
      const double vb = v_of(glyph.ox + glyph.bx, glyph.oy + glyph.by);
      glyph.v0 = std::min(vt, vb), glyph.v1 = std::max(vt, vb);
      glyph.size = size;
      glyph.style = style;
      glyph.render_mode = static_cast<std::uint8_t>(s.render_mode);
      glyph.order = static_cast<std::uint32_t>(out_.glyphs.size());
      const CodeInfo& info = InfoOf(codes, *font, g.code, keep_ligatures);
      // The glyph keeps an offset and a length into the shared units string, so the offset must be
      // read before the text is appended.
      glyph.text = static_cast<std::uint32_t>(out_.units.size());
      out_.units += info.units;
      glyph.text_len = static_cast<std::uint32_t>(info.units.size());
      glyph.space = info.space;
      glyph.punct = info.punct;
      // More glyphs are an error, not a silent cut. It is thrown outside the try in Read, so it
      // ends the whole analysis.
      if (out_.glyphs.size() >= kMaxGlyphs)
        throw Failure{"the page shows more than " + std::to_string(kMaxGlyphs) +
                      " glyphs (1,048,576), the most the extractor takes"};
      out_.glyphs.push_back(glyph);
    }
  }

  // What a font's code stands for, found once a font: its text (ligatures
  // expanded or not), whether it is white space or punctuation.
  struct CodeInfo {
    bool known = false;
    bool space = false, punct = false;
    std::u16string units;
  };
  struct FontCodes {
    std::array<CodeInfo, 256> simple;
    std::unordered_map<std::uint32_t, CodeInfo> other;
  };

  // Fills the entry when a code is first met and hands back the stored one afterwards. Codes below
  // 256 index an array; larger ones, from composite fonts, go into the map.
  const CodeInfo& InfoOf(FontCodes& codes, const fonts::FontDict& font, std::uint32_t code, bool keep_ligatures) {
    CodeInfo& info = code < 256 ? codes.simple[code] : codes.other[code];
    if (info.known) return info;
    unicode_.clear();
    const bool mapped = font.Unicode(code, unicode_);
    AppendExpanded(info.units, unicode_, keep_ligatures);
    const char16_t* units = info.units.data();
    const std::size_t count = info.units.size();
    // Code 32 of a simple font counts as a space even if the font maps it to no text; otherwise
    // the words on both sides could run together.
    info.space = AllOf(units, count, kSeparator) || (!mapped && font.simple && code == 32);
    info.punct = !info.space && AllOf(units, count, kPunctuation);
    info.known = true;
    return info;
  }

  struct Key {
    std::uint64_t font;
    // Already rounded by StyleOf and known to be finite, which is what makes exact comparison and
    // hashing of a double workable here.
    double size;
    std::uint8_t r, g, b;
    const void* dict;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = std::hash<std::uint64_t>()(k.font) ^ (std::hash<double>()(k.size) * 31);
      return h ^ (std::size_t(k.r) << 16 | std::size_t(k.g) << 8 | k.b) ^ std::hash<const void*>()(k.dict);
    }
  };

  const Options& options_;
  PageText& out_;
  Box media_, crop_;
  bool track_clip_;
  std::vector<Region> regions_;
  // Holds one count for each open group or form: the length regions_ had when it was entered.
  std::vector<std::size_t> saved_;
  std::unordered_map<const fonts::FontDict*, FontFacts> facts_;
  std::unordered_map<const fonts::FontDict*, FontCodes> codes_;
  std::unordered_map<Key, std::uint32_t, KeyHash> styles_;
  std::vector<std::uint32_t> recent_;
  std::u16string unicode_;
};

// ---- Grouping ------------------------------------------------------------------

// A word as grouping makes it: its glyphs (indices into the page's glyphs, in
// order along the baseline) and its extent in its direction's frame.
struct Piece {
  std::uint32_t first, count;  // in Grouper::members_
  int direction;
  // The base is the v of the word's first glyph, while size is the largest glyph size in it. The
  // other four span all of its glyphs.
  double u0, u1, v0, v1, base, size;
};

// Turns the collected glyphs into words, lines, paragraphs and flows, one direction at a time.
// Words makes pieces_ from glyphs, Cut splits them into columns and rows until Leaf stores a
// block, and Emit numbers the blocks and writes the result into the PageText. Blocks are stored in
// reading order, so the order in which Cut visits its parts decides the order of the text.
class Grouper {
 public:
  Grouper(PageText& text, const Options& options) : text_(text), options_(options) {}

  void Group() {
    const auto& glyphs = text_.glyphs;
    // Directions, the most glyphs first.
    std::unordered_map<int, std::vector<std::uint32_t>> by_direction;
    for (std::uint32_t i = 0; i < glyphs.size(); ++i) by_direction[glyphs[i].direction].push_back(i);
    std::vector<std::pair<int, std::vector<std::uint32_t>>> directions(by_direction.begin(), by_direction.end());
    // The map's own order is unspecified. Equal counts are settled by the angle, so the same page
    // gives the same reading order each time.
    std::sort(directions.begin(), directions.end(), [](const auto& a, const auto& b) {
      return a.second.size() != b.second.size() ? a.second.size() > b.second.size() : a.first < b.first;
    });
    for (auto& [direction, members] : directions) {
      const std::size_t first_piece = pieces_.size();
      Words(direction, members);
      std::vector<std::uint32_t> all(pieces_.size() - first_piece);
      std::iota(all.begin(), all.end(), static_cast<std::uint32_t>(first_piece));
      // A direction that holds nothing but spaces makes no pieces, and Leaf needs at least one.
      if (!all.empty()) Cut(std::move(all), 0);
    }
    Emit();
  }

 private:
  // Baselines, then words along each.
  void Words(int direction, std::vector<std::uint32_t>& members) {
    const auto& g = text_.glyphs;
    std::sort(members.begin(), members.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (g[a].v != g[b].v) return g[a].v > g[b].v;
      return g[a].u0 != g[b].u0 ? g[a].u0 < g[b].u0 : a < b;
    });
    const bool dedupe = !(options_.flags & kNoDuplicateRemoval);
    const bool punct_break = (options_.flags & kPunctuationBreak) != 0;
    std::vector<std::uint32_t> line;
    std::vector<bool> dropped;
    for (std::size_t at = 0; at < members.size();) {
      const Glyph& ref = g[members[at]];
      std::size_t end = at + 1;
      while (end < members.size()) {
        const Glyph& next = g[members[end]];
        // Measured from the highest glyph of the band, not from the one before, so a band cannot
        // creep down the page. At size 10 the limit is 3.5: with baselines at 100, 97 and 94, the
        // second joins and the third starts anew. The smaller size counts, so a superscript of
        // size 6 raised by 4 exceeds its 2.1 and stands apart.
        if (ref.v - next.v > 0.35 * std::min(ref.size, next.size)) break;
        ++end;
      }
      line.assign(members.begin() + static_cast<std::ptrdiff_t>(at), members.begin() + static_cast<std::ptrdiff_t>(end));
      at = end;
      std::sort(line.begin(), line.end(), [&](std::uint32_t a, std::uint32_t b) {
        return g[a].u0 != g[b].u0 ? g[a].u0 < g[b].u0 : a < b;
      });
      // Glyphs drawn again over themselves: dropped, or (kept) made words of
      // their own in a further pass, copy after copy.
      for (int pass = 0; !line.empty(); ++pass) {
        dropped.assign(line.size(), false);
        if (pass < 8) MarkRedrawn(line, dropped);
        Along(direction, line, dropped, punct_break);
        if (dedupe) break;
        std::vector<std::uint32_t> again;
        for (std::size_t j = 0; j < line.size(); ++j)
          if (dropped[j]) again.push_back(line[j]);
        line.swap(again);
      }
    }
  }

  // Marks each glyph that repeats one drawn before it in place, looking back
  // at most 64 glyphs (a pile of copies costs no more than that a glyph).
  void MarkRedrawn(const std::vector<std::uint32_t>& line, std::vector<bool>& dropped) {
    const auto& g = text_.glyphs;
    for (std::size_t j = 1; j < line.size(); ++j) {
      const Glyph& b = g[line[j]];
      if (b.space) continue;
      const std::size_t stop = j > 64 ? j - 64 : 0;
      for (std::size_t i = j; i-- > stop;) {
        const Glyph& a = g[line[i]];
        // The line is sorted by u0, so once a glyph starts more than a tenth of the size further
        // left, those before it do too. At size 10 a letter drawn again 0.3 to the right is still
        // compared, while the second letter of a doubled pair, some 5 further on, is not.
        if (a.u0 < b.u0 - 0.1 * b.size) break;
        // Glyphs already marked are no reference for others. Copies are measured against a glyph
        // that stays, so a row of small shifts does not count as one long pile.
        if (dropped[i] || a.space || a.text_len != b.text_len) continue;
        if (std::fabs(a.v - b.v) >= 0.2 * b.size || std::fabs(a.size - b.size) > 0.1 * b.size) continue;
        if (text_.units.compare(a.text, a.text_len, text_.units, b.text, b.text_len) != 0) continue;
        // The later drawing is the copy.
        if (a.order > b.order) dropped[i] = true;
        else dropped[j] = true;
        break;
      }
    }
  }

  // The words of one baseline's glyphs (in order along it), the marked ones left out.
  void Along(int direction, const std::vector<std::uint32_t>& line, const std::vector<bool>& dropped,
             bool punct_break) {
    const auto& g = text_.glyphs;
    {
      Piece* word = nullptr;
      const Glyph* last = nullptr;
      bool broken = true;
      for (std::size_t j = 0; j < line.size(); ++j) {
        if (dropped[j]) continue;
        const Glyph& c = g[line[j]];
        // Spaces end a word but belong to none, so they appear neither in the words' glyphs nor in
        // their text.
        if (c.space) {
          broken = true;
          continue;
        }
        if (word && !broken && last) {
          // At size 10 a gap of more than 1 between the last glyph's end and this one's start
          // begins a new word, even without a space character. Overlap from kerning gives a
          // negative gap and does not break.
          if (c.u0 - last->u1 > 0.1 * last->size) broken = true;
          if (punct_break && (c.punct || last->punct)) broken = true;
        }
        if (!word || broken) {
          pieces_.push_back(Piece{static_cast<std::uint32_t>(members_.size()), 0, direction, c.u0, c.u1, c.v0, c.v1,
                                  c.v, c.size});
          // Adding a piece may move the vector's storage, so the pointer is taken again after each
          // push_back.
          word = &pieces_.back();
          broken = false;
        }
        // Only the open word adds to members_, so its glyphs lie next to each other and first with
        // count is enough to find them.
        members_.push_back(line[j]);
        ++word->count;
        word->u0 = std::min(word->u0, c.u0), word->u1 = std::max(word->u1, c.u1);
        word->v0 = std::min(word->v0, c.v0), word->v1 = std::max(word->v1, c.v1);
        word->size = std::max(word->size, c.size);
        last = &c;
      }
    }
  }

  // Reorders the values and needs at least one. For an even count it returns the upper of the
  // middle two: 8, 10, 12, 14 gives 12.
  static double Median(std::vector<double>& values) {
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
  }

  // X-Y cuts: gutters across the whole set first, then rows.
  void Cut(std::vector<std::uint32_t> set, int depth) {
    // Each cut leaves smaller parts that are not empty, so the recursion ends by itself; the depth
    // limit bounds the stack on pages that split into many nested parts. What remains at that
    // depth becomes one block.
    if (set.size() > 1 && depth < 64) {
      std::vector<double> sizes;
      sizes.reserve(set.size());
      for (std::uint32_t p : set) sizes.push_back(pieces_[p].size);
      const double median = Median(sizes);
      // Columns.
      std::sort(set.begin(), set.end(), [&](std::uint32_t a, std::uint32_t b) {
        return pieces_[a].u0 != pieces_[b].u0 ? pieces_[a].u0 < pieces_[b].u0 : a < b;
      });
      std::vector<std::size_t> cuts;
      // The furthest end so far, not that of the previous word. A heading across two columns
      // therefore covers the gutter and no column is cut; the row cut below then separates the
      // heading, and the next level finds the columns beneath it.
      double reach = pieces_[set[0]].u1;
      for (std::size_t i = 1; i < set.size(); ++i) {
        // Scaled by the median word size, so a few large words do not change it much. At a median
        // of 10, a gap of 16 is a gutter and one of 15 is not.
        if (pieces_[set[i]].u0 - reach > 1.5 * median) cuts.push_back(i);
        reach = std::max(reach, pieces_[set[i]].u1);
      }
      if (!cuts.empty()) {
        auto parts = Split(set, cuts);
        // Read right to left, the rightmost column comes first. Rows keep their order from top to
        // bottom.
        if (options_.right_to_left) std::reverse(parts.begin(), parts.end());
        for (auto& part : parts) Cut(std::move(part), depth + 1);
        return;
      }
      // Rows.
      std::sort(set.begin(), set.end(), [&](std::uint32_t a, std::uint32_t b) {
        return pieces_[a].v1 != pieces_[b].v1 ? pieces_[a].v1 > pieces_[b].v1 : a < b;
      });
      double floor = pieces_[set[0]].v0;
      for (std::size_t i = 1; i < set.size(); ++i) {
        // The gap lies between the lowest bottom so far and the next top. At a median of 10 it
        // must exceed 6, so ordinary line spacing stays within a block and wider gaps divide it.
        if (floor - pieces_[set[i]].v1 > 0.6 * median) cuts.push_back(i);
        floor = std::min(floor, pieces_[set[i]].v0);
      }
      if (!cuts.empty()) {
        for (auto& part : Split(set, cuts)) Cut(std::move(part), depth + 1);
        return;
      }
    }
    Leaf(std::move(set));
  }

  // The cuts must ascend and lie between 1 and the size less one, as Cut makes them; then no part
  // is empty. Five words cut at 2 and 4 give parts of 2, 2 and 1.
  static std::vector<std::vector<std::uint32_t>> Split(const std::vector<std::uint32_t>& set,
                                                       const std::vector<std::size_t>& cuts) {
    std::vector<std::vector<std::uint32_t>> parts;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
      parts.emplace_back(set.begin() + static_cast<std::ptrdiff_t>(from), set.begin() + static_cast<std::ptrdiff_t>(cut));
      from = cut;
    }
    parts.emplace_back(set.begin() + static_cast<std::ptrdiff_t>(from), set.end());
    return parts;
  }

  // A block: its words into lines, its lines into paragraphs.
  void Leaf(std::vector<std::uint32_t> set) {
    auto& p = pieces_;
    std::sort(set.begin(), set.end(), [&](std::uint32_t a, std::uint32_t b) {
      if (p[a].base != p[b].base) return p[a].base > p[b].base;
      return p[a].u0 != p[b].u0 ? p[a].u0 < p[b].u0 : a < b;
    });
    Block block;
    block.direction = p[set[0]].direction;
    block.u0 = p[set[0]].u0, block.u1 = p[set[0]].u1;
    for (std::size_t at = 0; at < set.size();) {
      const Piece& ref = p[set[at]];
      std::size_t end = at + 1;
      while (end < set.size() && ref.base - p[set[end]].base <= 0.35 * std::min(ref.size, p[set[end]].size)) ++end;
      std::vector<std::uint32_t> words(set.begin() + static_cast<std::ptrdiff_t>(at),
                                       set.begin() + static_cast<std::ptrdiff_t>(end));
      std::sort(words.begin(), words.end(), [&](std::uint32_t a, std::uint32_t b) {
        return p[a].u0 != p[b].u0 ? p[a].u0 < p[b].u0 : a < b;
      });
      if (options_.right_to_left) std::reverse(words.begin(), words.end());
      for (std::uint32_t w : words) {
        block.u0 = std::min(block.u0, p[w].u0);
        block.u1 = std::max(block.u1, p[w].u1);
      }
      block.lines.push_back(std::move(words));
      at = end;
    }
    blocks_.push_back(std::move(block));
  }

  struct Block {
    int direction = 0;
    double u0 = 0, u1 = 0;
    std::vector<std::vector<std::uint32_t>> lines;  // pieces, in reading order
  };

  // Numbering in reading order, and the page's words and lines.
  void Emit() {
    auto& p = pieces_;
    const bool rtl = options_.right_to_left;
    // Both start at -1 and go up before use, so numbering begins at 0. A page without blocks ends
    // with 0 paragraphs and 0 flows.
    int paragraph = -1, flow = -1;
    const Block* previous = nullptr;
    for (const Block& block : blocks_) {
      // A flow goes on in a block below the one before, not beside it.
      bool new_flow = !previous || previous->direction != block.direction;
      if (!new_flow) {
        // Negative when the blocks lie side by side. After a block from 0 to 100, one from 10 to
        // 60 overlaps by its full 50 and continues the flow, while one from 120 to 220 gives -20
        // and starts a new one.
        const double overlap = std::min(previous->u1, block.u1) - std::max(previous->u0, block.u0);
        const double narrower = std::min(previous->u1 - previous->u0, block.u1 - block.u0);
        new_flow = overlap < 0.5 * narrower;
      }
      if (new_flow) ++flow;
      previous = &block;
      ++paragraph;
      for (std::size_t l = 0; l < block.lines.size(); ++l) {
        const auto& words = block.lines[l];
        if (l > 0) {
          // An indented first line starts a paragraph.
          const Piece& head = p[words.front()];
          const Piece& before = p[block.lines[l - 1].front()];
          const double indent = rtl ? block.u1 - head.u1 : head.u0 - block.u0;
          const double before_indent = rtl ? block.u1 - before.u1 : before.u0 - block.u0;
          // The line before must stand near the margin, so a run of equally indented lines does
          // not become a paragraph each. At size 10 a line set in by 12 after one set in by 0
          // starts a paragraph; after one set in by 12 it does not.
          if (indent > 1.0 * head.size && before_indent < 0.5 * head.size) ++paragraph;
        }
        Line line;
        line.first_word = static_cast<std::uint32_t>(text_.words.size());
        line.words = static_cast<std::uint32_t>(words.size());
        line.paragraph = paragraph;
        line.flow = flow;
        line.simple = block.direction == 0;
        double u0 = p[words.front()].u0, u1 = p[words.front()].u1, v0 = p[words.front()].v0, v1 = p[words.front()].v1;
        const std::uint32_t line_index = static_cast<std::uint32_t>(text_.lines.size());
        for (std::uint32_t w : words) {
          const Piece& piece = p[w];
          u0 = std::min(u0, piece.u0), u1 = std::max(u1, piece.u1);
          v0 = std::min(v0, piece.v0), v1 = std::max(v1, piece.v1);
          Word word;
          // Counts in word_glyphs, which follows reading order; piece.first counts in members_,
          // which follows the baseline. The two must not be mixed.
          word.first = static_cast<std::uint32_t>(text_.word_glyphs.size());
          word.count = piece.count;
          word.line = line_index;
          word.text = static_cast<std::uint32_t>(text_.word_text.size());
          // Right to left, a word of right-to-left letters reads from its right end.
          const bool backwards = rtl && RightToLeft(piece);
          for (std::uint32_t k = 0; k < piece.count; ++k) {
            // Turns round the glyphs but not the units within one, so a glyph that stands for
            // several letters keeps their order. A Latin word or a number in right-to-left text is
            // left as it is.
            const std::uint32_t glyph = members_[piece.first + (backwards ? piece.count - 1 - k : k)];
            text_.word_glyphs.push_back(glyph);
            const Glyph& gl = text_.glyphs[glyph];
            text_.word_text.append(text_.units, gl.text, gl.text_len);
          }
          word.text_len = static_cast<std::uint32_t>(text_.word_text.size() - word.text);
          // Taken from the first glyph in reading order, so it has to wait until the loop above
          // has filled word_glyphs.
          word.style = text_.glyphs[text_.word_glyphs[word.first]].style;
          word.quad = FrameQuad(piece.direction, piece.u0, piece.u1, piece.v0, piece.v1);
          word.box = HullOf(word.quad);
          text_.words.push_back(word);
        }
        const Word& last = text_.words.back();
        // A word whose glyphs map to no text has length 0, and without that test the index would
        // point before its text.
        line.hyphen = last.text_len > 0 && IsHyphen(text_.word_text[last.text + last.text_len - 1]);
        line.style = text_.words[line.first_word].style;
        line.quad = FrameQuad(block.direction, u0, u1, v0, v1);
        line.box = HullOf(line.quad);
        text_.lines.push_back(line);
      }
    }
    text_.paragraphs = paragraph + 1;
    text_.flows = flow + 1;
  }

  // Whether a word holds a letter of a right-to-left script (Hebrew, Arabic,
  // Syriac, Thaana, N'Ko and their presentation forms).
  bool RightToLeft(const Piece& piece) const {
    for (std::uint32_t k = 0; k < piece.count; ++k) {
      const Glyph& g = text_.glyphs[members_[piece.first + k]];
      for (std::uint32_t i = 0; i < g.text_len; ++i) {
        const char16_t u = text_.units[g.text + i];
        // One such unit is enough to have the whole word reversed.
        if ((u >= 0x0590 && u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF)) return true;
      }
    }
    return false;
  }

  PageText& text_;
  const Options& options_;
  // Words of the directions done so far, one after another. Blocks refer to them by index, which
  // stays good when the vector grows.
  std::vector<Piece> pieces_;
  std::vector<std::uint32_t> members_;
  std::vector<Block> blocks_;
};

}  // namespace

// Collects first and groups after, because the grouping sorts and compares the complete set of
// glyphs. A page that is not found in the tree gets number 0.
std::unique_ptr<PageText> Analyse(Node& page, const Options& options) {
  Document& doc = DocumentOfNode(page);
  PageTree& tree = PageTree::Of(doc);
  auto text = std::make_unique<PageText>();
  const long long index = tree.IndexOf(page);
  text->page_number = index >= 0 ? static_cast<int>(index + 1) : 0;
  // US Letter in points, kept when MediaBox is absent or malformed. The crop box in turn falls
  // back to whatever media holds by then, so the order of the next two reads matters.
  Box media{0, 0, 612, 792}, crop;
  BoxOfArray(dict::Resolved(tree.Inherited(page, "MediaBox")), media);
  if (!BoxOfArray(dict::Resolved(tree.Inherited(page, "CropBox")), crop)) crop = media;
  Collector collector(options, *text, media, crop);
  collector.Read(dict::Get(&page, "Contents"), dict::Resolved(tree.Inherited(page, "Resources")), page);
  Grouper(*text, options).Group();
  return text;
}

// Page numbers count from 1 and the tree's from 0. A number out of range throws before the tree is
// asked for the page, and options other than the reading direction keep their defaults.
std::unique_ptr<PageText> PageOfDocument(Document& doc, int page_number, bool right_to_left) {
  PageTree& tree = PageTree::Of(doc);
  if (page_number < 1 || static_cast<std::size_t>(page_number) > tree.Count())
    throw Failure{"page " + std::to_string(page_number) + " is not in the document (it has " +
                  std::to_string(tree.Count()) + " pages)"};
  Options options;
  options.right_to_left = right_to_left;
  return Analyse(tree.PageAt(static_cast<std::size_t>(page_number - 1)), options);
}

}  // namespace qvx::pagetext
