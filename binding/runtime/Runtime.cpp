#include "binding/runtime/Runtime.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

_zend_VelmoraPHP_globals VelmoraPHP_globals = {"Unknown error occurred", 1};

namespace vlm {


namespace {

// Text of the one binding error being raised; a fatal error ends the script,
// so one buffer serves.
char g_fatal_text[1024];

bool fail_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool fail_format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_fatal_text, sizeof g_fatal_text, format, args);
  va_end(args);
  return fail(g_fatal_text);
}

DeleteRoutine g_delete[kTypeCount];

// Borrowing resources that keep their owner alive: record → a counted copy of
// the owner's resource value.
std::unordered_map<swig_object_wrapper*, zval*>& owners() {
  static std::unordered_map<swig_object_wrapper*, zval*> table;
  return table;
}
// Further resources a holder keeps, by key (keys other than 0).
std::unordered_map<swig_object_wrapper*, std::map<int, zval*>>& held_keyed() {
  static std::unordered_map<swig_object_wrapper*, std::map<int, zval*>> table;
  return table;
}

// Resources held alive by another: the holder's record → a counted copy of
// the held resource value.
std::unordered_map<swig_object_wrapper*, zval*>& held() {
  static std::unordered_map<swig_object_wrapper*, zval*> table;
  return table;
}

// The module's record behind a resource value (or a "_cPtr" object); null
// for anything else.
swig_object_wrapper* record_of(zval* z) {
  zval* resource = z ? resource_value(z) : nullptr;
  if (!resource) return nullptr;
  int list_id = -1;
  return static_cast<swig_object_wrapper*>(_zend_list_find(static_cast<int>(resource->value.lval), &list_id));
}

struct Interior {
  const void* container;
  size_t index;
  Locate locate;
};
// Interior borrowers by record, and the records borrowing from each container.
std::unordered_map<swig_object_wrapper*, Interior>& interiors() {
  static std::unordered_map<swig_object_wrapper*, Interior> table;
  return table;
}
std::unordered_multimap<const void*, swig_object_wrapper*>& by_container() {
  static std::unordered_multimap<const void*, swig_object_wrapper*> table;
  return table;
}

// Borrowers of a part of another resource's object, by record: the owner's
// record and the part's distance from the owner's address; and the borrowers
// of parts of each owner.
struct Member {
  swig_object_wrapper* owner;
  std::ptrdiff_t offset;
};
std::unordered_map<swig_object_wrapper*, Member>& members() {
  static std::unordered_map<swig_object_wrapper*, Member> table;
  return table;
}
std::unordered_multimap<swig_object_wrapper*, swig_object_wrapper*>& parts_of() {
  static std::unordered_multimap<swig_object_wrapper*, swig_object_wrapper*> table;
  return table;
}

// The owner's address changed (or became null, or the owner goes): its part
// borrowers follow, and theirs after them. Once null they stay null for good.
void follow_owner(swig_object_wrapper* owner) {
  auto& parts = parts_of();
  if (parts.empty()) return;
  auto range = parts.equal_range(owner);
  if (range.first == range.second) return;
  std::vector<swig_object_wrapper*> moved;
  for (auto it = range.first; it != range.second; ++it) moved.push_back(it->second);
  if (!owner->ptr) parts.erase(owner);
  for (swig_object_wrapper* part : moved) {
    auto where = members().find(part);
    part->ptr = owner->ptr ? static_cast<char*>(owner->ptr) + where->second.offset : nullptr;
    if (!owner->ptr) members().erase(where);
    follow_owner(part);
  }
}

void forget_member(swig_object_wrapper* record) {
  auto& table = members();
  auto it = table.find(record);
  if (it == table.end()) return;
  auto range = parts_of().equal_range(it->second.owner);
  for (auto p = range.first; p != range.second; ++p)
    if (p->second == record) {
      parts_of().erase(p);
      break;
    }
  table.erase(it);
}

void forget_interior(swig_object_wrapper* record) {
  auto& table = interiors();
  auto it = table.find(record);
  if (it == table.end()) return;
  auto range = by_container().equal_range(it->second.container);
  for (auto c = range.first; c != range.second; ++c)
    if (c->second == record) {
      by_container().erase(c);
      break;
    }
  table.erase(it);
}

