/*
 * Loads font programs through FreeType and answers which glyph a font dictionary's code shows.
 * Program wraps one face: Read opens and classifies it, and the other methods look up glyphs,
 * names, widths and outlines in it. ProgramOf joins a dictionary to its program, whether embedded,
 * kept whole for a subset font or one of the standard files, and caches the result per document.
 * FontProgram::Glyph then combines the dictionary's encoding with the program's own charmaps.
 * Lookups switch the active charmap of the shared face, so each one that depends on a charmap
 * selects it first.
 */
#include "FontPrograms.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_CID_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Call.h"
#include "DictRead.h"
#include "Document.h"
#include "LibrarySettings.h"
#include "Resources.h"

namespace qvx::fonts {
namespace {

// The node behind an object handle the font layer keeps; null when it is gone.
Node* NodeOfHandle(std::uint64_t handle) {
  // Zero stands for no object. A handle that no longer resolves raises Failure, which becomes null
  // here so that callers have one case to test.
  if (!handle) return nullptr;
  try {
    return &Visible(NodeOf(token::To<QVX_Obj>(handle)));
  } catch (const Failure&) {
    return nullptr;
  }
}

std::string FreeTypeError(FT_Error error) {
  return "FreeType error " + std::to_string(static_cast<int>(error));
}

// State carried through FreeType's outline callbacks. x and y hold the last end point, already
// scaled, because a quadratic can be raised to a cubic only from its start point; open tells
// whether a contour still waits for its closing op.
struct Decomposer {
  GlyphPath* out;
  double scale;
  bool cubics;
  double x = 0, y = 0;
  bool open = false;
  void Point(const FT_Vector* v) {
    out->pts.push_back(static_cast<double>(v->x) * scale);
    out->pts.push_back(static_cast<double>(v->y) * scale);
  }
  void Last(const FT_Vector* v) {
    x = static_cast<double>(v->x) * scale;
    y = static_cast<double>(v->y) * scale;
  }
};

int MoveTo(const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposer*>(user);
  // FreeType reports no end of a contour, so the next move closes the one before it; Outline
  // closes the last.
  if (d.open) d.out->ops.push_back(6);
  d.open = true;
  d.out->ops.push_back(1);
  d.Point(to);
  d.Last(to);
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposer*>(user);
  d.out->ops.push_back(2);
  d.Point(to);
  d.Last(to);
  return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposer*>(user);
  // Without cubics the quadratic is kept as it is, with two points after its op instead of three.
  if (!d.cubics) {
    d.out->ops.push_back(4);
    d.Point(control);
    d.Point(to);
    d.Last(to);
    return 0;
  }
  // The quadratic's exact cubic: controls two thirds of the way to its control point.
  const double cx = static_cast<double>(control->x) * d.scale, cy = static_cast<double>(control->y) * d.scale;
  const double tx = static_cast<double>(to->x) * d.scale, ty = static_cast<double>(to->y) * d.scale;
  d.out->ops.push_back(3);
  // From (0,0) with control (30,60) and end (60,0), the cubic's controls are (20,40) and (40,40).
  // d.x and d.y must still hold the start point here, so they are updated afterwards.
  d.out->pts.insert(d.out->pts.end(), {d.x + 2.0 / 3.0 * (cx - d.x), d.y + 2.0 / 3.0 * (cy - d.y),
                                        tx + 2.0 / 3.0 * (cx - tx), ty + 2.0 / 3.0 * (cy - ty), tx, ty});
  d.x = tx;
  d.y = ty;
  return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto& d = *static_cast<Decomposer*>(user);
  d.out->ops.push_back(3);
  d.Point(c1);
  d.Point(c2);
  d.Point(to);
  d.Last(to);
  return 0;
}

// The code of a glyph name in MacRomanEncoding; -1 for none.
int MacRomanCode(std::string_view name) {
  // A linear scan from 0, so a name found at several codes gives the lowest.
  for (int code = 0; code < 256; ++code)
    if (const char* n = EncodingGlyph(BaseEncoding::MacRoman, code); n && name == n) return code;
  return -1;
}

// A font file's bytes, read no further than the bound (a device or a file
// that grows is cut there and refused).
std::shared_ptr<const std::string> ReadBounded(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw Failure{"cannot open the font file '" + path + "': " + std::strerror(errno)};
  auto bytes = std::make_shared<std::string>();
  char chunk[65536];
  std::size_t got = 0;
  bool over = false;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    // Tested before the append, so the string never grows past the bound, whatever size the file
    // claims to have.
    if (bytes->size() + got > kMaxProgramBytes) {
      over = true;
      break;
    }
    bytes->append(chunk, got);
  }
  // The error state has to be read before fclose ends the stream, and both throws wait until the
  // file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (over) throw Failure{"the font file '" + path + "' holds more than 128 MiB"};
  if (failed) throw Failure{"cannot read the font file '" + path + "'"};
  return bytes;
}

}  // namespace

