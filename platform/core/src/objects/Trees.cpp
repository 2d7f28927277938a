// Name and number trees over the object model: lookups that stand real
// files' trees (wrong or missing /Limits, unsorted leaves, shared kids),
// insertion with splitting, erasure, and iterators that survive changes.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Call.h"
#include "Document.h"
#include "ObjCalls.h"
#include "Trees.h"

namespace qvx {
namespace {

constexpr std::size_t kMaxPairs = 32;  // entries of a leaf before it is split
constexpr std::size_t kMaxKids = 32;   // kids of a node before it is split
constexpr std::size_t kMaxDepth = 256;

enum class TreeKind { Name, Number };

struct Traits {
  TreeKind kind;
  Kind handle_kind;
  const char* entries;  // the key of the leaf arrays
  const char* what;
};
constexpr Traits kNames{TreeKind::Name, Kind::NameTree, "Names", "name tree"};
constexpr Traits kNumbers{TreeKind::Number, Kind::NumberTree, "Nums", "number tree"};

// The key of an entry: bytes in a name tree, an integer in a number tree.
struct TreeKey {
  std::string bytes;
  long long number = 0;
};

class Tree final : public Object {
 public:
  Tree(const Traits& traits, std::uint64_t root) : traits(traits), root(root) {}
  const Traits& traits;
  const std::uint64_t root;  // the root dictionary's object handle, which owns this tree's handle
  std::uint64_t version = 0;  // moves on with every change made through the tree
  // Once the tree was found well formed (sorted, limits right, no shared
  // kids), its own changes keep it so, and a key the limits do not lead to
  // is not there: lookups need not look through every node.
  bool well_formed = false;
  std::uint64_t checked_version = ~std::uint64_t{0};
};

std::string What(const Traits& t, const char* rest) { return std::string("the ") + t.what + rest; }

bool ReadKey(const Traits& t, Node& item, TreeKey& key) {
  const Node& node = Visible(item);
  if (t.kind == TreeKind::Name) {
    if (node.type != NodeType::String && node.type != NodeType::Name) return false;
    key.bytes = node.bytes;
    return true;
  }
  if (node.type != NodeType::Number || node.value != std::floor(node.value) || std::fabs(node.value) > 9.0e15)
    return false;
  key.number = static_cast<long long>(node.value);
  return true;
}

int Compare(const Traits& t, const TreeKey& a, const TreeKey& b) {
  if (t.kind == TreeKind::Name) {
    const int order = a.bytes.compare(b.bytes);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
  }
  return a.number < b.number ? -1 : a.number == b.number ? 0 : 1;
}

std::unique_ptr<Node> MakeKey(const Traits& t, ObjectStore& store, const TreeKey& key) {
  if (t.kind == TreeKind::Name) return NewBytes(store, NodeType::String, key.bytes);
  return NewNumber(store, static_cast<double>(key.number), true);
}

Node* ArrayEntry(Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  if (found == dict.entries.end()) return nullptr;
  Node& value = Visible(*found->second.value);
  return value.type == NodeType::Array ? &value : nullptr;
}

Node* DictAt(Node& array, std::size_t i) {
  Node& item = Visible(*array.items[i]);
  return item.type == NodeType::Dict ? &item : nullptr;
}

bool Limits(const Traits& t, Node& node, TreeKey& lo, TreeKey& hi) {
  Node* limits = ArrayEntry(node, "Limits");
  return limits && limits->items.size() >= 2 && ReadKey(t, *limits->items[0], lo) &&
         ReadKey(t, *limits->items[1], hi);
}

// Where a key is: the node whose leaf array holds it, the array, the key's
// index in it (the value follows), and the way down from the root (each
// step a node and the index of the kid taken there).
struct Step {
  Node* node;
  std::size_t kid;
};
struct Location {
  std::vector<Step> path;
  Node* holder = nullptr;
  Node* array = nullptr;
  std::size_t index = 0;
};

// Visits every node of the tree once, in tree order (a node's own entries
// before its kids), calling visit(path, holder, array) for each node with a
// leaf array until it answers true. A kid met again is skipped; one met on
// its own way down is a cycle, an error.
template <class Visit>
bool Walk(const Traits& t, Node& root, Visit&& visit) {
  struct Frame {
    Node* node;
    Node* kids;
    std::size_t next;
  };
  std::vector<Frame> stack;
  std::unordered_set<const Node*> seen{&root};
  auto path = [&] {
    std::vector<Step> steps;
    for (std::size_t i = 0; i + 1 < stack.size(); ++i) steps.push_back({stack[i].node, stack[i].next - 1});
    return steps;
  };
  auto enter = [&](Node& node) {
    stack.push_back({&node, ArrayEntry(node, "Kids"), 0});
    Node* array = ArrayEntry(node, t.entries);
    return array && visit(path, node, *array);
  };
  if (enter(root)) return true;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (!frame.kids || frame.next >= frame.kids->items.size()) {
      stack.pop_back();
      continue;
    }
    Node* kid = DictAt(*frame.kids, frame.next++);
    if (!kid) continue;
    for (const Frame& up : stack)
      if (up.node == kid) throw Failure{What(t, "'s /Kids form a cycle")};
    if (!seen.insert(kid).second) continue;
    if (stack.size() >= kMaxDepth) throw Failure{What(t, " is nested too deeply")};
    if (enter(*kid)) return true;
  }
  return false;
}

bool ScanArray(const Traits& t, Node& array, const TreeKey& key, std::size_t& index) {
  TreeKey k;
  for (std::size_t i = 0; i + 1 < array.items.size(); i += 2)
    if (ReadKey(t, *array.items[i], k) && Compare(t, k, key) == 0) {
      index = i;
      return true;
    }
  return false;
}

// The way down that the kids' /Limits show; false when they lead nowhere.
bool FindGuided(const Traits& t, Node& root, const TreeKey& key, Location& at) {
  std::vector<Step> path;
  Node* node = &root;
  while (true) {
    if (Node* array = ArrayEntry(*node, t.entries)) {
      if (ScanArray(t, *array, key, at.index)) {
        at.path = std::move(path);
        at.holder = node;
        at.array = array;
        return true;
      }
    }
    Node* kids = ArrayEntry(*node, "Kids");
    if (!kids) return false;
    Node* next = nullptr;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < kids->items.size() && !next; ++i) {
      Node* kid = DictAt(*kids, i);
      TreeKey lo, hi;
      if (kid && Limits(t, *kid, lo, hi) && Compare(t, lo, key) <= 0 && Compare(t, key, hi) <= 0) {
        next = kid;
        taken = i;
      }
    }
    if (!next) return false;
    if (next == node) throw Failure{What(t, "'s /Kids form a cycle")};
    for (const Step& step : path)
      if (step.node == next) throw Failure{What(t, "'s /Kids form a cycle")};
    if (path.size() >= kMaxDepth) throw Failure{What(t, " is nested too deeply")};
    path.push_back({node, taken});
    node = next;
  }
}

