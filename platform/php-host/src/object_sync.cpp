#include "object_sync.h"

namespace vlm::php {

void ObjectSync::touch(void* object, Record& r) {
  crossed_ = true;
  if (r.touched) return;
  r.touched = true;
  touched_.push_back(object);
}

vlm_val* ObjectSync::cross(void* object) {
  Record* r = &records_[object];
  if (!r->twin) {
    int made = 0;
    vlm_val* twin = bridge_->object_for_token(object, objects_.class_name(object), &made);
    // Finding the class may have run script code, which may have passed the
    // same object meanwhile: the record is looked up again.
    r = find(object);
    if (!twin) {
      if (r && !r->twin) records_.erase(object);
      return nullptr;
    }
    if (!r) r = &records_[object];
    if (!r->twin) {
      r->twin = twin;
      objects_.watch(object);
    }
  }
  touch(object, *r);
  if (!r->held) {
    r->held = true;
    held_.insert(object);
    objects_.hold(object);
  }
  return bridge_->copy(r->twin);
}

void ObjectSync::read(void* object) {
  Record* r = find(object);
  if (!r || r->round == round_ || r->busy || !objects_.running()) return;
  refresh(object);
}

bool ObjectSync::refresh(void* object) {
  Record* r = find(object);
  if (!r) return true;
  // Marked first: a read while the properties convert takes the table as it is.
  r->round = round_;
  r->busy = true;
  ++refreshes_;
  touch(object, *r);
  vlm_val* twin = r->twin;
  PropertyEntries props;
  const bool converted = objects_.properties(object, props);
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
  r = find(object);
  bool unused_now = false;
  if (r) {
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
    if (!refresh(object)) break;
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
  r.filled = false;
  r.round = 0;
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
  while (!unused_.empty()) {
    void* next = unused_.front();
    unused_.pop_front();
    let_go_unused(next);
  }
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
  held_.erase(object);
  vlm_outcome outcome{};
  empty(object, *r, outcome);
  objects_.report(outcome);
  // Only the last reference runs script code (the destructor).
  if (objects_.let_go(object)) script_ran();
}

void ObjectSync::gone(void* object) {
  // A held object goes only when the request's end drops the weak links
  // first (end_request): it stays held, to be let go of then.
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
  for (void* object : objects)
    if (Record* r = find(object)) r->touched = false;
  objects.insert(objects.end(), held_.begin(), held_.end());
  const uint64_t visit = ++visits_;
  for (void* object : objects) {
    Record* r = find(object);
    if (!r || r->visit == visit) continue;
    r->visit = visit;
    if (bridge_->token_in_use(object)) {
      if (!r->held) {
        r->held = true;
        held_.insert(object);
        objects_.hold(object);
      }
      continue;
    }
    if (r->busy) {
      // Its properties are being made by a call further out: settled with it.
      touch(object, *r);
      continue;
    }
    const bool was_held = r->held;
    if (was_held) {
      r->held = false;
      held_.erase(object);
    }
    vlm_outcome outcome{};
    empty(object, *r, outcome);
    const bool last = was_held && objects_.let_go(object);
    objects_.report(outcome);
    if (last) script_ran();
  }
}

std::vector<void*> ObjectSync::watched() const {
  std::vector<void*> out;
  out.reserve(records_.size());
  for (const auto& [object, record] : records_) out.push_back(object);
  return out;
}

void ObjectSync::end_request() {
  records_.clear();
  touched_.clear();
  unused_.clear();
  crossed_ = false;
  depth_ = 0;
}

std::vector<void*> ObjectSync::take_held() {
  std::vector<void*> out(held_.begin(), held_.end());
  held_.clear();
  return out;
}

bool ObjectSync::holds(void* object) const {
  auto found = records_.find(object);
  return found != records_.end() && found->second.held;
}

bool ObjectSync::has_properties(void* object) const {
  auto found = records_.find(object);
  return found != records_.end() && found->second.filled;
}

}  // namespace vlm::php
