// Signature handlers: those made of a caller's callbacks, the standard
// handler made from a PKCS #12 key file (GnuTLS reads the file and makes
// CMS signatures over SHA-256), the documents' registries of handlers, and
// the signing road of the test interface.
#include <gnutls/abstract.h>
#include <gnutls/gnutls.h>
#include <gnutls/pkcs12.h>
#include <gnutls/pkcs7.h>
#include <gnutls/x509.h>

#include <atomic>
#include <map>
#include <unordered_set>

#include "Call.h"
#include "Document.h"
#include "Security.h"
#include "Strings.h"
#include "Text.h"

namespace qvx {
namespace {

// The key and certificate of a PKCS #12 file, and the bytes appended since
// the last reset.
class StandardSigner {
 public:
  // Imports the container, checks its MAC, then parses out key and certificates. A constructor
  // that throws never reaches the destructor, so each failing path below must free what it holds
  // before its throw.
  StandardSigner(const std::string& file, const std::string& password) {
    gnutls_pkcs12_t p12 = nullptr;
    Check(gnutls_pkcs12_init(&p12), "the key file cannot be read");
    // The cast only satisfies the non-const pointer of gnutls_datum_t; the datum borrows the bytes
    // of `file`, which outlives the import.
    gnutls_datum_t datum{reinterpret_cast<unsigned char*>(const_cast<char*>(file.data())),
                         static_cast<unsigned>(file.size())};
    int status = gnutls_pkcs12_import(p12, &datum, GNUTLS_X509_FMT_DER, 0);
    // Checking the MAC before parsing lets a wrong password be told apart from bytes that are no
    // key file at all.
    if (status >= 0) status = gnutls_pkcs12_verify_mac(p12, password.c_str());
    if (status == GNUTLS_E_MAC_VERIFY_FAILED || status == GNUTLS_E_DECRYPTION_FAILED) {
      gnutls_pkcs12_deinit(p12);
      throw Failure{"the password does not open the key file"};
    }
    gnutls_x509_crt_t* chain = nullptr;
    unsigned int chain_size = 0;
    // Parsing hands over separate key and certificate objects plus an allocated array for the
    // chain. They do not depend on the container, which can therefore be released right after, on
    // success and failure alike.
    if (status >= 0)
      status = gnutls_pkcs12_simple_parse(p12, password.c_str(), &key_, &chain, &chain_size, nullptr, nullptr,
                                          nullptr, 0);
    gnutls_pkcs12_deinit(p12);
    if (status < 0) {
      if (key_) gnutls_x509_privkey_deinit(key_);
      key_ = nullptr;
      throw Failure{status == GNUTLS_E_DECRYPTION_FAILED ? std::string("the password does not open the key file")
                                                         : std::string("the key file cannot be read: ") +
                                                               gnutls_strerror(status)};
    }
    // The first certificate of the chain is the one that matches the key. With a chain of three,
    // chain[0] is kept, chain[1] and chain[2] are released, and then the array itself, which
    // gnutls_free accepts as null when there was no chain.
    if (chain_size > 0) certificate_ = chain[0];
    for (unsigned int i = 1; i < chain_size; ++i) gnutls_x509_crt_deinit(chain[i]);
    gnutls_free(chain);
    // Parsing can succeed on a file that holds only certificates or only a key; signing needs
    // both, so whichever half was found is let go.
    if (!key_ || !certificate_) {
      Release();
      throw Failure{"the key file holds no key with its certificate"};
    }
  }
  // A copy would hold the same GnuTLS handles and release them a second time.
  StandardSigner(const StandardSigner&) = delete;
  StandardSigner& operator=(const StandardSigner&) = delete;
  ~StandardSigner() { Release(); }

  // Copies the bytes behind those already held, so consecutive runs are signed as one sequence. An
  // empty run may come with a null pointer, which is then never touched.
  void Append(const QVX_UChar* bytes, QVX_Size count) {
    if (count) data_.append(reinterpret_cast<const char*>(bytes), count);
  }
  void Reset() { data_.clear(); }

