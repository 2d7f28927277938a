// The core's filters as the rest of the library uses them: pull sources and
// push sinks, the codecs between them, decoder chains built from a stream's
// /Filter and /DecodeParms, and the handles that carry filters across the
// flat interface (QVX_filters.h states what callers see).
//
// Ownership
//  - A filter is a C++ object with exactly one owner, which holds it in a
//    std::unique_ptr: the caller of the flat interface (through the filter's
//    handle, see Give and Take), the codec it is attached to (a codec owns
//    its attached filter), or a library object that keeps it (a document
//    keeping a stream's chain, a stream object keeping its data's source).
//    Destroying a filter destroys everything attached to it.
//  - A filter has at most one handle (Kind::Filter), made the first time one
//    is asked for and kept for the filter's life; the handle dies with the
//    filter, so a handle of a filter that is gone reads as invalid.
//  - Give(f) hands f to the caller, who then owns it through the handle
//    (QVX_FilterDestroy releases it). Take(h) takes a filter the caller owns
//    back out of its handle, for a consumer; the handle stays a view of the
//    filter for as long as the new owner keeps it. HandleOf(f) gives a view
//    handle of a filter that someone else owns: the caller may use it but
//    not destroy it.
//  - A consumer that fails destroys what it took (let the unique_ptr go);
//    an attach checks everything before it takes the filter.
//
// Direction: a source (memory, file, mapped file) is an input filter; a
// sink (memory, file) an output filter; a codec reads from its attached
// filter when that is an input filter and writes into it otherwise.
//
// Every operation throws Failure (Call.h) with a message for its caller.
#ifndef QVX_CORE_FILTERS_H
#define QVX_CORE_FILTERS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Handles.h"
#include "QVX.h"

namespace qvx {
class Node;
}

namespace qvx::filters {

enum class Origin : int { Begin = 0, Current = 1, End = 2 };

class Filter {
 public:
  Filter() = default;
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;
  // Releases the filter's handle; attached filters go with it.
  virtual ~Filter();

  // ---- What the filter is
  // The filter's name (QVX_FilterGetName): a codec's PDF filter name.
  virtual const char* Name() const = 0;
  // The decoder undoing an encoder's data; null for the others.
  virtual const char* DecodeName() const { return nullptr; }
  virtual bool IsInput() const = 0;
  virtual bool CanSeek() const { return false; }
  // The file of a file filter or a mapped file, as UTF-8; empty otherwise.
  virtual std::string FilePath() const { return {}; }

  // ---- The chain
  Filter* Attached() const { return attached_.get(); }
  // The filter at the far end of the chain (this one when nothing is attached).
  Filter& Source();
  // Attaches a filter to a codec that has none. Refuses (changing nothing,
  // `filter` left with the caller) a filter that takes none, a codec that
  // has one, and a filter whose chain holds this one.
  void Attach(std::unique_ptr<Filter>& filter);
  // The attached filter, detached; null when there is none.
  std::unique_ptr<Filter> ReleaseAttached();

  // ---- Reading (input filters)
  // The bytes ready now, read when none are; empty at the end of the data.
  // Valid until the next operation on the filter.
  std::span<const std::uint8_t> Ready();
  void Consume(std::size_t count);
  // Reads up to count bytes; fewer only at the end of the data.
  std::size_t Read(std::uint8_t* out, std::size_t count);

  // ---- Writing (output filters)
  void Write(const std::uint8_t* data, std::size_t count);
  void Write(std::span<const std::uint8_t> data) { Write(data.data(), data.size()); }
  // Passes held bytes on; FlushAll also ends the data (encoders write their end).
  void Flush();
  void FlushAll();
  // Output filters: bytes held and not passed on.
  virtual std::size_t Held() const { return 0; }

