// Values crossing between the system php and the engine stand-in.
//
// Scalars and strings are copied; arrays are copied element by element in
// their order, keys kept. A resource of the module becomes a PHP resource of
// the same type name that holds one engine reference, so the engine resource
// lives exactly as long as the PHP values that refer to it (and at most until
// the request ends). An object crossing into the engine becomes an engine
// object of the engine's class of that name, whose properties are the PHP
// object's when the engine reads them (object_sync.h), and methods the module
// calls on it reach the real object. When a module call ends, a PHP object
// that the engine still refers to (a director holding its script object) is
// kept alive for as long as it does; one the engine no longer refers to is
// left to the script, and its engine object's properties are emptied so that
// they keep nothing alive, unless they stay from call to call, holding nothing
// the object does not (object_sync.h). An engine-made object crossing out becomes a new
// PHP object of the class of that name, made without running its constructor.
#include "host.h"

extern "C" {
#include "zend_exceptions.h"
#include "zend_interfaces.h"
#include "zend_weakrefs.h"
}

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace vlm::php {

namespace {

// Arrays nested deeper than this are refused rather than followed (an array
// made recursive through references would otherwise never end). Objects do
// not nest in a conversion: each is its engine object, made up to date on its
// own.
constexpr int kMaxDepth = 256;

// ---- resources ----

// The PHP resources standing for engine resources, by engine resource id:
// open addressing with linear probing, ids never 0, removal by moving the
// entries after it back, so that the table is rebuilt only when it grows.
class ResourceIndex {
 public:
  zend_resource* find(long id) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = home(id);; i = (i + 1) & mask_) {
      if (slots_[i].id == id) return slots_[i].res;
      if (slots_[i].id == 0) return nullptr;
    }
  }
  void insert(long id, zend_resource* res) {
    if ((count_ + 1) * 4 > slots_.size() * 3) grow();
    size_t i = home(id);
    while (slots_[i].id != 0 && slots_[i].id != id) i = (i + 1) & mask_;
    if (slots_[i].id == 0) ++count_;
    slots_[i] = Slot{id, res};
  }
  void erase(long id) {
    if (slots_.empty()) return;
    size_t i = home(id);
    while (slots_[i].id != id) {
      if (slots_[i].id == 0) return;
      i = (i + 1) & mask_;
    }
    // Entries after the hole that would no longer be found move into it.
    for (size_t j = (i + 1) & mask_; slots_[j].id != 0; j = (j + 1) & mask_) {
      size_t h = home(slots_[j].id);
      if (((j - h) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = Slot{};
    --count_;
  }
  // Every entry, emptying the index.
  std::vector<std::pair<long, zend_resource*>> take_all() {
    std::vector<std::pair<long, zend_resource*>> out;
    out.reserve(count_);
    for (const Slot& slot : slots_)
      if (slot.id != 0) out.emplace_back(slot.id, slot.res);
    slots_.clear();
    mask_ = 0;
    count_ = 0;
    return out;
  }

 private:
  struct Slot {
    long id = 0;
    zend_resource* res = nullptr;
  };
  size_t home(long id) const { return (static_cast<size_t>(id) * 0x9E3779B97F4A7C15ull >> 20) & mask_; }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& slot : old)
      if (slot.id != 0) insert(slot.id, slot.res);
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

std::unordered_map<std::string, int> resource_types;  // engine type name -> PHP list id

std::vector<int> php_type_of;                          // by the engine's list id of a module type: PHP list id
ResourceIndex live_resources;                          // engine resource id -> PHP resource

void resource_dtor(zend_resource* res) {
  auto* value = static_cast<vlm_val*>(res->ptr);
  if (!value) return;
  res->ptr = nullptr;
  live_resources.erase(bridge->resource_id(value));
  // The script's last reference went. An engine object standing for a PHP
  // object may still hold the resource in a property the script has just
  // changed (kept from an earlier call, or made in this one); emptied or
  // brought up to date first, it lets go at once, as the engine would.
  if (bridge->resource_refcount(value) > 1) {
    crossings.resource_gone(value);
    if (bridge->resource_refcount(value) > 1) crossings.refresh_all();
  }
  // What the resource's destructor lets go of (a director's script object)
  // is settled as at the end of a call.
  enter_engine();
  vlm_outcome outcome{};
  bridge->release(value, &outcome);
  leave_engine();
  report(outcome);
}

// ---- objects ----

// Every PHP object that has an engine object standing for it is watched
// through a weak reference, so that its engine object is told when it goes.
HashTable weak_links;
bool weak_links_ready = false;

void link_gone(zval* entry) { crossings.gone(Z_PTR_P(entry)); }

struct Conversion {
  int depth = 0;
  // Engine objects already made into PHP objects during this conversion.
  std::unordered_map<unsigned, zend_object*> made;
};

vlm_val* to_engine(zval* value, Conversion& conv);
bool from_engine(const vlm_val* value, zval* out, Conversion& conv);

void too_deep() { zend_throw_error(nullptr, "VelmoraPHP: value nested too deeply to pass to the module"); }

vlm_val* array_to_engine(HashTable* ht, Conversion& conv) {
  vlm_val* array = bridge->new_array();
  zend_ulong index;
  zend_string* key;
  zval* element;
  ZEND_HASH_FOREACH_KEY_VAL_IND(ht, index, key, element) {
    vlm_val* converted = to_engine(element, conv);
    if (!converted) {
      release(array);
      return nullptr;
    }
    if (key)
      bridge->array_set_name(array, text(key), converted);
    else
      bridge->array_set_index(array, static_cast<long>(index), converted);
  }
  ZEND_HASH_FOREACH_END();
  return array;
}

// PHP objects as the synchronisation of engine objects sees them.
class PhpObjects final : public ScriptObjects {
 public:
  vlm_text class_name(void* object) override { return text(as_object(object)->ce->name); }
  void watch(void* object) override {
    if (!weak_links_ready) {
      zend_hash_init(&weak_links, 8, nullptr, link_gone, 0);
      weak_links_ready = true;
    }
    zval ptr;
    ZVAL_PTR(&ptr, object);
    zend_weakrefs_hash_add(&weak_links, as_object(object), &ptr);
  }
  void hold(void* object) override { GC_ADDREF(as_object(object)); }
  bool let_go(void* object) override {
    zend_object* obj = as_object(object);
    const bool last = GC_REFCOUNT(obj) == 1;
    OBJ_RELEASE(obj);
    return last;
  }
  // The properties are those the object's handlers show for an array cast:
  // the engine's property handler of such an object (an ArrayObject shows its
  // storage, say) answers what php 8 keeps for that purpose.
  //
  // Those of an object that keeps them in its own table (plain_table) are
  // noted as well, each before it converts, so that unchanged() can tell
  // later whether they are still what was converted.
  bool properties(void* object, PropertyEntries& out) override {
    zend_object* obj = as_object(object);
    zval self;
    ZVAL_OBJ(&self, obj);
    bool marked = plain_table(obj);
    HashTable* props = zend_get_properties_for(&self, ZEND_PROP_PURPOSE_ARRAY_CAST);
    if (!props) return true;
    if (HT_IS_PACKED(props)) marked = false;
    // Kept until the entries are stored: their names are its keys.
    out.source = props;
    out.entries.reserve(zend_hash_num_elements(props));
    if (marked) out.marks.reserve(zend_hash_num_elements(props));
    zend_ulong index;
    zend_string* key;
    zval* prop;
    ZEND_HASH_FOREACH_KEY_VAL_IND(props, index, key, prop) {
      if (marked) marked = mark(key, index, prop, out);
      Conversion conv;
      vlm_val* converted = to_engine(prop, conv);
      // A property that cannot cross is left out, its error thrown when the
      // call returns; the engine reading the object sees the others, and
      // reads it again (and sees the error again) next time.
      if (!converted) {
        marked = false;
        continue;
      }
      vlm_entry entry{};
      entry.has_name = 1;
      if (key) {
        entry.name = text(key);
      } else {
        // Named as the engine names a property with an integer key.
        if (out.names.empty()) out.names.reserve(zend_hash_num_elements(props));
        const std::string& name = out.names.emplace_back(std::to_string(index));
        entry.name = text(name.data(), name.size());
      }
      entry.value = converted;
      out.entries.push_back(entry);
    }
    ZEND_HASH_FOREACH_END();
    out.marked = marked;
    if (!marked) {
      forget(out.marks);
      out.objects.clear();
      out.resources.clear();
    }
    return true;
  }
  void finished(PropertyEntries& out) override {
    if (out.source) zend_release_properties(static_cast<HashTable*>(out.source));
    out.source = nullptr;
  }
  // The table's buckets in order, as the conversion walked them (declared
  // properties through their slots, unset ones skipped): the same key (its
  // string, or none, and its number) and the same value. Marks are made only
  // for objects of php's standard handlers, which an object keeps for life.
  bool unchanged(void* object, const std::vector<PropertyMark>& marks) override {
    HashTable* props = as_object(object)->properties;
    if (!props || HT_IS_PACKED(props)) return false;
    const PropertyMark* m = marks.data();
    const PropertyMark* const marks_end = m + marks.size();
    for (const Bucket *p = props->arData, *end = p + props->nNumUsed; p != end; ++p) {
      const zval* v = &p->val;
      if (Z_TYPE_P(v) == IS_INDIRECT) v = Z_INDIRECT_P(v);
      if (Z_TYPE_P(v) == IS_UNDEF) continue;
      if (m == marks_end || p->key != m->name || p->h != m->index) return false;
      if (Z_ISREF_P(v)) v = Z_REFVAL_P(v);
      if (Z_TYPE_P(v) != m->type) return false;
      if (m->compare != kTypeOnly) {
        if (word_of(v) != m->word) return false;
        if (m->compare == kResource && reinterpret_cast<uintptr_t>(Z_RES_P(v)->ptr) != m->more) return false;
      }
      ++m;
    }
    return m == marks_end;
  }
  void forget(std::vector<PropertyMark>& marks) override {
    for (const PropertyMark& m : marks) {
      if (m.name) zend_string_release(static_cast<zend_string*>(const_cast<void*>(m.name)));
      if (m.type == IS_STRING) zend_string_release(reinterpret_cast<zend_string*>(m.word));
    }
    marks.clear();
  }
  bool report(vlm_outcome& outcome) override {
    report_outside_call(outcome);
    return outcome.status != VLM_FATAL && !EG(exception);
  }
  bool running() override { return !php_bailed; }

 private:
  static zend_object* as_object(void* object) { return static_cast<zend_object*>(object); }

  // What of a marked value tells it apart: its type alone (null, booleans),
  // its value's word too (numbers by their bits, counted values by address),
  // or for a resource also the engine value it holds (none once closed).
  enum : uint32_t { kTypeOnly, kWord, kResource };
  static uint64_t word_of(const zval* v) {
    uint64_t w;
    std::memcpy(&w, &v->value, sizeof w);
    return w;
  }

  // An object of php's standard handlers: its properties are its own table,
  // which the script changes only through the object.
  static bool plain_table(const zend_object* obj) {
    return !obj->handlers->get_properties_for && obj->handlers->get_properties == zend_std_get_properties;
  }

  // Notes the property: its name, and its value by what tells it apart.
  // Strings (a name or a value) are held while the mark is, so that one at
  // the same address is the same string. False for a value whose identity
  // does not tell whether it changed: an array that may change in place (any
  // but php's immutable ones), a resource of another extension (which a
  // script may close), a closed resource.
  static bool mark(zend_string* key, zend_ulong index, zval* prop, PropertyEntries& out) {
    zval* v = prop;
    ZVAL_DEREF(v);
    PropertyMark m;
    m.index = index;  // a string key's number is its hash
    m.type = Z_TYPE_P(v);
    m.compare = kWord;
    switch (Z_TYPE_P(v)) {
      case IS_NULL:
      case IS_FALSE:
      case IS_TRUE:
        m.compare = kTypeOnly;
        break;
      case IS_LONG:
      case IS_DOUBLE:
      case IS_OBJECT:
        break;
      case IS_STRING:
        zend_string_addref(Z_STR_P(v));
        break;
      case IS_ARRAY:
        if (!(GC_FLAGS(Z_ARR_P(v)) & IS_ARRAY_IMMUTABLE)) return false;
        break;
      case IS_RESOURCE: {
        zend_resource* res = Z_RES_P(v);
        if (!owns_resource(res) || !res->ptr) return false;
        m.compare = kResource;
        m.more = reinterpret_cast<uintptr_t>(res->ptr);
        // Known by the engine value it holds: its destructor sees a copy of
        // the resource itself.
        out.resources.push_back(res->ptr);
        break;
      }
      default:
        return false;
    }
    m.word = word_of(v);
    if (Z_TYPE_P(v) == IS_OBJECT) out.objects.push_back(Z_OBJ_P(v));
    if (key) m.name = zend_string_copy(key);
    out.marks.push_back(m);
    return true;
  }
};
PhpObjects php_objects;

vlm_val* to_engine(zval* value, Conversion& conv) {
  ZVAL_DEREF(value);
  switch (Z_TYPE_P(value)) {
    case IS_UNDEF:
    case IS_NULL:
      return bridge->new_null();
    case IS_FALSE:
      return bridge->new_bool(0);
    case IS_TRUE:
      return bridge->new_bool(1);
    case IS_LONG:
      return bridge->new_long(Z_LVAL_P(value));
    case IS_DOUBLE:
      return bridge->new_double(Z_DVAL_P(value));
    case IS_STRING: {
      vlm_val* s = bridge->new_string(Z_STRVAL_P(value), Z_STRLEN_P(value));
      if (!s) zend_throw_error(nullptr, "VelmoraPHP: string of %zu bytes is too long for the module", Z_STRLEN_P(value));
      return s;
    }
    case IS_ARRAY: {
      if (++conv.depth > kMaxDepth) {
        too_deep();
        return nullptr;
      }
      vlm_val* array = array_to_engine(Z_ARRVAL_P(value), conv);
      --conv.depth;
      return array;
    }
    case IS_OBJECT: {
      vlm_val* twin = crossings.cross(Z_OBJ_P(value));
      if (!twin)
        zend_throw_error(nullptr, "VelmoraPHP: object of class %s cannot be passed to the module",
                         ZSTR_VAL(Z_OBJCE_P(value)->name));
      return twin;
    }
    case IS_RESOURCE: {
      zend_resource* res = Z_RES_P(value);
      if (owns_resource(res)) {
        auto* ours = static_cast<vlm_val*>(res->ptr);
        return ours ? bridge->copy(ours) : bridge->new_closed_resource(res->handle);
      }
      // A closed resource is one the engine no longer knows either.
      if (res->type < 0) return bridge->new_closed_resource(res->handle);
      // A resource of another extension (or one already closed): the engine
      // sees a resource of that type name, which no module type accepts.
      const char* type_name = zend_rsrc_list_get_rsrc_type(res);
      std::string name = type_name ? type_name : "Unknown";
      GC_ADDREF(res);
      return bridge->new_foreign_resource(text(name.data(), name.size()), res);
    }
    default:
      zend_throw_error(nullptr, "VelmoraPHP: a value of type %s cannot be passed to the module",
                       zend_zval_type_name(value));
      return nullptr;
  }
}

// ---- engine -> PHP ----

struct WalkState {
  Conversion* conv;
  zval* target;  // array or object being filled
  bool ok = true;
};

void add_element(void* context, const vlm_entry* entry) {
  auto* state = static_cast<WalkState*>(context);
  if (!state->ok) return;
  zval element;
  if (!from_engine(entry->value, &element, *state->conv)) {
    state->ok = false;
    return;
  }
  if (entry->has_name)
    zend_symtable_str_update(Z_ARRVAL_P(state->target), entry->name.data, entry->name.size, &element);
  else
    zend_hash_index_update(Z_ARRVAL_P(state->target), static_cast<zend_ulong>(entry->index), &element);
}

// Writes a property given by its stored name: a declared property through the
// object's handlers in the scope of its declaring class (so that protected,
// private and typed properties behave as PHP defines), any other one straight
// into the property table, as the engine's dynamic properties are.
void write_property(zend_object* obj, vlm_text stored, zval* value) {
  const char* name = stored.data;
  size_t name_size = stored.size;
  if (name_size > 0 && name[0] == '\0') {
    const char* end = static_cast<const char*>(memchr(name + 1, '\0', name_size - 1));
    if (end) {
      name_size -= static_cast<size_t>(end + 1 - name);
      name = end + 1;
    }
  }
  zend_property_info* info =
      static_cast<zend_property_info*>(zend_hash_str_find_ptr(&obj->ce->properties_info, name, name_size));
  if (info && !(info->flags & ZEND_ACC_STATIC)) {
    zend_string* key = zend_string_init(name, name_size, 0);
    zend_update_property_ex(info->ce, obj, key, value);
    zend_string_release(key);
    zval_ptr_dtor(value);
    return;
  }
  HashTable* props = zend_std_get_properties(obj);
  zend_hash_str_update(props, stored.data, stored.size, value);
}

void add_property(void* context, const vlm_entry* entry) {
  auto* state = static_cast<WalkState*>(context);
  if (!state->ok || EG(exception)) return;
  zval element;
  if (!from_engine(entry->value, &element, *state->conv)) {
    state->ok = false;
    return;
  }
  std::string index_name;
  vlm_text name = entry->name;
  if (!entry->has_name) {
    index_name = std::to_string(entry->index);
    name = text(index_name.data(), index_name.size());
  }
  write_property(Z_OBJ_P(state->target), name, &element);
  if (EG(exception)) state->ok = false;
}

zend_class_entry* php_class(vlm_text name) {
  zend_string* key = zend_string_init(name.data, name.size, 0);
  zend_class_entry* ce = zend_lookup_class_ex(key, nullptr, ZEND_FETCH_CLASS_NO_AUTOLOAD);
  zend_string_release(key);
  return ce ? ce : zend_standard_class_def;
}

bool object_from_engine(const vlm_val* value, zval* out, Conversion& conv) {
  void* token = nullptr;
  vlm_text class_name = bridge->object_class(value, &token);
  if (token) {
    ZVAL_OBJ_COPY(out, static_cast<zend_object*>(token));
    return true;
  }
  if (auto seen = conv.made.find(bridge->object_handle(value)); seen != conv.made.end()) {
    ZVAL_OBJ_COPY(out, seen->second);
    return true;
  }
  zend_class_entry* ce = php_class(class_name);
  if (object_init_ex(out, ce) != SUCCESS) return false;
  conv.made.emplace(bridge->object_handle(value), Z_OBJ_P(out));
  WalkState state{&conv, out};
  bridge->object_walk(value, add_property, &state);
  if (!state.ok) {
    zval_ptr_dtor(out);
    return false;
  }
  return true;
}

// The PHP resource for an engine resource value. `owned` is a reference the
// caller passes on (a call's result), which a new PHP resource keeps; else
// the new PHP resource takes a reference of its own.
bool resource_from_engine(const vlm_val* value, zval* out, vlm_val* owned) {
  vlm_resource_info info{};
  bridge->resource_info(value, &info);
  if (info.token) {
    auto* res = static_cast<zend_resource*>(info.token);
    GC_ADDREF(res);
    ZVAL_RES(out, res);
    if (owned) release(owned);
    return true;
  }
  if (zend_resource* found = info.id ? live_resources.find(info.id) : nullptr) {
    GC_ADDREF(found);
    ZVAL_RES(out, found);
    if (owned) release(owned);
    return true;
  }
  if (info.list_id == 0) {
    // A resource the engine has already released: a closed resource.
    static int closed_type = zend_register_list_destructors_ex(nullptr, nullptr, "VelmoraPHP released resource", 0);
    zend_resource* res = zend_register_resource(nullptr, closed_type);
    zend_list_close(res);
    ZVAL_RES(out, res);
    if (owned) release(owned);
    return true;
  }
  int type = static_cast<size_t>(info.list_id) < php_type_of.size() ? php_type_of[static_cast<size_t>(info.list_id)] : 0;
  if (type <= 0) type = resource_type(bridge->resource_type(value));
  vlm_val* held_value = owned && info.sole ? owned : bridge->copy(value);
  if (owned && held_value != owned) release(owned);
  zend_resource* res = zend_register_resource(held_value, type);
  live_resources.insert(info.id, res);
  ZVAL_RES(out, res);
  return true;
}

bool from_engine(const vlm_val* value, zval* out, Conversion& conv) {
  switch (bridge->kind(value)) {
    case VLM_NULL:
      ZVAL_NULL(out);
      return true;
    case VLM_LONG:
      ZVAL_LONG(out, bridge->long_of(value));
      return true;
    case VLM_DOUBLE:
      ZVAL_DOUBLE(out, bridge->double_of(value));
      return true;
    case VLM_BOOL:
      ZVAL_BOOL(out, bridge->long_of(value) != 0);
      return true;
    case VLM_STRING: {
      vlm_text bytes = bridge->string_of(value);
      ZVAL_STRINGL_FAST(out, bytes.data, bytes.size);
      return true;
    }
    case VLM_ARRAY: {
      if (++conv.depth > kMaxDepth) {
        zend_throw_error(nullptr, "VelmoraPHP: value nested too deeply to take from the module");
        return false;
      }
      array_init(out);
      WalkState state{&conv, out};
      bridge->array_walk(value, add_element, &state);
      --conv.depth;
      if (!state.ok) {
        zval_ptr_dtor(out);
        return false;
      }
      return true;
    }
    case VLM_OBJECT: {
      if (++conv.depth > kMaxDepth) {
        zend_throw_error(nullptr, "VelmoraPHP: value nested too deeply to take from the module");
        return false;
      }
      bool ok = object_from_engine(value, out, conv);
      --conv.depth;
      return ok;
    }
    case VLM_RESOURCE:
      return resource_from_engine(value, out, nullptr);
    default:
      ZVAL_NULL(out);
      return true;
  }
}

}  // namespace

vlm_val* to_engine(zval* value) {
  Conversion conv;
  return to_engine(value, conv);
}

bool from_engine(const vlm_val* value, zval* out) {
  Conversion conv;
  return from_engine(value, out, conv);
}

bool from_engine_owned(vlm_val* value, zval* out) {
  if (bridge->kind(value) == VLM_RESOURCE) return resource_from_engine(value, out, value);
  Conversion conv;
  bool ok = from_engine(value, out, conv);
  release(value);
  return ok;
}

long script_resource_id(long engine_id, void* token) {
  if (token) return static_cast<zend_resource*>(token)->handle;
  if (zend_resource* res = live_resources.find(engine_id)) return res->handle;
  return engine_id;
}

void register_module_resource_types() {
  for (uint32_t i = 0, n = bridge->resource_type_count(); i < n; ++i) {
    int php = resource_type(bridge->resource_type_name(i));
    int engine_id = bridge->resource_type_list_id(i);
    if (engine_id <= 0) continue;
    if (static_cast<size_t>(engine_id) >= php_type_of.size()) php_type_of.resize(static_cast<size_t>(engine_id) + 1);
    php_type_of[static_cast<size_t>(engine_id)] = php;
  }
}

int resource_type(vlm_text name) {
  std::string key(name.data, name.size);
  if (auto found = resource_types.find(key); found != resource_types.end()) return found->second;
  // The type name is kept for the process: PHP keeps the pointer.
  char* stored = pestrndup(name.data, name.size, 1);
  int id = zend_register_list_destructors_ex(resource_dtor, nullptr, stored, 0);
  resource_types.emplace(std::move(key), id);
  if (id >= 0) {
    if (static_cast<size_t>(id) >= our_resource_types.size()) our_resource_types.resize(static_cast<size_t>(id) + 1);
    our_resource_types[static_cast<size_t>(id)] = 1;
  }
  return id;
}

std::vector<unsigned char> our_resource_types;

void release_all_resources() {
  std::vector<std::pair<long, zend_resource*>> alive = live_resources.take_all();
  std::sort(alive.begin(), alive.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (auto& [id, res] : alive) {
    auto* value = static_cast<vlm_val*>(res->ptr);
    if (!value) continue;
    res->ptr = nullptr;
    release(value);
  }
}

ObjectSync crossings(bridge, php_objects);

void after_script_code() {
  // Script code changes its objects in place; in the engine, the module sees
  // the same objects.
  crossings.script_ran();
}

bool object_alive(const zend_object* obj) { return crossings.alive(const_cast<zend_object*>(obj)); }

void object_unused(void* token) { crossings.unused(token); }

void object_read(void* token) { crossings.read(token); }

void end_request_objects() {
  // The weak references go first: releasing a held object may free it.
  for (void* obj : crossings.end_request()) zend_weakrefs_hash_del(&weak_links, static_cast<zend_object*>(obj));
  if (weak_links_ready) {
    zend_hash_destroy(&weak_links);
    weak_links_ready = false;
  }
}

void release_held_objects() {
  for (void* obj : crossings.take_held()) OBJ_RELEASE(static_cast<zend_object*>(obj));
}

}  // namespace vlm::php
