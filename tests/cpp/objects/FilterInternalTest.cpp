// The core's internal filter interface as documents and stream objects use
// it: sources over bytes they own, sinks whose bytes they take, decoder
// chains from a stream's /Filter and /DecodeParms nodes, and filters handed
// to and taken from callers by handle.
#include "FilterSupport.h"

#include <zlib.h>

#include "Call.h"
#include "Filters.h"
#include "ObjectModel.h"

namespace filtertest {
namespace {

namespace f = qvx::filters;
using qvx::NodeType;

std::string Drain(f::Filter& filter) {
  std::string out;
  std::uint8_t buffer[333];
  for (std::size_t n; (n = filter.Read(buffer, sizeof buffer)) > 0;) out.append(reinterpret_cast<char*>(buffer), n);
  return out;
}

class Internal : public FilterTest {};

TEST_F(Internal, ADocumentDecodesAStreamFromItsDictionaryEntries) {
  const std::string data = Sample(20000, 21);
  // A stream's data as stored: Flate, then ASCIIHex, with a PNG predictor on the Flate stage.
  std::string rows;
  for (std::size_t at = 0; at < data.size(); at += 10) rows += '\0' + data.substr(at, 10);
  uLongf size = compressBound(rows.size());
  std::string flate(size, '\0');
  compress(reinterpret_cast<Bytef*>(flate.data()), &size, reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  flate.resize(size);
  std::string hex;
  for (unsigned char c : flate) {
    static const char digits[] = "0123456789abcdef";
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  hex += '>';

  qvx::ObjectStore store;
  auto names = qvx::NewNode(store, NodeType::Array);
  qvx::InsertItem(*names, 0, qvx::NewBytes(store, NodeType::Name, "AHx"));
  qvx::InsertItem(*names, 1, qvx::NewBytes(store, NodeType::Name, "FlateDecode"));
  auto parms = qvx::NewNode(store, NodeType::Array);
  qvx::InsertItem(*parms, 0, qvx::NewNode(store, NodeType::Null));
  auto flate_parms = qvx::NewNode(store, NodeType::Dict);
  qvx::PutEntry(*flate_parms, "Predictor", qvx::NewNumber(store, 12, true));
  qvx::PutEntry(*flate_parms, "Columns", qvx::NewNumber(store, 10, true));
  qvx::InsertItem(*parms, 1, std::move(flate_parms));

  auto bytes = std::make_shared<const std::string>(hex);
  std::unique_ptr<f::Filter> chain = f::DecoderChain(names.get(), parms.get(), f::MemorySource(bytes));
  EXPECT_STREQ(chain->Name(), "FlateDecode");
  EXPECT_STREQ(chain->Source().Name(), "MemorySource");
  EXPECT_EQ(Drain(*chain), data);
  // Without /Filter the source itself comes back.
  std::unique_ptr<f::Filter> plain = f::DecoderChain(nullptr, nullptr, f::MemorySource(std::string("raw")));
  EXPECT_STREQ(plain->Name(), "MemorySource");
  EXPECT_TRUE(f::Decodes("RL"));
  EXPECT_FALSE(f::Decodes("JBIG2Decode"));
}

TEST_F(Internal, FiltersCrossTheFlatInterfaceByHandle) {
  const long long live = QVX_TestLiveHandles("Filter");
  // A stream's decoded data handed to the caller, who owns it.
  QVX_Filter given = f::Give(f::FlateEncode(f::MemorySource(std::string("abc")), 9));
  EXPECT_TRUE(f::CallerOwns(given));
  EXPECT_STREQ(f::FilterOf(given).Name(), "FlateEncode");
  // A view of a filter the library keeps: the caller may read, not destroy.
  std::unique_ptr<f::Filter> kept = f::MemorySource(std::string("kept"));
  QVX_Filter view = f::HandleOf(kept.get());
  EXPECT_EQ(f::HandleOf(kept.get()), view) << "one handle per filter";
  EXPECT_FALSE(f::CallerOwns(view));
  EXPECT_EQ(Message(QVX_FilterDestroy(view)),
            "QVX_FilterDestroy: the MemorySource filter belongs to another filter or to the library, not to the caller");
  EXPECT_EQ(ReadAll(view, 2), "kept");
  kept.reset();
  EXPECT_THROW(f::FilterOf(view), qvx::Failure) << "the handle went with the filter";
  // A consumer takes a filter from the caller; the handle stays a view.
  std::unique_ptr<f::Filter> taken = f::Take(given);
  EXPECT_FALSE(f::CallerOwns(given));
  EXPECT_THROW(f::Take(given), qvx::Failure);
  EXPECT_EQ(&f::FilterOf(given), taken.get());
  taken.reset();
  EXPECT_EQ(QVX_TestLiveHandles("Filter"), live);

  // A sink a document saves into: its bytes taken out.
  std::unique_ptr<f::Filter> sink = f::MemorySink();
  sink->Write(reinterpret_cast<const std::uint8_t*>("%PDF"), 4);
  EXPECT_EQ(*f::SinkBytes(*sink), "%PDF");
  EXPECT_EQ(f::TakeSinkBytes(*sink), "%PDF");
  EXPECT_EQ(*f::SinkBytes(*sink), "");
  EXPECT_EQ(sink->Tell(), 0);
}

}  // namespace
}  // namespace filtertest
