/*
 * Turns the colour space objects of a document into shared Space descriptions, and converts
 * colours in those spaces to device gray, RGB or CMYK. Read hands an object to SpaceReader, which
 * checks its entries, recurses into base and alternate spaces and attaches an lcms2 transform to
 * the calibrated, Lab and ICC families. ConvertMany later works from the finished Space alone: by
 * arithmetic, through lcms2 to sRGB, or by mapping the colours into the base or alternate and
 * recursing. It does not repeat the reader's checks on table size, tint function shape and
 * component counts, so loosening one of them means changing the conversion too.
 */
#include "ColorSpaces.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Call.h"
#include "ObjectModel.h"
#include "Resources.h"

namespace qvx::color {

// ---- lcms2 ----------------------------------------------------------------

class Icc {
 public:
  // Takes over the profile and closes it on success and on failure alike, so a caller must not
  // close it afterwards. Both profiles can go once the transform exists, because an lcms2
  // transform does not need them any longer.
  Icc(cmsHPROFILE profile, cmsUInt32Number input_format, int channels, bool lab)
      : channels_(channels), lab_(lab) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    transform_ = srgb ? cmsCreateTransform(profile, input_format, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                           cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE)
                      : nullptr;
    if (srgb) cmsCloseProfile(srgb);
    cmsCloseProfile(profile);
    // The destructor does not run when a constructor throws, but at this point the transform is
    // null and both profiles are closed, so nothing leaks.
    if (!transform_) throw Failure{"lcms2 makes no transform of the profile to sRGB"};
  }
  // The transform handle has one owner; a copy would delete it a second time.
  Icc(const Icc&) = delete;
  Icc& operator=(const Icc&) = delete;
  ~Icc() { cmsDeleteTransform(transform_); }

  int channels() const { return channels_; }

  // `in`: count colours in the space's own terms (gray, RGB 0..1, CMYK 0..1,
  // Lab as L*, a*, b*); `rgb`: count sRGB colours, 0..1.
  void ToSRGB(const double* in, std::size_t count, double* rgb) const {
    if (!lab_ && channels_ == 4) {
      // lcms2 takes CMYK doubles as percentages.
      std::vector<double> scaled(in, in + count * 4);
      // Scaled in a copy because the input is const: 0.25 of an ink becomes 25. Gray, RGB and Lab
      // go to lcms2 unchanged in the other branch.
      for (double& v : scaled) v *= 100;
      cmsDoTransform(transform_, scaled.data(), rgb, static_cast<cmsUInt32Number>(count));
    } else {
      cmsDoTransform(transform_, in, rgb, static_cast<cmsUInt32Number>(count));
    }
    // Floating-point results can fall outside 0 to 1 for colours sRGB cannot hold, so they are cut
    // to it. The finite test comes first because clamping a NaN would return the NaN.
    for (std::size_t i = 0; i < count * 3; ++i) rgb[i] = std::clamp(std::isfinite(rgb[i]) ? rgb[i] : 0.0, 0.0, 1.0);
  }

 private:
  cmsHTRANSFORM transform_ = nullptr;
  int channels_;
  bool lab_;
};

