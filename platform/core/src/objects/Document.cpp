// Documents: opening, state, locks, and the handle calls of QVX_documents.h
// for them. The object table calls are in DocumentTable.cpp, the writer in
// Writer.cpp, qpdf in Qpdf.cpp.
#include "Document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <regex>

#include "Call.h"
#include "ObjCalls.h"
#include "Security.h"
#include "Strings.h"
#include "Text.h"

namespace qvx {

// ---- Locks ----

bool DocumentLock::Writable(std::thread::id self) const {
  // While a write lock is held only its owner may take another, which makes the lock recursive for
  // that thread.
  if (writes_ > 0) return writer_ == self;
  // No writer: free when no other thread reads.
  for (const auto& [reader, count] : readers_)
    if (reader != self && count > 0) return false;
  // The thread's own read locks were passed over in the loop, so a reader may go on to write as
  // soon as no other thread reads.
  return true;
}

// A negative `wait_ms` waits without limit, 0 only tries, and a positive value waits at most that
// many milliseconds. False means that the lock was not obtained and nothing changed. Each success
// needs its own Unlock, as `writes_` counts the nesting.
bool DocumentLock::Lock(long long wait_ms) {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock guard(mutex_);
  auto free = [&] { return Writable(self); };
  if (!free()) {
    if (wait_ms == 0) return false;
    if (wait_ms < 0)
      changed_.wait(guard, free);
    else if (!changed_.wait_for(guard, std::chrono::milliseconds(wait_ms), free))
      return false;
  }
  writer_ = self;
  ++writes_;
  return true;
}

// Reading is held up only by another thread's write lock; the writing thread may read as well. The
// meaning of `wait_ms` is that of Lock.
bool DocumentLock::LockRead(long long wait_ms) {
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock guard(mutex_);
  auto free = [&] { return writes_ == 0 || writer_ == self; };
  if (!free()) {
    if (wait_ms == 0) return false;
    if (wait_ms < 0)
      changed_.wait(guard, free);
    else if (!changed_.wait_for(guard, std::chrono::milliseconds(wait_ms), free))
      return false;
  }
  // The count is kept per thread, since Writable must tell the caller's own read locks from those
  // of others. A thread's first lock creates its entry at 0 and raises it to 1.
  ++readers_[self];
  return true;
}

void DocumentLock::Unlock() {
  std::lock_guard guard(mutex_);
  if (writes_ == 0 || writer_ != std::this_thread::get_id())
    throw Failure{"the document is not locked for writing by this thread"};
  // The owner is cleared only with the outermost lock; after two calls of Lock the first Unlock
  // leaves the thread as writer.
  if (--writes_ == 0) writer_ = std::thread::id();
  // Readers and writers wait on the same condition with different predicates. Waking just one
  // could pick a thread that still cannot go on, while another that could stays asleep.
  changed_.notify_all();
}

void DocumentLock::UnlockRead() {
  std::lock_guard guard(mutex_);
  auto found = readers_.find(std::this_thread::get_id());
  if (found == readers_.end()) throw Failure{"the document is not locked for reading by this thread"};
  // An entry at zero is removed, so that one UnlockRead too many finds no entry and fails above
  // instead of counting below zero.
  if (--found->second == 0) readers_.erase(found);
  changed_.notify_all();
}

// ---- The document ----

namespace {

constexpr const char* kLockedText =
    "the document is encrypted and needs a password; its objects cannot be reached until it is unlocked";

// The header line of a file: "%PDF-1.x" (or "%FDF-") within its first 1024
// bytes, up to the end of that line.
std::string HeaderOf(const std::string& bytes) {
  const std::size_t window = std::min<std::size_t>(bytes.size(), 1024);
  for (const char* mark : {"%PDF-", "%FDF-"}) {
    // The search runs over all the bytes, but a mark counts only if it starts inside the window.
    // "%PDF-" is tried first and wins when both marks are there.
    const std::size_t at = bytes.find(mark, 0, 5);
    if (at == std::string::npos || at >= window) continue;
    // The header runs to the first CR or LF, to the end of the bytes, or to 64 bytes, whichever
    // comes first. "junk%PDF-1.4\r\n" gives "%PDF-1.4": what stands before the mark is dropped.
    std::size_t end = at;
    while (end < bytes.size() && end - at < 64 && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    return bytes.substr(at, end - at);
  }
  return "%PDF-1.7";
}

// The offset after the file's last "startxref", or 0.
std::uint64_t StartXref(const std::string& bytes) {
  // The keyword counts only within the last 2048 bytes. In a file of 5000 bytes `from` is 2952, so
  // a last "startxref" at 2900 gives 0.
  const std::size_t from = bytes.size() > 2048 ? bytes.size() - 2048 : 0;
  const std::size_t at = bytes.rfind("startxref");
  if (at == std::string::npos || at < from) return 0;
  // 9 is the length of "startxref". The loop below tests for a zero byte on its own, because
  // std::strchr also finds the terminator of its string and would take a zero byte for white
  // space.
  std::size_t i = at + 9;
  while (i < bytes.size() && std::strchr(" \t\r\n\f", bytes[i]) && bytes[i] != 0) ++i;
  std::uint64_t value = 0;
  bool digits = false;
  // The limit is tested before each multiplication: a value below 2^56 times ten plus nine still
  // fits in 64 bits, so a long run of digits cannot overflow.
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && value < (std::uint64_t{1} << 56)) {
    value = value * 10 + static_cast<std::uint64_t>(bytes[i] - '0');
    digits = true;
    ++i;
  }
  return digits ? value : 0;
}

// Accepts null, so that the result of EntryValue can be passed in without a check for a missing
// key.
bool IsName(const Node* node, std::string_view name) {
  return node && node->type == NodeType::Name && node->bytes == name;
}

// Gives the value just as it is stored, without following a reference. The pointer is borrowed
// from the dictionary and ends with the entry.
const Node* EntryValue(const Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  return found == dict.entries.end() ? nullptr : found->second.value.get();
}

}  // namespace

// The trailer node is made once and kept: Populate fills this same node from the file, so
// `trailer_` is valid in a new, a locked and an opened document alike.
Document::Document() { trailer_ = &AddRoot(NewNode(*this, NodeType::Dict)); }

Document::~Document() {
  // The views first: they name objects of the document by handle only.
  for (std::uint64_t view : views) Registry::Instance().Release(view, token::KindOf(view));
  views.clear();
  // The form and the page tree are dropped here in the body, while the other members still exist;
  // those are destroyed only after the body has run.
  form.reset();
  page_tree.reset();
}

// The document must be owned by a shared_ptr before AddHandle runs, as that calls
// shared_from_this. The local pointer ends here and leaves the handle as the owner; if AddHandle
// throws, the document goes with it.
QVX_SDFDoc Document::Register(std::unique_ptr<Document> doc, Kind kind) {
  std::shared_ptr<Document> shared(std::move(doc));
  return shared->AddHandle(kind);
}

QVX_SDFDoc Document::AddHandle(Kind kind) {
  // Room is made first, so that the push_back below cannot fail for want of memory once the
  // registry holds the handle; the list would then lack a live token.
  handles_.reserve(handles_.size() + 1);
  auto handle = std::make_unique<DocumentHandle>();
  DocumentHandle* raw = handle.get();
  // Ownership goes one way: the handle holds the document, and the document keeps only the tokens
  // of its handles. The document thus lives as long as its last handle.
  raw->doc = shared_from_this();
  raw->token = Registry::Instance().Add(kind, std::move(handle));
  handles_.push_back(raw->token);
  return token::To<QVX_SDFDoc>(raw->token);
}

DocumentHandle::~DocumentHandle() {
  // This body runs before the member `doc` lets go, so the document is still there to be edited,
  // even for its last handle. `doc` is null if the handle goes before AddHandle has set it.
  if (doc) std::erase(doc->handles_, token);
}

void Document::Open(std::shared_ptr<const std::string> bytes, const std::string& description) {
  reading_ = true;
  // Taken from the raw bytes before any decryption, so the header is known even while the document
  // is locked.
  header = HeaderOf(*bytes);
  base = bytes;
  source_ = bytes;
  description_ = description;
  OpenedFile opened = OpenFile(bytes, description, *this);
  encrypted = opened.encrypted;
  // A locked document gets no table entries and no trailer contents. `source_` and `description_`
  // are already stored, which lets ReadWithPassword open the same bytes again later. The full-save
  // flag holds only for the locked time, as Populate works it out anew.
  if (opened.needs_password) {
    needs_password = true;
    full_save_required = true;
    reading_ = false;
    InstallFileSecurity(*this, opened.encryption);
    return;
  }
  Populate(opened);
  if (opened.encryption.present) InstallFileSecurity(*this, opened.encryption);
}

// Only tries the password: the result lands in `opened`, and it is Unlocked that takes it over. A
// document that was not opened from bytes has no source and gives false.
bool Document::ReadWithPassword(const std::string& password, OpenedFile& opened) {
  if (!source_) return false;
  opened = OpenFile(source_, description_, *this, &password);
  return !opened.needs_password;
}

void Document::Unlocked(OpenedFile& opened) {
  if (needs_password) {
    // Must be cleared before Populate, which calls Trailer; RequireReadable would throw there
    // while the flag is set.
    needs_password = false;
    Populate(opened);
  } else {
    // The same file: what was read stays, the rest is read with the rights
    // this password gives.
    reader_ = std::move(opened.reader);
  }
}

// Fills the table from the file's list of entries without reading the objects, which come later
// through Read. Then it settles where the old cross-reference section lies, takes over the
// trailer, and ends by clearing the record of changes, so a document just opened counts as
// unmodified.
void Document::Populate(OpenedFile& opened) {
  reading_ = true;
  reader_ = std::move(opened.reader);
  const std::shared_ptr<const std::string>& bytes = source_;
  std::uint32_t highest = 0;
  for (const XrefEntry& e : opened.entries) highest = std::max(highest, e.number);
  // Free entries at the end of the file's table count too (within reason).
  if (const Node* size = opened.trailer->entries.count("Size") ? opened.trailer->entries.find("Size")->second.value.get() : nullptr)
    if (size->type == NodeType::Number && size->value >= 1 && size->value <= highest + 1024.0 + 4.0 * opened.entries.size())
      highest = std::max(highest, static_cast<std::uint32_t>(size->value) - 1);
  // /Size is one more than the highest number and is believed only up to a bound. With 50 as the
  // highest number and 40 entries the bound is 50 + 1024 + 160 = 1234: /Size 60 raises `highest`
  // to 59, while /Size 9000000 is ignored and cannot blow up the table.
  if (highest > 0) PlaceEntry(highest);
  std::set<std::uint32_t> containers;
  for (const XrefEntry& e : opened.entries) {
    TableEntry& entry = PlaceEntry(e.number);
    entry.free = false;
    entry.loaded = false;
    entry.generation = e.generation;
    entry.offset = e.offset;
    // Only noted here and freed after the loop. An object stream's own entry may come later in the
    // list, and its turn would set `free` back to false.
    if (e.container) containers.insert(e.container);
  }
  // The file's structure is no part of the table: object streams, and the
  // cross-reference stream the file ends with.
  for (std::uint32_t number : containers)
    if (TableEntry* entry = EntryOf(number)) entry->free = true;
  base_startxref = StartXref(*bytes);
  // The offset comes from the file and may lie past its end. It is cut to the size because
  // std::string::compare throws for a position beyond that.
  std::size_t at = static_cast<std::size_t>(std::min<std::uint64_t>(base_startxref, bytes->size()));
  while (at < bytes->size() && std::strchr(" \t\r\n\f", (*bytes)[at]) && (*bytes)[at] != 0) ++at;
  // A classic section starts with the word "xref"; anything else is taken for a cross-reference
  // stream. Without a startxref the test looks at the start of the file and says nothing useful,
  // hence the check for 0 below.
  base_xref_stream = bytes->compare(at, 4, "xref") != 0;
  if (base_xref_stream && base_startxref != 0) {
    for (const XrefEntry& e : opened.entries)
      if (e.offset == base_startxref && !e.container)
        if (TableEntry* entry = EntryOf(e.number)) entry->free = true;
  }

  // The trailer, without what belongs to the cross-reference section.
  Node& trailer = Trailer();
  // The contents move into the node made by the constructor instead of replacing it, so `trailer_`
  // need not change.
  AdoptContents(trailer, *opened.trailer);
  // Has to be asked before the loops below erase /Type. The stream keys are removed only in this
  // case; a plain trailer keeps whatever it has under those names.
  const bool from_stream = IsName(EntryValue(trailer, "Type"), "XRef");
  for (const char* key : {"Prev", "XRefStm"}) trailer.entries.erase(std::string(key));
  if (from_stream)
    for (const char* key : {"Type", "W", "Index", "Length", "Filter", "DecodeParms"})
      trailer.entries.erase(std::string(key));

  repaired_ = opened.repaired;
  fdf_without_xref_ = header.compare(0, 5, "%FDF-") == 0 && base_startxref == 0;
  // FindLinearization returns at once unless this is set, so it has to come before that call.
  linearized = opened.linearized;
  // A repaired file has no cross-reference section that an update could
  // point back to.
  full_save_required = repaired_ || base_startxref == 0;
  reading_ = false;
  FindLinearization();
  // Done after FindLinearization, which may load an object, so that nothing from opening stays in
  // the record of changes.
  modified = false;
  dirty.clear();
  NewChangeEpoch();
}

void Document::FindLinearization() {
  if (!linearized || !base) return;
  // Finds the first "number generation obj" in the head of the file: for "43 0 obj" the first
  // group is "43". At most ten digits are taken, which a 64-bit unsigned long holds.
  static const std::regex first_object(R"((\d{1,10})\s+(\d{1,5})\s+obj)");
  const std::string head = base->substr(0, std::min<std::size_t>(base->size(), 1024));
  std::smatch match;
  if (!std::regex_search(head, match, first_object)) return;
  const unsigned long number = std::stoul(match[1].str());
  // Besides refusing numbers outside the table, this makes the narrowing to 32 bits below
  // lossless.
  if (number == 0 || number >= TableSize()) return;
  const auto n = static_cast<std::uint32_t>(number);
  reading_ = true;
  // The dictionary is a convenience and not needed to open the file. If it cannot be read,
  // `lin_dict` stays as it was and the document opens all the same.
  try {
    EnsureLoaded(n);
  } catch (const Failure&) {
    reading_ = false;
    return;
  }
  reading_ = false;
  const TableEntry* entry = EntryOf(n);
  if (!entry || entry->free || !entry->object || !entry->object->HasEntries() ||
      !EntryValue(*entry->object, "Linearized"))
    return;
  // Set only once the object has proved to hold /Linearized; the first object in the file might be
  // any other.
  lin_dict = n;
  const Node* hints = EntryValue(*entry->object, "H");
  if (!hints || hints->type != NodeType::Array || hints->items.empty()) return;
  const Node& first = *hints->items[0];
  if (first.type != NodeType::Number || first.value < 0) return;
  const auto offset = static_cast<QVX_Size>(first.value);
  // /H gives a place in the file, not an object number, so the table is searched for the entry at
  // that offset: /H [1200 300] leads to the object at byte 1200. Number 0 is skipped, as it is the
  // head of the free list.
  for (std::size_t i = 1; i < TableSize(); ++i) {
    const TableEntry* e = EntryOf(static_cast<std::uint32_t>(i));
    if (e && !e->free && e->offset == offset) {
      hint_stream = static_cast<std::uint32_t>(i);
      break;
    }
  }
}

// Records a change to an object, unless the document is just reading its file: filling in objects
// from there is no edit and must not make the document count as modified.
void Document::Changed(std::uint32_t number) {
  if (reading_) return;
  ++changes_recorded;
  dirty.insert(number);
  modified = true;
  if (form_watched.count(number)) {
    ++form_epoch;
    // An object that is in both sets gets its new epoch from the block below; the test avoids
    // starting two for one change.
    if (!watched.count(number)) NewChangeEpoch();
  }
  if (watched.count(number)) {
    ++structure_epoch;
    // Touch reports an object once per epoch of changes; a new epoch makes
    // the next change of a watched object (a page tree's /Kids edited
    // twice between saves) reach here again.
    NewChangeEpoch();
  }
}

// The gate of a locked document. Trailer and Read pass through it before anything else, so no
// contents are handed out until Unlocked has cleared the flag.
void Document::RequireReadable() const {
  if (needs_password) throw Failure{kLockedText};
}

Node& Document::Trailer() {
  RequireReadable();
  return *trailer_;
}

std::unique_ptr<Node> Document::Read(std::uint32_t number, TableEntry& entry) {
  RequireReadable();
  // A document created empty has no file behind it, so there is nothing to fetch and the object is
  // null.
  if (!reader_) return NewNode(*this, NodeType::Null);
  // The old value is kept and put back, on failure too, because a read can happen inside
  // FindLinearization, which has set the flag itself. Setting it to false here would end that
  // state too early.
  const bool was_reading = reading_;
  reading_ = true;
  std::unique_ptr<Node> node;
  try {
    node = reader_->Read(*this, number, entry.generation);
  } catch (...) {
    reading_ = was_reading;
    throw;
  }
  reading_ = was_reading;
  // Pieces of the file's own structure are no objects of the document.
  if (node->type == NodeType::Stream) {
    const Node* type = EntryValue(*node, "Type");
    // Populate frees only the object streams that entries name and the last cross-reference
    // stream. Others, such as the cross-reference stream of an earlier revision, are recognised
    // here when first read; they become free and read as null.
    if (IsName(type, "XRef") || IsName(type, "ObjStm")) {
      if (TableEntry* e = EntryOf(number)) e->free = true;
      return NewNode(*this, NodeType::Null);
    }
  }
  return node;
}

Document& DocumentOfToken(std::uint64_t value) {
  if (value == 0) throw Failure{"null document"};
  const Kind kind = token::KindOf(value);
  // The token's own bits are checked before the registry is asked. All three kinds of document
  // handle are accepted, so a PDF or FDF document works wherever an SDFDoc is expected. The
  // reference returned is borrowed: it is good only while the document has a handle.
  if (token::HasMagic(value) && (kind == Kind::SDFDoc || kind == Kind::PDFDoc || kind == Kind::FDFDoc))
    if (auto* handle = dynamic_cast<DocumentHandle*>(Registry::Instance().Find(value, kind))) return *handle->doc;
  throw Failure{"invalid document handle"};
}

Document& DocumentOf(QVX_SDFDoc doc) { return DocumentOfToken(token::From(doc)); }

}  // namespace qvx

