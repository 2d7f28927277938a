// The QVX_GState calls of QVX_content.h: the state of one element, read and
// changed through its handle.
#include <cmath>
#include <cstdio>

#include "Call.h"
#include "Content.h"
#include "FontHandles.h"
#include "GraphicsHandles.h"
#include "ContentReader.h"

namespace qvx::content {
namespace {

// An output pointer is checked through this before it is written, so a caller's null pointer ends
// in a Failure with one fixed message instead of a crash.
template <class Out>
Out& Result(Out* out) {
  return Required(out, "null result pointer");
}

// The reference points into a state that several elements may share, and a later Write can give
// the element a different one. Copy out what is needed before calling Write on the same handle.
const GraphicsState& Read(QVX_GState gs) { return *ElementOfState(gs).state; }
// Goes through OwnState, which copies a shared state first, so a change made here stays with this
// one element. Getting this reference is already a change of ownership, which is why the setters
// check their arguments before they call it.
GraphicsState& Write(QVX_GState gs) { return OwnState(ElementOfState(gs)); }

// The failure names the value and what it was for, as in "line width nan is not a finite number".
double Finite(double value, const char* what) {
  if (!std::isfinite(value)) {
    // NaN is tested before the sign: NaN > 0 is false, so without that test it would be reported
    // as "-inf".
    throw Failure{std::string(what) + " " + (std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf") +
                  " is not a finite number"};
  }
  return value;
}

// Both ends are allowed. With 0 to 2, the value 2 passes and 3 throws "line cap 3 is none of 0 to
// 2".
int InRange(int value, int low, int high, const char* what) {
  if (value < low || value > high)
    throw Failure{std::string(what) + " " + std::to_string(value) + " is none of " + std::to_string(low) + " to " +
                  std::to_string(high)};
  return value;
}

// The state keeps objects as tokens, with 0 for none, rather than as node pointers. A token can be
// looked up again later and found dead, where a pointer would dangle.
std::uint64_t ObjectToken(QVX_Obj obj) { return obj ? token::From(Publish(NodeOf(obj))) : 0; }
// A token whose object is gone gives null, just as 0 does, so a caller of these getters cannot
// tell an unset entry from one whose object has vanished.
QVX_Obj ObjectOf(std::uint64_t value) {
  Node* node = NodeOfToken(value);
  return node ? Publish(*node) : nullptr;
}
QVX_Bool Flag(bool value) { return value ? 1 : 0; }

// How many components a colour of the space holds: an uncoloured pattern's
// those of its underlying space, a coloured pattern none.
std::size_t ColourComponents(const color::Space& space) {
  // A Pattern space over a three-component base takes 3 components here; one without a base takes
  // 0. Its own component count is not consulted.
  if (space.family == color::Family::Pattern)
    return space.base ? static_cast<std::size_t>(space.base->components) : 0;
  return static_cast<std::size_t>(space.components);
}

// The components of a colour value for a colour of `space`: as many as it
// takes (missing ones 0), each finite.
std::vector<double> ComponentsFor(const color::Space& space, const QVX_ColorPt* value) {
  std::vector<double> components = gfx::Components(Required(value, "null colour value"));
  // The resize cuts as well as pads: for a space of three, two values gain a 0 and four lose the
  // last. The finite check comes after it, so a dropped component cannot cause a failure.
  components.resize(ColourComponents(space), 0.0);
  for (double c : components) Finite(c, "colour component");
  return components;
}

// Checks that a pattern can be stored in a state and returns its token. The null pattern is
// refused, and so is one whose object no longer resolves, since the state would otherwise hold a
// token that PatternHandle could not turn back into a pattern.
std::uint64_t PatternObject(QVX_PatternColor pattern) {
  const shade::PatternPtr model = gfx::PatternModelOf(pattern);
  if (model->type == 3 || !model->object) throw Failure{"the null pattern colour is no pattern content can paint with"};
  if (!NodeOfToken(model->object)) throw Failure{"the pattern's object is gone (its document was closed)"};
  return model->object;
}

// Makes the state the element's own before choosing a colour, so the result may lie in a fresh
// copy. References obtained earlier through Read may then refer to the state that was left behind.
Colour& ColourOf(QVX_GState gs, bool stroke) {
  GraphicsState& s = Write(gs);
  return stroke ? s.stroke : s.fill;
}

// A new space replaces the whole colour: the components become the space's initial ones and the
// pattern is cleared. Values chosen for the old space would not fit the new one in number or
// meaning.
void SetSpace(QVX_GState gs, bool stroke, QVX_ColorSpace cs) {
  color::SpacePtr space = gfx::SpaceOf(cs).space;
  if (space->family == color::Family::Null) throw Failure{"the null colour space is no colour space of content"};
  Colour& colour = ColourOf(gs, stroke);
  // The initial colour has to be taken while `space` still holds the pointer; the move on the next
  // line empties it.
  colour.components = color::InitialColor(*space);
  colour.space = std::move(space);
  colour.pattern = 0;
}

// A pattern (and, for an uncoloured one, its components); a space that is no
// Pattern space becomes the Pattern space.
void SetPattern(QVX_GState gs, bool stroke, QVX_PatternColor pattern, const QVX_ColorPt* value) {
  // The pattern is validated first, so a refused one leaves the state unchanged and unshared.
  const std::uint64_t object = PatternObject(pattern);
  const Colour& now = stroke ? Read(gs).stroke : Read(gs).fill;
  // An existing Pattern space is kept because its base decides how many components an uncoloured
  // pattern takes. The space is copied here, before ColourOf below may replace the state that
  // `now` refers to.
  color::SpacePtr space = now.space->family == color::Family::Pattern ? now.space : color::PatternSpace();
  std::vector<double> components = value ? ComponentsFor(*space, value) : std::vector<double>();
  // Without a value, a colour already in a Pattern space keeps its components, so swapping one
  // uncoloured pattern for another keeps the tint. Components of other spaces are not carried
  // over: an RGB triple is no tint here.
  if (!value && now.space->family == color::Family::Pattern) components = now.components;
  // Brings the count into line with the space in the cases where no value was given: 0 components
  // for a Pattern space without a base, or zeros where a base expects numbers and none were kept.
  components.resize(ColourComponents(*space), 0.0);
  Colour& colour = ColourOf(gs, stroke);
  colour.space = std::move(space);
  colour.components = std::move(components);
  colour.pattern = object;
}

// Reads the pattern from its object at each call. A colour without a pattern gives a handle to the
// null pattern, while a token that no longer resolves throws, so the two cases stay distinct.
QVX_PatternColor PatternHandle(const Colour& colour) {
  Node* node = NodeOfToken(colour.pattern);
  if (colour.pattern && !node) throw Failure{"the pattern's object is gone (its document was closed)"};
  return gfx::NewPatternHandle(node ? shade::ReadPattern(*node) : shade::NullPattern());
}

}  // namespace

// Checks a font for use in content and bundles its details with the size, without touching any
// state. QVX_GStateSetFont applies the result in a separate step, so a refused font or a NaN size
// changes nothing.
StateFont ChosenFont(QVX_Font font, double size) {
  Finite(size, "font size");
  const fonts::LiveFont live = fonts::Live(font);
  if (live.info.type == fonts::FontType::CIDType0 || live.info.type == fonts::FontType::CIDType2)
    throw Failure{"the font is a CID font dictionary (a Type0 font's descendant), which content selects through its "
                  "Type0 font"};
  const fonts::FontHandle& handle = fonts::FontOf(font);
  return {handle.info, handle.dict, size};
}

// Takes two lookups: the handle leads to a view, and the view holds the token of its element.
// Because it is a token and not a pointer, ElementOf can still detect that the element was
// released. The reference is borrowed and must not outlive the element.
Element& ElementOfState(QVX_GState gs) {
  if (gs == nullptr) throw Failure{"null graphics state"};
  auto* view = Resolve<GStateView>(gs, Kind::GState);
  if (!view) throw Failure{"invalid graphics state handle (its element is gone, or it was never made)"};
  return ElementOf(token::To<QVX_Element>(view->element));
}

}  // namespace qvx::content

using namespace qvx;
using namespace qvx::content;

extern "C" {

// The result pointer is checked before the handle, and the output is assigned last, so a failed
// handle lookup leaves the caller's variable as it was. The expression is evaluated with `s` as
// the element's state, which is read without being copied or unshared.
#define QVX_GET(Name, Type, expression)                                                            \
  QVX_exception_ QVX_GState##Name(QVX_GState gs, Type* result) {                                  \
    return Call(__func__, {}, [&] {                                                                \
      Type& out = Result(result);                                                                  \
      const GraphicsState& s = Read(gs);                                                           \
      out = expression;                                                                            \
    });                                                                                            \
  }
QVX_GET(GetTransform, QVX_Matrix2D, s.ctm.Plain())
QVX_GET(GetLineWidth, double, s.line_width)
QVX_GET(GetLineCap, int, s.line_cap)
QVX_GET(GetLineJoin, int, s.line_join)
QVX_GET(GetFlatness, double, s.flatness)
QVX_GET(GetMiterLimit, double, s.miter_limit)
QVX_GET(GetPhase, double, s.phase)
QVX_GET(GetCharSpacing, double, s.char_spacing)
QVX_GET(GetWordSpacing, double, s.word_spacing)
QVX_GET(GetHorizontalScale, double, s.horizontal_scale)
QVX_GET(GetLeading, double, s.leading)
QVX_GET(GetFontSize, double, s.font_size)
QVX_GET(GetTextRenderMode, int, s.render_mode)
QVX_GET(GetTextRise, double, s.text_rise)
QVX_GET(IsTextKnockout, QVX_Bool, Flag(s.knockout))
QVX_GET(GetRenderingIntent, int, s.rendering_intent)
QVX_GET(GetBlendMode, int, s.blend_mode)
QVX_GET(GetFillOpacity, double, s.fill_opacity)
QVX_GET(GetStrokeOpacity, double, s.stroke_opacity)
QVX_GET(GetAISFlag, QVX_Bool, Flag(s.alpha_is_shape))
QVX_GET(GetSoftMask, QVX_Obj, ObjectOf(s.soft_mask))
QVX_GET(GetSoftMaskTransform, QVX_Matrix2D, s.soft_mask_ctm.Plain())
QVX_GET(GetStrokeOverprint, QVX_Bool, Flag(s.stroke_overprint))
QVX_GET(GetFillOverprint, QVX_Bool, Flag(s.fill_overprint))
QVX_GET(GetOverprintMode, int, s.overprint_mode)
QVX_GET(GetAutoStrokeAdjust, QVX_Bool, Flag(s.auto_stroke_adjust))
QVX_GET(GetSmoothnessTolerance, double, s.smoothness)
QVX_GET(GetTransferFunct, QVX_Obj, ObjectOf(s.transfer))
QVX_GET(GetBlackGenFunct, QVX_Obj, ObjectOf(s.black_generation))
QVX_GET(GetUCRFunct, QVX_Obj, ObjectOf(s.undercolor_removal))
QVX_GET(GetHalftone, QVX_Obj, ObjectOf(s.halftone))
#undef QVX_GET

QVX_exception_ QVX_GStateGetDashes(QVX_GState gs, double* dashes, int* count) {
  return Call(__func__, {}, [&] {
    int& n = Result(count);
    const GraphicsState& s = Read(gs);
    // With null `dashes` the call only reports the size, and the incoming count is ignored.
    // Otherwise the count is the room in the caller's array, so it must be set beforehand.
    if (dashes) {
      if (n < 0) throw Failure{"negative count " + std::to_string(n)};
      const std::size_t write = std::min<std::size_t>(static_cast<std::size_t>(n), s.dashes.size());
      for (std::size_t i = 0; i < write; ++i) dashes[i] = s.dashes[i];
    }
    // Reports the full number of dashes, not the number written. With room for 2 and a pattern of
    // 3, two are written and the count becomes 3, which tells the caller that the array was too
    // short.
    n = static_cast<int>(s.dashes.size());
  });
}

QVX_exception_ QVX_GStateGetRenderingIntentType(const char* name, int* result) {
  // A null name yields 1 without consulting IntentOf. The log text gets an empty string in its
  // place, because the name is used there before the body runs.
  return Call(__func__, {LogText(name ? name : "")}, [&] { Result(result) = name ? IntentOf(name) : 1; });
}

// The value is checked before Write, so a NaN or infinity neither alters the state nor makes a
// copy of a shared one. Finite values are stored as given.
#define QVX_SET_NUMBER(Name, member, what)                                                          \
  QVX_exception_ QVX_GState##Name(QVX_GState gs, double value) {                                   \
    return Call(__func__, {}, [&] {                                                                 \
      Finite(value, what);                                                                          \
      Write(gs).member = value;                                                                     \
    });                                                                                             \
  }
