// Border-style objects: values the caller owns, kept in the handle
// registry (QVX_annots.h: border).
#include <cmath>

#include "Annots.h"
#include "Call.h"
#include "Handles.h"
#include "ObjCalls.h"

namespace qvx::annot {
namespace {

// WriteBorder uses the style as an index into its five names, so each call that takes a style
// number has to pass it through here.
void CheckStyle(int style) {
  if (style < 0 || style > 4)
    throw Failure{"border style " + std::to_string(style) + " is none of 0 (solid) to 4 (underline)"};
}

// Zero is accepted. NaN and infinity are refused here, when the value is given, rather than later
// when the border is written as PDF numbers.
void CheckLength(double value, const char* what) {
  if (!std::isfinite(value) || value < 0) throw Failure{std::string("the ") + what + " is no number of at least 0"};
}

// Copies the caller's array, so it need not outlive the call. A null array is fine with count 0
// and gives an empty pattern.
std::vector<double> Dashes(const double* dash, int count) {
  if (count < 0) throw Failure{"negative dash count " + std::to_string(count)};
  if (count > 0 && dash == nullptr) throw Failure{"null dash array"};
  std::vector<double> values(dash, dash + count);
  for (double value : values) CheckLength(value, "dash length");
  return values;
}

// Checks everything before the object is made. The dash list stays empty, even for style 1.
std::unique_ptr<BorderStyle> Made(int style, double width, double hr, double vr) {
  CheckStyle(style);
  CheckLength(width, "width");
  CheckLength(hr, "horizontal radius");
  CheckLength(vr, "vertical radius");
  auto values = std::make_unique<BorderStyle>();
  values->style = style;
  values->width = width;
  values->hr = hr;
  values->vr = vr;
  return values;
}

}  // namespace

// The registry takes the object over; the handle stands for it until QVX_AnnotBorderStyleDestroy
// releases it.
QVX_AnnotBorderStyle NewBorderStyle(std::unique_ptr<BorderStyle> values) {
  return token::To<QVX_AnnotBorderStyle>(Registry::Instance().Add(Kind::AnnotBorderStyle, std::move(values)));
}

BorderStyle& BorderStyleOf(QVX_AnnotBorderStyle bs) {
  if (bs == nullptr) throw Failure{"null border style"};
  // The lookup is by handle and kind, so a handle of another kind of object fails in the same way
  // as a destroyed one.
  auto* values = Resolve<BorderStyle>(bs, Kind::AnnotBorderStyle);
  if (!values) throw Failure{"invalid border style handle: destroyed already, or no border style"};
  return *values;
}

}  // namespace qvx::annot

using qvx::Failure;
using qvx::annot::BorderStyle;
using qvx::annot::BorderStyleOf;
using namespace qvx::objcalls;
namespace annot = qvx::annot;

extern "C" {

QVX_exception_ QVX_AnnotBorderStyleCreate(int style, double width, double hr, double vr, QVX_AnnotBorderStyle* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_AnnotBorderStyle& out = Out(result);
    out = annot::NewBorderStyle(annot::Made(style, width, hr, vr));
  });
}

QVX_exception_ QVX_AnnotBorderStyleCreateWithDashPattern(int style, double width, double hr, double vr,
                                                         const double* dash, int count, QVX_AnnotBorderStyle* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_AnnotBorderStyle& out = Out(result);
    auto values = annot::Made(style, width, hr, vr);
    // The object enters the registry only after the dashes have passed, so a bad pattern leaves no
    // handle behind.
    values->dash = annot::Dashes(dash, count);
    out = annot::NewBorderStyle(std::move(values));
  });
}

QVX_exception_ QVX_AnnotBorderStyleCopy(QVX_AnnotBorderStyle source, QVX_AnnotBorderStyle* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_AnnotBorderStyle& out = Out(result);
    // A null source gives a null copy, not a Failure. The dash list is copied too, so later
    // changes to either style do not reach the other.
    out = source ? annot::NewBorderStyle(std::make_unique<BorderStyle>(BorderStyleOf(source))) : nullptr;
  });
}

