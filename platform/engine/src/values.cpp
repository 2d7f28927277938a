// Values: allocation, reference counts, copying and destruction, and the
// engine's in-place conversions between kinds.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <vector>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

std::string_view bytes_of(const zval* z) {
  if (!z->value.str.val || z->value.str.len <= 0) return {};
  return {z->value.str.val, static_cast<std::size_t>(z->value.str.len)};
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Integer value of a string as strtol reads it in base 10: leading blanks, a
// sign, the leading digits; saturated on overflow. Never reads past the bytes.
long parse_long(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && is_space(s[i])) ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  const unsigned long limit = neg ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  unsigned long acc = 0;
  for (; i < n && is_digit(s[i]); ++i) {
    unsigned d = static_cast<unsigned>(s[i] - '0');
    if (acc > (limit - d) / 10) return neg ? LONG_MIN : LONG_MAX;
    acc = acc * 10 + d;
  }
  return neg ? static_cast<long>(0 - acc) : static_cast<long>(acc);
}

// Float value of a string: leading blanks, then the longest decimal number
// (sign, digits, point, exponent); hexadecimal, "inf" and "nan" are not numbers.
double parse_double(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && is_space(s[i])) ++i;
  std::size_t start = i;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && is_digit(s[i])) ++i, ++digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && is_digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  std::size_t end = i;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < n && is_digit(s[j])) {
      while (j < n && is_digit(s[j])) ++j;
      end = j;
    }
  }
  std::string number(s.substr(start, end - start));
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return c_locale ? strtod_l(number.c_str(), nullptr, c_locale) : std::strtod(number.c_str(), nullptr);
}

// A float converted to an integer: values outside the integer range wrap
// modulo 2^64; NaN and infinities give the smallest integer (the engine's
// conversion reads them as the processor converts a NaN).
long double_to_long(double d) {
  if (!std::isfinite(d)) return LONG_MIN;
  constexpr double two63 = 9223372036854775808.0;
  if (d >= -two63 && d < two63) return static_cast<long>(d);
  constexpr double two64 = 18446744073709551616.0;
  double m = std::fmod(d, two64);
  if (m < 0) m += two64;
  return static_cast<long>(static_cast<unsigned long>(m));
}

// The most significant digits a float is written with.
constexpr int kMaxPrecision = 500;

// A float's decimal digits (no trailing zeros) and the position of its point:
// `precision` significant digits correctly rounded, or with a precision
// below zero the fewest that read back as the same float.
void float_digits(double d, int precision, std::string* digits, int* decpt) {
  std::vector<char> buf(kMaxPrecision + 32);
  auto render = [&](int p) {
    std::snprintf(buf.data(), buf.size(), "%.*e", p - 1, d);
    return std::strtod(buf.data(), nullptr);
  };
  if (precision < 0) {
    int p = 1;
    while (p < 17 && render(p) != d) ++p;
    render(p);
  } else {
    render(precision);
  }
  const char* p = buf.data();
  if (*p == '-') ++p;
  digits->clear();
  for (; *p && *p != 'e'; ++p)
    if (is_digit(*p)) *digits += *p;
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
  *decpt = exponent + 1;
}

