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

// Whether a kid's /Parent names the node holding it (number 0: a root held
// directly in the catalog, which nothing can name).
bool ParentIs(Node& kid, std::uint32_t holder) {
  auto up = kid.entries.find(std::string_view("Parent"));
  return up != kid.entries.end() && (holder == 0 || RefersTo(up->second.value.get(), holder));
}

}  // namespace

PageTree& PageTree::Of(Document& doc) {
  doc.RequireReadable();
  auto* tree = static_cast<PageTree*>(doc.page_tree.get());
  if (!tree) {
    doc.page_tree.reset(tree = new PageTree(doc));
    tree->Read();
  } else if (tree->epoch_ != doc.structure_epoch) {
    tree->Read();
  }
  return *tree;
}

PageTree& PageTree::ForChange(Document& doc) {
  PageTree& tree = Of(doc);
  tree.EnsureTree();
  return tree;
}

long long PageTree::IndexOf(const Node& page) const {
  auto found = index_.find(&page);
  return found == index_.end() ? -1 : static_cast<long long>(found->second);
}

long long PageTree::IndexOf(std::uint32_t number) {
  Node* page = NodeByNumber(number);
  return page ? IndexOf(*page) : -1;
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
  TableEntry* entry = doc_.EntryOf(number);
  if (!entry || entry->free) return nullptr;
  doc_.EnsureLoaded(number);
  entry = doc_.EntryOf(number);
  return entry && !entry->free && entry->object ? entry->object.get() : nullptr;
}

Node& PageTree::CopyFor(Node& page, std::size_t later) {
  std::vector<std::unique_ptr<Node>>& copies = copies_[token::From(Publish(page))];
  if (copies.size() <= later) copies.resize(later + 1);
  // A copy the tree took when it was last written back leaves an empty
  // place: the page listed again later gets a copy of its own.
  if (!copies[later]) copies[later] = DeepCopy(doc_, page);
  return *copies[later];
}

