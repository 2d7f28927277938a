// The PHP host's synchronisation of engine objects with script objects
// (platform/php-host/src/object_sync.h), through the real bridge and engine
// stand-in: script objects are stand-ins here (a graph of plain records the
// test builds), and a small module reads the engine objects as the product
// module does. The graphs are those scripts pass: an object in an object,
// arrays of objects, objects in arrays in objects, cycles, deep chains.
#include <gtest/gtest.h>
#include <pthread.h>

#include <engine/host.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "bridge.h"
#include "object_sync.h"

// The bridge's entry point, built into this test beside the engine.
extern "C" const vlm_bridge* vlm_bridge_interface(void);

namespace {

namespace engine = vlm::engine;
using vlm::php::ObjectSync;
using vlm::php::PropertyEntries;
using vlm::php::ScriptObjects;

// ---- script objects ----

struct Object;
struct Value {
  enum Kind { Null, Long, Text, Obj, Array } kind = Null;
  long number = 0;
  std::string text;
  Object* object = nullptr;
  std::shared_ptr<std::vector<std::pair<std::string, Value>>> elements;  // empty key: next index

  static Value of(long n) {
    Value v;
    v.kind = Long;
    v.number = n;
    return v;
  }
  static Value of(Object* o) {
    Value v;
    v.kind = Obj;
    v.object = o;
    return v;
  }
  static Value array(std::vector<std::pair<std::string, Value>> elements) {
    Value v;
    v.kind = Array;
    v.elements = std::make_shared<std::vector<std::pair<std::string, Value>>>(std::move(elements));
    return v;
  }
};

struct Object {
  std::string class_name = "stdClass";
  std::vector<std::pair<std::string, Value>> properties;
  int script_refs = 1;  // the script's own references
  int holds = 0;        // references held for the engine
  int walks = 0;        // times its properties were converted
  int version = 0;      // changes with every change of its properties
  bool freed = false;
  std::function<void()> destructor;  // script code run when its last reference goes

  void set(const std::string& name, Value v) {
    ++version;
    for (auto& [key, value] : properties)
      if (key == name) {
        value = std::move(v);
        return;
      }
    properties.emplace_back(name, std::move(v));
  }
};

const vlm_bridge* bridge = nullptr;

class Objects final : public ScriptObjects {
 public:
  vlm_text class_name(void* object) override {
    const std::string& name = of(object)->class_name;
    return vlm_text{name.data(), name.size()};
  }
  void watch(void* object) override { watched.insert(of(object)); }
  void hold(void* object) override { ++of(object)->holds; }
  bool let_go(void* object) override;
  bool properties(void* object, PropertyEntries& out) override {
    Object* o = of(object);
    ++o->walks;
    // With `telling`, the object's version is noted, and the objects held
    // directly (an object with an array property cannot tell).
    out.marked = telling;
    if (telling) out.marks.push_back(vlm::php::PropertyMark{nullptr, 0, static_cast<uint64_t>(o->version), 0, 0, 0});
    for (auto& [name, value] : o->properties) {
      if (value.kind == Value::Obj) out.objects.push_back(value.object);
      if (value.kind == Value::Array) out.marked = false;
      vlm_entry entry{};
      entry.has_name = 1;
      entry.name = vlm_text{name.data(), name.size()};
      entry.value = to_engine(value);
      out.entries.push_back(entry);
    }
    return true;
  }
  bool unchanged(void* object, const std::vector<vlm::php::PropertyMark>& marks) override {
    ++checks;
    return telling && marks.size() == 1 && marks[0].word == static_cast<uint64_t>(of(object)->version);
  }
  bool report(vlm_outcome& outcome) override {
    if (outcome.status != VLM_RETURNED) ++failures;
    return outcome.status != VLM_FATAL;
  }
  bool running() override { return true; }

  vlm_val* to_engine(const Value& v);
  static Object* of(void* object) { return static_cast<Object*>(object); }

