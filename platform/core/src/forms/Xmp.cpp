// XMP metadata read through expat and written anew (Pdfa.h), and the
// information dictionary's entries in XMP's terms.
#include <expat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Call.h"
#include "Dates.h"
#include "DocViews.h"
#include "Pdfa.h"
#include "Text.h"

namespace qvx::pdfa {
namespace {

// XML 1.0 does not allow this character in a document, so it cannot be mistaken for a part of the
// namespace or the local name.
constexpr char kSeparator = '\x01';  // between a namespace and a local name

// Keyed by namespace, so the prefixes a packet picks for itself do not matter: a title in the
// Dublin Core namespace comes out as "dc:title" even when the packet binds that namespace to
// another prefix.
const std::map<std::string, std::string>& Prefixes() {
  static const std::map<std::string, std::string> prefixes{
      {"http://purl.org/dc/elements/1.1/", "dc"},
      {"http://ns.adobe.com/pdf/1.3/", "pdf"},
      {"http://ns.adobe.com/xap/1.0/", "xmp"},
      {"http://www.aiim.org/pdfa/ns/id/", "pdfaid"},
  };
  return prefixes;
}
constexpr const char* kRdf = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";

// Takes names in the form ShortName gives. The empty string it returns for a foreign or missing
// namespace matches no entry, so callers need no check of their own.
bool Wanted(const std::string& name) {
  static const char* const wanted[] = {"dc:title",      "dc:creator",    "dc:description",
                                       "pdf:Keywords",  "pdf:Producer",  "xmp:CreatorTool",
                                       "xmp:CreateDate", "xmp:ModifyDate", "pdfaid:part",
                                       "pdfaid:conformance"};
  for (const char* w : wanted)
    if (name == w) return true;
  return false;
}

// "prefix:local" for a namespaced name of one of the known schemas; "rdf:"
// names for RDF's own; empty otherwise.
std::string ShortName(const char* expanded) {
  const char* cut = std::strchr(expanded, kSeparator);
  // The parser adds the separator only to names that have a namespace; a plain attribute name has
  // none and ends here.
  if (!cut) return {};
  const std::string uri(expanded, cut);
  if (uri == kRdf) return std::string("rdf:") + (cut + 1);
  auto found = Prefixes().find(uri);
  return found == Prefixes().end() ? std::string() : found->second + ":" + (cut + 1);
}

// State the expat callbacks share during one parse. At most one property is open at a time;
// property_depth and li_depth are -1 while nothing is open, and depth counts the open elements,
// the root being 1.
struct Reader {
  XML_Parser parser = nullptr;
  bool refused = false;
  std::map<std::string, std::string> properties;
  // The property being read (its element's depth), and the text gathered:
  // its own text, or that of its first rdf:li.
  std::string property;
  int property_depth = -1;
  int depth = 0;
  int li_depth = -1;
  // Set once the first rdf:li has closed, so that later items and the white space around them
  // neither replace nor extend the value.
  bool li_done = false;
  std::string text;

