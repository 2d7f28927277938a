// The core's signature handlers: handlers of callbacks, registered with a
// document, found by identifiers that are never given twice, let go with
// the document; the standard handler made from a PKCS #12 key file and its
// password, whose CMS signatures OpenSSL verifies; signed documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;

namespace {

// The callbacks get this as their void* data and log to it, so a test can compare one exact order
// of calls. It has to outlive every handler made with it, because destroying a handler, or the
// document that holds it, still writes to seen.
struct Calls {
  std::vector<std::string> seen;
  // Read on each Create call, so a handler already registered can be made to fail between two
  // signings.
  bool fail_create = false;
};

QVX_exception_ GetName(QVX_UString* result, void* data) {
  static_cast<Calls*>(data)->seen.push_back("name");
  return QVX_UStringCreateFromCharString("callbacks", -1, e_qvx_utf8, result);
}
// The bytes come with a length, so the string is built from both and no terminating zero is relied
// on.
QVX_exception_ Append(QVX_signaturedata bytes, void* data) {
  static_cast<Calls*>(data)->seen.push_back("append " + std::string(reinterpret_cast<const char*>(bytes.data), bytes.length));
  return nullptr;
}
QVX_exception_ Reset(QVX_Bool* result, void* data) {
  static_cast<Calls*>(data)->seen.push_back("reset");
  *result = 1;
  return nullptr;
}
// Hands back a pointer and not a copy, so the array is static and stays valid after the return.
// The length drops the terminating zero: sizeof is 14, and 13 bytes are reported.
QVX_exception_ Create(QVX_signaturedata* result, void* data) {
  auto* calls = static_cast<Calls*>(data);
  calls->seen.push_back("create");
  // The call is logged before this check, so a failed signing still leaves "create" in seen.
  if (calls->fail_create) return QVX_CreateException("false", "test", 1, "Create", "no key at hand");
  static const char signature[] = "the signature";
  result->data = reinterpret_cast<const QVX_UChar*>(signature);
  result->length = sizeof signature - 1;
  return nullptr;
}
QVX_exception_ Destroy(void* data) {
  static_cast<Calls*>(data)->seen.push_back("destroy");
  return nullptr;
}

// std::system returns a wait status, from which WEXITSTATUS takes the command's own exit code. A
// program the shell cannot find gives 127, so it counts as a failure like any other. The
// redirection is appended to the text, so it covers only the last command of a chain, and callers
// must quote their own paths.
int Shell(const std::string& command) { return WEXITSTATUS(std::system((command + " >/dev/null 2>&1").c_str())); }

class SignatureCore : public ::testing::Test {
 protected:
  void SetUp() override { QVX_TestReset(); }
};

}  // namespace

