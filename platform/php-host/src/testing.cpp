// Functions for script tests, offered only when velmora_host.test is on: the
// core library's test interface (fault injection, call log, handle counts),
// the engine's counters, and the engine's own view of the script world, so
// that a test can drive what the module will later do through directors.
#include "host.h"

#include <cstring>
#include <string>
#include <vector>

namespace vlm::php {
namespace {

bool core_ready() {
  if (bridge->core_test_available()) return true;
  zend_throw_error(nullptr, "the core library loaded by the module offers no test interface");
  return false;
}

ZEND_FUNCTION(velmora_test_fail_next) {
  zend_string* function;
  zend_string* message = nullptr;
  zend_long after = 0;
  ZEND_PARSE_PARAMETERS_START(1, 3)
  Z_PARAM_STR(function)
  Z_PARAM_OPTIONAL
  Z_PARAM_STR_OR_NULL(message)
  Z_PARAM_LONG(after)
  ZEND_PARSE_PARAMETERS_END();
  if (!core_ready()) return;
  if (after < 0 || after > INT32_MAX) {
    zend_argument_value_error(3, "must be between 0 and %d", INT32_MAX);
    return;
  }
  RETURN_BOOL(bridge->core_fail_next(ZSTR_VAL(function), message ? ZSTR_VAL(message) : nullptr,
                                     static_cast<int>(after)) != 0);
}

ZEND_FUNCTION(velmora_test_clear_faults) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (core_ready()) bridge->core_clear_faults();
}

ZEND_FUNCTION(velmora_test_pending_faults) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (core_ready()) RETURN_LONG(bridge->core_pending_faults());
}

ZEND_FUNCTION(velmora_test_reset) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (core_ready()) bridge->core_test_reset();
}

ZEND_FUNCTION(velmora_test_log_enable) {
  bool on = true;
  ZEND_PARSE_PARAMETERS_START(0, 1)
  Z_PARAM_OPTIONAL
  Z_PARAM_BOOL(on)
  ZEND_PARSE_PARAMETERS_END();
  if (core_ready()) bridge->core_log_enable(on ? 1 : 0);
}

ZEND_FUNCTION(velmora_test_log_clear) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (core_ready()) bridge->core_log_clear();
}

// The call log: one array per call with the function's name, whether it
// failed, and its text arguments.
ZEND_FUNCTION(velmora_test_log) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (!core_ready()) return;
  array_init(return_value);
  int count = bridge->core_log_count();
  for (int i = 0; i < count; ++i) {
    zval entry, texts;
    array_init(&entry);
    vlm_text name = bridge->core_log_name(i);
    add_assoc_stringl(&entry, "function", name.data ? name.data : "", name.size);
    add_assoc_bool(&entry, "failed", bridge->core_log_failed(i) != 0);
    array_init(&texts);
    int text_count = bridge->core_log_text_count(i);
    for (int t = 0; t < text_count; ++t) {
      vlm_text bytes = bridge->core_log_text(i, t);
      add_next_index_stringl(&texts, bytes.data ? bytes.data : "", bytes.size);
    }
    add_assoc_zval(&entry, "texts", &texts);
    add_next_index_zval(return_value, &entry);
  }
}

// Just the names of the logged calls, in order.
ZEND_FUNCTION(velmora_test_log_names) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (!core_ready()) return;
  array_init(return_value);
  int count = bridge->core_log_count();
  for (int i = 0; i < count; ++i) {
    vlm_text name = bridge->core_log_name(i);
    add_next_index_stringl(return_value, name.data ? name.data : "", name.size);
  }
}

ZEND_FUNCTION(velmora_test_handles) {
  zend_string* kind;
  ZEND_PARSE_PARAMETERS_START(1, 1)
  Z_PARAM_STR(kind)
  ZEND_PARSE_PARAMETERS_END();
  if (!core_ready()) return;
  array_init(return_value);
  add_assoc_long(return_value, "live", bridge->core_handles(ZSTR_VAL(kind), 0));
  add_assoc_long(return_value, "created", bridge->core_handles(ZSTR_VAL(kind), 1));
  add_assoc_long(return_value, "released", bridge->core_handles(ZSTR_VAL(kind), 2));
}

