// Security handlers and the security of documents: the handler calls of
// QVX_security.h, unlocking with passwords and hooks, and the plan of what a
// save encrypts. The ciphers and key derivation are in Crypt.cpp.
#include "Security.h"

#include <algorithm>

#include "Call.h"
#include "Document.h"
#include "ObjCalls.h"
#include "Strings.h"
#include "Text.h"

namespace qvx {
namespace {

// ---- Permissions ----

constexpr int kOwner = 1, kDocOpen = 2;

// The P bit of permissions 3 to 10 (PDF 32000, table 22).
std::uint32_t PermissionBit(int permission) {
  // The standard counts the bits of P from 1 while the shifts count from 0, so its bit 3 (print)
  // is 1u << 2. Permissions 1 and 2 have no bit and would throw here, so callers must branch on
  // kOwner and kDocOpen before they ask.
  switch (permission) {
    case 3: return 1u << 3;    // modify
    case 4: return 1u << 2;    // print
    case 5: return 1u << 11;   // print in high quality
    case 6: return 1u << 4;    // extract content
    case 7: return 1u << 5;    // annotate
    case 8: return 1u << 8;    // fill forms
    case 9: return 1u << 9;    // extract for accessibility
    case 10: return 1u << 10;  // assemble
  }
  throw Failure{"permission " + std::to_string(permission) + " is not one of 1 to 10"};
}

// Used for error texts, so a number outside 1 to 4 gets a name too instead of a second failure.
const char* AlgorithmName(int algorithm) {
  switch (algorithm) {
    case 1: return "RC4 with a 40-bit key";
    case 2: return "RC4 with a 128-bit key";
    case 3: return "AES with a 128-bit key";
    case 4: return "AES with a 256-bit key";
  }
  return "an unknown algorithm";
}

// Gives the V and R a new handler starts with, such as V 4, R 4 and 16 key bytes for algorithm 3.
// P and encrypt_metadata keep the defaults of StandardScheme. The pairs chosen here must satisfy
// RevisionFits, since KeysFor checks them again before a save.
StandardScheme SchemeFor(int algorithm) {
  StandardScheme s;
  s.algorithm = algorithm;
  switch (algorithm) {
    case 1: s.V = 1, s.R = 2, s.key_bytes = 5; break;
    case 2: s.V = 2, s.R = 3, s.key_bytes = 16; break;
    case 3: s.V = 4, s.R = 4, s.key_bytes = 16; break;
    case 4: s.V = 5, s.R = 6, s.key_bytes = 32; break;
    default: throw Failure{"algorithm " + std::to_string(algorithm) + " is not one of 1 to 4"};
  }
  return s;
}

// Asked when a caller changes the revision and again when keys are made. Algorithm 2 with revision
// 4 is the pair that also needs V 4, which QVX_SecurityHandlerChangeRevisionNumber sets along with
// it.
bool RevisionFits(int algorithm, int revision) {
  switch (algorithm) {
    case 1: return revision == 2 || revision == 3;
    case 2: return revision == 3 || revision == 4;
    case 3: return revision == 4;
    case 4: return revision == 5 || revision == 6;
  }
  return false;
}

// ---- Handles ----

HandlerObject& HandlerOf(QVX_SecurityHandler handler) {
  // A null handle and a stale or foreign one get separate messages. The reference returned lasts
  // only as long as the registry keeps the handler, so code that runs a hook holds on to the
  // number and resolves it again afterwards.
  if (handler == nullptr) throw Failure{"null security handler"};
  auto* object = Resolve<HandlerObject>(handler, Kind::SecurityHandler);
  if (object == nullptr) throw Failure{"invalid security handler handle"};
  return *object;
}

// Moves ownership into the registry. The number that comes back is what a document stores and what
// Release is called with.
std::uint64_t Keep(std::unique_ptr<HandlerObject> handler) {
  return Registry::Instance().Add(Kind::SecurityHandler, std::move(handler));
}

QVX_SecurityHandler AsHandle(std::uint64_t value) { return token::To<QVX_SecurityHandler>(value); }

std::string PasswordOf(const char* bytes, long long length) {
  // This must come before the cast below, where a length of -1 would turn into a huge size_t.
  if (length < 0) throw Failure{"negative password length"};
  if (bytes == nullptr && length > 0) throw Failure{"null password"};
  // The length decides, so zero bytes inside the password are kept. A null pointer with length 0
  // is the empty password.
  return length ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}
// Ends at the first zero byte, so a password that holds one has to come in through a form with a
// length.
std::string PasswordOf(const char* text) { return text ? std::string(text) : std::string(); }
std::string PasswordOf(QVX_UString text) { return text ? text::ToUtf8(StringUnits(text)) : std::string(); }

// ---- Hooks ----

// The error of a call whose work a hook's refusal left undone. A hook has no
// way to report an error of its own: one that failed answers as one that
// refused, and this error names the hook either way.
[[noreturn]] void HookRefused(const char* hook, const std::string& what) {
  throw Failure{std::string("the security handler's ") + hook + " hook " + what};
}

// Each asks the handler's object through its hook, or gives the standard
// answer when the hook is not there. The handler is looked up again after
// each hook, which may have changed or destroyed it.
std::optional<bool> HookAuthorize(std::uint64_t handler, int permission) {
  // An empty optional means that no hook is there, which differs from a hook that answered no.
  // Unlock keeps its own result in the first case and takes the hook's answer in the second.
  HandlerObject& h = HandlerOf(AsHandle(handler));
  if (!h.hooks.data || !h.hooks.authorize) return std::nullopt;
  return h.hooks.authorize(h.hooks.data, permission) != 0;
}

void HookAuthorizeFailed(std::uint64_t handler) {
  HandlerObject& h = HandlerOf(AsHandle(handler));
  if (!h.hooks.data || !h.hooks.authorize_failed) return;
  h.hooks.authorize_failed(h.hooks.data);
}

// True means that the hook's object has supplied another password, which Unlock then takes from
// the handler's init. Without a hook the answer is false and Unlock stops trying.
bool HookGetAuthorizationData(std::uint64_t handler, int permission) {
  HandlerObject& h = HandlerOf(AsHandle(handler));
  if (!h.hooks.data || !h.hooks.get_auth_data) return false;
  return h.hooks.get_auth_data(h.hooks.data, permission) != 0;
}

// ---- The document's security ----

DocumentSecurity& SecurityOf(Document& doc) {
  // Creates the record on first use, so callers that only want to look must test doc.security
  // themselves or go through DocumentHandler.
  if (!doc.security) doc.security = std::make_shared<DocumentSecurity>();
  return *doc.security;
}

// Never throws for a missing handler: no record, a zero handler number and a number the registry
// no longer knows all give null, the last because dynamic_cast passes a null pointer through.
HandlerObject* DocumentHandler(const Document& doc) {
  if (!doc.security || !doc.security->handler) return nullptr;
  return dynamic_cast<HandlerObject*>(Registry::Instance().Find(doc.security->handler, Kind::SecurityHandler));
}

// A code outside 1 to 3 becomes None. DescribeFile relies on the same numbering when it compares
// with 1 for RC4.
CryptMethod MethodOf(int code) {
  switch (code) {
    case 1: return CryptMethod::RC4;
    case 2: return CryptMethod::AESV2;
    case 3: return CryptMethod::AESV3;
  }
  return CryptMethod::None;
}

// The handler that describes a file's encryption.
void DescribeFile(HandlerObject& h, const FileEncryption& found) {
  StandardScheme& s = h.scheme;
  s.V = found.V;
  s.R = found.R;
  s.P = found.P;
  s.encrypt_metadata = found.encrypt_metadata;
  // V alone does not tell RC4 from AES at V 4, so the methods decide there: if strings or streams
  // use RC4, the file falls through to the last branch and counts as algorithm 2. V 2 and 3 end
  // there as well.
  if (found.V >= 5) {
    s.algorithm = 4, s.key_bytes = 32;
  } else if (found.V == 4 && found.streams != 1 && found.strings != 1) {
    s.algorithm = 3, s.key_bytes = 16;
  } else if (found.V <= 1) {
    s.algorithm = 1, s.key_bytes = 5;
  } else {
    // Keeps the key length between 5 and 16 bytes whatever the file states: 7 stays 7, 0 becomes 5
    // and 32 becomes 16.
    s.algorithm = 2, s.key_bytes = std::clamp(found.length_bytes, 5, 16);
  }
}

// The password a document was unlocked with, as its handler records it.
void RecordPasswords(HandlerObject& h, const FileEncryption& found, const std::string& password) {
  h.open = true;
  // The owner match is tested first, so a password that matches as both is recorded as the master
  // password, with the owner's rights.
  if (found.owner_matched) {
    h.owner = true;
    h.master_required = true;
    h.master = password;
    h.master_known = true;
    // Up to V 4 the owner password can decrypt the user password out of /O. From V 5 on the file
    // holds only hashes of it, so it stays unknown, and KeysFor refuses new security until a user
    // password is set.
    if (found.V < 5) {
      h.user = found.recovered_user;
      h.user_known = true;
    }
  } else if (found.user_matched) {
    // The master password is not learned this way. KeysFor will ask for it before the document can
    // be saved with new security.
    h.user = password;
    h.user_known = true;
  }
}

// Records how the file itself is encrypted, apart from what the handler says. Edits to the handler
// do not touch this record, so a save with unchanged security can go on using the file's own key.
void SetFileSecurity(Document& doc, const FileEncryption& found) {
  FileSecurity& file = SecurityOf(doc).file;
  file.present = found.present;
  file.V = found.V;
  file.R = found.R;
  file.strings = MethodOf(found.strings);
  file.streams = MethodOf(found.streams);
  file.encrypt_metadata = found.encrypt_metadata;
  file.key = found.key;
  // Zero stands for an encryption dictionary written directly in the trailer. PlanSaveSecurity,
  // RemoveSecurity and SaveSecurity::For test or compare this number on that understanding.
  file.dict = found.dict_number;
}

// Bounds one Unlock call to the first password and two more from the get_auth_data hook, so a hook
// that keeps answering yes cannot hold the loop forever.
constexpr int kMostPasswords = 3;

// Unlocks a document with a password, or with the password the handler has
// and the hooks of its object. Answers whether the document is readable.
//
// A locked document, and an open one whose handler is still the one its
// file named, are read again with the password (an open one to gain the
// owner's rights). Once the caller gave the document a handler, or saved it
// with new security, the file read says nothing about the passwords: they
// are checked against the handler's own.
bool Unlock(QVX_SDFDoc handle, const std::optional<std::string>& given) {
  Document& doc = DocumentOf(handle);
  if (!doc.security || !doc.security->handler) return !doc.needs_password;  // nothing to unlock
  const std::uint64_t handler = doc.security->handler;
  // Without a password there is nothing to prove on a readable document, so no hook runs. With
  // one, the call goes on even when the document is open, since it may match as the master
  // password.
  if (!given && !doc.needs_password) return true;
  std::string password = given ? *given : HandlerOf(AsHandle(handler)).init;
  bool refused = false;  // a password matched, and the handler's object said no
  for (int attempt = 0; attempt < kMostPasswords; ++attempt) {
    // The document is resolved by its handle in each round because the hooks of the round before
    // ran the caller's code, which may have closed it.
    Document& d = DocumentOf(handle);
    const HandlerObject& h = HandlerOf(AsHandle(handler));
    // The password is tried first; the document takes it only once the
    // handler's object (if any) authorized the access.
    const bool reread = d.needs_password || (d.security->handler_from_file && d.security->file_is_source);
    OpenedFile opened;
    bool ok = false, master = false;
    if (reread) {
      ok = d.ReadWithPassword(password, opened);
    } else {
      // An empty master password means that the user password stands for it, the rule KeysFor
      // applies when it makes the keys. With user "a" and master "", "a" gives the owner's rights;
      // with user "a" and master "b", "a" only opens.
      master = h.master_known && password == (h.master.empty() ? h.user : h.master);
      // The user_known test matters: an unknown user password is held as an empty string and must
      // not match an empty password given here.
      ok = master || (h.user_known && password == h.user);
    }
    if (ok) {
      // The condition tests whether the hook gave an answer at all, and the answer itself is
      // *allowed. A handler without the hook leaves ok true.
      if (std::optional<bool> allowed = HookAuthorize(handler, kDocOpen)) ok = *allowed;
      // Stays set for the rest of the call, so a later wrong password does not hide that an
      // earlier one matched and was turned down.
      if (!ok) refused = true;
    }
    if (ok) {
      // Looked up once more, since the authorize hook has run after d and h were taken.
      Document& now = DocumentOf(handle);
      HandlerObject& taker = HandlerOf(AsHandle(handler));
      if (reread) {
        // The document takes over the trial reading first, then its security record and its
        // handler are brought in line with it. Only a password that passed both the reading and
        // the hook gets this far.
        now.Unlocked(opened);
        SetFileSecurity(now, opened.encryption);
        RecordPasswords(taker, opened.encryption, password);
      } else if (master) {
        // A match of the user password changes nothing here, so owner's rights gained earlier are
        // not lost by unlocking again with the user password.
        taker.owner = true;
      }
      return true;
    }
    // Reached by a wrong password and by a refusal of the authorize hook alike, once for each
    // failed try.
    HookAuthorizeFailed(handler);
    if (!HookGetAuthorizationData(handler, kDocOpen)) break;
    // The hook hands its password over by setting init on the handler. If it answers yes without
    // setting it, whatever init already holds is tried.
    password = HandlerOf(AsHandle(handler)).init;
  }
  // A call in which a password matched but was refused ends as an error, while one with only wrong
  // passwords returns false.
  if (refused) HookRefused("Authorize", "refused to open the document");
  return false;
}

// The entries of an encryption dictionary for a scheme and its keys.
std::unique_ptr<Node> EncryptionDictionary(ObjectStore& store, const StandardScheme& s, const StandardKeys& keys) {
  auto dict = NewNode(store, NodeType::Dict);
  auto number = [&](const char* key, double value) { PutEntry(*dict, key, NewNumber(store, value, true)); };
  auto bytes = [&](const char* key, const std::string& value) {
    PutEntry(*dict, key, NewBytes(store, NodeType::String, value));
  };
  PutEntry(*dict, "Filter", NewBytes(store, NodeType::Name, "Standard"));
  number("V", s.V);
  number("R", s.R);
  // Here the length is in bits: 16 key bytes are written as 128.
  number("Length", s.key_bytes * 8);
  number("P", s.P);
  bytes("O", keys.O);
  bytes("U", keys.U);
  // These three entries belong to AES-256 alone, where the file key is stored encrypted under each
  // password instead of being derived from it.
  if (s.V >= 5) {
    bytes("OE", keys.OE);
    bytes("UE", keys.UE);
    bytes("Perms", keys.Perms);
  }
  // From V 4 on the method is named through a crypt filter. Algorithm 2 comes here only after its
  // revision was set to 4, which makes its V 4, and it is then written as V2.
  if (s.V >= 4) {
    auto filter = NewNode(store, NodeType::Dict);
    const char* method = s.algorithm == 2 ? "V2" : s.algorithm == 3 ? "AESV2" : "AESV3";
    PutEntry(*filter, "CFM", NewBytes(store, NodeType::Name, method));
    PutEntry(*filter, "AuthEvent", NewBytes(store, NodeType::Name, "DocOpen"));
    // Within the crypt filter the length is in bytes, so a 128-bit key is 16 here and 128 in the
    // outer dictionary.
    PutEntry(*filter, "Length", NewNumber(store, s.key_bytes, true));
    auto filters = NewNode(store, NodeType::Dict);
    PutEntry(*filters, "StdCF", std::move(filter));
    PutEntry(*dict, "CF", std::move(filters));
    PutEntry(*dict, "StmF", NewBytes(store, NodeType::Name, "StdCF"));
    PutEntry(*dict, "StrF", NewBytes(store, NodeType::Name, "StdCF"));
    // A reader takes a missing entry as true, so only false has to be written.
    if (!s.encrypt_metadata) {
      auto flag = NewNode(store, NodeType::Bool);
      flag->boolean = false;
      PutEntry(*dict, "EncryptMetadata", std::move(flag));
    }
  }
  return dict;
}

// How a linearization opens a file written with this security: AES-256 by
// its key, the others by the user password (an unknown one leaves it the
// key, which the linearization then refuses). qpdf takes passwords as C
// strings: for a user password holding a zero byte the master password
// opens it (qpdf finds the user password's bytes in /O), when it holds none.
Unlocking LinearizeWith(const FileSecurity& written, const HandlerObject* h) {
  Unlocking unlocking;
  // The handler may be null, as for a document whose handler is gone from the registry. The
  // password then counts as unknown and the key is used.
  const bool user_known = h && h->user_known;
  if (written.V >= 5 || !user_known) {
    unlocking.secret = written.key;
    unlocking.is_key = true;
  } else if (h->user.find('\0') == std::string::npos) {
    unlocking.secret = h->user;
  } else if (h->master_known && !h->master.empty() && h->master.find('\0') == std::string::npos) {
    unlocking.secret = h->master;
  } else {
    // The reason is stored and not thrown, because a save that does not linearize needs no
    // password and can still go through.
    unlocking.unavailable =
        "a linearized save opens the file it wrote through qpdf, which takes passwords without zero bytes: the "
        "user password holds one, and no master password without one is known; save without linearization";
  }
  return unlocking;
}

// AES-256 passwords are text (UTF-8 once normalised): a zero byte is never
// part of one. Passwords of the other algorithms are any bytes.
void CheckPassword(const HandlerObject& h, const std::string& password) {
  // Judges by the handler's present algorithm. The setters call it before they store anything, so
  // a refused password leaves the handler as it was.
  if (h.scheme.algorithm == 4 && password.find('\0') != std::string::npos)
    throw Failure{"an AES-256 password is text and cannot hold a zero byte (RC4 and AES-128 passwords can)"};
}

// The first /ID string of the trailer, when it has a usable /ID.
std::string FirstId(Node& trailer) {
  // An empty result stands for a missing /ID, one with fewer than two items, and a first item that
  // is no string or is empty. Callers then make 16 random bytes, which is why an empty string is
  // never used as an ID.
  auto found = trailer.entries.find(std::string_view("ID"));
  if (found == trailer.entries.end()) return std::string();
  Node& id = Visible(*found->second.value);
  if (id.type != NodeType::Array || id.items.size() < 2) return std::string();
  Node& first = Visible(*id.items[0]);
  return first.type == NodeType::String ? first.bytes : std::string();
}

std::unique_ptr<Node> IdArray(ObjectStore& store, const std::string& first) {
  auto id = NewNode(store, NodeType::Array);
  // Both halves carry the same bytes, as in a file identifier made new. Each half is a node of its
  // own, because a node has one owner and one parent.
  for (const std::string* part : {&first, &first}) {
    auto item = NewBytes(store, NodeType::String, *part);
    item->parent = id.get();
    id->items.push_back(std::move(item));
  }
  return id;
}

// The keys a handler gives a document, refusing passwords it does not know.
StandardKeys KeysFor(const HandlerObject& h, const std::string& id1) {
  // An unknown password is held as an empty string. Without these two tests a save would quietly
  // give the document an empty password in place of the one it had.
  if (!h.user_known)
    throw Failure{"the document's user password is not known (it was opened with the master password of a file "
                  "that keeps it hidden); set the user password before saving with new security"};
  if (!h.master_known)
    throw Failure{"the document's master password is not known (it was not given when the document was "
                  "unlocked); set the master password before saving with new security"};
  // SchemeFor and the change of revision yield pairs that fit, but DescribeFile copies R from the
  // file as it was read. The pair is therefore checked here, before keys are made from it.
  if (!RevisionFits(h.scheme.algorithm, h.scheme.R))
    throw Failure{"revision " + std::to_string(h.scheme.R) + " does not go with " + AlgorithmName(h.scheme.algorithm)};
  // Without a master password the user password stands for it (PDF 32000,
  // 7.6.3.4, algorithm 3).
  return ComputeKeys(h.scheme, id1, h.user, h.master.empty() ? h.user : h.master);
}

}  // namespace

// ---- Handler objects ----

HandlerObject::~HandlerObject() {
  // The hooks are taken off the handler before destroy runs, so code inside that hook finds none
  // left on it.
  HandlerHooks gone = hooks;
  hooks = HandlerHooks{};
  if (gone.data && gone.destroy) {
    // An exception that left a destructor would end the program through std::terminate.
    try {
      gone.destroy(gone.data);
    } catch (...) {
      // A destructor reports nothing; the hook's object is gone either way.
    }
  }
}

// The document owns its handlers, and QVX_SecurityHandlerDestroy refuses one that belongs to a
// document. Their registry entries go here, so handles to them that a caller still holds stop
// resolving.
DocumentSecurity::~DocumentSecurity() {
  if (handler) Registry::Instance().Release(handler, Kind::SecurityHandler);
  for (const auto& [id, signer] : signature_handlers) Registry::Instance().Release(signer, Kind::SignatureHandler);
}

void InstallFileSecurity(Document& doc, const FileEncryption& found) {
  DocumentSecurity& security = SecurityOf(doc);
  // The record of the file is filled before the handler is made, and both come from the same
  // found, so they agree until the caller changes the handler.
  SetFileSecurity(doc, found);
  auto h = std::make_unique<HandlerObject>();
  DescribeFile(*h, found);
  // Makes QVX_SecurityHandlerDestroy and a second SetSecurityHandler refuse this handler, which
  // the document releases itself.
  h->belongs_to_document = true;
  h->open = !doc.needs_password;
  h->owner = found.owner_matched;
  // A document that could not be read without a password has one required. The answer is stored
  // because the password is still unknown and cannot be asked whether it is empty.
  h->user_required = doc.needs_password;
  h->master_required = !found.owner_matched;
  // Opened with the empty password: that is the user password (and the
  // master password when it gave the owner's rights).
  h->user_known = !doc.needs_password && found.user_matched;
  h->master_known = found.owner_matched;
  if (h->owner && found.V < 5) h->user = found.recovered_user;
  // The handler of an earlier reading is released before the new number takes its place, so the
  // registry does not keep both.
  if (security.handler) Registry::Instance().Release(security.handler, Kind::SecurityHandler);
  security.handler = Keep(std::move(h));
  // Together these two flags make Unlock test a password by reading the file again.
  // SetSecurityHandler clears the first and the commit of a save with changed security clears the
  // second, after which the handler's own passwords decide.
  security.handler_from_file = true;
  security.file_is_source = true;
}

// Goes by the handler and not by the record of the file, so the answer follows SetSecurityHandler
// and RemoveSecurity at once, before any save.
bool HasSecurity(const Document& doc) { return DocumentHandler(doc) != nullptr; }

bool SecurityChanged(const Document& doc) {
  if (!doc.security) return false;
  // Tested before the handler because removed security leaves no handler to ask. The flag covers a
  // handler set or removed; the handler's own modified covers edits made in place, such as a new
  // password.
  if (doc.security->changed) return true;
  const HandlerObject* h = DocumentHandler(doc);
  return h && h->modified;
}

// Derives both keys once for one object, apart from each other because a file may use different
// methods for strings and streams. The number and generation enter the derivation, so a cipher
// made for one object must not be used for another.
ObjectCipher::ObjectCipher(const FileSecurity& file, std::uint32_t number, std::uint16_t generation)
    : file_(file),
      string_key_(ObjectKey(file.key, number, generation, file.strings, file.V, file.R)),
      stream_key_(ObjectKey(file.key, number, generation, file.streams, file.V, file.R)) {}

std::string ObjectCipher::String(const std::string& plain) const { return Encrypt(file_.strings, string_key_, plain); }

// Encrypts without asking whether the stream is to stay plain; Stream makes that test and calls
// this when it has to.
std::string ObjectCipher::Data(const std::string& plain) const { return Encrypt(file_.streams, stream_key_, plain); }

// Read as the reader (qpdf) reads it, so that what a save leaves plain is
// what a reading takes as plain: the Identity filter named by the stream's
// crypt filter parameters (a dictionary of /Type /CryptFilterDecodeParms
// beside a /Crypt filter, or the parameters at the /Crypt place of the two
// arrays), a crypt filter without a name being Identity too.
bool LeftPlain(const Node& stream, bool encrypt_metadata, int V) {
  // Crypt filters and the metadata flag exist only from V 4 on. Below that a stream has no way to
  // opt out.
  if (V < 4) return false;
  auto value = [](const Node& dict, std::string_view key) -> const Node* {
    auto found = dict.entries.find(key);
    return found == dict.entries.end() ? nullptr : found->second.value.get();
  };
  auto is_name = [](const Node* node, std::string_view name) {
    return node && node->type == NodeType::Name && node->bytes == name;
  };
  const Node* type = value(stream, "Type");
  // With metadata left plain, the stream's /Type settles it and its filters are not looked at.
  if (!encrypt_metadata && is_name(type, "Metadata")) return true;
  const Node* filter = value(stream, "Filter");
  const Node* parms = value(stream, "DecodeParms");
  if (!filter || !parms) return false;
  const Node* crypt = nullptr;  // the parameters of the stream's crypt filter
  // One parameter dictionary for the whole stream. A /Crypt filter whose dictionary has the right
  // /Type and no /Name is plain, and so is one with /Name /Identity; with /Name /StdCF the stream
  // is encrypted.
  if (parms->HasEntries()) {
    const bool has_crypt =
        is_name(filter, "Crypt") ||
        (filter->type == NodeType::Array &&
         std::any_of(filter->items.begin(), filter->items.end(), [&](const auto& f) { return is_name(f.get(), "Crypt"); }));
    if (has_crypt && is_name(value(*parms, "Type"), "CryptFilterDecodeParms")) crypt = parms;
    if (!crypt) return false;
    const Node* name = value(*crypt, "Name");
    return !name || is_name(name, "Identity");
  }
  // Filters and parameters are paired by position, which holds only when both arrays have the same
  // length. Otherwise the stream counts as encrypted.
  if (filter->type == NodeType::Array && parms->type == NodeType::Array && filter->items.size() == parms->items.size()) {
    for (std::size_t i = 0; i < filter->items.size(); ++i) {
      // The first /Crypt place whose parameters name a filter decides. For the filters [/Crypt
      // /FlateDecode] with parameters [<< /Name /Identity >> null] the first place matches and the
      // stream stays plain.
      if (!is_name(filter->items[i].get(), "Crypt")) continue;
      const Node& p = *parms->items[i];
      if (p.HasEntries() && value(p, "Name") && value(p, "Name")->type == NodeType::Name)
        return is_name(value(p, "Name"), "Identity");
    }
  }
  return false;
}

std::string ObjectCipher::Stream(const Node& stream) const {
  return LeftPlain(stream, file_.encrypt_metadata, file_.V) ? stream.bytes : Data(stream.bytes);
}

// No cipher means that the object is written as it is. That covers a save without encryption and
// the encryption dictionary itself, which a reader needs in the clear before it can derive any
// key. A dict_number of 0 excludes nothing, since no object in use has number 0.
std::optional<ObjectCipher> SaveSecurity::For(std::uint32_t number, std::uint16_t generation) const {
  if (!written.present || number == dict_number) return std::nullopt;
  return ObjectCipher(written, number, generation);
}

// Ends in one of three plans: the security kept as it is, encryption dropped, or new keys and a
// new dictionary. The changes to the document's trailer, table and security record are put off to
// plan.commit, so planning alone does not make the document claim an encryption that no file has
// yet.
SaveSecurity PlanSaveSecurity(Document& doc, bool incremental, std::uint32_t free_number) {
  SaveSecurity plan;
  Node& trailer = doc.Trailer();
  auto encrypt = trailer.entries.find(std::string_view("Encrypt"));
  const bool names_encrypt = encrypt != trailer.entries.end();
  if (!SecurityChanged(doc)) {
    if (!doc.security || !doc.security->file.present) {
      // Never /Encrypt over plain data.
      if (names_encrypt)
        throw Failure{"the trailer has /Encrypt but the document has no security handler; give it one "
                      "(SetSecurityHandler) or take /Encrypt away"};
      return plan;
    }
    // The file's own security, kept.
    const FileSecurity& file = doc.security->file;
    const Node* value = names_encrypt ? encrypt->second.value.get() : nullptr;
    // The objects will be encrypted with the key of the dictionary that was read, so the trailer
    // must still name that one. With file.dict 12, an /Encrypt of 15 0 R is refused; with
    // file.dict 0 the dictionary must stand in the trailer itself.
    const bool same = value && (file.dict ? value->type == NodeType::Reference && value->ref_number == file.dict
                                          : value->HasEntries());
    if (!same)
      throw Failure{"the trailer's /Encrypt no longer names the document's encryption dictionary; change the "
                    "security with SetSecurityHandler or RemoveSecurity instead"};
    // Key, methods and dictionary number are taken over unchanged, so newly written objects match
    // those the file already has.
    plan.written = file;
    plan.dict_number = file.dict;
    const HandlerObject* h = DocumentHandler(doc);
    plan.unlocking = LinearizeWith(file, h);
    return plan;
  }
  // An incremental save appends to bytes encrypted with the old key, or to plain ones, and a file
  // has only one key for all its objects.
  if (incremental) throw Failure{"the document's security changed; save it in full first"};
  DocumentSecurity& security = *doc.security;
  HandlerObject* h = DocumentHandler(doc);
  if (!h) {
    // RemoveSecurity took the dictionary away; this save writes no encryption.
    plan.commit = [&doc](QVX_Size) {
      // After this the document counts as plain with nothing changed, so the next save takes the
      // first branch above. The closure refers to doc itself and must not outlive it.
      doc.security->file = FileSecurity{};
      doc.security->changed = false;
      doc.security->file_is_source = false;
    };
    return plan;
  }
  // New security: the handler's object may edit it and add to the dictionary.
  const std::uint64_t doc_token = doc.DocumentToken();
  // Both are kept as numbers, since the hooks below may destroy the document or the handler and
  // leave h and doc dangling.
  const std::uint64_t handler = security.handler;
  const QVX_SDFDoc doc_handle = token::To<QVX_SDFDoc>(doc_token);
  // Runs before the keys are made, so passwords, permissions or a revision that the hook sets on
  // the handler go into them.
  if (h->hooks.data && h->hooks.edit_security && !h->hooks.edit_security(h->hooks.data, doc_handle))
    HookRefused("EditSecurityData", "refused the document's new security");
  // The order of the tests counts: doc is read only after the lookup has shown that its handle
  // still leads to the same object. A handler replaced by the hook is refused, since the caller's
  // plan was for the first one.
  Document& d = DocumentOf(doc_handle);
  if (&d != &doc || !doc.security || doc.security->handler != handler)
    throw Failure{"the document's security handler went away while the save began"};
  h = &HandlerOf(AsHandle(handler));
  std::string id1 = FirstId(trailer);
  // The first ID string goes into the key derivation of RC4 and AES-128. An ID made up here must
  // therefore reach the written trailer too, or a reader would derive another key; new_id
  // remembers that.
  const bool new_id = id1.empty();
  if (new_id) id1 = RandomBytes(16);
  const StandardKeys keys = KeysFor(*h, id1);
  plan.new_dict = EncryptionDictionary(doc, h->scheme, keys);
  if (h->hooks.data && h->hooks.fill_encrypt) {
    const QVX_Obj extra = h->hooks.fill_encrypt(h->hooks.data, doc_handle);
    if (!extra) HookRefused("FillEncryptDict", "gave no dictionary");
    Node& entries = Visible(NodeOf(extra));
    // The hook answers with a dictionary of its own, from which entries are added to the one
    // already built. It does not replace it.
    if (!entries.HasEntries()) HookRefused("FillEncryptDict", "gave no dictionary");
    static const char* const fixed[] = {"Filter", "V", "R", "Length", "P", "O", "U", "OE", "UE", "Perms",
                                        "CF", "StmF", "StrF", "EncryptMetadata"};
    for (auto& [key, entry] : entries.entries) {
      // The entries that describe the standard encryption come from the handler's scheme and keys
      // alone. If the hook could overwrite /O or /V, say, the dictionary would no longer fit the
      // key the objects are encrypted with.
      if (std::find(std::begin(fixed), std::end(fixed), std::string_view(key)) != std::end(fixed)) continue;
      PutEntry(*plan.new_dict, key, ValueFor(doc, *entry.value));
    }
    if (!DocumentOf(doc_handle).security || doc.security->handler != handler)
      throw Failure{"the document's security handler went away while the save began"};
    // Resolved again because fill_encrypt ran the caller's code. The keys were made before it, so
    // a password changed inside that hook does not reach them.
    h = &HandlerOf(AsHandle(handler));
  }
  // The new dictionary becomes an object of its own under this number, and SaveSecurity::For
  // leaves that object unencrypted.
  plan.dict_number = free_number;
  plan.written.present = true;
  plan.written.V = h->scheme.V;
  plan.written.R = h->scheme.R;
  // One method for both, as the dictionary names the same crypt filter for /StmF and /StrF.
  plan.written.strings = plan.written.streams = h->scheme.method();
  plan.written.encrypt_metadata = h->scheme.encrypt_metadata;
  plan.written.key = keys.key;
  plan.written.dict = free_number;
  // The old dictionary is of no use beside the new one and is left out, if it was an object of its
  // own. After RemoveSecurity its entry is free already and there is nothing to drop.
  if (security.file.present && security.file.dict) {
    const TableEntry* old = doc.EntryOf(security.file.dict);
    if (old && !old->free) plan.dropped = security.file.dict;
  }
  plan.unlocking = LinearizeWith(plan.written, h);
  // The file gets a changed copy of the trailer. The document's own trailer is changed in the
  // commit below.
  plan.trailer = DeepCopy(doc, trailer);
  PutEntry(*plan.trailer, "Encrypt", NewReference(doc, free_number, 0));
  if (new_id) PutEntry(*plan.trailer, "ID", IdArray(doc, id1));
  // The plan's dictionary is for writing and this copy is for the document's table. The shared_ptr
  // keeps the closure copyable, which a captured unique_ptr would not. The commit moves the node
  // out, so it can run only once.
  auto dict_copy = std::make_shared<std::unique_ptr<Node>>(DeepCopy(doc, *plan.new_dict));
  plan.commit = [&doc, handler, written = plan.written, number = free_number, new_id, id1, dict_copy](QVX_Size offset) {
    // From here on the document holds what the saved file holds: the dictionary as an object at
    // the given offset, a trailer that names it, and the ID the key was made from.
    doc.SetEntry(number, 0, offset, std::move(*dict_copy));
    Node& t = doc.Trailer();
    PutEntry(t, "Encrypt", NewReference(doc, number, 0));
    if (new_id) PutEntry(t, "ID", IdArray(doc, id1));
    doc.security->file = written;
    doc.security->changed = false;
    // The passwords of the file once read no longer apply, so Unlock now compares with those of
    // the handler.
    doc.security->file_is_source = false;
    // The handler is looked up by number at this point, since it may have gone between the plan
    // and the commit. That is no error here: only its flags are left as they are.
    if (auto* h = dynamic_cast<HandlerObject*>(Registry::Instance().Find(handler, Kind::SecurityHandler))) {
      h->modified = false;
      h->open = true;
      // KeysFor let this save through only with both passwords known, so the handler is treated as
      // opened with the owner's rights.
      h->owner = true;
    }
  };
  return plan;
}

}  // namespace qvx

