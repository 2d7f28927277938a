/*
 * Builds, walks and checks PDF outlines through the QVX interface, and reads outlines and file
 * specifications a second time with qpdf so that tests can compare the two. The walkers format
 * their entries through Line, so forward, backward and qpdf outlines compare as plain strings. The
 * QVX side works on an open document, the qpdf side on saved bytes, and page targets are object
 * numbers on both. Damaged outlines are expected: walks are bounded by a limit, a set of items
 * already met, or both. Most QVX calls are checked with EXPECT, so a helper goes on after a
 * failure and returns what it has.
 */
#include "NavigationSupport.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFOutlineObjectHelper.hh>

#include <algorithm>
#include <functional>
#include <set>

namespace navtest {

// The size is passed along, so a NUL inside the text doesn't cut it short.
Str::Str(const std::string& utf8) {
  EXPECT_EQ(Message(QVX_UStringCreateFromCharString(utf8.data(), static_cast<int>(utf8.size()), e_qvx_utf8, &handle)),
            "<ok>");
}
// A Str written as an argument lives until the end of the full expression: long enough for the
// call it's passed to, but its handle must not be kept afterwards.
Str::~Str() { QVX_UStringDestroy(handle); }

// Converts in two passes: a null buffer asks for the size, then a buffer of that size is filled.
// Empty text needs no second pass.
std::string Utf8(QVX_UString text) {
  int size = 0;
  EXPECT_EQ(Message(QVX_UStringConvertToUtf8(text, nullptr, 0, 0, &size)), "<ok>");
  std::string out(static_cast<std::size_t>(size), '\0');
  if (size > 0) {
    EXPECT_EQ(Message(QVX_UStringConvertToUtf8(text, out.data(), size, 0, &size)), "<ok>");
  }
  return out;
}

// A call that succeeds gives "no error", so a test expecting a refusal fails with readable text
// instead of reading a null exception.
std::string Failure(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "no error"; }

bool Valid(QVX_Bookmark item) {
  QVX_Bool valid = 0;
  EXPECT_EQ(Message(QVX_BookmarkIsValid(item, &valid)), "<ok>");
  return valid != 0;
}

std::string Title(QVX_Bookmark item) {
  QVX_UString title = nullptr;
  EXPECT_EQ(Message(QVX_BookmarkGetTitle(item, &title)), "<ok>");
  std::string text = title ? Utf8(title) : "";
  QVX_UStringDestroy(title);
  return text;
}

// Starts at -99 so that a count the call never wrote can't pass for 0, which is a real answer.
int OpenCount(QVX_Bookmark item) {
  int count = -99;
  EXPECT_EQ(Message(QVX_BookmarkGetOpenCount(item, &count)), "<ok>");
  return count;
}

// Takes any of the getters that lead from one item to another: next, previous, first or last
// child. The end of a list isn't an error here; callers test the result with Valid.
QVX_Bookmark Step(QVX_exception_ (*step)(QVX_Bookmark, QVX_Bookmark*), QVX_Bookmark item) {
  QVX_Bookmark next = nullptr;
  EXPECT_EQ(Message(step(item, &next)), "<ok>");
  return next;
}

QVX_Bookmark First(QVX_PDFDoc doc) {
  QVX_Bookmark first = nullptr;
  EXPECT_EQ(Message(QVX_PDFDocGetFirstBookmark(doc, &first)), "<ok>");
  return first;
}

QVX_Bookmark Child(QVX_Bookmark parent, const std::string& title) {
  QVX_Bookmark child = nullptr;
  EXPECT_EQ(Message(QVX_BookmarkAddNewChild(parent, Str(title), &child)), "<ok>");
  return child;
}

// Takes two calls: the item is created for the document first and joins the top level only when
// added.
QVX_Bookmark Root(QVX_PDFDoc doc, const std::string& title) {
  QVX_Bookmark item = nullptr;
  EXPECT_EQ(Message(QVX_BookmarkCreate(doc, Str(title), &item)), "<ok>");
  EXPECT_EQ(Message(QVX_PDFDocAddRootBookmark(doc, item)), "<ok>");
  return item;
}

QVX_Bookmark Found(QVX_PDFDoc doc, const std::string& title) {
  QVX_Bookmark found = nullptr;
  EXPECT_EQ(Message(QVX_BookmarkFind(First(doc), Str(title), &found)), "<ok>");
  return found;
}

// Gives 0 for a null object, which can't be confused with a real one because PDF reserves object
// number 0.
unsigned ObjNum(QVX_Obj obj) {
  QVX_UInt32 number = 0;
  if (obj) {
    EXPECT_EQ(Message(QVX_ObjGetObjNum(obj, &number)), "<ok>");
  }
  return number;
}

namespace {

// Gives the object number of the page, not its position in the document. A null destination or an
// invalid page gives 0, and validity is checked before the page is asked for its object.
unsigned PageNumberOf(QVX_Destination dest) {
  if (!dest) return 0;
  QVX_Page page = nullptr;
  EXPECT_EQ(Message(QVX_DestinationGetPage(dest, &page)), "<ok>");
  QVX_Bool valid = 0;
  EXPECT_EQ(Message(QVX_PageIsValid(page, &valid)), "<ok>");
  if (!valid) return 0;
  QVX_Obj obj = nullptr;
  EXPECT_EQ(Message(QVX_PageGetSDFObj(page, &obj)), "<ok>");
  return ObjNum(obj);
}

// Text gathered so far with its line count, kept so that a walk can test its limit without
// scanning the text.
struct Walked {
  std::string text;
  std::size_t lines = 0;
};

// Level 1, title "A", count -2 and page 7 give "  A (-2) -> 7". A count of 0 is left out, but a
// page of 0 is printed when pages are asked for, so a missing target shows.
void Line(Walked& out, int level, const std::string& title, int count, bool pages, unsigned page) {
  out.text += std::string(2 * static_cast<std::size_t>(level), ' ') + title;
  if (count != 0) out.text += " (" + std::to_string(count) + ")";
  if (pages) out.text += " -> " + std::to_string(page);
  out.text += "\n";
  ++out.lines;
}

}  // namespace

// Looks at /Dest first and at the action only when there is no /Dest.
unsigned DestPage(QVX_Bookmark item) {
  QVX_Obj dict = nullptr;
  EXPECT_EQ(Message(QVX_BookmarkGetSDFObj(item, &dict)), "<ok>");
  QVX_Obj dest = nullptr;
  EXPECT_EQ(Message(QVX_ObjFindObj(dict, "Dest", &dest)), "<ok>");
  if (dest) {
    QVX_Destination view = nullptr;
    // Not wrapped in EXPECT: a /Dest that can't be read counts as no page rather than a test
    // failure, and the action isn't tried instead.
    if (QVX_DestinationCreate(dest, &view) != nullptr) return 0;
    return PageNumberOf(view);
  }
  QVX_Action action = nullptr;
  EXPECT_EQ(Message(QVX_BookmarkGetAction(item, &action)), "<ok>");
  if (!action) return 0;
  QVX_Destination view = nullptr;
  EXPECT_EQ(Message(QVX_ActionGetDest(action, &view)), "<ok>");
  return PageNumberOf(view);
}

std::string Outline(QVX_PDFDoc doc, bool pages, std::size_t limit) {
  Walked out;
  // Shared by all levels, so an item reached twice, by a loop or from two parents, is printed once
  // and the walk ends there.
  std::set<QVX_Bookmark> seen;
  std::function<void(QVX_Bookmark, int)> walk = [&](QVX_Bookmark item, int level) {
    for (; Valid(item) && out.lines < limit && seen.insert(item).second; item = Step(QVX_BookmarkGetNext, item)) {
      Line(out, level, Title(item), OpenCount(item), pages, pages ? DestPage(item) : 0);
      walk(Step(QVX_BookmarkGetFirstChild, item), level + 1);
    }
  };
  walk(First(doc), 0);
  return out.text;
}

std::string OutlineBackwards(QVX_PDFDoc doc, std::size_t limit) {
  // The top level's last item: from the first, as far as /Next goes.
  Walked out;
  std::set<QVX_Bookmark> seen;
  std::function<std::vector<std::string>(QVX_Bookmark, int)> walk = [&](QVX_Bookmark last, int level) {
    // One block per item: its own line, then those below it. Blocks are reversed, not lines, so
    // parents stay above their children. For A with child K, then B, the walk meets B, A, K; the
    // blocks {B}, {A, K} reverse to A, K, B, where reversed lines would give K, A, B.
    std::vector<std::vector<std::string>> items;
    for (QVX_Bookmark item = last; Valid(item) && out.lines < limit && seen.insert(item).second;
         item = Step(QVX_BookmarkGetPrev, item)) {
      Walked line;
      Line(line, level, Title(item), OpenCount(item), false, 0);
      // Line counted into the temporary, so the shared count that the limit tests is raised here.
      ++out.lines;
      std::vector<std::string> lines{line.text};
      for (std::string& kid : walk(Step(QVX_BookmarkGetLastChild, item), level + 1)) lines.push_back(kid);
      items.push_back(lines);
    }
    std::reverse(items.begin(), items.end());
    std::vector<std::string> flat;
    for (auto& lines : items)
      for (auto& line : lines) flat.push_back(line);
    return flat;
  };
  QVX_Bookmark last = First(doc);
  // Separate from seen, as the walk must still visit these items. If /Next loops, the search stops
  // at the first item met twice and the walk starts from there.
  std::set<QVX_Bookmark> passed;
  while (Valid(last) && passed.insert(last).second) {
    QVX_Bookmark next = Step(QVX_BookmarkGetNext, last);
    if (!Valid(next)) break;
    last = next;
  }
  for (const std::string& line : walk(last, 0)) out.text += line;
  return out.text;
}

// Counts items as a caller without any loop protection would. It keeps no set of items, so a loop
// shows only by passing the limit, which gives -1. With a limit of 3, three items give 3 and four
// give -1. An empty outline gives 0.
long long NaiveWalk(QVX_PDFDoc doc, bool backwards, long long limit) {
  long long lines = 0;
  std::function<bool(QVX_Bookmark)> walk = [&](QVX_Bookmark item) {
    for (; Valid(item); item = Step(backwards ? QVX_BookmarkGetPrev : QVX_BookmarkGetNext, item)) {
      if (++lines > limit) return false;
      // A false from below is passed straight up, so passing the limit at any depth ends the whole
      // walk.
      if (!walk(Step(backwards ? QVX_BookmarkGetLastChild : QVX_BookmarkGetFirstChild, item))) return false;
    }
    return true;
  };
  QVX_Bookmark start = First(doc);
  if (!Valid(start)) return 0;
  if (backwards) {
    // Finding the last item needs its own bound, since a loop in /Next would otherwise never end;
    // its steps don't count towards lines.
    for (long long steps = 0; Valid(Step(QVX_BookmarkGetNext, start)); start = Step(QVX_BookmarkGetNext, start))
      if (++steps > limit) return -1;
  }
  return walk(start) ? lines : -1;
}

std::string QpdfOutline(const std::string& bytes, bool pages) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    // qpdf reads from this buffer without copying it, so bytes must outlive pdf.
    pdf.processMemoryFile("outline", bytes.data(), bytes.size(), "");
    QPDFOutlineDocumentHelper outlines(pdf);
    Walked out;
    std::function<void(std::vector<QPDFOutlineObjectHelper>, int)> walk = [&](std::vector<QPDFOutlineObjectHelper> items,
                                                                            int level) {
      for (QPDFOutlineObjectHelper& item : items) {
        unsigned page = 0;
        if (pages) {
          QPDFObjectHandle target = item.getDestPage();
          // Without a page dictionary as target the number stays 0, matching what DestPage gives
          // for no page.
          if (target.isDictionary()) page = static_cast<unsigned>(target.getObjectID());
        }
        Line(out, level, item.getTitle(), item.getCount(), pages, page);
        walk(item.getKids(), level + 1);
      }
    };
    walk(outlines.getTopLevelOutlines(), 0);
    return out.text;
  } catch (const std::exception& e) {
    // Returned as text so that a comparison fails showing the reason instead of the exception
    // ending the test.
    return std::string("<qpdf cannot open it: ") + e.what() + ">";
  }
}

