// Images through the class layer over the exported core: PNG, JPEG and TIFF
// files made here by their own libraries become images of a document, which
// is saved (qpdf --check clean), reopened, and exported back with equal
// pixels (alpha equal to the soft mask, a JPEG byte for byte).
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Headers/PDF/Image.h"
#include "Headers/PDF/Image2RGB.h"
#include "Headers/PDF/PDFDoc.h"

namespace {

using korvane::UString;
using korvane::PDF::Image;
using korvane::PDF::PDFDoc;
namespace fs = std::filesystem;

UString Text(const std::string& s) { return UString(s.c_str(), -1, UString::e_utf8); }

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id in the path keeps test runs going on at the same time apart. A directory that
// already exists is no error.
std::string Scratch(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("vlm_graphics_" + std::to_string(::getpid())) / name;
  fs::create_directories(dir);
  return dir.string();
}

// The bytes depend only on n and seed, so each run tests the same pixels and a failure can be
// repeated.
std::string Pattern(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 2654435761u + seed * 97 + i / 3) >> 7);
  return s;
}

// Samples as a file holds them: rows of the packed row size.
struct Pixels {
  int width = 0, height = 0, channels = 0, bits = 8;
  std::string samples;
  std::string palette;  // RGB triplets
  // Rows are padded to whole bytes: 23 one-bit samples take (23 + 7) / 8 = 3 bytes. Widening the
  // width first keeps the product from overflowing int.
  std::size_t Row() const { return (static_cast<std::size_t>(width) * channels * bits + 7) / 8; }
};

// ---- PNG, written and read by libpng
void WritePng(const std::string& path, const Pixels& p, int color, const png_color_16* key = nullptr) {
  FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, p.width, p.height, p.bits, color, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  if (!p.palette.empty()) {
    // Takes whole RGB triplets only; one or two bytes left at the end are ignored.
    for (std::size_t i = 0; i + 2 < p.palette.size(); i += 3)
      entries.push_back({static_cast<png_byte>(p.palette[i]), static_cast<png_byte>(p.palette[i + 1]),
                         static_cast<png_byte>(p.palette[i + 2])});
    png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  }
  // For images without a palette, tRNS holds one transparent colour instead of a list of alpha
  // values, hence the null and 0.
  if (key) png_set_tRNS(png, info, nullptr, 0, key);
  // Writes the header chunks set so far, so the palette and the colour key have to be set before
  // this call.
  png_write_info(png, info);
  for (int y = 0; y < p.height; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(p.samples.data() + y * p.Row()));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Reads without asking libpng for any conversion, so the samples keep the file's depth, channels
// and row packing. A missing file gives empty Pixels, which then fail the size and sample checks.
Pixels ReadPng(const std::string& path) {
  Pixels p;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return p;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_read_info(png, info);
  p.width = static_cast<int>(png_get_image_width(png, info));
  p.height = static_cast<int>(png_get_image_height(png, info));
  p.bits = png_get_bit_depth(png, info);
  p.channels = png_get_channels(png, info);
  png_colorp palette = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &palette, &count))
    for (int i = 0; i < count; ++i) p.palette += std::string{static_cast<char>(palette[i].red), static_cast<char>(palette[i].green), static_cast<char>(palette[i].blue)};
  // Row() depends on the width, channels and bits, so the buffer is sized only after these have
  // been read.
  p.samples.resize(p.Row() * p.height);
  for (int y = 0; y < p.height; ++y) png_read_row(png, reinterpret_cast<png_bytep>(p.samples.data() + y * p.Row()), nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return p;
}

