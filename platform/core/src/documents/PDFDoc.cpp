// PDF documents: their handles, opening and saving, the page sequence, the
// catalog and new indirect objects (the QVX_PDFDoc calls of QVX_pdfdoc.h,
// which states the rules).
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_set>

#include "Call.h"
#include "Filters.h"
#include "Import.h"
#include "Iterators.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Strings.h"
#include "Text.h"

namespace qvx {
namespace {

// Runs the life of a PDF document behind its handles, from creation or opening to saving, and
// edits its page sequence and catalog. Page edits share one path: the arguments are checked,
// PageTree::ForChange writes the tree back, CopyPages makes new page objects where needed, and
// PageTree::Insert or Remove changes the sequence. Copies are loose objects until they are
// inserted, which is why ImportPages can return them without placing them. Several handles may
// stand for one Document, so whether two handles mean the same document is decided by its address.
Document& Doc(QVX_PDFDoc doc) { return DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc)); }
QVX_PDFDoc AsPDF(QVX_SDFDoc handle) { return reinterpret_cast<QVX_PDFDoc>(handle); }

// Follows references, so the node returned may be an indirect object with a number of its own.
// Absent keys give null.
Node* Entry(Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  return found == dict.entries.end() ? nullptr : &Visible(*found->second.value);
}

// Uses the generation from the document's table, or 0 when the number has no entry.
std::unique_ptr<Node> ReferenceTo(Document& doc, std::uint32_t number) {
  const TableEntry* entry = doc.EntryOf(number);
  return NewReference(doc, number, entry ? entry->generation : 0);
}

std::unique_ptr<Node> Name(ObjectStore& store, const char* name) { return NewBytes(store, NodeType::Name, name); }

// The catalog with an empty page tree, for a new document.
void MakeCatalog(Document& doc) {
  // The page tree root is made first because the catalog refers to it by number, and the trailer
  // in turn refers to the catalog.
  Node& pages = doc.AddIndirect(NewNode(doc, NodeType::Dict));
  PutEntry(pages, "Type", Name(doc, "Pages"));
  PutEntry(pages, "Kids", NewNode(doc, NodeType::Array));
  PutEntry(pages, "Count", NewNumber(doc, 0, true));
  Node& catalog = doc.AddIndirect(NewNode(doc, NodeType::Dict));
  PutEntry(catalog, "Type", Name(doc, "Catalog"));
  PutEntry(catalog, "Pages", ReferenceTo(doc, pages.number));
  PutEntry(doc.Trailer(), "Root", ReferenceTo(doc, catalog.number));
}

// ---- Copies of pages ----

// Copies pages (of this document or others) into `doc` as QVX_pdfdoc.h says
// for ImportPages; the numbers of the copies, in the order of the pages.
std::vector<std::uint32_t> CopyPages(Document& doc, const std::vector<Node*>& pages) {
  Importer importer(doc, true);
  // Pages and page-tree nodes not imported are not taken along.
  importer.SkipWhere([](const Node& node) {
    if (!node.HasEntries()) return false;
    auto type = node.entries.find(std::string_view("Type"));
    if (type == node.entries.end() || type->second.value->type != NodeType::Name) return false;
    // Without this, a /Parent entry or a link to another page would lead the importer through the
    // source's page tree and bring in pages nobody asked for.
    return type->second.value->bytes == "Page" || type->second.value->bytes == "Pages";
  });
  // Indexed like `pages`. The three groups below are handled in separate passes, yet each result
  // lands at the position of its page.
  std::vector<std::uint32_t> numbers(pages.size());
  std::unordered_set<const Node*> foreign_seen;
  // Each index goes into exactly one group. For pages X, P, X with P from this document and X from
  // another, foreign is {0}, own is {1} and again is {2}.
  std::vector<std::size_t> foreign, own, again;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    Node& page = *pages[i];
    // Pages of this document skip the importer, since whatever they refer to is already here.
    if (page.store == &doc) {
      own.push_back(i);
    } else if (!foreign_seen.insert(&page).second) {
      again.push_back(i);  // the same page twice: a second copy, made below
    } else {
      // A page that is no indirect object of its source (held in /Kids, or
      // a copy for a page listed twice there) is copied as a value.
      numbers[i] = page.number ? importer.NumberFor(*page.store, page.number)
                               : doc.AddIndirect(importer.CopyValue(page)).number;
      foreign.push_back(i);
    }
  }
  // The next loop reads the copies through their numbers, so the work the importer has queued must
  // be finished first.
  importer.Drain();
  // What a foreign page inherits comes along, copied by the same importer.
  for (std::size_t i : foreign) {
    Node& source = *pages[i];
    Node& copy = *doc.EntryOf(numbers[i])->object;
    // The copy belongs to no page tree yet, and the old parent is a node of the source's tree.
    EraseEntry(copy, "Parent");
    PageTree& tree = PageTree::Of(DocumentOfNode(source));
    for (std::string_view key : kInheritedKeys) {
      // An entry on the page itself overrides the inherited one, so only missing keys are filled
      // in.
      if (source.entries.count(key)) continue;
      Node* value = tree.Inherited(source, key);
      if (!value) continue;
      // An indirect value goes through the importer by number, so two pages that inherit the same
      // /Resources object also share one copy of it. A direct value has no number and is copied
      // into each page.
      if (value->number != 0)
        PutEntry(copy, key, NewReference(doc, importer.NumberFor(*value->store, value->number), 0));
      else
        PutEntry(copy, key, importer.CopyValue(*value));
    }
  }
  // The inherited values may have queued further objects, so the importer is drained a second
  // time.
  importer.Drain();
  // A page of this document: its dictionary alone, sharing the rest.
  auto dictionary_copy = [&](Node& page) {
    // Direct values are duplicated, while references keep their targets, so content streams and
    // fonts are shared with the page copied.
    Node& copy = doc.AddIndirect(DeepCopy(doc, page));
    EraseEntry(copy, "Parent");
    PageTree::Of(doc).WriteInherited(copy);
    return copy.number;
  };
  for (std::size_t i : own) {
    PageTree& tree = PageTree::Of(doc);
    Node& page = *pages[i];
    Node& copy = doc.AddIndirect(DeepCopy(doc, page));
    EraseEntry(copy, "Parent");
    // Without /Parent the copy can no longer inherit, so the values are looked up through the
    // original page, which still has its parent, and written into the copy.
    for (std::string_view key : kInheritedKeys) {
      if (copy.entries.count(key)) continue;
      if (Node* value = tree.Inherited(page, key))
        PutEntry(copy, key, value->number ? ReferenceTo(doc, value->number) : DeepCopy(doc, *value));
    }
    numbers[i] = copy.number;
  }
  // Runs after the foreign pass because it starts from the first copy, which by now has its
  // inherited entries and lives in this document.
  for (std::size_t i : again) {
    for (std::size_t j : foreign)
      if (pages[j] == pages[i]) {
        // Exactly one foreign index matches, since foreign_seen let each page in once.
        numbers[i] = dictionary_copy(*doc.EntryOf(numbers[j])->object);
        break;
      }
  }
  return numbers;
}

