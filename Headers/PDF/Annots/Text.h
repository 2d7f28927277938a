// korvane::PDF::Annots::Text: a note, shown as an icon, with its open flag,
// state and state model. A view like Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/Point.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Text : public Markup {
 public:
  enum Icon : int { e_Comment = 0, e_Key, e_Help, e_NewParagraph, e_Paragraph, e_Insert, e_Note, e_Unknown };

  Text(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_TextAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  Text(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  Text(const Text& other) : Markup(other) {}
  Text(QVX_Annot impl) : Markup(impl) {}
  Text& operator=(const Text& other) {
    Markup::operator=(other);
    return *this;
  }

  // The rectangle form always sets the contents, the empty text included.
  static Text Create(SDF::SDFDoc& doc, const Rect& pos, const UString& contents = UString()) {
    QVX_Annot result = nullptr;
    Check(QVX_TextAnnotCreate(doc.mp_doc, &pos, &result));
    Check(QVX_AnnotSetContents(result, contents.mp_string));
    return Text(result);
  }
  // The point form sets the contents only when there are some.
  static Text Create(SDF::SDFDoc& doc, const Point& pos, const UString& contents = UString()) {
    QVX_Annot result = nullptr;
    Check(QVX_TextAnnotCreateAtPoint(doc.mp_doc, &pos, &result));
    if (contents.GetLength() > 0) Check(QVX_AnnotSetContents(result, contents.mp_string));
    return Text(result);
  }

  bool IsOpen() const { return Answer(QVX_TextAnnotIsOpen, mp_annot); }
  void SetOpen(bool isopen) { Check(QVX_TextAnnotSetOpen(mp_annot, isopen ? 1 : 0)); }
  Icon GetIcon() const {
    int result = 0;
    Check(QVX_TextAnnotGetIcon(mp_annot, &result));
    return static_cast<Icon>(result);
  }
  void SetIcon(Icon icon = e_Note) { Check(QVX_TextAnnotSetIcon(mp_annot, icon)); }
  void SetIcon(const char* icon) { Check(QVX_TextAnnotSetIconName(mp_annot, icon)); }
  // The core's text: valid until the next call on this annotation.
  const char* GetIconName() const {
    const char* result = nullptr;
    Check(QVX_TextAnnotGetIconName(mp_annot, &result));
    return result;
  }
  UString GetState() const { return TextOf(QVX_TextAnnotGetState); }
  void SetState(const UString& state = UString()) { Check(QVX_TextAnnotSetState(mp_annot, state.mp_string)); }
  UString GetStateModel() const { return TextOf(QVX_TextAnnotGetStateModel); }
  void SetStateModel(const UString& sm) { Check(QVX_TextAnnotSetStateModel(mp_annot, sm.mp_string)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
