// Pages: their views, boxes, rotation, geometry, user unit and scaling (the
// QVX_Page calls of QVX_pdfdoc.h, which states the rules).
#include <cmath>
#include <string>

#include "Call.h"
#include "ContentBox.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Syntax.h"

namespace qvx {
namespace {

// What a page handle stands for: the page dictionary, by its object handle,
// so that a view whose page or document is gone reads as such.
struct PageViewObject : Object {
  // Holds the handle value of the page dictionary, not a pointer to it. PageNode looks that value
  // up again on each use, so a freed dictionary is noticed instead of being read through a
  // dangling address.
  explicit PageViewObject(std::uint64_t obj) : node(obj) {}
  std::uint64_t node;
};

// Serial 0 is never given out by the registry: no live handle has this value.
constexpr std::uint64_t kInvalidPage = token::Pack(Kind::Page, 0);

// The numbers are the box arguments of the C calls. BoxKey indexes its table by them, CheckBox
// tests against the two ends, and ScalePage relies on bleed, trim and art coming after kCrop, so
// the order must stay.
enum Box { kMedia = 0, kCrop = 1, kBleed = 2, kTrim = 3, kArt = 4 };

// Looks in this dictionary alone and gives null when the key is absent. Bleed, trim and art boxes
// and the user unit are read this way, while media box, crop box and rotation go through
// PageTree::Inherited.
Node* Entry(Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  return found == dict.entries.end() ? nullptr : &Visible(*found->second.value);
}

// Four numbers of an array, as stored.
bool Corners(const Node* value, double out[4]) {
  // The corners are not put in order: an array [612 792 0 0] is accepted as it stands, and callers
  // that need sizes take absolute differences. On failure out may be partly filled and must not be
  // used.
  if (!value || value->type != NodeType::Array || value->items.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (!value->NumberAt(i, out[i]) || !std::isfinite(out[i])) return false;
  return true;
}

void CheckBox(int box) {
  if (box < kMedia || box > kArt) throw Failure{"box " + std::to_string(box) + " is none of 0 (media) to 4 (art)"};
}

void CheckRotation(int rotation) {
  if (rotation < 0 || rotation > 3)
    throw Failure{"rotation " + std::to_string(rotation) + " is none of 0 to 3 (quarter turns)"};
}

// Indexes without a bounds check, so the box must have passed CheckBox or come from the enum.
const char* BoxKey(int box) {
  static const char* const keys[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
  return keys[box];
}

// Two references that hold for the length of one call. A PageAt is built anew from the handle in
// each call and is not stored.
struct PageAt {
  Node& page;
  PageTree& tree;
};

PageAt Located(QVX_Page handle) {
  Node& page = PageNode(handle);
  return PageAt{page, PageTree::Of(DocumentOfNode(page))};
}

// A box with its defaults (QVX_pdfdoc.h).
QVX_rect BoxOf(PageAt at, int box) {
  CheckBox(box);
  // US Letter in points, with a null object as fifth member: what a page without a usable media
  // box gets. When a stored array is used, that member is the array's handle instead.
  QVX_rect rect{0, 0, 612, 792, nullptr};
  double c[4];
  // Leaves rect untouched when the value is missing or malformed, so each branch below can go on
  // to its fallback.
  auto take = [&](Node* value) {
    if (!Corners(value, c)) return false;
    rect = QVX_rect{c[0], c[1], c[2], c[3], Publish(*value)};
    return true;
  };
  if (box == kMedia) {
    take(at.tree.Inherited(at.page, "MediaBox"));
    return rect;
  }
  if (box == kCrop) {
    if (!take(at.tree.Inherited(at.page, "CropBox"))) rect = BoxOf(at, kMedia);
    return rect;
  }
  // The fallback runs from bleed, trim or art to crop, then media, then the default. A page with
  // just a MediaBox [0 0 200 300], asked for its art box, gives 0 0 200 300 together with the
  // handle of the MediaBox array.
  if (!take(Entry(at.page, BoxKey(box)))) rect = BoxOf(at, kCrop);
  return rect;
}

// Gives quarter turns from 0 to 3. A missing, non-numeric, fractional or non-multiple-of-90 value
// counts as no rotation rather than as a failure.
int RotationOf(PageAt at) {
  Node* value = at.tree.Inherited(at.page, "Rotate");
  if (!value || value->type != NodeType::Number || !std::isfinite(value->value)) return 0;
  const double degrees = value->value;
  // The magnitude is limited before the cast below, because converting a double that long long
  // cannot hold is undefined.
  if (std::fabs(degrees) > 1e9 || degrees != std::floor(degrees)) return 0;
  const long long whole = static_cast<long long>(degrees);
  if (whole % 90 != 0) return 0;
  // The remainder of a negative number is negative in C++, hence the added 4: -90 gives -1, then
  // 3, the same as 270. 450 gives 5, then 1.
  return static_cast<int>(((whole / 90) % 4 + 4) % 4);
}

std::unique_ptr<Node> NumberList(ObjectStore& store, const double* values, std::size_t count) {
  auto array = NewNode(store, NodeType::Array);
  for (std::size_t i = 0; i < count; ++i) {
    // The last argument is true for whole values below 1e15 in magnitude: 612 qualifies, 595.28
    // does not.
    auto number = NewNumber(store, values[i], values[i] == std::floor(values[i]) && std::fabs(values[i]) < 1e15);
    number->parent = array.get();
    array->items.push_back(std::move(number));
  }
  return array;
}

// Writes into the page's own dictionary, so a box inherited from a parent node is overridden for
// this page and left alone for its siblings. The object member of rect is ignored, and the corners
// keep the order given.
void WriteBox(Node& page, int box, const QVX_rect& rect) {
  const double corners[4] = {rect.x1, rect.y1, rect.x2, rect.y2};
  for (double corner : corners)
    if (!std::isfinite(corner)) throw Failure{"a corner of the box is not a finite number"};
  PutEntry(page, BoxKey(box), NumberList(*page.store, corners, 4));
}

// A number for a message: as the writer writes numbers, or nan, inf, -inf.
std::string Shown(double value) {
  // NaN and the infinities are dealt with first, so AppendNumber gets finite values here.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  std::string text;
  AppendNumber(text, value, false);
  return text;
}

// Scale: every box, then the content between a saved and a restored state.
void ScalePage(PageAt at, double factor) {
  Node& node = at.page;
  Document& doc = DocumentOfNode(node);
  // Every box first, from what the page shows now, then written.
  QVX_rect boxes[5];
  // Media and crop are written even if the page inherits them or has none, since changing the
  // parent's entry would reach other pages. The other three are written if the page has a usable
  // entry of its own; otherwise they keep following the scaled crop box.
  bool present[5] = {true, true, false, false, false};
  for (int box = kMedia; box <= kArt; ++box) {
    // Reading and writing in one loop would scale twice. With factor 2 and no CropBox, a media
    // width of 612 would become 1224, and the crop box, falling back to it, 2448.
    boxes[box] = BoxOf(at, box);
    double c[4];
    // The corners read into c are discarded; the call serves as a test that the entry is usable.
    if (box > kCrop) present[box] = Corners(Entry(node, BoxKey(box)), c);
  }
  for (int box = kMedia; box <= kArt; ++box) {
    if (!present[box]) continue;
    QVX_rect r = boxes[box];
    r.x1 *= factor, r.y1 *= factor, r.x2 *= factor, r.y2 *= factor;
    WriteBox(node, box, r);
  }
  // The content, drawn scaled between a saved and a restored state.
  auto contents = node.entries.find(std::string_view("Contents"));
  // A page without contents is finished once its boxes are scaled.
  if (contents == node.entries.end()) return;
  std::string s;
  AppendNumber(s, factor, false);  // as every writer of the core writes numbers
  // Makes an indirect stream object and returns a reference to it, since PDF does not allow a
  // stream to sit directly in an array. The length is taken before the bytes are moved away.
  auto stream = [&](std::string bytes) {
    const double length = static_cast<double>(bytes.size());
    Node& made = doc.AddIndirect(NewNode(doc, NodeType::Stream));
    made.bytes = std::move(bytes);
    PutEntry(made, "Length", NewNumber(doc, length, true));
    return NewReference(doc, made.number, 0);
  };
  auto list = NewNode(doc, NodeType::Array);
  auto push = [&](std::unique_ptr<Node> item) {
    item->parent = list.get();
    list->items.push_back(std::move(item));
  };
  // Factor 2 gives "q 2 0 0 2 0 0 cm", which doubles both coordinates of all that follows. The
  // closing newline keeps the operator apart from the next stream in the array.
  push(stream("q " + s + " 0 0 " + s + " 0 0 cm\n"));
  Node& value = *contents->second.value;
  Node& seen = Visible(value);
  if (seen.type == NodeType::Array) {
    // An existing array is spliced in item by item, because the entries of a Contents array have
    // to be streams, not further arrays. The items are copied because the old array still owns
    // them.
    for (const auto& item : seen.items) push(DeepCopy(doc, *item));
  } else {
    push(DeepCopy(doc, value));
  }
  // The leading newline separates Q from the last token of the page's content, which may end
  // without white space.
  push(stream("\nQ\n"));
  // This comes last: value and seen refer into the old entry, which is replaced here.
  PutEntry(node, "Contents", std::move(list));
}

bool IsInvalidPage(QVX_Page page) { return token::From(page) == kInvalidPage; }

// Runs an edit of one page's own entries, which leaves the page sequence as
// it was: a sequence read before stays valid.
template <class Edit>
void EditPage(QVX_Page handle, Edit&& edit) {
  PageAt at = Located(handle);
  // Asked before the edit, because Resync may be called just when the sequence was current
  // beforehand. A tree that was already stale must stay so and be read again. If the edit throws,
  // Resync is not reached.
  const bool synced = at.tree.InSync();
  edit(at);
  if (synced) at.tree.Resync();
}

}  // namespace

QVX_Page InvalidPage() { return token::To<QVX_Page>(kInvalidPage); }

QVX_rect PageBox(Node& page, int box) { return BoxOf(PageAt{page, PageTree::Of(DocumentOfNode(page))}, box); }

Document& DocumentOfNode(Node& node) {
  // The cast gives null both for a node without a store and for one whose store is not a Document.
  auto* doc = dynamic_cast<Document*>(node.store);
  if (!doc) throw Failure{"the object is no object of a document"};
  return *doc;
}

QVX_Page PageView(Node& page) {
  Document& doc = DocumentOfNode(page);
  const std::uint64_t obj = token::From(Publish(page));
  bool made = false;
  // The object's handle value serves as the interning key; it is cast to a pointer type but is not
  // an address. The factory sets made, which tells a new view from one that was already
  // registered.
  const std::uint64_t view = Registry::Instance().Intern(Kind::Page, reinterpret_cast<const void*>(obj), 0, [&] {
    made = true;
    return std::make_unique<PageViewObject>(obj);
  });
  // A new view is listed with its document once. If the list cannot grow, the view is released
  // again, so that the registry keeps none that the document does not know of.
  if (made) {
    try {
      doc.views.push_back(view);
    } catch (...) {
      Registry::Instance().Release(view, Kind::Page);
      throw;
    }
  }
  return token::To<QVX_Page>(view);
}

// Resolves in two steps, first the view, then the object whose handle it holds. The second can
// fail while the first succeeds, when the page was freed but its view remains. Failures are
// thrown, so callers get a usable node.
Node& PageNode(QVX_Page page) {
  if (page == nullptr) throw Failure{"null page"};
  if (token::From(page) == kInvalidPage) throw Failure{"invalid page (the page of the null object)"};
  auto* view = qvx::Resolve<PageViewObject>(page, Kind::Page);
  if (!view) throw Failure{"invalid page handle: its document is closed, or the value is no page"};
  auto* ref = Registry::Instance().Find(view->node, Kind::Obj);
  if (!ref) throw Failure{"the page's document is closed or the page was freed"};
  return NodeOf(token::To<QVX_Obj>(view->node));
}

}  // namespace qvx

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_PageCreate(QVX_Obj page_dict, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Page& out = Out(result);
    // A null dictionary is not an error here: it yields the invalid page, which QVX_PageIsValid
    // answers with 0.
    if (page_dict == nullptr) {
      out = qvx::InvalidPage();
      return;
    }
    Node& node = Of(page_dict);
    if (node.type != NodeType::Dict) throw Failure{"the object is not a dictionary"};
    // Number 0 marks a direct object.
    if (node.number == 0) throw Failure{"the page dictionary is not an indirect object"};
    // Called for its check alone: it throws if the node belongs to no document.
    qvx::DocumentOfNode(node);
    // A missing /Type is accepted; one that is present must be the name Page.
    if (Node* type = qvx::Entry(node, "Type"); type && !(type->type == NodeType::Name && type->bytes == "Page"))
      throw Failure{"the dictionary's /Type is not /Page"};
    out = qvx::PageView(node);
  });
}

