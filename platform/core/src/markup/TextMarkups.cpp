// Text markup (highlights, underlines, squiggles, strike-outs) and
// redactions: their quadrilaterals and the redaction's overlay (QVX_annots.h
// states the rules); the highlights the text calls make from found text.
#include <algorithm>
#include <climits>
#include <cmath>

#include "Annots.h"
#include "Call.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Strings.h"

namespace qvx::annot {
namespace {

// A negative int would turn into a huge std::size_t in the cast, -1 becoming the largest value, so
// the sign is checked while it still shows. The upper end is not looked at here: the index goes on
// to QuadAt or SetQuad as it is.
std::size_t Index(int index) {
  if (index < 0) throw Failure{"negative quadrilateral index " + std::to_string(index)};
  return static_cast<std::size_t>(index);
}

// Text markups and redactions share this body and the two below. The public function passes its
// own __func__ as `call`, so qvx::Call gets the public name and not this helper's, and `family`
// tells AnnotNode which annotations the call is meant for.
QVX_exception_ QuadCountCall(const char* call, QVX_Annot annot, Family family, int* result) {
  return qvx::Call(call, {}, [&] {
    int& out = objcalls::Out(result);
    const std::size_t count = QuadCount(AnnotNode(annot, family));
    // The count is a std::size_t and the C interface has an int; a count above INT_MAX is reported
    // as INT_MAX instead of wrapping to a negative number.
    out = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
  });
}

QVX_exception_ GetQuadCall(const char* call, QVX_Annot annot, Family family, int index, QVX_QuadPoint* result) {
  return qvx::Call(call, {}, [&] {
    QVX_QuadPoint& out = objcalls::Out(result);
    Node& node = AnnotNode(annot, family);
    out = QuadAt(node, Index(index));
  });
}

QVX_exception_ SetQuadCall(const char* call, QVX_Annot annot, Family family, int index, const QVX_QuadPoint* quad) {
  return qvx::Call(call, {}, [&] {
    Node& node = AnnotNode(annot, family);
    SetQuad(node, Index(index), Required(quad, "null quadrilateral"));
  });
}

// The `type` alone tells the creating calls apart. No page is given, so the new annotation belongs
// to the document but is not put on a page here; AddHighlight does that step itself with Insert.
QVX_exception_ CreateCall(const char* call, QVX_SDFDoc doc, int type, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(call, {}, [&] {
    QVX_Annot& out = objcalls::Out(result);
    out = AnnotView(NewAnnot(DocumentFor(doc), type, Required(pos, "null rectangle")));
  });
}

Node& Redaction(QVX_Annot annot) { return AnnotNode(annot, Family::kRedact); }

}  // namespace

// Works in two passes. The first checks every corner and gathers the bounding rectangle; only then
// is the annotation made and filled. A bad corner in the last quadrilateral therefore throws
// before NewAnnot has touched the document.
Node& AddHighlight(Node& page, const QVX_QuadPoint* quads, std::size_t count) {
  if (count == 0 || quads == nullptr) throw Failure{"a highlight needs at least one quadrilateral"};
  // The hull starts inside out, so that the first corner replaces all four sides. Corners (10,20),
  // (110,20), (10,32) and (110,32) give x1 = 10, y1 = 20, x2 = 110 and y2 = 32. The check for an
  // empty list above is what keeps the infinities from reaching NewAnnot.
  QVX_Rect hull{INFINITY, INFINITY, -INFINITY, -INFINITY, nullptr};
  for (std::size_t i = 0; i < count; ++i) {
    const QVX_QuadPoint& q = quads[i];
    const double x[4] = {q.p1x, q.p2x, q.p3x, q.p4x}, y[4] = {q.p1y, q.p2y, q.p3y, q.p4y};
    for (int k = 0; k < 4; ++k) {
      // std::min and std::max compare false with a NaN and would keep the old side without a word,
      // while an infinity would end up in the rectangle. Both are refused here.
      if (!std::isfinite(x[k]) || !std::isfinite(y[k]))
        throw Failure{"quadrilateral " + std::to_string(i) + " has a corner that is not finite"};
      hull.x1 = std::min(hull.x1, x[k]), hull.x2 = std::max(hull.x2, x[k]);
      hull.y1 = std::min(hull.y1, y[k]), hull.y2 = std::max(hull.y2, y[k]);
    }
  }
  Node& dict = NewAnnot(DocumentOfNode(page), kHighlight, hull);
  // Must come before the loop: SetQuad then fills from index 0 upwards, and no quadrilateral
  // beyond `count` can be left over from the new annotation's own entry.
  EraseEntry(dict, "QuadPoints");
  for (std::size_t i = 0; i < count; ++i) SetQuad(dict, i, quads[i]);
  auto yellow = NewNode(*dict.store, NodeType::Array);
  // Three components make /C an RGB colour: full red, full green and no blue.
  for (double c : {1.0, 1.0, 0.0}) {
    auto number = NewNumber(*dict.store, c, true);
    // The parent link is set by hand, as the number goes straight into `items`. The pointer stays
    // right when `yellow` is moved into the dictionary below, because only the owning pointer
    // moves and not the node.
    number->parent = yellow.get();
    yellow->items.push_back(std::move(number));
  }
  PutEntry(dict, "C", std::move(yellow));
  // Comes last, so the page receives an annotation whose quadrilaterals and colour are already in
  // place.
  Insert(page, kEnd, dict);
  return dict;
}

}  // namespace qvx::annot

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using qvx::annot::Family;
using namespace qvx::objcalls;
namespace annot = qvx::annot;