// Whether the tree is well formed: every key readable and greater than the
// one before it in tree order, nodes holding either entries or kids, kids
// dictionaries that appear once, and every node but the root with /Limits
// that are its least and greatest key.
bool WellFormed(const Traits& t, Node& root) {
  struct Frame {
    Node* node;
    Node* kids;
    std::size_t next;
    bool any = false;
    TreeKey lo, hi;
  };
  std::vector<Frame> stack;
  std::unordered_set<const Node*> seen{&root};
  bool any_key = false;
  TreeKey last;
  auto enter = [&](Node& node) {
    Node* array = ArrayEntry(node, t.entries);
    Node* kids = ArrayEntry(node, "Kids");
    if (array && kids) return false;
    Frame frame{&node, kids, 0, false, {}, {}};
    if (array) {
      if (array->items.size() % 2) return false;
      TreeKey k;
      for (std::size_t i = 0; i < array->items.size(); i += 2) {
        if (!ReadKey(t, *array->items[i], k)) return false;
        if (any_key && Compare(t, last, k) >= 0) return false;
        last = k;
        any_key = true;
        if (!frame.any) frame.lo = k;
        frame.hi = k;
        frame.any = true;
      }
    }
    stack.push_back(std::move(frame));
    return true;
  };
  if (!enter(root)) return false;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.kids && frame.next < frame.kids->items.size()) {
      Node* kid = DictAt(*frame.kids, frame.next++);
      if (!kid || !seen.insert(kid).second || stack.size() >= kMaxDepth) return false;
      if (!enter(*kid)) return false;
      continue;
    }
    Frame done = std::move(stack.back());
    stack.pop_back();
    if (stack.empty()) break;
    TreeKey lo, hi;
    const bool limited = Limits(t, *done.node, lo, hi);
    if (done.any != limited) return false;
    if (done.any) {
      if (Compare(t, lo, done.lo) != 0 || Compare(t, hi, done.hi) != 0) return false;
      Frame& parent = stack.back();
      if (!parent.any) parent.lo = done.lo;
      parent.hi = done.hi;
      parent.any = true;
    }
  }
  return true;
}

// Whether lookups may follow the limits alone: the tree was found well
// formed, and only its own calls changed it since.
bool Trusted(Tree& tree, Node& root) {
  if (tree.checked_version != tree.version) {
    tree.well_formed = WellFormed(tree.traits, root);
    tree.checked_version = tree.version;
  }
  return tree.well_formed;
}

// A change made through the tree, which keeps a well-formed tree so.
void Changed(Tree& tree) {
  const bool kept = tree.checked_version == tree.version && tree.well_formed;
  ++tree.version;
  if (kept) tree.checked_version = tree.version;
}

