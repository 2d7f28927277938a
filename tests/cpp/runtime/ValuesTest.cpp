// The core's plain structures and the geometric values as scripts see them.
#include "Fixture.h"

#include <climits>

namespace vlmtest {
namespace {

class Values : public ModuleTest {};

TEST_F(Values, NewStructuresAreAllZero) {
  Value m = ok("new_qvx_matrix2d");
  for (const char* f : {"qvx_matrix2d_m_a_get", "qvx_matrix2d_m_d_get", "qvx_matrix2d_m_v_get"}) {
    Value v = ok(f, {m});
    EXPECT_EQ(v.kind(), Kind::Double) << f;
    EXPECT_EQ(v.as_double(), 0.0) << f;
  }
  // Pointer fields of a new structure read as null in the script.
  EXPECT_TRUE(ok("qvx_rect_mp_rect_get", {ok("new_qvx_rect")}).is_null());
  EXPECT_TRUE(ok("qvx_date_mp_obj_get", {ok("new_qvx_date")}).is_null());
  EXPECT_TRUE(ok("qvx_chardata_char_data_get", {ok("new_qvx_chardata")}).is_null());
  Value month = ok("qvx_date_month_get", {ok("new_qvx_date")});
  // A character field holding zero reads as a string of one zero byte, neither null nor an empty
  // string.
  EXPECT_EQ(month.kind(), Kind::String);
  EXPECT_EQ(month.bytes(), std::string(1, '\0'));
}

TEST_F(Values, CharacterFieldsStoreTheFirstByteOfTheStringForm) {
  struct Case {
    Arg value;
    std::string stored;
  };
  // The value is turned into a string first. The integer 12 becomes "12" and stores '1', not the
  // byte 12; storing that byte takes the string "\x0c". False and null have an empty string form
  // and store a zero byte, just as "" does, and 2.5 stores '2'.
  const std::vector<Case> cases = {
      {12, "1"}, {Value::str("\x0c"), "\x0c"}, {Value::str(""), std::string(1, '\0')},
      {false, std::string(1, '\0')}, {nullptr, std::string(1, '\0')}, {Value::str("xyz"), "x"},
      {2.5, "2"},
  };
  Value d = ok("new_qvx_date");
  for (const Case& c : cases) {
    ok("qvx_date_month_set", {d, c.value});
    EXPECT_EQ(ok("qvx_date_month_get", {d}).bytes(), c.stored);
  }
}

TEST_F(Values, IntegerFieldsKeepTheLowBitsOfTheirWidth) {
  struct Case {
    const char* set;
    const char* get;
    long given;
    long read;
  };
  // The year keeps 16 bits, so 70000 reads back as 70000 - 65536 = 4464 and -1 as 65535. The
  // character code is an unsigned 32-bit field and turns -1 into 4294967295. The bytes field is
  // signed, so 2147483648 wraps to INT_MIN while -7 survives. The largest of these numbers need a
  // long of 64 bits.
  const std::vector<Case> cases = {
      {"qvx_date_year_set", "qvx_date_year_get", 70000, 70000 & 0xFFFF},
      {"qvx_date_year_set", "qvx_date_year_get", -1, 65535},
      {"qvx_chardata_char_code_set", "qvx_chardata_char_code_get", -1, 4294967295L},
      {"qvx_chardata_bytes_set", "qvx_chardata_bytes_get", 2147483648L, INT_MIN},
      {"qvx_chardata_bytes_set", "qvx_chardata_bytes_get", -7, -7},
  };
  Value d = ok("new_qvx_date");
  Value ch = ok("new_qvx_chardata");
  for (const Case& c : cases) {
    // The setter's name chooses the structure: names containing "date" go to d, the others to ch.
    Value& target = std::string(c.set).find("date") != std::string::npos ? d : ch;
    ok(c.set, {target, c.given});
    EXPECT_EQ(ok(c.get, {target}).as_long(), c.read) << c.set << " " << c.given;
  }
}

TEST_F(Values, FloatFieldsConvertAnyValue) {
  Value r = ok("new_qvx_rect");
  ok("qvx_rect_x1_set", {r, 3});
  Value x1 = ok("qvx_rect_x1_get", {r});
  // The integer 3 comes back as a double, because the field and not the value given decides the
  // type; the string "2.5" below is converted as well.
  EXPECT_EQ(x1.kind(), Kind::Double);
  EXPECT_EQ(x1.as_double(), 3.0);
  ok("qvx_rect_x1_set", {r, "2.5"});
  EXPECT_EQ(ok("qvx_rect_x1_get", {r}).as_double(), 2.5);
}

TEST_F(Values, HandleFieldsTakeRawHandlesOrNull) {
  Value r = ok("new_qvx_rect");
  ok("qvx_rect_mp_rect_set", {r, nullptr});
  EXPECT_TRUE(ok("qvx_rect_mp_rect_get", {r}).is_null());
  // A raw handle travels through new_obj and back.
  Value o = ok("new_obj");
  EXPECT_TRUE(ok("obj_mp_obj_get", {o}).is_null());
}

TEST_F(Values, CharDataKeepsTheScriptsBytesReadable) {
  Value ch = ok("new_qvx_chardata");
  // Deliberately not the length of the text set below, so the last check can tell that setting the
  // data leaves this field alone.
  ok("qvx_chardata_bytes_set", {ch, 9});
  {
    // The block ends the life of this value before the field is read back.
    Value text = Value::str(std::string("a\0b", 3));
    ok("qvx_chardata_char_data_set", {ch, text});
  }
  Value data = ok("qvx_chardata_char_data_get", {ch});
  EXPECT_EQ(data.resource_type(), "_p_unsigned_char");
  // A flag of 0 marks a borrowed resource, in contrast to the 1 that a constructor's result
  // carries.
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {data}).as_long(), 0);
  ok("qvx_chardata_char_data_set", {ch, nullptr});
  EXPECT_FALSE(ok("qvx_chardata_char_data_get", {ch}).is_null()) << "null designates an empty string";
  EXPECT_EQ(ok("qvx_chardata_bytes_get", {ch}).as_long(), 9) << "bytes is left as it was";
}

