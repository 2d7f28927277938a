// The VelmoraPHP extension of the system php.
//
// At start-up it loads the engine stand-in into a link namespace of its own,
// then the bridge library and the module binary into the same namespace, so
// that the module's engine symbols resolve to the stand-in (the first object
// of that namespace) and never to the system php's functions of the same
// names. Every function of the module's table becomes a PHP function that
// forwards the call to the engine, every constant a PHP constant; resources,
// objects, warnings, fatal errors and exceptions cross back as PHP's own.
#include "host.h"

extern "C" {
#include "ext/standard/info.h"
#include "zend_exceptions.h"
#include "zend_extensions.h"
}

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cctype>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vlm::php {

const vlm_bridge* bridge = nullptr;
// The environment pointer of the namespace's own C library. It starts as
// php's environment array, which php may have freed by the time the
// namespace's libraries run their exit code (the TLS library under the core's
// PDF parser reads the environment there), so it is cleared at shutdown.
char*** space_environ = nullptr;
bool php_bailed = false;

namespace {

bool in_request_shutdown = false;
bool test_mode = false;
// The engine's calls in place (bridge.h), copied at start-up: each entry
// one load away.
vlm_in_place in_place{};

// The PHP functions forwarding to the module, kept for the process.
std::vector<zend_function_entry> forwarders;

// The forwarders declare no arguments, as the module's function table
// declares none; php hands an internal function every argument given, each
// by value.
ZEND_BEGIN_ARG_INFO_EX(arginfo_forward, 0, 0, 0)
ZEND_END_ARG_INFO()

std::string ini_text(const char* name) {
  const char* value = zend_ini_string_ex(const_cast<char*>(name), strlen(name), 0, nullptr);
  return value ? value : "";
}

bool file_exists(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// The directory of this extension's own binary.
std::string own_directory() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&own_directory), &info) || !info.dli_fname) return ".";
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// An INI setting, else the file beside this extension, else the build's path.
std::string locate(const char* setting, const char* file_name, const char* built) {
  std::string configured = ini_text(setting);
  if (!configured.empty()) return configured;
  std::string beside = own_directory() + "/" + file_name;
  if (file_exists(beside)) return beside;
  return built;
}

void startup_failure(const std::string& what) {
  std::string hint;
  if (what.find("static TLS") != std::string::npos)
    hint = " (start php with GLIBC_TUNABLES=glibc.rtld.optional_static_tls=16384 to give the second C library room)";
  php_error_docref(nullptr, E_CORE_WARNING, "VelmoraPHP: %s%s", what.c_str(), hint.c_str());
}

bool load(std::string& error) {
  std::string engine_path = locate("velmora_host.engine", VLM_ENGINE_FILE, VLM_ENGINE_BUILT);
  std::string bridge_path = locate("velmora_host.bridge", VLM_BRIDGE_FILE, VLM_BRIDGE_BUILT);
  std::string module_path = locate("velmora_host.module", "VelmoraPHP.so", VLM_MODULE_BUILT);

  // The engine comes first: as the first object of the new namespace it
  // serves the undefined engine symbols of everything loaded after it there.
  void* engine = dlmopen(LM_ID_NEWLM, engine_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!engine) {
    error = std::string("cannot load the engine: ") + dlerror();
    return false;
  }
  Lmid_t space = 0;
  if (dlinfo(engine, RTLD_DI_LMID, &space) != 0) {
    error = std::string("cannot find the engine's namespace: ") + dlerror();
    return false;
  }
  void* bridge_library = dlmopen(space, bridge_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!bridge_library) {
    error = std::string("cannot load the bridge: ") + dlerror();
    return false;
  }
  void* module = dlmopen(space, module_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    error = std::string("cannot load the module: ") + dlerror();
    return false;
  }
  if (void* space_libc = dlmopen(space, "libc.so.6", RTLD_NOW | RTLD_NOLOAD))
    space_environ = reinterpret_cast<char***>(dlsym(space_libc, "environ"));
  auto entry_fn = reinterpret_cast<vlm_bridge_entry_fn>(dlsym(bridge_library, VLM_BRIDGE_ENTRY));
  auto get_module = reinterpret_cast<void* (*)()>(dlsym(module, "get_module"));
  if (!entry_fn || !get_module) {
    error = "the bridge or the module lacks its entry point (" + (entry_fn ? module_path : bridge_path) + ")";
    return false;
  }
  const vlm_bridge* loaded = entry_fn();
  if (!loaded || loaded->abi != VLM_BRIDGE_ABI) {
    error = "the bridge at " + bridge_path + " does not match this extension";
    return false;
  }
  char message[512] = "";
  if (loaded->start(&host_ops, get_module(), message, sizeof message) != 0) {
    error = std::string("the engine refused the module: ") + message;
    return false;
  }
  bridge = loaded;
  in_place = *loaded->in_place();
  return true;
}

