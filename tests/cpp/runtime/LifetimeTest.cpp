// Script code that runs while a later argument converts in place (a
// __toString, an error handler for the conversion's notice, a destructor the
// conversion fires) drops the last script reference to an earlier argument:
// the argument stays alive for the whole call, and its address is read only
// once every argument has converted.
#include <QVX_test.h>

#include "Fixture.h"

#include <engine/host.h>

#include <functional>

namespace vlmtest {
namespace {

// How script code comes to run in the middle of a conversion.
enum class Trigger { ToString, ErrorHandler, Destructor };
const char* name(Trigger t) {
  switch (t) {
    case Trigger::ToString:
      return "__toString";
    case Trigger::ErrorHandler:
      return "error handler";
    default:
      return "destructor";
  }
}
constexpr Trigger kAll[] = {Trigger::ToString, Trigger::ErrorHandler, Trigger::Destructor};
constexpr Trigger kNumeric[] = {Trigger::ErrorHandler, Trigger::Destructor};

class Lifetime : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    auto& world = host().world();
    world.clear();
    world.define("Evil").method("__toString", [this](zval*, std::span<zval* const>) {
      run_drop();
      return Value::str("a long enough payload string");
    });
    world.define("Dropper").method("__destruct", [this](zval*, std::span<zval* const>) {
      run_drop();
      return Value::null();
    });
  }
  void TearDown() override {
    ModuleTest::TearDown();
    host().world().clear();
  }

  // The argument that runs `drop` while it converts to a string (`text`) or a
  // number. The error handler's notices: an array to string, an object to a
  // number. The destructor: the only reference to its object sits in a
  // temporary array, which the conversion destroys.
  Arg trigger(Trigger t, bool text) {
    switch (t) {
      case Trigger::ToString:
        return Value::object({}, "Evil");
      case Trigger::ErrorHandler:
        host().set_error_handler([this](int, std::string_view) { run_drop(); });
        return text ? Value::list({Value::of(1)}) : Value::object();
      default:
        return Value::list({Value::object({}, "Dropper")});
    }
  }

  void run_drop() {
    if (!drop) return;
    auto once = std::move(drop);
    drop = nullptr;
    once();
  }

  // A script object holding a new resource in "_cPtr" as its only reference,
  // and that resource's id.
  std::pair<Value, long> wrapped(const char* function, std::initializer_list<Arg> args) {
    Value o = Value::object({{"_cPtr", ok(function, args)}});
    return {o, o.property("_cPtr").resource_id()};
  }

  std::function<void()> drop;
};

TEST_F(Lifetime, AMethodsObjectStaysAliveForTheCall) {
  struct Case {
    const char* make;
    const char* call;
    bool text;
  };
  const Case cases[] = {{"new_vectorstring", "vectorstring_push", true}, {"new_rect", "rect_setx1", false}};
  for (const Case& c : cases)
    for (Trigger t : kAll) {
      if (t == Trigger::ToString && !c.text) continue;
      SCOPED_TRACE(std::string(c.call) + " with a " + name(t));
      auto [o, id] = wrapped(c.make, {});
      bool alive_while_running = false;
      drop = [&, o = o, id = id]() mutable {
        o.set_property("_cPtr", Value::null());
        alive_while_running = vlm::engine::resource_alive(id);
      };
      CallResult r = host().call(c.call, {o, trigger(t, c.text)});
      EXPECT_TRUE(r.returned()) << r.fatal;
      EXPECT_FALSE(drop) << "the script code never ran";
      EXPECT_TRUE(alive_while_running) << "released while the call still used it";
      EXPECT_FALSE(vlm::engine::resource_alive(id)) << "kept beyond the call";
      host().end();
      host().begin();
    }
}

