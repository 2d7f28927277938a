// The content interpreter: tokens pulled from qpdf's tokenizer, operands
// kept within bounds, operators turned into elements and state changes.
#include "ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "Call.h"
#include "DictRead.h"
#include "Pages.h"
#include "TextLayout.h"
#include "Visibility.h"

namespace qvx::content {
namespace {

constexpr std::uint32_t Key(std::string_view op) {
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < op.size() && i < 3; ++i) key |= std::uint32_t(static_cast<unsigned char>(op[i])) << (8 * i);
  return op.size() > 3 ? 0 : key;
}

bool Finite(double v) { return std::isfinite(v); }

std::string LimitMessage() {
  return "content decoded past the limit of " + std::to_string(kMaxDecodedBytes) +
         " bytes (256 MiB) for the openings open at once";
}

Matrix MatrixOf(Node* array, const Matrix& fallback) {
  if (!dict::IsArray(array) || array->items.size() != 6) return fallback;
  double m[6];
  for (std::size_t i = 0; i < 6; ++i)
    if (!dict::Number(array->items[i].get(), m[i])) return fallback;
  return {m[0], m[1], m[2], m[3], m[4], m[5]};
}

// A marked-content identifier: a whole number from 0 to 2^31-1; -1 for any
// other value.
int McidOf(double value) {
  return value >= 0 && value <= std::numeric_limits<int>::max() && value == std::floor(value) ? static_cast<int>(value)
                                                                                               : -1;
}

// The operators PDF defines that give no element of their own.
bool KnownWithoutElement(std::string_view op) {
  return op == "d0" || op == "d1" || op == "BX" || op == "EX" || op == "ID" || op == "EI";
}

// The /OC of a form that makes its content optional: a group or a
// membership dictionary; 0 for none.
std::uint64_t OptionalContentOf(Node& form) {
  Node* oc = dict::Get(&form, "OC");
  const std::string_view type = dict::Name(dict::Get(oc, "Type"));
  return type == "OCG" || type == "OCMD" ? token::From(Publish(*oc)) : 0;
}

int BlendModeOf(std::string_view name) {
  static constexpr std::string_view kModes[] = {"Compatible", "Normal",     "Multiply",   "Screen",   "Difference",
                                                "Darken",     "Lighten",    "ColorDodge", "ColorBurn", "Exclusion",
                                                "HardLight",  "Overlay",    "SoftLight",  "Luminosity", "Hue",
                                                "Saturation", "Color"};
  for (int i = 0; i < 17; ++i)
    if (kModes[i] == name) return i;
  return -1;
}

}  // namespace

int IntentOf(std::string_view name) {
  if (name == "AbsoluteColorimetric") return 0;
  if (name == "Saturation") return 2;
  if (name == "Perceptual") return 3;
  return 1;
}

ContentReader& ReaderOf(QVX_ElementReader reader) {
  if (reader == nullptr) throw Failure{"null element reader"};
  auto* found = Resolve<ContentReader>(reader, Kind::ElementReader);
  if (found == nullptr) throw Failure{"invalid element reader handle (destroyed, or never made)"};
  return *found;
}

ContentReader::~ContentReader() { DropAll(); }

void ContentReader::DropAll() {
  while (!openings_.empty()) {
    Close(*openings_.back());
    openings_.pop_back();
  }
  reading_ = false;
  current_ = 0;
  live_.clear();
  live_count_ = 0;
}

void ContentReader::Close(Opening& opening) {
  for (std::uint64_t element : opening.elements)
    if (Registry::Instance().Release(element, Kind::Element) && live_count_ > 0) --live_count_;
  opening.elements.clear();
  opening.pending.clear();
}

std::size_t ContentReader::DecodedHeld() const {
  std::size_t held = 0;
  for (const auto& o : openings_) held += o->data.size();
  return held;
}

Opening& ContentReader::Open(std::string data, std::uint64_t resources, std::uint64_t object, std::uint64_t element,
                             std::shared_ptr<GraphicsState> state, int struct_parents,
                             std::shared_ptr<const MarkedFrame> marked) {
  auto o = std::make_unique<Opening>();
  o->data = std::move(data);
  o->tokens = std::make_unique<Tokenizer>(o->data.data(), o->data.size());
  o->resources = resources;
  o->object = object;
  o->opened_element = element;
  o->initial = std::make_shared<const GraphicsState>(*state);
  o->state = std::move(state);
  o->struct_parents = struct_parents;
  o->marked = std::move(marked);
  o->store = std::make_shared<ObjectStore>();
  o->operands.reserve(kMaxOperands);
  openings_.push_back(std::move(o));
  return *openings_.back();
}

// The decoded bytes of a content: a stream, or an array of streams joined by
// newlines. Damaged data gives what decoded; at `limit` bytes it stops (the
// caller tells a content of that size from one past it).
std::string ContentReader::Gather(Node* content, std::size_t limit_left,
                                  std::vector<std::pair<std::size_t, std::uint64_t>>* streams) {
  std::string out;
  auto take = [&](Node* stream) {
    if (!dict::IsStream(stream)) return true;
    bool complete = false;
    out += dict::Decoded(*stream, limit_left - out.size(), complete);
    if (streams) streams->emplace_back(out.size(), token::From(Publish(*stream)));
    if (!complete && out.size() >= limit_left) return false;
    return true;
  };
  content = dict::Resolved(content);
  if (dict::IsArray(content)) {
    for (std::size_t i = 0; i < content->items.size(); ++i) {
      if (i > 0) {
        if (out.size() >= limit_left) return out;
        out.push_back('\n');
      }
      if (!take(dict::Resolved(content->items[i].get()))) break;
    }
  } else {
    take(content);
  }
  return out;
}

