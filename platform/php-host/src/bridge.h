/* The plain C interface between the PHP extension (velmora_host.so, living in
 * the system php's link namespace) and the bridge library (velmora_bridge.so,
 * loaded beside the engine stand-in and the module in a namespace of their
 * own).
 *
 * The two sides run different copies of the C and C++ runtimes, so nothing
 * allocated on one side is freed on the other, and no C++ type crosses: only
 * plain numbers, byte ranges that stay owned by the side that hands them out,
 * engine values (vlm_val) and opaque tokens of the PHP side. Engine values are
 * opaque to the PHP side everywhere but on the path of its calls with plain
 * arguments (vlm_in_place below), where it reads and writes the engine's
 * value records itself.
 *
 * Byte ranges handed out by the bridge stay valid until the next bridge call
 * unless said otherwise; those handed in by the PHP side are read during the
 * call only.
 */
#ifndef VLM_PHP_HOST_BRIDGE_H
#define VLM_PHP_HOST_BRIDGE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VLM_BRIDGE_ABI 10

/* An engine value; the PHP side holds counted references to them. */
typedef struct vlm_val vlm_val;
/* A function of the module, found once when the PHP side registers it. */
typedef struct vlm_fn vlm_fn;

typedef struct vlm_text {
  const char* data;
  size_t size;
} vlm_text;

/* Kinds of engine value. */
enum {
  VLM_NULL = 0,
  VLM_LONG = 1,
  VLM_DOUBLE = 2,
  VLM_BOOL = 3,
  VLM_ARRAY = 4,
  VLM_OBJECT = 5,
  VLM_STRING = 6,
  VLM_RESOURCE = 7,
  VLM_VALUE = 8 /* a call argument: an engine value of any kind (vlm_arg) */
};

/* How an engine call ended. */
enum {
  VLM_RETURNED = 0,    /* value holds the result */
  VLM_THREW = 1,       /* exception_* describe the uncaught engine exception */
  VLM_FATAL = 2,       /* fatal_message says why the script ended */
  VLM_NO_FUNCTION = 3, /* no such function */
  VLM_REFUSED = 4      /* no request, or the request already ended by a fatal error */
};

/* An engine call's outcome. The bridge sets `status`, `value` and, with a
 * result in `kind`, `lval` / `dval`; the exception_* fields only for
 * VLM_THREW, fatal_message only for VLM_FATAL. */
typedef struct vlm_outcome {
  int status;
  /* VLM_RETURNED: one owned reference; null when the result is null, a
   * number or a boolean, which `kind` (VLM_NULL, VLM_LONG, VLM_DOUBLE,
   * VLM_BOOL) and `lval` / `dval` then hold */
  vlm_val* value;
  int kind;
  long lval;
  double dval;
  vlm_text exception_class;
  vlm_text exception_message;
  long exception_code;
  vlm_text fatal_message;
} vlm_outcome;

/* A class of the PHP side, as the engine's script world needs it. */
typedef struct vlm_class_desc {
  vlm_text name;   /* as declared */
  vlm_text parent; /* empty: no parent */
  uint32_t method_count;
  const vlm_text* methods; /* the methods this class declares itself (it is their scope) */
  const uint32_t* method_flags; /* for each of them: VLM_METHOD_* */
  uint32_t flags;          /* the engine's class flags (abstract, interface, trait: ZEND_ACC_*) */
} vlm_class_desc;

/* An argument of a module call. Null, numbers and booleans are given as
 * they are (`kind` VLM_NULL, VLM_LONG with lval, VLM_DOUBLE with dval,
 * VLM_BOOL with lval); a string as its bytes (VLM_STRING, `data` and
 * `size`, read during the call only); a resource (VLM_RESOURCE) as the
 * engine value a PHP resource holds (`value`, borrowed: the engine takes a
 * reference of its own); anything else as an engine value whose one
 * reference passes to the engine (VLM_VALUE, `value`). */
typedef struct vlm_arg {
  int kind;
  size_t size;
  union {
    long lval;
    double dval;
    const char* data;
    vlm_val* value;
  };
} vlm_arg;

