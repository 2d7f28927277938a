// The director base and the callback director with the runtime linked in:
// the override lookup, the director exceptions, the ownership holder, and the
// core calling a director's trampolines with values that live for the call.
#include <gtest/gtest.h>
#include <engine/host.h>
#include <testhost/testhost.h>

#include <QVX_test.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "binding/library/Callback.h"
#include "binding/runtime/Hooks.h"
#include "binding/runtime/Runtime.h"

// Loads the module entry into a test host and checks how script classes are called back from C++.
// One host serves the whole suite, and each test runs in a request of its own with the script
// classes it defines. In the callback tests a director wraps a script object and is handed over as
// user data; the static trampolines turn that pointer back into a call of the script's method,
// whose arguments the test records. Script values have to be released before the request ends,
// because blocks still held then fail the test.
extern "C" zend_module_entry* get_module(void);

namespace {

using vlm::testhost::Host;
using vlm::testhost::Value;

// The module is loaded once for the suite, while the request is opened and closed around each
// test, so script state does not pass from one test to the next.
class Director : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    host_ = new Host();
    host_->load_entry(get_module());
  }
  static void TearDownTestSuite() {
    delete host_;
    host_ = nullptr;
  }
  void SetUp() override { host_->begin(); }
  void TearDown() override {
    // The methods defined by a test capture its local variables by reference, and those are gone
    // by now, so the classes are dropped before the request is ended.
    host_->world().clear();
    // When a script was ended by a fatal error there is no request left to close, and no leak
    // count to check.
    if (host_->in_request()) {
      auto report = host_->end();
      EXPECT_EQ(report.leaked_blocks, 0u);
    }
  }
  static Host* host_;
};
Host* Director::host_ = nullptr;

// The address a value converts to for a type, or null when it does not.
void* address_of(zval* value, vlm::Ty slot) {
  void* p = nullptr;
  if (vlm::SWIG_ZTS_ConvertPtr(value, &p, vlm::swig_types[slot], 0) < 0) return nullptr;
  return p;
}

TEST_F(Director, OverrideLookupUsesExactKeysAndTheDeclaringClass) {
  struct Case {
    const char* declared;  // the script class as declared
    const char* parent;    // its parent, or null
    const char* asked_class;
    const char* asked_method;
    bool overridden;
  };
  // Two rules are traced here. The method is looked up by the exact key, which is lower case, so
  // "RenderBeginEventProc" is never found. The name of the class that declares it is then compared
  // with the asked name, case included: a method inherited from Parent counts as overridden, and
  // so does one of "callback" when "Callback" is asked for. A class that does not exist gives
  // false.
  const Case cases[] = {
      {"Callback", nullptr, "Callback", "renderbegineventproc", false},
      {"Callback", nullptr, "Callback", "RenderBeginEventProc", false},
      {"Callback", "Parent", "Callback", "renderbegineventproc", true},
      {"Callback", "Parent", "Callback", "RenderBeginEventProc", false},
      {"callback", nullptr, "Callback", "renderbegineventproc", true},
      {"callback", nullptr, "callback", "renderbegineventproc", false},
      {"Callback", nullptr, "Callback", "nosuchmethod", false},
      {"Other", nullptr, "Callback", "renderbegineventproc", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.declared) + (c.parent ? std::string(" : ") + c.parent : "") + " asked " +
                 c.asked_class + "::" + c.asked_method);
    auto& world = host_->world();
    // The cases reuse the same class names, some differing only in case, so each has to start with
    // an empty world.
    world.clear();
    auto body = [](zval*, std::span<zval* const>) { return Value::null(); };
    if (c.parent) {
      world.define(c.parent).method("RenderBeginEventProc", body);
      // The child defines no method itself, so the declaring class is the parent.
      world.define(c.declared, c.parent);
    } else {
      world.define(c.declared).method("RenderBeginEventProc", body);
    }
    EXPECT_EQ(Swig::Director::swig_is_overridden_method(c.asked_class, c.asked_method), c.overridden);
  }
  // The lookup may load the class through the autoloader.
  host_->world().clear();
  std::vector<std::string> asked;
  // Defines the class asked for only when the lookup wants it, with the method on its parent, so a
  // true result needs both the loading and the inheritance. The recorded names show that it was
  // asked exactly once.
  host_->world().set_autoloader([&](vlm::testhost::TestWorld& w, std::string_view name) {
    asked.emplace_back(name);
    w.define("Base").method("hook", [](zval*, std::span<zval* const>) { return Value::null(); });
    w.define(name, "Base");
  });
  EXPECT_TRUE(Swig::Director::swig_is_overridden_method("Lazy", "hook"));
  EXPECT_EQ(asked, std::vector<std::string>{"Lazy"});
  // The autoloader refers to a local of this test and must not outlive it.
  host_->world().set_autoloader(nullptr);
}