// ---- TIFF, written and read by libtiff
void WriteTiff(const std::string& path, const Pixels& p, int photometric, bool alpha) {
  TIFF* t = TIFFOpen(path.c_str(), "w");
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, p.bits);
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, p.channels);
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // Separated samples could be any set of inks; this names them as CMYK.
  if (photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(t, TIFFTAG_INKSET, INKSET_CMYK);
  if (alpha) {
    // Marks the last channel as alpha not multiplied into the colours. The samples per pixel set
    // above already count it, so RGB with alpha has 4.
    std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  // The tags describe the layout of the rows, so they are all set before the first one is written.
  for (int y = 0; y < p.height; ++y) TIFFWriteScanline(t, const_cast<char*>(p.samples.data() + y * p.Row()), y, 0);
  TIFFClose(t);
}

Pixels ReadTiff(const std::string& path) {
  Pixels p;
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) return p;
  std::uint32_t w = 0, h = 0;
  std::uint16_t bits = 0, spp = 0;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  // The defaulted call gives TIFF's standard value, 1, when a file leaves the tag out.
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  p.width = static_cast<int>(w), p.height = static_cast<int>(h), p.bits = bits, p.channels = spp;
  p.samples.resize(p.Row() * h);
  for (std::uint32_t y = 0; y < h; ++y) TIFFReadScanline(t, p.samples.data() + y * p.Row(), y, 0);
  TIFFClose(t);
  return p;
}

// ---- JPEG, written by libjpeg
void WriteJpeg(const std::string& path, const Pixels& p) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler must be in place before the compressor is created, since creating it can
  // already report errors.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  FILE* f = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = p.width;
  cinfo.image_height = p.height;
  cinfo.input_components = p.channels;
  // jpeg_set_defaults picks its settings from the input colour space, so this has to come first.
  cinfo.in_color_space = p.channels == 1 ? JCS_GRAYSCALE : p.channels == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline itself, which is what ends this loop.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char*>(p.samples.data())) + cinfo.next_scanline * p.Row();
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

Pixels Make(int width, int height, int channels, int bits, unsigned seed) {
  Pixels p;
  p.width = width, p.height = height, p.channels = channels, p.bits = bits;
  p.samples = Pattern(p.Row() * height, seed);
  // Counts the bits in use in a row's last byte, 0 when the row fills it. The unused low bits are
  // then cleared, because a writer may not keep padding and the tests compare whole rows. With 23
  // one-bit samples, 7 bits are used and the mask is FE; with 23 four-bit samples, 4 bits and F0.
  const unsigned used = static_cast<unsigned>((static_cast<std::size_t>(width) * channels * bits) % 8);
  if (used)
    for (int y = 0; y < height; ++y) p.samples[(y + 1) * p.Row() - 1] &= static_cast<char>(0xFF << (8 - used));
  return p;
}

// Interleaved colour and alpha split apart (8 or 16 bits).
void Split(const Pixels& p, int colors, Pixels& color, Pixels& alpha) {
  const int bytes = p.bits / 8;
  // Both outputs start as copies to take over the size and depth. Neither may be p itself, since
  // their samples are emptied before p's are read.
  color = p, alpha = p;
  color.channels = colors, alpha.channels = 1;
  color.samples.clear(), alpha.samples.clear();
  // Steps one pixel at a time: for 8-bit RGB with alpha that is 4 bytes, 3 going to color and 1 to
  // alpha.
  for (std::size_t i = 0; i < p.samples.size(); i += static_cast<std::size_t>((colors + 1) * bytes)) {
    color.samples.append(p.samples, i, static_cast<std::size_t>(colors * bytes));
    alpha.samples.append(p.samples, i + colors * bytes, static_cast<std::size_t>(bytes));
  }
}

bool HaveQpdf() { return std::system("qpdf --version > /dev/null 2>&1") == 0; }
int QpdfCheck(const std::string& path) {
  // The quotes are needed because the scratch directories carry case names with spaces, such as
  // "png_gray 1".
  const int status = std::system(("qpdf --check '" + path + "' > /dev/null 2>&1").c_str());
  // An exit code only exists when the command ended normally; otherwise -1 makes the comparison
  // with 0 fail.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct RoundTrip {
  // Through reads 0 back as PNG and 3 as TIFF. The JPEG test expects 1, for which only the bytes
  // are kept and exported stays empty.
  int format;           // what Export answers
  Pixels exported;      // the image's export, read back
  Pixels soft_mask;     // the soft mask's export, when there is one
  std::string bytes;    // the export's bytes
  // Each number is followed by a space, the last one too, so the expected text ends with a space.
  std::string mask;     // /Mask as written
};