void destroy_resource(Ty slot, zend_rsrc_list_entry* rsrc) {
  if (g_delete[slot])
    g_delete[slot](rsrc, swig_types[slot]->name);
  else
    free_record(static_cast<swig_object_wrapper*>(rsrc->ptr));
}

#define VLM_TYPE(id, name, readable, kind, freed) \
  void _wrap_destroy_##id(zend_rsrc_list_entry* rsrc) { destroy_resource(T_##id, rsrc); }
#include "binding/runtime/TypeTable.inc"
#undef VLM_TYPE

const rsrc_dtor_func_t g_destructors[kTypeCount] = {
#define VLM_TYPE(id, name, readable, kind, freed) _wrap_destroy_##id,
#include "binding/runtime/TypeTable.inc"
#undef VLM_TYPE
};

}  // namespace

bool g_binding_error_stored = false;

int le_swig_[kTypeCount];
int exact_list_id_[kTypeCount];

void find_exact_types() {
  for (int slot = 0; slot < kTypeCount; ++slot) {
    swig_type_info* ty = swig_types[slot];
    // The entry a comparison of names would find for the type's own name.
    const swig_cast_info* own = nullptr;
    for (const swig_cast_info* c = ty ? ty->cast : nullptr; c && !own; c = c->next)
      if (std::strcmp(c->type->name, ty->name) == 0) own = c;
    exact_list_id_[slot] = own && !own->converter ? le_swig_[slot] : 0;
  }
}

zval* new_value() {
  auto* cell = static_cast<zval_gc_info*>(_emalloc(sizeof(zval_gc_info)));
  cell->z = zval_used_for_init;
  cell->buffered = nullptr;
  cell->z.refcount__gc = 1;
  cell->z.is_ref__gc = 0;
  return &cell->z;
}

zval* counted_copy(const zval* source) {
  zval* copy = new_value();
  *copy = *source;
  copy->refcount__gc = 1;
  copy->is_ref__gc = 0;
  if (copy->type > IS_BOOL) _zval_copy_ctor_func(copy);
  return copy;
}

void SWIG_FAIL() {
  zend_error(VelmoraPHP_globals.error_code, "%s", VelmoraPHP_globals.error_message);
  std::abort();
}

void VelmoraPHP_init_globals(_zend_VelmoraPHP_globals* globals) {
  globals->error_message = default_error_msg;
  globals->error_code = default_error_code;
}

void VelmoraPHP_destroy_globals(_zend_VelmoraPHP_globals*) {}

bool fail(const char* message) {
  g_binding_error_stored = true;
  VelmoraPHP_globals.error_code = E_ERROR;
  VelmoraPHP_globals.error_message = message;
  return false;
}

bool fail_type(int position, const char* declared, Ty expected) {
  return fail_format("Type error in argument %d of %s. Expected SWIGTYPE%s", position, declared,
                     swig_types[expected]->name);
}

bool fail_null_this() { return fail("this pointer is NULL"); }

void* SWIG_ZTS_ConvertResourceData(void* p, const char* type_name, swig_type_info* ty) {
  if (!ty) return p;
  if (!type_name) return nullptr;
  swig_cast_info* entry = SWIG_TypeCheck(type_name, ty);
  if (!entry) return nullptr;
  int newmemory = 0;
  return SWIG_TypeCast(entry, p, &newmemory);
}

namespace {
// The entry of `ty`'s accepted types for the resource `id` of list type
// `list_id`: a type of this module's own by its descriptor, any other by the
// name the engine gives it; null when not accepted (or without a name).
swig_cast_info* resource_cast(int id, int list_id, swig_type_info* ty) {
  const int own = list_id - le_swig_[0];
  if (own >= 0 && own < kTypeCount && le_swig_[own] == list_id) return SWIG_TypeCheckStruct(swig_types[own], ty);
  const char* type_name = zend_rsrc_list_get_rsrc_type(id);
  return type_name ? SWIG_TypeCheck(type_name, ty) : nullptr;
}
}  // namespace