// Finds a key wherever it is: by the limits first, then (unless the tree is
// well formed) through every node, as trees with wrong limits or unsorted
// leaves need.
bool Find(const Traits& t, Node& root, const TreeKey& key, Location& at, bool trusted = false) {
  if (FindGuided(t, root, key, at)) return true;
  if (trusted) return false;
  return Walk(t, root, [&](auto&& path, Node& holder, Node& array) {
    if (!ScanArray(t, array, key, at.index)) return false;
    at.path = path();
    at.holder = &holder;
    at.array = &array;
    return true;
  });
}

std::size_t PairCount(Node& array) { return array.items.size() / 2; }

std::size_t DictKids(Node& node) {
  Node* kids = ArrayEntry(node, "Kids");
  std::size_t count = 0;
  if (kids)
    for (std::size_t i = 0; i < kids->items.size(); ++i)
      if (DictAt(*kids, i)) ++count;
  return count;
}

// Sets a node's /Limits from what it holds: the keys of its leaf array and
// the limits of its kids. A node that holds nothing gets none.
void SetLimits(const Traits& t, Node& node) {
  bool any = false;
  TreeKey lo, hi, k;
  auto take = [&](const TreeKey& a, const TreeKey& b) {
    if (!any || Compare(t, a, lo) < 0) lo = a;
    if (!any || Compare(t, b, hi) > 0) hi = b;
    any = true;
  };
  if (Node* array = ArrayEntry(node, t.entries))
    for (std::size_t i = 0; i + 1 < array->items.size(); i += 2)
      if (ReadKey(t, *array->items[i], k)) take(k, k);
  if (Node* kids = ArrayEntry(node, "Kids"))
    for (std::size_t i = 0; i < kids->items.size(); ++i) {
      TreeKey a, b;
      if (Node* kid = DictAt(*kids, i); kid && Limits(t, *kid, a, b)) take(a, b);
    }
  if (!any) {
    EraseEntry(node, "Limits");
    return;
  }
  // Limits already right are left alone, so a lookup changes nothing.
  TreeKey old_lo, old_hi;
  if (Limits(t, node, old_lo, old_hi) && Compare(t, old_lo, lo) == 0 && Compare(t, old_hi, hi) == 0) return;
  auto limits = NewNode(*node.store, NodeType::Array);
  for (const TreeKey* key : {&lo, &hi}) {
    std::unique_ptr<Node> item = MakeKey(t, *node.store, *key);
    item->parent = limits.get();
    limits->items.push_back(std::move(item));
  }
  PutEntry(node, "Limits", std::move(limits));
}

// A new node of the tree: an indirect dictionary in a document (as kids must
// be in a file), a direct one in an object set. Gives the value that a
// /Kids array holds for it, and the node itself.
std::unique_ptr<Node> NewKid(ObjectStore& store, std::unique_ptr<Node> dict, Node*& made) {
  if (store.DocumentToken() == 0) {
    made = dict.get();
    return dict;
  }
  made = &store.AddIndirect(std::move(dict));
  const TableEntry* entry = store.EntryOf(made->number);
  return NewReference(store, made->number, entry ? entry->generation : 0);
}

// Moves items [from, end) of an array into a new array.
std::unique_ptr<Node> TakeTail(Node& array, std::size_t from) {
  auto tail = NewNode(*array.store, NodeType::Array);
  Touch(array);
  for (std::size_t i = from; i < array.items.size(); ++i) {
    array.items[i]->parent = tail.get();
    tail->items.push_back(std::move(array.items[i]));
  }
  array.items.resize(from);
  return tail;
}

std::unique_ptr<Node> DictWith(ObjectStore& store, const char* key, std::unique_ptr<Node> array) {
  auto dict = NewNode(store, NodeType::Dict);
  PutEntry(*dict, key, std::move(array));
  return dict;
}

// The part of a node that has grown too big: its leaf array (pairs) or its kids.
struct Grown {
  const char* key = nullptr;
  Node* array = nullptr;
  std::size_t keep = 0;  // items that stay
};
Grown GrownPart(const Traits& t, Node& node) {
  if (Node* array = ArrayEntry(node, t.entries); array && PairCount(*array) > kMaxPairs)
    return {t.entries, array, (PairCount(*array) / 2) * 2};
  if (Node* kids = ArrayEntry(node, "Kids"); kids && kids->items.size() > kMaxKids)
    return {"Kids", kids, kids->items.size() / 2};
  return {};
}

