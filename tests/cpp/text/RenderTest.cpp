// Page drawing's bitmaps against its exported files decoded here, its pixel
// formats against each other, and the rasterizer against page drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "RenderSupport.h"

using namespace rendertest;

namespace {

// A page with flat colours, a gradient, text, an image and transparency:
// 60 x 40 points.
std::string RichPage() {
  // The red and blue squares, the image and the gradient tile the page except for the top left 20
  // x 20 points, which hold just the text. The green rectangle at /ca 0.5 reaches from there over
  // the others. On a transparent page it therefore gives partly transparent pixels on the bare
  // part and blended, opaque ones elsewhere. The image data is given with its length of 12 because
  // it contains zero bytes.
  return OnePage(
      "1 0 0 rg 0 0 20 20 re f 0 0 1 rg 20 20 20 20 re f "
      "q 40 0 20 40 re W n /Sh1 sh Q "
      "BT /F1 14 Tf 2 24 Td 0 g (Ag) Tj ET "
      "q 20 0 0 20 20 0 cm /Im1 Do Q "
      "q /A gs 0 1 0 rg 10 10 30 20 re f Q",
      "/Shading << /Sh1 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [40 0 60 0] "
      "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.5 1] /N 1 >> >> >> "
      "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> "
      "/XObject << /Im1 5 0 R >> /ExtGState << /A << /ca 0.5 >> >>",
      "0 0 60 40",
      {Stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
              std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12))});
}

// Holds a dictionary of export options. The dictionary lives in the set and goes with it, so a
// Params has to outlast the export that uses its dict.
struct Params {
  Params() { QVX_ObjSetCreate(&set), QVX_ObjSetCreateDict(set, &dict); }
  ~Params() { QVX_ObjSetDestroy(set); }
  // Returns the object itself, so that flags can be chained as in both.Flag("Alpha").Flag("Gray").
  Params& Flag(const char* key) {
    QVX_Obj out;
    QVX_ObjPutBool(dict, key, 1, &out);
    return *this;
  }
  QVX_ObjSet set = nullptr;
  QVX_Obj dict = nullptr;
};

// The channels of a bitmap of `bytes` a pixel, picked in `order`.
std::vector<std::uint8_t> Pick(const Bitmap& b, int bytes, std::vector<int> order) {
  // Rows are walked by stride, so padding at their ends is dropped. The order {2, 1, 0, 3} turns
  // BGRA into RGBA, and {0, 1, 2} drops the alpha.
  std::vector<std::uint8_t> out;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      for (int c : order) out.push_back(b.bytes[static_cast<std::size_t>(y) * b.stride + x * bytes + c]);
  return out;
}

}  // namespace