/* What a resource value refers to. */
typedef struct vlm_resource_info {
  long id;      /* the engine's resource id (0 for a closed resource) */
  int list_id;  /* the engine's list id of its type; 0 when no live resource */
  void* token;  /* a resource of the PHP side (new_foreign_resource): its token, else null */
  int sole;     /* the value has one reference and is no reference variable: a holder may keep it as it is */
} vlm_resource_info;

/* ---- calls in place ----
 * The engine's value record (PHP 5.6's 24-byte zval), which a vlm_val points
 * to. `type` is one of VLM_NULL ... VLM_RESOURCE, the engine's own numbers.
 * The PHP side writes records only as vlm_in_place says. */
typedef struct vlm_record {
  union {
    long lval;
    double dval;
    struct {
      char* val; /* engine memory (vlm_in_place.new_bytes) */
      int len;
    } str;
  } value;
  uint32_t refcount;
  uint8_t type;
  uint8_t is_ref;
} vlm_record;

#define VLM_KEPT_ARGS 16
#define VLM_KEPT_DEPTHS 64

/* The engine's values of one depth of calls within calls, kept from call to
 * call: each entry is a record holding null or a number, with the set's one
 * reference. While `result` is null the set is not ready: prepare makes every
 * record it lacks (the engine keeps the others in place). */
typedef struct vlm_call_set {
  vlm_record* args[VLM_KEPT_ARGS];
  vlm_record* result;
} vlm_call_set;
typedef struct vlm_call_sets {
  /* Engine calls the PHP side has running, nested ones included (those of
   * `call` and `call_user_method` too). A call made while it is d
   * (d < VLM_KEPT_DEPTHS) may use sets[d] and adds one while it runs. */
  int depth;
  vlm_call_set sets[VLM_KEPT_DEPTHS];
} vlm_call_sets;

/* A module call whose arguments the PHP side puts in the engine's records
 * itself, without a bridge call per argument. With the set of the call's
 * depth: an argument that is null, a number, a boolean or a string goes into
 * the set's record of its position (a string's bytes from new_bytes), the
 * call borrowing it (bit i of `borrowed`); a module resource is the engine
 * value its PHP resource holds, with one reference more (refcount + 1) that
 * passes to the engine; `slots[i]` is the record of argument i. The set's
 * result record receives the result.
 * `call` answers VLM_RETURNED, VLM_THREW, VLM_FATAL or VLM_REFUSED (for
 * call_outcome). The borrowed records are settled when it returns (kept for
 * the next call, or left to the function that kept one, its entry emptied),
 * the passed references released. On VLM_RETURNED the result is the set's
 * result record: a null, number or boolean with refcount 1 is read in place
 * (its type then set back to VLM_NULL); any other is taken, one reference,
 * by emptying the entry. `abandon` undoes the filling of the first `argc`
 * slots for a call that will not be made.
 * `call_objects` is `call` with object arguments besides: bit i of `objects`
 * says that slots[i] is, instead of a record, the engine object standing for
 * a PHP object (object_for_token's, borrowed), which the bridge passes with
 * one new reference of its own (the PHP side writes nothing for it). Bit i of
 * `fresh` says that the PHP side has made that engine object up to date for
 * this call: the engine reads it without announcing it (object_read) until
 * the PHP side's next callback, in which script code may run. When the call
 * has returned, bit i of *in_use is set when something in the engine still
 * refers to that engine object (token_in_use); it may stay clear when all
 * that does referred to it before the call already. */
typedef struct vlm_in_place {
  vlm_call_sets* sets;
  int (*call)(const vlm_fn* fn, vlm_record** slots, uint32_t argc, vlm_call_set* set, uint32_t borrowed);
  void (*abandon)(vlm_record** slots, uint32_t argc, vlm_call_set* set, uint32_t borrowed);
  void (*prepare)(vlm_call_set* set);
  char* (*new_bytes)(const char* data, unsigned size); /* a copy in engine memory, zero added */
  int (*call_objects)(const vlm_fn* fn, vlm_record** slots, uint32_t argc, vlm_call_set* set, uint32_t borrowed,
                      uint32_t objects, uint32_t fresh, uint32_t* in_use);
} vlm_in_place;

