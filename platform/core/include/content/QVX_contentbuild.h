/* Part of the core's flat interface; included by QVX.h, not on its own. It
 * stands after QVX_graphics.h and QVX_fonts.h: it takes the graphics
 * resources' handles.
 *
 * Page content, written and built: the colour spaces, colours, patterns and
 * fonts of graphics states, an image element's colour space and a shading
 * element's shading, the content writer and the element builder.
 *
 * Colours and fonts of graphics states
 *  - A colour is its space in the colour-space model (QVX_graphics.h), its
 *    components and, in a Pattern space, its pattern. GetStrokeColorSpace
 *    and GetFillColorSpace give a new space handle the caller releases;
 *    GetStrokeColor and GetFillColor write the components into a colour
 *    value (releasing what it held); GetStrokePattern and GetFillPattern give
 *    a new pattern colour of the pattern object, or the null pattern colour
 *    (kind 3) when the colour has none.
 *  - SetStrokeColorSpace/SetFillColorSpace: the space, with its initial
 *    colour and no pattern; the null colour space is refused.
 *    Set...ColorWithColorPt: the components, as many as the space takes
 *    (an uncoloured pattern's those of its underlying space, a coloured
 *    pattern none); one that is not finite is refused. Set...ColorWithPattern:
 *    the pattern (the null pattern colour refused); a space other than a
 *    Pattern space becomes the Pattern space. Set...Color: the pattern and
 *    the components of an uncoloured pattern together.
 *  - GetFont gives a new font handle of the state's font dictionary, or the
 *    empty font (QVX_fonts.h: its queries are errors) when the state has
 *    none. SetFont(font, size): the font's dictionary and the size; the empty
 *    font, a font whose dictionary is gone, a CID font dictionary on its own
 *    (content selects it through its Type0 font) and a size that is not
 *    finite are refused.
 *  - ElementGetImageColorSpace (images and inline images; the null space for
 *    an image mask) and ElementGetShading (shadings) give new handles; other
 *    kinds are errors naming the call and the kind.
 *
 * The content writer (QVX_ElementWriter)
 *  - BeginOnPage(page, mode, wrap, compress): mode 0 underlay (the new
 *    content first, inside q ... Q), 1 overlay (last; with `wrap` the page's
 *    old content goes inside q ... Q before it), 2 replacement (alone);
 *    another mode is an error. Begin(document, compress): a new stream of the
 *    document. BeginOnObj(stream, compress): that stream, its data replaced.
 *    `compress` stores the new data Flate-encoded. Begin while writing is an
 *    error; so is any write, Flush or End before a Begin.
 *  - WriteElement: before the element, what brings the state written so far
 *    to the element's (cm relative to the CTM written, colours, line and
 *    text state, the font as F... with Tf, Tm where a run that has a text
 *    matrix (one read, or set) has another than the text position, an
 *    ExtGState for the rest, one per distinct set); then the element: paths
 *    with their
 *    painting and clip, text objects, runs and new lines, images, inline
 *    images, forms, shadings, groups (q/Q, which push and pop the state
 *    written) and marked content. WritePlacedElement: q, the element's CTM
 *    as cm, the element, Q. A conicto is written as its exact cubic.
 *  - Kept well-formed: a group end with no group open, a marked-content end
 *    with none open, and a run, new line or text end outside a text object
 *    are errors; End closes an open text object (ET) and what is open of
 *    groups and marked content (Q, EMC), innermost first. An element whose
 *    CTM cannot be reached from a singular CTM written before it is an
 *    error naming the element.
 *  - Resources go into the target's /Resources (a page's own, copied there
 *    when inherited; else the stream's) under the name that holds the object
 *    already, else the lowest free F, Im, Fm, GS, CS, P, Sh or MC name (F0,
 *    F1, ...); objects of another document are imported once per writer.
 *  - Numbers are written as saved files write them (whole numbers as
 *    integers, others as the shortest decimal that reads back, no exponent).
 *  - WriteBuffer (a count below 0 is an error) and WriteString (a null text
 *    writes nothing) add raw bytes, not interpreted: the state the writer
 *    tracks does not follow them.
 *  - Flush puts what is written so far, with its resources, into the
 *    target; End does the same after closing what is open and gives the
 *    stream written (for BeginOnObj the stream itself); the writer may then
 *    begin again. Destroy drops what is pending; Destroy of the null handle
 *    succeeds, of a writer gone is an error.
 *
 * The element builder (QVX_ElementBuilder)
 *  - Elements carry the builder's state: the defaults, or a copy of the
 *    state a GState handle given to Reset views. They live until the builder
 *    is destroyed, at most the newest 1,048,576.
 *  - Images: CreateImage a unit per sample ([width 0 0 height 0 0]),
 *    FromMatrix the matrix, Scaled(x, y, w, h) [w 0 0 h x y], each applied in
 *    the state's user space. Shadings, groups' begins and ends, text begins
 *    and ends and new lines (no offset: 0 and minus the leading).
 *  - Text: CreateTextBeginWithFont and CreateTextRun set the builder's font
 *    and size (kept for the elements made after them; those made before
 *    keep theirs); a CreateTextRun that fails leaves them as they were.
 *    Runs carry no text matrix: they stand where the text before them
 *    leaves the text position (SetTextMatrix places one). CreateNewTextRun
 *    and CreateTextRun: the bytes up to the first zero byte are the codes
 *    as given; a font whose codes are two bytes (Identity and predefined
 *    CMaps) takes an even count. CreateUnicodeTextRun: `count` UTF-16
 *    units, surrogate pairs joined, encoded through the state's font into
 *    the code that shows each character (the lowest of several): simple
 *    fonts by their /ToUnicode or encoding, CID-keyed fonts by their
 *    /ToUnicode; a code counts only when the font shows a glyph for it. A
 *    lone surrogate, a character the font has no code for, and a run of
 *    either kind with no font in the state are errors.
 *  - Forms: FromStream a form XObject of any document; FromPage a new form
 *    of the page's document holding the page's content, its crop box as
 *    /BBox, the identity /Matrix and its resources; FromDoc the same made in
 *    the document given, the content and resources imported.
 *  - Paths are filled (nonzero winding), unstroked, no clip. CreatePath
 *    takes operator bytes 1 moveto (2 numbers), 2 lineto (2), 3 cubicto
 *    (6), 4 conicto (4), 5 rect (4), 6 closepath (0): counts that do not
 *    fit, an operator outside 1 to 6 and a segment without a current point
 *    are errors. CreateRect, CreateEllipse(cx, cy, rx, ry): four cubics
 *    from (cx + rx, cy) counter-clockwise, closed. Between PathBegin and
 *    PathEnd: MoveTo, LineTo, CurveTo, ArcTo(x, y, w, h, start, extent) an
 *    arc of the ellipse in that box from the start angle over the extent in
 *    degrees (counter-clockwise for a positive extent), ArcTo2(rx, ry,
 *    rotation, large arc, sweep, x, y) SVG's arc to (x, y), both as cubics of
 *    at most 90 degrees and joined to the current point by a line, Ellipse,
 *    Rect, ClosePath; a segment without a current point (any but MoveTo,
 *    Ellipse and Rect) or outside PathBegin ... PathEnd, and a PathBegin
 *    while a path is open, are errors.
 *  - A number that is not finite is an error naming it.
 */
