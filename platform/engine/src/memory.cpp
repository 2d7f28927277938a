// Engine memory: _emalloc, _efree, _estrndup, with live-allocation accounting.
//
// Every block knows the request it was allocated in (or that it was made
// outside any request). A request's blocks that are still live when it ends
// are counted as leaks and freed, as the engine's request heap is discarded.
// Freeing a block twice, or one the engine never handed out, is memory
// corruption: it is reported and the process stops.
//
// Small blocks (values, hash buckets, short strings: up to 256 bytes) come
// from slabs of one size class each, as the engine's own allocator keeps
// them: taking one is popping a free list, so a call that makes and drops a
// few values asks nothing of the C library. Larger blocks are linked into a
// list of their own. A sanitizer build gives every block its own allocation
// instead, so that a use after free is still caught.
#include <cstdlib>
#include <cstring>
#include <new>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSlabs = false;
#else
constexpr bool kSlabs = true;
#endif
#else
constexpr bool kSlabs = true;
#endif

constexpr std::uint32_t kLive = 0x4c49564cu;   // a live small block
constexpr std::uint32_t kLarge = 0x4547524cu;  // a live large block
constexpr std::uint32_t kFreed = 0x44454546u;

// Where a block belongs: memory kept for the engine's life (persistent
// tables, not counted), engine memory made outside any request, or the
// running request's.
enum Kind : std::uint8_t { kPersistent = 0, kOutside = 1, kRequest = 2, kKinds = 3 };

constexpr std::size_t kGranule = 16;
constexpr std::size_t kSmallLimit = 256;
constexpr std::size_t kClasses = kSmallLimit / kGranule + 1;  // class c holds c * 16 bytes; 0 unused
constexpr std::size_t kSlabBytes = 32 * 1024;

struct Slab;

// Every block's header ends with its magic word, just before the data; it
// tells a small block from a large one.
struct alignas(16) SmallHeader {
  Slab* slab;
  std::uint32_t size;  // as requested
  std::uint32_t magic;
};
static_assert(sizeof(SmallHeader) == 16);

struct alignas(16) Slab {
  Slab* next;  // the next slab of the same kind
  std::uint32_t slots;
  std::uint8_t kind;
  std::uint8_t size_class;
};
static_assert(sizeof(Slab) % 16 == 0);

// A large block; those not persistent are linked, so that a request's leaks
// can be found.
struct alignas(16) LargeHeader {
  LargeHeader* prev;
  LargeHeader* next;
  std::uint64_t serial;
  std::size_t size;
  std::uint32_t kind;
  std::uint32_t reserved[2];
  std::uint32_t magic;
};
static_assert(sizeof(LargeHeader) % 16 == 0 && offsetof(LargeHeader, magic) == sizeof(LargeHeader) - 4);

struct FreeSlot {
  FreeSlot* next;
};

// Per kind: the free slots of each class and every slab made.
struct Pool {
  FreeSlot* free[kClasses] = {};
  Slab* slabs = nullptr;
};
Pool g_pools[kKinds];

LargeHeader* g_large = nullptr;
AllocStats g_stats;

[[noreturn]] void corrupt(const char* what) {
  emit(kCoreError, what);
  std::abort();
}

constexpr std::size_t slot_bytes(std::size_t size_class) { return sizeof(SmallHeader) + size_class * kGranule; }

FreeSlot* grow(Pool& pool, Kind kind, std::size_t size_class) {
  auto* slab = static_cast<Slab*>(std::malloc(kSlabBytes));
  if (!slab) return nullptr;
  const std::size_t stride = slot_bytes(size_class);
  slab->next = pool.slabs;
  slab->kind = kind;
  slab->size_class = static_cast<std::uint8_t>(size_class);
  slab->slots = static_cast<std::uint32_t>((kSlabBytes - sizeof(Slab)) / stride);
  pool.slabs = slab;
  char* base = reinterpret_cast<char*>(slab + 1);
  FreeSlot* head = pool.free[size_class];
  for (std::uint32_t i = slab->slots; i-- > 0;) {
    auto* h = reinterpret_cast<SmallHeader*>(base + i * stride);
    h->slab = slab;
    h->size = 0;
    h->magic = kFreed;
    auto* slot = reinterpret_cast<FreeSlot*>(h + 1);
    slot->next = head;
    head = slot;
  }
  pool.free[size_class] = head;
  return head;
}

// A small block (size at most kSmallLimit) of the given kind, or null.
inline void* small_alloc(Kind kind, std::size_t size) {
  const std::size_t size_class = size ? (size + kGranule - 1) / kGranule : 1;
  Pool& pool = g_pools[kind];
  FreeSlot* slot = pool.free[size_class];
  if (!slot && !(slot = grow(pool, kind, size_class))) return nullptr;
  pool.free[size_class] = slot->next;
  auto* h = reinterpret_cast<SmallHeader*>(slot) - 1;
  h->size = static_cast<std::uint32_t>(size);
  h->magic = kLive;
  return slot;
}

inline void small_free(SmallHeader* h, void* p) {
  h->magic = kFreed;
  const Slab* slab = h->slab;
  auto* slot = static_cast<FreeSlot*>(p);
  Pool& pool = g_pools[slab->kind];
  slot->next = pool.free[slab->size_class];
  pool.free[slab->size_class] = slot;
}

// Counts a slab's live blocks and sums their sizes.
void count_live(const Slab* slab, std::size_t* blocks, std::size_t* bytes) {
  const std::size_t stride = slot_bytes(slab->size_class);
  const char* base = reinterpret_cast<const char*>(slab + 1);
  for (std::uint32_t i = 0; i < slab->slots; ++i) {
    auto* h = reinterpret_cast<const SmallHeader*>(base + i * stride);
    if (h->magic == kLive) {
      ++*blocks;
      *bytes += h->size;
    }
  }
}