// A float as text with the given significant digits: the shortest form up to
// that precision, in exponent form ("1.0E+25") when the point would stand
// beyond the digits or more than four places before them. A precision of 0
// means 1, one above 500 means 500; one below zero (which the script's
// setting may hold under a newer engine) the fewest digits that read back as
// the same float, the point standing beyond 17 of them going to exponent
// form. Zero reads "0" whatever its sign.
std::string format_double(double d, int precision) {
  if (std::isnan(d)) return "NAN";
  if (std::isinf(d)) return d > 0 ? "INF" : "-INF";
  if (d == 0) return "0";
  if (precision == 0) precision = 1;
  if (precision > kMaxPrecision) precision = kMaxPrecision;
  std::string digits;
  int decpt = 0;
  float_digits(d, precision, &digits, &decpt);
  const int limit = precision < 0 ? 17 : precision;

  std::string out = d < 0 ? "-" : "";
  if (decpt < 0 ? decpt < -3 : decpt > limit) {
    int e = decpt - 1;
    out += digits[0];
    out += '.';
    out += digits.size() > 1 ? digits.substr(1) : "0";
    out += 'E';
    out += e < 0 ? '-' : '+';
    out += std::to_string(e < 0 ? -e : e);
  } else if (decpt <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-decpt), '0');
    out += digits;
  } else {
    for (int i = 0; i < decpt; ++i) out += i < static_cast<int>(digits.size()) ? digits[i] : '0';
    if (static_cast<int>(digits.size()) > decpt) {
      out += '.';
      out += digits.substr(static_cast<std::size_t>(decpt));
    }
  }
  return out;
}

zval* alloc_zval() {
  auto* g = static_cast<zval_gc_info*>(_emalloc(sizeof(zval_gc_info)));
  g->z = zval_used_for_init;
  g->buffered = nullptr;
  return &g->z;
}

void free_zval(zval* z) { _efree(z); }

void set_string(zval* z, std::string_view bytes) {
  z->value.str.val = _estrndup(bytes.data(), static_cast<unsigned>(bytes.size()));
  z->value.str.len = static_cast<int>(bytes.size());
  z->type = IS_STRING;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void zval_dtor(zval* z) {
  switch (z->type) {
    case IS_STRING:
      _efree(z->value.str.val);
      break;
    case IS_ARRAY:
      if (HashTable* ht = z->value.ht) {
        hash_destroy(ht);
        _efree(ht);
      }
      break;
    case IS_OBJECT:
      if (z->value.obj.handlers && z->value.obj.handlers->del_ref) z->value.obj.handlers->del_ref(z);
      break;
    case IS_RESOURCE:
      list_delete(z->value.lval);
      break;
    default:
      break;
  }
}

namespace {

std::string class_of(zval* z) {
  zend_class_entry* ce = object_class(z);
  return std::string(ce ? class_name(ce) : std::string_view("stdClass"));
}

void object_notice(zval* z, const char* kind) {
  zend_class_entry* ce = object_class(z);
  std::string name(ce ? class_name(ce) : std::string_view("stdClass"));
  report(kNotice, "Object of class " + name + " could not be converted to " + kind);
}

// An object's text, as the engine makes it: its class's __toString, whose
// result must be a string and which must not throw (a fatal error, the
// exception dropped); without one, or when __toString gives no string, a
// catchable error, which the script's error handler may take: the text is
// then "Object" (after a notice) or empty.
std::string object_text(zval* z) {
  zend_class_entry* ce = object_class(z);
  if (ce && find_method(ce, "__tostring")) {
    zval name;
    name.type = IS_STRING;
    name.value.str.val = const_cast<char*>("__tostring");
    name.value.str.len = 10;
    zval result = zval_used_for_init;
    zval* self = z;
    const int rc = call_user_function(nullptr, &self, &name, &result, 0, nullptr);
    if (script_exception_pending()) {
      zval_dtor(&result);
      drop_script_exception();
      fatal(kError, "Method " + class_of(z) + "::__toString() must not throw an exception");
    }
    if (rc == SUCCESS && result.type == IS_STRING) {
      std::string text(bytes_of(&result));
      zval_dtor(&result);
      return text;
    }
    zval_dtor(&result);
    recoverable("Method " + class_of(z) + "::__toString() must return a string value");
    return {};
  }
  const std::string cls = class_of(z);
  recoverable("Object of class " + cls + " could not be converted to string");
  report(kNotice, "Object of class " + cls + " to string conversion");
  return "Object";
}

}  // namespace

}  // namespace vlm::engine::detail

using namespace vlm::engine;
using namespace vlm::engine::detail;