extern "C" {

// ---- Text markup ----

QVX_exception_ QVX_TextMarkupAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  // The CreateFromObj calls make no annotation; they bind a handle to an object that exists
  // already. Bind gets the object alone, and a Family is first named when a quadrilateral or
  // overlay call uses the handle.
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_TextMarkupAnnotGetQuadPointCount(QVX_Annot annot, int* result) {
  return annot::QuadCountCall(__func__, annot, Family::kTextMarkup, result);
}

QVX_exception_ QVX_TextMarkupAnnotGetQuadPoint(QVX_Annot annot, int index, QVX_QuadPoint* result) {
  return annot::GetQuadCall(__func__, annot, Family::kTextMarkup, index, result);
}

QVX_exception_ QVX_TextMarkupAnnotSetQuadPoint(QVX_Annot annot, int index, const QVX_QuadPoint* quad) {
  return annot::SetQuadCall(__func__, annot, Family::kTextMarkup, index, quad);
}

QVX_exception_ QVX_HighlightAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_HighlightAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return annot::CreateCall(__func__, doc, annot::kHighlight, pos, result);
}

QVX_exception_ QVX_UnderlineAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_UnderlineAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return annot::CreateCall(__func__, doc, annot::kUnderline, pos, result);
}

QVX_exception_ QVX_SquigglyAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_SquigglyAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return annot::CreateCall(__func__, doc, annot::kSquiggly, pos, result);
}

QVX_exception_ QVX_StrikeOutAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_StrikeOutAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return annot::CreateCall(__func__, doc, annot::kStrikeOut, pos, result);
}

// ---- Redactions ----

QVX_exception_ QVX_RedactionAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_RedactionAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return annot::CreateCall(__func__, doc, annot::kRedact, pos, result);
}

QVX_exception_ QVX_RedactionAnnotGetQuadPointCount(QVX_Annot annot, int* result) {
  return annot::QuadCountCall(__func__, annot, Family::kRedact, result);
}

QVX_exception_ QVX_RedactionAnnotGetQuadPoint(QVX_Annot annot, int index, QVX_QuadPoint* result) {
  return annot::GetQuadCall(__func__, annot, Family::kRedact, index, result);
}

QVX_exception_ QVX_RedactionAnnotSetQuadPoint(QVX_Annot annot, int index, const QVX_QuadPoint* quad) {
  return annot::SetQuadCall(__func__, annot, Family::kRedact, index, quad);
}