namespace {

// lcms2 reports its errors through a handler; the core asks each call's
// result instead, so the handler stays silent.
void Quiet(cmsContext, cmsUInt32Number, const char*) {}
// The log handler is set for the whole process, so once is enough, and call_once keeps threads
// from racing. The two functions that start work with lcms2 call this first.
void QuietOnce() {
  static std::once_flag once;
  std::call_once(once, [] { cmsSetLogErrorHandler(Quiet); });
}

struct ProfileShape {
  cmsUInt32Number format;
  int channels;
  bool lab;
};

// Picks the lcms2 buffer format and channel count that match the profile's own data. It throws
// without closing the profile, so callers have to catch, close and rethrow.
ProfileShape ShapeOf(cmsHPROFILE profile) {
  switch (cmsGetColorSpace(profile)) {
    case cmsSigGrayData: return {TYPE_GRAY_DBL, 1, false};
    case cmsSigRgbData: return {TYPE_RGB_DBL, 3, false};
    case cmsSigCmykData: return {TYPE_CMYK_DBL, 4, false};
    case cmsSigLabData: return {TYPE_Lab_DBL, 3, true};
    default: throw Failure{"the ICC profile's data are not gray, RGB, CMYK or Lab"};
  }
}

cmsHPROFILE OpenProfile(const std::string& bytes) {
  QuietOnce();
  // The upper limit also keeps the size well within 32 bits, so the cast for lcms2 below loses
  // nothing.
  if (bytes.size() > kMaxProfile) throw Failure{"the ICC profile is larger than 16 MiB"};
  if (bytes.size() < 132) throw Failure{"the ICC profile is too short to be one"};
  cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
  if (!profile) throw Failure{"lcms2 refuses the ICC profile"};
  return profile;
}

// Builds the transform for a profile held in memory. An expected count of 0 accepts whatever the
// profile has; otherwise they must agree, so a CMYK profile under /N 3 fails with 4 against 3. The
// profile is closed by hand on the paths that fail before Icc is constructed, which then takes it
// over.
std::shared_ptr<const Icc> IccOf(const std::string& bytes, int expected) {
  cmsHPROFILE profile = OpenProfile(bytes);
  ProfileShape shape;
  try {
    shape = ShapeOf(profile);
  } catch (...) {
    cmsCloseProfile(profile);
    throw;
  }
  if (expected && shape.channels != expected) {
    cmsCloseProfile(profile);
    throw Failure{"the ICC profile has " + std::to_string(shape.channels) + " components, not /N " +
                  std::to_string(expected)};
  }
  return std::make_shared<Icc>(profile, shape.format, shape.channels, shape.lab);
}

// lcms2 wants the white point as chromaticity: {0.9505, 1, 1.089} sums to 3.0395 and gives x of
// about 0.3127 and y of about 0.3290. The sum must not be 0, which the reader ensures by insisting
// on three positive numbers.
cmsCIExyY WhiteOf(const std::vector<double>& white) {
  cmsCIEXYZ xyz{white[0], white[1], white[2]};
  cmsCIExyY xyY;
  cmsXYZ2xyY(&xyY, &xyz);
  return xyY;
}

// Builds an lcms2 profile in memory from the entries of a calibrated space, so that these spaces
// convert through the same Icc class as embedded profiles. Lab uses the white point alone, CalGray
// adds one gamma, and CalRGB uses three gammas and the matrix. It returns a transform or throws,
// never null.
std::shared_ptr<const Icc> CalProfile(Family family, const std::vector<double>& white,
                                      const std::vector<double>& gamma, const std::vector<double>& matrix) {
  QuietOnce();
  const cmsCIExyY wp = WhiteOf(white);
  cmsHPROFILE profile = nullptr;
  if (family == Family::Lab) {
    profile = cmsCreateLab4Profile(&wp);
    if (!profile) throw Failure{"lcms2 makes no Lab profile of the white point"};
    return std::make_shared<Icc>(profile, TYPE_Lab_DBL, 3, true);
  }
  const int n = family == Family::CalGray ? 1 : 3;
  cmsToneCurve* curves[3] = {};
  // CalGray fills one slot and leaves the other two null, which the freeing loop below skips.
  for (int i = 0; i < n; ++i) curves[i] = cmsBuildGamma(nullptr, gamma[i]);
  if (family == Family::CalGray) {
    profile = curves[0] ? cmsCreateGrayProfile(&wp, curves[0]) : nullptr;
  } else {
    cmsCIExyYTRIPLE primaries;
    cmsCIExyY* p[3] = {&primaries.Red, &primaries.Green, &primaries.Blue};
    bool ok = curves[0] && curves[1] && curves[2];
    for (int i = 0; i < 3 && ok; ++i) {
      // Three consecutive matrix numbers are the XYZ of one primary: red is entries 0 to 2, green
      // 3 to 5, blue 6 to 8. A primary whose sum is 0 has no chromaticity, since finding it would
      // divide by that sum, so the profile is given up.
      cmsCIEXYZ xyz{matrix[3 * i], matrix[3 * i + 1], matrix[3 * i + 2]};
      if (xyz.X + xyz.Y + xyz.Z == 0) ok = false;
      else cmsXYZ2xyY(p[i], &xyz);
    }
    profile = ok ? cmsCreateRGBProfile(&wp, &primaries, curves) : nullptr;
  }
  // The profile keeps its own copies of the curves, so they are freed whether or not it was made,
  // and before the failure below is thrown.
  for (cmsToneCurve* curve : curves)
    if (curve) cmsFreeToneCurve(curve);
  if (!profile) throw Failure{std::string("lcms2 makes no profile of the ") + FamilyName(family) + " dictionary"};
  return std::make_shared<Icc>(profile, n == 1 ? TYPE_GRAY_DBL : TYPE_RGB_DBL, n, false);
}

// ---- Device spaces -----------------------------------------------------------

SpacePtr MakeDevice(Family family, int n) {
  auto space = std::make_shared<Space>();
  space->family = family;
  space->components = n;
  for (int i = 0; i < n; ++i) {
    space->range.push_back(0);
    space->range.push_back(1);
  }
  return space;
}

// Infinities count as invalid and become 0 just as NaN does, so positive infinity does not turn
// into 1.
double Unit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// ---- Reading -----------------------------------------------------------------

constexpr int kMaxDepth = 8;

// Reads one colour space object and those nested in it. Resources are optional and serve to
// resolve names that are not built in; the inline image flag also admits the short names G, RGB,
// CMYK and I. Each finished space carries the token of the object it came from.
class SpaceReader {
 public:
  SpaceReader(Node* resources, bool inline_image)
      : resources_(resources ? &Visible(*resources) : nullptr), inline_(inline_image) {}

