// The field trees of a document and the fields behind handles: the index
// read without recursion from /Fields, names and their lookup, inheritance,
// widgets and the small helpers of form dictionaries (FieldModel.h).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "DocViews.h"
#include "FieldModel.h"
#include "Navigation.h"
#include "Pages.h"
#include "Text.h"

namespace qvx::fields {
namespace {

// What a document keeps of its forms between calls.
struct FormCache final : Object {
  Tree form, fdf;
  // A flag is true only once its tree has been read to the end, so a read that throws half way
  // leaves nothing that passes for an index.
  bool form_read = false, fdf_read = false;
};

// The cache is made at the first call that needs a tree. The cast is unchecked, so doc.form must
// hold nothing but a FormCache.
FormCache& CacheOf(Document& doc) {
  if (!doc.form) doc.form = std::make_unique<FormCache>();
  return static_cast<FormCache&>(*doc.form);
}

// Read and NameHash must start from the same basis, or no lookup by name would match.
constexpr std::uint64_t kFnvBasis = 1469598103934665603ull, kFnvPrime = 1099511628211ull;

// Works unit by unit and keeps no other state, so a hash can be continued: mixing "a" and then
// ".b" gives the same as mixing "a.b". Read relies on this to derive a kid's hash from its
// parent's.
std::uint64_t Mix(std::uint64_t hash, std::u16string_view units) {
  for (char16_t unit : units) hash = (hash ^ unit) * kFnvPrime;
  return hash;
}

// A kid of a form field that is a widget of it rather than a field.
bool IsWidgetKid(Node& kid) {
  // A /T or /Kids of any kind makes the kid a field of its own, even when it is also drawn as a
  // widget.
  return IsName(Entry(kid, "Subtype"), "Widget") && !Entry(kid, "T") && !Entry(kid, "Kids");
}

}  // namespace

// ---- Trees ----

void Tree::Read(Document& doc, bool fdf) {
  // The same Tree object is filled again on every reread, so entry numbers and TreeEntry pointers
  // taken before a reread no longer hold.
  entries.clear();
  widgets.clear();
  terminals.clear();
  fields.clear();
  widget_of.clear();
  names.clear();
  // Notes the object each dictionary or array was read from, so that a later change to it can be
  // told to concern the trees.
  auto watch = [&](const Node* node) {
    if (node) doc.form_watched.insert(HolderNumber(*node));
  };
  Node& trailer = doc.Trailer();
  // 0 stands for the trailer, as in HolderNumber.
  doc.form_watched.insert(0);
  Node* list = nullptr;
  // Without a catalog or form the tree stays empty, but what was reached on the way is watched
  // already, so a form added later is noticed.
  if (Node* catalog = SubDict(trailer, "Root")) {
    watch(catalog);
    if (Node* top = SubDict(*catalog, fdf ? "FDF" : "AcroForm")) {
      watch(top);
      list = ArrayEntry(*top, "Fields");
      watch(list);
    }
  }
  // Each dictionary with the number of the indirect object holding it, known
  // from the array it was found in (a walk up from a direct dictionary would
  // cost its depth).
  struct Pending {
    Node* dict;
    std::uint32_t parent;
    std::uint32_t holder;
  };
  std::vector<Pending> stack;
  // Each dictionary enters the tree once, at the first place that reaches it; this also ends loops
  // in /Kids.
  std::unordered_set<const Node*> seen;
  std::vector<std::pair<Node*, std::uint32_t>> children;
  // Reversed so that the first kid is popped first. With kids A and B, B is pushed before A; A's
  // own kids then land above B, so everything below A is numbered before B, which is the preorder
  // the entries promise. It empties children for the next entry.
  auto push_reversed = [&](std::uint32_t parent) {
    for (std::size_t i = children.size(); i-- > 0;) stack.push_back({children[i].first, parent, children[i].second});
    children.clear();
  };
  // An indirect object is its own holder; a direct one changes together with the object that
  // contains it.
  auto held_in = [](Node& value, std::uint32_t container) { return value.number ? value.number : container; };
  if (list) {
    const std::uint32_t holder = HolderNumber(*list);
    for (auto& item : list->items)
      if (Node& field = Visible(*item); field.type == NodeType::Dict) children.push_back({&field, held_in(field, holder)});
    push_reversed(kNone);
  }
  while (!stack.empty()) {
    const Pending at = stack.back();
    stack.pop_back();
    Node& dict = *at.dict;
    // Checked when popped as well, because the same dictionary can be pushed several times before
    // its first visit.
    if (!seen.insert(&dict).second) continue;
    doc.form_watched.insert(at.holder);
    const auto index = static_cast<std::uint32_t>(entries.size());
    TreeEntry entry;
    entry.dict = &dict;
    entry.parent = at.parent;
    const std::u16string partial = PartialName(dict);
    // Points into entries, so it must not be used after the push_back below, which may move them.
    const TreeEntry* up = at.parent == kNone ? nullptr : &entries[at.parent];
    // A field without /T under a named one has the same full name and hash as its parent, so
    // FindAll can return both.
    entry.named = (up && up->named) || !partial.empty();
    entry.hash = up ? up->hash : kFnvBasis;
    if (!partial.empty()) {
      // The dot goes in only between two names, exactly as FullName joins them; the two must agree
      // or lookups by hash would miss.
      if (up && up->named) entry.hash = Mix(entry.hash, u".");
      entry.hash = Mix(entry.hash, partial);
    }
    // Only this pass adds widgets until widget_count is taken, so the widgets of one field lie
    // side by side from here on.
    entry.first_widget = static_cast<std::uint32_t>(widgets.size());
    // A field merged with its widget is its own first widget. FDF fields have no widgets here.
    if (!fdf && IsName(Entry(dict, "Subtype"), "Widget")) {
      widgets.push_back(&dict);
      widget_of.emplace(&dict, index);
    }
    if (Node* kids = ArrayEntry(dict, "Kids")) {
      const std::uint32_t holder = held_in(*kids, at.holder);
      doc.form_watched.insert(holder);
      for (auto& item : kids->items) {
        Node& kid = Visible(*item);
        if (kid.type != NodeType::Dict) continue;
        if (!fdf && IsWidgetKid(kid)) {
          // A widget listed under two fields stays with the one visited first.
          if (!seen.insert(&kid).second) continue;
          doc.form_watched.insert(held_in(kid, holder));
          widgets.push_back(&kid);
          widget_of.emplace(&kid, index);
        } else if (!seen.count(&kid)) {
          children.push_back({&kid, held_in(kid, holder)});
        }
      }
    }
    entry.widget_count = static_cast<std::uint32_t>(widgets.size()) - entry.first_widget;
    // Must come before push_reversed, which empties children. Widget kids do not count, so a field
    // with nothing but widgets below it is terminal.
    entry.terminal = children.empty();
    entries.push_back(entry);
    fields.emplace(&dict, index);
    push_reversed(index);
  }
  for (std::uint32_t i = 0; i < entries.size(); ++i) entries[i].end = i + 1;
  // Parents come before their kids, so going backwards each end is final before it is handed up.
  // For a chain of entries 0, 1 and 2 the ends start as 1, 2, 3; entry 2 raises entry 1 to 3,
  // which then raises entry 0 to 3.
  for (std::uint32_t i = static_cast<std::uint32_t>(entries.size()); i-- > 0;) {
    TreeEntry& entry = entries[i];
    if (entry.parent != kNone) entries[entry.parent].end = std::max(entries[entry.parent].end, entry.end);
    if (entry.named) names.emplace(entry.hash, i);
  }
  // Filled in rising order, which the binary search in TerminalFrom needs.
  for (std::uint32_t i = 0; i < entries.size(); ++i)
    if (entries[i].terminal) terminals.push_back(i);
  // The tree counts as current while the document's epoch still equals this one.
  epoch = doc.form_epoch;
  // Objects read now may have been touched before in this epoch of changes:
  // a new one makes their next change reach the document.
  doc.NewChangeEpoch();
}

// Collects the partial names from the field upwards and joins them backwards. Levels without a
// name leave no extra dot: "a", "" and "b" give "a.b".
std::u16string Tree::FullName(std::uint32_t entry) const {
  std::vector<std::u16string> parts;
  for (std::uint32_t at = entry; at != kNone; at = entries[at].parent) {
    std::u16string partial = PartialName(*entries[at].dict);
    if (!partial.empty()) parts.push_back(std::move(partial));
  }
  std::u16string name;
  for (std::size_t i = parts.size(); i-- > 0;) {
    name += parts[i];
    if (i) name += u'.';
  }
  return name;
}

std::vector<std::uint32_t> Tree::FindAll(std::u16string_view name) const {
  std::vector<std::uint32_t> found;
  // Nameless entries are not in the index, so an empty name finds nothing.
  if (name.empty()) return found;
  auto [first, last] = names.equal_range(NameHash(name));
  // Equal hashes only narrow the search; the full name decides, so a collision cannot give a wrong
  // field.
  for (auto it = first; it != last; ++it)
    if (FullName(it->second) == name) found.push_back(it->second);
  // The multimap promises no tree order among equal keys. Entry numbers are in preorder, so
  // sorting them restores it.
  std::sort(found.begin(), found.end());
  return found;
}

std::uint32_t Tree::Find(std::u16string_view name) const {
  const std::vector<std::uint32_t> found = FindAll(name);
  return found.empty() ? kNone : found.front();
}

std::size_t Tree::TerminalFrom(std::uint32_t entry) const {
  // With terminals {1, 4, 6}, entry 2 gives position 1 and entry 7 gives 3, the count.
  return static_cast<std::size_t>(std::lower_bound(terminals.begin(), terminals.end(), entry) - terminals.begin());
}

std::uint64_t NameHash(std::u16string_view name) { return Mix(kFnvBasis, name); }

Tree& FormTree(Document& doc) {
  doc.RequireReadable();
  FormCache& cache = CacheOf(doc);
  if (!cache.form_read || cache.form.epoch != doc.form_epoch) {
    // Cleared before the read, so that a Failure thrown inside it makes the next call read again.
    cache.form_read = false;
    cache.form.Read(doc, false);
    cache.form_read = true;
  }
  return cache.form;
}

// Kept apart from the form's tree, but compared with the same document epoch, so a change that
// moves it makes both trees stale.
Tree& FdfTree(Document& doc) {
  doc.RequireReadable();
  FormCache& cache = CacheOf(doc);
  if (!cache.fdf_read || cache.fdf.epoch != doc.form_epoch) {
    cache.fdf_read = false;
    cache.fdf.Read(doc, true);
    cache.fdf_read = true;
  }
  return cache.fdf;
}

// Remembers which trees are current now; it does not read any.
KeepTrees::KeepTrees(Document& doc) : doc_(doc) {
  if (auto* cache = static_cast<FormCache*>(doc.form.get())) {
    form_ = cache->form_read && cache->form.epoch == doc.form_epoch;
    fdf_ = cache->fdf_read && cache->fdf.epoch == doc.form_epoch;
  }
}

// Moves the trees that were current on to the new epoch, while one already stale stays stale.
// Whatever changed in between is accepted unseen, so an edit that adds, removes, moves or renames
// fields must not run inside this scope.
KeepTrees::~KeepTrees() {
  if (auto* cache = static_cast<FormCache*>(doc_.form.get())) {
    if (form_) cache->form.epoch = doc_.form_epoch;
    if (fdf_) cache->fdf.epoch = doc_.form_epoch;
  }
}

// ---- Fields ----

std::vector<Node*> Field::Ancestors() const {
  std::vector<Node*> up;
  if (entry != kNone) {
    for (std::uint32_t at = tree->entries[entry].parent; at != kNone; at = tree->entries[at].parent)
      up.push_back(tree->entries[at].dict);
    return up;
  }
  // Starts with the field itself, so a /Parent chain that leads back to it, or loops higher up,
  // ends.
  std::unordered_set<const Node*> seen{dict};
  for (Node* at = SubDict(*dict, "Parent"); at && seen.insert(at).second; at = SubDict(*at, "Parent"))
    up.push_back(at);
  return up;
}

Node* Field::Inherited(std::string_view key) const {
  // The ancestors are asked for whatever key is given, so a key that is not inheritable, such as
  // /T, should be read with Entry instead. A null value counts as missing and lets the search go
  // on.
  if (Node* own = Entry(*dict, key)) return own;
  for (Node* up : Ancestors())
    if (Node* value = Entry(*up, key)) return value;
  if (key == "DA" || key == "Q" || key == "DR")
    if (Node* form = AcroForm(*doc)) return Entry(*form, key);
  return nullptr;
}

std::vector<Node*> Field::Widgets() const {
  if (entry != kNone) {
    const TreeEntry& e = tree->entries[entry];
    return std::vector<Node*>(tree->widgets.begin() + e.first_widget,
                              tree->widgets.begin() + e.first_widget + e.widget_count);
  }
  // Applies the rules Read uses, so a field outside the tree gives its widgets in the same order.
  std::vector<Node*> found;
  if (IsName(Entry(*dict, "Subtype"), "Widget")) found.push_back(dict);
  if (Node* kids = ArrayEntry(*dict, "Kids"))
    for (auto& item : kids->items)
      if (Node& kid = Visible(*item); kid.type == NodeType::Dict && IsWidgetKid(kid) && &kid != dict)
        found.push_back(&kid);
  return found;
}

std::uint32_t Field::Flags() const {
  long long flags = 0;
  // A missing, fractional or out-of-range /Ff reads as no flags.
  return WholeNumber(Inherited("Ff"), 0, 4294967295.0, flags) ? static_cast<std::uint32_t>(flags) : 0;
}

FieldType Field::Type() const {
  const std::string type = NameOf(Inherited("FT"));
  if (type == "Btn") {
    const std::uint32_t flags = Flags();
    // The push button bit is tested first and wins: /Ff 98304 has both bits (65536 + 32768) and is
    // a button, 32768 alone is a radio, and 0 is a check box.
    return flags & kPushButton ? kButton : flags & kRadioBit ? kRadio : kCheck;
  }
  if (type == "Tx") return kText;
  if (type == "Ch") return kChoice;
  if (type == "Sig") return kSignature;
  return kNoType;
}

std::u16string Field::FullName() const {
  if (entry != kNone) return tree->FullName(entry);
  std::u16string name = PartialName(*dict);
  for (Node* up : Ancestors()) {
    const std::u16string partial = PartialName(*up);
    if (partial.empty()) continue;
    name = name.empty() ? partial : partial + u"." + name;
  }
  return name;
}

std::uint64_t FieldView(Node& dict) { return nav::ViewOf(Kind::Field, dict); }
std::uint64_t FdfFieldView(Node& dict) { return nav::ViewOf(Kind::FDFField, dict); }

// The entry number is good only until the tree is read again.
Field FieldAt(Document& doc, Tree& tree, std::uint32_t entry) {
  Field field;
  field.dict = tree.entries[entry].dict;
  field.doc = &doc;
  field.tree = &tree;
  field.entry = entry;
  return field;
}

// Looks the dictionary up as a field first, then as a widget. One the tree does not know keeps
// entry kNone, and Field's methods then work from the dictionaries themselves.
Field FieldOfDict(Node& dict) {
  Document& doc = DocumentOfNode(dict);
  Tree& tree = FormTree(doc);
  if (auto found = tree.fields.find(&dict); found != tree.fields.end()) return FieldAt(doc, tree, found->second);
  if (auto found = tree.widget_of.find(&dict); found != tree.widget_of.end())
    return FieldAt(doc, tree, found->second);
  Field field;
  field.dict = &dict;
  field.doc = &doc;
  field.tree = &tree;
  // A widget kid the tree does not reach stands for the field above it.
  if (IsWidgetKid(dict))
    if (Node* parent = SubDict(dict, "Parent")) field.dict = parent;
  // The parent put in place of a widget may itself be in the tree, so it is looked up once more.
  if (auto found = tree.fields.find(field.dict); found != tree.fields.end()) return FieldAt(doc, tree, found->second);
  return field;
}

Field ResolveField(const QVX_Field* field) {
  if (field == nullptr) throw Failure{"null field"};
  if (field->field == nullptr) throw Failure{"the field is empty"};
  Node& dict = nav::Viewed(token::From(field->field), Kind::Field, "field");
  if (dict.type != NodeType::Dict) throw Failure{"the field's object is no dictionary"};
  Document& doc = DocumentOfNode(dict);
  Tree& tree = FormTree(doc);
  Field resolved;
  resolved.dict = &dict;
  resolved.doc = &doc;
  resolved.tree = &tree;
  // Only an exact match sets the entry; otherwise it stays kNone and the field is still usable
  // through its /Parent chain.
  if (auto found = tree.fields.find(&dict); found != tree.fields.end()) resolved.entry = found->second;
  return resolved;
}

// The ancestors a dotted name needs below its deepest existing one: made as
// non-terminal fields; gives the dictionary the field goes into (null: the
// top of /Fields).
Node* PlaceAncestors(Document& doc, Tree& tree, const std::vector<std::u16string>& parts, std::uint32_t exclude_from,
                     std::uint32_t exclude_to) {
  // Every part but the last is an ancestor. For "a.b.c" the names tried are "a" and "a.b"; when
  // only "a" exists, existing is 1 and the loop further down makes "b".
  std::uint32_t deepest = kNone;
  std::size_t existing = 0;
  std::u16string prefix;
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
    prefix += (k ? u"." : u"") + parts[k];
    const std::uint32_t found = tree.Find(prefix);
    if (found == kNone) break;
    deepest = found;
    existing = k + 1;
  }
  if (deepest != kNone) {
    // With the default kNone bounds no entry lies in the range, so only a move that passes its own
    // entries can fail here.
    if (deepest >= exclude_from && deepest < exclude_to)
      throw Failure{"a field cannot move below itself or its own kids"};
    // Both checks run before anything is made, so a refused name leaves the document as it was.
    const TreeEntry& entry = tree.entries[deepest];
    if (entry.widget_count || Entry(*entry.dict, "FT"))
      throw Failure{"the field \"" + ToUtf8(tree.FullName(deepest)) +
                    "\" is a terminal field (it has a type or widgets); it cannot hold fields"};
  }
  Node* parent = deepest == kNone ? nullptr : tree.entries[deepest].dict;
  for (std::size_t k = existing; k + 1 < parts.size(); ++k) {
    // Made indirect, because its parent's /Kids and its own kids' /Parent have to refer to it. The
    // tree passed in is not updated, so the new fields get entries only at the next read.
    Node& made = doc.AddIndirect(NewNode(doc, NodeType::Dict));
    PutEntry(made, "T", TextString(doc, parts[k]));
    PutEntry(made, "Kids", NewNode(doc, NodeType::Array));
    if (parent) {
      PutEntry(made, "Parent", nav::ReferenceTo(*parent));
      Append(ArrayPut(*parent, "Kids"), made);
    } else {
      Append(ArrayPut(RequiredAcroForm(doc), "Fields"), made);
    }
    parent = &made;
  }
  return parent;
}

