/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Page content: elements, their graphics states, and the content reader.
 *
 * Elements
 *  - Kinds (ElementGetType): 0 null, 1 path, 2 text begin, 3 text run, 4 text
 *    new line, 5 text end, 6 image, 7 inline image, 8 shading, 9 form, 10
 *    group begin (q), 11 group end (Q), 12 marked-content begin, 13 end, 14
 *    point.
 *  - Getters by kind: every kind GetType, GetGState, GetCTM, GetBBox,
 *    GetStructMCID, GetParentStructElement, IsOCVisible; paths GetPathTypes/Points (and counts) and
 *    the path flags; runs the text getters, GetTextMatrix, HasTextMatrix,
 *    GetPosAdjustment, GetCharIterator, GetTextLength; new lines
 *    GetNewTextLineOffset; images and inline images the image getters;
 *    GetXObject images and forms; marked content GetMCTag and
 *    GetMCPropertyDict. Setters go with their getters. Any other pair is an
 *    error naming the call and the kind.
 *  - An element lives until the opening it was read in ends (End), the
 *    reader begins again or is destroyed, or it is no longer among the
 *    newest 1,048,576 the reader made; a stale handle is an error.
 *  - Paths: operators as bytes (1 moveto 2 numbers, 2 lineto 2, 3 cubicto 6,
 *    4 conicto 4, 5 rect x y w h, 6 closepath 0) and their coordinates, in
 *    the element's user space; v and y are cubics, s b b* close the path. The
 *    counts are of operators and of numbers. SetPathTypes refuses a byte
 *    outside 1 to 6, SetPathPoints a number that is not finite.
 *  - Text runs: the bytes of one string of Tj, ', " or TJ; the text matrix
 *    before the adjustment (the numbers before the string in a TJ); the
 *    length (GetTextLength) is the run's advance in text space from the
 *    font's widths, char and word spacing and horizontal scale; the char
 *    iterator walks the run's codes (QVX_chardata: code, glyph origin in text
 *    space relative to the text matrix, the code's bytes in the iterator's
 *    own copy), and GetTextString gives them as Unicode (U+FFFD where the
 *    font maps a code to nothing). Metrics are computed when asked;
 *    UpdateTextMetrics does nothing. SetTextData with a negative length or
 *    null bytes of a positive length is an error. Setters refuse numbers
 *    that are not finite, naming them.
 *  - GetBBox in the outer content's user space: a path's points with the
 *    controls, an image's unit square, a form's or shading's /BBox, a run's
 *    widths with the font's ascent and descent; all zeros (found false) for
 *    kinds without a box.
 *  - Images: GetImageDataSize = height * ceil(width * components * bits / 8)
 *    from the dictionary, an error past 2^31 - 1; GetImageData a filter the
 *    caller owns, decoding the data through the core's filters (a decoder the
 *    core lacks is an error naming it), at most that many bytes; intents
 *    0 absolute, 1 relative (also when absent or unknown), 2 saturation,
 *    3 perceptual.
 *  - GetStructMCID: the innermost /MCID of the marked content the element
 *    stands in (its own for a begin): a whole number from 0 to 2^31-1, else
 *    -1. GetParentStructElement: the structure element that MCID names
 *    through the parent tree, under the /StructParents of the page or form
 *    whose content holds it (a form without the key is read as its
 *    caller's content); the invalid element (both words zero) without an
 *    MCID or where the chain breaks.
 *  - IsOCVisible: true when read without an optional-content context.
 *    Read through one, the element is visible when every level of optional
 *    content around it is (its own /OC as an image or form XObject, each
 *    /OC marked-content sequence it stands in whose property list is a
 *    group or membership dictionary, the /OC of each form opened around
 *    it), each by the context's states and draw mode as they are when
 *    asked; content in none is visible as the context's non-optional
 *    drawing says. A context destroyed by then makes the call an error.
 *
 * Graphics states (QVX_GState): the state of one element, one handle per
 * element (asked twice, the same handle), gone with its element. A set
 * changes that element's state only: the elements it shared the state with
 * keep theirs. Setters refuse enumerations out of range, numbers that are not
 * finite (naming the value) and null handles; a null SDF object clears the
 * attribute. GetDashes with a null buffer gives the count, else fills at most
 * *count entries. GetRenderingIntentType: 0 AbsoluteColorimetric,
 * 1 RelativeColorimetric (also for any other or a null name), 2 Saturation,
 * 3 Perceptual.
 *
 * The content reader
 *  - BeginOnPage: the page's /Contents (its streams joined by newlines) with
 *    its resources, inherited ones included. Begin: a content stream (or an
 *    array of them) with a resource dictionary (null: the stream's own
 *    /Resources, else none). Both start at the identity CTM and drop every
 *    opening; a null context reads everything as visible; another one
 *    (borrowed, never released) is kept for the elements read through it
 *    and answers their visibility; a destroyed or foreign one is an error.
 *  - Next hands out the next element (null at the end); Current the last one
 *    handed out (null before the first Next).
 *  - FormBegin (Current a form), PatternBegin (the fill, else stroke,
 *    colour a tiling pattern; its CTM the pattern's /Matrix times the CTM at
 *    the start of the content using it, or the identity with the second flag)
 *    and Type3FontBegin (Current a Type 3 run; the record's code and origin,
 *    never its byte pointer; the resources given, else the font's) open
 *    that content; an opening without /Resources uses the enclosing one's.
 *    Opening an object already open, or a 33rd opening, is an error.
 *  - End closes the innermost opening and puts Current back on the element
 *    opened (true); with none open it ends Begin's reading (true; then Next
 *    and Current give null); with nothing to end it answers false.
 *  - The change list: each attribute an operator set since Begin or
 *    ClearChangeList (also to the same value), once, by first change, and
 *    those Q and End restore to another value; GetChangesIterator walks a
 *    copy of it. IsChanged of an attribute outside 0 to 36 is an error.
 *  - Names resolve in the innermost opening's resources, then in the
 *    appended ones; a null name finds nothing.
 *  - Damage never stops reading: unknown operators are skipped; an operator
 *    takes the last operands it needs and is skipped with too few, of wrong
 *    kinds or out of range; a stray Q, ET, EMC or text operator outside text
 *    is ignored, BT inside text ends it first; unpainted paths are dropped; a
 *    bad token drops the pending operands; an undecodable stream gives what
 *    decoded. Bounds: 64 operands kept; arrays and dictionaries of 65,536
 *    entries and 32 levels; dashes 1,024 (else d is skipped); 4,096 saved
 *    states and marked-content levels (deeper ones ignored with their ends);
 *    paths cut at 4,194,304 coordinates; 256 MiB decoded across the openings
 *    open at once (the call that would pass it is an error naming the limit,
 *    and that opening gives no element).
 *  - Destroy of the null handle succeeds; of a reader gone, an error.
 */
#ifndef QVX_CONTENT_H
#define QVX_CONTENT_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_element_;
typedef struct QVX_element_* QVX_Element;
struct QVX_gstate;
typedef struct QVX_gstate* QVX_GState;
struct QVX_elementreader_;
typedef struct QVX_elementreader_* QVX_ElementReader;
struct QVX_ocgcontext_;
typedef struct QVX_ocgcontext* QVX_OCGContext;
struct QVX_selement; /* QVX_SElement of QVX_struct.h */

/* ---- Elements ---- */
QVX_API QVX_exception_ QVX_ElementGetType(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementGetGState(QVX_Element e, QVX_GState* result);
QVX_API QVX_exception_ QVX_ElementGetCTM(QVX_Element e, QVX_Matrix2D* result);
QVX_API QVX_exception_ QVX_ElementGetBBox(QVX_Element e, QVX_Rect* result, QVX_Bool* found);
QVX_API QVX_exception_ QVX_ElementGetStructMCID(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementIsOCVisible(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementGetParentStructElement(QVX_Element e, struct QVX_selement* result);
QVX_API QVX_exception_ QVX_ElementIsClippingPath(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementIsStroked(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementIsFilled(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementIsWindingFill(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementIsClipWindingFill(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementGetPathTypesCount(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementGetPathTypes(QVX_Element e, const QVX_UChar** result);
QVX_API QVX_exception_ QVX_ElementGetPathPointCount(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementGetPathPoints(QVX_Element e, const double** result);
QVX_API QVX_exception_ QVX_ElementSetPathTypes(QVX_Element e, const QVX_UChar* types, int count);
QVX_API QVX_exception_ QVX_ElementSetPathPoints(QVX_Element e, const double* points, int count);
QVX_API QVX_exception_ QVX_ElementSetPathClip(QVX_Element e, QVX_Bool flag);
QVX_API QVX_exception_ QVX_ElementSetPathStroke(QVX_Element e, QVX_Bool flag);
QVX_API QVX_exception_ QVX_ElementSetPathFill(QVX_Element e, QVX_Bool flag);
QVX_API QVX_exception_ QVX_ElementSetWindingFill(QVX_Element e, QVX_Bool flag);
QVX_API QVX_exception_ QVX_ElementSetClipWindingFill(QVX_Element e, QVX_Bool flag);
QVX_API QVX_exception_ QVX_ElementGetXObject(QVX_Element e, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementGetImageData(QVX_Element e, QVX_Filter* result);
QVX_API QVX_exception_ QVX_ElementGetImageDataSize(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementGetImageWidth(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementGetImageHeight(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementGetDecodeArray(QVX_Element e, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementGetBitsPerComponent(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementGetComponentNum(QVX_Element e, int* result);
QVX_API QVX_exception_ QVX_ElementIsImageMask(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementIsImageInterpolate(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementGetMask(QVX_Element e, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementGetImageRenderingIntent(QVX_Element e, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_ElementGetTextString(QVX_Element e, QVX_UString* result);
QVX_API QVX_exception_ QVX_ElementGetTextMatrix(QVX_Element e, QVX_Matrix2D* result);
QVX_API QVX_exception_ QVX_ElementGetCharIterator(QVX_Element e, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_ElementGetTextLength(QVX_Element e, double* result);
QVX_API QVX_exception_ QVX_ElementGetPosAdjustment(QVX_Element e, double* result);
QVX_API QVX_exception_ QVX_ElementGetNewTextLineOffset(QVX_Element e, double* x, double* y);
QVX_API QVX_exception_ QVX_ElementHasTextMatrix(QVX_Element e, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementSetTextData(QVX_Element e, const QVX_UChar* data, int length);
QVX_API QVX_exception_ QVX_ElementSetTextMatrix(QVX_Element e, const QVX_Matrix2D* matrix);
QVX_API QVX_exception_ QVX_ElementSetTextMatrixEntries(QVX_Element e, double a, double b, double c, double d,
                                                       double h, double v);
QVX_API QVX_exception_ QVX_ElementSetPosAdjustment(QVX_Element e, double adjustment);
QVX_API QVX_exception_ QVX_ElementUpdateTextMetrics(QVX_Element e);
QVX_API QVX_exception_ QVX_ElementSetNewTextLineOffset(QVX_Element e, double dx, double dy);
QVX_API QVX_exception_ QVX_ElementGetTextData(QVX_Element e, const QVX_UChar** result);
QVX_API QVX_exception_ QVX_ElementGetTextDataSize(QVX_Element e, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_ElementGetMCPropertyDict(QVX_Element e, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementGetMCTag(QVX_Element e, QVX_Obj* result);

/* ---- Graphics states ---- */
QVX_API QVX_exception_ QVX_GStateGetTransform(QVX_GState gs, QVX_Matrix2D* result);
QVX_API QVX_exception_ QVX_GStateGetLineWidth(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetLineCap(QVX_GState gs, int* result);
QVX_API QVX_exception_ QVX_GStateGetLineJoin(QVX_GState gs, int* result);
QVX_API QVX_exception_ QVX_GStateGetFlatness(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetMiterLimit(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetDashes(QVX_GState gs, double* dashes, int* count);
QVX_API QVX_exception_ QVX_GStateGetPhase(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetCharSpacing(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetWordSpacing(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetHorizontalScale(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetLeading(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetFontSize(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetTextRenderMode(QVX_GState gs, int* result);
QVX_API QVX_exception_ QVX_GStateGetTextRise(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateIsTextKnockout(QVX_GState gs, QVX_Bool* result);
QVX_API QVX_exception_ QVX_GStateGetRenderingIntent(QVX_GState gs, int* result);
QVX_API QVX_exception_ QVX_GStateGetRenderingIntentType(const char* name, int* result);
QVX_API QVX_exception_ QVX_GStateGetBlendMode(QVX_GState gs, int* result);
QVX_API QVX_exception_ QVX_GStateGetFillOpacity(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetStrokeOpacity(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetAISFlag(QVX_GState gs, QVX_Bool* result);
QVX_API QVX_exception_ QVX_GStateGetSoftMask(QVX_GState gs, QVX_Obj* result);
QVX_API QVX_exception_ QVX_GStateGetSoftMaskTransform(QVX_GState gs, QVX_Matrix2D* result);
QVX_API QVX_exception_ QVX_GStateGetStrokeOverprint(QVX_GState gs, QVX_Bool* result);
QVX_API QVX_exception_ QVX_GStateGetFillOverprint(QVX_GState gs, QVX_Bool* result);
QVX_API QVX_exception_ QVX_GStateGetOverprintMode(QVX_GState gs, int* result);
QVX_API QVX_exception_ QVX_GStateGetAutoStrokeAdjust(QVX_GState gs, QVX_Bool* result);
QVX_API QVX_exception_ QVX_GStateGetSmoothnessTolerance(QVX_GState gs, double* result);
QVX_API QVX_exception_ QVX_GStateGetTransferFunct(QVX_GState gs, QVX_Obj* result);
QVX_API QVX_exception_ QVX_GStateGetBlackGenFunct(QVX_GState gs, QVX_Obj* result);
QVX_API QVX_exception_ QVX_GStateGetUCRFunct(QVX_GState gs, QVX_Obj* result);
QVX_API QVX_exception_ QVX_GStateGetHalftone(QVX_GState gs, QVX_Obj* result);
QVX_API QVX_exception_ QVX_GStateSetTransformMatrix(QVX_GState gs, const QVX_Matrix2D* matrix);
QVX_API QVX_exception_ QVX_GStateSetTransform(QVX_GState gs, double a, double b, double c, double d, double h,
                                              double v);
QVX_API QVX_exception_ QVX_GStateConcatMatrix(QVX_GState gs, const QVX_Matrix2D* matrix);
QVX_API QVX_exception_ QVX_GStateConcat(QVX_GState gs, double a, double b, double c, double d, double h, double v);
QVX_API QVX_exception_ QVX_GStateSetLineWidth(QVX_GState gs, double width);
QVX_API QVX_exception_ QVX_GStateSetLineCap(QVX_GState gs, int cap);
QVX_API QVX_exception_ QVX_GStateSetLineJoin(QVX_GState gs, int join);
QVX_API QVX_exception_ QVX_GStateSetFlatness(QVX_GState gs, double flatness);
QVX_API QVX_exception_ QVX_GStateSetMiterLimit(QVX_GState gs, double limit);
QVX_API QVX_exception_ QVX_GStateSetDashPattern(QVX_GState gs, const double* dashes, int count, double phase);
QVX_API QVX_exception_ QVX_GStateSetCharSpacing(QVX_GState gs, double spacing);
QVX_API QVX_exception_ QVX_GStateSetWordSpacing(QVX_GState gs, double spacing);
QVX_API QVX_exception_ QVX_GStateSetHorizontalScale(QVX_GState gs, double scale);
QVX_API QVX_exception_ QVX_GStateSetLeading(QVX_GState gs, double leading);
QVX_API QVX_exception_ QVX_GStateSetTextRenderMode(QVX_GState gs, int mode);
QVX_API QVX_exception_ QVX_GStateSetTextRise(QVX_GState gs, double rise);
QVX_API QVX_exception_ QVX_GStateSetTextKnockout(QVX_GState gs, QVX_Bool knockout);
QVX_API QVX_exception_ QVX_GStateSetRenderingIntent(QVX_GState gs, int intent);
QVX_API QVX_exception_ QVX_GStateSetBlendMode(QVX_GState gs, int mode);
QVX_API QVX_exception_ QVX_GStateSetFillOpacity(QVX_GState gs, double opacity);
QVX_API QVX_exception_ QVX_GStateSetStrokeOpacity(QVX_GState gs, double opacity);
QVX_API QVX_exception_ QVX_GStateSetAISFlag(QVX_GState gs, QVX_Bool flag);
QVX_API QVX_exception_ QVX_GStateSetSoftMask(QVX_GState gs, QVX_Obj mask);
QVX_API QVX_exception_ QVX_GStateSetStrokeOverprint(QVX_GState gs, QVX_Bool flag);
QVX_API QVX_exception_ QVX_GStateSetFillOverprint(QVX_GState gs, QVX_Bool flag);
QVX_API QVX_exception_ QVX_GStateSetOverprintMode(QVX_GState gs, int mode);
QVX_API QVX_exception_ QVX_GStateSetAutoStrokeAdjust(QVX_GState gs, QVX_Bool flag);
QVX_API QVX_exception_ QVX_GStateSetSmoothnessTolerance(QVX_GState gs, double tolerance);
QVX_API QVX_exception_ QVX_GStateSetBlackGenFunct(QVX_GState gs, QVX_Obj function);
QVX_API QVX_exception_ QVX_GStateSetUCRFunct(QVX_GState gs, QVX_Obj function);
QVX_API QVX_exception_ QVX_GStateSetTransferFunct(QVX_GState gs, QVX_Obj function);
QVX_API QVX_exception_ QVX_GStateSetHalftone(QVX_GState gs, QVX_Obj halftone);

/* ---- The content reader ---- */
QVX_API QVX_exception_ QVX_ElementReaderCreate(QVX_ElementReader* result);
QVX_API QVX_exception_ QVX_ElementReaderDestroy(QVX_ElementReader reader);
QVX_API QVX_exception_ QVX_ElementReaderBeginOnPage(QVX_ElementReader reader, QVX_Page page, QVX_OCGContext context);
QVX_API QVX_exception_ QVX_ElementReaderBegin(QVX_ElementReader reader, QVX_Obj content, QVX_Obj resources,
                                              QVX_OCGContext context);
QVX_API QVX_exception_ QVX_ElementReaderAppendResource(QVX_ElementReader reader, QVX_Obj resources);
QVX_API QVX_exception_ QVX_ElementReaderNext(QVX_ElementReader reader, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementReaderCurrent(QVX_ElementReader reader, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementReaderFormBegin(QVX_ElementReader reader);
QVX_API QVX_exception_ QVX_ElementReaderPatternBegin(QVX_ElementReader reader, QVX_Bool fill_pattern,
                                                     QVX_Bool reset_ctm);
QVX_API QVX_exception_ QVX_ElementReaderType3FontBegin(QVX_ElementReader reader, const QVX_CharData* char_data,
                                                       QVX_Obj resources);
QVX_API QVX_exception_ QVX_ElementReaderEnd(QVX_ElementReader reader, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementReaderGetChangesIterator(QVX_ElementReader reader, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_ElementReaderIsChanged(QVX_ElementReader reader, int attribute, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ElementReaderClearChangeList(QVX_ElementReader reader);
QVX_API QVX_exception_ QVX_ElementReaderGetFont(QVX_ElementReader reader, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementReaderGetXObject(QVX_ElementReader reader, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementReaderGetShading(QVX_ElementReader reader, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementReaderGetColorSpace(QVX_ElementReader reader, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementReaderGetPattern(QVX_ElementReader reader, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementReaderGetExtGState(QVX_ElementReader reader, const char* name, QVX_Obj* result);

#ifdef __cplusplus
}
#endif

#endif
