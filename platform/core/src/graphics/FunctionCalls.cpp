// The calls of functions (QVX_graphics.h).
#include "Call.h"
#include "Functions.h"
#include "GraphicsHandles.h"
#include "ObjCalls.h"

using namespace qvx::gfx;
using qvx::Failure;
using qvx::objcalls::Out;

namespace {

// Gives C callers handles to PDF functions that they can read, copy, query, run and release. Each
// call does its work in a lambda run by qvx::Call and reports trouble by throwing Failure. A
// handle may hold no function: the type, cardinality and evaluation calls go through Live, which
// refuses such a handle, while assignment and the object query accept it.
const qvx::fn::Function& Live(QVX_Function function) {
  const qvx::fn::FunctionPtr& f = FunctionOf(function).function;
  if (!f) throw Failure{"the function is empty (made of nothing)"};
  return *f;
}

}  // namespace

extern "C" {

// A null obj gives a valid handle with no function in it, which a later FunctionAssign can fill.
QVX_exception_ QVX_FunctionCreate(QVX_Obj obj, QVX_Function* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Function& out = Out(result);
    out = NewFunction(obj ? qvx::fn::Read(qvx::objcalls::Of(obj)) : nullptr);
  });
}

QVX_exception_ QVX_FunctionAssign(QVX_Function left, QVX_Function right) {
  return qvx::Call(__func__, {}, [&] {
    FunctionHandle& target = FunctionOf(left);
    // Copies the pointer, not the function, so both handles then share one function; an empty
    // right empties left.
    target.function = FunctionOf(right).function;
  });
}

QVX_exception_ QVX_FunctionDestroy(QVX_Function function) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying a null handle does nothing.
    if (!function) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(function), qvx::Kind::Function))
      throw Failure{"invalid function handle (released already?)"};
  });
}

QVX_exception_ QVX_FunctionGetType(QVX_Function function, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Live(function).type; });
}

QVX_exception_ QVX_FunctionGetInputCardinality(QVX_Function function, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Live(function).inputs; });
}

QVX_exception_ QVX_FunctionGetOutputCardinality(QVX_Function function, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Live(function).outputs; });
}

QVX_exception_ QVX_FunctionEval(QVX_Function function, const double* in, double* out) {
  return qvx::Call(__func__, {}, [&] {
    const qvx::fn::Function& f = Live(function);
    // A null array passes only when the function has no values of that side.
    if (!in && f.inputs) throw Failure{"null input"};
    if (!out && f.outputs) throw Failure{"null output"};
    f.Eval(in, out);
  });
}

QVX_exception_ QVX_FunctionGetSDFObj(QVX_Function function, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    const qvx::fn::FunctionPtr& f = FunctionOf(function).function;
    // An empty function gives a null object here, not a fault.
    out = f ? ObjectOf(f->object) : nullptr;
  });
}

}  // extern "C"
