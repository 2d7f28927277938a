// korvane::PDF::PDFDraw: pages drawn at a resolution or size into image
// files, output filters and bitmaps; the drawing settings and rendering
// options.
#include "Headers/PDF/PDFDraw.h"
#include "binding/text/TextWrapped.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::Filters::Filter;
using korvane::PDF::Page;
using korvane::PDF::PDFDraw;
using korvane::SDF::Obj;

namespace {
// A pointer to a member function carries no default arguments, so the two-number call needs a
// function of its own that supplies the third value. A script's (800, 600) reaches the core as
// (800, 600, true); to pass false, a script must use the three-value form.
void image_size(PDFDraw& d, int width, int height) { d.SetImageSize(width, height, true); }
// A call without flags switches smoothing on and leaves the second flag off.
void smoothing0(PDFDraw& d) { d.SetImageSmoothing(true, false); }
// Only the first flag comes from the script here: false arrives as (false, false), true as (true,
// false). Setting the second flag takes the full form.
void smoothing1(PDFDraw& d, bool on) { d.SetImageSmoothing(on, false); }
void caching0(PDFDraw& d) { d.SetCaching(true); }
// The filter is taken by reference, so Export works on the object the wrapper passes in and not on
// a copy of it. Leaving the format out here lets the core's own choice stand.
void export_filter(PDFDraw& d, Page page, Filter& stream) { d.Export(page, stream); }
void export_path(PDFDraw& d, Page page, Path path) { d.Export(page, path); }
// The format goes on as given and the parameters are left out, so the core's own choice for them
// applies. The path form below does the same.
void export_filter_format(PDFDraw& d, Page page, Filter& stream, const char* format) { d.Export(page, stream, format); }
void export_path_format(PDFDraw& d, Page page, Path path, const char* format) { d.Export(page, path, format); }
// The longest filter form: nothing is left to the core's defaults that a script can set through
// this name.
void export_filter_params(PDFDraw& d, Page page, Filter& stream, const char* format, Obj params) {
  d.Export(page, stream, format, params);
}
void export_path_params(PDFDraw& d, Page page, Path path, const char* format, Obj params) {
  d.Export(page, path, format, params);
}
// Only the page is given, so the pixel format and whatever follows it come from the defaults in
// GetBitmap's declaration. A changed default there changes this call without an edit here.
korvane::PDF::BitmapInfo bitmap(PDFDraw& d, Page page) { return d.GetBitmap(page); }
// The script picks the pixel format, and the arguments after it keep the core's defaults.
korvane::PDF::BitmapInfo bitmap_format(PDFDraw& d, Page page, PDFDraw::PixelFormat format) {
  return d.GetBitmap(page, format);
}
}  // namespace

