// The flat interface of filters, filter readers and filter writers.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "Call.h"
#include "Filters.h"
#include "ObjectModel.h"
#include "Strings.h"
#include "Text.h"

namespace qvx::filters {
namespace {

// The calls below check the result pointer with this before they take or change a filter, so a
// null pointer costs the caller nothing.
template <class T>
T& Out(T* result) {
  return Required(result, "null result pointer");
}

// A path handed over as a string handle, as UTF-8.
std::string PathOf(QVX_UString path) {
  const std::u16string& units = StringUnits(path);
  if (units.empty()) throw Failure{"path is empty"};
  // The path is later passed on as a C string, as in QVX_PathCompare, where a zero would cut it
  // short and name another file.
  if (units.find(u'\0') != std::u16string::npos) throw Failure{"path contains a zero character"};
  return text::ToUtf8(units);
}

// Checked before the cast, so that an int from outside does not become an enum value with no
// meaning.
Origin OriginOf(int origin) {
  if (origin < 0 || origin > 2) throw Failure{"unknown seek origin " + std::to_string(origin)};
  return static_cast<Origin>(origin);
}

std::int64_t Offset(QVX_Ptrdiff offset) { return static_cast<std::int64_t>(offset); }

// Counts that a caller gives as unsigned sizes: from 2^63 up they are
// negative numbers that went through an unsigned parameter.
std::uint64_t Counted(QVX_Size count, const char* what) {
  // A caller's -1 arrives as 2^64 - 1; cast back to signed, it is reported as -1 rather than as a
  // huge number.
  if (count > static_cast<QVX_Size>(PTRDIFF_MAX))
    throw Failure{std::string(what) + " " + std::to_string(static_cast<long long>(count)) + " is negative"};
  return count;
}

// A sink's bytes are copied and stay in the sink, while an input filter is drained from its
// current position to its end.
void WriteFile(Filter& filter, const std::string& path, bool append) {
  std::unique_ptr<Filter> file = FileFilter(path, append ? FileMode::Append : FileMode::Write);
  if (const std::string* bytes = SinkBytes(filter)) {
    file->Write(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  } else {
    if (!filter.IsInput())
      throw Failure{std::string(filter.Name()) + " is an output filter: write the data its sink holds"};
    for (std::span<const std::uint8_t> ready = filter.Ready(); !ready.empty(); ready = filter.Ready()) {
      // Written before it is consumed: if the write throws, this window is still unread in the
      // filter.
      file->Write(ready);
      filter.Consume(ready.size());
    }
  }
  file->FlushAll();
}

// ---- Readers and writers: the filter they work on, by its handle.

class Worker : public Object {
 public:
  // Kept as a handle and not as a pointer, so that a filter destroyed in the meantime is noticed
  // at the next use. A reader or writer does not own its filter.
  std::uint64_t filter = 0;  // the filter's handle; 0 for none
  // Bytes moved through this reader or writer since its last Attach, kept apart from the filter's
  // own count.
  std::uint64_t count = 0;

  // Looks the handle up again on each call. The failure is caught and reworded because the caller
  // passed a reader or writer here, not the filter that is missing.
  Filter& Target() const {
    if (filter == 0) throw Failure{"no filter is attached"};
    auto handle = token::To<QVX_Filter>(filter);
    try {
      return FilterOf(handle);
    } catch (const Failure&) {
      throw Failure{"the attached filter is gone"};
    }
  }
  void Attach(QVX_Filter handle) {
    // Checked before the fields change, so a dead handle leaves the former filter attached and the
    // count intact.
    if (handle) FilterOf(handle);  // a live filter, or the null handle
    filter = token::From(handle);
    count = 0;
  }
};

// Reader and Writer add nothing to Worker. They are separate types, registered under separate
// kinds, so that the lookups below can tell a reader's handle from a writer's.
class Reader final : public Worker {};
class Writer final : public Worker {};

Reader& ReaderOf(QVX_FilterReader reader) {
  if (reader == nullptr) throw Failure{"null filter reader"};
  auto* r = Resolve<Reader>(reader, Kind::FilterReader);
  if (r == nullptr) throw Failure{"invalid filter reader handle"};
  return *r;
}

Writer& WriterOf(QVX_FilterWriter writer) {
  if (writer == nullptr) throw Failure{"null filter writer"};
  auto* w = Resolve<Writer>(writer, Kind::FilterWriter);
  if (w == nullptr) throw Failure{"invalid filter writer handle"};
  return *w;
}

// Writes the value high byte first, whatever the byte order of the machine: the 16-bit value 258
// goes out as 01 02, and -2 as FF FE. The name of the exported function is passed in because
// __func__ here would name this template.
template <class T>
QVX_exception_ WriteValue(const char* call, QVX_FilterWriter writer, T value) {
  return Call(call, {}, [&] {
    Writer& w = WriterOf(writer);
    std::uint8_t bytes[sizeof(T)];
    auto bits = static_cast<std::make_unsigned_t<T>>(value);
    // Fills the array from its last byte to its first, taking the low 8 bits each time. The value
    // was made unsigned so that the shifts bring in zeros. A single byte needs no shift.
    for (std::size_t i = sizeof(T); i-- > 0;) {
      bytes[i] = static_cast<std::uint8_t>(bits & 0xFF);
      if constexpr (sizeof(T) > 1) bits >>= 8;
    }
    w.Target().Write(bytes, sizeof(T));
    // Counted after the write has returned, so bytes that were refused do not show in the count.
    w.count += sizeof(T);
  });
}

// The closing zero is not written: "abc" adds 3 bytes.
void WriteText(Writer& w, const char* text) {
  if (text == nullptr) throw Failure{"null text"};
  const std::size_t n = std::strlen(text);
  w.Target().Write(reinterpret_cast<const std::uint8_t*>(text), n);
  w.count += n;
}

}  // namespace

std::string ReadToEnd(QVX_FilterReader reader) {
  Reader& r = ReaderOf(reader);
  // The reader's count is handed down and updated step by step, so it stays in line with the
  // filter even if reading fails partway and the text is lost.
  return ReadRest(r.Target(), &r.count);
}

void WriteThrough(QVX_FilterWriter writer, std::string_view bytes) {
  Writer& w = WriterOf(writer);
  w.Target().Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  w.count += bytes.size();
}

}  // namespace qvx::filters

using qvx::Failure;
using qvx::LogText;
using namespace qvx::filters;

extern "C" {

// ---- Filters

QVX_exception_ QVX_FilterDestroy(QVX_Filter filter) {
  // A null handle is accepted and does nothing. A filter attached to another one is refused by
  // Take, and has to be released from there first.
  return qvx::Call(__func__, {}, [&] {
    if (filter == nullptr) return;
    // When this pointer goes out of scope, ~Filter releases the slot. From then on the handle is
    // invalid, and readers or writers attached to the filter report it as gone.
    std::unique_ptr<Filter> doomed = Take(filter);
    // An output chain's data is ended before it goes; the filter goes
    // either way.
    if (!doomed->IsInput()) doomed->FlushAll();
  });
}

QVX_exception_ QVX_FilterAttachFilter(QVX_Filter filter, QVX_Filter attach) {
  return qvx::Call(__func__, {}, [&] {
    Filter& target = FilterOf(filter);
    // Called for its check alone: a null or dead handle fails here, before ownership is looked at.
    FilterOf(attach);
    if (!CallerOwns(attach))
      throw Failure{"the filter to attach belongs to another filter or to the library, not to the caller"};
    std::unique_ptr<Filter> taken = Take(attach);
    try {
      // On success the filter belongs to the target and its handle still works for reading, but no
      // longer for destroying. On refusal Give puts it back in the same slot, so the caller's
      // handle stays the same.
      target.Attach(taken);
    } catch (...) {
      // Refused: the filter stays the caller's.
      if (taken) Give(std::move(taken));
      throw;
    }
  });
}

QVX_exception_ QVX_FilterReleaseAttachedFilter(QVX_Filter filter, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    // The caller owns the released filter from here on and has to destroy it or attach it
    // elsewhere. With nothing attached the result is the null handle.
    out = Give(FilterOf(filter).ReleaseAttached());
  });
}

