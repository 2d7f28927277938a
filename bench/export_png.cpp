// Image::ExportAsPng of a 1024 x 768 RGB image into a filter writer over a
// memory sink against libpng writing the same rows at the same zlib level (6)
// and filters (libpng's defaults) into memory, measured in turns in this run;
// the best of each counts.
#include <png.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "Headers/PDF/Image.h"
#include "Headers/PDF/PDFDoc.h"

namespace {

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// libpng hands over encoded bytes in pieces; the io pointer is the string that LibpngWrite passed
// to png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t count) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}
// The string needs no flushing, but a null flush callback would make libpng fall back on its stdio
// one, which takes the io pointer for a FILE.
void Flush(png_structp) {}

// Expects tightly packed rows, width * height * 3 bytes in all, and returns only the encoded size.
std::size_t LibpngWrite(const std::string& rgb, int width, int height) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, Flush);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The cast comes first so the offset is computed in size_t; row 2 of a 1024-wide image starts at
  // byte 6144.
  for (int y = 0; y < height; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(rgb.data()) + static_cast<std::size_t>(y) * width * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out.size();
}

}  // namespace

int main(int argc, char** argv) {
  // Zero, a negative number or text that is no number gives one round, so both best times are
  // always measured.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int width = 1024, height = 768;
  std::string rgb(static_cast<std::size_t>(width) * height * 3, '\0');
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      // Red and green are slow ramps, blue a busier pattern cut to its low byte. Pixel (5, 3)
      // starts at byte 9231 and has blue (5 ^ 3) * 7 = 42.
      p[0] = static_cast<char>(x >> 2), p[1] = static_cast<char>(y >> 2), p[2] = static_cast<char>((x ^ y) * 7);
    }

  korvane::PDF::PDFDoc doc;
  korvane::PDF::ColorSpace cs = korvane::PDF::ColorSpace::CreateDeviceRGB();
  // Stored without a filter, so the export measures the PNG writing.
  korvane::PDF::Image image = korvane::PDF::Image::Create(doc.GetSDFDoc(), rgb.data(), rgb.size(), width, height, 8, cs,
                                                          korvane::PDF::Image::e_none);
  double ours = 1e9, theirs = 1e9;
  std::size_t ours_size = 0, theirs_size = 0;
  for (int r = 0; r < rounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    theirs_size = LibpngWrite(rgb, width, height);
    theirs = std::min(theirs, Seconds(start));
    // A fresh sink each round keeps the size to one image, and it is set up before the clock
    // restarts.
    QVX_Filter sink = nullptr;
    QVX_FilterCreateMemorySink(&sink);
    korvane::Filters::Filter memory(sink, true);
    korvane::Filters::FilterWriter writer(memory);
    start = std::chrono::steady_clock::now();
    image.ExportAsPng(writer);
    // The flush is timed too, and must come before Size() so that bytes still held by the writer
    // are counted.
    writer.Flush();
    ours = std::min(ours, Seconds(start));
    ours_size = memory.Size();
  }
  std::printf("export_png: a %dx%d RGB image, zlib level 6, libpng's default filters\n", width, height);
  std::printf("  ExportAsPng: %.4f s (%ju bytes); libpng: %.4f s (%ju bytes)\n", ours, static_cast<std::uintmax_t>(ours_size),
              theirs, static_cast<std::uintmax_t>(theirs_size));
  std::printf("  ratio %.2f (aim at most 1.2)\n", ours / theirs);
  return 0;
}
