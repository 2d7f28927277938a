// korvane::PDF::Annots::Markup: the base of the markup annotations (notes,
// stamps, attachments, sounds, carets, text markup, redactions, shapes,
// lines, ink, free text): title, subject, creation date, opacity, popup,
// border effect, interior colour, content rectangle and padding. A view
// like Annot: one handle, owning nothing, no Create of its own.
#pragma once

#include "Headers/PDF/Annot.h"
#include "Headers/PDF/Annots/Popup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Markup : public Annot {
 public:
  enum BorderEffect : int { e_None = 0, e_Cloudy = 1 };

  Markup(SDF::Obj d = SDF::Obj()) : Annot(d) { Check(QVX_MarkupAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // A view of the annotation's dictionary, without the markup bind call.
  Markup(const Annot& ann) : Annot(ann.GetSDFObj()) {}
  Markup(const Markup& other) : Annot(other) {}
  Markup(QVX_Annot impl) : Annot(impl) {}
  Markup& operator=(const Markup& other) {
    Annot::operator=(other);
    return *this;
  }

  UString GetTitle() { return TextOf(QVX_MarkupAnnotGetTitle); }
  void SetTitle(const UString& title) { Check(QVX_MarkupAnnotSetTitleUString(mp_annot, title.mp_string)); }
  // UTF-8.
  void SetTitle(const char* title) { Check(QVX_MarkupAnnotSetTitle(mp_annot, title)); }
  Popup GetPopup() const {
    QVX_Annot result = nullptr;
    Check(QVX_MarkupAnnotGetPopup(mp_annot, &result));
    return Popup(Annot(result));
  }
  void SetPopup(const Popup& ppup) { Check(QVX_MarkupAnnotSetPopup(mp_annot, ppup.mp_annot)); }
  double GetOpacity() const { return Number(QVX_MarkupAnnotGetOpacity); }
  void SetOpacity(double op) { Check(QVX_MarkupAnnotSetOpacity(mp_annot, op)); }
  UString GetSubject() const { return TextOf(QVX_MarkupAnnotGetSubject); }
  void SetSubject(const UString& contents) { Check(QVX_MarkupAnnotSetSubject(mp_annot, contents.mp_string)); }
  Date GetCreationDates() const { return Filled<Date>(QVX_MarkupAnnotGetCreationDates); }
  void SetCreationDates(const Date& dt) { Check(QVX_MarkupAnnotSetCreationDates(mp_annot, &dt)); }
  BorderEffect GetBorderEffect() const {
    int result = 0;
    Check(QVX_MarkupAnnotGetBorderEffect(mp_annot, &result));
    return static_cast<BorderEffect>(result);
  }
  void SetBorderEffect(BorderEffect effect = e_None) { Check(QVX_MarkupAnnotSetBorderEffect(mp_annot, effect)); }
  double GetBorderEffectIntensity() const { return Number(QVX_MarkupAnnotGetBorderEffectIntensity); }
  void SetBorderEffectIntensity(double intensity = 0) {
    Check(QVX_MarkupAnnotSetBorderEffectIntensity(mp_annot, intensity));
  }
  ColorPt GetInteriorColor() const { return Colour(QVX_MarkupAnnotGetInteriorColor); }
  int GetInteriorColorCompNum() const {
    int result = 0;
    Check(QVX_MarkupAnnotGetInteriorColorCompNum(mp_annot, &result));
    return result;
  }
  void SetInteriorColor(const ColorPt& c, int CompNum) {
    Check(QVX_MarkupAnnotSetInteriorColor(mp_annot, &c.m_c, CompNum));
  }
  Rect GetContentRect() const { return Filled<Rect>(QVX_MarkupAnnotGetContentRect); }
  void SetContentRect(const Rect& cr) { Check(QVX_MarkupAnnotSetContentRect(mp_annot, &cr)); }
  // x1, y1, x2, y2: the left, bottom, right and top differences from /Rect.
  Rect GetPadding() const { return Filled<Rect>(QVX_MarkupAnnotGetPadding); }
  void SetPadding(const Rect& rd) { Check(QVX_MarkupAnnotSetPadding(mp_annot, &rd)); }
  void SetPadding(double rd) { SetPadding(Rect(rd, rd, rd, rd)); }

 private:
  double Number(QVX_exception_ (*get)(QVX_Annot, double*)) const {
    double result = 0;
    Check(get(mp_annot, &result));
    return result;
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
