// The writer: documents saved under their own object numbers, in full (a
// cross-reference table, or a cross-reference stream with object streams)
// or as an update appended to the file the document stands on.
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "Call.h"
#include "Document.h"
#include "Security.h"
#include "Syntax.h"

namespace qvx {
namespace {

constexpr std::uint32_t kIncremental = 1, kRemoveUnused = 2, kHexStrings = 4, kOmitXref = 8, kLinearized = 16,
                        kCompatibility = 32;
constexpr std::size_t kObjectsPerStream = 100;

// Every whole number up to 2^53 in magnitude is exact in a double.
constexpr double kLargestExactWhole = 9007199254740992.0;

}  // namespace

// A whole number as an integer, since readers take a real where PDF wants an
// integer (/Count, /Length, flags) as 0; -0 as 0. Any other number as the
// shortest decimal that reads back equal, without exponent. An integer read
// from a file stays one beyond 2^53.
void AppendNumber(std::string& out, double value, bool integer) {
  if (!std::isfinite(value)) {
    out += '0';
    return;
  }
  char text[512];
  const double magnitude = std::fabs(value);
  if (value == std::trunc(value) && (magnitude <= kLargestExactWhole || (integer && magnitude < 9.2e18))) {
    const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
    out.append(text, end);
    return;
  }
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) {
    const int n = std::snprintf(text, sizeof text, "%.6f", value);
    end = text + std::max(0, std::min(n, static_cast<int>(sizeof text) - 1));
  }
  out.append(text, end);
  // A whole number past 2^53 stays a real when read again (as an integer it
  // would overflow a reader's).
  if (std::find(text, end, '.') == end) out += ".0";
}

namespace {

// Thrown by AppendName for a name holding a zero byte, which no PDF name may
// hold (a reader takes #00 for no byte at all); the caller names the object.
struct ZeroByteName {
  std::string written;  // the name as it would be written, the zero byte as #00
};

// A name in written form; one holding a zero byte throws ZeroByteName.
void AppendName(std::string& out, std::string_view name) {
  if (name.find('\0') != std::string_view::npos) {
    std::string written;
    AppendWrittenName(written, name);
    throw ZeroByteName{std::move(written)};
  }
  AppendWrittenName(out, name);
}

// The failure of a save or a write that met a name holding a zero byte in
// `where` ("object 4 0", "the trailer").
[[noreturn]] void Unwritable(const ZeroByteName& name, const std::string& where) {
  throw Failure{where + " holds the name " + name.written +
                ", which cannot be written: a PDF name cannot hold a zero byte"};
}

std::string ObjectLabel(std::uint32_t number, std::uint16_t generation) {
  return "object " + std::to_string(number) + " " + std::to_string(generation);
}

}  // namespace