// ---- Bookmarks that come along with pages ----

// The page an outline item leads to: the first element of its explicit
// destination (/Dest, or /D of a /GoTo action); 0 when there is none.
std::uint32_t DestinationPage(Node& item, Node*& array) {
  // Reset first, so the caller does not see an array from an earlier item when 0 is returned.
  array = nullptr;
  // /Dest takes precedence; the action is looked at only when there is no /Dest.
  Node* dest = Entry(item, "Dest");
  if (!dest) {
    if (Node* action = Entry(item, "A"); action && action->HasEntries()) {
      Node* kind = Entry(*action, "S");
      if (kind && kind->type == NodeType::Name && kind->bytes == "GoTo") dest = Entry(*action, "D");
    }
  }
  // Named destinations are names or strings, not arrays, so items that use them count as leading
  // nowhere.
  if (!dest || dest->type != NodeType::Array || dest->items.empty()) return 0;
  const Node& first = *dest->items[0];
  // The page must be given by reference. A page index as first element, for instance, gives 0.
  if (first.type != NodeType::Reference) return 0;
  // The array is handed out too, because CopyBookmarks needs the elements after the page: for [5 0
  // R /XYZ 0 792 0] the result is 5 and the rest is the view to keep.
  array = dest;
  return first.ref_number;
}

// A direct value of another store, or null when it refers to objects there.
std::unique_ptr<Node> DirectCopy(Document& doc, const Node& value) {
  // The result for a value with references is a node of type Null, not a null pointer, so callers
  // can store it without a check.
  if (value.type == NodeType::Reference) return NewNode(doc, NodeType::Null);
  // A work list takes the place of recursion, so deep nesting does not use up the call stack.
  std::vector<const Node*> pending{&value};
  while (!pending.empty()) {
    const Node* at = pending.back();
    pending.pop_back();
    if (at->type == NodeType::Reference) return NewNode(doc, NodeType::Null);
    for (const auto& item : at->items) pending.push_back(item.get());
    for (const auto& [key, entry] : at->entries) pending.push_back(entry.value.get());
  }
  return DeepCopy(doc, value);
}

