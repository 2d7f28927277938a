// PDF syntax as every writer of the core writes it: numbers, strings and
// names (Writer.cpp). Saved files and written content streams share it, so a
// number reads back as the same double wherever the core wrote it.
#ifndef QVX_CORE_SYNTAX_H
#define QVX_CORE_SYNTAX_H

#include <string>
#include <string_view>

namespace qvx {

// A whole number as an integer (up to 2^53, or beyond for one read as an
// integer), any other as the shortest fixed-point decimal that reads back
// as the same double, never with an exponent. A number that is not finite
// is written as 0: callers that must not lose one refuse it first.
void AppendNumber(std::string& out, double value, bool integer);
// A string literal, "(...)" with the escapes that keep its bytes (line ends
// and control bytes escaped), or in hex as "<...>".
void AppendString(std::string& out, const std::string& bytes, bool hex_form);
// A name in the form every writer writes it ("/A#20B"): its bytes outside
// the regular characters (below '!' or above '~', '#' and the delimiters) as
// #xx (a zero byte is the caller's to refuse).
void AppendWrittenName(std::string& out, std::string_view name);

}  // namespace qvx

#endif
