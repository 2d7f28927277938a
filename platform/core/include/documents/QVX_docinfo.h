/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * What a PDF document says about itself and how a viewer should show it:
 * the document information dictionary, the viewer preferences, and the page
 * labels.
 *
 * Text strings. Text entries are read as PDF text strings: UTF-16BE after
 * the byte-order mark FE FF, UTF-8 after EF BB BF, PDFDocEncoding otherwise
 * (a name is read as UTF-8; any other kind of object reads as the empty
 * text). Damage is read as well as it goes: a trailing odd byte of UTF-16
 * and an unpaired surrogate read as U+FFFD, a lone byte-order mark as the
 * empty text, codes PDFDocEncoding leaves undefined as U+FFFD. A text is
 * written in the least that holds it: PDFDocEncoding when every character
 * has a code there, UTF-16BE after FE FF otherwise (also when the
 * PDFDocEncoding bytes would begin like a byte-order mark).
 *
 * Views. QVX_PDFDocInfo and QVX_PDFDocViewPrefs are views of a dictionary,
 * of one of two sorts:
 *  - the document's own (PDFDocGetDocInfo, PDFDocGetViewPrefs): it follows
 *    the document, finding the trailer's /Info, or the catalog (the
 *    trailer's /Root), again on every call; the document has one such view
 *    of each kind, asking twice gives the same handle, and it goes with the
 *    document;
 *  - one over a given dictionary (PDFDocInfoCreate, PDFDocViewPrefsCreate),
 *    of a document or an object set: one handle per dictionary, which goes
 *    when the dictionary is freed (erased, replaced, or its store gone).
 * Copy gives the same handle after checking it (the null handle gives the
 * null handle). A view whose document or dictionary is gone is an error on
 * every use, and so is the null handle, except for Copy. Views are never
 * released by callers. Reading never changes the document; a setter makes
 * what it needs: the information dictionary (an indirect dictionary under
 * the trailer's /Info, also in place of an /Info that names no object), the
 * /ViewerPreferences dictionary (a direct one in the catalog). An existing
 * entry of the wrong kind (an /Info or /ViewerPreferences that is no
 * dictionary, no catalog) is an error for a setter and reads as absent.
 *
 * Document information
 *  - The six text entries /Title, /Author, /Subject, /Keywords, /Creator,
 *    /Producer: the getters give a new string the caller releases (the
 *    empty text when absent); the object getters give the entry's value
 *    (null when absent); the setters write a text string, the empty text
 *    included.
 *  - Dates /CreationDate and /ModDate: the getter fills the caller's
 *    structure: the date read from the string ("D:YYYYMMDDHHmmSSOHH'mm'",
 *    every part after the year optional), bound to the string object
 *    (mp_obj); when the entry is absent, or holds no date, every field is 0
 *    (QVX_DateIsValid answers false), bound to the entry's object when there
 *    is one. The setter writes the date as a string in that form (with 'Z',
 *    an offset, or no zone, as its UT says); a date QVX_DateIsValid refuses
 *    is an error and changes nothing.
 *  - GetSDFObj: the information dictionary; null when the document has none.
 *
 * Viewer preferences (the catalog's /PageMode and /PageLayout, the rest in
 * its /ViewerPreferences dictionary; a view over a given dictionary reads
 * and writes it as a catalog)
 *  - Page modes 0 UseNone, 1 UseThumbs, 2 UseBookmarks (/UseOutlines),
 *    3 FullScreen, 4 UseOC, 5 UseAttachments; absent or unknown reads as 0.
 *    The non-full-screen page mode (/NonFullScreenPageMode) takes 0, 1, 2
 *    and 4 only.
 *  - Layouts 0 Default (no /PageLayout: setting it removes the entry),
 *    1 SinglePage, 2 OneColumn, 3 TwoColumnLeft, 4 TwoColumnRight,
 *    5 TwoPageLeft, 6 TwoPageRight; absent or unknown reads as 0.
 *  - Flags 0 HideToolbar, 1 HideMenubar, 2 HideWindowUI, 3 FitWindow,
 *    4 CenterWindow, 5 DisplayDocTitle: booleans, absent reads as false; a
 *    setter writes true or false.
 *  - Direction: true is left to right (/L2R, also when absent), false right
 *    to left (/R2L).
 *  - View area, view clip, print area, print clip (/ViewArea, /ViewClip,
 *    /PrintArea, /PrintClip): page boxes 0 media, 1 crop, 2 bleed, 3 trim,
 *    4 art; absent or unknown reads as 1 (crop).
 *  - A value outside these lists is an error naming it, and changes nothing.
 *  - GetSDFObj: the catalog (or the given dictionary) the view reads.
 *  - The initial page (SetInitialPage) is the catalog's /OpenAction, which
 *    the document's open action shares: see QVX_docfeatures.h, which
 *    declares it beside the destinations it takes.
 *
 * Page labels
 *  - QVX_PageLabel is a plain structure the caller holds: the label's
 *    dictionary (null for no label) and the first and last page it covers
 *    (-1 when not known). A label dictionary holds /S (D decimal, R and r
 *    upper and lower roman numerals, A and a upper and lower letters; no
 *    /S: no number, style 5), /P the prefix and /St the number of its first
 *    page (an integer; absent or not one reads as 1).
 *  - CreateFromObj takes a dictionary or the null object (no label, which
 *    never fails); Assign copies the structure. IsValid: the label has a
 *    live dictionary. The page numbers are the structure's; GetSDFObj of no
 *    label is null. Every other call on a label without a live dictionary
 *    (no label, or one whose document is closed) is an error.
 *  - Create makes a new label dictionary in the document (free-standing:
 *    it is in no tree until a document's label is set from it), first and
 *    last page -1.
 *  - Styles 0 decimal, 1 upper roman, 2 lower roman, 3 upper letters,
 *    4 lower letters, 5 none; another is an error. A start below 1 is an
 *    error. An empty prefix removes /P.
 *  - GetLabelTitle(page): the prefix and the number of the page: the start
 *    for the label's first page (for page 1 when the first page is not
 *    known), one more for each page after it. Roman numerals repeat M for
 *    thousands; letters run A to Z, then AA to ZZ, AAA and so on. A number
 *    that roman numerals or letters cannot show (below 1, or above
 *    1,000,000) is written in decimal. A page below 1 is an error.
 *  - The document's labels live in the catalog's /PageLabels number tree,
 *    keyed by page index (page number - 1). PDFDocGetPageLabel gives the
 *    label of the greatest key at or below the page, its first page that
 *    key + 1, its last page the page before the next key (or the last page
 *    of the document); no label (null dictionary, -1, -1) for a page that
 *    no key covers, whose key holds no dictionary, or that is outside 1 to
 *    the page count.
 *  - PDFDocSetPageLabel(page, label), page 1 to the page count: the label's
 *    dictionary goes into the tree at the page (an indirect dictionary of
 *    this document by reference, any other as a direct copy; from another
 *    document or an object set only its /S, /P, /St), and the caller's label
 *    then names what the tree holds, with its first and last page. The
 *    tree is made (a direct dictionary in the catalog) when missing.
 *  - PDFDocRemovePageLabel(page) removes the label set at that page (none
 *    there: nothing changes). Removing the last one removes /PageLabels.
 *  - PDF requires a label for page 1 in a tree that labels any page: a
 *    label set at a later page of a tree without one gives page 1 a decimal
 *    label (/S /D), and removing page 1's label while others remain does the
 *    same.
 */
#ifndef QVX_DOCINFO_H
#define QVX_DOCINFO_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_PDFDocInfo_s;
typedef struct QVX_PDFDocInfo_s* QVX_PDFDocInfo;
struct QVX_PDFDocViewPrefs_s;
typedef struct QVX_PDFDocViewPrefs_s* QVX_PDFDocViewPrefs;

typedef struct QVX_pagelabel {
  QVX_Obj mp_obj;
  QVX_Int32 first_page, last_page;
} QVX_pagelabel, QVX_PageLabel;

/* ---- Document information ---- */
QVX_API QVX_exception_ QVX_PDFDocGetDocInfo(QVX_PDFDoc doc, QVX_PDFDocInfo* result);
QVX_API QVX_exception_ QVX_PDFDocInfoCreate(QVX_Obj info_dict, QVX_PDFDocInfo* result);
QVX_API QVX_exception_ QVX_PDFDocInfoCopy(QVX_PDFDocInfo info, QVX_PDFDocInfo* result);
QVX_API QVX_exception_ QVX_PDFDocInfoGetTitle(QVX_PDFDocInfo info, QVX_UString* result);
QVX_API QVX_exception_ QVX_PDFDocInfoGetTitleObj(QVX_PDFDocInfo info, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetTitle(QVX_PDFDocInfo info, QVX_UString title);
QVX_API QVX_exception_ QVX_PDFDocInfoGetAuthor(QVX_PDFDocInfo info, QVX_UString* result);
QVX_API QVX_exception_ QVX_PDFDocInfoGetAuthorObj(QVX_PDFDocInfo info, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetAuthor(QVX_PDFDocInfo info, QVX_UString author);
QVX_API QVX_exception_ QVX_PDFDocInfoGetSubject(QVX_PDFDocInfo info, QVX_UString* result);
QVX_API QVX_exception_ QVX_PDFDocInfoGetSubjectObj(QVX_PDFDocInfo info, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetSubject(QVX_PDFDocInfo info, QVX_UString subject);
QVX_API QVX_exception_ QVX_PDFDocInfoGetKeywords(QVX_PDFDocInfo info, QVX_UString* result);
QVX_API QVX_exception_ QVX_PDFDocInfoGetKeywordsObj(QVX_PDFDocInfo info, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetKeywords(QVX_PDFDocInfo info, QVX_UString keywords);
QVX_API QVX_exception_ QVX_PDFDocInfoGetCreator(QVX_PDFDocInfo info, QVX_UString* result);
QVX_API QVX_exception_ QVX_PDFDocInfoGetCreatorObj(QVX_PDFDocInfo info, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetCreator(QVX_PDFDocInfo info, QVX_UString creator);
QVX_API QVX_exception_ QVX_PDFDocInfoGetProducer(QVX_PDFDocInfo info, QVX_UString* result);
QVX_API QVX_exception_ QVX_PDFDocInfoGetProducerObj(QVX_PDFDocInfo info, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetProducer(QVX_PDFDocInfo info, QVX_UString producer);
QVX_API QVX_exception_ QVX_PDFDocInfoGetCreationDate(QVX_PDFDocInfo info, QVX_date* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetCreationDate(QVX_PDFDocInfo info, const QVX_date* date);
QVX_API QVX_exception_ QVX_PDFDocInfoGetModDate(QVX_PDFDocInfo info, QVX_date* result);
QVX_API QVX_exception_ QVX_PDFDocInfoSetModDate(QVX_PDFDocInfo info, const QVX_date* date);
QVX_API QVX_exception_ QVX_PDFDocInfoGetSDFObj(QVX_PDFDocInfo info, QVX_Obj* result);

/* ---- Viewer preferences ---- */
QVX_API QVX_exception_ QVX_PDFDocGetViewPrefs(QVX_PDFDoc doc, QVX_PDFDocViewPrefs* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsCreate(QVX_Obj dict, QVX_PDFDocViewPrefs* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsCopy(QVX_PDFDocViewPrefs prefs, QVX_PDFDocViewPrefs* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetPageMode(QVX_PDFDocViewPrefs prefs, int mode);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetPageMode(QVX_PDFDocViewPrefs prefs, int* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetLayoutMode(QVX_PDFDocViewPrefs prefs, int layout);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetLayoutMode(QVX_PDFDocViewPrefs prefs, int* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetPref(QVX_PDFDocViewPrefs prefs, int pref, QVX_Bool value);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetPref(QVX_PDFDocViewPrefs prefs, int pref, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetNonFullScreenPageMode(QVX_PDFDocViewPrefs prefs, int mode);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetNonFullScreenPageMode(QVX_PDFDocViewPrefs prefs, int* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetDirection(QVX_PDFDocViewPrefs prefs, QVX_Bool left_to_right);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetDirection(QVX_PDFDocViewPrefs prefs, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetViewArea(QVX_PDFDocViewPrefs prefs, int box);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetViewArea(QVX_PDFDocViewPrefs prefs, int* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetViewClip(QVX_PDFDocViewPrefs prefs, int box);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetViewClip(QVX_PDFDocViewPrefs prefs, int* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetPrintArea(QVX_PDFDocViewPrefs prefs, int box);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetPrintArea(QVX_PDFDocViewPrefs prefs, int* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsSetPrintClip(QVX_PDFDocViewPrefs prefs, int box);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetPrintClip(QVX_PDFDocViewPrefs prefs, int* result);
QVX_API QVX_exception_ QVX_PDFDocViewPrefsGetSDFObj(QVX_PDFDocViewPrefs prefs, QVX_Obj* result);

/* ---- Page labels ---- */
QVX_API QVX_exception_ QVX_PageLabelCreate(QVX_SDFDoc doc, int style, QVX_UString prefix, int start,
                                           QVX_PageLabel* result);
QVX_API QVX_exception_ QVX_PageLabelCreateFromObj(QVX_Obj label, int first_page, int last_page,
                                                  QVX_PageLabel* result);
QVX_API QVX_exception_ QVX_PageLabelAssign(QVX_PageLabel* left, const QVX_PageLabel* right);
QVX_API QVX_exception_ QVX_PageLabelIsValid(const QVX_PageLabel* label, QVX_Bool* result);
QVX_API QVX_exception_ QVX_PageLabelGetLabelTitle(const QVX_PageLabel* label, int page_number, QVX_UString* result);
QVX_API QVX_exception_ QVX_PageLabelSetStyle(QVX_PageLabel* label, int style);
QVX_API QVX_exception_ QVX_PageLabelGetStyle(const QVX_PageLabel* label, int* result);
QVX_API QVX_exception_ QVX_PageLabelGetPrefix(const QVX_PageLabel* label, QVX_UString* result);
QVX_API QVX_exception_ QVX_PageLabelSetPrefix(QVX_PageLabel* label, QVX_UString prefix);
QVX_API QVX_exception_ QVX_PageLabelGetStart(const QVX_PageLabel* label, int* result);
QVX_API QVX_exception_ QVX_PageLabelSetStart(QVX_PageLabel* label, int start);
QVX_API QVX_exception_ QVX_PageLabelGetFirstPageNum(const QVX_PageLabel* label, int* result);
QVX_API QVX_exception_ QVX_PageLabelGetLastPageNum(const QVX_PageLabel* label, int* result);
QVX_API QVX_exception_ QVX_PageLabelGetSDFObj(const QVX_PageLabel* label, QVX_Obj* result);
QVX_API QVX_exception_ QVX_PDFDocGetPageLabel(QVX_PDFDoc doc, int page_number, QVX_PageLabel* result);
QVX_API QVX_exception_ QVX_PDFDocSetPageLabel(QVX_PDFDoc doc, int page_number, QVX_PageLabel* label);
QVX_API QVX_exception_ QVX_PDFDocRemovePageLabel(QVX_PDFDoc doc, int page_number);

#ifdef __cplusplus
}
#endif

#endif
