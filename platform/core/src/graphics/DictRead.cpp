/*
 * Looks up entries and follows references, so callers get the target object and see the null
 * object as a plain null pointer. Get ends in Resolved, while Number, NumberOr and Name follow
 * references themselves and accept null, so the calls nest without checks. IsDict, IsStream and
 * IsArray test the node as given, so a reference must be resolved first. Decoded pulls a stream's
 * bytes through its filter chain piece by piece.
 */
#include "DictRead.h"

#include <cmath>
#include <cstdint>

#include "Call.h"
#include "Filters.h"

namespace qvx::dict {

Node* Resolved(Node* node) {
  if (node == nullptr) return nullptr;
  Node& visible = Visible(*node);
  return visible.type == NodeType::Null ? nullptr : &visible;
}

Node* Get(Node* dict, std::string_view key) {
  if (dict == nullptr || !dict->HasEntries()) return nullptr;
  auto found = dict->entries.find(key);
  if (found == dict->entries.end()) return nullptr;
  return Resolved(found->second.value.get());
}

bool Number(const Node* node, double& value) {
  if (node == nullptr) return false;
  const Node& visible = Visible(*const_cast<Node*>(node));
  // On failure `value` keeps what it held, so a caller may set a default beforehand.
  if (visible.type != NodeType::Number || !std::isfinite(visible.value)) return false;
  value = visible.value;
  return true;
}

double NumberOr(const Node* node, double fallback) {
  double value = 0;
  return Number(node, value) ? value : fallback;
}

std::string_view Name(const Node* node) {
  if (node == nullptr) return {};
  const Node& visible = Visible(*const_cast<Node*>(node));
  // The view points into the node's own bytes and must not outlive them.
  return visible.type == NodeType::Name ? std::string_view(visible.bytes) : std::string_view();
}

bool IsDict(const Node* node) { return node && node->type == NodeType::Dict; }
bool IsStream(const Node* node) { return node && node->type == NodeType::Stream; }
bool IsArray(const Node* node) { return node && node->type == NodeType::Array; }

std::string Decoded(const Node& stream, std::size_t limit, bool& complete, std::string* error) {
  complete = false;
  std::string out;
  Node& node = const_cast<Node&>(stream);
  auto entry = [&](const char* key) -> const Node* {
    auto found = node.entries.find(std::string_view(key));
    return found == node.entries.end() ? nullptr : found->second.value.get();
  };
  try {
    std::unique_ptr<filters::Filter> chain =
        filters::DecoderChain(entry("Filter"), entry("DecodeParms"), filters::MemorySource(node.bytes));
    while (true) {
      std::span<const std::uint8_t> ready = chain->Ready();
      if (ready.empty()) break;
      // `out` never grows past `limit`, so the subtraction cannot wrap. With a limit of 100 and 90
      // bytes held, a 20-byte piece adds 10 and ends incomplete; data of exactly 100 bytes still
      // completes.
      if (ready.size() > limit - out.size()) {
        out.append(reinterpret_cast<const char*>(ready.data()), limit - out.size());
        if (error) *error = "decoded data past " + std::to_string(limit) + " bytes";
        return out;
      }
      out.append(reinterpret_cast<const char*>(ready.data()), ready.size());
      chain->Consume(ready.size());
    }
    complete = true;
  } catch (const Failure& failure) {
    if (error) *error = failure.what;
  } catch (const std::bad_alloc&) {
    // Must come before the std::exception handler, which would otherwise report exhausted memory
    // as an error of the data.
    throw;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  return out;
}

}  // namespace qvx::dict
