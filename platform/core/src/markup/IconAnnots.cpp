// The annotations shown as an icon or a symbol: notes, sounds, stamps, file
// attachments and carets (QVX_annots.h states the rules).
#include <string>

#include "Annots.h"
#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Strings.h"
#include "Text.h"

namespace qvx::annot {
namespace {

// The icon names of a kind, in the order of their values; the value after
// the last is "unknown".
struct Icons {
  // Must hold at least count entries: IconName and IconOf index it with no bound other than count.
  const char* const* names;
  // Doubles as the "unknown" value that IconOf returns, so it has to match the length of the array
  // exactly. SetIcon refuses this value, so an unknown icon that was read cannot be written back
  // by number.
  int count;
  int fallback;  // the value of an annotation without /Name
  // Used only in the failure text of IconName.
  const char* kind;
};

// The position in the array is the number callers pass and receive, so "Comment" is 0 and "Note"
// is 6. Reordering or inserting a name changes the meaning of numbers already in use, and
// appending one moves the "unknown" value.
constexpr const char* kTextIcons[] = {"Comment", "Key", "Help", "NewParagraph", "Paragraph", "Insert", "Note"};
constexpr const char* kSoundIcons[] = {"Speaker", "Mic"};
constexpr const char* kStampIcons[] = {
    "Approved", "Experimental", "NotApproved",  "AsIs",       "Expired",   "NotForPublicRelease", "Confidential",
    "Final",    "Sold",         "Departmental", "ForComment", "TopSecret", "ForPublicRelease",    "Draft"};
constexpr const char* kAttachmentIcons[] = {"Graph", "PushPin", "Paperclip", "Tag"};

// Seven names give the values 0 to 6, with 7 for unknown; the fallback 6 is "Note".
constexpr Icons kTextIconSet{kTextIcons, 7, 6, "note"};
constexpr Icons kSoundIconSet{kSoundIcons, 2, 0, "sound"};
// Fourteen names give the values 0 to 13, with 14 for unknown; the fallback 13 is "Draft", the
// last name.
constexpr Icons kStampIconSet{kStampIcons, 14, 13, "stamp"};
// The fallback 1 is "PushPin", not the first name of the array.
constexpr Icons kAttachmentIconSet{kAttachmentIcons, 4, 1, "file attachment"};

// Turns a value into its name and throws for a value outside the set, so callers run it before
// they change the document. For notes, 7 fails with "icon 7 is none of the note icons 0 (Comment)
// to 6 (Note)".
const char* IconName(const Icons& icons, int icon) {
  if (icon < 0 || icon >= icons.count)
    throw Failure{"icon " + std::to_string(icon) + " is none of the " + std::string(icons.kind) + " icons 0 (" +
                  icons.names[0] + ") to " + std::to_string(icons.count - 1) + " (" + icons.names[icons.count - 1] +
                  ")"};
  return icons.names[icon];
}

// Finds the value by comparing /Name with each name of the set in order; the match is exact,
// including case. An absent entry and an unrecognised one give different results: for sounds, no
// /Name gives 0 ("Speaker"), while a /Name of "Bell" gives 2.
int IconOf(Node& dict, const Icons& icons) {
  Node* name = Entry(dict, "Name");
  if (!name) return icons.fallback;
  if (name->type == NodeType::Name)
    for (int icon = 0; icon < icons.count; ++icon)
      if (name->bytes == icons.names[icon]) return icon;
  // Reached for a name outside the set and also for a /Name that is not a name object.
  return icons.count;
}

// Returns a name outside the set as it is stored, where IconOf can only report "unknown". A /Name
// of another type gives the fallback's name here, although IconOf gives count for it.
std::string IconNameOf(Node& dict, const Icons& icons) {
  Node* name = Entry(dict, "Name");
  return name && name->type == NodeType::Name ? name->bytes : std::string(icons.names[icons.fallback]);
}

// The name is not compared with the icon set, so a custom name can be stored; IconOf then reports
// it as unknown and IconNameOf returns it unchanged. Null removes the entry, after which both
// readers give the fallback.
void PutIconName(Node& dict, const char* name) {
  if (name == nullptr)
    EraseEntry(dict, "Name");
  else
    PutName(dict, "Name", name);
}

// Shared by the creators of notes, sounds, stamps and carets. They pass no icon, so no /Name is
// added here, and without one the icon getters report the fallback of the set.
QVX_Annot Made(QVX_SDFDoc doc, int type, const QVX_Rect& rect, const char* icon = nullptr) {
  Node& dict = NewAnnot(DocumentFor(doc), type, rect);
  if (icon) PutName(dict, "Name", icon);
  return AnnotView(dict);
}

// The calls every icon kind has, over its family and icon set.
QVX_exception_ GetIcon(const char* call, QVX_Annot annot, Family family, const Icons& icons, int* result) {
  return qvx::Call(call, {}, [&] { objcalls::Out(result) = IconOf(AnnotNode(annot, family), icons); });
}
// The integer has to lie in the icon set; SetIconName is the way to store a name outside it.
QVX_exception_ SetIcon(const char* call, QVX_Annot annot, Family family, const Icons& icons, int icon) {
  return qvx::Call(call, {}, [&] {
    Node& node = AnnotNode(annot, family);
    // IconName runs while the arguments are evaluated, so a value out of range throws before the
    // old /Name is touched.
    PutName(node, "Name", IconName(icons, icon));
  });
}
QVX_exception_ GetIconName(const char* call, QVX_Annot annot, Family family, const Icons& icons, const char** result) {
  return qvx::Call(call, {}, [&] {
    const char*& out = objcalls::Out(result);
    // IconNameOf returns a temporary string, whose characters must not be handed out directly.
    // KeepText, given the annotation handle, supplies the pointer the caller receives.
    out = KeepText(annot, IconNameOf(AnnotNode(annot, family), icons));
  });
}
QVX_exception_ SetIconName(const char* call, QVX_Annot annot, Family family, const char* name) {
  // Only the log replaces null with an empty text; PutIconName gets the original pointer, because
  // null there means that the entry is removed.
  return qvx::Call(call, {LogText(name ? name : "")}, [&] { PutIconName(AnnotNode(annot, family), name); });
}

// A stream of the annotation's document, or null to remove the entry.
void PutStream(Node& dict, std::string_view key, QVX_Obj stream, const char* what) {
  if (stream == nullptr) {
    EraseEntry(dict, key);
    return;
  }
  // The checks from here on come before PutEntry, so a refused stream leaves the previous entry in
  // place.
  Node& node = objcalls::Of(stream);
  if (node.type != NodeType::Stream) throw Failure{std::string(what) + " is not a stream"};
  SameDocument(dict, node, what);
  // Number 0 marks a direct object. The entry is stored as a reference, which needs an object
  // number to point at.
  if (node.number == 0) throw Failure{std::string(what) + " is not an indirect object"};
  PutEntry(dict, key, ReferenceTo(node));
}

// Gives null both for an absent entry and for one that is not a stream, so a caller cannot tell
// the two apart.
QVX_Obj StreamEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::Stream ? Publish(*value) : nullptr;
}

// /FS stores a file specification of the document: a reference to an
// indirect one, a copy of a direct one.
void PutFileSpec(Node& dict, QVX_FileSpec spec) {
  Node& node = FileSpecNode(spec);
  // An object number has a meaning only within its own document, so a reference to a node of
  // another one would lead to an unrelated object.
  SameDocument(dict, node, "the file specification");
  nav::PutValue(dict, "FS", node);
}

}  // namespace
}  // namespace qvx::annot

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using qvx::annot::Family;
using namespace qvx::objcalls;
namespace annot = qvx::annot;

