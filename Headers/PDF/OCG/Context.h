// korvane::PDF::OCG::Context: a visibility context for optional content,
// the current on/off state of every group with two drawing settings. It is
// the core's own object, not a view of the document: made from a
// configuration or copied from another context, a Context owns it and
// releases it when destroyed (or by Destroy); made from a raw handle it
// borrows the handle and releases nothing. Copies never share: each owns a
// duplicate. The readers and renderers that take a context only borrow its
// handle for their call.
#pragma once

#include <cstddef>

#include "Headers/Common/Exception.h"
#include "Headers/PDF/OCG/Config.h"

namespace korvane {
namespace PDF {
namespace OCG {

class Group;

class Context {
 public:
  // Which optional content is drawn: the visible, all of it, none of it.
  // Any int converts: the core stores another value as given.
  enum OCDrawMode : int { e_VisibleOC = 0, e_AllOC = 1, e_NoOC = 2 };

  // A new context with the configuration's initial states; owned.
  Context(const Config& config) : mp_obj(nullptr), m_owner(true) {
    Check(QVX_OCGContextCreateFromConfig(config.mp_obj, &mp_obj));
  }
  // A duplicate of the other's core context; owned.
  Context(const Context& other) : mp_obj(nullptr), m_owner(true) { Check(QVX_OCGContextCopy(other.mp_obj, &mp_obj)); }
  // Borrows a handle; no core call.
  Context(QVX_OCGContext impl) : mp_obj(impl), m_owner(false) {}
  // Nothing assigns one context to another.
  Context& operator=(const Context&) = delete;
  ~Context() {
    if (m_owner && mp_obj) QVX_OCGContextDestroy(mp_obj);
    mp_obj = nullptr;
  }

  // A new object borrowing the handle the integer holds; the caller owns
  // the object.
  static Context* CreateInternal(std::ptrdiff_t impl) { return new Context(reinterpret_cast<QVX_OCGContext>(impl)); }
  std::ptrdiff_t GetHandleInternal() { return reinterpret_cast<std::ptrdiff_t>(mp_obj); }

  // Only the handle is tested: the core is not asked.
  bool IsValid() const { return mp_obj != nullptr; }
  // The group's current state (defined with Group, in Group.h).
  bool GetState(const Group& group) const;
  void SetState(const Group& group, bool state);
  // Every group, listed or not, to the state.
  void ResetStates(bool all_on) { Check(QVX_OCGContextResetStates(mp_obj, all_on ? 1 : 0)); }
  // Whether content outside optional content is drawn.
  void SetNonOCDrawing(bool draw_non_oc) { Check(QVX_OCGContextSetNonOCDrawing(mp_obj, draw_non_oc ? 1 : 0)); }
  bool GetNonOCDrawing() const { return Answer(QVX_OCGContextGetNonOCDrawing, mp_obj); }
  void SetOCDrawMode(OCDrawMode oc_draw_mode) { Check(QVX_OCGContextSetOCDrawMode(mp_obj, oc_draw_mode)); }
  OCDrawMode GetOCMode() const {
    int result = 0;
    Check(QVX_OCGContextGetOCMode(mp_obj, &result));
    return static_cast<OCDrawMode>(result);
  }
  // Releases an owned core context now (a failure leaves the handle as it
  // was); a borrowing object only forgets its handle.
  void Destroy() {
    if (m_owner) Check(QVX_OCGContextDestroy(mp_obj));
    mp_obj = nullptr;
  }

  QVX_OCGContext mp_obj;
  // Whether this object releases the core context; never shown to scripts.
  bool m_owner;
};

}  // namespace OCG
}  // namespace PDF
}  // namespace korvane

// GetState and SetState need the whole Group.
#include "Headers/PDF/OCG/Group.h"
