// Pages through the module's flat functions against qpdf's own library, in
// the same run, on a 1,000-page document that qpdf makes here: open it, visit
// every page's media box, and insert the pages of a second copy of it at the
// end. The two take turns for five rounds; prints the median of the rounds'
// ratios of our time over qpdf's.
#include <engine/host.h>
#include <testhost/testhost.h>

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cstdio>
#include <cstdlib>

#include "Rounds.h"
#include "SampleDocument.h"

using vlm::testhost::Host;
using vlm::testhost::Value;

namespace {

Value Call(Host& host, const char* function, std::initializer_list<vlm::testhost::Arg> args) {
  auto result = host.call(function, args);
  if (!result.returned()) {
    std::fprintf(stderr, "%s failed: %s%s\n", function, result.fatal.c_str(), result.exception_message().c_str());
    std::exit(1);
  }
  return result.value;
}

}  // namespace

int main(int argc, char** argv) {
  const bool ours_only = bench::OursOnly(argc, argv);
  const std::string bytes = bench::MakeDocument(1000);
  const long size = static_cast<long>(bytes.size());
  const int rounds = 5;
  Host host;
  host.load(VLM_MODULE_PATH);
  host.begin();
  double sum = 0;

  const bench::Turns turns = bench::TakeTurns(rounds, [&] {
    Value doc = Call(host, "new_pdfdoc", {bytes, size});
    const long count = Call(host, "pdfdoc_getpagecount", {doc}).as_long();
    for (long i = 1; i <= count; ++i) {
      Value page = Call(host, "pdfdoc_getpage", {doc, i});
      Value box = Call(host, "page_getmediabox", {page});
      sum += Call(host, "rect_getx2", {box}).as_double();
    }
    Value second = Call(host, "new_pdfdoc", {bytes, size});
    Call(host, "pdfdoc_insertpages", {doc, count + 1, second, 1L, count, 0L});
    if (Call(host, "pdfdoc_getpagecount", {doc}).as_long() != 2 * count) std::exit(2);
  }, [&] {
    QPDF pdf;
    pdf.processMemoryFile("bench", bytes.data(), bytes.size());
    QPDFPageDocumentHelper pages(pdf);
    for (QPDFPageObjectHelper& page : pages.getAllPages()) sum += page.getMediaBox().getArrayItem(2).getNumericValue();
    QPDF second;
    second.processMemoryFile("second", bytes.data(), bytes.size());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(second).getAllPages()) pages.addPage(page, false);
    if (pages.getAllPages().size() != 2000) std::exit(2);
  }, ours_only);
  host.end();

  std::printf("document: %zu bytes, 1000 pages (checksum %g)\n", bytes.size(), sum);
  turns.Print("open, every media box, insert a second copy's pages", "1.2");
  return 0;
}
