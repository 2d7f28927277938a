/*
 * Builds small PDF files in memory, drives the flat interface on them, and reads the results back
 * with qpdf and poppler so that tests can compare the readings. Library calls go through
 * EXPECT_OK, so a failure is recorded and the helper still returns a value, since gtest's ASSERT
 * macros cannot be used in functions that return one. Bytes from MakePdf or Save go to Open or
 * ReadWithQpdf directly, while the command-line readers need a file already written to a path.
 */
#include "PageSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "QVX_test.h"

namespace pagetest {

std::string Message(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

// Each offset is taken just before its object is appended: the header is 9 bytes long, so object 1
// starts at 9 and its entry reads 0000000009 00000 n.
std::string MakePdf(const std::vector<std::string>& bodies) {
  std::string out = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The count is one more than the bodies because object 0, the head of the free list, has an
  // entry too.
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    // Readers seek by entry number, so each entry must be exactly 20 bytes, including the space
    // before the newline.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

Doc::~Doc() {
  if (handle) QVX_PDFDocDestroy(handle);
}

QVX_PDFDoc Open(const std::string& bytes) {
  QVX_PDFDoc doc = nullptr;
  EXPECT_OK(QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &doc));
  return doc;
}

QVX_PDFDoc New() {
  QVX_PDFDoc doc = nullptr;
  EXPECT_OK(QVX_PDFDocCreate(&doc));
  return doc;
}

int Count(QVX_PDFDoc doc) {
  int count = -1;
  EXPECT_OK(QVX_PDFDocGetPageCount(doc, &count));
  return count;
}

QVX_Page PageAt(QVX_PDFDoc doc, unsigned number) {
  QVX_Page page = nullptr;
  EXPECT_OK(QVX_PDFDocGetPage(doc, number, &page));
  return page;
}

std::array<double, 4> Box(QVX_Page page, int box) {
  QVX_rect rect{};
  EXPECT_OK(QVX_PageGetBox(page, box, &rect));
  return {rect.x1, rect.y1, rect.x2, rect.y2};
}

int Rotation(QVX_Page page) {
  int rotation = -1;
  EXPECT_OK(QVX_PageGetRotation(page, &rotation));
  return rotation;
}

std::vector<int> Widths(QVX_PDFDoc doc) {
  std::vector<int> widths;
  const int count = Count(doc);
  // Pages are numbered from 1. The right edge is taken as the width, which holds for boxes
  // starting at x 0; fractions are cut off.
  for (int i = 1; i <= count; ++i) widths.push_back(static_cast<int>(Box(PageAt(doc, i))[2]));
  return widths;
}

QVX_PDFDoc WithWidths(const std::vector<int>& widths) {
  QVX_PDFDoc doc = New();
  for (int width : widths) {
    QVX_rect box{0, 0, static_cast<double>(width), 792, nullptr};
    QVX_Page page = nullptr;
    EXPECT_OK(QVX_PDFDocPageCreate(doc, &box, &page));
    // A created page joins the page sequence only when pushed.
    EXPECT_OK(QVX_PDFDocPagePushBack(doc, page));
  }
  return doc;
}

std::string Save(QVX_PDFDoc doc, QVX_UInt32 flags) {
  const QVX_UChar* buffer = nullptr;
  QVX_Size size = 0;
  EXPECT_OK(QVX_PDFDocSaveMemoryBuffer(doc, flags, &buffer, &size));
  // The size is passed explicitly because PDF bytes may contain zeros.
  return buffer ? std::string(reinterpret_cast<const char*>(buffer), size) : std::string();
}

QpdfPages ReadWithQpdf(const std::string& bytes) {
  QpdfPages pages;
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("test", bytes.data(), bytes.size(), "");
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
      pages.objects.push_back(page.getObjectHandle().getObjGen().unparse(' '));
      std::vector<double> box;
      QPDFObjectHandle media = page.getMediaBox();
      if (media.isArray() && media.getArrayNItems() == 4) {
        for (int i = 0; i < 4; ++i) {
          QPDFObjectHandle item = media.getArrayItem(i);
          if (!item.isNumber()) {
            box.clear();
            break;
          }
          box.push_back(item.getNumericValue());
        }
      }
      // Pushed even when empty, so that media_boxes and objects keep the same index for a page.
      pages.media_boxes.push_back(box);
    }
    // Asked after the page walk, which can itself raise warnings; suppressing them only stops the
    // printing.
    pages.warned = pdf.anyWarnings();
    pages.opened = true;
  } catch (...) {
    pages.opened = false;
  }
  return pages;
}

namespace {

// A command's standard output, and its exit status in `status`.
std::string Run(const std::string& command, int& status) {
  std::string text;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    status = -1;
    return text;
  }
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
  // This is a wait status, not the bare exit code: an exit with 3 typically arrives as 768.
  status = ::pclose(pipe);
  return text;
}

}  // namespace

int QpdfShowNpages(const std::string& path) {
  int status = 0;
  const std::string out = Run("qpdf --show-npages '" + path + "' 2>/dev/null", status);
  // qpdf exits with 3 when it only had warnings, and the count is still printed. A missing tool
  // makes the shell exit with 127, which gives -1.
  if (status != 0 && (status == -1 || WEXITSTATUS(status) != 3)) return -1;
  return std::atoi(out.c_str());
}

bool HavePdfinfo() { return std::system("pdfinfo -v >/dev/null 2>&1") == 0; }

PopplerPages ReadWithPdfinfo(const std::string& path) {
  PopplerPages pages;
  int status = 0;
  const std::string out = Run("pdfinfo -f 1 -l 100000 '" + path + "' 2>/dev/null", status);
  if (status != 0) return pages;
  pages.opened = true;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    int page = 0;
    double width = 0, height = 0;
    // The two patterns exclude each other: the "s" of "Pages:" fails the second, and a space in a
    // pattern matches any run of blanks.
    if (std::sscanf(line.c_str(), "Pages: %d", &page) == 1) pages.count = page;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf", &page, &width, &height) == 3)
      pages.sizes.emplace_back(width, height);
  }
  return pages;
}

long long Live(const char* kind) { return QVX_TestLiveHandles(kind); }

}  // namespace pagetest