  SpacePtr Read(Node& given, int depth) {
    if (depth > kMaxDepth) throw Failure{"colour spaces nest deeper than " + std::to_string(kMaxDepth)};
    Node& value = Visible(given);
    if (value.type == NodeType::Name) return Named(value, depth);
    // A bare stream is read as if it stood in an ICCBased array, and the stream itself becomes the
    // space's object.
    if (value.type == NodeType::Stream) return Iccbased(value, value, depth);
    if (value.type != NodeType::Array || value.items.empty())
      throw Failure{"a colour space is a name or a non-empty array"};
    Node& head = Visible(*value.items[0]);
    if (head.type != NodeType::Name) throw Failure{"a colour space array does not begin with a name"};
    const std::string& family = head.bytes;
    // Checks the length when an element is asked for, so each family demands no more elements than
    // it uses, and a short array is reported with the family's name.
    auto arg = [&](std::size_t i) -> Node& {
      if (i >= value.items.size()) throw Failure{"the " + family + " colour space array is too short"};
      return Visible(*value.items[i]);
    };
    SpacePtr made;
    // A device name counts just when it is the sole element, so [/DeviceRGB] is accepted.
    // [/Pattern] ends here too, while a Pattern array with a base goes on to its own branch below.
    if (value.items.size() == 1 && Device(family, made)) return Stamped(made, value);
    if (family == "CalGray" || family == "CalRGB" || family == "Lab") return Cie(family, arg(1), value);
    if (family == "ICCBased") return Iccbased(arg(1), value, depth);
    if (family == "Indexed" || (inline_ && family == "I")) return Indexed(value, arg, depth);
    if (family == "Separation") return Separation(value, arg, depth);
    if (family == "DeviceN") return DeviceN(value, arg, depth);
    if (family == "Pattern") {
      // Works on a copy because PatternSpace returns one shared object, and the base set below
      // would otherwise show up in all pattern spaces.
      auto space = std::make_shared<Space>(*PatternSpace());
      if (value.items.size() > 1) {
        space->base = Read(arg(1), depth + 1);
        if (space->base->family == Family::Pattern) throw Failure{"the colours of a pattern space cannot be patterns"};
        // The colour of a pattern with a base is a colour of that base, so its count and ranges
        // are taken over; ConvertMany relies on this when it passes the input straight to the
        // base.
        space->components = space->base->components;
        space->range = space->base->range;
      }
      return Stamped(space, value);
    }
    throw Failure{"unknown colour space " + family};
  }

 private:
  // Records the source object in a copy. The device spaces are shared singletons, and writing a
  // token into one would attach a document's object to unrelated uses of it.
  static SpacePtr Stamped(SpacePtr space, Node& node) {
    auto copy = std::make_shared<Space>(*space);
    copy->object = token::From(Publish(node));
    return copy;
  }

  // Sets `out` just when the name is built in. The short names are tested with the inline flag, so
  // outside inline images a name such as G is left for the resources.
  bool Device(const std::string& name, SpacePtr& out) const {
    if (name == "DeviceGray" || (inline_ && name == "G")) out = DeviceSpace(Device::Gray);
    else if (name == "DeviceRGB" || (inline_ && name == "RGB")) out = DeviceSpace(Device::RGB);
    else if (name == "DeviceCMYK" || (inline_ && name == "CMYK")) out = DeviceSpace(Device::CMYK);
    else if (name == "Pattern") out = PatternSpace();
    else return false;
    return true;
  }

  SpacePtr Named(Node& name, int depth) {
    SpacePtr device;
    // Built-in names are tried before the resources, so an entry called DeviceRGB in the resources
    // does not replace the device space.
    if (Device(name.bytes, device)) return Stamped(device, name);
    if (resources_) {
      if (Node* spaces = gfx::Entry(*resources_, "ColorSpace"); spaces && spaces->HasEntries())
        if (Node* found = gfx::Entry(*spaces, name.bytes)) return Read(*found, depth + 1);
    }
    throw Failure{"unknown colour space " + name.bytes};
  }

