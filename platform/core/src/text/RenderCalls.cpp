// The flat calls of the page rasterizer and of page drawing (QVX_render.h).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Call.h"
#include "Document.h"
#include "Filters.h"
#include "ImageExport.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Renderers.h"
#include "Visibility.h"

using qvx::Failure;
using qvx::objcalls::Out;
using namespace qvx::render;

namespace {

// A drawing run: the renderer's aborts (the error procedure closed or
// changed what the drawing reads) become the call's failure.
template <class Body>
void Drawing(Body&& body) {
  // Only Aborted is translated here; a Failure thrown by the body passes through unchanged, so
  // checks made while drawing keep their own message.
  try {
    body();
  } catch (const Aborted& aborted) {
    throw Failure{aborted.what};
  }
}

// The make callback runs its argument checks before it allocates, so a refused argument registers
// nothing. The registry then takes ownership of the renderer and the caller holds only a token for
// it. The kind follows from R: whatever is not a Rasterizer is registered as a page drawing, so a
// third renderer type would need its own branch here.
template <class R, class Handle, class Of>
QVX_exception_ Create(const char* name, Handle* result, Of&& make) {
  return qvx::Call(name, {}, [&] {
    Handle& out = Out(result);
    std::unique_ptr<R> renderer = make();
    out = qvx::token::To<Handle>(qvx::Registry::Instance().Add(
        std::is_same_v<R, Rasterizer> ? qvx::Kind::PDFRasterizer : qvx::Kind::PDFDraw, std::move(renderer)));
  });
}

// Destroying a null handle does nothing. Otherwise the lookup must come before the release: it is
// the step that looks at the busy flag, and without it an error procedure could destroy the
// renderer whose drawing is calling it.
template <class Handle>
void Release(Handle handle, qvx::Kind kind, Renderer& (*of)(Handle), const char* what) {
  if (!handle) return;
  of(handle);  // refuses a stale handle and one that is drawing
  if (!qvx::Registry::Instance().Release(qvx::token::From(handle), kind))
    throw Failure{std::string("invalid ") + what + " handle (released already?)"};
}

// Release takes a pointer to a function returning Renderer&, and C++ does not convert a pointer to
// a function returning a derived reference into one. These two wrappers give both lookups the same
// type.
Renderer& RasterizerBase(QVX_PDFRasterizer h) { return RasterizerOf(h); }
Renderer& DrawerBase(QVX_PDFDraw h) { return DrawerOf(h); }

// Settings both kinds share, by handle.
template <class Handle, class Set>
QVX_exception_ Setting(const char* name, Handle handle, Set&& set) {
  // The handle is resolved before the setter runs, so a bad handle is reported ahead of a bad
  // value. Since the lookup refuses a busy renderer, no setting can change while a drawing is
  // reading it.
  return qvx::Call(name, {}, [&] {
    if constexpr (std::is_same_v<Handle, QVX_PDFRasterizer>)
      set(static_cast<Renderer&>(RasterizerOf(handle)));
    else
      set(static_cast<Renderer&>(DrawerOf(handle)));
  });
}

void SetContext(Renderer& r, QVX_OCGContext context) {
  // The check comes before the assignment, so a refused context leaves the previous one in place.
  // A null context skips the check and clears the setting. The handle is tested again by DrawCall
  // at the start of a drawing, because it may be destroyed in between.
  if (context) qvx::forms::DrawsNonOptional(context);  // refuses a stale context
  r.options.context = context;
}

// ---- Rasterizing into a caller's buffer -----------------------------------

inline std::uint32_t Unpremultiplied(std::uint32_t c, std::uint32_t a) {
  // Undoes the multiplication by alpha, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64)
  // / 128 = 128. The early return for alpha 0 avoids a division by zero, and the cap at 255
  // catches a colour above its alpha, such as 130 at alpha 128, which would give 259.
  if (a == 255) return c;
  if (a == 0) return 0;
  return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
}
inline std::uint8_t Gray(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(0.3 * r + 0.59 * g + 0.11 * b, 0.0, 255.0)));
}
// The two weights add up to 255, so the result stays within a byte for byte inputs. Alpha 255
// returns the new value exactly, and 200 over 100 at alpha 64 gives (12800 + 19100 + 127) / 255 =
// 125.
inline std::uint8_t Mix(std::uint32_t over, std::uint32_t under, std::uint32_t a) {
  return static_cast<std::uint8_t>((over * a + under * (255 - a) + 127) / 255);
}

