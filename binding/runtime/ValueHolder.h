// Results returned through the by-value holder: the method's result goes
// into a holder that takes a heap copy of it (the class's copy
// constructor), the script receives a further heap copy made from the
// holder's, and the holder's copy goes with the holder. The classes returned
// this way opt in below; a binding file returning one includes this header.
#pragma once

#include "binding/runtime/Declare.h"

#include <memory>

namespace korvane::PDF::OCG {
class Config;
class Group;
class Context;
class OCMD;
}  // namespace korvane::PDF::OCG
namespace korvane::PDF::Struct {
class RoleMap;
class ContentItem;
}  // namespace korvane::PDF::Struct
namespace korvane::PDF::Annots {
class HighlightAnnot;
class Underline;
class Squiggly;
class StrikeOut;
}  // namespace korvane::PDF::Annots
namespace korvane::FDF {
class FDFDoc;
}  // namespace korvane::FDF

namespace vlm {

template <class T>
class ValueHolder {
 public:
  ValueHolder& operator=(const T& value) {
    held_.reset(new T(value));
    return *this;
  }
  // Only once a value was assigned.
  T& get() { return *held_; }

 private:
  std::unique_ptr<T> held_;
};

template <class T>
inline constexpr bool returned_through_holder = false;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::OCG::Config> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::OCG::Group> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::OCG::Context> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::OCG::OCMD> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::Struct::RoleMap> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::Struct::ContentItem> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::Annots::HighlightAnnot> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::Annots::Underline> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::Annots::Squiggly> = true;
template <>
inline constexpr bool returned_through_holder<korvane::PDF::Annots::StrikeOut> = true;
template <>
inline constexpr bool returned_through_holder<korvane::FDF::FDFDoc> = true;

template <class T>
  requires returned_through_holder<T>
struct Result<T> {
  static bool put(zval* rv, T& result) {
    ValueHolder<T> holder;
    holder = result;
    return put_owned(rv, holder.get());
  }
};

}  // namespace vlm
