// Shading and pattern dictionaries, mesh data, and their calls
// (QVX_graphics.h).
#include "Shadings.h"

#include <algorithm>
#include <cmath>

#include "Call.h"
#include "GraphicsHandles.h"
#include "ObjCalls.h"
#include "ObjectModel.h"
#include "Resources.h"

namespace qvx::shade {
namespace {

// Turns shading and pattern dictionaries into models and serves them through C calls. Read checks
// a dictionary's entries, collects its functions and, for kinds 4 to 7, has a MeshReader append
// triangles or patches to the same Shading; ReadPattern puts such a shading, or the tiling
// entries, into a Pattern. Finished models are held by shared_ptr to const, so several handles can
// share one. Colours are worked out on request, when ColorAt runs the stored functions. The C
// calls do their work in a lambda given to qvx::Call, resolving handles there and throwing Failure
// on misuse.
constexpr const char* kKinds[] = {"function-based", "axial", "radial", "free-form triangle mesh",
                                  "lattice-form triangle mesh", "Coons patch mesh", "tensor-product patch mesh",
                                  "null"};

// Bits read from the front of mesh data, each vertex or patch from a byte boundary.
class BitReader {
 public:
  explicit BitReader(const std::string& data) : data_(data) {}
  // Asks for a whole byte, which covers the edge flag of at most 8 bits that may follow without a
  // check of its own.
  bool More() const { return bit_ + 8 <= data_.size() * 8; }
  // To be asked before Read, which does not look for the end of the data itself.
  bool Has(std::uint64_t bits) const { return bit_ + bits <= data_.size() * 8; }
  // Takes the highest bit first: bit_ >> 3 picks the byte and 7 - (bit_ & 7) the shift within it.
  // From the byte 0xA5 (10100101), Read(4) gives 10 and the next Read(4) gives 5.
  std::uint64_t Read(int bits) {
    std::uint64_t v = 0;
    for (int i = 0; i < bits; ++i, ++bit_)
      v = (v << 1) | ((static_cast<std::uint8_t>(data_[bit_ >> 3]) >> (7 - (bit_ & 7))) & 1);
    return v;
  }
  // Rounds up to the next byte boundary: bit 13 becomes 16, and 16 stays 16.
  void Align() { bit_ = (bit_ + 7) & ~std::uint64_t{7}; }

 private:
  // A reference, so the string must outlive the reader.
  const std::string& data_;
  std::uint64_t bit_ = 0;
};

// Decodes the data of a mesh into the Shading it is given. The constructor settles the bit widths
// and ranges from the stream's dictionary, then Run reads the data. The shading's type, space and
// functions must be set beforehand, because the constructor depends on them.
class MeshReader {
 public:
  MeshReader(Shading& s, Node& stream) : s_(s), stream_(stream) {
    coord_bits_ = BitsOf("BitsPerCoordinate", {1, 2, 4, 8, 12, 16, 24, 32});
    comp_bits_ = BitsOf("BitsPerComponent", {1, 2, 4, 8, 12, 16});
    // The type is one less than /ShadingType, so these are kinds 4, 6 and 7. The lattice (type 4)
    // has no edge flags, and its flag_bits_ stays 0.
    if (s.type == 3 || s.type == 5 || s.type == 6) flag_bits_ = BitsOf("BitsPerFlag", {2, 4, 8});
    // With a function, a vertex carries the single parameter t in place of a colour: an RGB mesh
    // stores 3 values a vertex without one, and 1 with it.
    comps_ = s.functions.empty() ? s.space->components : 1;
    decode_ = gfx::NumbersEntry(stream, "Decode", {});
    // Two pairs for x and y, then a pair for each component: RGB needs 4 + 2 * 3 = 10 numbers.
    // Point and Color index decode_ without checks and rely on this test. Extra numbers are
    // ignored.
    if (decode_.size() < 4 + 2 * static_cast<std::size_t>(comps_))
      throw Failure{"the mesh's /Decode holds " + std::to_string(decode_.size()) + " numbers, fewer than " +
                    std::to_string(4 + 2 * comps_)};
  }

  void Run() {
    // The string lives until the end of Run because the BitReader only refers to it.
    const std::string data = gfx::DecodedData(stream_, std::uint64_t{1} << 30, "mesh data");
    BitReader bits(data);
    if (s_.type == 3) FreeTriangles(bits);
    else if (s_.type == 4) Lattice(bits);
    else Patches(bits);
  }