// ---- Entries of dictionaries ----

Node* Entry(Node& dict, std::string_view key) {
  if (!dict.HasEntries()) return nullptr;
  auto found = dict.entries.find(key);
  if (found == dict.entries.end()) return nullptr;
  Node& value = Visible(*found->second.value);
  // In PDF a null value means the same as no entry.
  return value.type == NodeType::Null ? nullptr : &value;
}

Node* SubDict(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::Dict ? value : nullptr;
}

Node* ArrayEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::Array ? value : nullptr;
}

std::string NameOf(const Node* value) { return value && value->type == NodeType::Name ? value->bytes : std::string(); }

bool IsName(const Node* value, std::string_view name) {
  return value && value->type == NodeType::Name && value->bytes == name;
}

bool WholeNumber(const Node* value, double low, double high, long long& out) {
  if (!value || value->type != NodeType::Number) return false;
  const double v = value->value;
  // Written as a negation so that NaN fails too. The bounds must fit a long long, since they are
  // what makes the cast below valid.
  if (!(v >= low && v <= high) || v != std::floor(v)) return false;
  out = static_cast<long long>(v);
  return true;
}

std::u16string PartialName(Node& dict) {
  Node* t = Entry(dict, "T");
  // A /T that is no string gives a nameless field, though IsWidgetKid still takes the kid for a
  // field.
  return t && t->type == NodeType::String ? TextOfString(*t) : std::u16string();
}

