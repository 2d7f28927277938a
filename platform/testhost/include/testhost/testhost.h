// A C++ host for tests: starts the engine stand-in, loads extension modules,
// runs requests and calls module functions with values built in C++.
//
//   vlm::testhost::Host host;
//   host.load("VelmoraPHP.so");
//   host.begin();
//   auto r = host.call("new_rect", {0.0, 0.0, 1.0, 1.0});
//   EXPECT_EQ(r.value.resource_type(), "_p_korvane__PDF__Rect");
//
// Values are engine values held by Value, which owns one reference. Values
// belong to the running request: when the request ends every live Value gives
// its reference back, so that the leak count a request reports covers what the
// module left behind and nothing the test still holds. A null, number, boolean,
// string or resource value stays readable afterwards as a detached snapshot
// (a resource keeps only its id); an array or object value is left empty.
#pragma once

#include <engine/host.h>
#include <engine/zend_abi.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vlm::testhost {

enum class Kind : unsigned char {
  Null = IS_NULL,
  Long = IS_LONG,
  Double = IS_DOUBLE,
  Bool = IS_BOOL,
  Array = IS_ARRAY,
  Object = IS_OBJECT,
  String = IS_STRING,
  Resource = IS_RESOURCE,
};
const char* kind_name(Kind k);

class Value {
 public:
  Value() = default;  // empty: holds no value at all
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  static Value null();
  static Value of(long v);
  static Value of(int v) { return of(static_cast<long>(v)); }
  static Value of(double v);
  static Value of(bool v);
  static Value str(std::string_view bytes);  // binary-safe
  static Value list(std::initializer_list<Value> elements);
  static Value map(std::initializer_list<std::pair<std::string, Value>> entries);
  // An object of stdClass (or of a class the engine or the world knows), with
  // the given properties; its constructor is not run.
  static Value object(std::initializer_list<std::pair<std::string, Value>> properties = {},
                      std::string_view class_name = "stdClass");
  static Value adopt(zval* z);   // takes over one reference
  static Value borrow(zval* z);  // adds a reference

  bool empty() const { return z_ == nullptr; }
  // True for a snapshot left by a request that has ended.
  bool detached() const { return detached_; }
  zval* get() const { return z_; }
  // Gives up the reference without dropping it. A detached snapshot gives a
  // fresh engine value with its contents instead.
  zval* release();
  // An independent copy (separated, reference count 1).
  Value copy() const;

  Kind kind() const;
  bool is_null() const { return !z_ || kind() == Kind::Null; }
  std::uint32_t refcount() const;
  bool is_ref() const;

  long as_long() const;
  double as_double() const;
  bool as_bool() const;
  std::string bytes() const;  // a string's bytes, zero bytes included

  int resource_id() const;
  std::string resource_type() const;  // "" when the resource is gone or untyped
  bool resource_alive() const;

  std::size_t size() const;  // elements of an array
  std::vector<Value> elements() const;
  Value at(long key) const;              // empty when absent
  Value at(std::string_view key) const;  // empty when absent
  void append(Value element);
  void set(std::string_view key, Value element);

  std::string class_name() const;
  zend_object_handle object_handle() const;
  Value property(std::string_view name) const;  // empty when absent
  void set_property(std::string_view name, Value v);

  // Gives back every live Value's reference (the end of a request).
  static void release_all();
  static std::size_t live_count();

 private:
  explicit Value(zval* z);
  void attach(zval* z);
  void detach();
  void make_snapshot(const zval* source);
  void drop_snapshot();

  zval* z_ = nullptr;
  bool detached_ = false;
  Value* prev_ = nullptr;
  Value* next_ = nullptr;
};

// One argument of a call. Literals become temporaries (reference count 1 in
// the call); a Value passed as is acts as a script variable passed by value
// (shared, reference count above 1), so the module must separate it before
// converting it in place.
class Arg {
 public:
  Arg(std::nullptr_t) : v_(Value::null()) {}
  Arg(bool b) : v_(Value::of(b)) {}
  Arg(int i) : v_(Value::of(static_cast<long>(i))) {}
  Arg(long i) : v_(Value::of(i)) {}
  Arg(double d) : v_(Value::of(d)) {}
  Arg(const char* s) : v_(Value::str(s)) {}
  Arg(const std::string& s) : v_(Value::str(s)) {}
  Arg(const Value& variable) : v_(variable) {}
  // An rvalue Value is a temporary: its own reference passes to the call.
  Arg(Value&& temporary) : v_(std::move(temporary)) {}
  // A temporary: the value's own reference passes to the call.
  static Arg temp(Value v);
  // A reference variable: marked as a reference and passed shared.
  static Arg ref(Value& variable);
  // The value with one reference for the engine. Arguments sit in const
  // initializer lists, hence the mutable member.
  zval* take() const { return v_.release(); }

 private:
  Arg() = default;
  mutable Value v_;
};

struct Event {
  int level;
  std::string message;
};

struct CallResult {
  engine::CallStatus status = engine::CallStatus::NotInRequest;
  Value value;      // the return value (Returned)
  Value exception;  // the uncaught exception (Threw)
  std::string fatal;
  std::vector<Event> events;  // messages raised during the call

