// What the annotation calls share (QVX_annots.h states their rules): the
// views of annotation dictionaries, the subtypes and their families, the
// making of new annotations, entries read and written, the page's
// annotation list, and the places where appearance drawing comes in.
//
// Other areas use it too: the text calls make highlights from the
// quadrilaterals of found text (AddHighlight), and the later annotation
// kinds (lines, polygons, ink, free text, links, widgets, screens) stand on
// the views, NewAnnot and the page list made here.
#ifndef QVX_CORE_ANNOTS_H
#define QVX_CORE_ANNOTS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Document.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::annot {

// ---- Subtypes ----

// The types, numbered as QVX_AnnotGetType gives them.
enum Type : int {
  kText = 0,
  kLink,
  kFreeText,
  kLine,
  kSquare,
  kCircle,
  kPolygon,
  kPolyLine,
  kHighlight,
  kUnderline,
  kSquiggly,
  kStrikeOut,
  kStamp,
  kCaret,
  kInk,
  kPopup,
  kFileAttachment,
  kSound,
  kMovie,
  kWidget,
  kScreen,
  kPrinterMark,
  kTrapNet,
  kWatermark,
  k3D,
  kRedact,
  kProjection,
  kRichMedia,
  kUnknown,
};
// The /Subtype name of a type (0 to 27).
const char* SubtypeName(int type);
// The type /Subtype names; kUnknown for none or a name outside the list.
int TypeOf(const Node& dict);
bool IsMarkupType(int type);
// /F as qpdf reads it: an integer, else 0 (AnnotCalls.cpp).
long long FlagsOf(Node& dict);
// The hidden flag, bit 1 of /F: drawing into a page passes over it.
inline bool IsHidden(Node& dict) { return (FlagsOf(dict) & 2) != 0; }

// A family of subtypes that a kind's calls work on.
enum class Family { kAny, kMarkup, kPopup, kText, kSound, kStamp, kFileAttachment, kTextMarkup, kRedact, kCaret };
bool InFamily(int type, Family family);

// ---- Views ----

// The null annotation: the view of the null object, one constant handle.
QVX_Annot NullAnnot();
bool IsNullAnnot(QVX_Annot annot);
// The view of a dictionary (interned: one handle per dictionary; it goes
// with the dictionary).
QVX_Annot AnnotView(Node& dict);
// Makes the view of `from` the view of `to`, which has none yet: handles
// that viewed the one dictionary view the other (a merged field's widget
// moved into a kid of its own).
void MoveView(Node& from, Node& to);
// The view a bind call gives: the null annotation for the null object, the
// dictionary's view for a dictionary; Failure otherwise.
QVX_Annot Bind(QVX_Obj dict);
// The dictionary behind a view. Failure "null annotation", for the null
// annotation, and for a handle that is no live view (its document closed,
// its dictionary freed). With a family, an annotation of another subtype is
// a Failure naming both.
Node& AnnotNode(QVX_Annot annot, Family family = Family::kAny);
// The dictionary behind a view, or null for the null annotation.
Node* AnnotNodeOrNull(QVX_Annot annot);
// The text a call hands out as a pointer, kept with the view until the next
// call on it that hands out text.
const char* KeepText(QVX_Annot annot, std::string text);

// ---- Making annotations ----

// A new annotation dictionary of the document (QVX_annots.h: creation):
// /Type /Annot, /Subtype, /Rect normalised, /F 4 (popups: /Open false, no
// /F), a text markup's rectangle as its one quadrilateral. Failure for a
// type outside 0 to 27 or a rectangle that is not finite.
Node& NewAnnot(Document& doc, int type, const QVX_Rect& rect);
// The document a new annotation goes into (any document handle); Failure
// when it is locked for want of a password.
Document& DocumentFor(QVX_SDFDoc doc);
// The rectangle of the point forms: 20 x 20, the point its lower-left corner.
QVX_Rect PointRect(const QVX_Point& point);

// ---- Entries ----

// The value under a key as callers see it (references followed); null when
// absent.
Node* Entry(Node& dict, std::string_view key);
// A number under a key (fallback when absent or no number).
double NumberEntry(Node& dict, std::string_view key, double fallback);
// A number, finite (Failure naming `what` otherwise).
std::unique_ptr<Node> Number(ObjectStore& store, double value, const char* what = "a number");
// /Rect as qpdf reads it: four numbers normalised, else 0 0 0 0.
QVX_Rect RectOf(Node& dict);
// A rectangle normalised, Failure when a corner is not finite.
QVX_Rect Normalised(const QVX_Rect& rect);
std::unique_ptr<Node> RectNode(ObjectStore& store, const QVX_Rect& rect);
// Text strings: the text under a key (empty when absent or no string),
// and a text written in the least encoding that holds it.
std::u16string TextEntry(Node& dict, std::string_view key);
void PutText(Node& dict, std::string_view key, const std::u16string& text);
// Dates, as the document information reads and writes them: every field 0
// when absent or no date (bound to the entry's object when there is one);
// Failure for a date QVX_DateIsValid refuses.
QVX_Date DateEntry(Node& dict, std::string_view key);
void PutDate(Node& dict, std::string_view key, const QVX_Date* date);
// Booleans: fallback when absent or no boolean.
bool BoolEntry(Node& dict, std::string_view key, bool fallback);
void PutBool(Node& dict, std::string_view key, bool value);
// Names: the bytes of a name under a key; empty when absent or no name.
std::string NameEntry(Node& dict, std::string_view key);
void PutName(Node& dict, std::string_view key, std::string_view name);
// Colours (/C, /IC): 0, 1, 3 or 4 numbers; anything else reads as none.
std::vector<double> ColorEntry(Node& dict, std::string_view key);
// Writes the first `count` components of the value (count 0, 1, 3 or 4).
void PutColor(Node& dict, std::string_view key, const QVX_ColorPt* color, int count);
// The colour converted into a device space of 1, 3 or 4 components
// (zeros for none), written into the caller's value.
void ConvertedColor(const std::vector<double>& color, int components, QVX_ColorPt* out);
// The bound: a node stored by these calls must be of the annotation's own
// document; Failure naming `what` otherwise.
void SameDocument(Node& annot, Node& other, const char* what);
// A reference to an indirect node of the same store.
std::unique_ptr<Node> ReferenceTo(Node& indirect);

