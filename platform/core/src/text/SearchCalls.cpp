// The QVX_TextSearch calls: a document's pages searched one match at a time
// through PCRE2 (16-bit, UTF, UCP), QVX_text.h states the rules.
#include <algorithm>

// pcre2.h needs the width before it is included. 16 fits the UTF-16 units that patterns and page
// text are held in, so both pass to PCRE2 without conversion.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "Call.h"
#include "DocViews.h"
#include "Pages.h"
#include "Strings.h"
#include "TextHandles.h"
#include "Unicode.h"

namespace qvx::pagetext {
namespace {

enum Mode : QVX_UInt32 {
  kRegularExpression = 1,
  kCaseSensitive = 2,
  kWholeWord = 4,
  kSearchUp = 8,
  kPageStop = 16,
  kHighlight = 32,
  kAmbientString = 64,
};

constexpr std::size_t kMaxPattern = 65536;
constexpr std::uint32_t kMatchLimit = 10000000;
constexpr std::uint32_t kHeapLimitKiB = 65536;

// Owns one compiled pattern. Copying is barred because two owners would free the same code; a null
// code means there is nothing to search with.
struct Code {
  pcre2_code_16* code = nullptr;
  Code() = default;
  Code(const Code&) = delete;
  Code& operator=(const Code&) = delete;
  ~Code() { Reset(); }
  void Reset() {
    pcre2_code_free_16(code);
    code = nullptr;
  }
};

// Offsets count UTF-16 units of the page's search text, not characters.
struct Found {
  long long start, length;
};

// The state of one search between calls: Begin sets the range and direction, Run walks the pages,
// and SetPattern or SetMode may change the pattern in the middle of a page.
struct Search final : Object {
  ~Search() override {
    pcre2_match_data_free_16(data);
    pcre2_match_context_free_16(context);
  }

  bool begun = false;
  bool range = false;  // Begin's page range is good
  // Weak, so a search does not keep a closed document alive; LiveDocument turns the loss into a
  // Failure.
  std::weak_ptr<Document> doc;
  std::u16string pattern;
  QVX_UInt32 mode = 0;
  bool up = false;
  bool right_to_left = false;
  Code code;
  // Tells Matches to check the neighbours of each match itself, since a literal pattern cannot
  // carry the lookarounds.
  bool literal_whole_word = false;
  pcre2_match_data_16* data = nullptr;
  pcre2_match_context_16* context = nullptr;

  // Searching up swaps them: pages 2 to 5 give first = 5 and last = 2.
  int first = 0, last = 0;  // the pages searched, in the order searched
  int page = 0;             // the page the next Run works on
  bool done = false;
  int searched = 0;         // the last page searched through