using qvx::Document;
using qvx::DocumentOf;
using qvx::Failure;
using qvx::HandlerObject;
using qvx::HandlerOf;
using namespace qvx::objcalls;

namespace {

template <class T>
T& Result(T* pointer) {
  // Calls take this reference before they do any work, so a null result pointer fails without side
  // effects.
  return qvx::Required(pointer, "null result pointer");
}

QVX_SDFDoc AsDoc(QVX_PDFDoc doc) { return reinterpret_cast<QVX_SDFDoc>(doc); }

// The scheme comes as a callable so that a refusal by SchemeFor is thrown inside qvx::Call like
// other failures. The new handler belongs to no document: the caller destroys it or gives it to
// one.
template <class Scheme>
QVX_exception_ NewHandler(const char* name, QVX_SecurityHandler* result, Scheme&& scheme) {
  return qvx::Call(name, {}, [&] {
    QVX_SecurityHandler& out = Result(result);
    auto h = std::make_unique<HandlerObject>();
    h->scheme = scheme();
    out = qvx::AsHandle(qvx::Keep(std::move(h)));
  });
}

// The password setters, one body per family and form.
template <class Set>
QVX_exception_ SetPassword(const char* name, QVX_SecurityHandler handler, Set&& set) {
  return qvx::Call(name, qvx::kSecret, {}, [&] {
    // The password is converted inside set, after the handler is resolved, so a bad handle is
    // reported before a bad password.
    HandlerObject& h = HandlerOf(handler);
    set(h);
  });
}

void ChangeUser(HandlerObject& h, std::string password) {
  qvx::CheckPassword(h, password);
  h.user = std::move(password);
  h.user_known = true;
  // Drops the answer stored when the file was opened. IsUserPasswordRequired then goes by the
  // password itself: yes for "abc", no for an empty one.
  h.user_required.reset();
  // Makes SecurityChanged true for the document that has this handler, so its next save must be a
  // full one with new keys.
  h.modified = true;
}
void ChangeMaster(HandlerObject& h, std::string password) {
  qvx::CheckPassword(h, password);
  // An empty master password is accepted and counts as known. KeysFor then lets the user password
  // stand for it.
  h.master = std::move(password);
  h.master_known = true;
  h.master_required.reset();
  h.modified = true;
}
void ChangeInit(HandlerObject& h, std::string password) {
  qvx::CheckPassword(h, password);
  // Only the password to try when unlocking without one, and no part of the security a save
  // writes, so modified stays as it was.
  h.init = std::move(password);
}

QVX_exception_ InitStd(const char* name, QVX_SDFDoc doc, QVX_Bool* result, const std::function<std::string()>& read) {
  return qvx::Call(name, qvx::kSecret, {}, [&] {
    QVX_Bool& out = Result(result);
    // Called for its check alone, so that a bad document handle is reported before the password is
    // read. A wrong password is no error: it gives 0 in the result.
    DocumentOf(doc);
    out = qvx::Unlock(doc, read()) ? 1 : 0;
  });
}

QVX_exception_ SetHandler(const char* name, QVX_SDFDoc doc, QVX_SecurityHandler handler) {
  return qvx::Call(name, {}, [&] {
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    HandlerObject& h = HandlerOf(handler);
    // A handler has one owner. Two documents sharing it would each release it, and an edit for one
    // would change the security of the other.
    if (h.belongs_to_document) throw Failure{"the security handler belongs to a document already"};
    qvx::DocumentSecurity& security = qvx::SecurityOf(d);
    const std::uint64_t old = security.handler;
    h.belongs_to_document = true;
    // The document is readable at this point, so its new handler counts as open without a password
    // being asked for.
    h.open = true;
    security.handler = qvx::token::From(handler);
    // Unlock will no longer read the file again to test a password, because the file knows nothing
    // of this handler's passwords.
    security.handler_from_file = false;
    security.changed = true;
    d.modified = true;
    // Released last, when the document already names the new handler, since the release may run
    // the old handler's destroy hook.
    if (old && old != security.handler) qvx::Registry::Instance().Release(old, qvx::Kind::SecurityHandler);
  });
}

QVX_exception_ RemoveSecurity(const char* name, QVX_SDFDoc doc) {
  return qvx::Call(name, {}, [&] {
    Document& d = DocumentOf(doc);
    d.RequireReadable();
    if (!d.security) return;
    const std::uint64_t old = d.security->handler;
    d.security->handler = 0;
    // A plain document whose record is empty is not marked, so removing security it never had does
    // not force a full save.
    if (d.security->file.present || old) d.security->changed = true;
    // Without this the next save would find /Encrypt over plain data and refuse.
    qvx::EraseEntry(d.Trailer(), "Encrypt");
    // A dictionary that stood directly in the trailer has number 0 and no table entry to free.
    if (d.security->file.present && d.security->file.dict) d.FreeEntry(d.security->file.dict);
    d.modified = true;
    if (old) qvx::Registry::Instance().Release(old, qvx::Kind::SecurityHandler);
  });
}

}  // namespace

