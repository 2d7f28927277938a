/*
 * Writes small PDF files in memory, with byte offsets that match their objects, and opens them
 * through the exported C calls. Errors from opening a document or fetching an object become
 * exceptions, while Message turns an error into text for a test to compare.
 */
#include "GraphicsSupport.h"

#include <stdexcept>

namespace gfxtest {

std::string Stream(const std::string& entries, const std::string& data) {
  return "<<" + entries + " /Length " + std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream";
}

std::string Pdf(const std::vector<std::string>& objects) {
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the object's number.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[32];
    // A cross-reference entry must be exactly 20 bytes, so the space before the newline counts.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<</Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R>>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string Message(QVX_exception_ error) { return error ? QVX_GetMessage(error) : "<ok>"; }

OpenDoc::OpenDoc(const std::string& bytes) {
  if (QVX_exception_ e = QVX_SDFDocCreateFromMemoryBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()),
                                                          bytes.size(), &doc))
    throw std::runtime_error(QVX_GetMessage(e));
}
OpenDoc::~OpenDoc() {
  if (doc) QVX_SDFDocDestroy(doc);
}
QVX_Obj OpenDoc::Obj(unsigned number) const {
  QVX_Obj obj = nullptr;
  if (QVX_exception_ e = QVX_SDFDocGetObj(doc, number, &obj)) throw std::runtime_error(QVX_GetMessage(e));
  return obj;
}

}  // namespace gfxtest
