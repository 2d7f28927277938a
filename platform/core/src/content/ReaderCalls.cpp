// The QVX_ElementReader calls of QVX_content.h.
#include "Call.h"
#include "DictRead.h"
#include "Iterators.h"
#include "Pages.h"
#include "ContentReader.h"

using namespace qvx;
using namespace qvx::content;

namespace {

template <class Out>
Out& Result(Out* out) {
  return Required(out, "null result pointer");
}

QVX_exception_ Lookup(const char* call, QVX_ElementReader reader, const char* category, const char* name,
                      QVX_Obj* result) {
  return Call(call, {LogText(name ? name : "")}, [&] {
    QVX_Obj& out = Result(result);
    Node* found = ReaderOf(reader).Lookup(category, name);
    out = found ? Publish(*found) : nullptr;
  });
}

}  // namespace

extern "C" {

QVX_exception_ QVX_ElementReaderCreate(QVX_ElementReader* result) {
  return Call(__func__, {}, [&] {
    QVX_ElementReader& out = Result(result);
    out = token::To<QVX_ElementReader>(Registry::Instance().Add(Kind::ElementReader, std::make_unique<ContentReader>()));
  });
}

QVX_exception_ QVX_ElementReaderDestroy(QVX_ElementReader reader) {
  return Call(__func__, {}, [&] {
    if (reader == nullptr) return;
    if (!Registry::Instance().Release(token::From(reader), Kind::ElementReader))
      throw Failure{"invalid element reader handle (destroyed already, or never made)"};
  });
}

QVX_exception_ QVX_ElementReaderBeginOnPage(QVX_ElementReader reader, QVX_Page page, QVX_OCGContext context) {
  return Call(__func__, {}, [&] {
    ContentReader& r = ReaderOf(reader);
    r.BeginPage(PageNode(page), context);
  });
}

QVX_exception_ QVX_ElementReaderBegin(QVX_ElementReader reader, QVX_Obj content, QVX_Obj resources,
                                      QVX_OCGContext context) {
  return Call(__func__, {}, [&] {
    ContentReader& r = ReaderOf(reader);
    Node& stream = NodeOf(content);
    Node* res = resources ? dict::Resolved(&NodeOf(resources)) : nullptr;
    Node* visible = dict::Resolved(&stream);
    if (!dict::IsStream(visible) && !dict::IsArray(visible)) throw Failure{"the content is neither a stream nor an array of streams"};
    r.Begin(visible, res, nullptr, context);
  });
}

QVX_exception_ QVX_ElementReaderAppendResource(QVX_ElementReader reader, QVX_Obj resources) {
  return Call(__func__, {}, [&] {
    ContentReader& r = ReaderOf(reader);
    Node* res = dict::Resolved(&NodeOf(resources));
    if (!dict::IsDict(res)) throw Failure{"the resources are no dictionary"};
    r.AppendResource(*res);
  });
}

QVX_exception_ QVX_ElementReaderNext(QVX_ElementReader reader, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    out = nullptr;
    out = ReaderOf(reader).Next();
  });
}

QVX_exception_ QVX_ElementReaderCurrent(QVX_ElementReader reader, QVX_Element* result) {
  return Call(__func__, {}, [&] {
    QVX_Element& out = Result(result);
    QVX_Element current = ReaderOf(reader).Current();
    // A current element past the newest kept reads as none.
    out = current && Resolve<Element>(current, Kind::Element) ? current : nullptr;
  });
}

QVX_exception_ QVX_ElementReaderFormBegin(QVX_ElementReader reader) {
  return Call(__func__, {}, [&] { ReaderOf(reader).FormBegin(); });
}

QVX_exception_ QVX_ElementReaderPatternBegin(QVX_ElementReader reader, QVX_Bool fill_pattern, QVX_Bool reset_ctm) {
  return Call(__func__, {}, [&] { ReaderOf(reader).PatternBegin(fill_pattern != 0, reset_ctm != 0); });
}

QVX_exception_ QVX_ElementReaderType3FontBegin(QVX_ElementReader reader, const QVX_CharData* char_data,
                                               QVX_Obj resources) {
  return Call(__func__, {}, [&] {
    ContentReader& r = ReaderOf(reader);
    const QVX_CharData& record = Required(char_data, "null character record");
    // Only the code and the origin are read: the record's byte pointer may
    // point anywhere (a record a script filled in).
    const QVX_UInt32 code = record.char_code;
    const double x = record.x, y = record.y;
    Node* res = resources ? dict::Resolved(&NodeOf(resources)) : nullptr;
    r.Type3FontBegin(code, x, y, res);
  });
}

QVX_exception_ QVX_ElementReaderEnd(QVX_ElementReader reader, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    out = ReaderOf(reader).End() ? 1 : 0;
  });
}

QVX_exception_ QVX_ElementReaderGetChangesIterator(QVX_ElementReader reader, QVX_Iterator* result) {
  return Call(__func__, {}, [&] {
    QVX_Iterator& out = Result(result);
    const std::vector<int>& changes = ReaderOf(reader).changes;
    std::vector<QVX_Int32> values(changes.begin(), changes.end());
    out = NewRecordIterator(values.data(), sizeof(QVX_Int32), values.size());
  });
}

QVX_exception_ QVX_ElementReaderIsChanged(QVX_ElementReader reader, int attribute, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Result(result);
    ContentReader& r = ReaderOf(reader);
    if (attribute < 0 || attribute > kAttributeNull)
      throw Failure{"attribute " + std::to_string(attribute) + " is none of 0 to 36"};
    out = attribute < kAttributeCount && r.changed[static_cast<std::size_t>(attribute)] ? 1 : 0;
  });
}

QVX_exception_ QVX_ElementReaderClearChangeList(QVX_ElementReader reader) {
  return Call(__func__, {}, [&] { ReaderOf(reader).ClearChanges(); });
}

QVX_exception_ QVX_ElementReaderGetFont(QVX_ElementReader reader, const char* name, QVX_Obj* result) {
  return Lookup(__func__, reader, "Font", name, result);
}
QVX_exception_ QVX_ElementReaderGetXObject(QVX_ElementReader reader, const char* name, QVX_Obj* result) {
  return Lookup(__func__, reader, "XObject", name, result);
}
QVX_exception_ QVX_ElementReaderGetShading(QVX_ElementReader reader, const char* name, QVX_Obj* result) {
  return Lookup(__func__, reader, "Shading", name, result);
}
QVX_exception_ QVX_ElementReaderGetColorSpace(QVX_ElementReader reader, const char* name, QVX_Obj* result) {
  return Lookup(__func__, reader, "ColorSpace", name, result);
}
QVX_exception_ QVX_ElementReaderGetPattern(QVX_ElementReader reader, const char* name, QVX_Obj* result) {
  return Lookup(__func__, reader, "Pattern", name, result);
}
QVX_exception_ QVX_ElementReaderGetExtGState(QVX_ElementReader reader, const char* name, QVX_Obj* result) {
  return Lookup(__func__, reader, "ExtGState", name, result);
}

}  // extern "C"