  // emplace leaves an existing entry alone, so the first value met for a name wins over later
  // repeats, whether it came from an attribute or an element.
  void Keep(const std::string& name, std::string value) { properties.emplace(name, std::move(value)); }
};

void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& r = *static_cast<Reader*>(data);
  // Raised before anything else and lowered last in End, so both callbacks see the same depth for
  // the same element.
  ++r.depth;
  const std::string element = ShortName(name);
  // Inside an open property the first rdf:li alone matters. Other elements, even ones with a
  // wanted name, start no property of their own.
  if (r.property_depth >= 0) {
    if (element == "rdf:li" && r.li_depth < 0 && !r.li_done) {
      r.li_depth = r.depth;
      // Drops what was gathered between the property's start tag and this item, usually the
      // indentation around rdf:Alt or rdf:Seq.
      r.text.clear();
    }
    return;
  }
  if (element == "rdf:Description") {
    // XMP's short form gives simple properties as attributes of rdf:Description. Expat passes
    // names and values in turn and ends the list with a null name, hence the step of two.
    for (const XML_Char** a = attributes; *a; a += 2) {
      const std::string attribute = ShortName(a[0]);
      if (Wanted(attribute)) r.Keep(attribute, a[1]);
    }
    return;
  }
  if (Wanted(element)) {
    r.property = element;
    r.property_depth = r.depth;
    r.li_depth = -1;
    r.li_done = false;
    r.text.clear();
  }
}

// Closes whatever Start opened at this depth. For a title in rdf:Alt with the property at depth 4,
// the item is at depth 6: its end tag keeps the text, and the end tag at depth 4 then finds
// li_done set and only closes the property.
void XMLCALL End(void* data, const XML_Char*) {
  auto& r = *static_cast<Reader*>(data);
  if (r.li_depth == r.depth) {
    r.Keep(r.property, r.text);
    r.li_depth = -1;
    r.li_done = true;
  } else if (r.property_depth == r.depth) {
    // Without any rdf:li the property's direct text is its value, as in a plain pdf:Producer
    // element.
    if (!r.li_done) r.Keep(r.property, r.text);
    r.property_depth = -1;
  }
  --r.depth;
}

// Expat may deliver one run of text in several calls, and s has no terminating null, so pieces are
// appended by length. The depth must match exactly, which leaves out text of elements nested in
// the item or the property.
void XMLCALL Characters(void* data, const XML_Char* s, int length) {
  auto& r = *static_cast<Reader*>(data);
  const bool in_li = r.li_depth >= 0 && r.depth == r.li_depth;
  const bool in_property = r.property_depth >= 0 && r.depth == r.property_depth && r.li_depth < 0 && !r.li_done;
  if (in_li || in_property) r.text.append(s, static_cast<std::size_t>(length));
}

// A document type declaration is refused: without one no entity can be
// declared, so nothing is ever expanded and no outside file is asked for.
void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& r = *static_cast<Reader*>(data);
  r.refused = true;
  // XML_FALSE makes the stop final: XML_Parse then returns an error and the loop in ReadXmp ends.
  XML_StopParser(r.parser, XML_FALSE);
}

// An error status from this handler makes expat fail the whole parse, so a reference to an
// external entity can never pass as empty text.
int XMLCALL ExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  return XML_STATUS_ERROR;
}

// Works byte by byte on UTF-8. The characters replaced are all ASCII, so a multi-byte sequence is
// never split, and the quote is covered too, which makes the result fit for attribute values.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // The cast matters where char is signed: bytes of 0x80 and up would be negative there, fall
      // below 0x20 and be dropped, losing every non-ASCII letter.
      default:
        // Control characters XML 1.0 does not allow are left out.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

// A PDF date string as ISO 8601, or "" when it is no date.
std::string IsoDate(const std::string& pdf) {
  QVX_date date{};
  try {
    // ParseDate reports a bad string by throwing Failure; it is turned into an empty string here,
    // which WriteXmp leaves out.
    ParseDate(pdf, date);
  } catch (const Failure&) {
    return {};
  }
  char out[64];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                date.minute, date.second);
  std::string iso = out;
  // A date without a zone gets no suffix, so the result does not claim UTC. A sign of '-' with 5
  // hours and 0 minutes gives "-05:00".
  if (date.UT == 'Z') {
    iso += "Z";
  } else if (date.UT == '+' || date.UT == '-') {
    std::snprintf(out, sizeof out, "%c%02d:%02d", date.UT, date.UT_hour, date.UT_minutes);
    iso += out;
  }
  return iso;
}

