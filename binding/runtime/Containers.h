// The vector and iterator families: the operations each class offers, written
// once over the element type, and the road variants they need beyond those of
// Declare.h (the range guard, elements handed out in place).
//
// Elements handed out in place are interior borrowers (Runtime.h): a vector's
// element is located again by its index whenever the vector's storage moves,
// and dies when the vector loses it; an iterator's current element is keyed
// by the core iterator and dies when that iterator moves on or goes.
#pragma once

#include "Headers/Common/Iterator.h"
#include "binding/runtime/Declare.h"

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace vlm {

// ---------------------------------------------------------------------------
// Names made of two parts ("VectorDouble" and "_size").

template <Name A, Name B>
constexpr auto join = [] {
  constexpr size_t a = sizeof(A.s) - 1, b = sizeof(B.s);
  char text[a + b] = {};
  for (size_t i = 0; i < a; ++i) text[i] = A.s[i];
  for (size_t i = 0; i < b; ++i) text[a + i] = B.s[i];
  return Name<a + b>(text);
}();

// ---------------------------------------------------------------------------
// Vectors

// The element a vector made with a count is filled with; a class whose
// default element is made otherwise specialises this.
template <class T>
struct DefaultElement {
  static T make() { return T(); }
};

// How an element crosses: scalars and strings by value, classes by reference.
template <class T>
using ElementIn = std::conditional_t<WrappedClass<T>, const T&, T>;

template <class V>
struct VectorOps {
  using T = typename V::value_type;

  // Whatever an operation did to the storage, every element handed out is
  // located again afterwards (or dies, when its index is gone).
  struct Relocate {
    const V& v;
    ~Relocate() { relocate_borrowers(&v); }
  };

  // Counts are unsigned 64-bit; a count beyond every element count that the
  // address space can hold is a length error, one beyond what the platform's
  // vector allows an allocation failure.
  static constexpr size_t kMaxCount = SIZE_MAX / sizeof(T);

  static V make(unsigned long count) {
    if (count > V().max_size()) throw std::bad_alloc();
    return V(count, DefaultElement<T>::make());
  }
  static unsigned long size(V& v) { return v.size(); }
  static unsigned long capacity(V& v) { return v.capacity(); }
  static void reserve(V& v, unsigned long count) {
    if (count > kMaxCount) throw std::length_error("vector::reserve");
    if (count > v.max_size()) throw std::bad_alloc();
    Relocate after{v};
    v.reserve(count);
  }
  static void clear(V& v) {
    Relocate after{v};
    v.clear();
  }
  static void push(V& v, ElementIn<T> x) {
    Relocate after{v};
    v.push_back(x);
  }
  static bool is_empty(V& v) { return v.empty(); }
  static T pop(V& v) {
    if (v.empty()) throw std::out_of_range("pop from empty vector");
    Relocate after{v};
    T x = v.back();
    v.pop_back();
    return x;
  }
  // Indexes are 32-bit signed, and so is the bound they are tested against.
  static T& at(V& v, int index) {
    if (index < 0 || index >= static_cast<int>(v.size())) throw std::out_of_range("vector index out of range");
    return v[static_cast<size_t>(index)];
  }
  static void set(V& v, int index, ElementIn<T> x) { at(v, index) = x; }

  static void* locate(const void* container, size_t index) {
    auto& v = *static_cast<V*>(const_cast<void*>(container));
    return index < v.size() ? static_cast<void*>(&v[index]) : nullptr;
  }
};

// pop: the last element, removed; a class element as an owning copy (a null
// object too), anything else as its PHP value. Range errors have code 0.
template <class V>
struct VectorPop {
  using Ops = VectorOps<V>;
  using T = typename Ops::T;
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return Self<V>::kind(*slots[0]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<V> self;
    if (!self.load(declared, slots[0]) || !self.resolve(declared)) return false;
    return guarded_range([&] {
      if constexpr (WrappedClass<T>)
        return put_owned(rv, Ops::pop(self.get()));
      else
        return put_value<T>(rv, Ops::pop(self.get()));
    });
  }
};

// get: a class element as a borrowing resource on the element in place,
// anything else as its PHP value. Range errors have code 0.
template <class V>
struct VectorGet {
  using Ops = VectorOps<V>;
  using T = typename Ops::T;
  static constexpr int arity = 2;
  static bool kinds(zval*** slots) { return Self<V>::kind(*slots[0]) && Arg<int>::kind(*slots[1]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<V> self;
    Arg<int> index;
    if (!self.load(declared, slots[0]) || !index.load(declared, 2, slots[1]) || !self.resolve(declared)) return false;
    return guarded_range([&] {
      T& element = Ops::at(self.get(), index.get());
      if constexpr (WrappedClass<T>) {
        if (!ret_object(rv, &element, Wrapped<T>::slot, 0)) return false;
        borrow_element(rv, self.held.resource(), self.value(), static_cast<size_t>(index.get()), &Ops::locate);
        return true;
      } else {
        return put_value<T>(rv, T(element));
      }
    });
  }
};

// A function whose first parameter is the object, run inside the range guard.
template <auto F>
using RangeSelfFunction = SelfFunction<F, true>;

// The ten functions of a vector class, in table order.
template <Name Class, class V>
void declare_vector(ClassSink& c) {
  using Ops = VectorOps<V>;
  c.add(overloaded<join<"new_", Class>, Ctor<V>, Function<&Ops::make>>());
  c.add(flat<join<Class, "_size">, SelfFunction<&Ops::size>>());
  c.add(flat<join<Class, "_capacity">, SelfFunction<&Ops::capacity>>());
  c.add(flat<join<Class, "_reserve">, SelfFunction<&Ops::reserve>>());
  c.add(flat<join<Class, "_clear">, SelfFunction<&Ops::clear>>());
  c.add(flat<join<Class, "_push">, SelfFunction<&Ops::push>>());
  c.add(flat<join<Class, "_is_empty">, SelfFunction<&Ops::is_empty>>());
  c.add(flat<join<Class, "_pop">, VectorPop<V>>());
  c.add(flat<join<Class, "_get">, VectorGet<V>>());
  c.add(flat<join<Class, "_set">, RangeSelfFunction<&Ops::set>>());
  c.deletes<V>();
}

// ---------------------------------------------------------------------------
// Iterators

// The slot of the borrowing resource that an element handed out in place
// becomes: the element class's own, or for a bare unsigned integer the
// address type "_p_unsigned_int".
template <class T>
struct ElementSlot {
  static constexpr Ty slot = Wrapped<T>::slot;
};
template <>
struct ElementSlot<unsigned int> {
  static constexpr Ty slot = T_p_unsigned_int;
};

template <class It>
struct IteratorOps {
  // The elements handed out from a core iterator are keyed by its handle, so
  // that every object holding that handle sees them die with it.
  static const void* key(const It& it) { return it.mp_impl; }
  static void* nowhere(const void*, size_t) { return nullptr; }

  static void destroy(It& it) {
    drop_borrowers(key(it));
    it.Destroy();
  }
  static void next(It& it) {
    drop_borrowers(key(it));
    it.Next();
  }
  static bool has_next(It& it) { return it.HasNext(); }
  static auto current(It& it) { return it.Current(); }  // the int instance
};

// current of the generic instances: a borrowing resource on the element in
// the core iterator's storage.
template <class It>
struct IteratorCurrent {
  static constexpr int arity = 1;
  static bool kinds(zval*** slots) { return Self<It>::kind(*slots[0]); }
  static bool invoke(const char* declared, zval*** slots, zval* rv) {
    Self<It> self;
    if (!self.load(declared, slots[0]) || !self.resolve(declared)) return false;
    return guarded([&] {
      auto& element = self.get().Current();
      using T = std::remove_reference_t<decltype(element)>;
      if (!ret_object(rv, &element, ElementSlot<T>::slot, 0)) return false;
      borrow_element(rv, self.held.resource(), IteratorOps<It>::key(self.get()), 0, &IteratorOps<It>::nowhere);
      return true;
    });
  }
};

// Releasing an owning iterator resource releases its core iterator: the
// elements handed out from it die first.
template <class It>
void delete_iterator(zend_rsrc_list_entry* rsrc, const char* type_name) {
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  if (record->newobject) {
    if (auto* it = static_cast<It*>(SWIG_ZTS_ConvertResourceData(record->ptr, type_name, swig_types[Wrapped<It>::slot])))
      drop_borrowers(IteratorOps<It>::key(*it));
  }
  delete_routine<It>(rsrc, type_name);
}

// The seven functions of an iterator class, in table order. The one-argument
// forms of the constructor are tried copy first, or adopting first when
// AdoptFirst is set.
template <Name Class, class It, bool AdoptFirst = false>
void declare_iterator(ClassSink& c) {
  using Ops = IteratorOps<It>;
  c.add(flat<join<Class, "_Destroy">, SelfFunction<&Ops::destroy>>());
  c.add(flat<join<Class, "_Next">, SelfFunction<&Ops::next>>());
  if constexpr (std::is_same_v<It, korvane::Common::Iterator<int>>)
    c.add(flat<join<Class, "_Current">, SelfFunction<&Ops::current>>());
  else
    c.add(flat<join<Class, "_Current">, IteratorCurrent<It>>());
  c.add(flat<join<Class, "_HasNext">, SelfFunction<&Ops::has_next>>());
  if constexpr (AdoptFirst)
    c.add(overloaded<join<"new_", Class>, Ctor<It>, Ctor<It, QVX_Iterator>, Ctor<It, const It&>>());
  else
    c.add(overloaded<join<"new_", Class>, Ctor<It>, Ctor<It, const It&>, Ctor<It, QVX_Iterator>>());
  member<join<Class, "_mp_impl_set">, join<Class, "_mp_impl_get">, &It::mp_impl>(c);
  set_delete_routine(Wrapped<It>::slot, &delete_iterator<It>);
}

}  // namespace vlm
