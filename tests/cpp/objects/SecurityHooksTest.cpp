// Custom security handlers: a class derived from the class layer's
// SecurityHandler whose hooks the core calls where it needs the decisions
// (unlocking, cloning, saving with new security, letting the object go),
// each with its arguments; a hook's refusal is the core error of the call
// that needed it, and a hook that throws refuses, its exception coming back
// from the class-layer call; a registered object is deleted exactly once; a
// handler registered for itself never calls itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "Headers/PDF/PDFDoc.h"
#include "Headers/SDF/SecurityHandler.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;
using korvane::SDF::SecurityHandler;

namespace {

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

  // An object that says no to the right password keeps the document locked
  // and fails the call, naming the hook; a wrong password, once the object
  // has no other, lets the call answer false.
  for (bool refuse : {true, false}) {
    Script other;
    other.authorize = !refuse;
    SDFDoc doc(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size());
    auto* recorder = new Recorder(other, doc.GetSecurityHandler().mp_handler, 0);
    recorder->SetDerived(Recorder::kAll);
    if (refuse) {
      try {
        doc.InitStdSecurityHandler("secret", 6);
        ADD_FAILURE() << "unlocked";
      } catch (const korvane::Common::Exception& e) {
        EXPECT_NE(std::string(e.GetMessage()).find("the security handler's Authorize hook refused to open the document"),
                  std::string::npos)
            << e.GetMessage();
      }
    } else {
      EXPECT_FALSE(doc.InitStdSecurityHandler("nope", 4));
    }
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

// The message a class-layer call threw, or "<ok>".
template <class Call>
std::string Thrown(Call&& call) {
  try {
    call();
  } catch (const korvane::Common::Exception& e) {
    return e.GetMessage();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<ok>";
}

TEST_F(SecurityHooks, RefusalsAreCoreErrorsNamingTheHookAndAThrowingHookRefusesWithItsOwnMessage) {
  const std::string bytes = Encrypted();
  // Unlocking. Through the core's own interface a throwing hook is a hook
  // that refused; through the class layer the call throws the hook's
  // exception. An object without more passwords is no error.
  struct Unlock {
    const char* hook;      // the hook that throws ("" none)
    bool authorize;
    const char* password;
    const char* core;      // the core call's error, or the flag it answers
    const char* thrown;    // what the class-layer call throws, or answers
  };
  for (const Unlock& c : {
           Unlock{"", false, "secret", "the security handler's Authorize hook refused to open the document",
                  "the security handler's Authorize hook refused to open the document"},
           Unlock{"Authorize", true, "secret", "the security handler's Authorize hook refused to open the document",
                  "the recorder refuses"},
           Unlock{"AuthorizeFailed", true, "x", "false", "AuthorizeFailed went wrong"},
           Unlock{"GetAuthorizationData", true, "x", "false", "GetAuthorizationData went wrong"},
       }) {
    for (bool through_class : {false, true}) {
      SCOPED_TRACE(std::string(c.hook) + (through_class ? " through the class layer" : " through the core"));
      Script script;
      script.throw_in = c.hook;
      script.authorize = c.authorize;
      SDFDoc doc(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size());
      auto* recorder = new Recorder(script, doc.GetSecurityHandler().mp_handler, 0);
      recorder->SetDerived(Recorder::kAll);
      std::string outcome;
      if (through_class) {
        bool opened = true;
        outcome = Thrown([&] { opened = doc.InitStdSecurityHandler(c.password, static_cast<int>(strlen(c.password))); });
        if (outcome == "<ok>") outcome = opened ? "true" : "false";
      } else {
        QVX_Bool ok = 2;
        outcome = Message(QVX_SDFDocInitStdSecurityHandler(doc.mp_doc, c.password,
                                                           static_cast<int>(strlen(c.password)), &ok));
        if (outcome == "<ok>") outcome = ok ? "true" : "false";
      }
      EXPECT_NE(outcome.find(through_class ? c.thrown : c.core), std::string::npos) << outcome;
      QVX_Obj trailer = nullptr;
      EXPECT_NE(Message(QVX_SDFDocGetTrailer(doc.mp_doc, &trailer)).find("needs a password"), std::string::npos);
    }
  }

  // Saving: an object that does not agree, fails, or fills in nothing stops
  // the save; the document stays open and saves once the object agrees.
  struct Save {
    const char* hook;
    bool agree;
    const char* core;
    const char* thrown;
  };
  for (const Save& c : {
           Save{"", false, "the security handler's EditSecurityData hook refused the document's new security",
                "the security handler's EditSecurityData hook refused the document's new security"},
           Save{"EditSecurityData", true, "the security handler's EditSecurityData hook refused the document's new security",
                "EditSecurityData went wrong"},
           Save{"FillEncryptDict", true, "the security handler's FillEncryptDict hook gave no dictionary",
                "FillEncryptDict went wrong"},
       }) {
    for (bool through_class : {false, true}) {
      SCOPED_TRACE(std::string(c.hook) + (through_class ? " through the class layer" : " through the core"));
      Script script;
      script.throw_in = c.hook;
      script.agree = c.agree;
      SDFDoc doc;
      Obj catalog = doc.CreateIndirectDict();
      doc.GetTrailer().Put("Root", catalog);
      auto* recorder = new Recorder(script, SecurityHandler::e_AES);
      recorder->SetDerived(Recorder::kAll);
      SecurityHandler given(recorder->mp_handler, false, Recorder::kAll);
      doc.SetSecurityHandler(given);
      script.calls.clear();
      std::string outcome;
      if (through_class) {
        outcome = Thrown([&] { doc.Save(0, ""); });
      } else {
        const QVX_UChar* out = nullptr;
        QVX_Size size = 0;
        outcome = Message(QVX_SDFDocSaveMemory(doc.mp_doc, &out, &size, 0, nullptr, ""));
      }
      EXPECT_NE(outcome.find(through_class ? c.thrown : c.core), std::string::npos) << outcome;
      EXPECT_TRUE(doc.IsFullSaveRequired());
      script.throw_in = "";
      script.agree = true;
      EXPECT_FALSE(doc.Save(0, "").empty());
      QVX_SecurityHandlerDestroy(recorder->mp_handler);
    }
  }

  // Cloning: a clone hook that fails or gives no handler fails the clone,
  // which leaves no handle and no object behind.
  for (bool through_class : {false, true}) {
    SCOPED_TRACE(through_class ? "through the class layer" : "through the core");
    Script script;
    script.throw_in = "CloneHandler";
    auto* recorder = new Recorder(script, SecurityHandler::e_RC4_128);
    recorder->SetDerived(Recorder::kAll);
    const long long live = QVX_TestLiveHandles("SecurityHandler");
    std::string outcome;
    if (through_class) {
      outcome = Thrown([&] { SecurityHandler copy(*recorder); });
    } else {
      QVX_SecurityHandler clone = nullptr;
      outcome = Message(QVX_SecurityHandlerClone(recorder->mp_handler, &clone));
      EXPECT_EQ(clone, nullptr);
    }
    EXPECT_NE(outcome.find(through_class ? "CloneHandler went wrong"
                                         : "the security handler's CloneHandler hook gave no handler"),
              std::string::npos)
        << outcome;
    EXPECT_EQ(QVX_TestLiveHandles("SecurityHandler"), live);
    EXPECT_EQ(script.live, 1);
    QVX_SecurityHandlerDestroy(recorder->mp_handler);
    EXPECT_EQ(script.live, 0);
  }
}

TEST_F(SecurityHooks, APdfDocumentsUnlockingAndSavingThrowWhatItsHandlersHooksThrew) {
  const std::string bytes = Encrypted();
  using korvane::PDF::PDFDoc;
  for (const char* hook : {"Authorize", "AuthorizeFailed", "GetAuthorizationData"}) {
    SCOPED_TRACE(hook);
    Script script;
    script.throw_in = hook;
    PDFDoc doc(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    SecurityHandler view = doc.GetSecurityHandler();
    EXPECT_FALSE(view.m_owner);
    auto* recorder = new Recorder(script, view.mp_handler, 0);
    recorder->SetDerived(Recorder::kAll);
    EXPECT_EQ(doc.GetSecurityHandler().m_derived_procs, Recorder::kAll);
    // Authorize is asked once the password matched; the others once it did not.
    const bool authorize = std::string(hook) == "Authorize";
    const std::string expected = authorize ? "the recorder refuses" : std::string(hook) + " went wrong";
    EXPECT_EQ(Thrown([&] {
                if (authorize)
                  doc.InitStdSecurityHandler(korvane::UString("secret", -1, korvane::UString::e_utf8));
                else
                  doc.InitSecurityHandler();
              }),
              expected);
    EXPECT_TRUE(doc.IsEncrypted());
  }
  for (const char* hook : {"EditSecurityData", "FillEncryptDict"}) {
    SCOPED_TRACE(hook);
    Script script;
    script.throw_in = hook;
    PDFDoc doc;
    doc.PagePushBack(doc.PageCreate());
    auto* recorder = new Recorder(script, SecurityHandler::e_AES_256);
    recorder->SetDerived(Recorder::kAll);
    doc.SetSecurityHandler(SecurityHandler(recorder->mp_handler, false, Recorder::kAll));
    EXPECT_EQ(Thrown([&] { doc.Save(0); }), std::string(hook) + " went wrong");
    const std::string path = ScratchDir("pdf-hooks") + "/out.pdf";
    EXPECT_EQ(Thrown([&] { doc.Save(korvane::UString(path.c_str(), -1, korvane::UString::e_utf8), 0); }),
              std::string(hook) + " went wrong");
    script.throw_in = "";
    EXPECT_FALSE(doc.Save(0).empty());
    QVX_SecurityHandlerDestroy(recorder->mp_handler);
  }
}

// A handler that answers with nothing where the core needs something.
class Empty : public SecurityHandler {
 public:
  Empty() : SecurityHandler(e_AES) {}
  Obj FillEncryptDict(SDFDoc&) override { return Obj(); }
  SecurityHandler* CloneHandler(QVX_SecurityHandler) const override { return nullptr; }
};

TEST_F(SecurityHooks, NoCloneAndNoDictionaryAreRefusalsEvenWhenNothingThrew) {
  auto* empty = new Empty();
  empty->SetDerived(SecurityHandler::has_CloneProc | SecurityHandler::has_FillEncDictProc);
  EXPECT_NE(Thrown([&] { SecurityHandler copy(*empty); }).find("the security handler's CloneHandler hook gave no handler"),
            std::string::npos);
  SDFDoc doc;
  Obj catalog = doc.CreateIndirectDict();
  doc.GetTrailer().Put("Root", catalog);
  ASSERT_EQ(Message(QVX_SDFDocSetSecurityHandler(doc.mp_doc, empty->mp_handler)), "<ok>");
  EXPECT_NE(Thrown([&] { doc.Save(0, ""); }).find("the security handler's FillEncryptDict hook gave no dictionary"),
            std::string::npos);
}

TEST_F(SecurityHooks, ATrampolineGivesWhatItsHookThrewToTheInnermostClassLayerCallOnly) {
  using korvane::SDF::HookedCall;
  using korvane::SDF::__SecHdlrPrivate;
  // No object behind the user data: the refusal, and the reason for the call.
  {
    HookedCall call;
    EXPECT_EQ(__SecHdlrPrivate::Authorize(nullptr, SecurityHandler::e_doc_open), 0);
    EXPECT_EQ(__SecHdlrPrivate::CloneHandler(nullptr, nullptr), nullptr);
    EXPECT_EQ(__SecHdlrPrivate::FillEncryptDict(nullptr, nullptr), nullptr);
    EXPECT_NE(Thrown([&] { call.Check(nullptr); }).find("Failed to obtain derived instance of korvane::SDF::SecurityHandler."),
              std::string::npos);
    EXPECT_EQ(Thrown([&] { call.Check(nullptr); }), "<ok>");  // given once
  }
  // Outside any call the failure has nobody to go to; a call inside another
  // takes its own, and the outer one sees nothing of it.
  EXPECT_EQ(__SecHdlrPrivate::EditSecurityData(nullptr, nullptr), 0);
  HookedCall outer;
  {
    HookedCall inner;
    __SecHdlrPrivate::AuthorizeFailed(nullptr);
    EXPECT_NE(Thrown([&] { inner.Check(nullptr); }), "<ok>");
  }
  EXPECT_EQ(Thrown([&] { outer.Check(nullptr); }), "<ok>");
  // Without a kept failure the core's error is thrown as usual.
  QVX_SecurityHandler none = nullptr;
  EXPECT_NE(Thrown([&] { outer.Check(QVX_SecurityHandlerGetPermission(none, 4, nullptr)); }), "<ok>");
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