void ContentReader::Begin(Node* content, Node* resources, Node* page, QVX_OCGContext context) {
  if (context) forms::DrawsNonOptional(context);  // a destroyed or foreign context is refused here
  DropAll();
  fonts_cache_.clear();
  spaces_cache_.clear();
  ClearChanges();
  reading_ = true;
  context_ = context;
  int struct_parents = -1;
  double sp = 0;
  if (page && dict::Number(dict::Get(page, "StructParents"), sp)) struct_parents = static_cast<int>(sp);
  else if (!page && dict::Number(dict::Get(dict::Resolved(content), "StructParents"), sp)) struct_parents = static_cast<int>(sp);
  if (!resources && !page) resources = dict::Get(dict::Resolved(content), "Resources");
  std::size_t limit = kMaxDecodedBytes;
  std::vector<std::pair<std::size_t, std::uint64_t>> streams;
  std::string data = Gather(content, limit, &streams);
  const bool over = data.size() >= kMaxDecodedBytes && kMaxDecodedBytes > 0;
  Opening& o = Open(over ? std::string() : std::move(data), resources ? token::From(Publish(*resources)) : 0, 0, 0,
                    std::make_shared<GraphicsState>(), struct_parents, nullptr);
  o.streams = std::move(streams);
  if (Node* owner = page ? page : dict::Resolved(content); owner && owner->HasEntries())
    o.struct_owner = token::From(Publish(*owner));
  if (over) {
    o.finished = true;
    throw Failure{LimitMessage()};
  }
}

void ContentReader::BeginPage(Node& page, QVX_OCGContext context) {
  Node* resources = PageTree::Of(DocumentOfNode(page)).Inherited(page, "Resources");
  Begin(dict::Get(&page, "Contents"), dict::Resolved(resources), &page, context);
}

Node* ContentReader::ReadingStream() const {
  if (openings_.empty()) return nullptr;
  const Opening& o = *openings_.back();
  if (o.object) return NodeOfToken(o.object);
  if (o.streams.empty()) return nullptr;
  // The last byte read: of the operator (or of the white space after it).
  const std::size_t offset = o.tokens->Offset();
  const std::size_t at = offset > 0 ? offset - 1 : 0;
  auto found = std::lower_bound(o.streams.begin(), o.streams.end(), at,
                                [](const auto& stream, std::size_t position) { return stream.first < position; });
  return NodeOfToken(found == o.streams.end() ? o.streams.back().second : found->second);
}

Node* MarkedContentStream(Node& page, long long mcid) {
  if (mcid < 0 || mcid > std::numeric_limits<int>::max()) return nullptr;
  ContentReader reader;
  reader.BeginPage(page, nullptr);
  while (QVX_Element handle = reader.Next()) {
    const Element& element = ElementOf(handle);
    if (element.type == ElementType::MarkedContentBegin && element.marked->mcid == mcid) return reader.ReadingStream();
  }
  return nullptr;
}

QVX_Element ContentReader::Current() const { return token::To<QVX_Element>(current_); }

QVX_Element ContentReader::Next() {
  if (!reading_ || openings_.empty()) {
    current_ = 0;
    return nullptr;
  }
  Opening& o = *openings_.back();
  if (o.pending.empty() && !o.finished) Fill(o);
  if (o.pending.empty()) {
    current_ = 0;
    return nullptr;
  }
  std::unique_ptr<Element> element = std::move(o.pending.front());
  o.pending.pop_front();
  element->context = context_;
  QVX_Element handle = Register(std::move(element));
  const std::uint64_t value = token::From(handle);
  o.elements.push_back(value);
  live_.push_back(value);
  ++live_count_;
  while (live_count_ > kMaxLiveElements && !live_.empty()) {
    if (Registry::Instance().Release(live_.front(), Kind::Element)) --live_count_;
    live_.pop_front();
  }
  current_ = value;
  return handle;
}

Element& ContentReader::CurrentElement(const char* what) {
  if (current_ == 0) throw Failure{std::string("no current element to ") + what};
  auto* element = Resolve<Element>(token::To<QVX_Element>(current_), Kind::Element);
  if (!element) throw Failure{std::string("the current element is gone (past the newest elements kept); cannot ") + what};
  return *element;
}

void ContentReader::CheckNotOpen(std::uint64_t object) {
  for (const auto& o : openings_)
    if (o->object == object) throw Failure{"the object is open already (content drawing itself)"};
  if (openings_.size() - 1 >= kMaxOpenings)
    throw Failure{"a 33rd opening: at most " + std::to_string(kMaxOpenings) + " openings nest"};
}

void ContentReader::FormBegin() {
  if (!reading_) throw Failure{"not reading"};
  Element& form = CurrentElement("open a form");
  if (form.type != ElementType::Form)
    throw Failure{std::string("the current element is no form but a ") + ElementTypeName(form.type)};
  Node* stream = NodeOfToken(form.object);
  if (!dict::IsStream(stream)) throw Failure{"the form's object is gone or no stream"};
  CheckNotOpen(form.object);
  auto state = std::make_shared<GraphicsState>(*form.state);
  state->ctm = MatrixOf(dict::Get(stream, "Matrix"), Matrix{}).Times(state->ctm);
  Node* resources = dict::Get(stream, "Resources");
  Opening& enclosing = *openings_.back();
  double sp = 0;
  const int struct_parents = dict::Number(dict::Get(stream, "StructParents"), sp) ? static_cast<int>(sp)
                                                                                : enclosing.struct_parents;
  const std::size_t held = DecodedHeld();
  bool complete = false;
  std::string data = dict::Decoded(*stream, kMaxDecodedBytes - held, complete);
  const bool over = held + data.size() >= kMaxDecodedBytes && !complete;
  Opening& o = Open(over ? std::string() : std::move(data),
                    resources ? token::From(Publish(*resources)) : enclosing.resources, form.object, form.token,
                    std::move(state), struct_parents, form.enclosing);
  o.struct_owner = dict::Get(stream, "StructParents") ? form.object : enclosing.struct_owner;
  o.oc = enclosing.oc;
  if (const std::uint64_t oc = OptionalContentOf(*stream)) o.oc = std::make_shared<const OCLevel>(OCLevel{oc, enclosing.oc});
  if (over) {
    o.finished = true;
    throw Failure{LimitMessage()};
  }
}