// One row of a band (premultiplied ARGB32) laid over the caller's row: what
// the band does not cover (alpha 0) stays as it was; partly covered pixels
// (the edges of the page and the clips) are mixed with what was there.
void LayRow(const std::uint32_t* in, int width, std::uint8_t* out, int components, bool premultiply,
            const Post& post) {
  // The output pointer advances in the loop header and not in the body, so the skip of an
  // uncovered pixel still moves on to the next one.
  for (int x = 0; x < width; ++x, out += components) {
    const std::uint32_t px = in[x];
    const std::uint32_t a = px >> 24;
    if (a == 0) continue;
    // The table is indexed by the straight colour because gamma and inversion are not proportional
    // to alpha. White at alpha 128 is stored as 128; inverting that directly would give 127, while
    // the straight value 255 correctly becomes 0.
    const std::uint32_t r = post.table[Unpremultiplied((px >> 16) & 0xFF, a)];
    const std::uint32_t g = post.table[Unpremultiplied((px >> 8) & 0xFF, a)];
    const std::uint32_t b = post.table[Unpremultiplied(px & 0xFF, a)];
    // With one or three components the buffer has no alpha to update, so it is treated as opaque
    // and the premultiply flag has no effect.
    if (components == 1) {
      out[0] = Mix(Gray(r, g, b), out[0], a);
    } else if (components == 3) {
      // Three-component pixels are stored blue first, as are the colours of the four-component
      // form below.
      out[0] = Mix(b, out[0], a), out[1] = Mix(g, out[1], a), out[2] = Mix(r, out[2], a);
    } else {
      // Over what the buffer held, in straight or premultiplied form.
      const std::uint32_t ua = out[3];
      // The sums below need both sides premultiplied, so a straight destination is first
      // multiplied by its own alpha: 200 at alpha 128 becomes 100. A premultiplied buffer is used
      // as it stands.
      std::uint32_t under[3] = {out[0], out[1], out[2]};
      if (!premultiply)
        for (std::uint32_t& u : under) u = (u * ua + 127) / 255;
      const std::uint32_t over[3] = {(b * a + 127) / 255, (g * a + 127) / 255, (r * a + 127) / 255};
      // The new alpha covers its share and the old alpha shows through the rest: 128 over 128
      // gives 128 + (128 * 127 + 127) / 255 = 192. It is at least a, which is not 0 here, so the
      // division that follows has a divisor.
      const std::uint32_t oa = a + (ua * (255 - a) + 127) / 255;
      for (int c = 0; c < 3; ++c) {
        std::uint32_t v = over[c] + (under[c] * (255 - a) + 127) / 255;
        // A premultiplied colour may not exceed its alpha, so v is held to oa before being turned
        // back into straight form.
        if (!premultiply) v = Unpremultiplied(std::min<std::uint32_t>(v, oa), oa);
        out[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(v, 255));
      }
      out[3] = static_cast<std::uint8_t>(std::min<std::uint32_t>(oa, 255));
    }
  }
}

