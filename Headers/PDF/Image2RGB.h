// korvane::PDF::Image2RGB and Image2RGBA: filters delivering an image's
// pixels as 8-bit RGB or RGBA rows from the top, decoded by the core when the
// filter is made (they need the document no longer), of an image element or
// inline image element of content, an image object or an Image.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Filters/Filter.h"
#include "Headers/PDF/Element.h"
#include "Headers/PDF/Image.h"
#include "Headers/SDF/Obj.h"

namespace korvane {
namespace PDF {

class Image2RGB : public Filters::Filter {
 public:
  Image2RGB(Element image_element) : Filter(nullptr, true) {
    Check(QVX_FilterCreateImage2RGBFromElement(image_element.mp_elem, &m_impl));
  }
  Image2RGB(SDF::Obj image_xobject) : Filter(nullptr, true) {
    Check(QVX_FilterCreateImage2RGBFromObj(image_xobject.mp_obj, &m_impl));
  }
  Image2RGB(Image image) : Filter(nullptr, true) { Check(QVX_FilterCreateImage2RGB(image.mp_image, &m_impl)); }
};

class Image2RGBA : public Filters::Filter {
 public:
  // With `premultiply`, colours come multiplied by their alpha.
  Image2RGBA(Element image_element, bool premultiply = false) : Filter(nullptr, true) {
    Check(QVX_FilterCreateImage2RGBAFromElement(image_element.mp_elem, premultiply ? 1 : 0, &m_impl));
  }
  Image2RGBA(SDF::Obj image_xobject, bool premultiply = false) : Filter(nullptr, true) {
    Check(QVX_FilterCreateImage2RGBAFromObj(image_xobject.mp_obj, premultiply ? 1 : 0, &m_impl));
  }
  Image2RGBA(Image& image, bool premultiply = false) : Filter(nullptr, true) {
    Check(QVX_FilterCreateImage2RGBA(image.mp_image, premultiply ? 1 : 0, &m_impl));
  }
};

}  // namespace PDF
}  // namespace korvane