void ContentReader::PatternBegin(bool fill, bool reset_ctm) {
  if (!reading_) throw Failure{"not reading"};
  Element& element = CurrentElement("open a pattern");
  const Colour& colour = fill ? element.state->fill : element.state->stroke;
  Node* pattern = NodeOfToken(colour.pattern);
  if (!pattern) throw Failure{std::string("the element's ") + (fill ? "fill" : "stroke") + " colour is no pattern"};
  if (!dict::IsStream(pattern) || dict::NumberOr(dict::Get(pattern, "PatternType"), 0) != 1)
    throw Failure{"the pattern is a shading pattern, which has no content of its own"};
  CheckNotOpen(colour.pattern);
  Opening& enclosing = *openings_.back();
  auto state = std::make_shared<GraphicsState>(*enclosing.initial);
  state->ctm = reset_ctm ? Matrix{} : MatrixOf(dict::Get(pattern, "Matrix"), Matrix{}).Times(enclosing.initial->ctm);
  Node* resources = dict::Get(pattern, "Resources");
  const std::size_t held = DecodedHeld();
  bool complete = false;
  std::string data = dict::Decoded(*pattern, kMaxDecodedBytes - held, complete);
  const bool over = held + data.size() >= kMaxDecodedBytes && !complete;
  Opening& o = Open(over ? std::string() : std::move(data),
                    resources ? token::From(Publish(*resources)) : enclosing.resources, colour.pattern, element.token,
                    std::move(state), enclosing.struct_parents, element.enclosing);
  o.struct_owner = enclosing.struct_owner;
  o.oc = enclosing.oc;
  if (over) {
    o.finished = true;
    throw Failure{LimitMessage()};
  }
}

void ContentReader::Type3FontBegin(QVX_UInt32 code, double x, double y, Node* resources) {
  if (!reading_) throw Failure{"not reading"};
  Element& run = CurrentElement("open a Type 3 glyph");
  const fonts::FontDict* font = run.state->font.get();
  if (run.type != ElementType::Text || !font || font->type != fonts::FontType::Type3)
    throw Failure{std::string("the current element is no text run in a Type 3 font but a ") + ElementTypeName(run.type)};
  if (!Finite(x) || !Finite(y)) throw Failure{"the glyph's origin is not finite"};
  const std::uint64_t proc = font->CharProc(code);
  Node* stream = NodeOfToken(proc);
  if (!dict::IsStream(stream)) throw Failure{"the Type 3 font has no glyph procedure for code " + std::to_string(code)};
  CheckNotOpen(proc);
  const GraphicsState& s = *run.state;
  const auto& fm = font->font_matrix;
  const Matrix glyph = Matrix{fm[0], fm[1], fm[2], fm[3], fm[4], fm[5]}
                           .Times(Matrix{s.font_size * s.horizontal_scale / 100, 0, 0, s.font_size, 0, s.text_rise})
                           .Times(Matrix{1, 0, 0, 1, x, y})
                           .Times(run.text_matrix)
                           .Times(s.ctm);
  auto state = std::make_shared<GraphicsState>(s);
  state->ctm = glyph;
  Opening& enclosing = *openings_.back();
  std::uint64_t res = resources ? token::From(Publish(*resources)) : font->resources;
  if (!res) res = enclosing.resources;
  const std::size_t held = DecodedHeld();
  bool complete = false;
  std::string data = dict::Decoded(*stream, kMaxDecodedBytes - held, complete);
  const bool over = held + data.size() >= kMaxDecodedBytes && !complete;
  Opening& o = Open(over ? std::string() : std::move(data), res, proc, run.token, std::move(state),
                    enclosing.struct_parents, run.enclosing);
  o.struct_owner = enclosing.struct_owner;
  o.oc = enclosing.oc;
  if (over) {
    o.finished = true;
    throw Failure{LimitMessage()};
  }
}

bool ContentReader::End() {
  if (openings_.size() > 1) {
    Opening& closing = *openings_.back();
    const GraphicsState& to = *openings_[openings_.size() - 2]->state;
    for (int a = 0; a < kAttributeCount; ++a)
      if (a != kTextPosOffset && GraphicsState::Differs(*closing.state, to, a)) Change(a);
    current_ = closing.opened_element;
    Close(closing);
    openings_.pop_back();
    return true;
  }
  if (reading_) {
    DropAll();
    return true;
  }
  return false;
}

void ContentReader::AppendResource(Node& resources) { appended_.push_back(token::From(Publish(resources))); }

Node* ContentReader::LookupIn(std::uint64_t resources, const char* category, std::string_view name) {
  Node* res = NodeOfToken(resources);
  return dict::Get(dict::Get(res, category), name);
}

Node* ContentReader::Lookup(const char* category, const char* name) {
  if (name == nullptr) return nullptr;
  if (!openings_.empty())
    if (Node* found = LookupIn(openings_.back()->resources, category, name)) return found;
  for (std::uint64_t res : appended_)
    if (Node* found = LookupIn(res, category, name)) return found;
  return nullptr;
}

// ---- Interpreting -------------------------------------------------------

GraphicsState& ContentReader::Mutable(Opening& o) {
  if (o.state.use_count() > 1) o.state = std::make_shared<GraphicsState>(*o.state);
  return *o.state;
}

std::unique_ptr<Element> ContentReader::Make(Opening& o, ElementType type) {
  auto element = std::make_unique<Element>();
  element->type = type;
  element->state = o.state;
  return element;
}

void ContentReader::Emit(Opening& o, std::unique_ptr<Element> element) {
  if (!element->enclosing) element->enclosing = o.marked;
  element->struct_parents = o.struct_parents;
  element->oc_around = o.oc;
  element->store = o.store;
  o.pending.push_back(std::move(element));
}

void ContentReader::ClearPath(Opening& o) {
  o.ops.clear();
  o.pts.clear();
  o.has_point = false;
  o.clip = false;
  o.clip_winding = true;
  o.path_full = false;
}

void ContentReader::PaintPath(Opening& o, bool close, bool stroke, bool fill, bool winding) {
  if (close && o.has_point && !o.path_full && (o.ops.empty() || o.ops.back() != 6)) o.ops.push_back(6);
  const bool paints = stroke || fill || o.clip;
  if (o.ops.empty() || !paints) {
    ClearPath(o);
    return;
  }
  auto element = Make(o, ElementType::Path);
  element->ops = std::move(o.ops);
  element->pts = std::move(o.pts);
  element->stroke = stroke;
  element->fill = fill;
  element->winding_fill = winding;
  element->clip = o.clip;
  element->clip_winding = o.clip_winding;
  o.ops = {};
  o.pts = {};
  ClearPath(o);
  Emit(o, std::move(element));
}

void ContentReader::NewLine(Opening& o, double dx, double dy, bool set_leading) {
  if (set_leading) {
    Mutable(o).leading = -dy;
    Change(kLeading);
  }
  o.tlm = Matrix{1, 0, 0, 1, dx, dy}.Times(o.tlm);
  o.tm = o.tlm;
  auto element = Make(o, ElementType::TextNewLine);
  element->line_dx = dx;
  element->line_dy = dy;
  Emit(o, std::move(element));
}

