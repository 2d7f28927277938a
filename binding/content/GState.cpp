// korvane::PDF::GState: an element's graphics state, read and written
// through at once.
#include "Headers/PDF/GState.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using korvane::Common::Matrix2D;
using korvane::PDF::GState;

namespace {
// The dashes are wrapped in Numbers, the type set_dash_pattern takes, so reading and writing deal
// in the same kind of value.
Numbers get_dashes(GState& gs) { return Numbers{gs.GetDashes()}; }
// Dashes and phase are set together but read by two functions, GState_GetDashes and
// GState_GetPhase. To change the phase alone, a script reads the dashes and hands them back. In
// PDF the phase says how far into the pattern a line starts: with dashes 3 and 2 and phase 1, the
// line opens with 2 units drawn, then a gap of 2, then a full dash of 3.
void set_dash_pattern(GState& gs, const Numbers& dashes, double phase) { gs.SetDashPattern(dashes.values, phase); }

using Six = void (GState::*)(double, double, double, double, double, double);
using ByMatrix = void (GState::*)(const Matrix2D&);
using ByColour = void (GState::*)(const korvane::PDF::ColorPt&);
using ByPattern = void (GState::*)(korvane::PDF::PatternColor);
using ByBoth = void (GState::*)(korvane::PDF::PatternColor, const korvane::PDF::ColorPt&);
}  // namespace

