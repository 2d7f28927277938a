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
// This part knows nothing of php: the script side (ScriptObjects) says how an
// object's properties become engine values and how it is kept alive.
#pragma once

#include "bridge.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlm::php {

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
  // Reports what a bridge call that may have run engine destructors said;
  // false when the script cannot go on (a fatal error, a pending error).
  virtual bool report(vlm_outcome& outcome) = 0;
  // False once a fatal error has ended the script: no script code runs then.
  virtual bool running() = 0;
};

class ObjectSync {
 public:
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

 private:
  struct Record {
    vlm_val* twin = nullptr;  // the bridge's, kept by it for the request
    uint64_t round = 0;       // the round its properties were made in; 0: not made since last emptied
    uint64_t visit = 0;       // the last pass over objects that took it
    bool touched = false;     // in touched_: crossed or read during the running outermost call
    bool held = false;        // one counted reference held for the engine
    bool listed = false;      // in held_
    bool filled = false;      // its engine object has properties
    bool busy = false;        // its engine object's properties are being made or emptied
    bool unused_later = false;  // the engine let go of it while busy
  };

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
  };

  Record* find(void* object) const { return records_.find(object); }
  void touch(void* object, Record& r);
  void hold(void* object, Record& r);
  bool refresh(void* object, Record* r);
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
  int depth_ = 0;
  uint64_t round_ = 1;
  uint64_t visits_ = 0;
  uint64_t refreshes_ = 0;
  bool crossed_ = false;     // an object crossed or was read since the outermost call began
  bool refreshing_ = false;  // refresh_each() running: no pass inside another
  bool settling_unused_ = false;
};

}  // namespace vlm::php
