/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Text: the text extractor with its lines, words and styles, highlight sets,
 * and text search.
 *
 * Glyphs and geometry
 *  - A page's content (forms entered, annotations not) is read through the
 *    content interpreter; each glyph of a text run stands where the text state
 *    and the CTM put it, as a quad: its advance (the font's width, without char
 *    and word spacing) by the font's descent to ascent, in the page's
 *    unrotated user space. Quads list p1 top-left, p2 top-right, p3
 *    bottom-left, p4 bottom-right in the text's own direction (the order of
 *    annotation /QuadPoints), as eight doubles x1 y1 ... x4 y4; a box is the
 *    hull of its quad (x1 y1 x2 y2, lower left first). A vertical font's
 *    glyphs advance downwards and are one font size wide.
 *  - Unicode of a glyph: the font-dictionary layer's one mapping (ToUnicode,
 *    else the encoding and /Differences through the glyph list), U+FFFD where
 *    it maps a code to nothing. The ligatures U+FB00 to U+FB06 are expanded
 *    (ff, fi, fl, ffi, ffl, st, st) unless e_no_ligature_exp (1) is set.
 *  - Never counted: glyphs whose centre lies off the page (outside the media
 *    box), runs without a font, glyphs of a singular or non-finite transform.
 *    Optional content counts as visible (no context is read through yet).
 *    A Begin clip keeps only glyphs centred in it. e_no_dup_remove (2) keeps
 *    glyphs drawn again over themselves (the same text within 0.1 font size
 *    along the baseline and 0.2 across it), which are otherwise dropped;
 *    e_punct_break (4) makes every punctuation mark a word of its own;
 *    e_remove_hidden_text (8) drops glyphs centred outside the clip in force
 *    (clipping paths and form boxes) or the crop box; e_no_invisible_text
 *    (16) drops glyphs of render modes 3 and 7.
 *  - Grouping, in O(n log n) for n glyphs (at most 1,048,576 a page; more is
 *    an error of Begin): glyphs of one direction (degrees, rounded) and one
 *    baseline (within 0.35 of the smaller font size) in order along it;
 *    words split at whitespace glyphs and gaps over 0.1 font size; words cut
 *    into blocks by whitespace (X-Y cuts: gutters of 1.5 and rows of 0.6 the
 *    median size, at most 64 deep), lines formed inside each block, a new
 *    paragraph at a block or an indented first line, a new flow at a block
 *    beside the one before. Reading order: directions by glyph count, then
 *    blocks and lines top to bottom, words left to right. With the
 *    right-to-left setting (which the next Begin takes) columns and the words
 *    of a line go right to left, and so do the glyphs of a word holding a
 *    right-to-left letter (Hebrew, Arabic and the scripts beside them).
 *  - Numbers: words and lines count from 0 in reading order over the page
 *    (GetCurrentNum); paragraph and flow ids likewise.
 *  - Styles: /BaseFont less a subset tag (ABCDEF+), the size as seen (font
 *    size times the vertical scale of text matrix and CTM), weight (the
 *    descriptor's /FontWeight, else 700 for a bold name or /ForceBold, else
 *    400), italic (descriptor flag 7 or a non-zero /ItalicAngle; a standard
 *    font by its name), serif (flag 2; Times and Courier among the standard
 *    fonts), and the fill colour as 8-bit RGB (the stroke colour for render
 *    modes 1 and 5) through the colour-space model; a word's and a line's
 *    style are those of their first glyph.
 *
 * Extractor
 *  - Begin analyses a page (the clip null for the whole page) and replaces
 *    what an earlier Begin found: lines, words and styles of before are then
 *    stale. Every other call before a Begin is an error.
 *  - GetAsText: words joined by one space, every line ended by "\n", one
 *    empty line between paragraphs; with dehyphen, a line of a paragraph
 *    ending in U+002D, U+00AD or U+2010 loses that hyphen and is joined to
 *    the next line of the paragraph when that starts with a lower-case
 *    letter.
 *  - GetAsXML (no declaration, always well-formed): <page number="N"> holding
 *    <flow id> holding <paragraph id> holding <line>; with
 *    e_words_as_elements (1) each line holds <word> elements, else the text
 *    of its words joined by one space; e_output_bbox (2) adds
 *    bbox="x1 y1 x2 y2" (two decimals) to flows, paragraphs, lines and words;
 *    e_output_style_info (4) adds font, size (two decimals), weight, italic
 *    and serif ("true"/"false") and color="#rrggbb" to lines and words. Text
 *    is escaped; characters XML forbids become U+FFFD.
 *  - A call on an extractor, line, word or style whose page's document has
 *    been closed is an error naming it.
 *
 * Lines, words and styles are plain structures (five, six and one 8-byte
 * words) naming what one Begin found. IsValid answers false for a default
 * made, invalid or out-of-range line or word (the end of a walk: GetNextLine
 * after the last line, GetNextWord after a line's last word, GetWord out of
 * range); every other call on one is an error, and every call on a stale one
 * (its extractor destroyed or begun again) is, IsValid included. Indexes
 * out of range (GetGlyphQuad, GetCharStyle by UTF-16 unit of the word's
 * string) are errors. A line's GetBBox points at four doubles kept with the
 * extractor's result, a word's GetString at its UTF-16 units likewise.
 * IsSimpleLine: the line runs left to right along the x axis. EndsWithHyphen:
 * its last character is one of the three hyphens above.
 *
 * Highlight sets hold sorted, distinct (page, position, length) entries:
 * positions and lengths in UTF-16 units of the page's search text (below).
 *  - File (Load, Save): the line "velmora-highlights 1", then one line
 *    "page position length" an entry (decimal, one space apart). Load reads
 *    at most 64 MiB and replaces the set only when the whole file reads: a
 *    header of another kind, a page below 1, a position below 0, a length
 *    below 1, or any other line is an error that leaves the set as it was.
 *    Save writes beside the file and moves the result into place.
 *  - Walk: Begin stands on the first entry for a document; HasNext is true
 *    while an entry is current; GetCurrentQuads gives one quad per line the
 *    entry covers, kept until the next call on the set; an entry on a page the
 *    document lacks, or past its page's search text, makes GetCurrentQuads an
 *    error (GetCurrentPageNumber still answers). A walk whose document has
 *    been closed is an error naming it. Copies and assignments carry the
 *    entries, not the walk.
 *  - Destroy of the null handle succeeds; of a set released already, an
 *    error (two owners of one raw handle).
 *
 * Search
 *  - A page's search text is its dehyphenated lines in reading order joined
 *    by single spaces (with the extractor's default flags and the search's
 *    right-to-left setting).
 *  - Patterns: PCRE2 syntax over UTF-16 (UTF, UCP), literal text unless
 *    e_reg_expression (1), caseless unless e_case_sensitive (2); e_whole_word
 *    (4): no letter, digit or "_" beside either end. Empty matches are
 *    skipped. At most 65,536 UTF-16 units (and what PCRE2 compiles: its
 *    compiled patterns hold 65,535 units); 10,000,000 match steps and 64 MiB
 *    of backtracking heap a page, each limit an error of the Run that meets
 *    it, after which the search goes on with the next page.
 *  - Begin and SetPattern answer false for an empty or invalid pattern, and
 *    Begin for a bad page range (pages from 1; -1 for the first or the last;
 *    the start after the end); Run then answers code 0.
 *  - Run: code 2 per match (the match, the ambient string, the lines the
 *    match touches, with e_ambient_string (64), a highlight set holding the
 *    match with e_highlight (32)), code 1 after each page with e_page_stop
 *    (16), then code 0 with the last page searched, again on every later call.
 *    e_search_up (8) gives the same matches in reverse order (it is read at
 *    Begin). SetPattern and SetMode apply to the rest of the current page
 *    (matches after the last one reported) and the pages after it.
 *    GetCurrentPage: the page the next Run works on (the last page searched
 *    once the search is over).
 *  - A search whose document has been closed is an error naming it.
 */
