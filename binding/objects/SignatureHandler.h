// The director of korvane::SDF::SignatureHandler: a signature handler whose
// operations call the methods of a script object ("GetName", "AppendData",
// "Reset", "CreateSignature", "c_Clone").
#pragma once

#include "Headers/SDF/SignatureHandler.h"

#include "binding/runtime/Director.h"

class SwigDirector_SignatureHandler : public korvane::SDF::SignatureHandler, public Swig::Director {
 public:
  explicit SwigDirector_SignatureHandler(zval* self);
  ~SwigDirector_SignatureHandler() override;

  korvane::UString GetName() const override;
  void AppendData(const std::vector<unsigned char>& data) override;
  bool Reset() override;
  std::vector<unsigned char> CreateSignature() override;
  korvane::SDF::SignatureHandler* CloneHandler() const override;

 private:
  // What a "c_Clone" of another handler returned that made this handler its
  // clone: held for as long as this clone lives (the core keeps its address).
  mutable zval* kept_ = nullptr;
};

namespace vlm {

// The clones this module registered with documents, each with the number of
// its registrations; a clone leaves the set when it is deleted. The user data
// of a document's signature handler is handed to scripts only when it is one
// of them. Null is never one.
void note_registered_clone(korvane::SDF::SignatureHandler* clone);
void note_unregistered_clone(korvane::SDF::SignatureHandler* clone);
bool is_registered_clone(const korvane::SDF::SignatureHandler* handler);

}  // namespace vlm