// The slot of a forwarder's function record (zend_internal_function's
// reserved pointers) that holds the module function it calls, resolved when
// the forwarder is registered; -1 when php has no slot to spare, and the
// forwarders then find theirs in `resolved`.
int function_slot = -1;
std::unordered_map<const zend_function*, const vlm_fn*> resolved;

const vlm_fn* module_function(const zend_function* f) {
  if (function_slot >= 0) return static_cast<const vlm_fn*>(f->internal_function.reserved[function_slot]);
  auto found = resolved.find(f);
  return found == resolved.end() ? nullptr : found->second;
}

// Arguments other than numbers, booleans, null, strings and the module's
// resources: converted with to_engine(). A temporary array or object
// (nothing but the call refers to it) is marked in *temporaries.
__attribute__((noinline)) bool other_argument(zval* arg, uint32_t i, vlm_arg* out, uint32_t* temporaries) {
  if (i < 32 && (Z_TYPE_P(arg) == IS_ARRAY || Z_TYPE_P(arg) == IS_OBJECT) && Z_REFCOUNTED_P(arg) &&
      Z_REFCOUNT_P(arg) == 1)
    *temporaries |= 1u << i;
  return argument_to_engine(arg, out);
}

// From the bridge's call on, the engine's copy of a temporary is the only
// reference to it, as the engine's argument stack is: it goes when the
// engine lets go of it, in the middle of the call when an in-place
// conversion drops it. The call's frame keeps an empty array, or the object
// if it is still alive after the call, for a stack trace to show.
__attribute__((noinline)) void drop_temporaries(zval* args, uint32_t argc, uint32_t temporaries,
                                                zend_object** objects) {
  for (uint32_t i = 0; i < argc && i < 32; ++i) {
    if (!(temporaries & (1u << i))) continue;
    objects[i] = Z_TYPE(args[i]) == IS_OBJECT ? Z_OBJ(args[i]) : nullptr;
    zval_ptr_dtor(&args[i]);
    ZVAL_UNDEF(&args[i]);
  }
}

__attribute__((noinline)) void restore_temporaries(zval* args, uint32_t argc, uint32_t temporaries,
                                                   zend_object* const* objects) {
  for (uint32_t i = 0; i < argc && i < 32; ++i) {
    if (!(temporaries & (1u << i))) continue;
    if (!objects[i])
      ZVAL_EMPTY_ARRAY(&args[i]);
    else if (object_alive(objects[i]))
      ZVAL_OBJ_COPY(&args[i], objects[i]);
  }
}

// Gives back what the arguments converted so far hold, after a conversion failed.
__attribute__((noinline)) void drop_arguments(const vlm_arg* argv, uint32_t count) {
  for (uint32_t j = 0; j < count; ++j)
    if (argv[j].kind == VLM_VALUE) release(argv[j].value);
}

constexpr uint32_t kStackArgs = 16;

