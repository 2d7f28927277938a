// The handles of the graphics calls: colour spaces, functions, shadings and
// pattern colours owned by their caller, each holding one read model, the
// colour values' storage, and the object an image handle views.
#ifndef QVX_CORE_GRAPHICSHANDLES_H
#define QVX_CORE_GRAPHICSHANDLES_H

#include <vector>

#include "ColorSpaces.h"
#include "Functions.h"
#include "Handles.h"
#include "QVX.h"
#include "Shadings.h"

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

// Shadings and pattern colours (Shadings.cpp): a new handle holding a read
// model, and the model behind a handle (Failure for a null or invalid one).
QVX_Shading NewShadingHandle(shade::ShadingPtr shading);
shade::ShadingPtr ShadingModelOf(QVX_Shading shading);
QVX_PatternColor NewPatternHandle(shade::PatternPtr pattern);
shade::PatternPtr PatternModelOf(QVX_PatternColor pattern);
// The image XObject an image handle views (ImageCalls.cpp); Failure for the
// empty image and for one whose object is gone.
Node& ImageNodeOf(QVX_Image image);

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