 private:
  // An absent key reads as -1, which is below the lower bound of Whole and so fails there. The
  // list then narrows the range: 12 is allowed for BitsPerComponent, 3 is not.
  int BitsOf(const char* key, std::initializer_list<int> allowed) {
    const int v = gfx::Whole(gfx::NumberEntry(stream_, key, -1), 1, 32, std::string("/") + key);
    if (std::find(allowed.begin(), allowed.end(), v) == allowed.end())
      throw Failure{std::string("/") + key + " " + std::to_string(v) + " is not allowed"};
    return v;
  }
  // Scales a raw value so that 0 gives `low` and all ones give `high`: with 8 bits on the range 0
  // to 1, 51 becomes 51 / 255 = 0.2. The maximum is computed as a double, so 32 bits do not
  // overflow.
  static double Map(std::uint64_t v, int bits, double low, double high) {
    const double max = std::ldexp(1.0, bits) - 1;
    return low + static_cast<double>(v) * (high - low) / max;
  }
  // Called before the points are read, so a mesh over the bound fails before its lists grow past
  // it.
  void Count(std::uint64_t more) {
    vertices_ += more;
    if (vertices_ > kMaxVertices) throw Failure{"the mesh holds more than " + std::to_string(kMaxVertices) + " points"};
  }
  // Tests for both coordinates at once, so on false neither x nor y has been changed.
  bool Point(BitReader& bits, double& x, double& y) {
    if (!bits.Has(2 * static_cast<std::uint64_t>(coord_bits_))) return false;
    x = Map(bits.Read(coord_bits_), coord_bits_, decode_[0], decode_[1]);
    y = Map(bits.Read(coord_bits_), coord_bits_, decode_[2], decode_[3]);
    return true;
  }
  // Component i is scaled by the pair at 4 + 2i, after the two pairs of the coordinates: component
  // 1 uses decode_[6] and decode_[7].
  bool Color(BitReader& bits, std::vector<double>& c) {
    if (!bits.Has(static_cast<std::uint64_t>(comps_) * comp_bits_)) return false;
    c.resize(static_cast<std::size_t>(comps_));
    for (int i = 0; i < comps_; ++i) c[i] = Map(bits.Read(comp_bits_), comp_bits_, decode_[4 + 2 * i], decode_[5 + 2 * i]);
    return true;
  }
  // A vertex cut off by the end of the data is counted too. On false it may be half filled, and
  // the callers drop it.
  bool VertexOf(BitReader& bits, Vertex& v) {
    Count(1);
    return Point(bits, v.x, v.y) && Color(bits, v.color);
  }

  // Flag 0 collects vertices until three make a new triangle; flags 1 and 2 add one vertex to an
  // edge of the last triangle. A cut-off vertex at the end, or a new triangle still short of
  // three, is dropped without a Failure.
  void FreeTriangles(BitReader& bits) {
    std::vector<Vertex> pending;
    Vertex a, b;
    bool have_pair = false;
    while (bits.More()) {
      const std::uint64_t flag = bits.Read(flag_bits_);
      Vertex v;
      if (!VertexOf(bits, v)) break;
      // Vertices start on byte boundaries: an 8-bit flag, two 12-bit coordinates and one 4-bit
      // component take 36 bits, and the next vertex starts at bit 40.
      bits.Align();
      if (flag == 0) {
        pending.push_back(v);
        if (pending.size() == 3) {
          s_.triangles.push_back({{pending[0], pending[1], pending[2]}});
          a = pending[1], b = pending[2];
          have_pair = true;
          pending.clear();
        }
        continue;
      }
      // Continuing needs a finished triangle and none in the making; without this test, back()
      // below could be called on an empty list.
      if (!pending.empty() || !have_pair) throw Failure{"the mesh continues a triangle that is not complete"};
      Triangle& last = s_.triangles.back();
      // After the triangle A B C, a vertex D with flag 1 gives B C D, and with flag 2 gives A C D.
      // The new triangle is built in full before push_back can move the storage that `last` refers
      // to.
      if (flag == 1) s_.triangles.push_back({{last.v[1], last.v[2], v}});
      else if (flag == 2) s_.triangles.push_back({{last.v[0], last.v[2], v}});
      else throw Failure{"the mesh holds the edge flag " + std::to_string(flag)};
    }
    (void)a, (void)b;
  }