// The general road of a call: every argument described (vlm_arg), arrays
// and objects converted, temporaries given up for the call.
__attribute__((noinline)) void forward_described(const vlm_fn* fn, zval* args, uint32_t argc, zval* return_value) {
  vlm_arg on_stack[kStackArgs];
  vlm_arg* argv = argc <= kStackArgs ? on_stack : static_cast<vlm_arg*>(safe_emalloc(argc, sizeof(vlm_arg), 0));
  uint32_t temporaries = 0;
  enter_engine();
  for (uint32_t i = 0; i < argc; ++i) {
    zval* arg = &args[i];
    vlm_arg& a = argv[i];
    switch (Z_TYPE_P(arg)) {
      case IS_DOUBLE:
        a.kind = VLM_DOUBLE;
        a.dval = Z_DVAL_P(arg);
        continue;
      case IS_LONG:
        a.kind = VLM_LONG;
        a.lval = Z_LVAL_P(arg);
        continue;
      case IS_RESOURCE:
        if (owns_resource(Z_RES_P(arg)) && Z_RES_P(arg)->ptr) {
          a.kind = VLM_RESOURCE;
          a.value = static_cast<vlm_val*>(Z_RES_P(arg)->ptr);
          continue;
        }
        break;
      default:
        break;
    }
    if (!other_argument(arg, i, &a, &temporaries)) {
      drop_arguments(argv, i);
      if (argv != on_stack) efree(argv);
      leave_engine();
      return;
    }
  }
  zend_object* temporary_objects[32];
  if (temporaries) drop_temporaries(args, argc, temporaries, temporary_objects);
  vlm_outcome outcome;
  bridge->call(fn, argc, argv, &outcome);
  if (argv != on_stack) efree(argv);
  if (temporaries) restore_temporaries(args, argc, temporaries, temporary_objects);
  if (outcome.status == VLM_RETURNED && !outcome.value) {
    leave_engine();
    if (!php_bailed) {
      switch (outcome.kind) {
        case VLM_BOOL:
          ZVAL_BOOL(return_value, outcome.lval != 0);
          return;
        case VLM_DOUBLE:
          ZVAL_DOUBLE(return_value, outcome.dval);
          return;
        case VLM_LONG:
          ZVAL_LONG(return_value, outcome.lval);
          return;
        default:
          ZVAL_NULL(return_value);
          return;
      }
    }
    finish(outcome, return_value);
    return;
  }
  leave_and_finish(outcome, return_value);
}

// Reads one field of an engine record on its own: read together, the
// record's count, kind and reference flag would wait for the engine's recent
// narrow write of one of them.
template <class T>
inline T read_alone(const T& field) {
  return __atomic_load_n(&field, __ATOMIC_RELAXED);
}

// Gives back what the slots filled so far hold, for a call that takes the
// general road after all. The object slots hold no record: they are lent the
// set's own (which holds null or a number) for that.
__attribute__((noinline)) void abandon_filled(vlm_record** slots, uint32_t count, vlm_call_set& set,
                                              uint32_t borrowed, uint32_t objects) {
  for (uint32_t b = objects; b; b &= b - 1) {
    const unsigned i = static_cast<unsigned>(__builtin_ctz(b));
    slots[i] = set.args[i];
  }
  in_place.abandon(slots, count, &set, borrowed | objects);
}

// The engine still refers to these objects' engine objects after the call.
__attribute__((noinline)) void objects_used_after_call(zval* args, uint32_t objects) {
  for (uint32_t b = objects; b; b &= b - 1) crossings.used_after_call(Z_OBJ(args[__builtin_ctz(b)]));
}

// After a call in place: the result, read from the set's result record when
// it is a null, a number or a boolean.
__attribute__((always_inline)) inline void finish_in_place(int status, vlm_call_set& set, zval* return_value) {
  vlm_outcome outcome;
  if (status == VLM_RETURNED) [[likely]] {
    vlm_record* r = set.result;
    const uint8_t kind = read_alone(r->type);
    if (kind <= VLM_BOOL && read_alone(r->refcount) == 1 && !read_alone(r->is_ref)) [[likely]] {
      // Read in place, before anything else can run a call of this depth.
      const long lval = r->value.lval;
      const double dval = r->value.dval;
      r->type = VLM_NULL;
      leave_engine();
      if (!php_bailed) [[likely]] {
        switch (kind) {
          case VLM_BOOL:
            ZVAL_BOOL(return_value, lval != 0);
            return;
          case VLM_DOUBLE:
            ZVAL_DOUBLE(return_value, dval);
            return;
          case VLM_LONG:
            ZVAL_LONG(return_value, lval);
            return;
          default:
            ZVAL_NULL(return_value);
            return;
        }
      }
      outcome.status = VLM_RETURNED;
      outcome.value = nullptr;
      outcome.kind = kind;
      outcome.lval = lval;
      outcome.dval = dval;
      finish(outcome, return_value);
      return;
    }
    // Any other result is taken from the set.
    outcome.status = VLM_RETURNED;
    outcome.value = reinterpret_cast<vlm_val*>(r);
    set.result = nullptr;
  } else {
    bridge->call_outcome(status, &outcome);
  }
  leave_and_finish(outcome, return_value);
}

