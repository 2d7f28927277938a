// Form fields through the module's flat functions against qpdf's own
// library, in the same run, on a form of 1,000 text fields in groups of ten
// that qpdf makes here: open it and walk every terminal field's full name,
// type and value (ours: pdfdoc_getfielditerator, field_getname,
// field_gettype, field_getvalueasstring; qpdf's: getFormFields,
// getFullyQualifiedName, getFieldType, getValueAsString). The two take
// turns for five rounds; prints the median of the rounds' ratios of our
// time over qpdf's. The fill figure: open, set every field's value with its
// appearance drawn (field_setvalue; qpdf's setV per field, then
// generateAppearancesIfNeeded once), and save to memory (pdfdoc_save;
// QPDFWriter).
#include <engine/host.h>
#include <testhost/testhost.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <cstdlib>

#include "Rounds.h"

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

// A one-page form of `count` text fields, each merged with its widget, ten
// to a parent field.
std::string MakeForm(int count) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
  QPDFObjectHandle annots = QPDFObjectHandle::newArray();
  QPDFObjectHandle fields = QPDFObjectHandle::newArray();
  QPDFObjectHandle group;
  for (int i = 0; i < count; ++i) {
    if (i % 10 == 0) {
      group = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (group" + std::to_string(i / 10) + ") /Kids [] >>"));
      fields.appendItem(group);
    }
    QPDFObjectHandle field = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /T (field" + std::to_string(i) + ") /FT /Tx /V (value " + std::to_string(i) +
        ") /Subtype /Widget /Rect [0 0 100 20] /DA (/Helv 0 Tf 0 g) >>"));
    field.replaceKey("/Parent", group);
    field.replaceKey("/P", page);
    group.getKey("/Kids").appendItem(field);
    annots.appendItem(field);
  }
  page.replaceKey("/Annots", annots);
  pdf.addPage(page, false);
  QPDFObjectHandle form = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /DA (/Helv 0 Tf 0 g) >>"));
  form.replaceKey("/Fields", fields);
  pdf.getRoot().replaceKey("/AcroForm", form);
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.write();
  std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

}  // namespace

int main(int argc, char** argv) {
  const bool ours_only = bench::OursOnly(argc, argv);
  const int count = 1000;
  const std::string bytes = MakeForm(count);
  const long size = static_cast<long>(bytes.size());
  Host host;
  host.load(VLM_MODULE_PATH);
  host.begin();
  std::size_t sum = 0;

  const bench::Turns turns = bench::TakeTurns(5, [&] {
    Value doc = Call(host, "new_pdfdoc", {bytes, size});
    Value it = Call(host, "pdfdoc_getfielditerator", {doc});
    int seen = 0;
    while (Call(host, "fielditerator_hasnext", {it}).as_bool()) {
      Value field = Call(host, "fielditerator_current", {it});
      sum += Call(host, "field_getname", {field}).bytes().size();
      sum += static_cast<std::size_t>(Call(host, "field_gettype", {field}).as_long());
      sum += Call(host, "field_getvalueasstring", {field}).bytes().size();
      Call(host, "fielditerator_next", {it});
      ++seen;
    }
    if (seen != count) std::exit(2);
  }, [&] {
    QPDF pdf;
    pdf.processMemoryFile("bench", bytes.data(), bytes.size());
    QPDFAcroFormDocumentHelper form(pdf);
    int seen = 0;
    for (QPDFFormFieldObjectHelper& field : form.getFormFields()) {
      sum += field.getFullyQualifiedName().size();
      sum += field.getFieldType().size();
      sum += field.getValueAsString().size();
      ++seen;
    }
    if (seen != count) std::exit(2);
  }, ours_only);

  const bench::Turns fill = bench::TakeTurns(5, [&] {
    Value doc = Call(host, "new_pdfdoc", {bytes, size});
    Value it = Call(host, "pdfdoc_getfielditerator", {doc});
    int seen = 0;
    while (Call(host, "fielditerator_hasnext", {it}).as_bool()) {
      Value field = Call(host, "fielditerator_current", {it});
      Call(host, "field_setvalue", {field, std::string("filled ") + std::to_string(seen)});
      Call(host, "fielditerator_next", {it});
      ++seen;
    }
    if (seen != count) std::exit(2);
    sum += Call(host, "pdfdoc_save", {doc, 0L}).bytes().size();
  }, [&] {
    QPDF pdf;
    pdf.processMemoryFile("bench", bytes.data(), bytes.size());
    QPDFAcroFormDocumentHelper form(pdf);
    int seen = 0;
    for (QPDFFormFieldObjectHelper& field : form.getFormFields()) {
      field.setV(QPDFObjectHandle::newUnicodeString("filled " + std::to_string(seen)), false);
      ++seen;
    }
    if (seen != count) std::exit(2);
    form.generateAppearancesIfNeeded();
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    sum += writer.getBufferSharedPointer()->getSize();
  }, ours_only);
  host.end();

  std::printf("form: %zu bytes, %d text fields (checksum %zu)\n", bytes.size(), count, sum);
  turns.Print("open, every field's name, type and value", "1.5");
  fill.Print("open, every field filled with its appearance, saved", "1.5");
  return 0;
}
