#include "object_sync.h"

namespace vlm::php {

ObjectSync::Record* ObjectSync::Records::make(void* object) {
  if (Record* found = find(object)) return found;
  if ((count_ + 1) * 4 > slots_.size() * 3) grow();
  size_t i = home(object);
  while (slots_[i].object) i = (i + 1) & mask_;
  slots_[i] = Slot{object, new Record};
  ++count_;
  return slots_[i].record;
}

void ObjectSync::Records::erase(void* object) {
  if (slots_.empty()) return;
  size_t i = home(object);
  while (slots_[i].object != object) {
    if (!slots_[i].object) return;
    i = (i + 1) & mask_;
  }
  delete slots_[i].record;
  // Entries after the hole that would no longer be found move into it.
  for (size_t j = (i + 1) & mask_; slots_[j].object; j = (j + 1) & mask_) {
    size_t h = home(slots_[j].object);
    if (((j - h) & mask_) >= ((j - i) & mask_)) {
      slots_[i] = slots_[j];
      i = j;
    }
  }
  slots_[i] = Slot{};
  --count_;
}

void ObjectSync::Records::clear() {
  for (Slot& slot : slots_) delete slot.record;
  slots_.clear();
  mask_ = 0;
  count_ = 0;
}

void ObjectSync::Records::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  mask_ = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.object) continue;
    size_t i = home(slot.object);
    while (slots_[i].object) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
}

void ObjectSync::touch(void* object, Record& r) {
  crossed_ = true;
  if (r.touched) return;
  r.touched = true;
  touched_.push_back(object);
}

void ObjectSync::hold(void* object, Record& r) {
  if (r.held) return;
  r.held = true;
  if (!r.listed) {
    r.listed = true;
    held_.push_back(object);
  }
  objects_.hold(object);
}

vlm_val* ObjectSync::cross(void* object) {
  Record* r = records_.make(object);
  if (!r->twin) {
    int made = 0;
    vlm_val* twin = bridge_->object_for_token(object, objects_.class_name(object), &made);
    // Finding the class may have run script code, which may have passed the
    // same object meanwhile.
    if (!twin) {
      if (!r->twin) records_.erase(object);
      return nullptr;
    }
    if (!r->twin) {
      r->twin = twin;
      objects_.watch(object);
    }
  }
  touch(object, *r);
  hold(object, *r);
  return bridge_->copy(r->twin);
}

void ObjectSync::read(void* object) {
  Record* r = find(object);
  if (!r || r->round == round_ || r->busy || !objects_.running()) return;
  refresh(object, r);
}

bool ObjectSync::refresh(void* object, Record* r) {
  // Marked first: a read while the properties convert takes the table as it
  // is, and a new round meanwhile leaves the object to be made again.
  r->round = round_;
  r->busy = true;
  ++refreshes_;
  touch(object, *r);
  vlm_val* twin = r->twin;
  PropertyEntries props;
  const bool converted = objects_.properties(object, props);
  // Script code that ran meanwhile may have freed an object the engine reads
  // without holding it.
  r = find(object);
  if (!converted || !r) {
    if (r) r->busy = false;
    objects_.finished(props);
    for (const vlm_entry& entry : props.entries) {
      vlm_outcome outcome{};
      bridge_->release(entry.value, &outcome);
      objects_.report(outcome);
    }
    return false;
  }
  vlm_outcome outcome{};
  bridge_->object_sync(twin, static_cast<uint32_t>(props.entries.size()), props.entries.data(), &outcome);
  objects_.finished(props);
  bool unused_now = false;
  if ((r = find(object))) {
    r->busy = false;
    r->filled = true;
    unused_now = r->unused_later;
    r->unused_later = false;
  }
  const bool ok = objects_.report(outcome);
  if (unused_now && !bridge_->token_in_use(object)) unused(object);
  return ok;
}

void ObjectSync::refresh_each(const std::vector<void*>& objects) {
  if (refreshing_ || !objects_.running()) return;
  refreshing_ = true;
  const uint64_t visit = ++visits_;
  for (void* object : objects) {
    Record* r = find(object);
    if (!r || r->visit == visit) continue;
    r->visit = visit;
    if (!r->filled || r->busy || r->round == round_) continue;
    if (!refresh(object, r)) break;
  }
  refreshing_ = false;
}

void ObjectSync::script_ran() {
  ++round_;
  if (depth_ == 0 || touched_.empty()) return;
  refresh_each(std::vector<void*>(touched_));
}

void ObjectSync::refresh_all() {
  ++round_;
  std::vector<void*> objects(touched_);
  objects.insert(objects.end(), held_.begin(), held_.end());
  refresh_each(objects);
}

