// Documents on real files: reading every form of file, writing files that
// qpdf accepts and that read back with the same objects under the same
// numbers, incremental updates, bad files, locks, import.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "DocumentSupport.h"
#include "QVX.h"
#include "QVX_test.h"

using namespace doctest;
namespace fs = std::filesystem;

namespace {

// Uses EXPECT because a function that returns a value cannot use ASSERT; after a failed call the
// test goes on with a null handle. A successful call can give null too, for a number past the end
// of the table.
QVX_Obj Obj(QVX_SDFDoc doc, unsigned n) {
  QVX_Obj obj = nullptr;
  EXPECT_EQ(Message(QVX_SDFDocGetObj(doc, n, &obj)), "<ok>");
  return obj;
}

// Takes the library function itself, so one helper serves all yes-or-no questions about a
// document. An error is reported as a test failure apart from the answer.
bool Flag(QVX_exception_ (*question)(QVX_SDFDoc, QVX_Bool*), QVX_SDFDoc doc) {
  QVX_Bool value = 2;
  EXPECT_EQ(Message(question(doc, &value)), "<ok>");
  return value != 0;
}

bool ObjFlag(QVX_exception_ (*question)(QVX_Obj, QVX_Bool*), QVX_Obj obj) {
  QVX_Bool value = 2;
  EXPECT_EQ(Message(question(obj, &value)), "<ok>");
  return value != 0;
}

// A small document built through the interface: a catalog, a page tree with
// one page and its content stream, an info dictionary with text.
QVX_SDFDoc Built() {
  // The helper uses numbers 1 to 3, so the content stream becomes object 4 and the info dictionary
  // object 5. Tests below ask for 3, 4 and 5 by number, so a new indirect object belongs after
  // these.
  OnePageDocument made = MakeOnePageDocument();
  EXPECT_NE(made.doc, nullptr);
  QVX_SDFDoc doc = made.doc;
  QVX_Obj trailer = made.trailer, page = made.page;
  QVX_Obj content, info, out;
  const char data[] = "0 0 m 100 100 l S\n\0\xff binary";
  // The data holds a zero byte, so its size comes from the array, less the closing null: 18
  // characters of drawing, a zero, 0xff and the 7 of " binary" make 27. The import test checks
  // that number.
  QVX_SDFDocCreateIndirectStream(doc, data, sizeof data - 1, nullptr, &content);
  QVX_ObjPut(page, "Contents", content, &out);
  QVX_SDFDocCreateIndirectDict(doc, &info);
  // The values are chosen to be hard to write: parentheses, a backslash and a line feed in a
  // string, a string that begins with a zero byte and so needs its size, and a name with
  // characters that must be escaped. The number 0.125 is exact in binary, so it can be compared as
  // text.
  QVX_ObjPutString(info, "Title", "A (title) with \\ and \n", &out);
  QVX_ObjPutStringWithSize(info, "Bytes", "\0\x01\x80\xff", 4, &out);
  QVX_ObjPutNumber(info, "Real", 0.125, &out);
  QVX_ObjPutBool(info, "Flag", 1, &out);
  QVX_ObjPutName(info, "Odd", "a b#(c)", &out);
  QVX_ObjPut(trailer, "Info", info, &out);
  return doc;
}

// The first difference of two object lists, or "" when they are equal.
std::string Difference(const std::vector<std::pair<unsigned, std::string>>& a,
                       const std::vector<std::pair<unsigned, std::string>>& b) {
  // Compares number and text together, so an object that kept its contents but changed its number
  // is a difference. The counts are looked at only when the shared part is equal, and the texts
  // are cut at 300 characters to keep messages readable.
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i])
      return "object " + std::to_string(a[i].first) + ": " + a[i].second.substr(0, 300) + "\n   vs " +
             std::to_string(b[i].first) + ": " + b[i].second.substr(0, 300);
  if (a.size() != b.size()) return "counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  return "";
}

class DocumentTest : public ::testing::Test {
 protected:
  // Puts the library's state back before each test, so that one test does not depend on those
  // before it.
  void SetUp() override { QVX_TestReset(); }
};

}  // namespace

