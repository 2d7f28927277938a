// korvane::PDF::Annots::Screen: the view of a screen annotation, the region
// of a page in which media is presented: its title, its action, and the
// appearance characteristics it shares with widgets. A view like Annot: one
// handle, owning nothing.
#pragma once

#include "Headers/PDF/Action.h"
#include "Headers/PDF/Annots/AppearanceCharacteristics.h"

namespace korvane {
namespace PDF {
namespace Annots {

struct ScreenAppearanceCalls {
  KORVANE_APPEARANCE_CALLS(QVX_ScreenAnnot)
};

class Screen : public AppearanceCharacteristics<ScreenAppearanceCalls> {
  using Base = AppearanceCharacteristics<ScreenAppearanceCalls>;

 public:
  Screen(SDF::Obj d = SDF::Obj()) : Base(d) { Check(QVX_ScreenAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // A view of the annotation's dictionary, without the screen's own bind call.
  Screen(const Annot& ann) : Base(ann.GetSDFObj()) {}
  Screen(const Screen& other) : Base(other) {}
  Screen(QVX_Annot impl) : Base(impl) {}
  Screen& operator=(const Screen& other) {
    Annot::operator=(other);
    return *this;
  }

  static Screen Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_ScreenAnnotCreate(doc.mp_doc, &pos, &result));
    return Screen(result);
  }

  UString GetTitle() const { return TextOf(QVX_ScreenAnnotGetTitle); }
  void SetTitle(const UString& title) { Check(QVX_ScreenAnnotSetTitle(mp_annot, title.mp_string)); }
  Action GetAction() const {
    QVX_Action result = nullptr;
    Check(QVX_ScreenAnnotGetAction(mp_annot, &result));
    return Action(result);
  }
  void SetAction(const Action& action) { Check(QVX_ScreenAnnotSetAction(mp_annot, action.mp_action)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
