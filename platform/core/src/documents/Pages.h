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
#include <memory>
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
  // The tree of a document whose sequence is about to change: read, and
  // written back first when it is damaged (QVX_pdfdoc.h), so that every
  // page of the sequence is an indirect object listed once.
  static PageTree& ForChange(Document& doc);

  std::size_t Count() const { return pages_.size(); }
  // The object number of the page at a position (from 0); 0 until the tree
  // is written back for a page that is no indirect object of its own yet (a
  // dictionary held in /Kids, the copy standing for a later listing).
  std::uint32_t NumberAt(std::size_t index) const { return pages_.at(index).page->number; }
  // The position of a page dictionary in the sequence (from 0); -1 when it
  // is not in it.
  long long IndexOf(const Node& page) const;
  long long IndexOf(std::uint32_t number);
  // The page dictionary at a position.
  Node& PageAt(std::size_t index) { return *pages_.at(index).page; }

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

  // Before a save: a tree holding a page that is no indirect object listed
  // once is written back, as the first change of the sequence does.
  void PrepareSave();

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;
  // A node of the tree as read, and the node above it (kNone: the root).
  struct TreeNode {
    Node* dict;
    std::uint32_t up;
  };
  // One page of the sequence and the node listing it.
  struct Listing {
    Node* page;
    std::uint32_t holder;
  };
  // What writing the tree back needs to know of each node read: the items
  // of its /Kids it keeps, with the dictionary each one lists, and the count
  // of pages under it.
  struct Kept {
    std::size_t item;
    Node* dict;                 // the page or node listed; for a later listing of a page, its copy
    std::uint64_t copy_of = 0;  // for such a copy: where copies_ keeps it
    std::size_t later = 0;
  };
  struct Plan {
    std::vector<std::vector<Kept>> kept;  // by node
    std::vector<std::size_t> pages;       // by node
  };

  explicit PageTree(Document& doc) : doc_(doc) {}
  // Reads the tree (what writing it back needs into `plan`, when given).
  void Read(Plan* plan = nullptr);
  // Writes the tree back as read: /Kids without the kids skipped, each page
  // and node an indirect object listed once (a later listing of a page its
  // copy), /Count and /Parent as found.
  void Repair();
  void EnsureTree();
  Node* RootNode();
  Node* NodeByNumber(std::uint32_t number);
  // The copy standing for listing `later` (from 0) after the first of a
  // page dictionary: made the first time the tree is read with it, kept
  // until the tree is written back.
  Node& CopyFor(Node& page, std::size_t later);
  void AddToCounts(std::uint32_t node, long long delta);
  void Reindex(std::size_t from);

  Document& doc_;
  std::uint64_t epoch_ = 0;
  bool damaged_ = false;
  bool split_ = false;  // a page is held in /Kids, or listed more than once
  std::vector<TreeNode> nodes_;
  std::vector<Listing> pages_;
  std::unordered_map<const Node*, std::uint32_t> index_;  // page -> position
  // Copies for the later listings of page dictionaries, by the handle token
  // of the dictionary listed (never reused, unlike an address or a number
  // whose object was replaced).
  std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<Node>>> copies_;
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
// A box of a page (0 media, 1 crop, 2 bleed, 3 trim, 4 art) with its
// defaults and inheritance, as QVX_PageGetBox gives it (PageCalls.cpp).
QVX_rect PageBox(Node& page, int box);
// The page dictionary behind a view. Throws Failure "null page", "invalid
// page" (the invalid page), "invalid page handle", or, when the page or its
// document is gone, "the page's document is closed or the page was freed".
Node& PageNode(QVX_Page page);
// The document holding a node of a document.
Document& DocumentOfNode(Node& node);

}  // namespace qvx

#endif
