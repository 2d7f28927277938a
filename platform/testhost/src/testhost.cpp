// The C++ test host: values, the test script world and the host itself.
#include <testhost/testhost.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace vlm::testhost {
namespace {

// Head of an intrusive list of the Values that hold a reference to an engine zval. Empty Values
// and snapshots are not on it; release_all walks it to take those references back.
Value* g_live_head = nullptr;
std::size_t g_live_count = 0;

// Folds names to one key form, so class, method and function lookups ignore case. The cast to
// unsigned char matters because tolower on a negative char is undefined.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A scalar reading of a value through the engine's own conversion, applied to
// a private copy so the value itself is left alone.
template <class Read>
auto read_converted(const zval* z, void (*convert)(zval*), Read read) {
  zval tmp = *z;
  // Duplicates the contents the struct copy still shares with *z, such as string bytes, so that
  // converting and destroying tmp cannot free the original's.
  _zval_copy_ctor_func(&tmp);
  tmp.refcount__gc = 1;
  tmp.is_ref__gc = 0;
  convert(&tmp);
  auto v = read(tmp);
  // Frees the converted contents, so read must already have returned something that stands on its
  // own, such as a number or a std::string.
  engine::destroy_contents(&tmp);
  return v;
}

}  // namespace

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Long: return "integer";
    case Kind::Double: return "float";
    case Kind::Bool: return "boolean";
    case Kind::Array: return "array";
    case Kind::Object: return "object";
    case Kind::String: return "string";
    case Kind::Resource: return "resource";
  }
  return "unknown";
}

// ---- Value ----

Value::Value(zval* z) { attach(z); }

// Takes over one reference the caller already owns; the count is not raised. A null zval leaves
// the Value empty and off the list.
void Value::attach(zval* z) {
  z_ = z;
  if (!z_) return;
  prev_ = nullptr;
  next_ = g_live_head;
  if (g_live_head) g_live_head->prev_ = this;
  g_live_head = this;
  ++g_live_count;
}

// Unlinks without releasing the reference, so callers save z_ first. It must not run on a
// snapshot, which has z_ set but was never linked: with no neighbours it would overwrite the list
// head and lower the count.
void Value::detach() {
  if (!z_) return;
  if (prev_) prev_->next_ = next_;
  else g_live_head = next_;
  if (next_) next_->prev_ = prev_;
  prev_ = next_ = nullptr;
  z_ = nullptr;
  --g_live_count;
}

// A snapshot lives in plain memory of its own; it never reaches the engine.
void Value::make_snapshot(const zval* source) {
  // Allocated as the larger zval_gc_info, and drop_snapshot casts z_ back to that type to delete
  // it.
  auto* z = new zval_gc_info{};
  z->z.type = source->type;
  z->z.refcount__gc = 1;
  if (source->type == IS_STRING) {
    std::string_view b = engine::string_bytes(source);
    char* bytes = new char[b.size() + 1];
    // Copied by length, so embedded zero bytes survive: a string of 3 bytes gets a 4-byte buffer,
    // with the terminator outside str.len.
    std::copy(b.begin(), b.end(), bytes);
    bytes[b.size()] = '\0';
    z->z.value.str.val = bytes;
    z->z.value.str.len = static_cast<int>(b.size());
  } else {
    // Copying the union is enough for numbers, booleans, null and resource ids. An array or object
    // would leave a pointer into engine memory, which is why release_all never snapshots those.
    z->z.value = source->value;
  }
  z_ = &z->z;
  detached_ = true;
}

void Value::drop_snapshot() {
  if (!detached_) return;
  if (z_->type == IS_STRING) delete[] z_->value.str.val;
  delete reinterpret_cast<zval_gc_info*>(z_);
  z_ = nullptr;
  detached_ = false;
}

// A live copy shares the same zval and adds a reference, so a change to its contents through one
// Value shows in the other; copy() makes a separate zval. A snapshot is duplicated in full.
Value::Value(const Value& other) {
  if (other.detached_) {
    make_snapshot(other.z_);
  } else if (other.z_) {
    engine::add_ref(other.z_);
    attach(other.z_);
  }
}

