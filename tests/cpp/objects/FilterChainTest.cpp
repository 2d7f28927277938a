// Filters as objects behind handles: who owns them, chains and their views,
// counts and positions, files and mapped files, readers and writers.
#include "FilterSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace filtertest {
namespace {

// Drives filters through their C handles and checks who may destroy what, how chains are joined
// and taken apart, and how positions, counts and files respond. The small functions turn a call
// and its out-parameter into one value to compare, with errors shown as message text; two scope
// classes release string handles and temporary files. Building an encoder over a filter moves that
// filter into the encoder's chain, so the tests destroy just the outermost filter. Readers and
// writers are handles of their own, released separately, and they do not keep a filter alive.
std::string Name(QVX_Filter f) {
  const char* name = nullptr;
  QVX_exception_ e = QVX_FilterGetName(f, &name);
  return e ? Message(e) : name ? name : "<null>";
}

// A filter that has no decode name succeeds with a null pointer, shown as "<null>", so that
// outcome stays distinct from both an error and a real name.
std::string DecodeName(QVX_Filter f) {
  const char* name = nullptr;
  QVX_exception_ e = QVX_FilterGetDecodeName(f, &name);
  return e ? Message(e) : name ? name : "<null>";
}

// On success the new encoder owns `input`, so the caller destroys the returned handle and not the
// one passed in. A null `input` is allowed and gives an encoder with nothing attached. EXPECT is
// used because ASSERT works only in functions that return void.
QVX_Filter Flate(QVX_Filter input) {
  QVX_Filter f = nullptr;
  EXPECT_EQ(Message(QVX_FilterCreateFlateEncode(input, 6, 256, &f)), "<ok>");
  return f;
}

// The returned handle is borrowed: the chain of `f` still owns it, and destroying it is refused.
// Null with success means that nothing is attached.
QVX_Filter Attached(QVX_Filter f) {
  QVX_Filter a = nullptr;
  EXPECT_EQ(Message(QVX_FilterGetAttachedFilter(f, &a)), "<ok>");
  return a;
}

// Meant for filters that must have a size, since an error here fails the test. Expected refusals
// call QVX_FilterSize directly and compare the message.
QVX_Size Size(QVX_Filter f) {
  QVX_Size n = 0;
  EXPECT_EQ(Message(QVX_FilterSize(f, &n)), "<ok>");
  return n;
}

// Starts at -1, which is no valid position, so a call that succeeds without storing a result
// cannot pass for position 0.
QVX_Ptrdiff Tell(QVX_Filter f) {
  QVX_Ptrdiff p = -1;
  EXPECT_EQ(Message(QVX_FilterTell(f, &p)), "<ok>");
  return p;
}

// A string handle, released at the end of the scope.
class Text {
 public:
  // Passes the length explicitly, so a zero character inside the text survives: "a\0b" with length
  // 3 reaches the library as three characters, which the refused paths of the mapped file test
  // rely on.
  explicit Text(const std::string& utf8) {
    QVX_UStringCreateFromCharString(utf8.data(), static_cast<int>(utf8.size()), e_qvx_utf8, &s_);
  }
  ~Text() { QVX_UStringDestroy(s_); }
  // Lends the handle; this object still destroys it, so callers must not.
  QVX_UString get() const { return s_; }

