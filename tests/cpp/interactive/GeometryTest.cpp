// The geometry of the drawn appearances: the points of each line ending, the
// bumps of clouds on each edge, leader lines, and text broken into lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Call.h"
#include "Geometric.h"

namespace {

using qvx::geo::Pt;
using qvx::geo::Shape;

// The end points of a shape's segments (the last pair of each operator).
std::vector<Pt> Ends(const Shape& s) {
  std::vector<Pt> out;
  std::size_t at = 0;
  for (std::uint8_t op : s.ops) {
    const std::size_t n = op == 3 ? 6 : op == 6 ? 0 : 2;
    at += n;
    if (n) out.push_back({s.pts[at - 2], s.pts[at - 1]});
  }
  return out;
}

#define EXPECT_PT(p, px, py)        \
  do {                              \
    EXPECT_NEAR((p).x, (px), 1e-9); \
    EXPECT_NEAR((p).y, (py), 1e-9); \
  } while (0)

const double kSin30 = 0.5, kCos30 = std::sqrt(3.0) / 2;

TEST(LineEndings, EachStyleAtATipComingFromTheLeft) {
  // Size 12 at (100, 50), the line coming from (0, 50).
  const Pt tip{100, 50}, from{0, 50};
  struct Case {
    int style;
    std::vector<Pt> ends;
    bool closed;
  };
  const std::vector<Case> cases = {
      {0, {{106, 56}, {94, 56}, {94, 44}, {106, 44}}, true},                 // square, centred
      {2, {{106, 50}, {100, 56}, {94, 50}, {100, 44}}, true},                // diamond, centred
      {3, {{100 - 12 * kCos30, 50 - 12 * kSin30}, {100, 50}, {100 - 12 * kCos30, 50 + 12 * kSin30}}, false},
      {4, {{100 - 12 * kCos30, 50 - 12 * kSin30}, {100, 50}, {100 - 12 * kCos30, 50 + 12 * kSin30}}, true},
      {5, {{100, 56}, {100, 44}}, false},                                    // butt, perpendicular
      {6, {{100 + 12 * kCos30, 50 + 12 * kSin30}, {100, 50}, {100 + 12 * kCos30, 50 - 12 * kSin30}}, false},
      {7, {{100 + 12 * kCos30, 50 + 12 * kSin30}, {100, 50}, {100 + 12 * kCos30, 50 - 12 * kSin30}}, true},
      // slash: the perpendicular turned 30 degrees clockwise, half the size each way
      {8, {{100 + 6 * kSin30, 50 + 6 * kCos30}, {100 - 6 * kSin30, 50 - 6 * kCos30}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    const Shape s = qvx::geo::Ending(c.style, tip, from, 12);
    const std::vector<Pt> ends = Ends(s);
    ASSERT_EQ(ends.size(), c.ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_PT(ends[i], c.ends[i].x, c.ends[i].y);
    EXPECT_EQ(s.closed, c.closed);
  }
  // The circle: four arcs around the tip, radius 6, closed.
  const Shape circle = qvx::geo::Ending(1, tip, from, 12);
  EXPECT_TRUE(circle.closed);
  int curves = 0;
  for (std::uint8_t op : circle.ops) curves += op == 3;
  EXPECT_EQ(curves, 4);
  for (const Pt& p : Ends(circle)) EXPECT_NEAR(std::hypot(p.x - 100, p.y - 50), 6, 1e-9);
  EXPECT_TRUE(qvx::geo::Ending(9, tip, from, 12).ops.empty());
}

TEST(LineEndings, FollowTheLinesDirection) {
  // A line coming down onto (0, 0): the open arrow's arms stand above the tip.
  const std::vector<Pt> ends = Ends(qvx::geo::Ending(3, {0, 0}, {0, 100}, 10));
  ASSERT_EQ(ends.size(), 3u);
  EXPECT_PT(ends[0], -10 * kSin30, 10 * kCos30);
  EXPECT_PT(ends[2], 10 * kSin30, 10 * kCos30);
}

TEST(Clouds, AWholeNumberOfBumpsPerEdgeNearestTheChord) {
  struct Case {
    std::vector<Pt> polygon;
    double chord;
    std::vector<int> per_edge;
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 16, {6, 3, 6, 3}},  // 100/16 = 6.25, 50/16 = 3.125
      {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 24, {4, 2, 4, 2}},  // intensity 2: 8 x 3
      {{{0, 0}, {10, 0}, {0, 10}}, 16, {1, 1, 1}},                  // short edges: one bump
      {{{0, 0}, {0, 50}, {100, 50}, {100, 0}}, 16, {3, 6, 3, 6}},  // clockwise
  };
  for (const Case& c : cases) {
    std::vector<int> per_edge;
    const Shape s = qvx::geo::Cloud(c.polygon, c.chord, &per_edge);
    EXPECT_EQ(per_edge, c.per_edge);
    int curves = 0;
    for (std::uint8_t op : s.ops) curves += op == 3;
    int bumps = 0;
    for (int n : c.per_edge) bumps += n;
    EXPECT_EQ(curves, 2 * bumps);  // two quarter arcs per semicircle
    EXPECT_TRUE(s.closed);
  }
  // Outward: every apex of a counter-clockwise or clockwise square lies outside it.
  for (const auto& square : {std::vector<Pt>{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                             std::vector<Pt>{{0, 0}, {0, 100}, {100, 100}, {100, 0}}}) {
    const Shape s = qvx::geo::Cloud(square, 20);
    const std::vector<Pt> ends = Ends(s);
    for (std::size_t i = 1; i < ends.size(); i += 2) {  // apexes: the first arc of each bump ends there
      const Pt& p = ends[i];
      EXPECT_TRUE(p.x < 0 || p.x > 100 || p.y < 0 || p.y > 100) << p.x << " " << p.y;
    }
  }
}

TEST(Clouds, OfAHugePolygonAreRefusedBeforeAnythingIsMade) {
  for (double side : {1e7, 1e300}) {
    const std::vector<Pt> square = {{0, 0}, {side, 0}, {side, side}, {0, side}};
    EXPECT_THROW(qvx::geo::Cloud(square, 16), qvx::Failure) << side;
  }
  // 100,000 bumps are still drawn.
  EXPECT_NO_THROW(qvx::geo::Cloud({{0, 0}, {16 * 49999.0, 0}}, 16));
}

TEST(LeaderLines, ShiftedToTheClockwiseSide) {
  // A line along +x: clockwise is -y. /LL 10, /LLE 3, /LLO 2.
  std::vector<Pt> l = qvx::geo::LeaderLines({0, 0}, {100, 0}, 10, 3, 2);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_PT(l[0], 0, -10);
  EXPECT_PT(l[1], 100, -10);
  EXPECT_PT(l[2], 0, -2);
  EXPECT_PT(l[3], 0, -13);
  EXPECT_PT(l[4], 100, -2);
  EXPECT_PT(l[5], 100, -13);
  // A negative length shifts to the other side; offset and extension follow it.
  l = qvx::geo::LeaderLines({0, 0}, {100, 0}, -10, 3, 2);
  EXPECT_PT(l[0], 0, 10);
  EXPECT_PT(l[2], 0, 2);
  EXPECT_PT(l[3], 0, 13);
  // A line going up: clockwise is +x.
  l = qvx::geo::LeaderLines({0, 0}, {0, 50}, 5, 0, 0);
  EXPECT_PT(l[0], 5, 0);
  EXPECT_PT(l[1], 5, 50);
}

TEST(Wrapping, AtSpacesIntoTheWidth) {
  // Every character 1 wide.
  const auto measure = [](const std::string& s) { return static_cast<double>(s.size()); };
  struct Case {
    std::string text;
    double width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"the quick brown fox jumps", 10, {"the quick", "brown fox", "jumps"}},
      {"the quick brown fox jumps", 100, {"the quick brown fox jumps"}},
      {"unbreakable words", 5, {"unbreakable", "words"}},  // a word wider than the line stands alone
      {"", 10, {""}},
      {"a  b", 10, {"a  b"}},
      {"exactly ten", 11, {"exactly ten"}},
      {"exactly ten", 10, {"exactly", "ten"}},
  };
  for (const Case& c : cases) EXPECT_EQ(qvx::geo::Wrap(c.text, c.width, measure), c.lines) << c.text;
}

}  // namespace
