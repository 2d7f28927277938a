// What the document information, viewer preference and page label calls
// share: views of a dictionary (QVX_docinfo.h states their rules), entries
// of dictionaries, and text strings.
#ifndef QVX_CORE_DOCVIEWS_H
#define QVX_CORE_DOCVIEWS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "Document.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx {

// The dictionary a view reads: for the document's own view, found in the
// document on every use (`find`); for a view over a dictionary, that one.
class DictView final : public Object {
 public:
  using Find = Node* (*)(Document& doc, bool make);
  DictView(Document* doc, Find find, std::uint64_t node) : doc_(doc), find_(find), node_(node) {}

  // The dictionary, or null when the document has none (never for a view
  // over a dictionary, which is gone with it). Failure when the given
  // dictionary is no longer one.
  Node* Read();
  // The dictionary, made in the document when it has none.
  Node& Write();

 private:
  Document* doc_;  // the document's own view; it goes with the document
  Find find_;
  std::uint64_t node_;  // a view over a dictionary: its object handle
};

// The document's own view of a kind (one per document, made the first time).
std::uint64_t DocumentView(Kind kind, Document& doc, DictView::Find find);
// The view over a dictionary (one per dictionary; it goes with it).
std::uint64_t ObjectView(Kind kind, QVX_Obj dict, const char* what);
// The view behind a handle. Failure "null <what>" or "invalid <what> handle
// (its document or dictionary is gone)".
DictView& ViewOf(const void* handle, Kind kind, const char* what);
// Copy: the same handle, checked; the null handle stays null.
template <class Handle>
Handle CopyView(Handle handle, Kind kind, const char* what) {
  if (handle) ViewOf(handle, kind, what);
  return handle;
}

// The value under a key, references followed; null when absent.
Node* EntryOf(Node& dict, std::string_view key);
// The value under a key when it is a dictionary, else null.
Node* DictEntry(Node& dict, std::string_view key);
// The document's catalog (the trailer's /Root) when it is a dictionary.
Node* CatalogOf(Document& doc);
// The same, or Failure "the document has no catalog ...".
Node& RequiredCatalog(Document& doc);
// A dictionary under a key of the catalog; null when there is none.
Node* CatalogDict(Document& doc, std::string_view key);
// The document behind a PDF document handle, which must not be locked.
Document& ReadableDocument(QVX_PDFDoc doc);

// A text string's text as QVX_docinfo.h reads it.
std::u16string TextOf(const Node* value);
// A new string object holding the text in the least encoding that holds it.
std::unique_ptr<Node> TextString(ObjectStore& store, const std::u16string& text);

}  // namespace qvx

#endif
