// Markup annotations and popups: titles, subjects, dates, opacity, border
// effects, interior colours, padding, and the link between a markup and
// its popup (QVX_annots.h states the rules).
#include <algorithm>
#include <cmath>

#include "Annots.h"
#include "Call.h"
#include "GraphicsHandles.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Strings.h"

namespace qvx::annot {
namespace {

// The accessors below resolve their handle through this function or Popup, so the family a call
// requires is named in one place.
Node& Markup(QVX_Annot annot) { return AnnotNode(annot, Family::kMarkup); }
Node& Popup(QVX_Annot annot) { return AnnotNode(annot, Family::kPopup); }

// The dictionary under /Popup or /Parent, one step: null when absent, no
// dictionary, or the annotation itself.
Node* Linked(Node& dict, std::string_view key) {
  Node* other = nav::DictEntry(dict, key);
  // A self-reference counts as no link, so LinkPair and Unlink do not treat an annotation as its
  // own former partner.
  return other == &dict ? nullptr : other;
}

Node& Indirect(Node& dict, const char* what) {
  // Number 0 marks a direct dictionary. LinkPair calls this for the check alone and ignores the
  // returned node.
  if (dict.number == 0) throw Failure{std::string(what) + " is no indirect object, so nothing can refer to it"};
  return dict;
}

// Links a markup annotation and a popup both ways; each previous partner
// loses its link to them.
void LinkPair(Node& markup, Node& popup) {
  // All checks come before the first erase, so a refused pair keeps its existing links.
  SameDocument(markup, popup, "the popup");
  if (&markup == &popup) throw Failure{"an annotation cannot be its own popup"};
  Indirect(markup, "the markup annotation");
  Indirect(popup, "the popup");
  // The old popup loses /Parent only if that still names this markup. If markup A moves from popup
  // P to popup Q, P is cleared when its parent is A and left alone when its parent is some other
  // markup. Linking the same pair again erases nothing.
  if (Node* old = Linked(markup, "Popup"); old && old != &popup && Linked(*old, "Parent") == &markup)
    EraseEntry(*old, "Parent");
  // The same rule from the other side: a markup that had this popup before must not go on pointing
  // at it.
  if (Node* old = Linked(popup, "Parent"); old && old != &markup && Linked(*old, "Popup") == &popup)
    EraseEntry(*old, "Popup");
  PutEntry(markup, "Popup", ReferenceTo(popup));
  PutEntry(popup, "Parent", ReferenceTo(markup));
}

void Unlink(Node& popup) {
  // Has to run before /Parent is erased, since that entry is the only way from here to the markup.
  // A parent that already has another popup keeps it.
  if (Node* old = Linked(popup, "Parent"); old && Linked(*old, "Popup") == &popup) EraseEntry(*old, "Popup");
  EraseEntry(popup, "Parent");
}

// A missing partner is returned as the null annotation, which IsNullAnnot recognises and
// QVX_PopupAnnotSetParent accepts as a request to unlink.
QVX_Annot LinkedView(Node& dict, std::string_view key) {
  Node* other = Linked(dict, key);
  return other ? AnnotView(*other) : NullAnnot();
}

// The limits themselves are allowed. NaN would pass both comparisons, so isfinite is needed as
// well. The failure text cuts the upper limit to an integer, so pass whole limits, such as the 1
// and 2 used below.
void CheckRange(double value, double high, const char* what) {
  if (!std::isfinite(value) || value < 0 || value > high)
    throw Failure{std::string("the ") + what + " " + std::to_string(value) + " is outside 0 to " +
                  std::to_string(static_cast<int>(high))};
}

}  // namespace

// PDF stores /RD as left, top, right, bottom, while QVX_Rect holds the lower side in y1 and the
// upper in y2, so the second and fourth numbers change places. /RD [1 2 3 4] gives x1 1, y1 4, x2
// 3, y2 2.
QVX_Rect PaddingOf(Node& dict) {
  Node* rd = Entry(dict, "RD");
  double c[4];
  if (!rd || rd->type != NodeType::Array || rd->items.size() != 4) return QVX_Rect{0, 0, 0, 0, nullptr};
  // One unusable number discards the whole array, so the padding is either complete or zero on all
  // sides.
  for (std::size_t i = 0; i < 4; ++i)
    if (!rd->NumberAt(i, c[i]) || !std::isfinite(c[i]) || c[i] < 0) return QVX_Rect{0, 0, 0, 0, nullptr};
  return QVX_Rect{c[0], c[3], c[2], c[1], nullptr};
}

namespace {

void PutPadding(Node& dict, const QVX_Rect& padding) {
  // All four sides are checked before /RD is replaced.
  for (double value : {padding.x1, padding.y1, padding.x2, padding.y2})
    if (!std::isfinite(value) || value < 0) throw Failure{"a padding is no number of at least 0"};
  // Swaps y1 and y2 back, the reverse of PaddingOf; the two have to change together or a padding
  // would not read back as it was set.
  PutEntry(dict, "RD", RectNode(*dict.store, QVX_Rect{padding.x1, padding.y2, padding.x2, padding.y1, nullptr}));
}

// /BE, made with /S /S when absent.
Node& EffectForChange(Node& dict) {
  // An existing dictionary is changed in place, so setting the effect keeps the intensity and the
  // other way round.
  if (Node* be = nav::DictEntry(dict, "BE")) return *be;
  Node& be = *PutEntry(dict, "BE", NewNode(*dict.store, NodeType::Dict));
  // Style S means no effect, so setting only an intensity does not make the border cloudy.
  PutName(be, "S", "S");
  return be;
}

}  // namespace
}  // namespace qvx::annot

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;

