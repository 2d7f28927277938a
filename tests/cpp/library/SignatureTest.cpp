// Signature handlers written as script objects: a handler made by
// new_signaturehandler, registered with a document as the class layer
// registers one (its clone through "c_Clone"), found by its identifier, and
// its callbacks reached by the core's signing road with the bytes of each
// step; failures of a script method fail the signing with a core error.
// Scripts get back only the clones the module registered, while they live.
#include <gtest/gtest.h>
#include <engine/host.h>
#include <testhost/testhost.h>

#include <QVX_test.h>

#include <string>
#include <vector>

#include "Headers/PDF/PDFDoc.h"
#include "Headers/SDF/SignatureHandler.h"
#include "binding/objects/SignatureHandler.h"
#include "binding/runtime/Runtime.h"
#include "binding/runtime/Wrapped.h"

extern "C" zend_module_entry* get_module(void);

namespace {

using korvane::SDF::SignatureHandler;
using vlm::testhost::Host;
using vlm::testhost::Value;

std::string Message(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

class Signatures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host_ = new Host();
    host_->load_entry(get_module());
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  void SetUp() override {
    QVX_TestReset();
    host_->begin();
  }
  void TearDown() override {
    host_->world().clear();
    if (host_->in_request()) {
      auto report = host_->end();
      EXPECT_EQ(report.leaked_blocks, 0u);
    }
  }
  static Host* host_;
};
Host* Signatures::host_ = nullptr;

SignatureHandler* HandlerOf(const Value& value) {
  void* p = nullptr;
  if (vlm::SWIG_ZTS_ConvertPtr(value.get(), &p, vlm::swig_types[vlm::T_p_korvane__SDF__SignatureHandler], 0) < 0)
    return nullptr;
  return static_cast<SignatureHandler*>(p);
}

// What the script methods saw and answer.
struct Script {
  std::vector<std::string> calls;
  std::string name = std::string("Test signer\0after", 17);
  Value reset = Value::str("0");
  Value signature = Value::str(std::string("sig\0nature", 10));
  const char* throw_in = "";
  int clones = 0;
};

}  // namespace

