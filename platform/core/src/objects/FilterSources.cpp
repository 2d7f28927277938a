// Sources and sinks: bytes in memory, files read, written or appended to,
// and regular files mapped into memory.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Call.h"
#include "Filters.h"

namespace qvx::filters {
namespace {

// Serves both directions: a file source reads at most this many bytes per refill, and a file sink
// writes its buffer out once it holds this much, 64 * 1024 = 65536 bytes.
constexpr std::size_t kFileBuffer = 64 * 1024;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Reads errno itself, so nothing that could change errno may run between the failed call and this
// one. A failed open of a missing a.pdf reads: cannot open 'a.pdf': No such file or directory.
[[noreturn]] void FailErrno(const std::string& what, const std::string& path) {
  throw Failure{what + " " + Quoted(path) + ": " + std::strerror(errno)};
}

// The files mapped by live mapped-file filters, by device and inode. A
// mapped file cut short under its mapping faults on the next read, so no
// filter empties a file while it is mapped.
class MappedFiles {
 public:
  static MappedFiles& Instance() {
    static MappedFiles* files = new MappedFiles();  // outlives every static destructor
    return *files;
  }
  void Add(const struct stat& info) {
    std::lock_guard lock(mutex_);
    ++count_[Key(info)];
  }
  // Takes the key rather than a path, because by now the path may name another file or none. Two
  // mappings of one file count 2: the first Remove leaves 1 and the file stays protected, the
  // second erases the entry.
  void Remove(const std::pair<dev_t, ino_t>& key) {
    std::lock_guard lock(mutex_);
    auto it = count_.find(key);
    if (it != count_.end() && --it->second == 0) count_.erase(it);
  }
  // Compares device and inode, so a symbolic or hard link to a mapped file is recognised too. A
  // path that stat cannot reach counts as not mapped, and the open that follows deals with it.
  bool Holds(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    std::lock_guard lock(mutex_);
    return count_.count(Key(info)) != 0;
  }
  static std::pair<dev_t, ino_t> Key(const struct stat& info) { return {info.st_dev, info.st_ino}; }

 private:
  std::mutex mutex_;
  std::map<std::pair<dev_t, ino_t>, int> count_;
};

// Opens a file; only regular files are read (a device or a pipe could
// block or never end).
int OpenRegular(const std::string& path, int flags, mode_t mode = 0) {
  if (path.empty()) throw Failure{"path is empty"};
  // This has to come before open, since O_TRUNC empties the file during the open itself. Appending
  // passes, because it does not shorten the file.
  if ((flags & O_TRUNC) && MappedFiles::Instance().Holds(path))
    throw Failure{Quoted(path) + " is mapped by a filter: emptying it would cut the mapping short"};
  // O_NONBLOCK keeps the open from waiting on a pipe that has no other end yet; the file's type
  // can only be checked on the descriptor afterwards.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) FailErrno("cannot open", path);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // close may overwrite errno, which FailErrno needs for its message.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    FailErrno("cannot read", path);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw Failure{Quoted(path) + (S_ISDIR(info.st_mode) ? " is a directory" : " is not a regular file")};
  }
  // Blocking from here on, as regular files always are.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::uint64_t SizeOf(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) FailErrno("cannot read", path);
  return static_cast<std::uint64_t>(info.st_size);
}

// ---- Memory

class MemorySourceFilter final : public Filter {
 public:
  explicit MemorySourceFilter(std::shared_ptr<const std::string> bytes) : bytes_(std::move(bytes)) {}
  const char* Name() const override { return "MemorySource"; }
  bool IsInput() const override { return true; }
  bool CanSeek() const override { return true; }
  std::unique_ptr<Filter> InputIterator() const override {
    return std::make_unique<MemorySourceFilter>(bytes_);
  }

 protected:
  // Hands out all remaining bytes at once, without copying: with 10 bytes and position 4 the span
  // covers the last 6. The span points into the shared string, which bytes_ keeps alive.
  std::span<const std::uint8_t> Produce() override {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_->data());
    const auto at = static_cast<std::size_t>(position_);
    return at >= bytes_->size() ? std::span<const std::uint8_t>() : std::span(data + at, bytes_->size() - at);
  }
  std::uint64_t Length() const override { return bytes_->size(); }

 private:
  std::shared_ptr<const std::string> bytes_;
};

class MemorySinkFilter final : public Filter {
 public:
  const char* Name() const override { return "MemorySink"; }
  bool IsInput() const override { return false; }
  bool CanSeek() const override { return true; }
  std::size_t Held() const override { return bytes_.size(); }
  // Copies the bytes held now, so later writes to the sink do not show in the iterator.
  std::unique_ptr<Filter> InputIterator() const override { return MemorySource(bytes_); }
  std::string bytes_;

