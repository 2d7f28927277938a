// Classes, the object store, exceptions and calls into script code.
//
// The engine's own classes are stdClass and Exception; every other class comes
// from the host's ScriptWorld. Objects of the engine's store are reference
// counted through their handler table; the last reference destroys the
// object's properties, and at request end every remaining object goes.
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

enum class ObjState : unsigned char { Free, Live, Destroying };

struct ObjectRec {
  zend_class_entry* ce = nullptr;
  HashTable* props = nullptr;
  std::uint32_t refcount = 0;
  ObjState state = ObjState::Free;
  bool destructed = false;  // its destructor has run (or been skipped)
};

// Index = object handle; handle 0 is never used.
std::vector<ObjectRec> g_store(1);

ObjectRec* live_object(zend_object_handle h) {
  if (h == 0 || h >= g_store.size() || g_store[h].state != ObjState::Live) return nullptr;
  return &g_store[h];
}

void destroy_object(zend_object_handle h) {
  g_store[h].state = ObjState::Destroying;
  HashTable* props = g_store[h].props;
  g_store[h].props = nullptr;
  if (props) {
    hash_destroy(props);
    _efree(props);
  }
  g_store[h].state = ObjState::Free;
  g_store[h].ce = nullptr;
}

void obj_add_ref(zval* z) {
  if (ObjectRec* o = live_object(z->value.obj.handle)) o->refcount++;
}

void run_destructor(const zval* object);

// The last reference runs the class's destructor first, the object holding
// that reference meanwhile; the object goes unless the destructor stored a
// new reference to it somewhere.
void obj_del_ref(zval* z) {
  const zend_object_handle h = z->value.obj.handle;
  ObjectRec* o = live_object(h);
  if (!o) return;
  if (o->refcount == 1 && !o->destructed) {
    o->destructed = true;
    run_destructor(z);
    o = live_object(h);  // the store may have grown meanwhile
    if (!o) return;
  }
  if (--o->refcount == 0) destroy_object(h);
}

HashTable* obj_get_properties(zval* z) {
  ObjectRec* o = live_object(z->value.obj.handle);
  return o ? o->props : nullptr;
}

zend_class_entry* obj_get_class_entry(const zval* z) {
  ObjectRec* o = live_object(z->value.obj.handle);
  return o ? o->ce : nullptr;
}

using get_class_entry_t = zend_class_entry* (*)(const zval*);

zend_object_handlers make_std_handlers() {
  zend_object_handlers h{};
  h.add_ref = obj_add_ref;
  h.del_ref = obj_del_ref;
  h.get_properties = obj_get_properties;
  h.get_class_entry = reinterpret_cast<void*>(&obj_get_class_entry);
  return h;
}

HashTable g_class_table;
zend_class_entry* g_std_class = nullptr;
zend_class_entry* g_exception_class = nullptr;
// The class of the engine exceptions that stand for a script exception the
// world keeps pending on its own side (a PHP 8 exception under the PHP host).
// It is an Exception to the module and found under no name.
zend_class_entry* g_script_exception_class = nullptr;

void method_dtor(void* data) {
  auto* f = static_cast<zend_function*>(data);
  std::free(const_cast<char*>(f->common.function_name));
}

zend_class_entry* allocate_class(std::string_view name, zend_class_entry* parent, char type) {
  auto* ce = static_cast<zend_class_entry*>(std::calloc(1, sizeof(zend_class_entry)));
  ce->type = type;
  char* n = static_cast<char*>(std::malloc(name.size() + 1));
  std::memcpy(n, name.data(), name.size());
  n[name.size()] = '\0';
  ce->name = n;
  ce->name_length = static_cast<zend_uint>(name.size());
  ce->parent = parent;
  ce->refcount = 1;
  hash_init(&ce->function_table, 8, method_dtor, true);
  if (parent) {
    for (Bucket* b = hash_head(&parent->function_table); b; b = b->pListNext) {
      zend_function f;
      std::memcpy(&f, b->pData, sizeof f);
      f.common.function_name = strdup(f.common.function_name);
      hash_add_or_update(&ce->function_table, b->arKey, b->nKeyLength, &f, sizeof f, nullptr, HASH_UPDATE);
    }
  }
  return ce;
}

void register_engine_class(zend_class_entry* ce) {
  std::string key = lower(ce->name);
  hash_add_or_update(&g_class_table, key.c_str(), static_cast<unsigned>(key.size() + 1), &ce, sizeof ce, nullptr,
                     HASH_ADD);
}

ScriptWorld g_default_world;
ScriptWorld* g_world = &g_default_world;

