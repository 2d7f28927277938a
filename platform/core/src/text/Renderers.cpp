// Renderer handles, the geometry of a page's bitmap, drawing calls and the
// pixel formats of page drawing.
#include "Renderers.h"

#include <algorithm>
#include <cmath>

#include "Call.h"
#include "DictRead.h"
#include "Pages.h"
#include "Visibility.h"

namespace qvx::render {

namespace {

// Every public use of a renderer handle passes through here, so the busy test is what stops an
// error procedure from re-entering the renderer that called it. The three failures carry separate
// messages for a null, an unresolved and a busy handle.
template <class T>
T& Of(void* handle, Kind kind, const char* what) {
  if (handle == nullptr) throw Failure{std::string("null ") + what};
  auto* found = Resolve<T>(handle, kind);
  if (!found) throw Failure{std::string("invalid ") + what + " handle (destroyed already, or never made)"};
  if (found->busy)
    throw Failure{std::string("the ") + what + " is drawing: its error procedure cannot use it (nor destroy it)"};
  return *found;
}

std::string Number(double v) {
  // NaN and infinity are spelled out by hand because printf's wording for them varies between
  // platforms. Ten significant digits are enough to show a byte count such as 4294705156 without
  // an exponent.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The page's /Rotate in quarter turns (0 for a value that is no multiple of 90).
int Rotation(Node& page) {
  Node* value = PageTree::Of(DocumentOfNode(page)).Inherited(page, "Rotate");
  if (!value || value->type != NodeType::Number || !std::isfinite(value->value)) return 0;
  const double degrees = value->value;
  // The range test comes before the cast, since converting a double that does not fit a long long
  // is undefined. Fractions count as no rotation.
  if (std::fabs(degrees) > 1e9 || degrees != std::floor(degrees)) return 0;
  const long long whole = static_cast<long long>(degrees);
  if (whole % 90 != 0) return 0;
  // Adding 4 before the second remainder makes negative angles positive: -90 gives -1, then 3. An
  // angle of 450 gives 5, then 1.
  return static_cast<int>(((whole / 90) % 4 + 4) % 4);
}

double UserUnit(Node& page) {
  double unit = 1;
  // The negated comparison also rejects NaN, so a missing, non-numeric, zero or negative unit
  // falls back to 1 and later divisions by it are defined.
  if (!dict::Number(dict::Get(&page, "UserUnit"), unit) || !(unit > 0)) unit = 1;
  return unit;
}

QVX_rect Normalised(const QVX_rect& r) {
  return {std::min(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.x1, r.x2), std::max(r.y1, r.y2), nullptr};
}

inline std::uint8_t Straight(std::uint32_t c, std::uint32_t a) {
  if (a == 255) return static_cast<std::uint8_t>(c);
  if (a == 0) return 0;
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
}
// Rounded so that 255 maps exactly to the alpha: full white stays equal to its coverage.
inline std::uint8_t Premultiplied(std::uint32_t c, std::uint32_t a) {
  return static_cast<std::uint8_t>((c * a + 127) / 255);
}
inline std::uint8_t Gray(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(0.3 * r + 0.59 * g + 0.11 * b, 0.0, 255.0)));
}

// One row of premultiplied ARGB32 pixels into a pixel format.
void ConvertRow(const std::uint32_t* in, int width, std::uint8_t* out, int format, bool premultiply, const Post& post) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t px = in[x];
    const std::uint32_t a = px >> 24;
    // The colour is made straight before the table lookup and multiplied again afterwards if asked
    // for, since gamma and inversion must act on the colour without its coverage.
    std::uint8_t r = post.table[Straight((px >> 16) & 0xFF, a)];
    std::uint8_t g = post.table[Straight((px >> 8) & 0xFF, a)];
    std::uint8_t b = post.table[Straight(px & 0xFF, a)];
    const bool pre = premultiply && a != 255;
    // Each case has to advance out by PixelBytes(format), because the rows were sized with it.
    // Formats 2, 3, 4 and 6 have no alpha channel: they store the straight colour and ignore
    // premultiply.
    switch (format) {
      case 0:
      case 1: {
        if (pre) r = Premultiplied(r, a), g = Premultiplied(g, a), b = Premultiplied(b, a);
        if (format == 0) out[0] = r, out[1] = g, out[2] = b;
        else out[0] = b, out[1] = g, out[2] = r;
        out[3] = static_cast<std::uint8_t>(a);
        out += 4;
        break;
      }
      case 2: out[0] = r, out[1] = g, out[2] = b, out += 3; break;
      case 3: out[0] = b, out[1] = g, out[2] = r, out += 3; break;
      case 4: *out++ = Gray(r, g, b); break;
      case 5: {
        std::uint8_t v = Gray(r, g, b);
        if (pre) v = Premultiplied(v, a);
        out[0] = v, out[1] = static_cast<std::uint8_t>(a), out += 2;
        break;
      }
      case 6: {
        double rgb[3] = {r / 255.0, g / 255.0, b / 255.0}, cmyk[4];
        color::ConvertDevice(color::Device::RGB, rgb, color::Device::CMYK, cmyk);
        for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(std::lround(cmyk[i] * 255));
        out += 4;
        break;
      }
    }
  }
}

}  // namespace

