// What a page's text is turned into: plain text, XML, the search text with
// the glyph behind each of its units, the quads of a stretch of it, and the
// text under an annotation.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Call.h"
#include "DictRead.h"
#include "PageText.h"
#include "Unicode.h"

namespace qvx::pagetext {
namespace {

// Whether the line is followed by one of its paragraph starting lower-case,
// to which a hyphen at its end joins it.
bool JoinsNext(const PageText& text, std::size_t l) {
  const Line& line = text.lines[l];
  if (!line.hyphen || l + 1 >= text.lines.size()) return false;
  const Line& next = text.lines[l + 1];
  // A hyphen at the end of a paragraph stays, as does one before a line without words.
  if (next.paragraph != line.paragraph || next.words == 0) return false;
  const Word& first = text.words[next.first_word];
  // CodePointAt reads the unit at the index it is given, so a word without text is turned away
  // first.
  if (first.text_len == 0) return false;
  std::size_t length = 0;
  const std::u16string& units = text.word_text;
  // "exam-" before "ple" joins, while "Anglo-" before "Saxon" keeps its hyphen.
  return (ClassOf(CodePointAt(units, first.text, length)) & kLower) != 0;
}

// One space goes between words and none after the last, so out ends on the last word's last unit;
// PlainText counts on that when it drops a hyphen.
void AppendLine(const PageText& text, const Line& line, std::u16string& out) {
  for (std::uint32_t w = 0; w < line.words; ++w) {
    const Word& word = text.words[line.first_word + w];
    if (w > 0) out.push_back(u' ');
    out.append(text.word_text, word.text, word.text_len);
  }
}

// ---- XML ----

void Ascii(std::u16string& out, const char* text) {
  while (*text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text++)));
}

void Escaped(std::u16string& out, const char16_t* units, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    // A pair is taken whole here: seen one at a time below, both halves would fall outside the
    // allowed ranges and turn into U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      out.push_back(u);
      out.push_back(units[++i]);
      continue;
    }
    switch (u) {
      case u'&': Ascii(out, "&amp;"); break;
      case u'<': Ascii(out, "&lt;"); break;
      case u'>': Ascii(out, "&gt;"); break;
      case u'"': Ascii(out, "&quot;"); break;
      default: {
        // Below U+0020, XML 1.0 admits just tab, line feed and carriage return. Lone surrogates,
        // U+FFFE and U+FFFF fail the test too.
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xD800) || (u >= 0xE000 && u <= 0xFFFD);
        out.push_back(allowed ? u : char16_t{0xFFFD});
      }
    }
  }
}

// An infinity or NaN, which would print as a word, becomes 0.00.
void Number2(std::u16string& out, double v) {
  char buffer[64];
  if (!std::isfinite(v)) v = 0;
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  // A small negative such as -0.004 rounds to "-0.00", so the sign is taken off.
  if (std::string_view(buffer) == "-0.00") std::snprintf(buffer, sizeof buffer, "0.00");
  Ascii(out, buffer);
}

void BoxAttribute(std::u16string& out, const Box& b) {
  Ascii(out, " bbox=\"");
  for (int i = 0; i < 4; ++i) {
    if (i) out.push_back(u' ');
    Number2(out, b[i]);
  }
  out.push_back(u'"');
}

// The font name is escaped because a quote or an ampersand in it would break the attribute.
void StyleAttributes(std::u16string& out, const Style& s) {
  Ascii(out, " font=\"");
  Escaped(out, s.name.data(), s.name.size());
  Ascii(out, "\" size=\"");
  Number2(out, s.size);
  char buffer[64];
  // The format starts with the quote that closes size. Each colour part takes two hex digits, so
  // 255, 0, 10 gives #ff000a.
  std::snprintf(buffer, sizeof buffer, "\" weight=\"%d\" italic=\"%s\" serif=\"%s\" color=\"#%02x%02x%02x\"", s.weight,
                s.italic ? "true" : "false", s.serif ? "true" : "false", s.rgb[0], s.rgb[1], s.rgb[2]);
  Ascii(out, buffer);
}