// All four corners are transformed, not just two, because a matrix that turns or skews makes the
// rectangle a general quadrilateral in device space. The path is appended to the current one and
// left for the caller to clip with.
void RectPath(cairo_t* cr, const QVX_Rect& r, const qvx::content::Matrix& m) {
  const double xs[4] = {r.x1, r.x2, r.x2, r.x1}, ys[4] = {r.y1, r.y1, r.y2, r.y2};
  for (int i = 0; i < 4; ++i) {
    double x = m.a * xs[i] + m.c * ys[i] + m.h, y = m.b * xs[i] + m.d * ys[i] + m.v;
    // cairo keeps path coordinates in fixed point, so far-off corners are pulled in to a bounded
    // range first. A NaN passes through clamp unchanged, which is why the caller's clips are
    // tested with FiniteRect before they get here.
    x = std::clamp(x, -kMaxCoordinate, kMaxCoordinate);
    y = std::clamp(y, -kMaxCoordinate, kMaxCoordinate);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

bool FiniteRect(const QVX_Rect& r) {
  return std::isfinite(r.x1) && std::isfinite(r.y1) && std::isfinite(r.x2) && std::isfinite(r.y2);
}

void Rasterize(Rasterizer& rast, QVX_Page page, QVX_UChar* buffer, int width, int height, int stride, int components,
               bool premultiply, const QVX_Matrix2D* matrix, const QVX_Rect* clip, const QVX_Rect* second_clip) {
  // A side of 0 is accepted and leads to a call that checks its arguments and draws nothing;
  // negative sides are refused.
  if (width < 0 || width > kMaxSide || height < 0 || height > kMaxSide)
    throw Failure{"the bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels is outside 0 to 32,767 pixels a side"};
  if (components != 1 && components != 3 && components != 4)
    throw Failure{"the component count " + std::to_string(components) + " is none of 1 (gray), 3 (BGR) and 4 (BGRA)"};
  const long long row = static_cast<long long>(width) * components;
  // Because row is never negative, this also refuses a negative stride: bottom-up buffers cannot
  // be described this way. A larger stride is fine, and the padding bytes at the end of a row are
  // not written.
  if (stride < row)
    throw Failure{"the stride " + std::to_string(stride) + " is below width x components (" + std::to_string(row) +
                  " bytes)"};
  // The product needs 64 bits: 32,767 rows with a stride of 100,000 bytes make 3,276,700,000,
  // which does not fit an int. Padding counts towards the limit.
  const long long total = static_cast<long long>(height) * stride;
  if (total > static_cast<long long>(kMaxBitmapBytes))
    throw Failure{"the buffer of " + std::to_string(height) + " rows of " + std::to_string(stride) +
                  " bytes is above the limit of 2,147,483,647 bytes"};
  // A null buffer is accepted when it would hold no bytes, so a caller can pass an empty bitmap
  // without allocating.
  if (!buffer && total != 0) throw Failure{"null pixel buffer"};
  const QVX_Matrix2D& given = qvx::Required(matrix, "null matrix");
  // The call is set up before the early returns below, so an unusable page or a destroyed
  // optional-content context is reported even when there is nothing to draw.
  DrawCall call(rast, page);
  // The width is tested on its own because a width of 0 with a positive stride still gives a total
  // above 0.
  if (total == 0 || width == 0) return;
  const qvx::content::Matrix to_device = qvx::content::Matrix::Of(given);
  if (!Usable(to_device)) return;  // a singular or non-finite matrix draws nothing
  const QVX_Rect crop = PageBox(call.page, 1);
  // The table is built once per call; gamma and post-processing cannot change during it, since the
  // renderer is busy.
  const Post post = MakePost(rast);
  // Successive clips intersect, so what remains is the part of the crop box inside both optional
  // rectangles. White is painted only there; pixels outside keep alpha 0, and LayRow then leaves
  // the caller's bytes alone. The clips therefore have to be set before the paint.
  auto prepare = [&](cairo_t* cr, unsigned char*, int, int, int) {
    cairo_new_path(cr);
    RectPath(cr, crop, to_device);
    cairo_clip(cr);
    if (clip) {
      // A clip with an infinite or NaN side becomes an empty rectangle, so it hides everything
      // instead of being ignored.
      if (!FiniteRect(*clip)) cairo_rectangle(cr, 0, 0, 0, 0);
      else RectPath(cr, *clip, to_device);
      cairo_clip(cr);
    }
    if (second_clip) {
      // The second clip goes through the identity matrix: it is given in pixels of the bitmap,
      // whereas the first is in the page's user space and follows the caller's matrix.
      if (!FiniteRect(*second_clip)) cairo_rectangle(cr, 0, 0, 0, 0);
      else RectPath(cr, *second_clip, qvx::content::Matrix{1, 0, 0, 1, 0, 0});
      cairo_clip(cr);
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  };
  // Here first is the bitmap row at which the band starts, so band row y lands at first + y. The
  // band and the buffer have their own strides, and the offsets are computed as size_t so that
  // large buffers do not overflow an int.
  auto deliver = [&](const unsigned char* data, int band_stride, int first, int rows) {
    for (int y = 0; y < rows; ++y)
      LayRow(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * band_stride), width,
             buffer + static_cast<std::size_t>(first + y) * static_cast<std::size_t>(stride), components,
             premultiply, post);
  };
  Drawing([&] {
    DrawBands(call.page, to_device, width, height, rast.options, call.reporter, rast.outlines, prepare, deliver);
  });
}

// ---- Page drawing -------------------------------------------------------------

std::vector<std::uint8_t> DrawnPixels(Drawer& d, DrawCall& call, int format, bool premultiply, Geometry& g) {
  // The geometry is worked out before any drawing, so a page too large for the settings fails
  // early. It is handed back through g because callers need the final size and resolution along
  // with the pixels.
  g = PageGeometry(call.page, d.geometry);
  std::vector<std::uint8_t> pixels;
  Drawing([&] { pixels = DrawPixels(call.page, g, d, call.reporter, d.outlines, format, premultiply); });
  return pixels;
}

std::string ExportedBytes(Drawer& d, QVX_Page page, const char* format, QVX_Obj parameters) {
  // The format and parameters are read first, so a bad request is refused before the renderer is
  // marked busy. The call object lives until the function returns, which keeps the drawer busy
  // during encoding too. Pixels are asked for in straight form, with premultiply false.
  const ExportRequest request = ReadExport(format, parameters);
  DrawCall call(d, page);
  Geometry g;
  const std::vector<std::uint8_t> pixels = DrawnPixels(d, call, request.PixelFormat(), false, g);
  return EncodeImage(request, pixels, g.width, g.height, g.dpi);
}

}  // namespace

extern "C" {

// ---- Rasterizer ---------------------------------------------------------------

QVX_exception_ QVX_PDFRasterizerCreate(int type, QVX_PDFRasterizer* result) {
  return Create<Rasterizer>(__func__, result, [&] {
    CheckType(type);
    return std::make_unique<Rasterizer>();
  });
}

QVX_exception_ QVX_PDFRasterizerDestroy(QVX_PDFRasterizer rasterizer) {
  return qvx::Call(__func__, {}, [&] { Release(rasterizer, qvx::Kind::PDFRasterizer, &RasterizerBase, "rasterizer"); });
}

QVX_exception_ QVX_PDFRasterizerRasterizeToMemory(QVX_PDFRasterizer rasterizer, QVX_Page page, QVX_UChar* buffer,
                                                  int width, int height, int stride, int components,
                                                  QVX_Bool premultiply, const QVX_Matrix2D* matrix,
                                                  const QVX_Rect* clip, const QVX_Rect* second_clip, void* reserved) {
  (void)reserved;
  return qvx::Call(__func__, {}, [&] {
    Rasterize(RasterizerOf(rasterizer), page, buffer, width, height, stride, components, premultiply != 0, matrix,
              clip, second_clip);
  });
}

// Any nonzero flag counts as true. The macro body is a whole function, so __func__ inside it is
// the exported name and errors are reported under that name.
#define QVX_RENDER_FLAG(Kind, Handle, Name, field)                                       \
  QVX_exception_ QVX_##Kind##Name(Handle r, QVX_Bool flag) {                             \
    return Setting(__func__, r, [&](Renderer& s) { s.field = flag != 0; });              \
  }

// Most of these flags live in the options handed to DrawBands. Caching is kept on the renderer
// itself, because it is the end of a DrawCall that reads it, to decide whether the outlines
// survive.
QVX_RENDER_FLAG(PDFRasterizer, QVX_PDFRasterizer, SetDrawAnnotations, options.annotations)
QVX_RENDER_FLAG(PDFRasterizer, QVX_PDFRasterizer, SetHighlightFields, options.highlight_fields)
QVX_RENDER_FLAG(PDFRasterizer, QVX_PDFRasterizer, SetAntiAliasing, options.antialias)
QVX_RENDER_FLAG(PDFRasterizer, QVX_PDFRasterizer, SetPathHinting, options.path_hinting)
QVX_RENDER_FLAG(PDFRasterizer, QVX_PDFRasterizer, SetCaching, caching)
QVX_RENDER_FLAG(PDFRasterizer, QVX_PDFRasterizer, SetPrintMode, options.print)
QVX_RENDER_FLAG(PDFDraw, QVX_PDFDraw, SetDrawAnnotations, options.annotations)
QVX_RENDER_FLAG(PDFDraw, QVX_PDFDraw, SetHighlightFields, options.highlight_fields)
QVX_RENDER_FLAG(PDFDraw, QVX_PDFDraw, SetAntiAliasing, options.antialias)
QVX_RENDER_FLAG(PDFDraw, QVX_PDFDraw, SetPathHinting, options.path_hinting)
QVX_RENDER_FLAG(PDFDraw, QVX_PDFDraw, SetCaching, caching)
QVX_RENDER_FLAG(PDFDraw, QVX_PDFDraw, SetPrintMode, options.print)
#undef QVX_RENDER_FLAG

#define QVX_RENDER_SHARED(Kind, Handle)                                                                      \
  QVX_exception_ QVX_##Kind##SetThinLineAdjustment(Handle r, QVX_Bool grid_fit, QVX_Bool stroke_adjust) {   \
    return Setting(__func__, r, [&](Renderer& s) {                                                           \
      s.options.grid_fit = grid_fit != 0;                                                                    \
      s.options.stroke_adjust = stroke_adjust != 0;                                                          \
    });                                                                                                      \
  }                                                                                                          \
  QVX_exception_ QVX_##Kind##SetImageSmoothing(Handle r, QVX_Bool smoothing, QVX_Bool high_quality) {       \
    return Setting(__func__, r, [&](Renderer& s) {                                                           \
      s.options.smoothing = smoothing != 0;                                                                  \
      s.smoothing_quality = high_quality != 0;                                                               \
    });                                                                                                      \
  }                                                                                                          \
  QVX_exception_ QVX_##Kind##SetGamma(Handle r, double gamma) {                                              \
    return Setting(__func__, r, [&](Renderer& s) {                                                           \
      CheckGamma(gamma);                                                                                     \
      s.gamma = gamma;                                                                                       \
    });                                                                                                      \
  }                                                                                                          \
  QVX_exception_ QVX_##Kind##SetOCGContext(Handle r, QVX_OCGContext context) {                               \
    return Setting(__func__, r, [&](Renderer& s) { SetContext(s, context); });                              \
  }                                                                                                          \
  QVX_exception_ QVX_##Kind##SetOverprint(Handle r, int mode) {                                              \
    return Setting(__func__, r, [&](Renderer& s) {                                                           \
      CheckOverprint(mode);                                                                                  \
      s.overprint = mode;                                                                                    \
    });                                                                                                      \
  }                                                                                                          \
  QVX_exception_ QVX_##Kind##SetErrorReportProc(Handle r, QVX_ErrorReportProc proc, void* data) {           \
    return Setting(__func__, r, [&](Renderer& s) {                                                           \
      s.proc = proc;                                                                                         \
      s.data = data;                                                                                         \
    });                                                                                                      \
  }                                                                                                          \
  QVX_exception_ QVX_##Kind##SetRasterizerType(Handle r, int type) {                                         \
    return Setting(__func__, r, [&](Renderer&) { CheckType(type); });                                       \
  }                                                                                                          \
  QVX_exception_ QVX_##Kind##SetColorPostProcessMode(Handle r, int mode) {                                   \
    return Setting(__func__, r, [&](Renderer& s) {                                                           \
      CheckPostProcess(mode);                                                                                \
      s.postprocess = mode;                                                                                  \
    });                                                                                                      \
  }