// `$o->_cPtr = $other` while a later argument converts: the call works on the
// object's resource as it was when the object loaded, which stays alive until
// the call ends; the resource put in its place is left alone.
TEST_F(Lifetime, AMethodsObjectWhoseResourceIsReplacedDuringTheCallKeepsTheFirst) {
  for (bool reference : {false, true})
    for (Trigger t : kNumeric) {
      SCOPED_TRACE(std::string(name(t)) + (reference ? ", in a reference variable" : ""));
      auto [o, id] = wrapped("new_rect", {0.0, 0.0, 10.0, 10.0});
      Value alias;  // `$alias = &$o->_cPtr`
      if (reference) {
        alias = o.property("_cPtr");
        alias.get()->is_ref__gc = 1;
      }
      Value other = ok("new_rect", {0.0, 0.0, 20.0, 20.0});
      bool alive_while_running = false;
      drop = [&, o = o, id = id]() mutable {
        if (reference) {
          // `$alias = $other` changes the value in place.
          zval* variable = alias.get();
          convert_to_long(variable);  // the value's reference to the first resource goes
          variable->value = other.get()->value;
          variable->type = IS_RESOURCE;
          _zval_copy_ctor_func(variable);  // and it takes one on the other
        } else {
          o.set_property("_cPtr", other);
        }
        alive_while_running = vlm::engine::resource_alive(id);
      };
      CallResult r = host().call("rect_setx1", {o, trigger(t, false)});
      EXPECT_TRUE(r.returned()) << r.fatal;
      EXPECT_FALSE(drop) << "the script code never ran";
      EXPECT_TRUE(alive_while_running) << "released while the call still used it";
      EXPECT_FALSE(vlm::engine::resource_alive(id)) << "kept beyond the call";
      EXPECT_EQ(ok("rect_getx1", {other}).as_double(), 0.0) << "the call changed the resource put in its place";
      EXPECT_EQ(o.property("_cPtr").resource_id(), other.resource_id());
      alias = Value();
      host().end();
      host().begin();
    }
}

// `$alias = &$o->_cPtr; ... $alias = null;`: an assignment to a reference
// variable changes its value in place, so the value itself, shared or not,
// lets go of the resource.
TEST_F(Lifetime, AMethodsObjectInAReferenceVariableStaysAliveWhenAnAssignmentChangesItInPlace) {
  for (Trigger t : kAll) {
    SCOPED_TRACE(name(t));
    auto [o, id] = wrapped("new_vectorstring", {});
    Value alias = o.property("_cPtr");
    ASSERT_EQ(alias.kind(), Kind::Resource);
    alias.get()->is_ref__gc = 1;
    bool alive_while_running = false;
    drop = [&, id = id] {
      zval* variable = alias.get();
      convert_to_long(variable);  // the value's reference to the resource goes
      variable->type = IS_NULL;
      alive_while_running = vlm::engine::resource_alive(id);
    };
    CallResult r = host().call("vectorstring_push", {o, trigger(t, true)});
    EXPECT_TRUE(r.returned()) << r.fatal;
    EXPECT_FALSE(drop) << "the script code never ran";
    EXPECT_TRUE(alive_while_running) << "released while the call still used it";
    EXPECT_FALSE(vlm::engine::resource_alive(id)) << "kept beyond the call";
    alias = Value();
    host().end();
    host().begin();
  }
}

TEST_F(Lifetime, AnObjectArgumentDroppedBeforeItConvertsIsGoneAtOnce) {
  for (Trigger t : kAll) {
    SCOPED_TRACE(name(t));
    Value dict = ok("new_objset");
    dict = ok("objset_createdict", {dict});
    auto [m, id] = wrapped("new_matrix2d", {});
    bool alive_after_drop = true;
    drop = [&, m = m, id = id]() mutable {
      m.set_property("_cPtr", Value::null());
      alive_after_drop = vlm::engine::resource_alive(id);
    };
    EXPECT_EQ(fatal("obj_putmatrix", {dict, trigger(t, true), m}),
              "Type error in argument 3 of Obj_PutMatrix. Expected SWIGTYPE_p_korvane__Common__Matrix2D");
    EXPECT_FALSE(alive_after_drop);
    host().begin();
  }
}

