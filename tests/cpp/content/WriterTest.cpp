// The content writer and the element builder through the flat interface:
// pages of every operator family written back and read again element for
// element, the state the writer brings about, the well-formedness it keeps,
// and the geometry of built paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "WriteSupport.h"

using namespace contenttest;

namespace {

// The object numbers here must match those in Resources(): 5 is the image, 6 the form (and also
// the group of the GS2 soft mask), 7 the shading, 8 the ICC profile, 9 the tiling pattern. /F2
// gives its own widths from code 65 on, so "A" is 100 wide and "B" 200.
const char* kResources =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Courier /FirstChar 65 /Widths [100 200] >> >> "
    "/XObject << /Im1 5 0 R /Fm1 6 0 R >> /Shading << /Sh1 7 0 R >> "
    "/ExtGState << /GS1 << /LW 7 /CA 0.5 /ca 0.25 /BM /Multiply /OP true /OPM 1 /SA true /SM 0.1 /TK false "
    "/AIS true >> /GS2 << /SMask << /S /Luminosity /G 6 0 R >> >> /GS3 << /SMask /None /TR /Identity >> >> "
    "/ColorSpace << /CS1 [/ICCBased 8 0 R] /CS2 [/Indexed /DeviceRGB 1 <FF000000FF00>] "
    "/CS3 [/Pattern /DeviceRGB] >> /Pattern << /P1 9 0 R >> /Properties << /Pr1 << /MCID 9 >> >>";

// The image is 2 by 1 pixels with three 8-bit components, hence 6 bytes. Its length is passed
// explicitly because the data holds zero bytes, at which a plain C string would end.
std::vector<Object> Resources() {
  return {
      {5, "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>",
       std::string("\xFF\x00\x00\x00\xFF\x00", 6), true},
      {6, "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [2 0 0 2 5 5] >>", "0 0 m 10 10 l S", true},
      {7, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /BBox [0 0 4 4] "
          "/Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >>", "", false},
      {8, "<< /N 3 /Alternate /DeviceRGB >>", "", true},
      {9, "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 5 5] /XStep 5 /YStep 5 /Resources << >> >>",
       "0 0 2 2 re f", true},
  };
}

// Every operator family, and the state each one changes.
const char* kEverything =
    "q 2 0 0 2 10 20 cm 0.5 w 1 J 2 j 5 M [3 1] 0.5 d /Perceptual ri 0.7 i\n"
    "1 0 0 RG 0 0 1 rg 0 0 m 10 0 l 10 10 5 5 0 10 c h B\n"
    "0.1 0.2 0.3 0.4 K 0.5 g 0 0 m 1 1 2 2 v 3 3 4 4 y f* 0 0 10 10 re W* n Q\n"
    "/GS1 gs /CS1 cs 0.1 0.2 0.3 sc /CS2 CS 1 SC 0 0 5 5 re b*\n"
    "/Pattern cs /P1 scn 1 1 3 3 re f /CS3 CS 0.5 0.5 0.5 /P1 SCN 2 2 3 3 re s\n"
    "1 0 0 1 30 40 cm /GS2 gs 1 0 0 1 5 5 cm 0 0 2 2 re f /GS3 gs\n"
    "BT /F1 12 Tf 1 Tc 2 Tw 90 Tz 14 TL 2 Tr 3 Ts 10 20 Td (Hi) Tj T* (a\\(b) ' 1 2 (c) \"\n"
    "[(A) -250 (B) 10 (C)] TJ 0 1 -1 0 100 100 Tm /F2 9 Tf (AB) Tj 5 6 TD (A) Tj ET\n"
    "/Im1 Do /Fm1 Do /Sh1 sh BI /W 2 /H 1 /CS /RGB /BPC 8 ID \x01\x02\x03\x04\x05\x06 EI\n"
    "/Tag BMC /Span << /MCID 3 /Lang (en) >> BDC EMC EMC /P MP /X /Pr1 DP /Y /Pr1 BDC EMC\n"
    "BI /W 2 /H 1 /CS /CS2 /BPC 8 /F /AHx ID 0100> EI\n"
    "BT /F1 10 Tf [(x) -500] TJ (y) Tj q 2 Tr Q BT (z) Tj ET /A BMC q EMC Q\n";

// Owns one reader for the length of a scope, so the reader is destroyed even when an ASSERT leaves
// the test early.
struct Handle {
  QVX_ElementReader reader = nullptr;
  Handle() { QVX_ElementReaderCreate(&reader); }
  ~Handle() { QVX_ElementReaderDestroy(reader); }
};

// Begins a new reader on each call, so a call after WriteBack reads what the page holds by then.
// The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
std::vector<Whole> ReadPageWhole(QVX_Page page, bool enter = false) {
  Handle h;
  EXPECT_EQ(Message(QVX_ElementReaderBeginOnPage(h.reader, page, nullptr)), "<ok>");
  return ReadWhole(h.reader, enter);
}

// The bytes are copied by their size, since a PDF may hold zero bytes.
std::string Saved(QVX_PDFDoc doc) {
  const QVX_UChar* data = nullptr;
  QVX_Size size = 0;
  EXPECT_EQ(Message(QVX_PDFDocSaveMemoryBuffer(doc, 0, &data, &size)), "<ok>");
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Puts a "|" after each decoded stream, so the result also shows how the content is divided:
// "a|b|" is two streams, "ab|" is one. A page without /Contents gives "".
std::string ContentOf(QVX_Page page) {
  // The page's content as the reader sees it: its streams decoded, joined.
  QVX_Obj dict = nullptr;
  QVX_PageGetSDFObj(page, &dict);
  QVX_Obj contents = nullptr;
  QVX_ObjFindObj(dict, "Contents", &contents);
  std::string out;
  auto take = [&](QVX_Obj stream) {
    QVX_Filter f = nullptr;
    // A stream that cannot be decoded adds nothing, not even its "|".
    if (QVX_ObjGetDecodedStream(stream, &f)) return;
    QVX_FilterReader r = nullptr;
    QVX_FilterReaderCreate(f, &r);
    unsigned char buffer[4096];
    // Reading stops at the first error or at a read of no bytes. Just the n bytes filled are
    // appended, so a short last block brings no leftovers of the one before.
    QVX_Size n = 0;
    while (!QVX_FilterReaderRead(r, buffer, sizeof buffer, &n) && n > 0) out.append(reinterpret_cast<char*>(buffer), n);
    QVX_FilterReaderDestroy(r);
    QVX_FilterDestroy(f);
    out += "|";
  };
  // /Contents may be a single stream or an array of streams, and both forms must come out alike.
  QVX_Bool array = 0;
  QVX_ObjIsArray(contents, &array);
  if (array) {
    QVX_Size count = 0;
    QVX_ObjSize(contents, &count);
    for (QVX_Size i = 0; i < count; ++i) {
      QVX_Obj item = nullptr;
      QVX_ObjGetAt(contents, i, &item);
      take(item);
    }
  } else if (contents) {
    take(contents);
  }
  return out;
}

}  // namespace

// A page of every operator family, written back in place of its content
// (plain and compressed), saved and opened again: the same elements.
TEST(ContentWriter, EveryFamilyReadsBackElementForElement) {
  for (bool compress : {false, true}) {
    Doc doc(OnePage(kEverything, kResources, Resources()));
    // Read before WriteBack, because the write replaces the content this is compared with. Forms
    // are entered, so what /Fm1 draws is compared too.
    const std::vector<Whole> before = ReadPageWhole(doc.Page(), true);
    // Guards the comparison below: two readings that both stopped early or came out empty would
    // otherwise count as equal.
    ASSERT_GT(before.size(), 30u);
    ASSERT_EQ(WriteBack(doc.Page(), 2, true, compress), "<ok>");
    EXPECT_EQ(Difference(before, ReadPageWhole(doc.Page(), true)), "") << ContentOf(doc.Page());
    // The first comparison sees the page in memory; this one also covers saving the new stream and
    // its resources and parsing them again.
    Doc again(Saved(doc.handle));
    EXPECT_EQ(Difference(before, ReadPageWhole(again.Page(), true)), "");
  }
}

// Writing onto a page that inherits its resources: they become the page's
// own, with what the writing adds, and the page tree's stay as they were.
TEST(ContentWriter, InheritedResourcesBecomeThePagesOwn) {
  Doc doc(MakePdf({
      {1, "<< /Type /Catalog /Pages 2 0 R >>", "", false},
      {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /Font << /F0 5 0 R >> >> >>", "", false},
      {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>", "", false},
      {4, "<<>>", "BT /F0 10 Tf (a) Tj ET", true},
      {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", "", false},
      {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>", "", false},
      {7, "<< /Resources << /Font << /F0 6 0 R >> >> >>", "BT /F0 10 Tf (b) Tj ET", true},
  }));
  // The object calls take the document as an SDF document, and the same handle serves for both.
  QVX_SDFDoc sdf = reinterpret_cast<QVX_SDFDoc>(doc.handle);
  QVX_Obj form = nullptr;
  ASSERT_EQ(Message(QVX_SDFDocGetObj(sdf, 7, &form)), "<ok>");
  Handle h;
  // The form's own resources name Courier /F0, while the page inherits /F0 as Helvetica. Copying
  // the form's text to the page therefore forces a clash of names.
  ASSERT_EQ(Message(QVX_ElementReaderBegin(h.reader, form, nullptr, nullptr)), "<ok>");
  QVX_ElementWriter writer = nullptr;
  ASSERT_EQ(Message(QVX_ElementWriterCreate(&writer)), "<ok>");
  ASSERT_EQ(Message(QVX_ElementWriterBeginOnPage(writer, doc.Page(), 1, 0, 0)), "<ok>");
  // The loop ends on a reader error or on the null element that marks the end of the content.
  for (QVX_Element e = nullptr; !QVX_ElementReaderNext(h.reader, &e) && e;)
    ASSERT_EQ(Message(QVX_ElementWriterWriteElement(writer, e)), "<ok>");
  QVX_Obj written = nullptr;
  ASSERT_EQ(Message(QVX_ElementWriterEnd(writer, &written)), "<ok>");
  QVX_ElementWriterDestroy(writer);
  QVX_Obj page = nullptr, own = nullptr, fonts = nullptr, f0 = nullptr, f1 = nullptr, pages = nullptr, theirs = nullptr;
  QVX_PageGetSDFObj(doc.Page(), &page);
  QVX_ObjFindObj(page, "Resources", &own);
  ASSERT_NE(own, nullptr);
  QVX_ObjFindObj(own, "Font", &fonts);
  QVX_ObjFindObj(fonts, "F0", &f0);
  QVX_ObjFindObj(fonts, "F1", &f1);
  ASSERT_NE(f0, nullptr);
  ASSERT_NE(f1, nullptr);
  // Object numbers tell which font a name reaches. /F0 must still be object 5, or the page's old
  // text would change its font; the form's font, object 6, must have got the free name /F1.
  QVX_UInt32 n0 = 0, n1 = 0;
  QVX_ObjGetObjNum(f0, &n0), QVX_ObjGetObjNum(f1, &n1);
  EXPECT_EQ(n0, 5u);
  EXPECT_EQ(n1, 6u);
  // Looks at the page tree node itself: an /F1 here would mean that the writer had changed the
  // shared dictionary and not a copy.
  QVX_SDFDocGetObj(sdf, 2, &pages);
  QVX_ObjFindObj(pages, "Resources", &theirs);
  QVX_Obj their_fonts = nullptr, their_f1 = nullptr;
  QVX_ObjFindObj(theirs, "Font", &their_fonts);
  QVX_ObjFindObj(their_fonts, "F1", &their_f1);
  EXPECT_EQ(their_f1, nullptr);
  // The old stream is unchanged before the first "|", and the written one follows it with its font
  // renamed to /F1.
  EXPECT_EQ(ContentOf(doc.Page()), "BT /F0 10 Tf (a) Tj ET|BT\n/F1 10 Tf\n(b) Tj\nET\n|");
}

// The state is written once for the elements that share it, and what a
// group changes goes with its end.
TEST(ContentWriter, WritesOnlyWhatDiffers) {
  // The second rectangle needs no state of its own. Inside the group only the width differs, so "3
  // w" is written without the colour, and after Q the width is 2 again, so the last rectangle
  // needs nothing either.
  Doc doc(OnePage("2 w 1 0 0 rg 0 0 1 1 re f 0 0 2 2 re f q 3 w 0 0 3 3 re S Q 0 0 4 4 re f", ""));
  ASSERT_EQ(WriteBack(doc.Page(), 2, true, false), "<ok>");
  EXPECT_EQ(ContentOf(doc.Page()),
            "2 w\n1 0 0 rg\n0 0 1 1 re\nf\n0 0 2 2 re\nf\nq\n3 w\n0 0 3 3 re\nS\nQ\n0 0 4 4 re\nf\n|");
}
