// Text codecs of the string calls. Strings are held as UTF-16 code units.
#ifndef QVX_CORE_TEXT_H
#define QVX_CORE_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace qvx::text {

inline constexpr char16_t kReplacement = 0xFFFD;

// Decodes bytes of one of the core's text encodings (QVX_TextEncoding):
//   0 ASCII: bytes from 0x80 up become U+FFFD.
//   1 PDFDocEncoding, 2 WinAnsiEncoding (Windows-1252): by their tables;
//     codes the encoding leaves undefined become U+FFFD.
//   3 PDF text string: UTF-16BE after a FE FF mark, UTF-8 after an EF BB BF
//     mark (the mark is dropped), PDFDocEncoding otherwise.
//   4 UTF-16BE, 6 UTF-16LE: unit by unit, kept as given (a byte-order mark
//     is kept too; unpaired surrogates are kept); a trailing odd byte
//     becomes U+FFFD.
//   5 UTF-8: each maximal invalid subsequence becomes one U+FFFD.
// False for any other encoding code.
bool Decode(const unsigned char* bytes, std::size_t length, int encoding, std::u16string& out);

// Number of UTF-8 bytes of the units; unpaired surrogates count as U+FFFD.
std::size_t Utf8Size(std::u16string_view units);

// Writes the UTF-8 form, whole characters only, while they fit into
// capacity bytes; returns the number of bytes written.
std::size_t EncodeUtf8(std::u16string_view units, char* out, std::size_t capacity);

std::string ToUtf8(std::u16string_view units);

// The bytes of a PDF text string holding the units, in the least that holds
// them: PDFDocEncoding when every unit has a code there (its undefined
// control codes excluded) and the bytes would not read back as a
// byte-order mark (FE FF, EF BB BF); UTF-16BE after FE FF otherwise.
std::string EncodeTextString(std::u16string_view units);
// The bytes of a PDF text string holding the units as they are when every one
// is printable ASCII (tab and line ends included), UTF-16BE after FE FF
// otherwise: the form of the object calls' text and the outline's titles.
std::string AsciiOrUtf16TextString(std::u16string_view units);

}  // namespace qvx::text

#endif
