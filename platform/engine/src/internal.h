// Shared internals of the engine stand-in. Everything declared by the public
// headers is exported with default visibility; the rest stays hidden.
#pragma once

#pragma GCC visibility push(default)
#include <engine/host.h>
#include <engine/zend_abi.h>
#pragma GCC visibility pop

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::engine::detail {

// ---- memory ----
void* pmalloc(std::size_t size, bool persistent);
void* pcalloc(std::size_t size, bool persistent);
void pfree(void* p, bool persistent);
char* pstrndup(const char* s, std::size_t n, bool persistent);
// Frees every block allocated during the given request that is still live and
// reports their number and total size.
void reclaim_request_blocks(std::uint64_t serial, std::size_t* blocks, std::size_t* bytes);
void reclaim_all_blocks();

// ---- hash tables ----
struct Bucket {
  zend_ulong h;
  zend_uint nKeyLength;  // 0 for integer keys; otherwise counts the key's terminating zero
  void* pData;
  void* pDataPtr;
  Bucket* pListNext;
  Bucket* pListLast;
  Bucket* pNext;
  Bucket* pLast;
  char arKey[];
};
// The storage behind a table (HashTable::impl).
struct HashStorage {
  Bucket** slots;
  Bucket* head;
  Bucket* tail;
  Bucket* cursor;  // the table's internal pointer
};
// The data of the entry with an integer key, or null.
inline void* hash_index_data(const HashTable* ht, zend_ulong h) {
  const auto* s = static_cast<const HashStorage*>(ht->impl);
  if (!s) return nullptr;
  for (Bucket* b = s->slots[h & ht->nTableMask]; b; b = b->pNext)
    if (b->h == h && b->nKeyLength == 0) return b->pData;
  return nullptr;
}
Bucket* hash_head(const HashTable* ht);
Bucket* hash_tail(const HashTable* ht);
bool hash_ready(const HashTable* ht);
int hash_add_or_update(HashTable* ht, const char* key, unsigned key_length, const void* data, unsigned size,
                       void** dest, int flag);
int hash_find(const HashTable* ht, const char* key, unsigned key_length, void** data);
// Unlinks the bucket, runs the destructor on its data, then frees it.
void hash_delete_bucket(HashTable* ht, Bucket* b);
// Removes entries from the newest back; the callback answers per entry.
enum class Apply { Keep, Remove, Stop };
template <class F>
void hash_reverse_apply(HashTable* ht, F&& f) {
  Bucket* b = hash_tail(ht);
  while (b) {
    Bucket* prev = b->pListLast;
    Apply a = f(b);
    if (a == Apply::Remove) hash_delete_bucket(ht, b);
    if (a == Apply::Stop) break;
    b = prev;
  }
}
// Destroys every entry newest first, each destructor under its own bailout
// point, so a fatal error in one destructor does not skip the rest.
void hash_graceful_reverse_destroy(HashTable* ht);
void hash_copy_zvals(HashTable* target, const HashTable* source);

// ---- values ----
// Reads one field of a value on its own. The compiler would read a value's
// count, kind and reference flag together, in one wide read, which has to
// wait for a recent write of one of them (a call has just counted the value
// down, or set its kind).
template <class T>
inline T read_alone(const T& field) {
  return __atomic_load_n(&field, __ATOMIC_RELAXED);
}
// Whether the holder's is the value's only reference.
inline bool sole_reference(const zval* z) {
  return read_alone(z->refcount__gc) == 1 && !read_alone(z->is_ref__gc);
}
zval* alloc_zval();
void free_zval(zval* z);
void zval_dtor(zval* z);
void set_string(zval* z, std::string_view bytes);
std::string lower(std::string_view s);

// ---- resources ----
void list_init();
void list_destroy_request();
// Destroys every entry of the list, newest first (the list is then unusable
// until list_init).
void list_destroy_all();
int list_delete(long id);
int list_addref(long id);
void rsrc_types_clean_module(int module_number);
void rsrc_types_clear();

// ---- constants ----
void constants_startup();
void constants_clean_request();
void constants_clean_module(int module_number);
void constants_shutdown();

// ---- classes and objects ----
void classes_startup();
void classes_shutdown();
void objects_request_end();
// A fatal error ends the script: no object alive now runs its destructor
// (those made afterwards, by the request's shutdown functions, do).
void mark_objects_destructed();
extern zend_object_handlers std_object_handlers;
void exception_release_pending();

// ---- methods ----
// A method record of a class's method table: the engine's common header,
// then the stand-in's own fields.
struct MethodRecord {
  zend_uchar type;
  const char* function_name;
  zend_class_entry* scope;
  std::uint32_t flags;  // kMethod*
};
static_assert(sizeof(MethodRecord) <= sizeof(zend_function));
static_assert(offsetof(MethodRecord, function_name) == offsetof(zend_function_common, function_name));
static_assert(offsetof(MethodRecord, scope) == offsetof(zend_function_common, scope));

// ---- calls ----
// The running internal function's frame; frames live on the stack of the
// call that runs them, each linked to the one it runs in.
struct Frame {
  const char* name;
  zval** args;
  int count;
  Frame* caller;
};
extern Frame* g_top_frame;
// The internal function record kept in function tables: the engine's common
// header, then the stand-in's own fields.
struct InternalFunction {
  zend_uchar type;
  const char* function_name;
  zend_class_entry* scope;
  zif_handler handler;
  int module_number;  // 0 for functions of the host
};
static_assert(sizeof(InternalFunction) <= sizeof(zend_function));
static_assert(offsetof(InternalFunction, function_name) == offsetof(zend_function_common, function_name));
static_assert(offsetof(InternalFunction, scope) == offsetof(zend_function_common, scope));

// Runs an internal function on the given argument slots; result is a value
// the caller allocated (null), which the function fills in.
void invoke_internal(const InternalFunction* f, zval* this_ptr, zval** args, int count, zval* result);
void functions_startup();
void functions_shutdown();

// ---- bailout points ----
// EG(bailout) points at one of these. GCC's own setjmp saves just what a
// jump back needs, and costs a few instructions where every call sets one;
// the sanitizer build keeps the C library's, which the address sanitizer
// follows.
#if defined(__SANITIZE_ADDRESS__) || !defined(__GNUC__) || defined(__clang__)
using BailoutPoint = std::jmp_buf;
#define VLM_SETJMP(point) setjmp(point)
#define VLM_LONGJMP(point) std::longjmp(point, 1)
#else
using BailoutPoint = void*[5];
#define VLM_SETJMP(point) __builtin_setjmp(point)
#define VLM_LONGJMP(point) __builtin_longjmp(point, 1)
#endif
static_assert(sizeof(BailoutPoint) <= sizeof(std::jmp_buf));
inline std::jmp_buf* as_bailout(BailoutPoint* point) { return reinterpret_cast<std::jmp_buf*>(point); }

// ---- errors ----
struct ErrorState {
  bool fatal = false;
  unsigned count = 0;  // fatal errors raised in the running request
  std::string fatal_message;
};
ErrorState& errors();
void emit(int level, std::string_view text);
// Raises a fatal error. The text moves into the engine's error state first, so
// that the caller's frame, which the bailout skips, owns no memory.
[[noreturn]] void fatal(int level, std::string&& text);
// Raises a catchable error (E_RECOVERABLE_ERROR): it returns when the
// script's error handler takes it, and ends the script as a fatal error
// otherwise.
void recoverable(std::string&& text);
// Whether script code that has just run left an exception (the engine's, or
// one of the script world's), and dropping it.
bool script_exception_pending();
void drop_script_exception();

// ---- request state ----
bool request_active();
// The running request's serial number, 0 outside requests (read by every
// allocation).
extern std::uint64_t g_current_serial;
inline std::uint64_t current_serial() { return g_current_serial; }

}  // namespace vlm::engine::detail