  bool returned() const { return status == engine::CallStatus::Returned; }
  bool threw() const { return status == engine::CallStatus::Threw; }
  bool fatal_error() const { return status == engine::CallStatus::Fatal; }
  std::string exception_message() const;
  long exception_code() const;
  std::vector<std::string> messages(int level) const;
  std::vector<std::string> warnings() const { return messages(engine::kWarning); }
  std::vector<std::string> notices() const { return messages(engine::kNotice); }
};

// The script world of tests: classes whose methods are C++ functions, global
// script functions, and an optional autoloader.
class TestWorld : public engine::ScriptWorld {
 public:
  using Method = std::function<Value(zval* self, std::span<zval* const> args)>;

  class Class {
   public:
    // Declares a method of this class; method names are case-insensitive.
    Class& method(std::string_view name, Method body);
    zend_class_entry* entry() const { return ce_; }
    std::string_view name() const;

   private:
    friend class TestWorld;
    zend_class_entry* ce_ = nullptr;
    std::map<std::string, Method> methods_;  // lower-case name
  };

  TestWorld() = default;
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;
  ~TestWorld() override;

  // Defines a class; a parent's methods are inherited with the parent as their
  // scope (define the parent's methods first). `flags` are the class's
  // (ZEND_ACC_INTERFACE for an interface, ...).
  Class& define(std::string_view name, std::string_view parent = {}, zend_uint flags = 0);
  Class* find(std::string_view name);  // case-insensitive, without autoload
  void function(std::string_view name, Method body);
  // Called with the requested name when a lookup misses; may define classes.
  void set_autoloader(std::function<void(TestWorld&, std::string_view)> loader) { autoloader_ = std::move(loader); }
  const std::vector<std::string>& autoload_requests() const { return autoload_requests_; }
  // "Class::method" or "function" for each script call, in order.
  const std::vector<std::string>& calls() const { return calls_; }
  // Forgets every class, function and autoloader. The class entries
  // themselves stay until the request ends, as a script's classes do, since
  // objects of them may still be alive; their methods are no longer called.
  void clear();
  // The class entries cleared away (the end of a request).
  void drop_cleared();

  zend_class_entry** lookup_class(std::string_view name) override;
  int call_method(zval* object, zend_function* method, std::span<zval* const> args, zval** result) override;
  int call_function(std::string_view name, std::span<zval* const> args, zval** result) override;
  // The destructor of a class cleared away does not run.
  void destruct(zval* object, zend_function* destructor) override;

 private:
  int run(const Method& body, zval* self, std::span<zval* const> args, zval** result);

  std::vector<std::unique_ptr<Class>> classes_;
  std::vector<zend_class_entry*> cleared_;
  std::map<std::string, Method> functions_;
  std::function<void(TestWorld&, std::string_view)> autoloader_;
  std::vector<std::string> autoload_requests_;
  std::vector<std::string> calls_;
};

struct LoadedModule {
  int number = 0;
  zend_module_entry* entry = nullptr;
  void* handle = nullptr;
  std::string path;
};

class Host {
 public:
  // Starts the engine; only one Host may exist at a time.
  Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  // Ends a running request, shuts the engine down and unloads the modules.
  ~Host();

  // Loads a module library (dlopen, then get_module). Throws std::runtime_error
  // with the engine's or the loader's message on failure.
  LoadedModule load(const std::string& path);
  // Loads a further copy of a module library (a private copy of the file) and
  // runs only its start-up, without registering its functions.
  LoadedModule load_copy(const std::string& path);
  LoadedModule load_entry(zend_module_entry* entry, const engine::LoadOptions& options = {});
  // As load_entry, answering the engine's result instead of throwing.
  engine::LoadResult try_load_entry(zend_module_entry* entry, const engine::LoadOptions& options = {});

  void begin();                 // throws when a request is already running
  engine::RequestReport end();  // releases all live Values first
  bool in_request() const;
  // The report of the last request that ended (by end() or by a fatal error).
  const engine::RequestReport& last_report() const { return last_report_; }

  // Calls a function by name. After a fatal error the request is ended at once
  // and its report is in last_report().
  CallResult call(std::string_view name, std::initializer_list<Arg> args = {});
  CallResult call(std::string_view name, std::vector<Arg> args);

  std::optional<Value> constant(std::string_view name);
  bool function_exists(std::string_view name);

  // A script's error handler: called with each message below the fatal
  // levels as it is raised, in the middle of whatever raised it (the message
  // is recorded as an event too). An empty function removes it, and so does
  // the request's end.
  using ErrorHandler = std::function<void(int level, std::string_view message)>;
  void set_error_handler(ErrorHandler handler) { error_handler_ = std::move(handler); }

  TestWorld& world() { return world_; }
  const std::vector<Event>& events() const { return events_; }
  std::vector<std::string> messages(int level) const;
  void clear_events() { events_.clear(); }
  const std::string& printed() const { return printed_; }

 private:
  class Sink : public engine::EventSink {
   public:
    explicit Sink(Host& h) : host_(h) {}
    void message(int level, std::string_view text) override;
    void output(std::string_view text) override;

   private:
    Host& host_;
  };

  LoadedModule open_and_load(const std::string& path, bool register_functions);
  CallResult run_call(std::string_view name, const std::vector<zval*>& args);

  Sink sink_{*this};
  TestWorld world_;
  ErrorHandler error_handler_;
  std::vector<Event> events_;
  std::string printed_;
  std::vector<void*> handles_;
  engine::RequestReport last_report_;
};

}  // namespace vlm::testhost