 private:
  QVX_UString s_ = nullptr;
};

// A directory of the test's own, removed with its files afterwards.
class Scratch {
 public:
  Scratch() {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/vlm-filters-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  // Removes whatever a test left behind, including a pipe or a symbolic link; rm deletes the link
  // itself and does not follow it.
  ~Scratch() { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // The stream is a temporary that closes at the end of its statement, so the bytes are in the
  // file before the path is returned. Existing content is replaced, and empty `bytes` still create
  // the file.
  std::string Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string dir_;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Chains : public FilterTest {};

TEST_F(Chains, NamesTellWhatEachFilterIs) {
  QVX_Filter source = Source("abc");
  QVX_Filter sink = Sink();
  EXPECT_EQ(Name(source), "MemorySource");
  EXPECT_EQ(DecodeName(source), "<null>");
  EXPECT_EQ(Name(sink), "MemorySink");
  QVX_Filter a85 = nullptr;
  // Ownership nests from the inside out: Flate takes the source, then the ASCII85 encoder takes
  // Flate. The one destroy of `a85` at the end therefore releases three filters.
  QVX_FilterCreateASCII85Encode(Flate(source), 72, 256, &a85);
  EXPECT_EQ(Name(a85), "ASCII85Encode");
  EXPECT_EQ(DecodeName(a85), "ASCII85Decode");
  EXPECT_EQ(Name(Attached(a85)), "FlateEncode");
  EXPECT_EQ(DecodeName(Attached(a85)), "FlateDecode");
  QVX_Filter bottom = nullptr;
  ASSERT_EQ(Message(QVX_FilterGetSourceFilter(a85, &bottom)), "<ok>");
  EXPECT_EQ(bottom, source) << "a filter keeps its handle in a chain";
  // A filter with nothing beneath it is its own source filter, while its attached filter is null.
  // Code that walks a chain has to tell these two answers apart.
  QVX_Filter self = nullptr;
  QVX_FilterGetSourceFilter(source, &self);
  EXPECT_EQ(self, source);
  EXPECT_EQ(Attached(source), nullptr);
  QVX_FilterDestroy(a85);
  QVX_FilterDestroy(sink);
}

TEST_F(Chains, TheCallerReleasesWhatItOwnsAndOnlyThat) {
  EXPECT_EQ(Message(QVX_FilterDestroy(nullptr)), "<ok>");
  // Counts are compared with this starting value, so filter handles that are already alive
  // elsewhere do not disturb the result.
  const long long live = QVX_TestLiveHandles("Filter");
  QVX_Filter source = Source("data");
  QVX_Filter encoder = Flate(source);
  EXPECT_EQ(QVX_TestLiveHandles("Filter"), live + 2);

  // A consumed filter stays usable through its handle while the chain keeps it.
  EXPECT_EQ(Size(source), 4u);
  EXPECT_EQ(Message(QVX_FilterDestroy(source)),
            "QVX_FilterDestroy: the MemorySource filter belongs to another filter or to the library, not to the caller");
  EXPECT_EQ(Size(source), 4u) << "a refused destroy changes nothing";

  // The chain goes with its owner's handle; every handle of it is invalid after.
  EXPECT_EQ(Message(QVX_FilterDestroy(encoder)), "<ok>");
  EXPECT_EQ(QVX_TestLiveHandles("Filter"), live);
  // Only the encoder was destroyed, yet both handles must be refused with an error, because the
  // source went with its chain.
  for (QVX_Filter gone : {source, encoder}) {
    QVX_Size n = 0;
    EXPECT_EQ(Message(QVX_FilterSize(gone, &n)), "QVX_FilterSize: invalid filter handle (the filter is gone)");
    EXPECT_EQ(Message(QVX_FilterDestroy(gone)), "QVX_FilterDestroy: invalid filter handle (the filter is gone)");
  }
  // A value that is no filter handle gets the same answer as a handle whose filter has gone, so
  // the message alone does not tell the two apart.
  QVX_Filter garbage = reinterpret_cast<QVX_Filter>(static_cast<std::uintptr_t>(0x1234));
  EXPECT_EQ(Message(QVX_FilterDestroy(garbage)), "QVX_FilterDestroy: invalid filter handle (the filter is gone)");
  // A consumer refuses a filter it would have to take from a chain.
  QVX_Filter inner = Source("x");
  QVX_Filter outer = Flate(inner);
  QVX_Filter taken = nullptr;
  // `inner` already belongs to `outer`. If a second encoder could take it, two chains would own
  // one filter; the refusal must also leave its single byte readable.
  EXPECT_EQ(Message(QVX_FilterCreateFlateEncode(inner, 6, 256, &taken)),
            "QVX_FilterCreateFlateEncode: the MemorySource filter belongs to another filter or to the library, not "
            "to the caller");
  EXPECT_EQ(Size(inner), 1u);
  QVX_FilterDestroy(outer);
}

TEST_F(Chains, AttachingChecksFirstAndLeavesARefusedFilterWithTheCaller) {
  QVX_Filter encoder = Flate(Source("first"));
  QVX_Filter released = nullptr;
  // Releasing splits the chain in two: `released` is the caller's to destroy or attach again, and
  // the encoder lives on with an empty slot.
  ASSERT_EQ(Message(QVX_FilterReleaseAttachedFilter(encoder, &released)), "<ok>");
  EXPECT_EQ(Name(released), "MemorySource");
  EXPECT_EQ(Attached(encoder), nullptr);
  QVX_Size n = 0;
  EXPECT_EQ(Message(QVX_FilterSize(encoder, &n)), "QVX_FilterSize: FlateEncode has no attached filter");
  // The non-null start value proves that the call stores null. Releasing from an encoder with
  // nothing attached is a success, not an error.
  QVX_Filter none = reinterpret_cast<QVX_Filter>(1);
  ASSERT_EQ(Message(QVX_FilterReleaseAttachedFilter(encoder, &none)), "<ok>");
  EXPECT_EQ(none, nullptr);

  struct Case {
    QVX_Filter target, attach;
    const char* message;
  };
  QVX_Filter plain = Source("plain");
  QVX_Filter loop = Flate(encoder);  // the encoder now belongs to `loop`
  // Each row trips one check. A source has no slot; the slot of `loop` holds the encoder; putting
  // `loop` under the encoder would give loop, encoder, loop. The last row would be a loop too, but
  // ownership is reported first, as the encoder belongs to `loop`. The second and third rows also
  // show that a target may be the owner of a chain or a member of one.
  const std::vector<Case> refused = {
      {plain, released, "QVX_FilterAttachFilter: MemorySource takes no attached filter"},
      {loop, released, "QVX_FilterAttachFilter: FlateEncode has an attached filter already; release it first"},
      {encoder, loop, "QVX_FilterAttachFilter: attaching the filter would make its chain a loop"},
      {encoder, encoder,
       "QVX_FilterAttachFilter: the filter to attach belongs to another filter or to the library, not to the caller"},
  };
  // Nothing may change in this loop: the rows share the same filters, and the attach after it
  // works only if `released` is still the caller's and the encoder's slot is still empty.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Message(QVX_FilterAttachFilter(c.target, c.attach)), c.message);
  }
  // Still the caller's: it can be attached where it fits, once.
  ASSERT_EQ(Message(QVX_FilterAttachFilter(encoder, released)), "<ok>");
  EXPECT_EQ(Attached(encoder), released);
  EXPECT_EQ(Message(QVX_FilterDestroy(released)),
            "QVX_FilterDestroy: the MemorySource filter belongs to another filter or to the library, not to the caller");
  // The encoder encodes its new input from its start.
  QVX_Filter copy = nullptr;
  // `loop` is Flate over Flate over "first", so the iterator yields data compressed twice, and two
  // decoders are needed to undo it. Each decoder takes the filter below it, so destroying `twice`
  // releases the copy as well, while `loop` is a separate chain with its own destroy.
  ASSERT_EQ(Message(QVX_FilterCreateInputIterator(loop, &copy)), "<ok>");
  QVX_Filter decoded = nullptr;
  QVX_Obj name = nullptr;
  QVX_ObjSet set = nullptr;
  // The name object lives in this set, so the set has to outlast both calls that create a decoder
  // from it.
  QVX_ObjSetCreate(&set);
  QVX_ObjSetCreateName(set, "FlateDecode", &name);
  ASSERT_EQ(Message(QVX_FilterCreateDecoder(name, nullptr, copy, &decoded)), "<ok>");
  QVX_Filter twice = nullptr;
  QVX_FilterCreateDecoder(name, nullptr, decoded, &twice);
  EXPECT_EQ(ReadAll(twice, 100), "first");
  QVX_ObjSetDestroy(set);
  QVX_FilterDestroy(twice);
  QVX_FilterDestroy(loop);
  QVX_FilterDestroy(plain);
}

TEST_F(Chains, AnEncoderMadeOverNothingTakesItsFilterLater) {
  // Over the null handle: nothing attached yet (a chain to encode through).
  QVX_Filter outer = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateASCII85Encode(Flate(nullptr), 72, 256, &outer)), "<ok>");
  QVX_Filter inner = Attached(outer);
  EXPECT_EQ(Name(inner), "FlateEncode");
  EXPECT_EQ(Attached(inner), nullptr);
  QVX_Size n = 0;
  // The call is made on the ASCII85 encoder, but the message names the filter in the chain that
  // lacks its input.
  EXPECT_EQ(Message(QVX_FilterSize(outer, &n)), "QVX_FilterSize: FlateEncode has no attached filter");
  // A refused setting still fails; nothing was handed over.
  QVX_Filter refused = nullptr;
  EXPECT_EQ(Message(QVX_FilterCreateFlateEncode(nullptr, 10, 256, &refused)),
            "QVX_FilterCreateFlateEncode: compression level 10 is outside -1 to 9");
  // Attaches in the middle of a chain: `inner` belongs to `outer`, and only the filter being
  // attached has to be the caller's. The source then goes with `outer`.
  ASSERT_EQ(Message(QVX_FilterAttachFilter(inner, Source("abc"))), "<ok>");
  QVX_FilterReader reader = nullptr;
  QVX_FilterReaderCreate(outer, &reader);
  QVX_UChar out[64];
  QVX_Size got = 0;
  ASSERT_EQ(Message(QVX_FilterReaderRead(reader, out, sizeof out, &got)), "<ok>");
  EXPECT_GT(got, 0u);
  // "~>" is the end marker of ASCII85. Finding it in the last two bytes shows that the encoder
  // finished and that its whole output fitted in the buffer.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out) + got - 2, 2), "~>");
  QVX_FilterReaderDestroy(reader);
  QVX_FilterDestroy(outer);
}

TEST_F(Chains, AnInputIteratorReadsTheSameDataFromItsStart) {
  const std::string data = Sample(10000, 12);
  QVX_Filter encoder = Flate(Source(data));
  QVX_FilterReader reader = nullptr;
  QVX_FilterReaderCreate(encoder, &reader);
  std::vector<QVX_UChar> some(300);
  QVX_Size got = 0;
  // Takes the first 300 encoded bytes before the iterator is made, so the iterator is created from
  // an encoder that is already partly read.
  ASSERT_EQ(Message(QVX_FilterReaderRead(reader, some.data(), some.size(), &got)), "<ok>");
  QVX_Filter again = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateInputIterator(encoder, &again)), "<ok>");
  const std::string whole = ReadAll(again, 999);
  // The iterator starts at byte 0 and has a position of its own. Its first 300 bytes repeat what
  // the reader took, and the rest must equal what the encoder still has to give, so reading one
  // does not move the other.
  EXPECT_EQ(whole.substr(0, 300), std::string(some.begin(), some.end()));
  EXPECT_EQ(whole.substr(300), ReadAll(encoder, 999)) << "the first reading goes on where it stood";
  QVX_FilterReaderDestroy(reader);

  // A memory sink's iterator reads what it holds; an output codec has none.
  QVX_Filter sink = Sink();
  QVX_FilterWriter writer = nullptr;
  QVX_FilterWriterCreate(sink, &writer);
  QVX_FilterWriterWriteString(writer, "held");
  QVX_Filter held = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateInputIterator(sink, &held)), "<ok>");
  EXPECT_EQ(ReadAll(held, 10), "held");
  // The same encoder works in either direction, decided by what it sits on: over a source it is
  // read, over a sink it is written. It takes the sink here, which is why the cleanup list has
  // `out` but not `sink`.
  QVX_Filter out = Flate(sink);
  QVX_Filter none = nullptr;
  EXPECT_EQ(Message(QVX_FilterCreateInputIterator(out, &none)),
            "QVX_FilterCreateInputIterator: FlateEncode writes into its attached filter: read what that holds");
  QVX_FilterWriterDestroy(writer);
  for (QVX_Filter f : {encoder, again, held, out}) QVX_FilterDestroy(f);
}

