// korvane::PDF::PDFDocViewPrefs: a view of how a viewer should present a
// document: page mode, layout, the viewer flags, reading direction, and the
// boxes of the visible and printed areas. It never releases its handle: the
// view belongs to its document, and is usable only while the document is
// open. Every method is one core call.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/PDF/Page.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDocViewPrefs {
 public:
  // Any int converts: a value the core does not know is its error.
  enum PageMode : int {
    e_UseNone = 0,
    e_UseThumbs = 1,
    e_UseBookmarks = 2,
    e_FullScreen = 3,
    e_UseOC = 4,
    e_UseAttachments = 5,
  };
  enum PageLayout : int {
    e_Default = 0,
    e_SinglePage = 1,
    e_OneColumn = 2,
    e_TwoColumnLeft = 3,
    e_TwoColumnRight = 4,
    e_TwoPageLeft = 5,
    e_TwoPageRight = 6,
  };
  enum ViewerPref : int {
    e_HideToolbar = 0,
    e_HideMenubar = 1,
    e_HideWindowUI = 2,
    e_FitWindow = 3,
    e_CenterWindow = 4,
    e_DisplayDocTitle = 5,
  };

  PDFDocViewPrefs() : mp_prefs(nullptr) {}
  // Takes a handle the core gave out; no core call.
  PDFDocViewPrefs(QVX_PDFDocViewPrefs impl) : mp_prefs(impl) {}
  PDFDocViewPrefs(SDF::Obj tr) : mp_prefs(nullptr) { Check(QVX_PDFDocViewPrefsCreate(tr.mp_obj, &mp_prefs)); }
  PDFDocViewPrefs(const PDFDocViewPrefs& other) : mp_prefs(nullptr) {
    Check(QVX_PDFDocViewPrefsCopy(other.mp_prefs, &mp_prefs));
  }
  PDFDocViewPrefs& operator=(const PDFDocViewPrefs& other) {
    Check(QVX_PDFDocViewPrefsCopy(other.mp_prefs, &mp_prefs));
    return *this;
  }

  void SetPageMode(PageMode mode) { Check(QVX_PDFDocViewPrefsSetPageMode(mp_prefs, mode)); }
  PageMode GetPageMode() { return static_cast<PageMode>(Number(QVX_PDFDocViewPrefsGetPageMode)); }
  void SetLayoutMode(PageLayout layout) { Check(QVX_PDFDocViewPrefsSetLayoutMode(mp_prefs, layout)); }
  PageLayout GetLayoutMode() { return static_cast<PageLayout>(Number(QVX_PDFDocViewPrefsGetLayoutMode)); }
  void SetPref(ViewerPref pref, bool value) { Check(QVX_PDFDocViewPrefsSetPref(mp_prefs, pref, value ? 1 : 0)); }
  bool GetPref(ViewerPref pref) {
    QVX_Bool result = 0;
    Check(QVX_PDFDocViewPrefsGetPref(mp_prefs, pref, &result));
    return result != 0;
  }
  void SetNonFullScreenPageMode(PageMode mode) { Check(QVX_PDFDocViewPrefsSetNonFullScreenPageMode(mp_prefs, mode)); }
  PageMode GetNonFullScreenPageMode() {
    return static_cast<PageMode>(Number(QVX_PDFDocViewPrefsGetNonFullScreenPageMode));
  }
  // True: left to right.
  void SetDirection(bool left_to_right) { Check(QVX_PDFDocViewPrefsSetDirection(mp_prefs, left_to_right ? 1 : 0)); }
  bool GetDirection() {
    QVX_Bool result = 0;
    Check(QVX_PDFDocViewPrefsGetDirection(mp_prefs, &result));
    return result != 0;
  }
  void SetViewArea(Page::Box box) { Check(QVX_PDFDocViewPrefsSetViewArea(mp_prefs, box)); }
  Page::Box GetViewArea() { return static_cast<Page::Box>(Number(QVX_PDFDocViewPrefsGetViewArea)); }
  void SetViewClip(Page::Box box) { Check(QVX_PDFDocViewPrefsSetViewClip(mp_prefs, box)); }
  Page::Box GetViewClip() { return static_cast<Page::Box>(Number(QVX_PDFDocViewPrefsGetViewClip)); }
  void SetPrintArea(Page::Box box) { Check(QVX_PDFDocViewPrefsSetPrintArea(mp_prefs, box)); }
  Page::Box GetPrintArea() { return static_cast<Page::Box>(Number(QVX_PDFDocViewPrefsGetPrintArea)); }
  void SetPrintClip(Page::Box box) { Check(QVX_PDFDocViewPrefsSetPrintClip(mp_prefs, box)); }
  Page::Box GetPrintClip() { return static_cast<Page::Box>(Number(QVX_PDFDocViewPrefsGetPrintClip)); }

  SDF::Obj GetSDFObj() {
    QVX_Obj result = nullptr;
    Check(QVX_PDFDocViewPrefsGetSDFObj(mp_prefs, &result));
    return SDF::Obj(result);
  }

  QVX_PDFDocViewPrefs mp_prefs;

 private:
  int Number(QVX_exception_ (*get)(QVX_PDFDocViewPrefs, int*)) {
    int result = 0;
    Check(get(mp_prefs, &result));
    return result;
  }
};

}  // namespace PDF
}  // namespace korvane
