// Encryption with the standard security handler: files this library writes
// in every algorithm open in qpdf with each password and check clean; files
// qpdf writes open here with each password; wrong passwords are refused;
// permissions read back; removing the security gives a plain file; a change
// of security forces a full save; incremental saves encrypt what they append;
// damaged /Encrypt dictionaries are errors, never crashes; passwords never
// reach the call log.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>

#include <set>

#include <qpdf/QPDF.hh>
#include <qpdf/QUtil.hh>

#include "Document.h"
#include "DocumentSupport.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"
#include "Security.h"

using namespace doctest;

namespace {

#define EXPECT_OK(call) EXPECT_EQ(Message(call), "<ok>")
#define ASSERT_OK(call) ASSERT_EQ(Message(call), "<ok>")

struct Handler {
  QVX_SecurityHandler handle = nullptr;
  ~Handler() {
    if (handle) QVX_SecurityHandlerDestroy(handle);
  }
  operator QVX_SecurityHandler() const { return handle; }
};

// A document with a page and its content stream, strings in an info
// dictionary and in an indirect array, a metadata stream and a stream that
// its own Identity crypt filter keeps plain.
QVX_SDFDoc Sample() {
  OnePageDocument made = MakeOnePageDocument();
  EXPECT_NE(made.doc, nullptr);
  QVX_SDFDoc doc = made.doc;
  QVX_Obj trailer = made.trailer, catalog = made.catalog, page = made.page;
  QVX_Obj content, info, out, strings, metadata, identity, parms;
  const char data[] = "BT /F1 12 Tf (secret text) Tj ET\n";
  QVX_SDFDocCreateIndirectStream(doc, data, sizeof data - 1, nullptr, &content);
  QVX_ObjPut(page, "Contents", content, &out);
  QVX_SDFDocCreateIndirectDict(doc, &info);
  QVX_ObjPutString(info, "Title", "A secret title", &out);
  QVX_ObjPutStringWithSize(info, "Bytes", "\0\x01\x80\xff", 4, &out);
  QVX_ObjPut(trailer, "Info", info, &out);
  QVX_SDFDocCreateIndirectArray(doc, &strings);
  QVX_ObjPushBackString(strings, "in an array", &out);
  QVX_ObjPut(catalog, "Strings", strings, &out);
  const char xml[] = "<x:xmpmeta>metadata text</x:xmpmeta>";
  QVX_SDFDocCreateIndirectStream(doc, xml, sizeof xml - 1, nullptr, &metadata);
  QVX_ObjPutName(metadata, "Type", "Metadata", &out);
  QVX_ObjPutName(metadata, "Subtype", "XML", &out);
  QVX_ObjPut(catalog, "Metadata", metadata, &out);
  const char plain[] = "identity crypt filter data";
  QVX_SDFDocCreateIndirectStream(doc, plain, sizeof plain - 1, nullptr, &identity);
  QVX_ObjPutName(identity, "Filter", "Crypt", &out);
  QVX_ObjPutDict(identity, "DecodeParms", &parms);
  QVX_ObjPutName(parms, "Type", "CryptFilterDecodeParms", &out);
  QVX_ObjPutName(parms, "Name", "Identity", &out);
  QVX_ObjPut(catalog, "Plain", identity, &out);
  return doc;
}

std::string Shell(const std::string& command, int* status = nullptr) {
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  std::string text;
  if (!pipe) return text;
  std::array<char, 4096> chunk;
  std::size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) text.append(chunk.data(), got);
  const int result = ::pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return text;
}

// qpdf's report on a file opened with a password: its exit status and output.
int Qpdf(const std::string& args, const std::string& path, const std::string& password, std::string* output) {
  int status = -1;
  *output = Shell("qpdf --password='" + password + "' " + args + " '" + path + "'", &status);
  return status;
}

bool Unlock(QVX_SDFDoc doc, const std::string& password) {
  QVX_Bool ok = 2;
  EXPECT_OK(QVX_SDFDocInitStdSecurityHandler(doc, password.data(), static_cast<int>(password.size()), &ok));
  return ok == 1;
}

QVX_SecurityHandler DocHandler(QVX_SDFDoc doc) {
  QVX_SecurityHandler h = nullptr;
  EXPECT_OK(QVX_SDFDocGetSecurityHandler(doc, &h));
  return h;
}

bool Permission(QVX_SecurityHandler h, int permission) {
  QVX_Bool value = 2;
  EXPECT_OK(QVX_SecurityHandlerGetPermission(h, permission, &value));
  return value == 1;
}

bool Flag(QVX_exception_ (*question)(QVX_SDFDoc, QVX_Bool*), QVX_SDFDoc doc) {
  QVX_Bool value = 2;
  EXPECT_OK(question(doc, &value));
  return value == 1;
}

// What a document holds under its catalog and info dictionary, whatever
// numbers its objects have: every object written out where it is reached,
// an object reached again as "@".
void Canonical(qvx::Node& given, std::set<const qvx::Node*>& seen, std::string& out) {
  qvx::Node& node = qvx::Visible(given);
  if (node.IsContainer() && !seen.insert(&node).second) {
    out += "@";
    return;
  }
  switch (node.type) {
    case qvx::NodeType::Array:
      out += "[";
      for (auto& item : node.items) {
        Canonical(*item, seen, out);
        out += " ";
      }
      out += "]";
      return;
    case qvx::NodeType::Dict:
    case qvx::NodeType::Stream:
      out += "<<";
      for (auto& [key, entry] : node.entries) {
        // qpdf adds the extension level of AES-256 to the catalog.
        if (key == "Length" || key == "Extensions") continue;
        out += "/" + key + " ";
        Canonical(*entry.value, seen, out);
      }
      out += ">>";
      if (node.type == qvx::NodeType::Stream) out += "stream:" + node.bytes;
      return;
    default:
      qvx::WriteObject(node, out, true);
  }
}

