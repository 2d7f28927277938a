// A small extension module for the engine tests, built as a real extension is.
// Its functions exercise the engine interface the way the product module does:
// separating shared arguments before converting them, making resources,
// raising errors and exceptions, and calling script methods.
#include <engine/zend_abi.h>

#include <cstring>
#include <vector>

namespace {

// Offers a set of script-callable functions behind a module entry that the engine fetches through
// get_module. Startup stores the resource type id in le_thing, which making and reading things
// depend on. Functions that convert an argument fetch its slot, separate it and then convert in
// place, so other holders of a non-reference value keep the old one. The counters and the release
// log outlive a request and are reset at module shutdown.
int le_thing = 0;
int g_startups = 0, g_request_starts = 0, g_request_ends = 0;
std::vector<long> g_released;  // tags of released things, in release order

struct Thing {
  long tag;
};

// The tag is logged before the free, because the record is gone afterwards.
void thing_dtor(zend_rsrc_list_entry* le) {
  auto* t = static_cast<Thing*>(le->ptr);
  g_released.push_back(t->tag);
  _efree(t);
}

// Allocates the larger zval_gc_info because the collector keeps its buffered pointer beside the
// value. That pointer must start null, as the new value is in no collector buffer.
zval* alloc_value() {
  auto* g = static_cast<zval_gc_info*>(_emalloc(sizeof(zval_gc_info)));
  g->z = zval_used_for_init;
  g->buffered = nullptr;
  return &g->z;
}

// Gives the argument slot a value of its own before an in-place conversion.
void separate(zval** slot) {
  zval* z = *slot;
  // A reference stays shared so that the conversion reaches the caller's variable, and a sole
  // owner needs no copy. From a count of 3, the original drops to 2 and the slot gets a copy with
  // a count of 1.
  if (z->is_ref__gc || z->refcount__gc <= 1) return;
  z->refcount__gc--;
  zval* copy = alloc_value();
  copy->value = z->value;
  copy->type = z->type;
  // Types up to IS_BOOL lie wholly inside the value; the others refer to data that two values must
  // not both release.
  if (copy->type > IS_BOOL) _zval_copy_ctor_func(copy);
  *slot = copy;
}

// On false the engine has already been told of the wrong count, so the caller returns at once and
// leaves return_value as it was.
bool fetch(int ht, int n, zval*** slots) {
  if (ht != n || _zend_get_parameters_array_ex(n, slots) != SUCCESS) {
    zend_wrong_param_count();
    return false;
  }
  return true;
}

void ret_copy(zval* return_value, zval* v) {
  *return_value = *v;
  // The bit copy also took the source's count and reference flag. Both are reset below, or a
  // source held three times would give a result with a count of 3.
  _zval_copy_ctor_func(return_value);
  return_value->refcount__gc = 1;
  return_value->is_ref__gc = 0;
}

void sample_echo(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (fetch(ht, 1, a)) ret_copy(return_value, *a[0]);
}

void sample_long(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (!fetch(ht, 1, a)) return;
  if ((*a[0])->type != IS_LONG) {
    separate(a[0]);
    convert_to_long(*a[0]);
  }
  return_value->type = IS_LONG;
  return_value->value.lval = (*a[0])->value.lval;
}

void sample_string(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (!fetch(ht, 1, a)) return;
  if ((*a[0])->type != IS_STRING) {
    separate(a[0]);
    _convert_to_string(*a[0]);
  }
  ret_copy(return_value, *a[0]);
}

void sample_make(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (!fetch(ht, 1, a)) return;
  if ((*a[0])->type != IS_LONG) {
    separate(a[0]);
    convert_to_long(*a[0]);
  }
  auto* t = static_cast<Thing*>(_emalloc(sizeof(Thing)));
  t->tag = (*a[0])->value.lval;
  // The resource list owns the record from here on, and thing_dtor frees it when the entry is
  // released.
  zend_register_resource(return_value, t, le_thing);
}

void sample_tag(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (!fetch(ht, 1, a)) return;
  int type = 0;
  // A released id gives null, but a live resource of another type gives a record too, so the type
  // must match le_thing before the cast to Thing.
  void* p = (*a[0])->type == IS_RESOURCE ? _zend_list_find(static_cast<int>((*a[0])->value.lval), &type) : nullptr;
  if (!p || type != le_thing) {
    zend_error(E_WARNING, "sample_tag(): not a live thing");
    return;
  }
  return_value->type = IS_LONG;
  return_value->value.lval = static_cast<Thing*>(p)->tag;
}

void sample_released(INTERNAL_FUNCTION_PARAMETERS) {
  if (!fetch(ht, 0, nullptr)) return;
  _array_init(return_value, 0);
  for (long tag : g_released) add_next_index_long(return_value, tag);
}

// Gives startups, request starts and request ends: 1, 1, 0 in the first request and 1, 2, 1 in the
// second.
void sample_stats(INTERNAL_FUNCTION_PARAMETERS) {
  if (!fetch(ht, 0, nullptr)) return;
  _array_init(return_value, 3);
  add_next_index_long(return_value, g_startups);
  add_next_index_long(return_value, g_request_starts);
  add_next_index_long(return_value, g_request_ends);
}

void sample_fatal(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (!fetch(ht, 1, a)) return;
  // The text goes through "%s" so that percent signs in it are not read as format directives.
  zend_error(E_ERROR, "%s", (*a[0])->type == IS_STRING ? (*a[0])->value.str.val : "fatal");
}

void sample_throw(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[2];
  if (!fetch(ht, 2, a)) return;
  zend_throw_exception(nullptr, (*a[0])->value.str.val, (*a[1])->value.lval);
}

// Takes the object, the method name and up to two parameters. With ht = 3, args[0] is *a[2] and
// the parameter count passed on is 1.
void sample_call(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[4];
  if (ht < 2 || ht > 4 || _zend_get_parameters_array_ex(ht, a) != SUCCESS) {
    zend_wrong_param_count();
    return;
  }
  zval* args[2];
  for (int i = 2; i < ht; ++i) args[i - 2] = *a[i];
  // On success the result moves to return_value by a plain bit copy, which hands over its data
  // without a copy constructor.
  zval result = zval_used_for_init;
  if (call_user_function(executor_globals.function_table, a[0], *a[1], &result, static_cast<zend_uint>(ht - 2),
                         args) != SUCCESS) {
    return_value->type = IS_BOOL;
    return_value->value.lval = 0;
    return;
  }
  *return_value = result;
}

void sample_leak(INTERNAL_FUNCTION_PARAMETERS) {
  zval** a[1];
  if (!fetch(ht, 1, a)) return;
  _emalloc(static_cast<size_t>((*a[0])->value.lval));
}

int sample_startup(int, int module_number) {
  ++g_startups;
  le_thing = zend_register_list_destructors_ex(thing_dtor, nullptr, "sample_thing", module_number);
  compiler_globals.active_class_entry = nullptr;
  // The length from sizeof counts the terminating zero, 11 for this name, as the engine expects
  // for constant names.
  zend_register_long_constant("SAMPLE_ONE", sizeof("SAMPLE_ONE"), 1, CONST_CS | CONST_PERSISTENT, module_number);
  return SUCCESS;
}
// The library may stay mapped after the engine that loaded it is gone, so its
// state starts afresh with each engine.
int sample_shutdown(int, int) {
  g_startups = g_request_starts = g_request_ends = 0;
  g_released.clear();
  return SUCCESS;
}
int sample_request_start(int, int) {
  ++g_request_starts;
  return SUCCESS;
}
int sample_request_end(int, int) {
  ++g_request_ends;
  return SUCCESS;
}
void sample_info(zend_module_entry*) {}

// The null row ends the table. The rows describe no arguments, so each function checks its own
// count through ht.
const zend_function_entry sample_functions[] = {
    {"sample_echo", sample_echo, nullptr, 0xFFFFFFFFu, 0},
    {"sample_long", sample_long, nullptr, 0xFFFFFFFFu, 0},
    {"sample_string", sample_string, nullptr, 0xFFFFFFFFu, 0},
    {"sample_make", sample_make, nullptr, 0xFFFFFFFFu, 0},
    {"sample_tag", sample_tag, nullptr, 0xFFFFFFFFu, 0},
    {"sample_released", sample_released, nullptr, 0xFFFFFFFFu, 0},
    {"sample_stats", sample_stats, nullptr, 0xFFFFFFFFu, 0},
    {"sample_fatal", sample_fatal, nullptr, 0xFFFFFFFFu, 0},
    {"sample_throw", sample_throw, nullptr, 0xFFFFFFFFu, 0},
    {"sample_call", sample_call, nullptr, 0xFFFFFFFFu, 0},
    {"sample_leak", sample_leak, nullptr, 0xFFFFFFFFu, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

zend_module_entry sample_module_entry = {
    sizeof(zend_module_entry), ZEND_MODULE_API_NO, 0, 0, nullptr, nullptr, "sample", sample_functions,
    sample_startup, sample_shutdown, sample_request_start, sample_request_end, sample_info, "1.0", 0, nullptr,
    nullptr, nullptr, nullptr, 0, 0, nullptr, 0, ZEND_MODULE_BUILD_ID,
};

}  // namespace

// C linkage and default visibility let the engine find this symbol by its plain name after loading
// the library.
extern "C" __attribute__((visibility("default"))) zend_module_entry* get_module() { return &sample_module_entry; }
