/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Widget and screen annotations: the views, the widget's field and
 * highlighting mode, the screen's title, the action each runs, and the
 * appearance characteristics both keep in /MK; and how the core draws the
 * appearances of form fields (QVX_forms.h's SetValue, ResetForm, merges and
 * refreshes, QVX_annots.h's RefreshAppearance).
 *
 * Views and creation
 *  - The bind calls (WidgetAnnotCreateFromObj, ScreenAnnotCreateFromObj)
 *    bind as QVX_AnnotCreateFromObj does. The calls of a kind on an
 *    annotation of another subtype are errors naming both.
 *  - WidgetAnnotCreate(doc, rect, field): the annotation base's new
 *    annotation (/Type /Annot, /Subtype /Widget, /Rect normalised, /F 4, on
 *    no page) as a kid of the field: /Parent the field, appended to its
 *    /Kids, its appearance drawn from the field. The field must be a field
 *    of the document's form, not the empty one. A field merged with its
 *    widget first moves the widget's entries (the annotation keys, /H /MK
 *    /A /BS, and the annotation events of /AA) into a kid of their own: the
 *    pages' /Annots list that kid where they listed the field, a popup's
 *    /Parent names it, and the views of the widget (annotation handles)
 *    view it, so a page shows the same widget before and after. A new
 *    radio widget's on state is its index among the field's widgets ("0",
 *    "1", ...), a new check box's "Yes".
 *  - ScreenAnnotCreate: the annotation base's new /Subtype /Screen.
 *
 * Widget entries
 *  - GetField: the field the widget shows (a widget kid's parent field, a
 *    merged field itself); a widget in no field (not in the form's tree,
 *    without /Parent, /T or /FT) gives the empty field.
 *  - HighlightingMode /H: 0 N (none), 1 I (invert, also when absent or
 *    unknown), 2 O (outline), 3 P (push), 4 T (toggle); another value is an
 *    error.
 *  - Action /A: GetAction gives its view, the null action when absent;
 *    SetAction stores a reference to an indirect action of the document (a
 *    copy of a direct one); the null action removes /A.
 * Screen entries: Title /T (text, "" when absent); Action /A as above.
 *
 * Appearance characteristics (/MK), the same for widgets and screens
 *  - Border colour /BC, background /BG: 0, 1, 3 or 4 numbers (absent or
 *    malformed: 0 components); Get fills the value (zeros for none),
 *    Set(colour, n) writes the first n components (n 0, 1, 3, 4, else an
 *    error).
 *  - Captions /CA (static), /RC (rollover), /AC (mouse down): text, ""
 *    when absent.
 *  - Icons /I, /RI, /IX: form XObjects, streams of the document, stored as
 *    references to indirect ones (the null object removes the entry);
 *    absent: null.
 *  - IconCaptionRelation /TP 0 to 6 (absent 0).
 *  - Icon fit /IF: ScaleCondition /SW (A 0 always, B 1 when bigger, S 2 when
 *    smaller, N 3 never; absent 0), ScaleType /S (A 0 anamorphic, P 1
 *    proportional; absent 1), leftovers /A [h v] (each 0 to 1; absent 0.5),
 *    FitFull /FB (absent false).
 *  - Values outside their tables, leftovers outside 0 to 1 and numbers that
 *    are not finite are errors.
 *
 * Drawing (the appearances of form fields, written by the core's content
 * writer into form XObjects)
 *  - The frame: a widget's normal appearance drawn again keeps its stream's
 *    /BBox and /Matrix (the drawing fills the /BBox); a new stream gets
 *    /BBox [0 0 w h] of /Rect (w and h swapped for /MK /R 90 and 270) and
 *    that rotation as /Matrix. /MK /BG fills the frame, /MK /BC strokes the
 *    border of /BS (/Border): solid, dashed, beveled, inset, underline;
 *    beveled and inset borders are twice /W wide.
 *  - Text fields: /DA's font (from /DR /Font; Helvetica when /DR lacks it),
 *    size and colour, inside /Tx BMC ... EMC, clipped to the frame within
 *    the border. Padding = border width + 1. Size 0 is auto: single-line
 *    min(inner height / 1.15, the size whose text fills the inner width),
 *    not below 4; multiline the largest size from 12 down to 4 in steps of
 *    0.5 whose wrapped lines fit. Lines are 1.15 x size apart; quadding /Q
 *    0 left, 1 centred, 2 right; single lines centred vertically,
 *    multiline from the top, wrapped at spaces (a longer word at any
 *    character) and at line breaks. Comb fields (with a positive /MaxLen;
 *    else drawn as single-line fields) in cells of width / /MaxLen, each
 *    character centred in its cell. Password fields show a dot (or "*")
 *    per character. A character the font cannot show is drawn as "?"; the
 *    value keeps it. Widths from /Widths (or /W), the standard 14 fonts'
 *    metrics, and for an embedded program without widths its own advances.
 *  - Combo boxes: the value's option display text as a single-line field;
 *    list boxes: the options' display texts from /TI down, one per line
 *    (size 0 is 12), the selected ones (/I, else those /V names) on a
 *    highlight; only rows that show are drawn.
 *  - Check boxes and radios: /AS follows the value; a normal state missing
 *    from /AP /N is drawn: the on state shows /MK /CA's first character in
 *    ZapfDingbats (check boxes 4, a check mark; radios l, a dot), both
 *    states the background and border (radios round).
 *  - Push buttons (and screens, whose font is the form's /DA): /MK /CA and
 *    /I for /N, /RC and /RI for /R, /AC and /IX for /D (the last two only
 *    when /MK has one of theirs), placed by /TP and scaled and placed by
 *    /IF, inside the border unless /FB.
 *  - Signature fields and fields without a type: an existing appearance
 *    stays; without one, background and border.
 */
#ifndef QVX_WIDGETS_H
#define QVX_WIDGETS_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Widgets ---- */
QVX_API QVX_exception_ QVX_WidgetAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_WidgetAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, const QVX_Field* field,
                                             QVX_Annot* result);