QVX_RENDER_SHARED(PDFRasterizer, QVX_PDFRasterizer)
QVX_RENDER_SHARED(PDFDraw, QVX_PDFDraw)
#undef QVX_RENDER_SHARED

QVX_exception_ QVX_PDFRasterizerGetRasterizerType(QVX_PDFRasterizer rasterizer, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // The lookup is made for its checks alone. The answer is fixed because CheckType lets no type
    // but 0 through.
    RasterizerOf(rasterizer);
    out = 0;
  });
}

QVX_exception_ QVX_PDFRasterizerGetColorPostProcessMode(QVX_PDFRasterizer rasterizer, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = RasterizerOf(rasterizer).postprocess;
  });
}

QVX_exception_ QVX_PDFRasterizerUpdateBuffer(QVX_PDFRasterizer rasterizer) {
  // Rasterize lays its rows straight into the caller's buffer before it returns, so nothing is
  // pending here and the call just validates the handle.
  return qvx::Call(__func__, {}, [&] { RasterizerOf(rasterizer); });
}

// ---- Page drawing ---------------------------------------------------------------

QVX_exception_ QVX_PDFDrawCreate(double dpi, QVX_PDFDraw* result) {
  return Create<Drawer>(__func__, result, [&] {
    CheckDpi(dpi);
    auto drawer = std::make_unique<Drawer>();
    drawer->geometry.dpi = dpi;
    return drawer;
  });
}

