// A vector of doubles given as a PHP array (the number arrays of the
// graphics classes): another value is first converted by the engine's array
// conversion, on a private copy (null gives an empty array, a scalar a
// one-element array); every element must be a PHP float, else the fatal
// error "Expected a double". The vector is made inside the guard and freed
// after the call. Out: a new PHP array of floats under the keys 0, 1, 2, ...
#pragma once

#include "binding/runtime/Declare.h"

#include <vector>

namespace vlm {

struct NumberArray {
  std::vector<double> values;
};

template <>
struct Arg<NumberArray> {
  zval* array = nullptr;
  zval* copy = nullptr;
  NumberArray value;
  Arg() = default;
  Arg(const Arg&) = delete;
  Arg& operator=(const Arg&) = delete;
  ~Arg() {
    // After a binding error the request ends and takes the copy with it.
    if (copy && !binding_error_stored()) _zval_ptr_dtor(&copy);
  }
  static bool kind(zval* z) { return z->type == IS_ARRAY; }
  bool load(const char*, int, zval** slot) {
    array = *slot;
    if (array->type != IS_ARRAY) {
      copy = counted_copy(array);
      convert_to_array(copy);
      array = copy;
    }
    HashTable* table = array->value.ht;
    HashPosition position = nullptr;
    zend_hash_internal_pointer_reset_ex(table, &position);
    void* data = nullptr;
    while (zend_hash_get_current_data_ex(table, &data, &position) == SUCCESS) {
      if ((*static_cast<zval**>(data))->type != IS_DOUBLE) return fail("Expected a double");
      zend_hash_move_forward_ex(table, &position);
    }
    return true;
  }
  void make() {
    HashTable* table = array->value.ht;
    value.values.reserve(static_cast<size_t>(zend_hash_num_elements(table)));
    HashPosition position = nullptr;
    zend_hash_internal_pointer_reset_ex(table, &position);
    void* data = nullptr;
    while (zend_hash_get_current_data_ex(table, &data, &position) == SUCCESS) {
      value.values.push_back((*static_cast<zval**>(data))->value.dval);
      zend_hash_move_forward_ex(table, &position);
    }
  }
  NumberArray& get() { return value; }
};

template <>
struct Result<NumberArray> {
  static bool put(zval* rv, NumberArray& numbers) {
    _array_init(rv, 0);
    for (double v : numbers.values) add_next_index_double(rv, v);
    return true;
  }
};

}  // namespace vlm