void ContentReader::ShowText(Opening& o, const std::string& bytes, double adjustment) {
  auto element = Make(o, ElementType::Text);
  element->text = bytes;
  element->text_matrix = o.tm;
  element->has_text_matrix = true;
  element->pos_adjustment = adjustment;
  const RunLayout run = Layout(*o.state, bytes, adjustment, false);
  o.tm = Matrix{1, 0, 0, 1, run.end_x, run.end_y}.Times(o.tm);
  Emit(o, std::move(element));
}

void ContentReader::Restore(Opening& o, std::shared_ptr<GraphicsState> to) {
  for (int a = 0; a < kAttributeCount; ++a)
    if (a != kTextPosOffset && GraphicsState::Differs(*o.state, *to, a)) Change(a);
  o.state = std::move(to);
}

color::SpacePtr ContentReader::SpaceOf(Node& value) {
  const std::uint64_t key = token::From(Publish(value));
  auto found = spaces_cache_.find(key);
  if (found != spaces_cache_.end()) return found->second;
  color::SpacePtr space;
  try {
    space = color::Read(value, NodeOfToken(openings_.empty() ? 0 : openings_.back()->resources));
  } catch (const Failure&) {
    space = nullptr;  // no colour space: the operator naming it is skipped
  }
  spaces_cache_.emplace(key, space);
  return space;
}

void ContentReader::SetColourSpace(Opening& o, bool stroke, const std::string& name) {
  // The device spaces and Pattern go by their names; any other name is a resource's.
  color::SpacePtr space;
  if (name == "DeviceGray") space = color::DeviceSpace(color::Device::Gray);
  else if (name == "DeviceRGB") space = color::DeviceSpace(color::Device::RGB);
  else if (name == "DeviceCMYK") space = color::DeviceSpace(color::Device::CMYK);
  else if (name == "Pattern") space = color::PatternSpace();
  else if (Node* found = Lookup("ColorSpace", name.c_str())) space = SpaceOf(*found);
  if (!space || space->family == color::Family::Null) return;  // names nothing: the operator is skipped
  GraphicsState& s = Mutable(o);
  Colour& colour = stroke ? s.stroke : s.fill;
  colour.components = color::InitialColor(*space);
  colour.space = std::move(space);
  colour.pattern = 0;
  Change(stroke ? kStrokeCS : kFillCS);
  Change(stroke ? kStrokeColor : kFillColor);
}

void ContentReader::SetColour(Opening& o, bool stroke, bool pattern_allowed) {
  const Colour& current = stroke ? o.state->stroke : o.state->fill;
  const color::Space& space = *current.space;
  const bool pattern_space = space.family == color::Family::Pattern;
  std::uint64_t pattern = 0;
  std::size_t end = o.operands.size();
  if (pattern_allowed && pattern_space && end > 0 && o.operands[end - 1].type == Operand::Type::Name) {
    Node* found = Lookup("Pattern", o.operands[end - 1].bytes.c_str());
    if (!found) return;
    pattern = token::From(Publish(*found));
    --end;
  }
  // The components: as many numbers as the space has (an uncoloured
  // pattern's the underlying space's, a coloured pattern none).
  const std::size_t want = pattern_space ? (space.base ? static_cast<std::size_t>(space.base->components) : 0)
                                         : static_cast<std::size_t>(space.components);
  std::size_t first = end;
  while (first > 0 && o.operands[first - 1].type == Operand::Type::Number) --first;
  if (end - first < want) return;  // too few
  first = end - want;
  if (!pattern && want == 0) return;  // neither a pattern nor a number
  std::vector<double> components;
  for (std::size_t i = first; i < end; ++i) {
    if (!Finite(o.operands[i].number)) return;
    components.push_back(o.operands[i].number);
  }
  GraphicsState& s = Mutable(o);
  Colour& colour = stroke ? s.stroke : s.fill;
  colour.components = std::move(components);
  colour.pattern = pattern;
  Change(stroke ? kStrokeColor : kFillColor);
}

void ContentReader::SetDeviceColour(Opening& o, bool stroke, color::Device device) {
  const std::size_t n = o.operands.size();
  const std::size_t count = static_cast<std::size_t>(color::DeviceComponents(device));
  if (n < count) return;
  std::vector<double> components;
  for (std::size_t i = n - count; i < n; ++i) {
    const Operand& op = o.operands[i];
    if (op.type != Operand::Type::Number || !Finite(op.number)) return;
    components.push_back(op.number);
  }
  GraphicsState& s = Mutable(o);
  Colour& colour = stroke ? s.stroke : s.fill;
  colour.space = color::DeviceSpace(device);
  colour.components = std::move(components);
  colour.pattern = 0;
  Change(stroke ? kStrokeCS : kFillCS);
  Change(stroke ? kStrokeColor : kFillColor);
}

