// The object model through the flat interface: kinds and values, arrays,
// dictionaries and their iterators, object sets and the life of handles.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using coretest::Message;

// Exercises the object model through its flat interface, where a call returns an error or null and
// hands its result out through a pointer. The fixture makes one object set per test; objects
// created in it or stored in its containers belong to it and go when it is destroyed, while
// iterators have handles of their own that the test must destroy. Many checks concern handles:
// which survive an edit, which die with their object, and how many are live. OK stops the test at
// a failed call, whereas the helper functions record the failure and go on.
#define OK(call) ASSERT_EQ(Message(call), "<ok>")

class ObjModelTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // If this fails, gtest skips the test body but still runs TearDown, which then passes a null
    // set; destroying that is not an error.
    OK(QVX_ObjSetCreate(&set));
  }
  void TearDown() override {
    // A plain expectation instead of OK, because OK would return on failure and skip the base
    // class's TearDown.
    EXPECT_EQ(Message(QVX_ObjSetDestroy(set)), "<ok>");
    CoreTest::TearDown();
  }

  // The makers return a value, so they cannot use OK, whose assertion returns without one. After a
  // failure they give back the null handle.
  QVX_Obj Dict() {
    QVX_Obj d = nullptr;
    EXPECT_EQ(Message(QVX_ObjSetCreateDict(set, &d)), "<ok>");
    return d;
  }
  QVX_Obj Array() {
    QVX_Obj a = nullptr;
    EXPECT_EQ(Message(QVX_ObjSetCreateArray(set, &a)), "<ok>");
    return a;
  }
  QVX_Obj Number(double value) {
    QVX_Obj n = nullptr;
    EXPECT_EQ(Message(QVX_ObjSetCreateNumber(set, value, &n)), "<ok>");
    return n;
  }

  QVX_ObjSet set = nullptr;
};

double NumberOf(QVX_Obj obj) {
  // Starts at -1 so that a call that fails without writing does not pass for a read of 0.
  double value = -1;
  EXPECT_EQ(Message(QVX_ObjGetNumber(obj, &value)), "<ok>");
  return value;
}

std::string BytesOf(QVX_Obj obj) {
  QVX_Size size = 0;
  const QVX_UChar* bytes = nullptr;
  EXPECT_EQ(Message(QVX_ObjSize(obj, &size)), "<ok>");
  EXPECT_EQ(Message(QVX_ObjGetBuffer(obj, &bytes)), "<ok>");
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : "<none>";
}

std::string NameOf(QVX_Obj obj) {
  const char* name = nullptr;
  EXPECT_EQ(Message(QVX_ObjGetName(obj, &name)), "<ok>");
  return name ? name : "<none>";
}

QVX_Size SizeOf(QVX_Obj obj) {
  QVX_Size size = 0;
  EXPECT_EQ(Message(QVX_ObjSize(obj, &size)), "<ok>");
  return size;
}

// The keys of a dictionary in iteration order, with their numbers' values.
std::string Walk(QVX_Obj dict) {
  QVX_DictIterator it = nullptr;
  EXPECT_EQ(Message(QVX_ObjGetDictIterator(dict, &it)), "<ok>");
  std::string out;
  for (;;) {
    QVX_Bool more = 0;
    // Asked before each step, since reading a key or advancing at the end is an error.
    EXPECT_EQ(Message(QVX_DictIteratorHasNext(it, &more)), "<ok>");
    if (!more) break;
    QVX_Obj key = nullptr, value = nullptr;
    // Asking for a key gives it a handle, so a walk can raise the live "Obj" count; take a
    // baseline after the walk, not before.
    EXPECT_EQ(Message(QVX_DictIteratorKey(it, &key)), "<ok>");
    // The value is fetched only to see that it can be; the result lists names alone, such as
    // "a;b;".
    EXPECT_EQ(Message(QVX_DictIteratorValue(it, &value)), "<ok>");
    out += NameOf(key) + ";";
    EXPECT_EQ(Message(QVX_DictIteratorNext(it)), "<ok>");
  }
  EXPECT_EQ(Message(QVX_DictIteratorDestroy(it)), "<ok>");
  return out;
}

