// What the FDF document calls share with XFDF and the form exchange of PDF
// documents (QVX_forms.h states the rules): FDF documents made and resolved,
// their /FDF dictionary, values copied into them, fields made by name.
#ifndef QVX_CORE_FORMS_FDFMODEL_H
#define QVX_CORE_FORMS_FDFMODEL_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Document.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::fields {

// The document behind an FDF document handle; Failure "null FDF document"
// or an invalid-handle message.
Document& FdfDocument(QVX_FDFDoc doc);
// A new empty FDF document ("%FDF-1.2", /FDF << /Fields [] >>).
QVX_FDFDoc NewFdfDocument();
// The catalog's /FDF dictionary, or null; the same made where missing.
Node* FdfDict(Document& doc);
Node& RequiredFdfDict(Document& doc);
// A copy of a value for the document: a reference or copy of one of its own,
// an imported copy of another store's.
std::unique_ptr<Node> CopyInto(Document& doc, Node& value);
// A new FDF field of that name (parts of the dotted name) and the ancestors
// it needs; Failure for a name held already or an ancestor with a value.
Node& CreateFdfField(Document& doc, const std::vector<std::u16string>& parts);
// Whether /FDF /Annots holds annotations.
bool HoldsAnnotations(Document& doc);

// ---- Annotations exchanged (AnnotExchange.cpp) ----

// Adds copies of the annotations of the pages (numbers from 1; every page
// for null) to the FDF document's /Annots, /Page their page's index from 0;
// widgets and popups are left out, links too unless `links`.
void ExtractAnnotations(Document& doc, Document& fdf, const std::vector<std::uint32_t>* pages, bool links);
// The same for listed annotations of the document, each with the page
// listing it (else its /P); one on no page is left out.
void ExtractListed(Document& doc, Document& fdf, const std::vector<Node*>& annots);
// Adds copies of the FDF document's annotations to the pages their /Page
// names (one outside the document skipped); one with the /NM of an
// annotation of that page replaces it.
void MergeAnnotations(Document& doc, Document& fdf);
// XFDF: an annotation element's attributes (local names), a new annotation
// of /FDF /Annots made from them (null for an element naming no subtype
// XFDF carries), the text of its child elements (contents, vertices,
// gestures, default appearance), and the <annots> element written for an
// FDF document's annotations ("" for none).
using XfdfAttributes = std::vector<std::pair<std::string, std::string>>;
using XfdfEscape = std::function<std::string(const std::u16string& text, bool attribute, const std::string& what)>;
Node* XfdfAnnotation(Document& fdf, const std::string& element, const XfdfAttributes& attributes);
void XfdfAnnotationText(Document& fdf, Node& annot, const std::string& element, const std::string& text);
std::string XfdfAnnotations(Document& fdf, const XfdfEscape& escape);
// MergeAnnots: the annotations of XFDF (data or a path, as CreateFromXFDF
// takes it) added to the FDF document's, one of the same /NM replaced when
// `user` authored it (/T) or `user` is empty, else left as it is.
void MergeXfdfAnnotations(Document& fdf, const std::u16string& command, QVX_UString command_handle,
                          const std::u16string& user);

}  // namespace qvx::fields

#endif