extern "C" {

// ---- Markup ----

QVX_exception_ QVX_MarkupAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_MarkupAnnotGetTitle(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(annot::Markup(annot), "T"));
  });
}

QVX_exception_ QVX_MarkupAnnotSetTitleUString(QVX_Annot annot, QVX_UString title) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Markup(annot);
    if (title == nullptr) throw Failure{"null title"};
    annot::PutText(node, "T", qvx::StringUnits(title));
  });
}

QVX_exception_ QVX_MarkupAnnotSetTitle(QVX_Annot annot, const char* title) {
  return qvx::Call(__func__, {qvx::LogText(title ? title : "")}, [&] {
    Node& node = annot::Markup(annot);
    if (title == nullptr) throw Failure{"null title"};
    // The bytes are taken as UTF-8 and stored under the same /T entry as in the QVX_UString
    // variant.
    annot::PutText(node, "T", qvx::nav::FromUtf8(title));
  });
}

QVX_exception_ QVX_MarkupAnnotGetPopup(QVX_Annot annot, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    out = annot::LinkedView(annot::Markup(annot), "Popup");
  });
}

QVX_exception_ QVX_MarkupAnnotSetPopup(QVX_Annot annot, QVX_Annot popup) {
  return qvx::Call(__func__, {}, [&] { annot::LinkPair(annot::Markup(annot), annot::Popup(popup)); });
}

QVX_exception_ QVX_MarkupAnnotGetOpacity(QVX_Annot annot, double* result) {
  // Without /CA the annotation counts as fully opaque.
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::NumberEntry(annot::Markup(annot), "CA", 1.0); });
}

QVX_exception_ QVX_MarkupAnnotSetOpacity(QVX_Annot annot, double opacity) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Markup(annot);
    annot::CheckRange(opacity, 1, "opacity");
    qvx::PutEntry(node, "CA", annot::Number(*node.store, opacity));
  });
}

QVX_exception_ QVX_MarkupAnnotGetSubject(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(annot::Markup(annot), "Subj"));
  });
}

QVX_exception_ QVX_MarkupAnnotSetSubject(QVX_Annot annot, QVX_UString subject) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Markup(annot);
    if (subject == nullptr) throw Failure{"null subject"};
    annot::PutText(node, "Subj", qvx::StringUnits(subject));
  });
}

QVX_exception_ QVX_MarkupAnnotGetCreationDates(QVX_Annot annot, QVX_Date* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Date& out = Out(result);
    out = annot::DateEntry(annot::Markup(annot), "CreationDate");
  });
}

QVX_exception_ QVX_MarkupAnnotSetCreationDates(QVX_Annot annot, const QVX_Date* date) {
  return qvx::Call(__func__, {}, [&] { annot::PutDate(annot::Markup(annot), "CreationDate", date); });
}

QVX_exception_ QVX_MarkupAnnotGetBorderEffect(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node* be = qvx::nav::DictEntry(annot::Markup(annot), "BE");
    // Only style C is cloudy; a missing /BE, a missing /S and any other style all read as 0.
    out = be && annot::NameEntry(*be, "S") == "C" ? 1 : 0;
  });
}

QVX_exception_ QVX_MarkupAnnotSetBorderEffect(QVX_Annot annot, int effect) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Markup(annot);
    // Checked before EffectForChange, which may add /BE, so a refused value does not create one.
    if (effect != 0 && effect != 1)
      throw Failure{"border effect " + std::to_string(effect) + " is none of 0 (none) and 1 (cloudy)"};
    annot::PutName(annot::EffectForChange(node), "S", effect ? "C" : "S");
  });
}

QVX_exception_ QVX_MarkupAnnotGetBorderEffectIntensity(QVX_Annot annot, double* result) {
  return qvx::Call(__func__, {}, [&] {
    double& out = Out(result);
    Node* be = qvx::nav::DictEntry(annot::Markup(annot), "BE");
    out = be ? annot::NumberEntry(*be, "I", 0) : 0;
  });
}

QVX_exception_ QVX_MarkupAnnotSetBorderEffectIntensity(QVX_Annot annot, double intensity) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Markup(annot);
    // Runs before EffectForChange for the same reason: a refused intensity adds no /BE.
    annot::CheckRange(intensity, 2, "border effect intensity");
    Node& be = annot::EffectForChange(node);
    qvx::PutEntry(be, "I", annot::Number(*node.store, intensity));
  });
}

