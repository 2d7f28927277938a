// Painting a page's elements with cairo: paths, text, images, shadings,
// forms and groups, patterns, soft masks, optional content and annotation
// appearances, as the content interpreter hands them out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string_view>
#include <vector>

#include "AppearanceOnPage.h"
#include "Annots.h"
#include "Call.h"
#include "ColorSpaces.h"
#include "ContentReader.h"
#include "DictRead.h"
#include "Document.h"
#include "FontPrograms.h"
#include "FontTables.h"
#include "Functions.h"
#include "Images.h"
#include "Pages.h"
#include "Resources.h"
#include "Rendering.h"
#include "Shadings.h"
#include "TextLayout.h"
#include "Visibility.h"

namespace qvx::render {

using content::ContentReader;
using content::Element;
using content::ElementType;
using content::GraphicsState;

// Points are row vectors: x' = a*x + c*y + h and y' = b*x + d*y + v, so the translation is the old
// one sent back through the inverted linear part. For {2, 0, 0, 4, 10, 20} det is 8, the scales
// become 0.5 and 0.25, and h and v both become -5: (1, 1) goes to (12, 24) and back to (1, 1).
// There is no check for det 0 here; Usable makes it.
Matrix Inverse(const Matrix& m) {
  const double det = m.a * m.d - m.b * m.c;
  Matrix r;
  r.a = m.d / det;
  r.b = -m.b / det;
  r.c = -m.c / det;
  r.d = m.a / det;
  r.h = -(m.h * r.a + m.v * r.c);
  r.v = -(m.h * r.b + m.v * r.d);
  return r;
}

// Tells whether m can be both applied and inverted. Cairo puts a context into a lasting error when
// given a singular matrix, so the painting methods ask this before they hand one over.
bool Usable(const Matrix& m) {
  for (double v : {m.a, m.b, m.c, m.d, m.h, m.v})
    if (!std::isfinite(v)) return false;
  const double det = m.a * m.d - m.b * m.c;
  // The negated comparison also rejects a NaN determinant, which would pass a plain "less than"
  // test.
  if (!std::isfinite(det) || !(std::fabs(det) >= 1e-20)) return false;
  // Six finite entries may still have an inverse that overflows, for instance a huge translation
  // over a tiny scale, so the inverse is checked too.
  const Matrix inv = Inverse(m);
  for (double v : {inv.a, inv.b, inv.c, inv.d, inv.h, inv.v})
    if (!std::isfinite(v)) return false;
  return true;
}

// Both sides order the six numbers alike (xx, yx, xy, yy, x0, y0 in cairo's terms), so they pass
// straight through without transposing.
cairo_matrix_t CairoMatrix(const Matrix& m) {
  cairo_matrix_t out;
  cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.h, m.v);
  return out;
}

