// The QVX_Highlights calls: sets of (page, position, length) entries, their
// file, and the walk that finds their quads (QVX_text.h states the rules).
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Call.h"
#include "DocViews.h"
#include "Strings.h"
#include "Text.h"
#include "TextHandles.h"

namespace qvx::pagetext {

// Keeps sorted sets of highlight entries, moves them to and from a small text format, and walks
// them to give page numbers and quads. Load and the parsing functions go through Parse, which
// accepts a text whole or throws, and Save writes what Serialise makes in the same form. Begin
// ties a walk to a document held weakly; the walk is an iterator into the set's own entries, so
// calls that change the entries go through Replace, which ends it first. Page text is built when
// quads are asked for and reused while the page stays the same.
HighlightSet& HighlightsOf(QVX_Highlights highlights) {
  if (highlights == nullptr) throw Failure{"null highlights"};
  auto* found = Resolve<HighlightSet>(highlights, Kind::Highlights);
  if (!found) throw Failure{"invalid highlights handle (destroyed, or never made)"};
  return *found;
}

namespace {

constexpr const char* kHeader = "velmora-highlights 1";
// The shift gives 67,108,864 bytes, the figure that ReadBounded's message spells out; the two must
// be changed together.
constexpr std::size_t kMaxFile = std::size_t{64} << 20;

// A decimal number of a line, up to the next space or its end.
bool ReadNumber(std::string_view line, std::size_t& at, long long& value) {
  const std::size_t start = at;
  bool negative = false;
  // The sign is read here so that a negative number reaches Parse as a number and gets the message
  // about ranges, not the one about a malformed entry.
  if (at < line.size() && line[at] == '-') negative = true, ++at;
  long long v = 0;
  const std::size_t digits = at;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
    v = v * 10 + (line[at] - '0');
    // The check after each digit keeps `v` within int, so the next multiplication by ten cannot
    // overflow a long long. It is also what allows Parse to cast the page to int.
    if (v > INT_MAX) return false;
    ++at;
  }
  // A number needs at least one digit, and sign and digits together may take 11 characters, as in
  // -2147483647. This also limits leading zeros: twelve characters are refused even if the value
  // is small.
  if (at == digits || at - start > 11) return false;
  value = negative ? -v : v;
  return true;
}

// Either the whole text is good or nothing is returned. The entries are a set, so a repeated entry
// is kept once and the order of lines in the file does not matter.
std::set<Highlight> Parse(std::string_view text) {
  std::set<Highlight> entries;
  std::size_t at = 0, number = 0;
  bool header = false;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    const bool last = end == std::string_view::npos;
    // The last line may lack its newline; it then runs to the end of the text, and `at` is set
    // there so that the loop stops.
    if (last) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = last ? text.size() : end + 1;
    ++number;
    // Dropping one trailing carriage return lets a file with CR LF line ends read the same as one
    // with LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!header) {
      if (line != kHeader)
        throw Failure{std::string("the highlights do not start with the line \"") + kHeader + "\""};
      header = true;
      continue;
    }
    long long page = 0, position = 0, length = 0;
    std::size_t p = 0;
    // The format is strict: exactly one space between numbers and nothing after the third. "3 10
    // 5" gives page 3, position 10, length 5, while a second space, a trailing space or an empty
    // line fails. Each `p < line.size()` guards the character read after it, and p++ steps over
    // the space.
    bool ok = ReadNumber(line, p, page) && p < line.size() && line[p++] == ' ' && ReadNumber(line, p, position) &&
              p < line.size() && line[p++] == ' ' && ReadNumber(line, p, length) && p == line.size();
    if (!ok)
      throw Failure{"line " + std::to_string(number) + " of the highlights is no \"page position length\" entry"};
    if (page < 1 || position < 0 || length < 1)
      throw Failure{"line " + std::to_string(number) + " of the highlights holds page " + std::to_string(page) +
                    ", position " + std::to_string(position) + ", length " + std::to_string(length) +
                    " (pages count from 1, positions from 0, lengths from 1)"};
    entries.insert(Highlight{static_cast<int>(page), position, length});
  }
  // An empty text never enters the loop, so the missing header is caught here. A text with the
  // header alone is accepted and gives an empty set.
  if (!header) throw Failure{std::string("the highlights do not start with the line \"") + kHeader + "\""};
  return entries;
}

std::string Serialise(const std::set<Highlight>& entries) {
  std::string out = std::string(kHeader) + "\n";
  // The longest possible line is 11 + 20 + 20 characters for the numbers, two spaces, a newline
  // and the closing zero, 55 in all, so 64 bytes cannot cut an entry short.
  char buffer[64];
  for (const Highlight& h : entries) {
    std::snprintf(buffer, sizeof buffer, "%d %lld %lld\n", h.page, h.position, h.length);
    out += buffer;
  }
  return out;
}

