// The QVX_Element calls of QVX_content.h.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Call.h"
#include "Content.h"
#include "DictRead.h"
#include "Filters.h"
#include "GraphicsHandles.h"
#include "Images.h"
#include "Iterators.h"
#include "ParentTree.h"
#include "ContentReader.h"
#include "Strings.h"
#include "TextLayout.h"
#include "Visibility.h"

namespace qvx::content {
namespace {

using T = ElementType;

// Gives the caller's result pointer as a reference, or fails with one message for a null one.
// Calls that take it before any other work leave the element and its caches untouched when the
// pointer is null.
template <class Out>
Out& Result(Out* out) {
  return Required(out, "null result pointer");
}

// The element, when it is of one of the kinds the call is for.
Element& Kinded(QVX_Element handle, std::initializer_list<T> kinds, const char* what) {
  Element& e = ElementOf(handle);
  for (T kind : kinds)
    if (e.type == kind) return e;
  // The article follows the first letter of the kind's name, so that a name starting with i reads
  // "an ... element has no path" and the others read "a ...".
  const char* name = ElementTypeName(e.type);
  throw Failure{std::string(name[0] == 'i' ? "an " : "a ") + name + " element has no " + what};
}

// Guards the setters: an infinity or a NaN stored in an element would spread through every matrix
// product and box computed from it. The message names the value itself, as in "coordinate -inf is
// not a finite number".
void RequireFinite(double value, const char* what) {
  if (!std::isfinite(value)) {
    throw Failure{std::string(what) + " " + (std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf") +
                  " is not a finite number"};
  }
}

// Makes the C interface's flag exactly 1 or 0, so callers may compare it with either.
QVX_Bool Flag(bool value) { return value ? 1 : 0; }

// ---- Images: the dictionary of an image XObject or of an inline image.

Node* InlineDict(Element& e) {
  // An inline image has its dictionary as an operand and not as an object, so a node is built from
  // it on the first request. The token kept in the element makes later calls give the same node
  // instead of publishing another.
  if (!e.made_inline_dict) e.made_inline_dict = token::From(Publish(MakeNode(*e.store, e.inline_image->dict)));
  return NodeOfToken(e.made_inline_dict);
}

// The one place where the two kinds of image part: an inline image answers with the node made from
// its operand, an XObject with its own node, looked up by token each time because the object may
// have gone since the element was read.
Node* ImageDict(Element& e) {
  if (e.type == T::InlineImage) return InlineDict(e);
  Node* image = NodeOfToken(e.object);
  if (!image) throw Failure{"the image's object is gone"};
  return image;
}

// Looks an image entry up by its full key and, for inline images only, by the abbreviation when
// the full key is absent. An inline image with both /Width and /W therefore answers with /Width,
// and an XObject's /W is ignored.
Node* ImageEntry(Element& e, const char* key, const char* abbreviation) {
  Node* dict = ImageDict(e);
  Node* value = dict::Get(dict, key);
  if (!value && e.type == T::InlineImage) value = dict::Get(dict, abbreviation);
  return value;
}

// Only the boolean true makes a mask; an absent entry or a value of another type counts as false.
// Colour space, bits and components all ask this first, since a mask's answers are fixed whatever
// its other entries say.
bool IsMask(Element& e) {
  Node* v = ImageEntry(e, "ImageMask", "IM");
  return v && v->type == NodeType::Bool && v->boolean;
}

// /Filter may be one name or an array of names, and JPXDecode counts at any place in the array.
// Such an image may leave out its colour space and bits, which is why the callers tell it apart
// from an image that merely lacks them.
bool IsJpx(Element& e) {
  Node* filter = ImageEntry(e, "Filter", "F");
  if (dict::Name(filter) == "JPXDecode") return true;
  if (dict::IsArray(filter))
    for (const auto& item : filter->items)
      if (dict::Name(item.get()) == "JPXDecode") return true;
  return false;
}

// The image's colour space in the colour-space model: the null space for an
// image mask; an inline image's abbreviations and resource names read as
// such. Failure for an image without one, or one that is no colour space.
color::SpacePtr ImageSpace(Element& e) {
  // Asked before /ColorSpace is looked up, so a mask that carries one anyway still gets the null
  // space.
  if (IsMask(e)) return color::NullSpace();
  Node* space = ImageEntry(e, "ColorSpace", "CS");
  if (!space) {
    if (IsJpx(e)) throw Failure{"a JPX image's colour space comes from its codestream, which this core does not read yet"};
    throw Failure{"the image has no /ColorSpace"};
  }
  const bool in_line = e.type == T::InlineImage;
  try {
    // The resources go along for inline images only, because their colour space may be a name
    // defined in the resources of the content around them. An XObject's entry is read without any.
    return color::Read(*space, in_line ? NodeOfToken(e.inline_image->resources) : nullptr, in_line);
  } catch (const Failure& failure) {
    // Rethrown with a prefix so that the message tells which object's colour space could not be
    // read.
    throw Failure{"the image's colour space: " + failure.what};
  }
}

// An absent or non-numeric entry gives 0 and no failure, so an image without /Width has width 0. A
// number must be whole and fit an int: 640.0 gives 640, while 640.5, -1 and a NaN (which is
// unequal to its own floor) are refused before the cast, where an out-of-range value would be
// undefined.
int Dimension(Element& e, const char* key, const char* abbreviation) {
  double v = 0;
  if (!dict::Number(ImageEntry(e, key, abbreviation), v)) return 0;
  if (v < 0 || v > std::numeric_limits<int>::max() || v != std::floor(v))
    throw Failure{std::string("the image's /") + key + " " + std::to_string(v) + " is no whole number from 0 to 2^31-1"};
  return static_cast<int>(v);
}

// A mask has 1 bit whatever its entry says. A JPX image that states its bits is answered from the
// entry and fails only without it; any other image without the entry gives 0, which makes its data
// size 0 as well.
int Bits(Element& e) {
  if (IsMask(e)) return 1;
  double v = 0;
  if (!dict::Number(ImageEntry(e, "BitsPerComponent", "BPC"), v)) {
    if (IsJpx(e)) throw Failure{"a JPX image's bits come from its codestream, which this core does not read yet"};
    return 0;
  }
  if (v != 1 && v != 2 && v != 4 && v != 8 && v != 16) throw Failure{"bits per component " + std::to_string(v) + " is none of 1, 2, 4, 8, 16"};
  return static_cast<int>(v);
}

// Differs from ImageSpace for an image without /ColorSpace: this gives 0 where ImageSpace fails,
// so the data size of such an image can still be asked for and comes out as 0.
int Components(Element& e) {
  if (IsMask(e)) return 1;
  if (!ImageEntry(e, "ColorSpace", "CS") && IsJpx(e))
    throw Failure{"a JPX image's components come from its codestream, which this core does not read yet"};
  if (!ImageEntry(e, "ColorSpace", "CS")) return 0;
  return ImageSpace(e)->components;
}

// An image as a stream the image code reads: an image XObject itself; an
// inline image as a stream of the element's own store holding its entries
// under their full keys and its data (its colour space is read apart, where
// its content names it).
Node& ImageStream(Element& e) {
  if (e.type == T::Image) return *ImageDict(e);
  // Built once and kept by token, so repeated pixel requests share one stream.
  if (!e.made_inline_stream) {
    static constexpr std::pair<const char*, const char*> kKeys[] = {
        {"Width", "W"},       {"Height", "H"},          {"BitsPerComponent", "BPC"}, {"ImageMask", "IM"},
        {"Decode", "D"},      {"DecodeParms", "DP"},    {"Filter", "F"},             {"Interpolate", "I"},
        {"Intent", "Intent"},
    };
    auto stream = NewNode(*e.store, NodeType::Stream);
    PutEntry(*stream, "Subtype", NewBytes(*e.store, NodeType::Name, "Image"));
    // Only entries that are present are carried over, each as a deep copy, since the new stream
    // owns its values while the originals stay in the inline dictionary. /ColorSpace is left out
    // on purpose: it may be a name that means something only with the content's resources, and
    // PixelsOf passes the resolved space separately.
    for (const auto& [key, abbreviation] : kKeys)
      if (Node* value = ImageEntry(e, key, abbreviation)) PutEntry(*stream, key, DeepCopy(*e.store, *value));
    // The data stay encoded as they stood in the content; the /Filter and /DecodeParms copied
    // above describe how to decode them.
    stream->bytes = e.inline_image->data;
    e.made_inline_stream = token::From(Publish(e.store->AddRoot(std::move(stream))));
  }
  Node* node = NodeOfToken(e.made_inline_stream);
  if (!node) throw Failure{"the inline image's data are gone"};
  return *node;
}

std::unique_ptr<filters::Filter> PixelsOf(QVX_Element handle, bool alpha, bool premultiply) {
  Element& e = Kinded(handle, {T::Image, T::InlineImage}, "pixels");
  Node& stream = ImageStream(e);
  // The space is resolved here for inline images that are not masks, because their made stream has
  // no /ColorSpace. For an XObject or a mask it stays null and the stream speaks for itself.
  color::SpacePtr space = e.type == T::InlineImage && !IsMask(e) ? ImageSpace(e) : nullptr;
  return filters::MemorySource(img::Pixels(stream, alpha, premultiply, std::move(space)));
}

// The size of the decoded samples, each row padded to whole bytes. An image 10 wide with 3
// components of 1 bit has 30 bits a row, so (30 + 7) / 8 = 4 bytes, and 5 rows take 20 bytes. A
// width, height, component count or bit count of 0 gives 0.
std::int64_t DataSize(Element& e) {
  const std::int64_t w = Dimension(e, "Width", "W"), h = Dimension(e, "Height", "H");
  const std::int64_t comps = Components(e), bits = Bits(e);
  const std::int64_t row_bits = w * comps * bits;  // below 2^31 * 32 * 16
  const std::int64_t row = (row_bits + 7) / 8;
  // Compares by division because row * h may overflow even 64 bits. A row of 0 is let through
  // first, which also keeps the division defined. When a single row is past 2^31-1 the quotient is
  // 0, so any height above 0 fails.
  if (row != 0 && h > std::numeric_limits<int>::max() / row) {
    char size[48];
    // The size is worked out in doubles for the message alone, since the integer product may not
    // fit.
    std::snprintf(size, sizeof size, "%.0f", static_cast<double>(row) * static_cast<double>(h));
    throw Failure{std::string("the image's data size ") + size + " bytes is past 2^31-1"};
  }
  return row * h;
}

// ---- Boxes

struct Box {
  // Tells an empty box from one that is a single point at the origin; the corners are all 0 until
  // a point is added.
  bool found = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  void Add(const Matrix& m, double x, double y) {
    double ox, oy;
    m.Apply(x, y, ox, oy);
    if (!found) {
      // The first point sets both corners. Starting from the zeros instead would stretch every box
      // to the origin.
      x1 = x2 = ox, y1 = y2 = oy;
      found = true;
      return;
    }
    x1 = std::min(x1, ox), x2 = std::max(x2, ox), y1 = std::min(y1, oy), y2 = std::max(y2, oy);
  }
  // All four corners are needed because the matrix may turn or skew the rectangle. The unit square
  // turned by 45 degrees sends (0,0) and (1,1) to (0,0) and (0,1.41), a box without width; the
  // other two corners bring in x from -0.71 to 0.71.
  void AddRect(const Matrix& m, double ax, double ay, double bx, double by) {
    Add(m, ax, ay), Add(m, bx, ay), Add(m, ax, by), Add(m, bx, by);
  }
};

// Accepts exactly four numbers, in any corner order, since the box takes minimum and maximum
// itself. On false, r may be partly filled and must not be used.
bool RectOf(Node* array, double r[4]) {
  if (!dict::IsArray(array) || array->items.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (!dict::Number(array->items[i].get(), r[i])) return false;
  return true;
}

// The element's extent after its transformation matrix. The box stays not found when there is
// nothing to measure: a path without points, a form or shading without a usable /BBox, or a kind
// that draws nothing here. Line width and clipping are not taken into account.
Box BoxOf(Element& e) {
  Box box;
  const Matrix& ctm = e.state->ctm;
  switch (e.type) {
    case T::Path: {
      std::size_t at = 0;
      for (std::uint8_t op : e.ops) {
        // How many numbers each operator takes from pts: 2 for moveto and lineto, 6 or 4 for the
        // curves, 4 for a rectangle, none for closepath. It must agree with the operator codes
        // QVX_ElementSetPathTypes accepts.
        const std::size_t need = op == 1 || op == 2 ? 2 : op == 3 ? 6 : op == 4 ? 4 : op == 5 ? 4 : 0;
        // Operators and coordinates are set by separate calls and may disagree in number. Reading
        // stops at the first operator short of coordinates, and the box of those before it is
        // kept.
        if (at + need > e.pts.size()) break;
        if (op == 5) {
          // A rectangle is stored as a corner with width and height, so the opposite corner is a
          // sum: 10 20 30 40 spans (10,20) to (40,60). A negative width or height works too.
          box.AddRect(ctm, e.pts[at], e.pts[at + 1], e.pts[at] + e.pts[at + 2], e.pts[at + 1] + e.pts[at + 3]);
        } else {
          // Curve control points count like end points. The curve lies within their hull, so the
          // box surely holds it but may be larger than the curve.
          for (std::size_t i = 0; i + 1 < need; i += 2) box.Add(ctm, e.pts[at + i], e.pts[at + i + 1]);
        }
        at += need;
      }
      break;
    }
    case T::Image:
    case T::InlineImage:
      // An image is painted into the unit square of its user space, so the matrix alone gives its
      // place and size; its width and height in samples play no part.
      box.AddRect(ctm, 0, 0, 1, 1);
      break;
    case T::Form: {
      Node* form = NodeOfToken(e.object);
      double r[4];
      if (!RectOf(dict::Get(form, "BBox"), r)) break;
      Matrix m;
      // Used only as an array of six numbers; otherwise m keeps its default value.
      if (Node* array = dict::Get(form, "Matrix"); dict::IsArray(array) && array->items.size() == 6) {
        double v[6];
        bool ok = true;
        for (std::size_t i = 0; i < 6; ++i) ok = ok && dict::Number(array->items[i].get(), v[i]);
        if (ok) m = {v[0], v[1], v[2], v[3], v[4], v[5]};
      }
      // The form's matrix applies first and the element's second; the other order would misplace
      // any form whose /Matrix is not the identity.
      box.AddRect(m.Times(ctm), r[0], r[1], r[2], r[3]);
      break;
    }
    case T::Shading: {
      double r[4];
      if (RectOf(dict::Get(NodeOfToken(e.object), "BBox"), r)) box.AddRect(ctm, r[0], r[1], r[2], r[3]);
      break;
    }
    case T::Text: {
      const GraphicsState& s = *e.state;
      // The position adjustment is included here, so the box starts where the glyphs do. The last
      // argument is false because only the ends of the run are used; the callers that go through
      // run.glyphs pass true.
      const RunLayout run = Layout(s, e.text, e.pos_adjustment, false);
      const Matrix m = e.text_matrix.Times(ctm);
      const fonts::FontDict* font = s.font.get();
      // Without a font both are 0, which leaves a horizontal run a box of no height at the text
      // rise.
      const double ascent = font ? font->ascent : 0, descent = font ? font->descent : 0;
      if (run.vertical) {
        // Vertical writing takes half the font size on either side of the line: size 12 gives x
        // from -6 to 6.
        box.AddRect(m, -s.font_size / 2, run.start_y, s.font_size / 2, run.end_y);
      } else {
        // Ascent and descent are in thousandths of the font size: ascent 800 and descent -200 at
        // size 10 with no rise give y from -2 to 8. The rise moves both edges alike.
        box.AddRect(m, run.start_x, descent / 1000 * s.font_size + s.text_rise, run.end_x,
                    ascent / 1000 * s.font_size + s.text_rise);
      }
      break;
    }
    default:
      break;
  }
  return box;
}

// Where a walk over marked content starts: a marked-content element starts with its own frame, any
// other with the frame it stands in. Following outer from there goes from the innermost level
// outwards.
std::shared_ptr<const MarkedFrame> ChainOf(const Element& e) { return e.marked ? e.marked : e.enclosing; }

// Turns an operand into an object that can be handed out, once per element: made is the element's
// own slot for the token, so asking again gives the same object. Each kind of operand needs a slot
// of its own.
Node& Publishable(Element& e, std::uint64_t& made, const Operand& operand) {
  if (!made) made = token::From(Publish(MakeNode(*e.store, operand)));
  Node* node = NodeOfToken(made);
  if (!node) throw Failure{"the element's object is gone"};
  return *node;
}

// An /OC entry or property list that makes content optional: a group or a
// membership dictionary (any other dictionary does not).
bool IsOptionalContent(Node* oc) {
  const std::string_view type = dict::Name(dict::Get(oc, "Type"));
  return type == "OCG" || type == "OCMD";
}

// Elements keep tokens instead of pointers to objects, and a token stops resolving once its
// document is closed. Use the reference at once and do not store it.
Node& LiveNode(std::uint64_t token, const char* what) {
  Node* node = NodeOfToken(token);
  if (!node) throw Failure{std::string(what) + " is gone (its document was closed)"};
  return *node;
}

// Visible through the element's context: every level of optional content
// around it visible (its own /OC as an image or form, the /OC marked
// content it stands in, the /OC of the forms opened around it); content in
// none as the context draws non-optional content. The context is asked
// now, by its states as they are now.
bool VisibleInContext(Element& e) {
  bool optional = false;
  // A dictionary that is not optional content hides nothing, and leaves optional false so that it
  // does not count as a level either.
  auto visible = [&](Node& oc) {
    if (!IsOptionalContent(&oc)) return true;
    optional = true;
    return forms::IsVisible(e.context, oc);
  };
  // The element's own /OC is checked first, then the marked content around it, then the forms; the
  // first hidden level settles the answer.
  if (e.type == T::Image || e.type == T::Form)
    if (Node* oc = dict::Get(&LiveNode(e.object, "the element's object"), "OC"); oc && !visible(*oc)) return false;
  for (auto frame = ChainOf(e); frame; frame = frame->outer)
    if (frame->tag == "OC" && frame->property_object &&
        !visible(LiveNode(frame->property_object, "the marked content's property list")))
      return false;
  for (auto level = e.oc_around; level; level = level->outer)
    if (!visible(LiveNode(level->oc, "a form's optional content"))) return false;
  // Reached only when no level is hidden. With at least one optional level the element is visible;
  // with none, the context's setting for non-optional content decides.
  return optional || forms::DrawsNonOptional(e.context);
}

}  // namespace

// Unlike QVX_ElementIsOCVisible, this does not look whether the element has a context, so the
// caller must have settled that.
bool ShownByOptionalContent(Element& element) { return VisibleInContext(element); }
Node& ImageStreamOf(Element& element) { return ImageStream(element); }
color::SpacePtr InlineImageSpace(Element& element) { return ImageSpace(element); }

// The box in the C interface's plain rectangle. When the result is false the corners are all 0 and
// mean nothing.
bool ElementBox(Element& element, QVX_rect& box) {
  const Box found = BoxOf(element);
  box.x1 = found.x1, box.y1 = found.y1, box.x2 = found.x2, box.y2 = found.y2;
  // The rectangle is only a value here, with no rectangle object behind it.
  box.mp_rect = nullptr;
  return found.found;
}

}  // namespace qvx::content

using namespace qvx;
using namespace qvx::content;

extern "C" {

// As in the calls below, the work is done in the lambda given to Call, whose result is returned;
// errors are thrown there as Failure.
QVX_exception_ QVX_ElementGetType(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] { Result(result) = static_cast<int>(ElementOf(e).type); });
}

QVX_exception_ QVX_ElementGetGState(QVX_Element e, QVX_GState* result) {
  return Call(__func__, {}, [&] {
    QVX_GState& out = Result(result);
    Element& element = ElementOf(e);
    if (!element.gstate) {
      // Interned on the first request and remembered in the element, so each later call gives the
      // same handle. The view holds the element's token, not a copy of the state, and so is bound
      // to this element.
      element.gstate = Registry::Instance().Intern(Kind::GState, &element, 0, [&] {
        auto view = std::make_unique<GStateView>();
        view->element = element.token;
        return view;
      });
    }
    out = token::To<QVX_GState>(element.gstate);
  });
}

QVX_exception_ QVX_ElementGetCTM(QVX_Element e, QVX_Matrix2D* result) {
  return Call(__func__, {}, [&] { Result(result) = ElementOf(e).state->ctm.Plain(); });
}

QVX_exception_ QVX_ElementGetBBox(QVX_Element e, QVX_Rect* result, QVX_Bool* found) {
  return Call(__func__, {}, [&] {
    QVX_Rect& out = Result(result);
    QVX_Bool& flag = Result(found);
    // Both result pointers are checked before anything is measured. A rectangle of zeros is also
    // written when there is no box, so callers must read the flag.
    const Box box = BoxOf(ElementOf(e));
    out.x1 = box.x1, out.y1 = box.y1, out.x2 = box.x2, out.y2 = box.y2;
    flag = Flag(box.found);
  });
}

QVX_exception_ QVX_ElementGetStructMCID(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    // -1 means no marked-content id around the element, since 0 is a valid id.
    out = -1;
    for (auto frame = ChainOf(ElementOf(e)); frame; frame = frame->outer)
      if (frame->mcid >= 0) {
        out = frame->mcid;
        return;
      }
  });
}

