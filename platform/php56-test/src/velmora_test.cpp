// velmora_test.so: a test-only extension of a real PHP 5.6 engine. Loaded
// beside the module by the script tests that set velmora_host.test=1, it
// offers the core library's test interface under the names and with the
// results of the PHP host's test functions (platform/php-host/src/testing.cpp):
// fault injection, the call log, handle counts, the engine's resource count,
// the test clock, the iterator producers, the library-wide settings,
// selection filling and the signing road of a document's signature handler.
//
// It knows the module only as a second module of the process would: the
// resource types come from the type table shared under the engine constant
// "swig_runtime_data_type_pointer", and resources are made and read through
// the module's resource record. Arguments are checked as PHP 8 checks those of
// the host's functions, and refusals are thrown as the same classes with the
// same messages; PHP 5.6 has none of those classes, so this extension declares
// Error (TypeError, ValueError, ArgumentCountError below it) as exceptions.
//
// With velmora_host.test_report=1 the request's end prints how many of the
// module's resources the engine still holds and is about to release (the
// engine keeps no count of leaked blocks to print beside it).
#include "engine_api.h"

#include <QVX.h>
#include <QVX_test.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// ---- the type table the module shares (its layout is fixed for sharing) ----

struct swig_type_info;
struct swig_cast_info {
  swig_type_info* type;
  void* converter;
  swig_cast_info* next;
  swig_cast_info* prev;
};
struct swig_type_info {
  const char* name;
  const char* str;
  void* dcast;
  swig_cast_info* cast;
  void* clientdata;  // the list id of the type's resources, as an int*
  int owndata;
};
struct swig_module_info {
  swig_type_info** types;
  size_t size;
  swig_module_info* next;
  swig_type_info** type_initial;
  swig_cast_info** cast_initial;
  void* clientdata;
};
static_assert(sizeof(swig_type_info) == 48 && offsetof(swig_type_info, clientdata) == 32);
static_assert(sizeof(swig_module_info) == 48 && offsetof(swig_module_info, next) == 16);

// The record a module resource points to.
struct ModuleRecord {
  void* ptr;
  int newobject;
};

constexpr char kShareConstant[] = "swig_runtime_data_type_pointer";

zval* new_zval() {
  auto* info = static_cast<zval_gc_info*>(_emalloc(sizeof(zval_gc_info)));
  info->z = zval_used_for_init;
  info->buffered = nullptr;
  return &info->z;
}

// The first record of the ring of modules sharing their types, or null.
swig_module_info* shared_modules() {
  zval* value = new_zval();
  swig_module_info* head = nullptr;
  if (zend_get_constant(kShareConstant, sizeof(kShareConstant) - 1, value) && value->type == IS_LONG)
    head = reinterpret_cast<swig_module_info*>(static_cast<intptr_t>(value->value.lval));
  _zval_ptr_dtor(&value);
  return head;
}

template <class Visit>
void each_shared_type(Visit visit) {
  swig_module_info* head = shared_modules();
  swig_module_info* module = head;
  while (module) {
    for (size_t i = 0; i < module->size; ++i)
      if (module->types[i] && module->types[i]->name) visit(module->types[i]);
    module = module->next;
    if (module == head) break;
  }
}

int list_id_of(const swig_type_info* type) {
  return type && type->clientdata ? *static_cast<const int*>(type->clientdata) : 0;
}

// The list id the module registered for the type of this name; 0 when none.
int list_id(const char* type_name) {
  int found = 0;
  each_shared_type([&](const swig_type_info* type) {
    if (!found && std::strcmp(type->name, type_name) == 0) found = list_id_of(type);
  });
  return found;
}

// The resources of the module's types in the engine's resource list.
long module_resources() {
  std::vector<int> ids;
  each_shared_type([&](const swig_type_info* type) {
    if (int id = list_id_of(type)) ids.push_back(id);
  });
  long count = 0;
  HashTable* list = &executor_globals.regular_list;
  HashPosition position = nullptr;
  void* data = nullptr;
  zend_hash_internal_pointer_reset_ex(list, &position);
  while (zend_hash_get_current_data_ex(list, &data, &position) == SUCCESS) {
    const auto* entry = static_cast<const zend_rsrc_list_entry*>(data);
    for (int id : ids)
      if (entry->type == id) {
        ++count;
        break;
      }
    zend_hash_move_forward_ex(list, &position);
  }
  return count;
}

// ---- refusals, as PHP 8 throws them ----