// The list stores addresses of Value objects, so moving a live Value means unlinking the source
// and linking this one. The reference count does not change.
Value::Value(Value&& other) noexcept {
  if (other.detached_) {
    z_ = other.z_;
    detached_ = true;
    other.z_ = nullptr;
    other.detached_ = false;
    return;
  }
  zval* z = other.z_;
  other.detach();
  attach(z);
}

Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // The copy takes its reference before the old content goes, so assigning between two Values
    // that share one zval cannot free it midway.
    Value copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // Remembers the engine reference to drop at the end; a snapshot has none and is freed at once
    // by drop_snapshot, which also makes the following detach a no-op.
    zval* old = detached_ ? nullptr : z_;
    drop_snapshot();
    detach();
    if (other.detached_) {
      z_ = other.z_;
      detached_ = true;
      other.z_ = nullptr;
      other.detached_ = false;
    } else {
      zval* z = other.z_;
      other.detach();
      attach(z);
    }
    // Released only when this Value already holds its new content, because dropping a last
    // reference can run a destructor that uses Values again.
    if (old) engine::release(old);
  }
  return *this;
}

Value::~Value() {
  if (detached_) {
    drop_snapshot();
    return;
  }
  zval* z = z_;
  // Off the list before the release, so anything that walks the list during a destructor does not
  // meet a dying Value.
  detach();
  if (z) engine::release(z);
}

// Hands the reference to the caller and leaves this Value empty. A snapshot is first rebuilt as a
// fresh engine value, since its plain memory must not be freed by the engine. An empty Value gives
// null.
zval* Value::release() {
  if (detached_) {
    zval* fresh = z_->type == IS_STRING ? engine::new_string(engine::string_bytes(z_)) : engine::new_value();
    if (z_->type != IS_STRING) {
      fresh->type = z_->type;
      fresh->value = z_->value;
    }
    drop_snapshot();
    return fresh;
  }
  zval* z = z_;
  detach();
  return z;
}

void Value::release_all() {
  // Starts from the head each time instead of keeping a next pointer, because a release can run
  // code that adds or removes Values.
  while (g_live_head) {
    Value* v = g_live_head;
    zval* z = v->z_;
    v->detach();
    // Read before the release, which may free z. Scalars and strings thus stay readable after the
    // request, while Values that held arrays or objects become empty.
    if (z->type != IS_ARRAY && z->type != IS_OBJECT) v->make_snapshot(z);
    engine::guarded([](void* p) { engine::release(static_cast<zval*>(p)); }, z);
  }
}

std::size_t Value::live_count() { return g_live_count; }

Value Value::null() { return Value(engine::new_value()); }
Value Value::of(long v) { return Value(engine::new_long(v)); }
Value Value::of(double v) { return Value(engine::new_double(v)); }
Value Value::of(bool v) { return Value(engine::new_bool(v)); }
Value Value::str(std::string_view bytes) { return Value(engine::new_string(bytes)); }
// adopt takes over the caller's reference, while borrow below adds one and leaves the caller's in
// place.
Value Value::adopt(zval* z) { return Value(z); }
Value Value::borrow(zval* z) {
  engine::add_ref(z);
  return Value(z);
}

Value Value::list(std::initializer_list<Value> elements) {
  Value v(engine::new_array());
  // append takes its parameter by value, so each element gains a reference for the array and the
  // caller's Value keeps its own.
  for (const Value& e : elements) v.append(e);
  return v;
}

Value Value::map(std::initializer_list<std::pair<std::string, Value>> entries) {
  Value v(engine::new_array());
  for (const auto& [k, e] : entries) v.set(k, e);
  return v;
}

Value Value::object(std::initializer_list<std::pair<std::string, Value>> properties, std::string_view class_name) {
  zend_class_entry** ce = nullptr;
  if (zend_lookup_class(class_name.data(), static_cast<int>(class_name.size()), &ce) != SUCCESS)
    throw std::runtime_error("no class " + std::string(class_name));
  Value v(engine::new_value());
  // v already owns the zval here, so its destructor cleans up if this throws.
  if (_object_init_ex(v.get(), *ce) != SUCCESS) throw std::runtime_error("cannot make an object of " + std::string(class_name));
  for (const auto& [k, p] : properties) v.set_property(k, p);
  return v;
}

