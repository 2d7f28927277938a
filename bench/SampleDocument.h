// The sample of the document benchmarks: a document of `pages` pages made by
// qpdf, each page with its own content stream, a shared font, resources and
// one annotation, written with object streams.
#pragma once

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <string>

namespace bench {

// Builds the file in memory and hands back its finished bytes. The pages share only the font,
// which is an indirect object and so is written once. Contents, resources and the annotation are
// made afresh for each page.
inline std::string MakeDocument(int pages) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle font = pdf.makeIndirectObject(
      QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"));
  for (int i = 0; i < pages; ++i) {
    std::string text = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(i + 1) + ") Tj ET\n";
    for (int line = 0; line < 20; ++line) text += "0 " + std::to_string(line * 10) + " m 500 " + std::to_string(line * 12) + " l S\n";
    QPDFObjectHandle contents = QPDFObjectHandle::newStream(&pdf, text);
    QPDFObjectHandle resources = QPDFObjectHandle::parse("<< /Font << >> /ProcSet [/PDF /Text] >>");
    // getKey gives a handle to the nested dictionary itself, so the font lands inside resources
    // without putting /Font back.
    resources.getKey("/Font").replaceKey("/F1", font);
    QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Page /MediaBox [0 0 612 792] /Rotate 0 /UserUnit 1.0 >>"));
    page.replaceKey("/Contents", contents);
    page.replaceKey("/Resources", resources);
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    annots.appendItem(pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) /NM (n" + std::to_string(i) + ") >>")));
    page.replaceKey("/Annots", annots);
    pdf.addPage(page, false);
  }
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.setObjectStreamMode(qpdf_o_generate);
  writer.write();
  std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
  // Copied by explicit size, since PDF bytes may hold zeros that would cut a C string short.
  return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
}

}  // namespace bench