extern "C" {

// ---- Security handlers ----

QVX_exception_ QVX_SecurityHandlerCreateDefault(QVX_SecurityHandler* result) {
  return NewHandler(__func__, result, [] { return qvx::StandardScheme{}; });
}

QVX_exception_ QVX_SecurityHandlerCreate(int algorithm, QVX_SecurityHandler* result) {
  return NewHandler(__func__, result, [&] { return qvx::SchemeFor(algorithm); });
}

QVX_exception_ QVX_SecurityHandlerCreateFromEncCode(const char* name, int key_length, int encryption_code,
                                                    QVX_SecurityHandler* result) {
  return qvx::Call(__func__, {qvx::LogText(name)}, [&] {
    QVX_SecurityHandler& out = Result(result);
    if (!name || std::string_view(name) != "Standard")
      throw Failure{"only the standard security handler (\"Standard\") is available"};
    int algorithm = 0;
    // The code is the V of the encryption dictionary, and the key length in bytes has to go with
    // it: code 2 with 16 is algorithm 2, code 1 with 16 is refused. Codes that are not listed, 3
    // among them, leave algorithm at 0.
    switch (encryption_code) {
      case 1: algorithm = key_length == 5 ? 1 : 0; break;
      case 2: algorithm = key_length >= 5 && key_length <= 16 ? 2 : 0; break;
      case 4: algorithm = key_length == 16 ? 3 : 0; break;
      case 5: algorithm = key_length == 32 ? 4 : 0; break;
    }
    if (!algorithm)
      throw Failure{"encryption code " + std::to_string(encryption_code) + " with a key of " +
                    std::to_string(key_length) + " bytes is not one the standard handler writes"};
    auto h = std::make_unique<HandlerObject>();
    h->scheme = qvx::SchemeFor(algorithm);
    // Matters for code 2 only, where SchemeFor set 16: a length of 10 is kept and is later written
    // as /Length 80. For the other codes the two values are equal.
    h->scheme.key_bytes = key_length;
    out = qvx::AsHandle(qvx::Keep(std::move(h)));
  });
}

QVX_exception_ QVX_SecurityHandlerClone(QVX_SecurityHandler handler, QVX_SecurityHandler* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SecurityHandler& out = Result(result);
    if (handler == nullptr) {
      out = nullptr;
      return;
    }
    HandlerObject& source = HandlerOf(handler);
    auto copy = std::make_unique<HandlerObject>();
    // belongs_to_document is left out on purpose of ownership: the clone is the caller's, even
    // when the original belongs to a document.
    copy->scheme = source.scheme;
    copy->user = source.user, copy->master = source.master, copy->init = source.init;
    copy->user_known = source.user_known, copy->master_known = source.master_known;
    copy->user_required = source.user_required, copy->master_required = source.master_required;
    copy->owner = source.owner, copy->open = source.open, copy->modified = source.modified;
    // Copied by value because the clone hook may change or destroy the source handler while it
    // runs.
    const qvx::HandlerHooks hooks = source.hooks;
    // Registered before the hook is called, since the hook is passed the handle of the new
    // handler.
    const std::uint64_t made = qvx::Keep(std::move(copy));
    if (hooks.data && hooks.clone) {
      // The clone's object takes the hooks. Without one the clone would
      // decide as a standard handler where the original asks its object: no
      // clone, and the handler made goes again.
      void* clone = hooks.clone(hooks.data, qvx::AsHandle(made));
      auto* h = dynamic_cast<HandlerObject*>(qvx::Registry::Instance().Find(made, qvx::Kind::SecurityHandler));
      if (!clone || !h) {
        // The new handler has no hooks yet, so releasing it does not reach the hook's object. That
        // object is destroyed separately in the next line.
        if (h) qvx::Registry::Instance().Release(made, qvx::Kind::SecurityHandler);
        if (clone && hooks.destroy) hooks.destroy(clone);
        qvx::HookRefused("CloneHandler", clone ? "destroyed the handler it was cloning into" : "gave no handler");
      }
      h->hooks = hooks;
      h->hooks.data = clone;
    }
    out = qvx::AsHandle(made);
  });
}