  // Holds two rows at a time and joins each finished row to the one above it. A last row that is
  // not full adds no triangles.
  void Lattice(BitReader& bits) {
    const int columns = gfx::Whole(gfx::NumberEntry(stream_, "VerticesPerRow", -1), 2, 1 << 24, "/VerticesPerRow");
    std::vector<Vertex> previous, row;
    while (bits.More()) {
      Vertex v;
      if (!VertexOf(bits, v)) break;
      bits.Align();
      row.push_back(std::move(v));
      if (row.size() == static_cast<std::size_t>(columns)) {
        // The first row has nothing above it. Later rows give two triangles for each cell, so 3
        // rows of 4 vertices make 2 * 3 * 2 = 12.
        if (!previous.empty())
          for (int i = 0; i + 1 < columns; ++i) {
            s_.triangles.push_back({{previous[i], previous[i + 1], row[i]}});
            s_.triangles.push_back({{previous[i + 1], row[i + 1], row[i]}});
          }
        previous = std::move(row);
        // A moved-from vector has an unspecified content, so it is emptied before it is filled
        // again.
        row.clear();
      }
    }
  }

  // Reads patches of 12 or 16 points and four corner colours. A patch with a flag other than 0
  // takes its first four points and two colours from an edge of the patch before it, and stores
  // only the rest.
  void Patches(BitReader& bits) {
    const int total = s_.type == 5 ? 12 : 16;
    while (bits.More()) {
      const std::uint64_t flag = bits.Read(flag_bits_);
      // A flag can be 8 bits wide, so values up to 255 can turn up here.
      if (flag > 3) throw Failure{"the mesh holds the edge flag " + std::to_string(flag)};
      if (flag != 0 && s_.patches.empty()) throw Failure{"the first patch of the mesh continues no patch"};
      Patch p;
      p.points = total;
      int first = 0, first_color = 0;
      if (flag != 0) {
        const Patch& q = s_.patches.back();
        // The shared edge starts at boundary point 3, 6 or 9 of the last patch. Flag 3 takes the
        // points 9, 10, 11 and 0, which is why the index wraps at 12, even for patches with inner
        // points.
        const int start = flag == 1 ? 3 : flag == 2 ? 6 : 9;
        for (int i = 0; i < 4; ++i) {
          const int from = (start + i) % 12;
          p.xy[2 * i] = q.xy[2 * from];
          p.xy[2 * i + 1] = q.xy[2 * from + 1];
        }
        // The colours at the two ends of the shared edge: flag 1 takes corners 1 and 2, flag 3
        // takes corners 3 and 0.
        p.color[0] = q.color[flag % 4];
        p.color[1] = q.color[(flag + 1) % 4];
        first = 4;
        first_color = 2;
      }
      // Only points read from the data count: 12 or 16 for a new patch, 8 or 12 for a continued
      // one.
      Count(static_cast<std::uint64_t>(total - first));
      bool complete = true;
      for (int i = first; i < total && complete; ++i) complete = Point(bits, p.xy[2 * i], p.xy[2 * i + 1]);
      for (int i = first_color; i < 4 && complete; ++i) complete = Color(bits, p.color[i]);
      // A patch cut off by the end of the data is dropped whole; those before it stay.
      if (!complete) break;
      bits.Align();
      s_.patches.push_back(std::move(p));
    }
  }