  // ---- Counts and positions
  std::uint64_t Count() const { return count_; }
  std::uint64_t SetCount(std::uint64_t count);  // gives back the count before
  std::int64_t Tell() const { return position_; }
  void Seek(std::int64_t offset, Origin origin);
  // An input filter's data ends at this position.
  void SetStreamLength(std::uint64_t length);
  // A new input filter reading this filter's data from its start.
  virtual std::unique_ptr<Filter> InputIterator() const = 0;

  // The filter's handle (for the registry; see HandleOf).
  std::uint64_t token() const { return token_; }

 protected:
  // Input filters: the next bytes from position_ on, valid until the next
  // call of Produce, ProduceInto or Reposition; empty at the end.
  virtual std::span<const std::uint8_t> Produce();
  // Input filters that fill a read of `count` bytes straight into the
  // caller's buffer say so here, and produce up to count bytes into out
  // (0 at the end).
  virtual bool FillsDirectly(std::size_t) const { return false; }
  virtual std::size_t ProduceInto(std::uint8_t* out, std::size_t count);
  // Output filters: takes count bytes written at position_.
  virtual void Accept(const std::uint8_t* data, std::size_t count);
  // Output filters: Flush (end false) or FlushAll (end true).
  virtual void PassOn(bool end);
  // Seekable filters: the length of their data, and moving to a position.
  virtual std::uint64_t Length() const { return 0; }
  virtual void Reposition(std::uint64_t position);
  // Codecs take an attached filter: they check it and start afresh over it.
  virtual bool TakesAttached() const { return false; }
  virtual void Attaching(const Filter& filter);

  std::unique_ptr<Filter> attached_;
  std::int64_t position_ = 0;

 private:
  friend std::uint64_t MakeToken(Filter& filter);
  std::span<const std::uint8_t> Visible() const;
  void ReadInto(std::uint8_t* out, std::size_t count, std::size_t& done);