TEST_F(ObjModelTest, EachKindAnswersOnlyItsOwnQuestion) {
  using Question = QVX_exception_ (*)(QVX_Obj, QVX_Bool*);
  // The order has to follow the numbering of QVX_ObjType, because the loop below expects a yes
  // exactly where the index equals the type.
  const Question questions[] = {QVX_ObjIsNull, QVX_ObjIsBool,  QVX_ObjIsNumber, QVX_ObjIsName,
                                QVX_ObjIsString, QVX_ObjIsDict, QVX_ObjIsArray, QVX_ObjIsStream};
  // Declared outside the table because the string case uses it by reference when its maker runs.
  coretest::String text = coretest::String::Utf8("t");
  struct Case {
    std::function<QVX_exception_(QVX_Obj*)> make;
    QVX_ObjType type;
    bool container;
  } cases[] = {
      {[&](QVX_Obj* o) { return QVX_ObjSetCreateNull(set, o); }, e_qvx_null, false},
      {[&](QVX_Obj* o) { return QVX_ObjSetCreateBool(set, 1, o); }, e_qvx_bool, false},
      {[&](QVX_Obj* o) { return QVX_ObjSetCreateNumber(set, 2.5, o); }, e_qvx_number, false},
      {[&](QVX_Obj* o) { return QVX_ObjSetCreateName(set, "N", o); }, e_qvx_name, false},
      {[&](QVX_Obj* o) { return QVX_ObjSetCreateString(set, text.get(), o); }, e_qvx_string, false},
      {[&](QVX_Obj* o) { return QVX_ObjSetCreateDict(set, o); }, e_qvx_dict, true},
      {[&](QVX_Obj* o) { return QVX_ObjSetCreateArray(set, o); }, e_qvx_array, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    QVX_Obj obj = nullptr;
    OK(c.make(&obj));
    ASSERT_NE(obj, nullptr);
    // Starts as a kind that none of the cases makes, so a call that leaves it unwritten is
    // noticed.
    QVX_ObjType type = e_qvx_stream;
    OK(QVX_ObjGetType(obj, &type));
    EXPECT_EQ(type, c.type);
    for (int q = 0; q < 8; ++q) {
      // Neither 0 nor 1, so an answer that was never written fails the comparison.
      QVX_Bool answer = 2;
      OK(questions[q](obj, &answer));
      EXPECT_EQ(answer, q == c.type ? 1 : 0) << "question " << q;
    }
    QVX_Bool container = 2, indirect = 2;
    OK(QVX_ObjIsContainer(obj, &container));
    OK(QVX_ObjIsIndirect(obj, &indirect));
    EXPECT_EQ(container, c.container ? 1 : 0);
    EXPECT_EQ(indirect, 0);
  }
}

TEST_F(ObjModelTest, ScalarsAreReadAndChangedByTheirOwnKindOnly) {
  QVX_Obj b = nullptr, n = nullptr, name = nullptr, s = nullptr;
  coretest::String empty = coretest::String::Utf8("");
  OK(QVX_ObjSetCreateBool(set, 0, &b));
  OK(QVX_ObjSetCreateNumber(set, 1.5, &n));
  OK(QVX_ObjSetCreateName(set, "Type", &name));
  OK(QVX_ObjSetCreateString(set, empty.get(), &s));

  // Any nonzero value counts as true and is read back as 1.
  OK(QVX_ObjSetBool(b, 7));
  QVX_Bool flag = 0;
  OK(QVX_ObjGetBool(b, &flag));
  EXPECT_EQ(flag, 1);
  OK(QVX_ObjSetNumber(n, -3.25));
  EXPECT_EQ(NumberOf(n), -3.25);
  OK(QVX_ObjSetName(name, "Page"));
  EXPECT_EQ(NameOf(name), "Page");
  EXPECT_EQ(BytesOf(s), "");
  // The count decides the length: both zero bytes, the last one included, stay part of the string.
  OK(QVX_ObjSetString(s, reinterpret_cast<const QVX_UChar*>("a\0b\0"), 4));
  EXPECT_EQ(BytesOf(s), std::string("a\0b\0", 4));

  // The calls run in order while the table is being filled, and the messages are compared only
  // later, so an error has to keep its text while further calls fail.
  struct Case {
    QVX_exception_ error;
    const char* message;
  } cases[] = {
      {QVX_ObjSetBool(n, 1), "QVX_ObjSetBool: object is not a boolean"},
      {QVX_ObjGetBool(n, &flag), "QVX_ObjGetBool: object is not a boolean"},
      {QVX_ObjSetNumber(b, 1), "QVX_ObjSetNumber: object is not a number"},
      {QVX_ObjSetName(s, "X"), "QVX_ObjSetName: object is not a name"},
      {QVX_ObjSetName(name, nullptr), "QVX_ObjSetName: null name"},
      {QVX_ObjSetString(name, reinterpret_cast<const QVX_UChar*>("x"), 1), "QVX_ObjSetString: object is not a string"},
      {QVX_ObjSetString(s, nullptr, 3), "QVX_ObjSetString: null string"},
      {QVX_ObjSize(b, nullptr), "QVX_ObjSize: null result pointer"},
      {QVX_ObjGetObjNum(n, nullptr), "QVX_ObjGetObjNum: null result pointer"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.error), c.message);
  QVX_Size size = 0;
  // The same object as in the table, now with a place for the result. The null pointer was
  // reported before the kind was looked at; only here does the kind decide.
  EXPECT_EQ(Message(QVX_ObjSize(b, &size)), "QVX_ObjSize: object has no size (not a string, array or dictionary)");
  // The failed calls changed nothing.
  EXPECT_EQ(NameOf(name), "Page");
  EXPECT_EQ(BytesOf(s), std::string("a\0b\0", 4));
}

TEST_F(ObjModelTest, DirectObjectsHaveNoPlaceInATable) {
  QVX_Obj n = Number(1);
  QVX_UInt32 num = 9;
  QVX_UInt16 gen = 9;
  QVX_Size offset = 9;
  EXPECT_EQ(Message(QVX_ObjGetObjNum(n, &num)), "QVX_ObjGetObjNum: object is not indirect");
  EXPECT_EQ(Message(QVX_ObjGetGenNum(n, &gen)), "QVX_ObjGetGenNum: object is not indirect");
  EXPECT_EQ(Message(QVX_ObjGetOffset(n, &offset)), "QVX_ObjGetOffset: object is not indirect");
  // Setting a mark is refused like the three questions above, whereas the questions below have a
  // sensible answer for a direct object: not free, not marked, and loaded.
  EXPECT_EQ(Message(QVX_ObjSetMark(n, 1)), "QVX_ObjSetMark: object is not indirect");
  QVX_Bool is_free = 2, marked = 2, loaded = 2;
  OK(QVX_ObjIsFree(n, &is_free));
  OK(QVX_ObjIsMarked(n, &marked));
  OK(QVX_ObjIsLoaded(n, &loaded));
  EXPECT_EQ(is_free, 0);
  EXPECT_EQ(marked, 0);
  EXPECT_EQ(loaded, 1);
}

TEST_F(ObjModelTest, TextsAreStoredAsPdfTextStrings) {
  struct Case {
    const char* utf8;
    // Plain ASCII is kept byte for byte. Other text becomes UTF-16 with the high byte first,
    // behind the mark FE FF: "café" takes 2 + 4 * 2 = 10 bytes, and U+1F600 becomes the surrogate
    // pair D83D DE00.
    std::string stored;
  } cases[] = {
      {"Plain text\n", "Plain text\n"},
      {"caf\xC3\xA9", std::string("\xFE\xFF\0c\0a\0f\0\xE9", 10)},
      {"\xF0\x9F\x98\x80", std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6)},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    coretest::String text = coretest::String::Utf8(c.utf8);
    QVX_Obj s = nullptr;
    OK(QVX_ObjSetCreateString(set, text.get(), &s));
    EXPECT_EQ(BytesOf(s), c.stored);
    coretest::String back;
    OK(QVX_ObjGetAsPDFText(s, back.out()));
    // Whatever the stored form, reading the object as text must give back the UTF-8 it was made
    // from.
    EXPECT_EQ(coretest::Utf8Of(back.get()), c.utf8);
    // Into an existing string too, and through SetUString.
    coretest::String again = coretest::String::Utf8("old");
    // Sets the same text on an object that already holds a value. `again` begins as "old", so a
    // read that wrote nothing would show.
    OK(QVX_ObjSetUString(s, text.get()));
    OK(QVX_ObjGetAsPDFText(s, again.out()));
    EXPECT_EQ(coretest::Utf8Of(again.get()), c.utf8);
  }
}