TEST_F(SignatureCore, CallbackHandlersAreRegisteredFoundAndLetGoWithTheirDocument) {
  Calls calls;
  QVX_SDFDoc sdf = nullptr;
  QVX_SDFDocCreate(&sdf);
  auto doc = reinterpret_cast<QVX_PDFDoc>(sdf);
  QVX_SignatureHandler handler = nullptr, other = nullptr;
  ASSERT_EQ(Message(QVX_SignatureHandlerCreate(GetName, Append, Reset, Create, Destroy, &calls, &handler)), "<ok>");
  // A handler without a name callback is refused.
  EXPECT_NE(Message(QVX_SignatureHandlerCreate(nullptr, Append, Reset, Create, Destroy, &calls, &other)), "<ok>");
  void* user = nullptr;
  ASSERT_EQ(Message(QVX_SignatureHandlerGetUserImpl(handler, &user)), "<ok>");
  EXPECT_EQ(user, &calls);
  QVX_SignatureHandlerId id = 0, again = 0;
  ASSERT_EQ(Message(QVX_PDFDocAddSignatureHandler(doc, handler, &id)), "<ok>");
  EXPECT_NE(Message(QVX_PDFDocAddSignatureHandler(doc, handler, &again)).find("belongs to a document"), std::string::npos);
  // While a document holds the handler, the caller may not destroy it: the document does so itself
  // at its own end, and the handler would otherwise be let go twice.
  EXPECT_NE(Message(QVX_SignatureHandlerDestroy(handler)).find("belongs to a document"), std::string::npos);
  QVX_SignatureHandler found = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocGetSignatureHandler(doc, id, &found)), "<ok>");
  EXPECT_EQ(found, handler);
  // An unknown identifier is no error: the call succeeds and yields null. As found still held the
  // handler from the lookup before, the null also shows that the call writes its result.
  ASSERT_EQ(Message(QVX_PDFDocGetSignatureHandler(doc, id + 1, &found)), "<ok>");
  EXPECT_EQ(found, nullptr);
  // Another document never knows this identifier.
  QVX_SDFDoc other_doc = nullptr;
  QVX_SDFDocCreate(&other_doc);
  ASSERT_EQ(Message(QVX_PDFDocGetSignatureHandler(reinterpret_cast<QVX_PDFDoc>(other_doc), id, &found)), "<ok>");
  EXPECT_EQ(found, nullptr);
  QVX_SDFDocDestroy(other_doc);

  const std::string data = "to be signed";
  // The runs point into data without copying it, so data must stay alive and unchanged until the
  // last signing.
  const QVX_signaturedata runs[] = {{reinterpret_cast<const QVX_UChar*>(data.data()), data.size()}};
  const char* name = nullptr;
  const QVX_UChar* signature = nullptr;
  QVX_Size length = 0;
  ASSERT_EQ(Message(QVX_TestSign(sdf, id, runs, 1, &name, &signature, &length)), "<ok>");
  EXPECT_STREQ(name, "callbacks");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(signature), length), "the signature");
  calls.fail_create = true;
  // The message of the exception made inside the callback has to reach the caller of the signing.
  EXPECT_NE(Message(QVX_TestSign(sdf, id, runs, 1, &name, &signature, &length)).find("no key at hand"),
            std::string::npos);
  // Both signings run the same four steps, the second ending in the failed create. Reset comes
  // before append, so no bytes of an earlier signing carry over into the next.
  const std::vector<std::string> seen = {"name", "reset", "append to be signed", "create",
                                         "name", "reset", "append to be signed", "create"};
  EXPECT_EQ(calls.seen, seen);
  calls.seen.clear();
  // The document lets its handlers go; a handler no document took is the caller's.
  ASSERT_EQ(Message(QVX_SignatureHandlerCreate(GetName, Append, Reset, Create, Destroy, &calls, &other)), "<ok>");
  ASSERT_EQ(Message(QVX_SignatureHandlerDestroy(other)), "<ok>");
  EXPECT_EQ(calls.seen, std::vector<std::string>{"destroy"});
  // No call destroys the registered handler by hand, so the second "destroy" can only come from
  // the document's end.
  QVX_SDFDocDestroy(sdf);
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"destroy", "destroy"}));
  EXPECT_EQ(QVX_TestLiveHandles("SignatureHandler"), 0);
}

