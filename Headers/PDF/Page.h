// korvane::PDF::Page: a view of one page of a document, exactly one core
// page handle wide (an array of pages is an array of core page handles).
// It owns nothing and releases nothing: the page belongs to its document,
// and a page is usable only while its document is open. A page made from
// the null object is the invalid page, the placeholder of page results.
#pragma once

#include "Headers/Common/Iterator.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/PDF/Rect.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class Annot;
class Field;

class Page {
 public:
  // Any int converts: a value the core does not know is its error.
  enum Box : int { e_media = 0, e_crop = 1, e_bleed = 2, e_trim = 3, e_art = 4 };
  enum Rotate : int { e_0 = 0, e_90 = 1, e_180 = 2, e_270 = 3 };
  // The page's events, numbered after the annotations' (0 to 10).
  enum ActionTriggerEvent : int { e_action_trigger_page_open = 11, e_action_trigger_page_close = 12 };

  Page(SDF::Obj page_dict) : mp_page(nullptr) { Check(QVX_PageCreate(page_dict.mp_obj, &mp_page)); }
  Page(const Page& other) : mp_page(nullptr) { Check(QVX_PageCopy(other.mp_page, &mp_page)); }
  // Takes a handle the core gave out; no core call.
  Page(QVX_Page impl) : mp_page(impl) {}
  Page& operator=(const Page& other) {
    Check(QVX_PageCopy(other.mp_page, &mp_page));
    return *this;
  }

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_PageIsValid(mp_page, &result));
    return result != 0;
  }
  int GetIndex() const {
    int result = 0;
    Check(QVX_PageGetIndex(mp_page, &result));
    return result;
  }
  SDF::Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_PageGetSDFObj(mp_page, &result));
    return SDF::Obj(result);
  }

  // ---- Boxes ----
  Rect GetBox(Box type) const { return Boxed([&](QVX_rect* out) { return QVX_PageGetBox(mp_page, type, out); }); }
  void SetBox(Box type, const Rect& box) const { Check(QVX_PageSetBox(mp_page, type, &box)); }
  Rect GetCropBox() const { return Boxed([&](QVX_rect* out) { return QVX_PageGetCropBox(mp_page, out); }); }
  void SetCropBox(const Rect& box) { Check(QVX_PageSetCropBox(mp_page, &box)); }
  Rect GetMediaBox() const { return Boxed([&](QVX_rect* out) { return QVX_PageGetMediaBox(mp_page, out); }); }
  void SetMediaBox(const Rect& box) { Check(QVX_PageSetMediaBox(mp_page, &box)); }
  Rect GetVisibleContentBox() const {
    return Boxed([&](QVX_rect* out) { return QVX_PageGetVisibleContentBox(mp_page, out); });
  }

  // ---- Rotation, in quarter turns ----
  Rotate GetRotation() const {
    int result = 0;
    Check(QVX_PageGetRotation(mp_page, &result));
    return static_cast<Rotate>(result);
  }
  void SetRotation(Rotate angle) { Check(QVX_PageSetRotation(mp_page, angle)); }
  static Rotate AddRotations(Rotate r0, Rotate r1) { return Turned(QVX_PageAddRotations, r0, r1); }
  static Rotate SubtractRotations(Rotate r0, Rotate r1) { return Turned(QVX_PageSubtractRotations, r0, r1); }
  static int RotationToDegree(Rotate r) {
    int result = 0;
    Check(QVX_PageRotationToDegree(r, &result));
    return result;
  }
  static Rotate DegreeToRotation(int degrees) {
    int result = 0;
    Check(QVX_PageDegreeToRotation(degrees, &result));
    return static_cast<Rotate>(result);
  }

  // ---- Geometry ----
  double GetPageWidth(Box box_type = e_crop) {
    double result = 0;
    Check(QVX_PageGetPageWidth(mp_page, box_type, &result));
    return result;
  }
  double GetPageHeight(Box box_type = e_crop) {
    double result = 0;
    Check(QVX_PageGetPageHeight(mp_page, box_type, &result));
    return result;
  }
  Common::Matrix2D GetDefaultMatrix(bool flip_y = false, Box box_type = e_crop, Rotate angle = e_0) const {
    Common::Matrix2D result;
    Check(QVX_PageGetDefaultMatrix(mp_page, flip_y ? 1 : 0, box_type, angle, &result));
    return result;
  }
  double GetUserUnitSize() const {
    double result = 0;
    Check(QVX_PageGetUserUnitSize(mp_page, &result));
    return result;
  }
  void SetUserUnitSize(double unit_size) { Check(QVX_PageSetUserUnitSize(mp_page, unit_size)); }
  void Scale(double scale) { Check(QVX_PageScale(mp_page, scale)); }

  // ---- Annotations (defined with Annot, Headers/PDF/Annot.h) ----
  SDF::Obj GetAnnots() const;
  unsigned int GetNumAnnots() const;
  Annot GetAnnot(unsigned int index) const;
  void AnnotInsert(unsigned int pos, Annot& annot);
  void AnnotPushBack(Annot& annot);
  void AnnotPushFront(Annot& annot);
  void AnnotRemove(Annot& annot);
  void AnnotRemove(unsigned int index);
  // Flattens the widgets of the field that this page lists (defined with
  // Field, Headers/PDF/Field.h).
  void FlattenField(Field field_to_flatten);

  // ---- Entries: trigger actions, transition, resources, contents ----
  SDF::Obj GetTriggerAction(ActionTriggerEvent trigger) { return Entry(QVX_PageGetTriggerAction, trigger); }
  bool HasTransition() const { return Answer(QVX_PageHasTransition, mp_page); }
  SDF::Obj GetResourceDict() const { return Entry(QVX_PageGetResourceDict); }
  SDF::Obj GetContents() const { return Entry(QVX_PageGetContents); }
  SDF::Obj GetThumb() const { return Entry(QVX_PageGetThumb); }
  SDF::Obj FindInheritedAttribute(const char* attrib) const {
    QVX_Obj result = nullptr;
    Check(QVX_PageFindInheritedAttribute(mp_page, attrib, &result));
    return SDF::Obj(result);
  }

  QVX_Page mp_page;

 private:
  template <class Call>
  static Rect Boxed(Call&& call) {
    Rect result;
    Check(call(&result));
    return result;
  }
  SDF::Obj Entry(QVX_exception_ (*get)(QVX_Page, QVX_Obj*)) const {
    QVX_Obj result = nullptr;
    Check(get(mp_page, &result));
    return SDF::Obj(result);
  }
  SDF::Obj Entry(QVX_exception_ (*get)(QVX_Page, int, QVX_Obj*), int event) const {
    QVX_Obj result = nullptr;
    Check(get(mp_page, event, &result));
    return SDF::Obj(result);
  }
  static Rotate Turned(QVX_exception_ (*call)(int, int, int*), Rotate r0, Rotate r1) {
    int result = 0;
    Check(call(r0, r1, &result));
    return static_cast<Rotate>(result);
  }
};

typedef Common::Iterator<Page> PageIterator;

}  // namespace PDF
}  // namespace korvane

// The annotation methods of Page are defined with Annot.
#include "Headers/PDF/Annot.h"