  SpacePtr Cie(const std::string& family, Node& dict, Node& array) {
    if (dict.type != NodeType::Dict) throw Failure{"the " + family + " colour space holds no dictionary"};
    auto space = std::make_shared<Space>();
    const Family f = family == "CalGray" ? Family::CalGray : family == "CalRGB" ? Family::CalRGB : Family::Lab;
    space->family = f;
    space->components = f == Family::CalGray ? 1 : 3;
    const std::vector<double> white = gfx::NumbersEntry(dict, "WhitePoint", {}, 3);
    // The comparison is written as a negated test so that NaN fails as well as zero and negative
    // numbers. WhiteOf depends on this.
    if (white.size() != 3 || !(white[0] > 0 && white[1] > 0 && white[2] > 0))
      throw Failure{"the " + family + " colour space's /WhitePoint is missing or not positive"};
    gfx::NumbersEntry(dict, "BlackPoint", {0, 0, 0}, 3);  // checked; black-point compensation is not used
    std::vector<double> gamma(3, 1), matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (f == Family::CalGray) {
      gamma[0] = gfx::NumberEntry(dict, "Gamma", 1);
    } else if (f == Family::CalRGB) {
      gamma = gfx::NumbersEntry(dict, "Gamma", gamma, 3);
      matrix = gfx::NumbersEntry(dict, "Matrix", matrix, 9);
    }
    // Slots the family does not read keep the default of 1, so for CalGray this tests its single
    // gamma and for Lab it passes.
    for (double g : gamma)
      if (!(g > 0)) throw Failure{"the " + family + " colour space's /Gamma is not positive"};
    if (f == Family::Lab) {
      const std::vector<double> ab = gfx::NumbersEntry(dict, "Range", {-100, 100, -100, 100}, 4);
      if (ab[0] > ab[1] || ab[2] > ab[3]) throw Failure{"the Lab colour space's /Range has a low end above its high end"};
      // L* has the fixed range 0 to 100; the entry supplies just the a* and b* pairs. The order
      // test above matters because std::clamp needs a low end no higher than its high end.
      space->range = {0, 100, ab[0], ab[1], ab[2], ab[3]};
    } else {
      for (int i = 0; i < space->components; ++i) space->range.insert(space->range.end(), {0, 1});
    }
    space->icc = CalProfile(f, white, gamma, matrix);
    space->object = token::From(Publish(array));
    return space;
  }

  SpacePtr Iccbased(Node& stream, Node& array, int depth) {
    if (stream.type != NodeType::Stream) throw Failure{"the ICCBased colour space holds no stream"};
    // A missing /N reads as 0, which lies outside 1 to 4. The value 2 is inside those bounds and
    // needs its own test.
    const int n = gfx::Whole(gfx::NumberEntry(stream, "N", 0), 1, 4, "ICCBased /N");
    if (n == 2) throw Failure{"ICCBased /N 2 is neither 1, 3 nor 4"};
    auto space = std::make_shared<Space>();
    space->family = Family::ICCBased;
    space->components = n;
    if (Node* alternate = gfx::Entry(stream, "Alternate")) {
      space->alternate = Read(*alternate, depth + 1);
      // The counts must agree because colours of this space are handed unchanged to the alternate
      // when there is no transform: with /N 4 and a DeviceRGB alternate the values would no longer
      // line up.
      if (space->alternate->components != n)
        throw Failure{"the ICCBased colour space's /Alternate has " + std::to_string(space->alternate->components) +
                      " components, not /N " + std::to_string(n)};
    }
    std::vector<double> range;
    for (int i = 0; i < n; ++i) range.insert(range.end(), {0, 1});
    space->range = gfx::NumbersEntry(stream, "Range", range, 2 * static_cast<std::size_t>(n));
    // A profile lcms2 refuses leaves the space to its alternate (or the
    // device space of its N), as readers do.
    try {
      // The profile's channel count is checked against /N, so a mismatch leads to the fallback
      // too. Other exceptions, such as running out of memory, are not caught here.
      space->icc = IccOf(gfx::DecodedData(stream, kMaxProfile, "ICC profile"), n);
    } catch (const Failure&) {
      space->icc = nullptr;
    }
    space->object = token::From(Publish(array));
    return space;
  }

