// korvane::PDF::PDFRasterizer: draws a page into a pixel buffer whose
// geometry the caller chooses (size, row stride, components, a matrix from
// user space to pixels and up to two clips) and hands the pixels back. It
// owns one core rasterizer, released by Destroy or the destructor.
#pragma once

#include <QVX.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Matrix2D.h"
#include "Headers/PDF/Callback.h"
#include "Headers/PDF/OCG/Context.h"
#include "Headers/PDF/Page.h"
#include "Headers/PDF/Rect.h"

namespace korvane {
namespace PDF {

class PDFRasterizer {
 public:
  enum Type : int { e_BuiltIn = 0, e_GDIPlus = 1 };
  enum OverprintPreviewMode : int { e_op_off = 0, e_op_on = 1, e_op_pdfx_on = 2 };
  enum ColorPostProcessMode : int { e_postprocess_none = 0, e_postprocess_invert = 1 };

  PDFRasterizer(Type type = e_BuiltIn) : mp_rast(nullptr) { Check(QVX_PDFRasterizerCreate(type, &mp_rast)); }
  PDFRasterizer(const PDFRasterizer&) = delete;
  PDFRasterizer& operator=(const PDFRasterizer&) = delete;
  ~PDFRasterizer() {
    if (mp_rast) {
      QVX_PDFRasterizerDestroy(mp_rast);
      mp_rast = nullptr;
    }
  }
  void Destroy() {
    Check(QVX_PDFRasterizerDestroy(mp_rast));
    mp_rast = nullptr;
  }

  // The page drawn into a new buffer of height x stride bytes, all 0 before
  // the core draws. The product is taken in 64 bits: a negative one is the
  // standard allocation failure, one above 2^31 - 1 bytes a length error,
  // both before the core is called.
  std::vector<unsigned char> Rasterize(Page& page, int width, int height, int stride, int num_comps,
                                       bool demult, const Common::Matrix2D& device_mtx, const Rect* clip = nullptr,
                                       const Rect* scrl_clip_region = nullptr) {
    const std::int64_t size = static_cast<std::int64_t>(height) * stride;
    if (size < 0) throw std::bad_alloc();
    if (size > 2147483647)
      throw std::length_error("the buffer of " + std::to_string(height) + " rows of " + std::to_string(stride) +
                              " bytes is above 2,147,483,647 bytes");
    std::vector<unsigned char> buffer(static_cast<std::size_t>(size));
    Check(QVX_PDFRasterizerRasterizeToMemory(mp_rast, page.mp_page, buffer.empty() ? nullptr : buffer.data(), width,
                                             height, stride, num_comps, demult ? 1 : 0, &device_mtx, clip,
                                             scrl_clip_region, nullptr));
    return buffer;
  }

  void SetDrawAnnotations(bool render_annots) {
    Check(QVX_PDFRasterizerSetDrawAnnotations(mp_rast, render_annots ? 1 : 0));
  }
  void SetHighlightFields(bool highlight) { Check(QVX_PDFRasterizerSetHighlightFields(mp_rast, highlight ? 1 : 0)); }
  void SetAntiAliasing(bool enable_aa) { Check(QVX_PDFRasterizerSetAntiAliasing(mp_rast, enable_aa ? 1 : 0)); }
  void SetPathHinting(bool path_hinting) { Check(QVX_PDFRasterizerSetPathHinting(mp_rast, path_hinting ? 1 : 0)); }
  void SetThinLineAdjustment(bool grid_fit, bool stroke_adjust) {
    Check(QVX_PDFRasterizerSetThinLineAdjustment(mp_rast, grid_fit ? 1 : 0, stroke_adjust ? 1 : 0));
  }
  void SetImageSmoothing(bool smoothing_enabled = true, bool hq_image_resampling = false) {
    Check(QVX_PDFRasterizerSetImageSmoothing(mp_rast, smoothing_enabled ? 1 : 0, hq_image_resampling ? 1 : 0));
  }
  void SetCaching(bool enabled = true) { Check(QVX_PDFRasterizerSetCaching(mp_rast, enabled ? 1 : 0)); }
  void SetGamma(double expgamma) { Check(QVX_PDFRasterizerSetGamma(mp_rast, expgamma)); }
  void SetOCGContext(OCG::Context* ctx) { Check(QVX_PDFRasterizerSetOCGContext(mp_rast, ctx ? ctx->mp_obj : nullptr)); }
  void SetPrintMode(bool is_printing) { Check(QVX_PDFRasterizerSetPrintMode(mp_rast, is_printing ? 1 : 0)); }
  void SetOverprint(OverprintPreviewMode op) { Check(QVX_PDFRasterizerSetOverprint(mp_rast, op)); }
  // The callback stays the caller's and must live while the rasterizer may
  // report (null: reports reach nothing).
  void SetErrorReportProc(Callback* instance) {
    Check(QVX_PDFRasterizerSetErrorReportProc(mp_rast, &Callback::StaticErrorReportProc, instance));
  }
  void SetRasterizerType(Type type) { Check(QVX_PDFRasterizerSetRasterizerType(mp_rast, type)); }
  Type GetRasterizerType() {
    int type = 0;
    Check(QVX_PDFRasterizerGetRasterizerType(mp_rast, &type));
    return static_cast<Type>(type);
  }
  void SetColorPostProcessMode(ColorPostProcessMode mode) {
    Check(QVX_PDFRasterizerSetColorPostProcessMode(mp_rast, mode));
  }
  ColorPostProcessMode GetColorPostProcessMode() const {
    int mode = 0;
    Check(QVX_PDFRasterizerGetColorPostProcessMode(mp_rast, &mode));
    return static_cast<ColorPostProcessMode>(mode);
  }
  void UpdateBuffer() { Check(QVX_PDFRasterizerUpdateBuffer(mp_rast)); }

  QVX_PDFRasterizer mp_rast;
};

}  // namespace PDF
}  // namespace korvane
