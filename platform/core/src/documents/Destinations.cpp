// Destinations: explicit destinations made from pages, named destinations
// resolved through the catalog, and their page (the QVX_Destination calls
// of QVX_navigation.h, which states the rules).
#include <initializer_list>

#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"

namespace qvx {
namespace {

constexpr const char* kWhat = "destination";
// The position in this table is the fit number that callers see: GetFitType returns it and each
// Create call passes it to Make. The order is therefore fixed; "FitR", for example, must stay at
// 4.
constexpr std::string_view kFitNames[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"};

// Gives -1 for an array of fewer than two elements, for a second element that is no name, and for
// a name outside the table. The numbers after the name are not looked at.
int FitIndex(Node& array) {
  if (array.items.size() < 2) return -1;
  Node& name = Visible(*array.items[1]);
  if (name.type != NodeType::Name) return -1;
  for (int i = 0; i < 8; ++i)
    if (name.bytes == kFitNames[i]) return i;
  return -1;
}

// What the first element of an explicit destination names.
struct PageRef {
  enum Kind { kNone, kPage, kIndex } kind = kNone;
  Node* page = nullptr;
  long long index = 0;
};

// The first element is tested before any reference is followed, because a page counts only when it
// is named by reference. A page dictionary written straight into the array leaves kNone.
PageRef PageOf(Node& array) {
  PageRef ref;
  if (array.items.empty()) return ref;
  Node& first = *array.items[0];
  if (first.type == NodeType::Reference) {
    Node& target = Visible(first);
    if (nav::IsPageDict(target) && target.number != 0) {
      ref.kind = PageRef::kPage;
      ref.page = &target;
    }
  } else if (first.type == NodeType::Number && first.value >= 0 && first.value == static_cast<long long>(first.value) &&
             first.value < 2147483648.0) {
    // Whole numbers from 0 to 2147483647 get here; -1 or 2.5 leave kNone. Whether the document has
    // that many pages is left to the caller.
    ref.kind = PageRef::kIndex;
    ref.index = static_cast<long long>(first.value);
  }
  return ref;
}

Node& DestOf(QVX_Destination dest) { return nav::Viewed(dest, Kind::Destination, kWhat); }

// For calls that cannot go on without the array; those with an answer for "none" call
// ExplicitDestination themselves and test for null.
Node& ExplicitOrFail(QVX_Destination dest) {
  Node* array = ExplicitDestination(DestOf(dest));
  if (!array) throw Failure{"the destination leads to no explicit destination"};
  return *array;
}

// A new explicit destination on the page: [page /Kind numbers...].
QVX_Destination Make(QVX_Page page, int fit, std::initializer_list<double> numbers) {
  // The new array is made in the page's own document, so the reference in it and the page it names
  // share one store.
  Node& target = PageNode(page);
  Document& doc = DocumentOfNode(target);
  auto array = NewNode(doc, NodeType::Array);
  // PageOf reads the page at element 0 and FitIndex the name at element 1, so these two go in
  // first. The numbers are then appended in the order given: the four of FitR land at elements 2
  // to 5.
  InsertItem(*array, 0, nav::ReferenceTo(target));
  InsertItem(*array, 1, nav::NameNode(doc, kFitNames[fit]));
  for (double number : numbers) InsertItem(*array, array->items.size(), nav::Number(doc, number));
  Node& made = doc.AddIndirect(std::move(array));
  return nav::ViewHandle<QVX_Destination>(Kind::Destination, made);
}

}  // namespace

// Follows the object until an array turns up. A name that leads to a dictionary whose /D is an
// array takes three steps: the name at step 0, the dictionary at step 1, the array returned at
// step 2. A null from a lookup ends the loop and is the result.
Node* ExplicitDestination(Node& object) {
  Node* at = &object;
  // A name leads to an array or a dictionary, a dictionary to an array: a
  // few steps at most, and a chain of names that goes round stops.
  for (int step = 0; step < 4 && at; ++step) {
    switch (at->type) {
      case NodeType::Array:
        return at;
      case NodeType::Dict:
        at = nav::Entry(*at, "D");
        break;
      case NodeType::Name:
      case NodeType::String: {
        // Names are resolved through a document's catalog, so a node whose store is not a Document
        // leads nowhere. The flag tells names from strings, which PDF files keep in separate
        // places.
        auto* doc = dynamic_cast<Document*>(at->store);
        at = doc ? nav::NamedDestination(*doc, at->bytes, at->type == NodeType::Name) : nullptr;
        break;
      }
      default:
        return nullptr;
    }
  }
  return nullptr;
}

// Needs an array, a known fit name and a page. A page index is not compared with the page count:
// index 500 in a document of three pages passes here, while QVX_DestinationGetPage returns the
// invalid page for it.
bool IsValidDestination(Node& object) {
  Node* array = ExplicitDestination(object);
  return array && FitIndex(*array) >= 0 && PageOf(*array).kind != PageRef::kNone;
}

QVX_Destination DestinationView(Node& object) { return nav::ViewHandle<QVX_Destination>(Kind::Destination, object); }

}  // namespace qvx

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_DestinationCreate(QVX_Obj dest, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Destination& out = Out(result);
    Node& node = Of(dest);
    // Only the type is checked and nothing is resolved, so a name that leads nowhere still gets a
    // view; QVX_DestinationIsValid tells the difference.
    if (node.type != NodeType::Array && node.type != NodeType::Dict && node.type != NodeType::Name &&
        node.type != NodeType::String)
      throw Failure{"the object is no destination (an array, a dictionary, a name or a string)"};
    out = qvx::DestinationView(node);
  });
}

