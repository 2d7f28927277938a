// The font calls (QVX_fonts.h): fonts made and read, their queries, glyph
// outlines and Unicode.
#include <algorithm>
#include <climits>
#include <cstring>

#include "Call.h"
#include "DictRead.h"
#include "Document.h"
#include "FontHandles.h"
#include "FontMaking.h"
#include "Iterators.h"
#include "ObjCalls.h"
#include "Resources.h"
#include "Strings.h"
#include "Text.h"

namespace qvx::fonts {
namespace {

// The PDF /Subtype names, used here to word the failures of calls that suit only one font type.
const char* TypeName(FontType type) {
  switch (type) {
    case FontType::Type1: return "Type1";
    case FontType::TrueType: return "TrueType";
    case FontType::MMType1: return "MMType1";
    case FontType::Type3: return "Type3";
    case FontType::Type0: return "Type0";
    case FontType::CIDType0: return "CIDFontType0";
    case FontType::CIDType2: return "CIDFontType2";
  }
  return "?";
}

// Turns a stored object handle back into its node, references followed. A zero handle and one that
// NodeOf refuses both give null, so callers choose between a failure of their own and an empty
// result.
Node* ObjectNode(std::uint64_t handle) {
  if (!handle) return nullptr;
  try {
    return &Visible(NodeOf(token::To<QVX_Obj>(handle)));
  } catch (const Failure&) {
    return nullptr;
  }
}

// The descriptor's /Flags; a standard font without a descriptor its AFM's.
std::uint32_t FlagsOf(const LiveFont& font) {
  double flags = 0;
  // The range is checked before the cast because converting a double outside the 32-bit range is
  // undefined. A negative or too large /Flags counts as absent, and the standard font's flags are
  // tried next.
  if (dict::Number(dict::Get(DescriptorOf(font.dict, font.info), "Flags"), flags) && flags >= 0 && flags < 4294967296.0)
    return static_cast<std::uint32_t>(flags);
  if (font.info.standard >= 0 && font.info.simple) return static_cast<std::uint32_t>(StandardFlags(font.info.standard));
  return 0;
}

// Shared body of the descriptor flag queries. `bit` is a mask and not a bit number: PDF numbers
// the flags from 1, so AllCap, bit 17, is passed as 1u << 16.
QVX_exception_ Flag(const char* call, QVX_Font font, QVX_Bool* result, std::uint32_t bit) {
  return Call(call, {}, [&] {
    QVX_Bool& out = Required(result, "null result pointer");
    out = (FlagsOf(Live(font)) & bit) != 0;
  });
}

// Shared body of the numeric queries. `get` is a plain function pointer, so the lambdas passed in
// cannot capture anything and must work from the LiveFont alone.
QVX_exception_ Number(const char* call, QVX_Font font, double* result, double (*get)(const LiveFont&)) {
  return Call(call, {}, [&] {
    double& out = Required(result, "null result pointer");
    out = get(Live(font));
  });
}

// Shared body of the queries that hand out an object. A null node from `get` is a valid answer and
// gives a null handle with no failure; only a found node is published.
QVX_exception_ ObjectOut(const char* call, QVX_Font font, QVX_Obj* result, Node* (*get)(const LiveFont&)) {
  return Call(call, {}, [&] {
    QVX_Obj& out = Required(result, "null result pointer");
    Node* node = get(Live(font));
    out = node ? Publish(*node) : nullptr;
  });
}

// A text kept with the handle until the query is asked again.
const char* Kept(std::string& slot, std::string text, bool present) {
  // The slot is overwritten even when nothing is present, so a pointer from an earlier call of the
  // same query on this handle is invalid afterwards. Each name query passes its own slot, so
  // asking for the family leaves the pointer to the font name intact.
  slot = std::move(text);
  return present ? slot.c_str() : nullptr;
}

std::string NameBytes(Node* name) { return name && name->type == NodeType::Name ? name->bytes : std::string(); }

// The ranges of the codes, each code once.
std::vector<std::pair<std::uint32_t, std::uint32_t>> RangesOf(const std::vector<std::uint32_t>& codes) {
  // A code is compared with the end of the last range only, so the codes need to come in ascending
  // order to merge. For 65, 66, 67, 70 the result is (65, 67) and (70, 70).
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for (std::uint32_t c : codes) {
    if (!out.empty() && out.back().second + 1 == c) out.back().second = c;
    else out.emplace_back(c, c);
  }
  return out;
}

// Finds the codes that have a glyph, by a test that depends on the font: the glyph procedures of a
// Type 3 font, the program's glyphs or else the glyph names of a simple font, and CIDs for a
// composite one. The order of the tests matters, since Type 3 fonts must return before ProgramOf
// is asked.
std::vector<std::pair<std::uint32_t, std::uint32_t>> CodeRanges(const LiveFont& font) {
  const FontDict& info = font.info;
  std::vector<std::uint32_t> codes;
  if (info.type == FontType::Type3) {
    for (std::uint32_t code = 0; code < 256; ++code)
      if (info.CharProc(code)) codes.push_back(code);
    return RangesOf(codes);
  }
  const std::shared_ptr<const FontProgram> program = ProgramOf(font.dict, info);
  if (info.simple) {
    for (std::uint32_t code = 0; code < 256; ++code) {
      if (program->program) {
        // A loaded program decides by itself: a code that has a name but no glyph in the program
        // is left out. Names are consulted only when there is no program to ask.
        if (program->Glyph(info, code) >= 0) codes.push_back(code);
      } else if (const char* name = info.GlyphName(code); name && std::strcmp(name, ".notdef") != 0) {
        codes.push_back(code);
      }
    }
    return RangesOf(codes);
  }
  // Without a program, or when codes are not themselves CIDs, glyph coverage cannot be listed code
  // by code here, so the ranges come from the font's own code mapping.
  if (!info.CodesAreCids() || !program->program) return info.CidCodeRanges();
  const Program& p = *program->program;
  // Codes equal CIDs at this point, so the CIDs of a CID-keyed CFF program are the answer as they
  // stand. Other programs are probed with each of the 65536 two-byte codes.
  if (p.kind == ProgramKind::CIDCFF) return RangesOf(p.Cids());
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code)
    if (program->Glyph(info, code) >= 0) codes.push_back(code);
  return RangesOf(codes);
}

// The decoded bytes of a font file (bounded as programs are).
std::size_t FileBytes(Node& file) {
  // The data is decoded in full just to measure it, so every call costs a whole decode.
  return gfx::DecodedData(file, kMaxProgramBytes, "the embedded font program (" + gfx::Described(file) + ")").size();
}

}  // namespace

