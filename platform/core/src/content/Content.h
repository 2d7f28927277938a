// The content model: graphics states, operands and elements as the content
// reader makes them and the content writer and element builder will use
// them. QVX_content.h states what callers see.
#ifndef QVX_CORE_CONTENT_CONTENT_H
#define QVX_CORE_CONTENT_CONTENT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ColorSpaces.h"
#include "FontDicts.h"
#include "Handles.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::content {

// An affine matrix as a row of six, PDF's convention (QVX.h).
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;
  // This matrix applied first, then `then` (PDF's "this × then").
  Matrix Times(const Matrix& then) const {
    return {a * then.a + b * then.c,       a * then.b + b * then.d,       c * then.a + d * then.c,
            c * then.b + d * then.d,       h * then.a + v * then.c + then.h, h * then.b + v * then.d + then.v};
  }
  void Apply(double x, double y, double& ox, double& oy) const {
    ox = a * x + c * y + h;
    oy = b * x + d * y + v;
  }
  bool operator==(const Matrix&) const = default;
  static Matrix Of(const QVX_matrix2d& m) { return {m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v}; }
  QVX_matrix2d Plain() const { return {a, b, c, d, h, v}; }
};

// The attributes of a graphics state, numbered as GState::GStateAttribute.
enum Attribute : int {
  kTransform = 0, kRenderingIntent, kStrokeCS, kStrokeColor, kFillCS, kFillColor, kLineWidth, kLineCap, kLineJoin,
  kFlatness, kMiterLimit, kDashPattern, kCharSpacing, kWordSpacing, kHorizontalScale, kLeading, kFont, kFontSize,
  kTextRenderMode, kTextRise, kTextKnockout, kTextPosOffset, kBlendMode, kOpacityFill, kOpacityStroke, kAlphaIsShape,
  kSoftMask, kSmoothness, kAutoStrokeAdjust, kStrokeOverprint, kFillOverprint, kOverprintMode, kTransferFunct,
  kBGFunct, kUCRFunct, kHalftone, kAttributeNull, kAttributeCount = kAttributeNull
};

// A colour as the operators set it: its space in the graphics area's
// colour-space model (a device or Pattern space given by name, else the
// space read from the resource named; its `object` the object read), the
// components (after cs/CS the space's initial colour), and the pattern
// object an scn with a name set.
struct Colour {
  color::SpacePtr space = color::DeviceSpace(color::Device::Gray);
  std::vector<double> components{0};
  std::uint64_t pattern = 0;  // a pattern's object (scn with a name)
};

// Whether two spaces are one colour space: of one family, and for the spaces
// read from an object (other than the device spaces) that same object.
bool SameSpace(const color::Space& a, const color::Space& b);

struct GraphicsState {
  Matrix ctm;
  int rendering_intent = 1;  // relative colorimetric
  Colour stroke, fill;
  double line_width = 1;
  int line_cap = 0, line_join = 0;
  double flatness = 1, miter_limit = 10;
  std::vector<double> dashes;
  double phase = 0;
  double char_spacing = 0, word_spacing = 0, horizontal_scale = 100, leading = 0, font_size = 0, text_rise = 0;
  int render_mode = 0;
  bool knockout = true;
  std::shared_ptr<const fonts::FontDict> font;  // null: no font set
  std::uint64_t font_object = 0;                // the font dictionary's handle
  int blend_mode = 1;                           // normal
  double fill_opacity = 1, stroke_opacity = 1;
  bool alpha_is_shape = false;
  std::uint64_t soft_mask = 0;  // 0: none
  Matrix soft_mask_ctm;
  double smoothness = 0;
  bool auto_stroke_adjust = false, stroke_overprint = false, fill_overprint = false;
  int overprint_mode = 0;
  std::uint64_t transfer = 0, black_generation = 0, undercolor_removal = 0, halftone = 0;

  // Whether an attribute differs between two states.
  static bool Differs(const GraphicsState& a, const GraphicsState& b, int attribute);
};

// An operand of a content operator (also an inline image's and a property
// list's dictionary, whose items alternate keys and values).
struct Operand {
  enum class Type : std::uint8_t { Number, Name, String, Bool, Null, Array, Dict };
  Type type = Type::Null;
  bool integer = false;
  double number = 0;
  std::string bytes;            // name, string
  std::vector<Operand> items;   // array; dictionary: key, value, key, value
  const Operand* Find(std::string_view key) const;  // a dictionary's value
};

// The marked-content sequences an element stands in, innermost first.
struct MarkedFrame {
  std::string tag;
  std::shared_ptr<const Operand> properties;  // an inline property list
  std::uint64_t property_object = 0;          // a named property list (resource) object
  int mcid = -1;
  std::uint64_t owner = 0;  // the page or form whose /StructParents the MCID is read under (0: none)
  std::shared_ptr<const MarkedFrame> outer;
  int depth = 1;
};

