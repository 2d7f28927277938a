// korvane::PDF::ElementReader: reading a page's or a stream's elements
// (through an optional-content context or not), nested openings, the
// change list and resource lookups.
#include "Headers/PDF/ElementReader.h"

#include "binding/content/ElementResult.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::ElementReader;
using korvane::PDF::Page;
using korvane::PDF::OCG::Context;
using korvane::SDF::Obj;

namespace {
// The forms without a context, before the two with one.
void begin_page(ElementReader& reader, const Page& page) { reader.Begin(page); }
// The wrapper for content with no resources is separate from the next one because a member pointer
// cannot leave out trailing arguments.
void begin_content(ElementReader& reader, Obj content) { reader.Begin(content); }
// Content and resources are both Obj, so only their order tells them apart.
void begin_resources(ElementReader& reader, Obj content, Obj resources) { reader.Begin(content, resources); }
void pattern_begin(ElementReader& reader, bool fill_pattern) { reader.PatternBegin(fill_pattern); }
// The record is passed on by reference, so the core works with the caller's structure and not with
// a copy.
void type3_begin(ElementReader& reader, QVX_chardata& record) { reader.Type3FontBegin(record); }
}  // namespace

// Begin, the three nested openings and End bracket the reading; Next and Current hand out elements
// in between.
VLM_CLASS(ElementReader) {
  boxes<QVX_ElementReader>();
  c.add(overloaded<"new_ElementReader", Ctor<ElementReader>, Ctor<ElementReader, QVX_ElementReader>>());
  // With one argument after the reader, its type separates a page from a content object. With two,
  // it is a page and a context or a content object and its resources. Only the last form takes
  // three.
  c.add(overloaded<"ElementReader_Begin", SelfFunction<&begin_page>, SelfFunction<&begin_content>,
                   SelfFunction<&begin_resources>,
                   Method<static_cast<void (ElementReader::*)(const Page&, Context*)>(&ElementReader::Begin)>,
                   Method<static_cast<void (ElementReader::*)(Obj, Obj, Context*)>(&ElementReader::Begin)>>());
  c.add(method<"ElementReader_AppendResource", &ElementReader::AppendResource>());
  // Next and Current return an Element by value, so both go through the Result specialisation in
  // ElementResult.h: a null element becomes PHP null, which a reading loop can test for, and any
  // other becomes a resource the script owns. The include above has to stay for this.
  c.add(method<"ElementReader_Next", &ElementReader::Next>());
  c.add(method<"ElementReader_Current", &ElementReader::Current>());
  c.add(method<"ElementReader_FormBegin", &ElementReader::FormBegin>());
  // The short form takes the fill flag alone; the core member follows for calls that name every
  // argument.
  c.add(overloaded<"ElementReader_PatternBegin", SelfFunction<&pattern_begin>, Method<&ElementReader::PatternBegin>>());
  c.add(overloaded<"ElementReader_Type3FontBegin", SelfFunction<&type3_begin>, Method<&ElementReader::Type3FontBegin>>());
  c.add(method<"ElementReader_End", &ElementReader::End>());
  c.add(method<"ElementReader_GetChangesIterator", &ElementReader::GetChangesIterator>());
  c.add(method<"ElementReader_IsChanged", &ElementReader::IsChanged>());
  c.add(method<"ElementReader_ClearChangeList", &ElementReader::ClearChangeList>());
  c.add(method<"ElementReader_GetFont", &ElementReader::GetFont>());
  c.add(method<"ElementReader_GetXObject", &ElementReader::GetXObject>());
  c.add(method<"ElementReader_GetShading", &ElementReader::GetShading>());
  c.add(method<"ElementReader_GetColorSpace", &ElementReader::GetColorSpace>());
  c.add(method<"ElementReader_GetPattern", &ElementReader::GetPattern>());
  c.add(method<"ElementReader_GetExtGState", &ElementReader::GetExtGState>());
  c.add(method<"ElementReader_Destroy", &ElementReader::Destroy>());
  member<"ElementReader_mp_reader_set", "ElementReader_mp_reader_get", &ElementReader::mp_reader>(c);
  c.deletes<ElementReader>();
}

}  // namespace vlm