/* A method's visibility and kind. */
enum {
  VLM_METHOD_STATIC = 0x01,
  VLM_METHOD_PUBLIC = 0x100,
  VLM_METHOD_PROTECTED = 0x200,
  VLM_METHOD_PRIVATE = 0x400
};

/* One element of an array or one property of an object. */
typedef struct vlm_entry {
  int has_name; /* string key (properties: the stored, possibly mangled, name) */
  vlm_text name;
  long index;
  vlm_val* value; /* borrowed */
} vlm_entry;
typedef void (*vlm_entry_fn)(void* context, const vlm_entry* entry);

/* What the PHP side offers the engine. Every callback runs on the request
 * thread, from inside a bridge call. */
typedef struct vlm_host_ops {
  /* A message of zend_error or of the engine (fatal levels included: they
   * are reported here first, then the call's outcome carries them). */
  void (*message)(int level, vlm_text text);
  /* Text the engine prints. */
  void (*output)(vlm_text text);
  /* Case-insensitive class lookup with autoload. Fills *out (texts valid
   * until the next lookup) and answers nonzero when the class exists. */
  int (*find_class)(vlm_text name, vlm_class_desc* out);
  /* The script's precision setting. */
  long (*precision)(void);
  /* A catchable error (E_RECOVERABLE_ERROR) raised in the middle of an
   * engine call: nonzero when the script's error handler took it (the engine
   * goes on), 0 when it ends the script. */
  int (*recoverable)(vlm_text text);
  /* Whether script code run for the engine left a PHP exception pending, and
   * dropping it. */
  int (*exception_pending)(void);
  void (*drop_exception)(void);
  /* The id the script knows an engine resource by: of the PHP resource
   * standing for it, of the PHP side's own resource for a token
   * (new_foreign_resource), or `engine_id` when the script never saw it. */
  long (*script_resource_id)(long engine_id, void* token);
  /* The class of the script code that called into the engine (the method a
   * script is in): fills *name (valid until the next call) and answers
   * nonzero, or answers 0 for code outside any class. */
  int (*calling_scope)(vlm_text* name);
  /* Calls the method of a PHP object. `token` is the PHP object behind an
   * engine object that came from the PHP side, or null for an engine-made
   * object (`self` then describes it). Arguments are borrowed; *result may
   * receive one owned reference. Answers 0 on success, -1 on failure. */
  int (*call_method)(void* token, vlm_val* self, vlm_text method, uint32_t argc, vlm_val* const* argv,
                     vlm_val** result);
  /* Calls a PHP function by name; as call_method. */
  int (*call_function)(vlm_text name, uint32_t argc, vlm_val* const* argv, vlm_val** result);
  /* The engine no longer refers to a token handed to it with
   * new_foreign_resource. */
  void (*drop_token)(void* token);
  /* Nothing in the engine refers any more to the engine object standing for
   * this PHP object (token_in_use; its last other reference has just gone,
   * in the middle of whatever the engine is doing). */
  void (*object_unused)(void* token);
  /* The engine is about to read the properties of the engine object standing
   * for this PHP object (through its handlers): the PHP side may make them
   * the PHP object's now (object_sync). The bridge's own work on that engine
   * object (object_sync, token_clear) reads none through this. */
  void (*object_read)(void* token);
} vlm_host_ops;

typedef struct vlm_constant {
  vlm_text name;
  int kind; /* VLM_LONG, VLM_DOUBLE, VLM_BOOL, VLM_STRING or VLM_NULL */
  long lval;
  double dval;
  vlm_text sval;
  int case_sensitive;
} vlm_constant;

typedef struct vlm_request_report {
  size_t leaked_blocks;
  size_t leaked_bytes;
  size_t resources_released; /* resources still alive when the request ended */
} vlm_request_report;

typedef struct vlm_engine_stats {
  size_t live_resources;
  size_t live_objects;
  size_t live_blocks;
  size_t live_bytes;
} vlm_engine_stats;

/* The library-wide settings as the core keeps them. Texts are UTF-8, valid
 * until the next bridge call. */