TEST_F(Director, ExceptionsCopyTheirMessageIntoTheErrorGlobals) {
  struct Case {
    const char* header;
    const char* message;
    const char* expected;
  };
  // An empty and a null detail both leave the header alone, without a trailing space; a real one
  // is joined to it by a single space.
  const Case cases[] = {{"Header", "", "Header"}, {"Header", nullptr, "Header"}, {"Header", "detail", "Header detail"}};
  for (const Case& c : cases) {
    std::optional<Swig::DirectorException> e;
    e.emplace(7, c.header, c.message);
    EXPECT_STREQ(e->getMessage(), c.expected);
    // This compares addresses, not text.
    EXPECT_NE(VelmoraPHP_globals.error_message, e->getMessage()) << "the globals must hold a copy";
    // The exception is destroyed before the globals are read, so a message that only pointed into
    // it would no longer be there.
    e.reset();
    EXPECT_EQ(VelmoraPHP_globals.error_code, 7);
    EXPECT_STREQ(VelmoraPHP_globals.error_message, c.expected);
  }
  try {
    Swig::DirectorPureVirtualException::raise("korvane::SDF::SignatureHandler::Clone");
    FAIL() << "raise returned";
  } catch (const Swig::DirectorException& e) {
    EXPECT_STREQ(e.getMessage(), "SWIG director pure virtual method called korvane::SDF::SignatureHandler::Clone");
  }
  // The pure virtual exception brings its own code, 1, in place of the 7 left by the cases above.
  EXPECT_EQ(VelmoraPHP_globals.error_code, 1);
  vlm::SWIG_ResetError();
}

TEST_F(Director, OwnershipHolderDeletesItsItemOnce) {
  // Counts destructor runs in a variable of the test, as the item itself is gone when the count is
  // checked.
  struct Item : Swig::GCItem {
    explicit Item(int& count) : deleted(count) {}
    ~Item() override { ++deleted; }
    int& deleted;
  };
  int deleted = 0;
  {
    Swig::GCItem_var held(new Item(deleted));
    // Three holders now leave scope but only one has the item. A count of 0 would mean that it was
    // lost in the move, and 2 that the emptied holder deleted it as well.
    Swig::GCItem_var moved(std::move(held));
    Swig::GCItem_var empty;
  }
  EXPECT_EQ(deleted, 1);
}

// What a script method saw of one argument: its kind, and for script objects
// the value behind their resource during and after the call.
struct Seen {
  // Type tags of the arguments, run together over all calls in the order they arrive.
  std::vector<int> kinds;
  std::vector<long long> values;  // integers, and 64-bit values read through the resource
  std::vector<std::string> texts;
  std::vector<Value> kept;        // script objects kept past the call
};