namespace {

constexpr int kMaxNestedReaders = 8;   // soft masks and appearances inside one another
constexpr int kMaxTile = 2048;         // pixels a side of a tiling cell
constexpr int kMaxShadingImage = 1024; // pixels a side of a sampled function-based shading
// 256 shifted left by 20 is 268,435,456 bytes. PictureOf empties its cache when the next image
// would pass this sum.
constexpr std::size_t kMaxPictureBytes = std::size_t{256} << 20;  // decoded images kept in one drawing
constexpr double kMaxDashes = 1e7;     // dashes of one stroke

// Holds device coordinates within the range cairo is given. std::clamp hands a NaN back as it is,
// which is why Through tests for finite values first.
double Clamp(double v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }
// An opacity that is not a finite number counts as fully opaque; other values are cut to 0 to 1.
double Unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 1.0; }
// The scale of m as one number, the square root of the area factor: scaling by 2 across and 8 down
// gives 4. StrokeSettings uses it to turn widths and dash lengths into pixels.
double Expansion(const Matrix& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// A path in device space, as cairo will receive it: 1 move, 2 line, 3 curve, 6 close.
struct DevicePath {
  // The two vectors run in step: ops 1 and 2 use one point (two numbers) of pts, op 3 uses three
  // points, and op 6 none. Emit reads pts on the strength of this without checking bounds.
  std::vector<std::uint8_t> ops;
  std::vector<double> pts;
  // A move adds its jump as well, since it goes through Point too, so this is an upper estimate of
  // what is stroked. It serves to limit the number of dashes.
  double length = 0;  // of the control polygon, in pixels
  // The last point added, from which the next distance is measured and from which PaintText starts
  // a conic.
  double lx = 0, ly = 0;
  bool Empty() const { return ops.empty(); }
  void Clear() {
    ops.clear();
    pts.clear();
    length = 0;
  }
  void Point(double x, double y) {
    length += std::hypot(x - lx, y - ly);
    lx = x, ly = y;
    pts.push_back(x);
    pts.push_back(y);
  }
};

// Fills take Whole so that edges fall between pixels, strokes take Centre so that a one-pixel line
// covers one row instead of half of two, and clips take None.
enum class Snap { None, Whole, Centre };

// With Whole 3.7 becomes 4; with Centre both 3.2 and 3.7 become 3.5.
double Snapped(double v, Snap snap) {
  if (snap == Snap::Whole) return std::round(v);
  if (snap == Snap::Centre) return std::floor(v) + 0.5;
  return v;
}

// A point through m into device space; false for a non-finite one.
bool Through(const Matrix& m, double x, double y, Snap snap, double& ox, double& oy) {
  ox = m.a * x + m.c * y + m.h;
  oy = m.b * x + m.d * y + m.v;
  if (!std::isfinite(ox) || !std::isfinite(oy)) return false;
  // Clamped before it is snapped, so the rounding works on a value already in range.
  ox = Snapped(Clamp(ox), snap);
  oy = Snapped(Clamp(oy), snap);
  return true;
}

// An element's path (the reader's operators: 1 m, 2 l, 3 c, 5 re, 6 h);
// false when a point is not finite.
bool BuildPath(const std::vector<std::uint8_t>& ops, const std::vector<double>& pts, const Matrix& m, Snap snap,
               DevicePath& out) {
  // Index of the next unread number in pts. Each operator checks that its operands are there
  // before reading, so a short array gives false and not a read past the end. On false, out may
  // hold part of a path, which callers must not paint.
  std::size_t at = 0;
  double x = 0, y = 0;
  auto point = [&](double px, double py) {
    if (!Through(m, px, py, snap, x, y)) return false;
    out.Point(x, y);
    return true;
  };
  for (std::uint8_t op : ops) {
    switch (op) {
      case 1:
      case 2:
        if (at + 2 > pts.size() || !point(pts[at], pts[at + 1])) return false;
        out.ops.push_back(op);
        at += 2;
        break;
      case 3:
        if (at + 6 > pts.size()) return false;
        for (int i = 0; i < 3; ++i)
          if (!point(pts[at + 2 * i], pts[at + 2 * i + 1])) return false;
        out.ops.push_back(3);
        at += 6;
        break;
      case 5: {
        if (at + 4 > pts.size()) return false;
        // A rectangle becomes a move, three lines and a close, going (x, y), (x+w, y), (x+w, y+h),
        // (x, y+h). The corners are transformed one by one, so a rotated or skewed rectangle comes
        // out right, and negative widths or heights need no special case.
        const double rx = pts[at], ry = pts[at + 1], rw = pts[at + 2], rh = pts[at + 3];
        if (!point(rx, ry)) return false;
        out.ops.push_back(1);
        if (!point(rx + rw, ry) || !point(rx + rw, ry + rh) || !point(rx, ry + rh)) return false;
        out.ops.insert(out.ops.end(), {2, 2, 2, 6});
        at += 4;
        break;
      }
      case 6: out.ops.push_back(6); break;
      default: return false;
    }
  }
  return true;
}

// Replaces the context's current path. The points are already device coordinates, so the context's
// matrix must be the identity at this moment; StrokeSettings may change it afterwards.
void Emit(cairo_t* cr, const DevicePath& path) {
  cairo_new_path(cr);
  std::size_t at = 0;
  const double* p = path.pts.data();
  for (std::uint8_t op : path.ops) {
    switch (op) {
      case 1: cairo_move_to(cr, p[at], p[at + 1]); at += 2; break;
      case 2: cairo_line_to(cr, p[at], p[at + 1]); at += 2; break;
      case 3: cairo_curve_to(cr, p[at], p[at + 1], p[at + 2], p[at + 3], p[at + 4], p[at + 5]); at += 6; break;
      case 6: cairo_close_path(cr); break;
    }
  }
}

// Maps the graphics state's blend numbers to cairo's operators. 1, which Blend returns when a
// group has taken over the mode, and any number not listed mean ordinary painting over.
cairo_operator_t OperatorOf(int blend) {
  switch (blend) {
    case 2: return CAIRO_OPERATOR_MULTIPLY;
    case 3: return CAIRO_OPERATOR_SCREEN;
    case 4: return CAIRO_OPERATOR_DIFFERENCE;
    case 5: return CAIRO_OPERATOR_DARKEN;
    case 6: return CAIRO_OPERATOR_LIGHTEN;
    case 7: return CAIRO_OPERATOR_COLOR_DODGE;
    case 8: return CAIRO_OPERATOR_COLOR_BURN;
    case 9: return CAIRO_OPERATOR_EXCLUSION;
    case 10: return CAIRO_OPERATOR_HARD_LIGHT;
    case 11: return CAIRO_OPERATOR_OVERLAY;
    case 12: return CAIRO_OPERATOR_SOFT_LIGHT;
    case 13: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    case 14: return CAIRO_OPERATOR_HSL_HUE;
    case 15: return CAIRO_OPERATOR_HSL_SATURATION;
    case 16: return CAIRO_OPERATOR_HSL_COLOR;
    default: return CAIRO_OPERATOR_OVER;
  }
}

// A colour of a space as RGB; false for one that has none.
bool RGBOf(const color::Space& space, const std::vector<double>& components, double rgb[3]) {
  // Too few components are refused here because Convert gets a bare pointer and could not notice
  // the shortage.
  if (space.components < 1 || components.size() < static_cast<std::size_t>(space.components)) return false;
  try {
    color::Convert(space, components.data(), color::Device::RGB, rgb);
  } catch (const Failure&) {
    return false;
  }
  return true;
}

// Only these two types take part in optional content. OCVisible treats a dictionary of another
// type as visible, and Visible does not count it as optional.
bool IsOptional(Node* oc) {
  const std::string_view type = dict::Name(dict::Get(oc, "Type"));
  return type == "OCG" || type == "OCMD";
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The standard face a font that is neither embedded nor standard takes:
// Courier when fixed-pitch, Times when serif, else Helvetica; bold and
// italic by weight, flags and name.
int SubstituteOf(Node& dict, const fonts::FontDict& font) {
  // Without usable descriptor entries the flags count as 0 and the weight as 400, so the choice
  // rests on the base font's name alone.
  Node* descriptor = fonts::DescriptorOf(dict, font);
  const double flags_value = dict::NumberOr(dict::Get(descriptor, "Flags"), 0);
  const long flags = std::isfinite(flags_value) ? static_cast<long>(flags_value) : 0;
  const std::string name = Lower(font.base_font);
  const double weight = dict::NumberOr(dict::Get(descriptor, "FontWeight"), 400);
  const bool bold = weight >= 600 || (flags & (1L << 18)) || name.find("bold") != std::string::npos ||
                    name.find("black") != std::string::npos || name.find("heavy") != std::string::npos;
  const bool italic = (flags & 64) || name.find("italic") != std::string::npos ||
                      name.find("oblique") != std::string::npos;
  // The result is an index in groups of four: 0 for serif, 4 for the default, 8 for fixed pitch,
  // plus 1 for bold and 2 for italic. A serif bold italic gives 0 + 1 + 2 = 3. Fixed pitch is
  // tested first, so it wins when both flags are set.
  const int family = (flags & 1) ? 8 : (flags & 2) ? 0 : 4;
  return family + (bold ? 1 : 0) + (italic ? 2 : 0);
}

// What draws a font's glyphs in one drawing.
struct FontFace {
  std::shared_ptr<const fonts::FontProgram> program;  // null: nothing to draw with
  bool substituted = false;
  std::string failure;  // why there is no program
};

// A decoded image as a cairo surface (premultiplied ARGB32, or A8 for masks).
struct Picture {
  // The surface reads this memory in place, so the vector must not be resized once the surface
  // exists. The destructor drops the surface before the vector is freed.
  std::vector<std::uint8_t> bytes;
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0;
  bool interpolate = false;
  ~Picture() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// One rendered soft mask, found again by its token and the matrix it was drawn with. The pattern
// reads bytes in place, so the two must stay together; ~Painter releases the pattern.
struct MaskEntry {
  std::uint64_t token = 0;
  Matrix where;
  cairo_pattern_t* pattern = nullptr;
  std::vector<std::uint8_t> bytes;
};

// One rendered pattern cell, found again by token, placement and colour. The colour matters for
// uncoloured patterns, where the same cell may be painted in several; coloured ones are stored
// under black.
struct TileEntry {
  std::uint64_t token = 0;
  Matrix where;
  std::array<double, 3> colour{};
  cairo_surface_t* surface = nullptr;
  Matrix to_device;  // tile pixels to device
};

// What a reading stands in: its base (its user space to device space) and
// the openings entered (forms, patterns, glyphs) with their state at entry.
struct Level {
  Matrix initial;         // the opening's CTM at its start (pattern space's base)
  bool group = false;     // a transparency group: its own opacity and mask are the group's
  double fill_alpha = 1, stroke_alpha = 1;
  std::uint64_t soft_mask = 0;
  int blend = 1;
};
// Nested openings share the reader, since it is one stream of elements, but copy levels and push
// their own entry. Leaving an opening therefore needs no undoing here, only the reader's End.
struct Scope {
  ContentReader& reader;
  Matrix base;
  std::vector<Level> levels;
};

// Holds the state of one drawing: the context painted on, the nesting guards and caches keyed by
// object tokens. cr_ is not fixed: Tile and MaskOf point it at a surface of their own while they
// walk nested content and then put it back, so the same painting methods serve pages, cells and
// masks.
class Painter {
 public:
  Painter(cairo_t* cr, const Options& options, Reporter& reporter, OutlineCache& outlines, Document& doc)
      : cr_(cr), options_(options), reporter_(reporter), outlines_(outlines), doc_(doc) {}
  // The cached patterns and surfaces are plain cairo references and need releasing by hand. This
  // body runs before the members are destroyed, so a mask's pattern goes before the bytes it
  // reads.
  ~Painter() {
    for (MaskEntry& m : masks_)
      if (m.pattern) cairo_pattern_destroy(m.pattern);
    for (TileEntry& t : tiles_)
      if (t.surface) cairo_surface_destroy(t.surface);
  }
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void Page(Node& page, const Matrix& to_device);

 private:
  // Reports and returns: the drawing goes on without the part that failed. CheckCairo, by
  // contrast, ends it by throwing.
  void Fault(const std::string& what) { reporter_.Fault(what); }
  void CheckCairo(const char* what);
  // A reading of content (a page, an appearance, a mask's form) to its end.
  void Read(Node* content, Node* resources, Node* page, const Matrix& base, std::uint64_t object);
  void Walk(Scope& scope);
  void One(Scope& scope, Element& e);

  // Visibility of optional content.
  bool Visible(const Element& e);
  bool FrameVisible(const std::shared_ptr<const content::MarkedFrame>& frame);
  bool OCVisible(Node* oc);

  // Sources and painting.
  double FillAlpha(const Scope& scope, const GraphicsState& s) const;
  double StrokeAlpha(const Scope& scope, const GraphicsState& s) const;
  std::uint64_t SoftMask(const Scope& scope, const GraphicsState& s) const;
  int Blend(const Scope& scope, const GraphicsState& s) const;
  bool SetSource(Scope& scope, Element& e, bool fill, double alpha);
  template <class Draw>
  void Painted(Scope& scope, Element& e, Draw&& draw);
  cairo_pattern_t* MaskOf(Scope& scope, const GraphicsState& s);
  cairo_pattern_t* ShadingPattern(const shade::Shading& shading, const Matrix& to_device);
  cairo_surface_t* Tile(Scope& scope, std::uint64_t token, bool fill, const shade::Pattern& pattern,
                        const Matrix& space, const double colour[3], bool uncoloured, Matrix& tile_to_device);
  void StrokeSettings(const GraphicsState& s, const Matrix& m, const DevicePath& path);

  // Elements.
  void PaintPath(Scope& scope, Element& e);
  void PaintText(Scope& scope, Element& e);
  void PaintType3(Scope& scope, Element& e, const content::RunLayout& run);
  void PaintImage(Scope& scope, Element& e);
  void PaintShading(Scope& scope, Element& e);
  void PaintForm(Scope& scope, Element& e);
  void ApplyTextClip();
  void Annotations(Node& page, const Matrix& to_device);

  const FontFace& FaceOf(const GraphicsState& s);
  std::shared_ptr<Picture> PictureOf(Element& e, bool mask);
  shade::ShadingPtr ShadingOf(std::uint64_t token);

  cairo_t* cr_;
  const Options& options_;
  Reporter& reporter_;
  OutlineCache& outlines_;
  Document& doc_;
  int readers_ = 0;                   // nested readings (appearances, masks)
  std::set<std::uint64_t> reading_;   // objects read by the nested readings
  // Outlines gathered from the clipping text runs of one text object, applied together when it
  // ends.
  DevicePath text_clip_;
  bool text_clip_on_ = false;
  // Visibility by marked-content frame. The value keeps a shared pointer to the frame besides the
  // answer, so that the address used as key cannot be freed and taken by another frame while the
  // entry lives.
  std::unordered_map<const content::MarkedFrame*, std::pair<std::shared_ptr<const content::MarkedFrame>, bool>> frames_;
  // Fonts that failed are kept too, with a null program, so a broken font is reported once and not
  // for each run of text.
  std::unordered_map<std::uint64_t, FontFace> faces_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Picture>> pictures_;
  std::size_t picture_bytes_ = 0;
  std::unordered_map<std::uint64_t, shade::ShadingPtr> shadings_;
  std::vector<MaskEntry> masks_;
  std::vector<TileEntry> tiles_;
};

// A cairo context keeps its first error and ignores the drawing calls that follow, so nothing more
// would appear. That is why this throws Aborted and does not report a fault and go on.
void Painter::CheckCairo(const char* what) {
  const cairo_status_t status = cairo_status(cr_);
  if (status != CAIRO_STATUS_SUCCESS)
    throw Aborted{std::string("drawing ") + what + " failed: " + cairo_status_to_string(status)};
}

// ---- Optional content

bool Painter::OCVisible(Node* oc) {
  if (!IsOptional(oc)) return true;
  // The decision rests with the options' context, which weighs the groups' states.
  return forms::IsVisible(options_.context, *oc);
}

bool Painter::FrameVisible(const std::shared_ptr<const content::MarkedFrame>& frame) {
  // The chain up to the first frame known, then each frame's answer from
  // the outermost in.
  std::vector<std::shared_ptr<const content::MarkedFrame>> chain;
  bool visible = true;
  // Walks outwards and stops at the first frame already answered, whose answer covers all frames
  // around it. Later elements in the same frames usually stop at the first step.
  for (auto f = frame; f; f = f->outer) {
    auto found = frames_.find(f.get());
    if (found != frames_.end()) {
      visible = found->second.second;
      break;
    }
    chain.push_back(f);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const auto& f = *it;
    // Once an outer frame is hidden, those inside it are hidden as well, whatever their own groups
    // say. Frames with another tag, or with no property object, pass on the answer of the frame
    // around them.
    if (visible && f->tag == "OC" && f->property_object) visible = OCVisible(content::NodeOfToken(f->property_object));
    frames_[f.get()] = {f, visible};
  }
  return visible;
}

// Answers for the marked content around the element. An image's or form's own /OC is judged for
// visibility by PaintImage and PaintForm; here it only counts towards the element being optional
// at all.
bool Painter::Visible(const Element& e) {
  if (!FrameVisible(e.enclosing)) return false;
  if (options_.context && !forms::DrawsNonOptional(options_.context)) {
    // Only content in optional content is drawn.
    bool optional = false;
    for (auto f = e.enclosing; f && !optional; f = f->outer)
      optional = f->tag == "OC" && f->property_object && IsOptional(content::NodeOfToken(f->property_object));
    // Any optional content recorded around the element is enough, so the loop ends after one step.
    for (auto level = e.oc_around; level && !optional; level = level->outer) optional = true;
    if ((e.type == ElementType::Image || e.type == ElementType::Form) && !optional)
      optional = IsOptional(dict::Get(content::NodeOfToken(e.object), "OC"));
    if (!optional) return false;
  }
  return true;
}

// ---- The state a group sets for itself

double Painter::FillAlpha(const Scope& scope, const GraphicsState& s) const {
  // A transparency group is composited with the opacity it was entered with, so content still at
  // that value must not apply it again. Entered at 0.5, an element still at 0.5 is drawn at 1 and
  // the group halves it once; one that sets 0.3 is drawn at 0.3 and then halved.
  if (!scope.levels.empty() && scope.levels.back().group && s.fill_opacity == scope.levels.back().fill_alpha) return 1;
  return Unit(s.fill_opacity);
}
double Painter::StrokeAlpha(const Scope& scope, const GraphicsState& s) const {
  if (!scope.levels.empty() && scope.levels.back().group && s.stroke_opacity == scope.levels.back().stroke_alpha)
    return 1;
  return Unit(s.stroke_opacity);
}
// The same rule for the soft mask: 0 means nothing to apply, either because none is set or because
// the group is masked as a whole when PaintForm composites it.
std::uint64_t Painter::SoftMask(const Scope& scope, const GraphicsState& s) const {
  if (!scope.levels.empty() && scope.levels.back().group && s.soft_mask == scope.levels.back().soft_mask) return 0;
  return s.soft_mask;
}
// The same rule for the blend mode, with 1 as the neutral value that OperatorOf turns into
// painting over.
int Painter::Blend(const Scope& scope, const GraphicsState& s) const {
  if (!scope.levels.empty() && scope.levels.back().group && s.blend_mode == scope.levels.back().blend) return 1;
  return s.blend_mode;
}

// Draws with the element's blend mode, through its soft mask when it has one.
template <class Draw>
void Painter::Painted(Scope& scope, Element& e, Draw&& draw) {
  const GraphicsState& s = *e.state;
  // Asked for before any group is pushed, because MaskOf takes its size and offset from the
  // surface currently drawn on. A mask that cannot be made comes back null and the element is
  // drawn without it.
  cairo_pattern_t* mask = SoftMask(scope, s) ? MaskOf(scope, s) : nullptr;
  cairo_save(cr_);
  if (mask) {
    // The element is drawn alone on an empty layer, and the layer then goes through the mask in
    // one step. The blend operator is set for that step, since inside the layer there is no
    // backdrop to blend with.
    cairo_push_group(cr_);
    draw();
    cairo_identity_matrix(cr_);
    cairo_pop_group_to_source(cr_);
    cairo_set_operator(cr_, OperatorOf(Blend(scope, s)));
    cairo_mask(cr_, mask);
  } else {
    cairo_set_operator(cr_, OperatorOf(Blend(scope, s)));
    draw();
  }
  // Also undoes the clip, matrix, source and dash settings that draw leaves behind, so the
  // callbacks need not tidy up.
  cairo_restore(cr_);
}

// ---- Sources: colours, shading and tiling patterns

cairo_pattern_t* Painter::ShadingPattern(const shade::Shading& sh, const Matrix& to_device) {
  // The pattern returned belongs to the caller, who must destroy it; null means that it cannot be
  // drawn.
  if (!Usable(to_device)) return nullptr;
  auto rgb_of = [&](const std::vector<double>& values, double out[3]) {
    // With functions present a vertex carries one parameter, which ColorAt turns into a colour;
    // without them its values are the colour components themselves.
    std::vector<double> colour = values;
    if (!sh.functions.empty() && !values.empty()) colour = sh.ColorAt(values[0]);
    return RGBOf(*sh.space, colour, out);
  };
  cairo_pattern_t* p = nullptr;
  if (sh.type == 2 || sh.type == 3) {
    const auto& c = sh.coords;
    if (sh.type == 2) {
      p = cairo_pattern_create_linear(c[0], c[1], c[2], c[3]);
    } else {
      // Negative or NaN radii are refused before a pattern is made, so there is nothing to
      // release.
      if (!(c[2] >= 0) || !(c[5] >= 0)) return nullptr;
      p = cairo_pattern_create_radial(c[0], c[1], c[2], c[3], c[4], c[5]);
    }
    const double t0 = sh.domain[0], t1 = sh.domain[1];
    // The colour function is sampled at 256 even steps and cairo interpolates between them. Stop i
    // stands at i / 255, so the first and last samples fall exactly on both ends of the domain.
    constexpr int kStops = 256;
    const bool pad = sh.extend[0] || sh.extend[1];
    // One end extended only: the other ends in a transparent stop at the
    // same offset, which padding then carries outwards.
    if (pad && !sh.extend[0]) cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    double last[3] = {0, 0, 0};
    for (int i = 0; i < kStops; ++i) {
      const double f = static_cast<double>(i) / (kStops - 1);
      double rgb[3];
      if (!RGBOf(*sh.space, sh.ColorAt(t0 + (t1 - t0) * f), rgb)) {
        cairo_pattern_destroy(p);
        return nullptr;
      }
      cairo_pattern_add_color_stop_rgb(p, f, rgb[0], rgb[1], rgb[2]);
      std::copy(rgb, rgb + 3, last);
    }
    if (pad && !sh.extend[1]) cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    // With neither end extended nothing is painted beyond the stops. With one or both, padding
    // carries the outermost stop outwards, be it a colour or the transparent one.
    cairo_pattern_set_extend(p, pad ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    // A cairo pattern matrix leads from the place painted to the pattern, the reverse of
    // to_device, hence the inverse. The other patterns here are set up in the same way.
    const cairo_matrix_t m = CairoMatrix(Inverse(to_device));
    cairo_pattern_set_matrix(p, &m);
  } else if (sh.type == 0) {
    // Function-based: sampled over its domain at about the device size.
    const Matrix f = Matrix::Of(sh.matrix).Times(to_device);
    if (!Usable(f)) return nullptr;
    const double x0 = sh.domain[0], x1 = sh.domain[1], y0 = sh.domain[2], y1 = sh.domain[3];
    // The lengths in pixels of the domain's two sides. A side of 300.2 pixels gets 301 samples;
    // one of 5,000 gets 1,024 and is stretched by the filter. An empty domain is refused, as the
    // matrix below would be singular.
    const double dx = std::hypot(f.a, f.b) * std::fabs(x1 - x0), dy = std::hypot(f.c, f.d) * std::fabs(y1 - y0);
    if (!std::isfinite(dx) || !std::isfinite(dy) || x1 == x0 || y1 == y0) return nullptr;
    const int w = std::clamp(static_cast<int>(std::ceil(dx)), 2, kMaxShadingImage);
    const int h = std::clamp(static_cast<int>(std::ceil(dy)), 2, kMaxShadingImage);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        // Black stands where a sample has no colour, so one bad point does not spoil the whole
        // shading.
        double rgb[3] = {0, 0, 0};
        // Sampled at pixel centres: over a domain of 0 to 1 with w = 4 the positions are 0.125,
        // 0.375, 0.625 and 0.875.
        RGBOf(*sh.space, sh.ColorAt(x0 + (i + 0.5) * (x1 - x0) / w, y0 + (j + 0.5) * (y1 - y0) / h), rgb);
        auto* px = reinterpret_cast<std::uint32_t*>(data + j * stride) + i;
        *px = 0xFF000000u | (std::uint32_t(std::lround(rgb[0] * 255)) << 16) |
              (std::uint32_t(std::lround(rgb[1] * 255)) << 8) | std::uint32_t(std::lround(rgb[2] * 255));
      }
    // Cairo must be told that the pixels were written behind its back, as it may otherwise use
    // stale contents.
    cairo_surface_mark_dirty(surface);
    p = cairo_pattern_create_for_surface(surface);
    // The pattern holds its own reference, so the surface lives on until the pattern goes.
    cairo_surface_destroy(surface);
    // Takes pixel (0, 0) to (x0, y0) and (w, h) to (x1, y1) in the domain, then on to the device
    // through f.
    const Matrix pixels_to_device = Matrix{(x1 - x0) / w, 0, 0, (y1 - y0) / h, x0, y0}.Times(f);
    if (!Usable(pixels_to_device)) {
      cairo_pattern_destroy(p);
      return nullptr;
    }
    const cairo_matrix_t m = CairoMatrix(Inverse(pixels_to_device));
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
  } else if (sh.type >= 4 && sh.type <= 6) {
    p = cairo_pattern_create_mesh();
    double rgb[3];
    auto corner = [&](int index, const std::vector<double>& values) {
      if (!rgb_of(values, rgb)) rgb[0] = rgb[1] = rgb[2] = 0;
      cairo_mesh_pattern_set_corner_color_rgb(p, static_cast<unsigned>(index), rgb[0], rgb[1], rgb[2]);
    };
    // Mesh points are put into device space here, so this pattern needs no matrix of its own,
    // unlike the other kinds.
    auto at = [&](double x, double y, double& ox, double& oy) { return Through(to_device, x, y, Snap::None, ox, oy); };
    for (const shade::Triangle& t : sh.triangles) {
      double pt[6];
      bool ok = true;
      for (int i = 0; i < 3; ++i) ok = ok && at(t.v[i].x, t.v[i].y, pt[2 * i], pt[2 * i + 1]);
      // A point that is not finite drops this triangle alone; the rest of the mesh is still drawn.
      if (!ok) continue;
      cairo_mesh_pattern_begin_patch(p);
      cairo_mesh_pattern_move_to(p, pt[0], pt[1]);
      cairo_mesh_pattern_line_to(p, pt[2], pt[3]);
      cairo_mesh_pattern_line_to(p, pt[4], pt[5]);
      for (int i = 0; i < 3; ++i) corner(i, t.v[i].color);
      // Cairo's patches have four corners. With two lines drawn, ending the patch closes it back
      // to the first point, where the fourth corner then falls too, so it must have the first
      // vertex's colour.
      corner(3, t.v[0].color);
      cairo_mesh_pattern_end_patch(p);
    }
    for (const shade::Patch& patch : sh.patches) {
      double pt[32];
      bool ok = true;
      for (int i = 0; i < patch.points; ++i) ok = ok && at(patch.xy[2 * i], patch.xy[2 * i + 1], pt[2 * i], pt[2 * i + 1]);
      if (!ok) continue;
      cairo_mesh_pattern_begin_patch(p);
      cairo_mesh_pattern_move_to(p, pt[0], pt[1]);
      for (int side = 0; side < 4; ++side) {
        // The outline is twelve points in a ring. Side 0 takes control points 1 and 2 and ends at
        // 3; side 3 takes 10 and 11, and its end, 12, wraps round to point 0.
        const int k = 1 + 3 * side;  // the side's two control points and its end
        const int end = (k + 2) % 12;
        cairo_mesh_pattern_curve_to(p, pt[2 * k], pt[2 * k + 1], pt[2 * (k + 1)], pt[2 * (k + 1) + 1], pt[2 * end],
                                    pt[2 * end + 1]);
      }
      // Patches of sixteen points carry four inner control points after the outline, at 12 to 15.
      // For the others cairo derives them from the sides.
      if (patch.points == 16)
        for (int i = 0; i < 4; ++i)
          cairo_mesh_pattern_set_control_point(p, static_cast<unsigned>(i), pt[2 * (12 + i)], pt[2 * (12 + i) + 1]);
      for (int i = 0; i < 4; ++i) corner(i, patch.color[static_cast<std::size_t>(i)]);
      cairo_mesh_pattern_end_patch(p);
    }
  }
  // A pattern in an error state would pass the error on to the context it is set on and end the
  // whole drawing, so it is dropped here.
  if (p && cairo_pattern_status(p) != CAIRO_STATUS_SUCCESS) {
    cairo_pattern_destroy(p);
    return nullptr;
  }
  return p;
}

// Reads a shading once per drawing. A failed read throws before anything is stored.
shade::ShadingPtr Painter::ShadingOf(std::uint64_t token) {
  auto found = shadings_.find(token);
  if (found != shadings_.end()) return found->second;
  Node* node = content::NodeOfToken(token);
  if (!node) throw Failure{"the shading's object is gone"};
  shade::ShadingPtr sh = shade::Read(*node);
  shadings_[token] = sh;
  return sh;
}

// The cell of a tiling pattern drawn once at about the device's resolution
// (1 to 2,048 pixels a side): the pattern space of the cell mapped onto the
// tile's pixels; `tile_to_device` receives where they stand.
cairo_surface_t* Painter::Tile(Scope& scope, std::uint64_t token, bool fill, const shade::Pattern& pattern,
                               const Matrix& space, const double colour[3], bool uncoloured, Matrix& tile_to_device) {
  const double xstep = pattern.xstep, ystep = pattern.ystep;
  // A zero step would be divided by below, and would give a tile of no extent.
  if (!std::isfinite(xstep) || !std::isfinite(ystep) || xstep == 0 || ystep == 0) return nullptr;
  // How many pixels one unit along each pattern axis covers; taking the length of the transformed
  // axis makes this hold for rotated patterns as well.
  const double sx = std::hypot(space.a, space.b), sy = std::hypot(space.c, space.d);
  const double want_w = std::fabs(xstep) * sx, want_h = std::fabs(ystep) * sy;
  if (!std::isfinite(want_w) || !std::isfinite(want_h)) return nullptr;
  // The small allowance absorbs rounding noise: a step of 10 at scale 2 may come out a hair above
  // 20, and plain rounding up would then make a tile of 21 pixels.
  const int w = std::clamp(static_cast<int>(std::ceil(want_w - 1e-6)), 1, kMaxTile);
  const int h = std::clamp(static_cast<int>(std::ceil(want_h - 1e-6)), 1, kMaxTile);
  const double x0 = std::min(pattern.bbox[0], pattern.bbox[2]), y0 = std::min(pattern.bbox[1], pattern.bbox[3]);
  // The tile spans one step and not the cell's box, because repeating it must advance by the step.
  // With a step of 10 on 20 pixels, one pixel is 0.5 pattern units. Where the step is wider than
  // the box, the rest of the tile stays transparent.
  tile_to_device = Matrix{xstep / w, 0, 0, ystep / h, x0, y0}.Times(space);
  if (!Usable(tile_to_device)) return nullptr;
  // Matrices are compared exactly, so a cell is drawn again whenever its placement differs at all.
  for (TileEntry& t : tiles_)
    if (t.token == token && t.where == tile_to_device && std::equal(colour, colour + 3, t.colour.begin()))
      return t.surface;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* tile = cairo_create(surface);
  cairo_set_antialias(tile, options_.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  // From pattern space to tile pixels: the box's lower corner moves to the origin, then one step
  // is scaled to w by h pixels. This becomes the base for reading the cell's content.
  const Matrix cell_to_tile = Matrix{1, 0, 0, 1, -x0, -y0}.Times(Matrix{w / xstep, 0, 0, h / ystep, 0, 0});
  // The cell's box clips what it draws.
  {
    DevicePath box;
    const std::vector<std::uint8_t> ops{5};
    const std::vector<double> pts{pattern.bbox[0], pattern.bbox[1], pattern.bbox[2] - pattern.bbox[0],
                                  pattern.bbox[3] - pattern.bbox[1]};
    if (BuildPath(ops, pts, cell_to_tile, Snap::None, box)) {
      Emit(tile, box);
      cairo_clip(tile);
    }
  }
  // From here until cr_ is put back, the painting methods draw into the tile. Each way out below
  // must restore it before the tile's context is destroyed, or cr_ would be left dangling.
  cairo_t* outer = cr_;
  cr_ = tile;
  bool opened = false;
  try {
    scope.reader.PatternBegin(fill, true);
    // Tells the handler whether the reader has entered the pattern. If so it must be ended, or the
    // next element read would come from the cell and not from the content that uses it.
    opened = true;
    Scope cell{scope.reader, cell_to_tile, scope.levels};
    // A plain level: the cell starts in its own pattern space and is no group, so it does not
    // treat the opacity, mask or blend mode around it as already applied.
    cell.levels.push_back(Level{});
    Walk(cell);
    scope.reader.End();
  } catch (const Failure& failure) {
    if (opened) scope.reader.End();
    cr_ = outer;
    cairo_destroy(tile);
    cairo_surface_destroy(surface);
    Fault("the tiling pattern: " + failure.what);
    return nullptr;
  } catch (...) {
    // Failures other than Failure end the drawing: the context is put back, the tile released and
    // the exception passed on.
    cr_ = outer;
    cairo_destroy(tile);
    cairo_surface_destroy(surface);
    throw;
  }
  cr_ = outer;
  cairo_destroy(tile);
  if (uncoloured) {
    // An uncoloured cell is a stencil painted in the colour given.
    cairo_surface_t* coloured = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* paint = cairo_create(coloured);
    cairo_set_source_rgb(paint, colour[0], colour[1], colour[2]);
    cairo_mask_surface(paint, surface, 0, 0);
    cairo_destroy(paint);
    cairo_surface_destroy(surface);
    surface = coloured;
  }
  TileEntry entry;
  entry.token = token;
  entry.where = tile_to_device;
  std::copy(colour, colour + 3, entry.colour.begin());
  entry.surface = surface;
  tiles_.push_back(entry);
  // The surface stays the property of tiles_, so the caller must not destroy it; a pattern made
  // from it takes its own reference.
  return surface;
}

// Sets the source the element paints with (its fill or stroke colour, a
// shading or tiling pattern); false when it paints nothing.
bool Painter::SetSource(Scope& scope, Element& e, bool fill, double alpha) {
  // Sets the source on cr_ and leaves the painting to the caller. False covers both a reported
  // fault and a pattern that simply paints nothing.
  const content::Colour& colour = fill ? e.state->fill : e.state->stroke;
  const color::Space& space = *colour.space;
  double rgb[3] = {0, 0, 0};
  if (space.family != color::Family::Pattern) {
    if (!RGBOf(space, colour.components, rgb)) {
      Fault(std::string("a colour of ") + gfx::A(color::FamilyName(space.family)) + " space that converts to none");
      return false;
    }
    cairo_set_source_rgba(cr_, rgb[0], rgb[1], rgb[2], alpha);
    return true;
  }
  Node* node = content::NodeOfToken(colour.pattern);
  if (!node) return false;
  const shade::PatternPtr pattern = shade::ReadPattern(*node);
  // A pattern is anchored to the coordinate system in which its page, form or cell began, not to
  // the current CTM. Content that moves the CTM between two shapes therefore sees one continuous
  // pattern across both.
  const Matrix initial = scope.levels.empty() ? Matrix{} : scope.levels.back().initial;
  const Matrix space_to_device = Matrix::Of(pattern->matrix).Times(initial).Times(scope.base);
  if (!Usable(space_to_device)) return false;
  cairo_pattern_t* source = nullptr;
  if (pattern->type == 2) {
    if (!pattern->shading) return false;
    source = ShadingPattern(*pattern->shading, space_to_device);
    if (!source) {
      Fault("a shading pattern that cannot be drawn");
      return false;
    }
  } else if (pattern->type == 0 || pattern->type == 1) {
    const bool uncoloured = pattern->type == 0;
    // An uncoloured pattern gets its colour from the components set along with it, read in the
    // pattern space's underlying space.
    if (uncoloured && (!space.base || !RGBOf(*space.base, colour.components, rgb))) return false;
    Matrix tile_to_device;
    cairo_surface_t* tile = Tile(scope, colour.pattern, fill, *pattern, space_to_device, rgb, uncoloured, tile_to_device);
    if (!tile) return false;
    source = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    // Filtering smooths the tile where its pixels do not fall on device pixels; without smoothing
    // the nearest one is taken.
    cairo_pattern_set_filter(source, options_.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    const cairo_matrix_t m = CairoMatrix(Inverse(tile_to_device));
    cairo_pattern_set_matrix(source, &m);
  } else {
    return false;
  }
  cairo_set_source(cr_, source);
  // The context now holds its own reference. For a tile this pattern is released here, while the
  // surface behind it stays cached.
  cairo_pattern_destroy(source);
  (void)alpha;
  return true;
}

// ---- Soft masks

cairo_pattern_t* Painter::MaskOf(Scope& scope, const GraphicsState& s) {
  // The mask is placed by the CTM kept with it in the state, not by the CTM of the element being
  // masked, so it stays put while the content moves.
  const Matrix where = s.soft_mask_ctm.Times(scope.base);
  for (MaskEntry& m : masks_)
    if (m.token == s.soft_mask && m.where == where) return m.pattern;
  Node* mask = content::NodeOfToken(s.soft_mask);
  Node* group = dict::Get(mask, "G");
  if (!dict::IsStream(group)) return nullptr;
  // Any subtype but Alpha, a missing one included, is read as luminosity.
  const bool luminosity = dict::Name(dict::Get(mask, "S")) != "Alpha";
  // The surface now drawn on may be the layer of a pushed group, which can be smaller than the
  // page and shifted. Copying its size and device offset makes the same device coordinates meet
  // the same pixels in the mask.
  cairo_surface_t* target = cairo_get_group_target(cr_);
  const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
  cairo_surface_set_device_offset(surface, ox, oy);
  cairo_t* drawing = cairo_create(surface);
  cairo_set_antialias(drawing, options_.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  // Luminosity needs an opaque backdrop, as places the group leaves empty take the backdrop's
  // brightness. An alpha mask must start out transparent instead.
  if (luminosity) {
    // The backdrop: /BC in the group's colour space, black by default.
    double rgb[3] = {0, 0, 0};
    if (Node* bc = dict::Get(mask, "BC"); dict::IsArray(bc)) {
      std::vector<double> values;
      for (const auto& item : bc->items) values.push_back(dict::NumberOr(dict::Resolved(item.get()), 0));
      color::SpacePtr cs;
      if (Node* space = dict::Get(dict::Get(group, "Group"), "CS")) {
        try {
          cs = color::Read(*space, dict::Get(group, "Resources"));
        } catch (const Failure&) {
        }
      }
      // Without a readable colour space the number of /BC values decides: four or more mean CMYK,
      // three RGB, and any other count gray.
      if (!cs) cs = color::DeviceSpace(values.size() >= 4 ? color::Device::CMYK
                                       : values.size() == 3 ? color::Device::RGB
                                                            : color::Device::Gray);
      if (!RGBOf(*cs, values, rgb)) rgb[0] = rgb[1] = rgb[2] = 0;
    }
    cairo_set_source_rgb(drawing, rgb[0], rgb[1], rgb[2]);
    cairo_paint(drawing);
  }
  cairo_t* outer = cr_;
  // As in Tile, the painting methods are pointed at the mask's own context for the time of the
  // reading, and both ways out put cr_ back.
  cr_ = drawing;
  double m[6];
  Matrix form_matrix;
  if (Node* fm = dict::Get(group, "Matrix"); dict::IsArray(fm) && fm->items.size() == 6) {
    bool ok = true;
    for (int i = 0; i < 6; ++i) ok = ok && dict::Number(dict::Resolved(fm->items[static_cast<std::size_t>(i)].get()), m[i]);
    if (ok) form_matrix = Matrix{m[0], m[1], m[2], m[3], m[4], m[5]};
  }
  try {
    // The token lets Read recognise a group that uses itself as a mask, directly or through
    // others, and stop it before it recurses without end.
    Read(group, dict::Get(group, "Resources"), nullptr, form_matrix.Times(where), token::From(Publish(*group)));
  } catch (...) {
    cr_ = outer;
    cairo_destroy(drawing);
    cairo_surface_destroy(surface);
    throw;
  }
  cr_ = outer;
  cairo_destroy(drawing);
  // The pixels are read directly below, so drawing still pending in cairo must be finished first.
  cairo_surface_flush(surface);
  // The mask's alpha: the group's luminosity or alpha, through /TR.
  fn::FunctionPtr transfer;
  if (Node* tr = dict::Get(mask, "TR"); tr && dict::Name(tr) != "Identity") {
    try {
      transfer = fn::Read(*tr);
      // A transfer function must turn one value into one value; another shape is ignored and the
      // mask is used as it is.
      if (transfer->inputs != 1 || transfer->outputs != 1) transfer = nullptr;
    } catch (const Failure&) {
      transfer = nullptr;
    }
  }
  // Mask values are bytes, so the function is run 256 times in all and not for each pixel. With a
  // function giving 1 - x, entry 51 goes from 0.2 to 0.8 and becomes 204. A value at which the
  // function fails keeps its input.
  std::uint8_t table[256];
  for (int v = 0; v < 256; ++v) {
    double out = v / 255.0;
    if (transfer) {
      const double in = out;
      try {
        transfer->Eval(&in, &out);
      } catch (const Failure&) {
        out = in;
      }
    }
    table[v] = static_cast<std::uint8_t>(std::lround(Unit(out) * 255));
  }
  MaskEntry entry;
  entry.token = s.soft_mask;
  entry.where = where;
  const int mw = cairo_image_surface_get_width(surface), mh = cairo_image_surface_get_height(surface);
  // Cairo fixes the row length of an A8 image, which may be more than its width, so rows are
  // addressed by this stride and not by mw.
  const int mstride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, mw);
  entry.bytes.assign(static_cast<std::size_t>(mstride) * mh, 0);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < mh; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    std::uint8_t* out = entry.bytes.data() + static_cast<std::size_t>(y) * mstride;
    for (int x = 0; x < mw; ++x) {
      const std::uint32_t px = row[x];
      int v;
      if (luminosity) {
        const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
        // A weighted sum of the channels: pure green at 200 gives 0.59 * 200 = 118, which then
        // goes through the table.
        v = static_cast<int>(std::lround(0.3 * r + 0.59 * g + 0.11 * b));
      } else {
        v = static_cast<int>(px >> 24);
      }
      out[x] = table[std::clamp(v, 0, 255)];
    }
  }
  cairo_surface_destroy(surface);
  // Wraps the bytes without copying them. They are not resized after this point.
  cairo_surface_t* alpha = cairo_image_surface_create_for_data(entry.bytes.data(), CAIRO_FORMAT_A8, mw, mh, mstride);
  cairo_surface_set_device_offset(alpha, ox, oy);
  entry.pattern = cairo_pattern_create_for_surface(alpha);
  cairo_surface_destroy(alpha);
  // Moving the entry hands over the vector's buffer without changing its address, so the surface's
  // pointer into it stays good. The pattern returned is owned by masks_, and the caller must not
  // destroy it.
  masks_.push_back(std::move(entry));
  return masks_.back().pattern;
}

// ---- Paths

void Painter::StrokeSettings(const GraphicsState& s, const Matrix& m, const DevicePath& path) {
  // Call this after Emit. Cairo turns points into device space as they are added, so the matrix
  // set here shapes the pen alone and leaves the path where it is.
  const double expansion = Expansion(m);
  double width = s.line_width;
  double dash_scale = 1;  // user units to the pen's units
  bool device_pen = false;
  if (!(width > 0) || !std::isfinite(width)) {
    device_pen = true;  // width 0: the thinnest line, one pixel
    // This width is in pixels, because the identity matrix is set for a device pen below.
    width = 1;
  } else if (width * expansion < 1 && options_.stroke_adjust) {
    device_pen = true;
    // Lines that would come out thinner than a pixel are drawn one pixel wide. A width of 0.2 at
    // expansion 2 is 0.4 pixels, so it is raised to 1 when stroke adjustment is on.
    width = 1;
  } else if (width * expansion > kMaxCoordinate) {
    width = kMaxCoordinate / expansion;
  }
  if (device_pen) {
    cairo_identity_matrix(cr_);
    // The device pen works in pixels, so dash lengths given in user units need scaling too: a dash
    // of 3 at expansion 2 becomes 6. The other branch leaves that to the matrix.
    dash_scale = expansion;
  } else {
    const cairo_matrix_t cm = CairoMatrix(m);
    // Under the full matrix the pen is stretched and skewed as user space is, so an uneven scale
    // gives strokes of uneven thickness.
    cairo_set_matrix(cr_, &cm);
  }
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, s.line_cap == 1 ? CAIRO_LINE_CAP_ROUND : s.line_cap == 2 ? CAIRO_LINE_CAP_SQUARE
                                                                                    : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, s.line_join == 1 ? CAIRO_LINE_JOIN_ROUND : s.line_join == 2 ? CAIRO_LINE_JOIN_BEVEL
                                                                                       : CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr_, std::isfinite(s.miter_limit) ? std::max(1.0, s.miter_limit) : 10.0);
  // Dashes: a period under 0.1 pixel, a negative length, or more dashes
  // than a stroke may have, strokes solid.
  bool dashed = !s.dashes.empty();
  double period = 0;
  for (double d : s.dashes) {
    // Written so that NaN fails as well as negative lengths; cairo would take a negative dash as
    // an error.
    if (!(d >= 0) || !std::isfinite(d)) dashed = false;
    period += d;
  }
  // An odd list swaps its dashes and gaps on each repeat, so the true period is twice the sum: [3]
  // is 3 on and 3 off, a period of 6.
  if (s.dashes.size() % 2) period *= 2;
  const double device_period = period * expansion;
  if (!(device_period >= 0.1) || !std::isfinite(device_period) || path.length / device_period > kMaxDashes) dashed = false;
  if (dashed) {
    std::vector<double> dashes(s.dashes);
    for (double& d : dashes) d *= dash_scale;
    // The phase is reduced in user units, the same as period, and scaled afterwards. This keeps a
    // huge phase from making cairo step through many dashes.
    const double phase = std::isfinite(s.phase) ? std::fmod(s.phase, period) * dash_scale : 0;
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), phase);
  } else {
    cairo_set_dash(cr_, nullptr, 0, 0);
  }
}

// Fill comes first, then stroke, then clip, so the new clip does not cut the painting of the same
// element. Fill and stroke build their own device path because they snap differently.
void Painter::PaintPath(Scope& scope, Element& e) {
  const GraphicsState& s = *e.state;
  const Matrix m = s.ctm.Times(scope.base);
  if (!Usable(m)) return;  // a singular transformation draws nothing, nor clips
  // Hidden content is not painted, but its clip below still applies, as it shapes the content that
  // follows.
  const bool visible = Visible(e);
  if (visible && (e.fill || e.stroke)) {
    if (e.fill) {
      DevicePath path;
      // A point that is not finite drops the whole element, its clip included.
      if (!BuildPath(e.ops, e.pts, m, options_.path_hinting ? Snap::Whole : Snap::None, path)) return;
      const double alpha = FillAlpha(scope, s);
      Painted(scope, e, [&] {
        if (!SetSource(scope, e, true, alpha)) return;
        Emit(cr_, path);
        cairo_set_fill_rule(cr_, e.winding_fill ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        // SetSource puts no alpha into a pattern, so the path becomes a clip and the pattern is
        // painted through it at the wanted alpha. Plain colours carry the alpha already.
        if (e.state->fill.space->family == color::Family::Pattern && alpha < 1) {
          cairo_clip(cr_);
          cairo_paint_with_alpha(cr_, alpha);
        } else {
          cairo_fill(cr_);
        }
      });
    }
    if (e.stroke) {
      DevicePath path;
      if (!BuildPath(e.ops, e.pts, m, options_.grid_fit ? Snap::Centre : Snap::None, path)) return;
      const double alpha = StrokeAlpha(scope, s);
      Painted(scope, e, [&] {
        if (!SetSource(scope, e, false, alpha)) return;
        Emit(cr_, path);
        StrokeSettings(s, m, path);
        if (e.state->stroke.space->family == color::Family::Pattern && alpha < 1) {
          // A stroke cannot serve as a clip in cairo, so it is drawn opaque into a layer and the
          // layer is painted at alpha. Overlapping parts of the stroke thus do not darken.
          cairo_push_group(cr_);
          cairo_stroke(cr_);
          cairo_pop_group_to_source(cr_);
          cairo_paint_with_alpha(cr_, alpha);
        } else {
          cairo_stroke(cr_);
        }
      });
    }
  }
  if (e.clip) {
    DevicePath path;
    if (!BuildPath(e.ops, e.pts, m, Snap::None, path)) return;
    Emit(cr_, path);
    cairo_set_fill_rule(cr_, e.clip_winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    // Set outside Painted on purpose, so that it outlasts this element; the restore that Walk does
    // for the matching group end removes it.
    cairo_clip(cr_);
  }
}

// ---- Text

const FontFace& Painter::FaceOf(const GraphicsState& s) {
  // Called with the font of the state; a failure is stored like a success, and callers check for a
  // null program.
  auto found = faces_.find(s.font_object);
  if (found != faces_.end()) return found->second;
  FontFace face;
  Node* dict = content::NodeOfToken(s.font_object);
  try {
    if (!dict) throw Failure{"the font dictionary is gone"};
    face.program = fonts::ProgramOf(*dict, *s.font);
    // A description without a font program inside means nothing embedded or standard was found.
    // The description is copied before it is changed, because the original is shared and const.
    if (face.program && !face.program->program) {
      auto made = std::make_shared<fonts::FontProgram>(*face.program);
      made->program = fonts::StandardProgram(SubstituteOf(*dict, *s.font));
      made->named.set();
      made->embedded = false;
      made->symbolic = false;
      face.program = made;
      face.substituted = true;
    }
  } catch (const Failure& failure) {
    face.program = nullptr;
    face.failure = failure.what;
    Fault("the font " + (s.font->base_font.empty() ? std::string("without a name") : s.font->base_font) + ": " +
          failure.what);
  }
  // References into an unordered_map survive later insertions, so PaintText may hold on to the
  // result.
  return faces_.emplace(s.font_object, std::move(face)).first->second;
}

// The glyphs of such a font are small content streams, so each is walked as an opening of the
// reader and not drawn from outlines.
void Painter::PaintType3(Scope& scope, Element& e, const content::RunLayout& run) {
  const GraphicsState& s = *e.state;
  for (const content::GlyphPlace& g : run.glyphs) {
    if (!s.font->CharProc(g.code)) continue;
    bool opened = false;
    try {
      scope.reader.Type3FontBegin(g.code, g.x, g.y, nullptr);
      opened = true;
      Scope glyph{scope.reader, scope.base, scope.levels};
      Level level;
      // Patterns used inside the glyph stay anchored to the content that shows the text, not to
      // the glyph's own space.
      level.initial = scope.levels.empty() ? Matrix{} : scope.levels.back().initial;
      glyph.levels.push_back(level);
      // Keeps a clip or other state set by one glyph's procedure from reaching the next glyph.
      cairo_save(cr_);
      Walk(glyph);
      cairo_restore(cr_);
      scope.reader.End();
    } catch (const Failure& failure) {
      if (opened) {
        cairo_restore(cr_);
        scope.reader.End();
      }
      Fault("a Type 3 glyph of " + s.font->base_font + ": " + failure.what);
      return;  // the run's other glyphs would fail alike
    }
  }
}

void Painter::PaintText(Scope& scope, Element& e) {
  const GraphicsState& s = *e.state;
  if (!s.font || !s.font_object) return;
  const int mode = s.render_mode;
  // Modes 0 to 2 are fill, stroke and both; 4 to 6 are the same with clipping added; 7 only clips.
  // Mode 3 does none of these and returns below.
  const bool fill = mode == 0 || mode == 2 || mode == 4 || mode == 6;
  const bool stroke = mode == 1 || mode == 2 || mode == 5 || mode == 6;
  const bool clip = mode >= 4;
  if (!fill && !stroke && !clip) return;
  const Matrix m = e.text_matrix.Times(s.ctm).Times(scope.base);
  if (!Usable(m)) return;
  const content::RunLayout run = content::Layout(s, e.text, e.pos_adjustment, true);
  const bool visible = Visible(e);
  if (s.font->type == fonts::FontType::Type3) {
    if (visible && (fill || stroke)) PaintType3(scope, e, run);
    // Glyphs of these fonts have no outline to offer, so they add nothing to the text clip.
    return;
  }
  const FontFace& face = FaceOf(s);
  if (!face.program) return;
  const fonts::FontProgram& program = *face.program;
  const double fs = s.font_size, th = s.horizontal_scale / 100;
  // Collects the outlines of the whole run, so that a translucent run is painted in one go and
  // overlapping glyphs do not show darker where they meet.
  DevicePath path;
  for (const content::GlyphPlace& g : run.glyphs) {
    long gid = -1;
    if (face.substituted && !s.font->simple) {
      std::u16string unicode;
      if (s.font->Unicode(g.code, unicode) && !unicode.empty()) gid = program.program->GlyphOfUnicode(unicode[0]);
      if (gid <= 0) gid = -1;
    } else {
      gid = program.Glyph(*s.font, g.code);
    }
    if (gid < 0) continue;
    const fonts::GlyphPath* outline = outlines_.Get(program.program, static_cast<unsigned>(gid));
    if (!outline) continue;
    // Outlines are in thousandths of the font size: at size 12 and full horizontal scale sx is
    // 0.012, so a point at 500 lies 6 units from the glyph's origin.
    double x = g.x, y = g.y + s.text_rise, sx = fs * th / 1000, sy = fs / 1000;
    if (run.vertical) {
      double w1y = 0, vx = 0, vy = 0;
      s.font->VerticalMetrics(g.code, w1y, vx, vy);
      // In vertical writing the position refers to another origin of the glyph, so its offset,
      // also in thousandths, is taken off. Horizontal scaling does not apply here.
      x -= vx / 1000 * fs;
      y -= vy / 1000 * fs;
      sx = fs / 1000;
    } else if (face.substituted) {
      // A stand-in face is condensed to the widths the dictionary gives.
      const double wanted = s.font->Width(g.code), has = program.program->Advance(static_cast<unsigned>(gid));
      // Narrows but never widens: a wanted width of 500 against a glyph of 600 scales by 0.83. The
      // floor of 0.2 keeps glyphs from shrinking to slivers.
      if (wanted > 0 && has > 0 && wanted < has) sx *= std::max(0.2, wanted / has);
    }
    const Matrix glyph = Matrix{sx, 0, 0, sy, x, y}.Times(m);
    std::size_t at = 0;
    const auto& pts = outline->pts;
    bool ok = true;
    for (std::uint8_t op : outline->ops) {
      // Points per operator: one for move and line, three for a cubic, two for a conic, none for a
      // close.
      const int count = op == 1 || op == 2 ? 1 : op == 3 ? 3 : op == 4 ? 2 : 0;
      if (at + 2 * static_cast<std::size_t>(count) > pts.size()) {
        ok = false;
        break;
      }
      double px[6];
      for (int i = 0; i < count && ok; ++i)
        ok = Through(glyph, pts[at + 2 * i], pts[at + 2 * i + 1], Snap::None, px[2 * i], px[2 * i + 1]);
      if (!ok) break;
      if (op == 4) {
        // A conic as a cubic (outlines come as cubics; this is the fallback).
        const double sx0 = path.lx, sy0 = path.ly;
        // Raises the quadratic to a cubic, both control points lying two thirds of the way from an
        // end towards the conic's. From 0 by 3 to 6 the control points are 2 and 4. The start is
        // the path's last point, read before Point changes it.
        const double c1x = sx0 + 2.0 / 3 * (px[0] - sx0), c1y = sy0 + 2.0 / 3 * (px[1] - sy0);
        const double c2x = px[2] + 2.0 / 3 * (px[0] - px[2]), c2y = px[3] + 2.0 / 3 * (px[1] - px[3]);
        path.Point(c1x, c1y);
        path.Point(c2x, c2y);
        path.Point(px[2], px[3]);
        path.ops.push_back(3);
      } else if (op == 6) {
        path.ops.push_back(6);
      } else {
        for (int i = 0; i < count; ++i) path.Point(px[2 * i], px[2 * i + 1]);
        path.ops.push_back(op);
      }
      at += 2 * static_cast<std::size_t>(count);
    }
    if (!ok) return;  // a transformation past every finite point: the run draws nothing
  }
  if (path.Empty()) return;
  if (visible && fill) {
    const double alpha = FillAlpha(scope, s);
    Painted(scope, e, [&] {
      if (!SetSource(scope, e, true, alpha)) return;
      Emit(cr_, path);
      // Nonzero winding keeps overlapping glyphs solid; with even-odd their common area would
      // become a hole.
      cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
      if (s.fill.space->family == color::Family::Pattern && alpha < 1) {
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, alpha);
      } else {
        cairo_fill(cr_);
      }
    });
  }
  if (visible && stroke) {
    const double alpha = StrokeAlpha(scope, s);
    // The pen follows user space without the text matrix, so the line width does not grow with
    // text scaled by that matrix.
    const Matrix user = s.ctm.Times(scope.base);
    if (Usable(user))
      Painted(scope, e, [&] {
        if (!SetSource(scope, e, false, alpha)) return;
        Emit(cr_, path);
        StrokeSettings(s, user, path);
        cairo_stroke(cr_);
      });
  }
  // Not tied to visible: hidden text still takes part in the clip, as hidden paths do.
  if (clip) {
    text_clip_on_ = true;
    // Only the operators and points are added, which is all that Emit needs; the length matters
    // for dashes alone.
    text_clip_.ops.insert(text_clip_.ops.end(), path.ops.begin(), path.ops.end());
    text_clip_.pts.insert(text_clip_.pts.end(), path.pts.begin(), path.pts.end());
  }
}

void Painter::ApplyTextClip() {
  if (!text_clip_on_) return;
  // Cleared first, so the clip is applied once per text object.
  text_clip_on_ = false;
  if (text_clip_.Empty()) {
    // A clipping text object that showed nothing leaves nothing to draw in.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, 0, 0, 0, 0);
    cairo_clip(cr_);
    return;
  }
  Emit(cr_, text_clip_);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr_);
  text_clip_.Clear();
}

// ---- Images

std::shared_ptr<Picture> Painter::PictureOf(Element& e, bool mask) {
  // An inline image has no object to be found by, so it is decoded each time it is drawn.
  const bool cached = e.type == ElementType::Image;
  if (cached) {
    auto found = pictures_.find(e.object);
    if (found != pictures_.end()) return found->second;
  }
  Node& stream = content::ImageStreamOf(e);
  color::SpacePtr space = e.type == ElementType::InlineImage && !mask ? content::InlineImageSpace(e) : nullptr;
  const img::Info info = img::Inspect(stream, space);
  std::string pixels = img::Pixels(stream, true, true, std::move(space));
  auto picture = std::make_shared<Picture>();
  picture->width = info.width;
  picture->height = info.height;
  picture->interpolate = info.interpolate;
  const int w = info.width, h = info.height;
  const cairo_format_t format = mask ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
  const int stride = cairo_format_stride_for_width(format, w);
  // Cairo answers with -1 for a width it cannot hold; used as a size that would become an enormous
  // allocation.
  if (stride <= 0) throw Failure{"the image is too wide to draw"};
  picture->bytes.assign(static_cast<std::size_t>(stride) * h, 0);
  const auto* in = reinterpret_cast<const std::uint8_t*>(pixels.data());
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = picture->bytes.data() + static_cast<std::size_t>(y) * stride;
    const std::uint8_t* src = in + static_cast<std::size_t>(y) * w * 4;
    if (mask) {
      // For a stencil only the fourth byte, the coverage, is kept, which takes a quarter of the
      // memory.
      for (int x = 0; x < w; ++x) row[x] = src[4 * x + 3];
    } else {
      auto* out = reinterpret_cast<std::uint32_t*>(row);
      for (int x = 0; x < w; ++x)
        out[x] = (std::uint32_t(src[4 * x + 3]) << 24) | (std::uint32_t(src[4 * x]) << 16) |
                 (std::uint32_t(src[4 * x + 1]) << 8) | src[4 * x + 2];
    }
  }
  // The source buffer is as large as the picture; freeing it here and not at the end of the method
  // shortens the time both are held.
  pixels.clear();
  pixels.shrink_to_fit();
  picture->surface = cairo_image_surface_create_for_data(picture->bytes.data(), format, w, h, stride);
  if (cairo_surface_status(picture->surface) != CAIRO_STATUS_SUCCESS) throw Failure{"the image cannot be drawn"};
  if (cached) {
    // The whole cache is dropped instead of choosing what to keep. A picture still being painted
    // survives through its shared pointer, and one larger than the limit is still stored, alone.
    if (picture_bytes_ + picture->bytes.size() > kMaxPictureBytes) {
      pictures_.clear();
      picture_bytes_ = 0;
    }
    picture_bytes_ += picture->bytes.size();
    pictures_[e.object] = picture;
  }
  return picture;
}