std::string Canonical(QVX_SDFDoc doc) {
  QVX_Obj trailer = nullptr, root = nullptr, info = nullptr;
  QVX_SDFDocGetTrailer(doc, &trailer);
  QVX_ObjFindObj(trailer, "Root", &root);
  QVX_ObjFindObj(trailer, "Info", &info);
  std::string out;
  std::set<const qvx::Node*> seen;
  for (QVX_Obj obj : {root, info}) {
    if (obj) Canonical(qvx::NodeOf(obj), seen, out);
    out += "\n";
  }
  return out;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

class SecurityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVX_TestReset();
    if (!HaveQpdfTool()) GTEST_SKIP() << "no qpdf";
    dir_ = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  std::string dir_;
};

}  // namespace

TEST_F(SecurityTest, FilesWrittenInEveryAlgorithmOpenInQpdfWithEachPasswordAndCheckClean) {
  struct Case {
    int algorithm;
    int revision;  // 0: the algorithm's own
    const char* expect_r;
    const char* expect_method;
    bool weak;
  };
  const Case cases[] = {
      {1, 0, "R = 2", "", true},     {1, 3, "R = 3", "", true},      {2, 0, "R = 3", "", true},
      {2, 4, "R = 4", "RC4", true},  {3, 0, "R = 4", "AESv2", false}, {4, 0, "R = 6", "AESv3", false},
      {4, 5, "R = 5", "AESv3", false},
  };
  Doc plain(Sample());
  const auto objects = Objects(plain);
  for (const Case& c : cases) {
    SCOPED_TRACE("algorithm " + std::to_string(c.algorithm) + " revision " + std::to_string(c.revision));
    for (QVX_UInt32 flags : {0u, 32u}) {  // cross-reference stream with object streams; table
      Doc doc(Sample());
      Handler made;
      ASSERT_OK(QVX_SecurityHandlerCreate(c.algorithm, &made.handle));
      if (c.revision) {
        ASSERT_OK(QVX_SecurityHandlerChangeRevisionNumber(made, c.revision));
      }
      ASSERT_OK(QVX_SecurityHandlerChangeUserPassword(made, "user pw"));
      ASSERT_OK(QVX_SecurityHandlerChangeMasterPassword(made, "owner pw"));
      ASSERT_OK(QVX_SecurityHandlerSetPermission(made, 4, 0));   // no printing
      ASSERT_OK(QVX_SecurityHandlerSetPermission(made, 10, 0));  // no assembly
      ASSERT_OK(QVX_SDFDocSetSecurityHandler(doc, made));
      made.handle = nullptr;  // the document's now
      EXPECT_TRUE(Flag(QVX_SDFDocIsEncrypted, doc));
      std::string error;
      const std::string bytes = SaveBytes(doc, flags, "%PDF-1.7", &error);
      ASSERT_FALSE(bytes.empty()) << error;
      for (const char* text : {"secret text", "A secret title", "in an array"})
        EXPECT_EQ(bytes.find(text), std::string::npos) << text << " written plain";
      const std::string path = dir_ + "/a" + std::to_string(c.algorithm) + "-" + std::to_string(flags) + ".pdf";
      WriteBytes(path, bytes);
      const std::string weak = c.weak ? "--allow-weak-crypto " : "";
      std::string out;
      EXPECT_EQ(Qpdf(weak + "--check", path, "user pw", &out), 0) << out;
      EXPECT_NE(out.find(c.expect_r), std::string::npos) << out;
      EXPECT_NE(out.find("Supplied password is user password"), std::string::npos) << out;
      EXPECT_NE(out.find("print low resolution: not allowed"), std::string::npos) << out;
      // Revision 2 knows only the first four permission bits.
      if (std::string(c.expect_r) != "R = 2") {
        EXPECT_NE(out.find("modify document assembly: not allowed"), std::string::npos) << out;
      }
      if (*c.expect_method) {
        EXPECT_NE(out.find(std::string("stream encryption method: ") + c.expect_method), std::string::npos) << out;
      }
      EXPECT_EQ(Qpdf(weak + "--check", path, "owner pw", &out), 0) << out;
      EXPECT_NE(out.find("Supplied password is owner password"), std::string::npos) << out;
      EXPECT_EQ(Qpdf(weak + "--check", path, "wrong", &out), 2) << out;
      // qpdf reads the content back as written.
      EXPECT_EQ(Qpdf(weak + "--show-object=4 --filtered-stream-data", path, "user pw", &out), 0);
      EXPECT_EQ(out, "BT /F1 12 Tf (secret text) Tj ET\n");
      // Its own Identity crypt filter keeps a stream plain where crypt filters exist.
      if (c.algorithm >= 3 || c.revision == 4) {
        EXPECT_NE(bytes.find("identity crypt filter data"), std::string::npos);
      }
      EXPECT_EQ(Qpdf(weak + "--show-object=8 --raw-stream-data", path, "user pw", &out), 0);
      EXPECT_EQ(out, "identity crypt filter data");

      // Read back here: locked until a password opens it; the same objects.
      Doc again(OpenBytes(bytes, &error));
      ASSERT_TRUE(again.handle) << error;
      QVX_Obj obj = nullptr;
      EXPECT_NE(Message(QVX_SDFDocGetObj(again, 1, &obj)).find("needs a password"), std::string::npos);
      EXPECT_FALSE(Unlock(again, "wrong"));
      EXPECT_NE(Message(QVX_SDFDocGetObj(again, 1, &obj)).find("needs a password"), std::string::npos);
      ASSERT_TRUE(Unlock(again, "user pw"));
      auto read = Objects(again);
      // The encryption dictionary is an object of the file written.
      ASSERT_FALSE(read.empty());
      read.pop_back();
      EXPECT_EQ(read, objects);
      QVX_SecurityHandler h = DocHandler(again);
      EXPECT_FALSE(Permission(h, 4));
      EXPECT_FALSE(Permission(h, 10));
      EXPECT_TRUE(Permission(h, 6));
      EXPECT_FALSE(Permission(h, 1));  // not the owner
      EXPECT_TRUE(Permission(h, 2));
      int revision = 0;
      QVX_SecurityHandlerGetRevisionNumber(h, &revision);
      EXPECT_EQ("R = " + std::to_string(revision), c.expect_r);
      // The master password gives the owner's rights on the open document.
      ASSERT_TRUE(Unlock(again, "owner pw"));
      EXPECT_TRUE(Permission(h, 1));

      // An update encrypts what it appends with the file's key.
      QVX_Obj info = nullptr;
      QVX_SDFDocGetObj(again, 5, &info);
      QVX_ObjPutString(info, "Title", "A changed title", &obj);
      const std::string update = SaveBytes(again, 1, "", &error);
      ASSERT_FALSE(update.empty()) << error;
      EXPECT_EQ(update.compare(0, bytes.size(), bytes), 0);
      EXPECT_EQ(update.find("A changed title"), std::string::npos);
      WriteBytes(path + ".update.pdf", update);
      EXPECT_EQ(Qpdf(weak + "--check", path + ".update.pdf", "user pw", &out), 0) << out;
      EXPECT_EQ(Qpdf(weak + "--show-object=5", path + ".update.pdf", "user pw", &out), 0);
      EXPECT_NE(out.find("(A changed title)"), std::string::npos) << out;
      // And so does a full save of the file read.
      const std::string full = SaveBytes(again, flags, "", &error);
      WriteBytes(path + ".full.pdf", full);
      EXPECT_EQ(Qpdf(weak + "--check", path + ".full.pdf", "owner pw", &out), 0) << out;
    }
  }
}