TEST_F(Chains, SizeConsumeAndCountsAreBytesReadyTakenAndPassed) {
  QVX_Filter source = Source("0123456789");
  EXPECT_EQ(Size(source), 10u);
  ASSERT_EQ(Message(QVX_FilterConsume(source, 4)), "<ok>");
  EXPECT_EQ(Size(source), 6u);
  // Consuming is all or nothing. The count of 4 checked below shows that neither refused call took
  // a byte.
  EXPECT_EQ(Message(QVX_FilterConsume(source, 7)), "QVX_FilterConsume: cannot consume 7 bytes: 6 are ready");
  // A negative number forced through the size type is reported as a negative count and not as too
  // many bytes.
  EXPECT_EQ(Message(QVX_FilterConsume(source, static_cast<QVX_Size>(-2))), "QVX_FilterConsume: count -2 is negative");
  QVX_Size count = 0, before = 0;
  QVX_FilterCount(source, &count);
  EXPECT_EQ(count, 4u);
  // Setting the count changes the tally but not the position. After 4 bytes and then 1 more the
  // filter stands at byte 5, although its count says 101.
  ASSERT_EQ(Message(QVX_FilterSetCount(source, 100, &before)), "<ok>");
  EXPECT_EQ(before, 4u);
  ASSERT_EQ(Message(QVX_FilterConsume(source, 1)), "<ok>");
  QVX_FilterCount(source, &count);
  EXPECT_EQ(count, 101u);
  // The stream length ends the data at a position.
  ASSERT_EQ(Message(QVX_FilterSetStreamLength(source, 8)), "<ok>");
  EXPECT_EQ(Size(source), 3u);
  EXPECT_EQ(ReadAll(source, 100), "567");
  // A length beyond the data is accepted, and the data still ends at its own tenth byte.
  ASSERT_EQ(Message(QVX_FilterSetStreamLength(source, 100)), "<ok>");
  EXPECT_EQ(ReadAll(source, 100), "89") << "a longer length shows the rest again";

  // An output filter's size is what it holds; it is not consumed.
  QVX_Filter sink = Sink();
  QVX_FilterWriter writer = nullptr;
  QVX_FilterWriterCreate(sink, &writer);
  QVX_FilterWriterWriteString(writer, "abc");
  EXPECT_EQ(Size(sink), 3u);
  QVX_FilterCount(sink, &count);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(Message(QVX_FilterConsume(sink, 1)),
            "QVX_FilterConsume: MemorySink is an output filter: data goes in through a filter writer");
  EXPECT_EQ(Message(QVX_FilterSetStreamLength(sink, 1)),
            "QVX_FilterSetStreamLength: MemorySink is an output filter: only input filters have a stream length");
  // Starts at 2, which is neither answer, so the check fails if the call stores nothing.
  QVX_Bool input = 2;
  QVX_FilterIsInputFilter(sink, &input);
  EXPECT_EQ(input, 0);
  QVX_FilterIsInputFilter(source, &input);
  EXPECT_EQ(input, 1);
  EXPECT_EQ(Message(QVX_FilterFlush(source)), "<ok>") << "flushing an input filter does nothing";
  QVX_FilterWriterDestroy(writer);
  QVX_FilterDestroy(sink);
  QVX_FilterDestroy(source);
}