  // The page being walked.
  bool loaded = false;
  bool page_end_given = false;
  std::unique_ptr<PageText> text;
  SearchText search;
  std::vector<std::size_t> line_start, line_end;  // by line, in the search text
  std::vector<Found> matches;                     // in the order given
  std::size_t next = 0;
  // Negative while the page has given none. Refind goes on from here after a change of pattern or
  // mode.
  long long last_start = -1;  // of the last match given on this page
};

Search& SearchOf(QVX_TextSearch search) {
  if (search == nullptr) throw Failure{"null text search"};
  auto* found = Resolve<Search>(search, Kind::TextSearch);
  if (!found) throw Failure{"invalid text search handle (destroyed, or never made)"};
  return *found;
}

std::shared_ptr<Document> LiveDocument(Search& s) {
  auto doc = s.doc.lock();
  if (!doc) throw Failure{"the search's document is closed"};
  return doc;
}

// Compiles the pattern under the mode; false for an empty, too long or
// invalid one.
bool Compile(Search& s) {
  // The old code goes first, so a pattern that fails leaves none behind, and Run then answers with
  // the document's end.
  s.code.Reset();
  s.literal_whole_word = false;
  if (s.pattern.empty() || s.pattern.size() > kMaxPattern) return false;
  const bool regex = s.mode & kRegularExpression;
  std::uint32_t options = PCRE2_UTF;
  if (!(s.mode & kCaseSensitive)) options |= PCRE2_CASELESS;
  // \C is barred because it could split a surrogate pair. Neither option here may be joined with
  // PCRE2_LITERAL, so a literal pattern goes without them.
  if (regex) options |= PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;
  else options |= PCRE2_LITERAL;
  pcre2_compile_context_16* compile = pcre2_compile_context_create_16(nullptr);
  pcre2_set_max_pattern_length_16(compile, kMaxPattern);
  auto build = [&](const std::u16string& text) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return pcre2_compile_16(reinterpret_cast<PCRE2_SPTR16>(text.data()), text.size(), options, &error, &offset, compile);
  };
  pcre2_code_16* code = build(s.pattern);
  // Compiling the pattern alone first matters: "a)|(b" is invalid by itself but would become valid
  // inside the group added here.
  if (code && regex && (s.mode & kWholeWord)) {
    // The pattern alone compiles, so it is balanced; no letter, digit or _
    // may stand beside the match (\E ends a \Q the pattern left open).
    pcre2_code_free_16(code);
    code = build(u"(?<![\\p{L}\\p{N}_])(?:" + s.pattern + u"\\E)(?![\\p{L}\\p{N}_])");
  }
  pcre2_compile_context_free_16(compile);
  if (!code) return false;
  s.code.code = code;
  s.literal_whole_word = !regex && (s.mode & kWholeWord);
  // Match data is sized for one pattern's groups, so it is made anew with each compile; the
  // context holds just the limits and is reused.
  pcre2_match_data_free_16(s.data);
  s.data = pcre2_match_data_create_from_pattern_16(code, nullptr);
  if (!s.context) {
    s.context = pcre2_match_context_create_16(nullptr);
    pcre2_set_match_limit_16(s.context, kMatchLimit);
    pcre2_set_heap_limit_16(s.context, kHeapLimitKiB);
  }
  return s.data != nullptr;
}

bool WordCharacter(char32_t c) { return c == U'_' || (ClassOf(c) & (kLetter | kNumber)); }

// Every match of the page's search text, in order.
std::vector<Found> Matches(Search& s) {
  std::vector<Found> found;
  if (!s.code.code) return found;
  const std::u16string& units = s.search.units;
  const auto* subject = reinterpret_cast<PCRE2_SPTR16>(units.data());
  const std::size_t size = units.size();
  std::size_t offset = 0;
  while (offset <= size) {
    const int rc = pcre2_match_16(s.code.code, subject, size, offset, 0, s.data, s.context);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      const std::string page = "on page " + std::to_string(s.page) + " ";
      if (rc == PCRE2_ERROR_MATCHLIMIT)
        throw Failure{page + "the pattern passed the limit of 10,000,000 match steps"};
      if (rc == PCRE2_ERROR_HEAPLIMIT)
        throw Failure{page + "the pattern passed the limit of 64 MiB of backtracking memory"};
      if (rc == PCRE2_ERROR_DEPTHLIMIT) throw Failure{page + "the pattern passed the limit of backtracking depth"};
      PCRE2_UCHAR16 message[256];
      std::string reason;
      if (pcre2_get_error_message_16(rc, message, 256) > 0)
        for (const PCRE2_UCHAR16* m = message; *m; ++m) reason.push_back(static_cast<char>(*m & 0x7F));
      throw Failure{page + "matching failed: " + reason};
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(s.data);
    const std::size_t start = ovector[0], end = ovector[1];
    // The step is a whole code point, two units for a surrogate pair, because PCRE2 refuses to
    // start in the middle of one.
    std::size_t step = 1;
    if (start < size) CodePointAt(units, start, step);
    // With "a*" on "baa", the empty match at 0 moves the offset to 1, units 1 to 3 are kept, and
    // the empty match at 3 moves it to 4, past the end.
    if (end <= start) {
      offset = start + step;  // empty matches are skipped
      continue;
    }
    if (s.literal_whole_word) {
      const bool before = start > 0 && WordCharacter(CodePointBefore(units, start));
      std::size_t length = 1;
      const bool after = end < size && WordCharacter(CodePointAt(units, end, length));
      if (before || after) {
        // Goes on just after the start, not the end, as the next match may overlap the rejected
        // one. For "a a" in "xa a a", the match at 1 fails because of the x, and the one at 3 is
        // kept.
        offset = start + step;
        continue;
      }
    }
    found.push_back({static_cast<long long>(start), static_cast<long long>(end - start)});
    offset = end;
  }
  return found;
}

// The matches left to give on the loaded page once the pattern or mode changed:
// those after the last one given.
void Refind(Search& s) {
  if (!s.loaded) return;
  std::vector<Found> all = Matches(s);
  if (s.up) std::reverse(all.begin(), all.end());
  std::vector<Found> left;
  for (const Found& f : all)
    if (s.last_start < 0 || (s.up ? f.start < s.last_start : f.start > s.last_start)) left.push_back(f);
  s.matches = std::move(left);
  s.next = 0;
}

void Load(Search& s, Document& doc) {
  // Stays false until the text is built, so a failure in building it leaves the page to be loaded
  // again by the next Run.
  s.loaded = false;
  s.text = PageOfDocument(doc, s.page, s.right_to_left);
  s.search = SearchTextOf(*s.text);
  const std::size_t lines = s.text->lines.size();
  s.line_start.assign(lines, 0);
  s.line_end.assign(lines, 0);
  std::vector<bool> seen(lines, false);
  for (std::size_t i = 0; i < s.search.line.size(); ++i) {
    const std::uint32_t l = s.search.line[i];
    // Units without a glyph do not stretch a line. If units 10 to 19 are on a line and 19 has no
    // glyph, the line runs from 10 up to, but not including, 19.
    if (s.search.glyph[i] < 0) continue;
    if (!seen[l]) s.line_start[l] = i, seen[l] = true;
    s.line_end[l] = i + 1;
  }
  s.next = 0;
  s.last_start = -1;
  s.page_end_given = false;
  s.matches.clear();
  // A page whose matching breaks a limit gives its error once; the search
  // then goes on after it.
  s.loaded = true;
  s.matches = Matches(s);
  if (s.up) std::reverse(s.matches.begin(), s.matches.end());
}

// Run calls this before it searches, so a Run that fails later or finds nothing leaves no results
// of an earlier one.
void Clear(QVX_UString match, QVX_UString ambient, QVX_Highlights highlights) {
  StringUnits(match).clear();
  StringUnits(ambient).clear();
  HighlightSet& set = HighlightsOf(highlights);
  set.EndWalk();
  set.entries.clear();
}

}  // namespace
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

