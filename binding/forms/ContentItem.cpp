// korvane::PDF::Struct::ContentItem: the kids of structure elements that
// are no elements: their kind, parent, page, dictionary, marked-content
// identifier, containing stream, stream owner and referenced object.
#include "Headers/PDF/Struct/ContentItem.h"

#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::PDF::Struct::ContentItem;

VLM_CLASS(ContentItem) {
  // The copy is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_ContentItem", Ctor<ContentItem, const ContentItem&>, Ctor<ContentItem, QVX_ContentItem>>());
  c.add(method<"ContentItem_GetType", &ContentItem::GetType>());
  c.add(method<"ContentItem_GetParent", &ContentItem::GetParent>());
  c.add(method<"ContentItem_GetPage", &ContentItem::GetPage>());
  c.add(method<"ContentItem_GetSDFObj", &ContentItem::GetSDFObj>());
  c.add(method<"ContentItem_GetMCID", &ContentItem::GetMCID>());
  c.add(method<"ContentItem_GetContainingStm", &ContentItem::GetContainingStm>());
  c.add(method<"ContentItem_GetStmOwner", &ContentItem::GetStmOwner>());
  c.add(method<"ContentItem_GetRefObj", &ContentItem::GetRefObj>());
  member<"ContentItem_mp_item_set", "ContentItem_mp_item_get", &ContentItem::mp_item>(c);
  c.constant("ContentItem_e_MCR", ContentItem::e_MCR);
  c.constant("ContentItem_e_MCID", ContentItem::e_MCID);
  c.constant("ContentItem_e_OBJR", ContentItem::e_OBJR);
  c.constant("ContentItem_e_Unknown", ContentItem::e_Unknown);
  c.deletes<ContentItem>();
  boxes<QVX_ContentItem>();
}

}  // namespace vlm
