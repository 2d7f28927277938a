// Ordered hash tables: string keys (whose length counts the terminating zero)
// and integer keys, kept in insertion order, with data copied into the table
// at a stable address. The 72-byte HashTable holds the element count, the next
// free integer key, the destructor and a pointer to the table's own storage.
#include <climits>
#include <cstdint>
#include <cstring>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

using Storage = HashStorage;

Storage* storage(const HashTable* ht) { return ht ? static_cast<Storage*>(ht->impl) : nullptr; }

// Keys of at most eight bytes (property names such as "_cPtr", most method
// and constant names) hash from one word made of their bytes, without a loop;
// longer keys hash byte by byte (DJBX33A). For one length, a short key's word
// is made from all of its bytes (two overlapping four-byte reads, or three
// single bytes under four), and the mix of the word is invertible (an xor, a
// multiplication by an odd number, an xor of the high half into the low), so
// two short keys of the same length have the same hash exactly when they are
// the same key: a short key matches a bucket of the same hash and length
// without a comparison of bytes.
constexpr unsigned kShortKey = 8;

inline std::uint32_t read4(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

inline zend_ulong short_key_hash(const char* key, unsigned len) {
  zend_ulong word;
  if (len >= 4) {
    word = read4(key) | static_cast<zend_ulong>(read4(key + len - 4)) << 32;
  } else {
    const auto* u = reinterpret_cast<const unsigned char*>(key);
    word = u[0] | static_cast<zend_ulong>(u[len >> 1]) << 8 | static_cast<zend_ulong>(u[len - 1]) << 16;
  }
  zend_ulong h = (word ^ len) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 32);
}

zend_ulong long_key_hash(const char* key, unsigned len) {
  zend_ulong h = 5381;
  for (unsigned i = 0; i < len; ++i) h = h * 33 + static_cast<unsigned char>(key[i]);
  return h;
}

zend_ulong hash_key(const char* key, unsigned len) {
  return len <= kShortKey ? short_key_hash(key, len) : long_key_hash(key, len);
}

unsigned table_size_for(unsigned n) {
  unsigned s = 8;
  while (s < n && s < (1u << 30)) s <<= 1;
  return s;
}

void link_slot(HashTable* ht, Storage* s, Bucket* b) {
  Bucket** slot = &s->slots[b->h & ht->nTableMask];
  b->pLast = nullptr;
  b->pNext = *slot;
  if (*slot) (*slot)->pLast = b;
  *slot = b;
}

void grow(HashTable* ht, Storage* s) {
  if (ht->nTableSize >= (1u << 30)) return;
  unsigned size = ht->nTableSize << 1;
  pfree(s->slots, ht->persistent);
  s->slots = static_cast<Bucket**>(pcalloc(sizeof(Bucket*) * size, ht->persistent));
  ht->nTableSize = size;
  ht->nTableMask = size - 1;
  for (Bucket* b = s->head; b; b = b->pListNext) link_slot(ht, s, b);
}

void store_data(HashTable* ht, Bucket* b, const void* data, unsigned size) {
  if (size == sizeof(void*)) {
    std::memcpy(&b->pDataPtr, data, sizeof(void*));
    b->pData = &b->pDataPtr;
  } else {
    b->pData = pmalloc(size, ht->persistent);
    if (size) std::memcpy(b->pData, data, size);
    b->pDataPtr = nullptr;
  }
}

void free_data(HashTable* ht, Bucket* b) {
  if (b->pData != &b->pDataPtr) pfree(b->pData, ht->persistent);
  b->pData = nullptr;
}

// A key longer than a word: its hash, then a comparison of its bytes with
// each bucket of the same hash and length.
Bucket* find_long_key(const HashTable* ht, const Storage* s, const char* key, unsigned len) {
  zend_ulong h = long_key_hash(key, len);
  for (Bucket* b = s->slots[h & ht->nTableMask]; b; b = b->pNext)
    if (b->h == h && b->nKeyLength == len && std::memcmp(b->arKey, key, len) == 0) return b;
  return nullptr;
}

// A key of one to eight bytes: the bucket of the same hash and length.
inline Bucket* find_short_key(const HashTable* ht, const Storage* s, const char* key, unsigned len) {
  zend_ulong h = short_key_hash(key, len);
  for (Bucket* b = s->slots[h & ht->nTableMask]; b; b = b->pNext)
    if (b->h == h && b->nKeyLength == len) return b;
  return nullptr;
}

Bucket* find_string(const HashTable* ht, const char* key, unsigned len) {
  Storage* s = storage(ht);
  if (!s || !key || len == 0) return nullptr;
  return len <= kShortKey ? find_short_key(ht, s, key, len) : find_long_key(ht, s, key, len);
}

int found_data(const Bucket* b, void** data) {
  if (!b) return FAILURE;
  if (data) *data = b->pData;
  return SUCCESS;
}

