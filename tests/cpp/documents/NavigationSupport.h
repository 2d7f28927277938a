// Helpers of the navigation tests: strings, outlines written out as text
// through the flat interface, and qpdf's own reading of outlines and file
// specifications (qpdf's headers stay in NavigationSupport.cpp).
#ifndef VLM_TESTS_NAVIGATION_NAVIGATIONSUPPORT_H
#define VLM_TESTS_NAVIGATION_NAVIGATIONSUPPORT_H

#include <string>
#include <vector>

#include "PageSupport.h"
#include "QVX.h"

namespace navtest {

using pagetest::Message;

// A core string released at the end of the scope.
struct Str {
  QVX_UString handle = nullptr;
  explicit Str(const std::string& utf8);
  Str(const Str&) = delete;
  Str& operator=(const Str&) = delete;
  ~Str();
  operator QVX_UString() const { return handle; }
};
std::string Utf8(QVX_UString text);  // releases nothing
std::string Failure(QVX_exception_ e);  // the message, or "no error"

// Outline items through the flat interface.
bool Valid(QVX_Bookmark item);
std::string Title(QVX_Bookmark item);
int OpenCount(QVX_Bookmark item);
QVX_Bookmark Step(QVX_exception_ (*step)(QVX_Bookmark, QVX_Bookmark*), QVX_Bookmark item);
QVX_Bookmark First(QVX_PDFDoc doc);
QVX_Bookmark Child(QVX_Bookmark parent, const std::string& title);  // AddNewChild
QVX_Bookmark Root(QVX_PDFDoc doc, const std::string& title);       // Create + AddRootBookmark
QVX_Bookmark Found(QVX_PDFDoc doc, const std::string& title);      // Find from the first item
// The object number of the page an item's destination leads to (0 for
// none): its /Dest, or the destination of its /A.
unsigned DestPage(QVX_Bookmark item);

// The outline as text, one line per item: indentation by level, the title,
// and " (count)" when /Count is not 0. Forwards walks /First and /Next;
// backwards walks /Last and /Prev and reverses each list, so that a
// consistent outline gives the same text both ways. `pages` adds " -> n"
// with the destination's page object number. Walks stop at an item met
// twice or past `limit` lines.
std::string Outline(QVX_PDFDoc doc, bool pages = false, std::size_t limit = 10000);
std::string OutlineBackwards(QVX_PDFDoc doc, std::size_t limit = 10000);

// The lines a naive walk gives (no memory of the items met, as a script
// walks), forwards by /First and /Next, or backwards by /Last and /Prev;
// -1 when it passes `limit` lines (it would not end).
long long NaiveWalk(QVX_PDFDoc doc, bool backwards, long long limit = 1000);

// qpdf's reading: QPDFOutlineDocumentHelper, written as Outline writes it
// ("<qpdf cannot open it>" when it fails).
std::string QpdfOutline(const std::string& bytes, bool pages = false);
// What is wrong with a file's outline as qpdf's object graph shows it: for
// every item /Parent, /Prev, /Next, the parent's /First and /Last, and
// every /Count (items by the signed rule, the root the visible total);
// "" when nothing.
std::string QpdfOutlineProblems(const std::string& bytes);

// A file specification of a saved file, as qpdf reads it.
struct QpdfFileSpec {
  bool found = false;
  std::string filename;   // QPDFFileSpecObjectHelper::getFilename
  std::string data;       // the embedded stream's decoded data
  long long size = -1;    // /Params /Size
  std::string checksum;   // /Params /CheckSum, as bytes
  std::string mod_date;   // /Params /ModDate
  std::string subtype_of_stream;  // the stream's /Type
};
QpdfFileSpec QpdfReadFileSpec(const std::string& bytes, unsigned object_number);

unsigned ObjNum(QVX_Obj obj);

}  // namespace navtest

#endif