TEST_F(ObjModelTest, EqualityIsIdentityForContainersAndValueForScalars) {
  QVX_Obj d1 = Dict(), d2 = Dict(), n1 = Number(2), n2 = Number(2), n3 = Number(3);
  QVX_Obj a = nullptr, b = nullptr;
  OK(QVX_ObjSetCreateName(set, "A", &a));
  OK(QVX_ObjSetCreateName(set, "A", &b));
  struct Case {
    QVX_Obj x, y;
    // Two empty dictionaries are unequal since they are different objects, while two names "A" are
    // equal. A name compared with a number is a plain no, not an error.
    QVX_Bool equal;
  } cases[] = {{d1, d1, 1}, {d1, d2, 0}, {n1, n2, 1}, {n1, n3, 0}, {a, b, 1}, {a, n1, 0}};
  for (const Case& c : cases) {
    QVX_Bool equal = 2;
    OK(QVX_ObjIsEqual(c.x, c.y, &equal));
    EXPECT_EQ(equal, c.equal);
  }
}

TEST_F(ObjModelTest, NullAndBadHandlesAreErrorsButTheNullHandleIsTheNullObject) {
  QVX_Bool answer = 0;
  OK(QVX_ObjIsNull(nullptr, &answer));
  EXPECT_EQ(answer, 1);
  // A value that no call has handed out. It must be refused by lookup, not followed as a pointer.
  const QVX_Obj garbage = coretest::Forge<QVX_Obj>(0x1234);
  // A live handle, but of a set. Handles are looked up by kind, so it is as invalid for an object
  // call as a made-up one.
  const QVX_Obj wrong_kind = reinterpret_cast<QVX_Obj>(set);
  double value = 0;
  // The null handle answers the question whether it is null, but a typed getter refuses it.
  EXPECT_EQ(Message(QVX_ObjGetNumber(nullptr, &value)), "QVX_ObjGetNumber: null object");
  EXPECT_EQ(Message(QVX_ObjIsNull(garbage, &answer)), "QVX_ObjIsNull: invalid object handle");
  // Both the handle and the result pointer are bad here, and the pointer is reported. With a
  // proper pointer the handle's own error appears below.
  EXPECT_EQ(Message(QVX_ObjGetType(wrong_kind, nullptr)), "QVX_ObjGetType: null result pointer");
  QVX_ObjType type;
  EXPECT_EQ(Message(QVX_ObjGetType(wrong_kind, &type)), "QVX_ObjGetType: invalid object handle");
  QVX_Obj out = nullptr;
  EXPECT_EQ(Message(QVX_ObjPushBackNull(nullptr, &out)), "QVX_ObjPushBackNull: null object");
  EXPECT_EQ(Message(QVX_ObjSetCreateDict(nullptr, &out)), "QVX_ObjSetCreateDict: null object set");
  EXPECT_EQ(Message(QVX_ObjSetDestroy(coretest::Forge<QVX_ObjSet>(77))), "QVX_ObjSetDestroy: invalid object set handle");
  // Destroying nothing is allowed, unlike destroying a set handle that is not valid.
  OK(QVX_ObjSetDestroy(nullptr));
}

// ---- Arrays ----

