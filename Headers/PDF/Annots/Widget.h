// korvane::PDF::Annots::Widget: the view of a widget annotation, through
// which a form field is shown and operated on a page: its field, its
// highlighting while pressed, its action, and the appearance
// characteristics it shares with screens. A view like Annot: one handle,
// owning nothing.
#pragma once

#include "Headers/PDF/Action.h"
#include "Headers/PDF/Annots/AppearanceCharacteristics.h"
#include "Headers/PDF/Field.h"

namespace korvane {
namespace PDF {
namespace Annots {

struct WidgetAppearanceCalls {
  KORVANE_APPEARANCE_CALLS(QVX_WidgetAnnot)
};

class Widget : public AppearanceCharacteristics<WidgetAppearanceCalls> {
  using Base = AppearanceCharacteristics<WidgetAppearanceCalls>;

 public:
  enum HighlightingMode : int { e_none = 0, e_invert, e_outline, e_push, e_toggle };

  Widget(SDF::Obj d = SDF::Obj()) : Base(d) { Check(QVX_WidgetAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // A view of the annotation's dictionary, without the widget's own bind call.
  Widget(const Annot& ann) : Base(ann.GetSDFObj()) {}
  Widget(const Widget& other) : Base(other) {}
  Widget(QVX_Annot impl) : Base(impl) {}
  Widget& operator=(const Widget& other) {
    Annot::operator=(other);
    return *this;
  }

  // The field is taken by value: the core sees the copy's structure.
  static Widget Create(SDF::SDFDoc& doc, const Rect& pos, Field field) {
    QVX_Annot result = nullptr;
    Check(QVX_WidgetAnnotCreate(doc.mp_doc, &pos, &field.mp_field, &result));
    return Widget(result);
  }

  Field GetField() const {
    QVX_Field field{nullptr, nullptr};
    Check(QVX_WidgetAnnotGetField(mp_annot, &field));
    Field result;
    Check(QVX_FieldAssign(&result.mp_field, &field));
    return result;
  }
  HighlightingMode GetHighlightingMode() const {
    int result = 0;
    Check(QVX_WidgetAnnotGetHighlightingMode(mp_annot, &result));
    return static_cast<HighlightingMode>(result);
  }
  void SetHighlightingMode(HighlightingMode value = e_invert) {
    Check(QVX_WidgetAnnotSetHighlightingMode(mp_annot, value));
  }
  Action GetAction() const {
    QVX_Action result = nullptr;
    Check(QVX_WidgetAnnotGetAction(mp_annot, &result));
    return Action(result);
  }
  void SetAction(const Action& action) { Check(QVX_WidgetAnnotSetAction(mp_annot, action.mp_action)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