QVX_exception_ QVX_ElementIsOCVisible(QVX_Element e, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    Element& element = ElementOf(e);
    out = Flag(!element.context || VisibleInContext(element));  // without a context everything is visible
  });
}

QVX_exception_ QVX_ElementGetParentStructElement(QVX_Element e, QVX_SElement* result) {
  return Call(__func__, {}, [&] {
    QVX_SElement& out = Result(result);
    // Set to the empty element first, which is what the caller gets when no frame has an id or the
    // frame with the id has no owner.
    out = QVX_SElement{};
    for (auto frame = ChainOf(ElementOf(e)); frame; frame = frame->outer)
      if (frame->mcid >= 0) {
        // The innermost MCID, under the /StructParents of the content it is in.
        if (frame->owner) out = forms::MarkedContentParent(LiveNode(frame->owner, "the content's page or form"), frame->mcid);
        return;
      }
  });
}

// Makes the getter for one flag of a path element. The setters below are made the same way and
// take any nonzero value as true. The flags are independent of each other: setting fill does not
// change stroke or the winding rule.
#define QVX_PATH_FLAG(Name, member)                                                         \
  QVX_exception_ QVX_Element##Name(QVX_Element e, QVX_Bool* result) {                      \
    return Call(__func__, {}, [&] { Result(result) = Flag(Kinded(e, {T::Path}, "path flags").member); }); \
  }
