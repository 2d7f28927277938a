// Stream data through the core's filters: decoded streams of real files
// against qpdf's own decoding, data set through encoder chains and read back
// by qpdf, bad data, documents opened from and saved into filters, objects
// serialised into a writer.
#include <gtest/gtest.h>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DocumentSupport.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;
namespace fs = std::filesystem;

namespace {

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVX_TestReset();
    filters_at_start_ = QVX_TestLiveHandles("Filter");
  }
  void TearDown() override { EXPECT_EQ(QVX_TestLiveHandles("Filter"), filters_at_start_) << "filters left behind"; }
  long long filters_at_start_ = 0;
};

// A filter the test owns, released at the end of its scope unless taken.
struct Owned {
  QVX_Filter handle = nullptr;
  explicit Owned(QVX_Filter h = nullptr) : handle(h) {}
  Owned(const Owned&) = delete;
  ~Owned() {
    if (handle) QVX_FilterDestroy(handle);
  }
  QVX_Filter take() {
    QVX_Filter h = handle;
    handle = nullptr;
    return h;
  }
};

// Deterministic bytes: every byte value, zero runs, text and noise.
std::string Sample(std::size_t size, std::uint32_t seed) {
  std::string out;
  std::uint32_t x = seed * 2654435761u + 7;
  while (out.size() < size) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    if (x % 3 == 0)
      for (int i = 0; i < 256 && out.size() < size; ++i) out.push_back(static_cast<char>(i));
    else if (x % 3 == 1)
      out.append(std::min<std::size_t>(size - out.size(), x % 500), '\0');
    else
      for (int i = 0; i < 100 && out.size() < size; ++i) out.push_back(static_cast<char>((x >> (i % 24)) & 0xFF));
  }
  return out;
}

// Everything a filter delivers (the filter stays the caller's); an error
// met on the way ends it, its message in *error.
std::string ReadAll(QVX_Filter filter, std::string* error = nullptr) {
  QVX_FilterReader reader = nullptr;
  std::string out;
  if (QVX_exception_ e = QVX_FilterReaderCreate(filter, &reader)) {
    if (error) *error = Message(e);
    return out;
  }
  std::vector<QVX_UChar> chunk(65536);
  for (;;) {
    QVX_Size got = 0;
    QVX_exception_ e = QVX_FilterReaderRead(reader, chunk.data(), chunk.size(), &got);
    if (e) {
      if (error) *error = Message(e);
      break;
    }
    if (got == 0) break;
    out.append(reinterpret_cast<const char*>(chunk.data()), got);
  }
  QVX_FilterReaderDestroy(reader);
  return out;
}

// The decoded data of a stream object through the flat interface; "" and the
// message in *error when the call or a read fails.
std::string Decoded(QVX_Obj stream, std::string* error) {
  QVX_Filter filter = nullptr;
  if (QVX_exception_ e = QVX_ObjGetDecodedStream(stream, &filter)) {
    *error = Message(e);
    return "";
  }
  Owned owned(filter);
  error->clear();
  return ReadAll(filter, error);
}

QVX_Filter Encoder(const std::string& name, QVX_Filter input = nullptr) {
  QVX_Filter out = nullptr;
  if (name == "FlateEncode")
    EXPECT_EQ(Message(QVX_FilterCreateFlateEncode(input, -1, 256, &out)), "<ok>");
  else
    EXPECT_EQ(Message(QVX_FilterCreateASCII85Encode(input, 72, 256, &out)), "<ok>");
  return out;
}

QVX_Filter Source(const std::string& bytes) {
  QVX_Filter out = nullptr;
  EXPECT_EQ(Message(QVX_FilterCreateMemorySource(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &out)),
            "<ok>");
  return out;
}

bool Live(QVX_Filter filter) {
  const char* name = nullptr;
  return QVX_FilterGetName(filter, &name) == nullptr;
}

// A document with one page whose content is the stream `content`.
QVX_SDFDoc Minimal(QVX_Obj* content) {
  OnePageDocument made = MakeOnePageDocument();
  EXPECT_NE(made.doc, nullptr);
  QVX_SDFDoc doc = made.doc;
  QVX_Obj page = made.page, out;
  EXPECT_EQ(Message(QVX_SDFDocCreateIndirectStream(doc, "", 0, nullptr, content)), "<ok>");
  QVX_ObjPut(page, "Contents", *content, &out);
  return doc;
}

