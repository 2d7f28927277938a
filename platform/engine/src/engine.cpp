// The engine's globals, its lifecycle, module loading, requests and calls
// from the host.
#include <cstring>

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
  int count;
  zval* result;
};

struct ReleaseContext {
  zval** slots;
  std::size_t count;
};

}  // namespace

bool request_active() { return g_in_request; }
std::uint64_t current_serial() { return g_in_request ? g_serial : 0; }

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
  hash_graceful_reverse_destroy(&executor_globals.regular_list);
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
  exception_release_pending();
  for (auto it = g_modules.rbegin(); it != g_modules.rend(); ++it)
    run_hook(it->entry->request_shutdown_func, it->number);
  objects_request_end();
  constants_clean_request();
  list_destroy_request();
  exception_release_pending();
  frames().clear();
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
  errors() = ErrorState{};
  return report;
}

bool in_request() { return g_in_request; }
bool request_failed() { return g_in_request && errors().fatal; }
std::uint64_t request_serial() { return g_serial; }

CallOutcome call_function(std::string_view name, std::span<zval* const> args) {
  CallOutcome out;
  std::vector<zval*> slots(args.begin(), args.end());
  ReleaseContext release_ctx{slots.data(), slots.size()};
  auto release_args = [](void* p) {
    auto* c = static_cast<ReleaseContext*>(p);
    for (std::size_t i = 0; i < c->count; ++i) _zval_ptr_dtor(&c->slots[i]);
  };
  if (!g_in_request || errors().fatal) {
    out.status = CallStatus::NotInRequest;
    if (g_in_request) guarded(release_args, &release_ctx);
    return out;
  }
  std::string key = lower(name);
  void* data = nullptr;
  if (hash_find(&g_function_table, key.c_str(), static_cast<unsigned>(key.size() + 1), &data) != SUCCESS) {
    out.status = CallStatus::NoSuchFunction;
    guarded(release_args, &release_ctx);
    return out;
  }
  CallContext ctx{static_cast<InternalFunction*>(data), slots.data(), static_cast<int>(slots.size()), alloc_zval()};
  bool ok = guarded([](void* p) {
    auto* c = static_cast<CallContext*>(p);
    invoke_internal(c->fn, nullptr, c->slots, c->count, c->result);
  }, &ctx);
  // Whatever value each slot holds now (the caller's, or a separated copy) is
  // released, also after a fatal error.
  guarded(release_args, &release_ctx);
  if (!ok || errors().fatal) {
    guarded([](void* p) { release(static_cast<zval*>(p)); }, ctx.result);
    out.status = CallStatus::Fatal;
    out.fatal_message = errors().fatal_message;
    return out;
  }
  if (zval* ex = executor_globals.exception) {
    executor_globals.exception = nullptr;
    out.status = CallStatus::Threw;
    out.exception = ex;
    release(ctx.result);
    return out;
  }
  out.status = CallStatus::Returned;
  out.result = ctx.result;
  return out;
}

}  // namespace vlm::engine