// Makes the handle behind each font that these calls return. A null node gives the empty font,
// which can be assigned, destroyed and asked for its object, but which Live refuses. For a
// dictionary, FontDict is loaded here once: later queries read `info` from that load, while those
// that go to the dictionary or descriptor see its present state.
QVX_Font NewFont(Node* node) {
  auto handle = std::make_unique<FontHandle>();
  if (node) {
    Node* dict = dict::Resolved(node);
    if (!dict::IsDict(dict)) throw Failure{"the object is no font dictionary"};
    const std::string_view subtype = dict::Name(dict::Get(dict, "Subtype"));
    // The two CIDFont subtypes need their own loader. They arrive here through
    // QVX_FontGetDescendant or when a caller passes such a dictionary directly.
    handle->info = subtype == "CIDFontType0" || subtype == "CIDFontType2" ? FontDict::LoadCidFont(*dict) : FontDict::Load(*dict);
    // The handle keeps the object's token and not the node's address, so Live can notice that the
    // object has gone instead of following a dangling pointer.
    handle->dict = token::From(Publish(*dict));
  }
  return token::To<QVX_Font>(Registry::Instance().Add(Kind::Font, std::move(handle)));
}

// Checks the handle alone and accepts the empty font. Calls that need the dictionary go through
// Live, which builds on this.
FontHandle& FontOf(QVX_Font font) {
  if (!font) throw Failure{"null font"};
  auto* handle = Resolve<FontHandle>(font, Kind::Font);
  if (!handle) throw Failure{"invalid font handle (released already, or never made)"};
  return *handle;
}

