// What the FDF document calls share with XFDF and the form exchange of PDF
// documents (QVX_forms.h states the rules): FDF documents made and resolved,
// their /FDF dictionary, values copied into them, fields made by name.
#ifndef QVX_CORE_FORMS_FDFMODEL_H
#define QVX_CORE_FORMS_FDFMODEL_H

#include <memory>
#include <string>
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

}  // namespace qvx::fields

#endif
