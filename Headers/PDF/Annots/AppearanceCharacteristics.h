// The appearance characteristics that widgets and screens share (border and
// background colours, captions and icons for the normal, rollover and
// mouse-down states, and how an icon is fitted): one template over a table
// of the core calls of a kind. Each kind instantiates it with its own calls,
// so each has its own enumeration types with equal values.
#pragma once

#include "Headers/PDF/Annot.h"

namespace korvane {
namespace PDF {
namespace Annots {

// The core calls of one kind's appearance characteristics, named by the
// kind's prefix (QVX_WidgetAnnot, QVX_ScreenAnnot).
#define KORVANE_APPEARANCE_CALLS(Prefix)                                             \
  static constexpr auto GetBorderColorCompNum = &Prefix##GetBorderColorCompNum;       \
  static constexpr auto GetBorderColor = &Prefix##GetBorderColor;                     \
  static constexpr auto SetBorderColor = &Prefix##SetBorderColor;                     \
  static constexpr auto GetBackgroundColorCompNum = &Prefix##GetBackgroundColorCompNum; \
  static constexpr auto GetBackgroundColor = &Prefix##GetBackgroundColor;             \
  static constexpr auto SetBackgroundColor = &Prefix##SetBackgroundColor;             \
  static constexpr auto GetStaticCaptionText = &Prefix##GetStaticCaptionText;         \
  static constexpr auto SetStaticCaptionText = &Prefix##SetStaticCaptionText;         \
  static constexpr auto GetRolloverCaptionText = &Prefix##GetRolloverCaptionText;     \
  static constexpr auto SetRolloverCaptionText = &Prefix##SetRolloverCaptionText;     \
  static constexpr auto GetMouseDownCaptionText = &Prefix##GetMouseDownCaptionText;   \
  static constexpr auto SetMouseDownCaptionText = &Prefix##SetMouseDownCaptionText;   \
  static constexpr auto GetStaticIcon = &Prefix##GetStaticIcon;                       \
  static constexpr auto SetStaticIcon = &Prefix##SetStaticIcon;                       \
  static constexpr auto GetRolloverIcon = &Prefix##GetRolloverIcon;                   \
  static constexpr auto SetRolloverIcon = &Prefix##SetRolloverIcon;                   \
  static constexpr auto GetMouseDownIcon = &Prefix##GetMouseDownIcon;                 \
  static constexpr auto SetMouseDownIcon = &Prefix##SetMouseDownIcon;                 \
  static constexpr auto GetIconCaptionRelation = &Prefix##GetIconCaptionRelation;     \
  static constexpr auto SetIconCaptionRelation = &Prefix##SetIconCaptionRelation;     \
  static constexpr auto GetScaleCondition = &Prefix##GetScaleCondition;               \
  static constexpr auto SetScaleCondition = &Prefix##SetScaleCondition;               \
  static constexpr auto GetScaleType = &Prefix##GetScaleType;                         \
  static constexpr auto SetScaleType = &Prefix##SetScaleType;                         \
  static constexpr auto GetHIconLeftOver = &Prefix##GetHIconLeftOver;                 \
  static constexpr auto SetHIconLeftOver = &Prefix##SetHIconLeftOver;                 \
  static constexpr auto GetVIconLeftOver = &Prefix##GetVIconLeftOver;                 \
  static constexpr auto SetVIconLeftOver = &Prefix##SetVIconLeftOver;                 \
  static constexpr auto GetFitFull = &Prefix##GetFitFull;                             \
  static constexpr auto SetFitFull = &Prefix##SetFitFull;

// Values travel unchanged both ways: the core checks ranges.
template <class Calls>
class AppearanceCharacteristics : public Annot {
 public:
  // Any int converts: a value outside a table is the core's error.
  enum IconCaptionRelation : int {
    e_NoIcon = 0,
    e_NoCaption,
    e_CBelowI,
    e_CAboveI,
    e_CRightILeft,
    e_CLeftIRight,
    e_COverlayI
  };
  enum ScaleCondition : int { e_Always = 0, e_WhenBigger, e_WhenSmaller, e_Never };
  enum ScaleType : int { e_Anamorphic = 0, e_Proportional };

  using Annot::Annot;