// The call of forward_in_place() with object arguments. The objects whose
// engine objects are up to date for the call are read by the engine without
// asking (object_read).
__attribute__((always_inline)) inline void call_with_objects(const vlm_fn* fn, zval* args, uint32_t argc, vlm_call_sets* sets,
                                                 vlm_call_set& set, vlm_record** slots,
                                                 ObjectSync::Record* const* records, uint32_t borrowed,
                                                 uint32_t objects, zval* return_value) {
  enter_engine();
  uint32_t fresh = 0;
  for (uint32_t b = objects; b; b &= b - 1) {
    const unsigned i = static_cast<unsigned>(__builtin_ctz(b));
    if (crossings.up_to_date_for_call(Z_OBJ(args[i]), *records[i])) fresh |= 1u << i;
  }
  ++sets->depth;
  uint32_t used = 0;
  const int status = in_place.call_objects(fn, slots, argc, &set, borrowed, objects, fresh, &used);
  --sets->depth;
  if (used) [[unlikely]]
    objects_used_after_call(args, used);
  finish_in_place(status, set, return_value);
}

// A call whose arguments are null, numbers, booleans, strings, module
// resources and objects, put in the engine's records of the call's depth in
// place; false, with nothing done, when an argument is of another kind (the
// general road takes the call then).
//
// An object goes in place when the script keeps it alive through the call
// (it is no temporary, which only the engine's copy may refer to) and it has
// an engine object already: the bridge passes that engine object, and when
// the call has returned the object is held for the engine if the engine still
// refers to it, as one that crossed would be.
__attribute__((always_inline)) inline bool forward_in_place(const vlm_fn* fn, zval* args, uint32_t argc,
                                                           vlm_call_sets* sets, zval* return_value) {
  vlm_call_set& set = sets->sets[sets->depth];
  if (!set.result) [[unlikely]]
    in_place.prepare(&set);
  vlm_record* slots[VLM_KEPT_ARGS];
  ObjectSync::Record* records[VLM_KEPT_ARGS];
  uint32_t borrowed = 0;
  uint32_t objects = 0;
  for (uint32_t i = 0; i < argc; ++i) {
    const zval* arg = &args[i];
    const zend_uchar type = Z_TYPE_P(arg);
    vlm_record* z = set.args[i];
    if (type == IS_DOUBLE) {
      z->value.dval = Z_DVAL_P(arg);
      z->type = VLM_DOUBLE;
    } else if (type == IS_RESOURCE) {
      zend_resource* res = Z_RES_P(arg);
      if (!owns_resource(res) || !res->ptr) [[unlikely]]
        goto general;
      // The engine value the PHP resource holds, with a reference for the call.
      z = static_cast<vlm_record*>(res->ptr);
      ++z->refcount;
      slots[i] = z;
      continue;
    } else if (type == IS_LONG) {
      z->value.lval = Z_LVAL_P(arg);
      z->type = VLM_LONG;
    } else if (type == IS_STRING) {
      // The engine counts string lengths in a signed 32-bit field.
      if (Z_STRLEN_P(arg) > static_cast<size_t>(INT32_MAX)) [[unlikely]]
        goto general;
      z->value.str.val = in_place.new_bytes(Z_STRVAL_P(arg), static_cast<unsigned>(Z_STRLEN_P(arg)));
      z->value.str.len = static_cast<int>(Z_STRLEN_P(arg));
      z->type = VLM_STRING;
    } else if (type == IS_NULL) {
      z->type = VLM_NULL;
    } else if (type == IS_FALSE || type == IS_TRUE) {
      z->value.lval = type == IS_TRUE;
      z->type = VLM_BOOL;
    } else if (type == IS_OBJECT) {
      zend_object* obj = Z_OBJ_P(arg);
      ObjectSync::Record* r;
      if (GC_REFCOUNT(obj) <= 1 || !(r = crossings.passing(obj))) [[unlikely]]
        goto general;
      records[i] = r;
      slots[i] = reinterpret_cast<vlm_record*>(r->twin);
      objects |= 1u << i;
      continue;
    } else {
    general:
      if (i) abandon_filled(slots, i, set, borrowed, objects);
      return false;
    }
    slots[i] = z;
    borrowed |= 1u << i;
  }
  if (objects) {
    call_with_objects(fn, args, argc, sets, set, slots, records, borrowed, objects, return_value);
    return true;
  }
  enter_engine();
  ++sets->depth;
  const int status = in_place.call(fn, slots, argc, &set, borrowed);
  --sets->depth;
  finish_in_place(status, set, return_value);
  return true;
}