TEST_F(Chains, SeekingMovesWithinTheDataAndOnlyThere) {
  QVX_Filter source = Source("0123456789");
  struct Case {
    QVX_Ptrdiff offset;
    int origin;
    QVX_Ptrdiff expected;  // -1: refused
  };
  // The rows run in order on one filter, so an offset from the current position depends on the row
  // before: 3, then 3 + 2 = 5, 10 - 1 = 9, the end itself at 10, and 10 - 10 = 0. Position 10 is
  // allowed but 11 is not. INT64_MAX from the end would overflow if simply added to 10, and must
  // be refused instead of wrapping round.
  const std::vector<Case> cases = {
      {3, e_qvx_begin, 3}, {2, e_qvx_cur, 5}, {-1, e_qvx_end, 9}, {0, e_qvx_end, 10}, {-10, e_qvx_cur, 0},
      {-1, e_qvx_begin, -1}, {11, e_qvx_begin, -1}, {1, e_qvx_end, -1}, {INT64_MIN, e_qvx_end, -1},
      {INT64_MAX, e_qvx_end, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " from " + std::to_string(c.origin));
    // Kept to show that a refused seek leaves the position where it was.
    const QVX_Ptrdiff before = Tell(source);
    QVX_exception_ e = QVX_FilterSeek(source, c.offset, c.origin);
    if (c.expected < 0) {
      EXPECT_NE(e, nullptr);
      EXPECT_EQ(Tell(source), before);
    } else {
      EXPECT_EQ(Message(e), "<ok>");
      EXPECT_EQ(Tell(source), c.expected);
    }
  }
  EXPECT_EQ(Message(QVX_FilterSeek(source, 3, e_qvx_begin)), "<ok>");
  EXPECT_EQ(ReadAll(source, 4), "3456789");
  EXPECT_EQ(Message(QVX_FilterSeek(source, 0, 3)), "QVX_FilterSeek: unknown seek origin 3");
  // The end is at 10, so offset -11 would land on -1, one before the first byte.
  EXPECT_EQ(Message(QVX_FilterSeek(source, -11, e_qvx_end)),
            "QVX_FilterSeek: seek to before the start of the data (10 bytes): offset -11 from position 10");

  // A sink overwrites where it stands and grows past its end.
  QVX_Filter sink = Sink();
  QVX_FilterWriter writer = nullptr;
  QVX_FilterWriterCreate(sink, &writer);
  QVX_FilterWriterWriteString(writer, "hello world");
  // The text has 11 bytes. Writing the 6 bytes of "there!" from position 6 replaces the 5 of
  // "world" and adds one, which leaves both the length and the position at 12.
  ASSERT_EQ(Message(QVX_FilterWriterSeek(writer, 6, e_qvx_begin)), "<ok>");
  QVX_FilterWriterWriteString(writer, "there!");
  EXPECT_EQ(Held(sink), "hello there!");
  QVX_Ptrdiff at = 0;
  QVX_FilterWriterTell(writer, &at);
  EXPECT_EQ(at, 12);

  // Codecs cannot seek; they tell the bytes they gave.
  QVX_Filter encoder = Flate(Source("abc"));
  QVX_Bool can = 1;
  QVX_FilterCanSeek(encoder, &can);
  EXPECT_EQ(can, 0);
  EXPECT_EQ(Message(QVX_FilterSeek(encoder, 0, e_qvx_begin)), "QVX_FilterSeek: FlateEncode cannot seek");
  const std::string all = ReadAll(encoder, 100);
  EXPECT_EQ(Tell(encoder), static_cast<QVX_Ptrdiff>(all.size()));
  QVX_FilterWriterDestroy(writer);
  for (QVX_Filter f : {source, sink, encoder}) QVX_FilterDestroy(f);
}

