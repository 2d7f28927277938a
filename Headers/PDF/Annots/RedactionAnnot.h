// korvane::PDF::Annots::RedactionAnnot: areas of a page marked for
// redaction, with what is to be shown over them (overlay text, its
// appearance, repetition, justification, an overlay form). A view like
// Annot; not a text markup annotation, though its quadrilaterals work alike.
#pragma once

#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/QuadPoint.h"

namespace korvane {
namespace PDF {
namespace Annots {

// Marks areas for redaction and describes their overlay, with mp_annot from the base as its only
// state. Quadrilaterals go to and from the core one index at a time, while the overlay's text,
// appearance, form, repetition and justification are separate entries, each with its own getter
// and setter. Every core call runs under Check, so a getter returns only after its call has
// succeeded.
class RedactionAnnot : public Markup {
 public:
  // e_None is 3 here and hides Markup::e_None, the border effect, which is 0.
  enum QuadForm : int { e_LeftJustified = 0, e_Centered, e_RightJustified, e_None };

  RedactionAnnot(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_RedactionAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  RedactionAnnot(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  RedactionAnnot(const RedactionAnnot& other) : Markup(other) {}
  RedactionAnnot(QVX_Annot impl) : Markup(impl) {}
  RedactionAnnot& operator=(const RedactionAnnot& other) {
    Markup::operator=(other);
    return *this;
  }

  static RedactionAnnot Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_RedactionAnnotCreate(doc.mp_doc, &pos, &result));
    return RedactionAnnot(result);
  }

  int GetQuadPointCount() {
    int result = 0;
    Check(QVX_RedactionAnnotGetQuadPointCount(mp_annot, &result));
    return result;
  }
  QuadPoint GetQuadPoint(int idx) const {
    // The core fills eight flat coordinates, and they are read only once Check has passed; q holds
    // no set values before that.
    QVX_QuadPoint q;
    Check(QVX_RedactionAnnotGetQuadPoint(mp_annot, idx, &q));
    QuadPoint result;
    result.p1 = Point(q.p1x, q.p1y);
    result.p2 = Point(q.p2x, q.p2y);
    result.p3 = Point(q.p3x, q.p3y);
    result.p4 = Point(q.p4x, q.p4y);
    return result;
  }
  void SetQuadPoint(int idx, const QuadPoint& qp) {
    // Unlike the getter, which copies corner by corner, this relies on memory layout: QuadPoint
    // must hold p1 to p4 as consecutive x, y pairs in the order of QVX_QuadPoint. Reordering its
    // members would still compile but send the wrong corners.
    Check(QVX_RedactionAnnotSetQuadPoint(mp_annot, idx, reinterpret_cast<const QVX_QuadPoint*>(&qp)));
  }
  SDF::Obj GetAppFormXO() const { return Object(QVX_RedactionAnnotGetAppFormXO); }
  void SetAppFormXO(SDF::Obj formxo) { Check(QVX_RedactionAnnotSetAppFormXO(mp_annot, formxo.mp_obj)); }
  UString GetOverlayText() const { return TextOf(QVX_RedactionAnnotGetOverlayText); }
  void SetOverlayText(const UString& title) { Check(QVX_RedactionAnnotSetOverlayText(mp_annot, title.mp_string)); }
  bool GetUseRepeat() const { return Answer(QVX_RedactionAnnotGetUseRepeat, mp_annot); }
  // Called without an argument, this turns repetition off.
  void SetUseRepeat(bool userepeat = false) { Check(QVX_RedactionAnnotSetUseRepeat(mp_annot, userepeat ? 1 : 0)); }
  UString GetOverlayTextAppearance() const { return TextOf(QVX_RedactionAnnotGetOverlayTextAppearance); }
  void SetOverlayTextAppearance(const UString& app) {
    Check(QVX_RedactionAnnotSetOverlayTextAppearance(mp_annot, app.mp_string));
  }
  QuadForm GetQuadForm() const {
    int result = 0;
    Check(QVX_RedactionAnnotGetQuadForm(mp_annot, &result));
    return static_cast<QuadForm>(result);
  }
  // The default is e_LeftJustified (0), so a call without an argument sets left justification, not
  // e_None (3).
  void SetQuadForm(QuadForm form = e_LeftJustified) { Check(QVX_RedactionAnnotSetQuadForm(mp_annot, form)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
