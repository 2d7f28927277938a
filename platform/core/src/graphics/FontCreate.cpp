// Font dictionaries made by the create calls: the 14 standard fonts, fonts
// of TrueType, OpenType and Type 1 files, CID-keyed fonts, fonts by name and
// of another font's program (FontMaking.h).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "Call.h"
#include "DictRead.h"
#include "Document.h"
#include "FontMaking.h"
#include "LibrarySettings.h"
#include "Resources.h"
#include "Text.h"

namespace qvx::fonts {
namespace {

// ---- Values of the document

std::unique_ptr<Node> Name(ObjectStore& s, std::string_view name) {
  return NewBytes(s, NodeType::Name, std::string(name));
}
// std::round takes halves away from zero, so 722.5 is written as 723. Widths and metrics can
// therefore stay fractional until they are stored.
std::unique_ptr<Node> Int(ObjectStore& s, double v) { return NewNumber(s, std::round(v), true); }
std::unique_ptr<Node> Real(ObjectStore& s, double v) {
  // Three decimals are kept: -12.34567 becomes -12.346. A value that is whole after rounding, such
  // as -12.0, is passed on with the flag true, as Int does.
  const double r = std::round(v * 1000) / 1000;
  return NewNumber(s, r, r == std::floor(r));
}
std::unique_ptr<Node> Str(ObjectStore& s, std::string bytes) { return NewBytes(s, NodeType::String, std::move(bytes)); }
// The reference carries the node's object number, so the node must already be an indirect object,
// as those from NewDict and NewStream are.
std::unique_ptr<Node> Ref(Node& indirect) { return NewReference(*indirect.store, indirect.number, 0); }
std::unique_ptr<Node> Array(ObjectStore& s) { return NewNode(s, NodeType::Array); }
void Append(Node& array, std::unique_ptr<Node> value) { InsertItem(array, array.items.size(), std::move(value)); }

// The dictionary is made indirect before it has any entries, so that it has a number for Ref.
// Callers fill it through the returned reference while the document owns it.
Node& NewDict(Document& d) { return d.AddIndirect(NewNode(d, NodeType::Dict)); }

filters::Encoded Flate(std::string bytes) {
  return Encode(std::move(bytes), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536));
}
// The bytes are compressed here, so length entries that callers add must count the bytes before
// this call, not the stored ones.
Node& NewStream(Document& d, std::string bytes) { return NodeOf(NewIndirectStream(d, Flate(std::move(bytes)))); }

// ---- Unicode

// WinAnsiEncoding's code of a character; -1 for none.
int WinAnsiCode(char32_t u) {
  // The map is built once, on the first call, by turning the encoding's table round. emplace keeps
  // the first entry, so a character that the table names at two codes gets the lower one.
  static const std::map<char32_t, int> codes = [] {
    std::map<char32_t, int> m;
    for (int code = 0; code < 256; ++code)
      if (const char* name = EncodingGlyph(BaseEncoding::WinAnsi, code))
        if (const char32_t c = SingleUnicode(name)) m.emplace(c, code);
    return m;
  }();
  auto found = codes.find(u);
  return found == codes.end() ? -1 : found->second;
}

// UTF-16 code units of one character. U+1F600 leaves 0xF600 after the subtraction; its upper ten
// bits 0x3D give 0xD83D and its lower ten bits 0x200 give 0xDE00.
std::u16string Units(char32_t c) {
  std::u16string out;
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
  return out;
}

// `digits` is a minimum: Hex(0x41, 4) gives "0041", while a value that needs more digits is
// written in full. The widest 32-bit value takes 8 digits, which the buffer holds along with its
// end mark.
std::string Hex(std::uint32_t value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

std::string UnitsHex(const std::u16string& units) {
  std::string out;
  for (char16_t u : units) out += Hex(u, 4);
  return out;
}

using UnicodeEntries = std::vector<std::pair<std::uint32_t, std::u16string>>;

// A /ToUnicode CMap of codes of `bytes` bytes each, entries sorted by code:
// runs of codes whose single units follow on as bfrange, the rest bfchar.
std::string ToUnicodeCMap(const UnicodeEntries& entries, int bytes) {
  // Lines are gathered in two lists first because each block of the CMap must state its number of
  // entries before them.
  std::vector<std::string> chars, ranges;
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t j = i + 1;
    // Only an entry of one unit may open a run. A surrogate pair or a ligature's several units go
    // out alone as bfchar.
    if (entries[i].second.size() == 1) {
      // A bfrange counts up only the last byte, so a run also ends where the high byte of the code
      // or of the unit changes. Codes 0x41 to 0x43 for A to C make one run, but a step from U+00FF
      // to U+0100 starts a new one.
      while (j < entries.size() && entries[j].first == entries[j - 1].first + 1 && entries[j].second.size() == 1 &&
             entries[j].second[0] == entries[j - 1].second[0] + 1 && (entries[j].first >> 8) == (entries[i].first >> 8) &&
             (entries[j].second[0] >> 8) == (entries[i].second[0] >> 8))
        ++j;
    }
    if (j - i > 1) {
      // Codes 0x41 to 0x43 for A to C, with one byte each, give "<41> <43> <0041>". Only the first
      // value is written; a reader counts on from it.
      ranges.push_back("<" + Hex(entries[i].first, 2 * bytes) + "> <" + Hex(entries[j - 1].first, 2 * bytes) + "> <" +
                       UnitsHex(entries[i].second) + ">\n");
    } else {
      chars.push_back("<" + Hex(entries[i].first, 2 * bytes) + "> <" + UnitsHex(entries[i].second) + ">\n");
    }
    i = j;
  }
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<" +
      Hex(0, 2 * bytes) + "> <" + Hex(bytes == 1 ? 0xFF : 0xFFFF, 2 * bytes) + ">\nendcodespacerange\n";
  // A CMap operator takes at most 100 entries, so 250 lines become blocks of 100, 100 and 50. An
  // empty list writes no block at all.
  auto blocks = [&](const std::vector<std::string>& lines, const char* begin, const char* end) {
    for (std::size_t at = 0; at < lines.size(); at += 100) {
      const std::size_t n = std::min<std::size_t>(100, lines.size() - at);
      out += std::to_string(n) + " " + begin + "\n";
      for (std::size_t k = 0; k < n; ++k) out += lines[at + k];
      out += std::string(end) + "\n";
    }
  };
  blocks(chars, "beginbfchar", "endbfchar");
  blocks(ranges, "beginbfrange", "endbfrange");
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

// ---- Font files

// A Type 1 program (PFB, or PFA with a binary or hexadecimal eexec part) as
// /FontFile holds it: the clear text, the binary encrypted part and the
// trailer of zeros, with their lengths.
struct Type1Parts {
  // The three lengths add up to data.size(), and the parts lie in data in that order without gaps.
  std::string data;
  std::size_t length1 = 0, length2 = 0, length3 = 0;
};

Type1Parts SplitType1(const std::string& bytes) {
  Type1Parts parts;
  // A first byte of 0x80 marks a PFB file, because PFA text starts with "%!". Six bytes are one
  // full segment header.
  if (bytes.size() >= 6 && static_cast<unsigned char>(bytes[0]) == 0x80) {
    // PFB: segments of clear text (1) and binary data (2), ended by 3.
    std::string clear, binary, trailer;
    std::size_t at = 0;
    // The loop ends at the end segment, at a byte that is not 0x80, or when fewer than two bytes
    // are left. A file without its end segment is therefore still accepted.
    while (at + 2 <= bytes.size() && static_cast<unsigned char>(bytes[at]) == 0x80) {
      const int type = static_cast<unsigned char>(bytes[at + 1]);
      if (type == 3) break;
      if (at + 6 > bytes.size()) throw Failure{"the PFB data end inside a segment header"};
      // The length is stored with its lowest byte first: 0x10 0x27 0x00 0x00 is 10000. The two
      // upper bytes are widened before the shift so that a high top bit cannot reach the sign of
      // an int.
      const std::size_t length = static_cast<unsigned char>(bytes[at + 2]) | (static_cast<unsigned char>(bytes[at + 3]) << 8) |
                                 (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 4])) << 16) |
                                 (static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 5])) << 24);
      at += 6;
      // Compared with what is left rather than as at + length, so a huge length cannot wrap round.
      // `at` is not past the end here, as the header was checked above.
      if (length > bytes.size() - at) throw Failure{"a PFB segment runs past the end of the data"};
      std::string segment = bytes.substr(at, length);
      at += length;
      // Text segments count as clear text until the first binary one and as the trailer after it.
      // Several segments of one sort are joined, so the lengths hold for the whole part.
      if (type == 2) binary += segment;
      else if (binary.empty()) clear += segment;
      else trailer += segment;
    }
    parts.length1 = clear.size();
    parts.length2 = binary.size();
    parts.length3 = trailer.size();
    parts.data = clear + binary + trailer;
    return parts;
  }
  // PFA: the clear text runs to "eexec" and the white space after it.
  std::size_t clear_end = bytes.find("eexec");
  if (clear_end == std::string::npos) throw Failure{"the Type 1 program has no eexec part"};
  clear_end += 5;
  // The white space is counted in Length1, so that the encrypted part starts exactly at its first
  // cipher byte.
  while (clear_end < bytes.size() && (bytes[clear_end] == '\r' || bytes[clear_end] == '\n' || bytes[clear_end] == ' ' ||
                                      bytes[clear_end] == '\t'))
    ++clear_end;
  // The trailer: up to 512 zeros (with line ends) before "cleartomark" and what follows.
  std::size_t trailer = bytes.rfind("cleartomark");
  // Without a "cleartomark" after the clear text, the search for zeros starts from the end of the
  // data.
  if (trailer == std::string::npos || trailer < clear_end) trailer = bytes.size();
  std::size_t zeros = 0;
  // Walks back over the zeros; line ends are passed without being counted. The limit of 512 stops
  // the walk from eating encrypted bytes that happen to look like '0', and clear_end keeps it out
  // of the clear text.
  while (trailer > clear_end && zeros < 512 &&
         (bytes[trailer - 1] == '0' || bytes[trailer - 1] == '\r' || bytes[trailer - 1] == '\n')) {
    if (bytes[trailer - 1] == '0') ++zeros;
    --trailer;
  }
  while (trailer > clear_end && (bytes[trailer - 1] == '\r' || bytes[trailer - 1] == '\n')) --trailer;
  std::string encrypted = bytes.substr(clear_end, trailer - clear_end);
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  // The Type 1 format tells the two forms apart by the first four bytes: all hexadecimal digits
  // mean the hexadecimal form, since a binary part must have at least one other byte among them.
  if (encrypted.size() >= 4 && hex(encrypted[0]) && hex(encrypted[1]) && hex(encrypted[2]) && hex(encrypted[3])) {
    std::string binary;
    // `high` holds the first digit of a pair, or -1 when none is waiting. "4" and "1" give the
    // byte 0x41; line breaks between digits are skipped, and a single digit left at the end is
    // dropped.
    int high = -1;
    for (char c : encrypted) {
      if (!hex(c)) continue;
      const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
      if (high < 0) {
        high = v;
      } else {
        binary.push_back(static_cast<char>(high * 16 + v));
        high = -1;
      }
    }
    encrypted = std::move(binary);
  }
  // Length2 is measured after the hexadecimal decoding, because the data below hold the binary
  // form. The clear text and the trailer are copied unchanged.
  parts.length1 = clear_end;
  parts.length2 = encrypted.size();
  parts.length3 = bytes.size() - trailer;
  parts.data = bytes.substr(0, clear_end) + encrypted + bytes.substr(trailer);
  return parts;
}