using qvx::Document;
using qvx::DocumentOf;
using qvx::Failure;
using qvx::LogText;
using qvx::Node;
using qvx::NodeType;
using qvx::Opened;
using qvx::PathOf;
using qvx::ReadFile;
using qvx::WriteFileSafely;
using namespace qvx::objcalls;

namespace qvx {

std::string PathOf(QVX_UString path) {
  std::string utf8 = qvx::text::ToUtf8(qvx::StringUnits(path));
  if (utf8.empty()) throw Failure{"empty path"};
  // The path is later handed to the system as a C string, which ends at the first zero byte; a
  // different file would be opened or written.
  if (utf8.find('\0') != std::string::npos) throw Failure{"the path contains a zero byte"};
  return utf8;
}

std::string ReadFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw Failure{"cannot open the file '" + path + "': " + std::strerror(errno)};
  std::string bytes;
  char chunk[65536];
  // fread returns 0 both at the end and on an error. Only ferror tells them apart, and it must be
  // asked before fclose ends the stream; after an error the bytes read so far are thrown away.
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw Failure{"cannot read the file '" + path + "'"};
  return bytes;
}

// Writes the file beside its final place and moves it there once complete,
// so that a failed save leaves the old file as it was (it may be the file
// the document reads from).
void WriteFileSafely(const std::string& path, const std::string& bytes) {
  // The temporary name shares the directory of the target, so the final rename stays within one
  // file system. mkstemp writes the real name over the X's, and `temp` is used with that name from
  // then on.
  std::string temp = path + ".vlm-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw Failure{"cannot write the file '" + path + "': " + std::strerror(errno)};
  struct stat existing;
  mode_t mode;
  // mkstemp creates the file for its owner alone, so the mode is set by hand: that of the file
  // being replaced, or what a newly created file would get. A umask of 022 gives 0666 & ~022 =
  // 0644.
  if (::stat(path.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    // The mask can only be read by setting another, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than offered; the loop goes on from `done` until all are written.
    // An interruption by a signal is no error and is simply tried again.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close and unlink may set errno themselves and the message would name
      // the wrong cause.
      const int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw Failure{"cannot write the file '" + path + "': " + std::strerror(error)};
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw Failure{"cannot write the file '" + path + "': " + std::strerror(error)};
  }
  // rename swaps the new file in as one step, so a reader sees either the old contents or the new.
  // It comes after the fsync, which puts the data on disk before the name points to it.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    throw Failure{"cannot write the file '" + path + "': " + std::strerror(error)};
  }
}

