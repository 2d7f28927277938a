// The element builder's model: its state, the elements it hands out, paths
// and their geometry, and forms made of pages.
#include "Builder.h"

#include <cmath>
#include <numbers>

#include "Call.h"
#include "DictRead.h"
#include "Filters.h"
#include "Pages.h"
#include "ContentReader.h"

namespace qvx::content {
namespace {

// The control-point distance of a quarter circle of radius 1 drawn as a cubic.
constexpr double kKappa = 0.5522847498307936;

// Gives how many coordinates an operator takes: 2 for 1 and 2, 6 for 3, 4 for 4 and 5, none for 6.
// MakePath adds these up to check the caller's number array, so the counts must agree with what
// Segment's callers append for the same operators.
std::size_t NumbersOf(std::uint8_t op) { return op == 1 || op == 2 ? 2 : op == 3 ? 6 : op == 4 || op == 5 ? 4 : 0; }

}  // namespace

double FiniteNumber(double value, const char* what) {
  // NaN has to be tested before the sign: NaN > 0 is false, so it would otherwise be reported as
  // "-inf".
  if (!std::isfinite(value))
    throw Failure{std::string(what) + " " + (std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf") +
                  " is not a finite number"};
  return value;
}

ElementBuilder& BuilderOf(QVX_ElementBuilder builder) {
  if (builder == nullptr) throw Failure{"null element builder"};
  auto* found = Resolve<ElementBuilder>(builder, Kind::ElementBuilder);
  if (found == nullptr) throw Failure{"invalid element builder handle (destroyed, or never made)"};
  return *found;
}

ElementBuilder::ElementBuilder()
    : state_(std::make_shared<GraphicsState>()), store_(std::make_shared<ObjectStore>()) {}

ElementBuilder::~ElementBuilder() {
  // Elements are held as registry tokens, so every handle still in the list ends with the builder
  // that gave it.
  for (std::uint64_t element : elements_) Registry::Instance().Release(element, Kind::Element);
}

void ElementBuilder::Reset(const GraphicsState* state) {
  // The state is replaced by a fresh object, never written in place, so elements already made keep
  // theirs. An open path is left as it is.
  state_ = state ? std::make_shared<GraphicsState>(*state) : std::make_shared<GraphicsState>();
}

std::unique_ptr<Element> ElementBuilder::New(ElementType type, bool own_state) {
  auto element = std::make_unique<Element>();
  element->type = type;
  // Without own_state the element shares the builder's state object. Code that wants to change
  // element->state must ask for a copy, or the change would reach the builder and all elements
  // sharing that state.
  element->state = own_state ? std::make_shared<GraphicsState>(*state_) : state_;
  element->own_state = own_state;
  element->store = store_;
  return element;
}

QVX_Element ElementBuilder::Give(std::unique_ptr<Element> element) {
  QVX_Element handle = Register(std::move(element));
  elements_.push_back(token::From(handle));
  ++live_;
  // The list is in order of creation, so the oldest handle is released first once the bound is
  // passed. Callers must not count on an early handle staying valid while they make many more.
  while (live_ > kMaxLiveElements && !elements_.empty()) {
    if (Registry::Instance().Release(elements_.front(), Kind::Element)) --live_;
    elements_.pop_front();
  }
  return handle;
}

QVX_Element ElementBuilder::MakePath(std::vector<std::uint8_t> ops, std::vector<double> pts) {
  std::size_t need = 0;
  bool point = false;
  // One pass checks the operators and sums the numbers they need. The operators 1, 2, 2, 6 need 2
  // + 2 + 2 + 0 = 6 numbers; any other count is refused below.
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const std::uint8_t op = ops[i];
    if (op < 1 || op > 6)
      throw Failure{"path operator " + std::to_string(op) + " at " + std::to_string(i) +
                    " is none of 1 (moveto) to 6 (closepath)"};
    // Only moveto (1) and operator 5 may come first, since they bring their own starting point.
    // After any accepted operator there is a current point, closepath included.
    if (op != 1 && op != 5 && !point)
      throw Failure{"path operator " + std::to_string(op) + " at " + std::to_string(i) + " has no current point"};
    point = true;
    need += NumbersOf(op);
  }
  if (need != pts.size())
    throw Failure{std::to_string(pts.size()) + " numbers do not fit the operators, which take " + std::to_string(need)};
  for (double v : pts) FiniteNumber(v, "path coordinate");
  auto element = New(ElementType::Path);
  element->ops = std::move(ops);
  element->pts = std::move(pts);
  element->fill = true;
  element->winding_fill = true;
  element->stroke = false;
  element->clip = false;
  return Give(std::move(element));
}

// ---- Text ----------------------------------------------------------------

void ElementBuilder::SetFont(QVX_Font font, double size) {
  // The font is resolved before anything is changed, so a failure here leaves the state as it was.
  const StateFont chosen = ChosenFont(font, size);
  // Elements made before keep the state they were made with.
  auto next = std::make_shared<GraphicsState>(*state_);
  chosen.ApplyTo(*next);
  state_ = std::move(next);
}

void ElementBuilder::RequireFont(const char* what) const {
  // The font gets into the state through SetFont or through a state copied by Reset.
  if (!state_->font)
    throw Failure{std::string(what) + " needs a font, and the builder's state has none (a text begin or text run "
                  "with a font sets one)"};
}

QVX_Element ElementBuilder::Run(std::string codes) {
  auto element = New(ElementType::Text);
  element->text = std::move(codes);
  return Give(std::move(element));
}

QVX_Element ElementBuilder::TextRun(std::string codes) {
  RequireFont("a text run");
  const fonts::FontDict& font = *state_->font;
  // A font with two-byte codes needs an even length: 4 bytes make two codes, 3 bytes are refused.
  // Other fonts take any length, including zero.
  if (font.CodesAreCids() && codes.size() % 2 != 0)
    throw Failure{"a text of " + std::to_string(codes.size()) + " bytes is no whole number of the font's two-byte codes"};
  return Run(std::move(codes));
}

QVX_Element ElementBuilder::TextRun(std::string codes, QVX_Font font, double size) {
  // SetFont swaps in a new state object instead of editing the old one, so holding the old pointer
  // is enough to undo it. On success the new font stays for later elements.
  std::shared_ptr<GraphicsState> before = state_;
  SetFont(font, size);
  try {
    return TextRun(std::move(codes));
  } catch (...) {
    state_ = std::move(before);
    throw;
  }
}

QVX_Element ElementBuilder::UnicodeRun(const char16_t* units, std::size_t count) {
  RequireFont("a Unicode text run");
  // The encoder is rebuilt only when the state's font is another object than last time.
  // encoded_font_ shares ownership, so a new font can't appear at the old address and be taken for
  // the cached one.
  if (encoded_font_ != state_->font) {
    Node* dict = NodeOfToken(state_->font_object);
    if (!dict) throw Failure{"the font's dictionary is gone (its document was closed, or the object freed)"};
    // The encoder is set before the font it is remembered by. If building it throws, the old pair
    // still belongs together.
    encoder_ = fonts::UnicodeEncoder::Of(*dict, state_->font);
    encoded_font_ = state_->font;
  }
  return Run(encoder_->Encode(units, count));
}

// ---- Forms of pages ------------------------------------------------------

Node& ElementBuilder::FormOfPage(Node& page, Document& into) {
  Document& from = DocumentOfNode(page);
  from.RequireReadable();
  into.RequireReadable();
  // The page's content: its streams decoded and joined by newlines.
  std::string data;
  auto take = [&](Node* stream) {
    if (!dict::IsStream(stream)) return;
    // The newline keeps the last token of one stream from running into the first of the next.
    if (!data.empty()) data += '\n';
    bool complete = false;
    std::string error;
    // Each stream may decode only into what is left of the limit. std::min keeps the unsigned
    // subtraction from wrapping round when the added newline has already used up the budget.
    data += dict::Decoded(*stream, kMaxDecodedBytes - std::min(data.size(), kMaxDecodedBytes), complete, &error);
    // Reaching the limit exactly is refused as well as passing it.
    if (data.size() >= kMaxDecodedBytes)
      throw Failure{"the page's content decodes past the limit of " + std::to_string(kMaxDecodedBytes) +
                    " bytes (256 MiB)"};
  };
  Node* contents = dict::Get(&page, "Contents");
  if (dict::IsArray(contents)) {
    for (const auto& item : contents->items) take(dict::Resolved(item.get()));
  } else {
    take(contents);
  }
  const QVX_rect crop = PageBox(page, 1);
  // Resources may sit on an ancestor in the page tree, so they are looked up by inheritance and
  // not just on the page itself.
  Node* resources = dict::Resolved(PageTree::Of(from).Inherited(page, "Resources"));

  Node& form = into.AddIndirect(NewNode(into, NodeType::Stream));
  PutEntry(form, "Type", NewBytes(into, NodeType::Name, "XObject"));
  PutEntry(form, "Subtype", NewBytes(into, NodeType::Name, "Form"));
  auto numbers = [&](std::initializer_list<double> values) {
    auto array = NewNode(into, NodeType::Array);
    // The flag is true for whole values such as 612 and false for fractions such as 595.28.
    for (double v : values) InsertItem(*array, array->items.size(), NewNumber(into, v, v == std::floor(v)));
    return array;
  };
  PutEntry(form, "BBox", numbers({crop.x1, crop.y1, crop.x2, crop.y2}));
  PutEntry(form, "Matrix", numbers({1, 0, 0, 1, 0, 0}));
  if (dict::IsDict(resources)) {
    if (&from == &into) {
      // Within one document the form gets a copy of the resources, not the page's own dictionary.
      PutEntry(form, "Resources", DeepCopy(into, *resources));
    } else {
      // One importer per destination: what several forms share is copied once.
      if (!importer_ || importer_doc_.lock().get() != &into) {
        importer_ = std::make_unique<Importer>(into, true);
        importer_doc_ = into.weak_from_this();
      }
      PutEntry(form, "Resources", importer_->CopyValue(*resources));
      importer_->Drain();
    }
  }
  StoreData(form, Encode(std::move(data), filters::FlateEncode(nullptr, filters::DefaultFlateLevel(), 65536)));
  return form;
}

// ---- Paths segment by segment ----------------------------------------------

void ElementBuilder::RequirePath(const char* what) const {
  if (!path_open_) throw Failure{std::string(what) + " outside PathBegin ... PathEnd"};
}

void ElementBuilder::RequirePoint(const char* what) const {
  RequirePath(what);
  if (!has_point_) throw Failure{std::string(what) + " without a current point (MoveTo first)"};
}

void ElementBuilder::Segment(std::uint8_t op, std::initializer_list<double> numbers) {
  // The limit is checked before either vector grows, so a refused segment leaves operators and
  // coordinates matched.
  if (pts_.size() + numbers.size() > kMaxPathCoordinates)
    throw Failure{"a path of more than " + std::to_string(kMaxPathCoordinates) + " coordinates"};
  ops_.push_back(op);
  pts_.insert(pts_.end(), numbers);
}

void ElementBuilder::PathBegin() {
  if (path_open_) throw Failure{"a path is begun already (PathEnd ends it)"};
  path_open_ = true;
  // Forgetting the point makes the new path start with MoveTo, Rect or Ellipse; other segments
  // would be refused by RequirePoint.
  has_point_ = false;
  ops_.clear();
  pts_.clear();
}

void ElementBuilder::MoveTo(double x, double y) {
  RequirePath("MoveTo");
  // Numbers are checked before Segment, so a refused call adds nothing to the path and doesn't
  // move the current point.
  FiniteNumber(x, "x"), FiniteNumber(y, "y");
  Segment(1, {x, y});
  // cx_, cy_ hold the current point and sx_, sy_ the start of the subpath, which ClosePath goes
  // back to. Each segment method must keep them up to date, as the arcs start from them.
  cx_ = sx_ = x, cy_ = sy_ = y;
  has_point_ = true;
}

void ElementBuilder::LineTo(double x, double y) {
  RequirePoint("LineTo");
  FiniteNumber(x, "x"), FiniteNumber(y, "y");
  Segment(2, {x, y});
  cx_ = x, cy_ = y;
}

void ElementBuilder::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  RequirePoint("CurveTo");
  for (double v : {x1, y1, x2, y2, x3, y3}) FiniteNumber(v, "coordinate");
  Segment(3, {x1, y1, x2, y2, x3, y3});
  cx_ = x3, cy_ = y3;
}