zend_class_entry* error_class = nullptr;
zend_class_entry* type_error_class = nullptr;
zend_class_entry* value_error_class = nullptr;
zend_class_entry* argument_count_error_class = nullptr;

zend_class_entry* declare_class(const char* name, zend_class_entry* parent) {
  zend_class_entry entry;
  std::memset(&entry, 0, sizeof entry);
  entry.name = zend_strndup(name, static_cast<unsigned>(std::strlen(name)));
  entry.name_length = static_cast<zend_uint>(std::strlen(name));
  return zend_register_internal_class_ex(&entry, parent, nullptr);
}

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  char buffer[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

void raise(zend_class_entry* type, const std::string& message) {
  zend_throw_exception(type, message.c_str(), 0);
}

// The type of a value as PHP 8 names it in its messages.
std::string type_name(const zval* z) {
  switch (z->type) {
    case IS_NULL: return "null";
    case IS_BOOL: return "bool";
    case IS_LONG: return "int";
    case IS_DOUBLE: return "float";
    case IS_STRING: return "string";
    case IS_ARRAY: return "array";
    case IS_RESOURCE: return "resource";
    case IS_OBJECT: {
      const zend_class_entry* ce = zend_get_class_entry(z);
      return ce && ce->name ? ce->name : "object";
    }
    default: return "unknown";
  }
}

// The arguments of one call, read as PHP 8 reads the parameters of the
// host's functions. Every reader answers false after throwing the refusal.
class Args {
 public:
  Args(const char* function, int count, std::initializer_list<const char*> names, int required)
      : function_(function), names_(names), count_(count) {
    const int most = static_cast<int>(names_.size());
    if (count < required || count > most) {
      const int expected = count < required ? required : most;
      const char* bound = required == most ? "exactly" : count < required ? "at least" : "at most";
      raise(argument_count_error_class, format("%s() expects %s %d argument%s, %d given", function, bound, expected,
                                               expected == 1 ? "" : "s", count));
      return;
    }
    slots_.resize(static_cast<size_t>(count));
    ok_ = count == 0 || _zend_get_parameters_array_ex(count, slots_.data()) == SUCCESS;
  }

  bool ok() const { return ok_; }
  bool given(int i) const { return i < count_; }
  zval* at(int i) const { return *slots_[static_cast<size_t>(i)]; }

  bool text(int i, std::string& out, bool nullable = false, bool* is_null = nullptr) {
    zval* z = at(i);
    if (is_null) *is_null = false;
    switch (z->type) {
      case IS_STRING:
        out.assign(z->value.str.val, static_cast<size_t>(z->value.str.len));
        return true;
      case IS_NULL:
        if (nullable) {
          if (is_null) *is_null = true;
          return true;
        }
        out.clear();
        return true;
      case IS_LONG:
      case IS_DOUBLE:
      case IS_BOOL: {
        zval copy = *z;
        _convert_to_string(&copy);
        out.assign(copy.value.str.val, static_cast<size_t>(copy.value.str.len));
        _efree(copy.value.str.val);
        return true;
      }
      default:
        return type_error(i, nullable ? "?string" : "string");
    }
  }

  bool integer(int i, long& out) {
    zval* z = at(i);
    switch (z->type) {
      case IS_LONG:
      case IS_BOOL:
        out = z->value.lval;
        return true;
      case IS_NULL:
        out = 0;
        return true;
      case IS_DOUBLE:
        if (from_double(z->value.dval, out)) return true;
        break;
      case IS_STRING:
        if (from_numeric_text(std::string(z->value.str.val, static_cast<size_t>(z->value.str.len)), out)) return true;
        break;
      default:
        break;
    }
    return type_error(i, "int");
  }

  bool boolean(int i, bool& out) {
    zval* z = at(i);
    if (z->type == IS_ARRAY || z->type == IS_OBJECT || z->type == IS_RESOURCE) return type_error(i, "bool");
    out = zval_is_true(z) != 0;
    return true;
  }

  bool array(int i, HashTable*& out) {
    zval* z = at(i);
    if (z->type != IS_ARRAY) return type_error(i, "array");
    out = z->value.ht;
    return true;
  }

  bool resource(int i, zval*& out) {
    zval* z = at(i);
    if (z->type != IS_RESOURCE) return type_error(i, "resource");
    out = z;
    return true;
  }

  bool resource_or_null(int i, zval*& out) {
    zval* z = at(i);
    if (z->type == IS_NULL) {
      out = nullptr;
      return true;
    }
    if (z->type != IS_RESOURCE) return type_error(i, "resource or null");
    out = z;
    return true;
  }

  // "f(): Argument #n ($name) <what>", as a TypeError or a ValueError.
  bool refuse_type(int i, const std::string& what) { return refuse(type_error_class, i, what); }
  bool refuse_value(int i, const std::string& what) { return refuse(value_error_class, i, what); }

 private:
  bool type_error(int i, const char* expected) {
    return refuse_type(i, format("must be of type %s, %s given", expected, type_name(at(i)).c_str()));
  }
  bool refuse(zend_class_entry* type, int i, const std::string& what) {
    raise(type, format("%s(): Argument #%d ($%s) %s", function_, i + 1, names_[static_cast<size_t>(i)], what.c_str()));
    return false;
  }
  static bool from_double(double d, long& out) {
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    out = static_cast<long>(d);
    return true;
  }
  static bool from_numeric_text(const std::string& s, long& out) {
    if (s.find('\0') != std::string::npos) return false;
    const size_t first = s.find_first_not_of(" \t\n\r\v\f");
    if (first == std::string::npos) return false;
    const std::string digits = s.substr(first, s.find_last_not_of(" \t\n\r\v\f") + 1 - first);
    char* stop = nullptr;
    errno = 0;
    long n = std::strtol(digits.c_str(), &stop, 10);
    if (*stop == '\0' && errno == 0) {
      out = n;
      return true;
    }
    double d = std::strtod(digits.c_str(), &stop);
    return *stop == '\0' && from_double(d, out);
  }

  const char* function_;
  std::vector<const char*> names_;
  int count_;
  std::vector<zval**> slots_;
  bool ok_ = false;
};

// ---- results ----

void return_bool(zval* rv, bool b) {
  rv->type = IS_BOOL;
  rv->value.lval = b ? 1 : 0;
}

void return_long(zval* rv, long n) {
  rv->type = IS_LONG;
  rv->value.lval = n;
}

void add_text(zval* array, const char* key, const char* bytes, size_t length) {
  add_assoc_stringl_ex(array, key, static_cast<unsigned>(std::strlen(key) + 1), const_cast<char*>(bytes ? bytes : ""),
                       static_cast<unsigned>(bytes ? length : 0), 1);
}

void add_text(zval* array, const char* key, const char* text) { add_text(array, key, text, text ? std::strlen(text) : 0); }

void add_long(zval* array, const char* key, long n) {
  add_assoc_long_ex(array, key, static_cast<unsigned>(std::strlen(key) + 1), n);
}

void add_bool(zval* array, const char* key, bool b) {
  add_assoc_bool_ex(array, key, static_cast<unsigned>(std::strlen(key) + 1), b ? 1 : 0);
}

void add_array(zval* array, const char* key, zval* value) {
  add_assoc_zval_ex(array, key, static_cast<unsigned>(std::strlen(key) + 1), value);
}

zval* new_array() {
  zval* z = new_zval();
  _array_init(z, 0);
  return z;
}

#define VLM_TEST_FUNCTION(name) void name(INTERNAL_FUNCTION_PARAMETERS)
#define VLM_UNUSED_PARAMETERS \
  (void)return_value_ptr;     \
  (void)this_ptr;             \
  (void)return_value_used

// ---- fault injection, call log, handles ----

VLM_TEST_FUNCTION(velmora_test_fail_next) {
  VLM_UNUSED_PARAMETERS;
  Args args("velmora_test_fail_next", ht, {"function", "message", "after"}, 1);
  if (!args.ok()) return;
  std::string function, message;
  bool no_message = true;
  long after = 0;
  if (!args.text(0, function)) return;
  if (args.given(1) && !args.text(1, message, true, &no_message)) return;
  if (args.given(2) && !args.integer(2, after)) return;
  if (after < 0 || after > INT32_MAX) {
    args.refuse_value(2, format("must be between 0 and %d", INT32_MAX));
    return;
  }
  return_bool(return_value,
              QVX_TestFailNext(function.c_str(), no_message ? nullptr : message.c_str(), static_cast<int>(after)) != 0);
}

VLM_TEST_FUNCTION(velmora_test_clear_faults) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  if (Args("velmora_test_clear_faults", ht, {}, 0).ok()) QVX_TestClearFaults();
}