// Both handles must be live; unlike the copy call, this one refuses null.
QVX_exception_ QVX_AnnotBorderStyleAssign(QVX_AnnotBorderStyle source, QVX_AnnotBorderStyle target) {
  return qvx::Call(__func__, {}, [&] {
    const BorderStyle& from = BorderStyleOf(source);
    BorderStyle& to = BorderStyleOf(target);
    if (&from == &to) return;
    // Copied field by field, which leaves the Object base of the target alone. A dash pointer
    // handed out earlier for the target may no longer be valid afterwards.
    to.style = from.style;
    to.width = from.width;
    to.hr = from.hr;
    to.vr = from.vr;
    to.dash = from.dash;
  });
}

QVX_exception_ QVX_AnnotBorderStyleDestroy(QVX_AnnotBorderStyle bs) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying null does nothing.
    if (bs == nullptr) return;
    // Called only for its Failure: a handle destroyed before, or one of another kind, is reported
    // instead of being released.
    BorderStyleOf(bs);
    qvx::Registry::Instance().Release(qvx::token::From(bs), qvx::Kind::AnnotBorderStyle);
  });
}

QVX_exception_ QVX_AnnotBorderStyleGetStyle(QVX_AnnotBorderStyle bs, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = BorderStyleOf(bs).style; });
}

QVX_exception_ QVX_AnnotBorderStyleSetStyle(QVX_AnnotBorderStyle bs, int style) {
  return qvx::Call(__func__, {}, [&] {
    // As in the other setters, the handle is resolved first and the value checked next, so a
    // refused value leaves the old one in place.
    BorderStyle& values = BorderStyleOf(bs);
    annot::CheckStyle(style);
    values.style = style;
  });
}

QVX_exception_ QVX_AnnotBorderStyleGetWidth(QVX_AnnotBorderStyle bs, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = BorderStyleOf(bs).width; });
}

QVX_exception_ QVX_AnnotBorderStyleSetWidth(QVX_AnnotBorderStyle bs, double width) {
  return qvx::Call(__func__, {}, [&] {
    BorderStyle& values = BorderStyleOf(bs);
    annot::CheckLength(width, "width");
    values.width = width;
  });
}

QVX_exception_ QVX_AnnotBorderStyleGetHR(QVX_AnnotBorderStyle bs, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = BorderStyleOf(bs).hr; });
}

QVX_exception_ QVX_AnnotBorderStyleSetHR(QVX_AnnotBorderStyle bs, double hr) {
  return qvx::Call(__func__, {}, [&] {
    BorderStyle& values = BorderStyleOf(bs);
    annot::CheckLength(hr, "horizontal radius");
    values.hr = hr;
  });
}

QVX_exception_ QVX_AnnotBorderStyleGetVR(QVX_AnnotBorderStyle bs, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = BorderStyleOf(bs).vr; });
}

QVX_exception_ QVX_AnnotBorderStyleSetVR(QVX_AnnotBorderStyle bs, double vr) {
  return qvx::Call(__func__, {}, [&] {
    BorderStyle& values = BorderStyleOf(bs);
    annot::CheckLength(vr, "vertical radius");
    values.vr = vr;
  });
}

QVX_exception_ QVX_AnnotBorderStyleGetDashPattern(QVX_AnnotBorderStyle bs, const double** dash, int* count) {
  return qvx::Call(__func__, {}, [&] {
    const double*& out = Out(dash);
    int& n = Out(count);
    const BorderStyle& values = BorderStyleOf(bs);
    // The pointer leads into the style's own list, not to a copy. It holds until the pattern is
    // replaced or the style destroyed. An empty pattern gives null and 0.
    out = values.dash.empty() ? nullptr : values.dash.data();
    n = static_cast<int>(values.dash.size());
  });
}

QVX_exception_ QVX_AnnotBorderStyleSetDashPattern(QVX_AnnotBorderStyle bs, const double* dash, int count) {
  return qvx::Call(__func__, {}, [&] {
    BorderStyle& values = BorderStyleOf(bs);
    // Dashes builds a new list before the old one is replaced, so a Failure keeps the old pattern,
    // and the pointer from QVX_AnnotBorderStyleGetDashPattern may be passed in. The style number
    // is not changed: a solid style stays 0 here.
    values.dash = annot::Dashes(dash, count);
  });
}

}  // extern "C"