// qpdf's library decides which branch a file takes: what it opens must open, save and read back
// here, and what it refuses must still give a handle, but one whose contents cannot be reached.
TEST_F(DocumentTest, EveryCorpusFileQpdfOpensOpensHereAndSavesInFullWithTheSameObjects) {
  const std::vector<std::string> files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  // Asked once, since the question starts a process and the loop goes over the whole corpus.
  const bool tool = HaveQpdfTool();
  const std::string scratch = ScratchDir("corpus");
  int opened = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = ReadBytes(path);
    std::string error;
    Doc doc(OpenBytes(bytes, &error));
    if (!QpdfOpens(bytes)) {
      // A file qpdf does not open needs a password: it opens locked here.
      ASSERT_TRUE(doc.handle) << error;
      QVX_Obj trailer = nullptr;
      EXPECT_NE(Message(QVX_SDFDocGetTrailer(doc, &trailer)).find("needs a password"), std::string::npos);
      EXPECT_NE(SaveBytes(doc, 0, "", &error), "x");
      continue;
    }
    ASSERT_TRUE(doc.handle) << error;
    ++opened;
    EXPECT_FALSE(Objects(doc).empty());
    // What qpdf thinks of the file itself: a file whose content is faulty
    // (a loop in its page tree, no catalog) stays so when written again.
    const int original = tool ? QpdfCheck(path) : 0;
    // Both saves are made from the same open document, so the second starts from whatever state
    // the first left. That is why the objects are listed anew inside the loop, after each save.
    for (QVX_UInt32 flags : {0u, 32u}) {
      SCOPED_TRACE(flags);
      const std::string saved = SaveBytes(doc, flags, "", &error);
      ASSERT_FALSE(saved.empty()) << error;
      // The document after the save: a full save drops a linearization dictionary.
      const auto objects = Objects(doc);
      Doc again(OpenBytes(saved, &error));
      ASSERT_TRUE(again.handle) << error;
      // A repaired table would mean that the offsets just written were wrong, even if the objects
      // could still be found.
      EXPECT_FALSE(Flag(QVX_SDFDocHasRepairedXRef, again));
      EXPECT_EQ(Difference(Objects(again), objects), "");
      // A file in which qpdf already finds errors is left out, for the save keeps its faults. For
      // the others warnings are accepted, but not errors. Without the tool the original status is
      // 0 and this part is skipped.
      if (tool && original != 2) {
        const std::string out = scratch + "/" + fs::path(path).filename().string() + "." + std::to_string(flags);
        WriteBytes(out, saved);
        std::string report;
        const int status = QpdfCheck(out, &report);
        EXPECT_TRUE(status == 0 || status == 3) << report;
        EXPECT_EQ(report.find("ERROR"), std::string::npos) << report;
      }
    }
  }
  // Guards against a test that passes because hardly any file took the main branch.
  EXPECT_GT(opened, 30);
}

TEST_F(DocumentTest, ObjectsAreReadWhenFirstReached) {
  Doc built(Built());
  const std::string bytes = SaveBytes(built, 0, "%PDF-1.7");
  Doc doc(OpenBytes(bytes));
  ASSERT_TRUE(doc.handle);
  // Object 3 is the page. Its handle, its number and the fact that it is in use are known without
  // reading it; asking for its type is what loads it, so the checks have to stay in this order.
  QVX_Obj page = Obj(doc, 3);
  EXPECT_FALSE(ObjFlag(QVX_ObjIsLoaded, page));
  EXPECT_FALSE(ObjFlag(QVX_ObjIsFree, page));
  QVX_UInt32 number = 0;
  QVX_ObjGetObjNum(page, &number);
  EXPECT_EQ(number, 3u);
  EXPECT_TRUE(ObjFlag(QVX_ObjIsDict, page));
  EXPECT_TRUE(ObjFlag(QVX_ObjIsLoaded, page));
  // The same handle before and after reading.
  EXPECT_EQ(Obj(doc, 3), page);
  // Entry 0 and the entries of the file's structure read as free.
  QVX_UInt32 size = 0;
  QVX_SDFDocXRefSize(doc, &size);
  // Entry 0 and the five built objects make 6. The file needs more than that, since its own
  // structure takes entries as well.
  EXPECT_GT(size, 6u);
  // The size is one past the last entry, and asking for it is no error: the call succeeds and
  // gives null.
  EXPECT_EQ(Obj(doc, size), nullptr);
  // Loading objects must not count as a change, or a document that was merely read would seem to
  // need saving.
  EXPECT_FALSE(Flag(QVX_SDFDocIsModified, doc));
}

