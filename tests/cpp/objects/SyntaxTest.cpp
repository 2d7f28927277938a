// Names and numbers as files hold them: names read from files as PDF defines
// them (each #xx one byte, a '#' that two hex digits do not follow the '#'
// itself) and written by every writer with each byte outside the regular
// characters as #xx; a name holding a zero byte refused with nothing written;
// numbers written as integers when whole, and otherwise as the shortest
// decimal that reads back equal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "Document.h"
#include "DocumentSupport.h"
#include "ObjectModel.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;
namespace fs = std::filesystem;

namespace {

// Each test starts from reset library state, so nothing a previous test left behind can decide its
// result.
class SyntaxTest : public ::testing::Test {
 protected:
  void SetUp() override { QVX_TestReset(); }
};

// Writes two lowercase digits a byte, high half first, so "x\xe9y" becomes "78e979". The loop
// variable is unsigned: a plain char above 0x7f could be negative and would index before the start
// of the digits.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

const std::string kFixture = VLM_SOURCE_DIR "/tests/php/objects/fixtures/names-with-hash.pdf";

// An absent key is no error: the call still has to report success, and the null it leaves in found
// is returned. Tests therefore check for absence by comparing the result with nullptr.
QVX_Obj Find(QVX_Obj dict, const char* key) {
  QVX_Obj found = nullptr;
  EXPECT_EQ(Message(QVX_ObjFindObj(dict, key, &found)), "<ok>");
  return found;
}

// The catalog is reached through the trailer's /Root, and the result is the dictionary itself
// rather than a reference, since callers read its entries directly.
QVX_Obj Root(QVX_SDFDoc doc) {
  QVX_Obj trailer = nullptr;
  QVX_SDFDocGetTrailer(doc, &trailer);
  return Find(trailer, "Root");
}

// The names of a document's /Names array in the catalog, and its keys, as
// the model holds them (hex, since they may hold any byte).
std::string NamesOf(QVX_SDFDoc doc) {
  QVX_Obj root = Root(doc);
  std::string out;
  // Keys are listed in the order the model keeps them, so comparing two listings checks that order
  // as well as the bytes. Each key ends in a space, which the update test relies on when it
  // inserts a key of its own.
  for (const auto& [key, entry] : qvx::NodeOf(root).entries) out += "/" + Hex(key) + " ";
  out += "|";
  QVX_Obj names = Find(root, "Names");
  if (!names) return out + " no /Names";
  // An item that is no name is shown as such instead of being skipped, so a save that changed an
  // item's type would also change the listing.
  for (const auto& item : qvx::NodeOf(names).items)
    out += " " + (item->type == qvx::NodeType::Name ? Hex(item->bytes) : std::string("(not a name)"));
  return out;
}

TEST_F(SyntaxTest, NamesOfAFileReadAsTheBytesTheyStandFor) {
  std::string error;
  Doc doc(OpenBytes(ReadBytes(kFixture), &error));
  ASSERT_TRUE(doc.handle) << error;
  // In "#20#" the first three characters give a space, and the last '#' stays because no digits
  // follow it. "#23#2" gives '#' from #23, then keeps "#2" because one digit is not enough. "#G1"
  // stays whole because G is no hex digit. The order must match the fixture's /Names array, which
  // is compared by index.
  struct Case {
    const char* written;
    std::string bytes;
  } cases[] = {
      {"a#b", "a#b"},       {"##", "##"},         {"#20#", " #"},  {"A#41", "AA"},
      {"x#e9y", "x\xe9y"},  {"end#", "end#"},     {"#G1", "#G1"},  {"#23#2", "##2"},
  };
  QVX_Obj names = Find(Root(doc), "Names");
  ASSERT_NE(names, nullptr);
  const auto& items = qvx::NodeOf(names).items;
  // Has to stop the test when the sizes differ, since the loop below indexes both lists with the
  // same i.
  ASSERT_EQ(items.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].written);
    EXPECT_EQ(items[i]->type, qvx::NodeType::Name);
    // Compared as hex so that a failure prints readable text even for bytes such as 0xe9.
    EXPECT_EQ(Hex(items[i]->bytes), Hex(cases[i].bytes));
  }
  // Keys too, and the names of a page's resources.
  const char* name = nullptr;
  // Lookups take the key as decoded bytes, not as written in the file. The '#' in "Stray#Key"
  // stands for itself because K is no hex digit.
  ASSERT_EQ(Message(QVX_ObjGetName(Find(Root(doc), "Stray#Key"), &name)), "<ok>");
  EXPECT_STREQ(name, "a#b");
  ASSERT_EQ(Message(QVX_ObjGetName(Find(Root(doc), "Pair #"), &name)), "<ok>");
  EXPECT_STREQ(name, "ok");
  QVX_Obj page = nullptr;
  ASSERT_EQ(Message(QVX_SDFDocGetObj(doc, 3, &page)), "<ok>");
  EXPECT_NE(Find(Find(Find(page, "Resources"), "XObject"), "Im#1"), nullptr);
}

