// What the engine sees of the module: its entry, function table, resource
// types, constants and the shared type table.
#include <engine/host.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "Fixture.h"
#include "binding/runtime/Registry.h"

namespace vlmtest {
namespace {

namespace engine = vlm::engine;

TEST(ModuleEntry, IsTheEngineRecordOfApi20131226) {
  // No request is needed here: module() loads the module on first use and hands out the entry
  // record as the engine got it.
  const zend_module_entry* entry = module().entry;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->size, 168);
  EXPECT_EQ(entry->zend_api, 20131226u);
  EXPECT_EQ(entry->zend_debug, 0);
  EXPECT_EQ(entry->zts, 0);
  EXPECT_STREQ(entry->name, "VelmoraPHP");
  EXPECT_EQ(entry->version, nullptr);
  EXPECT_EQ(entry->ini_entry, nullptr);
  EXPECT_EQ(entry->globals_size, 0u);
  // The build id repeats what the fields above say, the API number and the lack of thread safety;
  // the engine compares this string when it loads a module, so it has to change together with
  // them.
  EXPECT_STREQ(entry->build_id, "API20131226,NTS");
  EXPECT_NE(entry->module_startup_func, nullptr);
  EXPECT_NE(entry->info_func, nullptr);
}

TEST(ModuleEntry, FunctionTableHasDistinctNamesAndHandlersAndEndsWithTheOwnershipPair) {
  const zend_function_entry* f = module().entry->functions;
  std::vector<std::string> names;
  std::set<zif_handler> handlers;
  // The table ends at the entry with a null name. The loop leaves f on that entry, so the check
  // after it looks at the terminator's handler.
  for (; f->fname; ++f) {
    names.push_back(f->fname);
    handlers.insert(f->handler);
    EXPECT_EQ(f->arg_info, nullptr) << f->fname;
    EXPECT_EQ(f->num_args, 0xFFFFFFFFu) << f->fname;
    EXPECT_EQ(f->flags, 0u) << f->fname;
  }
  EXPECT_EQ(f->handler, nullptr);
  // With fewer than two names, size() - 2 would wrap round and index far outside the vector, so
  // the test stops here.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "swig_VelmoraPHP_alter_newobject");
  EXPECT_EQ(names.back(), "swig_VelmoraPHP_get_newobject");
  // A set drops repeats: three names with one of them repeated would give 2 against 3.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "a name occurs twice";
  EXPECT_EQ(handlers.size(), names.size()) << "two entries share a handler";
  for (const std::string& name : names) {
    // The runtime's own functions, such as the ownership pair above, contain capitals and are left
    // out. Searching backwards from position 0 matches a prefix and nothing further in.
    if (name.rfind("swig_", 0) == 0) continue;
    for (char ch : name) EXPECT_FALSE(ch >= 'A' && ch <= 'Z') << name;
  }
}

TEST(ModuleEntry, RegistersEveryTypeUnderItsNameInTableOrder) {
  std::vector<std::string> registered = engine::resource_types(module().number);
  // Stops on a wrong count, so front() and back() are not called on an empty list.
  ASSERT_EQ(registered.size(), 240u);
  EXPECT_EQ(registered.front(), "_int");
  EXPECT_EQ(registered.back(), "_p_value_type");
  // Sorted order lets equal neighbours pass, so this checks the order and not that the names are
  // distinct.
  EXPECT_TRUE(std::is_sorted(registered.begin(), registered.end()));
  EXPECT_NE(std::find(registered.begin(), registered.end(), "_p_korvane__PDF__Rect"), registered.end());
}

// Gives these tests an open request through ModuleTest; the ModuleEntry tests above run without
// that fixture.
class Startup : public ModuleTest {};

TEST_F(Startup, SharesTheTypeTableThroughACaseInsensitiveConstant) {
  for (const char* spelling : {"swig_runtime_data_type_pointer", "SWIG_RUNTIME_DATA_TYPE_POINTER"}) {
    auto value = host().constant(spelling);
    ASSERT_TRUE(value.has_value()) << spelling;
    EXPECT_EQ(value->kind(), Kind::Long) << spelling;
    EXPECT_NE(value->as_long(), 0) << spelling;
  }
}

TEST_F(Startup, ConstantsAreCaseSensitiveAndPersistent) {
  auto dict = host().constant("Obj_e_dict");
  ASSERT_TRUE(dict.has_value());
  EXPECT_EQ(dict->as_long(), 5);
  EXPECT_FALSE(host().constant("obj_e_dict").has_value());
  // A new request separates constants that belong to the module from those that die with a
  // request: what is still found after begin() has outlived one.
  host().end();
  host().begin();
  ASSERT_TRUE(host().constant("Obj_e_stream").has_value());
  EXPECT_EQ(host().constant("Obj_e_stream")->as_long(), 7);
  EXPECT_TRUE(host().constant("swig_runtime_data_type_pointer").has_value())
      << "dropped at request end although older than the module's persistent constants";
}

TEST_F(Startup, TheInformationPageShowsTheHeadingOnly) {
  // The page is printed between two requests. If the ASSERT leaves early, no request is open,
  // which TearDown allows for.
  host().end();
  ASSERT_TRUE(engine::print_module_info("VelmoraPHP"));
  EXPECT_NE(host().printed().find("VelmoraPHP"), std::string::npos);
  host().begin();
}

TEST_F(Startup, HooksOtherThanStartupDoNothing) {
  const zend_module_entry* entry = module().entry;
  // The module stays loaded for the whole program, so a shutdown hook that took something down
  // would also break the tests that run later. The new_rect call shows that functions and resource
  // types still work afterwards.
  EXPECT_EQ(entry->module_shutdown_func(0, module().number), 0);
  EXPECT_EQ(entry->request_startup_func(0, module().number), 0);
  EXPECT_EQ(entry->request_shutdown_func(0, module().number), 0);
  Value r = ok("new_rect", {1.0, 2.0, 3.0, 4.0});
  EXPECT_EQ(r.resource_type(), "_p_korvane__PDF__Rect");
}

}  // namespace
}  // namespace vlmtest
