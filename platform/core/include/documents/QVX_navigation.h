/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * How a document sends its reader somewhere: destinations, actions, the
 * outline of bookmarks, and file specifications.
 *
 * Views. Destination, action, bookmark and file-specification handles are
 * views of one object of a document (an array, a dictionary, a name or a
 * string), interned per object: asking twice for the view of one object
 * gives equal handles and makes nothing new. The handles belong to the
 * library (callers never release them) and go with their object: once the
 * object is freed (a bookmark deleted, an entry replaced) or its document is
 * destroyed, every use of the handle is an error. The null handle is the view
 * of nothing: IsValid answers false for it and Copy gives it back; every
 * other call refuses it. Copy of a live view gives the same handle. Objects
 * the factories make are indirect objects of the document (destination
 * arrays, action dictionaries, outline items, file specifications), so a
 * view stays the view of what another object refers to.
 *
 * Destinations
 *  - A destination object is an explicit destination (an array: the page,
 *    a fit name, its numbers), a dictionary holding one under /D, or the name
 *    (a name or string object) of a named destination, which is looked up in
 *    the catalog's /Dests dictionary and in the /Dests name tree under
 *    /Names (names in the dictionary first, strings in the tree first); the
 *    value found is an array or a dictionary with /D. Create takes any of
 *    these; GetSDFObj gives the object itself, GetExplicitDestObj the array it
 *    leads to (null when it leads to none).
 *  - The eight fit kinds: 0 XYZ (left, top, zoom), 1 Fit, 2 FitH (top),
 *    3 FitV (left), 4 FitR (left, bottom, right, top), 5 FitB, 6 FitBH (top),
 *    7 FitBV (left). The factories make a new array in the page's document,
 *    [page /Kind numbers...], with finite numbers only; the page must be a
 *    page of a document (not the invalid page).
 *  - The page of an explicit destination is its first element: a reference
 *    to a page dictionary (one whose /Type, when it has one, is /Page), or,
 *    as readers accept, an integer counting this document's pages from 0.
 *    IsValid: the destination leads to an array whose second element is one
 *    of the eight fit names and whose first names such a page (a reference to
 *    anything else, a dangling reference, or no page at all makes it
 *    invalid; an integer is taken as valid, since it may count the pages of
 *    another file). GetFitType needs a known fit name. GetPage gives the
 *    page, or the invalid page when the destination names none of this
 *    document. SetPage puts a reference to the page (of the same document)
 *    in place of the first element.
 *
 * Actions
 *  - An action is an action dictionary; its kind is its /S: 0 GoTo, 1 GoToR,
 *    2 GoToE, 3 Launch, 4 Thread, 5 URI, 6 Sound, 7 Movie, 8 Hide, 9 Named,
 *    10 SubmitForm, 11 ResetForm, 12 ImportData, 13 JavaScript, 14
 *    SetOCGState, 15 Rendition, 16 Trans, 17 GoTo3DView, 18
 *    RichMediaExecute, 19 any other (or none). IsValid: a dictionary with a
 *    name under /S. Create of the null object gives the null handle (and
 *    succeeds); of a dictionary its view; anything else is an error.
 *  - A destination read as an action (the catalog's open action may be one,
 *    QVX_docfeatures.h) is a go-to action to it: kind GoTo, valid, GetDest
 *    the destination, no /Next, no form flags, GetSDFObj the destination
 *    itself. Stored elsewhere (SetAction of a bookmark) it becomes a go-to
 *    dictionary whose /D is the destination.
 *  - Factories: GoTo (/D the destination: a reference to its object when it
 *    is indirect, a copy otherwise); GoTo with a key (/D the key as a string;
 *    the destination is put under the key in the document's /Dests name
 *    tree; the key is `key_length` bytes, zero bytes included); GoToR (/F
 *    the file specification, /D [page-1 /Fit] for page numbers counted from
 *    1, /NewWindow when given); URI (/URI the bytes, or the UTF-8 of the
 *    string); SubmitForm (/F); Launch (/F the path); Hide (/T an array of
 *    the `count` names, as text strings); ImportData (/F the path);
 *    ResetForm; JavaScript (/JS the script as a text string). A null text is
 *    an error; so is a count below 0, or null names with a count above 0.
 *  - GetNext: the /Next entry (an action or an array of actions), null when
 *    absent. GetDest: the destination under /D of GoTo, GoToR and GoToE
 *    actions, the null handle for other kinds or without /D.
 *  - Form-action flags: bit positions 0 to 31 of /Flags (0 is the PDF
 *    standard's bit 1) of SubmitForm and ResetForm actions; other kinds and
 *    positions are errors.
 *  - Running actions (Execute). The core never starts a process, opens a
 *    network connection, reads or writes a file, or runs document script code
 *    because of an action. Execute therefore answers an error naming the kind
 *    for Launch, URI, SubmitForm, ImportData, JavaScript, GoToR, GoToE and
 *    the media kinds (Sound, Movie, Rendition, GoTo3DView,
 *    RichMediaExecute), whether the action is the one given or one of its
 *    /Next chain, and then performs nothing of the chain. The other kinds
 *    stay inside the document: Hide shows or hides (per /H, by default hide)
 *    the annotation dictionaries its /T names, and the widgets of the fields
 *    it names (by full name or dictionary); ResetForm sets the fields it
 *    names back to their default values (QVX_forms.h); GoTo,
 *    Thread, Named, SetOCGState, Trans and unknown kinds need a viewer and
 *    succeed without effect. The /Next chain is run in order, each action
 *    once. ExecuteKeyStrokeAction needs a script engine and always answers an
 *    error naming the action's kind; the core makes no key-stroke events or
 *    results (the result calls work on results it made, so there are none;
 *    Copy of the null result gives it back, Destroy of it does nothing).
 *  - NeedsWriteLock: true when the action or its /Next chain holds a kind
 *    that changes the document when run (Hide, ResetForm, ImportData,
 *    SetOCGState, JavaScript).
 *
 * Bookmarks (the outline)
 *  - The outline's root is the catalog's /Outlines; its items are linked by
 *    /First, /Last, /Next, /Prev and /Parent. The root is not an item:
 *    GetFirstBookmark gives its first item, GetParent of a top-level item the
 *    null handle. Navigation, Find and GetFirstBookmark give the null handle
 *    where there is no item. Walks stop at an item met twice, so loops end.
 *  - /Count: an item with children has the number of its visible
 *    descendants, positive when open and negative when closed; the root has
 *    the number of visible items. An item without children has no /Count: the
 *    open state set on one is kept while the document is open and takes
 *    effect once it has children. GetOpenCount gives /Count as stored (0 when
 *    absent), IsOpen whether it is positive.
 *  - Edits (AddChild, AddNext, AddPrev and their new-item forms, Unlink,
 *    Delete, SetOpen, PDFDocAddRootBookmark) keep every link and /Count
 *    consistent. The first edit of an outline repairs it as read: items met
 *    twice are cut off, /Parent, /Prev and /Last are set to what the /First
 *    and /Next chains say, direct items become indirect objects, and every
 *    /Count is counted again (an item whose /Count is missing counts as
 *    closed). An item linked in is first taken out of where it was; it must
 *    be an indirect dictionary of the same document and may not become its
 *    own descendant. AddNext and AddPrev need an item that has a parent.
 *  - Create makes an item (an indirect dictionary with /Title) linked
 *    nowhere; PDFDocAddRootBookmark appends an item at the top level, making
 *    /Outlines when missing. Unlink takes an item (with its children) out of
 *    the outline; it stays usable and can be linked in again. Delete unlinks
 *    the item and frees it and its descendants: their views become invalid;
 *    objects the items referred to (actions, destinations) stay where they
 *    are indirect objects.
 *  - Find: the first item, in outline order from this one on (this item, its
 *    descendants, then its following siblings and theirs), whose /Title is
 *    the text given.
 *  - Indent: the number of items above the item (0 at the top level).
 *    Title: /Title as a text string. Action: /A (GetAction gives the null
 *    handle when there is none; an item with /Dest has no action); SetAction
 *    stores the action (a reference when it is indirect) and drops /Dest;
 *    RemoveAction drops /A and /Dest. Flags: /F (0 when absent). Colour: /C,
 *    three components, (0, 0, 0) when absent; SetColor writes finite numbers.
 *
 * File specifications
 *  - A file specification is a string (a file name) or a dictionary with
 *    /F, /UF, /EF or /FS. Create (the UTF-8 path of a string handle) makes
 *    /Type /Filespec with /F (the path's bytes) and /UF (the path as text);
 *    with embed it reads the file at once and embeds it: an /EmbeddedFile
 *    stream encoded with Flate, with /Params /Size, /ModDate and, when the
 *    file system knows it, /CreationDate of the file, and /CheckSum (its MD5),
 *    under /EF /F and /EF /UF; /F and /UF then name the file without its
 *    directory. CreateURL makes /FS /URL with /F the URL's bytes.
 *  - GetFilePath: /UF, else /F, else /Unix, /Mac or /DOS (the string of a
 *    string specification), written into the string handle given (a new
 *    string when it is null). GetFileData: a new input filter (the caller
 *    owns it) delivering the embedded file's data, decoded through its
 *    /Filter; an error when nothing is embedded. Export writes that data to
 *    the path given and answers true, or false when nothing is embedded; an
 *    empty path is an error (the file name stored in the document is never
 *    used as a place to write). SetDesc writes /Desc (an error for a string
 *    specification).
 */
#ifndef QVX_NAVIGATION_H
#define QVX_NAVIGATION_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_destination;
typedef struct QVX_destination* QVX_Destination;
struct QVX_action;
typedef struct QVX_action* QVX_Action;
struct QVX_bookmark;
typedef struct QVX_bookmark* QVX_Bookmark;
struct QVX_filespec;
typedef struct QVX_filespec* QVX_FileSpec;
struct QVX_keystrokeactionresult;
typedef struct QVX_keystrokeactionresult* QVX_KeyStrokeActionResult;
struct QVX_keystrokeeventdata;
typedef struct QVX_keystrokeeventdata* QVX_KeyStrokeEventData;

/* ---- Destinations ---- */
QVX_API QVX_exception_ QVX_DestinationCreate(QVX_Obj dest, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCopy(QVX_Destination source, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateXYZ(QVX_Page page, double left, double top, double zoom,
                                                QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateFit(QVX_Page page, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateFitH(QVX_Page page, double top, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateFitV(QVX_Page page, double left, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateFitR(QVX_Page page, double left, double bottom, double right, double top,
                                                 QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateFitB(QVX_Page page, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateFitBH(QVX_Page page, double top, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationCreateFitBV(QVX_Page page, double left, QVX_Destination* result);
QVX_API QVX_exception_ QVX_DestinationIsValid(QVX_Destination dest, QVX_Bool* result);
QVX_API QVX_exception_ QVX_DestinationGetFitType(QVX_Destination dest, int* result);
QVX_API QVX_exception_ QVX_DestinationGetPage(QVX_Destination dest, QVX_Page* result);
QVX_API QVX_exception_ QVX_DestinationSetPage(QVX_Destination dest, QVX_Page page);
QVX_API QVX_exception_ QVX_DestinationGetSDFObj(QVX_Destination dest, QVX_Obj* result);
QVX_API QVX_exception_ QVX_DestinationGetExplicitDestObj(QVX_Destination dest, QVX_Obj* result);

/* ---- Actions ---- */
QVX_API QVX_exception_ QVX_ActionCreate(QVX_Obj action, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCopy(QVX_Action source, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateGoto(QVX_Destination dest, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateGotoWithKey(const QVX_UChar* key, int key_length, QVX_Destination dest,
                                                   QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateGotoRemote(QVX_FileSpec file, int page_number, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateGotoRemoteSetNewWindow(QVX_FileSpec file, int page_number,
                                                              QVX_Bool new_window, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateURIWithUString(QVX_SDFDoc doc, QVX_UString uri, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateURI(QVX_SDFDoc doc, const char* uri, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateSubmitForm(QVX_FileSpec url, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateLaunch(QVX_SDFDoc doc, const char* path, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateHideField(QVX_SDFDoc doc, int count, const char** names, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateImportData(QVX_SDFDoc doc, const char* path, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateResetForm(QVX_SDFDoc doc, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionCreateJavaScript(QVX_SDFDoc doc, const char* script, QVX_Action* result);
QVX_API QVX_exception_ QVX_ActionIsValid(QVX_Action action, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ActionGetType(QVX_Action action, int* result);
QVX_API QVX_exception_ QVX_Action_Execute(QVX_Action action);
QVX_API QVX_exception_ QVX_ActionExecuteKeyStrokeAction(QVX_Action action, QVX_KeyStrokeEventData event,
                                                        QVX_KeyStrokeActionResult* result);
QVX_API QVX_exception_ QVX_ActionNeedsWriteLock(QVX_Action action, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ActionGetNext(QVX_Action action, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ActionGetDest(QVX_Action action, QVX_Destination* result);
QVX_API QVX_exception_ QVX_Action_GetFormActionFlag(QVX_Action action, int flag, QVX_Bool* result);
QVX_API QVX_exception_ QVX_Action_SetFormActionFlag(QVX_Action action, int flag, QVX_Bool value);
QVX_API QVX_exception_ QVX_ActionGetSDFObj(QVX_Action action, QVX_Obj* result);

QVX_API QVX_exception_ QVX_KeyStrokeActionResultCopy(QVX_KeyStrokeActionResult source,
                                                     QVX_KeyStrokeActionResult* result);
QVX_API QVX_exception_ QVX_KeyStrokeActionResultAssign(QVX_KeyStrokeActionResult result,
                                                       QVX_KeyStrokeActionResult source);
QVX_API QVX_exception_ QVX_KeyStrokeActionResultDestroy(QVX_KeyStrokeActionResult result);

/* ---- Bookmarks ---- */
QVX_API QVX_exception_ QVX_BookmarkCreate(QVX_PDFDoc doc, QVX_UString title, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkCreateFromObj(QVX_Obj item, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkCopy(QVX_Bookmark source, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkIsValid(QVX_Bookmark bookmark, QVX_Bool* result);
QVX_API QVX_exception_ QVX_BookmarkHasChildren(QVX_Bookmark bookmark, QVX_Bool* result);
QVX_API QVX_exception_ QVX_BookmarkGetNext(QVX_Bookmark bookmark, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkGetPrev(QVX_Bookmark bookmark, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkGetFirstChild(QVX_Bookmark bookmark, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkGetLastChild(QVX_Bookmark bookmark, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkGetParent(QVX_Bookmark bookmark, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkFind(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkAddChild(QVX_Bookmark bookmark, QVX_Bookmark child);
QVX_API QVX_exception_ QVX_BookmarkAddNewChild(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkAddNext(QVX_Bookmark bookmark, QVX_Bookmark next);
QVX_API QVX_exception_ QVX_BookmarkAddNewNext(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkAddPrev(QVX_Bookmark bookmark, QVX_Bookmark prev);
QVX_API QVX_exception_ QVX_BookmarkAddNewPrev(QVX_Bookmark bookmark, QVX_UString title, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_BookmarkDelete(QVX_Bookmark bookmark);
QVX_API QVX_exception_ QVX_BookmarkUnlink(QVX_Bookmark bookmark);
QVX_API QVX_exception_ QVX_BookmarkGetIndent(QVX_Bookmark bookmark, int* result);
QVX_API QVX_exception_ QVX_BookmarkIsOpen(QVX_Bookmark bookmark, QVX_Bool* result);
QVX_API QVX_exception_ QVX_BookmarkSetOpen(QVX_Bookmark bookmark, QVX_Bool open);
QVX_API QVX_exception_ QVX_BookmarkGetOpenCount(QVX_Bookmark bookmark, int* result);
QVX_API QVX_exception_ QVX_BookmarkGetTitle(QVX_Bookmark bookmark, QVX_UString* result);
QVX_API QVX_exception_ QVX_BookmarkGetTitleObj(QVX_Bookmark bookmark, QVX_Obj* result);
QVX_API QVX_exception_ QVX_BookmarkSetTitle(QVX_Bookmark bookmark, QVX_UString title);
QVX_API QVX_exception_ QVX_BookmarkGetAction(QVX_Bookmark bookmark, QVX_Action* result);
QVX_API QVX_exception_ QVX_BookmarkSetAction(QVX_Bookmark bookmark, QVX_Action action);
QVX_API QVX_exception_ QVX_BookmarkRemoveAction(QVX_Bookmark bookmark);
QVX_API QVX_exception_ QVX_BookmarkGetFlags(QVX_Bookmark bookmark, int* result);
QVX_API QVX_exception_ QVX_BookmarkSetFlags(QVX_Bookmark bookmark, int flags);
QVX_API QVX_exception_ QVX_BookmarkGetColor(QVX_Bookmark bookmark, double* red, double* green, double* blue);
QVX_API QVX_exception_ QVX_BookmarkSetColor(QVX_Bookmark bookmark, double red, double green, double blue);
QVX_API QVX_exception_ QVX_BookmarkGetSDFObj(QVX_Bookmark bookmark, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocGetFirstBookmark(QVX_PDFDoc doc, QVX_Bookmark* result);
QVX_API QVX_exception_ QVX_PDFDocAddRootBookmark(QVX_PDFDoc doc, QVX_Bookmark bookmark);

/* ---- File specifications ---- */
QVX_API QVX_exception_ QVX_FileSpecCreate(QVX_SDFDoc doc, QVX_UString path, QVX_Bool embed, QVX_FileSpec* result);
QVX_API QVX_exception_ QVX_FileSpecCreateURL(QVX_SDFDoc doc, const char* url, QVX_FileSpec* result);
QVX_API QVX_exception_ QVX_FileSpecCreateFromObj(QVX_Obj spec, QVX_FileSpec* result);
QVX_API QVX_exception_ QVX_FileSpecCopy(QVX_FileSpec source, QVX_FileSpec* result);
QVX_API QVX_exception_ QVX_FileSpecIsValid(QVX_FileSpec spec, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FileSpecExport(QVX_FileSpec spec, QVX_UString path, QVX_Bool* result);
QVX_API QVX_exception_ QVX_FileSpecGetFileData(QVX_FileSpec spec, QVX_Filter* result);
QVX_API QVX_exception_ QVX_FileSpecGetFilePath(QVX_FileSpec spec, QVX_UString* result);
QVX_API QVX_exception_ QVX_FileSpecSetDesc(QVX_FileSpec spec, QVX_UString desc);
QVX_API QVX_exception_ QVX_FileSpecGetSDFObj(QVX_FileSpec spec, QVX_Obj* result);

#ifdef __cplusplus
}
#endif

#endif