QVX_API QVX_exception_ QVX_WidgetAnnotGetField(QVX_Annot widget, QVX_Field* result);
QVX_API QVX_exception_ QVX_WidgetAnnotGetHighlightingMode(QVX_Annot widget, int* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetHighlightingMode(QVX_Annot widget, int mode);
QVX_API QVX_exception_ QVX_WidgetAnnotGetAction(QVX_Annot widget, QVX_Action* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetAction(QVX_Annot widget, QVX_Action action);
QVX_API QVX_exception_ QVX_WidgetAnnotGetBorderColorCompNum(QVX_Annot widget, int* result);
QVX_API QVX_exception_ QVX_WidgetAnnotGetBorderColor(QVX_Annot widget, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetBorderColor(QVX_Annot widget, const QVX_ColorPt* color, int count);
QVX_API QVX_exception_ QVX_WidgetAnnotGetBackgroundColorCompNum(QVX_Annot widget, int* result);
QVX_API QVX_exception_ QVX_WidgetAnnotGetBackgroundColor(QVX_Annot widget, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetBackgroundColor(QVX_Annot widget, const QVX_ColorPt* color, int count);
QVX_API QVX_exception_ QVX_WidgetAnnotGetStaticCaptionText(QVX_Annot widget, QVX_UString* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetStaticCaptionText(QVX_Annot widget, QVX_UString text);
QVX_API QVX_exception_ QVX_WidgetAnnotGetRolloverCaptionText(QVX_Annot widget, QVX_UString* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetRolloverCaptionText(QVX_Annot widget, QVX_UString text);
QVX_API QVX_exception_ QVX_WidgetAnnotGetMouseDownCaptionText(QVX_Annot widget, QVX_UString* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetMouseDownCaptionText(QVX_Annot widget, QVX_UString text);
QVX_API QVX_exception_ QVX_WidgetAnnotGetStaticIcon(QVX_Annot widget, QVX_Obj* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetStaticIcon(QVX_Annot widget, QVX_Obj icon);
QVX_API QVX_exception_ QVX_WidgetAnnotGetRolloverIcon(QVX_Annot widget, QVX_Obj* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetRolloverIcon(QVX_Annot widget, QVX_Obj icon);
QVX_API QVX_exception_ QVX_WidgetAnnotGetMouseDownIcon(QVX_Annot widget, QVX_Obj* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetMouseDownIcon(QVX_Annot widget, QVX_Obj icon);
QVX_API QVX_exception_ QVX_WidgetAnnotGetIconCaptionRelation(QVX_Annot widget, int* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetIconCaptionRelation(QVX_Annot widget, int relation);
QVX_API QVX_exception_ QVX_WidgetAnnotGetScaleCondition(QVX_Annot widget, int* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetScaleCondition(QVX_Annot widget, int condition);
QVX_API QVX_exception_ QVX_WidgetAnnotGetScaleType(QVX_Annot widget, int* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetScaleType(QVX_Annot widget, int type);
QVX_API QVX_exception_ QVX_WidgetAnnotGetHIconLeftOver(QVX_Annot widget, double* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetHIconLeftOver(QVX_Annot widget, double value);
QVX_API QVX_exception_ QVX_WidgetAnnotGetVIconLeftOver(QVX_Annot widget, double* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetVIconLeftOver(QVX_Annot widget, double value);
QVX_API QVX_exception_ QVX_WidgetAnnotGetFitFull(QVX_Annot widget, QVX_Bool* result);
QVX_API QVX_exception_ QVX_WidgetAnnotSetFitFull(QVX_Annot widget, QVX_Bool value);

/* ---- Screens ---- */
QVX_API QVX_exception_ QVX_ScreenAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result);
QVX_API QVX_exception_ QVX_ScreenAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result);
QVX_API QVX_exception_ QVX_ScreenAnnotGetTitle(QVX_Annot screen, QVX_UString* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetTitle(QVX_Annot screen, QVX_UString title);
QVX_API QVX_exception_ QVX_ScreenAnnotGetAction(QVX_Annot screen, QVX_Action* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetAction(QVX_Annot screen, QVX_Action action);
QVX_API QVX_exception_ QVX_ScreenAnnotGetBorderColorCompNum(QVX_Annot screen, int* result);
QVX_API QVX_exception_ QVX_ScreenAnnotGetBorderColor(QVX_Annot screen, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetBorderColor(QVX_Annot screen, const QVX_ColorPt* color, int count);
QVX_API QVX_exception_ QVX_ScreenAnnotGetBackgroundColorCompNum(QVX_Annot screen, int* result);
QVX_API QVX_exception_ QVX_ScreenAnnotGetBackgroundColor(QVX_Annot screen, QVX_ColorPt* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetBackgroundColor(QVX_Annot screen, const QVX_ColorPt* color, int count);
QVX_API QVX_exception_ QVX_ScreenAnnotGetStaticCaptionText(QVX_Annot screen, QVX_UString* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetStaticCaptionText(QVX_Annot screen, QVX_UString text);
QVX_API QVX_exception_ QVX_ScreenAnnotGetRolloverCaptionText(QVX_Annot screen, QVX_UString* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetRolloverCaptionText(QVX_Annot screen, QVX_UString text);
QVX_API QVX_exception_ QVX_ScreenAnnotGetMouseDownCaptionText(QVX_Annot screen, QVX_UString* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetMouseDownCaptionText(QVX_Annot screen, QVX_UString text);
QVX_API QVX_exception_ QVX_ScreenAnnotGetStaticIcon(QVX_Annot screen, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetStaticIcon(QVX_Annot screen, QVX_Obj icon);
QVX_API QVX_exception_ QVX_ScreenAnnotGetRolloverIcon(QVX_Annot screen, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetRolloverIcon(QVX_Annot screen, QVX_Obj icon);
QVX_API QVX_exception_ QVX_ScreenAnnotGetMouseDownIcon(QVX_Annot screen, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetMouseDownIcon(QVX_Annot screen, QVX_Obj icon);
QVX_API QVX_exception_ QVX_ScreenAnnotGetIconCaptionRelation(QVX_Annot screen, int* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetIconCaptionRelation(QVX_Annot screen, int relation);
QVX_API QVX_exception_ QVX_ScreenAnnotGetScaleCondition(QVX_Annot screen, int* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetScaleCondition(QVX_Annot screen, int condition);
QVX_API QVX_exception_ QVX_ScreenAnnotGetScaleType(QVX_Annot screen, int* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetScaleType(QVX_Annot screen, int type);
QVX_API QVX_exception_ QVX_ScreenAnnotGetHIconLeftOver(QVX_Annot screen, double* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetHIconLeftOver(QVX_Annot screen, double value);
QVX_API QVX_exception_ QVX_ScreenAnnotGetVIconLeftOver(QVX_Annot screen, double* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetVIconLeftOver(QVX_Annot screen, double value);
QVX_API QVX_exception_ QVX_ScreenAnnotGetFitFull(QVX_Annot screen, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ScreenAnnotSetFitFull(QVX_Annot screen, QVX_Bool value);

#ifdef __cplusplus
}
#endif

#endif /* QVX_WIDGETS_H */
