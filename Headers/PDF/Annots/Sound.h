// korvane::PDF::Annots::Sound: an icon that carries a sound stream. A view
// like Annot.
#pragma once

#include "Headers/PDF/Annots/Markup.h"
#include "Headers/PDF/Point.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Sound : public Markup {
 public:
  enum Icon : int { e_Speaker = 0, e_Mic, e_Unknown };

  Sound(SDF::Obj d = SDF::Obj()) : Markup(d) { Check(QVX_SoundAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The markup base of the annotation's dictionary only.
  Sound(const Annot& ann) : Markup(ann.GetSDFObj()) {}
  Sound(const Sound& other) : Markup(other) {}
  Sound(QVX_Annot impl) : Markup(impl) {}
  Sound& operator=(const Sound& other) {
    Markup::operator=(other);
    return *this;
  }

  static Sound Create(SDF::SDFDoc& doc, const Rect& pos, Icon icon = e_Speaker) {
    QVX_Annot result = nullptr;
    Check(QVX_SoundAnnotCreate(doc.mp_doc, &pos, &result));
    Check(QVX_SoundAnnotSetIcon(result, icon));
    return Sound(result);
  }
  static Sound Create(SDF::SDFDoc& doc, const Point& pos, Icon icon = e_Speaker) {
    QVX_Annot result = nullptr;
    Check(QVX_SoundAnnotCreateAtPoint(doc.mp_doc, &pos, &result));
    Check(QVX_SoundAnnotSetIcon(result, icon));
    return Sound(result);
  }

  SDF::Obj GetSoundStream() const { return Object(QVX_SoundAnnotGetSoundStream); }
  void SetSoundStream(SDF::Obj icon) { Check(QVX_SoundAnnotSetSoundStream(mp_annot, icon.mp_obj)); }
  Icon GetIcon() const {
    int result = 0;
    Check(QVX_SoundAnnotGetIcon(mp_annot, &result));
    return static_cast<Icon>(result);
  }
  void SetIcon(Icon icon = e_Speaker) { Check(QVX_SoundAnnotSetIcon(mp_annot, icon)); }
  void SetIcon(const char* icon) { Check(QVX_SoundAnnotSetIconName(mp_annot, icon)); }
  // The core's text: valid until the next call on this annotation.
  const char* GetIconName() const {
    const char* result = nullptr;
    Check(QVX_SoundAnnotGetIconName(mp_annot, &result));
    return result;
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
