// A core call during which the core may call the hooks of a security
// handler's registered object (unlocking, cloning a handler, saving with new
// security). The core's hooks answer by their result alone, so a hook that
// throws cannot hand its exception through the core: its trampoline keeps
// the exception here and answers what refuses, the core fails the call with
// an error naming the hook, and the class-layer method that made the call
// throws the hook's own exception once the core has returned.
//
//   CheckHooked([&] { return QVX_SDFDocSave(mp_doc, path.mp_string, flags, nullptr, header); });
#pragma once

#include <exception>
#include <utility>

#include "Headers/Common/Exception.h"

namespace korvane {
namespace SDF {

class HookedCall {
 public:
  HookedCall() : m_outer(Current()) { Current() = this; }
  HookedCall(const HookedCall&) = delete;
  HookedCall& operator=(const HookedCall&) = delete;
  ~HookedCall() { Current() = m_outer; }

  // Throws what a hook threw during the call, else the core's error if any.
  void Check(QVX_exception_ error) {
    if (m_thrown) std::rethrow_exception(std::exchange(m_thrown, nullptr));
    korvane::Check(error);
  }

  // What a hook threw, for the innermost call running on this thread; the
  // first failure is the one the call throws. A hook run outside such a call
  // (by a caller of the core's own interface) has nobody to take it: the
  // core's error alone reports the refusal.
  static void Keep(std::exception_ptr thrown) noexcept {
    HookedCall* call = Current();
    if (call && !call->m_thrown) call->m_thrown = std::move(thrown);
  }

 private:
  static HookedCall*& Current() {
    static thread_local HookedCall* current = nullptr;
    return current;
  }
  HookedCall* m_outer;
  std::exception_ptr m_thrown;
};

// Runs a core call (a callable giving its error handle) as a HookedCall.
template <class CoreCall>
void CheckHooked(CoreCall&& call) {
  HookedCall scope;
  scope.Check(call());
}

}  // namespace SDF
}  // namespace korvane
