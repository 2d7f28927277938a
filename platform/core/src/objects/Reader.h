// Reading PDF files into the object model, and the work on whole files that
// is handed to qpdf (linearization). qpdf's headers stay inside Qpdf.cpp.
#ifndef QVX_CORE_READER_H
#define QVX_CORE_READER_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ObjectModel.h"
#include "Syntax.h"

namespace qvx {

// Reads objects of one file on demand. The file's bytes stay alive with it.
class Reader {
 public:
  virtual ~Reader() = default;
  // The object under number and generation, as a new tree of the store
  // (references to other objects stay references). Throws Failure when the
  // file cannot give it.
  virtual std::unique_ptr<Node> Read(ObjectStore& store, std::uint32_t number, std::uint16_t generation) = 0;
  // True once the reader had to rebuild the file's cross-reference table
  // (at opening or later, when an object was not where the table said).
  virtual bool Repaired() = 0;
};

struct XrefEntry {
  std::uint32_t number = 0;
  std::uint16_t generation = 0;
  std::uint64_t offset = 0;       // in the file; 0 for an object in an object stream
  std::uint32_t container = 0;    // the object stream holding it, or 0
};

// The encryption of a file, as its /Encrypt dictionary says, and, once a
// password opened it, the file's key. The key and the recovered password
// are secret: they never reach a message.
struct FileEncryption {
  bool present = false;
  int V = 0, R = 0, length_bytes = 0;
  std::int32_t P = 0;
  bool encrypt_metadata = true;
  int strings = 0, streams = 0;     // 0 none, 1 RC4, 2 AES (AESV2), 3 AES-256 (AESV3)
  std::uint32_t dict_number = 0;    // the dictionary's object; 0 when it is direct in the trailer
  bool user_matched = false, owner_matched = false;
  std::string key;                  // secret
  std::string recovered_user;       // the user password found with the owner's (R 2 to 4); secret
};

// What opening a file finds.
struct OpenedFile {
  std::unique_ptr<Reader> reader;   // null when the file needs a password
  std::vector<XrefEntry> entries;   // the live objects, by number
  std::unique_ptr<Node> trailer;    // a direct dictionary of the store
  bool repaired = false;
  bool linearized = false;
  bool encrypted = false;
  bool needs_password = false;
  FileEncryption encryption;        // when encrypted (a locked file: its dictionary only)
};

// Opens the bytes of a file (kept alive by the reader), with the empty
// password or the one given: its bytes, zero bytes included, for files of
// revisions 2 to 4 (matched here, and the file opened with the key it gives,
// as qpdf takes passwords as C strings); for AES-256 a password holding a
// zero byte is a Failure. `description` names the file in messages.
// Throws Failure when they are no PDF file that can be read or repaired; a
// file the password does not open comes back with needs_password.
OpenedFile OpenFile(std::shared_ptr<const std::string> bytes, const std::string& description, ObjectStore& store,
                    const std::string* password = nullptr);

// How an encrypted file is opened to be linearized: with its key (AES-256,
// whose key qpdf takes as it is) or a password (before AES-256, where qpdf
// derives the key it writes with from the user password it opened the file
// with, or found with the owner's). Secret. qpdf takes passwords as C
// strings: where no password without a zero byte opens the file,
// `unavailable` says why it cannot be linearized.
struct Unlocking {
  std::string secret;
  bool is_key = false;
  std::string unavailable;
};

// The file written again, linearized (its objects renumbered); an encrypted
// file is opened as `unlocking` says and written encrypted as it was.
std::string Linearize(const std::string& bytes, const Unlocking* unlocking = nullptr);

}  // namespace qvx

#endif
