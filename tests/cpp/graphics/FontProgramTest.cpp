// The core's font programs past the flat interface (FreeType faces, glyphs,
// outlines, the standard fonts' URW programs, subsets through HarfBuzz) and
// the font calls' buffers: the glyph path's second call taking its counts as
// capacities, Unicode cut after whole code points, code iterators walking
// ranges without expanding them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <fstream>
#include <sstream>

#include "Call.h"
#include "FontDicts.h"
#include "FontMaking.h"
#include "FontPrograms.h"
#include "FontTables.h"
#include "GraphicsSupport.h"
#include "Iterators.h"
#include "ObjectModel.h"

using namespace gfxtest;
using qvx::fonts::FontDict;
using qvx::fonts::GlyphPath;
using qvx::fonts::Program;
using qvx::fonts::ProgramKind;

namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<const std::string> Bytes(std::string s) { return std::make_shared<const std::string>(std::move(s)); }

// A path that cannot be opened gives an empty string, not an exception, so a missing font file
// shows up later as a mismatch in the text of a failure.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs f and turns the qvx::Failure it throws into its text, so a test can compare the whole
// message. Other exception types pass through to gtest, which reports them as a failed test. The
// fixed text at the end makes a call that wrongly succeeds show up as a plain string mismatch.
std::string FailureOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const qvx::Failure& failure) {
    return failure.what;
  }
  return "<no failure>";
}

// Each case passes a name for the source ("the bytes", "DejaVu"), which the messages about the
// data repeat. The oversized case is the smallest one refused: 128 * 1048576 + 1 = 134217729 zero
// bytes.
TEST(FontPrograms, BadProgramsAreFailuresNamingWhatIsWrong) {
  EXPECT_EQ(FailureOf([] { Program::Read(Bytes("not a font"), 0, "the bytes"); }),
            "the bytes is no font FreeType reads (FreeType error 85)");
  EXPECT_EQ(FailureOf([] { Program::Read(Bytes(Read(kDejaVu)), 3, "DejaVu"); }),
            "face index 3 is past the 1 face of DejaVu");
  // A negative index is refused by the fixed range 0 to 65535, a different message from an index
  // past the faces the font really has.
  EXPECT_EQ(FailureOf([] { Program::Read(Bytes(Read(kDejaVu)), -1, "DejaVu"); }), "face index -1 is outside 0 to 65535");
  // The bound comes before FreeType sees anything.
  EXPECT_EQ(FailureOf([] { Program::Read(Bytes(std::string(qvx::fonts::kMaxProgramBytes + 1, '\0')), 0, "a file"); }),
            "a file holds 134217729 bytes, more than 128 MiB");
  EXPECT_EQ(FailureOf([] { Program::FromFile("/nonexistent/x.ttf", 0); }),
            "cannot open the font file '/nonexistent/x.ttf': No such file or directory");
}