// Gives 0 both for a name without Unicode and for one that stands for several characters; Glyph
// then goes on to its other ways of finding the glyph.
char32_t SingleUnicode(std::string_view name, bool zapf) {
  const std::u16string u = GlyphUnicodeOf(name, zapf);
  if (u.size() == 1 && (u[0] < 0xD800 || u[0] > 0xDFFF)) return u[0];
  if (u.size() == 2 && u[0] >= 0xD800 && u[0] < 0xDC00 && u[1] >= 0xDC00 && u[1] < 0xE000)
    return 0x10000 + ((char32_t(u[0]) - 0xD800) << 10) + (char32_t(u[1]) - 0xDC00);
  return 0;
}

// ---- Programs

std::shared_ptr<const Program> Program::Read(std::shared_ptr<const std::string> bytes, long index,
                                             const std::string& what) {
  if (bytes->size() > kMaxProgramBytes)
    throw Failure{what + " holds " + std::to_string(bytes->size()) + " bytes, more than 128 MiB"};
  // FreeType uses the bits of a face index above the low 16 for named variation instances, so
  // larger values would not mean a plain face number.
  if (index < 0 || index > 0xFFFF) throw Failure{"face index " + std::to_string(index) + " is outside 0 to 65535"};
  std::shared_ptr<Program> program(new Program());
  program->bytes_ = std::move(bytes);
  FT_Library library = nullptr;
  if (FT_Error error = FT_Init_FreeType(&library)) throw Failure{"FreeType does not start: " + FreeTypeError(error)};
  // From here a throw releases the library through this pointer.
  program->library_ = std::shared_ptr<FT_LibraryRec_>(library, [](FT_Library l) { FT_Done_FreeType(l); });
  // FreeType reads a memory face straight from this buffer without copying it, so the program
  // itself holds the bytes for as long as the face is open.
  const auto* data = reinterpret_cast<const FT_Byte*>(program->bytes_->data());
  const auto size = static_cast<FT_Long>(program->bytes_->size());
  FT_Face face = nullptr;
  // Face 0 is opened first whatever the index, to learn how many faces there are; a wrong index
  // can then be reported with that count.
  if (FT_Error error = FT_New_Memory_Face(library, data, size, 0, &face))
    throw Failure{what + " is no font FreeType reads (" + FreeTypeError(error) + ")"};
  program->faces = face->num_faces;
  if (index > 0) {
    // The first face is closed before the index is checked, since face_ does not own it yet and a
    // throw would leave it open.
    FT_Done_Face(face);
    face = nullptr;
    if (index >= program->faces)
      throw Failure{"face index " + std::to_string(index) + " is past the " + std::to_string(program->faces) +
                    (program->faces == 1 ? " face of " : " faces of ") + what};
    if (FT_Error error = FT_New_Memory_Face(library, data, size, index, &face))
      throw Failure{"face " + std::to_string(index) + " of " + what + " is no font FreeType reads (" +
                    FreeTypeError(error) + ")"};
  }
  program->face_ = face;  // released with the program from here on
  program->index = index;
  const char* format = FT_Get_Font_Format(face);
  const std::string_view f = format ? format : "";
  if (f == "TrueType") {
    program->kind = ProgramKind::TrueType;
  } else if (f == "CFF") {
    // FreeType reports "CFF" for bare and sfnt-wrapped programs alike, so the wrapper is tested
    // first. A bare CID-keyed program needs its own kind because FreeType loads its glyphs by CID,
    // not by glyph index.
    FT_Bool cid = 0;
    if (FT_IS_SFNT(face)) program->kind = ProgramKind::OpenTypeCFF;
    else if (FT_Get_CID_Is_Internally_CID_Keyed(face, &cid) == 0 && cid) program->kind = ProgramKind::CIDCFF;
    else program->kind = ProgramKind::CFF;
  } else if (f == "Type 1") {
    program->kind = ProgramKind::Type1;
  } else {
    throw Failure{what + " is " + (f.empty() ? std::string("a font") : gfx::A(std::string(f)) + " font") +
                  ", no TrueType, OpenType, CFF or Type 1 program"};
  }
  if (!FT_IS_SCALABLE(face)) throw Failure{what + " has no outlines"};
  if (face->num_glyphs > kMaxGlyphs)
    throw Failure{what + " holds " + std::to_string(face->num_glyphs) + " glyphs, more than 65,536"};
  program->glyphs = face->num_glyphs;
  // Advance and Outline divide by this value, so a face that gives none gets 1000.
  program->units_per_em = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  if (const char* ps = FT_Get_Postscript_Name(face)) program->postscript_name = ps;
  if (face->family_name) program->family = face->family_name;
  program->fixed_pitch = FT_IS_FIXED_WIDTH(face);
  program->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  program->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  program->has_names = FT_HAS_GLYPH_NAMES(face);
  // Charmaps that FreeType synthesizes have no cmap format and report -1, so the count covers the
  // tables really present in the font.
  if (FT_IS_SFNT(face))
    for (FT_Int i = 0; i < face->num_charmaps; ++i)
      if (FT_Get_CMap_Format(face->charmaps[i]) >= 0) ++program->cmap_tables;
  program->bbox[0] = static_cast<int>(face->bbox.xMin);
  program->bbox[1] = static_cast<int>(face->bbox.yMin);
  program->bbox[2] = static_cast<int>(face->bbox.xMax);
  program->bbox[3] = static_cast<int>(face->bbox.yMax);
  program->ascender = face->ascender;
  program->descender = face->descender;
  if (FT_IS_SFNT(face)) {
    // italicAngle is 16.16 fixed point: -786432 / 65536 gives -12 degrees.
    if (auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
      program->italic_angle = static_cast<double>(post->italicAngle) / 65536.0;
    // FreeType marks a missing OS/2 table with version 0xFFFF, and the two heights exist from
    // version 2 on.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
      if (os2->version >= 2) {
        program->cap_height = os2->sCapHeight;
        program->x_height = os2->sxHeight;
      }
    }
  } else {
    PS_FontInfoRec info;
    if (FT_Get_PS_Font_Info(face, &info) == 0) program->italic_angle = static_cast<double>(info.italic_angle);
  }
  // Heights the tables do not give: the tops of "H" and "x".
  auto top = [&](char32_t c) {
    // Without scaling the box is in font units, the same as the table heights. A missing glyph or
    // a failed load gives 0, which leaves the height unknown.
    const unsigned gid = program->GlyphOfUnicode(c);
    if (!gid || FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return 0;
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    return static_cast<int>(box.yMax);
  };
  if (program->cap_height == 0) program->cap_height = top(U'H');
  if (program->x_height == 0) program->x_height = top(U'x');
  return program;
}

std::shared_ptr<const Program> Program::FromFile(const std::string& path, long index) {
  return Read(ReadBounded(path), index, "the font file '" + path + "'");
}

Program::~Program() {
  // The destructor body runs before the members are destroyed, so the face is closed while its
  // bytes and library still exist.
  if (face_) FT_Done_Face(face_);
}

unsigned Program::GlyphOfUnicode(char32_t unicode) const {
  // Selecting changes the face although the method is const. It cannot be skipped, as an earlier
  // lookup may have left another charmap active.
  if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE)) return 0;
  return FT_Get_Char_Index(face_, unicode);
}

