// The core's colour-space model, functions and shadings, past the flat
// interface: device conversions, spaces read from objects, functions of
// each kind at hand-computed points, mesh data, and bad input refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Call.h"
#include "ColorSpaces.h"
#include "Functions.h"
#include "GraphicsSupport.h"
#include "ObjectModel.h"
#include "Shadings.h"

namespace {

using gfxtest::OpenDoc;
using gfxtest::Pdf;
using gfxtest::Stream;
namespace color = qvx::color;
namespace fn = qvx::fn;

// Each case is object 2 of a file (object 1 a catalog).
std::string File(const std::vector<std::string>& more) {
  // The catalog goes in first, so more[0] becomes object 2 and more[1] object 3. References such
  // as 3 0 R in the cases below rely on this order.
  std::vector<std::string> objects{"<</Type /Catalog>>"};
  objects.insert(objects.end(), more.begin(), more.end());
  return Pdf(objects);
}

// What a call on the model throws, "" for nothing.
template <class F>
std::string Thrown(F&& f) {
  // An empty result means f returned normally. Searching it for a non-empty message finds nothing,
  // so input that is wrongly accepted fails its case.
  try {
    f();
  } catch (const qvx::Failure& failure) {
    return failure.what;
  }
  return "";
}

// The size check stops this helper before it could index past the shorter vector. It returns only
// from here, so the calling test goes on with its next check.
void Near(const std::vector<double>& got, const std::vector<double>& want, double tolerance = 1e-9) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "at " << i;
}

TEST(DeviceColors, ConvertByTheFormulas) {
  using D = color::Device;
  struct Case {
    D from;
    std::vector<double> in;
    D to;
    std::vector<double> out;
  };
  // Gray weighs red, green and blue by 0.3, 0.59 and 0.11: 0.3 + 0.295 = 0.595. For CMYK the black
  // is the smallest complement and is taken off the others: 0.2, 0.4, 0.6 has complements 0.8,
  // 0.6, 0.4, giving 0.4, 0.2, 0 and black 0.4. Going back, ink plus black is capped at 1, so 0.9
  // + 0.5 gives red 0. The last two cases show input outside 0 to 1 being clamped, even between
  // equal spaces.
  const std::vector<Case> cases = {
      {D::RGB, {1, 0.5, 0}, D::Gray, {0.3 + 0.295}},
      {D::RGB, {1, 0.5, 0}, D::CMYK, {0, 0.5, 1, 0}},
      {D::RGB, {0.2, 0.4, 0.6}, D::CMYK, {0.4, 0.2, 0, 0.4}},
      {D::CMYK, {0.1, 0.2, 0.3, 0.4}, D::RGB, {0.5, 0.4, 0.3}},
      {D::CMYK, {0.1, 0.2, 0.3, 0.4}, D::Gray, {1 - (0.03 + 0.118 + 0.033 + 0.4)}},
      {D::CMYK, {1, 1, 1, 1}, D::Gray, {0}},
      {D::CMYK, {0.9, 0, 0, 0.5}, D::RGB, {0, 0.5, 0.5}},
      {D::Gray, {0.25}, D::RGB, {0.25, 0.25, 0.25}},
      {D::Gray, {0.25}, D::CMYK, {0, 0, 0, 0.75}},
      {D::Gray, {1.5}, D::Gray, {1}},
      {D::RGB, {-1, 2, 0.5}, D::RGB, {0, 1, 0.5}},
  };
  for (const Case& c : cases) {
    // ConvertDevice writes through a bare pointer, so the vector must already have the target's
    // component count.
    std::vector<double> out(static_cast<std::size_t>(color::DeviceComponents(c.to)));
    color::ConvertDevice(c.from, c.in.data(), c.to, out.data());
    Near(out, c.out, 1e-12);
  }
}

