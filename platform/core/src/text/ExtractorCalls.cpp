// The QVX_TextExtractor calls and those of its lines, words and styles
// (QVX_text.h states the rules).
#include <cmath>
#include <cstring>
#include <limits>

#include "Annots.h"
#include "Call.h"
#include "Content.h"
#include "Pages.h"
#include "Strings.h"
#include "TextHandles.h"

namespace qvx::pagetext {

// Turns the C handles of text extraction into checked references to one page's analysed text and
// reads answers out of it. Begin analyses a page into a result held in the Registry, and the
// extractor keeps just its token. Line, word and style handles are plain values that carry this
// token, or its serial, with an index, so each use looks the result up again and a later Begin
// makes older handles stale. A walk starts at the first line and steps by index, with IsValid
// telling where it ends. The bodies run inside Call and refuse bad input by throwing Failure.
Extractor& ExtractorOf(QVX_TextExtractor extractor) {
  if (extractor == nullptr) throw Failure{"null text extractor"};
  auto* found = Resolve<Extractor>(extractor, Kind::TextExtractor);
  if (!found) throw Failure{"invalid text extractor handle (destroyed, or never made)"};
  return *found;
}

// Two different failures are told apart here: a token that finds no result means no Begin has
// succeeded since the extractor was made or last begun, while an expired document means the page
// was analysed but its document has closed since. The result holds its document weakly, so it
// cannot keep it open.
ExtractorResult& CurrentResult(Extractor& extractor) {
  auto* result = dynamic_cast<ExtractorResult*>(Registry::Instance().Find(extractor.result, Kind::TextResult));
  if (!result) throw Failure{"the extractor has begun no page (Begin comes first)"};
  if (result->doc.expired()) throw Failure{"the extractor's page's document is closed"};
  return *result;
}

namespace {

template <class Out>
Out& Result(Out* out) {
  return Required(out, "null result pointer");
}

QVX_Bool Flag(bool value) { return value ? 1 : 0; }

// ---- What the structures name ----

// A style word: the result's serial above the style's index.
constexpr int kStyleBits = 24;

// Shared by styles, lines and words, with `what` naming the kind in the message. Zero is tested
// first because a handle from one of the Create calls holds zeros, and this deserves another
// message than a token whose result is gone.
ExtractorResult& ResultOfToken(std::uint64_t token, const char* what) {
  if (token == 0) throw Failure{std::string("a default-made ") + what + " designates nothing"};
  auto* result = dynamic_cast<ExtractorResult*>(Registry::Instance().Find(token, Kind::TextResult));
  if (!result)
    throw Failure{std::string("stale ") + what + ": its extractor was destroyed or has begun another page since"};
  if (result->doc.expired()) throw Failure{std::string("the ") + what + "'s document is closed"};
  return *result;
}

// Both members refer into the registered result, so a StyleAt is good for the length of one call
// and must not be kept across a Begin.
struct StyleAt {
  ExtractorResult& result;
  const Style& style;
};

StyleAt StyleOf(const QVX_TextExtractorStyle* handle) {
  const QVX_TextExtractorStyle& s = Required(handle, "null style");
  // The upper bits give the serial and the mask 0xFFFFFF gives the index. A serial of zero is
  // passed on as token 0, not packed with the kind, so that a default-made style gets the
  // "designates nothing" message and not the "stale" one.
  const std::uint64_t serial = s.impl >> kStyleBits;
  const std::uint64_t index = s.impl & ((std::uint64_t{1} << kStyleBits) - 1);
  ExtractorResult& result = ResultOfToken(serial ? token::Pack(Kind::TextResult, serial) : 0, "style");
  // The word comes from the caller, so its index is checked against the table before use.
  if (index >= result.text->styles.size()) throw Failure{"the style is none of its page's"};
  return {result, result.text->styles[index]};
}

QVX_TextExtractorStyle MakeStyle(const ExtractorResult& result, std::uint64_t token, std::uint32_t index) {
  (void)result;
  const std::uint64_t serial = token::SerialOf(token);
  // A serial needing more than 40 bits would lose its top bits in the shift below, and the style
  // could then name some other result. It is refused before the word is built.
  if (serial >> (64 - kStyleBits)) throw Failure{"too many extractor results made for a style to name"};
  return QVX_TextExtractorStyle{(serial << kStyleBits) | index};
}

// The token and index travel with the result so that a caller can make the next line, a word or a
// style from them without reading the handle again.
struct LineAt {
  ExtractorResult& result;
  std::uint64_t token;
  std::uint64_t index;
  bool valid;
};

// An index past the last line is reported in `valid` and does not throw, because stepping beyond
// the end is how a walk over lines finishes. Calls that need a real line pass the answer through
// ValidLine, while LineIsValid reads the flag itself.
LineAt LineOf(const QVX_TextExtractorLine* handle) {
  const QVX_TextExtractorLine& l = Required(handle, "null line");
  ExtractorResult& result = ResultOfToken(l.impl[0], "line");
  return {result, l.impl[0], l.impl[1], l.impl[1] < result.text->lines.size()};
}

const Line& ValidLine(const LineAt& at) {
  if (!at.valid)
    throw Failure{"the line is past the page's lines (" + std::to_string(at.result.text->lines.size()) +
                  "); IsValid tells"};
  return at.result.text->lines[at.index];
}

QVX_TextExtractorLine MakeLine(std::uint64_t token, std::uint64_t index) {
  QVX_TextExtractorLine line{};
  line.impl[0] = token;
  line.impl[1] = index;
  return line;
}

// `line` is the line through which the word was reached. It stays the same when stepping to the
// next word, which is what lets WordOf notice that a walk has left its line.
struct WordAt {
  ExtractorResult& result;
  std::uint64_t token;
  std::uint64_t index;
  std::uint64_t line;
  bool valid;
};

WordAt WordOf(const QVX_TextExtractorWord* handle) {
  const QVX_TextExtractorWord& w = Required(handle, "null word");
  ExtractorResult& result = ResultOfToken(w.impl[0], "word");
  const auto& words = result.text->words;
  const bool valid = w.impl[1] < words.size() && words[w.impl[1]].line == w.impl[2];
  return {result, w.impl[0], w.impl[1], w.impl[2], valid};
}

// The failure message points to IsValid because a word handle past its line is an ordinary outcome
// of NextWord, GetWord and GetFirstWord, and just reading from it is refused.
const Word& ValidWord(const WordAt& at) {
  if (!at.valid) throw Failure{"the word is none of its line's; IsValid tells"};
  return at.result.text->words[at.index];
}

// No check is made on the index here: callers may pass one past the line or the largest 64-bit
// value, and WordOf judges it when the word is used.
QVX_TextExtractorWord MakeWord(std::uint64_t token, std::uint64_t index, std::uint64_t line) {
  QVX_TextExtractorWord word{};
  word.impl[0] = token;
  word.impl[1] = index;
  word.impl[2] = line;
  return word;
}

// The caller's buffer must have room for eight doubles, two for each of the four corners.
void CopyQuad(const Quad& quad, double* out) { std::memcpy(out, quad.data(), sizeof(double) * 8); }

// A size above the largest int is reported as the largest int, where a bare cast would give a
// negative or meaningless count.
int Count(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max())); }

}  // namespace
}  // namespace qvx::pagetext