#ifndef QVX_CONTENTBUILD_H
#define QVX_CONTENTBUILD_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_elementwriter_;
typedef struct QVX_elementwriter_* QVX_ElementWriter;
struct QVX_elementbuilder_;
typedef struct QVX_elementbuilder_* QVX_ElementBuilder;

/* ---- Colours of graphics states, images' colour spaces, shadings ---- */
QVX_API QVX_exception_ QVX_GStateGetStrokeColorSpace(QVX_GState gs, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_GStateGetFillColorSpace(QVX_GState gs, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_GStateGetStrokeColor(QVX_GState gs, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_GStateGetFillColor(QVX_GState gs, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_GStateGetStrokePattern(QVX_GState gs, QVX_PatternColor* result);
QVX_API QVX_exception_ QVX_GStateGetFillPattern(QVX_GState gs, QVX_PatternColor* result);
QVX_API QVX_exception_ QVX_GStateSetStrokeColorSpace(QVX_GState gs, QVX_ColorSpace cs);
QVX_API QVX_exception_ QVX_GStateSetFillColorSpace(QVX_GState gs, QVX_ColorSpace cs);
QVX_API QVX_exception_ QVX_GStateSetStrokeColorWithColorPt(QVX_GState gs, const QVX_ColorPt* color);
QVX_API QVX_exception_ QVX_GStateSetFillColorWithColorPt(QVX_GState gs, const QVX_ColorPt* color);
QVX_API QVX_exception_ QVX_GStateSetStrokeColorWithPattern(QVX_GState gs, QVX_PatternColor pattern);
QVX_API QVX_exception_ QVX_GStateSetFillColorWithPattern(QVX_GState gs, QVX_PatternColor pattern);
QVX_API QVX_exception_ QVX_GStateSetStrokeColor(QVX_GState gs, QVX_PatternColor pattern, const QVX_ColorPt* color);
QVX_API QVX_exception_ QVX_GStateSetFillColor(QVX_GState gs, QVX_PatternColor pattern, const QVX_ColorPt* color);
QVX_API QVX_exception_ QVX_GStateGetFont(QVX_GState gs, QVX_Font* result);
QVX_API QVX_exception_ QVX_GStateSetFont(QVX_GState gs, QVX_Font font, double size);
QVX_API QVX_exception_ QVX_ElementGetImageColorSpace(QVX_Element e, QVX_ColorSpace* result);
QVX_API QVX_exception_ QVX_ElementGetShading(QVX_Element e, QVX_Shading* result);

/* ---- The content writer ---- */
QVX_API QVX_exception_ QVX_ElementWriterCreate(QVX_ElementWriter* result);
QVX_API QVX_exception_ QVX_ElementWriterDestroy(QVX_ElementWriter writer);
QVX_API QVX_exception_ QVX_ElementWriterBeginOnPage(QVX_ElementWriter writer, QVX_Page page, int mode,
                                                    QVX_Bool wrap_old_content, QVX_Bool compress);
QVX_API QVX_exception_ QVX_ElementWriterBegin(QVX_ElementWriter writer, QVX_SDFDoc doc, QVX_Bool compress);
QVX_API QVX_exception_ QVX_ElementWriterBeginOnObj(QVX_ElementWriter writer, QVX_Obj stream, QVX_Bool compress);
QVX_API QVX_exception_ QVX_ElementWriterEnd(QVX_ElementWriter writer, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ElementWriterWriteElement(QVX_ElementWriter writer, QVX_Element element);
QVX_API QVX_exception_ QVX_ElementWriterWritePlacedElement(QVX_ElementWriter writer, QVX_Element element);
QVX_API QVX_exception_ QVX_ElementWriterFlush(QVX_ElementWriter writer);
QVX_API QVX_exception_ QVX_ElementWriterWriteBuffer(QVX_ElementWriter writer, const QVX_UChar* data, int count);
QVX_API QVX_exception_ QVX_ElementWriterWriteString(QVX_ElementWriter writer, const char* text);

/* ---- The element builder ---- */
QVX_API QVX_exception_ QVX_ElementBuilderCreate(QVX_ElementBuilder* result);
QVX_API QVX_exception_ QVX_ElementBuilderDestroy(QVX_ElementBuilder builder);
QVX_API QVX_exception_ QVX_ElementBuilderReset(QVX_ElementBuilder builder, QVX_GState gs);
QVX_API QVX_exception_ QVX_ElementBuilderCreateImage(QVX_ElementBuilder builder, QVX_Image image,
                                                     QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateImageFromMatrix(QVX_ElementBuilder builder, QVX_Image image,
                                                               const QVX_Matrix2D* matrix, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateImageScaled(QVX_ElementBuilder builder, QVX_Image image, double x,
                                                           double y, double width, double height,
                                                           QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateGroupBegin(QVX_ElementBuilder builder, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateGroupEnd(QVX_ElementBuilder builder, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateShading(QVX_ElementBuilder builder, QVX_Shading shading,
                                                       QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateFormFromStream(QVX_ElementBuilder builder, QVX_Obj form,
                                                              QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateFormFromPage(QVX_ElementBuilder builder, QVX_Page page,
                                                            QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateFormFromDoc(QVX_ElementBuilder builder, QVX_Page page,
                                                           QVX_PDFDoc doc, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateTextBegin(QVX_ElementBuilder builder, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateTextBeginWithFont(QVX_ElementBuilder builder, QVX_Font font,
                                                                 double font_size, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateNewTextRun(QVX_ElementBuilder builder, const char* text,
                                                          QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateTextRun(QVX_ElementBuilder builder, const char* text, QVX_Font font,
                                                       double font_size, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateUnicodeTextRun(QVX_ElementBuilder builder, const QVX_Unicode* text,
                                                              QVX_UInt32 count, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateTextEnd(QVX_ElementBuilder builder, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateTextNewLine(QVX_ElementBuilder builder, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateTextNewLineWithOffset(QVX_ElementBuilder builder, double dx,
                                                                     double dy, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreatePath(QVX_ElementBuilder builder, const double* points,
                                                    QVX_UInt32 point_count, const QVX_UChar* operators,
                                                    QVX_UInt32 operator_count, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateRect(QVX_ElementBuilder builder, double x, double y, double width,
                                                    double height, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderCreateEllipse(QVX_ElementBuilder builder, double cx, double cy, double rx,
                                                       double ry, QVX_Element* result);
QVX_API QVX_exception_ QVX_ElementBuilderPathBegin(QVX_ElementBuilder builder);
QVX_API QVX_exception_ QVX_ElementBuilderMoveTo(QVX_ElementBuilder builder, double x, double y);
QVX_API QVX_exception_ QVX_ElementBuilderLineTo(QVX_ElementBuilder builder, double x, double y);
QVX_API QVX_exception_ QVX_ElementBuilderCurveTo(QVX_ElementBuilder builder, double cx1, double cy1, double cx2,
                                                 double cy2, double x2, double y2);
QVX_API QVX_exception_ QVX_ElementBuilderArcTo(QVX_ElementBuilder builder, double x, double y, double width,
                                               double height, double start, double extent);
QVX_API QVX_exception_ QVX_ElementBuilderArcTo2(QVX_ElementBuilder builder, double rx, double ry, double rotation,
                                                QVX_Bool large_arc, QVX_Bool sweep, double x, double y);
QVX_API QVX_exception_ QVX_ElementBuilderEllipse(QVX_ElementBuilder builder, double cx, double cy, double rx,
                                                 double ry);
QVX_API QVX_exception_ QVX_ElementBuilderRect(QVX_ElementBuilder builder, double x, double y, double width,
                                              double height);
QVX_API QVX_exception_ QVX_ElementBuilderClosePath(QVX_ElementBuilder builder);
QVX_API QVX_exception_ QVX_ElementBuilderPathEnd(QVX_ElementBuilder builder, QVX_Element* result);

#ifdef __cplusplus
}
#endif

#endif