  // A detached CMS signature of the bytes appended, with the signer's certificate.
  const std::string& Sign() {
    // `status` carries the first error down the chain: once it is negative the later steps are
    // skipped, but the releases at the end still run. That is why the only throw comes after them.
    gnutls_privkey_t key = nullptr;
    gnutls_pkcs7_t cms = nullptr;
    gnutls_datum_t out{nullptr, 0};
    int status = gnutls_privkey_init(&key);
    // With flags 0 the abstract key merely borrows key_, so releasing `key` below leaves key_
    // usable for the next signature.
    if (status >= 0) status = gnutls_privkey_import_x509(key, key_, 0);
    if (status >= 0) status = gnutls_pkcs7_init(&cms);
    gnutls_datum_t data{reinterpret_cast<unsigned char*>(data_.data()), static_cast<unsigned>(data_.size())};
    // No embedding flag is passed, which is what makes the signature detached. The signing time is
    // included, so signing the same bytes again later gives different output.
    if (status >= 0)
      status = gnutls_pkcs7_sign(cms, certificate_, key, &data, nullptr, nullptr, GNUTLS_DIG_SHA256,
                                 GNUTLS_PKCS7_INCLUDE_CERT | GNUTLS_PKCS7_INCLUDE_TIME);
    if (status >= 0) status = gnutls_pkcs7_export2(cms, GNUTLS_X509_FMT_DER, &out);
    // The library allocated `out`, so its bytes are copied before it is freed. On failure
    // signature_ keeps its previous value.
    if (status >= 0) signature_.assign(reinterpret_cast<const char*>(out.data), out.size);
    if (out.data) gnutls_free(out.data);
    if (cms) gnutls_pkcs7_deinit(cms);
    if (key) gnutls_privkey_deinit(key);
    if (status < 0) throw Failure{std::string("the signature cannot be made: ") + gnutls_strerror(status)};
    // The reference stays good until the next Sign or the end of the signer. The appended bytes
    // are not cleared here: a caller starting a new signature must call Reset first.
    return signature_;
  }

 private:
  static void Check(int status, const char* what) {
    if (status < 0) throw Failure{std::string(what) + ": " + gnutls_strerror(status)};
  }
  // Nulls both handles after releasing them, so a further call does nothing; it also copes with
  // only one of them being set.
  void Release() {
    if (key_) gnutls_x509_privkey_deinit(key_);
    if (certificate_) gnutls_x509_crt_deinit(certificate_);
    key_ = nullptr;
    certificate_ = nullptr;
  }