// Calls args are borrowed by the callee for the call; the callee may replace a
// slot with a separated copy, which is released here afterwards.
int call_internal_with(const InternalFunction* f, zval* this_ptr, zend_uint count, zval* params[], zval** result) {
  // Engine memory, so that a fatal error inside the callee leaks nothing past the request.
  auto** slots = static_cast<zval**>(_emalloc(sizeof(zval*) * (count ? count : 1)));
  for (zend_uint i = 0; i < count; ++i) {
    slots[i] = params[i];
    slots[i]->refcount__gc++;
  }
  *result = alloc_zval();
  invoke_internal(f, this_ptr, slots, static_cast<int>(count), *result);
  for (zend_uint i = 0; i < count; ++i) _zval_ptr_dtor(&slots[i]);
  _efree(slots);
  return SUCCESS;
}

// PHP 5.6 shows an exception a script method threw in the engine's pending
// exception as soon as the call returns, and code calling into scripts (a
// director) reads it there. A world that keeps the script's exception on its
// own side gets an engine exception standing for it, chained over whatever
// the engine had pending; the host recognises it and lets the script's own
// exception go on.
void show_script_exception() {
  zval* ex = alloc_zval();
  new_object(ex, g_script_exception_class);
  if (zval* previous = executor_globals.exception) set_property(ex, "previous", previous);
  executor_globals.exception = ex;
}

// Runs a call into the world, and shows an exception it left pending on the
// world's side only (none being pending there before).
template <class Call>
int call_world(Call&& call) {
  const bool was_pending = g_world->exception_pending();
  zval* const engine_pending = executor_globals.exception;
  const int rc = call();
  if (!was_pending && executor_globals.exception == engine_pending && g_world->exception_pending())
    show_script_exception();
  return rc;
}

int call_world_method(zval* object, zend_function* method, zend_uint count, zval* params[], zval** result) {
  for (zend_uint i = 0; i < count; ++i) params[i]->refcount__gc++;
  int rc = call_world([&] { return g_world->call_method(object, method, std::span<zval* const>(params, count), result); });
  for (zend_uint i = 0; i < count; ++i) _zval_ptr_dtor(&params[i]);
  return rc;
}

// Whether the running code may call a method of an object of class ce: a
// public method always; a private one from its own class (the object's class
// being that class, or one of the object's ancestors being the calling class
// and declaring the method privately itself); a protected one from a class
// related by inheritance to the method's class.
bool callable_from(const zend_function* method, zend_class_entry* ce, std::string_view name) {
  const std::uint32_t flags = method_flags(method);
  if (!(flags & (kMethodPrivate | kMethodProtected))) return true;
  zend_class_entry* scope = g_world->calling_scope();
  if (!scope) return false;
  if (flags & kMethodPrivate) {
    if (method->common.scope == ce && scope == ce) return true;
    for (zend_class_entry* c = ce ? ce->parent : nullptr; c; c = c->parent) {
      if (c != scope) continue;
      zend_function* own = find_method(c, name);
      return own && (method_flags(own) & kMethodPrivate) && own->common.scope == scope;
    }
    return false;
  }
  zend_class_entry* root = method->common.scope;
  for (zend_class_entry* c = root; c; c = c->parent)
    if (c == scope) return true;
  for (zend_class_entry* c = scope; c; c = c->parent)
    if (c == root) return true;
  return false;
}

// A call of a method the class lacks through its __call: the method's name
// and an array of the arguments.
int call_through_magic(zval* object, zend_function* magic, std::string_view name, zend_uint count, zval* params[],
                       zval** result) {
  zval* method_name = new_string(name);
  zval* arguments = new_array();
  for (zend_uint i = 0; i < count; ++i) {
    params[i]->refcount__gc++;
    array_append(arguments, params[i]);
  }
  zval* magic_params[2] = {method_name, arguments};
  int rc = call_world_method(object, magic, 2, magic_params, result);
  _zval_ptr_dtor(&method_name);
  _zval_ptr_dtor(&arguments);
  return rc;
}

void run_destructor(const zval* object) {
  zend_function* destructor = find_method(g_store[object->value.obj.handle].ce, "__destruct");
  if (!destructor) return;
  // The destructor's $this: a value of its own with a reference of its own,
  // which the destructor may keep (the object then lives on).
  zval* self = alloc_zval();
  self->type = IS_OBJECT;
  self->value.obj = object->value.obj;
  obj_add_ref(self);
  // An exception already pending waits for the destructor, which runs as if
  // none were; one the destructor throws takes it as its previous.
  zval* pending = executor_globals.exception;
  executor_globals.exception = nullptr;
  g_world->destruct(self, destructor);
  _zval_ptr_dtor(&self);
  if (pending) {
    if (zval* thrown = executor_globals.exception)
      set_property(thrown, "previous", pending);
    else
      executor_globals.exception = pending;
  }
}

}  // namespace