// Looks the dictionary up afresh on every call, because its document may have been closed since
// the last one. The result refers to the document's node, so use it within the call and do not
// store it.
LiveFont Live(QVX_Font font) {
  FontHandle& handle = FontOf(font);
  if (!handle.dict) throw Failure{"the font is the empty font (made of nothing)"};
  Node* dict = ObjectNode(handle.dict);
  if (!dict) throw Failure{"the font's dictionary is gone (its document was closed, or the object freed)"};
  return {*dict, *handle.info};
}

}  // namespace qvx::fonts

using namespace qvx::fonts;
using qvx::Call;
using qvx::Document;
using qvx::Failure;
using qvx::LogText;
using qvx::Node;
using qvx::Required;
namespace dict = qvx::dict;

namespace {

template <class Make>
QVX_exception_ Create(const char* call, std::initializer_list<LogText> texts, QVX_SDFDoc doc, QVX_Font* result,
                      Make&& make) {
  // The result pointer and the document are checked before `make` runs, so a bad argument leaves
  // the document without a half-wanted font. The finished dictionary is then read back through
  // NewFont, just like one found in a file, and the result is written only if that succeeds.
  return Call(call, texts, [&] {
    QVX_Font& out = Required(result, "null result pointer");
    Document& d = qvx::DocumentOf(doc);
    d.RequireReadable();
    Node& font = make(d);
    out = NewFont(&font);
  });
}

std::u32string TextOf(QVX_UString text) { return CodePoints(qvx::StringUnits(text)); }

// Runs while the arguments of Create are being built, so outside the body that Call guards. A
// Failure must not leave from here through the C interface; a bad string is therefore logged as
// null, and the body meets it when it reads the text itself.
LogText Logged(QVX_UString text) {
  try {
    const std::u16string& units = qvx::StringUnits(text);
    return LogText::Units(reinterpret_cast<const QVX_Unicode*>(units.data()), static_cast<long long>(units.size()));
  } catch (const Failure&) {
    return LogText(nullptr);
  }
}

}  // namespace

extern "C" {

QVX_exception_ QVX_FontCreateFromObj(QVX_Obj font_dict, QVX_Font* result) {
  return Call(__func__, {}, [&] {
    QVX_Font& out = Required(result, "null result pointer");
    out = NewFont(font_dict ? &qvx::objcalls::Of(font_dict) : nullptr);
  });
}

// Both handles go through FontOf, so an empty font, or one whose document is closed, can be
// assigned as well. The target's kept name strings are not touched, so pointers handed out earlier
// stay valid until their query is asked again.
QVX_exception_ QVX_FontAssign(QVX_Font left, QVX_Font right) {
  return Call(__func__, {}, [&] {
    FontHandle& target = FontOf(left);
    const FontHandle& source = FontOf(right);
    if (&target == &source) return;
    target.dict = source.dict;
    target.info = source.info;
  });
}

QVX_exception_ QVX_FontDestroy(QVX_Font font) {
  return Call(__func__, {}, [&] {
    // Destroying null does nothing, but destroying the same handle twice is a failure, since
    // Release no longer finds it.
    if (!font) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(font), qvx::Kind::Font))
      throw Failure{"invalid font handle (released already, or never made)"};
  });
}

QVX_exception_ QVX_FontCreate(QVX_SDFDoc doc, int type, QVX_Font* result) {
  return Create(__func__, {}, doc, result, [&](Document& d) -> Node& { return MakeStandardFont(d, type, false); });
}

QVX_exception_ QVX_FontCreateAndEmbed(QVX_SDFDoc doc, int type, QVX_Font* result) {
  return Create(__func__, {}, doc, result, [&](Document& d) -> Node& { return MakeStandardFont(d, type, true); });
}

