// korvane::PDF::Annots::TextMarkup: the base of highlights, underlines,
// squiggles and strike-outs: the quadrilaterals of the page they mark. A view
// like Annot; it has no constructor without arguments.
#pragma once

#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/QuadPoint.h"

namespace korvane {
namespace PDF {
namespace Annots {

class TextMarkup : public Markup {
 public:
  TextMarkup(SDF::Obj d) : Markup(d) { Check(QVX_TextMarkupAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  TextMarkup(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  TextMarkup(const TextMarkup& other) : Markup(other) {}
  TextMarkup(QVX_Annot impl) : Markup(impl) {}

  int GetQuadPointCount() {
    int result = 0;
    Check(QVX_TextMarkupAnnotGetQuadPointCount(mp_annot, &result));
    return result;
  }
  QuadPoint GetQuadPoint(int idx) const { return Quad(QVX_TextMarkupAnnotGetQuadPoint, idx); }
  void SetQuadPoint(int idx, const QuadPoint& qp) {
    Check(QVX_TextMarkupAnnotSetQuadPoint(mp_annot, idx, reinterpret_cast<const QVX_QuadPoint*>(&qp)));
  }

 protected:
  // A quadrilateral the core fills, copied double by double.
  QuadPoint Quad(QVX_exception_ (*get)(QVX_Annot, int, QVX_QuadPoint*), int idx) const {
    QVX_QuadPoint q;
    Check(get(mp_annot, idx, &q));
    QuadPoint result;
    result.p1 = Point(q.p1x, q.p1y);
    result.p2 = Point(q.p2x, q.p2y);
    result.p3 = Point(q.p3x, q.p3y);
    result.p4 = Point(q.p4x, q.p4y);
    return result;
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