QVX_exception_ QVX_MarkupAnnotGetInteriorColor(QVX_Annot annot, QVX_ColorPt* result) {
  return qvx::Call(__func__, {}, [&] {
    const std::vector<double> color = annot::ColorEntry(annot::Markup(annot), "IC");
    QVX_ColorPt& out = qvx::Required(result, "null colour value");
    // Components the colour does not have stay 0. The copy below has no bound of its own, so it
    // relies on ColorEntry yielding at most four numbers.
    double components[4] = {0, 0, 0, 0};
    std::copy(color.begin(), color.end(), components);
    // An absent colour is stored as three zeros, the same as black in RGB.
    // QVX_MarkupAnnotGetInteriorColorCompNum returns 0 in that case and so tells the two apart.
    qvx::gfx::Store(out, components, color.empty() ? 3 : static_cast<int>(color.size()));
  });
}

QVX_exception_ QVX_MarkupAnnotGetInteriorColorCompNum(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = static_cast<int>(annot::ColorEntry(annot::Markup(annot), "IC").size()); });
}

QVX_exception_ QVX_MarkupAnnotSetInteriorColor(QVX_Annot annot, const QVX_ColorPt* color, int count) {
  return qvx::Call(__func__, {}, [&] { annot::PutColor(annot::Markup(annot), "IC", color, count); });
}

QVX_exception_ QVX_MarkupAnnotGetContentRect(QVX_Annot annot, QVX_Rect* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Rect& out = Out(result);
    Node& node = annot::Markup(annot);
    const QVX_Rect rect = annot::RectOf(node);
    const QVX_Rect pad = annot::PaddingOf(node);
    // Each side moves inwards by its padding: /Rect 0 0 100 50 with a padding of x1 1, y1 4, x2 3,
    // y2 2 gives 1 4 97 48.
    out = QVX_Rect{rect.x1 + pad.x1, rect.y1 + pad.y1, rect.x2 - pad.x2, rect.y2 - pad.y2, nullptr};
  });
}

QVX_exception_ QVX_MarkupAnnotSetContentRect(QVX_Annot annot, const QVX_Rect* rect) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Markup(annot);
    const QVX_Rect content = annot::Normalised(qvx::Required(rect, "null rectangle"));
    const QVX_Rect outer = annot::RectOf(node);
    // Touching edges are allowed and give a padding of 0 on that side.
    if (content.x1 < outer.x1 || content.y1 < outer.y1 || content.x2 > outer.x2 || content.y2 > outer.y2)
      throw Failure{"the content rectangle does not lie inside /Rect"};
    // Only the padding changes; /Rect stays as it is. With /Rect 0 0 100 50, the content 1 4 97 48
    // gives x1 1, y1 4, x2 3, y2 2, which PutPadding stores with top and bottom swapped as 1 2 3
    // 4.
    annot::PutPadding(node, QVX_Rect{content.x1 - outer.x1, content.y1 - outer.y1, outer.x2 - content.x2,
                                     outer.y2 - content.y2, nullptr});
  });
}

QVX_exception_ QVX_MarkupAnnotGetPadding(QVX_Annot annot, QVX_Rect* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::PaddingOf(annot::Markup(annot)); });
}

QVX_exception_ QVX_MarkupAnnotSetPadding(QVX_Annot annot, const QVX_Rect* padding) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Markup(annot);
    annot::PutPadding(node, qvx::Required(padding, "null padding"));
  });
}

// ---- Popups ----

QVX_exception_ QVX_PopupAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_PopupAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    const QVX_Rect& rect = qvx::Required(pos, "null rectangle");
    // The new popup has no parent link from this call; QVX_PopupAnnotSetParent or
    // QVX_MarkupAnnotSetPopup makes the link.
    out = annot::AnnotView(annot::NewAnnot(annot::DocumentFor(doc), annot::kPopup, rect));
  });
}

QVX_exception_ QVX_PopupAnnotGetParent(QVX_Annot popup, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    out = annot::LinkedView(annot::Popup(popup), "Parent");
  });
}

QVX_exception_ QVX_PopupAnnotSetParent(QVX_Annot popup, QVX_Annot parent) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::Popup(popup);
    // The null annotation, as returned by QVX_PopupAnnotGetParent for a popup without a parent,
    // asks for the link to be removed. A null pointer is not that value and goes on to Markup
    // below.
    if (parent != nullptr && annot::IsNullAnnot(parent)) {
      annot::Unlink(node);
      return;
    }
    // LinkPair takes the markup first, so the arguments are in the opposite order to this call's
    // own.
    annot::LinkPair(annot::Markup(parent), node);
  });
}

QVX_exception_ QVX_PopupAnnotIsOpen(QVX_Annot popup, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::BoolEntry(annot::Popup(popup), "Open", false) ? 1 : 0; });
}

QVX_exception_ QVX_PopupAnnotSetOpen(QVX_Annot popup, QVX_Bool open) {
  return qvx::Call(__func__, {}, [&] { annot::PutBool(annot::Popup(popup), "Open", open != 0); });
}

}  // extern "C"
