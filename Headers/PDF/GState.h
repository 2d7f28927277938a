// korvane::PDF::GState: a view of one content element's graphics state. It
// never releases its handle: the state belongs to its element. Every getter
// asks the core and every setter writes through at once, so all views of an
// element's state see a change.
#pragma once

#include <QVX.h>

#include <string>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/PDF/ColorPt.h"
#include "Headers/PDF/ColorSpace.h"
#include "Headers/PDF/Font.h"
#include "Headers/PDF/PatternColor.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

// Reads go through three private helpers: Get for plain values and handles, Colour for colours,
// which need setting up and releasing, and Matrix for transforms. The public getters then cast,
// compare with 0 or wrap the result; GetDashes makes its own two calls because its length varies.
// Setters take the handle or structure out of their argument and pass it on with mp_state. Copies
// of a view share that one handle, so the element must outlive all of them.
class GState {
 public:
  // The attributes whose changes the content reader reports. Two names keep
  // their historical spellings.
  enum GStateAttribute : int {
    // Values count up from 0 by position, ending with e_halftone at 35 and e_null at 36. A name
    // inserted in the middle would shift all those after it.
    e_transform = 0, e_rendering_intent, e_stroke_cs, e_stroke_color, e_fill_cs, e_fill_color, e_line_width,
    e_line_cap, e_line_join, e_flatness, e_miter_limit, e_dash_pattern, e_char_spacing, e_word_spacing,
    e_horizontal_scale, e_leading, e_font, e_font_size, e_text_render_mode, e_text_rise, e_text_knockout,
    e_text_pos_offset, e_blend_mode, e_opacity_fill, e_opacity_stroke, e_alpha_is_shape, e_soft_mask,
    e_smoothnes, e_auto_stoke_adjust, e_stroke_overprint, e_fill_overprint, e_overprint_mode, e_transfer_funct,
    e_BG_funct, e_UCR_funct, e_halftone, e_null
  };
  enum LineCap : int { e_butt_cap = 0, e_round_cap = 1, e_square_cap = 2 };
  enum LineJoin : int { e_miter_join = 0, e_round_join = 1, e_bevel_join = 2 };
  enum TextRenderingMode : int {
    // The order follows the PDF text rendering modes 0 to 7. Adding 4 to one of the first four
    // adds clipping: e_stroke_text is 1 and e_stroke_clip_text is 5; e_invisible_text is 3 and
    // e_clip_text is 7.
    e_fill_text = 0, e_stroke_text, e_fill_stroke_text, e_invisible_text, e_fill_clip_text, e_stroke_clip_text,
    e_fill_stroke_clip_text, e_clip_text
  };
  // PDF itself writes intents as names, not numbers; GetRenderingIntentType turns such a name into
  // one of these values.
  enum RenderingIntent : int {
    e_absolute_colorimetric = 0, e_relative_colorimetric = 1, e_saturation = 2, e_perceptual = 3
  };
  enum BlendMode : int {
    // Numbered by position, so e_bl_multiply is 2 and e_bl_color is 16. In PDF, Compatible gives
    // the same result as Normal.
    e_bl_compatible = 0, e_bl_normal, e_bl_multiply, e_bl_screen, e_bl_difference, e_bl_darken, e_bl_lighten,
    e_bl_color_dodge, e_bl_color_burn, e_bl_exclusion, e_bl_hard_light, e_bl_overlay, e_bl_soft_light,
    e_bl_luminosity, e_bl_hue, e_bl_saturation, e_bl_color
  };

  // An empty view; assign it a real state before calling its getters or setters, which would
  // otherwise pass null to the core.
  GState() : mp_state(nullptr) {}
  GState(QVX_GState state) : mp_state(state) {}
  GState(const GState& other) : mp_state(other.mp_state) {}
  // Points this view at the other state and copies no attributes. After a = b, a.SetLineWidth(2)
  // changes the element b views, and the state a viewed before is left as it was.
  GState& operator=(const GState& other) {
    mp_state = other.mp_state;
    return *this;
  }

