// The image codecs past the flat interface: rasters through PNG and TIFF
// and back, JPEG and JPEG 2000 headers, CCITT data, and bad data of every
// codec refused as an error, never a crash, a hang or an allocation the data
// choose.
#include <gtest/gtest.h>

#include <jpeglib.h>
#include <openjpeg.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

#include "Call.h"
#include "Filters.h"
#include "ImageCodecs.h"

namespace {

namespace codec = qvx::codec;

// Runs f and hands back the message of the qvx::Failure it throws, or "" when f returns. The
// bad-data cases search that message for a non-empty text, so a call that wrongly succeeds fails
// its case as well. An exception of another type passes through and fails the test.
template <class F>
std::string Thrown(F&& f) {
  try {
    f();
  } catch (const qvx::Failure& failure) {
    return failure.what;
  }
  return "";
}

// The bytes depend only on n and seed, so a failing case repeats exactly. With seed 5, byte 0 is
// 155 and byte 1 is (7919 + 155) & 0xFF = 138. The i >> 5 term keeps the data from repeating after
// 256 bytes: byte 256 is 8 more than byte 0.
std::string Pattern(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7919 + seed * 31 + (i >> 5)) & 0xFF);
  return s;
}

// Fills only the samples, packed row by row. Palette and alpha stay as a new Raster has them, and
// a test that wants them sets them afterwards.
codec::Raster RasterOf(int width, int height, int components, int bits, unsigned seed) {
  codec::Raster r;
  r.width = width, r.height = height, r.components = components, r.bits = bits;
  r.samples = Pattern(codec::RowBytes(width, components, bits) * height, seed);
  // Padding bits of each row are 0, as readers give them back.
  const std::uint64_t row = codec::RowBytes(width, components, bits);
  // Counts the bits used in the last byte of a row, 0 when the row ends on a byte boundary. For 37
  // pixels of 1 bit it is 5, and the mask 0xFF << 3 keeps the upper five bits. Without this step
  // the random padding would make an exact comparison after a round trip fail.
  const unsigned used = static_cast<unsigned>((static_cast<std::uint64_t>(width) * components * bits) % 8);
  if (used)
    for (int y = 0; y < height; ++y) r.samples[(y + 1) * row - 1] &= static_cast<char>(0xFF << (8 - used));
  return r;
}

// JPEG made by libjpeg itself: gray, RGB or CMYK.
std::string MakeJpeg(int width, int height, int components) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler must be in place before jpeg_create_compress, which may already report
  // through it. The standard handler ends the process on a fatal error, so call this helper only
  // with sizes and component counts libjpeg accepts.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0, libjpeg allocates the output itself and grows it as needed. The
  // pointer and size are final only after jpeg_finish_compress, and the buffer then belongs to the
  // caller.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults are chosen from in_color_space, so that must be set first. The quality comes
  // after, since the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const std::string pixels = Pattern(static_cast<std::size_t>(width) * height * components, 3);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and finds the next row
  // in pixels. Rows have no padding, so row y starts at y * width * components.
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(const_cast<char*>(pixels.data())) + cinfo.next_scanline * width * components;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Copies the bytes out before the buffer is released; jpeg_destroy_compress does not free it.
  std::string bytes(reinterpret_cast<char*>(out), size);
  free(out);
  return bytes;
}

