// Classes, objects and calls into script methods through the script world.
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine_test_support.h"

namespace vlm::enginetest {
namespace {

using Args = std::span<zval* const>;

// Returns null when the class is not found. The name goes in with its length, so it need not end
// in a NUL; the engine hands back a pointer to its class table slot, hence the double pointer.
zend_class_entry* lookup(std::string_view name) {
  zend_class_entry** ce = nullptr;
  if (zend_lookup_class(name.data(), static_cast<int>(name.size()), &ce) != SUCCESS) return nullptr;
  return *ce;
}

// Calls a method through the engine's call_user_function, as a director does.
int call_method(zval* object, const char* method, std::vector<zval*> args, Value* result) {
  // The name lives on the stack and borrows the caller's characters, so nothing here may free it;
  // that is also why the const_cast is enough.
  zval name = zval_used_for_init;
  name.type = IS_STRING;
  name.value.str.val = const_cast<char*>(method);
  name.value.str.len = static_cast<int>(std::strlen(method));
  // The result is allocated up front and adopted whatever the return code, so after a failed call
  // the caller holds a null value rather than a stale one.
  zval* r = engine::new_value();
  // The address of object is passed even when object itself is null; that is how the tests below
  // call plain functions by name.
  int rc = call_user_function(executor_globals.function_table, &object, &name, r,
                              static_cast<zend_uint>(args.size()), args.data());
  *result = Value::adopt(r);
  return rc;
}

using ObjectsTest = EngineTest;

TEST_F(ObjectsTest, ClassLookupIsCaseInsensitiveAndAsksTheWorldWithAutoload) {
  EXPECT_EQ(lookup("STDCLASS"), engine::std_class());
  // A leading namespace separator is ignored.
  EXPECT_EQ(lookup("\\stdClass"), engine::std_class());
  EXPECT_EQ(lookup("exception"), engine::exception_class());
  host->world().define("Selection");
  ASSERT_NE(lookup("selection"), nullptr);
  EXPECT_EQ(engine::class_name(lookup("SELECTION")), "Selection");
  // Defines a class for one name only, so "Missing" shows what happens when the autoloader was
  // asked and did not help.
  host->world().set_autoloader([](testhost::TestWorld& w, std::string_view name) {
    if (name == "Rect") w.define("Rect");
  });
  EXPECT_NE(lookup("Rect"), nullptr);
  EXPECT_EQ(lookup("Missing"), nullptr);
  // Only names found neither among the built-in classes nor in the world reach the autoloader, so
  // "Selection" is not in the list.
  EXPECT_EQ(host->world().autoload_requests(), (std::vector<std::string>{"Rect", "Missing"}));
  EXPECT_EQ(lookup(std::string_view("stdClassX", 8)), engine::std_class()) << "only the given length is read";
  EXPECT_EQ(lookup(""), nullptr);
}

TEST_F(ObjectsTest, ObjectsOfScriptClassesAreMadeWithoutRunningTheConstructor) {
  host->world().define("Selection").method("__construct", [](zval*, Args) -> Value {
    // If the constructor ran, it would leave a call in the log and an exception pending; both are
    // checked below.
    throw std::logic_error("constructor ran");
  });
  zval* z = engine::new_value();
  ASSERT_EQ(_object_init_ex(z, lookup("Selection")), SUCCESS);
  Value o = Value::adopt(z);
  EXPECT_EQ(o.kind(), Kind::Object);
  EXPECT_EQ(o.class_name(), "Selection");
  EXPECT_TRUE(host->world().calls().empty());
  EXPECT_EQ(executor_globals.exception, nullptr);
}

TEST_F(ObjectsTest, MethodTablesAreKeyedByLowerCaseNameAndCarryTheDeclaringScope) {
  testhost::TestWorld& w = host->world();
  w.define("Callback").method("RenderBeginEventProc", [](zval*, Args) { return Value(); });
  // The derived class adds one method and inherits the other, so its table must hold both, each
  // with the scope of the class that declared it.
  w.define("MyCallback", "Callback").method("CurrentZoomProc", [](zval*, Args) { return Value(); });
  zend_class_entry* base = lookup("Callback");
  zend_class_entry* derived = lookup("MyCallback");
  EXPECT_EQ(derived->parent, base);
  // Each row looks up a key exactly as written. The mixed-case spelling must miss although the
  // method was defined that way, so callers have to lower the name before searching.
  const struct {
    zend_class_entry* ce;
    const char* key;
    zend_class_entry* scope;  // null: not found
  } cases[] = {
      {base, "renderbegineventproc", base},
      {base, "RenderBeginEventProc", nullptr},
      {derived, "renderbegineventproc", base},
      {derived, "currentzoomproc", derived},
      {base, "currentzoomproc", nullptr},
  };
  for (const auto& c : cases) {
    void* data = nullptr;
    // Key lengths in this hash API count the terminating NUL, so strlen alone would miss every
    // entry.
    int rc = zend_hash_find(&c.ce->function_table, c.key, static_cast<unsigned>(std::strlen(c.key) + 1), &data);
    if (!c.scope) {
      EXPECT_EQ(rc, FAILURE) << c.key;
      continue;
    }
    // Has to stop the test on failure, since data would still be null when read below.
    ASSERT_EQ(rc, SUCCESS) << c.key;
    EXPECT_EQ(static_cast<zend_function*>(data)->common.scope, c.scope) << c.key;
    EXPECT_EQ(static_cast<zend_function*>(data)->common.type, ZEND_USER_FUNCTION) << c.key;
  }
}

TEST_F(ObjectsTest, CallUserFunctionCallsTheScriptMethodWithItsArguments) {
  // Recorded inside the method, because the extra reference exists only during the call: a has 1
  // before, 2 inside and 1 again afterwards.
  std::uint32_t seen_refcount = 0;
  host->world().define("Handler").method("Sum", [&](zval* self, Args args) {
    EXPECT_EQ(Value::borrow(self).class_name(), "Handler");
    seen_refcount = args[0]->refcount__gc;
    return Value::of(args[0]->value.lval + args[1]->value.lval);
  });
  Value o = Value::object({}, "Handler");
  Value a = Value::of(2L), b = Value::of(40L);
  Value result;
  // The caller's "sUM" finds "Sum", and the log below shows the declared spelling.
  EXPECT_EQ(call_method(o.get(), "sUM", {a.get(), b.get()}, &result), SUCCESS);
  EXPECT_EQ(result.as_long(), 42);
  // One reference, held by the adopting value; the call kept none for itself.
  EXPECT_EQ(result.refcount(), 1u);
  EXPECT_EQ(seen_refcount, 2u) << "the engine holds a reference for the call";
  EXPECT_EQ(a.refcount(), 1u);
  EXPECT_EQ(host->world().calls(), (std::vector<std::string>{"Handler::Sum"}));
}

TEST_F(ObjectsTest, InheritedMethodsRunTheParentsBody) {
  testhost::TestWorld& w = host->world();
  w.define("Base").method("name", [](zval*, Args) { return Value::str("base"); });
  // Derived declares nothing itself, so the call can succeed only through the parent's method.
  w.define("Derived", "Base");
  Value o = Value::object({}, "Derived");
  Value result;
  EXPECT_EQ(call_method(o.get(), "name", {}, &result), SUCCESS);
  EXPECT_EQ(result.bytes(), "base");
}

TEST_F(ObjectsTest, AMissingMethodFailsWithoutAWord) {
  host->world().define("Foo");
  Value o = Value::object({}, "Foo");
  Value result;
  EXPECT_EQ(call_method(o.get(), "nope", {}, &result), FAILURE);
  EXPECT_TRUE(result.is_null());
  // The caller learns of the missing method from the return code alone; compare the visibility
  // test below, where a refused call also warns.
  EXPECT_TRUE(host->messages(engine::kWarning).empty());
  EXPECT_TRUE(host->world().calls().empty());
}

TEST_F(ObjectsTest, AMissingMethodIsCalledThroughTheClassesCall) {
  std::string seen;
  // __call receives two arguments, the method name and an array of the original arguments. The
  // name arrives as the caller spelled it, not lowered.
  host->world().define("Magic").method("__call", [&seen](zval*, Args args) {
    seen = std::string(engine::string_bytes(args[0])) + " with";
    for (zval* a : engine::array_values(args[1])) seen += " " + std::to_string(a->value.lval);
    return Value::of(7L);
  });
  Value o = Value::object({}, "Magic");
  Value a = Value::of(1L), b = Value::of(2L);
  Value result;
  EXPECT_EQ(call_method(o.get(), "RenderBeginEventProc", {a.get(), b.get()}, &result), SUCCESS);
  EXPECT_EQ(seen, "RenderBeginEventProc with 1 2");
  EXPECT_EQ(result.as_long(), 7);
  EXPECT_EQ(a.refcount(), 1u) << "the argument array let go of its elements";
}

// A world whose calling code stands in a class chosen by the test.
class ScopedWorld : public testhost::TestWorld {
 public:
  // Null stands for code outside any class.
  zend_class_entry* scope = nullptr;
  zend_class_entry* calling_scope() override { return scope; }
};

TEST_F(ObjectsTest, PrivateAndProtectedMethodsAnswerToTheCallingScope) {
  ScopedWorld w;
  // The engine now asks this local world instead of the host's; the host's must be put back before
  // w goes out of scope.
  engine::set_world(&w);
  // Defines a class with a "hook" whose text names the declaring class, then gives the method its
  // visibility. The text shows whose body ran: an object of ChildOfPriv called from Priv must
  // answer "Priv hook".
  auto hidden = [&w](const char* cls, const char* parent, std::uint32_t flags) {
    testhost::TestWorld::Class& c = w.define(cls, parent ? parent : "");
    c.method("hook", [cls](zval*, Args) { return Value::str(std::string(cls) + " hook"); });
    engine::add_method(c.entry(), "hook", flags);
    return c.entry();
  };
  zend_class_entry* priv = hidden("Priv", nullptr, engine::kMethodPrivate);
  zend_class_entry* prot = hidden("Prot", nullptr, engine::kMethodProtected);
  zend_class_entry* child_of_priv = w.define("ChildOfPriv", "Priv").entry();
  zend_class_entry* child_of_prot = w.define("ChildOfProt", "Prot").entry();
  zend_class_entry* other = w.define("Other").entry();
  w.define("PrivMagic").method("__call", [](zval*, Args) { return Value::str("through __call"); });
  // This hook has no body of its own; being private, it must send an outside caller on to __call
  // instead of ending in a warning.
  engine::add_method(w.find("PrivMagic")->entry(), "hook", engine::kMethodPrivate);
  // The rows pair an object's class with the class the caller stands in. A private method answers
  // only to its declaring class, so even ChildOfPriv is refused on its own object. A protected one
  // answers along the family in both directions: a child may call it on a Prot, and Prot may call
  // it on a child.
  struct Case {
    const char* object_class;
    zend_class_entry* scope;
    const char* outcome;  // the result, or the warning
  } cases[] = {
      {"Priv", nullptr, "Invalid callback Priv::hook, cannot access private method Priv::hook()"},
      {"Priv", other, "Invalid callback Priv::hook, cannot access private method Priv::hook()"},
      {"Priv", priv, "Priv hook"},
      {"ChildOfPriv", child_of_priv, "Invalid callback ChildOfPriv::hook, cannot access private method ChildOfPriv::hook()"},
      {"ChildOfPriv", priv, "Priv hook"},
      {"Prot", nullptr, "Invalid callback Prot::hook, cannot access protected method Prot::hook()"},
      {"Prot", other, "Invalid callback Prot::hook, cannot access protected method Prot::hook()"},
      {"Prot", child_of_prot, "Prot hook"},
      {"ChildOfProt", prot, "Prot hook"},
      {"PrivMagic", nullptr, "through __call"},
  };
  for (const Case& c : cases) {
    w.scope = c.scope;
    // Warnings pile up over the loop, so the count before the call tells a new warning from one
    // left by an earlier row.
    std::size_t warned = host->messages(engine::kWarning).size();
    Value o = Value::object({}, c.object_class);
    Value result;
    int rc = call_method(o.get(), "hook", {}, &result);
    std::vector<std::string> warnings = host->messages(engine::kWarning);
    // A success reads as the result and a refusal as the newest warning. A failure without a new
    // warning gives an empty text, which matches no row.
    std::string outcome = rc == SUCCESS ? std::string(result.bytes()) : warnings.size() > warned ? warnings.back() : "";
    EXPECT_EQ(outcome, c.outcome) << c.object_class << " from " << (c.scope ? engine::class_name(c.scope) : "outside");
    // Ties the two together: a call warns exactly when it fails, so the fallback to __call must be
    // silent.
    EXPECT_EQ(rc == SUCCESS, warnings.size() == warned) << c.object_class;
  }
  engine::set_world(&host->world());
}

TEST_F(ObjectsTest, AFailingMethodBodyBecomesAPendingException) {
  host->world().define("Foo").method("boom", [](zval*, Args) -> Value { throw std::runtime_error("bad"); });
  Value o = Value::object({}, "Foo");
  Value result;
  // The call itself counts as successful although the body threw; callers must look at the pending
  // exception to notice.
  EXPECT_EQ(call_method(o.get(), "boom", {}, &result), SUCCESS);
  ASSERT_NE(executor_globals.exception, nullptr);
  // Borrowed, because the engine still owns the pending exception.
  Value ex = Value::borrow(executor_globals.exception);
  EXPECT_EQ(ex.property("message").bytes(), "bad");
}

// A world that keeps a script's exception on its own side, as PHP 8 does
// under the PHP host: a method named "throw" leaves one pending there.
class OwnExceptionWorld : public testhost::TestWorld {
 public:
  bool pending = false;
  int call_method(zval* object, zend_function* method, std::span<zval* const> args, zval** result) override {
    // Comes before the name check, so that while an exception is pending even a harmless method is
    // refused, which the second call to "fine" relies on.
    if (pending) return FAILURE;  // as a script engine refuses calls with an exception pending
    if (std::string_view(method->common.function_name) == "throw") {
      // Nothing is thrown in C++ and the engine's own exception is left alone; the flag is the
      // only trace, and the engine has to ask for it through exception_pending().
      pending = true;
      return SUCCESS;
    }
    return TestWorld::call_method(object, method, args, result);
  }
  bool exception_pending() override { return pending; }
  void drop_exception() override { pending = false; }
};

TEST_F(ObjectsTest, AnExceptionTheWorldKeepsShowsAsAPendingEngineExceptionStandingForIt) {
  OwnExceptionWorld w;
  engine::set_world(&w);
  // The body of "throw" never runs, as the world above answers that name itself; it is defined so
  // that the method can be found.
  w.define("Hook").method("throw", [](zval*, Args) { return Value(); }).method("fine", [](zval*, Args) {
    return Value::of(1L);
  });
  Value o = Value::object({}, "Hook");
  Value result;
  // A plain call shows nothing.
  EXPECT_EQ(call_method(o.get(), "fine", {}, &result), SUCCESS);
  EXPECT_EQ(executor_globals.exception, nullptr);
  // The throwing call leaves a stand-in, chained over what the engine had pending.
  zval* engine_pending = zend_throw_exception(nullptr, "earlier", 3);
  EXPECT_EQ(call_method(o.get(), "throw", {}, &result), SUCCESS);
  zval* standin = executor_globals.exception;
  ASSERT_NE(standin, nullptr);
  EXPECT_NE(standin, engine_pending);
  EXPECT_TRUE(engine::stands_for_script_exception(standin));
  EXPECT_FALSE(engine::stands_for_script_exception(engine_pending));
  EXPECT_EQ(engine::class_name(engine::object_class(standin)), "Exception");
  // Compares pointers, not contents: the previous exception is the very same value, not a copy of
  // it.
  EXPECT_EQ(Value::borrow(standin).property("previous").get(), engine_pending);
  // Further calls, refused while the world's exception is pending, add no other.
  EXPECT_EQ(call_method(o.get(), "fine", {}, &result), FAILURE);
  // The refused call must not wrap the pending state a second time, or each further call would
  // lengthen the chain.
  EXPECT_EQ(executor_globals.exception, standin);
  // Letting go of the stand-in lets go of what it was chained over.
  executor_globals.exception = nullptr;
  engine::release(standin);
  w.pending = false;
  // The local world is about to be destroyed, so the engine must stop using it.
  engine::set_world(&host->world());
}

TEST_F(ObjectsTest, FunctionsAreCalledByNameFromTheTableOrTheWorld) {
  engine::register_function("host_answer", [](INTERNAL_FUNCTION_PARAMETERS) {
    return_value->type = IS_LONG;
    // Here ht is the number of arguments, so two of them give 42.
    return_value->value.lval = 40 + ht;
  });
  // Unlike the function above, this one exists only in the world, so it is found only if the
  // search goes on past the engine's table. Without an object, self is null.
  host->world().function("script_fn", [](zval* self, Args args) {
    EXPECT_EQ(self, nullptr);
    return Value::of(static_cast<long>(args.size()));
  });
  Value one = Value::of(1L);
  Value r1, r2;
  EXPECT_EQ(call_method(nullptr, "HOST_ANSWER", {one.get(), one.get()}, &r1), SUCCESS);
  EXPECT_EQ(r1.as_long(), 42);
  EXPECT_EQ(call_method(nullptr, "script_fn", {one.get()}, &r2), SUCCESS);
  EXPECT_EQ(r2.as_long(), 1);
  Value r3;
  EXPECT_EQ(call_method(nullptr, "undefined_fn", {}, &r3), FAILURE);
  EXPECT_EQ(one.refcount(), 1u);
}

TEST_F(ObjectsTest, TheLastReferenceDestroysAnObjectAndReleasesItsProperties) {
  int type = zend_register_list_destructors_ex([](zend_rsrc_list_entry*) {}, nullptr, "_p_x", 0);
  Value res = Value::null();
  zend_register_resource(res.get(), nullptr, type);
  int id = res.resource_id();
  Value o = Value::object({{"_cPtr", res}});
  // From here the property alone holds the resource, so its end can only come from the object's.
  res = Value();
  // The handle is kept apart from the values, as it is the only way to ask about the object once
  // they are gone.
  zend_object_handle h = o.object_handle();
  // copy() makes a second value with the same handle. Objects are counted by handle, separately
  // from the reference count of each value, so the object now has 2 references.
  Value shared = o.copy();  // another value of the same object
  EXPECT_EQ(engine::object_refcount(h), 2u);
  o = Value();
  EXPECT_TRUE(engine::object_alive(h));
  shared = Value();
  EXPECT_FALSE(engine::object_alive(h));
  EXPECT_FALSE(engine::resource_alive(id)) << "the property's resource went with the object";
}

TEST_F(ObjectsTest, TheLastReferenceRunsTheDestructorOnceWithTheObjectStillAlive) {
  int runs = 0;
  // Declared outside the method so that it outlives the call; while it holds the object, the
  // object must not be freed.
  Value kept;  // where a destructor may store its object
  bool keep = false;
  long seen = 0;
  host->world().define("Dropper").method("__destruct", [&](zval* self, Args) {
    ++runs;
    // Reading the property here proves that properties are released only after the destructor has
    // run.
    seen = Value::borrow(self).property("n").as_long();
    if (keep) kept = Value::borrow(self);
    return Value::null();
  });
  Value o = Value::object({{"n", Value::of(7L)}}, "Dropper");
  zend_object_handle h = o.object_handle();
  Value shared = o.copy();
  o = Value();
  EXPECT_EQ(runs, 0) << "a reference is left";
  shared = Value();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, 7) << "the destructor saw its object's properties";
  EXPECT_FALSE(engine::object_alive(h));

