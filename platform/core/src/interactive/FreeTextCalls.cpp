// Free-text annotations: the default appearance and the colours and size in
// it, quadding, the callout line, intent and ending (QVX_interactive.h
// states the rules).
#include <cmath>

#include "Call.h"
#include "Geometric.h"
#include "GraphicsHandles.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Strings.h"
#include "Syntax.h"

namespace qvx::geo {
namespace {

// The index is the public intent number: FreeTextIntent returns it and
// QVX_FreeTextAnnotSetIntentName indexes with it, so the order must stay. A new entry also needs
// the loop bound of 3, the "unknown" result 3 and the setter's upper limit of 2 moved along.
constexpr const char* kIntents[] = {"FreeText", "FreeTextCallout", "FreeTextTypeWriter"};

// Each call below that takes a QVX_Annot gets its dictionary here, so the required kind is stated
// in one place.
Node& FreeTextNode(QVX_Annot annot) { return KindNode(annot, {annot::kFreeText}, "a FreeText annotation"); }

// The new string is made in the dictionary's own store. Both the whole-string setter and
// RewriteOperator write /DA through here.
void PutDa(Node& dict, std::string bytes) { PutEntry(dict, "DA", NewBytes(*dict.store, NodeType::String, std::move(bytes))); }

// Replaces the last operator of `names` in /DA by `text` (removes it for
// the empty text); appends `text` when there is none.
void RewriteOperator(Node& dict, std::initializer_list<const char*> names, const std::string& text) {
  // Works on a copy of the bytes and cuts by operator offsets, so whatever lies outside the
  // replaced span stays byte for byte. With "/Helv 12 Tf 0 g" and the text "1 0 0 rg", the span of
  // "0 g" is swapped and the result is "/Helv 12 Tf 1 0 0 rg".
  std::string bytes = DaBytes(dict);
  const std::vector<DaOperator> ops = DaOperators(bytes);
  // Searched from the end because a later operator overrides an earlier one when the string is
  // applied. Earlier matches are left in place.
  for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
    for (const char* name : names) {
      if (it->op != name) continue;
      std::string replaced = bytes.substr(0, it->begin);
      if (!text.empty()) {
        // Without the space the preceding token would fuse with the first operand, as in "Tf1 0 0
        // rg".
        if (!replaced.empty() && replaced.back() != ' ') replaced += ' ';
        replaced += text;
      }
      replaced += bytes.substr(it->end);
      PutDa(dict, std::move(replaced));
      return;
    }
  }
  // Removing an operator that isn't there leaves /DA untouched, and doesn't create one where it
  // was missing.
  if (text.empty()) return;
  if (!bytes.empty() && bytes.back() != ' ') bytes += ' ';
  PutDa(dict, bytes + text);
}

// Builds operands followed by the operator: three components 1, 0, 0 with stroke false give "1 0 0
// rg". A count of 0 gives the empty text, which RewriteOperator takes as removal. The colour
// pointer is required even then.
std::string ColourText(const QVX_ColorPt* color, int count, bool stroke) {
  const QVX_ColorPt& value = Required(color, "null colour value");
  if (count != 0 && count != 1 && count != 3 && count != 4)
    throw Failure{"a colour of " + std::to_string(count) + " components: colours have 0, 1, 3 or 4"};
  if (count == 0) return {};
  const std::vector<double> c = gfx::Components(value);
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Components the value doesn't supply are written as 0, since the operator needs exactly
    // `count` operands.
    const double v = static_cast<std::size_t>(i) < c.size() ? c[static_cast<std::size_t>(i)] : 0.0;
    AppendNumber(text, Finite(v, "colour component"), false);
    text += ' ';
  }
  // The component count picks the colour space: 1 is gray, 3 is RGB, 4 is CMYK. In PDF the
  // upper-case operators set the stroking colour and the lower-case ones the filling colour.
  text += count == 1 ? (stroke ? "G" : "g") : count == 3 ? (stroke ? "RG" : "rg") : (stroke ? "K" : "k");
  return text;
}

QVX_exception_ SetColourCall(const char* call, QVX_Annot annot, const QVX_ColorPt* color, int count, bool stroke) {
  return qvx::Call(call, {}, [&] {
    Node& node = FreeTextNode(annot);
    // Built before /DA is touched, so a bad count throws with the old string intact. The three
    // operators of a family are then searched together, so going from gray to RGB replaces "0 g"
    // instead of leaving it beside the new "rg".
    const std::string text = ColourText(color, count, stroke);
    if (stroke)
      RewriteOperator(node, {"G", "RG", "K"}, text);
    else
      RewriteOperator(node, {"g", "rg", "k"}, text);
  });
}

QVX_exception_ GetColourCall(const char* call, QVX_Annot annot, QVX_ColorPt* color, int* count, bool stroke) {
  return qvx::Call(call, {}, [&] {
    QVX_ColorPt& value = objcalls::Out(color);
    int& n = objcalls::Out(count);
    const std::vector<double> c = DaColour(DaOperators(DaBytes(FreeTextNode(annot))), stroke);
    // Unused slots are stored as 0, so the caller must go by `count`: a gray of 0.5 arrives as
    // 0.5, 0, 0, 0 with count 1.
    double filled[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < c.size() && i < 4; ++i) filled[i] = c[i];
    gfx::Store(value, filled, 4);
    n = static_cast<int>(c.size());
  });
}