unsigned Number(QVX_Obj obj) {
  QVX_UInt32 n = 0;
  QVX_ObjGetObjNum(obj, &n);
  return n;
}

// qpdf's decoding of object n of a file, at the level that decodes every
// filter this core decodes; false when qpdf does not decode it.
bool QpdfDecoded(QPDF& qpdf, unsigned n, std::string& out) {
  QPDFObjectHandle object = qpdf.getObjectByID(static_cast<int>(n), 0);
  if (!object.isStream()) {
    // Generations other than 0.
    for (int g = 1; g < 4 && !object.isStream(); ++g) object = qpdf.getObjectByID(static_cast<int>(n), g);
    if (!object.isStream()) return false;
  }
  Pl_Buffer buffer("decoded");
  bool attempted = false;
  const bool ok = object.pipeStreamData(&buffer, &attempted, 0, qpdf_dl_all, true, false);
  if (!ok || !attempted) return false;
  std::unique_ptr<Buffer> bytes(buffer.getBuffer());
  out.assign(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
  return true;
}

}  // namespace

TEST_F(StreamTest, EveryStreamOfTheCorpusDecodesAsQpdfDecodesIt) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  int compared = 0, refused = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = ReadBytes(path);
    if (!QpdfOpens(bytes)) continue;
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile(path.c_str(), bytes.data(), bytes.size(), "");
    Doc doc(OpenBytes(bytes));
    ASSERT_TRUE(doc.handle);
    QVX_UInt32 size = 0;
    ASSERT_EQ(Message(QVX_SDFDocXRefSize(doc, &size)), "<ok>");
    for (QVX_UInt32 n = 1; n < size; ++n) {
      QVX_Obj obj = nullptr;
      QVX_Bool stream = 0;
      if (QVX_SDFDocGetObj(doc, n, &obj) || !obj || QVX_ObjIsStream(obj, &stream) || !stream) continue;
      SCOPED_TRACE(n);
      std::string theirs, error;
      const std::string ours = Decoded(obj, &error);
      if (QpdfDecoded(qpdf, n, theirs)) {
        EXPECT_EQ(error, "");
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_TRUE(ours == theirs);
        ++compared;
      } else {
        // What qpdf does not decode (image filters, bad data) is an error here.
        EXPECT_NE(error, "") << "decoded " << ours.size() << " bytes that qpdf does not";
        ++refused;
      }
    }
  }
  EXPECT_GT(compared, 100);
  RecordProperty("compared", compared);
  RecordProperty("refused", refused);
}

