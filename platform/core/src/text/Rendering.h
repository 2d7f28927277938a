// Drawing pages through cairo: what the page rasterizer, page drawing and
// thumbnails share. QVX_render.h states the rules callers see.
//
// A page is drawn into a cairo context whose device space is the bitmap's
// pixels (one band of them at a time); the content interpreter hands out the
// elements, and everything cairo would refuse (singular or non-finite
// transformations, coordinates past its fixed-point range, dash patterns it
// cannot draw) is settled here before cairo sees it, since a cairo error
// sticks to its context.
#ifndef QVX_CORE_TEXT_RENDERING_H
#define QVX_CORE_TEXT_RENDERING_H

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "Content.h"
#include "FontPrograms.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::render {

using content::Matrix;

inline constexpr int kMaxSide = 32767;
inline constexpr std::uint64_t kMaxBitmapBytes = 2147483647;
inline constexpr double kMaxCoordinate = 2097152;  // 2^21 pixels
inline constexpr int kMaxReports = 100;
// Working pixels of one band (4 bytes each).
inline constexpr std::uint64_t kBandBytes = std::uint64_t{64} << 20;

// What a drawing is asked to do.
struct Options {
  bool annotations = true;
  bool highlight_fields = false;
  bool antialias = true;
  bool path_hinting = false;
  bool grid_fit = false;       // thin-line adjustment, first flag
  bool stroke_adjust = false;  // thin-line adjustment, second flag
  bool smoothing = true;
  bool print = false;
  QVX_OCGContext context = nullptr;
};

// The end of a drawing that cannot go on (the error procedure closed or
// changed the document); the drawing call fails with it.
struct Aborted {
  std::string what;
};

// The faults of one call, each reported through the error procedure as
// "page N: <what>" while the call runs: at most 100, then once "further
// errors not reported". After every report `after_report` runs; it throws
// Aborted when the procedure left the drawing nothing to go on with.
class Reporter {
 public:
  Reporter(QVX_ErrorReportProc proc, void* data) : proc_(proc), data_(data) {}
  void SetPage(long long number) { page_ = number; }
  void Fault(const std::string& what);
  // Later bands of a bitmap meet the faults of the first again: muted.
  bool muted = false;
  std::function<void()> before_report, after_report;
  int Reported() const { return count_; }

 private:
  QVX_ErrorReportProc proc_;
  void* data_;
  long long page_ = 0;
  int count_ = 0;
};

// Glyph outlines by program and glyph (1/1000 em), kept between drawings
// of a renderer while caching is on. Holding a program keeps it readable.
class OutlineCache {
 public:
  // Null when the program has no outline for the glyph.
  const fonts::GlyphPath* Get(const std::shared_ptr<const fonts::Program>& program, unsigned gid);
  void Clear();

 private:
  struct Entry {
    bool found = false;
    fonts::GlyphPath path;
  };
  std::map<std::pair<const fonts::Program*, unsigned>, Entry> outlines_;
  std::unordered_map<const fonts::Program*, std::shared_ptr<const fonts::Program>> programs_;
  std::size_t numbers_ = 0;
};

// Draws a page's content and, as the options say, its annotations into
// `cr`; `to_device` maps the page's default user space to device space.
// The caller has set the clip and painted the background.
void DrawPage(cairo_t* cr, Node& page, const Matrix& to_device, const Options& options, Reporter& reporter,
              OutlineCache& outlines);

// A page drawn into a bitmap of `width` x `height` pixels in bands: for
// each band a premultiplied ARGB32 surface (device offset set, so device
// space is the whole bitmap's), handed to `prepare` (which paints the
// background and sets the clip on the context), drawn, and handed to
// `deliver` with its first row and its number of rows. Faults are reported
// by the first band only.
using BandPrepare = std::function<void(cairo_t* cr, unsigned char* data, int stride, int first_row, int rows)>;
using BandDeliver = std::function<void(const unsigned char* data, int stride, int first_row, int rows)>;
void DrawBands(Node& page, const Matrix& to_device, int width, int height, const Options& options,
               Reporter& reporter, OutlineCache& outlines, const BandPrepare& prepare, const BandDeliver& deliver);

// The matrix applied first, then `then`; its inverse; whether a matrix maps
// to device space at all (finite, not singular).
Matrix Inverse(const Matrix& m);
bool Usable(const Matrix& m);
cairo_matrix_t CairoMatrix(const Matrix& m);

}  // namespace qvx::render

#endif