QVX_exception_ QVX_PageCopy(QVX_Page source, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Page& out = Out(result);
    // The copy is the same handle value, with no new view made. The invalid page may be copied,
    // but a null or stale handle fails in PageNode.
    if (!qvx::IsInvalidPage(source)) qvx::PageNode(source);
    out = source;
  });
}

QVX_exception_ QVX_PageIsValid(QVX_Page page, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // Null and the invalid page answer 0, while a stale handle makes PageNode throw, so the call
    // reports a failure instead of 0.
    if (page == nullptr || qvx::IsInvalidPage(page)) {
      out = 0;
      return;
    }
    qvx::PageNode(page);
    out = 1;
  });
}

QVX_exception_ QVX_PageGetIndex(QVX_Page page, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    qvx::PageAt at = qvx::Located(page);
    const long long index = at.tree.IndexOf(at.page);
    // Page numbers start at 1: index 0 becomes 1. A page outside the sequence gives 0.
    out = index < 0 ? 0 : static_cast<int>(index + 1);
  });
}

QVX_exception_ QVX_PageGetSDFObj(QVX_Page page, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::Publish(qvx::PageNode(page));
  });
}

QVX_exception_ QVX_PageGetBox(QVX_Page page, int box, QVX_rect* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& out = Out(result);
    qvx::CheckBox(box);
    out = qvx::BoxOf(qvx::Located(page), box);
  });
}

