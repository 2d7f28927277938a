// The core's colour-space model: what a colour space read from a document
// (or named, or made) is, how many components its colours have, its initial
// colour and component ranges, its alternate and base spaces, Indexed
// look-ups and tint transforms, and the conversion of its colours to the
// device spaces. The content interpreter, images, shadings, annotation
// colours and the renderer share it; QVX_ColorSpace handles hold one.
//
// A space is read whole when it is made (look-up tables and tint functions
// copied, ICC profiles turned into lcms2 transforms), so it needs its
// document only to hand out the object it was read from.
//
// Conversions: device spaces by ConvertDevice (the one set of device
// formulas of the library); CalGray, CalRGB, Lab and ICCBased through lcms2
// to its built-in sRGB (relative colorimetric, no black-point compensation,
// double precision, no optimisation), their gray and CMYK from that sRGB;
// Indexed through its base; Separation and DeviceN through their tint
// transform into their alternate. Components are clipped to the space's
// ranges first; results are clamped to 0..1.
#ifndef QVX_CORE_COLORSPACES_H
#define QVX_CORE_COLORSPACES_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Functions.h"

namespace qvx {
class Node;
}

namespace qvx::color {

// The kinds, numbered as QVX_ColorSpaceGetType gives them.
enum class Family : int {
  DeviceGray = 0,
  DeviceRGB = 1,
  DeviceCMYK = 2,
  CalGray = 3,
  CalRGB = 4,
  Lab = 5,
  ICCBased = 6,
  Indexed = 7,
  Pattern = 8,
  Separation = 9,
  DeviceN = 10,
  Null = 11,
};
const char* FamilyName(Family family);

// The device spaces colours convert to.
enum class Device : int { Gray = 0, RGB = 1, CMYK = 2 };
inline constexpr int DeviceComponents(Device d) { return d == Device::Gray ? 1 : d == Device::RGB ? 3 : 4; }

inline constexpr int kMaxComponents = 32;
inline constexpr std::size_t kMaxProfile = 16u << 20;

// An lcms2 transform from a profile's data space to sRGB.
class Icc;

struct Space {
  Family family = Family::Null;
  int components = 0;
  // Indexed: its base; Pattern: the space of an uncoloured pattern's colour
  // (null for [/Pattern] alone).
  std::shared_ptr<const Space> base;
  // ICCBased: its /Alternate; Separation, DeviceN: their alternate. Null when
  // the space names none.
  std::shared_ptr<const Space> alternate;
  int hival = 0;                    // Indexed
  std::string lookup;               // Indexed: (hival + 1) * base components bytes
  fn::FunctionPtr tint;             // Separation, DeviceN
  std::vector<std::string> colorants;  // Separation: its one name; DeviceN: its names
  std::vector<double> range;        // 2 * components: low, high of each component
  std::shared_ptr<const Icc> icc;   // CalGray, CalRGB, Lab, ICCBased with a profile lcms2 took
  std::uint64_t object = 0;         // the handle of the object read; 0 for none
};
using SpacePtr = std::shared_ptr<const Space>;

SpacePtr DeviceSpace(Device device);
SpacePtr PatternSpace();
SpacePtr NullSpace();

// Reads a colour space: a name (DeviceGray, DeviceRGB, DeviceCMYK, Pattern;
// with `inline_image` also G, RGB, CMYK, I), a name looked up in the
// /ColorSpace dictionary of `resources` (a /Resources dictionary; null for
// none), an array ([/CalRGB <<...>>], [/ICCBased stream], [/Indexed base
// hival lookup], [/Separation name alt tint], [/DeviceN names alt tint
// attributes], [/Pattern base], [/DeviceGray], ...) or an ICCBased stream.
// Throws Failure for what is no colour space or breaks a bound (32
// components, hival 0 to 255, a short look-up table, profiles of 16 MiB,
// eight levels of nesting).
SpacePtr Read(Node& value, Node* resources = nullptr, bool inline_image = false);

// An ICCBased space of a profile's bytes as CreateICC makes it: checked by
// lcms2 (gray, RGB, CMYK or Lab data), else a Failure.
SpacePtr FromProfile(const std::string& profile, std::uint64_t object);
// The profile's number of components (1, 3 or 4; Lab 3); Failure when lcms2
// refuses it.
int ProfileComponents(const std::string& profile);

// The initial colour (components() values).
std::vector<double> InitialColor(const Space& space);
// The low end and width of each component.
void Ranges(const Space& space, double* lows, double* widths);
// The base colour of an Indexed space at `index` (base components values);
// Failure for an index above hival or a space that is not Indexed.
std::vector<double> BaseColor(const Space& space, int index);

// The one device conversion of the library: `in` has the components of
// `from`, `out` receives those of `to`, clamped to 0..1.
void ConvertDevice(Device from, const double* in, Device to, double* out);
// A colour of the space (components() values) in a device space. Failure
// for spaces without such colours (Pattern without base, Null).
void Convert(const Space& space, const double* in, Device to, double* out);
// Many colours at once (count * components() values in, count *
// DeviceComponents(to) out): ICC transforms run once over the whole run.
void ConvertMany(const Space& space, const double* in, std::size_t count, Device to, double* out);

}  // namespace qvx::color

#endif