VLM_TEST_FUNCTION(velmora_test_pending_faults) {
  VLM_UNUSED_PARAMETERS;
  if (Args("velmora_test_pending_faults", ht, {}, 0).ok()) return_long(return_value, QVX_TestPendingFaults());
}

VLM_TEST_FUNCTION(velmora_test_reset) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  if (Args("velmora_test_reset", ht, {}, 0).ok()) QVX_TestReset();
}

VLM_TEST_FUNCTION(velmora_test_log_enable) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  Args args("velmora_test_log_enable", ht, {"on"}, 0);
  bool on = true;
  if (!args.ok() || (args.given(0) && !args.boolean(0, on))) return;
  QVX_TestLogEnable(on ? 1 : 0);
}

VLM_TEST_FUNCTION(velmora_test_log_clear) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  if (Args("velmora_test_log_clear", ht, {}, 0).ok()) QVX_TestLogClear();
}

// The call log: one array per call with the function's name, whether it
// failed, and its text arguments.
VLM_TEST_FUNCTION(velmora_test_log) {
  VLM_UNUSED_PARAMETERS;
  if (!Args("velmora_test_log", ht, {}, 0).ok()) return;
  _array_init(return_value, 0);
  const int count = QVX_TestLogCount();
  for (int i = 0; i < count; ++i) {
    zval* entry = new_array();
    add_text(entry, "function", QVX_TestLogName(i));
    add_bool(entry, "failed", QVX_TestLogFailed(i) != 0);
    zval* texts = new_array();
    const int text_count = QVX_TestLogTextCount(i);
    for (int t = 0; t < text_count; ++t) {
      int length = 0;
      const char* bytes = QVX_TestLogText(i, t, &length);
      add_next_index_stringl(texts, bytes ? bytes : "", bytes ? static_cast<unsigned>(length) : 0, 1);
    }
    add_array(entry, "texts", texts);
    add_next_index_zval(return_value, entry);
  }
}