TEST_F(StreamTest, DataSetThroughEncoderChainsReadsBackHereAndInQpdf) {
  struct Case {
    std::vector<std::string> chain;  // outermost first
    std::string filter;              // /Filter as written
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"FlateEncode"}, "/FlateDecode"},
      {{"ASCII85Encode"}, "/ASCII85Decode"},
      {{"ASCII85Encode", "FlateEncode"}, "[/ASCII85Decode /FlateDecode]"},
      {{"FlateEncode", "ASCII85Encode", "FlateEncode"}, "[/FlateDecode /ASCII85Decode /FlateDecode]"},
  };
  std::string every_byte;
  for (int i = 0; i < 256; ++i) every_byte.push_back(static_cast<char>(i));
  const std::vector<std::string> data = {"", std::string(1000, '\0'), every_byte, Sample(3 << 20, 5)};
  for (const Case& c : cases) {
    for (const std::string& bytes : data) {
      SCOPED_TRACE(c.filter + " over " + std::to_string(bytes.size()) + " bytes");
      QVX_Obj content = nullptr;
      Doc doc(Minimal(&content));
      // The chain: the first encoder outermost, each over the next, the last over nothing.
      QVX_Filter chain = nullptr;
      for (auto it = c.chain.rbegin(); it != c.chain.rend(); ++it) chain = Encoder(*it, chain);
      // The stream had a filter of its own before: the new data carries only the chain's.
      QVX_Obj out = nullptr;
      QVX_ObjPutName(content, "Filter", "LZWDecode", &out);
      QVX_ObjPutDict(content, "DecodeParms", &out);
      ASSERT_EQ(Message(QVX_ObjSetStreamDataWithFilter(content, bytes.data(), bytes.size(), chain)), "<ok>");
      if (chain) {
        EXPECT_FALSE(Live(chain)) << "the chain is consumed";
      }
      QVX_Obj filter = nullptr, parms = nullptr;
      QVX_ObjFindObj(content, "Filter", &filter);
      QVX_ObjFindObj(content, "DecodeParms", &parms);
      EXPECT_EQ(filter ? Serialised(filter) : "", c.filter);
      EXPECT_EQ(parms, nullptr);
      std::string error;
      EXPECT_TRUE(Decoded(content, &error) == bytes) << error;

      // Saved, opened by qpdf and decoded there; opened here from the saved
      // bytes and decoded again.
      const std::string saved = SaveBytes(doc, 32, "", &error);
      ASSERT_FALSE(saved.empty()) << error;
      QPDF qpdf;
      qpdf.processMemoryFile("saved", saved.data(), saved.size(), "");
      std::string theirs;
      ASSERT_TRUE(QpdfDecoded(qpdf, Number(content), theirs));
      EXPECT_TRUE(theirs == bytes);
      Doc again(OpenBytes(saved));
      QVX_Obj reread = nullptr;
      QVX_SDFDocGetObj(again, Number(content), &reread);
      EXPECT_TRUE(Decoded(reread, &error) == bytes) << error;
    }
  }
}

TEST_F(StreamTest, NewStreamsFromBytesOrAReaderAreEncodedThroughTheChain) {
  Doc doc;
  ASSERT_EQ(Message(QVX_SDFDocCreate(&doc.handle)), "<ok>");
  const std::string bytes = Sample(100000, 9);
  QVX_Obj from_bytes = nullptr, from_reader = nullptr, plain = nullptr;
  ASSERT_EQ(Message(QVX_SDFDocCreateIndirectStream(doc, bytes.data(), bytes.size(), Encoder("FlateEncode"),
                                                   &from_bytes)),
            "<ok>");
  // The reader delivers what is left from its position on, counted as read through it.
  Owned source(Source("skipped" + bytes));
  QVX_FilterReader reader = nullptr;
  ASSERT_EQ(Message(QVX_FilterReaderCreate(source.handle, &reader)), "<ok>");
  QVX_UChar skip[7];
  QVX_Size got = 0;
  QVX_FilterReaderRead(reader, skip, sizeof skip, &got);
  ASSERT_EQ(Message(QVX_SDFDocCreateIndirectStreamFromFilter(doc, reader, Encoder("ASCII85Encode"), &from_reader)),
            "<ok>");
  QVX_UInt64 count = 0;
  QVX_FilterReaderCount(reader, &count);
  EXPECT_EQ(count, 7 + bytes.size());
  ASSERT_EQ(Message(QVX_SDFDocCreateIndirectStreamFromFilter(doc, reader, nullptr, &plain)), "<ok>");
  QVX_Size length = 99;
  QVX_ObjGetRawStreamLength(plain, &length);
  EXPECT_EQ(length, 0u) << "the reader is at its end";
  std::string error;
  EXPECT_TRUE(Decoded(from_bytes, &error) == bytes) << error;
  EXPECT_TRUE(Decoded(from_reader, &error) == bytes) << error;
  QVX_ObjGetRawStreamLength(from_bytes, &length);
  EXPECT_LT(length, bytes.size());

  // A size from 2^63 up is a negative number that went through an unsigned
  // parameter; refused before anything is copied, the chain released.
  QVX_Filter refused = Encoder("FlateEncode");
  EXPECT_EQ(Message(QVX_SDFDocCreateIndirectStream(doc, "x", ~QVX_Size{0}, refused, &plain)),
            "QVX_SDFDocCreateIndirectStream: size -1 is negative");
  EXPECT_FALSE(Live(refused));
  EXPECT_EQ(Message(QVX_ObjSetStreamDataWithFilter(from_bytes, "x", ~QVX_Size{0} - 4, nullptr)),
            "QVX_ObjSetStreamDataWithFilter: size -5 is negative");

  // No reader, a reader whose filter is gone: errors that release the chain.
  QVX_Obj none = nullptr;
  QVX_Filter chain = Encoder("FlateEncode");
  EXPECT_EQ(Message(QVX_SDFDocCreateIndirectStreamFromFilter(doc, nullptr, chain, &none)),
            "QVX_SDFDocCreateIndirectStreamFromFilter: null filter reader");
  EXPECT_FALSE(Live(chain));
  QVX_FilterDestroy(source.take());
  EXPECT_EQ(Message(QVX_SDFDocCreateIndirectStreamFromFilter(doc, reader, nullptr, &none)),
            "QVX_SDFDocCreateIndirectStreamFromFilter: the attached filter is gone");
  QVX_FilterReaderDestroy(reader);
}