  std::span<const std::uint8_t> window_;  // produced, not yet consumed
  std::uint64_t count_ = 0;
  std::uint64_t limit_ = UINT64_MAX;      // SetStreamLength
  std::uint64_t token_ = 0;
};

// ---- Sources and sinks

// An input filter over bytes it owns (shared with its input iterators).
std::unique_ptr<Filter> MemorySource(std::string bytes);
std::unique_ptr<Filter> MemorySource(std::shared_ptr<const std::string> bytes);
// An output filter collecting the bytes written into it.
std::unique_ptr<Filter> MemorySink();
// The bytes a memory sink holds; null when the filter is no memory sink.
const std::string* SinkBytes(const Filter& filter);
// The sink's bytes, taken out of it (it is empty afterwards); throws
// Failure when the filter is no memory sink.
std::string TakeSinkBytes(Filter& filter);

enum class FileMode { Read = 0, Write = 1, Append = 2 };
// A file read, written (made or emptied first) or appended to. The path is UTF-8.
std::unique_ptr<Filter> FileFilter(const std::string& path, FileMode mode);
// A regular file mapped into memory, read-only.
std::unique_ptr<Filter> MappedFile(const std::string& path);
// The mapped file's size; null when the filter is no mapped file.
const std::uint64_t* MappedFileSize(const Filter& filter);

// ---- Codecs

// The decode parameters of one filter of a chain, as a stream's
// /DecodeParms dictionary gives them.
struct DecodeParams {
  int predictor = 1;
  int colors = 1;
  int bits_per_component = 8;
  int columns = 1;
  int early_change = 1;
  // DCTDecode: /ColorTransform (-1 when absent: as the JPEG's markers say).
  int color_transform = -1;
  // CCITTFaxDecode: /K, /Columns (1728 when absent), /Rows, /BlackIs1,
  // /EncodedByteAlign.
  bool columns_given = false;
  int k = 0;
  int rows = 0;
  bool black_is_1 = false;
  bool encoded_byte_align = false;
};

// Encoders over an input filter (reading it) or an output filter (writing
// into it), which they own, or over nothing (null): a chain to encode a
// stream's data through, or to attach a filter to later. level: -1 to 9 (-1 the library's default);
// line_length: 0 for one line; buffer_size: the encoder's buffer, taken
// between 64 bytes and 1 MiB. Throw Failure for values outside.
std::unique_ptr<Filter> FlateEncode(std::unique_ptr<Filter> attached, int level, std::size_t buffer_size = 256);
std::unique_ptr<Filter> ASCII85Encode(std::unique_ptr<Filter> attached, int line_length = 72,
                                      std::size_t buffer_size = 256);

// One decoder by its PDF name (the abbreviations of inline images too:
// Fl, LZW, AHx, A85, RL, DCT, CCF) over `attached`. DCTDecode, JPXDecode and
// CCITTFaxDecode decode the whole data at its end (ImageCodecs.h), at most
// 1 GiB of samples; JBIG2Decode is not decoded. Throws Failure for a filter this
// library does not decode and for parameters outside what it supports.
std::unique_ptr<Filter> Decoder(const std::string& name, const DecodeParams& params,
                                std::unique_ptr<Filter> attached);
// Whether Decoder knows the name.
bool Decodes(const std::string& name);
// The chain that decodes a stream: `filter` is its /Filter (a name, an
// array of names, or null / absent for none), `parms` its /DecodeParms (a
// dictionary, an array of dictionaries and nulls, or null / absent). With
// no filter the source itself comes back.
std::unique_ptr<Filter> DecoderChain(const Node* filter, const Node* parms, std::unique_ptr<Filter> source);
// The parameters in a /DecodeParms dictionary (defaults for null / absent).
DecodeParams ParamsOf(const Node* dict);

// ---- Whole data

// Everything an input filter delivers from its position to the end of its
// data (consuming it), or the bytes a memory sink holds. Throws Failure for
// other output filters and for bad data.
std::string DataOf(Filter& filter);
// Everything an input filter delivers from its position on, each byte also
// added to *counted when that is given.
std::string ReadRest(Filter& filter, std::uint64_t* counted);
// Everything a filter reader still delivers, to the end of its filter's
// data, counted as read through the reader.
std::string ReadToEnd(QVX_FilterReader reader);
// Writes bytes into a filter writer's filter, counted as written through it.
void WriteThrough(QVX_FilterWriter writer, std::string_view bytes);

// ---- Encoding a stream's data through a chain
// A chain to encode through is made of encoders only (filters with a
// DecodeName), nothing attached to the last one.

// Throws Failure naming the first filter of the chain that is no encoder.
void RequireEncoders(const Filter& chain);
struct Encoded {
  std::string bytes;
  // The decoders that undo it, first applied first: the stream's /Filter.
  std::vector<std::string> filters;
};
// Encodes the data of the input filter `data` through `chain`, taking both;
// throws Failure (destroying both) for a chain that RequireEncoders refuses.
Encoded EncodeThrough(std::unique_ptr<Filter> chain, std::unique_ptr<Filter> data);

// ---- Handles

// Hands the filter to the caller of the flat interface.
QVX_Filter Give(std::unique_ptr<Filter> filter);
// A view handle of a filter that someone else owns; null for null.
QVX_Filter HandleOf(Filter* filter);
// The filter behind a handle. Throws Failure "null filter" or "invalid
// filter handle" (a filter that is gone, garbage, another kind).
Filter& FilterOf(QVX_Filter handle);
// Takes a filter the caller owns out of its handle. Throws Failure for the
// null handle, an invalid one, and a filter that belongs to another owner.
std::unique_ptr<Filter> Take(QVX_Filter handle);
// Whether the caller owns the filter behind a live handle.
bool CallerOwns(QVX_Filter handle);

// The library-wide default Flate level (QVX_VelmoraSetDefaultFlateCompressionLevel).
QVX_Int32 DefaultFlateLevel();

}  // namespace qvx::filters

#endif
