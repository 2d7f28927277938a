// The engine's globals, its lifecycle, module loading, requests and calls
// from the host.
#include <cstring>
#include <memory>

#include "internal.h"

extern "C" {
zend_executor_globals executor_globals;
zend_compiler_globals compiler_globals;
}

namespace vlm::engine::detail {
namespace {

constexpr int kModulePersistent = 1;

struct Module {
  zend_module_entry* entry;
  int number;
  bool functions_registered;
};

bool g_started = false;
bool g_in_request = false;
std::uint64_t g_serial = 0;
HashTable g_function_table;
std::vector<Module> g_modules;
int g_next_module_number = 1;

void function_dtor(void* data) {
  auto* f = static_cast<InternalFunction*>(data);
  std::free(const_cast<char*>(f->function_name));
}

int add_function(std::string_view name, zif_handler handler, int module_number) {
  std::string key = lower(name);
  InternalFunction f{};
  f.type = ZEND_INTERNAL_FUNCTION;
  f.function_name = strndup(name.data(), name.size());
  f.scope = nullptr;
  f.handler = handler;
  f.module_number = module_number;
  union {
    zend_function record;
    InternalFunction fn;
  } u;
  std::memset(&u, 0, sizeof u);
  u.fn = f;
  if (hash_add_or_update(&g_function_table, key.c_str(), static_cast<unsigned>(key.size() + 1), &u.record,
                         sizeof u.record, nullptr, HASH_ADD) != SUCCESS) {
    std::free(const_cast<char*>(f.function_name));
    return FAILURE;
  }
  return SUCCESS;
}

void remove_module_functions(int module_number) {
  hash_reverse_apply(&g_function_table, [module_number](Bucket* b) {
    return static_cast<InternalFunction*>(b->pData)->module_number == module_number ? Apply::Remove : Apply::Keep;
  });
}

struct HookCall {
  int (*hook)(int, int);
  int number;
  int rc;
};

// Runs a module hook under a bailout point; a fatal error inside counts as failure.
bool run_hook(int (*hook)(int, int), int number) {
  if (!hook) return true;
  HookCall c{hook, number, FAILURE};
  bool ok = guarded([](void* p) {
    auto* h = static_cast<HookCall*>(p);
    h->rc = h->hook(kModulePersistent, h->number);
  }, &c);
  return ok && c.rc == SUCCESS;
}

void start_request_hooks(const Module& m) {
  if (!run_hook(m.entry->request_startup_func, m.number))
    emit(kCoreWarning, std::string(m.entry->name ? m.entry->name : "") + ": request start-up failed");
}

struct CallContext {
  const InternalFunction* fn;
  zval** slots;
  std::uint32_t count;
  zval* result;
  std::uint32_t borrowed;  // bit i: slot i holds a value the caller keeps, not released
};

// Releases each slot's value once, those borrowed aside: a slot is emptied
// before its value goes, so that a release interrupted by a fatal error can
// be resumed.
inline void release_slot(zval** slots, std::uint32_t i) {
  zval* z = slots[i];
  if (!z) return;
  slots[i] = nullptr;
  if (--z->refcount__gc == 0) {
    zval_dtor(z);
    free_zval(z);
  } else if (z->refcount__gc == 1) {
    z->is_ref__gc = 0;
  }
}
inline void release_slots(zval** slots, std::uint32_t count, std::uint32_t borrowed = 0) {
  if (count <= 32) [[likely]] {
    std::uint32_t own = (count == 32 ? ~0u : (1u << count) - 1) & ~borrowed;
    for (; own; own &= own - 1) release_slot(slots, static_cast<std::uint32_t>(__builtin_ctz(own)));
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i)
    if (i >= 32 || !((borrowed >> i) & 1u)) release_slot(slots, i);
}

// Releases every slot (those borrowed aside), resuming after a fatal error
// in a destructor.
void release_all_slots(zval** slots, std::uint32_t count, std::uint32_t borrowed = 0) {
  CallContext ctx{nullptr, slots, count, nullptr, borrowed};
  while (!guarded([](void* p) {
    auto* c = static_cast<CallContext*>(p);
    release_slots(c->slots, c->count, c->borrowed);
  }, &ctx)) {
  }
}

// Releases arguments of a call that does not run.
void release_arguments(std::span<zval* const> args) {
  constexpr std::size_t kLocal = 16;
  zval* local[kLocal];
  zval** slots = args.size() <= kLocal ? local : static_cast<zval**>(_emalloc(sizeof(zval*) * args.size()));
  for (std::size_t i = 0; i < args.size(); ++i) slots[i] = args[i];
  release_all_slots(slots, static_cast<std::uint32_t>(args.size()));
  if (slots != local) _efree(slots);
}

// The values call_with and call_in_place keep, per depth of calls within calls.
CallSets g_call_sets{};

// Makes the values a set lacks. A set whose result value exists has all its
// values (a value the function keeps is replaced at once, below); its
// argument values are made all at once and go all at once, at the request's
// end, so the first one tells for all.
void prepare_set(CallSet& set) {
  if (!set.args[0]) [[unlikely]] {
    for (zval*& z : set.args) z = alloc_zval();
  }
  if (!set.result) set.result = alloc_zval();
}

// After a call: keeps the value for the next call, or leaves it to the
// engine when something else refers to it.
inline void settle_value(zval*& slot) {
  zval* z = slot;
  if (sole_reference(z)) [[likely]] {
    if (read_alone(z->type) > IS_BOOL) {
      zval_dtor(z);
      z->type = IS_NULL;
    }
    return;
  }
  // The function kept it: a new value takes its place in the set.
  _zval_ptr_dtor(&z);
  slot = alloc_zval();
}

// After a call, or instead of one: each borrowed value settles, and a value
// of the function's own in place of one is released.
inline void settle_borrowed(zval** slots, CallSet& set, std::uint32_t borrowed) {
  for (std::uint32_t b = borrowed; b; b &= b - 1) {
    const unsigned i = static_cast<unsigned>(__builtin_ctz(b));
    if (slots[i] != set.args[i]) [[unlikely]] {
      if (slots[i]) _zval_ptr_dtor(&slots[i]);
    }
    settle_value(set.args[i]);
  }
}

constexpr bool made_value(int kind) { return kind <= kArgBool || kind == kArgString; }

void release_call_values() {
  for (CallSet& v : g_call_sets.sets) {
    for (zval*& z : v.args)
      if (z) _zval_ptr_dtor(&z), z = nullptr;
    if (v.result) _zval_ptr_dtor(&v.result), v.result = nullptr;
  }
  g_call_sets.depth = 0;
}


// The call itself and the release of its slots (out of run_call, whose
// locals live in memory across its bailout point).
__attribute__((noinline)) void call_and_release(CallContext& c) {
  Frame frame{c.fn->function_name, c.slots, static_cast<int>(c.count), g_top_frame};
  g_top_frame = &frame;
  zval* result_ptr = c.result;
  c.fn->handler(static_cast<int>(c.count), c.result, &result_ptr, nullptr, 1);
  g_top_frame = frame.caller;
  release_slots(c.slots, c.count, c.borrowed);
}

// call_and_release() under a bailout point of its own; false when a fatal
// error ended it (guarded(), without the indirection).
__attribute__((noinline)) bool run_call(CallContext& c) {
  std::jmp_buf* const saved = executor_globals.bailout;
  Frame* const top = g_top_frame;
  BailoutPoint here;
  executor_globals.bailout = as_bailout(&here);
  if (VLM_SETJMP(here) != 0) [[unlikely]] {
    g_top_frame = top;
    executor_globals.bailout = saved;
    return false;
  }
  call_and_release(c);
  executor_globals.bailout = saved;
  return true;
}

__attribute__((noinline)) void clear_result(zval* result) {
  guarded([](void* p) { zval_dtor(static_cast<zval*>(p)); }, result);
  *result = zval_used_for_init;
}

// What invoke() does.
__attribute__((always_inline)) inline CallStatus invoke_core(const Function* fn, zval** slots,
                                                            std::uint32_t count, zval* result,
                                                            std::uint32_t borrowed = 0) {
  // Calls go on after a fatal error has ended the script: the request's
  // shutdown functions may still call the module.
  if (!g_in_request || !fn) [[unlikely]] {
    if (g_in_request) release_all_slots(slots, count, borrowed);
    return CallStatus::NotInRequest;
  }
  const unsigned fatals = errors().count;
  // The call, then the release of whatever value each slot holds now (the
  // caller's, or a separated copy); after a fatal error the release runs on
  // its own, each slot released once.
  CallContext ctx{reinterpret_cast<const InternalFunction*>(fn), slots, count, result, borrowed};
  if (!run_call(ctx)) [[unlikely]] {
    release_all_slots(slots, count, borrowed);
    clear_result(result);
    return CallStatus::Fatal;
  }
  if (errors().count != fatals) [[unlikely]] {
    clear_result(result);
    return CallStatus::Fatal;
  }
  if (executor_globals.exception) [[unlikely]] {
    clear_result(result);
    return CallStatus::Threw;
  }
  return CallStatus::Returned;
}

// The call of call_in_place(), the release of the slots it does not lend
// and the settling of those it lends (out of call_kept, whose locals live in
// memory across its bailout point).
__attribute__((noinline)) void call_release_settle(CallContext& c, CallSet& set) {
  Frame frame{c.fn->function_name, c.slots, static_cast<int>(c.count), g_top_frame};
  g_top_frame = &frame;
  zval* result_ptr = c.result;
  c.fn->handler(static_cast<int>(c.count), c.result, &result_ptr, nullptr, 1);
  g_top_frame = frame.caller;
  release_slots(c.slots, c.count, c.borrowed);
  settle_borrowed(c.slots, set, c.borrowed);
}

// The slots of a call that never ran: released as a call's are in a request;
// outside one the engine takes no argument, and the call's references go here.
void release_uncalled_slots(zval** slots, std::uint32_t argc, std::uint32_t borrowed) {
  if (g_in_request) {
    release_all_slots(slots, argc, borrowed);
    return;
  }
  for (std::uint32_t i = 0; i < argc; ++i)
    if (slots[i] && !(i < 32 && (borrowed >> i) & 1u)) _zval_ptr_dtor(&slots[i]);
}

// The ways out of call_kept other than a return.
__attribute__((noinline)) CallStatus kept_not_called(zval** slots, std::uint32_t argc, CallSet& set,
                                                     std::uint32_t borrowed) {
  release_uncalled_slots(slots, argc, borrowed);
  settle_borrowed(slots, set, borrowed);
  settle_value(set.result);
  return CallStatus::NotInRequest;
}
__attribute__((noinline)) CallStatus kept_failed(CallSet& set, CallStatus status) {
  clear_result(set.result);
  settle_value(set.result);
  return status;
}
__attribute__((noinline)) CallStatus kept_after_fatal(CallContext& c, CallSet& set) {
  // The release resumes where the fatal error left it, each slot released
  // once; what the call lent is settled as after any call.
  release_all_slots(c.slots, c.count, c.borrowed);
  settle_borrowed(c.slots, set, c.borrowed);
  return kept_failed(set, CallStatus::Fatal);
}

// call_in_place() itself: the checks and the bailout point of invoke_core()
// and run_call() in one frame.
CallStatus call_kept(const Function* fn, zval** slots, std::uint32_t argc, CallSet& set, std::uint32_t borrowed) {
  // Calls go on after a fatal error has ended the script: the request's
  // shutdown functions may still call the module.
  if (!g_in_request || !fn) [[unlikely]]
    return kept_not_called(slots, argc, set, borrowed);
  const unsigned fatals = errors().count;
  CallContext ctx{reinterpret_cast<const InternalFunction*>(fn), slots, argc, set.result, borrowed};
  std::jmp_buf* const saved = executor_globals.bailout;
  Frame* const top = g_top_frame;
  BailoutPoint here;
  executor_globals.bailout = as_bailout(&here);
  if (VLM_SETJMP(here) != 0) [[unlikely]] {
    g_top_frame = top;
    executor_globals.bailout = saved;
    return kept_after_fatal(ctx, set);
  }
  call_release_settle(ctx, set);
  executor_globals.bailout = saved;
  if (errors().count != fatals) [[unlikely]]
    return kept_failed(set, CallStatus::Fatal);
  if (executor_globals.exception) [[unlikely]]
    return kept_failed(set, CallStatus::Threw);
  return CallStatus::Returned;
}

// A call with the values of `set` (every argument a made value is within
// kKeptArgs).
void call_into(CallSet& set, const Function* fn, std::uint32_t argc, const HostArg* args, HostResult* out) {
  out->value = nullptr;
  zval* local[kKeptArgs];
  std::unique_ptr<zval*[]> more;
  zval** slots = local;
  if (argc > kKeptArgs) [[unlikely]] {
    more.reset(new zval*[argc]);
    slots = more.get();
  }
  // The values made here stay the set's: the call borrows them, as it
  // borrows the values of a script's temporaries (the function may change
  // one in place).
  if (!set.result) [[unlikely]]
    prepare_set(set);
  std::uint32_t borrowed = 0;
  for (std::uint32_t i = 0; i < argc; ++i) {
    const HostArg& a = args[i];
    zval* z;
    if (a.kind <= kArgBool) {
      z = set.args[i];
      z->value.lval = a.lval;  // a double's bits as they are
      z->type = static_cast<zend_uchar>(a.kind);
      borrowed |= 1u << i;
    } else if (a.kind == kArgShared) {
      z = a.value;
      ++z->refcount__gc;
    } else if (a.kind == kArgString) {
      z = set.args[i];
      z->value.str.val = _estrndup(a.data ? a.data : "", static_cast<unsigned>(a.size));
      z->value.str.len = static_cast<int>(a.size);
      z->type = IS_STRING;
      borrowed |= 1u << i;
    } else {
      z = a.value;
    }
    slots[i] = z;
  }
  zval* result = set.result;
  const CallStatus status = call_kept(fn, slots, argc, set, borrowed);
  out->status = status;
  if (status == CallStatus::Returned) [[likely]] {
    if (read_alone(result->type) <= IS_BOOL && sole_reference(result)) [[likely]] {
      out->kind = result->type;
      out->lval = result->value.lval;
      out->dval = result->value.dval;
      result->type = IS_NULL;
      return;
    }
    // The result value goes to the caller.
    out->value = result;
    set.result = nullptr;
  }
}

}  // namespace

std::uint64_t g_current_serial = 0;
bool request_active() { return g_in_request; }

}  // namespace vlm::engine::detail