// Copies the items of the source's outline that lead to pages copied
// (source page number -> number of the copy in doc) to the end of doc's
// outline, as top-level items.
void CopyBookmarks(Document& doc, Document& source, const std::map<std::uint32_t, std::uint32_t>& copies) {
  Node* catalog = Entry(source.Trailer(), "Root");
  Node* outlines = catalog && catalog->HasEntries() ? Entry(*catalog, "Outlines") : nullptr;
  // A source without an outline leaves the target as it is.
  if (!outlines || !outlines->HasEntries()) return;
  // The source's items in outline order, each once.
  std::vector<Node*> found;
  // Damaged outlines can loop through /Next or /First; an item met before is dropped, which also
  // ends the loop.
  std::unordered_set<const Node*> seen;
  std::vector<Node*> pending;
  if (Node* first = Entry(*outlines, "First"); first && first->HasEntries()) pending.push_back(first);
  while (!pending.empty()) {
    Node* item = pending.back();
    pending.pop_back();
    if (!seen.insert(item).second) continue;
    found.push_back(item);
    Node* next = Entry(*item, "Next");
    Node* child = Entry(*item, "First");
    // The sibling is pushed before the child, so the child is popped first. An item A with child
    // A1 and sibling B comes out as A, A1, B.
    if (next && next->HasEntries()) pending.push_back(next);
    if (child && child->HasEntries()) pending.push_back(child);
  }
  // The choice is complete before any item is added, so when source and target are the same
  // document the new items are not visited themselves.
  std::vector<std::pair<Node*, std::uint32_t>> taken;
  for (Node* item : found) {
    Node* array = nullptr;
    // DestinationPage gives 0 for items without a page, and 0 is no key of the map because callers
    // enter only pages with a number.
    auto copy = copies.find(DestinationPage(*item, array));
    if (copy != copies.end()) taken.emplace_back(item, copy->second);
  }
  // Returning here keeps a document without matching bookmarks from getting an empty /Outlines.
  if (taken.empty()) return;

  Node* own_catalog = Entry(doc.Trailer(), "Root");
  if (!own_catalog || own_catalog->type != NodeType::Dict) return;
  Node* root = Entry(*own_catalog, "Outlines");
  // The outline root must be an indirect object, since each new item names it by number in
  // /Parent.
  if (!root || !root->HasEntries() || root->number == 0) {
    Node& made = doc.AddIndirect(NewNode(doc, NodeType::Dict));
    PutEntry(made, "Type", Name(doc, "Outlines"));
    PutEntry(*own_catalog, "Outlines", ReferenceTo(doc, made.number));
    root = &made;
  }
  Node* last = Entry(*root, "Last");
  // The last item is used only if it has a number, because the first new item refers to it in
  // /Prev.
  if (last && (!last->HasEntries() || last->number == 0)) last = nullptr;
  Node* count = Entry(*root, "Count");
  long long items = count && count->type == NodeType::Number && count->value > 0 ? static_cast<long long>(count->value) : 0;
  for (auto [item, page] : taken) {
    Node* array = nullptr;
    // Fetches the array again. It is not null here, as the item was taken only because this call
    // found a page.
    DestinationPage(*item, array);
    Node& made = doc.AddIndirect(NewNode(doc, NodeType::Dict));
    if (Node* title = Entry(*item, "Title")) PutEntry(made, "Title", DirectCopy(doc, *title));
    auto dest = NewNode(doc, NodeType::Array);
    // The new array starts with the copied page: if page 5 became object 12, [5 0 R /Fit] becomes
    // [12 0 R /Fit].
    auto target = ReferenceTo(doc, page);
    // Items pushed straight into the list do not pass through PutEntry, so their parent is set by
    // hand.
    target->parent = dest.get();
    dest->items.push_back(std::move(target));
    // Starts at 1 because element 0 is the page, which was replaced above.
    for (std::size_t i = 1; i < array->items.size(); ++i) {
      auto value = DirectCopy(doc, Visible(*array->items[i]));
      value->parent = dest.get();
      dest->items.push_back(std::move(value));
    }
    PutEntry(made, "Dest", std::move(dest));
    PutEntry(made, "Parent", ReferenceTo(doc, root->number));
    // Neighbours are linked in both directions. Only the first item of an outline without a last
    // item has to set /First on the root.
    if (last) {
      PutEntry(*last, "Next", ReferenceTo(doc, made.number));
      PutEntry(made, "Prev", ReferenceTo(doc, last->number));
    } else {
      PutEntry(*root, "First", ReferenceTo(doc, made.number));
    }
    PutEntry(*root, "Last", ReferenceTo(doc, made.number));
    // The next item in the loop is chained behind this one.
    last = &made;
    ++items;
  }
  // Every item taken is added at top level without children, so it raises the count by one: 5 and
  // two new items give 7.
  PutEntry(*root, "Count", NewNumber(doc, static_cast<double>(items), true));
}

void CheckFlag(int flag) {
  if (flag != 0 && flag != 1) throw Failure{"flag " + std::to_string(flag) + " is none of 0 (pages) and 1 (bookmarks too)"};
}

// Where pages go in a sequence of `count` pages, given the page to go before.
std::size_t Before(int insert_before, std::size_t count) {
  // Turns a page number counted from 1 into an index. With 5 pages, 1 or less gives 0, 3 gives 2,
  // and 6 or more gives 5, which appends.
  if (insert_before <= 1) return 0;
  return static_cast<std::size_t>(insert_before) > count ? count : static_cast<std::size_t>(insert_before) - 1;
}

// Both ends are included: 2 to 4 gives 2, 3, 4. A range that is empty, reversed or beyond the last
// page throws, so later code can subtract 1 from each number.
std::vector<std::uint32_t> Range(int first, int last, std::size_t count) {
  if (first < 1 || last < first || static_cast<std::size_t>(last) > count)
    throw Failure{"pages " + std::to_string(first) + " to " + std::to_string(last) +
                  " are not a range of the document's pages (1 to " + std::to_string(count) + ")"};
  std::vector<std::uint32_t> pages;
  pages.reserve(static_cast<std::size_t>(last - first + 1));
  // The wide counter can step past `last` even when that is the largest int.
  for (long long page = first; page <= last; ++page) pages.push_back(static_cast<std::uint32_t>(page));
  return pages;
}

