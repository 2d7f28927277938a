// How an annotation looks and what it triggers: appearances by kind and
// state, the active state, refreshing and flattening, colours, the border
// and trigger actions (QVX_annots.h states the rules).
#include <cmath>
#include <cstring>

#include "Annots.h"
#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Widgets.h"

namespace qvx::annot {
namespace {

// Event 0 is /A; events 1 to 10 are these keys of /AA.
constexpr const char* kEventKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};
// Indexed by the appearance kind, so the order is fixed by the callers' numbers: 0 gives /N, 1
// gives /R, 2 gives /D.
constexpr const char* kKindKeys[] = {"N", "R", "D"};
// Indexed by BorderStyle::style. BorderOf looks a /S name up here and WriteBorder writes one from
// here, so the order must match the numbering in Annots.h: 2 (beveled) is /B.
constexpr const char* kStyleNames[] = {"S", "D", "B", "I", "U"};

// Turns a caller's kind into its key under /AP. The calls ask for it before they change anything,
// so a bad kind fails with the annotation as it was.
const char* KindKey(int kind) {
  // The bounds are those of kKindKeys; a kind added to the table needs a new upper bound here too.
  if (kind < 0 || kind > 2)
    throw Failure{"appearance kind " + std::to_string(kind) + " is none of 0 (normal), 1 (rollover), 2 (down)"};
  return kKindKeys[kind];
}

// The state an appearance call names: the one given, else /AS (empty for none).
std::string StateNamed(Node& dict, const char* state) { return state ? std::string(state) : NameEntry(dict, "AS"); }

Node* AppearanceDict(Node& dict) { return nav::DictEntry(dict, "AP"); }

// /AP, made (a direct dictionary) when absent or no dictionary.
Node& AppearanceDictForChange(Node& dict) {
  if (Node* ap = AppearanceDict(dict)) return *ap;
  return *PutEntry(dict, "AP", NewNode(*dict.store, NodeType::Dict));
}

// A stream that may be stored as an appearance: an indirect stream of the
// annotation's document.
Node& AppearanceStream(Node& dict, QVX_Obj stream) {
  Node& node = objcalls::Of(stream);
  // The checks run before the caller makes or changes /AP, so a refused stream leaves no empty
  // dictionary behind.
  if (node.type != NodeType::Stream) throw Failure{"the appearance is not a stream"};
  SameDocument(dict, node, "the appearance stream");
  // /AP holds the stream through ReferenceTo, which needs an indirect node; number 0 marks a
  // direct one.
  if (node.number == 0) throw Failure{"the appearance stream is not an indirect object"};
  return node;
}

// Called after a removal. Once the last of /N, /R and /D has gone, /AP itself goes, while an /AP
// that still holds a kind stays.
void DropEmptyAppearances(Node& dict) {
  if (Node* ap = AppearanceDict(dict); ap && ap->entries.empty()) EraseEntry(dict, "AP");
}

// The border as /BS and /Border say (QVX_annots.h: border).
std::unique_ptr<BorderStyle> BorderOf(Node& dict) {
  // Starts from the defaults of the struct (solid, width 1, no radii, no dash). /Border is read
  // first and /BS after it, so that /BS wins on style, width and dash while the radii, which only
  // /Border carries, stay.
  auto values = std::make_unique<BorderStyle>();
  // All or nothing: one item that is no number, not finite or negative empties the list and gives
  // false. An empty array gives true with an empty list, so a caller that needs dashes has to test
  // for that itself.
  auto numbers = [](Node& array, std::vector<double>& out) {
    out.clear();
    for (std::size_t i = 0; i < array.items.size(); ++i) {
      double v;
      if (!array.NumberAt(i, v) || !std::isfinite(v) || v < 0) {
        out.clear();
        return false;
      }
      out.push_back(v);
    }
    return true;
  };
  bool dash_given = false;
  if (Node* border = Entry(dict, "Border"); border && border->type == NodeType::Array && border->items.size() >= 3) {
    // The three values are taken together or not at all: [0 0 -1] is passed over whole and the
    // defaults stay. c is read only when ok holds, since a failed read leaves the rest of it
    // unset.
    double c[3];
    bool ok = true;
    for (std::size_t i = 0; i < 3; ++i) ok = ok && border->NumberAt(i, c[i]) && std::isfinite(c[i]) && c[i] >= 0;
    if (ok) {
      values->hr = c[0], values->vr = c[1], values->width = c[2];
      // The fourth item is the dash array, and a usable one makes the border dashed: [0 0 2 [3 1]]
      // reads as width 2, style 1, dashes 3 and 1. An empty or malformed array leaves it solid.
      if (border->items.size() >= 4) {
        Node& dash = Visible(*border->items[3]);
        if (dash.type == NodeType::Array && numbers(dash, values->dash) && !values->dash.empty()) {
          values->style = 1;
          dash_given = true;
        }
      }
    }
  }
  // A /BS dictionary replaces what /Border said, even for entries /BS lacks: with /Border [5 5 4]
  // and a /BS without /W, the width is 1, not 4, and the radii are still 5.
  if (Node* bs = nav::DictEntry(dict, "BS")) {
    values->style = 0;
    values->width = 1;
    values->dash.clear();
    dash_given = false;
    const std::string style = NameEntry(*bs, "S");
    // A /S that is absent or not in the table matches nothing and leaves the style solid.
    for (int s = 0; s < 5; ++s)
      if (style == kStyleNames[s]) values->style = s;
    const double width = NumberEntry(*bs, "W", 1);
    values->width = width >= 0 ? width : 1;
    // A malformed /D counts as not given, so a dashed style then takes the default below; an empty
    // /D counts as given and stays empty.
    if (Node* dash = Entry(*bs, "D"); dash && dash->type == NodeType::Array) dash_given = numbers(*dash, values->dash);
  }
  // A dashed border without a pattern gets PDF's default of 3 on, 3 off. Other styles keep an
  // empty list.
  if (values->style == 1 && !dash_given) values->dash = {3};
  return values;
}

// Items are pushed straight into the array, so each one's parent has to be set by hand. A value
// that is not finite is a Failure from Number, and the half-built array is freed with its owner.
std::unique_ptr<Node> NumberArray(ObjectStore& store, const std::vector<double>& values) {
  auto array = NewNode(store, NodeType::Array);
  for (double value : values) {
    auto number = Number(store, value);
    number->parent = array.get();
    array->items.push_back(std::move(number));
  }
  return array;
}

// Writes the border in one of two forms and clears what the other form would contradict, so that
// BorderOf reads back what was written last. It indexes kStyleNames without a check and relies on
// the border style calls keeping the style within 0 to 4.
void WriteBorder(Node& dict, const BorderStyle& values, bool old_style) {
  ObjectStore& store = *dict.store;
  if (old_style) {
    auto border = NumberArray(store, {values.hr, values.vr, values.width});
    if (!values.dash.empty()) {
      auto dash = NumberArray(store, values.dash);
      dash->parent = border.get();
      border->items.push_back(std::move(dash));
    }
    PutEntry(dict, "Border", std::move(border));
    // BorderOf lets /BS override /Border, so an old /BS left here would hide the border just
    // written.
    EraseEntry(dict, "BS");
    return;
  }
  auto bs = NewNode(store, NodeType::Dict);
  PutEntry(*bs, "W", Number(store, values.width));
  PutEntry(*bs, "S", nav::NameNode(store, kStyleNames[values.style]));
  if (!values.dash.empty()) PutEntry(*bs, "D", NumberArray(store, values.dash));
  PutEntry(dict, "BS", std::move(bs));
  // /BS has no place for corner radii, so they go into a /Border beside it: radii 5 and 5 with
  // width 2 give /BS /W 2 and /Border [5 5 2]. Without radii an old /Border is dropped, or its
  // radii would be read back.
  if (values.hr != 0 || values.vr != 0)
    PutEntry(dict, "Border", NumberArray(store, {values.hr, values.vr, values.width}));
  else
    EraseEntry(dict, "Border");
}

// Refreshing: what a kind draws (QVX_annots.h: appearance). Popups, links,
// movies and watermarks draw nothing; Draw refuses the kinds it does not
// draw. The old appearance stays
// until the drawing has succeeded.
void Refresh(Node& dict) {
  const int type = TypeOf(dict);
  // Asked first, for every type; true means the widget code has dealt with the annotation and
  // nothing is drawn here.
  if (widgets::Refresh(dict, type)) return;  // widgets and screens
  switch (type) {
    case kPopup:  // popups draw nothing
    case kLink:   // links, movies and watermarks have nothing of their own to draw
    case kMovie:
    case kWatermark:
      return;
    default:
      // Draw runs as an argument, so its Failure comes before StoreAppearance is entered.
      StoreAppearance(dict, Draw(dict, type));
  }
}

}  // namespace
}  // namespace qvx::annot

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;

