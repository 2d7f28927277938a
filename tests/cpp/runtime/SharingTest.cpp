// Type-table sharing between modules of one process: a second copy of the
// module, loaded privately, runs its start-up after the first.
#include "Fixture.h"
#include "binding/runtime/Registry.h"

#include <string>
#include <string_view>

namespace vlmtest {
namespace {

// A second module of the same kind joins the ring and uses the first one's
// descriptors for every name they share.
TEST(TypeSharing, ASecondCopyOfTheModuleJoinsTheRingAndReusesDescriptors) {
  host();
  auto pointer = [] {
    host().begin();
    auto value = host().constant("swig_runtime_data_type_pointer");
    host().end();
    return value ? value->as_long() : 0;
  }();
  ASSERT_NE(pointer, 0);
  auto* first = reinterpret_cast<swig_module_info*>(pointer);
  swig_module_info* before = first->next;

  LoadedModule copy = host().load_copy(VLM_MODULE_PATH);
  ASSERT_NE(copy.entry, module().entry) << "the copy was not loaded privately";

  host().begin();
  auto after = host().constant("swig_runtime_data_type_pointer");
  host().end();
  ASSERT_TRUE(after.has_value());
  EXPECT_EQ(after->as_long(), pointer) << "the constant keeps the first module's record";

  swig_module_info* second = first->next;
  ASSERT_NE(second, first);
  EXPECT_EQ(second->next, before) << "the copy is inserted right after the first record";
  ASSERT_EQ(second->size, first->size);
  for (size_t i = 0; i < first->size; ++i) EXPECT_EQ(second->types[i], first->types[i]) << first->types[i]->name;
}

// The copy's flat functions, offered under "copy_" names.
void offer_copy_functions(const LoadedModule& copy, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    for (const zend_function_entry* f = copy.entry->functions; f && f->fname; ++f) {
      if (std::string_view(f->fname) == name) {
        ASSERT_EQ(vlm::engine::register_function(std::string("copy_") + name, f->handler), SUCCESS) << name;
      }
    }
  }
}

// Each copy keeps resource types of its own under the shared names: an
// object made by one converts in the other's functions by its type's name,
// as its own exact type and as a derived type in place of its base; another
// class is refused there as at home.
TEST(TypeSharing, ObjectsOfOneCopyConvertInTheOthersFunctions) {
  host();
  LoadedModule copy = host().load_copy(VLM_MODULE_PATH);
  offer_copy_functions(copy, {"new_rect", "rect_getx1", "rect_intersectrect", "qvx_rect_y1_get"});
  host().begin();
  {
    auto first = host().call("new_rect", {1.0, 2.0, 3.0, 4.0});
    ASSERT_TRUE(first.returned()) << first.fatal;
    auto second = host().call("copy_new_rect", {5.0, 6.0, 7.0, 8.0});
    ASSERT_TRUE(second.returned()) << second.fatal;
    EXPECT_EQ(first.value.resource_type(), second.value.resource_type());

    auto x1 = host().call("copy_rect_getx1", {Arg(first.value)});
    ASSERT_TRUE(x1.returned()) << x1.fatal;
    EXPECT_EQ(x1.value.as_double(), 1.0);
    auto y1 = host().call("copy_qvx_rect_y1_get", {Arg(first.value)});
    ASSERT_TRUE(y1.returned()) << y1.fatal;
    EXPECT_EQ(y1.value.as_double(), 2.0);
    auto back = host().call("rect_getx1", {Arg(second.value)});
    ASSERT_TRUE(back.returned()) << back.fatal;
    EXPECT_EQ(back.value.as_double(), 5.0);
    auto mixed = host().call("copy_rect_intersectrect", {Arg(second.value), Arg(first.value), Arg(second.value)});
    ASSERT_TRUE(mixed.returned()) << mixed.fatal;
    EXPECT_FALSE(mixed.value.as_bool());
  }
  auto point = host().call("new_point", {1.0, 2.0});
  ASSERT_TRUE(point.returned());
  auto refused = host().call("copy_rect_getx1", {Arg(point.value)});
  EXPECT_TRUE(refused.fatal_error());
  EXPECT_EQ(refused.fatal, "Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect");
  if (host().in_request()) host().end();
}

}  // namespace
}  // namespace vlmtest