extern "C" {

zval zval_used_for_init = {{0}, 1, IS_NULL, 0};

void _zval_copy_ctor_func(zval* z) {
  if (z->type == IS_RESOURCE) [[likely]] {
    list_addref(z->value.lval);
    return;
  }
  switch (z->type) {
    case IS_STRING: {
      std::string_view b = bytes_of(z);
      z->value.str.val = _estrndup(b.data(), static_cast<unsigned>(b.size()));
      z->value.str.len = static_cast<int>(b.size());
      break;
    }
    case IS_ARRAY: {
      HashTable* source = z->value.ht;
      auto* ht = static_cast<HashTable*>(_emalloc(sizeof(HashTable)));
      hash_init(ht, source ? source->nNumOfElements : 0, zval_ptr_dtor_wrapper, false);
      if (source) hash_copy_zvals(ht, source);
      z->value.ht = ht;
      break;
    }
    case IS_OBJECT:
      if (z->value.obj.handlers && z->value.obj.handlers->add_ref) z->value.obj.handlers->add_ref(z);
      break;
    case IS_RESOURCE:
      list_addref(z->value.lval);
      break;
    default:
      break;
  }
}

void _zval_ptr_dtor(zval** zval_ptr) {
  if (!zval_ptr || !*zval_ptr) return;
  zval* z = *zval_ptr;
  if (--z->refcount__gc == 0) {
    zval_dtor(z);
    gc_remove_zval_from_buffer(z);
    free_zval(z);
  } else if (z->refcount__gc == 1) {
    z->is_ref__gc = 0;
  }
}

void gc_remove_zval_from_buffer(zval* zv) {
  // The stand-in has no cycle collector, so no value is ever in its buffer.
  if (zv) reinterpret_cast<zval_gc_info*>(zv)->buffered = nullptr;
}

void convert_to_long(zval* op) {
  if (op->type == IS_RESOURCE) {
    // The resource's id; the value's reference to the resource goes.
    list_delete(op->value.lval);
    op->type = IS_LONG;
    return;
  }
  long v = 0;
  switch (op->type) {
    case IS_LONG:
      return;
    case IS_NULL:
      break;
    case IS_BOOL:
      v = op->value.lval ? 1 : 0;
      break;
    case IS_DOUBLE:
      v = double_to_long(op->value.dval);
      break;
    case IS_STRING:
      v = parse_long(bytes_of(op));
      break;
    case IS_ARRAY:
      v = op->value.ht && op->value.ht->nNumOfElements ? 1 : 0;
      break;
    case IS_RESOURCE:
      v = op->value.lval;
      break;
    case IS_OBJECT:
      object_notice(op, "int");
      v = 1;
      break;
    default:
      break;
  }
  zval_dtor(op);
  op->value.lval = v;
  op->type = IS_LONG;
}

void convert_to_double(zval* op) {
  double v = 0.0;
  switch (op->type) {
    case IS_DOUBLE:
      return;
    case IS_NULL:
      break;
    case IS_BOOL:
    case IS_LONG:
    case IS_RESOURCE:
      v = static_cast<double>(op->value.lval);
      break;
    case IS_STRING:
      v = parse_double(bytes_of(op));
      break;
    case IS_ARRAY:
      v = op->value.ht && op->value.ht->nNumOfElements ? 1.0 : 0.0;
      break;
    case IS_OBJECT:
      object_notice(op, "double");
      v = 1.0;
      break;
    default:
      break;
  }
  zval_dtor(op);
  op->value.dval = v;
  op->type = IS_DOUBLE;
}

void convert_to_boolean(zval* op) {
  if (op->type == IS_BOOL) return;
  long v = zval_is_true(op) ? 1 : 0;
  zval_dtor(op);
  op->value.lval = v;
  op->type = IS_BOOL;
}

int zval_is_true(zval* op) {
  switch (op->type) {
    case IS_BOOL:
    case IS_LONG:
    case IS_RESOURCE:
      return op->value.lval != 0;
    case IS_DOUBLE:
      return op->value.dval != 0.0;  // NaN is true
    case IS_STRING: {
      std::string_view b = bytes_of(op);
      return !(b.empty() || (b.size() == 1 && b[0] == '0'));
    }
    case IS_ARRAY:
      return op->value.ht && op->value.ht->nNumOfElements > 0;
    case IS_OBJECT:
      return 1;
    default:
      return 0;
  }
}

void _convert_to_string(zval* op) {
  std::string text;
  switch (op->type) {
    case IS_STRING:
      return;
    case IS_NULL:
      break;
    case IS_BOOL:
      if (op->value.lval) text = "1";
      break;
    case IS_LONG:
      text = std::to_string(op->value.lval);
      break;
    case IS_DOUBLE:
      text = format_double(op->value.dval, static_cast<int>(std::clamp<long>(world()->precision(), -1, 1000)));
      break;
    case IS_ARRAY:
      report(kNotice, "Array to string conversion");
      text = "Array";
      break;
    case IS_RESOURCE:
      // The id the script knows the resource by.
      text = "Resource id #" + std::to_string(world()->resource_id(op->value.lval));
      break;
    case IS_OBJECT:
      text = object_text(op);
      break;
    default:
      break;
  }
  zval_dtor(op);
  set_string(op, text);
}

void convert_to_array(zval* op) {
  switch (op->type) {
    case IS_ARRAY:
      return;
    case IS_NULL: {
      auto* ht = static_cast<HashTable*>(_emalloc(sizeof(HashTable)));
      hash_init(ht, 0, zval_ptr_dtor_wrapper, false);
      op->value.ht = ht;
      op->type = IS_ARRAY;
      return;
    }
    case IS_OBJECT: {
      auto* ht = static_cast<HashTable*>(_emalloc(sizeof(HashTable)));
      hash_init(ht, 0, zval_ptr_dtor_wrapper, false);
      const zend_object_handlers* h = op->value.obj.handlers;
      if (h && h->get_properties)
        if (HashTable* props = h->get_properties(op)) hash_copy_zvals(ht, props);
      zval_dtor(op);
      op->value.ht = ht;
      op->type = IS_ARRAY;
      return;
    }
    default: {
      // A scalar becomes the one element at key 0; the element takes over
      // what the value owned (a string's bytes, a resource reference).
      zval* element = alloc_zval();
      element->value = op->value;
      element->type = op->type;
      auto* ht = static_cast<HashTable*>(_emalloc(sizeof(HashTable)));
      hash_init(ht, 1, zval_ptr_dtor_wrapper, false);
      hash_index_update(ht, 0, &element, sizeof(zval*), nullptr);
      op->value.ht = ht;
      op->type = IS_ARRAY;
      return;
    }
  }
}

int _array_init(zval* arg, unsigned int size) {
  if (!arg) return FAILURE;
  auto* ht = static_cast<HashTable*>(_emalloc(sizeof(HashTable)));
  hash_init(ht, size, zval_ptr_dtor_wrapper, false);
  arg->value.ht = ht;
  arg->type = IS_ARRAY;
  return SUCCESS;
}

int add_next_index_long(zval* arg, long n) {
  if (!arg || arg->type != IS_ARRAY) return FAILURE;
  zval* z = alloc_zval();
  z->type = IS_LONG;
  z->value.lval = n;
  if (hash_next_index_insert(arg->value.ht, &z, sizeof(zval*), nullptr) == SUCCESS) return SUCCESS;
  free_zval(z);
  return FAILURE;
}

int add_next_index_double(zval* arg, double d) {
  if (!arg || arg->type != IS_ARRAY) return FAILURE;
  zval* z = alloc_zval();
  z->type = IS_DOUBLE;
  z->value.dval = d;
  if (hash_next_index_insert(arg->value.ht, &z, sizeof(zval*), nullptr) == SUCCESS) return SUCCESS;
  free_zval(z);
  return FAILURE;
}

int add_next_index_zval(zval* arg, zval* value) {
  if (!arg || arg->type != IS_ARRAY || !value) return FAILURE;
  return hash_next_index_insert(arg->value.ht, &value, sizeof(zval*), nullptr);
}

}  // extern "C"