QVX_exception_ QVX_PDFDrawDestroy(QVX_PDFDraw draw) {
  return qvx::Call(__func__, {}, [&] { Release(draw, qvx::Kind::PDFDraw, &DrawerBase, "page drawing"); });
}

QVX_exception_ QVX_PDFDrawSetDPI(QVX_PDFDraw draw, double dpi) {
  return qvx::Call(__func__, {}, [&] {
    Drawer& d = DrawerOf(draw);
    // The value is checked before anything is stored, so a refused resolution leaves the earlier
    // sizing in force. SetDPI and SetImageSize exclude each other through by_size: whichever was
    // called last decides.
    CheckDpi(dpi);
    d.geometry.dpi = dpi;
    d.geometry.by_size = false;
  });
}

QVX_exception_ QVX_PDFDrawSetImageSize(QVX_PDFDraw draw, int width, int height, QVX_Bool keep_aspect) {
  return qvx::Call(__func__, {}, [&] {
    Drawer& d = DrawerOf(draw);
    if (width <= 0 || height <= 0)
      throw Failure{"the image size " + std::to_string(width) + " x " + std::to_string(height) +
                    " has a side that is not above 0"};
    // The pixel format is not known yet, so this tests one byte per pixel and DrawPixels tests
    // again with the real count. A bitmap of 32,767 x 32,767 passes here with 1,073,676,289 bytes
    // but is refused later at four bytes per pixel.
    CheckBitmap(width, height, 1, d.geometry.dpi);
    d.geometry.width = width;
    d.geometry.height = height;
    d.geometry.keep_aspect = keep_aspect != 0;
    d.geometry.by_size = true;
  });
}