TEST(PageExport, FilesDecodeToTheBitmap) {
  Doc doc(RichPage());
  Draw draw(144);
  const QVX_Page page = doc.Page();
  const Bitmap rgb = GetBitmap(draw.draw, page, 2);
  // 144 dpi is two pixels a point, so 60 x 40 points become 120 x 80.
  ASSERT_EQ(rgb.width, 120);
  ASSERT_EQ(rgb.height, 80);
  // Three bytes a pixel and no padding: this is what allows the whole buffer to be compared with
  // packed, decoded samples below.
  EXPECT_EQ(rgb.stride, 360);
  EXPECT_EQ(rgb.dpi, 144);
  // Makes sure that something was drawn, since two blank pictures would agree as well.
  EXPECT_GT(std::count(rgb.bytes.begin(), rgb.bytes.end(), 0), 100);

  const Decoded png = DecodePng(Exported(draw.draw, page, "PNG"));
  EXPECT_EQ(png.width, 120);
  EXPECT_EQ(png.channels, 3);
  EXPECT_EQ(png.samples, rgb.bytes);
  EXPECT_EQ(DecodeBmp(Exported(draw.draw, page, "BMP")).samples, rgb.bytes);
  const std::string raw = Exported(draw.draw, page, "RAW");
  EXPECT_EQ(std::vector<std::uint8_t>(raw.begin(), raw.end()), rgb.bytes);
  const Decoded tiff = DecodeTiff(Exported(draw.draw, page, "TIFF"));
  ASSERT_EQ(tiff.width, 120);
  // DecodeTiff answers in four channels even for an RGB file, so its samples are wrapped as a
  // bitmap and the alpha is dropped by Pick.
  Bitmap as_rgba{tiff.width, tiff.height, tiff.width * 4, 0, tiff.samples};
  EXPECT_EQ(Pick(as_rgba, 4, {0, 1, 2}), rgb.bytes);

  // JPEG is lossy: the mean difference stays within 3.
  const Decoded jpeg = DecodeJpeg(Exported(draw.draw, page, "JPG"));
  // Has to hold before the loop, which reads both buffers with one index.
  ASSERT_EQ(jpeg.samples.size(), rgb.bytes.size());
  double sum = 0;
  for (std::size_t i = 0; i < rgb.bytes.size(); ++i) sum += std::abs(int(jpeg.samples[i]) - int(rgb.bytes[i]));
  EXPECT_LE(sum / rgb.bytes.size(), 3.0);

  // Alpha and gray: PNG and TIFF carry what the bitmap's formats give.
  QVX_PDFDrawSetPageTransparent(draw.draw, 1);
  // The setting stays with the renderer, so these bitmaps and the exports after them are all drawn
  // on a transparent page.
  const Bitmap rgba = GetBitmap(draw.draw, page, 0);
  const Bitmap gray_alpha = GetBitmap(draw.draw, page, 5);
  Params alpha, both;
  alpha.Flag("Alpha");
  both.Flag("Alpha").Flag("Gray");
  // The name is in lower case here and "tif" is used further down, so other spellings of a format
  // are covered too.
  const Decoded png_rgba = DecodePng(Exported(draw.draw, page, "png", alpha.dict));
  EXPECT_EQ(png_rgba.channels, 4);
  EXPECT_EQ(png_rgba.samples, rgba.bytes);
  const Decoded png_ga = DecodePng(Exported(draw.draw, page, "PNG", both.dict));
  EXPECT_EQ(png_ga.channels, 2);
  EXPECT_EQ(png_ga.samples, gray_alpha.bytes);
  const std::string raw_rgba = Exported(draw.draw, page, "RAW", alpha.dict);
  EXPECT_EQ(std::vector<std::uint8_t>(raw_rgba.begin(), raw_rgba.end()), rgba.bytes);
  const Decoded tiff_rgba = DecodeTiff(Exported(draw.draw, page, "tif", alpha.dict));
  // libtiff hands back premultiplied samples for associated alpha, straight
  // ones for unassociated: compare where the page is opaque.
  std::size_t opaque = 0, same = 0;
  for (std::size_t i = 0; i < rgba.bytes.size(); i += 4) {
    if (rgba.bytes[i + 3] != 255) continue;
    ++opaque;
    // One index serves both buffers, as both have packed rows of four bytes a pixel. A pixel
    // counts when all four samples match.
    same += std::equal(rgba.bytes.begin() + i, rgba.bytes.begin() + i + 4, tiff_rgba.samples.begin() + i);
  }
  // Without this the next check would also hold for no opaque pixels at all; the bitmap has 9,600
  // pixels.
  EXPECT_GT(opaque, 1000u);
  EXPECT_EQ(same, opaque);
}