ZEND_FUNCTION(velmora_forward) {
  const uint32_t argc = ZEND_NUM_ARGS();
  zval* args = ZEND_CALL_ARG(execute_data, 1);
  const vlm_fn* fn = module_function(EX(func));
  vlm_call_sets* sets = in_place.sets;
  if (argc <= VLM_KEPT_ARGS && sets->depth < VLM_KEPT_DEPTHS &&
      forward_in_place(fn, args, argc, sets, return_value)) [[likely]]
    return;
  forward_described(fn, args, argc, return_value);
}

std::string lower_case(std::string_view name) {
  std::string key(name);
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return key;
}

// Each module function is a forwarder of the same name, which knows the
// module function it calls from the start: a call looks up no name.
void register_functions() {
  uint32_t count = bridge->function_count();
  std::vector<uint32_t> offered;  // the module's index of each forwarder
  forwarders.reserve(count + 1);
  for (uint32_t i = 0; i < count; ++i) {
    vlm_text name = bridge->function_name(i);
    std::string key = lower_case(std::string_view(name.data, name.size));
    if (zend_hash_str_exists(CG(function_table), key.data(), key.size()) || !bridge->function_at(i)) {
      php_error_docref(nullptr, E_CORE_WARNING, "VelmoraPHP: function %.*s() already exists; not offered",
                       static_cast<int>(name.size), name.data);
      continue;
    }
    zend_function_entry entry{};
    entry.fname = pestrndup(name.data, name.size, 1);
    entry.handler = zif_velmora_forward;
    entry.arg_info = reinterpret_cast<const zend_internal_arg_info*>(arginfo_forward);
    entry.num_args = 0;
    entry.flags = 0;
    forwarders.push_back(entry);
    offered.push_back(i);
  }
  forwarders.push_back(zend_function_entry{});
  zend_register_functions(nullptr, forwarders.data(), nullptr, MODULE_PERSISTENT);
  function_slot = zend_get_resource_handle("VelmoraPHP");
  for (size_t k = 0; k < offered.size(); ++k) {
    std::string key = lower_case(forwarders[k].fname);
    auto* f = static_cast<zend_function*>(zend_hash_str_find_ptr(CG(function_table), key.data(), key.size()));
    if (!f || f->type != ZEND_INTERNAL_FUNCTION) continue;
    const vlm_fn* fn = bridge->function_at(offered[k]);
    if (function_slot >= 0)
      f->internal_function.reserved[function_slot] = const_cast<vlm_fn*>(fn);
    else
      resolved.emplace(f, fn);
  }
}

// The module's entry in php's registry carries the module's own version
// text, or none (phpversion() then answers false), as the module declares.
void show_module_version() {
  auto* entry = static_cast<zend_module_entry*>(zend_hash_str_find_ptr(&module_registry, "velmoraphp", 10));
  if (!entry) return;
  vlm_text version = bridge->module_version();
  entry->version = version.data ? pestrndup(version.data, version.size, 1) : NO_VERSION_YET;
}

bool constant_exists(const std::string& name) { return zend_get_constant_str(name.data(), name.size()) != nullptr; }

void register_constant(const std::string& name, const vlm_constant& c, int module_number) {
  if (constant_exists(name)) return;
  switch (c.kind) {
    case VLM_LONG:
      zend_register_long_constant(name.data(), name.size(), c.lval, CONST_PERSISTENT, module_number);
      break;
    case VLM_DOUBLE:
      zend_register_double_constant(name.data(), name.size(), c.dval, CONST_PERSISTENT, module_number);
      break;
    case VLM_BOOL:
      zend_register_bool_constant(name.data(), name.size(), c.lval != 0, CONST_PERSISTENT, module_number);
      break;
    case VLM_STRING:
      zend_register_stringl_constant(name.data(), name.size(), c.sval.data, c.sval.size,
                                     CONST_PERSISTENT, module_number);
      break;
    default:
      zend_register_null_constant(name.data(), name.size(), CONST_PERSISTENT, module_number);
      break;
  }
}

// Constants keep their exact names. PHP 8 has no case-insensitive constants
// of its own making, so one that the engine would find in any case is also
// offered in lower and in upper case.
void register_constants(int module_number) {
  uint32_t count = bridge->constant_count();
  for (uint32_t i = 0; i < count; ++i) {
    vlm_constant c{};
    if (!bridge->constant_at(i, &c)) continue;
    std::string name(c.name.data, c.name.size);
    register_constant(name, c, module_number);
    if (!c.case_sensitive) {
      std::string lower = name, upper = name;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      register_constant(lower, c, module_number);
      register_constant(upper, c, module_number);
    }
  }
}

}  // namespace