TEST_F(SecurityTest, FilesQpdfEncryptsOpenHereWithEachPassword) {
  Doc plain(Sample());
  // qpdf writes the stream with an Identity crypt filter without that filter.
  QVX_Obj trailer = nullptr, catalog = nullptr;
  QVX_SDFDocGetTrailer(plain, &trailer);
  QVX_ObjFindObj(trailer, "Root", &catalog);
  QVX_ObjEraseFromKey(catalog, "Plain");
  const std::string expected = Canonical(plain);
  WriteBytes(dir_ + "/plain.pdf", SaveBytes(plain, 0, "%PDF-1.7"));
  struct Case {
    const char* args;
    int revision;
    bool aes;
  };
  const Case cases[] = {{"40 --print=n", 2, false},
                        {"128 --use-aes=n --print=none", 3, false},
                        {"128 --use-aes=y --print=none", 4, true},
                        {"256 --print=none", 6, true},
                        {"256 --force-R5 --print=none", 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string path = dir_ + "/qpdf-" + std::to_string(c.revision) + (c.aes ? "a" : "r") + ".pdf";
    int status = -1;
    const std::string out = Shell(std::string("qpdf --allow-weak-crypto --compress-streams=n --encrypt 'the user' "
                                              "'the owner' ") + c.args + " -- '" + dir_ + "/plain.pdf' '" + path + "'",
                                &status);
    ASSERT_EQ(status, 0) << out;
    const std::string bytes = ReadBytes(path);
    for (const char* password : {"the user", "the owner"}) {
      SCOPED_TRACE(password);
      std::string error;
      Doc doc(OpenBytes(bytes, &error));
      ASSERT_TRUE(doc.handle) << error;
      EXPECT_TRUE(Flag(QVX_SDFDocIsEncrypted, doc));
      QVX_SecurityHandler h = DocHandler(doc);
      ASSERT_NE(h, nullptr);
      QVX_Bool required = 0;
      QVX_SecurityHandlerIsUserPasswordRequired(h, &required);
      EXPECT_TRUE(required);
      EXPECT_FALSE(Permission(h, 2));  // locked
      EXPECT_FALSE(Unlock(doc, "the"));
      EXPECT_FALSE(Unlock(doc, ""));
      ASSERT_TRUE(Unlock(doc, password));
      EXPECT_EQ(Canonical(doc), expected);
      const bool owner = std::string(password) == "the owner";
      EXPECT_EQ(Permission(h, 1), owner);
      EXPECT_FALSE(Permission(h, 4));
      int revision = 0;
      QVX_SecurityHandlerGetRevisionNumber(h, &revision);
      EXPECT_EQ(revision, c.revision);
      QVX_Bool aes = 2;
      QVX_SecurityHandlerIsAES(h, &aes);
      EXPECT_EQ(aes == 1, c.aes);
      // What the handler knows of the passwords: the user password given or,
      // before AES-256, recovered with the master password.
      const char* user = nullptr;
      const char* master = nullptr;
      QVX_SecurityHandlerGetUserPassword(h, &user);
      QVX_SecurityHandlerGetMasterPassword(h, &master);
      if (!owner || c.revision < 5) {
        ASSERT_NE(user, nullptr);
        EXPECT_STREQ(user, "the user");
      } else {
        EXPECT_EQ(user, nullptr);
      }
      if (owner) {
        ASSERT_NE(master, nullptr);
        EXPECT_STREQ(master, "the owner");
      } else {
        EXPECT_EQ(master, nullptr);
      }
    }
  }
}

TEST_F(SecurityTest, RemovingTheSecurityGivesAPlainFileAndAChangeForcesAFullSave) {
  Doc doc(Sample());
  Handler made;
  ASSERT_OK(QVX_SecurityHandlerCreate(3, &made.handle));
  ASSERT_OK(QVX_SecurityHandlerChangeUserPassword(made, "u"));
  ASSERT_OK(QVX_SecurityHandlerChangeMasterPassword(made, "m0"));
  ASSERT_OK(QVX_SDFDocSetSecurityHandler(doc, made));
  made.handle = nullptr;
  const std::string encrypted = SaveBytes(doc, 0, "%PDF-1.6");
  Doc read(OpenBytes(encrypted));
  ASSERT_TRUE(Unlock(read, "u"));
  EXPECT_FALSE(Flag(QVX_SDFDocIsFullSaveRequired, read));

  ASSERT_OK(QVX_SDFDocRemoveSecurity(read));
  EXPECT_FALSE(Flag(QVX_SDFDocIsEncrypted, read));
  EXPECT_TRUE(Flag(QVX_SDFDocIsFullSaveRequired, read));
  EXPECT_EQ(DocHandler(read), nullptr);
  std::string error;
  SaveBytes(read, 1, "", &error);
  EXPECT_NE(error.find("save it in full"), std::string::npos) << error;
  const std::string plain = SaveBytes(read, 32, "", &error);
  ASSERT_FALSE(plain.empty()) << error;
  EXPECT_NE(plain.find("A secret title"), std::string::npos);
  EXPECT_EQ(plain.find("/Encrypt"), std::string::npos);
  EXPECT_FALSE(Flag(QVX_SDFDocIsFullSaveRequired, read));
  WriteBytes(dir_ + "/plain.pdf", plain);
  std::string out;
  EXPECT_EQ(Qpdf("--check", dir_ + "/plain.pdf", "", &out), 0) << out;
  EXPECT_NE(out.find("File is not encrypted"), std::string::npos) << out;
  // Updates of the plain file are plain.
  QVX_Obj info = nullptr, obj = nullptr;
  QVX_SDFDocGetObj(read, 5, &info);
  QVX_ObjPutString(info, "Title", "plain again", &obj);
  EXPECT_NE(SaveBytes(read, 1, "").find("plain again"), std::string::npos);

  // A change of the document's own handler is a change of security too.
  Doc again(OpenBytes(encrypted));
  ASSERT_TRUE(Unlock(again, "u"));
  QVX_SecurityHandler h = DocHandler(again);
  QVX_Bool flag = 2;
  QVX_SecurityHandlerIsModified(h, &flag);
  EXPECT_FALSE(flag);
  ASSERT_OK(QVX_SecurityHandlerSetPermission(h, 6, 0));
  EXPECT_TRUE(Flag(QVX_SDFDocIsFullSaveRequired, again));
  SaveBytes(again, 1, "", &error);
  EXPECT_NE(error.find("save it in full"), std::string::npos) << error;
  // Its master password was never given: the new security cannot be written.
  SaveBytes(again, 0, "", &error);
  EXPECT_NE(error.find("master password is not known"), std::string::npos) << error;
  ASSERT_OK(QVX_SecurityHandlerChangeMasterPassword(h, "m"));
  const std::string changed = SaveBytes(again, 0, "", &error);
  ASSERT_FALSE(changed.empty()) << error;
  EXPECT_FALSE(Flag(QVX_SDFDocIsFullSaveRequired, again));
  WriteBytes(dir_ + "/changed.pdf", changed);
  EXPECT_EQ(Qpdf("--check", dir_ + "/changed.pdf", "m", &out), 0) << out;
  EXPECT_NE(out.find("extract for accessibility: allowed"), std::string::npos) << out;
  EXPECT_NE(out.find("extract for any purpose: not allowed"), std::string::npos) << out;
  // The first /ID string stays the file's.
  EXPECT_EQ(Qpdf("--show-object=trailer", dir_ + "/changed.pdf", "m", &out), 0);
  std::string first;
  EXPECT_EQ(Qpdf("--show-object=trailer", dir_ + "/plain.pdf", "", &first), 0);
  const auto id_of = [](const std::string& trailer) {
    const std::size_t at = trailer.find("/ID [ <");
    return at == std::string::npos ? std::string("?") : trailer.substr(at + 7, 32);
  };
  EXPECT_EQ(id_of(out), id_of(first));
  // Checked against the handler's own passwords now.
  EXPECT_TRUE(Unlock(again, "m"));
  EXPECT_FALSE(Unlock(again, "x"));
}

TEST_F(SecurityTest, HandlersMadeByCallersHoldTheirSettingsAndBelongToTheirDocument) {
  struct Code {
    int V, key;
    bool ok;
    int algorithm_v;
  };
  for (const Code& c : {Code{1, 5, true, 1}, Code{2, 7, true, 2}, Code{4, 16, true, 4}, Code{5, 32, true, 5},
                        Code{1, 16, false, 0}, Code{3, 16, false, 0}, Code{5, 16, false, 0}, Code{2, 17, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.V) + "/" + std::to_string(c.key));
    Handler h;
    QVX_exception_ e = QVX_SecurityHandlerCreateFromEncCode("Standard", c.key, c.V, &h.handle);
    EXPECT_EQ(e == nullptr, c.ok) << Message(e);
    if (!c.ok) continue;
    int key = 0, v = 0;
    QVX_SecurityHandlerGetKeyLength(h, &key);
    QVX_SecurityHandlerGetEncryptionAlgorithmID(h, &v);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(v, c.algorithm_v);
  }
  Handler other;
  EXPECT_NE(Message(QVX_SecurityHandlerCreateFromEncCode("Adobe.APS", 16, 4, &other.handle)).find("only the standard"),
            std::string::npos);
  EXPECT_NE(Message(QVX_SecurityHandlerCreate(5, &other.handle)), "<ok>");

  Handler h;
  ASSERT_OK(QVX_SecurityHandlerCreateDefault(&h.handle));
  int revision = 0;
  QVX_SecurityHandlerGetRevisionNumber(h, &revision);
  EXPECT_EQ(revision, 6);
  for (int permission = 1; permission <= 10; ++permission) EXPECT_TRUE(Permission(h, permission)) << permission;
  EXPECT_NE(Message(QVX_SecurityHandlerSetPermission(h, 1, 0)).find("cannot be set"), std::string::npos);
  EXPECT_NE(Message(QVX_SecurityHandlerSetPermission(h, 11, 0)), "<ok>");
  EXPECT_NE(Message(QVX_SecurityHandlerChangeRevisionNumber(h, 4)).find("does not go with"), std::string::npos);
  // An AES-256 password is text: one holding a zero byte is refused where
  // it is set, in every form, and the message does not hold it.
  const QVX_UChar zeroed[] = {'a', 0, 'b'};
  for (QVX_exception_ e : {QVX_SecurityHandlerChangeUserPasswordNonAscii(h, "a\0b", 3),
                           QVX_SecurityHandlerChangeMasterPasswordBuffer(h, zeroed, 3),
                           QVX_SecurityHandlerInitPasswordNonAscii(h, "a\0b", 3)}) {
    const std::string error = Message(e);
    EXPECT_NE(error.find("AES-256 password is text and cannot hold a zero byte"), std::string::npos) << error;
    EXPECT_EQ(error.find(std::string("a\0b", 3)), std::string::npos);
  }
  QVX_UInt32 size = 1;
  QVX_SecurityHandlerGetUserPasswordSize(h, &size);
  EXPECT_EQ(size, 0u);
  QVX_Bool modified = 1;
  QVX_SecurityHandlerIsModified(h, &modified);
  EXPECT_FALSE(modified);
  // Passwords of the other algorithms are bytes: zero bytes count, and a
  // text is its UTF-8.
  Handler rc4;
  ASSERT_OK(QVX_SecurityHandlerCreate(2, &rc4.handle));
  ASSERT_OK(QVX_SecurityHandlerChangeUserPasswordNonAscii(rc4, "a\0b", 3));
  const char* text = nullptr;
  QVX_SecurityHandlerGetUserPasswordSize(rc4, &size);
  QVX_SecurityHandlerGetUserPassword(rc4, &text);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::string(text, 3), std::string("a\0b", 3));
  QVX_SecurityHandlerIsModified(rc4, &modified);
  EXPECT_TRUE(modified);
  // Such a password encrypts.
  Doc doc(Sample());
  Handler copy;
  ASSERT_OK(QVX_SecurityHandlerClone(rc4, &copy.handle));
  QVX_SecurityHandlerGetUserPasswordSize(copy, &size);
  EXPECT_EQ(size, 3u);
  ASSERT_OK(QVX_SDFDocSetSecurityHandler(doc, copy));
  QVX_SecurityHandler given = copy.handle;
  copy.handle = nullptr;
  EXPECT_EQ(DocHandler(doc), given);
  std::string error;
  EXPECT_FALSE(SaveBytes(doc, 0, "", &error).empty()) << error;
  // The document's handler is the document's: not destroyed by a caller,
  // not given to another document.
  EXPECT_NE(Message(QVX_SecurityHandlerDestroy(given)).find("belongs to a document"), std::string::npos);
  Doc second(Sample());
  EXPECT_NE(Message(QVX_SDFDocSetSecurityHandler(second, given)).find("belongs to a document"), std::string::npos);
  EXPECT_FALSE(Flag(QVX_SDFDocIsEncrypted, second));
  QVX_Bool unlocked = 0;
  EXPECT_OK(QVX_SDFDocInitSecurityHandler(second, nullptr, &unlocked));
  EXPECT_TRUE(unlocked);  // nothing to unlock
  // Clones of null are null; destroying null does nothing.
  QVX_SecurityHandler none = reinterpret_cast<QVX_SecurityHandler>(1);
  EXPECT_OK(QVX_SecurityHandlerClone(nullptr, &none));
  EXPECT_EQ(none, nullptr);
  EXPECT_OK(QVX_SecurityHandlerDestroy(nullptr));
  // The handler goes with its document.
  const long long live = QVX_TestLiveHandles("SecurityHandler");
  QVX_SDFDocDestroy(doc.handle);
  doc.handle = nullptr;
  EXPECT_EQ(QVX_TestLiveHandles("SecurityHandler"), live - 1);
  QVX_Bool valid = 0;
  EXPECT_NE(Message(QVX_SecurityHandlerIsModified(given, &valid)).find("invalid security handler"), std::string::npos);
}