QVX_exception_ QVX_PageSetBox(QVX_Page page, int box, const QVX_rect* box_rect) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_rect& rect = qvx::Required(box_rect, "null rectangle");
    qvx::CheckBox(box);
    qvx::EditPage(page, [&](qvx::PageAt at) { qvx::WriteBox(at.page, box, rect); });
  });
}

QVX_exception_ QVX_PageGetCropBox(QVX_Page page, QVX_rect* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::BoxOf(qvx::Located(page), qvx::kCrop); });
}

QVX_exception_ QVX_PageSetCropBox(QVX_Page page, const QVX_rect* box_rect) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_rect& rect = qvx::Required(box_rect, "null rectangle");
    qvx::EditPage(page, [&](qvx::PageAt at) { qvx::WriteBox(at.page, qvx::kCrop, rect); });
  });
}

QVX_exception_ QVX_PageGetMediaBox(QVX_Page page, QVX_rect* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::BoxOf(qvx::Located(page), qvx::kMedia); });
}

QVX_exception_ QVX_PageSetMediaBox(QVX_Page page, const QVX_rect* box_rect) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_rect& rect = qvx::Required(box_rect, "null rectangle");
    qvx::EditPage(page, [&](qvx::PageAt at) { qvx::WriteBox(at.page, qvx::kMedia, rect); });
  });
}