  std::unordered_set<Object*> watched;
  int failures = 0;
  bool telling = false;  // tells whether an object changed (ScriptObjects::unchanged)
  int checks = 0;        // times it was asked
};

Objects objects;
ObjectSync sync(bridge, objects);

vlm_val* Objects::to_engine(const Value& v) {
  switch (v.kind) {
    case Value::Long:
      return bridge->new_long(v.number);
    case Value::Text:
      return bridge->new_string(v.text.data(), v.text.size());
    case Value::Obj:
      return sync.cross(v.object);
    case Value::Array: {
      vlm_val* array = bridge->new_array();
      long next = 0;
      for (auto& [key, element] : *v.elements) {
        vlm_val* converted = to_engine(element);
        if (key.empty())
          bridge->array_set_index(array, next++, converted);
        else
          bridge->array_set_name(array, vlm_text{key.data(), key.size()}, converted);
      }
      return array;
    }
    default:
      return bridge->new_null();
  }
}

bool Objects::let_go(void* object) {
  Object* o = of(object);
  --o->holds;
  if (o->holds > 0 || o->script_refs > 0) return false;
  // The last reference: the destructor runs, then the object is freed, as
  // php frees it (its weak link tells the synchronisation).
  if (o->destructor) o->destructor();
  o->freed = true;
  if (watched.erase(o)) sync.gone(o);
  return true;
}

// ---- the module reading engine objects ----

zval* kept = nullptr;  // an argument the module keeps, as a director keeps its script object
std::function<void()> script_function;

HashTable* properties_of(zval* object) { return object->value.obj.handlers->get_properties(object); }

zval* argument(int ht, int n) {
  zval** args[2];
  if (ht < n + 1 || ht > 2 || _zend_get_parameters_array_ex(ht, args) != SUCCESS) return nullptr;
  return *args[n];
}

void return_long(zval* return_value, long n) {
  return_value->type = IS_LONG;
  return_value->value.lval = n;
}

// What the product module's wrappers read of a "$this" object.
long cptr_of(zval* object) {
  if (!object || object->type != IS_OBJECT) return -1;
  void* data = nullptr;
  if (zend_hash_find(properties_of(object), "_cPtr", sizeof("_cPtr"), &data) != SUCCESS) return -2;
  zval* property = *static_cast<zval**>(data);
  return property->type == IS_LONG ? property->value.lval : -3;
}

void sync_cptr(INTERNAL_FUNCTION_PARAMETERS) { return_long(return_value, cptr_of(argument(ht, 0))); }

// Reads every object reachable from the argument, without recursion; the
// result is how many it reached.
void sync_walk(INTERNAL_FUNCTION_PARAMETERS) {
  zval* start = argument(ht, 0);
  if (!start) return;
  std::vector<zval*> todo{start};
  std::unordered_set<zend_object_handle> seen;
  long reached = 0;
  while (!todo.empty()) {
    zval* v = todo.back();
    todo.pop_back();
    zval table{};
    if (v->type == IS_OBJECT) {
      if (!seen.insert(v->value.obj.handle).second) continue;
      ++reached;
      table.type = IS_ARRAY;
      table.value.ht = properties_of(v);
      v = &table;
    }
    if (v->type == IS_ARRAY)
      for (auto& [key, element] : engine::array_entries(v)) todo.push_back(element);
  }
  return_long(return_value, reached);
}

// Reads the object, runs script code, reads it again: the second read is the result.
void sync_call_script(INTERNAL_FUNCTION_PARAMETERS) {
  zval* object = argument(ht, 0);
  cptr_of(object);
  zval* name = engine::new_string("script_function");
  zval result;
  call_user_function(executor_globals.function_table, nullptr, name, &result, 0, nullptr);
  engine::destroy_contents(&result);
  engine::release(name);
  return_long(return_value, cptr_of(object));
}

void sync_keep(INTERNAL_FUNCTION_PARAMETERS) {
  zval* object = argument(ht, 0);
  if (!object) return;
  kept = engine::new_value();
  kept->value = object->value;
  kept->type = object->type;
  _zval_copy_ctor_func(kept);
}

void sync_kept_cptr(INTERNAL_FUNCTION_PARAMETERS) { return_long(return_value, cptr_of(kept)); }

void sync_drop(INTERNAL_FUNCTION_PARAMETERS) {
  if (kept) engine::release(kept);
  kept = nullptr;
}

const zend_function_entry module_functions[] = {
    {"sync_cptr", sync_cptr, nullptr, 0xFFFFFFFFu, 0},
    {"sync_walk", sync_walk, nullptr, 0xFFFFFFFFu, 0},
    {"sync_call_script", sync_call_script, nullptr, 0xFFFFFFFFu, 0},
    {"sync_keep", sync_keep, nullptr, 0xFFFFFFFFu, 0},
    {"sync_kept_cptr", sync_kept_cptr, nullptr, 0xFFFFFFFFu, 0},
    {"sync_drop", sync_drop, nullptr, 0xFFFFFFFFu, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

zend_module_entry module_entry = {
    sizeof(zend_module_entry), ZEND_MODULE_API_NO, 0, 0, nullptr, nullptr, "sync_test", module_functions,
    nullptr, nullptr, nullptr, nullptr, nullptr, "1.0", 0, nullptr,
    nullptr, nullptr, nullptr, 0, 0, nullptr, 0, ZEND_MODULE_BUILD_ID,
};

// ---- what the PHP side offers the engine ----

std::vector<std::string> messages;

void op_message(int, vlm_text text) { messages.emplace_back(text.data, text.size); }
void op_output(vlm_text) {}
int op_find_class(vlm_text, vlm_class_desc*) { return 0; }
long op_precision() { return 14; }
int op_recoverable(vlm_text) { return 1; }
int op_exception_pending() { return 0; }
void op_drop_exception() {}
long op_script_resource_id(long id, void*) { return id; }
int op_calling_scope(vlm_text*) { return 0; }
int op_call_method(void*, vlm_val*, vlm_text, uint32_t, vlm_val* const*, vlm_val**) { return -1; }
int op_call_function(vlm_text, uint32_t, vlm_val* const*, vlm_val**) {
  if (script_function) script_function();
  sync.script_ran();
  return 0;
}
void op_drop_token(void*) {}
int reads_announced = 0;
void op_object_unused(void* token) { sync.unused(token); }
void op_object_read(void* token) {
  ++reads_announced;
  sync.read(token);
}

const vlm_host_ops host_ops = {op_message,        op_output,        op_find_class,   op_precision,
                               op_recoverable,    op_exception_pending, op_drop_exception, op_script_resource_id,
                               op_calling_scope,  op_call_method,   op_call_function, op_drop_token,
                               op_object_unused,  op_object_read};

class ObjectSyncTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (bridge) return;
    const vlm_bridge* loaded = vlm_bridge_interface();
    char error[256] = "";
    ASSERT_EQ(loaded->start(&host_ops, &module_entry, error, sizeof error), 0) << error;
    bridge = loaded;
  }
  void SetUp() override {
    ASSERT_EQ(bridge->request_begin(), 0);
    messages.clear();
    objects.failures = 0;
    script_function = nullptr;
  }
  void TearDown() override {
    EXPECT_EQ(objects.failures, 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // As the request's end on the PHP side: the records go, then the
    // engine's request, then the objects still held.
    sync.end_request();
    objects.watched.clear();
    vlm_request_report report{};
    bridge->request_end(&report);
    EXPECT_EQ(report.leaked_blocks, 0u);
    EXPECT_TRUE(sync.take_held().empty()) << "an object was still held for the engine";
    graph.clear();
  }

  // The script frees the graph's objects (their weak links tell).
  void free_graph() {
    for (auto& o : graph)
      if (objects.watched.erase(o.get())) sync.gone(o.get());
    graph.clear();
  }

 public:
  Object* make(const std::string& class_name = "stdClass") {
    graph.push_back(std::make_unique<Object>());
    graph.back()->class_name = class_name;
    return graph.back().get();
  }
  // A wrapper as scripts make it: "_cPtr" and a plain object with `extra` properties.
  Object* wrapper(int extra) {
    Object* w = make("W");
    Object* meta = make();
    for (int i = 0; i < extra; ++i) meta->set("p" + std::to_string(i), Value::of(long{i}));
    w->set("_cPtr", Value::of(7L));
    w->set("meta", Value::of(meta));
    return w;
  }
  Object* chain(int links) {
    Object* top = make();
    Object* o = top;
    for (int i = 0; i < links; ++i) {
      Object* next = make();
      o->set("depth", Value::of(long{i}));
      o->set("next", Value::of(next));
      o = next;
    }
    return top;
  }

  // A module call as the PHP host makes one down its general road.
  long call(const char* function, std::vector<Value> args = {}) {
    const vlm_fn* fn = nullptr;
    for (uint32_t i = 0; i < bridge->function_count(); ++i) {
      vlm_text name = bridge->function_name(i);
      if (std::string(name.data, name.size) == function) fn = bridge->function_at(i);
    }
    EXPECT_NE(fn, nullptr) << function;
    sync.enter();
    std::vector<vlm_arg> argv(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      argv[i].kind = VLM_VALUE;
      argv[i].value = objects.to_engine(args[i]);
    }
    vlm_outcome outcome{};
    bridge->call(fn, static_cast<uint32_t>(argv.size()), argv.data(), &outcome);
    sync.leave();
    EXPECT_EQ(outcome.status, VLM_RETURNED);
    if (outcome.value) {
      vlm_outcome released{};
      bridge->release(outcome.value, &released);
      return -100;
    }
    return outcome.kind == VLM_LONG ? outcome.lval : -100;
  }

  // After a call: nothing of the graph is held for the engine, and no engine
  // object standing for one keeps properties.
  void expect_left_to_the_script() {
    for (auto& o : graph) {
      if (o->freed) continue;
      EXPECT_EQ(o->holds, 0) << "an object is still held";
      EXPECT_FALSE(sync.holds(o.get()));
      EXPECT_FALSE(sync.has_properties(o.get())) << "an engine object keeps properties";
    }
  }
  int walks() const {
    int n = 0;
    for (auto& o : graph) n += o->walks;
    return n;
  }

  std::vector<std::unique_ptr<Object>> graph;
};

// Runs f on a thread with a small stack (1 MiB): whatever recursed along a
// chain 10,000 links long would overflow it.
void on_small_stack(const std::function<void()>& f) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1 << 20);
  pthread_t thread;
  auto run = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST_F(ObjectSyncTest, AWrapperHoldingAPlainObjectReturnsAndOnlyTheWrapperIsWalked) {
  Object* w = wrapper(1000);
  Object* meta = w->properties[1].second.object;
  for (int round = 1; round <= 3; ++round) {
    const uint64_t before = sync.refreshes();
    EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 7);
    EXPECT_EQ(sync.refreshes() - before, 1u) << "the module read the wrapper alone";
    EXPECT_EQ(w->walks, round);
    EXPECT_EQ(meta->walks, 0) << "the plain object was never read, and never walked";
    expect_left_to_the_script();
  }
}

