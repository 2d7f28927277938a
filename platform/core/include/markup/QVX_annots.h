/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Annotations: the views of annotation dictionaries, their common entries,
 * appearances, colours, border styles and actions; border-style objects;
 * the markup annotations of the base family (popups, notes, sounds, stamps,
 * file attachments, text markup, redactions, carets); and the annotation
 * list of a page (/Annots). Annotation dictionaries are kept as PDF 1.7
 * (12.5) and PDF 2.0 define them.
 *
 * Views
 *  - A QVX_Annot is a view of one annotation dictionary, interned per
 *    dictionary: every bind call (AnnotCreateFromObj, MarkupAnnotCreateFromObj,
 *    TextAnnotCreateFromObj and the other kinds') and every copy of one
 *    dictionary gives the same handle and makes nothing new. The view goes
 *    with its dictionary (freed, replaced, or its document closed); a view
 *    so gone, a null handle or a value that is no view is an error on every
 *    use, naming what it is.
 *  - The bind calls take any dictionary (or stream dictionary) without a
 *    subtype test. The null object binds the null annotation, one constant
 *    handle: IsValid answers false, GetSDFObj the null object, Copy gives
 *    it; every other call on it is an error.
 *  - The calls of a kind (Markup..., Popup..., Text..., TextMarkup...) on
 *    an annotation of another subtype are errors naming both: /T of a widget
 *    is its field's name, so the markup calls refuse a widget. The markup
 *    subtypes: Text, FreeText, Line, Square, Circle, Polygon, PolyLine,
 *    Highlight, Underline, Squiggly, StrikeOut, Stamp, Caret, Ink,
 *    FileAttachment, Sound, Redact, Projection. Text markup: Highlight,
 *    Underline, Squiggly, StrikeOut.
 *  - Views, objects, pages and file specifications of another document (or
 *    of an object set) are refused wherever a call would store a reference
 *    to them.
 *  - Texts the calls hand out as pointers (/AS, icon names, the caret's
 *    symbol) and the dashes of a border style stay valid until the next
 *    call on the same annotation (border style).
 *
 * Creation (AnnotCreate and the kinds' Create calls)
 *  - A new indirect dictionary of the document: /Type /Annot, /Subtype,
 *    /Rect normalised (x1 <= x2, y1 <= y2; a number that is not finite is an
 *    error), /F 4 (print; popups have no /F and /Open false); no appearance,
 *    on no page. The point forms make [x y x+20 y+20]. A text markup gets
 *    its rectangle as one quadrilateral: /QuadPoints [x1 y2 x2 y2 x1 y1 x2
 *    y1] (p1 top-left, p2 top-right, p3 bottom-left, p4 bottom-right).
 *  - Types 0 Text, 1 Link, 2 FreeText, 3 Line, 4 Square, 5 Circle,
 *    6 Polygon, 7 PolyLine, 8 Highlight, 9 Underline, 10 Squiggly,
 *    11 StrikeOut, 12 Stamp, 13 Caret, 14 Ink, 15 Popup, 16 FileAttachment,
 *    17 Sound, 18 Movie, 19 Widget, 20 Screen, 21 PrinterMark, 22 TrapNet,
 *    23 Watermark, 24 3D, 25 Redact, 26 Projection, 27 RichMedia; 28
 *    (unknown) and anything else is an error. GetType of a /Subtype outside
 *    the list (or none) gives 28.
 *
 * Values. Any value outside its table (type, flag, icon, event, appearance
 * kind, quad form, border style, border effect) and every "unknown" value
 * given is an error naming it; rotations are degrees, multiples of 90;
 * opacity 0 to 1, border-effect intensity 0 to 2; widths, radii, dashes and
 * padding at least 0; numbers finite.
 *
 * Common entries (every annotation)
 *  - GetRect: /Rect as qpdf reads it: an array of four numbers normalised
 *    (mp_rect the array), anything else 0 0 0 0 (mp_rect null). SetRect
 *    writes it normalised. Resize writes /Rect and maps /QuadPoints from the
 *    old rectangle onto the new one (a flat old side maps onto the new
 *    side's start).
 *  - Rotation: /Rotate in degrees modulo 360 (0 when absent or no multiple
 *    of 90); SetRotation takes multiples of 90 of either sign and writes
 *    0, 90, 180 or 270.
 *  - GetPage: the first page in page order whose /Annots lists the
 *    annotation; else /P when it names a page dictionary of the document;
 *    else the invalid page. SetPage writes /P only (the invalid page is an
 *    error).
 *  - Unique identifier /NM, written as bytes: SetUniqueID(text, length)
 *    writes `length` bytes, or with 0 those up to the first zero byte; a
 *    negative length is an error. GetUniqueID gives the object (null when
 *    absent).
 *  - Date /M, as the document information reads and writes dates
 *    (QVX_docinfo.h): absent or no date reads with every field 0.
 *  - Flags: flag index n (0 invisible ... 9 locked contents) is bit 1 << n
 *    of /F; an /F that is no integer reads as 0; the setter writes /F.
 *  - Contents /Contents, a text string (empty when absent); written in the
 *    least encoding that holds it (QVX_docinfo.h), like every text of these
 *    calls.
 *  - StructParent /StructParent, -1 when absent or no integer.
 *  - OptionalContent /OC (null when absent or no dictionary); the null
 *    object removes it.
 *
 * Appearance
 *  - Kinds 0 normal /N, 1 rollover /R, 2 down /D of /AP. GetAppearance
 *    finds as qpdf's getAppearanceStream does: an entry that is a stream
 *    answers any state name; a state dictionary answers the state named, or
 *    without a name the state /AS names; anything else the null object.
 *  - SetAppearance(stream, kind, name) stores a reference to an indirect
 *    stream of the document: with a name the entry becomes a state
 *    dictionary (a single stream there goes) holding it under the name;
 *    without one it replaces the stream of /AS's state where the entry is a
 *    state dictionary holding that state, and is otherwise the entry
 *    itself. RemoveAppearance(kind, name) removes the state named (with a
 *    name: a single stream entry goes too), without a name /AS's state of a
 *    state dictionary holding it, or else the entry. /AP goes with its last
 *    entry; an /AP that is no dictionary is replaced when set.
 *  - GetActiveAppearanceState: /AS (null when absent); Set writes it, null
 *    removes it.
 *  - RefreshAppearance: popups, links, movies and watermarks draw nothing
 *    and succeed; widgets are drawn from their fields and screens from
 *    their /MK (QVX_widgets.h); lines, squares, circles, polygons,
 *    polylines, ink and free text by their family (QVX_interactive.h); the
 *    rest (PrinterMark, TrapNet, 3D, Projection, RichMedia, unknown
 *    subtypes) is an error naming the subtype. The markup kinds get a new
 *    Flate-compressed form XObject as /AP /N (a single stream), /BBox
 *    their /Rect, the identity matrix, drawn inside /Rect in /C (an empty /C draws nothing
 *    in it; without /C: yellow for notes and highlights, red for stamps
 *    and redactions, black for the rest), at a markup annotation's /CA:
 *    notes, sounds, file attachments a framed square with a mark (lines,
 *    a speaker, a pin); stamps a frame and the icon name in capitals
 *    ("NotApproved" gives "NOT APPROVED") in Helvetica-Bold; highlights
 *    their quadrilaterals filled, blended with Multiply; underlines a band
 *    along p3-p4, strike-outs a band through the middle, squiggly
 *    underlines a zig-zag along p3-p4; redactions their quadrilaterals'
 *    outlines (/Rect's without any); carets a caret in the content rect.
 *    A quadrilateral holding a non-number is drawn as nothing; an
 *    appearance that would draw more than 100,000 points (25,000
 *    quadrilaterals) is an error naming both counts. A failed refresh
 *    keeps the old appearance.
 *  - Flatten(page): the annotation must be listed in the page's /Annots
 *    (else an error naming the page; nothing is drawn or removed); a widget
 *    is flattened as its field's flattening flattens it (QVX_forms.h:
 *    Flatten), and leaves its field. Unless hidden
 *    (flag 1), the normal appearance (/AP /N, or its state /AS names;
 *    without one the kind's drawing as RefreshAppearance makes it, the
 *    kinds not drawn refused) is drawn after the page's content, which is
 *    wrapped once in q/Q: "q a b c d e f cm /Name Do Q", the matrix taking
 *    the form's /BBox, transformed by its /Matrix, onto /Rect (PDF's
 *    placement), the form named in the page's /XObject resources. An
 *    appearance with no area draws nothing. Then the annotation and its
 *    popup leave the page as by Page's removal. An error changes nothing.
 *  - GetVisibleContentBox: the box of the elements the normal appearance
 *    paints (forms entered), cut to its /BBox, placed on the page as
 *    flattening places it, cut to /Rect; /Rect itself when there is no
 *    appearance, it paints nothing, or it cannot be read or placed.
 *
 * Colours: /C (and /IC of markup annotations) hold 0 (transparent), 1
 * (gray), 3 (RGB) or 4 (CMYK) numbers; any other array, or none, reads as
 * 0 components. GetColorAsRGB, AsCMYK and AsGray convert through the
 * library's device conversion (QVX_graphics.h), results clamped to 0..1;
 * 0 components give zeros. SetColor(c, n) writes the first n components of
 * the value as given; n outside 0, 1, 3, 4 is an error.
 *
 * Border
 *  - GetBorderStyle gives a new border style the caller owns: /BS /S (/S
 *    /D /B /I /U, styles 0 to 4; solid when absent or unknown), /BS /W
 *    (default 1), /BS /D; without /BS, width and dash from /Border [hr vr w
 *    dash] (a dash there makes it dashed); radii from /Border; no entries:
 *    solid, 1, radii 0, no dash; a dashed style without /D has the dash [3].
 *  - SetBorderStyle(bs, false) writes /BS (/W, /S, /D when it has a dash)
 *    and /Border [hr vr w] when a radius is not 0 (else removes /Border);
 *    SetBorderStyle(bs, true) writes /Border [hr vr w dash] and removes /BS.
 *  - Border styles live in a registry: the caller releases each with
 *    Destroy (a second Destroy is an error, Destroy of null does nothing).
 *    Create takes a style 0 to 4 and a width and radii at least 0;
 *    the dash elements must be at least 0 (null with a count above 0, or a
 *    negative count, is an error). Copy gives a new one (of null: null);
 *    Assign(source, target) copies the values.
 *
 * Trigger actions: event 0 /A; 1 to 10 /AA /E /X /D /U /Fo /Bl /PO /PC /PV
 * /PI; the action dictionary or null; another event is an error.
 *
 * Markup (the markup subtypes only)
 *  - Title /T, Subject /Subj (text); CreationDates /CreationDate (a date as
 *    /M); Opacity /CA (default 1); border effect /BE /S (/S 0, /C 1;
 *    default 0) and /BE /I (default 0); interior colour /IC (as /C).
 *    SetTitle of a char pointer takes UTF-8.
 *  - Padding /RD [left top right bottom]: GetPadding gives the rectangle
 *    whose x1, y1, x2, y2 are the left, bottom, right and top differences
 *    (zeros when absent or malformed); SetPadding writes them. The content
 *    rectangle is /Rect (normalised) less the padding; SetContentRect writes
 *    the padding that makes it, which must lie inside /Rect.
 *  - GetPopup: the view of /Popup (one step, never a chain; the null
 *    annotation when absent, no dictionary, or the annotation itself).
 *    SetPopup links both ways: /Popup of the markup and /Parent of the
 *    popup, which must be a popup of the document and not the markup; a
 *    popup has one parent: the previous parent's /Popup naming it goes, as
 *    does the previous popup's /Parent naming the markup.
 *
 * Popups: Create makes /Subtype /Popup with /Open false and no /F.
 * GetParent: the view of /Parent (one step; the null annotation when absent,
 * no dictionary or the popup itself); SetParent links both ways as
 * SetPopup does (the parent must be a markup annotation; the null
 * annotation unlinks). IsOpen /Open (default false).
 *
 * Icons: /Name. Text: 0 Comment, 1 Key, 2 Help, 3 NewParagraph, 4 Paragraph,
 * 5 Insert, 6 Note (default). Sound: 0 Speaker (default), 1 Mic. Stamp:
 * 0 Approved, 1 Experimental, 2 NotApproved, 3 AsIs, 4 Expired,
 * 5 NotForPublicRelease, 6 Confidential, 7 Final, 8 Sold, 9 Departmental,
 * 10 ForComment, 11 TopSecret, 12 ForPublicRelease, 13 Draft (default).
 * File attachment: 0 Graph, 1 PushPin (default), 2 Paperclip, 3 Tag. A name
 * outside the list reads as the last value (unknown); GetIconName gives the
 * name, the default's when absent (never null). SetIconName of null removes
 * /Name.
 *
 * Notes: Open /Open; State /State and StateModel /StateModel (text, empty
 * when absent). Sounds: /Sound, a stream of the document (null removes it).
 * File attachments: /FS; the path forms embed the file through the file
 * specification calls (QVX_navigation.h: read first, so a file that cannot
 * be read adds nothing); GetFileSpec gives the view of /FS (null when
 * absent); Export writes the embedded file to the path given and answers
 * true, false when nothing is embedded, and with the empty path writes
 * nothing and answers false (never using the name stored in the document).
 * Carets: /Sy ("None" when absent; null removes it).
 *
 * Quadrilaterals (text markup and redactions): /QuadPoints holds floor(n/8)
 * of its n elements (no array: none). GetQuadPoint(i), 0 <= i < count,
 * reads that one (a non-number in it is an error); SetQuadPoint(i), 0 <= i
 * <= count (count appends), writes eight finite numbers.
 *
 * Redactions: /QuadPoints as above; AppFormXO /RO (a stream; null removes
 * it); OverlayText /OverlayText; OverlayTextAppearance /DA (text);
 * UseRepeat /Repeat (default false); QuadForm /Q 0 to 2, absent 3 (none;
 * setting 3 removes /Q).
 *
 * The page's annotation list
 *  - /Annots holds references to indirect dictionaries. Counting and indices
 *    skip what is no dictionary (as qpdf's getAnnotations does), and reading
 *    changes nothing. The first change of a page's list drops what is no
 *    dictionary, makes direct dictionaries indirect (the same dictionaries:
 *    their views stay), replaces an /Annots that is no array, and copies an
 *    /Annots array another page shares for the page changed.
 *  - GetAnnot(i) and RemoveByIndex(i): 0 <= i < count; Insert(pos), 0 <= pos
 *    <= count, places the annotation before the dictionary at pos (at the
 *    end for count); PushBack and PushFront at the ends. An annotation of
 *    the document listed already (on this page or another) moves; /P is set
 *    on insertion; a markup's popup (/Popup, one step) follows it right
 *    after it. Remove takes every listing of the annotation off the page
 *    (an annotation the page does not list is an error), its popup with it,
 *    and drops /P where it names the page.
 */
#ifndef QVX_ANNOTS_H
#define QVX_ANNOTS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_Annot_s;
typedef struct QVX_Annot_s* QVX_Annot;
struct QVX_AnnotBorderStyle_s;
typedef struct QVX_AnnotBorderStyle_s* QVX_AnnotBorderStyle;

/* ---- Annotations: views, creation, common entries ---- */
QVX_API QVX_exception_ QVX_AnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_AnnotCopy(QVX_Annot source, QVX_Annot* result);
QVX_API QVX_exception_ QVX_AnnotCreate(QVX_SDFDoc doc, int type, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_AnnotIsValid(QVX_Annot annot, QVX_Bool* result);
QVX_API QVX_exception_ QVX_AnnotGetType(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_AnnotIsMarkup(QVX_Annot annot, QVX_Bool* result);
QVX_API QVX_exception_ QVX_AnnotGetSDFObj(QVX_Annot annot, QVX_Obj* result);
QVX_API QVX_exception_ QVX_AnnotGetRect(QVX_Annot annot, QVX_Rect* result);
QVX_API QVX_exception_ QVX_AnnotGetVisibleContentBox(QVX_Annot annot, QVX_Rect* result);
QVX_API QVX_exception_ QVX_AnnotSetRect(QVX_Annot annot, const QVX_Rect* pos);
QVX_API QVX_exception_ QVX_AnnotResize(QVX_Annot annot, const QVX_Rect* pos);
QVX_API QVX_exception_ QVX_AnnotGetRotation(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_AnnotSetRotation(QVX_Annot annot, int angle);
QVX_API QVX_exception_ QVX_AnnotGetPage(QVX_Annot annot, QVX_Page* result);
QVX_API QVX_exception_ QVX_AnnotSetPage(QVX_Annot annot, QVX_Page page);
QVX_API QVX_exception_ QVX_AnnotGetUniqueID(QVX_Annot annot, QVX_Obj* result);
QVX_API QVX_exception_ QVX_AnnotSetUniqueID(QVX_Annot annot, const char* id, int length);
QVX_API QVX_exception_ QVX_AnnotGetDate(QVX_Annot annot, QVX_Date* result);
QVX_API QVX_exception_ QVX_AnnotSetDate(QVX_Annot annot, const QVX_Date* date);
QVX_API QVX_exception_ QVX_AnnotGetFlag(QVX_Annot annot, int flag, QVX_Bool* result);
QVX_API QVX_exception_ QVX_AnnotSetFlag(QVX_Annot annot, int flag, QVX_Bool value);
QVX_API QVX_exception_ QVX_AnnotGetContents(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_AnnotSetContents(QVX_Annot annot, QVX_UString contents);
QVX_API QVX_exception_ QVX_AnnotGetStructParent(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_AnnotSetStructParent(QVX_Annot annot, int key);
QVX_API QVX_exception_ QVX_AnnotGetOptionalContent(QVX_Annot annot, QVX_Obj* result);
QVX_API QVX_exception_ QVX_AnnotSetOptionalContent(QVX_Annot annot, QVX_Obj content);

/* ---- Annotations: appearance, colour, border, actions ---- */
QVX_API QVX_exception_ QVX_AnnotGetTriggerAction(QVX_Annot annot, int event, QVX_Obj* result);
QVX_API QVX_exception_ QVX_AnnotGetBorderStyle(QVX_Annot annot, QVX_AnnotBorderStyle* result);
QVX_API QVX_exception_ QVX_AnnotSetBorderStyle(QVX_Annot annot, QVX_AnnotBorderStyle bs, QVX_Bool old_style);
QVX_API QVX_exception_ QVX_AnnotGetAppearance(QVX_Annot annot, int kind, const char* state, QVX_Obj* result);
QVX_API QVX_exception_ QVX_AnnotSetAppearance(QVX_Annot annot, QVX_Obj stream, int kind, const char* state);
QVX_API QVX_exception_ QVX_AnnotRemoveAppearance(QVX_Annot annot, int kind, const char* state);
QVX_API QVX_exception_ QVX_AnnotGetActiveAppearanceState(QVX_Annot annot, const char** result);
QVX_API QVX_exception_ QVX_AnnotSetActiveAppearanceState(QVX_Annot annot, const char* state);
QVX_API QVX_exception_ QVX_AnnotRefreshAppearance(QVX_Annot annot);
QVX_API QVX_exception_ QVX_AnnotFlatten(QVX_Annot annot, QVX_Page page);
QVX_API QVX_exception_ QVX_AnnotGetColorAsRGB(QVX_Annot annot, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_AnnotGetColorAsCMYK(QVX_Annot annot, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_AnnotGetColorAsGray(QVX_Annot annot, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_AnnotGetColorCompNum(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_AnnotSetColor(QVX_Annot annot, const QVX_ColorPt* color, int count);

/* ---- Border styles ---- */
QVX_API QVX_exception_ QVX_AnnotBorderStyleCreate(int style, double width, double hr, double vr,
                                                  QVX_AnnotBorderStyle* result);
QVX_API QVX_exception_ QVX_AnnotBorderStyleCreateWithDashPattern(int style, double width, double hr, double vr,
                                                                 const double* dash, int count,
                                                                 QVX_AnnotBorderStyle* result);
QVX_API QVX_exception_ QVX_AnnotBorderStyleCopy(QVX_AnnotBorderStyle source, QVX_AnnotBorderStyle* result);
QVX_API QVX_exception_ QVX_AnnotBorderStyleAssign(QVX_AnnotBorderStyle source, QVX_AnnotBorderStyle target);
QVX_API QVX_exception_ QVX_AnnotBorderStyleDestroy(QVX_AnnotBorderStyle bs);
QVX_API QVX_exception_ QVX_AnnotBorderStyleGetStyle(QVX_AnnotBorderStyle bs, int* result);
QVX_API QVX_exception_ QVX_AnnotBorderStyleSetStyle(QVX_AnnotBorderStyle bs, int style);
QVX_API QVX_exception_ QVX_AnnotBorderStyleGetWidth(QVX_AnnotBorderStyle bs, double* result);
QVX_API QVX_exception_ QVX_AnnotBorderStyleSetWidth(QVX_AnnotBorderStyle bs, double width);
QVX_API QVX_exception_ QVX_AnnotBorderStyleGetHR(QVX_AnnotBorderStyle bs, double* result);
QVX_API QVX_exception_ QVX_AnnotBorderStyleSetHR(QVX_AnnotBorderStyle bs, double hr);
QVX_API QVX_exception_ QVX_AnnotBorderStyleGetVR(QVX_AnnotBorderStyle bs, double* result);
QVX_API QVX_exception_ QVX_AnnotBorderStyleSetVR(QVX_AnnotBorderStyle bs, double vr);
QVX_API QVX_exception_ QVX_AnnotBorderStyleGetDashPattern(QVX_AnnotBorderStyle bs, const double** dash, int* count);
QVX_API QVX_exception_ QVX_AnnotBorderStyleSetDashPattern(QVX_AnnotBorderStyle bs, const double* dash, int count);

/* ---- Markup annotations ---- */
QVX_API QVX_exception_ QVX_MarkupAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_MarkupAnnotGetTitle(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetTitleUString(QVX_Annot annot, QVX_UString title);
QVX_API QVX_exception_ QVX_MarkupAnnotSetTitle(QVX_Annot annot, const char* title);
QVX_API QVX_exception_ QVX_MarkupAnnotGetPopup(QVX_Annot annot, QVX_Annot* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetPopup(QVX_Annot annot, QVX_Annot popup);
QVX_API QVX_exception_ QVX_MarkupAnnotGetOpacity(QVX_Annot annot, double* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetOpacity(QVX_Annot annot, double opacity);
QVX_API QVX_exception_ QVX_MarkupAnnotGetSubject(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetSubject(QVX_Annot annot, QVX_UString subject);
QVX_API QVX_exception_ QVX_MarkupAnnotGetCreationDates(QVX_Annot annot, QVX_Date* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetCreationDates(QVX_Annot annot, const QVX_Date* date);
QVX_API QVX_exception_ QVX_MarkupAnnotGetBorderEffect(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetBorderEffect(QVX_Annot annot, int effect);
QVX_API QVX_exception_ QVX_MarkupAnnotGetBorderEffectIntensity(QVX_Annot annot, double* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetBorderEffectIntensity(QVX_Annot annot, double intensity);
QVX_API QVX_exception_ QVX_MarkupAnnotGetInteriorColor(QVX_Annot annot, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_MarkupAnnotGetInteriorColorCompNum(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetInteriorColor(QVX_Annot annot, const QVX_ColorPt* color, int count);
QVX_API QVX_exception_ QVX_MarkupAnnotGetContentRect(QVX_Annot annot, QVX_Rect* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetContentRect(QVX_Annot annot, const QVX_Rect* rect);
QVX_API QVX_exception_ QVX_MarkupAnnotGetPadding(QVX_Annot annot, QVX_Rect* result);
QVX_API QVX_exception_ QVX_MarkupAnnotSetPadding(QVX_Annot annot, const QVX_Rect* padding);

/* ---- Popups ---- */
QVX_API QVX_exception_ QVX_PopupAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_PopupAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_PopupAnnotGetParent(QVX_Annot popup, QVX_Annot* result);
QVX_API QVX_exception_ QVX_PopupAnnotSetParent(QVX_Annot popup, QVX_Annot parent);
QVX_API QVX_exception_ QVX_PopupAnnotIsOpen(QVX_Annot popup, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PopupAnnotSetOpen(QVX_Annot popup, QVX_Bool open);

/* ---- Notes ---- */
QVX_API QVX_exception_ QVX_TextAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_TextAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_TextAnnotCreateAtPoint(QVX_SDFDoc doc, const QVX_Point* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_TextAnnotIsOpen(QVX_Annot annot, QVX_Bool* result);
QVX_API QVX_exception_ QVX_TextAnnotSetOpen(QVX_Annot annot, QVX_Bool open);
QVX_API QVX_exception_ QVX_TextAnnotGetIcon(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_TextAnnotSetIcon(QVX_Annot annot, int icon);
QVX_API QVX_exception_ QVX_TextAnnotGetIconName(QVX_Annot annot, const char** result);
QVX_API QVX_exception_ QVX_TextAnnotSetIconName(QVX_Annot annot, const char* name);
QVX_API QVX_exception_ QVX_TextAnnotGetState(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_TextAnnotSetState(QVX_Annot annot, QVX_UString state);
QVX_API QVX_exception_ QVX_TextAnnotGetStateModel(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_TextAnnotSetStateModel(QVX_Annot annot, QVX_UString model);

/* ---- Sounds ---- */
QVX_API QVX_exception_ QVX_SoundAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_SoundAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_SoundAnnotCreateAtPoint(QVX_SDFDoc doc, const QVX_Point* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_SoundAnnotGetSoundStream(QVX_Annot annot, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SoundAnnotSetSoundStream(QVX_Annot annot, QVX_Obj stream);
QVX_API QVX_exception_ QVX_SoundAnnotGetIcon(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_SoundAnnotSetIcon(QVX_Annot annot, int icon);
QVX_API QVX_exception_ QVX_SoundAnnotGetIconName(QVX_Annot annot, const char** result);
QVX_API QVX_exception_ QVX_SoundAnnotSetIconName(QVX_Annot annot, const char* name);

/* ---- Stamps ---- */
QVX_API QVX_exception_ QVX_RubberStampAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_RubberStampAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_RubberStampAnnotGetIcon(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_RubberStampAnnotSetIcon(QVX_Annot annot, int icon);
QVX_API QVX_exception_ QVX_RubberStampAnnotGetIconName(QVX_Annot annot, const char** result);
QVX_API QVX_exception_ QVX_RubberStampAnnotSetIconName(QVX_Annot annot, const char* name);

/* ---- File attachments ---- */
QVX_API QVX_exception_ QVX_FileAttachmentAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotCreateWithFileSpec(QVX_SDFDoc doc, const QVX_Rect* pos,
                                                                 QVX_FileSpec spec, int icon, QVX_Annot* result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotCreateWithIcon(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_UString path,
                                                             int icon, QVX_Annot* result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_UString path,
                                                     const char* icon_name, QVX_Annot* result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotGetFileSpec(QVX_Annot annot, QVX_FileSpec* result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotSetFileSpec(QVX_Annot annot, QVX_FileSpec spec);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotExport(QVX_Annot annot, QVX_UString path, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotGetIcon(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotSetIcon(QVX_Annot annot, int icon);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotGetIconName(QVX_Annot annot, const char** result);
QVX_API QVX_exception_ QVX_FileAttachmentAnnotSetIconName(QVX_Annot annot, const char* name);

/* ---- Text markup ---- */
QVX_API QVX_exception_ QVX_TextMarkupAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_TextMarkupAnnotGetQuadPointCount(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_TextMarkupAnnotGetQuadPoint(QVX_Annot annot, int index, QVX_QuadPoint* result);
QVX_API QVX_exception_ QVX_TextMarkupAnnotSetQuadPoint(QVX_Annot annot, int index, const QVX_QuadPoint* quad);
QVX_API QVX_exception_ QVX_HighlightAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_HighlightAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_UnderlineAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_UnderlineAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_SquigglyAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_SquigglyAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_StrikeOutAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_StrikeOutAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);

/* ---- Redactions ---- */
QVX_API QVX_exception_ QVX_RedactionAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_RedactionAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_RedactionAnnotGetQuadPointCount(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_RedactionAnnotGetQuadPoint(QVX_Annot annot, int index, QVX_QuadPoint* result);
QVX_API QVX_exception_ QVX_RedactionAnnotSetQuadPoint(QVX_Annot annot, int index, const QVX_QuadPoint* quad);
QVX_API QVX_exception_ QVX_RedactionAnnotGetAppFormXO(QVX_Annot annot, QVX_Obj* result);
QVX_API QVX_exception_ QVX_RedactionAnnotSetAppFormXO(QVX_Annot annot, QVX_Obj form);
QVX_API QVX_exception_ QVX_RedactionAnnotGetOverlayText(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_RedactionAnnotSetOverlayText(QVX_Annot annot, QVX_UString text);
QVX_API QVX_exception_ QVX_RedactionAnnotGetUseRepeat(QVX_Annot annot, QVX_Bool* result);
QVX_API QVX_exception_ QVX_RedactionAnnotSetUseRepeat(QVX_Annot annot, QVX_Bool repeat);
QVX_API QVX_exception_ QVX_RedactionAnnotGetOverlayTextAppearance(QVX_Annot annot, QVX_UString* result);
QVX_API QVX_exception_ QVX_RedactionAnnotSetOverlayTextAppearance(QVX_Annot annot, QVX_UString appearance);
QVX_API QVX_exception_ QVX_RedactionAnnotGetQuadForm(QVX_Annot annot, int* result);
QVX_API QVX_exception_ QVX_RedactionAnnotSetQuadForm(QVX_Annot annot, int form);

/* ---- Carets ---- */
QVX_API QVX_exception_ QVX_CaretAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_CaretAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_CaretAnnotGetSymbol(QVX_Annot annot, const char** result);
QVX_API QVX_exception_ QVX_CaretAnnotSetSymbol(QVX_Annot annot, const char* symbol);

/* ---- The page's annotation list ---- */
QVX_API QVX_exception_ QVX_PageGetAnnots(QVX_Page page, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PageGetNumAnnots(QVX_Page page, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_PageGetAnnot(QVX_Page page, QVX_UInt32 index, QVX_Annot* result);
QVX_API QVX_exception_ QVX_PageAnnotInsert(QVX_Page page, QVX_UInt32 position, QVX_Annot annot);
QVX_API QVX_exception_ QVX_PageAnnotPushBack(QVX_Page page, QVX_Annot annot);
QVX_API QVX_exception_ QVX_PageAnnotPushFront(QVX_Page page, QVX_Annot annot);
QVX_API QVX_exception_ QVX_PageAnnotRemove(QVX_Page page, QVX_Annot annot);
QVX_API QVX_exception_ QVX_PageAnnotRemoveByIndex(QVX_Page page, QVX_UInt32 index);

#ifdef __cplusplus
}
#endif

#endif