// After a node of the way down has grown: each node too big is split in
// two, the new half becoming its next sibling (a root too big moves its
// content into two new kids), and the limits of every node on the way are
// set again, bottom up.
void Rebalance(const Traits& t, Node& root, const std::vector<Step>& path, Node& bottom) {
  ObjectStore& store = *root.store;
  Node* node = &bottom;
  std::size_t level = path.size();
  while (node != &root) {
    const Step& up = path[level - 1];
    if (Grown grown = GrownPart(t, *node); grown.array) {
      Node* sibling = nullptr;
      std::unique_ptr<Node> ref = NewKid(store, DictWith(store, grown.key, TakeTail(*grown.array, grown.keep)), sibling);
      Node* kids = ArrayEntry(*up.node, "Kids");
      InsertItem(*kids, up.kid + 1, std::move(ref));
      SetLimits(t, *sibling);
    }
    SetLimits(t, *node);
    node = up.node;
    --level;
  }
  if (Grown grown = GrownPart(t, root); grown.array) {
    std::unique_ptr<Node> upper = TakeTail(*grown.array, grown.keep);
    std::unique_ptr<Node> lower = TakeTail(*grown.array, 0);
    Node *low = nullptr, *high = nullptr;
    auto kids = NewNode(store, NodeType::Array);
    for (auto [part, made] : {std::pair{&lower, &low}, std::pair{&upper, &high}}) {
      std::unique_ptr<Node> ref = NewKid(store, DictWith(store, grown.key, std::move(*part)), *made);
      ref->parent = kids.get();
      kids->items.push_back(std::move(ref));
    }
    SetLimits(t, *low);
    SetLimits(t, *high);
    EraseEntry(root, grown.key);
    PutEntry(root, "Kids", std::move(kids));
  }
}

// The leaf a new key goes to, following the limits (the kid whose upper
// limit is not below the key, else the last kid).
Node& LeafFor(const Traits& t, Node& root, const TreeKey& key, std::vector<Step>& path) {
  Node* node = &root;
  while (true) {
    Node* kids = ArrayEntry(*node, "Kids");
    Node* next = nullptr;
    std::size_t taken = 0;
    if (kids) {
      for (std::size_t i = 0; i < kids->items.size(); ++i) {
        Node* kid = DictAt(*kids, i);
        if (!kid) continue;
        next = kid;
        taken = i;
        TreeKey lo, hi;
        if (Limits(t, *kid, lo, hi) && Compare(t, key, hi) <= 0) break;
      }
    }
    if (!next) return *node;
    if (next == node) throw Failure{What(t, "'s /Kids form a cycle")};
    for (const Step& step : path)
      if (step.node == next) throw Failure{What(t, "'s /Kids form a cycle")};
    if (path.size() >= kMaxDepth) throw Failure{What(t, " is nested too deeply")};
    path.push_back({node, taken});
    node = next;
  }
}

void Erase(const Traits& t, Node& root, Location& at) {
  Node& array = *at.array;
  Touch(array);
  const std::size_t end = std::min(array.items.size(), at.index + 2);
  array.items.erase(array.items.begin() + static_cast<std::ptrdiff_t>(at.index),
                    array.items.begin() + static_cast<std::ptrdiff_t>(end));
  // Nodes left empty leave their parents; the others get their limits again.
  Node* node = at.holder;
  std::size_t level = at.path.size();
  while (node != &root) {
    const Step& up = at.path[level - 1];
    Node* leaf = ArrayEntry(*node, t.entries);
    const bool empty = (!leaf || PairCount(*leaf) == 0) && DictKids(*node) == 0;
    Node* kids = ArrayEntry(*up.node, "Kids");
    if (empty && kids && up.kid < kids->items.size() && DictAt(*kids, up.kid) == node) {
      Touch(*kids);
      kids->items.erase(kids->items.begin() + static_cast<std::ptrdiff_t>(up.kid));
    } else {
      SetLimits(t, *node);
    }
    node = up.node;
    --level;
  }
  if (Node* kids = ArrayEntry(root, "Kids"); kids && DictKids(root) == 0) {
    EraseEntry(root, "Kids");
    if (!ArrayEntry(root, t.entries)) PutEntry(root, t.entries, NewNode(*root.store, NodeType::Array));
  }
}

// ---- Handles ----

Tree& TreeOf(const Traits& t, const void* handle) {
  if (handle == nullptr) throw Failure{std::string("null ") + t.what};
  auto* tree = dynamic_cast<Tree*>(Registry::Instance().Find(token::From(handle), t.handle_kind));
  if (tree == nullptr) throw Failure{std::string("invalid ") + t.what + " handle (its root object or its document is gone)"};
  return *tree;
}

Node& RootOf(Tree& tree) {
  Node& root = Visible(NodeOf(token::To<QVX_Obj>(tree.root)));
  if (root.type != NodeType::Dict) throw Failure{What(tree.traits, "'s root is no longer a dictionary")};
  return root;
}

// The one handle of the tree rooted at a dictionary, made the first time.
std::uint64_t TreeHandle(const Traits& t, Node& root) {
  if (root.type != NodeType::Dict) throw Failure{std::string("the root of a ") + t.what + " must be a dictionary"};
  const std::uint64_t root_token = token::From(Publish(root));
  return Registry::Instance().Intern(t.handle_kind, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(root_token)),
                                     root_token, [&] { return std::make_unique<Tree>(t, root_token); });
}

// ---- Iterators ----