  int GetBorderColorCompNum() const { return Whole<int>(Calls::GetBorderColorCompNum); }
  ColorPt GetBorderColor() const { return FilledColour(Calls::GetBorderColor); }
  void SetBorderColor(const ColorPt& c, int compnum) { Check(Calls::SetBorderColor(mp_annot, &c.m_c, compnum)); }
  int GetBackgroundColorCompNum() const { return Whole<int>(Calls::GetBackgroundColorCompNum); }
  ColorPt GetBackgroundColor() const { return FilledColour(Calls::GetBackgroundColor); }
  void SetBackgroundColor(const ColorPt& c, int compnum) {
    Check(Calls::SetBackgroundColor(mp_annot, &c.m_c, compnum));
  }

  UString GetStaticCaptionText() const { return TextOf(Calls::GetStaticCaptionText); }
  void SetStaticCaptionText(const UString& text) { Check(Calls::SetStaticCaptionText(mp_annot, text.mp_string)); }
  UString GetRolloverCaptionText() const { return TextOf(Calls::GetRolloverCaptionText); }
  void SetRolloverCaptionText(const UString& text) { Check(Calls::SetRolloverCaptionText(mp_annot, text.mp_string)); }
  UString GetMouseDownCaptionText() const { return TextOf(Calls::GetMouseDownCaptionText); }
  void SetMouseDownCaptionText(const UString& text) {
    Check(Calls::SetMouseDownCaptionText(mp_annot, text.mp_string));
  }

  SDF::Obj GetStaticIcon() const { return Object(Calls::GetStaticIcon); }
  void SetStaticIcon(SDF::Obj icon) { Check(Calls::SetStaticIcon(mp_annot, icon.mp_obj)); }
  SDF::Obj GetRolloverIcon() const { return Object(Calls::GetRolloverIcon); }
  void SetRolloverIcon(SDF::Obj icon) { Check(Calls::SetRolloverIcon(mp_annot, icon.mp_obj)); }
  SDF::Obj GetMouseDownIcon() const { return Object(Calls::GetMouseDownIcon); }
  void SetMouseDownIcon(SDF::Obj icon) { Check(Calls::SetMouseDownIcon(mp_annot, icon.mp_obj)); }

  IconCaptionRelation GetIconCaptionRelation() const {
    return static_cast<IconCaptionRelation>(Whole<int>(Calls::GetIconCaptionRelation));
  }
  void SetIconCaptionRelation(IconCaptionRelation value) { Check(Calls::SetIconCaptionRelation(mp_annot, value)); }
  ScaleCondition GetScaleCondition() const {
    return static_cast<ScaleCondition>(Whole<int>(Calls::GetScaleCondition));
  }
  void SetScaleCondition(ScaleCondition value) { Check(Calls::SetScaleCondition(mp_annot, value)); }
  ScaleType GetScaleType() const { return static_cast<ScaleType>(Whole<int>(Calls::GetScaleType)); }
  void SetScaleType(ScaleType value) { Check(Calls::SetScaleType(mp_annot, value)); }

  double GetHIconLeftOver() const { return Whole<double>(Calls::GetHIconLeftOver); }
  void SetHIconLeftOver(double value) { Check(Calls::SetHIconLeftOver(mp_annot, value)); }
  double GetVIconLeftOver() const { return Whole<double>(Calls::GetVIconLeftOver); }
  void SetVIconLeftOver(double value) { Check(Calls::SetVIconLeftOver(mp_annot, value)); }

  bool GetFitFull() const { return Whole<QVX_Bool>(Calls::GetFitFull) != 0; }
  void SetFitFull(bool value) { Check(Calls::SetFitFull(mp_annot, value ? 1 : 0)); }

 private:
  // A number the core writes into an out-parameter.
  template <class Value>
  Value Whole(QVX_exception_ (*get)(QVX_Annot, Value*)) const {
    Value result{};
    Check(get(mp_annot, &result));
    return result;
  }
  // The colour made with four zero components and filled by the core; on a
  // core error it is destroyed before the throw.
  ColorPt FilledColour(QVX_exception_ (*get)(QVX_Annot, QVX_ColorPt*)) const {
    return ComputedColor([&](QVX_ColorPt* out) { return get(mp_annot, out); });
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