TEST_F(SignatureCore, TheStandardHandlerSignsWithAPkcs12KeyFileOpenedByItsPassword) {
  if (Shell("openssl version") != 0) GTEST_SKIP() << "no openssl";
  const std::string dir = ScratchDir("signer");
  // The certificate is self-signed, and -nodes leaves the key unencrypted so that the export below
  // reads it without asking for a password.
  ASSERT_EQ(Shell("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=Signer -days 2 -keyout '" + dir +
                  "/key.pem' -out '" + dir + "/cert.pem'"),
            0);
  ASSERT_EQ(Shell("openssl pkcs12 -export -inkey '" + dir + "/key.pem' -in '" + dir + "/cert.pem' -out '" + dir +
                  "/signer.p12' -passout pass:open-sesame"),
            0);
  const std::string p12 = ReadBytes(dir + "/signer.p12");
  QVX_SDFDoc sdf = nullptr;
  QVX_SDFDocCreate(&sdf);
  auto doc = reinterpret_cast<QVX_PDFDoc>(sdf);
  // Each string made here belongs to the test and is destroyed at its end.
  auto text = [](const char* s) {
    QVX_UString u = nullptr;
    QVX_UStringCreateFromSecret(s, -1, e_qvx_utf8, &u);
    return u;
  };
  QVX_UString wrong = text("wrong"), right = text("open-sesame"), path = nullptr;
  QVX_UStringCreateFromCharString((dir + "/signer.p12").c_str(), -1, e_qvx_utf8, &path);
  QVX_SignatureHandlerId id = 0, from_file = 0;
  const std::string refused = Message(QVX_PDFDocAddStdSignatureHandlerFromBuffer(
      doc, reinterpret_cast<const QVX_UChar*>(p12.data()), p12.size(), wrong, &id));
  EXPECT_NE(refused.find("password does not open the key file"), std::string::npos) << refused;
  // The password is the right one here, so the refusal is due to the bytes.
  EXPECT_NE(Message(QVX_PDFDocAddStdSignatureHandlerFromBuffer(doc, reinterpret_cast<const QVX_UChar*>("junk"), 4,
                                                               right, &id)),
            "<ok>");
  ASSERT_EQ(Message(QVX_PDFDocAddStdSignatureHandlerFromBuffer(doc, reinterpret_cast<const QVX_UChar*>(p12.data()),
                                                               p12.size(), right, &id)),
            "<ok>");
  ASSERT_EQ(Message(QVX_PDFDocAddStdSignatureHandlerFromFile(doc, path, right, &from_file)), "<ok>");
  // The same key file registered twice still gives two handlers with separate identifiers.
  EXPECT_NE(id, from_file);
  QVX_SignatureHandler found = nullptr;
  // Starts as a non-null value, so the null expected below must have been written by the call: a
  // standard handler has no user data.
  void* user = reinterpret_cast<void*>(1);
  QVX_PDFDocGetSignatureHandler(doc, id, &found);
  ASSERT_NE(found, nullptr);
  QVX_SignatureHandlerGetUserImpl(found, &user);
  EXPECT_EQ(user, nullptr);

  // The explicit length keeps the zero byte inside the text: 3 + 1 + 5 = 9. Without it the string
  // would end after "and", and no binary data would be signed.
  const std::string first = "%PDF-1.7 the bytes before the signature ", second = std::string("and\0after", 9);
  const QVX_signaturedata runs[] = {{reinterpret_cast<const QVX_UChar*>(first.data()), first.size()},
                                    {reinterpret_cast<const QVX_UChar*>(second.data()), second.size()}};
  const char* name = nullptr;
  const QVX_UChar* signature = nullptr;
  QVX_Size length = 0;
  ASSERT_EQ(Message(QVX_TestSign(sdf, from_file, runs, 2, &name, &signature, &length)), "<ok>");
  EXPECT_STREQ(name, "Adobe.PPKLite");
  ASSERT_GT(length, 100u);
  WriteBytes(dir + "/signature.der", std::string(reinterpret_cast<const char*>(signature), length));
  WriteBytes(dir + "/signed.bin", first + second);
  WriteBytes(dir + "/other.bin", first);
  // The signature is detached, so -content names the signed bytes. -noverify skips only the check
  // of the certificate's chain, which a self-signed one would fail; the signature itself is still
  // checked. The text ends inside an open quote, which each use closes after its file name.
  const std::string verify = "openssl cms -verify -binary -inform DER -noverify -in '" + dir +
                             "/signature.der' -out /dev/null -content '" + dir;
  EXPECT_EQ(Shell(verify + "/signed.bin'"), 0);
  // This file lacks the second run, so its failure shows that the signature covers both runs.
  EXPECT_NE(Shell(verify + "/other.bin'"), 0);
  // Only the handler made from the buffer is removed by hand; the one from the file stays until
  // the document is destroyed.
  ASSERT_EQ(Message(QVX_PDFDocRemoveSignatureHandler(doc, id)), "<ok>");
  for (QVX_UString s : {wrong, right, path}) QVX_UStringDestroy(s);
  QVX_SDFDocDestroy(sdf);
}

TEST_F(SignatureCore, ADocumentHasSignaturesWhenASignatureFieldHasAValue) {
  QVX_SDFDoc doc = nullptr;
  QVX_SDFDocCreate(&doc);
  QVX_Obj trailer, catalog, form, fields, parent, kids, field, out;
  QVX_SDFDocGetTrailer(doc, &trailer);
  QVX_SDFDocCreateIndirectDict(doc, &catalog);
  QVX_ObjPut(trailer, "Root", catalog, &out);
  // Starts as 2, which counts as true, so the first check fails if the call leaves it unwritten. A
  // catalog without an AcroForm must give false and no error.
  QVX_Bool has = 2;
  auto doc_pdf = reinterpret_cast<QVX_PDFDoc>(doc);
  ASSERT_EQ(Message(QVX_PDFDocHasSignatures(doc_pdf, &has)), "<ok>");
  EXPECT_FALSE(has);
  QVX_ObjPutDict(catalog, "AcroForm", &form);
  QVX_ObjPutArray(form, "Fields", &fields);
  QVX_SDFDocCreateIndirectDict(doc, &parent);
  QVX_ObjPushBack(fields, parent, &out);
  QVX_ObjPutArray(parent, "Kids", &kids);
  // The field lies below Fields, parent and Kids, so it is found only by a search that goes down
  // the tree.
  QVX_SDFDocCreateIndirectDict(doc, &field);
  QVX_ObjPushBack(kids, field, &out);
  QVX_ObjPut(field, "Parent", parent, &out);
  // A walk down Kids meets parent again beneath itself and would never end unless it guards
  // against repeats.
  QVX_ObjPushBack(kids, parent, &out);  // a loop in the field tree
  QVX_ObjPutName(field, "FT", "Sig", &out);
  QVX_PDFDocHasSignatures(doc_pdf, &has);
  EXPECT_FALSE(has);  // a signature field not signed yet
  // The value is an empty dictionary: its presence alone makes the field count as signed.
  QVX_ObjPutDict(field, "V", &out);
  QVX_PDFDocHasSignatures(doc_pdf, &has);
  EXPECT_TRUE(has);
  QVX_SDFDocDestroy(doc);
}
