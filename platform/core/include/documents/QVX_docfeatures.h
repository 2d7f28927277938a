/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Features a document has as a whole, beside its pages: the actions it runs
 * on its own events and when it opens, its attachments, whether it is
 * tagged and the root of its structure tree, its optional content, and two
 * operations this core cannot perform yet.
 *
 * Reading never changes the document: every getter looks in the catalog
 * (the trailer's /Root) as it stands, and an entry of the wrong kind reads
 * as absent. A document locked for want of a password refuses every call.
 *
 * Trigger actions
 *  - PDFDocGetTriggerAction(event): the action dictionary of a document
 *    event in the catalog's /AA: 17 /WC (will close), 18 /WS (will save),
 *    19 /DS (did save), 20 /WP (will print), 21 /DP (did print); the null
 *    object when there is none (no /AA, an /AA that is no dictionary, an
 *    entry that is no dictionary). Another event number is an error naming
 *    it: the numbers below 17 are the events of annotations, pages and form
 *    fields, which have their own calls. Scripts set these actions through
 *    the catalog's objects.
 *
 * The open action (the catalog's /OpenAction, which the viewer preferences'
 * initial page shares, QVX_docinfo.h)
 *  - PDFDocGetOpenAction: the view of /OpenAction: an action dictionary
 *    gives its action; a destination (an array, or the name or string of a
 *    named destination) gives a go-to action to that destination, which
 *    reads as a go-to action (QVX_navigation.h) and is not written back into
 *    the catalog; anything else, or no /OpenAction, gives the null handle.
 *  - PDFDocSetOpenAction(action): /OpenAction becomes the action (a
 *    reference to an indirect one, a copy of a direct one; a go-to action
 *    read from a destination stores that destination). The action must be
 *    one of this document; the null handle is an error.
 *  - PDFDocViewPrefsSetInitialPage(prefs, dest): the page to open at, as
 *    /OpenAction of the catalog the viewer preferences read (or of the
 *    dictionary they view): an explicit destination (an array, also the one
 *    a destination dictionary holds under /D) is stored itself (a reference
 *    to an indirect one, a copy of a direct one); a named destination as a
 *    go-to action naming it. The destination must be one of the same
 *    document; it replaces any open action.
 *
 * Attachments
 *  - PDFDocAddFileAttachment(key, spec): the file specification (a
 *    dictionary of this document, as FileSpecCreate makes it) goes under the
 *    key into the /EmbeddedFiles name tree of the catalog's /Names (both
 *    made when missing), replacing what the key held. The key is stored as a
 *    text string (QVX_docinfo.h: the least encoding that holds it); the
 *    empty key is a key like any other, a null one an error. A file
 *    specification that is a string (a path alone) is refused: an attachment
 *    needs a dictionary.
 *
 * Tagging and the structure tree
 *  - PDFDocIsTagged: true when the catalog's /MarkInfo is a dictionary whose
 *    /Marked is true.
 *  - PDFDocGetStructTree: the view of the catalog's /StructTreeRoot when it
 *    is a dictionary, else the null handle. STree handles are views of that
 *    dictionary, interned per dictionary and gone with it (as the views of
 *    QVX_navigation.h): STreeCopy gives the same handle (the null handle
 *    stays null), STreeIsValid answers whether the handle views a live
 *    dictionary (false for the null handle), STreeGetSDFObj gives the
 *    dictionary. The other calls of the structure tree are in QVX_struct.h.
 *
 * Optional content
 *  - PDFDocHasOC: true when the catalog's /OCProperties is a dictionary.
 *  - PDFDocGetOCGs: its /OCGs when that is an array, else the null object.
 *  - PDFDocGetOCGConfig: the view of its default configuration /D when that
 *    is a dictionary, else the null handle. OCGConfig handles are views as
 *    STree handles are: OCGConfigCopy, OCGConfigGetSDFObj. The other calls
 *    of configurations are in QVX_ocg.h.
 *
 * Thumbnails
 *  - PDFDocGenerateThumbnails(size), size 1 to 1,024 (else an error, nothing
 *    written): every page drawn as page drawing draws it by default (crop
 *    box, /Rotate, annotations, white) at a size whose longer side is
 *    `size` (QVX_render.h's SetImageSize keeping the aspect), each written
 *    as the page's /Thumb: an image of DeviceRGB, 8 bits, Flate-encoded.
 *    All pages are drawn before anything is written.
 *
 * Highlights
 *  - PDFDocAddHighlights(text): the text read as a highlight file (the
 *    format of QVX_text.h), then one /Highlight annotation an entry on its
 *    page (/QuadPoints the quads of its text, /Rect their hull, /C [1 1 0],
 *    /F 4, listed last). A line that does not read, a page the document
 *    lacks, an entry past its page's search text or covering no text
 *    refuses the whole text: nothing is added.
 */
#ifndef QVX_DOCFEATURES_H
#define QVX_DOCFEATURES_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_stree;
typedef struct QVX_stree* QVX_STree;
struct QVX_ocgconfig;
typedef struct QVX_ocgconfig* QVX_OCGConfig;

/* ---- Trigger actions and the open action ---- */
QVX_API QVX_exception_ QVX_PDFDocGetTriggerAction(QVX_PDFDoc doc, int event, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocGetOpenAction(QVX_PDFDoc doc, QVX_Action* result);
QVX_API QVX_exception_ QVX_PDFDocSetOpenAction(QVX_PDFDoc doc, QVX_Action action);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetInitialPage(QVX_PDFDocViewPrefs prefs, QVX_Destination dest);

/* ---- Attachments ---- */
QVX_API QVX_exception_ QVX_PDFDocAddFileAttachment(QVX_PDFDoc doc, QVX_UString key, QVX_FileSpec spec);

/* ---- Tagging and the structure tree ---- */
QVX_API QVX_exception_ QVX_PDFDocIsTagged(QVX_PDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocGetStructTree(QVX_PDFDoc doc, QVX_STree* result);
QVX_API QVX_exception_ QVX_STreeCopy(QVX_STree tree, QVX_STree* result);
QVX_API QVX_exception_ QVX_STreeIsValid(QVX_STree tree, QVX_Bool* result);
QVX_API QVX_exception_ QVX_STreeGetSDFObj(QVX_STree tree, QVX_Obj* result);

/* ---- Optional content ---- */
QVX_API QVX_exception_ QVX_PDFDocHasOC(QVX_PDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocGetOCGs(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocGetOCGConfig(QVX_PDFDoc doc, QVX_OCGConfig* result);
QVX_API QVX_exception_ QVX_OCGConfigCopy(QVX_OCGConfig config, QVX_OCGConfig* result);
QVX_API QVX_exception_ QVX_OCGConfigGetSDFObj(QVX_OCGConfig config, QVX_Obj* result);

/* ---- Work that needs text extraction or rendering ---- */
QVX_API QVX_exception_ QVX_PDFDocAddHighlights(QVX_PDFDoc doc, QVX_UString highlights);
QVX_API QVX_exception_ QVX_PDFDocGenerateThumbnails(QVX_PDFDoc doc, QVX_UInt32 size);

#ifdef __cplusplus
}
#endif

#endif