// The optional content a form's content stands in: the /OC of each form
// opened around it, innermost first.
struct OCLevel {
  std::uint64_t oc = 0;  // the /OC dictionary's handle
  std::shared_ptr<const OCLevel> outer;
};

enum class ElementType : int {
  Null = 0, Path, TextBegin, Text, TextNewLine, TextEnd, Image, InlineImage, Shading, Form, GroupBegin, GroupEnd,
  MarkedContentBegin, MarkedContentEnd, MarkedContentPoint
};
const char* ElementTypeName(ElementType type);

struct InlineImage {
  Operand dict;        // keys as written (abbreviations too)
  std::string data;    // up to EI
  std::uint64_t resources = 0;  // where its named colour space resolves
};

// One element behind a Kind::Element handle.
class Element final : public Object {
 public:
  ~Element() override;

  ElementType type = ElementType::Null;
  std::shared_ptr<GraphicsState> state;
  bool own_state = false;        // copied away from the elements it shared its state with
  std::uint64_t token = 0;       // its own handle
  std::uint64_t gstate = 0;      // its graphics-state handle, once asked for

  // Paths.
  std::vector<std::uint8_t> ops;
  std::vector<double> pts;
  bool clip = false, stroke = false, fill = false, winding_fill = true, clip_winding = true;
  // Text runs and new lines.
  std::string text;
  Matrix text_matrix;
  bool has_text_matrix = false;
  double pos_adjustment = 0;
  double line_dx = 0, line_dy = 0;
  // Images, forms, shadings: the object; inline images their own data.
  std::uint64_t object = 0;
  std::shared_ptr<const InlineImage> inline_image;
  // Marked content: the sequence begun, ended or marked, and those around.
  std::shared_ptr<const MarkedFrame> marked;      // the element's own sequence (begin, end, point)
  std::shared_ptr<const MarkedFrame> enclosing;   // the sequences it stands in
  int struct_parents = -1;                        // /StructParents of the content it stands in
  std::shared_ptr<const OCLevel> oc_around;       // the /OC of the forms opened around it
  QVX_OCGContext context = nullptr;               // the optional-content context read through (borrowed)

  // Where objects made for the element (a tag's name, an inline dictionary)
  // live; they go with the content they were read from.
  std::shared_ptr<ObjectStore> store;
  std::uint64_t made_tag = 0, made_properties = 0, made_inline_dict = 0, made_inline_stream = 0;
};

// What a graphics-state handle stands for: its element's state.
struct GStateView final : Object {
  std::uint64_t element = 0;
};

// The element behind a handle; Failure "null element" or "invalid element
// handle" (stale: its reading ended; released; garbage).
Element& ElementOf(QVX_Element element);
// A new handle for an element (the reader's or the builder's to release).
QVX_Element Register(std::unique_ptr<Element> element);

// An element's state to change through its GState handle: copied away from
// the states it shares the first time.
GraphicsState& OwnState(Element& element);
// The element a GState handle views (GStateCalls.cpp); Failure "null
// graphics state" or "invalid graphics state handle".
Element& ElementOfState(QVX_GState gs);

// The font and size a font handle gives a state (GStateCalls.cpp): its
// dictionary and what the dictionary says. ChosenFont fails for the empty
// font, a font whose dictionary is gone, a CID font dictionary on its own
// (content selects it through its Type0 font) and a size that is not finite.
struct StateFont {
  std::shared_ptr<const fonts::FontDict> font;
  std::uint64_t object = 0;
  double size = 0;
  void ApplyTo(GraphicsState& state) const {
    state.font = font;
    state.font_object = object;
    state.font_size = size;
  }
};
StateFont ChosenFont(QVX_Font font, double size);

// An element's box in the outer content's user space, as GetBBox gives it;
// false for the kinds without one (ElementCalls.cpp).
bool ElementBox(Element& element, QVX_rect& box);

// Whether an element's optional content is visible: in the context it was
// read through, or, read without one, under its document's default
// configuration (ElementCalls.cpp). What reads a page for its text, or
// draws it, leaves out what this says is hidden.
bool ShownByOptionalContent(Element& element);

// An image element as a stream the image code reads: an image XObject's
// own; an inline image's entries (full keys) and data as a stream of the
// element's store. The colour space of an inline image, read where its
// content names it (the null space for an image mask). Failure for what
// is gone or is no colour space.
Node& ImageStreamOf(Element& element);
color::SpacePtr InlineImageSpace(Element& element);

// A node of a handle, or null for a stale one.
Node* NodeOfToken(std::uint64_t token);
// A node made for an element from an operand (in the element's store).
Node& MakeNode(ObjectStore& store, const Operand& operand);

}  // namespace qvx::content

#endif
