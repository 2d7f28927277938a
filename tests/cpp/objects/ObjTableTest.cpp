// What the object model already does for indirect objects, references and
// streams, which documents will make: stores reached past the flat interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Handles.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"

namespace {

std::string Message(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

#define OK(call) ASSERT_EQ(Message(call), "<ok>")

// A store kept behind a handle of its own, as a document will be.
class ObjTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QVX_TestReset();
    store = MakeStore(token);
  }
  void TearDown() override { qvx::Registry::Instance().Release(token, qvx::Kind::ObjSet); }

  static qvx::ObjectStore* MakeStore(std::uint64_t& value) {
    auto made = std::make_unique<qvx::ObjectStore>();
    qvx::ObjectStore* raw = made.get();
    value = qvx::Registry::Instance().Add(qvx::Kind::ObjSet, std::move(made));
    return raw;
  }

  QVX_Obj Indirect(qvx::NodeType type) { return qvx::Publish(store->AddIndirect(qvx::NewNode(*store, type))); }

  std::uint64_t token = 0;
  qvx::ObjectStore* store = nullptr;
};

TEST_F(ObjTableTest, TheTableEntryCarriesNumberGenerationOffsetAndFlags) {
  QVX_Obj first = Indirect(qvx::NodeType::Dict);
  QVX_Obj placed = qvx::Publish(store->SetEntry(7, 3, 1234, qvx::NewNumber(*store, 42, true)));
  QVX_UInt32 num = 0;
  QVX_UInt16 gen = 0;
  QVX_Size offset = 0;
  QVX_Bool flag = 0;
  OK(QVX_ObjGetObjNum(first, &num));
  EXPECT_EQ(num, 1u);
  OK(QVX_ObjGetObjNum(placed, &num));
  OK(QVX_ObjGetGenNum(placed, &gen));
  OK(QVX_ObjGetOffset(placed, &offset));
  EXPECT_EQ(num, 7u);
  EXPECT_EQ(gen, 3u);
  EXPECT_EQ(offset, 1234u);
  OK(QVX_ObjIsIndirect(placed, &flag));
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(store->EntryOf(7)->object->integer);  // read as an integer, kept so

  OK(QVX_ObjSetMark(placed, 1));
  OK(QVX_ObjIsMarked(placed, &flag));
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(store->EntryOf(7)->marked);  // on the entry, not the node
  EXPECT_EQ(qvx::Publish(*store->EntryOf(7)->object), placed);
  // The next new object takes the number after the highest.
  QVX_Obj next = Indirect(qvx::NodeType::Null);
  OK(QVX_ObjGetObjNum(next, &num));
  EXPECT_EQ(num, 8u);
}

TEST_F(ObjTableTest, ContainersReferToIndirectObjectsOfTheirOwnStore) {
  QVX_Obj page = Indirect(qvx::NodeType::Dict);
  QVX_Obj kids = Indirect(qvx::NodeType::Array);
  QVX_Obj stored = nullptr, found = nullptr, at = nullptr;
  OK(QVX_ObjPut(page, "Kids", kids, &stored));
  EXPECT_EQ(stored, kids);  // a reference: lookups give the indirect object itself
  OK(QVX_ObjFindObj(page, "Kids", &found));
  EXPECT_EQ(found, kids);
  OK(QVX_ObjPushBack(kids, page, &at));  // a cycle through references is fine
  EXPECT_EQ(at, page);
  qvx::Node& node = qvx::NodeOf(page);
  EXPECT_EQ(node.entries.at("Kids").value->type, qvx::NodeType::Reference);

  // Freeing the object: its handle goes, the reference now names the null object.
  QVX_UInt32 num = 0;
  OK(QVX_ObjGetObjNum(kids, &num));
  store->FreeEntry(num);
  QVX_Bool flag = 0;
  EXPECT_EQ(Message(QVX_ObjIsArray(kids, &flag)), "QVX_ObjIsArray: invalid object handle");
  OK(QVX_ObjFindObj(page, "Kids", &found));
  OK(QVX_ObjIsNull(found, &flag));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(store->EntryOf(num)->generation, 1u);
}

TEST_F(ObjTableTest, ObjectsOfAnotherStoreThatHoldReferencesAreRefused) {
  std::uint64_t other_token = 0;
  qvx::ObjectStore* other = MakeStore(other_token);
  QVX_Obj foreign_indirect = qvx::Publish(other->AddIndirect(qvx::NewNode(*other, qvx::NodeType::Dict)));
  QVX_Obj foreign_direct = qvx::Publish(other->AddRoot(qvx::NewNode(*other, qvx::NodeType::Array)));
  QVX_Obj plain = qvx::Publish(other->AddRoot(qvx::NewNode(*other, qvx::NodeType::Array)));
  QVX_Obj e = nullptr;
  OK(QVX_ObjPushBack(foreign_direct, foreign_indirect, &e));  // a reference inside

  QVX_Obj dict = Indirect(qvx::NodeType::Dict);
  struct Case {
    QVX_exception_ error;
    const char* message;
  } cases[] = {
      {QVX_ObjPut(dict, "X", foreign_indirect, &e),
       "QVX_ObjPut: the object is an indirect object of another document; import it with QVX_SDFDocImportObj"},
      {QVX_ObjPut(dict, "X", foreign_direct, &e),
       "QVX_ObjPut: the object belongs to another document and refers to its indirect objects; import it with "
       "QVX_SDFDocImportObj"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.error), c.message);
  EXPECT_TRUE(qvx::NodeOf(dict).entries.empty());
  OK(QVX_ObjPut(dict, "X", plain, &e));  // nothing to import: copied
  qvx::Registry::Instance().Release(other_token, qvx::Kind::ObjSet);
  QVX_Size size = 9;
  OK(QVX_ObjSize(e, &size));
  EXPECT_EQ(size, 0u);
}

TEST_F(ObjTableTest, StreamsKeepTheirRawBytesBesideTheirDictionary) {
  auto made = qvx::NewBytes(*store, qvx::NodeType::Stream, std::string("BT\0ET", 5));
  QVX_Obj stream = qvx::Publish(store->AddIndirect(std::move(made)));
  QVX_Obj v = nullptr;
  OK(QVX_ObjPutNumber(stream, "Length", 5, &v));
  QVX_Bool flag = 0;
  OK(QVX_ObjIsStream(stream, &flag));
  EXPECT_EQ(flag, 1);
  OK(QVX_ObjIsDict(stream, &flag));
  EXPECT_EQ(flag, 0);
  OK(QVX_ObjIsContainer(stream, &flag));
  EXPECT_EQ(flag, 1);
  QVX_Size size = 0;
  OK(QVX_ObjSize(stream, &size));
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(qvx::NodeOf(stream).bytes, std::string("BT\0ET", 5));
  // A copy into a direct object keeps the bytes too.
  QVX_Obj holder = qvx::Publish(store->AddRoot(qvx::NewNode(*store, qvx::NodeType::Array)));
  auto copy = qvx::DeepCopy(*store, qvx::NodeOf(stream));
  EXPECT_EQ(copy->bytes, std::string("BT\0ET", 5));
  EXPECT_EQ(copy->entries.size(), 1u);
  (void)holder;
}

}  // namespace