// Seconds since 1970 of an ISO 8601 date (missing parts: their least;
// missing zone: UTC); false when it is none.
bool Instant(const std::string& iso, long long& seconds) {
  int year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0, zone = 0;
  const char* p = iso.c_str();
  // Reads exactly count digits and moves p only on success. The string's terminating null is no
  // digit, so the loop stops there and never reads past the end.
  auto digits = [&](int count, int& into) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      if (p[i] < '0' || p[i] > '9') return false;
      value = value * 10 + (p[i] - '0');
    }
    into = value;
    p += count;
    return true;
  };
  if (!digits(4, year)) return false;
  // Month and day may be absent, but a '-' promises two digits after it. The comma steps over the
  // '-' before they are read, so "2024" and "2024-03" pass and "2024-" fails.
  if (*p == '-' && (++p, !digits(2, month))) return false;
  if (*p == '-' && (++p, !digits(2, day))) return false;
  if (*p == 'T') {
    ++p;
    if (!digits(2, hour) || *p++ != ':' || !digits(2, minute)) return false;
    if (*p == ':') {
      ++p;
      if (!digits(2, second)) return false;
      // Fractions of a second are skipped, so two times that differ only there count as the same
      // instant.
      if (*p == '.')
        while (*++p >= '0' && *p <= '9') {
        }
    }
    if (*p == 'Z') {
      ++p;
    } else if (*p == '+' || *p == '-') {
      const int sign = *p++ == '-' ? -1 : 1;
      int zh = 0, zm = 0;
      if (!digits(2, zh) || *p++ != ':' || !digits(2, zm)) return false;
      // Minutes east of UTC. They are subtracted at the end: 12:00 at +02:00 has zone 120 and
      // becomes 10:00 UTC.
      zone = sign * (zh * 60 + zm);
    }
  }
  // Anything left after the parts read makes the string no date. Second 60 is let through for leap
  // seconds and counts as the first second of the next minute.
  if (*p != '\0' || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return false;
  // Days from civil (proleptic Gregorian).
  const int y = year - (month <= 2 ? 1 : 0);
  // Years are counted from March, which puts the leap day last, and grouped in eras of 400 years
  // or 146097 days. 1970-01-01 has y 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 is 0. The 399 makes the division round down for a negative y.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
  seconds = days * 86400 + hour * 3600 + minute * 60 + second - zone * 60;
  return true;
}

}  // namespace

// All or nothing: on any parse error, or a refused document type, the properties gathered so far
// are dropped and well_formed is false.
Xmp ReadXmp(const std::string& bytes) {
  Xmp xmp;
  Reader reader;
  XML_Parser parser = XML_ParserCreateNS(nullptr, kSeparator);
  if (!parser) throw std::bad_alloc();
  // Doctype needs the parser itself to stop it, and receives only the Reader as its user data.
  reader.parser = parser;
  XML_SetUserData(parser, &reader);
  XML_SetElementHandler(parser, Start, End);
  XML_SetCharacterDataHandler(parser, Characters);
  XML_SetStartDoctypeDeclHandler(parser, Doctype);
  XML_SetExternalEntityRefHandler(parser, ExternalEntity);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
  bool ok = true;
  // In chunks: a length the parser takes as an int.
  constexpr std::size_t kChunk = 1 << 20;
  // The <= lets empty input through once, so that expat sees a final call and reports that there
  // is no root element. Input of 2.5 MiB takes three calls, with only the third marked last.
  for (std::size_t at = 0; ok && at <= bytes.size(); at += kChunk) {
    const std::size_t size = std::min(kChunk, bytes.size() - at);
    const bool last = at + size >= bytes.size();
    ok = XML_Parse(parser, bytes.data() + at, static_cast<int>(size), last ? 1 : 0) == XML_STATUS_OK;
    if (last) break;
  }
  XML_ParserFree(parser);
  xmp.well_formed = ok && !reader.refused;
  if (xmp.well_formed) xmp.properties = std::move(reader.properties);
  return xmp;
}