QVX_exception_ QVX_FilterGetAttachedFilter(QVX_Filter filter, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    // The handle is lent: the attached filter still belongs to this one, so destroying it through
    // the handle is refused.
    out = HandleOf(FilterOf(filter).Attached());
  });
}

QVX_exception_ QVX_FilterGetSourceFilter(QVX_Filter filter, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    // The filter at the bottom of the chain. With nothing attached that is the filter itself, and
    // the result equals the handle passed in.
    out = HandleOf(&FilterOf(filter).Source());
  });
}

QVX_exception_ QVX_FilterGetName(QVX_Filter filter, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Out(result);
    out = FilterOf(filter).Name();
  });
}

QVX_exception_ QVX_FilterGetDecodeName(QVX_Filter filter, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Out(result);
    out = FilterOf(filter).DecodeName();
  });
}

QVX_exception_ QVX_FilterSize(QVX_Filter filter, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    Filter& f = FilterOf(filter);
    // For an input filter this is the size of the current window, not of all the data left, and
    // asking may make the filter produce its next window. For an output filter it is what Held
    // reports.
    out = f.IsInput() ? f.Ready().size() : f.Held();
  });
}

QVX_exception_ QVX_FilterConsume(QVX_Filter filter, QVX_Size count) {
  return qvx::Call(__func__, {}, [&] {
    Filter& f = FilterOf(filter);
    const std::uint64_t n = Counted(count, "count");
    if (f.IsInput()) f.Ready();  // what Size reports is what may be consumed
    f.Consume(static_cast<std::size_t>(n));
  });
}