[[gnu::noinline]] int find_long_data(const HashTable* ht, const char* key, unsigned len, void** data) {
  return found_data(find_string(ht, key, len), data);
}

// A lookup's data. Inlined into each lookup, so that a short key's lookup
// makes no call at all; any other key takes the call.
[[gnu::always_inline]] inline int find_data(const HashTable* ht, const char* key, unsigned len, void** data) {
  Storage* s = storage(ht);
  if (!s || !key || len - 1 >= kShortKey) [[unlikely]]
    return find_long_data(ht, key, len, data);
  return found_data(find_short_key(ht, s, key, len), data);
}

Bucket* find_index(const HashTable* ht, zend_ulong h) {
  Storage* s = storage(ht);
  if (!s) return nullptr;
  for (Bucket* b = s->slots[h & ht->nTableMask]; b; b = b->pNext)
    if (b->h == h && b->nKeyLength == 0) return b;
  return nullptr;
}

Bucket* new_bucket(HashTable* ht, zend_ulong h, const char* key, unsigned len) {
  auto* b = static_cast<Bucket*>(pmalloc(sizeof(Bucket) + len, ht->persistent));
  b->h = h;
  b->nKeyLength = len;
  if (len) std::memcpy(b->arKey, key, len);
  Storage* s = storage(ht);
  b->pListLast = s->tail;
  b->pListNext = nullptr;
  if (s->tail) s->tail->pListNext = b;
  else s->head = b;
  s->tail = b;
  if (!s->cursor) s->cursor = b;
  link_slot(ht, s, b);
  ht->nNumOfElements++;
  if (ht->nNumOfElements > ht->nTableSize) grow(ht, s);
  return b;
}

void unlink_bucket(HashTable* ht, Bucket* b) {
  Storage* s = storage(ht);
  if (b->pLast) b->pLast->pNext = b->pNext;
  else s->slots[b->h & ht->nTableMask] = b->pNext;
  if (b->pNext) b->pNext->pLast = b->pLast;
  if (b->pListLast) b->pListLast->pListNext = b->pListNext;
  else s->head = b->pListNext;
  if (b->pListNext) b->pListNext->pListLast = b->pListLast;
  else s->tail = b->pListLast;
  if (s->cursor == b) s->cursor = b->pListNext;
  ht->nNumOfElements--;
}

void update_existing(HashTable* ht, Bucket* b, const void* data, unsigned size) {
  if (ht->pDestructor) ht->pDestructor(b->pData);
  free_data(ht, b);
  store_data(ht, b, data, size);
}

}  // namespace

Bucket* hash_head(const HashTable* ht) {
  Storage* s = storage(ht);
  return s ? s->head : nullptr;
}
Bucket* hash_tail(const HashTable* ht) {
  Storage* s = storage(ht);
  return s ? s->tail : nullptr;
}
bool hash_ready(const HashTable* ht) { return storage(ht) != nullptr; }

int hash_add_or_update(HashTable* ht, const char* key, unsigned key_length, const void* data, unsigned size,
                       void** dest, int flag) {
  if (!hash_ready(ht) || !key || key_length == 0 || (!data && size)) return FAILURE;
  if (Bucket* b = find_string(ht, key, key_length)) {
    if (flag & HASH_ADD) return FAILURE;
    update_existing(ht, b, data, size);
    if (dest) *dest = b->pData;
    return SUCCESS;
  }
  Bucket* b = new_bucket(ht, hash_key(key, key_length), key, key_length);
  store_data(ht, b, data, size);
  if (dest) *dest = b->pData;
  return SUCCESS;
}

int hash_find(const HashTable* ht, const char* key, unsigned key_length, void** data) {
  return find_data(ht, key, key_length, data);
}

void hash_delete_bucket(HashTable* ht, Bucket* b) {
  unlink_bucket(ht, b);
  if (ht->pDestructor) ht->pDestructor(b->pData);
  free_data(ht, b);
  pfree(b, ht->persistent);
}

void hash_graceful_reverse_destroy(HashTable* ht) {
  struct Ctx {
    HashTable* ht;
    Bucket* b;
  };
  while (Bucket* b = hash_tail(ht)) {
    unlink_bucket(ht, b);
    Ctx ctx{ht, b};
    if (ht->pDestructor)
      guarded([](void* p) { auto* c = static_cast<Ctx*>(p); c->ht->pDestructor(c->b->pData); }, &ctx);
    free_data(ht, b);
    pfree(b, ht->persistent);
  }
  hash_destroy(ht);
}

void hash_copy_zvals(HashTable* target, const HashTable* source) {
  for (Bucket* b = hash_head(source); b; b = b->pListNext) {
    zval* z = *static_cast<zval**>(b->pData);
    z->refcount__gc++;
    if (b->nKeyLength) hash_add_or_update(target, b->arKey, b->nKeyLength, &z, sizeof(zval*), nullptr, HASH_UPDATE);
    else hash_index_update(target, b->h, &z, sizeof(zval*), nullptr);
  }
  target->nNextFreeElement = source->nNextFreeElement;
}

}  // namespace vlm::engine::detail