void Painter::PaintImage(Scope& scope, Element& e) {
  if (!Visible(e)) return;
  const GraphicsState& s = *e.state;
  // An image object may name its own optional content, besides the marked content around it that
  // Visible has judged.
  if (e.type == ElementType::Image && !OCVisible(dict::Get(content::NodeOfToken(e.object), "OC"))) return;
  const Matrix m = s.ctm.Times(scope.base);
  if (!Usable(m)) return;
  Node& stream = content::ImageStreamOf(e);
  const bool mask = dict::Get(&stream, "ImageMask") && dict::Get(&stream, "ImageMask")->type == NodeType::Bool &&
                    dict::Get(&stream, "ImageMask")->boolean;
  const std::shared_ptr<Picture> picture = PictureOf(e, mask);
  // An image fills the unit square with its first row at the top. Pixel (0, 0) goes to (0, 1) and
  // (width, height) to (1, 0), hence the negative height and the shift by 1.
  const Matrix pixels_to_device = Matrix{1.0 / picture->width, 0, 0, -1.0 / picture->height, 0, 1}.Times(m);
  if (!Usable(pixels_to_device)) return;
  DevicePath square;
  if (!BuildPath({5}, {0, 0, 1, 1}, m, Snap::None, square)) return;
  const double alpha = FillAlpha(scope, s);
  Painted(scope, e, [&] {
    Emit(cr_, square);
    cairo_clip(cr_);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture->surface);
    const cairo_matrix_t inverse = CairoMatrix(Inverse(pixels_to_device));
    cairo_pattern_set_matrix(pattern, &inverse);
    // Padding repeats the edge pixels, so smoothing does not blend the border with transparency.
    // The clip to the unit square keeps the repeated pixels from showing outside the image.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, options_.smoothing || picture->interpolate ? CAIRO_FILTER_BILINEAR
                                                                                 : CAIRO_FILTER_NEAREST);
    // A stencil has no colours of its own: it is the shape through which the current fill source
    // is painted.
    if (mask) {
      if (SetSource(scope, e, true, alpha)) {
        if (alpha < 1) {
          cairo_push_group(cr_);
          cairo_mask(cr_, pattern);
          cairo_pop_group_to_source(cr_);
          cairo_paint_with_alpha(cr_, alpha);
        } else {
          cairo_mask(cr_, pattern);
        }
      }
    } else {
      cairo_set_source(cr_, pattern);
      cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_pattern_destroy(pattern);
  });
}