// /RD [left top right bottom] of a markup annotation as the rectangle of
// left, bottom, right and top differences; zeros when absent or malformed.
QVX_Rect PaddingOf(Node& dict);

// ---- Quadrilaterals ----

// floor(n / 8) of the n elements of /QuadPoints (0 when it is no array).
std::size_t QuadCount(Node& dict);
// Quadrilateral i; Failure when i is outside the count or a coordinate is
// no number.
QVX_QuadPoint QuadAt(Node& dict, std::size_t index);
// Writes quadrilateral i, 0 <= i <= count (count appends).
void SetQuad(Node& dict, std::size_t index, const QVX_QuadPoint& quad);

// ---- The page's annotation list ----

// "page 3" (its number in the sequence), or "the page of object 12" for a
// page in no sequence.
std::string PageName(Node& page);
// The page dictionary, made an indirect object first when it is not one
// yet (a page listed twice in the tree reads as a copy until the tree is
// written back), so that it can be referred to.
Node& ReferablePage(Node& page);
// Whether the page's /Annots lists the dictionary.
bool Lists(Node& page, Node& annot);
// Places the annotation before the dictionary at `position` of the page's
// list (the count, or kEnd: at the end), as QVX_PageAnnotInsert does: moved
// from wherever it is listed, /P set, a markup's popup right after it.
// Failure for a position past the count, or an annotation of another
// document or no indirect object.
inline constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
void Insert(Node& page, std::size_t position, Node& annot);
// Takes every listing of the annotation (and its popup's) off the page and
// drops /P naming the page; Failure when the page does not list it.
void Remove(Node& page, Node& annot);
// The first page in page order listing the annotation, else /P when it is a
// page of the document; null otherwise.
Node* PageOf(Node& annot);

// Makes a /Highlight annotation over the quadrilaterals on the page and
// lists it last there: /Rect the hull of their points, /C [1 1 0], /F 4, and
// /QuadPoints holding the quadrilaterals in order, each one's points as
// given (p1 top-left, p2 top-right, p3 bottom-left, p4 bottom-right: the
// order of text markup quadrilaterals). Failure for no quadrilateral or a
// coordinate that is not finite; nothing is made then. Gives the new
// annotation's dictionary.
Node& AddHighlight(Node& page, const QVX_QuadPoint* quads, std::size_t count);

// ---- Border styles ----

// The values of a border style object (QVX_AnnotBorderStyle handles).
struct BorderStyle final : Object {
  int style = 0;  // 0 solid, 1 dashed, 2 beveled, 3 inset, 4 underline
  double width = 1, hr = 0, vr = 0;
  std::vector<double> dash;
};
QVX_AnnotBorderStyle NewBorderStyle(std::unique_ptr<BorderStyle> values);
// Failure "null border style" or "invalid border style handle".
BorderStyle& BorderStyleOf(QVX_AnnotBorderStyle bs);

// ---- Appearances ----

// What drawing an appearance gives: the content stream of the normal
// appearance, in the annotation's default user space, and the resources it
// uses (null for none).
struct Drawing {
  std::string content;
  std::unique_ptr<Node> resources;
};
// The most points (of moves, lines and curves) one appearance draws; a
// drawing that would draw more is a Failure naming both counts.
inline constexpr std::size_t kMaxAppearancePoints = 100000;
// The drawing of an annotation's normal appearance (Drawing.cpp), inside
// /Rect, in /C or the kind's colour. Popups are never asked. The geometric
// and free-text kinds are drawn by their family (interactive/Geometric.h);
// links, movies and watermarks draw nothing (an empty drawing); the kinds
// not drawn here (widgets and screens, unknown subtypes) are a Failure
// naming the subtype, as Refresh names it.
Drawing Draw(Node& annot, int type);
// A new Flate-compressed form XObject of the drawing: /BBox the
// annotation's /Rect, the identity matrix (stored nowhere yet).
Node& AppearanceOf(Node& annot, Drawing drawing);
// Stores a drawing as the normal appearance: AppearanceOf under /AP /N (the
// entry a single stream). Gives the new stream.
Node& StoreAppearance(Node& annot, Drawing drawing);
// The normal appearance as flattening and measuring see it: /AP /N when it
// is a stream, else the stream of the /N state dictionary that /AS names;
// null when there is none.
Node* NormalAppearance(Node& annot);
// Flattening, for every kind (widgets too: their field's flattening comes
// here for each of its widgets after drawing what they lack). The page
// must list the annotation in /Annots (else a Failure naming the page).
// Unless the annotation is hidden (/F holding 2), its normal appearance
// (NormalAppearance; without one, the kind's drawing, which refuses the
// kinds not drawn here) is placed on the page as PDF places appearances:
// the page's content is wrapped once in q/Q and the form drawn after it
// with the matrix that maps its transformed /BBox onto /Rect. Then the
// annotation and its popup are taken off the page (/P dropped). Everything
// that can fail comes before the first change.
void FlattenInto(Node& page, Node& annot);
// The box of what the normal appearance paints, placed on the page and cut
// to /Rect; /Rect itself when there is no appearance or it paints nothing.
QVX_Rect VisibleContentBox(Node& annot);

}  // namespace qvx::annot

#endif