PHP_INI_BEGIN()
PHP_INI_ENTRY("velmora_host.engine", "", PHP_INI_SYSTEM, nullptr)
PHP_INI_ENTRY("velmora_host.bridge", "", PHP_INI_SYSTEM, nullptr)
PHP_INI_ENTRY("velmora_host.module", "", PHP_INI_SYSTEM, nullptr)
PHP_INI_ENTRY("velmora_host.test", "0", PHP_INI_SYSTEM, nullptr)
PHP_INI_ENTRY("velmora_host.test_report", "0", PHP_INI_SYSTEM, nullptr)
PHP_INI_END()

PHP_MINIT_FUNCTION(VelmoraPHP) {
  (void)type;
  REGISTER_INI_ENTRIES();
  std::string error;
  if (!load(error)) {
    startup_failure(error);
    return FAILURE;
  }
  register_functions();
  register_constants(module_number);
  show_module_version();
  register_module_resource_types();
  test_mode = zend_ini_long(const_cast<char*>("velmora_host.test"), sizeof("velmora_host.test") - 1, 0) != 0;
  if (test_mode) zend_register_functions(nullptr, test_functions, nullptr, MODULE_PERSISTENT);
  return SUCCESS;
}

PHP_MSHUTDOWN_FUNCTION(VelmoraPHP) {
  (void)type;
  (void)module_number;
  if (bridge) bridge->stop();
  bridge = nullptr;
  if (space_environ) *space_environ = nullptr;
  UNREGISTER_INI_ENTRIES();
  return SUCCESS;
}

PHP_RINIT_FUNCTION(VelmoraPHP) {
  (void)type;
  (void)module_number;
  php_bailed = false;
  in_request_shutdown = false;
  if (bridge) bridge->request_begin();
  return SUCCESS;
}

PHP_RSHUTDOWN_FUNCTION(VelmoraPHP) {
  (void)type;
  (void)module_number;
  if (!bridge) return SUCCESS;
  in_request_shutdown = true;
  // Resources the script still holds are released here, newest first, then
  // whatever else the request left; a destructor's error is reported and the
  // rest of the release goes on.
  vlm_engine_stats before{};
  bridge->stats(&before);
  // The engine objects standing for script objects let go of what their
  // properties hold first, so that what the script held goes as it held it.
  crossings.empty_all();
  release_all_resources();
  end_request_objects();
  vlm_request_report report{};
  bridge->request_end(&report);
  release_held_objects();
  in_request_shutdown = false;
  php_bailed = false;
  if (test_mode &&
      zend_ini_long(const_cast<char*>("velmora_host.test_report"), sizeof("velmora_host.test_report") - 1, 0)) {
    php_printf("[velmora] request end: %zu resource(s) released, %zu engine block(s) leaked\n",
               before.live_resources, report.leaked_blocks);
  }
  return SUCCESS;
}

PHP_MINFO_FUNCTION(VelmoraPHP) {
  (void)zend_module;
  DISPLAY_INI_ENTRIES();
}

bool shutting_down() { return in_request_shutdown; }

// ---- outcomes ----

void resume_bailout() {
  php_bailed = false;
  zend_bailout();
}

namespace {

void throw_engine_exception(const vlm_outcome& outcome) {
  zend_class_entry* ce = nullptr;
  if (outcome.exception_class.size) {
    zend_string* key = zend_string_init(outcome.exception_class.data, outcome.exception_class.size, 0);
    ce = zend_lookup_class_ex(key, nullptr, ZEND_FETCH_CLASS_NO_AUTOLOAD);
    zend_string_release(key);
  }
  if (!ce || !instanceof_function(ce, zend_ce_throwable) || (ce->ce_flags & ZEND_ACC_EXPLICIT_ABSTRACT_CLASS))
    ce = zend_ce_exception;
  std::string message(outcome.exception_message.data ? outcome.exception_message.data : "",
                      outcome.exception_message.size);
  zend_throw_exception(ce, message.c_str(), outcome.exception_code);
}

// Shows an engine fatal error the way php shows its own: at request end the
// rest of the release must still run, so the bailout is caught there.
// During request shutdown the fatal error is reported and its bailout caught
// here, so that the rest of the shutdown still runs.
__attribute__((noinline)) void report_fatal_in_shutdown(const char* data, int size) {
  zend_try { zend_error(E_ERROR, "%.*s", size, data); }
  zend_end_try();
}

void raise_fatal(const vlm_outcome& outcome) {
  int size = static_cast<int>(outcome.fatal_message.size);
  const char* data = outcome.fatal_message.data ? outcome.fatal_message.data : "";
  // The engine reports a fatal error and nothing of an exception the script
  // left pending before it (php would report that exception first).
  zend_clear_exception();
  if (in_request_shutdown) {
    report_fatal_in_shutdown(data, size);
    return;
  }
  zend_error_noreturn(E_ERROR, "%.*s", size, data);
}

}  // namespace