// At most kMaxFile bytes of a file; Failure for more.
std::string ReadBounded(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw Failure{"cannot open the file '" + path + "': " + std::strerror(errno)};
  struct stat info;
  // On Linux a directory can be opened for reading and fails at the first read, so it is
  // recognised here in order to name the real cause. If fstat itself fails, reading goes ahead and
  // ferror decides.
  if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    throw Failure{"cannot read the file '" + path + "': it is a directory"};
  }
  std::string bytes;
  char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    // The limit is tested against the bytes actually read and before they are appended, so it does
    // not rely on a reported file size, and the string does not grow past it.
    if (bytes.size() + got > kMaxFile) {
      std::fclose(file);
      throw Failure{"the file '" + path + "' holds more than 64 MiB (67,108,864 bytes), the most highlights read"};
    }
    bytes.append(chunk, got);
  }
  // fread returns 0 both at the end of the file and on an error. ferror tells them apart and must
  // be asked before the file is closed.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw Failure{"cannot read the file '" + path + "'"};
  return bytes;
}

// The walk's current entry, its document alive.
const Highlight& Current(HighlightSet& set, std::shared_ptr<Document>& doc) {
  if (!set.walking) throw Failure{"no walk: Begin comes first"};
  // The lock is handed to the caller through `doc`, which keeps the document alive for as long as
  // the caller goes on using it with the entry.
  doc = set.doc.lock();
  if (!doc) throw Failure{"the highlights walk's document is closed"};
  // The end is tested before the iterator is read, as dereferencing the end of a set is undefined.
  if (set.current == set.entries.end()) throw Failure{"the walk is past the last highlight (HasNext tells)"};
  return *set.current;
}

// Changing the entries ends a walk over them.
void Replace(HighlightSet& set, std::set<Highlight> entries) {
  // `current` is an iterator into `entries`, and the assignment below would leave it pointing at a
  // freed node. The walk therefore has to end first.
  set.EndWalk();
  set.entries = std::move(entries);
}

}  // namespace

std::set<Highlight> ParseHighlights(const std::u16string& text) { return Parse(text::ToUtf8(text)); }

// Finds the quads of all entries in one pass, without a handle or a walk. The page's text is
// rebuilt when the page number changes, so neighbouring entries of one page share it.
std::vector<PlannedHighlight> PlanHighlights(Document& doc, const std::u16string& text) {
  const std::set<Highlight> entries = ParseHighlights(text);
  std::vector<PlannedHighlight> planned;
  // Pages count from 1, as Parse enforces, so 0 matches no entry and the first one builds its page
  // text.
  int page = 0;
  std::unique_ptr<PageText> page_text;
  std::unique_ptr<SearchText> search;
  for (const Highlight& h : entries) {
    if (h.page != page) {
      page_text = PageOfDocument(doc, h.page, false);
      search = std::make_unique<SearchText>(SearchTextOf(*page_text));
      page = h.page;
    }
    planned.push_back({h, QuadsOf(*page_text, *search, h.position, h.length)});
  }
  return planned;
}

}  // namespace qvx::pagetext

using namespace qvx;
using namespace qvx::pagetext;

namespace {

template <class Out>
Out& Result(Out* out) {
  return Required(out, "null result pointer");
}

}  // namespace