QVX_exception_ QVX_RedactionAnnotGetAppFormXO(QVX_Annot annot, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* form = annot::Entry(annot::Redaction(annot), "RO");
    // A missing /RO and one that is not a stream both give a null object, not an error.
    out = form && form->type == NodeType::Stream ? qvx::Publish(*form) : nullptr;
  });
}

QVX_exception_ QVX_RedactionAnnotSetAppFormXO(QVX_Annot annot, QVX_Obj form) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Redaction(annot);
    // A null form is the way to remove the overlay appearance.
    if (form == nullptr) {
      qvx::EraseEntry(node, "RO");
      return;
    }
    Node& stream = Of(form);
    if (stream.type != NodeType::Stream) throw Failure{"the overlay appearance is not a stream (a form XObject)"};
    annot::SameDocument(node, stream, "the overlay appearance");
    // Number 0 marks a stream without an object number. The entry written below is only a
    // reference, which needs a number to point at; the stream itself stays where it is.
    if (stream.number == 0) throw Failure{"the overlay appearance is not an indirect object"};
    qvx::PutEntry(node, "RO", annot::ReferenceTo(stream));
  });
}

QVX_exception_ QVX_RedactionAnnotGetOverlayText(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(annot::Redaction(annot), "OverlayText"));
  });
}

QVX_exception_ QVX_RedactionAnnotSetOverlayText(QVX_Annot annot, QVX_UString text) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Redaction(annot);
    // Null is an error here, whereas SetAppFormXO takes it as a removal.
    if (text == nullptr) throw Failure{"null overlay text"};
    annot::PutText(node, "OverlayText", qvx::StringUnits(text));
  });
}

QVX_exception_ QVX_RedactionAnnotGetUseRepeat(QVX_Annot annot, QVX_Bool* result) {
  // Without a /Repeat entry the answer is 0, from the default passed to BoolEntry.
  return qvx::Call(__func__, {},
                   [&] { Out(result) = annot::BoolEntry(annot::Redaction(annot), "Repeat", false) ? 1 : 0; });
}

QVX_exception_ QVX_RedactionAnnotSetUseRepeat(QVX_Annot annot, QVX_Bool repeat) {
  return qvx::Call(__func__, {}, [&] { annot::PutBool(annot::Redaction(annot), "Repeat", repeat != 0); });
}

QVX_exception_ QVX_RedactionAnnotGetOverlayTextAppearance(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(annot::Redaction(annot), "DA"));
  });
}

QVX_exception_ QVX_RedactionAnnotSetOverlayTextAppearance(QVX_Annot annot, QVX_UString appearance) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Redaction(annot);
    if (appearance == nullptr) throw Failure{"null overlay text appearance"};
    annot::PutText(node, "DA", qvx::StringUnits(appearance));
  });
}

QVX_exception_ QVX_RedactionAnnotGetQuadForm(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node* q = annot::Entry(annot::Redaction(annot), "Q");
    // 3 stands for no usable /Q: the entry is missing, not a number, not an integer, or outside 0
    // to 2. So /Q 1 gives 1 and /Q 5 gives 3. The value is compared before the cast, which
    // therefore only sees 0, 1 or 2.
    out = q && q->type == NodeType::Number && q->integer && (q->value == 0 || q->value == 1 || q->value == 2)
              ? static_cast<int>(q->value)
              : 3;
  });
}

QVX_exception_ QVX_RedactionAnnotSetQuadForm(QVX_Annot annot, int form) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Redaction(annot);
    if (form < 0 || form > 3)
      throw Failure{"quad form " + std::to_string(form) + " is none of 0 (left), 1 (centred), 2 (right) and 3 (none)"};
    // 3 is never written to the file. Erasing /Q makes the getter answer 3 again, so all four
    // values survive a round trip.
    if (form == 3)
      qvx::EraseEntry(node, "Q");
    else
      qvx::PutEntry(node, "Q", qvx::NewNumber(*node.store, form, true));
  });
}

}  // extern "C"