// The bytes of an sfnt program as a file of its own (a collection's face
// taken out).
std::string SfntBytes(const Program& program) {
  // "ttcf" is the signature of a collection, whose faces may share tables. A PDF font file holds a
  // single font, so the face has to be written out by itself; a plain file passes through
  // unchanged.
  if (program.Bytes().compare(0, 4, "ttcf") == 0) return SubsetSfnt(program, {}, {}, true);
  return program.Bytes();
}

// The program as a font file stream; its descriptor key into `key`.
Node& FileOf(Document& d, const Program& program, std::string& key) {
  // Each call writes a new stream object. `key` is set only here, so callers must run this before
  // they hand the key to Descriptor.
  ObjectStore& s = d;
  switch (program.kind) {
    case ProgramKind::Type1: {
      // The three lengths let a reader find the encrypted part, so they come from the split data
      // and not from the compressed stream.
      Type1Parts parts = SplitType1(program.Bytes());
      Node& file = NewStream(d, std::move(parts.data));
      PutEntry(file, "Length1", Int(s, double(parts.length1)));
      PutEntry(file, "Length2", Int(s, double(parts.length2)));
      PutEntry(file, "Length3", Int(s, double(parts.length3)));
      key = "FontFile";
      return file;
    }
    case ProgramKind::TrueType: {
      std::string bytes = SfntBytes(program);
      // Taken before the move below, after which `bytes` no longer has a size to rely on.
      const double length = double(bytes.size());
      Node& file = NewStream(d, std::move(bytes));
      PutEntry(file, "Length1", Int(s, length));
      key = "FontFile2";
      return file;
    }
    case ProgramKind::OpenTypeCFF: {
      // The whole OpenType file is embedded, tables included, and the Subtype tells it from the
      // bare CFF data that share the FontFile3 key.
      Node& file = NewStream(d, SfntBytes(program));
      PutEntry(file, "Subtype", Name(s, "OpenType"));
      key = "FontFile3";
      return file;
    }
    case ProgramKind::CFF:
    case ProgramKind::CIDCFF: {
      Node& file = NewStream(d, program.Bytes());
      PutEntry(file, "Subtype", Name(s, program.kind == ProgramKind::CFF ? "Type1C" : "CIDFontType0C"));
      key = "FontFile3";
      return file;
    }
  }
  throw Failure{"no font file for the program"};
}