// Just the names of the logged calls, in order.
VLM_TEST_FUNCTION(velmora_test_log_names) {
  VLM_UNUSED_PARAMETERS;
  if (!Args("velmora_test_log_names", ht, {}, 0).ok()) return;
  _array_init(return_value, 0);
  const int count = QVX_TestLogCount();
  for (int i = 0; i < count; ++i) {
    const char* name = QVX_TestLogName(i);
    add_next_index_stringl(return_value, name ? name : "", name ? static_cast<unsigned>(std::strlen(name)) : 0, 1);
  }
}

VLM_TEST_FUNCTION(velmora_test_handles) {
  VLM_UNUSED_PARAMETERS;
  Args args("velmora_test_handles", ht, {"kind"}, 1);
  std::string kind;
  if (!args.ok() || !args.text(0, kind)) return;
  _array_init(return_value, 0);
  add_long(return_value, "live", static_cast<long>(QVX_TestLiveHandles(kind.c_str())));
  add_long(return_value, "created", static_cast<long>(QVX_TestCreatedHandles(kind.c_str())));
  add_long(return_value, "released", static_cast<long>(QVX_TestReleasedHandles(kind.c_str())));
}

// Of the engine's counters only the resources: those of the module's types
// in the engine's resource list. The engine counts no objects or memory
// blocks that a script could compare.
VLM_TEST_FUNCTION(velmora_test_engine_stats) {
  VLM_UNUSED_PARAMETERS;
  if (!Args("velmora_test_engine_stats", ht, {}, 0).ok()) return;
  _array_init(return_value, 0);
  add_long(return_value, "resources", module_resources());
}

// ---- the test clock and iterator producers ----

VLM_TEST_FUNCTION(velmora_test_set_clock) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  Args args("velmora_test_set_clock", ht, {"unix_seconds"}, 1);
  long seconds = 0;
  if (args.ok() && args.integer(0, seconds)) QVX_TestSetClock(seconds);
}

VLM_TEST_FUNCTION(velmora_test_use_system_clock) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  if (Args("velmora_test_use_system_clock", ht, {}, 0).ok()) QVX_TestUseSystemClock();
}