Rasterizer& RasterizerOf(QVX_PDFRasterizer handle) { return Of<Rasterizer>(handle, Kind::PDFRasterizer, "rasterizer"); }
Drawer& DrawerOf(QVX_PDFDraw handle) { return Of<Drawer>(handle, Kind::PDFDraw, "page drawing"); }

void CheckType(int type) {
  if (type == 1) throw Failure{"the GDI+ rasterizer (type 1) is not available: only the built-in one (type 0) draws here"};
  if (type != 0) throw Failure{"the rasterizer type " + std::to_string(type) + " is none of 0 (built in) and 1 (GDI+)"};
}
// Written as a negated comparison so that NaN, for which every comparison is false, is refused as
// well. CheckDpi does the same.
void CheckGamma(double gamma) {
  if (!(gamma > 0) || !std::isfinite(gamma))
    throw Failure{"the gamma " + Number(gamma) + " is no finite number above 0"};
}
void CheckPostProcess(int mode) {
  if (mode != 0 && mode != 1)
    throw Failure{"the colour post-processing mode " + std::to_string(mode) + " is none of 0 (none) and 1 (invert)"};
}
void CheckOverprint(int mode) {
  if (mode < 0 || mode > 2) throw Failure{"the overprint mode " + std::to_string(mode) + " is none of 0, 1 and 2"};
}
void CheckDpi(double dpi) {
  if (!(dpi > 0) || !std::isfinite(dpi)) throw Failure{"the resolution " + Number(dpi) + " dpi is no finite number above 0"};
}

// Gamma is applied first and inversion second, and the order matters. With gamma 2, level 64
// becomes 255 * sqrt(64 / 255) = 128 and inverts to 127. With gamma 1 and mode 0 the table is the
// identity.
Post MakePost(const Renderer& r) {
  Post post;
  for (int v = 0; v < 256; ++v) {
    int out = v;
    if (r.gamma != 1) out = static_cast<int>(std::lround(255.0 * std::pow(v / 255.0, 1.0 / r.gamma)));
    if (r.postprocess == 1) out = 255 - out;
    post.table[v] = static_cast<std::uint8_t>(std::clamp(out, 0, 255));
  }
  return post;
}

int PixelBytes(int format) {
  switch (format) {
    case 0:
    case 1:
    case 6: return 4;
    case 2:
    case 3: return 3;
    case 4: return 1;
    case 5: return 2;
    default:
      throw Failure{"the pixel format " + std::to_string(format) +
                    " is none of 0 (RGBA), 1 (BGRA), 2 (RGB), 3 (BGR), 4 (gray), 5 (gray and alpha) and 6 (CMYK)"};
  }
}