TEST(ColorSpaces, ReadFromObjectsWithTheirCountsInitialColoursAndRanges) {
  // Maps a tint t to the CMYK colour (t, 0, 0, 0). The Separation case with tint 0.5 thus becomes
  // RGB 0.5, 1, 1.
  const std::string tint = "<</FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 0] /N 1>>";
  struct Case {
    std::string object;
    color::Family family;
    int components;
    std::vector<double> initial;
    // A width is the highest value minus the lowest. The Lab range -50 to 50 gives low -50 and
    // width 100, and an Indexed space with hival 1 gives low 0 and width 1.
    std::vector<double> lows, widths;
    std::vector<double> sample;  // a colour and its RGB
    std::vector<double> rgb;
  };
  // Index 1 of the Indexed case takes the second RGB triple, 00FF00, which is green. The DeviceN
  // case averages its two tints through object 3: (0.5 + 0.25) / 2 = 0.375. Separation and DeviceN
  // start at full tint, 1, where DeviceGray starts at 0. The Pattern case reports the components
  // and ranges of its underlying RGB space.
  const std::vector<Case> cases = {
      {"/DeviceGray", color::Family::DeviceGray, 1, {0}, {0}, {1}, {0.5}, {0.5, 0.5, 0.5}},
      {"[/DeviceCMYK]", color::Family::DeviceCMYK, 4, {0, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0.5},
       {0.5, 0.5, 0.5}},
      {"[/Indexed /DeviceRGB 1 <FF000000FF00>]", color::Family::Indexed, 1, {0}, {0}, {1}, {1}, {0, 1, 0}},
      {"[/Separation /Spot /DeviceCMYK " + tint + "]", color::Family::Separation, 1, {1}, {0}, {1}, {0.5},
       {0.5, 1, 1}},
      {"[/DeviceN [/A /B] /DeviceGray 3 0 R]",
       color::Family::DeviceN, 2, {1, 1}, {0, 0}, {1, 1}, {0.5, 0.25}, {0.375, 0.375, 0.375}},
      {"[/Lab <</WhitePoint [0.9642 1 0.8249] /Range [-50 50 -60 60]>>]", color::Family::Lab, 3, {0, 0, 0},
       {0, -50, -60}, {100, 100, 120}, {100, 0, 0}, {1, 1, 1}},
      {"[/CalGray <</WhitePoint [0.9505 1 1.089]>>]", color::Family::CalGray, 1, {0}, {0}, {1}, {1}, {1, 1, 1}},
      {"[/Pattern /DeviceRGB]", color::Family::Pattern, 3, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Object 3 is present in each file, though only the DeviceN case refers to it.
    OpenDoc doc(File({c.object, Stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{add 2 div}")}));
    color::SpacePtr space = color::Read(qvx::Visible(qvx::NodeOf(doc.Obj(2))));
    EXPECT_EQ(space->family, c.family);
    EXPECT_EQ(space->components, c.components);
    Near(color::InitialColor(*space), c.initial);
    std::vector<double> lows(c.components), widths(c.components);
    color::Ranges(*space, lows.data(), widths.data());
    Near(lows, c.lows);
    Near(widths, c.widths);
    std::vector<double> rgb(3);
    color::Convert(*space, c.sample.data(), color::Device::RGB, rgb.data());
    // The tolerance is about half of one 8-bit step, so white points written with few digits still
    // count as reaching white.
    Near(rgb, c.rgb, 2e-3);
  }
}

TEST(ColorSpaces, NamesThroughResourcesAndInlineAbbreviations) {
  // Object 2 holds the resources, and the names and arrays to read are objects 3 to 5. CS1 is
  // itself only a name for CS0, so reading it takes two lookups before the Indexed array is
  // reached.
  OpenDoc doc(File({"<</ColorSpace <</CS0 [/Indexed /DeviceGray 2 <00807F>] /CS1 /CS0>>>>", "/CS1",
                    "[/I /G 1 <00FF>]", "/RGB"}));
  qvx::Node& resources = qvx::Visible(qvx::NodeOf(doc.Obj(2)));
  color::SpacePtr named = color::Read(qvx::Visible(qvx::NodeOf(doc.Obj(3))), &resources);
  EXPECT_EQ(named->family, color::Family::Indexed);
  EXPECT_EQ(named->hival, 2);
  // Byte 1 of the table is 0x80, which is 128 of 255.
  Near(color::BaseColor(*named, 1), {128 / 255.0});
  EXPECT_EQ(color::Read(qvx::Visible(qvx::NodeOf(doc.Obj(4))), nullptr, true)->family, color::Family::Indexed);
  EXPECT_EQ(color::Read(qvx::Visible(qvx::NodeOf(doc.Obj(5))), nullptr, true)->family, color::Family::DeviceRGB);
  // The same objects read without that argument must be refused, which keeps the abbreviations out
  // of ordinary colour spaces.
  EXPECT_NE(Thrown([&] { color::Read(qvx::Visible(qvx::NodeOf(doc.Obj(5)))); }), "");
  EXPECT_NE(Thrown([&] { color::Read(qvx::Visible(qvx::NodeOf(doc.Obj(4)))); }).find("unknown colour space I"), std::string::npos);
  // The highest valid index is hival itself, so 3 is the first one past the table. It is refused,
  // not clamped.
  EXPECT_NE(Thrown([&] { color::BaseColor(*named, 3); }).find("above hival 2"), std::string::npos);
}

TEST(ColorSpaces, BadSpacesAreRefusedNamingWhat) {
  std::string nested = "/DeviceGray";
  // Ten Pattern spaces around DeviceGray, to pass the nesting limit of 8.
  for (int i = 0; i < 10; ++i) nested = "[/Pattern " + nested + "]";
  struct Case {
    std::string object, message;
  };
  // A table needs (hival + 1) entries of the base's components: hival 2 over RGB needs 3 * 3 = 9
  // bytes and gets 3. A tint transform must take one input per colorant and give one output per
  // component of the alternate space, so two names over gray need 2 to 1.
  const std::vector<Case> cases = {
      {"[/Indexed /DeviceRGB 256 <00>]", "hival 256 is outside 0 to 255"},
      {"[/Indexed /DeviceRGB 2 <FF0000>]", "fewer than the 9 of hival 2"},
      {"[/Indexed [/Indexed /DeviceRGB 0 <000000>] 0 <00>]", "base of an Indexed colour space cannot be an Indexed space"},
      {"[/Frobnicate]", "unknown colour space Frobnicate"},
      {"[/ICCBased 3 0 R]", "ICCBased /N 2"},
      {"[/Separation /S /DeviceRGB <</FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1>>]", "tint transform maps 1 to 1"},
      {"[/DeviceN [/A /B] /DeviceGray <</FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1>>]", "maps 1 to 1 values, not 2 to 1"},
      {"[/CalRGB <</WhitePoint [0 1 1]>>]", "/WhitePoint is missing or not positive"},
      {"[]", "non-empty array"},
      {"5", "a name or a non-empty array"},
      {nested, "nest deeper than 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    // Object 3 is a stream with /N 2, used by the ICCBased case; a profile may have 1, 3 or 4
    // components.
    OpenDoc doc(File({c.object, Stream("/N 2", "x")}));
    const std::string thrown = Thrown([&] { color::Read(qvx::Visible(qvx::NodeOf(doc.Obj(2)))); });
    EXPECT_NE(thrown.find(c.message), std::string::npos) << thrown;
  }
}

// ---- Functions

std::vector<double> Eval(const fn::Function& f, std::vector<double> in) {
  // The function reads and writes through bare pointers. The outputs are sized here, but the
  // caller must pass as many inputs as the function takes.
  std::vector<double> out(static_cast<std::size_t>(f.outputs));
  f.Eval(in.data(), out.data());
  return out;
}

TEST(Functions, EachKindAtHandComputedPoints) {
  // The functions become objects 2 to 9 in this order, and the cases name them by that number.
  // Sample data with zero bytes are built with an explicit length, since a plain literal would end
  // at the first zero.
  OpenDoc doc(File({
      Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [3] /BitsPerSample 8", std::string("\x00\x80\xFF", 3)),
      Stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 2] /BitsPerSample 8",
             std::string("\x00\xFF\xFF\x00", 4)),
      Stream("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1] /Size [2] /BitsPerSample 4 /Decode [0 1 1 0]",
             std::string("\x00\xFF", 2)),
      "<</FunctionType 2 /Domain [0 1] /C0 [0 0.5] /C1 [1 1] /N 2>>",
      "<</FunctionType 3 /Domain [0 2] /Functions [5 0 R <</FunctionType 2 /Domain [0 1] /C0 [1 1] /C1 [0 0] /N 1>>]"
      " /Bounds [1] /Encode [0 1 0 1]>>",
      Stream("/FunctionType 4 /Domain [-10 10] /Range [-100 100]", "{dup mul}"),
      Stream("/FunctionType 4 /Domain [0 1] /Range [0 1 0 1]", "{dup 0.5 gt {pop 1 0} {0.25 exch} ifelse}"),
      Stream("/FunctionType 4 /Domain [0 360 0 10] /Range [-10 10 -10 10 -10 10]",
             "{exch sin exch 7 3 idiv add 5} % comment"),
  }));
  struct Case {
    unsigned object;
    std::vector<double> in, out;
  };
  // Object 2 at 0.25 lies halfway between samples 0 and 128, giving 64. Object 4 reverses its
  // second output through /Decode. Object 5 at 0.5 squares the input: 0.5 + 0.25 * 0.5 = 0.625.
  // Object 6 sends 1.5 to its second part as 0.5. Object 7 clamps 20 to 10 before squaring. Object
  // 9 turns 90 and 4 into sin 90 = 1, then 4 + 7 idiv 3 = 6, then 5.
  const std::vector<Case> cases = {
      {2, {0.25}, {64 / 255.0}},        {2, {1}, {1}},          {2, {-5}, {0}},
      {3, {0.5, 0.5}, {0.5}},           {3, {1, 0}, {1}},       {4, {0}, {0, 1}},
      {4, {1}, {1, 0}},                 {5, {0.5}, {0.25, 0.625}}, {6, {0.5}, {0.25, 0.625}},
      {6, {1.5}, {0.5, 0.5}},           {6, {2}, {0, 0}},       {7, {3}, {9}},
      {7, {20}, {100}},                 {8, {0.75}, {1, 0}},    {8, {0.25}, {0.25, 0.25}},
      {9, {90, 4}, {1, 6, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    fn::FunctionPtr f = fn::Read(qvx::Visible(qvx::NodeOf(doc.Obj(c.object))));
    Near(Eval(*f, c.in), c.out, 1e-9);
  }
  EXPECT_EQ(fn::Read(qvx::Visible(qvx::NodeOf(doc.Obj(6))))->type, 3);
  // The output count agrees with the three pairs in /Range.
  EXPECT_EQ(fn::Read(qvx::Visible(qvx::NodeOf(doc.Obj(9))))->outputs, 3);
}

TEST(Functions, BadFunctionsAndCalculatorFaultsAreRefusedNamingWhat) {
  // The input is on the stack before the program starts, so the 101 ones would make 102 values.
  // The overflow has to be reported before the closing pop is reached.
  std::string pushes = "{";
  for (int i = 0; i < 101; ++i) pushes += " 1";
  pushes += " pop}";
  std::string deep(101, '{');
  // Gives 101 opening braces, a 1 and 101 closing braces: balanced, but one level over the limit
  // of 100.
  deep = "{" + deep.substr(1) + "1" + std::string(101, '}');
  // Blank space alone makes this 70002 bytes, so only the size can be the reason for refusal.
  const std::string big = "{" + std::string(70000, ' ') + "}";
  struct Case {
    std::string object, message;
    std::vector<double> in;  // evaluated when the function reads
  };
  // Cases with input must read well and fail during evaluation; the others must already fail in
  // Read. idiv takes integers only, so an input of 0.5 is a type error, and ln of 0 is minus
  // infinity. The stitching case lists 2 0 R, which is the function itself. A /Size of 5000 by
  // 5000 asks for 25000000 samples and is refused for that, not for its one byte of data.
  const std::vector<Case> cases = {
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", pushes), "stack overflow in push", {0}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{0 div}"), "division by zero in div", {0.5}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{true add}"), "type check in add", {0.5}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{2 idiv}"), "type check in idiv", {0.5}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{pop pop}"), "stack underflow in pop", {0.5}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ln}"), "non-finite result in ln", {0}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{1 if}"), "if without one procedure", {}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{frob}"), "unknown operator 'frob'", {}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", deep), "nests deeper than 100", {}},
      {Stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", big), "decodes to more than 65536 bytes", {}},
      {Stream("/FunctionType 4 /Domain [0 1]", "{}"), "needs /Range", {}},
      {"<</FunctionType 3 /Domain [0 1] /Functions [2 0 R] /Bounds [] /Encode [0 1]>>", "reaches itself", {}},
      {Stream("/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [5000 5000] /BitsPerSample 8", "x"),
       "more than 16777216 samples", {}},
      {Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 8", "ab"),
       "holds 2 bytes, fewer than the 4", {}},
      {Stream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [4] /BitsPerSample 7", "abcd"),
       "/BitsPerSample 7", {}},
      {"<</FunctionType 2 /Domain [0 1 0 1] /N 1>>", "takes one input", {}},
      {"<</FunctionType 7 /Domain [0 1]>>", "/FunctionType is not", {}},
      {"<</FunctionType 2 /N 1>>", "/Domain is missing", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    OpenDoc doc(File({c.object}));
    std::string thrown = Thrown([&] {
      fn::FunctionPtr f = fn::Read(qvx::Visible(qvx::NodeOf(doc.Obj(2))));
      // An empty input list means the refusal is expected from Read, so nothing is evaluated.
      if (!c.in.empty()) Eval(*f, c.in);
    });
    EXPECT_NE(thrown.find(c.message), std::string::npos) << thrown;
  }
}

TEST(Functions, StitchingTooDeepIsRefused) {
  std::string f = "<</FunctionType 2 /Domain [0 1] /N 1>>";
  // Each pass wraps the function so far in another stitching function with a single part. A single
  // part has no inner bounds, hence the empty /Bounds. Seventeen layers are one more than allowed.
  for (int i = 0; i < 17; ++i) f = "<</FunctionType 3 /Domain [0 1] /Functions [" + f + "] /Bounds [] /Encode [0 1]>>";
  OpenDoc doc(File({f}));
  const std::string thrown = Thrown([&] { fn::Read(qvx::Visible(qvx::NodeOf(doc.Obj(2)))); });
  EXPECT_NE(thrown.find("stitched deeper than 16"), std::string::npos) << thrown;
}

// ---- Shadings

std::string Bytes(std::initializer_list<int> values) {
  // Takes ints so that values up to 255 can be written plainly, and appends them one by one so
  // that zero bytes are kept.
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(Shadings, MeshDataDecodeIntoTrianglesAndPatches) {
  // Free-form: three vertices, then one continuing the edge (flag 1).
  const std::string free_form = Bytes({0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 0, 1, 255, 255, 128});
  // Coons: one patch of 12 points (x, y bytes) and four gray corners.
  std::string coons = Bytes({0});
  // Point i is (10i, 255 - 10i), so the points run from (0, 255) to (110, 145) and stay within a
  // byte.
  for (int i = 0; i < 12; ++i) coons += Bytes({i * 10, 255 - i * 10});
  coons += Bytes({0, 85, 170, 255});
  // A free-form vertex takes four bytes: flag, x, y and gray. Its /Decode stretches 0 to 255 onto
  // 0 to 100, while the Coons patch maps coordinates onto themselves. The lattice has no flags, so
  // its 12 bytes are four vertices in two rows of two, one cell.
  OpenDoc doc(File({
      Stream("/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8"
             " /Decode [0 100 0 100 0 1]",
             free_form),
      Stream("/ShadingType 6 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8"
             " /Decode [0 255 0 255 0 1]",
             coons),
      Stream("/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 2"
             " /Decode [0 1 0 1 0 1]",
             Bytes({0, 0, 0, 255, 0, 255, 0, 255, 0, 255, 255, 255})),
  }));
  qvx::shade::ShadingPtr s = qvx::shade::Read(qvx::Visible(qvx::NodeOf(doc.Obj(2))));
  // Stops the test here on a wrong count, as the lines below index the second triangle.
  ASSERT_EQ(s->triangles.size(), 2u);
  // The new vertex comes last in the continued triangle: x byte 255 decodes to 100 and gray byte
  // 128 to 128 / 255.
  EXPECT_NEAR(s->triangles[1].v[2].x, 100, 1e-9);
  EXPECT_NEAR(s->triangles[1].v[2].color[0], 128 / 255.0, 1e-9);
  EXPECT_NEAR(s->triangles[1].v[0].x, 100, 1e-9);  // the second vertex of the first
  qvx::shade::ShadingPtr p = qvx::shade::Read(qvx::Visible(qvx::NodeOf(doc.Obj(3))));
  ASSERT_EQ(p->patches.size(), 1u);
  EXPECT_EQ(p->patches[0].points, 12);
  // Coordinates are stored flat as x, y pairs, so entry 22 is the x of point 11, the last one.
  EXPECT_NEAR(p->patches[0].xy[22], 110, 1e-9);
  EXPECT_NEAR(p->patches[0].color[2][0], 170 / 255.0, 1e-9);
  // The single lattice cell is split into two triangles.
  EXPECT_EQ(qvx::shade::Read(qvx::Visible(qvx::NodeOf(doc.Obj(4))))->triangles.size(), 2u);
}

TEST(Shadings, BadShadingsAreRefused) {
  struct Case {
    std::string object, message;
  };
  // A shading's function must give one output per colour component, so a function with a single
  // output does not fit DeviceRGB. An axial shading needs four coordinates. Flag 1 on the very
  // first vertex asks to extend a triangle that does not exist yet. The last case has no data at
  // all, so the coordinate size must be checked before vertices are read.
  const std::vector<Case> cases = {
      {"<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1]>>", "no /Function"},
      {"<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1] /Function <</FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1>>>>",
       "holds 3 numbers, not 4"},
      {"<</ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 1] /Function <</FunctionType 2 /Domain [0 1] /N 1>>>>",
       "maps 1 to 1 values, not 1 to 3"},
      {"<</ShadingType 9 /ColorSpace /DeviceRGB>>", "/ShadingType 9"},
      {"<</ShadingType 4 /ColorSpace /DeviceGray>>", "mesh shading is a stream"},
      {Stream("/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /BitsPerFlag 8"
              " /Decode [0 1 0 1 0 1]",
              Bytes({1, 0, 0, 0})),
       "continues a triangle"},
      {Stream("/ShadingType 4 /ColorSpace /DeviceGray /BitsPerCoordinate 7 /BitsPerComponent 8 /BitsPerFlag 8"
              " /Decode [0 1 0 1 0 1]",
              ""),
       "/BitsPerCoordinate 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    OpenDoc doc(File({c.object}));
    const std::string thrown = Thrown([&] { qvx::shade::Read(qvx::Visible(qvx::NodeOf(doc.Obj(2)))); });
    // Prints the actual message on failure, which shows whether the shading was accepted or
    // refused for another reason.
    EXPECT_NE(thrown.find(c.message), std::string::npos) << thrown;
  }
}

}  // namespace
