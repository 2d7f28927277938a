// PDF/A in the core (QVX_pdfa.h states the rules): the checks of a
// document, its XMP metadata read and written, and the conversion.
#ifndef QVX_CORE_PDFA_H
#define QVX_CORE_PDFA_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Document.h"
#include "QVX.h"

namespace qvx::pdfa {

// The codes this core checks, in the order they are listed.
enum Code : int {
  kNoID = 131,
  kEncrypt = 132,
  kLZW = 1101,
  kEmbeddedFile = 1111,
  kLimits = 1121,
  kSaveDepth = 1122,
  kOptionalContent = 1131,
  kOutputIntent = 221,
  kDeviceColour = 233,
  kInterpolation = 241,
  kOperator = 2101,
  kFontFile = 341,
  kToUnicode = 381,
  kTransparency = 41,
  kMediaAnnot = 521,
  kAnnotFlags = 5321,
  kAppearance = 5331,
  kAction = 611,
  kAdditionalActions = 621,
  kNoXMP = 721,
  kXMPNotWellFormed = 723,
  kInfoMismatch = 731,
  kPDFAIdentification = 7111,
  kUntagged = 81,
  kRoleMap = 8331,
  kNeedAppearances = 91,
  kNotConfirmed = 10,
};
extern const Code kCheckOrder[26];

// The level of a run: part 1 to 3 and conformance 'A', 'B' or 'U'.
struct Level {
  int part;
  char conformance;
};
// Level 1 to 8; Failure for any other.
Level LevelOf(int conformance);

// Whether the code is one of the PDF/A list, and the message of a code.
bool IsCode(int code);
const char* MessageOf(int code);  // null for a number that is no code

// What a check records for a code: object numbers, ascending.
using Found = std::map<int, std::set<std::uint32_t>>;

// Runs every check of the level over the document, in the listed order.
Found Check(Document& doc, Level level);

// The deepest nesting of q that content may reach.
inline constexpr std::size_t kMaxSaveDepth = 28;

// What page content holds, read through the content reader: the pages'
// content, the annotation appearances given, and the forms, tiling patterns
// and Type 3 glyphs they draw, each read once (where first drawn). The
// objects are those of the content streams (a page's own, a form's, a
// pattern's, a glyph's, an appearance's) holding what was found.
struct ContentUse {
  // kOperator: an operator PDF does not define (also between BX and EX);
  // kSaveDepth: q nested deeper than kMaxSaveDepth; kLZW: an LZW-encoded
  // inline image; kInterpolation: an inline image asking for interpolation.
  Found found;
  // Painting (a fill, stroke, text, image, image mask or shading) in a
  // device space, also as an Indexed base, a Separation's or DeviceN's
  // alternate or an uncoloured pattern's colour, unless the resources
  // give a default space for it: 0 DeviceGray, 1 DeviceRGB, 2 DeviceCMYK.
  std::map<int, std::set<std::uint32_t>> device;
};
ContentUse ReadContent(const std::vector<Node*>& pages, const std::vector<Node*>& appearances);

// The XMP packet as this core reads it: whether it is well-formed XML (a
// DOCTYPE is refused), and the properties it compares, by "prefix:name"
// (dc:title, dc:creator, dc:description, pdf:Keywords, pdf:Producer,
// xmp:CreatorTool, xmp:CreateDate, xmp:ModifyDate, pdfaid:part,
// pdfaid:conformance), each the first value given.
struct Xmp {
  bool well_formed = false;
  std::map<std::string, std::string> properties;
};
Xmp ReadXmp(const std::string& bytes);
// A new packet holding the level's identification and the properties given
// (the same keys; dates in ISO 8601).
std::string WriteXmp(Level level, const std::map<std::string, std::string>& properties);

// The information dictionary's entries as XMP properties (texts as UTF-8,
// dates as ISO 8601 when they read as dates); an entry whose date does not
// read gives "" so that it never agrees with anything.
std::map<std::string, std::string> InfoProperties(Document& doc);
// The same instant: two ISO 8601 dates, compared to the second.
bool SameDate(const std::string& a, const std::string& b);

// Changes what can be changed without changing the pages (QVX_pdfa.h).
void Convert(Document& doc, Level level);

}  // namespace qvx::pdfa

#endif