// Stands on one entry by its key. The leaves (the tree's leaf arrays, in
// tree order) and the position in them are a cache, checked on every use:
// after a change of the tree the key is looked for again, and when it is
// gone the iterator stands on the next key.
class TreeCursor final : public EntryCursor {
 public:
  TreeCursor(const Traits& t, std::uint64_t tree) : traits_(t), tree_(tree) {}

  void Start() {
    Tree& tree = TheTree();
    Rebuild(tree);
    leaf_ = 0;
    pair_ = 0;
    at_end_ = false;
    Settle();
  }
  void At(const TreeKey& key) {
    key_ = key;
    at_end_ = false;
    Tree& tree = TheTree();
    Rebuild(tree);
    if (!Locate(key, true)) at_end_ = true;
  }

  bool HasNext() override {
    Check();
    return !at_end_;
  }
  QVX_Obj Key() override { return Publish(Visible(*Current().items[pair_])); }
  QVX_Obj Value() override { return Publish(Visible(*Current().items[pair_ + 1])); }
  void Next() override {
    Current();
    pair_ += 2;
    Settle();
  }
  std::unique_ptr<EntryCursor> Clone() const override { return std::make_unique<TreeCursor>(*this); }

  std::uint64_t tree() const { return tree_; }
  bool AtEnd() {
    Check();
    return at_end_;
  }
  const TreeKey& key() const { return key_; }
  // The key after the current one, or false at the end.
  bool NextKey(TreeKey& next) {
    TreeCursor copy(*this);
    copy.Next();
    if (copy.at_end_) return false;
    next = copy.key_;
    return true;
  }

 private:
  Tree& TheTree() const {
    auto* tree = dynamic_cast<Tree*>(Registry::Instance().Find(tree_, traits_.handle_kind));
    if (!tree) throw Failure{What(traits_, " of the iterator is gone")};
    return *tree;
  }

  static Node* Live(std::uint64_t token) {
    try {
      return &NodeOf(token::To<QVX_Obj>(token));
    } catch (const Failure&) {
      return nullptr;
    }
  }

  void Rebuild(Tree& tree) {
    leaves_.clear();
    version_ = tree.version;
    Walk(traits_, RootOf(tree), [&](auto&&, Node&, Node& array) {
      leaves_.push_back(token::From(Publish(array)));
      return false;
    });
  }

  // From (leaf_, pair_) on, the first entry with a key, whose key becomes the
  // iterator's; the end when there is none.
  void Settle() {
    TreeKey k;
    while (leaf_ < leaves_.size()) {
      Node* array = Live(leaves_[leaf_]);
      if (array && array->type == NodeType::Array) {
        for (; pair_ + 1 < array->items.size(); pair_ += 2)
          if (ReadKey(traits_, *array->items[pair_], k)) {
            key_ = k;
            return;
          }
      }
      ++leaf_;
      pair_ = 0;
    }
    at_end_ = true;
  }

  // Positions on `key`, or (not `exact`, or when it is absent) on the
  // smallest key after it; false when there is none.
  bool Locate(const TreeKey& key, bool exact) {
    bool found = false;
    std::size_t best_leaf = 0, best_pair = 0;
    TreeKey best, k;
    for (std::size_t l = 0; l < leaves_.size(); ++l) {
      Node* array = Live(leaves_[l]);
      if (!array || array->type != NodeType::Array) continue;
      for (std::size_t p = 0; p + 1 < array->items.size(); p += 2) {
        if (!ReadKey(traits_, *array->items[p], k)) continue;
        const int order = Compare(traits_, k, key);
        if (order == 0) {
          leaf_ = l;
          pair_ = p;
          key_ = k;
          return true;
        }
        if (order > 0 && (!found || Compare(traits_, k, best) < 0)) {
          found = true;
          best = k;
          best_leaf = l;
          best_pair = p;
        }
      }
    }
    if (exact) return false;
    if (!found) return false;
    leaf_ = best_leaf;
    pair_ = best_pair;
    key_ = best;
    return true;
  }

  // Makes the cached position agree with the tree again.
  void Check() {
    if (at_end_) {
      TheTree();
      return;
    }
    Tree& tree = TheTree();
    if (tree.version == version_ && leaf_ < leaves_.size()) {
      Node* array = Live(leaves_[leaf_]);
      TreeKey k;
      if (array && array->type == NodeType::Array && pair_ + 1 < array->items.size() &&
          ReadKey(traits_, *array->items[pair_], k) && Compare(traits_, k, key_) == 0)
        return;
    }
    Rebuild(tree);
    if (!Locate(key_, false)) at_end_ = true;
  }

  Node& Current() {
    Check();
    if (at_end_) throw Failure{"the iterator is at the end"};
    return *Live(leaves_[leaf_]);
  }

  const Traits& traits_;
  std::uint64_t tree_;
  TreeKey key_;
  bool at_end_ = true;
  std::uint64_t version_ = 0;
  std::vector<std::uint64_t> leaves_;
  std::size_t leaf_ = 0, pair_ = 0;
};