VLM_CLASS(GState) {
  boxes<QVX_GState>();
  // This pair reaches the handle itself. Setting it changes which core state the object looks at,
  // while the setters further down change values inside that state.
  member<"GState_mp_state_set", "GState_mp_state_get", &GState::mp_state>(c);
  // The copy is tried before the raw handle, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_GState", Ctor<GState>, Ctor<GState, const GState&>, Ctor<GState, QVX_GState>>());

  c.add(method<"GState_GetTransform", &GState::GetTransform>());
  c.add(method<"GState_GetLineWidth", &GState::GetLineWidth>());
  // Cap and join are small integers from separate lists that both start at 0, so a result means
  // something only against the constants of its own list.
  c.add(method<"GState_GetLineCap", &GState::GetLineCap>());
  c.add(method<"GState_GetLineJoin", &GState::GetLineJoin>());
  c.add(method<"GState_GetFlatness", &GState::GetFlatness>());
  c.add(method<"GState_GetMiterLimit", &GState::GetMiterLimit>());
  // Dashes need the wrapper because the core's return value has to be put into Numbers first; the
  // phase is a plain value and is registered directly below.
  c.add(flat<"GState_GetDashes", SelfFunction<&get_dashes>>());
  c.add(method<"GState_GetPhase", &GState::GetPhase>());
  c.add(method<"GState_GetCharSpacing", &GState::GetCharSpacing>());
  c.add(method<"GState_GetWordSpacing", &GState::GetWordSpacing>());
  c.add(method<"GState_GetHorizontalScale", &GState::GetHorizontalScale>());
  c.add(method<"GState_GetLeading", &GState::GetLeading>());
  c.add(method<"GState_GetFontSize", &GState::GetFontSize>());
  // The text modes follow a pattern that helps when reading a result: adding 4 to a painting mode
  // adds clipping. Fill is 0 and fill with clip is 4, stroke 1 becomes 5, fill and stroke 2
  // becomes 6, and invisible 3 becomes 7, which only clips.
  c.add(method<"GState_GetTextRenderMode", &GState::GetTextRenderMode>());
  c.add(method<"GState_GetTextRise", &GState::GetTextRise>());
  c.add(method<"GState_IsTextKnockout", &GState::IsTextKnockout>());
  c.add(method<"GState_GetRenderingIntent", &GState::GetRenderingIntent>());
  // The one entry in this class registered with function: it works without a graphics state,
  // unlike GState_GetRenderingIntent above it.
  c.add(function<"GState_GetRenderingIntentType", &GState::GetRenderingIntentType>());
  c.add(method<"GState_GetBlendMode", &GState::GetBlendMode>());
  c.add(method<"GState_GetFillOpacity", &GState::GetFillOpacity>());
  c.add(method<"GState_GetStrokeOpacity", &GState::GetStrokeOpacity>());
  c.add(method<"GState_GetAISFlag", &GState::GetAISFlag>());
  c.add(method<"GState_GetSoftMask", &GState::GetSoftMask>());
  c.add(method<"GState_GetSoftMaskTransform", &GState::GetSoftMaskTransform>());
  c.add(method<"GState_GetStrokeOverprint", &GState::GetStrokeOverprint>());
  c.add(method<"GState_GetFillOverprint", &GState::GetFillOverprint>());
  c.add(method<"GState_GetOverprintMode", &GState::GetOverprintMode>());
  c.add(method<"GState_GetAutoStrokeAdjust", &GState::GetAutoStrokeAdjust>());
  c.add(method<"GState_GetSmoothnessTolerance", &GState::GetSmoothnessTolerance>());
  c.add(method<"GState_GetTransferFunct", &GState::GetTransferFunct>());
  c.add(method<"GState_GetBlackGenFunct", &GState::GetBlackGenFunct>());
  c.add(method<"GState_GetUCRFunct", &GState::GetUCRFunct>());
  c.add(method<"GState_GetHalftone", &GState::GetHalftone>());

  // PDF keeps stroking and filling colours apart, so space, colour and pattern each have two
  // getters, and the setters mirror them.
  c.add(method<"GState_GetStrokeColorSpace", &GState::GetStrokeColorSpace>());
  c.add(method<"GState_GetFillColorSpace", &GState::GetFillColorSpace>());
  c.add(method<"GState_GetStrokeColor", &GState::GetStrokeColor>());
  c.add(method<"GState_GetFillColor", &GState::GetFillColor>());
  c.add(method<"GState_GetStrokePattern", &GState::GetStrokePattern>());
  c.add(method<"GState_GetFillPattern", &GState::GetFillPattern>());
  c.add(method<"GState_GetFont", &GState::GetFont>());

  // The two forms differ in count, one matrix against six numbers. The aliases ByMatrix and Six
  // serve both SetTransform and Concat, so a change to either alias affects both functions.
  c.add(overloaded<"GState_SetTransform", Method<static_cast<ByMatrix>(&GState::SetTransform)>,
                   Method<static_cast<Six>(&GState::SetTransform)>>());
  c.add(overloaded<"GState_Concat", Method<static_cast<ByMatrix>(&GState::Concat)>,
                   Method<static_cast<Six>(&GState::Concat)>>());
  c.add(method<"GState_SetFlatness", &GState::SetFlatness>());
  c.add(method<"GState_SetLineWidth", &GState::SetLineWidth>());
  c.add(method<"GState_SetLineCap", &GState::SetLineCap>());
  c.add(method<"GState_SetLineJoin", &GState::SetLineJoin>());
  c.add(method<"GState_SetMiterLimit", &GState::SetMiterLimit>());
  // Goes through the wrapper to unpack the values from Numbers, the counterpart of
  // GState_GetDashes.
  c.add(flat<"GState_SetDashPattern", SelfFunction<&set_dash_pattern>>());
  c.add(method<"GState_SetCharSpacing", &GState::SetCharSpacing>());
  c.add(method<"GState_SetWordSpacing", &GState::SetWordSpacing>());
  c.add(method<"GState_SetHorizontalScale", &GState::SetHorizontalScale>());
  c.add(method<"GState_SetLeading", &GState::SetLeading>());
  c.add(method<"GState_SetTextRenderMode", &GState::SetTextRenderMode>());
  c.add(method<"GState_SetTextRise", &GState::SetTextRise>());
  c.add(method<"GState_SetTextKnockout", &GState::SetTextKnockout>());
  c.add(method<"GState_SetRenderingIntent", &GState::SetRenderingIntent>());
  c.add(method<"GState_SetBlendMode", &GState::SetBlendMode>());
  c.add(method<"GState_SetFillOpacity", &GState::SetFillOpacity>());
  c.add(method<"GState_SetStrokeOpacity", &GState::SetStrokeOpacity>());
  c.add(method<"GState_SetAISFlag", &GState::SetAISFlag>());
  c.add(method<"GState_SetSoftMask", &GState::SetSoftMask>());
  c.add(method<"GState_SetStrokeOverprint", &GState::SetStrokeOverprint>());
  c.add(method<"GState_SetFillOverprint", &GState::SetFillOverprint>());
  c.add(method<"GState_SetOverprintMode", &GState::SetOverprintMode>());
  c.add(method<"GState_SetAutoStrokeAdjust", &GState::SetAutoStrokeAdjust>());
  c.add(method<"GState_SetSmoothnessTolerance", &GState::SetSmoothnessTolerance>());
  c.add(method<"GState_SetBlackGenFunct", &GState::SetBlackGenFunct>());
  c.add(method<"GState_SetUCRFunct", &GState::SetUCRFunct>());
  c.add(method<"GState_SetTransferFunct", &GState::SetTransferFunct>());
  c.add(method<"GState_SetHalftone", &GState::SetHalftone>());
  // In PDF, choosing a colour space also resets the current colour to that space's initial value,
  // so a caller sets the space first and the colour after it.
  c.add(method<"GState_SetStrokeColorSpace", &GState::SetStrokeColorSpace>());
  c.add(method<"GState_SetFillColorSpace", &GState::SetFillColorSpace>());
  // With one argument its type tells a colour from a pattern; two arguments fit only the last
  // form. PDF needs both for an uncoloured tiling pattern, which holds only the shape and takes
  // its colour from outside.
  c.add(overloaded<"GState_SetStrokeColor", Method<static_cast<ByColour>(&GState::SetStrokeColor)>,
                   Method<static_cast<ByPattern>(&GState::SetStrokeColor)>,
                   Method<static_cast<ByBoth>(&GState::SetStrokeColor)>>());
  // The same three forms in the same order as for stroking, through the same aliases, so the two
  // functions choose alike.
  c.add(overloaded<"GState_SetFillColor", Method<static_cast<ByColour>(&GState::SetFillColor)>,
                   Method<static_cast<ByPattern>(&GState::SetFillColor)>,
                   Method<static_cast<ByBoth>(&GState::SetFillColor)>>());
  c.add(method<"GState_SetFont", &GState::SetFont>());

  // Attributes, caps, joins, text render modes, rendering intents, blend modes.
  static constexpr struct {
    // Points at a string literal, which lasts as long as the program, so the pointer stays valid
    // after registration.
    const char* name;
    // The numbers are written out by hand, so a change in the core's enumerations does not reach
    // them. They repeat between lists: 1 is the rendering intent attribute, the round cap, the
    // round join, stroked text, relative colorimetric and normal blending. Only the names are
    // unique.
    long value;
  } kConstants[] = {
      {"GState_e_transform", 0}, {"GState_e_rendering_intent", 1}, {"GState_e_stroke_cs", 2},
      {"GState_e_stroke_color", 3}, {"GState_e_fill_cs", 4}, {"GState_e_fill_color", 5},
      {"GState_e_line_width", 6}, {"GState_e_line_cap", 7}, {"GState_e_line_join", 8},
      {"GState_e_flatness", 9}, {"GState_e_miter_limit", 10}, {"GState_e_dash_pattern", 11},
      {"GState_e_char_spacing", 12}, {"GState_e_word_spacing", 13}, {"GState_e_horizontal_scale", 14},
      {"GState_e_leading", 15}, {"GState_e_font", 16}, {"GState_e_font_size", 17},
      {"GState_e_text_render_mode", 18}, {"GState_e_text_rise", 19}, {"GState_e_text_knockout", 20},
      {"GState_e_text_pos_offset", 21}, {"GState_e_blend_mode", 22}, {"GState_e_opacity_fill", 23},
      {"GState_e_opacity_stroke", 24}, {"GState_e_alpha_is_shape", 25}, {"GState_e_soft_mask", 26},
      {"GState_e_smoothnes", 27}, {"GState_e_auto_stoke_adjust", 28}, {"GState_e_stroke_overprint", 29},
      {"GState_e_fill_overprint", 30}, {"GState_e_overprint_mode", 31}, {"GState_e_transfer_funct", 32},
      {"GState_e_BG_funct", 33}, {"GState_e_UCR_funct", 34}, {"GState_e_halftone", 35},
      {"GState_e_null", 36},
      {"GState_e_butt_cap", 0}, {"GState_e_round_cap", 1}, {"GState_e_square_cap", 2},
      {"GState_e_miter_join", 0}, {"GState_e_round_join", 1}, {"GState_e_bevel_join", 2},
      {"GState_e_fill_text", 0}, {"GState_e_stroke_text", 1}, {"GState_e_fill_stroke_text", 2},
      {"GState_e_invisible_text", 3}, {"GState_e_fill_clip_text", 4}, {"GState_e_stroke_clip_text", 5},
      {"GState_e_fill_stroke_clip_text", 6}, {"GState_e_clip_text", 7},
      {"GState_e_absolute_colorimetric", 0}, {"GState_e_relative_colorimetric", 1},
      {"GState_e_saturation", 2}, {"GState_e_perceptual", 3},
      {"GState_e_bl_compatible", 0}, {"GState_e_bl_normal", 1}, {"GState_e_bl_multiply", 2},
      {"GState_e_bl_screen", 3}, {"GState_e_bl_difference", 4}, {"GState_e_bl_darken", 5},
      {"GState_e_bl_lighten", 6}, {"GState_e_bl_color_dodge", 7}, {"GState_e_bl_color_burn", 8},
      {"GState_e_bl_exclusion", 9}, {"GState_e_bl_hard_light", 10}, {"GState_e_bl_overlay", 11},
      {"GState_e_bl_soft_light", 12}, {"GState_e_bl_luminosity", 13}, {"GState_e_bl_hue", 14},
      {"GState_e_bl_saturation", 15}, {"GState_e_bl_color", 16},
  };
  // The total is 37 attributes, 3 caps, 3 joins, 8 text modes, 4 intents and 17 blend modes.
  // Adding or losing an entry stops the build until this number is changed too. It checks the
  // count only, so a wrong value or a swapped name passes.
  static_assert(sizeof(kConstants) / sizeof(kConstants[0]) == 72);
  // One pass over the table registers all six lists, so a new constant needs only its row and the
  // new total.
  for (const auto& constant : kConstants) c.constant(constant.name, constant.value);
  c.deletes<GState>();
}

}  // namespace vlm