QVX_SET_NUMBER(SetLineWidth, line_width, "line width")
QVX_SET_NUMBER(SetFlatness, flatness, "flatness")
QVX_SET_NUMBER(SetMiterLimit, miter_limit, "miter limit")
QVX_SET_NUMBER(SetCharSpacing, char_spacing, "char spacing")
QVX_SET_NUMBER(SetWordSpacing, word_spacing, "word spacing")
QVX_SET_NUMBER(SetHorizontalScale, horizontal_scale, "horizontal scale")
QVX_SET_NUMBER(SetLeading, leading, "leading")
QVX_SET_NUMBER(SetTextRise, text_rise, "text rise")
QVX_SET_NUMBER(SetFillOpacity, fill_opacity, "fill opacity")
QVX_SET_NUMBER(SetStrokeOpacity, stroke_opacity, "stroke opacity")
QVX_SET_NUMBER(SetSmoothnessTolerance, smoothness, "smoothness tolerance")
#undef QVX_SET_NUMBER

#define QVX_SET_ENUM(Name, member, low, high, what)                                                 \
  QVX_exception_ QVX_GState##Name(QVX_GState gs, int value) {                                      \
    return Call(__func__, {}, [&] {                                                                 \
      InRange(value, low, high, what);                                                              \
      Write(gs).member = value;                                                                     \
    });                                                                                             \
  }