TEST_F(SecurityTest, PasswordsNeverReachTheCallLogNorAMessage) {
  Doc doc(Sample());
  Handler h;
  QVX_SecurityHandlerCreate(4, &h.handle);
  QVX_TestLogEnable(1);
  QVX_UString text = nullptr;
  QVX_UStringCreateFromSecret("hidden-three", -1, e_qvx_utf8, &text);
  QVX_SecurityHandlerChangeUserPassword(h, "hidden-one");
  QVX_SecurityHandlerChangeMasterPasswordNonAscii(h, "hidden-two", 10);
  QVX_SecurityHandlerInitPasswordUString(h, text);
  QVX_SecurityHandlerChangeUserPasswordBuffer(h, reinterpret_cast<const QVX_UChar*>("hidden-four"), 11);
  QVX_Bool ok = 0;
  QVX_SDFDocInitStdSecurityHandler(doc, "hidden-five", 11, &ok);
  QVX_SDFDocInitStdSecurityHandlerUString(doc, text, &ok);
  const QVX_exception_ refused = QVX_SDFDocInitStdSecurityHandler(doc, "hidden-six", -1, &ok);
  QVX_TestLogEnable(0);
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(std::string(QVX_GetMessage(refused)).find("hidden"), std::string::npos);
  int secret = 0;
  for (int i = 0; i < QVX_TestLogCount(); ++i) {
    const std::string name = QVX_TestLogName(i);
    if (name.find("Password") != std::string::npos || name.find("InitStd") != std::string::npos ||
        name.find("Secret") != std::string::npos) {
      EXPECT_TRUE(QVX_TestLogSecret(i)) << name;
      EXPECT_EQ(QVX_TestLogTextCount(i), 0) << name;
      ++secret;
    }
    for (int t = 0; t < QVX_TestLogTextCount(i); ++t)
      EXPECT_EQ(std::string(QVX_TestLogText(i, t, nullptr)).find("hidden"), std::string::npos) << name;
  }
  EXPECT_EQ(secret, 8);
  QVX_UStringDestroy(text);
}