// Inserts copies of the source's pages (numbered from 1) before page
// `insert_before` of doc.
void InsertCopies(Document& doc, int insert_before, Document& source, const std::vector<std::uint32_t>& numbers,
                  int flag) {
  PageTree& from = PageTree::Of(source);
  std::vector<Node*> pages;
  pages.reserve(numbers.size());
  // The page nodes are collected before anything is inserted, so their positions still match the
  // numbers given, also when source and target are one document.
  for (std::uint32_t n : numbers) pages.push_back(&from.PageAt(n - 1));
  const std::vector<std::uint32_t> copies = CopyPages(doc, pages);
  PageTree& tree = PageTree::Of(doc);
  std::size_t at = Before(insert_before, tree.Count());
  // The position moves on with each copy, so the order is kept: two copies put before page 3 land
  // at indexes 2 and 3.
  for (std::uint32_t copy : copies) PageTree::Of(doc).Insert(at++, copy);
  if (flag == 1) {
    std::map<std::uint32_t, std::uint32_t> map;
    // A page given twice keeps its first copy as the target of bookmarks, because emplace does not
    // replace. Pages without a number cannot be the target of a reference and are left out.
    for (std::size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->number) map.emplace(pages[i]->number, copies[i]);
    CopyBookmarks(doc, source, map);
  }
}

// Within one document whose tree was written back for the change: every
// page of the sequence is an indirect object listed once.
void MoveWithin(Document& doc, int move_before, const std::vector<std::uint32_t>& numbers) {
  PageTree& tree = PageTree::Of(doc);
  // Object numbers stay the same while pages move, unlike positions, so the whole move is
  // expressed in them.
  std::vector<std::uint32_t> moving;  // object numbers, in the order given, each once
  std::unordered_set<std::uint32_t> set;
  for (std::uint32_t n : numbers) {
    const std::uint32_t object = tree.NumberAt(n - 1);
    if (set.insert(object).second) moving.push_back(object);
  }
  // The page they go before: the target, or the first page after it that stays.
  std::size_t target = Before(move_before, tree.Count());
  while (target < tree.Count() && set.count(tree.NumberAt(target))) ++target;
  // The anchor is a page that stays, so it can be found again after the removals. To move E and B
  // before page 3 of A B C D E, the anchor is C; A C D remains, and the result is A E B C D. It is
  // 0 when no page stays at or after the target.
  const std::uint32_t anchor = target < tree.Count() ? tree.NumberAt(target) : 0;
  for (std::uint32_t object : moving) {
    PageTree& now = PageTree::Of(doc);
    // The index is looked up for each page, as every removal shifts the pages behind it.
    now.Remove(static_cast<std::size_t>(now.IndexOf(object)));
  }
  PageTree& after = PageTree::Of(doc);
  // Without an anchor the pages go to the end: moving B before page 9 of A B C leaves A C and
  // gives A C B.
  std::size_t at = anchor ? static_cast<std::size_t>(after.IndexOf(anchor)) : (move_before <= 1 ? 0 : after.Count());
  for (std::uint32_t object : moving) PageTree::Of(doc).Insert(at++, object);
}

void Move(Document& doc, int move_before, Document& source, const std::vector<std::uint32_t>& numbers, int flag) {
  // Two handles on one document arrive here as the same address, and the pages are then reordered
  // instead of copied and removed.
  if (&doc == &source) {
    MoveWithin(doc, move_before, numbers);
    return;
  }
  // The pages leave the source: its tree is written back first.
  PageTree& from = PageTree::ForChange(source);
  std::vector<std::uint32_t> objects;
  // The numbers are noted while positions still match; the removals below would shift them.
  for (std::uint32_t n : numbers) objects.push_back(from.NumberAt(n - 1));
  // Copying comes before removal, so if it throws, the source still has its pages. The copies also
  // need the values inherited in the source's tree.
  InsertCopies(doc, move_before, source, numbers, flag);
  std::unordered_set<std::uint32_t> done;
  for (std::uint32_t object : objects) {
    // A page given twice yields two copies but can be removed only once.
    if (!done.insert(object).second) continue;
    PageTree& now = PageTree::Of(source);
    const long long index = now.IndexOf(object);
    if (index >= 0) now.Remove(static_cast<std::size_t>(index));
  }
}

// The page to place for PageInsert and the pushes (QVX_pdfdoc.h).
std::uint32_t Placeable(Document& doc, QVX_Page page) {
  Node& node = PageNode(page);
  // A page of this document that is not in the sequence, such as one from QVX_PDFDocPageCreate, is
  // placed itself. One already in the sequence, or from elsewhere, is copied, so no object is
  // listed twice.
  if (node.store == &doc && node.number && PageTree::Of(doc).IndexOf(node) < 0) return node.number;
  return CopyPages(doc, {&node})[0];
}

// The page an iterator stands on and its position in doc's sequence; the
// position is the count when the iterator stands past its end.
std::size_t IteratorPosition(Document& doc, QVX_Iterator iterator, bool must_stand_on_page) {
  const void* record = CurrentRecord(iterator);
  PageTree& tree = PageTree::Of(doc);
  // No record means the iterator is past its end. That is a fine place to insert, at the count,
  // but there is nothing to remove there.
  if (!record) {
    if (must_stand_on_page) throw Failure{"the iterator stands past the last page"};
    return tree.Count();
  }
  Node& node = PageNode(*static_cast<const QVX_Page*>(record));
  // A page of another document is treated as not found, and the check below then throws.
  const long long index = node.store == &doc ? tree.IndexOf(node) : -1;
  if (index < 0) throw Failure{"the iterator's page is not in this document's page sequence"};
  return static_cast<std::size_t>(index);
}

// The shared path of the calls that create simple objects: result and document are checked first,
// then `make` builds the node in the document's store, and the handle of the new indirect object
// is returned. The object is not linked from anywhere until the caller does so.
template <class Make>
void CreateIndirect(QVX_PDFDoc doc, QVX_Obj* result, Make&& make) {
  QVX_Obj& out = objcalls::Out(result);
  Document& d = Doc(doc);
  d.RequireReadable();
  out = Publish(d.AddIndirect(make(static_cast<ObjectStore&>(d))));
}