ZEND_FUNCTION(velmora_test_engine_stats) {
  ZEND_PARSE_PARAMETERS_NONE();
  vlm_engine_stats stats{};
  bridge->stats(&stats);
  array_init(return_value);
  add_assoc_long(return_value, "resources", static_cast<zend_long>(stats.live_resources));
  add_assoc_long(return_value, "objects", static_cast<zend_long>(stats.live_objects));
  add_assoc_long(return_value, "blocks", static_cast<zend_long>(stats.live_blocks));
  add_assoc_long(return_value, "bytes", static_cast<zend_long>(stats.live_bytes));
}

// Sends a value into the engine and back.
ZEND_FUNCTION(velmora_test_roundtrip) {
  zval* value;
  ZEND_PARSE_PARAMETERS_START(1, 1)
  Z_PARAM_ZVAL(value)
  ZEND_PARSE_PARAMETERS_END();
  enter_engine();
  vlm_val* inside = to_engine(value);
  if (inside) {
    if (!from_engine(inside, return_value)) ZVAL_NULL(return_value);
    release(inside);
  }
  leave_engine();
}

// The engine's class lookup, as the module calls it.
ZEND_FUNCTION(velmora_test_lookup_class) {
  zend_string* name;
  ZEND_PARSE_PARAMETERS_START(1, 1)
  Z_PARAM_STR(name)
  ZEND_PARSE_PARAMETERS_END();
  enter_engine();
  vlm_text found = bridge->lookup_class(text(name));
  leave_engine();
  if (php_bailed) resume_bailout();
  if (found.size) RETURN_STRINGL(found.data, found.size);
  RETURN_NULL();
}

// The declaring class of the method that the engine's method table holds
// under exactly this key.
ZEND_FUNCTION(velmora_test_method_scope) {
  zend_string* class_name;
  zend_string* key;
  ZEND_PARSE_PARAMETERS_START(2, 2)
  Z_PARAM_STR(class_name)
  Z_PARAM_STR(key)
  ZEND_PARSE_PARAMETERS_END();
  enter_engine();
  vlm_text scope = bridge->method_scope(text(class_name), text(key));
  leave_engine();
  if (php_bailed) resume_bailout();
  if (scope.size) RETURN_STRINGL(scope.data, scope.size);
  RETURN_NULL();
}

// An object made by the engine as the module makes script objects: of the
// class found by that name, its constructor not run; stdClass when none.
ZEND_FUNCTION(velmora_test_new_object) {
  zend_string* class_name;
  zval* properties = nullptr;
  ZEND_PARSE_PARAMETERS_START(1, 2)
  Z_PARAM_STR(class_name)
  Z_PARAM_OPTIONAL
  Z_PARAM_ARRAY(properties)
  ZEND_PARSE_PARAMETERS_END();
  enter_engine();
  vlm_val* object = bridge->new_object(text(class_name));
  if (php_bailed) {
    leave_engine();
    resume_bailout();
  }
  bool ok = object != nullptr;
  if (ok && properties) {
    zend_string* key;
    zval* value;
    ZEND_HASH_FOREACH_STR_KEY_VAL(Z_ARRVAL_P(properties), key, value) {
      if (!key) continue;
      vlm_val* converted = to_engine(value);
      if (!converted) {
        ok = false;
        break;
      }
      bridge->object_set(object, text(key), converted);
    }
    ZEND_HASH_FOREACH_END();
  }
  if (ok && !from_engine(object, return_value)) ZVAL_NULL(return_value);
  if (object) release(object);
  leave_engine();
}

