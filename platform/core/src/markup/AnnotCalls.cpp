// The calls of every annotation: binding, copying and making views, and the
// common entries (QVX_annots.h states the rules).
#include <climits>
#include <cmath>
#include <cstring>

#include "Annots.h"
#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Strings.h"

namespace qvx::annot {
namespace {

// Implements the C entry points shared by annotations of different subtypes. A typical call
// resolves the annotation handle to its dictionary node with AnnotNode, then reads or replaces one
// entry of that dictionary, so the document itself holds the state and nothing is cached here.
// Bodies run under qvx::Call and signal errors by throwing Failure. Getters mostly answer a
// missing or mistyped entry with a default, whereas setters check their arguments before they
// write.
constexpr int kFlagCount = 10;

// The flag number is used as a shift count by the flag calls, so it has to be checked before them.
void CheckFlag(int flag) {
  if (flag < 0 || flag >= kFlagCount)
    throw Failure{"flag " + std::to_string(flag) + " is none of 0 (invisible) to 9 (locked contents)"};
}

// Maps the points of /QuadPoints from one rectangle onto another.
void MapQuads(Node& dict, const QVX_Rect& from, const QVX_Rect& to) {
  // A missing or mistyped entry is no error here: most annotations have no quadrilaterals to move.
  Node* quads = Entry(dict, "QuadPoints");
  if (!quads || quads->type != NodeType::Array) return;
  const double w = from.x2 - from.x1, h = from.y2 - from.y1;
  // A side without extent has no scale, so 0 is used instead of dividing by zero, and the
  // coordinates on that axis all land on the new lower edge.
  const double sx = w > 0 ? (to.x2 - to.x1) / w : 0, sy = h > 0 ? (to.y2 - to.y1) / h : 0;
  // The array is changed in place and not through PutEntry, so Touch is called on it first.
  Touch(*quads);
  for (std::size_t i = 0; i < quads->items.size(); ++i) {
    Node& item = Visible(*quads->items[i]);
    if (item.type != NodeType::Number) continue;
    // Even positions hold x and odd ones y. With x running from 100 to 200 before and from 100 to
    // 300 after, the scale is 2 and an x of 150 becomes 100 + 50 * 2 = 200.
    const double mapped = i % 2 == 0 ? to.x1 + (item.value - from.x1) * sx : to.y1 + (item.value - from.y1) * sy;
    // Puts a new number in the slot instead of editing the node that Visible returned, then links
    // it to the array as its parent.
    quads->items[i] = Number(*dict.store, mapped, "a mapped coordinate");
    quads->items[i]->parent = quads;
  }
}

// Reads the rotation as 0, 90, 180 or 270. A value that is missing, fractional, huge or no
// multiple of 90 counts as 0 and raises no error.
int RotationOf(Node& dict) {
  Node* value = Entry(dict, "Rotate");
  if (!value || value->type != NodeType::Number || !std::isfinite(value->value)) return 0;
  const double degrees = value->value;
  if (std::fabs(degrees) > 1e9 || degrees != std::floor(degrees)) return 0;
  const long long whole = static_cast<long long>(degrees);
  if (whole % 90 != 0) return 0;
  // The remainder of a negative number is negative in C++, hence the added turn: -90 gives -90 +
  // 360 = 270, and 450 gives 90 + 360 = 450, which the second remainder brings back to 90.
  return static_cast<int>((whole % 360 + 360) % 360);
}

}  // namespace

// Gives the flag bits, or 0 when the entry is missing or not an integer. The value is clamped to
// the range of int before the cast, because converting a double that does not fit is undefined.
long long FlagsOf(Node& dict) {
  Node* flags = Entry(dict, "F");
  if (!flags || flags->type != NodeType::Number || !flags->integer) return 0;
  return static_cast<long long>(std::clamp(flags->value, double(INT_MIN), double(INT_MAX)));
}

}  // namespace qvx::annot

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace annot = qvx::annot;

extern "C" {

QVX_exception_ QVX_AnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

// Yields the same handle value: no dictionary is duplicated, so changes through either copy show
// in both. The lookup is made for its check alone. It lets the null annotation through and throws
// for a null pointer or a dead handle.
QVX_exception_ QVX_AnnotCopy(QVX_Annot source, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    annot::AnnotNodeOrNull(source);
    out = source;
  });
}

