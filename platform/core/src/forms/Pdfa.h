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
  kIccBased = 232,
  kDeviceColour = 233,
  kInterpolation = 241,
  kOperator = 2101,
  kFontFile = 341,
  kMissingGlyph = 351,
  kCharSet = 352,
  kCidSet = 353,
  kWidths = 361,
  kTrueTypeEncoding = 371,
  kSymbolicEncoding = 372,
  kSymbolicCmap = 373,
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
extern const Code kCheckOrder[34];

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
  // The codes text shows in each font dictionary, in every rendering mode
  // (at most kMaxCodesKept a font).
  std::map<const Node*, std::set<std::uint32_t>> codes;
};
inline constexpr std::size_t kMaxCodesKept = 65536;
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

// Runs every check of the level, and gives what page content holds too.
Found Check(Document& doc, Level level, ContentUse& content);

// The checks of an embedded font program, read by FreeType (PdfaFonts.cpp),
// given the codes content shows in the font (null: none): kFontFile when it
// does not read, kMissingGlyph, kCharSet, kCidSet, kWidths,
// kTrueTypeEncoding, kSymbolicEncoding, kSymbolicCmap. A font without a
// program of its own (Type 3, or none embedded) is passed by. `object` is
// what a finding records.
void CheckFontProgram(Node& font, const std::set<std::uint32_t>* shown, Level level, std::uint32_t object,
                      Found& found);

// An ICC profile stream as lcms2 reads it (PdfaProfiles.cpp).
struct Profile {
  bool readable = false;    // decoded, opened by lcms2 and (gray, RGB, CMYK, Lab data) made into a transform to Lab
  int components = 0;       // of its data colour space (0: none of gray, RGB, CMYK, Lab)
  std::uint32_t space = 0;  // the data colour space's signature ('RGB ' and so on)
  std::uint32_t device_class = 0;
  int major_version = 0;
};
Profile ReadProfile(Node& stream);
inline constexpr std::uint32_t kRgbData = 0x52474220, kCmykData = 0x434D594B;  // 'RGB ', 'CMYK'
// What is wrong with a profile as an output intent's (its class a printer's
// or a monitor's, its data gray, RGB or CMYK) or an ICCBased space's, for
// the level (version 2 at most for part 1, 4 for parts 2 and 3; /N, when the
// stream has one, its number of components): empty when nothing is.
std::string ProfileFault(Node& stream, Level level, bool output_intent);
// lcms2's sRGB profile, saved as a version 2.1 profile (what every level takes).
std::string SrgbProfile();

// Changes what can be changed without changing the pages (QVX_pdfa.h).
void Convert(Document& doc, Level level);

}  // namespace qvx::pdfa

#endif