// Checks the links and counts in the raw dictionaries, one line per problem; an empty result means
// none was found. A document without an /Outlines dictionary also gives an empty result.
std::string QpdfOutlineProblems(const std::string& bytes) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("outline", bytes.data(), bytes.size(), "");
    QPDFObjectHandle root = pdf.getRoot().getKey("/Outlines");
    if (!root.isDictionary()) return "";
    std::string problems;
    std::set<QPDFObjGen> seen;
    // Compares by object and generation number, so a direct object never matches, not even a copy
    // with equal content.
    auto same = [](QPDFObjectHandle a, QPDFObjectHandle b) {
      return a.isIndirect() && b.isIndirect() && a.getObjGen() == b.getObjGen();
    };
    auto count_of = [](QPDFObjectHandle item) {
      QPDFObjectHandle count = item.getKey("/Count");
      return count.isInteger() ? count.getIntValueAsInt() : 0;
    };
    // The visible lines under a node, checking its list on the way.
    std::function<long long(QPDFObjectHandle, const std::string&)> check = [&](QPDFObjectHandle parent,
                                                                              const std::string& name) -> long long {
      long long visible = 0;
      QPDFObjectHandle prev = QPDFObjectHandle::newNull();
      QPDFObjectHandle item = parent.getKey("/First");
      while (item.isDictionary()) {
        const std::string title = item.getKey("/Title").isString() ? item.getKey("/Title").getUTF8Value() : "?";
        if (!item.isIndirect()) problems += title + ": a direct item\n";
        if (!seen.insert(item.getObjGen()).second) {
          problems += title + ": met twice\n";
          // Leaves the list at once, as following it further could go round for ever; the checks
          // of its end are skipped.
          return visible;
        }
        if (!same(item.getKey("/Parent"), parent)) problems += title + ": /Parent is not " + name + "\n";
        // The first item must have no /Prev at all; each later one must point back to the item
        // just passed.
        if (prev.isNull() ? item.hasKey("/Prev") : !same(item.getKey("/Prev"), prev))
          problems += title + ": wrong /Prev\n";
        const long long below = check(item, title);
        const int count = count_of(item);
        // The sign tells open from closed, and the size must be the lines that show when the item
        // is open. Two children, one of them open with three of its own, make 5 below, so 5 or -5
        // passes. With nothing below only 0, or no /Count, does.
        if (below == 0 ? count != 0 : (count != below && count != -below))
          problems += title + ": /Count " + std::to_string(count) + " for " + std::to_string(below) + " below\n";
        // An open item with 5 below adds 6 lines to its parent, a closed one just its own.
        visible += 1 + (count > 0 ? count : 0);
        prev = item;
        item = item.getKey("/Next");
      }
      if (!item.isNull()) problems += name + ": a /Next that is no item\n";
      // An empty list allows neither /First nor /Last; otherwise /Last must be the item the walk
      // ended on.
      if (prev.isNull() ? parent.hasKey("/Last") || parent.hasKey("/First") : !same(parent.getKey("/Last"), prev))
        problems += name + ": wrong /Last\n";
      return visible;
    };
    const long long total = check(root, "the root");
    // Unlike an item's count, the root's must match in sign too. A missing /Count reads as 0,
    // which fits only an empty outline.
    if (count_of(root) != total)
      problems += "the root: /Count " + std::to_string(count_of(root)) + " for " + std::to_string(total) + " visible\n";
    return problems;
  } catch (const std::exception& e) {
    return std::string("<qpdf cannot open it: ") + e.what() + ">";
  }
}