// A null key asks for the catalog itself. A missing catalog or entry gives a null handle and no
// error.
QVX_Obj CatalogEntry(QVX_PDFDoc doc, const char* key) {
  Document& d = Doc(doc);
  Node* catalog = Entry(d.Trailer(), "Root");
  if (!catalog) return nullptr;
  if (!key) return Publish(*catalog);
  if (!catalog->HasEntries()) return nullptr;
  Node* value = Entry(*catalog, key);
  return value ? Publish(*value) : nullptr;
}

}  // namespace
}  // namespace qvx

using qvx::Document;
using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using qvx::PageTree;
using namespace qvx::objcalls;

extern "C" {

// ---- Documents ----

QVX_exception_ QVX_PDFDocCreate(QVX_PDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDoc& out = Out(result);
    auto doc = std::make_unique<Document>();
    qvx::MakeCatalog(*doc);
    // Building the catalog is not a change by the user, so a fresh document reports itself as
    // unmodified.
    doc->modified = false;
    out = qvx::AsPDF(Document::Register(std::move(doc), qvx::Kind::PDFDoc));
  });
}

QVX_exception_ QVX_PDFDocCreateFromSDFDoc(QVX_SDFDoc source, QVX_PDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDoc& out = Out(result);
    Document& doc = qvx::DocumentOf(source);
    // The new handle first, so that the document outlives the old one.
    QVX_SDFDoc handle = doc.AddHandle(qvx::Kind::PDFDoc);
    const std::uint64_t old = qvx::token::From(source);
    // The source handle is used up by this call; the caller goes on with the new one only.
    qvx::Registry::Instance().Release(old, qvx::token::KindOf(old));
    out = qvx::AsPDF(handle);
  });
}

QVX_exception_ QVX_PDFDocCreateShallowCopy(QVX_PDFDoc source, QVX_PDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDoc& out = Out(result);
    // Only a second handle is made. Both stand for the same document, so a change through one is
    // seen through the other, and each must be destroyed.
    out = qvx::AsPDF(qvx::Doc(source).AddHandle(qvx::Kind::PDFDoc));
  });
}

QVX_exception_ QVX_PDFDocCreateFromUFilePath(QVX_UString path, QVX_PDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDoc& out = Out(result);
    const std::string name = qvx::PathOf(path);
    out = qvx::AsPDF(qvx::Opened(qvx::ReadFile(name), name, qvx::StringUnits(path), qvx::Kind::PDFDoc));
  });
}

QVX_exception_ QVX_PDFDocCreateFromFilePath(const char* path, QVX_PDFDoc* result) {
  return qvx::Call(__func__, {qvx::LogText(path)}, [&] {
    QVX_PDFDoc& out = Out(result);
    if (path == nullptr) throw Failure{"null path"};
    const std::string name = path;
    if (name.empty()) throw Failure{"empty path"};
    // The file is opened with the bytes as given; the decoded units are only the name handed on
    // with the document.
    std::u16string units;
    qvx::text::Decode(reinterpret_cast<const unsigned char*>(name.data()), name.size(), e_qvx_utf8, units);
    out = qvx::AsPDF(qvx::Opened(qvx::ReadFile(name), name, std::move(units), qvx::Kind::PDFDoc));
  });
}

QVX_exception_ QVX_PDFDocCreateFromFilter(QVX_Filter stream, QVX_PDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDoc& out = Out(result);
    out = qvx::AsPDF(qvx::OpenedFromFilter(stream, qvx::Kind::PDFDoc));
  });
}

QVX_exception_ QVX_PDFDocCreateFromBuffer(const QVX_UChar* bytes, QVX_Size size, QVX_PDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDoc& out = Out(result);
    if (bytes == nullptr && size > 0) throw Failure{"null buffer"};
    // The bytes are copied, so the caller may free the buffer after the call. A null pointer is
    // accepted with size 0.
    std::string copy = size ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
    out = qvx::AsPDF(qvx::Opened(std::move(copy), "memory buffer", {}, qvx::Kind::PDFDoc));
  });
}

QVX_exception_ QVX_PDFDocCreateInternal(QVX_Ptrdiff value, QVX_PDFDoc* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PDFDoc& out = Out(result);
    Document* doc = nullptr;
    try {
      doc = &qvx::DocumentOfToken(static_cast<std::uint64_t>(value));
    } catch (const Failure&) {
      throw Failure{"the value is not the handle of an open document"};
    }
    // Adds a handle and releases none, so the handle passed in as a number stays valid.
    out = qvx::AsPDF(doc->AddHandle(qvx::Kind::PDFDoc));
  });
}

QVX_exception_ QVX_PDFDocDestroy(QVX_PDFDoc doc) {
  return qvx::Call(__func__, {}, [&] {
    if (doc == nullptr) return;
    // Called only for its check: it throws for a handle that stands for no open document.
    qvx::Doc(doc);
    const std::uint64_t value = qvx::token::From(doc);
    // The handle goes; the document goes with its last handle.
    if (!qvx::Registry::Instance().Release(value, qvx::token::KindOf(value))) throw Failure{"invalid document handle"};
  });
}

