// korvane::PDF::ElementBuilder: new images, groups, shadings, forms, text
// begins, ends and new lines, and paths, as elements for the writer.
//
// Not bound here: elementbuilder_createtextrun, elementbuilder_createunicodetextrun
// and elementbuilder_createtextbegin's form with a font and size, which come
// with the Font class; createtextbegin with arguments now ends in the
// overload message.
#include "Headers/PDF/ElementBuilder.h"

#include "binding/content/ElementResult.h"
#include "binding/runtime/Declare.h"
#include "binding/runtime/Numbers.h"

#include <string>
#include <vector>

namespace vlm {
using korvane::Common::Matrix2D;
using korvane::PDF::Element;
using korvane::PDF::ElementBuilder;
using korvane::PDF::GState;
using korvane::PDF::Image;
using korvane::PDF::PDFDoc;
using korvane::PDF::Page;
using korvane::SDF::Obj;

namespace {
// With the builder alone: a reset with a graphics state over the null handle.
void reset_default(ElementBuilder& b) { b.Reset(GState(static_cast<QVX_GState>(nullptr))); }

Element create_path(ElementBuilder& b, const Numbers& points, const std::string& operators) {
  return b.CreatePath(points.values, std::vector<unsigned char>(operators.begin(), operators.end()));
}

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
  c.add(overloaded<"ElementBuilder_CreateTextBegin", Method<&ElementBuilder::CreateTextBegin>>());
  c.add(method<"ElementBuilder_CreateTextEnd", &ElementBuilder::CreateTextEnd>());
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