// Written in full (a table, and object streams), as an update, and
// linearized through qpdf, the fixture's names read back with the same
// bytes, and qpdf's library reads each name with those bytes too.
TEST_F(SyntaxTest, NamesOfAFileReadBackTheSameFromEverySave) {
  std::string error;
  const std::string original = ReadBytes(kFixture);
  Doc doc(OpenBytes(original, &error));
  ASSERT_TRUE(doc.handle) << error;
  const std::string expected = NamesOf(doc);
  // The header's version matters as well as the flags: with flags 0 it separates the save with a
  // plain table from the one with object streams. Flag 16 asks for the linearized save.
  struct Case {
    QVX_UInt32 flags;
    const char* header;
  } cases[] = {{0, "%PDF-1.4"}, {0, "%PDF-1.7"}, {16, "%PDF-1.4"}, {16, "%PDF-1.7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + " " + c.header);
    const std::string saved = SaveBytes(doc, c.flags, c.header, &error);
    ASSERT_FALSE(saved.empty()) << error;
    Doc again(OpenBytes(saved, &error));
    ASSERT_TRUE(again.handle) << error;
    EXPECT_EQ(NamesOf(again), expected);
    QPDF qpdf;
    // qpdf reads from the caller's buffer without copying it, so saved has to outlive qpdf; it
    // does, being declared first.
    qpdf.processMemoryFile("saved", saved.data(), saved.size());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list of warnings.
    EXPECT_FALSE(qpdf.anyWarnings()) << qpdf.getWarnings().front().what();
    QPDFObjectHandle names = qpdf.getRoot().getKey("/Names");
    ASSERT_TRUE(names.isArray());
    // qpdf returns names decoded, with a leading slash. Item 0 is written a#b and item 2 is
    // written #20#, hence a space and a '#'.
    EXPECT_EQ(names.getArrayItem(0).getName(), "/a#b");
    EXPECT_EQ(names.getArrayItem(2).getName(), "/ #");
    EXPECT_TRUE(qpdf.getRoot().hasKey("/Stray#Key"));
  }
  // An update that changes the catalog writes it anew with its names.
  Doc opened(OpenBytes(original, &error));
  QVX_Obj out = nullptr;
  QVX_ObjPutName(Root(opened), "Added", "new#name", &out);
  const std::string updated = SaveBytes(opened, 1, "", &error);
  ASSERT_FALSE(updated.empty()) << error;
  // An update may only append: the original file must be an exact prefix of the result.
  EXPECT_EQ(updated.compare(0, original.size(), original), 0);
  // The search starts where the original ends, so only text the update appended can satisfy it.
  // The '#' given in "new#name" is a plain byte and comes out as #23.
  EXPECT_NE(updated.find("/Added /new#23name", original.size()), std::string::npos);
  EXPECT_NE(updated.find("/Stray#23Key /a#23b", original.size()), std::string::npos);
  Doc again(OpenBytes(updated, &error));
  ASSERT_TRUE(again.handle) << error;
  std::string with_added = expected;
  // The new key is expected ahead of all the catalog's other keys, so it goes at the front of the
  // listing, in the same hex form and with the same trailing space that NamesOf writes.
  with_added.insert(0, "/" + Hex("Added") + " ");
  EXPECT_EQ(NamesOf(again), with_added);
}

// A #00 in a file is no byte of a name: qpdf reads the token as null, which
// leaves the entry absent.
TEST_F(SyntaxTest, AZeroByteInAFileNameReadsAsNull) {
  const std::string body = "1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Bad /A#00B >>\nendobj\n"
                           "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
  // There is no xref table and no startxref, so the objects have to be found from the file's body.
  // That spares the test from computing offsets.
  std::string file = "%PDF-1.4\n" + body + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  std::string error;
  Doc doc(OpenBytes(file, &error));
  ASSERT_TRUE(doc.handle) << error;
  // Find also checks that the lookup succeeded, so the entry must be absent without an error. The
  // /Type check after it shows that the rest of the dictionary survived the bad name.
  EXPECT_EQ(Find(Root(doc), "Bad"), nullptr);
  EXPECT_NE(Find(Root(doc), "Type"), nullptr);
}

// Each name in its written form, by obj_write's writer; then as value and key
// through a full save, an update and a linearized save, read back the same.
TEST_F(SyntaxTest, NamesWrittenWithEveryByteOutsideTheRegularCharactersAsHex) {
  // For "A B#(x)" the space becomes #20, '#' becomes #23 and the parentheses #28 and #29, while
  // the letters stay. '!' and '~' are the first and last printable characters after the space and
  // stay as they are. The three bytes "#20" must come out as #2320: left unescaped they would read
  // back as a single space.
  struct Case {
    std::string bytes;
    const char* written;
  } cases[] = {
      {"Plain", "/Plain"},
      {"A B", "/A#20B"},
      {"#", "/#23"},
      {"A B#(x)", "/A#20B#23#28x#29"},
      {"()<>[]{}/%", "/#28#29#3C#3E#5B#5D#7B#7D#2F#25"},
      {"!~", "/!~"},
      {"\x01\t\n\r\x1f\x7f", "/#01#09#0A#0D#1F#7F"},
      {"\x80\xe9\xff", "/#80#E9#FF"},
      {"a#b", "/a#23b"},
      {"##", "/#23#23"},
      {"#20", "/#2320"},
      {"", "/"},
  };
  OnePageDocument made = MakeOnePageDocument();
  Doc doc(made.doc);
  QVX_Obj holder = nullptr, keys = nullptr, out = nullptr;
  QVX_SDFDocCreateIndirectDict(doc, &holder);
  QVX_SDFDocCreateIndirectDict(doc, &keys);
  QVX_ObjPut(made.catalog, "Holder", holder, &out);
  QVX_ObjPut(made.catalog, "Keys", keys, &out);
  // Name i is stored twice: as the value of N followed by i in holder, and as a key with the
  // number i in keys. The index later ties each reread entry to its case.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].written);
    QVX_Obj name = nullptr;
    ASSERT_EQ(Message(QVX_ObjPutName(holder, ("N" + std::to_string(i)).c_str(), cases[i].bytes.c_str(), &name)),
              "<ok>");
    std::string text;
    qvx::WriteObject(qvx::NodeOf(name), text, false);
    EXPECT_EQ(text, cases[i].written);
    // The empty name is tested as a value only; same() skips it among the keys in the same way.
    if (!cases[i].bytes.empty()) QVX_ObjPutNumber(keys, cases[i].bytes.c_str(), static_cast<double>(i), &out);
  }
  // Reopens saved bytes and reports the first difference as text, so a failed check shows which
  // name was hurt. Every return is a std::string because a lambda's deduced return type must be
  // the same in all of them.
  auto same = [&](const std::string& saved) {
    std::string error;
    Doc again(OpenBytes(saved, &error));
    if (!again.handle) return "cannot reopen: " + error;
    QVX_Obj root = Root(again);
    QVX_Obj h = Find(root, "Holder"), k = Find(root, "Keys");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const char* name = nullptr;
      // The const char* is compared with a std::string, so this compares contents, not pointers. A
      // non-null result of the call is an error and counts as a difference.
      if (QVX_ObjGetName(Find(h, ("N" + std::to_string(i)).c_str()), &name) || name != cases[i].bytes)
        return std::string("value ") + cases[i].written + " differs";
      if (!cases[i].bytes.empty() && !Find(k, cases[i].bytes.c_str()))
        return std::string("key ") + cases[i].written + " lost";
    }
    return std::string("same");
  };
  for (const char* header : {"%PDF-1.4", "%PDF-1.7"}) {
    SCOPED_TRACE(header);
    std::string error;
    const std::string full = SaveBytes(doc, 0, header, &error);
    ASSERT_FALSE(full.empty()) << error;
    EXPECT_EQ(same(full), "same");
    // The written form is searched only in the 1.4 file, where the dictionaries are plain text.
    // The 1.7 save may hold them inside compressed object streams.
    if (std::string(header) == "%PDF-1.4") {
      // Index 3 is the case "A B#(x)": the value of N3 here, and on the next check the key whose
      // number is 3.
      EXPECT_NE(full.find("/N3 /A#20B#23#28x#29"), std::string::npos);
      EXPECT_NE(full.find("/A#20B#23#28x#29 3"), std::string::npos);
    }
    // The update rewrites both dictionaries.
    Doc opened(OpenBytes(full, &error));
    QVX_ObjPutBool(Find(Root(opened), "Holder"), "Changed", 1, &out);
    QVX_ObjPutBool(Find(Root(opened), "Keys"), "Changed", 1, &out);
    const std::string update = SaveBytes(opened, 1, "", &error);
    ASSERT_FALSE(update.empty()) << error;
    EXPECT_EQ(same(update), "same");
    const std::string linear = SaveBytes(doc, 16, header, &error);
    ASSERT_FALSE(linear.empty()) << error;
    EXPECT_EQ(same(linear), "same");
    if (std::string(header) == "%PDF-1.4") {
      EXPECT_NE(linear.find("/A#20B#23#28x#29"), std::string::npos);
    }
  }
}

