// korvane::PDF::Annots::Watermark: content shown at a fixed size and place
// whatever the page's view. Not a markup annotation; no entries of its own;
// a view like Annot.
#pragma once

#include "Headers/PDF/Annot.h"

namespace korvane {
namespace PDF {
namespace Annots {

class Watermark : public Annot {
 public:
  Watermark(SDF::Obj d = SDF::Obj()) : Annot(d) { Check(QVX_WatermarkAnnotCreateFromObj(d.mp_obj, &mp_annot)); }
  // The base's view of the annotation's dictionary only.
  Watermark(const Annot& ann) : Annot(ann.GetSDFObj()) {}
  Watermark(const Watermark& other) : Annot(other) {}
  Watermark(QVX_Annot impl) : Annot(impl) {}
  Watermark& operator=(const Watermark& other) {
    Annot::operator=(other);
    return *this;
  }

  static Watermark Create(SDF::SDFDoc& doc, const Rect& pos) {
    QVX_Annot result = nullptr;
    Check(QVX_WatermarkAnnotCreate(doc.mp_doc, &pos, &result));
    return Watermark(result);
  }
};

}  // namespace Annots
}  // namespace PDF
}  // namespace korvane