  Common::Matrix2D GetTransform() const { return Matrix(QVX_GStateGetTransform); }
  Common::Matrix2D GetSoftMaskTransform() const { return Matrix(QVX_GStateGetSoftMaskTransform); }
  double GetLineWidth() const { return Get<double>(QVX_GStateGetLineWidth); }
  LineCap GetLineCap() const { return static_cast<LineCap>(Get<int>(QVX_GStateGetLineCap)); }
  LineJoin GetLineJoin() const { return static_cast<LineJoin>(Get<int>(QVX_GStateGetLineJoin)); }
  double GetFlatness() const { return Get<double>(QVX_GStateGetFlatness); }
  double GetMiterLimit() const { return Get<double>(QVX_GStateGetMiterLimit); }
  // The lengths only; where the pattern starts comes from GetPhase. An empty vector means a solid
  // line.
  std::vector<double> GetDashes() const {
    std::vector<double> dashes;
    int count = 0;
    // With a null buffer the core reports only the count: for dashes of 3 and 2 it gives 2, and
    // the vector is sized to two zeros before the second call fills it.
    Check(QVX_GStateGetDashes(mp_state, nullptr, &count));
    // This must come before the cast: -1 turned into size_t would be an enormous size for resize.
    if (count < 0) Negative("count", count, "GetDashes");
    dashes.resize(static_cast<std::size_t>(count), 0.0);
    if (count > 0) Check(QVX_GStateGetDashes(mp_state, dashes.data(), &count));
    return dashes;
  }
  double GetPhase() const { return Get<double>(QVX_GStateGetPhase); }
  double GetCharSpacing() const { return Get<double>(QVX_GStateGetCharSpacing); }
  double GetWordSpacing() const { return Get<double>(QVX_GStateGetWordSpacing); }
  double GetHorizontalScale() const { return Get<double>(QVX_GStateGetHorizontalScale); }
  double GetLeading() const { return Get<double>(QVX_GStateGetLeading); }
  double GetFontSize() const { return Get<double>(QVX_GStateGetFontSize); }
  TextRenderingMode GetTextRenderMode() const {
    return static_cast<TextRenderingMode>(Get<int>(QVX_GStateGetTextRenderMode));
  }
  double GetTextRise() const { return Get<double>(QVX_GStateGetTextRise); }
  bool IsTextKnockout() const { return Get<QVX_Bool>(QVX_GStateIsTextKnockout) != 0; }
  RenderingIntent GetRenderingIntent() const { return static_cast<RenderingIntent>(Get<int>(QVX_GStateGetRenderingIntent)); }
  // Static because it needs only a name and no graphics state.
  static RenderingIntent GetRenderingIntentType(const char* name) {
    int intent = 0;
    Check(QVX_GStateGetRenderingIntentType(name, &intent));
    return static_cast<RenderingIntent>(intent);
  }
  BlendMode GetBlendMode() const { return static_cast<BlendMode>(Get<int>(QVX_GStateGetBlendMode)); }
  double GetFillOpacity() const { return Get<double>(QVX_GStateGetFillOpacity); }
  double GetStrokeOpacity() const { return Get<double>(QVX_GStateGetStrokeOpacity); }
  bool GetAISFlag() const { return Get<QVX_Bool>(QVX_GStateGetAISFlag) != 0; }
  SDF::Obj GetSoftMask() const { return SDF::Obj(Get<QVX_Obj>(QVX_GStateGetSoftMask)); }
  bool GetStrokeOverprint() const { return Get<QVX_Bool>(QVX_GStateGetStrokeOverprint) != 0; }
  bool GetFillOverprint() const { return Get<QVX_Bool>(QVX_GStateGetFillOverprint) != 0; }
  int GetOverprintMode() const { return Get<int>(QVX_GStateGetOverprintMode); }
  bool GetAutoStrokeAdjust() const { return Get<QVX_Bool>(QVX_GStateGetAutoStrokeAdjust) != 0; }
  double GetSmoothnessTolerance() const { return Get<double>(QVX_GStateGetSmoothnessTolerance); }
  SDF::Obj GetTransferFunct() const { return SDF::Obj(Get<QVX_Obj>(QVX_GStateGetTransferFunct)); }
  SDF::Obj GetBlackGenFunct() const { return SDF::Obj(Get<QVX_Obj>(QVX_GStateGetBlackGenFunct)); }
  SDF::Obj GetUCRFunct() const { return SDF::Obj(Get<QVX_Obj>(QVX_GStateGetUCRFunct)); }
  SDF::Obj GetHalftone() const { return SDF::Obj(Get<QVX_Obj>(QVX_GStateGetHalftone)); }