// Makes a separate zval with its own string or array. An object value still names the same object,
// because the engine's copy only adds a reference to the handle.
Value Value::copy() const {
  if (!z_) return {};
  if (detached_) return Value(*this);
  zval* z = engine::new_value();
  *z = *z_;
  _zval_copy_ctor_func(z);
  // The struct assignment also copied the source's count and reference flag. With a source count
  // of 3 and one holder here, the new zval would never be freed.
  z->refcount__gc = 1;
  z->is_ref__gc = 0;
  return Value(z);
}

// The cast relies on Kind having the same numbers as the engine's IS_ constants. An empty Value
// reports Null, just like a Value that holds a null zval.
Kind Value::kind() const { return z_ ? static_cast<Kind>(z_->type) : Kind::Null; }
std::uint32_t Value::refcount() const { return z_ ? z_->refcount__gc : 0; }
bool Value::is_ref() const { return z_ && z_->is_ref__gc; }

long Value::as_long() const {
  if (!z_) return 0;
  // These three types all keep their payload in lval, so a resource reads as its id. Other types
  // go through the engine's conversion on a copy: the string "12abc" gives 12.
  if (z_->type == IS_LONG || z_->type == IS_BOOL || z_->type == IS_RESOURCE) return z_->value.lval;
  return read_converted(z_, convert_to_long, [](const zval& t) { return t.value.lval; });
}

double Value::as_double() const {
  if (!z_) return 0;
  if (z_->type == IS_DOUBLE) return z_->value.dval;
  return read_converted(z_, convert_to_double, [](const zval& t) { return t.value.dval; });
}

bool Value::as_bool() const { return z_ && zval_is_true(z_); }

std::string Value::bytes() const {
  if (!z_) return {};
  if (z_->type == IS_STRING) return std::string(engine::string_bytes(z_));
  // Arrays and objects give an empty string instead of being converted, which would yield the word
  // Array or call into the object's handlers.
  if (z_->type == IS_OBJECT || z_->type == IS_ARRAY) return {};
  return read_converted(z_, _convert_to_string, [](const zval& t) { return std::string(engine::string_bytes(&t)); });
}

// 0 means no resource, and resource_type and resource_alive rely on that to skip the lookup.
int Value::resource_id() const { return z_ && z_->type == IS_RESOURCE ? static_cast<int>(z_->value.lval) : 0; }

std::string Value::resource_type() const {
  // A snapshot keeps the id, but its request may be over and the number may since belong to
  // another resource, so it is not looked up.
  const char* t = resource_id() && !detached_ ? zend_rsrc_list_get_rsrc_type(resource_id()) : nullptr;
  return t ? t : "";
}

bool Value::resource_alive() const { return resource_id() && !detached_ && engine::resource_alive(resource_id()); }

std::size_t Value::size() const {
  return z_ && z_->type == IS_ARRAY ? static_cast<std::size_t>(zend_hash_num_elements(z_->value.ht)) : 0;
}

// Each returned Value holds its own reference, so it stays valid if the array later drops the
// element.
std::vector<Value> Value::elements() const {
  std::vector<Value> out;
  for (zval* e : engine::array_values(z_)) out.push_back(borrow(e));
  return out;
}

// A missing key gives an empty Value, whose get() is null; a stored null gives a Value that owns a
// zval.
Value Value::at(long key) const {
  zval* e = engine::array_get(z_, key);
  return e ? borrow(e) : Value();
}

Value Value::at(std::string_view key) const {
  zval* e = engine::array_get(z_, key);
  return e ? borrow(e) : Value();
}

void Value::append(Value element) {
  // On success the array owns the reference, so release() lets go without lowering the count. On
  // failure element keeps it and its destructor drops it.
  if (engine::array_append(z_, element.get()) == SUCCESS) element.release();
}

void Value::set(std::string_view key, Value element) {
  if (engine::array_set(z_, key, element.get()) == SUCCESS) element.release();
}

std::string Value::class_name() const {
  return std::string(engine::class_name(engine::object_class(z_)));
}

zend_object_handle Value::object_handle() const { return z_ && z_->type == IS_OBJECT ? z_->value.obj.handle : 0; }

