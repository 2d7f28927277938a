/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Fonts (QVX_Font) are owned by their caller (Destroy releases them; a
 * released or never-made handle is an error, never a double free) and stand
 * for a font dictionary of a document; Assign makes the target stand for the
 * source's. The font of the null object is the empty font: GetSDFObj gives
 * null, its other queries are errors naming it; a font whose document was
 * closed is an error naming that. Font programs are read through FreeType
 * once per document and font dictionary: /FontFile (Type 1), /FontFile2
 * (TrueType), /FontFile3 (Type1C, CIDFontType0C, OpenType); the 14 standard
 * fonts without one use the metric-compatible Type 1 programs of
 * fonts-urw-base35 (NimbusRoman, NimbusSans, NimbusMonoPS, StandardSymbolsPS,
 * D050000L), looked for as <name>.t1 in the resources path set, then in
 * /usr/share/fonts/type1/urw-base35 (a standard font found in neither is an
 * error naming it). Bounds: font files and programs of 128 MiB, 65,536 glyphs.
 *
 * Creation (the dictionaries written into the document):
 *  - Create (type 0 to 13): a Type1 font with /Widths, /FirstChar, /LastChar
 *    and a /FontDescriptor from the metric tables; WinAnsiEncoding, Symbol
 *    and ZapfDingbats in their own encoding with a /ToUnicode.
 *    CreateAndEmbed: the same with the URW program as /FontFile.
 *  - CreateTrueTypeFont (TrueType, OpenType, a collection's first face):
 *    a simple WinAnsi font (TrueType outlines /TrueType with /FontFile2, CFF
 *    outlines /Type1 with /FontFile3 /OpenType); a symbolic font without
 *    Latin letters in the codes of its symbol cmap, with a /ToUnicode.
 *  - CreateCIDTrueTypeFont: a Type0 font, Identity-H, with a /ToUnicode;
 *    encoding 0: codes are 2-byte Unicode values mapped by the cmap (a
 *    /CIDToGIDMap stream; TrueType outlines only), 1: glyph indices (/CIDToGIDMap
 *    /Identity); the index is the collection's face (past the file's: an error).
 *  - CreateType1Font (PFA or PFB): WinAnsi when it holds Latin letters,
 *    else its own encoding with a /ToUnicode.
 *  - CreateFromName: one of the 14 names, or one registered with
 *    QVX_VelmoraAddFontSubstFromName, else "no font named ..."; the text's
 *    characters (control characters need no glyph) decide: WinAnsi when all
 *    fit, else a CID-keyed Identity-H font of Unicode codes (TrueType
 *    outlines) or of glyph indices (CFF outlines), or for a Type 1 or CFF
 *    program a simple font encoding its glyph names; a character without a
 *    glyph is an error. Fonts of registered files are embedded.
 *  - CreateFromFontDescriptor: the same of the given font's program (a
 *    standard font without one: by its name); the program's stream is shared
 *    when the font stands in the same document, else copied.
 * The first flag embeds. The second asks for a subset: at every save the
 * program (kept whole until the document closes) is cut to the glyphs of the
 * codes that pages, the forms, patterns and Type 3 glyphs they draw, and
 * annotation appearances show in the font (HarfBuzz, glyph indices kept;
 * TrueType and OpenType programs), its /BaseFont and /FontName tagged with
 * six capitals and "+"; content the reader cannot read to its end leaves the
 * whole program.
 *
 * Queries. Names are the dictionary's (/BaseFont as stored, a subset tag
 * kept), null when absent; the family /FontFamily, else the program's, else
 * the standard font's; the embedded name the embedded program's PostScript
 * name. Widths, ascent, descent, box and missing width are in thousandths of
 * the font size (Type 3: of text space). Style flags from /Flags (the 14
 * without a descriptor: from their AFM). IsEmbedded: a font file, or Type 3.
 * IsCFF: a Type1C, CIDFontType0C or CFF-outline OpenType program.
 * GetUnitsPerEm: FreeType's units_per_EM of embedded TrueType outlines, 1000
 * otherwise. GetEmbeddedFontBufSize: the font file's decoded bytes (0
 * without). GetStandardType1FontType: 0 to 13 for a simple Type1 font whose
 * /BaseFont less a subset tag is one of the 14, else 14. MapToCID: the code
 * for simple fonts and Identity or predefined CMaps, else the embedded
 * CMap's CID (0 unmapped). IsHorizontalMode: false only for -V CMaps.
 * GetCharCodeIterator: the codes mapped to a glyph, ascending (simple fonts
 * and CID-keyed codes that are CIDs through the program when there is one;
 * an embedded CMap's ranges walked, never expanded). GetDescendant,
 * GetType3GlyphStream and GetType3FontMatrix of a font of another kind are
 * errors naming it. GetVerticalAdvance: (w1y, vx, vy), zeros for simple fonts.
 *
 * GetGlyphPath: with null buffers, the counts (operators; numbers), the
 * glyph index and whether the glyph was found; with buffers, the counts
 * given are their capacities: the path is written when it fits, else
 * nothing (found false, the needed counts back, an error). Outlines by
 * FT_Outline_Decompose in 1/1000 em, then the matrix: move 1, line 2, conic
 * 4 (a cubic 3 when conics2cubics is set), cubic 3, each contour closed by
 * 6. Type 3 fonts and fonts without a program give found false.
 * MapToUnicode writes at most `capacity` units, cut after the last whole
 * code point that fits, and reports the count written; the flag tells
 * whether the font maps the code (a code nothing maps gives no units).
 */
#ifndef QVX_FONTS_H
#define QVX_FONTS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_Font_s;
typedef struct QVX_Font_s* QVX_Font;

QVX_API QVX_exception_ QVX_FontCreateFromObj(QVX_Obj font_dict, QVX_Font* result);
QVX_API QVX_exception_ QVX_FontAssign(QVX_Font left, QVX_Font right);
QVX_API QVX_exception_ QVX_FontDestroy(QVX_Font font);

QVX_API QVX_exception_ QVX_FontCreate(QVX_SDFDoc doc, int type, QVX_Font* result);
QVX_API QVX_exception_ QVX_FontCreateAndEmbed(QVX_SDFDoc doc, int type, QVX_Font* result);
QVX_API QVX_exception_ QVX_FontCreateFromFontDescriptor(QVX_SDFDoc doc, QVX_Font from, QVX_UString char_set,
                                                        QVX_Font* result);
QVX_API QVX_exception_ QVX_FontCreateFromName(QVX_SDFDoc doc, const char* name, QVX_UString char_set,
                                              QVX_Font* result);
QVX_API QVX_exception_ QVX_FontCreateTrueTypeFont(QVX_SDFDoc doc, QVX_UString font_path, QVX_Bool embed,
                                                  QVX_Bool subset, QVX_Font* result);
QVX_API QVX_exception_ QVX_FontCreateCIDTrueTypeFont(QVX_SDFDoc doc, QVX_UString font_path, QVX_Bool embed,
                                                     QVX_Bool subset, int encoding, QVX_UInt32 ttc_font_index,
                                                     QVX_Font* result);
QVX_API QVX_exception_ QVX_FontCreateType1Font(QVX_SDFDoc doc, QVX_UString font_path, QVX_Bool embed,
                                               QVX_Font* result);

QVX_API QVX_exception_ QVX_FontGetType(QVX_Font font, int* result);
QVX_API QVX_exception_ QVX_FontIsSimple(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsFixedWidth(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsSerif(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsSymbolic(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsItalic(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsAllCap(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsForceBold(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsHorizontalMode(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsEmbedded(QVX_Font font, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FontIsCFF(QVX_Font font, QVX_Bool* result);
/* The texts stay valid until the next call of the same query on the font, or its release. */
QVX_API QVX_exception_ QVX_FontGetName(QVX_Font font, const char** result);
QVX_API QVX_exception_ QVX_FontGetFamilyName(QVX_Font font, const char** result);
QVX_API QVX_exception_ QVX_FontGetEmbeddedFontName(QVX_Font font, const char** result);
QVX_API QVX_exception_ QVX_FontGetWidth(QVX_Font font, QVX_UInt32 char_code, double* result);
QVX_API QVX_exception_ QVX_FontGetMaxWidth(QVX_Font font, double* result);
QVX_API QVX_exception_ QVX_FontGetMissingWidth(QVX_Font font, double* result);
QVX_API QVX_exception_ QVX_FontGetAscent(QVX_Font font, double* result);
QVX_API QVX_exception_ QVX_FontGetDescent(QVX_Font font, double* result);
QVX_API QVX_exception_ QVX_FontGetEmbeddedFontBufSize(QVX_Font font, int* result);
QVX_API QVX_exception_ QVX_FontGetUnitsPerEm(QVX_Font font, QVX_UInt16* result);
QVX_API QVX_exception_ QVX_FontGetStandardType1FontType(QVX_Font font, int* result);
QVX_API QVX_exception_ QVX_FontMapToCID(QVX_Font font, QVX_UInt32 char_code, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_FontGetSDFObj(QVX_Font font, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FontGetDescriptor(QVX_Font font, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FontGetEmbeddedFont(QVX_Font font, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FontGetType3GlyphStream(QVX_Font font, QVX_UInt32 char_code, QVX_Obj* result);
QVX_API QVX_exception_ QVX_FontGetBBox(QVX_Font font, QVX_rect* result);
QVX_API QVX_exception_ QVX_FontGetType3FontMatrix(QVX_Font font, QVX_matrix2d* result);
QVX_API QVX_exception_ QVX_FontGetCharCodeIterator(QVX_Font font, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_FontGetDescendant(QVX_Font font, QVX_Font* result);
QVX_API QVX_exception_ QVX_FontGetGlyphPath(QVX_Font font, QVX_UInt32 char_code, QVX_UChar* operators,
                                            int* operator_count, double* points, int* point_count,
                                            int* glyph_index, QVX_Bool conics2cubics, const QVX_matrix2d* transform,
                                            QVX_Bool* found);
QVX_API QVX_exception_ QVX_FontMapToUnicode(QVX_Font font, QVX_UInt32 char_code, QVX_Unicode* units, int capacity,
                                            int* count, QVX_Bool* mapped);
QVX_API QVX_exception_ QVX_FontGetVerticalAdvance(QVX_Font font, QVX_UInt32 char_code, double* w1y, double* vx,
                                                  double* vy);

#ifdef __cplusplus
}
#endif

#endif /* QVX_FONTS_H */