TEST_F(DocumentTest, EverySaveFlagWritesAFileThatReadsBack) {
  Doc doc(Built());
  // Listed before the first save and used for all cases, so it also shows that one save does not
  // alter what the next one writes.
  const auto objects = Objects(doc);
  const std::string scratch = ScratchDir("flags");
  // The field table tells whether a classic cross-reference table is expected. With flags 0 the
  // header decides: 1.4 gives a table and 1.7 does not, while flag 32 gives one under 1.7 too.
  struct Case {
    QVX_UInt32 flags;
    const char* header;
    bool table;
  } cases[] = {{0, "%PDF-1.7", false}, {0, "%PDF-1.4", true},  {32, "%PDF-1.7", true}, {4, "%PDF-1.6", false},
               {8, "%PDF-1.7", true},  {16, "%PDF-1.7", false}, {2, "%PDF-1.3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    std::string error;
    const std::string saved = SaveBytes(doc, c.flags, c.header, &error);
    ASSERT_FALSE(saved.empty()) << error;
    EXPECT_EQ(saved.compare(0, std::strlen(c.header), c.header), 0);
    if (!(c.flags & 16)) {
      // The line feed before the word keeps "startxref" from matching. Flag 8 writes no table
      // whatever the case says, and for flag 16 the form is not tested.
      EXPECT_EQ(saved.find("\nxref\n") != std::string::npos, c.table && !(c.flags & 8));
    }
    if (c.flags & 4) {
      // The text looked for has the backslash with which a plainly written title escapes its
      // parenthesis; with flag 4 it must not be readable in the file.
      EXPECT_EQ(saved.find("(A \\(title"), std::string::npos);
    }
    Doc again(OpenBytes(saved, &error));
    ASSERT_TRUE(again.handle) << error;
    if (c.flags & 16) {
      EXPECT_TRUE(Flag(QVX_SDFDocIsLinearized, again));
      // A linearized save leaves the document unable to take an update until it is saved in full,
      // so the attempt with flag 1 must report that. The case after it is a full save and goes
      // through again.
      EXPECT_TRUE(Flag(QVX_SDFDocIsFullSaveRequired, doc));
      EXPECT_NE(SaveBytes(doc, 1, "", &error), "x");
      EXPECT_NE(error.find("full save"), std::string::npos) << error;
    } else {
      EXPECT_EQ(Difference(Objects(again), objects), "");
    }
    if (HaveQpdfTool()) {
      const std::string out = scratch + "/f" + std::to_string(c.flags) + ".pdf";
      WriteBytes(out, saved);
      std::string report;
      const int status = QpdfCheck(out, &report);
      // Without cross-reference section qpdf reconstructs one and warns.
      if (c.flags & 8)
        EXPECT_NE(status, 2) << report;
      else
        EXPECT_EQ(status, 0) << report;
    }
  }
}

TEST_F(DocumentTest, AnIncrementalSaveAppendsOnlyTheChangeInTheFormOfTheFile) {
  // The two headers give files with and without a classic table, and an update has to continue in
  // the form it finds.
  for (const char* header : {"%PDF-1.4", "%PDF-1.7"}) {
    SCOPED_TRACE(header);
    Doc built(Built());
    const std::string first = SaveBytes(built, 0, header);
    Doc doc(OpenBytes(first));
    EXPECT_FALSE(Flag(QVX_SDFDocIsFullSaveRequired, doc));
    QVX_Obj info = Obj(doc, 5), out;
    QVX_ObjPutNumber(info, "Changed", 42, &out);
    EXPECT_TRUE(Flag(QVX_SDFDocIsModified, doc));
    std::string error;
    const std::string second = SaveBytes(doc, 1, "", &error);
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_FALSE(Flag(QVX_SDFDocIsModified, doc));
    ASSERT_GT(second.size(), first.size());
    // The old file must stand unchanged at the start of the new one, byte for byte; what follows
    // is the update alone.
    EXPECT_EQ(second.compare(0, first.size(), first), 0);
    const std::string appended = second.substr(first.size());
    // /Prev links the new section to the older one, through which unchanged objects are still
    // found. The edited info dictionary, object 5, is written again, and the page, object 3, is
    // not.
    EXPECT_NE(appended.find("/Prev"), std::string::npos);
    EXPECT_NE(appended.find("5 0 obj"), std::string::npos);
    EXPECT_EQ(appended.find("3 0 obj"), std::string::npos);
    EXPECT_EQ(appended.find("\nxref\n") != std::string::npos, std::string(header) == "%PDF-1.4");
    Doc again(OpenBytes(second));
    QVX_Obj changed = nullptr;
    QVX_ObjFindObj(Obj(again, 5), "Changed", &changed);
    double value = 0;
    EXPECT_EQ(Message(QVX_ObjGetNumber(changed, &value)), "<ok>");
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(Flag(QVX_SDFDocHasRepairedXRef, again));
    // A second update appends to the first.
    QVX_ObjPutNumber(Obj(again, 5), "Again", 1, &out);
    // This document was opened from the updated file, so the expected start is the whole second
    // file, first update included.
    const std::string third = SaveBytes(again, 1, "", &error);
    EXPECT_EQ(third.compare(0, second.size(), second), 0);
    if (HaveQpdfTool()) {
      // The folder is emptied in each round, so the name x.pdf can be used again for the other
      // header.
      const std::string path = ScratchDir("incremental") + "/x.pdf";
      WriteBytes(path, third);
      std::string report;
      EXPECT_EQ(QpdfCheck(path, &report), 0) << report;
    }
  }
  // A new document has nothing to append to.
  Doc fresh(Built());
  // Only the message matters here; the document was never read from or saved to a file.
  std::string error;
  SaveBytes(fresh, 1, "", &error);
  EXPECT_NE(error.find("no file to append to"), std::string::npos) << error;
}

TEST_F(DocumentTest, RemoveUnusedDropsWhatTheTrailerNoLongerReaches) {
  Doc doc(Built());
  QVX_Obj orphan, out;
  // The string gets an object number, but nothing refers to it, so the trailer does not lead to
  // it.
  QVX_SDFDocCreateIndirectString(doc, reinterpret_cast<const QVX_UChar*>("lost"), 4, &orphan);
  QVX_UInt32 number = 0;
  QVX_ObjGetObjNum(orphan, &number);
  std::string error;
  // The plain save has to come first: flag 2 also frees the object in the open document, as the
  // last check shows, and afterwards there would be nothing left to keep.
  const std::string kept = SaveBytes(doc, 0, "%PDF-1.4", &error);
  EXPECT_NE(kept.find("(lost)"), std::string::npos);
  const std::string dropped = SaveBytes(doc, 2, "%PDF-1.4", &error);
  ASSERT_FALSE(dropped.empty()) << error;
  EXPECT_EQ(dropped.find("(lost)"), std::string::npos);
  Doc again(OpenBytes(dropped));
  EXPECT_TRUE(ObjFlag(QVX_ObjIsFree, Obj(again, number)));
  EXPECT_TRUE(ObjFlag(QVX_ObjIsFree, Obj(doc, number)));
  (void)out;
}

TEST_F(DocumentTest, SavingOverTheFileReadFromReplacesItWhole) {
  const std::string dir = ScratchDir("over");
  const std::string path = dir + "/doc.pdf";
  Doc built(Built());
  WriteBytes(path, SaveBytes(built, 0, "%PDF-1.5"));
  QVX_UString name = nullptr;
  QVX_UStringCreateFromCharString(path.c_str(), -1, e_qvx_utf8, &name);
  Doc doc;
  // Opened by name rather than from memory, so the saves below write to the very file the document
  // still reads its objects from.
  ASSERT_EQ(Message(QVX_SDFDocCreateFromFileUString(name, &doc.handle)), "<ok>");
  QVX_Obj out;
  QVX_ObjPutNumber(Obj(doc, 5), "Edited", 7, &out);
  // Nothing of the file has been read but object 5: the full save reads the rest first.
  EXPECT_EQ(Message(QVX_SDFDocSave(doc, name, 0, nullptr, "")), "<ok>");
  // An update straight after the full save: it only works if the document now takes the replaced
  // file, not the old one, as what it appends to.
  EXPECT_EQ(Message(QVX_SDFDocSave(doc, name, 1, nullptr, "")), "<ok>");
  Doc again;
  ASSERT_EQ(Message(QVX_SDFDocCreateFromFileUString(name, &again.handle)), "<ok>");
  EXPECT_EQ(Difference(Objects(again), Objects(doc)), "");
  // No temporary file stays behind.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) (void)entry, ++files;
  // The file itself must be the only one in the folder after both saves.
  EXPECT_EQ(files, 1);
  // A folder that does not exist: an error, and the document unchanged.
  QVX_UString bad = nullptr;
  QVX_UStringCreateFromCharString((dir + "/none/x.pdf").c_str(), -1, e_qvx_utf8, &bad);
  EXPECT_NE(Message(QVX_SDFDocSave(doc, bad, 0, nullptr, "")).find("cannot write"), std::string::npos);
  QVX_UStringDestroy(bad);
  QVX_UStringDestroy(name);
}

TEST_F(DocumentTest, TruncatedAndMangledFilesGiveErrorsOrRepairedDocuments) {
  Doc built(Built());
  const std::string table = SaveBytes(built, 0, "%PDF-1.4");
  const std::string stream = SaveBytes(built, 0, "%PDF-1.7");
  // Changes the first match only and returns the text as it was when there is none. Putting digits
  // in front of a number makes it wrong but well formed: a startxref of 800 becomes 9800, and a
  // table count of 6 becomes 999999996.
  auto replace = [](std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // No case says whether the file should open. Either answer is accepted, as long as a refusal
  // carries a message and an opened document can be worked with.
  std::vector<Case> cases = {
      {"empty", ""},
      {"garbage", std::string(5000, '\x07')},
      {"header only", "%PDF-1.4\n"},
      {"no trailer", table.substr(0, table.find("trailer"))},
      {"startxref wrong", replace(table, "startxref\n", "startxref\n9")},
      {"xref count absurd", replace(table, "xref\n0 ", "xref\n0 99999999")},
      {"object number absurd", replace(table, "3 0 obj", "2000000000 0 obj")},
      {"length absurd", replace(table, "/Length 30", "/Length 99999999999")},
      {"reference loop", replace(table, "/Count 1", "/Count 2 0 R/Loop [2 0 R 2 0 R]")},
      {"prev loop", replace(table, "/Size", "/Prev " + std::to_string(table.rfind("xref")) + "/Size")},
      {"endobj missing", replace(table, "endobj", "")},
      {"xref stream damaged", replace(stream, "/Type/XRef", "/Type/XRef/W[9 9 9]")},
      {"object stream damaged", replace(stream, "/Type/ObjStm/N ", "/Type/ObjStm/N 1000")},
      {"stream truncated", stream.substr(0, stream.size() / 2)},
  };
  // Cuts after a tenth, after half, and 20 bytes before the end.
  for (std::size_t cut : {table.size() / 10, table.size() / 2, table.size() - 20}) cases.push_back({"cut", table.substr(0, cut)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    Doc doc(OpenBytes(c.bytes, &error));
    if (!doc.handle) {
      // A refusal must come as the library's own error, named after the call that failed.
      EXPECT_NE(error.find("QVX_SDFDocCreateFromMemoryBuffer: "), std::string::npos);
      continue;
    }
    // Whatever opened can be read whole and written again.
    Objects(doc);
    const std::string saved = SaveBytes(doc, 0, "", &error);
    // The save itself may fail on a damaged document, but a file it does give out has to open
    // again.
    if (!saved.empty()) {
      Doc again(OpenBytes(saved, &error));
      EXPECT_TRUE(again.handle) << error;
    }
  }
  // The one damage with a fixed outcome: the objects are intact and only the offset is wrong, so
  // the document must open, say that it was repaired, and ask for a full save, since an update
  // would build on the broken table.
  Doc repaired(OpenBytes(replace(table, "startxref\n", "startxref\n9")));
  ASSERT_TRUE(repaired.handle);
  EXPECT_TRUE(Flag(QVX_SDFDocHasRepairedXRef, repaired));
  EXPECT_TRUE(Flag(QVX_SDFDocIsFullSaveRequired, repaired));
}

TEST_F(DocumentTest, ImportCopiesWhatObjectsReachOnceAndCutsThePagesParent) {
  Doc source(Built());
  Doc target;
  QVX_SDFDocCreate(&target.handle);
  QVX_Obj handles[2] = {Obj(source, 3), Obj(source, 4)};  // the page and its content stream
  // The same array is given for input and output, so afterwards the handles are the copies in the
  // target and no longer the source's objects.
  ASSERT_EQ(Message(QVX_SDFDocImportObjs(target, handles, 2, handles)), "<ok>");
  QVX_Obj contents = nullptr, parent = nullptr;
  QVX_ObjFindObj(handles[0], "Contents", &contents);
  QVX_ObjFindObj(handles[0], "Parent", &parent);
  // Following the parent would pull the page tree into the target along with the page.
  EXPECT_EQ(parent, nullptr);
  EXPECT_EQ(contents, handles[1]);  // shared within one call: copied once
  QVX_SDFDoc owner = nullptr;
  QVX_ObjGetDoc(handles[1], &owner);
  EXPECT_EQ(owner, target.handle);
  QVX_Size length = 0;
  QVX_ObjGetRawStreamLength(handles[1], &length);
  EXPECT_EQ(length, 27u);
  // Shallow: the object alone.
  QVX_Obj shallow = nullptr;
  // The 0 turns off following references. The variable contents still holds the stream from
  // before, so the null below shows that the lookup found nothing.
  ASSERT_EQ(Message(QVX_SDFDocImportObj(target, Obj(source, 3), 0, &shallow)), "<ok>");
  QVX_ObjFindObj(shallow, "Contents", &contents);
  EXPECT_EQ(contents, nullptr);
  QVX_UInt32 size = 0;
  QVX_SDFDocXRefSize(target, &size);
  // Entry 0, the page, its content stream and the shallow page: 4. A copied page tree or a second
  // copy of the stream would raise the number.
  EXPECT_EQ(size, 4u);
}

TEST_F(DocumentTest, LocksAreReentrantAndTimedTriesWaitNoLongerThanAsked) {
  Doc doc(Built());
  // This thread ends up with three write locks and one read lock: two plain ones, the read lock
  // taken while writing, and the timed one, which succeeds with no waiting because the thread
  // already owns the document.
  ASSERT_EQ(Message(QVX_SDFDocLock(doc)), "<ok>");
  ASSERT_EQ(Message(QVX_SDFDocLock(doc)), "<ok>");
  ASSERT_EQ(Message(QVX_SDFDocLockRead(doc)), "<ok>");
  QVX_Bool taken = 0;
  QVX_SDFDocTimedLock(doc, 0, &taken);
  EXPECT_TRUE(taken);
  QVX_Bool other_write = 1, other_read = 1;
  std::chrono::milliseconds waited{0};
  // Locks belong to a thread, so the refusal can only be seen from another one. Joining at once
  // means the results are read after that thread has ended.
  std::thread([&] {
    const auto start = std::chrono::steady_clock::now();
    QVX_SDFDocTimedLock(doc, 50, &other_write);
    QVX_SDFDocTimedLockRead(doc, 0, &other_read);
    waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  }).join();
  // Both variables started at 1, so a 0 here was written by the calls.
  EXPECT_FALSE(other_write);
  EXPECT_FALSE(other_read);
  // The write attempt asked for 50 milliseconds and the read attempt for none. The bound of 45
  // leaves room for rounding, and 2000 allows for a busy machine while still catching a wait
  // without end.
  EXPECT_GE(waited.count(), 45);
  EXPECT_LT(waited.count(), 2000);
  // Locks are counted, so three write unlocks and one read unlock are needed. One more must be an
  // error, which shows that the count reached zero.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Message(QVX_SDFDocUnlock(doc)), "<ok>");
  EXPECT_EQ(Message(QVX_SDFDocUnlockRead(doc)), "<ok>");
  EXPECT_NE(Message(QVX_SDFDocUnlock(doc)).find("not locked"), std::string::npos);
  // The other thread now gets the lock without waiting, and has to release it itself before it
  // ends.
  std::thread([&] { QVX_SDFDocTimedLock(doc, 0, &other_write); QVX_SDFDocUnlock(doc); }).join();
  EXPECT_TRUE(other_write);
}

TEST_F(DocumentTest, EncryptedFilesReadDecryptedOrOpenLockedAndAreNeverSavedPlain) {
  if (!HaveQpdfTool()) GTEST_SKIP() << "no qpdf";
  const std::string dir = ScratchDir("encrypted");
  Doc built(Built());
  WriteBytes(dir + "/plain.pdf", SaveBytes(built, 0, "%PDF-1.7"));
  // Both files are made from the same plain one: the first is expected to open with its strings
  // readable, the second to open locked.
  ASSERT_EQ(std::system(("qpdf --encrypt '' owner 256 -- " + dir + "/plain.pdf " + dir + "/open.pdf").c_str()), 0);
  ASSERT_EQ(std::system(("qpdf --encrypt user owner 256 -- " + dir + "/plain.pdf " + dir + "/closed.pdf").c_str()), 0);
  std::string error;
  Doc open(OpenBytes(ReadBytes(dir + "/open.pdf"), &error));
  ASSERT_TRUE(open.handle) << error;
  QVX_Obj title = nullptr;
  QVX_ObjFindObj(Obj(open, 5), "Title", &title);
  const QVX_UChar* bytes = nullptr;
  ASSERT_EQ(Message(QVX_ObjGetBuffer(title, &bytes)), "<ok>");
  // The buffer comes without a length, so the 22 characters of the title are counted out here.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 22), "A (title) with \\ and \n");
  // Saved again, it stays encrypted with the file's own security.
  const std::string saved = SaveBytes(open, 0, "", &error);
  ASSERT_FALSE(saved.empty()) << error;
  EXPECT_EQ(saved.find("A (title)"), std::string::npos) << "a string written plain";
  WriteBytes(dir + "/saved.pdf", saved);
  // qpdf wrote the odd name of Built() with a bare '#' (a stray '#' to a
  // reader), which was read as the '#' itself and is written as #23 again.
  std::string check;
  EXPECT_EQ(QpdfCheck(dir + "/saved.pdf", &check), 0) << check;
  QVX_Obj odd = nullptr;
  const char* name = nullptr;
  QVX_ObjFindObj(Obj(open, 5), "Odd", &odd);
  ASSERT_EQ(Message(QVX_ObjGetName(odd, &name)), "<ok>");
  EXPECT_STREQ(name, "a b#(c)");
  // Revision 6 goes with the 256-bit key the file was made with, so the save did not fall back to
  // another scheme.
  EXPECT_NE(check.find("R = 6"), std::string::npos) << check;

  Doc closed(OpenBytes(ReadBytes(dir + "/closed.pdf"), &error));
  ASSERT_TRUE(closed.handle) << error;
  QVX_Obj obj = nullptr;
  // Opening succeeds and gives a handle; the missing password shows only when an object is asked
  // for, or when a save is tried.
  EXPECT_NE(Message(QVX_SDFDocGetObj(closed, 1, &obj)).find("needs a password"), std::string::npos);
  SaveBytes(closed, 0, "", &error);
  EXPECT_NE(error.find("needs a password"), std::string::npos) << error;
}

TEST_F(DocumentTest, ObjectsOfAClosedDocumentAreErrors) {
  // A bare handle, not the owning Doc, because the test destroys the document itself and Doc would
  // do so a second time.
  QVX_SDFDoc doc = Built();
  QVX_Obj trailer = nullptr;
  QVX_SDFDocGetTrailer(doc, &trailer);
  ASSERT_EQ(Message(QVX_SDFDocDestroy(doc)), "<ok>");
  QVX_Bool flag = 0;
  // Handles kept past the end of their document, of an object as well as the document, must be
  // answered with an error.
  EXPECT_NE(Message(QVX_ObjIsDict(trailer, &flag)), "<ok>");
  EXPECT_NE(Message(QVX_SDFDocIsModified(doc, &flag)), "<ok>");
  QVX_SDFDoc checked = nullptr;
  // This call takes the handle as a number, so it can be asked about the old handle and about 12,
  // which was never one.
  EXPECT_NE(Message(QVX_SDFDocCheckHandle(reinterpret_cast<QVX_Ptrdiff>(doc), &checked)), "<ok>");
  EXPECT_NE(Message(QVX_SDFDocCheckHandle(12, &checked)), "<ok>");
}
