/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * The logical structure of a document: the structure tree root (the
 * catalog's /StructTreeRoot), its role map and class map, structure
 * elements, the content items that tie elements to page content, and
 * attribute objects.
 *
 * The tree. The root's /K holds its top-level kids; an element's /K its
 * kids, absent (no kid), a single kid or an array of kids. Each kid is
 *  - an element: a dictionary whose /Type is /StructElem, or one with no
 *    /Type and an /S (its structure type);
 *  - else a content item, of one of four kinds:
 *      0 e_MCR   a dictionary with /MCID (a marked-content reference),
 *      1 e_MCID  an integer 0 to 2^31-1 (a marked-content identifier),
 *      2 e_OBJR  a dictionary with /Obj (an object reference),
 *      3 e_Unknown anything else (also an /MCID, or a number, that is
 *                  negative, above 2^31-1 or not whole).
 * An element's /P is its parent (an element or the root), /Pg the page its
 * content is on, /T its title, /ID its identifier (listed in the root's
 * /IDTree), /ActualText and /Alt its replacement texts, /A its attributes.
 * The root's /ParentTree (a number tree) maps a page's /StructParents to the
 * array of the elements of its marked content by MCID, and an object's
 * /StructParent to its element; /ParentTreeNextKey is the next key free.
 * /RoleMap maps structure types to the types they stand for, /ClassMap
 * class names to attribute objects. Walks of /K and /P keep a visited set,
 * so loops end them.
 *
 * Handles.
 *  - Tree roots, role maps, class maps and attribute objects are views of
 *    their dictionary, interned per dictionary (asking twice gives equal
 *    handles) and gone with it: once it is freed or its document destroyed,
 *    every use is an error. Copy of a live view gives the same handle; the
 *    null handle copies to itself, IsValid answers false for it, and every
 *    other call refuses it. IsValid: a live dictionary. Create of the null
 *    object gives the null handle, of a dictionary its view, of anything
 *    else an error.
 *  - An element (QVX_SElement) is two words the caller holds by value: the
 *    view of the element's dictionary (interned per dictionary) and that
 *    dictionary's object handle. Both words zero are the invalid element,
 *    the answer where there is no element; IsValid is false for it and
 *    every other call but Assign refuses it. Words of no live element are
 *    an error everywhere.
 *  - A content item (QVX_ContentItem) is two words: the view of its parent
 *    element and its own kid (the kid's object handle, or for a bare MCID
 *    the MCID itself), so later inserts leave it naming the same kid.
 *  - Texts handed out as a const char* live with the view until its next
 *    such call.
 *
 * The tree root
 *  - STreeCreateFromPDFDoc(doc): the catalog's /StructTreeRoot, made (an
 *    indirect /Type /StructTreeRoot dictionary) when there is none.
 *  - GetNumKids: the number of kids in /K. GetKid(index): the element at
 *    0..count-1 (another index is an error; a kid that is no element gives
 *    the invalid element).
 *  - GetElement(id, length): the element the /IDTree has under the first
 *    length bytes at id (zero bytes included; null id only with length 0),
 *    or the invalid element when none; a negative length is an error.
 *  - GetRoleMap, GetClassMap: the view of /RoleMap, /ClassMap, or the null
 *    handle when that is no dictionary.
 *  - Insert(kid, position): as SElementInsert, with the root as parent.
 *
 * Role maps, class maps, attribute objects
 *  - RoleMapGetDirectMap(type): the name /RoleMap maps the type to (its
 *    bytes), or null when it maps it to no name; a null type is an error.
 *  - AttrObjGetOwner: the name of /O, or null when it is no name.
 *
 * Elements
 *  - SElementCreate(dict): the element of a dictionary; the null object
 *    gives the invalid element. SElementAssign(dst, src) copies the words
 *    (src checked first; the invalid element copies too).
 *  - SElementCreateFromPDFDoc(doc, type): a new indirect /Type /StructElem
 *    dictionary with /S type, in no tree until inserted.
 *  - Insert(kid, position): the kid element (an indirect object of the
 *    same document) becomes a kid of this one: before the kid at position
 *    0..count, or at the end for -1; any other position is an error. The
 *    kid is first taken out of the /K of its /P (so inserting moves it;
 *    positions count the kids before the move), then its /P is set to the
 *    parent. An element inserted under itself or one of its descendants is
 *    an error. /K becomes an array when it held a single kid.
 *  - CreateContentItem(doc, page, insert_before): a content item for new
 *    marked content on the page (of the same document, whose catalog has a
 *    structure tree root): the page's /StructParents key (a new one,
 *    /ParentTreeNextKey, when it has none) names its array in /ParentTree
 *    (made when missing); the MCID is that array's length, and the array
 *    then records the element at it. The kid inserted (positions as Insert)
 *    is the bare MCID when the element's /Pg is the page, else an MCR
 *    dictionary << /Type /MCR /Pg page /MCID n >>. Gives the MCID.
 *  - GetType: the name of /S, or null when it is no name. GetNumKids: the
 *    number of kids; IsContentItem, GetAsContentItem and GetAsStructElem
 *    take 0..count-1 (another index is an error); GetAsStructElem of a
 *    content item gives the invalid element, GetAsContentItem of an element
 *    is an error.
 *  - GetParent: the element /P names; the invalid element for a top
 *    element (its /P is the root) and when there is none.
 *    GetStructTreeRoot: the root up the /P chain; the null handle when the
 *    chain ends elsewhere; an error when it loops.
 *  - HasTitle, HasActualText, HasAlt: /T, /ActualText, /Alt is a string;
 *    GetTitle, GetActualText, GetAlt give it as a new string (the empty
 *    text when it is none). GetID: /ID, or the null handle. GetSDFObj: the
 *    dictionary.
 *
 * Content items
 *  - ContentItemCopy(src, dst) copies the words (src checked first).
 *  - GetType: the kind. GetParent: the parent element. GetMCID: the MCID
 *    (of an MCR its /MCID), -1 for the other kinds.
 *  - GetPage: the page of the item's /Pg, else of the nearest /Pg up the
 *    parent chain; the invalid page when there is none.
 *  - GetSDFObj: the item's dictionary (MCR, OBJR, an unknown dictionary);
 *    the null handle for a bare MCID and other unknown kids.
 *  - GetContainingStm: of an MCR its /Stm, else the page's content stream;
 *    of a bare MCID the page's content stream; the null handle for the
 *    other kinds and where there is no page or no /Contents. Of a page
 *    whose /Contents is an array of streams, the stream in which the
 *    content reader finds the marked-content sequence of the MCID beginning
 *    (the first such; forms the page draws not entered), the null handle
 *    when none begins there.
 *  - GetStmOwner: of an MCR its /StmOwn, else the page's dictionary; of a
 *    bare MCID the page's dictionary; the null handle otherwise.
 *  - GetRefObj: of an OBJR its /Obj; the null handle otherwise.
 */
