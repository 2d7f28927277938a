// korvane::PDF::Font: a font of a document (the 14 standard Type1 fonts,
// fonts of TrueType, OpenType and Type1 files, CID-keyed TrueType fonts, a
// font of another font's program, a font by name) and what it says about
// its codes, widths, metrics, glyph outlines and programs; owns its core
// handle.
#pragma once

#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/Common/UString.h"
#include "Headers/PDF/PathData.h"
#include "Headers/PDF/Rect.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

// Forwards font questions to the core through one handle, mp_font. The static creators get a new
// handle from the core and pass it to the Font(QVX_Font) constructor; the destructor or Destroy
// gives it back. A query hands the core the address of a local variable and returns what was
// written there; ObjOf, TextOf and NumberOf do this for the common result types. No answer is
// cached here. A copy gets a core handle of its own, so two Font objects can both release theirs.
class Font {
 public:
  // Create passes these numbers to the core unchanged, so they must keep the core's numbering. The
  // 14 fonts take 0 to 13; e_null follows them and names no font.
  enum StandardType1Font : int {
    e_times_roman = 0,
    e_times_bold = 1,
    e_times_italic = 2,
    e_times_bold_italic = 3,
    e_helvetica = 4,
    e_helvetica_bold = 5,
    e_helvetica_oblique = 6,
    e_helvetica_bold_oblique = 7,
    e_courier = 8,
    e_courier_bold = 9,
    e_courier_oblique = 10,
    e_courier_bold_oblique = 11,
    e_symbol = 12,
    e_zapf_dingbats = 13,
    e_null = 14,
  };
  enum Encoding : int { e_IdentityH = 0, e_Indices = 1 };
  // GetType casts the core's integer straight to this enum with no range check, so the values must
  // stay in step with the core's.
  enum Type : int { e_Type1 = 0, e_TrueType = 1, e_MMType1 = 2, e_Type3 = 3, e_Type0 = 4, e_CIDType0 = 5, e_CIDType2 = 6 };

  // ---- Creation
  static Font Create(SDF::SDFDoc& doc, StandardType1Font type, bool embed = false) {
    QVX_Font handle = nullptr;
    // Embedding is a separate core function here, not a flag as in CreateTrueTypeFont.
    if (embed) Check(QVX_FontCreateAndEmbed(doc.mp_doc, type, &handle));
    else Check(QVX_FontCreate(doc.mp_doc, type, &handle));
    return Font(handle);
  }
  static Font Create(SDF::SDFDoc& doc, Font& from, const UString& char_set) {
    QVX_Font handle = nullptr;
    Check(QVX_FontCreateFromFontDescriptor(doc.mp_doc, from.mp_font, char_set.mp_string, &handle));
    return Font(handle);
  }
  // A string literal picks this overload: the Font& parameter of the one above cannot bind to a
  // temporary.
  static Font Create(SDF::SDFDoc& doc, const char* name, const UString& char_set) {
    QVX_Font handle = nullptr;
    Check(QVX_FontCreateFromName(doc.mp_doc, name, char_set.mp_string, &handle));
    return Font(handle);
  }
  static Font CreateTrueTypeFont(SDF::SDFDoc& doc, const UString& font_path, bool embed = true, bool subset = true) {
    QVX_Font handle = nullptr;
    Check(QVX_FontCreateTrueTypeFont(doc.mp_doc, font_path.mp_string, embed, subset, &handle));
    return Font(handle);
  }
  // ttc_font_index matters when the path names a TrueType collection, where one file holds several
  // fonts; the default 0 takes the first.
  static Font CreateCIDTrueTypeFont(SDF::SDFDoc& doc, const UString& font_path, bool embed = true, bool subset = true,
                                    Encoding encoding = e_IdentityH, unsigned int ttc_font_index = 0) {
    QVX_Font handle = nullptr;
    Check(QVX_FontCreateCIDTrueTypeFont(doc.mp_doc, font_path.mp_string, embed, subset, encoding, ttc_font_index,
                                        &handle));
    return Font(handle);
  }
  static Font CreateType1Font(SDF::SDFDoc& doc, const UString& font_path, bool embed = true) {
    QVX_Font handle = nullptr;
    Check(QVX_FontCreateType1Font(doc.mp_doc, font_path.mp_string, embed, &handle));
    return Font(handle);
  }

