// Page images as files: the formats of page drawing's export and their
// parameters (QVX_render.h), each written through its Debian library where
// one fits (libpng, libjpeg-turbo, libtiff), BMP and RAW by hand.
#ifndef QVX_CORE_TEXT_IMAGEEXPORT_H
#define QVX_CORE_TEXT_IMAGEEXPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "QVX.h"

namespace qvx::render {

enum class ExportFormat { Png, Jpeg, Tiff, Bmp, Raw };

struct ExportRequest {
  ExportFormat format = ExportFormat::Png;
  int quality = 85;
  bool gray = false;
  bool alpha = false;  // kept only where the format carries alpha
  // The pixel format the bitmap is drawn in (QVX_PDFDrawGetBitmap's numbering).
  int PixelFormat() const;
  int Channels() const;
};

// The format's name in any case ("JPG" and "TIF" too) and the export
// parameters (a dictionary or null: /Quality 1 to 100, /Gray, /Alpha).
// Failure for another name or a parameter out of range.
ExportRequest ReadExport(const char* format, QVX_Obj parameters);

// The file's bytes of `pixels` (rows of width * Channels() bytes, top
// first) at `dpi`.
std::string EncodeImage(const ExportRequest& request, const std::vector<std::uint8_t>& pixels, int width, int height,
                        double dpi);

}  // namespace qvx::render

#endif
