// The engine objects that stand for script objects, and how they are kept up
// to date with them.
//
// A script object crossing into the engine (an argument, a property or an
// element of something crossing, a script method's result) is given the
// engine object standing for it and is held for the engine; nothing of it is
// walked then. Its engine object's properties are made the script object's
// when the engine reads them (host_ops.object_read), at most once a round: a
// round begins with every call into the engine and with every return from
// script code, the moments the script may have changed its objects. After
// script code, the engine objects the running call has read already are
// brought up to date at once (each once), so that what the script let go of is
// released then. So an object is visited at most once a round, whatever the
// graph behind it (cycles, deep chains, objects in arrays in objects), a call
// costs what the engine reads and not the size of its arguments' graphs, and
// nothing recurses along a graph: an object the engine lets go of is settled
// after the one whose emptying let go of it, not inside it.
//
// When the outermost call ends, each object that crossed is held while the
// engine still refers to it, and otherwise left to the script with its engine
// object emptied, so that it keeps nothing alive.
//
// Except where the script side can tell cheaply that an object's properties
// are still those its engine object was made from (ScriptObjects::unchanged:
// the same names, and the same values by identity): then the engine object
// keeps its properties from call to call, and a read in a later round that
// finds the object unchanged converts nothing. Its properties refer to what
// the object's own properties refer to, no more: the engine objects of the
// objects among them, which counts as no use by the engine (token_in_use),
// so that they hold no script object; resources, which the engine object lets
// go of when the script's last reference to one goes (resource_gone); and
// strings and numbers. When the object goes, so do its engine object's
// properties. Such an engine object is brought up to date when next read, not
// at once after script code: it keeps nothing alive that the object does not.
//
// This part knows nothing of php: the script side (ScriptObjects) says how an
// object's properties become engine values and how it is kept alive.
#pragma once

#include "bridge.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vlm::php {

// What the script side noted of one property as it converted it: its name
// and its value, a number by its bits, anything counted by its identity
// (which the script side keeps valid while the mark is kept, or which the
// synchronisation checks: objects). The fields are the script side's to fill
// and read.
struct PropertyMark {
  const void* name = nullptr;
  uint64_t index = 0;
  uint64_t word = 0;  // the value's bits, or its identity
  uint64_t more = 0;  // a second word of identity
  uint32_t type = 0;
  uint32_t compare = 0;  // what of the value tells it apart (the script side's own numbers)
};

// An object's properties on their way to its engine object: each value holds
// one reference; a name points into `source`, what the script side keeps
// until the entries are stored (ScriptObjects::finished), or into `names`
// (names made for integer keys), which the script side reserves for all the
// names it will make before making the first, so that their texts stay in
// place.
struct PropertyEntries {
  std::vector<vlm_entry> entries;
  std::vector<std::string> names;
  void* source = nullptr;
  // Set by a script side that noted, as it converted them, what the
  // properties were (ScriptObjects::unchanged): a mark for each, in order;
  // the objects among the values, and the resources (as the script side
  // names them to resource_gone).
  bool marked = false;
  std::vector<PropertyMark> marks;
  std::vector<void*> objects;
  std::vector<const void*> resources;
};

// The script side of the objects crossing into the engine. Objects are its
// own pointers, alive while the engine holds them (hold).
class ScriptObjects {
 public:
  virtual ~ScriptObjects() = default;
  // The object's class name, valid while the object lives.
  virtual vlm_text class_name(void* object) = 0;
  // The object has a record from now on: when the script side frees it, it
  // calls ObjectSync::gone().
  virtual void watch(void* object) = 0;
  // One counted reference held for the engine, and letting go of it; true
  // when that was the object's last reference (its destructor may have run).
  virtual void hold(void* object) = 0;
  virtual bool let_go(void* object) = 0;
  // Appends the object's properties as they are now, objects among the values
  // crossing through ObjectSync::cross(). False when the object cannot be
  // brought up to date (an error is then pending on the script side); the
  // caller releases what was appended.
  virtual bool properties(void* object, PropertyEntries& out) = 0;
  // The entries are stored (or given up): what properties() kept goes.
  virtual void finished(PropertyEntries& out) { (void)out; }
  // Whether the object's properties are still those that properties() noted
  // in `marks` (entries.marked), objects among them compared by address;
  // false when it cannot tell. Runs no script code.
  virtual bool unchanged(void* object, const std::vector<PropertyMark>& marks) {
    (void)object;
    (void)marks;
    return false;
  }
  // Marks no longer needed: what they kept valid goes.
  virtual void forget(std::vector<PropertyMark>& marks) { marks.clear(); }
  // Reports what a bridge call that may have run engine destructors said;
  // false when the script cannot go on (a fatal error, a pending error).
  virtual bool report(vlm_outcome& outcome) = 0;
  // False once a fatal error has ended the script: no script code runs then.
  virtual bool running() = 0;
};

