// The appearances of form fields and screens, drawn by the core (the rules
// are QVX_widgets.h's): the frame of each appearance stream, background and
// border, and what each kind of field shows, written as content operators
// into form XObjects with the fonts of the form's default appearance.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>
#include <optional>

#include "Annots.h"
#include "Call.h"
#include "FontDicts.h"
#include "FontPrograms.h"
#include "Filters.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Tokens.h"
#include "Widgets.h"

namespace qvx::widgets {
namespace {

using fields::Entry;

// Numbers of the content, to four decimals.
std::string Num(double value) {
  // Infinity and NaN have no spelling in content streams, so they are written as 0.
  if (!std::isfinite(value)) value = 0;
  const double rounded = std::round(value * 10000) / 10000;
  // A tiny negative value such as -0.00001 rounds to negative zero; the comparison turns it into
  // plain 0, so no "-0" is written.
  return fields::NumberText(rounded == 0 ? 0 : rounded);
}

// ---- The default appearance (/DA) ----

struct DefaultAppearance {
  // These defaults hold for whatever the string does not set, so an empty or missing /DA means
  // Helv at automatic size in black.
  std::string font = "Helv";  // the font's resource name
  double size = 0;            // 0: automatic
  std::string colour = "0 g";
};

// Read with the content tokenizer: the last Tf and the last colour operator.
DefaultAppearance ReadDefaultAppearance(const std::string& da) {
  DefaultAppearance out;
  content::Tokenizer tokens(da.data(), da.size());
  std::vector<content::Token> operands;
  for (content::Token token;;) {
    tokens.Next(token);
    // Reading ends at the end of the string or at the first bad token; what was found up to there
    // is kept.
    if (token.type == content::TokenType::Eof || token.type == content::TokenType::Bad) break;
    if (token.type != content::TokenType::Word) {
      // Dropping operands after the eighth bounds the list when a long string has no operator.
      if (operands.size() < 8) operands.push_back(token);
      continue;
    }
    // Reads operand i as a number. False for a name, a string or a value that is not finite, in
    // which case the caller must not use the value.
    auto number = [&](std::size_t i, double& value) {
      const content::Token& t = operands[i];
      if (t.type != content::TokenType::Integer && t.type != content::TokenType::Real) return false;
      value = std::strtod(t.value.c_str(), nullptr);
      return std::isfinite(value);
    };
    const std::string& op = token.value;
    const std::size_t n = operands.size();
    double size = 0;
    // Operands are taken from the end, next to the operator: "/Helv 12 Tf" has the name at n - 2
    // and the size at n - 1. A Tf without a name and a number is ignored and the earlier font
    // stays.
    if (op == "Tf" && n >= 2 && operands[n - 2].type == content::TokenType::Name && number(n - 1, size)) {
      out.font = operands[n - 2].value;
      // A negative size counts as automatic, the same as 0.
      out.size = size > 0 ? size : 0;
    } else if (op == "g" || op == "rg" || op == "k") {
      // Grey, RGB and CMYK take 1, 3 and 4 components; they are the last ones before the operator.
      const std::size_t count = op == "g" ? 1 : op == "rg" ? 3 : 4;
      if (n >= count) {
        std::string colour;
        bool ok = true;
        for (std::size_t i = n - count; i < n; ++i) {
          double c = 0;
          ok = ok && number(i, c);
          // Components are forced into 0 to 1, so "1.5 0 0 rg" is kept as "1 0 0 rg".
          colour += Num(std::clamp(c, 0.0, 1.0)) + " ";
        }
        // One component that is not a number rejects the whole operator, and the colour read
        // before it stays.
        if (ok) out.colour = colour + op;
      }
    }
    // Cleared after every operator, known or not, so operands of one never count for the next.
    operands.clear();
  }
  return out;
}

// ---- Fonts ----

// A font the drawing shows text in: its resource name, its dictionary and
// the codes it has for characters.
// The codes a font has for characters.
struct CodeMap {
  std::map<char32_t, std::uint32_t> codes;
  // Bytes written per code in a shown string: 1 for simple fonts, 2 for CID-keyed ones. Code()
  // depends on it matching the font.
  int code_bytes = 1;
  // Advances from an embedded program, for codes the dictionary gives no
  // width (thousandths of the size).
  std::map<std::uint32_t, double> advances;
};

// A font ready for drawing. AddFont() moves `resource` out into the picture, while the name, the
// font and the map stay usable; the last two are shared with FontCache and must not be changed.
struct FontUse {
  std::string name;
  std::unique_ptr<Node> resource;  // what the appearance's /Font holds for the name
  std::shared_ptr<const fonts::FontDict> font;
  std::shared_ptr<const CodeMap> map;

  bool Has(char32_t c) const { return map->codes.count(c) != 0; }
  // Width in thousandths of the size. An advance from the embedded program goes before the
  // dictionary's width, and a character without a code has width 0.
  double Width(char32_t c) const {
    auto found = map->codes.find(c);
    if (found == map->codes.end()) return 0;
    if (auto advance = map->advances.find(found->second); advance != map->advances.end()) return advance->second;
    return font->Width(found->second);
  }
  // The character's code as bytes, high byte first: code 0x0123 in a two-byte font gives 01 23.
  // Empty for a character the font lacks.
  std::string Code(char32_t c) const {
    auto found = map->codes.find(c);
    if (found == map->codes.end()) return {};
    std::string out;
    for (int i = map->code_bytes - 1; i >= 0; --i) out += static_cast<char>((found->second >> (8 * i)) & 0xFF);
    return out;
  }
};

// The code space searched for characters of a CID-keyed font.
constexpr std::uint32_t kMaxCodesSearched = 65536;

// Inverts the font's code-to-Unicode reading by trying its codes one by one, since drawing starts
// from characters. The result is shared through FontCache, which is why it is returned as const.
std::shared_ptr<const CodeMap> MapCodes(const fonts::FontDict& font) {
  auto use = std::make_shared<CodeMap>();
  auto map = [&](std::uint32_t code) {
    std::u16string units;
    // Codes without a Unicode value cannot be looked up by character and are left out; so are
    // those that stand for several characters, such as ligatures.
    if (!font.Unicode(code, units) || units.empty()) return;
    char32_t c = units[0];
    // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (units.size() == 2 && c >= 0xD800 && c < 0xDC00) c = 0x10000 + ((c - 0xD800) << 10) + (units[1] - 0xDC00);
    else if (units.size() != 1) return;
    // emplace() keeps the first entry, so when several codes show the same character the one tried
    // first is used, the lowest in a simple font.
    use->codes.emplace(c, code);
  };
  if (font.simple) {
    for (std::uint32_t code = 0; code < 256; ++code) map(code);
    return use;
  }
  use->code_bytes = 2;
  // The map stays empty on this return, so Has() is false for every character and Showable() keeps
  // nothing but line breaks.
  if (!font.CodesAreCids()) return use;  // codes of an embedded CMap: none drawn but through "?"
  // Counted over all ranges together, so many overlapping ranges cannot multiply the work. Codes
  // above 0xFFFF are not tried because they would not fit the two bytes written.
  std::uint32_t searched = 0;
  for (auto [low, high] : font.CidCodeRanges())
    for (std::uint32_t code = low; code <= high && code <= 0xFFFF && searched < kMaxCodesSearched; ++code, ++searched)
      map(code);
  return use;
}

// What a font dictionary's entries are, in short (kinds, sizes, numbers,
// names): a cached reading of it holds while this does.
std::string Fingerprint(Node& dict) {
  // Only the top level is read: an array adds its length and an indirect value its object number,
  // not their contents. Adding, removing or replacing an entry thus gives LoadFont() a new cache
  // key.
  std::string out;
  for (const auto& [key, entry] : dict.entries) {
    const Node& value = Visible(*entry.value);
    out += " " + key + ":" + std::to_string(static_cast<int>(value.type));
    if (value.type == NodeType::Array) out += "#" + std::to_string(value.items.size());
    if (value.type == NodeType::Number) out += "=" + fields::NumberText(value.value);
    if (value.type == NodeType::Name) out += "/" + value.bytes;
    if (value.number) out += "@" + std::to_string(value.number);
  }
  return out;
}

// For an embedded program whose dictionary gives codes no widths: the
// program's own advances (read through FreeType).
std::shared_ptr<const CodeMap> WithProgramAdvances(Node* dict, const fonts::FontDict& font,
                                                   std::shared_ptr<const CodeMap> map) {
  // A font that is not in the document, or has no embedded program, has no advances to read; the
  // map goes back unchanged.
  if (!dict || !fonts::FontFileOf(*dict, font)) return map;
  std::vector<std::uint32_t> missing;
  for (const auto& [c, code] : map->codes)
    if (font.Width(code) <= 0) missing.push_back(code);
  // Loading the program is costly, so it is skipped when the dictionary gives every mapped code a
  // width.
  if (missing.empty()) return map;
  // The map passed in is shared and const, so the advances go into a copy.
  auto with = std::make_shared<CodeMap>(*map);
  try {
    std::shared_ptr<const fonts::FontProgram> program = fonts::ProgramOf(*dict, font);
    if (!program || !program->program) return map;
    for (std::uint32_t code : missing) {
      const long glyph = program->Glyph(font, code);
      // A negative glyph means the program has none for the code; no advance is stored and Width()
      // falls back to the dictionary's value.
      if (glyph >= 0) with->advances[code] = program->program->Advance(static_cast<unsigned>(glyph));
    }
  } catch (const Failure&) {
    // Returning `map` and not `with` drops any advances gathered before the failure, so widths
    // come from one source.
    return map;  // a program FreeType cannot read: the dictionary's widths
  }
  return with;
}

// Fonts read for drawing, by the font dictionary's handle (never reused)
// or, for the standard fonts made in place of missing ones, by name: a
// form's fields mostly share one font, whose codes are found once.
struct FontCache {
  struct Entry {
    std::shared_ptr<const fonts::FontDict> font;
    std::shared_ptr<const CodeMap> map;
  };
  // Guards `entries`. Loading a font happens outside the lock: two threads that miss the same key
  // both load it and the later Keep() wins, which costs time but gives equal entries.
  std::mutex mutex;
  std::unordered_map<std::string, Entry> entries;
  static constexpr std::size_t kMaxEntries = 256;