TEST_F(ObjectSyncTest, EmptyingAnEngineObjectNeverFillsItAgain) {
  // The plain object's last reference is the engine's: when the wrapper's
  // engine object is emptied, the plain object's destructor runs script code
  // in the middle of the emptying. The wrapper is not filled again.
  Object* w = wrapper(1);
  Object* meta = w->properties[1].second.object;
  meta->script_refs = 0;
  int destructed = 0;
  meta->destructor = [&] {
    ++destructed;
    w->set("meta", Value());
  };
  EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 7);
  EXPECT_EQ(destructed, 1);
  EXPECT_TRUE(meta->freed);
  EXPECT_EQ(w->walks, 1) << "the wrapper was walked once, when the module read it";
  expect_left_to_the_script();
  EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 7);
}

TEST_F(ObjectSyncTest, EachObjectOfAGraphIsWalkedOnceWhenTheEngineReadsItAll) {
  struct Case {
    const char* graph;
    std::function<Value(ObjectSyncTest&)> make;
    long objects;
  };
  const Case cases[] = {
      {"a cycle of three",
       [](ObjectSyncTest& t) {
         Object* a = t.make();
         Object* b = t.make();
         Object* c = t.make();
         a->set("next", Value::of(b));
         b->set("next", Value::of(c));
         c->set("next", Value::of(a));
         return Value::of(a);
       },
       3},
      {"an array of objects, one twice",
       [](ObjectSyncTest& t) {
         Object* a = t.make();
         Object* b = t.make();
         a->set("peer", Value::of(b));
         return Value::array({{"", Value::of(a)}, {"", Value::of(b)}, {"k", Value::of(a)}});
       },
       2},
      {"objects in arrays in an object, one pointing back",
       [](ObjectSyncTest& t) {
         Object* o = t.make();
         Object* x = t.make();
         Object* y = t.make();
         y->set("back", Value::of(o));
         o->set("items", Value::array({{"", Value::of(x)}, {"", Value::array({{"deeper", Value::of(y)}})}}));
         return Value::of(o);
       },
       3},
      {"a wrapper holding a plain object", [](ObjectSyncTest& t) { return Value::of(t.wrapper(10)); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graph);
    Value g = c.make(*this);
    const uint64_t before = sync.refreshes();
    EXPECT_EQ(call("sync_walk", {g}), c.objects);
    EXPECT_EQ(sync.refreshes() - before, static_cast<uint64_t>(c.objects));
    for (auto& o : graph) EXPECT_EQ(o->walks, 1) << "each object walked once";
    expect_left_to_the_script();
    free_graph();
  }
}

TEST_F(ObjectSyncTest, AChainTenThousandDeepIsReadAndLetGoOfWithoutRecursion) {
  Object* top = chain(10000);
  long head = 0, all = 0;
  uint64_t head_walks = 0, all_walks = 0;
  on_small_stack([&] {
    uint64_t before = sync.refreshes();
    head = call("sync_cptr", {Value::of(top)});
    head_walks = sync.refreshes() - before;
    before = sync.refreshes();
    all = call("sync_walk", {Value::of(top)});
    all_walks = sync.refreshes() - before;
  });
  EXPECT_EQ(head, -2) << "the head has no _cPtr";
  EXPECT_EQ(head_walks, 1u) << "reading the head walks the head alone";
  EXPECT_EQ(all, 10001);
  EXPECT_EQ(all_walks, 10001u);
  EXPECT_EQ(walks(), 10002) << "every link once, the head once more for the first call";
  expect_left_to_the_script();
}

TEST_F(ObjectSyncTest, ScriptCodeInTheMiddleOfACallBringsUpToDateOnlyWhatTheCallRead) {
  Object* a = make();
  Object* b = make();
  Object* c = make();
  a->set("_cPtr", Value::of(1L));
  a->set("next", Value::of(b));
  b->set("next", Value::of(c));
  c->set("next", Value::of(a));
  script_function = [&] {
    a->set("_cPtr", Value::of(2L));
    b->set("_cPtr", Value::of(3L));
  };
  EXPECT_EQ(call("sync_call_script", {Value::of(a)}), 2) << "the module sees what the script changed";
  EXPECT_EQ(a->walks, 2) << "read, then brought up to date once after the script code";
  EXPECT_EQ(b->walks, 0);
  EXPECT_EQ(c->walks, 0);
  expect_left_to_the_script();
}

TEST_F(ObjectSyncTest, AnObjectTheEngineKeepsStaysHeldUntilTheEngineLetsGo) {
  Object* w = wrapper(3);
  Object* meta = w->properties[1].second.object;
  EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 7);
  call("sync_keep", {Value::of(w)});
  EXPECT_TRUE(sync.holds(w));
  EXPECT_EQ(w->holds, 1);
  EXPECT_EQ(meta->holds, 0) << "what the kept object holds is not read, so not held";
  // Changed by the script between calls: the next read sees it, whether the
  // object crosses again or the engine reads the one it kept.
  w->set("_cPtr", Value::of(8L));
  EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 8);
  EXPECT_TRUE(sync.holds(w));
  EXPECT_FALSE(sync.has_properties(w)) << "emptied when the call ended, made again when next read";
  EXPECT_FALSE(sync.holds(meta)) << "so what it held is let go of";
  w->set("_cPtr", Value::of(9L));
  EXPECT_EQ(call("sync_kept_cptr"), 9);
  call("sync_drop");
  expect_left_to_the_script();
}

