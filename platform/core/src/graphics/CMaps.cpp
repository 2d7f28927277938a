/*
 * Turns the text of a CMap into sorted range tables and answers lookups on them. Parse makes one
 * pass over the tokens, collecting operands until an entry of the current section is complete, and
 * sorts at the end; Use merges in another CMap's entries and sorts again, because lookups rely on
 * that order. To read a string, Split cuts off a code with its byte length, and Cid or Unicode
 * look up that pair through Find. Entries in bf_ refer to targets_ by index, so bf_ can be sorted
 * while targets_ stays in place.
 */
#include "CMaps.h"

#include <algorithm>
#include <cmath>

#include "Tokens.h"

namespace qvx::fonts {
namespace {

using content::Token;
using content::TokenType;

// Big-endian: the bytes 81 40 give 0x8140. Callers check with Code first, since more than four
// bytes would push the leading ones out.
std::uint32_t CodeOf(const std::string& bytes) {
  std::uint32_t code = 0;
  for (unsigned char c : bytes) code = (code << 8) | c;
  return code;
}

// Reads big-endian pairs, so a surrogate pair simply becomes two units. A lone last byte becomes a
// unit of its own: the single byte 41 gives U+0041.
std::u16string Utf16Of(const std::string& bytes) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) | static_cast<unsigned char>(bytes[i + 1])));
  if (bytes.size() % 2) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes.back())));
  return out;
}

// Four bytes is the limit because a code must fit 32 bits and a Space holds four bytes per bound.
bool Code(const Token& token) { return token.type == TokenType::String && !token.value.empty() && token.value.size() <= 4; }

}  // namespace