 protected:
  // Writes at the end append; writes further back overwrite first and append what is left over.
  // With 10 bytes held, 6 bytes written at 7 replace bytes 7 to 9 (over = 3) and append 3, giving
  // 13. position_ must not lie past the end, or the subtraction would wrap.
  void Accept(const std::uint8_t* data, std::size_t count) override {
    const auto at = static_cast<std::size_t>(position_);
    const char* text = reinterpret_cast<const char*>(data);
    if (at == bytes_.size()) {
      bytes_.append(text, count);
    } else {
      const std::size_t over = std::min(count, bytes_.size() - at);
      bytes_.replace(at, over, text, over);
      bytes_.append(text + over, count - over);
    }
  }
  std::uint64_t Length() const override { return bytes_.size(); }
};

// ---- Files

class FileSourceFilter final : public Filter {
 public:
  explicit FileSourceFilter(std::string path) : path_(std::move(path)), fd_(OpenRegular(path_, O_RDONLY)) {}
  ~FileSourceFilter() override { ::close(fd_); }
  const char* Name() const override { return "FileSource"; }
  bool IsInput() const override { return true; }
  bool CanSeek() const override { return true; }
  std::string FilePath() const override { return path_; }
  // Opens the path again, so the iterator has its own descriptor and does not depend on this
  // filter's lifetime.
  std::unique_ptr<Filter> InputIterator() const override { return std::make_unique<FileSourceFilter>(path_); }

 protected:
  // pread takes the offset from position_ and leaves the descriptor's own offset alone, so a seek
  // needs no lseek. A result of 0 gives an empty span, which means the end of the data; a read
  // interrupted by a signal is repeated.
  std::span<const std::uint8_t> Produce() override {
    buffer_.resize(kFileBuffer);
    for (;;) {
      const ssize_t got = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(position_));
      if (got >= 0) return std::span(buffer_.data(), static_cast<std::size_t>(got));
      if (errno != EINTR) FailErrno("cannot read", path_);
    }
  }
  std::uint64_t Length() const override { return SizeOf(fd_, path_); }

 private:
  // Must stay declared before fd_: members are initialised in declaration order, and opening fd_
  // uses path_.
  std::string path_;
  int fd_;
  std::vector<std::uint8_t> buffer_;
};

class FileSinkFilter final : public Filter {
 public:
  FileSinkFilter(std::string path, bool append)
      : path_(std::move(path)),
        append_(append),
        fd_(OpenRegular(path_, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), 0666)) {}
  ~FileSinkFilter() override {
    try {
      WriteOut();
    } catch (...) {
      // Destroying the filter through the flat interface has written it out
      // already and reported what failed; nothing is left to report to here.
    }
    ::close(fd_);
  }
  const char* Name() const override { return "FileSink"; }
  bool IsInput() const override { return false; }
  // With O_APPEND the system puts each write at the end of the file, so a chosen position would
  // have no effect.
  bool CanSeek() const override { return !append_; }
  std::string FilePath() const override { return path_; }
  std::size_t Held() const override { return buffer_.size(); }
  std::unique_ptr<Filter> InputIterator() const override {
    // The iterator reads the file, not this buffer, so held bytes must reach the file first.
    WriteOut();
    return std::make_unique<FileSourceFilter>(path_);
  }

 protected:
  // The buffer holds one contiguous run starting at start_. With 100 bytes held from 0, a write at
  // 100 extends the run, while a write at 40 first writes the 100 bytes out and then starts a new
  // run at 40.
  void Accept(const std::uint8_t* data, std::size_t count) override {
    const auto at = static_cast<std::uint64_t>(position_);
    if (!buffer_.empty() && at != start_ + buffer_.size()) WriteOut();
    if (buffer_.empty()) start_ = at;
    buffer_.insert(buffer_.end(), data, data + count);
    if (buffer_.size() >= kFileBuffer) WriteOut();
  }
  // A file needs no end mark, so Flush and FlushAll do the same here.
  void PassOn(bool) override { WriteOut(); }
  // Counts bytes still held: a file of 100 bytes with 30 held from 90 has length 120, while 10
  // held from 20 leave it at 100.
  std::uint64_t Length() const override {
    return std::max<std::uint64_t>(SizeOf(fd_, path_), buffer_.empty() ? 0 : start_ + buffer_.size());
  }

 private:
  // Loops because one call may write only part of the buffer. It is const so that InputIterator
  // can call it, which is why buffer_ and start_ are mutable.
  void WriteOut() const {
    std::size_t done = 0;
    while (done < buffer_.size()) {
      const ssize_t put =
          append_ ? ::write(fd_, buffer_.data() + done, buffer_.size() - done)
                  : ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done, static_cast<off_t>(start_ + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        // Drops what has reached the file before throwing, so a later attempt neither repeats nor
        // misplaces bytes. If 400 of 1000 bytes from 5000 were written, 600 remain, to go at 5400.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(done));
        start_ += done;
        FailErrno("cannot write", path_);
      }
      done += static_cast<std::size_t>(put);
    }
    start_ += done;
    buffer_.clear();
  }

  std::string path_;
  bool append_;
  int fd_;
  // Bytes written and not yet in the file, to be placed at start_.
  mutable std::vector<std::uint8_t> buffer_;
  mutable std::uint64_t start_ = 0;
};

