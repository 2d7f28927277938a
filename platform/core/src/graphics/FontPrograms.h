// Font programs through FreeType: the program of a font dictionary (its
// /FontFile, /FontFile2 or /FontFile3, else for one of the 14 standard fonts
// the metric-compatible Type 1 program of fonts-urw-base35), read once per
// document and font dictionary; the glyph a code shows; glyph outlines and
// advances in 1/1000 em. The Font calls, the subsetting at save and the
// renderer share it.
//
// Bounds a file chooses: programs of at most 128 MiB (files and decoded
// streams alike), at most 65,536 glyphs; each a Failure naming the figure
// before the program is kept.
#ifndef QVX_CORE_GRAPHICS_FONTPROGRAMS_H
#define QVX_CORE_GRAPHICS_FONTPROGRAMS_H

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FontDicts.h"
#include "Handles.h"
#include "ObjectModel.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace qvx {
class Document;
}

namespace qvx::fonts {

inline constexpr std::size_t kMaxProgramBytes = std::size_t{128} << 20;
inline constexpr long kMaxGlyphs = 65536;

// What a program is: TrueType outlines in an sfnt (TrueType, OpenType with
// glyf, a collection's face), CFF outlines in an sfnt (OpenType), a bare CFF
// font (/FontFile3 /Type1C), a bare CID-keyed CFF font (/CIDFontType0C), or
// a Type 1 program (PFA, PFB, /FontFile).
enum class ProgramKind { TrueType, OpenTypeCFF, CFF, CIDCFF, Type1 };

// A glyph outline as PathData holds it: operators 1 move, 2 line, 3 cubic,
// 4 conic, 6 close, and the numbers they take (2, 2, 6, 4, 0).
struct GlyphPath {
  std::vector<std::uint8_t> ops;
  std::vector<double> pts;
};

// One program read by FreeType, with the bytes its face reads.
class Program {
 public:
  // Face `index` of the bytes. Failure naming `what`: bytes FreeType does
  // not read as a font, an index past the file's faces, more than 65,536
  // glyphs, more than 128 MiB.
  static std::shared_ptr<const Program> Read(std::shared_ptr<const std::string> bytes, long index,
                                             const std::string& what);
  // A font file's program (at most 128 MiB, checked before it is read).
  static std::shared_ptr<const Program> FromFile(const std::string& path, long index);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ProgramKind kind = ProgramKind::TrueType;
  long faces = 1;        // faces in the file (a collection's count)
  long index = 0;        // the face read
  int units_per_em = 1000;
  long glyphs = 0;
  std::string postscript_name, family;
  bool fixed_pitch = false, italic = false, bold = false, has_names = false;
  int cmap_tables = 0;   // an sfnt's cmap subtables (charmaps FreeType makes up left out)
  double italic_angle = 0;
  // In font units: the font box, ascender, descender (negative), capital and x heights (0 when unknown).
  int bbox[4] = {0, 0, 0, 0};
  int ascender = 0, descender = 0, cap_height = 0, x_height = 0;

  const std::string& Bytes() const { return *bytes_; }
  std::shared_ptr<const std::string> SharedBytes() const { return bytes_; }
  bool IsSfnt() const { return kind == ProgramKind::TrueType || kind == ProgramKind::OpenTypeCFF; }
  bool IsCff() const { return kind == ProgramKind::OpenTypeCFF || kind == ProgramKind::CFF || kind == ProgramKind::CIDCFF; }

  // Glyph lookups; 0 (.notdef) when there is none.
  unsigned GlyphOfUnicode(char32_t unicode) const;
  unsigned GlyphOfName(std::string_view name) const;
  bool HasCharmap(int platform, int encoding) const;
  unsigned GlyphOfCharmap(int platform, int encoding, std::uint32_t code) const;
  // The program's own encoding (a Type 1 or CFF font's; an sfnt's symbol or
  // Macintosh cmap).
  unsigned GlyphOfBuiltIn(std::uint32_t code) const;
  // The codes the program's own encoding gives a glyph (Type 1 and CFF).
  std::vector<std::pair<std::uint32_t, unsigned>> BuiltInCodes() const;
  std::string GlyphName(unsigned gid) const;
  // The CIDs of a CID-keyed CFF program's glyphs (.notdef's left out), ascending.
  std::vector<std::uint32_t> Cids() const;
  // Every (Unicode, glyph) pair of the program's Unicode mapping, ascending.
  std::vector<std::pair<char32_t, unsigned>> UnicodeMap() const;

