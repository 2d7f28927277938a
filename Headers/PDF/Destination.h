// korvane::PDF::Destination: a view of one destination of a document (an
// explicit destination, or a named one the core resolves). It owns nothing
// and releases nothing: the destination belongs to its document and is
// usable only while that document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/PDF/Page.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class Destination {
 public:
  // Any int converts: a value the core does not know is its error.
  enum FitType : int { e_XYZ = 0, e_Fit = 1, e_FitH = 2, e_FitV = 3, e_FitR = 4, e_FitB = 5, e_FitBH = 6, e_FitBV = 7 };

  // The eight explicit destinations, made in the page's document.
  static Destination CreateXYZ(Page page, double left, double top, double zoom) {
    return Made([&](QVX_Destination* out) { return QVX_DestinationCreateXYZ(page.mp_page, left, top, zoom, out); });
  }
  static Destination CreateFit(Page page) {
    return Made([&](QVX_Destination* out) { return QVX_DestinationCreateFit(page.mp_page, out); });
  }
  static Destination CreateFitH(Page page, double top) {
    return Made([&](QVX_Destination* out) { return QVX_DestinationCreateFitH(page.mp_page, top, out); });
  }
  static Destination CreateFitV(Page page, double left) {
    return Made([&](QVX_Destination* out) { return QVX_DestinationCreateFitV(page.mp_page, left, out); });
  }
  static Destination CreateFitR(Page page, double left, double bottom, double right, double top) {
    return Made(
        [&](QVX_Destination* out) { return QVX_DestinationCreateFitR(page.mp_page, left, bottom, right, top, out); });
  }
  static Destination CreateFitB(Page page) {
    return Made([&](QVX_Destination* out) { return QVX_DestinationCreateFitB(page.mp_page, out); });
  }
  static Destination CreateFitBH(Page page, double top) {
    return Made([&](QVX_Destination* out) { return QVX_DestinationCreateFitBH(page.mp_page, top, out); });
  }
  static Destination CreateFitBV(Page page, double left) {
    return Made([&](QVX_Destination* out) { return QVX_DestinationCreateFitBV(page.mp_page, left, out); });
  }

  // The null handle; no core call.
  Destination() : mp_dest(nullptr) {}
  // The view of a destination object (an array, a dictionary with /D, or a name).
  Destination(SDF::Obj dest) : mp_dest(nullptr) { Check(QVX_DestinationCreate(dest.mp_obj, &mp_dest)); }
  // Takes a handle the core gave out; no core call.
  Destination(QVX_Destination impl) : mp_dest(impl) {}
  Destination(const Destination& other) : mp_dest(nullptr) { Check(QVX_DestinationCopy(other.mp_dest, &mp_dest)); }
  Destination& operator=(const Destination& other) {
    Check(QVX_DestinationCopy(other.mp_dest, &mp_dest));
    return *this;
  }

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_DestinationIsValid(mp_dest, &result));
    return result != 0;
  }
  FitType GetFitType() {
    int result = 0;
    Check(QVX_DestinationGetFitType(mp_dest, &result));
    return static_cast<FitType>(result);
  }
  Page GetPage() {
    QVX_Page result = nullptr;
    Check(QVX_DestinationGetPage(mp_dest, &result));
    return Page(result);
  }
  void SetPage(Page page) { Check(QVX_DestinationSetPage(mp_dest, page.mp_page)); }
  SDF::Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_DestinationGetSDFObj(mp_dest, &result));
    return SDF::Obj(result);
  }
  SDF::Obj GetExplicitDestObj() {
    QVX_Obj result = nullptr;
    Check(QVX_DestinationGetExplicitDestObj(mp_dest, &result));
    return SDF::Obj(result);
  }

  QVX_Destination mp_dest;

 private:
  template <class Call>
  static Destination Made(Call&& call) {
    QVX_Destination result = nullptr;
    Check(call(&result));
    return Destination(result);
  }
};

}  // namespace PDF
}  // namespace korvane