  gnutls_x509_privkey_t key_ = nullptr;
  gnutls_x509_crt_t certificate_ = nullptr;
  std::string data_;
  // Kept as a member so that QVX_TestSign can give out a pointer into it that outlasts the call.
  std::string signature_;
};

// One type for both sorts of handler. Either `standard` is set and the callbacks are all null, or
// `standard` is null and the four signing callbacks are set. Code must test `standard` before it
// calls through any of them.
class SignatureObject final : public Object {
 public:
  ~SignatureObject() override {
    if (destroy) destroy(data);  // what it reports is not looked at
  }
  QVX_SignatureHandlerGetNameProc get_name = nullptr;
  QVX_SignatureHandlerAppendDataProc append_data = nullptr;
  QVX_SignatureHandlerResetProc reset = nullptr;
  QVX_SignatureHandlerCreateSignatureProc create_signature = nullptr;
  QVX_SignatureHandlerDestroyProc destroy = nullptr;
  // The caller's own pointer, passed back to each callback and never looked into here.
  void* data = nullptr;
  std::unique_ptr<StandardSigner> standard;
  // Set once a document owns the handler. From then on the caller may neither destroy it nor add
  // it to another document, which keeps it to a single owner.
  bool belongs_to_document = false;
};

// Turns a handle into its object and fails on null or unresolvable handles. The reference is good
// only while the registry keeps the object, so do not hold it across a callback.
SignatureObject& SignatureOf(QVX_SignatureHandler handler) {
  if (handler == nullptr) throw Failure{"null signature handler"};
  auto* object = Resolve<SignatureObject>(handler, Kind::SignatureHandler);
  if (object == nullptr) throw Failure{"invalid signature handler handle"};
  return *object;
}

// Identifiers are never given twice in a process.
std::atomic<QVX_SignatureHandlerId> g_next_id{1};

// Files the handler's token under a fresh identifier: fetch_add returns the old value, so the
// first is 1 and the next 2. Callers set belongs_to_document themselves. A document without
// security data gets it here.
QVX_SignatureHandlerId Register(Document& doc, std::uint64_t handler) {
  const QVX_SignatureHandlerId id = g_next_id.fetch_add(1);
  if (!doc.security) doc.security = std::make_shared<DocumentSecurity>();
  doc.security->signature_handlers[id] = handler;
  return id;
}

// Returns 0 both for a document without security data and for an unknown identifier; callers
// decide whether that is an error. Unlike Register, it creates nothing.
std::uint64_t RegisteredHandler(Document& doc, QVX_SignatureHandlerId id) {
  if (!doc.security) return 0;
  auto found = doc.security->signature_handlers.find(id);
  return found == doc.security->signature_handlers.end() ? 0 : found->second;
}

// Turns a callback's exception into a Failure, for example "the signature handler's reset failed:
// " and then the message, or nothing when the message is null.
[[noreturn]] void CallbackFailed(const char* callback, QVX_exception_ error) {
  const char* message = QVX_GetMessage(error);
  throw Failure{std::string("the signature handler's ") + callback + " failed: " + (message ? message : "")};
}

// Serves paths and passwords as well as names; a null string becomes an empty one.
std::string NameOf(QVX_UString name) { return name ? text::ToUtf8(StringUnits(name)) : std::string(); }

// The signer is built before anything is registered, so a wrong password or a bad key file leaves
// the registry and the document as they were.
QVX_SignatureHandlerId AddStandard(QVX_PDFDoc handle, const std::string& file, QVX_UString password) {
  Document& doc = DocumentOf(reinterpret_cast<QVX_SDFDoc>(handle));
  const std::string secret = NameOf(password);
  // GnuTLS takes the password as a C string and would stop at the zero byte: "ab", zero, "cd"
  // would be tried as "ab".
  if (secret.find('\0') != std::string::npos) throw Failure{"a password holding a zero byte cannot open a key file"};
  auto object = std::make_unique<SignatureObject>();
  object->standard = std::make_unique<StandardSigner>(file, secret);
  object->belongs_to_document = true;
  const std::uint64_t token = Registry::Instance().Add(Kind::SignatureHandler, std::move(object));
  return Register(doc, token);
}

// Whether a field tree holds a signature field with a value.
bool SignedField(Node& root) {
  // An explicit stack replaces recursion, so a deeply nested tree cannot exhaust the call stack.
  // The visiting order does not matter, as one signed field settles the answer.
  std::vector<Node*> pending{&root};
  std::unordered_set<const Node*> seen;
  while (!pending.empty()) {
    Node& node = Visible(*pending.back());
    pending.pop_back();
    // A damaged file can have kids that lead back to a parent; without this check the loop would
    // not end.
    if (!seen.insert(&node).second) continue;
    if (node.type == NodeType::Array) {
      for (auto& item : node.items) pending.push_back(item.get());
      continue;
    }
    if (node.type != NodeType::Dict) continue;
    auto type = node.entries.find(std::string_view("FT"));
    auto value = node.entries.find(std::string_view("V"));
    // Both entries must be on the same dictionary, and the value must itself have entries: a
    // signature field still waiting to be signed, with no /V or a null one, does not count.
    if (type != node.entries.end() && value != node.entries.end()) {
      const Node& t = Visible(*type->second.value);
      if (t.type == NodeType::Name && t.bytes == "Sig" && Visible(*value->second.value).HasEntries()) return true;
    }
    auto kids = node.entries.find(std::string_view("Kids"));
    if (kids != node.entries.end()) pending.push_back(kids->second.value.get());
  }
  return false;
}

}  // namespace

std::string SignatureHandlerName(Document& doc, QVX_SignatureHandlerId id) {
  const std::uint64_t token = RegisteredHandler(doc, id);
  if (!token) throw Failure{"the document has no signature handler " + std::to_string(id)};
  SignatureObject& handler = SignatureOf(token::To<QVX_SignatureHandler>(token));
  if (handler.standard) return "Adobe.PPKLite";
  QVX_UString text = nullptr;
  // The callback's string becomes ours: its text is copied into `name` before the string is
  // destroyed.
  if (QVX_exception_ error = handler.get_name(&text, handler.data)) CallbackFailed("get-name", error);
  const std::string name = NameOf(text);
  QVX_UStringDestroy(text);
  return name;
}

std::string SignThrough(Document& doc, QVX_SignatureHandlerId id, const std::vector<std::string_view>& runs) {
  const std::uint64_t token = RegisteredHandler(doc, id);
  if (!token) throw Failure{"the document has no signature handler " + std::to_string(id)};
  // Found again before each use: a callback may drop the handler.
  auto handler = [&]() -> SignatureObject& { return SignatureOf(token::To<QVX_SignatureHandler>(token)); };
  // Both branches follow the same order: reset, append each run, then sign. Resetting first drops
  // bytes left from an earlier signature, and runs "abc" and "de" are signed by the standard
  // handler as "abcde".
  if (handler().standard) {
    handler().standard->Reset();
    for (std::string_view run : runs)
      handler().standard->Append(reinterpret_cast<const QVX_UChar*>(run.data()), run.size());
    return handler().standard->Sign();
  }
  QVX_Bool reset = 0;
  if (QVX_exception_ error = handler().reset(&reset, handler().data)) CallbackFailed("reset", error);
  for (std::string_view run : runs) {
    QVX_signaturedata data{reinterpret_cast<const QVX_UChar*>(run.data()), run.size()};
    if (QVX_exception_ error = handler().append_data(data, handler().data)) CallbackFailed("append-data", error);
  }
  QVX_signaturedata made{nullptr, 0};
  if (QVX_exception_ error = handler().create_signature(&made, handler().data))
    CallbackFailed("create-signature", error);
  // A length of zero passes with or without a pointer and yields an empty string.
  if (made.length && !made.data) throw Failure{"the signature handler gave a signature without bytes"};
  // Copied at once, so the result does not depend on how long the handler keeps its buffer; the
  // buffer is not freed here.
  return std::string(reinterpret_cast<const char*>(made.data), made.length);
}

}  // namespace qvx

