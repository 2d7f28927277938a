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
#include <unordered_set>
#include <vector>

#include "Filters.h"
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

// A document has one or more handles (of kind SDFDoc, PDFDoc or FDFDoc):
// the one it was made with, and those that shallow copies, take-overs and
// raw-handle views add. Its objects and views belong to the document, not to
// a handle; the document goes when its last handle is released.
class Document final : public ObjectStore, public std::enable_shared_from_this<Document> {
 public:
  Document();
  ~Document() override;

  // A new document registered under a handle of `kind` (SDFDoc, PDFDoc or FDFDoc).
  static QVX_SDFDoc Register(std::unique_ptr<Document> doc, Kind kind = Kind::SDFDoc);
  // Another handle of this document.
  QVX_SDFDoc AddHandle(Kind kind);
  // The live handles, oldest first.
  const std::vector<std::uint64_t>& Handles() const { return handles_; }
  // Reads a file's bytes (copied or moved in by the caller).
  void Open(std::shared_ptr<const std::string> bytes, const std::string& description);
  // Reads the file read by Open again with a password, changing nothing:
  // false when the password does not open it.
  bool ReadWithPassword(const std::string& password, OpenedFile& opened);
  // Goes on with a file so read: a locked document becomes readable, an
  // open one reads on with the rights the password gives (what was read
  // before stays).
  void Unlocked(OpenedFile& opened);

  // The object store's hooks. The document an object names is its oldest
  // live handle.
  bool TracksChanges() const override { return true; }
  void Changed(std::uint32_t number) override;
  std::uint64_t DocumentToken() const override { return handles_.empty() ? 0 : handles_.front(); }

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
  // An FDF file without a cross-reference section is read as it is: qpdf's
  // rebuilding of the missing table is no repair there.
  bool Repaired() const { return !fdf_without_xref_ && (repaired_ || (reader_ && reader_->Repaired())); }

  // The file the document stands on: read from, or last saved. Incremental
  // saves append to it.
  std::shared_ptr<const std::string> base;
  bool base_xref_stream = false;  // its last cross-reference section is a stream
  std::uint64_t base_startxref = 0;
  // What a memory save handed out; valid until the next save.
  std::shared_ptr<const std::string> saved;
  // The filter the document was opened from, kept to its end.
  std::unique_ptr<filters::Filter> source_filter;

  // Entries changed since the file was read or last saved (0: the trailer).
  std::set<std::uint32_t> dirty;
  // Changes recorded so far (each call of Changed): code that runs caller
  // code in the middle of reading (a renderer's error procedure) starts a
  // new change epoch first and compares this count afterwards.
  std::uint64_t changes_recorded = 0;
  // The linearization dictionary and primary hint stream of the file read.
  std::uint32_t lin_dict = 0, hint_stream = 0;

  DocumentLock lock;

  // The document's security handler and the encryption of its file
  // (Security.cpp); null for a document that never had security.
  std::shared_ptr<DocumentSecurity> security;
  // Views of the document's objects (pages, and the other views the calls
  // of documents hand out), interned per document: the handles go with the
  // document, whichever of its handles goes last.
  std::vector<std::uint64_t> views;
  // What the page tree keeps between calls (Pages.h); null until pages are
  // asked for.
  std::unique_ptr<Object> page_tree;
  // The numbers of the objects the page tree is built from (0: the trailer);
  // a change of any of them counts as a change of the tree's structure.
  std::unordered_set<std::uint32_t> watched;
  std::uint64_t structure_epoch = 1;
  // What the outline calls keep between calls (Bookmarks.cpp); null until
  // the outline is first edited.
  std::unique_ptr<Object> outline;
  // What the font calls keep between calls (FontPrograms.h): programs read,
  // fonts to subset at save; null until a font is read or made.
  std::unique_ptr<Object> fonts;
  // What the form calls keep between calls (the field trees, forms area);
  // null until fields are asked for. A change of an object they were read
  // from (form_watched; 0: the trailer) starts a new form_epoch.
  std::unique_ptr<Object> form;
  std::unordered_set<std::uint32_t> form_watched;
  std::uint64_t form_epoch = 1;