CMap CMap::Parse(std::string_view bytes) {
  CMap map;
  content::Tokenizer tokenizer(bytes.data(), bytes.size());
  std::vector<Token> operands;
  Token token;
  enum class Section { None, Codespace, CidRange, CidChar, BfRange, BfChar } section = Section::None;
  bool in_array = false;
  std::vector<std::u16string> array_targets;
  while (true) {
    tokenizer.Next(token);
    if (token.type == TokenType::Eof) break;
    // Array contents bypass the operands, so a long target list cannot push out the two codes that
    // came before it.
    if (token.type == TokenType::ArrayOpen) {
      in_array = true;
      array_targets.clear();
      continue;
    }
    if (in_array) {
      if (token.type != TokenType::ArrayClose) {
        if (token.type == TokenType::String && array_targets.size() < kMaxRanges)
          array_targets.push_back(Utf16Of(token.value));
        continue;
      }
      // The array's close stands for the array just read, as an operand.
      in_array = false;
      token.value.clear();
    }
    if (token.type != TokenType::Word) {
      // Outside the sections operands pile up until the next word; the cap bounds that. Dropping
      // the oldest does no harm, as no use looks further back than three.
      if (operands.size() >= 64) operands.erase(operands.begin());
      operands.push_back(token);
      // Entries are taken as soon as they are complete.
      auto take = [&](std::size_t n) { return operands.size() >= n; };
      switch (section) {
        case Section::Codespace:
          // The operands are cleared after each full group, even a rejected one, so one bad entry
          // does not shift the grouping of those after it.
          if (take(2)) {
            const Token& lo = operands[operands.size() - 2];
            const Token& hi = operands.back();
            // Both bounds need the same length, as they are copied and later compared byte by
            // byte.
            if (Code(lo) && Code(hi) && lo.value.size() == hi.value.size() && map.spaces_.size() < kMaxRanges) {
              Space s{static_cast<int>(lo.value.size()), {}, {}};
              for (int i = 0; i < s.bytes; ++i) {
                s.low[i] = static_cast<std::uint8_t>(lo.value[static_cast<std::size_t>(i)]);
                s.high[i] = static_cast<std::uint8_t>(hi.value[static_cast<std::size_t>(i)]);
              }
              map.spaces_.push_back(s);
            }
            operands.clear();
          }
          break;
        case Section::CidRange:
          if (take(3)) {
            const Token& lo = operands[operands.size() - 3];
            const Token& hi = operands[operands.size() - 2];
            const Token& cid = operands.back();
            if (Code(lo) && Code(hi) && cid.type == TokenType::Integer && map.cids_.size() < kMaxRanges) {
              const double v = std::strtod(cid.value.c_str(), nullptr);
              const std::uint32_t l = CodeOf(lo.value), h = CodeOf(hi.value);
              // The value is checked as a double first, because converting one outside the range
              // of the unsigned type is undefined.
              if (l <= h && v >= 0 && v <= 4294967295.0)
                map.cids_.push_back({l, h, static_cast<int>(lo.value.size()), static_cast<std::uint32_t>(v)});
            }
            operands.clear();
          }
          break;
        case Section::CidChar:
          if (take(2)) {
            const Token& c = operands[operands.size() - 2];
            const Token& cid = operands.back();
            if (Code(c) && cid.type == TokenType::Integer && map.cids_.size() < kMaxRanges) {
              const double v = std::strtod(cid.value.c_str(), nullptr);
              const std::uint32_t code = CodeOf(c.value);
              if (v >= 0 && v <= 4294967295.0)
                map.cids_.push_back({code, code, static_cast<int>(c.value.size()), static_cast<std::uint32_t>(v)});
            }
            operands.clear();
          }
          break;
        case Section::BfChar:
          if (take(2)) {
            const Token& c = operands[operands.size() - 2];
            const Token& dst = operands.back();
            if (Code(c) && dst.type == TokenType::String && map.bf_.size() < kMaxRanges) {
              const std::uint32_t code = CodeOf(c.value);
              // targets_.size() is the index the target pushed on the next line will get, so the
              // two pushes must stay together and in this order.
              map.bf_.push_back({code, code, static_cast<int>(c.value.size()), static_cast<std::uint32_t>(map.targets_.size())});
              map.targets_.push_back({Utf16Of(dst.value), {}});
            }
            operands.clear();
          }
          break;
        case Section::BfRange:
          if (take(3)) {
            const Token& lo = operands[operands.size() - 3];
            const Token& hi = operands[operands.size() - 2];
            const Token& dst = operands.back();
            // The closing bracket stands in for the whole list, whose strings wait in
            // array_targets.
            const bool list = dst.type == TokenType::ArrayClose;
            if (Code(lo) && Code(hi) && (dst.type == TokenType::String || list) && map.bf_.size() < kMaxRanges) {
              const std::uint32_t l = CodeOf(lo.value), h = CodeOf(hi.value);
              if (l <= h) {
                map.bf_.push_back({l, h, static_cast<int>(lo.value.size()), static_cast<std::uint32_t>(map.targets_.size())});
                Target target;
                if (list) target.list = std::move(array_targets);
                else target.first = Utf16Of(dst.value);
                map.targets_.push_back(std::move(target));
              }
            }
            // Clears the list whether it was moved out or the entry was rejected, so the next
            // range starts with none.
            array_targets.clear();
            operands.clear();
          }
          break;
        default:
          break;
      }
      continue;
    }
    // A word.
    const std::string& word = token.value;
    // The count before a begin word, as in "2 beginbfchar", is an operand by now; the clear at the
    // end of this branch keeps it out of the first entry.
    if (word == "begincodespacerange") section = Section::Codespace;
    else if (word == "begincidrange") section = Section::CidRange;
    else if (word == "begincidchar") section = Section::CidChar;
    else if (word == "beginbfrange") section = Section::BfRange;
    else if (word == "beginbfchar") section = Section::BfChar;
    else if (word.rfind("end", 0) == 0 && section != Section::None) section = Section::None;
    else if (word == "usecmap" && !operands.empty() && operands.back().type == TokenType::Name)
      map.use_name = operands.back().value;
    else if (word == "def" && operands.size() >= 2) {
      // Reads definitions such as "/WMode 1 def": the key is next to last and the value last.
      const Token& key = operands[operands.size() - 2];
      const Token& value = operands.back();
      if (key.type == TokenType::Name && key.value == "CMapName" && value.type == TokenType::Name) map.name = value.value;
      if (key.type == TokenType::Name && key.value == "WMode" && value.type == TokenType::Integer)
        map.vertical = value.value == "1";
    }
    operands.clear();
  }
  map.Sort();
  return map;
}

// Must run after any change to cids_ or bf_, since Find relies on both the order and reach. The
// sort is stable, so entries with the same length and low keep the order they were added in, and
// Find, walking back, meets the latest first.
void CMap::Sort() {
  auto order = [](const Range& a, const Range& b) { return a.bytes != b.bytes ? a.bytes < b.bytes : a.low < b.low; };
  std::stable_sort(cids_.begin(), cids_.end(), order);
  std::stable_sort(bf_.begin(), bf_.end(), order);
  for (std::vector<Range>* ranges : {&cids_, &bf_}) {
    for (std::size_t i = 0; i < ranges->size(); ++i) {
      Range& r = (*ranges)[i];
      r.reach = r.high;
      // A running maximum within one byte length. Ranges 10-90, 20-25 and 30-35 all get reach 90,
      // which tells Find at 30-35 that an earlier range may still hold code 50.
      if (i > 0 && (*ranges)[i - 1].bytes == r.bytes) r.reach = std::max(r.reach, (*ranges)[i - 1].reach);
    }
  }
}

