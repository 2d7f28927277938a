// What the sources of the PHP extension share: the loaded bridge, value
// conversion in both directions, and the handling of what an engine call
// reported (results, exceptions, fatal errors).
#pragma once

extern "C" {
#include "php.h"
}

#include "bridge.h"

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
// Releases the engine side of every PHP resource still alive, newest first.
void release_all_resources();
// True for a PHP resource that stands for an engine resource.
bool owns_resource(const zend_resource* res);

// ---- objects ----
// Around every call from PHP into the engine: when the outermost one ends,
// each PHP object that crossed into the engine is held while the engine
// still refers to it and left to the script otherwise.
void enter_engine();
void leave_engine();
// After script code ran in the middle of an engine call (a method, a
// function, an error handler, an autoloader, a destructor): the engine
// objects of the call's PHP objects are brought up to date with them.
void after_script_code();
// The engine let go of its last reference to a PHP object's engine object.
void object_unused(void* token);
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

// ---- the script world on PHP's side ----
extern const vlm_host_ops host_ops;

// ---- functions offered only when velmora_host.test is on ----
extern const zend_function_entry test_functions[];

}  // namespace vlm::php