QVX_PATH_FLAG(IsClippingPath, clip)
QVX_PATH_FLAG(IsStroked, stroke)
QVX_PATH_FLAG(IsFilled, fill)
QVX_PATH_FLAG(IsWindingFill, winding_fill)
QVX_PATH_FLAG(IsClipWindingFill, clip_winding)
#undef QVX_PATH_FLAG

#define QVX_PATH_SET(Name, member)                                                          \
  QVX_exception_ QVX_Element##Name(QVX_Element e, QVX_Bool flag) {                         \
    return Call(__func__, {}, [&] { Kinded(e, {T::Path}, "path flags").member = flag != 0; }); \
  }
QVX_PATH_SET(SetPathClip, clip)
QVX_PATH_SET(SetPathStroke, stroke)
QVX_PATH_SET(SetPathFill, fill)
QVX_PATH_SET(SetWindingFill, winding_fill)
QVX_PATH_SET(SetClipWindingFill, clip_winding)
#undef QVX_PATH_SET

QVX_exception_ QVX_ElementGetPathTypesCount(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] { Result(result) = static_cast<int>(Kinded(e, {T::Path}, "path").ops.size()); });
}

QVX_exception_ QVX_ElementGetPathTypes(QVX_Element e, const QVX_UChar** result) {
  return Call(__func__, {}, [&] {
    const auto& ops = Kinded(e, {T::Path}, "path").ops;
    // Points into the element's own storage, so it holds only until the operators are set again or
    // the element goes or is reused. An empty path gives null.
    Result(result) = ops.empty() ? nullptr : ops.data();
  });
}