// ---- engine objects that keep their properties from call to call ----

// With a script side that tells whether an object changed, an engine object
// keeps its properties from call to call, and calls pass objects in place
// (vlm_in_place's objects) as the PHP host does.
class KeptPropertiesTest : public ObjectSyncTest {
 protected:
  void SetUp() override {
    ObjectSyncTest::SetUp();
    objects.telling = true;
    reads_announced = 0;
  }
  void TearDown() override {
    objects.telling = false;
    ObjectSyncTest::TearDown();
  }

  static const vlm_fn* function_named(const char* function) {
    for (uint32_t i = 0; i < bridge->function_count(); ++i) {
      vlm_text name = bridge->function_name(i);
      if (std::string(name.data, name.size) == function) return bridge->function_at(i);
    }
    ADD_FAILURE() << function;
    return nullptr;
  }

  // A module call as the PHP host makes one in place: each object that
  // crossed before passes as its engine object; those found up to date are
  // read without the read being announced.
  long call_in_place(const char* function, std::vector<Object*> args) {
    const vlm_fn* fn = function_named(function);
    const vlm_in_place* in_place = bridge->in_place();
    vlm_call_sets* sets = in_place->sets;
    vlm_call_set& set = sets->sets[sets->depth];
    if (!set.result) in_place->prepare(&set);
    vlm_record* slots[VLM_KEPT_ARGS];
    ObjectSync::Record* records[VLM_KEPT_ARGS];
    uint32_t objects_passed = 0;
    for (size_t i = 0; i < args.size(); ++i) {
      records[i] = sync.passing(args[i]);
      if (!records[i]) {
        ADD_FAILURE() << "the object never crossed";
        return -100;
      }
      slots[i] = reinterpret_cast<vlm_record*>(records[i]->twin);
      objects_passed |= 1u << i;
    }
    sync.enter();
    uint32_t fresh = 0;
    for (size_t i = 0; i < args.size(); ++i)
      if (sync.up_to_date_for_call(args[i], *records[i])) fresh |= 1u << i;
    ++sets->depth;
    uint32_t used = 0;
    const int status = in_place->call_objects(fn, slots, static_cast<uint32_t>(args.size()), &set, 0,
                                              objects_passed, fresh, &used);
    --sets->depth;
    for (size_t i = 0; i < args.size(); ++i)
      if (used & (1u << i)) sync.used_after_call(args[i]);
    long result = -100;
    EXPECT_EQ(status, VLM_RETURNED);
    if (status == VLM_RETURNED) {
      vlm_record* r = set.result;
      if (r->type == VLM_LONG && r->refcount == 1) result = r->value.lval;
      r->type = VLM_NULL;
    }
    sync.leave();
    return result;
  }