  Shading& s_;
  Node& stream_;
  int coord_bits_ = 0, comp_bits_ = 0, flag_bits_ = 0, comps_ = 0;
  std::vector<double> decode_;
  // Vertices or patch points counted so far in this mesh, held against kMaxVertices.
  std::uint64_t vertices_ = 0;
};

// Handles both forms that Read lets through: one function giving the whole colour, or one function
// for each component. `in` must hold as many values as the functions take, two for type 0 and one
// otherwise.
std::vector<double> Evaluate(const Shading& s, const double* in) {
  std::vector<double> color;
  if (s.functions.size() == 1) {
    color.resize(static_cast<std::size_t>(s.functions[0]->outputs));
    s.functions[0]->Eval(in, color.data());
  } else {
    for (const auto& f : s.functions) {
      // One double is enough, because Read refuses a function in an array whose output count is
      // not 1.
      double v = 0;
      f->Eval(in, &v);
      color.push_back(v);
    }
  }
  return color;
}

// An absent /Matrix gives the identity; one that does not hold six numbers is a Failure.
QVX_matrix2d MatrixOf(Node& dict) {
  const std::vector<double> m = gfx::NumbersEntry(dict, "Matrix", {1, 0, 0, 1, 0, 0}, 6);
  return QVX_matrix2d{m[0], m[1], m[2], m[3], m[4], m[5]};
}

}  // namespace

// The table is indexed by the type stored in Shading, not by /ShadingType; the range test keeps
// other values out of it.
const char* KindName(int type) { return type >= 0 && type <= 7 ? kKinds[type] : "unknown"; }

// Works for axial and radial shadings, and for meshes whose vertices carry t. A mesh without
// functions has its colours in the vertices, so there is nothing to evaluate.
std::vector<double> Shading::ColorAt(double t) const {
  if (type != 1 && type != 2 && !(type >= 3 && type <= 6 && !functions.empty()))
    throw Failure{gfx::A(KindName(type)) + " shading has no colour at one parameter"};
  double x = t;
  // Tested before the clamp, which would let NaN through to the function.
  if (!std::isfinite(x)) throw Failure{"the parameter is not finite"};
  // The domain may run backwards, and std::clamp needs its bounds in order: with the domain 1 to
  // 0, t = 1.5 becomes 1. A mesh's t is passed on unclipped.
  if (type == 1 || type == 2) x = std::clamp(x, std::min(domain[0], domain[1]), std::max(domain[0], domain[1]));
  return Evaluate(*this, &x);
}

std::vector<double> Shading::ColorAt(double t1, double t2) const {
  // Two parameters belong to function-based shadings, whose functions Read has checked to take two
  // inputs.
  if (type != 0) throw Failure{gfx::A(KindName(type)) + " shading has no colour at two parameters"};
  if (!std::isfinite(t1) || !std::isfinite(t2)) throw Failure{"the parameter is not finite"};
  const double in[2] = {std::clamp(t1, domain[0], domain[1]), std::clamp(t2, domain[2], domain[3])};
  return Evaluate(*this, in);
}

// One shared model for all null shadings; its type is the default 7, which LiveShading looks for.
ShadingPtr NullShading() {
  static const ShadingPtr null = std::make_shared<Shading>();
  return null;
}

// Fills a new Shading step by step and throws Failure at the first entry that does not fit, so a
// caller never gets a half-read one. Kind, colour space and functions come first, because the
// later checks and the MeshReader depend on them.
ShadingPtr Read(Node& given) {
  Node& node = Visible(given);
  if (!node.HasEntries()) throw Failure{"a shading is a dictionary or a stream"};
  auto s = std::make_shared<Shading>();
  const int kind = gfx::Whole(gfx::NumberEntry(node, "ShadingType", -1), 1, 7, "/ShadingType");
  s->type = kind - 1;
  if (kind >= 4 && node.type != NodeType::Stream) throw Failure{"a mesh shading is a stream"};
  Node* cs = gfx::Entry(node, "ColorSpace");
  if (!cs) throw Failure{"the shading has no /ColorSpace"};
  s->space = color::Read(*cs);
  if (s->space->family == color::Family::Pattern || s->space->components < 1)
    throw Failure{"the colour space of a shading cannot be a Pattern space"};
  if (Node* functions = gfx::Entry(node, "Function")) {
    // A function-based shading maps a point (x, y) to a colour; the other kinds map one parameter.
    const int inputs = kind == 1 ? 2 : 1;
    if (functions->type == NodeType::Array) {
      // In the array form, function i gives component i, so the counts must agree: an RGB space
      // needs three functions.
      if (functions->items.size() != static_cast<std::size_t>(s->space->components))
        throw Failure{"the shading has " + std::to_string(functions->items.size()) + " functions for " +
                      std::to_string(s->space->components) + " components"};
      for (const auto& item : functions->items) {
        fn::FunctionPtr f = fn::Read(*item);
        if (f->inputs != inputs || f->outputs != 1)
          throw Failure{"a function of the shading's array does not map " + std::to_string(inputs) + " to 1 value"};
        s->functions.push_back(std::move(f));
      }
    } else {
      fn::FunctionPtr f = fn::Read(*functions);
      if (f->inputs != inputs || f->outputs != s->space->components)
        throw Failure{"the shading's function maps " + std::to_string(f->inputs) + " to " + std::to_string(f->outputs) +
                      " values, not " + std::to_string(inputs) + " to " + std::to_string(s->space->components)};
      s->functions.push_back(std::move(f));
    }
    if (s->space->family == color::Family::Indexed) throw Failure{"a shading with a function has no Indexed space"};
  } else if (kind <= 3) {
    // Kinds 1 to 3 have no other source of colour, while a mesh may carry colours in its vertices.
    throw Failure{"the shading has no /Function"};
  }
  if (Node* bbox = gfx::Entry(node, "BBox")) {
    const std::vector<double> b = gfx::Numbers(bbox, "/BBox");
    if (b.size() != 4) throw Failure{"/BBox holds no four numbers"};
    s->has_bbox = true;
    std::copy(b.begin(), b.end(), s->bbox.begin());
  }
  if (Node* background = gfx::Entry(node, "Background")) {
    s->background = gfx::Numbers(background, "/Background");
    if (s->background.size() != static_cast<std::size_t>(s->space->components))
      throw Failure{"/Background does not hold a colour of the shading's space"};
    s->has_background = true;
  }
  s->antialias = gfx::BoolEntry(node, "AntiAlias", false);
  if (kind == 1) {
    const std::vector<double> d = gfx::NumbersEntry(node, "Domain", {0, 1, 0, 1}, 4);
    std::copy(d.begin(), d.end(), s->domain.begin());
    s->matrix = MatrixOf(node);
  } else if (kind == 2 || kind == 3) {
    // Axial shadings have two points (4 numbers), radial ones two circles (6). The count is
    // checked on an entry that is present, so an empty result means that the entry is absent.
    const std::vector<double> c = gfx::NumbersEntry(node, "Coords", {}, kind == 2 ? 4 : 6);
    if (c.empty()) throw Failure{"the shading has no /Coords"};
    std::copy(c.begin(), c.end(), s->coords.begin());
    const std::vector<double> d = gfx::NumbersEntry(node, "Domain", {0, 1}, 2);
    // Replaces the four default values; the last two are not used here and read as 0 in
    // QVX_ShadingGetDomain.
    s->domain = {d[0], d[1], 0, 0};
    Node* extend = gfx::Entry(node, "Extend");
    if (extend) {
      if (extend->type != NodeType::Array || extend->items.size() != 2) throw Failure{"/Extend holds no two booleans"};
      for (int i = 0; i < 2; ++i) {
        Node& b = Visible(*extend->items[i]);
        if (b.type != NodeType::Bool) throw Failure{"/Extend holds no two booleans"};
        s->extend[i] = b.boolean;
      }
    }
  } else {
    // Must come after type, space and functions are set, since the MeshReader's constructor takes
    // its layout from them.
    MeshReader(*s, node).Run();
  }
  // Done last, when no check is left that could refuse the shading.
  s->object = token::From(Publish(node));
  return s;
}

PatternPtr NullPattern() {
  static const PatternPtr null = std::make_shared<Pattern>();
  return null;
}

// Reads both kinds of pattern. A shading pattern passes its /Shading to Read, so a Failure there
// also refuses the pattern.
PatternPtr ReadPattern(Node& given) {
  Node& node = Visible(given);
  if (!node.HasEntries()) throw Failure{"a pattern is a dictionary or a stream"};
  auto p = std::make_shared<Pattern>();
  const int kind = gfx::Whole(gfx::NumberEntry(node, "PatternType", -1), 1, 2, "/PatternType");
  p->matrix = MatrixOf(node);
  if (kind == 1) {
    if (node.type != NodeType::Stream) throw Failure{"a tiling pattern is a stream"};
    const int paint = gfx::Whole(gfx::NumberEntry(node, "PaintType", -1), 1, 2, "/PaintType");
    // /PaintType 1 (coloured) becomes type 1 and /PaintType 2 (uncoloured) becomes type 0.
    p->type = paint == 1 ? 1 : 0;
    p->tiling = gfx::Whole(gfx::NumberEntry(node, "TilingType", -1), 1, 3, "/TilingType") - 1;
    const std::vector<double> b = gfx::NumbersEntry(node, "BBox", {}, 4);
    if (b.empty()) throw Failure{"the tiling pattern has no /BBox"};
    std::copy(b.begin(), b.end(), p->bbox.begin());
    p->xstep = gfx::NumberEntry(node, "XStep", 0);
    p->ystep = gfx::NumberEntry(node, "YStep", 0);
    // An absent step reads as the fallback 0, so one test covers both cases. Negative steps are
    // accepted.
    if (p->xstep == 0 || p->ystep == 0) throw Failure{"the tiling pattern's /XStep or /YStep is missing or 0"};
  } else {
    p->type = 2;
    Node* shading = gfx::Entry(node, "Shading");
    if (!shading) throw Failure{"the shading pattern has no /Shading"};
    p->shading = Read(*shading);
  }
  p->object = token::From(Publish(node));
  return p;
}

}  // namespace qvx::shade

