// korvane::PDF::Bookmark: a view of one item of a document's outline. It
// owns nothing and releases nothing: the item belongs to its document, and
// a bookmark is usable only while that document is open (and until the item
// is deleted). The core keeps the outline's links and counts consistent.
#pragma once

#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/Action.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDoc;

class Bookmark {
 public:
  // A new item of the document with the title, linked nowhere yet (defined
  // after PDFDoc, in PDFDoc.h).
  static Bookmark Create(PDFDoc& in_doc, const UString& in_text);

  // The null handle; no core call.
  Bookmark() : mp_obj(nullptr) {}
  // The view of an outline item's dictionary.
  Bookmark(SDF::Obj in_bookmark_dict) : mp_obj(nullptr) {
    Check(QVX_BookmarkCreateFromObj(in_bookmark_dict.mp_obj, &mp_obj));
  }
  // Takes a handle the core gave out; no core call.
  Bookmark(QVX_Bookmark impl) : mp_obj(impl) {}
  Bookmark(const Bookmark& other) : mp_obj(nullptr) { Check(QVX_BookmarkCopy(other.mp_obj, &mp_obj)); }
  Bookmark& operator=(const Bookmark& other) {
    Check(QVX_BookmarkCopy(other.mp_obj, &mp_obj));
    return *this;
  }

  bool IsValid() const { return Ask(QVX_BookmarkIsValid); }
  bool HasChildren() { return Ask(QVX_BookmarkHasChildren); }

  // ---- Navigation: a bookmark over the null handle where there is no item ----
  Bookmark GetNext() { return Walk(QVX_BookmarkGetNext); }
  Bookmark GetPrev() { return Walk(QVX_BookmarkGetPrev); }
  Bookmark GetFirstChild() { return Walk(QVX_BookmarkGetFirstChild); }
  Bookmark GetLastChild() { return Walk(QVX_BookmarkGetLastChild); }
  Bookmark GetParent() { return Walk(QVX_BookmarkGetParent); }
  Bookmark Find(const UString& in_title) {
    QVX_Bookmark result = nullptr;
    Check(QVX_BookmarkFind(mp_obj, in_title.mp_string, &result));
    return Bookmark(result);
  }

  // ---- Building and editing ----
  Bookmark AddChild(const UString& in_title) { return Added(QVX_BookmarkAddNewChild, in_title); }
  // Links the item in as the last child; gives it back.
  Bookmark AddChild(Bookmark in_bookmark) {
    Check(QVX_BookmarkAddChild(mp_obj, in_bookmark.mp_obj));
    return in_bookmark;
  }
  Bookmark AddNext(const UString& in_title) { return Added(QVX_BookmarkAddNewNext, in_title); }
  void AddNext(Bookmark in_bookmark) { Check(QVX_BookmarkAddNext(mp_obj, in_bookmark.mp_obj)); }
  Bookmark AddPrev(const UString& in_title) { return Added(QVX_BookmarkAddNewPrev, in_title); }
  void AddPrev(Bookmark in_bookmark) { Check(QVX_BookmarkAddPrev(mp_obj, in_bookmark.mp_obj)); }
  void Delete() { Check(QVX_BookmarkDelete(mp_obj)); }
  void Unlink() { Check(QVX_BookmarkUnlink(mp_obj)); }

  // ---- The item ----
  int GetIndent() { return Number(QVX_BookmarkGetIndent); }
  bool IsOpen() { return Ask(QVX_BookmarkIsOpen); }
  void SetOpen(bool in_open) { Check(QVX_BookmarkSetOpen(mp_obj, in_open ? 1 : 0)); }
  int GetOpenCount() { return Number(QVX_BookmarkGetOpenCount); }
  UString GetTitle() {
    QVX_UString result = nullptr;
    Check(QVX_BookmarkGetTitle(mp_obj, &result));
    return UString(result);
  }
  SDF::Obj GetTitleObj() {
    QVX_Obj result = nullptr;
    Check(QVX_BookmarkGetTitleObj(mp_obj, &result));
    return SDF::Obj(result);
  }
  void SetTitle(const UString& title) { Check(QVX_BookmarkSetTitle(mp_obj, title.mp_string)); }
  Action GetAction() {
    QVX_Action result = nullptr;
    Check(QVX_BookmarkGetAction(mp_obj, &result));
    return Action(result);
  }
  void SetAction(Action in_action) { Check(QVX_BookmarkSetAction(mp_obj, in_action.mp_action)); }
  void RemoveAction() { Check(QVX_BookmarkRemoveAction(mp_obj)); }
  int GetFlags() { return Number(QVX_BookmarkGetFlags); }
  void SetFlags(int in_flags) { Check(QVX_BookmarkSetFlags(mp_obj, in_flags)); }
  // Red, green and blue.
  std::vector<double> GetColor() {
    std::vector<double> color(3, 0.0);
    double red = 0, green = 0, blue = 0;
    Check(QVX_BookmarkGetColor(mp_obj, &red, &green, &blue));
    color[0] = red;
    color[1] = green;
    color[2] = blue;
    return color;
  }
  void SetColor(double in_r = 0, double in_g = 0, double in_b = 0) {
    Check(QVX_BookmarkSetColor(mp_obj, in_r, in_g, in_b));
  }
  SDF::Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_BookmarkGetSDFObj(mp_obj, &result));
    return SDF::Obj(result);
  }

  QVX_Bookmark mp_obj;

 private:
  bool Ask(QVX_exception_ (*question)(QVX_Bookmark, QVX_Bool*)) const { return Answer(question, mp_obj); }
  int Number(QVX_exception_ (*question)(QVX_Bookmark, int*)) const {
    int result = 0;
    Check(question(mp_obj, &result));
    return result;
  }
  Bookmark Walk(QVX_exception_ (*step)(QVX_Bookmark, QVX_Bookmark*)) const {
    QVX_Bookmark result = nullptr;
    Check(step(mp_obj, &result));
    return Bookmark(result);
  }
  Bookmark Added(QVX_exception_ (*add)(QVX_Bookmark, QVX_UString, QVX_Bookmark*), const UString& title) {
    QVX_Bookmark result = nullptr;
    Check(add(mp_obj, title.mp_string, &result));
    return Bookmark(result);
  }
};

}  // namespace PDF
}  // namespace korvane

// Bookmark::Create needs the whole PDFDoc.
#include "Headers/PDF/PDFDoc.h"
