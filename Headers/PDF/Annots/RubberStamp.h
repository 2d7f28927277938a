// korvane::PDF::Annots::RubberStamp: a stamp, shown as its name. A view like
// Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class RubberStamp : public Markup {
 public:
  enum Icon : int {
    e_Approved = 0,
    e_Experimental,
    e_NotApproved,
    e_AsIs,
    e_Expired,
    e_NotForPublicRelease,
    e_Confidential,
    e_Final,
    e_Sold,
    e_Departmental,
    e_ForComment,
    e_TopSecret,
    e_ForPublicRelease,
    e_Draft,
    e_Unknown
  };

  RubberStamp(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_RubberStampAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  RubberStamp(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  RubberStamp(const RubberStamp& other) : Markup(other) {}
  RubberStamp(QVX_Annot impl) : Markup(impl) {}
  RubberStamp& operator=(const RubberStamp& other) {
    Markup::operator=(other);
    return *this;
  }

  static RubberStamp Create(SDF::SDFDoc& doc, const Rect& pos, Icon icon = e_Draft) {
    QVX_Annot result = nullptr;
    Check(QVX_RubberStampAnnotCreate(doc.mp_doc, &pos, &result));
    Check(QVX_RubberStampAnnotSetIcon(result, icon));
    return RubberStamp(result);
  }

  Icon GetIcon() const {
    int result = 0;
    Check(QVX_RubberStampAnnotGetIcon(mp_annot, &result));
    return static_cast<Icon>(result);
  }
  void SetIcon(Icon icon = e_Draft) { Check(QVX_RubberStampAnnotSetIcon(mp_annot, icon)); }
  void SetIcon(const char* icon) { Check(QVX_RubberStampAnnotSetIconName(mp_annot, icon)); }
  // The core's text: valid until the next call on this annotation.
  const char* GetIconName() const {
    const char* result = nullptr;
    Check(QVX_RubberStampAnnotGetIconName(mp_annot, &result));
    return result;
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