// Needs the low corner first in both boxes: {0, 0, 10, 5} and {8, 2, 20, 4} give {0, 0, 20, 5}.
Box Union(const Box& a, const Box& b) {
  return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}

// ---- Geometry of annotations ----

struct Polygon {
  double x[4], y[4];
  // Counts how often a ray from the point towards greater x crosses the outline; an odd count
  // means inside. In a square from 0 to 10, the ray from (5, 5) crosses the edge at x = 10 and not
  // the one at x = 0.
  bool Contains(double px, double py) const {
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++) {
      // The first test passes when one end lies above py and the other does not, so a level edge
      // is skipped and the divisor is not zero.
      if ((y[i] > py) != (y[j] > py) && px < (x[j] - x[i]) * (py - y[i]) / (y[j] - y[i]) + x[i]) inside = !inside;
    }
    return inside;
  }
};

// Four corners in any order, as the convex outline they make.
Polygon Outline(const double* c) {
  // Sorting the corners by angle around their centre keeps the edges from crossing. For (0,0),
  // (10,0), (0,10), (10,10) the angles are -135, -45, 135 and 45 degrees, so the last two swap
  // places.
  Polygon p;
  double cx = 0, cy = 0;
  for (int i = 0; i < 4; ++i) cx += c[2 * i] / 4, cy += c[2 * i + 1] / 4;
  int order[4] = {0, 1, 2, 3};
  std::sort(order, order + 4, [&](int a, int b) {
    return std::atan2(c[2 * a + 1] - cy, c[2 * a] - cx) < std::atan2(c[2 * b + 1] - cy, c[2 * b] - cx);
  });
  for (int i = 0; i < 4; ++i) p.x[i] = c[2 * order[i]], p.y[i] = c[2 * order[i] + 1];
  return p;
}

}  // namespace

// A line ends in a line feed, and a change of paragraph adds an empty line. Where dehyphenate
// joins two lines, the hyphen and the line feed both go: "exam-" and "ple" come out as "example".
std::u16string PlainText(const PageText& text, bool dehyphenate) {
  std::u16string out;
  out.reserve(text.word_text.size() + text.words.size() + 2 * text.lines.size());
  bool joined = false;
  for (std::size_t l = 0; l < text.lines.size(); ++l) {
    const Line& line = text.lines[l];
    if (l > 0 && !joined && line.paragraph != text.lines[l - 1].paragraph) out.push_back(u'\n');
    AppendLine(text, line, out);
    joined = dehyphenate && JoinsNext(text, l);
    if (joined) out.pop_back();
    else out.push_back(u'\n');
  }
  return out;
}

// Neighbouring lines with the same flow number make a flow, and within it those with the same
// paragraph number make a paragraph. Flag 1 adds word elements, 2 boxes and 4 styles, so 5 gives
// words with styles and no boxes.
std::u16string Xml(const PageText& text, std::uint32_t flags) {
  const bool words = flags & 1, bbox = flags & 2, style = flags & 4;
  std::u16string out;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "<page number=\"%d\">\n", text.page_number);
  Ascii(out, buffer);
  std::size_t l = 0;
  while (l < text.lines.size()) {
    const int flow = text.lines[l].flow;
    std::size_t flow_end = l;
    Box flow_box = text.lines[l].box;
    // Looks ahead to the end of the run, since the opening tag needs the whole flow's box before
    // its lines are written.
    while (flow_end < text.lines.size() && text.lines[flow_end].flow == flow)
      flow_box = Union(flow_box, text.lines[flow_end++].box);
    std::snprintf(buffer, sizeof buffer, "<flow id=\"%d\"", flow);
    Ascii(out, buffer);
    if (bbox) BoxAttribute(out, flow_box);
    Ascii(out, ">\n");
    while (l < flow_end) {
      const int paragraph = text.lines[l].paragraph;
      std::size_t end = l;
      Box box = text.lines[l].box;
      while (end < flow_end && text.lines[end].paragraph == paragraph) box = Union(box, text.lines[end++].box);
      std::snprintf(buffer, sizeof buffer, "<paragraph id=\"%d\"", paragraph);
      Ascii(out, buffer);
      if (bbox) BoxAttribute(out, box);
      Ascii(out, ">\n");
      for (; l < end; ++l) {
        const Line& line = text.lines[l];
        Ascii(out, "<line");
        if (bbox) BoxAttribute(out, line.box);
        if (style) StyleAttributes(out, text.styles[line.style]);
        out.push_back(u'>');
        for (std::uint32_t w = 0; w < line.words; ++w) {
          const Word& word = text.words[line.first_word + w];
          if (words) {
            Ascii(out, "<word");
            if (bbox) BoxAttribute(out, word.box);
            if (style) StyleAttributes(out, text.styles[word.style]);
            out.push_back(u'>');
          } else if (w > 0) {
            // Without word elements a space has to part the words; with them the tags do.
            out.push_back(u' ');
          }
          Escaped(out, text.word_text.data() + word.text, word.text_len);
          if (words) Ascii(out, "</word>");
        }
        Ascii(out, "</line>\n");
      }
      Ascii(out, "</paragraph>\n");
    }
    Ascii(out, "</flow>\n");
  }
  Ascii(out, "</page>\n");
  return out;
}