// A name or a key holding a zero byte, anywhere, refuses every save with the
// object named, and nothing is written: the target file stays as it was.
TEST_F(SyntaxTest, ANameHoldingAZeroByteRefusesTheSaveAndWritesNothing) {
  const std::string dir = ScratchDir("zero-name");
  const std::string target = dir + "/target.pdf";
  WriteBytes(target, "the file as it was");
  // One case for each place a name can be: a value in an indirect object, a key in a dictionary
  // nested directly inside one, and a key of the trailer. The nested key is reported under object
  // 4, the indirect object around it. The trailer has no number and is named as such.
  struct Case {
    const char* where;
    const char* expected;
  } cases[] = {
      {"value", "object 4 0 holds the name /A#00B, which cannot be written: a PDF name cannot hold a zero byte"},
      {"nested key", "object 4 0 holds the name /K#00, which cannot be written: a PDF name cannot hold a zero byte"},
      {"trailer key", "the trailer holds the name /T#00, which cannot be written: a PDF name cannot hold a zero byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    OnePageDocument made = MakeOnePageDocument();
    Doc doc(made.doc);
    QVX_Obj dict = nullptr, name = nullptr, out = nullptr;
    QVX_SDFDocCreateIndirectDict(doc, &dict);
    QVX_ObjPut(made.catalog, "Extra", dict, &out);
    QVX_ObjPutName(dict, "N", "AB", &name);
    std::string error;
    // Saved while every name is still good, since the update needs a document opened from an
    // existing file.
    const std::string base = SaveBytes(doc, 0, "%PDF-1.4", &error);
    ASSERT_FALSE(base.empty()) << error;
    Doc opened(OpenBytes(base, &error));
    ASSERT_TRUE(opened.handle) << error;
    // The names a caller cannot give: reached past the flat interface.
    for (QVX_SDFDoc d : {doc.handle, opened.handle}) {
      QVX_Obj trailer = nullptr, extra = nullptr, n = nullptr;
      QVX_SDFDocGetTrailer(d, &trailer);
      // Extra is object 4 in both documents: the one-page document uses the numbers before it, and
      // the reopened save keeps them.
      QVX_SDFDocGetObj(d, 4, &extra);
      if (std::string(c.where) == "value") {
        QVX_ObjFindObj(extra, "N", &n);
        qvx::Node& node = qvx::NodeOf(n);
        // The explicit length 3 is needed, as a string built from the literal alone would end at
        // the zero byte and hold just "A".
        node.bytes = std::string("A\0B", 3);
        // The bytes were set directly on the node, past the calls that edit objects, so the change
        // is announced separately. The update of opened has to see object 4 as changed.
        qvx::Touch(node);
      } else if (std::string(c.where) == "trailer key") {
        qvx::Node& into = qvx::NodeOf(trailer);
        // The view's length of 2 counts the zero byte. The number is made in the dictionary's own
        // store, so that entry and container belong together.
        qvx::PutEntry(into, std::string_view("T\0", 2), qvx::NewNumber(*into.store, 1));
      } else {
        QVX_ObjPutDict(extra, "D", &n);
        qvx::Node& into = qvx::NodeOf(n);
        qvx::PutEntry(into, std::string_view("K\0", 2), qvx::NewNumber(*into.store, 1));
      }
    }
    // Covers each way of writing: a full save with either version, a linearized save, and an
    // update. The update uses opened, the document that has a file to append to.
    struct Save {
      QVX_SDFDoc doc;
      QVX_UInt32 flags;
      const char* header;
    } saves[] = {{doc, 0, "%PDF-1.4"}, {doc, 0, "%PDF-1.7"}, {doc, 16, "%PDF-1.4"}, {opened, 1, ""}};
    for (const Save& s : saves) {
      SCOPED_TRACE(std::to_string(s.flags) + " " + s.header);
      QVX_UString path = nullptr;
      QVX_UStringCreateFromCharString(target.c_str(), -1, e_qvx_utf8, &path);
      // Saving to a path and saving to memory must give the same reason; the messages differ only
      // in the function name in front.
      EXPECT_EQ(Message(QVX_SDFDocSave(s.doc, path, s.flags, nullptr, s.header)),
                std::string("QVX_SDFDocSave: ") + c.expected);
      QVX_UStringDestroy(path);
      EXPECT_EQ(ReadBytes(target), "the file as it was");
      EXPECT_EQ(SaveBytes(s.doc, s.flags, s.header, &error), "");
      EXPECT_EQ(error, std::string("QVX_SDFDocSaveMemory: ") + c.expected);
    }
    // Nothing beside the target either, and the documents stay as they were.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    QVX_Bool modified = 0;
    QVX_SDFDocIsModified(opened, &modified);
    // A refused save must not count as a save: the changes are still pending, so the document
    // still reports itself modified.
    EXPECT_TRUE(modified);
  }
}

TEST_F(SyntaxTest, ObjWriteRefusesANameHoldingAZeroByteAndWritesNothing) {
  OnePageDocument made = MakeOnePageDocument();
  Doc doc(made.doc);
  QVX_Obj dict = nullptr, array = nullptr, name = nullptr;
  QVX_SDFDocCreateIndirectDict(doc, &dict);
  QVX_ObjPutArray(dict, "A", &array);
  QVX_ObjPushBackName(array, "x", &name);
  // Zero bytes are put straight into the nodes, because the calls take names as C strings, which
  // end at the first zero.
  qvx::NodeOf(name).bytes = std::string("x\0", 2);
  QVX_ObjSet set = nullptr;
  QVX_ObjSetCreate(&set);
  QVX_Obj alone = nullptr;
  QVX_ObjSetCreateName(set, "y", &alone);
  qvx::NodeOf(alone).bytes = std::string("\0", 1);
  QVX_Filter sink = nullptr;
  QVX_FilterCreateMemorySink(&sink);
  QVX_FilterWriter writer = nullptr;
  QVX_FilterWriterCreate(sink, &writer);
  // The dictionary, the array inside it and the name inside that all report object 4, the indirect
  // object they belong to. The name made in an object set belongs to no numbered object, so its
  // message says "the object" instead.
  const std::string in_object =
      "QVX_ObjWrite: object 4 0 holds the name /x#00, which cannot be written: a PDF name cannot hold a zero byte";
  struct Case {
    QVX_Obj obj;
    std::string expected;
  } cases[] = {
      {dict, in_object},
      {array, in_object},
      {name, in_object},
      {alone, "QVX_ObjWrite: the object holds the name /#00, which cannot be written: a PDF name cannot hold a zero "
              "byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(QVX_ObjWrite(c.obj, writer)), c.expected);
  // Starts at 1 so that the zero expected below can only come from the call. It also shows that
  // names are checked before output begins: otherwise writing the dictionary would leave its
  // opening part in the sink.
  QVX_UInt64 count = 1;
  QVX_FilterWriterCount(writer, &count);
  EXPECT_EQ(count, 0u);
  // The writer goes before the sink it writes into.
  QVX_FilterWriterDestroy(writer);
  QVX_FilterDestroy(sink);
  QVX_ObjSetDestroy(set);
}

// Value and integer flag are set directly on a node from a temporary object set, which allows
// combinations such as infinity or a large whole number without the flag. The text is a separate
// string, so it outlives the set.
std::string Written(double value, bool integer = false) {
  QVX_ObjSet set = nullptr;
  QVX_ObjSetCreate(&set);
  QVX_Obj obj = nullptr;
  QVX_ObjSetCreateNumber(set, 0, &obj);
  qvx::Node& node = qvx::NodeOf(obj);
  node.value = value;
  node.integer = integer;
  std::string out;
  qvx::WriteObject(node, out, false);
  QVX_ObjSetDestroy(set);
  return out;
}

// Without the integer flag, whole values up to 2^53 in size are written as integers, and larger
// ones get ".0": 2^53 gives 9007199254740992, and 2^53 + 2, the next double, gives
// 9007199254740994.0. Negative zero loses its sign, and NaN and infinity, which PDF cannot
// express, become 0. The sum 0.1 + 0.2 needs 17 digits, since 0.3 would read back as a different
// double.
TEST_F(SyntaxTest, WholeNumbersAreWrittenAsIntegersAndOthersAsTheShortestDecimal) {
  const double two53 = 9007199254740992.0;
  struct Case {
    double value;
    const char* written;
  } cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {-12, "-12"},
      {2147483648.0, "2147483648"},
      {two53, "9007199254740992"},
      {-two53, "-9007199254740992"},
      {two53 + 2, "9007199254740994.0"},
      {0.5, "0.5"},
      {1e-7, "0.0000001"},
      {1e20, "100000000000000000000.0"},
      {1.0 / 3, "0.3333333333333333"},
      {-2.75, "-2.75"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::nan(""), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.value), c.written) << c.value;
  // The extremes: no exponent, and each reads back equal.
  for (double value : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::denorm_min(), 1e300, 1.5e-300}) {
    const std::string text = Written(value);
    // PDF numbers have no exponent form, so even 1e300 has to be spelled out in digits.
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
  // An integer read from a file stays an integer past 2^53.
  EXPECT_EQ(Written(1152921504606846976.0, true), "1152921504606846976");
  // The same value, 2^60, without the flag: the flag alone decides whether ".0" is added at this
  // size.
  EXPECT_EQ(Written(1152921504606846976.0, false), "1152921504606846976.0");
}

}  // namespace