void ElementBuilder::Arc(double cx, double cy, double rx, double ry, double phi, double t0, double dt) {
  const double cos_phi = std::cos(phi), sin_phi = std::sin(phi);
  // The point at parameter t: (rx cos t, ry sin t), turned by phi and moved to the centre. The
  // tangent below is its derivative by t, so the centre drops out.
  auto at = [&](double t, double& x, double& y) {
    const double ex = rx * std::cos(t), ey = ry * std::sin(t);
    x = cx + cos_phi * ex - sin_phi * ey;
    y = cy + sin_phi * ex + cos_phi * ey;
  };
  auto tangent = [&](double t, double& x, double& y) {
    const double ex = -rx * std::sin(t), ey = ry * std::cos(t);
    x = cos_phi * ex - sin_phi * ey;
    y = sin_phi * ex + cos_phi * ey;
  };
  // One cubic per quarter turn begun: 90 degrees give 1, 100 give 2 of 50 each, 360 give 4. The
  // 1e-12 keeps a rounding excess from adding a piece, and the minimum of 1 avoids dividing by
  // zero.
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(dt) / (std::numbers::pi / 2) - 1e-12)));
  const double step = dt / n;
  // The length of the control arms relative to the tangent. For a step of 90 degrees it is 4/3 *
  // tan(22.5 degrees) = 0.5523, the same as kKappa. A negative step makes it negative, so the arms
  // still point along the direction of travel.
  const double alpha = 4.0 / 3.0 * std::tan(step / 4);
  double t = t0;
  for (int i = 0; i < n; ++i) {
    double x0, y0, x3, y3, d0x, d0y, d3x, d3y;
    at(t, x0, y0);
    at(t + step, x3, y3);
    tangent(t, d0x, d0y);
    tangent(t + step, d3x, d3y);
    Segment(3, {x0 + alpha * d0x, y0 + alpha * d0y, x3 - alpha * d3x, y3 - alpha * d3y, x3, y3});
    cx_ = x3, cy_ = y3;
    t += step;
  }
}

