// korvane::PDF::Annot: a view of one annotation dictionary of a document,
// exactly one core annotation handle wide (an array of annotations is an
// array of core handles), and the base of every annotation class. It owns
// nothing and releases nothing; copies ask the core for the same view. An
// annotation is usable only while its document is open. Nested: the border
// style, which owns its core object.
#pragma once

#include <cstddef>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/ColorPt.h"
#include "Headers/PDF/Date.h"
#include "Headers/PDF/Page.h"
#include "Headers/PDF/Rect.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

// Most members follow one pattern: a local result starts at zero or null, the core call fills it
// through its address, and Check throws if the core reports an error, so a result is returned only
// after a successful call. The protected helpers hold that pattern for the kinds of result that
// recur, and derived classes such as FreeText reuse them with their own core calls.
class Annot {
 public:
  // Any int converts: a value outside a table is the core's error.
  enum Type : int {
    // The values cross to the core as plain numbers, so the order is fixed. An entry added in the
    // middle would shift all later ones; e_Widget, for instance, must stay 19.
    e_Text = 0,
    e_Link,
    e_FreeText,
    e_Line,
    e_Square,
    e_Circle,
    e_Polygon,
    e_Polyline,
    e_Highlight,
    e_Underline,
    e_Squiggly,
    e_StrikeOut,
    e_Stamp,
    e_Caret,
    e_Ink,
    e_Popup,
    e_FileAttachment,
    e_Sound,
    e_Movie,
    e_Widget,
    e_Screen,
    e_PrinterMark,
    e_TrapNet,
    e_Watermark,
    e_3D,
    e_Redact,
    e_Projection,
    e_RichMedia,
    e_Unknown
  };
  // Flags by index: flag n is bit 1 << n of /F.
  enum Flag : int {
    // GetFlag and SetFlag take the index, not the mask. e_print is 2 and stands for bit 1 << 2 =
    // 4; passing 4 would select e_no_rotate instead.
    e_invisible = 0,
    e_hidden,
    e_print,
    e_no_zoom,
    e_no_rotate,
    e_no_view,
    e_read_only,
    e_locked,
    e_toggle_no_view,
    e_locked_contents
  };
  enum ActionTriggerEvent : int {
    e_action_trigger_activate = 0,
    e_action_trigger_annot_enter,
    e_action_trigger_annot_exit,
    e_action_trigger_annot_down,
    e_action_trigger_annot_up,
    e_action_trigger_annot_focus,
    e_action_trigger_annot_blur,
    e_action_trigger_annot_page_open,
    e_action_trigger_annot_page_close,
    e_action_trigger_annot_page_visible,
    e_action_trigger_annot_page_invisible
  };
  // The appearance kinds.
  enum AnnotationState : int { e_normal = 0, e_rollover = 1, e_down = 2 };

  // How a border is drawn; owns its core border style, released when the
  // object goes (or by Destroy). No two objects hold one core object.
  class BorderStyle {
   public:
    enum Style : int { e_solid = 0, e_dashed, e_beveled, e_inset, e_underline };

    // Holds no core object until one is assigned; the destructor then has nothing to release.
    BorderStyle() : mp_bs(nullptr) {}
    BorderStyle(Style s, double b_width, double b_hr = 0, double b_vr = 0) : mp_bs(nullptr) {
      Check(QVX_AnnotBorderStyleCreate(s, b_width, b_hr, b_vr, &mp_bs));
    }
    // An empty dash list goes to the core as a null pointer with count 0, because data() of an
    // empty vector is not a pointer to rely on. A list of {3, 2} goes as its data with count 2.
    BorderStyle(Style s, double b_width, double b_hr, double b_vr, const std::vector<double>& b_dash) : mp_bs(nullptr) {
      Check(QVX_AnnotBorderStyleCreateWithDashPattern(s, b_width, b_hr, b_vr, b_dash.empty() ? nullptr : b_dash.data(),
                                                      static_cast<int>(b_dash.size()), &mp_bs));
    }
    // The core makes a second object. Copying the handle itself would make both destructors
    // release the same one.
    BorderStyle(const BorderStyle& other) : mp_bs(nullptr) { Check(QVX_AnnotBorderStyleCopy(other.mp_bs, &mp_bs)); }
    // Adopts a core border style: it is released with this object.
    BorderStyle(QVX_AnnotBorderStyle impl) : mp_bs(impl) {}
    // The result of the core call is not checked here, since an exception leaving a destructor
    // ends the program. The test covers objects that were default-constructed or already
    // destroyed.
    ~BorderStyle() {
      if (mp_bs) QVX_AnnotBorderStyleDestroy(mp_bs);
      mp_bs = nullptr;
    }
    // An object that already has a core style keeps its handle and has the contents overwritten,
    // so nothing is leaked; one without gets a fresh copy. Assigning a filled object to itself
    // makes no core call.
    BorderStyle& operator=(const BorderStyle& other) {
      if (mp_bs) {
        if (&other != this) Check(QVX_AnnotBorderStyleAssign(other.mp_bs, mp_bs));
      } else {
        Check(QVX_AnnotBorderStyleCopy(other.mp_bs, &mp_bs));
      }
      return *this;
    }
    // Releases early and, unlike the destructor, reports a core error. Clearing the handle
    // afterwards keeps the destructor from releasing the object twice, and a later assignment
    // gives it a new core style.
    void Destroy() {
      Check(QVX_AnnotBorderStyleDestroy(mp_bs));
      mp_bs = nullptr;
    }