class ObjectSync {
 public:
  // What is known of an object that crossed (public for the calls that pass
  // objects in place, below).
  struct Record {
    vlm_val* twin = nullptr;  // the bridge's, kept by it for the request
    uint64_t serial = 0;      // never the same for two records
    uint64_t round = 0;       // the round its properties were made in; 0: not made since last emptied
    uint64_t visit = 0;       // the last pass over objects that took it
    bool touched = false;     // in touched_: crossed or read during the running outermost call
    bool held = false;        // one counted reference held for the engine
    bool listed = false;      // in held_
    bool filled = false;      // its engine object has properties
    bool busy = false;        // its engine object's properties are being made or emptied
    bool unused_later = false;  // the engine let go of it while busy
    // Its engine object keeps its properties from round to round: they were
    // made from what `marks` note, the objects among them by these records
    // (object, serial), the resources among them listed in by_resource_.
    // Cleared when they are found out of date (the marks stay until the
    // properties are made again or emptied).
    bool kept = false;
    uint64_t erased_seen = 0;  // records erased when the objects were last found to be theirs
    std::vector<PropertyMark> marks;
    std::vector<std::pair<void*, uint64_t>> objects;
    std::vector<const void*> resources;
  };

  ObjectSync(const vlm_bridge* const& bridge, ScriptObjects& objects) : bridge_(bridge), objects_(objects) {}
  ObjectSync(const ObjectSync&) = delete;
  ObjectSync& operator=(const ObjectSync&) = delete;

  // Around every call from the script side into the engine; a call begins a
  // round, and the outermost one settles what crossed when it ends.
  void enter() {
    ++depth_;
    ++round_;
  }
  void leave() {
    if (depth_ > 0) --depth_;
    if (depth_ == 0 && crossed_) settle();
  }
  int depth() const { return depth_; }

  // An object crossing into the engine: a new reference to the engine object
  // standing for it, or null when the engine has none for its class.
  vlm_val* cross(void* object);

  // For a call that passes objects without crossing them (vlm_in_place's
  // objects), the script keeping each alive meanwhile: the object's record,
  // whose `twin` is the engine object to pass, or null when it has none yet
  // (its class may be being looked up for it).
  Record* passing(void* object) const {
    Record* r = find(object);
    return r && r->twin ? r : nullptr;
  }
  // Once the call has entered (enter()): whether the object's engine object is
  // up to date for the call's round, made so if its kept properties are still
  // the object's (nothing converted); false leaves it to be made when read.
  bool up_to_date_for_call(void* object, Record& r) {
    if (r.round == round_) return r.filled;
    if (!r.kept || !r.filled || r.busy) return false;
    // Found changed, it is made again when read, without a second look.
    if ((!r.objects.empty() && r.erased_seen != records_.erased() && !objects_alive(r)) ||
        !objects_.unchanged(object, r.marks)) {
      r.kept = false;
      return false;
    }
    r.round = round_;
    return true;
  }
  // After such a call: the engine still refers to the object's engine object,
  // which holds the object from now on, as if it had crossed.
  void used_after_call(void* object);
  // The script's last reference to a resource went: engine objects whose
  // properties kept from an earlier round still hold it let go of them.
  void resource_gone(const void* resource);
  // Empties every engine object that has properties (at the request's end,
  // before the engine's values go).
  void empty_all();
  // The engine is about to read the properties of the object's engine object.
  void read(void* object);
  // Script code ran: a new round, and in the middle of a call the engine
  // objects the call has read are brought up to date.
  void script_ran();
  // Brings every engine object that has properties up to date (a resource's
  // last script reference went while engine objects may still hold it).
  void refresh_all();
  // The engine let go of its last reference to the object's engine object.
  void unused(void* object);
  // The script side freed the object.
  void gone(void* object);
  bool alive(void* object) const { return find(object) != nullptr; }
  // At the end of the outermost call (leave()).
  void settle();

  // At the request's end: answers every object with a record (their weak
  // links go next) and drops the records; the objects still held are handed
  // over afterwards (take_held), once the engine's request has ended.
  std::vector<void*> end_request();
  std::vector<void*> take_held();

