// The memory of one store's object model: its nodes, the entries of its
// dictionaries and the item vectors of its arrays. Pieces are carved from
// blocks of the pool's own; a freed piece waits on the free list of its size
// for the next one, and the blocks go back all at once with the pool (with
// its store). Reading a document thus asks the heap for a block now and then
// rather than for every piece, and closing it gives back a few blocks rather
// than every piece one by one.
//
// Under AddressSanitizer every piece is an allocation of its own, so a use
// after free or an overflow of a node is still caught.
#ifndef QVX_CORE_NODEPOOL_H
#define QVX_CORE_NODEPOOL_H

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace qvx {

class NodePool final : public std::pmr::memory_resource {
 public:
  NodePool() = default;
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;
  ~NodePool() override = default;

  // Bytes of the pool's blocks (for tests): 0 in the sanitizer build.
  std::size_t Reserved() const { return reserved_; }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* piece, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  // Pieces up to kLargest bytes, in steps of kGrain, come from the blocks;
  // larger ones (the item vectors of long arrays) from the heap.
  static constexpr std::size_t kGrain = 16;
  static constexpr std::size_t kLargest = 512;
  static constexpr std::size_t kFirstBlock = 2048;   // a store with a few objects stays small
  static constexpr std::size_t kLargestBlock = 64 * 1024;
  struct FreePiece {
    FreePiece* next;
  };
  void* Carve(std::size_t size);

  FreePiece* free_[kLargest / kGrain] = {};
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::size_t reserved_ = 0;
};

}  // namespace qvx

#endif