Value Value::property(std::string_view name) const {
  zval* p = engine::get_property(z_, name);
  return p ? borrow(p) : Value();
}

// Ownership passes to the engine call with release(), which also turns a snapshot into a real
// engine value first.
void Value::set_property(std::string_view name, Value v) { engine::set_property(z_, name, v.release()); }

// ---- Arg ----

Arg Arg::temp(Value v) {
  Arg a;
  a.v_ = std::move(v);
  return a;
}

// Marks the variable's own zval as a reference and shares it with the argument, so what the callee
// writes is seen through variable. The flag stays set after the call.
Arg Arg::ref(Value& variable) {
  if (variable.get()) variable.get()->is_ref__gc = 1;
  Arg a;
  a.v_ = variable;
  return a;
}

// ---- CallResult ----

std::string CallResult::exception_message() const { return exception.property("message").bytes(); }
long CallResult::exception_code() const { return exception.property("code").as_long(); }

// Matches one exact level, not a mask of levels, and looks only at the events of this call.
std::vector<std::string> CallResult::messages(int level) const {
  std::vector<std::string> out;
  for (const Event& e : events)
    if (e.level == level) out.push_back(e.message);
  return out;
}

// ---- TestWorld ----

TestWorld::Class& TestWorld::Class::method(std::string_view name, Method body) {
  // Both steps are needed: the engine must know the method to dispatch to it, and call_method
  // finds the body in methods_ by lowercase name. Defining a name again replaces the body.
  engine::add_method(ce_, name);
  methods_[lower(name)] = std::move(body);
  return *this;
}

std::string_view TestWorld::Class::name() const { return engine::class_name(ce_); }

TestWorld::~TestWorld() {
  clear();
  drop_cleared();
}

void TestWorld::clear() {
  // The class entries are set aside, not destroyed, because objects of the running request may
  // still point at them. Host::end drops them once the request is over.
  for (auto& c : classes_) cleared_.push_back(c->ce_);
  classes_.clear();
  functions_.clear();
  calls_.clear();
  autoload_requests_.clear();
}

void TestWorld::drop_cleared() {
  for (zend_class_entry* ce : cleared_) engine::destroy_class(ce);
  cleared_.clear();
}

TestWorld::Class& TestWorld::define(std::string_view name, std::string_view parent, zend_uint flags) {
  // The check ignores case, as find does, so "Foo" and "foo" count as the same class.
  if (find(name)) throw std::logic_error("class " + std::string(name) + " is already defined");
  zend_class_entry* parent_ce = nullptr;
  if (!parent.empty()) {
    // Only classes defined in this world can be parents, and they must be defined first.
    Class* p = find(parent);
    if (!p) throw std::logic_error("no parent class " + std::string(parent));
    parent_ce = p->ce_;
  }
  auto c = std::make_unique<Class>();
  c->ce_ = engine::create_class(name, parent_ce);
  c->ce_->ce_flags = flags;
  // Held through unique_ptr, so the returned reference, and the address of ce_ that lookup_class
  // hands out, stay valid when the vector grows.
  classes_.push_back(std::move(c));
  return *classes_.back();
}

TestWorld::Class* TestWorld::find(std::string_view name) {
  std::string key = lower(name);
  for (auto& c : classes_)
    if (lower(c->name()) == key) return c.get();
  return nullptr;
}

void TestWorld::function(std::string_view name, Method body) { functions_[lower(name)] = std::move(body); }

zend_class_entry** TestWorld::lookup_class(std::string_view name) {
  if (Class* c = find(name)) return &c->ce_;
  if (!autoloader_) return nullptr;
  // Recorded before the autoloader runs, so a request is logged even when no class comes of it.
  // The second find decides the result.
  autoload_requests_.emplace_back(name);
  autoloader_(*this, name);
  Class* c = find(name);
  return c ? &c->ce_ : nullptr;
}

// Runs a C++ body on the engine's behalf. A std::exception must not unwind through the engine's C
// frames, so it becomes a pending script exception with code 0; the return is still SUCCESS and
// *result stays unset.
int TestWorld::run(const Method& body, zval* self, std::span<zval* const> args, zval** result) {
  try {
    Value r = body(self, args);
    *result = r.release();
  } catch (const std::exception& e) {
    zend_throw_exception(nullptr, e.what(), 0);
  }
  return SUCCESS;
}