    Style GetStyle() const {
      int result = 0;
      Check(QVX_AnnotBorderStyleGetStyle(mp_bs, &result));
      return static_cast<Style>(result);
    }
    void SetStyle(Style style) { Check(QVX_AnnotBorderStyleSetStyle(mp_bs, style)); }
    double GetWidth() const { return Value(QVX_AnnotBorderStyleGetWidth); }
    void SetWidth(double width) { Check(QVX_AnnotBorderStyleSetWidth(mp_bs, width)); }
    double GetHR() const { return Value(QVX_AnnotBorderStyleGetHR); }
    void SetHR(double horizontal_radius) { Check(QVX_AnnotBorderStyleSetHR(mp_bs, horizontal_radius)); }
    double GetVR() const { return Value(QVX_AnnotBorderStyleGetVR); }
    void SetVR(double vertical_radius) { Check(QVX_AnnotBorderStyleSetVR(mp_bs, vertical_radius)); }
    // The core returns a pointer to its own numbers, and they are copied so that the result does
    // not depend on that memory. With a count of zero or less the pointer is not read and the
    // vector is empty.
    std::vector<double> GetDash() const {
      const double* dash = nullptr;
      int count = 0;
      Check(QVX_AnnotBorderStyleGetDashPattern(mp_bs, &dash, &count));
      std::vector<double> result(count > 0 ? static_cast<std::size_t>(count) : 0, 0.0);
      if (count > 0) result.assign(dash, dash + count);
      return result;
    }
    void SetDash(const std::vector<double>& dash) {
      Check(QVX_AnnotBorderStyleSetDashPattern(mp_bs, dash.empty() ? nullptr : dash.data(),
                                               static_cast<int>(dash.size())));
    }

    // Public because Annot::SetBorderStyle passes it to the core. It must not be handed to a
    // second BorderStyle, which would release it again.
    QVX_AnnotBorderStyle mp_bs;

   private:
    double Value(QVX_exception_ (*get)(QVX_AnnotBorderStyle, double*)) const {
      double result = 0;
      Check(get(mp_bs, &result));
      return result;
    }
  };