TEST_F(StreamTest, AChainHoldingMoreThanEncodersIsRefusedAndReleased) {
  QVX_Obj content = nullptr;
  Doc doc(Minimal(&content));
  ASSERT_EQ(Message(QVX_ObjSetStreamDataWithFilter(content, "kept", 4, nullptr)), "<ok>");
  QVX_Obj parms = nullptr;
  QVX_ObjPutDict(content, "DecodeParms", &parms);
  struct Case {
    const char* what;
    QVX_Filter chain;
    const char* message;
  };
  QVX_Filter decoder = nullptr;
  QVX_Obj names = nullptr;
  Doc other;
  QVX_SDFDocCreate(&other.handle);
  QVX_SDFDocCreateIndirectName(other, "ASCIIHexDecode", &names);
  QVX_FilterCreateDecoder(names, nullptr, Source("41"), &decoder);
  QVX_Filter sink = nullptr;
  QVX_FilterCreateMemorySink(&sink);
  const std::vector<Case> cases = {
      {"an encoder over a source", Encoder("FlateEncode", Source("data")),
       "the filter chain to encode through holds MemorySource, which is no encoder; give encoders only, with nothing "
       "attached to the last"},
      {"an encoder over a sink", Encoder("ASCII85Encode", sink),
       "the filter chain to encode through holds MemorySink, which is no encoder"},
      {"a decoder", decoder, "the filter chain to encode through holds ASCIIHexDecode, which is no encoder"},
      {"a source alone", Source("data"), "holds MemorySource, which is no encoder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = Message(QVX_ObjSetStreamDataWithFilter(content, "new", 3, c.chain));
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_FALSE(Live(c.chain)) << "a consumer that fails releases what it took";
  }
  // The stream is as it was.
  std::string error;
  EXPECT_EQ(Decoded(content, &error), "kept");
  QVX_ObjFindObj(content, "DecodeParms", &parms);
  EXPECT_NE(parms, nullptr);
  // A view of a filter the caller does not own is refused and stays where it is.
  QVX_Filter owner = Encoder("FlateEncode", Encoder("ASCII85Encode"));
  QVX_Filter inner = nullptr;
  QVX_FilterGetAttachedFilter(owner, &inner);
  EXPECT_NE(Message(QVX_ObjSetStreamDataWithFilter(content, "x", 1, inner)).find("not to the caller"), std::string::npos);
  EXPECT_TRUE(Live(inner));
  QVX_FilterDestroy(owner);
}

TEST_F(StreamTest, BadDataInAFileIsAnErrorWhenReadNeverACrashOrAHang) {
  const std::string good = std::string(3000, 'a') + Sample(20000, 3);
  // zlib's own encoding of the data, through a FlateEncode over a source.
  const std::string flate = ReadAll(Owned(Encoder("FlateEncode", Source(good))).handle);
  struct Case {
    const char* what;
    std::string filter;  // the /Filter entry, as PDF syntax
    std::string parms;   // the /DecodeParms entry, or ""
    std::string data;
    const char* at_call;  // the error of the call, or null
    const char* at_read;  // the error of a read, or null
  };
  const std::vector<Case> cases = {
      {"flate cut short", "/FlateDecode", "", flate.substr(0, flate.size() / 2), nullptr, "truncated"},
      {"flate without its end", "/FlateDecode", "", flate.substr(0, flate.size() - 4), nullptr, "truncated"},
      {"garbage as flate", "/FlateDecode", "", Sample(5000, 11), nullptr, "Flate"},
      {"empty flate", "/FlateDecode", "", "", nullptr, "truncated"},
      {"ascii85 cut short", "/ASCII85Decode", "", "87cURD]i,\"Ebo80", nullptr, "ASCII85"},
      {"a filter not decoded", "/JBIG2Decode", "", "\x97\x4a", "JBIG2Decode filter is not supported", nullptr},
      {"truncated JPEG", "/DCTDecode", "", "\xff\xd8", nullptr, "corrupt JPEG data"},
      {"an unknown filter", "[/FlateDecode /NoSuchDecode]", "", flate, "NoSuchDecode filter is not supported", nullptr},
      {"a filter that is no name", "5", "", flate, "neither a name nor an array", nullptr},
      {"an unknown predictor", "/FlateDecode", "<</Predictor 99>>", flate, "unsupported Predictor 99", nullptr},
      {"huge predictor rows", "/FlateDecode", "<</Predictor 12/Columns 2000000000/Colors 4>>", flate,
       "predictor rows of 8000000000 bytes are too long", nullptr},
      {"a filter array beside parameters that are no array", "[/FlateDecode]", "<<>>", flate,
       "/DecodeParms of a filter array is not an array", nullptr},
  };
  const std::string dir = ScratchDir("bad-streams");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stream as a file holds it, /Length true to the bytes.
    std::string file = "%PDF-1.4\n";
    const std::size_t at1 = file.size();
    file += "1 0 obj\n<</Type/Catalog/Pages 2 0 R>>\nendobj\n";
    const std::size_t at2 = file.size();
    file += "2 0 obj\n<</Type/Pages/Count 0/Kids[]>>\nendobj\n";
    const std::size_t at3 = file.size();
    file += "3 0 obj\n<</Filter " + c.filter + (c.parms.empty() ? "" : "/DecodeParms " + c.parms) + "/Length " +
            std::to_string(c.data.size()) + ">>\nstream\n" + c.data + "\nendstream\nendobj\n";
    const std::size_t xref = file.size();
    char rows[128];
    file += "xref\n0 4\n0000000000 65535 f\r\n";
    for (std::size_t at : {at1, at2, at3}) {
      std::snprintf(rows, sizeof rows, "%010zu 00000 n\r\n", at);
      file += rows;
    }
    file += "trailer\n<</Size 4/Root 1 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Doc doc(OpenBytes(file));
    ASSERT_TRUE(doc.handle);
    QVX_Obj stream = nullptr;
    QVX_SDFDocGetObj(doc, 3, &stream);
    QVX_Filter filter = nullptr;
    const std::string call = Message(QVX_ObjGetDecodedStream(stream, &filter));
    if (c.at_call) {
      EXPECT_NE(call.find(c.at_call), std::string::npos) << call;
      continue;
    }
    ASSERT_EQ(call, "<ok>");
    Owned owned(filter);
    std::string error;
    const std::string decoded = ReadAll(filter, &error);
    if (c.at_read) {
      EXPECT_NE(error.find(c.at_read), std::string::npos) << error;
      // What came before the error is the start of the data.
      if (std::string(c.what).rfind("flate", 0) == 0) {
        EXPECT_EQ(decoded, good.substr(0, decoded.size()));
      }
    }
    // The raw data is always there as stored.
    QVX_Filter raw = nullptr;
    ASSERT_EQ(Message(QVX_ObjGetRawStream(stream, 1, &raw)), "<ok>");
    Owned owned_raw(raw);
    EXPECT_TRUE(ReadAll(raw) == c.data);
  }
}

