/*
 * Reads a PDF font dictionary once into a FontDict, then answers questions about character codes
 * from the stored result. The load functions fix the type, encoding and metrics first. Text then
 * passes through Split, which cuts a string into codes, and the lookups take those codes: Width,
 * VerticalMetrics and Unicode. Simple fonts index a 256-entry table of glyph names and a width
 * array. The others turn the code into a CID and search sorted width ranges. Load order matters,
 * because later steps use the type, standard font index, font matrix and missing width set by
 * earlier ones.
 */
#include "FontDicts.h"

#include <algorithm>
#include <cmath>

#include "DictRead.h"

namespace qvx::fonts {
namespace {

using dict::Get;

// A CMap stream's CMap, with the streams it uses (a few levels).
CMap StreamCMap(Node& stream, int depth) {
  // Depth starts at 0 and links are followed only below 4, so at most five streams are read and a
  // CMap that refers back to itself still ends. A stream named by /UseCMap is merged in, while a
  // plain name is only kept in use_name for LoadType0 to interpret.
  bool complete = false;
  CMap map = CMap::Parse(dict::Decoded(stream, FontDict::kMaxCMapBytes, complete));
  if (depth < 4) {
    Node* used = Get(&stream, "UseCMap");
    if (dict::IsStream(used)) map.Use(StreamCMap(*used, depth + 1));
    else if (!dict::Name(used).empty() && map.use_name.empty()) map.use_name = std::string(dict::Name(used));
  }
  double wmode = 0;
  // Only the value 1 changes anything; any other /WMode leaves the flag the map already has.
  if (dict::Number(Get(&stream, "WMode"), wmode) && wmode == 1) map.vertical = true;
  return map;
}

// All or nothing: one entry that is not a number gives the whole fallback, never a mix of file and
// default values.
std::array<double, 6> MatrixOf(Node* array, std::array<double, 6> fallback) {
  if (!dict::IsArray(array) || array->items.size() != 6) return fallback;
  std::array<double, 6> m{};
  for (std::size_t i = 0; i < 6; ++i)
    if (!dict::Number(array->items[i].get(), m[i])) return fallback;
  return m;
}

// Puts the corners in order, so [100 700 0 -200] becomes [0 -200 100 700]. On failure `box` is
// left untouched, which LoadDescriptor relies on to keep its zero box.
bool BoxOf(Node* array, std::array<double, 4>& box) {
  if (!dict::IsArray(array) || array->items.size() != 4) return false;
  std::array<double, 4> b{};
  for (std::size_t i = 0; i < 4; ++i)
    if (!dict::Number(array->items[i].get(), b[i])) return false;
  box = {std::min(b[0], b[2]), std::min(b[1], b[3]), std::max(b[0], b[2]), std::max(b[1], b[3])};
  return true;
}

}  // namespace

std::shared_ptr<const FontDict> FontDict::Load(Node& node) {
  auto font = std::make_shared<FontDict>();
  Node* dict = dict::Resolved(&node);
  // The early return leaves the member defaults: a simple Type1 font with no glyph names, so its
  // widths are 0 and Unicode gives U+FFFD.
  if (!dict::IsDict(dict) && !dict::IsStream(dict)) return font;
  font->dict = token::From(Publish(*dict));
  // Must be set before LoadSimple, which finds the standard font by this name.
  font->base_font = std::string(dict::Name(Get(dict, "BaseFont")));
  const std::string_view subtype = dict::Name(Get(dict, "Subtype"));
  if (subtype == "Type0") {
    font->type = FontType::Type0;
    font->simple = false;
    font->LoadType0(*dict);
  } else {
    if (subtype == "TrueType") font->type = FontType::TrueType;
    else if (subtype == "MMType1") font->type = FontType::MMType1;
    else if (subtype == "Type3") font->type = FontType::Type3;
    font->LoadSimple(*dict);
  }
  font->LoadToUnicode(*dict);
  return font;
}

void FontDict::LoadSimple(Node& dict) {
  // Type3 keeps -1 even if its /BaseFont matches a standard font, so no standard metrics replace
  // those of its own glyphs.
  if (type != FontType::Type3) standard = StandardFontIndex(base_font);
  if (type == FontType::Type3) {
    font_matrix = MatrixOf(Get(&dict, "FontMatrix"), font_matrix);
    if (Node* procs = Get(&dict, "CharProcs"); dict::IsDict(procs)) char_procs = token::From(Publish(*procs));
    if (Node* res = Get(&dict, "Resources"); dict::IsDict(res)) resources = token::From(Publish(*res));
  }
  // Comes after the font matrix and the standard index, which it uses, and before the widths,
  // which take missing_width as their default.
  LoadDescriptor(Get(&dict, "FontDescriptor"), &dict);

  // The encoding: a base (named, else the font's own for the symbol fonts,
  // else the standard one) with /Differences over it.
  BaseEncoding base = BaseEncoding::Standard;
  if (standard == kSymbolFont) base = BaseEncoding::Symbol;
  if (standard == kZapfDingbatsFont) base = BaseEncoding::ZapfDingbats;
  // Type3 glyph names are keys into the font's own /CharProcs (see CharProc), so the standard
  // encoding is not assumed for them.
  if (type == FontType::Type3) base = BaseEncoding::None;
  Node* encoding = Get(&dict, "Encoding");
  Node* diffs = nullptr;
  if (!dict::Name(encoding).empty()) {
    const BaseEncoding named = EncodingByName(dict::Name(encoding));
    // An encoding name that is not recognised keeps the base chosen above instead of clearing it.
    if (named != BaseEncoding::None) base = named;
  } else if (dict::IsDict(encoding)) {
    const BaseEncoding named = EncodingByName(dict::Name(Get(encoding, "BaseEncoding")));
    if (named != BaseEncoding::None) base = named;
    diffs = Get(encoding, "Differences");
  }
  for (int code = 0; code < 256; ++code) names[static_cast<std::size_t>(code)] = EncodingGlyph(base, code);
  if (dict::IsArray(diffs)) {
    // `names` will hold c_str() pointers into these strings, so the vector must not reallocate
    // once they are taken. Reserving for each item and storing the names before the second pass
    // ensures that. For the same reason a copied FontDict would still point into the strings of
    // its source.
    differences.reserve(diffs->items.size());
    for (const auto& item : diffs->items)
      if (!dict::Name(item.get()).empty()) differences.emplace_back(dict::Name(item.get()));
    std::size_t next = 0;
    // With [65 /A /B 300 /C], A goes to 65 and B to 66. 300 is out of range and sets code to -1,
    // so C is dropped, as are names before the first number. Dropped names still advance `next`,
    // which keeps it in step with the first pass.
    int code = -1;
    for (const auto& item : diffs->items) {
      double number = 0;
      if (dict::Number(item.get(), number)) {
        code = number >= 0 && number <= 255 ? static_cast<int>(number) : -1;
      } else if (!dict::Name(item.get()).empty()) {
        const std::string& name = differences[next++];
        if (code >= 0 && code <= 255) names[static_cast<std::size_t>(code)] = name.c_str();
        if (code >= 0) code = code < 256 ? code + 1 : -1;
      }
    }
  }

  // Widths.
  Node* array = Get(&dict, "Widths");
  double first = 0;
  if (dict::IsArray(array) && dict::Number(Get(&dict, "FirstChar"), first) && first >= 0 && first <= 255) {
    has_widths = true;
    first_char = static_cast<int>(first);
    // Cuts the array so that no index passes code 255: /FirstChar 250 with 20 widths keeps 6.
    const std::size_t count = std::min<std::size_t>(array->items.size(), static_cast<std::size_t>(256 - first_char));
    widths.resize(count, missing_width);
    for (std::size_t i = 0; i < count; ++i) widths[i] = dict::NumberOr(array->items[i].get(), missing_width);
  }
  if (type == FontType::Type3) {
    // Glyph space to text space: the widths and boxes in thousandths of text space.
    const double scale = font_matrix[0] * 1000;
    // A matrix scale of 0.01 gives a factor of 10, so a glyph width of 50 becomes 500.
    // missing_width is scaled only after it has served as the unscaled default for the entries.
    for (double& w : widths) w *= scale;
    missing_width *= scale;
  }
}

void FontDict::LoadDescriptor(Node* descriptor, Node* font) {
  std::array<double, 4> box{0, 0, 0, 0};
  bool have_box = false;
  double a = 0, d = 0;
  bool have_a = false, have_d = false;
  if (dict::IsDict(descriptor)) {
    have_box = BoxOf(Get(descriptor, "FontBBox"), box);
    // An /Ascent or /Descent of 0 counts as absent, so the fallbacks below apply.
    have_a = dict::Number(Get(descriptor, "Ascent"), a) && a != 0;
    have_d = dict::Number(Get(descriptor, "Descent"), d) && d != 0;
    missing_width = dict::NumberOr(Get(descriptor, "MissingWidth"), 0);
    const double flags = dict::NumberOr(Get(descriptor, "Flags"), 0);
    // The range is checked first because converting a double that does not fit in 32 bits is
    // undefined behaviour.
    symbolic = flags >= 0 && flags < 4294967296.0 && (static_cast<std::uint32_t>(flags) & 4u) != 0;
  }
  if (type == FontType::Type3) {
    std::array<double, 4> glyph_box{0, 0, 0, 0};
    if (BoxOf(Get(font, "FontBBox"), glyph_box)) {
      // The box through the font matrix's scale, in thousandths of text space.
      const double sx = font_matrix[0] * 1000, sy = font_matrix[3] * 1000;
      box = {glyph_box[0] * sx, glyph_box[1] * sy, glyph_box[2] * sx, glyph_box[3] * sy};
      // A negative matrix scale swaps the corners, so they are put in order again after scaling.
      box = {std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]), std::max(box[1], box[3])};
      have_box = true;
    }
    // Type3 ignores the descriptor's values; as `standard` is -1 here, ascent and descent come
    // from the top and bottom of the box.
    have_a = have_d = false;
  }
  if (!have_box && standard >= 0) {
    const StandardFontMetrics& m = StandardFont(standard);
    box = {double(m.bbox[0]), double(m.bbox[1]), double(m.bbox[2]), double(m.bbox[3])};
    have_box = true;
  }
  bbox = box;
  if (have_a) ascent = a;
  else if (standard >= 0) ascent = StandardFont(standard).ascent;
  else ascent = box[3];
  if (have_d) descent = d;
  else if (standard >= 0) descent = StandardFont(standard).descent;
  else descent = box[1];
  // Without a descriptor there are no /Flags to read, so the standard font index decides; this
  // needs the symbol fonts to be numbered from kSymbolFont up.
  if (standard >= 0 && !dict::IsDict(descriptor)) symbolic = standard >= kSymbolFont;
}

