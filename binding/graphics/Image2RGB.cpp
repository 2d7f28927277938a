// korvane::PDF::Image2RGB: a filter of an image's pixels as RGB, made from
// an image element of content, an image object or an Image. Read and
// released as any filter.
#include "Headers/PDF/Image2RGB.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Element;
using korvane::PDF::Image;
using korvane::PDF::Image2RGB;
using korvane::SDF::Obj;

VLM_CLASS(Image2RGB) {
  c.add(overloaded<"new_Image2RGB", Ctor<Image2RGB, Element>, Ctor<Image2RGB, Obj>, Ctor<Image2RGB, Image>>());
  c.deletes<Image2RGB>();
}

}  // namespace vlm