QVX_exception_ QVX_SecurityHandlerDestroy(QVX_SecurityHandler handler) {
  return qvx::Call(__func__, {}, [&] {
    // A null handle is accepted and does nothing.
    if (handler == nullptr) return;
    if (HandlerOf(handler).belongs_to_document) throw Failure{"the security handler belongs to a document"};
    qvx::Registry::Instance().Release(qvx::token::From(handler), qvx::Kind::SecurityHandler);
  });
}

// Reports the bare flags. A permission from 3 to 10 is read from P without regard to the owner's
// rights or to whether the document is open, which QVX_SecurityHandlerAuthorize takes into
// account.
QVX_exception_ QVX_SecurityHandlerGetPermission(QVX_SecurityHandler handler, QVX_SecurityHandlerPermission permission,
                                                QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    if (permission == qvx::kOwner)
      out = h.owner;
    else if (permission == qvx::kDocOpen)
      out = h.open;
    else
      out = (static_cast<std::uint32_t>(h.scheme.P) & qvx::PermissionBit(permission)) != 0;
  });
}

QVX_exception_ QVX_SecurityHandlerSetPermission(QVX_SecurityHandler handler, QVX_SecurityHandlerPermission permission,
                                                QVX_Bool value) {
  return qvx::Call(__func__, {}, [&] {
    HandlerObject& h = HandlerOf(handler);
    if (permission == qvx::kOwner || permission == qvx::kDocOpen)
      throw Failure{"permission " + std::to_string(permission) + " follows from the passwords; it cannot be set"};
    const std::uint32_t bit = qvx::PermissionBit(permission);
    // P is a signed number in the file, so the bits are changed in unsigned form and cast back.
    // Taking permission 4 (bit value 4) from a P of -4 gives 0xFFFFFFF8, which is -8.
    std::uint32_t bits = static_cast<std::uint32_t>(h.scheme.P);
    bits = value ? bits | bit : bits & ~bit;
    h.scheme.P = static_cast<std::int32_t>(bits);
    h.modified = true;
  });
}