typedef struct vlm_library_state {
  int initialize_calls;
  int javascript;
  int color_management;
  int disk_caching;
  int32_t flate_level;
  uint64_t viewer_cache_size;
  int viewer_cache_on_disk;
  int log_level;
  int font_substitutions;
  int cloud_attempts;
  int last_cloud_flag;
  vlm_text resources_path;
  vlm_text temp_path;
  vlm_text persistent_cache_path;
  vlm_text cmyk_profile;
  vlm_text rgb_profile;
} vlm_library_state;

/* One font substitution, in the order added. */
typedef struct vlm_font_subst {
  int ordering; /* -1 for the by-name form */
  int by_name;  /* name is the font name */
  vlm_text name;
  vlm_text path;
} vlm_font_subst;

typedef struct vlm_bridge {
  uint32_t abi; /* VLM_BRIDGE_ABI */

  /* ---- process ---- */
  /* Starts the engine and loads the module entry (from the module binary's
   * get_module). Answers 0, or -1 with a message in `error`. */
  int (*start)(const vlm_host_ops* ops, void* module_entry, char* error, size_t error_size);
  void (*stop)(void);
  vlm_text (*module_name)(void);
  /* The module's version text; data is null when it has none. */
  vlm_text (*module_version)(void);
  /* The module's function table, names as declared. */
  uint32_t (*function_count)(void);
  vlm_text (*function_name)(uint32_t index);
  /* Constants the module registered, and the engine's constants registered
   * without a module (number 0). Texts stay valid until stop. */
  uint32_t (*constant_count)(void);
  int (*constant_at)(uint32_t index, vlm_constant* out);
  /* The resource types the module registered, in registration order: their
   * names and the engine's list ids. */
  uint32_t (*resource_type_count)(void);
  vlm_text (*resource_type_name)(uint32_t index);
  int (*resource_type_list_id)(uint32_t index);
  /* The function at `index` of the module's table, for call; valid until
   * stop. */
  const vlm_fn* (*function_at)(uint32_t index);

  /* ---- requests ---- */
  int (*request_begin)(void);
  void (*request_end)(vlm_request_report* report);

  /* ---- calls ---- */
  /* Calls a function of the module (function_at). The engine values of
   * null, numbers, booleans and strings come from storage the engine reuses
   * from call to call (a call may run in the middle of another: a script
   * method the module calls may call the module). */
  void (*call)(const vlm_fn* fn, uint32_t argc, const vlm_arg* args, vlm_outcome* out);
  /* The calls in place (valid from start until stop), and the outcome of one
   * that did not return (its status). */
  const vlm_in_place* (*in_place)(void);
  void (*call_outcome)(int status, vlm_outcome* out);
  /* Drops one reference, running destructors when it was the last; the
   * outcome tells whether a destructor threw or ended the script. */
  void (*release)(vlm_val* value, vlm_outcome* out);
  void (*add_ref)(vlm_val* value);

  /* ---- making values (each with one reference) ---- */
  vlm_val* (*new_null)(void);
  vlm_val* (*new_long)(long value);
  vlm_val* (*new_double)(double value);
  vlm_val* (*new_bool)(int value);
  vlm_val* (*new_string)(const char* bytes, size_t size); /* null when longer than the engine allows */
  vlm_val* (*new_array)(void);
  /* The element's reference passes to the array. */
  void (*array_set_index)(vlm_val* array, long index, vlm_val* element);
  void (*array_set_name)(vlm_val* array, vlm_text name, vlm_val* element);
  /* A new value holding the same contents (a resource: one more reference
   * to the same resource). */
  vlm_val* (*copy)(const vlm_val* value);
  /* A resource value whose resource no longer exists (a closed one), which
   * the script knows by the id script_id. */
  vlm_val* (*new_closed_resource)(long script_id);
  /* A resource of another extension of the PHP side: an engine resource of
   * that type name whose record is the token. */
  vlm_val* (*new_foreign_resource)(vlm_text type_name, void* token);
  /* The engine object standing for a PHP object (the token), made on first
   * use as an object of the script world's class of that name (stdClass when
   * the class is unknown to it). Borrowed: the bridge keeps it until the
   * request ends, even after the token is forgotten, so that an address the
   * module kept never dangles; the engine receives copies of it (copy), and
   * object_unused tells when it has let go of the last one. Every read of
   * its properties by the engine is announced (object_read). *made is set to
   * 1 when it was made now; finding the class may run script code (an
   * autoloader), which may ask for the same token meanwhile: both get the
   * one engine object. */
  vlm_val* (*object_for_token)(void* token, vlm_text class_name, int* made);
  /* Whether anything in the engine refers to the engine object standing for
   * this token, besides the bridge and the properties of engine objects
   * standing for PHP objects: those stand for the PHP objects' own
   * properties, which the PHP side counts on its own. */
  int (*token_in_use)(void* token);
  /* Empties the properties of the engine object standing for the token
   * (what they referred to is released); the outcome tells whether a
   * destructor threw or ended the script. */
  void (*token_clear)(void* token, vlm_outcome* out);
  /* The PHP object is gone: its engine object no longer stands for it, and
   * a method the module calls on it is refused with a warning. */
  void (*forget_token)(void* token);
  /* Sets a property under its stored (possibly mangled) name; the value's
   * reference passes to the object. */
  void (*object_set)(vlm_val* object, vlm_text name, vlm_val* value);
  /* Makes the object's properties these, in this order (names as stored; the
   * values' references pass to the object). A property whose value is the
   * same as before (the same scalar, string, resource or object) keeps its
   * value; what is replaced or removed is released, which may run
   * destructors: the outcome tells whether one ended the script (an
   * exception stays pending in the engine). */
  void (*object_sync)(vlm_val* object, uint32_t count, const vlm_entry* entries, vlm_outcome* out);

  /* ---- reading values ---- */
  int (*kind)(const vlm_val* value);
  long (*long_of)(const vlm_val* value);
  double (*double_of)(const vlm_val* value);
  vlm_text (*string_of)(const vlm_val* value); /* valid while the value lives */
  void (*array_walk)(const vlm_val* array, vlm_entry_fn fn, void* context);
  long (*resource_id)(const vlm_val* value);
  void (*resource_info)(const vlm_val* value, vlm_resource_info* out);
  int (*resource_refcount)(const vlm_val* value); /* references to the resource; 0 when none is alive */
  vlm_text (*resource_type)(const vlm_val* value); /* empty when no live resource */
  void* (*foreign_token)(const vlm_val* value);    /* null unless a foreign resource */
  /* The object's class name (valid for the request) and, for an engine
   * object standing for a PHP object, its token (else null). */
  vlm_text (*object_class)(const vlm_val* value, void** token);
  unsigned (*object_handle)(const vlm_val* value);
  void (*object_walk)(const vlm_val* object, vlm_entry_fn fn, void* context);

  /* ---- the engine's own view of the script world (for tests) ---- */
  /* zend_lookup_class as the module calls it: answers the class name, or
   * empty when not found. */
  vlm_text (*lookup_class)(vlm_text name);
  /* The scope of the method found in the class's method table under exactly
   * this key (zend_hash_find), or empty. */
  vlm_text (*method_scope)(vlm_text class_name, vlm_text key);
  /* A new object of the class (no constructor), stdClass when unknown. */
  vlm_val* (*new_object)(vlm_text class_name);
  /* call_user_function on an object with a method name, as a director does;
   * a null object calls a function of that name. The references of the
   * object and of the arguments stay with the caller. */
  void (*call_user_method)(vlm_val* object, vlm_text method, uint32_t argc, vlm_val* const* argv,
                           vlm_outcome* out);
  /* Keeps a value as a director keeps its script object, with a counted
   * reference (the value's reference passes to the bridge) or with its bare
   * address only (the reference is dropped now); answers the slot. Slots die
   * with the request. */
  int (*keep)(vlm_val* value, int counted);
  vlm_val* (*kept)(int slot); /* borrowed; null for an unknown or dropped slot */
  void (*drop_kept)(int slot, vlm_outcome* out);
  void (*stats)(vlm_engine_stats* out);

  /* ---- the core library's test interface ---- */
  int (*core_test_available)(void);
  void (*core_test_reset)(void);
  int (*core_fail_next)(const char* function, const char* message, int after); /* message may be null */
  void (*core_clear_faults)(void);
  int (*core_pending_faults)(void);
  void (*core_log_enable)(int on);
  void (*core_log_clear)(void);
  int (*core_log_count)(void);
  vlm_text (*core_log_name)(int index);
  int (*core_log_failed)(int index);
  int (*core_log_text_count)(int index);
  vlm_text (*core_log_text)(int index, int text);
  long long (*core_handles)(const char* kind, int which); /* 0 live, 1 created, 2 released */

  /* ---- the core's test clock and iterator producers ---- */
  /* Fixes the clock the core reads for the current time at unix_seconds, or
   * (fixed 0) hands it back to the system clock. Answers 0 when the core
   * offers no clock of its own. */
  int (*core_set_clock)(int fixed, long long unix_seconds);
  /* A new core iterator over count 32-bit integers, or over count records of
   * element_size bytes each (the elements are copied), as a resource of the
   * module's type "_p_QVX_Iterator" exactly as the module makes one: its
   * record owns a cell holding the handle (the cell, not the core iterator,
   * goes with the resource). One reference, or null with the reason in
   * *error (valid until the next bridge call). */
  vlm_val* (*core_int_iterator)(const int32_t* values, int count, vlm_text* error);
  vlm_val* (*core_record_iterator)(const void* records, int element_size, int count, vlm_text* error);
  /* A new core output filter as a "_p_QVX_Filter" box exactly as the module
   * makes one (the cell, not the filter, goes with the resource): a memory
   * sink for a null path, otherwise a file sink writing the path_length bytes
   * of UTF-8 at path (the file made or emptied). One reference, or null with
   * the reason in *error (valid until the next bridge call). */
  vlm_val* (*core_filter_sink)(const char* path, int path_length, vlm_text* error);

  /* ---- the core's library-wide settings and selections ---- */
  /* Fills *out and answers 1; 0 when the core offers no such test functions. */
  int (*core_library_state)(vlm_library_state* out);
  /* Substitution `index`: 1 and *out filled, or 0 out of range (or none
   * offered). */
  int (*core_library_font)(int index, vlm_font_subst* out);
  /* Every setting back to its start; 0 when not offered. */
  int (*core_library_reset)(void);
  /* Gives a selection its content: the page, quad_count quadrilaterals of
   * eight doubles each, unicode_length bytes of UTF-8 and the HTML text (a
   * zero-terminated string, or null: none). The selection is a resource of the
   * module's type "_p_korvane__PDF__Selection" whose object is alive, or null
   * for the core selection made last. Answers 1, or 0 with the reason in
   * *error (valid until the next bridge call). */
  int (*core_selection_fill)(const vlm_val* selection, int32_t page, const double* quads, int quad_count,
                             const char* unicode, int unicode_length, const char* html, vlm_text* error);

  /* ---- the signing road ---- */
  /* Runs the signing road of the signature handler a PDF document knows by
   * `id` as the core runs it while it signs (QVX_TestSign): get-name, reset,
   * append-data for each of the `count` runs of bytes, create-signature.
   * The document is a live "_p_korvane__PDF__PDFDoc" resource of the module;
   * the handler's script methods run inside, as in a module call. Answers 1
   * with *outcome returning an array {"name", "signature"}, or 0 with the
   * core's reason in *error (valid until the next bridge call). Either way
   * *outcome reports an exception a script method left pending (thrown) or
   * a fatal error (0). */
  int (*core_sign)(const vlm_val* doc, uint64_t id, const vlm_text* runs, int count, vlm_outcome* outcome,
                   vlm_text* error);
} vlm_bridge;

/* The bridge library's one exported symbol. */
typedef const vlm_bridge* (*vlm_bridge_entry_fn)(void);
#define VLM_BRIDGE_ENTRY "vlm_bridge_interface"

#ifdef __cplusplus
}
#endif

#endif
