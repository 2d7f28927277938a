// Rectangles: arithmetic on the caller's structure, the null checks, and the
// object calls without an object model.
#include <cmath>
#include <limits>
#include <string>

#include "TestSupport.h"

namespace coretest {
namespace {

class RectTest : public CoreTest {};

// A value that no call sets, to see what a call leaves alone.
const QVX_Obj kMarker = Forge<QVX_Obj>(0xABCDEF);

// The default binding is the marker, so a test that says nothing about the object can still check
// that a call left mp_rect alone.
QVX_rect Make(double x1, double y1, double x2, double y2, QVX_Obj obj = kMarker) { return {x1, y1, x2, y2, obj}; }

// Leaves mp_rect out, because whether it should change differs from call to call.
void ExpectCorners(const QVX_rect& r, double x1, double y1, double x2, double y2) {
  EXPECT_DOUBLE_EQ(r.x1, x1);
  EXPECT_DOUBLE_EQ(r.y1, y1);
  EXPECT_DOUBLE_EQ(r.x2, x2);
  EXPECT_DOUBLE_EQ(r.y2, y2);
}

TEST_F(RectTest, InitSetsEveryFieldAndAssignCopiesEveryField) {
  QVX_rect r = Make(9, 9, 9, 9);
  // Init overwrites the marker with null, whereas Set further down keeps the binding.
  ASSERT_EQ(Message(QVX_RectInit(1, 2, 3, 4, &r)), "<ok>");
  ExpectCorners(r, 1, 2, 3, 4);
  EXPECT_EQ(r.mp_rect, nullptr);

  const QVX_rect source = Make(-1, -2, 5, 6);
  ASSERT_EQ(Message(QVX_RectAssign(&r, &source)), "<ok>");
  ExpectCorners(r, -1, -2, 5, 6);
  EXPECT_EQ(r.mp_rect, kMarker);
  // Source and destination are the same structure here, and the contents must survive.
  ASSERT_EQ(Message(QVX_RectAssign(&r, &r)), "<ok>");
  ExpectCorners(r, -1, -2, 5, 6);

  ASSERT_EQ(Message(QVX_RectSet(&r, 7, 8, 0, 1)), "<ok>");
  ExpectCorners(r, 7, 8, 0, 1);  // as given, not reordered
  EXPECT_EQ(r.mp_rect, kMarker);  // the binding stays
}

TEST_F(RectTest, WidthAndHeightAreThoseOfTheNormalisedRectangle) {
  // Reversed corners give positive sizes: in the last row y runs from 0.25 down to -0.75, a height
  // of 1.
  struct Case {
    QVX_rect r;
    double width, height;
  } cases[] = {
      {Make(0, 0, 10, 5), 10, 5},    {Make(10, 5, 0, 0), 10, 5},   {Make(10, 0, 0, 5), 10, 5},
      {Make(-3, -4, 3, 4), 6, 8},    {Make(2, 2, 2, 2), 0, 0},     {Make(-1.5, 0.25, -0.5, -0.75), 1, 1},
  };
  for (const Case& c : cases) {
    double width = -1, height = -1;
    ASSERT_EQ(Message(QVX_RectWidth(&c.r, &width)), "<ok>");
    ASSERT_EQ(Message(QVX_RectHeight(&c.r, &height)), "<ok>");
    EXPECT_DOUBLE_EQ(width, c.width);
    EXPECT_DOUBLE_EQ(height, c.height);
  }
}

TEST_F(RectTest, ContainsCountsTheBorderOfTheNormalisedRectangle) {
  // Comparisons with NaN are false, so a NaN coordinate must count as outside; the call still
  // reports success.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    QVX_rect r;
    double x, y;
    bool inside;
  } cases[] = {
      {Make(0, 0, 10, 10), 5, 5, true},     {Make(0, 0, 10, 10), 0, 0, true},
      {Make(0, 0, 10, 10), 10, 10, true},   {Make(0, 0, 10, 10), 10, 0, true},
      {Make(0, 0, 10, 10), 10.001, 5, false}, {Make(0, 0, 10, 10), 5, -0.001, false},
      {Make(10, 10, 0, 0), 5, 5, true},     {Make(10, 0, 0, 10), 0, 10, true},
      {Make(2, 2, 2, 2), 2, 2, true},       {Make(2, 2, 2, 2), 2, 2.5, false},
      {Make(0, 0, 10, 10), nan, 5, false},
  };
  for (const Case& c : cases) {
    // 7 is no legal answer, so a flag left unwritten matches neither 0 nor 1.
    QVX_Bool inside = 7;
    ASSERT_EQ(Message(QVX_RectContains(&c.r, c.x, c.y, &inside)), "<ok>");
    EXPECT_EQ(inside, c.inside ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(RectTest, IntersectSetsTheCommonPartOnlyWhenItHasArea) {
  // The common part runs from the larger lower bound to the smaller upper one. For "overlap" that
  // is max(0, 5) = 5 to min(10, 15) = 10 on both axes; for "touching_edge" x runs from 10 to 10,
  // which has no area.
  struct Case {
    const char* name;
    QVX_rect a, b;
    bool overlap;
    QVX_rect expected;  // corners of the target afterwards
  } cases[] = {
      {"overlap", Make(0, 0, 10, 10), Make(5, 5, 15, 15), true, Make(5, 5, 10, 10)},
      {"inside", Make(0, 0, 10, 10), Make(2, 3, 4, 5), true, Make(2, 3, 4, 5)},
      {"reversed_inputs", Make(10, 10, 0, 0), Make(15, 5, 5, 15), true, Make(5, 5, 10, 10)},
      {"touching_edge", Make(0, 0, 10, 10), Make(10, 0, 20, 10), false, Make(-1, -1, -1, -1)},
      {"touching_corner", Make(0, 0, 10, 10), Make(10, 10, 20, 20), false, Make(-1, -1, -1, -1)},
      {"disjoint", Make(0, 0, 1, 1), Make(5, 5, 6, 6), false, Make(-1, -1, -1, -1)},
      {"empty_input", Make(3, 3, 3, 3), Make(0, 0, 10, 10), false, Make(-1, -1, -1, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The -1 corners match no real intersection in the table, so the rows without overlap prove
    // that the target was not written.
    QVX_rect target = Make(-1, -1, -1, -1);
    QVX_Bool flag = 7;
    ASSERT_EQ(Message(QVX_RectIntersectRect(&target, &c.a, &c.b, &flag)), "<ok>");
    EXPECT_EQ(flag, c.overlap ? 1 : 0);
    ExpectCorners(target, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
    EXPECT_EQ(target.mp_rect, kMarker);
  }
}

TEST_F(RectTest, IntersectMayWriteIntoOneOfItsInputs) {
  QVX_rect a = Make(0, 0, 10, 10);
  const QVX_rect b = Make(5, -5, 15, 5);
  QVX_Bool flag = 0;
  // The target is also the first input. The result is x from 5 to 10 and y from 0 to 5, the same
  // as with a separate target.
  ASSERT_EQ(Message(QVX_RectIntersectRect(&a, &a, &b, &flag)), "<ok>");
  EXPECT_EQ(flag, 1);
  ExpectCorners(a, 5, 0, 10, 5);
}

TEST_F(RectTest, InflateGrowsAndShrinksTheNormalisedRectangle) {
  // An amount moves both sides of an axis, so 2 widens it by 4. If shrinking would cross the
  // sides, that axis collapses to its middle: in "shrink_past_middle" y would run from 3 to 1 and
  // becomes 2 to 2, while x still shrinks normally to 3 to 7.
  struct Case {
    const char* name;
    QVX_rect r;
    double dx, dy;
    bool one_amount;
    QVX_rect expected;
  } cases[] = {
      {"grow", Make(0, 0, 10, 10), 2, 2, true, Make(-2, -2, 12, 12)},
      {"shrink", Make(0, 0, 10, 10), -2, -2, true, Make(2, 2, 8, 8)},
      {"reversed", Make(10, 10, 0, 0), 1, 1, true, Make(-1, -1, 11, 11)},
      {"shrink_to_line", Make(0, 0, 10, 4), -2, -2, true, Make(2, 2, 8, 2)},
      {"shrink_past_middle", Make(0, 0, 10, 4), -3, -3, true, Make(3, 2, 7, 2)},
      {"two_amounts", Make(0, 0, 10, 10), 1, -1, false, Make(-1, 1, 11, 9)},
      {"two_amounts_reversed", Make(4, 8, 0, 0), 0, 2, false, Make(0, -2, 4, 10)},
      {"collapse_x_only", Make(0, 0, 10, 10), -20, 0, false, Make(5, 0, 5, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVX_rect r = c.r;
    // The single-amount call gets dx alone, so dy matters just for rows with one_amount false.
    ASSERT_EQ(Message(c.one_amount ? QVX_RectInflate1(&r, c.dx) : QVX_RectInflate2(&r, c.dx, c.dy)), "<ok>");
    ExpectCorners(r, c.expected.x1, c.expected.y1, c.expected.x2, c.expected.y2);
    EXPECT_EQ(r.mp_rect, kMarker);
  }
}

TEST_F(RectTest, NormalizeOrdersTheCorners) {
  // The axes are ordered independently: the second row swaps y and keeps x, and the third is
  // already in order and must not change.
  const QVX_rect cases[][2] = {
      {Make(10, 20, 0, 5), Make(0, 5, 10, 20)},
      {Make(0, 20, 10, 5), Make(0, 5, 10, 20)},
      {Make(0, 5, 10, 20), Make(0, 5, 10, 20)},
  };
  for (const auto& c : cases) {
    QVX_rect r = c[0];
    ASSERT_EQ(Message(QVX_RectNormalize(&r)), "<ok>");
    ExpectCorners(r, c[1].x1, c[1].y1, c[1].x2, c[1].y2);
    EXPECT_EQ(r.mp_rect, kMarker);
  }
}

TEST_F(RectTest, DirectAccessorsReadAndWriteAsStored) {
  // Four different values in descending order reveal both a mixed-up accessor and an unwanted
  // reordering.
  QVX_rect r = Make(4, 3, 2, 1);
  EXPECT_EQ(QVX_RectGetX1(&r), 4);
  EXPECT_EQ(QVX_RectGetY1(&r), 3);
  EXPECT_EQ(QVX_RectGetX2(&r), 2);
  EXPECT_EQ(QVX_RectGetY2(&r), 1);
  QVX_RectSetX1(&r, -1);
  QVX_RectSetY1(&r, -2);
  QVX_RectSetX2(&r, -3);
  QVX_RectSetY2(&r, -4);
  ExpectCorners(r, -1, -2, -3, -4);
  EXPECT_EQ(r.mp_rect, kMarker);
  // A null rectangle reads as zero and takes writes without effect.
  EXPECT_EQ(QVX_RectGetX1(nullptr), 0.0);
  // These accessors return no error, so null has to be harmless here, unlike in the calls of the
  // next test.
  EXPECT_EQ(QVX_RectGetY2(nullptr), 0.0);
  QVX_RectSetX1(nullptr, 1);
  QVX_RectSetY2(nullptr, 1);
}

TEST_F(RectTest, NullPointersAreErrors) {
  QVX_rect r = Make(0, 0, 1, 1);
  double d = 0;
  QVX_Bool b = 0;
  // The calls run while the table is being built and the messages are read afterwards, so an error
  // has to stay readable after later calls have failed as well.
  struct Case {
    QVX_exception_ error;
    const char* message;
  } cases[] = {
      {QVX_RectInit(0, 0, 1, 1, nullptr), "QVX_RectInit: null result pointer"},
      {QVX_RectAssign(nullptr, &r), "QVX_RectAssign: null rectangle"},
      {QVX_RectAssign(&r, nullptr), "QVX_RectAssign: null source rectangle"},
      {QVX_RectSet(nullptr, 0, 0, 1, 1), "QVX_RectSet: null rectangle"},
      {QVX_RectWidth(nullptr, &d), "QVX_RectWidth: null rectangle"},
      {QVX_RectWidth(&r, nullptr), "QVX_RectWidth: null result pointer"},
      {QVX_RectHeight(nullptr, &d), "QVX_RectHeight: null rectangle"},
      {QVX_RectHeight(&r, nullptr), "QVX_RectHeight: null result pointer"},
      {QVX_RectContains(nullptr, 0, 0, &b), "QVX_RectContains: null rectangle"},
      {QVX_RectContains(&r, 0, 0, nullptr), "QVX_RectContains: null result pointer"},
      {QVX_RectIntersectRect(nullptr, &r, &r, &b), "QVX_RectIntersectRect: null rectangle"},
      {QVX_RectIntersectRect(&r, nullptr, &r, &b), "QVX_RectIntersectRect: null first rectangle"},
      {QVX_RectIntersectRect(&r, &r, nullptr, &b), "QVX_RectIntersectRect: null second rectangle"},
      {QVX_RectIntersectRect(&r, &r, &r, nullptr), "QVX_RectIntersectRect: null result pointer"},
      {QVX_RectInflate1(nullptr, 1), "QVX_RectInflate1: null rectangle"},
      {QVX_RectInflate2(nullptr, 1, 1), "QVX_RectInflate2: null rectangle"},
      {QVX_RectNormalize(nullptr), "QVX_RectNormalize: null rectangle"},
      {QVX_RectAttach(nullptr, kMarker), "QVX_RectAttach: null rectangle"},
      {QVX_RectUpdate(nullptr, kMarker, &b), "QVX_RectUpdate: null rectangle"},
      {QVX_RectUpdate(&r, kMarker, nullptr), "QVX_RectUpdate: null result pointer"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.error), c.message);
  // The rectangle was the target in several refused calls, among them an intersection whose other
  // pointers were valid, and must be unchanged.
  ExpectCorners(r, 0, 0, 1, 1);
}

TEST_F(RectTest, ObjectCallsRefuseMissingAndUnknownObjects) {
  QVX_UString str = nullptr;
  // A live handle of another kind: the object calls must check what a handle names, not just that
  // it exists.
  ASSERT_EQ(Message(QVX_UStringCreate(&str)), "<ok>");
  QVX_rect unbound = Make(1, 2, 3, 4, nullptr);
  // This binding is used when the object argument is null, so Update must check it as strictly as
  // a handle passed in.
  QVX_rect bound_to_garbage = Make(1, 2, 3, 4, Forge<QVX_Obj>(0x5150));
  QVX_rect r = Make(1, 2, 3, 4);
  QVX_Bool flag = 7;
  struct Case {
    QVX_exception_ error;
    const char* message;
  } cases[] = {
      {QVX_RectAttach(&r, nullptr), "QVX_RectAttach: null object"},
      {QVX_RectAttach(&r, Forge<QVX_Obj>(0x77)), "QVX_RectAttach: invalid object handle"},
      {QVX_RectAttach(&r, reinterpret_cast<QVX_Obj>(str)), "QVX_RectAttach: invalid object handle"},
      {QVX_RectUpdate(&unbound, nullptr, &flag), "QVX_RectUpdate: null object"},
      {QVX_RectUpdate(&bound_to_garbage, nullptr, &flag), "QVX_RectUpdate: invalid object handle"},
      {QVX_RectUpdate(&unbound, reinterpret_cast<QVX_Obj>(str), &flag), "QVX_RectUpdate: invalid object handle"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.error), c.message);
  ExpectCorners(r, 1, 2, 3, 4);
  // A failed Attach keeps the earlier binding, and a failed Update leaves the flag at its preset
  // 7.
  EXPECT_EQ(r.mp_rect, kMarker);
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(Message(QVX_UStringDestroy(str)), "<ok>");
}

}  // namespace
}  // namespace coretest