QVX_SET_ENUM(SetLineCap, line_cap, 0, 2, "line cap")
QVX_SET_ENUM(SetLineJoin, line_join, 0, 2, "line join")
QVX_SET_ENUM(SetTextRenderMode, render_mode, 0, 7, "text rendering mode")
QVX_SET_ENUM(SetRenderingIntent, rendering_intent, 0, 3, "rendering intent")
QVX_SET_ENUM(SetBlendMode, blend_mode, 0, 16, "blend mode")
QVX_SET_ENUM(SetOverprintMode, overprint_mode, 0, 1, "overprint mode")
#undef QVX_SET_ENUM

#define QVX_SET_FLAG(Name, member)                                                                  \
  QVX_exception_ QVX_GState##Name(QVX_GState gs, QVX_Bool flag) {                                  \
    return Call(__func__, {}, [&] { Write(gs).member = flag != 0; });                               \
  }
QVX_SET_FLAG(SetTextKnockout, knockout)
QVX_SET_FLAG(SetAISFlag, alpha_is_shape)
QVX_SET_FLAG(SetStrokeOverprint, stroke_overprint)
QVX_SET_FLAG(SetFillOverprint, fill_overprint)
QVX_SET_FLAG(SetAutoStrokeAdjust, auto_stroke_adjust)
#undef QVX_SET_FLAG