TEST_F(Signatures, AScriptHandlerIsRegisteredThroughItsCloneAndSignsWithTheBytesOfEachStep) {
  Script script;
  Host* host = host_;
  auto& cls = host_->world().define("Signer");
  auto note = [&](zval* self, const std::string& call) {
    script.calls.push_back(call + (Value::borrow(self).property("role").bytes() == "clone" ? " (clone)" : ""));
    if (call.rfind(script.throw_in, 0) == 0 && *script.throw_in) zend_throw_exception(nullptr, "the script failed", 7);
  };
  cls.method("GetName", [&](zval* self, std::span<zval* const>) {
    note(self, "GetName");
    return Value::str(script.name);
  });
  cls.method("AppendData", [&](zval* self, std::span<zval* const> args) {
    note(self, "AppendData " + std::to_string(args[0]->value.str.len) + ":" + Value::borrow(args[0]).bytes());
    return Value::null();
  });
  cls.method("Reset", [&](zval* self, std::span<zval* const>) {
    note(self, "Reset");
    return script.reset;
  });
  cls.method("CreateSignature", [&](zval* self, std::span<zval* const>) {
    note(self, "CreateSignature");
    return script.signature;
  });
  // The clone: a new object of the script's, which the script keeps nowhere;
  // c_Clone returns the bare resource of its handler.
  cls.method("c_Clone", [&, host](zval* self, std::span<zval* const>) {
    note(self, "c_Clone");
    ++script.clones;
    Value clone = Value::object({{"role", Value::str("clone")}}, "Signer");
    return host->call("new_signaturehandler", {clone}).value;
  });

  Value original = Value::object({{"role", Value::str("original")}}, "Signer");
  Value resource = host_->call("new_signaturehandler", {original}).value;
  ASSERT_EQ(resource.resource_type(), "_p_korvane__SDF__SignatureHandler");
  SignatureHandler* handler = HandlerOf(resource);
  ASSERT_NE(handler, nullptr);
  original = Value();  // the director keeps its object

  QVX_SDFDoc sdf = nullptr;
  ASSERT_EQ(Message(QVX_SDFDocCreate(&sdf)), "<ok>");
  auto doc = reinterpret_cast<QVX_PDFDoc>(sdf);
  const korvane::SDF::SignatureHandlerId id = korvane::SDF::AddSignatureHandlerTo(doc, *handler);
  const korvane::SDF::SignatureHandlerId second = korvane::SDF::AddSignatureHandlerTo(doc, *handler);
  EXPECT_NE(id, second);
  EXPECT_EQ(script.clones, 2);
  SignatureHandler* clone = korvane::SDF::SignatureHandlerOf(doc, id);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, handler);
  EXPECT_NE(korvane::SDF::SignatureHandlerOf(doc, second), clone);
  EXPECT_EQ(korvane::SDF::SignatureHandlerOf(doc, id + 1000), nullptr);
  // The clone outlives the script's own handler.
  resource = Value();
  script.calls.clear();

  const std::string first = std::string("%PDF\0bytes", 10);
  const QVX_signaturedata runs[] = {{reinterpret_cast<const QVX_UChar*>(first.data()), first.size()},
                                    {nullptr, 0}};
  const char* name = nullptr;
  const QVX_UChar* signature = nullptr;
  QVX_Size length = 0;
  ASSERT_EQ(Message(QVX_TestSign(sdf, id, runs, 2, &name, &signature, &length)), "<ok>");
  EXPECT_STREQ(name, "Test signer");  // up to its zero byte
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(signature), length), std::string("sig\0nature", 10));
  EXPECT_EQ(signature, clone->m_signature.data());
  const std::vector<std::string> calls = {"GetName (clone)", "Reset (clone)",
                                          "AppendData 10:" + first + " (clone)", "AppendData 0: (clone)",
                                          "CreateSignature (clone)"};
  EXPECT_EQ(script.calls, calls);

  // The callbacks one by one: the reset answer as the engine reads it, a
  // second signature in place of the first, an empty one with count 0.
  QVX_Bool answer = 2;
  EXPECT_EQ(SignatureHandler::QVX_SignatureHandlerResetImpl(&answer, clone), nullptr);
  EXPECT_EQ(answer, 0);
  script.reset = Value::of(3L);
  EXPECT_EQ(SignatureHandler::QVX_SignatureHandlerResetImpl(&answer, clone), nullptr);
  EXPECT_EQ(answer, 1);
  script.signature = Value::of(12L);  // converted to its text
  QVX_signaturedata made{nullptr, 0};
  EXPECT_EQ(SignatureHandler::QVX_SignatureHandlerCreateSignatureImpl(&made, clone), nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(made.data), made.length), "12");
  script.signature = Value::str("");
  EXPECT_EQ(SignatureHandler::QVX_SignatureHandlerCreateSignatureImpl(&made, clone), nullptr);
  EXPECT_EQ(made.length, 0u);
  // No handler behind the user data: the callback's own error.
  struct Null {
    QVX_exception_ error;
    int line;
  };
  QVX_UString text = nullptr;
  for (const Null& n : {Null{SignatureHandler::QVX_SignatureHandlerGetNameImpl(&text, nullptr), 53},
                        Null{SignatureHandler::QVX_SignatureHandlerAppendDataImpl({nullptr, 0}, nullptr), 71},
                        Null{SignatureHandler::QVX_SignatureHandlerResetImpl(&answer, nullptr), 89},
                        Null{SignatureHandler::QVX_SignatureHandlerCreateSignatureImpl(&made, nullptr), 106}}) {
    const char* condition = nullptr;
    const char* file = nullptr;
    int line = 0;
    ASSERT_TRUE(QVX_TestErrorDetails(n.error, &condition, &file, &line, nullptr, nullptr));
    EXPECT_STREQ(condition, "derived == NULL");
    EXPECT_STREQ(file, "Headers/Impl/SignatureHandler");
    EXPECT_EQ(line, n.line);
    EXPECT_STREQ(QVX_GetMessage(n.error), "Failed to obtain derived instance of korvane::SDF::SignatureHandler.");
  }
  EXPECT_EQ(SignatureHandler::QVX_SignatureHandlerDestroyImpl(nullptr), nullptr);

  // A script method that throws fails the signing: no signature is made.
  for (const char* step : {"GetName", "Reset", "AppendData", "CreateSignature"}) {
    SCOPED_TRACE(step);
    script.throw_in = step;
    length = 99;
    const std::string error = Message(QVX_TestSign(sdf, id, runs, 1, &name, &signature, &length));
    EXPECT_NE(error.find(std::string("the script's ") + step + " threw an exception"), std::string::npos) << error;
    EXPECT_EQ(length, 99u);
    ASSERT_NE(executor_globals.exception, nullptr);
    zval* pending = executor_globals.exception;
    executor_globals.exception = nullptr;
    _zval_ptr_dtor(&pending);
  }
  script.throw_in = "";

  // Removed, the handler is no longer found; the clone stays its resource's.
  ASSERT_EQ(Message(QVX_PDFDocRemoveSignatureHandler(doc, id)), "<ok>");
  EXPECT_EQ(korvane::SDF::SignatureHandlerOf(doc, id), nullptr);
  EXPECT_NE(Message(QVX_PDFDocRemoveSignatureHandler(doc, id)), "<ok>");
  EXPECT_EQ(SignatureHandler::QVX_SignatureHandlerCreateSignatureImpl(&made, clone), nullptr);
  QVX_SDFDocDestroy(sdf);
}

