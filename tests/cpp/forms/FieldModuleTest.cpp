// The field classes through the module as the engine loads it: a release
// word (a test-interface field's) released once whatever the copies,
// assignments, raw-structure sets and destroys, view-change collections
// released with their resources, and FDF documents' raw handles owned once.
#include "Fixture.h"

#include <QVX_test.h>
#include <engine/zend_abi.h>

namespace vlmtest {
namespace {

struct Record {
  void* ptr;
  int newobject;
};

class FieldModule : public ModuleTest {
 protected:
  static long long Live(const char* kind) { return QVX_TestLiveHandles(kind); }
  // The cell a boxed structure's resource holds.
  template <class T>
  static T* Cell(const Value& box) {
    int type = -1;
    auto* record = static_cast<Record*>(_zend_list_find(box.resource_id(), &type));
    return static_cast<T*>(record->ptr);
  }
};

TEST_F(FieldModule, AReleaseWordIsReleasedOnce) {
  const long long live = Live("FieldResource");
  Value doc = ok("new_pdfdoc");
  Value made = ok("pdfdoc_fieldcreate", {doc, "t", 3L});
  // A box holding a field whose release word holds a resource (the box
  // never releases it: the test does, at the end).
  Value box = ok("field_mp_field_get", {made});
  QVX_Field* cell = Cell<QVX_Field>(box);
  QVX_Obj dict = nullptr;
  ASSERT_EQ(QVX_FieldGetSDFObj(cell, &dict), nullptr);
  ASSERT_EQ(QVX_TestFieldHoldingResource(dict, cell), nullptr);
  EXPECT_EQ(Live("FieldResource"), live + 1);
  {
    Value field = ok("new_field");
    ok("field_mp_field_set", {field, box});  // through QVX_FieldAssign: a word of its own
    EXPECT_EQ(Live("FieldResource"), live + 2);
    ok("field_mp_field_set", {field, box});  // its own word released first
    EXPECT_EQ(Live("FieldResource"), live + 2);
    EXPECT_EQ(ok("field_getname", {field}).bytes(), "t");
    {
      Value copy = ok("new_field", {field});
      EXPECT_EQ(Live("FieldResource"), live + 3);
      ok("field_destroy", {copy});
      EXPECT_EQ(Live("FieldResource"), live + 2);
    }  // released: nothing more to release
    EXPECT_EQ(Live("FieldResource"), live + 2);
  }
  EXPECT_EQ(Live("FieldResource"), live + 1);
  ASSERT_EQ(QVX_FieldDestroy(cell), nullptr);
  EXPECT_EQ(Live("FieldResource"), live);
}

TEST_F(FieldModule, ViewChangeCollectionsGoWithTheirResources) {
  const long long live = Live("ViewChangeCollection");
  Value doc = ok("new_pdfdoc");
  Value field = ok("pdfdoc_fieldcreate", {doc, "t", 3L});
  {
    Value first = ok("field_setvalue", {field, "one"});
    Value second = ok("field_setvalue", {field, "two"});
    EXPECT_EQ(first.resource_type(), "_p_ViewChangeCollection");
    EXPECT_EQ(Live("ViewChangeCollection"), live + 2);
  }
  EXPECT_EQ(Live("ViewChangeCollection"), live);
  // A refused value makes none.
  const auto [message, code] = thrown("field_setvalue", {field, true});
  EXPECT_EQ(code, -3);
  EXPECT_NE(message.find("only check boxes and radio button fields"), std::string::npos);
  EXPECT_EQ(Live("ViewChangeCollection"), live);
}

TEST_F(FieldModule, AnFdfDocumentsRawHandleHasOneOwner) {
  const long long live = Live("FDFDoc");
  Value owner = ok("new_fdfdoc");
  Value raw = ok("fdfdoc_mp_doc_get", {owner});
  EXPECT_EQ(raw.resource_type(), "_p_QVX_FDFDoc");
  {
    // Adopted as an owner: a handle of its own.
    Value adopted = ok("new_fdfdoc", {raw, true});
    Value also = ok("new_fdfdoc", {raw});
    EXPECT_EQ(Live("FDFDoc"), live + 3);
    EXPECT_NE(*Cell<QVX_FDFDoc>(ok("fdfdoc_mp_doc_get", {adopted})), *Cell<QVX_FDFDoc>(raw));
    // A view keeps the raw handle and releases nothing.
    Value view = ok("new_fdfdoc", {raw, false});
    EXPECT_EQ(Live("FDFDoc"), live + 3);
    ok("fdfdoc_close", {view});
    EXPECT_EQ(Live("FDFDoc"), live + 3);
    // Setting a handle: a handle of its own, the one it owned let go.
    ok("fdfdoc_mp_doc_set", {adopted, raw});
    EXPECT_EQ(Live("FDFDoc"), live + 3);
  }
  EXPECT_EQ(Live("FDFDoc"), live + 1);
  // The owner closes: its views' calls are core errors.
  Value view = ok("new_fdfdoc", {raw, false});
  ok("fdfdoc_close", {owner});
  EXPECT_EQ(Live("FDFDoc"), live);
  EXPECT_EQ(thrown("fdfdoc_ismodified", {view}).second, -3);
  // A null raw handle with false: the new document made is owned.
  Value empty = ok("new_fdfdoc", {ok("fdfdoc_mp_doc_get", {owner}), false});
  EXPECT_EQ(Live("FDFDoc"), live + 1);
  empty = Value::null();
  EXPECT_EQ(Live("FDFDoc"), live);
}

}  // namespace
}  // namespace vlmtest