QVX_exception_ QVX_AnnotCreate(QVX_SDFDoc doc, int type, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    const QVX_Rect& rect = qvx::Required(pos, "null rectangle");
    out = annot::AnnotView(annot::NewAnnot(annot::DocumentFor(doc), type, rect));
  });
}

// Answers 0 for the null annotation. A null pointer or a handle that no longer resolves is a
// failure of the call, not an answer of 0.
QVX_exception_ QVX_AnnotIsValid(QVX_Annot annot, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = annot::AnnotNodeOrNull(annot) ? 1 : 0;
  });
}

QVX_exception_ QVX_AnnotGetType(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::TypeOf(annot::AnnotNode(annot)); });
}

QVX_exception_ QVX_AnnotIsMarkup(QVX_Annot annot, QVX_Bool* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = annot::IsMarkupType(annot::TypeOf(annot::AnnotNode(annot))) ? 1 : 0; });
}

QVX_exception_ QVX_AnnotGetSDFObj(QVX_Annot annot, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* node = annot::AnnotNodeOrNull(annot);
    out = node ? qvx::Publish(*node) : nullptr;
  });
}

QVX_exception_ QVX_AnnotGetRect(QVX_Annot annot, QVX_Rect* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::RectOf(annot::AnnotNode(annot)); });
}

QVX_exception_ QVX_AnnotGetVisibleContentBox(QVX_Annot annot, QVX_Rect* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::VisibleContentBox(annot::AnnotNode(annot)); });
}

// Changes the rectangle alone and leaves the quadrilaterals where they are; QVX_AnnotResize moves
// both.
QVX_exception_ QVX_AnnotSetRect(QVX_Annot annot, const QVX_Rect* pos) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    const QVX_Rect rect = annot::Normalised(qvx::Required(pos, "null rectangle"));
    qvx::PutEntry(node, "Rect", annot::RectNode(*node.store, rect));
  });
}

QVX_exception_ QVX_AnnotResize(QVX_Annot annot, const QVX_Rect* pos) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    const QVX_Rect rect = annot::Normalised(qvx::Required(pos, "null rectangle"));
    // The old rectangle has to be read before the entry is replaced, since MapQuads needs both to
    // work out the scale.
    const QVX_Rect old = annot::RectOf(node);
    qvx::PutEntry(node, "Rect", annot::RectNode(*node.store, rect));
    annot::MapQuads(node, old, rect);
  });
}

QVX_exception_ QVX_AnnotGetRotation(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::RotationOf(annot::AnnotNode(annot)); });
}

// Stores the angle reduced to 0 up to 270, so -90 is written as 270 and 360 as 0.
QVX_exception_ QVX_AnnotSetRotation(QVX_Annot annot, int angle) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    if (angle % 90 != 0) throw Failure{"a rotation of " + std::to_string(angle) + " degrees is no multiple of 90"};
    qvx::PutEntry(node, "Rotate", qvx::NewNumber(*node.store, (angle % 360 + 360) % 360, true));
  });
}

// An annotation for which PageOf finds no page gives the invalid page view and no error.
QVX_exception_ QVX_AnnotGetPage(QVX_Annot annot, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Page& out = Out(result);
    Node* page = annot::PageOf(annot::AnnotNode(annot));
    out = page ? qvx::PageView(*page) : qvx::InvalidPage();
  });
}

QVX_exception_ QVX_AnnotSetPage(QVX_Annot annot, QVX_Page page) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    Node& page_node = qvx::PageNode(page);
    // The entry is written as a reference, which can name an object of its own document only, so a
    // page from elsewhere is refused before anything changes.
    annot::SameDocument(node, page_node, "the page");
    qvx::PutEntry(node, "P", annot::ReferenceTo(annot::ReferablePage(page_node)));
  });
}

QVX_exception_ QVX_AnnotGetUniqueID(QVX_Annot annot, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = Published(annot::Entry(annot::AnnotNode(annot), "NM")); });
}

