// The content model's shared helpers: states compared by attribute, element
// handles, nodes made from operands, and colour spaces compared.
#include <cmath>

#include "Call.h"
#include "Content.h"

namespace qvx::content {

// Compares one attribute and ignores the rest. Numbers are compared exactly, with no tolerance,
// and an attribute not listed here counts as equal, so a new attribute needs its own case or its
// changes go unnoticed.
bool GraphicsState::Differs(const GraphicsState& a, const GraphicsState& b, int attribute) {
  switch (attribute) {
    case kTransform: return !(a.ctm == b.ctm);
    case kRenderingIntent: return a.rendering_intent != b.rendering_intent;
    case kStrokeCS: return !SameSpace(*a.stroke.space, *b.stroke.space);
    // The space is a separate attribute: 0.5 in two different one-component spaces is no
    // difference here but is one for kStrokeCS.
    case kStrokeColor: return a.stroke.components != b.stroke.components || a.stroke.pattern != b.stroke.pattern;
    case kFillCS: return !SameSpace(*a.fill.space, *b.fill.space);
    case kFillColor: return a.fill.components != b.fill.components || a.fill.pattern != b.fill.pattern;
    case kLineWidth: return a.line_width != b.line_width;
    case kLineCap: return a.line_cap != b.line_cap;
    case kLineJoin: return a.line_join != b.line_join;
    case kFlatness: return a.flatness != b.flatness;
    case kMiterLimit: return a.miter_limit != b.miter_limit;
    // The phase belongs to the dash pattern, so equal dashes with phases 0 and 1 differ.
    case kDashPattern: return a.dashes != b.dashes || a.phase != b.phase;
    case kCharSpacing: return a.char_spacing != b.char_spacing;
    case kWordSpacing: return a.word_spacing != b.word_spacing;
    case kHorizontalScale: return a.horizontal_scale != b.horizontal_scale;
    case kLeading: return a.leading != b.leading;
    case kFont: return a.font_object != b.font_object || a.font != b.font;
    case kFontSize: return a.font_size != b.font_size;
    case kTextRenderMode: return a.render_mode != b.render_mode;
    case kTextRise: return a.text_rise != b.text_rise;
    case kTextKnockout: return a.knockout != b.knockout;
    case kBlendMode: return a.blend_mode != b.blend_mode;
    case kOpacityFill: return a.fill_opacity != b.fill_opacity;
    case kOpacityStroke: return a.stroke_opacity != b.stroke_opacity;
    case kAlphaIsShape: return a.alpha_is_shape != b.alpha_is_shape;
    // The same mask set under two transforms covers different places, so its matrix is compared
    // too.
    case kSoftMask: return a.soft_mask != b.soft_mask || !(a.soft_mask_ctm == b.soft_mask_ctm);
    case kSmoothness: return a.smoothness != b.smoothness;
    case kAutoStrokeAdjust: return a.auto_stroke_adjust != b.auto_stroke_adjust;
    case kStrokeOverprint: return a.stroke_overprint != b.stroke_overprint;
    case kFillOverprint: return a.fill_overprint != b.fill_overprint;
    case kOverprintMode: return a.overprint_mode != b.overprint_mode;
    case kTransferFunct: return a.transfer != b.transfer;
    case kBGFunct: return a.black_generation != b.black_generation;
    case kUCRFunct: return a.undercolor_removal != b.undercolor_removal;
    case kHalftone: return a.halftone != b.halftone;
    default: return false;
  }
}

// Items alternate between key and value: for A, 1, B, 2 the key B at index 2 yields the item at 3.
// The first match wins, and a last key without a value is skipped. The pointer refers into `items`
// and dies with it.
const Operand* Operand::Find(std::string_view key) const {
  if (type != Type::Dict) return nullptr;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2)
    if (items[i].bytes == key) return &items[i + 1];
  return nullptr;
}

