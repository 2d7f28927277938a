// The core's document: one kind underneath SDF, PDF and FDF documents. It is
// an object store whose table comes from a file (read lazily through a
// Reader) or is built by calls, and which the writer saves back under the
// same numbers.
#ifndef QVX_CORE_DOCUMENT_H
#define QVX_CORE_DOCUMENT_H

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "ObjectModel.h"
#include "QVX.h"
#include "Reader.h"

namespace qvx {

struct DocumentSecurity;

// A reader/writer lock that a thread may take again while it holds it.
class DocumentLock {
 public:
  // wait_ms < 0: wait as long as it takes; otherwise at most that long.
  bool Lock(long long wait_ms);
  bool LockRead(long long wait_ms);
  void Unlock();      // Failure when the thread does not hold it for writing
  void UnlockRead();  // Failure when the thread does not hold it for reading

 private:
  bool Writable(std::thread::id self) const;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread::id writer_;
  int writes_ = 0;
  std::map<std::thread::id, int> readers_;
};

class Document final : public ObjectStore {
 public:
  Document();
  ~Document() override;

  // A new document registered under a handle of `kind` (SDFDoc, PDFDoc or FDFDoc).
  static QVX_SDFDoc Register(std::unique_ptr<Document> doc, Kind kind = Kind::SDFDoc);
  // Reads a file's bytes (copied or moved in by the caller).
  void Open(std::shared_ptr<const std::string> bytes, const std::string& description);
  // Reads the file read by Open again with a password, changing nothing:
  // false when the password does not open it.
  bool ReadWithPassword(const std::string& password, OpenedFile& opened);
  // Goes on with a file so read: a locked document becomes readable, an
  // open one reads on with the rights the password gives (what was read
  // before stays).
  void Unlocked(OpenedFile& opened);

  // The object store's hooks.
  bool TracksChanges() const override { return true; }
  void Changed(std::uint32_t number) override;
  std::uint64_t DocumentToken() const override { return token_; }

  // Objects may be reached (not locked for want of a password).
  void RequireReadable() const;
  Node& Trailer();

  // State.
  std::string header = "%PDF-1.7";
  std::u16string file_name;
  bool modified = false;
  bool linearized = false;
  bool full_save_required = true;  // no file to append to yet
  bool needs_password = false;
  bool encrypted = false;
  bool disk_caching = false;
  bool Repaired() const { return repaired_ || (reader_ && reader_->Repaired()); }

  // The file the document stands on: read from, or last saved. Incremental
  // saves append to it.
  std::shared_ptr<const std::string> base;
  bool base_xref_stream = false;  // its last cross-reference section is a stream
  std::uint64_t base_startxref = 0;
  // What a memory save handed out; valid until the next save.
  std::shared_ptr<const std::string> saved;

  // Entries changed since the file was read or last saved (0: the trailer).
  std::set<std::uint32_t> dirty;
  // The linearization dictionary and primary hint stream of the file read.
  std::uint32_t lin_dict = 0, hint_stream = 0;

  DocumentLock lock;

  // The document's security handler and the encryption of its file
  // (Security.cpp); null for a document that never had security.
  std::shared_ptr<DocumentSecurity> security;

 protected:
  std::unique_ptr<Node> Read(std::uint32_t number, TableEntry& entry) override;

 private:
  void FindLinearization();
  void Populate(OpenedFile& opened);
  std::unique_ptr<Reader> reader_;
  std::shared_ptr<const std::string> source_;  // the bytes Open read
  std::string description_;
  Node* trailer_ = nullptr;
  std::uint64_t token_ = 0;
  bool repaired_ = false;
  bool reading_ = false;  // while the table is being filled
};

// The document behind a handle of any document kind. Throws Failure "null
// document" or "invalid document handle".
Document& DocumentOf(QVX_SDFDoc doc);

// Saving (Writer.cpp): the whole new file, and what makes the document's
// state (base file, offsets, changed entries, objects dropped) follow it once
// the file is where it belongs. Preparing changes nothing in the document
// but reading the objects it has not read yet.
struct PreparedSave {
  std::shared_ptr<const std::string> bytes;
  std::function<void()> commit;
};
PreparedSave PrepareSave(Document& doc, std::uint32_t flags, const char* header);

// Serialises a direct object in PDF syntax (strings in hex when asked).
void WriteObject(const Node& node, std::string& out, bool hex_strings);

}  // namespace qvx

#endif