// A JPEG 2000 codestream made by openjpeg (lossless), through a file.
std::string MakeJ2k(int width, int height, int components) {
  std::vector<opj_image_cmptparm_t> parms(static_cast<std::size_t>(components));
  for (auto& p : parms) {
    std::memset(&p, 0, sizeof p);
    // Steps of 1 mean no subsampling, so each component holds width * height samples.
    p.dx = p.dy = 1;
    p.w = width, p.h = height, p.prec = 8, p.sgnd = 0;
  }
  opj_image_t* image = opj_image_create(components, parms.data(), components == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
  // The image area is not derived from the component sizes and has to be set by hand. Its origin
  // stays 0, so the far corner equals the width and height.
  image->x1 = width, image->y1 = height;
  for (int c = 0; c < components; ++c)
    for (int i = 0; i < width * height; ++i) image->comps[c].data[i] = (i * 13 + c * 50) & 0xFF;
  opj_cparameters_t cp;
  opj_set_default_encoder_parameters(&cp);
  cp.tcp_numlayers = 1;
  cp.tcp_rates[0] = 0;  // lossless
  cp.cp_disto_alloc = 1;
  // Three resolutions mean two halvings: 16 by 8 becomes 8 by 4, then 4 by 2.
  cp.numresolution = 3;  // small images take few resolutions
  opj_codec_t* enc = opj_create_compress(OPJ_CODEC_J2K);
  opj_setup_encoder(enc, &cp, image);
  // The process id keeps test processes that run at the same time from writing the same file.
  const std::string path = "/tmp/vlm_codec_test_" + std::to_string(::getpid()) + ".j2k";
  opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
  opj_start_compress(enc, image, stream);
  opj_encode(enc, stream);
  opj_end_compress(enc, stream);
  // Destroying the stream closes the file, so it must happen before the file is opened again for
  // reading.
  opj_stream_destroy(stream);
  opj_destroy_codec(enc);
  opj_image_destroy(image);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  char chunk[4096];
  // If the file cannot be opened, the loop does not run and the result is an empty string.
  for (std::size_t n; f && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
  if (f) std::fclose(f);
  std::remove(path.c_str());
  return bytes;
}

TEST(Codecs, RastersGoThroughPngAndTiffAndBackUnchanged) {
  struct Case {
    const char* what;
    int components, bits;
    bool palette, alpha;
  };
  // The width of 37 leaves rows of 1, 2 and 4 bit samples ending inside a byte, which exercises
  // the row padding.
  const std::vector<Case> cases = {
      {"gray 1", 1, 1, false, false},  {"gray 2", 1, 2, false, false}, {"gray 8", 1, 8, false, false},
      {"gray 16", 1, 16, false, false}, {"rgb 8", 3, 8, false, false}, {"rgb 16", 3, 16, false, false},
      {"palette 4", 1, 4, true, false}, {"rgba 8", 3, 8, false, true}, {"gray alpha 16", 1, 16, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    codec::Raster r = RasterOf(37, 11, c.components, c.bits, 5);
    // Three bytes for each possible index: 3 << 4 = 48 bytes for 16 colours.
    if (c.palette) r.palette = Pattern(3 << c.bits, 9);
    if (c.alpha) {
      // Alpha is a plane of its own with one value per pixel: 407 bytes at 8 bits, 814 at 16. The
      // division needs a depth of whole bytes, which both alpha cases have.
      r.alpha = Pattern(static_cast<std::size_t>(37) * 11 * (c.bits / 8), 2);
      r.alpha_bits = c.bits;
    }
    const codec::Raster png = codec::DecodePng(codec::EncodePng(r));
    EXPECT_EQ(png.width, 37);
    EXPECT_EQ(png.height, 11);
    EXPECT_EQ(png.components, c.components);
    EXPECT_EQ(png.bits, c.bits);
    EXPECT_TRUE(png.samples == r.samples);
    EXPECT_TRUE(png.alpha == r.alpha);
    EXPECT_TRUE(png.palette == r.palette);
    const codec::Raster tiff = codec::DecodeTiff(codec::EncodeTiff(r));
    EXPECT_EQ(tiff.bits, c.bits);
    EXPECT_TRUE(tiff.samples == r.samples);
    EXPECT_TRUE(tiff.alpha == r.alpha);
  }
  // CMYK goes through TIFF only, as PNG has no four-component colour type without alpha.
  codec::Raster cmyk = RasterOf(9, 4, 4, 8, 1);
  EXPECT_TRUE(codec::DecodeTiff(codec::EncodeTiff(cmyk)).samples == cmyk.samples);
}

TEST(Codecs, JpegAndJpxHeadersAndSamples) {
  for (int n : {1, 3, 4}) {
    const std::string jpeg = MakeJpeg(40, 30, n);
    const codec::JpegInfo info = codec::JpegHeader(jpeg);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.components, n);
    // JPEG is lossy, so only the sample count is compared: 1200, 3600 and 4800 bytes for 1, 3 and
    // 4 components.
    EXPECT_EQ(codec::DecodeJpeg(jpeg).samples.size(), 40u * 30 * n);
  }
  const std::string j2k = MakeJ2k(16, 8, 3);
  ASSERT_TRUE(codec::IsJpx(j2k));
  const codec::JpxInfo info = codec::JpxHeader(j2k);
  EXPECT_EQ(info.width, 16);
  EXPECT_EQ(info.components, 3);
  const codec::Raster r = codec::DecodeJpx(j2k);
  ASSERT_EQ(r.samples.size(), 16u * 8 * 3);
  // Samples are interleaved, so index 16 is component 1 of pixel 5. MakeJ2k stored 5 * 13 + 50 =
  // 115 there.
  EXPECT_EQ(static_cast<unsigned char>(r.samples[3 * 5 + 1]), (5 * 13 + 50) & 0xFF);  // lossless
}

TEST(Codecs, CcittDataDecodeThroughLibtiff) {
  // Group 4 data of 8 white rows of 16 columns: a pass of vertical 0 codes.
  codec::FaxParams g4;
  g4.k = -1;
  g4.columns = 16;
  g4.rows = 8;
  // A vertical 0 code is a single 1 bit, and on a white row below a white row it finishes the row.
  // The eight bits of one 0xFF byte therefore code eight rows of 2 bytes, 16 bytes of output.
  const std::string white = codec::DecodeFax(std::string(1, '\xFF'), g4);
  EXPECT_EQ(white, std::string(16, '\xFF'));  // 0 is black: white rows are all ones
  g4.black_is_1 = true;
  EXPECT_EQ(codec::DecodeFax(std::string(1, '\xFF'), g4), std::string(16, '\0'));
}

TEST(Codecs, BadDataOfEveryCodecIsAnErrorNeverACrash) {
  const std::string jpeg = MakeJpeg(64, 64, 3);
  const std::string png = codec::EncodePng(RasterOf(30, 30, 3, 8, 4));
  const std::string tiff = codec::EncodeTiff(RasterOf(30, 30, 3, 8, 4));
  const std::string j2k = MakeJ2k(32, 32, 1);
  // The width is a big-endian number at bytes 16 to 19, after the 8-byte signature and the length
  // and type of IHDR.
  std::string huge_png = png;
  // IHDR width of 2^31 - 1: refused before anything is allocated.
  huge_png[16] = 0x7F, huge_png[17] = huge_png[18] = huge_png[19] = static_cast<char>(0xFF);
  // IHDR ends at byte 33 and the next chunk's length takes four bytes, so byte 40 is the last
  // letter of that chunk's type.
  std::string corrupt_png = png;
  corrupt_png[40] ^= 0x55;
  std::string corrupt_jpeg = jpeg;
  for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 64; ++i) corrupt_jpeg[i] = static_cast<char>(0xFF);
  std::string huge_jpeg = jpeg;  // SOF0 height and width of 65500
  // The search starts behind the two-byte start marker. After FF C0 come two length bytes and one
  // precision byte, so the height is at +5 and +6 and the width at +7 and +8; 0xFFDC is 65500.
  const std::size_t sof = huge_jpeg.find("\xFF\xC0", 2);
  ASSERT_NE(sof, std::string::npos);
  huge_jpeg[sof + 5] = huge_jpeg[sof + 7] = static_cast<char>(0xFF);
  huge_jpeg[sof + 6] = huge_jpeg[sof + 8] = static_cast<char>(0xDC);
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* message;
  };
  // The lambdas hold references to the strings above, which must outlive this list. In the size
  // cases, 1 << 25 breaks the limit on one side, while 1 << 20 squared keeps both sides legal and
  // fails only on the total.
  const std::vector<Case> cases = {
      {"truncated JPEG", [&] { codec::DecodeJpeg(jpeg.substr(0, jpeg.size() / 2)); }, "corrupt JPEG data"},
      {"corrupt JPEG", [&] { codec::DecodeJpeg(corrupt_jpeg); }, "corrupt JPEG data"},
      {"no JPEG", [&] { codec::DecodeJpeg("GIF89a"); }, "corrupt JPEG data"},
      {"empty JPEG", [&] { codec::DecodeJpeg(""); }, "corrupt JPEG data"},
      {"absurd JPEG", [&] { codec::DecodeJpeg(huge_jpeg); }, "JPEG"},
      {"truncated PNG", [&] { codec::DecodePng(png.substr(0, png.size() - 20)); }, "corrupt PNG data"},
      {"corrupt PNG", [&] { codec::DecodePng(corrupt_png); }, "corrupt PNG data"},
      {"absurd PNG", [&] { codec::DecodePng(huge_png); }, "PNG"},
      {"truncated TIFF", [&] { codec::DecodeTiff(tiff.substr(0, tiff.size() / 2)); }, "corrupt"},
      {"no TIFF", [&] { codec::DecodeTiff("II*\0garbage"); }, "corrupt"},
      {"truncated JPX", [&] { codec::DecodeJpx(j2k.substr(0, 40)); }, "corrupt JPEG 2000 data"},
      {"no JPX", [&] { codec::DecodeJpx("not a codestream"); }, "no JPEG 2000"},
      {"CCITT of no rows", [&] { codec::DecodeFax("", codec::FaxParams{-1, 16, 8}); }, "corrupt CCITT data"},
      {"CCITT garbage", [&] { codec::DecodeFax(std::string(4, '\0'), codec::FaxParams{0, 1728, 20}); }, "corrupt CCITT data"},
      {"CCITT columns", [&] { codec::DecodeFax("x", codec::FaxParams{-1, 0, 1}); }, "/Columns 0"},
      {"sizes", [&] { codec::CheckedSize(1 << 25, 1, 1, 8, "the image"); }, "outside 1 to 16777216"},
      {"samples", [&] { codec::CheckedSize(1 << 20, 1 << 20, 3, 8, "the image"); }, "more than the 1 GiB"},
      {"bits", [&] { codec::CheckedSize(10, 10, 1, 3, "the image"); }, "3 bits per component"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string thrown = Thrown(c.run);
    EXPECT_NE(thrown.find(c.message), std::string::npos) << thrown;
  }
}

TEST(Codecs, ImageFiltersInADecoderChain) {
  const std::string jpeg = MakeJpeg(8, 8, 1);
  qvx::filters::DecodeParams params;
  // DCT is the short name PDF allows for DCTDecode in inline images. The chain has to yield the
  // same bytes as the direct decoder.
  auto chain = qvx::filters::Decoder("DCT", params, qvx::filters::MemorySource(jpeg));
  EXPECT_EQ(qvx::filters::DataOf(*chain), codec::DecodeJpeg(jpeg).samples);
  EXPECT_TRUE(qvx::filters::Decodes("CCITTFaxDecode"));
  EXPECT_TRUE(qvx::filters::Decodes("JPXDecode"));
  EXPECT_FALSE(qvx::filters::Decodes("JBIG2Decode"));
}

}  // namespace