  // A template because the accessor is a lambda in Read and its type has no name. The base is read
  // before the table, since the table's size depends on the base's component count.
  template <class Arg>
  SpacePtr Indexed(Node& array, Arg& arg, int depth) {
    auto space = std::make_shared<Space>();
    space->family = Family::Indexed;
    space->components = 1;
    space->base = Read(arg(1), depth + 1);
    if (space->base->family == Family::Indexed || space->base->family == Family::Pattern ||
        space->base->components < 1)
      throw Failure{"the base of an Indexed colour space cannot be " + gfx::A(FamilyName(space->base->family)) + " space"};
    Node& hival = arg(2);
    if (hival.type != NodeType::Number) throw Failure{"the Indexed colour space's hival is no number"};
    space->hival = gfx::Whole(hival.value, 0, 255, "Indexed hival");
    // There are hival + 1 entries of one byte per base component: hival 255 over an RGB base needs
    // 256 * 3 = 768 bytes.
    const std::size_t need = static_cast<std::size_t>(space->hival + 1) * static_cast<std::size_t>(space->base->components);
    Node& lookup = arg(3);
    std::string table;
    if (lookup.type == NodeType::String) table = lookup.bytes;
    else if (lookup.type == NodeType::Stream) table = gfx::DecodedPrefix(lookup, need, "Indexed look-up table");
    else throw Failure{"the Indexed colour space's look-up table is neither a string nor a stream"};
    if (table.size() < need)
      throw Failure{"the Indexed look-up table holds " + std::to_string(table.size()) + " bytes, fewer than the " +
                    std::to_string(need) + " of hival " + std::to_string(space->hival)};
    // Extra bytes are dropped, so the table has exactly the size computed above. BaseColor indexes
    // it without a bounds check and depends on that.
    table.resize(need);
    space->lookup = std::move(table);
    // The single component is an index, so its range runs to hival and not to 1.
    space->range = {0, static_cast<double>(space->hival)};
    space->object = token::From(Publish(array));
    return space;
  }

  // Completes a Separation or DeviceN space, whose component count must be set before the call
  // because the tint function is checked against it. Refusing the special families as alternates
  // means a tinted colour needs no second table or tint step.
  void Tinted(Space& space, Node& alternate, Node& tint, int depth) {
    space.alternate = Read(alternate, depth + 1);
    if (space.alternate->family == Family::Indexed || space.alternate->family == Family::Pattern ||
        space.alternate->family == Family::Separation || space.alternate->family == Family::DeviceN ||
        space.alternate->components < 1)
      throw Failure{"the alternate of " + gfx::A(FamilyName(space.family)) + " space cannot be " +
                    gfx::A(FamilyName(space.alternate->family)) + " space"};
    space.tint = fn::Read(tint);
    // The output count also protects memory: ConvertMany reserves one slot per alternate component
    // and lets the function write straight into them.
    if (space.tint->inputs != space.components || space.tint->outputs != space.alternate->components)
      throw Failure{"the tint transform maps " + std::to_string(space.tint->inputs) + " to " +
                    std::to_string(space.tint->outputs) + " values, not " + std::to_string(space.components) + " to " +
                    std::to_string(space.alternate->components)};
    for (int i = 0; i < space.components; ++i) space.range.insert(space.range.end(), {0, 1});
  }

  template <class Arg>
  SpacePtr Separation(Node& array, Arg& arg, int depth) {
    auto space = std::make_shared<Space>();
    space->family = Family::Separation;
    space->components = 1;
    Node& name = arg(1);
    if (name.type != NodeType::Name) throw Failure{"the Separation colour space's colorant is no name"};
    // The colorant is kept as raw name bytes. All and None get no special treatment in conversion
    // and go through the tint function like other names.
    space->colorants.push_back(name.bytes);
    Tinted(*space, arg(2), arg(3), depth);
    space->object = token::From(Publish(array));
    return space;
  }

  template <class Arg>
  SpacePtr DeviceN(Node& array, Arg& arg, int depth) {
    auto space = std::make_shared<Space>();
    space->family = Family::DeviceN;
    Node& names = arg(1);
    if (names.type != NodeType::Array || names.items.empty())
      throw Failure{"the DeviceN colour space's colorants are no array of names"};
    if (names.items.size() > kMaxComponents)
      throw Failure{"the DeviceN colour space has more than " + std::to_string(kMaxComponents) + " colorants"};
    for (const auto& item : names.items) {
      Node& name = Visible(*item);
      if (name.type != NodeType::Name) throw Failure{"the DeviceN colour space's colorants are no array of names"};
      space->colorants.push_back(name.bytes);
    }
    // Comes before Tinted, which compares this count with the inputs of the tint function and adds
    // a range pair for each colorant.
    space->components = static_cast<int>(space->colorants.size());
    Tinted(*space, arg(2), arg(3), depth);
    space->object = token::From(Publish(array));
    return space;
  }