QVX_DictIterator NewCursor(std::unique_ptr<TreeCursor> cursor) {
  return token::To<QVX_DictIterator>(Registry::Instance().Add(Kind::DictIterator, std::move(cursor)));
}

// ---- The calls, shared by both kinds of tree ----

void Copy(const Traits& t, const void* tree, std::uint64_t& out) {
  if (tree == nullptr) {
    out = 0;
    return;
  }
  TreeOf(t, tree);
  out = token::From(tree);
}

bool IsValid(const Traits& t, const void* tree) {
  if (tree == nullptr) return false;
  Tree& found = TreeOf(t, tree);
  return Visible(NodeOf(token::To<QVX_Obj>(found.root))).type == NodeType::Dict;
}

QVX_DictIterator Begin(const Traits& t, const void* handle) {
  Tree& tree = TreeOf(t, handle);
  RootOf(tree);
  auto cursor = std::make_unique<TreeCursor>(t, token::From(handle));
  cursor->Start();
  return NewCursor(std::move(cursor));
}

QVX_DictIterator IteratorAt(const Traits& t, const void* handle, const TreeKey& key) {
  Tree& tree = TreeOf(t, handle);
  RootOf(tree);
  auto cursor = std::make_unique<TreeCursor>(t, token::From(handle));
  cursor->At(key);
  return NewCursor(std::move(cursor));
}

QVX_Obj GetValue(const Traits& t, const void* handle, const TreeKey& key) {
  Tree& tree = TreeOf(t, handle);
  Node& root = RootOf(tree);
  Location at;
  if (!Find(t, root, key, at, Trusted(tree, root)) || at.index + 1 >= at.array->items.size()) return nullptr;
  return Publish(Visible(*at.array->items[at.index + 1]));
}

void EraseKey(const Traits& t, const void* handle, const TreeKey& key) {
  Tree& tree = TreeOf(t, handle);
  Node& root = RootOf(tree);
  Location at;
  if (!Find(t, root, key, at, Trusted(tree, root))) return;
  Erase(t, root, at);
  Changed(tree);
}

void Put(const Traits& t, const void* handle, const TreeKey& key, QVX_Obj value) {
  Tree& tree = TreeOf(t, handle);
  Node& root = RootOf(tree);
  Node& given = NodeOf(value);
  std::unique_ptr<Node> stored = ValueFor(*root.store, given);
  if (stored->type == NodeType::Null) {  // as in a dictionary: a null value is no entry
    EraseKey(t, handle, key);
    return;
  }
  Location at;
  if (Find(t, root, key, at, Trusted(tree, root))) {
    Node& array = *at.array;
    if (at.index + 1 < array.items.size()) {
      Touch(array);
      stored->parent = &array;
      array.items[at.index + 1] = std::move(stored);
    } else {
      InsertItem(array, array.items.size(), std::move(stored));
    }
    Changed(tree);
    return;
  }
  std::vector<Step> path;
  Node& leaf = LeafFor(t, root, key, path);
  Node* array = ArrayEntry(leaf, t.entries);
  if (!array) array = PutEntry(leaf, t.entries, NewNode(*root.store, NodeType::Array));
  std::size_t position = array->items.size() & ~std::size_t{1};
  TreeKey k;
  for (std::size_t i = 0; i + 1 < array->items.size(); i += 2)
    if (ReadKey(t, *array->items[i], k) && Compare(t, k, key) > 0) {
      position = i;
      break;
    }
  InsertItem(*array, position, MakeKey(t, *root.store, key));
  InsertItem(*array, position + 1, std::move(stored));
  Rebalance(t, root, path, leaf);
  Changed(tree);
}

void EraseAt(const Traits& t, const void* handle, QVX_DictIterator position) {
  Tree& tree = TreeOf(t, handle);
  auto* cursor = dynamic_cast<TreeCursor*>(&CursorOf(position));
  if (!cursor || cursor->tree() != token::From(handle))
    throw Failure{std::string("the iterator does not walk this ") + t.what};
  if (cursor->AtEnd()) throw Failure{"the iterator is at the end"};
  const TreeKey key = cursor->key();
  TreeKey next;
  const bool has_next = cursor->NextKey(next);
  Node& root = RootOf(tree);
  Location at;
  if (Find(t, root, key, at, Trusted(tree, root))) {
    Erase(t, root, at);
    Changed(tree);
  }
  if (has_next)
    cursor->At(next);
  else
    cursor->At(key);  // nothing after it: the key is gone, so this is the end
}

TreeKey NameKey(const QVX_UChar* bytes, int length) {
  TreeKey key;
  key.bytes = objcalls::Counted(reinterpret_cast<const char*>(bytes), length);
  return key;
}

TreeKey NumberKey(QVX_Int32 number) {
  TreeKey key;
  key.number = number;
  return key;
}

template <class Handle>
Handle As(std::uint64_t value) {
  return token::To<Handle>(value);
}

