// korvane::PDF::OCG::Context: visibility contexts, made from a
// configuration or copied (each owning its core context), or borrowing a
// raw handle; their group states, draw modes and non-optional drawing.
#include "Headers/PDF/OCG/Context.h"

#include "binding/runtime/ValueHolder.h"

#include <set>
#include <stdexcept>

namespace vlm {
using korvane::PDF::OCG::Config;
using korvane::PDF::OCG::Context;

namespace {

// The contexts that context_createinternal made: their resources do not
// own them (newobject 0), but each goes with its resource, once, whatever
// the resource's flag was set to since.
std::set<Context*>& internal_contexts() {
  static std::set<Context*> contexts;
  return contexts;
}

Context* create_internal(Position box) {
  Context* context = Context::CreateInternal(box.value);
  internal_contexts().insert(context);
  return context;
}
Position handle_internal(Context& context) { return Position{context.GetHandleInternal()}; }

// A context that owns its core context keeps it: storing another handle
// would make two owners of one core context (or leave this one's
// unreleased). An empty or borrowing context takes the handle and borrows
// it.
void set_handle(Context& context, QVX_OCGContext handle) {
  if (context.m_owner && context.mp_obj)
    throw std::invalid_argument(
        "the context owns its core context; a handle can be set only into a borrowing or empty context");
  context.mp_obj = handle;
  context.m_owner = false;
}

void delete_context(zend_rsrc_list_entry* rsrc, const char* type_name) {
  auto* record = static_cast<swig_object_wrapper*>(rsrc->ptr);
  auto* context = static_cast<Context*>(record->ptr);
  auto& internal = internal_contexts();
  if (context && internal.count(context)) {
    internal.erase(context);
    free_record(record);
    guarded([&] {
      delete context;
      return true;
    });
    return;
  }
  delete_routine<Context>(rsrc, type_name);
}

}  // namespace

VLM_CLASS(Context) {
  // The copy is tried first, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Context", Ctor<Context, const Context&>, Ctor<Context, const Config&>,
                   Ctor<Context, QVX_OCGContext>>());
  c.add(method<"Context_IsValid", &Context::IsValid>());
  c.add(method<"Context_GetState", &Context::GetState>());
  c.add(method<"Context_SetState", &Context::SetState>());
  c.add(method<"Context_ResetStates", &Context::ResetStates>());
  c.add(method<"Context_SetNonOCDrawing", &Context::SetNonOCDrawing>());
  c.add(method<"Context_GetNonOCDrawing", &Context::GetNonOCDrawing>());
  c.add(method<"Context_SetOCDrawMode", &Context::SetOCDrawMode>());
  c.add(method<"Context_GetOCMode", &Context::GetOCMode>());
  c.add(method<"Context_Destroy", &Context::Destroy>());
  c.add(function<"Context_CreateInternal", &create_internal>());
  c.add(flat<"Context_GetHandleInternal", SelfFunction<&handle_internal>>());
  c.add(flat<"Context_mp_obj_set", SelfFunction<&set_handle>>());
  c.add(flat<"Context_mp_obj_get", FieldGet<&Context::mp_obj>>());
  c.constant("Context_e_VisibleOC", Context::e_VisibleOC);
  c.constant("Context_e_AllOC", Context::e_AllOC);
  c.constant("Context_e_NoOC", Context::e_NoOC);
  set_delete_routine(Wrapped<Context>::slot, &delete_context);
  boxes<QVX_OCGContext>();
}

}  // namespace vlm