// call_user_function on the engine's side: the object (or none, for a
// function) and the arguments cross into the engine, the engine finds the
// method in the object's class, or the function by name, and calls it as a
// director would; the result crosses back.
void call_user(zval* object, zend_string* name, zval* args, uint32_t argc, zval* return_value) {
  enter_engine();
  vlm_val* target = nullptr;
  if (object && !(target = to_engine(object))) {
    leave_engine();
    return;
  }
  vlm_val** argv = argc ? static_cast<vlm_val**>(safe_emalloc(argc, sizeof(vlm_val*), 0)) : nullptr;
  uint32_t converted = 0;
  for (; converted < argc; ++converted) {
    if (!(argv[converted] = to_engine(&args[converted]))) break;
  }
  vlm_outcome outcome{};
  if (converted == argc) bridge->call_user_method(target, text(name), argc, argv, &outcome);
  for (uint32_t i = 0; i < converted; ++i) release(argv[i]);
  if (argv) efree(argv);
  if (target) release(target);
  if (converted == argc)
    leave_and_finish(outcome, return_value);
  else
    leave_engine();
}

ZEND_FUNCTION(velmora_test_call_method) {
  zval* object;
  zend_string* method;
  zval* args = nullptr;
  uint32_t argc = 0;
  ZEND_PARSE_PARAMETERS_START(2, -1)
  Z_PARAM_OBJECT(object)
  Z_PARAM_STR(method)
  Z_PARAM_VARIADIC('*', args, argc)
  ZEND_PARSE_PARAMETERS_END();
  call_user(object, method, args, argc, return_value);
}

ZEND_FUNCTION(velmora_test_call_function) {
  zend_string* function;
  zval* args = nullptr;
  uint32_t argc = 0;
  ZEND_PARSE_PARAMETERS_START(1, -1)
  Z_PARAM_STR(function)
  Z_PARAM_VARIADIC('*', args, argc)
  ZEND_PARSE_PARAMETERS_END();
  call_user(nullptr, function, args, argc, return_value);
}

// Stand-ins for a director: keep a script object in the engine, with a
// counted reference or with its bare address, and call its methods later.
ZEND_FUNCTION(velmora_test_keep) {
  zval* object;
  bool counted = true;
  ZEND_PARSE_PARAMETERS_START(1, 2)
  Z_PARAM_ZVAL(object)
  Z_PARAM_OPTIONAL
  Z_PARAM_BOOL(counted)
  ZEND_PARSE_PARAMETERS_END();
  enter_engine();
  vlm_val* value = to_engine(object);
  zend_long slot = value ? bridge->keep(value, counted ? 1 : 0) : -1;
  leave_engine();
  if (slot >= 0) RETURN_LONG(slot);
}

ZEND_FUNCTION(velmora_test_call_kept) {
  zend_long slot;
  zend_string* method;
  zval* args = nullptr;
  uint32_t argc = 0;
  ZEND_PARSE_PARAMETERS_START(2, -1)
  Z_PARAM_LONG(slot)
  Z_PARAM_STR(method)
  Z_PARAM_VARIADIC('*', args, argc)
  ZEND_PARSE_PARAMETERS_END();
  vlm_val* target = slot >= 0 && slot <= INT32_MAX ? bridge->kept(static_cast<int>(slot)) : nullptr;
  if (!target) {
    zend_argument_value_error(1, "is no kept value");
    return;
  }
  enter_engine();
  vlm_val** argv = argc ? static_cast<vlm_val**>(safe_emalloc(argc, sizeof(vlm_val*), 0)) : nullptr;
  uint32_t converted = 0;
  for (; converted < argc; ++converted) {
    if (!(argv[converted] = to_engine(&args[converted]))) break;
  }
  vlm_outcome outcome{};
  if (converted == argc) bridge->call_user_method(target, text(method), argc, argv, &outcome);
  for (uint32_t i = 0; i < converted; ++i) release(argv[i]);
  if (argv) efree(argv);
  if (converted == argc)
    leave_and_finish(outcome, return_value);
  else
    leave_engine();
}

