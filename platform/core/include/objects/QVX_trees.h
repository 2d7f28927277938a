/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Name trees and number trees: the /Names or /Nums, /Kids and /Limits
 * structure of PDF, mapping byte-string keys (name trees) or 32-bit integers
 * (number trees) to objects.
 *
 * Handles. A tree handle stands for the tree rooted at one dictionary; there
 * is one handle per root, whoever asks: Create, Find, CreateFromObj and Copy
 * give the same handle for a tree already known and make nothing new. The
 * handles belong to the library (callers never release them) and go with
 * their root: once the root object is erased, replaced, or its document is
 * destroyed, the handle is invalid and every use of it is an error. The null
 * handle is the tree that is not there (Find of an absent tree): IsValid
 * answers false for it, Copy gives it back, everything else refuses it.
 *
 * Keys of name trees are bytes with a length (zero bytes included); a
 * negative length, or null bytes with a length, is an error. Keys are
 * ordered byte by byte, a prefix before the longer key.
 *
 * Reading is robust against the trees real files hold: kids without or with
 * wrong /Limits, unsorted entries, unbalanced trees, kids shared by two
 * parents; a lookup finds every key the tree holds. A /Kids cycle is an
 * error. A tree found well formed when first used (keys in order, limits
 * right) is kept so by its own calls, and its lookups then follow the limits
 * alone: keys put out of place by editing the tree's objects directly
 * afterwards are found by the iterators, not necessarily by lookups. Put replaces the value of a key already present (wherever it is)
 * or inserts the key in order; leaves and kids that grow past 32 entries
 * are split into new kids (indirect objects in a document, direct ones in an
 * object set) and every /Limits on the way is set right. Erase removes the
 * key and kids left empty. Values are stored as Put of a dictionary stores
 * them: a reference to an indirect object of the same document, a copy of a
 * direct object.
 *
 * Iterators are dictionary iterators (QVX_DictIterator, QVX_objects.h) over
 * the tree's entries in tree order (key order for a well-formed tree); Key
 * gives the key object (a string, or a number), Value the value. An
 * iterator stays valid across changes of the tree: after the entry it stands
 * on is erased it stands on the next one. GetIterator with a key stands on
 * that key, or at the end when it is absent. Erase with an iterator erases
 * the entry it stands on (an iterator of another tree or of a dictionary is
 * an error); the iterator then stands on the next entry.
 *
 * Create (name trees of a document) finds or makes the tree under `name` in
 * the /Names dictionary of the document's catalog (trailer /Root), making
 * /Names and the tree's root (an indirect dictionary with an empty /Names
 * array) where they are missing; a document without a catalog is an error.
 * Find gives the tree when it is there, else the null handle. The name is
 * read up to its first zero byte. */
#ifndef QVX_TREES_H
#define QVX_TREES_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_NameTree_s;
typedef struct QVX_NameTree_s* QVX_NameTree;
struct QVX_NumberTree_s;
typedef struct QVX_NumberTree_s* QVX_NumberTree;

/* ---- Name trees ---- */
QVX_API QVX_exception_ QVX_NameTreeCreate(QVX_SDFDoc doc, const char* name, QVX_NameTree* result);
QVX_API QVX_exception_ QVX_NameTreeFind(QVX_SDFDoc doc, const char* name, QVX_NameTree* result);
QVX_API QVX_exception_ QVX_NameTreeCreateFromObj(QVX_Obj root, QVX_NameTree* result);
QVX_API QVX_exception_ QVX_NameTreeCopy(QVX_NameTree tree, QVX_NameTree* result);
QVX_API QVX_exception_ QVX_NameTreeIsValid(QVX_NameTree tree, QVX_Bool* result);
QVX_API QVX_exception_ QVX_NameTreeGetIteratorBegin(QVX_NameTree tree, QVX_DictIterator* result);
QVX_API QVX_exception_ QVX_NameTreeGetIterator(QVX_NameTree tree, const QVX_UChar* key, int key_length,
                                               QVX_DictIterator* result);
/* The value under the key; the null handle when the key is absent. */
QVX_API QVX_exception_ QVX_NameTreeGetValue(QVX_NameTree tree, const QVX_UChar* key, int key_length,
                                            QVX_Obj* result);
QVX_API QVX_exception_ QVX_NameTreePut(QVX_NameTree tree, const QVX_UChar* key, int key_length, QVX_Obj value);
QVX_API QVX_exception_ QVX_NameTreeErase(QVX_NameTree tree, QVX_DictIterator position);
/* Erasing an absent key does nothing. */
QVX_API QVX_exception_ QVX_NameTreeEraseKey(QVX_NameTree tree, const QVX_UChar* key, int key_length);
QVX_API QVX_exception_ QVX_NameTreeGetSDFObj(QVX_NameTree tree, QVX_Obj* result);

/* ---- Number trees ---- */
QVX_API QVX_exception_ QVX_NumberTreeCreate(QVX_Obj root, QVX_NumberTree* result);
QVX_API QVX_exception_ QVX_NumberTreeCopy(QVX_NumberTree tree, QVX_NumberTree* result);
QVX_API QVX_exception_ QVX_NumberTreeIsValid(QVX_NumberTree tree, QVX_Bool* result);
QVX_API QVX_exception_ QVX_NumberTreeGetIteratorBegin(QVX_NumberTree tree, QVX_DictIterator* result);
QVX_API QVX_exception_ QVX_NumberTreeGetIterator(QVX_NumberTree tree, QVX_Int32 key, QVX_DictIterator* result);
QVX_API QVX_exception_ QVX_NumberTreeGetValue(QVX_NumberTree tree, QVX_Int32 key, QVX_Obj* result);
QVX_API QVX_exception_ QVX_NumberTreePut(QVX_NumberTree tree, QVX_Int32 key, QVX_Obj value);
QVX_API QVX_exception_ QVX_NumberTreeErase(QVX_NumberTree tree, QVX_DictIterator position);
QVX_API QVX_exception_ QVX_NumberTreeEraseKey(QVX_NumberTree tree, QVX_Int32 key);
QVX_API QVX_exception_ QVX_NumberTreeGetSDFObj(QVX_NumberTree tree, QVX_Obj* result);

#ifdef __cplusplus
}
#endif

#endif
