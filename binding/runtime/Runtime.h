// The compiled part of the binding runtime: error globals and fatal errors,
// resource records, conversion of PHP values to native addresses and scalars,
// and the making of result values. The templates of Declare.h stay thin over it.
#pragma once

#include <engine/zend_abi.h>

#include "binding/runtime/Registry.h"

#include <cstddef>
#include <string>

// The module's error globals: the message and level of the binding error about
// to be raised.
struct _zend_VelmoraPHP_globals {
  const char* error_message;
  int error_code;
};
extern _zend_VelmoraPHP_globals VelmoraPHP_globals;

namespace vlm {

inline constexpr const char* default_error_msg = "Unknown error occurred";
inline constexpr int default_error_code = 1;

// Whether a binding error is stored, about to be raised (read through
// binding_error_stored()).
extern bool g_binding_error_stored;

inline void SWIG_ResetError() {
  VelmoraPHP_globals.error_message = default_error_msg;
  VelmoraPHP_globals.error_code = default_error_code;
  g_binding_error_stored = false;
}
// Raises the error held in the globals. It does not return: the engine ends the
// script; should it ever return, the process stops.
[[noreturn]] void SWIG_FAIL();
void VelmoraPHP_init_globals(_zend_VelmoraPHP_globals* globals);
void VelmoraPHP_destroy_globals(_zend_VelmoraPHP_globals* globals);

// Storing a binding error in the globals; the raise happens later, once the
// flat function has destroyed its own objects. All return false.
bool fail(const char* message);
bool fail_type(int position, const char* declared, Ty expected);
bool fail_null_this();
// True from a binding error's storing until the next call's reset.
inline bool binding_error_stored() { return g_binding_error_stored; }

// The record behind every PHP resource the module makes.
struct swig_object_wrapper {
  void* ptr;
  int newobject;
};

// Resource list ids, one per slot, set by start-up; each is its descriptor's client data.
extern int le_swig_[kTypeCount];
// For each slot, the list id of this module's resources of exactly that type
// when they convert to it as they are (their type's own entry in the list of
// accepted types has no converter, as it always has); 0 otherwise, which no
// resource has. Such a resource is known by its list id alone, without a
// comparison of type names. Set by start-up, after the list ids.
extern int exact_list_id_[kTypeCount];
void find_exact_types();

int SWIG_ZTS_ConvertPtr(zval* z, void** ptr, swig_type_info* ty, int flags);
void* SWIG_ZTS_ConvertResourcePtr(zval* z, swig_type_info* ty, int flags);
void* SWIG_ZTS_ConvertResourceData(void* p, const char* type_name, swig_type_info* ty);
// Makes z null, a resource or a script object. False when the type was never
// registered with the engine; the fatal error is then stored.
bool SWIG_ZTS_SetPointerZval(zval* z, void* ptr, swig_type_info* type, int flags);
void SWIG_landfill(zend_rsrc_list_entry* rsrc);

// A fresh engine value (null, one reference), and a new value holding the same
// contents as `source` with a counted reference of its own.
zval* new_value();
zval* counted_copy(const zval* source);

// The resource value behind an argument: the value itself, or the "_cPtr"
// property of a script object; null when there is none.
zval* resource_value(zval* z);
// The "_cPtr" property of a script object when it holds a resource; null
// for anything else (a value that is not an object included).
zval* property_resource(zval* z);

// A borrowing resource that points into the object of another resource keeps
// that owner alive until the borrower itself is released.
void keep_owner_alive(zval* borrower, zval* owner);
bool borrows_interior(swig_object_wrapper* record);

// Interior borrowers whose storage can move or go: a resource pointing at
// element `index` of a container object (a vector's element, an iterator's
// current item). The container tells the runtime when its storage changes;
// each borrower is then pointed at its element again, or, once the element is
// gone, at nothing, so that it no longer converts (exactly like a released
// resource) instead of reading freed memory.
using Locate = void* (*)(const void* container, size_t index);  // null: no such element
// Makes `borrower` (a resource just made) such a borrower; `owner` is the
// argument holding the container, whose resource it keeps alive.
void borrow_element(zval* borrower, zval* owner, const void* container, size_t index, Locate locate);
// The container's storage moved or shrank: every borrower is located again.
void relocate_borrowers(const void* container);
// The container's elements are all gone (cleared, destroyed, iterator moved).
void drop_borrowers(const void* container);
// A borrowing resource (a resource just made) pointing at `member`, a part of
// the object that `owner` designates (quadpoint_p1_get): it keeps the owner
// alive and follows it. When the owner is located again the member moves with
// it; when the owner no longer converts, or its record is freed, neither does
// the member. Borrowers of borrowers follow in turn.
void borrow_member(zval* borrower, zval* owner, const void* member);

// A resource whose object works through another resource's object (a filter
// reader or writer over its filter) keeps that resource alive for as long as
// it lives; holding another one lets go of the one held before. Unlike a
// borrower, the holder owns its object as before. A holder may hold several
// resources, one per `key` (a renderer: its callback and its context); a
// null or non-resource `held` lets go of the one held under that key.
void hold_resource(zval* holder, zval* held, int key = 0);

// Releasing resources: one destructor per slot, and the delete routines that
// classes plug in for the slots whose objects they know how to delete.
using DeleteRoutine = void (*)(zend_rsrc_list_entry* rsrc, const char* type_name);
void set_delete_routine(Ty slot, DeleteRoutine routine);
rsrc_dtor_func_t resource_destructor(Ty slot);
// Frees a resource record (and the owner reference a borrower holds); the
// first step of every delete routine.
void free_record(swig_object_wrapper* record);

// Argument conversion in place, after separating a value shared with other variables.
void separate(zval** slot);
// A value of the wanted kind is read as it is; any other converts out of line.
long converted_long(zval** slot);
double converted_double(zval** slot);
bool converted_bool(zval** slot);
zval* converted_string(zval** slot);
inline long arg_long(zval** slot) { return (*slot)->type == IS_LONG ? (*slot)->value.lval : converted_long(slot); }
inline double arg_double(zval** slot) {
  return (*slot)->type == IS_DOUBLE ? (*slot)->value.dval : converted_double(slot);
}
inline bool arg_bool(zval** slot) { return (*slot)->type == IS_BOOL ? (*slot)->value.lval != 0 : converted_bool(slot); }
// The argument, now a string.
inline zval* arg_string(zval** slot) { return (*slot)->type == IS_STRING ? *slot : converted_string(slot); }
zval* arg_array(zval** slot);  // the argument, now an array
// An object argument, held for the whole call. Script code that runs while a
// later argument converts in place (a __toString, an error handler for a
// conversion notice, a destructor fired by the conversion, an autoloader) may
// drop every other reference to an earlier argument's resource; so `load`
// checks the value exactly as ever (the same binding errors) and holds the
// resource for the call, given back when the holder goes, after the result is
// made. `resolve` reads the address only once every argument of the call has
// loaded, so that no script code runs between reading an address and using
// it; a resource whose object no longer converts by then (a borrower whose
// storage went) gives the type error that load would have given.
//
// The hold is one more reference to the engine's value that refers to the
// resource (the argument, or an object's "_cPtr" property): while it is
// shared, the engine changes no such value in place but replaces it (copy on
// write), so it keeps referring to the resource and keeps it alive. A value
// that is a reference variable is changed in place by an assignment, so for
// one the hold is a reference to the resource itself, through a value of the
// holder's own.
class HeldObject {
 public:
  // Optional: PHP null is the null address. Required: PHP null is the type
  // error (classes by value or reference). Self: the object of a method, PHP
  // null being "this pointer is NULL".
  enum Need { Optional, Required, Self };

