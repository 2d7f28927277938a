// korvane::PDF::OCG::OCMD: a view of one optional-content membership
// dictionary of a document, which ties content to a set of groups and
// decides its visibility from their states, by a visibility policy or a
// visibility expression. It owns nothing and releases nothing; it is usable
// while its document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/PDF/OCG/Context.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDoc;

namespace OCG {

class OCMD {
 public:
  // The visibility policies. Any int converts: the core refuses one
  // outside 0 to 3.
  enum VisibilityPolicyType : int { e_AllOn = 0, e_AnyOn = 1, e_AnyOff = 2, e_AllOff = 3 };

  // A new membership dictionary over the groups `ocgs` designates (defined
  // below, after PDFDoc).
  static OCMD Create(PDFDoc& doc, SDF::Obj ocgs, VisibilityPolicyType vis_policy);

  // The membership dictionary whose dictionary is `dict`.
  OCMD(SDF::Obj dict) : mp_obj(nullptr) { Check(QVX_OCMDCreateFromObj(dict.mp_obj, &mp_obj)); }
  // Takes a handle the core gave out; no core call.
  OCMD(QVX_OCMD impl) : mp_obj(impl) {}
  OCMD(const OCMD& other) : mp_obj(nullptr) { Check(QVX_OCMDCopy(other.mp_obj, &mp_obj)); }
  // Nothing assigns one membership dictionary to another.
  OCMD& operator=(const OCMD&) = delete;

  // The core answers: a live dictionary whose /Type is /OCMD.
  bool IsValid() const { return Answer(QVX_OCMDIsValid, mp_obj); }
  SDF::Obj GetSDFObj() const { return Got(QVX_OCMDGetSDFObj); }
  SDF::Obj GetOCGs() const { return Got(QVX_OCMDGetOCGs); }
  SDF::Obj GetVisibilityExpression() const { return Got(QVX_OCMDGetVisibilityExpression); }
  VisibilityPolicyType GetVisibilityPolicy() const {
    int result = 0;
    Check(QVX_OCMDGetVisibilityPolicy(mp_obj, &result));
    return static_cast<VisibilityPolicyType>(result);
  }
  void SetVisibilityPolicy(VisibilityPolicyType vis_policy) { Check(QVX_OCMDSetVisibilityPolicy(mp_obj, vis_policy)); }
  // Reads the context's handle only, owning or borrowing alike.
  bool IsCurrentlyVisible(const Context& context) const {
    QVX_Bool result = 0;
    Check(QVX_OCMDIsCurrentlyVisible(mp_obj, context.mp_obj, &result));
    return result != 0;
  }

  QVX_OCMD mp_obj;

 private:
  SDF::Obj Got(QVX_exception_ (*get)(QVX_OCMD, QVX_Obj*)) const {
    return SDF::MadeObj([&](QVX_Obj* out) { return get(mp_obj, out); });
  }
};

}  // namespace OCG
}  // namespace PDF
}  // namespace korvane

// OCMD::Create needs the whole PDFDoc.
#include "Headers/PDF/PDFDoc.h"

namespace korvane {
namespace PDF {
namespace OCG {

inline OCMD OCMD::Create(PDFDoc& doc, SDF::Obj ocgs, VisibilityPolicyType vis_policy) {
  QVX_OCMD result = nullptr;
  Check(QVX_OCMDCreate(doc.mp_doc, ocgs.mp_obj, vis_policy, &result));
  return OCMD(result);
}

}  // namespace OCG
}  // namespace PDF
}  // namespace korvane