// Part and conformance come from level alone; pdfaid entries in properties are not looked at.
// Other properties are written only when present, and their values must be UTF-8 and not yet
// escaped.
std::string WriteXmp(Level level, const std::map<std::string, std::string>& properties) {
  auto value = [&](const char* key) -> const std::string* {
    auto found = properties.find(key);
    return found == properties.end() ? nullptr : &found->second;
  };
  // The begin attribute holds the UTF-8 byte order mark, by which a scanner can tell the packet's
  // encoding.
  std::string out =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
  out += "   <pdfaid:part>" + std::to_string(level.part) + "</pdfaid:part>\n";
  out += std::string("   <pdfaid:conformance>") + level.conformance + "</pdfaid:conformance>\n";
  out += "  </rdf:Description>\n";
  out += "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n";
  out += "   <dc:format>application/pdf</dc:format>\n";
  if (auto* v = value("dc:title"))
    out += "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + Escaped(*v) + "</rdf:li></rdf:Alt></dc:title>\n";
  // XMP defines dc:creator as an ordered list, while title and description are language
  // alternatives. The whole author string goes in as one item, which ReadXmp takes back as the
  // first rdf:li.
  if (auto* v = value("dc:creator"))
    out += "   <dc:creator><rdf:Seq><rdf:li>" + Escaped(*v) + "</rdf:li></rdf:Seq></dc:creator>\n";
  if (auto* v = value("dc:description"))
    out += "   <dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + Escaped(*v) +
           "</rdf:li></rdf:Alt></dc:description>\n";
  out += "  </rdf:Description>\n";
  out += "  <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n";
  if (auto* v = value("pdf:Keywords")) out += "   <pdf:Keywords>" + Escaped(*v) + "</pdf:Keywords>\n";
  if (auto* v = value("pdf:Producer")) out += "   <pdf:Producer>" + Escaped(*v) + "</pdf:Producer>\n";
  out += "  </rdf:Description>\n";
  out += "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
  if (auto* v = value("xmp:CreatorTool")) out += "   <xmp:CreatorTool>" + Escaped(*v) + "</xmp:CreatorTool>\n";
  // Dates are also skipped when empty, since InfoProperties stores "" for a date it could not
  // read; an empty text property is still written.
  if (auto* v = value("xmp:CreateDate"); v && !v->empty()) out += "   <xmp:CreateDate>" + Escaped(*v) + "</xmp:CreateDate>\n";
  if (auto* v = value("xmp:ModifyDate"); v && !v->empty()) out += "   <xmp:ModifyDate>" + Escaped(*v) + "</xmp:ModifyDate>\n";
  out += "  </rdf:Description>\n";
  out += " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return out;
}

// Entries that are missing or are not strings are left out. Texts are converted to UTF-8, while
// dates go to IsoDate as raw bytes.
std::map<std::string, std::string> InfoProperties(Document& doc) {
  std::map<std::string, std::string> properties;
  Node* info = DictEntry(doc.Trailer(), "Info");
  if (!info) return properties;
  static const std::pair<const char*, const char*> texts[] = {
      {"Title", "dc:title"},        {"Author", "dc:creator"},   {"Subject", "dc:description"},
      {"Keywords", "pdf:Keywords"}, {"Creator", "xmp:CreatorTool"}, {"Producer", "pdf:Producer"},
  };
  for (const auto& [key, property] : texts) {
    Node* value = EntryOf(*info, key);
    if (value && value->type == NodeType::String) properties[property] = text::ToUtf8(TextOf(value));
  }
  static const std::pair<const char*, const char*> dates[] = {{"CreationDate", "xmp:CreateDate"},
                                                              {"ModDate", "xmp:ModifyDate"}};
  for (const auto& [key, property] : dates) {
    Node* value = EntryOf(*info, key);
    if (value && value->type == NodeType::String) properties[property] = IsoDate(value->bytes);
  }
  return properties;
}

// Compares instants, not spelling: 12:00:00+02:00 and 10:00:00Z on the same day are equal. If
// either string is no date the answer is false, even for two equal strings.
bool SameDate(const std::string& a, const std::string& b) {
  long long x = 0, y = 0;
  return Instant(a, x) && Instant(b, y) && x == y;
}

}  // namespace qvx::pdfa
