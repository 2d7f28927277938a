/*
 * Builds small PDF files in memory, draws them through the QVX C interface and decodes exported
 * images into plain samples that tests can compare byte by byte. OnePage puts a page together from
 * Stream and Pdf; the bytes go into a Doc, and its page goes with a Draw into GetBitmap or
 * Exported. QVX calls answer null for success and an error handle otherwise, which these helpers
 * turn into a std::runtime_error, while Message turns it into text for tests that expect a certain
 * error. The decoders all deliver packed rows from the top, so their results can be set beside a
 * bitmap without padding.
 */
#include "RenderSupport.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace rendertest {

// Success has a text of its own, so one string comparison covers both outcomes and a failing test
// prints the error.
std::string Message(QVX_exception_ error) { return error ? QVX_GetMessage(error) : "<ok>"; }

// /Length counts the data alone, without the line break before endstream: "abc" gives /Length 3.
// The data may hold zero bytes, as its size comes from the string.
std::string Stream(const std::string& entries, const std::string& data) {
  return "<<" + entries + " /Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream";
}

std::string Pdf(const std::vector<std::string>& objects) {
  // The second line is a comment of four bytes above 127, the customary sign that the file is
  // binary.
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Noted before the object is appended, so the offset points at the first digit of its "n 0
    // obj" line.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The table has one entry more than there are objects, because entry 0 is the head of the free
  // list: four objects give "0 5".
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    // A cross-reference entry has to be exactly 20 bytes long, as readers find entry n by
    // multiplication. The space before the line break makes up the twentieth.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<</Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R>>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string OnePage(const std::string& content, const std::string& resources, const std::string& box,
                    const std::vector<std::string>& more) {
  // Objects 1 to 4 are fixed here, so the first entry of more becomes object 5, and the resources
  // refer to it as "5 0 R".
  std::vector<std::string> objects = {
      "<</Type /Catalog /Pages 2 0 R>>",
      "<</Type /Pages /Kids [3 0 R] /Count 1>>",
      "<</Type /Page /Parent 2 0 R /MediaBox [" + box + "] /Contents 4 0 R /Resources <<" + resources + ">>>>",
      Stream("", content),
  };
  objects.insert(objects.end(), more.begin(), more.end());
  return Pdf(objects);
}

// Tests pass temporaries, so the bytes are gone once the constructor has returned. When it throws,
// the destructor does not run, and no half-made Doc is left.
Doc::Doc(const std::string& bytes) {
  if (QVX_exception_ e =
          QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &doc))
    throw std::runtime_error(QVX_GetMessage(e));
}
Doc::~Doc() {
  if (doc) QVX_PDFDocDestroy(doc);
}
// Pages count from 1. The handle is good for as long as this Doc lives and is not released by the
// caller.
QVX_Page Doc::Page(unsigned number) const {
  QVX_Page page = nullptr;
  if (QVX_exception_ e = QVX_PDFDocGetPage(doc, number, &page)) throw std::runtime_error(QVX_GetMessage(e));
  return page;
}

Draw::Draw(double dpi) {
  if (QVX_exception_ e = QVX_PDFDrawCreate(dpi, &draw)) throw std::runtime_error(QVX_GetMessage(e));
}
Draw::~Draw() { QVX_PDFDrawDestroy(draw); }

Bitmap GetBitmap(QVX_PDFDraw draw, QVX_Page page, int format, bool premultiply) {
  Bitmap b;
  const QVX_UChar* buffer = nullptr;
  if (QVX_exception_ e =
          QVX_PDFDrawGetBitmap(draw, page, &b.width, &b.height, &b.stride, &b.dpi, format, premultiply, &buffer))
    throw std::runtime_error(QVX_GetMessage(e));
  // The pixels belong to the renderer until its next call; the copy lets a test hold several
  // bitmaps side by side. The cast keeps the product from overflowing an int.
  b.bytes.assign(buffer, buffer + static_cast<std::size_t>(b.height) * b.stride);
  return b;
}

std::string Exported(QVX_PDFDraw draw, QVX_Page page, const char* format, QVX_Obj params) {
  QVX_Filter sink = nullptr;
  if (QVX_exception_ e = QVX_FilterCreateMemorySink(&sink)) throw std::runtime_error(QVX_GetMessage(e));
  // The error is kept instead of thrown at once, so that the sink is destroyed on this path too.
  QVX_exception_ e = QVX_PDFDrawExportStream(draw, page, sink, format, params);
  std::string bytes;
  if (!e) {
    const QVX_UChar* data = nullptr;
    QVX_Size size = 0;
    e = QVX_FilterMemorySinkGetBuffer(sink, &data, &size);
    // Copied while the sink still exists, since the data lies in its buffer.
    if (!e) bytes.assign(reinterpret_cast<const char*>(data), size);
  }
  QVX_FilterDestroy(sink);
  if (e) throw std::runtime_error(QVX_GetMessage(e));
  return bytes;
}