QVX_exception_ QVX_TextSearchCreate(QVX_TextSearch* result) {
  return Call(__func__, {}, [&] {
    // Checked before the search is registered; otherwise a null result would leave a search whose
    // handle nobody holds.
    QVX_TextSearch& out = Result(result);
    out = token::To<QVX_TextSearch>(Registry::Instance().Add(Kind::TextSearch, std::make_unique<Search>()));
  });
}

QVX_exception_ QVX_TextSearchDestroy(QVX_TextSearch search) {
  return Call(__func__, {}, [&] {
    if (search == nullptr) return;
    if (!Registry::Instance().Release(token::From(search), Kind::TextSearch))
      throw Failure{"invalid text search handle (destroyed already, or never made)"};
  });
}

QVX_exception_ QVX_TextSearchBegin(QVX_TextSearch search, QVX_PDFDoc doc, QVX_UString pattern, QVX_UInt32 mode,
                                   int start_page, int end_page, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    Search& s = SearchOf(search);
    Document& d = ReadableDocument(doc);
    const std::u16string& text = StringUnits(pattern);
    // The handles are resolved and the pages counted before the search is touched, so a failure up
    // to here leaves an earlier search as it was.
    const int count = static_cast<int>(std::min<std::size_t>(PageTree::Of(d).Count(), 0x7FFFFFFF));
    s.begun = true;
    s.doc = d.weak_from_this();
    s.pattern = text;
    s.mode = mode;
    s.up = (mode & kSearchUp) != 0;
    s.loaded = false;
    s.done = false;
    s.text.reset();
    s.matches.clear();
    const int first = start_page == -1 ? 1 : start_page;
    const int last = end_page == -1 ? count : end_page;
    // A bad range is no Failure: the result is 0 and Run reports the document's end. In a 10-page
    // document, -1 to 5 means 1 to 5, while 6 to 3 is refused.
    s.range = first >= 1 && last >= 1 && first <= count && last <= count && first <= last;
    const bool compiled = Compile(s);
    s.first = s.up ? last : first;
    s.last = s.up ? first : last;
    s.page = s.range ? s.first : start_page;
    s.searched = s.page;
    out = s.range && compiled ? 1 : 0;
  });
}