  HeldObject() = default;
  HeldObject(const HeldObject&) = delete;
  HeldObject& operator=(const HeldObject&) = delete;
  // After a binding error the script ends at once, and the reference goes
  // with the request: releasing it now could run script code (a director's
  // object's destructor) between storing the error and raising it.
  ~HeldObject() {
    if (!record_) return;
    if (held_ != &own_ && !binding_error_stored()) [[likely]] {
      // Dropping the value's reference releases the value, and with it the
      // resource, when it was the last.
      record_ = nullptr;
      _zval_ptr_dtor(&held_);
      return;
    }
    let_go();
  }

  // `reported` is the type that a type error names (usually `expected`).
  // A resource of this module of exactly the expected type, bare or in a
  // script object's "_cPtr", is known by its list id; everything else (a
  // derived type, null, a resource of another module or extension, a
  // failure) takes the general road, which answers exactly the same.
  bool load(const char* declared, int position, zval** slot, Ty expected, Need need, Ty reported) {
    zval* z = *slot;
    zval* resource = z->type == IS_RESOURCE ? z : property_resource(z);
    if (resource) [[likely]] {
      int list_id = -1;
      auto* record =
          static_cast<swig_object_wrapper*>(_zend_list_find(static_cast<int>(resource->value.lval), &list_id));
      if (list_id == exact_list_id_[expected] && record && record->ptr) [[likely]] {
        hold(resource, record, nullptr);
        return true;
      }
    }
    return load_general(declared, position, slot, resource, expected, need, reported);
  }
  // The record lives as long as the resource, which the held reference
  // keeps; its address is read again, as a borrower's storage may have moved.
  bool resolve(const char* declared, int position, Ty reported, void** address) const {
    if (!record_) {
      *address = nullptr;
      return true;
    }
    void* p = record_->ptr;
    if (p && cast_ && cast_->converter) {
      int newmemory = 0;
      p = cast_->converter(p, &newmemory);
    }
    if (!p) [[unlikely]]
      return fail_type(position, declared, reported);
    *address = p;
    return true;
  }
  // The resource held (the owner that a borrower made from the result keeps
  // alive); null for PHP null.
  zval* resource() { return record_ ? held_ : nullptr; }

