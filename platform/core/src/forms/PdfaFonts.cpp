// The PDF/A checks of embedded font programs (Pdfa.h): each program read by
// FreeType through the font layer (FontPrograms.h), its glyphs and advances
// held against the codes content shows and the dictionary's widths, a
// subset's /CharSet or /CIDSet against the program, and a TrueType font's
// encoding against its symbolic flag and its cmap tables.
#include <cmath>
#include <unordered_set>

#include "Call.h"
#include "DictRead.h"
#include "FontPrograms.h"
#include "Pdfa.h"

namespace qvx::pdfa {
namespace {

using fonts::FontDict;
using fonts::FontProgram;
using fonts::FontType;
using fonts::Program;
using fonts::ProgramKind;

// The most a dictionary's width may differ from the program's advance, in
// thousandths of an em (widths are written as whole numbers).
constexpr double kWidthTolerance = 1.0;
// The most of a /CIDSet read: a bit for each of 65,536 CIDs.
constexpr std::size_t kMaxCidSetBytes = 8192;

// A font name's subset tag: six capital letters and a plus sign.
bool IsSubset(std::string_view name) {
  if (name.size() < 7 || name[6] != '+') return false;
  for (std::size_t i = 0; i < 6; ++i)
    if (name[i] < 'A' || name[i] > 'Z') return false;
  return true;
}

// The glyph names of a /CharSet string ("/A/B/space").
std::unordered_set<std::string> CharSetNames(const std::string& text) {
  std::unordered_set<std::string> names;
  std::string name;
  bool in = false;
  auto end = [&] {
    if (in && !name.empty()) names.insert(name);
    name.clear();
  };
  for (char c : text) {
    if (c == '/') {
      end();
      in = true;
    } else if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0') {
      end();
      in = false;
    } else if (in) {
      name += c;
    }
  }
  end();
  return names;
}

class FontCheck {
 public:
  FontCheck(Node& dict, const std::set<std::uint32_t>* shown, Level level, std::uint32_t object, Found& found)
      : dict_(dict), shown_(shown), level_(level), object_(object), found_(found) {}

  void Run() {
    font_ = FontDict::Load(dict_);
    if (font_->type == FontType::Type3 || !fonts::FontFileOf(dict_, *font_)) return;
    try {
      program_ = fonts::ProgramOf(dict_, *font_);
    } catch (const Failure&) {
      program_ = nullptr;
    }
    if (!program_ || !program_->program || !program_->embedded) {
      Note(kFontFile);  // embedded, but no program FreeType reads
      return;
    }
    Shown();
    if (font_->simple) {
      if (font_->type == FontType::Type1 || font_->type == FontType::MMType1) CharSet();
      if (font_->type == FontType::TrueType) Encoding();
    } else {
      CidSet();
    }
  }

 private:
  const Program& P() const { return *program_->program; }
  void Note(Code code) { found_[code].insert(object_); }

  // The glyph of each code shown, and its advance against the dictionary's width.
  void Shown() {
    if (!shown_) return;
    bool missing = false, widths = false;
    for (std::uint32_t code : *shown_) {
      const long gid = Glyph(code);
      if (gid < 0) {
        missing = true;
        continue;
      }
      if (!font_->vertical && !widths &&
          std::fabs(font_->Width(code) - P().Advance(static_cast<unsigned>(gid))) > kWidthTolerance)
        widths = true;
    }
    if (missing) Note(kMissingGlyph);
    if (widths) Note(kWidths);
  }

  // The glyph a code shows; -1 for none (.notdef).
  long Glyph(std::uint32_t code) const {
    if (!font_->simple && P().kind == ProgramKind::CIDCFF) {
      const std::uint32_t cid = font_->Cid(code);
      return HasCid(cid) && cid != 0 ? static_cast<long>(cid) : -1;
    }
    return program_->Glyph(*font_, code);
  }

  // Whether the program holds a glyph for a CID.
  bool HasCid(std::uint32_t cid) const {
    if (P().kind == ProgramKind::CIDCFF) {
      if (cids_.empty() && !cids_read_) {
        for (std::uint32_t c : P().Cids()) cids_.insert(c);
        cids_read_ = true;
      }
      return cid == 0 || cids_.count(cid) != 0;
    }
    std::uint32_t gid = cid;
    if (P().kind == ProgramKind::TrueType && !program_->cid_identity)
      gid = cid < program_->cid_to_gid.size() ? program_->cid_to_gid[cid] : 0;
    if (cid != 0 && gid == 0) return false;
    return gid < static_cast<unsigned long>(P().glyphs);
  }

