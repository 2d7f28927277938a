// korvane::PDF::PDFDraw: draws one page at a time at a resolution or size
// into an image file, an output filter or a bitmap, with the rendering
// options of the page rasterizer. It owns one core renderer, released by
// Destroy or the destructor.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/Filters/Filter.h"
#include "Headers/PDF/BitmapInfo.h"
#include "Headers/PDF/Callback.h"
#include "Headers/PDF/OCG/Context.h"
#include "Headers/PDF/PDFRasterizer.h"
#include "Headers/PDF/Page.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class PDFDraw {
 public:
  enum PixelFormat : int { e_rgba = 0, e_bgra = 1, e_rgb = 2, e_bgr = 3, e_gray = 4, e_gray_alpha = 5, e_cmyk = 6 };

  PDFDraw(double dpi = 92) : mp_draw(nullptr) { Check(QVX_PDFDrawCreate(dpi, &mp_draw)); }
  PDFDraw(const PDFDraw&) = delete;
  PDFDraw& operator=(const PDFDraw&) = delete;
  ~PDFDraw() {
    if (mp_draw) {
      QVX_PDFDrawDestroy(mp_draw);
      mp_draw = nullptr;
    }
  }
  void Destroy() {
    Check(QVX_PDFDrawDestroy(mp_draw));
    mp_draw = nullptr;
  }

  void SetRasterizerType(PDFRasterizer::Type type) { Check(QVX_PDFDrawSetRasterizerType(mp_draw, type)); }
  void SetDPI(double dpi) { Check(QVX_PDFDrawSetDPI(mp_draw, dpi)); }
  // With `preserve_aspect_ratio` the page fits the size, else it is stretched.
  void SetImageSize(int width, int height, bool preserve_aspect_ratio = true) {
    Check(QVX_PDFDrawSetImageSize(mp_draw, width, height, preserve_aspect_ratio ? 1 : 0));
  }
  void SetPageBox(Page::Box region) { Check(QVX_PDFDrawSetPageBox(mp_draw, region)); }
  void SetFlipYAxis(bool flip_y) { Check(QVX_PDFDrawSetFlipYAxis(mp_draw, flip_y ? 1 : 0)); }
  void SetRotate(Page::Rotate r) { Check(QVX_PDFDrawSetRotate(mp_draw, r)); }
  void SetDrawAnnotations(bool render_annots) { Check(QVX_PDFDrawSetDrawAnnotations(mp_draw, render_annots ? 1 : 0)); }
  void SetHighlightFields(bool highlight) { Check(QVX_PDFDrawSetHighlightFields(mp_draw, highlight ? 1 : 0)); }
  void SetAntiAliasing(bool enable_aa) { Check(QVX_PDFDrawSetAntiAliasing(mp_draw, enable_aa ? 1 : 0)); }
  void SetPathHinting(bool path_hinting) { Check(QVX_PDFDrawSetPathHinting(mp_draw, path_hinting ? 1 : 0)); }
  void SetThinLineAdjustment(bool grid_fit, bool stroke_adjust) {
    Check(QVX_PDFDrawSetThinLineAdjustment(mp_draw, grid_fit ? 1 : 0, stroke_adjust ? 1 : 0));
  }
  void SetImageSmoothing(bool smoothing_enabled = true, bool hq_image_resampling = false) {
    Check(QVX_PDFDrawSetImageSmoothing(mp_draw, smoothing_enabled ? 1 : 0, hq_image_resampling ? 1 : 0));
  }
  void SetCaching(bool enabled = true) { Check(QVX_PDFDrawSetCaching(mp_draw, enabled ? 1 : 0)); }
  void SetGamma(double exp) { Check(QVX_PDFDrawSetGamma(mp_draw, exp)); }
  void SetOCGContext(OCG::Context* ctx) { Check(QVX_PDFDrawSetOCGContext(mp_draw, ctx ? ctx->mp_obj : nullptr)); }
  void SetPrintMode(bool is_printing) { Check(QVX_PDFDrawSetPrintMode(mp_draw, is_printing ? 1 : 0)); }
  void SetDefaultPageColor(unsigned char r, unsigned char g, unsigned char b) {
    Check(QVX_PDFDrawSetDefaultPageColor(mp_draw, r, g, b));
  }
  void SetPageTransparent(bool is_transparent) {
    Check(QVX_PDFDrawSetPageTransparent(mp_draw, is_transparent ? 1 : 0));
  }
  void SetOverprint(PDFRasterizer::OverprintPreviewMode op) { Check(QVX_PDFDrawSetOverprint(mp_draw, op)); }
  void SetColorPostProcessMode(PDFRasterizer::ColorPostProcessMode mode) {
    Check(QVX_PDFDrawSetColorPostProcessMode(mp_draw, mode));
  }
  // The callback stays the caller's and must live while the renderer may
  // report (null: reports reach nothing).
  void SetErrorReportProc(Callback* instance) {
    Check(QVX_PDFDrawSetErrorReportProc(mp_draw, &Callback::StaticErrorReportProc, instance));
  }

  // The page as an image file at `filename` ("PNG", "JPEG", "TIFF", "BMP" or
  // "RAW"; export parameters: /Quality, /Gray, /Alpha).
  void Export(Page page, const UString& filename, const char* format = "PNG", SDF::Obj encoder_params = SDF::Obj()) {
    Check(QVX_PDFDrawExport(mp_draw, page.mp_page, filename.mp_string, format, encoder_params.mp_obj));
  }
  // The same bytes into an output filter, which stays its owner's.
  void Export(Page page, Filters::Filter& stream, const char* format = "PNG", SDF::Obj encoder_params = SDF::Obj()) {
    Check(QVX_PDFDrawExportStream(mp_draw, page.mp_page, stream.m_impl, format, encoder_params.mp_obj));
  }

  // The page drawn into the core's buffer, copied out at once: the result
  // shares nothing with the renderer (the buffer stays the core's).
  BitmapInfo GetBitmap(Page page, PixelFormat pixel_format = e_bgra, bool premultiply = false) {
    int width = 0, height = 0, stride = 0;
    double dpi = 0;
    const QVX_UChar* buffer = nullptr;
    Check(QVX_PDFDrawGetBitmap(mp_draw, page.mp_page, &width, &height, &stride, &dpi, pixel_format, premultiply ? 1 : 0,
                               &buffer));
    return BitmapInfo(width, height, stride, dpi, reinterpret_cast<char*>(const_cast<QVX_UChar*>(buffer)));
  }

  QVX_PDFDraw mp_draw;
};

}  // namespace PDF
}  // namespace korvane