#ifndef QVX_TEXT_H
#define QVX_TEXT_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_TextExtractor_s;
typedef struct QVX_TextExtractor_s* QVX_TextExtractor;
struct QVX_Highlights_s;
typedef struct QVX_Highlights_s* QVX_Highlights;
struct QVX_TextSearch_s;
typedef struct QVX_TextSearch_s* QVX_TextSearch;

/* What one Begin found, by value: opaque to callers, copied whole. */
typedef struct QVX_textextractorstyle {
  QVX_UInt64 impl;
} QVX_TextExtractorStyle;
typedef struct QVX_textextractorword {
  QVX_UInt64 impl[6];
} QVX_TextExtractorWord;
typedef struct QVX_textextractorline {
  QVX_UInt64 impl[5];
} QVX_TextExtractorLine;

/* e_qvx_ts_none: no outcome (a search result made empty); Run gives 0 to 2. */
typedef enum QVX_TextSearchResultCode {
  e_qvx_ts_none = -1,
  e_qvx_ts_doc_end = 0,
  e_qvx_ts_page_end = 1,
  e_qvx_ts_found = 2
} QVX_TextSearchResultCode;

/* ---- Extractor ---- */
QVX_API QVX_exception_ QVX_TextExtractorCreate(QVX_TextExtractor* result);
QVX_API QVX_exception_ QVX_TextExtractorDestroy(QVX_TextExtractor extractor);
QVX_API QVX_exception_ QVX_TextExtractorBegin(QVX_TextExtractor extractor, QVX_Page page, const QVX_Rect* clip,
                                              QVX_UInt32 flags);
