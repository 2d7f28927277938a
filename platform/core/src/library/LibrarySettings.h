// What other areas of the core read of the library-wide settings.
#ifndef QVX_CORE_LIBRARY_SETTINGS_H
#define QVX_CORE_LIBRARY_SETTINGS_H

#include <string>
#include <string_view>

namespace qvx {

// The resources path set with QVX_VelmoraSetResourcesPath, as UTF-8; empty
// while none is set.
std::string ResourcesPath();
// The file registered for a font name with QVX_VelmoraAddFontSubstFromName
// (the latest registration of that name); empty when none is.
std::string FontSubstitute(std::string_view name);

}  // namespace qvx

#endif