TEST_F(ObjModelTest, ArrayPositionsInsertPushAndErase) {
  QVX_Obj a = Array(), e = nullptr;
  OK(QVX_ObjPushBackNumber(a, 1, &e));
  OK(QVX_ObjPushBackNumber(a, 3, &e));
  OK(QVX_ObjInsertNumber(a, 1, 2, &e));   // in the middle
  OK(QVX_ObjInsertNumber(a, 0, 0, &e));   // at the front
  OK(QVX_ObjInsertNumber(a, 4, 4, &e));   // at the size: appends
  ASSERT_EQ(SizeOf(a), 5u);
  // The steps give 1 3, then 1 2 3, then 0 1 2 3, then 0 1 2 3 4, so each position must hold its
  // own index.
  for (QVX_Size i = 0; i < 5; ++i) {
    OK(QVX_ObjGetAt(a, i, &e));
    EXPECT_EQ(NumberOf(e), static_cast<double>(i));
  }
  OK(QVX_ObjEraseAt(a, 2));
  // Later elements move down by one: after 2 is erased, position 2 holds 3.
  OK(QVX_ObjGetAt(a, 2, &e));
  EXPECT_EQ(NumberOf(e), 3);
  EXPECT_EQ(SizeOf(a), 4u);

  // With four elements left, reading or erasing at 4 is refused, while inserting is refused only
  // from 5 on, since 4 would append. The largest possible position must be refused as it stands
  // and not wrap around.
  struct Case {
    QVX_exception_ error;
    const char* message;
  } cases[] = {
      {QVX_ObjGetAt(a, 4, &e), "QVX_ObjGetAt: position 4 is out of range (size 4)"},
      {QVX_ObjGetAt(a, ~QVX_Size{0}, &e), "QVX_ObjGetAt: position 18446744073709551615 is out of range (size 4)"},
      {QVX_ObjInsertNull(a, 5, &e), "QVX_ObjInsertNull: position 5 is past the end of the array (size 4)"},
      {QVX_ObjEraseAt(a, 4), "QVX_ObjEraseAt: position 4 is out of range (size 4)"},
      {QVX_ObjPushBackName(a, nullptr, &e), "QVX_ObjPushBackName: null name"},
      {QVX_ObjPushBackMatrix(a, nullptr, &e), "QVX_ObjPushBackMatrix: null matrix"},
      {QVX_ObjPushBackNull(Dict(), &e), "QVX_ObjPushBackNull: object is not an array"},
      {QVX_ObjInsertStringWithSize(a, 0, "abc", -1, &e), "QVX_ObjInsertStringWithSize: negative count -1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.error), c.message);
  // None of the refused calls above added or removed an element.
  EXPECT_EQ(SizeOf(a), 4u);
}

TEST_F(ObjModelTest, EveryElementFormMakesItsValue) {
  QVX_Obj a = Array(), e = nullptr;
  coretest::String text = coretest::String::Utf8("hi");
  const QVX_Matrix2D m{1, 2, 3, 4, 5, 6};
  OK(QVX_ObjPushBackName(a, "N", &e));
  EXPECT_EQ(NameOf(e), "N");
  OK(QVX_ObjPushBackString(a, "ab\0cd", &e));
  EXPECT_EQ(BytesOf(e), "ab");
  // The same bytes twice: the form without a count stops at the zero and keeps "ab", the form with
  // one keeps all five.
  OK(QVX_ObjPushBackStringWithSize(a, "ab\0cd", 5, &e));
  EXPECT_EQ(BytesOf(e), std::string("ab\0cd", 5));
  OK(QVX_ObjPushBackText(a, text.get(), &e));
  EXPECT_EQ(BytesOf(e), "hi");
  OK(QVX_ObjPushBackBool(a, 1, &e));
  QVX_Bool flag = 0;
  OK(QVX_ObjGetBool(e, &flag));
  EXPECT_EQ(flag, 1);
  OK(QVX_ObjPushBackNull(a, &e));
  OK(QVX_ObjIsNull(e, &flag));
  EXPECT_EQ(flag, 1);
  OK(QVX_ObjPushBackRect(a, 1, 2, 3, 4, &e));
  // A rectangle is no kind of its own but an array of four numbers, which is why a rectangle
  // structure can be attached to it below.
  ASSERT_EQ(SizeOf(e), 4u);
  QVX_rect r{};
  OK(QVX_RectAttach(&r, e));
  EXPECT_EQ(r.x1, 1);
  EXPECT_EQ(r.y2, 4);
  // Inserted at the front, so the elements made before move up by one. The matrix becomes an array
  // of six numbers in the order of its fields.
  OK(QVX_ObjInsertMatrix(a, 0, &m, &e));
  ASSERT_EQ(SizeOf(e), 6u);
  QVX_Obj v = nullptr;
  for (QVX_Size i = 0; i < 6; ++i) {
    OK(QVX_ObjGetAt(e, i, &v));
    EXPECT_EQ(NumberOf(v), static_cast<double>(i + 1));
  }
  // Name, two strings, text, boolean, null, rectangle and matrix: each call added a single
  // element, and the numbers inside the nested arrays do not count.
  EXPECT_EQ(SizeOf(a), 8u);
}

TEST_F(ObjModelTest, StoringAnObjectStoresADeepCopy) {
  QVX_Obj a = Array(), inner = nullptr, e = nullptr;
  OK(QVX_ObjPushBackNumber(a, 1, &e));
  OK(QVX_ObjPushBackArray(a, &inner));
  OK(QVX_ObjPushBackNumber(inner, 2, &e));

  // An array takes a copy of itself: no cycle, and the copy is a snapshot.
  QVX_Obj copy = nullptr;
  OK(QVX_ObjPushBack(a, a, &copy));
  EXPECT_NE(copy, a);
  // The copy was taken before the append: it holds the two elements from then, while the array
  // itself now has three.
  EXPECT_EQ(SizeOf(a), 3u);
  EXPECT_EQ(SizeOf(copy), 2u);
  OK(QVX_ObjGetAt(copy, 1, &e));
  EXPECT_NE(e, inner);
  // The handle goes in by value and the result overwrites the variable, so `e` steps from the
  // copied inner array to its number.
  OK(QVX_ObjGetAt(e, 0, &e));
  OK(QVX_ObjSetNumber(e, 20));
  OK(QVX_ObjGetAt(inner, 0, &e));
  EXPECT_EQ(NumberOf(e), 2);  // the original is untouched

  // A dictionary put into itself, and an object of another set.
  QVX_Obj d = Dict();
  OK(QVX_ObjPutNumber(d, "K", 7, &e));
  // The copy holds only "K", as "Self" did not exist yet when it was taken; hence the sizes 2 and
  // 1.
  OK(QVX_ObjPut(d, "Self", d, &copy));
  EXPECT_EQ(SizeOf(d), 2u);
  EXPECT_EQ(SizeOf(copy), 1u);
  QVX_ObjSet other = nullptr;
  OK(QVX_ObjSetCreate(&other));
  QVX_Obj foreign = nullptr;
  OK(QVX_ObjSetCreateArray(other, &foreign));
  OK(QVX_ObjPushBackNumber(foreign, 9, &e));
  OK(QVX_ObjPut(d, "F", foreign, &copy));
  OK(QVX_ObjSetDestroy(other));  // the copy lives in our set
  OK(QVX_ObjGetAt(copy, 0, &e));
  EXPECT_EQ(NumberOf(e), 9);
  // The original went with its set, which shows that `copy` above was read from storage of its
  // own.
  EXPECT_EQ(Message(QVX_ObjGetAt(foreign, 0, &e)), "QVX_ObjGetAt: invalid object handle");
}

TEST_F(ObjModelTest, ErasedAndReplacedValuesTakeTheirHandlesAlong) {
  QVX_Obj d = Dict(), sub = nullptr, deep = nullptr, kept = nullptr, e = nullptr;
  OK(QVX_ObjPutDict(d, "Sub", &sub));
  OK(QVX_ObjPutArray(sub, "Deep", &deep));
  OK(QVX_ObjPushBackNumber(deep, 1, &e));
  OK(QVX_ObjPutNumber(d, "Kept", 1, &kept));
  // Counted with the whole subtree published, so the next check can tell what the replacement
  // frees.
  const long long live = QVX_TestLiveHandles("Obj");

  OK(QVX_ObjPutBool(d, "Sub", 1, &e));  // replaces the dictionary
  QVX_Bool answer = 0;
  for (QVX_Obj gone : {sub, deep}) EXPECT_EQ(Message(QVX_ObjIsNull(gone, &answer)), "QVX_ObjIsNull: invalid object handle");
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live - 3 + 1);  // sub, deep, its number; the new bool
  // A neighbouring entry is not touched by the replacement, so its handle still works.
  OK(QVX_ObjIsNull(kept, &answer));

  QVX_Obj a = Array(), first = nullptr, second = nullptr;
  OK(QVX_ObjPushBackNumber(a, 1, &first));
  OK(QVX_ObjPushBackNumber(a, 2, &second));
  // The second element moves from position 1 to 0; a handle names the object and not the place.
  OK(QVX_ObjEraseAt(a, 0));
  EXPECT_EQ(Message(QVX_ObjIsNull(first, &answer)), "QVX_ObjIsNull: invalid object handle");
  OK(QVX_ObjGetAt(a, 0, &e));
  EXPECT_EQ(e, second);  // the survivor keeps its handle
}

// ---- Dictionaries ----

TEST_F(ObjModelTest, DictionaryPutFindGetEraseRename) {
  QVX_Obj d = Dict(), v = nullptr, found = nullptr;
  OK(QVX_ObjPutNumber(d, "b", 2, &v));
  OK(QVX_ObjPutName(d, "a", "Name", &v));
  OK(QVX_ObjPutString(d, "c", "str", &v));
  OK(QVX_ObjPutStringWithSize(d, "z", "x\0y", 3, &v));
  OK(QVX_ObjPutRect(d, "R", 0, 0, 10, 20, &v));
  EXPECT_EQ(Walk(d), "R;a;b;c;z;");  // byte order: upper case first
  OK(QVX_ObjFindObj(d, "z", &found));
  EXPECT_EQ(BytesOf(found), std::string("x\0y", 3));
  OK(QVX_ObjFindObj(d, "z", &v));
  EXPECT_EQ(v, found);  // one handle per object however often it is looked up
  // Looking a value up again must return its existing handle, so ten more lookups leave the count
  // unchanged.
  const long long live = QVX_TestLiveHandles("Obj");
  for (int i = 0; i < 10; ++i) OK(QVX_ObjFindObj(d, "z", &v));
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live);

  OK(QVX_ObjPutNumber(d, "b", 5, &v));  // replaces
  // Still five entries, because putting under an existing key replaces its value.
  EXPECT_EQ(SizeOf(d), 5u);
  OK(QVX_ObjFindObj(d, "b", &v));
  EXPECT_EQ(NumberOf(v), 5);

  QVX_Bool renamed = 2;
  OK(QVX_ObjRename(d, "b", "bb", &renamed));
  EXPECT_EQ(renamed, 1);
  QVX_Obj after = nullptr;
  OK(QVX_ObjFindObj(d, "bb", &after));
  EXPECT_EQ(after, v);  // the value moved with its handle
  struct Refusal {
    const char* from;
    const char* to;
  } refusals[] = {{"missing", "x"}, {"a", "c"}};
  for (const Refusal& r : refusals) {
    OK(QVX_ObjRename(d, r.from, r.to, &renamed));
    EXPECT_EQ(renamed, 0) << r.from << " -> " << r.to;
  }
  EXPECT_EQ(Walk(d), "R;a;bb;c;z;");

  OK(QVX_ObjEraseFromKey(d, "a"));
  OK(QVX_ObjEraseFromKey(d, "a"));  // already gone: nothing to do
  OK(QVX_ObjPutNull(d, "c"));       // a null value removes the key
  QVX_Obj null_obj = nullptr;
  OK(QVX_ObjSetCreateNull(set, &null_obj));
  // The null object removes the entry and no value is handed back. A null handle in its place is
  // an error, as the table further down shows.
  OK(QVX_ObjPut(d, "z", null_obj, &v));
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(Walk(d), "R;bb;");

  // An absent key: FindObj gives the null handle, which is the null object;
  // Find gives an iterator at the end; Get refuses.
  OK(QVX_ObjFindObj(d, "nothing", &v));
  EXPECT_EQ(v, nullptr);
  QVX_Bool is_null = 0;
  OK(QVX_ObjIsNull(v, &is_null));
  EXPECT_EQ(is_null, 1);
  QVX_DictIterator it = nullptr;
  OK(QVX_ObjFind(d, "nothing", &it));
  QVX_Bool more = 1;
  // `more` starts at 1, so a call that wrote nothing would not pass for the end.
  OK(QVX_DictIteratorHasNext(it, &more));
  EXPECT_EQ(more, 0);
  OK(QVX_DictIteratorDestroy(it));
  EXPECT_EQ(Message(QVX_ObjGet(d, "nothing", &it)), "QVX_ObjGet: no entry under the key /nothing");
  OK(QVX_ObjGet(d, "bb", &it));
  OK(QVX_DictIteratorValue(it, &v));
  // The iterator from Get stands on the entry itself and gives the same value handle as the
  // earlier lookup.
  EXPECT_EQ(v, after);
  OK(QVX_DictIteratorDestroy(it));

  struct Case {
    QVX_exception_ error;
    const char* message;
  } cases[] = {
      {QVX_ObjPutNumber(d, nullptr, 1, &v), "QVX_ObjPutNumber: null key"},
      {QVX_ObjPutNull(d, nullptr), "QVX_ObjPutNull: null key"},
      {QVX_ObjPutNull(Array(), "k"), "QVX_ObjPutNull: object is not a dictionary"},
      {QVX_ObjPutString(d, "k", nullptr, &v), "QVX_ObjPutString: null string"},
      {QVX_ObjPutStringWithSize(d, "k", "abc", -2, &v), "QVX_ObjPutStringWithSize: negative count -2"},
      {QVX_ObjPutMatrix(d, "k", nullptr, &v), "QVX_ObjPutMatrix: null matrix"},
      {QVX_ObjPut(d, "k", nullptr, &v), "QVX_ObjPut: null object"},
      {QVX_ObjFindObj(Number(1), "k", &v), "QVX_ObjFindObj: object is not a dictionary"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.error), c.message);
  // The refused calls, some with the new key "k", must not leave an entry behind.
  EXPECT_EQ(Walk(d), "R;bb;");
}