unsigned Program::GlyphOfName(std::string_view name) const {
  // 0 means not found, the same value as the index of .notdef, so callers treat both as no glyph.
  if (!has_names || name.empty()) return 0;
  // FreeType wants a zero-terminated name, which a string_view does not promise.
  const std::string zero_terminated(name);
  return FT_Get_Name_Index(face_, zero_terminated.c_str());
}

bool Program::HasCharmap(int platform, int encoding) const {
  for (FT_Int i = 0; i < face_->num_charmaps; ++i)
    if (face_->charmaps[i]->platform_id == platform && face_->charmaps[i]->encoding_id == encoding) return true;
  return false;
}

unsigned Program::GlyphOfCharmap(int platform, int encoding, std::uint32_t code) const {
  for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
    FT_CharMap map = face_->charmaps[i];
    if (map->platform_id != platform || map->encoding_id != encoding) continue;
    // The first charmap with the two ids decides: when it cannot be set, later ones with the same
    // ids are not tried.
    if (FT_Set_Charmap(face_, map)) return 0;
    return FT_Get_Char_Index(face_, code);
  }
  return 0;
}

unsigned Program::GlyphOfBuiltIn(std::uint32_t code) const {
  if (IsSfnt()) {
    // Symbol cmaps often place their codes in a private-use block, so code 0x41 is tried as 0x41,
    // 0xF041, 0xF141 and 0xF241 before the Macintosh cmap is asked.
    for (std::uint32_t base : {0u, 0xF000u, 0xF100u, 0xF200u})
      if (unsigned gid = GlyphOfCharmap(3, 0, base + code)) return gid;
    return GlyphOfCharmap(1, 0, code);
  }
  // Type 1 and CFF: FreeType's charmap of the program's own encoding (platform 7, Adobe).
  for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
    FT_CharMap map = face_->charmaps[i];
    if (map->platform_id != 7) continue;
    if (FT_Set_Charmap(face_, map)) return 0;
    return FT_Get_Char_Index(face_, code);
  }
  return 0;
}