// A program of its own (a collection's face taken out), as the subsetting keeps it.
std::shared_ptr<const Program> Standalone(std::shared_ptr<const Program> program) {
  // The same pointer comes back when there is nothing to take out, so a plain file is neither
  // copied nor parsed again.
  if (!program->IsSfnt() || program->Bytes().compare(0, 4, "ttcf") != 0) return program;
  // The face is parsed anew, so the result's bytes, tables and glyph numbers all belong to the
  // single-font file that gets embedded.
  return Program::Read(std::make_shared<const std::string>(SfntBytes(*program)), 0, "the collection's face");
}

// ---- Descriptors

enum Flag : int { kFixedPitch = 1, kSymbolic = 4, kNonsymbolic = 32, kItalic = 64 };

// Lengths are in thousandths of the em, the unit of a font descriptor, and the angle is in
// degrees. A value of 0 for x_height means unknown.
struct Metrics {
  std::string name, family;
  int flags = 0;
  double bbox[4] = {0, 0, 0, 0};
  double italic_angle = 0, ascent = 0, descent = 0, cap_height = 0, x_height = 0, stem_v = 80;
};

// Scales a program's design units to 1000 per em; units_per_em must not be zero. With 2048 units
// per em, an ascender of 1900 becomes 927.7, which Descriptor writes as 928.
Metrics MetricsOf(const Program& p, std::string name, int flags) {
  Metrics m;
  const double scale = 1000.0 / p.units_per_em;
  m.name = std::move(name);
  m.family = p.family;
  // The caller decides between symbolic and nonsymbolic; fixed pitch and italic are added from the
  // program. A slant angle is enough for the italic flag even when the program does not call
  // itself italic.
  m.flags = flags | (p.fixed_pitch ? kFixedPitch : 0) | (p.italic || p.italic_angle != 0 ? kItalic : 0);
  for (int i = 0; i < 4; ++i) m.bbox[i] = p.bbox[i] * scale;
  m.italic_angle = p.italic_angle;
  // A zero means the program gives no value, so the top of the bounding box stands in, as its
  // bottom does for the descent. The cap height falls back on the ascent, which must be set first.
  m.ascent = p.ascender ? p.ascender * scale : m.bbox[3];
  m.descent = p.descender ? p.descender * scale : m.bbox[1];
  m.cap_height = p.cap_height ? p.cap_height * scale : m.ascent;
  m.x_height = p.x_height * scale;
  m.stem_v = p.bold ? 120 : 80;
  return m;
}

// The values are copied without scaling, since AFM metrics are already in thousandths of the em.
Metrics StandardMetrics(int standard) {
  const StandardFontMetrics& f = StandardFont(standard);
  Metrics m;
  m.name = f.base_name;
  m.family = f.family;
  m.flags = StandardFlags(standard);
  for (int i = 0; i < 4; ++i) m.bbox[i] = f.bbox[i];
  m.italic_angle = f.italic_angle;
  m.ascent = f.ascent;
  m.descent = f.descent;
  m.cap_height = f.cap_height;
  m.x_height = f.x_height;
  m.stem_v = std::string_view(f.weight) == "Bold" ? 120 : 80;
  return m;
}

// With a null `file` the descriptor names no font program, and `file_key` is not used and may be
// empty.
Node& Descriptor(Document& d, const Metrics& m, const std::string& file_key, Node* file) {
  ObjectStore& s = d;
  Node& desc = NewDict(d);
  PutEntry(desc, "Type", Name(s, "FontDescriptor"));
  PutEntry(desc, "FontName", Name(s, m.name));
  if (!m.family.empty()) {
    std::u16string family;
    // The family is turned into UTF-16 and then into a PDF text string, since FontFamily is a
    // string for display, unlike FontName, which is a name object.
    text::Decode(reinterpret_cast<const unsigned char*>(m.family.data()), m.family.size(), 5, family);
    PutEntry(desc, "FontFamily", Str(s, text::EncodeTextString(family)));
  }
  PutEntry(desc, "Flags", Int(s, m.flags));
  auto box = Array(s);
  for (double v : m.bbox) Append(*box, Int(s, v));
  PutEntry(desc, "FontBBox", std::move(box));
  PutEntry(desc, "ItalicAngle", Real(s, m.italic_angle));
  PutEntry(desc, "Ascent", Int(s, m.ascent));
  PutEntry(desc, "Descent", Int(s, m.descent));
  PutEntry(desc, "CapHeight", Int(s, m.cap_height));
  // Left out when unknown, since XHeight is an optional entry.
  if (m.x_height) PutEntry(desc, "XHeight", Int(s, m.x_height));
  PutEntry(desc, "StemV", Int(s, m.stem_v));
  if (file) PutEntry(desc, file_key, Ref(*file));
  return desc;
}