TEST(PageExport, PixelFormatsAgree) {
  Doc doc(RichPage());
  Draw draw(72);
  // Transparent, so that the alpha channel has something to tell; on an opaque page those
  // comparisons would prove little.
  QVX_PDFDrawSetPageTransparent(draw.draw, 1);
  const QVX_Page page = doc.Page();
  // The reference: the other formats are derived from this bitmap and compared with it.
  const Bitmap rgba = GetBitmap(draw.draw, page, 0);
  ASSERT_EQ(rgba.stride, rgba.width * 4);
  EXPECT_EQ(Pick(GetBitmap(draw.draw, page, 1), 4, {2, 1, 0, 3}), rgba.bytes);
  const Bitmap rgb = GetBitmap(draw.draw, page, 2);
  EXPECT_EQ(rgb.stride, rgb.width * 3);
  // Even on a transparent page RGB holds the colours of RGBA with the alpha left out, not mixed
  // with white.
  EXPECT_EQ(rgb.bytes, Pick(rgba, 4, {0, 1, 2}));
  EXPECT_EQ(Pick(GetBitmap(draw.draw, page, 3), 3, {2, 1, 0}), rgb.bytes);
  const Bitmap gray = GetBitmap(draw.draw, page, 4);
  const Bitmap ga = GetBitmap(draw.draw, page, 5);
  const Bitmap cmyk = GetBitmap(draw.draw, page, 6);
  // Gray, gray with alpha and CMYK are packed as well, which the indexing by pixel number below
  // depends on.
  EXPECT_EQ(gray.stride, gray.width);
  EXPECT_EQ(ga.stride, ga.width * 2);
  EXPECT_EQ(cmyk.stride, cmyk.width * 4);
  bool partial = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(rgba.width) * rgba.height; ++i) {
    const int r = rgba.bytes[4 * i], g = rgba.bytes[4 * i + 1], b = rgba.bytes[4 * i + 2], a = rgba.bytes[4 * i + 3];
    // The gray value is the weighted sum rounded to the nearest integer: pure green gives 0.59 *
    // 255 = 150.45 and so 150, pure blue 28.05 and so 28. It has to match exactly, in both gray
    // formats.
    const int y = static_cast<int>(std::lround(0.3 * r + 0.59 * g + 0.11 * b));
    ASSERT_EQ(gray.bytes[i], y) << i;
    ASSERT_EQ(ga.bytes[2 * i], y) << i;
    ASSERT_EQ(ga.bytes[2 * i + 1], a) << i;
    // The plain device formula: k = 1 - max, each colourant 1 - c - k.
    const int k = 255 - std::max({r, g, b});
    // Pure red gives k = 0, no cyan, and full magenta and yellow. One step of rounding is allowed,
    // unlike for gray.
    ASSERT_NEAR(cmyk.bytes[4 * i + 3], k, 1) << i;
    ASSERT_NEAR(cmyk.bytes[4 * i], 255 - r - k, 1) << i;
    ASSERT_NEAR(cmyk.bytes[4 * i + 1], 255 - g - k, 1) << i;
    ASSERT_NEAR(cmyk.bytes[4 * i + 2], 255 - b - k, 1) << i;
    partial = partial || (a > 0 && a < 255);
  }
  // Shows that the page really had partly transparent pixels, so the alpha comparisons went beyond
  // 0 and 255.
  EXPECT_TRUE(partial);
  // Premultiplied: each colour scaled by its alpha.
  const Bitmap pre = GetBitmap(draw.draw, page, 0, true);
  for (std::size_t i = 0; i < rgba.bytes.size(); i += 4) {
    const int a = rgba.bytes[i + 3];
    ASSERT_EQ(pre.bytes[i + 3], a);
    // Adding 127 rounds to the nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. A
    // difference of one is accepted.
    for (int c = 0; c < 3; ++c) ASSERT_NEAR(pre.bytes[i + c], (rgba.bytes[i + c] * a + 127) / 255, 1) << i;
  }
  // The buffer is the renderer's until its next call; another format is
  // refused.
  const QVX_UChar* buffer = nullptr;
  int w, h, s;
  double dpi;
  // 7 is the first number past the known formats. The text is compared in full, so a change to the
  // list of formats has to be made here too.
  EXPECT_EQ(Message(QVX_PDFDrawGetBitmap(draw.draw, page, &w, &h, &s, &dpi, 7, 0, &buffer)),
            "QVX_PDFDrawGetBitmap: the pixel format 7 is none of 0 (RGBA), 1 (BGRA), 2 (RGB), 3 (BGR), 4 (gray), 5 "
            "(gray and alpha) and 6 (CMYK)");
}

