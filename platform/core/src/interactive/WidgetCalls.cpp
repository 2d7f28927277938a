// The widget and screen calls of QVX_widgets.h: views, the widget's field
// and highlighting mode, the screen's title, actions, the appearance
// characteristics both keep in /MK, and new widgets made as kids of their
// fields (a merged field split first).
#include <cmath>
#include <unordered_set>

#include "Annots.h"
#include "Call.h"
#include "DocViews.h"
#include "GraphicsHandles.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Strings.h"
#include "Widgets.h"

namespace qvx::widgets {
namespace {

// Each widget and screen call that works on an existing annotation gets its dictionary here,
// through WidgetNode or ScreenNode. The unknown subtype has a message of its own, since there is
// no found type to name in it.
Node& OfSubtype(QVX_Annot view, int type) {
  Node& node = annot::AnnotNode(view);
  const int found = annot::TypeOf(node);
  if (found != type) {
    if (found == annot::kUnknown)
      throw Failure{std::string("the annotation has no known subtype: it is not a ") + annot::SubtypeName(type) +
                    " annotation"};
    throw Failure{std::string("the annotation is a ") + annot::SubtypeName(found) + " annotation, not a " +
                  annot::SubtypeName(type) + " annotation"};
  }
  return node;
}

// ---- Appearance characteristics ----

Node* Mk(Node& annot) { return nav::DictEntry(annot, "MK"); }

// Adds an empty /MK when DictEntry finds none, so it belongs in setters alone, and after their
// checks: a refused value then leaves no empty dictionary behind. Getters use Mk, which changes
// nothing.
Node& MkForChange(Node& annot) {
  if (Node* mk = Mk(annot)) return *mk;
  return *PutEntry(annot, "MK", NewNode(*annot.store, NodeType::Dict));
}

// Gives null both when /MK is missing and when it has no /IF. The getters turn that null into
// their default values.
Node* IconFit(Node& annot) {
  Node* mk = Mk(annot);
  return mk ? nav::DictEntry(*mk, "IF") : nullptr;
}

// May create two levels, first /MK and then /IF inside it. PutEntry gives back the node in its new
// place, so the reference is to the stored dictionary and not to the temporary.
Node& IconFitForChange(Node& annot) {
  Node& mk = MkForChange(annot);
  if (Node* fit = nav::DictEntry(mk, "IF")) return *fit;
  return *PutEntry(mk, "IF", NewNode(*annot.store, NodeType::Dict));
}

// An empty vector stands for no colour, also when there is no /MK at all. Its size is what the
// component count calls report, so a missing colour counts as 0 components.
std::vector<double> MkColour(Node& annot, const char* key) {
  Node* mk = Mk(annot);
  return mk ? annot::ColorEntry(*mk, key) : std::vector<double>{};
}

// The copy goes into a fixed array, so the vector must hold at most four components. [1 0 0] is
// stored as 1, 0, 0 with a count of 3. An empty vector is stored as three zeros, so a caller who
// must tell it from a real black has to ask for the component count.
void FillColour(const std::vector<double>& colour, QVX_ColorPt* result) {
  QVX_ColorPt& out = Required(result, "null colour value");
  double components[4] = {0, 0, 0, 0};
  std::copy(colour.begin(), colour.end(), components);
  gfx::Store(out, components, colour.empty() ? 3 : static_cast<int>(colour.size()));
}

// Without an /MK the caption is the empty string, so the getters report a widget with no
// characteristics without an error.
std::u16string Caption(Node& annot, const char* key) {
  Node* mk = Mk(annot);
  return mk ? annot::TextEntry(*mk, key) : std::u16string();
}

// An entry that is not a stream is reported as null, the same as a missing one, so a caller never
// gets an icon handle to a number or a dictionary.
QVX_Obj Icon(Node& annot, const char* key) {
  Node* mk = Mk(annot);
  Node* icon = mk ? annot::Entry(*mk, key) : nullptr;
  return icon && icon->type == NodeType::Stream ? Publish(*icon) : nullptr;
}

// A null icon removes the entry, and does so through Mk so that removal never creates an /MK. For
// a real icon, all the checks come before MkForChange, so a refused icon leaves the annotation as
// it was.
void PutIcon(Node& annot, const char* key, QVX_Obj icon) {
  if (icon == nullptr) {
    if (Node* mk = Mk(annot)) EraseEntry(*mk, key);
    return;
  }
  Node& node = objcalls::Of(icon);
  if (node.type != NodeType::Stream) throw Failure{"the icon is not a stream (a form XObject)"};
  annot::SameDocument(annot, node, "the icon");
  // Object number 0 marks a node that lives directly inside another one. The entry stores a
  // reference and not a copy, and a reference needs an object number to point to.
  if (node.number == 0) throw Failure{"the icon is not an indirect object"};
  PutEntry(MkForChange(annot), key, annot::ReferenceTo(node));
}

// The place in this table is the /TP value. The names serve the error text of CheckRelation, which
// shows the first and the last of them.
constexpr const char* kRelationNames[] = {"caption only", "icon only", "caption below the icon",
                                          "caption above the icon", "caption right of the icon",
                                          "caption left of the icon", "caption over the icon"};
// In these name tables the place is the number the calls use: scale condition "S" is 2, and scale
// type "P" is 1. Reordering a table would change what callers read and write.
constexpr const char* kScaleConditions[] = {"A", "B", "S", "N"};
constexpr const char* kScaleTypes[] = {"A", "P"};
// The first four places agree with the modes of links; "T" at 4 is accepted for widgets only.
constexpr const char* kHighlightNames[] = {"N", "I", "O", "P", "T"};

// A missing /TP, a value that is not a whole number and one outside 0 to 6 all read as 0, caption
// only. The getter is thus lenient where CheckRelation makes the setter refuse the same numbers.
int Relation(Node& annot) {
  Node* mk = Mk(annot);
  long long value = 0;
  return mk && fields::WholeNumber(annot::Entry(*mk, "TP"), 0, 6, value) ? static_cast<int>(value) : 0;
}

void CheckRelation(int relation) {
  if (relation < 0 || relation > 6)
    throw Failure{"icon-caption relation " + std::to_string(relation) + " is none of 0 (" + kRelationNames[0] +
                  ") to 6 (" + kRelationNames[6] + ")"};
}

// N comes from the table itself, so the search fits tables of any length. The fallback covers a
// null dictionary and a name not in the table alike. For the scale type, a missing /IF or a name
// such as "X" gives 1, proportional.
template <std::size_t N>
int NameIndex(Node* dict, const char* key, const char* const (&names)[N], int fallback) {
  if (!dict) return fallback;
  const std::string name = annot::NameEntry(*dict, key);
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return fallback;
}

// The leftovers /IF /A [h v], each 0.5 when absent or no number from 0 to 1.
double Leftover(Node& annot, std::size_t index) {
  Node* fit = IconFit(annot);
  Node* a = fit ? annot::Entry(*fit, "A") : nullptr;
  double value = 0;
  // The array must have exactly two items, but each item is judged alone: [2 0.25] gives 0.5 for
  // index 0 and 0.25 for index 1. The finite test is needed as NaN is neither below 0 nor above 1.
  if (!a || a->type != NodeType::Array || a->items.size() != 2 || !a->NumberAt(index, value) || !std::isfinite(value) ||
      value < 0 || value > 1)
    return 0.5;
  return value;
}

void PutLeftover(Node& annot, std::size_t index, double value) {
  // Refused before anything is read or written, so a bad value leaves no new /MK or /IF. NaN has
  // its own text and does not go through NumberText.
  if (!std::isfinite(value) || value < 0 || value > 1)
    throw Failure{"an icon's leftover of " + (std::isnan(value) ? std::string("NaN") : fields::NumberText(value)) +
                  " is outside 0 to 1"};
  // Both shares are written together, and the one not being set is taken from Leftover. Setting
  // index 1 to 0.3 turns [0.2 0.8] into [0.2 0.3]; with no array yet it gives [0.5 0.3]. A broken
  // old value is thereby replaced by 0.5.
  const double h = index == 0 ? value : Leftover(annot, 0), v = index == 1 ? value : Leftover(annot, 1);
  ObjectStore& store = *annot.store;
  auto a = NewNode(store, NodeType::Array);
  InsertItem(*a, 0, annot::Number(store, h));
  InsertItem(*a, 1, annot::Number(store, v));
  PutEntry(IconFitForChange(annot), "A", std::move(a));
}

// ---- Actions ----

QVX_Action ActionOf(Node& annot) {
  Node* action = nav::DictEntry(annot, "A");
  return action ? ActionView(*action) : nullptr;
}

// A null action removes /A. Otherwise the action must belong to the annotation's document, and
// this is checked before the entry is touched, so the old action survives a refusal.
void SetAction(Node& annot, QVX_Action action) {
  if (action == nullptr) {
    EraseEntry(annot, "A");
    return;
  }
  Node& node = ActionNode(action);
  annot::SameDocument(annot, node, "the action");
  PutAction(annot, "A", node, false);
}

// ---- Splitting a merged field ----

// The entries of an annotation that a merged field's widget takes along
// into a kid of its own; the field keeps the rest.
constexpr const char* kWidgetKeys[] = {"Type", "Subtype", "Rect", "Contents", "P",  "NM", "M",  "F",  "AP", "AS",
                                       "Border", "C",     "StructParent", "OC", "AF", "ca", "CA", "BM", "Lang",
                                       "H",    "MK",      "A",            "BS", "Popup", "Rotate"};
// The annotation events of /AA (the field's own are K, F, V, C).
constexpr const char* kWidgetEvents[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};

// Takes a value out of its dictionary and hands its ownership to the caller, or gives null if the
// key is absent. The pointer is moved out before the erase, which would destroy the value with its
// entry. The parent is cleared so that the node does not point back to a dictionary it has left;
// PutEntry then places it in the new one.
std::unique_ptr<Node> TakeEntry(Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  if (found == dict.entries.end()) return nullptr;
  Touch(dict);
  std::unique_ptr<Node> value = std::move(found->second.value);
  dict.entries.erase(found);
  value->parent = nullptr;
  return value;
}

// Replaces every reference to `from` in an array with one to `to`.
void Repoint(Node& array, Node& from, Node& to) {
  // Items are compared by the node they lead to, so a reference matches as well as the node
  // itself. Touch is called only on a match, so arrays that do not name `from` are not marked as
  // changed. The new item is assigned straight into its slot, and so its parent has to be set by
  // hand.
  for (auto& item : array.items) {
    if (&Visible(*item) != &from) continue;
    Touch(array);
    item = annot::ReferenceTo(to);
    item->parent = &array;
  }
}

// Moves the widget of a merged field into a new kid; gives the kid.
Node& SplitMerged(Document& doc, Node& merged) {
  // The kid is an indirect object from the start, because /Kids, the pages and the popups will
  // name it by reference. The merged dictionary stays the field: in one with /T, /FT, /V, /Rect
  // and /AP, the first three stay and the last two move. /Parent is not in the key list, so the
  // field keeps its own place in the tree.
  Node& kid = doc.AddIndirect(NewNode(doc, NodeType::Dict));
  for (const char* key : kWidgetKeys)
    if (std::unique_ptr<Node> value = TakeEntry(merged, key)) PutEntry(kid, key, std::move(value));
  // /AA can mix the events of both halves. With /E and /K in it, /E goes to the kid's new /AA and
  // /K stays. Neither side is left with an empty dictionary: the kid gets none if nothing moved,
  // and the field loses its own if nothing remains.
  if (Node* triggers = nav::DictEntry(merged, "AA")) {
    std::unique_ptr<Node> moved = NewNode(doc, NodeType::Dict);
    for (const char* key : kWidgetEvents)
      if (std::unique_ptr<Node> value = TakeEntry(*triggers, key)) PutEntry(*moved, key, std::move(value));
    if (!moved->entries.empty()) PutEntry(kid, "AA", std::move(moved));
    if (triggers->entries.empty()) EraseEntry(merged, "AA");
  }
  PutEntry(kid, "Parent", annot::ReferenceTo(merged));
  fields::Append(fields::ArrayPut(merged, "Kids"), kid);
  // The pages list the kid where they listed the field; popups name it as
  // their parent.
  PageTree& pages = PageTree::Of(doc);
  // All pages are searched, so the change does not rest on the widget's /P entry, which may be
  // missing or wrong.
  for (std::size_t i = 0; i < pages.Count(); ++i) {
    Node* annots = fields::ArrayEntry(pages.PageAt(i), "Annots");
    if (!annots) continue;
    // Both passes look for `merged` by the address of its node. Only popups that name it as their
    // parent are changed, so those of other annotations on the page stay as they are.
    Repoint(*annots, merged, kid);
    for (auto& item : annots->items) {
      Node& listed = Visible(*item);
      if (listed.type == NodeType::Dict && annot::TypeOf(listed) == annot::kPopup &&
          nav::DictEntry(listed, "Parent") == &merged)
        PutEntry(listed, "Parent", annot::ReferenceTo(kid));
    }
  }
  // Catches a popup that the widget names but no page lists. One already repointed in the loop
  // fails the parent test and is not written twice.
  if (Node* popup = nav::DictEntry(kid, "Popup"); popup && nav::DictEntry(*popup, "Parent") == &merged)
    PutEntry(*popup, "Parent", annot::ReferenceTo(kid));
  // The annotation's /Subtype and /Rect are in the kid by now, so its view must go there too; a
  // view left on the field would no longer be accepted as a widget.
  annot::MoveView(merged, kid);
  // Moved values keep the marks of the changes seen in this epoch under
  // the field: a new epoch makes their next change reach the kid.
  doc.NewChangeEpoch();
  return kid;
}

// Gives the field one more widget, as a kid of its own. All the refusals come before the first
// change: a field of another document, one outside the form, one that holds fields, or a bad
// rectangle. The test for kNone must also come before field.entry is used as an index into the
// tree.
Node& CreateWidget(Document& doc, const QVX_Rect& rect, const QVX_Field* handle) {
  fields::Field field = fields::ResolveField(handle);
  if (field.doc != &doc) throw Failure{"the field belongs to another document"};
  if (field.entry == fields::kNone)
    throw Failure{"the field is not in the document's form (its /AcroForm /Fields does not reach it)"};
  if (!field.tree->entries[field.entry].terminal)
    throw Failure{"field \"" + fields::ToUtf8(field.FullName()) + "\" holds fields, so it takes no widget"};
  // Checked first: nothing is made for a rectangle that is not finite.
  const QVX_Rect normalised = annot::Normalised(rect);
  Node& dict = *field.dict;
  // A field that is its own widget cannot simply take a second one, so its widget becomes a kid
  // first. Such a field ends with two kids, the old widget and the new; a field without widgets
  // gets just the new one.
  if (fields::IsName(fields::Entry(dict, "Subtype"), "Widget")) SplitMerged(doc, dict);
  Node& widget = annot::NewAnnot(doc, annot::kWidget, normalised);
  PutEntry(widget, "Parent", annot::ReferenceTo(dict));
  fields::Append(fields::ArrayPut(dict, "Kids"), widget);
  fields::Field after;
  // The field is looked up afresh, as `field` was resolved before the split and the new kid. The
  // widget must have its /Parent by this point, since the lookup starts from the widget.
  if (FieldOfWidget(widget, after)) DrawWidget(after, widget);
  return widget;
}

}  // namespace

Node& WidgetNode(QVX_Annot widget) { return OfSubtype(widget, annot::kWidget); }
Node& ScreenNode(QVX_Annot screen) { return OfSubtype(screen, annot::kScreen); }

// `out` is written in each case, and the result tells whether it may be used as a field. True
// means that the form reaches it, that the lookup led to another dictionary, or that the widget
// has field entries of its own. A lone widget with none of these gives false.
bool FieldOfWidget(Node& widget, fields::Field& out) {
  out = fields::FieldOfDict(widget);
  if (out.entry != fields::kNone) return true;
  // Outside the tree: a kid of a field, or a merged field of its own.
  if (out.dict != &widget) return true;
  return fields::Entry(widget, "T") || fields::Entry(widget, "FT");
}

}  // namespace qvx::widgets

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;
namespace widgets = qvx::widgets;

