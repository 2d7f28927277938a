// What drawings share: the reports of faults, the glyph outlines kept, and
// the bands a bitmap is drawn in.
#include "Rendering.h"

#include <algorithm>
#include <memory>

#include "Call.h"

namespace qvx::render {

// Faults 0 to 99 go out with their own text, the one met at count 100 goes out as the closing
// notice, and from 101 on nothing is sent. Muted faults return early and are not counted.
void Reporter::Fault(const std::string& what) {
  if (muted || !proc_ || count_ > kMaxReports) return;
  const std::string message =
      count_ == kMaxReports ? std::string("further errors not reported") : "page " + std::to_string(page_) + ": " + what;
  ++count_;
  if (before_report) before_report();
  try {
    proc_(message.c_str(), data_);
  } catch (...) {
    // The procedure's own failure is its own; drawing goes on.
  }
  // Outside the try on purpose: an Aborted thrown here has to reach the drawing, while the
  // procedure's own exceptions end above.
  if (after_report) after_report();
}

namespace {
// Numbers of outlines kept (16 bytes each with their operators): 16 Mi.
constexpr std::size_t kMaxOutlineNumbers = std::size_t{16} << 20;
}  // namespace

// A glyph without an outline is kept too, so its program is asked once. The pointer returned lasts
// until the next Clear, which a later Get may itself cause.
const fonts::GlyphPath* OutlineCache::Get(const std::shared_ptr<const fonts::Program>& program, unsigned gid) {
  const auto key = std::make_pair(program.get(), gid);
  auto found = outlines_.find(key);
  if (found == outlines_.end()) {
    Entry entry;
    entry.found = program->Outline(gid, true, entry.path);
    // The new entry is still local, so emptying the cache does not lose it. One outline larger
    // than the limit is kept all the same.
    if (numbers_ + entry.path.pts.size() > kMaxOutlineNumbers) Clear();
    numbers_ += entry.path.pts.size();
    // Keys are bare addresses. Holding the program stops its address from passing to another one,
    // which would then find the wrong outlines.
    programs_.emplace(program.get(), program);
    found = outlines_.emplace(key, std::move(entry)).first;
  }
  return found->second.found ? &found->second.path : nullptr;
}

void OutlineCache::Clear() {
  outlines_.clear();
  programs_.clear();
  numbers_ = 0;
}

void DrawBands(Node& page, const Matrix& to_device, int width, int height, const Options& options,
               Reporter& reporter, OutlineCache& outlines, const BandPrepare& prepare, const BandDeliver& deliver) {
  if (width <= 0 || height <= 0) return;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0) throw Failure{"a bitmap " + std::to_string(width) + " pixels wide cannot be drawn"};
  // At least one row, at most the whole bitmap. At 32,767 pixels wide the stride is 131,068 bytes,
  // so 64 MiB gives bands of 512 rows.
  const int band = static_cast<int>(std::clamp<std::uint64_t>(kBandBytes / static_cast<std::uint64_t>(stride), 1,
                                                              static_cast<std::uint64_t>(height)));
  struct SurfaceGone {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  struct ContextGone {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
  };
  const bool muted = reporter.muted;
  for (int first = 0; first < height; first += band) {
    const int rows = std::min(band, height - first);
    std::unique_ptr<cairo_surface_t, SurfaceGone> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw Failure{"no memory for a band of " + std::to_string(width) + " x " + std::to_string(rows) + " pixels"};
    // Bitmap row `first` lands on row 0 of this surface, so one `to_device` serves each band.
    cairo_surface_set_device_offset(surface.get(), 0, -first);
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int band_stride = cairo_image_surface_get_stride(surface.get());
    {
      std::unique_ptr<cairo_t, ContextGone> cr(cairo_create(surface.get()));
      cairo_set_antialias(cr.get(), options.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
      cairo_surface_flush(surface.get());
      prepare(cr.get(), data, band_stride, first, rows);
      reporter.muted = muted || first > 0;
      try {
        DrawPage(cr.get(), page, to_device, options, reporter, outlines);
      } catch (...) {
        reporter.muted = muted;
        throw;
      }
      reporter.muted = muted;
      // A cairo error sticks to its context, so one look after the page finds a failure from any
      // earlier call.
      const cairo_status_t status = cairo_status(cr.get());
      if (status != CAIRO_STATUS_SUCCESS) throw Failure{std::string("drawing failed: ") + cairo_status_to_string(status)};
    }
    cairo_surface_flush(surface.get());
    deliver(data, band_stride, first, rows);
  }
}

}  // namespace qvx::render
