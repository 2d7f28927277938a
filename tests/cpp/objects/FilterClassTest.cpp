// The class layer's filters: the moving copy and assignment, the three
// hand-over patterns with their outcomes, owning and view results, and the
// reader's block reads.
#include "FilterSupport.h"

#include "Headers/Filters/ASCII85Encode.h"
#include "Headers/Filters/FilterReader.h"
#include "Headers/Filters/FilterWriter.h"
#include "Headers/Filters/FlateEncode.h"
#include "Headers/Filters/MappedFile.h"

namespace filtertest {
namespace {

using korvane::Common::Exception;
using korvane::Filters::ASCII85Encode;
using korvane::Filters::Filter;
using korvane::Filters::FilterReader;
using korvane::Filters::FilterWriter;
using korvane::Filters::FlateEncode;

// Tests compare this count with one taken at their start, so filters that were already open don't
// disturb the result.
long long Live() { return QVX_TestLiveHandles("Filter"); }

// Counts logged calls, not filters actually freed: a call with the null handle counts too. The log
// must be switched on, and cleared just before the step being measured.
int Destroys() {
  int n = 0;
  for (int i = 0; i < QVX_TestLogCount(); ++i) n += std::string(QVX_TestLogName(i)) == "QVX_FilterDestroy";
  return n;
}

// The wrapper holds the only claim on the new source, so dropping it without a hand-over releases
// the source.
Filter Owned(const std::string& bytes) { return Filter(Source(bytes), true); }

std::string Text(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class Classes : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    QVX_TestLogEnable(1);
  }
};

TEST_F(Classes, CopyingAndAssigningMoveTheOwnership) {
  const long long live = Live();
  Filter first = Owned("abc");
  Filter second(first);
  // Both objects keep the same handle and only the ownership flag moves, so the copied-from object
  // goes on working as a view while the new owner lives.
  EXPECT_EQ(second.m_impl, first.m_impl);
  EXPECT_FALSE(first.m_owner);
  EXPECT_TRUE(second.m_owner);
  Filter third(first);  // from a view: a view
  EXPECT_FALSE(third.m_owner);

  QVX_TestLogClear();
  Filter target;
  target = second;  // the empty target releases its null filter first
  EXPECT_EQ(Destroys(), 1);
  EXPECT_TRUE(target.m_owner);
  EXPECT_FALSE(second.m_owner);
  EXPECT_EQ(Live(), live + 1);

  QVX_TestLogClear();
  // Releasing the old filter before taking the new one would destroy the very handle being kept,
  // so self-assignment has to stop before any core call.
  target = target;
  EXPECT_EQ(QVX_TestLogCount(), 0) << "assigning a filter to itself changes nothing";
  EXPECT_TRUE(target.m_owner);

  // Assigning onto an owning filter releases the filter it held.
  Filter other = Owned("xyz");
  // Two sources were open, "abc" and "xyz". The assignment frees "abc", which leaves one above the
  // baseline.
  target = other;
  EXPECT_EQ(Live(), live + 1);
  EXPECT_EQ(target.m_impl, other.m_impl);

  // A release that fails leaves the target as it was.
  FlateEncode chain(Owned("kept"));
  Filter inner = chain.GetAttachedFilter();
  Filter wrongly(inner.m_impl, true);  // claims a filter the chain owns
  Filter source = Owned("s");
  // The core refuses to destroy a filter that a chain holds. The release comes before the
  // ownership moves, so the exception leaves both sides unchanged and the source is still released
  // by its own wrapper.
  EXPECT_THROW(wrongly = source, Exception);
  EXPECT_EQ(wrongly.m_impl, inner.m_impl);
  EXPECT_TRUE(wrongly.m_owner);
  EXPECT_TRUE(source.m_owner);
  // Drops the false claim, or the destructor would try to release the chain's filter again.
  wrongly.m_owner = false;
}

TEST_F(Classes, DestroyReleasesOnceAndAViewNever) {
  const long long live = Live();
  Filter f = Owned("abc");
  QVX_TestLogClear();
  f.Destroy();
  EXPECT_EQ(Live(), live);
  EXPECT_EQ(f.m_impl, nullptr);
  // The flag survives the release, which is why the second Destroy below still reaches the core,
  // now with a null handle.
  EXPECT_TRUE(f.m_owner);
  f.Destroy();  // passes the null handle, which the core accepts
  EXPECT_EQ(Destroys(), 2);

  Filter owner = Owned("abc");
  Filter view(owner.m_impl, false);
  QVX_TestLogClear();
  // For a view, neither Destroy nor the destructor calls the core, and Destroy leaves the handle
  // in place.
  view.Destroy();
  { Filter gone(owner.m_impl, false); }
  EXPECT_EQ(Destroys(), 0);
  EXPECT_EQ(Live(), live + 1);
  EXPECT_EQ(view.m_impl, owner.m_impl);
}

TEST_F(Classes, AConsumerKeepsItsInputAndReleasesItWhenItFails) {
  const long long live = Live();
  Filter input = Owned("consumed");
  FlateEncode encoder(input);
  EXPECT_FALSE(input.m_owner);
  EXPECT_TRUE(encoder.m_owner);
  EXPECT_EQ(encoder.GetAttachedFilter().m_impl, input.m_impl) << "the encoder keeps the input";
  ASCII85Encode outer(encoder, 0);
  EXPECT_FALSE(encoder.m_owner);
  // Three filters form one chain: the source, the Flate encoder and the ASCII85 encoder. Only the
  // outermost wrapper still owns anything.
  EXPECT_EQ(Live(), live + 3);

  Filter refused = Owned("refused");
  try {
    FlateEncode bad(refused, 12);
    ADD_FAILURE() << "a level of 12 was taken";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.GetMessage(), "QVX_FilterCreateFlateEncode: compression level 12 is outside -1 to 9");
  }
  // Ownership leaves the argument even though the constructor throws. The wrapper keeps a stale
  // handle, which the core recognises and reports on the next use.
  EXPECT_FALSE(refused.m_owner);
  EXPECT_EQ(Live(), live + 3) << "the failed consumer released its input";
  EXPECT_THROW(refused.Size(), Exception) << "a view of a released filter";
}