void finish(vlm_outcome& outcome, zval* return_value) {
  if (php_bailed) {
    if (outcome.status == VLM_RETURNED && outcome.value) {
      vlm_outcome ignored{};
      bridge->release(outcome.value, &ignored);
    }
    resume_bailout();
  }
  switch (outcome.status) {
    case VLM_RETURNED: {
      if (vlm_val* value = outcome.value) {
        if (!from_engine_owned(value, return_value)) ZVAL_NULL(return_value);
        return;
      }
      switch (outcome.kind) {
        case VLM_LONG:
          ZVAL_LONG(return_value, outcome.lval);
          return;
        case VLM_DOUBLE:
          ZVAL_DOUBLE(return_value, outcome.dval);
          return;
        case VLM_BOOL:
          ZVAL_BOOL(return_value, outcome.lval != 0);
          return;
        default:
          ZVAL_NULL(return_value);
          return;
      }
    }
    case VLM_THREW:
      throw_engine_exception(outcome);
      return;
    case VLM_FATAL:
      raise_fatal(outcome);
      return;
    case VLM_NO_FUNCTION:
      zend_throw_error(nullptr, "Call to undefined function %s()", get_active_function_name());
      return;
    default:
      php_error_docref(nullptr, E_WARNING, "the module cannot be called outside a request");
      return;
  }
}

void leave_and_finish(vlm_outcome& outcome, zval* return_value) {
  if (outcome.status == VLM_RETURNED) {
    leave_engine();
    finish(outcome, return_value);
    return;
  }
  // The outcome's texts belong to the bridge, and leaving may make further
  // bridge calls; they are copied first, into request memory, which php
  // reclaims even when a fatal error leaves this frame.
  zend_string* held[3] = {nullptr, nullptr, nullptr};
  auto hold = [&](vlm_text& t, int slot) {
    held[slot] = zend_string_init(t.data ? t.data : "", t.size, 0);
    t = text(held[slot]);
  };
  if (outcome.status == VLM_THREW) {
    hold(outcome.exception_class, 0);
    hold(outcome.exception_message, 1);
  } else if (outcome.status == VLM_FATAL) {
    hold(outcome.fatal_message, 2);
  }
  leave_engine();
  finish(outcome, return_value);
  for (zend_string* s : held)
    if (s) zend_string_release(s);
}

void report(vlm_outcome& outcome) {
  switch (outcome.status) {
    case VLM_THREW:
      if (in_request_shutdown) {
        php_error_docref(nullptr, E_WARNING, "exception while releasing a resource at request end: %.*s",
                         static_cast<int>(outcome.exception_message.size), outcome.exception_message.data);
      } else {
        throw_engine_exception(outcome);
      }
      return;
    case VLM_FATAL:
      raise_fatal(outcome);
      return;
    default:
      return;
  }
}

void release(vlm_val* value) {
  vlm_outcome outcome{};
  bridge->release(value, &outcome);
  report(outcome);
}

}  // namespace vlm::php

zend_module_entry VelmoraPHP_module_entry = {
    STANDARD_MODULE_HEADER,
    "VelmoraPHP",
    nullptr,
    vlm::php::PHP_MINIT(VelmoraPHP),
    vlm::php::PHP_MSHUTDOWN(VelmoraPHP),
    vlm::php::PHP_RINIT(VelmoraPHP),
    vlm::php::PHP_RSHUTDOWN(VelmoraPHP),
    vlm::php::PHP_MINFO(VelmoraPHP),
    NO_VERSION_YET,  // the module's own, set at start-up
    STANDARD_MODULE_PROPERTIES,
};

ZEND_GET_MODULE(VelmoraPHP)
