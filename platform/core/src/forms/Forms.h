// What the calls of optional content and of the logical structure share
// (QVX_ocg.h, QVX_struct.h): views of dictionaries that keep the texts they
// hand out, entries read as callers see them, and values stored by the
// setters' rule.
#ifndef QVX_CORE_FORMS_H
#define QVX_CORE_FORMS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "DocViews.h"
#include "Call.h"
#include "Document.h"
#include "Handles.h"
#include "ObjectModel.h"
#include "Pages.h"
#include "QVX.h"

namespace qvx::forms {

// A view of one dictionary, by the dictionary's object handle. It is owned by
// that handle, so it goes with the dictionary; a text it hands out lives in
// it until its next such text.
struct View final : Object {
  explicit View(std::uint64_t node) : node(node) {}
  std::uint64_t node;
  std::string text;
};

// The one view of kind `kind` of a node, made the first time.
std::uint64_t InternView(Kind kind, Node& node);
template <class Handle>
Handle ViewHandle(Kind kind, Node& node) {
  return token::To<Handle>(InternView(kind, node));
}
// The view behind a handle. Throws Failure "null <what>" for the null handle
// and "invalid <what> handle: ..." for anything that is no live view.
View& ViewAt(std::uint64_t value, Kind kind, const char* what);
// The node a view views, as callers see it.
Node& Viewed(const View& view);
template <class Handle>
Node& Viewed(Handle handle, Kind kind, const char* what) {
  return Viewed(ViewAt(token::From(handle), kind, what));
}
// Copy of a view: the same handle, checked; the null handle stays null.
template <class Handle>
Handle Copied(Handle handle, Kind kind, const char* what) {
  if (handle != nullptr) ViewAt(token::From(handle), kind, what);
  return handle;
}
// Whether a handle views a live dictionary (false for the null handle; a
// stale handle is a Failure).
template <class Handle>
bool ViewsDict(Handle handle, Kind kind, const char* what) {
  return handle != nullptr && Viewed(handle, kind, what).type == NodeType::Dict;
}
// The view's dictionary; Failure when it is no longer one.
template <class Handle>
Node& ViewedDict(Handle handle, Kind kind, const char* what) {
  Node& node = Viewed(handle, kind, what);
  if (node.type != NodeType::Dict) throw Failure{std::string("the ") + what + "'s object is no longer a dictionary"};
  return node;
}
// Keeps a text with its view and gives its address.
inline const char* Keep(View& view, std::string text) {
  view.text = std::move(text);
  return view.text.c_str();
}

// The node behind an object handle given for a view (CreateFromObj): null
// for the null handle; Failure when it is no dictionary.
Node* DictArgument(QVX_Obj obj, const char* what);

// Entries as callers see them: references followed, null when absent.
Node* Entry(Node& dict, std::string_view key);
// The value under a key when it is an array, else null (a dictionary's:
// DictEntry, DocViews.h).
Node* ArrayEntry(Node& dict, std::string_view key);
// Whether a value is the name.
bool IsName(const Node* value, std::string_view name);
// The value under a key is the name.
bool HasName(Node& dict, std::string_view key, std::string_view name);

// (The document of a node is DocumentOfNode, Pages.h; the catalog
// CatalogOf and RequiredCatalog, DocViews.h.)
// A new indirect dictionary, with /Type when one is given.
Node& NewIndirectDict(Document& doc, std::string_view type = {});
// A new value of the store: a name, an integer, a reference to an indirect
// object of the same store.
std::unique_ptr<Node> NameValue(ObjectStore& store, std::string_view name);
std::unique_ptr<Node> IntegerValue(ObjectStore& store, long long value);
std::unique_ptr<Node> ReferenceTo(Node& indirect);
// The text of a text string (empty for anything else) as a new string handle.
QVX_UString TextOf(Node* value);
// Stores a text string under a key.
void PutText(Node& dict, std::string_view key, QVX_UString text);

// The setters' rule for an object value: the null handle or a null object
// removes the entry; an array (or, when names are taken, a name) is stored,
// as a reference when it is indirect, as a copy otherwise; anything else is
// a Failure naming `what`.
void PutObject(Node& dict, std::string_view key, QVX_Obj value, bool names_too, const char* what);

// Lists of indirect objects under a key of a dictionary: whether the array
// there holds one (by its identity, references followed), putting it in at
// the end (the array made when missing) and taking every listing of it out.
// The object must be an indirect object of the dictionary's store.
bool Lists(Node& dict, std::string_view key, Node& object);
void AddToList(Node& dict, std::string_view key, Node& object);
void RemoveFromList(Node& dict, std::string_view key, Node& object);

}  // namespace qvx::forms

#endif