int TestWorld::call_method(zval* object, zend_function* method, std::span<zval* const> args, zval** result) {
  // Matching uses the class that declares the method, not the object's class, so an inherited
  // method finds its parent's body. Without a method, scope is null, no class matches and the base
  // world handles the call.
  zend_class_entry* scope = method ? method->common.scope : nullptr;
  for (auto& c : classes_) {
    if (c->ce_ != scope) continue;
    auto it = c->methods_.find(lower(method->common.function_name));
    if (it == c->methods_.end()) break;
    // Logged before the body runs, so nested calls appear after their caller, in the form
    // Class::method.
    calls_.push_back(std::string(c->name()) + "::" + method->common.function_name);
    return run(it->second, object, args, result);
  }
  return ScriptWorld::call_method(object, method, args, result);
}

void TestWorld::destruct(zval* object, zend_function* destructor) {
  // Destructors run only for classes still defined here. After clear() their bodies are gone, so
  // objects that outlive it are dropped without a call.
  for (auto& c : classes_)
    if (c->ce_ == destructor->common.scope) return ScriptWorld::destruct(object, destructor);
}

int TestWorld::call_function(std::string_view name, std::span<zval* const> args, zval** result) {
  auto it = functions_.find(lower(name));
  if (it == functions_.end()) return ScriptWorld::call_function(name, args, result);
  calls_.emplace_back(name);
  return run(it->second, nullptr, args, result);
}

// ---- Host ----

void Host::Sink::message(int level, std::string_view text) {
  // Recorded before any handler runs, so fatal messages and core warnings, which never reach the
  // handler, still show up in the events.
  host_.events_.push_back(Event{level, std::string(text)});
  if (host_.error_handler_ && !engine::is_fatal_level(level) && level != engine::kCoreWarning) {
    // Copies: the handler may replace itself, and raise further messages.
    ErrorHandler handler = host_.error_handler_;
    const std::string message(text);
    handler(level, message);
  }
}
void Host::Sink::output(std::string_view text) { host_.printed_.append(text); }

Host::Host() {
  if (!engine::startup(&sink_)) throw std::logic_error("the engine is already running");
  engine::set_world(&world_);
}

// The order matters: the request ends first, then Values made outside a request are released while
// the engine still runs, then it shuts down. Libraries are closed last because module shutdown
// code lives in them.
Host::~Host() {
  if (engine::in_request()) end();
  Value::release_all();
  engine::shutdown();
  for (auto it = handles_.rbegin(); it != handles_.rend(); ++it) dlclose(*it);
}

LoadedModule Host::open_and_load(const std::string& path, bool register_functions) {
  // RTLD_NOW makes an unresolved symbol fail here instead of at a later call, and RTLD_LOCAL keeps
  // one module's symbols from satisfying another's.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    throw std::runtime_error(why ? why : "dlopen failed: " + path);
  }
  using GetModule = zend_module_entry* (*)();
  auto get = reinterpret_cast<GetModule>(dlsym(handle, "get_module"));
  if (!get) {
    dlclose(handle);
    throw std::runtime_error(path + ": no get_module");
  }
  engine::LoadOptions options;
  options.register_functions = register_functions;
  options.handle = handle;
  zend_module_entry* entry = get();
  engine::LoadResult r = engine::load_module(entry, options);
  if (!r.ok) {
    dlclose(handle);
    throw std::runtime_error(r.error);
  }
  // Only handles of modules that loaded are kept, so a failed load, closed above, is not closed
  // again by the destructor.
  handles_.push_back(handle);
  return LoadedModule{r.module_number, entry, handle, path};
}

LoadedModule Host::load(const std::string& path) { return open_and_load(path, true); }

