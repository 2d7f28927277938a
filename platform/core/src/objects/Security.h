// The core's security: security handlers behind their handles, the security
// of a document, the cryptography of the standard handler (Crypt.cpp), and
// what a save encrypts (used by the writer).
#ifndef QVX_CORE_SECURITY_H
#define QVX_CORE_SECURITY_H

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Handles.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "Reader.h"

namespace qvx {

class Document;

enum class CryptMethod { None, RC4, AESV2, AESV3 };

// How a handler encrypts: its algorithm and the entries of the encryption
// dictionary that follow from it.
struct StandardScheme {
  int algorithm = 4;  // 1 RC4 40 bits, 2 RC4 128 bits, 3 AES 128 bits, 4 AES 256 bits
  int V = 5, R = 6, key_bytes = 32;
  std::int32_t P = -4;  // every permission granted
  bool encrypt_metadata = true;
  CryptMethod method() const {
    return algorithm <= 2 ? CryptMethod::RC4 : algorithm == 3 ? CryptMethod::AESV2 : CryptMethod::AESV3;
  }
};

// What the standard algorithms derive from the passwords (all secret but
// the dictionary entries O, U, OE, UE and Perms).
struct StandardKeys {
  std::string key, O, U, OE, UE, Perms;
};

// What a file of revisions 2 to 4 says of its passwords: the entries of its
// encryption dictionary and its first /ID string.
struct StandardFile {
  int V = 0, R = 0, key_bytes = 5;
  std::int32_t P = 0;
  std::string O, U, id1;
  bool encrypt_metadata = true;
};
// Which password of such a file a password is, and then the file key and
// the user password (recovered from /O for the owner's). Secret but O and U.
struct PasswordMatch {
  bool user = false, owner = false;
  std::string key, user_password;
};

// Crypt.cpp. Passwords are their bytes, zero bytes included, before AES-256
// (revisions 5 and 6), whose passwords are text and hold none.
std::string RandomBytes(std::size_t count);
std::string Encrypt(CryptMethod method, const std::string& key, const std::string& plain);
std::string ObjectKey(const std::string& file_key, std::uint32_t number, std::uint16_t generation, CryptMethod method,
                      int V, int R);
StandardKeys ComputeKeys(const StandardScheme& scheme, const std::string& id1, const std::string& user,
                         const std::string& owner);
PasswordMatch MatchPassword(const StandardFile& file, const std::string& password);
// A padded user password (32 bytes, as /O holds it) without its padding.
std::string WithoutPadding(const std::string& padded);

struct HandlerHooks {
  void* data = nullptr;
  QVX_SecurityHandlerDestroyProc destroy = nullptr;
  QVX_SecurityHandlerCloneProc clone = nullptr;
  QVX_SecurityHandlerAuthProc authorize = nullptr;
  QVX_SecurityHandlerAuthFailedProc authorize_failed = nullptr;
  QVX_SecurityHandlerGetAuthDataProc get_auth_data = nullptr;
  QVX_SecurityHandlerEditSecurDataProc edit_security = nullptr;
  QVX_SecurityHandlerFillEncDictProc fill_encrypt = nullptr;
};

// A security handler behind a Kind::SecurityHandler handle.
class HandlerObject final : public Object {
 public:
  ~HandlerObject() override;  // lets the hooks' object go

  StandardScheme scheme;
  // Passwords (secret): user, master, and the one given for unlocking.
  std::string user, master, init;
  bool user_known = true, master_known = true;
  // What the file the handler was read from says; unset for a handler made
  // by a caller, whose passwords say it.
  std::optional<bool> user_required, master_required;
  bool owner = true;  // gives owner rights
  bool open = true;   // the document it describes can be read
  bool modified = false;
  bool belongs_to_document = false;
  HandlerHooks hooks;
};

// The encryption of the objects of a document's file (the file read, or the
// one last saved), which saves keep until the security changes.
struct FileSecurity {
  bool present = false;
  int V = 0, R = 0;
  CryptMethod strings = CryptMethod::None, streams = CryptMethod::None;
  bool encrypt_metadata = true;
  std::string key;             // secret
  std::uint32_t dict = 0;      // the encryption dictionary's number; 0 for one direct in the trailer
};

struct DocumentSecurity {
  ~DocumentSecurity();
  std::uint64_t handler = 0;   // the document's handler, which it owns; 0 for none
  FileSecurity file;
  bool changed = false;        // a handler was set or the security removed since the last save
  bool handler_from_file = false;  // the handler is the one the file read named
  bool file_is_source = false;     // the file security is that of the file read (not one saved since)
  // The signature handlers registered with the document (Signature.cpp), which it owns.
  std::map<QVX_SignatureHandlerId, std::uint64_t> signature_handlers;
  // The signature dictionaries the next save signs (a signature field's
  // /V made by UseSignatureHandler, forms area), by object number, with
  // the handler each is signed through.
  std::map<std::uint32_t, QVX_SignatureHandlerId> pending_signatures;
};

// The name of a document's signature handler (a signature dictionary's
// /Filter), and a signature of the runs of bytes made through it
// (Signature.cpp); Failure for an identifier the document does not know.
std::string SignatureHandlerName(Document& doc, QVX_SignatureHandlerId id);
std::string SignThrough(Document& doc, QVX_SignatureHandlerId id, const std::vector<std::string_view>& runs);

// Whether a stream's data stay plain in an encrypted file of version V: an
// Identity crypt filter of its own, or metadata that the file leaves
// unencrypted (both exist from V 4 on).
bool LeftPlain(const Node& stream, bool encrypt_metadata, int V);

// The document's side (Document.cpp): the security of a file just read, or
// just unlocked with `password`.
void InstallFileSecurity(Document& doc, const FileEncryption& found);
void UnlockedFileSecurity(Document& doc, const FileEncryption& found, const std::string& password);
bool HasSecurity(const Document& doc);
// The next save must be a full one: the security changed.
bool SecurityChanged(const Document& doc);

// How one object's strings and stream data are written.
class ObjectCipher {
 public:
  ObjectCipher(const FileSecurity& file, std::uint32_t number, std::uint16_t generation);
  std::string String(const std::string& plain) const;
  // A stream's data as written: not encrypted with an Identity crypt filter
  // of its own, nor as metadata that the file leaves plain.
  std::string Stream(const Node& stream) const;
  std::string Data(const std::string& plain) const;

 private:
  const FileSecurity& file_;
  std::string string_key_, stream_key_;
};

// What one save encrypts and writes for the security (Writer.cpp).
struct SaveSecurity {
  FileSecurity written;                  // not present: a save without encryption
  std::uint32_t dict_number = 0;         // the encryption dictionary: never encrypted, never in an object stream
  std::unique_ptr<Node> new_dict;        // a new encryption dictionary, written under dict_number
  std::unique_ptr<Node> trailer;         // the trailer to write in place of the document's, or null
  std::uint32_t dropped = 0;             // an encryption dictionary that goes
  Unlocking unlocking;                   // how a linearization opens the file written (secret)
  std::function<void(QVX_Size dict_offset)> commit;  // the document's security follows the file written

  std::optional<ObjectCipher> For(std::uint32_t number, std::uint16_t generation) const;
};

// `free_number` is the first number after the document's table, which a
// new encryption dictionary takes. Calls the handler's edit and fill hooks
// when the save writes new security.
SaveSecurity PlanSaveSecurity(Document& doc, bool incremental, std::uint32_t free_number);

}  // namespace qvx

#endif