TEST_F(StreamTest, ADocumentSavedIntoAFilterWithEachFlagOpensAgainFromOne) {
  QVX_Obj content = nullptr;
  Doc doc(Minimal(&content));
  const std::string data = Sample(50000, 4);
  ASSERT_EQ(Message(QVX_ObjSetStreamDataWithFilter(content, data.data(), data.size(), Encoder("FlateEncode"))), "<ok>");
  const auto objects = Objects(doc);
  for (QVX_UInt32 flags : {0u, 2u, 4u, 8u, 32u, 36u}) {
    SCOPED_TRACE(flags);
    Owned sink;
    ASSERT_EQ(Message(QVX_FilterCreateMemorySink(&sink.handle)), "<ok>");
    ASSERT_EQ(Message(QVX_SDFDocSaveStream(doc, sink.handle, flags, "%PDF-1.6")), "<ok>");
    // The same bytes as a save to memory (where a save takes no new numbers
    // for object streams, so that two saves write the same).
    if (flags & 40) {
      std::string error;
      const std::string memory = SaveBytes(doc, flags, "%PDF-1.6", &error);
      const QVX_UChar* held = nullptr;
      QVX_Size held_size = 0;
      QVX_FilterMemorySinkGetBuffer(sink.handle, &held, &held_size);
      EXPECT_TRUE(std::string(reinterpret_cast<const char*>(held), held_size) == memory);
    }
    // Opened from an input filter over the sink's bytes, and from the sink itself.
    QVX_Filter input = nullptr;
    ASSERT_EQ(Message(QVX_FilterCreateInputIterator(sink.handle, &input)), "<ok>");
    for (QVX_Filter from : {input, sink.take()}) {
      Doc again;
      ASSERT_EQ(Message(QVX_SDFDocCreateFromFilter(from, &again.handle)), "<ok>");
      EXPECT_TRUE(Live(from)) << "the document keeps its filter";
      EXPECT_EQ(Objects(again), objects);
      QVX_SDFDocDestroy(again.handle);
      again.handle = nullptr;
      EXPECT_FALSE(Live(from)) << "and releases it at its end";
    }
  }
  // An incremental save into a filter appends to the file last saved.
  Owned first;
  QVX_FilterCreateMemorySink(&first.handle);
  ASSERT_EQ(Message(QVX_SDFDocSaveStream(doc, first.handle, 0, "")), "<ok>");
  QVX_Obj out = nullptr;
  QVX_ObjPutName(content, "Changed", "Yes", &out);
  Owned second;
  QVX_FilterCreateMemorySink(&second.handle);
  ASSERT_EQ(Message(QVX_SDFDocSaveStream(doc, second.handle, 1, "")), "<ok>");
  const QVX_UChar* a = nullptr;
  const QVX_UChar* b = nullptr;
  QVX_Size na = 0, nb = 0;
  QVX_FilterMemorySinkGetBuffer(first.handle, &a, &na);
  QVX_FilterMemorySinkGetBuffer(second.handle, &b, &nb);
  ASSERT_GT(nb, na);
  EXPECT_TRUE(std::equal(a, a + na, b));
}