// The document is opened before it is registered, so a file that cannot be opened throws while no
// handle exists yet. A file that needs a password does not throw: it is registered locked.
QVX_SDFDoc Opened(std::string bytes, const std::string& description, std::u16string file_name, Kind kind) {
  auto doc = std::make_unique<Document>();
  doc->Open(std::make_shared<const std::string>(std::move(bytes)), description);
  doc->file_name = std::move(file_name);
  return Document::Register(std::move(doc), kind);
}

QVX_SDFDoc OpenedFromFilter(QVX_Filter filter, Kind kind) {
  // Consumed: once taken, a failure releases the filter with `taken`.
  std::unique_ptr<filters::Filter> taken = filters::Take(filter);
  std::string bytes = filters::DataOf(*taken);
  auto doc = std::make_unique<Document>();
  doc->Open(std::make_shared<const std::string>(std::move(bytes)), std::string("filter ") + taken->Name());
  // Moved only now, since the description above still asks the filter for its name. The document
  // keeps the filter from here on.
  doc->source_filter = std::move(taken);
  return Document::Register(std::move(doc), kind);
}

void SaveInto(Document& doc, QVX_Filter filter, std::uint32_t flags, const char* header) {
  filters::Filter& sink = filters::FilterOf(filter);
  // Tested before PrepareSave, so a filter of the wrong direction costs no work and leaves the
  // document alone.
  if (sink.IsInput())
    throw Failure{std::string(sink.Name()) + " is an input filter: a document is saved into an output filter"};
  PreparedSave save = PrepareSave(doc, flags, header);
  sink.Write(reinterpret_cast<const std::uint8_t*>(save.bytes->data()), save.bytes->size());
  sink.Flush();
  // The document follows the saved file only once the filter took all of it.
  save.commit();
}

}  // namespace qvx

