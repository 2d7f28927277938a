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
// After a bridge call that may have run engine destructors: rethrows what it
// reported, with no result.
void report(vlm_outcome& outcome);

// Resumes a fatal error of the system php that was held while the engine ran.
void resume_bailout();

// ---- resources ----
// The PHP resource type for an engine resource type name.
int resource_type(vlm_text name);
// Releases the engine side of every PHP resource still alive, newest first.
void release_all_resources();
// The engine value behind a PHP resource of ours (borrowed), or null.
vlm_val* engine_resource(zend_resource* res);
bool owns_resource(const zend_resource* res);

// ---- objects ----
// PHP objects handed to the engine; kept alive until the request ends.
void pin_object(zend_object* obj);
void release_pinned_objects();

// ---- the script world on PHP's side ----
extern const vlm_host_ops host_ops;

// ---- functions offered only when velmora_host.test is on ----
extern const zend_function_entry test_functions[];

}  // namespace vlm::php
