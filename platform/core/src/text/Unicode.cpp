/*
 * Sorts characters into classes and reads code points out of UTF-16 text. ClassOf goes to one
 * shared Classifier, which answers ASCII from fixed ranges and the rest from PCRE2 property
 * patterns, keeping answers for later calls. Two matching surrogates are read as one code point;
 * an unpaired one passes through as itself and has no class. AllOf decodes and classifies in one
 * pass, while AppendExpanded replaces ligatures without looking at classes.
 */
#include "Unicode.h"

#include <array>
#include <memory>
#include <unordered_map>

// Has to be set before pcre2.h is included, which does not compile without it.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace qvx::pagetext {
namespace {

// One compiled class per category, matched against a single code point.
class Classifier {
 public:
  Classifier() {
    // The order has to match kBits in Compute, which turns the pattern's index into a class bit.
    static const char16_t* const kPatterns[] = {u"\\p{L}", u"\\p{Ll}", u"\\p{N}", u"\\p{P}",
                                                u"[\\p{Z}\\t\\n\\v\\f\\r]", u"\\p{M}"};
    for (std::size_t i = 0; i < kClasses; ++i) {
      int error = 0;
      PCRE2_SIZE offset = 0;
      const auto* pattern = reinterpret_cast<PCRE2_SPTR16>(kPatterns[i]);
      codes_[i] = pcre2_compile_16(pattern, PCRE2_ZERO_TERMINATED, PCRE2_UTF | PCRE2_UCP | PCRE2_ANCHORED, &error,
                                   &offset, nullptr);
    }
    data_ = pcre2_match_data_create_16(1, nullptr);
    known_.fill(0);
  }
  ~Classifier() {
    for (auto* code : codes_) pcre2_code_free_16(code);
    pcre2_match_data_free_16(data_);
  }
  Classifier(const Classifier&) = delete;
  Classifier& operator=(const Classifier&) = delete;

  std::uint8_t Of(char32_t c) {
    if (c < 0x80) return Ascii(c);
    if (c < 0x10000) {
      std::uint8_t& slot = known_[c];
      // The top bit marks a slot as worked out, which tells a character of no class (0x80) from
      // one not yet seen (0). U+00E9, a lower-case letter, is stored as 0x83 and answered as 3.
      if (!slot) slot = static_cast<std::uint8_t>(Compute(c) | 0x80);
      return slot & 0x7F;
    }
    auto found = astral_.find(c);
    if (found != astral_.end()) return found->second;
    const std::uint8_t classes = Compute(c);
    // Once the map holds 65,536 entries it stops growing, and further code points are matched anew
    // each time.
    if (astral_.size() < 65536) astral_.emplace(c, classes);
    return classes;
  }

 private:
  static constexpr std::size_t kClasses = 6;

  static std::uint8_t Ascii(char32_t c) {
    if (c >= 'a' && c <= 'z') return kLetter | kLower;
    if (c >= 'A' && c <= 'Z') return kLetter;
    if (c >= '0' && c <= '9') return kNumber;
    if (c == ' ' || (c >= 9 && c <= 13)) return kSeparator;
    // ASCII punctuation (Unicode P*): !"#%&'()*,-./:;?@[\]_{}
    switch (c) {
      case '!': case '"': case '#': case '%': case '&': case '\'': case '(': case ')': case '*': case ',':
      case '-': case '.': case '/': case ':': case ';': case '?': case '@': case '[': case '\\': case ']':
      case '_': case '{': case '}':
        return kPunctuation;
      default:
        return 0;
    }
  }

  std::uint8_t Compute(char32_t c) {
    char16_t units[2];
    std::size_t length = 1;
    // U+1F600 leaves v = 0xF600 and becomes the units 0xD83D and 0xDE00.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      const char32_t v = c - 0x10000;
      units[0] = static_cast<char16_t>(0xD800 + (v >> 10));
      units[1] = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
      length = 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return 0;  // an unpaired surrogate is of no class
    } else {
      units[0] = static_cast<char16_t>(c);
    }
    std::uint8_t classes = 0;
    static constexpr std::uint8_t kBits[kClasses] = {kLetter, kLower, kNumber, kPunctuation, kSeparator, kMark};
    for (std::size_t i = 0; i < kClasses; ++i) {
      // A pattern that did not compile leaves its class bit unset.
      if (!codes_[i]) continue;
      const int rc = pcre2_match_16(codes_[i], reinterpret_cast<PCRE2_SPTR16>(units), length, 0, 0, data_, nullptr);
      if (rc >= 0) classes |= kBits[i];
    }
    return classes;
  }

  std::array<pcre2_code_16*, kClasses> codes_{};
  pcre2_match_data_16* data_ = nullptr;
  std::array<std::uint8_t, 0x10000> known_;
  std::unordered_map<char32_t, std::uint8_t> astral_;
};

Classifier& TheClassifier() {
  static Classifier classifier;
  return classifier;
}

}  // namespace

std::uint8_t ClassOf(char32_t c) { return TheClassifier().Of(c); }

// The caller makes sure that at lies inside units, and moves on by length to reach the next code
// point.
char32_t CodePointAt(const std::u16string& units, std::size_t at, std::size_t& length) {
  const char16_t u = units[at];
  if (u >= 0xD800 && u <= 0xDBFF && at + 1 < units.size()) {
    const char16_t low = units[at + 1];
    if (low >= 0xDC00 && low <= 0xDFFF) {
      length = 2;
      return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  length = 1;
  return u;
}

// Needs end to be at least 1, as the unit before it is read at once.
char32_t CodePointBefore(const std::u16string& units, std::size_t end) {
  const char16_t u = units[end - 1];
  if (u >= 0xDC00 && u <= 0xDFFF && end >= 2) {
    const char16_t high = units[end - 2];
    if (high >= 0xD800 && high <= 0xDBFF) return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (u - 0xDC00);
  }
  return u;
}

// classes may join several bits, and a code point passes with one of them. Empty text gives false,
// and a pair cut in two by count fails as an unpaired surrogate.
bool AllOf(const char16_t* units, std::size_t count, std::uint8_t classes) {
  if (count == 0) return false;
  for (std::size_t at = 0; at < count;) {
    char32_t c = units[at];
    std::size_t length = 1;
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < count && units[at + 1] >= 0xDC00 && units[at + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[at + 1] - 0xDC00);
      length = 2;
    }
    if (!(ClassOf(c) & classes)) return false;
    at += length;
  }
  return true;
}

void AppendExpanded(std::u16string& out, const std::u16string& units, bool keep_ligatures) {
  if (keep_ligatures) {
    out += units;
    return;
  }
  static const char16_t* const kExpansions[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"st", u"st"};
  for (char16_t u : units) {
    // U+FB03 picks entry 3, "ffi"; U+FB05 and U+FB06 both give "st".
    if (u >= 0xFB00 && u <= 0xFB06) out += kExpansions[u - 0xFB00];
    else out.push_back(u);
  }
}

}  // namespace qvx::pagetext