TEST_F(SecurityTest, DamagedEncryptionDictionariesAreErrorsNeverCrashes) {
  Doc doc(Sample());
  Handler made;
  QVX_SecurityHandlerCreate(3, &made.handle);
  QVX_SecurityHandlerChangeUserPassword(made, "u");
  QVX_SDFDocSetSecurityHandler(doc, made);
  made.handle = nullptr;
  const std::string table = SaveBytes(doc, 32, "%PDF-1.4");
  ASSERT_NE(table.find("/Filter /Standard"), std::string::npos);
  // The dictionary as written: <</CF <</StdCF <</AuthEvent /DocOpen/CFM /AESV2/Length 16>>>>/Filter /Standard
  // /Length 128/O (...)/P -4/R 4/StmF /StdCF/StrF /StdCF/U (...)/V 4>>
  const std::vector<std::pair<std::string, std::string>> manglings = {
      {"/Filter /Standard", "/Filter /Unknown"},
      {"/Filter /Standard", "/Filter 5"},
      {"/V 4>>", "/V 99>>"},
      {"/V 4>>", "/V -1>>"},
      {"/V 4>>", ">>"},
      {"/R 4/", "/R 77/"},
      {"/R 4/", "/R (x)/"},
      {"/Length 128", "/Length 7"},
      {"/Length 128", "/Length 99999999999"},
      {"/P -4", "/P /Name"},
      {"/O (", "/O 12/X ("},
      {"/U (", "/U 12/X ("},
      {"/StmF /StdCF", "/StmF /Missing"},
      {"/CFM /AESV2", "/CFM /Unknown"},
      {"/CF <<", "/CF 3/Was <<"},
      {"/StdCF <<", "/StdCF 1/Was <<"},
  };
  for (const auto& [from, to] : manglings) {
    SCOPED_TRACE(from + " -> " + to);
    const std::string bytes = Replace(table, from, to);
    ASSERT_NE(bytes, table);
    std::string error;
    Doc broken(OpenBytes(bytes, &error));
    if (!broken.handle) {
      EXPECT_NE(error.find("QVX_SDFDocCreateFromMemoryBuffer: "), std::string::npos) << error;
      continue;
    }
    // Whatever opened answers every question with a value or an error.
    QVX_Bool flag = 0;
    QVX_SDFDocIsEncrypted(broken, &flag);
    QVX_SDFDocInitStdSecurityHandler(broken, "u", 1, &flag);
    QVX_SDFDocInitSecurityHandler(broken, nullptr, &flag);
    Objects(broken);
    SaveBytes(broken, 0, "", &error);
  }
  // The trailer's /Encrypt naming something else than a dictionary.
  const std::size_t at = table.find("/Encrypt ");  // "/Encrypt n 0 R"
  ASSERT_NE(at, std::string::npos);
  for (const char* to : {"/Encrypt 1 0 R", "/Encrypt 999 0 R", "/Encrypt (x)", "/Encrypt null"}) {
    SCOPED_TRACE(to);
    std::string bytes = table;
    const std::size_t end = bytes.find(" R", at) + 2;
    bytes.replace(at, end - at, to);
    std::string error;
    Doc broken(OpenBytes(bytes, &error));
    if (!broken.handle) continue;
    QVX_Bool flag = 0;
    QVX_SDFDocInitStdSecurityHandler(broken, "u", 1, &flag);
    Objects(broken);
  }
}

