// The thirty functions of the appearance characteristics that widgets and
// screens share, declared once for both: the kind's declared-name prefix
// ("Widget", "Screen") names them, and each binds to the kind's own class.
#pragma once

#include "binding/runtime/Declare.h"

namespace vlm {

// Two names joined into one (the kind's prefix and a method's name).
template <Name A, Name B>
constexpr auto joined_name = [] {
  constexpr size_t n = sizeof(A.s) + sizeof(B.s) - 1;
  char text[n] = {};
  for (size_t i = 0; i + 1 < sizeof(A.s); ++i) text[i] = A.s[i];
  for (size_t i = 0; i < sizeof(B.s); ++i) text[sizeof(A.s) - 1 + i] = B.s[i];
  return Name<n>(text);
}();

// A method the class inherits from the shared template, taking its object
// as the class itself, so it converts from the class's own resource type.
template <class C, auto F>
struct OwnMethod {
  using Sig = Signature<decltype(F)>;
  using R = typename Sig::Result;
  using Args = ArgsOf<typename Sig::Params>;
  static constexpr int arity = 1 + Args::count;

  static bool kinds(zval*** slots) { return Self<C>::kind(*slots[0]) && Args::kinds(slots, 1); }

  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<C> self;
    typename Args::Type args;
    if (!load_arguments<Args>(declared, slots, self, args)) return false;
    return call_guarded<R, Args>(rv, args, [&](auto&... arg) -> R { return (self.get().*F)(arg.get()...); });
  }
};

template <Name Kind, class C>
void bind_appearance_characteristics(ClassSink& c) {
#define VLM_APPEARANCE_METHOD(M) c.add(flat<joined_name<Kind, "_" #M>, OwnMethod<C, &C::M>>())
  VLM_APPEARANCE_METHOD(GetBorderColorCompNum);
  VLM_APPEARANCE_METHOD(GetBorderColor);
  VLM_APPEARANCE_METHOD(SetBorderColor);
  VLM_APPEARANCE_METHOD(GetBackgroundColorCompNum);
  VLM_APPEARANCE_METHOD(GetBackgroundColor);
  VLM_APPEARANCE_METHOD(SetBackgroundColor);
  VLM_APPEARANCE_METHOD(GetStaticCaptionText);
  VLM_APPEARANCE_METHOD(SetStaticCaptionText);
  VLM_APPEARANCE_METHOD(GetRolloverCaptionText);
  VLM_APPEARANCE_METHOD(SetRolloverCaptionText);
  VLM_APPEARANCE_METHOD(GetMouseDownCaptionText);
  VLM_APPEARANCE_METHOD(SetMouseDownCaptionText);
  VLM_APPEARANCE_METHOD(GetStaticIcon);
  VLM_APPEARANCE_METHOD(SetStaticIcon);
  VLM_APPEARANCE_METHOD(GetRolloverIcon);
  VLM_APPEARANCE_METHOD(SetRolloverIcon);
  VLM_APPEARANCE_METHOD(GetMouseDownIcon);
  VLM_APPEARANCE_METHOD(SetMouseDownIcon);
  VLM_APPEARANCE_METHOD(GetIconCaptionRelation);
  VLM_APPEARANCE_METHOD(SetIconCaptionRelation);
  VLM_APPEARANCE_METHOD(GetScaleCondition);
  VLM_APPEARANCE_METHOD(SetScaleCondition);
  VLM_APPEARANCE_METHOD(GetScaleType);
  VLM_APPEARANCE_METHOD(SetScaleType);
  VLM_APPEARANCE_METHOD(GetHIconLeftOver);
  VLM_APPEARANCE_METHOD(SetHIconLeftOver);
  VLM_APPEARANCE_METHOD(GetVIconLeftOver);
  VLM_APPEARANCE_METHOD(SetVIconLeftOver);
  VLM_APPEARANCE_METHOD(GetFitFull);
  VLM_APPEARANCE_METHOD(SetFitFull);
#undef VLM_APPEARANCE_METHOD
}

// The thirteen constants of the kind's enumerations, named by its prefix
// ("Widget_e_NoIcon", "Screen_e_NoIcon", ...).
template <Name Kind, class C>
void appearance_constants(ClassSink& c) {
#define VLM_APPEARANCE_CONSTANT(E) c.constant(joined_name<Kind, "_" #E>.s, C::E)
  VLM_APPEARANCE_CONSTANT(e_NoIcon);
  VLM_APPEARANCE_CONSTANT(e_NoCaption);
  VLM_APPEARANCE_CONSTANT(e_CBelowI);
  VLM_APPEARANCE_CONSTANT(e_CAboveI);
  VLM_APPEARANCE_CONSTANT(e_CRightILeft);
  VLM_APPEARANCE_CONSTANT(e_CLeftIRight);
  VLM_APPEARANCE_CONSTANT(e_COverlayI);
  VLM_APPEARANCE_CONSTANT(e_Always);
  VLM_APPEARANCE_CONSTANT(e_WhenBigger);
  VLM_APPEARANCE_CONSTANT(e_WhenSmaller);
  VLM_APPEARANCE_CONSTANT(e_Never);
  VLM_APPEARANCE_CONSTANT(e_Anamorphic);
  VLM_APPEARANCE_CONSTANT(e_Proportional);
#undef VLM_APPEARANCE_CONSTANT
}

}  // namespace vlm
