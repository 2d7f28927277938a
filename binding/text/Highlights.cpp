// korvane::PDF::Highlights: highlight sets, their file, the walk over a
// document, and their handles (highlights_mp_highlights_get and _set,
// highlights_createinternal and _gethandleinternal).
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>

namespace vlm {
using korvane::PDF::Highlights;

namespace {

// A file path for Load and Save: a path holding a zero byte would name
// another file than the script meant, and bytes that are not UTF-8 would
// become U+FFFD; either is refused before any core call.
struct FilePath {
  const korvane::UString& text;
};

}  // namespace

template <>
struct Arg<FilePath> {
  const char* bytes = "";
  int length = 0;
  bool holds_zero = false;
  std::optional<korvane::UString> text;
  static bool kind(zval* z) { return z->type == IS_STRING; }
  bool load(const char*, int, zval** slot) {
    if ((*slot)->type == IS_NULL) return true;
    zval* s = arg_string(slot);
    bytes = s->value.str.val;
    length = s->value.str.len > 0 ? s->value.str.len : 0;
    holds_zero = length > 0 && std::memchr(bytes, 0, static_cast<size_t>(length)) != nullptr;
    return true;
  }
  void make() {
    if (holds_zero) throw std::invalid_argument("path holds a zero byte");
    if (!valid_utf8(bytes, static_cast<size_t>(length))) throw std::invalid_argument("path is not valid UTF-8");
    text.emplace(bytes, length, korvane::UString::e_utf8);
  }
  FilePath get() { return FilePath{*text}; }
};

namespace {

void load(Highlights& h, FilePath path) { h.Load(path.text); }
void save(Highlights& h, FilePath path) { h.Save(path.text); }

// The sets that highlights_createinternal made: their resources do not own
// them, and each goes with its resource without releasing the core set,
// which belongs to the set it was taken from.
std::set<Highlights*>& internal_sets() {
  static std::set<Highlights*> sets;
  return sets;
}

Highlights* create_internal(Position box) {
  Highlights* view = Highlights::CreateInternal(box.value);
  internal_sets().insert(view);
  return view;
}
Position handle_internal(Highlights& h) { return Position{h.GetHandleInternal()}; }

void delete_highlights(zend_rsrc_list_entry* rsrc, const char* type_name) {
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  auto* view = static_cast<Highlights*>(record->ptr);
  auto& internal = internal_sets();
  if (view && internal.count(view)) {
    internal.erase(view);
    const bool owned = record->newobject != 0;
    free_record(record);
    // Made the owner on purpose (swig_VelmoraPHP_alter_newobject), it releases the set too.
    if (!owned) view->mp_highlights = nullptr;
    guarded([&] {
      delete view;
      return true;
    });
    return;
  }
  delete_routine<Highlights>(rsrc, type_name);
}

}  // namespace

VLM_CLASS(Highlights) {
  // The copy is tried before the raw handle, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Highlights", Ctor<Highlights>, Ctor<Highlights, const Highlights&>,
                   Ctor<Highlights, QVX_Highlights>>());
  c.add(flat<"Highlights_Load", SelfFunction<&load>>());
  c.add(flat<"Highlights_Save", SelfFunction<&save>>());
  c.add(method<"Highlights_Add", &Highlights::Add>());
  c.add(method<"Highlights_Clear", &Highlights::Clear>());
  c.add(method<"Highlights_Begin", &Highlights::Begin>());
  c.add(method<"Highlights_HasNext", &Highlights::HasNext>());
  c.add(method<"Highlights_Next", &Highlights::Next>());
  c.add(method<"Highlights_GetCurrentPageNumber", &Highlights::GetCurrentPageNumber>());
  c.add(method<"Highlights_GetCurrentQuads", &Highlights::GetCurrentQuads>());
  c.add(method<"Highlights_Destroy", &Highlights::Destroy>());
  c.add(function<"Highlights_CreateInternal", &create_internal>());
  c.add(flat<"Highlights_GetHandleInternal", SelfFunction<&handle_internal>>());
  member<"Highlights_mp_highlights_set", "Highlights_mp_highlights_get", &Highlights::mp_highlights>(c);
  set_delete_routine(Wrapped<Highlights>::slot, &delete_highlights);
  boxes<QVX_Highlights>();
}

}  // namespace vlm
