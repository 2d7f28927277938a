// The font-dictionary layer on dictionaries made for it: code splitting,
// widths, encodings with /Differences, the glyph list, ToUnicode and embedded
// CMaps (ranges never expanded), the standard fonts' metrics, and Unicode
// encoded back into codes.
#include <gtest/gtest.h>

#include <chrono>

#include "Call.h"
#include "ContentSupport.h"
#include "FontDicts.h"
#include "FontEncoding.h"
#include "FontTables.h"
#include "ObjectModel.h"

using namespace contenttest;
using qvx::fonts::FontDict;

namespace {

// The fonts of a file whose objects 5 on are font dictionaries and their streams.
struct Fonts {
  Doc doc;
  explicit Fonts(const std::vector<Object>& objects) : doc(OnePage("", "", objects)) {}
  qvx::Node& Node(unsigned number) {
    // Node goes through the flat interface to get an object by its number and then to the internal
    // node behind the handle. The reference is used while `doc` is alive, so the Fonts object has
    // to outlive what a test takes from it.
    QVX_Obj obj = nullptr;
    EXPECT_EQ(Message(QVX_SDFDocGetObj(reinterpret_cast<QVX_SDFDoc>(doc.handle), number, &obj)), "<ok>");
    return qvx::NodeOf(obj);
  }
  std::shared_ptr<const FontDict> At(unsigned number) { return FontDict::Load(Node(number)); }
  // The codes a font gives UTF-16 units, as hexadecimal, or the error.
  std::string Encoded(unsigned number, const std::u16string& units) {
    // A failure comes back as its message, so one table can expect either codes or an error. Each
    // byte gives two hexadecimal digits: the two-byte code 0x0010 reads "0010". Font and encoder
    // are obtained anew on each call.
    try {
      auto encoder = qvx::fonts::UnicodeEncoder::Of(Node(number), At(number));
      static const char* digits = "0123456789abcdef";
      std::string out;
      for (unsigned char c : encoder->Encode(units.data(), units.size())) out += digits[c >> 4], out += digits[c & 15];
      return out;
    } catch (const qvx::Failure& f) {
      return f.what;
    }
  }
};

std::string Utf8(const std::u16string& units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t cp = units[i];
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. A high surrogate at the very end has no partner and is written as a three-byte
    // sequence by itself.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size()) cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) out += char(0xC0 | cp >> 6), out += char(0x80 | (cp & 0x3F));
    else if (cp < 0x10000) out += char(0xE0 | cp >> 12), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
    else out += char(0xF0 | cp >> 18), out += char(0x80 | ((cp >> 12) & 0x3F)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
  }
  return out;
}

// The font's answer as UTF-8, so that expectations can be written as plain byte strings.
std::string Unicode(const FontDict& font, uint32_t code) {
  std::u16string out;
  font.Unicode(code, out);
  return Utf8(out);
}

}  // namespace

