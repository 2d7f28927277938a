// korvane::PDF::Struct::SElement: structure elements, made, inserted,
// walked (kids, parent, tree root), with content items for page content,
// and their titles, identifiers and replacement texts.
#include "Headers/PDF/Struct/SElement.h"

#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::PDF::PDFDoc;
using korvane::PDF::Page;
using korvane::PDF::Struct::SElement;
using korvane::SDF::Obj;

namespace {
// The shorter form appends the content item.
int content_item_at_end(SElement& element, PDFDoc& doc, Page& page) { return element.CreateContentItem(doc, page); }
}  // namespace

VLM_CLASS(SElement) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_SElement", Ctor<SElement>, Ctor<SElement, Obj>, Ctor<SElement, const SElement&>,
                   Ctor<SElement, QVX_SElement>>());
  c.add(function<"SElement_Create", &SElement::Create>());
  c.add(method<"SElement_Insert", &SElement::Insert>());
  c.add(overloaded<"SElement_CreateContentItem", SelfFunction<&content_item_at_end>,
                   Method<&SElement::CreateContentItem>>());
  c.add(method<"SElement_IsValid", &SElement::IsValid>());
  c.add(method<"SElement_GetType", &SElement::GetType>());
  c.add(method<"SElement_GetNumKids", &SElement::GetNumKids>());
  c.add(method<"SElement_IsContentItem", &SElement::IsContentItem>());
  c.add(method<"SElement_GetAsContentItem", &SElement::GetAsContentItem>());
  c.add(method<"SElement_GetAsStructElem", &SElement::GetAsStructElem>());
  c.add(method<"SElement_GetParent", &SElement::GetParent>());
  c.add(method<"SElement_GetStructTreeRoot", &SElement::GetStructTreeRoot>());
  c.add(method<"SElement_HasTitle", &SElement::HasTitle>());
  c.add(method<"SElement_GetTitle", &SElement::GetTitle>());
  c.add(method<"SElement_GetID", &SElement::GetID>());
  c.add(method<"SElement_HasActualText", &SElement::HasActualText>());
  c.add(method<"SElement_GetActualText", &SElement::GetActualText>());
  c.add(method<"SElement_HasAlt", &SElement::HasAlt>());
  c.add(method<"SElement_GetAlt", &SElement::GetAlt>());
  c.add(method<"SElement_GetSDFObj", &SElement::GetSDFObj>());
  // The two words: a copy in a box of their own; words stored make the
  // element name another one, with no core call.
  member<"SElement_mp_elem_set", "SElement_mp_elem_get", &SElement::mp_elem>(c);
  c.deletes<SElement>();
  boxes<QVX_SElement>();
}

}  // namespace vlm