void ContentReader::ExtGState(Opening& o, Node& gs) {
  GraphicsState& s = Mutable(o);
  auto number = [&](const char* key, double& out, int attribute) {
    double v = 0;
    if (dict::Number(dict::Get(&gs, key), v)) {
      out = v;
      Change(attribute);
    }
  };
  auto integer = [&](const char* key, int& out, int low, int high, int attribute) {
    double v = 0;
    if (dict::Number(dict::Get(&gs, key), v) && v == std::floor(v) && v >= low && v <= high) {
      out = static_cast<int>(v);
      Change(attribute);
    }
  };
  auto flag = [&](const char* key, bool& out, int attribute) {
    Node* v = dict::Get(&gs, key);
    if (v && v->type == NodeType::Bool) {
      out = v->boolean;
      Change(attribute);
      return true;
    }
    return false;
  };
  auto object = [&](const char* key, std::uint64_t& out, int attribute) {
    auto found = gs.entries.find(std::string_view(key));
    if (found == gs.entries.end()) return false;
    out = token::From(Publish(Visible(*found->second.value)));
    Change(attribute);
    return true;
  };
  number("LW", s.line_width, kLineWidth);
  integer("LC", s.line_cap, 0, 2, kLineCap);
  integer("LJ", s.line_join, 0, 2, kLineJoin);
  number("ML", s.miter_limit, kMiterLimit);
  if (Node* d = dict::Get(&gs, "D"); dict::IsArray(d) && d->items.size() == 2) {
    Node* array = dict::Resolved(d->items[0].get());
    double phase = 0;
    if (dict::IsArray(array) && array->items.size() <= kMaxDashes && dict::Number(d->items[1].get(), phase)) {
      std::vector<double> dashes;
      bool ok = true;
      for (const auto& item : array->items) {
        double v = 0;
        ok = ok && dict::Number(item.get(), v);
        dashes.push_back(v);
      }
      if (ok) {
        s.dashes = std::move(dashes);
        s.phase = phase;
        Change(kDashPattern);
      }
    }
  }
  if (Node* ri = dict::Get(&gs, "RI"); !dict::Name(ri).empty()) {
    s.rendering_intent = IntentOf(dict::Name(ri));
    Change(kRenderingIntent);
  }
  const bool stroke_op = flag("OP", s.stroke_overprint, kStrokeOverprint);
  if (!flag("op", s.fill_overprint, kFillOverprint) && stroke_op) {
    s.fill_overprint = s.stroke_overprint;
    Change(kFillOverprint);
  }
  integer("OPM", s.overprint_mode, 0, 1, kOverprintMode);
  if (Node* f = dict::Get(&gs, "Font"); dict::IsArray(f) && f->items.size() == 2) {
    Node* font = dict::Resolved(f->items[0].get());
    double size = 0;
    if (dict::IsDict(font) && dict::Number(f->items[1].get(), size)) {
      s.font = FontOf(*font);
      s.font_object = token::From(Publish(*font));
      s.font_size = size;
      Change(kFont);
      Change(kFontSize);
    }
  }
  if (!object("BG2", s.black_generation, kBGFunct)) object("BG", s.black_generation, kBGFunct);
  if (!object("UCR2", s.undercolor_removal, kUCRFunct)) object("UCR", s.undercolor_removal, kUCRFunct);
  if (!object("TR2", s.transfer, kTransferFunct)) object("TR", s.transfer, kTransferFunct);
  object("HT", s.halftone, kHalftone);
  number("FL", s.flatness, kFlatness);
  number("SM", s.smoothness, kSmoothness);
  flag("SA", s.auto_stroke_adjust, kAutoStrokeAdjust);
  if (auto found = gs.entries.find(std::string_view("BM")); found != gs.entries.end()) {
    Node* bm = dict::Resolved(found->second.value.get());
    if (dict::IsArray(bm) && !bm->items.empty()) bm = dict::Resolved(bm->items[0].get());
    const int mode = BlendModeOf(dict::Name(bm));
    if (mode >= 0) {
      s.blend_mode = mode;
      Change(kBlendMode);
    }
  }
  if (Node* mask = dict::Get(&gs, "SMask")) {
    if (dict::Name(mask) == "None") {
      s.soft_mask = 0;
      s.soft_mask_ctm = Matrix{};
      Change(kSoftMask);
    } else if (dict::IsDict(mask)) {
      s.soft_mask = token::From(Publish(*mask));
      s.soft_mask_ctm = s.ctm;  // the mask's space is the CTM at its gs
      Change(kSoftMask);
    }
  }
  number("CA", s.stroke_opacity, kOpacityStroke);
  number("ca", s.fill_opacity, kOpacityFill);
  flag("AIS", s.alpha_is_shape, kAlphaIsShape);
  flag("TK", s.knockout, kTextKnockout);
}

std::shared_ptr<const fonts::FontDict> ContentReader::FontOf(Node& dict) {
  const std::uint64_t key = token::From(Publish(dict));
  auto found = fonts_cache_.find(key);
  if (found != fonts_cache_.end()) return found->second;
  auto font = fonts::FontDict::Load(dict);
  fonts_cache_.emplace(key, font);
  return font;
}

// Reads an array or dictionary whose opening token was just read. Ok: `out`
// holds it; Bad: it broke a bound or a close did not match; Word: a bare
// word ended it early (left in token_); Eof: the data ended inside it.
ContentReader::Composite ContentReader::ReadComposite(Opening& o, bool dict, Operand& out, int depth) {
  out.type = dict ? Operand::Type::Dict : Operand::Type::Array;
  out.items.clear();
  bool bad = depth > kMaxCompositeDepth;
  while (true) {
    o.tokens->Next(token_);
    switch (token_.type) {
      case TokenType::Eof: return Composite::Eof;
      case TokenType::Word: return Composite::Word;
      case TokenType::ArrayClose:
        if (dict) bad = true;
        return bad ? Composite::Bad : Composite::Ok;
      case TokenType::DictClose:
        if (!dict) bad = true;
        if (out.items.size() % 2) bad = true;
        return bad ? Composite::Bad : Composite::Ok;
      case TokenType::ArrayOpen:
      case TokenType::DictOpen: {
        Operand inner;
        Composite r = ReadComposite(o, token_.type == TokenType::DictOpen, inner, depth + 1);
        if (r == Composite::Eof || r == Composite::Word) return r;
        if (r == Composite::Bad) bad = true;
        if (!bad && out.items.size() < kMaxCompositeEntries * (dict ? 2 : 1)) out.items.push_back(std::move(inner));
        else bad = true;
        break;
      }
      case TokenType::Bad:
      case TokenType::BraceOpen:
      case TokenType::BraceClose:
      case TokenType::InlineImage:
        bad = true;
        break;
      default: {
        if (bad) break;
        if (out.items.size() >= kMaxCompositeEntries * (dict ? 2 : 1)) {
          bad = true;
          break;
        }
        Operand item;
        Simple(token_, item);
        if (dict && out.items.size() % 2 == 0 && item.type != Operand::Type::Name) bad = true;
        out.items.push_back(std::move(item));
      }
    }
  }
}

void ContentReader::Simple(const Token& token, Operand& op) {
  switch (token.type) {
    case TokenType::Integer:
      op.type = Operand::Type::Number;
      op.integer = true;
      op.number = std::strtod(token.value.c_str(), nullptr);
      break;
    case TokenType::Real:
      op.type = Operand::Type::Number;
      op.integer = false;
      op.number = std::strtod(token.value.c_str(), nullptr);
      break;
    case TokenType::Name:
      op.type = Operand::Type::Name;
      op.bytes = token.value;
      break;
    case TokenType::String:
      op.type = Operand::Type::String;
      op.bytes = token.value;
      break;
    case TokenType::Bool:
      op.type = Operand::Type::Bool;
      op.bytes = token.value;
      break;
    default:
      op.type = Operand::Type::Null;
      break;
  }
}