void FontDict::LoadType0(Node& dict) {
  Node* encoding = Get(&dict, "Encoding");
  const std::string_view name = dict::Name(encoding);
  if (name == "Identity-H" || name == "Identity-V") {
    codes = Codes::Identity;
    vertical = name == "Identity-V";
  } else if (!name.empty()) {
    codes = Codes::TwoByte;
    vertical = name.size() >= 2 && name.substr(name.size() - 2) == "-V";
  } else if (dict::IsStream(encoding)) {
    // The local `encoding` is the dictionary's node and hides the member of the same name, hence
    // `this->`.
    this->encoding = StreamCMap(*encoding, 0);
    vertical = this->encoding.vertical;
    const std::string& used = this->encoding.use_name;
    // An embedded CMap splits codes only if it has codespaces. Otherwise codes are two bytes and
    // equal their CIDs, in both Identity and TwoByte.
    if (this->encoding.HasCodespaces()) codes = Codes::Embedded;
    else codes = used == "Identity-H" || used == "Identity-V" ? Codes::Identity : Codes::TwoByte;
    if (!used.empty() && used.size() >= 2 && used.substr(used.size() - 2) == "-V") vertical = true;
  } else {
    codes = Codes::TwoByte;
  }
  Node* kids = Get(&dict, "DescendantFonts");
  Node* cid = nullptr;
  if (dict::IsArray(kids) && !kids->items.empty()) cid = dict::Resolved(kids->items[0].get());
  else if (dict::IsDict(kids)) cid = kids;
  // Without a usable descendant the font keeps the member defaults, so each code is 1000 wide.
  if (!dict::IsDict(cid)) return;
  descendant = token::From(Publish(*cid));
  LoadCid(*cid);
}

