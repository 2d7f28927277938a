/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * PDF documents, their pages, page sets and the page sequence.
 *
 * Documents
 *  - A PDF document is the same document as an SDF document (QVX_documents.h
 *    states reading, saving, save flags and locks): a QVX_PDFDoc handle serves
 *    wherever a QVX_SDFDoc is expected, cast to it.
 *  - One document may have several handles: CreateShallowCopy and
 *    CreateInternal add one, CreateFromSDFDoc moves the document to a new
 *    one. Objects, pages and other views belong to the document, not to a
 *    handle; Destroy releases one handle, and the document goes with its last
 *    handle. Destroy of the null handle does nothing.
 *  - Create makes a document with a catalog and an empty page tree.
 *    CreateFromSDFDoc takes the document of any document handle over: the
 *    handle given is released (it names nothing afterwards) and the new one
 *    names the document. CreateFromFilePath takes a UTF-8 path.
 *    CreateFromBuffer copies the bytes. CreateFromFilter and SaveStream are
 *    those of SDF documents (QVX_documents.h): the filter opened from is
 *    consumed and kept with the document, the filter saved into stays the
 *    caller's.
 *  - CreateInternal gives a handle of its own for the document that a handle
 *    value names (the value of any live document handle); anything else is an
 *    error.
 *  - SaveMemoryBuffer: the buffer belongs to the document and stays valid
 *    until its next save or its end. A save into a filter or a file changes
 *    the document's state (its base for updates) only once the bytes are
 *    written.
 *
 * The page sequence
 *  - Pages are the leaves of the tree under the catalog's /Pages, in depth-
 *    first order, numbered from 1. A node of the tree is a dictionary whose
 *    /Type is /Pages, or that has no /Type /Page and holds /Kids; any other
 *    dictionary is a page. A kid is a reference to a dictionary or a
 *    dictionary held directly in /Kids. A page listed twice (or more) is two
 *    pages: each later listing reads as a copy of the page dictionary made
 *    when the tree is first read, with a view of its own, its inherited
 *    attributes from the node listing it. Skipped while reading: kids that
 *    are no dictionaries (nor references to one), a node met a second time
 *    (a loop, or a node listed twice: no page is invented for it), and the
 *    kids of a node whose /Kids is missing or no array. /Count is not
 *    relied upon: the count is the number of pages found. Reading changes
 *    nothing in the document.
 *  - A tree with any of these faults, or with a /Count or /Parent that
 *    disagrees with what was found, is written back as it was read the first
 *    time the sequence is changed: /Kids without what was skipped, each
 *    dictionary held in /Kids made an indirect object (the same dictionary:
 *    its views stay), each later listing of a page its copy as an indirect
 *    object (a shallow copy, as qpdf makes one: its contents, resources and
 *    the annotations its /Annots names stay shared), /Count and /Parent as
 *    found, so that every page has one parent. Every save first does the
 *    same for a tree holding a page twice or a dictionary in /Kids. Every
 *    change keeps /Kids, /Count and /Parent consistent. A document without a
 *    catalog or page tree gets one when pages are first inserted.
 *  - GetPage of a number outside 1 to the count gives the invalid page.
 *  - GetPageIterator: a core iterator whose elements are QVX_Page handles,
 *    the pages from the given number to the last as they stood when it was
 *    made (later changes of the sequence do not change its walk); for a
 *    number outside 1 to the count it stands past its end.
 *  - PageRemove takes the page an iterator stands on out of the sequence;
 *    PageInsert inserts a page before it (at the end when the iterator
 *    stands past its last page). An iterator past its end (for PageRemove),
 *    or standing on a page that is not in this document's sequence, is an
 *    error.
 *  - A page given to PageInsert, PagePushFront and PagePushBack: a page of
 *    this document that is in no sequence is placed itself; one that is in
 *    the sequence already is placed as a copy of its dictionary (sharing its
 *    contents and resources), so that the tree never holds a page twice; a
 *    page of another document is imported first, as ImportPages does. The
 *    invalid page is an error.
 *  - InsertPages and InsertPageSet put copies of pages of a document (this
 *    one or another) before page `insert_before`: before the first page when
 *    it is 1 or less, after the last when it is above the count. The pages
 *    are first to last (1 <= first <= last <= the source's count), or those
 *    of the set in its order, each of which must be a page of the source.
 *    MovePages and MovePageSet do the same and then remove the pages from
 *    the source; within one document the pages themselves move, in their
 *    order, to before page `insert_before` as numbered before the move (or,
 *    when that page moves too, before the first page after it that stays).
 *    The flag is 0 (pages only) or 1 (bookmarks too).
 *  - Inherited attributes (/Resources, /MediaBox, /CropBox, /Rotate) are
 *    found up the tree. A page that is removed, moved or copied first gets
 *    what it inherits written onto itself, so that it keeps it; a removed
 *    page stays an object of the document (its view stays valid, GetIndex
 *    gives 0) until a save that removes unused objects frees it.
 *  - ImportPages copies pages of any documents (several in one call) into
 *    this one under new numbers, without placing them in the sequence: each
 *    page with what it reaches through its own entries (resources, contents,
 *    annotations, fonts), its /Parent cut and its inherited attributes
 *    written onto it; what two pages of one call share is copied once, and
 *    references among the pages of the call lead to their copies. Pages and
 *    page tree nodes that the call does not import, reached for example
 *    through a link's destination, become null. A page of this document is
 *    copied as its dictionary alone (sharing contents and resources). The
 *    handle of the copy of pages[i] goes to result[i]; count 0 copies
 *    nothing.
 *  - Bookmarks (import_bookmarks, flag 1): the outline items of a source
 *    whose destination (/Dest, or /D of a /GoTo action, an explicit array)
 *    is one of the pages copied are copied after the last top-level item of
 *    this document's outline, as top-level items in the order of the source
 *    outline, their destination leading to the copy; named destinations are
 *    not followed.
 *  - PageCreate makes a page dictionary (/Type /Page, /MediaBox as given, an
 *    empty /Resources) that is in no sequence yet.
 *
 * Pages
 *  - A page handle is a view of one page dictionary, interned per document:
 *    asking twice for one page gives equal handles and makes nothing new.
 *    PageCreate of the null object gives the invalid page, one constant
 *    handle, and always succeeds, as does PageCopy of it; PageCreate of an
 *    indirect dictionary of a document whose /Type, when it has one, is
 *    /Page gives its view; anything else is an error. PageCopy gives the
 *    source's handle itself. IsValid answers false for the invalid page.
 *    Every other call on the invalid page, a null handle, or a view whose
 *    document is gone (or whose page was freed) is an error.
 *  - GetIndex: the page's number in its document's sequence, 0 when it is
 *    not in it.
 *  - Boxes (box 0 media, 1 crop, 2 bleed, 3 trim, 4 art; others are errors),
 *    as stored (corners in the order of the array): media box: /MediaBox,
 *    inherited, by default 0 0 612 792; crop box: /CropBox, inherited, by
 *    default the media box; bleed, trim and art boxes: the page's own entry,
 *    by default the crop box. A box whose entry (the nearest one, for an
 *    inherited box) is no array of four finite numbers takes its default. mp_rect of the result is the array read (for a
 *    default, the array of the box it defaults to; null for the page-size
 *    default). SetBox writes the corners as given onto the page itself.
 *    GetVisibleContentBox measures the content: the union of the boxes
 *    (ElementGetBBox) of what it paints, forms entered (stroked or filled
 *    paths, text not invisible or clip only, images, shadings), within the
 *    crop box; the crop box itself when nothing paints inside it, when a
 *    shading without /BBox paints (everything the clip leaves), or when the
 *    content decodes past its limit. mp_rect is null for a measured box.
 *  - Rotation in quarter turns (0 to 3) clockwise: /Rotate, inherited, in
 *    degrees; a multiple of 90 (of either sign) counts modulo 360, anything
 *    else (or none) as 0. SetRotation takes 0 to 3 and writes /Rotate in
 *    degrees onto the page. AddRotations and SubtractRotations take 0 to 3
 *    and give the sum and difference modulo 4; RotationToDegree gives 90
 *    times 0 to 3; DegreeToRotation takes a multiple of 90 of either sign.
 *    Anything else is an error.
 *  - GetPageWidth and GetPageHeight: the size of the box as displayed, that
 *    is with width and height exchanged when the page is rotated by 1 or 3.
 *  - GetDefaultMatrix(flip_y, box, angle): maps the page's user space to the
 *    box as displayed: the box's lower-left corner (of its normalised form)
 *    goes to the origin, then the page turns clockwise by its rotation plus
 *    `angle` quarter turns (0 to 3) and is moved back into the positive
 *    quadrant; with flip_y the y axis then points down from the top edge.
 *  - UserUnit: /UserUnit when it is a positive number, else 1.
 *    SetUserUnitSize takes a positive number and writes it.
 *  - Scale(factor), factor positive: the media box and crop box (defaults
 *    included) and the bleed, trim and art boxes the page has are multiplied
 *    by the factor and written onto the page, and the page's content is
 *    drawn scaled by the same factor (a content stream setting the matrix is
 *    put before it, one restoring the state after it).
 *  - Entries read as they stand (the null object when absent or of another
 *    kind): GetTriggerAction(event) the action dictionary of /AA /O (event
 *    11, page open) or /AA /C (12, page close), other events being an
 *    error (0 to 10 are annotations', 13 to 21 fields' and the document's);
 *    HasTransition whether /Trans is a dictionary; GetResourceDict
 *    /Resources (inherited) when a dictionary; GetContents /Contents (a
 *    stream or an array); GetThumb /Thumb when a stream;
 *    FindInheritedAttribute(name) the page's entry of that name, else the
 *    nearest node's above it (any key; no name finds nothing). The page's
 *    annotation list is in QVX_annots.h.
 *
 * Page sets: an ordered list of page numbers, duplicates kept. A range
 * takes first to last, counting down when first is above last; filter 0
 * takes every number, 1 the even ones, 2 the odd ones, anything else is an
 * error. The numbers are checked by the calls that use the set. Share gives
 * a second handle of the same set (for a caller holding a set twice): the
 * set goes with its last handle. Destroy of the null handle does nothing.
 *
 * Catalog: GetRoot is the trailer's /Root, GetPages its /Pages, GetAcroForm
 * its /AcroForm; each is null when absent. The indirect objects and streams
 * are those of SDF documents (QVX_documents.h), the streams' filter chains
 * included.
 */
#ifndef QVX_PDFDOC_H
#define QVX_PDFDOC_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_PDFDoc_s;
typedef struct QVX_PDFDoc_s* QVX_PDFDoc;
struct QVX_Page_s;
typedef struct QVX_Page_s* QVX_Page;
struct QVX_PageSet_s;
typedef struct QVX_PageSet_s* QVX_PageSet;

/* ---- Documents: making, saving, state ---- */
QVX_API QVX_exception_ QVX_PDFDocCreate(QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocCreateFromSDFDoc(QVX_SDFDoc source, QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocCreateShallowCopy(QVX_PDFDoc source, QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocCreateFromUFilePath(QVX_UString path, QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocCreateFromFilePath(const char* path, QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocCreateFromFilter(QVX_Filter stream, QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocCreateFromBuffer(const QVX_UChar* bytes, QVX_Size size, QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocCreateInternal(QVX_Ptrdiff value, QVX_PDFDoc* result);
QVX_API QVX_exception_ QVX_PDFDocDestroy(QVX_PDFDoc doc);
QVX_API QVX_exception_ QVX_PDFDocSave(QVX_PDFDoc doc, QVX_UString path, QVX_UInt32 flags);
QVX_API QVX_exception_ QVX_PDFDocSaveMemoryBuffer(QVX_PDFDoc doc, QVX_UInt32 flags, const QVX_UChar** buffer,
                                                  QVX_Size* size);
QVX_API QVX_exception_ QVX_PDFDocSaveStream(QVX_PDFDoc doc, QVX_Filter stream, QVX_UInt32 flags);
QVX_API QVX_exception_ QVX_PDFDocIsModified(QVX_PDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocHasRepairedXRef(QVX_PDFDoc doc, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocIsLinearized(QVX_PDFDoc doc, QVX_Bool* result);

/* ---- The page sequence ---- */
QVX_API QVX_exception_ QVX_PDFDocGetPageIterator(QVX_PDFDoc doc, QVX_UInt32 page_number, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_PDFDocGetPage(QVX_PDFDoc doc, QVX_UInt32 page_number, QVX_Page* result);
QVX_API QVX_exception_ QVX_PDFDocGetPageCount(QVX_PDFDoc doc, int* result);
QVX_API QVX_exception_ QVX_PDFDocPageRemove(QVX_PDFDoc doc, QVX_Iterator page_itr);
QVX_API QVX_exception_ QVX_PDFDocPageInsert(QVX_PDFDoc doc, QVX_Iterator where, QVX_Page page);
QVX_API QVX_exception_ QVX_PDFDocInsertPageSet(QVX_PDFDoc doc, int insert_before, QVX_PDFDoc source,
                                               QVX_PageSet source_pages, int flag);
QVX_API QVX_exception_ QVX_PDFDocInsertPages(QVX_PDFDoc doc, int insert_before, QVX_PDFDoc source, int first,
                                             int last, int flag);
QVX_API QVX_exception_ QVX_PDFDocMovePageSet(QVX_PDFDoc doc, int move_before, QVX_PDFDoc source,
                                             QVX_PageSet source_pages, int flag);
QVX_API QVX_exception_ QVX_PDFDocMovePages(QVX_PDFDoc doc, int move_before, QVX_PDFDoc source, int first, int last,
                                           int flag);
QVX_API QVX_exception_ QVX_PDFDocPagePushFront(QVX_PDFDoc doc, QVX_Page page);
QVX_API QVX_exception_ QVX_PDFDocPagePushBack(QVX_PDFDoc doc, QVX_Page page);
QVX_API QVX_exception_ QVX_PDFDocImportPages(QVX_PDFDoc doc, const QVX_Page* pages, QVX_UInt32 count,
                                             QVX_Bool import_bookmarks, QVX_Page* result);
QVX_API QVX_exception_ QVX_PDFDocPageCreate(QVX_PDFDoc doc, const QVX_rect* media_box, QVX_Page* result);

/* ---- Catalog and indirect objects ---- */
QVX_API QVX_exception_ QVX_PDFDocGetTrailer(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocGetRoot(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocGetPages(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocGetAcroForm(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectName(QVX_PDFDoc doc, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectArray(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectBool(QVX_PDFDoc doc, QVX_Bool value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectDict(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectNull(QVX_PDFDoc doc, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectNumber(QVX_PDFDoc doc, double value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectStringFromUString(QVX_PDFDoc doc, QVX_UString text, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectString(QVX_PDFDoc doc, const QVX_UChar* bytes, QVX_UInt32 count,
                                                      QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectStreamFromFilter(QVX_PDFDoc doc, QVX_FilterReader data,
                                                                QVX_Filter filter_chain, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocCreateIndirectStream(QVX_PDFDoc doc, const char* bytes, QVX_Size size,
                                                      QVX_Filter filter_chain, QVX_Obj* result);

/* ---- Locks (as QVX_documents.h) ---- */
QVX_API QVX_exception_ QVX_PDFDocLock(QVX_PDFDoc doc);
QVX_API QVX_exception_ QVX_PDFDocUnlock(QVX_PDFDoc doc);
QVX_API QVX_exception_ QVX_PDFDocLockRead(QVX_PDFDoc doc);
QVX_API QVX_exception_ QVX_PDFDocUnlockRead(QVX_PDFDoc doc);
QVX_API QVX_exception_ QVX_PDFDocTimedLock(QVX_PDFDoc doc, int wait, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocTimedLockRead(QVX_PDFDoc doc, int wait, QVX_Bool* result);

/* ---- Pages ---- */
QVX_API QVX_exception_ QVX_PageCreate(QVX_Obj page_dict, QVX_Page* result);
QVX_API QVX_exception_ QVX_PageCopy(QVX_Page source, QVX_Page* result);
QVX_API QVX_exception_ QVX_PageIsValid(QVX_Page page, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PageGetIndex(QVX_Page page, int* result);
QVX_API QVX_exception_ QVX_PageGetSDFObj(QVX_Page page, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PageGetBox(QVX_Page page, int box, QVX_rect* result);
QVX_API QVX_exception_ QVX_PageSetBox(QVX_Page page, int box, const QVX_rect* box_rect);
QVX_API QVX_exception_ QVX_PageGetCropBox(QVX_Page page, QVX_rect* result);
QVX_API QVX_exception_ QVX_PageSetCropBox(QVX_Page page, const QVX_rect* box_rect);
QVX_API QVX_exception_ QVX_PageGetMediaBox(QVX_Page page, QVX_rect* result);
QVX_API QVX_exception_ QVX_PageSetMediaBox(QVX_Page page, const QVX_rect* box_rect);
QVX_API QVX_exception_ QVX_PageGetVisibleContentBox(QVX_Page page, QVX_rect* result);
QVX_API QVX_exception_ QVX_PageGetRotation(QVX_Page page, int* result);
QVX_API QVX_exception_ QVX_PageSetRotation(QVX_Page page, int angle);
QVX_API QVX_exception_ QVX_PageAddRotations(int first, int second, int* result);
QVX_API QVX_exception_ QVX_PageSubtractRotations(int first, int second, int* result);
QVX_API QVX_exception_ QVX_PageRotationToDegree(int rotation, int* result);
QVX_API QVX_exception_ QVX_PageDegreeToRotation(int degrees, int* result);
QVX_API QVX_exception_ QVX_PageGetPageWidth(QVX_Page page, int box, double* result);
QVX_API QVX_exception_ QVX_PageGetPageHeight(QVX_Page page, int box, double* result);
QVX_API QVX_exception_ QVX_PageGetDefaultMatrix(QVX_Page page, QVX_Bool flip_y, int box, int angle,
                                                QVX_matrix2d* result);
QVX_API QVX_exception_ QVX_PageGetUserUnitSize(QVX_Page page, double* result);
QVX_API QVX_exception_ QVX_PageSetUserUnitSize(QVX_Page page, double unit_size);
QVX_API QVX_exception_ QVX_PageScale(QVX_Page page, double factor);
QVX_API QVX_exception_ QVX_PageGetTriggerAction(QVX_Page page, int event, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PageHasTransition(QVX_Page page, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PageGetResourceDict(QVX_Page page, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PageGetContents(QVX_Page page, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PageGetThumb(QVX_Page page, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PageFindInheritedAttribute(QVX_Page page, const char* name, QVX_Obj* result);

/* ---- Page sets ---- */
QVX_API QVX_exception_ QVX_PageSetCreate(QVX_PageSet* result);
QVX_API QVX_exception_ QVX_PageSetCreateSinglePage(int page, QVX_PageSet* result);
QVX_API QVX_exception_ QVX_PageSetCreateFilteredRange(int first, int last, int filter, QVX_PageSet* result);
QVX_API QVX_exception_ QVX_PageSetShare(QVX_PageSet set, QVX_PageSet* result);
QVX_API QVX_exception_ QVX_PageSetAddPage(QVX_PageSet set, int page);
QVX_API QVX_exception_ QVX_PageSetAddFilteredRange(QVX_PageSet set, int first, int last, int filter);
QVX_API QVX_exception_ QVX_PageSetDestroy(QVX_PageSet set);

#ifdef __cplusplus
}
#endif

#endif
