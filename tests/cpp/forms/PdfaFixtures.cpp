/*
 * Builds small PDF files in memory: one meant to follow a PDF/A level and a table of variants that
 * each alter it in one respect. Good lays out numbered objects as strings, a variant's function
 * edits or adds objects in that Pdf, and Pdf::Bytes turns the result into a file with a
 * cross-reference table. Objects refer to one another by literal number, so the order of the Add
 * calls in Good and AddFont is part of the contract. FreeType supplies glyph numbers and widths
 * for the font variants, and lcms2 makes the ICC profiles. The table also holds a shell command
 * and expected text per variant, so that outside tools can confirm what the file contains.
 */
#include "PdfaFixtures.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace pdfafixtures {

// Writes the bodies in order, noting where each begins, then the table that points back at those
// offsets. Nothing is checked or renumbered here: bodies[0] becomes object 1, which the trailer
// names as /Root, so the catalog has to be the first object added.
std::string Pdf::Bytes() const {
  // The four bytes above 127 in the comment line mark the file as binary for tools that would
  // otherwise treat it as text.
  std::string out = header + "\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    // The offset is taken before the object's header is appended, because a cross-reference entry
    // must point at the object number itself.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The count is one more than the number of bodies because entry 0, the head of the free list,
  // comes first. With 11 objects the section reads 0 12.
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    // A cross-reference entry has to be exactly 20 bytes: ten digits, a space, five digits, a
    // space, n, and a two-byte line end, here a space and a newline. Dropping the trailing space
    // would break readers that seek by entry number.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R " + trailer + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// Computes /Length from the data alone, so the newline before endstream is not counted. Data may
// hold arbitrary bytes, including zeros, and entries may be empty. Replacing a stream through this
// function keeps the length right, which editing the body text in place would not.
std::string Stream(const std::string& entries, const std::string& data) {
  return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// Encodes with the variable-width LZW that PDF's LZWDecode reads: codes of 9 to 12 bits, 256 to
// clear the table, 257 to end, new strings from 258. For "AAA" the codes are 256, 65, 258, 257.
// Empty data gives just 256 and 257, which pack into the bytes 80 40 40.
std::string LzwEncode(const std::string& data) {
  std::string out;
  unsigned long long bits = 0;
  int count = 0;
  int width = 9;
  // Packs codes with the highest bit first. Fewer than 8 bits stay pending between calls, so old
  // bits shifted off the top of the 64-bit buffer have already been written.
  auto emit = [&](unsigned code) {
    bits = (bits << width) | code;
    count += width;
    while (count >= 8) {
      out += static_cast<char>((bits >> (count - 8)) & 0xFF);
      count -= 8;
    }
  };
  std::map<std::string, unsigned> table;
  unsigned next = 258;
  // Restores the state a decoder has after a clear code. Codes 256 and 257 get no table entry, as
  // they stand for no string.
  auto reset = [&] {
    table.clear();
    for (unsigned c = 0; c < 256; ++c) table[std::string(1, static_cast<char>(c))] = c;
    next = 258;
    width = 9;
  };
  reset();
  // The clear code goes out first, at 9 bits, so that the decoder starts from the same fresh
  // table.
  emit(256);
  std::string w;
  for (char c : data) {
    // At this point w is empty or a string in the table. While w plus the next byte is also known,
    // the match grows; otherwise the code of w is written and the longer string gets the next
    // number.
    std::string wc = w + c;
    if (table.count(wc)) {
      w = wc;
      continue;
    }
    emit(table[w]);
    table[wc] = next++;
    // Early change: the code after this one is written one bit wider as
    // soon as the next entry would need it.
    if (next + 1 > (1u << width) && width < 12) ++width;
    // Clears the table before 12 bits run out. The clear code must be written before reset, since
    // the decoder still expects it at the old width.
    if (next >= 4094) {
      emit(256);
      reset();
    }
    // The byte that ended the match starts the next one; single bytes are in the table even after
    // a reset, so w stays a known string.
    w = std::string(1, c);
  }
  // The last match is still unwritten when the loop ends; w is empty only if data was.
  if (!w.empty()) emit(table[w]);
  emit(257);
  // Pads the last byte with zero bits on the right, since the pending bits belong at its high end.
  if (count > 0) out += static_cast<char>((bits << (8 - count)) & 0xFF);
  return out;
}

// Serializes the sRGB profile lcms2 builds, optionally restamped. A version of 0 keeps the one
// lcms2 gives, which the version 4 variants rely on, and a device_class of 0 keeps the class. Only
// the header fields change, so an input-class profile still carries the same colour data.
std::string SrgbProfile(double version, unsigned device_class) {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  if (!profile) throw std::runtime_error("lcms2 made no sRGB profile");
  if (version > 0) cmsSetProfileVersion(profile, version);
  if (device_class) cmsSetDeviceClass(profile, static_cast<cmsProfileClassSignature>(device_class));
  cmsUInt32Number size = 0;
  // With a null buffer lcms2 only reports the size needed; the second call fills the string
  // allocated from it.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// Makes the XMP packet for a given part and conformance. The producer and creation date repeat
// those of the information dictionary in Good, where 2024-01-02T03:04:05Z is written
// D:20240102030405Z; change both places together or every variant gains a mismatch. The title goes
// in as given, so it must already be valid XML text.
std::string Xmp(int part, char conformance, const std::string& title) {
  return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" pdfaid:part=\"" +
         std::to_string(part) + "\" pdfaid:conformance=\"" + std::string(1, conformance) +
         "\"/>\n"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt>"
         "<rdf:li xml:lang=\"x-default\">" +
         title +
         "</rdf:li></rdf:Alt></dc:title></rdf:Description>\n"
         "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" pdf:Producer=\"VelmoraPHP "
         "tests\"/>\n"
         "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
         "<xmp:CreateDate>2024-01-02T03:04:05Z</xmp:CreateDate></rdf:Description>\n"
         "</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

namespace {

// Maps the single one-byte code 41 (hex) to U+0041, the only character the base page shows. Text
// using another code in font F1 would have no Unicode value here.
const char* kToUnicode =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) /Ordering "
    "(UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def 1 begincodespacerange <00> <FF> "
    "endcodespacerange 1 beginbfchar <41> <0041> endbfchar endcmap CMapName currentdict /CMap defineresource pop end "
    "end";

}  // namespace

// Builds the base document for a level given as a digit and a letter: "2B" gives part 2,
// conformance B and a 1.7 header. Objects 1 to 11 are the same slots at every level, and "1A" adds
// 12 to 14 for the structure tree. A variant's first added object is therefore 12 for the B levels
// but 15 for "1A", and many checks in Defects depend on the 12.
Pdf Good(const std::string& level) {
  const bool tagged = level == "1A";
  const int part = level[0] - '0';
  Pdf pdf;
  pdf.header = part == 1 ? "%PDF-1.4" : "%PDF-1.7";
  // The numbers used here are those that the later Add calls will give: metadata is 7, the output
  // intent 8 and the structure root 12. Inserting an object in between shifts them all.
  std::string catalog = "<< /Type /Catalog /Pages 2 0 R /Metadata 7 0 R /OutputIntents [8 0 R]";
  if (tagged) catalog += " /MarkInfo << /Marked true >> /StructTreeRoot 12 0 R";
  pdf.Add(catalog + " >>");
  pdf.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << "
                      "/F1 5 0 R >> >>") +
          (tagged ? " /StructParents 0" : "") + " >>");
  const std::string text = "BT /F1 24 Tf 50 100 Td (A) Tj ET";
  // In the tagged form the text is wrapped as marked content 0, the number that the structure
  // element's /K 0 refers to.
  pdf.Add(Stream("", tagged ? "/P << /MCID 0 >> BDC " + text + " EMC" : text));
  // A Type 3 font draws its glyph with a content stream, object 9, so the base document needs no
  // font file from the system. Code 65 selects that glyph through /Differences.
  pdf.Add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << "
          "/square 9 0 R >> /Encoding << /Type /Encoding /Differences [65 /square] >> /FirstChar 65 /LastChar 65 "
          "/Widths [800] /ToUnicode 10 0 R /Resources << >> >>");
  // Title, producer and date here have to agree with the XMP in object 7.
  pdf.Add("<< /Title (Fixture) /Producer (VelmoraPHP tests) /CreationDate (D:20240102030405Z) >>");
  pdf.Add(Stream("/Type /Metadata /Subtype /XML", Xmp(part, level[1])));
  pdf.Add("<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) /DestOutputProfile "
          "11 0 R >>");
  // The d1 operator declares a glyph that sets no colour of its own, so the square is painted in
  // whatever colour the page has current.
  pdf.Add(Stream("", "750 0 0 0 750 750 d1 0 0 750 750 re f"));
  pdf.Add(Stream("", kToUnicode));
  pdf.Add(Stream("/N 3", SrgbProfile()));
  if (tagged) {
    pdf.Add("<< /Type /StructTreeRoot /K 13 0 R /ParentTree 14 0 R /ParentTreeNextKey 1 >>");
    // The links run both ways: this element names page 3 and marked content 0, while the page's
    // /StructParents 0 looks up key 0 in the parent tree, whose array holds 13 0 R at index 0.
    pdf.Add("<< /Type /StructElem /S /P /P 12 0 R /Pg 3 0 R /K 0 >>");
    pdf.Add("<< /Nums [0 [13 0 R]] >>");
  }
  // /Info is reachable only from the trailer, so a variant that rewrites the trailer has to repeat
  // it.
  pdf.trailer = "/Info 6 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> <0123456789ABCDEF0123456789ABCDEF>]";
  return pdf;
}