using qvx::Failure;
using qvx::SignatureObject;

namespace {

// The entry points call this before they change anything, so a null result pointer fails with no
// side effect.
template <class T>
T& Result(T* pointer) {
  return qvx::Required(pointer, "null result pointer");
}

qvx::Document& DocOf(QVX_PDFDoc doc) { return qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc)); }

// Backs the name pointer that QVX_TestSign gives out; the next call that gets as far as the name
// replaces it.
std::string g_signed_name;

}  // namespace

extern "C" {

QVX_exception_ QVX_SignatureHandlerCreate(QVX_SignatureHandlerGetNameProc get_name,
                                          QVX_SignatureHandlerAppendDataProc append_data,
                                          QVX_SignatureHandlerResetProc reset,
                                          QVX_SignatureHandlerCreateSignatureProc create_signature,
                                          QVX_SignatureHandlerDestroyProc destroy, void* data,
                                          QVX_SignatureHandler* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SignatureHandler& out = Result(result);
    // Signing calls these four without testing them, so they are required here. `destroy` may be
    // null, since the destructor tests it. When this check fails no object exists yet, so
    // `destroy` is not called and `data` stays with the caller.
    if (!get_name || !append_data || !reset || !create_signature)
      throw Failure{"a signature handler needs its get-name, append-data, reset and create-signature callbacks"};
    auto object = std::make_unique<SignatureObject>();
    object->get_name = get_name;
    object->append_data = append_data;
    object->reset = reset;
    object->create_signature = create_signature;
    object->destroy = destroy;
    object->data = data;
    out = qvx::token::To<QVX_SignatureHandler>(
        qvx::Registry::Instance().Add(qvx::Kind::SignatureHandler, std::move(object)));
  });
}