VLM_CLASS(PDFDraw) {
  boxes<QVX_PDFDraw>();
  c.add(overloaded<"new_PDFDraw", Ctor<PDFDraw>, Ctor<PDFDraw, double>>());
  c.add(method<"PDFDraw_SetRasterizerType", &PDFDraw::SetRasterizerType>());
  c.add(method<"PDFDraw_SetDPI", &PDFDraw::SetDPI>());
  // The number of arguments picks the form: two go to image_size, three straight to the method.
  c.add(overloaded<"PDFDraw_SetImageSize", SelfFunction<&image_size>, Method<&PDFDraw::SetImageSize>>());
  c.add(method<"PDFDraw_SetPageBox", &PDFDraw::SetPageBox>());
  c.add(method<"PDFDraw_SetFlipYAxis", &PDFDraw::SetFlipYAxis>());
  c.add(method<"PDFDraw_SetRotate", &PDFDraw::SetRotate>());
  c.add(method<"PDFDraw_SetDrawAnnotations", &PDFDraw::SetDrawAnnotations>());
  c.add(method<"PDFDraw_SetHighlightFields", &PDFDraw::SetHighlightFields>());
  c.add(method<"PDFDraw_SetAntiAliasing", &PDFDraw::SetAntiAliasing>());
  c.add(method<"PDFDraw_SetPathHinting", &PDFDraw::SetPathHinting>());
  c.add(method<"PDFDraw_SetThinLineAdjustment", &PDFDraw::SetThinLineAdjustment>());
  // No flag, one flag or both: smoothing0 and smoothing1 fill in what is missing, and the method
  // itself takes the full call.
  c.add(overloaded<"PDFDraw_SetImageSmoothing", SelfFunction<&smoothing0>, SelfFunction<&smoothing1>,
                   Method<&PDFDraw::SetImageSmoothing>>());
  c.add(overloaded<"PDFDraw_SetCaching", SelfFunction<&caching0>, Method<&PDFDraw::SetCaching>>());
  c.add(method<"PDFDraw_SetGamma", &PDFDraw::SetGamma>());
  // The renderer's resource keeps the context and the callback alive while
  // it may use them; PHP null lets go.
  c.add(flat<"PDFDraw_SetOCGContext", Holding<Method<&PDFDraw::SetOCGContext>, 0, 1, 2>>());
  c.add(method<"PDFDraw_SetPrintMode", &PDFDraw::SetPrintMode>());
  c.add(method<"PDFDraw_SetDefaultPageColor", &PDFDraw::SetDefaultPageColor>());
  c.add(method<"PDFDraw_SetPageTransparent", &PDFDraw::SetPageTransparent>());
  c.add(method<"PDFDraw_SetOverprint", &PDFDraw::SetOverprint>());
  // The forms come in pairs with equal argument counts, so the count alone cannot choose within a
  // pair; the second argument does, being a filter in one and a path in the other. The filter form
  // stands first in each pair and is tried first. A new form needs both of its variants here to
  // keep the pairs even.
  c.add(overloaded<"PDFDraw_Export", SelfFunction<&export_filter>, SelfFunction<&export_path>,
                   SelfFunction<&export_filter_format>, SelfFunction<&export_path_format>,
                   SelfFunction<&export_filter_params>, SelfFunction<&export_path_params>>());
  // A page alone, a page with a format, then the method with its whole argument list; the shorter
  // forms exist only to reach the core's defaults.
  c.add(overloaded<"PDFDraw_GetBitmap", SelfFunction<&bitmap>, SelfFunction<&bitmap_format>,
                   Method<&PDFDraw::GetBitmap>>());
  // Registered through Holding and not through plain method<>: with the latter, a script dropping
  // its last reference to the callback could leave the renderer pointing at a deleted object.
  c.add(flat<"PDFDraw_SetErrorReportProc", Holding<Method<&PDFDraw::SetErrorReportProc>, 0, 1, 1>>());
  c.add(method<"PDFDraw_SetColorPostProcessMode", &PDFDraw::SetColorPostProcessMode>());
  c.add(method<"PDFDraw_Destroy", &PDFDraw::Destroy>());
  member<"PDFDraw_mp_draw_set", "PDFDraw_mp_draw_get", &PDFDraw::mp_draw>(c);

  // The values are read from the class and not written out as numbers, so a renumbering in its
  // header reaches scripts with the next build.
  c.constant("PDFDraw_e_rgba", PDFDraw::e_rgba);
  c.constant("PDFDraw_e_bgra", PDFDraw::e_bgra);
  c.constant("PDFDraw_e_rgb", PDFDraw::e_rgb);
  c.constant("PDFDraw_e_bgr", PDFDraw::e_bgr);
  c.constant("PDFDraw_e_gray", PDFDraw::e_gray);
  c.constant("PDFDraw_e_gray_alpha", PDFDraw::e_gray_alpha);
  c.constant("PDFDraw_e_cmyk", PDFDraw::e_cmyk);
  c.deletes<PDFDraw>();
}

}  // namespace vlm