ZEND_FUNCTION(velmora_test_drop_kept) {
  zend_long slot;
  ZEND_PARSE_PARAMETERS_START(1, 1)
  Z_PARAM_LONG(slot)
  ZEND_PARSE_PARAMETERS_END();
  if (slot < 0 || slot > INT32_MAX) return;
  enter_engine();
  vlm_outcome outcome{};
  bridge->drop_kept(static_cast<int>(slot), &outcome);
  leave_engine();
  report(outcome);
}

ZEND_BEGIN_ARG_INFO_EX(arginfo_none, 0, 0, 0)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_fail_next, 0, 0, 1)
ZEND_ARG_INFO(0, function)
ZEND_ARG_INFO(0, message)
ZEND_ARG_INFO(0, after)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_flag, 0, 0, 0)
ZEND_ARG_INFO(0, on)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_one, 0, 0, 1)
ZEND_ARG_INFO(0, value)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_scope, 0, 0, 2)
ZEND_ARG_INFO(0, class_name)
ZEND_ARG_INFO(0, key)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_new_object, 0, 0, 1)
ZEND_ARG_INFO(0, class_name)
ZEND_ARG_INFO(0, properties)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_keep, 0, 0, 1)
ZEND_ARG_INFO(0, object)
ZEND_ARG_INFO(0, counted)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_call_kept, 0, 0, 2)
ZEND_ARG_INFO(0, slot)
ZEND_ARG_INFO(0, method)
ZEND_ARG_VARIADIC_INFO(0, arguments)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_call_function, 0, 0, 1)
ZEND_ARG_INFO(0, function)
ZEND_ARG_VARIADIC_INFO(0, arguments)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_call_method, 0, 0, 2)
ZEND_ARG_INFO(0, object)
ZEND_ARG_INFO(0, method)
ZEND_ARG_VARIADIC_INFO(0, arguments)
ZEND_END_ARG_INFO()

// ---- the core's test clock and iterator producers ----

void set_core_clock(bool fixed, zend_long unix_seconds) {
  if (core_ready() && !bridge->core_set_clock(fixed ? 1 : 0, static_cast<long long>(unix_seconds)))
    zend_throw_error(nullptr, "the core library loaded by the module offers no test clock");
}

ZEND_FUNCTION(velmora_test_set_clock) {
  zend_long unix_seconds;
  ZEND_PARSE_PARAMETERS_START(1, 1)
  Z_PARAM_LONG(unix_seconds)
  ZEND_PARSE_PARAMETERS_END();
  set_core_clock(true, unix_seconds);
}

ZEND_FUNCTION(velmora_test_use_system_clock) {
  ZEND_PARSE_PARAMETERS_NONE();
  set_core_clock(false, 0);
}

// The resource of a core iterator (or another box) the bridge made, or the
// core's refusal.
void give_iterator(vlm_val* made, vlm_text error, zval* return_value) {
  if (!made) {
    zend_throw_error(nullptr, "%.*s", static_cast<int>(error.size), error.data ? error.data : "");
    return;
  }
  enter_engine();
  if (!from_engine(made, return_value)) ZVAL_NULL(return_value);
  release(made);
  leave_engine();
}