TEST_F(SecurityTest, LinearizedSavesOfEncryptedDocumentsStayEncrypted) {
  for (int algorithm = 1; algorithm <= 4; ++algorithm) {
    SCOPED_TRACE("algorithm " + std::to_string(algorithm));
    Doc doc(Sample());
    Handler made;
    ASSERT_OK(QVX_SecurityHandlerCreate(algorithm, &made.handle));
    ASSERT_OK(QVX_SecurityHandlerChangeUserPassword(made, "u"));
    ASSERT_OK(QVX_SecurityHandlerChangeMasterPassword(made, "o"));
    ASSERT_OK(QVX_SDFDocSetSecurityHandler(doc, made));
    made.handle = nullptr;
    std::string error;
    const std::string first = SaveBytes(doc, 16, "", &error);  // new security, linearized
    ASSERT_FALSE(first.empty()) << error;
    Doc read(OpenBytes(first));
    ASSERT_TRUE(Unlock(read, "o"));
    const std::string second = SaveBytes(read, 16, "", &error);  // the file's security, linearized again
    ASSERT_FALSE(second.empty()) << error;
    for (const std::string* bytes : {&first, &second}) {
      EXPECT_EQ(bytes->find("secret text"), std::string::npos);
      WriteBytes(dir_ + "/linearized.pdf", *bytes);
      std::string out;
      EXPECT_EQ(Qpdf("--allow-weak-crypto --check", dir_ + "/linearized.pdf", "u", &out), 0) << out;
      EXPECT_NE(out.find("File is linearized"), std::string::npos) << out;
      EXPECT_EQ(Qpdf("--allow-weak-crypto --show-object=4 --filtered-stream-data", dir_ + "/linearized.pdf", "u",
                     &out),
                0);
    }
  }
}