TEST_F(Values, ClassesAreAcceptedInPlaceOfTheirStructureOnlyOneWay) {
  Value rect = ok("new_rect", {1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(ok("qvx_rect_x1_get", {rect}).as_double(), 1.0);
  ok("qvx_rect_y2_set", {rect, 9.0});
  EXPECT_EQ(ok("rect_gety2", {rect}).as_double(), 9.0) << "the field set wrote the rectangle itself";
  Value point = ok("new_point", {1.5, -2.0});
  EXPECT_EQ(ok("qvx_point_y_get", {point}).as_double(), -2.0);
  // The reverse is refused: a plain structure is not accepted where the class is expected,
  // although the class passed for its structure above.
  EXPECT_EQ(fatal("rect_getx1", {ok("new_qvx_rect")}),
            "Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect");
}

TEST_F(Values, RectArithmetic) {
  Value r = ok("new_rect", {0.0, 0.0, 10.0, 20.0});
  EXPECT_EQ(ok("rect_width", {r}).as_double(), 10.0);
  EXPECT_EQ(ok("rect_height", {r}).as_double(), 20.0);
  // The upper edges belong to the rectangle, so its corner (10, 20) is inside and x = 10.5 is not.
  EXPECT_TRUE(ok("rect_contains", {r, 10, 20}).as_bool());
  EXPECT_FALSE(ok("rect_contains", {r, 10.5, 0}).as_bool());
  // One amount applies to both directions and moves every side outwards, giving (-1, -1, 11, 21).
  ok("rect_inflate", {r, 1.0});
  EXPECT_EQ(ok("rect_getx1", {r}).as_double(), -1.0);
  EXPECT_EQ(ok("rect_gety2", {r}).as_double(), 21.0);
  // With two amounts the first is for x and the second for y: x2 goes from 11 to 12 and y1 from -1
  // to -3.
  ok("rect_inflate", {r, 1.0, 2.0});
  EXPECT_EQ(ok("rect_getx2", {r}).as_double(), 12.0);
  EXPECT_EQ(ok("rect_gety1", {r}).as_double(), -3.0);

  Value a = ok("new_rect", {0.0, 0.0, 4.0, 4.0});
  Value b = ok("new_rect", {2.0, 2.0, 6.0, 6.0});
  Value target = ok("new_rect");
  // The first argument receives the overlap, here (2, 2) to (4, 4), and the return value says
  // whether there is one.
  EXPECT_TRUE(ok("rect_intersectrect", {target, a, b}).as_bool());
  EXPECT_EQ(ok("rect_getx1", {target}).as_double(), 2.0);
  EXPECT_EQ(ok("rect_getx2", {target}).as_double(), 4.0);

  // Both pairs are given in the wrong order; normalizing swaps each of them and leaves (1, 2, 5,
  // 6).
  Value n = ok("new_rect", {5.0, 6.0, 1.0, 2.0});
  ok("rect_normalize", {n});
  EXPECT_EQ(ok("rect_getx1", {n}).as_double(), 1.0);
  EXPECT_EQ(ok("rect_gety2", {n}).as_double(), 6.0);
}

TEST_F(Values, RectCopiesAreIndependent) {
  Value a = ok("new_rect", {1.0, 1.0, 2.0, 2.0});
  Value b = ok("new_rect", {a});
  // Each rectangle is changed once and the other one read, so shared storage would show in either
  // direction.
  ok("rect_setx1", {a, 0.5});
  EXPECT_EQ(ok("rect_getx1", {b}).as_double(), 1.0);
  ok("rect_set", {b, 7, 7, 8, 8});
  EXPECT_EQ(ok("rect_getx2", {a}).as_double(), 2.0);
}

TEST_F(Values, RectUpdateAndAttachNeedRealObjects) {
  Value r = ok("new_rect");
  // No object: the core has nothing to write back to.
  CallResult c = host().call("rect_update", {r});
  EXPECT_TRUE(c.threw());
  EXPECT_EQ(c.exception_code(), -3);
  // One argument too many ends differently from the missing object above: a warning and a null
  // result instead of an exception.
  CallResult wrong = host().call("rect_update", {r, ok("new_obj"), 1});
  EXPECT_TRUE(wrong.value.is_null());
  EXPECT_EQ(wrong.warnings(), std::vector<std::string>{"Wrong parameter count for rect_update()"});
}

TEST_F(Values, QuadPointFromARectangleAndItsMembers) {
  Value q = ok("new_quadpoint", {ok("new_rect", {10.0, 20.0, 0.0, 5.0})});
  // The corners run (x1, y1), (x2, y1), (x2, y2), (x1, y2). They follow the rectangle as given,
  // without normalizing, so p1 has the larger x here.
  const double expected[4][2] = {{10, 20}, {0, 20}, {0, 5}, {10, 5}};
  const char* getters[4] = {"quadpoint_p1_get", "quadpoint_p2_get", "quadpoint_p3_get", "quadpoint_p4_get"};
  for (int i = 0; i < 4; ++i) {
    Value p = ok(getters[i], {q});
    EXPECT_EQ(ok("qvx_point_x_get", {p}).as_double(), expected[i][0]) << getters[i];
    EXPECT_EQ(ok("qvx_point_y_get", {p}).as_double(), expected[i][1]) << getters[i];
  }
  // A borrowed corner writes into the quadrilateral; a set copies.
  ok("qvx_point_x_set", {ok("quadpoint_p2_get", {q}), 7.0});
  EXPECT_EQ(ok("qvx_point_x_get", {ok("quadpoint_p2_get", {q})}).as_double(), 7.0);
  Value p = ok("new_point", {1.0, 1.0});
  ok("quadpoint_p1_set", {q, p});
  ok("qvx_point_x_set", {p, 99.0});
  EXPECT_EQ(ok("qvx_point_x_get", {ok("quadpoint_p1_get", {q})}).as_double(), 1.0);

  Value zero = ok("new_quadpoint");
  EXPECT_EQ(ok("qvx_point_y_get", {ok("quadpoint_p4_get", {zero})}).as_double(), 0.0);
  // By now p has x = 99, but only the fourth corner, which comes from its own point, is checked.
  Value four = ok("new_quadpoint", {p, p, p, ok("new_point", {3.0, 4.0})});
  EXPECT_EQ(ok("qvx_point_y_get", {ok("quadpoint_p4_get", {four})}).as_double(), 4.0);
}

TEST_F(Values, ObjConstructorsAlwaysGiveAnOwningResource) {
  Value null_obj = ok("new_obj");
  EXPECT_EQ(null_obj.resource_type(), "_p_korvane__SDF__Obj");
  EXPECT_EQ(ok("swig_VelmoraPHP_get_newobject", {null_obj}).as_long(), 1);
  // Constructing from an object that holds a null handle still gives a resource of the class, not
  // null.
  Value copy = ok("new_obj", {null_obj});
  EXPECT_EQ(copy.resource_type(), "_p_korvane__SDF__Obj");
  ok("obj_mp_obj_set", {copy, nullptr});
  EXPECT_TRUE(ok("obj_mp_obj_get", {copy}).is_null());
}

}  // namespace
}  // namespace vlmtest
