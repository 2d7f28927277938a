// The page tree of a document read into a sequence, and its edits.
#include <algorithm>
#include <unordered_set>

#include "Call.h"
#include "Import.h"
#include "Pages.h"

namespace qvx {
namespace {

Node* Entry(Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  return found == dict.entries.end() ? nullptr : &Visible(*found->second.value);
}

bool IsName(const Node* node, std::string_view name) {
  return node && node->type == NodeType::Name && node->bytes == name;
}

// A node of the tree, as opposed to a page.
bool IsTreeNode(Node& dict) {
  Node* type = Entry(dict, "Type");
  if (IsName(type, "Pages")) return true;
  if (IsName(type, "Page")) return false;
  return dict.entries.count(std::string_view("Kids")) != 0;
}

std::unique_ptr<Node> Integer(ObjectStore& store, long long value) {
  return NewNumber(store, static_cast<double>(value), true);
}

std::unique_ptr<Node> ReferenceTo(Document& doc, std::uint32_t number) {
  const TableEntry* entry = doc.EntryOf(number);
  return NewReference(doc, number, entry ? entry->generation : 0);
}

bool RefersTo(const Node* value, std::uint32_t number) {
  return value && value->type == NodeType::Reference && value->ref_number == number;
}

}  // namespace

PageTree& PageTree::Of(Document& doc) {
  doc.RequireReadable();
  auto* tree = static_cast<PageTree*>(doc.page_tree.get());
  if (!tree) {
    doc.page_tree.reset(tree = new PageTree(doc));
    tree->Build(false);
  } else if (tree->epoch_ != doc.structure_epoch) {
    tree->Build(false);
  }
  return *tree;
}

long long PageTree::IndexOf(std::uint32_t number) const {
  auto found = index_.find(number);
  return found == index_.end() ? -1 : static_cast<long long>(found->second);
}

Node& PageTree::PageAt(std::size_t index) {
  Node* page = NodeByNumber(pages_.at(index));
  if (!page) throw Failure{"page " + std::to_string(index + 1) + " is gone"};
  return *page;
}

Node* PageTree::RootNode() {
  Node& trailer = doc_.Trailer();
  Node* catalog = Entry(trailer, "Root");
  if (!catalog || catalog->type != NodeType::Dict) return nullptr;
  Node* root = Entry(*catalog, "Pages");
  if (!root || root->type != NodeType::Dict) return nullptr;
  if (IsTreeNode(*root)) return root;
  // /Pages names a page: the root is the node at the top of its /Parent
  // entries, as far as they lead to tree nodes.
  std::unordered_set<const Node*> seen{root};
  Node* top = nullptr;
  for (Node* at = root;;) {
    Node* up = Entry(*at, "Parent");
    if (!up || up->type != NodeType::Dict || !IsTreeNode(*up) || !seen.insert(up).second) break;
    top = at = up;
  }
  return top ? top : root;
}

Node* PageTree::NodeByNumber(std::uint32_t number) {
  if (number == 0) return RootNode();
  TableEntry* entry = doc_.EntryOf(number);
  if (!entry || entry->free) return nullptr;
  doc_.EnsureLoaded(number);
  entry = doc_.EntryOf(number);
  return entry && !entry->free && entry->object ? entry->object.get() : nullptr;
}

void PageTree::Build(bool repair) {
  pages_.clear();
  index_.clear();
  parent_.clear();
  damaged_ = false;
  root_ = 0;
  doc_.watched.clear();
  doc_.watched.insert(0);
  Node& trailer = doc_.Trailer();
  if (Node* catalog = Entry(trailer, "Root"); catalog && catalog->number) doc_.watched.insert(catalog->number);
  Node* root = RootNode();
  if (!root) {
    Resync();
    return;
  }
  root_ = root->number;
  if (root_) doc_.watched.insert(root_);
  // The catalog's /Pages leads elsewhere (to a page): repaired to the root.
  if (Node* catalog = Entry(trailer, "Root"); Entry(*catalog, "Pages") != root) {
    damaged_ = true;
    if (repair && root_) PutEntry(*catalog, "Pages", ReferenceTo(doc_, root_));
  }
  if (!IsTreeNode(*root)) {
    // A page with no tree above it: the document's one page; repair puts a
    // tree node above it.
    damaged_ = true;
    if (root_ && repair) {
      Node& made = doc_.AddIndirect(NewNode(doc_, NodeType::Dict));
      PutEntry(made, "Type", NewBytes(doc_, NodeType::Name, "Pages"));
      auto kids = NewNode(doc_, NodeType::Array);
      auto kid = ReferenceTo(doc_, root_);
      kid->parent = kids.get();
      kids->items.push_back(std::move(kid));
      PutEntry(made, "Kids", std::move(kids));
      PutEntry(made, "Count", Integer(doc_, 1));
      PutEntry(*root, "Parent", ReferenceTo(doc_, made.number));
      PutEntry(*Entry(trailer, "Root"), "Pages", ReferenceTo(doc_, made.number));
      Build(true);
      return;
    }
    if (root_) {
      index_.emplace(root_, 0);
      pages_.push_back(root_);
    }
    Resync();
    return;
  }

  // Depth first, with a stack of its own: a deep tree costs no deep recursion.
  struct Frame {
    Node* node;
    std::uint32_t number;
    std::size_t next = 0;
    std::size_t pages = 0;       // found under the node so far
    std::vector<std::uint32_t> kept;  // the kids kept (for repair)
  };
  std::unordered_set<std::uint32_t> seen;
  if (root_) seen.insert(root_);
  std::vector<Frame> stack;
  stack.push_back(Frame{root, root_, 0, 0, {}});
  while (!stack.empty()) {
    Frame& top = stack.back();
    auto kids_entry = top.node->entries.find(std::string_view("Kids"));
    Node* kids = kids_entry == top.node->entries.end() ? nullptr : &Visible(*kids_entry->second.value);
    if (!kids || kids->type != NodeType::Array) {
      damaged_ = true;
      kids = nullptr;
    } else if (kids->number && top.next == 0) {
      doc_.watched.insert(kids->number);
    }
    if (kids && top.next < kids->items.size()) {
      Node& item = *kids->items[top.next++];
      if (item.type != NodeType::Reference) {
        damaged_ = true;
        continue;
      }
      Node& kid = Visible(item);
      const std::uint32_t number = kid.number;
      if (kid.type != NodeType::Dict || number == 0 || !seen.insert(number).second) {
        damaged_ = true;
        continue;
      }
      doc_.watched.insert(number);
      parent_[number] = top.number;
      top.kept.push_back(number);
      auto up = kid.entries.find(std::string_view("Parent"));
      if (up == kid.entries.end() || (top.number != 0 && !RefersTo(up->second.value.get(), top.number))) {
        damaged_ = true;
        if (repair && top.number)
          PutEntry(kid, "Parent", ReferenceTo(doc_, top.number));
        else if (repair)
          EraseEntry(kid, "Parent");
      }
      if (IsTreeNode(kid)) {
        stack.push_back(Frame{&kid, number, 0, 0, {}});
      } else {
        index_.emplace(number, static_cast<std::uint32_t>(pages_.size()));
        pages_.push_back(number);
        ++top.pages;
      }
      continue;
    }
    // The node is done: its count, and what repair writes back.
    Frame done = std::move(stack.back());
    stack.pop_back();
    Node* count = Entry(*done.node, "Count");
    if (!count || count->type != NodeType::Number || count->value != static_cast<double>(done.pages)) {
      damaged_ = true;
      if (repair) PutEntry(*done.node, "Count", Integer(doc_, static_cast<long long>(done.pages)));
    }
    if (repair && (!kids || done.kept.size() != kids->items.size())) {
      auto fixed = NewNode(doc_, NodeType::Array);
      for (std::uint32_t number : done.kept) {
        auto ref = ReferenceTo(doc_, number);
        ref->parent = fixed.get();
        fixed->items.push_back(std::move(ref));
      }
      PutEntry(*done.node, "Kids", std::move(fixed));
    }
    if (!stack.empty()) stack.back().pages += done.pages;
  }
  if (repair) damaged_ = false;
  Resync();
}

void PageTree::EnsureTree() {
  Node& trailer = doc_.Trailer();
  Node* catalog = Entry(trailer, "Root");
  if (!catalog || catalog->type != NodeType::Dict) {
    Node& made = doc_.AddIndirect(NewNode(doc_, NodeType::Dict));
    PutEntry(made, "Type", NewBytes(doc_, NodeType::Name, "Catalog"));
    PutEntry(trailer, "Root", ReferenceTo(doc_, made.number));
    catalog = &made;
  }
  Node* root = Entry(*catalog, "Pages");
  if (!root || root->type != NodeType::Dict) {
    Node& made = doc_.AddIndirect(NewNode(doc_, NodeType::Dict));
    PutEntry(made, "Type", NewBytes(doc_, NodeType::Name, "Pages"));
    PutEntry(made, "Kids", NewNode(doc_, NodeType::Array));
    PutEntry(made, "Count", Integer(doc_, 0));
    PutEntry(*catalog, "Pages", ReferenceTo(doc_, made.number));
  }
  if (epoch_ != doc_.structure_epoch) Build(false);
  // A damaged tree is written back as read before it is changed.
  if (damaged_) Build(true);
}

void PageTree::AddToCounts(std::uint32_t node, long long delta) {
  // Up from the node to the root, along the tree as read.
  std::size_t steps = 0;
  for (;;) {
    Node* at = NodeByNumber(node);
    if (at) {
      Node* count = Entry(*at, "Count");
      const long long now = count && count->type == NodeType::Number ? static_cast<long long>(count->value) : 0;
      PutEntry(*at, "Count", Integer(doc_, std::max(0LL, now + delta)));
    }
    if (node == root_ || ++steps > parent_.size() + 1) return;
    auto up = parent_.find(node);
    if (up == parent_.end()) return;
    node = up->second;
  }
}

void PageTree::Reindex(std::size_t from) {
  for (std::size_t i = from; i < pages_.size(); ++i) index_[pages_[i]] = static_cast<std::uint32_t>(i);
}

void PageTree::Insert(std::size_t index, std::uint32_t number) {
  EnsureTree();
  Node* page = NodeByNumber(number);
  if (!page || !page->HasEntries()) throw Failure{"the page is gone"};
  if (index_.count(number)) throw Failure{"the page is in the document's page sequence already"};
  index = std::min(index, pages_.size());

  // The node that takes the page, and where in its /Kids.
  std::uint32_t holder = root_;
  std::size_t at = 0;
  Node* kids = nullptr;
  auto kids_of = [&](std::uint32_t node) -> Node* {
    Node* dict = NodeByNumber(node);
    Node* array = dict ? Entry(*dict, "Kids") : nullptr;
    if (!array || array->type != NodeType::Array) throw Failure{"a node of the page tree has lost its /Kids"};
    return array;
  };
  if (pages_.empty()) {
    kids = kids_of(holder);
    at = kids->items.size();
  } else {
    const bool after = index == pages_.size();
    const std::uint32_t neighbour = pages_[after ? index - 1 : index];
    holder = parent_.at(neighbour);
    kids = kids_of(holder);
    at = kids->items.size();
    for (std::size_t i = 0; i < kids->items.size(); ++i)
      if (RefersTo(kids->items[i].get(), neighbour)) {
        at = after ? i + 1 : i;
        break;
      }
  }
  if (!IsPage(*page) && !Entry(*page, "Type")) PutEntry(*page, "Type", NewBytes(doc_, NodeType::Name, "Page"));
  if (holder)
    PutEntry(*page, "Parent", ReferenceTo(doc_, holder));
  else
    EraseEntry(*page, "Parent");
  InsertItem(*kids, at, ReferenceTo(doc_, number));
  AddToCounts(holder, 1);

  pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), number);
  parent_[number] = holder;
  doc_.watched.insert(number);
  Reindex(index);
  Resync();
}