  Node* resources_;
  bool inline_;
};

// Brings one colour into the ranges of its space: with the default Lab range an a* of 150 becomes
// 100. Values that are not finite become 0 first and are then clamped, so they may end at the low
// end. A component without a range pair passes unclamped.
std::vector<double> Clipped(const Space& space, const double* in) {
  std::vector<double> c(in, in + space.components);
  for (int i = 0; i < space.components; ++i) {
    double v = std::isfinite(c[i]) ? c[i] : 0.0;
    if (2 * static_cast<std::size_t>(i) + 1 < space.range.size())
      v = std::clamp(v, space.range[2 * i], space.range[2 * i + 1]);
    c[i] = v;
  }
  return c;
}

// The device space behind a space without its own conversion (an ICC
// profile lcms2 refused): its alternate, else the device space of its count.
const Space& Fallback(const Space& space) {
  if (space.alternate) return *space.alternate;
  static const SpacePtr gray = DeviceSpace(Device::Gray), rgb = DeviceSpace(Device::RGB),
                        cmyk = DeviceSpace(Device::CMYK);
  // The last case can stand for four components because a count of 2 was refused when the space
  // was read. The calibrated and Lab spaces do not get here, since building them fails if lcms2
  // makes no transform.
  return space.components == 1 ? *gray : space.components == 3 ? *rgb : *cmyk;
}

}  // namespace

const char* FamilyName(Family family) {
  // The order must follow the Family enumerators, because the enum value is used directly as the
  // index.
  static const char* const names[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray", "CalRGB", "Lab",
                                      "ICCBased",   "Indexed",   "Pattern",    "Separation", "DeviceN", "null"};
  const int i = static_cast<int>(family);
  return i >= 0 && i <= 11 ? names[i] : "unknown";
}

SpacePtr DeviceSpace(Device device) {
  // Created on first use and shared from then on. These spaces have no source object, so code that
  // needs to change one has to copy it first.
  static const SpacePtr gray = MakeDevice(Family::DeviceGray, 1), rgb = MakeDevice(Family::DeviceRGB, 3),
                        cmyk = MakeDevice(Family::DeviceCMYK, 4);
  return device == Device::Gray ? gray : device == Device::RGB ? rgb : cmyk;
}

// The pattern space without a base, also built once and shared. Its one component is a
// placeholder: with no base there is no colour to convert, and ConvertMany throws.
SpacePtr PatternSpace() {
  static const SpacePtr pattern = [] {
    auto space = std::make_shared<Space>();
    space->family = Family::Pattern;
    space->components = 1;
    space->range = {0, 1};
    return space;
  }();
  return pattern;
}

// A default-constructed Space serves as the null space, so the default family in the struct must
// remain Null for the checks on that family to work.
SpacePtr NullSpace() {
  static const SpacePtr null = std::make_shared<Space>();
  return null;
}

SpacePtr Read(Node& value, Node* resources, bool inline_image) {
  return SpaceReader(resources, inline_image).Read(value, 0);
}

// The profile is closed on both paths because ShapeOf throws for data it does not support. A Lab
// profile counts as 3, the same as RGB.
int ProfileComponents(const std::string& profile) {
  cmsHPROFILE handle = OpenProfile(profile);
  try {
    const int n = ShapeOf(handle).channels;
    cmsCloseProfile(handle);
    return n;
  } catch (...) {
    cmsCloseProfile(handle);
    throw;
  }
}

// Unlike reading an ICCBased array, this has no fallback: a profile lcms2 refuses throws. The
// component count comes from the profile, and the object token is stored as given, with 0 for
// none.
SpacePtr FromProfile(const std::string& profile, std::uint64_t object) {
  auto space = std::make_shared<Space>();
  space->family = Family::ICCBased;
  space->icc = IccOf(profile, 0);
  space->components = space->icc->channels();
  for (int i = 0; i < space->components; ++i) space->range.insert(space->range.end(), {0, 1});
  space->object = object;
  return space;
}