namespace vlm::engine {
using namespace detail;

void hash_init(HashTable* ht, unsigned size, dtor_func_t destructor, bool persistent) {
  std::memset(ht, 0, sizeof(*ht));
  ht->persistent = persistent;
  ht->nTableSize = table_size_for(size);
  ht->nTableMask = ht->nTableSize - 1;
  ht->pDestructor = destructor;
  auto* s = static_cast<Storage*>(pcalloc(sizeof(Storage), persistent));
  s->slots = static_cast<Bucket**>(pcalloc(sizeof(Bucket*) * ht->nTableSize, persistent));
  ht->impl = s;
}

void hash_clean(HashTable* ht) {
  // Entries go oldest first; each is unlinked before its destructor runs, so a
  // destructor that touches the table sees a consistent one.
  while (Bucket* b = hash_head(ht)) hash_delete_bucket(ht, b);
}

void hash_destroy(HashTable* ht) {
  Storage* s = storage(ht);
  if (!s) return;
  hash_clean(ht);
  pfree(s->slots, ht->persistent);
  pfree(s, ht->persistent);
  ht->impl = nullptr;
  ht->nNumOfElements = 0;
}

int hash_index_update(HashTable* ht, zend_ulong index, void* data, unsigned size, void** dest) {
  if (!hash_ready(ht) || (!data && size)) return FAILURE;
  if (Bucket* b = find_index(ht, index)) {
    update_existing(ht, b, data, size);
    if (dest) *dest = b->pData;
    return SUCCESS;
  }
  Bucket* b = new_bucket(ht, index, nullptr, 0);
  store_data(ht, b, data, size);
  if (static_cast<long>(index) >= static_cast<long>(ht->nNextFreeElement))
    ht->nNextFreeElement = static_cast<long>(index) < LONG_MAX ? index + 1 : LONG_MAX;
  if (dest) *dest = b->pData;
  return SUCCESS;
}

int hash_next_index_insert(HashTable* ht, void* data, unsigned size, void** dest) {
  if (!hash_ready(ht)) return FAILURE;
  zend_ulong index = ht->nNextFreeElement;
  if (find_index(ht, index)) return FAILURE;  // the next key is taken (the counter saturated)
  return hash_index_update(ht, index, data, size, dest);
}

int hash_index_find(const HashTable* ht, zend_ulong index, void** data) {
  Bucket* b = find_index(ht, index);
  if (!b) return FAILURE;
  if (data) *data = b->pData;
  return SUCCESS;
}

int hash_del(HashTable* ht, const char* key, unsigned key_length) {
  Bucket* b = find_string(ht, key, key_length);
  if (!b) return FAILURE;
  hash_delete_bucket(ht, b);
  return SUCCESS;
}

int hash_index_del(HashTable* ht, zend_ulong index) {
  Bucket* b = find_index(ht, index);
  if (!b) return FAILURE;
  hash_delete_bucket(ht, b);
  return SUCCESS;
}

void zval_ptr_dtor_wrapper(void* slot) { _zval_ptr_dtor(static_cast<zval**>(slot)); }

}  // namespace vlm::engine

using namespace vlm::engine;
using namespace vlm::engine::detail;

extern "C" {

int zend_hash_num_elements(const HashTable* ht) { return ht ? static_cast<int>(ht->nNumOfElements) : 0; }

void zend_hash_internal_pointer_reset_ex(HashTable* ht, HashPosition* pos) {
  Storage* s = storage(ht);
  Bucket* first = s ? s->head : nullptr;
  if (pos) *pos = first;
  else if (s) s->cursor = first;
}

int zend_hash_get_current_data_ex(HashTable* ht, void** pData, HashPosition* pos) {
  Storage* s = storage(ht);
  Bucket* b = pos ? static_cast<Bucket*>(*pos) : (s ? s->cursor : nullptr);
  if (!b) return FAILURE;
  if (pData) *pData = b->pData;
  return SUCCESS;
}

int zend_hash_move_forward_ex(HashTable* ht, HashPosition* pos) {
  Storage* s = storage(ht);
  if (pos) {
    if (!*pos) return FAILURE;
    *pos = static_cast<Bucket*>(*pos)->pListNext;
    return SUCCESS;
  }
  if (!s || !s->cursor) return FAILURE;
  s->cursor = s->cursor->pListNext;
  return SUCCESS;
}

int zend_hash_find(const HashTable* ht, const char* arKey, unsigned int nKeyLength, void** pData) {
  return find_data(ht, arKey, nKeyLength, pData);
}

int _zend_hash_add_or_update(HashTable* ht, const char* arKey, unsigned int nKeyLength, void* pData,
                             unsigned int nDataSize, void** pDest, int flag) {
  return hash_add_or_update(ht, arKey, nKeyLength, pData, nDataSize, pDest, flag);
}

}  // extern "C"