QVX_exception_ QVX_DestinationCopy(QVX_Destination source, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::nav::Copied(source, qvx::Kind::Destination, qvx::kWhat); });
}

QVX_exception_ QVX_DestinationCreateXYZ(QVX_Page page, double left, double top, double zoom, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 0, {left, top, zoom}); });
}

QVX_exception_ QVX_DestinationCreateFit(QVX_Page page, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 1, {}); });
}

QVX_exception_ QVX_DestinationCreateFitH(QVX_Page page, double top, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 2, {top}); });
}

QVX_exception_ QVX_DestinationCreateFitV(QVX_Page page, double left, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 3, {left}); });
}

QVX_exception_ QVX_DestinationCreateFitR(QVX_Page page, double left, double bottom, double right, double top,
                                         QVX_Destination* result) {
  // All four are doubles, so a swapped pair would compile unnoticed. The order must stay left,
  // bottom, right, top, as the array stores it.
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 4, {left, bottom, right, top}); });
}

QVX_exception_ QVX_DestinationCreateFitB(QVX_Page page, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 5, {}); });
}

QVX_exception_ QVX_DestinationCreateFitBH(QVX_Page page, double top, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 6, {top}); });
}

QVX_exception_ QVX_DestinationCreateFitBV(QVX_Page page, double left, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Make(page, 7, {left}); });
}

QVX_exception_ QVX_DestinationIsValid(QVX_Destination dest, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // The null test comes first, so a null handle gives 0 without reaching DestOf.
    out = dest != nullptr && qvx::IsValidDestination(qvx::DestOf(dest)) ? 1 : 0;
  });
}

QVX_exception_ QVX_DestinationGetFitType(QVX_Destination dest, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    const int fit = qvx::FitIndex(qvx::ExplicitOrFail(dest));
    // An unknown or missing fit name is a failure, so the -1 of FitIndex does not reach the
    // caller.
    if (fit < 0) throw Failure{"the destination's fit is none of the eight kinds"};
    out = fit;
  });
}

QVX_exception_ QVX_DestinationGetPage(QVX_Destination dest, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Page& out = Out(result);
    Node* array = qvx::ExplicitDestination(qvx::DestOf(dest));
    // Set before the search, so a destination with no array, no page or an index past the last
    // page returns the invalid page instead of failing.
    out = qvx::InvalidPage();
    if (!array) return;
    const qvx::PageRef ref = qvx::PageOf(*array);
    if (ref.kind == qvx::PageRef::kPage) {
      out = qvx::PageView(*ref.page);
    } else if (ref.kind == qvx::PageRef::kIndex) {
      // The index counts from 0 in the document that holds the array: with three pages, 2 is the
      // last page and 3 finds none.
      qvx::PageTree& tree = qvx::PageTree::Of(qvx::DocumentOfNode(*array));
      if (static_cast<std::size_t>(ref.index) < tree.Count())
        out = qvx::PageView(tree.PageAt(static_cast<std::size_t>(ref.index)));
    }
  });
}

// Changes the array the destination leads to, not the name or dictionary it started from. Whatever
// else leads to the same array goes to the new page too.
QVX_exception_ QVX_DestinationSetPage(QVX_Destination dest, QVX_Page page) {
  return qvx::Call(__func__, {}, [&] {
    Node& array = qvx::ExplicitOrFail(dest);
    Node& target = qvx::PageNode(page);
    // A reference names an object by its number, which has a meaning only within one document.
    if (target.store != array.store) throw Failure{"the page belongs to another document"};
    auto reference = qvx::nav::ReferenceTo(target);
    // An empty array has no element to replace. Afterwards it holds the page alone, so FitIndex
    // still gives -1 and the destination is not valid until a fit name is added.
    if (array.items.empty()) {
      qvx::InsertItem(array, 0, std::move(reference));
      return;
    }
    qvx::Touch(array);
    // The element is replaced in place without InsertItem, so its parent is set here. The fit name
    // and the numbers after it stay as they were.
    reference->parent = &array;
    array.items[0] = std::move(reference);
  });
}

QVX_exception_ QVX_DestinationGetSDFObj(QVX_Destination dest, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Publish(qvx::DestOf(dest)); });
}

QVX_exception_ QVX_DestinationGetExplicitDestObj(QVX_Destination dest, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* array = qvx::ExplicitDestination(qvx::DestOf(dest));
    // The array at the end of the search, or null when there is none; QVX_DestinationGetSDFObj
    // returns the object the view was made on, be it a name, a string or a dictionary.
    out = array ? qvx::Publish(*array) : nullptr;
  });
}

}  // extern "C"