TEST_F(ObjModelTest, KeysAreObjectsThatOnlyRenamingChanges) {
  QVX_Obj d = Dict(), v = nullptr, key = nullptr, again = nullptr;
  OK(QVX_ObjPutNumber(d, "K", 1, &v));
  QVX_DictIterator it = nullptr, other = nullptr;
  OK(QVX_ObjGetDictIterator(d, &it));
  // Two iterators over one dictionary must hand out the same key object, or a later rename would
  // show through only one of them.
  OK(QVX_DictIteratorKey(it, &key));
  OK(QVX_ObjGetDictIterator(d, &other));
  OK(QVX_DictIteratorKey(other, &again));
  EXPECT_EQ(key, again);
  // The key's name is what the entry is found and ordered by, so it may change only through the
  // dictionary.
  EXPECT_EQ(Message(QVX_ObjSetName(key, "L")),
            "QVX_ObjSetName: a dictionary key cannot be changed; rename the entry instead");
  QVX_Bool renamed = 0;
  OK(QVX_ObjRename(d, "K", "M", &renamed));
  // The handle taken before the rename stays valid and reads the new name.
  EXPECT_EQ(NameOf(key), "M");
  OK(QVX_DictIteratorDestroy(it));
  OK(QVX_DictIteratorDestroy(other));
}