QVX_exception_ QVX_ElementGetPathPointCount(QVX_Element e, int* result) {
  // Counts numbers, not points: a moveto and a lineto give 4, and a rectangle also gives 4.
  return Call(__func__, {}, [&] { Result(result) = static_cast<int>(Kinded(e, {T::Path}, "path").pts.size()); });
}

QVX_exception_ QVX_ElementGetPathPoints(QVX_Element e, const double** result) {
  return Call(__func__, {}, [&] {
    const auto& pts = Kinded(e, {T::Path}, "path").pts;
    // Borrowed from the element in the same way as the operators, and null when there are no
    // coordinates.
    Result(result) = pts.empty() ? nullptr : pts.data();
  });
}

QVX_exception_ QVX_ElementSetPathTypes(QVX_Element e, const QVX_UChar* types, int count) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Path}, "path");
    if (count < 0) throw Failure{"negative count " + std::to_string(count)};
    if (count > 0 && !types) throw Failure{"null operators"};
    // Every operator is checked before the old ones are replaced, so a refused call leaves the
    // path as it was. Whether the coordinates suffice is not checked here, because they arrive by
    // another call, in either order.
    for (int i = 0; i < count; ++i)
      if (types[i] < 1 || types[i] > 6)
        throw Failure{"path operator " + std::to_string(types[i]) + " at " + std::to_string(i) +
                      " is none of 1 (moveto) to 6 (closepath)"};
    element.ops.assign(types, types + count);
  });
}