QVX_exception_ QVX_FilterCount(QVX_Filter filter, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    out = FilterOf(filter).Count();
  });
}

QVX_exception_ QVX_FilterSetCount(QVX_Filter filter, QVX_Size count, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    // Swaps in the new count and returns the old one. The position, and with it Seek and the
    // stream length, is not affected.
    out = FilterOf(filter).SetCount(count);
  });
}

QVX_exception_ QVX_FilterSetStreamLength(QVX_Filter filter, QVX_Size length) {
  // The length is not put through Counted, because the largest value, a caller's -1, is meaningful
  // here: it lifts the limit.
  return qvx::Call(__func__, {}, [&] { FilterOf(filter).SetStreamLength(length); });
}

QVX_exception_ QVX_FilterFlush(QVX_Filter filter) {
  return qvx::Call(__func__, {}, [&] { FilterOf(filter).Flush(); });
}

QVX_exception_ QVX_FilterFlushAll(QVX_Filter filter) {
  return qvx::Call(__func__, {}, [&] { FilterOf(filter).FlushAll(); });
}

QVX_exception_ QVX_FilterIsInputFilter(QVX_Filter filter, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = FilterOf(filter).IsInput() ? 1 : 0;
  });
}

QVX_exception_ QVX_FilterCanSeek(QVX_Filter filter, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = FilterOf(filter).CanSeek() ? 1 : 0;
  });
}

QVX_exception_ QVX_FilterSeek(QVX_Filter filter, QVX_Ptrdiff offset, int origin) {
  return qvx::Call(__func__, {}, [&] { FilterOf(filter).Seek(Offset(offset), OriginOf(origin)); });
}

QVX_exception_ QVX_FilterTell(QVX_Filter filter, QVX_Ptrdiff* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Ptrdiff& out = Out(result);
    out = static_cast<QVX_Ptrdiff>(FilterOf(filter).Tell());
  });
}

