// korvane::PDF::KeyStrokeActionResult: what a key-stroke action gives back,
// owning its core result; and korvane::PDF::KeyStrokeEventData, the key
// stroke handed to it, whose first member is the core's event handle.
#pragma once

#include "Headers/Common/Exception.h"

namespace korvane {
namespace PDF {

class KeyStrokeActionResult {
 public:
  KeyStrokeActionResult() : mp_res(nullptr) {}
  // Adopts a result the core made: this object releases it.
  explicit KeyStrokeActionResult(QVX_KeyStrokeActionResult impl) : mp_res(impl) {}
  KeyStrokeActionResult(const KeyStrokeActionResult& other) : mp_res(nullptr) {
    Check(QVX_KeyStrokeActionResultCopy(other.mp_res, &mp_res));
  }
  // The result behind this object's handle becomes equal to the other's.
  KeyStrokeActionResult& operator=(const KeyStrokeActionResult& other) {
    Check(QVX_KeyStrokeActionResultAssign(mp_res, other.mp_res));
    return *this;
  }
  ~KeyStrokeActionResult() {
    if (mp_res) QVX_KeyStrokeActionResultDestroy(mp_res);
    mp_res = nullptr;
  }

  QVX_KeyStrokeActionResult mp_res;
};

struct KeyStrokeEventData {
  QVX_KeyStrokeEventData mp_event;
};

}  // namespace PDF
}  // namespace korvane