// A core iterator over 32-bit integers, as the calls that hand out change
// lists give one: a "_p_QVX_Iterator" resource for an iterator class to adopt.
ZEND_FUNCTION(velmora_test_int_iterator) {
  HashTable* ints;
  ZEND_PARSE_PARAMETERS_START(1, 1)
  Z_PARAM_ARRAY_HT(ints)
  ZEND_PARSE_PARAMETERS_END();
  std::vector<int32_t> values;
  values.reserve(zend_hash_num_elements(ints));
  zval* element;
  ZEND_HASH_FOREACH_VAL(ints, element) {
    ZVAL_DEREF(element);
    if (Z_TYPE_P(element) != IS_LONG) {
      zend_argument_type_error(1, "must contain only integers, %s given", zend_zval_type_name(element));
      return;
    }
    if (Z_LVAL_P(element) < INT32_MIN || Z_LVAL_P(element) > INT32_MAX) {
      zend_argument_value_error(1, "must contain only integers between %d and %d", INT32_MIN, INT32_MAX);
      return;
    }
    values.push_back(static_cast<int32_t>(Z_LVAL_P(element)));
  }
  ZEND_HASH_FOREACH_END();
  if (values.size() > static_cast<size_t>(INT32_MAX)) {
    zend_argument_value_error(1, "must hold at most %d integers", INT32_MAX);
    return;
  }
  if (!core_ready()) return;
  vlm_text error{};
  vlm_val* made = bridge->core_int_iterator(values.data(), static_cast<int>(values.size()), &error);
  give_iterator(made, error, return_value);
}

// A core iterator over fixed-size records packed one after the other in a
// string (a page, a form field, character data), as a "_p_QVX_Iterator"
// resource.
ZEND_FUNCTION(velmora_test_record_iterator) {
  zend_string* records;
  zend_long element_size;
  ZEND_PARSE_PARAMETERS_START(2, 2)
  Z_PARAM_STR(records)
  Z_PARAM_LONG(element_size)
  ZEND_PARSE_PARAMETERS_END();
  if (element_size <= 0 || element_size > INT32_MAX) {
    zend_argument_value_error(2, "must be between 1 and %d", INT32_MAX);
    return;
  }
  size_t size = static_cast<size_t>(element_size);
  if (ZSTR_LEN(records) % size != 0) {
    zend_argument_value_error(1, "must be whole records of " ZEND_LONG_FMT " bytes, %zu bytes given", element_size,
                              ZSTR_LEN(records));
    return;
  }
  size_t count = ZSTR_LEN(records) / size;
  if (count > static_cast<size_t>(INT32_MAX)) {
    zend_argument_value_error(1, "must hold at most %d records", INT32_MAX);
    return;
  }
  if (!core_ready()) return;
  vlm_text error{};
  vlm_val* made = bridge->core_record_iterator(ZSTR_VAL(records), static_cast<int>(element_size),
                                               static_cast<int>(count), &error);
  give_iterator(made, error, return_value);
}

// A core output filter as a "_p_QVX_Filter" box for new_filter to adopt:
// a memory sink, or with a path a file sink writing that file.
ZEND_FUNCTION(velmora_test_sink) {
  zend_string* path = nullptr;
  ZEND_PARSE_PARAMETERS_START(0, 1)
  Z_PARAM_OPTIONAL
  Z_PARAM_STR_OR_NULL(path)
  ZEND_PARSE_PARAMETERS_END();
  if (path && ZSTR_LEN(path) > static_cast<size_t>(INT32_MAX)) {
    zend_argument_value_error(1, "must be at most %d bytes long", INT32_MAX);
    return;
  }
  if (!core_ready()) return;
  vlm_text error{};
  vlm_val* made = bridge->core_filter_sink(path ? ZSTR_VAL(path) : nullptr,
                                           path ? static_cast<int>(ZSTR_LEN(path)) : 0, &error);
  give_iterator(made, error, return_value);
}

ZEND_BEGIN_ARG_INFO_EX(arginfo_clock, 0, 0, 1)
ZEND_ARG_INFO(0, unix_seconds)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_ints, 0, 0, 1)
ZEND_ARG_INFO(0, ints)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_sink, 0, 0, 0)
ZEND_ARG_INFO(0, path)
ZEND_END_ARG_INFO()

ZEND_BEGIN_ARG_INFO_EX(arginfo_records, 0, 0, 2)
ZEND_ARG_INFO(0, records)
ZEND_ARG_INFO(0, element_size)
ZEND_END_ARG_INFO()

// ---- the core's library-wide settings and selections ----