void CMap::Use(const CMap& used) {
  // Codespaces are taken over as a set or not at all; the two sets are never mixed.
  if (spaces_.empty()) spaces_ = used.spaces_;
  for (const Range& r : used.cids_)
    if (cids_.size() < kMaxRanges) cids_.push_back(r);
  for (const Range& r : used.bf_) {
    if (bf_.size() >= kMaxRanges) break;
    Range copy = r;
    // An index is only good for the CMap it came from, so the target is copied and the entry
    // renumbered: with 40 targets here, the first one copied becomes 40.
    copy.value = static_cast<std::uint32_t>(targets_.size());
    targets_.push_back(used.targets_[r.value]);
    bf_.push_back(copy);
  }
  if (!vertical) vertical = used.vertical;
  Sort();
}

// The first codespace in file order that holds the bytes wins. For any non-empty input the result
// is at least 1, so a caller stepping through a string moves on.
int CMap::Split(const std::uint8_t* bytes, std::size_t size, std::uint32_t& code) const {
  if (size == 0) {
    code = 0;
    return 0;
  }
  int shortest = 4;
  for (const Space& s : spaces_) {
    // Counted before the size check, so codespaces too long for the remaining bytes still have a
    // say in the fallback length.
    shortest = std::min(shortest, s.bytes);
    if (static_cast<std::size_t>(s.bytes) > size) continue;
    bool inside = true;
    // Each byte is checked against its own bounds, not the code as one number: in the codespace
    // 8140 to 9FFC, the bytes 85 FD are outside because FD is above FC.
    for (int i = 0; i < s.bytes && inside; ++i) inside = bytes[i] >= s.low[i] && bytes[i] <= s.high[i];
    if (!inside) continue;
    code = 0;
    for (int i = 0; i < s.bytes; ++i) code = (code << 8) | bytes[i];
    return s.bytes;
  }
  const int length = static_cast<int>(std::min<std::size_t>(spaces_.empty() ? 1 : static_cast<std::size_t>(shortest), size));
  code = 0;
  for (int i = 0; i < length; ++i) code = (code << 8) | bytes[i];
  return length;
}

// Needs ranges as Sort leaves them. With ranges 10-90 and 20-25, code 50 starts at 20-25, whose
// reach of 90 sends it on to 10-90; code 95 stops at once, as 90 is below it.
const CMap::Range* CMap::Find(const std::vector<Range>& ranges, std::uint32_t code, int length) {
  // The last range of this length starting at or below the code; a later
  // definition of overlapping ranges wins as in a CMap file read in order.
  auto key = Range{code, code, length, 0};
  auto it = std::upper_bound(ranges.begin(), ranges.end(), key, [](const Range& a, const Range& b) {
    return a.bytes != b.bytes ? a.bytes < b.bytes : a.low < b.low;
  });
  while (it != ranges.begin()) {
    --it;
    // Shorter codes sort first, so a different length here means that this length's ranges are
    // used up.
    if (it->bytes != length) return nullptr;
    if (it->reach < code) return nullptr;  // no range from here back reaches the code
    if (code <= it->high) return &*it;
  }
  return nullptr;
}

bool CMap::Cid(std::uint32_t code, int length, std::uint32_t& cid) const {
  const Range* r = Find(cids_, code, length);
  if (!r) return false;
  // Codes in a range map to consecutive CIDs: with low 0x20 mapped to CID 1, code 0x41 gives 1 +
  // 0x21 = 34.
  cid = r->value + (code - r->low);
  return true;
}

// out is written only when the result is true.
bool CMap::Unicode(std::uint32_t code, int length, std::u16string& out) const {
  const Range* r = Find(bf_, code, length);
  if (!r) {
    // Some files give one-byte codes as two-byte ones in their /ToUnicode, or the reverse.
    for (int other = 1; other <= 4 && !r; ++other)
      if (other != length) r = Find(bf_, code, other);
    if (!r) return false;
  }
  const Target& t = targets_[r->value];
  const std::uint32_t offset = code - r->low;
  if (!t.list.empty()) {
    // An array may hold fewer targets than the range has codes; the codes beyond it count as
    // unmapped.
    if (offset >= t.list.size()) return false;
    out = t.list[offset];
    return true;
  }
  out = t.first;
  // Only the last unit moves: if low 0x20 maps to U+0041, code 0x22 gives U+0043, and any units
  // before the last stay as they are.
  if (offset && !out.empty()) out.back() = static_cast<char16_t>(out.back() + offset);
  return true;
}

// The pointers lead into this CMap's own targets_, so the result must not outlive the CMap or a
// later call of Use, which may move them. In each entry exactly one of the two pointers is set.
std::vector<CMap::UnicodeRange> CMap::UnicodeRanges() const {
  std::vector<UnicodeRange> out;
  out.reserve(bf_.size());
  for (const Range& r : bf_) {
    const Target& t = targets_[r.value];
    out.push_back({r.low, r.high, r.bytes, t.list.empty() ? &t.first : nullptr, t.list.empty() ? nullptr : &t.list});
  }
  return out;
}

}  // namespace qvx::fonts
