// The element builder: new elements with the builder's state, paths built
// whole or segment by segment (arcs and ellipses as cubics), and forms made
// of pages. QVX_contentbuild.h states the rules callers see.
#ifndef QVX_CORE_CONTENT_BUILDER_H
#define QVX_CORE_CONTENT_BUILDER_H

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Content.h"
#include "Document.h"
#include "FontEncoding.h"
#include "Import.h"

namespace qvx::content {

class ElementBuilder final : public Object {
 public:
  ElementBuilder();
  ~ElementBuilder() override;

  // The state new elements carry: a copy of `state`, or the defaults.
  void Reset(const GraphicsState* state);
  const GraphicsState& State() const { return *state_; }

  // A new element of the kind with the builder's state (own_state: a state
  // of its own, to change before it is handed out).
  std::unique_ptr<Element> New(ElementType type, bool own_state = false);
  // Hands the element out: registered, kept until the builder goes (at most
  // the newest elements of the bound).
  QVX_Element Give(std::unique_ptr<Element> element);

  // A path element of these operators and numbers (checked), filled.
  QVX_Element MakePath(std::vector<std::uint8_t> ops, std::vector<double> pts);
  // A form XObject of `into` holding the page's content, crop box and resources.
  Node& FormOfPage(Node& page, Document& into);

  // Text: the font and size the builder's state gives new elements from now
  // on; a run of codes as given (two bytes a code for a CID-keyed font of
  // two-byte codes), or of UTF-16 units encoded through the state's font.
  // Runs without a font in the state are errors.
  void SetFont(QVX_Font font, double size);
  QVX_Element TextRun(std::string codes);
  // The font and size set when the run is made, else left as they were.
  QVX_Element TextRun(std::string codes, QVX_Font font, double size);
  QVX_Element UnicodeRun(const char16_t* units, std::size_t count);

  // Building a path segment by segment.
  void PathBegin();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void ArcTo(double x, double y, double w, double h, double start, double extent);
  void SvgArcTo(double rx, double ry, double rotation, bool large_arc, bool sweep, double x, double y);
  void Ellipse(double cx, double cy, double rx, double ry);
  void Rect(double x, double y, double w, double h);
  void ClosePath();
  QVX_Element PathEnd();

  // The four cubics of an ellipse from (cx + rx, cy), counter-clockwise, closed.
  static void EllipseSegments(std::vector<std::uint8_t>& ops, std::vector<double>& pts, double cx, double cy,
                              double rx, double ry);

 private:
  void RequirePath(const char* what) const;
  void RequirePoint(const char* what) const;
  void Segment(std::uint8_t op, std::initializer_list<double> numbers);
  // Cubics of at most 90 degrees along the ellipse (centre, radii, rotation
  // in radians) from angle t0 over dt radians.
  void Arc(double cx, double cy, double rx, double ry, double phi, double t0, double dt);

  void RequireFont(const char* what) const;
  QVX_Element Run(std::string codes);

  std::shared_ptr<GraphicsState> state_;
  // The encoder of the font last encoded through, kept while it stays.
  std::shared_ptr<const fonts::FontDict> encoded_font_;
  std::shared_ptr<const fonts::UnicodeEncoder> encoder_;
  std::shared_ptr<ObjectStore> store_;
  std::deque<std::uint64_t> elements_;
  std::size_t live_ = 0;

  bool path_open_ = false, has_point_ = false;
  double cx_ = 0, cy_ = 0, sx_ = 0, sy_ = 0;
  std::vector<std::uint8_t> ops_;
  std::vector<double> pts_;

  std::unique_ptr<Importer> importer_;
  std::weak_ptr<Document> importer_doc_;
};

ElementBuilder& BuilderOf(QVX_ElementBuilder builder);
// A number the builder takes, refused when not finite (naming it and `what`).
double FiniteNumber(double value, const char* what);

}  // namespace qvx::content

#endif