extern "C" {

// ---- Notes ----

QVX_exception_ QVX_TextAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  // Bind is told no family, so the dictionary is wrapped the same way as in the other
  // CreateFromObj calls. The note family comes in when an accessor passes Family::kText to
  // AnnotNode.
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_TextAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    // The output is resolved before Made adds an annotation, so a failure there leaves the
    // document unchanged. The other creators keep the same order.
    QVX_Annot& out = Out(result);
    out = annot::Made(doc, annot::kText, qvx::Required(pos, "null rectangle"));
  });
}

QVX_exception_ QVX_TextAnnotCreateAtPoint(QVX_SDFDoc doc, const QVX_Point* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    // PointRect supplies the rectangle for the point; from there on the path is the same as for a
    // note created with a rectangle.
    out = annot::Made(doc, annot::kText, annot::PointRect(qvx::Required(pos, "null point")));
  });
}

QVX_exception_ QVX_TextAnnotIsOpen(QVX_Annot annot, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    // An annotation without /Open reads as closed, and the result is exactly 1 or 0.
    Out(result) = annot::BoolEntry(annot::AnnotNode(annot, Family::kText), "Open", false) ? 1 : 0;
  });
}

QVX_exception_ QVX_TextAnnotSetOpen(QVX_Annot annot, QVX_Bool open) {
  // Any nonzero value counts as open.
  return qvx::Call(__func__, {}, [&] { annot::PutBool(annot::AnnotNode(annot, Family::kText), "Open", open != 0); });
}