extern "C" {

QVX_exception_ QVX_HighlightsCreate(QVX_Highlights* result) {
  return Call(__func__, {}, [&] {
    QVX_Highlights& out = Result(result);
    out = token::To<QVX_Highlights>(Registry::Instance().Add(Kind::Highlights, std::make_unique<HighlightSet>()));
  });
}

QVX_exception_ QVX_HighlightsCopyCtor(QVX_Highlights source, QVX_Highlights* result) {
  return Call(__func__, {}, [&] {
    QVX_Highlights& out = Result(result);
    auto copy = std::make_unique<HighlightSet>();
    // Just the entries are copied. The copy starts without a walk even if the source is in the
    // middle of one.
    copy->entries = HighlightsOf(source).entries;
    out = token::To<QVX_Highlights>(Registry::Instance().Add(Kind::Highlights, std::move(copy)));
  });
}

QVX_exception_ QVX_HighlightsAssign(QVX_Highlights highlights, QVX_Highlights source) {
  return Call(__func__, {}, [&] {
    HighlightSet& set = HighlightsOf(highlights);
    HighlightSet& from = HighlightsOf(source);
    // Assigning a set to itself changes nothing, and returning here leaves a walk in progress as
    // it was.
    if (&set == &from) return;
    Replace(set, from.entries);
  });
}

QVX_exception_ QVX_HighlightsDestroy(QVX_Highlights highlights) {
  return Call(__func__, {}, [&] {
    if (highlights == nullptr) return;
    if (!Registry::Instance().Release(token::From(highlights), Kind::Highlights))
      throw Failure{"invalid highlights handle (released already, or never made)"};
  });
}

QVX_exception_ QVX_HighlightsAdd(QVX_Highlights highlights, QVX_Highlights other) {
  return Call(__func__, {}, [&] {
    HighlightSet& set = HighlightsOf(highlights);
    // The union is built in a copy, so an invalid `other` throws before this set or its walk is
    // touched. Entries present in both are kept once.
    std::set<Highlight> merged = set.entries;
    merged.insert(HighlightsOf(other).entries.begin(), HighlightsOf(other).entries.end());
    Replace(set, std::move(merged));
  });
}

QVX_exception_ QVX_HighlightsLoad(QVX_Highlights highlights, QVX_UString path) {
  return Call(__func__, {}, [&] {
    HighlightSet& set = HighlightsOf(highlights);
    if (path == nullptr) throw Failure{"null path"};
    const std::string file = PathOf(path);
    // Reading and parsing finish before Replace is called. A file that is missing, too large or
    // malformed leaves the old entries and any walk in place.
    std::set<Highlight> entries = Parse(ReadBounded(file));
    Replace(set, std::move(entries));
  });
}

QVX_exception_ QVX_HighlightsSave(QVX_Highlights highlights, QVX_UString path) {
  return Call(__func__, {}, [&] {
    HighlightSet& set = HighlightsOf(highlights);
    if (path == nullptr) throw Failure{"null path"};
    // Saving reads the entries and leaves a walk where it is.
    WriteFileSafely(PathOf(path), Serialise(set.entries));
  });
}

QVX_exception_ QVX_HighlightsClear(QVX_Highlights highlights) {
  return Call(__func__, {}, [&] { Replace(HighlightsOf(highlights), {}); });
}

QVX_exception_ QVX_HighlightsBegin(QVX_Highlights highlights, QVX_PDFDoc doc) {
  return Call(__func__, {}, [&] {
    HighlightSet& set = HighlightsOf(highlights);
    // The earlier walk ends before the document is checked, so a Begin refused for its document
    // leaves no walk at all, not the former one.
    set.EndWalk();
    Document& d = ReadableDocument(doc);
    set.walking = true;
    // The document is held weakly: a walk does not keep it open, and the other calls report it if
    // it closes in the meantime.
    set.doc = d.weak_from_this();
    set.current = set.entries.begin();
  });
}

QVX_exception_ QVX_HighlightsHasNext(QVX_Highlights highlights, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    HighlightSet& set = HighlightsOf(highlights);
    // Without a walk the answer is 0 and not a failure, so a loop on HasNext ends quietly. With a
    // walk whose document has closed it fails, to keep that apart from a normal end.
    if (!set.walking) {
      out = 0;
      return;
    }
    if (set.doc.expired()) throw Failure{"the highlights walk's document is closed"};
    out = set.current != set.entries.end() ? 1 : 0;
  });
}

QVX_exception_ QVX_HighlightsNext(QVX_Highlights highlights) {
  return Call(__func__, {}, [&] {
    HighlightSet& set = HighlightsOf(highlights);
    std::shared_ptr<Document> doc;
    // Called for its checks: there must be a walk, a live document and an entry left, since moving
    // an iterator past the end of the set is undefined.
    Current(set, doc);
    ++set.current;
  });
}

QVX_exception_ QVX_HighlightsGetCurrentPageNumber(QVX_Highlights highlights, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    std::shared_ptr<Document> doc;
    out = Current(HighlightsOf(highlights), doc).page;
  });
}

QVX_exception_ QVX_HighlightsGetCurrentQuads(QVX_Highlights highlights, const double** quads, int* count) {
  return Call(__func__, {}, [&] {
    const double*& out = Result(quads);
    int& number = Result(count);
    HighlightSet& set = HighlightsOf(highlights);
    std::shared_ptr<Document> doc;
    const Highlight& h = Current(set, doc);
    if (set.cached_page != h.page) {
      // The cache is marked empty before the new texts are built and takes the page number once
      // both exist. If either step throws, a later call cannot mistake a half-replaced pair for
      // the page's.
      set.cached_page = 0;
      set.page_text = PageOfDocument(*doc, h.page, false);
      set.search_text = std::make_unique<SearchText>(SearchTextOf(*set.page_text));
      set.cached_page = h.page;
    }
    const std::vector<Quad> found = QuadsOf(*set.page_text, *set.search_text, h.position, h.length);
    set.quads.clear();
    // The quads are laid end to end as plain doubles in a buffer the set owns, eight for each
    // quad. The buffer is refilled on every call, so the pointer handed out lasts until the next
    // one at most.
    for (const Quad& q : found) set.quads.insert(set.quads.end(), q.begin(), q.end());
    out = set.quads.data();
    // This counts quads, not doubles: for 3 quads the caller finds 24 doubles. An entry without
    // quads gives 0, and the pointer must not be read then.
    number = static_cast<int>(found.size());
  });
}

}  // extern "C"