TEST_F(Classes, AFailedAttachReleasesTheFilterBeforeTheErrorArrives) {
  const long long live = Live();
  FlateEncode encoder(Owned("one"));
  // Detaching hands the filter back to the caller as an owner and leaves the encoder with a null
  // attachment until AttachFilter gives it away again.
  Filter released = encoder.ReleaseAttachedFilter();
  EXPECT_TRUE(released.m_owner);
  EXPECT_FALSE(encoder.GetAttachedFilter().m_owner);
  EXPECT_EQ(encoder.GetAttachedFilter().m_impl, nullptr);
  encoder.AttachFilter(released);
  EXPECT_FALSE(released.m_owner);
  EXPECT_EQ(encoder.GetSourceFilter().m_impl, released.m_impl);

  Filter plain = Owned("plain");
  Filter attach = Owned("attach");
  EXPECT_EQ(Live(), live + 4);
  // A plain source can't take an attachment. Four filters were open (the first source, its
  // encoder, plain and attach); the refused one is freed, leaving three.
  EXPECT_THROW(plain.AttachFilter(attach), Exception);
  EXPECT_FALSE(attach.m_owner);
  EXPECT_EQ(Live(), live + 3);
}

TEST_F(Classes, OwningAndViewResults) {
  FlateEncode encoder(Owned("data"));
  Filter view = encoder.GetAttachedFilter();
  EXPECT_FALSE(view.m_owner);
  Filter copy = encoder.CreateInputIterator();
  EXPECT_TRUE(copy.m_owner);
  EXPECT_STREQ(copy.GetName(), "FlateEncode");
  EXPECT_STREQ(copy.GetDecodeName(), "FlateDecode");
  EXPECT_EQ(copy.GetFilePath().ConvertToUtf8(), "");
  EXPECT_EQ(view.GetDecodeName(), nullptr);
}

TEST_F(Classes, ReadingABlockAllocatesNoMoreThanTheDataNeeds) {
  Filter source = Owned("0123456789");
  FilterReader reader(source);
  EXPECT_EQ(Text(reader.Read(3)), "012");
  EXPECT_EQ(Text(reader.Read(0)), "");
  try {
    // The cast wraps to a huge unsigned value, which the reader takes as negative and refuses
    // before moving its position.
    reader.Read(static_cast<size_t>(-5));
    ADD_FAILURE() << "a negative count was read";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.GetMessage(), "count -5 is negative");
  }
  EXPECT_EQ(reader.Tell(), 3) << "nothing was read";
  // Far more than there is: the bytes there are, without a huge buffer.
  EXPECT_EQ(Text(reader.Read(size_t{1} << 40)), "3456789");
  EXPECT_EQ(Text(reader.Read(100)), "");
  // A large read comes back whole across the reader's chunks.
  const std::string data = Sample(3 << 20, 15);
  Filter big = Owned(data);
  FilterReader whole(big);
  EXPECT_EQ(Text(whole.Read(size_t{1} << 40)), data);
}

TEST_F(Classes, TheWritersOverloadsPickTheirWidths) {
  Filter sink(Sink(), true);
  FilterWriter writer(sink);
  writer.WriteInt(static_cast<QVX_Int16>(-1));
  writer.WriteInt(static_cast<QVX_UInt16>(2));
  writer.WriteInt(static_cast<QVX_Int32>(3));
  writer.WriteInt(static_cast<QVX_UInt32>(4));
  writer.WriteInt(static_cast<QVX_Int64>(5));
  writer.WriteInt(static_cast<QVX_UInt64>(6));
  writer.WriteString(std::string("z\0q", 3));
  writer.WriteLine("l");
  EXPECT_EQ(writer.WriteBuffer({0, 1, 2}), 3u);
  // The integers go out most significant byte first and take 2+2+4+4+8+8 = 28 bytes. The string
  // stops at its embedded zero, so it adds only "z"; the line adds "l" and a carriage return, and
  // the buffer adds three bytes: 34 in all.
  EXPECT_EQ(Held(sink.m_impl), std::string("\xFF\xFF\0\x02\0\0\0\x03\0\0\0\x04\0\0\0\0\0\0\0\x05\0\0\0\0\0\0\0\x06z" "l\r\0\x01\x02", 34));
  EXPECT_EQ(writer.Count(), 34u);
  EXPECT_EQ(writer.GetAttachedFilter().m_impl, sink.m_impl);
  EXPECT_FALSE(writer.GetAttachedFilter().m_owner);
}

}  // namespace
}  // namespace filtertest