QVX_exception_ QVX_ElementSetPathPoints(QVX_Element e, const double* points, int count) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Path}, "path");
    if (count < 0) throw Failure{"negative count " + std::to_string(count)};
    if (count > 0 && !points) throw Failure{"null coordinates"};
    for (int i = 0; i < count; ++i) RequireFinite(points[i], "coordinate");
    // Replaces all coordinates, and only after each has proved finite. A count of 0, with which
    // null is allowed, clears them.
    element.pts.assign(points, points + count);
  });
}

QVX_exception_ QVX_ElementGetXObject(QVX_Element e, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Image, T::Form}, "XObject");
    Node* node = NodeOfToken(element.object);
    if (!node) throw Failure{"the element's object is gone"};
    Result(result) = Publish(*node);
  });
}

QVX_exception_ QVX_ElementGetImageData(QVX_Element e, QVX_Filter* result) {
  return Call(__func__, {}, [&] {
    QVX_Filter& out = Result(result);
    Element& element = Kinded(e, {T::Image, T::InlineImage}, "image data");
    // Worked out before the decoders are set up, so an image with a size that is unusable or too
    // large fails here instead of when the data are read.
    const std::int64_t size = DataSize(element);
    std::unique_ptr<filters::Filter> chain;
    if (element.type == T::Image) {
      Node* image = ImageDict(element);
      auto entry = [&](const char* key) -> const Node* {
        auto found = image->entries.find(std::string_view(key));
        return found == image->entries.end() ? nullptr : found->second.value.get();
      };
      chain = filters::DecoderChain(entry("Filter"), entry("DecodeParms"), filters::MemorySource(image->bytes));
    } else {
      // An inline image's filter and parameters may stand under abbreviated keys, which is why
      // they go through ImageEntry while an XObject's are looked up directly.
      chain = filters::DecoderChain(ImageEntry(element, "Filter", "F"), ImageEntry(element, "DecodeParms", "DP"),
                                    filters::MemorySource(element.inline_image->data));
    }
    // The length given is that of the decoded samples, not of the encoded bytes the chain starts
    // from.
    chain->SetStreamLength(static_cast<std::uint64_t>(size));
    out = filters::Give(std::move(chain));
  });
}