// /O and /U made here from the passwords' bytes are those qpdf makes from the
// same passwords (its function takes them as C strings, so without zero
// bytes): the same algorithms.
TEST_F(SecurityTest, OwnerAndUserEntriesAreQpdfsForPasswordsWithoutZeroBytes) {
  struct Scheme {
    int algorithm, V, R, key_bytes;
    bool metadata;
  };
  const Scheme schemes[] = {{1, 1, 2, 5, true},  {1, 2, 3, 5, true},   {2, 2, 3, 16, true}, {2, 2, 3, 7, true},
                            {2, 4, 4, 16, true}, {3, 4, 4, 16, true}, {3, 4, 4, 16, false}};
  const std::pair<std::string, std::string> passwords[] = {
      {"", ""}, {"user", ""}, {"", "owner"}, {"user", "owner"}, {std::string(40, 'x'), "o"}, {"\xff\x80 u", "\x01"}};
  const std::string id1 = "0123456789abcdef";
  for (const Scheme& scheme : schemes) {
    for (const auto& [user, owner] : passwords) {
      SCOPED_TRACE("R " + std::to_string(scheme.R) + " length " + std::to_string(scheme.key_bytes) + " user '" +
                   user + "' owner '" + owner + "'");
      qvx::StandardScheme ours;
      ours.algorithm = scheme.algorithm;
      ours.V = scheme.V, ours.R = scheme.R, ours.key_bytes = scheme.key_bytes, ours.P = -44;
      ours.encrypt_metadata = scheme.metadata;
      const qvx::StandardKeys keys = qvx::ComputeKeys(ours, id1, user, owner);
      std::string O, U;
      QPDF::compute_encryption_O_U(user.c_str(), owner.c_str(), scheme.V, scheme.R, scheme.key_bytes, -44,
                                   scheme.metadata, id1, O, U);
      EXPECT_EQ(QUtil::hex_encode(keys.O), QUtil::hex_encode(O));
      EXPECT_EQ(QUtil::hex_encode(keys.U), QUtil::hex_encode(U));
      QPDF::EncryptionData data(scheme.V, scheme.R, scheme.key_bytes, -44, O, U, "", "", "", id1, scheme.metadata);
      EXPECT_EQ(QUtil::hex_encode(keys.key), QUtil::hex_encode(QPDF::compute_encryption_key(user, data)));
    }
  }
}

namespace {

// The first page's content as qpdf reads it given the bytes of a password
// through its own API: the file key from the bytes and their length
// (QPDF::compute_encryption_key takes a std::string), and the file opened
// with that key. Empty when qpdf cannot read it.
std::string QpdfContentWith(const std::string& bytes, const std::string& password) {
  try {
    QPDF probe;
    probe.setSuppressWarnings(true);
    probe.setPasswordIsHexKey(true);
    probe.processMemoryFile("probe", bytes.data(), bytes.size(), "");
    QPDFObjectHandle encrypt = probe.getTrailer().getKey("/Encrypt");
    const int V = encrypt.getKey("/V").getIntValueAsInt(), R = encrypt.getKey("/R").getIntValueAsInt();
    const int length = V < 2 ? 5 : V == 4 ? 16 : encrypt.getKey("/Length").getIntValueAsInt() / 8;
    const bool metadata = !encrypt.getKey("/EncryptMetadata").isBool() || encrypt.getKey("/EncryptMetadata").getBoolValue();
    QPDF::EncryptionData data(V, R, length, encrypt.getKey("/P").getIntValueAsInt(),
                              encrypt.getKey("/O").getStringValue(), encrypt.getKey("/U").getStringValue(), "", "", "",
                              probe.getTrailer().getKey("/ID").getArrayItem(0).getStringValue(), metadata);
    const std::string key = QPDF::compute_encryption_key(password, data);
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.setPasswordIsHexKey(true);
    pdf.processMemoryFile("file", bytes.data(), bytes.size(), QUtil::hex_encode(key).c_str());
    QPDFObjectHandle page = pdf.getRoot().getKey("/Pages").getKey("/Kids").getArrayItem(0);
    std::shared_ptr<Buffer> content = page.getKey("/Contents").getRawStreamData();
    return std::string(reinterpret_cast<const char*>(content->getBuffer()), content->getSize());
  } catch (...) {
    return std::string();
  }
}

bool UnlockBytes(QVX_SDFDoc doc, const std::string& password) {
  QVX_Bool ok = 2;
  EXPECT_OK(QVX_PDFDocInitStdSecurityHandler(reinterpret_cast<QVX_PDFDoc>(doc), password.data(),
                                             static_cast<int>(password.size()), &ok));
  return ok == 1;
}

}  // namespace