QVX_exception_ QVX_PageGetVisibleContentBox(QVX_Page page, QVX_rect* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_rect& out = Out(result);
    qvx::PageAt at = qvx::Located(page);
    out = qvx::content::VisibleContentBox(at.page, qvx::BoxOf(at, qvx::kCrop));
  });
}

QVX_exception_ QVX_PageGetRotation(QVX_Page page, int* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::RotationOf(qvx::Located(page)); });
}

QVX_exception_ QVX_PageSetRotation(QVX_Page page, int angle) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CheckRotation(angle);
    qvx::EditPage(page, [&](qvx::PageAt at) {
      // Stored in degrees, so 3 is written as 270. The entry goes on the page itself and takes
      // precedence over an inherited one.
      qvx::PutEntry(at.page, "Rotate", qvx::NewNumber(*at.page.store, angle * 90.0, true));
    });
  });
}

QVX_exception_ QVX_PageAddRotations(int first, int second, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    qvx::CheckRotation(first);
    qvx::CheckRotation(second);
    out = (first + second) % 4;
  });
}

QVX_exception_ QVX_PageSubtractRotations(int first, int second, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    qvx::CheckRotation(first);
    qvx::CheckRotation(second);
    // The added 4 keeps the difference from going negative: 1 - 3 + 4 gives 2.
    out = (first - second + 4) % 4;
  });
}

QVX_exception_ QVX_PageRotationToDegree(int rotation, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    qvx::CheckRotation(rotation);
    out = rotation * 90;
  });
}

QVX_exception_ QVX_PageDegreeToRotation(int degrees, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    if (degrees % 90 != 0) throw Failure{std::to_string(degrees) + " degrees is not a multiple of 90"};
    // Negative angles and full turns are folded into 0 to 3: -90 gives 3 and 450 gives 1.
    out = ((degrees / 90) % 4 + 4) % 4;
  });
}

QVX_exception_ QVX_PageGetPageWidth(QVX_Page page, int box, double* result) {
  return qvx::Call(__func__, {}, [&] {
    double& out = Out(result);
    qvx::CheckBox(box);
    qvx::PageAt at = qvx::Located(page);
    const QVX_rect rect = qvx::BoxOf(at, box);
    // An odd number of quarter turns swaps the sides: a box 0 0 612 792 on a page with Rotate 90
    // is 792 wide. The user unit is not applied.
    out = qvx::RotationOf(at) % 2 ? std::fabs(rect.y2 - rect.y1) : std::fabs(rect.x2 - rect.x1);
  });
}

