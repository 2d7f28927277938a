// Our own declarations of the PHP 5.6 engine interface (64-bit, non-thread-safe,
// module API 20131226) that the module is built against.
//
// Only what the module and the stand-in engine touch is declared. Every record
// whose memory the module reads or that the engine embeds is laid out to the
// engine's figures, checked below with static_assert, so that the module binary
// built against this header loads into a real PHP 5.6 engine unchanged.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>

extern "C" {

typedef unsigned char zend_uchar;
typedef unsigned int zend_uint;
typedef unsigned long zend_ulong;
typedef unsigned int zend_object_handle;

// Kinds of value, as the engine numbers them.
enum : zend_uchar {
  // The order matters: the kinds up to IS_BOOL hold no memory of their own. The host's call path
  // tests `type <= IS_BOOL` to copy a result out as a plain scalar, and runs the destructor on a
  // reused value only for kinds above it.
  IS_NULL = 0,
  IS_LONG = 1,
  IS_DOUBLE = 2,
  IS_BOOL = 3,
  IS_ARRAY = 4,
  IS_OBJECT = 5,
  IS_STRING = 6,
  IS_RESOURCE = 7,
};

// Zero is success, so these results must be compared by name: `if (zend_hash_find(...))` would be
// true on a miss. zend_get_constant does not follow this and returns 1 when it finds the constant.
enum { SUCCESS = 0, FAILURE = -1 };
enum { E_ERROR = 1, E_WARNING = 2 };
// Bits that combine, so 3 is case-sensitive and persistent. Without CONST_CS the name is stored in
// lower case; without CONST_PERSISTENT the constant is a candidate for removal at request end.
enum { CONST_CS = 1, CONST_PERSISTENT = 2 };
// HASH_ADD refuses a key that is already present, which is how a duplicate function or constant
// name is detected; HASH_UPDATE replaces the stored element.
enum { HASH_UPDATE = 1, HASH_ADD = 2 };

// load_module compares this number with the entry's zend_api, and the build ID below with its
// build_id as text. Both must match or the module is refused, so the number inside the string has
// to change together with this one.
#define ZEND_MODULE_API_NO 20131226
#define ZEND_MODULE_BUILD_ID "API20131226,NTS"

struct _zval_struct;
struct _hashtable;
struct _zend_class_entry;
struct _zend_object_handlers;
struct _zend_module_entry;
union _zend_function;

typedef struct _zval_struct zval;
typedef struct _hashtable HashTable;
typedef struct _zend_class_entry zend_class_entry;
typedef struct _zend_object_handlers zend_object_handlers;
typedef struct _zend_module_entry zend_module_entry;
typedef union _zend_function zend_function;
typedef void* HashPosition;  // opaque position of a hash-table walk

typedef struct _zend_object_value {
  zend_object_handle handle;
  const zend_object_handlers* handlers;
} zend_object_value;

// The kind stored in the enclosing zval tells which member is live. IS_BOOL has no member of its
// own and uses lval. Since lval and dval share the first 8 bytes, a double can be passed on by
// copying its bits through lval, as the host's call path does.
typedef union _zvalue_value {
  long lval;
  double dval;
  struct {
    char* val;
    // Excludes the terminating zero: "abc" has len 3 in a buffer of 4 bytes.
    int len;
  } str;
  HashTable* ht;
  zend_object_value obj;
} zvalue_value;

struct _zval_struct {
  zvalue_value value;
  // Number of holders. On release the count is lowered first: at 0 the value is destroyed, and at
  // 1 is_ref__gc is cleared, because a reference set with one holder left is an ordinary value
  // again.
  zend_uint refcount__gc;
  zend_uchar type;
  zend_uchar is_ref__gc;
};

// A value as the engine allocates it: the value, then the cycle collector's slot.
typedef struct _zval_gc_info {
  // Must stay first, so that a zval* handed out is also the address of the whole block. A zval
  // declared as a local variable has no slot behind it.
  zval z;
  void* buffered;
} zval_gc_info;

// Receives the address of the element as stored in the table and releases what the element owns,
// such as a constant's name, not the element's own storage.
typedef void (*dtor_func_t)(void* pDest);

// The engine's hash table. The module reads it only through engine functions;
// the field names below are the stand-in engine's own use of the 72 bytes.
struct _hashtable {
  zend_uint nTableSize;
  zend_uint nTableMask;
  zend_uint nNumOfElements;  // element count, offset 8
  zend_uint reserved0;
  zend_ulong nNextFreeElement;
  void* impl;  // stand-in engine: the table's own storage
  void* reserved1;
  void* reserved2;
  void* reserved3;
  dtor_func_t pDestructor;
  zend_uchar persistent;
  zend_uchar nApplyCount;
  zend_uchar bApplyProtection;
  // Fills the last 8 bytes: 64 up to here, 3 flag bytes and these 5 make 72. The table is embedded
  // by value in the class entry and the executor globals, so a change of size would move the
  // fields after it.
  zend_uchar reserved4[5];
};

typedef void (*zend_object_handler_fn)(zval* object);
typedef HashTable* (*zend_object_get_properties_t)(zval* object);

// The engine finds a handler by its position: 28 pointers of 8 bytes make 224. Slots typed void*
// only keep the later ones in place; get_properties, for example, is slot 14, at 14 * 8 = 112.
struct _zend_object_handlers {
  zend_object_handler_fn add_ref;  // 0
  zend_object_handler_fn del_ref;  // 8
  void* clone_obj;
  void* read_property;
  void* write_property;
  void* read_dimension;
  void* write_dimension;
  void* get_property_ptr_ptr;
  void* get;
  void* set;
  void* has_property;
  void* unset_property;
  void* has_dimension;
  void* unset_dimension;
  zend_object_get_properties_t get_properties;  // 112
  void* get_method;
  void* call_method;
  void* get_constructor;
  void* get_class_entry;
  void* get_class_name;
  void* compare_objects;
  void* cast_object;
  void* count_elements;
  void* get_debug_info;
  void* get_closure;
  void* get_gc;
  void* do_operation;
  void* compare;
};

typedef struct _zend_rsrc_list_entry {
  void* ptr;
  int type;
  int refcount;
} zend_rsrc_list_entry;

typedef void (*rsrc_dtor_func_t)(zend_rsrc_list_entry* rsrc);

// `ht` is the argument count, not a table. The arguments themselves are not passed; a handler
// fetches them with _zend_get_parameters_array_ex. For a plain function called by the host,
// this_ptr is null and return_value_used is 1.
#define INTERNAL_FUNCTION_PARAMETERS \
  int ht, zval *return_value, zval **return_value_ptr, zval *this_ptr, int return_value_used
typedef void (*zif_handler)(INTERNAL_FUNCTION_PARAMETERS);

typedef struct _zend_function_entry {
  // A null name ends the table: load_module walks the entries until it meets one, so a table
  // without that last entry would be read past its end.
  const char* fname;
  zif_handler handler;
  const void* arg_info;
  zend_uint num_args;
  zend_uint flags;
} zend_function_entry;

// The record must be writable and outlive the load: the engine keeps a pointer to it and fills in
// module_number, type, handle and module_started.
struct _zend_module_entry {
  unsigned short size;
  unsigned int zend_api;
  unsigned char zend_debug;
  unsigned char zts;
  const void* ini_entry;
  const void* deps;
  const char* name;
  const zend_function_entry* functions;
  // The four hooks return SUCCESS or FAILURE, and a null hook counts as success. A failed module
  // start-up undoes the load, while a failed request start-up only raises a warning. Shutdown
  // hooks run in reverse order of loading.
  int (*module_startup_func)(int type, int module_number);
  int (*module_shutdown_func)(int type, int module_number);
  int (*request_startup_func)(int type, int module_number);
  int (*request_shutdown_func)(int type, int module_number);
  void (*info_func)(zend_module_entry* zend_module);
  const char* version;
  // Zero means no globals, and then neither globals_ctor nor globals_dtor runs. The constructor
  // runs before module start-up and the destructor after module shutdown, so both hooks can use
  // the globals.
  size_t globals_size;
  void* globals_ptr;
  void (*globals_ctor)(void* global);
  void (*globals_dtor)(void* global);
  // Runs near the end of a request, after its objects, non-persistent constants and resources have
  // been released, so it must not rely on them.
  int (*post_deactivate_func)(void);
  // Set to 1 only once module start-up has succeeded; engine shutdown runs the module's shutdown
  // hook only when it is set.
  int module_started;
  unsigned char type;
  void* handle;
  int module_number;
  const char* build_id;
};

// Class entry: the module reads the method table and the class name; the rest
// of the 576 bytes belongs to the engine.
struct _zend_class_entry {
  char type;
  const char* name;
  zend_uint name_length;
  zend_class_entry* parent;
  int refcount;
  zend_uint ce_flags;
  HashTable function_table;  // 40: lower-case method names, zero counted
  unsigned char engine_private[576 - 40 - sizeof(HashTable)];
};

// The part of a function that the module reads.
typedef struct _zend_function_common {
  // Shares its byte with the union's own `type`, so the kind can be read before deciding how to
  // treat the rest of the record.
  zend_uchar type;  // 1 internal, 2 user
  const char* function_name;
  zend_class_entry* scope;
} zend_function_common;

union _zend_function {
  zend_uchar type;
  zend_function_common common;
  // Sets the size to 248 bytes, since the function table stores whole records by copy. A function
  // the engine registers has its own smaller record at the front and zeros after it.
  unsigned char engine_private[248];
};

enum { ZEND_INTERNAL_FUNCTION = 1, ZEND_USER_FUNCTION = 2 };

// Class flags (ce_flags): classes whose objects cannot be made. A trait's
// flags include the explicit-abstract bit.
enum : zend_uint {
  ZEND_ACC_IMPLICIT_ABSTRACT_CLASS = 0x10,
  ZEND_ACC_EXPLICIT_ABSTRACT_CLASS = 0x20,
  ZEND_ACC_INTERFACE = 0x80,
  // Two bits, 0x100 and 0x20, so a test for a trait must compare the whole mask: `flags &
  // ZEND_ACC_TRAIT` is also nonzero for an explicitly abstract class. Testing for any of the four
  // flags uses 0x1B0.
  ZEND_ACC_TRAIT = 0x120,
};

// The engine's executor globals; only the named fields are used across the
// boundary, the gaps belong to the engine.
typedef struct _zend_executor_globals {
  unsigned char gap0[504];
  // The current recovery point for a fatal error. Code that installs its own point saves the old
  // pointer and puts it back on both the normal and the failed path; otherwise this would point
  // into a stack frame that has ended.
  std::jmp_buf* bailout;  // 504
  unsigned char gap1[536 - 512];
  HashTable* function_table;  // 536
  HashTable* class_table;     // 544
  HashTable* zend_constants;  // 552
  unsigned char gap2[624 - 560];
  HashTable regular_list;  // 624
  unsigned char gap3[952 - 624 - sizeof(HashTable)];
  // Null when nothing is pending. It is tested after a handler returns, and the host's
  // call_function takes the object out and clears the field, so that the next call is not reported
  // as having thrown.
  zval* exception;  // 952
  unsigned char gap4[1264 - 960];
} zend_executor_globals;

typedef struct _zend_compiler_globals {
  unsigned char gap0[80];
  zend_class_entry* active_class_entry;  // 80
  unsigned char gap1[848 - 88];
} zend_compiler_globals;

// ---- What the engine exports and the module imports ----
extern zend_executor_globals executor_globals;
extern zend_compiler_globals compiler_globals;
// Template for a fresh value: copy it, then set type and payload. The constant NULL is registered
// from an unchanged copy.
extern zval zval_used_for_init;

// Fills the array with addresses of argument slots (zval**), not with values, so a function can
// put a separated copy in its slot. The engine then releases whatever the slot holds after the
// call.
int _zend_get_parameters_array_ex(int param_count, zval*** argument_array);
void zend_wrong_param_count(void);

// The conversions change the value in place, so a value shared with other holders has to be
// separated first or they would see the change.
void convert_to_long(zval* op);
void convert_to_double(zval* op);
void convert_to_boolean(zval* op);
void _convert_to_string(zval* op);
void convert_to_array(zval* op);
// Follows a plain struct copy and duplicates what the payload owns. Without it two values would
// own one string buffer. The copy's refcount and reference flag are set separately, as
// zend_get_constant does.
void _zval_copy_ctor_func(zval* zvalue);
int zval_is_true(zval* op);

void* _emalloc(size_t size);
void _efree(void* ptr);
char* _estrndup(const char* s, unsigned int length);
// Has to come before the memory of a value is freed, or the cycle collector's buffer would keep a
// pointer to a dead value.
void gc_remove_zval_from_buffer(zval* zv);
// Drops one reference. Callers that keep the variable set it to null themselves afterwards.
void _zval_ptr_dtor(zval** zval_ptr);

int _array_init(zval* arg, unsigned int size);
int add_next_index_long(zval* arg, long n);
int add_next_index_double(zval* arg, double d);
// Appends `value` (its reference passes to the array).
int add_next_index_zval(zval* arg, zval* value);
int zend_hash_num_elements(const HashTable* ht);
void zend_hash_internal_pointer_reset_ex(HashTable* ht, HashPosition* pos);
int zend_hash_get_current_data_ex(HashTable* ht, void** pData, HashPosition* pos);
int zend_hash_move_forward_ex(HashTable* ht, HashPosition* pos);
// nKeyLength counts the terminating zero: "count" is looked up with 6. On success *pData is the
// address of the stored element, not a copy of it.
int zend_hash_find(const HashTable* ht, const char* arKey, unsigned int nKeyLength, void** pData);
// Copies nDataSize bytes from pData into the table, so the source may be a local variable. pDest
// may be null when the stored address is not wanted.
int _zend_hash_add_or_update(HashTable* ht, const char* arKey, unsigned int nKeyLength, void* pData,
                             unsigned int nDataSize, void** pDest, int flag);

int zend_register_list_destructors_ex(rsrc_dtor_func_t ld, rsrc_dtor_func_t pld, const char* type_name,
                                      int module_number);
int zend_register_resource(zval* rsrc_result, void* rsrc_pointer, int rsrc_type);
void* _zend_list_find(int id, int* type);
const char* zend_rsrc_list_get_rsrc_type(int resource);

// name_len counts the terminating zero here, but not in zend_get_constant below: "E_ALL" is 6 for
// this function and 5 for that one. A null name or a length of 0 registers nothing.
void zend_register_long_constant(const char* name, unsigned int name_len, long lval, int flags,
                                 int module_number);
// The caller owns the copy placed in *result, with a reference count of 1. When 0 is returned,
// *result is left untouched.
int zend_get_constant(const char* name, unsigned int name_len, zval* result);

// The class table holds pointers, so *ce receives the address of a table slot and the class itself
// is **ce.
int zend_lookup_class(const char* name, int name_length, zend_class_entry*** ce);
int _object_init_ex(zval* arg, zend_class_entry* class_type);
int _object_init(zval* arg);
int call_user_function(HashTable* function_table, zval** object_pp, zval* function_name, zval* retval_ptr,
                       zend_uint param_count, zval* params[]);

void zend_error(int type, const char* format, ...) __attribute__((format(printf, 2, 3)));
zval* zend_throw_exception(zend_class_entry* exception_ce, const char* message, long code);

}  // extern "C"

