// korvane::Common::Exception: the class layer's one error type. It holds the
// core error handle of a failed call; the core owns that handle, so copies share
// it and nothing releases it.
#pragma once

#include <QVX.h>

#include <exception>

namespace korvane {
namespace Common {

class Exception : public std::exception {
 public:
  explicit Exception(QVX_exception_ error) : mp_error(error) {}
  Exception(const char* condition, int line, const char* file, const char* function, const char* message,
            unsigned int code = 0)
      : mp_error(QVX_CreateExceptionEx(condition, file, line, function, message, code)) {}
  Exception(const Exception& other) : std::exception(other), mp_error(other.mp_error) {}
  ~Exception() override {}

  const char* GetMessage() const { return QVX_GetMessage(mp_error); }

  QVX_exception_ mp_error;
};

}  // namespace Common

// Turns a core error handle into a thrown Exception; every class-layer method
// that reads a core call's results goes through it.
inline void Check(QVX_exception_ error) {
  if (error) throw Common::Exception(error);
}

// The answer of a core question about a handle (a flag the call writes).
template <class Handle>
inline bool Answer(QVX_exception_ (*question)(Handle, QVX_Bool*), Handle handle) {
  QVX_Bool result = 0;
  Check(question(handle, &result));
  return result != 0;
}

}  // namespace korvane
