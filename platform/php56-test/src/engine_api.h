// The further engine functions the test extension calls, beyond those the
// module imports (engine/zend_abi.h). Our own declarations of PHP 5.6's
// 64-bit non-thread-safe interface; every one is exported by the engine
// binary under this name. Key lengths count the terminating zero; a string
// given with `duplicate` set is copied by the engine.
#pragma once

#include <engine/zend_abi.h>

extern "C" {

int add_assoc_long_ex(zval* array, const char* key, unsigned int key_length, long n);
int add_assoc_bool_ex(zval* array, const char* key, unsigned int key_length, int b);
int add_assoc_null_ex(zval* array, const char* key, unsigned int key_length);
int add_assoc_stringl_ex(zval* array, const char* key, unsigned int key_length, char* bytes, unsigned int length,
                         int duplicate);
int add_assoc_zval_ex(zval* array, const char* key, unsigned int key_length, zval* value);
int add_next_index_stringl(zval* array, const char* bytes, unsigned int length, int duplicate);
int add_next_index_zval(zval* array, zval* value);

// Registers an internal class made from a zeroed class entry holding its name
// (from the C heap: the engine frees it at shutdown) and derives it from
// `parent`; only during module start-up.
zend_class_entry* zend_register_internal_class_ex(zend_class_entry* entry, zend_class_entry* parent,
                                                  char* parent_name);
zend_class_entry* zend_exception_get_default(void);
zend_class_entry* zend_get_class_entry(const zval* object);
char* zend_strndup(const char* s, unsigned int length);

// A setting given to the engine (php.ini or -d), registered or not.
int cfg_get_long(const char* name, long* result);
int php_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // extern "C"