QVX_exception_ QVX_TextSearchRun(QVX_TextSearch search, int* page_num, QVX_UString match, QVX_UString ambient,
                                 QVX_Highlights highlights, QVX_TextSearchResultCode* code) {
  return Call(__func__, {}, [&] {
    int& page = Result(page_num);
    QVX_TextSearchResultCode& outcome = Result(code);
    Search& s = SearchOf(search);
    Clear(match, ambient, highlights);
    std::shared_ptr<Document> doc;
    if (s.begun) doc = LiveDocument(s);
    // Each turn gives one outcome and returns, or moves on a page and tries again, so pages
    // without matches are passed within a single call.
    while (true) {
      // Nothing here changes the state, so further calls after the end give the same answer.
      if (!s.begun || !s.range || !s.code.code || s.done) {
        page = !s.begun ? -1 : s.done ? s.searched : s.page;
        outcome = e_qvx_ts_doc_end;
        return;
      }
      if (!s.loaded) Load(s, *doc);
      if (s.next < s.matches.size()) {
        const Found f = s.matches[s.next++];
        s.last_start = f.start;
        page = s.page;
        outcome = e_qvx_ts_found;
        const auto start = static_cast<std::size_t>(f.start), length = static_cast<std::size_t>(f.length);
        StringUnits(match) = s.search.units.substr(start, length);
        if (s.mode & kAmbientString) {
          const std::uint32_t from = s.search.line[start], to = s.search.line[start + length - 1];
          // The match may start or end on units without a glyph, outside the line's bounds; min
          // and max keep all of it in the ambient text. A match across lines takes in both its
          // first and last line.
          const std::size_t a = std::min(s.line_start[from], start);
          const std::size_t b = std::max(s.line_end[to], start + length);
          StringUnits(ambient) = s.search.units.substr(a, b - a);
        }
        if (s.mode & kHighlight) HighlightsOf(highlights).entries.insert(Highlight{s.page, f.start, f.length});
        return;
      }
      // Given once per page, even one without matches. With pages 1 and 2 both empty of matches,
      // three Runs give the end of page 1, the end of page 2, then the document's end.
      if ((s.mode & kPageStop) && !s.page_end_given) {
        s.page_end_given = true;
        page = s.page;
        outcome = e_qvx_ts_page_end;
        return;
      }
      // On to the next page, or the end.
      s.searched = s.page;
      s.loaded = false;
      s.text.reset();
      // Equality serves both directions, since Begin has put the range in search order. The next
      // turn of the loop then reports the end.
      if (s.page == s.last) {
        s.done = true;
        continue;
      }
      s.page += s.up ? -1 : 1;
    }
  });
}

// Keeps the place in the document: the loaded page is matched again and later pages use the new
// pattern when loaded. A search that has reached its end stays there until Begin.
QVX_exception_ QVX_TextSearchSetPattern(QVX_TextSearch search, QVX_UString pattern, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    Search& s = SearchOf(search);
    s.pattern = StringUnits(pattern);
    const bool compiled = Compile(s);
    if (compiled && s.loaded) {
      // Called for its check alone: a closed document fails here, before the page is matched
      // again.
      if (s.begun) LiveDocument(s);
      Refind(s);
    } else if (!compiled) {
      s.matches.clear();
      s.next = 0;
    }
    out = compiled ? 1 : 0;
  });
}

QVX_exception_ QVX_TextSearchGetMode(QVX_TextSearch search, QVX_UInt32* result) {
  return Call(__func__, {}, [&] {
    QVX_UInt32& out = Result(result);
    out = SearchOf(search).mode;
  });
}

// Takes effect from the current place, but the direction stays as Begin set it, because `up` is
// not derived again here.
QVX_exception_ QVX_TextSearchSetMode(QVX_TextSearch search, QVX_UInt32 mode) {
  return Call(__func__, {}, [&] {
    Search& s = SearchOf(search);
    s.mode = mode;
    if (Compile(s) && s.loaded) {
      if (s.begun) LiveDocument(s);
      Refind(s);
    } else if (!s.code.code) {
      s.matches.clear();
      s.next = 0;
    }
  });
}

QVX_exception_ QVX_TextSearchSetRightToLeftLanguage(QVX_TextSearch search, QVX_Bool rtl) {
  // Read when a page is loaded, so a page already loaded keeps its text and the change shows from
  // the next one.
  return Call(__func__, {}, [&] { SearchOf(search).right_to_left = rtl != 0; });
}

QVX_exception_ QVX_TextSearchGetCurrentPage(QVX_TextSearch search, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    Search& s = SearchOf(search);
    if (s.begun) LiveDocument(s);
    // -1 before Begin; after the end, the last page searched through.
    out = !s.begun ? -1 : s.done ? s.searched : s.page;
  });
}

}  // extern "C"