QVX_exception_ QVX_ElementGetImageDataSize(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] {
    // The cast cannot lose anything: DataSize has already refused whatever is past 2^31-1.
    Result(result) = static_cast<int>(DataSize(Kinded(e, {T::Image, T::InlineImage}, "image data")));
  });
}

QVX_exception_ QVX_ElementGetImageWidth(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] { Result(result) = Dimension(Kinded(e, {T::Image, T::InlineImage}, "image width"), "Width", "W"); });
}

QVX_exception_ QVX_ElementGetImageHeight(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] { Result(result) = Dimension(Kinded(e, {T::Image, T::InlineImage}, "image height"), "Height", "H"); });
}

QVX_exception_ QVX_ElementGetDecodeArray(QVX_Element e, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    Node* decode = ImageEntry(Kinded(e, {T::Image, T::InlineImage}, "decode array"), "Decode", "D");
    // A missing array gives null and no failure; no default for the colour space is made up.
    Result(result) = decode ? Publish(*decode) : nullptr;
  });
}

QVX_exception_ QVX_ElementGetBitsPerComponent(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] { Result(result) = Bits(Kinded(e, {T::Image, T::InlineImage}, "bits per component")); });
}

QVX_exception_ QVX_ElementGetComponentNum(QVX_Element e, int* result) {
  return Call(__func__, {}, [&] { Result(result) = Components(Kinded(e, {T::Image, T::InlineImage}, "components")); });
}

QVX_exception_ QVX_ElementIsImageMask(QVX_Element e, QVX_Bool* result) {
  return Call(__func__, {}, [&] { Result(result) = Flag(IsMask(Kinded(e, {T::Image, T::InlineImage}, "image mask flag"))); });
}

QVX_exception_ QVX_ElementIsImageInterpolate(QVX_Element e, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    Node* v = ImageEntry(Kinded(e, {T::Image, T::InlineImage}, "interpolation flag"), "Interpolate", "I");
    Result(result) = Flag(v && v->type == NodeType::Bool && v->boolean);
  });
}