QVX_exception_ QVX_FontCreateFromFontDescriptor(QVX_SDFDoc doc, QVX_Font from, QVX_UString char_set,
                                                QVX_Font* result) {
  return Create(__func__, {Logged(char_set)}, doc, result, [&](Document& d) -> Node& {
    // Live is called inside the maker, so an empty source font or one that is gone fails before
    // anything is made in the document.
    const LiveFont source = Live(from);
    return MakeFontLike(d, source.dict, source.info, TextOf(char_set));
  });
}

QVX_exception_ QVX_FontCreateFromName(QVX_SDFDoc doc, const char* name, QVX_UString char_set, QVX_Font* result) {
  return Create(__func__, {LogText(name), Logged(char_set)}, doc, result, [&](Document& d) -> Node& {
    // The null check sits in the body so that it is reported as a failure of this call; LogText
    // accepts a null name.
    if (!name) throw Failure{"null font name"};
    return MakeFontByName(d, name, TextOf(char_set));
  });
}

QVX_exception_ QVX_FontCreateTrueTypeFont(QVX_SDFDoc doc, QVX_UString font_path, QVX_Bool embed, QVX_Bool subset,
                                          QVX_Font* result) {
  return Create(__func__, {Logged(font_path)}, doc, result, [&](Document& d) -> Node& {
    return MakeTrueTypeFont(d, qvx::PathOf(font_path), embed != 0, subset != 0);
  });
}

QVX_exception_ QVX_FontCreateCIDTrueTypeFont(QVX_SDFDoc doc, QVX_UString font_path, QVX_Bool embed, QVX_Bool subset,
                                             int encoding, QVX_UInt32 ttc_font_index, QVX_Font* result) {
  return Create(__func__, {Logged(font_path)}, doc, result, [&](Document& d) -> Node& {
    return MakeCidFont(d, qvx::PathOf(font_path), embed != 0, subset != 0, encoding, static_cast<long>(ttc_font_index));
  });
}

QVX_exception_ QVX_FontCreateType1Font(QVX_SDFDoc doc, QVX_UString font_path, QVX_Bool embed, QVX_Font* result) {
  return Create(__func__, {Logged(font_path)}, doc, result, [&](Document& d) -> Node& {
    return MakeType1Font(d, qvx::PathOf(font_path), embed != 0);
  });
}

QVX_exception_ QVX_FontGetType(QVX_Font font, int* result) {
  return Call(__func__, {}, [&] { Required(result, "null result pointer") = static_cast<int>(Live(font).info.type); });
}

QVX_exception_ QVX_FontIsSimple(QVX_Font font, QVX_Bool* result) {
  return Call(__func__, {}, [&] { Required(result, "null result pointer") = Live(font).info.simple; });
}

QVX_exception_ QVX_FontIsFixedWidth(QVX_Font font, QVX_Bool* result) { return Flag(__func__, font, result, 1u); }
QVX_exception_ QVX_FontIsSerif(QVX_Font font, QVX_Bool* result) { return Flag(__func__, font, result, 2u); }
QVX_exception_ QVX_FontIsSymbolic(QVX_Font font, QVX_Bool* result) { return Flag(__func__, font, result, 4u); }
QVX_exception_ QVX_FontIsItalic(QVX_Font font, QVX_Bool* result) { return Flag(__func__, font, result, 64u); }
QVX_exception_ QVX_FontIsAllCap(QVX_Font font, QVX_Bool* result) { return Flag(__func__, font, result, 1u << 16); }
QVX_exception_ QVX_FontIsForceBold(QVX_Font font, QVX_Bool* result) { return Flag(__func__, font, result, 1u << 18); }

QVX_exception_ QVX_FontIsHorizontalMode(QVX_Font font, QVX_Bool* result) {
  return Call(__func__, {}, [&] { Required(result, "null result pointer") = !Live(font).info.vertical; });
}