QVX_exception_ QVX_TextAnnotGetIcon(QVX_Annot annot, int* result) {
  return annot::GetIcon(__func__, annot, Family::kText, annot::kTextIconSet, result);
}

QVX_exception_ QVX_TextAnnotSetIcon(QVX_Annot annot, int icon) {
  return annot::SetIcon(__func__, annot, Family::kText, annot::kTextIconSet, icon);
}

QVX_exception_ QVX_TextAnnotGetIconName(QVX_Annot annot, const char** result) {
  return annot::GetIconName(__func__, annot, Family::kText, annot::kTextIconSet, result);
}

QVX_exception_ QVX_TextAnnotSetIconName(QVX_Annot annot, const char* name) {
  return annot::SetIconName(__func__, annot, Family::kText, name);
}

QVX_exception_ QVX_TextAnnotGetState(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(annot::AnnotNode(annot, Family::kText), "State"));
  });
}

QVX_exception_ QVX_TextAnnotSetState(QVX_Annot annot, QVX_UString state) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot, Family::kText);
    // Null is refused here and does not remove the entry, unlike a null icon name.
    if (state == nullptr) throw Failure{"null state"};
    annot::PutText(node, "State", qvx::StringUnits(state));
  });
}

QVX_exception_ QVX_TextAnnotGetStateModel(QVX_Annot annot, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(annot::TextEntry(annot::AnnotNode(annot, Family::kText), "StateModel"));
  });
}

QVX_exception_ QVX_TextAnnotSetStateModel(QVX_Annot annot, QVX_UString model) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = annot::AnnotNode(annot, Family::kText);
    if (model == nullptr) throw Failure{"null state model"};
    annot::PutText(node, "StateModel", qvx::StringUnits(model));
  });
}

// ---- Sounds ----

QVX_exception_ QVX_SoundAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_SoundAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    out = annot::Made(doc, annot::kSound, qvx::Required(pos, "null rectangle"));
  });
}

QVX_exception_ QVX_SoundAnnotCreateAtPoint(QVX_SDFDoc doc, const QVX_Point* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    out = annot::Made(doc, annot::kSound, annot::PointRect(qvx::Required(pos, "null point")));
  });
}

QVX_exception_ QVX_SoundAnnotGetSoundStream(QVX_Annot annot, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = annot::StreamEntry(annot::AnnotNode(annot, Family::kSound), "Sound");
  });
}

QVX_exception_ QVX_SoundAnnotSetSoundStream(QVX_Annot annot, QVX_Obj stream) {
  // A null stream removes /Sound; "the sound" is the subject of the failure texts in PutStream.
  return qvx::Call(__func__, {},
                   [&] { annot::PutStream(annot::AnnotNode(annot, Family::kSound), "Sound", stream, "the sound"); });
}

QVX_exception_ QVX_SoundAnnotGetIcon(QVX_Annot annot, int* result) {
  return annot::GetIcon(__func__, annot, Family::kSound, annot::kSoundIconSet, result);
}

QVX_exception_ QVX_SoundAnnotSetIcon(QVX_Annot annot, int icon) {
  return annot::SetIcon(__func__, annot, Family::kSound, annot::kSoundIconSet, icon);
}

QVX_exception_ QVX_SoundAnnotGetIconName(QVX_Annot annot, const char** result) {
  return annot::GetIconName(__func__, annot, Family::kSound, annot::kSoundIconSet, result);
}

QVX_exception_ QVX_SoundAnnotSetIconName(QVX_Annot annot, const char* name) {
  return annot::SetIconName(__func__, annot, Family::kSound, name);
}

