// korvane::PDF::Page: identity, boxes, rotation and geometry; its
// annotations, trigger actions, resources, contents, thumbnail and inherited
// attributes.
#include "Headers/PDF/Page.h"

#include "Headers/PDF/Annot.h"
#include "Headers/PDF/Field.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Common::Matrix2D;
using korvane::PDF::Annot;
using korvane::PDF::Page;
using korvane::SDF::Obj;

namespace {
// The invalid page, the page of the null object.
Page invalid_page() { return Page(Obj()); }

// The shorter forms fill in the defaults: the crop box, no flip, no turn.
double width_crop(Page& page) { return page.GetPageWidth(Page::e_crop); }
double height_crop(Page& page) { return page.GetPageHeight(Page::e_crop); }
Matrix2D matrix_0(Page& page) { return page.GetDefaultMatrix(false, Page::e_crop, Page::e_0); }
Matrix2D matrix_1(Page& page, bool flip_y) { return page.GetDefaultMatrix(flip_y, Page::e_crop, Page::e_0); }
Matrix2D matrix_2(Page& page, bool flip_y, Page::Box box) { return page.GetDefaultMatrix(flip_y, box, Page::e_0); }
}  // namespace

VLM_CLASS(Page) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Page", Function<&invalid_page>, Ctor<Page, Obj>, Ctor<Page, const Page&>, Ctor<Page, QVX_Page>>());
  c.add(method<"Page_IsValid", &Page::IsValid>());
  c.add(method<"Page_GetIndex", &Page::GetIndex>());
  c.add(method<"Page_GetSDFObj", &Page::GetSDFObj>());

  c.add(method<"Page_GetBox", &Page::GetBox>());
  c.add(method<"Page_SetBox", &Page::SetBox>());
  c.add(method<"Page_GetCropBox", &Page::GetCropBox>());
  c.add(method<"Page_SetCropBox", &Page::SetCropBox>());
  c.add(method<"Page_GetMediaBox", &Page::GetMediaBox>());
  c.add(method<"Page_SetMediaBox", &Page::SetMediaBox>());
  c.add(method<"Page_GetVisibleContentBox", &Page::GetVisibleContentBox>());

  c.add(method<"Page_GetRotation", &Page::GetRotation>());
  c.add(method<"Page_SetRotation", &Page::SetRotation>());
  c.add(function<"Page_AddRotations", &Page::AddRotations>());
  c.add(function<"Page_SubtractRotations", &Page::SubtractRotations>());
  c.add(function<"Page_RotationToDegree", &Page::RotationToDegree>());
  c.add(function<"Page_DegreeToRotation", &Page::DegreeToRotation>());

  c.add(overloaded<"Page_GetPageWidth", SelfFunction<&width_crop>, Method<&Page::GetPageWidth>>());
  c.add(overloaded<"Page_GetPageHeight", SelfFunction<&height_crop>, Method<&Page::GetPageHeight>>());
  c.add(overloaded<"Page_GetDefaultMatrix", SelfFunction<&matrix_0>, SelfFunction<&matrix_1>, SelfFunction<&matrix_2>,
                   Method<&Page::GetDefaultMatrix>>());
  c.add(method<"Page_GetUserUnitSize", &Page::GetUserUnitSize>());
  c.add(method<"Page_SetUserUnitSize", &Page::SetUserUnitSize>());
  c.add(method<"Page_Scale", &Page::Scale>());
  c.add(method<"Page_GetAnnots", &Page::GetAnnots>());
  c.add(method<"Page_GetNumAnnots", &Page::GetNumAnnots>());
  c.add(method<"Page_GetAnnot", &Page::GetAnnot>());
  c.add(method<"Page_AnnotInsert", &Page::AnnotInsert>());
  c.add(method<"Page_AnnotPushBack", &Page::AnnotPushBack>());
  c.add(method<"Page_AnnotPushFront", &Page::AnnotPushFront>());
  // The annotation is tried first, so PHP null lands on it; an index must be a PHP integer.
  c.add(overloaded<"Page_AnnotRemove", Method<static_cast<void (Page::*)(Annot&)>(&Page::AnnotRemove)>,
                   Method<static_cast<void (Page::*)(unsigned int)>(&Page::AnnotRemove)>>());
  c.add(method<"Page_GetTriggerAction", &Page::GetTriggerAction>());
  c.add(method<"Page_FlattenField", &Page::FlattenField>());
  c.add(method<"Page_HasTransition", &Page::HasTransition>());
  c.add(method<"Page_GetResourceDict", &Page::GetResourceDict>());
  c.add(method<"Page_GetContents", &Page::GetContents>());
  c.add(method<"Page_GetThumb", &Page::GetThumb>());
  c.add(method<"Page_FindInheritedAttribute", &Page::FindInheritedAttribute>());
  // The raw handle: a copy in a box of its own; a handle stored makes the
  // page name another page, with no core call.
  member<"Page_mp_page_set", "Page_mp_page_get", &Page::mp_page>(c);

  c.constant("Page_e_media", Page::e_media);
  c.constant("Page_e_crop", Page::e_crop);
  c.constant("Page_e_bleed", Page::e_bleed);
  c.constant("Page_e_trim", Page::e_trim);
  c.constant("Page_e_art", Page::e_art);
  c.constant("Page_e_0", Page::e_0);
  c.constant("Page_e_90", Page::e_90);
  c.constant("Page_e_180", Page::e_180);
  c.constant("Page_e_270", Page::e_270);
  c.constant("Page_e_action_trigger_page_open", Page::e_action_trigger_page_open);
  c.constant("Page_e_action_trigger_page_close", Page::e_action_trigger_page_close);
  c.deletes<Page>();
  boxes<QVX_Page>();
}

}  // namespace vlm