// The rows try one rule each. A suffix after the dot is dropped and underscores separate parts, so
// "f_f.alt" is "ff"; "uni" takes groups of four digits, so "uni00410042" is "AB"; the digits must
// be upper case, so "uni00e9" gives nothing. "a12" is known only when the Dingbats flag is set,
// and an unknown or empty name gives an empty text.
TEST(FontLayer, GlyphNamesByTheGlyphListRules) {
  struct Case {
    const char* name;
    bool zapf;
    const char* unicode;
  } cases[] = {
      {"A", false, "A"},           {"Euro", false, "\xE2\x82\xAC"},       {"uni00410042", false, "AB"},
      {"u1F600", false, "\xF0\x9F\x98\x80"}, {"f_f.alt", false, "ff"},   {"dalethatafpatah", false, "\xD7\x93\xD6\xB2"},
      {"a12", true, "\xE2\x98\x9E"},  {"a12", false, ""},                  {"uni00e9", false, ""},
      {"nosuchglyph", false, ""},  {"", false, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(qvx::fonts::GlyphUnicodeOf(c.name, c.zapf)), c.unicode) << c.name;
}

// A subset prefix counts only as six capitals and a plus sign: "ABCDEF+Times-Roman" is font 0,
// while "abcdef+Helvetica" is none. The Arial, Times New Roman and Courier New names stand for
// their standard counterparts, and -1 marks a font that is not one of them.
TEST(FontLayer, StandardFontsByTheirNamesAndAfmMetrics) {
  struct Case {
    const char* name;
    int index;
  } cases[] = {{"Helvetica", 4},         {"ABCDEF+Times-Roman", 0}, {"Arial,Bold", 5}, {"Arial-BoldItalicMT", 7},
               {"TimesNewRomanPS-ItalicMT", 2}, {"CourierNew", 8}, {"Symbol", 12}, {"ZapfDingbats", 13},
               {"Helvetica-Narrow", -1}, {"abcdef+Helvetica", -1}};
  for (const Case& c : cases) EXPECT_EQ(qvx::fonts::StandardFontIndex(c.name), c.index) << c.name;
  const auto& times = qvx::fonts::StandardFont(0);
  EXPECT_EQ(times.ascent, 683);
  EXPECT_EQ(times.descent, -217);
  EXPECT_STREQ(times.file, "NimbusRoman-Regular");
  const auto& symbol = qvx::fonts::StandardFont(12);
  // Symbol's ascent is expected to be the top of its bounding box, unlike Times above, which has a
  // value of its own.
  EXPECT_EQ(symbol.ascent, symbol.bbox[3]);
  int width = 0;
  EXPECT_TRUE(qvx::fonts::StandardWidth(4, "A", width));
  EXPECT_EQ(width, 667);
}

TEST(FontLayer, SimpleFontsWidthsEncodingsAndUnicode) {
  // Each font shows one source of the values: 5 the standard metrics, 6 its own widths with
  // /Differences over a base encoding, 7 glyph units scaled by a matrix, 9 a built-in encoding, 10
  // a /ToUnicode over the encoding.
  Fonts fonts({
      {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>", "", false},
      {6, "<< /Type /Font /Subtype /TrueType /BaseFont /Whatever /FirstChar 32 /Widths [250 300] "
          "/FontDescriptor << /MissingWidth 99 /Ascent 800 /Descent -200 >> "
          "/Encoding << /BaseEncoding /MacRomanEncoding /Differences [33 /uni20AC 128 /f_i] >> >>", "", false},
      {7, "<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FontBBox [0 -20 50 80] /FirstChar 65 "
          "/Widths [50] /Encoding << /Differences [65 /a] >> /CharProcs << /a 8 0 R >> >>", "", false},
      {8, "<<>>", "0 0 m", true},
      {9, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>", "", false},
      {10, "<< /Type /Font /Subtype /Type1 /BaseFont /F /ToUnicode 11 0 R >>", "", false},
      {11, "<<>>", "/CIDInit /ProcSet findresource begin 1 begincodespacerange <00> <FF> endcodespacerange "
                   "2 beginbfchar <41> <00480069> <42> <D83DDE00> endbfchar 1 beginbfrange <60> <62> <0061> endbfrange "
                   "end", true},
  });
  auto helvetica = fonts.At(5);
  // This dictionary has neither /Widths nor a /FontDescriptor, so width and ascent come from
  // standard font 4.
  EXPECT_EQ(helvetica->standard, 4);
  EXPECT_EQ(helvetica->Width('A'), 667);
  EXPECT_EQ(Unicode(*helvetica, 0x80), "\xE2\x82\xAC");  // WinAnsi's Euro
  EXPECT_EQ(helvetica->ascent, 729);
  auto own = fonts.At(6);
  // /Widths starts at /FirstChar 32, so code 32 is its first entry and 33 its second.
  EXPECT_EQ(own->Width(32), 250);
  EXPECT_EQ(own->Width(33), 300);
  EXPECT_EQ(own->Width(40), 99);       // past /Widths: /MissingWidth
  // /Differences gives code 33 the name uni20AC and code 128 the name f_i. Code 0x8E is not listed
  // and falls back to the base encoding.
  EXPECT_EQ(Unicode(*own, 33), "\xE2\x82\xAC");
  EXPECT_EQ(Unicode(*own, 128), "fi");
  EXPECT_EQ(Unicode(*own, 0x8E), "\xC3\xA9");  // MacRoman's eacute
  // A code with no glyph name gives U+FFFD and not an empty text.
  EXPECT_EQ(Unicode(*own, 0x01), "\xEF\xBF\xBD");
  EXPECT_EQ(own->ascent, 800);
  auto type3 = fonts.At(7);
  EXPECT_EQ(type3->type, qvx::fonts::FontType::Type3);
  EXPECT_DOUBLE_EQ(type3->Width('A'), 500);  // 50 glyph units through the matrix
  // The top of /FontBBox through the same matrix: 80 × 0.01 × 1000 = 800.
  EXPECT_DOUBLE_EQ(type3->ascent, 800);
  // CharProc gives 0 for a code without a glyph procedure, so 0 serves as "none".
  EXPECT_NE(type3->CharProc('A'), 0u);
  EXPECT_EQ(type3->CharProc('B'), 0u);
  auto zapf = fonts.At(9);
  EXPECT_EQ(Unicode(*zapf, 0x21), "\xE2\x9C\x81");  // a1
  auto mapped = fonts.At(10);
  // One code may give several units: <00480069> is "Hi".
  EXPECT_EQ(Unicode(*mapped, 'A'), "Hi");
  EXPECT_EQ(Unicode(*mapped, 'B'), "\xF0\x9F\x98\x80");
  // /ToUnicode wins over the encoding: the range <60> to <62> starts at "a", so 0x61 is "b",
  // although the encoding would make it "a".
  EXPECT_EQ(Unicode(*mapped, 0x61), "b");
  EXPECT_EQ(Unicode(*mapped, 0x63), "c");  // not in /ToUnicode: the encoding's glyph name
  EXPECT_EQ(Unicode(*mapped, 0x01), "\xEF\xBF\xBD");
}

TEST(FontLayer, Type0CodesCidsAndWidths) {
  Fonts fonts({
      {5, "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts [6 0 R] >>", "", false},
      {6, "<< /Type /Font /Subtype /CIDFontType2 /DW 900 /W [1 [500 600] 10 20 700] >>", "", false},
      {7, "<< /Type /Font /Subtype /Type0 /BaseFont /Y /Encoding /UniGB-UCS2-V /DescendantFonts [8 0 R] >>", "", false},
      {8, "<< /Type /Font /Subtype /CIDFontType0 /W2 [5 [-900 250 800]] >>", "", false},
      {9, "<< /Type /Font /Subtype /Type0 /BaseFont /Z /Encoding 10 0 R /DescendantFonts [6 0 R] /ToUnicode 11 0 R >>",
       "", false},
      {10, "<<>>", "2 begincodespacerange <00> <7F> <8140> <9FFC> endcodespacerange "
                   "2 begincidrange <00> <7F> 1 <8140> <817E> 1000 endcidrange "
                   "1 begincidrange <00000000> <FFFFFFFF> 5 endcidrange", true},
      {11, "<<>>", "1 begincodespacerange <00> <FF> endcodespacerange "
                   "1 beginbfrange <8140> <8142> [<4E00> <4E01> <4E02>] endbfrange "
                   "1 beginbfrange <0041> <0043> <0061> endbfrange", true},
  });
  auto identity = fonts.At(5);
  const uint8_t bytes[] = {0x00, 0x02, 0x00, 0x0F, 0x41};
  uint32_t code = 0;
  // Identity-H codes are two bytes long: 00 02 is code 2, and the return value says how many bytes
  // to move on.
  EXPECT_EQ(identity->Split(bytes, 5, code), 2);
  EXPECT_EQ(code, 2u);
  // In /W, "1 [500 600]" lists widths from CID 1, so CID 2 has 600; "10 20 700" gives one width to
  // a whole range, which holds 15. CID 30 is in neither and takes /DW.
  EXPECT_EQ(identity->Width(2), 600);
  EXPECT_EQ(identity->Width(15), 700);
  EXPECT_EQ(identity->Width(30), 900);
  // One byte is left of a two-byte code. Taking it as a length of 1, and not 0, keeps a caller's
  // loop moving to the end of the string.
  EXPECT_EQ(identity->Split(bytes + 4, 1, code), 1);  // a cut code at the end
  EXPECT_FALSE(identity->vertical);
  auto predefined = fonts.At(7);
  // The writing direction follows the predefined CMap's name, which ends in -V here.
  EXPECT_TRUE(predefined->vertical);
  EXPECT_EQ(predefined->Cid(0x4E00), 0x4E00u);
  EXPECT_EQ(Unicode(*predefined, 0x4E00), "\xEF\xBF\xBD");  // only /ToUnicode maps it
  double w1y = 0, vx = 0, vy = 0;
  // CID 5 is in /W2 with advance -900 and origin 250, 800. CID 6 is not, and there is no /DW2, so
  // the defaults -1000 and 880 apply.
  predefined->VerticalMetrics(5, w1y, vx, vy);
  EXPECT_EQ(w1y, -900);
  EXPECT_EQ(vx, 250);
  predefined->VerticalMetrics(6, w1y, vx, vy);
  EXPECT_EQ(w1y, -1000);
  EXPECT_EQ(vy, 880);
  auto embedded = fonts.At(9);
  const uint8_t mixed[] = {0x41, 0x81, 0x41, 0xA0};
  // The codespace decides the length: 0x41 lies in <00> to <7F> and is one byte, while 81 41 lies
  // in <8140> to <9FFC> and is two.
  EXPECT_EQ(embedded->Split(mixed, 4, code), 1);
  EXPECT_EQ(embedded->Split(mixed + 1, 3, code), 2);
  EXPECT_EQ(code, 0x8141u);
  // A CID is the range's start plus the distance: 0x8141 is one past 0x8140, hence 1001. Code 0x41
  // must give 0x41 + 1 from the first range, though as a number it also lies in the four-byte
  // range, which would give 0x46.
  EXPECT_EQ(embedded->Cid(0x8141), 1001u);
  EXPECT_EQ(embedded->Cid(0x41), 0x42u);
  EXPECT_EQ(embedded->Cid(0x12345678), 0x1234567Du);  // a range of 2^32 codes, never expanded
  EXPECT_EQ(embedded->Split(mixed + 3, 1, code), 1);   // no codespace holds it: the shortest length
  EXPECT_EQ(Unicode(*embedded, 0x8142), "\xE4\xB8\x82");  // the array's third
  // A range with a single target counts upwards from it: 0x41 is "a", so 0x42 is "b".
  EXPECT_EQ(Unicode(*embedded, 0x0042), "b");
}

TEST(FontLayer, UnicodeEncodedBackIntoCodes) {
  Fonts fonts({
      {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>", "", false},
      {6, "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /ToUnicode 7 0 R "
          "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 >>] >>", "", false},
      // A later range takes code 0x15 from the first; a range's last unit runs
      // up to 0xFFFF and no further; targets of two units (a surrogate pair).
      {7, "<<>>", "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                  "4 beginbfrange <0010> <0020> <0041> <0015> <0015> <005A> <0100> <0102> <D835DC00> "
                  "<0200> <0210> <FFFC> endbfrange 1 beginbfchar <0300> <0046> endbfchar", true},
      // Four-byte codes of one range of 2^32 codes, never expanded.
      {8, "<< /Type /Font /Subtype /Type0 /BaseFont /Y /Encoding 9 0 R /ToUnicode 10 0 R "
          "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType0 >>] >>", "", false},
      {9, "<<>>", "1 begincodespacerange <00000000> <FFFFFFFF> endcodespacerange "
                  "1 begincidrange <00000000> <FFFFFFFF> 0 endcidrange", true},
      {10, "<<>>", "1 begincodespacerange <00000000> <FFFFFFFF> endcodespacerange "
                   "1 beginbfrange <00010000> <FFFFFFFF> <0041> endbfrange", true},
  });
  // Expected results are the codes in hexadecimal or the error text. In font 6 the range from
  // 0x0010 starts at "A", so "E" is 0x0014. U+FFFF lies three past U+FFFC, hence 0x0203; a
  // wrapping range would have offered 0x0205 for U+0001. In font 8, U+4E00 lies 0x4DBF past "A",
  // and 0x00010000 + 0x4DBF is 0x00014DBF.
  struct Case {
    unsigned font;
    std::u16string units;
    const char* codes;
  } cases[] = {
      {5, u"A\u00e9 -", "41e9202d"},  // the lowest codes: space 0x20 (not 0xA0), hyphen 0x2D (not 0xAD)
      {5, u"\u20ac", "80"},
      {5, u"\u4e2d", "the font Helvetica has no code for U+4E2D (the unit at 0)"},
      {6, u"AE", "00100014"},
      {6, u"Z", "0015"},
      {6, u"F", "0300"},  // 0x0015 shows Z: the code of the bfchar
      {6, u"\U0001D401", "0101"},
      {6, u"\uffff", "0203"},
      {6, u"\u0001", "the font X has no code for U+0001 (the unit at 0)"},  // past 0xFFFF a range does not wrap
      {6, u"\xd835", "the unit 0xD835 at 0 is a lone surrogate"},
      {8, u"A\u4e00", "0001000000014dbf"},
  };
  for (const Case& c : cases) EXPECT_EQ(fonts.Encoded(c.font, c.units), c.codes) << c.font;
  // The range of 2^32 codes costs no more than a short one.
  const auto start = std::chrono::steady_clock::now();
  // Encoded obtains font and encoder again on each round, so the limit covers building them as
  // well as the lookup: 20 seconds for 1000 rounds leaves 20 ms each, too little to walk through
  // billions of codes.
  for (int i = 0; i < 1000; ++i) fonts.Encoded(8, u"\uffff");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}