// ---- The calls

namespace {

using qvx::Failure;
using qvx::objcalls::Out;
using qvx::shade::Pattern;
using qvx::shade::Shading;

// The object behind a QVX_Shading. It holds a pointer to a model that it may share with other
// handles.
struct ShadingHandle final : qvx::Object {
  qvx::shade::ShadingPtr shading;
};
struct PatternHandle final : qvx::Object {
  qvx::shade::PatternPtr pattern;
};

// Hands the handle object to the registry, and the token that comes back is the caller's handle.
QVX_Shading NewShading(qvx::shade::ShadingPtr shading) {
  auto handle = std::make_unique<ShadingHandle>();
  handle->shading = std::move(shading);
  return qvx::token::To<QVX_Shading>(qvx::Registry::Instance().Add(qvx::Kind::Shading, std::move(handle)));
}
// Resolves a handle, telling a null one from one the registry does not know as a shading. It
// accepts the null shading; calls that need real content use LiveShading.
ShadingHandle& ShadingOf(QVX_Shading shading) {
  if (!shading) throw Failure{"null shading"};
  auto* handle = qvx::Resolve<ShadingHandle>(shading, qvx::Kind::Shading);
  if (!handle) throw Failure{"invalid shading handle"};
  return *handle;
}
const Shading& LiveShading(QVX_Shading shading) {
  const Shading& s = *ShadingOf(shading).shading;
  if (s.type == 7) throw Failure{"the shading is the null shading (made of nothing)"};
  return s;
}
// The kinds listed are stored types (1 axial, 2 radial), one less than /ShadingType. `what`
// completes the message for a shading of another kind.
const Shading& Kind(QVX_Shading shading, std::initializer_list<int> kinds, const char* what) {
  const Shading& s = LiveShading(shading);
  if (std::find(kinds.begin(), kinds.end(), s.type) == kinds.end())
    throw Failure{qvx::gfx::A(qvx::shade::KindName(s.type)) + " shading has no " + what};
  return s;
}

QVX_PatternColor NewPattern(qvx::shade::PatternPtr pattern) {
  auto handle = std::make_unique<PatternHandle>();
  handle->pattern = std::move(pattern);
  return qvx::token::To<QVX_PatternColor>(qvx::Registry::Instance().Add(qvx::Kind::PatternColor, std::move(handle)));
}
PatternHandle& PatternOf(QVX_PatternColor pattern) {
  if (!pattern) throw Failure{"null pattern colour"};
  auto* handle = qvx::Resolve<PatternHandle>(pattern, qvx::Kind::PatternColor);
  if (!handle) throw Failure{"invalid pattern colour handle"};
  return *handle;
}
const Pattern& LivePattern(QVX_PatternColor pattern) {
  const Pattern& p = *PatternOf(pattern).pattern;
  if (p.type == 3) throw Failure{"the pattern colour is the null pattern colour (made of nothing)"};
  return p;
}
// Lets both tiling types, 0 and 1, through and refuses shading patterns.
const Pattern& Tiling(QVX_PatternColor pattern, const char* what) {
  const Pattern& p = LivePattern(pattern);
  if (p.type == 2) throw Failure{std::string("a shading pattern has no ") + what};
  return p;
}

void Rect(QVX_rect* result, const std::array<double, 4>& b) {
  QVX_rect& r = Out(result);
  r.x1 = b[0], r.y1 = b[1], r.x2 = b[2], r.y2 = b[3];
  r.mp_rect = nullptr;
}

}  // namespace

