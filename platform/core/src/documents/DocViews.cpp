/*
 * Gives handles to dictionaries and reads their entries and text. A handle leads through the
 * registry to a DictView, which finds its dictionary anew on each Read or Write: by a search
 * function for a document's view, by an object handle for a view over one dictionary. Read leaves
 * a missing dictionary missing, while Write has the search function make it, so callers check
 * their input before calling Write.
 */
#include "DocViews.h"

#include "Call.h"
#include "Text.h"

namespace qvx {

Node* DictView::Read() {
  if (doc_) return find_(*doc_, false);
  Node& node = Visible(NodeOf(token::To<QVX_Obj>(node_)));
  if (node.type != NodeType::Dict) throw Failure{"the view's object is no longer a dictionary"};
  return &node;
}

Node& DictView::Write() {
  // The result is used unchecked, so a search function called with true must return a dictionary
  // or throw, as InfoOf does.
  if (doc_) return *find_(*doc_, true);
  return *Read();
}

std::uint64_t DocumentView(Kind kind, Document& doc, DictView::Find find) {
  bool made = false;
  const std::uint64_t view = Registry::Instance().Intern(kind, &doc, 0, [&] {
    made = true;
    return std::make_unique<DictView>(&doc, find, 0);
  });
  // Only a view made just now is listed with the document; a later call gets the same view and
  // must not list it twice. If the listing fails, the view is released, so the registry keeps none
  // that the document does not know of.
  if (made) {
    try {
      doc.views.push_back(view);
    } catch (...) {
      Registry::Instance().Release(view, kind);
      throw;
    }
  }
  return view;
}

std::uint64_t ObjectView(Kind kind, QVX_Obj dict, const char* what) {
  if (dict == nullptr) throw Failure{"null object"};
  // References are followed first, so a reference and the dictionary it leads to share one view.
  Node& node = Visible(NodeOf(dict));
  if (node.type != NodeType::Dict) throw Failure{std::string("the object of ") + what + " must be a dictionary"};
  const std::uint64_t obj = token::From(Publish(node));
  return Registry::Instance().Intern(kind, reinterpret_cast<const void*>(static_cast<std::uintptr_t>(obj)), obj,
                                     [&] { return std::make_unique<DictView>(nullptr, nullptr, obj); });
}

DictView& ViewOf(const void* handle, Kind kind, const char* what) {
  if (handle == nullptr) throw Failure{std::string("null ") + what};
  auto* view = dynamic_cast<DictView*>(Registry::Instance().Find(token::From(handle), kind));
  if (!view) throw Failure{std::string("invalid ") + what + " handle: its document or dictionary is gone, or the value is none"};
  return *view;
}

// Null means the key is absent. A stored null object comes back as a node of type Null, which
// callers must tell apart.
Node* EntryOf(Node& dict, std::string_view key) {
  auto found = dict.entries.find(key);
  return found == dict.entries.end() ? nullptr : &Visible(*found->second.value);
}

Node* DictEntry(Node& dict, std::string_view key) {
  Node* value = EntryOf(dict, key);
  return value && value->type == NodeType::Dict ? value : nullptr;
}

Node* CatalogOf(Document& doc) { return DictEntry(doc.Trailer(), "Root"); }

Node* CatalogDict(Document& doc, std::string_view key) {
  Node* catalog = CatalogOf(doc);
  return catalog ? DictEntry(*catalog, key) : nullptr;
}

Document& ReadableDocument(QVX_PDFDoc doc) {
  Document& d = DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
  d.RequireReadable();
  return d;
}

Node& RequiredCatalog(Document& doc) {
  Node* catalog = CatalogOf(doc);
  if (!catalog) throw Failure{"the document has no catalog (a dictionary under /Root in its trailer)"};
  return *catalog;
}

// Strings are decoded as PDF text and names as UTF-8; a value of another type gives an empty text,
// as null does.
std::u16string TextOf(const Node* value) {
  std::u16string units;
  if (!value) return units;
  const auto* bytes = reinterpret_cast<const unsigned char*>(value->bytes.data());
  if (value->type == NodeType::String)
    text::Decode(bytes, value->bytes.size(), e_qvx_pdftext_enc, units);
  else if (value->type == NodeType::Name)
    text::Decode(bytes, value->bytes.size(), e_qvx_utf8, units);
  return units;
}

std::unique_ptr<Node> TextString(ObjectStore& store, const std::u16string& text) {
  return NewBytes(store, NodeType::String, text::EncodeTextString(text));
}

}  // namespace qvx