QVX_exception_ QVX_FilterCreateInputIterator(QVX_Filter filter, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    // The result is registered as the caller's own, to be destroyed apart from the filter it came
    // from.
    out = Give(FilterOf(filter).InputIterator());
  });
}

QVX_exception_ QVX_FilterGetFilePath(QVX_Filter filter, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    const std::string path = FilterOf(filter).FilePath();
    std::u16string units;
    if (!qvx::text::Decode(reinterpret_cast<const unsigned char*>(path.data()), path.size(), e_qvx_utf8, units))
      throw Failure{"path is not UTF-8"};
    out = qvx::NewString(std::move(units));
  });
}

QVX_exception_ QVX_FilterWriteToFile(QVX_Filter filter, QVX_UString path, QVX_Bool append) {
  return qvx::Call(__func__, {}, [&] { WriteFile(FilterOf(filter), PathOf(path), append != 0); });
}

// ---- Encoders and mapped files. The encoders consume their input: once
// taken, a refusal releases it. Without an input (the null handle) an
// encoder has nothing attached: a chain to encode a stream's data through.

QVX_exception_ QVX_FilterCreateASCII85Encode(QVX_Filter input, QVX_Int32 line_length, QVX_Size buffer_size,
                                             QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    // The result pointer is checked first, so a null one leaves the input with the caller. The
    // same holds when Take itself refuses the input.
    std::unique_ptr<Filter> taken = input ? Take(input) : nullptr;
    out = Give(ASCII85Encode(std::move(taken), line_length, buffer_size));
  });
}

QVX_exception_ QVX_FilterCreateFlateEncode(QVX_Filter input, QVX_Int32 level, QVX_Size buffer_size,
                                           QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    std::unique_ptr<Filter> taken = input ? Take(input) : nullptr;
    out = Give(FlateEncode(std::move(taken), level, buffer_size));
  });
}

QVX_exception_ QVX_FilterCreateMappedFileFromUString(QVX_UString path, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    out = Give(MappedFile(PathOf(path)));
  });
}

QVX_exception_ QVX_FilterMappedFileFileSize(QVX_Filter filter, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    const Filter& f = FilterOf(filter);
    const std::uint64_t* size = MappedFileSize(f);
    // The size pointer is null for other kinds of filter, which tells a mapped file of 0 bytes
    // from a filter that is none.
    if (!size) throw Failure{std::string(f.Name()) + " is not a mapped file"};
    out = *size;
  });
}

QVX_exception_ QVX_PathCompare(QVX_UString first, QVX_UString second, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const std::string a = PathOf(first), b = PathOf(second);
    struct stat sa {}, sb {};
    // When both paths exist, device and inode decide, so two names joined by a hard or symbolic
    // link count as the same file. If either cannot be examined, the paths are compared as text.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0) {
      out = sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
      return;
    }
    // Tidies the text without looking at the disk: "a/./b/../c/" becomes "a/c". The length test
    // keeps the root "/" from becoming empty. A relative and an absolute path stay different here
    // even if they lead to one place.
    const auto normal = [](const std::string& p) {
      std::string n = std::filesystem::path(p).lexically_normal().string();
      while (n.size() > 1 && n.back() == '/') n.pop_back();
      return n;
    };
    out = normal(a) == normal(b);
  });
}

// ---- Sources, sinks and decoders

QVX_exception_ QVX_FilterCreateMemorySource(const QVX_UChar* bytes, QVX_Size size, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    // Called for its check; the size itself is used unchanged below.
    Counted(size, "size");
    if (bytes == nullptr && size > 0) throw Failure{"null bytes"};
    std::string copy;
    // The source gets its own copy, so the caller may free or change the buffer after the call.
    if (size > 0) copy.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    out = Give(MemorySource(std::move(copy)));
  });
}

QVX_exception_ QVX_FilterCreateMemorySink(QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    out = Give(MemorySink());
  });
}

