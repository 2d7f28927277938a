// korvane::PDF::PageLabel: how a run of pages is numbered for display (a
// style, a prefix, the number of its first page). A label is the core's
// plain structure itself: it names the label's dictionary and the pages it
// covers, and releases nothing; the dictionary belongs to its document.
// Every method is one core call on the structure.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

class PageLabel : public QVX_pagelabel {
 public:
  // Any int converts: a style the core does not know is its error.
  enum Style : int {
    e_decimal = 0,
    e_roman_uppercase = 1,
    e_roman_lowercase = 2,
    e_alphabetic_uppercase = 3,
    e_alphabetic_lowercase = 4,
    e_none = 5,
  };

  // With the defaults: no label (the core accepts the null object).
  PageLabel(SDF::Obj l = SDF::Obj(static_cast<QVX_Obj>(nullptr)), int first_page = -1, int last_page = -1)
      : QVX_pagelabel() {
    Check(QVX_PageLabelCreateFromObj(l.mp_obj, first_page, last_page, this));
  }
  // A word-for-word copy of a structure; no core call.
  PageLabel(const QVX_pagelabel& impl) : QVX_pagelabel(impl) {}
  PageLabel(const PageLabel& other) : QVX_pagelabel() { Check(QVX_PageLabelAssign(this, &other)); }
  PageLabel& operator=(const PageLabel& other) {
    Check(QVX_PageLabelAssign(this, &other));
    return *this;
  }

  // A new label dictionary in the document.
  static PageLabel Create(SDF::SDFDoc& doc, Style style, const UString& prefix = UString(), int start_at = 1) {
    QVX_pagelabel result{};
    Check(QVX_PageLabelCreate(doc.mp_doc, style, prefix.mp_string, start_at, &result));
    return PageLabel(result);
  }

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_PageLabelIsValid(this, &result));
    return result != 0;
  }
  UString GetLabelTitle(int page_num) {
    QVX_UString result = nullptr;
    Check(QVX_PageLabelGetLabelTitle(this, page_num, &result));
    return UString(result);
  }
  void SetStyle(Style style) { Check(QVX_PageLabelSetStyle(this, style)); }
  Style GetStyle() const {
    int result = 0;
    Check(QVX_PageLabelGetStyle(this, &result));
    return static_cast<Style>(result);
  }
  UString GetPrefix() const {
    QVX_UString result = nullptr;
    Check(QVX_PageLabelGetPrefix(this, &result));
    return UString(result);
  }
  void SetPrefix(const UString& prefix) { Check(QVX_PageLabelSetPrefix(this, prefix.mp_string)); }
  int GetStart() const {
    int result = 0;
    Check(QVX_PageLabelGetStart(this, &result));
    return result;
  }
  void SetStart(int start_at) { Check(QVX_PageLabelSetStart(this, start_at)); }
  int GetFirstPageNum() {
    int result = 0;
    Check(QVX_PageLabelGetFirstPageNum(this, &result));
    return result;
  }
  int GetLastPageNum() {
    int result = 0;
    Check(QVX_PageLabelGetLastPageNum(this, &result));
    return result;
  }
  SDF::Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_PageLabelGetSDFObj(this, &result));
    return SDF::Obj(result);
  }
};

static_assert(sizeof(PageLabel) == sizeof(QVX_pagelabel), "a label is its structure");
static_assert(sizeof(QVX_pagelabel) == 2 * sizeof(void*), "the structure is two machine words");

}  // namespace PDF
}  // namespace korvane
