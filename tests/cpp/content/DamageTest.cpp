// Damaged and oversized content, one table of streams: each reads to its end
// (every Next answered) to the kinds listed, with the core error expected of
// Begin, if any. Each case is a test of its own, run under ctest's time limit.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

#include "ContentSupport.h"

using namespace contenttest;

namespace {

// The full size is reserved up front, as some cases repeat a unit millions of times.
std::string Repeat(const std::string& unit, size_t times) {
  std::string out;
  out.reserve(unit.size() * times);
  for (size_t i = 0; i < times; ++i) out += unit;
  return out;
}

// `size` spaces through zlib, a chunk at a time (never held whole).
std::string DeflatedSpaces(size_t size) {
  // The input is one block of 1 MiB fed again and again, so memory holds that block and the small
  // compressed result. deflate does not change its input, which is why the block can be reused.
  z_stream z{};
  deflateInit(&z, 1);
  std::string in(1 << 20, ' '), out;
  char buffer[1 << 16];
  size_t left = size;
  while (true) {
    const size_t chunk = std::min(left, in.size());
    z.next_in = reinterpret_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(chunk);
    left -= chunk;
    // The finish flag goes with the last chunk. For 256 MiB + 4096 bytes that is the 257th, of
    // 4096 bytes.
    const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    // A full output buffer means deflate may have more to give for the same input, so it is called
    // again until it leaves room. Moving on earlier would overwrite next_in with input still
    // pending.
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      rc = deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
    if (flush == Z_FINISH && rc == Z_STREAM_END) break;
  }
  deflateEnd(&z);
  return out;
}

// The file is a function and not a string because Cases() runs for the count, for the test names
// and again in each test. Held as strings, the large files would be built every time, for all
// cases.
struct Case {
  const char* name;
  std::function<std::string()> file;   // the PDF file
  std::string kinds;                   // of every element, in order; "*" to skip the comparison
  std::string begin_error;             // text Begin's error message holds; "" for none
  std::function<void(const std::vector<Read>&)> check = nullptr;
};

std::string Page(const std::string& content, const std::string& resources = "", const std::vector<Object>& more = {}) {
  // Objects 1 to 4 are taken by the page and its content, so those in `more` start at 5.
  return OnePage(content, resources, more);
}

// Names objects 5 and 6 as /A and /B, so a page using it has to bring both as further objects.
const char* kSelf =
    "/XObject << /A 5 0 R /B 6 0 R >>";

std::vector<Case> Cases() {
  // A row's kinds are the elements that must survive the damage. In "5 cm 1 m q Q 2 re f" the
  // operators short of operands do nothing, so f finds no path and just q and Q remain: "10 11".
  // Surplus operands count from the end: a hundred sevens before "1 0 0 1 2 3 cm" still give a
  // translation of 2, 3. Limits are tried on both sides: an array of 65,536 strings gives as many
  // texts plus BT and ET, 65,538 elements, while one entry more loses the whole array and leaves
  // "2 5".
  std::vector<Case> cases = {
      {"unknown_operators", [] { return Page("foo 1 2 bar 0 0 m 1 1 l S baz"); }, "1", ""},
      {"too_few_operands", [] { return Page("5 cm 1 m q Q 2 re f"); }, "10 11", ""},
      {"too_many_operands", [] { return Page("9 9 1 0 0 1 5 6 cm 0 0 m 1 1 l S"); }, "1", "",
       [](const std::vector<Read>& r) { EXPECT_EQ(r[0].ctm.m_h, 5); }},
      {"wrong_operands", [] { return Page("(a) (b) m 0 0 m /N 1 l 1 1 l S (x) w"); }, "1", "",
       [](const std::vector<Read>& r) { EXPECT_EQ(r[0].pts, (std::vector<double>{0, 0, 1, 1})); }},
      {"out_of_range_enumeration", [] { return Page("7 J 9 Tr 0.5 j 0 0 m 1 1 l S"); }, "1", ""},
      {"lone_Q", [] { return Page("Q Q 0 0 1 1 re f"); }, "1", ""},
      {"q_left_open", [] { return Page("q q 0 0 1 1 re f Q"); }, "10 10 1 11", ""},
      {"BT_BT", [] { return Page("BT BT ET"); }, "2 5 2 5", ""},
      {"lone_ET", [] { return Page("ET 0 0 1 1 re f"); }, "1", ""},
      {"Tj_outside_text", [] { return Page("(x) Tj [(y)] TJ 1 2 Td T* (z) ' BT ET"); }, "2 5", ""},
      {"unpainted_path", [] { return Page("0 0 m 1 1 l q 0 0 1 1 re f Q 0 0 m 2 2 l"); }, "10 1 11", "",
       [](const std::vector<Read>& r) { EXPECT_EQ(r[1].ops, (std::vector<unsigned char>{5})); }},
      {"unterminated_array", [] { return Page("0 0 1 1 re f [1 2 3"); }, "1", ""},
      {"array_broken_by_an_operator", [] { return Page("[1 2 0 0 m 1 1 l S 0 0 1 1 re f"); }, "1", ""},
      {"unterminated_dictionary", [] { return Page("/Span << /MCID 1 BDC 0 0 1 1 re f"); }, "1", ""},
      {"unterminated_string", [] { return Page("0 0 1 1 re f (abc 0 0 1 1 re f"); }, "1", ""},
      {"unterminated_inline_image", [] { return Page("0 0 1 1 re f BI /W 1 /H 1 /BPC 8 /CS /G ID xxxx"); }, "1", ""},
      {"inline_image_without_ID", [] { return Page("BI /W 1 /H 1 Q 0 0 1 1 re f"); }, "1", ""},
      {"stray_close_paren", [] { return Page(") 0 0 1 1 re f 0 0 1 ) 1 re f"); }, "1", ""},
      {"stray_closers", [] { return Page("] >> } 0 0 1 1 re f"); }, "1", ""},
      {"operands_100000", [] { return Page(Repeat("1 ", 100000) + "0 0 m 5 5 l S"); }, "1", ""},
      {"operands_kept_64", [] { return Page(Repeat("7 ", 100) + "1 0 0 1 2 3 cm 0 0 m 1 1 l S"); }, "1", "",
       [](const std::vector<Read>& r) { EXPECT_EQ(r[0].ctm.m_v, 3); }},
      {"dashes_2000", [] { return Page("[" + Repeat("1 ", 2000) + "] 0 d 0 0 m 1 1 l S"); }, "1", ""},
      {"array_past_65536_entries", [] { return Page("BT [" + Repeat("(a) ", 65537) + "] TJ ET"); }, "2 5", ""},
      {"array_of_65536_entries", [] { return Page("BT [" + Repeat("(a) ", 65536) + "] TJ ET"); }, "*", "",
       [](const std::vector<Read>& r) { EXPECT_EQ(r.size(), 65538u); }},
      {"arrays_33_deep", [] { return Page("BT [" + Repeat("[", 32) + Repeat("]", 32) + "(a)] TJ ET"); }, "2 5", ""},
      {"arrays_32_deep", [] { return Page("BT [" + Repeat("[", 31) + Repeat("]", 31) + "(a)] TJ ET"); }, "2 3 5", ""},
      {"path_coordinates_5000000", [] { return Page("0 0 m " + Repeat("1 1 l ", 2499999) + "S"); }, "1", "",
       [](const std::vector<Read>& r) { EXPECT_EQ(r[0].pts.size(), 4194304u); }},
      {"nested_q_5000", [] { return Page(Repeat("q ", 5000) + "0 0 1 1 re f" + Repeat(" Q", 5000)); }, "*", "",
       [](const std::vector<Read>& r) {
         // Of the 5000 levels 4096 count, so 4096 q, the path and 4096 Q make 8193 elements; the
         // other 904 of each give none. The size is a fatal check because the lines below index
         // into the list: 4095 is the last q, 4096 the path, 4097 the first Q.
         ASSERT_EQ(r.size(), 4096u * 2 + 1);
         EXPECT_EQ(r[4095].type, 10);
         EXPECT_EQ(r[4096].type, 1);
         EXPECT_EQ(r[4097].type, 11);
       }},
      {"nested_BMC_5000", [] { return Page(Repeat("/X BMC ", 5000) + "0 0 1 1 re f" + Repeat(" EMC", 5000)); }, "*", "",
       [](const std::vector<Read>& r) { EXPECT_EQ(r.size(), 4096u * 2 + 1); }},
      {"flate_past_256_MiB",
       [] {
         // Built object by object because the content stream needs a /Filter and data compressed
         // beforehand. It unpacks to 4096 bytes more than the limit in the expected message. The
         // empty kinds mean that no element follows the failed Begin.
         return MakePdf({{1, "<< /Type /Catalog /Pages 2 0 R >>", "", false},
                         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
                         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Contents 4 0 R >>", "", false},
                         {4, "<< /Filter /FlateDecode >>", DeflatedSpaces((size_t{256} << 20) + 4096), true}});
       },
       "", "268435456 bytes (256 MiB)"},
      {"corrupt_stream_amid_good_ones",
       [] {
         // /Contents names three streams and the result is the single path of the first. The
         // second cannot be inflated, and the "q Q" of the third, under an image filter, must not
         // show up as kinds 10 and 11.
         return MakePdf({{1, "<< /Type /Catalog /Pages 2 0 R >>", "", false},
                         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
                         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Contents [4 0 R 5 0 R 6 0 R] >>", "",
                          false},
                         FlateStream(4, "0 0 1 1 re f"),
                         {5, "<< /Filter /FlateDecode >>", "this is no deflate data", true},
                         {6, "<< /Filter /DCTDecode >>", "q Q", true},
                         {7, "<<>>", "", true}});
       },
       "1", ""},
      {"undecodable_tail", [] {
         Object good = FlateStream(4, "0 0 1 1 re f 0 0 2 2 re f");
         // The last four bytes of a zlib stream are its checksum, so cutting six reaches into the
         // compressed data too. How much decodes is left open, hence the "*".
         good.stream.resize(good.stream.size() - 6);  // cut: what decoded is kept
         return MakePdf({{1, "<< /Type /Catalog /Pages 2 0 R >>", "", false},
                         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
                         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Contents 4 0 R >>", "", false},
                         good});
       }, "*", ""},
  };
  return cases;
}