// ---- Shadings painted by sh

void Painter::PaintShading(Scope& scope, Element& e) {
  if (!Visible(e)) return;
  const GraphicsState& s = *e.state;
  const Matrix m = s.ctm.Times(scope.base);
  if (!Usable(m)) return;
  // Kept as a shared pointer because the callback below still reads the shading's box.
  const shade::ShadingPtr sh = ShadingOf(e.object);
  cairo_pattern_t* pattern = ShadingPattern(*sh, m);
  if (!pattern) {
    Fault(std::string("a ") + shade::KindName(sh->type) + " shading that cannot be drawn");
    return;
  }
  const double alpha = FillAlpha(scope, s);
  Painted(scope, e, [&] {
    if (sh->has_bbox) {
      DevicePath box;
      const auto& b = sh->bbox;
      if (BuildPath({5}, {b[0], b[1], b[2] - b[0], b[3] - b[1]}, m, Snap::None, box)) {
        Emit(cr_, box);
        cairo_clip(cr_);
      }
    }
    cairo_set_source(cr_, pattern);
    // A shading has no path of its own and covers all of the current clip, cut to its box when it
    // has one.
    cairo_paint_with_alpha(cr_, alpha);
  });
  cairo_pattern_destroy(pattern);
}

// ---- Forms

