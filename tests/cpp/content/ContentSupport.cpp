/*
 * Builds small PDF files in memory and turns what the library reads from them into plain values
 * that tests can compare. Object lists go through MakePdf, directly or by way of OnePage, and the
 * resulting bytes are opened by Doc, which hands out pages. ReadAll then walks a reader and has
 * Describe copy out the elements, and Kinds reduces the result to a short string. Setup failures
 * in Doc and FlateStream are thrown as exceptions.
 */
#include "ContentSupport.h"

#include <zlib.h>

#include <sstream>
#include <stdexcept>

namespace contenttest {

std::string Message(QVX_exception_ error) { return error ? QVX_GetMessage(error) : "<ok>"; }

std::string MakePdf(const std::vector<Object>& objects) {
  std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::map<int, size_t> offsets;
  int highest = 0;
  for (const Object& o : objects) {
    // Taken before the object is written, because the cross-reference table needs the position of
    // its first byte. If a number occurs twice, both bodies are written but the later offset wins.
    offsets[o.number] = out.size();
    highest = std::max(highest, o.number);
    out += std::to_string(o.number) + " 0 obj\n";
    if (o.is_stream) {
      std::string dict = o.dict.empty() ? "<<>>" : o.dict;
      // Inserts before the closing brackets, so dict must end in exactly ">>" with nothing after
      // it. "<<>>" with a 5-byte stream becomes "<< /Length 5>>".
      dict.insert(dict.size() - 2, " /Length " + std::to_string(o.stream.size()));
      out += dict + "\nstream\n" + o.stream + "\nendstream\n";
    } else {
      out += o.dict + "\n";
    }
    out += "endobj\n";
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(highest + 1) + "\n0000000000 65535 f \n";
  for (int n = 1; n <= highest; ++n) {
    char line[32];
    auto found = offsets.find(n);
    // A number that was skipped becomes a free entry, so that line n still describes object n.
    // Both formats give the 20 bytes the PDF format demands for an entry.
    if (found == offsets.end()) std::snprintf(line, sizeof line, "0000000000 65535 f \n");
    else std::snprintf(line, sizeof line, "%010zu 00000 n \n", found->second);
    out += line;
  }
  // The root is fixed to object 1, so callers of MakePdf must put the catalog there. Size counts
  // entry 0 too: objects 1 to 4 give 5.
  out += "trailer\n<< /Size " + std::to_string(highest + 1) + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
         "\n%%EOF\n";
  return out;
}

// Numbers 1 to 4 are taken, so additional objects normally start at 5. One that reuses a lower
// number replaces the built-in object, since MakePdf keeps the last offset.
std::string OnePage(const std::string& content, const std::string& resources, const std::vector<Object>& more) {
  std::vector<Object> objects = {
      {1, "<< /Type /Catalog /Pages 2 0 R >>", "", false},
      {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
      {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << " + resources + " >> >>",
       "", false},
      {4, "<<>>", content, true},
  };
  objects.insert(objects.end(), more.begin(), more.end());
  return MakePdf(objects);
}

Object FlateStream(int number, const std::string& data, const std::string& extra) {
  // Starts as the worst-case size for the buffer; compress2 overwrites it with the real length, to
  // which the string is then cut.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(), 9) != Z_OK)
    throw std::runtime_error("compress");
  out.resize(size);
  return {number, "<< /Filter /FlateDecode " + extra + " >>", out, true};
}

// The buffer passed on belongs to the member, not to the argument, so it lasts as long as the Doc.
Doc::Doc(std::string data) : bytes(std::move(data)) {
  QVX_exception_ e = QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &handle);
  if (e) throw std::runtime_error(Message(e));
}
Doc::~Doc() {
  // Runs before the members are destroyed, so bytes still exists while the document is closed.
  if (handle) QVX_PDFDocDestroy(handle);
}
QVX_Page Doc::Page(unsigned number) const {
  QVX_Page page = nullptr;
  QVX_exception_ e = QVX_PDFDocGetPage(handle, number, &page);
  if (e) throw std::runtime_error(Message(e));
  return page;
}

Read Describe(QVX_Element element) {
  Read r;
  QVX_ElementGetType(element, &r.type);
  QVX_ElementGetCTM(element, &r.ctm);
  QVX_ElementGetStructMCID(element, &r.mcid);
  if (r.type == 1) {
    int n = 0, m = 0;
    const QVX_UChar* ops = nullptr;
    const double* pts = nullptr;
    QVX_ElementGetPathTypesCount(element, &n);
    QVX_ElementGetPathTypes(element, &ops);
    QVX_ElementGetPathPointCount(element, &m);
    QVX_ElementGetPathPoints(element, &pts);
    // Copies the arrays, so a Read does not depend on the element afterwards. The point count is
    // in single doubles, not in x and y pairs.
    if (n > 0) r.ops.assign(ops, ops + n);
    if (m > 0) r.pts.assign(pts, pts + m);
  } else if (r.type == 3) {
    QVX_UInt32 size = 0;
    const QVX_UChar* data = nullptr;
    QVX_ElementGetTextDataSize(element, &size);
    QVX_ElementGetTextData(element, &data);
    r.text.assign(reinterpret_cast<const char*>(data), size);
    QVX_UString text = nullptr;
    if (!QVX_ElementGetTextString(element, &text)) {
      int count = 0;
      // The first call has no buffer and just yields the length, and the second fills the string
      // resized to it.
      QVX_UStringConvertToUtf8(text, nullptr, 0, 0, &count);
      r.unicode.resize(static_cast<size_t>(count));
      QVX_UStringConvertToUtf8(text, r.unicode.data(), count, 0, &count);
      QVX_UStringDestroy(text);
    }
    QVX_ElementGetTextLength(element, &r.length);
  }
  return r;
}

std::vector<Read> ReadAll(QVX_ElementReader reader, bool enter) {
  std::vector<Read> out;
  int depth = 0;
  while (true) {
    QVX_Element e = nullptr;
    // An error from the reader ends the current level just as running out of elements does.
    if (QVX_ElementReaderNext(reader, &e) || !e) {
      if (depth == 0) break;
      QVX_Bool closed = 0;
      QVX_ElementReaderEnd(reader, &closed);
      --depth;
      continue;
    }
    out.push_back(Describe(e));
    // The form is recorded before it is entered, so a path, a form holding text and another path
    // come out as 1 9 3 1. If it cannot be opened, depth stays the same and reading goes on behind
    // it.
    if (enter && out.back().type == 9 && !QVX_ElementReaderFormBegin(reader)) ++depth;
  }
  return out;
}

std::string Kinds(const std::vector<Read>& elements) {
  std::string out;
  for (const Read& r : elements) out += (out.empty() ? "" : " ") + std::to_string(r.type);
  return out;
}

}  // namespace contenttest
