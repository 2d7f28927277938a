// The iterators over form fields and FDF fields (FieldIterator,
// FDFFieldIterator), declared like the rest of the iterator family
// (binding/runtime/Containers.h): their current field is a borrowing
// resource into the core iterator's item.
#include "Headers/FDF/FDFField.h"
#include "Headers/PDF/Field.h"

#include "binding/runtime/Containers.h"

namespace vlm {
using korvane::Common::Iterator;

VLM_CLASS(FDFFieldIterator) { declare_iterator<"FDFFieldIterator", Iterator<korvane::FDF::FDFField>>(c); }
VLM_CLASS(FieldIterator) { declare_iterator<"FieldIterator", Iterator<korvane::PDF::Field>>(c); }

}  // namespace vlm