std::shared_ptr<const FontDict> FontDict::LoadCidFont(Node& node) {
  auto font = std::make_shared<FontDict>();
  Node* dict = dict::Resolved(&node);
  font->simple = false;
  font->codes = Codes::Identity;
  // Stands for any subtype other than CIDFontType0, including a missing one.
  font->type = FontType::CIDType2;
  if (!dict::IsDict(dict)) return font;
  font->dict = token::From(Publish(*dict));
  font->base_font = std::string(dict::Name(Get(dict, "BaseFont")));
  if (dict::Name(Get(dict, "Subtype")) == "CIDFontType0") font->type = FontType::CIDType0;
  font->LoadCid(*dict);
  return font;
}

void FontDict::LoadCid(Node& cid_dict) {
  Node* cid = &cid_dict;
  LoadDescriptor(Get(cid, "FontDescriptor"), cid);
  dw = dict::NumberOr(Get(cid, "DW"), 1000);
  if (Node* dw2 = Get(cid, "DW2"); dict::IsArray(dw2) && dw2->items.size() == 2) {
    dw2_vy = dict::NumberOr(dw2->items[0].get(), 880);
    dw2_w1y = dict::NumberOr(dw2->items[1].get(), -1000);
  }
  // /W: c [w ...] or c_first c_last w; /W2 the same with triplets.
  auto read = [](Node* array, std::vector<WidthRange>& out, bool vertical_metrics) {
    if (!dict::IsArray(array)) return;
    const auto& items = array->items;
    const std::size_t per = vertical_metrics ? 3 : 1;
    // [10 [500 600] 20 22 700] gives two ranges: 10 to 11 with widths 500 and 600, and 20 to 22
    // with width 700. A malformed entry ends the loop, and the ranges read before it are kept.
    for (std::size_t i = 0; i < items.size() && out.size() < kMaxWidthRanges;) {
      double first = 0;
      if (!dict::Number(items[i].get(), first) || first < 0 || first > 4294967295.0) break;
      Node* next = i + 1 < items.size() ? dict::Resolved(items[i + 1].get()) : nullptr;
      if (dict::IsArray(next)) {
        WidthRange r{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first), 0, {}, 0, 0, {}};
        // Whole groups only: seven numbers in a /W2 array give two triplets and the last number is
        // ignored.
        const std::size_t n = next->items.size() / per;
        // An empty array must be skipped here, since n - 1 below would wrap around to a huge
        // value.
        if (n == 0) { i += 2; continue; }
        for (std::size_t k = 0; k < n; ++k) {
          if (vertical_metrics)
            r.vertical.push_back({dict::NumberOr(next->items[k * 3].get(), 0), dict::NumberOr(next->items[k * 3 + 1].get(), 0),
                                  dict::NumberOr(next->items[k * 3 + 2].get(), 0)});
          else
            r.widths.push_back(dict::NumberOr(next->items[k].get(), 0));
        }
        const double last = first + static_cast<double>(n - 1);
        // Clamped so the conversion stays in range. Lookups only index up to `last`, so surplus
        // widths are never reached.
        r.last = last > 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(last);
        out.push_back(std::move(r));
        i += 2;
        continue;
      }
      double last = 0;
      if (i + 1 + per >= items.size()) break;  // c_first c_last and `per` numbers
      if (!dict::Number(items[i + 1].get(), last) || last < first || last > 4294967295.0) break;
      WidthRange r{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last), 0, {}, 0, 0, {}};
      if (vertical_metrics) {
        r.width = dict::NumberOr(items[i + 2].get(), 0);
        r.vx = dict::NumberOr(items[i + 3].get(), 0);
        r.vy = dict::NumberOr(items[i + 4].get(), 0);
      } else {
        r.width = dict::NumberOr(items[i + 2].get(), 0);
      }
      out.push_back(std::move(r));
      i += 2 + per;
    }
    // FindRange needs ascending `first` values. The stable sort keeps file order among equal ones,
    // and as the search walks backwards, the later entry wins.
    std::stable_sort(out.begin(), out.end(), [](const WidthRange& a, const WidthRange& b) { return a.first < b.first; });
  };
  read(Get(cid, "W"), w, false);
  read(Get(cid, "W2"), w2, true);
  // Replaces the /MissingWidth that LoadDescriptor may have stored, so this must stay after that
  // call.
  missing_width = dw;
}