// Fills three vectors in step: for the unit at i, glyph[i] is the glyph it came from, or -1 for an
// added space, and line[i] is its line. QuadsOf reads them by the same index.
SearchText SearchTextOf(const PageText& text) {
  SearchText s;
  s.units.reserve(text.word_text.size() + text.words.size());
  bool joined = false;
  for (std::size_t l = 0; l < text.lines.size(); ++l) {
    const Line& line = text.lines[l];
    // The space for a line break counts as part of the line before. A joined line gets none, so a
    // search can find a word split over two lines.
    if (l > 0 && !joined) {
      s.units.push_back(u' ');
      s.glyph.push_back(-1);
      s.line.push_back(static_cast<std::uint32_t>(l - 1));
    }
    for (std::uint32_t w = 0; w < line.words; ++w) {
      const Word& word = text.words[line.first_word + w];
      if (w > 0) {
        s.units.push_back(u' ');
        s.glyph.push_back(-1);
        s.line.push_back(static_cast<std::uint32_t>(l));
      }
      for (std::uint32_t k = 0; k < word.count; ++k) {
        const std::uint32_t glyph = text.word_glyphs[word.first + k];
        const Glyph& g = text.glyphs[glyph];
        for (std::uint32_t u = 0; u < g.text_len; ++u) {
          s.units.push_back(text.units[g.text + u]);
          s.glyph.push_back(static_cast<std::int32_t>(glyph));
          s.line.push_back(static_cast<std::uint32_t>(l));
        }
      }
    }
    joined = JoinsNext(text, l);
    // The hyphen goes from all three vectors, or later units would point at the wrong glyph.
    // PlainText joins on request, this in any case.
    if (joined) {
      s.units.pop_back();
      s.glyph.pop_back();
      s.line.pop_back();
    }
  }
  // Lone surrogates read as U+FFFD, so that the text is valid UTF-16.
  for (std::size_t i = 0; i < s.units.size(); ++i) {
    // Units are replaced one for one, so the glyph and line entries still match.
    const char16_t u = s.units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.units.size() && s.units[i + 1] >= 0xDC00 && s.units[i + 1] <= 0xDFFF) {
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      s.units[i] = 0xFFFD;
    }
  }
  return s;
}