QVX_exception_ QVX_ElementGetMask(QVX_Element e, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Image, T::InlineImage}, "mask");
    // An inline image always gives null, even when its dictionary has such an entry.
    Node* mask = element.type == T::Image ? dict::Get(ImageDict(element), "Mask") : nullptr;
    Result(result) = mask ? Publish(*mask) : nullptr;
  });
}

QVX_exception_ QVX_ElementGetImageRenderingIntent(QVX_Element e, QVX_UInt32* result) {
  return Call(__func__, {}, [&] {
    // The key has no abbreviation, so the same name is passed twice.
    Node* intent = ImageEntry(Kinded(e, {T::Image, T::InlineImage}, "rendering intent"), "Intent", "Intent");
    Result(result) = static_cast<QVX_UInt32>(IntentOf(dict::Name(intent)));
  });
}

QVX_exception_ QVX_ElementGetTextString(QVX_Element e, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Result(result);
    Element& element = Kinded(e, {T::Text}, "text");
    // Only the glyphs' codes matter here, so the position adjustment is passed as 0.
    const RunLayout run = Layout(*element.state, element.text, 0, true);
    std::u16string text, unit;
    const fonts::FontDict* font = element.state->font.get();
    for (const GlyphPlace& g : run.glyphs) {
      // One code may give several UTF-16 units, as a ligature does, so the text can be longer than
      // the run has glyphs. Without a font the codes cannot be read, and each becomes U+FFFD.
      if (font) font->Unicode(g.code, unit);
      else unit.assign(1, u'\uFFFD');
      text += unit;
    }
    out = NewString(std::move(text));
  });
}

QVX_exception_ QVX_ElementGetTextMatrix(QVX_Element e, QVX_Matrix2D* result) {
  return Call(__func__, {}, [&] { Result(result) = Kinded(e, {T::Text}, "text matrix").text_matrix.Plain(); });
}

QVX_exception_ QVX_ElementGetCharIterator(QVX_Element e, QVX_Iterator* result) {
  return Call(__func__, {}, [&] {
    QVX_Iterator& out = Result(result);
    Element& element = Kinded(e, {T::Text}, "characters");
    // The records point into the text bytes, so these are copied into a shared string that is
    // handed to the iterator with the records. Setting the element's text anew then leaves the
    // iterator's pointers valid.
    auto bytes = std::make_shared<const std::string>(element.text);
    const RunLayout run = Layout(*element.state, *bytes, element.pos_adjustment, true);
    std::vector<QVX_chardata> records;
    records.reserve(run.glyphs.size());
    const auto* base = reinterpret_cast<const QVX_UChar*>(bytes->data());
    // Each record gives the code, its position and the bytes it came from: with two-byte codes the
    // second glyph points at offset 2 with length 2.
    for (const GlyphPlace& g : run.glyphs) records.push_back({g.code, g.x, g.y, base + g.offset, g.length});
    out = NewRecordIterator(records.data(), sizeof(QVX_chardata), records.size(), 0, bytes);
  });
}

QVX_exception_ QVX_ElementGetTextLength(QVX_Element e, double* result) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Text}, "text length");
    // The length leaves out the position adjustment, unlike the box and the character positions,
    // and is measured before the text matrix applies.
    const RunLayout run = Layout(*element.state, element.text, 0, false);
    Result(result) = run.vertical ? run.end_y : run.end_x;
  });
}

QVX_exception_ QVX_ElementGetPosAdjustment(QVX_Element e, double* result) {
  return Call(__func__, {}, [&] { Result(result) = Kinded(e, {T::Text}, "position adjustment").pos_adjustment; });
}

QVX_exception_ QVX_ElementGetNewTextLineOffset(QVX_Element e, double* x, double* y) {
  return Call(__func__, {}, [&] {
    double& ox = Result(x);
    double& oy = Result(y);
    Element& element = Kinded(e, {T::TextNewLine}, "new-line offset");
    ox = element.line_dx, oy = element.line_dy;
  });
}

QVX_exception_ QVX_ElementHasTextMatrix(QVX_Element e, QVX_Bool* result) {
  return Call(__func__, {}, [&] { Result(result) = Flag(Kinded(e, {T::Text}, "text matrix").has_text_matrix); });
}

QVX_exception_ QVX_ElementSetTextData(QVX_Element e, const QVX_UChar* data, int length) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Text}, "text");
    if (length < 0) throw Failure{"negative length " + std::to_string(length)};
    if (length > 0 && !data) throw Failure{"null text bytes"};
    // The length alone ends the text, since character codes may contain zero bytes. Null is
    // allowed with length 0, and the empty literal then gives assign a valid pointer.
    element.text.assign(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const QVX_UChar*>("")),
                        static_cast<std::size_t>(length));
  });
}

QVX_exception_ QVX_ElementSetTextMatrix(QVX_Element e, const QVX_Matrix2D* matrix) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Text}, "text matrix");
    const QVX_Matrix2D& m = Required(matrix, "null matrix");
    // All six entries are checked before any is stored, so a refused matrix leaves the old one
    // whole.
    for (double v : {m.m_a, m.m_b, m.m_c, m.m_d, m.m_h, m.m_v}) RequireFinite(v, "text matrix entry");
    element.text_matrix = Matrix::Of(m);
    // Marks the matrix as set explicitly; QVX_ElementHasTextMatrix reports this flag.
    element.has_text_matrix = true;
  });
}