extern "C" {

QVX_exception_ QVX_AnnotGetTriggerAction(QVX_Annot annot, int event, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = annot::AnnotNode(annot);
    if (event < 0 || event > 10)
      throw Failure{"event " + std::to_string(event) +
                    " is no annotation event (0 to 10; 11 and 12 are pages', 13 to 21 form fields' and the "
                    "document's)"};
    Node* action = nullptr;
    // Event 0 has its own entry, /A. The others sit in /AA, shifted by one: event 5 takes
    // kEventKeys[4], which is /Fo. An absent entry is no Failure; the result is null.
    if (event == 0) {
      action = qvx::nav::DictEntry(node, "A");
    } else if (Node* triggers = qvx::nav::DictEntry(node, "AA")) {
      action = qvx::nav::DictEntry(*triggers, annot::kEventKeys[event - 1]);
    }
    out = action ? qvx::Publish(*action) : nullptr;
  });
}

QVX_exception_ QVX_AnnotGetBorderStyle(QVX_Annot annot, QVX_AnnotBorderStyle* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_AnnotBorderStyle& out = Out(result);
    // The handle holds a copy of the values, so changing it does not touch the annotation until
    // QVX_AnnotSetBorderStyle writes it back.
    out = annot::NewBorderStyle(annot::BorderOf(annot::AnnotNode(annot)));
  });
}