using namespace qvx;
using namespace qvx::pagetext;

extern "C" {

// ---- Extractor ----

QVX_exception_ QVX_TextExtractorCreate(QVX_TextExtractor* result) {
  return Call(__func__, {}, [&] {
    // The result pointer is checked before the extractor is registered, so a null one does not
    // leave behind an extractor that nobody holds a handle to.
    QVX_TextExtractor& out = Result(result);
    out = token::To<QVX_TextExtractor>(Registry::Instance().Add(Kind::TextExtractor, std::make_unique<Extractor>()));
  });
}

QVX_exception_ QVX_TextExtractorDestroy(QVX_TextExtractor extractor) {
  return Call(__func__, {}, [&] {
    // Destroying null is accepted and does nothing, while a second destroy of the same handle
    // fails because Release no longer finds it.
    if (extractor == nullptr) return;
    if (!Registry::Instance().Release(token::From(extractor), Kind::TextExtractor))
      throw Failure{"invalid text extractor handle (destroyed already, or never made)"};
  });
}

QVX_exception_ QVX_TextExtractorBegin(QVX_TextExtractor extractor, QVX_Page page, const QVX_Rect* clip,
                                      QVX_UInt32 flags) {
  return Call(__func__, {}, [&] {
    // The extractor, the page and the clip are all checked before the earlier result is dropped. A
    // call refused for one of these leaves the extractor's former page readable.
    Extractor& x = ExtractorOf(extractor);
    Node& dict = PageNode(page);
    Options options;
    options.flags = flags;
    // The reading direction is copied at this point, so setting it on the extractor later has no
    // effect on a page already analysed, just on the next Begin.
    options.right_to_left = x.right_to_left;
    if (clip) {
      const double c[4] = {clip->x1, clip->y1, clip->x2, clip->y2};
      for (double v : c)
        if (!std::isfinite(v)) throw Failure{"the clip rectangle's corners are not finite"};
      options.has_clip = true;
      // The corners may come in either order: (300, 700) and (100, 500) become {100, 500, 300,
      // 700}, with the lower values first.
      options.clip = {std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]), std::max(c[1], c[3])};
    }
    // What an earlier Begin found goes first, whatever this one finds.
    if (x.result) Registry::Instance().Release(x.result, Kind::TextResult);
    // The token is cleared before Analyse runs. If the analysis throws, the extractor then holds
    // no page and says so, instead of keeping a token already released.
    x.result = 0;
    auto found = std::make_unique<ExtractorResult>();
    found->doc = DocumentOfNode(dict).weak_from_this();
    found->text = Analyse(dict, options);
    // The token is stored last, once the text is complete. The extractor's own token is passed
    // along to Add as well, tying the result to it in the Registry.
    x.result = Registry::Instance().Add(Kind::TextResult, std::move(found), token::From(extractor));
  });
}