namespace vlm::engine {
using namespace detail;

bool startup(EventSink* s) {
  if (g_started) return false;
  std::memset(&executor_globals, 0, sizeof executor_globals);
  std::memset(&compiler_globals, 0, sizeof compiler_globals);
  set_sink(s);
  hash_init(&g_function_table, 256, function_dtor, true);
  executor_globals.function_table = &g_function_table;
  classes_startup();
  constants_startup();
  list_init();
  errors() = ErrorState{};
  g_started = true;
  return true;
}

void shutdown() {
  if (!g_started) return;
  if (g_in_request) request_end();
  for (auto it = g_modules.rbegin(); it != g_modules.rend(); ++it) {
    zend_module_entry* e = it->entry;
    if (e->module_started) run_hook(e->module_shutdown_func, it->number);
    if (e->globals_size && e->globals_dtor) e->globals_dtor(e->globals_ptr);
    e->module_started = 0;
    remove_module_functions(it->number);
    constants_clean_module(it->number);
    rsrc_types_clean_module(it->number);
  }
  g_modules.clear();
  g_next_module_number = 1;
  // Resources made outside any request are released with the engine.
  list_destroy_all();
  objects_request_end();
  exception_release_pending();
  constants_shutdown();
  classes_shutdown();
  hash_destroy(&g_function_table);
  rsrc_types_clear();
  reclaim_all_blocks();
  std::memset(&executor_globals, 0, sizeof executor_globals);
  std::memset(&compiler_globals, 0, sizeof compiler_globals);
  set_world(nullptr);
  set_sink(nullptr);
  g_started = false;
}

bool started() { return g_started; }

LoadResult load_module(zend_module_entry* entry, const LoadOptions& options) {
  LoadResult r;
  auto fail = [&](std::string message) {
    emit(kCoreWarning, message);
    r.error = std::move(message);
    return r;
  };
  if (!g_started) return fail("The engine is not running");
  if (!entry) return fail("No module entry");
  std::string name = entry->name ? entry->name : "";
  if (entry->zend_api != ZEND_MODULE_API_NO)
    return fail(name + ": Unable to initialize module\nModule compiled with module API=" +
                std::to_string(entry->zend_api) + "\nPHP    compiled with module API=" +
                std::to_string(ZEND_MODULE_API_NO) + "\nThese options need to match\n");
  if (!entry->build_id || std::strcmp(entry->build_id, ZEND_MODULE_BUILD_ID) != 0)
    return fail(name + ": Unable to initialize module\nModule compiled with build ID=" +
                (entry->build_id ? entry->build_id : "") + "\nPHP    compiled with build ID=" +
                ZEND_MODULE_BUILD_ID + "\nThese options need to match\n");
  if (options.register_functions) {
    for (const Module& m : g_modules)
      if (m.functions_registered && m.entry->name && lower(m.entry->name) == lower(name))
        return fail("Module '" + name + "' already loaded");
  }

  int number = g_next_module_number++;
  entry->module_number = number;
  entry->type = kModulePersistent;
  entry->handle = options.handle;
  if (options.register_functions && entry->functions) {
    for (const zend_function_entry* f = entry->functions; f->fname; ++f) {
      if (add_function(f->fname, f->handler, number) != SUCCESS) {
        remove_module_functions(number);
        fail("Function registration failed - duplicate name - " + std::string(f->fname));
        return fail(name + ": Unable to register functions, unable to load");
      }
    }
  }
  if (entry->globals_size && entry->globals_ctor) entry->globals_ctor(entry->globals_ptr);
  errors() = ErrorState{};
  if (!run_hook(entry->module_startup_func, number)) {
    std::string why = errors().fatal ? ": " + errors().fatal_message : "";
    remove_module_functions(number);
    constants_clean_module(number);
    rsrc_types_clean_module(number);
    errors() = ErrorState{};
    return fail("Unable to start " + name + " module" + why);
  }
  entry->module_started = 1;
  g_modules.push_back(Module{entry, number, options.register_functions});
  if (g_in_request) start_request_hooks(g_modules.back());
  r.ok = true;
  r.module_number = number;
  return r;
}

int register_function(std::string_view name, zif_handler handler) {
  if (!g_started || !handler || name.empty()) return FAILURE;
  return add_function(name, handler, 0);
}

void noop_handler(INTERNAL_FUNCTION_PARAMETERS) {
  (void)ht;
  (void)return_value;
  (void)return_value_ptr;
  (void)this_ptr;
  (void)return_value_used;
}

std::vector<std::string> module_functions(int module_number) {
  std::vector<std::string> out;
  for (Bucket* b = hash_head(&g_function_table); b; b = b->pListNext)
    if (static_cast<InternalFunction*>(b->pData)->module_number == module_number)
      out.emplace_back(b->arKey, b->nKeyLength - 1);
  return out;
}

bool print_module_info(std::string_view module_name) {
  for (const Module& m : g_modules) {
    if (!m.entry->name || lower(m.entry->name) != lower(module_name)) continue;
    if (EventSink* s = sink()) s->output("\n" + std::string(m.entry->name) + "\n\n");
    if (auto info = m.entry->info_func) {
      zend_module_entry* e = m.entry;
      struct Ctx {
        void (*info)(zend_module_entry*);
        zend_module_entry* e;
      } c{info, e};
      guarded([](void* p) { auto* c = static_cast<Ctx*>(p); c->info(c->e); }, &c);
    }
    return true;
  }
  return false;
}

bool request_begin() {
  if (!g_started || g_in_request) return false;
  ++g_serial;
  g_in_request = true;
  g_current_serial = g_serial;
  errors() = ErrorState{};
  executor_globals.exception = nullptr;
  for (const Module& m : g_modules) start_request_hooks(m);
  return true;
}

RequestReport request_end() {
  RequestReport report;
  if (!g_in_request) return report;
  report.ended_by_fatal = errors().fatal;
  report.fatal_message = errors().fatal_message;
  release_call_values();
  exception_release_pending();
  for (auto it = g_modules.rbegin(); it != g_modules.rend(); ++it)
    run_hook(it->entry->request_shutdown_func, it->number);
  objects_request_end();
  constants_clean_request();
  list_destroy_request();
  exception_release_pending();
  g_top_frame = nullptr;
  for (auto it = g_modules.rbegin(); it != g_modules.rend(); ++it)
    if (auto post = it->entry->post_deactivate_func) {
      auto* fn = post;
      guarded([](void* p) { reinterpret_cast<int (*)(void)>(p)(); }, reinterpret_cast<void*>(fn));
    }
  if (!report.ended_by_fatal && errors().fatal) {
    // A fatal error during the shutdown itself.
    report.ended_by_fatal = true;
    report.fatal_message = errors().fatal_message;
  }
  reclaim_request_blocks(g_serial, &report.leaked_blocks, &report.leaked_bytes);
  g_in_request = false;
  g_current_serial = 0;
  errors() = ErrorState{};
  return report;
}

bool in_request() { return g_in_request; }
std::string_view fatal_message() { return errors().fatal_message; }
bool request_failed() { return g_in_request && errors().fatal; }
std::uint64_t request_serial() { return g_serial; }

const Function* find_function(std::string_view name) {
  if (!g_started) return nullptr;
  std::string key = lower(name);
  void* data = nullptr;
  if (hash_find(&g_function_table, key.c_str(), static_cast<unsigned>(key.size() + 1), &data) != SUCCESS)
    return nullptr;
  return reinterpret_cast<const Function*>(data);
}

CallOutcome call_function(std::string_view name, std::span<zval* const> args) {
  const Function* fn = g_in_request ? find_function(name) : nullptr;
  if (!fn && g_in_request) {
    CallOutcome out;
    out.status = CallStatus::NoSuchFunction;
    release_arguments(args);
    return out;
  }
  return call_function(fn, args);
}

CallOutcome call_function(const Function* fn, std::span<zval* const> args) {
  zval* result = alloc_zval();
  CallOutcome out = call_function(fn, args, result);
  if (out.status == CallStatus::Returned)
    out.result = result;
  else
    free_zval(result);
  return out;
}

CallOutcome call_function(const Function* fn, std::span<zval* const> args, zval* result) {
  CallOutcome out;
  constexpr std::size_t kLocal = 16;
  zval* local[kLocal];
  zval** slots = args.size() <= kLocal ? local : static_cast<zval**>(_emalloc(sizeof(zval*) * args.size()));
  for (std::size_t i = 0; i < args.size(); ++i) slots[i] = args[i];
  out.status = invoke(fn, slots, static_cast<std::uint32_t>(args.size()), result);
  if (slots != local) _efree(slots);
  if (out.status == CallStatus::Fatal) out.fatal_message = errors().fatal_message;
  if (out.status == CallStatus::Threw) {
    out.exception = executor_globals.exception;
    executor_globals.exception = nullptr;
  }
  return out;
}

std::size_t call_values_kept() {
  std::size_t n = 0;
  for (const CallSet& v : g_call_sets.sets) {
    for (zval* z : v.args) n += z != nullptr;
    n += v.result != nullptr;
  }
  return n;
}

CallSets& call_sets() { return g_call_sets; }
void prepare_call_set(CallSet& set) { prepare_set(set); }

CallStatus call_in_place(const Function* fn, zval** slots, std::uint32_t argc, CallSet& set,
                         std::uint32_t borrowed) {
  return call_kept(fn, slots, argc, set, borrowed);
}

void abandon_in_place(zval** slots, std::uint32_t argc, CallSet& set, std::uint32_t borrowed) {
  release_uncalled_slots(slots, argc, borrowed);
  settle_borrowed(slots, set, borrowed);
}

void call_with(const Function* fn, std::uint32_t argc, const HostArg* args, HostResult* out) {
  const int depth = g_call_sets.depth++;
  if (depth < kKeptDepths && argc <= kKeptArgs) [[likely]] {
    call_into(g_call_sets.sets[depth], fn, argc, args, out);
    --g_call_sets.depth;
    return;
  }
  // Deeper, or more arguments than a set holds: values made for this call.
  std::vector<HostArg> own(args, args + argc);
  for (HostArg& a : own) {
    if (!made_value(a.kind)) continue;
    zval* z = alloc_zval();
    if (a.kind == kArgString) {
      set_string(z, std::string_view(a.data ? a.data : "", a.size));
    } else {
      z->value.lval = a.lval;
      z->type = static_cast<zend_uchar>(a.kind);
    }
    a.kind = kArgOwned;
    a.value = z;
  }
  CallSet spare{};
  call_into(spare, fn, argc, own.data(), out);
  for (zval*& z : spare.args)
    if (z) _zval_ptr_dtor(&z);
  if (spare.result) _zval_ptr_dtor(&spare.result);
  --g_call_sets.depth;
}

CallStatus invoke(const Function* fn, zval** slots, std::uint32_t count, zval* result) {
  return invoke_core(fn, slots, count, result);
}

}  // namespace vlm::engine