// ---- Layout checks against the measured engine figures ----
static_assert(sizeof(zval) == 24, "zval");
static_assert(offsetof(zval, refcount__gc) == 16 && offsetof(zval, type) == 20 &&
                  offsetof(zval, is_ref__gc) == 21,
              "zval fields");
static_assert(sizeof(zvalue_value) == 16, "payload union");
static_assert(offsetof(zvalue_value, str.len) == 8 && offsetof(zvalue_value, obj.handlers) == 8,
              "payload fields");
static_assert(sizeof(zval_gc_info) == 32 && offsetof(zval_gc_info, buffered) == 24, "allocated value");
static_assert(sizeof(HashTable) == 72 && offsetof(HashTable, nNumOfElements) == 8, "hash table");
static_assert(sizeof(HashPosition) == 8, "hash position");
static_assert(sizeof(zend_object_handlers) == 224 && offsetof(zend_object_handlers, del_ref) == 8 &&
                  offsetof(zend_object_handlers, get_properties) == 112,
              "object handlers");
static_assert(sizeof(zend_rsrc_list_entry) == 16 && offsetof(zend_rsrc_list_entry, type) == 8 &&
                  offsetof(zend_rsrc_list_entry, refcount) == 12,
              "list entry");
// The size counts as much as the offsets: the engine steps through a module's function table 32
// bytes at a time.
static_assert(sizeof(zend_function_entry) == 32 && offsetof(zend_function_entry, handler) == 8 &&
                  offsetof(zend_function_entry, arg_info) == 16 && offsetof(zend_function_entry, num_args) == 24 &&
                  offsetof(zend_function_entry, flags) == 28,
              "function entry");
