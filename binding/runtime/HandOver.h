// The filter hand-over, for every class that takes or returns a
// korvane::Filters::Filter by value, and the keep-alive of objects that work
// through a filter resource. Declare.h includes this at its end, so a
// binding file only declares:
//
//   c.add(overloaded<"new_FlateEncode", Ctor<FlateEncode, Filter>, ...>());   // a filter taken by value
//   c.add(method<"Filter_ReleaseAttachedFilter", &Filter::ReleaseAttachedFilter>());  // a filter result
//   c.add(flat<"FilterReader_AttachFilter", Holding<Method<&FilterReader::AttachFilter>, 0, 1>>());
//
// Taken by value: the script's filter object hands its ownership to a local
// filter by moving assignment once every argument has passed its checks, and
// the by-value parameter takes it on from there by moving copy. The script's
// resource is a view from then on, whatever the call does; whether the
// filter lives on with the core, with a chain, or is released when the call
// ends is the class layer's pattern (consume, attach, use for the call).
//
// Returned by value: the result moves into a local filter by moving
// assignment and from there into a new heap filter, whose resource owns it
// (newobject 1); the filter inside owns its core filter exactly when the
// method's result did.
#pragma once

#include "Headers/Filters/Filter.h"
#include "binding/runtime/Declare.h"

#include <optional>

namespace vlm {

template <>
struct Arg<korvane::Filters::Filter> : ObjectArg<Wrapped<korvane::Filters::Filter>::slot, HeldObject::Required> {
  using Filter = korvane::Filters::Filter;
  std::optional<Filter> local;
  void make() {
    local.emplace();
    *local = *static_cast<Filter*>(address);
  }
  Filter get() { return *local; }
};

template <>
struct Result<korvane::Filters::Filter> {
  static bool put(zval* rv, korvane::Filters::Filter& result) {
    korvane::Filters::Filter local;
    local = result;
    return put_owned(rv, local);
  }
};

// A variant whose success makes one resource hold another alive: `Holder`
// is the slot of the holding argument, or -1 for the new resource the call
// returns; `Held` the slot of the argument it then holds (in place of any it
// held before, under the same `Key`). A call that throws changes nothing.
template <class V, int Holder, int Held, int Key = 0>
struct Holding : V {
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    zval* const pending = executor_globals.exception;
    if (!V::invoke(declared, slots, rv)) return false;
    if (executor_globals.exception != pending) return true;
    hold_resource(Holder < 0 ? rv : *slots[Holder], *slots[Held], Key);
    return true;
  }
};

}  // namespace vlm