QVX_exception_ QVX_PDFDocSave(QVX_PDFDoc doc, QVX_UString path, QVX_UInt32 flags) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    const std::string name = qvx::PathOf(path);
    std::u16string units = qvx::StringUnits(path);
    // The save has three steps: prepare the bytes, write them, then commit. If the write throws,
    // neither the commit nor the new file name takes effect, and the document keeps its state.
    qvx::PreparedSave save = qvx::PrepareSave(d, flags, nullptr);
    qvx::WriteFileSafely(name, *save.bytes);
    save.commit();
    d.file_name = std::move(units);
  });
}

QVX_exception_ QVX_PDFDocSaveMemoryBuffer(QVX_PDFDoc doc, QVX_UInt32 flags, const QVX_UChar** buffer,
                                          QVX_Size* size) {
  return qvx::Call(__func__, {}, [&] {
    const QVX_UChar*& out = Out(buffer);
    QVX_Size& out_size = Out(size);
    Document& d = qvx::Doc(doc);
    qvx::PreparedSave save = qvx::PrepareSave(d, flags, nullptr);
    save.commit();
    // The document holds on to the bytes, since the caller gets only a pointer into them. The next
    // call of this function replaces them, so the caller must copy what it wants to keep longer.
    d.saved = save.bytes;
    out = reinterpret_cast<const QVX_UChar*>(save.bytes->data());
    out_size = save.bytes->size();
  });
}

QVX_exception_ QVX_PDFDocSaveStream(QVX_PDFDoc doc, QVX_Filter stream, QVX_UInt32 flags) {
  return qvx::Call(__func__, {}, [&] {
    qvx::SaveInto(qvx::Doc(doc), stream, flags, nullptr);
  });
}

// Expr is evaluated where `d` is the checked document, so each use below only names the property.
// The name is pasted on: IsModified becomes QVX_PDFDocIsModified.
#define QVX_PDFDOC_FLAG(Name, Expr)                                   \
  QVX_exception_ QVX_PDFDoc##Name(QVX_PDFDoc doc, QVX_Bool* result) { \
    return qvx::Call(__func__, {}, [&] {                              \
      QVX_Bool& out = Out(result);                                    \
      Document& d = qvx::Doc(doc);                                    \
      out = (Expr) ? 1 : 0;                                           \
    });                                                               \
  }
QVX_PDFDOC_FLAG(IsModified, d.modified)
QVX_PDFDOC_FLAG(HasRepairedXRef, d.Repaired())
QVX_PDFDOC_FLAG(IsLinearized, d.linearized)
#undef QVX_PDFDOC_FLAG

// ---- The page sequence ----

QVX_exception_ QVX_PDFDocGetPageIterator(QVX_PDFDoc doc, QVX_UInt32 page_number, QVX_Iterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Iterator& out = Out(result);
    PageTree& tree = PageTree::Of(qvx::Doc(doc));
    std::vector<QVX_Page> pages;
    // A number outside 1 to the count gives an iterator without pages, not an error. With 5 pages,
    // starting at 4 lists pages 4 and 5.
    if (page_number >= 1 && page_number <= tree.Count()) {
      pages.reserve(tree.Count() - page_number + 1);
      for (std::size_t i = page_number - 1; i < tree.Count(); ++i) pages.push_back(qvx::PageView(tree.PageAt(i)));
    }
    out = qvx::NewRecordIterator(pages.data(), sizeof(QVX_Page), pages.size());
  });
}

QVX_exception_ QVX_PDFDocGetPage(QVX_PDFDoc doc, QVX_UInt32 page_number, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Page& out = Out(result);
    PageTree& tree = PageTree::Of(qvx::Doc(doc));
    // An unknown page number gives the invalid page, so callers can test the result where they
    // would otherwise catch an error.
    out = page_number >= 1 && page_number <= tree.Count() ? qvx::PageView(tree.PageAt(page_number - 1))
                                                          : qvx::InvalidPage();
  });
}

QVX_exception_ QVX_PDFDocGetPageCount(QVX_PDFDoc doc, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = static_cast<int>(PageTree::Of(qvx::Doc(doc)).Count());
  });
}

QVX_exception_ QVX_PDFDocPageRemove(QVX_PDFDoc doc, QVX_Iterator page_itr) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    qvx::IteratorPosition(d, page_itr, true);  // checked before the tree is written back
    PageTree::ForChange(d);
    // The position is worked out anew, because the tree has been written back since the first
    // check.
    PageTree::Of(d).Remove(qvx::IteratorPosition(d, page_itr, true));
  });
}

QVX_exception_ QVX_PDFDocPageInsert(QVX_PDFDoc doc, QVX_Iterator where, QVX_Page page) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    qvx::IteratorPosition(d, where, false);  // checked before anything is copied
    // Called for its check alone, so a bad page handle fails before the tree is written back.
    qvx::PageNode(page);
    PageTree::ForChange(d);
    const std::uint32_t number = qvx::Placeable(d, page);
    // The position is taken after Placeable has made its copy. An iterator past its end gives the
    // count, so the page is appended.
    PageTree::Of(d).Insert(qvx::IteratorPosition(d, where, false), number);
  });
}