QVX_exception_ QVX_SignatureHandlerGetUserImpl(QVX_SignatureHandler handler, void** result) {
  return qvx::Call(__func__, {}, [&] {
    void*& out = Result(result);
    // A standard handler has no caller's data, so this gives null for it.
    out = qvx::SignatureOf(handler).data;
  });
}

QVX_exception_ QVX_SignatureHandlerDestroy(QVX_SignatureHandler handler) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying null does nothing. A handler owned by a document is refused, because the
    // document's table would be left with a dead token; it goes through
    // QVX_PDFDocRemoveSignatureHandler instead.
    if (handler == nullptr) return;
    if (qvx::SignatureOf(handler).belongs_to_document) throw Failure{"the signature handler belongs to a document"};
    qvx::Registry::Instance().Release(qvx::token::From(handler), qvx::Kind::SignatureHandler);
  });
}

QVX_exception_ QVX_PDFDocAddSignatureHandler(QVX_PDFDoc doc, QVX_SignatureHandler handler,
                                             QVX_SignatureHandlerId* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SignatureHandlerId& out = Result(result);
    qvx::Document& d = DocOf(doc);
    SignatureObject& object = qvx::SignatureOf(handler);
    if (object.belongs_to_document) throw Failure{"the signature handler belongs to a document already"};
    // Marked only after the result pointer, the document and the handler have all been checked, so
    // a failed check leaves the handler with the caller.
    object.belongs_to_document = true;
    out = qvx::Register(d, qvx::token::From(handler));
  });
}

QVX_exception_ QVX_PDFDocAddStdSignatureHandlerFromFile(QVX_PDFDoc doc, QVX_UString path, QVX_UString password,
                                                        QVX_SignatureHandlerId* result) {
  return qvx::Call(__func__, qvx::kSecret, {}, [&] {
    QVX_SignatureHandlerId& out = Result(result);
    // Called only for its check: a bad document handle fails before the file is opened.
    DocOf(doc);
    const std::string name = qvx::NameOf(path);
    if (name.empty()) throw Failure{"empty path"};
    // fopen would stop at the zero byte and open a different, shorter path.
    if (name.find('\0') != std::string::npos) throw Failure{"the path contains a zero byte"};
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file) throw Failure{"cannot open the key file '" + name + "'"};
    std::string bytes;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    out = qvx::AddStandard(doc, bytes, password);
  });
}

QVX_exception_ QVX_PDFDocAddStdSignatureHandlerFromBuffer(QVX_PDFDoc doc, const QVX_UChar* bytes, QVX_Size count,
                                                          QVX_UString password, QVX_SignatureHandlerId* result) {
  return qvx::Call(__func__, qvx::kSecret, {}, [&] {
    QVX_SignatureHandlerId& out = Result(result);
    if (bytes == nullptr && count > 0) throw Failure{"null buffer"};
    // With a count of zero the pointer may be null, so the string is made without it.
    out = qvx::AddStandard(doc, count ? std::string(reinterpret_cast<const char*>(bytes), count) : std::string(),
                           password);
  });
}

QVX_exception_ QVX_PDFDocRemoveSignatureHandler(QVX_PDFDoc doc, QVX_SignatureHandlerId id) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Document& d = DocOf(doc);
    const std::uint64_t handler = qvx::RegisteredHandler(d, id);
    if (!handler) throw Failure{"the document has no signature handler " + std::to_string(id)};
    // The identifier is erased before the handler is released, so a destroy callback that asks the
    // document for it no longer finds it. `security` cannot be null here, since the lookup above
    // found a token in it.
    d.security->signature_handlers.erase(id);
    qvx::Registry::Instance().Release(handler, qvx::Kind::SignatureHandler);
  });
}