QVX_exception_ QVX_FilterMemorySinkGetBuffer(QVX_Filter filter, const QVX_UChar** bytes, QVX_Size* size) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_UChar*& data = Out(bytes);
    QVX_Size& length = Out(size);
    const Filter& f = FilterOf(filter);
    const std::string* held = SinkBytes(f);
    if (!held) throw Failure{std::string(f.Name()) + " is not a memory sink"};
    // Points into the sink's own string and is not a copy. It holds until the sink is written to
    // again or destroyed, as a growing string may move its bytes.
    data = reinterpret_cast<const QVX_UChar*>(held->data());
    length = held->size();
  });
}

QVX_exception_ QVX_FilterCreateFileFilter(QVX_UString path, QVX_Int32 mode, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    if (mode < 0 || mode > 2) throw Failure{"unknown file mode " + std::to_string(mode)};
    out = Give(FileFilter(PathOf(path), static_cast<FileMode>(mode)));
  });
}

QVX_exception_ QVX_FilterCreateDecoder(QVX_Obj name, QVX_Obj parms, QVX_Filter input, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    // Unlike for the encoders, an input is required: a null handle fails here. Once taken, the
    // input is released if a later step throws.
    std::unique_ptr<Filter> taken = Take(input);
    const qvx::Node* names = name ? &qvx::NodeOf(name) : nullptr;
    const qvx::Node* params = parms ? &qvx::NodeOf(parms) : nullptr;
    out = Give(DecoderChain(names, params, std::move(taken)));
  });
}

// ---- Filter readers

QVX_exception_ QVX_FilterReaderCreate(QVX_Filter filter, QVX_FilterReader* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_FilterReader& out = Out(result);
    auto reader = std::make_unique<Reader>();
    // Attached before the reader is registered, so a dead filter handle leaves no reader behind. A
    // null handle is fine: a filter can be attached later.
    reader->Attach(filter);
    out = qvx::token::To<QVX_FilterReader>(qvx::Registry::Instance().Add(qvx::Kind::FilterReader, std::move(reader)));
  });
}

QVX_exception_ QVX_FilterReaderDestroy(QVX_FilterReader reader) {
  return qvx::Call(__func__, {}, [&] {
    if (reader == nullptr) return;
    // Ends the reader alone; the filter it worked on stays as it is, at the position reached.
    if (!qvx::Registry::Instance().Release(qvx::token::From(reader), qvx::Kind::FilterReader))
      throw Failure{"invalid filter reader handle"};
  });
}

QVX_exception_ QVX_FilterReaderGet(QVX_FilterReader reader, QVX_Int32* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Int32& out = Out(result);
    Reader& r = ReaderOf(reader);
    std::uint8_t byte = 0;
    // A byte comes back as 0 to 255, so -1 is free to mark the end of the data.
    if (r.Target().Read(&byte, 1) == 1) {
      out = byte;
      ++r.count;
    } else {
      out = -1;
    }
  });
}

QVX_exception_ QVX_FilterReaderPeek(QVX_FilterReader reader, QVX_Int32* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Int32& out = Out(result);
    // Looks at the window without consuming: neither position nor count moves, and the next Get
    // returns the same byte.
    const std::span<const std::uint8_t> ready = ReaderOf(reader).Target().Ready();
    out = ready.empty() ? -1 : ready[0];
  });
}

QVX_exception_ QVX_FilterReaderRead(QVX_FilterReader reader, QVX_UChar* buffer, QVX_Size count, QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    Reader& r = ReaderOf(reader);
    Counted(count, "count");
    if (buffer == nullptr && count > 0) throw Failure{"null buffer"};
    Filter& f = r.Target();
    // The result can be below the request, at the end of the data or when an error follows some
    // bytes; that error then comes with the next call. For a count above zero, 0 means the end.
    const std::size_t got = count ? f.Read(buffer, static_cast<std::size_t>(count)) : 0;
    r.count += got;
    out = got;
  });
}

QVX_exception_ QVX_FilterReaderAttachFilter(QVX_FilterReader reader, QVX_Filter filter) {
  return qvx::Call(__func__, {}, [&] { ReaderOf(reader).Attach(filter); });
}