void ElementBuilder::ArcTo(double x, double y, double w, double h, double start, double extent) {
  RequirePoint("ArcTo");
  for (double v : {x, y, w, h, start, extent}) FiniteNumber(v, "arc number");
  // Turns past a whole one draw the same ellipse again.
  extent = std::clamp(extent, -360.0, 360.0);
  // x, y, w, h is the box around the whole ellipse. With 0, 0, 100, 50, start 0 and extent 90, the
  // centre is (50, 25) and the arc goes from (100, 25) to (50, 50).
  const double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  const double t0 = start * std::numbers::pi / 180, dt = extent * std::numbers::pi / 180;
  const double x0 = cx + rx * std::cos(t0), y0 = cy + ry * std::sin(t0);
  // A line joins the current point to the start of the arc unless they are exactly equal. An
  // extent of 0 leaves just this line.
  if (x0 != cx_ || y0 != cy_) {
    Segment(2, {x0, y0});
    cx_ = x0, cy_ = y0;
  }
  if (dt != 0) Arc(cx, cy, rx, ry, 0, t0, dt);
}

void ElementBuilder::SvgArcTo(double rx, double ry, double rotation, bool large_arc, bool sweep, double x, double y) {
  RequirePoint("ArcTo");
  for (double v : {rx, ry, rotation, x, y}) FiniteNumber(v, "arc number");
  const double x1 = cx_, y1 = cy_;
  if (x1 == x && y1 == y) return;  // the same point: no arc
  rx = std::fabs(rx), ry = std::fabs(ry);
  // An ellipse with a zero radius is flat, and the divisions below would fail, so a straight line
  // is drawn.
  if (rx == 0 || ry == 0) {
    Segment(2, {x, y});
    cx_ = x, cy_ = y;
    return;
  }
  // The centre parametrisation of an SVG arc (SVG 1.1, appendix F.6.5).
  const double phi = std::fmod(rotation, 360.0) * std::numbers::pi / 180;
  const double c = std::cos(phi), s = std::sin(phi);
  const double dx = (x1 - x) / 2, dy = (y1 - y) / 2;
  // Half the chord from end to start, turned into the ellipse's own axes.
  const double xp = c * dx + s * dy, yp = -s * dx + c * dy;
  const double lambda = (xp * xp) / (rx * rx) + (yp * yp) / (ry * ry);
  // Above 1 the radii are too small to reach both points, and both grow by the same factor. From
  // (0, 0) to (10, 0) with radii 1, lambda is 25, so the radii become 5 and the centre (5, 0).
  if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
  const double num = rx * rx * ry * ry - rx * rx * yp * yp - ry * ry * xp * xp;
  const double den = rx * rx * yp * yp + ry * ry * xp * xp;
  // Rounding can push the quotient just below zero when the radii only just reach, so it is
  // clamped before the root.
  double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
  // Two ellipses pass through both points, and the flags choose between their centres. From (10,
  // 0) to (0, 10) with radii 10 and a small arc, sweep gives centre (0, 0), no sweep gives (10,
  // 10).
  if (large_arc == sweep) coef = -coef;
  const double cxp = coef * rx * yp / ry, cyp = -coef * ry * xp / rx;
  const double cx = c * cxp - s * cyp + (x1 + x) / 2, cy = s * cxp + c * cyp + (y1 + y) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) { return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy); };
  const double t0 = angle(1, 0, (xp - cxp) / rx, (yp - cyp) / ry);
  double dt = angle((xp - cxp) / rx, (yp - cyp) / ry, (-xp - cxp) / rx, (-yp - cyp) / ry);
  // atan2 gives the short way round, within half a turn. A whole turn is added or taken off when
  // its sign disagrees with sweep: -90 degrees becomes 270 with sweep set.
  if (!sweep && dt > 0) dt -= 2 * std::numbers::pi;
  if (sweep && dt < 0) dt += 2 * std::numbers::pi;
  Arc(cx, cy, rx, ry, phi, t0, dt);
  // The arc ends on the point given, whatever the rounding.
  pts_[pts_.size() - 2] = x, pts_[pts_.size() - 1] = y;
  cx_ = x, cy_ = y;
}