#define QVX_SET_OBJECT(Name, member)                                                                \
  QVX_exception_ QVX_GState##Name(QVX_GState gs, QVX_Obj obj) {                                    \
    return Call(__func__, {}, [&] {                                                                 \
      const std::uint64_t value = ObjectToken(obj);                                                 \
      Write(gs).member = value;                                                                     \
    });                                                                                             \
  }
QVX_SET_OBJECT(SetBlackGenFunct, black_generation)
QVX_SET_OBJECT(SetUCRFunct, undercolor_removal)
QVX_SET_OBJECT(SetTransferFunct, transfer)
QVX_SET_OBJECT(SetHalftone, halftone)
#undef QVX_SET_OBJECT

QVX_exception_ QVX_GStateSetSoftMask(QVX_GState gs, QVX_Obj mask) {
  return Call(__func__, {}, [&] {
    const std::uint64_t value = ObjectToken(mask);
    GraphicsState& s = Write(gs);
    s.soft_mask = value;
    // A mask is tied to the transform in force when it is set, so later changes of the ctm do not
    // move it. Set the transform first and the mask second. Clearing the mask puts the default
    // matrix back.
    s.soft_mask_ctm = value ? s.ctm : Matrix{};
  });
}

namespace {
// Checks all six entries before a matrix is built, so the transform setters either take the whole
// matrix or leave the old one untouched.
Matrix Checked(double a, double b, double c, double d, double h, double v) {
  for (double x : {a, b, c, d, h, v}) Finite(x, "matrix entry");
  return Matrix{a, b, c, d, h, v};
}
}  // namespace

