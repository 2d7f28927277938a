// The handles of the graphics calls: colour spaces and functions owned by
// their caller, each holding one read model, and the colour values' storage.
#ifndef QVX_CORE_GRAPHICSHANDLES_H
#define QVX_CORE_GRAPHICSHANDLES_H

#include <vector>

#include "ColorSpaces.h"
#include "Functions.h"
#include "Handles.h"
#include "QVX.h"

namespace qvx::gfx {

struct SpaceHandle final : Object {
  color::SpacePtr space;
};
struct FunctionHandle final : Object {
  fn::FunctionPtr function;  // null: the empty function
};

QVX_ColorSpace NewSpace(color::SpacePtr space);
// The handle's object; Failure "null colour space" or "invalid colour space handle".
SpaceHandle& SpaceOf(QVX_ColorSpace cs);
// The model of a handle that must not be the null space.
const color::Space& LiveSpace(QVX_ColorSpace cs);
QVX_Function NewFunction(fn::FunctionPtr function);
FunctionHandle& FunctionOf(QVX_Function function);

// The object behind a model's object token as callers see it; null for 0.
// Failure when that object is gone (its document closed).
QVX_Obj ObjectOf(std::uint64_t token);

// Colour values. The components a value holds: the count of its storage, or
// the four of its words; Failure when word 0 names storage that is gone.
std::vector<double> Components(const QVX_ColorPt& value);
// Writes components into an out value, releasing storage it held.
void Store(QVX_ColorPt& value, const double* components, int count);
inline void Store(QVX_ColorPt& value, const std::vector<double>& components) {
  Store(value, components.data(), static_cast<int>(components.size()));
}

}  // namespace qvx::gfx

#endif