TEST_F(StreamTest, OpeningFromAFilterConsumesItAndSavingIntoOneNeverTakesIt) {
  // Opening from what is no PDF: an error that releases the filter.
  QVX_SDFDoc none = nullptr;
  QVX_Filter garbage = Source("no PDF at all");
  EXPECT_NE(Message(QVX_SDFDocCreateFromFilter(garbage, &none)), "<ok>");
  EXPECT_FALSE(Live(garbage));
  QVX_Filter bare = Encoder("FlateEncode");
  EXPECT_EQ(Message(QVX_SDFDocCreateFromFilter(bare, &none)), "QVX_SDFDocCreateFromFilter: FlateEncode has no attached filter");
  EXPECT_FALSE(Live(bare));
  Owned out_sink;
  QVX_FilterCreateMemorySink(&out_sink.handle);
  QVX_Filter encoder_into_sink = Encoder("FlateEncode", out_sink.take());
  EXPECT_EQ(Message(QVX_SDFDocCreateFromFilter(encoder_into_sink, &none)),
            "QVX_SDFDocCreateFromFilter: FlateEncode is an output filter: its data goes on into the filter attached to it");
  EXPECT_EQ(Message(QVX_SDFDocCreateFromFilter(nullptr, &none)), "QVX_SDFDocCreateFromFilter: null filter");

  // Saving into an input filter is refused; the filter stays the caller's.
  QVX_Obj content = nullptr;
  Doc doc(Minimal(&content));
  Owned input(Source("x"));
  EXPECT_EQ(Message(QVX_SDFDocSaveStream(doc, input.handle, 0, "")),
            "QVX_SDFDocSaveStream: MemorySource is an input filter: a document is saved into an output filter");
  EXPECT_TRUE(Live(input.handle));
  // Saving through an encoder into a sink: the encoder's owner ends the data.
  Owned sink;
  QVX_FilterCreateMemorySink(&sink.handle);
  Owned flate(Encoder("FlateEncode", sink.handle));
  QVX_Filter sink_view = sink.take();
  ASSERT_EQ(Message(QVX_SDFDocSaveStream(doc, flate.handle, 32, "")), "<ok>");
  ASSERT_EQ(Message(QVX_FilterFlushAll(flate.handle)), "<ok>");
  const QVX_UChar* held = nullptr;
  QVX_Size size = 0;
  QVX_FilterMemorySinkGetBuffer(sink_view, &held, &size);
  std::string error;
  const std::string saved = SaveBytes(doc, 32, "", &error);
  QVX_Filter compressed = Source(std::string(reinterpret_cast<const char*>(held), size));
  QVX_Obj name = nullptr;
  Doc names;
  QVX_SDFDocCreate(&names.handle);
  QVX_SDFDocCreateIndirectName(names, "FlateDecode", &name);
  QVX_Filter inflate = nullptr;
  ASSERT_EQ(Message(QVX_FilterCreateDecoder(name, nullptr, compressed, &inflate)), "<ok>");
  Owned owned_inflate(inflate);
  EXPECT_TRUE(ReadAll(inflate) == saved);
}