zend_object_handlers std_object_handlers = make_std_handlers();

void classes_startup() {
  hash_init(&g_class_table, 16, nullptr, true);
  executor_globals.class_table = &g_class_table;
  g_std_class = allocate_class("stdClass", nullptr, 1);
  g_exception_class = allocate_class("Exception", nullptr, 1);
  register_engine_class(g_std_class);
  register_engine_class(g_exception_class);
  g_script_exception_class = allocate_class("Exception", g_exception_class, 1);
}

void classes_shutdown() {
  hash_destroy(&g_class_table);
  executor_globals.class_table = nullptr;
  destroy_class(g_std_class);
  destroy_class(g_script_exception_class);
  destroy_class(g_exception_class);
  g_std_class = g_exception_class = g_script_exception_class = nullptr;
}

void mark_objects_destructed() {
  for (ObjectRec& o : g_store)
    if (o.state == ObjState::Live) o.destructed = true;
}

void objects_request_end() {
  for (zend_object_handle h = 1; h < g_store.size(); ++h) {
    if (g_store[h].state != ObjState::Live) continue;
    guarded([](void* p) { destroy_object(static_cast<zend_object_handle>(reinterpret_cast<std::uintptr_t>(p))); },
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(h)));
  }
  g_store.assign(1, ObjectRec{});
}

void exception_release_pending() {
  if (zval* ex = executor_globals.exception) {
    executor_globals.exception = nullptr;
    _zval_ptr_dtor(&ex);
  }
}

}  // namespace vlm::engine::detail