void Painter::PaintForm(Scope& scope, Element& e) {
  Node* stream = content::NodeOfToken(e.object);
  if (!stream) return;
  if (!Visible(e) || !OCVisible(dict::Get(stream, "OC"))) return;
  const GraphicsState& s = *e.state;
  // A missing or malformed /Matrix leaves the default one, so the form is still drawn.
  Matrix form_matrix;
  if (Node* fm = dict::Get(stream, "Matrix"); dict::IsArray(fm) && fm->items.size() == 6) {
    double v[6];
    bool ok = true;
    for (int i = 0; i < 6; ++i) ok = ok && dict::Number(dict::Resolved(fm->items[static_cast<std::size_t>(i)].get()), v[i]);
    if (ok) form_matrix = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
  }
  // The form's space in terms of the reading's base. It goes into the level below so that patterns
  // inside the form are anchored to the form.
  const Matrix initial = form_matrix.Times(s.ctm);
  const Matrix m = initial.Times(scope.base);
  if (!Usable(m)) return;
  Node* group = dict::Get(stream, "Group");
  const bool transparency = dict::Name(dict::Get(group, "S")) == "Transparency";
  const double alpha = FillAlpha(scope, s);
  const std::uint64_t soft_mask = SoftMask(scope, s);
  // Only a transparency group is masked as a whole. In a plain form the elements inherit the state
  // and apply mask, opacity and blend mode themselves.
  cairo_pattern_t* mask = transparency && soft_mask ? MaskOf(scope, s) : nullptr;
  bool opened = false;
  cairo_save(cr_);
  try {
    scope.reader.FormBegin();
    // From here on the reader is inside the form, and the handler for Failure must end it, so that
    // the walk outside carries on with its own next element.
    opened = true;
    double b[4];
    Node* bbox = dict::Get(stream, "BBox");
    if (dict::IsArray(bbox) && bbox->items.size() == 4) {
      bool ok = true;
      for (int i = 0; i < 4; ++i) ok = ok && dict::Number(dict::Resolved(bbox->items[static_cast<std::size_t>(i)].get()), b[i]);
      DevicePath box;
      // Clipped before the layer is pushed, so that the layer and its compositing are both held to
      // the form's box.
      if (ok && BuildPath({5}, {b[0], b[1], b[2] - b[0], b[3] - b[1]}, m, Snap::None, box)) {
        Emit(cr_, box);
        cairo_clip(cr_);
      }
    }
    Level level;
    level.initial = initial;
    level.group = transparency;
    // The values at entry, against which FillAlpha and its companions compare. Content that has
    // not changed them leaves them to the compositing below.
    level.fill_alpha = s.fill_opacity;
    level.stroke_alpha = s.stroke_opacity;
    level.soft_mask = s.soft_mask;
    level.blend = s.blend_mode;
    Scope inner{scope.reader, scope.base, scope.levels};
    inner.levels.push_back(level);
    if (transparency) cairo_push_group(cr_);
    try {
      Walk(inner);
    } catch (...) {
      // Cairo refuses to restore across an open group and would go into an error state, so the
      // layer is popped and thrown away before the exception goes on to cairo_restore.
      if (transparency) cairo_pattern_destroy(cairo_pop_group(cr_));
      throw;
    }
    if (transparency) {
      cairo_pop_group_to_source(cr_);
      cairo_set_operator(cr_, OperatorOf(Blend(scope, s)));
      if (mask) {
        // cairo_mask takes no opacity, so the layer is first copied at alpha into another one,
        // which then goes through the mask.
        if (alpha < 1) {
          cairo_push_group(cr_);
          cairo_paint_with_alpha(cr_, alpha);
          cairo_pop_group_to_source(cr_);
        }
        cairo_mask(cr_, mask);
      } else {
        cairo_paint_with_alpha(cr_, alpha);
      }
    }
    scope.reader.End();
  } catch (const Failure& failure) {
    cairo_restore(cr_);
    if (opened) scope.reader.End();
    // The form is left out and reported, and the content after it is still drawn.
    Fault("a form: " + failure.what);
    return;
  } catch (...) {
    cairo_restore(cr_);
    throw;
  }
  cairo_restore(cr_);
}