TEST_F(Lifetime, ADirectorStaysAliveWhileItsHookRuns) {
  std::string channel;
  host().world().define("Hooks").method("CreateTileProc", [&](zval*, std::span<zval* const> args) {
    channel = Value::borrow(args[0]).bytes();
    return Value::null();
  });
  for (Trigger t : kAll) {
    SCOPED_TRACE(name(t));
    channel.clear();
    auto [o, id] = wrapped("new_callback", {Value::object({}, "Hooks")});
    bool alive_while_running = false;
    drop = [&, o = o, id = id]() mutable {
      o.set_property("_cPtr", Value::null());
      alive_while_running = vlm::engine::resource_alive(id);
    };
    CallResult r = host().call("callback_staticcreatetileproc", {o, trigger(t, true), 1, 2, 3, 4, 5, 6, true, true,
                                                                 7, false, 1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(r.returned()) << r.fatal;
    EXPECT_TRUE(alive_while_running);
    EXPECT_EQ(channel, t == Trigger::ToString ? "a long enough payload string" : "Array");
    EXPECT_FALSE(vlm::engine::resource_alive(id)) << "the director outlived the call";
    host().end();
    host().begin();
  }
}

// A borrowed element's address is the one it has once the other arguments
// have converted: where its storage moved meanwhile, the call reaches the
// element there; where its storage went, the call fails as for any resource
// that no longer converts.
TEST_F(Lifetime, ABorrowedElementIsFoundWhereItIsWhenTheCallUsesIt) {
  for (bool storage_goes : {false, true})
    for (Trigger t : kNumeric) {
      SCOPED_TRACE(std::string(name(t)) + (storage_goes ? ", storage gone" : ", storage moved"));
      Value v = ok("new_vectorquadpoint", {1});
      Value p = ok("quadpoint_p1_get", {ok("vectorquadpoint_get", {v, 0})});
      drop = [&] {
        if (storage_goes) ok("vectorquadpoint_clear", {v});
        ok("vectorquadpoint_reserve", {v, 1000});
        for (int i = 0; i < 3; ++i) ok("vectorquadpoint_push", {v, ok("new_quadpoint")});
      };
      CallResult r = host().call("qvx_point_x_set", {p, trigger(t, false)});
      if (storage_goes) {
        EXPECT_TRUE(r.fatal_error());
        EXPECT_EQ(r.fatal, "Type error in argument 1 of QVX_point_x_set. Expected SWIGTYPE_p_QVX_point");
      } else {
        EXPECT_TRUE(r.returned()) << r.fatal;
        EXPECT_EQ(ok("qvx_point_x_get", {p}).as_double(), 1.0);
        EXPECT_EQ(ok("qvx_point_x_get", {ok("quadpoint_p1_get", {ok("vectorquadpoint_get", {v, 0})})}).as_double(),
                  1.0);
        host().end();
      }
      host().begin();
    }
}

TEST_F(Lifetime, ABorrowedObjectElementAsTheObjectOfAMethod) {
  for (bool storage_goes : {false, true})
    for (Trigger t : kAll) {
      SCOPED_TRACE(std::string(name(t)) + (storage_goes ? ", storage gone" : ", storage moved"));
      Value set = ok("new_objset");
      Value v = ok("new_vectorobj");
      ok("vectorobj_push", {v, ok("objset_createdict", {set})});
      Value element = ok("vectorobj_get", {v, 0});
      drop = [&] {
        if (storage_goes) ok("vectorobj_clear", {v});
        ok("vectorobj_reserve", {v, 1000});
        ok("vectorobj_push", {v, ok("objset_createdict", {set})});
      };
      CallResult r = host().call("obj_putname", {element, trigger(t, true), "value"});
      if (storage_goes) {
        EXPECT_TRUE(r.fatal_error());
        EXPECT_EQ(r.fatal, "Type error in argument 1 of Obj_PutName. Expected SWIGTYPE_p_korvane__SDF__Obj");
      } else {
        EXPECT_TRUE(r.returned()) << r.fatal;
        EXPECT_EQ(ok("obj_size", {element}).as_long(), 1);
        host().end();
      }
      host().begin();
    }
}

}  // namespace
}  // namespace vlmtest
