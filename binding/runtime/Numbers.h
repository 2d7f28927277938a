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
//
// ArrayArg is the reading of such an array, shared with other arrays of
// elements (the builder's code units).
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

// A PHP array argument read element by element into a value. `Elements`
// says which elements it takes (`accepts`; any other is the fatal error
// `kExpected`), and puts each into the value (`reserve`, then `add` in the
// array's iteration order, keys ignored). Another value is first converted
// by the engine's array conversion on a private copy, never on the script's
// variable; in a dispatcher only a PHP array passes. `load` only checks; the
// value is made inside the guard.
template <class Value, class Elements>
struct ArrayArg {
  zval* array = nullptr;
  zval* copy = nullptr;
  Value value;
  ArrayArg() = default;
  ArrayArg(const ArrayArg&) = delete;
  ArrayArg& operator=(const ArrayArg&) = delete;
  ~ArrayArg() {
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
    bool accepted = true;
    each([&](const zval* element) { accepted = accepted && Elements::accepts(element); });
    return accepted || fail(Elements::kExpected);
  }
  void make() {
    Elements::reserve(value, static_cast<size_t>(zend_hash_num_elements(array->value.ht)));
    each([&](const zval* element) { Elements::add(value, element); });
  }
  const Value& get() { return value; }

 private:
  template <class Visit>
  void each(Visit&& visit) {
    HashTable* table = array->value.ht;
    HashPosition position = nullptr;
    zend_hash_internal_pointer_reset_ex(table, &position);
    void* data = nullptr;
    while (zend_hash_get_current_data_ex(table, &data, &position) == SUCCESS) {
      visit(*static_cast<zval**>(data));
      zend_hash_move_forward_ex(table, &position);
    }
  }
};

struct NumberElements {
  static constexpr const char* kExpected = "Expected a double";
  static bool accepts(const zval* element) { return element->type == IS_DOUBLE; }
  static void reserve(Numbers& numbers, size_t count) { numbers.values.reserve(count); }
  static void add(Numbers& numbers, const zval* element) { numbers.values.push_back(element->value.dval); }
};

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, Numbers>
struct Arg<P> : ArrayArg<Numbers, NumberElements> {};

}  // namespace vlm
