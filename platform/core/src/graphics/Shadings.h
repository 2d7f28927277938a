// Shadings and patterns as the core reads them: the shading dictionary's
// entries, its functions, and the mesh data of types 4 to 7 decoded into
// triangles and patches (for the renderer), bounded like sampled tables.
#ifndef QVX_CORE_SHADINGS_H
#define QVX_CORE_SHADINGS_H

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ColorSpaces.h"
#include "Functions.h"
#include "QVX.h"

namespace qvx {
class Node;
}

namespace qvx::shade {

inline constexpr std::uint64_t kMaxVertices = 1u << 24;

struct Vertex {
  double x = 0, y = 0;
  std::vector<double> color;  // the space's components, or the one parameter t with a function
};
struct Triangle {
  std::array<Vertex, 3> v;
};
// A Coons (12 points) or tensor-product (16 points) patch: the boundary
// points from the corner (0,0) on in the file's order, then for tensor
// patches the four inner points; the colours of the corners 00, 03, 33, 30.
struct Patch {
  int points = 12;
  std::array<double, 32> xy{};
  std::array<std::vector<double>, 4> color;
};

struct Shading {
  int type = 7;  // 0 function-based ... 6 tensor-product patches, 7 null
  color::SpacePtr space;
  std::vector<fn::FunctionPtr> functions;  // one of n outputs, or n of one
  bool has_bbox = false;
  std::array<double, 4> bbox{};
  bool has_background = false;
  std::vector<double> background;
  bool antialias = false;
  std::array<double, 6> coords{};
  std::array<double, 4> domain{0, 1, 0, 1};
  bool extend[2] = {false, false};
  QVX_matrix2d matrix{1, 0, 0, 1, 0, 0};
  std::uint64_t object = 0;
  // Mesh shadings.
  std::vector<Triangle> triangles;
  std::vector<Patch> patches;

  // The colour at t (axial, radial, meshes with a function) or at (t1, t2)
  // (function-based): the functions' outputs at the clipped parameter.
  std::vector<double> ColorAt(double t) const;
  std::vector<double> ColorAt(double t1, double t2) const;
};
using ShadingPtr = std::shared_ptr<const Shading>;

const char* KindName(int type);
ShadingPtr NullShading();
// Reads a shading dictionary or stream; Failure for what is none or breaks a bound.
ShadingPtr Read(Node& object);

struct Pattern {
  int type = 3;  // 0 uncoloured tiling, 1 coloured tiling, 2 shading, 3 null
  QVX_matrix2d matrix{1, 0, 0, 1, 0, 0};
  ShadingPtr shading;
  int tiling = 0;  // /TilingType - 1
  std::array<double, 4> bbox{};
  double xstep = 0, ystep = 0;
  std::uint64_t object = 0;
};
using PatternPtr = std::shared_ptr<const Pattern>;

PatternPtr NullPattern();
PatternPtr ReadPattern(Node& object);

}  // namespace qvx::shade

#endif