// A PDF name for a font: the PostScript name, else the family without spaces.
std::string FontName(const Program& p) {
  // The result goes into BaseFont and FontName, so it must not be empty: "Font" is the last resort
  // for a program with neither name.
  std::string name = p.postscript_name;
  if (name.empty())
    for (char c : p.family)
      if (c != ' ') name.push_back(c);
  if (name.empty()) name = "Font";
  return name;
}

// ---- Simple fonts

struct SimpleFont {
  // Collects what Assemble writes for a font of one-byte codes. last < first means that no code
  // has been given yet.
  std::string subtype, base;
  int first = 0, last = -1;
  std::vector<double> widths;       // from first to last
  std::unique_ptr<Node> encoding;   // the /Encoding value; null: the program's own
  UnicodeEntries unicode;           // /ToUnicode; none when empty
  // Keeps widths.size() equal to last - first + 1 while the range grows at either end; gaps are
  // filled with 0. Width(65, 722) and then Width(68, 700) leave 722, 0, 0, 700. Codes may come in
  // any order, and a repeated code takes the newer width.
  void Width(int code, double w) {
    if (last < first) {
      first = last = code;
      widths.assign(1, w);
      return;
    }
    // The zeros go in front before `first` moves, so the widths already stored keep their codes.
    if (code < first) {
      widths.insert(widths.begin(), static_cast<std::size_t>(first - code), 0.0);
      first = code;
    }
    if (code > last) {
      widths.resize(static_cast<std::size_t>(code - first + 1), 0.0);
      last = code;
    }
    widths[static_cast<std::size_t>(code - first)] = w;
  }
};

// Writes the font dictionary from the collected parts. The encoding is moved out of `f`, so a
// SimpleFont serves for one call only.
Node& Assemble(Document& d, SimpleFont& f, Node& descriptor) {
  ObjectStore& s = d;
  Node& font = NewDict(d);
  PutEntry(font, "Type", Name(s, "Font"));
  PutEntry(font, "Subtype", Name(s, f.subtype));
  PutEntry(font, "BaseFont", Name(s, f.base));
  // A font without codes gets code 32 with width 0, so that FirstChar does not exceed LastChar and
  // Widths is not empty.
  if (f.last < f.first) f.Width(32, 0);
  PutEntry(font, "FirstChar", Int(s, f.first));
  PutEntry(font, "LastChar", Int(s, f.last));
  auto widths = Array(s);
  for (double w : f.widths) Append(*widths, Int(s, w));
  PutEntry(font, "Widths", std::move(widths));
  if (f.encoding) PutEntry(font, "Encoding", std::move(f.encoding));
  PutEntry(font, "FontDescriptor", Ref(descriptor));
  // The CMap needs its entries in ascending code order, so whoever fills `unicode` must add them
  // that way.
  if (!f.unicode.empty()) PutEntry(font, "ToUnicode", Ref(NewStream(d, ToUnicodeCMap(f.unicode, 1))));
  return font;
}

// Whether a character needs a glyph (control characters do not).
bool Shown(char32_t c) { return c >= 0x20 && c != 0x7F; }

// Gives "U+0041" for A and "U+01F600" for a character beyond the 16-bit range.
std::string Described(char32_t c) { return "U+" + Hex(static_cast<std::uint32_t>(c), c > 0xFFFF ? 6 : 4); }

// The glyph of a character in a program.
unsigned GlyphFor(const Program& p, char32_t c) { return p.GlyphOfUnicode(c); }

// A glyph of a WinAnsi code in a program (by the code's glyph name for Type 1 and CFF).
unsigned WinAnsiGlyph(const Program& p, int code) {
  // Returns 0, the glyph index of .notdef, when nothing is found. An sfnt font with TrueType
  // outlines is looked up by Unicode alone; the others fall back on Unicode when the name is
  // unknown.
  const char* name = EncodingGlyph(BaseEncoding::WinAnsi, code);
  if (!name) return 0;
  if (!p.IsSfnt() || p.kind == ProgramKind::OpenTypeCFF)
    if (unsigned gid = p.GlyphOfName(name)) return gid;
  const char32_t u = SingleUnicode(name);
  return u ? p.GlyphOfUnicode(u) : 0;
}

// Whether every character of the text has a WinAnsi code and a glyph for it.
bool FitsWinAnsi(const Program& p, const std::u32string& text) {
  // Control characters are passed over, so an empty text, or one of line breaks only, fits any
  // program.
  for (char32_t c : text) {
    if (!Shown(c)) continue;
    // The code is tested before the glyph lookup, so -1 does not reach the encoding's table.
    const int code = WinAnsiCode(c);
    if (code < 0 || !WinAnsiGlyph(p, code)) return false;
  }
  return true;
}

// Throws at the first missing character in text order. The lookup goes by Unicode only, so it can
// reject a character that WinAnsiGlyph finds by name; FontForText therefore tries WinAnsi first.
void RequireGlyphs(const Program& p, const std::u32string& text, const std::string& font) {
  for (char32_t c : text)
    if (Shown(c) && !GlyphFor(p, c)) throw Failure{"the font " + font + " has no glyph for " + Described(c)};
}

// A simple font of a program, WinAnsi-encoded.
Node& WinAnsiFont(Document& d, const Program& p, bool embed, const std::string& base) {
  SimpleFont f;
  f.subtype = p.kind == ProgramKind::TrueType ? "TrueType" : "Type1";
  f.base = base;
  // Codes without a glyph still get a width of 0, so the array covers all 224 codes from 32 to
  // 255.
  for (int code = 32; code < 256; ++code) {
    const unsigned gid = WinAnsiGlyph(p, code);
    f.Width(code, gid ? p.Advance(gid) : 0);
  }
  f.encoding = Name(d, "WinAnsiEncoding");
  std::string key;
  // Must come before the call below, which reads the key that FileOf fills. Without embedding the
  // key stays empty.
  Node* file = embed ? &FileOf(d, p, key) : nullptr;
  return Assemble(d, f, Descriptor(d, MetricsOf(p, base, kNonsymbolic), key, file));
}

