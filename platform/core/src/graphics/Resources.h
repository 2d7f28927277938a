// Reading the dictionaries of graphics resources: entries, numbers, arrays
// of numbers, and a stream's data decoded up to a bound that the caller
// names, so that a file never chooses how much is allocated.
#ifndef QVX_CORE_RESOURCES_H
#define QVX_CORE_RESOURCES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Call.h"
#include "ObjectModel.h"

namespace qvx::gfx {

// The value under a key (references followed), null when absent or null.
Node* Entry(Node& dict, std::string_view key);
// A value as callers see it: references followed.
Node& Value(Node& node);
// The name under a key; empty when absent or no name.
std::string NameEntry(Node& dict, std::string_view key);
// The number under a key, `fallback` when absent; a value of another kind is
// a Failure naming the key.
double NumberEntry(Node& dict, std::string_view key, double fallback);
bool BoolEntry(Node& dict, std::string_view key, bool fallback);
// The numbers of an array (null: empty); Failure for anything else.
std::vector<double> Numbers(Node* array, std::string_view what);
// The numbers under a key; `fallback` when absent; Failure when the count is
// not `count` (count 0: any).
std::vector<double> NumbersEntry(Node& dict, std::string_view key, std::vector<double> fallback,
                                 std::size_t count = 0);
// A whole number from `low` to `high`, or a Failure naming `what`.
int Whole(double value, int low, int high, std::string_view what);

// A stream's data decoded through its /Filter and /DecodeParms, at most
// `limit` bytes of it: a stream decoding to more is a Failure naming the
// bound (no byte past it is made).
std::string DecodedData(Node& stream, std::uint64_t limit, std::string_view what);
// The first `count` bytes of a stream's decoded data (fewer when it is
// shorter); nothing past them is decoded.
std::string DecodedPrefix(Node& stream, std::uint64_t count, std::string_view what);

// "a" or "an" and the word, for messages.
std::string A(std::string_view word);

// A description of an object for messages: "object 12" or "a direct object".
std::string Described(const Node& node);

}  // namespace qvx::gfx

#endif
