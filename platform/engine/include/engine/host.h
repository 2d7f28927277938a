// The host-facing side of the engine stand-in.
//
// A host (the C++ test host, or a bridge that embeds the engine in another
// process) starts the engine, loads extension modules into it, runs requests,
// calls the modules' functions and reads their results. The engine never writes
// to stdio: every message and all printed text go to the host's
// EventSink. Script-level classes, objects and methods come from a ScriptWorld
// that the host provides; the engine itself knows only stdClass and Exception.
//
// Values handed across this interface are engine values (zval*) allocated by
// the engine allocator as zval_gc_info records; each owned reference is
// released with release().
#pragma once

#include <engine/zend_abi.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlm::engine {

// Error levels as the engine numbers them.
enum : int {
  kError = 1,
  kWarning = 2,
  kParse = 4,
  kNotice = 8,
  kCoreError = 16,
  kCoreWarning = 32,
  kCompileError = 64,
  kCompileWarning = 128,
  kUserError = 256,
  kUserWarning = 512,
  kUserNotice = 1024,
  kStrict = 2048,
  kRecoverableError = 4096,
  kDeprecated = 8192,
};
// Levels that end the script through the bailout.
bool is_fatal_level(int level);

// Where the engine's messages and printed text go.
class EventSink {
 public:
  virtual ~EventSink() = default;
  // zend_error and the engine's own diagnostics.
  virtual void message(int level, std::string_view text) = 0;
  // Text the engine prints (module information pages).
  virtual void output(std::string_view text) = 0;
  // A catchable error (kRecoverableError), offered to the script's error
  // handler first: true when the handler took it and the script goes on.
  // Otherwise it is a fatal error, reported through message(). The default
  // has no handler.
  virtual bool handled(int level, std::string_view text);
};

// The script side: classes, objects of script classes and script methods.
// The default implementation knows no classes and no methods.
class ScriptWorld {
 public:
  virtual ~ScriptWorld();
  // Case-insensitive class lookup, which may autoload. The returned address
  // must stay valid for the rest of the request; null when there is no class.
  virtual zend_class_entry** lookup_class(std::string_view name);
  // A new object of a script class, constructor not run. The default makes an
  // engine object of that class (new_object).
  virtual int init_object(zval* target, zend_class_entry* ce);
  // Calls a script method found in the object's class. On SUCCESS *result may
  // receive a value whose one reference passes to the engine (null result if
  // left empty). The arguments are borrowed for the call.
  virtual int call_method(zval* object, zend_function* method, std::span<zval* const> args, zval** result);
  // Calls a script function that the engine's function table does not hold.
  // The default reports the callback as invalid and answers FAILURE.
  virtual int call_function(std::string_view name, std::span<zval* const> args, zval** result);
  // Whether script code the world ran for the engine left an exception of
  // the world's own (one it keeps apart from the engine's pending
  // exception), and dropping it. The default keeps none.
  virtual bool exception_pending();
  virtual void drop_exception();
  // The id the script knows an engine resource by (the default: the
  // engine's own).
  virtual long resource_id(long engine_id);
  // The script's precision setting: the significant digits a float
  // converted to text is written with (the default: 14).
  virtual long precision();
  // The class of the code that called the running internal function (the
  // method a script is in), against which a method's visibility is checked;
  // null for code outside any class. The default knows no such code.
  virtual zend_class_entry* calling_scope();
  // Runs the destructor that the class of an object declares, as the object's
  // last reference goes (the object stays alive during the call). The
  // default calls it as a script method; a world whose objects run their
  // destructors elsewhere does nothing.
  virtual void destruct(zval* object, zend_function* destructor);
};

// ---- Lifecycle ----
// Starts the engine: tables, executor globals, built-in classes and constants.
// Returns false when it is already running.
bool startup(EventSink* sink = nullptr);
// Ends a running request, shuts modules down and releases everything.
void shutdown();
bool started();
void set_sink(EventSink* sink);
EventSink* sink();
// The world used for class lookup, script objects and script calls; null
// restores the default world. The engine does not own it.
void set_world(ScriptWorld* world);
ScriptWorld* world();

