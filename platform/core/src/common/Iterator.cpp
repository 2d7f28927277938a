// Core iterators: a position over a block of elements that the iterator and
// its copies share. The block is never resized or moved once made, so the
// address that Current hands out stays good for as long as any iterator over
// the block lives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "Call.h"
#include "Handles.h"
#include "Iterators.h"
#include "QVX.h"

namespace qvx {
namespace {

// Elements are kept at this stride multiple, so each is aligned for any scalar.
constexpr std::size_t kAlign = alignof(std::max_align_t);
// The most bytes one block may hold.
constexpr std::size_t kMaxBlockBytes = std::size_t{1} << 30;

// Owns a copy of the caller's records, laid out at a widened stride. Iterators share it as const,
// so its layout and count stay fixed while several of them walk it. Callers check the total size
// first, since the constructor multiplies stride by count unchecked.
class Block {
 public:
  Block(const void* data, std::size_t element_size, std::size_t count)
      : stride_((element_size + kAlign - 1) / kAlign * kAlign), count_(count) {
    // An empty block allocates nothing, and data may then be null; At has no valid index in it.
    if (count_ == 0) return;
    bytes_.reset(static_cast<unsigned char*>(::operator new(stride_ * count_, std::align_val_t{kAlign})));
    std::memset(bytes_.get(), 0, stride_ * count_);
    const auto* from = static_cast<const unsigned char*>(data);
    // The source is packed at element_size while the copy is spaced at stride_, so the records are
    // copied one by one. The gaps keep the zeros written above.
    for (std::size_t i = 0; i < count_; ++i) std::memcpy(bytes_.get() + i * stride_, from + i * element_size, element_size);
  }
  std::size_t Count() const { return count_; }
  void* At(std::size_t index) const { return bytes_.get() + index * stride_; }
  // What the records point into, kept for as long as they are.
  std::shared_ptr<const void> kept;

 private:
  // Memory from the aligned operator new must go back through the aligned operator delete, which
  // the default deleter would not call.
  struct Free {
    void operator()(unsigned char* p) const { ::operator delete(p, std::align_val_t{kAlign}); }
  };
  std::size_t stride_;
  std::size_t count_;
  std::unique_ptr<unsigned char, Free> bytes_;
};

using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A walk over a block's records, or over the values of ranges: then
// `position` is the range stood in and `value` the value stood on.
struct IteratorObject : Object {
  // One of block and ranges is set, and a non-null ranges selects the range walk. Both are shared
  // and const, so copies of an iterator move independently over the same data.
  std::shared_ptr<const Block> block;
  std::shared_ptr<const Ranges> ranges;
  std::size_t position = 0;
  std::uint32_t value = 0;
  bool AtElement() const { return ranges ? position < ranges->size() : position < block->Count(); }
  // Call this only when AtElement holds. In a range walk the address is that of this iterator's
  // own value member, so a step or an assignment to the iterator changes what it points to.
  void* At() { return ranges ? static_cast<void*>(&value) : block->At(position); }
  void Step() {
    if (!ranges) {
      ++position;
      return;
    }
    // Comparing before incrementing keeps a range that ends at UINT32_MAX from wrapping to 0.
    // Ranges 1-2 and 5-5 yield 1, 2, 5; the next step moves position past the last range and
    // leaves value alone.
    if (value < (*ranges)[position].second) {
      ++value;
    } else if (++position < ranges->size()) {
      value = (*ranges)[position].first;
    }
  }
};

// Turns a handle into its iterator, with separate failures for a null handle and for one that does
// not resolve to an iterator.
IteratorObject& IteratorOf(QVX_Iterator handle) {
  if (handle == nullptr) throw Failure{"null iterator"};
  auto* iterator = Resolve<IteratorObject>(handle, Kind::Iterator);
  if (iterator == nullptr) throw Failure{"invalid iterator handle"};
  return *iterator;
}

// The registry takes ownership of the iterator; the caller gets a token for it, to be given back
// through QVX_IteratorDestroy.
QVX_Iterator Publish(std::unique_ptr<IteratorObject> iterator) {
  return token::To<QVX_Iterator>(Registry::Instance().Add(Kind::Iterator, std::move(iterator)));
}

QVX_Iterator Publish(std::shared_ptr<const Block> block, std::size_t position) {
  auto iterator = std::make_unique<IteratorObject>();
  iterator->block = std::move(block);
  iterator->position = position;
  return Publish(std::move(iterator));
}

// Copies the walk's state member by member and leaves the Object base alone, so the destination
// keeps its own identity behind its handle.
void CopyPosition(IteratorObject& into, const IteratorObject& from) {
  into.block = from.block;
  into.ranges = from.ranges;
  into.position = from.position;
  into.value = from.value;
}

// The result pointer is checked first, so that no iterator is registered without a place to return
// its handle. Null data is accepted when count is 0.
void MakeIterator(const void* data, int element_size, int count, QVX_Iterator* result) {
  QVX_Iterator& out = Required(result, "null result pointer");
  if (count < 0) throw Failure{"negative count"};
  if (element_size < 1) throw Failure{"element size below 1"};
  if (data == nullptr && count != 0) throw Failure{"null elements"};
  const auto size = static_cast<std::size_t>(element_size);
  const std::size_t stride = (size + kAlign - 1) / kAlign * kAlign;
  // Dividing the limit avoids overflow in stride * count. With a stride of 16, 67108864 elements
  // fill the limit exactly and pass; one more makes the quotient 15 and is refused.
  if (count != 0 && stride > kMaxBlockBytes / static_cast<std::size_t>(count)) throw Failure{"too many elements"};
  out = Publish(std::make_shared<const Block>(data, size, static_cast<std::size_t>(count)), 0);
}

// Keeps C++ exceptions from crossing the C interface: each one becomes an error made by CallError,
// and null means success.
template <class Body>
QVX_exception_ Unlogged(const char* name, Body&& body) noexcept {
  try {
    body();
    return nullptr;
  } catch (const Failure& failure) {
    return CallError(name, failure.what.c_str());
  } catch (const std::bad_alloc&) {
    return CallError(name, "out of memory");
  } catch (...) {
    return CallError(name, "unexpected internal failure");
  }
}

}  // namespace

QVX_Iterator NewRecordIterator(const void* records, std::size_t size, std::size_t count, std::size_t position,
                               std::shared_ptr<const void> kept) {
  if (size == 0) throw Failure{"element size below 1"};
  const std::size_t stride = (size + kAlign - 1) / kAlign * kAlign;
  if (count != 0 && stride > kMaxBlockBytes / count) throw Failure{"too many elements"};
  // Made as a non-const Block so that kept can still be set; Publish then shares it as const.
  auto block = std::make_shared<Block>(records, size, count);
  block->kept = std::move(kept);
  return Publish(std::move(block), position);
}

// Sorting by low end lets one pass compare each range with the last merged one. Ranges 7-9, 1-3
// and 4-5 become 1-5 and 7-9, since 4 directly follows 3. A range whose low end exceeds its high
// end is dropped.
QVX_Iterator NewRangeIterator(Ranges ranges) {
  std::sort(ranges.begin(), ranges.end());
  Ranges merged;
  for (const auto& [low, high] : ranges) {
    if (low > high) continue;
    // The UINT32_MAX test comes first because adding 1 to that end would wrap to 0 and miss the
    // overlap.
    if (!merged.empty() && (merged.back().second == UINT32_MAX || low <= merged.back().second + 1)) {
      // The larger end is kept because a range may lie inside the previous one: 2-3 after 1-10
      // must not shorten it.
      merged.back().second = std::max(merged.back().second, high);
      continue;
    }
    merged.emplace_back(low, high);
  }
  auto iterator = std::make_unique<IteratorObject>();
  // Must be read before merged is moved away on the next line. With no ranges left, the iterator
  // starts past its end.
  iterator->value = merged.empty() ? 0 : merged.front().first;
  iterator->ranges = std::make_shared<const Ranges>(std::move(merged));
  return Publish(std::move(iterator));
}

const void* CurrentRecord(QVX_Iterator handle) {
  IteratorObject& iterator = IteratorOf(handle);
  return iterator.AtElement() ? iterator.At() : nullptr;
}

}  // namespace qvx