// A dictionary without an embedded stream still counts as found, with the stream fields left at
// their defaults. Anything but a dictionary under that number is not found.
QpdfFileSpec QpdfReadFileSpec(const std::string& bytes, unsigned object_number) {
  QpdfFileSpec out;
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("filespec", bytes.data(), bytes.size(), "");
    // Looks for generation 0 only, as callers pass just the object number.
    QPDFObjectHandle obj = pdf.getObjectByID(static_cast<int>(object_number), 0);
    if (!obj.isDictionary()) return out;
    QPDFFileSpecObjectHelper spec(obj);
    out.found = true;
    out.filename = spec.getFilename();
    QPDFObjectHandle stream = spec.getEmbeddedFileStream();
    if (stream.isStream()) {
      QPDFEFStreamObjectHelper file(stream);
      // Decodes the stream through all its filters, so the data compares with the original file
      // however it was compressed.
      std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_all);
      out.data.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
      out.size = static_cast<long long>(file.getSize());
      out.checksum = file.getChecksum();
      out.mod_date = file.getModDate();
      QPDFObjectHandle type = stream.getDict().getKey("/Type");
      out.subtype_of_stream = type.isName() ? type.getName() : "";
    }
  } catch (const std::exception&) {
    // Fields filled before the exception keep their values, so callers must test found before
    // using any of them.
    out.found = false;
  }
  return out;
}

}  // namespace navtest