namespace qvx::gfx {
// These four forward to the functions of the unnamed namespace above, which have internal linkage.
// The two ModelOf functions also return null models, because they do not go through LiveShading or
// LivePattern.
QVX_Shading NewShadingHandle(shade::ShadingPtr shading) { return NewShading(std::move(shading)); }
shade::ShadingPtr ShadingModelOf(QVX_Shading shading) { return ShadingOf(shading).shading; }
QVX_PatternColor NewPatternHandle(shade::PatternPtr pattern) { return NewPattern(std::move(pattern)); }
shade::PatternPtr PatternModelOf(QVX_PatternColor pattern) { return PatternOf(pattern).pattern; }
}  // namespace qvx::gfx

extern "C" {

QVX_exception_ QVX_ShadingCreate(QVX_Obj obj, QVX_Shading* result) {
  return qvx::Call(__func__, {}, [&] {
    // Taken first, so that if the result pointer is refused no handle has been registered yet.
    QVX_Shading& out = Out(result);
    out = NewShading(obj ? qvx::shade::Read(qvx::objcalls::Of(obj)) : qvx::shade::NullShading());
  });
}
QVX_exception_ QVX_ShadingAssign(QVX_Shading left, QVX_Shading right) {
  return qvx::Call(__func__, {}, [&] {
    ShadingHandle& target = ShadingOf(left);
    // Copies the pointer, not the model: afterwards both handles share one shading, which lives on
    // when either is destroyed.
    target.shading = ShadingOf(right).shading;
  });
}
QVX_exception_ QVX_ShadingDestroy(QVX_Shading shading) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying a null handle does nothing and is no failure.
    if (!shading) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(shading), qvx::Kind::Shading))
      throw Failure{"invalid shading handle (released already?)"};
  });
}
QVX_exception_ QVX_ShadingGetType(QVX_Shading shading, int* result) {
  // Uses ShadingOf, so a null shading answers 7 here and does not fail.
  return qvx::Call(__func__, {}, [&] { Out(result) = ShadingOf(shading).shading->type; });
}
QVX_exception_ QVX_ShadingGetSDFObj(QVX_Shading shading, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::gfx::ObjectOf(ShadingOf(shading).shading->object); });
}
QVX_exception_ QVX_ShadingGetBaseColorSpace(QVX_Shading shading, QVX_ColorSpace* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorSpace& out = Out(result);
    out = qvx::gfx::NewSpace(LiveShading(shading).space);
  });
}
QVX_exception_ QVX_ShadingHasBBox(QVX_Shading shading, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = LiveShading(shading).has_bbox; });
}
QVX_exception_ QVX_ShadingGetBBox(QVX_Shading shading, QVX_rect* result) {
  return qvx::Call(__func__, {}, [&] {
    const Shading& s = LiveShading(shading);
    if (!s.has_bbox) throw Failure{std::string("the ") + qvx::shade::KindName(s.type) + " shading has no /BBox"};
    Rect(result, s.bbox);
  });
}
QVX_exception_ QVX_ShadingHasBackground(QVX_Shading shading, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = LiveShading(shading).has_background; });
}
QVX_exception_ QVX_ShadingGetBackground(QVX_Shading shading, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] {
    const Shading& s = LiveShading(shading);
    if (!s.has_background)
      throw Failure{std::string("the ") + qvx::shade::KindName(s.type) + " shading has no /Background"};
    qvx::gfx::Store(qvx::Required(result, "null colour value"), s.background);
  });
}
QVX_exception_ QVX_ShadingGetAntialias(QVX_Shading shading, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = LiveShading(shading).antialias; });
}
QVX_exception_ QVX_ShadingGetParamStart(QVX_Shading shading, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Kind(shading, {1, 2}, "parameter range").domain[0]; });
}
QVX_exception_ QVX_ShadingGetParamEnd(QVX_Shading shading, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Kind(shading, {1, 2}, "parameter range").domain[1]; });
}
QVX_exception_ QVX_ShadingIsExtendStart(QVX_Shading shading, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Kind(shading, {1, 2}, "/Extend").extend[0]; });
}
QVX_exception_ QVX_ShadingIsExtendEnd(QVX_Shading shading, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Kind(shading, {1, 2}, "/Extend").extend[1]; });
}
QVX_exception_ QVX_ShadingGetColor(QVX_Shading shading, double t, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& out = qvx::Required(result, "null colour value");
    // ColorAt itself refuses the kinds that have no colour at one parameter.
    qvx::gfx::Store(out, LiveShading(shading).ColorAt(t));
  });
}
QVX_exception_ QVX_ShadingGetColorForFunction(QVX_Shading shading, double t1, double t2, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ColorPt& out = qvx::Required(result, "null colour value");
    qvx::gfx::Store(out, LiveShading(shading).ColorAt(t1, t2));
  });
}
QVX_exception_ QVX_ShadingGetCoords(QVX_Shading shading, double* x0, double* y0, double* x1, double* y1) {
  return qvx::Call(__func__, {}, [&] {
    const Shading& s = Kind(shading, {1}, "axial coordinates");
    Out(x0) = s.coords[0], Out(y0) = s.coords[1], Out(x1) = s.coords[2], Out(y1) = s.coords[3];
  });
}
QVX_exception_ QVX_ShadingGetCoordsRadial(QVX_Shading shading, double* x0, double* y0, double* r0, double* x1,
                                          double* y1, double* r1) {
  return qvx::Call(__func__, {}, [&] {
    const Shading& s = Kind(shading, {2}, "radial coordinates");
    Out(x0) = s.coords[0], Out(y0) = s.coords[1], Out(r0) = s.coords[2];
    Out(x1) = s.coords[3], Out(y1) = s.coords[4], Out(r1) = s.coords[5];
  });
}
QVX_exception_ QVX_ShadingGetDomain(QVX_Shading shading, double* d0, double* d1, double* d2, double* d3) {
  return qvx::Call(__func__, {}, [&] {
    // For axial and radial shadings d2 and d3 are 0, as Read stored them.
    const Shading& s = Kind(shading, {0, 1, 2}, "/Domain");
    Out(d0) = s.domain[0], Out(d1) = s.domain[1], Out(d2) = s.domain[2], Out(d3) = s.domain[3];
  });
}
QVX_exception_ QVX_ShadingGetMatrix(QVX_Shading shading, QVX_matrix2d* result) {
  // Read fills the matrix for function-based shadings alone; the other kinds answer the identity.
  return qvx::Call(__func__, {}, [&] { Out(result) = LiveShading(shading).matrix; });
}