// The thirty calls of the appearance characteristics, the same for widgets
// and screens: `Prefix` names the calls, `Of` finds the dictionary.
#define QVX_APPEARANCE_CHARACTERISTICS(Prefix, Of)                                                                \
  QVX_exception_ Prefix##GetBorderColorCompNum(QVX_Annot annot, int* result) {                                    \
    return qvx::Call(__func__, {}, [&] { Out(result) = static_cast<int>(widgets::MkColour(Of(annot), "BC").size()); }); \
  }                                                                                                               \
  QVX_exception_ Prefix##GetBorderColor(QVX_Annot annot, QVX_ColorPt* result) {                                   \
    return qvx::Call(__func__, {}, [&] { widgets::FillColour(widgets::MkColour(Of(annot), "BC"), result); });    \
  }                                                                                                               \
  QVX_exception_ Prefix##SetBorderColor(QVX_Annot annot, const QVX_ColorPt* color, int count) {                   \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Node& node = Of(annot);                                                                                     \
      qvx::Required(color, "null colour value");                                                                  \
      annot::PutColor(widgets::MkForChange(node), "BC", color, count);                                            \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ Prefix##GetBackgroundColorCompNum(QVX_Annot annot, int* result) {                                \
    return qvx::Call(__func__, {}, [&] { Out(result) = static_cast<int>(widgets::MkColour(Of(annot), "BG").size()); }); \
  }                                                                                                               \
  QVX_exception_ Prefix##GetBackgroundColor(QVX_Annot annot, QVX_ColorPt* result) {                               \
    return qvx::Call(__func__, {}, [&] { widgets::FillColour(widgets::MkColour(Of(annot), "BG"), result); });    \
  }                                                                                                               \
  QVX_exception_ Prefix##SetBackgroundColor(QVX_Annot annot, const QVX_ColorPt* color, int count) {               \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Node& node = Of(annot);                                                                                     \
      qvx::Required(color, "null colour value");                                                                  \
      annot::PutColor(widgets::MkForChange(node), "BG", color, count);                                            \
    });                                                                                                           \
  }                                                                                                               \
  QVX_APPEARANCE_CAPTION(Prefix, Of, StaticCaptionText, "CA")                                                     \
  QVX_APPEARANCE_CAPTION(Prefix, Of, RolloverCaptionText, "RC")                                                   \
  QVX_APPEARANCE_CAPTION(Prefix, Of, MouseDownCaptionText, "AC")                                                  \
  QVX_APPEARANCE_ICON(Prefix, Of, StaticIcon, "I")                                                                \
  QVX_APPEARANCE_ICON(Prefix, Of, RolloverIcon, "RI")                                                             \
  QVX_APPEARANCE_ICON(Prefix, Of, MouseDownIcon, "IX")                                                            \
  QVX_exception_ Prefix##GetIconCaptionRelation(QVX_Annot annot, int* result) {                                   \
    return qvx::Call(__func__, {}, [&] { Out(result) = widgets::Relation(Of(annot)); });                         \
  }                                                                                                               \
  QVX_exception_ Prefix##SetIconCaptionRelation(QVX_Annot annot, int relation) {                                  \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Node& node = Of(annot);                                                                                     \
      widgets::CheckRelation(relation);                                                                           \
      qvx::PutEntry(widgets::MkForChange(node), "TP", qvx::NewNumber(*node.store, relation, true));               \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ Prefix##GetScaleCondition(QVX_Annot annot, int* result) {                                        \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Out(result) = widgets::NameIndex(widgets::IconFit(Of(annot)), "SW", widgets::kScaleConditions, 0);          \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ Prefix##SetScaleCondition(QVX_Annot annot, int condition) {                                      \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Node& node = Of(annot);                                                                                     \
      if (condition < 0 || condition > 3)                                                                         \
        throw Failure{"scale condition " + std::to_string(condition) +                                            \
                      " is none of 0 (always), 1 (when bigger), 2 (when smaller), 3 (never)"};                    \
      annot::PutName(widgets::IconFitForChange(node), "SW", widgets::kScaleConditions[condition]);               \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ Prefix##GetScaleType(QVX_Annot annot, int* result) {                                             \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Out(result) = widgets::NameIndex(widgets::IconFit(Of(annot)), "S", widgets::kScaleTypes, 1);                \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ Prefix##SetScaleType(QVX_Annot annot, int type) {                                                \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Node& node = Of(annot);                                                                                     \
      if (type < 0 || type > 1)                                                                                   \
        throw Failure{"scale type " + std::to_string(type) + " is none of 0 (anamorphic), 1 (proportional)"};     \
      annot::PutName(widgets::IconFitForChange(node), "S", widgets::kScaleTypes[type]);                          \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ Prefix##GetHIconLeftOver(QVX_Annot annot, double* result) {                                      \
    return qvx::Call(__func__, {}, [&] { Out(result) = widgets::Leftover(Of(annot), 0); });                       \
  }                                                                                                               \
  QVX_exception_ Prefix##SetHIconLeftOver(QVX_Annot annot, double value) {                                        \
    return qvx::Call(__func__, {}, [&] { widgets::PutLeftover(Of(annot), 0, value); });                         \
  }                                                                                                               \
  QVX_exception_ Prefix##GetVIconLeftOver(QVX_Annot annot, double* result) {                                      \
    return qvx::Call(__func__, {}, [&] { Out(result) = widgets::Leftover(Of(annot), 1); });                       \
  }                                                                                                               \
  QVX_exception_ Prefix##SetVIconLeftOver(QVX_Annot annot, double value) {                                        \
    return qvx::Call(__func__, {}, [&] { widgets::PutLeftover(Of(annot), 1, value); });                         \
  }                                                                                                               \
  QVX_exception_ Prefix##GetFitFull(QVX_Annot annot, QVX_Bool* result) {                                          \
    return qvx::Call(__func__, {}, [&] {                                                                          \
      Node* fit = widgets::IconFit(Of(annot));                                                                    \
      Out(result) = fit && annot::BoolEntry(*fit, "FB", false) ? 1 : 0;                                           \
    });                                                                                                           \
  }                                                                                                               \
  QVX_exception_ Prefix##SetFitFull(QVX_Annot annot, QVX_Bool value) {                                            \
    return qvx::Call(__func__, {}, [&] { annot::PutBool(widgets::IconFitForChange(Of(annot)), "FB", value != 0); }); \
  }