namespace {

template <class T>
T& Result(T* pointer) {
  return qvx::Required(pointer, "null result pointer");
}

}  // namespace

extern "C" {

QVX_exception_ QVX_SDFDocCreate(QVX_SDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SDFDoc& out = Result(result);
    out = Document::Register(std::make_unique<Document>());
  });
}

QVX_exception_ QVX_SDFDocCreateFromFileUString(QVX_UString path, QVX_SDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SDFDoc& out = Result(result);
    const std::string name = PathOf(path);
    out = Opened(ReadFile(name), name, qvx::StringUnits(path), qvx::Kind::SDFDoc);
  });
}

QVX_exception_ QVX_SDFDocCreateFromMemoryBuffer(const QVX_UChar* bytes, QVX_Size size, QVX_SDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SDFDoc& out = Result(result);
    // A null pointer is accepted with size 0, and the next line then builds an empty string
    // without using it. Otherwise the bytes are copied, so the caller may free the buffer after
    // the call.
    if (bytes == nullptr && size > 0) throw Failure{"null buffer"};
    out = Opened(size ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string(), "memory buffer", {},
                 qvx::Kind::SDFDoc);
  });
}

QVX_exception_ QVX_SDFDocCreateFromFilter(QVX_Filter filter, QVX_SDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    // Checked before the filter is taken: with a null result pointer the call fails while the
    // filter still belongs to the caller.
    QVX_SDFDoc& out = Result(result);
    out = qvx::OpenedFromFilter(filter, qvx::Kind::SDFDoc);
  });
}