// ---- Walking content

void Painter::One(Scope& scope, Element& e) {
  switch (e.type) {
    case ElementType::Path: PaintPath(scope, e); break;
    case ElementType::TextBegin:
      // Each text object gathers its own clip, so anything left from an earlier one is dropped.
      text_clip_.Clear();
      text_clip_on_ = false;
      break;
    case ElementType::Text: PaintText(scope, e); break;
    case ElementType::TextEnd: ApplyTextClip(); break;
    case ElementType::Image:
    case ElementType::InlineImage: PaintImage(scope, e); break;
    case ElementType::Shading: PaintShading(scope, e); break;
    case ElementType::Form: PaintForm(scope, e); break;
    default: break;
  }
}

void Painter::Walk(Scope& scope) {
  int saves = 0;  // cairo states saved for the q of this opening
  try {
    // Next returns null at the end of the current opening, not of the whole page, so the loops
    // nested through forms, patterns and glyphs each stop at their own end.
    while (QVX_Element handle = scope.reader.Next()) {
      Element& e = content::ElementOf(handle);
      if (e.type == ElementType::GroupBegin) {
        cairo_save(cr_);
        ++saves;
        continue;
      }
      if (e.type == ElementType::GroupEnd) {
        // An unmatched end is ignored. Without the count it would restore a cairo state saved
        // outside this opening and undo, for example, the clip of the form being drawn.
        if (saves > 0) {
          cairo_restore(cr_);
          --saves;
        }
        continue;
      }
      // A failing element is reported and skipped, running out of memory included. Other
      // exceptions, such as the Aborted that CheckCairo throws, end the walk after its open states
      // are restored.
      try {
        One(scope, e);
      } catch (const Failure& failure) {
        Fault(std::string(content::ElementTypeName(e.type)) + ": " + failure.what);
      } catch (const std::bad_alloc&) {
        Fault(std::string(content::ElementTypeName(e.type)) + ": out of memory");
      }
      CheckCairo(content::ElementTypeName(e.type));
    }
  } catch (...) {
    while (saves-- > 0) cairo_restore(cr_);
    throw;
  }
  while (saves-- > 0) cairo_restore(cr_);
}

