// korvane::PDF::ColorSpace: device, pattern and ICC colour spaces made, any
// colour space read from an object, its kind, components, initial colour and
// ranges, conversions, alternate and base spaces, base colours and tint
// function, and its raw handle.
#include "Headers/PDF/ColorSpace.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

namespace vlm {
using korvane::Filters::Filter;
using korvane::PDF::ColorPt;
using korvane::PDF::ColorSpace;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {
ColorSpace icc_path(SDFDoc& doc, Path path) { return ColorSpace::CreateICC(doc, path); }
// The core receives the low 32 bits of the size, which must lie within the string.
ColorSpace icc_buffer(SDFDoc& doc, CountedBytes buffer, long size) {
  const auto received = static_cast<QVX_UInt32>(size);
  return ColorSpace::CreateICC(doc, reinterpret_cast<const unsigned char*>(buffer.within(received)), received);
}

// The ranges come back to the script as array(lows, widths).
struct Ranges {
  std::vector<double> lows, widths;
};
Ranges init_ranges(ColorSpace& cs, Numbers first, Numbers second) {
  Ranges r{std::move(first.values), std::move(second.values)};
  cs.InitComponentRanges(r.lows, r.widths);
  return r;
}
}  // namespace

template <>
struct Result<Ranges> {
  static bool put(zval* rv, Ranges& ranges) {
    _array_init(rv, 0);
    for (const std::vector<double>* values : {&ranges.lows, &ranges.widths}) {
      zval* inner = new_value();
      _array_init(inner, 0);
      for (double v : *values) add_next_index_double(inner, v);
      add_next_index_zval(rv, inner);
    }
    return true;
  }
};

VLM_CLASS(ColorSpace) {
  c.add(function<"ColorSpace_CreateDeviceGray", &ColorSpace::CreateDeviceGray>());
  c.add(function<"ColorSpace_CreateDeviceRGB", &ColorSpace::CreateDeviceRGB>());
  c.add(function<"ColorSpace_CreateDeviceCMYK", &ColorSpace::CreateDeviceCMYK>());
  c.add(function<"ColorSpace_CreatePattern", &ColorSpace::CreatePattern>());
  // The filter form first: PHP null passes its kind test and is refused there.
  c.add(overloaded<"ColorSpace_CreateICC",
                   Function<static_cast<ColorSpace (*)(SDFDoc&, Filter)>(&ColorSpace::CreateICC)>,
                   Function<&icc_path>, Function<&icc_buffer>>());
  // The object is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_ColorSpace", Ctor<ColorSpace>, Ctor<ColorSpace, Obj>, Ctor<ColorSpace, const ColorSpace&>,
                   Ctor<ColorSpace, QVX_ColorSpace>>());
  c.add(method<"ColorSpace_GetType", &ColorSpace::GetType>());
  c.add(method<"ColorSpace_GetSDFObj", &ColorSpace::GetSDFObj>());
  c.add(method<"ColorSpace_GetComponentNum", &ColorSpace::GetComponentNum>());
  c.add(method<"ColorSpace_InitColor", &ColorSpace::InitColor>());
  c.add(flat<"ColorSpace_InitComponentRanges", SelfFunction<&init_ranges>>());
  c.add(method<"ColorSpace_Convert2Gray", &ColorSpace::Convert2Gray>());
  c.add(method<"ColorSpace_Convert2RGB", &ColorSpace::Convert2RGB>());
  c.add(method<"ColorSpace_Convert2CMYK", &ColorSpace::Convert2CMYK>());
  c.add(method<"ColorSpace_GetAlternateColorSpace", &ColorSpace::GetAlternateColorSpace>());
  c.add(method<"ColorSpace_GetBaseColorSpace", &ColorSpace::GetBaseColorSpace>());
  c.add(method<"ColorSpace_GetHighVal", &ColorSpace::GetHighVal>());
  c.add(method<"ColorSpace_GetBaseColor", &ColorSpace::GetBaseColor>());
  c.add(method<"ColorSpace_IsNone", &ColorSpace::IsNone>());
  c.add(method<"ColorSpace_IsAll", &ColorSpace::IsAll>());
  c.add(method<"ColorSpace_GetTintFunction", &ColorSpace::GetTintFunction>());
  c.add(method<"ColorSpace_Destroy", &ColorSpace::Destroy>());
  member<"ColorSpace_mp_cs_set", "ColorSpace_mp_cs_get", &ColorSpace::mp_cs>(c);

  c.constant("ColorSpace_e_device_gray", ColorSpace::e_device_gray);
  c.constant("ColorSpace_e_device_rgb", ColorSpace::e_device_rgb);
  c.constant("ColorSpace_e_device_cmyk", ColorSpace::e_device_cmyk);
  c.constant("ColorSpace_e_cal_gray", ColorSpace::e_cal_gray);
  c.constant("ColorSpace_e_cal_rgb", ColorSpace::e_cal_rgb);
  c.constant("ColorSpace_e_lab", ColorSpace::e_lab);
  c.constant("ColorSpace_e_icc", ColorSpace::e_icc);
  c.constant("ColorSpace_e_indexed", ColorSpace::e_indexed);
  c.constant("ColorSpace_e_pattern", ColorSpace::e_pattern);
  c.constant("ColorSpace_e_separation", ColorSpace::e_separation);
  c.constant("ColorSpace_e_device_n", ColorSpace::e_device_n);
  c.constant("ColorSpace_e_null", ColorSpace::e_null);
  c.deletes<ColorSpace>();
  boxes<QVX_ColorSpace>();
}

}  // namespace vlm
