// What the calls of destinations, actions, bookmarks and file
// specifications share (QVX_navigation.h states the rules): views of
// objects, entries read and written, texts, and the named destinations of
// a document.
#ifndef QVX_CORE_NAVIGATION_H
#define QVX_CORE_NAVIGATION_H

#include <cstdint>
#include <string>
#include <string_view>

#include "Document.h"
#include "Handles.h"
#include "ObjectModel.h"

namespace qvx::nav {

// A view handle: the object it views, by its handle. The view is owned by
// that handle, so it goes with the object.
struct View final : Object {
  explicit View(std::uint64_t node) : node(node) {}
  std::uint64_t node;
};

// The one view of kind `kind` of a node, made the first time.
std::uint64_t ViewOf(Kind kind, Node& node);
template <class Handle>
Handle ViewHandle(Kind kind, Node& node) {
  return token::To<Handle>(ViewOf(kind, node));
}
// The node a view views. Throws Failure "null <what>" for the null handle
// and "invalid <what> handle: ..." for anything that is no live view.
Node& Viewed(std::uint64_t value, Kind kind, const char* what);
template <class Handle>
Node& Viewed(Handle handle, Kind kind, const char* what) {
  return Viewed(token::From(handle), kind, what);
}
// Copy of a view: the same handle, checked; the null handle stays null.
template <class Handle>
Handle Copied(Handle handle, Kind kind, const char* what) {
  if (handle != nullptr) Viewed(handle, kind, what);
  return handle;
}

// The value under a key as callers see it (references followed); null when
// absent.
Node* Entry(Node& dict, std::string_view key);
// The same when it is a dictionary (or a stream's), else null.
Node* DictEntry(Node& dict, std::string_view key);
// The name under a key, empty when absent or no name.
std::string NameEntry(Node& dict, std::string_view key);

// New values of a store.
std::unique_ptr<Node> NameNode(ObjectStore& store, std::string_view name);
std::unique_ptr<Node> Number(ObjectStore& store, double value);
// A reference to an indirect object of the same store.
std::unique_ptr<Node> ReferenceTo(Node& indirect);
// Stores a reference to an indirect node, or a copy of a direct one, under
// a key (ValueFor's rule).
void PutValue(Node& dict, std::string_view key, Node& value);
// A new indirect dictionary of the document.
Node& NewIndirectDict(Document& doc);

// Texts. A text string's units (PDF text string decoding); the bytes of a
// text string holding the units (ASCII as it is, anything else UTF-16BE);
// UTF-8 bytes as units.
std::u16string TextOf(const Node& string);
std::string TextBytes(std::u16string_view units);
std::u16string FromUtf8(std::string_view bytes);

// The document holding a node; Failure when it is no object of a document.
Document& DocumentOfObject(Node& node);
// The catalog (trailer /Root), or null.
Node* Catalog(Document& doc);
// What a named destination (the bytes of a name or string) stands for:
// looked up in the catalog's /Dests and in the /Dests name tree (names in
// the dictionary first, strings in the tree first); null when found nowhere.
Node* NamedDestination(Document& doc, const std::string& key, bool is_name);

// A page of a document: a dictionary whose /Type, when it has one, is /Page.
bool IsPageDict(Node& node);

}  // namespace qvx::nav

namespace qvx {

// Destinations (Destinations.cpp). The explicit destination (an array) that
// a destination object leads to, or null; whether it is valid; its view.
Node* ExplicitDestination(Node& object);
bool IsValidDestination(Node& object);
QVX_Destination DestinationView(Node& object);

// Actions (Actions.cpp): the view of an action dictionary (or of a
// destination read as a go-to action to it), and the object behind an
// action handle. PutAction stores an action under a key of a dictionary of
// the same document: a reference to an indirect action, a copy of a direct
// one; a destination read as a go-to action becomes a go-to dictionary to
// it, or stays the destination itself when `destination_as_is` (the
// catalog's /OpenAction holds destinations as they are).
QVX_Action ActionView(Node& action);
Node& ActionNode(QVX_Action action);
void PutAction(Node& dict, std::string_view key, Node& action, bool destination_as_is);

// File specifications (FileSpecs.cpp): the object behind a handle; the
// view of a specification; a new specification of the file at a UTF-8 path
// (QVX_FileSpecCreate's rules: with embed the file is read first, so a file
// that cannot be read adds nothing); and the export of the embedded file to
// a path (false when nothing is embedded).
Node& FileSpecNode(QVX_FileSpec spec);
QVX_FileSpec FileSpecView(Node& spec);
Node& NewFileSpec(Document& doc, const std::string& path, bool embed);
bool ExportEmbeddedFile(Node& spec, const std::string& path);

}  // namespace qvx

#endif