 private:
  // `resource` is the argument's resource value (resource_value), null for none.
  bool load_general(const char* declared, int position, zval** slot, zval* resource, Ty expected, Need need,
                    Ty reported);
  // The hold of a reference variable, a reference to the resource itself.
  void hold_resource(const zval* resource);
  // Lets go of a reference variable's hold, or, after a binding error, of
  // any hold: that becomes a reference to the resource itself, which the
  // request's end gives back with the resource list, and the value's
  // reference goes now (running no script code: the resource keeps a
  // reference besides).
  void let_go();
  void hold(zval* resource, swig_object_wrapper* record, swig_cast_info* cast) {
    if (!resource->is_ref__gc) [[likely]] {
      ++resource->refcount__gc;
      held_ = resource;
    } else {
      hold_resource(resource);
    }
    record_ = record;
    cast_ = cast;
  }

  zval* held_ = nullptr;  // the value holding the resource, with the call's reference
  zval own_;              // the holder's own value, for a reference variable
  swig_object_wrapper* record_ = nullptr;
  swig_cast_info* cast_ = nullptr;  // null: the address as it is
};
// The kind test of an overload dispatcher for a wrapped type.
bool converts_to(zval* z, Ty expected);

// Results.
inline void ret_null(zval* rv) { rv->type = IS_NULL; }
inline void ret_long(zval* rv, long value) {
  rv->value.lval = value;
  rv->type = IS_LONG;
}
inline void ret_double(zval* rv, double value) {
  rv->value.dval = value;
  rv->type = IS_DOUBLE;
}
inline void ret_bool(zval* rv, bool value) {
  rv->value.lval = value ? 1 : 0;
  rv->type = IS_BOOL;
}
void ret_bytes(zval* rv, const char* bytes, size_t length);
bool ret_text(zval* rv, const char* text);  // null address gives PHP null
bool ret_object(zval* rv, void* ptr, Ty slot, int flags);

}  // namespace vlm
