// korvane::PDF::PageLabel: numbering styles, prefixes and starts of page
// labels, and the titles they give pages.
#include "Headers/PDF/PageLabel.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::UString;
using korvane::PDF::PageLabel;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {
// The shorter forms fill in the defaults: no prefix, start 1.
PageLabel create_style(SDFDoc& doc, PageLabel::Style style) { return PageLabel::Create(doc, style, UString(), 1); }
PageLabel create_prefix(SDFDoc& doc, PageLabel::Style style, const UString& prefix) {
  return PageLabel::Create(doc, style, prefix, 1);
}
}  // namespace

VLM_CLASS(PageLabel) {
  // The object is tried first, so PHP null lands on it and is refused there;
  // a label resource takes the copy before the structure form.
  c.add(overloaded<"new_PageLabel", Ctor<PageLabel>, Ctor<PageLabel, Obj>, Ctor<PageLabel, const PageLabel&>,
                   Ctor<PageLabel, const QVX_pagelabel&>, Ctor<PageLabel, Obj, int>, Ctor<PageLabel, Obj, int, int>>());
  c.add(overloaded<"PageLabel_Create", Function<&create_style>, Function<&create_prefix>,
                   Function<&PageLabel::Create>>());
  c.add(method<"PageLabel_IsValid", &PageLabel::IsValid>());
  c.add(method<"PageLabel_GetLabelTitle", &PageLabel::GetLabelTitle>());
  c.add(method<"PageLabel_SetStyle", &PageLabel::SetStyle>());
  c.add(method<"PageLabel_GetStyle", &PageLabel::GetStyle>());
  c.add(method<"PageLabel_GetPrefix", &PageLabel::GetPrefix>());
  c.add(method<"PageLabel_SetPrefix", &PageLabel::SetPrefix>());
  c.add(method<"PageLabel_GetStart", &PageLabel::GetStart>());
  c.add(method<"PageLabel_SetStart", &PageLabel::SetStart>());
  c.add(method<"PageLabel_GetFirstPageNum", &PageLabel::GetFirstPageNum>());
  c.add(method<"PageLabel_GetLastPageNum", &PageLabel::GetLastPageNum>());
  c.add(method<"PageLabel_GetSDFObj", &PageLabel::GetSDFObj>());

  c.constant("PageLabel_e_decimal", PageLabel::e_decimal);
  c.constant("PageLabel_e_roman_uppercase", PageLabel::e_roman_uppercase);
  c.constant("PageLabel_e_roman_lowercase", PageLabel::e_roman_lowercase);
  c.constant("PageLabel_e_alphabetic_uppercase", PageLabel::e_alphabetic_uppercase);
  c.constant("PageLabel_e_alphabetic_lowercase", PageLabel::e_alphabetic_lowercase);
  c.constant("PageLabel_e_none", PageLabel::e_none);
  c.deletes<PageLabel>();
}

}  // namespace vlm