void* SWIG_ZTS_ConvertResourcePtr(zval* z, swig_type_info* ty, int flags) {
  const int id = static_cast<int>(z->value.lval);
  int list_id = -1;
  void* found = _zend_list_find(id, &list_id);
  if (list_id == -1 || !found) return nullptr;
  // The type is checked before the record is read: a resource of another
  // extension holds no record of ours.
  swig_cast_info* cast = ty ? resource_cast(id, list_id, ty) : nullptr;
  if (ty && !cast) return nullptr;
  auto* record = static_cast<swig_object_wrapper*>(found);
  if (flags & 1) record->newobject = 0;
  int newmemory = 0;
  return ty ? SWIG_TypeCast(cast, record->ptr, &newmemory) : record->ptr;
}

int SWIG_ZTS_ConvertPtr(zval* z, void** ptr, swig_type_info* ty, int flags) {
  if (!z) {
    *ptr = nullptr;
    return 0;
  }
  switch (z->type) {
    case IS_OBJECT:
    case IS_RESOURCE: {
      zval* resource = resource_value(z);
      if (!resource) return -1;
      *ptr = SWIG_ZTS_ConvertResourcePtr(resource, ty, flags);
      return *ptr ? 0 : -1;
    }
    case IS_NULL:
      *ptr = nullptr;
      return 0;
    default:
      return -1;
  }
}

zval* property_resource(zval* z) {
  if (z->type != IS_OBJECT || !z->value.obj.handlers || !z->value.obj.handlers->get_properties) return nullptr;
  HashTable* properties = z->value.obj.handlers->get_properties(z);
  void* data = nullptr;
  if (!properties || zend_hash_find(properties, "_cPtr", sizeof("_cPtr"), &data) != SUCCESS || !data) return nullptr;
  zval* property = *static_cast<zval**>(data);
  return property && property->type == IS_RESOURCE ? property : nullptr;
}

zval* resource_value(zval* z) { return z->type == IS_RESOURCE ? z : property_resource(z); }

bool SWIG_ZTS_SetPointerZval(zval* z, void* ptr, swig_type_info* type, int flags) {
  if (!ptr) {
    ret_null(z);
    return true;
  }
  if (!type->clientdata) return fail_format("Type: %s not registered with zend", type->name);
  const int list_id = *static_cast<int*>(type->clientdata);
  if (list_id == 0) return fail_format("Type: %s failed to register with zend", type->name);

  auto* record = static_cast<swig_object_wrapper*>(_emalloc(sizeof(swig_object_wrapper)));
  record->ptr = ptr;
  record->newobject = flags & 1;
  if (!(flags & 2)) {
    zend_register_resource(z, record, list_id);
    return true;
  }

  // A script object: an object of the class named after the type (a plain
  // object when the script defines none) whose "_cPtr" holds the resource.
  const char* class_name = type->name + 3;
  while (const char* sep = std::strstr(class_name, "__")) class_name = sep + 2;
  zval* resource = new_value();
  zend_register_resource(resource, record, list_id);
  zend_class_entry** ce = nullptr;
  // A plain object when the script has no such class, or one whose objects
  // cannot be made: an abstract class, an interface or a trait (the engine's
  // object creation ends the script for those), or one whose creation fails.
  constexpr zend_uint no_objects =
      ZEND_ACC_INTERFACE | ZEND_ACC_IMPLICIT_ABSTRACT_CLASS | ZEND_ACC_EXPLICIT_ABSTRACT_CLASS;
  if (!(zend_lookup_class(class_name, static_cast<int>(std::strlen(class_name)), &ce) == SUCCESS && ce && *ce &&
        !((*ce)->ce_flags & no_objects) && _object_init_ex(z, *ce) == SUCCESS))
    _object_init(z);
  z->refcount__gc = 1;
  z->is_ref__gc = 1;
  HashTable* properties = z->value.obj.handlers->get_properties(z);
  _zend_hash_add_or_update(properties, "_cPtr", sizeof("_cPtr"), &resource, sizeof(zval*), nullptr, HASH_UPDATE);
  return true;
}

void SWIG_landfill(zend_rsrc_list_entry*) {}

void keep_owner_alive(zval* borrower, zval* owner) {
  zval* owner_resource = owner ? resource_value(owner) : nullptr;
  if (!owner_resource || borrower->type != IS_RESOURCE) return;
  int list_id = -1;
  auto* record = static_cast<swig_object_wrapper*>(_zend_list_find(static_cast<int>(borrower->value.lval), &list_id));
  if (!record) return;
  // One more reference on the owner's resource; a borrower made again gives
  // back the one it held (after the new one is stored: letting go may run
  // script code).
  zval*& slot = owners()[record];
  zval* previous = slot;
  slot = counted_copy(owner_resource);
  if (previous) _zval_ptr_dtor(&previous);
}

