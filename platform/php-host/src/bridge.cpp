// The bridge: lives in the engine stand-in's link namespace and gives the PHP
// extension a plain C view of the engine (bridge.h). It is also the engine's
// script world and event sink, answering both through the extension's
// callbacks, so that classes, objects and methods are the system php's own.
#include "bridge.h"

#include <engine/host.h>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace engine = vlm::engine;

const vlm_host_ops* php_ops = nullptr;

// The PHP side's callbacks as the bridge makes them. Script code may run in
// any of them and change the PHP objects behind engine objects, so each
// begins a new epoch, which ends what the PHP side said was up to date for a
// call in place (Twin::fresh).
std::uint64_t epoch = 1;

template <auto Op, class F>
struct Callback;
template <auto Op, class R, class... A>
struct Callback<Op, R (*)(A...)> {
  static R call(A... a) {
    ++epoch;
    return (php_ops->*Op)(a...);
  }
};
#define VLM_CALLBACK(name) Callback<&vlm_host_ops::name, decltype(vlm_host_ops::name)>::call
const vlm_host_ops host_calls = {
    VLM_CALLBACK(message),        VLM_CALLBACK(output),          VLM_CALLBACK(find_class),
    VLM_CALLBACK(precision),      VLM_CALLBACK(recoverable),     VLM_CALLBACK(exception_pending),
    VLM_CALLBACK(drop_exception), VLM_CALLBACK(script_resource_id), VLM_CALLBACK(calling_scope),
    VLM_CALLBACK(call_method),    VLM_CALLBACK(call_function),   VLM_CALLBACK(drop_token),
    VLM_CALLBACK(object_unused),  VLM_CALLBACK(object_read),
};
#undef VLM_CALLBACK
const vlm_host_ops* host = &host_calls;
zend_module_entry* module = nullptr;
int module_number = 0;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

vlm_text text(std::string_view s) { return vlm_text{s.data(), s.size()}; }
std::string_view view(vlm_text t) { return t.data ? std::string_view(t.data, t.size) : std::string_view(); }

vlm_val* out(zval* v) { return reinterpret_cast<vlm_val*>(v); }
zval* in(vlm_val* v) { return reinterpret_cast<zval*>(v); }
const zval* in(const vlm_val* v) { return reinterpret_cast<const zval*>(v); }

// ---- messages ----

std::string last_fatal;

class Sink : public engine::EventSink {
 public:
  bool handled(int level, std::string_view text) override {
    (void)level;
    return host->recoverable(::text(text)) != 0;
  }
  void message(int level, std::string_view text) override {
    if (engine::is_fatal_level(level)) last_fatal.assign(text);
    host->message(level, ::text(text));
  }
  void output(std::string_view text) override { host->output(::text(text)); }
};
Sink sink;

// ---- objects standing for PHP objects ----

std::unordered_map<void*, zval*> twins;  // PHP object -> engine object (one reference held)

// The engine objects standing for PHP objects, by handle: the PHP object
// (null once it is gone: the engine object is then kept, one reference, to
// the request's end, so that an address the module kept never dangles), and
// how many property values of such engine objects refer to it.
//
// Those property values stand for the PHP objects' own properties, which php
// counts on its side: an engine object that only they refer to is in use by
// nothing in the engine (token_in_use, object_unused). The count follows
// every change the bridge makes to such an object's properties (object_sync,
// token_clear); the engine writes none of them.
struct Twin {
  zval* value = nullptr;
  void* token = nullptr;
  uint32_t property_refs = 0;
  // The value a call in place passes it as (call_in_place_objects), made when
  // first needed and kept, one reference the bridge's own, as a PHP resource
  // keeps its engine value: a call adds one reference to it, the engine
  // releases that one after the call, and nothing is made or destroyed.
  zval* argument = nullptr;
  // The epoch in which the engine may read it without announcing the read:
  // the PHP side made it up to date for the call in place that is running.
  std::uint64_t fresh = 0;
};
std::vector<Twin> by_handle;  // index: engine object handle

Twin* twin_at(zend_object_handle handle) {
  return handle < by_handle.size() && by_handle[handle].value ? &by_handle[handle] : nullptr;
}

// The engine object standing for a PHP object that a value is, or null.
Twin* twin_of_value(const zval* v);
vlm_val* copy(const vlm_val* value);

// Values kept as a director keeps its script object (for tests).
struct Kept {
  zval* value = nullptr;
  bool counted = false;
};
std::vector<Kept> kept_values;

// Engine objects standing for PHP objects tell the PHP side when the engine
// lets go of its last reference to one, besides the bridge's own and those
// of such objects' properties, and when the engine is about to read one's
// properties, which the PHP side makes then.
zend_object_handlers twin_handlers;
zend_object_handler_fn std_add_ref = nullptr;
zend_object_handler_fn std_del_ref = nullptr;
zend_object_get_properties_t std_get_properties = nullptr;

Twin* twin_of_value(const zval* v) {
  return v->type == IS_OBJECT && v->value.obj.handlers == &twin_handlers ? twin_at(v->value.obj.handle) : nullptr;
}

// Whether anything in the engine refers to the engine object besides the
// bridge and the properties of engine objects standing for PHP objects.
bool in_use(const Twin& t) {
  if (t.value->refcount__gc > 1) return true;
  std::uint32_t own = 1 + t.property_refs;
  if (t.argument) {
    if (t.argument->refcount__gc > 1) return true;
    ++own;
  }
  return engine::object_refcount(t.value->value.obj.handle) > own;
}

// Lets go of the value kept for calls in place: one that something else
// refers to (a function kept its argument) is left to it.
void drop_argument(Twin& t) {
  zval* a = t.argument;
  if (!a) return;
  t.argument = nullptr;
  if (a->refcount__gc > 1)
    --a->refcount__gc;
  else
    engine::release(a);
}

// References the engine made to such objects: a call in place during which
// none was made leaves its objects used as before.
std::uint64_t twin_refs_made = 0;

void twin_add_ref(zval* object) {
  ++twin_refs_made;
  std_add_ref(object);
}

void twin_del_ref(zval* object) {
  const zend_object_handle handle = object->value.obj.handle;
  std_del_ref(object);
  Twin* t = twin_at(handle);
  if (!t || !t->token || !engine::object_alive(handle) || in_use(*t)) return;
  host->object_unused(t->token);
}

HashTable* twin_get_properties(zval* object) {
  if (Twin* t = twin_at(object->value.obj.handle); t && t->token && t->fresh != epoch) host->object_read(t->token);
  return std_get_properties(object);
}

// The property table of an engine object as it stands, without announcing a
// read: the bridge's own work on it.
HashTable* own_properties(zval* object) {
  if (object->value.obj.handlers == &twin_handlers) return std_get_properties(object);
  return object->value.obj.handlers && object->value.obj.handlers->get_properties
             ? object->value.obj.handlers->get_properties(object)
             : nullptr;
}

void* token_of(const zval* object) {
  if (!object || object->type != IS_OBJECT) return nullptr;
  Twin* t = twin_at(object->value.obj.handle);
  return t ? t->token : nullptr;
}

bool orphaned(const zval* object) {
  if (!object || object->type != IS_OBJECT) return false;
  Twin* t = twin_at(object->value.obj.handle);
  return t && !t->token;
}

// A property value of an engine object standing for a PHP object comes or
// goes.
void count_property(const zval* value) {
  if (Twin* t = twin_of_value(value)) ++t->property_refs;
}
void uncount_property(const zval* value) {
  if (Twin* t = twin_of_value(value); t && t->property_refs) --t->property_refs;
}
void uncount_properties(HashTable* props) {
  HashPosition pos;
  void* data = nullptr;
  for (zend_hash_internal_pointer_reset_ex(props, &pos); zend_hash_get_current_data_ex(props, &data, &pos) == SUCCESS;
       zend_hash_move_forward_ex(props, &pos))
    uncount_property(*static_cast<zval**>(data));
}

// ---- resources of the PHP side ----

std::deque<std::string> foreign_names;
std::unordered_map<std::string, int> foreign_types;  // type name -> engine list id
std::vector<bool> foreign_ids;  // by engine list id: a type of the PHP side

void foreign_dtor(zend_rsrc_list_entry* entry) {
  if (entry && entry->ptr) host->drop_token(entry->ptr);
}