namespace vlm::engine {
using namespace detail;

ScriptWorld::~ScriptWorld() = default;
zend_class_entry** ScriptWorld::lookup_class(std::string_view) { return nullptr; }
int ScriptWorld::init_object(zval* target, zend_class_entry* ce) { return new_object(target, ce); }
int ScriptWorld::call_method(zval* object, zend_function* method, std::span<zval* const>, zval**) {
  zend_class_entry* ce = object_class(object);
  std::string cls(ce ? class_name(ce) : std::string_view("stdClass"));
  std::string name = method && method->common.function_name ? method->common.function_name : "";
  report(kWarning, "Invalid callback " + cls + "::" + name + ", no script method to call");
  return FAILURE;
}
int ScriptWorld::call_function(std::string_view name, std::span<zval* const>, zval**) {
  std::string n(name);
  report(kWarning, "Invalid callback " + n + ", function '" + n + "' not found or invalid function name");
  return FAILURE;
}

zend_class_entry* ScriptWorld::calling_scope() { return nullptr; }
long ScriptWorld::precision() { return 14; }
bool ScriptWorld::exception_pending() { return false; }
void ScriptWorld::drop_exception() {}
long ScriptWorld::resource_id(long engine_id) { return engine_id; }

void ScriptWorld::destruct(zval* object, zend_function* destructor) {
  zval* result = nullptr;
  if (call_method(object, destructor, {}, &result) == SUCCESS && result) release(result);
}

void set_world(ScriptWorld* w) { g_world = w ? w : &g_default_world; }
ScriptWorld* world() { return g_world; }

zend_class_entry* std_class() { return g_std_class; }
zend_class_entry* exception_class() { return g_exception_class; }
bool stands_for_script_exception(const zval* ex) {
  return ex && ex->type == IS_OBJECT && g_script_exception_class && object_class(ex) == g_script_exception_class;
}
zend_class_entry* create_class(std::string_view name, zend_class_entry* parent) {
  return allocate_class(name, parent, 2);
}

zend_function* add_method(zend_class_entry* ce, std::string_view name, std::uint32_t flags) {
  zend_function f;
  std::memset(&f, 0, sizeof f);
  f.common.type = ZEND_USER_FUNCTION;
  char* n = static_cast<char*>(std::malloc(name.size() + 1));
  std::memcpy(n, name.data(), name.size());
  n[name.size()] = '\0';
  f.common.function_name = n;
  f.common.scope = ce;
  reinterpret_cast<MethodRecord*>(&f)->flags = flags;
  std::string key = lower(name);
  void* dest = nullptr;
  hash_add_or_update(&ce->function_table, key.c_str(), static_cast<unsigned>(key.size() + 1), &f, sizeof f, &dest,
                     HASH_UPDATE);
  return static_cast<zend_function*>(dest);
}

std::uint32_t method_flags(const zend_function* method) {
  return method ? reinterpret_cast<const MethodRecord*>(method)->flags : 0;
}

zend_function* find_method(zend_class_entry* ce, std::string_view name) {
  if (!ce) return nullptr;
  std::string key = lower(name);
  void* data = nullptr;
  if (hash_find(&ce->function_table, key.c_str(), static_cast<unsigned>(key.size() + 1), &data) != SUCCESS)
    return nullptr;
  return static_cast<zend_function*>(data);
}

void destroy_class(zend_class_entry* ce) {
  if (!ce) return;
  hash_destroy(&ce->function_table);
  std::free(const_cast<char*>(ce->name));
  std::free(ce);
}

int new_object(zval* target, zend_class_entry* ce) {
  if (!target || !ce) return FAILURE;
  auto* props = static_cast<HashTable*>(_emalloc(sizeof(HashTable)));
  hash_init(props, 0, zval_ptr_dtor_wrapper, false);
  g_store.push_back(ObjectRec{ce, props, 1, ObjState::Live});
  target->type = IS_OBJECT;
  target->value.obj.handle = static_cast<zend_object_handle>(g_store.size() - 1);
  target->value.obj.handlers = &std_object_handlers;
  return SUCCESS;
}

zend_class_entry* object_class(const zval* object) {
  if (!object || object->type != IS_OBJECT || !object->value.obj.handlers) return nullptr;
  auto fn = reinterpret_cast<get_class_entry_t>(object->value.obj.handlers->get_class_entry);
  return fn ? fn(object) : nullptr;
}

std::string_view class_name(const zend_class_entry* ce) {
  return ce && ce->name ? std::string_view(ce->name, ce->name_length) : std::string_view();
}

zval* get_property(const zval* object, std::string_view name) {
  if (!object || object->type != IS_OBJECT || !object->value.obj.handlers ||
      !object->value.obj.handlers->get_properties)
    return nullptr;
  HashTable* props = object->value.obj.handlers->get_properties(const_cast<zval*>(object));
  std::string key(name);
  void* data = nullptr;
  if (hash_find(props, key.c_str(), static_cast<unsigned>(key.size() + 1), &data) != SUCCESS) return nullptr;
  return *static_cast<zval**>(data);
}

int set_property(zval* object, std::string_view name, zval* value) {
  if (!object || object->type != IS_OBJECT || !object->value.obj.handlers ||
      !object->value.obj.handlers->get_properties) {
    release(value);
    return FAILURE;
  }
  HashTable* props = object->value.obj.handlers->get_properties(object);
  std::string key(name);
  if (hash_add_or_update(props, key.c_str(), static_cast<unsigned>(key.size() + 1), &value, sizeof value, nullptr,
                         HASH_UPDATE) != SUCCESS) {
    release(value);
    return FAILURE;
  }
  return SUCCESS;
}

bool object_alive(zend_object_handle handle) { return live_object(handle) != nullptr; }
std::uint32_t object_refcount(zend_object_handle handle) {
  ObjectRec* o = live_object(handle);
  return o ? o->refcount : 0;
}
std::size_t live_objects() {
  std::size_t n = 0;
  for (const ObjectRec& o : g_store) n += o.state == ObjState::Live;
  return n;
}

}  // namespace vlm::engine

using namespace vlm::engine;
using namespace vlm::engine::detail;