void ObjectSync::empty(void* object, Record& r, vlm_outcome& outcome) {
  outcome = vlm_outcome{};
  r.round = 0;
  // An engine object whose properties were never made has none: the engine
  // writes properties only after reading them.
  if (!r.filled) return;
  r.filled = false;
  r.busy = true;
  bridge_->token_clear(object, &outcome);
  if (Record* still = find(object)) still->busy = false;
}

void ObjectSync::unused(void* object) {
  // Emptying an engine object may let go of the engine objects its properties
  // held: they wait their turn here, so that a chain of any length is settled
  // one link after another.
  unused_.push_back(object);
  if (settling_unused_) return;
  settling_unused_ = true;
  for (size_t i = 0; i < unused_.size(); ++i) let_go_unused(unused_[i]);
  unused_.clear();
  settling_unused_ = false;
}

void ObjectSync::let_go_unused(void* object) {
  Record* r = find(object);
  if (!r || !r->held) return;
  if (r->busy) {
    // Its properties are being made: settled once they are.
    r->unused_later = true;
    return;
  }
  // The engine no longer refers to the object: its engine object keeps
  // nothing alive, and the script alone decides when the object goes, which
  // may be now, its destructor running in the middle of the engine's work (as
  // in the engine).
  r->held = false;
  vlm_outcome outcome{};
  empty(object, *r, outcome);
  objects_.report(outcome);
  // Only the last reference runs script code (the destructor).
  if (objects_.let_go(object)) script_ran();
}

void ObjectSync::gone(void* object) {
  // A held object goes only when the request's end drops the weak links
  // (end_request): it stays held, to be let go of then.
  records_.erase(object);
  bridge_->forget_token(object);
}

void ObjectSync::settle() {
  // Each object that crossed or is held: held while the engine refers to it,
  // else left to the script with nothing kept on the engine's side. Held
  // objects that nothing crossed with since are settled already (the engine
  // tells when it lets go of one), and are looked at again all the same.
  std::vector<void*> objects;
  objects.swap(touched_);
  crossed_ = false;
  const size_t crossed = objects.size();
  objects.insert(objects.end(), held_.begin(), held_.end());
  // Their engine objects are emptied first: what they hold of one another (a
  // cycle) would keep each of them in use. One the engine still refers to is
  // made again when the engine next reads it.
  uint64_t visit = ++visits_;
  for (void* object : objects) {
    Record* r = find(object);
    if (!r || r->visit == visit) continue;
    r->visit = visit;
    // One that crosses again from here on belongs to the next settling.
    r->touched = false;
    if (!r->filled || r->busy) continue;
    vlm_outcome outcome{};
    empty(object, *r, outcome);
    objects_.report(outcome);
  }
  visit = ++visits_;
  for (void* object : objects) {
    Record* r = find(object);
    if (!r || r->visit == visit) continue;
    r->visit = visit;
    if (bridge_->token_in_use(object)) {
      hold(object, *r);
      continue;
    }
    if (r->busy) {
      // Its properties are being made by a call further out: settled with it.
      touch(object, *r);
      continue;
    }
    if (!r->held) continue;
    r->held = false;
    if (objects_.let_go(object)) script_ran();
  }
  compact_held();
  // The list's room serves the next call.
  if (touched_.empty()) {
    objects.resize(0);
    if (objects.capacity() > crossed * 4 + 64) objects.shrink_to_fit();
    touched_.swap(objects);
  }
}

void ObjectSync::compact_held() {
  const uint64_t visit = ++visits_;
  size_t kept = 0;
  for (void* object : held_) {
    Record* r = find(object);
    if (!r || r->visit == visit) continue;
    r->visit = visit;
    if (!r->held) {
      r->listed = false;
      continue;
    }
    held_[kept++] = object;
  }
  held_.resize(kept);
}

std::vector<void*> ObjectSync::end_request() {
  std::vector<void*> watched;
  watched.reserve(records_.size());
  records_.each([&](void* object, const Record& record) {
    watched.push_back(object);
    if (record.held) leftover_.push_back(object);
  });
  records_.clear();
  touched_.clear();
  held_.clear();
  unused_.clear();
  crossed_ = false;
  depth_ = 0;
  return watched;
}

std::vector<void*> ObjectSync::take_held() {
  std::vector<void*> out;
  out.swap(leftover_);
  return out;
}

bool ObjectSync::holds(void* object) const {
  const Record* r = find(object);
  return r && r->held;
}

bool ObjectSync::has_properties(void* object) const {
  const Record* r = find(object);
  return r && r->filled;
}

}  // namespace vlm::php