  void expect_not_held() {
    for (auto& o : graph) {
      if (o->freed) continue;
      EXPECT_EQ(o->holds, 0) << "an object is still held";
      EXPECT_FALSE(sync.holds(o.get()));
    }
  }

  static size_t live_blocks() {
    vlm_engine_stats stats{};
    bridge->stats(&stats);
    return stats.live_blocks;
  }
};

TEST_F(KeptPropertiesTest, AnUnchangedObjectIsConvertedOnceAndThenReadInPlaceWithoutAsking) {
  Object* w = wrapper(1000);
  Object* meta = w->properties[1].second.object;
  EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 7);
  EXPECT_TRUE(sync.keeps_properties(w));
  EXPECT_TRUE(sync.has_properties(w)) << "kept when the call ended";
  expect_not_held();
  const uint64_t before = sync.refreshes();
  reads_announced = 0;
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(call_in_place("sync_cptr", {w}), 7);
    expect_not_held();
  }
  EXPECT_EQ(sync.refreshes(), before) << "nothing converted again";
  EXPECT_EQ(reads_announced, 0) << "found up to date before the call, read without asking";
  EXPECT_EQ(w->walks, 1);
  EXPECT_EQ(meta->walks, 0);
  // Down the general road the read is announced, and the object found unchanged.
  EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 7);
  EXPECT_EQ(reads_announced, 1);
  EXPECT_EQ(w->walks, 1);
  // Changed between calls: made again once.
  w->set("_cPtr", Value::of(8L));
  EXPECT_EQ(call_in_place("sync_cptr", {w}), 8);
  EXPECT_EQ(call_in_place("sync_cptr", {w}), 8);
  EXPECT_EQ(w->walks, 2);
  expect_not_held();
}

