/*
 * Converts between encoded bytes and UTF-16 code units, in both directions. Decode picks one
 * decoder by encoding code, and each decoder appends to the same output string, putting U+FFFD
 * where the input has no meaning. On the way out, the UTF-8 functions walk the units through
 * NextChar, so measuring and writing agree on every character, while the PDF text string functions
 * choose between one byte per unit and marked UTF-16BE. The code keeps no state between calls
 * except a reverse table for PDFDocEncoding, built on first use.
 */
#include "Text.h"

#include <array>
#include <cstdint>

namespace qvx::text {
namespace {

// PDFDocEncoding differs from Latin-1 at 0x18-0x1F and 0x7F-0xAD.
char16_t PdfDocUnit(unsigned char byte) {
  static constexpr char16_t kLow[8] = {0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC};
  // Indexed from 0x7F, so the 34 entries end at 0xA0, which is the euro sign here and not a
  // no-break space.
  static constexpr char16_t kHigh[0x22] = {
      kReplacement,                                                    // 0x7F
      0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044,  // 0x80
      0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018,  // 0x88
      0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160,  // 0x90
      0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E, kReplacement,  // 0x98
      0x20AC,                                                          // 0xA0
  };
  if (byte >= 0x18 && byte <= 0x1F) return kLow[byte - 0x18];
  if (byte >= 0x7F && byte <= 0xA0) return kHigh[byte - 0x7F];
  if (byte == 0xAD) return kReplacement;
  // Control codes below 0x18 also pass through unchanged; EncodeTextString filters them on its
  // side.
  return byte;
}

// Windows-1252 differs from Latin-1 at 0x80-0x9F.
char16_t WinAnsiUnit(unsigned char byte) {
  static constexpr char16_t kHigh[0x20] = {
      0x20AC, kReplacement, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kReplacement, 0x017D, kReplacement,   // 0x88
      kReplacement, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,         // 0x90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kReplacement, 0x017E, 0x0178,         // 0x98
  };
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

// Code points from 0x10000 up become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top
// bits 0x3D give D83D and low ten bits 0x200 give DE00. The caller must pass a valid code point,
// as no range is checked here.
void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Reads a lead byte, then the continuation bytes it calls for, adding six bits from each. E2 82 AC
// starts with 2, becomes 0x82 and ends as U+20AC. Bad input does not stop the decoding: E2 82 41
// gives U+FFFD and then the letter A.
void DecodeUtf8(const unsigned char* s, std::size_t n, std::u16string& out) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int need;
    // Only the second byte has a narrowed range; later ones accept 80 to BF. Overlong forms,
    // surrogates and values above U+10FFFF are thus refused before the code point is complete.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    std::uint32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;   // no overlong forms
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      out.push_back(kReplacement);  // continuation byte, C0, C1, F5-FF
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool complete = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n || s[j] < (k == 0 ? low : 0x80) || s[j] > (k == 0 ? high : 0xBF)) {
        complete = false;
        break;
      }
      cp = (cp << 6) | (s[j] & 0x3F);
    }
    // An incomplete sequence is one maximal invalid subsequence: the bytes
    // taken so far become one U+FFFD and decoding resumes at the byte that
    // broke it.
    if (complete) {
      AppendCodePoint(out, cp);
    } else {
      out.push_back(kReplacement);
    }
    // j is at least i + 1, so the loop moves on even when the byte right after the lead is the
    // wrong one.
    i = j;
  }
}

void DecodeUtf16(const unsigned char* s, std::size_t n, bool big_endian, std::u16string& out) {
  out.reserve(n / 2 + 1);
  std::size_t i = 0;
  // Written as i + 1 < n because n - 1 would wrap for an empty input.
  for (; i + 1 < n; i += 2) {
    out.push_back(big_endian ? static_cast<char16_t>((s[i] << 8) | s[i + 1])
                             : static_cast<char16_t>((s[i + 1] << 8) | s[i]));
  }
  if (i < n) out.push_back(kReplacement);
}

template <class Map>
void DecodeSingleByte(const unsigned char* s, std::size_t n, Map map, std::u16string& out) {
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(map(s[i]));
}

// One character at a time: its UTF-8 bytes and how many units it took.
struct Utf8Char {
  char bytes[4];
  std::size_t size;
  std::size_t units;
};

// Reads one character at i, which must be inside the view. The pair D83D DE00 gives 0x10000 +
// 0xF400 + 0x200 = U+1F600, encoded as F0 9F 98 80 with units 2. A surrogate without its partner
// takes one unit and comes out as the three bytes of U+FFFD.
Utf8Char NextChar(std::u16string_view u, std::size_t i) {
  std::uint32_t cp = u[i];
  std::size_t units = 1;
  if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
    cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
    units = 2;
  } else if (cp >= 0xD800 && cp <= 0xDFFF) {
    cp = kReplacement;  // unpaired surrogate
  }
  Utf8Char c{};
  c.units = units;
  if (cp < 0x80) {
    c.bytes[0] = static_cast<char>(cp);
    c.size = 1;
  } else if (cp < 0x800) {
    c.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
    c.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
    c.size = 2;
  } else if (cp < 0x10000) {
    c.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
    c.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    c.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
    c.size = 3;
  } else {
    c.bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
    c.bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    c.bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    c.bytes[3] = static_cast<char>(0x80 | (cp & 0x3F));
    c.size = 4;
  }
  return c;
}

}  // namespace