// A simple font of a Type 1 or CFF program with an /Encoding of its glyph
// names for the characters given: printable ASCII at its own codes, the
// rest at free codes from 128 on.
Node& NamedFont(Document& d, const Program& p, const std::u32string& text, const std::string& base,
                const Metrics& metrics) {
  // The set drops repeated characters and sorts them, so the codes depend on which characters the
  // text holds and not on their order.
  std::set<char32_t> chars;
  for (char32_t c : text)
    if (Shown(c)) chars.insert(c);
  std::vector<int> codes;
  std::vector<bool> taken(256, false);
  std::vector<std::pair<int, char32_t>> placed;
  for (char32_t c : chars)
    if (c <= 0x7E) {
      // Shown has already removed the codes below 0x20, so these are the printable ASCII
      // characters, and text in them stays readable in the content.
      placed.emplace_back(static_cast<int>(c), c);
      taken[c] = true;
    }
  std::vector<int> free;
  // The order of preference is 128 to 255, then 1 to 31, then 127: 160 codes in all. With the 95
  // printable ASCII codes that makes 255; code 0 is not used.
  for (int code = 128; code < 256; ++code) free.push_back(code);
  for (int code = 1; code < 32; ++code) free.push_back(code);
  free.push_back(127);
  std::size_t next = 0;
  for (char32_t c : chars) {
    if (c <= 0x7E) continue;
    while (next < free.size() && taken[static_cast<std::size_t>(free[next])]) ++next;
    if (next == free.size())
      throw Failure{"the text holds " + std::to_string(chars.size()) + " characters, more than the 255 codes of a simple font"};
    // For a text of A, U+03A9 and U+0416, A stays at 65 while the other two get 128 and 129.
    placed.emplace_back(free[next], c);
    taken[static_cast<std::size_t>(free[next])] = true;
  }
  // Codes 1 to 31 are handed out after 255, so the list can be out of order here. The Differences
  // runs and the ToUnicode entries below both need ascending codes.
  std::sort(placed.begin(), placed.end());
  SimpleFont f;
  f.subtype = "Type1";
  f.base = base;
  ObjectStore& s = d;
  auto encoding = NewNode(s, NodeType::Dict);
  PutEntry(*encoding, "Type", Name(s, "Encoding"));
  auto differences = Array(s);
  // With -2 the first code cannot look like a continuation, so its number is written before its
  // glyph name.
  int previous = -2;
  for (const auto& [code, c] : placed) {
    const unsigned gid = GlyphFor(p, c);
    std::string name = p.GlyphName(gid);
    // Glyph 0 is .notdef, and a glyph without a name cannot be listed in Differences, so both stop
    // the font from being made.
    if (!gid || name.empty()) throw Failure{"the font " + base + " has no named glyph for " + Described(c)};
    // A number is written only where the codes jump: A, B and a character at 128 give 65 /A /B 128
    // followed by the third glyph's name.
    if (code != previous + 1) Append(*differences, Int(s, code));
    Append(*differences, Name(s, name));
    previous = code;
    f.Width(code, p.Advance(gid));
    f.unicode.emplace_back(static_cast<std::uint32_t>(code), Units(c));
  }
  PutEntry(*encoding, "Differences", std::move(differences));
  f.encoding = std::move(encoding);
  std::string key;
  // The program is embedded without a choice, because these codes have meaning only with the glyph
  // names of this very program.
  Node& file = FileOf(d, p, key);
  return Assemble(d, f, Descriptor(d, metrics, key, &file));
}

// ---- CID-keyed fonts

struct CidFont {
  // Pointers to nodes that the document owns. `file` is null when the program is not embedded.
  Node* font = nullptr;
  Node* descendant = nullptr;
  Node* descriptor = nullptr;
  Node* file = nullptr;
};

