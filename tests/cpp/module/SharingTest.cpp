// Type-table sharing between modules of one process: a second copy of the
// module, loaded privately, runs its start-up after the first.
#include "Fixture.h"
#include "binding/runtime/Registry.h"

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

}  // namespace
}  // namespace vlmtest