TEST(PageRasterizer, AgreesWithPageDrawing) {
  Doc doc(RichPage());
  Draw draw(72);
  const QVX_Page page = doc.Page();
  const Bitmap bgra = GetBitmap(draw.draw, page, 1);
  QVX_PDFRasterizer rast = nullptr;
  ASSERT_EQ(Message(QVX_PDFRasterizerCreate(0, &rast)), "<ok>");
  // Maps (x, y) to (x, 40 - y). The page's y axis points up and the rows of the buffer run down,
  // so the top edge at y = 40 becomes row 0. The rasterizer takes this from the caller, while page
  // drawing sees to it by itself.
  const QVX_Matrix2D flip{1, 0, 0, -1, 0, 40};
  // Size and stride are taken from the bitmap, so the two buffers can be compared as a whole.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(bgra.height) * bgra.stride);
  ASSERT_EQ(Message(QVX_PDFRasterizerRasterizeToMemory(rast, page, out.data(), bgra.width, bgra.height, bgra.stride, 4,
                                                       0, &flip, nullptr, nullptr, nullptr)),
            "<ok>");
  // Both ways of drawing have to give the same bytes, white paper included, not merely similar
  // ones.
  EXPECT_EQ(out, bgra.bytes);
  // Refusals before anything is drawn.
  EXPECT_EQ(Message(QVX_PDFRasterizerRasterizeToMemory(rast, page, nullptr, 2, 2, 8, 4, 0, &flip, nullptr, nullptr,
                                                       nullptr)),
            "QVX_PDFRasterizerRasterizeToMemory: null pixel buffer");
  // The buffer is valid this time, so the refusal can come from the missing matrix alone.
  EXPECT_EQ(Message(QVX_PDFRasterizerRasterizeToMemory(rast, page, out.data(), 2, 2, 8, 4, 0, nullptr, nullptr,
                                                       nullptr, nullptr)),
            "QVX_PDFRasterizerRasterizeToMemory: null matrix");
  // An area of 0 x 0 has no pixel to write, so here the null buffer is accepted.
  EXPECT_EQ(Message(QVX_PDFRasterizerRasterizeToMemory(rast, page, nullptr, 0, 0, 0, 4, 0, &flip, nullptr, nullptr,
                                                       nullptr)),
            "<ok>");
  EXPECT_EQ(Message(QVX_PDFRasterizerDestroy(rast)), "<ok>");
  // A second destroy has to be answered with an error rather than touch freed memory; a null
  // handle, just below, counts as nothing to do.
  EXPECT_EQ(Message(QVX_PDFRasterizerDestroy(rast)),
            "QVX_PDFRasterizerDestroy: invalid rasterizer handle (destroyed already, or never made)");
  EXPECT_EQ(Message(QVX_PDFRasterizerDestroy(nullptr)), "<ok>");
  // Other calls have to recognise the dead handle as well, not just the destroy function.
  EXPECT_EQ(Message(QVX_PDFRasterizerSetGamma(rast, 2)),
            "QVX_PDFRasterizerSetGamma: invalid rasterizer handle (destroyed already, or never made)");
}