// The dictionary under /Names in the catalog, made when `make` is set.
Node* NamesDictionary(Document& doc, bool make) {
  Node& trailer = doc.Trailer();
  auto root = trailer.entries.find(std::string_view("Root"));
  Node* catalog = root == trailer.entries.end() ? nullptr : &Visible(*root->second.value);
  if (!catalog || catalog->type != NodeType::Dict)
    throw Failure{"the document has no catalog (a dictionary under /Root in its trailer)"};
  auto names = catalog->entries.find(std::string_view("Names"));
  if (names != catalog->entries.end()) {
    Node& dict = Visible(*names->second.value);
    if (dict.type != NodeType::Dict) throw Failure{"the catalog's /Names is not a dictionary"};
    return &dict;
  }
  if (!make) return nullptr;
  return PutEntry(*catalog, "Names", NewNode(doc, NodeType::Dict));
}

// The root of the tree under `name` in /Names: found, or (with make) made.
Node* TreeRoot(Document& doc, const std::string& name, bool make) {
  Node* names = NamesDictionary(doc, make);
  if (!names) return nullptr;
  auto found = names->entries.find(std::string_view(name));
  if (found != names->entries.end()) {
    Node& root = Visible(*found->second.value);
    if (root.type == NodeType::Dict) return &root;
    if (!make) return nullptr;
    throw Failure{"/" + name + " in the /Names dictionary is not a dictionary"};
  }
  if (!make) return nullptr;
  auto dict = NewNode(doc, NodeType::Dict);
  PutEntry(*dict, "Names", NewNode(doc, NodeType::Array));
  Node& made = doc.AddIndirect(std::move(dict));
  PutEntry(*names, name, NewReference(doc, made.number, doc.EntryOf(made.number)->generation));
  return &made;
}

}  // namespace

Node* NameTreeLookup(Node& root, const std::string& key) {
  if (root.type != NodeType::Dict) return nullptr;
  TreeKey k;
  k.bytes = key;
  Location at;
  if (!Find(kNames, root, k, at) || at.index + 1 >= at.array->items.size()) return nullptr;
  return &Visible(*at.array->items[at.index + 1]);
}

Node* NameTreeRoot(Document& doc, const std::string& name) { return TreeRoot(doc, name, false); }

void NameTreePut(Document& doc, const std::string& name, const std::string& key, Node& value) {
  Node& root = *TreeRoot(doc, name, true);
  TreeKey k;
  k.bytes = key;
  Put(kNames, As<QVX_NameTree>(TreeHandle(kNames, root)), k, Publish(value));
}

std::vector<std::pair<long long, Node*>> NumberTreeEntries(Node& root) {
  std::vector<std::pair<long long, Node*>> entries;
  TreeKey key;
  Walk(kNumbers, root, [&](auto&&, Node&, Node& array) {
    for (std::size_t i = 0; i + 1 < array.items.size(); i += 2)
      if (ReadKey(kNumbers, *array.items[i], key)) entries.emplace_back(key.number, array.items[i + 1].get());
    return false;
  });
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  entries.erase(std::unique(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                entries.end());
  return entries;
}

Node* NumberTreeLookup(Node& root, long long key) {
  if (root.type != NodeType::Dict) return nullptr;
  TreeKey k;
  k.number = key;
  Location at;
  if (!Find(kNumbers, root, k, at) || at.index + 1 >= at.array->items.size()) return nullptr;
  return &Visible(*at.array->items[at.index + 1]);
}

void NumberTreePut(Node& root, std::int32_t key, Node& value) {
  const void* tree = token::To<const void*>(TreeHandle(kNumbers, root));
  Put(kNumbers, tree, NumberKey(key), Publish(value));
}

void NumberTreeErase(Node& root, std::int32_t key) {
  EraseKey(kNumbers, token::To<const void*>(TreeHandle(kNumbers, root)), NumberKey(key));
}

}  // namespace qvx

using qvx::Failure;
using qvx::kNames;
using qvx::kNumbers;
using qvx::LogText;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

// ---- Name trees ----

QVX_exception_ QVX_NameTreeCreate(QVX_SDFDoc doc, const char* name, QVX_NameTree* result) {
  return qvx::Call(__func__, {LogText(name)}, [&] {
    QVX_NameTree& out = Out(result);
    const std::string key = NameOf(name);
    Node* root = qvx::TreeRoot(qvx::DocumentOf(doc), key, true);
    out = qvx::As<QVX_NameTree>(qvx::TreeHandle(kNames, *root));
  });
}

QVX_exception_ QVX_NameTreeFind(QVX_SDFDoc doc, const char* name, QVX_NameTree* result) {
  return qvx::Call(__func__, {LogText(name)}, [&] {
    QVX_NameTree& out = Out(result);
    const std::string key = NameOf(name);
    out = nullptr;
    Node* names = qvx::NamesDictionary(qvx::DocumentOf(doc), false);
    if (!names) return;
    auto found = names->entries.find(std::string_view(key));
    if (found == names->entries.end()) return;
    Node& root = qvx::Visible(*found->second.value);
    if (root.type == NodeType::Dict) out = qvx::As<QVX_NameTree>(qvx::TreeHandle(kNames, root));
  });
}

