/*
 * Keeps one descriptor per bound type, each with a linked list of the types accepted in its place,
 * and shares descriptors with other modules through a ring whose head address is stored in an
 * engine constant. SWIG_InitializeModule has to run before swig_types is used: it lays out the
 * initial lists, joins the ring and fills the table, whose slots are null until then. A type check
 * walks the wanted type's list and returns the matching entry, which SWIG_TypeCast takes to
 * convert the address. A successful check also reorders that list, so lookups write to shared
 * state.
 */
#include "binding/runtime/Registry.h"
#include "binding/runtime/Runtime.h"

#include <engine/zend_abi.h>

#include <cstdint>
#include <cstring>

namespace vlm {
namespace {

// The initial descriptors, one per type, in table order.
swig_type_info g_initial_types[kTypeCount] = {
#define VLM_TYPE(id, name, readable, kind, freed) {name, readable, nullptr, nullptr, nullptr, 0},
#include "binding/runtime/TypeTable.inc"
#undef VLM_TYPE
};

const Release g_release[kTypeCount] = {
#define VLM_TYPE(id, name, readable, kind, freed) Release::kind,
#include "binding/runtime/TypeTable.inc"
#undef VLM_TYPE
};

const char* const g_freed_names[kTypeCount] = {
#define VLM_TYPE(id, name, readable, kind, freed) freed,
#include "binding/runtime/TypeTable.inc"
#undef VLM_TYPE
};

struct CastPair {
  Ty derived, base;
};
const CastPair g_cast_pairs[] = {
#define VLM_CAST(derived, base) {T_##derived, T_##base},
#include "binding/runtime/Casts.inc"
#undef VLM_CAST
};
constexpr size_t kCastPairs = sizeof(g_cast_pairs) / sizeof(g_cast_pairs[0]);

// Every derived-to-base conversion keeps the address.
void* same_address(void* address, int*) { return address; }

// The initial accepted-type arrays: for each type its own entry, one entry per
// derived type, then a closing entry; all carved out of one pool.
swig_cast_info g_cast_pool[2 * kTypeCount + kCastPairs];
swig_cast_info* g_initial_casts[kTypeCount];
swig_type_info* g_initial_type_ptrs[kTypeCount];

// Each type takes its own entry, one per derived type and a closing one, which adds up to the
// pool's size. If slot 0 has two derived types and slot 1 none, slot 0 fills entries 0 to 3 and
// slot 1 entries 4 and 5.
void build_initial_tables() {
  size_t next = 0;
  for (int slot = 0; slot < kTypeCount; ++slot) {
    g_initial_type_ptrs[slot] = &g_initial_types[slot];
    g_initial_casts[slot] = &g_cast_pool[next];
    g_cast_pool[next++] = {&g_initial_types[slot], nullptr, nullptr, nullptr};
    for (const CastPair& pair : g_cast_pairs)
      if (pair.base == slot) g_cast_pool[next++] = {&g_initial_types[pair.derived], same_address, nullptr, nullptr};
    g_cast_pool[next++] = {nullptr, nullptr, nullptr, nullptr};
  }
}

constexpr char kShareConstant[] = "swig_runtime_data_type_pointer";

// Pushes at the head, so a list ends up in reverse order of linking: own entry, D1, D2 becomes D2,
// D1, own entry.
void link_in(swig_type_info* ty, swig_cast_info* entry) {
  swig_cast_info* head = ty->cast;
  if (head) head->prev = entry;
  entry->next = head;
  entry->prev = nullptr;
  ty->cast = entry;
}

}  // namespace

swig_type_info* swig_types[kTypeCount + 1];
swig_module_info swig_module = {swig_types, kTypeCount, nullptr, nullptr, nullptr, nullptr};

Release release_kind(Ty slot) { return g_release[slot]; }
const char* freed_name(Ty slot) { return g_freed_names[slot]; }

namespace {
// Moves a hit to the head of the list, so that the type matched last is found first.
swig_cast_info* to_front(swig_type_info* ty, swig_cast_info* iter) {
  // Past this test the entry is not the head, so its `prev` can be followed without a null check.
  if (iter == ty->cast) return iter;
  iter->prev->next = iter->next;
  if (iter->next) iter->next->prev = iter->prev;
  iter->next = ty->cast;
  iter->prev = nullptr;
  if (ty->cast) ty->cast->prev = iter;
  ty->cast = iter;
  return iter;
}
}  // namespace

swig_cast_info* SWIG_TypeCheck(const char* name, swig_type_info* ty) {
  if (!ty) return nullptr;
  for (swig_cast_info* iter = ty->cast; iter; iter = iter->next)
    if (std::strcmp(iter->type->name, name) == 0) return to_front(ty, iter);
  return nullptr;
}

swig_cast_info* SWIG_TypeCheckStruct(swig_type_info* from, swig_type_info* ty) {
  if (!ty || !from) return nullptr;
  for (swig_cast_info* iter = ty->cast; iter; iter = iter->next)
    if (iter->type == from) return to_front(ty, iter);
  // Another module's descriptor of the same name stands for the same type.
  return SWIG_TypeCheck(from->name, ty);
}

void* SWIG_TypeCast(swig_cast_info* entry, void* address, int* newmemory) {
  return (!entry || !entry->converter) ? address : entry->converter(address, newmemory);
}

// Passes the data on only through entries without a converter, which stand for the same type. A
// type's own entry is one of these; the recursion stops there because a non-null `clientdata` was
// stored first.
void SWIG_TypeClientData(swig_type_info* ti, void* clientdata) {
  ti->clientdata = clientdata;
  for (swig_cast_info* cast = ti->cast; cast; cast = cast->next) {
    if (!cast->converter) {
      swig_type_info* tc = cast->type;
      if (!tc->clientdata) SWIG_TypeClientData(tc, clientdata);
    }
  }
}

// Walks the ring from `start` up to but not including `end`; when both are the same module, the
// whole ring is searched. The binary search relies on each module's types being sorted by name in
// strcmp order.
swig_type_info* SWIG_MangledTypeQueryModule(swig_module_info* start, swig_module_info* end, const char* name) {
  swig_module_info* iter = start;
  do {
    if (iter->size) {
      size_t l = 0;
      size_t r = iter->size - 1;
      do {
        size_t i = (l + r) >> 1;
        const char* iname = iter->types[i]->name;
        if (!iname) break;
        // Byte order as unsigned values; a prefix sorts first.
        int compare = std::strcmp(name, iname);
        if (compare == 0) return iter->types[i];
        if (compare < 0) {
          // `r` is unsigned: i - 1 at index 0 would wrap to a huge bound and the search would read
          // past the table.
          if (i == 0) break;
          r = i - 1;
        } else {
          l = i + 1;
        }
      } while (l <= r);
    }
    iter = iter->next;
  } while (iter != end);
  return nullptr;
}

swig_module_info* SWIG_Php_GetModule(void*) {
  zval* value = new_value();
  swig_module_info* found = nullptr;
  if (zend_get_constant(kShareConstant, sizeof(kShareConstant) - 1, value) && value->type == IS_LONG)
    found = reinterpret_cast<swig_module_info*>(static_cast<intptr_t>(value->value.lval));
  if (reinterpret_cast<zval_gc_info*>(value)->buffered) gc_remove_zval_from_buffer(value);
  _zval_ptr_dtor(&value);
  return found;
}

void SWIG_Php_SetModule(swig_module_info* pointer) {
  // The length here counts the closing zero byte, while the lookup in SWIG_Php_GetModule leaves it
  // out. With no persistence flag the engine drops the constant at the end of the request, so it
  // has to be registered again.
  zend_register_long_constant(kShareConstant, sizeof(kShareConstant), reinterpret_cast<intptr_t>(pointer), 0, 0);
}

void SWIG_InitializeModule(void* clientdata) {
  (void)clientdata;
  // A set `next` means the pool entries are already linked into live lists; rebuilding would cut
  // those links.
  if (!swig_module.next) build_initial_tables();
  initialize_module(&swig_module, g_initial_type_ptrs, g_initial_casts);
}

void initialize_module(swig_module_info* module, swig_type_info** initial_types, swig_cast_info** initial_casts) {
  bool first = false;
  if (!module->next) {
    module->type_initial = initial_types;
    module->cast_initial = initial_casts;
    module->next = module;
    first = true;
  }

  swig_module_info* module_head = SWIG_Php_GetModule(nullptr);
  if (!module_head) {
    SWIG_Php_SetModule(module);
  } else {
    swig_module_info* iter = module_head;
    do {
      if (iter == module) return;  // already in the ring
      iter = iter->next;
    } while (iter != module_head);
    module->next = module_head->next;
    module_head->next = module;
  }
  // A repeated call only needed to restore the constant or the ring; linking the same entries
  // twice would corrupt the lists.
  if (!first) return;

  // Each slot takes the descriptor another module registered under the same
  // name, if any, and links in the accepted types that descriptor lacks.
  const bool alone = module->next == module;
  for (size_t i = 0; i < module->size; ++i) {
    swig_type_info* ty = nullptr;
    swig_type_info* initial = module->type_initial[i];
    if (!alone) ty = SWIG_MangledTypeQueryModule(module->next, module, initial->name);
    if (ty) {
      if (initial->clientdata) ty->clientdata = initial->clientdata;
    } else {
      ty = initial;
    }
    // Steps through the pool by position, so link_in may rewrite `next` and `prev` during the
    // walk.
    for (swig_cast_info* cast = module->cast_initial[i]; cast->type; ++cast) {
      swig_type_info* found = nullptr;
      if (!alone) found = SWIG_MangledTypeQueryModule(module->next, module, cast->type->name);
      if (found) {
        if (ty == initial) {
          // Pointing the entry at the shared descriptor lets SWIG_TypeCheckStruct match it by
          // address.
          cast->type = found;
          link_in(ty, cast);
        } else if (!SWIG_TypeCheck(found->name, ty)) {
          link_in(ty, cast);
        }
      } else {
        link_in(ty, cast);
      }
    }
    module->types[i] = ty;
  }
  module->types[module->size] = nullptr;
}

}  // namespace vlm