TEST(PageDrawing, ClosedDocumentsAndStaleHandles) {
  Draw draw(72);
  // Declared outside the block so that the handle outlives its document, which is closed at the
  // closing brace.
  QVX_Page page;
  {
    Doc doc(OnePage("0 g 0 0 5 5 re f"));
    page = doc.Page();
    // Shows that the page could be drawn while the document was open, so the later error is due to
    // the closing.
    EXPECT_EQ(GetBitmap(draw.draw, page, 4).bytes.size(), 100u * 100u);
  }
  const QVX_UChar* buffer = nullptr;
  int w, h, s;
  double dpi;
  // Only failure is asked for; the wording is left open. The renderer itself is still valid here.
  EXPECT_NE(Message(QVX_PDFDrawGetBitmap(draw.draw, page, &w, &h, &s, &dpi, 4, 0, &buffer)), "<ok>");
  QVX_PDFDraw other = nullptr;
  ASSERT_EQ(Message(QVX_PDFDrawCreate(72, &other)), "<ok>");
  ASSERT_EQ(Message(QVX_PDFDrawDestroy(other)), "<ok>");
  // other still holds the old value after the destroy, which is what makes it a stale handle.
  EXPECT_EQ(Message(QVX_PDFDrawSetDPI(other, 10)),
            "QVX_PDFDrawSetDPI: invalid page drawing handle (destroyed already, or never made)");
  // A rasterizer's handle is no page drawing.
  QVX_PDFRasterizer rast = nullptr;
  ASSERT_EQ(Message(QVX_PDFRasterizerCreate(0, &rast)), "<ok>");
  // This handle is alive, but of the other kind. The cast gets it past the compiler, and the check
  // at run time has to tell the two apart.
  EXPECT_EQ(Message(QVX_PDFDrawSetDPI(reinterpret_cast<QVX_PDFDraw>(rast), 10)),
            "QVX_PDFDrawSetDPI: invalid page drawing handle (destroyed already, or never made)");
  QVX_PDFRasterizerDestroy(rast);
}