// ---- Stamps ----

QVX_exception_ QVX_RubberStampAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_RubberStampAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    // No icon is chosen here; the stamp getters report "Draft" (13) while /Name is absent.
    out = annot::Made(doc, annot::kStamp, qvx::Required(pos, "null rectangle"));
  });
}

QVX_exception_ QVX_RubberStampAnnotGetIcon(QVX_Annot annot, int* result) {
  return annot::GetIcon(__func__, annot, Family::kStamp, annot::kStampIconSet, result);
}

QVX_exception_ QVX_RubberStampAnnotSetIcon(QVX_Annot annot, int icon) {
  return annot::SetIcon(__func__, annot, Family::kStamp, annot::kStampIconSet, icon);
}

QVX_exception_ QVX_RubberStampAnnotGetIconName(QVX_Annot annot, const char** result) {
  return annot::GetIconName(__func__, annot, Family::kStamp, annot::kStampIconSet, result);
}

QVX_exception_ QVX_RubberStampAnnotSetIconName(QVX_Annot annot, const char* name) {
  return annot::SetIconName(__func__, annot, Family::kStamp, name);
}

// ---- File attachments ----

QVX_exception_ QVX_FileAttachmentAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_FileAttachmentAnnotCreateWithFileSpec(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_FileSpec spec,
                                                         int icon, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    const QVX_Rect& rect = qvx::Required(pos, "null rectangle");
    // The icon, the document and the file specification are all settled before NewAnnot, so a
    // refused argument does not leave a half-filled annotation behind.
    const char* name = annot::IconName(annot::kAttachmentIconSet, icon);
    qvx::Document& d = annot::DocumentFor(doc);
    Node& file = qvx::FileSpecNode(spec);
    // Compares the identity of the owning document. PutFileSpec makes a similar check, but it runs
    // only after the annotation has been created.
    if (file.store != &d) throw Failure{"the file specification belongs to another document"};
    // The result is dropped on purpose: the call stands here so that a rectangle it refuses stops
    // the work before anything is added.
    annot::Normalised(rect);
    Node& dict = annot::NewAnnot(d, annot::kFileAttachment, rect);
    annot::PutFileSpec(dict, spec);
    annot::PutName(dict, "Name", name);
    out = annot::AnnotView(dict);
  });
}

QVX_exception_ QVX_FileAttachmentAnnotCreateWithIcon(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_UString path, int icon,
                                                     QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    const QVX_Rect& rect = qvx::Required(pos, "null rectangle");
    const char* name = annot::IconName(annot::kAttachmentIconSet, icon);
    qvx::Document& d = annot::DocumentFor(doc);
    // The path is converted before any object is made, so a path that PathOf refuses leaves the
    // document as it was.
    const std::string file = qvx::PathOf(path);
    // Has to come before NewFileSpec: a rectangle refused only in NewAnnot would leave a file
    // specification that no annotation uses.
    annot::Normalised(rect);
    Node& spec = qvx::NewFileSpec(d, file, true);
    Node& dict = annot::NewAnnot(d, annot::kFileAttachment, rect);
    // The specification was just made in this document, so a plain reference is enough and the
    // document check of PutFileSpec is not needed.
    qvx::PutEntry(dict, "FS", annot::ReferenceTo(spec));
    annot::PutName(dict, "Name", name);
    out = annot::AnnotView(dict);
  });
}

QVX_exception_ QVX_FileAttachmentAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_UString path,
                                             const char* icon_name, QVX_Annot* result) {
  // Takes the icon as a name and not as a number, so it is not limited to the four listed icons.
  return qvx::Call(__func__, {qvx::LogText(icon_name ? icon_name : "")}, [&] {
    QVX_Annot& out = Out(result);
    const QVX_Rect& rect = qvx::Required(pos, "null rectangle");
    qvx::Document& d = annot::DocumentFor(doc);
    const std::string file = qvx::PathOf(path);
    annot::Normalised(rect);
    Node& spec = qvx::NewFileSpec(d, file, true);
    Node& dict = annot::NewAnnot(d, annot::kFileAttachment, rect);
    qvx::PutEntry(dict, "FS", annot::ReferenceTo(spec));
    // A null name leaves the annotation without /Name, which the getters report as "PushPin" (1).
    annot::PutIconName(dict, icon_name);
    out = annot::AnnotView(dict);
  });
}