// Builds the Type0 font, its one descendant, the descriptor and the optional file. `codes` decides
// whether a 2-byte code in the text is a Unicode value or a glyph index; the widths, the glyph map
// and ToUnicode must all follow the same choice.
CidFont AssembleCid(Document& d, const Program& p, CidCodes codes, bool embed, const std::string& base) {
  ObjectStore& s = d;
  const bool truetype = p.kind == ProgramKind::TrueType;
  if (!truetype && codes == CidCodes::UnicodeValues)
    throw Failure{"a font of CFF outlines takes glyph indices as codes (encoding 1), not Unicode values"};
  const std::vector<std::pair<char32_t, unsigned>> map = p.UnicodeMap();
  // code -> glyph, ascending.
  std::vector<std::pair<std::uint32_t, unsigned>> entries;
  UnicodeEntries unicode;
  if (codes == CidCodes::UnicodeValues) {
    // Values above 0xFFFF have no 2-byte code and are left out. If a value occurs twice in a row
    // the first glyph is kept, so the codes do not repeat.
    for (const auto& [u, gid] : map)
      if (u <= 0xFFFF && (entries.empty() || entries.back().first != u)) {
        entries.emplace_back(static_cast<std::uint32_t>(u), gid);
        unicode.emplace_back(static_cast<std::uint32_t>(u), Units(u));
      }
  } else {
    // Several characters may share a glyph, but a code can carry only one ToUnicode text. emplace
    // keeps the first, and the map's order delivers the glyph indices ascending, as the CMap needs
    // them.
    std::map<unsigned, char32_t> first;
    for (const auto& [u, gid] : map) first.emplace(gid, u);  // the smallest value of each glyph
    // Every glyph gets a code and a width, even one that no character reaches; such a glyph has no
    // ToUnicode entry.
    for (long g = 0; g < p.glyphs; ++g) entries.emplace_back(static_cast<std::uint32_t>(g), static_cast<unsigned>(g));
    for (const auto& [gid, u] : first) unicode.emplace_back(gid, Units(u));
  }
  CidFont made;
  std::string key;
  made.file = embed ? &FileOf(d, p, key) : nullptr;
  made.descriptor = &Descriptor(d, MetricsOf(p, base, kSymbolic), key, made.file);
  Node& cid = NewDict(d);
  made.descendant = &cid;
  PutEntry(cid, "Type", Name(s, "Font"));
  PutEntry(cid, "Subtype", Name(s, truetype ? "CIDFontType2" : "CIDFontType0"));
  PutEntry(cid, "BaseFont", Name(s, base));
  auto info = NewNode(s, NodeType::Dict);
  PutEntry(*info, "Registry", Str(s, "Adobe"));
  PutEntry(*info, "Ordering", Str(s, "Identity"));
  PutEntry(*info, "Supplement", Int(s, 0));
  PutEntry(cid, "CIDSystemInfo", std::move(info));
  PutEntry(cid, "FontDescriptor", Ref(*made.descriptor));
  // Codes outside the W array take the width of glyph 0, the glyph shown where a character is
  // missing.
  const double dw = std::round(p.Advance(0));
  PutEntry(cid, "DW", Int(s, dw));
  // /W: runs of consecutive codes.
  auto w = Array(s);
  // W holds a start code followed by an array of widths. Codes 32, 33, 34 and 65 give 32 with
  // three widths, then 65 with one. The test j == i admits the first code of a run, which has
  // nothing before it to compare.
  for (std::size_t i = 0; i < entries.size();) {
    std::size_t j = i;
    auto run = Array(s);
    while (j < entries.size() && (j == i || entries[j].first == entries[j - 1].first + 1)) {
      Append(*run, Int(s, p.Advance(entries[j].second)));
      ++j;
    }
    Append(*w, Int(s, entries[i].first));
    Append(*w, std::move(run));
    i = j;
  }
  PutEntry(cid, "W", std::move(w));
  if (truetype) {
    // Only TrueType outlines need this map. With glyph indices as codes the CID already is the
    // glyph, so the name Identity does in place of a stream.
    if (codes == CidCodes::GlyphIndices) {
      PutEntry(cid, "CIDToGIDMap", Name(s, "Identity"));
    } else {
      // The table must reach the highest code: if that is 0x41, it has 66 entries of 2 bytes, 132
      // bytes. Without entries one remains for CID 0. entries is ascending, so the last one is the
      // highest.
      const std::uint32_t size = entries.empty() ? 1 : entries.back().first + 1;
      std::string bytes(2 * static_cast<std::size_t>(size), '\0');
      for (const auto& [code, gid] : entries) {
        // High byte first: glyph 0x0124 for code 0x41 puts 0x01 at byte 130 and 0x24 at byte 131.
        // Codes not listed keep zeros and show glyph 0.
        bytes[2 * code] = static_cast<char>(gid >> 8);
        bytes[2 * code + 1] = static_cast<char>(gid & 0xFF);
      }
      PutEntry(cid, "CIDToGIDMap", Ref(NewStream(d, std::move(bytes))));
    }
  }
  Node& font = NewDict(d);
  made.font = &font;
  PutEntry(font, "Type", Name(s, "Font"));
  PutEntry(font, "Subtype", Name(s, "Type0"));
  PutEntry(font, "BaseFont", Name(s, base));
  // Identity-H reads two bytes per character and uses them unchanged as the CID.
  PutEntry(font, "Encoding", Name(s, "Identity-H"));
  auto kids = Array(s);
  Append(*kids, Ref(cid));
  PutEntry(font, "DescendantFonts", std::move(kids));
  PutEntry(font, "ToUnicode", Ref(NewStream(d, ToUnicodeCMap(unicode, 2))));
  return made;
}

void RequireSfnt(const Program& p, const std::string& path) {
  if (!p.IsSfnt())
    throw Failure{"the font file '" + path + "' holds a " + (p.kind == ProgramKind::Type1 ? "Type 1" : "CFF") +
                  " program, no TrueType or OpenType font"};
}

// A font of a program that must reach the characters of a text.
Node& FontForText(Document& d, std::shared_ptr<const Program> program, const std::u32string& text) {
  // Tries the simplest form first: WinAnsi, then a simple font with named glyphs for bare Type 1
  // and CFF, and last a CID-keyed font for sfnt programs. The program is embedded in each case.
  const Program& p = *program;
  const std::string base = FontName(p);
  if (FitsWinAnsi(p, text)) return WinAnsiFont(d, p, true, base);
  RequireGlyphs(p, text, base);
  if (p.kind == ProgramKind::Type1 || p.kind == ProgramKind::CFF)
    return NamedFont(d, p, text, base, MetricsOf(p, base, kSymbolic));
  if (p.kind == ProgramKind::CIDCFF) throw Failure{"a CID-keyed CFF program has no characters to reach by Unicode"};
  // This limit applies to TrueType alone, because its codes below are Unicode values. OpenType
  // fonts with CFF outlines use glyph indices, so a character beyond 0xFFFF can still be reached.
  for (char32_t c : text)
    if (c > 0xFFFF && p.kind == ProgramKind::TrueType)
      throw Failure{Described(c) + " lies past the 2-byte codes of Identity-H"};
  // Only here is a collection's face parsed by itself; the checks above can use the program as it
  // was loaded.
  std::shared_ptr<const Program> whole = Standalone(program);
  return *AssembleCid(d, *whole, p.kind == ProgramKind::TrueType ? CidCodes::UnicodeValues : CidCodes::GlyphIndices,
                      true, base).font;
}

}  // namespace

// Turns UTF-16 into code points. A surrogate without its partner becomes U+FFFD, so malformed text
// does not stop the call.
std::u32string CodePoints(std::u16string_view units) {
  std::u32string out;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // For 0xD83D and 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600. The second unit is then
      // skipped, or it would be taken for a lone surrogate.
      out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u < 0xE000) {
      out.push_back(0xFFFD);
    } else {
      out.push_back(u);
    }
  }
  return out;
}

