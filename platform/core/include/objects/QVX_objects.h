/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * SDF objects, dictionaries and their iterators, arrays, object sets.
 *
 * Objects belong to a store: an object set (here) or a document. An object
 * handle stays the same for the object's life, however often it is looked
 * up; it becomes invalid (an error on use, never a crash) when the object is
 * erased or replaced, or when its store is destroyed. The one question a
 * null object handle answers without error is QVX_ObjIsNull (true).
 *
 * Kinds (QVX_ObjGetType): 0 null, 1 bool, 2 number, 3 name, 4 string,
 * 5 dict, 6 array, 7 stream. Setters work on an object of their own kind
 * only (SetBool on a boolean, SetString on a string...). Numbers keep whether
 * they were read as integers; numbers made here are reals.
 *
 * Size: the bytes of a string, the elements of an array, the entries of a
 * dictionary or of a stream's dictionary; other kinds are an error.
 * GetBuffer: the string's own bytes (Size of them), valid until the string
 * changes or goes. GetAsPDFText: the string decoded as a PDF text string
 * (UTF-16BE after FE FF, else PDFDocEncoding), a name's bytes as UTF-8; it
 * writes into the string handle *result when that is a live string, or makes
 * a new one when *result is null. A text stored as a string (SetUString,
 * PutText, ...) is kept as its bytes when it is printable ASCII, otherwise
 * as UTF-16BE after FE FF.
 *
 * Indirect objects (those of a document's object table) give their number,
 * generation and offset and take marks; for a direct object GetObjNum,
 * GetGenNum, GetOffset and SetMark are errors, IsFree and IsMarked answer
 * false and IsLoaded true.
 *
 * IsEqual: true for two handles of one object, and for two scalar objects
 * (null, bool, number, name, string) of equal kind and value.
 *
 * Storing an existing object (Put, Insert, PushBack) stores a deep copy of a
 * direct object (so an array can take a copy of itself) and a reference to an
 * indirect object of the same document; an object of another store that is
 * indirect or holds references is refused: it is imported with
 * QVX_SDFDocImportObj. Storing the null object, or PutNull, under a key
 * removes the key: a null value and an absent key mean the same. In an array
 * a null is an element like any other.
 *
 * Dictionaries: keys are names (bytes up to the first zero); entries iterate
 * in byte order of the keys. FindObj of an absent key gives the null handle.
 * Find gives an iterator on the key, or at the end when it is absent; Get
 * refuses an absent key. Rename gives false, changing nothing, when the old
 * key is absent or the new one present. A key object cannot be changed.
 *
 * Iterators: stand on an entry while HasNext is true; Key, Value and Next at
 * the end are errors. An iterator stays valid across changes of its
 * dictionary: after the entry it stands on is erased it stands on the next
 * one. Once the dictionary or its store is gone every use is an error, but
 * QVX_DictIteratorDestroy still succeeds and frees it; destroying the null
 * handle succeeds. Assign gives a new iterator at the same position; a null
 * source is an error. Erase(dict, iterator) erases the entry the iterator
 * stands on; the iterator then stands on the next one.
 *
 * Arrays: positions from 0; inserting at the size appends; other positions
 * past the end are errors. InsertRect and PushBackRect make an array of the
 * four numbers in the order given, InsertMatrix and PushBackMatrix one of the
 * six coefficients a b c d h v, PutRect and PutMatrix likewise.
 *
 * String counts: WithSize forms and QVX_ObjSetString take exactly `count`
 * bytes, zero bytes included; a negative count is an error, and null bytes
 * with a non-zero count.
 *
 * Object sets: QVX_ObjSetCreate makes an empty set; QVX_ObjSetDestroy frees it
 * with every object made in it (the null handle does nothing); the Create
 * calls make free-standing direct objects in the set. */
#ifndef QVX_OBJECTS_H
#define QVX_OBJECTS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_DictIterator_s;
typedef struct QVX_DictIterator_s* QVX_DictIterator;

struct QVX_ObjSet_s;
typedef struct QVX_ObjSet_s* QVX_ObjSet;

enum QVX_ObjType {
  e_qvx_null = 0,
  e_qvx_bool = 1,
  e_qvx_number = 2,
  e_qvx_name = 3,
  e_qvx_string = 4,
  e_qvx_dict = 5,
  e_qvx_array = 6,
  e_qvx_stream = 7
};

/* ---- Kinds and scalar values ---- */
QVX_API QVX_exception_ QVX_ObjGetType(QVX_Obj obj, enum QVX_ObjType* result);
QVX_API QVX_exception_ QVX_ObjIsBool(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjGetBool(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjSetBool(QVX_Obj obj, QVX_Bool value);
QVX_API QVX_exception_ QVX_ObjIsNumber(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjGetNumber(QVX_Obj obj, double* result);
QVX_API QVX_exception_ QVX_ObjSetNumber(QVX_Obj obj, double value);
QVX_API QVX_exception_ QVX_ObjIsNull(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjIsString(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjGetBuffer(QVX_Obj obj, const QVX_UChar** result);
QVX_API QVX_exception_ QVX_ObjGetAsPDFText(QVX_Obj obj, QVX_UString* result);
QVX_API QVX_exception_ QVX_ObjSetUString(QVX_Obj obj, QVX_UString value);
QVX_API QVX_exception_ QVX_ObjSetString(QVX_Obj obj, const QVX_UChar* bytes, QVX_UInt32 count);
QVX_API QVX_exception_ QVX_ObjIsName(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjGetName(QVX_Obj obj, const char** result);
QVX_API QVX_exception_ QVX_ObjSetName(QVX_Obj obj, const char* name);
QVX_API QVX_exception_ QVX_ObjIsIndirect(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjGetObjNum(QVX_Obj obj, QVX_UInt32* result);
QVX_API QVX_exception_ QVX_ObjGetGenNum(QVX_Obj obj, QVX_UInt16* result);
QVX_API QVX_exception_ QVX_ObjGetOffset(QVX_Obj obj, QVX_Size* result);
QVX_API QVX_exception_ QVX_ObjIsFree(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjSetMark(QVX_Obj obj, QVX_Bool mark);
QVX_API QVX_exception_ QVX_ObjIsMarked(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjIsLoaded(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjIsContainer(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjSize(QVX_Obj obj, QVX_Size* result);
QVX_API QVX_exception_ QVX_ObjIsDict(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjIsArray(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjIsStream(QVX_Obj obj, QVX_Bool* result);
QVX_API QVX_exception_ QVX_ObjIsEqual(QVX_Obj obj, QVX_Obj other, QVX_Bool* result);

/* ---- Dictionaries ---- */
QVX_API QVX_exception_ QVX_ObjGetDictIterator(QVX_Obj dict, QVX_DictIterator* result);
QVX_API QVX_exception_ QVX_ObjFind(QVX_Obj dict, const char* key, QVX_DictIterator* result);
QVX_API QVX_exception_ QVX_ObjGet(QVX_Obj dict, const char* key, QVX_DictIterator* result);
QVX_API QVX_exception_ QVX_ObjFindObj(QVX_Obj dict, const char* key, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutName(QVX_Obj dict, const char* key, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutArray(QVX_Obj dict, const char* key, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutBool(QVX_Obj dict, const char* key, QVX_Bool value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutDict(QVX_Obj dict, const char* key, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutNumber(QVX_Obj dict, const char* key, double value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutString(QVX_Obj dict, const char* key, const char* bytes, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutStringWithSize(QVX_Obj dict, const char* key, const char* bytes, int count,
                                                QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutText(QVX_Obj dict, const char* key, QVX_UString text, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutNull(QVX_Obj dict, const char* key);
QVX_API QVX_exception_ QVX_ObjPut(QVX_Obj dict, const char* key, QVX_Obj value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutRect(QVX_Obj dict, const char* key, double x1, double y1, double x2, double y2,
                                      QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPutMatrix(QVX_Obj dict, const char* key, const QVX_Matrix2D* matrix,
                                        QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjEraseFromKey(QVX_Obj dict, const char* key);
QVX_API QVX_exception_ QVX_ObjErase(QVX_Obj dict, QVX_DictIterator position);
QVX_API QVX_exception_ QVX_ObjRename(QVX_Obj dict, const char* old_key, const char* new_key, QVX_Bool* result);

QVX_API QVX_exception_ QVX_DictIteratorHasNext(QVX_DictIterator iterator, QVX_Bool* result);
QVX_API QVX_exception_ QVX_DictIteratorKey(QVX_DictIterator iterator, QVX_Obj* result);
QVX_API QVX_exception_ QVX_DictIteratorValue(QVX_DictIterator iterator, QVX_Obj* result);
QVX_API QVX_exception_ QVX_DictIteratorNext(QVX_DictIterator iterator);
QVX_API QVX_exception_ QVX_DictIteratorDestroy(QVX_DictIterator iterator);
QVX_API QVX_exception_ QVX_DictIteratorAssign(QVX_DictIterator source, QVX_DictIterator* result);

/* ---- Arrays ---- */
QVX_API QVX_exception_ QVX_ObjGetAt(QVX_Obj array, QVX_Size position, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertName(QVX_Obj array, QVX_Size position, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertArray(QVX_Obj array, QVX_Size position, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertBool(QVX_Obj array, QVX_Size position, QVX_Bool value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertDict(QVX_Obj array, QVX_Size position, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertNumber(QVX_Obj array, QVX_Size position, double value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertString(QVX_Obj array, QVX_Size position, const char* bytes, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertStringWithSize(QVX_Obj array, QVX_Size position, const char* bytes, int count,
                                                   QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertText(QVX_Obj array, QVX_Size position, QVX_UString text, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertNull(QVX_Obj array, QVX_Size position, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsert(QVX_Obj array, QVX_Size position, QVX_Obj value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertRect(QVX_Obj array, QVX_Size position, double x1, double y1, double x2,
                                         double y2, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjInsertMatrix(QVX_Obj array, QVX_Size position, const QVX_Matrix2D* matrix,
                                           QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackName(QVX_Obj array, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackArray(QVX_Obj array, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackBool(QVX_Obj array, QVX_Bool value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackDict(QVX_Obj array, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackNumber(QVX_Obj array, double value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackString(QVX_Obj array, const char* bytes, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackStringWithSize(QVX_Obj array, const char* bytes, int count, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackText(QVX_Obj array, QVX_UString text, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackNull(QVX_Obj array, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBack(QVX_Obj array, QVX_Obj value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackRect(QVX_Obj array, double x1, double y1, double x2, double y2,
                                           QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjPushBackMatrix(QVX_Obj array, const QVX_Matrix2D* matrix, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjEraseAt(QVX_Obj array, QVX_Size position);

/* ---- Object sets ---- */
QVX_API QVX_exception_ QVX_ObjSetCreate(QVX_ObjSet* result);
QVX_API QVX_exception_ QVX_ObjSetDestroy(QVX_ObjSet set);
QVX_API QVX_exception_ QVX_ObjSetCreateName(QVX_ObjSet set, const char* name, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjSetCreateArray(QVX_ObjSet set, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjSetCreateBool(QVX_ObjSet set, QVX_Bool value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjSetCreateDict(QVX_ObjSet set, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjSetCreateNull(QVX_ObjSet set, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjSetCreateNumber(QVX_ObjSet set, double value, QVX_Obj* result);
QVX_API QVX_exception_ QVX_ObjSetCreateString(QVX_ObjSet set, QVX_UString text, QVX_Obj* result);

#ifdef __cplusplus
}
#endif

#endif
