// The iterator classes over the template korvane::Common::Iterator; their
// seven functions are the same for every class, see
// binding/runtime/Containers.h.
// FieldIterator and FDFFieldIterator stand with their element classes in
// binding/forms/FieldIterators.cpp.
#include "Headers/Common/Iterator.h"
#include "Headers/PDF/Page.h"

#include "binding/runtime/Containers.h"

namespace vlm {
using korvane::Common::Iterator;

VLM_CLASS(GSChangesIterator) {
  // The bare core iterator handle crosses as a cell; releasing the cell's
  // resource frees the cell, never the core iterator.
  boxes<QVX_Iterator>();
  declare_iterator<"GSChangesIterator", Iterator<int>, true>(c);
}
VLM_CLASS(UInt32Iterator) { declare_iterator<"UInt32Iterator", Iterator<unsigned int>>(c); }
VLM_CLASS(PageIterator) { declare_iterator<"PageIterator", Iterator<korvane::PDF::Page>>(c); }
VLM_CLASS(CharIterator) { declare_iterator<"CharIterator", Iterator<QVX_chardata>>(c); }

}  // namespace vlm