Node& MakeStandardFont(Document& d, int standard, bool embed) {
  if (standard < 0 || standard >= kStandardFontCount)
    throw Failure{"standard font " + std::to_string(standard) + " is outside 0 to 13"};
  const StandardFontMetrics& m = StandardFont(standard);
  // A null program means that nothing is embedded; further down it leaves the descriptor without a
  // file.
  std::shared_ptr<const Program> program = embed ? StandardProgram(standard) : nullptr;
  SimpleFont f;
  f.subtype = "Type1";
  f.base = m.base_name;
  if (standard < kSymbolFont) {
    for (int code = 32; code < 256; ++code) {
      int width = 0;
      const char* name = EncodingGlyph(BaseEncoding::WinAnsi, code);
      // A code without a glyph name or without an AFM width gets 0. The null test must come first,
      // since the name is looked up next.
      f.Width(code, name && StandardWidth(standard, name, width) ? width : 0);
    }
    f.encoding = Name(d, "WinAnsiEncoding");
  } else {
    // Symbol and ZapfDingbats: their own encoding, with the Unicode of its glyphs.
    std::vector<std::pair<int, const AfmGlyph*>> coded;
    // Glyphs that the AFM lists without a code have a negative one and cannot be shown through the
    // built-in encoding, so they are left out.
    for (std::size_t i = 0; i < m.glyph_count; ++i)
      if (m.glyphs[i].code >= 0 && m.glyphs[i].code < 256) coded.emplace_back(m.glyphs[i].code, &m.glyphs[i]);
    // The AFM's order is not relied on: sorting gives the ToUnicode entries their ascending codes.
    std::sort(coded.begin(), coded.end());
    for (const auto& [code, glyph] : coded) {
      f.Width(code, glyph->width);
      // ZapfDingbats has glyph names of its own, so the lookup is told which font it serves. No
      // Encoding is set in this branch, which leaves the font's built-in one in force.
      const std::u16string u = GlyphUnicodeOf(glyph->name, standard == kZapfDingbatsFont);
      if (!u.empty()) f.unicode.emplace_back(static_cast<std::uint32_t>(code), u);
    }
  }
  std::string key;
  Node* file = program ? &FileOf(d, *program, key) : nullptr;
  return Assemble(d, f, Descriptor(d, StandardMetrics(standard), key, file));
}

Node& MakeTrueTypeFont(Document& d, const std::string& path, bool embed, bool subset) {
  std::shared_ptr<const Program> program = Program::FromFile(path, 0);
  RequireSfnt(*program, path);
  // Done before any glyph is looked up, so that the font, the embedded file and the program kept
  // for subsetting all use the same glyph numbers.
  program = Standalone(program);
  const Program& p = *program;
  const std::string base = FontName(p);
  Node* font = nullptr;
  // A program that reaches A or a by Unicode is taken as Latin, and so is one without a (3, 0)
  // symbol cmap. Only a font with that cmap and neither letter goes on to the symbolic branch.
  if (p.GlyphOfUnicode(U'A') || p.GlyphOfUnicode(U'a') || !p.HasCharmap(3, 0)) {
    font = &WinAnsiFont(d, p, embed, base);
  } else {
    // A symbolic font: the codes of its symbol cmap, with the Unicode its glyphs have (else their symbol values).
    SimpleFont f;
    f.subtype = p.kind == ProgramKind::TrueType ? "TrueType" : "Type1";
    f.base = base;
    std::map<unsigned, char32_t> unicode_of;
    // emplace keeps the first value listed for a glyph when several characters share it.
    for (const auto& [u, gid] : p.UnicodeMap()) unicode_of.emplace(gid, u);
    for (int code = 32; code < 256; ++code) {
      const unsigned gid = p.GlyphOfBuiltIn(static_cast<std::uint32_t>(code));
      // Codes without a glyph are skipped; Width fills such gaps with 0 and the font starts at the
      // first code that has one.
      if (!gid) continue;
      f.Width(code, p.Advance(gid));
      auto found = unicode_of.find(gid);
      // Symbol fonts keep their glyphs from 0xF000 upwards in the private use area. A glyph with
      // an ordinary value keeps it; otherwise code 0x41 yields U+F041.
      char32_t u = found != unicode_of.end() && found->second < 0xF000 ? found->second : 0xF000 + code;
      f.unicode.emplace_back(static_cast<std::uint32_t>(code), Units(u));
    }
    std::string key;
    Node* file = embed ? &FileOf(d, p, key) : nullptr;
    font = &Assemble(d, f, Descriptor(d, MetricsOf(p, base, kSymbolic), key, file));
  }
  if (embed && subset) {
    // Nothing is cut here: the full program is embedded and this record notes what to cut when the
    // document is saved. Objects are noted by number, with 0 for one not found.
    SubsetFont s;
    s.font = font->number;
    Node* desc = dict::Get(font, "FontDescriptor");
    s.descriptor = desc ? desc->number : 0;
    // The key must match the one FileOf chose. RequireSfnt has left only sfnt programs, so it is
    // FontFile2 for TrueType outlines and FontFile3 for CFF.
    Node* file = dict::Get(desc, p.kind == ProgramKind::TrueType ? "FontFile2" : "FontFile3");
    s.file = file ? file->number : 0;
    // The record shares ownership of the program, so its glyphs are still at hand after this
    // function returns.
    s.whole = program;
    s.name = base;
    s.codes = SubsetFont::Codes::Simple;
    FontsOf(d).subset.push_back(std::move(s));
  }
  return *font;
}

Node& MakeCidFont(Document& d, const std::string& path, bool embed, bool subset, int encoding, long index) {
  // Checked before the cast below, so that CidCodes receives only the values 0 and 1.
  if (encoding != 0 && encoding != 1) throw Failure{"encoding " + std::to_string(encoding) + " is outside 0 to 1"};
  std::shared_ptr<const Program> program = Program::FromFile(path, index);
  RequireSfnt(*program, path);
  program = Standalone(program);
  const std::string base = FontName(*program);
  const CidCodes codes = static_cast<CidCodes>(encoding);
  CidFont made = AssembleCid(d, *program, codes, embed, base);
  if (embed && subset) {
    SubsetFont s;
    s.font = made.font->number;
    s.descendant = made.descendant->number;
    s.descriptor = made.descriptor->number;
    s.file = made.file ? made.file->number : 0;
    s.whole = program;
    s.name = base;
    // Tells the later cut how to read the text's 2-byte codes; it has to agree with the choice
    // given to AssembleCid.
    s.codes = codes == CidCodes::UnicodeValues ? SubsetFont::Codes::Unicode : SubsetFont::Codes::Glyphs;
    FontsOf(d).subset.push_back(std::move(s));
  }
  return *made.font;
}

