// korvane::PDF::PDFRasterizer: a page drawn into a pixel buffer of the
// script's geometry, returned as a binary string; the rendering options.
#include "Headers/PDF/PDFRasterizer.h"

#include "binding/runtime/Declare.h"

#include <string>
#include <vector>

namespace vlm {
using korvane::Common::Matrix2D;
using korvane::PDF::Callback;
using korvane::PDF::Page;
using korvane::PDF::PDFRasterizer;
using korvane::PDF::Rect;
namespace OCG = korvane::PDF::OCG;

namespace {
// Copies the pixels by pointer and length, so zero bytes inside them survive: the bytes 255, 0, 0,
// 255 give a string of length 4, where reading them as a C string would stop after the first. An
// empty vector gives an empty string. The copy does not depend on the vector, which may be a
// temporary.
std::string Bytes(const std::vector<unsigned char>& pixels) {
  return std::string(reinterpret_cast<const char*>(pixels.data()), pixels.size());
}
// The number in the name counts the parameters, the rasterizer included: eight here, then nine
// with clip and ten with second. Size, stride and component count go to Rasterize as the script
// gave them, and the string is as long as the vector that comes back.
std::string rasterize8(PDFRasterizer& r, Page& page, int width, int height, int stride, int comps, bool flag,
                       const Matrix2D& m) {
  return Bytes(r.Rasterize(page, width, height, stride, comps, flag, m));
}
// The clip is a pointer and not a reference, so this form can carry a null one; it is passed on as
// it is. The rectangle after it is left to the core.
std::string rasterize9(PDFRasterizer& r, Page& page, int width, int height, int stride, int comps, bool flag,
                       const Matrix2D& m, const Rect* clip) {
  return Bytes(r.Rasterize(page, width, height, stride, comps, flag, m, clip));
}
// Both rectangles are passed on in the order given, and either may be null as far as this function
// is concerned.
std::string rasterize10(PDFRasterizer& r, Page& page, int width, int height, int stride, int comps, bool flag,
                        const Matrix2D& m, const Rect* clip, const Rect* second) {
  return Bytes(r.Rasterize(page, width, height, stride, comps, flag, m, clip, second));
}
// Without flags, smoothing goes on and the second flag stays off, the same choice as PDFDraw's
// short form makes.
void smoothing0(PDFRasterizer& r) { r.SetImageSmoothing(true, false); }
// The script sets the first flag alone; the second is held at false.
void smoothing1(PDFRasterizer& r, bool on) { r.SetImageSmoothing(on, false); }
// Calling it without an argument means on; switching caching off takes the form with an explicit
// false.
void caching0(PDFRasterizer& r) { r.SetCaching(true); }
}  // namespace

VLM_CLASS(PDFRasterizer) {
  boxes<QVX_PDFRasterizer>();
  // Without an argument the class's default constructor settles the rasterizer type; nothing is
  // chosen here.
  c.add(overloaded<"new_PDFRasterizer", Ctor<PDFRasterizer>, Ctor<PDFRasterizer, PDFRasterizer::Type>>());
  // No form uses the method directly, because its vector has to pass through Bytes first.
  // Whichever form matches, the script gets one binary string. A further form should end in Bytes
  // too, or its result would cross as something else.
  c.add(overloaded<"PDFRasterizer_Rasterize", SelfFunction<&rasterize8>, SelfFunction<&rasterize9>,
                   SelfFunction<&rasterize10>>());
  c.add(method<"PDFRasterizer_SetDrawAnnotations", &PDFRasterizer::SetDrawAnnotations>());
  c.add(method<"PDFRasterizer_SetHighlightFields", &PDFRasterizer::SetHighlightFields>());
  c.add(method<"PDFRasterizer_SetAntiAliasing", &PDFRasterizer::SetAntiAliasing>());
  c.add(method<"PDFRasterizer_SetPathHinting", &PDFRasterizer::SetPathHinting>());
  c.add(method<"PDFRasterizer_SetThinLineAdjustment", &PDFRasterizer::SetThinLineAdjustment>());
  // Listed from the shortest call to the full one; the first two differ from the method only in
  // the values they fill in.
  c.add(overloaded<"PDFRasterizer_SetImageSmoothing", SelfFunction<&smoothing0>, SelfFunction<&smoothing1>,
                   Method<&PDFRasterizer::SetImageSmoothing>>());
  c.add(overloaded<"PDFRasterizer_SetCaching", SelfFunction<&caching0>, Method<&PDFRasterizer::SetCaching>>());
  c.add(method<"PDFRasterizer_SetGamma", &PDFRasterizer::SetGamma>());
  // The rasterizer's resource keeps the context and the callback alive while
  // it may use them; PHP null lets go.
  c.add(flat<"PDFRasterizer_SetOCGContext", Holding<Method<&PDFRasterizer::SetOCGContext>, 0, 1, 2>>());
  c.add(method<"PDFRasterizer_SetPrintMode", &PDFRasterizer::SetPrintMode>());
  c.add(method<"PDFRasterizer_SetOverprint", &PDFRasterizer::SetOverprint>());
  // The callback is used by later drawing calls and not just by this one, so it must outlive the
  // call that sets it; that is why this goes through Holding.
  c.add(flat<"PDFRasterizer_SetErrorReportProc", Holding<Method<&PDFRasterizer::SetErrorReportProc>, 0, 1, 1>>());
  c.add(method<"PDFRasterizer_SetRasterizerType", &PDFRasterizer::SetRasterizerType>());
  c.add(method<"PDFRasterizer_GetRasterizerType", &PDFRasterizer::GetRasterizerType>());
  c.add(method<"PDFRasterizer_SetColorPostProcessMode", &PDFRasterizer::SetColorPostProcessMode>());
  c.add(method<"PDFRasterizer_GetColorPostProcessMode", &PDFRasterizer::GetColorPostProcessMode>());
  c.add(method<"PDFRasterizer_UpdateBuffer", &PDFRasterizer::UpdateBuffer>());
  c.add(method<"PDFRasterizer_Destroy", &PDFRasterizer::Destroy>());
  member<"PDFRasterizer_mp_rast_set", "PDFRasterizer_mp_rast_get", &PDFRasterizer::mp_rast>(c);

  // Scripts see only the names registered here, so an enumerator added to the class stays out of
  // their reach until it gets a line of its own.
  c.constant("PDFRasterizer_e_BuiltIn", PDFRasterizer::e_BuiltIn);
  c.constant("PDFRasterizer_e_GDIPlus", PDFRasterizer::e_GDIPlus);
  c.constant("PDFRasterizer_e_op_off", PDFRasterizer::e_op_off);
  c.constant("PDFRasterizer_e_op_on", PDFRasterizer::e_op_on);
  c.constant("PDFRasterizer_e_op_pdfx_on", PDFRasterizer::e_op_pdfx_on);
  c.constant("PDFRasterizer_e_postprocess_none", PDFRasterizer::e_postprocess_none);
  c.constant("PDFRasterizer_e_postprocess_invert", PDFRasterizer::e_postprocess_invert);
  // Gives the resource its release routine, through which the C++ rasterizer is deleted when PHP
  // lets the resource go.
  c.deletes<PDFRasterizer>();
}

}  // namespace vlm