int foreign_type(std::string_view name) {
  std::string key(name);
  if (auto found = foreign_types.find(key); found != foreign_types.end()) return found->second;
  foreign_names.emplace_back(key);
  int id = zend_register_list_destructors_ex(foreign_dtor, nullptr, foreign_names.back().c_str(), 0);
  foreign_types.emplace(key, id);
  if (id > 0) {
    if (static_cast<size_t>(id) >= foreign_ids.size()) foreign_ids.resize(static_cast<size_t>(id) + 1);
    foreign_ids[static_cast<size_t>(id)] = true;
  }
  return id;
}

// ---- the script world ----

class World : public engine::ScriptWorld {
 public:
  zend_class_entry** lookup_class(std::string_view name) override {
    std::string key = lower(name);
    // The engine's own classes stand for PHP's classes of those names.
    if (key == "stdclass") return builtin(std_class_, engine::std_class());
    if (key == "exception") return builtin(exception_class_, engine::exception_class());
    if (auto found = classes_.find(key); found != classes_.end()) return &found->second->entry;
    vlm_class_desc desc{};
    if (!host->find_class(text(name), &desc)) return nullptr;
    // Copy what the description holds before the parent's lookup replaces it.
    std::string declared(view(desc.name));
    std::string parent_name(view(desc.parent));
    std::vector<std::string> methods;
    std::vector<uint32_t> method_flags;
    for (uint32_t i = 0; i < desc.method_count; ++i) {
      methods.emplace_back(view(desc.methods[i]));
      method_flags.push_back(desc.method_flags ? desc.method_flags[i] : uint32_t{VLM_METHOD_PUBLIC});
    }
    const zend_uint flags = desc.flags;
    zend_class_entry* parent = nullptr;
    if (!parent_name.empty()) {
      zend_class_entry** found = lookup_class(parent_name);
      if (found) parent = *found;
    }
    // A class found under another spelling is the same class.
    std::string declared_key = lower(declared);
    if (auto found = classes_.find(declared_key); found != classes_.end()) {
      classes_.emplace(key, found->second);
      return &found->second->entry;
    }
    auto slot = std::make_shared<Slot>();
    slot->entry = engine::create_class(declared, parent);
    slot->entry->ce_flags = flags;
    for (size_t i = 0; i < methods.size(); ++i) engine::add_method(slot->entry, methods[i], method_flags[i]);
    classes_.emplace(declared_key, slot);
    if (key != declared_key) classes_.emplace(key, slot);
    made_.push_back(slot);
    return &slot->entry;
  }

  long precision() override { return host->precision(); }
  bool exception_pending() override { return host->exception_pending() != 0; }
  void drop_exception() override { host->drop_exception(); }

  long resource_id(long engine_id) override {
    if (engine_id < 0) return -engine_id;  // a closed resource of the script's
    int type = -1;
    void* record = _zend_list_find(static_cast<int>(engine_id), &type);
    const bool foreign = record && type > 0 && static_cast<size_t>(type) < foreign_ids.size() &&
                         foreign_ids[static_cast<size_t>(type)];
    return host->script_resource_id(engine_id, foreign ? record : nullptr);
  }

  zend_class_entry* calling_scope() override {
    vlm_text name{};
    if (!host->calling_scope(&name)) return nullptr;
    zend_class_entry** ce = lookup_class(view(name));
    return ce ? *ce : nullptr;
  }

  int call_method(zval* object, zend_function* method, std::span<zval* const> args, zval** result) override {
    const char* name = method && method->common.function_name ? method->common.function_name : "";
    if (orphaned(object)) {
      engine::report(engine::kWarning, "Invalid callback " + std::string(engine::class_name(engine::object_class(object))) +
                                           "::" + name + ", the script object it stood for no longer exists");
      return FAILURE;
    }
    vlm_val* back = nullptr;
    int status = host->call_method(token_of(object), out(object), text(name), static_cast<uint32_t>(args.size()),
                                   reinterpret_cast<vlm_val* const*>(args.data()), &back);
    if (back) *result = in(back);
    return status == 0 ? SUCCESS : FAILURE;
  }

  int call_function(std::string_view name, std::span<zval* const> args, zval** result) override {
    vlm_val* back = nullptr;
    int status = host->call_function(text(name), static_cast<uint32_t>(args.size()),
                                     reinterpret_cast<vlm_val* const*>(args.data()), &back);
    if (back) *result = in(back);
    return status == 0 ? SUCCESS : FAILURE;
  }

  // The script's objects run their destructors in php, when php lets them
  // go; the engine's objects standing for them, or copied out to php, never
  // run one of their own.
  void destruct(zval*, zend_function*) override {}

  // The classes made for this request die with it.
  void end_request() {
    classes_.clear();
    for (auto& slot : made_) engine::destroy_class(slot->entry);
    made_.clear();
  }

 private:
  struct Slot {
    zend_class_entry* entry = nullptr;
  };
  static zend_class_entry** builtin(zend_class_entry*& slot, zend_class_entry* ce) {
    slot = ce;
    return &slot;
  }
  std::unordered_map<std::string, std::shared_ptr<Slot>> classes_;
  std::vector<std::shared_ptr<Slot>> made_;
  zend_class_entry* std_class_ = nullptr;
  zend_class_entry* exception_class_ = nullptr;
};
World world;

// ---- outcomes ----

struct OutcomeText {
  std::string exception_class, exception_message, fatal_message;
};
OutcomeText outcome_text;

zval* exception_property(zval* ex, std::string_view name) {
  std::string mangled = std::string("\0*\0", 3) + std::string(name);
  if (zval* v = engine::get_property(ex, mangled)) return v;
  return engine::get_property(ex, name);
}

void describe_exception(zval* ex, vlm_outcome* o) {
  o->status = VLM_THREW;
  outcome_text.exception_class.assign(engine::class_name(engine::object_class(ex)));
  outcome_text.exception_message.clear();
  o->exception_code = 0;
  if (zval* message = exception_property(ex, "message"); message && message->type == IS_STRING)
    outcome_text.exception_message.assign(message->value.str.val, static_cast<size_t>(message->value.str.len));
  if (zval* code = exception_property(ex, "code"); code && code->type == IS_LONG) o->exception_code = code->value.lval;
  o->exception_class = text(outcome_text.exception_class);
  o->exception_message = text(outcome_text.exception_message);
}

void fatal(vlm_outcome* o, std::string_view message) {
  o->status = VLM_FATAL;
  outcome_text.fatal_message.assign(message);
  o->fatal_message = text(outcome_text.fatal_message);
}

// Engine calls running (from the PHP side), nested ones included.
int calls_running() { return engine::call_sets().depth; }

// An exception left pending by a destructor is taken here; one left pending
// in the middle of an engine call stays the call's.
//
// An engine exception standing for the script's own exception (still pending
// on the PHP side) is dropped: the script's exception goes on as it is, and
// one the module threw over it takes it as its previous there.
bool take_pending_exception(vlm_outcome* o) {
  zval* ex = executor_globals.exception;
  if (!ex) return false;
  executor_globals.exception = nullptr;
  const bool standin = engine::stands_for_script_exception(ex);
  if (!standin) describe_exception(ex, o);
  engine::release(ex);
  return !standin;
}

// ---- the core library's test interface, found in the module's namespace ----

struct CoreTest {
  bool available = false;
  void (*reset)() = nullptr;
  int (*fail_next)(const char*, const char*, int) = nullptr;
  void (*clear_faults)() = nullptr;
  int (*pending_faults)() = nullptr;
  void (*log_enable)(int) = nullptr;
  void (*log_clear)() = nullptr;
  int (*log_count)() = nullptr;
  const char* (*log_name)(int) = nullptr;
  int (*log_failed)(int) = nullptr;
  int (*log_text_count)(int) = nullptr;
  const char* (*log_text)(int, int, int*) = nullptr;
  long long (*live)(const char*) = nullptr;
  long long (*created)(const char*) = nullptr;
  long long (*released)(const char*) = nullptr;
};
CoreTest core;

template <class F>
void bind(void* lib, F& fn, const char* name, bool& all) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  if (!fn) all = false;
}