// Makes the getter and the setter of one caption. Being defined after the macro that uses it is
// fine, since macros are expanded only where that one is invoked, further down. The setter refuses
// a null text before MkForChange can add an /MK.
#define QVX_APPEARANCE_CAPTION(Prefix, Of, Name, Key)                                                  \
  QVX_exception_ Prefix##Get##Name(QVX_Annot annot, QVX_UString* result) {                              \
    return qvx::Call(__func__, {}, [&] {                                                               \
      QVX_UString& out = Out(result);                                                                  \
      out = qvx::NewString(widgets::Caption(Of(annot), Key));                                          \
    });                                                                                                \
  }                                                                                                    \
  QVX_exception_ Prefix##Set##Name(QVX_Annot annot, QVX_UString text) {                                 \
    return qvx::Call(__func__, {}, [&] {                                                               \
      Node& node = Of(annot);                                                                          \
      if (text == nullptr) throw Failure{"null text"};                                                 \
      annot::PutText(widgets::MkForChange(node), Key, qvx::StringUnits(text));                         \
    });                                                                                                \
  }

// Makes the getter and the setter of one icon under its /MK key. Unlike a caption, an icon may be
// set to null, which PutIcon takes as a removal.
#define QVX_APPEARANCE_ICON(Prefix, Of, Name, Key)                                                              \
  QVX_exception_ Prefix##Get##Name(QVX_Annot annot, QVX_Obj* result) {                                           \
    return qvx::Call(__func__, {}, [&] { Out(result) = widgets::Icon(Of(annot), Key); });                       \
  }                                                                                                             \
  QVX_exception_ Prefix##Set##Name(QVX_Annot annot, QVX_Obj icon) {                                              \
    return qvx::Call(__func__, {}, [&] { widgets::PutIcon(Of(annot), Key, icon); });                            \
  }

