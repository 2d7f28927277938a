// The font-dictionary layer: what a PDF font dictionary says about its codes,
// read once into an immutable value that content reading, text extraction,
// the Font class and appearance writers share (one mapping to Unicode, one
// source of widths).
//
//  - Codes: a simple font reads one byte a code; a Type0 font two bytes for
//    Identity-H/V, its embedded CMap's codespaces otherwise, and two bytes
//    with CID = code for a predefined CMap other than Identity (vertical when
//    its name ends in -V; Unicode then only from /ToUnicode).
//  - Widths, in thousandths of the font size: /Widths with /FirstChar and
//    /FontDescriptor's /MissingWidth (Type3 through /FontMatrix); a standard
//    font without /Widths its AFM widths; a CID font /W and /DW, and /W2 and
//    /DW2 vertically.
//  - Unicode: /ToUnicode, else the encoding with /Differences by glyph name
//    through the glyph list, else U+FFFD.
// Damaged dictionaries read as far as they go; nothing here throws for the
// file's sake.
#ifndef QVX_CORE_GRAPHICS_FONTDICTS_H
#define QVX_CORE_GRAPHICS_FONTDICTS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CMaps.h"
#include "FontTables.h"
#include "ObjectModel.h"

namespace qvx::fonts {

// In the numbering of Font::Type.
enum class FontType : int { Type1 = 0, TrueType = 1, MMType1 = 2, Type3 = 3, Type0 = 4, CIDType0 = 5, CIDType2 = 6 };

class FontDict {
 public:
  // The font a dictionary describes (references followed); a node that is
  // no dictionary gives a Type1 font without widths.
  static std::shared_ptr<const FontDict> Load(Node& dict);
  // A CID font dictionary on its own (a Type0 font's descendant,
  // CIDFontType0 or CIDFontType2): its codes are its CIDs, two bytes each.
  static std::shared_ptr<const FontDict> LoadCidFont(Node& dict);

  FontType type = FontType::Type1;
  bool simple = true;        // one byte a code
  bool vertical = false;     // written top to bottom (-V CMaps, /WMode 1)
  int standard = -1;         // the standard font it is (/BaseFont), -1 for none
  bool symbolic = false;     // /Flags bit 3
  std::string base_font;     // /BaseFont as stored
  std::uint64_t dict = 0;    // the font dictionary's object handle
  std::uint64_t descendant = 0;  // a Type0 font's CID font dictionary, 0 for none

  // The next code of a text string from `bytes` on: its length (1 to 4,
  // never past `size`) and value.
  int Split(const std::uint8_t* bytes, std::size_t size, std::uint32_t& code) const;
  // The horizontal advance of a code in thousandths of the font size
  // (text space units × 1000 for Type3).
  double Width(std::uint32_t code) const;
  // Vertical metrics in thousandths: the advance w1y (negative: downwards)
  // and the position vector (vx, vy) from the horizontal to the vertical origin.
  void VerticalMetrics(std::uint32_t code, double& w1y, double& vx, double& vy) const;
  // The CID of a code: the code itself for simple fonts, Identity and other
  // predefined CMaps; an embedded CMap's mapping (0 when unmapped).
  std::uint32_t Cid(std::uint32_t code) const;
  // The code's Unicode; false (out gets U+FFFD) when nothing maps it.
  bool Unicode(std::uint32_t code, std::u16string& out) const;
  // A simple font's glyph name for a code (the encoding with /Differences);
  // null when it has none.
  const char* GlyphName(std::uint32_t code) const;
  // Whether the code is one byte 32 (the one that word spacing widens).
  bool IsSpace(std::uint32_t code, int length) const { return length == 1 && code == 32; }

  // Metrics in thousandths of the font size (Type3: its glyph space through
  // /FontMatrix): /FontDescriptor's /Ascent, /Descent and /FontBBox, else
  // the standard font's, else the font box's top and bottom.
  double ascent = 0, descent = 0;
  std::array<double, 4> bbox{0, 0, 0, 0};
  double missing_width = 0;
  // Type3: /FontMatrix, /CharProcs and /Resources (object handles; 0 for none).
  std::array<double, 6> font_matrix{0.001, 0, 0, 0.001, 0, 0};
  std::uint64_t char_procs = 0;
  std::uint64_t resources = 0;
  // A Type3 glyph's procedure (a stream's handle) for a code; 0 for none.
  std::uint64_t CharProc(std::uint32_t code) const;

  // The largest width the font gives a code: of /Widths, /W and /DW, or a
  // standard font's AFM widths of its encoding's glyphs.
  double MaxWidth() const;
  // The codes a CID-keyed font's encoding maps to CIDs, as ranges (low, high):
  // all two-byte codes for Identity and predefined CMaps, an embedded CMap's
  // CID ranges otherwise (never expanded). Empty for simple fonts.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> CidCodeRanges() const;
  // Whether a CID-keyed font's codes are its CIDs (Identity and predefined CMaps).
  bool CodesAreCids() const { return !simple && codes != Codes::Embedded; }
  // The /ToUnicode CMap; null when the font has none that maps anything.
  const CMap* ToUnicode() const { return has_to_unicode ? &to_unicode : nullptr; }

  // Limits on what a dictionary may make this layer keep.
  static constexpr std::size_t kMaxWidthRanges = std::size_t{1} << 20;
  static constexpr std::size_t kMaxCMapBytes = std::size_t{64} << 20;

 private:
  struct WidthRange {
    std::uint32_t first, last;
    double width;                 // a range of one width
    std::vector<double> widths;   // or one width per code from `first`
    double vx = 0, vy = 0;        // /W2: position vector of a range of one
    std::vector<std::array<double, 3>> vertical;  // /W2: w1y, vx, vy per code
  };
  static const WidthRange* FindRange(const std::vector<WidthRange>& ranges, std::uint32_t cid);
  void LoadSimple(Node& dict);
  void LoadType0(Node& dict);
  void LoadCid(Node& cid);
  void LoadDescriptor(Node* descriptor, Node* font);
  void LoadToUnicode(Node& dict);

  // Simple fonts.
  int first_char = 0;
  std::vector<double> widths;   // from first_char
  bool has_widths = false;
  std::array<const char*, 256> names{};  // the encoding's glyph names, /Differences applied
  std::vector<std::string> differences;  // storage of /Differences names
  // Type0 fonts.
  enum class Codes { OneByte, Identity, TwoByte, Embedded } codes = Codes::OneByte;
  CMap encoding;
  std::vector<WidthRange> w, w2;
  double dw = 1000, dw2_vy = 880, dw2_w1y = -1000;
  // Both.
  CMap to_unicode;
  bool has_to_unicode = false;
};

}  // namespace qvx::fonts

#endif