class ContentDamage : public ::testing::TestWithParam<size_t> {};

TEST_P(ContentDamage, ReadsToItsEnd) {
  const Case c = Cases()[GetParam()];
  Doc doc(c.file());
  QVX_ElementReader reader = nullptr;
  ASSERT_EQ(Message(QVX_ElementReaderCreate(&reader)), "<ok>");
  // The error is kept and not asserted at once, since some cases expect one. Reading goes on
  // either way: after a failed Begin, ReadAll must still come to an end.
  const std::string begun = Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr));
  if (c.begin_error.empty()) {
    EXPECT_EQ(begun, "<ok>");
  } else {
    EXPECT_NE(begun.find(c.begin_error), std::string::npos) << begun;
  }
  // Forms are not entered, so the kinds in the table are those of the page's own content.
  const std::vector<Read> elements = ReadAll(reader, false);
  if (c.kinds != "*") {
    EXPECT_EQ(Kinds(elements), c.kinds);
  }
  if (c.check) c.check(elements);
  // Starts as a non-null dummy, so finding null afterwards shows that Next wrote the end itself,
  // even when asked again past the end.
  QVX_Element after = reinterpret_cast<QVX_Element>(1);
  EXPECT_EQ(Message(QVX_ElementReaderNext(reader, &after)), "<ok>");
  EXPECT_EQ(after, nullptr);
  QVX_ElementReaderDestroy(reader);
}