extern "C" {

// ---- Widgets ----

QVX_exception_ QVX_WidgetAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  // No subtype is asked for in this call; WidgetNode compares it when the annotation is used in
  // the calls below.
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_WidgetAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, const QVX_Field* field, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    // The result pointer and the rectangle are looked at before CreateWidget, which may split the
    // field and add objects to the document.
    QVX_Annot& out = Out(result);
    const QVX_Rect& rect = qvx::Required(pos, "null rectangle");
    qvx::Document& d = annot::DocumentFor(doc);
    out = annot::AnnotView(widgets::CreateWidget(d, rect, field));
  });
}

QVX_exception_ QVX_WidgetAnnotGetField(QVX_Annot widget, QVX_Field* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Field& out = Out(result);
    qvx::fields::Field field;
    // The handle is made from the dictionary the lookup found, which for a kid widget is its field
    // and not the widget itself. A widget without a field is no error: the handle's field is then
    // null.
    const bool in_field = widgets::FieldOfWidget(widgets::WidgetNode(widget), field);
    out.field = in_field ? qvx::token::To<void*>(qvx::fields::FieldView(*field.dict)) : nullptr;
    out.release = nullptr;
  });
}

QVX_exception_ QVX_WidgetAnnotGetHighlightingMode(QVX_Annot widget, int* result) {
  return qvx::Call(__func__, {}, [&] {
    // /H is in the annotation itself and not in /MK, so the widget's own dictionary is searched. A
    // missing or unknown name gives 1, invert.
    Out(result) = widgets::NameIndex(&widgets::WidgetNode(widget), "H", widgets::kHighlightNames, 1);
  });
}