// /CL's points: 4 or 6 numbers, else none.
bool CalloutOf(Node& dict, QVX_Point out[3], int& count) {
  // Cleared first and set only once all numbers have passed, so every early return leaves 0
  // points.
  count = 0;
  Node* cl = ArrayEntry(dict, "CL");
  if (!cl || (cl->items.size() != 4 && cl->items.size() != 6)) return false;
  double v[6] = {0, 0, 0, 0, 0, 0};
  // One entry that is not a finite number rejects the whole line; no partial callout is returned.
  for (std::size_t i = 0; i < cl->items.size(); ++i)
    if (!cl->NumberAt(i, v[i]) || !std::isfinite(v[i])) return false;
  count = static_cast<int>(cl->items.size() / 2);
  // Numbers pair up as x, y: six give three points, four give two and leave out[2] unwritten.
  for (int i = 0; i < count; ++i) out[i] = QVX_Point{v[2 * i], v[2 * i + 1]};
  return true;
}

}  // namespace

// The callout line's points (Appearances.cpp draws them): 0, 2 or 3.
int CalloutPoints(Node& dict, QVX_Point out[3]) {
  int count = 0;
  // The returned bool can be dropped, because a rejected /CL already leaves count at 0.
  CalloutOf(dict, out, count);
  return count;
}

// Accepts /LE as a single name or as an array, of which only the first element counts. A missing
// entry or an empty array means no ending, while a value of another type is reported as unknown.
int FreeTextEnding(Node& dict) {
  Node* le = annot::Entry(dict, "LE");
  if (!le) return kEndingNone;
  if (le->type == NodeType::Array) {
    if (le->items.empty()) return kEndingNone;
    Node& first = Visible(*le->items[0]);
    return first.type == NodeType::Name ? EndingOf(first.bytes) : kEndingUnknown;
  }
  return le->type == NodeType::Name ? EndingOf(le->bytes) : kEndingUnknown;
}

// A missing /IT reads as 0, the same as an explicit FreeText. A name outside kIntents, or a value
// that is no name, gives 3, which the setter does not accept back.
int FreeTextIntent(Node& dict) {
  Node* it = annot::Entry(dict, "IT");
  if (!it) return 0;
  if (it->type == NodeType::Name)
    for (int i = 0; i < 3; ++i)
      if (it->bytes == kIntents[i]) return i;
  return 3;
}

}  // namespace qvx::geo

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;
namespace geo = qvx::geo;

extern "C" {

QVX_exception_ QVX_FreeTextAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return geo::BindCall(__func__, dict, result);
}

QVX_exception_ QVX_FreeTextAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return geo::CreateCall(__func__, doc, annot::kFreeText, pos, result);
}

QVX_exception_ QVX_FreeTextAnnotGetDefaultAppearance(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(geo::FreeTextNode(annot), "DA"));
  });
}

QVX_exception_ QVX_FreeTextAnnotSetDefaultAppearance(QVX_Annot annot, const char* appearance) {
  return qvx::Call(__func__, {qvx::LogText(appearance ? appearance : "")}, [&] {
    // A null appearance is written as an empty string rather than removing the entry. The text is
    // not parsed here.
    geo::PutDa(geo::FreeTextNode(annot), appearance ? std::string(appearance) : std::string());
  });
}

QVX_exception_ QVX_FreeTextAnnotGetQuaddingFormat(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node* q = annot::Entry(geo::FreeTextNode(annot), "Q");
    // Clamped before the cast, because converting an out-of-range double to int is undefined.
    // Fractions are cut, so 1.7 reads as 1, and a stored number outside 0 to 2 is passed on rather
    // than corrected.
    out = q && q->type == NodeType::Number && std::isfinite(q->value)
              ? static_cast<int>(std::clamp(q->value, double(INT32_MIN), double(INT32_MAX)))
              : 0;
  });
}

QVX_exception_ QVX_FreeTextAnnotSetQuaddingFormat(QVX_Annot annot, int format) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::FreeTextNode(annot);
    if (format < 0 || format > 2)
      throw Failure{"quadding " + std::to_string(format) + " is none of 0 (left), 1 (centred), 2 (right)"};
    qvx::PutEntry(node, "Q", qvx::NewNumber(*node.store, format, true));
  });
}

QVX_exception_ QVX_FreeTextAnnotGetCalloutLinePoints(QVX_Annot annot, QVX_Point* p1, QVX_Point* p2, QVX_Point* p3) {
  return qvx::Call(__func__, {}, [&] {
    // All three outputs are requested up front, even for a two-point line. Points beyond the count
    // found keep the caller's values.
    QVX_Point* out[3] = {&Out(p1), &Out(p2), &Out(p3)};
    QVX_Point points[3];
    const int count = geo::CalloutPoints(geo::FreeTextNode(annot), points);
    for (int i = 0; i < count; ++i) *out[i] = points[i];
  });
}