std::vector<double> InitialColor(const Space& space) {
  std::vector<double> c(static_cast<std::size_t>(space.components), 0.0);
  // The ink spaces do not start at zero: CMYK starts as {0, 0, 0, 1}, which is black, and
  // Separation and DeviceN start with full tint. Indexed and Pattern keep 0, and so does an RGB
  // colour, whose ranges include it.
  switch (space.family) {
    case Family::DeviceCMYK:
      c[3] = 1;
      break;
    case Family::Separation:
    case Family::DeviceN:
      std::fill(c.begin(), c.end(), 1.0);
      break;
    case Family::Pattern:
    case Family::Indexed:
      break;
    default:
      // 0 where the range holds it, else its nearer end.
      for (int i = 0; i < space.components; ++i)
        if (2 * static_cast<std::size_t>(i) + 1 < space.range.size())
          c[i] = std::clamp(0.0, space.range[2 * i], space.range[2 * i + 1]);
      break;
  }
  return c;
}

// Gives each range as a low end and a width, so a fraction t maps to low + t * width. The default
// Lab ranges give lows {0, -100, -100} and widths {100, 200, 200}. A component without a range
// pair counts as 0 to 1.
void Ranges(const Space& space, double* lows, double* widths) {
  for (int i = 0; i < space.components; ++i) {
    const double low = 2 * static_cast<std::size_t>(i) + 1 < space.range.size() ? space.range[2 * i] : 0;
    const double high = 2 * static_cast<std::size_t>(i) + 1 < space.range.size() ? space.range[2 * i + 1] : 1;
    lows[i] = low;
    widths[i] = high - low;
  }
}

std::vector<double> BaseColor(const Space& space, int index) {
  if (space.family != Family::Indexed)
    throw Failure{gfx::A(FamilyName(space.family)) + " colour space has no base colours"};
  // hival is the highest valid index, not the number of entries: with hival 3 the indexes 0 to 3
  // are valid.
  if (index < 0 || index > space.hival)
    throw Failure{"index " + std::to_string(index) + " is above hival " + std::to_string(space.hival)};
  const Space& base = *space.base;
  const int n = base.components;
  std::vector<double> c(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The cast matters where char is signed: a byte of 255 would otherwise read as -1.
    const double byte = static_cast<std::uint8_t>(space.lookup[static_cast<std::size_t>(index) * n + i]);
    const double low = 2 * static_cast<std::size_t>(i) + 1 < base.range.size() ? base.range[2 * i] : 0;
    const double high = 2 * static_cast<std::size_t>(i) + 1 < base.range.size() ? base.range[2 * i + 1] : 1;
    // Stretches the byte over the base component's range, 0 giving the low end and 255 the high
    // end. For an a* range of -100 to 100, byte 128 gives -100 + 128 * 200 / 255, about 0.39.
    c[i] = low + byte * (high - low) / 255.0;
  }
  return c;
}

// Converts one colour by plain arithmetic, without profiles. Inputs are first brought into 0 to 1,
// and `out` receives as many values as the target device has. The gray and CMYK cases return from
// the switch; just RGB goes on to the code below it.
void ConvertDevice(Device from, const double* in, Device to, double* out) {
  double r, g, b;
  switch (from) {
    case Device::Gray: {
      const double gray = Unit(in[0]);
      if (to == Device::Gray) {
        out[0] = gray;
      } else if (to == Device::RGB) {
        out[0] = out[1] = out[2] = gray;
      } else {
        // Gray is printed with black alone: 0.25 becomes {0, 0, 0, 0.75}.
        out[0] = out[1] = out[2] = 0;
        out[3] = 1 - gray;
      }
      return;
    }
    case Device::CMYK: {
      const double c = Unit(in[0]), m = Unit(in[1]), y = Unit(in[2]), k = Unit(in[3]);
      if (to == Device::CMYK) {
        out[0] = c, out[1] = m, out[2] = y, out[3] = k;
      } else if (to == Device::Gray) {
        // Inks are weighted by how much they darken and black counts in full: {0.5, 0, 0, 0.2}
        // gives 1 - (0.15 + 0.2) = 0.65. The minimum keeps heavy ink sums from going below 0.
        out[0] = 1 - std::min(1.0, 0.3 * c + 0.59 * m + 0.11 * y + k);
      } else {
        out[0] = 1 - std::min(1.0, c + k);
        out[1] = 1 - std::min(1.0, m + k);
        out[2] = 1 - std::min(1.0, y + k);
      }
      return;
    }
    case Device::RGB:
      r = Unit(in[0]), g = Unit(in[1]), b = Unit(in[2]);
      break;
  }
  if (to == Device::RGB) {
    out[0] = r, out[1] = g, out[2] = b;
  } else if (to == Device::Gray) {
    out[0] = Unit(0.3 * r + 0.59 * g + 0.11 * b);
  } else {
    double c = 1 - r, m = 1 - g, y = 1 - b;
    // The part common to all three inks moves to black: RGB {0.2, 0.5, 0.8} has inks {0.8, 0.5,
    // 0.2}, so k is 0.2 and the result is {0.6, 0.3, 0, 0.2}.
    const double k = std::min({c, m, y});
    out[0] = Unit(c - k), out[1] = Unit(m - k), out[2] = Unit(y - k), out[3] = Unit(k);
  }
}

