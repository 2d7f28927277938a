// The registry of wrapped types: one descriptor per type, each with the list of
// types accepted in its place, shared with every other module of the process
// that keeps its types the same way (through the engine constant
// "swig_runtime_data_type_pointer"). The three records below are read in memory
// by those other modules, so their layout is fixed.
#pragma once

#include <cstddef>

namespace vlm {

// Slots of the runtime type table, in ascending byte order of the type names.
enum Ty : int {
#define VLM_TYPE(id, name, readable, kind, freed) T_##id,
#include "binding/runtime/TypeTable.inc"
#undef VLM_TYPE
  kTypeCount
};
static_assert(kTypeCount == 240);

// How the resource destructor of a type releases what it holds.
enum class Release { RecordOnly, Plain, Guarded };

}  // namespace vlm

extern "C" {

struct swig_type_info;
typedef void* (*swig_converter_func)(void* address, int* newmemory);
typedef swig_type_info* (*swig_dycast_func)(void** address);

struct swig_cast_info {
  swig_type_info* type;
  swig_converter_func converter;
  swig_cast_info* next;
  swig_cast_info* prev;
};

struct swig_type_info {
  const char* name;
  const char* str;
  swig_dycast_func dcast;
  swig_cast_info* cast;
  void* clientdata;
  int owndata;
};

struct swig_module_info {
  swig_type_info** types;
  size_t size;
  swig_module_info* next;
  swig_type_info** type_initial;
  swig_cast_info** cast_initial;
  void* clientdata;
};

}  // extern "C"

static_assert(sizeof(swig_type_info) == 48 && offsetof(swig_type_info, cast) == 24 &&
              offsetof(swig_type_info, clientdata) == 32 && offsetof(swig_type_info, owndata) == 40);
static_assert(sizeof(swig_cast_info) == 32 && offsetof(swig_cast_info, prev) == 24);
static_assert(sizeof(swig_module_info) == 48 && offsetof(swig_module_info, next) == 16 &&
              offsetof(swig_module_info, cast_initial) == 32);

namespace vlm {

// The runtime type table: after start-up, the descriptor this module uses for each slot.
extern swig_type_info* swig_types[kTypeCount + 1];
extern swig_module_info swig_module;


// Per-slot facts of the type table that are not part of the shared descriptor.
Release release_kind(Ty slot);
const char* freed_name(Ty slot);  // class name in the "resource already free'd" message

// The entry of `ty`'s accepted types for a type given by its name, or by its
// descriptor (compared by address first, then by name); null when `ty` does
// not accept it. A hit moves to the head of the list.
swig_cast_info* SWIG_TypeCheck(const char* name, swig_type_info* ty);
swig_cast_info* SWIG_TypeCheckStruct(swig_type_info* from, swig_type_info* ty);
void* SWIG_TypeCast(swig_cast_info* entry, void* address, int* newmemory);
void SWIG_TypeClientData(swig_type_info* ti, void* clientdata);
swig_type_info* SWIG_MangledTypeQueryModule(swig_module_info* start, swig_module_info* end, const char* name);
swig_module_info* SWIG_Php_GetModule(void* clientdata);
void SWIG_Php_SetModule(swig_module_info* pointer);
void SWIG_InitializeModule(void* clientdata);
// Sets up a module record's table and joins the ring shared through the engine
// constant; the record's `types` has room for size + 1 slots, and each of its
// initial accepted-type arrays ends with an entry whose type is null.
void initialize_module(swig_module_info* module, swig_type_info** initial_types, swig_cast_info** initial_casts);

}  // namespace vlm