  static FontCache& Instance() {
    static FontCache cache;
    return cache;
  }
  std::optional<Entry> Find(const std::string& key) {
    std::lock_guard lock(mutex);
    auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    // Returned as a copy: its shared pointers keep the font and the map alive even if another
    // thread empties the cache right after.
    return found->second;
  }
  void Keep(const std::string& key, Entry entry) {
    std::lock_guard lock(mutex);
    // A full cache is emptied whole instead of tracking use. Fonts in use survive through the
    // shared pointers of their FontUse.
    if (entries.size() >= kMaxEntries) entries.clear();
    entries[key] = std::move(entry);
  }
};

// A standard font's dictionary, made for an appearance whose form names a
// font it does not have.
std::unique_ptr<Node> StandardFont(ObjectStore& store, const char* base) {
  auto dict = NewNode(store, NodeType::Dict);
  PutEntry(*dict, "Type", nav::NameNode(store, "Font"));
  PutEntry(*dict, "Subtype", nav::NameNode(store, "Type1"));
  PutEntry(*dict, "BaseFont", nav::NameNode(store, base));
  // ZapfDingbats has its own built-in encoding; WinAnsiEncoding would map its codes to Latin
  // characters.
  if (std::string_view(base) != "ZapfDingbats") PutEntry(*dict, "Encoding", nav::NameNode(store, "WinAnsiEncoding"));
  return dict;
}

// The font of a resource name in the form's resources. A name they lack
// gets the standard font `fallback`, put into the form's /DR under that
// name (one font object for all widgets that name it).
FontUse LoadFont(Document& doc, Node* resources, const std::string& name, const char* fallback) {
  // The name is looked for in the given resources, then in the form's /DR. If both lack it, a
  // standard font is made. The caller must pass the result to AddFont(), or the appearance will
  // name a font its own resources do not hold.
  FontUse use;
  // A resource name cannot be empty in "/Name Tf", so an empty one becomes Helv.
  use.name = name.empty() ? "Helv" : name;
  // An entry that is not a dictionary counts as missing, so a damaged /Font entry is replaced by
  // the fallback further down.
  auto lookup = [&](Node* in) -> Node* {
    Node* fonts_dict = in ? fields::SubDict(*in, "Font") : nullptr;
    if (!fonts_dict) return nullptr;
    auto entry = fonts_dict->entries.find(use.name);
    if (entry == fonts_dict->entries.end()) return nullptr;
    Node& value = Visible(*entry->second.value);
    return value.type == NodeType::Dict ? &value : nullptr;
  };
  Node* found = lookup(resources);
  std::string key;
  if (!found)
    if (Node* form = fields::AcroForm(doc)) {
      // From here the document may change: a missing /DR, /Font or font entry is created, even
      // though the caller is only drawing.
      Node* dr = fields::SubDict(*form, "DR");
      if (!dr) dr = PutEntry(*form, "DR", NewNode(doc, NodeType::Dict));
      found = lookup(dr);
      if (!found) {
        Node* fonts_dict = fields::SubDict(*dr, "Font");
        if (!fonts_dict) fonts_dict = PutEntry(*dr, "Font", NewNode(doc, NodeType::Dict));
        // Made an indirect object, so the next widget that names the font finds it in /DR and
        // refers to the same object.
        Node& made = doc.AddIndirect(StandardFont(doc, fallback));
        PutEntry(*fonts_dict, use.name, nav::ReferenceTo(made));
        found = &made;
      }
    }
  if (found) {
    // An indirect font is referred to and a direct one copied, because its node already belongs to
    // the form's dictionary.
    use.resource = found->number ? nav::ReferenceTo(*found) : DeepCopy(doc, *found);
    // The handle tells font objects apart and the fingerprint tells states of one object apart, so
    // an edited dictionary misses the cache and is read again.
    key = "object " + std::to_string(token::From(Publish(*found))) + Fingerprint(*found);
  } else {
    // Without an AcroForm there is no /DR to put the font into, so the dictionary goes straight
    // into the appearance's resources. All fonts made this way from one fallback are equal and
    // share one cache key.
    use.resource = StandardFont(doc, fallback);
    key = std::string("standard ") + fallback;
  }
  FontCache& cache = FontCache::Instance();
  if (std::optional<FontCache::Entry> entry = cache.Find(key)) {
    use.font = entry->font;
    use.map = entry->map;
    return use;
  }
  use.font = fonts::FontDict::Load(found ? *found : *use.resource);
  use.map = WithProgramAdvances(found, *use.font, MapCodes(*use.font));
  cache.Keep(key, {use.font, use.map});
  return use;
}

// ---- Text ----

std::u32string Characters(const std::u16string& text) {
  // Turns UTF-16 into whole characters, so that one element is one character for widths, password
  // marks and comb cells.
  std::u32string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A surrogate without its partner is passed on as it is; Showable() then treats it like any
    // other character the font may lack.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    out.push_back(c);
  }
  return out;
}

// The characters as drawn: those the font cannot show as "?" (dropped when
// it has no "?" either).
std::u32string Showable(const FontUse& font, const std::u32string& text) {
  std::u32string out;
  for (char32_t c : text) {
    // Line breaks pass although fonts have no glyph for them: Wrap() splits at them and the
    // single-line path of DrawText() turns them into spaces.
    if (font.Has(c) || c == U'\r' || c == U'\n') out.push_back(c);
    else if (font.Has(U'?')) out.push_back(U'?');
  }
  return out;
}

// Sum of the advances in thousandths of the size. With Helvetica, "Hi" is 722 + 222 = 944, which
// at size 12 is 944 * 12 / 1000 = 11.328 units wide.
double WidthOf(const FontUse& font, const std::u32string& text) {
  double width = 0;
  for (char32_t c : text) width += font.Width(c);
  return width;
}

// Hex form needs no escaping of parentheses or backslashes, whatever bytes the codes contain.
// Characters without a code add nothing, so texts go through Showable() first.
std::string HexString(const FontUse& font, const std::u32string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out = "<";
  for (char32_t c : text)
    for (unsigned char byte : font.Code(c)) {
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  return out + ">";
}

// Lines of a multiline text within `width` (thousandths of the size times
// the size): broken at line breaks and spaces, a longer word at any character.
std::vector<std::u32string> Wrap(const FontUse& font, const std::u32string& text, double size, double width) {
  std::vector<std::u32string> lines;
  std::u32string paragraph;
  // Breaks one paragraph greedily: words join the current line while it fits, and the first that
  // does not starts a new one.
  auto flush_paragraph = [&] {
    std::u32string line;
    std::size_t i = 0;
    // The comparison includes the end so that an empty paragraph runs once and keeps its blank
    // line, and a trailing space yields one last empty word.
    while (i <= paragraph.size()) {
      std::size_t end = paragraph.find(U' ', i);
      if (end == std::u32string::npos) end = paragraph.size();
      std::u32string word = paragraph.substr(i, end - i);
      std::u32string candidate = line.empty() ? word : line + U' ' + word;
      // An empty word comes from repeated or leading spaces. Joined to a line it adds its space,
      // so "a  b" keeps both spaces.
      if (WidthOf(font, candidate) * size / 1000 <= width || (line.empty() && word.empty())) {
        line = candidate;
      } else {
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // A word wider than the line goes at any character.
        while (!word.empty() && WidthOf(font, word) * size / 1000 > width) {
          // At least one character is taken even if it is wider than the line; otherwise the word
          // would never shrink and the loop would not end. With characters 600 wide at size 10 and
          // a width of 50, eight fit (48), so a ten-letter word splits into 8 and 2.
          std::size_t take = 1;
          while (take < word.size() && WidthOf(font, word.substr(0, take + 1)) * size / 1000 <= width) ++take;
          lines.push_back(word.substr(0, take));
          word.erase(0, take);
        }
        // What is left of a long word opens the next line, and later words can still join it.
        line = word;
      }
      i = end + 1;
    }
    // Runs once per paragraph, even an empty one, so Wrap() returns at least one line for any
    // text.
    lines.push_back(line);
    paragraph.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'\r' || text[i] == U'\n') {
      // A carriage return followed by a line feed is one break, not two.
      if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      flush_paragraph();
    } else {
      paragraph.push_back(text[i]);
    }
  }
  // The text after the last break is a paragraph too: "a" plus a line break gives two lines, the
  // second empty.
  flush_paragraph();
  return lines;
}

// ---- Frames, colours, borders ----

std::string ColourOperator(const std::vector<double>& colour, bool stroke) {
  // An empty colour means transparent. DrawBox() tests for that before calling, so nothing is
  // painted in a leftover colour.
  if (colour.empty()) return {};
  std::string out;
  for (double c : colour) out += Num(std::clamp(c, 0.0, 1.0)) + " ";
  // The number of components picks the colour space: {1, 0, 0} gives "1 0 0 rg" for filling and "1
  // 0 0 RG" for stroking.
  const char* op = colour.size() == 1 ? "g" : colour.size() == 3 ? "rg" : "k";
  out += stroke ? std::string(op) == "g" ? "G" : std::string(op) == "rg" ? "RG" : "K" : op;
  return out;
}

// Empty when /MK or the entry is missing, which the callers take as "do not paint".
std::vector<double> MkColourOf(Node& annot, const char* key) {
  Node* mk = fields::SubDict(annot, "MK");
  return mk ? annot::ColorEntry(*mk, key) : std::vector<double>{};
}

std::u16string MkText(Node& annot, const char* key) {
  Node* mk = fields::SubDict(annot, "MK");
  return mk ? annot::TextEntry(*mk, key) : std::u16string();
}

struct Border {
  double width = 0;  // as drawn: twice /W for beveled and inset borders
  std::string style = "S";
  std::vector<double> colour;
};

// Reads the border as it will be drawn. /BS wins over the older /Border array whenever it is
// present, even without a /W; its width is then 1.
Border BorderOf(Node& annot) {
  Border border;
  border.colour = MkColourOf(annot, "BC");
  double width = 1;
  if (Node* bs = fields::SubDict(annot, "BS")) {
    width = annot::NumberEntry(*bs, "W", 1);
    const std::string style = annot::NameEntry(*bs, "S");
    // Any other style name, or none, leaves the solid style.
    if (style == "D" || style == "B" || style == "I" || style == "U") border.style = style;
  } else if (Node* b = fields::ArrayEntry(annot, "Border"); b && b->items.size() >= 3) {
    double w = 1;
    // The third item of /Border is the width; the first two are corner radii, which are not used
    // here.
    if (b->NumberAt(2, w)) width = w;
  }
  // A negative or non-finite width falls back to 1, and the cap below stops a huge one from
  // pushing the stroke far beyond the frame.
  if (!std::isfinite(width) || width < 0) width = 1;
  width = std::min(width, 100.0);
  // Without a border colour no border is drawn, so it takes no room either and Padding() gives 1.
  if (border.colour.empty()) width = 0;
  // Beveled and inset borders have a line and, inside it, a bevel of equal width: /W 2 takes 4
  // units on each side. DrawBox() halves the width again to get the line.
  border.width = border.style == "B" || border.style == "I" ? 2 * width : width;
  return border;
}

// The box an appearance fills: the /BBox of the stream drawn again, else
// the rectangle's (sides swapped for a quarter turn).
struct Frame {
  double x = 0, y = 0, w = 0, h = 0;
};

int RotationOf(Node& annot) {
  Node* mk = fields::SubDict(annot, "MK");
  long long r = 0;
  if (!mk || !fields::WholeNumber(Entry(*mk, "R"), -36000, 36000, r)) return 0;
  // Brings any multiple of 90 into 0, 90, 180 or 270: -90 becomes 270 and 450 becomes 90. Other
  // angles give 0. StorePicture() relies on this when it uses r / 90 as an index from 0 to 3.
  r %= 360;
  if (r < 0) r += 360;
  return r % 90 == 0 ? static_cast<int>(r) : 0;
}

// Background and border of a frame: a rectangle, or a circle for radios.
void DrawBox(std::string& out, Node& annot, const Frame& f, bool round) {
  const std::vector<double> bg = MkColourOf(annot, "BG");
  const Border border = BorderOf(annot);
  auto circle = [&](double inset, const char* op) {
    // The radius comes from the shorter side and stops at 0, so a wide border on a small widget
    // cannot turn the circle inside out.
    const double cx = f.x + f.w / 2, cy = f.y + f.h / 2, r = std::max(0.0, std::min(f.w, f.h) / 2 - inset);
    // Distance of the control points for a quarter circle drawn as one Bezier curve; the four
    // curves below go counterclockwise from the rightmost point. For r = 10 it is 5.523.
    const double k = r * 0.5523;
    out += Num(cx + r) + " " + Num(cy) + " m\n";
    out += Num(cx + r) + " " + Num(cy + k) + " " + Num(cx + k) + " " + Num(cy + r) + " " + Num(cx) + " " + Num(cy + r) + " c\n";
    out += Num(cx - k) + " " + Num(cy + r) + " " + Num(cx - r) + " " + Num(cy + k) + " " + Num(cx - r) + " " + Num(cy) + " c\n";
    out += Num(cx - r) + " " + Num(cy - k) + " " + Num(cx - k) + " " + Num(cy - r) + " " + Num(cx) + " " + Num(cy - r) + " c\n";
    out += Num(cx + k) + " " + Num(cy - r) + " " + Num(cx + r) + " " + Num(cy - k) + " " + Num(cx + r) + " " + Num(cy) + " c\n";
    out += std::string(op) + "\n";
  };
  // The background goes first and fills the whole frame, so the border painted next covers its
  // edge.
  if (!bg.empty()) {
    out += ColourOperator(bg, false) + "\n";
    if (round) circle(0, "f");
    else out += Num(f.x) + " " + Num(f.y) + " " + Num(f.w) + " " + Num(f.h) + " re f\n";
  }
  if (border.width <= 0) return;
  // For beveled and inset borders the width counts line and bevel together; the stroked line is
  // half of it.
  const double line = border.style == "B" || border.style == "I" ? border.width / 2 : border.width;
  out += ColourOperator(border.colour, true) + "\n" + Num(line) + " w\n";
  if (border.style == "D") out += "[3] 0 d\n";
  if (round) {
    // A stroke lies half on each side of its path, so the path is moved in by half the line to
    // keep the outer edge on the frame. The "s" operator also closes the path.
    circle(line / 2, "s");
  } else if (border.style == "U") {
    out += Num(f.x) + " " + Num(f.y + line / 2) + " m " + Num(f.x + f.w) + " " + Num(f.y + line / 2) + " l S\n";
  } else {
    // In a frame of 100 by 20 at the origin with a line of 2 this writes "1 1 98 18 re"; the
    // stroke then covers 0 to 2 on each side.
    out += Num(f.x + line / 2) + " " + Num(f.y + line / 2) + " " + Num(f.w - line) + " " + Num(f.h - line) + " re S\n";
  }
  if ((border.style == "B" || border.style == "I") && !round) {
    // The bevel: a light (beveled) or grey (inset) upper left, a darker
    // lower right, inside the outer line.
    const double a = line, b = 2 * line;
    // Two L-shaped polygons fill the band between `a` and `b` from the frame's edge, meeting at
    // the upper right and lower left corners. With /W 1 the line covers 0 to 1 and the bevel 1 to
    // 2, which adds up to the border's width of 2.
    out += (border.style == "B" ? std::string("1 g\n") : std::string("0.5 g\n"));
    out += Num(f.x + a) + " " + Num(f.y + a) + " m " + Num(f.x + a) + " " + Num(f.y + f.h - a) + " l " +
           Num(f.x + f.w - a) + " " + Num(f.y + f.h - a) + " l " + Num(f.x + f.w - b) + " " + Num(f.y + f.h - b) +
           " l " + Num(f.x + b) + " " + Num(f.y + f.h - b) + " l " + Num(f.x + b) + " " + Num(f.y + b) + " l f\n";
    out += "0.75 g\n";
    out += Num(f.x + f.w - a) + " " + Num(f.y + f.h - a) + " m " + Num(f.x + f.w - a) + " " + Num(f.y + a) + " l " +
           Num(f.x + a) + " " + Num(f.y + a) + " l " + Num(f.x + b) + " " + Num(f.y + b) + " l " +
           Num(f.x + f.w - b) + " " + Num(f.y + b) + " l " + Num(f.x + f.w - b) + " " + Num(f.y + f.h - b) + " l f\n";
  }
}

// ---- Appearance streams ----

// A drawing: its content and the resources it uses.
struct Picture {
  std::string content;
  std::unique_ptr<Node> fonts;     // /Font, null for none
  std::unique_ptr<Node> xobjects;  // /XObject, null for none
};

// Puts the font under the name the content uses. The resource is moved, so a second call with the
// same FontUse adds nothing; the dictionary is created on first use so that pictures without text
// have no /Font.
void AddFont(ObjectStore& store, Picture& picture, FontUse& font) {
  if (!picture.fonts) picture.fonts = NewNode(store, NodeType::Dict);
  if (font.resource) PutEntry(*picture.fonts, font.name, std::move(font.resource));
}

// The stream an appearance entry holds (a single stream; for states, the
// state's), or null.
Node* StreamAt(Node& annot, const char* kind, const std::string* state) {
  Node* ap = fields::SubDict(annot, "AP");
  Node* entry = ap ? Entry(*ap, kind) : nullptr;
  // With a state the entry must be a dictionary of states; without one it must be the stream
  // itself. Any mismatch gives null, and the caller then makes a new stream.
  if (entry && state) entry = entry->type == NodeType::Dict ? Entry(*entry, *state) : nullptr;
  return entry && entry->type == NodeType::Stream ? entry : nullptr;
}

// The frame a drawing fills: the existing stream's /BBox, else the
// rectangle's size (swapped for a quarter turn).
Frame FrameOf(Node& annot, Node* existing) {
  Frame f;
  if (existing)
    if (Node* bbox = fields::ArrayEntry(*existing, "BBox"); bbox && bbox->items.size() == 4) {
      double c[4];
      bool ok = true;
      for (std::size_t i = 0; i < 4; ++i) ok = ok && bbox->NumberAt(i, c[i]) && std::isfinite(c[i]);
      if (ok) {
        // The corners of a /BBox may come in any order, so the lower left and the size are worked
        // out from both. Unlike a frame made from the rectangle, this one may start away from 0,
        // 0.
        f.x = std::min(c[0], c[2]), f.y = std::min(c[1], c[3]);
        f.w = std::fabs(c[2] - c[0]), f.h = std::fabs(c[3] - c[1]);
        return f;
      }
    }
  const QVX_Rect rect = annot::RectOf(annot);
  f.w = std::fabs(rect.x2 - rect.x1), f.h = std::fabs(rect.y2 - rect.y1);
  // A widget of 100 by 20 turned by 90 degrees is drawn in a frame of 20 by 100; the /Matrix set
  // by StorePicture() turns it back to fit the rectangle.
  if (RotationOf(annot) % 180 == 90) std::swap(f.w, f.h);
  return f;
}

// Writes a drawing into the existing stream (its /BBox and /Matrix kept) or
// a new one stored under the appearance entry.
void StorePicture(Node& annot, const char* kind, const std::string* state, Node* existing, const Frame& frame,
                  Picture picture) {
  Document& doc = nav::DocumentOfObject(annot);
  // Stored as they are: a few hundred bytes each, which compressing would
  // hardly shorten, at the price of a compressor's tables per stream.
  auto compressed = [&](std::string content) { return Encode(std::move(content), nullptr); };
  Node* stream = existing;
  if (!stream) {
    stream = &NodeOf(NewIndirectStream(doc, compressed(std::move(picture.content))));
    auto bbox = NewNode(doc, NodeType::Array);
    // The box starts at 0, 0, as does any frame FrameOf() makes from the rectangle.
    for (double v : {0.0, 0.0, frame.w, frame.h}) InsertItem(*bbox, bbox->items.size(), annot::Number(doc, v));
    PutEntry(*stream, "BBox", std::move(bbox));
    const int r = RotationOf(annot);
    // Rows for 0, 90, 180 and 270 degrees counterclockwise: the second sends (10, 0) to (0, 10).
    // No shift is needed, since a viewer fits the transformed /BBox to the annotation's rectangle.
    const double m[4][6] = {
        {1, 0, 0, 1, 0, 0}, {0, 1, -1, 0, 0, 0}, {-1, 0, 0, -1, 0, 0}, {0, -1, 1, 0, 0, 0}};
    const double* row = m[r / 90];
    PutEntry(*stream, "Matrix", objcalls::NumberList(doc, {row[0], row[1], row[2], row[3], row[4], row[5]}));
    Node* ap = fields::SubDict(annot, "AP");
    if (!ap) ap = PutEntry(annot, "AP", NewNode(doc, NodeType::Dict));
    if (state) {
      Node* states = Entry(*ap, kind);
      // A stream stored where the states belong is replaced by a dictionary; states already in a
      // dictionary stay beside the new one.
      if (!states || states->type != NodeType::Dict) states = PutEntry(*ap, kind, NewNode(doc, NodeType::Dict));
      PutEntry(*states, *state, annot::ReferenceTo(*stream));
    } else {
      PutEntry(*ap, kind, annot::ReferenceTo(*stream));
    }
  } else {
    // Only the data is replaced, so the object and the references to it remain valid. The frame
    // must come from this stream's /BBox, or the drawing would not match the box that is kept.
    StoreData(*stream, compressed(std::move(picture.content)));
  }
  PutEntry(*stream, "Type", nav::NameNode(doc, "XObject"));
  PutEntry(*stream, "Subtype", nav::NameNode(doc, "Form"));
  // Replaces the old resources completely, so the picture must bring every font and XObject its
  // content names.
  auto resources = NewNode(doc, NodeType::Dict);
  if (picture.fonts) PutEntry(*resources, "Font", std::move(picture.fonts));
  if (picture.xobjects) PutEntry(*resources, "XObject", std::move(picture.xobjects));
  PutEntry(*stream, "Resources", std::move(resources));
}

// ---- What a field draws ----

struct Context {
  Document* doc = nullptr;
  Node* widget = nullptr;
  fields::Field field;
  // False for screens and for widgets no field was found for. The type then stays kNoType unless
  // the caller sets it, and `field` must not be asked for values.
  bool has_field = false;
  DefaultAppearance da;
  Node* resources = nullptr;  // the form's /DR
  fields::FieldType type = fields::kNoType;
  std::uint32_t flags = 0;
};

Context ContextOf(Node& widget, const fields::Field* field) {
  Context c;
  c.widget = &widget;
  c.doc = &nav::DocumentOfObject(widget);
  Node* da = nullptr;
  if (field) {
    c.field = *field;
    c.has_field = true;
    c.type = field->Type();
    c.flags = field->Flags();
    // The widget's own /DA first, then the field's inherited one.
    da = Entry(widget, "DA");
    // A /DA of the wrong type on the widget counts as missing and does not hide the inherited one.
    if (!da || da->type != NodeType::String) da = field->Inherited("DA");
    c.resources = field->Inherited("DR");
  } else if (Node* form = fields::AcroForm(*c.doc)) {
    da = Entry(*form, "DA");
    c.resources = Entry(*form, "DR");
  }
  // With null here LoadFont() goes straight on to the form's own /DR.
  if (c.resources && c.resources->type != NodeType::Dict) c.resources = nullptr;
  if (da && da->type == NodeType::String) c.da = ReadDefaultAppearance(da->bytes);
  return c;
}

// Room between the frame and the text: the border as drawn plus 1, so a beveled border of /W 1
// gives 3.
double Padding(Node& widget) { return BorderOf(widget).width + 1; }

// Single-line text in a box: automatic size, quadding, vertical centring.
void DrawLine(std::string& out, const FontUse& font, const DefaultAppearance& da, const std::u32string& text,
              const Frame& inner, int quadding, double size) {
  if (text.empty()) return;
  const double width_units = WidthOf(font, text);
  if (size <= 0) {
    size = inner.h / 1.15;
    if (width_units > 0) size = std::min(size, inner.w * 1000 / width_units);
    size = std::max(size, 4.0);
  }
  double ascent = font.font->ascent, descent = font.font->descent;
  // Fonts without usable metrics get 800 and -200, which make a line exactly as high as the size.
  if (ascent <= 0) ascent = 800;
  if (descent >= 0) descent = -200;
  // Centres the span from descent to ascent and adds the descent back to reach the baseline. With
  // a height of 20, size 10 and metrics 800 and -200, that is (20 - 10) / 2 + 2 = 7 above the
  // bottom.
  const double y = inner.y + (inner.h - (ascent - descent) * size / 1000) / 2 - descent * size / 1000;
  const double w = width_units * size / 1000;
  double x = inner.x;
  if (quadding == 1) x = inner.x + (inner.w - w) / 2;
  else if (quadding == 2) x = inner.x + inner.w - w;
  // The colour stays set after ET, so callers wrap this in q and Q to keep it from what they draw
  // next.
  out += "BT\n/" + font.name + " " + Num(size) + " Tf\n" + da.colour + "\n" + Num(x) + " " + Num(y) + " Td\n" +
         HexString(font, text) + " Tj\nET\n";
}

// 0 is left, 1 centred, 2 right. An own /Q on the widget hides the inherited one even if its value
// is out of range, which then reads as 0.
int QuaddingOf(const Context& c) {
  long long q = 0;
  Node* value = c.has_field ? c.field.Inherited("Q") : nullptr;
  if (Node* own = Entry(*c.widget, "Q")) value = own;
  return fields::WholeNumber(value, 0, 2, q) ? static_cast<int>(q) : 0;
}

// The value as text. For an array, as a list with several selections has, it is the first string.
// Needs a context with a field.
std::u16string ValueTextOf(const Context& c) {
  Node* v = c.field.Inherited("V");
  if (!v) return {};
  if (v->type == NodeType::Array) {
    for (auto& item : v->items)
      if (Visible(*item).type == NodeType::String) return fields::TextOfString(Visible(*item));
    return {};
  }
  return v->type == NodeType::String ? fields::TextOfString(*v) : fields::ValueText(v);
}

// The clip of the inner box and the marked-content frame of variable text.
void BeginVariableText(std::string& out, const Frame& inner) {
  // "W n" makes the rectangle the clip without painting it. The q opened here is closed by
  // EndVariableText(), so the two must be called as a pair.
  out += "/Tx BMC\nq\n" + Num(inner.x) + " " + Num(inner.y) + " " + Num(inner.w) + " " + Num(inner.h) + " re W n\n";
}

void EndVariableText(std::string& out) { out += "Q\nEMC\n"; }

// Shrinks a frame on all sides. Sizes stop at 0, so later divisions of the box never see a
// negative width or height.
Frame Inner(const Frame& f, double padding) {
  return Frame{f.x + padding, f.y + padding, std::max(0.0, f.w - 2 * padding), std::max(0.0, f.h - 2 * padding)};
}

// Draws one of three layouts: comb cells, wrapped lines or a single line. Box and border come
// before the clip is set, because they lie outside the inner box.
void DrawText(Context& c, Picture& picture, const Frame& frame) {
  FontUse font = LoadFont(*c.doc, c.resources, c.da.font, "Helvetica");
  std::string& out = picture.content;
  DrawBox(out, *c.widget, frame, false);
  const double padding = Padding(*c.widget);
  const Frame inner = Inner(frame, padding);
  std::u32string text = Characters(ValueTextOf(c));
  if (c.flags & fields::Bit(14)) {  // password: one "*" a character
    // Replaces the text before anything is measured or written, so the real value never reaches
    // the content stream. A bullet is used if the font has one.
    text = std::u32string(text.size(), font.Has(U'\u2022') ? U'\u2022' : U'*');
  }
  text = Showable(font, text);
  const int quadding = QuaddingOf(c);
  BeginVariableText(out, inner);
  long long max_len = -1;
  fields::WholeNumber(c.field.Inherited("MaxLen"), 1, 1e9, max_len);
  const bool multiline = c.flags & fields::kMultiline;
  // Comb cells need a positive /MaxLen to divide by, and are not used for multiline or password
  // fields.
  const bool comb = (c.flags & fields::Bit(25)) && !multiline && !(c.flags & fields::Bit(14)) && max_len > 0;
  if (comb) {
    // Cells divide the whole frame, not the inner box. With a frame of 100 and /MaxLen 10 each is
    // 10 wide; a third character 5 wide starts at 20 + (10 - 5) / 2 = 22.5.
    const double cell = frame.w / static_cast<double>(max_len);
    double size = c.da.size;
    // The automatic size looks at the height alone, since each character has a cell of its own.
    if (size <= 0) size = std::max(4.0, inner.h / 1.15);
    double ascent = font.font->ascent > 0 ? font.font->ascent : 800;
    double descent = font.font->descent < 0 ? font.font->descent : -200;
    const double y = inner.y + (inner.h - (ascent - descent) * size / 1000) / 2 - descent * size / 1000;
    out += "BT\n/" + font.name + " " + Num(size) + " Tf\n" + c.da.colour + "\n";
    // Characters beyond /MaxLen have no cell and are not drawn.
    for (std::size_t i = 0; i < text.size() && i < static_cast<std::size_t>(max_len); ++i) {
      const std::u32string one(1, text[i]);
      const double x = frame.x + cell * static_cast<double>(i) + (cell - WidthOf(font, one) * size / 1000) / 2;
      // Tm sets an absolute position, so the advance of one character does not shift the next.
      out += "1 0 0 1 " + Num(x) + " " + Num(y) + " Tm " + HexString(font, one) + " Tj\n";
    }
    out += "ET\n";
  } else if (multiline) {
    double size = c.da.size;
    std::vector<std::u32string> lines;
    if (size <= 0) {
      // Tries 12, 11.5 and so on until the wrapped lines fit the height. If 4.5 still does not
      // fit, the loop ends at 4, which is used without a test.
      for (size = 12; size > 4; size -= 0.5) {
        lines = Wrap(font, text, size, inner.w);
        if (static_cast<double>(lines.size()) * 1.15 * size <= inner.h) break;
      }
    }
    // Wrapped again because the size may be a fixed one, or the 4 at which the loop ended without
    // wrapping.
    lines = Wrap(font, text, size, inner.w);
    // Wrap() returns one empty line for empty text, which would write a useless operator.
    if (text.empty()) lines.clear();
    const double ascent = font.font->ascent > 0 ? font.font->ascent : 800;
    // The first baseline is placed so that the ascent touches the top of the inner box.
    double y = inner.y + inner.h - ascent * size / 1000;
    out += "BT\n/" + font.name + " " + Num(size) + " Tf\n" + c.da.colour + "\n";
    for (const std::u32string& line : lines) {
      if (y + ascent * size / 1000 < inner.y) break;  // below the box: not drawn
      const double w = WidthOf(font, line) * size / 1000;
      const double x = quadding == 1 ? inner.x + (inner.w - w) / 2 : quadding == 2 ? inner.x + inner.w - w : inner.x;
      out += "1 0 0 1 " + Num(x) + " " + Num(y) + " Tm " + HexString(font, line) + " Tj\n";
      y -= 1.15 * size;
    }
    out += "ET\n";
  } else {
    std::u32string line;
    // A single-line field shows line breaks as spaces, one for each character, so a CR LF pair
    // gives two.
    for (char32_t ch : text) line.push_back(ch == U'\r' || ch == U'\n' ? U' ' : ch);
    DrawLine(out, font, c.da, line, inner, quadding, c.da.size);
  }
  EndVariableText(out);
  AddFont(*c.doc, picture, font);
}

// A choice's options: (export value, display text).
std::vector<std::pair<std::u16string, std::u16string>> Options(const Context& c) {
  std::vector<std::pair<std::u16string, std::u16string>> out;
  Node* opt = c.field.Inherited("Opt");
  if (!opt || opt->type != NodeType::Array) return out;
  for (auto& item : opt->items) {
    Node& o = Visible(*item);
    // A plain string is both the export value and the text shown.
    if (o.type == NodeType::String) {
      const std::u16string t = fields::TextOfString(o);
      out.emplace_back(t, t);
    } else if (o.type == NodeType::Array && o.items.size() >= 2 && Visible(*o.items[0]).type == NodeType::String &&
               Visible(*o.items[1]).type == NodeType::String) {
      out.emplace_back(fields::TextOfString(Visible(*o.items[0])), fields::TextOfString(Visible(*o.items[1])));
    } else {
      // An option of the wrong form still takes a place, so that the indices in /I and /TI point
      // to the right rows.
      out.emplace_back(std::u16string(), std::u16string());
    }
  }
  return out;
}

void DrawChoice(Context& c, Picture& picture, const Frame& frame) {
  if (c.flags & fields::kCombo) {
    const std::u16string value = ValueTextOf(c);
    std::u16string shown = value;
    // The value holds the export value, so its display text is looked up. A value not among the
    // options, such as one typed by the user, is shown as it is.
    for (auto& [exported, display] : Options(c))
      if (exported == value) {
        shown = display;
        break;
      }
    FontUse font = LoadFont(*c.doc, c.resources, c.da.font, "Helvetica");
    std::string& out = picture.content;
    DrawBox(out, *c.widget, frame, false);
    const Frame inner = Inner(frame, Padding(*c.widget));
    BeginVariableText(out, inner);
    DrawLine(out, font, c.da, Showable(font, Characters(shown)), inner, QuaddingOf(c), c.da.size);
    EndVariableText(out);
    AddFont(*c.doc, picture, font);
    return;
  }
  // A list box: the rows from /TI down, the selected ones on a highlight.
  FontUse font = LoadFont(*c.doc, c.resources, c.da.font, "Helvetica");
  std::string& out = picture.content;
  DrawBox(out, *c.widget, frame, false);
  const Frame inner = Inner(frame, Padding(*c.widget));
  const auto options = Options(c);
  std::vector<bool> selected(options.size(), false);
  // The selected indices in /I win over the value when present. They can tell apart options with
  // the same export value, while matching by /V selects all of those.
  if (Node* indices = fields::ArrayEntry(*c.field.dict, "I")) {
    for (auto& item : indices->items) {
      long long i = -1;
      // Out-of-range indices are ignored; with no options the upper limit is -1 and none passes.
      if (fields::WholeNumber(&Visible(*item), 0, static_cast<double>(options.size()) - 1, i)) selected[i] = true;
    }
  } else if (Node* v = c.field.Inherited("V")) {
    std::vector<std::u16string> values;
    if (v->type == NodeType::String) values.push_back(fields::TextOfString(*v));
    if (v->type == NodeType::Array)
      for (auto& item : v->items)
        if (Visible(*item).type == NodeType::String) values.push_back(fields::TextOfString(Visible(*item)));
    for (std::size_t i = 0; i < options.size(); ++i)
      selected[i] = std::find(values.begin(), values.end(), options[i].first) != values.end();
  }
  long long top = 0;
  // A first row past the last option draws an empty box, as the loop below does not start.
  fields::WholeNumber(Entry(*c.field.dict, "TI"), 0, 1e9, top);
  const double size = c.da.size > 0 ? c.da.size : 12;
  const double row = 1.15 * size;
  const int quadding = QuaddingOf(c);
  BeginVariableText(out, inner);
  double y = inner.y + inner.h;
  // Text is gathered here while highlights go to `out` at once: rectangles may not be drawn
  // between BT and ET, and they must lie under the text.
  std::string text;
  // Rows at least half inside the box.
  for (std::size_t i = static_cast<std::size_t>(top); i < options.size() && y - row / 2 > inner.y; ++i, y -= row) {
    // `y` is the top of the row. With an inner height of 30 and rows of 11.5 the tops are 30, 18.5
    // and 7; the third is drawn because 7 - 5.75 is above 0, a fourth is not.
    if (selected[i])
      out += "0.6 0.75 0.86 rg\n" + Num(frame.x + 1) + " " + Num(y - row) + " " + Num(frame.w - 2) + " " + Num(row) +
             " re f\n";
    const std::u32string shown = Showable(font, Characters(options[i].second));
    const double w = WidthOf(font, shown) * size / 1000;
    const double x = quadding == 1 ? inner.x + (inner.w - w) / 2 : quadding == 2 ? inner.x + inner.w - w : inner.x;
    // The baseline sits a quarter of the size above the row's bottom, leaving room for descenders.
    text += "1 0 0 1 " + Num(x) + " " + Num(y - row + 0.25 * size) + " Tm " + HexString(font, shown) + " Tj\n";
  }
  out += "BT\n/" + font.name + " " + Num(size) + " Tf\n" + c.da.colour + "\n" + text + "ET\n";
  EndVariableText(out);
  AddFont(*c.doc, picture, font);
}

// ---- Buttons ----

// The on state of a check box or radio widget: its appearance's, else
// "Yes" for a check box and its index among the field's widgets for a radio.
std::string OnState(Context& c) {
  std::vector<std::string> states = fields::StatesOf(*c.widget);
  if (!states.empty()) return states.front();
  if (c.type == fields::kRadio && c.has_field) {
    const std::vector<Node*> widgets = c.field.Widgets();
    for (std::size_t i = 0; i < widgets.size(); ++i)
      if (widgets[i] == c.widget) return std::to_string(i);
  }
  return "Yes";
}

void DrawCheck(Context& c, bool on, Picture& picture, const Frame& frame) {
  const bool round = c.type == fields::kRadio;
  std::string& out = picture.content;
  DrawBox(out, *c.widget, frame, round);
  // The off state is the box alone.
  if (!on) return;
  // The mark always uses ZaDb, whatever font the default appearance names; only the colour is
  // taken from there.
  FontUse font = LoadFont(*c.doc, c.resources, "ZaDb", "ZapfDingbats");
  std::u16string caption = MkText(*c.widget, "CA");
  // In ZapfDingbats "l" is a filled circle and "4" a check mark. The first character of the /CA
  // caption replaces them.
  char32_t symbol = round ? U'l' : U'4';
  if (!caption.empty()) symbol = Characters(caption)[0];
  // ZapfDingbats' codes are its characters' bytes.
  const double padding = Padding(*c.widget);
  const Frame inner = Inner(frame, padding);
  // A size given for another font says nothing about the symbol, so it counts only when /DA names
  // the same font.
  double size = c.da.size > 0 && c.da.font == font.name ? c.da.size : 0;
  // At least 1, so that the division below cannot be by zero.
  const double w = std::max(font.font->Width(static_cast<std::uint32_t>(symbol)), 1.0);
  // 80 percent of the largest size that fits: in an inner box of 10 by 10 with a symbol 846 wide,
  // min(11.82, 10) * 0.8 = 8.
  if (size <= 0) size = std::max(1.0, std::min(inner.w * 1000 / w, inner.h / 1.0) * 0.8);
  const double x = inner.x + (inner.w - w * size / 1000) / 2;
  const double y = inner.y + (inner.h - 0.7 * size) / 2;
  static const char* const kHex = "0123456789ABCDEF";
  // The symbol is written as one byte: "4" gives <34> and "l" gives <6C>.
  std::string hex = "<";
  hex += kHex[(symbol >> 4) & 15];
  hex += kHex[symbol & 15];
  hex += ">";
  out += "q\n" + c.da.colour + "\nBT\n/" + font.name + " " + Num(size) + " Tf\n" + Num(x) + " " + Num(y) + " Td\n" +
         hex + " Tj\nET\nQ\n";
  AddFont(*c.doc, picture, font);
}

// Adds the missing on and off appearances, then sets /AS. OnState() must run first, while it still
// sees only the states the widget came with.
void DrawCheckStates(Context& c) {
  const std::string on = OnState(c);
  for (const std::string& state : {on, std::string("Off")}) {
    if (StreamAt(*c.widget, "N", &state)) continue;  // drawn already: it stays
    Picture picture;
    const Frame frame = FrameOf(*c.widget, nullptr);
    DrawCheck(c, state != "Off", picture, frame);
    StorePicture(*c.widget, "N", &state, nullptr, frame, std::move(picture));
  }
  // /AS follows the value.
  Node* v = c.has_field ? c.field.Inherited("V") : nullptr;
  const std::string value = v && v->type == NodeType::Name ? v->bytes : std::string("Off");
  // A value that names another widget's state turns this one off: in a group with the value /1,
  // the button whose on state is 0 gets Off.
  const std::string as = value == on ? on : "Off";
  // Written only on a change, so an unchanged widget's /AS is left alone.
  if (annot::NameEntry(*c.widget, "AS") != as) PutEntry(*c.widget, "AS", nav::NameNode(*c.doc, as));
}

// An icon placed in a box by the icon fit (/IF) of /MK.
void PlaceIcon(Context& c, Picture& picture, Node& icon, const Frame& box, const std::string& name) {
  double bw = 0, bh = 0;
  if (Node* bbox = fields::ArrayEntry(icon, "BBox"); bbox && bbox->items.size() == 4) {
    double v[4];
    bool ok = true;
    for (std::size_t i = 0; i < 4; ++i) ok = ok && bbox->NumberAt(i, v[i]) && std::isfinite(v[i]);
    if (ok) bw = std::fabs(v[2] - v[0]), bh = std::fabs(v[3] - v[1]);
  }
  // An icon without a usable /BBox, or a box with no room, draws nothing; the scales below divide
  // by the icon's size.
  if (bw <= 0 || bh <= 0 || box.w <= 0 || box.h <= 0) return;
  Node* mk = fields::SubDict(*c.widget, "MK");
  Node* fit = mk ? fields::SubDict(*mk, "IF") : nullptr;
  // "A" scales always, "B" only an icon bigger than the box, "S" only a smaller one and "N" never.
  // Other names act like "A".
  const std::string sw = fit ? annot::NameEntry(*fit, "SW") : "A";
  const bool anamorphic = fit && annot::NameEntry(*fit, "S") == "A";
  // Shares of the leftover space to the left and below: 0.5 and 0.5 centre the icon. A bad number
  // keeps its default without affecting the other.
  double ax = 0.5, ay = 0.5;
  if (Node* a = fit ? fields::ArrayEntry(*fit, "A") : nullptr; a && a->items.size() == 2) {
    double h = 0.5, v = 0.5;
    if (a->NumberAt(0, h) && std::isfinite(h) && h >= 0 && h <= 1) ax = h;
    if (a->NumberAt(1, v) && std::isfinite(v) && v >= 0 && v <= 1) ay = v;
  }
  double sx = box.w / bw, sy = box.h / bh;
  // Proportional scaling uses the smaller factor so that both sides fit: a 20 by 20 icon in a 40
  // by 20 box keeps its size and moves right by (40 - 20) * 0.5 = 10.
  if (!anamorphic) sx = sy = std::min(sx, sy);
  const bool bigger = bw > box.w || bh > box.h, smaller = bw < box.w && bh < box.h;
  if (sw == "N" || (sw == "B" && !bigger) || (sw == "S" && !smaller)) sx = sy = 1;
  const double x = box.x + (box.w - bw * sx) * ax, y = box.y + (box.h - bh * sy) * ay;
  // The clip cuts an icon left at its own size that is larger than the box, and the q and Q pair
  // undoes clip and scale for the caption.
  picture.content += "q\n" + Num(box.x) + " " + Num(box.y) + " " + Num(box.w) + " " + Num(box.h) + " re W n\n" +
                     Num(sx) + " 0 0 " + Num(sy) + " " + Num(x) + " " + Num(y) + " cm\n/" + name + " Do\nQ\n";
  if (!picture.xobjects) picture.xobjects = NewNode(*c.doc, NodeType::Dict);
  // The icon is referred to, not copied, so the appearance shows later changes to it.
  PutEntry(*picture.xobjects, name, annot::ReferenceTo(icon));
}

// A push button's (or screen's) appearance of one kind: caption and icon
// placed by /TP inside the border (the whole frame with /FB).
void DrawPush(Context& c, const char* caption_key, const char* icon_key, Picture& picture, const Frame& frame) {
  std::string& out = picture.content;
  DrawBox(out, *c.widget, frame, false);
  Node* mk = fields::SubDict(*c.widget, "MK");
  Node* icon = mk ? Entry(*mk, icon_key) : nullptr;
  if (icon && icon->type != NodeType::Stream) icon = nullptr;
  const std::u32string caption_text = Characters(MkText(*c.widget, caption_key));
  // 0 shows the caption alone and 1 the icon alone; 2 to 6 place them together. A missing or
  // invalid /TP means 0.
  long long relation = 0;
  if (mk) fields::WholeNumber(Entry(*mk, "TP"), 0, 6, relation);
  Node* fit = mk ? fields::SubDict(*mk, "IF") : nullptr;
  const bool full = fit && annot::BoolEntry(*fit, "FB", false);
  const Frame inner = Inner(frame, Padding(*c.widget));
  const bool show_icon = icon && relation != 0, show_caption = !caption_text.empty() && relation != 1;
  // /FB gives the icon the whole frame. When a caption is placed beside it, the cases below set
  // both boxes from the inner one instead.
  Frame icon_box = full ? frame : inner, caption_box = inner;
  FontUse font = LoadFont(*c.doc, c.resources, c.da.font, "Helvetica");
  const std::u32string caption = Showable(font, caption_text);
  double size = c.da.size;
  if (show_icon && show_caption) {
    // Automatic size counts as 12 for dividing the box; DrawLine() then picks the real size from
    // the part the caption gets.
    const double line = (size > 0 ? size : 12) * 1.15;
    switch (relation) {
      case 2:  // caption below the icon
        // In an inner box of 100 by 40 with size 10, the caption takes the lower 11.5 and the icon
        // the 28.5 above.
        caption_box = Frame{inner.x, inner.y, inner.w, std::min(line, inner.h)};
        icon_box = Frame{inner.x, inner.y + caption_box.h, inner.w, inner.h - caption_box.h};
        break;
      case 3:  // above
        caption_box = Frame{inner.x, inner.y + inner.h - std::min(line, inner.h), inner.w, std::min(line, inner.h)};
        icon_box = Frame{inner.x, inner.y, inner.w, inner.h - caption_box.h};
        break;
      case 4:    // caption right of the icon
      case 5: {  // left
        // The caption gets its own width plus 2 to spare, but at most half the box, so the icon
        // keeps the other half.
        const double cw = std::min(inner.w / 2, WidthOf(font, caption) * (size > 0 ? size : 12) / 1000 + 2);
        const double iw = inner.w - cw;
        caption_box = Frame{relation == 4 ? inner.x + iw : inner.x, inner.y, cw, inner.h};
        icon_box = Frame{relation == 4 ? inner.x : inner.x + cw, inner.y, iw, inner.h};
        break;
      }
      default: break;  // over the icon: both fill the box
    }
  }
  // The icon comes first, so that a caption placed over it stays visible.
  if (show_icon) PlaceIcon(c, picture, *icon, icon_box, "FRM");
  if (show_caption) {
    out += "q\n";
    DrawLine(out, font, c.da, caption, caption_box, 1, size);
    out += "Q\n";
    AddFont(*c.doc, picture, font);
  }
}

void DrawPushKinds(Context& c) {
  Node* mk = fields::SubDict(*c.widget, "MK");
  struct Kind {
    const char* key;
    const char* caption;
    const char* icon;
  };
  // Normal, rollover and down appearances, each with its own caption and icon keys in /MK.
  for (const Kind kind : {Kind{"N", "CA", "I"}, Kind{"R", "RC", "RI"}, Kind{"D", "AC", "IX"}}) {
    // Rollover and down are drawn only if /MK gives them something of their own; the normal one is
    // drawn in any case.
    if (std::string_view(kind.key) != "N" && !(mk && (Entry(*mk, kind.caption) || Entry(*mk, kind.icon)))) continue;
    // Unlike check box states, an existing stream is drawn again, in its own /BBox.
    Node* existing = StreamAt(*c.widget, kind.key, nullptr);
    const Frame frame = FrameOf(*c.widget, existing);
    Picture picture;
    DrawPush(c, kind.caption, kind.icon, picture, frame);
    StorePicture(*c.widget, kind.key, nullptr, existing, frame, std::move(picture));
  }
}

void Draw(Context& c) {
  switch (c.type) {
    case fields::kCheck:
    case fields::kRadio: DrawCheckStates(c); return;
    case fields::kButton: DrawPushKinds(c); return;
    case fields::kText:
    case fields::kChoice: {
      Node* existing = StreamAt(*c.widget, "N", nullptr);
      const Frame frame = FrameOf(*c.widget, existing);
      Picture picture;
      if (c.type == fields::kText) DrawText(c, picture, frame);
      else DrawChoice(c, picture, frame);
      StorePicture(*c.widget, "N", nullptr, existing, frame, std::move(picture));
      return;
    }
    // Widgets without a field also arrive here, since their type is kNoType. They get the box and
    // border alone, and only if they have no /AP.
    default: {
      // Signatures and fields without a type: an appearance they have stays.
      if (fields::SubDict(*c.widget, "AP")) return;
      const Frame frame = FrameOf(*c.widget, nullptr);
      Picture picture;
      DrawBox(picture.content, *c.widget, frame, false);
      StorePicture(*c.widget, "N", nullptr, nullptr, frame, std::move(picture));
      return;
    }
  }
}

}  // namespace