// The parameters are indexes into the table, and its row names become the test names. Each name
// must therefore be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Streams, ContentDamage, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(Cases()[info.param].name); });

// Two forms drawing each other: the second opening of the first is refused.
TEST(ContentNesting, FormsDrawingEachOther) {
  Doc doc(Page("/A Do", kSelf,
               {{5, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /B 6 0 R >> >> >>", "/B Do", true},
                {6, "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /XObject << /A 5 0 R >> >> >>", "/A Do", true}}));
  QVX_ElementReader reader = nullptr;
  QVX_ElementReaderCreate(&reader);
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  // Page, object 5 and object 6 are gone down one after the other, each Next giving the form that
  // FormBegin then opens. The third Next still gives an element for object 5; only opening it
  // fails, because it is already open further up.
  QVX_Element e = nullptr;
  QVX_ElementReaderNext(reader, &e);
  ASSERT_EQ(Message(QVX_ElementReaderFormBegin(reader)), "<ok>");
  QVX_ElementReaderNext(reader, &e);
  ASSERT_EQ(Message(QVX_ElementReaderFormBegin(reader)), "<ok>");
  QVX_ElementReaderNext(reader, &e);
  EXPECT_NE(Message(QVX_ElementReaderFormBegin(reader)).find("open already"), std::string::npos);
  QVX_ElementReaderDestroy(reader);
}

}  // namespace

namespace {
// Past the newest 1,048,576 elements the oldest go: their handles read as stale.
TEST(ContentBounds, OnlyTheNewestElementsLive) {
  // Twice 524,290 is 1,048,580, four more than the 1,048,576 kept. The first four handles are
  // therefore stale and the fifth still answers.
  const size_t pairs = 524290;  // 1,048,580 elements
  Doc doc(Page(Repeat("q Q ", pairs)));
  QVX_ElementReader reader = nullptr;
  ASSERT_EQ(Message(QVX_ElementReaderCreate(&reader)), "<ok>");
  ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, doc.Page(), nullptr)), "<ok>");
  std::vector<QVX_Element> first;
  size_t count = 0;
  QVX_Element last = nullptr;
  for (QVX_Element e = nullptr; !QVX_ElementReaderNext(reader, &e) && e; ++count) {
    // Eight handles are enough to look at both sides of that edge.
    if (first.size() < 8) first.push_back(e);
    last = e;
  }
  EXPECT_EQ(count, 2 * pairs);
  int type = 0;
  EXPECT_NE(Message(QVX_ElementGetType(first[0], &type)).find("invalid element handle"), std::string::npos);
  EXPECT_NE(Message(QVX_ElementGetType(first[3], &type)), "<ok>");
  EXPECT_EQ(Message(QVX_ElementGetType(first[4], &type)), "<ok>");  // the 5th is among the newest
  EXPECT_EQ(Message(QVX_ElementGetType(last, &type)), "<ok>");
  // The elements belong to their reader: destroying it must make even the newest handle stale.
  QVX_ElementReaderDestroy(reader);
  EXPECT_NE(Message(QVX_ElementGetType(last, &type)), "<ok>");  // gone with its reader
}
}  // namespace
