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

template <class P>
  requires std::is_same_v<std::remove_cvref_t<P>, CodeUnits>
struct Arg<P> {
  zval* array = nullptr;
  zval* copy = nullptr;
  CodeUnits value;
  Arg() = default;
  Arg(const Arg&) = delete;
  Arg& operator=(const Arg&) = delete;
  ~Arg() {
    // After a binding error the request ends and takes the copy with it.
    if (copy && !binding_error_stored()) _zval_ptr_dtor(&copy);
  }
  static bool kind(zval* z) { return z->type == IS_ARRAY; }
  bool load(const char*, int, zval** slot) {
    array = *slot;
    if (array->type != IS_ARRAY) {
      copy = counted_copy(array);
      convert_to_array(copy);
      array = copy;
    }
    HashTable* table = array->value.ht;
    HashPosition position = nullptr;
    zend_hash_internal_pointer_reset_ex(table, &position);
    void* data = nullptr;
    while (zend_hash_get_current_data_ex(table, &data, &position) == SUCCESS) {
      const zval* element = *static_cast<zval**>(data);
      if (element->type != IS_STRING && element->type != IS_LONG) return fail("Expected a string or int");
      zend_hash_move_forward_ex(table, &position);
    }
    return true;
  }
  void make() {
    HashTable* table = array->value.ht;
    value.units.reserve(static_cast<size_t>(zend_hash_num_elements(table)));
    HashPosition position = nullptr;
    zend_hash_internal_pointer_reset_ex(table, &position);
    void* data = nullptr;
    while (zend_hash_get_current_data_ex(table, &data, &position) == SUCCESS) {
      const zval* element = *static_cast<zval**>(data);
      if (element->type == IS_STRING) {
        // A byte from 0x80 up stands for the character of that value, not for a negative one.
        value.units.push_back(element->value.str.len > 0 ? static_cast<unsigned char>(element->value.str.val[0]) : 0);
      } else {
        value.units.push_back(static_cast<unsigned short>(static_cast<unsigned long>(element->value.lval) & 0xFFFFu));
      }
      zend_hash_move_forward_ex(table, &position);
    }
  }
  const CodeUnits& get() { return value; }
};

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
