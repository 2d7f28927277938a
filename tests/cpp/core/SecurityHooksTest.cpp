// Custom security handlers: a class derived from the class layer's
// SecurityHandler whose hooks the core calls where it needs the decisions
// (unlocking, cloning, saving with new security, letting the object go),
// each with its arguments; hook failures come back as core errors; a
// registered object is deleted exactly once; a handler registered for
// itself never calls itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "Headers/SDF/SecurityHandler.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;
using korvane::SDF::SecurityHandler;

namespace {

std::string Message(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

// What the hooks saw, and how they answer.
struct Script {
  std::vector<std::string> calls;
  std::vector<std::string> passwords;  // handed out one by one by GetAuthorizationData
  bool authorize = true;
  bool agree = true;
  const char* throw_in = "";           // the hook that fails
  QVX_SDFDoc expected_doc = nullptr;
  int live = 0;
};

class Recorder : public SecurityHandler {
 public:
  static constexpr unsigned int kAll = has_CloneProc | has_AuthProc | has_AuthFailedProc | has_GetAuthDataProc |
                                       has_EditSecurDataProc | has_FillEncDictProc;

  // A new handler of its own (registered by the caller), or one adopting a
  // core handler.
  Recorder(Script& script, AlgorithmType algorithm) : SecurityHandler(algorithm), script_(script) { ++script_.live; }
  Recorder(Script& script, QVX_SecurityHandler base, unsigned int mask)
      : SecurityHandler(base, false, mask), script_(script) {
    ++script_.live;
  }
  ~Recorder() override {
    script_.calls.push_back("destroy");
    --script_.live;
  }

  void AuthorizeFailed() override {
    Note("AuthorizeFailed");
  }
  bool Authorize(Permission p) override {
    Note("Authorize " + std::to_string(p));
    return script_.authorize;
  }
  bool GetAuthorizationData(Permission p) override {
    Note("GetAuthorizationData " + std::to_string(p));
    if (script_.passwords.empty()) return false;
    InitPasswordASCII(script_.passwords.front().c_str());
    script_.passwords.erase(script_.passwords.begin());
    return true;
  }
  bool EditSecurityData(SDFDoc& doc) override {
    Note(std::string("EditSecurityData ") + (doc.mp_doc == script_.expected_doc ? "the document" : "another document"));
    return script_.agree;
  }
  Obj FillEncryptDict(SDFDoc& doc) override {
    Note("FillEncryptDict");
    Obj dict = doc.CreateIndirectDict();
    dict.PutName("Vendor", "Recorder");
    dict.PutNumber("V", 99);  // the encryption's own entries stay the core's
    return dict;
  }
  SecurityHandler* CloneHandler(QVX_SecurityHandler base) const override {
    Note("CloneHandler");
    return new Recorder(script_, base, m_derived_procs);
  }

 private:
  void Note(const std::string& call) const {
    script_.calls.push_back(call);
    if (call.rfind(script_.throw_in, 0) == 0 && *script_.throw_in) {
      if (std::string(script_.throw_in) == "Authorize")
        throw korvane::Common::Exception("refused", 0, "test", "Authorize", "the recorder refuses");
      throw std::runtime_error(std::string(script_.throw_in) + " went wrong");
    }
  }
  Script& script_;
};

std::string Calls(const Script& script) {
  std::string out;
  for (const std::string& call : script.calls) out += call + "; ";
  return out;
}

// A document encrypted with the user password "secret", as bytes.
std::string Encrypted() {
  SDFDoc doc;
  Obj catalog = doc.CreateIndirectDict();
  catalog.PutName("Type", "Catalog");
  doc.GetTrailer().Put("Root", catalog);
  catalog.PutString("Text", "hidden");
  SecurityHandler h(SecurityHandler::e_AES);
  h.ChangeUserPassword(korvane::UString("secret", -1, korvane::UString::e_utf8));
  h.ChangeMasterPassword(korvane::UString("master", -1, korvane::UString::e_utf8));
  doc.SetSecurityHandler(h);
  const std::vector<unsigned char> bytes = doc.Save(0, "%PDF-1.7");
  return std::string(bytes.begin(), bytes.end());
}

class SecurityHooks : public ::testing::Test {
 protected:
  void SetUp() override { QVX_TestReset(); }
};

}  // namespace

TEST_F(SecurityHooks, UnlockingAsksTheObjectForPasswordsAndItsAuthorization) {
  const std::string bytes = Encrypted();
  Script script;
  script.passwords = {"wrong", "secret"};
  {
    SDFDoc doc(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size());
    // The object takes over the document's own handler.
    SecurityHandler view = doc.GetSecurityHandler();
    EXPECT_EQ(view.m_derived_procs, 0u);
    EXPECT_FALSE(view.m_owner);
    auto* recorder = new Recorder(script, view.mp_handler, 0);
    recorder->SetDerived(Recorder::kAll);
    // The document's view now reports the hooks and reaches the object.
    SecurityHandler again = doc.GetSecurityHandler();
    EXPECT_EQ(again.m_derived_procs, Recorder::kAll);
    EXPECT_EQ(again.GetDerived(), recorder);
    EXPECT_TRUE(again.Authorize(SecurityHandler::e_print));
    EXPECT_EQ(Calls(script), "Authorize 4; ");
    script.calls.clear();

    EXPECT_TRUE(doc.InitSecurityHandler());
    EXPECT_EQ(Calls(script),
              "AuthorizeFailed; GetAuthorizationData 2; AuthorizeFailed; GetAuthorizationData 2; Authorize 2; ");
    EXPECT_EQ(Obj(doc.GetTrailer().FindObj("Root")).FindObj("Text").GetAsPDFText().ConvertToUtf8(), "hidden");
    script.calls.clear();
  }
  // The document let its handler go, and with it the object.
  EXPECT_EQ(Calls(script), "destroy; ");
  EXPECT_EQ(script.live, 0);

  // An object that says no keeps the document locked; one that runs out of
  // passwords lets the call answer false.
  for (bool refuse : {true, false}) {
    Script other;
    other.authorize = !refuse;
    SDFDoc doc(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size());
    auto* recorder = new Recorder(other, doc.GetSecurityHandler().mp_handler, 0);
    recorder->SetDerived(Recorder::kAll);
    const bool opened = doc.InitStdSecurityHandler(refuse ? "secret" : "nope", refuse ? 6 : 4);
    EXPECT_FALSE(opened);
    EXPECT_EQ(Calls(other), refuse ? "Authorize 2; AuthorizeFailed; GetAuthorizationData 2; "
                                   : "AuthorizeFailed; GetAuthorizationData 2; ");
    QVX_Obj trailer = nullptr;
    EXPECT_NE(Message(QVX_SDFDocGetTrailer(doc.mp_doc, &trailer)).find("needs a password"), std::string::npos);
  }
}

TEST_F(SecurityHooks, CopiesCloneThroughTheObjectAndSavesAskItToEditAndFill) {
  Script script;
  auto* original = new Recorder(script, SecurityHandler::e_AES_256);
  original->ChangeUserPassword(korvane::UString("u", -1, korvane::UString::e_utf8));
  original->ChangeMasterPassword(korvane::UString("m", -1, korvane::UString::e_utf8));
  original->SetDerived(Recorder::kAll);
  EXPECT_FALSE(original->m_owner);
  const QVX_SecurityHandler original_handle = original->mp_handler;
  const std::string dir = ScratchDir("hooks");
  {
    SDFDoc doc;
    script.expected_doc = doc.mp_doc;
    Obj catalog = doc.CreateIndirectDict();
    doc.GetTrailer().Put("Root", catalog);
    {
      SecurityHandler copy(*original);  // a core clone, whose object the hook made
      EXPECT_EQ(Calls(script), "CloneHandler; ");
      EXPECT_TRUE(copy.m_owner);
      EXPECT_EQ(copy.m_derived_procs, Recorder::kAll);
      EXPECT_NE(copy.GetDerived(), original);
      EXPECT_EQ(script.live, 2);
      doc.SetSecurityHandler(copy);  // the by-value copy clones once more
      EXPECT_EQ(Calls(script), "CloneHandler; CloneHandler; ");
      EXPECT_EQ(script.live, 3);
    }
    // The copy released its clone, and the core let that clone's object go.
    EXPECT_EQ(Calls(script), "CloneHandler; CloneHandler; destroy; ");
    EXPECT_EQ(script.live, 2);
    script.calls.clear();
    const std::vector<unsigned char> bytes = doc.Save(0, "%PDF-1.7");
    EXPECT_EQ(Calls(script), "EditSecurityData the document; FillEncryptDict; ");
    // The object's entries joined the dictionary; the encryption's own did not change.
    const std::string text(bytes.begin(), bytes.end());
    WriteBytes(dir + "/filled.pdf", text);
    SDFDoc read(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size());
    ASSERT_TRUE(read.InitStdSecurityHandler("u", 1));
    Obj dict = read.GetTrailer().FindObj("Encrypt");
    EXPECT_STREQ(dict.FindObj("Vendor").GetName(), "Recorder");
    EXPECT_EQ(dict.FindObj("V").GetNumber(), 5);
    const std::string check = "qpdf --password=u --check '" + dir + "/filled.pdf' >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(check.c_str())), 3);  // warned about a catalog without pages only
    // A second save keeps the security written: no hook is asked.
    script.calls.clear();
    doc.Save(0, "%PDF-1.7");
    EXPECT_EQ(Calls(script), "");
  }
  EXPECT_EQ(Calls(script), "destroy; ");
  EXPECT_EQ(script.live, 1);
  // The original belongs to its core handler, which nobody else owns.
  ASSERT_EQ(Message(QVX_SecurityHandlerDestroy(original_handle)), "<ok>");
  EXPECT_EQ(script.live, 0);
}

TEST_F(SecurityHooks, HookFailuresAreCoreErrorsOfTheCallsThatNeededThem) {
  const std::string bytes = Encrypted();
  struct Case {
    const char* hook;
    const char* expect;
  };
  for (const Case& c : {Case{"Authorize", "the security handler's Authorize hook failed: the recorder refuses"},
                        Case{"GetAuthorizationData", "the security handler's GetAuthorizationData hook failed: "
                                                     "GetAuthorizationData went wrong"}}) {
    SCOPED_TRACE(c.hook);
    Script script;
    script.throw_in = c.hook;
    SDFDoc doc(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size());
    auto* recorder = new Recorder(script, doc.GetSecurityHandler().mp_handler, 0);
    recorder->SetDerived(Recorder::kAll);
    QVX_Bool ok = 2;
    const std::string error =
        Message(QVX_SDFDocInitStdSecurityHandler(doc.mp_doc, c.hook[0] == 'A' ? "secret" : "x", c.hook[0] == 'A' ? 6 : 1, &ok));
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    QVX_Obj trailer = nullptr;
    EXPECT_NE(Message(QVX_SDFDocGetTrailer(doc.mp_doc, &trailer)).find("needs a password"), std::string::npos);
  }
  // Saving: an object that does not agree, or fails, stops the save.
  for (const char* hook : {"", "EditSecurityData", "FillEncryptDict"}) {
    SCOPED_TRACE(hook);
    Script script;
    script.throw_in = hook;
    script.agree = *hook != 0;
    SDFDoc doc;
    auto* recorder = new Recorder(script, SecurityHandler::e_AES);
    recorder->SetDerived(Recorder::kAll);
    SecurityHandler given(recorder->mp_handler, false, Recorder::kAll);
    doc.SetSecurityHandler(given);
    const QVX_UChar* out = nullptr;
    QVX_Size size = 0;
    const std::string error = Message(QVX_SDFDocSaveMemory(doc.mp_doc, &out, &size, 0, nullptr, ""));
    EXPECT_NE(error.find(*hook ? std::string(hook) + " went wrong" : "did not agree"), std::string::npos) << error;
    QVX_SecurityHandlerDestroy(recorder->mp_handler);
  }
  // Cloning: a failed clone leaves no handle behind.
  Script script;
  script.throw_in = "CloneHandler";
  auto* recorder = new Recorder(script, SecurityHandler::e_RC4_128);
  recorder->SetDerived(Recorder::kAll);
  const long long live = QVX_TestLiveHandles("SecurityHandler");
  QVX_SecurityHandler clone = nullptr;
  EXPECT_NE(Message(QVX_SecurityHandlerClone(recorder->mp_handler, &clone)).find("CloneHandler went wrong"),
            std::string::npos);
  EXPECT_EQ(QVX_TestLiveHandles("SecurityHandler"), live);
  EXPECT_EQ(script.live, 1);
  QVX_SecurityHandlerDestroy(recorder->mp_handler);
  EXPECT_EQ(script.live, 0);
}

TEST_F(SecurityHooks, AHandlerRegisteredForItselfAnswersWithTheCoresDefaults) {
  // A plain handler whose mask names hooks it does not override: the base
  // operations would delegate to itself; they answer as the core does.
  auto* plain = new SecurityHandler(SecurityHandler::e_AES);
  plain->SetPermission(SecurityHandler::e_print, false);
  plain->SetDerived(Recorder::kAll);
  EXPECT_EQ(plain->GetDerived(), plain);
  EXPECT_TRUE(plain->Authorize(SecurityHandler::e_print));  // its maker is the owner
  EXPECT_FALSE(plain->GetAuthorizationData(SecurityHandler::e_doc_open));
  plain->AuthorizeFailed();
  SecurityHandler* copy = plain->CloneHandler(nullptr);
  EXPECT_TRUE(copy->m_owner);
  EXPECT_FALSE(copy->GetPermission(SecurityHandler::e_print));
  delete copy;
  // Through the core: a document saved with it asks it, and it answers alike.
  {
    SDFDoc doc;
    Obj catalog = doc.CreateIndirectDict();
    doc.GetTrailer().Put("Root", catalog);
    SecurityHandler given(*plain);  // cloned through its own clone hook
    doc.SetSecurityHandler(given);
    EXPECT_FALSE(doc.Save(0, "").empty());
  }
  ASSERT_EQ(Message(QVX_SecurityHandlerDestroy(plain->mp_handler)), "<ok>");
}