TEST(FontPrograms, TrueTypeOutlinesInThousandthsOfAnEm) {
  auto p = Program::FromFile(kDejaVu, 0);
  EXPECT_EQ(p->kind, ProgramKind::TrueType);
  EXPECT_EQ(p->units_per_em, 2048);
  EXPECT_EQ(p->postscript_name, "DejaVuSans");
  const unsigned o = p->GlyphOfUnicode(U'O');
  // Glyph 0 is what a character without a glyph maps to, so going on with it would test the wrong
  // outline.
  ASSERT_NE(o, 0u);
  GlyphPath conics, cubics;
  ASSERT_TRUE(p->Outline(o, false, conics));
  ASSERT_TRUE(p->Outline(o, true, cubics));
  // Two contours, each opened by a move and closed by 6; conics (4, four
  // numbers) become cubics (3, six numbers) ending at the same points.
  EXPECT_EQ(std::count(conics.ops.begin(), conics.ops.end(), 6), 2);
  EXPECT_EQ(std::count(conics.ops.begin(), conics.ops.end(), 1), 2);
  EXPECT_EQ(std::count(conics.ops.begin(), conics.ops.end(), 3), 0);
  // Each conic turns into exactly one cubic, so the two operator lists run in step and one index
  // serves both in the loop below.
  EXPECT_EQ(conics.ops.size(), cubics.ops.size());
  // a and b are the offsets of the current operator's first number in the two point lists. They
  // advance separately because a conic takes 4 numbers and its cubic 6.
  std::size_t a = 0, b = 0;
  for (std::size_t i = 0; i < conics.ops.size(); ++i) {
    const int op = conics.ops[i];
    // Moves and lines take one point (2 numbers), a conic two points, a close none.
    const std::size_t na = op == 4 ? 4 : op == 6 ? 0 : 2;
    const std::size_t nb = cubics.ops[i] == 3 ? 6 : cubics.ops[i] == 6 ? 0 : 2;
    EXPECT_EQ(op == 4 ? 3 : op, cubics.ops[i]);
    // A close has no end point. Without this check na - 2 would wrap around, as the type is
    // unsigned.
    if (na) {
      EXPECT_DOUBLE_EQ(conics.pts[a + na - 2], cubics.pts[b + nb - 2]);
      EXPECT_DOUBLE_EQ(conics.pts[a + na - 1], cubics.pts[b + nb - 1]);
    }
    a += na;
    b += nb;
  }
  // The operand counts must use up the point lists exactly, with no number left over or missing.
  EXPECT_EQ(a, conics.pts.size());
  EXPECT_EQ(b, cubics.pts.size());
  // 1/1000 em: the O's top lies near the cap height (1493 units of 2048).
  double top = 0;
  // Points are stored as x, y pairs, so the y values sit at the odd indices.
  for (std::size_t i = 1; i < conics.pts.size(); i += 2) top = std::max(top, conics.pts[i]);
  // 1493 * 1000 / 2048 is about 729. The 12 added allows for a round letter rising above the flat
  // capitals, so tops from about 726 to 756 pass.
  EXPECT_NEAR(top, 1493 * 1000.0 / 2048 + 12, 15);
  EXPECT_NEAR(p->Advance(p->GlyphOfUnicode(U'A')), 1401 * 1000.0 / 2048, 1e-9);
  GlyphPath none;
  // glyphs is a count, so as an index it is the first one past the end. Outline answers false
  // there and does not throw.
  EXPECT_FALSE(p->Outline(static_cast<unsigned>(p->glyphs), false, none));
}

// The AFM widths of the metric tables are the advances of the URW programs.
TEST(FontPrograms, StandardFontsProgramsMatchTheirMetrics) {
  // Walks the standard fonts by index and compares widths through glyph names, because the metric
  // tables and the programs number their glyphs independently.
  for (int standard = 0; standard < qvx::fonts::kStandardFontCount; ++standard) {
    auto p = qvx::fonts::StandardProgram(standard);
    ASSERT_EQ(p->kind, ProgramKind::Type1) << standard;
    const qvx::fonts::StandardFontMetrics& m = qvx::fonts::StandardFont(standard);
    int checked = 0;
    for (std::size_t i = 0; i < m.glyph_count; ++i) {
      const unsigned gid = p->GlyphOfName(m.glyphs[i].name);
      // A name the program lacks comes back as glyph 0. It is skipped, since its advance would be
      // that of the missing-glyph shape.
      if (!gid) continue;
      EXPECT_NEAR(p->Advance(gid), m.glyphs[i].width, 0.5) << m.base_name << " " << m.glyphs[i].name;
      ++checked;
    }
    // Guards against the skip above: if name lookup broke, the loop would compare nothing and
    // still pass.
    EXPECT_GT(checked, 180) << m.base_name;
  }
}