void find_core_test() {
  void* lib = dlopen("libVelmoraC.so", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return;
  bool all = true;
  bind(lib, core.reset, "QVX_TestReset", all);
  bind(lib, core.fail_next, "QVX_TestFailNext", all);
  bind(lib, core.clear_faults, "QVX_TestClearFaults", all);
  bind(lib, core.pending_faults, "QVX_TestPendingFaults", all);
  bind(lib, core.log_enable, "QVX_TestLogEnable", all);
  bind(lib, core.log_clear, "QVX_TestLogClear", all);
  bind(lib, core.log_count, "QVX_TestLogCount", all);
  bind(lib, core.log_name, "QVX_TestLogName", all);
  bind(lib, core.log_failed, "QVX_TestLogFailed", all);
  bind(lib, core.log_text_count, "QVX_TestLogTextCount", all);
  bind(lib, core.log_text, "QVX_TestLogText", all);
  bind(lib, core.live, "QVX_TestLiveHandles", all);
  bind(lib, core.created, "QVX_TestCreatedHandles", all);
  bind(lib, core.released, "QVX_TestReleasedHandles", all);
  core.available = all;
  dlclose(lib);
}

// ---- the module's tables ----

std::vector<std::string> function_names;
std::vector<const engine::Function*> functions;  // by index of the module's table
std::vector<std::string> resource_type_names;
std::vector<int> resource_type_ids;  // the engine's list ids of those types

struct ConstantRecord {
  std::string name;
  int kind = VLM_NULL;
  long lval = 0;
  double dval = 0;
  std::string sval;
  bool case_sensitive = true;
};
std::vector<ConstantRecord> constants;

bool read_constant(const std::string& name, zval* result) {
  *result = zval_used_for_init;
  return zend_get_constant(name.c_str(), static_cast<unsigned>(name.size()), result) != 0;
}

bool same_scalar(const zval& a, const zval& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case IS_LONG:
    case IS_BOOL:
      return a.value.lval == b.value.lval;
    case IS_DOUBLE:
      return std::memcmp(&a.value.dval, &b.value.dval, sizeof(double)) == 0;
    case IS_STRING:
      return a.value.str.len == b.value.str.len &&
             std::memcmp(a.value.str.val, b.value.str.val, static_cast<size_t>(a.value.str.len)) == 0;
    default:
      return true;
  }
}

void collect_constants(int number) {
  for (const std::string& name : engine::module_constants(number)) {
    zval value;
    if (!read_constant(name, &value)) continue;
    ConstantRecord c;
    c.name = name;
    switch (value.type) {
      case IS_LONG:
        c.kind = VLM_LONG;
        c.lval = value.value.lval;
        break;
      case IS_BOOL:
        c.kind = VLM_BOOL;
        c.lval = value.value.lval;
        break;
      case IS_DOUBLE:
        c.kind = VLM_DOUBLE;
        c.dval = value.value.dval;
        break;
      case IS_STRING:
        c.kind = VLM_STRING;
        c.sval.assign(value.value.str.val, static_cast<size_t>(value.value.str.len));
        break;
      default:
        c.kind = VLM_NULL;
        break;
    }
    // The engine finds a case-insensitive constant under any spelling; one
    // that answers under another spelling with the same value is taken as
    // such.
    std::string other = lower(name);
    if (other == name)
      for (char& ch : other) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    zval probe;
    if (other != name && read_constant(other, &probe)) {
      c.case_sensitive = !same_scalar(value, probe);
      engine::destroy_contents(&probe);
    }
    engine::destroy_contents(&value);
    constants.push_back(std::move(c));
  }
}

// ---- the core's test clock and iterator producers ----

// The core's own types, as its flat interface declares them.
struct QVX_Iterator_s;
using QVX_Iterator = QVX_Iterator_s*;
struct QVX_exception_s;
using QVX_exception_ = QVX_exception_s*;

struct QVX_Filter_s;
using QVX_Filter = QVX_Filter_s*;
struct QVX_UString_s;
using QVX_UString = QVX_UString_s*;

struct CoreExtras {
  bool clock = false;
  bool iterators = false;
  bool sinks = false;
  void (*set_clock)(long long) = nullptr;
  void (*use_system_clock)() = nullptr;
  QVX_exception_ (*make_int_iterator)(const int32_t*, int, QVX_Iterator*) = nullptr;
  QVX_exception_ (*make_record_iterator)(const void*, int, int, QVX_Iterator*) = nullptr;
  QVX_exception_ (*destroy_iterator)(QVX_Iterator) = nullptr;
  const char* (*message)(QVX_exception_) = nullptr;
  QVX_exception_ (*memory_sink)(QVX_Filter*) = nullptr;
  QVX_exception_ (*file_filter)(QVX_UString, int32_t, QVX_Filter*) = nullptr;
  QVX_exception_ (*destroy_filter)(QVX_Filter) = nullptr;
  QVX_exception_ (*make_string)(const char*, int, int, QVX_UString*) = nullptr;
  QVX_exception_ (*destroy_string)(QVX_UString) = nullptr;
};
CoreExtras extras;