void PageTree::Read(Plan* plan) {
  nodes_.clear();
  pages_.clear();
  index_.clear();
  damaged_ = split_ = false;
  doc_.watched.clear();
  doc_.watched.insert(0);
  Node& trailer = doc_.Trailer();
  Node* catalog = Entry(trailer, "Root");
  if (catalog && catalog->number) doc_.watched.insert(catalog->number);
  Node* root = RootNode();
  if (!root) {
    Resync();
    return;
  }
  if (root->number) doc_.watched.insert(root->number);
  // The catalog's /Pages leads elsewhere (to a page).
  if (Entry(*catalog, "Pages") != root) damaged_ = true;
  if (!IsTreeNode(*root)) {
    // A page with no tree above it: the document's one page.
    damaged_ = true;
    if (root->number) {
      index_.emplace(root, 0);
      pages_.push_back(Listing{root, kNone});
    }
    Resync();
    return;
  }

  // Depth first, with a stack of its own: a deep tree costs no deep recursion.
  struct Frame {
    std::uint32_t node;
    std::size_t next = 0;
    std::size_t pages = 0;  // found under the node so far
  };
  std::unordered_set<const Node*> seen{root};  // nodes: one met again is skipped
  std::unordered_map<const Node*, std::size_t> again;  // pages listed more than once: their later listings so far
  nodes_.push_back(TreeNode{root, kNone});
  if (plan) {
    plan->kept.emplace_back();
    plan->pages.push_back(0);
  }
  std::vector<Frame> stack{Frame{0, 0, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    Node& node = *nodes_[top.node].dict;
    Node* kids = Entry(node, "Kids");
    if (!kids || kids->type != NodeType::Array) {
      damaged_ = true;
      kids = nullptr;
    } else if (kids->number && top.next == 0) {
      doc_.watched.insert(kids->number);
    }
    if (kids && top.next < kids->items.size()) {
      const std::size_t item_at = top.next++;
      Node& item = *kids->items[item_at];
      // A dictionary held directly in /Kids is a kid as one named by reference.
      Node& kid = Visible(item);
      if (kid.type != NodeType::Dict) {
        damaged_ = true;
        continue;
      }
      const bool direct = item.type != NodeType::Reference;
      if (direct) {
        damaged_ = split_ = true;
      } else {
        doc_.watched.insert(kid.number);
      }
      const std::uint32_t holder = top.node;
      if (IsTreeNode(kid)) {
        // A node met again (a loop, or a node listed twice) is skipped.
        if (!seen.insert(&kid).second) {
          damaged_ = true;
          continue;
        }
        if (!ParentIs(kid, node.number)) damaged_ = true;
        const auto index = static_cast<std::uint32_t>(nodes_.size());
        nodes_.push_back(TreeNode{&kid, holder});
        if (plan) {
          plan->kept[holder].push_back(Kept{item_at, &kid, 0, 0});
          plan->kept.emplace_back();
          plan->pages.push_back(0);
        }
        stack.push_back(Frame{index, 0, 0});  // `top` is gone from here on
        continue;
      }
      // A page listed again is another page: a copy of it stands for this
      // listing until the tree is written back.
      Node* page = &kid;
      Kept kept{item_at, &kid, 0, 0};
      if (index_.count(&kid)) {
        damaged_ = split_ = true;
        const std::size_t later = again[&kid]++;
        page = &CopyFor(kid, later);
        kept = Kept{item_at, page, token::From(Publish(kid)), later};
      } else if (!ParentIs(kid, node.number)) {
        damaged_ = true;
      }
      index_.emplace(page, static_cast<std::uint32_t>(pages_.size()));
      pages_.push_back(Listing{page, holder});
      if (plan) plan->kept[holder].push_back(kept);
      ++top.pages;
      continue;
    }
    // The node is done: its count.
    const Frame done = stack.back();
    stack.pop_back();
    Node* count = Entry(node, "Count");
    if (!count || count->type != NodeType::Number || count->value != static_cast<double>(done.pages)) damaged_ = true;
    if (plan) plan->pages[done.node] = done.pages;
    if (!stack.empty()) stack.back().pages += done.pages;
  }
  Resync();
}

void PageTree::Repair() {
  Plan plan;
  Read(&plan);
  Node* root = RootNode();
  if (!root) return;
  Node& catalog = *Entry(doc_.Trailer(), "Root");
  // The catalog's /Pages leads to the root.
  if (Entry(catalog, "Pages") != root && root->number) PutEntry(catalog, "Pages", ReferenceTo(doc_, root->number));
  if (!IsTreeNode(*root)) {
    // A page alone gets a tree node above it.
    if (!root->number) return;
    Node& made = doc_.AddIndirect(NewNode(doc_, NodeType::Dict));
    PutEntry(made, "Type", NewBytes(doc_, NodeType::Name, "Pages"));
    auto kids = NewNode(doc_, NodeType::Array);
    auto kid = ReferenceTo(doc_, root->number);
    kid->parent = kids.get();
    kids->items.push_back(std::move(kid));
    PutEntry(made, "Kids", std::move(kids));
    PutEntry(made, "Count", Integer(doc_, 1));
    PutEntry(*root, "Parent", ReferenceTo(doc_, made.number));
    PutEntry(catalog, "Pages", ReferenceTo(doc_, made.number));
    Repair();
    return;
  }
  // Every kid held directly in /Kids becomes an indirect object in its
  // place: the same dictionary (its handles and views stay), now referred to.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node* kids = Entry(*nodes_[i].dict, "Kids");
    if (!kids || kids->type != NodeType::Array) continue;
    for (const Kept& kept : plan.kept[i]) {
      std::unique_ptr<Node>& slot = kids->items[kept.item];
      if (slot->type == NodeType::Reference) continue;
      Touch(*kids);
      std::unique_ptr<Node> dict = std::move(slot);
      slot = NewNode(doc_, NodeType::Null);
      slot->parent = kids;
      Node& made = doc_.AddIndirect(std::move(dict));
      slot = ReferenceTo(doc_, made.number);
      slot->parent = kids;
    }
  }
  // Each node: /Kids naming what it keeps (the copy of a page listed again
  // as an indirect object of its own), each kid's /Parent naming the node,
  // /Count the pages under it.
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    Node& node = *nodes_[i].dict;
    Node* kids = Entry(node, "Kids");
    bool rewrite = !kids || kids->type != NodeType::Array || plan.kept[i].size() != kids->items.size();
    std::vector<std::uint32_t> numbers;
    numbers.reserve(plan.kept[i].size());
    for (const Kept& kept : plan.kept[i]) {
      Node* dict = kept.dict;
      if (kept.copy_of) {
        std::unique_ptr<Node>& slot = copies_.at(kept.copy_of).at(kept.later);
        dict = &doc_.AddIndirect(std::move(slot));
        rewrite = true;
      }
      numbers.push_back(dict->number);
      if (!ParentIs(*dict, node.number)) {
        if (node.number)
          PutEntry(*dict, "Parent", ReferenceTo(doc_, node.number));
        else
          EraseEntry(*dict, "Parent");
      }
    }
    if (rewrite) {
      auto fixed = NewNode(doc_, NodeType::Array);
      for (std::uint32_t number : numbers) {
        auto ref = ReferenceTo(doc_, number);
        ref->parent = fixed.get();
        fixed->items.push_back(std::move(ref));
      }
      PutEntry(node, "Kids", std::move(fixed));
    }
    Node* count = Entry(node, "Count");
    if (!count || count->type != NodeType::Number || count->value != static_cast<double>(plan.pages[i]))
      PutEntry(node, "Count", Integer(doc_, static_cast<long long>(plan.pages[i])));
  }
  Read();
  damaged_ = split_ = false;
  // Objects that became indirect here report their next change again.
  doc_.NewChangeEpoch();
}