  // The glyph's advance in 1/1000 em.
  double Advance(unsigned gid) const;
  // The glyph's outline in 1/1000 em; conics as cubics when asked. False
  // when the program has no outline of that glyph.
  bool Outline(unsigned gid, bool cubics, GlyphPath& out) const;

 private:
  Program() = default;
  std::shared_ptr<const std::string> bytes_;
  std::shared_ptr<FT_LibraryRec_> library_;
  FT_FaceRec_* face_ = nullptr;
};

// The one code point a glyph name stands for (the glyph list's rules); 0 for
// none or several.
char32_t SingleUnicode(std::string_view name, bool zapf_dingbats = false);

// The /Flags of a standard font's descriptor, from its AFM: fixed pitch,
// serif (Times, Courier), symbolic or nonsymbolic, italic.
int StandardFlags(int standard);

// The URW program standing for a standard font (0 to 13), looked for as
// <file>.t1 in the resources path, then in fonts-urw-base35's folder; a
// Failure naming the font when it is found in neither.
std::shared_ptr<const Program> StandardProgram(int standard);
// The folder of fonts-urw-base35's Type 1 programs.
inline constexpr const char* kUrwFolder = "/usr/share/fonts/type1/urw-base35";

// A font dictionary's program and what maps its codes to glyphs.
struct FontProgram {
  std::shared_ptr<const Program> program;  // null: none (Type3, or no program and no standard font)
  bool embedded = false;                   // the file's own program
  ProgramKind stored = ProgramKind::Type1;  // what the file says it is (its /FontFile key and /Subtype)
  std::uint64_t file = 0;                  // the font file stream's handle; 0 for none
  // Simple fonts: which codes the dictionary's /Encoding names; the rest the
  // program's own encoding gives.
  std::bitset<256> named;
  bool symbolic = false;
  // CIDFontType2: /CIDToGIDMap (identity when empty and `cid_identity`).
  bool cid_identity = true;
  std::vector<std::uint16_t> cid_to_gid;

  // The glyph a code shows; -1 when the program has none for it (or there
  // is no program).
  long Glyph(const FontDict& font, std::uint32_t code) const;
};

// The program of a font dictionary that `font` was loaded from (a Type0
// font's is its descendant's), read once per document and dictionary (a
// font created with the subset flag keeps its whole program). Failure when
// the embedded program cannot be read or a standard font's is found nowhere.
std::shared_ptr<const FontProgram> ProgramOf(Node& dict, const FontDict& font);

// The font file stream a dictionary's descriptor names (a Type0 font's
// descendant's), with its key; null for none.
Node* FontFileOf(Node& dict, const FontDict& font, std::string* key = nullptr);
// The descriptor of a font (a Type0 font's descendant's); null for none.
Node* DescriptorOf(Node& dict, const FontDict& font);

// A font created with the subset flag: subset at every save from the whole
// program, kept until the document closes.
struct SubsetFont {
  enum class Codes { Simple, Unicode, Glyphs };  // WinAnsi, Identity-H of Unicode values, of glyph indices
  std::uint32_t font = 0;        // the font dictionary (the Type0 font for CID-keyed ones)
  std::uint32_t descendant = 0;  // the CID font; 0 for simple fonts
  std::uint32_t descriptor = 0;
  std::uint32_t file = 0;        // the /FontFile2 or /FontFile3 stream
  std::shared_ptr<const Program> whole;
  std::string name;              // the font's name, untagged
  Codes codes = Codes::Simple;
  // What the file stream holds: the whole program, or the subset of glyphs
  // and Unicode values with this hash (its tag is made from it).
  bool stored_whole = true;
  std::uint64_t stored_hash = 0;
};

// What a document keeps of its fonts (Document::fonts).
class DocumentFonts final : public Object {
 public:
  std::unordered_map<std::uint64_t, std::shared_ptr<const FontProgram>> programs;  // by dictionary handle
  std::map<int, std::shared_ptr<const Program>> standard;                          // URW programs by font
  std::vector<SubsetFont> subset;
};
DocumentFonts& FontsOf(Document& doc);
// The document a node belongs to; null for an object set's.
Document* DocumentOfStore(Node& node);

}  // namespace qvx::fonts

#endif