QVX_exception_ QVX_TextExtractorGetWordCount(QVX_TextExtractor extractor, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = Count(CurrentResult(ExtractorOf(extractor)).text->words.size());
  });
}

QVX_exception_ QVX_TextExtractorSetRightToLeftLanguage(QVX_TextExtractor extractor, QVX_Bool rtl) {
  return Call(__func__, {}, [&] { ExtractorOf(extractor).right_to_left = rtl != 0; });
}

QVX_exception_ QVX_TextExtractorGetRightToLeftLanguage(QVX_TextExtractor extractor, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = Flag(ExtractorOf(extractor).right_to_left);
  });
}

QVX_exception_ QVX_TextExtractorGetAsText(QVX_TextExtractor extractor, QVX_Bool dehyphen, QVX_UString out) {
  return Call(__func__, {}, [&] {
    // The output string is resolved before the extractor is looked at, and it is assigned once
    // PlainText has returned, so a failure on the way leaves its old contents. The XML and
    // annotation calls follow the same order.
    std::u16string& target = StringUnits(out);
    target = PlainText(*CurrentResult(ExtractorOf(extractor)).text, dehyphen != 0);
  });
}

// The text the extractor's page shows under an annotation: its dictionary is
// only read, so the annotation is left as it was.
QVX_exception_ QVX_TextExtractorGetTextUnderAnnot(QVX_TextExtractor extractor, QVX_Annot annot, QVX_UString out) {
  return Call(__func__, {}, [&] {
    std::u16string& target = StringUnits(out);
    const ExtractorResult& result = CurrentResult(ExtractorOf(extractor));
    target = TextUnderAnnotation(*result.text, qvx::annot::AnnotNode(annot));
  });
}

QVX_exception_ QVX_TextExtractorGetAsXML(QVX_TextExtractor extractor, QVX_UInt32 xml_output_flags, QVX_UString out) {
  return Call(__func__, {}, [&] {
    std::u16string& target = StringUnits(out);
    target = Xml(*CurrentResult(ExtractorOf(extractor)).text, xml_output_flags);
  });
}

QVX_exception_ QVX_TextExtractorGetNumLines(QVX_TextExtractor extractor, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = Count(CurrentResult(ExtractorOf(extractor)).text->lines.size());
  });
}

QVX_exception_ QVX_TextExtractorGetFirstLine(QVX_TextExtractor extractor, QVX_TextExtractorLine* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorLine& out = Result(result);
    Extractor& x = ExtractorOf(extractor);
    CurrentResult(x);
    out = MakeLine(x.result, 0);
  });
}

// ---- Styles ----

QVX_exception_ QVX_TextExtractorStyleCreate(QVX_TextExtractorStyle* result) {
  // Zero is the default-made state: it has no serial, so each getter that resolves the style
  // refuses it.
  return Call(__func__, {}, [&] { Result(result) = QVX_TextExtractorStyle{0}; });
}