void Painter::Read(Node* content, Node* resources, Node* page, const Matrix& base, std::uint64_t object) {
  // Bounds chains of different objects, a mask within a mask and so on; the set of objects below
  // catches direct and indirect loops.
  if (readers_ >= kMaxNestedReaders) throw Failure{"appearances and soft masks nest more than 8 deep"};
  // Object 0 stands for content without a guard, as Page passes for the page itself.
  if (object && reading_.count(object)) throw Failure{"a soft mask or appearance drawing itself"};
  if (!Usable(base)) return;
  ContentReader reader;
  ++readers_;
  if (object) reading_.insert(object);
  // Undoes the count and the entry on any way out, exceptions included, so that the same
  // appearance may be drawn again later.
  struct Leave {
    Painter& p;
    std::uint64_t object;
    ~Leave() {
      --p.readers_;
      if (object) p.reading_.erase(object);
    }
  } leave{*this, object};
  try {
    reader.Begin(content, resources, page, options_.context);
  } catch (const Failure& failure) {
    Fault(failure.what);  // past the decoding limit: what was read is drawn
  }
  Scope scope{reader, base, {}};
  // A starting level, so that content outside any form has a pattern base too: the default matrix,
  // which is followed by scope.base.
  scope.levels.push_back(Level{});
  cairo_save(cr_);
  try {
    Walk(scope);
  } catch (...) {
    cairo_restore(cr_);
    throw;
  }
  cairo_restore(cr_);
}