void FontDict::LoadToUnicode(Node& dict) {
  Node* stream = Get(&dict, "ToUnicode");
  if (!dict::IsStream(stream)) return;
  to_unicode = StreamCMap(*stream, 0);
  // Set only when the CMap really maps something; otherwise Unicode goes straight to the glyph
  // names.
  has_to_unicode = to_unicode.MapsUnicode();
}

int FontDict::Split(const std::uint8_t* bytes, std::size_t size, std::uint32_t& code) const {
  if (size == 0) {
    code = 0;
    return 0;
  }
  switch (codes) {
    case Codes::OneByte:
      code = bytes[0];
      return 1;
    case Codes::Identity:
    case Codes::TwoByte:
      // A lone last byte is returned as a one-byte code, so nothing past `size` is read. Two bytes
      // 0x01 0x2C give 300.
      if (size == 1) {
        code = bytes[0];
        return 1;
      }
      code = (std::uint32_t(bytes[0]) << 8) | bytes[1];
      return 2;
    case Codes::Embedded:
      return encoding.Split(bytes, size, code);
  }
  return 0;
}

namespace {
// The fewest bytes that can hold the value. Leading zero bytes are not visible in it: 0x0041 read
// from two bytes also gives 1.
int LengthOf(std::uint32_t code) { return code > 0xFFFFFF ? 4 : code > 0xFFFF ? 3 : code > 0xFF ? 2 : 1; }
}  // namespace