// The sides are doubles so that a huge page can be tested before its size is cast to int, and the
// negated comparisons refuse NaN. At four bytes per pixel 20,000 x 30,000 needs 2,400,000,000
// bytes and fails; at three it needs 1,800,000,000 and passes.
void CheckBitmap(double width, double height, int bytes_per_pixel, double dpi) {
  const std::string size = Number(width) + " x " + Number(height) + " pixels";
  const std::string at = " at " + Number(dpi) + " dpi";
  if (!(width <= kMaxSide) || !(height <= kMaxSide))
    throw Failure{"the bitmap of " + size + at + " is above the limit of 32,767 pixels a side"};
  const double bytes = width * height * bytes_per_pixel;
  if (bytes > static_cast<double>(kMaxBitmapBytes))
    throw Failure{"the bitmap of " + size + at + " holds " + Number(bytes) + " bytes, above the limit of " +
                  "2,147,483,647 bytes"};
}

Geometry PageGeometry(Node& page, const DrawSettings& s) {
  QVX_rect box = Normalised(PageBox(page, s.box));
  if (s.box == 1) {
    // The crop box as drawn: within the media box.
    const QVX_rect media = Normalised(PageBox(page, 0));
    box = {std::max(box.x1, media.x1), std::max(box.y1, media.y1), std::min(box.x2, media.x2),
           std::min(box.y2, media.y2), nullptr};
    // A crop box that lies wholly outside the media box leaves an inverted intersection, and the
    // media box is used instead.
    if (box.x2 < box.x1 || box.y2 < box.y1) box = media;
  }
  const double unit = UserUnit(page);
  const int rotation = (Rotation(page) + s.rotate) % 4;
  const double pw = (box.x2 - box.x1) * unit, ph = (box.y2 - box.y1) * unit;
  const bool turned = rotation % 2 == 1;
  // An odd number of quarter turns swaps width and height, so fitting and scaling below work on
  // the page as it is seen.
  const double vw = turned ? ph : pw, vh = turned ? pw : ph;
  Geometry g;
  double sx = 1, sy = 1;
  double w = 1, h = 1;
  if (!s.by_size) {
    const double k = s.dpi / 72.0;
    sx = sy = k;
    // Rounding up keeps the partly filled last column and row: a width of 595.3 points at 72 dpi
    // gives 596 pixels.
    w = std::ceil(vw * k);
    h = std::ceil(vh * k);
    g.dpi = s.dpi;
  } else if (s.keep_aspect) {
    // The smaller ratio makes both sides fit. A 600 x 800 page in 300 x 300 scales by 0.375 to 225
    // x 300, and with a unit of 1 reports 27 dpi. An empty page uses 1 to avoid dividing by zero.
    const double scale = vw > 0 && vh > 0 ? std::min(s.width / vw, s.height / vh) : 1;
    sx = sy = scale;
    w = std::clamp(std::floor(vw * scale + 0.5), 1.0, static_cast<double>(s.width));
    h = std::clamp(std::floor(vh * scale + 0.5), 1.0, static_cast<double>(s.height));
    g.dpi = 72 * scale / unit;
  } else {
    sx = vw > 0 ? s.width / vw : 1;
    sy = vh > 0 ? s.height / vh : 1;
    w = s.width;
    h = s.height;
    // The axes may scale differently here, and the reported resolution is the horizontal one.
    g.dpi = 72 * sx / unit;
  }
  if (!(w >= 1)) w = 1;
  if (!(h >= 1)) h = 1;
  CheckBitmap(w, h, 1, g.dpi);
  g.width = static_cast<int>(w);
  g.height = static_cast<int>(h);
  // User space to the unrotated page from its corner, turned, then scaled.
  const Matrix to_page{unit, 0, 0, unit, -box.x1 * unit, -box.y1 * unit};
  Matrix turn;
  // Bitmap rows grow downwards, so turn 0 mirrors y: the page top ph lands on row 0. Turn 1 maps
  // (x, y) to (y, x), which brings the bottom-left corner to the top left, a clockwise quarter
  // turn. The offsets keep each result within the turned page.
  switch (rotation) {
    case 0: turn = Matrix{1, 0, 0, -1, 0, ph}; break;
    case 1: turn = Matrix{0, 1, 1, 0, 0, 0}; break;
    case 2: turn = Matrix{-1, 0, 0, 1, pw, 0}; break;
    default: turn = Matrix{0, -1, -1, 0, ph, pw}; break;
  }
  g.to_device = to_page.Times(turn).Times(Matrix{sx, 0, 0, sy, 0, 0});
  return g;
}

