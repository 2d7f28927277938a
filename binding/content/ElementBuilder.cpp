// korvane::PDF::ElementBuilder: new images, groups, shadings, forms, text
// begins, runs, ends and new lines, and paths, as elements for the writer.
#include "Headers/PDF/ElementBuilder.h"

#include "binding/content/ElementResult.h"
#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vlm {
using korvane::Common::Matrix2D;
using korvane::PDF::Element;
using korvane::PDF::ElementBuilder;
using korvane::PDF::Font;
using korvane::PDF::GState;
using korvane::PDF::Image;
using korvane::PDF::PDFDoc;
using korvane::PDF::Page;
using korvane::SDF::Obj;

// The code units of elementbuilder_createunicodetextrun: a PHP array (another
// value first through the engine's array conversion, on a private copy),
// one unit per element in the array's order, keys ignored: a string's first
// byte as 0x0000 to 0x00FF (an empty string 0), an integer's low 16 bits;
// any other element is the fatal error "Expected a string or int". The
// count handed beside them may not pass the array's element count.
struct CodeUnits {
  std::vector<unsigned short> units;
  const unsigned short* within(unsigned int count) const {
    if (count > units.size())
      throw std::length_error("count " + std::to_string(count) + " is outside the array's " +
                              std::to_string(units.size()) + " elements");
    return units.empty() ? nullptr : units.data();
  }
};

struct CodeUnitElements {
  static constexpr const char* kExpected = "Expected a string or int";
  static bool accepts(const zval* element) { return element->type == IS_STRING || element->type == IS_LONG; }
  static void reserve(CodeUnits& units, size_t count) { units.units.reserve(count); }
  static void add(CodeUnits& units, const zval* element) {
    if (element->type == IS_STRING) {
      // A byte from 0x80 up stands for the character of that value, not for a negative one.
      units.units.push_back(element->value.str.len > 0 ? static_cast<unsigned char>(element->value.str.val[0]) : 0);
    } else {
      units.units.push_back(static_cast<unsigned short>(static_cast<unsigned long>(element->value.lval) & 0xFFFFu));
    }
  }
};

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, CodeUnits>
struct Arg<P> : ArrayArg<CodeUnits, CodeUnitElements> {};

namespace {
// With the builder alone: a reset with a graphics state over the null handle.
void reset_default(ElementBuilder& b) { b.Reset(GState(static_cast<QVX_GState>(nullptr))); }

Element create_path(ElementBuilder& b, const Numbers& points, const std::string& operators) {
  return b.CreatePath(points.values, std::vector<unsigned char>(operators.begin(), operators.end()));
}

Element create_unicode_text_run(ElementBuilder& b, const CodeUnits& units, unsigned int count) {
  return b.CreateUnicodeTextRun(units.within(count), count);
}

using TextRun = Element (ElementBuilder::*)(const char*);
using FontTextRun = Element (ElementBuilder::*)(const char*, Font, double);
using Six = void (ElementBuilder::*)(double, double, double, double, double, double);
using Svg = void (ElementBuilder::*)(double, double, double, bool, bool, double, double);
}  // namespace

VLM_CLASS(ElementBuilder) {
  boxes<QVX_ElementBuilder>();
  c.add(flat<"new_ElementBuilder", Ctor<ElementBuilder>>());
  c.add(by_count<"ElementBuilder_Reset", SelfFunction<&reset_default>, Method<&ElementBuilder::Reset>>());
  c.add(overloaded<"ElementBuilder_CreateImage",
                   Method<static_cast<Element (ElementBuilder::*)(Image&)>(&ElementBuilder::CreateImage)>,
                   Method<static_cast<Element (ElementBuilder::*)(Image&, const Matrix2D&)>(&ElementBuilder::CreateImage)>,
                   Method<static_cast<Element (ElementBuilder::*)(Image&, double, double, double, double)>(
                       &ElementBuilder::CreateImage)>>());
  c.add(method<"ElementBuilder_CreateGroupBegin", &ElementBuilder::CreateGroupBegin>());
  c.add(method<"ElementBuilder_CreateGroupEnd", &ElementBuilder::CreateGroupEnd>());
  c.add(method<"ElementBuilder_CreateShading", &ElementBuilder::CreateShading>());
  c.add(overloaded<"ElementBuilder_CreateForm",
                   Method<static_cast<Element (ElementBuilder::*)(Obj)>(&ElementBuilder::CreateForm)>,
                   Method<static_cast<Element (ElementBuilder::*)(Page)>(&ElementBuilder::CreateForm)>,
                   Method<static_cast<Element (ElementBuilder::*)(Page, PDFDoc&)>(&ElementBuilder::CreateForm)>>());
  c.add(overloaded<"ElementBuilder_CreateTextBegin",
                   Method<static_cast<Element (ElementBuilder::*)()>(&ElementBuilder::CreateTextBegin)>,
                   Method<static_cast<Element (ElementBuilder::*)(Font, double)>(&ElementBuilder::CreateTextBegin)>>());
  c.add(method<"ElementBuilder_CreateTextEnd", &ElementBuilder::CreateTextEnd>());
  c.add(overloaded<"ElementBuilder_CreateTextRun", Method<static_cast<TextRun>(&ElementBuilder::CreateTextRun)>,
                   Method<static_cast<FontTextRun>(&ElementBuilder::CreateTextRun)>>());
  c.add(flat<"ElementBuilder_CreateUnicodeTextRun", SelfFunction<&create_unicode_text_run>>());
  c.add(overloaded<"ElementBuilder_CreateTextNewLine",
                   Method<static_cast<Element (ElementBuilder::*)()>(&ElementBuilder::CreateTextNewLine)>,
                   Method<static_cast<Element (ElementBuilder::*)(double, double)>(&ElementBuilder::CreateTextNewLine)>>());
  c.add(flat<"ElementBuilder_CreatePath", SelfFunction<&create_path>>());
  c.add(method<"ElementBuilder_CreateRect", &ElementBuilder::CreateRect>());
  c.add(method<"ElementBuilder_CreateEllipse", &ElementBuilder::CreateEllipse>());
  c.add(method<"ElementBuilder_PathBegin", &ElementBuilder::PathBegin>());
  c.add(method<"ElementBuilder_MoveTo", &ElementBuilder::MoveTo>());
  c.add(method<"ElementBuilder_LineTo", &ElementBuilder::LineTo>());
  c.add(method<"ElementBuilder_CurveTo", &ElementBuilder::CurveTo>());
  c.add(overloaded<"ElementBuilder_ArcTo", Method<static_cast<Six>(&ElementBuilder::ArcTo)>,
                   Method<static_cast<Svg>(&ElementBuilder::ArcTo)>>());
  c.add(method<"ElementBuilder_Ellipse", &ElementBuilder::Ellipse>());
  c.add(method<"ElementBuilder_Rect", &ElementBuilder::Rect>());
  c.add(method<"ElementBuilder_ClosePath", &ElementBuilder::ClosePath>());
  c.add(method<"ElementBuilder_PathEnd", &ElementBuilder::PathEnd>());
  c.add(method<"ElementBuilder_Destroy", &ElementBuilder::Destroy>());
  member<"ElementBuilder_mp_builder_set", "ElementBuilder_mp_builder_get", &ElementBuilder::mp_builder>(c);
  c.deletes<ElementBuilder>();
}

}  // namespace vlm