QVX_exception_ QVX_FreeTextAnnotSetCalloutLinePoints(QVX_Annot annot, const QVX_Point* p1, const QVX_Point* p2,
                                                     const QVX_Point* p3) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::FreeTextNode(annot);
    const QVX_Point& a = qvx::Required(p1, "null point");
    const QVX_Point& b = qvx::Required(p2, "null point");
    const QVX_Point& c = qvx::Required(p3, "null point");
    qvx::PutEntry(node, "CL", geo::NumberArray(*node.store, {a.x, a.y, b.x, b.y, c.x, c.y}));
  });
}

QVX_exception_ QVX_FreeTextAnnotSetCalloutLinePointsTwo(QVX_Annot annot, const QVX_Point* p1, const QVX_Point* p2) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::FreeTextNode(annot);
    const QVX_Point& a = qvx::Required(p1, "null point");
    const QVX_Point& b = qvx::Required(p2, "null point");
    // Replaces the whole array, so a third point set earlier is gone and CalloutPoints then
    // reports 2.
    qvx::PutEntry(node, "CL", geo::NumberArray(*node.store, {a.x, a.y, b.x, b.y}));
  });
}

QVX_exception_ QVX_FreeTextAnnotGetIntentName(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = geo::FreeTextIntent(geo::FreeTextNode(annot)); });
}

QVX_exception_ QVX_FreeTextAnnotSetIntentName(QVX_Annot annot, int intent) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::FreeTextNode(annot);
    // This check also guards the index into kIntents below.
    if (intent < 0 || intent > 2)
      throw Failure{"free-text intent " + std::to_string(intent) +
                    " is none of 0 (FreeText), 1 (FreeTextCallout), 2 (FreeTextTypeWriter)"};
    annot::PutName(node, "IT", geo::kIntents[intent]);
  });
}

QVX_exception_ QVX_FreeTextAnnotGetEndingStyle(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = geo::FreeTextEnding(geo::FreeTextNode(annot)); });
}

QVX_exception_ QVX_FreeTextAnnotSetEndingStyle(QVX_Annot annot, int style) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::FreeTextNode(annot);
    geo::CheckEnding(style);
    // Written as a single name, one of the two forms FreeTextEnding reads.
    annot::PutName(node, "LE", geo::EndingName(style));
  });
}

QVX_exception_ QVX_FreeTextAnnotSetEndingStyleName(QVX_Annot annot, const char* name) {
  return qvx::Call(__func__, {qvx::LogText(name ? name : "")}, [&] {
    Node& node = geo::FreeTextNode(annot);
    // Null was logged as an empty string above, but is refused here with its own message. Other
    // names are not compared with the known endings in this call.
    if (name == nullptr) throw Failure{"null ending name"};
    if (*name == 0) throw Failure{"the empty name is no ending"};
    annot::PutName(node, "LE", name);
  });
}

QVX_exception_ QVX_FreeTextAnnotSetTextColor(QVX_Annot annot, const QVX_ColorPt* color, int count) {
  // The text colour is the filling colour in /DA and the line colour the stroking one; the last
  // argument selects between them in all four colour calls.
  return geo::SetColourCall(__func__, annot, color, count, false);
}

QVX_exception_ QVX_FreeTextAnnotGetTextColor(QVX_Annot annot, QVX_ColorPt* color, int* count) {
  return geo::GetColourCall(__func__, annot, color, count, false);
}

QVX_exception_ QVX_FreeTextAnnotSetLineColor(QVX_Annot annot, const QVX_ColorPt* color, int count) {
  return geo::SetColourCall(__func__, annot, color, count, true);
}

QVX_exception_ QVX_FreeTextAnnotGetLineColor(QVX_Annot annot, QVX_ColorPt* color, int* count) {
  return geo::GetColourCall(__func__, annot, color, count, true);
}

QVX_exception_ QVX_FreeTextAnnotSetFontSize(QVX_Annot annot, double size) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = geo::FreeTextNode(annot);
    geo::AtLeastZero(size, "font size");
    std::string bytes = geo::DaBytes(node);
    const std::vector<geo::DaOperator> ops = geo::DaOperators(bytes);
    // Tf takes font and size together, so changing the size means writing the name again. This
    // name serves when /DA has no Tf or its Tf has no name.
    std::string font = "Helv";
    // Searched from the end like RewriteOperator, so the name comes from the very operator that
    // gets replaced. Size 12 turns "/F1 10 Tf 0 g" into "/F1 12 Tf 0 g", and an empty /DA becomes
    // "/Helv 12 Tf".
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
      if (it->op == "Tf") {
        font = it->name.empty() ? font : it->name;
        break;
      }
    std::string text;
    qvx::AppendWrittenName(text, font);
    text += ' ';
    qvx::AppendNumber(text, size, false);
    text += " Tf";
    geo::RewriteOperator(node, {"Tf"}, text);
  });
}

QVX_exception_ QVX_FreeTextAnnotGetFontSize(QVX_Annot annot, double* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = geo::DaFontSize(geo::DaOperators(geo::DaBytes(geo::FreeTextNode(annot)))); });
}

}  // extern "C"
