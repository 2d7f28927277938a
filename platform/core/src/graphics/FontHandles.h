// The handles of the font calls (QVX_fonts.h), for the other areas that
// hand fonts out or take them (the graphics state, the element builder):
// a font owned by its caller that stands for a font dictionary.
#ifndef QVX_CORE_GRAPHICS_FONTHANDLES_H
#define QVX_CORE_GRAPHICS_FONTHANDLES_H

#include <cstdint>
#include <memory>
#include <string>

#include "FontDicts.h"
#include "Handles.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::fonts {

struct FontHandle final : Object {
  std::uint64_t dict = 0;  // the font dictionary's object handle; 0: the empty font
  std::shared_ptr<const FontDict> info;
  // Texts handed out by the name queries, kept until asked again.
  std::string name, family, embedded_name;
};

// A new font handle for a font dictionary (a CID font dictionary stands for
// itself, its codes its CIDs); null for the empty font. Failure for an
// object that is no dictionary.
QVX_Font NewFont(Node* dict);
// The handle's object; Failure "null font" or "invalid font handle".
FontHandle& FontOf(QVX_Font font);

// A font's live dictionary and what it says.
struct LiveFont {
  Node& dict;
  const FontDict& info;
};
// Failure for the empty font and for a font whose dictionary is gone.
LiveFont Live(QVX_Font font);

}  // namespace qvx::fonts

#endif