TEST(FontPrograms, SubsetsKeepGlyphIndicesAndOnlyTheGlyphsAsked) {
  auto whole = Program::FromFile(kDejaVu, 0);
  const unsigned a = whole->GlyphOfUnicode(U'A'), b = whole->GlyphOfUnicode(U'B');
  // The glyphs to keep and the characters to keep mapped are passed separately. The checks below
  // cover both: outlines by glyph index, then the character map.
  const std::string bytes = qvx::fonts::SubsetSfnt(*whole, {a}, {U'A'});
  auto cut = Program::Read(Bytes(bytes), 0, "the subset");
  EXPECT_LT(bytes.size(), whole->Bytes().size() / 20);
  // Glyph indices stay: the kept glyph keeps its index and outline; others are empty.
  ASSERT_GT(cut->glyphs, static_cast<long>(a));
  GlyphPath path;
  ASSERT_TRUE(cut->Outline(a, false, path));
  EXPECT_FALSE(path.ops.empty());
  // The subset may end before B's index. Only when the index still exists is there an outline to
  // ask for.
  if (b < static_cast<unsigned long>(cut->glyphs)) {
    // An emptied glyph still answers true, unlike an index past the end. path still holds A's
    // outline from above, so the next check also needs Outline to replace the old contents.
    ASSERT_TRUE(cut->Outline(b, false, path));
    EXPECT_TRUE(path.ops.empty());
  }
  EXPECT_EQ(cut->GlyphOfUnicode(U'A'), a);
  EXPECT_EQ(cut->GlyphOfUnicode(U'B'), 0u);
}

TEST(FontPrograms, RangeIteratorsWalkWithoutExpanding) {
  // Overlapping and touching ranges, one reaching the largest value.
  QVX_Iterator it = qvx::NewRangeIterator({{7, 9}, {1, 2}, {3, 4}, {8, 12}, {4294967294u, 4294967295u}});
  std::vector<std::uint32_t> seen;
  QVX_Bool more = 0;
  QVX_Iterator copy = nullptr;
  // A null return means the call succeeded, so the loop ends on an error as well as at the end of
  // the ranges.
  while (QVX_IteratorHasNext(it, &more) == nullptr && more) {
    void* at = nullptr;
    ASSERT_EQ(Message(QVX_IteratorCurrent(it, &at)), "<ok>");
    seen.push_back(*static_cast<std::uint32_t*>(at));
    // The third value is 3, and the iterator has not moved on yet, so the copy stands at 3.
    // Assigning to a null handle makes a new iterator there.
    if (seen.size() == 3) {
      ASSERT_EQ(Message(QVX_IteratorAssign(it, &copy)), "<ok>");
    }
    ASSERT_EQ(Message(QVX_IteratorNext(it)), "<ok>");
  }
  // Values come out ascending although the ranges were given unsorted, and 8 and 9, which lie in
  // two ranges, appear once. The walk must also stop after 4294967295, where adding one to a
  // 32-bit value wraps to 0.
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 4294967294u, 4294967295u}));
  void* at = nullptr;
  ASSERT_EQ(Message(QVX_IteratorCurrent(copy, &at)), "<ok>");
  // The copy keeps its own position: it still reads 3 after the original has run to its end.
  EXPECT_EQ(*static_cast<std::uint32_t*>(at), 3u);
  QVX_IteratorDestroy(copy);
  QVX_IteratorDestroy(it);
}

// A document with a page and fonts of its own objects.
std::string FontsPdf(const std::vector<std::string>& fonts) {
  // These three objects take numbers 1 to 3, so the first entry of fonts is object 4 and the next
  // is 5. The references inside the font dictionaries below rely on that.
  std::vector<std::string> objects = {"<</Type /Catalog /Pages 2 0 R>>", "<</Type /Pages /Kids [3 0 R] /Count 1>>",
                                      "<</Type /Page /Parent 2 0 R /MediaBox [0 0 100 100]>>"};
  objects.insert(objects.end(), fonts.begin(), fonts.end());
  return Pdf(objects);
}

// Gives the caller a font handle to destroy. EXPECT is used because gtest's ASSERT macros only
// work in functions returning void, so after a failed call the handle comes back null.
QVX_Font FontAt(const OpenDoc& doc, unsigned number) {
  QVX_Font font = nullptr;
  EXPECT_EQ(Message(QVX_FontCreateFromObj(doc.Obj(number), &font)), "<ok>");
  return font;
}