// Makes the core iterator with `make`, then the resource the module makes for
// a bare handle: a record owning a heap cell that holds the handle. The
// module frees the cell (not the core iterator) with the resource.
template <class Make>
void give_iterator(zval* return_value, Make make) {
  const int id = list_id("_p_QVX_Iterator");
  if (!id) {
    raise(error_class, "no resource type _p_QVX_Iterator of the module was found");
    return;
  }
  QVX_Iterator handle = nullptr;
  if (QVX_exception_ failure = make(&handle)) {
    const char* message = QVX_GetMessage(failure);
    raise(error_class, message ? message : "the core made no iterator");
    return;
  }
  auto* record = static_cast<ModuleRecord*>(_emalloc(sizeof(ModuleRecord)));
  record->ptr = new QVX_Iterator(handle);
  record->newobject = 1;
  zend_register_resource(return_value, record, id);
}

// A core iterator over 32-bit integers, as the calls that hand out change
// lists give one.
VLM_TEST_FUNCTION(velmora_test_int_iterator) {
  VLM_UNUSED_PARAMETERS;
  Args args("velmora_test_int_iterator", ht, {"ints"}, 1);
  HashTable* ints = nullptr;
  if (!args.ok() || !args.array(0, ints)) return;
  std::vector<QVX_Int32> values;
  HashPosition position = nullptr;
  void* data = nullptr;
  for (zend_hash_internal_pointer_reset_ex(ints, &position);
       zend_hash_get_current_data_ex(ints, &data, &position) == SUCCESS; zend_hash_move_forward_ex(ints, &position)) {
    const zval* element = *static_cast<zval**>(data);
    if (element->type != IS_LONG) {
      args.refuse_type(0, format("must contain only integers, %s given", type_name(element).c_str()));
      return;
    }
    if (element->value.lval < INT32_MIN || element->value.lval > INT32_MAX) {
      args.refuse_value(0, format("must contain only integers between %d and %d", INT32_MIN, INT32_MAX));
      return;
    }
    values.push_back(static_cast<QVX_Int32>(element->value.lval));
  }
  give_iterator(return_value, [&](QVX_Iterator* h) {
    return QVX_TestMakeIntIterator(values.data(), static_cast<int>(values.size()), h);
  });
}

// A core iterator over fixed-size records packed one after the other in a
// string (a page, a form field, character data).
VLM_TEST_FUNCTION(velmora_test_record_iterator) {
  VLM_UNUSED_PARAMETERS;
  Args args("velmora_test_record_iterator", ht, {"records", "element_size"}, 2);
  std::string records;
  long element_size = 0;
  if (!args.ok() || !args.text(0, records) || !args.integer(1, element_size)) return;
  if (element_size <= 0 || element_size > INT32_MAX) {
    args.refuse_value(1, format("must be between 1 and %d", INT32_MAX));
    return;
  }
  const size_t size = static_cast<size_t>(element_size);
  if (records.size() % size != 0) {
    args.refuse_value(0, format("must be whole records of %ld bytes, %zu bytes given", element_size, records.size()));
    return;
  }
  const size_t count = records.size() / size;
  if (count > static_cast<size_t>(INT32_MAX)) {
    args.refuse_value(0, format("must hold at most %d records", INT32_MAX));
    return;
  }
  give_iterator(return_value, [&](QVX_Iterator* h) {
    return QVX_TestMakeRecordIterator(records.data(), static_cast<int>(element_size), static_cast<int>(count), h);
  });
}

// A core output filter as a "_p_QVX_Filter" box for new_filter to adopt: a
// memory sink, or with a path a file sink writing that file. The module
// frees the cell (not the filter) with the resource.
VLM_TEST_FUNCTION(velmora_test_sink) {
  VLM_UNUSED_PARAMETERS;
  Args args("velmora_test_sink", ht, {"path"}, 0);
  std::string path;
  bool no_path = true;
  if (!args.ok() || (args.given(0) && !args.text(0, path, true, &no_path))) return;
  if (path.size() > static_cast<size_t>(INT32_MAX)) {
    args.refuse_value(0, format("must be at most %d bytes long", INT32_MAX));
    return;
  }
  const int id = list_id("_p_QVX_Filter");
  if (!id) {
    raise(error_class, "no resource type _p_QVX_Filter of the module was found");
    return;
  }
  QVX_Filter handle = nullptr;
  QVX_exception_ failure = nullptr;
  if (no_path) {
    failure = QVX_FilterCreateMemorySink(&handle);
  } else {
    QVX_UString text = nullptr;
    failure = QVX_UStringCreateFromCharString(path.data(), static_cast<int>(path.size()), e_qvx_utf8, &text);
    if (!failure) failure = QVX_FilterCreateFileFilter(text, 1, &handle);
    QVX_UStringDestroy(text);
  }
  if (failure) {
    const char* message = QVX_GetMessage(failure);
    raise(error_class, message ? message : "the core made no filter");
    return;
  }
  auto* record = static_cast<ModuleRecord*>(_emalloc(sizeof(ModuleRecord)));
  record->ptr = new QVX_Filter(handle);
  record->newobject = 1;
  zend_register_resource(return_value, record, id);
}

