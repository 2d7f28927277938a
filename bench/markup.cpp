// Annotations through the module's flat functions against qpdf's own
// library, in the same run, on a document of ten pages holding 1,000
// annotations that qpdf makes here: open it and read every annotation's
// type, rectangle, print flag, contents and title. The two take turns for
// five rounds; prints the median of the rounds' ratios of our time over
// qpdf's. Then, on the same document with a normal appearance for every
// annotation: open it and flatten every annotation into its page, against
// qpdf's QPDFPageDocumentHelper::flattenAnnotations.
#include <engine/host.h>
#include <testhost/testhost.h>

#include <cstdio>
#include <cstdlib>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "Rounds.h"

using vlm::testhost::Host;
using vlm::testhost::Value;

namespace {

// Ends the whole run with status 1 on any failed call, so callers use the returned value without
// checking it.
Value Call(Host& host, const char* function, std::initializer_list<vlm::testhost::Arg> args) {
  auto result = host.call(function, args);
  if (!result.returned()) {
    std::fprintf(stderr, "%s failed: %s%s\n", function, result.fatal.c_str(), result.exception_message().c_str());
    std::exit(1);
  }
  return result.value;
}

// Ten pages of 100 annotations each: notes, squares, highlights and stamps
// in turn, each with a title and contents, written with object streams;
// with `appearances` each has its own normal appearance stream.
std::string MakeDocument(bool appearances) {
  QPDF pdf;
  pdf.emptyPDF();
  const char* subtypes[] = {"/Text", "/Square", "/Highlight", "/Stamp"};
  for (int p = 0; p < 10; ++p) {
    QPDFObjectHandle page =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /Resources << >> >>"));
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    for (int i = 0; i < 100; ++i) {
      // A grid of ten columns 50 apart and ten rows 70 apart. Annotation 37 sits at x = 10 + 7 *
      // 50 = 360, y = 10 + 3 * 70 = 220, and the last one ends at (500, 670), still inside the
      // page.
      const int x = 10 + (i % 10) * 50, y = 10 + (i / 10) * 70;
      // The flag value 4 is the print bit; every third annotation, from 0 on, goes without it, so
      // 66 of the 100 on a page have it. The comment number runs on across pages: annotation 37 of
      // page index 3 reads "Comment 337".
      QPDFObjectHandle annot = pdf.makeIndirectObject(QPDFObjectHandle::parse(
          "<< /Type /Annot /Subtype " + std::string(subtypes[i % 4]) + " /Rect [" + std::to_string(x) + " " +
          std::to_string(y) + " " + std::to_string(x + 40) + " " + std::to_string(y + 30) + "] /F " +
          std::to_string(i % 3 ? 4 : 0) + " /T (Reviewer " + std::to_string(i % 7) + ") /Contents (Comment " +
          std::to_string(p * 100 + i) + " on this page) /M (D:20240301120000Z) >>"));
      if (appearances) {
        // The form's box is 40 by 30, the size of every rectangle above, so the appearance fits
        // without scaling. A new stream per annotation means no two share one.
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, "0 0 1 rg 2 2 36 26 re f\n");
        form.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        form.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        form.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 40 30]"));
        form.getDict().replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
        ap.replaceKey("/N", form);
        annot.replaceKey("/AP", ap);
      }
      annots.appendItem(annot);
    }
    page.replaceKey("/Annots", annots);
    pdf.addPage(page, false);
  }
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  // Packs the annotation dictionaries into object streams, so both sides have to unpack them when
  // reading.
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

}  // namespace