QVX_exception_ QVX_GStateSetTransformMatrix(QVX_GState gs, const QVX_Matrix2D* matrix) {
  return Call(__func__, {}, [&] {
    const QVX_Matrix2D& m = Required(matrix, "null matrix");
    const Matrix value = Checked(m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v);
    // Replaces the transform outright; the concatenating calls build on the current one. A soft
    // mask already set keeps the matrix stored with it.
    Write(gs).ctm = value;
  });
}

QVX_exception_ QVX_GStateSetTransform(QVX_GState gs, double a, double b, double c, double d, double h, double v) {
  return Call(__func__, {}, [&] {
    const Matrix value = Checked(a, b, c, d, h, v);
    Write(gs).ctm = value;
  });
}

QVX_exception_ QVX_GStateConcatMatrix(QVX_GState gs, const QVX_Matrix2D* matrix) {
  return Call(__func__, {}, [&] {
    const QVX_Matrix2D& m = Required(matrix, "null matrix");
    const Matrix value = Checked(m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v);
    GraphicsState& s = Write(gs);
    // The new matrix is the left operand, and the order matters: combining a scale by 2 with a
    // move by 10 gives a move of 10 one way round and 20 the other.
    s.ctm = value.Times(s.ctm);
  });
}

QVX_exception_ QVX_GStateConcat(QVX_GState gs, double a, double b, double c, double d, double h, double v) {
  return Call(__func__, {}, [&] {
    const Matrix value = Checked(a, b, c, d, h, v);
    GraphicsState& s = Write(gs);
    // Same operand order as in QVX_GStateConcatMatrix; the two calls must agree so that equal
    // numbers give equal transforms.
    s.ctm = value.Times(s.ctm);
  });
}

QVX_exception_ QVX_GStateSetDashPattern(QVX_GState gs, const double* dashes, int count, double phase) {
  return Call(__func__, {}, [&] {
    // The sign is checked before the cast to size_t below, where -1 would turn into a huge number
    // and be reported as too many dashes.
    if (count < 0) throw Failure{"negative count " + std::to_string(count)};
    if (count > 0 && !dashes) throw Failure{"null dashes"};
    if (static_cast<std::size_t>(count) > kMaxDashes)
      throw Failure{std::to_string(count) + " dashes: at most " + std::to_string(kMaxDashes)};
    // The array and the phase are both checked in full before Write, so one bad dash leaves the
    // old pattern and the old phase together.
    for (int i = 0; i < count; ++i) Finite(dashes[i], "dash");
    Finite(phase, "dash phase");
    GraphicsState& s = Write(gs);
    // A count of 0 may come with a null array: the range is then empty and the dashes are cleared.
    s.dashes.assign(dashes, dashes + count);
    s.phase = phase;
  });
}

// ---- Colours

QVX_exception_ QVX_GStateGetStrokeColorSpace(QVX_GState gs, QVX_ColorSpace* result) {
  return Call(__func__, {}, [&] { Result(result) = gfx::NewSpace(Read(gs).stroke.space); });
}
QVX_exception_ QVX_GStateGetFillColorSpace(QVX_GState gs, QVX_ColorSpace* result) {
  return Call(__func__, {}, [&] { Result(result) = gfx::NewSpace(Read(gs).fill.space); });
}
QVX_exception_ QVX_GStateGetStrokeColor(QVX_GState gs, QVX_ColorPt* result) {
  return Call(__func__, {}, [&] { gfx::Store(Required(result, "null colour value"), Read(gs).stroke.components); });
}
QVX_exception_ QVX_GStateGetFillColor(QVX_GState gs, QVX_ColorPt* result) {
  return Call(__func__, {}, [&] { gfx::Store(Required(result, "null colour value"), Read(gs).fill.components); });
}
QVX_exception_ QVX_GStateGetStrokePattern(QVX_GState gs, QVX_PatternColor* result) {
  return Call(__func__, {}, [&] {
    // Checked before the handle is made, so a null result pointer does not leave behind a new
    // handle that nobody receives.
    QVX_PatternColor& out = Result(result);
    out = PatternHandle(Read(gs).stroke);
  });
}
QVX_exception_ QVX_GStateGetFillPattern(QVX_GState gs, QVX_PatternColor* result) {
  return Call(__func__, {}, [&] {
    QVX_PatternColor& out = Result(result);
    out = PatternHandle(Read(gs).fill);
  });
}