// ---- the library-wide settings and selections ----

// Every library-wide setting as the core keeps it. The viewer cache size is
// the core's unsigned 64-bit number in a PHP integer of the same bits.
VLM_TEST_FUNCTION(velmora_test_library_state) {
  VLM_UNUSED_PARAMETERS;
  if (!Args("velmora_test_library_state", ht, {}, 0).ok()) return;
  QVX_TestLibrarySettings state{};
  QVX_TestLibraryState(&state);
  _array_init(return_value, 0);
  add_bool(return_value, "initialized", state.initialize_calls > 0);
  add_long(return_value, "initialize_calls", state.initialize_calls);
  add_bool(return_value, "javascript", state.javascript != 0);
  add_long(return_value, "color_management", state.color_management);
  add_bool(return_value, "disk_caching", state.disk_caching != 0);
  add_long(return_value, "flate_level", state.flate_level);
  add_long(return_value, "viewer_cache_size", static_cast<long>(state.viewer_cache_size));
  add_bool(return_value, "viewer_cache_on_disk", state.viewer_cache_on_disk != 0);
  add_long(return_value, "log_level", state.log_level);
  add_long(return_value, "cloud_attempts", state.cloud_attempts);
  add_bool(return_value, "last_cloud_flag", state.last_cloud_flag != 0);
  // The texts stay valid until the next QVX_TestLibrary call; copied here.
  add_text(return_value, "resources_path", state.resources_path);
  add_text(return_value, "temp_path", state.temp_path);
  add_text(return_value, "persistent_cache_path", state.persistent_cache_path);
  add_text(return_value, "cmyk_profile", state.cmyk_profile);
  add_text(return_value, "rgb_profile", state.rgb_profile);
  // The substitutions in the order added: the ordering (-1 for the by-name
  // form), the font name (null for the by-ordering form) and the path.
  zval* fonts = new_array();
  for (int i = 0; i < state.font_substitutions; ++i) {
    int ordering = -1;
    const char* name = nullptr;
    const char* path = nullptr;
    if (!QVX_TestLibraryFontSubst(i, &ordering, &name, &path)) break;
    zval* entry = new_array();
    add_long(entry, "ordering", ordering);
    if (name)
      add_text(entry, "name", name);
    else
      add_assoc_null_ex(entry, "name", sizeof("name"));
    add_text(entry, "path", path);
    add_next_index_zval(fonts, entry);
  }
  add_array(return_value, "font_substitutions", fonts);
}

VLM_TEST_FUNCTION(velmora_test_library_reset) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  if (Args("velmora_test_library_reset", ht, {}, 0).ok()) QVX_TestLibraryReset();
}

// The core handle of a selection resource. Its record's object is a
// korvane::PDF::Selection, whose only field is that handle. A released
// resource, one of another type, and a borrowed selection whose object is
// gone (its record then points at nothing) are refused before anything is
// read through them. Answers null, or why the value is refused.
const char* selection_handle(const zval* resource, int selection_id, QVX_PDFViewSelection* handle) {
  int type = -1;
  void* found = _zend_list_find(static_cast<int>(resource->value.lval), &type);
  if (!found || type != selection_id) return "the selection is no live _p_korvane__PDF__Selection resource";
  const auto* record = static_cast<const ModuleRecord*>(found);
  if (!record->ptr) return "the selection's object is gone";
  *handle = *static_cast<const QVX_PDFViewSelection*>(record->ptr);
  return nullptr;
}