QVX_exception_ QVX_PDFDocGetSignatureHandler(QVX_PDFDoc doc, QVX_SignatureHandlerId id, QVX_SignatureHandler* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SignatureHandler& out = Result(result);
    // An unknown identifier is no error here, unlike in removal: the token is then 0. A handler
    // that is found still belongs to the document, and the caller must not destroy it.
    out = qvx::token::To<QVX_SignatureHandler>(qvx::RegisteredHandler(DocOf(doc), id));
  });
}

QVX_exception_ QVX_PDFDocHasSignatures(QVX_PDFDoc doc, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    qvx::Node& trailer = DocOf(doc).Trailer();
    // Set before the walk from trailer to catalog to form to fields, so each early return below
    // means no signatures. Only the structure is looked at; no signature is verified.
    out = 0;
    auto root = trailer.entries.find(std::string_view("Root"));
    if (root == trailer.entries.end()) return;
    qvx::Node& catalog = qvx::Visible(*root->second.value);
    if (!catalog.HasEntries()) return;
    auto form = catalog.entries.find(std::string_view("AcroForm"));
    if (form == catalog.entries.end()) return;
    qvx::Node& acroform = qvx::Visible(*form->second.value);
    if (!acroform.HasEntries()) return;
    auto fields = acroform.entries.find(std::string_view("Fields"));
    if (fields != acroform.entries.end()) out = qvx::SignedField(*fields->second.value) ? 1 : 0;
  });
}

QVX_exception_ QVX_TestSign(QVX_SDFDoc doc, QVX_SignatureHandlerId id, const QVX_signaturedata* runs, int count,
                            const char** name, const QVX_UChar** signature, QVX_Size* signature_length) {
  return qvx::Call(__func__, {}, [&] {
    const std::uint64_t token = qvx::RegisteredHandler(qvx::DocumentOf(doc), id);
    if (!token) throw Failure{"the document has no signature handler " + std::to_string(id)};
    // No runs at all is allowed, even with a null pointer, and signs zero bytes.
    if (count < 0 || (count > 0 && !runs)) throw Failure{"bad runs of bytes"};
    auto handler = [&]() -> SignatureObject& {
      return qvx::SignatureOf(qvx::token::To<QVX_SignatureHandler>(token));
    };
    if (handler().standard) {
      g_signed_name = "Adobe.PPKLite";
      handler().standard->Reset();
      for (int i = 0; i < count; ++i) handler().standard->Append(runs[i].data, runs[i].length);
      // Refers to the signer's own buffer, so the pointer given out lasts until this handler signs
      // again or is removed.
      const std::string& made = handler().standard->Sign();
      if (name) *name = g_signed_name.c_str();
      if (signature) *signature = reinterpret_cast<const QVX_UChar*>(made.data());
      if (signature_length) *signature_length = made.size();
      return;
    }
    QVX_UString text = nullptr;
    if (QVX_exception_ error = handler().get_name(&text, handler().data)) qvx::CallbackFailed("get-name", error);
    // Copied to the global before the string is destroyed, so that the name outlives this call.
    g_signed_name = qvx::NameOf(text);
    QVX_UStringDestroy(text);
    QVX_Bool reset = 0;
    if (QVX_exception_ error = handler().reset(&reset, handler().data)) qvx::CallbackFailed("reset", error);
    for (int i = 0; i < count; ++i)
      if (QVX_exception_ error = handler().append_data(runs[i], handler().data))
        qvx::CallbackFailed("append-data", error);
    QVX_signaturedata made{nullptr, 0};
    if (QVX_exception_ error = handler().create_signature(&made, handler().data))
      qvx::CallbackFailed("create-signature", error);
    if (made.length && !made.data) throw Failure{"the signature handler gave a signature without bytes"};
    // Each output is optional and is written only once signing has succeeded.
    if (name) *name = g_signed_name.c_str();
    // Points into the handler's own memory, uncopied, so it lasts only as long as the handler
    // keeps it; SignThrough returns a copy instead.
    if (signature) *signature = made.data;
    if (signature_length) *signature_length = made.length;
  });
}

}  // extern "C"