static_assert(sizeof(zend_module_entry) == 168, "module entry");
static_assert(offsetof(zend_module_entry, zend_api) == 4 && offsetof(zend_module_entry, zend_debug) == 8 &&
                  offsetof(zend_module_entry, zts) == 9 && offsetof(zend_module_entry, ini_entry) == 16 &&
                  offsetof(zend_module_entry, deps) == 24 && offsetof(zend_module_entry, name) == 32 &&
                  offsetof(zend_module_entry, functions) == 40 &&
                  offsetof(zend_module_entry, module_startup_func) == 48 &&
                  offsetof(zend_module_entry, module_shutdown_func) == 56 &&
                  offsetof(zend_module_entry, request_startup_func) == 64 &&
                  offsetof(zend_module_entry, request_shutdown_func) == 72 &&
                  offsetof(zend_module_entry, info_func) == 80 && offsetof(zend_module_entry, version) == 88 &&
                  offsetof(zend_module_entry, globals_size) == 96 &&
                  offsetof(zend_module_entry, globals_ptr) == 104 &&
                  offsetof(zend_module_entry, globals_ctor) == 112 &&
                  offsetof(zend_module_entry, globals_dtor) == 120 &&
                  offsetof(zend_module_entry, post_deactivate_func) == 128 &&
                  offsetof(zend_module_entry, module_started) == 136 && offsetof(zend_module_entry, type) == 140 &&
                  offsetof(zend_module_entry, handle) == 144 &&
                  offsetof(zend_module_entry, module_number) == 152 &&
                  offsetof(zend_module_entry, build_id) == 160,
              "module entry fields");
