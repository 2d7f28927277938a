// The logical-structure model behind the calls of QVX_struct.h, the parent
// tree lookup (ParentTree.h) and the PDF/A checks: kids and their kinds,
// the words of elements and content items, and inserting kids.
#ifndef QVX_CORE_STRUCTUREMODEL_H
#define QVX_CORE_STRUCTUREMODEL_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Forms.h"
#include "QVX.h"

namespace qvx::st {

inline constexpr const char* kTree = "structure tree";
inline constexpr const char* kElement = "structure element";
inline constexpr const char* kRoleMap = "role map";
inline constexpr const char* kClassMap = "class map";
inline constexpr const char* kAttrObj = "attribute object";

inline constexpr long long kMaxMCID = 2147483647;

// The kind of a kid, as QVX_struct.h numbers the content items.
enum class KidKind { MCR = 0, MCID = 1, OBJR = 2, Unknown = 3, Element = 4 };

// A kid as seen (references followed).
KidKind Classify(Node& kid);
bool IsElement(Node& node);
bool IsRoot(Node& node);  // a dictionary whose /Type is /StructTreeRoot
// A number that is a marked-content identifier (whole, 0 to 2^31-1).
bool IsMCIDNumber(const Node& node);

// The kids of an element or of the root: its /K, absent, single or an array.
class Kids {
 public:
  explicit Kids(Node& parent);
  std::size_t size() const { return array_ ? array_->items.size() : single_ ? 1 : 0; }
  // Kid i (0 <= i < size()), references followed.
  Node& At(std::size_t i) const { return array_ ? Visible(*array_->items[i]) : *single_; }

 private:
  Node* array_ = nullptr;
  Node* single_ = nullptr;
};

// A kid index given by a caller: within 0..count-1, or Failure.
std::size_t CheckedIndex(std::size_t count, int index);
// An insert position given by a caller: 0..count, or -1 for count; any
// other is a Failure.
std::size_t CheckedPosition(std::size_t count, int position);

// The words of an element (the invalid element for null).
QVX_SElement ElementWords(Node* element);
// The element the words name: null for the invalid element; Failure for a
// null pointer or words of no live element.
Node* ElementOf(const QVX_SElement* element);
// The same, where the invalid element is a Failure too.
Node& RequiredElement(const QVX_SElement* element);
// The view the words name (their first word), for the texts it keeps.
forms::View& ElementView(const QVX_SElement& element);

// A content item decoded: its parent element, its kind, and its kid (null
// for a bare MCID, which `mcid` holds).
struct Item {
  Node* parent;
  KidKind kind;
  Node* kid;
  long long mcid;
};
QVX_ContentItem ItemWords(Node& parent, Node& kid);
Item ItemOf(const QVX_ContentItem* item);

// Puts a value into the /K of an element or of the root before kid
// `position` (checked already), /K becoming an array where needed.
void InsertIntoKids(Node& parent, std::size_t position, std::unique_ptr<Node> value);
// Makes the element `kid` a kid of `parent` (an element or the root) at a
// position given by a caller, moving it from the /K of its /P.
void InsertElement(Node& parent, Node& kid, int position);

}  // namespace qvx::st

#endif