// Each use makes one exported getter, and Expr is evaluated with h as the resolved handler.
#define QVX_HANDLER_INT(Name, Expr)                                         \
  QVX_exception_ QVX_SecurityHandler##Name(QVX_SecurityHandler handler, int* result) { \
    return qvx::Call(__func__, {}, [&] {                                    \
      int& out = Result(result);                                            \
      HandlerObject& h = HandlerOf(handler);                                \
      out = (Expr);                                                         \
    });                                                                     \
  }
// The key length is in bytes, and the algorithm ID is V: RC4 with 128 bits answers 2, or 4 once
// its revision is 4.
QVX_HANDLER_INT(GetKeyLength, h.scheme.key_bytes)
QVX_HANDLER_INT(GetEncryptionAlgorithmID, h.scheme.V)
QVX_HANDLER_INT(GetRevisionNumber, h.scheme.R)
#undef QVX_HANDLER_INT

#define QVX_HANDLER_FLAG(Name, Expr)                                             \
  QVX_exception_ QVX_SecurityHandler##Name(QVX_SecurityHandler handler, QVX_Bool* result) { \
    return qvx::Call(__func__, {}, [&] {                                         \
      QVX_Bool& out = Result(result);                                            \
      HandlerObject& h = HandlerOf(handler);                                     \
      out = (Expr) ? 1 : 0;                                                      \
    });                                                                          \
  }