QVX_exception_ QVX_FontIsEmbedded(QVX_Font font, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    // A Type 3 font has no font file, but its glyphs are procedures held in the font itself, so it
    // counts as embedded.
    out = live.info.type == FontType::Type3 || FontFileOf(live.dict, live.info) != nullptr;
  });
}

QVX_exception_ QVX_FontIsCFF(QVX_Font font, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    std::string key;
    Node* file = FontFileOf(live.dict, live.info, &key);
    out = 0;
    // Of the font file keys only FontFile3 can hold CFF data. The answer is already set to 0, so
    // the early return stands for "no".
    if (!file || key != "FontFile3") return;
    const std::string_view subtype = dict::Name(dict::Get(file, "Subtype"));
    // These two subtypes state bare CFF, which saves loading the program. Any other subtype, such
    // as OpenType, may wrap either kind of outlines, so the program itself is asked.
    if (subtype == "Type1C" || subtype == "CIDFontType0C") {
      out = 1;
      return;
    }
    const std::shared_ptr<const FontProgram> program = ProgramOf(live.dict, live.info);
    out = program->program && program->program->IsCff();
  });
}

QVX_exception_ QVX_FontGetName(QVX_Font font, const char** result) {
  return Call(__func__, {}, [&] {
    const char*& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    Node* name = dict::Get(&live.dict, "BaseFont");
    // The pointer belongs to the handle. A missing /BaseFont, or one that is no name, gives null
    // and not an empty string.
    out = Kept(FontOf(font).name, NameBytes(name), name && name->type == qvx::NodeType::Name);
  });
}

QVX_exception_ QVX_FontGetFamilyName(QVX_Font font, const char** result) {
  return Call(__func__, {}, [&] {
    const char*& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    FontHandle& handle = FontOf(font);
    // The sources are tried from the most explicit to the least: the descriptor's /FontFamily, the
    // family in the embedded program, then that of the standard font. If all fail the result is
    // null.
    Node* family = dict::Get(DescriptorOf(live.dict, live.info), "FontFamily");
    if (family && family->type == qvx::NodeType::String) {
      std::u16string units;
      qvx::text::Decode(reinterpret_cast<const unsigned char*>(family->bytes.data()), family->bytes.size(), 3, units);
      out = Kept(handle.family, qvx::text::ToUtf8(units), true);
      return;
    }
    if (live.info.type != FontType::Type3) {
      const std::shared_ptr<const FontProgram> program = ProgramOf(live.dict, live.info);
      // ProgramOf can also give a program that is not embedded; its family would name some other
      // font, so it is passed over.
      if (program->program && program->embedded && !program->program->family.empty()) {
        out = Kept(handle.family, program->program->family, true);
        return;
      }
    }
    if (live.info.standard >= 0) {
      out = Kept(handle.family, StandardFont(live.info.standard).family, true);
      return;
    }
    out = Kept(handle.family, {}, false);
  });
}

QVX_exception_ QVX_FontGetEmbeddedFontName(QVX_Font font, const char** result) {
  return Call(__func__, {}, [&] {
    const char*& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    FontHandle& handle = FontOf(font);
    std::shared_ptr<const FontProgram> program;
    // The program is loaded only when the font has a font file, so the name reported is not that
    // of a program used in its place.
    if (live.info.type != FontType::Type3 && FontFileOf(live.dict, live.info)) program = ProgramOf(live.dict, live.info);
    const bool named = program && program->program && !program->program->postscript_name.empty();
    out = Kept(handle.embedded_name, named ? program->program->postscript_name : std::string(), named);
  });
}

QVX_exception_ QVX_FontGetWidth(QVX_Font font, QVX_UInt32 char_code, double* result) {
  return Call(__func__, {}, [&] { Required(result, "null result pointer") = Live(font).info.Width(char_code); });
}

QVX_exception_ QVX_FontGetMaxWidth(QVX_Font font, double* result) {
  return Number(__func__, font, result, [](const LiveFont& f) {
    double width = 0;
    // A /MaxWidth that is a number wins, even when it is 0; only without one is the maximum taken
    // from the font's own widths.
    if (dict::Number(dict::Get(DescriptorOf(f.dict, f.info), "MaxWidth"), width)) return width;
    return f.info.MaxWidth();
  });
}