QVX_exception_ QVX_SDFDocDestroy(QVX_SDFDoc doc) {
  return qvx::Call(__func__, {}, [&] {
    if (doc == nullptr) return;  // destroying no document does nothing
    // Called for its checks alone: a token that is not a live document handle throws here, before
    // the release.
    DocumentOf(doc);
    const std::uint64_t value = qvx::token::From(doc);
    // The handle goes; the document, with its objects and their handles,
    // goes with its last handle.
    if (!qvx::Registry::Instance().Release(value, qvx::token::KindOf(value))) throw Failure{"invalid document handle"};
  });
}

QVX_exception_ QVX_SDFDocCheckHandle(QVX_Ptrdiff value, QVX_SDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SDFDoc& out = Result(result);
    const auto doc = qvx::token::To<QVX_SDFDoc>(static_cast<std::uint64_t>(value));
    // Whatever DocumentOf objects to, 0 included, becomes this one message. The result is written
    // only on success.
    try {
      DocumentOf(doc);
    } catch (const Failure&) {
      throw Failure{"the value is not the handle of an open document"};
    }
    out = doc;
  });
}

#define QVX_DOC_FLAG(Name, Expr)                                      \
  QVX_exception_ QVX_SDFDoc##Name(QVX_SDFDoc doc, QVX_Bool* result) { \
    return qvx::Call(__func__, {}, [&] {                              \
      QVX_Bool& out = Result(result);                                 \
      Document& d = DocumentOf(doc);                                  \
      out = (Expr) ? 1 : 0;                                           \
    });                                                               \
  }