void DrawWidget(const fields::Field& field, Node& widget) {
  Context c = ContextOf(widget, &field);
  Draw(c);
}

// Each widget is drawn on its own, as size, colours and border can differ between widgets that
// share a value.
void DrawField(const fields::Field& field) {
  for (Node* widget : field.Widgets()) DrawWidget(field, *widget);
}

void DrawForm(Document& doc) {
  fields::KeepTrees keep(doc);
  fields::Tree& tree = fields::FormTree(doc);
  // Copied, and the tree asked for again at each step, because drawing changes the document while
  // this loop runs.
  const std::vector<std::uint32_t> terminals = tree.terminals;
  for (std::uint32_t entry : terminals) DrawField(fields::FieldAt(doc, fields::FormTree(doc), entry));
  // The flag asks viewers to build appearances themselves. It is removed last, so that a failure
  // while drawing leaves it in place.
  if (Node* form = fields::AcroForm(doc)) EraseEntry(*form, "NeedAppearances");
}

void DrawScreen(Node& screen) {
  Context c = ContextOf(screen, nullptr);
  // A screen has no field type of its own; it is drawn like a push button from its /MK, with the
  // font and colour of the form's /DA if there is a form.
  c.type = fields::kButton;
  DrawPushKinds(c);
}

// Redraws an annotation according to its type. False means the type is not one drawn here and
// nothing was changed.
bool Refresh(Node& annot, int type) {
  if (type == annot::kScreen) {
    DrawScreen(annot);
    return true;
  }
  if (type != annot::kWidget) return false;
  fields::Field field;
  if (FieldOfWidget(annot, field)) {
    DrawWidget(field, annot);
  } else {
    // A widget that belongs to no field is drawn with the form's defaults through the last case of
    // Draw().
    Context c = ContextOf(annot, nullptr);
    Draw(c);
  }
  return true;
}

}  // namespace qvx::widgets