// dlopen returns the existing handle when the same file is opened twice. A copy under a new name
// is a different file, so it gets its own static data.
LoadedModule Host::load_copy(const std::string& path) {
  std::string copy = "/tmp/vlm-module-copy-XXXXXX.so";
  // The 3 is the length of the ".so" suffix, which mkstemps leaves in place while it fills in the
  // six X characters.
  int fd = mkstemps(copy.data(), 3);
  if (fd < 0) throw std::runtime_error("cannot make a copy of " + path);
  close(fd);
  {
    // The inner scope closes the output stream, and so flushes it, before dlopen reads the file.
    std::ifstream in(path, std::ios::binary);
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    if (!in || !out) {
      unlink(copy.c_str());
      throw std::runtime_error("cannot copy " + path);
    }
    out << in.rdbuf();
  }
  try {
    LoadedModule m = open_and_load(copy, false);
    // The mapped library stays usable after its name is removed, but the path in the returned
    // module no longer exists on disk.
    unlink(copy.c_str());
    return m;
  } catch (...) {
    unlink(copy.c_str());
    throw;
  }
}

// The handle in options stays with the caller: it is not added to handles_, so the destructor does
// not close it.
LoadedModule Host::load_entry(zend_module_entry* entry, const engine::LoadOptions& options) {
  engine::LoadResult r = engine::load_module(entry, options);
  if (!r.ok) throw std::runtime_error(r.error);
  return LoadedModule{r.module_number, entry, options.handle, ""};
}

engine::LoadResult Host::try_load_entry(zend_module_entry* entry, const engine::LoadOptions& options) {
  return engine::load_module(entry, options);
}

void Host::begin() {
  if (!engine::request_begin()) throw std::logic_error("a request is already running");
}

engine::RequestReport Host::end() {
  // Cleared first, so messages raised while the request shuts down are recorded but not passed to
  // a test's handler. Without a running request, end() just repeats the last report.
  error_handler_ = nullptr;
  if (!engine::in_request()) return last_report_;
  // Must come before request_end, which frees the request's memory and would leave live Values
  // dangling.
  Value::release_all();
  last_report_ = engine::request_end();
  world_.drop_cleared();
  return last_report_;
}

bool Host::in_request() const { return engine::in_request(); }

CallResult Host::call(std::string_view name, std::initializer_list<Arg> args) {
  std::vector<zval*> zvals;
  zvals.reserve(args.size());
  for (const Arg& a : args) zvals.push_back(a.take());
  return run_call(name, zvals);
}

CallResult Host::call(std::string_view name, std::vector<Arg> args) {
  std::vector<zval*> zvals;
  zvals.reserve(args.size());
  for (const Arg& a : args) zvals.push_back(a.take());
  return run_call(name, zvals);
}

CallResult Host::run_call(std::string_view name, const std::vector<zval*>& zvals) {
  // An index, not an iterator, because events_ may reallocate during the call. With 4 events
  // before and 6 after, the result gets the last two.
  std::size_t mark = events_.size();
  engine::CallOutcome o = engine::call_function(name, zvals);
  CallResult r;
  r.status = o.status;
  r.value = Value::adopt(o.result);
  r.exception = Value::adopt(o.exception);
  r.fatal = o.fatal_message;
  r.events.assign(events_.begin() + static_cast<std::ptrdiff_t>(mark), events_.end());
  // Comes after r is filled: r's Values are on the live list, so ending the request turns scalars
  // and strings into snapshots and empties arrays and objects. Events raised by end() are not in
  // r.events.
  if (o.status == engine::CallStatus::Fatal) end();
  return r;
}

std::optional<Value> Host::constant(std::string_view name) {
  zval tmp = zval_used_for_init;
  // A missing constant gives nullopt, which keeps it apart from a constant whose value is null.
  if (!zend_get_constant(name.data(), static_cast<unsigned>(name.size()), &tmp)) return std::nullopt;
  zval* z = engine::new_value();
  *z = tmp;
  z->refcount__gc = 1;
  z->is_ref__gc = 0;
  return Value::adopt(z);
}

bool Host::function_exists(std::string_view name) {
  std::string key = lower(name);
  // The engine's hash keys count the terminating zero, so "strlen" is looked up with length 7.
  return zend_hash_find(executor_globals.function_table, key.c_str(), static_cast<unsigned>(key.size() + 1),
                        nullptr) == SUCCESS;
}

std::vector<std::string> Host::messages(int level) const {
  std::vector<std::string> out;
  for (const Event& e : events_)
    if (e.level == level) out.push_back(e.message);
  return out;
}

}  // namespace vlm::testhost
