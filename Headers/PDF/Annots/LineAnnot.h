// korvane::PDF::Annots::LineAnnot: a line between two points, its ending
// styles, leader lines, caption and intent. A view like Annot; the base of
// the polyline and polygon annotations, whose ending styles free text
// shares.
#pragma once

#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/Point.h"

namespace korvane {
namespace PDF {
namespace Annots {

// Reads and writes a line annotation through the core's C calls, adding no data of its own to the
// inherited handle mp_annot. A getter hands the matching core function to PointOf, IntOf, DoubleOf
// or the inherited Answer, which runs it on that handle; a setter calls the core directly under
// Check. No value is cached here, so a getter asks the core again each time.
class LineAnnot : public Markup {
 public:
  // Any int converts: a value outside a table is the core's error.
  enum EndingStyle : int {
    // Counting on from 0, e_None is 9 and e_Unknown is 10, so a zero reads as e_Square and not as
    // e_None. Within this class e_None also hides Markup::e_None, which is 0.
    e_Square = 0,
    e_Circle,
    e_Diamond,
    e_OpenArrow,
    e_ClosedArrow,
    e_Butt,
    e_ROpenArrow,
    e_RClosedArrow,
    e_Slash,
    e_None,
    e_Unknown
  };
  // PolyLine declares an IntentType of its own that hides this one; GetIntentType called on a
  // polyline still returns this type.
  enum IntentType : int { e_LineArrow = 0, e_LineDimension, e_null };
  enum CapPos : int { e_Inline = 0, e_Top };

  // Markup binds first, then the line's own call gets the address of the same mp_annot, so the
  // handle it leaves there is the one used afterwards.
  LineAnnot(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_LineAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  LineAnnot(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  // Markup(const Markup&) wins over Markup(const Annot&) as the nearer base, so a copy does not go
  // through GetSDFObj.
  LineAnnot(const LineAnnot& other) : Markup(other) {}
  LineAnnot(QVX_Annot impl) : Markup(impl) {}
  LineAnnot& operator=(const LineAnnot& other) {
    Markup::operator=(other);
    return *this;
  }

  static LineAnnot Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_LineAnnotCreate(doc.mp_doc, &pos, &result));
    return LineAnnot(result);
  }

  Point GetStartPoint() const { return PointOf(QVX_LineAnnotGetStartPoint); }
  void SetStartPoint(const Point& sp) { Check(QVX_LineAnnotSetStartPoint(mp_annot, &sp)); }
  Point GetEndPoint() const { return PointOf(QVX_LineAnnotGetEndPoint); }
  void SetEndPoint(const Point& ep) { Check(QVX_LineAnnotSetEndPoint(mp_annot, &ep)); }
  EndingStyle GetStartStyle() const { return static_cast<EndingStyle>(IntOf(QVX_LineAnnotGetStartStyle)); }
  void SetStartStyle(EndingStyle ss) { Check(QVX_LineAnnotSetStartStyle(mp_annot, ss)); }
  EndingStyle GetEndStyle() const { return static_cast<EndingStyle>(IntOf(QVX_LineAnnotGetEndStyle)); }
  void SetEndStyle(EndingStyle es) { Check(QVX_LineAnnotSetEndStyle(mp_annot, es)); }
  double GetLeaderLineLength() const { return DoubleOf(QVX_LineAnnotGetLeaderLineLength); }
  void SetLeaderLineLength(const double& length) { Check(QVX_LineAnnotSetLeaderLineLength(mp_annot, length)); }
  double GetLeaderLineExtensionLength() const { return DoubleOf(QVX_LineAnnotGetLeaderLineExtensionLength); }
  void SetLeaderLineExtensionLength(const double& length) {
    Check(QVX_LineAnnotSetLeaderLineExtensionLength(mp_annot, length));
  }
  bool GetShowCaption() const { return Answer(QVX_LineAnnotGetShowCaption, mp_annot); }
  void SetShowCaption(bool showCaption) { Check(QVX_LineAnnotSetShowCaption(mp_annot, showCaption ? 1 : 0)); }
  IntentType GetIntentType() const { return static_cast<IntentType>(IntOf(QVX_LineAnnotGetIntentType)); }
  void SetIntentType(IntentType style) { Check(QVX_LineAnnotSetIntentType(mp_annot, style)); }
  double GetLeaderLineOffset() const { return DoubleOf(QVX_LineAnnotGetLeaderLineOffset); }
  void SetLeaderLineOffset(double length) { Check(QVX_LineAnnotSetLeaderLineOffset(mp_annot, length)); }
  CapPos GetCaptionPosition() const { return static_cast<CapPos>(IntOf(QVX_LineAnnotGetCapPos)); }
  void SetCaptionPosition(const CapPos& style) { Check(QVX_LineAnnotSetCapPos(mp_annot, style)); }
  double GetTextHOffset() const { return DoubleOf(QVX_LineAnnotGetTextHOffset); }
  void SetTextHOffset(double offset) { Check(QVX_LineAnnotSetTextHOffset(mp_annot, offset)); }
  double GetTextVOffset() const { return DoubleOf(QVX_LineAnnotGetTextVOffset); }
  void SetTextVOffset(double offset) { Check(QVX_LineAnnotSetTextVOffset(mp_annot, offset)); }

 protected:
  // &result is passed as a QVX_Point* without a cast, so Point has to stay convertible to it by
  // pointer.
  Point PointOf(QVX_exception_ (*get)(QVX_Annot, QVX_Point*)) const {
    Point result;
    Check(get(mp_annot, &result));
    return result;
  }
  // Protected, not private: PolyLine reads its vertex count and intent name through it.
  int IntOf(QVX_exception_ (*get)(QVX_Annot, int*)) const {
    int result = 0;
    Check(get(mp_annot, &result));
    return result;
  }
  double DoubleOf(QVX_exception_ (*get)(QVX_Annot, double*)) const {
    double result = 0;
    Check(get(mp_annot, &result));
    return result;
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
