// Resources: the registered resource types (list destructors) and the
// request's resource list EG(regular_list), keyed by resource id.
//
// Ids start at 1 and are never reused within a request. An entry is released
// when its reference count reaches zero, and at request end all remaining
// entries go newest first. Each entry is unlinked from the list before its
// destructor runs, so a destructor runs exactly once and never finds its own
// entry again.
#include <memory>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

struct ResourceType {
  rsrc_dtor_func_t destructor;
  rsrc_dtor_func_t persistent_destructor;
  std::unique_ptr<std::string> name;  // null when registered without a name
  int module_number;
  bool live;
};

// Index = list id; slot 0 stays unused because 0 is the failure value.
std::vector<ResourceType> g_types(1);

ResourceType* type_of(int id) {
  if (id <= 0 || static_cast<std::size_t>(id) >= g_types.size() || !g_types[id].live) return nullptr;
  return &g_types[id];
}

HashTable& regular_list() { return executor_globals.regular_list; }

void list_entry_destructor(void* data) {
  auto* le = static_cast<zend_rsrc_list_entry*>(data);
  if (ResourceType* t = type_of(le->type)) {
    if (t->destructor) t->destructor(le);
  } else {
    report(kWarning, "Unknown list entry type (" + std::to_string(le->type) + ")");
  }
}

// The entries found last, by the low bits of their ids: a call that works on
// a few resources finds them without walking the list. An entry leaves the
// cache before it leaves the list; while the whole list is destroyed nothing
// is cached.
struct Recent {
  long id;
  zend_rsrc_list_entry* entry;
};
constexpr std::size_t kRecent = 64;
Recent g_recent[kRecent];
bool g_recent_on = true;

void forget_recent() {
  for (Recent& r : g_recent) r = Recent{};
}

inline zend_rsrc_list_entry* find_entry(long id) {
  if (id <= 0) return nullptr;
  Recent& r = g_recent[static_cast<std::size_t>(id) % kRecent];
  if (r.id == id) return r.entry;
  auto* le = static_cast<zend_rsrc_list_entry*>(hash_index_data(&regular_list(), static_cast<zend_ulong>(id)));
  if (le && g_recent_on) r = Recent{id, le};
  return le;
}

}  // namespace

void list_init() {
  // The list's own storage outlives requests (it is rebuilt as one ends), so it
  // does not come from the request's memory.
  hash_init(&regular_list(), 0, list_entry_destructor, true);
  regular_list().nNextFreeElement = 1;
}

void list_destroy_request() {
  list_destroy_all();
  list_init();
}

void list_destroy_all() {
  forget_recent();
  g_recent_on = false;
  hash_graceful_reverse_destroy(&regular_list());
  g_recent_on = true;
}

int list_delete(long id) {
  zend_rsrc_list_entry* le = find_entry(id);
  if (!le) return FAILURE;
  if (--le->refcount <= 0) {
    Recent& r = g_recent[static_cast<std::size_t>(id) % kRecent];
    if (r.id == id) r = Recent{};
    hash_index_del(&regular_list(), static_cast<zend_ulong>(id));
  }
  return SUCCESS;
}

int list_addref(long id) {
  zend_rsrc_list_entry* le = find_entry(id);
  if (!le) return FAILURE;
  le->refcount++;
  return SUCCESS;
}

void rsrc_types_clean_module(int module_number) {
  for (std::size_t i = 1; i < g_types.size(); ++i)
    if (g_types[i].live && g_types[i].module_number == module_number) {
      g_types[i].live = false;
      g_types[i].destructor = nullptr;
    }
}

void rsrc_types_clear() {
  g_types.clear();
  g_types.resize(1);
}

}  // namespace vlm::engine::detail

namespace vlm::engine {
std::vector<std::string> resource_types(int module_number) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i < detail::g_types.size(); ++i) {
    const detail::ResourceType& t = detail::g_types[i];
    if (t.live && t.module_number == module_number) out.push_back(t.name ? *t.name : std::string());
  }
  return out;
}
int resource_type_id(std::string_view name, int module_number) {
  for (std::size_t i = 1; i < detail::g_types.size(); ++i) {
    const detail::ResourceType& t = detail::g_types[i];
    if (t.live && t.module_number == module_number && t.name && *t.name == name) return static_cast<int>(i);
  }
  return 0;
}
bool resource_alive(long id) { return detail::find_entry(id) != nullptr; }
int resource_refcount(long id) {
  zend_rsrc_list_entry* le = detail::find_entry(id);
  return le ? le->refcount : -1;
}
std::size_t live_resources() { return executor_globals.regular_list.nNumOfElements; }
}  // namespace vlm::engine

using namespace vlm::engine;
using namespace vlm::engine::detail;

extern "C" {

int zend_register_list_destructors_ex(rsrc_dtor_func_t ld, rsrc_dtor_func_t pld, const char* type_name,
                                      int module_number) {
  ResourceType t{ld, pld, type_name ? std::make_unique<std::string>(type_name) : nullptr, module_number, true};
  g_types.push_back(std::move(t));
  return static_cast<int>(g_types.size() - 1);
}

int zend_register_resource(zval* rsrc_result, void* rsrc_pointer, int rsrc_type) {
  HashTable& list = regular_list();
  zend_ulong id = list.nNextFreeElement ? list.nNextFreeElement : 1;
  zend_rsrc_list_entry le{rsrc_pointer, rsrc_type, 1};
  if (Recent& r = g_recent[id % kRecent]; r.id == static_cast<long>(id)) r = Recent{};
  if (hash_index_update(&list, id, &le, sizeof le, nullptr) != SUCCESS) return FAILURE;
  if (rsrc_result) {
    rsrc_result->value.lval = static_cast<long>(id);
    rsrc_result->type = IS_RESOURCE;
  }
  return static_cast<int>(id);
}

void* _zend_list_find(int id, int* type) {
  zend_rsrc_list_entry* le = find_entry(id);
  if (!le) {
    if (type) *type = -1;
    return nullptr;
  }
  if (type) *type = le->type;
  return le->ptr;
}

const char* zend_rsrc_list_get_rsrc_type(int resource) {
  zend_rsrc_list_entry* le = find_entry(resource);
  if (!le) return nullptr;
  ResourceType* t = type_of(le->type);
  return t && t->name ? t->name->c_str() : nullptr;
}

}  // extern "C"