QVX_API QVX_exception_ QVX_TextExtractorGetWordCount(QVX_TextExtractor extractor, int* result);
QVX_API QVX_exception_ QVX_TextExtractorSetRightToLeftLanguage(QVX_TextExtractor extractor, QVX_Bool rtl);
QVX_API QVX_exception_ QVX_TextExtractorGetRightToLeftLanguage(QVX_TextExtractor extractor, QVX_Bool* result);
QVX_API QVX_exception_ QVX_TextExtractorGetAsText(QVX_TextExtractor extractor, QVX_Bool dehyphen, QVX_UString out);
QVX_API QVX_exception_ QVX_TextExtractorGetTextUnderAnnot(QVX_TextExtractor extractor, QVX_Annot annot, QVX_UString out);
QVX_API QVX_exception_ QVX_TextExtractorGetAsXML(QVX_TextExtractor extractor, QVX_UInt32 xml_output_flags,
                                                 QVX_UString out);
QVX_API QVX_exception_ QVX_TextExtractorGetNumLines(QVX_TextExtractor extractor, int* result);
QVX_API QVX_exception_ QVX_TextExtractorGetFirstLine(QVX_TextExtractor extractor, QVX_TextExtractorLine* result);

/* ---- Styles ---- */
QVX_API QVX_exception_ QVX_TextExtractorStyleCreate(QVX_TextExtractorStyle* result);
QVX_API QVX_exception_ QVX_TextExtractorStyleCopy(const QVX_TextExtractorStyle* source, QVX_TextExtractorStyle* result);
QVX_API QVX_exception_ QVX_TextExtractorStyleGetFont(QVX_TextExtractorStyle* style, QVX_Obj* result);
QVX_API QVX_exception_ QVX_TextExtractorStyleGetFontName(QVX_TextExtractorStyle* style, QVX_UString* result);
QVX_API QVX_exception_ QVX_TextExtractorStyleGetFontSize(QVX_TextExtractorStyle* style, double* result);
QVX_API QVX_exception_ QVX_TextExtractorStyleGetWeight(QVX_TextExtractorStyle* style, int* result);
QVX_API QVX_exception_ QVX_TextExtractorStyleIsItalic(QVX_TextExtractorStyle* style, QVX_Bool* result);
QVX_API QVX_exception_ QVX_TextExtractorStyleIsSerif(QVX_TextExtractorStyle* style, QVX_Bool* result);
/* Writes three bytes: red, green, blue. */
QVX_API QVX_exception_ QVX_TextExtractorStyleGetColor(QVX_TextExtractorStyle* style, QVX_UInt8* rgb);

/* ---- Words ---- */
QVX_API QVX_exception_ QVX_TextExtractorWordCreate(QVX_TextExtractorWord* result);
QVX_API QVX_exception_ QVX_TextExtractorWordGetNumGlyphs(QVX_TextExtractorWord* word, int* result);
QVX_API QVX_exception_ QVX_TextExtractorWordGetBBox(QVX_TextExtractorWord* word, double* box);
QVX_API QVX_exception_ QVX_TextExtractorWordGetQuad(QVX_TextExtractorWord* word, double* quad);
QVX_API QVX_exception_ QVX_TextExtractorWordGetGlyphQuad(QVX_TextExtractorWord* word, int glyph_index, double* quad);
QVX_API QVX_exception_ QVX_TextExtractorWordGetCharStyle(QVX_TextExtractorWord* word, int char_index,
                                                         QVX_TextExtractorStyle* result);
QVX_API QVX_exception_ QVX_TextExtractorWordGetStyle(QVX_TextExtractorWord* word, QVX_TextExtractorStyle* result);
QVX_API QVX_exception_ QVX_TextExtractorWordGetStringLen(QVX_TextExtractorWord* word, int* result);
QVX_API QVX_exception_ QVX_TextExtractorWordGetString(QVX_TextExtractorWord* word, const QVX_Unicode** result);
QVX_API QVX_exception_ QVX_TextExtractorWordGetNextWord(QVX_TextExtractorWord* word, QVX_TextExtractorWord* result);
QVX_API QVX_exception_ QVX_TextExtractorWordGetCurrentNum(QVX_TextExtractorWord* word, int* result);
QVX_API QVX_exception_ QVX_TextExtractorWordIsValid(QVX_TextExtractorWord* word, QVX_Bool* result);

