// The engine's script world, answered by the system php: its classes (looked
// up case-insensitively, with the script's autoloaders), its objects and
// methods, and its functions. Also where the engine's messages and printed
// text go.
#include "host.h"

extern "C" {
#include "zend_exceptions.h"
}

#include <vector>

namespace vlm::php {
namespace {

bool fatal_level(int level) {
  return level & (E_ERROR | E_CORE_ERROR | E_COMPILE_ERROR | E_USER_ERROR | E_RECOVERABLE_ERROR | E_PARSE);
}

// Runs PHP code that may end in php's bailout (a fatal error in a
// script method or in an error handler); the bailout is held until the
// module call that led here has returned.
template <class F>
bool guarded(F&& body) {
  if (php_bailed) return false;
  volatile bool ok = true;
  zend_try { body(); }
  zend_catch {
    php_bailed = true;
    ok = false;
  }
  zend_end_try();
  return ok;
}

int host_ops_running = 0;

void message(int level, vlm_text text) {
  HostOp op;
  if (fatal_level(level)) {
    // A fatal error of a call arrives again with the call's outcome; one
    // raised while the request ends has no call to carry it.
    if (!shutting_down()) return;
    level = E_ERROR;
  }
  int size = static_cast<int>(text.size);
  const char* data = text.data ? text.data : "";
  guarded([&] { zend_error(level, "%.*s", size, data); });
  after_script_code();
}

void output(vlm_text text) {
  if (text.size) php_output_write(text.data, text.size);
}

std::vector<vlm_text> described_methods;
std::vector<uint32_t> described_flags;

int find_class(vlm_text name, vlm_class_desc* out) {
  HostOp op;
  zend_string* key = zend_string_init(name.data, name.size, 0);
  zend_class_entry* ce = zend_lookup_class_ex(key, nullptr, ZEND_FETCH_CLASS_NO_AUTOLOAD);
  if (!ce) {
    // Only autoloading runs script code.
    guarded([&] { ce = zend_lookup_class(key); });
    after_script_code();
  }
  zend_string_release(key);
  if (!ce) return 0;
  described_methods.clear();
  described_flags.clear();
  void* ptr;
  ZEND_HASH_FOREACH_PTR(&ce->function_table, ptr) {
    auto* fn = static_cast<zend_function*>(ptr);
    if (fn->common.scope != ce) continue;
    described_methods.push_back(text(fn->common.function_name));
    const uint32_t flags = fn->common.fn_flags;
    described_flags.push_back((flags & ZEND_ACC_PRIVATE     ? VLM_METHOD_PRIVATE
                               : flags & ZEND_ACC_PROTECTED ? VLM_METHOD_PROTECTED
                                                            : VLM_METHOD_PUBLIC) |
                              (flags & ZEND_ACC_STATIC ? VLM_METHOD_STATIC : 0));
  }
  ZEND_HASH_FOREACH_END();
  out->name = text(ce->name);
  out->parent = ce->parent ? text(ce->parent->name) : vlm_text{nullptr, 0};
  out->method_count = static_cast<uint32_t>(described_methods.size());
  out->methods = described_methods.data();
  out->method_flags = described_flags.data();
  // The engine's flags for classes whose objects cannot be made.
  out->flags = 0;
  if (ce->ce_flags & ZEND_ACC_INTERFACE) out->flags |= 0x80;
  if (ce->ce_flags & ZEND_ACC_TRAIT) out->flags |= 0x120;
  if (ce->ce_flags & ZEND_ACC_EXPLICIT_ABSTRACT_CLASS) out->flags |= 0x20;
  if (ce->ce_flags & ZEND_ACC_IMPLICIT_ABSTRACT_CLASS) out->flags |= 0x10;
  return 1;
}

// Converts the engine's arguments, makes the call, and hands the result back.
template <class Call>
int call_into_php(uint32_t argc, vlm_val* const* argv, vlm_val** result, Call&& call) {
  if (php_bailed || EG(exception)) return -1;
  zval* params = argc ? static_cast<zval*>(safe_emalloc(argc, sizeof(zval), 0)) : nullptr;
  uint32_t converted = 0;
  for (; converted < argc; ++converted) {
    if (!from_engine(argv[converted], &params[converted])) break;
  }
  int status = -1;
  zval retval;
  ZVAL_UNDEF(&retval);
  if (converted == argc) guarded([&] { status = call(params, &retval) == SUCCESS ? 0 : -1; });
  for (uint32_t i = 0; i < converted; ++i) zval_ptr_dtor(&params[i]);
  if (params) efree(params);
  after_script_code();
  if (status == 0 && !php_bailed && !Z_ISUNDEF(retval) && !EG(exception)) {
    vlm_val* back = to_engine(&retval);
    if (back) *result = back;
  }
  zval_ptr_dtor(&retval);
  return php_bailed ? -1 : status;
}

int call_method(void* token, vlm_val* self, vlm_text method, uint32_t argc, vlm_val* const* argv, vlm_val** result) {
  HostOp op;
  zval object;
  if (token) {
    ZVAL_OBJ_COPY(&object, static_cast<zend_object*>(token));
  } else if (!from_engine(self, &object)) {
    return -1;
  }
  if (Z_TYPE(object) != IS_OBJECT) {
    zval_ptr_dtor(&object);
    return -1;
  }
  zval name;
  ZVAL_STRINGL(&name, method.data, method.size);
  int status = call_into_php(argc, argv, result, [&](zval* params, zval* retval) {
    return call_user_function(nullptr, &object, &name, retval, argc, params);
  });
  zval_ptr_dtor(&name);
  zval_ptr_dtor(&object);
  return status;
}

int call_function(vlm_text function, uint32_t argc, vlm_val* const* argv, vlm_val** result) {
  HostOp op;
  zval name;
  ZVAL_STRINGL(&name, function.data, function.size);
  int status = -1;
  if (zend_is_callable(&name, 0, nullptr)) {
    status = call_into_php(argc, argv, result, [&](zval* params, zval* retval) {
      return call_user_function(nullptr, nullptr, &name, retval, argc, params);
    });
  } else {
    // Worded as the engine words a callback it cannot call.
    int size = static_cast<int>(function.size);
    guarded([&] {
      zend_error(E_WARNING, "Invalid callback %.*s, function '%.*s' not found or invalid function name", size,
                 function.data, size, function.data);
    });
  }
  zval_ptr_dtor(&name);
  return status;
}

void drop_token(void* token) { zend_list_delete(static_cast<zend_resource*>(token)); }

long precision() { return static_cast<long>(EG(precision)); }

// php's own handling of the level: the script's error handler, and when none
// takes it, the fatal error's report and the end of the script (whose
// bailout is held: the engine call ends first).
int recoverable(vlm_text text) {
  HostOp op;
  int size = static_cast<int>(text.size);
  const char* data = text.data ? text.data : "";
  const bool handled = guarded([&] { zend_error(E_RECOVERABLE_ERROR, "%.*s", size, data); });
  after_script_code();
  return handled ? 1 : 0;
}

int exception_pending() { return EG(exception) ? 1 : 0; }
void drop_exception() { zend_clear_exception(); }

int calling_scope(vlm_text* name) {
  zend_class_entry* scope = zend_get_executed_scope();
  if (!scope) return 0;
  *name = text(scope->name);
  return 1;
}

void unused(void* token) {
  HostOp op;
  object_unused(token);
}

void read(void* token) {
  HostOp op;
  object_read(token);
}

}  // namespace

HostOp::HostOp() { ++host_ops_running; }
HostOp::~HostOp() { --host_ops_running; }
bool in_host_op() { return host_ops_running > 0; }

void report_outside_call(vlm_outcome& outcome) {
  if (outcome.status == VLM_FATAL && in_host_op()) return;
  report(outcome);
}

const vlm_host_ops host_ops = {message,           output,         find_class,         precision,
                               recoverable,       exception_pending, drop_exception, script_resource_id,
                               calling_scope,     call_method,    call_function,      drop_token,
                               unused,            read};

}  // namespace vlm::php