namespace {

// The gray values a page of two pixels' image, drawn 100 points wide at
// 72 dpi, shows.
std::vector<std::uint8_t> ImageRow(bool smoothing, bool interpolate) {
  // The matrix stretches two pixels, black and white, over 100 x 1 points, so each is 50 pixels
  // wide at 72 dpi and the result is a single row of 100 values. The data is given with its length
  // of 2, as it starts with a zero byte.
  Doc doc(OnePage("q 100 0 0 1 0 0 cm /Im1 Do Q", "/XObject << /Im1 5 0 R >>", "0 0 100 1",
                  {Stream(std::string("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                                      "/BitsPerComponent 8") +
                              (interpolate ? " /Interpolate true" : ""),
                          std::string("\x00\xff", 2))}));
  Draw draw(72);
  QVX_PDFDrawSetImageSmoothing(draw.draw, smoothing, 0);
  return GetBitmap(draw.draw, doc.Page(), 4).bytes;
}

// Counts the values from 9 to 246. Those close to black or white are left out, so slight
// deviations at the ends do not pass for a blend.
std::size_t Between(const std::vector<std::uint8_t>& v) {
  return static_cast<std::size_t>(std::count_if(v.begin(), v.end(), [](int b) { return b > 8 && b < 247; }));
}

}  // namespace

TEST(PageDrawing, ImageSmoothingIsBilinearOrNearestButForInterpolate) {
  // Smoothing spreads the step from black to white over many pixels; without it, in the next line,
  // the edge is sharp and no value lies between.
  EXPECT_GT(Between(ImageRow(true, false)), 10u);
  EXPECT_EQ(Between(ImageRow(false, false)), 0u);
  // The image's own /Interpolate true brings the blend back although smoothing is switched off.
  EXPECT_GT(Between(ImageRow(false, true)), 10u);
}

TEST(PageDrawing, OptionalContentFollowsTheDefaultConfiguration) {
  // Two groups, the second off in /D: its square is not drawn.
  const std::string file = Pdf({
      "<</Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] /D << /OFF [6 0 R] >> >>>>",
      "<</Type /Pages /Kids [3 0 R] /Count 1>>",
      "<</Type /Page /Parent 2 0 R /MediaBox [0 0 2 1] /Contents 4 0 R "
      "/Resources << /Properties << /On 5 0 R /Off 6 0 R >> >>>>",
      Stream("", "/OC /On BDC 0 g 0 0 1 1 re f EMC /OC /Off BDC 0 g 1 0 1 1 re f EMC"),
      "<</Type /OCG /Name (on)>>",
      "<</Type /OCG /Name (off)>>",
  });
  Doc doc(file);
  Draw draw(72);
  // The page is 2 x 1 points, so there are two gray pixels: the first is painted black by the
  // group that is on, the second stays white paper.
  EXPECT_EQ(GetBitmap(draw.draw, doc.Page(), 4).bytes, (std::vector<std::uint8_t>{0, 255}));
}

TEST(PageDrawing, HighlightedFieldsGetAWash) {
  const std::string file = Pdf({
      "<</Type /Catalog /Pages 2 0 R>>",
      "<</Type /Pages /Kids [3 0 R] /Count 1>>",
      "<</Type /Page /Parent 2 0 R /MediaBox [0 0 2 1] /Annots [4 0 R]>>",
      "<</Type /Annot /Subtype /Widget /Rect [0 0 1 1] /F 4>>",
  });
  Doc fields(file);
  Draw draw(72);
  // The widget has no appearance stream, so without highlighting nothing shows: two white pixels
  // of three bytes.
  EXPECT_EQ(GetBitmap(draw.draw, fields.Page(), 2).bytes, std::vector<std::uint8_t>(6, 255));
  // Set on the same renderer between two drawings of the same page, so the wash is the one thing
  // that can differ.
  QVX_PDFDrawSetHighlightFields(draw.draw, 1);
  const Bitmap washed = GetBitmap(draw.draw, fields.Page(), 2);
  EXPECT_LT(washed.bytes[0], 255);                      // the widget's pixel: tinted
  EXPECT_EQ(washed.bytes[2], 255);                      // blue stays full
  EXPECT_EQ(std::vector<std::uint8_t>(washed.bytes.begin() + 3, washed.bytes.end()),
            std::vector<std::uint8_t>(3, 255));         // beside it: white
}

TEST(PageRasterizer, PartlyCoveredPixelsAreStraightOrPremultiplied) {
  // A clip in pixels ending half way through the second pixel: that pixel
  // is white at half coverage over the buffer's zeros.
  Doc doc(OnePage("", "", "0 0 4 1"));
  QVX_PDFRasterizer rast = nullptr;
  ASSERT_EQ(Message(QVX_PDFRasterizerCreate(0, &rast)), "<ok>");
  // The page is one point high, so the flip is y to 1 - y.
  const QVX_Matrix2D flip{1, 0, 0, -1, 0, 1};
  // Given in pixels: columns 0 to 1.5 of row 0. It covers the first pixel, half of the second and
  // nothing of the last two.
  const QVX_Rect half{0, 0, 1.5, 1, nullptr};
  for (bool premultiply : {false, true}) {
    // A fresh buffer of zeros for each pass, as the expected values build on what was there
    // before.
    std::vector<std::uint8_t> out(16);
    ASSERT_EQ(Message(QVX_PDFRasterizerRasterizeToMemory(rast, doc.Page(), out.data(), 4, 1, 16, 4, premultiply,
                                                         &flip, nullptr, &half, nullptr)),
              "<ok>");
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 4), (std::vector<std::uint8_t>{255, 255, 255, 255}));
    // Byte 7 is the alpha of the second pixel: half of 255 is 127.5, hence the tolerance.
    EXPECT_NEAR(out[7], 128, 2);
    // The colour is white in both passes. Straight samples keep 255 beside the halved alpha, while
    // premultiplied ones are scaled down to it.
    EXPECT_NEAR(out[4], premultiply ? 128 : 255, 2);
    // The last two pixels lie outside the clip and keep the zeros of the buffer.
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 8, out.end()), std::vector<std::uint8_t>(8, 0));
  }
  QVX_PDFRasterizerDestroy(rast);
}