TEST(FontCalls, GlyphPathsSecondCallTakesTheCountsAsCapacities) {
  OpenDoc doc(FontsPdf({"<</Type /Font /Subtype /Type1 /BaseFont /Helvetica>>"}));
  QVX_Font font = FontAt(doc, 4);
  int ops = 0, pts = 0, index = 0;
  QVX_Bool found = 0;
  // With null buffers the call only reports how many operators and numbers the path has.
  ASSERT_EQ(Message(QVX_FontGetGlyphPath(font, 'H', nullptr, &ops, nullptr, &pts, &index, 0, nullptr, &found)), "<ok>");
  ASSERT_TRUE(found);
  ASSERT_GT(ops, 1);
  ASSERT_GT(pts, 2);
  // Buffers short by one: nothing written, the counts needed back, found false, an error.
  std::vector<QVX_UChar> op_buffer(static_cast<std::size_t>(ops) + 1, 0xEE);
  std::vector<double> pt_buffer(static_cast<std::size_t>(pts) + 1, -7);
  // Only the operators are one short while the points fit exactly, so a single short buffer is
  // enough to refuse the whole call.
  int have_ops = ops - 1, have_pts = pts;
  EXPECT_NE(Message(QVX_FontGetGlyphPath(font, 'H', op_buffer.data(), &have_ops, pt_buffer.data(), &have_pts, &index, 0,
                                         nullptr, &found)).find("fewer than the path's"),
            std::string::npos);
  EXPECT_FALSE(found);
  EXPECT_EQ(have_ops, ops);
  EXPECT_EQ(have_pts, pts);
  EXPECT_EQ(op_buffer[0], 0xEE);
  // Exact capacities: written, nothing past them.
  have_ops = ops;
  have_pts = pts;
  ASSERT_EQ(Message(QVX_FontGetGlyphPath(font, 'H', op_buffer.data(), &have_ops, pt_buffer.data(), &have_pts, &index, 0,
                                         nullptr, &found)),
            "<ok>");
  EXPECT_TRUE(found);
  EXPECT_EQ(op_buffer[0], 1);
  // The buffers were made one element longer than needed, and that last element must still hold
  // its filler value.
  EXPECT_EQ(op_buffer[static_cast<std::size_t>(ops)], 0xEE);
  EXPECT_EQ(pt_buffer[static_cast<std::size_t>(pts)], -7);
  EXPECT_EQ(op_buffer[static_cast<std::size_t>(ops) - 1], 6);
  QVX_FontDestroy(font);
}

TEST(FontCalls, UnicodeIsCutAfterTheLastWholeCodePoint) {
  // Code 41 maps to three UTF-16 units: 0041, then D83D DE00, a surrogate pair that forms one code
  // point.
  const std::string cmap =
      "begincmap 1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> <0041D83DDE00> endbfchar endcmap";
  OpenDoc doc(FontsPdf({"<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 5 0 R>>", Stream("", cmap)}));
  QVX_Font font = FontAt(doc, 4);
  // Capacity 2 is the case that matters: the pair does not fit in the one unit left, so only the
  // 0041 is given and the count is 1, not 2. From 3 upwards all three units come back.
  for (int capacity : {0, 1, 2, 3, 8}) {
    QVX_Unicode units[8] = {0};
    int count = -1;
    QVX_Bool mapped = 0;
    EXPECT_EQ(Message(QVX_FontMapToUnicode(font, 'A', units, capacity, &count, &mapped)), "<ok>");
    EXPECT_TRUE(mapped);
    EXPECT_EQ(count, capacity >= 3 ? 3 : capacity >= 1 ? 1 : 0) << capacity;
    EXPECT_EQ(units[capacity >= 3 ? 3 : 1], 0) << capacity;  // nothing past what it reports
  }
  int count = -1;
  QVX_Bool mapped = 1;
  QVX_Unicode unit = 0;
  // A code without a mapping is no error: the call succeeds with count 0 and mapped false. Both
  // variables start at other values, so the call has to write them.
  EXPECT_EQ(Message(QVX_FontMapToUnicode(font, 0x07, &unit, 1, &count, &mapped)), "<ok>");
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(mapped);
  // A null buffer with a positive capacity is an error here, as is a negative capacity.
  EXPECT_NE(Message(QVX_FontMapToUnicode(font, 'A', nullptr, 4, &count, &mapped)), "<ok>");
  EXPECT_NE(Message(QVX_FontMapToUnicode(font, 'A', &unit, -1, &count, &mapped)), "<ok>");
  QVX_FontDestroy(font);
}