// The file made into an image of a new document, saved, reopened and exported.
RoundTrip Through(const std::string& dir, const std::string& file) {
  const std::string pdf = dir + "/doc.pdf";
  unsigned number = 0;
  {
    // The inner scope ends this document before the file is opened again, so the export can only
    // draw on what was saved. Just the object number is carried over, which relies on saving
    // keeping it.
    PDFDoc doc;
    Image image = Image::Create(doc.GetSDFDoc(), Text(file));
    number = image.GetSDFObj().GetObjNum();
    doc.Save(Text(pdf), 0);
  }
  // The check is left out where qpdf is not installed; the pixel comparisons still run.
  if (HaveQpdf()) EXPECT_EQ(QpdfCheck(pdf), 0) << pdf;
  PDFDoc doc(Text(pdf));
  Image image(doc.GetSDFDoc().GetObj(number));
  RoundTrip out;
  const std::string exported = dir + "/export";
  out.format = image.Export(Text(exported));
  out.bytes = Read(exported);
  if (out.format == 0) out.exported = ReadPng(exported);
  if (out.format == 3) out.exported = ReadTiff(exported);
  // The soft mask is an image object of its own, so it goes through the same class. It is exported
  // as PNG explicitly, whatever format the main image got.
  if (korvane::SDF::Obj soft = image.GetSoftMask()) {
    Image mask(soft);
    mask.ExportAsPng(Text(dir + "/mask.png"));
    out.soft_mask = ReadPng(dir + "/mask.png");
  }
  if (korvane::SDF::Obj key = image.GetMask())
    for (unsigned i = 0; i < key.Size(); ++i) out.mask += std::to_string(static_cast<int>(key.GetAt(i).GetNumber())) + " ";
  return out;
}

TEST(ImageFiles, PngFilesComeBackWithEqualPixels) {
  struct Case {
    const char* what;
    int color, channels, bits;
    bool palette, key;
  };
  const std::vector<Case> cases = {
      {"gray 1", PNG_COLOR_TYPE_GRAY, 1, 1, false, false},     {"gray 8", PNG_COLOR_TYPE_GRAY, 1, 8, false, false},
      {"gray 16", PNG_COLOR_TYPE_GRAY, 1, 16, false, false},   {"rgb 8", PNG_COLOR_TYPE_RGB, 3, 8, false, false},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 3, 16, false, false},     {"palette", PNG_COLOR_TYPE_PALETTE, 1, 4, true, false},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 4, 8, false, false},  {"colour key", PNG_COLOR_TYPE_RGB, 3, 8, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = Scratch(std::string("png_") + c.what);
    // The width of 23 makes the 1-bit and 4-bit rows end inside a byte, which tests the row
    // padding too.
    Pixels p = Make(23, 17, c.channels, c.bits, 7);
    // Sixteen entries of 3 bytes, one for each value a 4-bit sample can take.
    if (c.palette) p.palette = Pattern(3 * 16, 4);
    // The fields are palette index, red, green, blue and gray, so the transparent colour is red
    // 10, green 20, blue 30.
    png_color_16 key{0, 10, 20, 30, 0};
    WritePng(dir + "/in.png", p, c.color, c.key ? &key : nullptr);
    const RoundTrip r = Through(dir, dir + "/in.png");
    EXPECT_EQ(r.format, 0);
    Pixels color = p, alpha;
    if (c.color == PNG_COLOR_TYPE_RGB_ALPHA) Split(p, 3, color, alpha);
    EXPECT_EQ(r.exported.width, 23);
    EXPECT_EQ(r.exported.bits, c.bits);
    EXPECT_EQ(r.exported.channels, color.channels);
    // Comparing inside EXPECT_TRUE keeps gtest from printing all the binary samples on a mismatch.
    EXPECT_TRUE(r.exported.samples == color.samples);
    EXPECT_TRUE(r.exported.palette == p.palette);
    if (!alpha.samples.empty()) EXPECT_TRUE(r.soft_mask.samples == alpha.samples);
    // The single key colour becomes a lowest and highest value for each component, equal here: 10
    // 10 for red, then 20 20 and 30 30.
    if (c.key) EXPECT_EQ(r.mask, "10 10 20 20 30 30 ");
  }
}