QVX_exception_ QVX_WidgetAnnotSetHighlightingMode(QVX_Annot widget, int mode) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = widgets::WidgetNode(widget);
    // The range must fit kHighlightNames, which the mode indexes just below. It goes one further
    // than for links, with 4 for toggle.
    if (mode < 0 || mode > 4)
      throw Failure{"highlighting mode " + std::to_string(mode) +
                    " is none of 0 (none), 1 (invert), 2 (outline), 3 (push), 4 (toggle)"};
    annot::PutName(node, "H", widgets::kHighlightNames[mode]);
  });
}

QVX_exception_ QVX_WidgetAnnotGetAction(QVX_Annot widget, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = widgets::ActionOf(widgets::WidgetNode(widget)); });
}

QVX_exception_ QVX_WidgetAnnotSetAction(QVX_Annot widget, QVX_Action action) {
  return qvx::Call(__func__, {}, [&] { widgets::SetAction(widgets::WidgetNode(widget), action); });
}

// The names are pasted together, so QVX_WidgetAnnot and GetFitFull give QVX_WidgetAnnotGetFitFull,
// and `__func__` reports that full name. Getters add nothing and fall back to fixed values:
// relation 0, scale condition 0, scale type 1, leftovers 0.5, fit false. Setters find the
// annotation first, then check the value, and only then create /MK or /IF.
QVX_APPEARANCE_CHARACTERISTICS(QVX_WidgetAnnot, widgets::WidgetNode)