QVX_exception_ QVX_PDFDocInsertPageSet(QVX_PDFDoc doc, int insert_before, QVX_PDFDoc source, QVX_PageSet source_pages,
                                       int flag) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    Document& from = qvx::Doc(source);
    qvx::CheckFlag(flag);
    // The page set is resolved against the source before the target's tree is written back, so if
    // that throws, the target is untouched.
    const std::vector<std::uint32_t> pages = qvx::PageSetPages(source_pages, PageTree::Of(from).Count());
    PageTree::ForChange(d);
    qvx::InsertCopies(d, insert_before, from, pages, flag);
  });
}

QVX_exception_ QVX_PDFDocInsertPages(QVX_PDFDoc doc, int insert_before, QVX_PDFDoc source, int first, int last,
                                     int flag) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    Document& from = qvx::Doc(source);
    qvx::CheckFlag(flag);
    // A bad range throws here, before ForChange touches the target.
    const std::vector<std::uint32_t> pages = qvx::Range(first, last, PageTree::Of(from).Count());
    PageTree::ForChange(d);
    qvx::InsertCopies(d, insert_before, from, pages, flag);
  });
}

QVX_exception_ QVX_PDFDocMovePageSet(QVX_PDFDoc doc, int move_before, QVX_PDFDoc source, QVX_PageSet source_pages,
                                     int flag) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    Document& from = qvx::Doc(source);
    qvx::CheckFlag(flag);
    const std::vector<std::uint32_t> pages = qvx::PageSetPages(source_pages, PageTree::Of(from).Count());
    PageTree::ForChange(d);
    // Source and target may be the same document; Move then only reorders. Otherwise the pages
    // leave the source.
    qvx::Move(d, move_before, from, pages, flag);
  });
}

QVX_exception_ QVX_PDFDocMovePages(QVX_PDFDoc doc, int move_before, QVX_PDFDoc source, int first, int last,
                                   int flag) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    Document& from = qvx::Doc(source);
    qvx::CheckFlag(flag);
    const std::vector<std::uint32_t> pages = qvx::Range(first, last, PageTree::Of(from).Count());
    // Only the target is prepared here; Move prepares the source itself when it is another
    // document.
    PageTree::ForChange(d);
    qvx::Move(d, move_before, from, pages, flag);
  });
}

QVX_exception_ QVX_PDFDocPagePushFront(QVX_PDFDoc doc, QVX_Page page) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    qvx::PageNode(page);
    PageTree::ForChange(d);
    const std::uint32_t number = qvx::Placeable(d, page);
    PageTree::Of(d).Insert(0, number);
  });
}

QVX_exception_ QVX_PDFDocPagePushBack(QVX_PDFDoc doc, QVX_Page page) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    qvx::PageNode(page);
    PageTree::ForChange(d);
    const std::uint32_t number = qvx::Placeable(d, page);
    PageTree& tree = PageTree::Of(d);
    // The count is read after Placeable, and inserting at the count appends.
    tree.Insert(tree.Count(), number);
  });
}

QVX_exception_ QVX_PDFDocImportPages(QVX_PDFDoc doc, const QVX_Page* pages, QVX_UInt32 count,
                                     QVX_Bool import_bookmarks, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    Document& d = qvx::Doc(doc);
    d.RequireReadable();
    // An empty request ends before the two arrays are looked at, so both may be null.
    if (count == 0) return;
    if (pages == nullptr) throw Failure{"null page array"};
    QVX_Page* out = &Out(result);
    // Every page is checked before anything is copied.
    std::vector<Node*> nodes;
    nodes.reserve(count);
    for (QVX_UInt32 i = 0; i < count; ++i) nodes.push_back(&qvx::PageNode(pages[i]));
    // The copies become objects of the document but are not put into its page sequence; that takes
    // a later insert or push.
    const std::vector<std::uint32_t> copies = qvx::CopyPages(d, nodes);
    // Results are gathered here and handed over at the very end, so the caller's array is not half
    // filled when a step throws. It also lets `result` overlap `pages`.
    std::vector<QVX_Page> made;
    made.reserve(count);
    for (std::uint32_t number : copies) made.push_back(qvx::PageView(*d.EntryOf(number)->object));
    if (import_bookmarks) {
      // Bookmarks are found by page number, and numbers are unique only within one document, so
      // each source gets its own map.
      std::map<Document*, std::map<std::uint32_t, std::uint32_t>> by_source;
      for (QVX_UInt32 i = 0; i < count; ++i)
        if (nodes[i]->number) by_source[&qvx::DocumentOfNode(*nodes[i])].emplace(nodes[i]->number, copies[i]);
      for (auto& [source, map] : by_source) qvx::CopyBookmarks(d, *source, map);
    }
    for (QVX_UInt32 i = 0; i < count; ++i) out[i] = made[i];
  });
}

QVX_exception_ QVX_PDFDocPageCreate(QVX_PDFDoc doc, const QVX_rect* media_box, QVX_Page* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Page& out = Out(result);
    const QVX_rect& box = qvx::Required(media_box, "null rectangle");
    Document& d = qvx::Doc(doc);
    d.RequireReadable();
    // Checked before the page is added, so a refused box leaves no stray object behind.
    for (double corner : {box.x1, box.y1, box.x2, box.y2})
      if (!std::isfinite(corner)) throw Failure{"a corner of the media box is not a finite number"};
    // The page gets no /Parent and is not in the sequence yet. Insert and push calls recognise it
    // as unplaced and use this object without copying it.
    Node& page = d.AddIndirect(qvx::NewNode(d, NodeType::Dict));
    qvx::PutEntry(page, "Type", qvx::Name(d, "Page"));
    qvx::PutEntry(page, "MediaBox", NumberList(d, {box.x1, box.y1, box.x2, box.y2}));
    qvx::PutEntry(page, "Resources", qvx::NewNode(d, NodeType::Dict));
    out = qvx::PageView(page);
  });
}

