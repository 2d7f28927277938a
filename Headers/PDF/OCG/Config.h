// korvane::PDF::OCG::Config: a view of one optional-content configuration
// of a document (which groups start visible, which are locked, in which
// order a viewer lists them). It owns nothing and releases nothing; it is
// usable while its document is open. The document hands out its default
// configuration (PDFDoc::GetOCGConfig); the rest of the class comes with
// the optional-content classes.
#pragma once

#include "Headers/Common/Exception.h"

namespace korvane {
namespace PDF {
namespace OCG {

class Config {
 public:
  // Takes a handle the core gave out; no core call.
  Config(QVX_OCGConfig impl) : mp_obj(impl) {}
  Config(const Config& other) : mp_obj(nullptr) { Check(QVX_OCGConfigCopy(other.mp_obj, &mp_obj)); }
  // Nothing assigns one configuration to another.
  Config& operator=(const Config&) = delete;

  QVX_OCGConfig mp_obj;
};

}  // namespace OCG
}  // namespace PDF
}  // namespace korvane