#ifndef QVX_STRUCT_H
#define QVX_STRUCT_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_rolemap;
typedef struct QVX_rolemap* QVX_RoleMap;
struct QVX_classmap;
typedef struct QVX_classmap* QVX_ClassMap;
struct QVX_attrobj;
typedef struct QVX_attrobj* QVX_AttrObj;

/* Two words, opaque to callers, held by value. */
typedef struct QVX_selement {
  void* words[2];
} QVX_SElement;
typedef struct QVX_contentitem {
  void* words[2];
} QVX_ContentItem;

/* ---- The tree root (Copy, IsValid and GetSDFObj are in QVX_docfeatures.h) ---- */
QVX_API QVX_exception_ QVX_STreeCreate(QVX_Obj dict, QVX_STree* result);
QVX_API QVX_exception_ QVX_STreeCreateFromPDFDoc(QVX_PDFDoc doc, QVX_STree* result);
QVX_API QVX_exception_ QVX_STreeInsert(QVX_STree tree, QVX_SElement* kid, int position);
QVX_API QVX_exception_ QVX_STreeGetNumKids(QVX_STree tree, int* result);
QVX_API QVX_exception_ QVX_STreeGetKid(QVX_STree tree, int index, QVX_SElement* result);
QVX_API QVX_exception_ QVX_STreeGetElement(QVX_STree tree, const char* id, int length, QVX_SElement* result);
QVX_API QVX_exception_ QVX_STreeGetRoleMap(QVX_STree tree, QVX_RoleMap* result);
QVX_API QVX_exception_ QVX_STreeGetClassMap(QVX_STree tree, QVX_ClassMap* result);

/* ---- Role maps ---- */
QVX_API QVX_exception_ QVX_RoleMapCreate(QVX_Obj dict, QVX_RoleMap* result);
QVX_API QVX_exception_ QVX_RoleMapCopy(QVX_RoleMap map, QVX_RoleMap* result);
QVX_API QVX_exception_ QVX_RoleMapIsValid(QVX_RoleMap map, QVX_Bool* result);
QVX_API QVX_exception_ QVX_RoleMapGetDirectMap(QVX_RoleMap map, const char* type, const char** result);
QVX_API QVX_exception_ QVX_RoleMapGetSDFObj(QVX_RoleMap map, QVX_Obj* result);