namespace vlm::engine {

zval* new_value() { return alloc_zval(); }
zval* new_long(long v) {
  zval* z = alloc_zval();
  z->type = IS_LONG;
  z->value.lval = v;
  return z;
}
zval* new_double(double v) {
  zval* z = alloc_zval();
  z->type = IS_DOUBLE;
  z->value.dval = v;
  return z;
}
zval* new_bool(bool v) {
  zval* z = alloc_zval();
  z->type = IS_BOOL;
  z->value.lval = v;
  return z;
}
zval* new_string(std::string_view bytes) {
  zval* z = alloc_zval();
  set_string(z, bytes);
  return z;
}
zval* new_array() {
  zval* z = alloc_zval();
  _array_init(z, 0);
  return z;
}
void add_ref(zval* v) {
  if (v) v->refcount__gc++;
}
void release(zval* v) {
  if (v) _zval_ptr_dtor(&v);
}
void destroy_contents(zval* v) {
  if (v) zval_dtor(v);
}
std::string_view string_bytes(const zval* v) { return v && v->type == IS_STRING ? bytes_of(v) : std::string_view(); }

int array_append(zval* array, zval* element) {
  if (!array || array->type != IS_ARRAY) return FAILURE;
  return hash_next_index_insert(array->value.ht, &element, sizeof(zval*), nullptr);
}
int array_set(zval* array, long key, zval* element) {
  if (!array || array->type != IS_ARRAY) return FAILURE;
  return hash_index_update(array->value.ht, static_cast<zend_ulong>(key), &element, sizeof(zval*), nullptr);
}
int array_set(zval* array, std::string_view key, zval* element) {
  if (!array || array->type != IS_ARRAY) return FAILURE;
  std::string k(key);
  return hash_add_or_update(array->value.ht, k.c_str(), static_cast<unsigned>(k.size() + 1), &element,
                            sizeof(zval*), nullptr, HASH_UPDATE);
}
zval* array_get(const zval* array, long key) {
  void* data = nullptr;
  if (!array || array->type != IS_ARRAY) return nullptr;
  if (hash_index_find(array->value.ht, static_cast<zend_ulong>(key), &data) != SUCCESS) return nullptr;
  return *static_cast<zval**>(data);
}
zval* array_get(const zval* array, std::string_view key) {
  void* data = nullptr;
  if (!array || array->type != IS_ARRAY) return nullptr;
  std::string k(key);
  if (hash_find(array->value.ht, k.c_str(), static_cast<unsigned>(k.size() + 1), &data) != SUCCESS) return nullptr;
  return *static_cast<zval**>(data);
}
std::vector<zval*> array_values(const zval* array) {
  std::vector<zval*> out;
  if (!array || array->type != IS_ARRAY) return out;
  for (Bucket* b = hash_head(array->value.ht); b; b = b->pListNext) out.push_back(*static_cast<zval**>(b->pData));
  return out;
}
std::vector<std::pair<ArrayKey, zval*>> array_entries(const zval* array) {
  std::vector<std::pair<ArrayKey, zval*>> out;
  if (!array || array->type != IS_ARRAY) return out;
  for (Bucket* b = hash_head(array->value.ht); b; b = b->pListNext) {
    ArrayKey k;
    if (b->nKeyLength) {
      k.is_string = true;
      k.name.assign(b->arKey, b->nKeyLength - 1);
    } else {
      k.index = static_cast<long>(b->h);
    }
    out.emplace_back(std::move(k), *static_cast<zval**>(b->pData));
  }
  return out;
}

}  // namespace vlm::engine