void ElementBuilder::EllipseSegments(std::vector<std::uint8_t>& ops, std::vector<double>& pts, double cx, double cy,
                                     double rx, double ry) {
  const double kx = kKappa * rx, ky = kKappa * ry;
  // A moveto, four cubics and a closepath take 2 + 4 * 6 = 26 numbers, the count Ellipse checks
  // for.
  ops.insert(ops.end(), {1, 3, 3, 3, 3, 6});
  pts.insert(pts.end(), {cx + rx, cy,
                         cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry,
                         cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy,
                         cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry,
                         cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy});
}

void ElementBuilder::Ellipse(double cx, double cy, double rx, double ry) {
  RequirePath("Ellipse");
  for (double v : {cx, cy, rx, ry}) FiniteNumber(v, "ellipse number");
  // EllipseSegments writes to the vectors directly and bypasses Segment, so the limit is checked
  // here for the whole ellipse at once.
  if (pts_.size() + 26 > kMaxPathCoordinates)
    throw Failure{"a path of more than " + std::to_string(kMaxPathCoordinates) + " coordinates"};
  EllipseSegments(ops_, pts_, cx, cy, rx, ry);
  // The ellipse is closed, so the current point is its starting point again.
  cx_ = sx_ = cx + rx, cy_ = sy_ = cy;
  has_point_ = true;
}

void ElementBuilder::Rect(double x, double y, double w, double h) {
  RequirePath("Rect");
  for (double v : {x, y, w, h}) FiniteNumber(v, "rectangle number");
  // A rectangle is a subpath of its own, so it needs no current point; afterwards the current
  // point is its corner (x, y).
  Segment(5, {x, y, w, h});
  cx_ = sx_ = x, cy_ = sy_ = y;
  has_point_ = true;
}

void ElementBuilder::ClosePath() {
  RequirePoint("ClosePath");
  Segment(6, {});
  // A point remains after closing, so a LineTo may follow and starts from the subpath's start.
  cx_ = sx_, cy_ = sy_;
}

QVX_Element ElementBuilder::PathEnd() {
  RequirePath("PathEnd");
  path_open_ = false;
  has_point_ = false;
  auto element = New(ElementType::Path);
  element->ops = std::move(ops_);
  element->pts = std::move(pts_);
  // A moved-from vector has no promised contents, so both are set to empty explicitly.
  ops_ = {};
  pts_ = {};
  element->fill = true;
  element->winding_fill = true;
  return Give(std::move(element));
}

}  // namespace qvx::content