TEST(ImageFiles, TiffFilesComeBackWithEqualPixels) {
  struct Case {
    const char* what;
    int photometric, channels, bits;
    bool alpha;
  };
  const std::vector<Case> cases = {
      {"gray", PHOTOMETRIC_MINISBLACK, 1, 8, false},
      {"rgb", PHOTOMETRIC_RGB, 3, 16, false},
      {"cmyk", PHOTOMETRIC_SEPARATED, 4, 8, false},
      {"rgb alpha", PHOTOMETRIC_RGB, 4, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = Scratch(std::string("tiff_") + c.what);
    const Pixels p = Make(19, 13, c.channels, c.bits, 11);
    WriteTiff(dir + "/in.tif", p, c.photometric, c.alpha);
    const RoundTrip r = Through(dir, dir + "/in.tif");
    Pixels color = p, alpha;
    if (c.alpha) Split(p, 3, color, alpha);
    // PNG has no CMYK, so four channels without alpha come back as TIFF. RGB with alpha also has
    // four, but its alpha moves to the soft mask and the remaining three fit a PNG.
    EXPECT_EQ(r.format, c.channels == 4 && !c.alpha ? 3 : 0);
    EXPECT_EQ(r.exported.channels, color.channels);
    EXPECT_EQ(r.exported.bits, c.bits);
    EXPECT_TRUE(r.exported.samples == color.samples);
    if (c.alpha) EXPECT_TRUE(r.soft_mask.samples == alpha.samples);
  }
}

TEST(ImageFiles, JpegFilesComeBackByteForByte) {
  // Covers gray, RGB and CMYK, the colour spaces WriteJpeg picks for these counts.
  for (int channels : {1, 3, 4}) {
    SCOPED_TRACE(channels);
    const std::string dir = Scratch("jpeg_" + std::to_string(channels));
    WriteJpeg(dir + "/in.jpg", Make(33, 21, channels, 8, 5));
    const RoundTrip r = Through(dir, dir + "/in.jpg");
    EXPECT_EQ(r.format, 1);
    // JPEG loses detail when encoded, so equal bytes show that the file's own data was carried
    // through and not decoded and compressed again.
    EXPECT_TRUE(r.bytes == Read(dir + "/in.jpg"));
  }
}

TEST(ImageFiles, ImageToRgbOfAPngFileGivesItsPixels) {
  const std::string dir = Scratch("rgb");
  const Pixels p = Make(8, 5, 4, 8, 3);
  WritePng(dir + "/in.png", p, PNG_COLOR_TYPE_RGB_ALPHA);
  PDFDoc doc;
  Image image = Image::Create(doc.GetSDFDoc(), Text(dir + "/in.png"));
  korvane::PDF::Image2RGBA rgba(image, false);
  korvane::Filters::FilterReader reader(rgba);
  // Asks for more than the 8 * 5 * 4 = 160 bytes there are, so surplus output would show up as a
  // longer result.
  std::vector<unsigned char> got = reader.Read(1000);
  EXPECT_TRUE(std::string(got.begin(), got.end()) == p.samples);
  korvane::PDF::Image2RGBA premultiplied(image, true);
  korvane::Filters::FilterReader second(premultiplied);
  got = second.Read(1000);
  // Stops the test on a wrong size, since the loop uses the positions in got to index the source
  // samples as well.
  ASSERT_EQ(got.size(), 160u);
  for (std::size_t i = 0; i < got.size(); i += 4) {
    const unsigned a = static_cast<unsigned char>(p.samples[i + 3]);
    // Multiplying by alpha rounds to the nearest value: 100 at alpha 129 is 50.59, and (12900 +
    // 127) / 255 gives 51. The casts matter because a plain char may be signed, and samples above
    // 127 would turn negative.
    EXPECT_EQ(got[i], (static_cast<unsigned char>(p.samples[i]) * a + 127) / 255);
    // Alpha itself is passed on unchanged.
    EXPECT_EQ(got[i + 3], a);
  }
}

}  // namespace