void hold_resource(zval* holder, zval* held_value, int key) {
  swig_object_wrapper* record = record_of(holder);
  zval* resource = held_value ? resource_value(held_value) : nullptr;
  if (!record) return;
  zval* previous = nullptr;
  if (key != 0) {
    auto& slots = held_keyed()[record];
    auto it = slots.find(key);
    if (it != slots.end()) {
      previous = it->second;
      slots.erase(it);
    }
    if (resource) slots[key] = counted_copy(resource);
    if (slots.empty()) held_keyed().erase(record);
    if (previous) _zval_ptr_dtor(&previous);
    return;
  }
  auto& table = held();
  auto it = table.find(record);
  if (it != table.end()) {
    previous = it->second;
    table.erase(it);
  }
  if (resource) table[record] = counted_copy(resource);
  if (previous) _zval_ptr_dtor(&previous);
}

bool borrows_interior(swig_object_wrapper* record) {
  return (!owners().empty() && owners().count(record) != 0) ||
         (!interiors().empty() && interiors().count(record) != 0) ||
         (!members().empty() && members().count(record) != 0);
}

void borrow_element(zval* borrower, zval* owner, const void* container, size_t index, Locate locate) {
  if (borrower->type != IS_RESOURCE) return;
  int list_id = -1;
  auto* record = static_cast<swig_object_wrapper*>(_zend_list_find(static_cast<int>(borrower->value.lval), &list_id));
  if (!record) return;
  keep_owner_alive(borrower, owner);
  interiors()[record] = Interior{container, index, locate};
  by_container().emplace(container, record);
}

void relocate_borrowers(const void* container) {
  auto& table = by_container();
  if (table.empty()) return;
  auto range = table.equal_range(container);
  for (auto it = range.first; it != range.second;) {
    auto where = interiors().find(it->second);
    void* element = where->second.locate(container, where->second.index);
    swig_object_wrapper* record = it->second;
    const bool moved = record->ptr != element;
    record->ptr = element;
    if (element) {
      ++it;
    } else {
      // Gone for good: a later element at the same index is another element.
      interiors().erase(where);
      it = table.erase(it);
    }
    if (moved) follow_owner(record);
  }
}

void drop_borrowers(const void* container) {
  auto& table = by_container();
  if (table.empty()) return;
  auto range = table.equal_range(container);
  std::vector<swig_object_wrapper*> dropped;
  for (auto it = range.first; it != range.second; ++it) {
    it->second->ptr = nullptr;
    interiors().erase(it->second);
    dropped.push_back(it->second);
  }
  table.erase(range.first, range.second);
  for (swig_object_wrapper* record : dropped) follow_owner(record);
}

void borrow_member(zval* borrower, zval* owner, const void* member) {
  keep_owner_alive(borrower, owner);
  zval* owner_resource = owner ? resource_value(owner) : nullptr;
  if (!owner_resource || borrower->type != IS_RESOURCE) return;
  int list_id = -1;
  auto* part = static_cast<swig_object_wrapper*>(_zend_list_find(static_cast<int>(borrower->value.lval), &list_id));
  auto* whole =
      static_cast<swig_object_wrapper*>(_zend_list_find(static_cast<int>(owner_resource->value.lval), &list_id));
  if (!part || !whole || !whole->ptr) return;
  members()[part] = Member{whole, static_cast<const char*>(member) - static_cast<const char*>(whole->ptr)};
  parts_of().emplace(whole, part);
}

void set_delete_routine(Ty slot, DeleteRoutine routine) { g_delete[slot] = routine; }

rsrc_dtor_func_t resource_destructor(Ty slot) { return g_destructors[slot]; }