void add_text(zval* array, const char* key, vlm_text t) {
  add_assoc_stringl(array, key, t.data ? t.data : "", t.size);
}

// Every library-wide setting as the core keeps it. The viewer cache size is
// the core's unsigned 64-bit number in a PHP integer of the same bits (above
// PHP_INT_MAX it reads as negative; sprintf("%u") shows it). The core keeps
// no credentials: of a sign-in only the attempts and the last flag.
ZEND_FUNCTION(velmora_test_library_state) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (!core_ready()) return;
  vlm_library_state state{};
  if (!bridge->core_library_state(&state)) {
    zend_throw_error(nullptr, "the core library loaded by the module offers no library settings");
    return;
  }
  // The texts are copied before the next bridge call.
  array_init(return_value);
  add_assoc_bool(return_value, "initialized", state.initialize_calls > 0);
  add_assoc_long(return_value, "initialize_calls", state.initialize_calls);
  add_assoc_bool(return_value, "javascript", state.javascript != 0);
  add_assoc_long(return_value, "color_management", state.color_management);
  add_assoc_bool(return_value, "disk_caching", state.disk_caching != 0);
  add_assoc_long(return_value, "flate_level", state.flate_level);
  add_assoc_long(return_value, "viewer_cache_size", static_cast<zend_long>(state.viewer_cache_size));
  add_assoc_bool(return_value, "viewer_cache_on_disk", state.viewer_cache_on_disk != 0);
  add_assoc_long(return_value, "log_level", state.log_level);
  add_assoc_long(return_value, "cloud_attempts", state.cloud_attempts);
  add_assoc_bool(return_value, "last_cloud_flag", state.last_cloud_flag != 0);
  add_text(return_value, "resources_path", state.resources_path);
  add_text(return_value, "temp_path", state.temp_path);
  add_text(return_value, "persistent_cache_path", state.persistent_cache_path);
  add_text(return_value, "cmyk_profile", state.cmyk_profile);
  add_text(return_value, "rgb_profile", state.rgb_profile);
  // The substitutions in the order added: the ordering (-1 for the by-name
  // form), the font name (null for the by-ordering form) and the path.
  zval fonts;
  array_init(&fonts);
  vlm_font_subst font{};
  for (int i = 0; i < state.font_substitutions && bridge->core_library_font(i, &font); ++i) {
    zval entry;
    array_init(&entry);
    add_assoc_long(&entry, "ordering", font.ordering);
    if (font.by_name)
      add_text(&entry, "name", font.name);
    else
      add_assoc_null(&entry, "name");
    add_text(&entry, "path", font.path);
    add_next_index_zval(&fonts, &entry);
  }
  add_assoc_zval(return_value, "font_substitutions", &fonts);
}

ZEND_FUNCTION(velmora_test_library_reset) {
  ZEND_PARSE_PARAMETERS_NONE();
  if (core_ready() && !bridge->core_library_reset())
    zend_throw_error(nullptr, "the core library loaded by the module offers no library settings");
}

