// The vector classes: growable arrays of one element type each. Their ten
// functions are the same for every class; see binding/runtime/Containers.h.
//
// VectorRedaction (std::vector<korvane::PDF::Redactor::Redaction>) comes
// with its element class: a Wrapped line for the vector type, a class below,
// and the class in the module's class list, between VectorString and
// VectorQuadPoint.
#include "Headers/PDF/Page.h"
#include "Headers/PDF/QuadPoint.h"
#include "Headers/SDF/Obj.h"

#include "binding/runtime/Containers.h"

namespace vlm {

// A page vector made with a count holds the invalid page, the page of the
// null object.
template <>
struct DefaultElement<korvane::PDF::Page> {
  static korvane::PDF::Page make() { return korvane::PDF::Page(korvane::SDF::Obj()); }
};

VLM_CLASS(VectorDouble) { declare_vector<"VectorDouble", std::vector<double>>(c); }
VLM_CLASS(VectorObj) { declare_vector<"VectorObj", std::vector<korvane::SDF::Obj>>(c); }
VLM_CLASS(VectorPage) { declare_vector<"VectorPage", std::vector<korvane::PDF::Page>>(c); }
VLM_CLASS(VectorUChar) { declare_vector<"VectorUChar", std::vector<unsigned char>>(c); }
VLM_CLASS(VectorChar) { declare_vector<"VectorChar", std::vector<char>>(c); }
VLM_CLASS(VectorInt) { declare_vector<"VectorInt", std::vector<int>>(c); }
VLM_CLASS(VectorString) { declare_vector<"VectorString", std::vector<std::string>>(c); }
VLM_CLASS(VectorQuadPoint) { declare_vector<"VectorQuadPoint", std::vector<korvane::PDF::QuadPoint>>(c); }

}  // namespace vlm