Node& MakeType1Font(Document& d, const std::string& path, bool embed) {
  std::shared_ptr<const Program> program = Program::FromFile(path, 0);
  const Program& p = *program;
  if (p.kind != ProgramKind::Type1)
    throw Failure{"the font file '" + path + "' holds " + (p.IsSfnt() ? "a TrueType or OpenType font" : "a CFF program") +
                  ", no Type 1 program"};
  const std::string base = FontName(p);
  // Having both letters by name is taken as the sign of a Latin font, which then gets WinAnsi
  // codes.
  if (p.GlyphOfName("A") && p.GlyphOfName("a")) return WinAnsiFont(d, p, embed, base);
  // A symbolic font: its own encoding, with the Unicode of its glyph names.
  SimpleFont f;
  f.subtype = "Type1";
  f.base = base;
  for (const auto& [code, gid] : p.BuiltInCodes()) {
    // A glyph whose name has no Unicode value still gets its width, so it can be shown though not
    // extracted as text.
    f.Width(static_cast<int>(code), p.Advance(gid));
    const std::u16string u = GlyphUnicodeOf(p.GlyphName(gid));
    if (!u.empty()) f.unicode.emplace_back(code, u);
  }
  std::string key;
  Node* file = embed ? &FileOf(d, p, key) : nullptr;
  return Assemble(d, f, Descriptor(d, MetricsOf(p, base, kSymbolic), key, file));
}

// The 14 standard names are matched exactly first; other names go to a substitute font file.
// `text` decides whether plain WinAnsi is enough or the program has to be embedded with codes of
// its own.
Node& MakeFontByName(Document& d, std::string_view name, const std::u32string& text) {
  for (int i = 0; i < kStandardFontCount; ++i) {
    if (name != StandardFont(i).base_name) continue;
    // WinAnsi when every character has a code there and a glyph in the AFM.
    bool fits = i < kSymbolFont;
    for (char32_t c : text) {
      // Once one character fails, the rest are skipped, as the answer cannot change back.
      if (!fits || !Shown(c)) continue;
      const int code = WinAnsiCode(c);
      int width = 0;
      // The test of the code comes first so that -1 is not looked up. The width itself is not
      // needed, only whether the AFM has the glyph.
      fits = code >= 0 && StandardWidth(i, EncodingGlyph(BaseEncoding::WinAnsi, code), width);
    }
    // A reader supplies the 14 standard fonts itself, so no program is embedded. Symbol and
    // ZapfDingbats do not get here, since `fits` starts out false for them.
    if (fits) return MakeStandardFont(d, i, false);
    std::shared_ptr<const Program> program = StandardProgram(i);
    RequireGlyphs(*program, text, StandardFont(i).base_name);
    // The standard font's metrics; symbolic, since it encodes glyphs outside the standard Latin set.
    Metrics metrics = StandardMetrics(i);
    // The two flags exclude each other, so one is cleared as the other is set: 34 becomes 6.
    metrics.flags = (metrics.flags & ~kNonsymbolic) | kSymbolic;
    return NamedFont(d, *program, text, StandardFont(i).base_name, metrics);
  }
  const std::string path = FontSubstitute(name);
  if (path.empty()) throw Failure{"no font named " + std::string(name)};
  return FontForText(d, Program::FromFile(path, 0), text);
}

Node& MakeFontLike(Document& d, Node& dict, const FontDict& font, const std::u32string& text) {
  std::shared_ptr<const FontProgram> source = ProgramOf(dict, font);
  if (!source->program) {
    if (font.type == FontType::Type3) throw Failure{"a Type 3 font has no program to make a font of"};
    throw Failure{"the font " + (font.base_font.empty() ? std::string("(without a name)") : font.base_font) +
                  " has no program to make a font of"};
  }
  // A standard font that is only named in the document is made afresh by name, which can spare the
  // embedding altogether.
  if (!source->embedded && font.standard >= 0) return MakeFontByName(d, StandardFont(font.standard).base_name, text);
  const Program& p = *source->program;
  const std::string base = FontName(p);
  // The same program: its stream when it stands in this document (unless it
  // is cut to another font's glyphs at save), else a copy.
  Node* stream = nullptr;
  // An object number is valid only within its own document, so the stream can be shared only when
  // the source font lives in `d`.
  if (source->file && dict.store == &static_cast<ObjectStore&>(d)) {
    try {
      // If the stream cannot be reached, the Failure is swallowed below and `stream` stays null,
      // which leads to a copy instead of an error.
      Node& file = Visible(NodeOf(token::To<QVX_Obj>(source->file)));
      bool subsetting = false;
      // A stream noted for subsetting will keep only the glyphs its own font uses, so text of the
      // new font could lose its glyphs.
      for (const SubsetFont& s : FontsOf(d).subset) subsetting = subsetting || s.file == file.number;
      if (!subsetting) stream = &file;
    } catch (const Failure&) {
    }
  }
  if (!stream) return FontForText(d, source->program, text);
  // Must name the same key that FileOf gives for this kind of program, as the shared stream is
  // entered in a new descriptor.
  std::string key = p.kind == ProgramKind::Type1 ? "FontFile" : p.kind == ProgramKind::TrueType ? "FontFile2" : "FontFile3";
  if (FitsWinAnsi(p, text)) {
    SimpleFont f;
    f.subtype = p.kind == ProgramKind::TrueType ? "TrueType" : "Type1";
    f.base = base;
    // The same widths as in WinAnsiFont, but that function would write a second copy of the
    // program; here the descriptor points at the existing stream.
    for (int code = 32; code < 256; ++code) {
      const unsigned gid = WinAnsiGlyph(p, code);
      f.Width(code, gid ? p.Advance(gid) : 0);
    }
    f.encoding = Name(d, "WinAnsiEncoding");
    return Assemble(d, f, Descriptor(d, MetricsOf(p, base, kNonsymbolic), key, stream));
  }
  // Beyond WinAnsi the font gets a program stream of its own.
  return FontForText(d, source->program, text);
}

}  // namespace qvx::fonts
