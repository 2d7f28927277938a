// Reading values out of the object model as the font, colour and content
// code needs them: entries with references followed, numbers, names, and a
// stream's data decoded through the core's filters within a bound.
#ifndef QVX_CORE_GRAPHICS_DICTREAD_H
#define QVX_CORE_GRAPHICS_DICTREAD_H

#include <cstddef>
#include <string>
#include <string_view>

#include "ObjectModel.h"

namespace qvx::dict {

// The value under a key of a dictionary or stream, references followed;
// null when absent, when the value is the null object, or when `dict` is null
// or no dictionary.
Node* Get(Node* dict, std::string_view key);
// The node itself with a reference followed (null stays null).
Node* Resolved(Node* node);
// A number; false for anything else (non-finite numbers included).
bool Number(const Node* node, double& value);
double NumberOr(const Node* node, double fallback);
// A name's bytes; empty for anything else.
std::string_view Name(const Node* node);
bool IsDict(const Node* node);
bool IsStream(const Node* node);
bool IsArray(const Node* node);
// A stream's data, decoded as its /Filter and /DecodeParms say, at most
// `limit` bytes. `complete` tells whether the whole data decoded (false
// after an error of the data or past the limit; what decoded is kept).
// `error` receives the message of a failure.
std::string Decoded(const Node& stream, std::size_t limit, bool& complete, std::string* error = nullptr);

}  // namespace qvx::dict

#endif
