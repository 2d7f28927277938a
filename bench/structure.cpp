// A structure tree walked through the module's flat functions against qpdf's
// own library, in the same run: a tagged document of 200 pages (made by qpdf
// here) whose tree holds 20,000 elements (a section per page of 99
// paragraphs, each with the MCID of its marked content). Both open the file
// and walk every element's /K, its /S and the MCIDs of its kids. Prints our
// time over qpdf's (the best of several rounds, the two taking turns).
#include <engine/host.h>
#include <testhost/testhost.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using vlm::testhost::Host;
using vlm::testhost::Value;

namespace {

// A section and its 99 paragraphs make 100 elements per page, 20,000 over 200 pages; the Document
// element on top brings the walks to 20,001.
constexpr int kPages = 200;
constexpr int kPerPage = 99;

std::string MakeDocument() {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /StructTreeRoot >>"));
  QPDFObjectHandle document = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /StructElem /S /Document >>"));
  document.replaceKey("/P", root);
  QPDFObjectHandle sections = QPDFObjectHandle::newArray();
  QPDFObjectHandle nums = QPDFObjectHandle::newArray();
  for (int p = 0; p < kPages; ++p) {
    std::string text;
    // MCIDs start again at 0 on every page. Number i here must match the /K of paragraph i below.
    for (int i = 0; i < kPerPage; ++i)
      text += "/P << /MCID " + std::to_string(i) + " >> BDC 0 0 m 10 10 l S EMC\n";
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] /StructParents " + std::to_string(p) + " >>"));
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, text));
    pdf.addPage(page, false);
    // Reads the page back from the document's own list, so that /Pg refers to the object the page
    // tree holds.
    page = pdf.getAllPages().back();
    QPDFObjectHandle section = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /StructElem /S /Sect >>"));
    section.replaceKey("/P", document);
    section.replaceKey("/Pg", page);
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    QPDFObjectHandle marks = QPDFObjectHandle::newArray();
    for (int i = 0; i < kPerPage; ++i) {
      // /K is a bare integer, not an array, so the walks must cope with a single kid.
      QPDFObjectHandle paragraph = pdf.makeIndirectObject(QPDFObjectHandle::parse(
          "<< /Type /StructElem /S /P /K " + std::to_string(i) + " >>"));
      paragraph.replaceKey("/P", section);
      paragraph.replaceKey("/Pg", page);
      kids.appendItem(paragraph);
      // The parent tree finds an element by using the MCID as index into this array, so paragraphs
      // must be appended in MCID order.
      marks.appendItem(paragraph);
    }
    section.replaceKey("/K", kids);
    sections.appendItem(section);
    // The key equals the page's /StructParents. A number tree needs its keys in ascending order,
    // which the page loop gives.
    nums.appendItem(QPDFObjectHandle::newInteger(p));
    nums.appendItem(marks);
  }
  document.replaceKey("/K", sections);
  root.replaceKey("/K", document);
  QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
  tree.replaceKey("/Nums", nums);
  root.replaceKey("/ParentTree", tree);
  pdf.getRoot().replaceKey("/StructTreeRoot", root);
  pdf.getRoot().replaceKey("/MarkInfo", QPDFObjectHandle::parse("<< /Marked true >>"));
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  auto buffer = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
}

// Exits with status 1 when a call fails; status 2 is kept for walks that disagree.
Value Call(Host& host, const char* function, std::initializer_list<vlm::testhost::Arg> args) {
  auto result = host.call(function, args);
  if (!result.returned()) {
    std::fprintf(stderr, "%s failed: %s%s\n", function, result.fatal.c_str(), result.exception_message().c_str());
    std::exit(1);
  }
  return result.value;
}

struct Totals {
  long elements = 0;
  // The lengths of the type names are added as well, so it checks both reads. For this document
  // the names give 8 + 200 * 4 + 19,800 * 1 = 20,608 and the MCIDs 200 * 4,851 = 970,200, together
  // 990,808.
  long mcids = 0;  // their sum
};

