// Making font dictionaries (FontCreate.cpp) and subsetting their programs
// (FontSubset.cpp), as QVX_fonts.h states the rules.
//
// Simple fonts are WinAnsi-encoded when what they must show fits; a Type 1
// or CFF program that must show more gets a custom /Encoding of its glyph
// names; TrueType outlines that must show more become a CID-keyed font
// (Identity-H, codes the 2-byte Unicode values, a /CIDToGIDMap stream).
// Every CID-keyed or symbolic font made carries a /ToUnicode.
#ifndef QVX_CORE_GRAPHICS_FONTMAKING_H
#define QVX_CORE_GRAPHICS_FONTMAKING_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FontPrograms.h"

namespace qvx::fonts {

// The encodings of a CID-keyed TrueType font made from a file.
enum class CidCodes : int { UnicodeValues = 0, GlyphIndices = 1 };

Node& MakeStandardFont(Document& doc, int standard, bool embed);
Node& MakeTrueTypeFont(Document& doc, const std::string& path, bool embed, bool subset);
Node& MakeCidFont(Document& doc, const std::string& path, bool embed, bool subset, int encoding, long index);
Node& MakeType1Font(Document& doc, const std::string& path, bool embed);
// A font reaching the characters of `text` (control characters need no
// glyph): one of the 14 by name, else the file registered for the name.
Node& MakeFontByName(Document& doc, std::string_view name, const std::u32string& text);
// A font of the same program as a font's, reaching the characters of `text`.
Node& MakeFontLike(Document& doc, Node& dict, const FontDict& font, const std::u32string& text);

// The characters of UTF-16 units (a lone surrogate stands for U+FFFD).
std::u32string CodePoints(std::u16string_view units);

// An sfnt program cut to the glyphs given (glyph indices kept), with the
// cmap entries of the Unicode values given, through HarfBuzz's subsetter.
// With `everything` all glyphs and mappings stay: a collection's face
// becomes a font file of its own.
std::string SubsetSfnt(const Program& program, const std::vector<unsigned>& glyphs,
                       const std::vector<char32_t>& unicodes, bool everything = false);

}  // namespace qvx::fonts

#endif