// Gives a selection the content the viewer would: the page, the
// quadrilaterals (each an array of eight numbers, x1, y1 to x4, y4), the text
// as UTF-8 and, optionally, as HTML (null: none). The selection is a
// "_p_korvane__PDF__Selection" resource, or null for the core selection made
// last (one the script holds no resource of, such as a hook's copy).
ZEND_FUNCTION(velmora_test_selection_fill) {
  zval* selection;
  zend_long page;
  HashTable* quads;
  zend_string* unicode;
  zend_string* html = nullptr;
  ZEND_PARSE_PARAMETERS_START(4, 5)
  Z_PARAM_RESOURCE_OR_NULL(selection)
  Z_PARAM_LONG(page)
  Z_PARAM_ARRAY_HT(quads)
  Z_PARAM_STR(unicode)
  Z_PARAM_OPTIONAL
  Z_PARAM_STR_OR_NULL(html)
  ZEND_PARSE_PARAMETERS_END();
  if (page < INT32_MIN || page > INT32_MAX) {
    zend_argument_value_error(2, "must be between %d and %d", INT32_MIN, INT32_MAX);
    return;
  }
  if (zend_hash_num_elements(quads) > static_cast<uint32_t>(INT32_MAX / 8)) {
    zend_argument_value_error(3, "must hold at most %d quadrilaterals", INT32_MAX / 8);
    return;
  }
  std::vector<double> numbers;
  numbers.reserve(static_cast<size_t>(zend_hash_num_elements(quads)) * 8);
  zval* quad;
  ZEND_HASH_FOREACH_VAL(quads, quad) {
    ZVAL_DEREF(quad);
    if (Z_TYPE_P(quad) != IS_ARRAY) {
      zend_argument_type_error(3, "must contain only arrays, %s given", zend_zval_type_name(quad));
      return;
    }
    if (zend_hash_num_elements(Z_ARRVAL_P(quad)) != 8) {
      zend_argument_value_error(3, "must contain only arrays of eight numbers, one of %u given",
                                zend_hash_num_elements(Z_ARRVAL_P(quad)));
      return;
    }
    zval* number;
    ZEND_HASH_FOREACH_VAL(Z_ARRVAL_P(quad), number) {
      ZVAL_DEREF(number);
      if (Z_TYPE_P(number) == IS_LONG) {
        numbers.push_back(static_cast<double>(Z_LVAL_P(number)));
      } else if (Z_TYPE_P(number) == IS_DOUBLE) {
        numbers.push_back(Z_DVAL_P(number));
      } else {
        zend_argument_type_error(3, "must contain only integers and floats, %s given", zend_zval_type_name(number));
        return;
      }
    }
    ZEND_HASH_FOREACH_END();
  }
  ZEND_HASH_FOREACH_END();
  if (ZSTR_LEN(unicode) > static_cast<size_t>(INT32_MAX)) {
    zend_argument_value_error(4, "must be at most %d bytes long", INT32_MAX);
    return;
  }
  // The core takes the HTML text up to its first zero byte; one inside it
  // would cut it short unseen.
  if (html && std::memchr(ZSTR_VAL(html), 0, ZSTR_LEN(html))) {
    zend_argument_value_error(5, "must not contain any null bytes");
    return;
  }
  if (!core_ready()) return;
  enter_engine();
  vlm_val* target = selection ? to_engine(selection) : nullptr;
  if (selection && !target) {
    leave_engine();
    return;
  }
  vlm_text error{};
  int filled = bridge->core_selection_fill(target, static_cast<int32_t>(page), numbers.data(),
                                           static_cast<int>(numbers.size() / 8), ZSTR_VAL(unicode),
                                           static_cast<int>(ZSTR_LEN(unicode)), html ? ZSTR_VAL(html) : nullptr, &error);
  std::string reason(error.data ? error.data : "", error.size);
  if (target) release(target);
  leave_engine();
  if (!filled) zend_throw_error(nullptr, "%s", reason.c_str());
}

ZEND_BEGIN_ARG_INFO_EX(arginfo_selection_fill, 0, 0, 4)
ZEND_ARG_INFO(0, selection)
ZEND_ARG_INFO(0, page)
ZEND_ARG_INFO(0, quads)
ZEND_ARG_INFO(0, unicode)
ZEND_ARG_INFO(0, html)
ZEND_END_ARG_INFO()

// ---- the signing road ----