// ---- Modules ----
struct LoadOptions {
  // False loads a further copy of a module only to run its start-up: its
  // functions are not registered and its name is not checked against loaded
  // modules.
  bool register_functions = true;
  void* handle = nullptr;  // stored in the module entry
};
struct LoadResult {
  bool ok = false;
  int module_number = 0;
  std::string error;
};
// Checks the module's API number and build identifier, numbers it, registers
// its functions and runs its start-up hook. When a request is running, the
// module's request start-up runs too.
LoadResult load_module(zend_module_entry* entry, const LoadOptions& options = {});
// Registers an internal function of the host's own (case-insensitive name).
int register_function(std::string_view name, zif_handler handler);
// A function body that does nothing and leaves the result null.
void noop_handler(INTERNAL_FUNCTION_PARAMETERS);
// The names (as registered, lower case) of a module's functions in table order.
std::vector<std::string> module_functions(int module_number);
// The names of a module's constants in registration order.
std::vector<std::string> module_constants(int module_number);
// Writes a module's information page to the sink's output: a heading with the
// module's name, then whatever its information hook adds. False if unknown.
bool print_module_info(std::string_view module_name);

// ---- Requests ----
struct RequestReport {
  bool ended_by_fatal = false;
  std::string fatal_message;
  std::size_t leaked_blocks = 0;  // engine allocations of the request never freed
  std::size_t leaked_bytes = 0;
};
// Starts a request (resource list, object store) and runs each module's request
// start-up. False when a request is already running or the engine is down.
bool request_begin();
// Runs request shutdown hooks, destroys objects, non-persistent constants (by
// the engine's rule) and the remaining resources newest first, then frees and
// reports what the request leaked.
RequestReport request_end();
bool in_request();
// True once a fatal error has ended the running request's script (calls
// still run: the request's shutdown functions may make them).
bool request_failed();
// Counts requests begun since start-up; values made in one request die with it.
std::uint64_t request_serial();

// ---- Calls ----
enum class CallStatus {
  Returned,        // result holds the return value
  Threw,           // exception holds the uncaught exception
  Fatal,           // a fatal error ended the script; fatal_message says why
  NoSuchFunction,  // no function of that name
  NotInRequest,    // no request running
};
struct CallOutcome {
  CallStatus status = CallStatus::NotInRequest;
  zval* result = nullptr;     // owned reference, or null
  zval* exception = nullptr;  // owned reference, or null
  std::string fatal_message;
};
// Calls a function of the function table by name. One reference to each
// argument passes to the engine, which releases whatever value is in each
// argument slot after the call (the callee may have replaced it).
CallOutcome call_function(std::string_view name, std::span<zval* const> args);
// A function of the function table found once, by its case-insensitive name,
// for calls without a lookup; null when there is none. It stays valid until
// its module is unloaded.
struct Function;
const Function* find_function(std::string_view name);
// Calls a function found with find_function, as call_function does (a null
// function is not called: NotInRequest).
CallOutcome call_function(const Function* fn, std::span<zval* const> args);
// The same into a result value of the caller's: a null value with one
// reference, which the function fills. On Returned it holds the result (and
// CallOutcome::result stays null); otherwise it is null again. The argument
// slots live on the engine's stack for up to 16 arguments, so the call
// itself allocates nothing.
CallOutcome call_function(const Function* fn, std::span<zval* const> args, zval* result);
// The leanest call, for a host that makes many: `slots` is the caller's
// array of `count` argument values, one reference of each passing to the
// engine; the engine replaces an entry where the function separates it and
// empties each as it releases its value. `result` as above. On Fatal the
// message is in the request's report (and the sink had it); on Threw the
// exception is left in executor_globals.exception for the caller to take.
CallStatus invoke(const Function* fn, zval** slots, std::uint32_t count, zval* result);