const char* ElementTypeName(ElementType type) {
  // Indexed by the numeric value of ElementType, so the order must follow that enum. A new type
  // needs a name here and a higher limit in the test below.
  static const char* const kNames[] = {"null",        "path",         "text begin",   "text run",  "text new line",
                                       "text end",    "image",        "inline image", "shading",   "form",
                                       "group begin", "group end",    "marked-content begin",
                                       "marked-content end", "marked-content point"};
  const int index = static_cast<int>(type);
  return index >= 0 && index <= 14 ? kNames[index] : "?";
}

// The state handle goes with its element, so a handle the caller still holds then fails to
// resolve.
Element::~Element() {
  if (gstate) Registry::Instance().Release(gstate, Kind::GState);
}

Element& ElementOf(QVX_Element element) {
  if (element == nullptr) throw Failure{"null element"};
  auto* found = Resolve<Element>(element, Kind::Element);
  if (found == nullptr) throw Failure{"invalid element handle (its reading ended, or it was released)"};
  return *found;
}

// Ownership passes to the registry; the raw pointer is taken first because the move empties the
// unique_ptr. The element also records its own token.
QVX_Element Register(std::unique_ptr<Element> element) {
  Element* raw = element.get();
  raw->token = Registry::Instance().Add(Kind::Element, std::move(element));
  return token::To<QVX_Element>(raw->token);
}

// Copy on write. If two elements share a state, the first write to one gives it a copy, and
// further writes reuse that copy until it is shared again. A reference returned earlier may belong
// to the old state.
GraphicsState& OwnState(Element& element) {
  if (!element.own_state || element.state.use_count() > 1) {
    element.state = std::make_shared<GraphicsState>(*element.state);
    element.own_state = true;
  }
  return *element.state;
}

// Turns the failure for a dead token into null. Since 0 gives null as well, callers that must tell
// "none" from "gone" also test the token.
Node* NodeOfToken(std::uint64_t value) {
  if (value == 0) return nullptr;
  try {
    return &NodeOf(token::To<QVX_Obj>(value));
  } catch (const Failure&) {
    return nullptr;
  }
}

Node& MakeNode(ObjectStore& store, const Operand& operand) {
  // Operands nest at most 32 levels, which bounds the recursion.
  struct Build {
    static std::unique_ptr<Node> Of(ObjectStore& store, const Operand& o) {
      switch (o.type) {
        case Operand::Type::Number: return NewNumber(store, o.number, o.integer);
        case Operand::Type::Name: return NewBytes(store, NodeType::Name, o.bytes);
        case Operand::Type::String: return NewBytes(store, NodeType::String, o.bytes);
        case Operand::Type::Bool: {
          auto node = NewNode(store, NodeType::Bool);
          // A boolean operand is held as its text; whatever is not exactly "true" becomes false.
          node->boolean = o.bytes == "true";
          return node;
        }
        case Operand::Type::Array: {
          auto node = NewNode(store, NodeType::Array);
          for (const Operand& item : o.items) InsertItem(*node, node->items.size(), Of(store, item));
          return node;
        }
        case Operand::Type::Dict: {
          auto node = NewNode(store, NodeType::Dict);
          for (std::size_t i = 0; i + 1 < o.items.size(); i += 2) PutEntry(*node, o.items[i].bytes, Of(store, o.items[i + 1]));
          return node;
        }
        default: return NewNode(store, NodeType::Null);
      }
    }
  };
  // The tree is complete before the store receives its root; if building throws, the unique_ptrs
  // free the partial nodes.
  return store.AddRoot(Build::Of(store, operand));
}

// Errs towards "different": beyond the plain device families and Pattern spaces without a base,
// two spaces match only as the same instance or through the same object.
bool SameSpace(const color::Space& a, const color::Space& b) {
  if (&a == &b) return true;
  if (a.family != b.family) return false;
  switch (a.family) {
    case color::Family::DeviceGray:
    case color::Family::DeviceRGB:
    case color::Family::DeviceCMYK:
      return true;
    case color::Family::Pattern:
      if (!a.base && !b.base) return true;
      break;
    default:
      break;
  }
  // Token 0 means no object, so two separate spaces that both hold 0 must not match on it.
  return a.object != 0 && a.object == b.object;
}

}  // namespace qvx::content
