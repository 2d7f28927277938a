// The road every flat function takes: argument counts, conversions in place
// and separation, overload dispatch by exact kind, the binding messages,
// exception translation, resource ownership.
#include <QVX_test.h>

#include "Fixture.h"

#include <engine/host.h>

#include <functional>

namespace vlmtest {
namespace {

// Results of calls that must succeed, for building arguments.
Value ok_obj() { return host().call("new_obj").value; }
// Called from the captureless lambdas of the error table, which have no test object to go through.
// The result is taken without a check, so a failed call would surface only in the case that uses
// it.
Value ok_qvx_rect() { return host().call("new_qvx_rect").value; }

class Road : public ModuleTest {
 protected:
  // The corners must be doubles: new_rect picks its overload by exact kind, and four integers
  // match none of them.
  Value rect(double x1, double y1, double x2, double y2) { return ok("new_rect", {x1, y1, x2, y2}); }
};

TEST_F(Road, WrongArgumentCountWarnsAndReturnsNullWithoutACall) {
  Value r = rect(0, 0, 1, 1);
  // Logging starts once the rectangle exists, so a count of 0 speaks for the call below and not
  // for the construction.
  QVX_TestLogEnable(1);
  // One argument too many: the function takes the rectangle and two coordinates. The refusal is a
  // warning and a null result, not a fatal error, so the request goes on.
  CallResult c = host().call("rect_contains", {r, 1.0, 1.0, 1.0});
  ASSERT_TRUE(c.returned());
  EXPECT_TRUE(c.value.is_null());
  EXPECT_EQ(c.warnings(), std::vector<std::string>{"Wrong parameter count for rect_contains()"});
  EXPECT_EQ(QVX_TestLogCount(), 0) << "the core was called";

  // A function without parameters counts its arguments too.
  CallResult none = host().call("new_qvx_point", {1});
  EXPECT_TRUE(none.value.is_null());
  EXPECT_EQ(none.warnings(), std::vector<std::string>{"Wrong parameter count for new_qvx_point()"});
}

// Values made afresh in each request, since a fatal error ends the request.
struct Fresh {
  // In this order a rectangle, a quadrilateral and a point; the loop below fills them by position.
  Value r, q, p;
};

// Which message appears depends on where the call stops. A null object of a method gives "this
// pointer is NULL", and a value of the wrong type gives the type error with its position. An
// overloaded function whose candidates all reject the arguments gives "No matching function".
TEST_F(Road, BindingErrorsAreFatalWithTheirExactMessages) {
  struct Case {
    const char* function;
    // The arguments are built by a function and not stored in the table, because resources made
    // before the loop would belong to a request that an earlier case has ended.
    std::function<std::vector<Arg>(const Fresh&)> args;
    const char* message;
  };
  // Null is worth following through a dispatcher. new_rect with a null matches the overload taking
  // an Obj and is refused only by the conversion, so the message names argument 1 and the Obj
  // type. new_rect with a quadrilateral matches no overload at all. Likewise three points and a
  // null select the overload of new_quadpoint with four points and fail at argument 4.
  const std::vector<Case> cases = {
      {"rect_getx1", [](const Fresh&) { return std::vector<Arg>{nullptr}; }, "this pointer is NULL"},
      {"rect_getx1", [](const Fresh&) { return std::vector<Arg>{3}; },
       "Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect"},
      {"new_rect", [](const Fresh&) { return std::vector<Arg>{0, 0, 10, 10}; },
       "No matching function for overloaded 'new_Rect'"},
      {"new_rect", [](const Fresh&) { return std::vector<Arg>{nullptr}; },
       "Type error in argument 1 of new_Rect. Expected SWIGTYPE_p_korvane__SDF__Obj"},
      {"new_rect", [](const Fresh& f) { return std::vector<Arg>{f.q}; }, "No matching function for overloaded 'new_Rect'"},
      {"new_rect", [](const Fresh&) { return std::vector<Arg>{1.0, 2.0, 3.0, 4.0, 5.0}; },
       "No matching function for overloaded 'new_Rect'"},
      {"new_rect", [](const Fresh&) { return std::vector<Arg>{Value::list({})}; },
       "No matching function for overloaded 'new_Rect'"},
      {"new_point", [](const Fresh&) { return std::vector<Arg>{1, 2}; }, "No matching function for overloaded 'new_Point'"},
      {"rect_inflate", [](const Fresh& f) { return std::vector<Arg>{f.r, 1}; },
       "No matching function for overloaded 'Rect_Inflate'"},
      {"rect_inflate", [](const Fresh&) { return std::vector<Arg>{nullptr, 1.0}; }, "this pointer is NULL"},
      {"rect_intersectrect", [](const Fresh& f) { return std::vector<Arg>{f.r, f.r, f.q}; },
       "Type error in argument 3 of Rect_IntersectRect. Expected SWIGTYPE_p_korvane__PDF__Rect"},
      {"rect_update", [](const Fresh& f) { return std::vector<Arg>{f.r, nullptr}; },
       "Type error in argument 2 of Rect_Update. Expected SWIGTYPE_p_korvane__SDF__Obj"},
      {"rect_attach", [](const Fresh& f) { return std::vector<Arg>{f.r, f.r}; },
       "Type error in argument 2 of Rect_Attach. Expected SWIGTYPE_p_korvane__SDF__Obj"},
      {"new_quadpoint", [](const Fresh& f) { return std::vector<Arg>{f.p, f.p}; },
       "No matching function for overloaded 'new_QuadPoint'"},
      {"new_quadpoint", [](const Fresh& f) { return std::vector<Arg>{f.p, f.p, f.p, nullptr}; },
       "Type error in argument 4 of new_QuadPoint. Expected SWIGTYPE_p_korvane__PDF__Point"},
      {"new_quadpoint", [](const Fresh&) { return std::vector<Arg>{nullptr}; },
       "Type error in argument 1 of new_QuadPoint. Expected SWIGTYPE_p_korvane__PDF__Rect"},
      {"quadpoint_p3_set", [](const Fresh& f) { return std::vector<Arg>{f.q, nullptr}; },
       "Type error in argument 2 of QuadPoint_p3_set. Expected SWIGTYPE_p_korvane__PDF__Point"},
      {"qvx_rect_x1_set", [](const Fresh& f) { return std::vector<Arg>{f.q, 1.0}; },
       "Type error in argument 1 of QVX_rect_x1_set. Expected SWIGTYPE_p_QVX_rect"},
      {"qvx_rect_mp_rect_set", [](const Fresh& f) { return std::vector<Arg>{f.r, ok_obj()}; },
       "Type error in argument 2 of QVX_rect_mp_rect_set. Expected SWIGTYPE_p_QVX_obj_"},
      {"qvx_date_ut_hour_get", [](const Fresh& f) { return std::vector<Arg>{f.r}; },
       "Type error in argument 1 of QVX_date_UT_hour_get. Expected SWIGTYPE_p_QVX_date"},
      {"qvx_quadpoint_p1x_get", [](const Fresh& f) { return std::vector<Arg>{f.q}; },
       "Type error in argument 1 of QVX_quadpoint_p1x_get. Expected SWIGTYPE_p_QVX_quadpoint"},
      {"qvx_quadpoint_p1x_get", [](const Fresh&) { return std::vector<Arg>{nullptr}; }, "this pointer is NULL"},
      {"rect_getx1", [](const Fresh&) { return std::vector<Arg>{ok_qvx_rect()}; },
       "Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect"},
      {"new_obj", [](const Fresh&) { return std::vector<Arg>{nullptr}; },
       "Type error in argument 1 of new_Obj. Expected SWIGTYPE_p_korvane__SDF__Obj"},
      {"new_obj", [](const Fresh& f) { return std::vector<Arg>{f.r}; }, "No matching function for overloaded 'new_Obj'"},
      {"obj_mp_obj_get", [](const Fresh& f) { return std::vector<Arg>{f.r}; },
       "Type error in argument 1 of Obj_mp_obj_get. Expected SWIGTYPE_p_korvane__SDF__Obj"},
      {"obj_mp_obj_set", [](const Fresh&) { return std::vector<Arg>{ok_obj(), ok_obj()}; },
       "Type error in argument 2 of Obj_mp_obj_set. Expected SWIGTYPE_p_QVX_obj_"},
  };
  for (const Case& c : cases) {
    Fresh fresh{ok("new_rect", {0.0, 0.0, 1.0, 1.0}), ok("new_quadpoint"), ok("new_point")};
    CallResult result = host().call(c.function, c.args(fresh));
    EXPECT_TRUE(result.fatal_error()) << c.function;
    EXPECT_EQ(result.fatal, c.message) << c.function;
    // The fatal error has already ended the request, so the report covers this case: conversions
    // done before the failing argument must have given back their memory.
    EXPECT_EQ(host().last_report().leaked_blocks, 0u) << c.function << ": the fatal path leaked";
    // Opens the request that the next case builds its values in. It runs after the last case as
    // well, so the test ends with a request open, as it began.
    host().begin();
  }
}

TEST_F(Road, TheObjectOfAMethodIsCheckedBeforeAnyOtherArgument) {
  // Argument 2 is a quadrilateral, not a rectangle, but argument 1 is null.
  Value q = ok("new_quadpoint");
  // Arguments 2 and 3 are both of the wrong type, so the message tells which check came first.
  // Checked in plain order of failure by type, it would have been the type error for argument 2.
  EXPECT_EQ(fatal("rect_intersectrect", {nullptr, q, q}), "this pointer is NULL");
}

TEST_F(Road, ScalarsAreConvertedInPlaceOutsideDispatchersWithoutTouchingTheCallersVariable) {
  Value r = rect(0, 0, 10, 10);
  // The test keeps its own reference to the value, so the call receives a shared one and has to
  // separate a copy before converting it to a double.
  Value five = Value::of(5L);
  ok("rect_setx1", {r, five});
  EXPECT_EQ(five.kind(), Kind::Long) << "the variable was converted instead of a copy";
  EXPECT_EQ(five.as_long(), 5);
  Value x1 = ok("rect_getx1", {r});
  EXPECT_EQ(x1.kind(), Kind::Double);
  EXPECT_EQ(x1.as_double(), 5.0);

  // A numeric string takes the same path: "3" is stored as 3.0, while the variable remains a
  // string.
  Value three = Value::str("3");
  ok("rect_setx1", {r, three});
  EXPECT_EQ(three.kind(), Kind::String);
  EXPECT_EQ(ok("rect_getx1", {r}).as_double(), 3.0);

  // Integers are accepted here although new_rect refuses them, since this function has no
  // overloads to choose between and simply converts.
  ok("rect_set", {r, 0, 0, 10, 10});
  EXPECT_TRUE(ok("rect_contains", {r, 1, 1}).as_bool());
  // "11" becomes 11.0, beyond the right edge at 10, so the string's value is really used and not
  // read as 0, which would be inside.
  EXPECT_FALSE(ok("rect_contains", {r, "11", 1}).as_bool());
}

TEST_F(Road, ObjectsHoldingCPtrStandForTheirResource) {
  Value r = rect(1, 2, 3, 4);
  // One holder serves two functions: the first expects the resource's exact type and reads 3, the
  // second expects the base type, reaches it through the cast and reads 4.
  Value holder = Value::object({{"_cPtr", r}});
  EXPECT_EQ(ok("rect_getx2", {holder}).as_double(), 3.0);
  EXPECT_EQ(ok("qvx_rect_y2_get", {holder}).as_double(), 4.0);

  Value wrong = Value::object({{"_cPtr", Value::str("not a resource")}});
  EXPECT_EQ(fatal("rect_getx2", {wrong}), "Type error in argument 1 of Rect_GetX2. Expected SWIGTYPE_p_korvane__PDF__Rect");
  // The fatal error ended the request, so the next object needs a new one.
  host().begin();
  Value none = Value::object({{"other", Value::of(1L)}});
  EXPECT_EQ(fatal("rect_getx2", {none}), "Type error in argument 1 of Rect_GetX2. Expected SWIGTYPE_p_korvane__PDF__Rect");
}

TEST_F(Road, CoreErrorsBecomeExceptionsWithCodeMinus3) {
  Value r = rect(0, 0, 2, 3);
  // Arms a failure of the named core function for its next call. This is asserted, because without
  // it the call below would just return the width.
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectWidth", "width refused", 0));
  auto [message, code] = thrown("rect_width", {r});
  EXPECT_EQ(message, "width refused");
  EXPECT_EQ(code, -3);
  // The next call runs normally and the error globals are back to their defaults.
  EXPECT_EQ(ok("rect_width", {r}).as_double(), 2.0);

  // The same translation applies when the core fails inside a constructor: the script gets the
  // exception and no rectangle.
  ASSERT_TRUE(QVX_TestFailNext("QVX_RectInit", "no rectangle", 0));
  CallResult c = host().call("new_rect", {1.0, 1.0, 2.0, 2.0});
  ASSERT_TRUE(c.threw());
  EXPECT_EQ(c.exception_message(), "no rectangle");
  EXPECT_EQ(c.exception_code(), -3);
}

TEST_F(Road, OwnershipFlagsOfResults) {
  Value r = rect(0, 0, 1, 1);
  // The flag is 1 for an object the script created with a new_ function and 0 for a point that
  // lies inside another object.
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {r}).as_long(), 1);
  Value q = ok("new_quadpoint");
  Value p1 = ok("quadpoint_p1_get", {q});
  EXPECT_EQ(p1.resource_type(), "_p_korvane__PDF__Point");
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {p1}).as_long(), 0);

  // The flag is accepted as a boolean or as an integer, and it can be switched off and on again
  // for an object that stands on its own.
  ok("swig_VelmoraPHP_alter_newobject", {r, false});
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {r}).as_long(), 0);
  ok("swig_VelmoraPHP_alter_newobject", {r, 1});
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {r}).as_long(), 1);

  // A borrower pointing into the quadrilateral never becomes its owner.
  ok("swig_VelmoraPHP_alter_newobject", {p1, true});
  // The request to own is ignored without an error. Had it been honoured, releasing the point
  // would delete memory in the middle of the quadrilateral.
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {p1}).as_long(), 0);

  CallResult wrong = host().call("swig_VelmoraPHP_get_newobject", {r, r});
  EXPECT_EQ(wrong.warnings(), std::vector<std::string>{"Wrong parameter count for swig_VelmoraPHP_get_newobject()"});
  // Values that are no resource of the module are left alone.
  EXPECT_TRUE(ok("swig_VelmoraPHP_get_newobject", {5}).is_null());
}

