/* Part of the core's flat interface; included by QVX.h, not on its own.
 *
 * Core iterators: a walk over a sequence of elements that the core holds.
 *
 *  - A new iterator stands on the first element. HasNext answers whether the
 *    iterator stands on an element, that is whether Current is valid now;
 *    Next moves to the following element. Current and Next on an iterator
 *    that stands past its last element are errors.
 *  - Current gives the address of the current element inside the core's
 *    storage. The elements of an iterator stay at their addresses for as long
 *    as the iterator, or any copy of it, lives.
 *  - Assign makes *result an iterator of its own standing where the source
 *    stands; the two walk independently afterwards and share the elements.
 *    When *result already holds a live iterator, that iterator takes the
 *    source's elements and position and keeps its handle; when it holds null
 *    a new handle is made. A null source, or a destination that holds
 *    anything else, is an error.
 *  - Destroy of the null handle does nothing and succeeds; of any other
 *    handle that is not a live iterator (destroyed already, for one) it is an
 *    error. Handles are never reused, so a second destroy is always an error
 *    and never releases another iterator.
 */
#ifndef QVX_CONTAINERS_H
#define QVX_CONTAINERS_H

#ifdef __cplusplus
extern "C" {
#endif

struct QVX_Iterator_s;
typedef struct QVX_Iterator_s* QVX_Iterator;

QVX_API QVX_exception_ QVX_IteratorNext(QVX_Iterator itr);
QVX_API QVX_exception_ QVX_IteratorCurrent(QVX_Iterator itr, void** result);
QVX_API QVX_exception_ QVX_IteratorHasNext(QVX_Iterator itr, QVX_Bool* result);
QVX_API QVX_exception_ QVX_IteratorDestroy(QVX_Iterator itr);
QVX_API QVX_exception_ QVX_IteratorAssign(QVX_Iterator source, QVX_Iterator* result);

/* ---- Test only ----
 * Producers of core iterators for tests, standing in for the calls of pages,
 * fields, content and fonts that hand out iterators. The module never calls
 * them. The elements are copied into the iterator's own storage, each at an
 * address aligned for any scalar type.
 *
 * QVX_TestMakeIntIterator: count 32-bit integers.
 * QVX_TestMakeRecordIterator: count records of element_size bytes each, read
 * one after the other from records (element_size 4 for unsigned integers, 8
 * for a page, 16 for a form field, sizeof(QVX_chardata) for characters).
 * A negative count, an element size below 1, a size in bytes beyond what
 * the core keeps, or null data with a non-zero count is an error. */
QVX_API QVX_exception_ QVX_TestMakeIntIterator(const QVX_Int32* values, int count, QVX_Iterator* result);
QVX_API QVX_exception_ QVX_TestMakeRecordIterator(const void* records, int element_size, int count,
                                                  QVX_Iterator* result);

#ifdef __cplusplus
}
#endif

#endif
