#include "PdfaFixtures.h"

#include <lcms2.h>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace pdfafixtures {

std::string Pdf::Bytes() const {
  std::string out = header + "\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R " + trailer + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string Stream(const std::string& entries, const std::string& data) {
  return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string LzwEncode(const std::string& data) {
  std::string out;
  unsigned long long bits = 0;
  int count = 0;
  int width = 9;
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
  auto reset = [&] {
    table.clear();
    for (unsigned c = 0; c < 256; ++c) table[std::string(1, static_cast<char>(c))] = c;
    next = 258;
    width = 9;
  };
  reset();
  emit(256);
  std::string w;
  for (char c : data) {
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
    if (next >= 4094) {
      emit(256);
      reset();
    }
    w = std::string(1, c);
  }
  if (!w.empty()) emit(table[w]);
  emit(257);
  if (count > 0) out += static_cast<char>((bits << (8 - count)) & 0xFF);
  return out;
}

std::string SrgbProfile() {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  if (!profile) throw std::runtime_error("lcms2 made no sRGB profile");
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::string bytes(size, '\0');
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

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

const char* kToUnicode =
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo << /Registry (Adobe) /Ordering "
    "(UCS) /Supplement 0 >> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def 1 begincodespacerange <00> <FF> "
    "endcodespacerange 1 beginbfchar <41> <0041> endbfchar endcmap CMapName currentdict /CMap defineresource pop end "
    "end";

}  // namespace

Pdf Good(const std::string& level) {
  const bool tagged = level == "1A";
  const int part = level[0] - '0';
  Pdf pdf;
  pdf.header = part == 1 ? "%PDF-1.4" : "%PDF-1.7";
  std::string catalog = "<< /Type /Catalog /Pages 2 0 R /Metadata 7 0 R /OutputIntents [8 0 R]";
  if (tagged) catalog += " /MarkInfo << /Marked true >> /StructTreeRoot 12 0 R";
  pdf.Add(catalog + " >>");
  pdf.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << "
                      "/F1 5 0 R >> >>") +
          (tagged ? " /StructParents 0" : "") + " >>");
  const std::string text = "BT /F1 24 Tf 50 100 Td (A) Tj ET";
  pdf.Add(Stream("", tagged ? "/P << /MCID 0 >> BDC " + text + " EMC" : text));
  pdf.Add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << "
          "/square 9 0 R >> /Encoding << /Type /Encoding /Differences [65 /square] >> /FirstChar 65 /LastChar 65 "
          "/Widths [800] /ToUnicode 10 0 R /Resources << >> >>");
  pdf.Add("<< /Title (Fixture) /Producer (VelmoraPHP tests) /CreationDate (D:20240102030405Z) >>");
  pdf.Add(Stream("/Type /Metadata /Subtype /XML", Xmp(part, level[1])));
  pdf.Add("<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) /DestOutputProfile "
          "11 0 R >>");
  pdf.Add(Stream("", "750 0 0 0 750 750 d1 0 0 750 750 re f"));
  pdf.Add(Stream("", kToUnicode));
  pdf.Add(Stream("/N 3", SrgbProfile()));
  if (tagged) {
    pdf.Add("<< /Type /StructTreeRoot /K 13 0 R /ParentTree 14 0 R /ParentTreeNextKey 1 >>");
    pdf.Add("<< /Type /StructElem /S /P /P 12 0 R /Pg 3 0 R /K 0 >>");
    pdf.Add("<< /Nums [0 [13 0 R]] >>");
  }
  pdf.trailer = "/Info 6 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> <0123456789ABCDEF0123456789ABCDEF>]";
  return pdf;
}

