// korvane::PDF::Annots::Link: an area of a page that performs an action, its
// highlighting mode and the quadrilaterals of the area; and the
// normalisation of URL texts. Not a markup annotation; a view like Annot.
#pragma once

#include "Headers/PDF/Action.h"
#include "Headers/PDF/Annot.h"
#include "Headers/PDF/QuadPoint.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Link : public Annot {
 public:
  // Any int converts: a value outside the table is the core's error.
  enum HighlightingMode : int { e_none = 0, e_invert, e_outline, e_push };

  Link(SDF::Obj d = SDF::Obj()) : Annot(d) { Check(QVX_LinkAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The base's view of the annotation's dictionary only.
  Link(const Annot& ann) : Annot(ann.GetSDFObj()) {}
  Link(const Link& other) : Annot(other) {}
  Link(QVX_Annot impl) : Annot(impl) {}
  Link& operator=(const Link& other) {
    Annot::operator=(other);
    return *this;
  }

  static Link Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_LinkAnnotCreate(doc.mp_doc, &pos, &result));
    return Link(result);
  }
  // The link is made first: should setting the action fail, the link stays
  // in the document (on no page) and the error is thrown.
  static Link Create(SDF::SDFDoc& doc, const Rect& pos, const Action& action) {
    QVX_Annot result = nullptr;
    Check(QVX_LinkAnnotCreate(doc.mp_doc, &pos, &result));
    Check(QVX_LinkAnnotSetAction(result, action.mp_action));
    return Link(result);
  }

  void RemoveAction() { Check(QVX_LinkAnnotRemoveAction(mp_annot)); }
  Action GetAction() const {
    QVX_Action result = nullptr;
    Check(QVX_LinkAnnotGetAction(mp_annot, &result));
    return Action(result);
  }
  void SetAction(const Action& action) { Check(QVX_LinkAnnotSetAction(mp_annot, action.mp_action)); }
  HighlightingMode GetHighlightingMode() const {
    int result = 0;
    Check(QVX_LinkAnnotGetHighlightingMode(mp_annot, &result));
    return static_cast<HighlightingMode>(result);
  }
  void SetHighlightingMode(HighlightingMode value) { Check(QVX_LinkAnnotSetHighlightingMode(mp_annot, value)); }
  int GetQuadPointCount() const {
    int result = 0;
    Check(QVX_LinkAnnotGetQuadPointCount(mp_annot, &result));
    return result;
  }
  QuadPoint GetQuadPoint(int idx) const {
    QVX_QuadPoint q;
    Check(QVX_LinkAnnotGetQuadPoint(mp_annot, idx, &q));
    QuadPoint result;
    result.p1 = Point(q.p1x, q.p1y);
    result.p2 = Point(q.p2x, q.p2y);
    result.p3 = Point(q.p3x, q.p3y);
    result.p4 = Point(q.p4x, q.p4y);
    return result;
  }
  void SetQuadPoint(int idx, const QuadPoint& qp) {
    Check(QVX_LinkAnnotSetQuadPoint(mp_annot, idx, reinterpret_cast<const QVX_QuadPoint*>(&qp)));
  }

  static UString GetNormalizedUrl(const UString& url) {
    QVX_UString result = nullptr;
    Check(QVX_GetNormalizedUrl(url.mp_string, &result));
    return UString(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