extern "C" {

int zend_lookup_class(const char* name, int name_length, zend_class_entry*** ce) {
  if (!name || name_length <= 0 || !ce) return FAILURE;
  std::string_view n(name, static_cast<std::size_t>(name_length));
  if (n.front() == '\\') n.remove_prefix(1);
  if (n.empty()) return FAILURE;
  void* data = nullptr;
  bool engine_class;
  {
    // The key dies before the world is asked: an autoloader may end the script.
    std::string key = lower(n);
    engine_class = hash_find(&g_class_table, key.c_str(), static_cast<unsigned>(key.size() + 1), &data) == SUCCESS;
  }
  if (engine_class) {
    *ce = static_cast<zend_class_entry**>(data);
    return SUCCESS;
  }
  if (zend_class_entry** found = g_world->lookup_class(n); found && *found) {
    *ce = found;
    return SUCCESS;
  }
  return FAILURE;
}

int _object_init_ex(zval* arg, zend_class_entry* class_type) {
  if (!arg || !class_type) return FAILURE;
  if (class_type->ce_flags & (ZEND_ACC_INTERFACE | ZEND_ACC_IMPLICIT_ABSTRACT_CLASS | ZEND_ACC_EXPLICIT_ABSTRACT_CLASS)) {
    const char* what = (class_type->ce_flags & ZEND_ACC_INTERFACE)                ? "interface"
                       : (class_type->ce_flags & ZEND_ACC_TRAIT) == ZEND_ACC_TRAIT ? "trait"
                                                                                   : "abstract class";
    fatal(kError, std::string("Cannot instantiate ") + what + " " + std::string(class_name(class_type)));
  }
  if (class_type->type == 1) return new_object(arg, class_type);
  return g_world->init_object(arg, class_type);
}

int _object_init(zval* arg) { return _object_init_ex(arg, g_std_class); }

int call_user_function(HashTable* function_table, zval** object_pp, zval* function_name, zval* retval_ptr,
                       zend_uint param_count, zval* params[]) {
  if (!retval_ptr) return FAILURE;
  *retval_ptr = zval_used_for_init;
  if (!function_name || function_name->type != IS_STRING || (param_count && !params)) {
    report(kWarning, "call_user_function: the function name must be a string");
    return FAILURE;
  }
  for (zend_uint i = 0; i < param_count; ++i)
    if (!params[i]) return FAILURE;
  std::string_view name = string_bytes(function_name);
  zval* object = object_pp && *object_pp && (*object_pp)->type == IS_OBJECT ? *object_pp : nullptr;
  zval* local = nullptr;
  int rc = FAILURE;
  if (object) {
    zend_class_entry* ce = object_class(object);
    zend_function* method = find_method(ce, name);
    // A method the class lacks, or one the caller may not call, is called
    // through the class's __call when it has one. Otherwise a missing method
    // fails without a word, and one the caller may not call with a warning.
    if (method && method->type == ZEND_USER_FUNCTION && !callable_from(method, ce, name)) {
      if (!find_method(ce, "__call")) {
        const bool is_private = method_flags(method) & kMethodPrivate;
        std::string cls(ce ? class_name(ce) : std::string_view("stdClass"));
        report(kWarning, "Invalid callback " + cls + "::" + std::string(name) + ", cannot access " +
                             (is_private ? "private" : "protected") + " method " + cls + "::" +
                             method->common.function_name + "()");
        return FAILURE;
      }
      method = nullptr;
    }
    if (!method) {
      zend_function* magic = find_method(ce, "__call");
      if (!magic) return FAILURE;
      rc = call_through_magic(object, magic, name, param_count, params, &local);
    } else if (method->type == ZEND_INTERNAL_FUNCTION) {
      rc = call_internal_with(reinterpret_cast<InternalFunction*>(method), object, param_count, params, &local);
    } else {
      rc = call_world_method(object, method, param_count, params, &local);
    }
  } else {
    HashTable* table = function_table ? function_table : executor_globals.function_table;
    void* data = nullptr;
    bool found;
    {
      // The key dies before the call: a fatal error in the callee skips this frame.
      std::string key = lower(name);
      found = hash_find(table, key.c_str(), static_cast<unsigned>(key.size() + 1), &data) == SUCCESS;
    }
    if (found) {
      rc = call_internal_with(static_cast<InternalFunction*>(data), nullptr, param_count, params, &local);
    } else {
      for (zend_uint i = 0; i < param_count; ++i) params[i]->refcount__gc++;
      rc = call_world([&] { return g_world->call_function(name, std::span<zval* const>(params, param_count), &local); });
      for (zend_uint i = 0; i < param_count; ++i) _zval_ptr_dtor(&params[i]);
    }
  }
  if (local) {
    // The result's contents move into the caller's value, as a fresh value
    // that is not a reference.
    *retval_ptr = *local;
    if (local->refcount__gc > 1) {
      _zval_copy_ctor_func(retval_ptr);
      local->refcount__gc--;
    } else {
      free_zval(local);
    }
    retval_ptr->refcount__gc = 1;
    retval_ptr->is_ref__gc = 0;
  }
  return rc;
}

zval* zend_throw_exception(zend_class_entry* exception_ce, const char* message, long code) {
  zval* ex = alloc_zval();
  if (_object_init_ex(ex, exception_ce ? exception_ce : g_exception_class) != SUCCESS || ex->type != IS_OBJECT)
    new_object(ex, g_exception_class);
  set_property(ex, "message", new_string(message ? message : ""));
  set_property(ex, "code", new_long(code));
  if (zval* previous = executor_globals.exception) set_property(ex, "previous", previous);
  executor_globals.exception = ex;
  return ex;
}

}  // extern "C"