// Merges the extents of the glyphs behind the units, one quad for each run on the same line. Added
// spaces have no glyph, so a stretch of them alone gives an empty list.
std::vector<Quad> QuadsOf(const PageText& text, const SearchText& search, long long position, long long length) {
  const long long size = static_cast<long long>(search.units.size());
  // Comparing length with size - position avoids the sum position + length, which could overflow.
  // With size 10 and position 8, length 2 passes and 3 fails.
  if (position < 0 || length < 1 || position > size || length > size - position)
    throw Failure{"position " + std::to_string(position) + " and length " + std::to_string(length) +
                  " lie past the end of page " + std::to_string(text.page_number) + "'s search text (" +
                  std::to_string(size) + " units)"};
  struct Extent {
    std::uint32_t line;
    int direction;
    double u0, u1, v0, v1;
  };
  std::vector<Extent> extents;
  std::int32_t previous = -1;
  for (long long i = position; i < position + length; ++i) {
    const std::int32_t glyph = search.glyph[static_cast<std::size_t>(i)];
    // The units of one glyph follow each other, so it is taken once. Half a ligature still brings
    // in the whole glyph's extent.
    if (glyph < 0 || glyph == previous) continue;
    previous = glyph;
    const Glyph& g = text.glyphs[static_cast<std::size_t>(glyph)];
    const std::uint32_t line = search.line[static_cast<std::size_t>(i)];
    if (extents.empty() || extents.back().line != line)
      extents.push_back({line, g.direction, g.u0, g.u1, g.v0, g.v1});
    Extent& e = extents.back();
    e.u0 = std::min(e.u0, g.u0), e.u1 = std::max(e.u1, g.u1);
    e.v0 = std::min(e.v0, g.v0), e.v1 = std::max(e.v1, g.v1);
  }
  std::vector<Quad> quads;
  quads.reserve(extents.size());
  for (const Extent& e : extents) quads.push_back(FrameQuad(e.direction, e.u0, e.u1, e.v0, e.v1));
  return quads;
}

// Picks glyphs by whether their centre lies in an area, not whole words, so a half-covered word
// gives its covered half.
std::u16string TextUnderAnnotation(const PageText& text, Node& annotation_node) {
  Node& annotation = Visible(annotation_node);  // read when it was not yet
  std::vector<Polygon> areas;
  Node* points = dict::Get(&annotation, "QuadPoints");
  if (dict::IsArray(points) && points->items.size() >= 8) {
    // Eight numbers make one quadrilateral; numbers left over after the last full group are not
    // read.
    for (std::size_t q = 0; q + 8 <= points->items.size(); q += 8) {
      double c[8];
      bool ok = true;
      for (std::size_t i = 0; i < 8; ++i) ok = ok && dict::Number(dict::Resolved(points->items[q + i].get()), c[i]);
      if (ok) areas.push_back(Outline(c));
    }
  }
  // Rect is used when QuadPoints gave no usable area. Without either, the result is empty.
  if (areas.empty()) {
    Node* rect = dict::Get(&annotation, "Rect");
    double r[4];
    if (dict::IsArray(rect) && rect->items.size() == 4) {
      bool ok = true;
      for (std::size_t i = 0; i < 4; ++i) ok = ok && dict::Number(dict::Resolved(rect->items[i].get()), r[i]);
      if (ok) {
        // Rect holds two opposite corners: [100 200 300 250] becomes (100,200), (300,200),
        // (300,250), (100,250).
        const double c[8] = {r[0], r[1], r[2], r[1], r[2], r[3], r[0], r[3]};
        areas.push_back(Outline(c));
      }
    }
  }
  std::u16string out;
  bool any_line = false;
  for (const Line& line : text.lines) {
    std::u16string line_text;
    for (std::uint32_t w = 0; w < line.words; ++w) {
      const Word& word = text.words[line.first_word + w];
      std::u16string word_text;
      for (std::uint32_t k = 0; k < word.count; ++k) {
        const Glyph& g = text.WordGlyph(word, k);
        const double x = g.CentreX(), y = g.CentreY();
        bool inside = false;
        // A glyph under two overlapping areas is still taken once.
        for (const Polygon& p : areas) inside = inside || p.Contains(x, y);
        if (inside) word_text.append(text.units, g.text, g.text_len);
      }
      if (word_text.empty()) continue;
      if (!line_text.empty()) line_text.push_back(u' ');
      line_text += word_text;
    }
    if (line_text.empty()) continue;
    // The line feed is written before a later line, so lines without covered text leave no gap.
    if (any_line) out.push_back(u'\n');
    out += line_text;
    any_line = true;
  }
  return out;
}

}  // namespace qvx::pagetext