namespace {

// Replaces the first `from` in object `n`.
void Replace(Pdf& pdf, unsigned n, const std::string& from, const std::string& to) {
  // Edits the body in place through the reference. Inserting is done by replacing an anchor such
  // as /MediaBox with new text followed by the same anchor.
  std::string& body = pdf.Object(n);
  const std::size_t at = body.find(from);
  // Throwing keeps a variant from silently becoming the unmodified base document once the wording
  // in Good or AddFont changes.
  if (at == std::string::npos) throw std::logic_error("fixture: '" + from + "' is not in object " + std::to_string(n));
  body.replace(at, from.size(), to);
}

// Replaces what object `n` holds from the first `from` to the first `to`
// after it (both included).
void ReplaceFrom(Pdf& pdf, unsigned n, const std::string& from, const std::string& to, const std::string& with) {
  std::string& body = pdf.Object(n);
  const std::size_t at = body.find(from);
  // The search for the end starts behind `from`, and is skipped if `from` was not found, so npos
  // is not used in the sum. Either text missing leads to the same exception below.
  const std::size_t end = at == std::string::npos ? at : body.find(to, at + from.size());
  if (end == std::string::npos) throw std::logic_error("fixture: '" + from + "' is not in object " + std::to_string(n));
  body.replace(at, end + to.size() - at, with);
}

// Adds an annotation to the page; its number.
unsigned Annotate(Pdf& pdf, const std::string& annotation) {
  // The page gets a fresh /Annots array holding this one number, so call this once per document: a
  // second call would write a second /Annots key into the page.
  const unsigned number = pdf.Add(annotation);
  Replace(pdf, 3, "/MediaBox", "/Annots [" + std::to_string(number) + " 0 R] /MediaBox");
  return number;
}

// ---- Fonts with programs Debian installs

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Both paths must exist on the machine running this; FileBytes throws otherwise, naming the path.
const char* const kNimbus = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

std::string FileBytes(const char* path) {
  // Binary mode matters where the platform translates line ends, as font programs must come
  // through byte for byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("fixture: cannot read ") + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// What FreeType reads of a program: the glyphs of A and B, their advances
// in thousandths of an em (rounded), and the number of glyphs.
struct Glyphs {
  unsigned a = 0, b = 0;
  long width_a = 0, width_b = 0;
  long count = 0;
};
// Opens the program from memory, looks up the two glyphs and measures them. A character the font
// lacks gives glyph 0, whose advance is then used. Start-up or parse failures throw.
Glyphs GlyphsOf(const std::string& program) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library)) throw std::runtime_error("fixture: FreeType does not start");
  // FreeType reads from the caller's bytes without copying them, so program has to stay alive
  // until FT_Done_Face.
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()), static_cast<FT_Long>(program.size()),
                         0, &face)) {
    // The library must be released by hand before throwing, as no destructor does it.
    FT_Done_FreeType(library);
    throw std::runtime_error("fixture: FreeType does not read the program");
  }
  Glyphs g;
  auto advance = [&](unsigned gid) {
    FT_Fixed value = 0;
    // FT_LOAD_NO_SCALE yields the advance in font units, so no size has to be set first. At 2048
    // units per em, 1401 units become 1401 * 1000 / 2048 = 684.
    FT_Get_Advance(face, gid, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &value);
    return std::lround(static_cast<double>(value) * 1000.0 / face->units_per_EM);
  };
  g.a = FT_Get_Char_Index(face, 'A');
  g.b = FT_Get_Char_Index(face, 'B');
  g.width_a = advance(g.a);
  g.width_b = advance(g.b);
  g.count = face->num_glyphs;
  // The face belongs to the library and is released first.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return g;
}