TEST_F(KeptPropertiesTest, ScriptCodeInTheMiddleOfACallShowsInTheNextRead) {
  Object* a = make();
  Object* b = make();
  a->set("_cPtr", Value::of(1L));
  a->set("next", Value::of(b));
  b->set("next", Value::of(a));
  EXPECT_EQ(call("sync_cptr", {Value::of(a)}), 1);
  reads_announced = 0;
  EXPECT_EQ(call_in_place("sync_cptr", {a}), 1);
  script_function = [&] { a->set("_cPtr", Value::of(2L)); };
  EXPECT_EQ(call_in_place("sync_call_script", {a}), 2) << "the read after the script code sees what it changed";
  EXPECT_EQ(reads_announced, 1) << "the read before it needed no asking";
  script_function = [&] { b->set("_cPtr", Value::of(3L)); };
  EXPECT_EQ(call_in_place("sync_call_script", {a}), 2) << "what else the script changed is made when read";
  EXPECT_EQ(a->walks, 2);
  EXPECT_EQ(b->walks, 0);
  expect_not_held();
}

TEST_F(KeptPropertiesTest, EngineObjectsThatKeepPropertiesReferringToOneAnotherHoldNoObject) {
  Object* a = make();
  Object* b = make();
  Object* c = make();
  a->set("next", Value::of(b));
  b->set("next", Value::of(c));
  c->set("next", Value::of(a));
  EXPECT_EQ(call("sync_walk", {Value::of(a)}), 3);
  for (Object* o : {a, b, c}) EXPECT_TRUE(sync.keeps_properties(o));
  expect_not_held();
  const uint64_t before = sync.refreshes();
  EXPECT_EQ(call_in_place("sync_walk", {a}), 3);
  EXPECT_EQ(call_in_place("sync_walk", {b}), 3);
  EXPECT_EQ(sync.refreshes(), before);
  expect_not_held();
  // The script lets go of them: their engine objects' properties go with them.
  const size_t blocks = live_blocks();
  free_graph();
  EXPECT_LT(live_blocks(), blocks);
}