QVX_exception_ QVX_PatternColorCreate(QVX_Obj obj, QVX_PatternColor* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PatternColor& out = Out(result);
    out = NewPattern(obj ? qvx::shade::ReadPattern(qvx::objcalls::Of(obj)) : qvx::shade::NullPattern());
  });
}
QVX_exception_ QVX_PatternColorAssign(QVX_PatternColor left, QVX_PatternColor right) {
  return qvx::Call(__func__, {}, [&] {
    PatternHandle& target = PatternOf(left);
    // As with shadings, the model becomes shared and is not copied.
    target.pattern = PatternOf(right).pattern;
  });
}
QVX_exception_ QVX_PatternColorDestroy(QVX_PatternColor pattern) {
  return qvx::Call(__func__, {}, [&] {
    if (!pattern) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(pattern), qvx::Kind::PatternColor))
      throw Failure{"invalid pattern colour handle (released already?)"};
  });
}
QVX_exception_ QVX_PatternColorGetType(QVX_PatternColor pattern, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = PatternOf(pattern).pattern->type; });
}
QVX_exception_ QVX_PatternColorGetSDFObj(QVX_PatternColor pattern, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::gfx::ObjectOf(PatternOf(pattern).pattern->object); });
}
QVX_exception_ QVX_PatternColorGetMatrix(QVX_PatternColor pattern, QVX_matrix2d* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = LivePattern(pattern).matrix; });
}
QVX_exception_ QVX_PatternColorGetShading(QVX_PatternColor pattern, QVX_Shading* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Shading& out = Out(result);
    const Pattern& p = LivePattern(pattern);
    if (p.type != 2) throw Failure{"a tiling pattern has no shading"};
    // Makes a new handle on the pattern's own shading model, which has to be destroyed apart from
    // the pattern.
    out = NewShading(p.shading);
  });
}
QVX_exception_ QVX_PatternColorGetTilingType(QVX_PatternColor pattern, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Tiling(pattern, "tiling type").tiling; });
}
QVX_exception_ QVX_PatternColorGetBBox(QVX_PatternColor pattern, QVX_rect* result) {
  return qvx::Call(__func__, {}, [&] { Rect(result, Tiling(pattern, "/BBox").bbox); });
}
QVX_exception_ QVX_PatternColorGetXStep(QVX_PatternColor pattern, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Tiling(pattern, "/XStep").xstep; });
}
QVX_exception_ QVX_PatternColorGetYStep(QVX_PatternColor pattern, double* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Tiling(pattern, "/YStep").ystep; });
}

}  // extern "C"
