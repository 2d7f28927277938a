// korvane::PDF::Annots::Movie: a movie shown on a page, its title and
// whether it is to be played. Not a markup annotation; a view like Annot.
#pragma once

#include "Headers/PDF/Annot.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Movie : public Annot {
 public:
  Movie(SDF::Obj d = SDF::Obj()) : Annot(d) { Check(QVX_MovieAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The base's view of the annotation's dictionary only.
  Movie(const Annot& ann) : Annot(ann.GetSDFObj()) {}
  Movie(const Movie& other) : Annot(other) {}
  Movie(QVX_Annot impl) : Annot(impl) {}
  Movie& operator=(const Movie& other) {
    Annot::operator=(other);
    return *this;
  }

  static Movie Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_MovieAnnotCreate(doc.mp_doc, &pos, &result));
    return Movie(result);
  }

  UString GetTitle() const {
    QVX_UString result = nullptr;
    Check(QVX_MovieAnnotGetTitle(mp_annot, &result));
    return UString(result);
  }
  void SetTitle(const UString& title) { Check(QVX_MovieAnnotSetTitle(mp_annot, title.mp_string)); }
  bool IsToBePlayed() const { return Answer(QVX_MovieAnnotIsToBePlayed, mp_annot); }
  void SetToBePlayed(bool isplay = true) { Check(QVX_MovieAnnotSetToBePlayed(mp_annot, isplay ? 1 : 0)); }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
