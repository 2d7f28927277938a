// The pages of a document: its page tree read into a sequence, the edits of
// that sequence, page views, and the attributes pages inherit.
//
// The sequence is built from the tree the first time it is asked for and
// kept until an object it was built from changes (the trailer, the catalog,
// a node or a page of the tree: Document::watched); the edits made here keep
// it up to date themselves. QVX_pdfdoc.h states the rules of the walk.
#ifndef QVX_CORE_PAGES_H
#define QVX_CORE_PAGES_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Document.h"
#include "QVX.h"

namespace qvx {

// The keys a page inherits from the nodes above it.
inline constexpr std::string_view kInheritedKeys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

class PageTree final : public Object {
 public:
  // The document's tree, read again when it changed since it was read.
  static PageTree& Of(Document& doc);

  std::size_t Count() const { return pages_.size(); }
  // The object number of the page at a position (from 0).
  std::uint32_t NumberAt(std::size_t index) const { return pages_[index]; }
  // The position of a page of the sequence (from 0); -1 when it is not in it.
  long long IndexOf(std::uint32_t number) const;
  // The page dictionary at a position.
  Node& PageAt(std::size_t index);

  // Inserts page `number` (an indirect dictionary of the document that is in
  // no tree) before position `index` (Count(): at the end). Gives /Type
  // /Page to a page without a type.
  void Insert(std::size_t index, std::uint32_t number);
  // Takes the page at a position out of the tree, its inherited attributes
  // written onto it first and its /Parent removed.
  void Remove(std::size_t index);

  // The value of an inherited key for a page: its own, or the nearest
  // ancestor's (through the tree when the page is in it, through /Parent
  // otherwise); null when none has it.
  Node* Inherited(Node& page, std::string_view key);
  // Writes what the page inherits onto the page itself.
  void WriteInherited(Node& page);

  // Whether the sequence is up to date with the document; after an edit that
  // leaves it as it was (a page's own entries), Resync says it still is.
  bool InSync() const { return epoch_ == doc_.structure_epoch; }
  void Resync() { epoch_ = doc_.structure_epoch; }

 private:
  explicit PageTree(Document& doc) : doc_(doc) {}
  // Reads the tree; with `repair`, writes it back as read: /Kids without the
  // kids skipped, /Count and /Parent as found.
  void Build(bool repair);
  void EnsureTree();
  Node* RootNode();
  Node* NodeByNumber(std::uint32_t number);  // 0: the root, when it is a direct object
  void AddToCounts(std::uint32_t node, long long delta);
  void Reindex(std::size_t from);

  Document& doc_;
  std::uint64_t epoch_ = 0;
  bool damaged_ = false;
  std::uint32_t root_ = 0;
  std::vector<std::uint32_t> pages_;
  std::unordered_map<std::uint32_t, std::uint32_t> index_;   // page -> position
  std::unordered_map<std::uint32_t, std::uint32_t> parent_;  // page or node -> the node holding it
};

// ---- Page sets ----

// One part of a page set: first to last (counting down when first is above
// last), the numbers that filter 0 (all), 1 (even) or 2 (odd) keeps.
struct PageRange {
  long long first;
  long long last;
  int filter;
  bool Takes(long long page) const;
};
// The pages of a set in its order, every one checked to be a page of a
// document with `page_count` pages (a Failure names the first that is not).
std::vector<std::uint32_t> PageSetPages(QVX_PageSet set, std::size_t page_count);

// ---- Page views ----

// The invalid page: the page of the null object, one constant handle.
QVX_Page InvalidPage();
// The view of a page dictionary (interned per document: one handle per page).
QVX_Page PageView(Node& page);
// The page dictionary behind a view. Throws Failure "null page", "invalid
// page" (the invalid page), "invalid page handle", or, when the page or its
// document is gone, "the page's document is closed or the page was freed".
Node& PageNode(QVX_Page page);
// The document holding a node of a document.
Document& DocumentOfNode(Node& node);

}  // namespace qvx

#endif