QVX_HANDLER_FLAG(IsModified, h.modified)
QVX_HANDLER_FLAG(IsUserPasswordRequired, h.user_required ? *h.user_required : !h.user.empty())
QVX_HANDLER_FLAG(IsMasterPasswordRequired, h.master_required ? *h.master_required : !h.master.empty())
QVX_HANDLER_FLAG(IsAES, h.scheme.algorithm >= 3)
QVX_HANDLER_FLAG(IsRC4, h.scheme.algorithm <= 2)
#undef QVX_HANDLER_FLAG

QVX_exception_ QVX_SecurityHandlerGetHandlerDocName(QVX_SecurityHandler handler, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Result(result);
    // Only checks the handle. The name is a literal, so the pointer stays valid after the handler
    // is destroyed.
    HandlerOf(handler);
    out = "Standard";
  });
}

QVX_exception_ QVX_SecurityHandlerSetModified(QVX_SecurityHandler handler, QVX_Bool modified) {
  // Clearing the flag makes a save overlook edits made to the handler in place and keep the file's
  // own security. A handler newly set or removed still counts as changed, since the document
  // records that itself.
  return qvx::Call(__func__, {}, [&] { HandlerOf(handler).modified = modified != 0; });
}

QVX_exception_ QVX_SecurityHandlerChangeRevisionNumber(QVX_SecurityHandler handler, int revision) {
  return qvx::Call(__func__, {}, [&] {
    HandlerObject& h = HandlerOf(handler);
    // Checked before anything is stored. Revision 4, for example, goes with algorithms 2 and 3 but
    // is refused for 1.
    if (!qvx::RevisionFits(h.scheme.algorithm, revision))
      throw Failure{"revision " + std::to_string(revision) + " does not go with " +
                    qvx::AlgorithmName(h.scheme.algorithm)};
    h.scheme.R = revision;
    // RC4 with revision 4 is written with a crypt filter (V 4).
    if (h.scheme.algorithm == 2) h.scheme.V = revision == 4 ? 4 : 2;
    h.modified = true;
  });
}

