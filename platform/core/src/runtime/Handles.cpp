/*
 * Resolves opaque tokens to objects through one mutex-guarded table and tracks which handle owns
 * which. Adding packs the kind and a fresh serial into a token, lookups compare magic byte and
 * kind before the table is searched, and releasing takes a whole ownership tree out under the lock
 * but destroys its objects after unlocking. An index by kind and key sits beside the table, and
 * both must change together, as must the owned lists and the per-kind counts. AddLocked and Detach
 * expect the caller to hold the mutex.
 */
#include "Handles.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace qvx {

// The cases are expanded from QVX_HANDLE_KINDS, so a kind added to that list gets its name here
// and in KindByName without further edits.
const char* KindName(Kind kind) {
  switch (kind) {
#define QVX_KIND_NAME(name, value) \
  case Kind::name:                 \
    return #name;
    QVX_HANDLE_KINDS(QVX_KIND_NAME)
#undef QVX_KIND_NAME
  }
  return "?";
}

bool KindByName(std::string_view name, Kind& kind) {
#define QVX_KIND_MATCH(entry, value) \
  if (name == #entry) {              \
    kind = Kind::entry;              \
    return true;                     \
  }
  QVX_HANDLE_KINDS(QVX_KIND_MATCH)
#undef QVX_KIND_MATCH
  return false;
}

Registry& Registry::Instance() {
  // Never destroyed: handles may still be released by static destructors of
  // the host after this library's own statics are gone.
  static Registry* registry = new Registry();
  return *registry;
}

std::uint64_t Registry::Add(Kind kind, std::unique_ptr<Object> object, std::uint64_t owner) {
  std::lock_guard lock(mutex_);
  return AddLocked(kind, std::move(object), owner, nullptr);
}

std::uint64_t Registry::AddLocked(Kind kind, std::unique_ptr<Object> object, std::uint64_t owner,
                                  const void* key) {
  // Pack keeps only 48 bits of the serial, so counting past the mask would wrap to 0 and then
  // repeat old tokens.
  if (next_serial_ > token::kSerialMask) throw std::bad_alloc();  // serials exhausted
  Slot* parent = nullptr;
  if (owner != 0) {
    auto found = slots_.find(owner);
    // An owner that is gone would leave the new handle without anyone to
    // release it; the callers check their owner first, so this is a bug.
    if (found == slots_.end()) throw std::logic_error("owner handle is not live");
    parent = &found->second;
  }
  // Kind UString (2) with serial 1 gives 0x5102000000000001.
  const std::uint64_t value = token::Pack(kind, next_serial_);
  // Reserve every container slot before changing anything, so a failed
  // allocation leaves the table as it was.
  if (parent) parent->owned.reserve(parent->owned.size() + 1);
  // A rehash here leaves parent valid, because unordered_map does not move its elements.
  auto [slot, inserted] = slots_.try_emplace(value);
  (void)inserted;
  try {
    if (key) interned_.emplace(std::pair{kind, reinterpret_cast<std::uintptr_t>(key)}, value);
  } catch (...) {
    slots_.erase(slot);
    throw;
  }
  // Nothing from here on can throw: the index entry exists and the parent's list has room, so a
  // serial is used up only by a handle that was really made.
  ++next_serial_;
  slot->second.kind = kind;
  slot->second.object = std::move(object);
  slot->second.owner = owner;
  slot->second.key = key;
  if (parent) parent->owned.push_back(value);
  KindCounts& counts = CountsOf(kind);
  ++counts.live;
  ++counts.created;
  return value;
}

Object* Registry::Find(std::uint64_t value, Kind kind) {
  if (!token::HasMagic(value) || token::KindOf(value) != kind) return nullptr;
  std::lock_guard lock(mutex_);
  auto found = slots_.find(value);
  if (found == slots_.end() || found->second.kind != kind) return nullptr;
  return found->second.object.get();
}

// Recurses children first: if D owns A and B, and A owns C, doomed receives C, A, B, D. An unknown
// token is ignored.
void Registry::Detach(std::uint64_t value, std::vector<std::unique_ptr<Object>>& doomed) {
  auto found = slots_.find(value);
  if (found == slots_.end()) return;
  // Moved out before the erase, since the owned list is still needed once the table entry is gone.
  Slot slot = std::move(found->second);
  slots_.erase(found);
  if (slot.key) interned_.erase({slot.kind, reinterpret_cast<std::uintptr_t>(slot.key)});
  KindCounts& counts = CountsOf(slot.kind);
  --counts.live;
  ++counts.released;
  // Owned handles first, so that a document's objects are gone before it.
  for (std::uint64_t child : slot.owned) Detach(child, doomed);
  doomed.push_back(std::move(slot.object));
}

bool Registry::Release(std::uint64_t value, Kind kind) {
  std::vector<std::unique_ptr<Object>> doomed;
  {
    std::lock_guard lock(mutex_);
    if (!token::HasMagic(value) || token::KindOf(value) != kind) return false;
    auto found = slots_.find(value);
    if (found == slots_.end() || found->second.kind != kind) return false;
    // The owner stays live, so its list must forget this token. Handles below need no such step,
    // as their owner's list goes with its slot.
    if (std::uint64_t owner = found->second.owner) {
      auto parent = slots_.find(owner);
      if (parent != slots_.end()) std::erase(parent->second.owned, value);
    }
    Detach(value, doomed);
  }
  // Destroyed outside the lock, owned objects first.
  for (std::unique_ptr<Object>& object : doomed) object.reset();
  return true;
}

bool Registry::Rekey(std::uint64_t value, Kind kind, const void* key, std::uint64_t owner) {
  std::lock_guard lock(mutex_);
  if (!token::HasMagic(value) || token::KindOf(value) != kind) return false;
  auto found = slots_.find(value);
  if (found == slots_.end() || found->second.kind != kind) return false;
  Slot& slot = found->second;
  const std::pair<Kind, std::uintptr_t> new_key{kind, reinterpret_cast<std::uintptr_t>(key)};
  if (key && interned_.count(new_key)) return false;
  Slot* parent = nullptr;
  if (owner != 0) {
    auto holder = slots_.find(owner);
    if (holder == slots_.end()) return false;
    parent = &holder->second;
    parent->owned.reserve(parent->owned.size() + 1);
  }
  // The new key goes in before the old one comes out: emplace may run out of memory, and up to
  // this point no key or owner has changed.
  if (key) interned_.emplace(new_key, value);
  if (slot.key) interned_.erase({kind, reinterpret_cast<std::uintptr_t>(slot.key)});
  if (slot.owner != 0)
    if (auto old = slots_.find(slot.owner); old != slots_.end()) std::erase(old->second.owned, value);
  slot.key = key;
  slot.owner = owner;
  if (parent) parent->owned.push_back(value);
  return true;
}

KindCounts Registry::Counts(Kind kind) {
  std::lock_guard lock(mutex_);
  return CountsOf(kind);
}

void Registry::ResetTotals() {
  std::lock_guard lock(mutex_);
  // The live figure is kept, because handles still out will decrement it when they are released.
  for (KindCounts& counts : counts_) {
    counts.created = 0;
    counts.released = 0;
  }
}

}  // namespace qvx