int main(int argc, char** argv) {
  const bool ours_only = bench::OursOnly(argc, argv);
  const std::string bytes = MakeDocument(false);
  const std::string drawn = MakeDocument(true);
  const long drawn_size = static_cast<long>(drawn.size());
  const long size = static_cast<long>(bytes.size());
  Host host;
  host.load(VLM_MODULE_PATH);
  host.begin();
  // Both sides add to this sum and no round resets it. They add different things for the type (a
  // number here, the length of the name for qpdf), so it can't be used to compare them; the
  // separate counts serve for that.
  double sum = 0;
  std::size_t read = 0, theirs_read = 0;

  const bench::Turns turns = bench::TakeTurns(
      5,
      [&] {
        read = 0;
        Value doc = Call(host, "new_pdfdoc", {bytes, size});
        const long pages = Call(host, "pdfdoc_getpagecount", {doc}).as_long();
        // Page numbers start at 1 in these functions, while the annotation index below starts at
        // 0.
        for (long p = 1; p <= pages; ++p) {
          Value page = Call(host, "pdfdoc_getpage", {doc, p});
          const long count = Call(host, "page_getnumannots", {page}).as_long();
          for (long i = 0; i < count; ++i) {
            Value annot = Call(host, "page_getannot", {page, i});
            sum += static_cast<double>(Call(host, "annot_gettype", {annot}).as_long());
            Value rect = Call(host, "annot_getrect", {annot});
            sum += Call(host, "rect_getx2", {rect}).as_double();
            // The flag is asked for by bit position: 2 stands for the value 1 << 2 = 4, which the
            // qpdf side masks out of the whole flag word. Either way the sum grows by 0 or 1.
            sum += Call(host, "annot_getflag", {annot, 2L}).as_bool();
            sum += static_cast<double>(Call(host, "annot_getcontents", {annot}).bytes().size());
            // The title is read through a markup object built from the annotation, so this extra
            // call is part of the measured cost.
            Value markup = Call(host, "new_markup", {annot});
            sum += static_cast<double>(Call(host, "markup_gettitle", {markup}).bytes().size());
            ++read;
          }
        }
      },
      [&] {
        theirs_read = 0;
        QPDF pdf;
        pdf.processMemoryFile("bench", bytes.data(), bytes.size());
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
          for (QPDFAnnotationObjectHelper& annot : page.getAnnotations()) {
            sum += annot.getSubtype().size();
            // The right edge, the same coordinate as rect_getx2 on the other side; annotation 37
            // gives 400.
            sum += annot.getRect().urx;
            sum += (annot.getFlags() & 4) != 0;
            sum += annot.getObjectHandle().getKey("/Contents").getUTF8Value().size();
            sum += annot.getObjectHandle().getKey("/T").getUTF8Value().size();
            ++theirs_read;
          }
        }
      },
      ours_only);

  std::size_t flattened = 0, theirs_flattened = 0;
  const bench::Turns flattening = bench::TakeTurns(
      5,
      [&] {
        flattened = 0;
        Value doc = Call(host, "new_pdfdoc", {drawn, drawn_size});
        const long pages = Call(host, "pdfdoc_getpagecount", {doc}).as_long();
        for (long p = 1; p <= pages; ++p) {
          Value page = Call(host, "pdfdoc_getpage", {doc, p});
          // The loop ends only if flattening takes the annotation off the page. The next one then
          // moves to index 0, so the index stays fixed and the count is asked for again each time.
          while (Call(host, "page_getnumannots", {page}).as_long() > 0) {
            Call(host, "annot_flatten", {Call(host, "page_getannot", {page, 0L}), page});
            ++flattened;
          }
        }
      },
      [&] {
        QPDF pdf;
        pdf.processMemoryFile("bench", drawn.data(), drawn.size());
        QPDFPageDocumentHelper pages(pdf);
        pages.flattenAnnotations();
        theirs_flattened = 0;
        // qpdf flattens all pages in one call and reports no number, so the count is what is gone
        // from each page. The 100 must match the annotations per page in MakeDocument; ten emptied
        // pages give 1,000.
        for (QPDFPageObjectHelper& page : pages.getAllPages()) theirs_flattened += 100 - page.getAnnotations().size();
      },
      ours_only);
  // One begin and end pair spans the rounds of both measurements; the values made in a round are
  // local to its lambda and are gone by now.
  host.end();

  // The two counts are those of one round, since each turn starts its own from zero.
  std::printf("document: %zu bytes, 10 pages, %zu annotations read (qpdf %zu; checksum %g)\n", bytes.size(), read,
              theirs_read, sum);
  turns.Print("open, every annotation's type, rectangle, print flag, contents and title", "2.0");
  std::printf("document with appearances: %zu bytes, %zu annotations flattened (qpdf %zu)\n", drawn.size(), flattened,
              theirs_flattened);
  flattening.Print("open, flatten every annotation into its page", "3.0");
  return 0;
}
