// korvane::PDF::PDFFunction: functions read from their objects, their kind
// and counts, evaluation (an input shorter than the function takes is
// refused before the core reads it), and the raw handle.
#include "Headers/PDF/PDFFunction.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using korvane::PDF::PDFFunction;
using korvane::SDF::Obj;

namespace {
Numbers eval(PDFFunction& f, Numbers in) { return Numbers{f.EvalFunction(in.values)}; }
}  // namespace

VLM_CLASS(PDFFunction) {
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_PDFFunction", Ctor<PDFFunction>, Ctor<PDFFunction, Obj>,
                   Ctor<PDFFunction, const PDFFunction&>, Ctor<PDFFunction, QVX_Function>>());
  c.add(method<"PDFFunction_GetType", &PDFFunction::GetType>());
  c.add(method<"PDFFunction_GetInputCardinality", &PDFFunction::GetInputCardinality>());
  c.add(method<"PDFFunction_GetOutputCardinality", &PDFFunction::GetOutputCardinality>());
  c.add(flat<"PDFFunction_EvalFunction", SelfFunction<&eval>>());
  c.add(method<"PDFFunction_GetSDFObj", &PDFFunction::GetSDFObj>());
  c.add(method<"PDFFunction_Destroy", &PDFFunction::Destroy>());
  member<"PDFFunction_mp_func_set", "PDFFunction_mp_func_get", &PDFFunction::mp_func>(c);

  c.constant("PDFFunction_e_sampled", PDFFunction::e_sampled);
  c.constant("PDFFunction_e_exponential", PDFFunction::e_exponential);
  c.constant("PDFFunction_e_stitching", PDFFunction::e_stitching);
  c.constant("PDFFunction_e_postscript", PDFFunction::e_postscript);
  c.deletes<PDFFunction>();
  boxes<QVX_Function>();
}

}  // namespace vlm