/* ---- Lines ---- */
QVX_API QVX_exception_ QVX_TextExtractorLineCreate(QVX_TextExtractorLine* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetNumWords(QVX_TextExtractorLine* line, int* result);
QVX_API QVX_exception_ QVX_TextExtractorLineIsSimpleLine(QVX_TextExtractorLine* line, QVX_Bool* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetBBox(QVX_TextExtractorLine* line, const double** box);
QVX_API QVX_exception_ QVX_TextExtractorLineGetQuad(QVX_TextExtractorLine* line, double* quad);
QVX_API QVX_exception_ QVX_TextExtractorLineGetFirstWord(QVX_TextExtractorLine* line, QVX_TextExtractorWord* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetWord(QVX_TextExtractorLine* line, int word_index,
                                                    QVX_TextExtractorWord* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetNextLine(QVX_TextExtractorLine* line, QVX_TextExtractorLine* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetCurrentNum(QVX_TextExtractorLine* line, int* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetStyle(QVX_TextExtractorLine* line, QVX_TextExtractorStyle* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetParagraphID(QVX_TextExtractorLine* line, int* result);
QVX_API QVX_exception_ QVX_TextExtractorLineGetFlowID(QVX_TextExtractorLine* line, int* result);
QVX_API QVX_exception_ QVX_TextExtractorLineEndsWithHyphen(QVX_TextExtractorLine* line, QVX_Bool* result);
QVX_API QVX_exception_ QVX_TextExtractorLineIsValid(QVX_TextExtractorLine* line, QVX_Bool* result);

/* ---- Highlight sets ---- */
QVX_API QVX_exception_ QVX_HighlightsCreate(QVX_Highlights* result);
QVX_API QVX_exception_ QVX_HighlightsCopyCtor(QVX_Highlights source, QVX_Highlights* result);
QVX_API QVX_exception_ QVX_HighlightsAssign(QVX_Highlights highlights, QVX_Highlights source);
QVX_API QVX_exception_ QVX_HighlightsDestroy(QVX_Highlights highlights);
QVX_API QVX_exception_ QVX_HighlightsAdd(QVX_Highlights highlights, QVX_Highlights other);
QVX_API QVX_exception_ QVX_HighlightsLoad(QVX_Highlights highlights, QVX_UString path);
QVX_API QVX_exception_ QVX_HighlightsSave(QVX_Highlights highlights, QVX_UString path);
QVX_API QVX_exception_ QVX_HighlightsClear(QVX_Highlights highlights);
QVX_API QVX_exception_ QVX_HighlightsBegin(QVX_Highlights highlights, QVX_PDFDoc doc);
QVX_API QVX_exception_ QVX_HighlightsHasNext(QVX_Highlights highlights, QVX_Bool* result);
QVX_API QVX_exception_ QVX_HighlightsNext(QVX_Highlights highlights);
QVX_API QVX_exception_ QVX_HighlightsGetCurrentPageNumber(QVX_Highlights highlights, int* result);
/* *quads: 8 * *count doubles (x1 y1 ... x4 y4 a quad), kept until the next call on the set. */
QVX_API QVX_exception_ QVX_HighlightsGetCurrentQuads(QVX_Highlights highlights, const double** quads, int* count);

/* ---- Search ---- */
QVX_API QVX_exception_ QVX_TextSearchCreate(QVX_TextSearch* result);
QVX_API QVX_exception_ QVX_TextSearchDestroy(QVX_TextSearch search);
QVX_API QVX_exception_ QVX_TextSearchBegin(QVX_TextSearch search, QVX_PDFDoc doc, QVX_UString pattern, QVX_UInt32 mode,
                                           int start_page, int end_page, QVX_Bool* result);
QVX_API QVX_exception_ QVX_TextSearchRun(QVX_TextSearch search, int* page_num, QVX_UString match,
                                         QVX_UString ambient, QVX_Highlights highlights,
                                         QVX_TextSearchResultCode* code);
QVX_API QVX_exception_ QVX_TextSearchSetPattern(QVX_TextSearch search, QVX_UString pattern, QVX_Bool* result);
QVX_API QVX_exception_ QVX_TextSearchGetMode(QVX_TextSearch search, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_TextSearchSetMode(QVX_TextSearch search, QVX_UInt32 mode);
QVX_API QVX_exception_ QVX_TextSearchSetRightToLeftLanguage(QVX_TextSearch search, QVX_Bool rtl);
QVX_API QVX_exception_ QVX_TextSearchGetCurrentPage(QVX_TextSearch search, int* result);

#ifdef __cplusplus
}
#endif

#endif /* QVX_TEXT_H */