QVX_exception_ QVX_TextExtractorStyleCopy(const QVX_TextExtractorStyle* source, QVX_TextExtractorStyle* result) {
  return Call(__func__, {}, [&] {
    // The word is copied without looking up its result, so a default-made or stale style can be
    // copied too and is refused later, when it is read.
    const QVX_TextExtractorStyle& from = Required(source, "null style");
    Result(result) = from;
  });
}

QVX_exception_ QVX_TextExtractorStyleGetFont(QVX_TextExtractorStyle* style, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Result(result);
    const StyleAt at = StyleOf(style);
    // The font is kept as a token, not a pointer, and is tried first. If it names no node the
    // caller gets null in place of a handle that would not resolve.
    out = content::NodeOfToken(at.style.font) ? token::To<QVX_Obj>(at.style.font) : nullptr;
  });
}

QVX_exception_ QVX_TextExtractorStyleGetFontName(QVX_TextExtractorStyle* style, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Result(result);
    out = NewString(StyleOf(style).style.name);
  });
}

QVX_exception_ QVX_TextExtractorStyleGetFontSize(QVX_TextExtractorStyle* style, double* result) {
  return Call(__func__, {}, [&] {
    double& out = Result(result);
    out = StyleOf(style).style.size;
  });
}

QVX_exception_ QVX_TextExtractorStyleGetWeight(QVX_TextExtractorStyle* style, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = StyleOf(style).style.weight;
  });
}

QVX_exception_ QVX_TextExtractorStyleIsItalic(QVX_TextExtractorStyle* style, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = Flag(StyleOf(style).style.italic);
  });
}

QVX_exception_ QVX_TextExtractorStyleIsSerif(QVX_TextExtractorStyle* style, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = Flag(StyleOf(style).style.serif);
  });
}

QVX_exception_ QVX_TextExtractorStyleGetColor(QVX_TextExtractorStyle* style, QVX_UInt8* rgb) {
  return Call(__func__, {}, [&] {
    QVX_UInt8* out = &Required(rgb, "null colour buffer");
    const StyleAt at = StyleOf(style);
    // Three bytes are written in the order red, green, blue, so the buffer must hold at least
    // three; the null test above cannot tell its size.
    for (int i = 0; i < 3; ++i) out[i] = at.style.rgb[static_cast<std::size_t>(i)];
  });
}

// ---- Words ----

QVX_exception_ QVX_TextExtractorWordCreate(QVX_TextExtractorWord* result) {
  return Call(__func__, {}, [&] { Result(result) = QVX_TextExtractorWord{}; });
}

QVX_exception_ QVX_TextExtractorWordGetNumGlyphs(QVX_TextExtractorWord* word, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = static_cast<int>(ValidWord(WordOf(word)).count);
  });
}

QVX_exception_ QVX_TextExtractorWordGetBBox(QVX_TextExtractorWord* word, double* box) {
  return Call(__func__, {}, [&] {
    double* out = &Required(box, "null box buffer");
    const Word& w = ValidWord(WordOf(word));
    // The four doubles are copied into the caller's buffer, so they outlive the extractor.
    // LineGetBBox differs: it hands out a pointer into the result.
    std::memcpy(out, w.box.data(), sizeof(double) * 4);
  });
}

QVX_exception_ QVX_TextExtractorWordGetQuad(QVX_TextExtractorWord* word, double* quad) {
  return Call(__func__, {}, [&] {
    double* out = &Required(quad, "null quad buffer");
    CopyQuad(ValidWord(WordOf(word)).quad, out);
  });
}

QVX_exception_ QVX_TextExtractorWordGetGlyphQuad(QVX_TextExtractorWord* word, int glyph_index, double* quad) {
  return Call(__func__, {}, [&] {
    double* out = &Required(quad, "null quad buffer");
    const WordAt at = WordOf(word);
    const Word& w = ValidWord(at);
    // The negative test has to come before the cast, which would turn -1 into 4294967295. The
    // range is 0 to count - 1.
    if (glyph_index < 0 || static_cast<std::uint32_t>(glyph_index) >= w.count)
      throw Failure{"glyph " + std::to_string(glyph_index) + " is none of the word's " + std::to_string(w.count)};
    CopyQuad(at.result.text->WordGlyph(w, static_cast<std::size_t>(glyph_index)).GlyphQuad(), out);
  });
}