  // ---- Construction, copies, release
  Font(SDF::Obj font_dict = SDF::Obj()) : mp_font(nullptr) { Check(QVX_FontCreateFromObj(font_dict.mp_obj, &mp_font)); }
  Font(const Font& other) : mp_font(nullptr) {
    // QVX_FontAssign needs an existing target, so an empty font is made from a null object first.
    // Without this step the target handle would still be null.
    Check(QVX_FontCreateFromObj(nullptr, &mp_font));
    Check(QVX_FontAssign(mp_font, other.mp_font));
  }
  // Takes the handle over.
  Font(QVX_Font impl) : mp_font(impl) {}
  // The handle itself stays the same: the core assigns the other font into it, so nothing is
  // released here.
  Font& operator=(const Font& other) {
    Check(QVX_FontAssign(mp_font, other.mp_font));
    return *this;
  }
  // The null check makes destruction after Destroy harmless, as the handle is then already gone.
  // The core's result is not passed to Check, so no error leaves the destructor.
  ~Font() {
    if (mp_font) QVX_FontDestroy(mp_font);
    mp_font = nullptr;
  }
  // Releases the font before the object's scope ends. Afterwards mp_font is null, and a query
  // would pass that null to the core.
  void Destroy() {
    if (mp_font) QVX_FontDestroy(mp_font);
    mp_font = nullptr;
  }

  // ---- Queries
  Type GetType() const {
    int type = 0;
    Check(QVX_FontGetType(mp_font, &type));
    return static_cast<Type>(type);
  }
  bool IsSimple() const { return Answer(QVX_FontIsSimple, mp_font); }
  SDF::Obj GetSDFObj() const { return ObjOf(QVX_FontGetSDFObj); }
  SDF::Obj GetDescriptor() { return ObjOf(QVX_FontGetDescriptor); }
  const char* GetName() { return TextOf(QVX_FontGetName); }
  const char* GetFamilyName() { return TextOf(QVX_FontGetFamilyName); }
  bool IsFixedWidth() { return Answer(QVX_FontIsFixedWidth, mp_font); }
  bool IsSerif() { return Answer(QVX_FontIsSerif, mp_font); }
  bool IsSymbolic() { return Answer(QVX_FontIsSymbolic, mp_font); }
  bool IsItalic() { return Answer(QVX_FontIsItalic, mp_font); }
  bool IsAllCap() { return Answer(QVX_FontIsAllCap, mp_font); }
  bool IsForceBold() { return Answer(QVX_FontIsForceBold, mp_font); }
  bool IsHorizontalMode() { return Answer(QVX_FontIsHorizontalMode, mp_font); }
  double GetWidth(unsigned int char_code) const {
    double width = 0;
    Check(QVX_FontGetWidth(mp_font, char_code, &width));
    return width;
  }
  double GetMaxWidth() { return NumberOf(QVX_FontGetMaxWidth); }
  double GetMissingWidth() { return NumberOf(QVX_FontGetMissingWidth); }
  Common::Iterator<unsigned int> GetCharCodeIterator() {
    QVX_Iterator iterator = nullptr;
    Check(QVX_FontGetCharCodeIterator(mp_font, &iterator));
    return Common::Iterator<unsigned int>(iterator);
  }

  // Two core calls: the counts first, then the path into buffers of those
  // sizes; the second call's error is not reported (the path is built from
  // what it wrote).
  PathData GetGlyphPath(unsigned int char_code, bool conics2cubics, Common::Matrix2D* transform = 0) {
    int operator_count = 0, point_count = 0, glyph_index = 0;
    QVX_Bool found = 0;
    // Both core calls get the same matrix, so the counts and the data describe the same outline.
    // Without a transform it is null.
    const QVX_matrix2d* matrix = transform;
    Check(QVX_FontGetGlyphPath(mp_font, char_code, nullptr, &operator_count, nullptr, &point_count, &glyph_index,
                               conics2cubics, matrix, &found));
    std::vector<unsigned char> operators;
    std::vector<double> points;
    bool defined = found != 0;
    // A glyph may be found yet have no outline, as a space does. With counts of 0 the second call
    // is skipped, which also avoids taking &operators[0] of an empty vector; the result is then
    // defined but empty.
    if (found && operator_count > 0 && point_count > 0) {
      // The counts are elements, not bytes: 4 operators and 6 points give 4 bytes and 6 doubles,
      // that is, three x, y pairs.
      operators.assign(static_cast<std::size_t>(operator_count), 0);
      points.assign(static_cast<std::size_t>(point_count), 0.0);
      QVX_Bool second = 0;
      QVX_FontGetGlyphPath(mp_font, char_code, &operators[0], &operator_count, &points[0], &point_count, &glyph_index,
                           conics2cubics, matrix, &second);
      // The second call's flag replaces the first. If that call fails before setting it, second is
      // still 0 and the path is marked undefined.
      defined = second != 0;
    }
    return PathData(defined, glyph_index, operators, points);
  }