TEST_F(Road, BorrowersIntoStorageNeverBecomeOwnersAliveOrDead) {
  Value v = ok("new_vectorquadpoint", {2});
  // Index 1 is the last of two elements, so the pop further down removes exactly the one borrowed
  // here.
  Value element = ok("vectorquadpoint_get", {v, 1});
  ok("swig_VelmoraPHP_alter_newobject", {element, true});
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {element}).as_long(), 0);
  ok("vectorquadpoint_pop", {v});  // the element is gone; its resource no longer converts
  // The refusal must not depend on the resource still converting: with its element gone, it has to
  // stay a borrower all the same.
  ok("swig_VelmoraPHP_alter_newobject", {element, true});
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {element}).as_long(), 0);
  element = Value();  // released without a fatal error and without deleting anything
  // A fatal error would have ended the request, so still being in one shows that the release
  // raised none.
  EXPECT_TRUE(host().in_request());
}

TEST_F(Road, ABorrowedMemberKeepsItsOwnerAlive) {
  Value q = ok("new_quadpoint", {ok("new_rect", {10.0, 20.0, 0.0, 5.0})});
  Value p2 = ok("quadpoint_p2_get", {q});
  // The id is kept because the engine's entry is still asked about after this handle to it is
  // gone.
  const int q_id = q.resource_id();
  q = Value();  // the script's own reference goes
  EXPECT_TRUE(Value::borrow(p2.get()).resource_alive());
  EXPECT_GT(vlm::engine::resource_refcount(q_id), 0) << "the quadrilateral went while its point was borrowed";
  // Writing and reading back through the borrowed point needs the quadrilateral's storage, which
  // by now only the point keeps alive.
  ok("qvx_point_x_set", {p2, 7.0});
  EXPECT_EQ(ok("qvx_point_x_get", {p2}).as_double(), 7.0);
  // Releasing the last borrower must release the owner in turn; a count of 0 or less then means
  // that nothing holds the entry any more.
  p2 = Value();
  EXPECT_LE(vlm::engine::resource_refcount(q_id), 0) << "the quadrilateral outlived its last borrower";
}

// These names are the ones the registry compares when a resource is passed as an argument.
// new_qvx_rect yields the base type and not the derived Rect, which is why rect_getx1 refuses its
// result in the error table above.
TEST_F(Road, ResultsAreResourcesOfTheirTypeName) {
  EXPECT_EQ(ok("new_rect").resource_type(), "_p_korvane__PDF__Rect");
  EXPECT_EQ(ok("new_point").resource_type(), "_p_korvane__PDF__Point");
  EXPECT_EQ(ok("new_quadpoint").resource_type(), "_p_korvane__PDF__QuadPoint");
  EXPECT_EQ(ok("new_qvx_rect").resource_type(), "_p_QVX_rect");
  EXPECT_EQ(ok("new_obj").resource_type(), "_p_korvane__SDF__Obj");
}

}  // namespace
}  // namespace vlmtest