QVX_exception_ QVX_FilterReaderGetAttachedFilter(QVX_FilterReader reader, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    Reader& r = ReaderOf(reader);
    // Having no filter gives the null handle, while a filter that has been destroyed since is an
    // error from Target.
    out = r.filter ? HandleOf(&r.Target()) : nullptr;
  });
}

QVX_exception_ QVX_FilterReaderSeek(QVX_FilterReader reader, QVX_Ptrdiff offset, int origin) {
  // Moves the filter itself, so others working on the same filter see the new position. The
  // reader's count does not change.
  return qvx::Call(__func__, {}, [&] { ReaderOf(reader).Target().Seek(Offset(offset), OriginOf(origin)); });
}

QVX_exception_ QVX_FilterReaderTell(QVX_FilterReader reader, QVX_Ptrdiff* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Ptrdiff& out = Out(result);
    out = static_cast<QVX_Ptrdiff>(ReaderOf(reader).Target().Tell());
  });
}

QVX_exception_ QVX_FilterReaderCount(QVX_FilterReader reader, QVX_UInt64* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UInt64& out = Out(result);
    out = ReaderOf(reader).count;
  });
}

QVX_exception_ QVX_FilterReaderFlush(QVX_FilterReader reader) {
  // A reader holds back no data, so there is nothing to flush; the call just checks the handle.
  return qvx::Call(__func__, {}, [&] { ReaderOf(reader); });
}

QVX_exception_ QVX_FilterReaderFlushAll(QVX_FilterReader reader) {
  return qvx::Call(__func__, {}, [&] { ReaderOf(reader); });
}

// ---- Filter writers

QVX_exception_ QVX_FilterWriterCreate(QVX_Filter filter, QVX_FilterWriter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_FilterWriter& out = Out(result);
    auto writer = std::make_unique<Writer>();
    writer->Attach(filter);
    out = qvx::token::To<QVX_FilterWriter>(qvx::Registry::Instance().Add(qvx::Kind::FilterWriter, std::move(writer)));
  });
}

QVX_exception_ QVX_FilterWriterDestroy(QVX_FilterWriter writer) {
  return qvx::Call(__func__, {}, [&] {
    if (writer == nullptr) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(writer), qvx::Kind::FilterWriter))
      throw Failure{"invalid filter writer handle"};
  });
}

QVX_exception_ QVX_FilterWriterWriteUChar(QVX_FilterWriter writer, QVX_UChar value) {
  return WriteValue(__func__, writer, value);
}
QVX_exception_ QVX_FilterWriterWriteInt16(QVX_FilterWriter writer, QVX_Int16 value) {
  return WriteValue(__func__, writer, value);
}
QVX_exception_ QVX_FilterWriterWriteUInt16(QVX_FilterWriter writer, QVX_UInt16 value) {
  return WriteValue(__func__, writer, value);
}
QVX_exception_ QVX_FilterWriterWriteInt32(QVX_FilterWriter writer, QVX_Int32 value) {
  return WriteValue(__func__, writer, value);
}
QVX_exception_ QVX_FilterWriterWriteUInt32(QVX_FilterWriter writer, QVX_UInt32 value) {
  return WriteValue(__func__, writer, value);
}
QVX_exception_ QVX_FilterWriterWriteInt64(QVX_FilterWriter writer, QVX_Int64 value) {
  return WriteValue(__func__, writer, value);
}
QVX_exception_ QVX_FilterWriterWriteUInt64(QVX_FilterWriter writer, QVX_UInt64 value) {
  return WriteValue(__func__, writer, value);
}

QVX_exception_ QVX_FilterWriterWriteString(QVX_FilterWriter writer, const char* text) {
  return qvx::Call(__func__, {LogText(text)}, [&] { WriteText(WriterOf(writer), text); });
}