TEST_F(Director, TheCoreReachesTheScriptThroughTheTrampolines) {
  Seen seen;
  // Runs inside the hook, the only time when the 64-bit values and the document handle can be read
  // through their resources. Doubles, booleans and nulls leave only their kind, so the three lists
  // have different lengths.
  auto record = [&](std::span<zval* const> args) {
    for (zval* a : args) {
      seen.kinds.push_back(a->type);
      if (a->type == IS_LONG) seen.values.push_back(a->value.lval);
      if (a->type == IS_STRING) seen.texts.emplace_back(a->value.str.val, static_cast<size_t>(a->value.str.len));
      if (a->type == IS_OBJECT) {
        zval* resource = vlm::resource_value(a);
        const std::string type = resource ? Value::borrow(resource).resource_type() : "";
        if (type == "_p_long_long" || type == "_p_Int64")
          seen.values.push_back(*static_cast<long long*>(address_of(a, type == "_p_Int64" ? vlm::T_p_Int64 : vlm::T_p_long_long)));
        else if (type == "_p_UInt64")
          seen.values.push_back(static_cast<long long>(*static_cast<QVX_UInt64*>(address_of(a, vlm::T_p_UInt64))));
        else if (type == "_p_QVX_PDFDoc")
          seen.values.push_back(reinterpret_cast<long long>(*static_cast<QVX_PDFDoc*>(address_of(a, vlm::T_p_QVX_PDFDoc))));
        // Class and resource type are noted together, as the class depends on what the script has
        // defined while the type does not.
        seen.texts.push_back(Value::borrow(a).class_name() + "/" + type);
        seen.kept.push_back(Value::borrow(a));
      }
    }
    return Value::null();
  };
  // Script objects are of the class named after their type when there is one.
  host_->world().define("Int64");
  // No class is defined for the document handle, which is why its object is expected as stdClass
  // below.
  host_->world().define("UInt64");
  auto& cls = host_->world().define("Recorder");
  for (const char* hook : {"RenderBeginEventProc", "RenderFinishEventProc", "ErrorReportProc", "CurrentPageProc",
                           "JavaScriptEventProc", "CurrentZoomProc", "ThumbAsyncHandler", "RequestRenderInWorkerThread",
                           "FindTextHandler", "RemoveTileProc", "PartDownloadedProc", "DeluxeCreateTileProc",
                           "CreateTileProc"})
    cls.method(hook, [&, hook](zval*, std::span<zval* const> args) {
      // The hook's name goes in before its arguments, so the list of texts also proves the order
      // of the calls.
      seen.texts.push_back(hook);
      return record(args);
    });
  Value object = Value::object({}, "Recorder");
  auto* director = new SwigDirector_Callback(object.get());
  // Converted to the base class before it becomes a void pointer, because the address of the base
  // can differ from that of the director object.
  void* data = static_cast<korvane::PDF::Callback*>(director);
  object = Value();  // the director keeps its own reference

  using korvane::PDF::Callback;
  QVX_TestSendRenderBegin(&Callback::StaticRenderBeginEventProc, data);
  QVX_TestSendRenderFinish(&Callback::StaticRenderFinishEventProc, data, 1);
  // A null error still reaches the script, as a null argument.
  QVX_TestSendErrorReport(&Callback::StaticErrorReportProc, nullptr, data);
  QVX_TestSendCurrentPage(&Callback::StaticCurrentPageProc, 2, 9, data);
  QVX_TestSendJavaScriptEvent(&Callback::StaticJavaScriptEventProc, "ev", "{}", data);
  QVX_TestSendCurrentZoom(&Callback::StaticCurrentZoomProc, 0.5, data);
  QVX_TestSendThumbAsync(&Callback::StaticThumbAsyncHandler, 4, 0, "png", 16, 8, data);
  QVX_TestSendRequestRender(&Callback::StaticRequestRenderInWorkerThread, data);
  // The second number needs more than 32 bits and is negative, so a lost upper half or sign would
  // show.
  QVX_TestSendRemoveTile(&Callback::StaticRemoveTileProc, data, 1, -1234567890123LL, 2, 3);
  // Only the bits of this handle are compared and no document stands behind it. Bits are set at
  // both ends so that a shortened value would differ.
  QVX_PDFDoc doc = reinterpret_cast<QVX_PDFDoc>(0x5100000000000042ULL);
  // 4294967295 is the largest unsigned 32-bit value and has to arrive as that number, not as -1.
  QVX_TestSendPartDownloaded(&Callback::StaticPartDownloadedProc, 6, doc, 4294967295u, 7, "part", data);
  char buffer[] = "tile";
  // Called directly, without a sender. The largest unsigned 64-bit value is recorded through a
  // signed cast and so appears as -1 in the expected values, just before the 5 that follows it.
  Callback::StaticDeluxeCreateTileProc(data, buffer, 1, 2, 3, 4, UINT64_MAX, 5, 6, 7, 8, 9, 10, -1, -2, -3, -4);
  // Null user data reaches nothing.
  QVX_TestSendRenderBegin(&Callback::StaticRenderBeginEventProc, nullptr);

  const std::vector<std::string> texts = {
      "RenderBeginEventProc", "RenderFinishEventProc", "ErrorReportProc", "CurrentPageProc", "JavaScriptEventProc",
      "ev", "{}", "CurrentZoomProc", "ThumbAsyncHandler", "png", "RequestRenderInWorkerThread", "RemoveTileProc",
      "Int64/_p_Int64", "PartDownloadedProc", "stdClass/_p_QVX_PDFDoc", "part", "DeluxeCreateTileProc", "tile",
      "UInt64/_p_UInt64", "UInt64/_p_UInt64"};
  EXPECT_EQ(seen.texts, texts);
  const std::vector<long long> values = {2,          9, 4, 16, 8, 1, -1234567890123LL, 2, 3, 6,
                                         static_cast<long long>(0x5100000000000042ULL),
                                         4294967295LL, 7, 1, 2, 3, 4, -1, 5, 6, 7, 8, 9, 10, -1, -2, -3, -4};
  EXPECT_EQ(seen.values, values);
  // Hooks without arguments, such as the first one, leave no trace here, so the list starts with
  // the boolean of the finish event.
  const std::vector<int> kinds = {IS_BOOL, IS_NULL, IS_LONG, IS_LONG, IS_STRING, IS_STRING, IS_DOUBLE,
                                  IS_LONG, IS_BOOL, IS_STRING, IS_LONG, IS_LONG, IS_LONG, IS_OBJECT,
                                  IS_LONG, IS_LONG, IS_LONG, IS_OBJECT, IS_LONG, IS_LONG, IS_STRING,
                                  IS_STRING, IS_LONG, IS_LONG, IS_LONG, IS_LONG, IS_OBJECT, IS_OBJECT,
                                  IS_LONG, IS_LONG, IS_LONG, IS_LONG, IS_LONG, IS_LONG, IS_LONG, IS_LONG, IS_LONG};
  EXPECT_EQ(seen.kinds, kinds);
  // Kept past the call, the values no longer convert.
  ASSERT_EQ(seen.kept.size(), 4u);
  // The four are one Int64, one document and two UInt64 objects. Each is tried as all three types,
  // so the one it really had is among them.
  for (const Value& kept : seen.kept) {
    EXPECT_EQ(address_of(kept.get(), vlm::T_p_Int64), nullptr);
    EXPECT_EQ(address_of(kept.get(), vlm::T_p_UInt64), nullptr);
    EXPECT_EQ(address_of(kept.get(), vlm::T_p_QVX_PDFDoc), nullptr);
  }
  // Lets go of the script objects while the request is still open, so they are not counted as
  // leaked.
  seen.kept.clear();
  delete director;
}