// Calls for a host that makes many, each with arguments described rather
// than made: the engine makes their values (and the result's) in storage it
// keeps from call to call, per depth of calls within calls, and lends them to
// the call as a script's temporaries are lent (the function may change one in
// place). A value that the function kept (stored in an array, say) is left to
// it; the rest stays for the next call.
enum ArgKind : int {
  kArgNull = 0,    // IS_NULL
  kArgLong = 1,    // lval
  kArgDouble = 2,  // dval
  kArgBool = 3,    // lval, 0 or 1
  kArgString = 6,  // data and size, read during the call only
  kArgShared = 7,  // value: a value of the caller's; the engine takes a reference of its own for the call
  kArgOwned = 8,   // value: one reference of it passes to the engine
};
struct HostArg {
  int kind;
  std::size_t size;
  union {
    long lval;
    double dval;
    const char* data;
    zval* value;
  };
};
struct HostResult {
  CallStatus status;
  // Returned: the result's kind (IS_NULL, IS_LONG, IS_DOUBLE, IS_BOOL with
  // lval / dval), or `value` (one reference) for any other result.
  int kind;
  long lval;
  double dval;
  zval* value;
};
// On Threw the exception is left in executor_globals.exception for the
// caller to take; on Fatal the message is fatal_message().
void call_with(const Function* fn, std::uint32_t argc, const HostArg* args, HostResult* out);
// The values call_with keeps for later calls (live engine blocks of its own).
std::size_t call_values_kept();

// Calls in place, for a host that makes many and fills the engine's values
// itself (the PHP host): the sets of values call_with keeps, one per depth of
// calls within calls, are the host's to fill. A set's entries are values of
// the engine (null until the set is prepared), each with the set's one
// reference; between calls each holds null or a number (no string, nothing
// counted).
constexpr std::uint32_t kKeptArgs = 16;
constexpr int kKeptDepths = 64;
struct CallSet {
  zval* args[kKeptArgs];
  zval* result;
};
struct CallSets {
  // Engine calls the host has running, nested ones included (call_with's
  // among them); a call at depth d < kKeptDepths may use sets[d], adding one
  // to `depth` while it runs.
  int depth;
  CallSet sets[kKeptDepths];
};
CallSets& call_sets();
// Makes the values a set lacks. Every value of a set exists while its result
// value does (the engine replaces one a function keeps), so a host that
// finds the result value null prepares the set and then fills any entry.
void prepare_call_set(CallSet& set);
// Calls `fn` with `argc` arguments in `slots`. Slot i, where bit i of
// `borrowed` is set, is set.args[i], which the host has filled with null, a
// number, a boolean or a string whose bytes the engine allocated (_estrndup):
// the call borrows it, as a script's temporaries are lent (the function may
// convert it in place). Every other slot is a value of which one reference
// passes to the engine. `set.result` is a null value the function fills.
// Afterwards each borrowed value is kept for the next call when nothing else
// refers to it (a string or array it became is cleared), or left to the
// function, its entry emptied, when the function kept it; a value the
// function put in a borrowed slot in place of the set's is released, as are
// the other slots. On Returned the result is in set.result (take it by
// emptying the entry); otherwise set.result is null again; on Threw the
// exception is in executor_globals.exception, on Fatal the message is
// fatal_message().
CallStatus call_in_place(const Function* fn, zval** slots, std::uint32_t argc, CallSet& set,
                         std::uint32_t borrowed);
// What call_in_place does with the slots after a call, for a call that will
// not run after all (a later argument could not be filled in place).
void abandon_in_place(zval** slots, std::uint32_t argc, CallSet& set, std::uint32_t borrowed);
// The message of the latest fatal error of the running request (empty when
// there was none).
std::string_view fatal_message();
// Runs fn under a bailout point of its own; false when a fatal error ended it.
bool guarded(void (*fn)(void*), void* context);
// Records an event through the sink (and, for fatal levels, bails out exactly
// as zend_error does).
void report(int level, std::string_view text);

