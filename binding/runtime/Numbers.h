// Number arrays: a vector of doubles crossing as a PHP array of floats.
//
// In (a parameter of type Numbers): a PHP array, one double per element in
// the array's iteration order, keys ignored; another value is first
// converted by the engine's array conversion on a private copy (null gives
// an empty array, a scalar a one-element array), never on the script's
// variable. An element that is not a PHP float, a PHP integer included, is
// the fatal error "Expected a double". In a dispatcher only a PHP array
// passes. `load` only checks; the vector is made inside the guard.
//
// Out (a result of type Numbers): a new PHP array of floats under the keys
// 0, 1, 2 and so on.
#pragma once

#include "binding/runtime/Declare.h"

#include <vector>

namespace vlm {

struct Numbers {
  std::vector<double> values;
  // Where the class layer takes the vector itself.
  operator const std::vector<double>&() const { return values; }
};

template <>
struct Result<Numbers> {
  static bool put(zval* rv, Numbers& numbers) {
    _array_init(rv, 0);
    for (double value : numbers.values) add_next_index_double(rv, value);
    return true;
  }
};

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, Numbers>
struct Arg<P> {
  zval* array = nullptr;
  zval* copy = nullptr;
  Numbers value;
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
  const Numbers& get() { return value; }
};

}  // namespace vlm
