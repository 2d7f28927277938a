// The renderers behind QVX_PDFRasterizer and QVX_PDFDraw handles: their
// settings, the geometry of a page's bitmap, the drawing calls and the
// pixel formats (QVX_render.h). Thumbnails draw through the same road.
#ifndef QVX_CORE_TEXT_RENDERERS_H
#define QVX_CORE_TEXT_RENDERERS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Document.h"
#include "Handles.h"
#include "ImageExport.h"
#include "QVX.h"
#include "Rendering.h"

namespace qvx::render {

// What both renderers hold.
class Renderer : public Object {
 public:
  Options options;
  double gamma = 1;
  int postprocess = 0;  // 0 none, 1 invert
  int overprint = 0;    // accepted, not simulated
  bool caching = true;
  bool smoothing_quality = false;  // kept, changes nothing
  QVX_ErrorReportProc proc = nullptr;
  void* data = nullptr;
  OutlineCache outlines;
  // While a drawing runs: its error procedure may not call the renderer.
  bool busy = false;
};

class Rasterizer final : public Renderer {};

// The geometry page drawing gives a page.
struct DrawSettings {
  double dpi = 92;
  bool by_size = false;  // SetImageSize was called after SetDPI
  int width = 0, height = 0;
  bool keep_aspect = true;
  int box = 1;  // crop
  int rotate = 0;
  bool flip = false;
};

class Drawer final : public Renderer {
 public:
  DrawSettings geometry;
  std::uint8_t page_colour[3] = {255, 255, 255};
  bool transparent = false;
  std::vector<std::uint8_t> bitmap;  // GetBitmap's, until the next drawing
};

// The renderer behind a handle; Failure for a null, stale or foreign one,
// and while the renderer draws (a call from its own error procedure).
Rasterizer& RasterizerOf(QVX_PDFRasterizer handle);
Drawer& DrawerOf(QVX_PDFDraw handle);

// Checks of settings shared by both (Failure, setting unchanged).
void CheckType(int type);
void CheckGamma(double gamma);
void CheckPostProcess(int mode);
void CheckOverprint(int mode);
void CheckDpi(double dpi);

// A page's bitmap at the settings: its size, its user space to pixels.
struct Geometry {
  int width = 1, height = 1;
  Matrix to_device;
  double dpi = 72;
};
Geometry PageGeometry(Node& page, const DrawSettings& settings);
// Refuses a bitmap past 32,767 pixels a side or 2^31 - 1 bytes before
// anything is allocated, naming the pixels, the resolution and the limit.
void CheckBitmap(double width, double height, int bytes_per_pixel, double dpi);

// The post-processing of each final 8-bit colour value: gamma, then
// inversion, as a table.
struct Post {
  std::uint8_t table[256];
};
Post MakePost(const Renderer& renderer);

// The bytes of a pixel of GetBitmap's formats (0 RGBA ... 6 CMYK); Failure
// for another format.
int PixelBytes(int format);

// A page drawn by page drawing's road into pixels of `format`: `height`
// rows of width * PixelBytes(format) bytes.
std::vector<std::uint8_t> DrawPixels(Node& page, const Geometry& geometry, const Drawer& settings, Reporter& reporter,
                                     OutlineCache& outlines, int format, bool premultiply);

// One drawing call of a renderer: the page's document kept alive and
// watched while the error procedure runs, the renderer marked busy, the
// optional-content context checked. Aborted ends of the drawing become the
// call's Failure.
class DrawCall {
 public:
  DrawCall(Renderer& renderer, QVX_Page page);
  ~DrawCall();
  DrawCall(const DrawCall&) = delete;
  DrawCall& operator=(const DrawCall&) = delete;
  Node& page;
  std::shared_ptr<Document> doc;
  Reporter reporter;
  long long page_number = 0;

 private:
  Renderer& renderer_;
  std::uint64_t changes_ = 0;
};

}  // namespace qvx::render

#endif