void find_core_extras() {
  void* lib = dlopen("libVelmoraC.so", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return;
  bool clock = true, iterators = true;
  bind(lib, extras.set_clock, "QVX_TestSetClock", clock);
  bind(lib, extras.use_system_clock, "QVX_TestUseSystemClock", clock);
  bind(lib, extras.make_int_iterator, "QVX_TestMakeIntIterator", iterators);
  bind(lib, extras.make_record_iterator, "QVX_TestMakeRecordIterator", iterators);
  bind(lib, extras.destroy_iterator, "QVX_IteratorDestroy", iterators);
  bind(lib, extras.message, "QVX_GetMessage", iterators);
  bool sinks = iterators;
  bind(lib, extras.memory_sink, "QVX_FilterCreateMemorySink", sinks);
  bind(lib, extras.file_filter, "QVX_FilterCreateFileFilter", sinks);
  bind(lib, extras.destroy_filter, "QVX_FilterDestroy", sinks);
  bind(lib, extras.make_string, "QVX_UStringCreateFromCharString", sinks);
  bind(lib, extras.destroy_string, "QVX_UStringDestroy", sinks);
  extras.clock = clock;
  extras.iterators = iterators;
  extras.sinks = sinks;
  dlclose(lib);
}

// The list id the module registered for "_p_QVX_Iterator"; 0 when none.
int iterator_list_id = 0;

int core_set_clock(int fixed, long long unix_seconds) {
  if (!extras.clock) return 0;
  if (fixed)
    extras.set_clock(unix_seconds);
  else
    extras.use_system_clock();
  return 1;
}

std::string iterator_error;

vlm_val* refuse_iterator(vlm_text* error, std::string_view why) {
  iterator_error.assign(why);
  if (error) *error = text(iterator_error);
  return nullptr;
}

// The module's resource record.
struct ModuleRecord {
  void* ptr;
  int newobject;
};

// The resource the module would make for a bare core handle: a record from
// the engine's allocator owning a heap cell that holds the handle. `destroy`
// releases the handle when no resource could be made.
template <class Handle, class Destroy>
vlm_val* box_handle(Handle handle, int list_id, Destroy destroy, vlm_text* error) {
  auto* record = static_cast<ModuleRecord*>(_emalloc(sizeof(ModuleRecord)));
  record->ptr = new Handle(handle);
  record->newobject = 1;
  zval* v = engine::new_value();
  if (zend_register_resource(v, record, list_id) <= 0) {
    delete static_cast<Handle*>(record->ptr);
    _efree(record);
    engine::release(v);
    destroy(handle);
    return refuse_iterator(error, "the engine registered no resource");
  }
  return out(v);
}

// Makes the core iterator with `make`, then its "_p_QVX_Iterator" box.
template <class Make>
vlm_val* make_iterator(Make make, vlm_text* error) {
  if (!extras.iterators) return refuse_iterator(error, "the core library loaded by the module offers no iterator producers");
  if (!iterator_list_id) return refuse_iterator(error, "no resource type _p_QVX_Iterator of the module was found");
  if (!engine::in_request()) return refuse_iterator(error, "no request is running");
  QVX_Iterator handle = nullptr;
  if (QVX_exception_ failure = make(&handle)) {
    const char* message = extras.message(failure);
    return refuse_iterator(error, message ? message : "the core made no iterator");
  }
  return box_handle(handle, iterator_list_id, extras.destroy_iterator, error);
}

vlm_val* core_int_iterator(const int32_t* values, int count, vlm_text* error) {
  return make_iterator([&](QVX_Iterator* h) { return extras.make_int_iterator(values, count, h); }, error);
}

vlm_val* core_record_iterator(const void* records, int element_size, int count, vlm_text* error) {
  return make_iterator([&](QVX_Iterator* h) { return extras.make_record_iterator(records, element_size, count, h); },
                       error);
}

// The list id the module registered for "_p_QVX_Filter"; 0 when none.
int filter_box_list_id = 0;

vlm_val* core_filter_sink(const char* path, int path_length, vlm_text* error) {
  if (!extras.sinks) return refuse_iterator(error, "the core library loaded by the module offers no filter sinks");
  if (!filter_box_list_id) return refuse_iterator(error, "no resource type _p_QVX_Filter of the module was found");
  if (!engine::in_request()) return refuse_iterator(error, "no request is running");
  QVX_Filter handle = nullptr;
  QVX_exception_ failure = nullptr;
  if (!path) {
    failure = extras.memory_sink(&handle);
  } else {
    QVX_UString text = nullptr;
    failure = extras.make_string(path, path_length, 5 /* UTF-8 */, &text);
    if (!failure) failure = extras.file_filter(text, 1 /* write */, &handle);
    extras.destroy_string(text);
  }
  if (failure) {
    const char* message = extras.message(failure);
    return refuse_iterator(error, message ? message : "the core made no filter");
  }
  return box_handle(handle, filter_box_list_id, extras.destroy_filter, error);
}

// ---- the core's library-wide settings and selections ----

struct QVX_PDFViewSelection_s;
using QVX_PDFViewSelection = QVX_PDFViewSelection_s*;

// The core's record of its library-wide settings, field for field as its
// test interface declares it (QVX_Bool is one unsigned byte).
struct CoreLibrarySettings {
  int initialize_calls;
  unsigned char javascript;
  int color_management;
  unsigned char disk_caching;
  int32_t flate_level;
  uint64_t viewer_cache_size;
  unsigned char viewer_cache_on_disk;
  int log_level;
  int font_substitutions;
  int cloud_attempts;
  unsigned char last_cloud_flag;
  const char* resources_path;
  const char* temp_path;
  const char* persistent_cache_path;
  const char* cmyk_profile;
  const char* rgb_profile;
};

struct CoreLibrary {
  bool settings = false;
  bool selections = false;
  void (*state)(CoreLibrarySettings*) = nullptr;
  unsigned char (*font)(int, int*, const char**, const char**) = nullptr;
  void (*reset)() = nullptr;
  QVX_exception_ (*fill)(QVX_PDFViewSelection, int32_t, const double*, int, const char*, int, const char*) = nullptr;
  QVX_PDFViewSelection (*newest)() = nullptr;
  const char* (*message)(QVX_exception_) = nullptr;
};
CoreLibrary library;

// The list id the module registered for "_p_korvane__PDF__Selection"; 0 when none.
int selection_list_id = 0;

void find_core_library() {
  void* lib = dlopen("libVelmoraC.so", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return;
  bool settings = true, selections = true;
  bind(lib, library.state, "QVX_TestLibraryState", settings);
  bind(lib, library.font, "QVX_TestLibraryFontSubst", settings);
  bind(lib, library.reset, "QVX_TestLibraryReset", settings);
  bind(lib, library.fill, "QVX_TestSelectionFill", selections);
  bind(lib, library.newest, "QVX_TestSelectionNewest", selections);
  bind(lib, library.message, "QVX_GetMessage", selections);
  library.settings = settings;
  library.selections = selections;
  dlclose(lib);
}

vlm_text text_or_empty(const char* s) { return s ? text(s) : vlm_text{"", 0}; }

int core_library_state(vlm_library_state* o) {
  if (!library.settings || !o) return 0;
  CoreLibrarySettings s{};
  library.state(&s);
  *o = vlm_library_state{};
  o->initialize_calls = s.initialize_calls;
  o->javascript = s.javascript != 0;
  o->color_management = s.color_management;
  o->disk_caching = s.disk_caching != 0;
  o->flate_level = s.flate_level;
  o->viewer_cache_size = s.viewer_cache_size;
  o->viewer_cache_on_disk = s.viewer_cache_on_disk != 0;
  o->log_level = s.log_level;
  o->font_substitutions = s.font_substitutions;
  o->cloud_attempts = s.cloud_attempts;
  o->last_cloud_flag = s.last_cloud_flag != 0;
  o->resources_path = text_or_empty(s.resources_path);
  o->temp_path = text_or_empty(s.temp_path);
  o->persistent_cache_path = text_or_empty(s.persistent_cache_path);
  o->cmyk_profile = text_or_empty(s.cmyk_profile);
  o->rgb_profile = text_or_empty(s.rgb_profile);
  return 1;
}

int core_library_font(int index, vlm_font_subst* o) {
  if (!library.settings || !o) return 0;
  int ordering = -1;
  const char* name = nullptr;
  const char* path = nullptr;
  if (!library.font(index, &ordering, &name, &path)) return 0;
  *o = vlm_font_subst{};
  o->ordering = ordering;
  o->by_name = name != nullptr;
  o->name = text_or_empty(name);
  o->path = text_or_empty(path);
  return 1;
}

int core_library_reset() {
  if (!library.settings) return 0;
  library.reset();
  return 1;
}

std::string fill_error;

int refuse_fill(vlm_text* error, std::string_view why) {
  fill_error.assign(why);
  if (error) *error = text(fill_error);
  return 0;
}

// The core handle of a selection resource: its record's object is a
// korvane::PDF::Selection, whose only field is that handle. A released
// resource, one of another type, and a borrowed selection whose object is
// gone (its record then points at nothing) are refused before anything is
// read through them. Answers null, or why the value is refused.
const char* selection_handle(const vlm_val* value, QVX_PDFViewSelection* handle) {
  const zval* z = in(value);
  if (z->type != IS_RESOURCE) return "the selection is not a resource";
  int list_id = -1;
  void* found = _zend_list_find(static_cast<int>(z->value.lval), &list_id);
  if (!found || list_id != selection_list_id) return "the selection is no live _p_korvane__PDF__Selection resource";
  auto* record = static_cast<ModuleRecord*>(found);
  if (!record->ptr) return "the selection's object is gone";
  *handle = *static_cast<QVX_PDFViewSelection*>(record->ptr);
  return nullptr;
}

int core_selection_fill(const vlm_val* selection, int32_t page, const double* quads, int quad_count,
                        const char* unicode, int unicode_length, const char* html, vlm_text* error) {
  if (!library.selections)
    return refuse_fill(error, "the core library loaded by the module offers no selection filling");
  if (!selection_list_id) return refuse_fill(error, "no resource type _p_korvane__PDF__Selection of the module was found");
  QVX_PDFViewSelection handle = nullptr;
  if (selection) {
    if (const char* refused = selection_handle(selection, &handle)) return refuse_fill(error, refused);
  } else {
    handle = library.newest();
  }
  if (QVX_exception_ failure = library.fill(handle, page, quads, quad_count, unicode, unicode_length, html)) {
    const char* message = library.message(failure);
    return refuse_fill(error, message ? message : "the core filled no selection");
  }
  return 1;
}

// ---- the signing road of a document's signature handler ----

struct QVX_SDFDoc_s;
using QVX_SDFDoc = QVX_SDFDoc_s*;

// The core's run of bytes, as its flat interface declares it.
struct CoreSignatureData {
  const unsigned char* data;
  size_t length;
};

struct CoreSigning {
  bool available = false;
  QVX_exception_ (*sign)(QVX_SDFDoc, size_t, const CoreSignatureData*, int, const char**, const unsigned char**,
                         size_t*) = nullptr;
  const char* (*message)(QVX_exception_) = nullptr;
};
CoreSigning signing;

// The list id the module registered for "_p_korvane__PDF__PDFDoc"; 0 when none.
int pdfdoc_list_id = 0;

void find_core_signing() {
  void* lib = dlopen("libVelmoraC.so", RTLD_NOW | RTLD_NOLOAD);
  if (!lib) return;
  bool available = true;
  bind(lib, signing.sign, "QVX_TestSign", available);
  bind(lib, signing.message, "QVX_GetMessage", available);
  signing.available = available;
  dlclose(lib);
}

std::string sign_error;

int refuse_sign(vlm_text* error, std::string_view why) {
  sign_error.assign(why);
  if (error) *error = text(sign_error);
  return 0;
}

// The core handle of a PDF document resource: its record's object is a
// korvane::PDF::PDFDoc, whose first field is that handle. A released
// resource and one of another type are refused before anything is read.
const char* document_handle(const vlm_val* value, QVX_SDFDoc* handle) {
  const zval* z = in(value);
  if (z->type != IS_RESOURCE) return "the document is not a resource";
  int list_id = -1;
  void* found = _zend_list_find(static_cast<int>(z->value.lval), &list_id);
  if (!found || list_id != pdfdoc_list_id) return "the document is no live _p_korvane__PDF__PDFDoc resource";
  auto* record = static_cast<ModuleRecord*>(found);
  if (!record->ptr) return "the document's object is gone";
  *handle = *static_cast<QVX_SDFDoc*>(record->ptr);
  return nullptr;
}

struct SignCall {
  QVX_SDFDoc doc;
  size_t id;
  std::vector<CoreSignatureData> runs;
  const char* name = nullptr;
  const unsigned char* signature = nullptr;
  size_t length = 0;
  QVX_exception_ failure = nullptr;
};

int core_sign(const vlm_val* doc, uint64_t id, const vlm_text* runs, int count, vlm_outcome* o, vlm_text* error) {
  *o = vlm_outcome{};
  if (!signing.available) return refuse_sign(error, "the core library loaded by the module offers no signing road");
  if (!pdfdoc_list_id) return refuse_sign(error, "no resource type _p_korvane__PDF__PDFDoc of the module was found");
  SignCall call;
  if (const char* refused = document_handle(doc, &call.doc)) return refuse_sign(error, refused);
  call.id = static_cast<size_t>(id);
  call.runs.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    call.runs.push_back(CoreSignatureData{reinterpret_cast<const unsigned char*>(runs[i].data), runs[i].size});
  // The handler's script methods run inside, as in a module call.
  last_fatal.clear();
  ++engine::call_sets().depth;
  const bool completed = engine::guarded(
      [](void* p) {
        auto* c = static_cast<SignCall*>(p);
        c->failure = signing.sign(c->doc, c->id, c->runs.data(), static_cast<int>(c->runs.size()), &c->name,
                                  &c->signature, &c->length);
      },
      &call);
  --engine::call_sets().depth;
  if (!completed) {
    fatal(o, last_fatal);
    return 0;
  }
  const bool threw = take_pending_exception(o);
  if (call.failure) {
    const char* message = signing.message(call.failure);
    return refuse_sign(error, message ? message : "the core made no signature");
  }
  if (threw) return 1;
  zval* result = engine::new_array();
  zval* name = engine::new_string(call.name ? std::string_view(call.name) : std::string_view());
  zval* signature = engine::new_string(
      std::string_view(reinterpret_cast<const char*>(call.signature), call.signature ? call.length : 0));
  engine::array_set(result, "name", name);
  engine::array_set(result, "signature", signature);
  o->status = VLM_RETURNED;
  o->value = out(result);
  return 1;
}

// ---- the interface ----

int start(const vlm_host_ops* ops, void* entry, char* error, size_t error_size) {
  auto fail = [&](const std::string& message) {
    if (error && error_size) {
      std::strncpy(error, message.c_str(), error_size - 1);
      error[error_size - 1] = '\0';
    }
    return -1;
  };
  if (!ops || !entry) return fail("no module entry");
  php_ops = ops;
  if (!engine::startup(&sink)) engine::set_sink(&sink);
  engine::set_world(&world);
  module = static_cast<zend_module_entry*>(entry);
  engine::LoadResult loaded = engine::load_module(module);
  if (!loaded.ok) return fail(loaded.error);
  module_number = loaded.module_number;
  for (const zend_function_entry* f = module->functions; f && f->fname; ++f) {
    function_names.emplace_back(f->fname);
    functions.push_back(engine::find_function(f->fname));
  }
  collect_constants(module_number);
  collect_constants(0);
  resource_type_names = engine::resource_types(module_number);
  for (const std::string& name : resource_type_names)
    resource_type_ids.push_back(engine::resource_type_id(name, module_number));
  find_core_test();
  iterator_list_id = engine::resource_type_id("_p_QVX_Iterator", module_number);
  filter_box_list_id = engine::resource_type_id("_p_QVX_Filter", module_number);
  find_core_extras();
  selection_list_id = engine::resource_type_id("_p_korvane__PDF__Selection", module_number);
  find_core_library();
  pdfdoc_list_id = engine::resource_type_id("_p_korvane__PDF__PDFDoc", module_number);
  find_core_signing();
  return 0;
}

void stop() {
  engine::shutdown();
  engine::set_world(nullptr);
  function_names.clear();
  functions.clear();
  constants.clear();
  resource_type_names.clear();
  resource_type_ids.clear();
}

vlm_text module_name() { return text(module && module->name ? module->name : ""); }
vlm_text module_version() { return module && module->version ? text(module->version) : vlm_text{}; }
uint32_t function_count() { return static_cast<uint32_t>(function_names.size()); }
vlm_text function_name(uint32_t i) { return i < function_names.size() ? text(function_names[i]) : vlm_text{}; }
uint32_t constant_count() { return static_cast<uint32_t>(constants.size()); }

int constant_at(uint32_t i, vlm_constant* o) {
  if (i >= constants.size() || !o) return 0;
  const ConstantRecord& c = constants[i];
  o->name = text(c.name);
  o->kind = c.kind;
  o->lval = c.lval;
  o->dval = c.dval;
  o->sval = text(c.sval);
  o->case_sensitive = c.case_sensitive ? 1 : 0;
  return 1;
}

uint32_t resource_type_count() { return static_cast<uint32_t>(resource_type_names.size()); }
vlm_text resource_type_name(uint32_t i) {
  return i < resource_type_names.size() ? text(resource_type_names[i]) : vlm_text{};
}
int resource_type_list_id(uint32_t i) { return i < resource_type_ids.size() ? resource_type_ids[i] : 0; }
const vlm_fn* function_at(uint32_t i) {
  return i < functions.size() ? reinterpret_cast<const vlm_fn*>(functions[i]) : nullptr;
}

int request_begin() { return engine::request_begin() ? 0 : -1; }

void request_end(vlm_request_report* report) {
  for (Kept& k : kept_values)
    if (k.value && k.counted) engine::guarded([](void* v) { engine::release(static_cast<zval*>(v)); }, k.value);
  kept_values.clear();
  // The engine objects that stood for PHP objects go first, so the request's
  // own end releases whatever they still held.
  std::vector<zval*> standing, arguments;
  for (const Twin& t : by_handle) {
    if (t.value) standing.push_back(t.value);
    if (t.argument) arguments.push_back(t.argument);
  }
  twins.clear();
  by_handle.clear();
  for (zval* value : arguments) engine::guarded([](void* v) { engine::release(static_cast<zval*>(v)); }, value);
  // Their properties go first, while each is still held here: engine objects
  // referring to one another (a chain of any length) then go one at a time,
  // none inside another's release.
  for (zval* value : standing) {
    engine::guarded(
        [](void* v) {
          if (HashTable* props = std_get_properties(static_cast<zval*>(v))) engine::hash_clean(props);
        },
        value);
  }
  for (zval* value : standing) {
    engine::guarded([](void* v) { engine::release(static_cast<zval*>(v)); }, value);
  }
  engine::RequestReport r = engine::request_end();
  world.end_request();
  if (report) {
    report->leaked_blocks = r.leaked_blocks;
    report->leaked_bytes = r.leaked_bytes;
  }
}

// The engine reads a call's arguments as the PHP side describes them.
static_assert(int{VLM_METHOD_STATIC} == engine::kMethodStatic && int{VLM_METHOD_PUBLIC} == engine::kMethodPublic &&
              int{VLM_METHOD_PROTECTED} == engine::kMethodProtected && int{VLM_METHOD_PRIVATE} == engine::kMethodPrivate);
static_assert(sizeof(vlm_arg) == sizeof(engine::HostArg) && offsetof(vlm_arg, kind) == offsetof(engine::HostArg, kind) &&
              offsetof(vlm_arg, size) == offsetof(engine::HostArg, size) &&
              offsetof(vlm_arg, lval) == offsetof(engine::HostArg, lval));
static_assert(int{VLM_NULL} == engine::kArgNull && int{VLM_LONG} == engine::kArgLong && int{VLM_DOUBLE} == engine::kArgDouble &&
              int{VLM_BOOL} == engine::kArgBool && int{VLM_STRING} == engine::kArgString &&
              int{VLM_RESOURCE} == engine::kArgShared && int{VLM_VALUE} == engine::kArgOwned);

// The outcome of a call that did not return.
void describe_call(engine::CallStatus status, vlm_outcome* o) {
  switch (status) {
    case engine::CallStatus::Threw:
      // The call returns nothing when only the script's own exception is pending.
      if (!take_pending_exception(o)) *o = vlm_outcome{};
      return;
    case engine::CallStatus::Fatal:
      fatal(o, engine::fatal_message());
      return;
    default:
      o->status = VLM_REFUSED;
      return;
  }
}

void call(const vlm_fn* fn, uint32_t argc, const vlm_arg* args, vlm_outcome* o) {
  engine::HostResult r;
  engine::call_with(reinterpret_cast<const engine::Function*>(fn), argc,
                    reinterpret_cast<const engine::HostArg*>(args), &r);
  o->value = out(r.value);
  if (r.status == engine::CallStatus::Returned) [[likely]] {
    o->status = VLM_RETURNED;
    o->kind = r.kind;
    o->lval = r.lval;
    o->dval = r.dval;
    return;
  }
  describe_call(r.status, o);
}

// The engine's records as the PHP side sees them.
static_assert(sizeof(vlm_record) == sizeof(zval) && offsetof(vlm_record, value) == offsetof(zval, value) &&
              offsetof(vlm_record, value.str.len) == offsetof(zval, value.str.len) &&
              offsetof(vlm_record, refcount) == offsetof(zval, refcount__gc) &&
              offsetof(vlm_record, type) == offsetof(zval, type) && offsetof(vlm_record, is_ref) == offsetof(zval, is_ref__gc));
static_assert(int{VLM_NULL} == IS_NULL && int{VLM_LONG} == IS_LONG && int{VLM_DOUBLE} == IS_DOUBLE &&
              int{VLM_BOOL} == IS_BOOL && int{VLM_STRING} == IS_STRING && int{VLM_RESOURCE} == IS_RESOURCE);
static_assert(VLM_KEPT_ARGS == engine::kKeptArgs && VLM_KEPT_DEPTHS == engine::kKeptDepths);
static_assert(sizeof(vlm_call_set) == sizeof(engine::CallSet) && offsetof(vlm_call_set, result) == offsetof(engine::CallSet, result));
static_assert(sizeof(vlm_call_sets) == sizeof(engine::CallSets) &&
              offsetof(vlm_call_sets, depth) == offsetof(engine::CallSets, depth) &&
              offsetof(vlm_call_sets, sets) == offsetof(engine::CallSets, sets));
static_assert(int{VLM_RETURNED} == int(engine::CallStatus::Returned) && int{VLM_THREW} == int(engine::CallStatus::Threw) &&
              int{VLM_FATAL} == int(engine::CallStatus::Fatal) &&
              int{VLM_REFUSED} == int(engine::CallStatus::NotInRequest));

int call_in_place(const vlm_fn* fn, vlm_record** slots, uint32_t argc, vlm_call_set* set, uint32_t borrowed) {
  const engine::CallStatus status =
      engine::call_in_place(reinterpret_cast<const engine::Function*>(fn), reinterpret_cast<zval**>(slots), argc,
                            *reinterpret_cast<engine::CallSet*>(set), borrowed);
  // Returned, Threw, Fatal or NotInRequest, numbered as the bridge's statuses.
  return static_cast<int>(status);
}

// Each object slot is the value kept for passing that engine object, with
// one more reference, which passes to the call (as a resource's value does);
// afterwards the call says which of those engine objects something in the
// engine still refers to.
int call_in_place_objects(const vlm_fn* fn, vlm_record** slots, uint32_t argc, vlm_call_set* set, uint32_t borrowed,
                          uint32_t objects, uint32_t fresh, uint32_t* in_use_after) {
  zval* passed[VLM_KEPT_ARGS];
  for (uint32_t b = objects; b; b &= b - 1) {
    const unsigned i = static_cast<unsigned>(__builtin_ctz(b));
    const zval* twin = reinterpret_cast<const zval*>(slots[i]);
    Twin* t = twin_at(twin->value.obj.handle);
    if (!t->argument) [[unlikely]]
      t->argument = in(copy(reinterpret_cast<const vlm_val*>(twin)));
    zval* a = t->argument;
    ++a->refcount__gc;
    if (fresh & (1u << i)) t->fresh = epoch;
    passed[i] = a;
    slots[i] = reinterpret_cast<vlm_record*>(a);
  }
  const std::uint64_t refs_made = twin_refs_made;
  const int status = call_in_place(fn, slots, argc, set, borrowed);
  // What was fresh for the call is no longer: script code may run next.
  ++epoch;
  // With no reference made to such an object meanwhile, one is used now only
  // if it was before, or if the function kept its argument value.
  const bool made = twin_refs_made != refs_made;
  uint32_t used = 0;
  for (uint32_t b = objects; b; b &= b - 1) {
    const unsigned i = static_cast<unsigned>(__builtin_ctz(b));
    zval* a = passed[i];
    if (a->refcount__gc > 1) [[unlikely]] {
      // The function kept its argument value: it has it to itself from now on.
      if (Twin* t = twin_at(a->value.obj.handle); t && t->argument == a) t->argument = nullptr;
      --a->refcount__gc;
      used |= 1u << i;
      continue;
    }
    if (made) [[unlikely]]
      if (Twin* t = twin_at(a->value.obj.handle); t && in_use(*t)) used |= 1u << i;
  }
  *in_use_after = used;
  return status;
}

void abandon_in_place(vlm_record** slots, uint32_t argc, vlm_call_set* set, uint32_t borrowed) {
  engine::abandon_in_place(reinterpret_cast<zval**>(slots), argc, *reinterpret_cast<engine::CallSet*>(set), borrowed);
}

void prepare_set(vlm_call_set* set) { engine::prepare_call_set(*reinterpret_cast<engine::CallSet*>(set)); }
char* new_bytes(const char* data, unsigned size) { return _estrndup(data ? data : "", size); }

vlm_in_place in_place_calls{};

const vlm_in_place* in_place() {
  in_place_calls.sets = reinterpret_cast<vlm_call_sets*>(&engine::call_sets());
  in_place_calls.call = call_in_place;
  in_place_calls.abandon = abandon_in_place;
  in_place_calls.prepare = prepare_set;
  in_place_calls.new_bytes = new_bytes;
  in_place_calls.call_objects = call_in_place_objects;
  return &in_place_calls;
}

void call_outcome(int status, vlm_outcome* o) {
  o->value = nullptr;
  describe_call(static_cast<engine::CallStatus>(status), o);
}

void release(vlm_val* value, vlm_outcome* o) {
  *o = vlm_outcome{};
  last_fatal.clear();
  if (!engine::guarded([](void* v) { engine::release(static_cast<zval*>(v)); }, value)) {
    fatal(o, last_fatal);
    return;
  }
  if (calls_running() == 0) take_pending_exception(o);
}

void add_ref(vlm_val* value) { engine::add_ref(in(value)); }

vlm_val* new_null() { return out(engine::new_value()); }
vlm_val* new_long(long v) { return out(engine::new_long(v)); }
vlm_val* new_double(double v) { return out(engine::new_double(v)); }
vlm_val* new_bool(int v) { return out(engine::new_bool(v != 0)); }
vlm_val* new_string(const char* bytes, size_t size) {
  // The engine counts string lengths in a signed 32-bit field.
  if (size > static_cast<size_t>(INT_MAX)) return nullptr;
  return out(engine::new_string(std::string_view(bytes ? bytes : "", size)));
}
vlm_val* new_array() { return out(engine::new_array()); }
void array_set_index(vlm_val* array, long index, vlm_val* element) { engine::array_set(in(array), index, in(element)); }
void array_set_name(vlm_val* array, vlm_text name, vlm_val* element) {
  engine::array_set(in(array), view(name), in(element));
}

vlm_val* copy(const vlm_val* value) {
  zval* v = engine::new_value();
  v->value = in(value)->value;
  v->type = in(value)->type;
  if (v->type > IS_BOOL) _zval_copy_ctor_func(v);
  return out(v);
}

vlm_val* new_closed_resource(long script_id) {
  // Resource ids start at 1, so no id below 1 is ever a live resource; the
  // script's id stands negated.
  zval* v = engine::new_value();
  v->type = IS_RESOURCE;
  v->value.lval = script_id > 0 ? -script_id : 0;
  return out(v);
}

vlm_val* new_foreign_resource(vlm_text type_name, void* token) {
  zval* v = engine::new_value();
  zend_register_resource(v, token, foreign_type(view(type_name)));
  return out(v);
}

vlm_val* object_for_token(void* token, vlm_text class_name, int* made) {
  if (made) *made = 0;
  if (auto found = twins.find(token); found != twins.end()) return out(found->second);
  zend_class_entry** ce = world.lookup_class(view(class_name));
  // The lookup may have run script code that passed the same object.
  if (auto found = twins.find(token); found != twins.end()) return out(found->second);
  zval* v = engine::new_value();
  if (engine::new_object(v, ce ? *ce : engine::std_class()) != SUCCESS) {
    engine::release(v);
    return nullptr;
  }
  if (!std_del_ref) {
    twin_handlers = *v->value.obj.handlers;
    std_add_ref = twin_handlers.add_ref;
    twin_handlers.add_ref = twin_add_ref;
    std_del_ref = twin_handlers.del_ref;
    twin_handlers.del_ref = twin_del_ref;
    std_get_properties = twin_handlers.get_properties;
    twin_handlers.get_properties = twin_get_properties;
  }
  v->value.obj.handlers = &twin_handlers;
  twins.emplace(token, v);
  const zend_object_handle handle = v->value.obj.handle;
  if (handle >= by_handle.size()) by_handle.resize(std::max<size_t>(handle + 1, by_handle.size() * 2));
  by_handle[handle] = Twin{v, token, 0};
  if (made) *made = 1;
  return out(v);
}

int token_in_use(void* token) {
  auto found = twins.find(token);
  if (found == twins.end()) return 0;
  Twin* t = twin_at(found->second->value.obj.handle);
  return t && in_use(*t) ? 1 : 0;
}

// Empties an engine object's properties, what they referred to released.
void clear_properties(void* ht) {
  auto* props = static_cast<HashTable*>(ht);
  uncount_properties(props);
  engine::hash_clean(props);
}

void token_clear(void* token, vlm_outcome* o) {
  *o = vlm_outcome{};
  auto found = twins.find(token);
  if (found == twins.end()) return;
  HashTable* props = own_properties(found->second);
  if (!props || zend_hash_num_elements(props) == 0) return;
  last_fatal.clear();
  if (!engine::guarded(clear_properties, props)) {
    fatal(o, last_fatal);
    return;
  }
  if (calls_running() == 0) take_pending_exception(o);
}

void forget_token(void* token) {
  auto found = twins.find(token);
  if (found == twins.end()) return;
  const zend_object_handle handle = found->second->value.obj.handle;
  twins.erase(found);
  if (Twin* t = twin_at(handle)) {
    t->token = nullptr;
    drop_argument(*t);
  }
}

void object_set(vlm_val* object, vlm_text name, vlm_val* value) { engine::set_property(in(object), view(name), in(value)); }

// Whether a property keeps its value: the same scalar or string, the same
// resource, the same object. Arrays are always replaced.
bool same_value(const zval* a, const zval* b) {
  if (a->type != b->type) return false;
  switch (a->type) {
    case IS_NULL:
      return true;
    case IS_LONG:
    case IS_BOOL:
    case IS_RESOURCE:
      return a->value.lval == b->value.lval;
    case IS_DOUBLE:
      return std::memcmp(&a->value.dval, &b->value.dval, sizeof(double)) == 0;
    case IS_STRING:
      return a->value.str.len == b->value.str.len &&
             std::memcmp(a->value.str.val, b->value.str.val, static_cast<size_t>(a->value.str.len)) == 0;
    case IS_OBJECT:
      return a->value.obj.handle == b->value.obj.handle;
    default:
      return false;
  }
}

struct Sync {
  zval* object;
  uint32_t count;
  const vlm_entry* entries;
};

// A property whose value is replaced stops counting (uncount_property) before
// the table lets go of it, and the new one counts once the table has it.
void sync_properties(void* context) {
  auto* sync = static_cast<Sync*>(context);
  HashTable* props = own_properties(sync->object);
  zval current{};
  current.type = IS_ARRAY;
  current.value.ht = props;
  auto present = engine::array_entries(&current);
  bool same_keys = present.size() == sync->count;
  for (uint32_t i = 0; same_keys && i < sync->count; ++i)
    same_keys = present[i].first.is_string && present[i].first.name == view(sync->entries[i].name);
  if (!same_keys) clear_properties(props);
  for (uint32_t i = 0; i < sync->count; ++i) {
    zval* value = in(sync->entries[i].value);
    if (same_keys && same_value(present[i].second, value)) {
      engine::release(value);
      continue;
    }
    if (same_keys) uncount_property(present[i].second);
    std::string key(view(sync->entries[i].name));
    if (_zend_hash_add_or_update(props, key.c_str(), static_cast<unsigned>(key.size() + 1), &value, sizeof value,
                                 nullptr, HASH_UPDATE) == SUCCESS)
      count_property(value);
    else
      engine::release(value);
  }
}

void object_sync(vlm_val* object, uint32_t count, const vlm_entry* entries, vlm_outcome* o) {
  *o = vlm_outcome{};
  zval* v = in(object);
  if (v->type != IS_OBJECT || !own_properties(v)) {
    for (uint32_t i = 0; i < count; ++i) engine::release(in(entries[i].value));
    return;
  }
  Sync sync{v, count, entries};
  last_fatal.clear();
  if (!engine::guarded(sync_properties, &sync)) fatal(o, last_fatal);
}

int kind(const vlm_val* v) { return in(v)->type; }
long long_of(const vlm_val* v) { return in(v)->value.lval; }
double double_of(const vlm_val* v) { return in(v)->value.dval; }
vlm_text string_of(const vlm_val* v) {
  const zval* z = in(v);
  if (z->type != IS_STRING) return vlm_text{"", 0};
  return vlm_text{z->value.str.val, static_cast<size_t>(z->value.str.len)};
}

void walk(const zval* array, vlm_entry_fn fn, void* context) {
  for (auto& [key, element] : engine::array_entries(array)) {
    vlm_entry e{};
    e.has_name = key.is_string ? 1 : 0;
    e.name = text(key.name);
    e.index = key.index;
    e.value = out(element);
    fn(context, &e);
  }
}

void array_walk(const vlm_val* array, vlm_entry_fn fn, void* context) {
  if (in(array)->type == IS_ARRAY) walk(in(array), fn, context);
}

long resource_id(const vlm_val* v) { return in(v)->type == IS_RESOURCE ? in(v)->value.lval : 0; }

void resource_info(const vlm_val* v, vlm_resource_info* o) {
  *o = vlm_resource_info{};
  if (in(v)->type != IS_RESOURCE) return;
  o->id = in(v)->value.lval;
  o->sole = in(v)->refcount__gc == 1 && !in(v)->is_ref__gc;
  int list_id = -1;
  void* record = _zend_list_find(static_cast<int>(o->id), &list_id);
  if (list_id <= 0) return;
  o->list_id = list_id;
  if (static_cast<size_t>(list_id) < foreign_ids.size() && foreign_ids[static_cast<size_t>(list_id)]) o->token = record;
}

int resource_refcount(const vlm_val* v) {
  if (in(v)->type != IS_RESOURCE) return 0;
  int refs = engine::resource_refcount(in(v)->value.lval);
  return refs < 0 ? 0 : refs;
}

vlm_text resource_type(const vlm_val* v) {
  if (in(v)->type != IS_RESOURCE) return vlm_text{};
  const char* name = zend_rsrc_list_get_rsrc_type(static_cast<int>(in(v)->value.lval));
  return name ? text(name) : vlm_text{};
}

void* foreign_token(const vlm_val* v) {
  if (in(v)->type != IS_RESOURCE) return nullptr;
  int type = -1;
  void* record = _zend_list_find(static_cast<int>(in(v)->value.lval), &type);
  return record && type > 0 && static_cast<size_t>(type) < foreign_ids.size() && foreign_ids[static_cast<size_t>(type)]
             ? record
             : nullptr;
}

vlm_text object_class(const vlm_val* v, void** token) {
  if (token) *token = token_of(in(v));
  if (in(v)->type != IS_OBJECT) return vlm_text{};
  return text(engine::class_name(engine::object_class(in(v))));
}

unsigned object_handle(const vlm_val* v) { return in(v)->type == IS_OBJECT ? in(v)->value.obj.handle : 0; }

void object_walk(const vlm_val* object, vlm_entry_fn fn, void* context) {
  const zval* z = in(object);
  if (z->type != IS_OBJECT || !z->value.obj.handlers || !z->value.obj.handlers->get_properties) return;
  HashTable* props = z->value.obj.handlers->get_properties(const_cast<zval*>(z));
  if (!props) return;
  // The property table read as the array it is.
  zval view_of{};
  view_of.type = IS_ARRAY;
  view_of.value.ht = props;
  walk(&view_of, fn, context);
}

std::string looked_up;

vlm_text lookup_class(vlm_text name) {
  zend_class_entry** ce = nullptr;
  if (zend_lookup_class(name.data, static_cast<int>(name.size), &ce) != SUCCESS || !ce || !*ce) return vlm_text{};
  looked_up.assign(engine::class_name(*ce));
  return text(looked_up);
}

vlm_text method_scope(vlm_text class_name, vlm_text key) {
  zend_class_entry** ce = nullptr;
  if (zend_lookup_class(class_name.data, static_cast<int>(class_name.size), &ce) != SUCCESS || !ce || !*ce)
    return vlm_text{};
  std::string k(view(key));
  void* data = nullptr;
  if (zend_hash_find(&(*ce)->function_table, k.c_str(), static_cast<unsigned>(k.size() + 1), &data) != SUCCESS || !data)
    return vlm_text{};
  auto* fn = static_cast<zend_function*>(data);
  if (!fn->common.scope) return vlm_text{};
  looked_up.assign(engine::class_name(fn->common.scope));
  return text(looked_up);
}

vlm_val* new_object(vlm_text class_name) {
  zval* v = engine::new_value();
  zend_class_entry** ce = nullptr;
  int status = zend_lookup_class(class_name.data, static_cast<int>(class_name.size), &ce) == SUCCESS && ce && *ce
                   ? _object_init_ex(v, *ce)
                   : _object_init(v);
  if (status != SUCCESS) {
    engine::release(v);
    return nullptr;
  }
  return out(v);
}

struct MethodCall {
  zval* object;
  vlm_text method;
  uint32_t argc;
  vlm_val* const* argv;
  zval* result;
};

void call_user_method(vlm_val* object, vlm_text method, uint32_t argc, vlm_val* const* argv, vlm_outcome* o) {
  *o = vlm_outcome{};
  last_fatal.clear();
  MethodCall call{object ? in(object) : nullptr, method, argc, argv, engine::new_value()};
  ++engine::call_sets().depth;
  bool completed = engine::guarded(
      [](void* p) {
        auto* c = static_cast<MethodCall*>(p);
        zval* name = engine::new_string(view(c->method));
        zval* target = c->object;
        call_user_function(executor_globals.function_table, target ? &target : nullptr, name, c->result, c->argc,
                           reinterpret_cast<zval**>(const_cast<vlm_val**>(c->argv)));
        engine::release(name);
      },
      &call);
  --engine::call_sets().depth;
  if (!completed) {
    engine::release(call.result);
    fatal(o, last_fatal);
    return;
  }
  if (take_pending_exception(o)) {
    engine::release(call.result);
    return;
  }
  o->status = VLM_RETURNED;
  o->value = out(call.result);
}

int keep(vlm_val* value, int counted) {
  zval* v = in(value);
  if (!counted) {
    // The bare address of an object is that of the engine object standing
    // for it, which the bridge keeps; the value handed in is a copy.
    void* token = token_of(v);
    zval* address = token ? twins[token] : v;
    engine::release(v);
    v = address;
  }
  kept_values.push_back(Kept{v, counted != 0});
  return static_cast<int>(kept_values.size() - 1);
}

vlm_val* kept(int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= kept_values.size()) return nullptr;
  return out(kept_values[static_cast<size_t>(slot)].value);
}

void drop_kept(int slot, vlm_outcome* o) {
  *o = vlm_outcome{};
  if (slot < 0 || static_cast<size_t>(slot) >= kept_values.size()) return;
  Kept k = kept_values[static_cast<size_t>(slot)];
  kept_values[static_cast<size_t>(slot)] = Kept{};
  if (k.value && k.counted) release(out(k.value), o);
}

void stats(vlm_engine_stats* s) {
  engine::AllocStats a = engine::alloc_stats();
  s->live_resources = engine::live_resources();
  s->live_objects = engine::live_objects();
  // The values the engine keeps for later calls are its storage, not the
  // script's.
  const size_t kept = engine::call_values_kept();
  s->live_blocks = a.live_blocks - kept;
  s->live_bytes = a.live_bytes - kept * sizeof(zval_gc_info);
}

int core_test_available() { return core.available ? 1 : 0; }
void core_test_reset() { core.reset(); }
int core_fail_next(const char* f, const char* m, int after) { return core.fail_next(f, m, after); }
void core_clear_faults() { core.clear_faults(); }
int core_pending_faults() { return core.pending_faults(); }
void core_log_enable(int on) { core.log_enable(on); }
void core_log_clear() { core.log_clear(); }
int core_log_count() { return core.log_count(); }
vlm_text core_log_name(int i) {
  const char* name = core.log_name(i);
  return name ? text(name) : vlm_text{};
}
int core_log_failed(int i) { return core.log_failed(i); }
int core_log_text_count(int i) { return core.log_text_count(i); }
vlm_text core_log_text(int i, int t) {
  int length = 0;
  const char* bytes = core.log_text(i, t, &length);
  return bytes ? vlm_text{bytes, static_cast<size_t>(length)} : vlm_text{};
}
long long core_handles(const char* kind, int which) {
  switch (which) {
    case 0:
      return core.live(kind);
    case 1:
      return core.created(kind);
    default:
      return core.released(kind);
  }
}

const vlm_bridge interface = {
    VLM_BRIDGE_ABI,
    start,
    stop,
    module_name,
    module_version,
    function_count,
    function_name,
    constant_count,
    constant_at,
    resource_type_count,
    resource_type_name,
    resource_type_list_id,
    function_at,
    request_begin,
    request_end,
    call,
    in_place,
    call_outcome,
    release,
    add_ref,
    new_null,
    new_long,
    new_double,
    new_bool,
    new_string,
    new_array,
    array_set_index,
    array_set_name,
    copy,
    new_closed_resource,
    new_foreign_resource,
    object_for_token,
    token_in_use,
    token_clear,
    forget_token,
    object_set,
    object_sync,
    kind,
    long_of,
    double_of,
    string_of,
    array_walk,
    resource_id,
    resource_info,
    resource_refcount,
    resource_type,
    foreign_token,
    object_class,
    object_handle,
    object_walk,
    lookup_class,
    method_scope,
    new_object,
    call_user_method,
    keep,
    kept,
    drop_kept,
    stats,
    core_test_available,
    core_test_reset,
    core_fail_next,
    core_clear_faults,
    core_pending_faults,
    core_log_enable,
    core_log_clear,
    core_log_count,
    core_log_name,
    core_log_failed,
    core_log_text_count,
    core_log_text,
    core_handles,
    core_set_clock,
    core_int_iterator,
    core_record_iterator,
    core_filter_sink,
    core_library_state,
    core_library_font,
    core_library_reset,
    core_selection_fill,
    core_sign,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const vlm_bridge* vlm_bridge_interface(void) { return &interface; }
