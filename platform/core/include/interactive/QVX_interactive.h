/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * The geometric, ink, free-text, movie, watermark and link annotations, on
 * the views of QVX_annots.h (interned per dictionary, the null annotation,
 * a view gone with its document an error), as PDF 1.7 (12.5.6) and PDF 2.0
 * define their entries.
 *
 * Binding and kinds
 *  - The bind calls (LineAnnotCreateFromObj and the others) take the null
 *    object (the null annotation, which every other call refuses) or any
 *    annotation dictionary, whatever its /Subtype.
 *  - A kind's calls check /Subtype: the line calls take Line, PolyLine and
 *    Polygon; the polyline calls PolyLine and Polygon; the others their own
 *    subtype. Another subtype is an error naming both.
 *
 * Creation: what QVX_AnnotCreate writes (an indirect /Type /Annot with
 * /Subtype, /Rect normalised and finite, /F 4, no appearance, on no page),
 * and: Line /L from the rectangle's lower-left to its upper-right corner;
 * PolyLine and Polygon /Vertices []; Ink /InkList []; FreeText
 * /DA (/Helv 12 Tf 0 g); Link /Border [0 0 0].
 *
 * Values: every enumeration value outside its table (and every "unknown"
 * value) is an error naming it; numbers must be finite; leader-line
 * extension and offset, font sizes and erase widths at least 0.
 *
 * Indexes (vertices, ink paths and points, quadrilaterals): 0 ... count-1
 * replace, count appends (a new ink path only at point 0), anything else is
 * an error naming the index and the count. Counts are the complete pairs
 * (points) or groups of eight (quadrilaterals) an array holds: the last
 * number of an odd /Vertices is ignored and overwritten by an append. A
 * slot that is no number (or, in /InkList, no array) is an error naming the
 * vertex, path or quadrilateral when read; it still counts. References in
 * the arrays are followed; counting takes constant time.
 *
 * Lines
 *  - Start and end points: /L [x1 y1 x2 y2] (0 0 0 0 when absent or not
 *    four numbers). Of a polyline or polygon: its first and last vertex
 *    ((0, 0) when there are none); setting the start of an empty list, or
 *    the end of one shorter than two, appends.
 *  - Ending styles /LE [start end]: 0 Square, 1 Circle, 2 Diamond,
 *    3 OpenArrow, 4 ClosedArrow, 5 Butt, 6 ROpenArrow, 7 RClosedArrow,
 *    8 Slash, 9 None; an /LE that is no array (or an end it lacks) reads 9,
 *    a name outside the list 10 (unknown). Setting writes both names.
 *  - Leader lines /LL (may be negative), /LLE and /LLO (at least 0); all 0
 *    when absent.
 *  - Caption /Cap (false), /CP 0 Inline (default), 1 Top; /CO [h v]
 *    (0 0).
 *  - Intent /IT: 0 LineArrow, 1 LineDimension, 2 none (any other /IT or
 *    none); setting 2 removes /IT. On a polyline or polygon these calls read
 *    and write that same /IT.
 * Polylines and polygons
 *  - /Vertices [x0 y0 x1 y1 ...].
 *  - Intent /IT: 0 PolygonCloud, 1 PolyLineDimension, 2 PolygonDimension,
 *    3 unknown (none, or another name).
 * Ink: /InkList, an array of paths, each [x0 y0 x1 y1 ...].
 *  Erase(p1, p2, w) removes every point within w/2 of the segment p1-p2; a
 *  path broken by it becomes its runs, in place; a path left empty goes.
 *  The flag is true when a point went.
 * Free text
 *  - DefaultAppearance /DA: stored as the bytes given (null stores the
 *    empty string), read as a text string.
 *  - Quadding /Q: 0 left, 1 centred, 2 right (0 when absent).
 *  - Callout line /CL, 4 or 6 numbers: p1, p2 (and p3); a /CL of another
 *    length reads as no points ((0, 0) each). The two-point setter writes 4.
 *  - Intent /IT: 0 FreeText (default), 1 FreeTextCallout,
 *    2 FreeTextTypeWriter, 3 unknown (another name).
 *  - Ending /LE, one name (of an array: its first), styles as for lines;
 *    None when absent. The name form writes any non-empty name.
 *  - Text colour: the fill operator of /DA (g, rg, k for 1, 3, 4
 *    components); line colour: its stroke operator (G, RG, K); count 0
 *    removes the operator and absent reads 0 components; font size: the
 *    size operand of Tf (0 when none; setting one adds "/Helv n Tf" when
 *    /DA has no Tf). A setter rewrites only its own operator's tokens. A /DA
 *    that does not tokenise is an error naming it for these calls.
 * Movies: title /T (text); to be played: /A absent, true or a dictionary
 *  (false only for /A false); setting true keeps an activation dictionary.
 *  /Movie is kept as read.
 * Links
 *  - Action /A: its view; without one (or with only /Dest) the null action.
 *    SetAction takes an action of the same document and drops /Dest;
 *    RemoveAction drops both.
 *  - Highlighting mode /H: 0 N, 1 I, 2 O, 3 P; absent or another name
 *    reads 1 (invert). The setter always writes the name.
 *  - /QuadPoints as QVX_annots.h's quadrilaterals.
 *  GetNormalizedUrl: white space cut at both ends, "www." without a scheme
 *  gets "http://", characters outside those a URI may hold percent-encoded
 *  as UTF-8, then uriparser's syntax normalisation; the empty text gives the
 *  empty text; a text uriparser cannot read as a URI is an error. Nothing is
 *  resolved or fetched.
 *
 * Appearances (QVX_AnnotRefreshAppearance) of these kinds: the normal
 * appearance, a Flate form whose /BBox is /Rect (which never moves), the
 * identity matrix, drawing beyond /Rect clipped; /CA as an ExtGState. A
 * failed refresh keeps the old appearance. Stroke colour /C (black when
 * absent, none when empty), width /BS /W, else /Border's third number, else
 * 1 (0 strokes nothing), /BS dashes; fill /IC.
 *  - Square, circle: inside /Rect less /RD and half the width (a circle as
 *    four Bezier arcs); clouds (/BE /S /C, or a polygon's /IT /PolygonCloud)
 *    as outward semicircles, a whole number on each edge, their chord
 *    nearest 8 x (1 + I) points, I being /BE /I clamped to 0 ... 2.
 *  - Polygon: closed and filled. Polyline: open, its endings at its end
 *    vertices.
 *  - Line: shifted by /LL to the clockwise side of start-to-end, leader
 *    lines from /LLO to /LL + /LLE; endings of size min(6 w, half the
 *    length): arrows at +-30 degrees, square, circle and diamond centred on
 *    the end, butt perpendicular, slash 30 degrees off the perpendicular,
 *    the R arrows reversed, closed ones filled with /IC; a caption (/Cap,
 *    /Contents) in Helvetica 9 pt at the middle moved by /CO, inline
 *    breaking the line, on top above it.
 *  - Ink: each path with round caps and joins.
 *  - Free text: the box /Rect less /RD, filled with /C and bordered in the
 *    line colour (else the text colour); /Contents wrapped at spaces into
 *    it, aligned by /Q, leading 1.2 times the size, clipped to the box, in
 *    the standard font /DA names (looked up in /AcroForm /DR, else /Helv
 *    Helvetica, /Cour Courier, /TiRo Times, /ZaDb ZapfDingbats, else
 *    Helvetica), its size (12 for 0) and colour (black), WinAnsi codes with
 *    "?" for other characters; a typewriter draws its text only; a callout
 *    draws /CL with the /LE ending at p1.
 *  - Links, movies, watermarks: nothing is drawn and nothing removed.
 *  - More than 100000 points in one appearance is an error naming the count.
 *
 * Nothing here runs an action, opens a movie's file, resolves or fetches a
 * URL, starts a process or touches a path.
 */
#ifndef QVX_INTERACTIVE_H
#define QVX_INTERACTIVE_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Lines ---- */
QVX_API QVX_exception_ QVX_LineAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_LineAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_LineAnnotGetStartPoint(QVX_Annot annot, QVX_Point* result);
QVX_API QVX_exception_ QVX_LineAnnotSetStartPoint(QVX_Annot annot, const QVX_Point* point);
QVX_API QVX_exception_ QVX_LineAnnotGetEndPoint(QVX_Annot annot, QVX_Point* result);
QVX_API QVX_exception_ QVX_LineAnnotSetEndPoint(QVX_Annot annot, const QVX_Point* point);
QVX_API QVX_exception_ QVX_LineAnnotGetStartStyle(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_LineAnnotSetStartStyle(QVX_Annot annot, int style);
QVX_API QVX_exception_ QVX_LineAnnotGetEndStyle(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_LineAnnotSetEndStyle(QVX_Annot annot, int style);
QVX_API QVX_exception_ QVX_LineAnnotGetLeaderLineLength(QVX_Annot annot, double* result);
QVX_API QVX_exception_ QVX_LineAnnotSetLeaderLineLength(QVX_Annot annot, double length);
QVX_API QVX_exception_ QVX_LineAnnotGetLeaderLineExtensionLength(QVX_Annot annot, double* result);
QVX_API QVX_exception_ QVX_LineAnnotSetLeaderLineExtensionLength(QVX_Annot annot, double length);
QVX_API QVX_exception_ QVX_LineAnnotGetShowCaption(QVX_Annot annot, QVX_Bool* result);
QVX_API QVX_exception_ QVX_LineAnnotSetShowCaption(QVX_Annot annot, QVX_Bool show);
QVX_API QVX_exception_ QVX_LineAnnotGetIntentType(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_LineAnnotSetIntentType(QVX_Annot annot, int intent);
QVX_API QVX_exception_ QVX_LineAnnotGetLeaderLineOffset(QVX_Annot annot, double* result);
QVX_API QVX_exception_ QVX_LineAnnotSetLeaderLineOffset(QVX_Annot annot, double offset);
QVX_API QVX_exception_ QVX_LineAnnotGetCapPos(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_LineAnnotSetCapPos(QVX_Annot annot, int position);
QVX_API QVX_exception_ QVX_LineAnnotGetTextHOffset(QVX_Annot annot, double* result);
QVX_API QVX_exception_ QVX_LineAnnotSetTextHOffset(QVX_Annot annot, double offset);
QVX_API QVX_exception_ QVX_LineAnnotGetTextVOffset(QVX_Annot annot, double* result);
QVX_API QVX_exception_ QVX_LineAnnotSetTextVOffset(QVX_Annot annot, double offset);

/* ---- Polylines and polygons ---- */
QVX_API QVX_exception_ QVX_PolyLineAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_PolyLineAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_PolyLineAnnotGetVertexCount(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_PolyLineAnnotGetVertex(QVX_Annot annot, int index, QVX_Point* result);
QVX_API QVX_exception_ QVX_PolyLineAnnotSetVertex(QVX_Annot annot, int index, const QVX_Point* point);
QVX_API QVX_exception_ QVX_PolyLineAnnotGetIntentName(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_PolyLineAnnotSetIntentName(QVX_Annot annot, int intent);
QVX_API QVX_exception_ QVX_PolygonAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_PolygonAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);

/* ---- Circles, squares, watermarks ---- */
QVX_API QVX_exception_ QVX_CircleAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_CircleAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_SquareAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_SquareAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_WatermarkAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_WatermarkAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);

/* ---- Ink ---- */
QVX_API QVX_exception_ QVX_InkAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_InkAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_InkAnnotGetPathCount(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_InkAnnotGetPointCount(QVX_Annot annot, QVX_UInt32 path, int* result);
QVX_API QVX_exception_ QVX_InkAnnotGetPoint(QVX_Annot annot, QVX_UInt32 path, QVX_UInt32 index, QVX_Point* result);
QVX_API QVX_exception_ QVX_InkAnnotSetPoint(QVX_Annot annot, QVX_UInt32 path, QVX_UInt32 index,
                                            const QVX_Point* point);
QVX_API QVX_exception_ QVX_InkAnnotErase(QVX_Annot annot, const QVX_Point* p1, const QVX_Point* p2, double width,
                                         QVX_Bool* result);

/* ---- Free text ---- */
QVX_API QVX_exception_ QVX_FreeTextAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_FreeTextAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetDefaultAppearance(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetDefaultAppearance(QVX_Annot annot, const char* appearance);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetQuaddingFormat(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetQuaddingFormat(QVX_Annot annot, int format);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetCalloutLinePoints(QVX_Annot annot, QVX_Point* p1, QVX_Point* p2,
                                                             QVX_Point* p3);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetCalloutLinePoints(QVX_Annot annot, const QVX_Point* p1,
                                                             const QVX_Point* p2, const QVX_Point* p3);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetCalloutLinePointsTwo(QVX_Annot annot, const QVX_Point* p1,
                                                                const QVX_Point* p2);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetIntentName(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetIntentName(QVX_Annot annot, int intent);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetEndingStyle(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetEndingStyle(QVX_Annot annot, int style);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetEndingStyleName(QVX_Annot annot, const char* name);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetTextColor(QVX_Annot annot, const QVX_ColorPt* color, int count);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetTextColor(QVX_Annot annot, QVX_ColorPt* color, int* count);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetLineColor(QVX_Annot annot, const QVX_ColorPt* color, int count);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetLineColor(QVX_Annot annot, QVX_ColorPt* color, int* count);
QVX_API QVX_exception_ QVX_FreeTextAnnotSetFontSize(QVX_Annot annot, double size);
QVX_API QVX_exception_ QVX_FreeTextAnnotGetFontSize(QVX_Annot annot, double* result);

/* ---- Movies ---- */
QVX_API QVX_exception_ QVX_MovieAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_MovieAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_MovieAnnotGetTitle(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_MovieAnnotSetTitle(QVX_Annot annot, QVX_UString title);
QVX_API QVX_exception_ QVX_MovieAnnotIsToBePlayed(QVX_Annot annot, QVX_Bool* result);
QVX_API QVX_exception_ QVX_MovieAnnotSetToBePlayed(QVX_Annot annot, QVX_Bool play);

/* ---- Links ---- */
QVX_API QVX_exception_ QVX_LinkAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_LinkAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_LinkAnnotGetAction(QVX_Annot annot, QVX_Action* result);
QVX_API QVX_exception_ QVX_LinkAnnotSetAction(QVX_Annot annot, QVX_Action action);
QVX_API QVX_exception_ QVX_LinkAnnotRemoveAction(QVX_Annot annot);
QVX_API QVX_exception_ QVX_LinkAnnotGetHighlightingMode(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_LinkAnnotSetHighlightingMode(QVX_Annot annot, int mode);
QVX_API QVX_exception_ QVX_LinkAnnotGetQuadPointCount(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_LinkAnnotGetQuadPoint(QVX_Annot annot, int index, QVX_QuadPoint* result);
QVX_API QVX_exception_ QVX_LinkAnnotSetQuadPoint(QVX_Annot annot, int index, const QVX_QuadPoint* quad);
QVX_API QVX_exception_ QVX_GetNormalizedUrl(QVX_UString url, QVX_UString* result);

#ifdef __cplusplus
}
#endif

#endif