QVX_exception_ QVX_AnnotSetUniqueID(QVX_Annot annot, const char* id, int length) {
  return qvx::Call(__func__, {qvx::LogText(id, length == 0 ? -1 : length)}, [&] {
    Node& node = annot::AnnotNode(annot);
    if (length < 0) throw Failure{"negative length " + std::to_string(length)};
    if (id == nullptr) throw Failure{"null identifier"};
    // A length of 0 means that the identifier ends at its null character. A positive length takes
    // exactly that many bytes, null bytes included.
    std::string bytes = length == 0 ? std::string(id) : std::string(id, static_cast<std::size_t>(length));
    qvx::PutEntry(node, "NM", qvx::NewBytes(*node.store, NodeType::String, std::move(bytes)));
  });
}

QVX_exception_ QVX_AnnotGetDate(QVX_Annot annot, QVX_Date* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Date& out = Out(result);
    out = annot::DateEntry(annot::AnnotNode(annot), "M");
  });
}

QVX_exception_ QVX_AnnotSetDate(QVX_Annot annot, const QVX_Date* date) {
  return qvx::Call(__func__, {}, [&] { annot::PutDate(annot::AnnotNode(annot), "M", date); });
}

// Shifts the wanted bit down to the lowest place. With /F at 4, flag 2 gives (4 >> 2) & 1 = 1 and
// flag 0 gives 0.
QVX_exception_ QVX_AnnotGetFlag(QVX_Annot annot, int flag, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = annot::AnnotNode(annot);
    annot::CheckFlag(flag);
    out = (annot::FlagsOf(node) >> flag) & 1 ? 1 : 0;
  });
}

QVX_exception_ QVX_AnnotSetFlag(QVX_Annot annot, int flag, QVX_Bool value) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    annot::CheckFlag(flag);
    long long flags = annot::FlagsOf(node);
    // Changes the one bit and keeps the others: from 4, setting flag 0 gives 5, and clearing flag
    // 2 after that gives 1. A missing /F starts from 0.
    flags = value ? flags | (1LL << flag) : flags & ~(1LL << flag);
    qvx::PutEntry(node, "F", qvx::NewNumber(*node.store, static_cast<double>(flags), true));
  });
}

// Missing contents come back as an empty string object, so the caller cannot tell them from
// contents that are empty.
QVX_exception_ QVX_AnnotGetContents(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(annot::AnnotNode(annot), "Contents"));
  });
}

// Null contents are refused and do not remove the entry; an empty string is the way to clear the
// text.
QVX_exception_ QVX_AnnotSetContents(QVX_Annot annot, QVX_UString contents) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    if (contents == nullptr) throw Failure{"null contents"};
    annot::PutText(node, "Contents", qvx::StringUnits(contents));
  });
}

// Gives -1 when the entry is missing or not an integer. The setter accepts negative keys, so a
// stored -1 reads the same as no entry.
QVX_exception_ QVX_AnnotGetStructParent(QVX_Annot annot, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    Node* key = annot::Entry(annot::AnnotNode(annot), "StructParent");
    out = key && key->type == NodeType::Number && key->integer
              ? static_cast<int>(std::clamp(key->value, double(INT_MIN), double(INT_MAX)))
              : -1;
  });
}

QVX_exception_ QVX_AnnotSetStructParent(QVX_Annot annot, int key) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    qvx::PutEntry(node, "StructParent", qvx::NewNumber(*node.store, key, true));
  });
}

QVX_exception_ QVX_AnnotGetOptionalContent(QVX_Annot annot, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* oc = annot::Entry(annot::AnnotNode(annot), "OC");
    out = oc && oc->type == NodeType::Dict ? qvx::Publish(*oc) : nullptr;
  });
}

// Null removes the entry. Other content must be a dictionary of the annotation's own document, and
// both checks come before the write.
QVX_exception_ QVX_AnnotSetOptionalContent(QVX_Annot annot, QVX_Obj content) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot);
    if (content == nullptr) {
      qvx::EraseEntry(node, "OC");
      return;
    }
    Node& oc = Of(content);
    if (oc.type != NodeType::Dict) throw Failure{"the optional content is not a dictionary (an OCG or an OCMD)"};
    annot::SameDocument(node, oc, "the optional content");
    qvx::nav::PutValue(node, "OC", oc);
  });
}

}  // extern "C"