  // What tests look at: how many times an object's properties were made, and
  // an object's state.
  uint64_t refreshes() const { return refreshes_; }
  bool holds(void* object) const;
  bool has_properties(void* object) const;
  // Whether the object's engine object keeps its properties from round to
  // round (ScriptObjects::unchanged tells when they are still the object's).
  bool keeps_properties(void* object) const;

 private:
  // The records by object: open addressing on the object's address, linear
  // probing, a removal moving back the entries after it. A record stays
  // where it is while others come and go (pointers to it are kept across
  // calls that may make records); one goes only with its object (gone) or
  // when no engine object can stand for it.
  class Records {
   public:
    Records() = default;
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
    ~Records() { clear(); }
    Record* find(void* object) const {
      if (slots_.empty()) return nullptr;
      for (size_t i = home(object);; i = (i + 1) & mask_) {
        if (slots_[i].object == object) return slots_[i].record;
        if (!slots_[i].object) return nullptr;
      }
    }
    Record* make(void* object);  // the object's record, made when it has none
    void erase(void* object);
    void clear();
    size_t size() const { return count_; }
    uint64_t erased() const { return erased_; }
    template <class F>
    void each(F&& f) const {
      for (const Slot& slot : slots_)
        if (slot.object) f(slot.object, *slot.record);
    }

   private:
    struct Slot {
      void* object = nullptr;
      Record* record = nullptr;
    };
    size_t home(const void* object) const {
      return (reinterpret_cast<uintptr_t>(object) * 0x9E3779B97F4A7C15ull >> 20) & mask_;
    }
    void grow();
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    size_t count_ = 0;
    uint64_t serials_ = 0;
    uint64_t erased_ = 0;  // records erased so far
  };

  Record* find(void* object) const { return records_.find(object); }
  void touch(void* object, Record& r);
  void hold(void* object, Record& r);
  // Whether the engine object's kept properties are still the object's.
  bool up_to_date(void* object, Record& r);
  // Whether the objects among them are still those they were made from.
  bool objects_alive(Record& r);
  bool refresh(void* object, Record* r);
  // Takes the marks of properties just stored: false when they cannot be
  // kept (an object among them has no record).
  bool keep(void* object, Record& r, PropertyEntries& props);
  // Drops what the record notes of its kept properties, and the listing of
  // the resources among them.
  void drop_marks(void* object, Record& r);
  void unlist(void* object, Record& r);
  // Room for an object's properties on their way, taken for one refresh and
  // kept for the next (refreshes nest: script code may run in one).
  class Entries {
   public:
    explicit Entries(ObjectSync& sync) : sync_(sync) {}
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    ~Entries();
    PropertyEntries& get();

   private:
    ObjectSync& sync_;
    std::unique_ptr<PropertyEntries> taken_;
  };
  // Engine objects of objects that went, emptied once no emptying or making
  // of properties is running (engine_work_).
  void clear_orphans();
  // Refreshes each object of the list that has properties and is not up to
  // date, once; stops at the first failure.
  void refresh_each(const std::vector<void*>& objects);
  // Empties the engine object (what its properties held is released).
  void empty(void* object, Record& r, vlm_outcome& outcome);
  void let_go_unused(void* object);
  // Drops from held_ the objects no longer held.
  void compact_held();

  const vlm_bridge* const& bridge_;
  ScriptObjects& objects_;
  Records records_;  // every object that crossed and still lives
  std::vector<void*> touched_;
  // The held objects, and some let go of since the last settling (their
  // records say which).
  std::vector<void*> held_;
  std::vector<void*> leftover_;  // held when the request ended
  std::vector<void*> unused_;    // objects the engine let go of, settled in turn
  // Objects with kept properties, by each resource those hold.
  std::unordered_map<const void*, std::vector<void*>> by_resource_;
  std::vector<vlm_val*> orphans_;  // engine objects of objects that went, to be emptied
  std::vector<std::unique_ptr<PropertyEntries>> spare_;  // room for Entries
  int engine_work_ = 0;            // bridge calls making or emptying properties running
  int depth_ = 0;
  uint64_t round_ = 1;
  uint64_t visits_ = 0;
  uint64_t refreshes_ = 0;
  bool crossed_ = false;     // an object crossed or was read since the outermost call began
  bool refreshing_ = false;  // refresh_each() running: no pass inside another
  bool settling_unused_ = false;
};

}  // namespace vlm::php
