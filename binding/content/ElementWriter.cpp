// korvane::PDF::ElementWriter: writing elements, raw bytes and text onto a
// page, into a new stream of a document or into a stream object.
#include "Headers/PDF/ElementWriter.h"

#include "binding/runtime/Declare.h"

#include <vector>

namespace vlm {
using korvane::PDF::Element;
using korvane::PDF::ElementWriter;
using korvane::PDF::Page;
using korvane::SDF::Obj;
using korvane::SDF::SDFDoc;

namespace {
using Mode = ElementWriter::WriteMode;
// Each of these seven wrappers fixes one shorter argument list of Begin, since default arguments
// are lost once a member is used through a pointer. The core's full form for a page is registered
// directly.
void begin_page(ElementWriter& w, Page& page) { w.Begin(page); }
void begin_doc(ElementWriter& w, SDFDoc& doc) { w.Begin(doc); }
void begin_obj(ElementWriter& w, Obj stream) { w.Begin(stream); }
void begin_page_mode(ElementWriter& w, Page& page, Mode mode) { w.Begin(page, mode); }
void begin_obj_flag(ElementWriter& w, Obj stream, bool compress) { w.Begin(stream, compress); }
void begin_doc_flag(ElementWriter& w, SDFDoc& doc, bool compress) { w.Begin(doc, compress); }
// This form stops one argument short of the full one, which has a second flag after wrap.
void begin_page_mode_flag(ElementWriter& w, Page& page, Mode mode, bool wrap) { w.Begin(page, mode, wrap); }

// The bytes of the string, zero bytes included; a string of 2^31 bytes or
// more is refused before any core call, naming its length.
void write_buffer(ElementWriter& w, CountedBytes bytes) {
  // Called only for its check, with the result dropped. It stands before the copy below, so a
  // refused string costs no allocation: 2147483647 bytes pass and 2147483648 do not.
  ElementWriter::ByteCount(bytes.length);
  // The range is given by pointer and length, so a zero byte does not end it: a string of 5 bytes
  // with a zero in the middle gives a vector of 5.
  w.WriteBuffer(std::vector<unsigned char>(bytes.bytes, bytes.bytes + bytes.length));
}
}  // namespace

VLM_CLASS(ElementWriter) {
  boxes<QVX_ElementWriter>();
  c.add(overloaded<"new_ElementWriter", Ctor<ElementWriter>, Ctor<ElementWriter, QVX_ElementWriter>>());
  // The type of the first argument after the writer selects page, document or stream. Documents
  // and streams take at most one flag; three or four arguments fit only the page forms.
  c.add(overloaded<"ElementWriter_Begin", SelfFunction<&begin_page>, SelfFunction<&begin_doc>, SelfFunction<&begin_obj>,
                   SelfFunction<&begin_page_mode>, SelfFunction<&begin_obj_flag>, SelfFunction<&begin_doc_flag>,
                   SelfFunction<&begin_page_mode_flag>,
                   Method<static_cast<void (ElementWriter::*)(Page&, Mode, bool, bool)>(&ElementWriter::Begin)>>());
  c.add(method<"ElementWriter_End", &ElementWriter::End>());
  c.add(method<"ElementWriter_WriteElement", &ElementWriter::WriteElement>());
  c.add(method<"ElementWriter_WritePlacedElement", &ElementWriter::WritePlacedElement>());
  c.add(method<"ElementWriter_Flush", &ElementWriter::Flush>());
  c.add(flat<"ElementWriter_WriteBuffer", SelfFunction<&write_buffer>>());
  c.add(method<"ElementWriter_WriteString", &ElementWriter::WriteString>());
  c.add(method<"ElementWriter_Destroy", &ElementWriter::Destroy>());
  member<"ElementWriter_mp_writer_set", "ElementWriter_mp_writer_get", &ElementWriter::mp_writer>(c);

  // These are the modes that the page forms of Begin take as their second argument after the
  // writer.
  c.constant("ElementWriter_e_underlay", ElementWriter::e_underlay);
  c.constant("ElementWriter_e_overlay", ElementWriter::e_overlay);
  c.constant("ElementWriter_e_replacement", ElementWriter::e_replacement);
  c.deletes<ElementWriter>();
}

}  // namespace vlm