TEST_F(StreamTest, ObjectsAreWrittenIntoAWriterInPdfSyntax) {
  QVX_Obj content = nullptr;
  Doc doc(Minimal(&content));
  ASSERT_EQ(Message(QVX_ObjSetStreamDataWithFilter(content, "q\n0 0 m\0Q", 9, nullptr)), "<ok>");
  QVX_Obj out = nullptr;
  QVX_ObjPutNumber(content, "Length", 12345, &out);  // what is written is the data's own length
  QVX_Obj trailer = nullptr, dict = nullptr, array = nullptr;
  QVX_SDFDocGetTrailer(doc, &trailer);
  QVX_SDFDocCreateIndirectDict(doc, &dict);
  QVX_ObjPutString(dict, "S", "a(b)\\", &out);
  QVX_ObjPutNumber(dict, "R", 0.5, &out);
  QVX_ObjPutName(dict, "N", "x y", &out);
  QVX_ObjPutArray(dict, "A", &array);
  QVX_ObjPushBackBool(array, 1, &out);
  QVX_ObjPushBackNull(array, &out);
  QVX_ObjPushBack(array, content, &out);
  Owned sink;
  QVX_FilterCreateMemorySink(&sink.handle);
  QVX_FilterWriter writer = nullptr;
  ASSERT_EQ(Message(QVX_FilterWriterCreate(sink.handle, &writer)), "<ok>");
  for (QVX_Obj obj : {dict, array, content}) {
    ASSERT_EQ(Message(QVX_ObjWrite(obj, writer)), "<ok>");
    QVX_FilterWriterWriteString(writer, "|");
  }
  QVX_UInt64 count = 0;
  QVX_FilterWriterCount(writer, &count);
  const QVX_UChar* held = nullptr;
  QVX_Size size = 0;
  QVX_FilterMemorySinkGetBuffer(sink.handle, &held, &size);
  const std::string text(reinterpret_cast<const char*>(held), size);
  EXPECT_EQ(text, "<</A [true null 4 0 R]/N /x#20y/R 0.5/S (a\\(b\\)\\\\)>>|[true null 4 0 R]|"
                  "<</Length 9>>\nstream\nq\n0 0 m" + std::string(1, '\0') + "Q\nendstream|");
  EXPECT_EQ(count, text.size());
  QVX_FilterWriterDestroy(writer);
}