QVX_exception_ QVX_ElementSetTextMatrixEntries(QVX_Element e, double a, double b, double c, double d, double h,
                                               double v) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Text}, "text matrix");
    // The same checks and effect as the call taking a matrix, with h and v as the translation.
    for (double x : {a, b, c, d, h, v}) RequireFinite(x, "text matrix entry");
    element.text_matrix = Matrix{a, b, c, d, h, v};
    element.has_text_matrix = true;
  });
}

QVX_exception_ QVX_ElementSetPosAdjustment(QVX_Element e, double adjustment) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::Text}, "position adjustment");
    RequireFinite(adjustment, "position adjustment");
    element.pos_adjustment = adjustment;
  });
}

QVX_exception_ QVX_ElementUpdateTextMetrics(QVX_Element e) {
  // Metrics are computed when asked: nothing to bring up to date.
  return Call(__func__, {}, [&] { Kinded(e, {T::Text}, "text metrics"); });
}

QVX_exception_ QVX_ElementSetNewTextLineOffset(QVX_Element e, double dx, double dy) {
  return Call(__func__, {}, [&] {
    Element& element = Kinded(e, {T::TextNewLine}, "new-line offset");
    // Both offsets are checked before either is stored, so a failure cannot leave half a change.
    RequireFinite(dx, "offset");
    RequireFinite(dy, "offset");
    element.line_dx = dx, element.line_dy = dy;
  });
}

QVX_exception_ QVX_ElementGetTextData(QVX_Element e, const QVX_UChar** result) {
  return Call(__func__, {}, [&] {
    const std::string& text = Kinded(e, {T::Text}, "text").text;
    // Borrowed from the element until its text changes. The bytes may contain zeros, so take the
    // length from QVX_ElementGetTextDataSize. Unlike the path getters, this is not null when
    // empty.
    Result(result) = reinterpret_cast<const QVX_UChar*>(text.data());
  });
}

QVX_exception_ QVX_ElementGetTextDataSize(QVX_Element e, QVX_UInt32* result) {
  return Call(__func__, {}, [&] { Result(result) = static_cast<QVX_UInt32>(Kinded(e, {T::Text}, "text").text.size()); });
}

QVX_exception_ QVX_ElementGetImageColorSpace(QVX_Element e, QVX_ColorSpace* result) {
  return Call(__func__, {}, [&] {
    QVX_ColorSpace& out = Result(result);
    // A mask gives a handle to the null space and not a failure.
    out = gfx::NewSpace(ImageSpace(Kinded(e, {T::Image, T::InlineImage}, "image colour space")));
  });
}

QVX_exception_ QVX_ElementGetShading(QVX_Element e, QVX_Shading* result) {
  return Call(__func__, {}, [&] {
    QVX_Shading& out = Result(result);
    Node* node = NodeOfToken(Kinded(e, {T::Shading}, "shading").object);
    if (!node) throw Failure{"the element's object is gone"};
    // The shading is read from its object at each call, so every call makes a new handle.
    out = gfx::NewShadingHandle(shade::Read(*node));
  });
}

QVX_exception_ QVX_FilterCreateImage2RGBFromElement(QVX_Element element, QVX_Filter* result) {
  return Call(__func__, {}, [&] {
    QVX_Filter& out = Result(result);
    out = filters::Give(PixelsOf(element, false, false));
  });
}

QVX_exception_ QVX_FilterCreateImage2RGBAFromElement(QVX_Element element, QVX_Bool premultiply, QVX_Filter* result) {
  return Call(__func__, {}, [&] {
    QVX_Filter& out = Result(result);
    // Premultiplying matters only with alpha, which is why the RGB call above passes false for
    // both.
    out = filters::Give(PixelsOf(element, true, premultiply != 0));
  });
}

QVX_exception_ QVX_ElementGetMCPropertyDict(QVX_Element e, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Result(result);
    Element& element = Kinded(e, {T::MarkedContentBegin, T::MarkedContentEnd, T::MarkedContentPoint},
                              "marked-content property list");
    out = nullptr;
    // A property list written in place comes first and is made an object once, in its own slot.
    // One named through the resources is already an object and is published itself. With neither,
    // as for a tag alone, the result stays null.
    if (element.marked->properties) out = Publish(Publishable(element, element.made_properties, *element.marked->properties));
    else if (Node* named = NodeOfToken(element.marked->property_object)) out = Publish(*named);
  });
}

QVX_exception_ QVX_ElementGetMCTag(QVX_Element e, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Result(result);
    Element& element = Kinded(e, {T::MarkedContentBegin, T::MarkedContentEnd, T::MarkedContentPoint},
                              "marked-content tag");
    // The frame keeps the tag as plain text, so it is wrapped in a name operand before being
    // published. The slot made_tag keeps the object, so later calls return the first one.
    Operand tag;
    tag.type = Operand::Type::Name;
    tag.bytes = element.marked->tag;
    out = Publish(Publishable(element, element.made_tag, tag));
  });
}

}  // extern "C"