void Convert(const Space& space, const double* in, Device to, double* out) { ConvertMany(space, in, 1, to, out); }

// Colours are packed without gaps, n values each in the input and m each in the output, and the
// caller must supply count times those sizes. Families that build on another space compute the
// colours there and recurse, so the final step is a device conversion or a throw.
void ConvertMany(const Space& space, const double* in, std::size_t count, Device to, double* out) {
  const int n = space.components;
  const int m = DeviceComponents(to);
  switch (space.family) {
    case Family::DeviceGray:
    case Family::DeviceRGB:
    case Family::DeviceCMYK: {
      const Device from = space.family == Family::DeviceGray  ? Device::Gray
                          : space.family == Family::DeviceRGB ? Device::RGB
                                                              : Device::CMYK;
      for (std::size_t i = 0; i < count; ++i) ConvertDevice(from, in + i * n, to, out + i * m);
      return;
    }
    case Family::CalGray:
    case Family::CalRGB:
    case Family::Lab:
    case Family::ICCBased: {
      if (!space.icc) {
        const Space& fallback = Fallback(space);
        // The values are clipped to this space's own ranges first, as these may be narrower than
        // those of the space that takes over.
        std::vector<double> clipped;
        clipped.reserve(count * n);
        for (std::size_t i = 0; i < count; ++i) {
          const std::vector<double> c = Clipped(space, in + i * n);
          clipped.insert(clipped.end(), c.begin(), c.end());
        }
        ConvertMany(fallback, clipped.data(), count, to, out);
        return;
      }
      std::vector<double> clipped;
      clipped.reserve(count * n);
      for (std::size_t i = 0; i < count; ++i) {
        const std::vector<double> c = Clipped(space, in + i * n);
        clipped.insert(clipped.end(), c.begin(), c.end());
      }
      std::vector<double> rgb(count * 3);
      // All colours go to lcms2 in one call, which is why they are gathered in one buffer first.
      space.icc->ToSRGB(clipped.data(), count, rgb.data());
      // The transform ends in sRGB whatever the target is, so a CMYK profile converted to CMYK
      // passes through RGB and does not return its input inks.
      for (std::size_t i = 0; i < count; ++i) ConvertDevice(Device::RGB, &rgb[i * 3], to, out + i * m);
      return;
    }
    case Family::Indexed: {
      const Space& base = *space.base;
      for (std::size_t i = 0; i < count; ++i) {
        const double v = std::isfinite(in[i]) ? in[i] : 0;
        // Rounds to the nearest entry and clamps: with hival 3, 1.5 becomes 2, -1 becomes 0 and 9
        // becomes 3. Clamping is done on the double because casting a huge value to int would be
        // undefined, and it keeps BaseColor from rejecting the index.
        const int index = static_cast<int>(std::clamp(std::floor(v + 0.5), 0.0, static_cast<double>(space.hival)));
        const std::vector<double> c = BaseColor(space, index);
        ConvertMany(base, c.data(), 1, to, out + i * m);
      }
      return;
    }
    case Family::Separation:
    case Family::DeviceN: {
      const Space& alternate = *space.alternate;
      std::vector<double> mapped(count * static_cast<std::size_t>(alternate.components));
      for (std::size_t i = 0; i < count; ++i) {
        const std::vector<double> c = Clipped(space, in + i * n);
        // The function writes its outputs directly into this colour's place in the buffer, and the
        // alternate then converts the whole batch at once.
        space.tint->Eval(c.data(), &mapped[i * alternate.components]);
      }
      ConvertMany(alternate, mapped.data(), count, to, out);
      return;
    }
    case Family::Pattern:
      if (space.base) {
        // The input can be passed on as it is, because the reader gave this space the component
        // count of its base.
        ConvertMany(*space.base, in, count, to, out);
        return;
      }
      throw Failure{"a Pattern colour space has no colours to convert"};
    case Family::Null:
      break;
  }
  throw Failure{"the null colour space has no colours to convert"};
}

}  // namespace qvx::color