// A user password holding zero bytes, set through the byte-vector form, in
// RC4 40 and 128 bits and AES-128: the file saved opens here with the same
// bytes in the counted form (and not with the bytes before the first zero),
// qpdf reads it with the same bytes through its own API, and the master
// password (with or without zero bytes) gives the owner's rights and the
// user password's bytes.
TEST_F(SecurityTest, PasswordsHoldingZeroBytesEncryptAndUnlockBeforeAes256) {
  const std::string user("us\0er\0", 6);
  const std::string content = "BT /F1 12 Tf (secret text) Tj ET\n";
  for (int algorithm = 1; algorithm <= 3; ++algorithm) {
    for (const std::string& master : {std::string("ow\0ner", 6), std::string("owner"), std::string()}) {
      SCOPED_TRACE("algorithm " + std::to_string(algorithm) + ", master of " + std::to_string(master.size()) +
                   " bytes");
      Doc doc(Sample());
      Handler made;
      ASSERT_OK(QVX_SecurityHandlerCreate(algorithm, &made.handle));
      const std::vector<unsigned char> bytes(user.begin(), user.end());
      ASSERT_OK(QVX_SecurityHandlerChangeUserPasswordBuffer(made, bytes.data(), bytes.size()));
      if (!master.empty()) {
        const std::vector<unsigned char> owner(master.begin(), master.end());
        ASSERT_OK(QVX_SecurityHandlerChangeMasterPasswordBuffer(made, owner.data(), owner.size()));
      }
      ASSERT_OK(QVX_SDFDocSetSecurityHandler(doc, made));
      made.handle = nullptr;
      std::string error;
      const std::string saved = SaveBytes(doc, 0, "%PDF-1.7", &error);
      ASSERT_FALSE(saved.empty()) << error;
      EXPECT_EQ(saved.find("secret text"), std::string::npos);

      EXPECT_EQ(QpdfContentWith(saved, user), content);
      EXPECT_NE(QpdfContentWith(saved, "us"), content);
      const std::string path = dir_ + "/zero.pdf";
      WriteBytes(path, saved);
      std::string out;
      if (master == "owner") {
        // qpdf's command line takes the master password, and finds the user
        // password's bytes with it.
        EXPECT_EQ(Qpdf("--allow-weak-crypto --check", path, "owner", &out), 0) << out;
        EXPECT_NE(out.find("Supplied password is owner password"), std::string::npos) << out;
      }

      Doc again(OpenBytes(saved, &error));
      ASSERT_TRUE(again.handle) << error;
      EXPECT_FALSE(UnlockBytes(again, "us"));
      EXPECT_FALSE(UnlockBytes(again, std::string("us\0er", 5)));
      ASSERT_TRUE(UnlockBytes(again, user));
      QVX_SecurityHandler h = DocHandler(again);
      EXPECT_EQ(Permission(h, 1), master.empty());  // without a master password the user's stands for it
      QVX_Obj obj = nullptr;
      ASSERT_OK(QVX_SDFDocGetObj(again, 4, &obj));
      EXPECT_EQ(qvx::Visible(qvx::NodeOf(obj)).bytes, content);
      // The master password, or the user password where there is none.
      Doc owned(OpenBytes(saved, &error));
      ASSERT_TRUE(UnlockBytes(owned, master.empty() ? user : master));
      h = DocHandler(owned);
      EXPECT_TRUE(Permission(h, 1));
      QVX_UInt32 length = 0;
      QVX_SecurityHandlerGetUserPasswordSize(h, &length);
      EXPECT_EQ(length, user.size());
      // Saves keep the security: in full, as an update, and linearized
      // (which qpdf opens with a master password without zero bytes).
      QVX_ObjPutString(obj, "Changed", "yes", &obj);
      for (QVX_UInt32 flags : {0u, 1u, 16u}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        const std::string resaved = SaveBytes(owned, flags, "", &error);
        if (flags == 16 && master != "owner") {
          EXPECT_TRUE(resaved.empty());
          EXPECT_NE(error.find("zero byte"), std::string::npos) << error;
          EXPECT_EQ(error.find(user), std::string::npos);
          continue;
        }
        ASSERT_FALSE(resaved.empty()) << error;
        EXPECT_EQ(QpdfContentWith(resaved, user), content);
        Doc back(OpenBytes(resaved));
        EXPECT_TRUE(UnlockBytes(back, user));
        EXPECT_FALSE(UnlockBytes(back, "us"));
      }
    }
  }
}

// AES-256 passwords are text: a zero byte refused where the password is set
// (above), and where one is given to open an AES-256 file.
TEST_F(SecurityTest, Aes256FilesRefuseAPasswordHoldingAZeroByte) {
  Doc doc(Sample());
  Handler made;
  ASSERT_OK(QVX_SecurityHandlerCreate(4, &made.handle));
  const std::vector<unsigned char> bytes = {'u', 0, 'v'};
  const std::string error = Message(QVX_SecurityHandlerChangeUserPasswordBuffer(made, bytes.data(), bytes.size()));
  EXPECT_NE(error.find("AES-256 password is text and cannot hold a zero byte"), std::string::npos) << error;
  ASSERT_OK(QVX_SecurityHandlerChangeUserPassword(made, "u"));
  ASSERT_OK(QVX_SDFDocSetSecurityHandler(doc, made));
  made.handle = nullptr;
  Doc again(OpenBytes(SaveBytes(doc, 0)));
  QVX_Bool ok = 2;
  const std::string refused = Message(QVX_SDFDocInitStdSecurityHandler(again, "u\0v", 3, &ok));
  EXPECT_NE(refused.find("AES-256"), std::string::npos) << refused;
  EXPECT_NE(refused.find("zero byte"), std::string::npos) << refused;
  EXPECT_TRUE(Unlock(again, "u"));
}