static_assert(sizeof(zend_class_entry) == 576 && offsetof(zend_class_entry, name) == 8 &&
                  offsetof(zend_class_entry, name_length) == 16 && offsetof(zend_class_entry, parent) == 24 &&
                  offsetof(zend_class_entry, refcount) == 32 && offsetof(zend_class_entry, ce_flags) == 36 &&
                  offsetof(zend_class_entry, function_table) == 40,
              "class entry");
static_assert(sizeof(zend_function) == 248 && offsetof(zend_function_common, function_name) == 8 &&
                  offsetof(zend_function_common, scope) == 16,
              "function union");
// Each gap is the next field's offset less the end of the field before it: bailout ends at 512 and
// function_table starts at 536, which leaves 24 bytes. A new named field must be taken out of its
// gap.
static_assert(sizeof(zend_executor_globals) == 1264 && offsetof(zend_executor_globals, bailout) == 504 &&
                  offsetof(zend_executor_globals, function_table) == 536 &&
                  offsetof(zend_executor_globals, class_table) == 544 &&
                  offsetof(zend_executor_globals, zend_constants) == 552 &&
                  offsetof(zend_executor_globals, regular_list) == 624 &&
                  offsetof(zend_executor_globals, exception) == 952,
              "executor globals");
static_assert(sizeof(zend_compiler_globals) == 848 &&
                  offsetof(zend_compiler_globals, active_class_entry) == 80,
              "compiler globals");
