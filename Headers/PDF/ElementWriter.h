// korvane::PDF::ElementWriter: writes content elements (read or built), raw
// content bytes and text onto a page (beneath its content, above it or in
// its place), into a new stream of a document or into a stream object. It
// owns one core writer, released by Destroy or the destructor.
#pragma once

#include <QVX.h>

#include <climits>
#include <string>
#include <vector>

#include "Headers/Common/Exception.h"
#include "Headers/PDF/Element.h"
#include "Headers/PDF/Page.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

class ElementWriter {
 public:
  enum WriteMode : int { e_underlay = 0, e_overlay = 1, e_replacement = 2 };

  ElementWriter() : mp_writer(nullptr) { Check(QVX_ElementWriterCreate(&mp_writer)); }
  // Takes the handle over.
  ElementWriter(QVX_ElementWriter impl) : mp_writer(impl) {}
  ElementWriter(const ElementWriter&) = delete;
  ElementWriter& operator=(const ElementWriter&) = delete;
  ~ElementWriter() {
    if (mp_writer) {
      QVX_ElementWriterDestroy(mp_writer);
      mp_writer = nullptr;
    }
  }

  // The first flag puts the page's old content inside q ... Q before an
  // overlay; the second stores the new content compressed.
  void Begin(Page& page, WriteMode placement = e_overlay, bool page_coord_sys = true, bool compress = true) {
    Check(QVX_ElementWriterBeginOnPage(mp_writer, page.mp_page, placement, page_coord_sys ? 1 : 0, compress ? 1 : 0));
  }
  void Begin(SDF::SDFDoc& doc, bool compress = true) {
    Check(QVX_ElementWriterBegin(mp_writer, doc.mp_doc, compress ? 1 : 0));
  }
  void Begin(SDF::Obj stream_obj_to_update, bool compress = true) {
    Check(QVX_ElementWriterBeginOnObj(mp_writer, stream_obj_to_update.mp_obj, compress ? 1 : 0));
  }
  // The stream written (for a stream object, that object).
  SDF::Obj End() {
    QVX_Obj written = nullptr;
    Check(QVX_ElementWriterEnd(mp_writer, &written));
    return SDF::Obj(written);
  }
  void WriteElement(Element element) { Check(QVX_ElementWriterWriteElement(mp_writer, element.mp_elem)); }
  void WritePlacedElement(Element element) { Check(QVX_ElementWriterWritePlacedElement(mp_writer, element.mp_elem)); }
  void Flush() { Check(QVX_ElementWriterFlush(mp_writer)); }
  void WriteBuffer(std::vector<unsigned char> data) {
    Check(QVX_ElementWriterWriteBuffer(mp_writer, data.empty() ? nullptr : data.data(), ByteCount(data.size())));
  }
  void WriteString(const char* str) { Check(QVX_ElementWriterWriteString(mp_writer, str)); }
  // Releases the core writer now; on a core error the handle is kept.
  void Destroy() {
    Check(QVX_ElementWriterDestroy(mp_writer));
    mp_writer = nullptr;
  }

  // The count a buffer of `size` bytes passes to the core as: a buffer of
  // 2^31 bytes or more has no such count and is refused, naming its length.
  static int ByteCount(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
      const std::string message =
          "a buffer of " + std::to_string(size) + " bytes is longer than the 2147483647 bytes a write takes";
      throw Common::Exception("size <= INT_MAX", __LINE__, "Headers/PDF/ElementWriter.h", "WriteBuffer",
                              message.c_str(), 0);
    }
    return static_cast<int>(size);
  }

  QVX_ElementWriter mp_writer;
};

}  // namespace PDF
}  // namespace korvane