void PageTree::Remove(std::size_t index) {
  EnsureTree();
  if (index >= pages_.size()) throw Failure{"page " + std::to_string(index + 1) + " is not in the sequence"};
  const std::uint32_t number = pages_[index];
  Node* page = NodeByNumber(number);
  if (page) WriteInherited(*page);
  const std::uint32_t holder = parent_.at(number);
  if (Node* dict = NodeByNumber(holder)) {
    if (Node* kids = Entry(*dict, "Kids"); kids && kids->type == NodeType::Array) {
      for (std::size_t i = 0; i < kids->items.size(); ++i)
        if (RefersTo(kids->items[i].get(), number)) {
          Touch(*kids);
          kids->items.erase(kids->items.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
    }
  }
  AddToCounts(holder, -1);
  if (page) EraseEntry(*page, "Parent");

  pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
  index_.erase(number);
  parent_.erase(number);
  doc_.watched.erase(number);
  Reindex(index);
  Resync();
}

Node* PageTree::Inherited(Node& page, std::string_view key) {
  if (Node* own = Entry(page, key)) return own;
  std::size_t steps = 0;
  if (page.number && index_.count(page.number)) {
    for (std::uint32_t node = parent_.at(page.number);; node = parent_.at(node)) {
      Node* dict = NodeByNumber(node);
      if (!dict) return nullptr;
      if (Node* value = Entry(*dict, key)) return value;
      if (node == root_ || !parent_.count(node) || ++steps > parent_.size()) return nullptr;
    }
  }
  // A page in no tree here: up its /Parent entries, each node once.
  std::unordered_set<const Node*> seen{&page};
  Node* at = &page;
  for (;;) {
    Node* up = Entry(*at, "Parent");
    if (!up || !up->HasEntries() || !seen.insert(up).second) return nullptr;
    if (Node* value = Entry(*up, key)) return value;
    at = up;
  }
}

void PageTree::WriteInherited(Node& page) {
  for (std::string_view key : kInheritedKeys) {
    if (page.entries.count(key)) continue;
    const Node* value = Inherited(page, key);
    if (!value) continue;
    // An indirect value stays shared (a reference to it); a direct one is copied.
    if (value->number != 0)
      PutEntry(page, key, ReferenceTo(doc_, value->number));
    else
      PutEntry(page, key, DeepCopy(doc_, *value));
  }
}

}  // namespace qvx
