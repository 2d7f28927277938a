// korvane::PDF::Annots::FreeText: text shown on the page itself: its default
// appearance (and the text colour, line colour and font size in it),
// quadding, callout line, intent and ending style. A view like Annot.
#pragma once

#include "Headers/PDF/Annots/LineAnnot.h"
#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/ColorPt.h"
#include "Headers/PDF/Point.h"

namespace korvane {
namespace PDF {
namespace Annots {

class FreeText : public Markup {
 public:
  // Any int converts: a value outside the table is the core's error.
  enum IntentName : int { e_FreeText = 0, e_FreeTextCallout, e_FreeTextTypeWriter, e_Unknown };

  FreeText(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_FreeTextAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  FreeText(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  FreeText(const FreeText& other) : Markup(other) {}
  FreeText(QVX_Annot impl) : Markup(impl) {}
  FreeText& operator=(const FreeText& other) {
    Markup::operator=(other);
    return *this;
  }

  static FreeText Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_FreeTextAnnotCreate(doc.mp_doc, &pos, &result));
    return FreeText(result);
  }

  UString GetDefaultAppearance() const { return TextOf(QVX_FreeTextAnnotGetDefaultAppearance); }
  // The bytes as given; the null text stores the empty one.
  void SetDefaultAppearance(const char* app_str) { Check(QVX_FreeTextAnnotSetDefaultAppearance(mp_annot, app_str)); }
  int GetQuaddingFormat() const {
    int result = 0;
    Check(QVX_FreeTextAnnotGetQuaddingFormat(mp_annot, &result));
    return result;
  }
  void SetQuaddingFormat(int format) { Check(QVX_FreeTextAnnotSetQuaddingFormat(mp_annot, format)); }

  // Each reads the whole line; points the core does not write read (0, 0).
  Point GetCalloutLinePoint1() const { return CalloutPoint(0); }
  Point GetCalloutLinePoint2() const { return CalloutPoint(1); }
  Point GetCalloutLinePoint3() const { return CalloutPoint(2); }
  void SetCalloutLinePoints(const Point& p1, const Point& p2, const Point& p3) {
    Check(QVX_FreeTextAnnotSetCalloutLinePoints(mp_annot, &p1, &p2, &p3));
  }
  void SetCalloutLinePoints(const Point& p1, const Point& p2) {
    Check(QVX_FreeTextAnnotSetCalloutLinePointsTwo(mp_annot, &p1, &p2));
  }

  IntentName GetIntentName() const {
    int result = 0;
    Check(QVX_FreeTextAnnotGetIntentName(mp_annot, &result));
    return static_cast<IntentName>(result);
  }
  void SetIntentName(IntentName mode = e_FreeText) { Check(QVX_FreeTextAnnotSetIntentName(mp_annot, mode)); }
  LineAnnot::EndingStyle GetEndingStyle() const {
    int result = 0;
    Check(QVX_FreeTextAnnotGetEndingStyle(mp_annot, &result));
    return static_cast<LineAnnot::EndingStyle>(result);
  }
  void SetEndingStyle(LineAnnot::EndingStyle style) { Check(QVX_FreeTextAnnotSetEndingStyle(mp_annot, style)); }
  void SetEndingStyle(const char* est) { Check(QVX_FreeTextAnnotSetEndingStyleName(mp_annot, est)); }

  void SetTextColor(const ColorPt& color, int col_comp) {
    Check(QVX_FreeTextAnnotSetTextColor(mp_annot, &color.m_c, col_comp));
  }
  ColorPt GetTextColor() { return ColourOf(QVX_FreeTextAnnotGetTextColor); }
  int GetTextColorCompNum() { return CountOf(QVX_FreeTextAnnotGetTextColor); }
  void SetLineColor(const ColorPt& color, int col_comp) {
    Check(QVX_FreeTextAnnotSetLineColor(mp_annot, &color.m_c, col_comp));
  }
  ColorPt GetLineColor() { return ColourOf(QVX_FreeTextAnnotGetLineColor); }
  int GetLineColorCompNum() { return CountOf(QVX_FreeTextAnnotGetLineColor); }

  void SetFontSize(double font_size) { Check(QVX_FreeTextAnnotSetFontSize(mp_annot, font_size)); }
  double GetFontSize() {
    double result = 0;
    Check(QVX_FreeTextAnnotGetFontSize(mp_annot, &result));
    return result;
  }

 private:
  using ColourCall = QVX_exception_ (*)(QVX_Annot, QVX_ColorPt*, int*);

  Point CalloutPoint(int which) const {
    Point points[3];
    Check(QVX_FreeTextAnnotGetCalloutLinePoints(mp_annot, &points[0], &points[1], &points[2]));
    return points[which];
  }
  // The colour is released before an error is thrown (its destructor).
  ColorPt ColourOf(ColourCall get) {
    ColorPt colour(0, 0, 0, 0);
    int count = 0;
    Check(get(mp_annot, &colour.m_c, &count));
    return colour;
  }
  // The colour read beside the count is released on every path.
  int CountOf(ColourCall get) {
    ColorPt colour(0, 0, 0, 0);
    int count = 0;
    Check(get(mp_annot, &colour.m_c, &count));
    return count;
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