Operand& ContentReader::Push(Opening& o) {
  if (o.operands.size() >= kMaxOperands) o.operands.erase(o.operands.begin());
  o.operands.emplace_back();
  Operand& op = o.operands.back();
  op.items.clear();
  return op;
}

void ContentReader::Fill(Opening& o) {
  while (o.pending.empty()) {
    o.tokens->Next(token_);
    switch (token_.type) {
      case TokenType::Eof:
        o.finished = true;
        return;
      case TokenType::Word: {
        const std::string word = token_.value;
        Operator(o, word);
        o.operands.clear();
        break;
      }
      case TokenType::ArrayOpen:
      case TokenType::DictOpen: {
        Operand value;
        const Composite r = ReadComposite(o, token_.type == TokenType::DictOpen, value, 1);
        if (r == Composite::Ok) {
          Push(o) = std::move(value);
        } else if (r == Composite::Eof) {
          o.operands.clear();
          o.finished = true;
          return;
        } else {
          o.operands.clear();
          if (r == Composite::Word) {
            // The word that broke into it is still an operator, of no operands.
            const std::string word = token_.value;
            Operator(o, word);
            o.operands.clear();
          }
        }
        break;
      }
      case TokenType::Bad:
      case TokenType::ArrayClose:
      case TokenType::DictClose:
      case TokenType::BraceOpen:
      case TokenType::BraceClose:
      case TokenType::InlineImage:
        o.operands.clear();  // a bad token drops what is pending
        break;
      default:
        Simple(token_, Push(o));
        break;
    }
  }
}

void ContentReader::InlineImageOp(Opening& o) {
  auto image = std::make_shared<InlineImage>();
  image->dict.type = Operand::Type::Dict;
  bool bad = false;
  while (true) {
    o.tokens->Next(token_);
    if (token_.type == TokenType::Eof) {
      o.finished = true;
      return;
    }
    if (token_.type == TokenType::Word) {
      if (token_.value != "ID") {
        // A dictionary without ID: the image is dropped, the word read as an operator.
        o.operands.clear();
        const std::string word = token_.value;
        if (word != "EI") Operator(o, word);
        return;
      }
      break;
    }
    Operand value;
    if (token_.type == TokenType::ArrayOpen || token_.type == TokenType::DictOpen) {
      const Composite r = ReadComposite(o, token_.type == TokenType::DictOpen, value, 1);
      if (r == Composite::Eof) {
        o.finished = true;
        return;
      }
      if (r == Composite::Word) {
        if (token_.value != "ID") return;
        bad = true;
        break;
      }
      if (r == Composite::Bad) bad = true;
    } else if (token_.type == TokenType::Bad || token_.type == TokenType::ArrayClose ||
               token_.type == TokenType::DictClose || token_.type == TokenType::BraceOpen ||
               token_.type == TokenType::BraceClose) {
      bad = true;
      continue;
    } else {
      Simple(token_, value);
    }
    const bool key = image->dict.items.size() % 2 == 0;
    if (key && value.type != Operand::Type::Name) bad = true;
    if (image->dict.items.size() >= kMaxCompositeEntries * 2) bad = true;
    if (!bad) image->dict.items.push_back(std::move(value));
  }
  o.tokens->InlineImage(token_);
  if (token_.type != TokenType::InlineImage) {
    o.finished = true;  // no EI ends it: the rest of the content was the image's
    return;
  }
  if (bad || image->dict.items.size() % 2) return;
  image->data = std::move(token_.value);
  image->resources = o.resources;
  auto element = Make(o, ElementType::InlineImage);
  element->inline_image = std::move(image);
  Emit(o, std::move(element));
}

