#include "NodePool.h"

#include <algorithm>
#include <new>

namespace qvx {

#if defined(__SANITIZE_ADDRESS__)

void* NodePool::do_allocate(std::size_t bytes, std::size_t alignment) {
  return ::operator new(bytes, std::align_val_t{alignment});
}

void NodePool::do_deallocate(void* piece, std::size_t bytes, std::size_t alignment) {
  ::operator delete(piece, bytes, std::align_val_t{alignment});
}

#else

void* NodePool::do_allocate(std::size_t bytes, std::size_t alignment) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest || alignment > kGrain) return ::operator new(bytes, std::align_val_t{alignment});
  const std::size_t size_class = (bytes - 1) / kGrain;
  if (FreePiece* piece = free_[size_class]) {
    free_[size_class] = piece->next;
    return piece;
  }
  return Carve((size_class + 1) * kGrain);
}

void NodePool::do_deallocate(void* piece, std::size_t bytes, std::size_t alignment) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargest || alignment > kGrain) {
    ::operator delete(piece, bytes, std::align_val_t{alignment});
    return;
  }
  const std::size_t size_class = (bytes - 1) / kGrain;
  auto* freed = static_cast<FreePiece*>(piece);
  freed->next = free_[size_class];
  free_[size_class] = freed;
}

void* NodePool::Carve(std::size_t size) {
  if (static_cast<std::size_t>(end_ - next_) < size) {
    // Each block is as large as all before it (up to the largest size), so a
    // small store takes little and a large document few blocks. What is left
    // of the old block stays unused.
    const std::size_t block = blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, reserved_);
    blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block));
    next_ = blocks_.back().get();
    end_ = next_ + block;
    reserved_ += block;
  }
  void* piece = next_;
  next_ += size;
  return piece;
}

#endif

}  // namespace qvx
