// korvane::PDF::Annots::Caret: a place in the text marked with a symbol. A
// view like Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Caret : public Markup {
 public:
  Caret(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_CaretAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  Caret(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  Caret(const Caret& other) : Markup(other) {}
  Caret(QVX_Annot impl) : Markup(impl) {}
  Caret& operator=(const Caret& other) {
    Markup::operator=(other);
    return *this;
  }

  static Caret Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_CaretAnnotCreate(doc.mp_doc, &pos, &result));
    return Caret(result);
  }
  // The padding is set on the new caret; should that fail, the caret stays.
  static Caret Create(SDF::SDFDoc& doc, const Rect& pos, Rect padding) {
    QVX_Annot result = nullptr;
    Check(QVX_CaretAnnotCreate(doc.mp_doc, &pos, &result));
    Check(QVX_MarkupAnnotSetPadding(result, &padding));
    return Caret(result);
  }

  // The core's text: valid until the next call on this annotation.
  const char* GetSymbol() const {
    const char* result = nullptr;
    Check(QVX_CaretAnnotGetSymbol(mp_annot, &result));
    return result;
  }
  void SetSymbol(const char* symbol) { Check(QVX_CaretAnnotSetSymbol(mp_annot, symbol)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