QVX_exception_ QVX_FileAttachmentAnnotGetFileSpec(QVX_Annot annot, QVX_FileSpec* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_FileSpec& out = Out(result);
    Node* spec = annot::Entry(annot::AnnotNode(annot, Family::kFileAttachment), "FS");
    // PDF allows a file specification to be either a dictionary or a plain string. An entry of
    // another type is reported like an absent one, as null.
    out = spec && (spec->type == NodeType::Dict || spec->type == NodeType::String) ? qvx::FileSpecView(*spec) : nullptr;
  });
}

QVX_exception_ QVX_FileAttachmentAnnotSetFileSpec(QVX_Annot annot, QVX_FileSpec spec) {
  return qvx::Call(__func__, {}, [&] { annot::PutFileSpec(annot::AnnotNode(annot, Family::kFileAttachment), spec); });
}

QVX_exception_ QVX_FileAttachmentAnnotExport(QVX_Annot annot, QVX_UString path, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = annot::AnnotNode(annot, Family::kFileAttachment);
    if (path == nullptr) throw Failure{"null path"};
    const std::string file = qvx::text::ToUtf8(qvx::StringUnits(path));
    // Set before the tests below, so an empty path, a missing /FS and an export that writes
    // nothing all return 0 without a failure. Only a successful export changes it to 1.
    out = 0;
    // No path: nothing is written (the name stored in the document is never
    // used as a place to write).
    if (file.empty()) return;
    // File functions that take a C string stop at the first zero byte, so "a.txt", a zero byte and
    // "b" would write to "a.txt" and not to the path given.
    if (file.find('\0') != std::string::npos) throw Failure{"the path contains a zero byte"};
    Node* spec = annot::Entry(node, "FS");
    if (spec && qvx::ExportEmbeddedFile(*spec, file)) out = 1;
  });
}

QVX_exception_ QVX_FileAttachmentAnnotGetIcon(QVX_Annot annot, int* result) {
  return annot::GetIcon(__func__, annot, Family::kFileAttachment, annot::kAttachmentIconSet, result);
}

QVX_exception_ QVX_FileAttachmentAnnotSetIcon(QVX_Annot annot, int icon) {
  return annot::SetIcon(__func__, annot, Family::kFileAttachment, annot::kAttachmentIconSet, icon);
}

QVX_exception_ QVX_FileAttachmentAnnotGetIconName(QVX_Annot annot, const char** result) {
  return annot::GetIconName(__func__, annot, Family::kFileAttachment, annot::kAttachmentIconSet, result);
}

QVX_exception_ QVX_FileAttachmentAnnotSetIconName(QVX_Annot annot, const char* name) {
  return annot::SetIconName(__func__, annot, Family::kFileAttachment, name);
}

// ---- Carets ----

QVX_exception_ QVX_CaretAnnotCreateFromObj(QVX_Obj dict, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = annot::Bind(dict); });
}

QVX_exception_ QVX_CaretAnnotCreate(QVX_SDFDoc doc, const QVX_Rect* pos, QVX_Annot* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Annot& out = Out(result);
    out = annot::Made(doc, annot::kCaret, qvx::Required(pos, "null rectangle"));
  });
}

QVX_exception_ QVX_CaretAnnotGetSymbol(QVX_Annot annot, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Out(result);
    Node* symbol = annot::Entry(annot::AnnotNode(annot, Family::kCaret), "Sy");
    // "None" is the PDF default for /Sy. It is also returned when the entry is not a name object.
    out = annot::KeepText(annot, symbol && symbol->type == NodeType::Name ? symbol->bytes : std::string("None"));
  });
}

QVX_exception_ QVX_CaretAnnotSetSymbol(QVX_Annot annot, const char* symbol) {
  return qvx::Call(__func__, {qvx::LogText(symbol ? symbol : "")}, [&] {
    Node& node = annot::AnnotNode(annot, Family::kCaret);
    // Null removes /Sy, so the getter returns "None" again. Other symbols are stored without
    // comparison with a list.
    if (symbol == nullptr)
      qvx::EraseEntry(node, "Sy");
    else
      annot::PutName(node, "Sy", symbol);
  });
}

}  // extern "C"
