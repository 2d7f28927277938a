#include "object_sync.h"

#include <algorithm>

namespace vlm::php {

ObjectSync::Record* ObjectSync::Records::make(void* object) {
  if (Record* found = find(object)) return found;
  if ((count_ + 1) * 4 > slots_.size() * 3) grow();
  size_t i = home(object);
  while (slots_[i].object) i = (i + 1) & mask_;
  slots_[i] = Slot{object, new Record};
  slots_[i].record->serial = ++serials_;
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
  ++erased_;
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
  ++erased_;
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

void ObjectSync::used_after_call(void* object) {
  Record* r = find(object);
  if (!r) return;
  touch(object, *r);
  hold(object, *r);
}

void ObjectSync::read(void* object) {
  Record* r = find(object);
  if (!r || r->round == round_ || r->busy || !objects_.running()) return;
  if (up_to_date(object, *r)) {
    r->round = round_;
    return;
  }
  refresh(object, r);
}

bool ObjectSync::up_to_date(void* object, Record& r) {
  if (!r.kept || !r.filled) return false;
  if (!r.objects.empty() && r.erased_seen != records_.erased() && !objects_alive(r)) return false;
  return objects_.unchanged(object, r.marks);
}

bool ObjectSync::objects_alive(Record& r) {
  // An object among the values is the same while its record is: a record
  // goes with its object, and an object made later at the same address has
  // another. While no record has gone, each still is (erased_seen).
  for (const auto& [linked, serial] : r.objects) {
    const Record* l = find(linked);
    if (!l || l->serial != serial) return false;
  }
  r.erased_seen = records_.erased();
  return true;
}

bool ObjectSync::keep(void* object, Record& r, PropertyEntries& props) {
  r.objects.clear();
  bool found_all = props.marked;
  for (size_t i = 0; found_all && i < props.objects.size(); ++i) {
    const Record* l = find(props.objects[i]);
    if (l)
      r.objects.emplace_back(props.objects[i], l->serial);
    else
      found_all = false;
  }
  if (!found_all) {
    drop_marks(object, r);
    return false;
  }
  r.erased_seen = records_.erased();
  r.marks.swap(props.marks);
  // The resources listed for the object change only when they do (the
  // usual change is of another property).
  std::vector<const void*>& now = props.resources;
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  if (now != r.resources) {
    unlist(object, r);
    r.resources.swap(now);
    for (const void* resource : r.resources) by_resource_[resource].push_back(object);
  }
  r.kept = true;
  return true;
}

void ObjectSync::unlist(void* object, Record& r) {
  for (const void* resource : r.resources) {
    auto found = by_resource_.find(resource);
    if (found == by_resource_.end()) continue;
    std::vector<void*>& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    if (list.empty()) by_resource_.erase(found);
  }
  r.resources.clear();
}

void ObjectSync::drop_marks(void* object, Record& r) {
  unlist(object, r);
  r.objects.clear();
  if (!r.marks.empty()) objects_.forget(r.marks);
  r.kept = false;
}

PropertyEntries& ObjectSync::Entries::get() {
  if (sync_.spare_.empty()) {
    taken_ = std::make_unique<PropertyEntries>();
  } else {
    taken_ = std::move(sync_.spare_.back());
    sync_.spare_.pop_back();
  }
  return *taken_;
}

ObjectSync::Entries::~Entries() {
  if (!taken_) return;
  // The room stays for the next object, unless a large one took much.
  PropertyEntries& e = *taken_;
  if (e.entries.capacity() > 256) {
    sync_.spare_.clear();
    return;
  }
  e.entries.clear();
  e.names.clear();
  e.source = nullptr;
  e.marked = false;
  e.marks.clear();
  e.objects.clear();
  e.resources.clear();
  sync_.spare_.push_back(std::move(taken_));
}

void ObjectSync::clear_orphans() {
  if (engine_work_ || orphans_.empty()) return;
  // Emptying one may let go of objects that go in turn: they join the list.
  ++engine_work_;
  for (size_t i = 0; i < orphans_.size(); ++i) {
    vlm_outcome outcome{};
    bridge_->object_sync(orphans_[i], 0, nullptr, &outcome);
    objects_.report(outcome);
  }
  orphans_.clear();
  --engine_work_;
}

bool ObjectSync::refresh(void* object, Record* r) {
  // Marked first: a read while the properties convert takes the table as it
  // is, and a new round meanwhile leaves the object to be made again.
  r->round = round_;
  r->busy = true;
  ++refreshes_;
  touch(object, *r);
  vlm_val* twin = r->twin;
  Entries entries(*this);
  PropertyEntries& props = entries.get();
  const bool converted = objects_.properties(object, props);
  // Script code that ran meanwhile may have freed an object the engine reads
  // without holding it.
  r = find(object);
  if (!converted || !r) {
    if (r) {
      r->busy = false;
      drop_marks(object, *r);
    }
    objects_.finished(props);
    objects_.forget(props.marks);
    for (const vlm_entry& entry : props.entries) {
      vlm_outcome outcome{};
      bridge_->release(entry.value, &outcome);
      objects_.report(outcome);
    }
    return false;
  }
  // What was kept of the properties before is replaced now; the resources
  // they held stay listed until the new ones are known (keep).
  std::vector<PropertyMark> before;
  before.swap(r->marks);
  r->kept = false;
  vlm_outcome outcome{};
  ++engine_work_;
  bridge_->object_sync(twin, static_cast<uint32_t>(props.entries.size()), props.entries.data(), &outcome);
  --engine_work_;
  objects_.finished(props);
  bool unused_now = false;
  if ((r = find(object))) {
    r->busy = false;
    r->filled = true;
    unused_now = r->unused_later;
    r->unused_later = false;
    keep(object, *r, props);
  }
  objects_.forget(before);
  objects_.forget(props.marks);
  clear_orphans();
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
    if (up_to_date(object, *r)) {
      r->round = round_;
      continue;
    }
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
  drop_marks(object, r);
  // An engine object whose properties were never made has none: the engine
  // writes properties only after reading them.
  if (!r.filled) return;
  r.filled = false;
  r.busy = true;
  ++engine_work_;
  bridge_->token_clear(object, &outcome);
  --engine_work_;
  if (Record* still = find(object)) still->busy = false;
  clear_orphans();
}

void ObjectSync::resource_gone(const void* resource) {
  auto found = by_resource_.find(resource);
  if (found == by_resource_.end()) return;
  // The script's objects no longer hold it: the kept properties that do are
  // out of date, and made again when next read.
  std::vector<void*> holders;
  holders.swap(found->second);
  by_resource_.erase(found);
  for (void* object : holders) {
    Record* r = find(object);
    if (!r || !r->filled || r->busy) continue;
    vlm_outcome outcome{};
    empty(object, *r, outcome);
    if (!objects_.report(outcome)) break;
  }
}

void ObjectSync::empty_all() {
  std::vector<void*> filled;
  records_.each([&](void* object, const Record& r) {
    if (r.filled) filled.push_back(object);
  });
  for (void* object : filled) {
    Record* r = find(object);
    if (!r || !r->filled || r->busy) continue;
    vlm_outcome outcome{};
    empty(object, *r, outcome);
    objects_.report(outcome);
  }
}

void ObjectSync::unused(void* object) {
  // Only an object held for the engine has anything to let go of.
  const Record* r = find(object);
  if (!r || !r->held) return;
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
  // nothing alive (kept properties refer only to what the object's own
  // properties do), and the script alone decides when the object goes, which
  // may be now, its destructor running in the middle of the engine's work (as
  // in the engine).
  r->held = false;
  if (!r->kept) {
    vlm_outcome outcome{};
    empty(object, *r, outcome);
    objects_.report(outcome);
  }
  // Only the last reference runs script code (the destructor).
  if (objects_.let_go(object)) script_ran();
}

void ObjectSync::gone(void* object) {
  // A held object goes only when the request's end drops the weak links
  // (end_request): it stays held, to be let go of then.
  //
  // Its engine object's properties go with it, as the object's own do (the
  // script side tells before it releases them); at once, unless properties
  // are being made or emptied meanwhile.
  if (Record* r = find(object)) {
    drop_marks(object, *r);
    if (r->filled) orphans_.push_back(r->twin);
  }
  records_.erase(object);
  bridge_->forget_token(object);
  clear_orphans();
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
    if (!r->filled || r->busy || r->kept) continue;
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
  records_.each([&](void* object, Record& record) {
    objects_.forget(record.marks);
    watched.push_back(object);
    if (record.held) leftover_.push_back(object);
  });
  records_.clear();
  touched_.clear();
  held_.clear();
  unused_.clear();
  by_resource_.clear();
  orphans_.clear();
  engine_work_ = 0;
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

bool ObjectSync::keeps_properties(void* object) const {
  const Record* r = find(object);
  return r && r->kept;
}

}  // namespace vlm::php