void drop_pool(Pool& pool) {
  for (Slab* slab = pool.slabs; slab;) {
    Slab* next = slab->next;
    std::free(slab);
    slab = next;
  }
  pool = Pool{};
}

void* large_alloc(Kind kind, std::size_t size) {
  if (size > SIZE_MAX - sizeof(LargeHeader)) return nullptr;
  auto* b = static_cast<LargeHeader*>(std::malloc(sizeof(LargeHeader) + size));
  if (!b) return nullptr;
  b->magic = kLarge;
  b->kind = kind;
  b->size = size;
  b->serial = current_serial();
  b->prev = nullptr;
  b->next = nullptr;
  if (kind != kPersistent) {
    b->next = g_large;
    if (g_large) g_large->prev = b;
    g_large = b;
  }
  return b + 1;
}

void large_unlink(LargeHeader* b) {
  if (b->prev) b->prev->next = b->next;
  else g_large = b->next;
  if (b->next) b->next->prev = b->prev;
}

std::uint32_t magic_of(const void* p) {
  std::uint32_t magic;
  std::memcpy(&magic, static_cast<const char*>(p) - sizeof(std::uint32_t), sizeof magic);
  return magic;
}

inline void* allocate(Kind kind, std::size_t size) {
  if (kSlabs && size <= kSmallLimit) return small_alloc(kind, size);
  return large_alloc(kind, size);
}

// Frees a block of memory that is (persistent) or is not persistent;
// answers its requested size for the accounting.
inline std::size_t release_block(void* p, bool persistent) {
  const std::uint32_t magic = magic_of(p);
  if (magic == kLive) {
    auto* h = static_cast<SmallHeader*>(p) - 1;
    if ((h->slab->kind == kPersistent) != persistent) corrupt("efree: not an engine block");
    const std::size_t size = h->size;
    small_free(h, p);
    return size;
  }
  if (magic == kLarge) {
    auto* b = static_cast<LargeHeader*>(p) - 1;
    if ((b->kind == kPersistent) != persistent) corrupt("efree: not an engine block");
    const std::size_t size = b->size;
    if (b->kind != kPersistent) large_unlink(b);
    b->magic = kFreed;
    std::free(b);
    return size;
  }
  corrupt(magic == kFreed ? "efree: block freed twice" : "efree: not an engine block");
}

}  // namespace

void* pmalloc(std::size_t size, bool persistent) {
  if (!persistent) return _emalloc(size);
  void* p = allocate(kPersistent, size);
  if (!p) corrupt("Out of memory");
  return p;
}

void* pcalloc(std::size_t size, bool persistent) {
  void* p = pmalloc(size, persistent);
  std::memset(p, 0, size);
  return p;
}

void pfree(void* p, bool persistent) {
  if (!persistent) return _efree(p);
  if (p) release_block(p, true);
}

char* pstrndup(const char* s, std::size_t n, bool persistent) {
  char* p = static_cast<char*>(pmalloc(n + 1, persistent));
  if (n) std::memcpy(p, s, n);
  p[n] = '\0';
  return p;
}

void reclaim_request_blocks(std::uint64_t serial, std::size_t* blocks, std::size_t* bytes) {
  *blocks = 0;
  *bytes = 0;
  for (LargeHeader* b = g_large; b;) {
    LargeHeader* next = b->next;
    if (b->kind == kRequest && b->serial == serial) {
      ++*blocks;
      *bytes += b->size;
      large_unlink(b);
      g_stats.live_blocks--;
      g_stats.live_bytes -= b->size;
      b->magic = kFreed;
      std::free(b);
    }
    b = next;
  }
  std::size_t small_blocks = 0, small_bytes = 0;
  for (const Slab* slab = g_pools[kRequest].slabs; slab; slab = slab->next) count_live(slab, &small_blocks, &small_bytes);
  drop_pool(g_pools[kRequest]);
  g_stats.live_blocks -= small_blocks;
  g_stats.live_bytes -= small_bytes;
  *blocks += small_blocks;
  *bytes += small_bytes;
}

void reclaim_all_blocks() {
  while (g_large) {
    LargeHeader* b = g_large;
    large_unlink(b);
    b->magic = kFreed;
    std::free(b);
  }
  // Persistent blocks stay: their tables may outlive the engine.
  drop_pool(g_pools[kOutside]);
  drop_pool(g_pools[kRequest]);
  g_stats.live_blocks = 0;
  g_stats.live_bytes = 0;
}

}  // namespace vlm::engine::detail

namespace vlm::engine {
AllocStats alloc_stats() { return detail::g_stats; }
}  // namespace vlm::engine

using namespace vlm::engine::detail;

extern "C" {

void* _emalloc(size_t size) {
  const Kind kind = current_serial() ? kRequest : kOutside;
  void* p = allocate(kind, size);
  if (!p) {
    // A fatal error ends the script as the engine does.
    vlm::engine::report(vlm::engine::kError, "Out of memory");
    std::abort();
  }
  g_stats.live_blocks++;
  g_stats.live_bytes += size;
  g_stats.total_allocations++;
  return p;
}

void _efree(void* ptr) {
  if (!ptr) return;
  const std::size_t size = release_block(ptr, false);
  g_stats.live_blocks--;
  g_stats.live_bytes -= size;
  g_stats.total_frees++;
}

char* _estrndup(const char* s, unsigned int length) {
  char* p = static_cast<char*>(_emalloc(std::size_t(length) + 1));
  if (length) std::memcpy(p, s, length);
  p[length] = '\0';
  return p;
}

}  // extern "C"