TEST_F(Chains, ReadersTakeBytesAndReportTheEnd) {
  // The last byte is 0xFF because -1 signals the end: if bytes were sign-extended, this one would
  // look like the end of the data.
  QVX_Filter source = Source(std::string("ab\xFF", 3));
  QVX_FilterReader reader = nullptr;
  ASSERT_EQ(Message(QVX_FilterReaderCreate(source, &reader)), "<ok>");
  QVX_Int32 byte = 0;
  QVX_FilterReaderPeek(reader, &byte);
  EXPECT_EQ(byte, 'a');
  QVX_FilterReaderGet(reader, &byte);
  EXPECT_EQ(byte, 'a');
  QVX_FilterReaderGet(reader, &byte);
  EXPECT_EQ(byte, 'b');
  QVX_FilterReaderGet(reader, &byte);
  EXPECT_EQ(byte, 255) << "bytes are unsigned";
  QVX_FilterReaderGet(reader, &byte);
  EXPECT_EQ(byte, -1);
  QVX_FilterReaderPeek(reader, &byte);
  EXPECT_EQ(byte, -1);
  QVX_UInt64 count = 0;
  // Only delivered bytes count: the two peeks and the get at the end add nothing to the 3.
  QVX_FilterReaderCount(reader, &count);
  EXPECT_EQ(count, 3u);
  // Reaching the end is not final; a seek makes the reader usable again.
  ASSERT_EQ(Message(QVX_FilterReaderSeek(reader, 1, e_qvx_begin)), "<ok>");
  QVX_Ptrdiff at = 0;
  QVX_FilterReaderTell(reader, &at);
  EXPECT_EQ(at, 1);
  QVX_UChar buffer[8];
  QVX_Size got = 0;
  EXPECT_EQ(Message(QVX_FilterReaderRead(reader, buffer, static_cast<QVX_Size>(-3), &got)),
            "QVX_FilterReaderRead: count -3 is negative");
  // Asking for no bytes succeeds with 0 although two are left, so a result of 0 means the end only
  // when more than 0 was asked for.
  ASSERT_EQ(Message(QVX_FilterReaderRead(reader, buffer, 0, &got)), "<ok>");
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(Message(QVX_FilterReaderFlush(reader)), "<ok>");

  // Over nothing, over a filter that went, over a writer's sink.
  QVX_FilterReader empty = nullptr;
  ASSERT_EQ(Message(QVX_FilterReaderCreate(nullptr, &empty)), "<ok>");
  QVX_Filter attached = reinterpret_cast<QVX_Filter>(1);
  ASSERT_EQ(Message(QVX_FilterReaderGetAttachedFilter(empty, &attached)), "<ok>");
  EXPECT_EQ(attached, nullptr);
  EXPECT_EQ(Message(QVX_FilterReaderGet(empty, &byte)), "QVX_FilterReaderGet: no filter is attached");
  // Destroys the filter under a live reader. The reader handle stays valid, reports that its
  // filter is gone, and can be given another one.
  QVX_FilterDestroy(source);
  EXPECT_EQ(Message(QVX_FilterReaderGet(reader, &byte)), "QVX_FilterReaderGet: the attached filter is gone");
  EXPECT_EQ(Message(QVX_FilterReaderGetAttachedFilter(reader, &attached)),
            "QVX_FilterReaderGetAttachedFilter: the attached filter is gone");
  EXPECT_EQ(Message(QVX_FilterReaderAttachFilter(reader, source)),
            "QVX_FilterReaderAttachFilter: invalid filter handle (the filter is gone)");
  QVX_Filter sink = Sink();
  // Attaching an output filter to a reader succeeds; the direction is checked when a byte is asked
  // for.
  ASSERT_EQ(Message(QVX_FilterReaderAttachFilter(reader, sink)), "<ok>");
  EXPECT_EQ(Message(QVX_FilterReaderGet(reader, &byte)),
            "QVX_FilterReaderGet: MemorySink is an output filter: it is written, not read");
  QVX_FilterReaderDestroy(reader);
  QVX_FilterReaderDestroy(empty);
  // A second destroy of a reader is an error, while destroying null is a success.
  EXPECT_EQ(Message(QVX_FilterReaderDestroy(reader)), "QVX_FilterReaderDestroy: invalid filter reader handle");
  EXPECT_EQ(Message(QVX_FilterReaderDestroy(nullptr)), "<ok>");
  QVX_FilterDestroy(sink);
}