TEST_F(KeptPropertiesTest, AnObjectMadeAgainAtTheSameAddressIsReadAfresh) {
  Object* w = wrapper(1);
  Object* meta = w->properties[1].second.object;
  EXPECT_EQ(call("sync_walk", {Value::of(w)}), 2);
  EXPECT_EQ(call_in_place("sync_walk", {w}), 2);
  EXPECT_EQ(w->walks, 1);
  // The plain object goes, and a new one at its address takes its place in
  // the wrapper, which tells no change of its own (its property holds the
  // same address).
  objects.watched.erase(meta);
  sync.gone(meta);
  meta->properties.clear();
  meta->set("other", Value::of(5L));
  w->properties[1].second = Value::of(meta);
  EXPECT_EQ(call_in_place("sync_walk", {w}), 2);
  EXPECT_EQ(w->walks, 2) << "the wrapper made again: what its property held is gone";
  EXPECT_EQ(meta->walks, 2) << "the new object read on its own";
  EXPECT_EQ(call_in_place("sync_walk", {w}), 2);
  EXPECT_EQ(w->walks, 2);
  expect_not_held();
}

TEST_F(KeptPropertiesTest, AnObjectTheEngineKeepsFromACallInPlaceIsHeldUntilTheEngineLetsGo) {
  Object* w = wrapper(3);
  EXPECT_EQ(call("sync_cptr", {Value::of(w)}), 7);
  expect_not_held();
  call_in_place("sync_keep", {w});
  EXPECT_TRUE(sync.holds(w));
  EXPECT_EQ(w->holds, 1);
  w->set("_cPtr", Value::of(9L));
  EXPECT_EQ(call("sync_kept_cptr"), 9);
  EXPECT_EQ(call_in_place("sync_cptr", {w}), 9);
  EXPECT_TRUE(sync.holds(w)) << "passed again while kept";
  call("sync_drop");
  expect_not_held();
  EXPECT_EQ(call_in_place("sync_cptr", {w}), 9);
  expect_not_held();
}

TEST_F(KeptPropertiesTest, KeptPropertiesGoWithTheirObject) {
  Object* w = wrapper(10);
  EXPECT_EQ(call("sync_walk", {Value::of(w)}), 2);
  const size_t blocks = live_blocks();
  objects.watched.erase(w);
  sync.gone(w);
  w->freed = true;
  EXPECT_LT(live_blocks(), blocks) << "the wrapper's engine object let go of its properties";
}

TEST_F(KeptPropertiesTest, AChainTenThousandDeepKeptIsLetGoOfWithoutRecursion) {
  Object* top = chain(10000);
  long first = 0, again = 0;
  uint64_t walks_again = 0;
  size_t leaked = 1;
  on_small_stack([&] {
    first = call("sync_walk", {Value::of(top)});
    const uint64_t before = sync.refreshes();
    again = call_in_place("sync_walk", {top});
    walks_again = sync.refreshes() - before;
    // The request ends with every link keeping its properties.
    sync.end_request();
    objects.watched.clear();
    vlm_request_report report{};
    bridge->request_end(&report);
    leaked = report.leaked_blocks;
  });
  EXPECT_EQ(first, 10001);
  EXPECT_EQ(again, 10001);
  EXPECT_EQ(walks_again, 0u);
  EXPECT_EQ(leaked, 0u);
  ASSERT_EQ(bridge->request_begin(), 0);
  graph.clear();
  Object* other = chain(10000);
  on_small_stack([&] {
    EXPECT_EQ(call("sync_walk", {Value::of(other)}), 10001);
    // The script lets go of the chain from its head, each link after the one
    // that held it.
    free_graph();
  });
}

}  // namespace