TEST_F(ObjModelTest, IteratorCopiesAdvanceOnTheirOwn) {
  QVX_Obj d = Dict(), v = nullptr;
  // Put in the order c, a, b but visited as a, b, c, so the positions below follow the names and
  // not the insertions.
  for (const char* k : {"c", "a", "b"}) OK(QVX_ObjPutBool(d, k, 1, &v));
  QVX_DictIterator first = nullptr, copy = nullptr;
  OK(QVX_ObjGetDictIterator(d, &first));
  OK(QVX_DictIteratorNext(first));
  // Gives a second iterator with a handle of its own, standing on "b" like the first. Advancing it
  // to "c" must leave the first where it is, and both have to be destroyed.
  OK(QVX_DictIteratorAssign(first, &copy));
  OK(QVX_DictIteratorNext(copy));
  QVX_Obj k1 = nullptr, k2 = nullptr;
  OK(QVX_DictIteratorKey(first, &k1));
  OK(QVX_DictIteratorKey(copy, &k2));
  EXPECT_EQ(NameOf(k1), "b");
  EXPECT_EQ(NameOf(k2), "c");
  OK(QVX_DictIteratorNext(copy));
  QVX_Bool more = 1;
  OK(QVX_DictIteratorHasNext(copy, &more));
  EXPECT_EQ(more, 0);
  // Stepping past the end is an error, not a silent stop, so callers have to ask HasNext first.
  EXPECT_EQ(Message(QVX_DictIteratorNext(copy)), "QVX_DictIteratorNext: the iterator is at the end");
  EXPECT_EQ(Message(QVX_DictIteratorKey(copy, &k2)), "QVX_DictIteratorKey: the iterator is at the end");
  EXPECT_EQ(Message(QVX_DictIteratorAssign(nullptr, &copy)), "QVX_DictIteratorAssign: null iterator");
  OK(QVX_DictIteratorDestroy(first));
  OK(QVX_DictIteratorDestroy(copy));
  // Destroying the same iterator twice is reported, whereas a null iterator is accepted below.
  EXPECT_EQ(Message(QVX_DictIteratorDestroy(copy)), "QVX_DictIteratorDestroy: invalid iterator handle");
  OK(QVX_DictIteratorDestroy(nullptr));
}