// ---- Catalog and indirect objects ----

QVX_exception_ QVX_PDFDocGetTrailer(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Publish(qvx::Doc(doc).Trailer()); });
}

QVX_exception_ QVX_PDFDocGetRoot(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::CatalogEntry(doc, nullptr);
  });
}

QVX_exception_ QVX_PDFDocGetPages(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    // Gives the root node of the page tree as an object, not a list of pages.
    out = qvx::CatalogEntry(doc, "Pages");
  });
}

QVX_exception_ QVX_PDFDocGetAcroForm(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::CatalogEntry(doc, "AcroForm");
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectName(QVX_PDFDoc doc, const char* name, QVX_Obj* result) {
  return qvx::Call(__func__, {qvx::LogText(name)}, [&] {
    // The name is converted before the document is looked up, so a bad name is reported first.
    const std::string text = NameOf(name);
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) { return qvx::NewBytes(store, NodeType::Name, text); });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectArray(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) { return qvx::NewNode(store, NodeType::Array); });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectBool(QVX_PDFDoc doc, QVX_Bool value, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) {
      auto node = qvx::NewNode(store, NodeType::Bool);
      node->boolean = value != 0;
      return node;
    });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectDict(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) { return qvx::NewNode(store, NodeType::Dict); });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectNull(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) { return qvx::NewNode(store, NodeType::Null); });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectNumber(QVX_PDFDoc doc, double value, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) { return qvx::NewNumber(store, value); });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectStringFromUString(QVX_PDFDoc doc, QVX_UString text, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    const std::string bytes = TextBytes(text);
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, bytes); });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectString(QVX_PDFDoc doc, const QVX_UChar* bytes, QVX_UInt32 count,
                                              QVX_Obj* result) {
  // The length for the log drops to 0 with a null pointer, whatever the count says.
  return qvx::Call(__func__, {qvx::LogText(reinterpret_cast<const char*>(bytes), bytes ? count : 0)}, [&] {
    const std::string data = Counted(reinterpret_cast<const char*>(bytes), count);
    qvx::CreateIndirect(doc, result, [&](qvx::ObjectStore& store) { return qvx::NewBytes(store, NodeType::String, data); });
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectStreamFromFilter(QVX_PDFDoc doc, QVX_FilterReader data, QVX_Filter filter_chain,
                                                        QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    // The chain is taken over before all other checks, so from here on it is owned by this call
    // and is freed even if one of them throws.
    std::unique_ptr<qvx::filters::Filter> chain = qvx::TakeChain(filter_chain);
    QVX_Obj& out = Out(result);
    Document& d = qvx::Doc(doc);
    // Checked before the data is read, so a refused document does not use up the caller's reader.
    d.RequireReadable();
    out = qvx::NewIndirectStream(d, qvx::Encode(qvx::filters::ReadToEnd(data), std::move(chain)));
  });
}

QVX_exception_ QVX_PDFDocCreateIndirectStream(QVX_PDFDoc doc, const char* bytes, QVX_Size size, QVX_Filter filter_chain,
                                              QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    std::unique_ptr<qvx::filters::Filter> chain = qvx::TakeChain(filter_chain);
    QVX_Obj& out = Out(result);
    qvx::Sized(size);
    // Null is allowed for an empty stream only, which is then built from an empty string.
    if (bytes == nullptr && size > 0) throw Failure{"null data"};
    Document& d = qvx::Doc(doc);
    d.RequireReadable();
    out = qvx::NewIndirectStream(d, qvx::Encode(size ? std::string(bytes, size) : std::string(), std::move(chain)));
  });
}

// ---- Locks ----

QVX_exception_ QVX_PDFDocLock(QVX_PDFDoc doc) {
  return qvx::Call(__func__, {}, [&] { qvx::Doc(doc).lock.Lock(-1); });
}

QVX_exception_ QVX_PDFDocUnlock(QVX_PDFDoc doc) {
  return qvx::Call(__func__, {}, [&] { qvx::Doc(doc).lock.Unlock(); });
}

QVX_exception_ QVX_PDFDocLockRead(QVX_PDFDoc doc) {
  return qvx::Call(__func__, {}, [&] { qvx::Doc(doc).lock.LockRead(-1); });
}

QVX_exception_ QVX_PDFDocUnlockRead(QVX_PDFDoc doc) {
  return qvx::Call(__func__, {}, [&] { qvx::Doc(doc).lock.UnlockRead(); });
}

QVX_exception_ QVX_PDFDocTimedLock(QVX_PDFDoc doc, int wait, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // Negative waits become 0, so a caller's -1 is not mistaken for the -1 that QVX_PDFDocLock
    // passes. The result tells whether the lock was obtained, and only then is an unlock due.
    out = qvx::Doc(doc).lock.Lock(wait < 0 ? 0 : wait) ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocTimedLockRead(QVX_PDFDoc doc, int wait, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // The same clamping as for the write lock; a result of 1 calls for QVX_PDFDocUnlockRead later.
    out = qvx::Doc(doc).lock.LockRead(wait < 0 ? 0 : wait) ? 1 : 0;
  });
}

}  // extern "C"