void free_record(swig_object_wrapper* record) {
  if (!interiors().empty()) forget_interior(record);
  if (!members().empty()) {
    forget_member(record);
    // Parts of an object whose record goes point at nothing from now on.
    record->ptr = nullptr;
    follow_owner(record);
  }
  zval* owner = nullptr;
  auto& table = owners();
  if (!table.empty()) {
    auto it = table.find(record);
    if (it != table.end()) {
      owner = it->second;
      table.erase(it);
    }
  }
  zval* kept = nullptr;
  if (!held().empty()) {
    auto it = held().find(record);
    if (it != held().end()) {
      kept = it->second;
      held().erase(it);
    }
  }
  std::map<int, zval*> kept_keyed;
  if (!held_keyed().empty()) {
    auto it = held_keyed().find(record);
    if (it != held_keyed().end()) {
      kept_keyed = std::move(it->second);
      held_keyed().erase(it);
    }
  }
  _efree(record);
  if (owner) _zval_ptr_dtor(&owner);
  if (kept) _zval_ptr_dtor(&kept);
  for (auto& entry : kept_keyed) _zval_ptr_dtor(&entry.second);
}

void separate(zval** slot) {
  zval* value = *slot;
  if (value->is_ref__gc || value->refcount__gc <= 1) return;
  value->refcount__gc--;
  *slot = counted_copy(value);
}

long converted_long(zval** slot) {
  separate(slot);
  convert_to_long(*slot);
  return (*slot)->value.lval;
}

double converted_double(zval** slot) {
  separate(slot);
  convert_to_double(*slot);
  return (*slot)->value.dval;
}

bool converted_bool(zval** slot) {
  separate(slot);
  convert_to_boolean(*slot);
  return (*slot)->value.lval != 0;
}

zval* converted_string(zval** slot) {
  separate(slot);
  _convert_to_string(*slot);
  return *slot;
}

zval* arg_array(zval** slot) {
  if ((*slot)->type != IS_ARRAY) {
    separate(slot);
    convert_to_array(*slot);
  }
  return *slot;
}

bool HeldObject::load_general(const char* declared, int position, zval** slot, zval* resource, Ty expected,
                              Need need, Ty reported) {
  zval* z = *slot;
  if (z->type == IS_NULL) {
    if (need == Self) return fail_null_this();
    if (need == Required) return fail_type(position, declared, reported);
    return true;
  }
  if (!resource) return fail_type(position, declared, reported);
  const int id = static_cast<int>(resource->value.lval);
  int list_id = -1;
  void* found = _zend_list_find(id, &list_id);
  if (list_id == -1 || !found) return fail_type(position, declared, reported);
  // The type is checked before the record is read: a resource of another
  // extension holds no record of ours.
  swig_cast_info* cast = resource_cast(id, list_id, swig_types[expected]);
  if (!cast) return fail_type(position, declared, reported);
  auto* record = static_cast<swig_object_wrapper*>(found);
  int newmemory = 0;
  if (!record->ptr || !SWIG_TypeCast(cast, record->ptr, &newmemory)) return fail_type(position, declared, reported);
  hold(resource, record, cast);
  return true;
}

void HeldObject::hold_resource(const zval* resource) {
  own_.value = resource->value;
  own_.refcount__gc = 1;
  own_.type = IS_RESOURCE;
  own_.is_ref__gc = 0;
  _zval_copy_ctor_func(&own_);  // one more reference on the resource
  held_ = &own_;
}

void HeldObject::let_go() {
  record_ = nullptr;
  if (held_ == &own_) {
    // The engine's integer conversion of a resource value gives back the
    // value's reference to the resource, as destroying the value would, and
    // leaves the value itself (the holder's own) alone.
    if (!binding_error_stored()) convert_to_long(&own_);
    return;
  }
  zval* value = held_;
  hold_resource(value);
  _zval_ptr_dtor(&value);
}

bool converts_to(zval* z, Ty expected) {
  void* p = nullptr;
  return SWIG_ZTS_ConvertPtr(z, &p, swig_types[expected], 0) >= 0;
}

void ret_bytes(zval* rv, const char* bytes, size_t length) {
  rv->value.str.val = _estrndup(bytes ? bytes : "", static_cast<unsigned int>(length));
  rv->value.str.len = static_cast<int>(length);
  rv->type = IS_STRING;
}

bool ret_text(zval* rv, const char* text) {
  if (!text) {
    ret_null(rv);
    return true;
  }
  size_t length = std::strlen(text);
  if (length > static_cast<size_t>(INT_MAX)) return fail("String size overflow");
  ret_bytes(rv, text, length);
  return true;
}

bool ret_object(zval* rv, void* ptr, Ty slot, int flags) { return SWIG_ZTS_SetPointerZval(rv, ptr, swig_types[slot], flags); }

}  // namespace vlm