QVX_exception_ QVX_PageGetPageHeight(QVX_Page page, int box, double* result) {
  return qvx::Call(__func__, {}, [&] {
    double& out = Out(result);
    qvx::CheckBox(box);
    qvx::PageAt at = qvx::Located(page);
    const QVX_rect rect = qvx::BoxOf(at, box);
    out = qvx::RotationOf(at) % 2 ? std::fabs(rect.x2 - rect.x1) : std::fabs(rect.y2 - rect.y1);
  });
}

QVX_exception_ QVX_PageGetDefaultMatrix(QVX_Page page, QVX_Bool flip_y, int box, int angle, QVX_matrix2d* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_matrix2d& out = Out(result);
    qvx::CheckBox(box);
    qvx::CheckRotation(angle);
    qvx::PageAt at = qvx::Located(page);
    const QVX_rect rect = qvx::BoxOf(at, box);
    // The corners may be stored in any order, so the lower left one and the sizes are worked out
    // here.
    const double x0 = std::min(rect.x1, rect.x2), y0 = std::min(rect.y1, rect.y2);
    const double w = std::fabs(rect.x2 - rect.x1), h = std::fabs(rect.y2 - rect.y1);
    // X = a x + c y + e, Y = b x + d y + f: the box moved to the origin,
    // turned clockwise and moved back into the positive quadrant.
    double a, b, c, d, e, f, height;
    // The page's own rotation and the extra angle add up. For one turn of a box 0 0 612 792, the
    // point (0, 0) goes to (0, 612) and (612, 792) to (792, 0); height is then 612, the vertical
    // extent after turning.
    switch ((qvx::RotationOf(at) + angle) % 4) {
      case 0: a = 1, b = 0, c = 0, d = 1, e = -x0, f = -y0, height = h; break;
      case 1: a = 0, b = -1, c = 1, d = 0, e = -y0, f = w + x0, height = w; break;
      case 2: a = -1, b = 0, c = 0, d = -1, e = w + x0, f = h + y0, height = h; break;
      default: a = 0, b = 1, c = -1, d = 0, e = h + y0, f = -x0, height = w; break;
    }
    // Replaces Y by height - Y, for a y axis that points down. In the example above f becomes 612
    // - 612 = 0 and b becomes 1, so Y = x.
    if (flip_y) {
      b = -b;
      d = -d;
      f = height - f;
    }
    // Adding 0 turns a negative zero into zero.
    out = QVX_matrix2d{a + 0.0, b + 0.0, c + 0.0, d + 0.0, e + 0.0, f + 0.0};
  });
}

QVX_exception_ QVX_PageGetUserUnitSize(QVX_Page page, double* result) {
  return qvx::Call(__func__, {}, [&] {
    double& out = Out(result);
    Node* unit = qvx::Entry(qvx::PageNode(page), "UserUnit");
    // An entry that is missing, not a number, not positive or not finite reads as 1. The unit is
    // taken from the page's own dictionary, not from its parents.
    out = unit && unit->type == NodeType::Number && unit->value > 0 && std::isfinite(unit->value) ? unit->value : 1.0;
  });
}

QVX_exception_ QVX_PageSetUserUnitSize(QVX_Page page, double unit_size) {
  return qvx::Call(__func__, {}, [&] {
    // Written as a negated comparison so that NaN, for which every ordering comparison is false,
    // is refused too.
    if (!(unit_size > 0) || !std::isfinite(unit_size))
      throw Failure{"the user unit " + qvx::Shown(unit_size) + " is not a positive number"};
    qvx::EditPage(page, [&](qvx::PageAt at) {
      qvx::PutEntry(at.page, "UserUnit", qvx::NewNumber(*at.page.store, unit_size));
    });
  });
}

QVX_exception_ QVX_PageScale(QVX_Page page, double factor) {
  return qvx::Call(__func__, {}, [&] {
    if (!(factor > 0) || !std::isfinite(factor))
      throw Failure{"the factor " + qvx::Shown(factor) + " is not a positive number"};
    // Repeated calls nest: scaling by 2 and then by 3 wraps the first pair of streams in a second,
    // and the content is drawn 6 times as large.
    qvx::EditPage(page, [&](qvx::PageAt at) { qvx::ScalePage(at, factor); });
  });
}

}  // extern "C"