// None of these four asks RequireReadable, so a locked document answers them too. A full save is
// also required when the security has changed, whatever the state of the file's own structure.
QVX_DOC_FLAG(IsModified, d.modified)
QVX_DOC_FLAG(HasRepairedXRef, d.Repaired())
QVX_DOC_FLAG(IsFullSaveRequired, d.full_save_required || qvx::SecurityChanged(d))
QVX_DOC_FLAG(IsLinearized, d.linearized)
#undef QVX_DOC_FLAG

QVX_exception_ QVX_SDFDocGetLinearizationDict(QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Result(result);
    Document& d = DocumentOf(doc);
    out = nullptr;
    if (!d.linearized || d.lin_dict == 0) return;
    d.RequireReadable();
    // The object is loaded before its entry is looked up, so the test below sees the loaded
    // object. A missing or freed one leaves the result null.
    d.EnsureLoaded(d.lin_dict);
    const qvx::TableEntry* entry = d.EntryOf(d.lin_dict);
    if (entry && !entry->free && entry->object) out = qvx::Publish(*entry->object);
  });
}

QVX_exception_ QVX_SDFDocGetHintStream(QVX_SDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Result(result);
    Document& d = DocumentOf(doc);
    out = nullptr;
    if (!d.linearized || d.hint_stream == 0) return;
    d.RequireReadable();
    d.EnsureLoaded(d.hint_stream);
    const qvx::TableEntry* entry = d.EntryOf(d.hint_stream);
    // FindLinearization chose this object by its offset alone, so its type is checked before it is
    // handed out.
    if (entry && !entry->free && entry->object && entry->object->type == NodeType::Stream)
      out = qvx::Publish(*entry->object);
  });
}