QVX_exception_ QVX_PDFDrawSetPageBox(QVX_PDFDraw draw, int box) {
  return qvx::Call(__func__, {}, [&] {
    Drawer& d = DrawerOf(draw);
    if (box < 0 || box > 4)
      throw Failure{"the page box " + std::to_string(box) + " is none of 0 (media), 1 (crop), 2 (bleed), 3 (trim) "
                                                            "and 4 (art)"};
    // Box 1 is cut to the media box when the geometry is computed; the other boxes are used as
    // they are.
    d.geometry.box = box;
  });
}

QVX_exception_ QVX_PDFDrawSetFlipYAxis(QVX_PDFDraw draw, QVX_Bool flag) {
  // Flipping reverses the order in which finished rows are stored; the page matrix does not
  // change.
  return qvx::Call(__func__, {}, [&] { DrawerOf(draw).geometry.flip = flag != 0; });
}

QVX_exception_ QVX_PDFDrawSetRotate(QVX_PDFDraw draw, int rotation) {
  return qvx::Call(__func__, {}, [&] {
    Drawer& d = DrawerOf(draw);
    if (rotation < 0 || rotation > 3)
      throw Failure{"the rotation " + std::to_string(rotation) + " is none of 0, 1, 2 and 3 quarter turns"};
    // These turns are added to the page's own /Rotate, modulo 4: a page with /Rotate 90 and a
    // setting of 3 comes out unturned.
    d.geometry.rotate = rotation;
  });
}

