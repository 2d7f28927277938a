// korvane::PDF::Struct::SElement: one element of a document's logical
// structure tree, held by value as the core's two-word structure
// (mp_elem): its structure type, its kids (elements and content items),
// its parent and tree root, its title, identifier and replacement texts.
// Every core call gets the address of mp_elem; nothing is owned or
// released, and an element is usable while its document is open. Elements
// come from the tree root, from other elements and content items, from
// Create, and from page content (Element::GetParentStructElement).
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/Page.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDoc;

namespace Struct {

class STree;
class ContentItem;

class SElement {
 public:
  // A new element of the structure type in the document, in no tree yet.
  static SElement Create(PDFDoc& doc, const char* struct_type);

  // The element whose dictionary is `dict`; the null object gives the
  // invalid element (the core is asked either way).
  SElement(SDF::Obj dict = SDF::Obj()) { Check(QVX_SElementCreate(dict.mp_obj, &mp_elem)); }
  // Copies the two words; no core call.
  SElement(QVX_SElement impl) : mp_elem(impl) {}
  // The core copies the words: destination first, source second.
  SElement(const SElement& other) : mp_elem{} { Check(QVX_SElementAssign(&mp_elem, &other.mp_elem)); }
  SElement& operator=(const SElement& other) {
    Check(QVX_SElementAssign(&mp_elem, &other.mp_elem));
    return *this;
  }

  // Makes `kid` a kid of this element: before `insert_before`, or at the
  // end for -1.
  void Insert(SElement& kid, int insert_before) { Check(QVX_SElementInsert(&mp_elem, &kid.mp_elem, insert_before)); }
  // A new content item of this element for marked content on the page;
  // gives its marked-content identifier.
  int CreateContentItem(PDFDoc& doc, Page& page, int insert_before = -1);

  bool IsValid() const { return Ask(QVX_SElementIsValid); }
  // The structure type; null when there is none. The core keeps the text.
  const char* GetType() const {
    const char* result = nullptr;
    Check(QVX_SElementGetType(&mp_elem, &result));
    return result;
  }
  int GetNumKids() const {
    int result = 0;
    Check(QVX_SElementGetNumKids(&mp_elem, &result));
    return result;
  }
  bool IsContentItem(int index) const {
    QVX_Bool result = 0;
    Check(QVX_SElementIsContentItem(&mp_elem, index, &result));
    return result != 0;
  }
  // (Defined with ContentItem, in ContentItem.h.)
  ContentItem GetAsContentItem(int index) const;
  SElement GetAsStructElem(int index) const {
    QVX_SElement result{};
    Check(QVX_SElementGetAsStructElem(&mp_elem, index, &result));
    return SElement(result);
  }
  SElement GetParent() const {
    QVX_SElement result{};
    Check(QVX_SElementGetParent(&mp_elem, &result));
    return SElement(result);
  }
  STree GetStructTreeRoot() const;

  bool HasTitle() const { return Ask(QVX_SElementHasTitle); }
  UString GetTitle() const { return Text(QVX_SElementGetTitle); }
  SDF::Obj GetID() const { return Got(QVX_SElementGetID); }
  bool HasActualText() const { return Ask(QVX_SElementHasActualText); }
  UString GetActualText() const { return Text(QVX_SElementGetActualText); }
  bool HasAlt() const { return Ask(QVX_SElementHasAlt); }
  UString GetAlt() const { return Text(QVX_SElementGetAlt); }
  SDF::Obj GetSDFObj() const { return Got(QVX_SElementGetSDFObj); }

  QVX_SElement mp_elem;

 private:
  bool Ask(QVX_exception_ (*question)(const QVX_SElement*, QVX_Bool*)) const {
    QVX_Bool result = 0;
    Check(question(&mp_elem, &result));
    return result != 0;
  }
  UString Text(QVX_exception_ (*get)(const QVX_SElement*, QVX_UString*)) const {
    QVX_UString result = nullptr;
    Check(get(&mp_elem, &result));
    return UString(result);
  }
  SDF::Obj Got(QVX_exception_ (*get)(const QVX_SElement*, QVX_Obj*)) const {
    return SDF::MadeObj([&](QVX_Obj* out) { return get(&mp_elem, out); });
  }
};

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane

// The bodies that need the whole PDFDoc and STree; ContentItem, which
// GetAsContentItem needs.
#include "Headers/PDF/PDFDoc.h"
#include "Headers/PDF/Struct/ContentItem.h"
#include "Headers/PDF/Struct/STree.h"

namespace korvane {
namespace PDF {
namespace Struct {

inline SElement SElement::Create(PDFDoc& doc, const char* struct_type) {
  QVX_SElement result{};
  Check(QVX_SElementCreateFromPDFDoc(doc.mp_doc, struct_type, &result));
  return SElement(result);
}

inline int SElement::CreateContentItem(PDFDoc& doc, Page& page, int insert_before) {
  int result = 0;
  Check(QVX_SElementCreateContentItem(&mp_elem, doc.mp_doc, page.mp_page, insert_before, &result));
  return result;
}

inline STree SElement::GetStructTreeRoot() const {
  QVX_STree result = nullptr;
  Check(QVX_SElementGetStructTreeRoot(&mp_elem, &result));
  return STree(result);
}

inline void STree::Insert(SElement& kid, int pos) { Check(QVX_STreeInsert(mp_tree, &kid.mp_elem, pos)); }

inline SElement STree::GetKid(int index) {
  QVX_SElement result{};
  Check(QVX_STreeGetKid(mp_tree, index, &result));
  return SElement(result);
}

inline SElement STree::GetElement(const char* id_buf, int id_buf_sz) {
  QVX_SElement result{};
  Check(QVX_STreeGetElement(mp_tree, id_buf, id_buf_sz, &result));
  return SElement(result);
}

}  // namespace Struct
}  // namespace PDF
}  // namespace korvane