  // Colours: each getter gives a new object of the script's own (a copy of
  // what the state holds); setters take the colour space and pattern by
  // value (a copy made for the call).
  ColorSpace GetStrokeColorSpace() const { return ColorSpace(Get<QVX_ColorSpace>(QVX_GStateGetStrokeColorSpace)); }
  ColorSpace GetFillColorSpace() const { return ColorSpace(Get<QVX_ColorSpace>(QVX_GStateGetFillColorSpace)); }
  // The numbers of a colour have a meaning only in their colour space, so read them together with
  // GetStrokeColorSpace.
  ColorPt GetStrokeColor() const { return Colour(QVX_GStateGetStrokeColor); }
  ColorPt GetFillColor() const { return Colour(QVX_GStateGetFillColor); }
  PatternColor GetStrokePattern() const { return PatternColor(Get<QVX_PatternColor>(QVX_GStateGetStrokePattern)); }
  PatternColor GetFillPattern() const { return PatternColor(Get<QVX_PatternColor>(QVX_GStateGetFillPattern)); }
  // The font: a new font of the script's own (the empty font when the state
  // has none); the setter takes it by value (a copy made for the call).
  Font GetFont() const { return Font(Get<QVX_Font>(QVX_GStateGetFont)); }
  // Font and size are set in one call. To change only the size, pass GetFont() back with the new
  // number.
  void SetFont(Font font, double font_sz) { Check(QVX_GStateSetFont(mp_state, font.mp_font, font_sz)); }
  // In PDF content, choosing a colour space resets the current colour, so set the space first and
  // the colour after it.
  void SetStrokeColorSpace(ColorSpace cs) { Check(QVX_GStateSetStrokeColorSpace(mp_state, cs.mp_cs)); }
  void SetFillColorSpace(ColorSpace cs) { Check(QVX_GStateSetFillColorSpace(mp_state, cs.mp_cs)); }
  void SetStrokeColor(const ColorPt& c) { Check(QVX_GStateSetStrokeColorWithColorPt(mp_state, &c.m_c)); }
  // For patterns that bring their own colours, such as shadings and coloured tilings.
  void SetStrokeColor(PatternColor pattern) { Check(QVX_GStateSetStrokeColorWithPattern(mp_state, pattern.mp_pc)); }
  // For uncoloured tiling patterns, which give only the shape; c supplies the colour to paint it
  // with.
  void SetStrokeColor(PatternColor pattern, const ColorPt& c) {
    Check(QVX_GStateSetStrokeColor(mp_state, pattern.mp_pc, &c.m_c));
  }
  void SetFillColor(const ColorPt& c) { Check(QVX_GStateSetFillColorWithColorPt(mp_state, &c.m_c)); }
  void SetFillColor(PatternColor pattern) { Check(QVX_GStateSetFillColorWithPattern(mp_state, pattern.mp_pc)); }
  void SetFillColor(PatternColor pattern, const ColorPt& c) {
    Check(QVX_GStateSetFillColor(mp_state, pattern.mp_pc, &c.m_c));
  }

  void SetTransform(const Common::Matrix2D& matrix) { Check(QVX_GStateSetTransformMatrix(mp_state, &matrix)); }
  // The order is that of Matrix2D, with the translation last: 1, 0, 0, 1, 10, 20 moves by 10
  // across and 20 up.
  void SetTransform(double a, double b, double c, double d, double h, double v) {
    Check(QVX_GStateSetTransform(mp_state, a, b, c, d, h, v));
  }
  // Combines with the current transform where SetTransform replaces it: a scale of 2 applied twice
  // gives 4 here, but stays 2 with SetTransform.
  void Concat(const Common::Matrix2D& matrix) { Check(QVX_GStateConcatMatrix(mp_state, &matrix)); }
  void Concat(double a, double b, double c, double d, double h, double v) {
    Check(QVX_GStateConcat(mp_state, a, b, c, d, h, v));
  }
  void SetFlatness(double flatness) { Check(QVX_GStateSetFlatness(mp_state, flatness)); }
  // In PDF a width of 0 is not invisible: it asks for the thinnest line the device can draw.
  void SetLineWidth(double width) { Check(QVX_GStateSetLineWidth(mp_state, width)); }
  void SetLineCap(LineCap cap) { Check(QVX_GStateSetLineCap(mp_state, cap)); }
  void SetLineJoin(LineJoin join) { Check(QVX_GStateSetLineJoin(mp_state, join)); }
  // The limit compares the length of a mitred corner with the line width. With a limit of 10,
  // corners sharper than about 11.5 degrees are bevelled.
  void SetMiterLimit(double limit) { Check(QVX_GStateSetMiterLimit(mp_state, limit)); }
  // The size passed counts single lengths, not dash and gap pairs. Dashes of 3 and 2 with phase 1
  // start one unit into the pattern: the first dash is 2 long, then a gap of 2 follows. An empty
  // vector is passed as null with count 0.
  void SetDashPattern(const std::vector<double>& dashes, double phase) {
    Check(QVX_GStateSetDashPattern(mp_state, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()),
                                   phase));
  }
  void SetCharSpacing(double spacing) { Check(QVX_GStateSetCharSpacing(mp_state, spacing)); }
  void SetWordSpacing(double spacing) { Check(QVX_GStateSetWordSpacing(mp_state, spacing)); }
  void SetHorizontalScale(double scale) { Check(QVX_GStateSetHorizontalScale(mp_state, scale)); }
  void SetLeading(double leading) { Check(QVX_GStateSetLeading(mp_state, leading)); }
  void SetTextRenderMode(TextRenderingMode mode) { Check(QVX_GStateSetTextRenderMode(mp_state, mode)); }
  void SetTextRise(double rise) { Check(QVX_GStateSetTextRise(mp_state, rise)); }
  void SetTextKnockout(bool knockout) { Check(QVX_GStateSetTextKnockout(mp_state, knockout ? 1 : 0)); }
  void SetRenderingIntent(RenderingIntent intent) { Check(QVX_GStateSetRenderingIntent(mp_state, intent)); }
  void SetBlendMode(BlendMode mode) { Check(QVX_GStateSetBlendMode(mp_state, mode)); }
  // The number is passed on without clamping; PDF opacities run from 0, transparent, to 1, opaque.
  void SetFillOpacity(double opacity) { Check(QVX_GStateSetFillOpacity(mp_state, opacity)); }
  void SetStrokeOpacity(double opacity) { Check(QVX_GStateSetStrokeOpacity(mp_state, opacity)); }
  void SetAISFlag(bool flag) { Check(QVX_GStateSetAISFlag(mp_state, flag ? 1 : 0)); }
  void SetSoftMask(SDF::Obj mask) { Check(QVX_GStateSetSoftMask(mp_state, mask.mp_obj)); }
  void SetStrokeOverprint(bool flag) { Check(QVX_GStateSetStrokeOverprint(mp_state, flag ? 1 : 0)); }
  void SetFillOverprint(bool flag) { Check(QVX_GStateSetFillOverprint(mp_state, flag ? 1 : 0)); }
  // PDF defines the modes 0 and 1; the value is not checked here.
  void SetOverprintMode(int mode) { Check(QVX_GStateSetOverprintMode(mp_state, mode)); }
  void SetAutoStrokeAdjust(bool flag) { Check(QVX_GStateSetAutoStrokeAdjust(mp_state, flag ? 1 : 0)); }
  void SetSmoothnessTolerance(double tolerance) { Check(QVX_GStateSetSmoothnessTolerance(mp_state, tolerance)); }
  // This function and the one SetUCRFunct sets both act when RGB is converted to CMYK, so they are
  // best chosen as a pair.
  void SetBlackGenFunct(SDF::Obj function) { Check(QVX_GStateSetBlackGenFunct(mp_state, function.mp_obj)); }
  void SetUCRFunct(SDF::Obj function) { Check(QVX_GStateSetUCRFunct(mp_state, function.mp_obj)); }
  void SetTransferFunct(SDF::Obj function) { Check(QVX_GStateSetTransferFunct(mp_state, function.mp_obj)); }
  void SetHalftone(SDF::Obj halftone) { Check(QVX_GStateSetHalftone(mp_state, halftone.mp_obj)); }

  // Not owned: it becomes stale once its element is gone, and nothing here can detect that.
  QVX_GState mp_state;

 private:
  // T must be exactly the type the core function writes, since function pointer types do not
  // convert. That is why enums are read as int and flags as QVX_Bool and converted by the caller.
  // T{} starts the result at 0 or null.
  template <class T>
  T Get(QVX_exception_ (*call)(QVX_GState, T*)) const {
    T result{};
    Check(call(mp_state, &result));
    return result;
  }
  // The colour read into a structure of the getter's own, released on every
  // path once the result holds its copy.
  ColorPt Colour(QVX_exception_ (*call)(QVX_GState, QVX_ColorPt*)) const {
    QVX_ColorPt c;
    Check(QVX_ColorPtInit(&c, 0, 0, 0, 0));
    // Declared only after QVX_ColorPtInit has passed its Check, so a failed initialisation never
    // leads to destroying an unprepared structure.
    struct Release {
      QVX_ColorPt* c;
      ~Release() { QVX_ColorPtDestroy(c); }
    } release{&c};
    Check(call(mp_state, &c));
    ColorPt result;
    // The core does the copying: a plain structure copy would share whatever c holds, and Release
    // destroys that on return.
    Check(QVX_ColorPtAssign(&result.m_c, &c));
    return result;
  }
  Common::Matrix2D Matrix(QVX_exception_ (*call)(QVX_GState, QVX_Matrix2D*)) const {
    // Starts as the identity, so if the core reports success but writes nothing, the caller gets a
    // transform that changes nothing.
    QVX_Matrix2D m{1, 0, 0, 1, 0, 0};
    Check(call(mp_state, &m));
    return Common::Matrix2D(m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v);
  }
  // A count the core gave below 0 is refused, never used as a size.
  [[noreturn]] static void Negative(const char* what, int value, const char* function) {
    // For the word count and the value -1 this reads: the core gave a negative count (-1).
    const std::string message = std::string("the core gave a negative ") + what + " (" + std::to_string(value) + ")";
    // __LINE__ is the line of this throw, not of the getter, so the function argument is what
    // tells the reader where the count came from.
    throw Common::Exception("count >= 0", __LINE__, "Headers/PDF/GState.h", function, message.c_str(), 0);
  }
};

}  // namespace PDF
}  // namespace korvane
