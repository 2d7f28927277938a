// Content reading through the module's flat functions against qpdf's own
// parse of the same pages, in the same run: 200 pages made by qpdf here,
// each of paths, text, an image, an inline image and a form. Ours reads
// every element (Next, its kind, a path's data, a run's bytes, an image's
// size) through the flat functions; qpdf's parseContents hands every operand
// and operator of the same pages to a callback. Prints our time over qpdf's
// (the best of several rounds, the two taking turns). Aim: at most 1.5.
#include <engine/host.h>
#include <testhost/testhost.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using vlm::testhost::Host;
using vlm::testhost::Value;

namespace {

// Returns the bytes of the sample. Font, image and form are made once and shared by all pages;
// only the content stream, the resources and the page are new each time.
std::string MakeDocument(int pages) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle font = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
  // 16 by 16 pixels of three 8-bit components make 768 bytes, which must agree with /Width,
  // /Height and /ColorSpace in the dictionary set next.
  QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, std::string(16 * 16 * 3, '\x7f'));
  image.replaceDict(QPDFObjectHandle::parse(
      "<< /Type /XObject /Subtype /Image /Width 16 /Height 16 /ColorSpace /DeviceRGB /BitsPerComponent 8 >>"));
  QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "0 0 m 10 10 l S 0 0 5 5 re f");
  form.replaceDict(QPDFObjectHandle::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] >>"));
  for (int i = 0; i < pages; ++i) {
    std::string content = "q 1 0 0 1 10 10 cm 0.5 g 1 0 0 RG 2 w\n";
    // Two paths a turn, 120 a page. For k = 5 the first is "5 15 m 15 5 l 5 0 15 7 5 5 c h S",
    // which covers moves, lines, curves and closing; the second is a filled rectangle.
    for (int k = 0; k < 60; ++k) {
      const std::string a = std::to_string(k), b = std::to_string(k * 3 % 500);
      content += a + " " + b + " m " + b + " " + a + " l " + a + " 0 " + b + " 7 " + a + " " + a + " c h S\n";
      content += a + " " + a + " 20 30 re f\n";
    }
    content += "BT /F1 12 Tf 72 720 Td\n";
    // Each turn shows text twice, once as a plain string and once as an array with spacing, so a
    // page has 80 text operations.
    for (int k = 0; k < 40; ++k)
      content += "(Line " + std::to_string(k) + " of page " + std::to_string(i) + ") Tj 0 -14 Td [(A) -120 (B) 30 (C)] TJ\n";
    content += "ET\nq 100 0 0 100 300 300 cm /Im1 Do Q /Fm1 Do\n";
    // A 4 by 4 grey image at 8 bits a component is exactly 16 bytes, the run of x before EI. The
    // last Q closes the q that opened the page.
    content += "BI /W 4 /H 4 /CS /G /BPC 8 ID " + std::string(16, 'x') + " EI\nQ\n";
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> /XObject << >> >>");
    resources.getKey("/Font").replaceKey("/F1", font);
    resources.getKey("/XObject").replaceKey("/Im1", image);
    resources.getKey("/XObject").replaceKey("/Fm1", form);
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    page.replaceKey("/Resources", resources);
    pdf.addPage(page, false);
  }
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // Content is stored Flate-compressed, so qpdf's parse has to inflate it as well.
  writer.setCompressStreams(true);
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Exits on a failed call, so the reading loop can take a null value to mean the end of a page and
// nothing else.
Value Call(Host& host, const char* function, std::initializer_list<vlm::testhost::Arg> args) {
  auto result = host.call(function, args);
  if (!result.returned()) {
    std::fprintf(stderr, "%s failed: %s%s\n", function, result.fatal.c_str(), result.exception_message().c_str());
    std::exit(1);
  }
  return result.value;
}

// Only counts what parseContents hands over. Whatever is not an operator falls under operands,
// including the data of the inline image. A new one is made for each page, and its totals are
// added up by the caller.
class Counting : public QPDFObjectHandle::ParserCallbacks {
 public:
  void handleObject(QPDFObjectHandle obj) override {
    if (obj.isOperator()) ++operators;
    else ++operands;
  }
  void handleEOF() override {}
  long operators = 0, operands = 0;
};

}  // namespace

int main() {
  const int pages = 200;
  const std::string bytes = MakeDocument(pages);
  const long size = static_cast<long>(bytes.size());
  Host host;
  host.load(VLM_MODULE_PATH);
  host.begin();
  // Both read documents opened once, outside the timing: what is measured is the reading of content.
  Value doc = Call(host, "new_pdfdoc", {bytes, size});
  QPDF pdf;
  pdf.processMemoryFile("bench", bytes.data(), bytes.size());
  // The page handles refer to pdf, and pdf reads from bytes without copying them, so both must
  // live until the last round.
  std::vector<QPDFPageObjectHelper> qpages = QPDFPageDocumentHelper(pdf).getAllPages();
  std::vector<Value> our_pages;
  for (long i = 1; i <= pages; ++i) our_pages.push_back(Call(host, "pdfdoc_getpage", {doc, i}));

  // These run on through all five rounds. The report divides elements and operators by 5, which
  // has to follow the number of rounds; the checksum is printed undivided.
  long elements = 0, checksum = 0, operators = 0;
  // One reader is created for each pass and reused, with a begin and an end around each page.
  auto ours = [&] {
    Value reader = Call(host, "new_elementreader", {});
    for (Value& page : our_pages) {
      Call(host, "elementreader_begin", {reader, page});
      while (true) {
        Value e = Call(host, "elementreader_next", {reader});
        if (e.is_null()) break;
        ++elements;
        const long type = Call(host, "element_gettype", {e}).as_long();
        // What is read depends on the element's type: path operators and points, text bytes or
        // image size. Other elements are counted but not looked into. The lengths go into the
        // checksum, so the results are used.
        if (type == 1) {
          Value data = Call(host, "element_getpathdata", {e});
          checksum += static_cast<long>(Call(host, "pathdata_getoperators", {data}).bytes().size());
          checksum += static_cast<long>(Call(host, "pathdata_getpoints", {data}).size());
        } else if (type == 3) {
          checksum += static_cast<long>(Call(host, "element_gettextdata", {e}).bytes().size());
        } else if (type == 6 || type == 7) {
          checksum += Call(host, "element_getimagedatasize", {e}).as_long();
        }
      }
      Call(host, "elementreader_end", {reader});
    }
  };
  auto theirs = [&] {
    // Parses only the page's own content; the form's stream behind /Fm1 Do is not entered.
    for (QPDFPageObjectHelper& page : qpages) {
      Counting counting;
      page.parseContents(&counting);
      operators += counting.operators + counting.operands;
    }
  };
  // Starting from a huge value lets the first round set the best time. There is no untimed
  // warm-up: a slow first round simply loses to a later one.
  double best_ours = 1e300, best_theirs = 1e300;
  for (int round = 0; round < 5; ++round) {
    auto start = std::chrono::steady_clock::now();
    ours();
    best_ours = std::min(best_ours, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    start = std::chrono::steady_clock::now();
    theirs();
    best_theirs = std::min(best_theirs, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  host.end();
  std::printf("document: %zu bytes, %d pages, %ld elements and %ld qpdf objects a pass (checksum %ld)\n", bytes.size(),
              pages, elements / 5, operators / 5, checksum);
  std::printf("every element read through the flat functions: ours %.2f ms, qpdf parseContents %.2f ms, ratio %.2f\n",
              best_ours * 1e3, best_theirs * 1e3, best_ours / best_theirs);
  return 0;
}