TEST_F(Signatures, ScriptsGetBackOnlyTheClonesTheModuleRegisteredAndOnlyWhileTheyLive) {
  Host* host = host_;
  host_->world().define("Signer").method("c_Clone", [host](zval*, std::span<zval* const>) {
    Value clone = Value::object({}, "Signer");
    return host->call("new_signaturehandler", {clone}).value;
  });
  Value handler = host_->call("new_signaturehandler", {Value::object({}, "Signer")}).value;
  Value doc = host_->call("new_pdfdoc", {}).value;
  void* p = nullptr;
  ASSERT_GE(vlm::SWIG_ZTS_ConvertPtr(doc.get(), &p, vlm::swig_types[vlm::T_p_korvane__PDF__PDFDoc], 0), 0);
  const QVX_PDFDoc core = static_cast<korvane::PDF::PDFDoc*>(p)->mp_doc;
  // A handle of the test's own keeps the document beyond the request.
  QVX_PDFDoc kept = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocCreateShallowCopy(core, &kept)), "<ok>");

  const long id = host_->call("pdfdoc_addsignaturehandler", {doc, handler}).value.as_long();
  Value found = host_->call("pdfdoc_getsignaturehandler", {doc, id}).value;
  ASSERT_EQ(found.resource_type(), "_p_korvane__SDF__SignatureHandler");
  EXPECT_EQ(host_->call("swig_VelmoraPHP_get_newobject", {found}).value.as_long(), 0);
  // A handler made outside the module: its user data is no object of ours.
  int marker = 0;
  QVX_SignatureHandler foreign = nullptr;
  ASSERT_EQ(Message(QVX_SignatureHandlerCreate(
                &SignatureHandler::QVX_SignatureHandlerGetNameImpl, &SignatureHandler::QVX_SignatureHandlerAppendDataImpl,
                &SignatureHandler::QVX_SignatureHandlerResetImpl,
                &SignatureHandler::QVX_SignatureHandlerCreateSignatureImpl,
                &SignatureHandler::QVX_SignatureHandlerDestroyImpl, &marker, &foreign)),
            "<ok>");
  QVX_SignatureHandlerId foreign_id = 0;
  ASSERT_EQ(Message(QVX_PDFDocAddSignatureHandler(core, foreign, &foreign_id)), "<ok>");
  EXPECT_TRUE(host_->call("pdfdoc_getsignaturehandler", {doc, static_cast<long>(foreign_id)}).value.is_null());

  // The request ends, and with it the clone's resource; the document stays.
  found = handler = doc = Value();
  host_->world().clear();
  EXPECT_EQ(host_->end().leaked_blocks, 0u);
  host_->begin();
  zval* rv = vlm::new_value();
  ASSERT_TRUE(vlm::ret_object(rv, new korvane::PDF::PDFDoc(kept), vlm::Wrapped<korvane::PDF::PDFDoc>::slot, 1));
  Value again = Value::adopt(rv);
  QVX_SignatureHandler registered = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocGetSignatureHandler(kept, static_cast<QVX_SignatureHandlerId>(id), &registered)), "<ok>");
  EXPECT_NE(registered, nullptr);  // the core still names the clone's address
  EXPECT_TRUE(host_->call("pdfdoc_getsignaturehandler", {again, id}).value.is_null());
  EXPECT_TRUE(host_->call("pdfdoc_getsignaturehandler", {again, static_cast<long>(foreign_id)}).value.is_null());
}