  // ---- Views ----
  Annot(SDF::Obj d = SDF::Obj()) : mp_annot(nullptr) { Check(QVX_AnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  Annot(const Annot& other) : mp_annot(nullptr) { Check(QVX_AnnotCopy(other.mp_annot, &mp_annot)); }
  // Takes a handle the core gave out; no core call.
  Annot(QVX_Annot impl) : mp_annot(impl) {}
  // The old handle is overwritten without a release, because a view owns nothing.
  Annot& operator=(const Annot& other) {
    Check(QVX_AnnotCopy(other.mp_annot, &mp_annot));
    return *this;
  }

  // The core gets only the document, type and rectangle; no page takes part. The result can be
  // passed to Page::AnnotPushBack and its siblings.
  static Annot Create(SDF::SDFDoc& doc, Type type, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_AnnotCreate(doc.mp_doc, type, &pos, &result));
    return Annot(result);
  }
  // A new view on the heap of the handle an integer holds; no core call.
  static Annot* CreateInternal(ptrdiff_t impl) { return new Annot(reinterpret_cast<QVX_Annot>(impl)); }
  // The reverse of CreateInternal: the integer is the handle itself and carries no ownership. The
  // heap view that CreateInternal makes from it must be deleted by its caller.
  ptrdiff_t GetHandleInternal() { return reinterpret_cast<ptrdiff_t>(mp_annot); }

  // ---- Common entries ----
  bool IsValid() const { return Answer(QVX_AnnotIsValid, mp_annot); }
  // The number is cast without a range check, so a switch over the result should have a default
  // branch.
  Type GetType() const {
    int result = 0;
    Check(QVX_AnnotGetType(mp_annot, &result));
    return static_cast<Type>(result);
  }
  bool IsMarkup() const { return Answer(QVX_AnnotIsMarkup, mp_annot); }
  // Caret, Circle, FileAttachment and FreeText use this when built from a plain Annot: they pass
  // the dictionary to their Markup base.
  SDF::Obj GetSDFObj() const { return Object(QVX_AnnotGetSDFObj); }
  Rect GetRect() const { return Filled<Rect>(QVX_AnnotGetRect); }
  Rect GetVisibleContentBox() const { return Filled<Rect>(QVX_AnnotGetVisibleContentBox); }
  void SetRect(const Rect& pos) { Check(QVX_AnnotSetRect(mp_annot, &pos)); }
  void Resize(const Rect& newrect) { Check(QVX_AnnotResize(mp_annot, &newrect)); }
  int GetRotation() const {
    int result = 0;
    Check(QVX_AnnotGetRotation(mp_annot, &result));
    return result;
  }
  void SetRotation(int angle) { Check(QVX_AnnotSetRotation(mp_annot, angle)); }
  Page GetPage() const {
    QVX_Page result = nullptr;
    Check(QVX_AnnotGetPage(mp_annot, &result));
    return Page(result);
  }
  void SetPage(const Page& page) { Check(QVX_AnnotSetPage(mp_annot, page.mp_page)); }
  SDF::Obj GetUniqueID() const { return Object(QVX_AnnotGetUniqueID); }
  // Both arguments reach the core unchanged; no length is worked out from id here.
  void SetUniqueID(const char* id, int id_buf_sz = 0) { Check(QVX_AnnotSetUniqueID(mp_annot, id, id_buf_sz)); }
  Date GetDate() const { return Filled<Date>(QVX_AnnotGetDate); }
  void SetDate(const Date& date) { Check(QVX_AnnotSetDate(mp_annot, &date)); }
  bool GetFlag(Flag flag) const {
    QVX_Bool result = 0;
    Check(QVX_AnnotGetFlag(mp_annot, flag, &result));
    return result != 0;
  }
  void SetFlag(Flag flag, bool value) { Check(QVX_AnnotSetFlag(mp_annot, flag, value ? 1 : 0)); }
  UString GetContents() const { return TextOf(QVX_AnnotGetContents); }
  void SetContents(const UString& contents) { Check(QVX_AnnotSetContents(mp_annot, contents.mp_string)); }
  int GetStructParent() const {
    int result = 0;
    Check(QVX_AnnotGetStructParent(mp_annot, &result));
    return result;
  }
  void SetStructParent(int parkeyval) { Check(QVX_AnnotSetStructParent(mp_annot, parkeyval)); }
  SDF::Obj GetOptionalContent() const { return Object(QVX_AnnotGetOptionalContent); }
  void SetOptionalContent(SDF::Obj content) { Check(QVX_AnnotSetOptionalContent(mp_annot, content.mp_obj)); }

  // ---- Appearance, colour, border, actions ----
  SDF::Obj GetTriggerAction(ActionTriggerEvent trigger) {
    QVX_Obj result = nullptr;
    Check(QVX_AnnotGetTriggerAction(mp_annot, trigger, &result));
    return SDF::Obj(result);
  }
  // The returned object adopts the core style and releases it when it goes.
  BorderStyle GetBorderStyle() const {
    QVX_AnnotBorderStyle result = nullptr;
    Check(QVX_AnnotGetBorderStyle(mp_annot, &result));
    return BorderStyle(result);
  }
  // Only the handle is lent for the call; bs remains the owner and still releases it.
  void SetBorderStyle(const BorderStyle& bs, bool oldStyleOnly = false) {
    Check(QVX_AnnotSetBorderStyle(mp_annot, bs.mp_bs, oldStyleOnly ? 1 : 0));
  }
  SDF::Obj GetAppearance(AnnotationState annot_state = e_normal, const char* app_state = nullptr) {
    QVX_Obj result = nullptr;
    Check(QVX_AnnotGetAppearance(mp_annot, annot_state, app_state, &result));
    return SDF::Obj(result);
  }
  // The stream comes first here, while GetAppearance and RemoveAppearance start with the kind. All
  // three default to the normal appearance and a null state name.
  void SetAppearance(SDF::Obj app_stream, AnnotationState annot_state = e_normal, const char* app_state = nullptr) {
    Check(QVX_AnnotSetAppearance(mp_annot, app_stream.mp_obj, annot_state, app_state));
  }
  void RemoveAppearance(AnnotationState annot_state = e_normal, const char* app_state = nullptr) {
    Check(QVX_AnnotRemoveAppearance(mp_annot, annot_state, app_state));
  }
  // The core's text: valid until the next call on this annotation.
  const char* GetActiveAppearanceState() const {
    const char* result = nullptr;
    Check(QVX_AnnotGetActiveAppearanceState(mp_annot, &result));
    return result;
  }
  void SetActiveAppearanceState(const char* astate) { Check(QVX_AnnotSetActiveAppearanceState(mp_annot, astate)); }
  void RefreshAppearance() { Check(QVX_AnnotRefreshAppearance(mp_annot)); }
  void Flatten(Page page) { Check(QVX_AnnotFlatten(mp_annot, page.mp_page)); }
  ColorPt GetColorAsRGB() const { return Colour(QVX_AnnotGetColorAsRGB); }
  ColorPt GetColorAsCMYK() const { return Colour(QVX_AnnotGetColorAsCMYK); }
  ColorPt GetColorAsGray() const { return Colour(QVX_AnnotGetColorAsGray); }
  int GetColorCompNum() const {
    int result = 0;
    Check(QVX_AnnotGetColorCompNum(mp_annot, &result));
    return result;
  }
  // comp_num is not derived from c: a colour with four components needs an explicit 4, or the core
  // is told 3.
  void SetColor(const ColorPt& c, int comp_num = 3) { Check(QVX_AnnotSetColor(mp_annot, &c.m_c, comp_num)); }

  // The only data member, and the class has no virtual functions; adding either would break the
  // one-handle width that arrays rely on. It is not const because derived constructors let the
  // core write their handle over the one the base made.
  QVX_Annot mp_annot;

 protected:
  // A rectangle or date the core fills in place.
  template <class Value, class Structure>
  Value Filled(QVX_exception_ (*get)(QVX_Annot, Structure*)) const {
    // Value is named by the caller and Structure is deduced from the core call; the address of the
    // result must convert to a Structure pointer.
    Value result;
    Check(get(mp_annot, &result));
    return result;
  }
  SDF::Obj Object(QVX_exception_ (*get)(QVX_Annot, QVX_Obj*)) const {
    QVX_Obj result = nullptr;
    Check(get(mp_annot, &result));
    return SDF::Obj(result);
  }
  // A text the core makes; the result adopts the core's string.
  UString TextOf(QVX_exception_ (*get)(QVX_Annot, QVX_UString*)) const {
    QVX_UString result = nullptr;
    Check(get(mp_annot, &result));
    return UString(result);
  }
  // A colour the core writes into a temporary of up to four components
  // (which owns no storage), then copied.
  ColorPt Colour(QVX_exception_ (*get)(QVX_Annot, QVX_ColorPt*)) const {
    QVX_ColorPt filled;
    QVX_ColorPtInit(&filled, 0, 0, 0, 0);
    Check(get(mp_annot, &filled));
    // Made only after the read has succeeded, so a core error throws before there is a result to
    // release.
    ColorPt result;
    Check(QVX_ColorPtAssign(&result.m_c, &filled));
    return result;
  }
};

// ---- The page's annotations (declared with Page) ----

inline SDF::Obj Page::GetAnnots() const {
  // These members are defined here because GetAnnot returns an Annot by value and needs the
  // complete class, while this header itself includes Page.h. They are inline so that several
  // source files can include them.
  QVX_Obj result = nullptr;
  Check(QVX_PageGetAnnots(mp_page, &result));
  return SDF::Obj(result);
}
inline unsigned int Page::GetNumAnnots() const {
  QVX_UInt32 result = 0;
  Check(QVX_PageGetNumAnnots(mp_page, &result));
  return result;
}
// The index is not compared with GetNumAnnots here; the core decides what is out of range.
inline Annot Page::GetAnnot(unsigned int index) const {
  QVX_Annot result = nullptr;
  Check(QVX_PageGetAnnot(mp_page, index, &result));
  return Annot(result);
}
// The non-const reference means a temporary, such as the direct result of Annot::Create, cannot be
// passed; it needs a named variable first.
inline void Page::AnnotInsert(unsigned int pos, Annot& annot) {
  Check(QVX_PageAnnotInsert(mp_page, pos, annot.mp_annot));
}
inline void Page::AnnotPushBack(Annot& annot) { Check(QVX_PageAnnotPushBack(mp_page, annot.mp_annot)); }
inline void Page::AnnotPushFront(Annot& annot) { Check(QVX_PageAnnotPushFront(mp_page, annot.mp_annot)); }
inline void Page::AnnotRemove(Annot& annot) { Check(QVX_PageAnnotRemove(mp_page, annot.mp_annot)); }
// A literal 0 selects this overload, since a temporary Annot cannot bind to the other one's
// non-const reference.
inline void Page::AnnotRemove(unsigned int index) { Check(QVX_PageAnnotRemoveByIndex(mp_page, index)); }

}  // namespace PDF
}  // namespace korvane
