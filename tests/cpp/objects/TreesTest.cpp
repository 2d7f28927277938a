// Name and number trees: trees grown past many splits keep their shape
// (limits right, leaves and kids bounded, kids indirect), find every key,
// iterate in order, erase back to an empty root and survive a save; trees of
// real files read as qpdf reads them; malformed trees are found through and
// cycles are errors; tree handles are one per root and die with it.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFNumberTreeObjectHelper.hh>

#include <algorithm>
#include <map>
#include <random>

#include "Document.h"
#include "DocumentSupport.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;

namespace {

#define EXPECT_OK(call) EXPECT_EQ(Message(call), "<ok>")
#define ASSERT_OK(call) ASSERT_EQ(Message(call), "<ok>")

// A document with a catalog and nothing else.
QVX_SDFDoc WithCatalog() {
  QVX_SDFDoc doc = nullptr;
  QVX_SDFDocCreate(&doc);
  QVX_Obj trailer, catalog, out;
  QVX_SDFDocGetTrailer(doc, &trailer);
  QVX_SDFDocCreateIndirectDict(doc, &catalog);
  QVX_ObjPutName(catalog, "Type", "Catalog", &out);
  QVX_ObjPut(trailer, "Root", catalog, &out);
  return doc;
}

QVX_Obj Number(QVX_SDFDoc doc, double value) {
  QVX_Obj obj = nullptr;
  QVX_SDFDocCreateIndirectNumber(doc, value, &obj);
  return obj;
}

double NumberOf(QVX_Obj obj) {
  double value = -1e300;
  EXPECT_OK(QVX_ObjGetNumber(obj, &value));
  return value;
}

std::string Bytes(QVX_Obj obj) {
  QVX_Size size = 0;
  const QVX_UChar* data = nullptr;
  if (QVX_ObjSize(obj, &size) || QVX_ObjGetBuffer(obj, &data)) return "<not a string>";
  return std::string(reinterpret_cast<const char*>(data), size);
}

const QVX_UChar* U(const std::string& s) { return reinterpret_cast<const QVX_UChar*>(s.data()); }
int L(const std::string& s) { return static_cast<int>(s.size()); }

// The key of every name-tree test: varied lengths, zero bytes and bytes
// above 0x7F among them.
std::string KeyOf(int i) {
  std::string key = "k" + std::to_string(i * 7919 % 100003);
  if (i % 5 == 0) key += std::string("\0z", 2);
  if (i % 11 == 0) key += "\xff";
  return key;
}

// The shape of a tree, read from its objects: every node but the root has
// /Limits equal to the least and the greatest key below it, no leaf holds
// more than 32 entries and no node more than 32 kids, kids are indirect
// objects, keys ascend through the whole tree. Gives the keys in tree order.
template <class Key>
struct Shape {
  std::vector<Key> keys;
  std::size_t nodes = 0;
  std::size_t depth = 0;
};

template <class Key>
Key ReadKey(qvx::Node& node) {
  if constexpr (std::is_same_v<Key, std::string>)
    return node.bytes;
  else
    return static_cast<Key>(node.value);
}

template <class Key>
bool Walk(qvx::Node& node, const char* entries, bool is_root, std::size_t depth, Shape<Key>& shape, Key& lo,
          Key& hi) {
  ++shape.nodes;
  shape.depth = std::max(shape.depth, depth);
  bool any = false;
  auto take = [&](const Key& a, const Key& b) {
    if (!any || a < lo) lo = a;
    if (!any || b > hi) hi = b;
    any = true;
  };
  auto leaf = node.entries.find(std::string_view(entries));
  auto kids = node.entries.find(std::string_view("Kids"));
  if (leaf != node.entries.end()) {
    qvx::Node& array = qvx::Visible(*leaf->second.value);
    EXPECT_LE(array.items.size(), 64u);
    EXPECT_EQ(array.items.size() % 2, 0u);
    for (std::size_t i = 0; i + 1 < array.items.size(); i += 2) {
      Key k = ReadKey<Key>(qvx::Visible(*array.items[i]));
      if (!shape.keys.empty()) {
        EXPECT_LT(shape.keys.back(), k) << "keys out of order";
      }
      shape.keys.push_back(k);
      take(k, k);
    }
  }
  if (kids != node.entries.end()) {
    qvx::Node& array = qvx::Visible(*kids->second.value);
    EXPECT_LE(array.items.size(), 32u);
    for (auto& item : array.items) {
      if (node.store->DocumentToken() != 0) {
        EXPECT_EQ(item->type, qvx::NodeType::Reference) << "kids are indirect";
      }
      Key a{}, b{};
      if (Walk(qvx::Visible(*item), entries, false, depth + 1, shape, a, b)) take(a, b);
    }
  }
  auto limits = node.entries.find(std::string_view("Limits"));
  if (is_root) {
    EXPECT_EQ(limits, node.entries.end()) << "the root has no limits";
  } else if (any) {
    EXPECT_NE(limits, node.entries.end());
    if (limits != node.entries.end()) {
      qvx::Node& array = qvx::Visible(*limits->second.value);
      EXPECT_EQ(array.items.size(), 2u);
      if (array.items.size() == 2) {
        EXPECT_EQ(ReadKey<Key>(*array.items[0]), lo);
        EXPECT_EQ(ReadKey<Key>(*array.items[1]), hi);
      }
    }
  }
  return any;
}

template <class Key>
Shape<Key> ShapeOf(QVX_Obj root, const char* entries) {
  Shape<Key> shape;
  Key lo{}, hi{};
  Walk(qvx::Visible(qvx::NodeOf(root)), entries, true, 0, shape, lo, hi);
  return shape;
}

// A file of the given objects (numbered from 1) with a table and a trailer
// whose /Root is object 1.
std::string PdfOf(const std::vector<std::string>& objects) {
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<</Size " + std::to_string(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

class TreesTest : public ::testing::Test {
 protected:
  void SetUp() override { QVX_TestReset(); }
};

}  // namespace

TEST_F(TreesTest, ANameTreeGrownPastManySplitsKeepsItsShapeFindsEveryKeyAndSurvivesASave) {
  Doc doc(WithCatalog());
  QVX_NameTree tree = nullptr;
  ASSERT_OK(QVX_NameTreeCreate(doc, "Dests", &tree));
  const int count = 3000;
  std::vector<int> order(count);
  for (int i = 0; i < count; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(7));
  for (int i : order) ASSERT_OK(QVX_NameTreePut(tree, U(KeyOf(i)), L(KeyOf(i)), Number(doc, i)));
  // A key put again keeps its place and takes the new value.
  ASSERT_OK(QVX_NameTreePut(tree, U(KeyOf(17)), L(KeyOf(17)), Number(doc, -17)));

  QVX_Obj root = nullptr;
  ASSERT_OK(QVX_NameTreeGetSDFObj(tree, &root));
  Shape<std::string> shape = ShapeOf<std::string>(root, "Names");
  EXPECT_EQ(shape.keys.size(), static_cast<std::size_t>(count));
  EXPECT_GE(shape.depth, 2u) << "grown past one level of splits";
  for (int i = 0; i < count; ++i) {
    QVX_Obj value = nullptr;
    ASSERT_OK(QVX_NameTreeGetValue(tree, U(KeyOf(i)), L(KeyOf(i)), &value));
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(NumberOf(value), i == 17 ? -17 : i);
  }
  // A key is its bytes: a prefix or the key without its zero byte is another key.
  QVX_Obj absent = reinterpret_cast<QVX_Obj>(1);
  EXPECT_OK(QVX_NameTreeGetValue(tree, U(KeyOf(5)), L(KeyOf(5)) - 1, &absent));
  EXPECT_EQ(absent, nullptr);

  // The iterator walks the keys in order.
  QVX_DictIterator it = nullptr;
  ASSERT_OK(QVX_NameTreeGetIteratorBegin(tree, &it));
  std::vector<std::string> walked;
  for (QVX_Bool more = 0; QVX_DictIteratorHasNext(it, &more) == nullptr && more; QVX_DictIteratorNext(it)) {
    QVX_Obj key = nullptr;
    QVX_DictIteratorKey(it, &key);
    walked.push_back(Bytes(key));
  }
  QVX_DictIteratorDestroy(it);
  EXPECT_EQ(walked, shape.keys);

  // Saved and read again: the same keys and values.
  const std::string dir = ScratchDir("name-tree");
  const std::string saved = SaveBytes(doc, 0, "%PDF-1.7");
  WriteBytes(dir + "/tree.pdf", saved);
  Doc again(OpenBytes(saved));
  ASSERT_TRUE(again.handle);
  QVX_NameTree found = nullptr;
  ASSERT_OK(QVX_NameTreeFind(again, "Dests", &found));
  for (int i = 0; i < count; i += 7) {
    QVX_Obj value = nullptr;
    ASSERT_OK(QVX_NameTreeGetValue(found, U(KeyOf(i)), L(KeyOf(i)), &value));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(NumberOf(value), i == 17 ? -17 : i);
  }
  // qpdf reads the tree the same.
  QPDF qpdf;
  qpdf.processMemoryFile("tree", saved.data(), saved.size());
  QPDFNameTreeObjectHelper helper(qpdf.getRoot().getKey("/Names").getKey("/Dests"), qpdf);
  std::size_t seen = 0;
  for (auto [key, value] : helper) {
    ++seen;
    // qpdf gives keys as UTF-8 text; those of ASCII bytes are the bytes.
    if (std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      EXPECT_TRUE(std::binary_search(shape.keys.begin(), shape.keys.end(), key)) << key;
    }
  }
  EXPECT_EQ(seen, static_cast<std::size_t>(count));

  // Erasing every other key, then all: the tree shrinks back to an empty root.
  for (int i = 0; i < count; i += 2) ASSERT_OK(QVX_NameTreeEraseKey(tree, U(KeyOf(i)), L(KeyOf(i))));
  shape = ShapeOf<std::string>(root, "Names");
  EXPECT_EQ(shape.keys.size(), static_cast<std::size_t>(count / 2));
  for (int i = 1; i < count; i += 2) ASSERT_OK(QVX_NameTreeEraseKey(tree, U(KeyOf(i)), L(KeyOf(i))));
  ASSERT_OK(QVX_NameTreeEraseKey(tree, U(KeyOf(1)), L(KeyOf(1))));  // absent: nothing happens
  shape = ShapeOf<std::string>(root, "Names");
  EXPECT_TRUE(shape.keys.empty());
  EXPECT_EQ(shape.nodes, 1u);
  EXPECT_EQ(Serialised(root), "<</Names []>>");
}

TEST_F(TreesTest, ANumberTreeTakesTheWholeIntegerRangeAndErasesThroughItsIterator) {
  Doc doc(WithCatalog());
  QVX_Obj root = nullptr, out = nullptr;
  QVX_SDFDocCreateIndirectDict(doc, &root);
  QVX_NumberTree tree = nullptr;
  ASSERT_OK(QVX_NumberTreeCreate(root, &tree));
  std::vector<QVX_Int32> keys = {INT32_MIN, -5, 0, 3, INT32_MAX};
  for (int i = 0; i < 500; ++i) keys.push_back(i * 1000003 % 999983 - 400000);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<QVX_Int32> shuffled = keys;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
  for (QVX_Int32 k : shuffled) ASSERT_OK(QVX_NumberTreePut(tree, k, Number(doc, k / 2.0)));
  Shape<long long> shape = ShapeOf<long long>(root, "Nums");
  ASSERT_EQ(shape.keys.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(shape.keys[i], keys[i]);
  for (QVX_Int32 k : keys) {
    QVX_Obj value = nullptr;
    ASSERT_OK(QVX_NumberTreeGetValue(tree, k, &value));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(NumberOf(value), k / 2.0);
  }
  // Erasing through an iterator leaves it on the next key, also across a
  // leaf's end and when its kid goes; an erase by key elsewhere does not move it.
  QVX_DictIterator it = nullptr;
  ASSERT_OK(QVX_NumberTreeGetIterator(tree, keys[1], &it));
  std::size_t next = 1;
  while (next + 1 < keys.size()) {
    ASSERT_OK(QVX_NumberTreeErase(tree, it));
    ++next;
    QVX_Obj key = nullptr;
    ASSERT_OK(QVX_DictIteratorKey(it, &key));
    EXPECT_EQ(NumberOf(key), keys[next]);
    if (next % 3 == 0) {
      ASSERT_OK(QVX_NumberTreeEraseKey(tree, keys[0]));
      ASSERT_OK(QVX_DictIteratorKey(it, &key));
      EXPECT_EQ(NumberOf(key), keys[next]);
    }
  }
  ASSERT_OK(QVX_NumberTreeErase(tree, it));  // the last key
  QVX_Bool more = 1;
  ASSERT_OK(QVX_DictIteratorHasNext(it, &more));
  EXPECT_FALSE(more);
  EXPECT_NE(Message(QVX_NumberTreeErase(tree, it)).find("at the end"), std::string::npos);
  QVX_DictIteratorDestroy(it);
  // An iterator of a dictionary, or of another tree, erases nothing.
  QVX_DictIterator dict_it = nullptr;
  QVX_ObjGetDictIterator(root, &dict_it);
  EXPECT_NE(Message(QVX_NumberTreeErase(tree, dict_it)).find("does not walk"), std::string::npos);
  QVX_DictIteratorDestroy(dict_it);
  QVX_Obj other_root = nullptr;
  QVX_SDFDocCreateIndirectDict(doc, &other_root);
  QVX_ObjPutArray(other_root, "Nums", &out);
  QVX_ObjPushBackNumber(out, 1, &out);
  QVX_NumberTree other = nullptr;
  QVX_NumberTreeCreate(other_root, &other);
  QVX_DictIterator other_it = nullptr;
  QVX_NumberTreeGetIteratorBegin(other, &other_it);
  EXPECT_NE(Message(QVX_NumberTreeErase(tree, other_it)).find("does not walk"), std::string::npos);
  QVX_DictIteratorDestroy(other_it);
}

TEST_F(TreesTest, AnIteratorSurvivesChangesOfItsTreeAndAPutOfANullValueErases) {
  QVX_ObjSet set = nullptr;
  QVX_ObjSetCreate(&set);
  QVX_Obj root = nullptr, value = nullptr;
  QVX_ObjSetCreateDict(set, &root);
  QVX_ObjSetCreateNumber(set, 1, &value);
  QVX_NameTree tree = nullptr;
  ASSERT_OK(QVX_NameTreeCreateFromObj(root, &tree));
  for (int i = 0; i < 100; ++i) ASSERT_OK(QVX_NameTreePut(tree, U(KeyOf(i)), L(KeyOf(i)), value));
  // In an object set the kids are direct dictionaries.
  Shape<std::string> shape = ShapeOf<std::string>(root, "Names");
  ASSERT_EQ(shape.keys.size(), 100u);
  EXPECT_GT(shape.nodes, 1u);
  QVX_DictIterator it = nullptr;
  ASSERT_OK(QVX_NameTreeGetIterator(tree, U(shape.keys[10]), L(shape.keys[10]), &it));
  QVX_DictIterator copy = nullptr;
  ASSERT_OK(QVX_DictIteratorAssign(it, &copy));
  // Keys put before and after it, and the key it stands on erased: it
  // stands on the key after.
  const std::string before = shape.keys[3] + "a", after = shape.keys[11] + "a";
  ASSERT_OK(QVX_NameTreePut(tree, U(before), L(before), value));
  ASSERT_OK(QVX_NameTreePut(tree, U(after), L(after), value));
  QVX_Obj key = nullptr;
  ASSERT_OK(QVX_DictIteratorKey(it, &key));
  EXPECT_EQ(Bytes(key), shape.keys[10]);
  ASSERT_OK(QVX_NameTreeEraseKey(tree, U(shape.keys[10]), L(shape.keys[10])));
  ASSERT_OK(QVX_DictIteratorKey(it, &key));
  EXPECT_EQ(Bytes(key), shape.keys[11]);
  ASSERT_OK(QVX_DictIteratorNext(it));
  ASSERT_OK(QVX_DictIteratorKey(it, &key));
  EXPECT_EQ(Bytes(key), after);
  ASSERT_OK(QVX_DictIteratorKey(copy, &key));  // the copy moved on its own
  EXPECT_EQ(Bytes(key), shape.keys[11]);
  // An iterator at an absent key stands at the end.
  QVX_DictIterator none = nullptr;
  ASSERT_OK(QVX_NameTreeGetIterator(tree, U(std::string("zz")), 2, &none));
  QVX_Bool more = 1;
  QVX_DictIteratorHasNext(none, &more);
  EXPECT_FALSE(more);
  EXPECT_NE(Message(QVX_DictIteratorValue(none, &key)), "<ok>");
  // A null value, as in a dictionary, is no entry.
  QVX_Obj null_value = nullptr, found = nullptr;
  QVX_ObjSetCreateNull(set, &null_value);
  ASSERT_OK(QVX_NameTreePut(tree, U(after), L(after), null_value));
  ASSERT_OK(QVX_NameTreeGetValue(tree, U(after), L(after), &found));
  EXPECT_EQ(found, nullptr);
  for (QVX_DictIterator i : {it, copy, none}) QVX_DictIteratorDestroy(i);
  // Bad keys.
  EXPECT_NE(Message(QVX_NameTreePut(tree, U(after), -1, value)).find("negative"), std::string::npos);
  EXPECT_NE(Message(QVX_NameTreePut(tree, nullptr, 3, value)).find("null"), std::string::npos);
  QVX_ObjSetDestroy(set);
  // The tree went with its set.
  QVX_Bool valid = 0;
  EXPECT_NE(Message(QVX_NameTreeIsValid(tree, &valid)).find("invalid name tree handle"), std::string::npos);
}

TEST_F(TreesTest, TreeHandlesAreOnePerRootAndGoWithTheirRoot) {
  Doc doc(WithCatalog());
  const long long before = QVX_TestLiveHandles("NameTree");
  const long long numbers_before = QVX_TestLiveHandles("NumberTree");
  QVX_NameTree made = nullptr, found = nullptr, copy = nullptr, from_obj = nullptr;
  ASSERT_OK(QVX_NameTreeCreate(doc, "EmbeddedFiles", &made));
  ASSERT_OK(QVX_NameTreeFind(doc, "EmbeddedFiles", &found));
  ASSERT_OK(QVX_NameTreeCopy(made, &copy));
  QVX_Obj root = nullptr;
  ASSERT_OK(QVX_NameTreeGetSDFObj(made, &root));
  ASSERT_OK(QVX_NameTreeCreateFromObj(root, &from_obj));
  EXPECT_EQ(found, made);
  EXPECT_EQ(copy, made);
  EXPECT_EQ(from_obj, made);
  ASSERT_OK(QVX_NameTreeCreate(doc, "EmbeddedFiles", &found));
  EXPECT_EQ(found, made);
  EXPECT_EQ(QVX_TestLiveHandles("NameTree"), before + 1);
  // The same dictionary as a number tree is a tree of another kind.
  QVX_NumberTree numbers = nullptr;
  ASSERT_OK(QVX_NumberTreeCreate(root, &numbers));
  EXPECT_NE(static_cast<void*>(numbers), static_cast<void*>(made));
  QVX_Bool valid = 0;
  EXPECT_NE(Message(QVX_NumberTreeIsValid(reinterpret_cast<QVX_NumberTree>(made), &valid)), "<ok>");
  // The tree that is not there: the null handle.
  QVX_NameTree absent = reinterpret_cast<QVX_NameTree>(1);
  ASSERT_OK(QVX_NameTreeFind(doc, "JavaScript", &absent));
  EXPECT_EQ(absent, nullptr);
  valid = 1;
  ASSERT_OK(QVX_NameTreeIsValid(absent, &valid));
  EXPECT_FALSE(valid);
  ASSERT_OK(QVX_NameTreeCopy(absent, &copy));
  EXPECT_EQ(copy, nullptr);
  QVX_Obj value = nullptr;
  EXPECT_NE(Message(QVX_NameTreeGetValue(absent, U(std::string("a")), 1, &value)).find("null name tree"),
            std::string::npos);
  // Not a dictionary, no catalog.
  QVX_Obj number = Number(doc, 1);
  EXPECT_NE(Message(QVX_NameTreeCreateFromObj(number, &from_obj)).find("must be a dictionary"), std::string::npos);
  Doc bare;
  QVX_SDFDocCreate(&bare.handle);
  EXPECT_NE(Message(QVX_NameTreeCreate(bare, "Dests", &from_obj)).find("no catalog"), std::string::npos);
  // Replacing the root's object ends the tree's handle.
  QVX_Obj names = nullptr, trailer = nullptr, catalog = nullptr, out = nullptr;
  QVX_SDFDocGetTrailer(doc, &trailer);
  QVX_ObjFindObj(trailer, "Root", &catalog);
  QVX_ObjFindObj(catalog, "Names", &names);
  QVX_ObjPutDict(names, "Other", &out);
  QVX_NameTree other = nullptr;
  ASSERT_OK(QVX_NameTreeCreate(doc, "Other", &other));
  ASSERT_OK(QVX_NameTreeIsValid(other, &valid));
  EXPECT_TRUE(valid);
  QVX_ObjPutNumber(names, "Other", 5, &out);
  EXPECT_NE(Message(QVX_NameTreeIsValid(other, &valid)).find("invalid name tree handle"), std::string::npos);
  // A tree outliving its document: every use is an error, none a crash.
  QVX_SDFDocDestroy(doc.handle);
  doc.handle = nullptr;
  EXPECT_NE(Message(QVX_NameTreeIsValid(made, &valid)).find("invalid name tree handle"), std::string::npos);
  EXPECT_NE(Message(QVX_NameTreeCopy(made, &copy)), "<ok>");
  EXPECT_EQ(QVX_TestLiveHandles("NameTree"), before);
  EXPECT_EQ(QVX_TestLiveHandles("NumberTree"), numbers_before);
}

TEST_F(TreesTest, MalformedTreesOfFilesAreFoundThroughAndCyclesAreErrors) {
  // Kids with wrong and missing limits, an unsorted leaf, a kid shared by
  // two parents, a node holding both entries and kids, keys as names.
  const std::string file = PdfOf({
      "<</Type/Catalog/Names<</Dests 2 0 R>>/PageLabels 7 0 R/Loop 9 0 R>>",
      "<</Kids[3 0 R 4 0 R 5 0 R 5 0 R]>>",
      "<</Limits[(a)(b)]/Names[(m)1(c)2(a)3]>>",
      "<</Names[(x)4(w)5]>>",
      "<</Limits[(q)(r)]/Names[/p 6]/Kids[6 0 R]>>",
      "<</Limits[(zz)(zz)]/Names[(e)7(f)8]>>",
      "<</Nums[5 1 1 2]/Kids[8 0 R]>>",
      "<</Limits[9 9]/Nums[-3 3]>>",
      "<</Kids[10 0 R]>>",
      "<</Limits[(a)(z)]/Kids[9 0 R]>>",
  });
  Doc doc(OpenBytes(file));
  ASSERT_TRUE(doc.handle);
  QVX_NameTree dests = nullptr;
  ASSERT_OK(QVX_NameTreeFind(doc, "Dests", &dests));
  const std::map<std::string, double> expected = {{"m", 1}, {"c", 2}, {"a", 3}, {"x", 4},
                                                  {"w", 5}, {"p", 6}, {"e", 7}, {"f", 8}};
  for (const auto& [key, number] : expected) {
    QVX_Obj value = nullptr;
    ASSERT_OK(QVX_NameTreeGetValue(dests, U(key), L(key), &value));
    ASSERT_NE(value, nullptr) << key;
    EXPECT_EQ(NumberOf(value), number);
  }
  // The iterator walks every entry once, in the file's order.
  QVX_DictIterator it = nullptr;
  ASSERT_OK(QVX_NameTreeGetIteratorBegin(dests, &it));
  std::string order;
  for (QVX_Bool more = 0; QVX_DictIteratorHasNext(it, &more) == nullptr && more; QVX_DictIteratorNext(it)) {
    QVX_Obj key = nullptr;
    QVX_DictIteratorKey(it, &key);
    QVX_Bool is_name = 0;
    QVX_ObjIsName(key, &is_name);
    if (is_name) {
      const char* name = nullptr;
      QVX_ObjGetName(key, &name);
      order += name;
    } else {
      order += Bytes(key);
    }
  }
  QVX_DictIteratorDestroy(it);
  EXPECT_EQ(order, "mcaxwpef");
  // A put into such a tree replaces the key where it is and mends the
  // limits on the way it takes.
  ASSERT_OK(QVX_NameTreePut(dests, U(std::string("f")), 1, Number(doc, 80)));
  ASSERT_OK(QVX_NameTreePut(dests, U(std::string("b")), 1, Number(doc, 9)));
  QVX_Obj value = nullptr;
  ASSERT_OK(QVX_NameTreeGetValue(dests, U(std::string("f")), 1, &value));
  EXPECT_EQ(NumberOf(value), 80);
  ASSERT_OK(QVX_NameTreeGetValue(dests, U(std::string("b")), 1, &value));
  EXPECT_EQ(NumberOf(value), 9);

  QVX_Obj root = nullptr;
  QVX_SDFDocGetObj(doc, 7, &root);
  QVX_NumberTree labels = nullptr;
  ASSERT_OK(QVX_NumberTreeCreate(root, &labels));
  for (auto [key, number] : {std::pair{5, 1.0}, {1, 2.0}, {-3, 3.0}}) {
    ASSERT_OK(QVX_NumberTreeGetValue(labels, key, &value));
    ASSERT_NE(value, nullptr) << key;
    EXPECT_EQ(NumberOf(value), number);
  }

  // A /Kids cycle: every call on the tree is an error, none hangs.
  QVX_SDFDocGetObj(doc, 9, &root);
  QVX_NameTree loop = nullptr;
  ASSERT_OK(QVX_NameTreeCreateFromObj(root, &loop));
  EXPECT_NE(Message(QVX_NameTreeGetValue(loop, U(std::string("q")), 1, &value)).find("cycle"), std::string::npos);
  EXPECT_NE(Message(QVX_NameTreePut(loop, U(std::string("q")), 1, Number(doc, 1))).find("cycle"),
            std::string::npos);
  EXPECT_NE(Message(QVX_NameTreeEraseKey(loop, U(std::string("q")), 1)).find("cycle"), std::string::npos);
  EXPECT_NE(Message(QVX_NameTreeGetIteratorBegin(loop, &it)).find("cycle"), std::string::npos);
  EXPECT_NE(Message(QVX_NameTreeGetIterator(loop, U(std::string("q")), 1, &it)).find("cycle"), std::string::npos);
}

TEST_F(TreesTest, TheTreesOfRealFilesReadAsQpdfReadsThem) {
  if (CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  std::size_t trees = 0;
  for (const std::string& name : CorpusFiles()) {
    const std::string bytes = ReadBytes(name);
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    try {
      qpdf.processMemoryFile(name.c_str(), bytes.data(), bytes.size());
    } catch (const std::exception&) {
      continue;
    }
    Doc doc(OpenBytes(bytes));
    if (!doc.handle) continue;
    SCOPED_TRACE(name);
    QPDFObjectHandle catalog;
    try {
      catalog = qpdf.getRoot();
    } catch (const std::exception&) {
      continue;
    }
    if (catalog.getKey("/Names").isDictionary()) {
      for (const std::string& key : catalog.getKey("/Names").getKeys()) {
        QPDFObjectHandle tree_root = catalog.getKey("/Names").getKey(key);
        if (!tree_root.isDictionary()) continue;
        ++trees;
        QVX_NameTree tree = nullptr;
        ASSERT_OK(QVX_NameTreeFind(doc, key.substr(1).c_str(), &tree));
        // qpdf gives the keys as text; ours are the bytes, read as text here.
        std::map<std::string, int> theirs, ours;
        for (auto [k, v] : QPDFNameTreeObjectHelper(tree_root, qpdf)) theirs[k] = v.isIndirect() ? v.getObjectID() : 0;
        QVX_DictIterator it = nullptr;
        ASSERT_OK(QVX_NameTreeGetIteratorBegin(tree, &it));
        for (QVX_Bool more = 0; QVX_DictIteratorHasNext(it, &more) == nullptr && more; QVX_DictIteratorNext(it)) {
          QVX_Obj key = nullptr, value = nullptr, looked_up = nullptr;
          QVX_DictIteratorKey(it, &key);
          QVX_DictIteratorValue(it, &value);
          const std::string raw = Bytes(key);
          ASSERT_OK(QVX_NameTreeGetValue(tree, U(raw), L(raw), &looked_up));
          EXPECT_EQ(looked_up, value);
          QVX_UString text = nullptr;
          QVX_ObjGetAsPDFText(key, &text);
          int size = 0;
          QVX_UStringConvertToUtf8(text, nullptr, 0, 0, &size);
          std::string utf8(static_cast<std::size_t>(size), '\0');
          QVX_UStringConvertToUtf8(text, utf8.data(), size, 0, &size);
          QVX_UStringDestroy(text);
          QVX_Bool indirect = 0;
          QVX_ObjIsIndirect(value, &indirect);
          QVX_UInt32 number = 0;
          if (indirect) QVX_ObjGetObjNum(value, &number);
          ours[utf8] = static_cast<int>(number);
        }
        QVX_DictIteratorDestroy(it);
        EXPECT_EQ(ours, theirs);
      }
    }
    if (catalog.getKey("/PageLabels").isDictionary()) {
      ++trees;
      QVX_Obj trailer = nullptr, root = nullptr, labels = nullptr;
      QVX_SDFDocGetTrailer(doc, &trailer);
      QVX_ObjFindObj(trailer, "Root", &root);
      QVX_ObjFindObj(root, "PageLabels", &labels);
      QVX_NumberTree tree = nullptr;
      ASSERT_OK(QVX_NumberTreeCreate(labels, &tree));
      QPDFNumberTreeObjectHelper helper(catalog.getKey("/PageLabels"), qpdf);
      std::size_t count = 0;
      for (auto [k, v] : helper) {
        ++count;
        QVX_Obj value = nullptr;
        ASSERT_OK(QVX_NumberTreeGetValue(tree, static_cast<QVX_Int32>(k), &value));
        EXPECT_NE(value, nullptr) << k;
      }
      QVX_DictIterator it = nullptr;
      ASSERT_OK(QVX_NumberTreeGetIteratorBegin(tree, &it));
      std::size_t walked = 0;
      for (QVX_Bool more = 0; QVX_DictIteratorHasNext(it, &more) == nullptr && more; QVX_DictIteratorNext(it)) ++walked;
      QVX_DictIteratorDestroy(it);
      EXPECT_EQ(walked, count);
    }
  }
  EXPECT_GE(trees, 3u);
}
