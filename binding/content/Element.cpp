// korvane::PDF::Element: an element's kind, matrices, box, state, path, image
// attributes, text and marked content, and the few setters.
//
#include "Headers/PDF/Element.h"

#include "binding/content/ElementResult.h"
#include "binding/runtime/Declare.h"

#include <string>
#include <vector>

namespace vlm {
using korvane::Common::Matrix2D;
using korvane::PDF::Element;

namespace {
// The text bytes with a length beside them: the length (its low 32 bits, as
// a signed value) must lie within the string, checked before the core call.
void set_text_data(Element& element, CountedBytes bytes, int length) {
  // The check has to come first, because the core receives only a pointer and a length and cannot
  // tell where the PHP string ends. With a string of 3 bytes a length of 3 passes and 4 is
  // refused. Where PHP integers have 64 bits, 4294967301 (2^32 + 5) counts as 5, as only the low
  // 32 bits are kept.
  const char* data = bytes.within(length);
  element.SetTextData(reinterpret_cast<const unsigned char*>(data), length);
}
// The string is built from the two ends of the vector and not from a terminated pointer, so zero
// bytes inside the text survive and an empty vector gives an empty string. It is a copy,
// independent of the vector that goes away on return.
std::string get_text_data(Element& element) {
  const std::vector<unsigned char> bytes = element.GetTextData();
  return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// The handle type given to boxes is the one the last constructor form accepts. The functions below
// fall into groups: what holds for an element of any kind, then paths, images and shadings, text,
// marked content, and last the constants for the kinds.
VLM_CLASS(Element) {
  boxes<QVX_Element>();
  member<"Element_mp_elem_set", "Element_mp_elem_get", &Element::mp_elem>(c);
  // The copy is tried before the raw handle, so PHP null lands on it and is refused there.
  c.add(overloaded<"new_Element", Ctor<Element>, Ctor<Element, const Element&>, Ctor<Element, QVX_Element>>());

  // The kind read here is what a script compares with the Element_e constants registered at the
  // end, to decide which of the later groups applies.
  c.add(method<"Element_GetType", &Element::GetType>());
  c.add(method<"Element_GetGState", &Element::GetGState>());
  c.add(method<"Element_GetCTM", &Element::GetCTM>());
  c.add(method<"Element_GetBBox", &Element::GetBBox>());
  c.add(method<"Element_GetStructMCID", &Element::GetStructMCID>());
  c.add(method<"Element_GetParentStructElement", &Element::GetParentStructElement>());
  c.add(method<"Element_IsOCVisible", &Element::IsOCVisible>());

  // PDF has a nonzero winding rule and an even-odd rule, and chooses between them separately for
  // filling and for clipping. That is why the winding flag exists twice, once for each use, both
  // in these getters and in the setters below.
  c.add(method<"Element_IsClippingPath", &Element::IsClippingPath>());
  c.add(method<"Element_IsStroked", &Element::IsStroked>());
  c.add(method<"Element_IsFilled", &Element::IsFilled>());
  c.add(method<"Element_IsWindingFill", &Element::IsWindingFill>());
  c.add(method<"Element_IsClipWindingFill", &Element::IsClipWindingFill>());
  c.add(method<"Element_GetPathData", &Element::GetPathData>());
  c.add(method<"Element_SetPathData", &Element::SetPathData>());
  c.add(method<"Element_SetPathClip", &Element::SetPathClip>());
  c.add(method<"Element_SetPathStroke", &Element::SetPathStroke>());
  c.add(method<"Element_SetPathFill", &Element::SetPathFill>());
  c.add(method<"Element_SetWindingFill", &Element::SetWindingFill>());
  c.add(method<"Element_SetClipWindingFill", &Element::SetClipWindingFill>());

  c.add(method<"Element_GetXObject", &Element::GetXObject>());
  c.add(method<"Element_GetImageData", &Element::GetImageData>());
  c.add(method<"Element_GetImageDataSize", &Element::GetImageDataSize>());
  c.add(method<"Element_GetImageWidth", &Element::GetImageWidth>());
  c.add(method<"Element_GetImageHeight", &Element::GetImageHeight>());
  c.add(method<"Element_GetDecodeArray", &Element::GetDecodeArray>());
  c.add(method<"Element_GetBitsPerComponent", &Element::GetBitsPerComponent>());
  c.add(method<"Element_GetComponentNum", &Element::GetComponentNum>());
  c.add(method<"Element_IsImageMask", &Element::IsImageMask>());
  c.add(method<"Element_IsImageInterpolate", &Element::IsImageInterpolate>());
  c.add(method<"Element_GetMask", &Element::GetMask>());
  c.add(method<"Element_GetImageRenderingIntent", &Element::GetImageRenderingIntent>());
  c.add(method<"Element_GetImageColorSpace", &Element::GetImageColorSpace>());
  c.add(method<"Element_GetShading", &Element::GetShading>());

  c.add(method<"Element_GetTextString", &Element::GetTextString>());
  c.add(method<"Element_GetTextMatrix", &Element::GetTextMatrix>());
  c.add(method<"Element_GetCharIterator", &Element::GetCharIterator>());
  c.add(method<"Element_GetTextLength", &Element::GetTextLength>());
  c.add(method<"Element_GetPosAdjustment", &Element::GetPosAdjustment>());
  c.add(method<"Element_GetNewTextLineOffset", &Element::GetNewTextLineOffset>());
  c.add(method<"Element_HasTextMatrix", &Element::HasTextMatrix>());
  // Registered through the wrapper and not the core member, so that the length is checked against
  // the string before the core reads from it.
  c.add(flat<"Element_SetTextData", SelfFunction<&set_text_data>>());
  // Either one matrix or six separate numbers follow the element. The casts are needed to name one
  // overload each, and the matrix form binds to a Matrix2D that is not const.
  c.add(overloaded<"Element_SetTextMatrix",
                   Method<static_cast<void (Element::*)(Matrix2D&)>(&Element::SetTextMatrix)>,
                   Method<static_cast<void (Element::*)(double, double, double, double, double, double)>(
                       &Element::SetTextMatrix)>>());
  c.add(method<"Element_SetPosAdjustment", &Element::SetPosAdjustment>());
  c.add(method<"Element_UpdateTextMetrics", &Element::UpdateTextMetrics>());
  c.add(method<"Element_SetNewTextLineOffset", &Element::SetNewTextLineOffset>());
  // The wrapper turns the core's vector of unsigned char into a string, so the script gets the
  // bytes as one PHP string.
  c.add(flat<"Element_GetTextData", SelfFunction<&get_text_data>>());
  c.add(method<"Element_GetTextDataSize", &Element::GetTextDataSize>());

  // Marked content in PDF may carry a tag alone or a tag with a property list, so the two are read
  // by separate functions.
  c.add(method<"Element_GetMCPropertyDict", &Element::GetMCPropertyDict>());
  c.add(method<"Element_GetMCTag", &Element::GetMCTag>());

  // The values come from the core's own enumeration, so they follow the header when it changes.
  // GState does it differently and writes its numbers out in a table.
  c.constant("Element_e_null", Element::e_null);
  c.constant("Element_e_path", Element::e_path);
  c.constant("Element_e_text_begin", Element::e_text_begin);
  c.constant("Element_e_text", Element::e_text);
  c.constant("Element_e_text_new_line", Element::e_text_new_line);
  c.constant("Element_e_text_end", Element::e_text_end);
  c.constant("Element_e_image", Element::e_image);
  c.constant("Element_e_inline_image", Element::e_inline_image);
  c.constant("Element_e_shading", Element::e_shading);
  c.constant("Element_e_form", Element::e_form);
  c.constant("Element_e_group_begin", Element::e_group_begin);
  c.constant("Element_e_group_end", Element::e_group_end);
  c.constant("Element_e_marked_content_begin", Element::e_marked_content_begin);
  c.constant("Element_e_marked_content_end", Element::e_marked_content_end);
  c.constant("Element_e_marked_content_point", Element::e_marked_content_point);
  c.deletes<Element>();
}

}  // namespace vlm