void PageTree::PrepareSave() {
  if (split_) Repair();
}

void PreparePagesForSave(Document& doc) {
  PageTree* tree = nullptr;
  try {
    tree = &PageTree::Of(doc);
  } catch (const Failure&) {
    return;  // a tree that cannot be read is saved as it stands
  }
  tree->PrepareSave();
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
  if (epoch_ != doc_.structure_epoch) Read();
  // A damaged tree is written back as read before it is changed.
  if (damaged_) Repair();
}

void PageTree::AddToCounts(std::uint32_t node, long long delta) {
  // Up from the node to the root, along the tree as read.
  for (std::uint32_t at = node; at != kNone; at = nodes_[at].up) {
    Node& dict = *nodes_[at].dict;
    Node* count = Entry(dict, "Count");
    const long long now = count && count->type == NodeType::Number ? static_cast<long long>(count->value) : 0;
    PutEntry(dict, "Count", Integer(doc_, std::max(0LL, now + delta)));
  }
}

void PageTree::Reindex(std::size_t from) {
  for (std::size_t i = from; i < pages_.size(); ++i) index_[pages_[i].page] = static_cast<std::uint32_t>(i);
}

void PageTree::Insert(std::size_t index, std::uint32_t number) {
  EnsureTree();
  Node* page = NodeByNumber(number);
  if (!page || !page->HasEntries()) throw Failure{"the page is gone"};
  if (index_.count(page)) throw Failure{"the page is in the document's page sequence already"};
  index = std::min(index, pages_.size());

  // The node that takes the page, and where in its /Kids.
  auto kids_of = [&](std::uint32_t node) -> Node* {
    Node* array = node < nodes_.size() ? Entry(*nodes_[node].dict, "Kids") : nullptr;
    if (!array || array->type != NodeType::Array) throw Failure{"a node of the page tree has lost its /Kids"};
    return array;
  };
  std::uint32_t holder = 0;
  std::size_t at = 0;
  Node* kids = nullptr;
  if (pages_.empty()) {
    kids = kids_of(holder);
    at = kids->items.size();
  } else {
    const bool after = index == pages_.size();
    const Listing& neighbour = pages_[after ? index - 1 : index];
    holder = neighbour.holder;
    kids = kids_of(holder);
    at = kids->items.size();
    for (std::size_t i = 0; i < kids->items.size(); ++i)
      if (RefersTo(kids->items[i].get(), neighbour.page->number)) {
        at = after ? i + 1 : i;
        break;
      }
  }
  const std::uint32_t holder_number = nodes_[holder].dict->number;
  if (!IsPage(*page) && !Entry(*page, "Type")) PutEntry(*page, "Type", NewBytes(doc_, NodeType::Name, "Page"));
  if (holder_number)
    PutEntry(*page, "Parent", ReferenceTo(doc_, holder_number));
  else
    EraseEntry(*page, "Parent");
  InsertItem(*kids, at, ReferenceTo(doc_, number));
  AddToCounts(holder, 1);

  pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), Listing{page, holder});
  doc_.watched.insert(number);
  Reindex(index);
  Resync();
}

void PageTree::Remove(std::size_t index) {
  EnsureTree();
  if (index >= pages_.size()) throw Failure{"page " + std::to_string(index + 1) + " is not in the sequence"};
  const Listing listing = pages_[index];
  Node& page = *listing.page;
  const std::uint32_t number = page.number;
  WriteInherited(page);
  if (listing.holder != kNone) {
    if (Node* kids = Entry(*nodes_[listing.holder].dict, "Kids"); kids && kids->type == NodeType::Array) {
      for (std::size_t i = 0; i < kids->items.size(); ++i)
        if (RefersTo(kids->items[i].get(), number)) {
          Touch(*kids);
          kids->items.erase(kids->items.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
    }
    AddToCounts(listing.holder, -1);
  }
  EraseEntry(page, "Parent");

  pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
  index_.erase(&page);
  doc_.watched.erase(number);
  Reindex(index);
  Resync();
}

Node* PageTree::Inherited(Node& page, std::string_view key) {
  if (Node* own = Entry(page, key)) return own;
  if (auto found = index_.find(&page); found != index_.end()) {
    // Up the tree from the node listing the page.
    for (std::uint32_t node = pages_[found->second].holder; node != kNone; node = nodes_[node].up)
      if (Node* value = Entry(*nodes_[node].dict, key)) return value;
    return nullptr;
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
