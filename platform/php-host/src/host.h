// What the sources of the PHP extension share: the loaded bridge, value
// conversion in both directions, and the handling of what an engine call
// reported (results, exceptions, fatal errors).
#pragma once

extern "C" {
#include "php.h"
}

#include "bridge.h"
#include "object_sync.h"

#include <vector>

namespace vlm::php {

// The bridge once the extension has started, else null.
extern const vlm_bridge* bridge;

// Set when a fatal error of the system php unwound a script call that the
// engine made into PHP code; the running module call finishes, then the
// bailout is resumed.
extern bool php_bailed;

inline vlm_text text(const char* data, size_t size) { return vlm_text{data, size}; }
inline vlm_text text(const zend_string* s) { return vlm_text{ZSTR_VAL(s), ZSTR_LEN(s)}; }

// PHP value -> engine value with one reference. Null when the value cannot
// cross (a PHP exception is then pending).
vlm_val* to_engine(zval* value);
// Engine value -> PHP value in *out. False when it cannot (a PHP exception is
// then pending and *out is undefined).
bool from_engine(const vlm_val* value, zval* out);

// from_engine() for a value whose reference the caller passes on (released,
// or kept by the PHP resource it becomes).
bool from_engine_owned(vlm_val* value, zval* out);

// A module call's argument (see vlm_arg): numbers, booleans, null, strings
// and the module's resources as they are, the rest as engine values made by
// to_engine(). False as to_engine() (a PHP exception is then pending).
inline bool argument_to_engine(zval* value, vlm_arg* out);

// Releases an engine reference held by the PHP side and reports what its
// destructors raised.
void release(vlm_val* value);

// Turns an engine call's outcome into the PHP result: the value, a thrown
// Exception, or the fatal error that ends the script. Consumes the result
// value's reference.
void finish(vlm_outcome& outcome, zval* return_value);
// leave_engine() and finish() for a call that entered the engine.
void leave_and_finish(vlm_outcome& outcome, zval* return_value);
// After a bridge call that may have run engine destructors: rethrows what it
// reported, with no result.
void report(vlm_outcome& outcome);

// Resumes a fatal error of the system php that was held while the engine ran.
void resume_bailout();

// True while the request's end releases what the script left.
bool shutting_down();

// ---- resources ----
// The PHP resource type for an engine resource type name.
int resource_type(vlm_text name);
// One PHP resource type per type the module registered, under its name.
void register_module_resource_types();
// Releases the engine side of every PHP resource still alive, newest first.
void release_all_resources();
// The id the script knows an engine resource by (host_ops).
long script_resource_id(long engine_id, void* token);
// True for a PHP resource that stands for an engine resource.
extern std::vector<unsigned char> our_resource_types;  // by PHP list id: registered here
inline bool owns_resource(const zend_resource* res) {
  return static_cast<size_t>(res->type) < our_resource_types.size() && our_resource_types[static_cast<size_t>(res->type)];
}

// ---- objects ----
// The PHP objects crossing into the engine and their engine objects
// (object_sync.h). Around every call from PHP into the engine: when the
// outermost one ends, each PHP object that crossed into the engine is held
// while the engine still refers to it and left to the script otherwise.
extern ObjectSync crossings;
inline void enter_engine() { crossings.enter(); }
inline void leave_engine() { crossings.leave(); }
// After script code ran (a method, a function, an error handler, an
// autoloader, a destructor): in the middle of an engine call, the engine
// objects the call has read are brought up to date with their PHP objects.
void after_script_code();
// The engine let go of its last reference to a PHP object's engine object.
void object_unused(void* token);
// The engine is about to read the properties of a PHP object's engine object.
void object_read(void* token);
// While the engine waits on one of the PHP side's callbacks (host_ops).
// A fatal error that a bridge call reports then belongs to the engine call
// that is running, which ends with it.
struct HostOp {
  HostOp();
  ~HostOp();
  HostOp(const HostOp&) = delete;
  HostOp& operator=(const HostOp&) = delete;
};
bool in_host_op();
// report(), except for a fatal error inside a host op (see HostOp).
void report_outside_call(vlm_outcome& outcome);
// Whether a PHP object that once crossed into the engine still exists.
bool object_alive(const zend_object* obj);
// At the request's end: first the weak links to PHP objects go, then (after
// the engine's request has ended) the objects still held.
void end_request_objects();
void release_held_objects();

inline bool argument_to_engine(zval* value, vlm_arg* out) {
  switch (Z_TYPE_P(value)) {
    case IS_NULL:
      out->kind = VLM_NULL;
      return true;
    case IS_FALSE:
      out->kind = VLM_BOOL;
      out->lval = 0;
      return true;
    case IS_TRUE:
      out->kind = VLM_BOOL;
      out->lval = 1;
      return true;
    case IS_LONG:
      out->kind = VLM_LONG;
      out->lval = Z_LVAL_P(value);
      return true;
    case IS_DOUBLE:
      out->kind = VLM_DOUBLE;
      out->dval = Z_DVAL_P(value);
      return true;
    case IS_STRING:
      // The engine counts string lengths in a signed 32-bit field.
      if (Z_STRLEN_P(value) > static_cast<size_t>(INT32_MAX)) break;
      out->kind = VLM_STRING;
      out->data = Z_STRVAL_P(value);
      out->size = Z_STRLEN_P(value);
      return true;
    case IS_RESOURCE:
      // The engine value the PHP resource holds.
      if (owns_resource(Z_RES_P(value)) && Z_RES_P(value)->ptr) {
        out->kind = VLM_RESOURCE;
        out->value = static_cast<vlm_val*>(Z_RES_P(value)->ptr);
        return true;
      }
      break;
    default:
      break;
  }
  vlm_val* converted = to_engine(value);
  if (!converted) return false;
  out->kind = VLM_VALUE;
  out->value = converted;
  return true;
}

// ---- the script world on PHP's side ----
extern const vlm_host_ops host_ops;

// ---- functions offered only when velmora_host.test is on ----
extern const zend_function_entry test_functions[];

}  // namespace vlm::php
