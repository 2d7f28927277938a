// What the text code needs to know of characters: their Unicode general
// category (letters, lower-case letters, numbers, punctuation, separators,
// marks) from PCRE2's Unicode tables, and the expansion of the Latin
// ligatures U+FB00 to U+FB06.
#ifndef QVX_CORE_TEXT_UNICODE_H
#define QVX_CORE_TEXT_UNICODE_H

#include <cstdint>
#include <string>

namespace qvx::pagetext {

enum CharClass : std::uint8_t {
  kLetter = 1,
  kLower = 2,
  kNumber = 4,
  kPunctuation = 8,
  kSeparator = 16,  // Unicode separators and the ASCII white-space controls
  kMark = 32,
};

// The classes of a code point.
std::uint8_t ClassOf(char32_t c);

// The code point starting at units[at] (an unpaired surrogate as itself),
// and how many units it takes.
char32_t CodePointAt(const std::u16string& units, std::size_t at, std::size_t& length);
// The code point ending just before units[end].
char32_t CodePointBefore(const std::u16string& units, std::size_t end);

// Whether every code point of the units is of the class.
bool AllOf(const char16_t* units, std::size_t count, std::uint8_t classes);

// Appends the units of a glyph's text, the ligatures U+FB00 to U+FB06
// expanded unless `keep_ligatures`.
void AppendExpanded(std::u16string& out, const std::u16string& units, bool keep_ligatures);

}  // namespace qvx::pagetext

#endif