TEST_F(ObjModelTest, IterationGoesOnAcrossChangesOfTheDictionary) {
  QVX_Obj d = Dict(), v = nullptr, key = nullptr;
  for (const char* k : {"a", "b", "c", "d"}) OK(QVX_ObjPutBool(d, k, 1, &v));
  QVX_DictIterator it = nullptr, other = nullptr;
  OK(QVX_ObjFind(d, "b", &it));
  // The entry it stands on is erased: it stands on the next one.
  OK(QVX_ObjEraseFromKey(d, "b"));
  // The iterator was not told of the erase, which went by key, and still must not point at the
  // freed entry.
  OK(QVX_DictIteratorKey(it, &key));
  EXPECT_EQ(NameOf(key), "c");
  // Erasing through an iterator: the iterator then stands on the next entry.
  OK(QVX_ObjErase(d, it));
  OK(QVX_DictIteratorKey(it, &key));
  EXPECT_EQ(NameOf(key), "d");
  OK(QVX_ObjPutBool(d, "e", 1, &v));  // added after: reached in order
  // "e" sorts after "d", so an entry added while the iterator stood on "d" is its next stop.
  OK(QVX_DictIteratorNext(it));
  OK(QVX_DictIteratorKey(it, &key));
  EXPECT_EQ(NameOf(key), "e");
  EXPECT_EQ(Walk(d), "a;d;e;");

  // An iterator of another dictionary, and one at the end, erase nothing.
  QVX_Obj d2 = Dict();
  OK(QVX_ObjGetDictIterator(d2, &other));
  // This iterator fails in two ways, being of another dictionary and at the end of an empty one;
  // ownership is checked first. Against its own dictionary the end is what is reported.
  EXPECT_EQ(Message(QVX_ObjErase(d, other)), "QVX_ObjErase: the iterator belongs to another dictionary");
  EXPECT_EQ(Message(QVX_ObjErase(d2, other)), "QVX_ObjErase: the iterator is at the end");
  EXPECT_EQ(Message(QVX_ObjErase(d, nullptr)), "QVX_ObjErase: null iterator");
  EXPECT_EQ(Walk(d), "a;d;e;");
  OK(QVX_DictIteratorDestroy(it));
  OK(QVX_DictIteratorDestroy(other));
}

// ---- Stores ----

TEST_F(ObjModelTest, ADestroyedSetTakesItsObjectsAndIteratorPositions) {
  // A set of its own, because TearDown destroys the fixture's set and expects that to succeed.
  QVX_ObjSet doomed = nullptr;
  OK(QVX_ObjSetCreate(&doomed));
  QVX_Obj d = nullptr, a = nullptr, v = nullptr;
  OK(QVX_ObjSetCreateDict(doomed, &d));
  OK(QVX_ObjPutArray(d, "A", &a));
  OK(QVX_ObjPushBackNumber(a, 1, &v));
  QVX_DictIterator it = nullptr;
  OK(QVX_ObjGetDictIterator(d, &it));
  const long long before = QVX_TestLiveHandles("Obj");
  OK(QVX_ObjSetDestroy(doomed));
  // The dictionary, the array and the number had one handle each, and all three go with the set.
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), before - 3);

  QVX_Bool answer = 0;
  double number = 0;
  EXPECT_EQ(Message(QVX_ObjIsNull(d, &answer)), "QVX_ObjIsNull: invalid object handle");
  EXPECT_EQ(Message(QVX_ObjPushBackNull(a, &v)), "QVX_ObjPushBackNull: invalid object handle");
  EXPECT_EQ(Message(QVX_ObjGetNumber(v, &number)), "QVX_ObjGetNumber: invalid object handle");
  // The iterator's own handle outlives the set, so the error speaks of the lost dictionary and not
  // of an invalid handle.
  EXPECT_EQ(Message(QVX_DictIteratorHasNext(it, &answer)), "QVX_DictIteratorHasNext: the iterator's dictionary is gone");
  EXPECT_EQ(Message(QVX_ObjSetCreateDict(doomed, &v)), "QVX_ObjSetCreateDict: invalid object set handle");
  EXPECT_EQ(Message(QVX_ObjSetDestroy(doomed)), "QVX_ObjSetDestroy: invalid object set handle");
  const long long iterators = QVX_TestLiveHandles("DictIterator");
  OK(QVX_DictIteratorDestroy(it));  // still frees it
  EXPECT_EQ(QVX_TestLiveHandles("DictIterator"), iterators - 1);
}

TEST_F(ObjModelTest, DeepNestingIsBuiltCopiedAndTornDownWithoutRecursion) {
  QVX_ObjSet deep = nullptr;
  OK(QVX_ObjSetCreate(&deep));
  QVX_Obj root = nullptr, at = nullptr;
  OK(QVX_ObjSetCreateArray(deep, &root));
  at = root;
  // Deep enough that a function calling itself once per level would be likely to exhaust the
  // stack, in copying as well as in destroying.
  const int depth = 200000;
  for (int i = 0; i < depth; ++i) {
    QVX_Obj next = nullptr;
    // The root is an array, so even steps push a dictionary into an array and odd steps put an
    // array under a key. Both container kinds thus take part in the nesting.
    if (i % 2 == 0)
      OK(QVX_ObjPushBackDict(at, &next));
    else
      OK(QVX_ObjPutArray(at, "K", &next));
    at = next;
  }
  QVX_Obj copy = nullptr;
  OK(QVX_ObjPushBack(root, root, &copy));  // a deep copy of the whole tower
  const long long live = QVX_TestLiveHandles("Obj");
  OK(QVX_ObjSetDestroy(deep));
  // The handles are the root, one per level and the top of the copy, hence depth + 2. The nodes
  // inside the copy were never asked for and have none.
  EXPECT_EQ(QVX_TestLiveHandles("Obj"), live - depth - 2);
}