using qvx::Failure;

extern "C" {

QVX_exception_ QVX_IteratorNext(QVX_Iterator itr) {
  return qvx::Call(__func__, {}, [&] {
    qvx::IteratorObject& iterator = qvx::IteratorOf(itr);
    // Stepping off the last element is allowed, and stepping again is not: over three records,
    // three calls succeed and the fourth fails.
    if (!iterator.AtElement()) throw Failure{"iterator is past its end"};
    iterator.Step();
  });
}

QVX_exception_ QVX_IteratorCurrent(QVX_Iterator itr, void** result) {
  return qvx::Call(__func__, {}, [&] {
    void*& out = qvx::Required(result, "null result pointer");
    qvx::IteratorObject& iterator = qvx::IteratorOf(itr);
    if (!iterator.AtElement()) throw Failure{"iterator is past its end"};
    out = iterator.At();
  });
}

// Answers whether the iterator stands on an element, not whether another follows it. A loop
// therefore asks this first, then reads Current, then calls Next.
QVX_exception_ QVX_IteratorHasNext(QVX_Iterator itr, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = qvx::Required(result, "null result pointer");
    out = qvx::IteratorOf(itr).AtElement() ? 1 : 0;
  });
}

QVX_exception_ QVX_IteratorDestroy(QVX_Iterator itr) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying a null iterator does nothing and succeeds.
    if (itr == nullptr) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(itr), qvx::Kind::Iterator))
      throw Failure{"invalid iterator handle"};
  });
}

// The handle in *result must be null or a live iterator before the call. Null gets a new iterator
// that the caller must destroy; a live one is moved in place to the source's data and position,
// keeping its handle.
QVX_exception_ QVX_IteratorAssign(QVX_Iterator source, QVX_Iterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Iterator& out = qvx::Required(result, "null result pointer");
    if (source == nullptr) throw Failure{"null source iterator"};
    const qvx::IteratorObject& from = qvx::IteratorOf(source);
    if (out == nullptr) {
      auto copy = std::make_unique<qvx::IteratorObject>();
      qvx::CopyPosition(*copy, from);
      out = qvx::Publish(std::move(copy));
      return;
    }
    auto* into = qvx::Resolve<qvx::IteratorObject>(out, qvx::Kind::Iterator);
    if (into == nullptr) throw Failure{"invalid destination iterator handle"};
    qvx::CopyPosition(*into, from);
  });
}

// The test producers are not logged and take no injected faults, like the
// rest of the test interface; their own failures are reported as calls' are.
QVX_exception_ QVX_TestMakeIntIterator(const QVX_Int32* values, int count, QVX_Iterator* result) {
  return qvx::Unlogged(__func__, [&] { qvx::MakeIterator(values, sizeof(QVX_Int32), count, result); });
}

QVX_exception_ QVX_TestMakeRecordIterator(const void* records, int element_size, int count, QVX_Iterator* result) {
  return qvx::Unlogged(__func__, [&] { qvx::MakeIterator(records, element_size, count, result); });
}

}  // extern "C"