// ---- Values ----
zval* new_value();  // null, reference count 1
zval* new_long(long v);
zval* new_double(double v);
zval* new_bool(bool v);
zval* new_string(std::string_view bytes);
zval* new_array();
void add_ref(zval* v);
void release(zval* v);  // drop one reference, destroy at zero
// Destroys what a value owns (string bytes, array, object or resource reference).
void destroy_contents(zval* v);
// A string value's bytes, zero bytes included; empty for other kinds.
std::string_view string_bytes(const zval* v);
// Arrays: the element passes its reference to the array.
int array_append(zval* array, zval* element);
int array_set(zval* array, long key, zval* element);
int array_set(zval* array, std::string_view key, zval* element);
zval* array_get(const zval* array, long key);  // borrowed, or null
zval* array_get(const zval* array, std::string_view key);
// The elements in order (borrowed).
std::vector<zval*> array_values(const zval* array);
struct ArrayKey {
  bool is_string = false;
  long index = 0;
  std::string name;
};
std::vector<std::pair<ArrayKey, zval*>> array_entries(const zval* array);

// ---- Classes and objects ----
zend_class_entry* std_class();
zend_class_entry* exception_class();
// Whether an engine exception stands for one the world keeps pending on its
// own side (made when a call into the world left one there): a host lets the
// world's own exception go on in its place.
bool stands_for_script_exception(const zval* ex);
// A class entry of the script world: name kept as given, methods inherited
// from the parent (with the parent as their scope). The caller owns it.
zend_class_entry* create_class(std::string_view name, zend_class_entry* parent);
// A method's visibility and kind, as the engine numbers them.
enum : std::uint32_t {
  kMethodStatic = 0x01,
  kMethodPublic = 0x100,
  kMethodProtected = 0x200,
  kMethodPrivate = 0x400,
};
// Adds or replaces a method declared by ce (scope ce), keyed by its lower-case
// name. Returns the stored record.
zend_function* add_method(zend_class_entry* ce, std::string_view name, std::uint32_t flags = kMethodPublic);
// A method's flags (kMethod*).
std::uint32_t method_flags(const zend_function* method);
zend_function* find_method(zend_class_entry* ce, std::string_view name);  // case-insensitive
void destroy_class(zend_class_entry* ce);
// A new object of the engine's object store. An object whose class declares
// __destruct has it run (through the world) once, when its last reference
// goes, unless a fatal error has ended the script since it was made; objects
// still alive at the request's end are destroyed without it.
int new_object(zval* target, zend_class_entry* ce);
zend_class_entry* object_class(const zval* object);
std::string_view class_name(const zend_class_entry* ce);
// Properties (borrowed result; set takes the value's reference).
zval* get_property(const zval* object, std::string_view name);
int set_property(zval* object, std::string_view name, zval* value);
bool object_alive(zend_object_handle handle);
std::uint32_t object_refcount(zend_object_handle handle);
std::size_t live_objects();

// ---- Resources ----
// The type names a module registered, in registration order (list ids ascending).
std::vector<std::string> resource_types(int module_number);
// The list id a module registered for a resource type name; 0 when none.
int resource_type_id(std::string_view name, int module_number);
bool resource_alive(long id);
int resource_refcount(long id);  // -1 when not alive
std::size_t live_resources();

// ---- Allocation accounting ----
struct AllocStats {
  std::size_t live_blocks = 0;
  std::size_t live_bytes = 0;
  std::size_t total_allocations = 0;
  std::size_t total_frees = 0;
};
AllocStats alloc_stats();

// ---- Hash tables (engine-private tables, method tables, arrays) ----
void hash_init(HashTable* ht, unsigned size, dtor_func_t destructor, bool persistent);
void hash_destroy(HashTable* ht);
void hash_clean(HashTable* ht);
int hash_index_update(HashTable* ht, zend_ulong index, void* data, unsigned size, void** dest);
int hash_next_index_insert(HashTable* ht, void* data, unsigned size, void** dest);
int hash_index_find(const HashTable* ht, zend_ulong index, void** data);
int hash_del(HashTable* ht, const char* key, unsigned key_length);
int hash_index_del(HashTable* ht, zend_ulong index);
// Destructor for tables of zval* (arrays, property tables).
void zval_ptr_dtor_wrapper(void* slot);

}  // namespace vlm::engine