std::uint32_t FontDict::Cid(std::uint32_t code) const {
  if (codes != Codes::Embedded) return code;
  std::uint32_t cid = 0;
  // The code arrives without its length, so lengths are tried from the shortest possible up to 4
  // and the first that maps wins. Code 0x0041 in a two-byte codespace fails at 1 and is found at
  // 2.
  for (int length = LengthOf(code); length <= 4; ++length)
    if (encoding.Cid(code, length, cid)) return cid;
  return 0;
}

const FontDict::WidthRange* FontDict::FindRange(const std::vector<WidthRange>& ranges, std::uint32_t cid) {
  // Finds the first range that starts after the CID, then steps back. The nearest start need not
  // contain the CID when ranges overlap: with 1 to 100 and 5 to 6, CID 50 fails the second and
  // matches the first. The result points into the font's own vector.
  auto it = std::upper_bound(ranges.begin(), ranges.end(), cid,
                             [](std::uint32_t value, const WidthRange& r) { return value < r.first; });
  while (it != ranges.begin()) {
    --it;
    if (cid >= it->first && cid <= it->last) return &*it;
    if (cid - it->first > 0x100000) break;
  }
  return nullptr;
}

double FontDict::Width(std::uint32_t code) const {
  if (!simple) {
    const std::uint32_t cid = Cid(code);
    if (const WidthRange* r = FindRange(w, cid)) return r->widths.empty() ? r->width : r->widths[cid - r->first];
    return dw;
  }
  if (has_widths) {
    // Signed arithmetic makes a code below first_char negative instead of wrapping. With
    // first_char 32, code 65 reads entry 33.
    const long long index = static_cast<long long>(code) - first_char;
    if (index >= 0 && index < static_cast<long long>(widths.size())) return widths[static_cast<std::size_t>(index)];
    // Once /Widths was accepted, codes outside it get missing_width, even in a standard font that
    // has its own widths.
    return missing_width;
  }
  if (standard >= 0 && code < 256) {
    int width = 0;
    if (const char* name = names[code]; name && StandardWidth(standard, name, width)) return width;
  }
  return missing_width;
}