QVX_exception_ QVX_SDFDocSaveMemory(QVX_SDFDoc doc, const QVX_UChar** buffer, QVX_Size* size, QVX_UInt32 flags,
                                    void* progress, const char* header) {
  return qvx::Call(__func__, {LogText(header)}, [&] {
    const QVX_UChar*& out = Result(buffer);
    QVX_Size& out_size = Result(size);
    if (progress) throw Failure{"progress monitors are not supported"};
    Document& d = DocumentOf(doc);
    qvx::PreparedSave save = qvx::PrepareSave(d, flags, header);
    save.commit();
    // The caller gets a bare pointer into these bytes, and the document keeps them alive through
    // `saved`. The next SaveMemory on the same document replaces them, so an earlier buffer must
    // not be used after that.
    d.saved = save.bytes;
    out = reinterpret_cast<const QVX_UChar*>(save.bytes->data());
    out_size = save.bytes->size();
  });
}

QVX_exception_ QVX_SDFDocSave(QVX_SDFDoc doc, QVX_UString path, QVX_UInt32 flags, void* progress,
                              const char* header) {
  return qvx::Call(__func__, {LogText(header)}, [&] {
    if (progress) throw Failure{"progress monitors are not supported"};
    Document& d = DocumentOf(doc);
    const std::string name = PathOf(path);
    // Copied before the save, so that once the file is written only a move is left to do. If
    // writing fails, neither the name nor the saved state of the document has changed.
    std::u16string units = qvx::StringUnits(path);
    qvx::PreparedSave save = qvx::PrepareSave(d, flags, header);
    WriteFileSafely(name, *save.bytes);
    // The document follows the new file only once it is in place.
    save.commit();
    d.file_name = std::move(units);
  });
}