// ---- Screens ----

QVX_exception_ QVX_ScreenAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_ScreenAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  // A screen belongs to no field, so the annotation is made directly, without the field checks and
  // the split that CreateWidget needs.
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    const QVX_Rect& rect = qvx::Required(pos, "null rectangle");
    out = annot::AnnotView(annot::NewAnnot(annot::DocumentFor(doc), annot::kScreen, rect));
  });
}

QVX_exception_ QVX_ScreenAnnotGetTitle(QVX_Annot screen, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(widgets::ScreenNode(screen), "T"));
  });
}

QVX_exception_ QVX_ScreenAnnotSetTitle(QVX_Annot screen, QVX_UString title) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = widgets::ScreenNode(screen);
    // A null title is refused and does not remove the entry, unlike a null action in the call
    // further down.
    if (title == nullptr) throw Failure{"null title"};
    annot::PutText(node, "T", qvx::StringUnits(title));
  });
}

QVX_exception_ QVX_ScreenAnnotGetAction(QVX_Annot screen, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = widgets::ActionOf(widgets::ScreenNode(screen)); });
}

// Shares SetAction with the widgets, so null removes the action here too and an action of another
// document is refused.
QVX_exception_ QVX_ScreenAnnotSetAction(QVX_Annot screen, QVX_Action action) {
  return qvx::Call(__func__, {}, [&] { widgets::SetAction(widgets::ScreenNode(screen), action); });
}

// The same set of calls again under the screen's prefix. ScreenNode stands in for `Of`, so a
// widget passed to one of these is refused with a message that names both subtypes.
QVX_APPEARANCE_CHARACTERISTICS(QVX_ScreenAnnot, widgets::ScreenNode)

}  // extern "C"