QVX_exception_ QVX_FontGetMissingWidth(QVX_Font font, double* result) {
  return Number(__func__, font, result, [](const LiveFont& f) { return f.info.missing_width; });
}
QVX_exception_ QVX_FontGetAscent(QVX_Font font, double* result) {
  return Number(__func__, font, result, [](const LiveFont& f) { return f.info.ascent; });
}
QVX_exception_ QVX_FontGetDescent(QVX_Font font, double* result) {
  return Number(__func__, font, result, [](const LiveFont& f) { return f.info.descent; });
}

QVX_exception_ QVX_FontGetEmbeddedFontBufSize(QVX_Font font, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    Node* file = FontFileOf(live.dict, live.info);
    // This is the decoded length, not the length of the stream as stored; 0 means that there is no
    // font file.
    out = file ? static_cast<int>(FileBytes(*file)) : 0;
  });
}

QVX_exception_ QVX_FontGetUnitsPerEm(QVX_Font font, QVX_UInt16* result) {
  return Call(__func__, {}, [&] {
    QVX_UInt16& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    // 1000 is the answer for each case that returns early or whose program is not TrueType. Only
    // an embedded TrueType program reports its own value, clamped to what 16 bits can hold.
    out = 1000;
    if (live.info.type == FontType::Type3 || !FontFileOf(live.dict, live.info)) return;
    const std::shared_ptr<const FontProgram> program = ProgramOf(live.dict, live.info);
    if (program->program && program->program->kind == ProgramKind::TrueType)
      out = static_cast<QVX_UInt16>(std::clamp(program->program->units_per_em, 0, 65535));
  });
}

QVX_exception_ QVX_FontGetStandardType1FontType(QVX_Font font, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    // The count itself, one past the last valid index, means "not a standard font". It stands for
    // all other font types too, with no failure.
    out = kStandardFontCount;
    if (live.info.type != FontType::Type1 || !live.info.simple) return;
    std::string_view name = dict::Name(dict::Get(&live.dict, "BaseFont"));
    // Strips a subset tag of six capitals and a plus sign, so "ABCDEF+Helvetica" is compared as
    // "Helvetica". Requiring more than 7 characters makes name[6] valid and leaves at least one
    // character of the name.
    if (name.size() > 7 && name[6] == '+' &&
        std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
      name.remove_prefix(7);
    for (int i = 0; i < kStandardFontCount; ++i)
      if (name == StandardFont(i).base_name) out = i;
  });
}

QVX_exception_ QVX_FontMapToCID(QVX_Font font, QVX_UInt32 char_code, QVX_UInt32* result) {
  return Call(__func__, {}, [&] { Required(result, "null result pointer") = Live(font).info.Cid(char_code); });
}

QVX_exception_ QVX_FontGetSDFObj(QVX_Font font, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Required(result, "null result pointer");
    // The empty font has no object and gives null here, where Live would throw. A font whose
    // dictionary has gone still fails.
    if (!FontOf(font).dict) {
      out = nullptr;
      return;
    }
    out = qvx::Publish(Live(font).dict);
  });
}

QVX_exception_ QVX_FontGetDescriptor(QVX_Font font, QVX_Obj* result) {
  return ObjectOut(__func__, font, result, [](const LiveFont& f) { return DescriptorOf(f.dict, f.info); });
}

QVX_exception_ QVX_FontGetEmbeddedFont(QVX_Font font, QVX_Obj* result) {
  return ObjectOut(__func__, font, result, [](const LiveFont& f) { return FontFileOf(f.dict, f.info); });
}