QVX_exception_ QVX_TextExtractorWordGetCharStyle(QVX_TextExtractorWord* word, int char_index,
                                                 QVX_TextExtractorStyle* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorStyle& out = Result(result);
    const WordAt at = WordOf(word);
    const Word& w = ValidWord(at);
    // The index counts UTF-16 units, not glyphs, since one glyph may stand for several units or
    // for none. The range is therefore that of text_len, the same number GetStringLen returns.
    if (char_index < 0 || static_cast<std::uint32_t>(char_index) >= w.text_len)
      throw Failure{"character " + std::to_string(char_index) + " is none of the word's " +
                    std::to_string(w.text_len) + " (UTF-16 units)"};
    // `seen` is the number of units covered by the glyphs so far, and the first glyph that takes
    // it past char_index owns the character. With glyphs of 1, 2 and 1 units, character 2 gives
    // seen = 1, then 3, so the second glyph's style is returned. A glyph without text leaves
    // `seen` as it was and is passed over.
    std::uint32_t seen = 0;
    for (std::uint32_t k = 0; k < w.count; ++k) {
      const Glyph& g = at.result.text->WordGlyph(w, k);
      seen += g.text_len;
      if (static_cast<std::uint32_t>(char_index) < seen) {
        out = MakeStyle(at.result, at.token, g.style);
        return;
      }
    }
    // Reached when the glyphs' lengths add up to no more than char_index although the word's text
    // is longer; the word's own style then answers for the character.
    out = MakeStyle(at.result, at.token, w.style);
  });
}

QVX_exception_ QVX_TextExtractorWordGetStyle(QVX_TextExtractorWord* word, QVX_TextExtractorStyle* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorStyle& out = Result(result);
    const WordAt at = WordOf(word);
    out = MakeStyle(at.result, at.token, ValidWord(at).style);
  });
}

QVX_exception_ QVX_TextExtractorWordGetStringLen(QVX_TextExtractorWord* word, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = static_cast<int>(ValidWord(WordOf(word)).text_len);
  });
}

QVX_exception_ QVX_TextExtractorWordGetString(QVX_TextExtractorWord* word, const QVX_Unicode** result) {
  return Call(__func__, {}, [&] {
    const QVX_Unicode*& out = Result(result);
    const WordAt at = WordOf(word);
    const Word& w = ValidWord(at);
    // This points into the page's shared text at the word's offset and copies nothing. The caller
    // takes the length from GetStringLen and must not use the pointer after the extractor begins
    // another page or is destroyed.
    out = reinterpret_cast<const QVX_Unicode*>(at.result.text->word_text.data() + w.text);
  });
}

QVX_exception_ QVX_TextExtractorWordGetNextWord(QVX_TextExtractorWord* word, QVX_TextExtractorWord* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorWord& out = Result(result);
    const WordAt at = WordOf(word);
    // Stepping on from a word that is not valid fails here. The check also keeps the index from
    // wrapping: FirstWord and GetWord use the largest 64-bit value for "no word", and adding 1 to
    // that would give word 0.
    ValidWord(at);
    out = MakeWord(at.token, at.index + 1, at.line);
  });
}

QVX_exception_ QVX_TextExtractorWordGetCurrentNum(QVX_TextExtractorWord* word, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    const WordAt at = WordOf(word);
    ValidWord(at);
    // The number counts over the whole page, not within the line: it is the same index that the
    // word table uses.
    out = static_cast<int>(at.index);
  });
}

QVX_exception_ QVX_TextExtractorWordIsValid(QVX_TextExtractorWord* word, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    const QVX_TextExtractorWord& w = Required(word, "null word");
    // A default-made word answers 0, because the token is tested before WordOf could throw over
    // it. A stale word or one whose document has closed still fails, so "not valid" here means no
    // such word on a live page.
    out = Flag(w.impl[0] != 0 && WordOf(word).valid);
  });
}

// ---- Lines ----

QVX_exception_ QVX_TextExtractorLineCreate(QVX_TextExtractorLine* result) {
  return Call(__func__, {}, [&] { Result(result) = QVX_TextExtractorLine{}; });
}

QVX_exception_ QVX_TextExtractorLineGetNumWords(QVX_TextExtractorLine* line, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = static_cast<int>(ValidLine(LineOf(line)).words);
  });
}