// ---- Annotations

void Painter::Annotations(Node& page, const Matrix& to_device) {
  Node* annots = dict::Get(&page, "Annots");
  if (!dict::IsArray(annots)) return;
  for (std::size_t i = 0; i < annots->items.size(); ++i) {
    Node* annot = dict::Resolved(annots->items[i].get());
    if (!dict::IsDict(annot)) continue;
    const double f = dict::NumberOr(dict::Get(annot, "F"), 0);
    const long flags = std::isfinite(f) ? static_cast<long>(f) : 0;
    // Flag 2 is tested before anything else, so it also suppresses the field highlight.
    if (flags & 2) continue;                         // hidden
    // Printing needs flag 4 to be set; on screen an annotation shows unless flag 32 is set. With
    // flags 4 + 32 it is printed but not shown.
    if (options_.print ? !(flags & 4) : (flags & 32) != 0) continue;  // print flag, NoView
    try {
      if (!OCVisible(dict::Get(annot, "OC"))) continue;
      Node* rect_node = dict::Get(annot, "Rect");
      double r[4];
      if (!dict::IsArray(rect_node) || rect_node->items.size() != 4) continue;
      bool ok = true;
      for (int k = 0; k < 4; ++k) ok = ok && dict::Number(dict::Resolved(rect_node->items[static_cast<std::size_t>(k)].get()), r[k]);
      if (!ok) continue;
      const QVX_Rect rect{r[0], r[1], r[2], r[3], nullptr};
      // Left null when the options want only field highlights, so the loop can serve that purpose
      // alone.
      Node* appearance = options_.annotations ? annot::NormalAppearance(*annot) : nullptr;
      if (appearance) {
        QVX_Matrix2D placement;
        if (markup::PlacementMatrix(*appearance, rect, placement)) {
          // The placement fits the appearance to the rectangle in page space, and to_device takes
          // it on from there. Read applies the appearance's content on this base.
          const Matrix base = Matrix::Of(placement).Times(to_device);
          cairo_save(cr_);
          DevicePath box;
          // Clips to the annotation's rectangle, so that an appearance cannot paint over the page
          // around it.
          if (BuildPath({5}, {r[0], r[1], r[2] - r[0], r[3] - r[1]}, to_device, Snap::None, box)) {
            Emit(cr_, box);
            cairo_clip(cr_);
            try {
              Read(appearance, dict::Get(appearance, "Resources"), nullptr, base, token::From(Publish(*appearance)));
            } catch (...) {
              cairo_restore(cr_);
              throw;
            }
          }
          cairo_restore(cr_);
        }
      }
      // Drawn after the appearance as a translucent tint, so the field's content shows through it.
      if (options_.highlight_fields && dict::Name(dict::Get(annot, "Subtype")) == "Widget") {
        DevicePath box;
        if (BuildPath({5}, {r[0], r[1], r[2] - r[0], r[3] - r[1]}, to_device, Snap::None, box)) {
          cairo_save(cr_);
          Emit(cr_, box);
          cairo_set_source_rgba(cr_, 0.6, 0.7, 1.0, 0.35);
          cairo_fill(cr_);
          cairo_restore(cr_);
        }
      }
    } catch (const Failure& failure) {
      // Counted from 1 in the message. The loop goes on to the next annotation after a failure.
      Fault("annotation " + std::to_string(i + 1) + ": " + failure.what);
    }
    CheckCairo("an annotation");
  }
}

void Painter::Page(Node& page, const Matrix& to_device) {
  // Resources may be given on a parent node of the page tree, so the lookup is by inheritance and
  // not in the page's dictionary alone.
  Node* resources = PageTree::Of(doc_).Inherited(page, "Resources");
  Read(dict::Get(&page, "Contents"), dict::Resolved(resources), &page, to_device, 0);
  // After the contents, so annotations lie on top of them. Highlighting fields is reason enough to
  // go through the list even when appearances are off.
  if (options_.annotations || options_.highlight_fields) Annotations(page, to_device);
}

}  // namespace

// The context must come with the identity matrix, since paths are emitted in device coordinates,
// and must draw on an image surface, whose size soft masks ask for.
void DrawPage(cairo_t* cr, Node& page, const Matrix& to_device, const Options& options, Reporter& reporter,
              OutlineCache& outlines) {
  // The painter and its caches last for this one call, while the glyph outlines in the caller's
  // cache can be reused for further pages.
  Painter painter(cr, options, reporter, outlines, DocumentOfNode(page));
  painter.Page(page, to_device);
}

}  // namespace qvx::render