Decoded DecodePng(const std::string& file) {
  png_image image;
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) throw std::runtime_error("not a PNG");
  Decoded d;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  // The format is left as the file has it, so the channel count shows what was written: 2 for gray
  // with alpha, 3 for RGB, 4 for RGBA.
  d.channels = PNG_IMAGE_PIXEL_CHANNELS(image.format);
  d.samples.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means packed rows from the top.
  if (!png_image_finish_read(&image, nullptr, d.samples.data(), 0, nullptr)) throw std::runtime_error("bad PNG");
  return d;
}

Decoded DecodeJpeg(const std::string& file) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&cinfo, TRUE);
  // The output size and component count are final after this call, so the buffer is measured below
  // it.
  jpeg_start_decompress(&cinfo);
  Decoded d;
  d.width = static_cast<int>(cinfo.output_width);
  d.height = static_cast<int>(cinfo.output_height);
  d.channels = cinfo.output_components;
  d.samples.resize(static_cast<std::size_t>(d.width) * d.height * d.channels);
  // jpeg_read_scanlines moves output_scanline on, which both ends the loop and places the next
  // row.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = d.samples.data() + static_cast<std::size_t>(cinfo.output_scanline) * d.width * d.channels;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return d;
}

// The bytes go through a temporary file, because TIFFOpen takes a path. Whatever the file's
// layout, the result has four channels.
Decoded DecodeTiff(const std::string& file) {
  char path[] = "/tmp/vlm-render-test-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("no temporary file");
  if (write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size())) throw std::runtime_error("write");
  close(fd);
  TIFF* tiff = TIFFOpen(path, "r");
  if (!tiff) throw std::runtime_error("not a TIFF");
  Decoded d;
  std::uint32_t w = 0, h = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
  std::vector<std::uint32_t> rgba(static_cast<std::size_t>(w) * h);
  // The oriented variant is used because the plain one starts with the bottom row.
  const bool ok = TIFFReadRGBAImageOriented(tiff, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0) != 0;
  TIFFClose(tiff);
  // Removed before the result is looked at, so a file that fails to decode is not left behind.
  unlink(path);
  if (!ok) throw std::runtime_error("bad TIFF");
  d.width = static_cast<int>(w);
  d.height = static_cast<int>(h);
  d.channels = 4;
  // libtiff packs a pixel into one 32-bit word; its macros take the channels out in the same way
  // on either byte order.
  for (std::uint32_t px : rgba) {
    d.samples.push_back(static_cast<std::uint8_t>(TIFFGetR(px)));
    d.samples.push_back(static_cast<std::uint8_t>(TIFFGetG(px)));
    d.samples.push_back(static_cast<std::uint8_t>(TIFFGetB(px)));
    d.samples.push_back(static_cast<std::uint8_t>(TIFFGetA(px)));
  }
  return d;
}

Decoded DecodeBmp(const std::string& file) {
  // Reads four little-endian bytes. The step through uint8_t matters where char is signed: a byte
  // such as 0xF0 would otherwise fill the upper bits with ones.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(file[at + 3])) << 24;
  };
  // 54 bytes are the file header of 14 and the info header of 40. The test comes before the first
  // u32 call, so the header fields can be read.
  if (file.size() < 54 || file.compare(0, 2, "BM") != 0) throw std::runtime_error("not a BMP");
  Decoded d;
  d.width = static_cast<int>(u32(18));
  d.height = static_cast<int>(u32(22));
  d.channels = 3;
  // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and fill 12, while 120
  // pixels take 360 and need no padding.
  const std::size_t offset = u32(10), row = (static_cast<std::size_t>(d.width) * 3 + 3) / 4 * 4;
  if (file.size() < offset + row * d.height) throw std::runtime_error("short BMP");
  for (int y = 0; y < d.height; ++y) {
    // The file stores its bottom row first, so row y from the top is found counting from the end.
    const std::size_t at = offset + static_cast<std::size_t>(d.height - 1 - y) * row;
    for (int x = 0; x < d.width; ++x) {
      const std::size_t p = at + static_cast<std::size_t>(x) * 3;
      // Pixels are stored as blue, green, red and are turned into RGB here.
      d.samples.push_back(static_cast<std::uint8_t>(file[p + 2]));
      d.samples.push_back(static_cast<std::uint8_t>(file[p + 1]));
      d.samples.push_back(static_cast<std::uint8_t>(file[p]));
    }
  }
  return d;
}

}  // namespace rendertest