// DejaVu Sans with its cmap table cut to its first subtable, marked (3,0):
// one cmap table, Microsoft's symbol encoding.
std::string OneSymbolCmap() {
  // The cut is made by overwriting header fields in place. No byte moves, so the offsets of the
  // other tables still hold and the glyphs are the same as in the installed font.
  std::string ttf = FileBytes(kDejaVu);
  // TrueType numbers are big-endian. The casts to unsigned char keep bytes above 127 from being
  // sign-extended where char is signed.
  auto u16 = [&](std::size_t at) { return (static_cast<unsigned char>(ttf[at]) << 8) | static_cast<unsigned char>(ttf[at + 1]); };
  auto u32 = [&](std::size_t at) { return (static_cast<std::size_t>(u16(at)) << 16) | u16(at + 2); };
  auto put16 = [&](std::size_t at, unsigned v) {
    ttf[at] = static_cast<char>(v >> 8);
    ttf[at + 1] = static_cast<char>(v & 0xFF);
  };
  const unsigned tables = u16(4);
  for (unsigned i = 0; i < tables; ++i) {
    // The table directory starts after a 12-byte header and has 16 bytes per table: tag, checksum,
    // offset, length. The offset is thus at record + 8.
    const std::size_t record = 12 + 16 * i;
    if (ttf.compare(record, 4, "cmap") != 0) continue;
    const std::size_t cmap = u32(record + 8);
    put16(cmap + 2, 1);  // one subtable
    put16(cmap + 4, 3);  // platform 3
    put16(cmap + 6, 0);  // encoding 0, symbol
    return ttf;
  }
  throw std::runtime_error("fixture: DejaVu Sans has no cmap table");
}

// Formats a two-byte code as Identity-H text needs it: glyph 36 becomes 0024. The mask limits the
// result to four digits.
std::string Hex4(unsigned value) {
  char out[8];
  std::snprintf(out, sizeof out, "%04X", value & 0xFFFF);
  return out;
}

}  // namespace

