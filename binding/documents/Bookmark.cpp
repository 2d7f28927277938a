// korvane::PDF::Bookmark: the items of a document's outline, walked,
// found by title, built and edited, with their title, action, open state,
// flags and colour.
#include "Headers/PDF/Bookmark.h"

#include "binding/runtime/Declare.h"

#include <vector>

namespace vlm {
using korvane::UString;
using korvane::PDF::Bookmark;
using korvane::SDF::Obj;

namespace {
// The colour crosses as a PHP array of three floats under keys 0, 1, 2.
struct Floats {
  std::vector<double> values;
};
}  // namespace

template <>
struct Result<Floats> {
  static bool put(zval* rv, Floats& floats) {
    _array_init(rv, 0);
    for (double value : floats.values) add_next_index_double(rv, value);
    return true;
  }
};

namespace {
Floats get_color(Bookmark& bookmark) { return Floats{bookmark.GetColor()}; }
// The shorter forms fill in 0.0 for the components left out.
void color_0(Bookmark& bookmark) { bookmark.SetColor(0, 0, 0); }
void color_1(Bookmark& bookmark, double red) { bookmark.SetColor(red, 0, 0); }
void color_2(Bookmark& bookmark, double red, double green) { bookmark.SetColor(red, green, 0); }
}  // namespace

VLM_CLASS(Bookmark) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Bookmark", Ctor<Bookmark>, Ctor<Bookmark, Obj>, Ctor<Bookmark, const Bookmark&>,
                   Ctor<Bookmark, QVX_Bookmark>>());
  c.add(function<"Bookmark_Create", &Bookmark::Create>());
  c.add(method<"Bookmark_IsValid", &Bookmark::IsValid>());
  c.add(method<"Bookmark_HasChildren", &Bookmark::HasChildren>());
  c.add(method<"Bookmark_GetNext", &Bookmark::GetNext>());
  c.add(method<"Bookmark_GetPrev", &Bookmark::GetPrev>());
  c.add(method<"Bookmark_GetFirstChild", &Bookmark::GetFirstChild>());
  c.add(method<"Bookmark_GetLastChild", &Bookmark::GetLastChild>());
  c.add(method<"Bookmark_GetParent", &Bookmark::GetParent>());
  c.add(method<"Bookmark_Find", &Bookmark::Find>());
  // The item form first (PHP null lands on it); a PHP string is a title.
  c.add(overloaded<"Bookmark_AddChild", Method<static_cast<Bookmark (Bookmark::*)(Bookmark)>(&Bookmark::AddChild)>,
                   Method<static_cast<Bookmark (Bookmark::*)(const UString&)>(&Bookmark::AddChild)>>());
  c.add(overloaded<"Bookmark_AddNext", Method<static_cast<void (Bookmark::*)(Bookmark)>(&Bookmark::AddNext)>,
                   Method<static_cast<Bookmark (Bookmark::*)(const UString&)>(&Bookmark::AddNext)>>());
  c.add(overloaded<"Bookmark_AddPrev", Method<static_cast<void (Bookmark::*)(Bookmark)>(&Bookmark::AddPrev)>,
                   Method<static_cast<Bookmark (Bookmark::*)(const UString&)>(&Bookmark::AddPrev)>>());
  c.add(method<"Bookmark_Delete", &Bookmark::Delete>());
  c.add(method<"Bookmark_Unlink", &Bookmark::Unlink>());
  c.add(method<"Bookmark_GetIndent", &Bookmark::GetIndent>());
  c.add(method<"Bookmark_IsOpen", &Bookmark::IsOpen>());
  c.add(method<"Bookmark_SetOpen", &Bookmark::SetOpen>());
  c.add(method<"Bookmark_GetOpenCount", &Bookmark::GetOpenCount>());
  c.add(method<"Bookmark_GetTitle", &Bookmark::GetTitle>());
  c.add(method<"Bookmark_GetTitleObj", &Bookmark::GetTitleObj>());
  c.add(method<"Bookmark_SetTitle", &Bookmark::SetTitle>());
  c.add(method<"Bookmark_GetAction", &Bookmark::GetAction>());
  c.add(method<"Bookmark_SetAction", &Bookmark::SetAction>());
  c.add(method<"Bookmark_RemoveAction", &Bookmark::RemoveAction>());
  c.add(method<"Bookmark_GetFlags", &Bookmark::GetFlags>());
  c.add(method<"Bookmark_SetFlags", &Bookmark::SetFlags>());
  c.add(flat<"Bookmark_GetColor", SelfFunction<&get_color>>());
  c.add(overloaded<"Bookmark_SetColor", SelfFunction<&color_0>, SelfFunction<&color_1>, SelfFunction<&color_2>,
                   Method<&Bookmark::SetColor>>());
  c.add(method<"Bookmark_GetSDFObj", &Bookmark::GetSDFObj>());
  member<"Bookmark_mp_obj_set", "Bookmark_mp_obj_get", &Bookmark::mp_obj>(c);
  c.deletes<Bookmark>();
  boxes<QVX_Bookmark>();
}

}  // namespace vlm