QVX_exception_ QVX_AnnotSetBorderStyle(QVX_Annot annot, QVX_AnnotBorderStyle bs, QVX_Bool old_style) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    annot::WriteBorder(node, annot::BorderStyleOf(bs), old_style != 0);
  });
}

QVX_exception_ QVX_AnnotGetAppearance(QVX_Annot annot, int kind, const char* state, QVX_Obj* result) {
  return qvx::Call(__func__, {qvx::LogText(state ? state : "")}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = annot::AnnotNode(annot);
    const char* key = annot::KindKey(kind);
    // Set before the lookups, so each early return below means "no such appearance" and gives
    // null.
    out = nullptr;
    Node* ap = annot::AppearanceDict(node);
    Node* entry = ap ? annot::Entry(*ap, key) : nullptr;
    if (!entry) return;
    // A single stream serves every state, so the state asked for is not looked at.
    if (entry->type == NodeType::Stream) {
      out = qvx::Publish(*entry);
      return;
    }
    if (entry->type != NodeType::Dict) return;
    const std::string name = annot::StateNamed(node, state);
    if (name.empty()) return;
    Node* stream = annot::Entry(*entry, name);
    if (stream && stream->type == NodeType::Stream) out = qvx::Publish(*stream);
  });
}

QVX_exception_ QVX_AnnotSetAppearance(QVX_Annot annot, QVX_Obj stream, int kind, const char* state) {
  return qvx::Call(__func__, {qvx::LogText(state ? state : "")}, [&] {
    Node& node = annot::AnnotNode(annot);
    const char* key = annot::KindKey(kind);
    Node& appearance = annot::AppearanceStream(node, stream);
    // Comes after the checks of kind and stream, because it may add /AP to the annotation.
    Node& ap = annot::AppearanceDictForChange(node);
    Node* entry = annot::Entry(ap, key);
    const std::string active = annot::NameEntry(node, "AS");
    if (state) {
      // A named state needs a state dictionary. A single stream found here is replaced by a new
      // dictionary that holds only this state.
      if (!entry || entry->type != NodeType::Dict)
        entry = qvx::PutEntry(ap, key, qvx::NewNode(*ap.store, NodeType::Dict));
      qvx::PutEntry(*entry, state, annot::ReferenceTo(appearance));
    } else if (entry && entry->type == NodeType::Dict && !active.empty() && annot::Entry(*entry, active)) {
      qvx::PutEntry(*entry, active, annot::ReferenceTo(appearance));
    } else {
      qvx::PutEntry(ap, key, annot::ReferenceTo(appearance));
    }
  });
}