QVX_exception_ QVX_TextExtractorLineIsSimpleLine(QVX_TextExtractorLine* line, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = Flag(ValidLine(LineOf(line)).simple);
  });
}

QVX_exception_ QVX_TextExtractorLineGetBBox(QVX_TextExtractorLine* line, const double** box) {
  return Call(__func__, {}, [&] {
    const double*& out = Result(box);
    // The pointer leads to the line's own box inside the result, so it must not be used once the
    // extractor begins another page or is destroyed. Copy the four doubles to keep them.
    out = ValidLine(LineOf(line)).box.data();
  });
}

QVX_exception_ QVX_TextExtractorLineGetQuad(QVX_TextExtractorLine* line, double* quad) {
  return Call(__func__, {}, [&] {
    double* out = &Required(quad, "null quad buffer");
    CopyQuad(ValidLine(LineOf(line)).quad, out);
  });
}

QVX_exception_ QVX_TextExtractorLineGetFirstWord(QVX_TextExtractorLine* line, QVX_TextExtractorWord* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorWord& out = Result(result);
    const LineAt at = LineOf(line);
    const Line& l = ValidLine(at);
    // A line without words gets the largest 64-bit value as its word index. No table is that long,
    // so WordIsValid answers 0 and a loop over the words ends before it starts.
    out = MakeWord(at.token, l.words ? l.first_word : std::numeric_limits<std::uint64_t>::max(), at.index);
  });
}

QVX_exception_ QVX_TextExtractorLineGetWord(QVX_TextExtractorLine* line, int word_index, QVX_TextExtractorWord* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorWord& out = Result(result);
    const LineAt at = LineOf(line);
    const Line& l = ValidLine(at);
    // An index outside the line gives a word that is not valid, not a failure, unlike the glyph
    // and character calls. With first_word 12 and 4 words, index 2 names word 14 of the page,
    // while 4 or -1 gives the "no word" value.
    const bool inside = word_index >= 0 && static_cast<std::uint32_t>(word_index) < l.words;
    out = MakeWord(at.token, inside ? l.first_word + static_cast<std::uint32_t>(word_index)
                                    : std::numeric_limits<std::uint64_t>::max(),
                   at.index);
  });
}

QVX_exception_ QVX_TextExtractorLineGetNextLine(QVX_TextExtractorLine* line, QVX_TextExtractorLine* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorLine& out = Result(result);
    const LineAt at = LineOf(line);
    ValidLine(at);
    // After the last line this makes an index equal to the number of lines, which LineOf marks as
    // not valid. Stepping once more from there is refused by the check above.
    out = MakeLine(at.token, at.index + 1);
  });
}

QVX_exception_ QVX_TextExtractorLineGetCurrentNum(QVX_TextExtractorLine* line, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    const LineAt at = LineOf(line);
    ValidLine(at);
    // The index is the line's place on the page, counted from 0.
    out = static_cast<int>(at.index);
  });
}

QVX_exception_ QVX_TextExtractorLineGetStyle(QVX_TextExtractorLine* line, QVX_TextExtractorStyle* result) {
  return Call(__func__, {}, [&] {
    QVX_TextExtractorStyle& out = Result(result);
    const LineAt at = LineOf(line);
    out = MakeStyle(at.result, at.token, ValidLine(at).style);
  });
}

QVX_exception_ QVX_TextExtractorLineGetParagraphID(QVX_TextExtractorLine* line, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = ValidLine(LineOf(line)).paragraph;
  });
}

QVX_exception_ QVX_TextExtractorLineGetFlowID(QVX_TextExtractorLine* line, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Result(result);
    out = ValidLine(LineOf(line)).flow;
  });
}

QVX_exception_ QVX_TextExtractorLineEndsWithHyphen(QVX_TextExtractorLine* line, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = Flag(ValidLine(LineOf(line)).hyphen);
  });
}

QVX_exception_ QVX_TextExtractorLineIsValid(QVX_TextExtractorLine* line, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    const QVX_TextExtractorLine& l = Required(line, "null line");
    // As for words, a handle of zeros answers 0 without a lookup, while a stale one or a closed
    // document is a failure.
    out = Flag(l.impl[0] != 0 && LineOf(line).valid);
  });
}

}  // extern "C"
