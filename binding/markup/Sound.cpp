// korvane::PDF::Annots::Sound: sound annotations, their icon and sound
// stream.
#include "Headers/PDF/Annots/Sound.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Point;
using korvane::PDF::Rect;
using korvane::PDF::Annots::Sound;
using korvane::SDF::SDFDoc;

namespace {
// The shorter forms fill in the speaker icon.
Sound create_at_rect(SDFDoc& doc, const Rect& pos) { return Sound::Create(doc, pos); }
// Needed beside create_at_rect because the type of pos selects the overload of Sound::Create whose
// default icon is filled in.
Sound create_at_point(SDFDoc& doc, const Point& pos) { return Sound::Create(doc, pos); }
void icon_speaker(Sound& s) { s.SetIcon(); }
}  // namespace

VLM_CLASS(Sound) {
  c.add(view_constructors_or_none<"new_Sound", Sound>());
  // Two arguments try the rectangle wrapper and then the point one; three try the point overload
  // before the rectangle. A position that both kinds accept would therefore go to a different
  // overload once an icon follows it.
  c.add(overloaded<"Sound_Create", Function<&create_at_rect>, Function<&create_at_point>,
                   Function<static_cast<Sound (*)(SDFDoc&, const Point&, Sound::Icon)>(&Sound::Create)>,
                   Function<static_cast<Sound (*)(SDFDoc&, const Rect&, Sound::Icon)>(&Sound::Create)>>());
  c.add(method<"Sound_GetSoundStream", &Sound::GetSoundStream>());
  c.add(method<"Sound_SetSoundStream", &Sound::SetSoundStream>());
  c.add(method<"Sound_GetIcon", &Sound::GetIcon>());
  c.add(method<"Sound_GetIconName", &Sound::GetIconName>());
  // Only icon_speaker takes the sound alone; the enum and string overloads take equally many
  // arguments and are told apart by the kind of the value.
  c.add(overloaded<"Sound_SetIcon", SelfFunction<&icon_speaker>,
                   Method<static_cast<void (Sound::*)(Sound::Icon)>(&Sound::SetIcon)>,
                   Method<static_cast<void (Sound::*)(const char*)>(&Sound::SetIcon)>>());

  c.constant("Sound_e_Speaker", Sound::e_Speaker);
  c.constant("Sound_e_Mic", Sound::e_Mic);
  c.constant("Sound_e_Unknown", Sound::e_Unknown);
  c.deletes<Sound>();
}

}  // namespace vlm