QVX_exception_ QVX_AnnotRemoveAppearance(QVX_Annot annot, int kind, const char* state) {
  return qvx::Call(__func__, {qvx::LogText(state ? state : "")}, [&] {
    Node& node = annot::AnnotNode(annot);
    const char* key = annot::KindKey(kind);
    Node* ap = annot::AppearanceDict(node);
    Node* entry = ap ? annot::Entry(*ap, key) : nullptr;
    if (!entry) return;
    const std::string name = state ? std::string(state) : annot::NameEntry(node, "AS");
    // One state is taken out when the caller names it or /AS names one that exists. In the other
    // cases, such as a single stream, the whole kind goes, even if a state was given.
    if (entry->type == NodeType::Dict && (state || (!name.empty() && annot::Entry(*entry, name)))) {
      qvx::EraseEntry(*entry, name);
      // An emptied state dictionary is dropped too, which may in turn leave /AP empty for the call
      // below.
      if (entry->entries.empty()) qvx::EraseEntry(*ap, key);
    } else {
      qvx::EraseEntry(*ap, key);
    }
    annot::DropEmptyAppearances(node);
  });
}

QVX_exception_ QVX_AnnotGetActiveAppearanceState(QVX_Annot annot, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Out(result);
    Node* state = annot::Entry(annot::AnnotNode(annot), "AS");
    // A state that is absent or no name gives null rather than an empty text. The pointer lasts
    // until the next call on this annotation that hands out text.
    out = state && state->type == NodeType::Name ? annot::KeepText(annot, state->bytes) : nullptr;
  });
}

QVX_exception_ QVX_AnnotSetActiveAppearanceState(QVX_Annot annot, const char* state) {
  return qvx::Call(__func__, {qvx::LogText(state ? state : "")}, [&] {
    Node& node = annot::AnnotNode(annot);
    if (state == nullptr)
      qvx::EraseEntry(node, "AS");
    else
      annot::PutName(node, "AS", state);
  });
}

QVX_exception_ QVX_AnnotRefreshAppearance(QVX_Annot annot) {
  return qvx::Call(__func__, {}, [&] { annot::Refresh(annot::AnnotNode(annot)); });
}

QVX_exception_ QVX_AnnotFlatten(QVX_Annot annot, QVX_Page page) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    Node& page_node = qvx::PageNode(page);
    // A widget goes through the widget code, which deals with its form field as well; other types
    // are flattened directly.
    if (annot::TypeOf(node) == annot::kWidget)
      qvx::widgets::FlattenWidget(page_node, node);  // with its field
    else
      annot::FlattenInto(page_node, node);
  });
}

QVX_exception_ QVX_AnnotGetColorAsRGB(QVX_Annot annot, QVX_ColorPt* result) {
  return qvx::Call(__func__, {},
                   [&] { annot::ConvertedColor(annot::ColorEntry(annot::AnnotNode(annot), "C"), 3, result); });
}

QVX_exception_ QVX_AnnotGetColorAsCMYK(QVX_Annot annot, QVX_ColorPt* result) {
  return qvx::Call(__func__, {},
                   [&] { annot::ConvertedColor(annot::ColorEntry(annot::AnnotNode(annot), "C"), 4, result); });
}

QVX_exception_ QVX_AnnotGetColorAsGray(QVX_Annot annot, QVX_ColorPt* result) {
  return qvx::Call(__func__, {},
                   [&] { annot::ConvertedColor(annot::ColorEntry(annot::AnnotNode(annot), "C"), 1, result); });
}

QVX_exception_ QVX_AnnotGetColorCompNum(QVX_Annot annot, int* result) {
  // The count tells an annotation without a colour (0) from a black one (1, 3 or 4), which the RGB
  // and gray calls both report as zeros.
  return qvx::Call(__func__, {},
                   [&] { Out(result) = static_cast<int>(annot::ColorEntry(annot::AnnotNode(annot), "C").size()); });
}

QVX_exception_ QVX_AnnotSetColor(QVX_Annot annot, const QVX_ColorPt* color, int count) {
  return qvx::Call(__func__, {}, [&] { annot::PutColor(annot::AnnotNode(annot), "C", color, count); });
}

}  // extern "C"