QVX_exception_ QVX_SDFDocSaveStream(QVX_SDFDoc doc, QVX_Filter filter, QVX_UInt32 flags, const char* header) {
  return qvx::Call(__func__, {LogText(header)}, [&] { qvx::SaveInto(DocumentOf(doc), filter, flags, header); });
}

QVX_exception_ QVX_SDFDocGetHeader(QVX_SDFDoc doc, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Result(result);
    // The pointer leads into the document's own string; it ends with the document or when the
    // header changes.
    out = DocumentOf(doc).header.c_str();
  });
}

QVX_exception_ QVX_SDFDocGetFileName(QVX_SDFDoc doc, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Result(result);
    const std::u16string& name = DocumentOf(doc).file_name;
    // `*result` is read as well as written: a null there gets a new string, and an existing string
    // is overwritten in place. The caller must therefore set it before the call.
    if (out == nullptr)
      out = qvx::NewString(name);
    else
      qvx::StringUnits(out) = name;
  });
}

QVX_exception_ QVX_SDFDocEnableDiskCaching(QVX_SDFDoc doc, QVX_Bool on) {
  return qvx::Call(__func__, {}, [&] { DocumentOf(doc).disk_caching = on != 0; });
}

QVX_exception_ QVX_SDFDocLock(QVX_SDFDoc doc) {
  // With -1 Lock returns only once it holds the lock, so its result needs no look.
  return qvx::Call(__func__, {}, [&] { DocumentOf(doc).lock.Lock(-1); });
}

QVX_exception_ QVX_SDFDocUnlock(QVX_SDFDoc doc) {
  return qvx::Call(__func__, {}, [&] { DocumentOf(doc).lock.Unlock(); });
}

QVX_exception_ QVX_SDFDocLockRead(QVX_SDFDoc doc) {
  return qvx::Call(__func__, {}, [&] { DocumentOf(doc).lock.LockRead(-1); });
}

QVX_exception_ QVX_SDFDocUnlockRead(QVX_SDFDoc doc) {
  return qvx::Call(__func__, {}, [&] { DocumentOf(doc).lock.UnlockRead(); });
}

QVX_exception_ QVX_SDFDocTimedLock(QVX_SDFDoc doc, int wait, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    // Lock takes a negative wait as endless, so it is raised to 0 here: a wait of -5 tries once
    // and answers at once.
    out = DocumentOf(doc).lock.Lock(wait < 0 ? 0 : wait) ? 1 : 0;
  });
}

QVX_exception_ QVX_SDFDocTimedLockRead(QVX_SDFDoc doc, int wait, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = DocumentOf(doc).lock.LockRead(wait < 0 ? 0 : wait) ? 1 : 0;
  });
}

QVX_exception_ QVX_ObjGetDoc(QVX_Obj obj, QVX_SDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SDFDoc& out = Result(result);
    out = qvx::token::To<QVX_SDFDoc>(Placed(obj).store->DocumentToken());
  });
}

}  // extern "C"