TEST_F(ObjModelTest, RectanglesAndDatesWorkOnRealObjects) {
  QVX_Obj d = Dict(), box = nullptr;
  OK(QVX_ObjPutRect(d, "MediaBox", 0, 0, 612, 792, &box));
  QVX_rect r{};
  OK(QVX_RectAttach(&r, box));
  EXPECT_EQ(r.x2, 612);
  EXPECT_EQ(r.y2, 792);
  QVX_Obj x1 = nullptr;
  // Taken before the update to see whether the element is changed in place or replaced.
  OK(QVX_ObjGetAt(box, 0, &x1));
  OK(QVX_RectSet(&r, 1, 2, 3, 4));
  QVX_Bool written = 0;
  // RectSet changed only the structure. With a null object the update goes to the array the
  // structure was attached to.
  OK(QVX_RectUpdate(&r, nullptr, &written));
  EXPECT_EQ(written, 1);
  EXPECT_EQ(NumberOf(x1), 1);  // updated in place: the element keeps its handle
  QVX_Obj v = nullptr;
  OK(QVX_ObjGetAt(box, 3, &v));
  EXPECT_EQ(NumberOf(v), 4);
  EXPECT_EQ(Message(QVX_RectAttach(&r, d)), "QVX_RectAttach: object is not an array");

  QVX_Obj when = nullptr;
  OK(QVX_ObjPutString(d, "ModDate", "D:20240229123456Z", &when));
  QVX_date date{};
  OK(QVX_DateAttach(&date, when));
  EXPECT_EQ(date.year, 2024);
  EXPECT_EQ(date.day, 29);
  date.year = 2025;
  // Rebuilds the attached string from the structure's fields: only the year was changed, and the Z
  // read before is written again.
  OK(QVX_DateUpdate(&date, nullptr, &written));
  EXPECT_EQ(BytesOf(when), "D:20250229123456Z");
  EXPECT_EQ(Message(QVX_DateAttach(&date, box)), "QVX_DateAttach: object is not a string");
}

TEST_F(ObjModelTest, ADateWithAFieldOutOfRangeIsNoDate) {
  QVX_Obj d = Dict();
  struct Case {
    const char* text;
    const char* error;  // null: read
  };
  // The limits are tested from both sides: 23:59:59 and an offset of 23'59' are read, while hour
  // 24, minute 60 and second 60 are not. Days depend on month and year, so 29 February passes in
  // 2024 and fails in 2023. Fields left out are no error. Text that is no date at all gets a
  // message of its own.
  const Case cases[] = {
      {"D:20240229235959+23'59'", nullptr},
      {"D:2024", nullptr},
      {"D:20241231Z", nullptr},
      {"D:99999999999999999999", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20241301", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20240230", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:2023022900", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20240101240000", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20240101006000", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20240101000060", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20240101000000+99'99'", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20240101000000-24'00'", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:20240101000000+01'60'", "QVX_DateAttach: PDF date has a field out of range"},
      {"D:x", "QVX_DateAttach: object is not a PDF date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QVX_Obj when = nullptr;
    OK(QVX_ObjPutString(d, "When", c.text, &when));
    // Filled with a recognisable date first, so that a refused text which had already overwritten
    // some fields would show.
    QVX_date date{2001, 2, 3, 4, 5, 6, 0, 0, 0, nullptr};
    EXPECT_EQ(Message(QVX_DateAttach(&date, when)), c.error ? c.error : "<ok>");
    if (c.error) {
      EXPECT_EQ(date.year, 2001) << "a refused date changed the structure";
      // No attachment after a refusal, so a later update could not write to this string by way of
      // the structure.
      EXPECT_EQ(date.mp_obj, nullptr);
    } else {
      QVX_Bool valid = 0;
      // A date that was read, even from a year alone, must also pass the separate validity check.
      OK(QVX_DateIsValid(&date, &valid));
      EXPECT_EQ(valid, 1);
    }
  }
}

TEST_F(ObjModelTest, ADateWithAnOffsetOutOfRangeIsNotValid) {
  struct Case {
    char ut, hour, minutes;
    bool valid;
  };
  // The offset is checked whatever the sign field holds: with 0 there, 99 hours still make the
  // date invalid. An invalid date is an answer here and not an error.
  const Case cases[] = {{'+', 23, 59, true}, {'-', 24, 0, false}, {'+', 1, 60, false},
                        {'Z', 0, 0, true},   {0, 99, 0, false},   {'-', 0, 99, false}};
  for (const Case& c : cases) {
    QVX_date date{2024, 1, 1, 0, 0, 0, c.ut, c.hour, c.minutes, nullptr};
    QVX_Bool valid = 0;
    OK(QVX_DateIsValid(&date, &valid));
    // The offset fields are characters holding small numbers, so they are converted to int to be
    // printed as numbers.
    EXPECT_EQ(valid != 0, c.valid) << c.ut << " " << int(c.hour) << "'" << int(c.minutes);
  }
}

}  // namespace