TEST_F(Chains, WritersWriteIntegersBigEndianAndTextUpToItsZero) {
  QVX_Filter sink = Sink();
  QVX_FilterWriter writer = nullptr;
  ASSERT_EQ(Message(QVX_FilterWriterCreate(sink, &writer)), "<ok>");
  struct Case {
    const char* what;
    std::function<QVX_exception_()> write;
    std::string bytes;
  };
  // Negative values are written as two's complement: -0x789ABCDF is 0x87654321, high byte first.
  // Most expected texts hold no zero byte and can be plain literals; the buffer row has one and
  // needs its length. The string row stops at its zero, so "cd" is not written.
  const std::vector<Case> cases = {
      {"uchar", [&] { return QVX_FilterWriterWriteUChar(writer, 0xAB); }, "\xAB"},
      {"int16", [&] { return QVX_FilterWriterWriteInt16(writer, -2); }, "\xFF\xFE"},
      {"uint16", [&] { return QVX_FilterWriterWriteUInt16(writer, 0x1234); }, "\x12\x34"},
      {"int32", [&] { return QVX_FilterWriterWriteInt32(writer, -0x789ABCDF); }, "\x87\x65\x43\x21"},
      {"uint32", [&] { return QVX_FilterWriterWriteUInt32(writer, 0xDEADBEEFu); }, "\xDE\xAD\xBE\xEF"},
      {"int64", [&] { return QVX_FilterWriterWriteInt64(writer, -2); }, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE"},
      {"uint64", [&] { return QVX_FilterWriterWriteUInt64(writer, 0x0102030405060708ull); },
       "\x01\x02\x03\x04\x05\x06\x07\x08"},
      {"string", [&] { return QVX_FilterWriterWriteString(writer, "ab\0cd"); }, "ab"},
      {"line", [&] { return QVX_FilterWriterWriteLine(writer, "xy", '\r'); }, "xy\r"},
      {"line without an end", [&] { return QVX_FilterWriterWriteLine(writer, "xy", 0); }, "xy"},
      {"buffer", [&] {
         QVX_Size n = 0;
         return QVX_FilterWriterWriteBuffer(writer, "a\0b", 3, &n);
       }, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows add to one sink, so each compares just the bytes that follow what was held before
    // it.
    const std::string before = Held(sink);
    ASSERT_EQ(Message(c.write()), "<ok>");
    EXPECT_EQ(Held(sink).substr(before.size()), c.bytes);
  }
  QVX_UInt64 count = 0;
  QVX_FilterWriterCount(writer, &count);
  // The two agree because this writer appended every byte and did not seek back to overwrite.
  EXPECT_EQ(count, Held(sink).size());

  // The writer copies what a reader delivers.
  QVX_Filter source = Source("copied");
  QVX_FilterReader reader = nullptr;
  QVX_FilterReaderCreate(source, &reader);
  ASSERT_EQ(Message(QVX_FilterWriterWriteFilter(writer, reader)), "<ok>");
  EXPECT_EQ(Held(sink).substr(Held(sink).size() - 6), "copied");
  QVX_Size n = 0;
  EXPECT_EQ(Message(QVX_FilterWriterWriteString(writer, nullptr)), "QVX_FilterWriterWriteString: null text");
  EXPECT_EQ(Message(QVX_FilterWriterWriteBuffer(writer, nullptr, 2, &n)), "QVX_FilterWriterWriteBuffer: null buffer");
  // Creating a writer over an input filter succeeds, and the refusal comes with the first write,
  // as it does for a reader over a sink.
  QVX_FilterWriter into_source = nullptr;
  QVX_FilterWriterCreate(source, &into_source);
  EXPECT_EQ(Message(QVX_FilterWriterWriteUChar(into_source, 1)),
            "QVX_FilterWriterWriteUChar: MemorySource is an input filter: it is read, not written");
  QVX_FilterWriterDestroy(into_source);
  QVX_FilterReaderDestroy(reader);
  QVX_FilterWriterDestroy(writer);
  QVX_FilterDestroy(source);
  QVX_FilterDestroy(sink);
}

TEST_F(Chains, FilesAreReadWrittenAndAppendedTo) {
  Scratch scratch;
  const std::string data = Sample(150000, 13);
  const std::string path = scratch.Path("out.bin");
  Text file(path);
  // Writing through an encoder into a file sink; destroying the chain ends it.
  QVX_Filter sink = nullptr;
  // The second argument selects the mode: 0 reads the file, 1 empties it and writes, 2 appends at
  // its end.
  ASSERT_EQ(Message(QVX_FilterCreateFileFilter(file.get(), 1, &sink)), "<ok>");
  EXPECT_EQ(Name(sink), "FileSink");
  QVX_Filter encoder = Flate(sink);
  QVX_FilterWriter writer = nullptr;
  QVX_FilterWriterCreate(encoder, &writer);
  QVX_Size n = 0;
  ASSERT_EQ(Message(QVX_FilterWriterWriteBuffer(writer, data.data(), data.size(), &n)), "<ok>");
  QVX_FilterWriterDestroy(writer);
  ASSERT_EQ(Message(QVX_FilterDestroy(encoder)), "<ok>");
  QVX_Filter back = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateFileFilter(file.get(), 0, &back)), "<ok>");
  EXPECT_EQ(Name(back), "FileSource");
  QVX_UString got_path = nullptr;
  ASSERT_EQ(Message(QVX_FilterGetFilePath(back, &got_path)), "<ok>");
  int length = 0;
  // A null buffer of size 0 asks for the length alone, which comes back without a terminator and
  // so equals the size of the path. The string handle from QVX_FilterGetFilePath is the caller's
  // to destroy.
  QVX_UStringConvertToUtf8(got_path, nullptr, 0, 0, &length);
  EXPECT_EQ(length, static_cast<int>(path.size()));
  QVX_UStringDestroy(got_path);
  QVX_Obj name = nullptr;
  QVX_ObjSet set = nullptr;
  QVX_ObjSetCreate(&set);
  QVX_ObjSetCreateName(set, "FlateDecode", &name);
  QVX_Filter decoded = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateDecoder(name, nullptr, back, &decoded)), "<ok>");
  EXPECT_EQ(ReadAll(decoded, 10000), data);
  QVX_FilterDestroy(decoded);
  QVX_ObjSetDestroy(set);

  // WriteToFile: an input filter's rest, or a sink's bytes; appended with the flag.
  QVX_Filter source = Source("0123456789");
  QVX_FilterConsume(source, 4);
  // Flag 0 replaces the compressed data left by the first half of the test. The file must hold
  // exactly these six bytes, with no old tail after them.
  ASSERT_EQ(Message(QVX_FilterWriteToFile(source, file.get(), 0)), "<ok>");
  EXPECT_EQ(Scratch::Read(path), "456789");
  EXPECT_EQ(Size(source), 0u) << "the data was consumed";
  QVX_Filter memory = Sink();
  QVX_FilterWriterCreate(memory, &writer);
  QVX_FilterWriterWriteString(writer, "+more");
  QVX_FilterWriterDestroy(writer);
  ASSERT_EQ(Message(QVX_FilterWriteToFile(memory, file.get(), 1)), "<ok>");
  EXPECT_EQ(Scratch::Read(path), "456789+more");
  QVX_Filter appender = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateFileFilter(file.get(), 2, &appender)), "<ok>");
  QVX_FilterWriterCreate(appender, &writer);
  QVX_FilterWriterWriteString(writer, "!");
  QVX_Bool can = 1;
  QVX_FilterCanSeek(appender, &can);
  EXPECT_EQ(can, 0) << "appending writes at the end only";
  QVX_FilterWriterDestroy(writer);
  // The appender is destroyed before the file is read, so that its byte has reached the file.
  QVX_FilterDestroy(appender);
  EXPECT_EQ(Scratch::Read(path), "456789+more!");
  QVX_Filter output = Flate(Sink());
  EXPECT_EQ(Message(QVX_FilterWriteToFile(output, file.get(), 0)),
            "QVX_FilterWriteToFile: FlateEncode is an output filter: write the data its sink holds");
  for (QVX_Filter f : {source, memory, output}) QVX_FilterDestroy(f);
}