 protected:
  std::unique_ptr<Node> Read(std::uint32_t number, TableEntry& entry) override;

 private:
  void FindLinearization();
  void Populate(OpenedFile& opened);
  friend struct DocumentHandle;
  std::unique_ptr<Reader> reader_;
  std::shared_ptr<const std::string> source_;  // the bytes Open read
  std::string description_;
  Node* trailer_ = nullptr;
  std::vector<std::uint64_t> handles_;
  bool repaired_ = false;
  bool fdf_without_xref_ = false;
  bool reading_ = false;  // while the table is being filled
};

// What a document handle stands for: one share of its document.
struct DocumentHandle final : Object {
  std::shared_ptr<Document> doc;
  std::uint64_t token = 0;
  ~DocumentHandle() override;
};

// The document behind a handle of any document kind. Throws Failure "null
// document" or "invalid document handle".
Document& DocumentOf(QVX_SDFDoc doc);
// The same for the value of a handle of any kind (a PDF document's).
Document& DocumentOfToken(std::uint64_t value);

// Saving (Writer.cpp): the whole new file, and what makes the document's
// state (base file, offsets, changed entries, objects dropped) follow it once
// the file is where it belongs. Preparing changes nothing in the document
// but reading the objects it has not read yet, and writing back a page tree
// that lists a page twice or holds a page dictionary in /Kids
// (PreparePagesForSave, PageTree.cpp), as its first change would, and
// storing the subsets of fonts made with the subset flag
// (PrepareFontsForSave).
struct PreparedSave {
  std::shared_ptr<const std::string> bytes;
  std::function<void()> commit;
};
PreparedSave PrepareSave(Document& doc, std::uint32_t flags, const char* header);
void PreparePagesForSave(Document& doc);
// Before every save: the fonts made with the subset flag get the subset of
// their programs that the document's content uses (FontSubset.cpp).
void PrepareFontsForSave(Document& doc);

// Files (Document.cpp). PathOf: the UTF-8 path a string holds (an empty one,
// or one holding a zero, is a Failure). ReadFile: a file's bytes.
// WriteFileSafely: writes beside the file and moves the result into place
// once complete, so a failed save leaves the old file as it was.
std::string PathOf(QVX_UString path);
std::string ReadFile(const std::string& path);
void WriteFileSafely(const std::string& path, const std::string& bytes);
// A document opened from a file's bytes, under a new handle of `kind`.
QVX_SDFDoc Opened(std::string bytes, const std::string& description, std::u16string file_name, Kind kind);
// A document opened from what a filter delivers (QVX_documents.h): the
// filter is consumed and kept with the document.
QVX_SDFDoc OpenedFromFilter(QVX_Filter filter, Kind kind);
// Saves into an output filter, which stays the caller's (QVX_documents.h).
void SaveInto(Document& doc, QVX_Filter filter, std::uint32_t flags, const char* header);

// Stream data (DocumentTable.cpp), as QVX_documents.h states it. TakeChain:
// the chain to encode through, taken from the caller before anything else
// (null for the null handle). Encode: the data encoded through it, with the
// decoders that undo it. NewIndirectStream: a new indirect stream holding
// it. Sized: a size that is no negative number as a signed one.
std::unique_ptr<filters::Filter> TakeChain(QVX_Filter filter);
filters::Encoded Encode(std::string data, std::unique_ptr<filters::Filter> chain);
QVX_Obj NewIndirectStream(Document& doc, filters::Encoded data);
// StoreData: a stream given encoded data, its /Filter saying how (its
// /DecodeParms removed) and its /Length.
void StoreData(Node& stream, filters::Encoded data);
QVX_Size Sized(QVX_Size size);

// Serialises a direct object in PDF syntax (strings in hex when asked).
void WriteObject(const Node& node, std::string& out, bool hex_strings);
// Serialises an object on its own: its value; a stream as its dictionary
// with the /Length of its data, then the data between "stream" and
// "endstream".
void WriteStandalone(const Node& node, std::string& out);

}  // namespace qvx

#endif
