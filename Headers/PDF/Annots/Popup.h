// korvane::PDF::Annots::Popup: the view of a popup annotation, the window in
// which a viewer shows its parent's text. A view like Annot: one handle,
// owning nothing.
#pragma once

#include "Headers/PDF/Annot.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Popup : public Annot {
 public:
  Popup(SDF::Obj d = SDF::Obj()) : Annot(d) { Check(QVX_PopupAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // A view of the annotation's dictionary, without the popup's own bind call.
  Popup(const Annot& ann) : Annot(ann.GetSDFObj()) {}
  Popup(const Popup& other) : Annot(other) {}
  Popup(QVX_Annot impl) : Annot(impl) {}
  Popup& operator=(const Popup& other) {
    Annot::operator=(other);
    return *this;
  }

  static Popup Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_PopupAnnotCreate(doc.mp_doc, &pos, &result));
    return Popup(result);
  }

  Annot GetParent() const {
    QVX_Annot result = nullptr;
    Check(QVX_PopupAnnotGetParent(mp_annot, &result));
    return Annot(result);
  }
  void SetParent(const Annot& parent) { Check(QVX_PopupAnnotSetParent(mp_annot, parent.mp_annot)); }
  bool IsOpen() const { return Answer(QVX_PopupAnnotIsOpen, mp_annot); }
  void SetOpen(bool isopen) { Check(QVX_PopupAnnotSetOpen(mp_annot, isopen ? 1 : 0)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
