// korvane::SDF::SignatureHandler and its director.
#include "binding/objects/SignatureHandler.h"

#include "binding/runtime/Declare.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

using korvane::UString;
using korvane::SDF::SignatureHandler;

namespace {

// A script method that threw fails the operation: the core gets an error
// (the exception stays pending for the script).
void RefuseThrown(const vlm::HookCall& call, const char* method) {
  if (call.threw()) throw std::runtime_error(std::string("the script's ") + method + " threw an exception");
}

// The result as the engine converts it to a string, on a copy of its own.
std::string BytesOf(zval* result) {
  zval* copy = vlm::counted_copy(result);
  if (copy->type != IS_STRING) _convert_to_string(copy);
  std::string bytes(copy->value.str.val, copy->value.str.len > 0 ? static_cast<size_t>(copy->value.str.len) : 0);
  _zval_ptr_dtor(&copy);
  return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------
// The clones registered with documents.

namespace {

std::unordered_map<const SignatureHandler*, long>& registered_clones() {
  static std::unordered_map<const SignatureHandler*, long> clones;
  return clones;
}

}  // namespace

namespace vlm {

void note_registered_clone(SignatureHandler* clone) {
  if (clone) ++registered_clones()[clone];
}

void note_unregistered_clone(SignatureHandler* clone) {
  auto& clones = registered_clones();
  auto found = clones.find(clone);
  if (found != clones.end() && --found->second <= 0) clones.erase(found);
}

bool is_registered_clone(const SignatureHandler* handler) {
  return handler && registered_clones().count(handler) != 0;
}

}  // namespace vlm

// ---------------------------------------------------------------------------
// The director.

SwigDirector_SignatureHandler::SwigDirector_SignatureHandler(zval* self) : SignatureHandler(), Swig::Director(self) {}

SwigDirector_SignatureHandler::~SwigDirector_SignatureHandler() {
  // A document may still name this clone: from now on it is handed out no more.
  registered_clones().erase(this);
  if (kept_) _zval_ptr_dtor(&kept_);
}

UString SwigDirector_SignatureHandler::GetName() const {
  vlm::HookCall call;
  call.run(swig_get_self(), "GetName");
  RefuseThrown(call, "GetName");
  // The name up to its first zero byte.
  const std::string bytes = BytesOf(call.result());
  return UString(bytes.c_str(), -1, UString::e_utf8);
}

void SwigDirector_SignatureHandler::AppendData(const std::vector<unsigned char>& data) {
  vlm::HookCall call;
  call.bytes(reinterpret_cast<const char*>(data.data()), data.size());
  call.run(swig_get_self(), "AppendData");
  RefuseThrown(call, "AppendData");
}

bool SwigDirector_SignatureHandler::Reset() {
  vlm::HookCall call;
  call.run(swig_get_self(), "Reset");
  RefuseThrown(call, "Reset");
  return zval_is_true(call.result()) != 0;
}

std::vector<unsigned char> SwigDirector_SignatureHandler::CreateSignature() {
  vlm::HookCall call;
  call.run(swig_get_self(), "CreateSignature");
  RefuseThrown(call, "CreateSignature");
  const std::string bytes = BytesOf(call.result());
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

SignatureHandler* SwigDirector_SignatureHandler::CloneHandler() const {
  SignatureHandler* clone = nullptr;
  zval* kept = nullptr;
  {
    vlm::HookCall call;
    call.run(swig_get_self(), "c_Clone");
    RefuseThrown(call, "c_Clone");
    void* p = nullptr;
    if (vlm::SWIG_ZTS_ConvertPtr(call.result(), &p, vlm::swig_types[vlm::T_p_korvane__SDF__SignatureHandler], 0) >= 0)
      clone = static_cast<SignatureHandler*>(p);
    if (clone) kept = vlm::counted_copy(call.result());
  }
  if (!clone) {
    vlm::fail("SignatureHandler_c_Clone: the script's c_Clone returned no signature handler (a "
              "_p_korvane__SDF__SignatureHandler resource, or an object holding one in _cPtr)");
    vlm::SWIG_FAIL();
  }
  // The clone holds what c_Clone returned, so that neither its script object
  // nor its resource goes while the core may call it.
  auto* director = dynamic_cast<SwigDirector_SignatureHandler*>(clone);
  if (director && director != this && !director->kept_) {
    director->kept_ = kept;
  } else {
    _zval_ptr_dtor(&kept);
  }
  return clone;
}

// ---------------------------------------------------------------------------
// Flat functions: the base operations, never the script's.

namespace vlm {
namespace {

std::string get_name(SignatureHandler& h) { return h.SignatureHandler::GetName().ConvertToUtf8(); }
void append_data(SignatureHandler& h, const std::string& data) {
  h.SignatureHandler::AppendData(std::vector<unsigned char>(data.begin(), data.end()));
}
bool reset(SignatureHandler& h) { return h.SignatureHandler::Reset(); }
std::string create_signature(SignatureHandler& h) {
  const std::vector<unsigned char> bytes = h.SignatureHandler::CreateSignature();
  return std::string(bytes.begin(), bytes.end());
}
SignatureHandler* c_clone(SignatureHandler&) {
  Swig::DirectorPureVirtualException::raise("korvane::SDF::SignatureHandler::Clone");
}

// new_signaturehandler: the script object, never null nor any other value,
// bound to a director it owns through the resource.
struct DirectorOnly {
  static constexpr int arity = 1;
  static bool kinds(zval***) { return true; }
  static bool invoke(const char*, zval*** slots, zval* rv) {
    zval* value = *slots[0];
    if (value->type != IS_OBJECT) return fail("accessing abstract class or protected constructor");
    return guarded([&] {
      SignatureHandler* object = new SwigDirector_SignatureHandler(value);
      if (ret_object(rv, object, Wrapped<SignatureHandler>::slot, 1)) return true;
      delete object;
      return false;
    });
  }
};

}  // namespace

VLM_CLASS(SignatureHandler) {
  c.add(flat<"SignatureHandler_GetName", SelfFunction<&get_name>>());
  c.add(flat<"SignatureHandler_AppendData", SelfFunction<&append_data>>());
  c.add(flat<"SignatureHandler_Reset", SelfFunction<&reset>>());
  c.add(flat<"SignatureHandler_CreateSignature", SelfFunction<&create_signature>>());
  c.add(flat<"SignatureHandler_c_Clone", SelfFunction<&c_clone>>());
  c.add(flat<"new_SignatureHandler", DirectorOnly>());
  c.deletes<SignatureHandler>();
}

}  // namespace vlm
