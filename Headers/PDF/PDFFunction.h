// korvane::PDF::PDFFunction: a PDF function (sampled, exponential,
// stitching, calculator) of a document, read whole by the core; owns its
// core handle.
#pragma once

#include <string>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFFunction {
 public:
  enum Type : int {
    e_sampled = 0,
    e_exponential = 2,
    e_stitching = 3,
    e_postscript = 4,
  };

  PDFFunction(SDF::Obj funct_dict = SDF::Obj()) : mp_func(nullptr) { Check(QVX_FunctionCreate(funct_dict.mp_obj, &mp_func)); }
  PDFFunction(const PDFFunction& other) : mp_func(nullptr) {
    Check(QVX_FunctionCreate(nullptr, &mp_func));
    Check(QVX_FunctionAssign(mp_func, other.mp_func));
  }
  // Takes the handle over.
  PDFFunction(QVX_Function impl) : mp_func(impl) {}
  PDFFunction& operator=(const PDFFunction& other) {
    Check(QVX_FunctionAssign(mp_func, other.mp_func));
    return *this;
  }
  ~PDFFunction() {
    if (mp_func) QVX_FunctionDestroy(mp_func);
    mp_func = nullptr;
  }
  void Destroy() {
    Check(QVX_FunctionDestroy(mp_func));
    mp_func = nullptr;
  }

  Type GetType() const {
    int type = 0;
    Check(QVX_FunctionGetType(mp_func, &type));
    return static_cast<Type>(type);
  }
  int GetInputCardinality() const {
    int count = 0;
    Check(QVX_FunctionGetInputCardinality(mp_func, &count));
    return count;
  }
  int GetOutputCardinality() const {
    int count = 0;
    Check(QVX_FunctionGetOutputCardinality(mp_func, &count));
    return count;
  }
  // The core reads as many inputs as the function takes: a shorter input is
  // refused before it is handed over.
  std::vector<double> EvalFunction(const std::vector<double>& inval) const {
    const int inputs = GetInputCardinality();
    if (inputs > 0 && inval.size() < static_cast<std::size_t>(inputs)) {
      const std::string message = "PDFFunction::EvalFunction: the function takes " + std::to_string(inputs) +
                                  " inputs, " + std::to_string(inval.size()) + " given";
      throw Common::Exception("inval.size() >= inputs", __LINE__, __FILE__, "EvalFunction", message.c_str());
    }
    const int outputs = GetOutputCardinality();
    std::vector<double> result(static_cast<std::size_t>(outputs > 0 ? outputs : 0), 0.0);
    Check(QVX_FunctionEval(mp_func, inval.empty() ? nullptr : inval.data(), result.empty() ? nullptr : result.data()));
    return result;
  }
  SDF::Obj GetSDFObj() const {
    QVX_Obj obj = nullptr;
    Check(QVX_FunctionGetSDFObj(mp_func, &obj));
    return SDF::Obj(obj);
  }

  QVX_Function mp_func;
};

}  // namespace PDF
}  // namespace korvane
