// Constants: EG(zend_constants), keyed by name with the terminating zero
// counted. A case-insensitive constant is stored under its lower-case name; a
// lookup tries the exact name first, then the lower-case name, which only
// counts when the constant found is case-insensitive.
//
// At request end non-persistent constants are dropped walking back from the
// newest, and the walk stops at the first persistent constant it meets, so a
// non-persistent constant registered before a persistent one survives.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

struct Constant {
  zval value;
  int flags;
  char* name;
  zend_uint name_len;  // with the terminating zero
  int module_number;
};

HashTable g_constants;

void constant_dtor(void* data) {
  auto* c = static_cast<Constant*>(data);
  std::free(c->name);
  // Values of constants are plain scalars; nothing else to release.
}

bool register_constant(std::string_view name, const zval& value, int flags, int module_number) {
  std::string key(name);
  if (!(flags & CONST_CS)) {
    key = lower(key);
  } else if (std::size_t slash = key.rfind('\\'); slash != std::string::npos) {
    // The namespace part of a name is case-insensitive.
    key = lower(key.substr(0, slash)) + key.substr(slash);
  }
  Constant c;
  c.value = value;
  c.flags = flags;
  c.name = static_cast<char*>(std::malloc(name.size() + 1));
  std::memcpy(c.name, name.data(), name.size());
  c.name[name.size()] = '\0';
  c.name_len = static_cast<zend_uint>(name.size() + 1);
  c.module_number = module_number;
  if (hash_add_or_update(&g_constants, key.c_str(), static_cast<unsigned>(key.size() + 1), &c, sizeof c, nullptr,
                         HASH_ADD) != SUCCESS) {
    std::free(c.name);
    report(kNotice, "Constant " + std::string(key.c_str()) + " already defined");
    return false;
  }
  return true;
}

void register_long(const char* name, long value, int flags) {
  zval v = zval_used_for_init;
  v.type = IS_LONG;
  v.value.lval = value;
  register_constant(name, v, flags, 0);
}

void register_bool(const char* name, bool value, int flags) {
  zval v = zval_used_for_init;
  v.type = IS_BOOL;
  v.value.lval = value;
  register_constant(name, v, flags, 0);
}

}  // namespace

void constants_startup() {
  hash_init(&g_constants, 64, constant_dtor, true);
  executor_globals.zend_constants = &g_constants;
  const int p = CONST_PERSISTENT, pcs = CONST_PERSISTENT | CONST_CS;
  register_bool("TRUE", true, p);
  register_bool("FALSE", false, p);
  zval null = zval_used_for_init;
  register_constant("NULL", null, p, 0);
  register_bool("ZEND_THREAD_SAFE", false, pcs);
  register_bool("ZEND_DEBUG_BUILD", false, pcs);
  static const struct {
    const char* name;
    long value;
  } levels[] = {{"E_ERROR", 1},           {"E_WARNING", 2},        {"E_PARSE", 4},
                {"E_NOTICE", 8},          {"E_CORE_ERROR", 16},    {"E_CORE_WARNING", 32},
                {"E_COMPILE_ERROR", 64},  {"E_COMPILE_WARNING", 128}, {"E_USER_ERROR", 256},
                {"E_USER_WARNING", 512},  {"E_USER_NOTICE", 1024}, {"E_STRICT", 2048},
                {"E_RECOVERABLE_ERROR", 4096}, {"E_DEPRECATED", 8192}, {"E_USER_DEPRECATED", 16384},
                {"E_ALL", 32767},         {"PHP_INT_MAX", LONG_MAX}, {"PHP_INT_SIZE", 8}};
  for (const auto& l : levels) register_long(l.name, l.value, pcs);
}

void constants_clean_request() {
  hash_reverse_apply(&g_constants, [](Bucket* b) {
    return static_cast<Constant*>(b->pData)->flags & CONST_PERSISTENT ? Apply::Stop : Apply::Remove;
  });
}

void constants_clean_module(int module_number) {
  hash_reverse_apply(&g_constants, [module_number](Bucket* b) {
    return static_cast<Constant*>(b->pData)->module_number == module_number ? Apply::Remove : Apply::Keep;
  });
}

void constants_shutdown() {
  hash_destroy(&g_constants);
  executor_globals.zend_constants = nullptr;
}

}  // namespace vlm::engine::detail

namespace vlm::engine {
std::vector<std::string> module_constants(int module_number) {
  std::vector<std::string> out;
  for (detail::Bucket* b = detail::hash_head(&detail::g_constants); b; b = b->pListNext) {
    auto* c = static_cast<detail::Constant*>(b->pData);
    if (c->module_number == module_number) out.emplace_back(c->name, c->name_len - 1);
  }
  return out;
}
}  // namespace vlm::engine

using namespace vlm::engine;
using namespace vlm::engine::detail;

extern "C" {

void zend_register_long_constant(const char* name, unsigned int name_len, long lval, int flags, int module_number) {
  if (!name || name_len == 0) return;
  zval v = zval_used_for_init;
  v.type = IS_LONG;
  v.value.lval = lval;
  register_constant(std::string_view(name, name_len - 1), v, flags, module_number);
}

int zend_get_constant(const char* name, unsigned int name_len, zval* result) {
  if (!name || !result || !hash_ready(&g_constants)) return 0;
  std::string exact(name, name_len);
  void* data = nullptr;
  if (hash_find(&g_constants, exact.c_str(), name_len + 1, &data) != SUCCESS) {
    std::string lc = lower(exact);
    if (hash_find(&g_constants, lc.c_str(), name_len + 1, &data) != SUCCESS) return 0;
    if (static_cast<Constant*>(data)->flags & CONST_CS) return 0;
  }
  *result = static_cast<Constant*>(data)->value;
  _zval_copy_ctor_func(result);
  result->refcount__gc = 1;
  result->is_ref__gc = 0;
  return 1;
}

}  // extern "C"
