// korvane::PDF::PageSet: sets of page numbers from single pages and ranges.
#include "Headers/PDF/PageSet.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::PageSet;

namespace {
void add_range_all(PageSet& set, int first, int last) { set.AddRange(first, last, PageSet::e_all); }

// A handle taken from a box becomes a handle of its own for the same core
// set, so that the set that still owns the boxed handle and this one never
// release one handle twice.
QVX_PageSet own_share(QVX_PageSet boxed) {
  QVX_PageSet own = nullptr;
  korvane::Check(QVX_PageSetShare(boxed, &own));
  return own;
}

// new_pageset(box): a new set with a handle of its own.
struct FromBox {
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return Arg<QVX_PageSet>::kind(*slots[0]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Arg<QVX_PageSet> box;
    if (!box.load(declared, 1, slots[0]) || !box.resolve(declared, 1)) return false;
    return guarded([&] {
      auto* set = new PageSet(own_share(box.get()));
      if (ret_object(rv, set, Wrapped<PageSet>::slot, 1)) return true;
      delete set;
      return false;
    });
  }
};

// pageset_mp_impl_set: the set takes a handle of its own for the boxed set
// and lets go of the one it held, which it owned.
void set_impl(PageSet& set, QVX_PageSet boxed) {
  QVX_PageSet own = own_share(boxed);
  QVX_PageSet old = set.mp_impl;
  set.mp_impl = own;
  if (old) QVX_PageSetDestroy(old);
}
}  // namespace

VLM_CLASS(PageSet) {
  c.add(overloaded<"new_PageSet", Ctor<PageSet>, FromBox, Ctor<PageSet, int>, Ctor<PageSet, int, int>,
                   Ctor<PageSet, int, int, PageSet::Filter>>());
  c.add(method<"PageSet_AddPage", &PageSet::AddPage>());
  c.add(overloaded<"PageSet_AddRange", SelfFunction<&add_range_all>, Method<&PageSet::AddRange>>());
  c.add(method<"PageSet_Destroy", &PageSet::Destroy>());
  c.add(flat<"PageSet_mp_impl_set", SelfFunction<&set_impl>>());
  c.add(flat<"PageSet_mp_impl_get", FieldGet<&PageSet::mp_impl>>());

  c.constant("PageSet_e_all", PageSet::e_all);
  c.constant("PageSet_e_even", PageSet::e_even);
  c.constant("PageSet_e_odd", PageSet::e_odd);
  c.deletes<PageSet>();
  boxes<QVX_PageSet>();
}

}  // namespace vlm
