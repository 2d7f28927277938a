// Engine memory: _emalloc, _efree, _estrndup, with live-allocation accounting.
//
// Every block carries a header linking it into the list of live blocks and
// naming the request it was allocated in (0 outside requests). A request's
// blocks that are still live when it ends are counted as leaks and freed, as
// the engine's request heap is discarded. Freeing a block twice, or one the
// engine never handed out, is memory corruption: it is reported and the
// process stops.
#include <cstdlib>
#include <cstring>
#include <new>

#include "internal.h"

namespace vlm::engine::detail {
namespace {

constexpr std::uint64_t kLive = 0x56454d4c4956454cull;
constexpr std::uint64_t kFreed = 0x56454d4652454544ull;

struct alignas(16) Block {
  std::uint64_t magic;
  std::size_t size;
  Block* prev;
  Block* next;
  std::uint64_t serial;
  std::uint64_t reserved;
};
static_assert(sizeof(Block) % 16 == 0);

Block* g_live = nullptr;
AllocStats g_stats;

Block* header(void* p) { return reinterpret_cast<Block*>(static_cast<char*>(p) - sizeof(Block)); }

void unlink(Block* b) {
  if (b->prev) b->prev->next = b->next;
  else g_live = b->next;
  if (b->next) b->next->prev = b->prev;
  g_stats.live_blocks--;
  g_stats.live_bytes -= b->size;
  g_stats.total_frees++;
}

[[noreturn]] void corrupt(const char* what) {
  emit(kCoreError, what);
  std::abort();
}

}  // namespace

void* pmalloc(std::size_t size, bool persistent) {
  if (!persistent) return _emalloc(size);
  void* p = std::malloc(size ? size : 1);
  if (!p) corrupt("Out of memory");
  return p;
}

void* pcalloc(std::size_t size, bool persistent) {
  void* p = pmalloc(size, persistent);
  std::memset(p, 0, size);
  return p;
}

void pfree(void* p, bool persistent) {
  if (persistent) std::free(p);
  else _efree(p);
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
  for (Block* b = g_live; b;) {
    Block* next = b->next;
    if (b->serial == serial) {
      ++*blocks;
      *bytes += b->size;
      unlink(b);
      b->magic = kFreed;
      std::free(b);
    }
    b = next;
  }
}

void reclaim_all_blocks() {
  while (g_live) {
    Block* b = g_live;
    unlink(b);
    b->magic = kFreed;
    std::free(b);
  }
}

}  // namespace vlm::engine::detail

namespace vlm::engine {
AllocStats alloc_stats() { return detail::g_stats; }
}  // namespace vlm::engine

using namespace vlm::engine::detail;

extern "C" {

void* _emalloc(size_t size) {
  if (size > SIZE_MAX - sizeof(Block)) {
    vlm::engine::report(vlm::engine::kError, "Out of memory");
    std::abort();
  }
  auto* b = static_cast<Block*>(std::malloc(sizeof(Block) + size));
  if (!b) {
    // Not reached in practice; a fatal error ends the script as the engine does.
    vlm::engine::report(vlm::engine::kError, "Out of memory");
    std::abort();
  }
  b->magic = kLive;
  b->size = size;
  b->prev = nullptr;
  b->next = g_live;
  b->serial = current_serial();
  b->reserved = 0;
  if (g_live) g_live->prev = b;
  g_live = b;
  g_stats.live_blocks++;
  g_stats.live_bytes += size;
  g_stats.total_allocations++;
  return reinterpret_cast<char*>(b) + sizeof(Block);
}

void _efree(void* ptr) {
  if (!ptr) return;
  Block* b = header(ptr);
  if (b->magic != kLive) corrupt(b->magic == kFreed ? "efree: block freed twice" : "efree: not an engine block");
  unlink(b);
  b->magic = kFreed;
  std::free(b);
}

char* _estrndup(const char* s, unsigned int length) {
  char* p = static_cast<char*>(_emalloc(std::size_t(length) + 1));
  if (length) std::memcpy(p, s, length);
  p[length] = '\0';
  return p;
}

}  // extern "C"