Node* AcroForm(Document& doc) {
  Node* catalog = CatalogOf(doc);
  return catalog ? SubDict(*catalog, "AcroForm") : nullptr;
}

Node& RequiredAcroForm(Document& doc) {
  Node& catalog = RequiredCatalog(doc);
  Node* form = SubDict(catalog, "AcroForm");
  // An /AcroForm of another kind counts as missing and is replaced. An existing form only gains
  // /Fields; its /DA and /DR are left alone.
  if (!form) {
    form = &doc.AddIndirect(NewNode(doc, NodeType::Dict));
    PutEntry(*form, "Fields", NewNode(doc, NodeType::Array));
    PutEntry(*form, "DA", NewBytes(doc, NodeType::String, "/Helv 0 Tf 0 g"));
    auto resources = NewNode(doc, NodeType::Dict);
    auto fonts = NewNode(doc, NodeType::Dict);
    auto font = [&](const char* base, bool win_ansi) {
      auto dict = NewNode(doc, NodeType::Dict);
      PutEntry(*dict, "Type", nav::NameNode(doc, "Font"));
      PutEntry(*dict, "Subtype", nav::NameNode(doc, "Type1"));
      PutEntry(*dict, "BaseFont", nav::NameNode(doc, base));
      // ZapfDingbats is a symbol font with an encoding of its own, so it goes without this entry.
      if (win_ansi) PutEntry(*dict, "Encoding", nav::NameNode(doc, "WinAnsiEncoding"));
      return dict;
    };
    // The key must stay the font name that /DA selects.
    PutEntry(*fonts, "Helv", font("Helvetica", true));
    PutEntry(*fonts, "ZaDb", font("ZapfDingbats", false));
    PutEntry(*resources, "Font", std::move(fonts));
    PutEntry(*form, "DR", std::move(resources));
    PutEntry(catalog, "AcroForm", nav::ReferenceTo(*form));
  } else if (!ArrayEntry(*form, "Fields")) {
    PutEntry(*form, "Fields", NewNode(doc, NodeType::Array));
  }
  return *form;
}