QVX_exception_ QVX_FontGetType3GlyphStream(QVX_Font font, QVX_UInt32 char_code, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    if (live.info.type != FontType::Type3)
      throw Failure{qvx::gfx::A(TypeName(live.info.type)) + " font has no Type 3 glyph procedures"};
    // A code without a procedure has a zero handle, so the result is null and the call succeeds;
    // only a font of another type is a failure.
    Node* proc = ObjectNode(live.info.CharProc(char_code));
    out = proc ? qvx::Publish(*proc) : nullptr;
  });
}

QVX_exception_ QVX_FontGetBBox(QVX_Font font, QVX_rect* result) {
  return Call(__func__, {}, [&] {
    QVX_rect& out = Required(result, "null result pointer");
    const auto& box = Live(font).info.bbox;
    out.x1 = box[0];
    out.y1 = box[1];
    out.x2 = box[2];
    out.y2 = box[3];
  });
}

QVX_exception_ QVX_FontGetType3FontMatrix(QVX_Font font, QVX_matrix2d* result) {
  return Call(__func__, {}, [&] {
    QVX_matrix2d& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    if (live.info.type != FontType::Type3)
      throw Failure{qvx::gfx::A(TypeName(live.info.type)) + " font has no Type 3 font matrix"};
    const auto& m = live.info.font_matrix;
    out = QVX_matrix2d{m[0], m[1], m[2], m[3], m[4], m[5]};
  });
}

QVX_exception_ QVX_FontGetCharCodeIterator(QVX_Font font, QVX_Iterator* result) {
  return Call(__func__, {}, [&] {
    QVX_Iterator& out = Required(result, "null result pointer");
    out = qvx::NewRangeIterator(CodeRanges(Live(font)));
  });
}

QVX_exception_ QVX_FontGetDescendant(QVX_Font font, QVX_Font* result) {
  return Call(__func__, {}, [&] {
    QVX_Font& out = Required(result, "null result pointer");
    const LiveFont live = Live(font);
    if (live.info.type != FontType::Type0)
      throw Failure{qvx::gfx::A(TypeName(live.info.type)) + " font has no descendant font (only a Type0 font has one)"};
    Node* descendant = ObjectNode(live.info.descendant);
    if (!descendant) throw Failure{"the Type0 font has no descendant font dictionary"};
    // The descendant is a font handle of its own, to be destroyed separately from its parent.
    out = NewFont(descendant);
  });
}