void ContentReader::Operator(Opening& o, const std::string& op) {
  std::vector<Operand>& a = o.operands;
  const std::size_t n = a.size();
  auto num = [&](std::size_t from_end, double& out) {
    if (from_end > n) return false;
    const Operand& x = a[n - from_end];
    if (x.type != Operand::Type::Number || !Finite(x.number)) return false;
    out = x.number;
    return true;
  };
  auto nums = [&](std::size_t count, double* out) {
    for (std::size_t i = 0; i < count; ++i)
      if (!num(count - i, out[i])) return false;
    return true;
  };
  auto name = [&](std::size_t from_end) -> const std::string* {
    if (from_end > n || a[n - from_end].type != Operand::Type::Name) return nullptr;
    return &a[n - from_end].bytes;
  };
  auto integer_in = [&](int low, int high, int& out) {
    double v = 0;
    if (!num(1, v) || v != std::floor(v) || v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
  };
  const std::uint32_t key = Key(op);
  constexpr std::uint32_t kPathOps[] = {Key("m"), Key("l"), Key("c"), Key("v"), Key("y"), Key("h"), Key("re"),
                                        Key("S"), Key("s"), Key("f"), Key("F"), Key("f*"), Key("B"), Key("B*"),
                                        Key("b"), Key("b*"), Key("n"), Key("W"), Key("W*")};
  if (!o.ops.empty() || o.has_point || o.clip) {
    bool path_op = false;
    for (std::uint32_t k : kPathOps) path_op = path_op || k == key;
    if (!path_op) ClearPath(o);  // a path no painting operator ended
  }
  double v[6];
  auto segment = [&](std::uint8_t type, std::initializer_list<double> coords) {
    if (o.path_full || o.pts.size() + coords.size() > kMaxPathCoordinates) {
      o.path_full = true;
      return;
    }
    o.ops.push_back(type);
    o.pts.insert(o.pts.end(), coords);
  };
  auto mutate = [&]() -> GraphicsState& { return Mutable(o); };
  switch (key) {
    // ---- Special graphics state
    case Key("q"):
      if (o.saved.size() >= kMaxSavedStates) {
        ++o.ignored_saves;
        return;
      }
      o.saved.push_back(o.state);
      Emit(o, Make(o, ElementType::GroupBegin));
      return;
    case Key("Q"):
      if (o.ignored_saves > 0) {
        --o.ignored_saves;
        return;
      }
      if (o.saved.empty()) return;
      Restore(o, std::move(o.saved.back()));
      o.saved.pop_back();
      Emit(o, Make(o, ElementType::GroupEnd));
      return;
    case Key("cm"):
      if (!nums(6, v)) return;
      mutate().ctm = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]}.Times(o.state->ctm);
      Change(kTransform);
      return;
    // ---- General graphics state
    case Key("w"):
      if (!num(1, v[0])) return;
      mutate().line_width = v[0];
      Change(kLineWidth);
      return;
    case Key("J"): {
      int cap = 0;
      if (!integer_in(0, 2, cap)) return;
      mutate().line_cap = cap;
      Change(kLineCap);
      return;
    }
    case Key("j"): {
      int join = 0;
      if (!integer_in(0, 2, join)) return;
      mutate().line_join = join;
      Change(kLineJoin);
      return;
    }
    case Key("M"):
      if (!num(1, v[0])) return;
      mutate().miter_limit = v[0];
      Change(kMiterLimit);
      return;
    case Key("d"): {
      if (n < 2 || a[n - 2].type != Operand::Type::Array || !num(1, v[0])) return;
      const auto& items = a[n - 2].items;
      if (items.size() > kMaxDashes) return;
      std::vector<double> dashes;
      for (const Operand& item : items) {
        if (item.type != Operand::Type::Number || !Finite(item.number)) return;
        dashes.push_back(item.number);
      }
      GraphicsState& st = mutate();
      st.dashes = std::move(dashes);
      st.phase = v[0];
      Change(kDashPattern);
      return;
    }
    case Key("ri"):
      if (!name(1)) return;
      mutate().rendering_intent = IntentOf(*name(1));
      Change(kRenderingIntent);
      return;
    case Key("i"):
      if (!num(1, v[0])) return;
      mutate().flatness = v[0];
      Change(kFlatness);
      return;
    case Key("gs"): {
      if (!name(1)) return;
      Node* gs = Lookup("ExtGState", name(1)->c_str());
      if (dict::IsDict(gs)) ExtGState(o, *gs);
      return;
    }
    // ---- Colour
    case Key("CS"):
    case Key("cs"):
      if (!name(1)) return;
      SetColourSpace(o, key == Key("CS"), *name(1));
      return;
    case Key("SC"):
    case Key("sc"):
      SetColour(o, key == Key("SC"), false);
      return;
    case Key("SCN"):
    case Key("scn"):
      SetColour(o, key == Key("SCN"), true);
      return;
    case Key("G"): SetDeviceColour(o, true, color::Device::Gray); return;
    case Key("g"): SetDeviceColour(o, false, color::Device::Gray); return;
    case Key("RG"): SetDeviceColour(o, true, color::Device::RGB); return;
    case Key("rg"): SetDeviceColour(o, false, color::Device::RGB); return;
    case Key("K"): SetDeviceColour(o, true, color::Device::CMYK); return;
    case Key("k"): SetDeviceColour(o, false, color::Device::CMYK); return;
    // ---- Path construction
    case Key("m"):
      if (!nums(2, v)) return;
      segment(1, {v[0], v[1]});
      o.cx = o.sx = v[0], o.cy = o.sy = v[1];
      o.has_point = true;
      return;
    case Key("l"):
      if (!o.has_point || !nums(2, v)) return;
      segment(2, {v[0], v[1]});
      o.cx = v[0], o.cy = v[1];
      return;
    case Key("c"):
      if (!o.has_point || !nums(6, v)) return;
      segment(3, {v[0], v[1], v[2], v[3], v[4], v[5]});
      o.cx = v[4], o.cy = v[5];
      return;
    case Key("v"):
      if (!o.has_point || !nums(4, v)) return;
      segment(3, {o.cx, o.cy, v[0], v[1], v[2], v[3]});
      o.cx = v[2], o.cy = v[3];
      return;
    case Key("y"):
      if (!o.has_point || !nums(4, v)) return;
      segment(3, {v[0], v[1], v[2], v[3], v[2], v[3]});
      o.cx = v[2], o.cy = v[3];
      return;
    case Key("h"):
      if (!o.has_point) return;
      if (!o.path_full) o.ops.push_back(6);
      o.cx = o.sx, o.cy = o.sy;
      return;
    case Key("re"):
      if (!nums(4, v)) return;
      segment(5, {v[0], v[1], v[2], v[3]});
      o.cx = o.sx = v[0], o.cy = o.sy = v[1];
      o.has_point = true;
      return;
    // ---- Painting and clipping
    case Key("S"): PaintPath(o, false, true, false, true); return;
    case Key("s"): PaintPath(o, true, true, false, true); return;
    case Key("f"):
    case Key("F"): PaintPath(o, false, false, true, true); return;
    case Key("f*"): PaintPath(o, false, false, true, false); return;
    case Key("B"): PaintPath(o, false, true, true, true); return;
    case Key("B*"): PaintPath(o, false, true, true, false); return;
    case Key("b"): PaintPath(o, true, true, true, true); return;
    case Key("b*"): PaintPath(o, true, true, true, false); return;
    case Key("n"): PaintPath(o, false, false, false, true); return;
    case Key("W"):
    case Key("W*"):
      o.clip = true;
      o.clip_winding = key == Key("W");
      return;
    // ---- Text objects and state
    case Key("BT"):
      if (o.in_text) Emit(o, Make(o, ElementType::TextEnd));
      o.in_text = true;
      o.tm = o.tlm = Matrix{};
      Emit(o, Make(o, ElementType::TextBegin));
      return;
    case Key("ET"):
      if (!o.in_text) return;
      o.in_text = false;
      Emit(o, Make(o, ElementType::TextEnd));
      return;
    case Key("Tc"):
      if (!num(1, v[0])) return;
      mutate().char_spacing = v[0];
      Change(kCharSpacing);
      return;
    case Key("Tw"):
      if (!num(1, v[0])) return;
      mutate().word_spacing = v[0];
      Change(kWordSpacing);
      return;
    case Key("Tz"):
      if (!num(1, v[0])) return;
      mutate().horizontal_scale = v[0];
      Change(kHorizontalScale);
      return;
    case Key("TL"):
      if (!num(1, v[0])) return;
      mutate().leading = v[0];
      Change(kLeading);
      return;
    case Key("Ts"):
      if (!num(1, v[0])) return;
      mutate().text_rise = v[0];
      Change(kTextRise);
      return;
    case Key("Tr"): {
      int mode = 0;
      if (!integer_in(0, 7, mode)) return;
      mutate().render_mode = mode;
      Change(kTextRenderMode);
      return;
    }
    case Key("Tf"): {
      if (!name(2) || !num(1, v[0])) return;
      Node* font = Lookup("Font", name(2)->c_str());
      GraphicsState& st = mutate();
      st.font = dict::IsDict(font) ? FontOf(*font) : nullptr;
      st.font_object = dict::IsDict(font) ? token::From(Publish(*font)) : 0;
      st.font_size = v[0];
      Change(kFont);
      Change(kFontSize);
      return;
    }
    // ---- Text positioning and showing (inside text objects only)
    case Key("Td"):
      if (!o.in_text || !nums(2, v)) return;
      NewLine(o, v[0], v[1], false);
      return;
    case Key("TD"):
      if (!o.in_text || !nums(2, v)) return;
      NewLine(o, v[0], v[1], true);
      return;
    case Key("T*"):
      if (!o.in_text) return;
      NewLine(o, 0, -o.state->leading, false);
      return;
    case Key("Tm"):
      if (!o.in_text || !nums(6, v)) return;
      o.tm = o.tlm = Matrix{v[0], v[1], v[2], v[3], v[4], v[5]};
      return;
    case Key("Tj"):
      if (!o.in_text || n < 1 || a[n - 1].type != Operand::Type::String) return;
      ShowText(o, a[n - 1].bytes, 0);
      return;
    case Key("'"):
      if (!o.in_text || n < 1 || a[n - 1].type != Operand::Type::String) return;
      NewLine(o, 0, -o.state->leading, false);
      ShowText(o, a[n - 1].bytes, 0);
      return;
    case Key("\""): {
      if (!o.in_text || n < 3 || a[n - 1].type != Operand::Type::String || !num(3, v[0]) || !num(2, v[1])) return;
      GraphicsState& st = mutate();
      st.word_spacing = v[0];
      st.char_spacing = v[1];
      Change(kWordSpacing);
      Change(kCharSpacing);
      NewLine(o, 0, -o.state->leading, false);
      ShowText(o, a[n - 1].bytes, 0);
      return;
    }
    case Key("TJ"): {
      if (!o.in_text || n < 1 || a[n - 1].type != Operand::Type::Array) return;
      const Operand array = std::move(a[n - 1]);
      double adjustment = 0;
      for (const Operand& item : array.items) {
        if (item.type == Operand::Type::Number) {
          if (Finite(item.number)) adjustment += item.number;
        } else if (item.type == Operand::Type::String) {
          ShowText(o, item.bytes, adjustment);
          adjustment = 0;
        }
      }
      if (adjustment != 0) {
        // Numbers after the last string move the text position only.
        const RunLayout run = Layout(*o.state, std::string(), adjustment, false);
        o.tm = Matrix{1, 0, 0, 1, run.start_x, run.start_y}.Times(o.tm);
      }
      return;
    }
    // ---- XObjects, shadings, inline images
    case Key("Do"): {
      if (!name(1)) return;
      Node* object = Lookup("XObject", name(1)->c_str());
      if (!dict::IsStream(object)) return;
      const std::string_view subtype = dict::Name(dict::Get(object, "Subtype"));
      ElementType type = subtype == "Image" ? ElementType::Image : subtype == "Form" ? ElementType::Form : ElementType::Null;
      if (type == ElementType::Null) return;
      auto element = Make(o, type);
      element->object = token::From(Publish(*object));
      Emit(o, std::move(element));
      return;
    }
    case Key("sh"): {
      if (!name(1)) return;
      Node* shading = Lookup("Shading", name(1)->c_str());
      if (!shading || (!dict::IsDict(shading) && !dict::IsStream(shading))) return;
      auto element = Make(o, ElementType::Shading);
      element->object = token::From(Publish(*shading));
      Emit(o, std::move(element));
      return;
    }
    case Key("BI"):
      InlineImageOp(o);
      return;
    // ---- Marked content
    case Key("BMC"):
    case Key("BDC"):
    case Key("MP"):
    case Key("DP"): {
      const bool with_properties = key == Key("BDC") || key == Key("DP");
      const std::size_t tag_at = with_properties ? 2 : 1;
      if (!name(tag_at)) return;
      auto frame = std::make_shared<MarkedFrame>();
      frame->tag = *name(tag_at);
      if (with_properties) {
        const Operand& props = a[n - 1];
        if (props.type == Operand::Type::Dict) {
          frame->properties = std::make_shared<const Operand>(props);
          if (const Operand* mcid = props.Find("MCID"); mcid && mcid->type == Operand::Type::Number && mcid->integer)
            frame->mcid = McidOf(mcid->number);
        } else if (props.type == Operand::Type::Name) {
          Node* named = Lookup("Properties", props.bytes.c_str());
          if (named) {
            frame->property_object = token::From(Publish(*named));
            double mcid = 0;
            if (dict::Number(dict::Get(named, "MCID"), mcid)) frame->mcid = McidOf(mcid);
          }
        } else {
          return;  // a property list of the wrong kind
        }
      }
      const bool begin = key == Key("BMC") || key == Key("BDC");
      if (begin && o.marked && static_cast<std::size_t>(o.marked->depth) >= kMaxMarkedDepth) {
        ++o.ignored_marks;
        return;
      }
      frame->owner = o.struct_owner;
      frame->outer = o.marked;
      frame->depth = o.marked ? o.marked->depth + 1 : 1;
      auto element = Make(o, begin ? ElementType::MarkedContentBegin : ElementType::MarkedContentPoint);
      element->marked = frame;
      element->enclosing = o.marked;
      if (begin) o.marked = frame;
      Emit(o, std::move(element));
      if (begin) o.pending.back()->enclosing = frame->outer;
      return;
    }
    case Key("EMC"): {
      if (o.ignored_marks > 0) {
        --o.ignored_marks;
        return;
      }
      if (!o.marked) return;
      auto element = Make(o, ElementType::MarkedContentEnd);
      element->marked = o.marked;
      element->enclosing = o.marked->outer;
      o.marked = o.marked->outer;
      Emit(o, std::move(element));
      return;
    }
    default:
      // d0, d1, BX, EX and operators this reader does not know give nothing.
      if (on_unknown_operator && !KnownWithoutElement(op)) on_unknown_operator(op);
      return;
  }
}

}  // namespace qvx::content