/* ---- Class maps ---- */
QVX_API QVX_exception_ QVX_ClassMapCreate(QVX_Obj dict, QVX_ClassMap* result);
QVX_API QVX_exception_ QVX_ClassMapCopy(QVX_ClassMap map, QVX_ClassMap* result);
QVX_API QVX_exception_ QVX_ClassMapIsValid(QVX_ClassMap map, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ClassMapGetSDFObj(QVX_ClassMap map, QVX_Obj* result);

/* ---- Elements ---- */
QVX_API QVX_exception_ QVX_SElementCreate(QVX_Obj dict, QVX_SElement* result);
QVX_API QVX_exception_ QVX_SElementAssign(QVX_SElement* dst, const QVX_SElement* src);
QVX_API QVX_exception_ QVX_SElementCreateFromPDFDoc(QVX_PDFDoc doc, const char* type, QVX_SElement* result);
QVX_API QVX_exception_ QVX_SElementInsert(QVX_SElement* element, QVX_SElement* kid, int position);
QVX_API QVX_exception_ QVX_SElementCreateContentItem(QVX_SElement* element, QVX_PDFDoc doc, QVX_Page page,
                                                     int insert_before, int* result);
QVX_API QVX_exception_ QVX_SElementIsValid(const QVX_SElement* element, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SElementGetType(const QVX_SElement* element, const char** result);
QVX_API QVX_exception_ QVX_SElementGetNumKids(const QVX_SElement* element, int* result);
QVX_API QVX_exception_ QVX_SElementIsContentItem(const QVX_SElement* element, int index, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SElementGetAsContentItem(const QVX_SElement* element, int index, QVX_ContentItem* result);
QVX_API QVX_exception_ QVX_SElementGetAsStructElem(const QVX_SElement* element, int index, QVX_SElement* result);
QVX_API QVX_exception_ QVX_SElementGetParent(const QVX_SElement* element, QVX_SElement* result);
QVX_API QVX_exception_ QVX_SElementGetStructTreeRoot(const QVX_SElement* element, QVX_STree* result);
QVX_API QVX_exception_ QVX_SElementHasTitle(const QVX_SElement* element, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SElementGetTitle(const QVX_SElement* element, QVX_UString* result);
QVX_API QVX_exception_ QVX_SElementGetID(const QVX_SElement* element, QVX_Obj* result);
QVX_API QVX_exception_ QVX_SElementHasActualText(const QVX_SElement* element, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SElementGetActualText(const QVX_SElement* element, QVX_UString* result);
QVX_API QVX_exception_ QVX_SElementHasAlt(const QVX_SElement* element, QVX_Bool* result);
QVX_API QVX_exception_ QVX_SElementGetAlt(const QVX_SElement* element, QVX_UString* result);
QVX_API QVX_exception_ QVX_SElementGetSDFObj(const QVX_SElement* element, QVX_Obj* result);

/* ---- Content items ---- */
QVX_API QVX_exception_ QVX_ContentItemCopy(const QVX_ContentItem* src, QVX_ContentItem* dst);
QVX_API QVX_exception_ QVX_ContentItemGetType(const QVX_ContentItem* item, int* result);
QVX_API QVX_exception_ QVX_ContentItemGetParent(const QVX_ContentItem* item, QVX_SElement* result);
QVX_API QVX_exception_ QVX_ContentItemGetPage(const QVX_ContentItem* item, QVX_Page* result);
QVX_API QVX_exception_ QVX_ContentItemGetSDFObj(const QVX_ContentItem* item, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ContentItemGetMCID(const QVX_ContentItem* item, int* result);
QVX_API QVX_exception_ QVX_ContentItemGetContainingStm(const QVX_ContentItem* item, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ContentItemGetStmOwner(const QVX_ContentItem* item, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ContentItemGetRefObj(const QVX_ContentItem* item, QVX_Obj* result);

/* ---- Attribute objects ---- */
QVX_API QVX_exception_ QVX_AttrObjCreate(QVX_Obj dict, QVX_AttrObj* result);
QVX_API QVX_exception_ QVX_AttrObjCopy(QVX_AttrObj attr, QVX_AttrObj* result);
QVX_API QVX_exception_ QVX_AttrObjGetOwner(QVX_AttrObj attr, const char** result);
QVX_API QVX_exception_ QVX_AttrObjGetSDFObj(QVX_AttrObj attr, QVX_Obj* result);

#ifdef __cplusplus
}
#endif

#endif