// ---- Mapped files

struct Mapping {
  std::string path;
  const std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  std::pair<dev_t, ino_t> file{};
  bool registered = false;
  ~Mapping() {
    // Unmapping comes before Remove, so the file is not reported as free to empty while its pages
    // are still mapped.
    if (data) ::munmap(const_cast<std::uint8_t*>(data), static_cast<std::size_t>(size));
    if (registered) MappedFiles::Instance().Remove(file);
  }
};

class MappedFileFilter final : public Filter {
 public:
  explicit MappedFileFilter(std::shared_ptr<const Mapping> mapping) : mapping_(std::move(mapping)) {}
  const char* Name() const override { return "MappedFile"; }
  bool IsInput() const override { return true; }
  bool CanSeek() const override { return true; }
  std::string FilePath() const override { return mapping_->path; }
  std::unique_ptr<Filter> InputIterator() const override { return std::make_unique<MappedFileFilter>(mapping_); }
  // Returns a reference so that MappedFileSize can hand out a pointer; it is valid as long as the
  // mapping lives.
  const std::uint64_t& Size() const { return mapping_->size; }

 protected:
  std::span<const std::uint8_t> Produce() override {
    const auto at = static_cast<std::uint64_t>(position_);
    if (at >= mapping_->size) return {};
    return std::span(mapping_->data + at, static_cast<std::size_t>(mapping_->size - at));
  }
  std::uint64_t Length() const override { return mapping_->size; }

 private:
  std::shared_ptr<const Mapping> mapping_;
};

}  // namespace

std::unique_ptr<Filter> MemorySource(std::string bytes) {
  return MemorySource(std::make_shared<const std::string>(std::move(bytes)));
}

std::unique_ptr<Filter> MemorySource(std::shared_ptr<const std::string> bytes) {
  if (!bytes) throw Failure{"null bytes"};
  return std::make_unique<MemorySourceFilter>(std::move(bytes));
}

std::unique_ptr<Filter> MemorySink() { return std::make_unique<MemorySinkFilter>(); }

// The pointer leads to the sink's own string, so it sees later writes and must not outlive the
// sink.
const std::string* SinkBytes(const Filter& filter) {
  const auto* sink = dynamic_cast<const MemorySinkFilter*>(&filter);
  return sink ? &sink->bytes_ : nullptr;
}

std::string TakeSinkBytes(Filter& filter) {
  auto* sink = dynamic_cast<MemorySinkFilter*>(&filter);
  if (!sink) throw Failure{std::string(filter.Name()) + " is not a memory sink"};
  std::string bytes = std::move(sink->bytes_);
  // A moved-from string has unspecified contents, so it is cleared explicitly. The position then
  // goes back to 0, or the next write would land at the old offset, past the end of the empty
  // string.
  sink->bytes_.clear();
  sink->Seek(0, Origin::Begin);
  return bytes;
}

std::unique_ptr<Filter> FileFilter(const std::string& path, FileMode mode) {
  switch (mode) {
    case FileMode::Read:
      return std::make_unique<FileSourceFilter>(path);
    case FileMode::Write:
      return std::make_unique<FileSinkFilter>(path, false);
    case FileMode::Append:
      return std::make_unique<FileSinkFilter>(path, true);
  }
  // Reached when an integer outside the enumerators was cast to FileMode.
  throw Failure{"unknown file mode " + std::to_string(static_cast<int>(mode))};
}

// The descriptor is needed only while mapping: a mapping survives the close of its file, so both
// the normal and the failing path close it. The size is fixed here, and bytes added to the file
// later are not seen.
std::unique_ptr<Filter> MappedFile(const std::string& path) {
  const int fd = OpenRegular(path, O_RDONLY);
  auto mapping = std::make_shared<Mapping>();
  mapping->path = path;
  try {
    struct stat info {};
    if (::fstat(fd, &info) != 0) FailErrno("cannot read", path);
    mapping->size = static_cast<std::uint64_t>(info.st_size);
    mapping->file = MappedFiles::Key(info);
    // Registered before mmap, so the file is already protected when the mapping appears. If mmap
    // then fails, registered is set and the Mapping destructor takes the count back.
    MappedFiles::Instance().Add(info);
    mapping->registered = true;
    // An empty file has nothing to map.
    if (mapping->size > 0) {
      void* at = ::mmap(nullptr, static_cast<std::size_t>(mapping->size), PROT_READ, MAP_PRIVATE, fd, 0);
      // mmap reports failure with MAP_FAILED, which is not null; checking before data is set keeps
      // the destructor from unmapping it.
      if (at == MAP_FAILED) FailErrno("cannot map", path);
      mapping->data = static_cast<const std::uint8_t*>(at);
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return std::make_unique<MappedFileFilter>(std::move(mapping));
}

const std::uint64_t* MappedFileSize(const Filter& filter) {
  const auto* mapped = dynamic_cast<const MappedFileFilter*>(&filter);
  return mapped ? &mapped->Size() : nullptr;
}

}  // namespace qvx::filters
