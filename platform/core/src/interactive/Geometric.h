// What the calls of the geometric, ink, free-text, movie, watermark and link
// annotations share (QVX_interactive.h states their rules): the subtype
// checks of each kind, points in number arrays, the ending styles, the
// tokens of a default appearance, and the drawing of their appearances.
#ifndef QVX_CORE_INTERACTIVE_GEOMETRIC_H
#define QVX_CORE_INTERACTIVE_GEOMETRIC_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Annots.h"

namespace qvx::geo {

// ---- Kinds ----

// The dictionary behind a view whose /Subtype is one of `types` (annot::Type
// values); Failure naming both otherwise. `what` names the kinds taken
// ("a Line, PolyLine or Polygon annotation").
Node& KindNode(QVX_Annot annot, std::initializer_list<int> types, const char* what);
Node& LineNode(QVX_Annot annot);      // Line, PolyLine, Polygon
Node& PolyLineNode(QVX_Annot annot);  // PolyLine, Polygon

// The bind calls and the create calls of a kind (annot::NewAnnot and the
// kind's extra entries).
QVX_exception_ BindCall(const char* call, QVX_Obj dict, QVX_Annot* result);
QVX_exception_ CreateCall(const char* call, QVX_SDFDoc doc, int type, const QVX_Rect* pos, QVX_Annot* result);

// ---- Numbers ----

double Finite(double value, const char* what);
double AtLeastZero(double value, const char* what);
std::unique_ptr<Node> NumberArray(ObjectStore& store, std::initializer_list<double> values);

// ---- Points in number arrays ----

// The number array under a key (references followed); null when absent or
// no array.
Node* ArrayEntry(Node& dict, std::string_view key);
// The complete pairs of an array.
inline std::size_t PairCount(const Node* array) { return array ? array->items.size() / 2 : 0; }
// Point i of a pair array; Failure naming `what` i when a slot is no number.
QVX_Point PointAt(const Node& array, std::size_t i, const char* what);
// Writes point i (0 <= i <= count; the count appends), the array made under
// the key when absent. `what` and `plural` name the points in messages.
void SetPointAt(Node& dict, std::string_view key, std::size_t i, const QVX_Point& point, const char* what,
                const char* plural);
// The message of an index outside 0 ... count - 1 (or count for setters).
[[noreturn]] void OutsideIndex(long long index, std::size_t count, const char* what, const char* plural,
                               const char* where, bool appends);

// ---- Ending styles ----

inline constexpr int kEndingNone = 9;
inline constexpr int kEndingUnknown = 10;
// "Square" ... "None" for 0 ... 9.
const char* EndingName(int style);
// The style of a name (kEndingUnknown for a name outside the list).
int EndingOf(std::string_view name);
// A style a setter takes: 0 ... 9; Failure naming any other value.
void CheckEnding(int style);

// ---- Default appearances (/DA) ----

// One operator of a default appearance with its operands, and where its
// text stands in the bytes (from the first operand's leading white space
// to the end of the operator).
struct DaOperator {
  std::string op;
  std::vector<double> numbers;  // the numeric operands
  std::string name;             // the last name operand (Tf's font)
  std::size_t begin = 0, end = 0;
};
// The operators of /DA's bytes; Failure when the bytes do not tokenise.
std::vector<DaOperator> DaOperators(const std::string& bytes);
// The bytes of /DA (empty when absent or no string).
std::string DaBytes(Node& dict);
// The last fill (stroke) colour operator's components: 1, 3 or 4 of them;
// empty when /DA sets none.
std::vector<double> DaColour(const std::vector<DaOperator>& ops, bool stroke);
// Tf's size (0 when none) and font name (empty when none).
double DaFontSize(const std::vector<DaOperator>& ops);
std::string DaFontName(const std::vector<DaOperator>& ops);

// ---- Free text and links ----

// The callout line's points (0 when /CL is not 4 or 6 numbers, else 2 or 3).
int CalloutPoints(Node& dict, QVX_Point out[3]);
// /LE of a free text (one name, or an array's first) and /IT, as the getters read them.
int FreeTextEnding(Node& dict);
int FreeTextIntent(Node& dict);
// A URL normalised (QVX_GetNormalizedUrl); Failure for what uriparser refuses.
std::string NormalizedUrl(const std::string& text);

// ---- Appearances ----

// The limit on the points one appearance draws.
inline constexpr std::size_t kMaxAppearancePoints = 100000;

// The drawing of a kind's normal appearance (Line, Square, Circle, Polygon,
// PolyLine, Ink, FreeText); Failure for what cannot be drawn.
annot::Drawing Draw(Node& annot, int type);

// Geometry the drawing uses, open to tests.
struct Pt {
  double x = 0, y = 0;
};
// A path: operators 1 moveto, 2 lineto, 3 curveto, 6 closepath, and their
// numbers; closed paths are filled where the ending is.
struct Shape {
  std::vector<std::uint8_t> ops;
  std::vector<double> pts;
  bool closed = false;  // a closed ending (filled with the interior colour)
};
// The ending `style` at `tip` of a line coming from `from`, of size `size`;
// empty for None.
Shape Ending(int style, Pt tip, Pt from, double size);
// The cloud around a closed polygon (counter-clockwise or not): outward
// semicircles, a whole number on each edge, their chord nearest `chord`.
// `per_edge` gets the number on each edge.
Shape Cloud(const std::vector<Pt>& polygon, double chord, std::vector<int>* per_edge = nullptr);
// A line shifted by the leader length (to the clockwise side of start to
// end), with its leader lines from the offset to the length plus the
// extension: ends[0..1] the line, ends[2..3] and ends[4..5] the leaders.
std::vector<Pt> LeaderLines(Pt start, Pt end, double ll, double lle, double llo);
// Text broken at spaces into lines no wider than `width` (widths measured
// by `measure`, in points); a word wider than the line stands alone.
std::vector<std::string> Wrap(const std::string& text, double width,
                              const std::function<double(const std::string&)>& measure);

}  // namespace qvx::geo

#endif
