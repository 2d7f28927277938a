// The font tables built at build time (gen_font_tables.py): the Adobe glyph
// list, the simple fonts' standard encodings, and the metrics of the 14
// standard fonts from fonts-urw-base35's AFM files.
#ifndef QVX_CORE_GRAPHICS_FONTTABLES_H
#define QVX_CORE_GRAPHICS_FONTTABLES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qvx::fonts {

struct GlyphUnicode {
  const char* name;
  std::uint16_t count;
  std::uint16_t units[4];
};

struct AfmGlyph {
  const char* name;
  int code;   // in the font's built-in encoding; -1 for none
  int width;  // WX, in thousandths of the font size
};

// One of the 14 standard fonts, in the numbering of Font::StandardType1Font.
struct StandardFontMetrics {
  const char* base_name;  // "Times-Roman"
  const char* file;       // the URW program standing for it ("NimbusRoman-Regular", .t1 and .afm)
  const char* font_name;  // its AFM FontName
  const char* family;
  const char* weight;
  double italic_angle;
  bool fixed_pitch;
  int bbox[4];            // FontBBox
  int ascent, descent;    // top of "d", bottom of "p" (the font box for Symbol and ZapfDingbats)
  int cap_height, x_height;
  const AfmGlyph* glyphs; // sorted by name in byte order
  std::size_t glyph_count;
};

inline constexpr int kStandardFontCount = 14;
inline constexpr int kSymbolFont = 12;
inline constexpr int kZapfDingbatsFont = 13;

const StandardFontMetrics& StandardFont(int index);
// The standard font a /BaseFont names (a subset tag "ABCDEF+" dropped, and the
// usual other spellings: Arial, TimesNewRoman, CourierNew with their style
// suffixes); -1 for none.
int StandardFontIndex(std::string_view base_font);
// The AFM width of a glyph of a standard font; false when it has no such glyph.
bool StandardWidth(int font, std::string_view glyph, int& width);

// Encodings by code; null where the code has no glyph.
enum class BaseEncoding { None, Standard, MacRoman, WinAnsi, Symbol, ZapfDingbats };
const char* EncodingGlyph(BaseEncoding encoding, int code);
// The encoding a /Encoding name gives; None for another name.
BaseEncoding EncodingByName(std::string_view name);

// The Unicode of a glyph name by the glyph list's rules: a suffix after the
// first "." dropped, components split at "_", each the list's entry, uniXXXX
// (groups of four), uXXXX to uXXXXXX, or (for ZapfDingbats) aN. Empty when a
// component maps to nothing.
std::u16string GlyphUnicodeOf(std::string_view name, bool zapf_dingbats = false);

}  // namespace qvx::fonts

#endif
