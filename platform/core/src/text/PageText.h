// What a page's text is: its glyphs as the content interpreter places them,
// grouped into words, lines, paragraphs and flows in reading order, with the
// styles they are shown in. The extractor, the search and the highlight walk
// all read a page through Analyse; QVX_text.h states the rules callers see.
#ifndef QVX_CORE_TEXT_PAGETEXT_H
#define QVX_CORE_TEXT_PAGETEXT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Document.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::pagetext {

// Begin's flags (TextExtractor::ProcessingFlags).
enum Flags : std::uint32_t {
  kNoLigatureExpansion = 1,
  kNoDuplicateRemoval = 2,
  kPunctuationBreak = 4,
  kRemoveHiddenText = 8,
  kNoInvisibleText = 16,
};

inline constexpr std::size_t kMaxGlyphs = std::size_t{1} << 20;

struct Style {
  std::uint64_t font = 0;  // the font dictionary's object handle (0: none)
  std::u16string name;     // /BaseFont less a subset tag
  double size = 0;
  int weight = 400;
  bool italic = false, serif = false;
  std::array<std::uint8_t, 3> rgb{0, 0, 0};
};

using Quad = std::array<double, 8>;  // x1 y1 x2 y2 x3 y3 x4 y4: top-left, top-right, bottom-left, bottom-right
using Box = std::array<double, 4>;   // x1 y1 x2 y2

struct Glyph {
  double ox, oy;          // origin, user space
  double ax, ay;          // advance vector
  double tx, ty;          // origin to the top (ascent)
  double bx, by;          // origin to the bottom (descent)
  double u, v;            // origin in the frame of its direction: along, across
  double u0, u1;          // extent along the baseline
  double v0, v1;          // extent across it (bottom, top)
  double size;            // font size as seen
  std::uint32_t text = 0, text_len = 0;  // its units in PageText::units
  std::uint32_t style = 0;
  std::uint32_t order = 0;  // in the content
  std::int16_t direction = 0;  // degrees, 0 to 359
  std::uint8_t render_mode = 0;
  bool space = false;     // whitespace only: a separator, in no word
  bool punct = false;     // punctuation only
  Quad GlyphQuad() const;
  double CentreX() const { return ox + (ax + tx + bx) / 2; }
  double CentreY() const { return oy + (ay + ty + by) / 2; }
};

struct Word {
  std::uint32_t first = 0, count = 0;  // glyphs, in PageText::word_glyphs order
  std::uint32_t line = 0;
  std::uint32_t text = 0, text_len = 0;  // its string in PageText::word_text
  std::uint32_t style = 0;
  Quad quad{};
  Box box{};
};

struct Line {
  std::uint32_t first_word = 0, words = 0;
  int paragraph = 0, flow = 0;
  bool hyphen = false;  // its last character is a hyphen
  bool simple = false;  // it runs left to right along the x axis
  std::uint32_t style = 0;
  Quad quad{};
  Box box{};
};

struct PageText {
  int page_number = 0;  // in its document, from 1
  std::vector<Glyph> glyphs;             // every glyph kept, in content order
  std::vector<std::uint32_t> word_glyphs;  // the glyphs of the words, word after word, in reading order
  std::u16string units;                  // the glyphs' text
  std::u16string word_text;              // the words' strings, word after word
  std::vector<Word> words;               // reading order
  std::vector<Line> lines;               // reading order
  std::vector<Style> styles;
  int paragraphs = 0, flows = 0;

  const Glyph& WordGlyph(const Word& word, std::size_t i) const { return glyphs[word_glyphs[word.first + i]]; }
};

struct Options {
  std::uint32_t flags = 0;
  bool right_to_left = false;
  bool has_clip = false;
  Box clip{};
};

// The text of a page dictionary of a document (Failure for a page whose
// content breaks a limit of the content reader or shows more than
// kMaxGlyphs glyphs).
std::unique_ptr<PageText> Analyse(Node& page, const Options& options);

// Hyphens that end a line of a word broken across lines.
bool IsHyphen(char16_t unit);

// ---- Outputs (TextOutput.cpp) ----

// GetAsText's text.
std::u16string PlainText(const PageText& text, bool dehyphenate);
// GetAsXML's text (QVX_text.h).
std::u16string Xml(const PageText& text, std::uint32_t flags);

// A page's search text, and where each of its units comes from: the glyph
// (an index into PageText::glyphs; -1 for a space put between words or
// lines) and the line (an index into PageText::lines).
struct SearchText {
  std::u16string units;
  std::vector<std::int32_t> glyph;
  std::vector<std::uint32_t> line;
};
SearchText SearchTextOf(const PageText& text);

// One quad per line of the units [position, position + length) of a search
// text; Failure when they lie past its end.
std::vector<Quad> QuadsOf(const PageText& text, const SearchText& search, long long position, long long length);

// The text of the characters centred in an annotation: in its /QuadPoints,
// else in its /Rect; words joined by a space, lines by "\n".
std::u16string TextUnderAnnotation(const PageText& text, Node& annotation);

// The hull and the quad of glyphs of one direction along [u0, u1] x [v0, v1]
// of its frame.
Quad FrameQuad(int direction, double u0, double u1, double v0, double v1);
Box HullOf(const Quad& quad);

// The page's text with the extractor's default options, for search and
// highlights: Failure naming the page when the document has no such page.
std::unique_ptr<PageText> PageOfDocument(Document& doc, int page_number, bool right_to_left);

}  // namespace qvx::pagetext

#endif