std::vector<std::pair<std::uint32_t, unsigned>> Program::BuiltInCodes() const {
  std::vector<std::pair<std::uint32_t, unsigned>> out;
  for (std::uint32_t code = 0; code < 256; ++code)
    if (unsigned gid = GlyphOfBuiltIn(code)) out.emplace_back(code, gid);
  return out;
}

std::string Program::GlyphName(unsigned gid) const {
  if (!has_names) return {};
  // FreeType cuts a longer name to fit the buffer, so at most 127 characters come back.
  char name[128] = {0};
  if (FT_Get_Glyph_Name(face_, gid, name, sizeof name)) return {};
  return name;
}

std::vector<std::pair<char32_t, unsigned>> Program::UnicodeMap() const {
  std::vector<std::pair<char32_t, unsigned>> out;
  if (FT_Select_Charmap(face_, FT_ENCODING_UNICODE)) return out;
  FT_UInt gid = 0;
  FT_ULong code = FT_Get_First_Char(face_, &gid);
  // FreeType signals the end of the charmap with glyph index 0, not with a special code.
  while (gid != 0) {
    out.emplace_back(static_cast<char32_t>(code), gid);
    code = FT_Get_Next_Char(face_, code, &gid);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::uint32_t> Program::Cids() const {
  std::vector<std::uint32_t> out;
  // Starts at 1 to pass over .notdef. For a font that is not CID-keyed the FreeType call fails for
  // each glyph, and the list stays empty.
  for (long gid = 1; gid < glyphs; ++gid) {
    FT_UInt cid = 0;
    if (FT_Get_CID_From_Glyph_Index(face_, static_cast<FT_UInt>(gid), &cid) == 0 && cid) out.push_back(cid);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

double Program::Advance(unsigned gid) const {
  FT_Fixed advance = 0;
  if (FT_Get_Advance(face_, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &advance)) return 0;
  // Font units become thousandths of the em: 1024 units at 2048 per em give 500.
  return static_cast<double>(advance) * 1000.0 / units_per_em;
}

bool Program::Outline(unsigned gid, bool cubics, GlyphPath& out) const {
  // Cleared before the checks, so a glyph refused or not loaded leaves no old outline behind. A
  // glyph without contours, such as a space, succeeds with both lists empty.
  out.ops.clear();
  out.pts.clear();
  // For a bare CID-keyed CFF program gid is a CID, which may well exceed the glyph count, so the
  // bound is not applied and FreeType judges the value.
  if (kind != ProgramKind::CIDCFF && gid >= static_cast<unsigned long>(glyphs)) return false;
  if (FT_Load_Glyph(face_, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM))
    return false;
  if (face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  Decomposer d{&out, 1000.0 / units_per_em, cubics};
  const FT_Outline_Funcs funcs{&MoveTo, &LineTo, &ConicTo, &CubicTo, 0, 0};
  if (FT_Outline_Decompose(&face_->glyph->outline, &funcs, &d)) return false;
  if (d.open) out.ops.push_back(6);
  return true;
}

int StandardFlags(int standard) {
  const StandardFontMetrics& f = StandardFont(standard);
  const bool courier = standard >= 8 && standard <= 11, times = standard <= 3;
  // Builds the font descriptor's flag bits. A fixed-pitch upright font with an index from 8 to 11
  // gets 1 + 2 + 32 = 35, and its italic 64 more, 99. Symbolic (4) and nonsymbolic (32) exclude
  // each other.
  return (f.fixed_pitch ? 1 : 0) | (courier || times ? 2 : 0) | (standard >= kSymbolFont ? 4 : 32) |
         (f.italic_angle != 0 ? 64 : 0);
}

std::shared_ptr<const Program> StandardProgram(int standard) {
  const StandardFontMetrics& m = StandardFont(standard);
  const std::string file = std::string(m.file) + ".t1";
  std::vector<std::string> places;
  // The configured resources path goes first, so a file there takes the place of the one in
  // kUrwFolder.
  const std::string set = ResourcesPath();
  if (!set.empty()) places.push_back(set + "/" + file);
  places.push_back(std::string(kUrwFolder) + "/" + file);
  for (const std::string& path : places) {
    std::error_code error;
    // The error_code form reports a missing folder as false instead of throwing. Once a regular
    // file is found the search is over: if it cannot be read, the failure goes to the caller and
    // the next place is not tried.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    return Program::Read(ReadBounded(path), 0, "the standard font " + std::string(m.base_name) + "'s program " + path);
  }
  throw Failure{"the program of the standard font " + std::string(m.base_name) + " (" + file + ") is found neither in " +
                (set.empty() ? std::string("the resources path (none set)") : "the resources path " + set) +
                " nor in " + kUrwFolder};
}

// ---- Font dictionaries' programs

Node* DescriptorOf(Node& dict, const FontDict& font) {
  // A Type 0 font keeps its descriptor on the descendant CID font, so a descendant that is gone
  // means no descriptor.
  if (font.type == FontType::Type0) {
    Node* cid = NodeOfHandle(font.descendant);
    return cid ? dict::Get(cid, "FontDescriptor") : nullptr;
  }
  return dict::Get(&dict, "FontDescriptor");
}

Node* FontFileOf(Node& dict, const FontDict& font, std::string* key) {
  Node* descriptor = DescriptorOf(dict, font);
  // The first key that holds a stream wins. The key is reported because Make tells the stored
  // format from it; without a font file it is left untouched.
  for (const char* name : {"FontFile", "FontFile2", "FontFile3"}) {
    Node* file = dict::Get(descriptor, name);
    if (!dict::IsStream(file)) continue;
    if (key) *key = name;
    return file;
  }
  return nullptr;
}

// Null when the node's store is not a document; ProgramOf then works without a cache.
Document* DocumentOfStore(Node& node) { return dynamic_cast<Document*>(node.store); }

DocumentFonts& FontsOf(Document& doc) {
  if (!doc.fonts) doc.fonts = std::make_unique<DocumentFonts>();
  // The cast is unchecked and relies on doc.fonts holding nothing but a DocumentFonts.
  return static_cast<DocumentFonts&>(*doc.fonts);
}

namespace {

std::shared_ptr<const FontProgram> Make(Node& dict, const FontDict& font, Document* doc) {
  auto made = std::make_shared<FontProgram>();
  made->symbolic = font.symbolic;
  // Type 3 glyphs are procedures in the dictionary, so there is no program to look for.
  if (font.type == FontType::Type3) return made;
  Node* cid = font.type == FontType::Type0 ? NodeOfHandle(font.descendant)
              : (font.type == FontType::CIDType0 || font.type == FontType::CIDType2) ? &dict : nullptr;
  // Simple fonts: the codes the dictionary's own /Encoding names.
  if (font.simple) {
    Node* encoding = dict::Get(&dict, "Encoding");
    // A named encoding, or a dictionary with a /BaseEncoding, covers the whole table, so all 256
    // codes count as named. Otherwise just the codes listed in /Differences do.
    if (!dict::Name(encoding).empty()) {
      made->named.set();
    } else if (dict::IsDict(encoding)) {
      if (!dict::Name(dict::Get(encoding, "BaseEncoding")).empty()) made->named.set();
      if (Node* diffs = dict::Get(encoding, "Differences"); dict::IsArray(diffs)) {
        // Names before the first number are ignored. [39 /quotesingle 96 /grave /a] marks 39, 96
        // and 97. After 255 the counter stands at 256 and further names are passed over until
        // another number from 0 to 255.
        long code = -1;
        for (const auto& item : diffs->items) {
          double number = 0;
          if (dict::Number(item.get(), number)) code = number >= 0 && number <= 255 ? static_cast<long>(number) : -1;
          else if (!dict::Name(item.get()).empty() && code >= 0 && code <= 255) made->named.set(static_cast<std::size_t>(code++));
        }
      }
    }
  }
  // CIDFontType2: /CIDToGIDMap.
  if (cid) {
    Node* map = dict::Get(cid, "CIDToGIDMap");
    if (dict::IsStream(map)) {
      bool complete = false;
      // A full map has one big-endian pair for each of the 65536 CIDs. The bytes 00 03 00 24 send
      // CID 0 to glyph 3 and CID 1 to glyph 36; an odd last byte is dropped.
      const std::string bytes = dict::Decoded(*map, 2 * 65536, complete);
      made->cid_identity = false;
      made->cid_to_gid.resize(bytes.size() / 2);
      for (std::size_t i = 0; i < made->cid_to_gid.size(); ++i)
        made->cid_to_gid[i] = static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[2 * i]) << 8) |
                                                         static_cast<unsigned char>(bytes[2 * i + 1]));
    }
  }
  // A font created with the subset flag keeps its whole program.
  if (doc && dict.number) {
    // Looked up before the embedded file, so that the whole program takes precedence over it. The
    // entry matches by the number of the font or of its descendant, because either dictionary may
    // be passed in.
    for (const SubsetFont& s : FontsOf(*doc).subset) {
      if (s.font != dict.number && s.descendant != dict.number) continue;
      made->program = s.whole;
      made->embedded = true;
      made->stored = s.whole->kind == ProgramKind::TrueType ? ProgramKind::TrueType : ProgramKind::OpenTypeCFF;
      Node* file = FontFileOf(dict, font);
      made->file = file ? token::From(Publish(*file)) : 0;
      return made;
    }
  }
  std::string key;
  if (Node* file = FontFileOf(dict, font, &key)) {
    made->embedded = true;
    made->file = token::From(Publish(*file));
    const std::string_view subtype = dict::Name(dict::Get(file, "Subtype"));
    // /FontFile and /FontFile2 settle the format by themselves; /Subtype matters for /FontFile3.
    if (key == "FontFile") made->stored = ProgramKind::Type1;
    else if (key == "FontFile2") made->stored = ProgramKind::TrueType;
    else if (subtype == "Type1C") made->stored = ProgramKind::CFF;
    else if (subtype == "CIDFontType0C") made->stored = ProgramKind::CIDCFF;
    else made->stored = ProgramKind::OpenTypeCFF;
    const std::string what = "the embedded font program (" + gfx::Described(*file) + ")";
    auto bytes = std::make_shared<const std::string>(gfx::DecodedData(*file, kMaxProgramBytes, what));
    made->program = Program::Read(std::move(bytes), 0, what);
    return made;
  }
  if (font.standard >= 0) {
    // With all codes named, Glyph goes by the dictionary's glyph names and leaves the program's
    // own encoding aside.
    made->named.set();
    if (doc) {
      // Fonts of one document that use the same standard font share a single loaded program. If
      // loading throws, the slot stays null and the next call tries again.
      auto& cached = FontsOf(*doc).standard[font.standard];
      if (!cached) cached = StandardProgram(font.standard);
      made->program = cached;
    } else {
      made->program = StandardProgram(font.standard);
    }
  }
  return made;
}

}  // namespace

std::shared_ptr<const FontProgram> ProgramOf(Node& dict, const FontDict& font) {
  Document* doc = DocumentOfStore(dict);
  // A FontDict without a handle of its own is keyed by the handle its node is published under.
  const std::uint64_t key = font.dict ? font.dict : token::From(Publish(dict));
  if (doc) {
    DocumentFonts& fonts = FontsOf(*doc);
    // A hit is returned without reading the dictionary again, so the result reflects the font as
    // it was when first asked for.
    if (auto found = fonts.programs.find(key); found != fonts.programs.end()) return found->second;
  }
  std::shared_ptr<const FontProgram> made = Make(dict, font, doc);
  // Stored after Make has succeeded, so a failure is not remembered and a later call reads the
  // program again.
  if (doc) FontsOf(*doc).programs[key] = made;
  return made;
}

long FontProgram::Glyph(const FontDict& font, std::uint32_t code) const {
  if (!program) return -1;
  const Program& p = *program;
  // Glyph 0 is .notdef and counts as no glyph, so it becomes -1 just like an index past the end.
  // Callers can test for a result above 0.
  auto valid = [&](unsigned gid) -> long { return gid > 0 && gid < static_cast<unsigned long>(p.glyphs) ? long(gid) : -1; };
  if (!font.simple) {
    const std::uint32_t cid = font.Cid(code);
    // FreeType maps the CIDs of a CID-keyed CFF program itself.
    if (p.kind == ProgramKind::CIDCFF) return cid > 0 && cid <= 0xFFFF ? long(cid) : -1;
    unsigned gid = cid;
    // The map applies to TrueType programs alone; a CID past its end goes to glyph 0 and so to -1.
    // Other programs take the CID as the glyph index.
    if (p.kind == ProgramKind::TrueType && !cid_identity) gid = cid < cid_to_gid.size() ? cid_to_gid[cid] : 0;
    return valid(gid);
  }
  // named has 256 bits, so the code must be checked before it is used as an index below.
  if (code > 255) return -1;
  const bool zapf = font.standard == kZapfDingbatsFont;
  const char* name = font.GlyphName(code);
  if (p.IsSfnt() && font.type == FontType::TrueType) {
    // The cmaps of a TrueType font: by glyph name through the Unicode or
    // Macintosh cmap, the symbol cmap by code for symbolic fonts.
    auto by_name = [&]() -> unsigned {
      if (!name) return 0;
      // Unicode cmap first, then the Macintosh cmap through the name's MacRoman code, and last the
      // glyph names stored in the program. Each step runs just when the one before found nothing.
      unsigned gid = 0;
      if (p.HasCharmap(3, 1) || p.HasCharmap(0, 3) || p.HasCharmap(0, 4))
        if (const char32_t u = SingleUnicode(name, zapf)) gid = p.GlyphOfUnicode(u);
      if (!gid && p.HasCharmap(1, 0))
        if (const int mac = MacRomanCode(name); mac >= 0) gid = p.GlyphOfCharmap(1, 0, static_cast<std::uint32_t>(mac));
      if (!gid) gid = p.GlyphOfName(name);
      return gid;
    };
    unsigned gid = 0;
    // Both ways are tried in either case and only their order differs: a symbolic font's code that
    // /Encoding does not name asks the program's cmap first, other codes ask the glyph name first.
    if (symbolic && !named[code]) {
      gid = p.GlyphOfBuiltIn(code);
      if (!gid) gid = by_name();
    } else {
      gid = by_name();
      if (!gid) gid = p.GlyphOfBuiltIn(code);
    }
    return valid(gid);
  }
  // Type 1 and CFF programs: by glyph name, the program's own encoding for
  // the codes the dictionary does not name.
  unsigned gid = 0;
  // A glyph found through the program's own encoding is final, and the name is used when there is
  // none. Codes the dictionary names skip this step, so /Differences overrides the program.
  if (!named[code] && embedded) gid = p.GlyphOfBuiltIn(code);
  if (!gid && name) {
    gid = p.GlyphOfName(name);
    // A program may hold the character under another glyph name, so the name's Unicode value is
    // tried as a last resort.
    if (!gid)
      if (const char32_t u = SingleUnicode(name, zapf)) gid = p.GlyphOfUnicode(u);
  }
  return valid(gid);
}

}  // namespace qvx::fonts
