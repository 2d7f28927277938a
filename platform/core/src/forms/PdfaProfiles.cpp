// ICC profiles for PDF/A (Pdfa.h): profile streams read by lcms2 for the
// output intent and ICCBased checks, and the sRGB profile the conversion
// gives an output intent.
#include <lcms2.h>

#include <cmath>
#include <memory>

#include "Call.h"
#include "ColorSpaces.h"
#include "DictRead.h"
#include "Pdfa.h"
#include "Resources.h"

namespace qvx::pdfa {
namespace {

// lcms2 reports its errors through a handler; the results are asked for
// instead, so it stays silent.
void Quiet(cmsContext, cmsUInt32Number, const char*) {}

struct Closer {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Handle = std::unique_ptr<void, Closer>;

Handle Open(const std::string& bytes) {
  cmsSetLogErrorHandler(Quiet);
  if (bytes.size() < 132 || bytes.size() > color::kMaxProfile) return nullptr;
  return Handle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

std::string Signature(std::uint32_t value) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
  return "'" + out + "'";
}

}  // namespace

Profile ReadProfile(Node& stream) {
  Profile profile;
  std::string bytes;
  try {
    bytes = gfx::DecodedData(stream, color::kMaxProfile, "ICC profile");
  } catch (const Failure&) {
    return profile;
  }
  Handle handle = Open(bytes);
  if (!handle) return profile;
  profile.space = static_cast<std::uint32_t>(cmsGetColorSpace(handle.get()));
  profile.device_class = static_cast<std::uint32_t>(cmsGetDeviceClass(handle.get()));
  profile.major_version = static_cast<int>(cmsGetEncodedICCversion(handle.get()) >> 24);
  cmsUInt32Number format = 0;
  switch (profile.space) {
    case cmsSigGrayData: profile.components = 1, format = TYPE_GRAY_DBL; break;
    case cmsSigRgbData: profile.components = 3, format = TYPE_RGB_DBL; break;
    case cmsSigLabData: profile.components = 3, format = TYPE_Lab_DBL; break;
    case cmsSigCmykData: profile.components = 4, format = TYPE_CMYK_DBL; break;
    default: break;
  }
  // lcms2 opens a profile from its header and tag table; its tags are read
  // when a transform is made, here one of its data to CIE Lab.
  if (format) {
    Handle lab(cmsCreateLab4Profile(nullptr));
    cmsHTRANSFORM transform = lab ? cmsCreateTransform(handle.get(), format, lab.get(), TYPE_Lab_DBL,
                                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE)
                                  : nullptr;
    if (transform) {
      profile.readable = true;
      cmsDeleteTransform(transform);
    }
  } else {
    profile.readable = true;  // of data no PDF space has: judged by the caller
  }
  return profile;
}

std::string ProfileFault(Node& stream, Level level, bool output_intent) {
  const Profile profile = ReadProfile(stream);
  if (!profile.readable) return "lcms2 does not read the profile";
  const int most = level.part == 1 ? 2 : 4;
  if (profile.major_version > most)
    return "the profile is of version " + std::to_string(profile.major_version) + ", beyond " + std::to_string(most);
  if (output_intent) {
    if (profile.device_class != cmsSigOutputClass && profile.device_class != cmsSigDisplayClass)
      return "the profile's class " + Signature(profile.device_class) + " is neither 'prtr' nor 'mntr'";
    if (profile.space != cmsSigGrayData && profile.space != cmsSigRgbData && profile.space != cmsSigCmykData)
      return "the profile's data " + Signature(profile.space) + " are not gray, RGB or CMYK";
  } else if (profile.components == 0) {
    return "the profile's data " + Signature(profile.space) + " are not gray, RGB, CMYK or Lab";
  }
  if (Node* n = dict::Get(&stream, "N")) {
    double value = 0;
    if (!dict::Number(n, value) || value != profile.components)
      return "/N is not the profile's " + std::to_string(profile.components) + " components";
  } else if (!output_intent) {
    return "the ICCBased stream has no /N";
  }
  return {};
}

std::string SrgbProfile() {
  cmsSetLogErrorHandler(Quiet);
  Handle profile(cmsCreate_sRGBProfile());
  if (!profile) throw Failure{"lcms2 makes no sRGB profile"};
  cmsSetProfileVersion(profile.get(), 2.1);
  cmsUInt32Number size = 0;
  if (!cmsSaveProfileToMem(profile.get(), nullptr, &size) || size == 0)
    throw Failure{"lcms2 does not save its sRGB profile"};
  std::string bytes(size, '\0');
  if (!cmsSaveProfileToMem(profile.get(), bytes.data(), &size)) throw Failure{"lcms2 does not save its sRGB profile"};
  bytes.resize(size);
  return bytes;
}

}  // namespace qvx::pdfa
