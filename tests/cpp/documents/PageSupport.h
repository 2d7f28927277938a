// Helpers of the page tests: PDF files written from object bodies, documents
// and pages through the flat interface, and qpdf's own reading of pages.
#ifndef VLM_TESTS_PAGES_PAGESUPPORT_H
#define VLM_TESTS_PAGES_PAGESUPPORT_H

#include <array>
#include <string>
#include <vector>

#include "QVX.h"

namespace pagetest {

std::string Message(QVX_exception_ e);
#define EXPECT_OK(call) EXPECT_EQ(::pagetest::Message(call), "<ok>")
#define ASSERT_OK(call) ASSERT_EQ(::pagetest::Message(call), "<ok>")

// A file whose objects 1..n have these bodies (object 1 the catalog), with
// a correct cross-reference table.
std::string MakePdf(const std::vector<std::string>& bodies);

// A document handle released at the end of the scope.
struct Doc {
  QVX_PDFDoc handle = nullptr;
  Doc() = default;
  explicit Doc(QVX_PDFDoc h) : handle(h) {}
  Doc(const Doc&) = delete;
  Doc& operator=(const Doc&) = delete;
  ~Doc();
  operator QVX_PDFDoc() const { return handle; }
};

QVX_PDFDoc Open(const std::string& bytes);
QVX_PDFDoc New();
int Count(QVX_PDFDoc doc);
QVX_Page PageAt(QVX_PDFDoc doc, unsigned number);
std::array<double, 4> Box(QVX_Page page, int box = 0);
int Rotation(QVX_Page page);
// The media box widths of the pages in order: a fingerprint of the order of
// pages made with distinct widths.
std::vector<int> Widths(QVX_PDFDoc doc);
// A new document of pages with media boxes 0 0 w 792 for the given widths.
QVX_PDFDoc WithWidths(const std::vector<int>& widths);
std::string Save(QVX_PDFDoc doc, QVX_UInt32 flags = 0);

// qpdf's reading of a file's pages: their count and media boxes (empty when
// qpdf finds none for a page).
struct QpdfPages {
  bool opened = false;
  bool warned = false;  // qpdf warned while reading (a tree it had to mend, for one)
  std::vector<std::vector<double>> media_boxes;
  std::vector<std::string> objects;  // each page's object, "n g"
};
QpdfPages ReadWithQpdf(const std::string& bytes);

// What the command-line tools say of a file: `qpdf --show-npages` (-1
// without the tool), and poppler's pdfinfo (opened false without the tool):
// the page count and each page's size, width and height as poppler takes
// them (0 x 0 for a page it cannot read).
int QpdfShowNpages(const std::string& path);
struct PopplerPages {
  bool opened = false;
  int count = -1;
  std::vector<std::pair<double, double>> sizes;
};
bool HavePdfinfo();
PopplerPages ReadWithPdfinfo(const std::string& path);

// The live handles of a kind (QVX_test.h).
long long Live(const char* kind);

}  // namespace pagetest

#endif