QVX_exception_ QVX_PDFDrawSetDefaultPageColor(QVX_PDFDraw draw, QVX_UInt8 r, QVX_UInt8 g, QVX_UInt8 b) {
  return qvx::Call(__func__, {}, [&] {
    Drawer& d = DrawerOf(draw);
    // The colour is stored even while the page is set transparent, and is used again once that
    // flag is cleared.
    d.page_colour[0] = r, d.page_colour[1] = g, d.page_colour[2] = b;
  });
}

QVX_exception_ QVX_PDFDrawSetPageTransparent(QVX_PDFDraw draw, QVX_Bool flag) {
  return qvx::Call(__func__, {}, [&] { DrawerOf(draw).transparent = flag != 0; });
}

QVX_exception_ QVX_PDFDrawExport(QVX_PDFDraw draw, QVX_Page page, QVX_UString path, const char* format,
                                 QVX_Obj parameters) {
  return qvx::Call(__func__, {format}, [&] {
    Drawer& d = DrawerOf(draw);
    const std::string file = qvx::PathOf(path);
    // The whole image is drawn and encoded in memory before the file is touched, so a failure on
    // the way leaves an existing file at that path as it was.
    const std::string bytes = ExportedBytes(d, page, format, parameters);
    qvx::WriteFileSafely(file, bytes);
  });
}

QVX_exception_ QVX_PDFDrawExportStream(QVX_PDFDraw draw, QVX_Page page, QVX_Filter filter, const char* format,
                                       QVX_Obj parameters) {
  return qvx::Call(__func__, {format}, [&] {
    Drawer& d = DrawerOf(draw);
    qvx::filters::Filter& sink = qvx::filters::FilterOf(filter);
    // The direction is checked before the page is drawn, so a wrong filter costs no rendering.
    if (sink.IsInput())
      throw Failure{std::string(sink.Name()) + " is an input filter: a page is exported into an output filter"};
    const std::string bytes = ExportedBytes(d, page, format, parameters);
    // The procedure may have released the filter while the page was drawn.
    qvx::filters::Filter& target = qvx::filters::FilterOf(filter);
    // The filter receives the image in one write after encoding has succeeded, so a failed drawing
    // sends it nothing.
    target.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    target.Flush();
  });
}

QVX_exception_ QVX_PDFDrawGetBitmap(QVX_PDFDraw draw, QVX_Page page, int* width, int* height, int* stride,
                                    double* dpi, int format, QVX_Bool premultiply, const QVX_UChar** buffer) {
  return qvx::Call(__func__, {}, [&] {
    // The output pointers are taken before any work is done, and they are assigned only after
    // drawing has succeeded.
    int& out_width = Out(width);
    int& out_height = Out(height);
    int& out_stride = Out(stride);
    double& out_dpi = Out(dpi);
    const QVX_UChar*& out_buffer = Out(buffer);
    Drawer& d = DrawerOf(draw);
    // This also validates the format, and it comes before the old bitmap is dropped, so an unknown
    // format leaves the previous buffer usable.
    const int bytes = PixelBytes(format);
    // The old pixels are given up before the new ones are made, so that two large bitmaps need not
    // exist at once. A pointer from an earlier call is therefore dead from here on, even if this
    // drawing fails.
    d.bitmap.clear();
    d.bitmap.shrink_to_fit();
    DrawCall call(d, page);
    Geometry g;
    d.bitmap = DrawnPixels(d, call, format, premultiply != 0, g);
    out_width = g.width;
    out_height = g.height;
    // Rows are packed without padding: 101 pixels of RGB give a stride of 303 bytes, so callers
    // must not assume alignment.
    out_stride = g.width * bytes;
    out_dpi = g.dpi;
    // The drawer keeps ownership. The caller may read the buffer until the next GetBitmap on this
    // drawer or until the drawer is destroyed, and must not free it.
    out_buffer = d.bitmap.data();
  });
}

}  // extern "C"