// Adds a font as F2 and makes the page show A and B with it. Relative to the returned number, the
// descriptor is +1, the font file +2 and, for a CID font, the descendant +3; variants edit those
// by offset. An empty program_bytes means the installed font is embedded. The page content is
// replaced as a whole, so a variant that changes object 4 must do so after this call.
unsigned AddFont(Pdf& p, FontKind kind, const std::string& name_prefix, int flags, const std::string& program_bytes) {
  using std::to_string;
  const bool type1 = kind == FontKind::Type1, cid = kind == FontKind::CidTrueType;
  const std::string debian = FileBytes(type1 ? kNimbus : kDejaVu);
  const std::string program = !program_bytes.empty() ? program_bytes : debian;
  const Glyphs g = GlyphsOf(debian);  // a changed program keeps Debian's glyphs
  const std::string base = name_prefix + (type1 ? "NimbusSans-Regular" : "DejaVuSans");
  // The numbers are worked out ahead because the font dictionary refers to objects added later.
  // The Add calls below must keep this order: font, descriptor, file, descendant.
  const unsigned font = p.Next(), descriptor = font + 1, file = font + 2, descendant = font + 3;
  if (cid) {
    // With Identity-H and an identity CIDToGIDMap, character code, CID and glyph index are one
    // number, so the indices from GlyphsOf serve in /W and in the text alike.
    p.Add("<< /Type /Font /Subtype /Type0 /BaseFont /" + base + " /Encoding /Identity-H /DescendantFonts [" +
          to_string(descendant) + " 0 R] >>");
  } else {
    p.Add("<< /Type /Font /Subtype /" + std::string(type1 ? "Type1" : "TrueType") + " /BaseFont /" + base +
          " /FirstChar 65 /LastChar 66 /Widths [" + to_string(g.width_a) + " " + to_string(g.width_b) +
          "] /Encoding /WinAnsiEncoding /FontDescriptor " + to_string(descriptor) + " 0 R >>");
  }
  p.Add("<< /Type /FontDescriptor /FontName /" + base + " /Flags " + to_string(flags) +
        " /FontBBox [-1021 -463 1793 1232] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 " +
        (type1 ? "/FontFile " : "/FontFile2 ") + to_string(file) + " 0 R >>");
  p.Add(Stream(type1 ? "/Length1 " + to_string(program.size()) + " /Length2 0 /Length3 0"
                     : "/Length1 " + to_string(program.size()),
               program));
  if (cid)
    p.Add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + base +
          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
          to_string(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 1000 /W [" + to_string(g.a) + " [" +
          to_string(g.width_a) + "] " + to_string(g.b) + " [" + to_string(g.width_b) + "]] >>");
  // Keeps the text /F1 5 0 R on the page as an anchor, and leaves the base font in use beside the
  // new one.
  Replace(p, 3, "/F1 5 0 R", "/F1 5 0 R /F2 " + to_string(font) + " 0 R");
  const std::string shown = cid ? "<" + Hex4(g.a) + Hex4(g.b) + ">" : "(AB)";
  // Both glyphs are really shown, so missing widths, glyphs or set entries concern text on the
  // page, not just an unused resource.
  p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj /F2 12 Tf " + shown + " Tj ET");
  return font;
}

unsigned CidOf(char c) {
  // Any character other than 'A' gives the number of B. The font file is read and parsed anew on
  // every call.
  const Glyphs g = GlyphsOf(FileBytes(kDejaVu));
  return c == 'A' ? g.a : g.b;
}

namespace {

// A /CIDSet marking these CIDs.
std::string CidSet(std::initializer_list<unsigned> cids) {
  // The highest CID decides the length: 36 needs 36 / 8 + 1 = 5 bytes. An empty list still gives
  // one zero byte.
  unsigned most = 0;
  for (unsigned cid : cids) most = std::max(most, cid);
  std::string bits(most / 8 + 1, '\0');
  // Bits count from the high end of each byte. CID 0 is 80 in byte 0 and CID 36 is 08 in byte 4,
  // so {0, 36} gives 80 00 00 00 08.
  for (unsigned cid : cids) bits[cid / 8] = static_cast<char>(bits[cid / 8] | (0x80 >> (cid % 8)));
  return Stream("", bits);
}

// Runs the font program a variant holds through ftdump.
const char* const kFtdump = "qpdf --show-object=14 --filtered-stream-data {} > {}.font; ftdump {}.font 2>&1";
// Shows the header of the profile in object n: its version, class and data space.
std::string ProfileHeader(unsigned n) {
  // Skips the first 8 bytes and prints the next 12, four each for version, class and data space.
  // od -c shows version bytes 04 40 as 004 and @, and tr squeezes its padding so that the expected
  // text needs single spaces only.
  return "qpdf --show-object=" + std::to_string(n) +
         " --filtered-stream-data {} | od -A n -c -j 8 -N 12 | tr -s ' '";
}
std::string Transicc(unsigned n) {
  // Saves the profile beside the document and tries one colour through it. Error output is merged
  // in because the variants using this expect transicc's own message.
  return "qpdf --show-object=" + std::to_string(n) +
         " --filtered-stream-data {} > {}.icc; echo 0 0 0 | transicc -n -i {}.icc 2>&1";
}

}  // namespace

// Builds the table once, on the first call, and hands out the same vector afterwards. An entry's
// function receives a document to alter and returns an object number, or 0 where no object is
// concerned, as for the trailer and the entries that are not defects. Expected texts starting with
// ! name something the variant removes or leaves out. Literal object numbers in the commands
// assume that the first added object is 12.
const std::vector<Defect>& Defects() {
  using std::to_string;
  static const std::vector<Defect> defects = {
      {"no /ID", "1B", 131, true,
       [](Pdf& p) {
         p.trailer = "/Info 6 0 R";
         return 0u;
       },
       "qpdf --show-object=trailer {}", "!/ID"},
      {"encrypted", "1B", 132, true, nullptr, "pdfinfo {}", "Encrypted: yes"},
      {"an LZW stream", "1B", 1101, true,
       [](Pdf& p) {
         // Object 4 is replaced under its own number, so the page needs no edit. The expected text
         // is the encoder's input, so the check also proves that qpdf can decode what LzwEncode
         // wrote.
         p.Object(4) = Stream("/Filter /LZWDecode", LzwEncode("BT /F1 24 Tf 50 100 Td (A) Tj ET"));
         return 4u;
       },
       "qpdf --show-object=4 --filtered-stream-data {}", "BT /F1 24 Tf 50 100 Td (A) Tj ET"},
      {"an embedded file", "1B", 1111, false,
       [](Pdf& p) {
         // The file specification comes first but refers to the stream after it, so both numbers,
         // 12 and 13, are fixed before either is added.
         const unsigned spec = p.Next(), file = spec + 1;
         p.Add("<< /Type /Filespec /F (a.txt) /EF << /F " + to_string(file) + " 0 R >> >>");
         p.Add(Stream("/Type /EmbeddedFile", "hello"));
         Replace(p, 1, "/Pages", "/Names << /EmbeddedFiles << /Names [(a.txt) " + to_string(spec) + " 0 R] >> >> /Pages");
         return file;
       },
       "pdfdetach -list {}", "1 embedded files"},
      {"an integer beyond PDF 1.4", "1B", 1121, false,
       [](Pdf& p) {
         // 3000000000 is above 2147483647, the largest value of a signed 32-bit integer.
         Replace(p, 3, "/MediaBox", "/Big 3000000000 /MediaBox");
         return 3u;
       },
       "qpdf --show-object=3 {}", "/Big 3000000000"},
      {"optional content", "1B", 1131, false,
       [](Pdf& p) {
         const unsigned group = p.Add("<< /Type /OCG /Name (Layer) >>");
         // The group is hung into the catalog, and the catalog's number is returned, not the
         // group's.
         Replace(p, 1, "/Pages", "/OCProperties << /OCGs [" + to_string(group) + " 0 R] /D << >> >> /Pages");
         return 1u;
       },
       "qpdf --show-object=1 {}", "/OCProperties"},
      {"no output intent", "1B", 221, true,
       [](Pdf& p) {
         Replace(p, 1, "/OutputIntents [8 0 R]", "");
         return 1u;
       },
       "qpdf --show-object=1 {}", "!/OutputIntents"},
      {"an unembedded font", "1B", 341, false,
       [](Pdf& p) {
         // The font has no descriptor and so nowhere to hold a program. The content below shows B
         // with it, so the font is used and not merely listed.
         const unsigned font = p.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
         Replace(p, 3, "/F1 5 0 R", "/F1 5 0 R /F2 " + to_string(font) + " 0 R");
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj /F2 12 Tf (B) Tj ET");
         return font;
       },
       "pdffonts {}", "Helvetica Type 1 WinAnsi no"},
      {"no /ToUnicode", "1A", 381, false,
       [](Pdf& p) {
         Replace(p, 5, " /ToUnicode 10 0 R", "");
         return 5u;
       },
       "pdffonts {}", "Type 3 Custom yes no no"},
      {"transparency", "1B", 41, false,
       [](Pdf& p) {
         const unsigned state = p.Add("<< /Type /ExtGState /ca 0.5 >>");
         Replace(p, 3, "/Font", "/ExtGState << /GS1 " + to_string(state) + " 0 R >> /Font");
         // The gs operator puts the state into effect before the text, so the half opacity applies
         // to something painted.
         p.Object(4) = Stream("", "/GS1 gs BT /F1 24 Tf 50 100 Td (A) Tj ET");
         return state;
       },
       "qpdf --show-object=12 {}", "/ca 0.5"},
      {"a movie annotation", "1B", 521, false,
       [](Pdf& p) { return Annotate(p, "<< /Type /Annot /Subtype /Movie /Rect [0 0 10 10] /F 4 /Movie << /F (m.mov) >> >>"); },
       "qpdf --show-object=12 {}", "/Subtype /Movie"},
      {"a hidden annotation", "1B", 5321, false,
       [](Pdf& p) { return Annotate(p, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /F 2 >>"); },
       "qpdf --show-object=12 {}", "/F 2"},
      {"an annotation without appearance", "2B", 5331, false,
       [](Pdf& p) { return Annotate(p, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /F 4 >>"); },
       "qpdf --show-object=12 {}", "!/AP"},
      {"a launch action", "1B", 611, true,
       [](Pdf& p) {
         // Annotate takes the next number, 12, so the action it points to will be 13. Adding the
         // action first would break the number in the check.
         const unsigned action = p.Next() + 1;
         Annotate(p, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /F 4 /A " + to_string(action) + " 0 R >>");
         p.Add("<< /Type /Action /S /Launch /F (program) >>");
         return action;
       },
       "qpdf --show-object=13 {}", "/S /Launch"},
      {"a page with /AA", "1B", 621, true,
       [](Pdf& p) {
         const unsigned action = p.Add("<< /S /GoTo /D [3 0 R /Fit] >>");
         Replace(p, 3, "/MediaBox", "/AA << /O " + to_string(action) + " 0 R >> /MediaBox");
         return 3u;
       },
       "qpdf --show-object=3 {}", "/AA"},
      {"no XMP", "1B", 721, true,
       [](Pdf& p) {
         // Only the catalog's reference goes; object 7 remains in the file with nothing pointing
         // to it.
         Replace(p, 1, "/Metadata 7 0 R", "");
         return 1u;
       },
       "pdfinfo -meta {}", "!xmpmeta"},
      {"XMP not well-formed", "1B", 723, true,
       [](Pdf& p) {
         // Neither element is closed, so xmllint fails and the command's fallback prints the
         // expected words.
         p.Object(7) = Stream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><a>");
         return 7u;
       },
       "pdfinfo -meta {} | xmllint --noout - >/dev/null 2>&1 || echo not well-formed", "not well-formed"},
      {"information disagreeing with XMP", "1B", 731, true,
       [](Pdf& p) {
         // Only the information dictionary changes. The XMP keeps its title, and the command
         // prints both for comparison.
         Replace(p, 6, "(Fixture)", "(Other)");
         return 6u;
       },
       "pdfinfo -meta {} | xmllint --xpath \"string(//*[local-name()='title']//*[local-name()='li'])\" -; echo; "
       "pdfinfo {} | grep Title",
       "Fixture Title: Other"},
      {"the XMP of another part", "1B", 7111, true,
       [](Pdf& p) {
         // The packet claims part 2 while the header and the rest stay as Good built them for
         // level 1.
         p.Object(7) = Stream("/Type /Metadata /Subtype /XML", Xmp(2, 'B'));
         return 7u;
       },
       "pdfinfo -meta {} | xmllint --xpath \"string(//@*[local-name()='part'])\" -", "2"},
      {"not marked", "1A", 81, false,
       [](Pdf& p) {
         // The structure tree stays in place; just the flag is turned off.
         Replace(p, 1, "/Marked true", "/Marked false");
         return 1u;
       },
       "pdfinfo {}", "Tagged: no"},
      {"a type of no standard type", "1A", 8331, false,
       [](Pdf& p) {
         // Object 13 is the structure element, which exists only at level 1A. The structure root
         // has no role map, so nothing ties Custom to a standard type.
         Replace(p, 13, "/S /P", "/S /Custom");
         return 13u;
       },
       "pdfinfo -struct {}", "Custom"},
      {"appearances asked for", "1B", 91, false,
       [](Pdf& p) {
         const unsigned form = p.Add("<< /Fields [] /NeedAppearances true >>");
         Replace(p, 1, "/Pages", "/AcroForm " + to_string(form) + " 0 R /Pages");
         return form;
       },
       "qpdf --show-object=12 {}", "/NeedAppearances true"},
      // What page content holds, read through the content reader.
      {"an operator PDF does not define", "1B", 2101, false,
       [](Pdf& p) {
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET 1 2 xyz");
         return 4u;
       },
       "pdftotext {} - 2>&1", "Unknown operator 'xyz'"},
      {"an undefined operator between BX and EX, in a second content stream", "2B", 2101, false,
       [](Pdf& p) {
         // The first stream stays valid and the unknown operator sits in the second, so a reader
         // must go through the whole /Contents array. BX and EX ask viewers to ignore unknown
         // operators between them.
         const unsigned second = p.Add(Stream("", "BX 1 2 xyz EX"));
         Replace(p, 3, "/Contents 4 0 R", "/Contents [4 0 R " + to_string(second) + " 0 R]");
         return second;
       },
       "qpdf --show-object=12 --filtered-stream-data {}", "BX 1 2 xyz EX"},
      {"graphics states nested 29 deep", "2B", 1122, false,
       [](Pdf& p) {
         std::string nested;
         // PDF's limit is 28 nested q operators, so 29 is the smallest count beyond it. The
         // matching Q operators keep the stream balanced, leaving depth as the one deviation.
         for (int i = 0; i < 29; ++i) nested += "q ";
         nested += "BT /F1 24 Tf 50 100 Td (A) Tj ET";
         for (int i = 0; i < 29; ++i) nested += " Q";
         p.Object(4) = Stream("", nested);
         return 4u;
       },
       "qpdf --show-object=4 --filtered-stream-data {}",
       "q q q q q q q q q q q q q q q q q q q q q q q q q q q q q BT"},
      {"DeviceCMYK with an RGB output profile, in a form", "1B", 233, false,
       [](Pdf& p) {
         // The page itself sets no CMYK colour; the k operator is reached only by following Do
         // into the form, whose number is returned. The output profile has three components.
         const unsigned form = p.Add(Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 0 1 k 0 0 10 10 re f"));
         Replace(p, 3, "/Font", "/XObject << /Fm1 " + to_string(form) + " 0 R >> /Font");
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET /Fm1 Do");
         return form;
       },
       "qpdf --show-object=12 --filtered-stream-data {}", "0 0 0 1 k"},
      {"an undefined operator in a Type 3 glyph", "1B", 2101, false,
       [](Pdf& p) {
         // The page content is unchanged. The operator is found only by reading the glyph
         // procedure that the font's /CharProcs names.
         p.Object(9) = Stream("", "750 0 0 0 750 750 d1 0 0 750 750 re f 7 xyz");
         return 9u;
       },
       "qpdf --show-object=9 --filtered-stream-data {}", "re f 7 xyz"},
      {"DeviceCMYK with an RGB output profile, in an annotation's appearance", "1B", 233, false,
       [](Pdf& p) {
         // The annotation becomes 12 and its appearance 13, so the reference is computed before
         // both are added.
         const unsigned appearance = p.Next() + 1;
         Annotate(p, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /F 4 /AP << /N " + to_string(appearance) +
                         " 0 R >> >>");
         p.Add(Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 0 1 K 0 0 9 9 re S"));
         return appearance;
       },
       "qpdf --show-object=13 --filtered-stream-data {}", "0 0 0 1 K"},
      {"an inline image asking for interpolation", "1B", 241, false,
       [](Pdf& p) {
         // One gray pixel of 8 bits needs just the byte 80. The space after \x80 also ends the hex
         // escape in the C++ literal.
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 /I true "
                                  "ID \x80 EI Q");
         return 4u;
       },
       "pdfimages -list {}", "image yes [inline]"},
      {"an image asking for interpolation", "1B", 241, false,
       [](Pdf& p) {
         // The same pixel as an image object; its number, 12, shows up in the pdfimages listing.
         const unsigned image = p.Add(Stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                             "/BitsPerComponent 8 /Interpolate true",
                                             "\x80"));
         Replace(p, 3, "/Font", "/XObject << /Im1 " + to_string(image) + " 0 R >> /Font");
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET q 10 0 0 10 0 0 cm /Im1 Do Q");
         return image;
       },
       "pdfimages -list {}", "image yes 12 0"},
      {"an LZW-encoded inline image", "1B", 1101, false,
       [](Pdf& p) {
         // The filter is on the image inside the content, while stream 4 itself is unfiltered. The
         // encoded pixel is the codes 256, 128 and 257 at 9 bits, padded to the four bytes 80 20
         // 20 20.
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 /F /LZW "
                                  "ID " + LzwEncode("\x80") + " EI Q");
         return 4u;
       },
       "qpdf --show-object=4 --filtered-stream-data {}", "/F /LZW ID"},
      // ICC profiles, read by lcms2.
      {"no output intent, content painting in DeviceCMYK", "1B", 221, false,
       [](Pdf& p) {
         Replace(p, 1, "/OutputIntents [8 0 R]", "");
         // The k operator makes the page paint in a device space. The last entry of the table also
         // drops the intent, but paints through an ICC profile and expects 0.
         p.Object(4) = Stream("", "0 0 0 1 k 0 0 10 10 re f BT /F1 24 Tf 50 100 Td (A) Tj ET");
         return 1u;
       },
       "qpdf --show-object=1 {}; qpdf --show-object=4 --filtered-stream-data {}", "!/OutputIntents"},
      {"an output intent of another kind only", "1B", 221, false,
       [](Pdf& p) {
         // The intent keeps its profile and only its kind changes. The catalog's number is
         // returned, not that of the edited object 8.
         Replace(p, 8, "/S /GTS_PDFA1", "/S /GTS_PDFX");
         return 1u;
       },
       "qpdf --show-object=8 {}", "/S /GTS_PDFX"},
      {"an output profile lcms2 does not read", "1B", 221, false,
       [](Pdf& p) {
         // Stream counts the shortened data, so the PDF object is sound and only the profile
         // inside it is cut off.
         p.Object(11) = Stream("/N 3", SrgbProfile().substr(0, 300));
         return 11u;
       },
       Transicc(11), "[transicc]:"},
      {"an output profile of version 4 at level 1", "1B", 221, false,
       [](Pdf& p) {
         p.Object(11) = Stream("/N 3", SrgbProfile(0));
         return 11u;
       },
       ProfileHeader(11), "004 @"},
      {"an output profile of an input device's class", "1B", 221, false,
       [](Pdf& p) {
         // The version is passed as 2.1 so that it does not stay at lcms2's version 4 and add a
         // second deviation.
         p.Object(11) = Stream("/N 3", SrgbProfile(2.1, cmsSigInputClass));
         return 11u;
       },
       ProfileHeader(11), "s c n r"},
      {"an output intent's profile that is not the PDF/A one's", "1B", 221, false,
       [](Pdf& p) {
         const unsigned intent = p.Next(), profile = intent + 1;
         p.Add("<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Other) /DestOutputProfile " +
               to_string(profile) + " 0 R >>");
         // The bytes come from the same call as object 11's; what differs is that the two intents
         // refer to separate profile objects, 11 and 13.
         p.Add(Stream("/N 3", SrgbProfile()));
         Replace(p, 1, "/OutputIntents [8 0 R]", "/OutputIntents [8 0 R " + to_string(intent) + " 0 R]");
         return profile;
       },
       "qpdf --show-object=1 {}", "/OutputIntents [ 8 0 R 12 0 R ]"},
      {"an ICCBased space whose /N is not its profile's", "1B", 232, false,
       [](Pdf& p) {
         // The profile is RGB, with three components. The content passes four operands to sc to
         // match /N, so the conflict is only between /N and the profile.
         const unsigned profile = p.Add(Stream("/N 4", SrgbProfile()));
         Replace(p, 3, "/Font", "/ColorSpace << /CS0 [/ICCBased " + to_string(profile) + " 0 R] >> /Font");
         p.Object(4) = Stream("", "/CS0 cs 0 0 0 1 sc 0 0 10 10 re f BT /F1 24 Tf 50 100 Td (A) Tj ET");
         return profile;
       },
       "qpdf --show-object=12 {}; qpdf --show-object=12 --filtered-stream-data {} | od -A n -c -j 16 -N 4",
       "/N 4 >> R G B"},
      {"an ICCBased profile lcms2 does not read", "1B", 232, false,
       [](Pdf& p) {
         // 400 bytes are more than the 128 of an ICC header, so the content is at fault, not the
         // length. The page lists the space without painting in it.
         const unsigned profile = p.Add(Stream("/N 3", std::string(400, 'x')));
         Replace(p, 3, "/Font", "/ColorSpace << /CS0 [/ICCBased " + to_string(profile) + " 0 R] >> /Font");
         return profile;
       },
       Transicc(12), "[transicc]:"},
      {"an ICCBased profile of version 4 at level 1", "1B", 232, false,
       [](Pdf& p) {
         const unsigned profile = p.Add(Stream("/N 3", SrgbProfile(0)));
         Replace(p, 3, "/Font", "/ColorSpace << /CS0 [/ICCBased " + to_string(profile) + " 0 R] >> /Font");
         return profile;
       },
       ProfileHeader(12), "004 @"},
      // Not defects: profiles of version 4 at level 2.
      {"output and ICCBased profiles of version 4 at level 2", "2B", 0, false,
       [](Pdf& p) {
         // Both kinds of profile are raised to version 4 at once, the counterpart of the two level
         // 1 entries, and 0 is returned.
         p.Object(11) = Stream("/N 3", SrgbProfile(0));
         const unsigned profile = p.Add(Stream("/N 3", SrgbProfile(0)));
         Replace(p, 3, "/Font", "/ColorSpace << /CS0 [/ICCBased " + to_string(profile) + " 0 R] >> /Font");
         return 0u;
       },
       ProfileHeader(11), "004 @"},
      // Embedded font programs, read by FreeType.
      {"an embedded TrueType font that agrees with its program", "1B", 0, false,
       [](Pdf& p) {
         AddFont(p, FontKind::TrueType);
         return 0u;
       },
       "pdffonts {}", "DejaVuSans TrueType WinAnsi yes no no"},
      {"a font file FreeType does not read", "1B", 341, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::TrueType);
         // font + 2 is the font file. The replacement text is 17 bytes long, matching its
         // /Length1.
         p.Object(font + 2) = Stream("/Length1 17", "no font at all...");
         return font;
       },
       kFtdump, "error"},
      {"widths that are not the program's advances", "1B", 361, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::TrueType);
         // The simple font's widths are one flat array, so the first closing bracket ends it. Only
         // the dictionary changes; the embedded program keeps its advances.
         ReplaceFrom(p, font, "/Widths [", "]", "/Widths [999 999]");
         return font;
       },
       "qpdf --show-object=12 {}", "/Widths [ 999 999 ]"},
      {"a non-symbolic TrueType font without a standard encoding", "1B", 371, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::TrueType);
         Replace(p, font, " /Encoding /WinAnsiEncoding", "");
         return font;
       },
       "qpdf --show-object=12 {}; qpdf --show-object=13 {}", "!/Encoding"},
      {"differences of a non-symbolic TrueType font at level 1", "1B", 371, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::TrueType);
         // Code 66 is B in WinAnsiEncoding already, so the glyph shown stays the same and the mere
         // presence of /Differences is what is tried. The 2B entry further down makes the same
         // edit and expects 0.
         Replace(p, font, "/Encoding /WinAnsiEncoding",
                 "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [66 /B] >>");
         return font;
       },
       "qpdf --show-object=12 {}", "/Differences [ 66 /B ]"},
      {"a symbolic TrueType font with one (3,0) cmap table", "1B", 0, false,
       [](Pdf& p) {
         // Flags of 4 set the symbolic bit. This entry also drops the encoding; the one after it
         // keeps it and is otherwise the same.
         AddFont(p, FontKind::TrueType, "", 4, OneSymbolCmap());
         Replace(p, 12, " /Encoding /WinAnsiEncoding", "");
         return 0u;
       },
       kFtdump, "charmaps (1) 0: symb, platform 3, encoding 0"},
      {"a symbolic TrueType font with an encoding", "1B", 372, false,
       [](Pdf& p) { return AddFont(p, FontKind::TrueType, "", 4, OneSymbolCmap()); },
       "qpdf --show-object=12 {}; qpdf --show-object=13 {}", "/Encoding /WinAnsiEncoding"},
      {"a symbolic TrueType font with five cmap tables", "1B", 373, false,
       [](Pdf& p) {
         // With no program passed, the installed font is embedded with its own cmap subtables,
         // five by the expected ftdump line.
         const unsigned font = AddFont(p, FontKind::TrueType, "", 4);
         Replace(p, font, " /Encoding /WinAnsiEncoding", "");
         return font;
       },
       kFtdump, "charmaps (5)"},
      {"differences of a non-symbolic TrueType font at level 2", "2B", 0, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::TrueType);
         Replace(p, font, "/Encoding /WinAnsiEncoding",
                 "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [66 /B] >>");
         return 0u;
       },
       "qpdf --show-object=12 {}", "/Differences [ 66 /B ]"},
      {"an embedded Type 1 font that agrees with its program", "1B", 0, false,
       [](Pdf& p) {
         AddFont(p, FontKind::Type1);
         return 0u;
       },
       "pdffonts {}", "NimbusSans-Regular Type 1 WinAnsi yes no no"},
      {"a code whose glyph the program does not hold", "1B", 351, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::Type1);
         // The page shows (AB), and B is code 66, so the missing glyph is one the text asks for.
         Replace(p, font, "/Encoding /WinAnsiEncoding", "/Encoding << /Differences [66 /nosuchglyph] >>");
         return font;
       },
       "qpdf --show-object=12 {}", "/Differences [ 66 /nosuchglyph ]"},
      {"a Type 1 subset without /CharSet", "1B", 352, false,
       [](Pdf& p) { return AddFont(p, FontKind::Type1, "ABCDEF+"); },
       "pdffonts {}", "ABCDEF+NimbusSans-Regular Type 1 WinAnsi yes yes no"},
      {"a /CharSet naming a glyph the program does not hold", "1B", 352, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::Type1, "ABCDEF+");
         // font + 1 is the descriptor. A and B cover the text shown, leaving the extra name as the
         // single mismatch.
         Replace(p, font + 1, "/StemV 80", "/StemV 80 /CharSet (/A/B/nosuchglyph)");
         return font;
       },
       "qpdf --show-object=13 {}", "/CharSet (/A/B/nosuchglyph)"},
      {"a /CharSet not naming a glyph text shows", "1B", 352, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::Type1, "ABCDEF+");
         // B is shown on the page but left out of the set.
         Replace(p, font + 1, "/StemV 80", "/StemV 80 /CharSet (/A)");
         return font;
       },
       "qpdf --show-object=13 {}", "/CharSet (/A)"},
      {"a Type 1 subset whose /CharSet names its glyphs", "1B", 0, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::Type1, "ABCDEF+");
         Replace(p, font + 1, "/StemV 80", "/StemV 80 /CharSet (/A/B/space)");
         return 0u;
       },
       "pdffonts {}", "ABCDEF+NimbusSans-Regular Type 1 WinAnsi yes yes no"},
      {"an embedded CID font that agrees with its program", "1B", 0, false,
       [](Pdf& p) {
         AddFont(p, FontKind::CidTrueType);
         return 0u;
       },
       "pdffonts {}", "DejaVuSans CID TrueType Identity-H yes no no"},
      {"CID widths that are not the program's advances", "1B", 361, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::CidTrueType);
         // The widths of a CID font are in the descendant, font + 3. Its array nests lists, so the
         // end is the first double bracket; a single one would stop after A's list. The new list
         // starts at A's CID and covers two CIDs in a row.
         ReplaceFrom(p, font + 3, "/W [", "]]", "/W [" + to_string(CidOf('A')) + " [999 999]]");
         return font;
       },
       "qpdf --show-object=15 {}", "/W [ 36 [ 999 999 ] ]"},
      {"a CID font subset without /CIDSet", "1B", 353, false,
       [](Pdf& p) { return AddFont(p, FontKind::CidTrueType, "ABCDEF+"); },
       "pdffonts {}", "ABCDEF+DejaVuSans CID TrueType Identity-H yes yes no"},
      {"a /CIDSet not marking a CID text shows", "1B", 353, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::CidTrueType, "ABCDEF+");
         // CID 0 and A are marked but B, which the text shows, is not. The set is added after the
         // four font objects and so is object 16.
         const unsigned set = p.Add(CidSet({0, CidOf('A')}));
         Replace(p, font + 1, "/StemV 80", "/StemV 80 /CIDSet " + to_string(set) + " 0 R");
         return font;
       },
       "qpdf --show-object=16 --filtered-stream-data {} | od -A n -t x1 | tr -s ' '", "80"},
      {"a /CIDSet marking a CID the program does not hold", "1B", 353, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::CidTrueType, "ABCDEF+");
         // 60000 is far beyond the 6253 glyphs the check expects of the program. It stretches the
         // set to 60000 / 8 + 1 = 7501 bytes.
         const unsigned set = p.Add(CidSet({0, CidOf('A'), CidOf('B'), 60000}));
         Replace(p, font + 1, "/StemV 80", "/StemV 80 /CIDSet " + to_string(set) + " 0 R");
         return font;
       },
       "qpdf --show-object=14 --filtered-stream-data {} > {}.font; ftdump {}.font", "glyph count: 6253"},
      {"a CID font subset whose /CIDSet marks its CIDs", "1B", 0, false,
       [](Pdf& p) {
         const unsigned font = AddFont(p, FontKind::CidTrueType, "ABCDEF+");
         // Marks the two CIDs the text shows and CID 0, with nothing beyond them.
         const unsigned set = p.Add(CidSet({0, CidOf('A'), CidOf('B')}));
         Replace(p, font + 1, "/StemV 80", "/StemV 80 /CIDSet " + to_string(set) + " 0 R");
         return 0u;
       },
       "pdffonts {}", "ABCDEF+DejaVuSans CID TrueType Identity-H yes yes no"},
      // Not a defect: the output intent is asked for only where content
      // paints in a device space.
      {"no output intent, nothing painted in a device space", "1B", 0, false,
       [](Pdf& p) {
         Replace(p, 1, "/OutputIntents [8 0 R]", "");
         // Object 11 is used again as an ordinary colour space. The content selects it before the
         // text, and since the glyph uses d1 it is painted in that colour, not in the default
         // DeviceGray.
         Replace(p, 3, "/Font", "/ColorSpace << /CS0 [/ICCBased 11 0 R] >> /Font");
         p.Object(4) = Stream("", "/CS0 cs 0 0 0 sc BT /F1 24 Tf 50 100 Td (A) Tj ET");
         return 0u;
       },
       "qpdf --show-object=1 {}", "!/OutputIntents"},
  };
  return defects;
}

}  // namespace pdfafixtures
