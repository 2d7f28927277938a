// korvane::SDF::SignatureHandler: computes signatures for the core while it
// signs a document. A derived class (in this module, the director of a
// script object) implements the operations; the core reaches the handler
// registered with a document through the static callbacks, which never let
// an exception into the core: every failure becomes the core error they
// return.
#pragma once

#include <cstddef>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"

namespace korvane {
namespace SDF {

typedef size_t SignatureHandlerId;

class SignatureHandler {
 public:
  SignatureHandler() {}

  // The base operations are not implemented: a handler overrides them.
  virtual UString GetName() const;
  virtual void AppendData(const std::vector<unsigned char>& data);
  virtual bool Reset();
  virtual std::vector<unsigned char> CreateSignature();
  // A new handler of the same kind, which the caller takes.
  virtual SignatureHandler* CloneHandler() const = 0;
  virtual ~SignatureHandler() {}

  // The callbacks the core calls, with the handler as user data.
  static QVX_exception_ QVX_SignatureHandlerGetNameImpl(QVX_UString* result, void* data);
  static QVX_exception_ QVX_SignatureHandlerAppendDataImpl(QVX_signaturedata bytes, void* data);
  static QVX_exception_ QVX_SignatureHandlerResetImpl(QVX_Bool* result, void* data);
  static QVX_exception_ QVX_SignatureHandlerCreateSignatureImpl(QVX_signaturedata* result, void* data);
  static QVX_exception_ QVX_SignatureHandlerDestroyImpl(void* data);

  // The signature last handed to the core; its bytes stay valid until the
  // next one or the handler's end.
  std::vector<unsigned char> m_signature;
};

}  // namespace SDF
}  // namespace korvane

#include "Headers/Impl/SignatureHandler"