QVX_exception_ QVX_GStateSetStrokeColorSpace(QVX_GState gs, QVX_ColorSpace cs) {
  return Call(__func__, {}, [&] { SetSpace(gs, true, cs); });
}
QVX_exception_ QVX_GStateSetFillColorSpace(QVX_GState gs, QVX_ColorSpace cs) {
  return Call(__func__, {}, [&] { SetSpace(gs, false, cs); });
}
QVX_exception_ QVX_GStateSetStrokeColorWithColorPt(QVX_GState gs, const QVX_ColorPt* color) {
  return Call(__func__, {}, [&] {
    // Measured against the current stroke space, so set the space before the colour. The pattern
    // stays as it is, which lets this call change the tint of an uncoloured pattern.
    std::vector<double> components = ComponentsFor(*Read(gs).stroke.space, color);
    ColourOf(gs, true).components = std::move(components);
  });
}
QVX_exception_ QVX_GStateSetFillColorWithColorPt(QVX_GState gs, const QVX_ColorPt* color) {
  return Call(__func__, {}, [&] {
    // Computed from the state as read, before ColourOf may swap in a copy; a bad value thus leaves
    // the fill colour alone.
    std::vector<double> components = ComponentsFor(*Read(gs).fill.space, color);
    ColourOf(gs, false).components = std::move(components);
  });
}
QVX_exception_ QVX_GStateSetStrokeColorWithPattern(QVX_GState gs, QVX_PatternColor pattern) {
  return Call(__func__, {}, [&] { SetPattern(gs, true, pattern, nullptr); });
}
QVX_exception_ QVX_GStateSetFillColorWithPattern(QVX_GState gs, QVX_PatternColor pattern) {
  return Call(__func__, {}, [&] { SetPattern(gs, false, pattern, nullptr); });
}
QVX_exception_ QVX_GStateSetStrokeColor(QVX_GState gs, QVX_PatternColor pattern, const QVX_ColorPt* color) {
  return Call(__func__, {}, [&] {
    // Null has to be refused here, because SetPattern takes a null value to mean that no
    // components were given and would quietly keep or zero them.
    Required(color, "null colour value");
    SetPattern(gs, true, pattern, color);
  });
}
QVX_exception_ QVX_GStateSetFillColor(QVX_GState gs, QVX_PatternColor pattern, const QVX_ColorPt* color) {
  return Call(__func__, {}, [&] {
    Required(color, "null colour value");
    SetPattern(gs, false, pattern, color);
  });
}

// ---- The font

QVX_exception_ QVX_GStateGetFont(QVX_GState gs, QVX_Font* result) {
  return Call(__func__, {}, [&] {
    QVX_Font& out = Result(result);
    const GraphicsState& s = Read(gs);
    Node* dict = nullptr;
    if (s.font_object) {
      dict = NodeOfToken(s.font_object);
      // A dead token throws instead of falling through with a null dictionary, which would pass
      // for a state that has no font.
      if (!dict) throw Failure{"the font's dictionary is gone (its document was closed, or the object freed)"};
    }
    // No font in the state: the empty font.
    out = fonts::NewFont(dict);
  });
}
QVX_exception_ QVX_GStateSetFont(QVX_GState gs, QVX_Font font, double size) {
  return Call(__func__, {}, [&] {
    // The font and size are validated before Write, so a failure leaves the previous font in
    // place.
    const StateFont chosen = ChosenFont(font, size);
    chosen.ApplyTo(Write(gs));
  });
}

}  // extern "C"
