// korvane::PDF::Image2RGBA: a filter of an image's pixels as RGBA (alpha
// from its soft mask, mask or colour key), premultiplied when asked; made
// from an image element of content, an image object or an Image. Read and
// released as any filter.
#include "Headers/PDF/Image2RGB.h"

#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Element;
using korvane::PDF::Image;
using korvane::PDF::Image2RGBA;
using korvane::SDF::Obj;

VLM_CLASS(Image2RGBA) {
  c.add(overloaded<"new_Image2RGBA", Ctor<Image2RGBA, Element>, Ctor<Image2RGBA, Obj>, Ctor<Image2RGBA, Image&>,
                   Ctor<Image2RGBA, Element, bool>, Ctor<Image2RGBA, Image&, bool>, Ctor<Image2RGBA, Obj, bool>>());
  c.deletes<Image2RGBA>();
}

}  // namespace vlm