TEST_F(Director, AHookValueOfAClassWithoutObjectsIsAPlainObject) {
  std::vector<std::string> classes;
  auto& cls = host_->world().define("Recorder");
  auto record = [&](zval*, std::span<zval* const> args) {
    for (zval* a : args)
      if (a->type == IS_OBJECT) classes.push_back(Value::borrow(a).class_name());
    return Value::null();
  };
  cls.method("RemoveTileProc", record).method("PartDownloadedProc", record).method("DeluxeCreateTileProc", record);
  // An abstract class, an interface and a trait have the right names but cannot be instantiated,
  // so each of the three has to fall back to a plain object.
  host_->world().define("Int64", {}, ZEND_ACC_EXPLICIT_ABSTRACT_CLASS);
  host_->world().define("UInt64", {}, ZEND_ACC_INTERFACE);
  host_->world().define("QVX_PDFDoc", {}, ZEND_ACC_TRAIT);
  Value object = Value::object({}, "Recorder");
  // Declared after the script object, so it is destroyed first and lets go of its reference while
  // the object still exists.
  SwigDirector_Callback director(object.get());
  void* data = static_cast<korvane::PDF::Callback*>(&director);
  using korvane::PDF::Callback;
  QVX_TestSendRemoveTile(&Callback::StaticRemoveTileProc, data, 1, 2, 3, 4);
  // The document is null here, yet the hook still gets an object for it.
  QVX_TestSendPartDownloaded(&Callback::StaticPartDownloadedProc, 1, nullptr, 2, 3, "part", data);
  char buffer[] = "tile";
  Callback::StaticDeluxeCreateTileProc(data, buffer, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  // One object from the first call, one from the second and two from the third, which passes two
  // 64-bit values.
  EXPECT_EQ(classes, (std::vector<std::string>{"stdClass", "stdClass", "stdClass", "stdClass"}));
  EXPECT_TRUE(host_->in_request()) << "a hook value's class ended the script";
}

TEST_F(Director, CellValuesReachTheHooksThroughTheFlatFunctions) {
  std::vector<long long> got;
  auto& cls = host_->world().define("Tiles");
  cls.method("RemoveTileProc", [&](zval*, std::span<zval* const> args) {
    // The user data is not passed on to the script, so the cell number is the second argument,
    // after the channel-like first integer.
    got.push_back(*static_cast<QVX_Int64*>(address_of(args[1], vlm::T_p_Int64)));
    return Value::null();
  });
  cls.method("PartDownloadedProc", [&](zval*, std::span<zval* const> args) {
    got.push_back(reinterpret_cast<long long>(*static_cast<QVX_PDFDoc*>(address_of(args[1], vlm::T_p_QVX_PDFDoc))));
    return Value::null();
  });
  cls.method("DeluxeCreateTileProc", [&](zval*, std::span<zval* const> args) {
    got.push_back(static_cast<long long>(*static_cast<QVX_UInt64*>(address_of(args[6], vlm::T_p_UInt64))));
    return Value::null();
  });
  // Goes through the script's own function this time, so the returned value wraps the director and
  // can be passed as user data.
  Value cb = host_->call("new_callback", {Value::object({}, "Tiles")}).value;
  QVX_Int64 i64 = 77;
  QVX_UInt64 u64 = 88;
  // Never opened as a document; only the number 99 has to come through.
  QVX_PDFDoc doc = reinterpret_cast<QVX_PDFDoc>(99);
  // Wraps the address of a C++ variable as a script object. The cell holds that address, so the
  // three variables above must outlive the calls.
  auto cell = [](void* p, vlm::Ty slot) {
    // Allocated at the size of the collector's wrapper and not of the bare value, since the engine
    // keeps its collector data next to each value. The count of 1 set below is the reference that
    // adopt takes over.
    zval* z = static_cast<zval*>(_emalloc(sizeof(zval_gc_info)));
    *z = zval_used_for_init;
    z->refcount__gc = 1;
    EXPECT_TRUE(vlm::ret_object(z, p, slot, 0));
    return Value::adopt(z);
  };
  Value vi = cell(&i64, vlm::T_p_Int64), vu = cell(&u64, vlm::T_p_UInt64), vd = cell(&doc, vlm::T_p_QVX_PDFDoc);
  EXPECT_TRUE(host_->call("callback_staticremovetileproc", {cb, 1, vi, 2, 3}).returned());
  EXPECT_TRUE(host_->call("callback_staticpartdownloadedproc", {1, vd, 2, 3, "m", cb}).returned());
  EXPECT_TRUE(host_->call("callback_staticdeluxecreatetileproc",
                          {cb, nullptr, 1, 2, 3, 4, vu, vu, 5, 6, 7, 8, 9, 1, 2, 3, 4})
                  .returned());
  EXPECT_EQ(got, (std::vector<long long>{77, 99, 88}));
  // The member functions take the same values and run the empty hook.
  EXPECT_TRUE(host_->call("callback_removetileproc", {cb, 1, vi, 2, 3}).returned());
  // Still three: the member function has not gone through to the script's method.
  EXPECT_EQ(got.size(), 3u);
}

TEST_F(Director, TheTileHooksSixtyFourBitArgument) {
  std::vector<long long> got;
  host_->world().define("Tile").method("CreateTileProc", [&](zval*, std::span<zval* const> args) {
    // Index 6, after the text and five integers; the callback passed first in the call is the user
    // data and is not among the arguments.
    got.push_back(*static_cast<long long*>(address_of(args[6], vlm::T_p_long_long)));
    return Value::null();
  });
  Value cb = host_->call("new_callback", {Value::object({}, "Tile")}).value;
  struct Case {
    vlm::testhost::Arg value;
    long long expected;
  };
  // Text is read as a leading integer: spaces are skipped, reading stops at the first other
  // character, even a zero byte, and no digits give 0. Text out of range is clamped, but 1e19
  // wraps by 2^64 to -8446744073709551616. Fractions are cut towards zero, and NaN and infinity
  // give the smallest value. The last number, 2^53 + 1, would lose its final unit if it passed
  // through a double.
  const Case cases[] = {
      {"42abc", 42},
      {"  -7 tiles", -7},
      {"42", 42},
      {"abc", 0},
      {"", 0},
      {"99999999999999999999x", LLONG_MAX},
      {std::string("12\0" "34x", 5), 12},
      {2.9, 2},
      {-2.9, -2},
      {std::nan(""), LLONG_MIN},
      {HUGE_VAL, LLONG_MIN},
      {1e19, static_cast<long long>(10000000000000000000ULL)},
      {true, 1},
      {nullptr, 0},
      {9007199254740993L, 9007199254740993LL},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the size of 1 checked below belongs to this call alone.
    got.clear();
    auto r = host_->call("callback_staticcreatetileproc",
                         {cb, "ch", 1, 2, 3, 4, 5, c.value, true, false, 6, true, 1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(r.returned()) << r.fatal;
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], c.expected) << "case expecting " << c.expected;
  }
}

}  // namespace