// Gives a selection the content the viewer would: the page, the
// quadrilaterals (each an array of eight numbers, x1, y1 to x4, y4), the text
// as UTF-8 and, optionally, as HTML (null: none). The selection is a
// "_p_korvane__PDF__Selection" resource, or null for the core selection made
// last.
VLM_TEST_FUNCTION(velmora_test_selection_fill) {
  VLM_UNUSED_PARAMETERS;
  (void)return_value;
  Args args("velmora_test_selection_fill", ht, {"selection", "page", "quads", "unicode", "html"}, 4);
  zval* selection = nullptr;
  long page = 0;
  HashTable* quads = nullptr;
  std::string unicode, html;
  bool no_html = true;
  if (!args.ok() || !args.resource_or_null(0, selection) || !args.integer(1, page) || !args.array(2, quads) ||
      !args.text(3, unicode) || (args.given(4) && !args.text(4, html, true, &no_html)))
    return;
  if (page < INT32_MIN || page > INT32_MAX) {
    args.refuse_value(1, format("must be between %d and %d", INT32_MIN, INT32_MAX));
    return;
  }
  if (zend_hash_num_elements(quads) > INT32_MAX / 8) {
    args.refuse_value(2, format("must hold at most %d quadrilaterals", INT32_MAX / 8));
    return;
  }
  std::vector<double> numbers;
  HashPosition position = nullptr;
  void* data = nullptr;
  for (zend_hash_internal_pointer_reset_ex(quads, &position);
       zend_hash_get_current_data_ex(quads, &data, &position) == SUCCESS; zend_hash_move_forward_ex(quads, &position)) {
    const zval* quad = *static_cast<zval**>(data);
    if (quad->type != IS_ARRAY) {
      args.refuse_type(2, format("must contain only arrays, %s given", type_name(quad).c_str()));
      return;
    }
    const int corners = zend_hash_num_elements(quad->value.ht);
    if (corners != 8) {
      args.refuse_value(2, format("must contain only arrays of eight numbers, one of %d given", corners));
      return;
    }
    HashPosition inner = nullptr;
    void* number_data = nullptr;
    for (zend_hash_internal_pointer_reset_ex(quad->value.ht, &inner);
         zend_hash_get_current_data_ex(quad->value.ht, &number_data, &inner) == SUCCESS;
         zend_hash_move_forward_ex(quad->value.ht, &inner)) {
      const zval* number = *static_cast<zval**>(number_data);
      if (number->type == IS_LONG) {
        numbers.push_back(static_cast<double>(number->value.lval));
      } else if (number->type == IS_DOUBLE) {
        numbers.push_back(number->value.dval);
      } else {
        args.refuse_type(2, format("must contain only integers and floats, %s given", type_name(number).c_str()));
        return;
      }
    }
  }
  if (unicode.size() > static_cast<size_t>(INT32_MAX)) {
    args.refuse_value(3, format("must be at most %d bytes long", INT32_MAX));
    return;
  }
  // The core takes the HTML text up to its first zero byte; one inside it
  // would cut it short unseen.
  if (!no_html && html.find('\0') != std::string::npos) {
    args.refuse_value(4, "must not contain any null bytes");
    return;
  }
  const int selection_id = list_id("_p_korvane__PDF__Selection");
  if (!selection_id) {
    raise(error_class, "no resource type _p_korvane__PDF__Selection of the module was found");
    return;
  }
  QVX_PDFViewSelection handle = nullptr;
  if (selection) {
    if (const char* refused = selection_handle(selection, selection_id, &handle)) {
      raise(error_class, refused);
      return;
    }
  } else {
    handle = QVX_TestSelectionNewest();
  }
  if (QVX_exception_ failure =
          QVX_TestSelectionFill(handle, static_cast<QVX_Int32>(page), numbers.data(), static_cast<int>(numbers.size() / 8),
                                unicode.data(), static_cast<int>(unicode.size()), no_html ? nullptr : html.c_str())) {
    const char* message = QVX_GetMessage(failure);
    raise(error_class, message ? message : "the core filled no selection");
  }
}

// ---- the signing road ----

