// Helpers of the rendering tests: documents of pages written object by
// object, renderers destroyed with their holders, bitmaps drawn and files
// decoded.
#ifndef VLM_TESTS_TEXT_RENDER_SUPPORT_H
#define VLM_TESTS_TEXT_RENDER_SUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "QVX.h"

namespace rendertest {

std::string Message(QVX_exception_ error);
// A stream object's text from its dictionary's entries and its data.
std::string Stream(const std::string& entries, const std::string& data);
// A PDF file of the objects (object i + 1 is objects[i]); object 1 must be
// the catalog.
std::string Pdf(const std::vector<std::string>& objects);
// A file of one page of `box` with this content, resources and further
// objects (numbered from 5 on).
std::string OnePage(const std::string& content, const std::string& resources = "",
                    const std::string& box = "0 0 100 100", const std::vector<std::string>& more = {});

struct Doc {
  explicit Doc(const std::string& bytes);
  Doc(const Doc&) = delete;
  ~Doc();
  QVX_Page Page(unsigned number = 1) const;
  QVX_PDFDoc doc = nullptr;
};

struct Draw {
  explicit Draw(double dpi = 72);
  Draw(const Draw&) = delete;
  ~Draw();
  QVX_PDFDraw draw = nullptr;
};

struct Bitmap {
  int width = 0, height = 0, stride = 0;
  double dpi = 0;
  std::vector<std::uint8_t> bytes;
};
// GetBitmap's answer, copied; an error is a test failure.
Bitmap GetBitmap(QVX_PDFDraw draw, QVX_Page page, int format, bool premultiply = false);
// What Export writes into a memory sink.
std::string Exported(QVX_PDFDraw draw, QVX_Page page, const char* format, QVX_Obj params = nullptr);

// Decoded files: 8-bit samples, rows from the top, `channels` a pixel.
struct Decoded {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> samples;
};
Decoded DecodePng(const std::string& file);
Decoded DecodeJpeg(const std::string& file);
Decoded DecodeTiff(const std::string& file);
Decoded DecodeBmp(const std::string& file);

}  // namespace rendertest

#endif
