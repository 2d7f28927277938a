// The QVX_ElementWriter calls of QVX_contentbuild.h.
#include <cstring>

#include "Call.h"
#include "ContentWriter.h"
#include "Pages.h"

using namespace qvx;
using namespace qvx::content;

namespace {

template <class Out>
Out& Result(Out* out) {
  return Required(out, "null result pointer");
}

}  // namespace

extern "C" {

QVX_exception_ QVX_ElementWriterCreate(QVX_ElementWriter* result) {
  return Call(__func__, {}, [&] {
    QVX_ElementWriter& out = Result(result);
    out = token::To<QVX_ElementWriter>(Registry::Instance().Add(Kind::ElementWriter, std::make_unique<ContentWriter>()));
  });
}

QVX_exception_ QVX_ElementWriterDestroy(QVX_ElementWriter writer) {
  return Call(__func__, {}, [&] {
    if (writer == nullptr) return;
    if (!Registry::Instance().Release(token::From(writer), Kind::ElementWriter))
      throw Failure{"invalid element writer handle (destroyed already, or never made)"};
  });
}

QVX_exception_ QVX_ElementWriterBeginOnPage(QVX_ElementWriter writer, QVX_Page page, int mode,
                                            QVX_Bool wrap_old_content, QVX_Bool compress) {
  return Call(__func__, {}, [&] {
    ContentWriter& w = WriterOf(writer);
    w.BeginOnPage(PageNode(page), mode, wrap_old_content != 0, compress != 0);
  });
}

QVX_exception_ QVX_ElementWriterBegin(QVX_ElementWriter writer, QVX_SDFDoc doc, QVX_Bool compress) {
  return Call(__func__, {}, [&] {
    ContentWriter& w = WriterOf(writer);
    w.BeginOnDocument(DocumentOf(doc), compress != 0);
  });
}

QVX_exception_ QVX_ElementWriterBeginOnObj(QVX_ElementWriter writer, QVX_Obj stream, QVX_Bool compress) {
  return Call(__func__, {}, [&] {
    ContentWriter& w = WriterOf(writer);
    w.BeginOnStream(NodeOf(stream), compress != 0);
  });
}

QVX_exception_ QVX_ElementWriterEnd(QVX_ElementWriter writer, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Result(result);
    out = WriterOf(writer).End();
  });
}

QVX_exception_ QVX_ElementWriterWriteElement(QVX_ElementWriter writer, QVX_Element element) {
  return Call(__func__, {}, [&] {
    ContentWriter& w = WriterOf(writer);
    w.Write(ElementOf(element), false);
  });
}

QVX_exception_ QVX_ElementWriterWritePlacedElement(QVX_ElementWriter writer, QVX_Element element) {
  return Call(__func__, {}, [&] {
    ContentWriter& w = WriterOf(writer);
    w.Write(ElementOf(element), true);
  });
}

QVX_exception_ QVX_ElementWriterFlush(QVX_ElementWriter writer) {
  return Call(__func__, {}, [&] { WriterOf(writer).Flush(); });
}

QVX_exception_ QVX_ElementWriterWriteBuffer(QVX_ElementWriter writer, const QVX_UChar* data, int count) {
  return Call(__func__, {}, [&] {
    ContentWriter& w = WriterOf(writer);
    if (count < 0) throw Failure{"negative count " + std::to_string(count)};
    if (count > 0 && !data) throw Failure{"null bytes"};
    w.WriteRaw(reinterpret_cast<const char*>(data), static_cast<std::size_t>(count));
  });
}

QVX_exception_ QVX_ElementWriterWriteString(QVX_ElementWriter writer, const char* text) {
  return Call(__func__, {LogText(text ? text : "")}, [&] {
    ContentWriter& w = WriterOf(writer);
    w.WriteRaw(text ? text : "", text ? std::strlen(text) : 0);
  });
}

}  // extern "C"
