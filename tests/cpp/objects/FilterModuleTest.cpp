// Filter functions through the module as the engine loads it, where a
// script cannot reach them yet: writers into a sink (their argument
// conversions and messages), decoders read through a reader, and readers
// and writers holding their filter's resource alive.
#include "Fixture.h"
#include "FilterSupport.h"

#include <engine/zend_abi.h>

namespace vlmtest {
namespace {

using filtertest::Held;
using filtertest::Sample;
using filtertest::Sink;
using filtertest::Source;

// Calls the module's filter functions the way a script would and checks the outcome against the
// core's view of the same filter. A core filter made by the test is put into a script resource by
// Adopt, wrapped in a reader or writer, and watched from outside: Held reads what a sink received
// and QVX_TestLiveHandles counts the filters still alive. Record gives the layout through which
// Adopt reaches the handle slot behind a resource, so its pointer has to stay the first field. A
// sink's raw handle is good only while some resource still holds the filter, so tests keep the
// writer in scope when they call Held.
struct Record {
  void* ptr;
  int newobject;
};

// Adopt moves ownership to the script side: the test must not destroy the handle afterwards,
// because the filter goes when the last resource holding it goes.
class FilterFunctions : public ModuleTest {
 protected:
  // A filter resource owning a core filter made here: a "_p_QVX_Filter" box
  // given the handle, adopted by new_filter as a script would adopt one.
  Value Adopt(QVX_Filter handle) {
    // An empty filter is made only for its m_impl getter, which yields a resource of the right
    // type without the test having to know that type's number.
    Value box = ok("filter_m_impl_get", {ok("new_filter")});
    int type = -1;
    // The engine's list lookup returns the pointer registered for the resource id. The assignment
    // below writes through it, so the box passed to new_filter already carries the new handle.
    auto* record = static_cast<Record*>(_zend_list_find(box.resource_id(), &type));
    *static_cast<QVX_Filter*>(record->ptr) = handle;
    // True as the second argument makes the new resource take the handle over; the live counts in
    // the last test depend on this.
    return ok("new_filter", {box, true});
  }
  // A writer over a new sink, and the sink's handle.
  std::pair<Value, QVX_Filter> Writer() {
    QVX_Filter sink = Sink();
    Value filter = Adopt(sink);
    // The local `filter` ends with this function, which leaves the writer as the sink's only
    // holder. Dropping the returned writer therefore frees the sink too.
    return {ok("new_filterwriter", {filter}), sink};
  }
};

// A value becomes an integer, is cut to the function's width and is written high byte first. So
// 256 leaves the single byte 0, 0x1234 gives 12 34, and 4294967296, which is 2 to the 32nd, leaves
// four zero bytes.
TEST_F(FilterFunctions, IntegerWritersTakeTheirWidthsBitsAndOrder) {
  struct Case {
    const char* function;
    Arg value;
    // Expected bytes that contain a zero need an explicit length, since a string built from a
    // plain literal would end at the first zero.
    std::string bytes;
  };
  // Fractions are dropped toward zero: 2.9 writes 2 and -1.5 writes -1, eight FF bytes. Text
  // counts up to its first non-digit, so "12abc" writes 0C. 1e19 is too large for a signed 64-bit
  // integer but must still arrive whole in the unsigned writer.
  const std::vector<Case> cases = {
      {"filterwriter_writeuchar", 256, std::string(1, '\0')},
      {"filterwriter_writeuchar", -1, "\xFF"},
      {"filterwriter_writeuchar", "65", "A"},
      {"filterwriter_writeint16", 65535, "\xFF\xFF"},
      {"filterwriter_writeuint16", -1, "\xFF\xFF"},
      {"filterwriter_writeint16", 0x1234, "\x12\x34"},
      {"filterwriter_writeint32", -2, "\xFF\xFF\xFF\xFE"},
      {"filterwriter_writeuint32", 4294967296L, std::string(4, '\0')},
      {"filterwriter_writeuint32", 2.9, std::string("\0\0\0\x02", 4)},
      {"filterwriter_writeint64", -1.5, std::string(8, '\xFF')},
      {"filterwriter_writeint64", "-9223372036854775808", std::string("\x80\0\0\0\0\0\0\0", 8)},
      {"filterwriter_writeint64", 0x0102030405060708L, "\x01\x02\x03\x04\x05\x06\x07\x08"},
      {"filterwriter_writeuint64", "18446744073709551615", std::string(8, '\xFF')},
      {"filterwriter_writeuint64", 1.9, std::string("\0\0\0\0\0\0\0\x01", 8)},
      {"filterwriter_writeuint64", 1e19, std::string("\x8A\xC7\x23\x04\x89\xE8\0\0", 8)},
      {"filterwriter_writeuint64", "12abc", std::string("\0\0\0\0\0\0\0\x0C", 8)},
      {"filterwriter_writeuint64", true, std::string("\0\0\0\0\0\0\0\x01", 8)},
      {"filterwriter_writeuint64", -1, std::string(8, '\xFF')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    // A new sink per case, so that Held returns the bytes of this one call and nothing from the
    // case before.
    auto [writer, sink] = Writer();
    CallResult r = host().call(c.function, {writer, c.value});
    ASSERT_TRUE(r.returned()) << r.fatal << r.exception_message();
    EXPECT_TRUE(r.value.is_null());
    EXPECT_EQ(Held(sink), c.bytes);
  }
}

// The text function passes its argument on as a C string and loses what follows the zero; the
// buffer function passes a length, so five bytes go in and 5 comes back.
TEST_F(FilterFunctions, TextStopsAtAZeroByteAndBuffersTakeEveryByte) {
  auto [writer, sink] = Writer();
  ok("filterwriter_writestring", {writer, std::string("ab\0cd", 5)});
  EXPECT_EQ(Held(sink), "ab");
  Value n = ok("filterwriter_writebuffer", {writer, std::string("ab\0cd", 5)});
  EXPECT_EQ(n.as_long(), 5);
  EXPECT_EQ(ok("filterwriter_writebuffer", {writer, 123}).as_long(), 3) << "converted to its string";
  // Switched on only now, after the earlier writes, so that the expected log is the one name of
  // the call under test.
  QVX_TestLogEnable(1);
  EXPECT_EQ(ok("filterwriter_writebuffer", {writer, ""}).as_long(), 0);
  EXPECT_EQ(std::string(QVX_TestLogNames()), "QVX_FilterWriterWriteBuffer\n") << "an empty buffer still reaches the core";
  // Without a third argument the line ends in a carriage return. A given ending counts by its
  // first character alone, so "\n!" adds just the newline, and an empty one adds nothing.
  ok("filterwriter_writeline", {writer, std::string("l1\0x", 4)});
  ok("filterwriter_writeline", {writer, "l2", "\n!"});
  ok("filterwriter_writeline", {writer, "l3", ""});
  // The sink has kept everything since the first write: 2 + 5 + 3 + 3 + 3 + 2 = 18 bytes, which
  // the writer's own count has to match.
  EXPECT_EQ(Held(sink), std::string("ab") + std::string("ab\0cd", 5) + "123" + "l1\r" + "l2\n" + "l3");
  EXPECT_EQ(ok("filterwriter_count", {writer}).as_long(), static_cast<long>(Held(sink).size()));
}

TEST_F(FilterFunctions, WriterMessages) {
  struct Case {
    const char* function;
    // Arguments are made by a function when the case runs, not when the table is built, because
    // they are resources of a request and a fatal error can end that request.
    std::function<std::vector<Arg>()> args;
    const char* message;
  };
  auto writer = [this] { return Writer().first; };
  // Overloaded functions report only that no form matches, while the others name the argument and
  // the expected type. Null in place of the writer gets past the matching and is refused as a null
  // pointer.
  const std::vector<Case> cases = {
      {"filterwriter_writestring", [&] { return std::vector<Arg>{writer(), 5}; },
       "No matching function for overloaded 'FilterWriter_WriteString'"},
      {"filterwriter_writestring", [] { return std::vector<Arg>{nullptr, "x"}; },
       "this pointer is NULL"},
      {"filterwriter_writestring", [this] { return std::vector<Arg>{ok("new_rect"), "x"}; },
       "No matching function for overloaded 'FilterWriter_WriteString'"},
      {"filterwriter_writeline", [&] { return std::vector<Arg>{writer(), "x", 10}; },
       "No matching function for overloaded 'FilterWriter_WriteLine'"},
      {"filterwriter_writeline", [&] { return std::vector<Arg>{writer()}; },
       "No matching function for overloaded 'FilterWriter_WriteLine'"},
      {"filterwriter_writefilter", [&] { return std::vector<Arg>{writer(), nullptr}; },
       "Type error in argument 2 of FilterWriter_WriteFilter. Expected SWIGTYPE_p_korvane__Filters__FilterReader"},
      {"filterwriter_attachfilter", [&] { return std::vector<Arg>{writer(), nullptr}; },
       "Type error in argument 2 of FilterWriter_AttachFilter. Expected SWIGTYPE_p_korvane__Filters__Filter"},
      {"filterwriter_seek", [&] { return std::vector<Arg>{writer(), 0, 0}; },
       "Type error in argument 2 of FilterWriter_Seek. Expected SWIGTYPE_p_ptrdiff_t"},
      {"filterwriter_m_impl_set", [&] { return std::vector<Arg>{writer(), nullptr}; },
       "Type error in argument 2 of FilterWriter_m_impl_set. Expected SWIGTYPE_p_QVX_FilterWriter"},
      {"filterwriter_writeuchar", [this] { return std::vector<Arg>{ok("new_filter"), 1}; },
       "Type error in argument 1 of FilterWriter_WriteUChar. Expected SWIGTYPE_p_korvane__Filters__FilterWriter"},
      {"filterwriter_writeuint64", [] { return std::vector<Arg>{nullptr, 1}; },
       "this pointer is NULL"},
      {"new_filterwriter", [] { return std::vector<Arg>{nullptr}; },
       "Type error in argument 1 of new_FilterWriter. Expected SWIGTYPE_p_korvane__Filters__Filter"},
      {"new_filterwriter", [] { return std::vector<Arg>{"x"}; },
       "No matching function for overloaded 'new_FilterWriter'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (!host().in_request()) host().begin();
    // Built only once a request is open, since these functions call into the module themselves.
    std::vector<Arg> args = c.args();
    CallResult r = host().call(c.function, args);
    EXPECT_TRUE(r.fatal_error());
    EXPECT_EQ(r.fatal, c.message);
  }
}

TEST_F(FilterFunctions, ADecoderIsReadThroughAReader) {
  const std::string data = Sample(100000, 16);
  QVX_ObjSet set = nullptr;
  QVX_ObjSetCreate(&set);
  QVX_Obj name = nullptr;
  QVX_ObjSetCreateName(set, "ASCII85Decode", &name);
  QVX_Filter encoded = nullptr;
  QVX_FilterCreateASCII85Encode(Source(data), 72, 256, &encoded);
  QVX_Filter decoder = nullptr;
  ASSERT_EQ(filtertest::Message(QVX_FilterCreateDecoder(name, nullptr, encoded, &decoder)), "<ok>");
  // The name serves only to pick the decoder. Its set is destroyed before the first read, so the
  // decoder has to work without it.
  QVX_ObjSetDestroy(set);
  Value reader = ok("new_filterreader", {Adopt(decoder)});
  // The count is an upper limit: 2 to the 40th is asked for and the 100000 bytes there are come
  // back. A further get then reports the end as -1.
  EXPECT_EQ(ok("filterreader_read", {reader, 1L << 40}).bytes(), data);
  EXPECT_EQ(ok("filterreader_get", {reader}).as_long(), -1);
}

TEST_F(FilterFunctions, ReadersAndWritersKeepTheirFilterAlive) {
  const long long live = QVX_TestLiveHandles("Filter");
  Value filter = Adopt(Source("kept alive"));
  Value reader = ok("new_filterreader", {filter});
  // The writer's filter resource is gone already: Writer() let go of it.
  auto [writer, sink] = Writer();
  // Two more than at the start: the source, held by both `filter` and the reader, and the sink,
  // held by the writer.
  EXPECT_EQ(QVX_TestLiveHandles("Filter"), live + 2);
  filter = Value();  // the script lets go of its filter first
  EXPECT_EQ(QVX_TestLiveHandles("Filter"), live + 2);
  // Reads only part of "kept alive", so that the read after the attach would show the rest of the
  // old text if the reader had not switched.
  EXPECT_EQ(ok("filterreader_read", {reader, 4}).bytes(), "kept");
  ok("filterwriter_writestring", {writer, "still"});
  EXPECT_EQ(Held(sink), "still");

  // Attaching another filter lets go of the one held before.
  ok("filterreader_attachfilter", {reader, Adopt(Source("next"))});
  // The count stays the same because one filter came and one went: "next" is now held and the
  // first source is freed.
  EXPECT_EQ(QVX_TestLiveHandles("Filter"), live + 2);
  EXPECT_EQ(ok("filterreader_read", {reader, 10}).bytes(), "next");
  // A failed attach changes nothing.
  CallResult failed = host().call("filterwriter_attachfilter", {writer, ok("new_filter")});
  // The refused attach does not end the request, so the reader and writer are still there to be
  // dropped one by one below.
  EXPECT_TRUE(failed.returned());
  reader = Value();
  writer = Value();
  EXPECT_EQ(QVX_TestLiveHandles("Filter"), live);
}

}  // namespace
}  // namespace vlmtest
