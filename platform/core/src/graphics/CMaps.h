// CMaps embedded in PDF files: a Type0 font's /Encoding stream (codespaces,
// code to CID) and a font's /ToUnicode (code to Unicode). Read through the
// content tokenizer; ranges are kept as ranges, never expanded, and looked
// up by binary search.
#ifndef QVX_CORE_GRAPHICS_CMAPS_H
#define QVX_CORE_GRAPHICS_CMAPS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::fonts {

class CMap {
 public:
  // The CMap in a stream's decoded bytes; what it cannot read it skips.
  static CMap Parse(std::string_view bytes);
  // Adds what `used` defines and this one does not (usecmap).
  void Use(const CMap& used);

  bool HasCodespaces() const { return !spaces_.empty(); }
  // The next code of a string: its length in bytes (1 to 4, never more than
  // `size`) and value. A byte sequence no codespace holds takes the shortest
  // codespace's length (1 with none).
  int Split(const std::uint8_t* bytes, std::size_t size, std::uint32_t& code) const;
  // The CID of a code (cidrange, cidchar); false when the CMap maps none.
  bool Cid(std::uint32_t code, int length, std::uint32_t& cid) const;
  // The Unicode of a code (bfrange, bfchar); false when the CMap maps none.
  bool Unicode(std::uint32_t code, int length, std::u16string& out) const;
  // Whether it maps any code to a CID or to Unicode.
  bool MapsCids() const { return !cids_.empty(); }
  bool MapsUnicode() const { return !bf_.empty(); }
  // Every code mapped to a CID, by ranges (for the font's code iterator).
  struct Range {
    std::uint32_t low, high;
    int bytes;
    std::uint32_t value;  // CID of `low`; for Unicode ranges the index of its target
    std::uint32_t reach = 0;  // the highest code any range up to this one (of its length) holds
  };
  const std::vector<Range>& CidRanges() const { return cids_; }
  // Every code mapped to Unicode, by ranges (for encoding Unicode back into
  // codes): the codes `low` to `high` of `bytes` bytes each, and either
  // `first`, the target of `low` (later codes add to its last unit), or
  // `list`, one target per code from `low` on.
  struct UnicodeRange {
    std::uint32_t low, high;
    int bytes;
    const std::u16string* first;
    const std::vector<std::u16string>* list;
  };
  std::vector<UnicodeRange> UnicodeRanges() const;

  std::string name;        // /CMapName
  std::string use_name;    // the name of a predefined CMap it uses (not read)
  bool vertical = false;   // /WMode 1

  // Entries kept per kind at most; a CMap defining more is cut there.
  static constexpr std::size_t kMaxRanges = std::size_t{1} << 20;

 private:
  struct Space {
    int bytes;
    std::uint8_t low[4], high[4];
  };
  struct Target {
    std::u16string first;                 // the range's first target; later codes add to its last unit
    std::vector<std::u16string> list;     // an array target: one per code
  };
  static const Range* Find(const std::vector<Range>& ranges, std::uint32_t code, int length);
  void Sort();

  std::vector<Space> spaces_;
  std::vector<Range> cids_;
  std::vector<Range> bf_;
  std::vector<Target> targets_;
};

}  // namespace qvx::fonts

#endif
