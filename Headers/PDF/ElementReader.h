// korvane::PDF::ElementReader: reads a page's or a content stream's elements
// one at a time, opens forms, patterns and Type 3 glyphs inside the same
// reading, reports the graphics-state changes and looks resources up. It
// owns one core reader, released by Destroy or the destructor.
// A reading through an optional-content context borrows the context: the
// script keeps it alive while it asks the elements for their visibility.
#pragma once

#include <QVX.h>

#include "Headers/Common/Exception.h"
#include "Headers/Common/Iterator.h"
#include "Headers/PDF/Element.h"
#include "Headers/PDF/GState.h"
#include "Headers/PDF/OCG/Context.h"
#include "Headers/PDF/Page.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class ElementReader {
 public:
  ElementReader() : mp_reader(nullptr) { Check(QVX_ElementReaderCreate(&mp_reader)); }
  ElementReader(QVX_ElementReader impl) : mp_reader(impl) {}
  ElementReader(const ElementReader&) = delete;
  ElementReader& operator=(const ElementReader&) = delete;
  ~ElementReader() {
    if (mp_reader) {
      QVX_ElementReaderDestroy(mp_reader);
      mp_reader = nullptr;
    }
  }

  void Begin(const Page& page, OCG::Context* context = nullptr) {
    Check(QVX_ElementReaderBeginOnPage(mp_reader, page.mp_page, context ? context->mp_obj : nullptr));
  }
  void Begin(SDF::Obj content, SDF::Obj resources = SDF::Obj(), OCG::Context* context = nullptr) {
    Check(QVX_ElementReaderBegin(mp_reader, content.mp_obj, resources.mp_obj, context ? context->mp_obj : nullptr));
  }
  void AppendResource(SDF::Obj resources) { Check(QVX_ElementReaderAppendResource(mp_reader, resources.mp_obj)); }
  Element Next() { return Element(Out<QVX_Element>(QVX_ElementReaderNext)); }
  Element Current() { return Element(Out<QVX_Element>(QVX_ElementReaderCurrent)); }
  void FormBegin() { Check(QVX_ElementReaderFormBegin(mp_reader)); }
  void PatternBegin(bool fill_pattern, bool reset_ctm_on_pattern_begin = false) {
    Check(QVX_ElementReaderPatternBegin(mp_reader, fill_pattern ? 1 : 0, reset_ctm_on_pattern_begin ? 1 : 0));
  }
  void Type3FontBegin(QVX_chardata& char_data, SDF::Obj resource_dict = SDF::Obj()) {
    Check(QVX_ElementReaderType3FontBegin(mp_reader, &char_data, resource_dict.mp_obj));
  }
  bool End() { return Out<QVX_Bool>(QVX_ElementReaderEnd) != 0; }
  GSChangesIterator GetChangesIterator() {
    return GSChangesIterator(Out<QVX_Iterator>(QVX_ElementReaderGetChangesIterator));
  }
  bool IsChanged(GState::GStateAttribute attrib) {
    QVX_Bool result = 0;
    Check(QVX_ElementReaderIsChanged(mp_reader, attrib, &result));
    return result != 0;
  }
  void ClearChangeList() { Check(QVX_ElementReaderClearChangeList(mp_reader)); }
  SDF::Obj GetFont(const char* name) { return Lookup(QVX_ElementReaderGetFont, name); }
  SDF::Obj GetXObject(const char* name) { return Lookup(QVX_ElementReaderGetXObject, name); }
  SDF::Obj GetShading(const char* name) { return Lookup(QVX_ElementReaderGetShading, name); }
  SDF::Obj GetColorSpace(const char* name) { return Lookup(QVX_ElementReaderGetColorSpace, name); }
  SDF::Obj GetPattern(const char* name) { return Lookup(QVX_ElementReaderGetPattern, name); }
  SDF::Obj GetExtGState(const char* name) { return Lookup(QVX_ElementReaderGetExtGState, name); }
  // Releases the core reader now; on a core error the handle is kept.
  void Destroy() {
    Check(QVX_ElementReaderDestroy(mp_reader));
    mp_reader = nullptr;
  }

  QVX_ElementReader mp_reader;

 private:
  template <class T>
  T Out(QVX_exception_ (*call)(QVX_ElementReader, T*)) {
    T result{};
    Check(call(mp_reader, &result));
    return result;
  }
  SDF::Obj Lookup(QVX_exception_ (*call)(QVX_ElementReader, const char*, QVX_Obj*), const char* name) {
    QVX_Obj result = nullptr;
    Check(call(mp_reader, name, &result));
    return SDF::Obj(result);
  }
};

}  // namespace PDF
}  // namespace korvane
