// Unicode into a font's codes: the inverse of what the font-dictionary layer
// maps codes to (FontDicts.h), for text that content makes from characters
// (the element builder's Unicode runs).
//
//  - Simple fonts: each of the 256 codes whose Unicode (its /ToUnicode, else
//    its encoding's glyph name) is one character; the lowest code first.
//  - CID-keyed fonts: their /ToUnicode inverted (ranges kept as ranges, never
//    expanded); where it maps a character to no code, a program whose CIDs
//    reach its glyphs gives the code of the character's glyph, when no
//    /ToUnicode entry says that code is another character.
//  - A code is taken only when the font shows a glyph for it (the program's,
//    not .notdef; an unembedded standard font's AFM glyph; a Type 3 glyph
//    procedure; a font without a program is taken at its word), when the
//    font maps it back to the character, and when the font's own code
//    splitting reads its bytes back as that one code. A simple font's code
//    whose character comes from a glyph name its /Encoding does not give
//    (the program's own encoding shows it) is taken only when the glyph
//    shown is that name's.
#ifndef QVX_CORE_GRAPHICS_FONTENCODING_H
#define QVX_CORE_GRAPHICS_FONTENCODING_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "FontDicts.h"
#include "FontPrograms.h"

namespace qvx::fonts {

class UnicodeEncoder {
 public:
  // The encoder of the font `font` was loaded from (`dict`, live). Failure
  // when its program cannot be read.
  static std::shared_ptr<const UnicodeEncoder> Of(Node& dict, std::shared_ptr<const FontDict> font);

  // The bytes of the code that shows `c`, appended to `out`; false when the
  // font has none.
  bool Append(char32_t c, std::string& out) const;
  // The codes of UTF-16 units (surrogate pairs joined). Failure naming the
  // unit and its place for a lone surrogate and for a character the font
  // has no code for.
  std::string Encode(const char16_t* units, std::size_t count) const;

 private:
  UnicodeEncoder() = default;
  bool Shows(std::uint32_t code) const;
  bool ShowsNamed(std::uint32_t code, char32_t c) const;
  bool Accepts(std::uint32_t code, int length, const std::u16string& units, std::string& bytes) const;
  bool Lookup(char32_t c, std::string& bytes) const;

  // A run of codes from `code` whose targets share `prefix` and whose last
  // units run from `start` to `end`.
  struct Span {
    char16_t start, end;
    std::uint32_t code;
    int bytes;
    char16_t reach;  // the largest end of the spans of the prefix up to this one
  };

  std::shared_ptr<const FontDict> font_;
  std::shared_ptr<const FontProgram> program_;  // null: the font is taken at its word
  bool standard_afm_ = false;                   // an unembedded standard font: glyphs from its AFM
  std::string name_;
  // Simple fonts: a character to its code.
  std::unordered_map<char32_t, std::uint8_t> simple_;
  // CID-keyed fonts: /ToUnicode targets given one by one, and ranges by the
  // units before their last.
  std::unordered_map<std::u16string, std::vector<std::pair<std::uint32_t, int>>> listed_;
  std::map<std::u16string, std::vector<Span>> spans_;
};

}  // namespace qvx::fonts

#endif