  // A destructor that stores its object keeps it; the object goes later
  // without a second run.
  keep = true;
  // A second object, so the total goes from 1 to 2 when its last value is cleared, and stays at 2
  // when kept lets go of it later.
  o = Value::object({}, "Dropper");
  h = o.object_handle();
  o = Value();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(engine::object_alive(h));
  kept = Value();
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(engine::object_alive(h));

  // Objects still alive when the request ends go without it.
  keep = false;
  // The reference is abandoned rather than dropped, so the object is still alive when the request
  // ends.
  Value::object({}, "Dropper").release();
  host->end();
  EXPECT_EQ(runs, 2);
}

TEST_F(ObjectsTest, AFatalErrorSkipsTheDestructorsOfTheObjectsAliveThen) {
  int runs = 0;
  host->world().define("Dropper").method("__destruct", [&](zval*, Args) {
    ++runs;
    return Value::null();
  });
  // Made before the fatal error. What counts is when an object was made, not when it is let go:
  // this one goes silently, while the one made after the error still gets its destructor.
  Value before = Value::object({}, "Dropper");
  EXPECT_FALSE(completes([] { zend_error(E_ERROR, "the script ends"); }));
  before = Value();
  EXPECT_EQ(runs, 0) << "alive when the script ended";
  Value after = Value::object({}, "Dropper");
  after = Value();
  EXPECT_EQ(runs, 1) << "made afterwards, by a shutdown function";
}

TEST_F(ObjectsTest, ADestructorRunsBesideAPendingException) {
  host->world().define("Thrower").method("__destruct", [](zval*, Args) -> Value {
    throw std::runtime_error("from the destructor");
  });
  host->world().define("Quiet").method("__destruct", [](zval*, Args) { return Value::null(); });
  zval* first = zend_throw_exception(nullptr, "pending", 1);
  // The temporary dies at the end of the statement, which runs its destructor while the first
  // exception is pending. That exception has to be back in place afterwards, as the same value.
  Value::object({}, "Quiet");
  EXPECT_EQ(executor_globals.exception, first) << "the pending exception waits for the destructor";
  Value::object({}, "Thrower");
  // The destructor's exception becomes the pending one and the earlier exception hangs below it as
  // "previous", so neither is lost.
  Value thrown = Value::borrow(executor_globals.exception);
  EXPECT_EQ(thrown.property("message").bytes(), "from the destructor");
  EXPECT_EQ(thrown.property("previous").property("message").bytes(), "pending");
}

TEST_F(ObjectsTest, ObjectsOfAbstractClassesInterfacesAndTraitsCannotBeMade) {
  // Explicit and implicit abstract classes carry different flags but share one message.
  struct Case {
    zend_uint flags;
    const char* message;
  };
  const Case cases[] = {
      {ZEND_ACC_EXPLICIT_ABSTRACT_CLASS, "Cannot instantiate abstract class Kind"},
      {ZEND_ACC_IMPLICIT_ABSTRACT_CLASS, "Cannot instantiate abstract class Kind"},
      {ZEND_ACC_INTERFACE, "Cannot instantiate interface Kind"},
      {ZEND_ACC_TRAIT, "Cannot instantiate trait Kind"},
  };
  for (const Case& c : cases) {
    // Each row defines "Kind" anew with other flags, so the previous definition has to go first.
    host->world().clear();
    host->world().define("Kind", {}, c.flags);
    // Drops what earlier rows reported, since the check below compares the whole list of errors.
    host->clear_events();
    zval* z = engine::new_value();
    EXPECT_FALSE(completes([&] { _object_init_ex(z, lookup("Kind")); })) << c.message;
    EXPECT_EQ(host->messages(engine::kError), std::vector<std::string>{c.message});
    // Making the object ended in a fatal error, so each row starts over in a new request.
    host->end();
    host->begin();
  }
  host->world().clear();
  // The counterpart to the rows above: a class flag that does not stop objects from being made.
  host->world().define("Kind", {}, 0x40);  // final
  Value made = Value::object({}, "Kind");
  EXPECT_EQ(made.class_name(), "Kind");
}

TEST_F(ObjectsTest, ObjectsStillAliveAtRequestEndAreDestroyed) {
  Value o = Value::object({{"n", Value::of(1L)}});
  zend_object_handle h = o.object_handle();
  // Gives up the reference without dropping it, so nothing but the request end can destroy the
  // object.
  o.release();  // an object nobody releases, as a leaked script variable
  EXPECT_TRUE(engine::object_alive(h));
  host->end();
  EXPECT_FALSE(engine::object_alive(h));
  EXPECT_EQ(engine::live_objects(), 0u);
}

TEST_F(ObjectsTest, PropertiesAreReachedThroughTheHandlerTable) {
  Value res = Value::of(5L);
  Value o = Value::object({{"_cPtr", res}});
  // Goes through the object's own handlers, and the table returned is the live one: the update
  // made through it below is seen by o.property().
  HashTable* props = o.get()->value.obj.handlers->get_properties(o.get());
  void* slot = nullptr;
  // The length 6 is the five characters of "_cPtr" plus the terminating NUL.
  ASSERT_EQ(zend_hash_find(props, "_cPtr", 6, &slot), SUCCESS);
  // The slot holds a pointer to the value, and it is the test's own value, shared rather than
  // copied.
  EXPECT_EQ(*static_cast<zval**>(slot), res.get());
  zval* replacement = engine::new_long(6);
  // The table stores the pointer, hence the size of a zval*, and takes over the reference made
  // above, so replacement must not be released here. The old value loses the table's reference and
  // falls from 2 to 1.
  ASSERT_EQ(_zend_hash_add_or_update(props, "_cPtr", 6, &replacement, sizeof(zval*), nullptr, HASH_UPDATE), SUCCESS);
  EXPECT_EQ(o.property("_cPtr").as_long(), 6);
  EXPECT_EQ(res.refcount(), 1u) << "the replaced property was released";
  zval plain = zval_used_for_init;
  ASSERT_EQ(_object_init(&plain), SUCCESS);
  EXPECT_EQ(engine::object_class(&plain), engine::std_class());
  // The value itself is on the stack, so only its contents are destroyed; releasing it would free
  // memory that was never allocated.
  engine::destroy_contents(&plain);
}

TEST_F(ObjectsTest, AnObjectWithToStringConvertsThroughIt) {
  host->world().define("Named").method("__toString", [](zval*, Args) { return Value::str("named"); });
  Value o = Value::object({}, "Named");
  // Converts in place: o stops being an object and becomes the string.
  _convert_to_string(o.get());
  EXPECT_EQ(o.bytes(), "named");
}

TEST_F(ObjectsTest, AToStringThatThrowsOrGivesNoStringEndsTheScript) {
  testhost::TestWorld& w = host->world();
  w.define("Thrower").method("__toString", [](zval*, Args) -> Value { throw std::runtime_error("no text"); });
  w.define("Number").method("__toString", [](zval*, Args) { return Value::of(42L); });
  // The two rows end differently: an exception in __toString is a plain fatal error, a result of
  // the wrong type a recoverable one. With no handler set, both stop the conversion.
  struct Case {
    const char* cls;
    int level;
    const char* message;
  } cases[] = {
      {"Thrower", engine::kError, "Method Thrower::__toString() must not throw an exception"},
      {"Number", engine::kRecoverableError, "Method Number::__toString() must return a string value"},
  };
  for (const Case& c : cases) {
    Value o = Value::object({}, c.cls);
    EXPECT_FALSE(completes([&] { _convert_to_string(o.get()); })) << c.cls;
    ASSERT_FALSE(host->events().empty());
    EXPECT_EQ(host->events().back().level, c.level) << c.cls;
    EXPECT_EQ(host->events().back().message, c.message);
    // Matters for the first row, where the body did throw: the fatal error takes the place of the
    // exception, which must not stay pending.
    EXPECT_EQ(executor_globals.exception, nullptr) << "the exception is dropped";
    // The error ended the script, so the next row needs a request of its own.
    host->end();
    host->begin();
  }
}

// A world whose script knows resources by ids of its own.
class RenumberingWorld : public testhost::TestWorld {
 public:
  // The fixed offset makes the two kinds of id impossible to confuse: engine id 1 becomes 101.
  long resource_id(long engine_id) override { return engine_id + 100; }
};

TEST_F(ObjectsTest, AResourceAsTextReadsWithTheIdTheScriptKnows) {
  RenumberingWorld w;
  engine::set_world(&w);
  int type = zend_register_list_destructors_ex([](zend_rsrc_list_entry*) {}, nullptr, "_p_x", 0);
  Value r = Value::null();
  zend_register_resource(r.get(), nullptr, type);
  // Read before the conversion and from the engine's side, so the expected text can be worked out
  // from it: id 1 must read "Resource id #101".
  const long id = r.resource_id();
  // The conversion works in place, so it is given a copy and r stays a resource.
  Value text = r.copy();
  _convert_to_string(text.get());
  EXPECT_EQ(text.bytes(), "Resource id #" + std::to_string(id + 100));
  engine::set_world(&host->world());
}

TEST_F(ObjectsTest, ExceptionsOfAGivenClass) {
  host->world().define("MyError");
  // The returned pointer is the pending exception itself and stays the engine's, so it is only
  // borrowed below.
  zval* ex = zend_throw_exception(lookup("MyError"), "custom", 9);
  ASSERT_EQ(executor_globals.exception, ex);
  Value e = Value::borrow(ex);
  EXPECT_EQ(e.class_name(), "MyError");
  EXPECT_EQ(e.property("code").as_long(), 9);
}

}  // namespace
}  // namespace vlm::enginetest
