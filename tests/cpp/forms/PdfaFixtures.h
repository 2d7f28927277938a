// The PDF/A fixtures of the tests: good files of levels 1B, 1A and 2B (a
// Type 3 font with its /ToUnicode map, an output intent with lcms2's sRGB
// profile, XMP metadata agreeing with the information dictionary, an /ID;
// the 1A file tagged with a structure tree), and variants of them that each
// carry one defect, with the code and object a check must report for it by
// construction, and a Debian tool's confirmation of the defect (or, code 0,
// a change that is no defect). Variants of profiles are made by lcms2
// (versions, classes) and of fonts from DejaVu Sans and Nimbus Sans, whose
// glyphs and advances FreeType gives.
#ifndef VLM_TESTS_FORMS_PDFAFIXTURES_H
#define VLM_TESTS_FORMS_PDFAFIXTURES_H

#include <functional>
#include <string>
#include <vector>

namespace pdfafixtures {

// The objects of a file by number (bodies[n - 1] is object n), its trailer's
// entries beyond /Size and /Root, and its header.
struct Pdf {
  std::vector<std::string> bodies;
  std::string trailer;
  std::string header = "%PDF-1.4";
  std::string& Object(unsigned number) { return bodies.at(number - 1); }
  unsigned Next() const { return static_cast<unsigned>(bodies.size() + 1); }
  unsigned Add(std::string body) {
    bodies.push_back(std::move(body));
    return static_cast<unsigned>(bodies.size());
  }
  std::string Bytes() const;
};

// A stream object's body holding the data (a /Length made for it).
std::string Stream(const std::string& dictionary_entries, const std::string& data);
// The data LZW-encoded as LZWDecode (early change) reads it.
std::string LzwEncode(const std::string& data);
// lcms2's built-in sRGB profile, saved as a profile of the version given
// (2.1 by default, what every PDF/A level takes; 0: lcms2's own, 4.3).
// `device_class`, an ICC class signature, replaces its class ('mntr').
std::string SrgbProfile(double version = 2.1, unsigned device_class = 0);
// An XMP packet identifying part and conformance, with the title, producer
// and creation date the fixtures' information dictionary holds.
std::string Xmp(int part, char conformance, const std::string& title = "Fixture");

// The good file of a level: "1B", "1A" or "2B". Objects: 1 catalog, 2 page
// tree, 3 page, 4 content, 5 Type 3 font, 6 information dictionary, 7 XMP,
// 8 output intent, 9 glyph procedure, 10 /ToUnicode, 11 sRGB profile; the
// 1A file adds 12 the structure tree root, 13 its P element, 14 the parent
// tree. A defect's objects come after these.
Pdf Good(const std::string& level);

// Adds a font of a program Debian installs, shown by the page's content
// (codes of A and B), and gives its number; its descriptor and font file
// follow it (a CID font's descendant after them). TrueType: DejaVu Sans,
// WinAnsiEncoding; Type1: Nimbus Sans, WinAnsiEncoding; CidTrueType: a
// Type0 font of DejaVu Sans, Identity-H, /CIDToGIDMap /Identity. Widths are
// FreeType's advances. `name_prefix` goes before /BaseFont and /FontName (a
// subset tag); `program` replaces the one read from Debian's file.
enum class FontKind { TrueType, Type1, CidTrueType };
unsigned AddFont(Pdf& pdf, FontKind kind, const std::string& name_prefix = "", int flags = 32,
                 const std::string& program = "");
// The CID (= glyph) DejaVu Sans gives A or B.
unsigned CidOf(char c);

struct Defect {
  const char* name;
  const char* level;     // of the good file it starts from, and of the run
  int code;              // what the check reports (0: nothing)
  bool fixable;          // the conversion takes it away
  // Changes the good file; gives the object the check records for the
  // defect (0: none). Null: the file is made otherwise (encryption).
  std::function<unsigned(Pdf&)> change;
  // A Debian tool's command line (the file's path appended) and a text its
  // output must hold ("!" first: must not hold), confirming the defect.
  std::string tool;
  const char* confirms;
};
const std::vector<Defect>& Defects();

}  // namespace pdfafixtures

#endif
