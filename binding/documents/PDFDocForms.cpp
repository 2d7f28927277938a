// korvane::PDF::PDFDoc, its forms: fields found, walked and made, their
// appearances and flattening, and form data exchanged with FDF documents.
// PDFDoc.cpp declares these in its class, with the extraction flags among
// its constants.
#include "Headers/PDF/PDFDoc.h"

#include "binding/runtime/Declare.h"
#include "binding/runtime/ValueHolder.h"

namespace vlm {
using korvane::UString;
using korvane::FDF::FDFDoc;
using korvane::PDF::Field;
using korvane::PDF::FieldIterator;
using korvane::PDF::PageSet;
using korvane::PDF::PDFDoc;
using korvane::SDF::Obj;

namespace {
FieldIterator iterator_begin(PDFDoc& doc) { return doc.GetFieldIterator(); }
FieldIterator iterator_named(PDFDoc& doc, const UString& name) { return doc.GetFieldIterator(name); }
Field create(PDFDoc& doc, const UString& name, Field::Type type) { return doc.FieldCreate(name, type); }
Field create_value(PDFDoc& doc, const UString& name, Field::Type type, Obj value) {
  return doc.FieldCreate(name, type, value);
}
Field create_values(PDFDoc& doc, const UString& name, Field::Type type, Obj value, Obj def) {
  return doc.FieldCreate(name, type, value, def);
}
Field create_texts(PDFDoc& doc, const UString& name, Field::Type type, const UString& value, const UString& def) {
  return doc.FieldCreate(name, type, value, def);
}
void flatten(PDFDoc& doc) { doc.FlattenAnnotations(false); }
FDFDoc extract(PDFDoc& doc) { return doc.FDFExtract(PDFDoc::e_forms_only); }
FDFDoc extract_pages(PDFDoc& doc, PageSet& pages) { return doc.FDFExtract(pages, PDFDoc::e_forms_only); }
FDFDoc extract_annots(PDFDoc& doc, const std::vector<korvane::PDF::Annot>& annots) { return doc.FDFExtract(annots); }
FDFDoc extract_flag(PDFDoc& doc, PDFDoc::ExtractFlag flag) { return doc.FDFExtract(flag); }
FDFDoc extract_pages_flag(PDFDoc& doc, PageSet& pages, PDFDoc::ExtractFlag flag) { return doc.FDFExtract(pages, flag); }
}  // namespace

void declare_pdfdoc_forms(ClassSink& c) {
  c.add(overloaded<"PDFDoc_GetFieldIterator", SelfFunction<&iterator_begin>, SelfFunction<&iterator_named>>());
  c.add(method<"PDFDoc_GetField", &PDFDoc::GetField>());
  // Objects before texts: PHP null lands on an object and is refused there.
  c.add(overloaded<"PDFDoc_FieldCreate", SelfFunction<&create>, SelfFunction<&create_value>,
                   SelfFunction<&create_values>, SelfFunction<&create_texts>>());
  c.add(method<"PDFDoc_RefreshFieldAppearances", &PDFDoc::RefreshFieldAppearances>());
  c.add(overloaded<"PDFDoc_FlattenAnnotations", SelfFunction<&flatten>, Method<&PDFDoc::FlattenAnnotations>>());
  // With two arguments the page set is tried first, so PHP null lands on it
  // and is refused there; the list of annotations comes next.
  c.add(overloaded<"PDFDoc_FDFExtract", SelfFunction<&extract>, SelfFunction<&extract_pages>,
                   SelfFunction<&extract_annots>, SelfFunction<&extract_flag>, SelfFunction<&extract_pages_flag>>());
  c.add(method<"PDFDoc_FDFMerge", &PDFDoc::FDFMerge>());
}

void declare_pdfdoc_extract_flags(ClassSink& c) {
  c.constant("PDFDoc_e_forms_only", PDFDoc::e_forms_only);
  c.constant("PDFDoc_e_annots_only", PDFDoc::e_annots_only);
  c.constant("PDFDoc_e_both", PDFDoc::e_both);
  c.constant("PDFDoc_e_annots_only_no_links", PDFDoc::e_annots_only_no_links);
}

}  // namespace vlm
