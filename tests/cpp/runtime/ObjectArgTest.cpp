// Script objects standing for their resource through "_cPtr": one holding a
// resource of exactly the expected type is known by its list id, as a bare
// resource is; every other object answers as the general load does (a derived
// type through its cast, the type error for anything that does not convert),
// and no call changes the object or keeps a reference to its resource.
#include "Fixture.h"

#include <engine/host.h>

#include <functional>
#include <variant>

namespace vlmtest {
namespace {

// A resource of another extension, of a type the module does not know.
int foreign_list_id() {
  static const int id = zend_register_list_destructors_ex([](zend_rsrc_list_entry*) {}, nullptr, "stream", 0);
  return id;
}

Value foreign_resource() {
  static int payload = 0;
  zval* z = vlm::engine::new_value();
  zend_register_resource(z, &payload, foreign_list_id());
  return Value::adopt(z);
}

class ObjectArg : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    host().world().clear();
    host().world().define("W");
  }
  void TearDown() override {
    ModuleTest::TearDown();
    host().world().clear();
  }
  Value rect(double x1, double y1, double x2, double y2) { return ok("new_rect", {x1, y1, x2, y2}); }
};

// The reference count of the object's "_cPtr" value, or 0 without one.
std::uint32_t cptr_count(const Value& o) {
  if (o.kind() != Kind::Object) return 0;
  Value p = o.property("_cPtr");
  return p.empty() ? 0 : p.refcount() - 1;  // less the reference `p` holds
}

TEST_F(ObjectArg, AnObjectAnswersAsItsResourceWouldOrWithTheTypeError) {
  using Answer = std::variant<double, const char*>;  // the result, or the fatal message
  constexpr const char* kRect = "Type error in argument 1 of Rect_GetX2. Expected SWIGTYPE_p_korvane__PDF__Rect";
  struct Case {
    const char* name;
    std::function<Value()> argument;
    const char* function;
    Answer answer;
  };
  Value alias;
  const std::vector<Case> cases = {
      {"exact type", [&] { return Value::object({{"_cPtr", rect(1, 2, 3, 4)}}); }, "rect_getx2", 3.0},
      {"exact type, script class", [&] { return Value::object({{"_cPtr", rect(1, 2, 3, 4)}, {"meta", Value::object()}}, "W"); },
       "rect_getx2", 3.0},
      {"exact type behind other properties",
       [&] { return Value::object({{"a", Value::of(1)}, {"b", Value::str("x")}, {"c", Value::object()}, {"_cPtr", rect(1, 2, 3, 4)}}); },
       "rect_getx2", 3.0},
      {"exact type in a reference variable",
       [&] {
         Value o = Value::object({{"_cPtr", rect(1, 2, 5, 4)}});
         alias = o.property("_cPtr");  // `$alias = &$o->_cPtr`
         alias.get()->is_ref__gc = 1;
         return o;
       },
       "rect_getx2", 5.0},
      {"derived type, through its cast", [&] { return Value::object({{"_cPtr", rect(1, 2, 3, 4)}}); }, "qvx_rect_y2_get",
       4.0},
      {"exact type of the base", [&] { return Value::object({{"_cPtr", ok("new_qvx_rect")}}); }, "qvx_rect_y2_get", 0.0},
      {"base type where the derived is expected", [&] { return Value::object({{"_cPtr", ok("new_qvx_rect")}}); },
       "rect_getx2", kRect},
      {"other type", [&] { return Value::object({{"_cPtr", ok("new_point")}}); }, "rect_getx2", kRect},
      {"exact type, its storage gone",
       [&] {
         Value v = ok("new_vectorquadpoint", {1});
         Value element = ok("vectorquadpoint_get", {v, 0});
         ok("vectorquadpoint_clear", {v});
         return Value::object({{"_cPtr", element}});
       },
       "quadpoint_p1_get",
       "Type error in argument 1 of QuadPoint_p1_get. Expected SWIGTYPE_p_korvane__PDF__QuadPoint"},
      {"another extension's resource", [&] { return Value::object({{"_cPtr", foreign_resource()}}); }, "rect_getx2",
       kRect},
      {"a string", [&] { return Value::object({{"_cPtr", Value::str("not a resource")}}); }, "rect_getx2", kRect},
      {"a number", [&] { return Value::object({{"_cPtr", Value::of(7)}}); }, "rect_getx2", kRect},
      {"null", [&] { return Value::object({{"_cPtr", Value::null()}}); }, "rect_getx2", kRect},
      {"an array", [&] { return Value::object({{"_cPtr", Value::list({rect(1, 2, 3, 4)})}}); }, "rect_getx2", kRect},
      {"an object holding the resource",
       [&] { return Value::object({{"_cPtr", Value::object({{"_cPtr", rect(1, 2, 3, 4)}})}}); }, "rect_getx2", kRect},
      {"no such property", [&] { return Value::object({{"cPtr", rect(1, 2, 3, 4)}}); }, "rect_getx2", kRect},
      {"no property at all", [&] { return Value::object(); }, "rect_getx2", kRect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Value o = c.argument();
    const std::uint32_t count = cptr_count(o);
    const zval* before = o.property("_cPtr").get();
    CallResult r = host().call(c.function, {o});
    if (std::holds_alternative<double>(c.answer)) {
      ASSERT_TRUE(r.returned()) << r.fatal;
      EXPECT_EQ(r.value.as_double(), std::get<double>(c.answer));
      // The object is as it was, and its resource has no reference more.
      EXPECT_EQ(o.property("_cPtr").get(), before) << "the property's value was replaced";
      EXPECT_EQ(cptr_count(o), count);
      EXPECT_EQ(o.property("_cPtr").is_ref(), !alias.empty());
      alias = Value();
      host().end();
    } else {
      ASSERT_TRUE(r.fatal_error()) << "the call returned";
      EXPECT_EQ(r.fatal, std::get<const char*>(c.answer));
      EXPECT_EQ(host().last_report().leaked_blocks, 0u);
      alias = Value();
    }
    host().begin();
  }
}

TEST_F(ObjectArg, ObjectsInEveryPositionAndTheSameObjectTwice) {
  Value a = Value::object({{"_cPtr", rect(0, 0, 10, 10)}}, "W");
  Value b = Value::object({{"_cPtr", rect(5, 5, 20, 20)}});
  EXPECT_TRUE(ok("rect_intersectrect", {a, a, b}).as_bool());
  EXPECT_EQ(ok("rect_getx2", {a}).as_double(), 10.0) << "the intersection went to the first rectangle";
  Value none = Value::object({{"_cPtr", rect(50, 50, 60, 60)}});
  EXPECT_FALSE(ok("rect_intersectrect", {rect(0, 0, 0, 0), a, none}).as_bool());
  EXPECT_EQ(fatal("rect_intersectrect", {a, b, Value::object({{"_cPtr", ok("new_point")}})}),
            "Type error in argument 3 of Rect_IntersectRect. Expected SWIGTYPE_p_korvane__PDF__Rect");
}

TEST_F(ObjectArg, AResourceTheObjectAloneHoldsLivesUntilTheScriptLetsGo) {
  Value o = Value::object({{"_cPtr", rect(1, 2, 3, 4)}}, "W");
  const int id = o.property("_cPtr").resource_id();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ok("rect_getx2", {o}).as_double(), 3.0);
  EXPECT_TRUE(vlm::engine::resource_alive(id));
  o.set_property("_cPtr", Value::null());
  EXPECT_FALSE(vlm::engine::resource_alive(id)) << "a call kept a reference to it";
}

}  // namespace
}  // namespace vlmtest
