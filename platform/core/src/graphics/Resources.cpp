/*
 * Reads typed values out of dictionaries and arrays and decodes stream data, failing with a
 * message that names the entry. Lookups go through Entry, which treats a null value as a missing
 * one; the typed readers on top of it then apply their fallback. DecodedData and DecodedPrefix
 * build the same filter chain but differ in how much they take from it. The last functions word
 * error messages.
 */
#include "Resources.h"

#include <cmath>

#include "Filters.h"

namespace qvx::gfx {

Node& Value(Node& node) { return Visible(node); }

// The pointer refers to a node the document tree holds, not to a copy, so changes through it show
// in the tree.
Node* Entry(Node& dict, std::string_view key) {
  if (!dict.HasEntries()) return nullptr;
  auto it = dict.entries.find(key);
  if (it == dict.entries.end()) return nullptr;
  Node& value = Visible(*it->second.value);
  return value.type == NodeType::Null ? nullptr : &value;
}

// A value of another type gives the empty string, unlike the number and boolean readers, which
// fail on it.
std::string NameEntry(Node& dict, std::string_view key) {
  Node* value = Entry(dict, key);
  return value && value->type == NodeType::Name ? value->bytes : std::string();
}

double NumberEntry(Node& dict, std::string_view key, double fallback) {
  Node* value = Entry(dict, key);
  if (!value) return fallback;
  if (value->type != NodeType::Number) throw Failure{"/" + std::string(key) + " is not a number"};
  return value->value;
}

bool BoolEntry(Node& dict, std::string_view key, bool fallback) {
  Node* value = Entry(dict, key);
  if (!value) return fallback;
  if (value->type != NodeType::Bool) throw Failure{"/" + std::string(key) + " is not a boolean"};
  return value->boolean;
}

// A null pointer and a null object both give an empty list, but one bad entry fails the whole
// array, so positions never shift.
std::vector<double> Numbers(Node* array, std::string_view what) {
  std::vector<double> numbers;
  if (!array) return numbers;
  Node& a = Visible(*array);
  if (a.type == NodeType::Null) return numbers;
  if (a.type != NodeType::Array) throw Failure{std::string(what) + " is not an array"};
  numbers.reserve(a.items.size());
  for (const auto& item : a.items) {
    Node& number = Visible(*item);
    if (number.type != NodeType::Number || !std::isfinite(number.value))
      throw Failure{std::string(what) + " holds an entry that is not a number"};
    numbers.push_back(number.value);
  }
  return numbers;
}

// A count of 0 accepts any length; the fallback is returned without a check of its length.
std::vector<double> NumbersEntry(Node& dict, std::string_view key, std::vector<double> fallback, std::size_t count) {
  Node* value = Entry(dict, key);
  if (!value) return fallback;
  std::vector<double> numbers = Numbers(value, "/" + std::string(key));
  if (count && numbers.size() != count)
    throw Failure{"/" + std::string(key) + " holds " + std::to_string(numbers.size()) + " numbers, not " +
                  std::to_string(count)};
  return numbers;
}

int Whole(double value, int low, int high, std::string_view what) {
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // too.
  if (!(value >= low && value <= high) || value != std::floor(value))
    throw Failure{std::string(what) + " " + (std::isfinite(value) ? std::to_string(static_cast<long long>(value)) : "?") +
                  " is outside " + std::to_string(low) + " to " + std::to_string(high)};
  return static_cast<int>(value);
}

std::string DecodedData(Node& stream, std::uint64_t limit, std::string_view what) {
  if (stream.type != NodeType::Stream) throw Failure{std::string(what) + " is not a stream"};
  std::unique_ptr<filters::Filter> chain =
      filters::DecoderChain(Entry(stream, "Filter"), Entry(stream, "DecodeParms"), filters::MemorySource(stream.bytes));
  std::string data;
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t n = chain->Read(chunk, sizeof chunk);
    if (n == 0) break;
    // Tested before appending, so data never grows past the limit, even when a small stream
    // expands enormously.
    if (data.size() + n > limit)
      throw Failure{std::string(what) + " decodes to more than " + std::to_string(limit) + " bytes"};
    data.append(reinterpret_cast<const char*>(chunk), n);
  }
  return data;
}

std::string DecodedPrefix(Node& stream, std::uint64_t count, std::string_view what) {
  if (stream.type != NodeType::Stream) throw Failure{std::string(what) + " is not a stream"};
  std::unique_ptr<filters::Filter> chain =
      filters::DecoderChain(Entry(stream, "Filter"), Entry(stream, "DecodeParms"), filters::MemorySource(stream.bytes));
  std::string data(static_cast<std::size_t>(count), '\0');
  // The rest of the stream is left unread. The string shrinks to what was delivered, so the caller
  // must compare its length with count, as img::Samples does.
  const std::size_t n = chain->Read(reinterpret_cast<std::uint8_t*>(data.data()), data.size());
  data.resize(n);
  return data;
}

// Goes by the first letter alone: "an Indexed", "a Pattern".
std::string A(std::string_view word) {
  const bool vowel = !word.empty() && std::string_view("aeiouAEIOU").find(word[0]) != std::string_view::npos;
  return (vowel ? "an " : "a ") + std::string(word);
}

std::string Described(const Node& node) {
  const Node* n = &node;
  while (n->parent) n = n->parent;
  // The number is taken from the outermost parent, so a nested value is reported under the object
  // that contains it.
  return n->number ? "object " + std::to_string(n->number) : std::string("a direct object");
}

}  // namespace qvx::gfx