QVX_exception_ QVX_SecurityHandlerSetEncryptMetadata(QVX_SecurityHandler handler, QVX_Bool encrypt) {
  return qvx::Call(__func__, {}, [&] {
    HandlerObject& h = HandlerOf(handler);
    // Takes effect from V 4 on: below that EncryptionDictionary does not write the flag and
    // LeftPlain does not look at it.
    h.scheme.encrypt_metadata = encrypt != 0;
    h.modified = true;
  });
}

QVX_exception_ QVX_SecurityHandlerIsAESObj(QVX_SecurityHandler handler, QVX_Obj obj, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    qvx::Node& node = Of(obj);
    // A stream left plain by its own crypt filter, or as metadata, is no AES stream.
    const bool plain = node.type == qvx::NodeType::Stream && qvx::LeftPlain(node, h.scheme.encrypt_metadata, h.scheme.V);
    // Answers from the handler's present scheme and not from how the file was read. An object that
    // is no stream goes by the algorithm alone.
    out = h.scheme.algorithm >= 3 && !plain ? 1 : 0;
  });
}

QVX_exception_ QVX_SecurityHandlerGetUserPassword(QVX_SecurityHandler handler, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    // Null means unknown, while a known empty password gives an empty string. The pointer leads
    // into the handler's own string and lasts until the password is changed or the handler goes.
    out = h.user_known ? h.user.c_str() : nullptr;
  });
}

QVX_exception_ QVX_SecurityHandlerGetUserPasswordSize(QVX_SecurityHandler handler, QVX_UInt32* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UInt32& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    // Needed for passwords that hold zero bytes. A size of 0 does not tell an unknown password
    // from an empty one; the null pointer of the getter does.
    out = h.user_known ? static_cast<QVX_UInt32>(h.user.size()) : 0;
  });
}

QVX_exception_ QVX_SecurityHandlerGetMasterPassword(QVX_SecurityHandler handler, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    // An empty string here means that no separate master password was set and the user password
    // stands for it.
    out = h.master_known ? h.master.c_str() : nullptr;
  });
}

QVX_exception_ QVX_SecurityHandlerGetMasterPasswordSize(QVX_SecurityHandler handler, QVX_UInt32* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UInt32& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    out = h.master_known ? static_cast<QVX_UInt32>(h.master.size()) : 0;
  });
}

// Makes the four forms of each setter. The plain form stops at a zero byte and the UString form
// becomes UTF-8, while the two with a length keep the bytes as given. The limit of 2^40 is tested
// before the cast to a signed type, where a very large length could turn negative.
#define QVX_PASSWORD_FAMILY(Family, Apply)                                                                        \
  QVX_exception_ QVX_SecurityHandler##Family(QVX_SecurityHandler handler, const char* password) {                 \
    return SetPassword(__func__, handler, [&](HandlerObject& h) { Apply(h, qvx::PasswordOf(password)); });           \
  }                                                                                                               \
  QVX_exception_ QVX_SecurityHandler##Family##UString(QVX_SecurityHandler handler, QVX_UString password) {        \
    return SetPassword(__func__, handler, [&](HandlerObject& h) { Apply(h, qvx::PasswordOf(password)); });           \
  }                                                                                                               \
  QVX_exception_ QVX_SecurityHandler##Family##NonAscii(QVX_SecurityHandler handler, const char* password,         \
                                                       QVX_Size length) {                                         \
    return SetPassword(__func__, handler, [&](HandlerObject& h) {                                                 \
      if (length > (QVX_Size{1} << 40)) throw Failure{"password length out of range"};                            \
      Apply(h, qvx::PasswordOf(password, static_cast<long long>(length)));                                           \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ QVX_SecurityHandler##Family##Buffer(QVX_SecurityHandler handler, const QVX_UChar* password,      \
                                                     QVX_Size length) {                                           \
    return SetPassword(__func__, handler, [&](HandlerObject& h) {                                                 \
      if (length > (QVX_Size{1} << 40)) throw Failure{"password length out of range"};                            \
      Apply(h, qvx::PasswordOf(reinterpret_cast<const char*>(password), static_cast<long long>(length)));           \
    });                                                                                                           \
  }
QVX_PASSWORD_FAMILY(ChangeUserPassword, ChangeUser)
QVX_PASSWORD_FAMILY(ChangeMasterPassword, ChangeMaster)
QVX_PASSWORD_FAMILY(InitPassword, ChangeInit)
#undef QVX_PASSWORD_FAMILY

QVX_exception_ QVX_SecurityHandlerAuthorize(QVX_SecurityHandler handler, QVX_SecurityHandlerPermission permission,
                                            QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    // Answers from the handler's state and does not run its authorize hook. The owner of an open
    // document has each permission whatever P says: with the print bit clear, permission 4 gives 1
    // for the owner and 0 for a user.
    bool allowed;
    if (permission == qvx::kOwner)
      allowed = h.owner && h.open;
    else if (permission == qvx::kDocOpen)
      allowed = h.open;
    else
      allowed = h.open && (h.owner || (static_cast<std::uint32_t>(h.scheme.P) & qvx::PermissionBit(permission)));
    out = allowed ? 1 : 0;
  });
}

QVX_exception_ QVX_SecurityHandlerGetAuthorizationData(QVX_SecurityHandler handler,
                                                       QVX_SecurityHandlerPermission permission, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    HandlerOf(handler);
    // The bit is not used; the call is made so that a number outside the permissions throws.
    if (permission != qvx::kOwner && permission != qvx::kDocOpen) qvx::PermissionBit(permission);
    // The standard handler has nobody to ask for a password, which matches what Unlock assumes
    // when the hook is missing.
    out = 0;
  });
}

QVX_exception_ QVX_SecurityHandlerEditSecurityData(QVX_SecurityHandler handler, QVX_SDFDoc doc, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    HandlerOf(handler);
    DocumentOf(doc);
    // Agrees without editing anything, as PlanSaveSecurity does for a handler without the hook.
    out = 1;
  });
}