// Runs the signing road of the signature handler a PDF document knows by
// its identifier, as the core runs it while it signs: get-name, reset,
// append-data for each run of bytes, create-signature. Gives the name and
// the signature ["name" => ..., "signature" => ...]; the core's error is
// thrown as an Error, after (and so with, as its previous) the exception a
// script method threw.
ZEND_FUNCTION(velmora_test_sign) {
  zval* document;
  zend_long id;
  HashTable* runs;
  ZEND_PARSE_PARAMETERS_START(3, 3)
  Z_PARAM_RESOURCE(document)
  Z_PARAM_LONG(id)
  Z_PARAM_ARRAY_HT(runs)
  ZEND_PARSE_PARAMETERS_END();
  if (zend_hash_num_elements(runs) > static_cast<uint32_t>(INT32_MAX)) {
    zend_argument_value_error(3, "must hold at most %d runs", INT32_MAX);
    return;
  }
  std::vector<vlm_text> texts;
  texts.reserve(zend_hash_num_elements(runs));
  zval* run;
  ZEND_HASH_FOREACH_VAL(runs, run) {
    ZVAL_DEREF(run);
    if (Z_TYPE_P(run) != IS_STRING) {
      zend_argument_type_error(3, "must contain only strings, %s given", zend_zval_type_name(run));
      return;
    }
    texts.push_back(text(Z_STR_P(run)));
  }
  ZEND_HASH_FOREACH_END();
  if (!core_ready()) return;
  enter_engine();
  vlm_val* target = to_engine(document);
  if (!target) {
    leave_engine();
    return;
  }
  vlm_outcome outcome{};
  vlm_text error{};
  const int made = bridge->core_sign(target, static_cast<uint64_t>(id), texts.data(), static_cast<int>(texts.size()),
                                     &outcome, &error);
  const std::string reason(error.data ? error.data : "", error.size);
  release(target);
  leave_and_finish(outcome, return_value);
  if (!made) zend_throw_error(nullptr, "%s", reason.c_str());
}

ZEND_BEGIN_ARG_INFO_EX(arginfo_sign, 0, 0, 3)
ZEND_ARG_INFO(0, document)
ZEND_ARG_INFO(0, id)
ZEND_ARG_INFO(0, runs)
ZEND_END_ARG_INFO()

}  // namespace

const zend_function_entry test_functions[] = {
    ZEND_FE(velmora_test_fail_next, arginfo_fail_next)
    ZEND_FE(velmora_test_clear_faults, arginfo_none)
    ZEND_FE(velmora_test_pending_faults, arginfo_none)
    ZEND_FE(velmora_test_reset, arginfo_none)
    ZEND_FE(velmora_test_log_enable, arginfo_flag)
    ZEND_FE(velmora_test_log_clear, arginfo_none)
    ZEND_FE(velmora_test_log, arginfo_none)
    ZEND_FE(velmora_test_log_names, arginfo_none)
    ZEND_FE(velmora_test_handles, arginfo_one)
    ZEND_FE(velmora_test_engine_stats, arginfo_none)
    ZEND_FE(velmora_test_roundtrip, arginfo_one)
    ZEND_FE(velmora_test_lookup_class, arginfo_one)
    ZEND_FE(velmora_test_method_scope, arginfo_scope)
    ZEND_FE(velmora_test_new_object, arginfo_new_object)
    ZEND_FE(velmora_test_call_method, arginfo_call_method)
    ZEND_FE(velmora_test_call_function, arginfo_call_function)
    ZEND_FE(velmora_test_keep, arginfo_keep)
    ZEND_FE(velmora_test_call_kept, arginfo_call_kept)
    ZEND_FE(velmora_test_drop_kept, arginfo_one)
    ZEND_FE(velmora_test_set_clock, arginfo_clock)
    ZEND_FE(velmora_test_use_system_clock, arginfo_none)
    ZEND_FE(velmora_test_int_iterator, arginfo_ints)
    ZEND_FE(velmora_test_record_iterator, arginfo_records)
    ZEND_FE(velmora_test_sink, arginfo_sink)
    ZEND_FE(velmora_test_library_state, arginfo_none)
    ZEND_FE(velmora_test_library_reset, arginfo_none)
    ZEND_FE(velmora_test_selection_fill, arginfo_selection_fill)
    ZEND_FE(velmora_test_sign, arginfo_sign)
    ZEND_FE_END
};

}  // namespace vlm::php