QVX_exception_ QVX_FilterWriterWriteFilter(QVX_FilterWriter writer, QVX_FilterReader reader) {
  return qvx::Call(__func__, {}, [&] {
    Writer& w = WriterOf(writer);
    Reader& r = ReaderOf(reader);
    Filter& to = w.Target();
    Filter& from = r.Target();
    // Without this, the same filter would be refused below for its direction, with a message that
    // does not tell the cause.
    if (&to == &from) throw Failure{"a filter cannot be copied into itself"};
    // Copies window by window until the source ends. Each window is written before it is consumed,
    // and both counts follow, so after a failed write the window is still in the source and the
    // counts show what was copied.
    for (std::span<const std::uint8_t> ready = from.Ready(); !ready.empty(); ready = from.Ready()) {
      to.Write(ready);
      from.Consume(ready.size());
      r.count += ready.size();
      w.count += ready.size();
    }
  });
}

QVX_exception_ QVX_FilterWriterWriteLine(QVX_FilterWriter writer, const char* line, QVX_Int8 line_end) {
  return qvx::Call(__func__, {LogText(line)}, [&] {
    Writer& w = WriterOf(writer);
    WriteText(w, line);
    // Zero means no line end. Otherwise exactly one byte follows the text: "hi" with 10 writes 3
    // bytes. The text is written and counted first, so it stays counted if this second write
    // fails.
    if (line_end != 0) {
      const auto end = static_cast<std::uint8_t>(line_end);
      w.Target().Write(&end, 1);
      ++w.count;
    }
  });
}

QVX_exception_ QVX_FilterWriterWriteBuffer(QVX_FilterWriter writer, const char* buffer, QVX_Size size,
                                           QVX_Size* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Size& out = Out(result);
    Writer& w = WriterOf(writer);
    Counted(size, "size");
    if (buffer == nullptr && size > 0) throw Failure{"null buffer"};
    // A size of 0 may come with a null buffer, as Write returns before it looks at the data, but
    // the writer still needs a live output filter.
    w.Target().Write(reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(size));
    w.count += size;
    out = size;
  });
}

QVX_exception_ QVX_FilterWriterAttachFilter(QVX_FilterWriter writer, QVX_Filter filter) {
  return qvx::Call(__func__, {}, [&] { WriterOf(writer).Attach(filter); });
}

QVX_exception_ QVX_FilterWriterGetAttachedFilter(QVX_FilterWriter writer, QVX_Filter* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Filter& out = Out(result);
    Writer& w = WriterOf(writer);
    out = w.filter ? HandleOf(&w.Target()) : nullptr;
  });
}

QVX_exception_ QVX_FilterWriterSeek(QVX_FilterWriter writer, QVX_Ptrdiff offset, int origin) {
  return qvx::Call(__func__, {}, [&] { WriterOf(writer).Target().Seek(Offset(offset), OriginOf(origin)); });
}

QVX_exception_ QVX_FilterWriterTell(QVX_FilterWriter writer, QVX_Ptrdiff* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Ptrdiff& out = Out(result);
    out = static_cast<QVX_Ptrdiff>(WriterOf(writer).Target().Tell());
  });
}

QVX_exception_ QVX_FilterWriterCount(QVX_FilterWriter writer, QVX_UInt64* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UInt64& out = Out(result);
    // Works without a filter attached, since the count is the writer's own; attaching a filter,
    // even the same one, sets it back to 0.
    out = WriterOf(writer).count;
  });
}

QVX_exception_ QVX_FilterWriterFlush(QVX_FilterWriter writer) {
  // Unlike a reader's flush, this needs an attached filter and fails without one. If that filter
  // is an input filter, nothing happens.
  return qvx::Call(__func__, {}, [&] { WriterOf(writer).Target().Flush(); });
}

QVX_exception_ QVX_FilterWriterFlushAll(QVX_FilterWriter writer) {
  return qvx::Call(__func__, {}, [&] { WriterOf(writer).Target().FlushAll(); });
}

}  // extern "C"