TEST(FontCalls, CodeIteratorsWalkCMapRangesWithoutExpandingThem) {
  // Every 4-byte code maps to a CID: 2^32 codes, walked lazily.
  const std::string cmap =
      "begincmap 1 begincodespacerange <00000000> <FFFFFFFF> endcodespacerange "
      "1 begincidrange <00000000> <FFFFFFFF> 0 endcidrange endcmap";
  OpenDoc doc(FontsPdf({"<</Type /Font /Subtype /Type0 /BaseFont /Wide /Encoding 5 0 R /DescendantFonts [6 0 R]>>",
                        Stream("", cmap), "<</Type /Font /Subtype /CIDFontType0 /BaseFont /Wide>>"}));
  QVX_Font font = FontAt(doc, 4);
  const auto start = std::chrono::steady_clock::now();
  QVX_Iterator it = nullptr;
  ASSERT_EQ(Message(QVX_FontGetCharCodeIterator(font, &it)), "<ok>");
  // Listing the 4294967296 codes at 4 bytes each would take 16 GiB, so a quick return shows that
  // nothing was expanded.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  for (std::uint32_t expected = 0; expected < 3; ++expected) {
    void* at = nullptr;
    ASSERT_EQ(Message(QVX_IteratorCurrent(it, &at)), "<ok>");
    EXPECT_EQ(*static_cast<std::uint32_t*>(at), expected);
    QVX_IteratorNext(it);
  }
  QVX_IteratorDestroy(it);
  QVX_UInt32 cid = 0;
  EXPECT_EQ(Message(QVX_FontMapToCID(font, 0x01020304, &cid)), "<ok>");
  // The range starts at code 0 with CID 0, so each code is its own CID.
  EXPECT_EQ(cid, 0x01020304u);
  QVX_FontDestroy(font);
}

TEST(FontCalls, HandlesAreCheckedAgainstWhatIsAlive) {
  OpenDoc doc(FontsPdf({"<</Type /Font /Subtype /Type1 /BaseFont /Courier>>"}));
  QVX_Font font = FontAt(doc, 4);
  QVX_Font copy = nullptr;
  // A null object still gives a font handle, which Assign then needs as its target.
  ASSERT_EQ(Message(QVX_FontCreateFromObj(nullptr, &copy)), "<ok>");
  ASSERT_EQ(Message(QVX_FontAssign(copy, font)), "<ok>");
  EXPECT_EQ(Message(QVX_FontDestroy(font)), "<ok>");
  // Destroying a handle twice is reported as an error, and so is using it afterwards. The copy has
  // its own life and still answers below.
  EXPECT_EQ(Message(QVX_FontDestroy(font)), "QVX_FontDestroy: invalid font handle (released already, or never made)");
  const char* name = nullptr;
  EXPECT_EQ(Message(QVX_FontGetName(font, &name)), "QVX_FontGetName: invalid font handle (released already, or never made)");
  ASSERT_EQ(Message(QVX_FontGetName(copy, &name)), "<ok>");
  EXPECT_STREQ(name, "Courier");
  EXPECT_EQ(Message(QVX_FontDestroy(nullptr)), "<ok>");
  // A live handle of another kind, here an object's, is refused with the same message as a
  // released one.
  EXPECT_EQ(Message(QVX_FontDestroy(reinterpret_cast<QVX_Font>(doc.Obj(4)))),
            "QVX_FontDestroy: invalid font handle (released already, or never made)");
  QVX_FontDestroy(copy);
}

}  // namespace