void AppendString(std::string& out, const std::string& bytes, bool hex_form) {
  static const char* hex = "0123456789ABCDEF";
  if (hex_form) {
    out += '<';
    for (unsigned char c : bytes) {
      out += hex[c >> 4];
      out += hex[c & 15];
    }
    out += '>';
    return;
  }
  out += '(';
  for (unsigned char c : bytes) {
    switch (c) {
      case '(':
      case ')':
      case '\\':
        out += '\\';
        out += static_cast<char>(c);
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char code[5];
          std::snprintf(code, sizeof code, "\\%03o", c);
          out += code;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += ')';
}

namespace {

// One step of the serialiser: a node to write, a key name, or fixed text.
struct Step {
  const Node* node = nullptr;
  const std::string* key = nullptr;
  const char* text = nullptr;
};

// Writes `top` without recursion, so the nesting depth of what scripts
// build never becomes the depth of the call stack. `skip_length` leaves out
// a stream dictionary's /Length, which the caller writes itself. Strings are
// encrypted with `cipher` when there is one.
void Serialise(const Node& top, std::string& out, bool hex, bool skip_length, const ObjectCipher* cipher = nullptr) {
  std::vector<Step> pending{{&top, nullptr, nullptr}};
  bool first = true;
  while (!pending.empty()) {
    Step step = pending.back();
    pending.pop_back();
    if (step.text) {
      out += step.text;
      continue;
    }
    if (step.key) {
      AppendName(out, *step.key);
      continue;
    }
    const Node& node = *step.node;
    const bool is_top = first;
    first = false;
    switch (node.type) {
      case NodeType::Null:
        out += "null";
        break;
      case NodeType::Bool:
        out += node.boolean ? "true" : "false";
        break;
      case NodeType::Number:
        AppendNumber(out, node.value, node.integer);
        break;
      case NodeType::Name:
        AppendName(out, node.bytes);
        break;
      case NodeType::String:
        AppendString(out, cipher ? cipher->String(node.bytes) : node.bytes, hex);
        break;
      case NodeType::Reference:
        out += std::to_string(node.ref_number);
        out += ' ';
        out += std::to_string(node.ref_generation);
        out += " R";
        break;
      case NodeType::Array:
        out += '[';
        pending.push_back({nullptr, nullptr, "]"});
        for (auto it = node.items.rbegin(); it != node.items.rend(); ++it) {
          pending.push_back({it->get(), nullptr, nullptr});
          if (it + 1 != node.items.rend()) pending.push_back({nullptr, nullptr, " "});
        }
        break;
      case NodeType::Dict:
      case NodeType::Stream:
        out += "<<";
        pending.push_back({nullptr, nullptr, ">>"});
        for (auto it = node.entries.rbegin(); it != node.entries.rend(); ++it) {
          if (is_top && skip_length && it->first == "Length") continue;
          pending.push_back({it->second.value.get(), nullptr, nullptr});
          pending.push_back({nullptr, nullptr, " "});
          pending.push_back({nullptr, &it->first, nullptr});
        }
        break;
    }
  }
}

// The trailer's entries, without the keys of `skip`.
void AppendTrailerEntries(std::string& out, const Node& trailer, bool hex,
                          std::initializer_list<std::string_view> skip) {
  try {
    for (const auto& [key, entry] : trailer.entries) {
      if (std::find(skip.begin(), skip.end(), std::string_view(key)) != skip.end()) continue;
      AppendName(out, key);
      out += ' ';
      Serialise(*entry.value, out, hex, false);
    }
  } catch (const ZeroByteName& name) {
    Unwritable(name, "the trailer");
  }
}

// "n g obj ... endobj", the object's offset recorded; its strings and
// stream data encrypted with `cipher` when there is one.
void AppendIndirect(std::string& out, std::uint32_t number, std::uint16_t generation, const Node& node, bool hex,
                    const std::optional<ObjectCipher>& cipher = std::nullopt) {
  const ObjectCipher* with = cipher ? &*cipher : nullptr;
  out += std::to_string(number);
  out += ' ';
  out += std::to_string(generation);
  out += " obj\n";
  try {
    if (node.type == NodeType::Stream) {
      Serialise(node, out, hex, true, with);
      out.pop_back();  // ">>"
      out.pop_back();
      const std::string encrypted = with ? with->Stream(node) : std::string();
      const std::string& data = with ? encrypted : node.bytes;
      out += "/Length ";
      out += std::to_string(data.size());
      out += ">>\nstream\n";
      out += data;
      out += "\nendstream";
    } else {
      Serialise(node, out, hex, false, with);
    }
  } catch (const ZeroByteName& name) {
    Unwritable(name, ObjectLabel(number, generation));
  }
  out += "\nendobj\n";
}

std::string Deflate(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw Failure{"compression failed"};
  out.resize(size);
  return out;
}

// The minor version of a "%PDF-1.x" header; 0 for any other header.
int MinorVersion(const std::string& header) {
  if (header.size() < 8 || header.compare(0, 7, "%PDF-1.") != 0) return 0;
  return header[7] >= '0' && header[7] <= '9' ? header[7] - '0' : 0;
}

// One entry of a cross-reference section being written.
struct Row {
  std::uint32_t number;
  int type;             // 0 free, 1 in the file, 2 in an object stream
  std::uint64_t field;  // next free / offset / object stream
  std::uint32_t third;  // generation / index in the object stream
};

void AppendTableRow(std::string& out, const Row& row) {
  char line[32];
  std::snprintf(line, sizeof line, "%010llu %05u %c\r\n", static_cast<unsigned long long>(row.field),
                row.third & 0xFFFF, row.type == 0 ? 'f' : 'n');
  out += line;
}

int Width(std::uint64_t value) {
  int width = 1;
  while (width < 8 && (value >> (8 * width)) != 0) ++width;
  return width;
}

void AppendBig(std::string& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Consecutive runs of rows, for /Index and table subsections.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Runs(const std::vector<Row>& rows) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
  for (const Row& row : rows) {
    if (!runs.empty() && runs.back().first + runs.back().second == row.number)
      ++runs.back().second;
    else
      runs.push_back({row.number, 1});
  }
  return runs;
}

// A cross-reference stream (its own row is among `rows`) at the end of `out`.
void AppendXrefStream(std::string& out, std::uint32_t number, std::vector<Row> rows, const Node& trailer,
                      std::uint32_t size, const std::string& prev, bool hex) {
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.number < b.number; });
  std::uint64_t largest = 0;
  for (const Row& row : rows) largest = std::max(largest, row.field);
  const int w2 = Width(largest);
  std::string data;
  for (const Row& row : rows) {
    data += static_cast<char>(row.type);
    AppendBig(data, row.field, w2);
    AppendBig(data, row.third, 2);
  }
  const std::string packed = Deflate(data);
  out += std::to_string(number) + " 0 obj\n<</Type/XRef/Size " + std::to_string(size) + "/W[1 " +
         std::to_string(w2) + " 2]/Index[";
  bool first = true;
  for (const auto& [start, count] : Runs(rows)) {
    if (!first) out += ' ';
    first = false;
    out += std::to_string(start) + " " + std::to_string(count);
  }
  out += "]";
  out += prev;
  AppendTrailerEntries(out, trailer, hex,
                       {"Size", "Prev", "XRefStm", "Type", "W", "Index", "Length", "Filter", "DecodeParms"});
  out += "/Filter/FlateDecode/Length " + std::to_string(packed.size()) + ">>\nstream\n";
  out += packed;
  out += "\nendstream\nendobj\n";
}

void AppendTrailer(std::string& out, const Node& trailer, std::uint32_t size, const std::string& prev, bool hex) {
  out += "trailer\n<</Size " + std::to_string(size);
  out += prev;
  AppendTrailerEntries(out, trailer, hex, {"Size", "Prev", "XRefStm"});
  out += ">>\n";
}

void AppendStartXref(std::string& out, std::uint64_t offset) {
  out += "startxref\n" + std::to_string(offset) + "\n%%EOF\n";
}

std::uint16_t NextGeneration(std::uint16_t generation) { return generation < 0xFFFF ? generation + 1 : generation; }

// The objects reachable from the trailer, by number (reading what is not read yet).
std::vector<bool> Reachable(Document& doc) {
  std::vector<bool> seen(doc.TableSize(), false);
  std::vector<const Node*> pending{&doc.Trailer()};
  while (!pending.empty()) {
    const Node* node = pending.back();
    pending.pop_back();
    if (node->type == NodeType::Reference) {
      const std::uint32_t n = node->ref_number;
      const TableEntry* entry = doc.EntryOf(n);
      if (!entry || n >= seen.size() || seen[n] || entry->free || entry->generation != node->ref_generation) continue;
      doc.EnsureLoaded(n);
      entry = doc.EntryOf(n);
      if (!entry || entry->free || !entry->object) continue;
      seen[n] = true;
      pending.push_back(entry->object.get());
      continue;
    }
    for (const auto& item : node->items) pending.push_back(item.get());
    for (const auto& [key, entry] : node->entries) pending.push_back(entry.value.get());
  }
  return seen;
}

bool Live(const TableEntry* entry) { return entry && !entry->free; }

// The indirect object a node is part of ("object 4 0"), or "the object" for
// a direct one of its own.
std::string Label(const Node& node) {
  const Node* top = &node;
  while (top->parent) top = top->parent;
  const TableEntry* entry = top->number ? top->store->EntryOf(top->number) : nullptr;
  return entry && entry->object.get() == top ? ObjectLabel(top->number, entry->generation) : "the object";
}

}  // namespace