// Works in two steps for the caller: with both buffers null it reports the sizes, with both given
// it fills them. The two counts are capacities on entry and lengths on return. `point_count`
// counts numbers and not points, so four points need room for 8.
QVX_exception_ QVX_FontGetGlyphPath(QVX_Font font, QVX_UInt32 char_code, QVX_UChar* operators, int* operator_count,
                                    double* points, int* point_count, int* glyph_index, QVX_Bool conics2cubics,
                                    const QVX_matrix2d* transform, QVX_Bool* found) {
  return Call(__func__, {}, [&] {
    int& ops = Required(operator_count, "null operator count");
    int& pts = Required(point_count, "null point count");
    int& index = Required(glyph_index, "null glyph index");
    QVX_Bool& out = Required(found, "null result pointer");
    const LiveFont live = Live(font);
    GlyphPath path;
    long gid = -1;
    bool defined = false;
    if (live.info.type != FontType::Type3) {
      const std::shared_ptr<const FontProgram> program = ProgramOf(live.dict, live.info);
      gid = program->Glyph(live.info, char_code);
      defined = gid >= 0 && program->program->Outline(static_cast<unsigned>(gid), conics2cubics != 0, path);
    }
    // A failed outline may have left part of a path behind. Clearing it makes every undefined
    // glyph look the same: counts of 0, index -1 and `found` false. Type 3 fonts, which have no
    // outlines here, end the same way.
    if (!defined) {
      path = GlyphPath{};
      gid = -1;
    }
    if (transform) {
      const QVX_matrix2d& m = *transform;
      for (std::size_t i = 0; i + 1 < path.pts.size(); i += 2) {
        // Both coordinates are saved first, since the second line still needs the old x. With m_a
        // = m_d = 2, m_b = m_c = 0, m_h = 10 and m_v = 0, the point (3, 4) becomes (16, 8).
        const double x = path.pts[i], y = path.pts[i + 1];
        path.pts[i] = m.m_a * x + m.m_c * y + m.m_h;
        path.pts[i + 1] = m.m_b * x + m.m_d * y + m.m_v;
      }
    }
    // Must come before the casts below, which would otherwise cut a large size down to a wrong
    // int.
    if (path.ops.size() > INT_MAX || path.pts.size() > INT_MAX) throw Failure{"the glyph's path is too long"};
    const int need_ops = static_cast<int>(path.ops.size()), need_pts = static_cast<int>(path.pts.size());
    if (!operators && !points) {
      ops = need_ops;
      pts = need_pts;
      index = static_cast<int>(gid);
      out = defined;
      return;
    }
    if (!operators || !points) throw Failure{"null path buffer beside a buffer given"};
    // The needed sizes are written before the failure is thrown, so the caller can enlarge the
    // buffers and call again. The old capacities are saved because the message still needs them.
    if (ops < need_ops || pts < need_pts) {
      const int had_ops = ops, had_pts = pts;
      ops = need_ops;
      pts = need_pts;
      index = static_cast<int>(gid);
      out = 0;
      throw Failure{"the buffers hold " + std::to_string(had_ops) + " operators and " + std::to_string(had_pts) +
                    " numbers, fewer than the path's " + std::to_string(need_ops) + " and " + std::to_string(need_pts)};
    }
    // An empty path may have a null data pointer, which memcpy must not be given even for a length
    // of 0.
    if (need_ops) std::memcpy(operators, path.ops.data(), path.ops.size());
    if (need_pts) std::memcpy(points, path.pts.data(), path.pts.size() * sizeof(double));
    ops = need_ops;
    pts = need_pts;
    index = static_cast<int>(gid);
    out = defined;
  });
}

// Writes the Unicode text of one code into the caller's buffer. `count` tells how many units were
// written and not how many the text has, so text that does not fit is cut without a failure;
// `mapped` tells whether the code has a mapping at all.
QVX_exception_ QVX_FontMapToUnicode(QVX_Font font, QVX_UInt32 char_code, QVX_Unicode* units, int capacity, int* count,
                                    QVX_Bool* mapped) {
  return Call(__func__, {}, [&] {
    int& n = Required(count, "null count");
    QVX_Bool& flag = Required(mapped, "null result pointer");
    n = 0;
    if (capacity < 0) throw Failure{"capacity " + std::to_string(capacity) + " is negative"};
    // A null buffer is allowed with capacity 0, which asks only whether the code is mapped.
    if (!units && capacity > 0) throw Failure{"null buffer"};
    std::u16string text;
    const bool ok = Live(font).info.Unicode(char_code, text);
    flag = ok;
    if (!ok) return;  // nothing maps the code: no units
    // With capacity 3 and the units 0041 0042 D83D DE00, take starts at 3. The last unit taken
    // would be the high surrogate D83D, so take drops to 2.
    std::size_t take = std::min(text.size(), static_cast<std::size_t>(capacity));
    // Cut after the last whole code point: never half a surrogate pair.
    if (take < text.size() && take > 0 && text[take - 1] >= 0xD800 && text[take - 1] < 0xDC00) --take;
    for (std::size_t i = 0; i < take; ++i) units[i] = text[i];
    n = static_cast<int>(take);
  });
}

QVX_exception_ QVX_FontGetVerticalAdvance(QVX_Font font, QVX_UInt32 char_code, double* w1y, double* vx, double* vy) {
  return Call(__func__, {}, [&] {
    // All three pointers are required, even if the caller wants one value, and are checked before
    // the font is looked at. VerticalMetrics then writes straight into the caller's variables.
    double& a = Required(w1y, "null result pointer");
    double& b = Required(vx, "null result pointer");
    double& c = Required(vy, "null result pointer");
    Live(font).info.VerticalMetrics(char_code, a, b, c);
  });
}

}  // extern "C"