// Counts the element itself, then goes through its kids depth first, adding to the caller's
// totals.
void WalkOurs(Host& host, const Value& element, Totals& totals) {
  ++totals.elements;
  totals.mcids += static_cast<long>(Call(host, "selement_gettype", {element}).bytes().size());
  const long kids = Call(host, "selement_getnumkids", {element}).as_long();
  for (long i = 0; i < kids; ++i) {
    // Content items and child elements have different getters, so the kind is asked for first;
    // only elements are descended into.
    if (Call(host, "selement_iscontentitem", {element, i}).as_bool())
      totals.mcids += Call(host, "contentitem_getmcid", {Call(host, "selement_getascontentitem", {element, i})}).as_long();
    else
      WalkOurs(host, Call(host, "selement_getasstructelem", {element, i}), totals);
  }
}

void WalkTheirs(QPDFObjectHandle element, Totals& totals) {
  ++totals.elements;
  // qpdf's name keeps its leading slash, so one is taken off to agree with WalkOurs: "/Sect"
  // counts 4.
  totals.mcids += static_cast<long>(element.getKey("/S").getName().size() - 1);
  QPDFObjectHandle k = element.getKey("/K");
  // Anything but an array is treated as one kid. A missing /K comes back as null, matches none of
  // the tests below and adds nothing.
  const int kids = k.isArray() ? k.getArrayNItems() : 1;
  for (int i = 0; i < kids; ++i) {
    QPDFObjectHandle kid = k.isArray() ? k.getArrayItem(i) : k;
    // A dictionary with an /MCID must be tested before the general case, or a marked-content
    // reference would be walked as an element.
    if (kid.isInteger())
      totals.mcids += kid.getIntValue();
    else if (kid.isDictionary() && kid.hasKey("/MCID"))
      totals.mcids += kid.getKey("/MCID").getIntValue();
    else if (kid.isDictionary())
      WalkTheirs(kid, totals);
  }
}

}  // namespace

int main() {
  const std::string bytes = MakeDocument();
  const long size = static_cast<long>(bytes.size());
  Host host;
  host.load(VLM_MODULE_PATH);
  Totals ours_totals, theirs_totals;
  auto ours = [&] {
    // Begin and end are inside the timed body, so their cost counts in each round.
    host.begin();
    ours_totals = Totals{};
    Value doc = Call(host, "new_pdfdoc", {bytes, size});
    Value tree = Call(host, "pdfdoc_getstructtree", {doc});
    const long kids = Call(host, "stree_getnumkids", {tree}).as_long();
    for (long i = 0; i < kids; ++i) WalkOurs(host, Call(host, "stree_getkid", {tree, i}), ours_totals);
    host.end();
  };
  auto theirs = [&] {
    // Starting from zero each round leaves the totals of a single walk for the comparison at the
    // end.
    theirs_totals = Totals{};
    QPDF pdf;
    pdf.processMemoryFile("bench", bytes.data(), bytes.size());
    QPDFObjectHandle k = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
    // The root's /K may be one element or an array; MakeDocument writes a single one.
    if (k.isArray())
      for (QPDFObjectHandle kid : k.getArrayAsVector()) WalkTheirs(kid, theirs_totals);
    else
      WalkTheirs(k, theirs_totals);
  };
  const int rounds = 5;
  // Larger than any real time, so the first round replaces both.
  double best_ours = 1e300, best_theirs = 1e300;
  for (int i = 0; i < rounds; ++i) {
    auto start = std::chrono::steady_clock::now();
    ours();
    best_ours = std::min(best_ours, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    start = std::chrono::steady_clock::now();
    theirs();
    best_theirs = std::min(best_theirs, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // A ratio means something only if both sides did the same work, so differing totals end the run
  // before any time is printed.
  if (ours_totals.elements != theirs_totals.elements || ours_totals.mcids != theirs_totals.mcids) {
    std::fprintf(stderr, "the walks differ: %ld/%ld elements, %ld/%ld checksum\n", ours_totals.elements,
                 theirs_totals.elements, ours_totals.mcids, theirs_totals.mcids);
    return 2;
  }
  std::printf("document: %zu bytes, %d pages, %ld elements (checksum %ld)\n", bytes.size(), kPages,
              ours_totals.elements, ours_totals.mcids);
  std::printf("open and walk /K, /S and the MCIDs: ours %.2f ms, qpdf %.2f ms, ratio %.2f\n", best_ours * 1e3,
              best_theirs * 1e3, best_ours / best_theirs);
  return 0;
}
