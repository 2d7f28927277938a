/*
 * Turns characters into the byte codes that a given font shows them with. Of builds the reverse
 * tables once: a character-to-code map for a simple font, or single targets and sorted spans taken
 * from /ToUnicode for the others. Encode joins surrogate pairs and passes each character to
 * Append, which asks Lookup for the bytes. A simple font's codes are checked while its map is
 * built, the others' at lookup time in Accepts, so a wide range costs little until a character in
 * it is wanted.
 */
#include "FontEncoding.h"

#include <algorithm>
#include <cstdio>

#include "Call.h"

namespace qvx::fonts {
namespace {

// Above 0xFFFF the character becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
std::u16string UnitsOf(char32_t c) {
  if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
  c -= 0x10000;
  return {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// The one character of a mapping's units; 0 for none or several.
char32_t SingleOf(const std::u16string& u) {
  // A lone surrogate falls through to 0, as does a ligature target such as "fi". U+0000 also
  // yields 0, so Of leaves it out of the simple map.
  if (u.size() == 1 && (u[0] < 0xD800 || u[0] > 0xDFFF)) return u[0];
  if (u.size() == 2 && u[0] >= 0xD800 && u[0] < 0xDC00 && u[1] >= 0xDC00 && u[1] < 0xE000)
    return 0x10000 + ((char32_t(u[0]) - 0xD800) << 10) + (char32_t(u[1]) - 0xDC00);
  return 0;
}

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

}  // namespace

std::shared_ptr<const UnicodeEncoder> UnicodeEncoder::Of(Node& dict, std::shared_ptr<const FontDict> font) {
  std::shared_ptr<UnicodeEncoder> e(new UnicodeEncoder);
  // The reference stays good after the move below, which passes on ownership and leaves the
  // FontDict where it is.
  const FontDict& f = *font;
  e->font_ = std::move(font);
  e->name_ = f.base_font.empty() ? std::string("(without a name)") : f.base_font;
  if (f.type != FontType::Type3) {
    if (f.simple && f.standard >= 0 && !FontFileOf(dict, f)) {
      e->standard_afm_ = true;
    } else {
      e->program_ = ProgramOf(dict, f);
      // Shows and ShowsNamed read a null program_ as "no glyphs to check", so a FontProgram that
      // holds no program is dropped here.
      if (!e->program_->program) e->program_ = nullptr;
    }
  }
  if (f.simple) {
    std::u16string units;
    for (std::uint32_t code = 0; code < 256; ++code) {
      if (!f.Unicode(code, units)) continue;
      const char32_t c = SingleOf(units);
      // Codes are tried in rising order and a character already present is skipped, so the lowest
      // code that passes wins: with a space at both 32 and 160, 32 is kept.
      if (c == 0 || e->simple_.count(c) || !e->Shows(code) || !e->ShowsNamed(code, c)) continue;
      e->simple_.emplace(c, static_cast<std::uint8_t>(code));
    }
    return e;
  }
  const CMap* to_unicode = f.ToUnicode();
  if (!to_unicode) return e;
  for (const CMap::UnicodeRange& r : to_unicode->UnicodeRanges()) {
    if (r.list) {
      // The list can be longer or shorter than the code range; the smaller count keeps codes
      // within r.high and the index within the list.
      const std::size_t n = std::min<std::size_t>(r.list->size(), std::size_t{r.high - r.low} + 1);
      for (std::size_t i = 0; i < n; ++i)
        if (!(*r.list)[i].empty()) e->listed_[(*r.list)[i]].emplace_back(r.low + static_cast<std::uint32_t>(i), r.bytes);
      continue;
    }
    if (r.first->empty()) continue;
    // Ranges are filed under the units before the last: a target "fi" goes under "f" with start
    // 'i', a one-unit target under the empty prefix.
    const std::u16string prefix = r.first->substr(0, r.first->size() - 1);
    const char16_t start = r.first->back();
    // The last unit runs up from the first target's; past 0xFFFF it would wrap.
    const std::uint32_t end = std::min<std::uint32_t>(0xFFFF, std::uint32_t{start} + (r.high - r.low));
    e->spans_[prefix].push_back({start, static_cast<char16_t>(end), r.low, r.bytes, 0});
  }
  for (auto& [prefix, spans] : e->spans_) {
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    char16_t reach = 0;
    // The running maximum of the ends, in order of start: spans 10-50, 20-30 and 40-45 all get 50.
    // It lets Lookup stop early on its way back without missing a long span that began far before.
    for (Span& s : spans) s.reach = reach = std::max(reach, s.end);
  }
  return e;
}

bool UnicodeEncoder::Shows(std::uint32_t code) const {
  const FontDict& f = *font_;
  if (f.type == FontType::Type3) return f.CharProc(code) != 0;
  if (standard_afm_) {
    int width = 0;
    const char* name = f.GlyphName(code);
    return name && StandardWidth(f.standard, name, width);
  }
  if (program_) return program_->Glyph(f, code) > 0;
  return true;
}

// Whether a simple font's code whose character comes from its encoding's
// glyph name (no /ToUnicode entry) shows that glyph: a code the dictionary's
// /Encoding does not name shows what the program's own encoding gives there,
// which the name need not be.
bool UnicodeEncoder::ShowsNamed(std::uint32_t code, char32_t c) const {
  const FontDict& f = *font_;
  std::u16string mapped;
  if (const CMap* to_unicode = f.ToUnicode(); to_unicode && to_unicode->Unicode(code, 1, mapped) && !mapped.empty())
    return true;
  if (!program_ || program_->named[code]) return true;
  const long shown = program_->Glyph(f, code);
  const Program& p = *program_->program;
  const char* name = f.GlyphName(code);
  return shown > 0 && ((name && p.GlyphOfName(name) == static_cast<unsigned>(shown)) ||
                       p.GlyphOfUnicode(c) == static_cast<unsigned>(shown));
}

// A code of `length` bytes, when the font reads its bytes back as that one
// code, maps it to the units and shows a glyph for it; its bytes into `bytes`.
bool UnicodeEncoder::Accepts(std::uint32_t code, int length, const std::u16string& units, std::string& bytes) const {
  // The length < 4 test comes before the shift because shifting a 32-bit value by 32 is undefined.
  if (length < 1 || length > 4 || (length < 4 && code >> (8 * length) != 0)) return false;
  std::string made;
  for (int i = length - 1; i >= 0; --i) made.push_back(static_cast<char>((code >> (8 * i)) & 0xFF));
  std::uint32_t read = 0;
  if (font_->Split(reinterpret_cast<const std::uint8_t*>(made.data()), made.size(), read) != length || read != code)
    return false;
  std::u16string mapped;
  if (!font_->Unicode(code, mapped) || mapped != units || !Shows(code)) return false;
  bytes = std::move(made);
  return true;
}

bool UnicodeEncoder::Lookup(char32_t c, std::string& bytes) const {
  const FontDict& f = *font_;
  if (f.simple) {
    auto found = simple_.find(c);
    if (found == simple_.end()) return false;
    bytes.assign(1, static_cast<char>(found->second));
    return true;
  }
  const std::u16string units = UnitsOf(c);
  // The lowest code of those that map to the character.
  bool any = false;
  std::uint32_t best = 0;
  std::string made;
  auto consider = [&](std::uint32_t code, int length) {
    // A code no lower than the best accepted one is skipped before the costlier checks. A rejected
    // code leaves best alone, so a higher one can still be taken.
    if (any && code >= best) return;
    // A two-byte font's /ToUnicode may give its codes in another length.
    const int own = f.CodesAreCids() ? 2 : length;
    if (Accepts(code, own, units, made)) {
      any = true;
      best = code;
      bytes = made;
    }
  };
  if (auto found = listed_.find(units); found != listed_.end())
    for (const auto& [code, length] : found->second) consider(code, length);
  const char16_t last = units.back();
  if (auto found = spans_.find(units.substr(0, units.size() - 1)); found != spans_.end()) {
    const std::vector<Span>& spans = found->second;
    // Starts past the last span that begins at or before the unit, then walks back. For unit 48
    // among 10-50, 20-30 and 40-45, the first two visited end too early and 10-50 matches, 38
    // codes past its first.
    auto it = std::upper_bound(spans.begin(), spans.end(), last, [](char16_t u, const Span& s) { return u < s.start; });
    while (it != spans.begin()) {
      --it;
      if (it->reach < last) break;  // no span from here back reaches the unit
      if (it->end >= last) consider(it->code + (last - it->start), it->bytes);
    }
  }
  return any;
}

bool UnicodeEncoder::Append(char32_t c, std::string& out) const {
  std::string bytes;
  if (!Lookup(c, bytes)) return false;
  out += bytes;
  return true;
}

std::string UnicodeEncoder::Encode(const char16_t* units, std::size_t count) const {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    char32_t c = u;
    // Kept because i moves on within a pair, while the messages give the place of the pair's first
    // unit.
    const std::size_t at = i;
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      throw Failure{"the unit 0x" + Hex(u) + " at " + std::to_string(at) + " is a lone surrogate"};
    }
    if (!Append(c, out))
      throw Failure{"the font " + name_ + " has no code for U+" + Hex(static_cast<std::uint32_t>(c)) + " (the unit at " +
                    std::to_string(at) + ")"};
  }
  return out;
}

}  // namespace qvx::fonts