// Runs the signing road of the signature handler a PDF document knows by
// its identifier, as the core runs it while it signs: get-name, reset,
// append-data for each run of bytes, create-signature. Gives the name and
// the signature ["name" => ..., "signature" => ...]; the core's error is
// thrown as an Error, after (and so with, as its previous) the exception a
// script method threw. The document is a live "_p_korvane__PDF__PDFDoc"
// resource, whose object's first field is its core handle.
VLM_TEST_FUNCTION(velmora_test_sign) {
  VLM_UNUSED_PARAMETERS;
  Args args("velmora_test_sign", ht, {"document", "id", "runs"}, 3);
  zval* document = nullptr;
  long id = 0;
  HashTable* runs = nullptr;
  if (!args.ok() || !args.resource(0, document) || !args.integer(1, id) || !args.array(2, runs)) return;
  std::vector<QVX_signaturedata> data;
  HashPosition position = nullptr;
  void* element = nullptr;
  for (zend_hash_internal_pointer_reset_ex(runs, &position);
       zend_hash_get_current_data_ex(runs, &element, &position) == SUCCESS; zend_hash_move_forward_ex(runs, &position)) {
    const zval* run = *static_cast<zval**>(element);
    if (run->type != IS_STRING) {
      args.refuse_type(2, format("must contain only strings, %s given", type_name(run).c_str()));
      return;
    }
    data.push_back(QVX_signaturedata{reinterpret_cast<const QVX_UChar*>(run->value.str.val),
                                     static_cast<QVX_Size>(run->value.str.len > 0 ? run->value.str.len : 0)});
  }
  const int pdfdoc_id = list_id("_p_korvane__PDF__PDFDoc");
  if (!pdfdoc_id) {
    raise(error_class, "no resource type _p_korvane__PDF__PDFDoc of the module was found");
    return;
  }
  int type = -1;
  void* found = _zend_list_find(static_cast<int>(document->value.lval), &type);
  if (!found || type != pdfdoc_id) {
    raise(error_class, "the document is no live _p_korvane__PDF__PDFDoc resource");
    return;
  }
  const auto* record = static_cast<const ModuleRecord*>(found);
  if (!record->ptr) {
    raise(error_class, "the document's object is gone");
    return;
  }
  const QVX_SDFDoc doc = *static_cast<const QVX_SDFDoc*>(record->ptr);
  const char* name = nullptr;
  const QVX_UChar* signature = nullptr;
  QVX_Size length = 0;
  if (QVX_exception_ failure = QVX_TestSign(doc, static_cast<QVX_SignatureHandlerId>(id), data.data(),
                                            static_cast<int>(data.size()), &name, &signature, &length)) {
    const char* message = QVX_GetMessage(failure);
    raise(error_class, message ? message : "the core made no signature");
    return;
  }
  if (executor_globals.exception) return;  // a script method's, left to the script
  _array_init(return_value, 0);
  add_text(return_value, "name", name);
  add_text(return_value, "signature", reinterpret_cast<const char*>(signature), signature ? length : 0);
}

// ---- the extension ----

#define VLM_ENTRY(name) {#name, name, nullptr, 0, 0}
const zend_function_entry functions[] = {
    VLM_ENTRY(velmora_test_fail_next),
    VLM_ENTRY(velmora_test_clear_faults),
    VLM_ENTRY(velmora_test_pending_faults),
    VLM_ENTRY(velmora_test_reset),
    VLM_ENTRY(velmora_test_log_enable),
    VLM_ENTRY(velmora_test_log_clear),
    VLM_ENTRY(velmora_test_log),
    VLM_ENTRY(velmora_test_log_names),
    VLM_ENTRY(velmora_test_handles),
    VLM_ENTRY(velmora_test_engine_stats),
    VLM_ENTRY(velmora_test_set_clock),
    VLM_ENTRY(velmora_test_use_system_clock),
    VLM_ENTRY(velmora_test_int_iterator),
    VLM_ENTRY(velmora_test_record_iterator),
    VLM_ENTRY(velmora_test_sink),
    VLM_ENTRY(velmora_test_library_state),
    VLM_ENTRY(velmora_test_library_reset),
    VLM_ENTRY(velmora_test_selection_fill),
    VLM_ENTRY(velmora_test_sign),
    {nullptr, nullptr, nullptr, 0, 0},
};

int startup(int, int) {
  error_class = declare_class("Error", zend_exception_get_default());
  type_error_class = declare_class("TypeError", error_class);
  value_error_class = declare_class("ValueError", error_class);
  argument_count_error_class = declare_class("ArgumentCountError", type_error_class);
  return SUCCESS;
}

int request_end(int, int) {
  long report = 0;
  if (cfg_get_long("velmora_host.test_report", &report) == SUCCESS && report)
    php_printf("[velmora] request end: %ld resource(s) released\n", module_resources());
  return SUCCESS;
}

zend_module_entry module_entry = {
    sizeof(zend_module_entry),
    ZEND_MODULE_API_NO,
    0,
    0,
    nullptr,
    nullptr,
    "velmora_test",
    functions,
    startup,
    nullptr,
    nullptr,
    request_end,
    nullptr,
    "0.1.0",
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    0,
    0,
    nullptr,
    0,
    ZEND_MODULE_BUILD_ID,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) zend_module_entry* get_module(void) { return &module_entry; }
