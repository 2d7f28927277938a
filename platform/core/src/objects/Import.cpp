/*
 * Copies objects from other stores, or from the target itself, into a target document. Import and
 * NumberFor settle the number a copy gets, Copy clones one object's direct tree through Shallow,
 * and Shallow turns a reference it keeps into one to a reserved number. Reservations go to a
 * shared queue, and since copying a queued object can reserve more, Drain runs until the queue is
 * empty. Until then a reserved number names a null placeholder, so callers of NumberFor or
 * CopyValue must drain afterwards.
 */
#include "Import.h"

namespace qvx {

bool IsPage(const Node& node) {
  if (!node.HasEntries()) return false;
  auto type = node.entries.find(std::string_view("Type"));
  return type != node.entries.end() && type->second.value->type == NodeType::Name &&
         type->second.value->bytes == "Page";
}

QVX_Obj Importer::Import(Node& given) {
  Node& source = Visible(given);
  if (source.number != 0) {
    const std::uint32_t number = NumberFor(*source.store, source.number);
    Drain();
    return Publish(*target_.EntryOf(number)->object);
  }
  std::unique_ptr<Node> copy = Copy(source, false);
  Node& root = target_.AddRoot(std::move(copy));
  Drain();
  return Publish(root);
}

std::uint32_t Importer::NumberFor(ObjectStore& store, std::uint32_t number) {
  auto found = numbers_.find(Key{&store, number});
  // Finding the number again ends cycles: with A referring to B and B to A, A is already in the
  // map when B is copied.
  if (found != numbers_.end()) return found->second;
  Node& placeholder = target_.AddIndirect(NewNode(target_, NodeType::Null));
  numbers_.emplace(Key{&store, number}, placeholder.number);
  queue_.push_back({&store, number, placeholder.number});
  return placeholder.number;
}

std::unique_ptr<Node> Importer::CopyValue(const Node& value) { return Copy(value, false); }

void Importer::Drain() {
  while (!queue_.empty()) {
    // The fields are copied out because Copy below may push to the queue.
    auto [store, number, into] = queue_.back();
    queue_.pop_back();
    TableEntry* entry = store->EntryOf(number);
    Node& source = entry ? store->Target(number, entry->generation) : store->NullObject();
    std::unique_ptr<Node> copy = Copy(source, IsPage(source));
    TableEntry* place = target_.EntryOf(into);
    AdoptContents(*place->object, *copy);
    target_.Changed(into);
  }
}

// A copy in the target store; references are mapped to the copies of what
// they name.
std::unique_ptr<Node> Importer::Copy(const Node& top, bool cut_parent) {
  std::unique_ptr<Node> root = Shallow(top);
  std::vector<std::pair<const Node*, Node*>> pending{{&top, root.get()}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    to->items.reserve(from->items.size());
    for (const auto& item : from->items) {
      std::unique_ptr<Node> copy = Shallow(*item);
      copy->parent = to;
      pending.emplace_back(item.get(), copy.get());
      to->items.push_back(std::move(copy));
    }
    for (const auto& [name, entry] : from->entries) {
      // Only the top node loses its Parent; a nested dictionary keeps an entry of that name.
      if (cut_parent && from == &top && name == "Parent") continue;
      std::unique_ptr<Node> value = Shallow(*entry.value);
      // Null entries are dropped as equal to absent keys, while null array items stay so that
      // later items keep their positions.
      if (value->type == NodeType::Null) continue;
      value->parent = to;
      pending.emplace_back(entry.value.get(), value.get());
      to->entries.emplace_hint(to->entries.end(), name, Node::Entry{nullptr, std::move(value)});
    }
  }
  return root;
}

std::unique_ptr<Node> Importer::Shallow(const Node& source) {
  if (source.type == NodeType::Reference) {
    ObjectStore& store = *source.store;
    const TableEntry* entry = store.EntryOf(source.ref_number);
    if (!deep_ || !entry || entry->free || entry->generation != source.ref_generation)
      return NewNode(target_, NodeType::Null);
    if (skip_ && !numbers_.count(Key{&store, source.ref_number}) &&
        skip_(store.Target(source.ref_number, source.ref_generation)))
      return NewNode(target_, NodeType::Null);
    return NewReference(target_, NumberFor(store, source.ref_number), 0);
  }
  auto copy = NewNode(target_, source.type);
  copy->boolean = source.boolean;
  copy->value = source.value;
  copy->integer = source.integer;
  copy->bytes = source.bytes;
  return copy;
}

}  // namespace qvx