TEST_F(Chains, MappedFilesGiveTheirContentAndSize) {
  Scratch scratch;
  const std::string data = Sample(70000, 14);
  const std::string path = scratch.Write("mapped.bin", data);
  Text file(path);
  QVX_Filter mapped = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateMappedFileFromUString(file.get(), &mapped)), "<ok>");
  QVX_Size size = 0;
  ASSERT_EQ(Message(QVX_FilterMappedFileFileSize(mapped, &size)), "<ok>");
  EXPECT_EQ(size, data.size());
  EXPECT_EQ(ReadAll(mapped, 4096), data);
  // The reading above left the filter at its end; a mapped file can seek, so its last 5 bytes can
  // be read again without opening it anew.
  QVX_FilterSeek(mapped, -5, e_qvx_end);
  EXPECT_EQ(ReadAll(mapped, 2), data.substr(data.size() - 5));
  QVX_Filter other = Source("x");
  EXPECT_EQ(Message(QVX_FilterMappedFileFileSize(other, &size)),
            "QVX_FilterMappedFileFileSize: MemorySource is not a mapped file");

  // An empty file maps to no data.
  Text empty(scratch.Write("empty", ""));
  QVX_Filter none = nullptr;
  // A mapping of length zero is an error in POSIX, so an empty file needs its own handling to
  // succeed here with size 0.
  ASSERT_EQ(Message(QVX_FilterCreateMappedFileFromUString(empty.get(), &none)), "<ok>");
  QVX_FilterMappedFileFileSize(none, &size);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(ReadAll(none, 10), "");

  // Only regular files are opened: a pipe would block, a device never end.
  const std::string fifo = scratch.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string message;
  };
  // scratch.Path("") is the directory with a slash after it. The last row reaches the check only
  // because Text passes the length along. Both ways of opening a file must give the same reason,
  // each after its own function name.
  const std::vector<Case> refused = {
      {scratch.Path("missing"), "cannot open '" + scratch.Path("missing") + "': No such file or directory"},
      {scratch.Path(""), "'" + scratch.Path("") + "' is a directory"},
      {fifo, "'" + fifo + "' is not a regular file"},
      {"/dev/zero", "'/dev/zero' is not a regular file"},
      {"", "path is empty"},
      {std::string("a\0b", 3), "path contains a zero character"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.path);
    Text p(c.path);
    QVX_Filter f = nullptr;
    EXPECT_EQ(Message(QVX_FilterCreateMappedFileFromUString(p.get(), &f)),
              "QVX_FilterCreateMappedFileFromUString: " + c.message);
    EXPECT_EQ(Message(QVX_FilterCreateFileFilter(p.get(), 0, &f)), "QVX_FilterCreateFileFilter: " + c.message);
  }
  for (QVX_Filter f : {mapped, other, none}) QVX_FilterDestroy(f);
}