std::vector<std::uint8_t> DrawPixels(Node& page, const Geometry& g, const Drawer& d, Reporter& reporter,
                                     OutlineCache& outlines, int format, bool premultiply) {
  const int bytes = PixelBytes(format);
  // The geometry was checked at one byte per pixel, so the limit is tested again with the real
  // pixel size before the buffer is allocated.
  CheckBitmap(g.width, g.height, bytes, g.dpi);
  const std::size_t row = static_cast<std::size_t>(g.width) * bytes;
  std::vector<std::uint8_t> out(row * static_cast<std::size_t>(g.height));
  const Post post = MakePost(d);
  auto prepare = [&](cairo_t* cr, unsigned char*, int, int, int) {
    if (d.transparent) return;
    cairo_save(cr);
    cairo_set_source_rgb(cr, d.page_colour[0] / 255.0, d.page_colour[1] / 255.0, d.page_colour[2] / 255.0);
    // The SOURCE operator replaces the pixels, alpha included, so the page starts fully opaque.
    // Save and restore keep the operator and colour from leaking into the content drawn next.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  };
  auto deliver = [&](const unsigned char* data, int stride, int first, int rows) {
    for (int y = 0; y < rows; ++y) {
      // With flip set and a height of 100, the first row drawn is stored in row 99, so the rows
      // come out bottom-up.
      const int target = d.geometry.flip ? g.height - 1 - (first + y) : first + y;
      ConvertRow(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride), g.width,
                 out.data() + static_cast<std::size_t>(target) * row, format, premultiply, post);
    }
  };
  DrawBands(page, g.to_device, g.width, g.height, d.options, reporter, outlines, prepare, deliver);
  return out;
}

// Holding a shared pointer to the document keeps it in memory for the whole call, even if the
// error procedure closes its last handle; after_report can then still examine it and stop the
// drawing.
DrawCall::DrawCall(Renderer& renderer, QVX_Page handle)
    : page(PageNode(handle)),
      doc(DocumentOfNode(page).shared_from_this()),
      reporter(renderer.proc, renderer.data),
      renderer_(renderer) {
  doc->RequireReadable();
  // A context destroyed since it was set is refused here.
  if (renderer.options.context) forms::DrawsNonOptional(renderer.options.context);
  page_number = PageTree::Of(*doc).IndexOf(page) + 1;
  reporter.SetPage(page_number);
  // The two hooks bracket a run of the error procedure: the change count is saved before it and
  // compared after it. They capture this, so the object must stay at its address while the
  // reporter can call them.
  reporter.before_report = [this] {
    doc->NewChangeEpoch();
    changes_ = doc->changes_recorded;
  };
  reporter.after_report = [this] {
    if (doc->Handles().empty()) throw Aborted{"the document was closed by the error procedure; drawing stopped"};
    if (doc->changes_recorded != changes_)
      throw Aborted{"the document was changed by the error procedure; drawing stopped"};
    if (renderer_.options.context) {
      try {
        forms::DrawsNonOptional(renderer_.options.context);
      } catch (const Failure&) {
        // The failure is turned into Aborted so that it stops the drawing by the same route as a
        // closed or changed document.
        throw Aborted{"the optional-content context was destroyed by the error procedure; drawing stopped"};
      }
    }
  };
  // Set last on purpose: if anything above throws, the destructor does not run, and a flag set
  // earlier would leave the renderer busy for good.
  renderer_.busy = true;
}

DrawCall::~DrawCall() {
  // This runs on failure too, so an aborted drawing leaves the renderer usable again. Without
  // caching, the outlines gathered during the call are dropped here.
  renderer_.busy = false;
  if (!renderer_.caching) renderer_.outlines.Clear();
}

}  // namespace qvx::render