// Climbs to the top node, so the cost grows with the depth; Read carries holder numbers along to
// avoid it.
std::uint32_t HolderNumber(const Node& node) {
  const Node* at = &node;
  while (at->parent) at = at->parent;
  return at->number;
}

Node& ArrayPut(Node& dict, std::string_view key) {
  if (Node* array = ArrayEntry(dict, key)) return *array;
  return *PutEntry(dict, key, NewNode(*dict.store, NodeType::Array));
}

void Append(Node& array, Node& value) { InsertItem(array, array.items.size(), ValueFor(*array.store, value)); }

// Removes the first match only. Without `direct`, a dictionary held directly in the array is
// destroyed with its item, and `dict` must not be used afterwards.
bool TakeOut(Node& array, Node& dict, std::unique_ptr<Node>* direct) {
  for (std::size_t i = 0; i < array.items.size(); ++i) {
    if (&Visible(*array.items[i]) != &dict) continue;
    Touch(array);
    // True only when the item is the dictionary itself and not a reference to it. The emptied slot
    // is then erased like any other.
    if (direct && array.items[i].get() == &dict) {
      *direct = std::move(array.items[i]);
      (*direct)->parent = nullptr;
    }
    array.items.erase(array.items.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

// ---- Texts ----

std::u16string FromUtf8(std::string_view bytes) { return nav::FromUtf8(bytes); }
std::string ToUtf8(std::u16string_view units) { return text::ToUtf8(units); }
std::u16string TextOfString(const Node& string) { return nav::TextOf(string); }

std::string NumberText(double value) {
  if (!std::isfinite(value)) return "0";
  char buffer[64];
  // Below 2 to the power 53 a whole double converts exactly, so 12.0 is written "12" without a
  // point.
  if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0) {
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    return std::string(buffer, end);
  }
  // Fixed notation, because PDF numbers have no exponent. A text longer than the buffer gives "0".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

std::u16string ValueText(const Node* value) {
  if (!value) return {};
  switch (value->type) {
    case NodeType::String: return TextOfString(*value);
    case NodeType::Name: return FromUtf8(value->bytes);
    case NodeType::Number: return FromUtf8(NumberText(value->value));
    case NodeType::Bool: return value->boolean ? u"true" : u"false";
    case NodeType::Array:
      if (!value->items.empty()) {
        const Node& first = Visible(*value->items.front());
        // An array reads as its first item. Stopping at a nested array keeps the recursion to one
        // level, even for an array that contains itself.
        if (first.type != NodeType::Array) return ValueText(&first);
      }
      return {};
    default: return {};
  }
}

std::vector<std::u16string> SplitName(std::u16string_view name) {
  if (name.empty()) throw Failure{"the field name is empty"};
  std::vector<std::u16string> parts;
  std::size_t from = 0;
  while (true) {
    // For "a.b" the first dot is at 1, giving "a" and from = 2; the second search finds none and
    // takes "b". For "a." the rest after the dot is empty, so the name is refused.
    const std::size_t dot = name.find(u'.', from);
    std::u16string part(name.substr(from, dot == std::u16string_view::npos ? std::u16string_view::npos : dot - from));
    if (part.empty())
      throw Failure{"the field name \"" + ToUtf8(name) + "\" has an empty part (names join parts with \".\")"};
    parts.push_back(std::move(part));
    if (dot == std::u16string_view::npos) break;
    from = dot + 1;
  }
  return parts;
}

}  // namespace qvx::fields