QVX_exception_ QVX_NameTreeCreateFromObj(QVX_Obj root, QVX_NameTree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_NameTree& out = Out(result);
    out = qvx::As<QVX_NameTree>(qvx::TreeHandle(kNames, Of(root)));
  });
}

QVX_exception_ QVX_NameTreeCopy(QVX_NameTree tree, QVX_NameTree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_NameTree& out = Out(result);
    std::uint64_t value = 0;
    qvx::Copy(kNames, tree, value);
    out = qvx::As<QVX_NameTree>(value);
  });
}

QVX_exception_ QVX_NameTreeIsValid(QVX_NameTree tree, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::IsValid(kNames, tree) ? 1 : 0; });
}

QVX_exception_ QVX_NameTreeGetIteratorBegin(QVX_NameTree tree, QVX_DictIterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_DictIterator& out = Out(result);
    out = qvx::Begin(kNames, tree);
  });
}

QVX_exception_ QVX_NameTreeGetIterator(QVX_NameTree tree, const QVX_UChar* key, int key_length,
                                       QVX_DictIterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_DictIterator& out = Out(result);
    out = qvx::IteratorAt(kNames, tree, qvx::NameKey(key, key_length));
  });
}

QVX_exception_ QVX_NameTreeGetValue(QVX_NameTree tree, const QVX_UChar* key, int key_length, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::GetValue(kNames, tree, qvx::NameKey(key, key_length));
  });
}

QVX_exception_ QVX_NameTreePut(QVX_NameTree tree, const QVX_UChar* key, int key_length, QVX_Obj value) {
  return qvx::Call(__func__, {}, [&] { qvx::Put(kNames, tree, qvx::NameKey(key, key_length), value); });
}

QVX_exception_ QVX_NameTreeErase(QVX_NameTree tree, QVX_DictIterator position) {
  return qvx::Call(__func__, {}, [&] { qvx::EraseAt(kNames, tree, position); });
}

QVX_exception_ QVX_NameTreeEraseKey(QVX_NameTree tree, const QVX_UChar* key, int key_length) {
  return qvx::Call(__func__, {}, [&] { qvx::EraseKey(kNames, tree, qvx::NameKey(key, key_length)); });
}

QVX_exception_ QVX_NameTreeGetSDFObj(QVX_NameTree tree, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::Publish(qvx::RootOf(qvx::TreeOf(kNames, tree)));
  });
}

// ---- Number trees ----

QVX_exception_ QVX_NumberTreeCreate(QVX_Obj root, QVX_NumberTree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_NumberTree& out = Out(result);
    out = qvx::As<QVX_NumberTree>(qvx::TreeHandle(kNumbers, Of(root)));
  });
}

QVX_exception_ QVX_NumberTreeCopy(QVX_NumberTree tree, QVX_NumberTree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_NumberTree& out = Out(result);
    std::uint64_t value = 0;
    qvx::Copy(kNumbers, tree, value);
    out = qvx::As<QVX_NumberTree>(value);
  });
}

QVX_exception_ QVX_NumberTreeIsValid(QVX_NumberTree tree, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::IsValid(kNumbers, tree) ? 1 : 0; });
}

QVX_exception_ QVX_NumberTreeGetIteratorBegin(QVX_NumberTree tree, QVX_DictIterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_DictIterator& out = Out(result);
    out = qvx::Begin(kNumbers, tree);
  });
}

QVX_exception_ QVX_NumberTreeGetIterator(QVX_NumberTree tree, QVX_Int32 key, QVX_DictIterator* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_DictIterator& out = Out(result);
    out = qvx::IteratorAt(kNumbers, tree, qvx::NumberKey(key));
  });
}

QVX_exception_ QVX_NumberTreeGetValue(QVX_NumberTree tree, QVX_Int32 key, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::GetValue(kNumbers, tree, qvx::NumberKey(key));
  });
}

QVX_exception_ QVX_NumberTreePut(QVX_NumberTree tree, QVX_Int32 key, QVX_Obj value) {
  return qvx::Call(__func__, {}, [&] { qvx::Put(kNumbers, tree, qvx::NumberKey(key), value); });
}

QVX_exception_ QVX_NumberTreeErase(QVX_NumberTree tree, QVX_DictIterator position) {
  return qvx::Call(__func__, {}, [&] { qvx::EraseAt(kNumbers, tree, position); });
}

QVX_exception_ QVX_NumberTreeEraseKey(QVX_NumberTree tree, QVX_Int32 key) {
  return qvx::Call(__func__, {}, [&] { qvx::EraseKey(kNumbers, tree, qvx::NumberKey(key)); });
}

QVX_exception_ QVX_NumberTreeGetSDFObj(QVX_NumberTree tree, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::Publish(qvx::RootOf(qvx::TreeOf(kNumbers, tree)));
  });
}

}  // extern "C"
