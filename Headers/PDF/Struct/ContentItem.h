// korvane::PDF::Struct::ContentItem: a kid of a structure element that is
// no element itself, held by value as the core's two-word structure
// (mp_item): a marked-content reference, a bare marked-content identifier,
// or a reference to a whole object. Every core call gets the address of
// mp_item; nothing is owned or released, and an item is usable while its
// document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/PDF/Page.h"
#include "Headers/PDF/Struct/SElement.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {
namespace Struct {

class ContentItem {
 public:
  // The kinds of content items.
  enum Type : int { e_MCR = 0, e_MCID = 1, e_OBJR = 2, e_Unknown = 3 };

  // Copies the two words; no core call.
  ContentItem(QVX_ContentItem impl) : mp_item(impl) {}
  // The core copies the words: source first, destination second.
  ContentItem(const ContentItem& other) : mp_item{} { Check(QVX_ContentItemCopy(&other.mp_item, &mp_item)); }
  // Nothing assigns one content item to another.
  ContentItem& operator=(const ContentItem&) = delete;

  Type GetType() const { return static_cast<Type>(Number(QVX_ContentItemGetType)); }
  SElement GetParent() {
    QVX_SElement result{};
    Check(QVX_ContentItemGetParent(&mp_item, &result));
    return SElement(result);
  }
  Page GetPage() {
    QVX_Page result = nullptr;
    Check(QVX_ContentItemGetPage(&mp_item, &result));
    return Page(result);
  }
  SDF::Obj GetSDFObj() const { return Got(QVX_ContentItemGetSDFObj); }
  int GetMCID() const { return Number(QVX_ContentItemGetMCID); }
  SDF::Obj GetContainingStm() const { return Got(QVX_ContentItemGetContainingStm); }
  SDF::Obj GetStmOwner() const { return Got(QVX_ContentItemGetStmOwner); }
  SDF::Obj GetRefObj() const { return Got(QVX_ContentItemGetRefObj); }

  QVX_ContentItem mp_item;

 private:
  int Number(QVX_exception_ (*get)(const QVX_ContentItem*, int*)) const {
    int result = 0;
    Check(get(&mp_item, &result));
    return result;
  }
  SDF::Obj Got(QVX_exception_ (*get)(const QVX_ContentItem*, QVX_Obj*)) const {
    return SDF::MadeObj([&](QVX_Obj* out) { return get(&mp_item, out); });
  }
};

inline ContentItem SElement::GetAsContentItem(int index) const {
  QVX_ContentItem result{};
  Check(QVX_SElementGetAsContentItem(&mp_elem, index, &result));
  return ContentItem(result);
}

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane
