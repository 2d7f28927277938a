// korvane::PDF::Annots::Text: notes, their icon, open flag, state and state
// model.
#include "Headers/PDF/Annots/Text.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::Point;
using korvane::PDF::Rect;
using korvane::PDF::Annots::Text;
using korvane::SDF::SDFDoc;

namespace {
// The shorter forms fill in the defaults: no contents (the rectangle form
// writes the empty text, the point form none), the note icon, the empty state.
Text create_at_rect(SDFDoc& doc, const Rect& pos) { return Text::Create(doc, pos); }
// The type of pos decides which overload of Text::Create runs, so the two short forms cannot share
// one wrapper.
Text create_at_point(SDFDoc& doc, const Point& pos) { return Text::Create(doc, pos); }
void icon_note(Text& t) { t.SetIcon(); }
// SetState has a single overload but still needs this wrapper, since its default argument is lost
// once it is bound by pointer.
void state_empty(Text& t) { t.SetState(); }
}  // namespace

VLM_CLASS(Text) {
  c.add(view_constructors_or_none<"new_Text", Text>());
  // The short pair tries the rectangle first, the long pair the point. Changing either order can
  // change which overload receives a position that both kinds accept.
  c.add(overloaded<"Text_Create", Function<&create_at_rect>, Function<&create_at_point>,
                   Function<static_cast<Text (*)(SDFDoc&, const Point&, const UString&)>(&Text::Create)>,
                   Function<static_cast<Text (*)(SDFDoc&, const Rect&, const UString&)>(&Text::Create)>>());
  c.add(method<"Text_IsOpen", &Text::IsOpen>());
  c.add(method<"Text_SetOpen", &Text::SetOpen>());
  c.add(method<"Text_GetIcon", &Text::GetIcon>());
  c.add(method<"Text_GetIconName", &Text::GetIconName>());
  // With the note alone icon_note runs; with one value more the enum form is tried before the
  // string form.
  c.add(overloaded<"Text_SetIcon", SelfFunction<&icon_note>,
                   Method<static_cast<void (Text::*)(Text::Icon)>(&Text::SetIcon)>,
                   Method<static_cast<void (Text::*)(const char*)>(&Text::SetIcon)>>());
  c.add(method<"Text_GetState", &Text::GetState>());
  // Passing the note alone sets the empty state through state_empty; a second argument is handed
  // to SetState.
  c.add(overloaded<"Text_SetState", SelfFunction<&state_empty>, Method<&Text::SetState>>());
  c.add(method<"Text_GetStateModel", &Text::GetStateModel>());
  // Unlike SetState this has no shorter form, so a script must pass the model.
  c.add(method<"Text_SetStateModel", &Text::SetStateModel>());

  c.constant("Text_e_Comment", Text::e_Comment);
  c.constant("Text_e_Key", Text::e_Key);
  c.constant("Text_e_Help", Text::e_Help);
  c.constant("Text_e_NewParagraph", Text::e_NewParagraph);
  c.constant("Text_e_Paragraph", Text::e_Paragraph);
  c.constant("Text_e_Insert", Text::e_Insert);
  c.constant("Text_e_Note", Text::e_Note);
  c.constant("Text_e_Unknown", Text::e_Unknown);
  c.deletes<Text>();
}

}  // namespace vlm