void AppendWrittenName(std::string& out, std::string_view name) {
  static const char* hex = "0123456789ABCDEF";
  out += '/';
  for (unsigned char c : name) {
    if (c < 0x21 || c > 0x7E || std::strchr("()<>[]{}/%#", c)) {
      out += '#';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
}

void WriteObject(const Node& node, std::string& out, bool hex_strings) {
  try {
    Serialise(node, out, hex_strings, false);
  } catch (const ZeroByteName& name) {
    Unwritable(name, Label(node));
  }
}

void WriteStandalone(const Node& node, std::string& out) {
  try {
    if (node.type != NodeType::Stream) {
      Serialise(node, out, false, false);
      return;
    }
    Serialise(node, out, false, true);
  } catch (const ZeroByteName& name) {
    Unwritable(name, Label(node));
  }
  out.resize(out.size() - 2);  // ">>"
  out += "/Length " + std::to_string(node.bytes.size()) + ">>\nstream\n";
  out += node.bytes;
  out += "\nendstream";
}

// Signs a signature dictionary written at `at` in `out` (the whole file):
// its /ByteRange placeholder becomes the ranges around its /Contents, whose
// placeholder then takes the signature of those ranges in hex.
void SignWritten(Document& doc, std::string& out, std::size_t at, std::uint32_t number, QVX_SignatureHandlerId id) {
  const std::string label = ObjectLabel(number, 0);
  const std::size_t end = out.find("\nendobj\n", at);
  const std::size_t range = out.find("/ByteRange [", at);
  const std::size_t contents = out.find("/Contents <", at);
  if (end == std::string::npos || range > end || contents > end)
    throw Failure{"the signature dictionary " + label + " lost its /ByteRange or /Contents before the save"};
  const std::size_t numbers = range + 12, close = out.find(']', numbers);
  const std::size_t open = contents + 10, shut = out.find('>', open);
  if (close > end || shut > end) throw Failure{"the signature dictionary " + label + " is no longer signable"};
  const std::size_t after = shut + 1;
  std::string ranges = "0 " + std::to_string(open) + " " + std::to_string(after) + " " +
                       std::to_string(out.size() - after);
  if (ranges.size() > close - numbers)
    throw Failure{"the /ByteRange of the signature dictionary " + label + " has no room for its ranges"};
  ranges.resize(close - numbers, ' ');
  out.replace(numbers, ranges.size(), ranges);
  const std::string signature = SignThrough(doc, id, {std::string_view(out).substr(0, open),
                                                      std::string_view(out).substr(after)});
  const std::size_t room = (shut - open - 1) / 2;
  if (signature.size() > room)
    throw Failure{"the signature (" + std::to_string(signature.size()) + " bytes) is longer than its place in " +
                  label + " (" + std::to_string(room) + " bytes)"};
  static const char* kHex = "0123456789ABCDEF";
  for (std::size_t i = 0; i < signature.size(); ++i) {
    const auto byte = static_cast<unsigned char>(signature[i]);
    out[open + 1 + 2 * i] = kHex[byte >> 4];
    out[open + 2 + 2 * i] = kHex[byte & 15];
  }
}

PreparedSave PrepareSave(Document& doc, std::uint32_t flags, const char* header) {
  doc.Trailer();  // refused while locked for want of a password
  const bool incremental = flags & kIncremental, hex = flags & kHexStrings, omit = flags & kOmitXref,
             linearize = flags & kLinearized;
  if (incremental && linearize) throw Failure{"a linearized save is always a full save; it cannot be incremental"};
  if (incremental && SecurityChanged(doc)) throw Failure{"the document's security changed; save it in full first"};
  if (incremental && (omit || doc.full_save_required || !doc.base))
    throw Failure{omit ? "an incremental save needs a cross-reference section" :
                  doc.base ? "the document needs a full save first (its file was repaired, saved linearized or "
                             "saved without cross-reference section)" :
                             "the document has no file to append to; save it in full first"};
  // Every page an indirect object of its own, listed once.
  PreparePagesForSave(doc);
  PrepareFontsForSave(doc);
  // ---- security: what this save encrypts, and the trailer it writes ----
  SaveSecurity security = PlanSaveSecurity(doc, incremental, static_cast<std::uint32_t>(doc.TableSize()));
  const Node& trailer = security.trailer ? *security.trailer : doc.Trailer();
  // ---- end of security ----
  const std::string head = header && *header ? std::string(header) : doc.header;
  // ---- the signature dictionaries this save signs ----
  std::set<std::uint32_t> signing;
  if (doc.security)
    for (const auto& [n, id] : doc.security->pending_signatures)
      if (Live(doc.EntryOf(n))) signing.insert(n);
  if (!signing.empty() && security.written.present)
    throw Failure{"signing a signature field of an encrypted document is not built into this core"};
  if (!signing.empty() && linearize) throw Failure{"a save that signs a signature field cannot be linearized"};
  auto signs = [&](std::uint32_t n) { return signing.count(n) != 0; };
  // ---- end of signatures ----

  // What goes: unreachable objects (asked for), and in a full save the
  // linearization dictionary and hint stream of the file read, which say
  // nothing true about a file written anew.
  std::vector<std::uint32_t> dropped;
  const bool drop_linearization = !incremental && (doc.lin_dict || doc.hint_stream);
  if ((flags & kRemoveUnused) || drop_linearization) {
    const std::vector<bool> seen = Reachable(doc);
    for (std::uint32_t n = 1; n < doc.TableSize(); ++n) {
      if (!Live(doc.EntryOf(n)) || (n < seen.size() && seen[n])) continue;
      if ((flags & kRemoveUnused) || n == doc.lin_dict || n == doc.hint_stream) dropped.push_back(n);
    }
  }
  if (security.dropped && !std::binary_search(dropped.begin(), dropped.end(), security.dropped))
    dropped.insert(std::upper_bound(dropped.begin(), dropped.end(), security.dropped), security.dropped);
  auto is_dropped = [&](std::uint32_t n) { return std::binary_search(dropped.begin(), dropped.end(), n); };

  auto out = std::make_shared<std::string>();
  std::vector<std::pair<std::uint32_t, std::uint64_t>> placed;   // written directly: number, offset
  std::vector<std::uint32_t> packed;                               // written into object streams
  std::uint64_t startxref = 0;
  std::uint32_t structure_end = 0;  // numbers below it taken in the file by its structure
  bool xref_stream = false;

  if (!incremental) {
    // Every object is written, so every object is read first.
    for (std::uint32_t n = 1; n < doc.TableSize(); ++n)
      if (Live(doc.EntryOf(n))) doc.EnsureLoaded(n);
    // A new encryption dictionary takes the number after the table's.
    const std::uint32_t size = static_cast<std::uint32_t>(doc.TableSize()) + (security.new_dict ? 1 : 0);
    xref_stream = !omit && !(flags & kCompatibility) && MinorVersion(head) >= 5;
    *out += head;
    *out += "\n%\xE2\xE3\xCF\xD3\n";
    std::vector<Row> rows;
    std::vector<std::uint32_t> free_numbers;
    std::vector<std::uint32_t> into_streams;
    for (std::uint32_t n = 1; n < size; ++n) {
      if (security.new_dict && n == security.dict_number) {
        placed.push_back({n, out->size()});
        rows.push_back({n, 1, out->size(), 0});
        AppendIndirect(*out, n, 0, *security.new_dict, hex);
        continue;
      }
      const TableEntry* entry = doc.EntryOf(n);
      if (!Live(entry) || is_dropped(n)) {
        free_numbers.push_back(n);
        continue;
      }
      const Node& node = entry->object ? *entry->object : doc.NullObject();
      // The encryption dictionary never goes into an object stream.
      if (xref_stream && entry->generation == 0 && node.type != NodeType::Stream && n != security.dict_number &&
          !signs(n)) {
        into_streams.push_back(n);
        continue;
      }
      placed.push_back({n, out->size()});
      rows.push_back({n, 1, out->size(), entry->generation});
      AppendIndirect(*out, n, entry->generation, node, hex || signs(n), security.For(n, entry->generation));
    }
    // Object streams and the cross-reference stream take numbers after the table's.
    std::uint32_t next = size;
    for (std::size_t first = 0; first < into_streams.size(); first += kObjectsPerStream) {
      const std::size_t last = std::min(into_streams.size(), first + kObjectsPerStream);
      std::string index, body;
      for (std::size_t i = first; i < last; ++i) {
        const std::uint32_t n = into_streams[i];
        index += std::to_string(n) + " " + std::to_string(body.size()) + " ";
        const TableEntry* entry = doc.EntryOf(n);
        try {
          Serialise(entry->object ? *entry->object : doc.NullObject(), body, hex, false);
        } catch (const ZeroByteName& name) {
          Unwritable(name, ObjectLabel(n, 0));
        }
        body += '\n';
        rows.push_back({n, 2, next, static_cast<std::uint32_t>(i - first)});
        packed.push_back(n);
      }
      // Objects in an object stream are encrypted with the stream, not one by one.
      std::string data = Deflate(index + body);
      if (std::optional<ObjectCipher> cipher = security.For(next, 0)) data = cipher->Data(data);
      rows.push_back({next, 1, out->size(), 0});
      *out += std::to_string(next) + " 0 obj\n<</Type/ObjStm/N " + std::to_string(last - first) + "/First " +
              std::to_string(index.size()) + "/Filter/FlateDecode/Length " + std::to_string(data.size()) +
              ">>\nstream\n" + data + "\nendstream\nendobj\n";
      ++next;
    }
    // The free list: entry 0 heads it, each free entry names the next.
    std::uint32_t head_next = free_numbers.empty() ? 0 : free_numbers.front();
    for (std::size_t i = 0; i < free_numbers.size(); ++i) {
      const std::uint32_t n = free_numbers[i];
      const TableEntry* entry = doc.EntryOf(n);
      std::uint16_t generation = entry ? entry->generation : 0;
      if (is_dropped(n)) generation = NextGeneration(generation);
      rows.push_back({n, 0, i + 1 < free_numbers.size() ? free_numbers[i + 1] : 0, generation});
    }
    rows.push_back({0, 0, head_next, 0xFFFF});
    if (omit) {
      AppendTrailer(*out, trailer, size, "", hex);
      *out += "%%EOF\n";
      structure_end = size;
    } else if (xref_stream) {
      const std::uint32_t number = next;
      startxref = out->size();
      rows.push_back({number, 1, startxref, 0});
      AppendXrefStream(*out, number, rows, trailer, number + 1, "", hex);
      AppendStartXref(*out, startxref);
      structure_end = number + 1;
    } else {
      std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.number < b.number; });
      startxref = out->size();
      *out += "xref\n0 " + std::to_string(size) + "\n";
      for (const Row& row : rows) AppendTableRow(*out, row);
      AppendTrailer(*out, trailer, size, "", hex);
      AppendStartXref(*out, startxref);
      structure_end = size;
    }
    if (linearize)
      out = std::make_shared<std::string>(Linearize(*out, security.written.present ? &security.unlocking : nullptr));
  } else {
    *out = *doc.base;
    std::vector<std::uint32_t> changed;
    for (std::uint32_t n : doc.dirty)
      if (n != 0 && n < doc.TableSize()) changed.push_back(n);
    for (std::uint32_t n : dropped) changed.push_back(n);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    const bool trailer_changed = doc.dirty.count(0) != 0;
    if (!changed.empty() || trailer_changed) {
      if (!out->empty() && out->back() != '\n' && out->back() != '\r') *out += '\n';
      std::vector<Row> rows;
      for (std::uint32_t n : changed) {
        const TableEntry* entry = doc.EntryOf(n);
        if (!Live(entry) || is_dropped(n)) {
          std::uint16_t generation = entry ? entry->generation : 0;
          if (is_dropped(n)) generation = NextGeneration(generation);
          rows.push_back({n, 0, 0, generation});
          continue;
        }
        placed.push_back({n, out->size()});
        rows.push_back({n, 1, out->size(), entry->generation});
        AppendIndirect(*out, n, entry->generation, entry->object ? *entry->object : doc.NullObject(), hex || signs(n),
                       security.For(n, entry->generation));
      }
      const std::string prev = "/Prev " + std::to_string(doc.base_startxref);
      const auto size = static_cast<std::uint32_t>(doc.TableSize());
      xref_stream = doc.base_xref_stream;
      startxref = out->size();
      if (xref_stream) {
        rows.push_back({size, 1, startxref, 0});
        AppendXrefStream(*out, size, rows, trailer, size + 1, prev, hex);
        structure_end = size + 1;
      } else {
        *out += "xref\n";
        std::size_t i = 0;
        for (const auto& [start, count] : Runs(rows)) {
          *out += std::to_string(start) + " " + std::to_string(count) + "\n";
          for (std::uint32_t k = 0; k < count; ++k) AppendTableRow(*out, rows[i++]);
        }
        AppendTrailer(*out, trailer, size, prev, hex);
        structure_end = size;
      }
      AppendStartXref(*out, startxref);
    } else {
      startxref = doc.base_startxref;
      xref_stream = doc.base_xref_stream;
    }
  }

  // Signed last, over the whole file.
  std::vector<std::uint32_t> signed_now;
  for (const auto& [n, offset] : placed) {
    if (!signs(n)) continue;
    SignWritten(doc, *out, offset, n, doc.security->pending_signatures.at(n));
    signed_now.push_back(n);
  }

  PreparedSave save;
  save.bytes = out;
  QVX_Size dict_offset = 0;
  for (const auto& [n, offset] : placed)
    if (security.new_dict && n == security.dict_number) dict_offset = offset;
  save.commit = [&doc, out, placed = std::move(placed), packed = std::move(packed), dropped = std::move(dropped),
                 incremental, omit, linearize, startxref, structure_end, xref_stream, head, dict_offset,
                 follow = std::move(security.commit), signed_now = std::move(signed_now)] {
    if (follow) follow(dict_offset);
    for (std::uint32_t n : signed_now) doc.security->pending_signatures.erase(n);
    for (std::uint32_t n : dropped) {
      if (n == doc.lin_dict) doc.lin_dict = 0;
      if (n == doc.hint_stream) doc.hint_stream = 0;
      doc.FreeEntry(n);
    }
    if (!linearize) {
      for (const auto& [n, offset] : placed)
        if (TableEntry* entry = doc.EntryOf(n)) entry->offset = offset;
      for (std::uint32_t n : packed)
        if (TableEntry* entry = doc.EntryOf(n)) entry->offset = 0;
    }
    // Numbers the file's structure took are never given to new objects.
    if (structure_end > 1 && structure_end - 1 >= doc.TableSize()) doc.PlaceEntry(structure_end - 1);
    doc.base = out;
    doc.base_startxref = startxref;
    doc.base_xref_stream = xref_stream;
    if (!incremental) {
      doc.header = head;
      doc.full_save_required = omit || linearize;
      doc.linearized = linearize;
      doc.lin_dict = 0;
      doc.hint_stream = 0;
    }
    doc.dirty.clear();
    doc.NewChangeEpoch();
    doc.modified = false;
  };
  return save;
}

}  // namespace qvx
