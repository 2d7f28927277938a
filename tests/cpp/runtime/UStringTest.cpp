// Strings: decoding of every text encoding, the UTF-8 form, copies and
// assignment, and the checks of each call's arguments.
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace coretest {
namespace {

// U+FFFD, the replacement character, as its three UTF-8 bytes. It counts as one UTF-16 unit in the
// tables below.
const std::string kFFFD = "\xEF\xBF\xBD";

struct DecodeCase {
  const char* name;
  // Rows with a zero inside give the length to the string constructor, since a plain literal would
  // end at the zero.
  std::string bytes;
  std::string utf8;  // the UTF-8 form of the decoded text
  int units;         // its length in UTF-16 code units
};

class Utf8Decoding : public CoreTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(Utf8Decoding, DecodesWithOneReplacementPerMaximalInvalidSubsequence) {
  const DecodeCase& c = GetParam();
  // The bytes sit in a buffer of exactly their size, without a terminating
  // zero: the call must read no further than the length it is given.
  std::vector<char> exact(c.bytes.begin(), c.bytes.end());
  // For the empty row the vector's data pointer may be null, which creation accepts as long as the
  // length is 0.
  String str;
  ASSERT_EQ(Message(QVX_UStringCreateFromCharString(exact.data(), static_cast<int>(exact.size()), e_qvx_utf8,
                                                    str.out())),
            "<ok>");
  EXPECT_EQ(Utf8Of(str.get()), c.utf8);
  EXPECT_EQ(LengthOf(str.get()), c.units);
}

// A prefix that is valid as far as it goes counts as one error: F0 9F followed by C3 A9 gives one
// U+FFFD and then e acute. A byte that cannot follow its lead is an error of its own, so ED A0 80,
// an encoded surrogate, gives three. Code points from U+10000 up take two units. Literals are
// split before a letter such as "A" or "b" because a hex escape would otherwise swallow it as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(
        DecodeCase{"empty", "", "", 0}, DecodeCase{"ascii", "abc", "abc", 3},
        DecodeCase{"two_byte", "\xC3\xA9", "\xC3\xA9", 1}, DecodeCase{"three_byte", "\xE2\x82\xAC", "\xE2\x82\xAC", 1},
        DecodeCase{"four_byte_pair", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 2},
        DecodeCase{"last_bmp", "\xEF\xBF\xBF", "\xEF\xBF\xBF", 1},
        DecodeCase{"first_supplementary", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80", 2},
        DecodeCase{"highest", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", 2},
        DecodeCase{"embedded_zero", std::string("a\0b", 3), std::string("a\0b", 3), 3},
        DecodeCase{"overlong_two", "\xC0\xAF", kFFFD + kFFFD, 2},
        DecodeCase{"overlong_c1", "\xC1\xBF", kFFFD + kFFFD, 2},
        DecodeCase{"overlong_three", "\xE0\x80\xAF", kFFFD + kFFFD + kFFFD, 3},
        DecodeCase{"overlong_four", "\xF0\x80\x80\xAF", kFFFD + kFFFD + kFFFD + kFFFD, 4},
        DecodeCase{"surrogate_high", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD, 3},
        DecodeCase{"surrogate_low", "\xED\xBF\xBF", kFFFD + kFFFD + kFFFD, 3},
        DecodeCase{"last_before_surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF", 1},
        DecodeCase{"above_max", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD, 4},
        DecodeCase{"lead_f5", "\xF5\x80", kFFFD + kFFFD, 2}, DecodeCase{"byte_ff", "\xFF", kFFFD, 1},
        DecodeCase{"lone_continuation", "\x80", kFFFD, 1},
        DecodeCase{"continuations", "\x80\xBF", kFFFD + kFFFD, 2},
        DecodeCase{"truncated_two_at_end", "\xC2", kFFFD, 1},
        DecodeCase{"truncated_three", "\xE2\x82", kFFFD, 1},
        DecodeCase{"truncated_three_then_ascii", "\xE2\x82" "A", kFFFD + "A", 2},
        DecodeCase{"truncated_four", "\xF0\x9F\x98", kFFFD, 1},
        DecodeCase{"truncated_then_valid", "\xF0\x9F\xC3\xA9", kFFFD + "\xC3\xA9", 2},
        DecodeCase{"mixed", "a\xF0\x9F\x98\xC3\xA9" "b\xFE", "a" + kFFFD + "\xC3\xA9" "b" + kFFFD, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct EncodingCase {
  const char* name;
  QVX_TextEncoding encoding;
  std::string bytes;
  std::string utf8;
  int units;
};

class OtherEncodings : public CoreTest, public ::testing::WithParamInterface<EncodingCase> {};

// The String constructor passes the byte count along with the bytes, so the zero bytes in the
// UTF-16 rows reach the decoder instead of ending the text.
TEST_P(OtherEncodings, Decode) {
  const EncodingCase& c = GetParam();
  String str(c.bytes, c.encoding);
  EXPECT_EQ(Utf8Of(str.get()), c.utf8);
  EXPECT_EQ(LengthOf(str.get()), c.units);
}

// The pdftext rows choose the decoder by the leading mark: FE FF means big-endian UTF-16, EF BB BF
// means UTF-8, and anything else is read as PDFDoc; the mark is not part of the text. Plain
// utf16be has no such step and keeps FE FF as U+FEFF. Its first row reads 0041 D83D DE00, which is
// "A" and the pair for U+1F600, three units in all. A single byte left over at the end becomes one
// U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Table, OtherEncodings,
    ::testing::Values(
        EncodingCase{"ascii", e_qvx_ascii_enc, "A\x7F" "z", "A\x7F" "z", 3},
        EncodingCase{"ascii_high_bytes", e_qvx_ascii_enc, "A\x80\xFF", "A" + kFFFD + kFFFD, 3},
        // bullet, fi ligature, euro, e acute, breve
        EncodingCase{"pdfdoc", e_qvx_pdfdoc_enc, "\x80\x93\xA0\xE9\x18",
                     "\xE2\x80\xA2\xEF\xAC\x81\xE2\x82\xAC\xC3\xA9\xCB\x98", 5},
        EncodingCase{"pdfdoc_undefined", e_qvx_pdfdoc_enc, "\x7F\x9F\xAD", kFFFD + kFFFD + kFFFD, 3},
        // euro, low double quote, left double quote, Y diaeresis, e acute
        EncodingCase{"winansi", e_qvx_winansi_enc, "\x80\x84\x93\x9F\xE9",
                     "\xE2\x82\xAC\xE2\x80\x9E\xE2\x80\x9C\xC5\xB8\xC3\xA9", 5},
        EncodingCase{"winansi_undefined", e_qvx_winansi_enc, "\x81\x8D\x8F\x90\x9D",
                     kFFFD + kFFFD + kFFFD + kFFFD + kFFFD, 5},
        EncodingCase{"pdftext_utf16", e_qvx_pdftext_enc, std::string("\xFE\xFF\x00" "A\x20\xAC", 6),
                     "A\xE2\x82\xAC", 2},
        EncodingCase{"pdftext_utf8", e_qvx_pdftext_enc, "\xEF\xBB\xBF\xC3\xA9", "\xC3\xA9", 1},
        EncodingCase{"pdftext_pdfdoc", e_qvx_pdftext_enc, "\x80" "a", "\xE2\x80\xA2" "a", 2},
        EncodingCase{"utf16be", e_qvx_utf16be_enc, std::string("\x00" "A\xD8\x3D\xDE\x00", 6),
                     "A\xF0\x9F\x98\x80", 3},
        EncodingCase{"utf16be_mark_kept", e_qvx_utf16be_enc, std::string("\xFE\xFF\x00" "A", 4),
                     "\xEF\xBB\xBF" "A", 2},
        EncodingCase{"utf16be_odd_byte", e_qvx_utf16be_enc, std::string("\x00" "A\x00", 3), "A" + kFFFD, 2},
        EncodingCase{"utf16be_unpaired", e_qvx_utf16be_enc, std::string("\xD8\x00\x00" "A", 4), kFFFD + "A", 2},
        EncodingCase{"utf16le", e_qvx_utf16le_enc, std::string("A\x00\x3D\xD8\x00\xDE", 6), "A\xF0\x9F\x98\x80", 3},
        EncodingCase{"utf16le_odd_byte", e_qvx_utf16le_enc, std::string("A\x00" "B", 3), "A" + kFFFD, 2}),
    [](const auto& info) { return std::string(info.param.name); });

class UStringTest : public CoreTest {};

// The same array is read twice: -1 ends at the zero and gives "ab", while an explicit 5 takes the
// zero and "cd" as well.
TEST_F(UStringTest, LengthMinusOneStopsAtTheFirstZeroByte) {
  const char bytes[] = "ab\0cd";
  String str;
  ASSERT_EQ(Message(QVX_UStringCreateFromCharString(bytes, -1, e_qvx_utf8, str.out())), "<ok>");
  EXPECT_EQ(Utf8Of(str.get()), "ab");
  String whole;
  ASSERT_EQ(Message(QVX_UStringCreateFromCharString(bytes, 5, e_qvx_utf8, whole.out())), "<ok>");
  EXPECT_EQ(Utf8Of(whole.get()), std::string("ab\0cd", 5));
}

TEST_F(UStringTest, RoundTripsEveryRangeOfCodePoints) {
  // Every 97th code point outside the surrogates, in one string.
  std::string utf8;
  int units = 0;
  // Starts at 1, so the text holds no zero. As 97 is odd, the steps run through every value of the
  // low six bits, the part that goes into the last byte of a multi-byte sequence.
  for (char32_t cp = 1; cp <= 0x10FFFF; cp += 97) {
    // Surrogates have no valid UTF-8 form; the decoder would replace them and the text would not
    // come back unchanged.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x80) {
      utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      // Two bytes hold 5 + 6 bits. The third step, U+00C3, becomes C3 83: C0 | 3 and 80 | 03.
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Three bytes hold 4 + 6 + 6 bits, enough for everything below U+10000.
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Four bytes hold 3 + 6 + 6 + 6 bits.
      utf8 += static_cast<char>(0xF0 | (cp >> 18));
      utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
    // Code points from U+10000 up are stored as a surrogate pair, hence two units.
    units += cp >= 0x10000 ? 2 : 1;
  }
  String str = String::Utf8(utf8);
  EXPECT_EQ(LengthOf(str.get()), units);
  // Compared inside EXPECT_TRUE, so a mismatch does not print both strings, each more than forty
  // thousand bytes long.
  EXPECT_TRUE(Utf8Of(str.get()) == utf8);
}

TEST_F(UStringTest, SubstringTakesCodeUnits) {
  // D83D DE00 is the pair for U+1F600: 0x10000 + (0x3D << 10) + 0x200.
  const QVX_Unicode pair[] = {0x41, 0xD83D, 0xDE00};
  const QVX_Unicode zero_inside[] = {0x41, 0x42, 0, 0x43};
  const QVX_Unicode unpaired[] = {0xD800, 0x41, 0xDC00};
  struct Case {
    const QVX_Unicode* units;
    // Counted in units, not characters. -1 stops before the first zero unit, so zero_inside gives
    // "AB", while 4 takes the zero and "C" too.
    int count;
    std::string utf8;
    int length;
  } cases[] = {
      {pair, 3, "A\xF0\x9F\x98\x80", 3},
      {pair, 2, "A" + kFFFD, 2},  // the pair cut in half
      {zero_inside, -1, "AB", 2},
      {zero_inside, 4, std::string("AB\0C", 4), 4},
      {unpaired, 3, kFFFD + "A" + kFFFD, 3},  // units kept; only the UTF-8 form replaces them
      {nullptr, 0, "", 0},
      {pair, 0, "", 0},
  };
  for (const Case& c : cases) {
    // Adds the row's text to failure messages, since every row runs through the same assertions.
    SCOPED_TRACE(c.utf8);
    String str;
    ASSERT_EQ(Message(QVX_UStringCreateFromSubstring(c.units, c.count, str.out())), "<ok>");
    EXPECT_EQ(Utf8Of(str.get()), c.utf8);
    EXPECT_EQ(LengthOf(str.get()), c.length);
  }
}

// Each refusal names the function and the argument at fault. Null input with -1 is an error and
// not an empty text, because there is nothing in which to look for the ending zero; null is
// accepted only together with a count of 0.
TEST_F(UStringTest, CreationRejectsBadArgumentsAndMakesNothing) {
  QVX_UString out = nullptr;
  struct Case {
    // Lambdas without captures convert to this plain function pointer. The rows that test a null
    // result pointer ignore the parameter and pass nullptr themselves.
    QVX_exception_ (*call)(QVX_UString*);
    std::string message;
  } cases[] = {
      {[](QVX_UString* r) { return QVX_UStringCreateFromCharString("abc", -2, e_qvx_utf8, r); },
       "QVX_UStringCreateFromCharString: negative length"},
      {[](QVX_UString* r) { return QVX_UStringCreateFromCharString(nullptr, 3, e_qvx_utf8, r); },
       "QVX_UStringCreateFromCharString: null bytes"},
      {[](QVX_UString* r) { return QVX_UStringCreateFromCharString(nullptr, -1, e_qvx_utf8, r); },
       "QVX_UStringCreateFromCharString: null bytes"},
      {[](QVX_UString* r) { return QVX_UStringCreateFromCharString("abc", 3, static_cast<QVX_TextEncoding>(7), r); },
       "QVX_UStringCreateFromCharString: unsupported text encoding 7"},
      {[](QVX_UString*) { return QVX_UStringCreateFromCharString("abc", 3, e_qvx_utf8, nullptr); },
       "QVX_UStringCreateFromCharString: null result pointer"},
      {[](QVX_UString* r) { return QVX_UStringCreateFromSubstring(nullptr, 2, r); },
       "QVX_UStringCreateFromSubstring: null units"},
      {[](QVX_UString* r) { return QVX_UStringCreateFromSubstring(nullptr, -1, r); },
       "QVX_UStringCreateFromSubstring: null units"},
      {[](QVX_UString* r) {
         static const QVX_Unicode one[] = {0x41};
         return QVX_UStringCreateFromSubstring(one, -2, r);
       },
       "QVX_UStringCreateFromSubstring: negative count"},
      {[](QVX_UString*) { return QVX_UStringCreateFromSubstring(nullptr, 0, nullptr); },
       "QVX_UStringCreateFromSubstring: null result pointer"},
      {[](QVX_UString*) { return QVX_UStringCreate(nullptr); }, "QVX_UStringCreate: null result pointer"},
  };
  const long long live = QVX_TestLiveHandles("UString");
  for (const Case& c : cases) {
    // Set back for each row, so a handle written by one row is not blamed on the next.
    out = nullptr;
    EXPECT_EQ(Message(c.call(&out)), c.message);
    EXPECT_EQ(out, nullptr) << c.message;
  }
  EXPECT_EQ(QVX_TestLiveHandles("UString"), live);
  // The live count alone would miss a string that was made and destroyed again within the failing
  // call. The total of created strings would show it, and it starts at zero because SetUp resets
  // it.
  EXPECT_EQ(QVX_TestCreatedHandles("UString"), 0);
}

TEST_F(UStringTest, NullBytesWithZeroLengthIsTheEmptyString) {
  String str;
  ASSERT_EQ(Message(QVX_UStringCreateFromCharString(nullptr, 0, e_qvx_utf8, str.out())), "<ok>");
  EXPECT_EQ(LengthOf(str.get()), 0);
  String empty;
  ASSERT_EQ(Message(QVX_UStringCreate(empty.out())), "<ok>");
  EXPECT_EQ(LengthOf(empty.get()), 0);
  EXPECT_EQ(Utf8Of(empty.get()), "");
}

// "a", e acute, euro sign, U+1F600: 1 + 2 + 3 + 4 bytes.
const std::string kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";

struct ConvertCase {
  // The room offered to the call, which has to hold the terminating zero as well when one is
  // written.
  int size;
  bool terminate;
  std::string written;  // the bytes at the start of the buffer afterwards
  bool zero_after;      // a terminating zero right after them
};

class ConvertToUtf8 : public CoreTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertToUtf8, WritesWholeCharactersWithinSizeAndCountsTheNeed) {
  const ConvertCase& c = GetParam();
  String str = String::Utf8(kMixed);
  // No size in the table is above 16, so a write past the offered size but within these 16 bytes
  // lands on a '#' and is found by the last check.
  std::string buffer(16, '#');
  int count = -1;
  ASSERT_EQ(Message(QVX_UStringConvertToUtf8(str.get(), buffer.data(), c.size, c.terminate, &count)), "<ok>");
  // The count is the full need, 1 + 2 + 3 + 4 = 10, in every row. It leaves out the terminating
  // zero and does not depend on how much fitted.
  EXPECT_EQ(count, 10);
  EXPECT_EQ(buffer.substr(0, c.written.size()), c.written);
  // For size 2 with a terminator, "a" is written and the zero follows at index 1, so end is 2 and
  // the other 14 bytes must still be '#'.
  const std::size_t end = c.written.size() + (c.zero_after ? 1 : 0);
  if (c.zero_after) {
    EXPECT_EQ(buffer[c.written.size()], '\0');
  }
  // Nothing else is touched, in particular nothing at or beyond size.
  EXPECT_EQ(buffer.substr(end), std::string(16 - end, '#'));
}

// Characters come before the terminator: no byte is held back for the zero, which is written only
// if room is left. Size 6 takes a, e acute and euro, 1 + 2 + 3 bytes, and gets no zero. Size 5
// cannot take the three bytes of the euro after the first 3, so it stops there and puts the zero
// at index 3. Size 9 also stops at 6 bytes, as the last character needs four. A caller that needs
// a terminated text must therefore offer at least count + 1 bytes.
INSTANTIATE_TEST_SUITE_P(Table, ConvertToUtf8,
                         ::testing::Values(ConvertCase{0, false, "", false}, ConvertCase{0, true, "", false},
                                           ConvertCase{1, false, "a", false}, ConvertCase{1, true, "a", false},
                                           ConvertCase{2, false, "a", false}, ConvertCase{2, true, "a", true},
                                           ConvertCase{3, false, "a\xC3\xA9", false},
                                           ConvertCase{5, true, "a\xC3\xA9", true},
                                           ConvertCase{6, true, "a\xC3\xA9\xE2\x82\xAC", false},
                                           ConvertCase{9, false, "a\xC3\xA9\xE2\x82\xAC", false},
                                           ConvertCase{10, false, kMixed, false}, ConvertCase{10, true, kMixed, false},
                                           ConvertCase{11, true, kMixed, true}, ConvertCase{16, false, kMixed, false}));

TEST_F(UStringTest, ConvertMeasuresWithoutABuffer) {
  struct Case {
    std::string text;
    int count;
  } cases[] = {{"", 0}, {"abc", 3}, {kMixed, 10}};
  for (const Case& c : cases) {
    String str = String::Utf8(c.text);
    int count = -1;
    // Asking for a terminator does not change the measured count: the mixed text still gives 10
    // and not 11.
    EXPECT_EQ(Message(QVX_UStringConvertToUtf8(str.get(), nullptr, 0, 1, &count)), "<ok>");
    EXPECT_EQ(count, c.count);
  }
}

TEST_F(UStringTest, ConvertRejectsBadArguments) {
  String str = String::Utf8("abc");
  char buffer[4] = {'#', '#', '#', '#'};
  // An arbitrary start value that, like the '#' bytes in the buffer, shows that a refused call
  // writes nothing.
  int count = 77;
  EXPECT_EQ(Message(QVX_UStringConvertToUtf8(str.get(), buffer, -1, 0, &count)),
            "QVX_UStringConvertToUtf8: negative buffer size");
  // A null buffer is accepted only with size 0, as when measuring; any room claimed behind it is
  // an error.
  EXPECT_EQ(Message(QVX_UStringConvertToUtf8(str.get(), nullptr, 4, 0, &count)),
            "QVX_UStringConvertToUtf8: null buffer");
  EXPECT_EQ(Message(QVX_UStringConvertToUtf8(str.get(), buffer, 4, 0, nullptr)),
            "QVX_UStringConvertToUtf8: null count pointer");
  EXPECT_EQ(count, 77);
  EXPECT_EQ(std::string(buffer, 4), "####");
  EXPECT_EQ(Message(QVX_UStringGetLength(str.get(), nullptr)), "QVX_UStringGetLength: null result pointer");
  EXPECT_EQ(Message(QVX_UStringCopy(str.get(), nullptr)), "QVX_UStringCopy: null result pointer");
}

TEST_F(UStringTest, CopyIsIndependentOfItsSource) {
  String source = String::Utf8("first");
  String copy;
  ASSERT_EQ(Message(QVX_UStringCopy(source.get(), copy.out())), "<ok>");
  // Different handles alone would not prove a separate text, so the source is changed and then
  // destroyed, and the copy is read after each step.
  EXPECT_NE(copy.get(), source.get());
  String other = String::Utf8("second");
  ASSERT_EQ(Message(QVX_UStringAssignUString(source.get(), other.get())), "<ok>");
  EXPECT_EQ(Utf8Of(source.get()), "second");
  EXPECT_EQ(Utf8Of(copy.get()), "first");
  // release() empties the wrapper first; otherwise its destructor would destroy the same handle a
  // second time.
  ASSERT_EQ(Message(QVX_UStringDestroy(source.release())), "<ok>");
  EXPECT_EQ(Utf8Of(copy.get()), "first");
}

TEST_F(UStringTest, AssignKeepsTheHandleAndTakesTheText) {
  String target = String::Utf8("old text");
  // Remembered to show that assignment replaces the text behind the handle and does not make a new
  // string.
  const QVX_UString handle = target.get();
  String source = String::Utf8("\xC3\xA9t\xC3\xA9");
  ASSERT_EQ(Message(QVX_UStringAssignUString(target.get(), source.get())), "<ok>");
  EXPECT_EQ(target.get(), handle);
  EXPECT_EQ(Utf8Of(target.get()), "\xC3\xA9t\xC3\xA9");
  // Five bytes of UTF-8, 2 + 1 + 2, but three units.
  EXPECT_EQ(LengthOf(target.get()), 3);
  // Later changes of the source do not reach the target.
  String third = String::Utf8("x");
  ASSERT_EQ(Message(QVX_UStringAssignUString(source.get(), third.get())), "<ok>");
  EXPECT_EQ(Utf8Of(target.get()), "\xC3\xA9t\xC3\xA9");
  // Assigning a string to itself keeps its text.
  ASSERT_EQ(Message(QVX_UStringAssignUString(target.get(), target.get())), "<ok>");
  EXPECT_EQ(Utf8Of(target.get()), "\xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace coretest