  Node* Descriptor() const { return fonts::DescriptorOf(dict_, *font_); }

  // A Type 1 subset names its glyphs in /CharSet: the ones the program
  // holds, the ones content shows among them.
  void CharSet() {
    if (!IsSubset(font_->base_font)) return;
    Node* set = dict::Get(Descriptor(), "CharSet");
    if (!set || set->type != NodeType::String) {
      Note(kCharSet);
      return;
    }
    const std::unordered_set<std::string> names = CharSetNames(set->bytes);
    for (const std::string& name : names)
      if (name != ".notdef" && P().GlyphOfName(name) == 0) {
        Note(kCharSet);
        return;
      }
    if (!shown_) return;
    for (std::uint32_t code : *shown_) {
      const long gid = Glyph(code);
      if (gid < 0) continue;
      const std::string name = P().GlyphName(static_cast<unsigned>(gid));
      if (!name.empty() && !names.count(name)) {
        Note(kCharSet);
        return;
      }
    }
  }

  // A CID font subset marks its CIDs in /CIDSet: the ones the program
  // holds, the ones content shows among them.
  void CidSet() {
    Node* descendant = nullptr;
    if (Node* kids = dict::Get(&dict_, "DescendantFonts"); dict::IsArray(kids) && !kids->items.empty())
      descendant = dict::Resolved(kids->items[0].get());
    const std::string_view descendant_name = dict::Name(dict::Get(descendant, "BaseFont"));
    if (!IsSubset(font_->base_font) && !IsSubset(descendant_name)) return;
    Node* set = dict::Get(Descriptor(), "CIDSet");
    if (!dict::IsStream(set)) {
      Note(kCidSet);
      return;
    }
    bool complete = false;
    const std::string bits = dict::Decoded(*set, kMaxCidSetBytes, complete);
    if (!complete) {
      Note(kCidSet);
      return;
    }
    auto marked = [&](std::uint32_t cid) {
      const std::size_t byte = cid / 8;
      return byte < bits.size() && (static_cast<unsigned char>(bits[byte]) & (0x80u >> (cid % 8))) != 0;
    };
    for (std::uint32_t cid = 0; cid < bits.size() * 8; ++cid)
      if (marked(cid) && !HasCid(cid)) {
        Note(kCidSet);
        return;
      }
    if (!shown_) return;
    for (std::uint32_t code : *shown_) {
      const std::uint32_t cid = font_->Cid(code);
      if (HasCid(cid) && !marked(cid)) {
        Note(kCidSet);
        return;
      }
    }
  }

  // A non-symbolic TrueType font is encoded by WinAnsiEncoding or
  // MacRomanEncoding (part 1: with no /Differences); a symbolic one has no
  // /Encoding, and one cmap table (parts 2 and 3: or a (3,0) table among them).
  void Encoding() {
    Node* encoding = dict::Get(&dict_, "Encoding");
    auto standard = [](std::string_view name) { return name == "WinAnsiEncoding" || name == "MacRomanEncoding"; };
    if (!font_->symbolic) {
      bool ok = standard(dict::Name(encoding));
      if (!ok && dict::IsDict(encoding))
        ok = standard(dict::Name(dict::Get(encoding, "BaseEncoding"))) &&
             (level_.part > 1 || !dict::Get(encoding, "Differences"));
      if (!ok) Note(kTrueTypeEncoding);
      return;
    }
    if (encoding) Note(kSymbolicEncoding);
    if (P().IsSfnt() && P().cmap_tables != 1 && !(level_.part > 1 && P().HasCharmap(3, 0))) Note(kSymbolicCmap);
  }

  Node& dict_;
  const std::set<std::uint32_t>* shown_;
  const Level level_;
  const std::uint32_t object_;
  Found& found_;
  std::shared_ptr<const FontDict> font_;
  std::shared_ptr<const FontProgram> program_;
  mutable std::unordered_set<std::uint32_t> cids_;
  mutable bool cids_read_ = false;
};

}  // namespace

void CheckFontProgram(Node& font, const std::set<std::uint32_t>* shown, Level level, std::uint32_t object,
                      Found& found) {
  FontCheck(font, shown, level, object, found).Run();
}

}  // namespace qvx::pdfa