void FontDict::VerticalMetrics(std::uint32_t code, double& w1y, double& vx, double& vy) const {
  if (simple) {
    w1y = vx = vy = 0;
    return;
  }
  const std::uint32_t cid = Cid(code);
  if (const WidthRange* r = FindRange(w2, cid)) {
    if (!r->vertical.empty()) {
      const auto& v = r->vertical[cid - r->first];
      w1y = v[0], vx = v[1], vy = v[2];
    } else {
      w1y = r->width, vx = r->vx, vy = r->vy;
    }
    return;
  }
  w1y = dw2_w1y;
  // With no /W2 entry the origin is centred over the glyph: a width of 1000 gives vx 500, beside
  // the defaults of 880 for vy and -1000 for w1y.
  vx = Width(code) / 2;
  vy = dw2_vy;
}

bool FontDict::Unicode(std::uint32_t code, std::u16string& out) const {
  out.clear();
  if (has_to_unicode) {
    // An empty result counts as unmapped, so a simple font can still try its glyph name.
    if (to_unicode.Unicode(code, simple ? 1 : (codes == Codes::Embedded ? LengthOf(code) : 2), out) && !out.empty())
      return true;
  }
  if (simple && code < 256) {
    if (const char* name = names[code]) {
      out = GlyphUnicodeOf(name, standard == kZapfDingbatsFont);
      if (!out.empty()) return true;
    }
  }
  // `out` is never empty on return, even when the result is false.
  out.assign(1, u'\uFFFD');
  return false;
}

double FontDict::MaxWidth() const {
  double most = 0;
  if (!simple) {
    most = dw;
    for (const WidthRange& r : w) {
      // For a range with a list of widths `width` is 0, so this line has no effect and the inner
      // loop finds the largest.
      most = std::max(most, r.width);
      for (double v : r.widths) most = std::max(most, v);
    }
    return most;
  }
  if (has_widths) {
    for (double v : widths) most = std::max(most, v);
    return std::max(most, missing_width);
  }
  if (standard >= 0) {
    int width = 0;
    for (const char* name : names)
      if (name && StandardWidth(standard, name, width)) most = std::max(most, double(width));
  }
  return std::max(most, missing_width);
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> FontDict::CidCodeRanges() const {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  if (simple) return out;
  if (codes != Codes::Embedded) {
    out.emplace_back(0, 0xFFFF);
    return out;
  }
  for (const CMap::Range& r : encoding.CidRanges()) out.emplace_back(r.low, r.high);
  return out;
}

// The pointer may lead into this font's `differences` strings, so it must not outlive the font.
const char* FontDict::GlyphName(std::uint32_t code) const { return simple && code < 256 ? names[code] : nullptr; }

std::uint64_t FontDict::CharProc(std::uint32_t code) const {
  // char_procs is set only for Type3, so other fonts stop here. The bound on `code` must be tested
  // before `names` is indexed.
  if (char_procs == 0 || code > 255 || !names[code]) return 0;
  if (!Resolve<Object>(token::To<QVX_Obj>(char_procs), Kind::Obj)) return 0;  // the dictionary is gone
  Node* stream = Get(&NodeOf(token::To<QVX_Obj>(char_procs)), names[code]);
  return dict::IsStream(stream) ? token::From(Publish(*stream)) : 0;
}

}  // namespace qvx::fonts