  // The error is not reported: the text has as many units as the core counted.
  UString MapToUnicode(unsigned int char_code) {
    QVX_Unicode units[8] = {0};
    int count = 0;
    QVX_Bool mapped = 1;
    QVX_FontMapToUnicode(mp_font, char_code, units, 8, &count, &mapped);
    // Clamping to 0 to 8 keeps UString inside the units array: a count of -1 gives an empty text,
    // and 11 gives the first eight units.
    if (count < 0) count = 0;
    if (count > 8) count = 8;
    return UString(units, count);
  }

  bool IsEmbedded() { return Answer(QVX_FontIsEmbedded, mp_font); }
  const char* GetEmbeddedFontName() { return TextOf(QVX_FontGetEmbeddedFontName); }
  SDF::Obj GetEmbeddedFont() { return ObjOf(QVX_FontGetEmbeddedFont); }
  int GetEmbeddedFontBufSize() {
    int size = 0;
    Check(QVX_FontGetEmbeddedFontBufSize(mp_font, &size));
    return size;
  }
  unsigned short GetUnitsPerEm() {
    QVX_UInt16 units = 0;
    Check(QVX_FontGetUnitsPerEm(mp_font, &units));
    return units;
  }
  Rect GetBBox() {
    QVX_rect rect{};
    Check(QVX_FontGetBBox(mp_font, &rect));
    return Rect(rect.x1, rect.y1, rect.x2, rect.y2);
  }
  double GetAscent() { return NumberOf(QVX_FontGetAscent); }
  double GetDescent() { return NumberOf(QVX_FontGetDescent); }
  int GetStandardType1FontType() {
    int type = 0;
    Check(QVX_FontGetStandardType1FontType(mp_font, &type));
    return type;
  }
  bool IsCFF() { return Answer(QVX_FontIsCFF, mp_font); }
  Common::Matrix2D GetType3FontMatrix() {
    QVX_matrix2d m{};
    Check(QVX_FontGetType3FontMatrix(mp_font, &m));
    return Common::Matrix2D(m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v);
  }
  SDF::Obj GetType3GlyphStream(unsigned int char_code) {
    QVX_Obj obj = nullptr;
    Check(QVX_FontGetType3GlyphStream(mp_font, char_code, &obj));
    return SDF::Obj(obj);
  }
  // The error is not reported; numbers the core does not write stay 0.
  std::vector<double> GetVerticalAdvance(unsigned int char_code) {
    // The vector has its full size before element addresses are taken, so the pointers stay valid,
    // and callers can index 0 to 2 even after a failure.
    std::vector<double> advance(3, 0.0);
    QVX_FontGetVerticalAdvance(mp_font, char_code, &advance[0], &advance[1], &advance[2]);
    return advance;
  }
  // A composite (Type0) font keeps its glyphs in a descendant CID font. The returned Font owns the
  // handle it receives and releases it independently of this one.
  Font GetDescendant() {
    QVX_Font handle = nullptr;
    Check(QVX_FontGetDescendant(mp_font, &handle));
    return Font(handle);
  }
  unsigned int MapToCID(unsigned int char_code) const {
    QVX_UInt32 cid = 0;
    Check(QVX_FontMapToCID(mp_font, char_code, &cid));
    return cid;
  }

  // Public so that other wrappers, such as GState::SetFont, can pass it to the core. Putting this
  // raw value into a second Font would release it twice; copy the Font instead.
  QVX_Font mp_font;

 private:
  SDF::Obj ObjOf(QVX_exception_ (*get)(QVX_Font, QVX_Obj*)) const {
    QVX_Obj obj = nullptr;
    Check(get(mp_font, &obj));
    return SDF::Obj(obj);
  }
  // Returns the core's pointer without copying the text. It stays null if the core writes nothing,
  // so test it before use, and copy the text if it must be kept.
  const char* TextOf(QVX_exception_ (*get)(QVX_Font, const char**)) {
    const char* text = nullptr;
    Check(get(mp_font, &text));
    return text;
  }
  double NumberOf(QVX_exception_ (*get)(QVX_Font, double*)) {
    double value = 0;
    Check(get(mp_font, &value));
    return value;
  }
};

}  // namespace PDF
}  // namespace korvane