QVX_exception_ QVX_SecurityHandlerFillEncryptDict(QVX_SecurityHandler handler, QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Result(result);
    HandlerObject& h = HandlerOf(handler);
    Document& d = DocumentOf(doc);
    std::string id1 = qvx::FirstId(d.Trailer());
    if (id1.empty()) id1 = qvx::RandomBytes(16);
    // Takes the same path as a save, so it fails the same way when a password is unknown or the
    // revision does not fit. The trailer's /Encrypt is not set here.
    const qvx::StandardKeys keys = qvx::KeysFor(h, id1);
    out = qvx::Publish(d.AddRoot(qvx::EncryptionDictionary(d, h.scheme, keys)));
  });
}

QVX_exception_ QVX_SecurityHandlerSetDerived(QVX_SecurityHandler handler, void* data,
                                             QVX_SecurityHandlerDestroyProc destroy, QVX_SecurityHandlerCloneProc clone,
                                             QVX_SecurityHandlerAuthProc authorize,
                                             QVX_SecurityHandlerAuthFailedProc authorize_failed,
                                             QVX_SecurityHandlerGetAuthDataProc get_auth_data,
                                             QVX_SecurityHandlerEditSecurDataProc edit_security,
                                             QVX_SecurityHandlerFillEncDictProc fill_encrypt) {
  return qvx::Call(__func__, {}, [&] {
    HandlerObject& h = HandlerOf(handler);
    // The new hooks are in place before the old object's destroy runs. Passing the same data again
    // only swaps the procedures and destroys nothing, and null data clears the procedures too,
    // even if some are given.
    const qvx::HandlerHooks before = h.hooks;
    h.hooks = data ? qvx::HandlerHooks{data, destroy, clone, authorize, authorize_failed, get_auth_data,
                                       edit_security, fill_encrypt}
                   : qvx::HandlerHooks{};
    // Other user data takes the place of the object registered before,
    // which the library lets go.
    if (before.data && before.data != data && before.destroy) before.destroy(before.data);
  });
}

QVX_exception_ QVX_SecurityHandlerGetDerived(QVX_SecurityHandler handler, void** data,
                                             QVX_SecurityHandlerDestroyProc* destroy,
                                             QVX_SecurityHandlerCloneProc* clone, QVX_SecurityHandlerAuthProc* authorize,
                                             QVX_SecurityHandlerAuthFailedProc* authorize_failed,
                                             QVX_SecurityHandlerGetAuthDataProc* get_auth_data,
                                             QVX_SecurityHandlerEditSecurDataProc* edit_security,
                                             QVX_SecurityHandlerFillEncDictProc* fill_encrypt) {
  return qvx::Call(__func__, {}, [&] {
    const qvx::HandlerHooks& hooks = HandlerOf(handler).hooks;
    // Each result is optional here, so a caller can ask for the data alone by passing null for the
    // rest.
    if (data) *data = hooks.data;
    if (destroy) *destroy = hooks.destroy;
    if (clone) *clone = hooks.clone;
    if (authorize) *authorize = hooks.authorize;
    if (authorize_failed) *authorize_failed = hooks.authorize_failed;
    if (get_auth_data) *get_auth_data = hooks.get_auth_data;
    if (edit_security) *edit_security = hooks.edit_security;
    if (fill_encrypt) *fill_encrypt = hooks.fill_encrypt;
  });
}

// ---- Document security ----

QVX_exception_ QVX_SDFDocIsEncrypted(QVX_SDFDoc doc, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = qvx::HasSecurity(DocumentOf(doc)) ? 1 : 0;
  });
}

QVX_exception_ QVX_SDFDocInitSecurityHandler(QVX_SDFDoc doc, void* custom, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    if (custom) throw Failure{"custom authorization data are not supported; give the handler a password"};
    // Without a password Unlock uses the handler's init and its hooks. A document that is already
    // readable answers 1 at once.
    out = qvx::Unlock(doc, std::nullopt) ? 1 : 0;
  });
}

QVX_exception_ QVX_SDFDocInitStdSecurityHandler(QVX_SDFDoc doc, const char* password, int length, QVX_Bool* result) {
  // The length is signed, and PasswordOf turns a negative one into an error.
  return InitStd(__func__, doc, result, [&] { return qvx::PasswordOf(password, length); });
}

QVX_exception_ QVX_SDFDocInitStdSecurityHandlerUString(QVX_SDFDoc doc, QVX_UString password, QVX_Bool* result) {
  return InitStd(__func__, doc, result, [&] { return qvx::PasswordOf(password); });
}

QVX_exception_ QVX_SDFDocInitStdSecurityHandlerBuffer(QVX_SDFDoc doc, const QVX_UChar* password, QVX_Size length,
                                                      QVX_Bool* result) {
  return InitStd(__func__, doc, result, [&] {
    // Must stay ahead of the cast, as a length beyond the signed range could otherwise arrive as a
    // negative one.
    if (length > (QVX_Size{1} << 40)) throw Failure{"password length out of range"};
    return qvx::PasswordOf(reinterpret_cast<const char*>(password), static_cast<long long>(length));
  });
}

QVX_exception_ QVX_SDFDocGetSecurityHandler(QVX_SDFDoc doc, QVX_SecurityHandler* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SecurityHandler& out = Result(result);
    Document& d = DocumentOf(doc);
    // The handle is lent: the document keeps the handler, and the handle stops resolving once
    // another handler is set or the security is removed.
    out = qvx::HasSecurity(d) ? qvx::AsHandle(d.security->handler) : nullptr;
  });
}

QVX_exception_ QVX_SDFDocSetSecurityHandler(QVX_SDFDoc doc, QVX_SecurityHandler handler) {
  // On success the document takes ownership, and the caller must no longer destroy the handler.
  return SetHandler(__func__, doc, handler);
}

QVX_exception_ QVX_SDFDocRemoveSecurity(QVX_SDFDoc doc) { return RemoveSecurity(__func__, doc); }

// The PDF document's calls: the same document underneath.

QVX_exception_ QVX_PDFDocIsEncrypted(QVX_PDFDoc doc, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = qvx::HasSecurity(DocumentOf(AsDoc(doc))) ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocInitSecurityHandler(QVX_PDFDoc doc, void* custom, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    if (custom) throw Failure{"custom authorization data are not supported; give the handler a password"};
    // Runs the same Unlock on the underlying document, so a hook's refusal comes back as an error
    // and a wrong password as 0.
    out = qvx::Unlock(AsDoc(doc), std::nullopt) ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocInitStdSecurityHandler(QVX_PDFDoc doc, const char* password, int length, QVX_Bool* result) {
  return InitStd(__func__, AsDoc(doc), result, [&] { return qvx::PasswordOf(password, length); });
}

QVX_exception_ QVX_PDFDocInitStdSecurityHandlerUString(QVX_PDFDoc doc, QVX_UString password, QVX_Bool* result) {
  return InitStd(__func__, AsDoc(doc), result, [&] { return qvx::PasswordOf(password); });
}

QVX_exception_ QVX_PDFDocInitStdSecurityHandlerBuffer(QVX_PDFDoc doc, const QVX_UChar* password, QVX_Size length,
                                                      QVX_Bool* result) {
  return InitStd(__func__, AsDoc(doc), result, [&] {
    if (length > (QVX_Size{1} << 40)) throw Failure{"password length out of range"};
    return qvx::PasswordOf(reinterpret_cast<const char*>(password), static_cast<long long>(length));
  });
}

QVX_exception_ QVX_PDFDocGetSecurityHandler(QVX_PDFDoc doc, QVX_SecurityHandler* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SecurityHandler& out = Result(result);
    Document& d = DocumentOf(AsDoc(doc));
    // Null when the document has no handler, which is also when QVX_PDFDocIsEncrypted answers 0.
    out = qvx::HasSecurity(d) ? qvx::AsHandle(d.security->handler) : nullptr;
  });
}

QVX_exception_ QVX_PDFDocSetSecurityHandler(QVX_PDFDoc doc, QVX_SecurityHandler handler) {
  return SetHandler(__func__, AsDoc(doc), handler);
}

// The file on disk stays encrypted until the document is saved in full; PlanSaveSecurity refuses
// an incremental save after this.
QVX_exception_ QVX_PDFDocRemoveSecurity(QVX_PDFDoc doc) { return RemoveSecurity(__func__, AsDoc(doc)); }

}  // extern "C"