namespace {

// Replaces the first `from` in object `n`.
void Replace(Pdf& pdf, unsigned n, const std::string& from, const std::string& to) {
  std::string& body = pdf.Object(n);
  const std::size_t at = body.find(from);
  if (at == std::string::npos) throw std::logic_error("fixture: '" + from + "' is not in object " + std::to_string(n));
  body.replace(at, from.size(), to);
}

// Adds an annotation to the page; its number.
unsigned Annotate(Pdf& pdf, const std::string& annotation) {
  const unsigned number = pdf.Add(annotation);
  Replace(pdf, 3, "/MediaBox", "/Annots [" + std::to_string(number) + " 0 R] /MediaBox");
  return number;
}

}  // namespace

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
         p.Object(4) = Stream("/Filter /LZWDecode", LzwEncode("BT /F1 24 Tf 50 100 Td (A) Tj ET"));
         return 4u;
       },
       "qpdf --show-object=4 --filtered-stream-data {}", "BT /F1 24 Tf 50 100 Td (A) Tj ET"},
      {"an embedded file", "1B", 1111, false,
       [](Pdf& p) {
         const unsigned spec = p.Next(), file = spec + 1;
         p.Add("<< /Type /Filespec /F (a.txt) /EF << /F " + to_string(file) + " 0 R >> >>");
         p.Add(Stream("/Type /EmbeddedFile", "hello"));
         Replace(p, 1, "/Pages", "/Names << /EmbeddedFiles << /Names [(a.txt) " + to_string(spec) + " 0 R] >> >> /Pages");
         return file;
       },
       "pdfdetach -list {}", "1 embedded files"},
      {"an integer beyond PDF 1.4", "1B", 1121, false,
       [](Pdf& p) {
         Replace(p, 3, "/MediaBox", "/Big 3000000000 /MediaBox");
         return 3u;
       },
       "qpdf --show-object=3 {}", "/Big 3000000000"},
      {"optional content", "1B", 1131, false,
       [](Pdf& p) {
         const unsigned group = p.Add("<< /Type /OCG /Name (Layer) >>");
         Replace(p, 1, "/Pages", "/OCProperties << /OCGs [" + to_string(group) + " 0 R] /D << >> >> /Pages");
         return 1u;
       },
       "qpdf --show-object=1 {}", "/OCProperties"},
      {"no output intent", "1B", 221, false,
       [](Pdf& p) {
         Replace(p, 1, "/OutputIntents [8 0 R]", "");
         return 1u;
       },
       "qpdf --show-object=1 {}", "!/OutputIntents"},
      {"an unembedded font", "1B", 341, false,
       [](Pdf& p) {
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
         Replace(p, 1, "/Metadata 7 0 R", "");
         return 1u;
       },
       "pdfinfo -meta {}", "!xmpmeta"},
      {"XMP not well-formed", "1B", 723, true,
       [](Pdf& p) {
         p.Object(7) = Stream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><a>");
         return 7u;
       },
       "pdfinfo -meta {} | xmllint --noout - >/dev/null 2>&1 || echo not well-formed", "not well-formed"},
      {"information disagreeing with XMP", "1B", 731, true,
       [](Pdf& p) {
         Replace(p, 6, "(Fixture)", "(Other)");
         return 6u;
       },
       "pdfinfo -meta {} | xmllint --xpath \"string(//*[local-name()='title']//*[local-name()='li'])\" -; echo; "
       "pdfinfo {} | grep Title",
       "Fixture Title: Other"},
      {"the XMP of another part", "1B", 7111, true,
       [](Pdf& p) {
         p.Object(7) = Stream("/Type /Metadata /Subtype /XML", Xmp(2, 'B'));
         return 7u;
       },
       "pdfinfo -meta {} | xmllint --xpath \"string(//@*[local-name()='part'])\" -", "2"},
      {"not marked", "1A", 81, false,
       [](Pdf& p) {
         Replace(p, 1, "/Marked true", "/Marked false");
         return 1u;
       },
       "pdfinfo {}", "Tagged: no"},
      {"a type of no standard type", "1A", 8331, false,
       [](Pdf& p) {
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
         const unsigned second = p.Add(Stream("", "BX 1 2 xyz EX"));
         Replace(p, 3, "/Contents 4 0 R", "/Contents [4 0 R " + to_string(second) + " 0 R]");
         return second;
       },
       "qpdf --show-object=12 --filtered-stream-data {}", "BX 1 2 xyz EX"},
      {"graphics states nested 29 deep", "2B", 1122, false,
       [](Pdf& p) {
         std::string nested;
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
         const unsigned form = p.Add(Stream("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 0 1 k 0 0 10 10 re f"));
         Replace(p, 3, "/Font", "/XObject << /Fm1 " + to_string(form) + " 0 R >> /Font");
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET /Fm1 Do");
         return form;
       },
       "qpdf --show-object=12 --filtered-stream-data {}", "0 0 0 1 k"},
      {"an undefined operator in a Type 3 glyph", "1B", 2101, false,
       [](Pdf& p) {
         p.Object(9) = Stream("", "750 0 0 0 750 750 d1 0 0 750 750 re f 7 xyz");
         return 9u;
       },
       "qpdf --show-object=9 --filtered-stream-data {}", "re f 7 xyz"},
      {"DeviceCMYK with an RGB output profile, in an annotation's appearance", "1B", 233, false,
       [](Pdf& p) {
         const unsigned appearance = p.Next() + 1;
         Annotate(p, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /F 4 /AP << /N " + to_string(appearance) +
                         " 0 R >> >>");
         p.Add(Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 0 1 K 0 0 9 9 re S"));
         return appearance;
       },
       "qpdf --show-object=13 --filtered-stream-data {}", "0 0 0 1 K"},
      {"an inline image asking for interpolation", "1B", 241, false,
       [](Pdf& p) {
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 /I true "
                                  "ID \x80 EI Q");
         return 4u;
       },
       "pdfimages -list {}", "image yes [inline]"},
      {"an image asking for interpolation", "1B", 241, false,
       [](Pdf& p) {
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
         p.Object(4) = Stream("", "BT /F1 24 Tf 50 100 Td (A) Tj ET q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 /F /LZW "
                                  "ID " + LzwEncode("\x80") + " EI Q");
         return 4u;
       },
       "qpdf --show-object=4 --filtered-stream-data {}", "/F /LZW ID"},
      // Not a defect: the output intent is asked for only where content
      // paints in a device space.
      {"no output intent, nothing painted in a device space", "1B", 0, false,
       [](Pdf& p) {
         Replace(p, 1, "/OutputIntents [8 0 R]", "");
         Replace(p, 3, "/Font", "/ColorSpace << /CS0 [/ICCBased 11 0 R] >> /Font");
         p.Object(4) = Stream("", "/CS0 cs 0 0 0 sc BT /F1 24 Tf 50 100 Td (A) Tj ET");
         return 0u;
       },
       "qpdf --show-object=1 {}", "!/OutputIntents"},
  };
  return defects;
}

}  // namespace pdfafixtures