bool Decode(const unsigned char* bytes, std::size_t length, int encoding, std::u16string& out) {
  // Cleared first, so an unknown encoding leaves the output empty and not with old text.
  out.clear();
  switch (encoding) {
    case 0:
      DecodeSingleByte(bytes, length, [](unsigned char b) { return b < 0x80 ? char16_t(b) : kReplacement; }, out);
      return true;
    case 1:
      DecodeSingleByte(bytes, length, PdfDocUnit, out);
      return true;
    case 2:
      DecodeSingleByte(bytes, length, WinAnsiUnit, out);
      return true;
    case 3:
      // The length is tested before the bytes are read, so short or empty input falls through to
      // PDFDocEncoding.
      if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        DecodeUtf16(bytes + 2, length - 2, true, out);
      } else if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        DecodeUtf8(bytes + 3, length - 3, out);
      } else {
        DecodeSingleByte(bytes, length, PdfDocUnit, out);
      }
      return true;
    case 4:
      // No mark is looked for here: FE FF 00 41 decodes to U+FEFF and A, while encoding 3 would
      // give A alone.
      DecodeUtf16(bytes, length, true, out);
      return true;
    case 5:
      DecodeUtf8(bytes, length, out);
      return true;
    case 6:
      DecodeUtf16(bytes, length, false, out);
      return true;
    default:
      return false;
  }
}

std::size_t Utf8Size(std::u16string_view units) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < units.size();) {
    const Utf8Char c = NextChar(units, i);
    size += c.size;
    i += c.units;
  }
  return size;
}

std::size_t EncodeUtf8(std::u16string_view units, char* out, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < units.size();) {
    const Utf8Char c = NextChar(units, i);
    // Stops at the first character that does not fit, even if a later one would, so the output is
    // a prefix of the text. Two euro signs with a capacity of 4 write 3 bytes. written never
    // exceeds capacity, so the subtraction cannot wrap.
    if (c.size > capacity - written) break;
    for (std::size_t k = 0; k < c.size; ++k) out[written + k] = c.bytes[k];
    written += c.size;
    i += c.units;
  }
  return written;
}

namespace {

std::string Utf16BETextString(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(2 + 2 * units.size());
  bytes += "\xFE\xFF";
  for (char16_t unit : units) {
    bytes.push_back(static_cast<char>(unit >> 8));
    bytes.push_back(static_cast<char>(unit & 0xFF));
  }
  return bytes;
}

}  // namespace

// One unit outside the plain set switches the whole text to UTF-16BE. Empty text gives empty bytes
// without a mark.
std::string AsciiOrUtf16TextString(std::u16string_view units) {
  for (char16_t unit : units)
    if (!((unit >= 0x20 && unit <= 0x7E) || unit == '\t' || unit == '\n' || unit == '\r'))
      return Utf16BETextString(units);
  return std::string(units.begin(), units.end());
}

std::string EncodeTextString(std::u16string_view units) {
  // The code of each unit PDFDocEncoding holds (0: none), the inverse of its
  // table; U+0000 has no code, so it goes as UTF-16 too.
  static const auto codes = [] {
    std::array<unsigned char, 0x10000> table{};
    // Inverts PdfDocUnit byte by byte. The euro sign gets code 0xA0, whereas U+00A0 gets none and
    // so forces UTF-16.
    for (int byte = 0xFF; byte > 0; --byte) {
      const bool undefined_control = byte < 0x18 && byte != '\t' && byte != '\n' && byte != '\r';
      const char16_t unit = PdfDocUnit(static_cast<unsigned char>(byte));
      if (!undefined_control && unit != kReplacement) table[unit] = static_cast<unsigned char>(byte);
    }
    return table;
  }();
  std::string bytes;
  bytes.reserve(units.size());
  bool single = true;
  for (char16_t unit : units) {
    const unsigned char code = codes[unit];
    if (code == 0) {
      single = false;
      break;
    }
    bytes.push_back(static_cast<char>(code));
  }
  // U+00FE U+00FF would encode as the bytes FE FF and be read back as a mark, so such text goes
  // out as FE FF 00 FE 00 FF. Bytes collected before an uncoded unit are dropped here.
  if (single && bytes.compare(0, 2, "\xFE\xFF") != 0 && bytes.compare(0, 3, "\xEF\xBB\xBF") != 0) return bytes;
  return Utf16BETextString(units);
}

std::string ToUtf8(std::u16string_view units) {
  // The buffer is exactly as large as EncodeUtf8 needs, so no character is cut off.
  std::string out(Utf8Size(units), '\0');
  EncodeUtf8(units, out.data(), out.size());
  return out;
}

}  // namespace qvx::text
