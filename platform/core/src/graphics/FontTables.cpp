// The generated tables and the lookups over them.
#include "FontTables.h"

#include <algorithm>
#include <cstring>

#include "FontTables.inc"

namespace qvx::fonts {
namespace {

// Byte-wise name order shared by both binary searches here. The glyph list and each standard
// font's glyph rows must be sorted by name in this order, or a search can miss a name that is
// present.
bool Less(const char* a, std::string_view b) {
  return std::string_view(a) < b;
}

// Appends one code point as UTF-16. For U+1F600 the remainder is 0xF600, whose high bits 0x3D give
// 0xD83D and low ten bits 0x200 give 0xDE00. The caller checks the value with Valid first.
void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Empty input yields 0 and true, and overflow is not checked, so callers limit the length: they
// pass four to six digits.
bool Hex(std::string_view digits, std::uint32_t& value) {
  value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;  // the glyph list's forms use upper-case digits only
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return true;
}

// Six hex digits reach 0xFFFFFF, so the upper bound is needed as well as the surrogate test.
bool Valid(std::uint32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

// One component of a glyph name.
bool Component(std::string_view c, bool zapf, std::u16string& out) {
  if (zapf && c.size() >= 2 && c[0] == 'a') {
    std::uint32_t n = 0;
    bool digits = true;
    // Testing n before multiplying keeps it from wrapping on long digit runs. A number with no
    // table entry falls through to the glyph list.
    for (char ch : c.substr(1)) {
      if (ch < '0' || ch > '9' || n > 100000) { digits = false; break; }
      n = n * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    if (digits && n < tables::kZapfDingbatsNamesSize && tables::kZapfDingbatsNames[n] != 0) {
      out.push_back(static_cast<char16_t>(tables::kZapfDingbatsNames[n]));
      return true;
    }
  }
  const GlyphUnicode* begin = tables::kGlyphList;
  const GlyphUnicode* end = begin + tables::kGlyphListSize;
  const GlyphUnicode* found =
      std::lower_bound(begin, end, c, [](const GlyphUnicode& e, std::string_view key) { return Less(e.name, key); });
  // lower_bound gives the first name not less than the key, so equality still has to be checked.
  // One entry may add several UTF-16 units.
  if (found != end && std::string_view(found->name) == c) {
    for (std::uint16_t i = 0; i < found->count; ++i) out.push_back(static_cast<char16_t>(found->units[i]));
    return true;
  }
  if (c.size() >= 7 && c.substr(0, 3) == "uni" && (c.size() - 3) % 4 == 0) {
    // Units are gathered apart so that a bad later group leaves out untouched. "uni00410042" has
    // eight digits and gives U+0041 and U+0042.
    std::u16string units;
    for (std::size_t at = 3; at < c.size(); at += 4) {
      std::uint32_t v;
      if (!Hex(c.substr(at, 4), v) || (v >= 0xD800 && v <= 0xDFFF)) return false;
      units.push_back(static_cast<char16_t>(v));
    }
    out += units;
    return true;
  }
  if (c.size() >= 5 && c.size() <= 7 && c[0] == 'u') {
    std::uint32_t v;
    if (Hex(c.substr(1), v) && Valid(v)) {
      AppendCodePoint(out, v);
      return true;
    }
  }
  return false;
}

}  // namespace

// The index is not checked; callers must pass 0 to kStandardFontCount - 1.
const StandardFontMetrics& StandardFont(int index) { return tables::kStandardFonts[index]; }

int StandardFontIndex(std::string_view name) {
  // Drops a subset tag, so "ABCDEF+Helvetica" is looked up as "Helvetica".
  if (name.size() > 7 && name[6] == '+' &&
      std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
    name.remove_prefix(7);
  for (int i = 0; i < kStandardFontCount; ++i)
    if (name == tables::kStandardFonts[i].base_name) return i;
  // Other spellings of the same faces: a family and a style suffix.
  struct Family {
    std::string_view prefix;
    int base;  // regular; +1 bold, +2 italic, +3 bold italic
  };
  static constexpr Family kFamilies[] = {
      {"TimesNewRomanPS", 0}, {"TimesNewRoman", 0}, {"Times", 0}, {"ArialMT", 4},  {"Arial", 4},
      {"Helvetica", 4},       {"CourierNewPS", 8},  {"CourierNew", 8}, {"Courier", 8},
  };
  for (const Family& family : kFamilies) {
    if (name.substr(0, family.prefix.size()) != family.prefix) continue;
    // What follows the family is style words and separators only.
    std::string_view rest = name.substr(family.prefix.size());
    // "Arial-BoldMT" matches the Arial prefix, then loses "-", "Bold" and "MT", giving 4 + 1 = 5.
    // Each turn either shortens rest or leaves other set, so the loop ends.
    bool bold = false, italic = false, other = false;
    while (!rest.empty() && !other) {
      if (rest[0] == ',' || rest[0] == '-') {
        rest.remove_prefix(1);
        continue;
      }
      other = true;
      for (std::string_view word : {"Bold", "Italic", "Oblique", "MT", "PS", "Regular", "Roman"}) {
        if (rest.substr(0, word.size()) != word) continue;
        bold = bold || word == "Bold";
        italic = italic || word == "Italic" || word == "Oblique";
        rest.remove_prefix(word.size());
        other = false;
        break;
      }
    }
    // An unknown tail rejects only this family: "TimesNewRoman" would leave "NewRoman" after
    // "Times". "ArialNarrow" fits no family and ends at -1.
    if (other) continue;
    return family.base + (bold ? 1 : 0) + (italic ? 2 : 0);
  }
  return -1;
}

// On false, width keeps the caller's value.
bool StandardWidth(int font, std::string_view glyph, int& width) {
  if (font < 0 || font >= kStandardFontCount) return false;
  const StandardFontMetrics& m = tables::kStandardFonts[font];
  const AfmGlyph* end = m.glyphs + m.glyph_count;
  const AfmGlyph* found =
      std::lower_bound(m.glyphs, end, glyph, [](const AfmGlyph& e, std::string_view key) { return Less(e.name, key); });
  if (found == end || std::string_view(found->name) != glyph) return false;
  width = found->width;
  return true;
}

const char* EncodingGlyph(BaseEncoding encoding, int code) {
  if (code < 0 || code > 255) return nullptr;
  switch (encoding) {
    case BaseEncoding::Standard: return tables::kStandardEncoding[code];
    case BaseEncoding::MacRoman: return tables::kMacRomanEncoding[code];
    case BaseEncoding::WinAnsi: return tables::kWinAnsiEncoding[code];
    case BaseEncoding::Symbol: return tables::kSymbolEncoding[code];
    case BaseEncoding::ZapfDingbats: return tables::kZapfDingbatsEncoding[code];
    default: return nullptr;
  }
}

// The Symbol and ZapfDingbats encodings cannot be chosen by name here. Other names give None, for
// which EncodingGlyph returns null.
BaseEncoding EncodingByName(std::string_view name) {
  if (name == "StandardEncoding") return BaseEncoding::Standard;
  if (name == "MacRomanEncoding") return BaseEncoding::MacRoman;
  if (name == "WinAnsiEncoding") return BaseEncoding::WinAnsi;
  return BaseEncoding::None;
}

// Everything from the first dot is cut, so ".notdef" becomes empty and maps to nothing. The rest
// is split at underscores and the components' text is joined: "f_i" gives the text of "f" followed
// by that of "i". One unknown component makes the whole result empty, never partial.
std::u16string GlyphUnicodeOf(std::string_view name, bool zapf) {
  const std::size_t dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  std::u16string out;
  if (name.empty()) return out;
  while (true) {
    const std::size_t underscore = name.find('_');
    if (!Component(name.substr(0, underscore), zapf, out)) return {};
    if (underscore == std::string_view::npos) break;
    name.remove_prefix(underscore + 1);
  }
  return out;
}

}  // namespace qvx::fonts