TEST_F(Chains, AMappedFileIsNeverEmptiedUnderItsMapping) {
  Scratch scratch;
  const std::string data = Sample(20000, 17);
  Text path(scratch.Write("mapped.bin", data));
  QVX_Filter mapped = nullptr, copy = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateMappedFileFromUString(path.get(), &mapped)), "<ok>");
  // The copy holds the mapping as well, so the file stays protected until both filters are
  // destroyed.
  QVX_FilterCreateInputIterator(mapped, &copy);
  // Touching pages of a mapping beyond the new end of a shortened file raises SIGBUS, so emptying
  // has to be refused before the file is cut.
  const std::string refusal = "'" + scratch.Path("mapped.bin") +
                              "' is mapped by a filter: emptying it would cut the mapping short";
  QVX_Filter f = nullptr;
  EXPECT_EQ(Message(QVX_FilterCreateFileFilter(path.get(), 1, &f)), "QVX_FilterCreateFileFilter: " + refusal);
  // Here the filter would be written over the very file it reads: emptying the target first would
  // destroy the data still to be copied.
  EXPECT_EQ(Message(QVX_FilterWriteToFile(mapped, path.get(), 0)), "QVX_FilterWriteToFile: " + refusal);
  // Appending does not cut it short.
  QVX_Filter tail = Source("+");
  ASSERT_EQ(Message(QVX_FilterWriteToFile(tail, path.get(), 1)), "<ok>");
  // The mapping keeps the size it had when it was made, so the appended "+" does not show up in
  // it.
  EXPECT_EQ(ReadAll(mapped, 1000), data);
  // Once no mapping is left the file may be emptied.
  QVX_FilterDestroy(mapped);
  EXPECT_NE(Message(QVX_FilterCreateFileFilter(path.get(), 1, &f)), "<ok>") << "the input iterator maps it still";
  QVX_FilterDestroy(copy);
  // Nothing is written before the destroy, yet the file ends up empty: creating the sink is what
  // empties it.
  ASSERT_EQ(Message(QVX_FilterCreateFileFilter(path.get(), 1, &f)), "<ok>");
  QVX_FilterDestroy(f);
  QVX_FilterDestroy(tail);
  EXPECT_EQ(Scratch::Read(scratch.Path("mapped.bin")), "");
}

TEST_F(Chains, PathsCompareByTheFileTheyName) {
  Scratch scratch;
  const std::string a = scratch.Write("a", "1");
  scratch.Write("b", "2");
  ASSERT_EQ(symlink(a.c_str(), scratch.Path("link").c_str()), 0);
  struct Case {
    std::string first, second;
    QVX_Bool same;
  };
  // The first four rows name existing files, and the link counts as the file it points to. The
  // directory "new" does not exist, so the last two cannot be settled by looking up a file;
  // repeated slashes and "." still have to be ignored, while different last names stay different.
  const std::vector<Case> cases = {
      {a, a, 1},
      {a, scratch.Path("./a"), 1},
      {a, scratch.Path("link"), 1},
      {a, scratch.Path("b"), 0},
      {scratch.Path("new//x"), scratch.Path("new/./x"), 1},
      {scratch.Path("new/x"), scratch.Path("new/y"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    Text first(c.first), second(c.second);
    // Starts at 2, so a call that stores no answer matches neither expected value.
    QVX_Bool same = 2;
    ASSERT_EQ(Message(QVX_PathCompare(first.get(), second.get(), &same)), "<ok>");
    EXPECT_EQ(same, c.same);
  }
}

}  // namespace
}  // namespace filtertest
