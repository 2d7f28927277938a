// The document's logical structure: whether it is tagged, the structure
// tree root, its role map and class map, and attribute objects (the calls of
// QVX_docfeatures.h and QVX_struct.h, which state the rules).
#include "Call.h"
#include "DocViews.h"
#include "ObjCalls.h"
#include "StructureModel.h"
#include "Trees.h"

namespace qvx::st {
namespace {

// Each exported call runs its work in a lambda given to qvx::Call, resolves the caller's handle to
// a view of a dictionary, and answers through the result pointer with a handle, a name or a flag.
// The handle types share this path and differ in their Kind and in the label used for messages.
// Kids, element words and insertion are left to the structure model. The calls that edit the
// structure are QVX_STreeCreateFromPDFDoc, which may add a root, and QVX_STreeInsert.
Node& TreeNode(QVX_STree tree) { return forms::ViewedDict(tree, Kind::STree, kTree); }

// The view of a dictionary under a key of the root, or the null handle.
template <class Handle>
Handle MapOf(Node& root, std::string_view key, Kind kind) {
  // DictEntry gives null for a missing entry and for one of another type, so both end as the null
  // handle and not as a Failure.
  Node* map = qvx::DictEntry(root, key);
  return map ? forms::ViewHandle<Handle>(kind, *map) : nullptr;
}

template <class Handle>
Handle ViewOfArgument(QVX_Obj dict, Kind kind, const char* what) {
  // The kind is the calling function's claim about the dictionary; its /Type is not looked at
  // here.
  Node* node = forms::DictArgument(dict, what);
  return node ? forms::ViewHandle<Handle>(kind, *node) : nullptr;
}

// A name the view's dictionary holds under a key, kept with the view; null
// when it is no name.
template <class Handle>
const char* NameKept(Handle handle, Kind kind, const char* what, std::string_view key) {
  // The view is looked up first because it supplies both the dictionary and the place where the
  // text is kept, so the pointer returned does not depend on the local variables here.
  forms::View& view = forms::ViewAt(token::From(handle), kind, what);
  Node& dict = forms::Viewed(view);
  // A view names a node and does not fix its type, which an edit may have changed since the handle
  // was made, so it is tested before a key is looked up.
  if (dict.type != NodeType::Dict) throw Failure{std::string("the ") + what + "'s object is no longer a dictionary"};
  Node* value = forms::Entry(dict, key);
  return value && value->type == NodeType::Name ? forms::Keep(view, value->bytes) : nullptr;
}

}  // namespace
}  // namespace qvx::st

using qvx::Failure;
using qvx::Kind;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace st = qvx::st;
namespace forms = qvx::forms;

extern "C" {

// ---- Tagging and the structure tree root ----

QVX_exception_ QVX_PDFDocIsTagged(QVX_PDFDoc doc, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node* mark_info = qvx::CatalogDict(qvx::ReadableDocument(doc), "MarkInfo");
    Node* marked = mark_info ? qvx::EntryOf(*mark_info, "Marked") : nullptr;
    // Only a boolean true counts: no /MarkInfo, no /Marked, or the number 1 in its place all give
    // 0. The structure tree root is not consulted, so a document may have one and still answer 0.
    out = marked && marked->type == NodeType::Bool && marked->boolean ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocGetStructTree(QVX_PDFDoc doc, QVX_STree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_STree& out = Out(result);
    Node* root = qvx::CatalogDict(qvx::ReadableDocument(doc), "StructTreeRoot");
    // With no root dictionary in the catalog the answer is the null handle; unlike
    // QVX_STreeCreateFromPDFDoc, this call makes nothing.
    out = root ? forms::ViewHandle<QVX_STree>(Kind::STree, *root) : nullptr;
  });
}

QVX_exception_ QVX_STreeCreate(QVX_Obj dict, QVX_STree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_STree& out = Out(result);
    out = st::ViewOfArgument<QVX_STree>(dict, Kind::STree, "structure tree root");
  });
}

QVX_exception_ QVX_STreeCreateFromPDFDoc(QVX_PDFDoc doc, QVX_STree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_STree& out = Out(result);
    qvx::Document& document = qvx::ReadableDocument(doc);
    Node& catalog = qvx::RequiredCatalog(document);
    Node* root = qvx::DictEntry(catalog, "StructTreeRoot");
    if (!root) {
      // DictEntry returned null, which covers a missing entry and one of another type; Entry tells
      // the two apart, so a value that is there is not overwritten.
      if (forms::Entry(catalog, "StructTreeRoot"))
        throw Failure{"the catalog's /StructTreeRoot is no dictionary; it is left as it is"};
      // The root must be an indirect object: InsertElement refuses a parent whose number is 0,
      // because its kids' /P has to refer to it. A later call finds this root and returns it.
      root = &forms::NewIndirectDict(document, "StructTreeRoot");
      qvx::PutEntry(catalog, "StructTreeRoot", forms::ReferenceTo(*root));
    }
    out = forms::ViewHandle<QVX_STree>(Kind::STree, *root);
  });
}

QVX_exception_ QVX_STreeCopy(QVX_STree tree, QVX_STree* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = forms::Copied(tree, Kind::STree, st::kTree); });
}

QVX_exception_ QVX_STreeIsValid(QVX_STree tree, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = forms::ViewsDict(tree, Kind::STree, st::kTree) ? 1 : 0;
  });
}

QVX_exception_ QVX_STreeGetSDFObj(QVX_STree tree, QVX_Obj* result) {
  // Uses forms::Viewed, which leaves the node's type to its caller (NameKept tests it afterwards),
  // where the calls that read the tree go through TreeNode.
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Publish(forms::Viewed(tree, Kind::STree, st::kTree)); });
}

QVX_exception_ QVX_STreeInsert(QVX_STree tree, QVX_SElement* kid, int position) {
  return qvx::Call(__func__, {}, [&] {
    // The root is resolved before the kid, so a bad tree handle is reported first. The position is
    // checked later, inside InsertElement.
    Node& root = st::TreeNode(tree);
    st::InsertElement(root, st::RequiredElement(kid), position);
  });
}

QVX_exception_ QVX_STreeGetNumKids(QVX_STree tree, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // The size is capped before the cast because a larger one would not fit the int. Kids of every
    // kind are counted, not just elements.
    out = static_cast<int>(std::min<std::size_t>(st::Kids(st::TreeNode(tree)).size(), INT32_MAX));
  });
}

QVX_exception_ QVX_STreeGetKid(QVX_STree tree, int index, QVX_SElement* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_SElement& out = Out(result);
    st::Kids kids(st::TreeNode(tree));
    // Kids::At makes no range check of its own, so the index has to pass CheckedIndex first.
    // Without a /K the size is 0 and even index 0 is a Failure.
    Node& kid = kids.At(st::CheckedIndex(kids.size(), index));
    // A kid that is no element, such as a bare MCID, gives the invalid element and not a Failure,
    // so a loop up to QVX_STreeGetNumKids can step over it.
    out = st::ElementWords(st::IsElement(kid) ? &kid : nullptr);
  });
}

QVX_exception_ QVX_STreeGetElement(QVX_STree tree, const char* id, int length, QVX_SElement* result) {
  // The log text is built before the lambda runs, hence before Counted sees the arguments, so a
  // null id is paired with length 0 here.
  return qvx::Call(__func__, {qvx::LogText(id, id ? length : 0)}, [&] {
    QVX_SElement& out = Out(result);
    Node& root = st::TreeNode(tree);
    const std::string key = Counted(id, length);
    Node* ids = qvx::DictEntry(root, "IDTree");
    Node* found = ids ? qvx::NameTreeLookup(*ids, key) : nullptr;
    // No /IDTree, an ID that is not in it, and an entry that is no element all give the invalid
    // element.
    out = st::ElementWords(found && st::IsElement(*found) ? found : nullptr);
  });
}

QVX_exception_ QVX_STreeGetRoleMap(QVX_STree tree, QVX_RoleMap* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_RoleMap& out = Out(result);
    out = st::MapOf<QVX_RoleMap>(st::TreeNode(tree), "RoleMap", Kind::RoleMap);
  });
}

QVX_exception_ QVX_STreeGetClassMap(QVX_STree tree, QVX_ClassMap* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ClassMap& out = Out(result);
    out = st::MapOf<QVX_ClassMap>(st::TreeNode(tree), "ClassMap", Kind::ClassMap);
  });
}

// ---- Role maps ----

QVX_exception_ QVX_RoleMapCreate(QVX_Obj dict, QVX_RoleMap* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_RoleMap& out = Out(result);
    out = st::ViewOfArgument<QVX_RoleMap>(dict, Kind::RoleMap, st::kRoleMap);
  });
}

QVX_exception_ QVX_RoleMapCopy(QVX_RoleMap map, QVX_RoleMap* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = forms::Copied(map, Kind::RoleMap, st::kRoleMap); });
}

QVX_exception_ QVX_RoleMapIsValid(QVX_RoleMap map, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = forms::ViewsDict(map, Kind::RoleMap, st::kRoleMap) ? 1 : 0;
  });
}

QVX_exception_ QVX_RoleMapGetDirectMap(QVX_RoleMap map, const char* type, const char** result) {
  return qvx::Call(__func__, {qvx::LogText(type)}, [&] {
    const char*& out = Out(result);
    // The result is not used: the look-up is there so that a bad map handle is reported ahead of a
    // null type.
    forms::ViewAt(qvx::token::From(map), Kind::RoleMap, st::kRoleMap);
    // The type becomes a string_view in the next call, and a string_view cannot be built from a
    // null pointer.
    if (type == nullptr) throw Failure{"null structure type"};
    // One step of the mapping: with /Para mapped to /P, the type Para gives P, and P is not looked
    // up in turn. A type without an entry gives null.
    out = st::NameKept(map, Kind::RoleMap, st::kRoleMap, type);
  });
}

QVX_exception_ QVX_RoleMapGetSDFObj(QVX_RoleMap map, QVX_Obj* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = qvx::Publish(forms::Viewed(map, Kind::RoleMap, st::kRoleMap)); });
}

// ---- Class maps ----

QVX_exception_ QVX_ClassMapCreate(QVX_Obj dict, QVX_ClassMap* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_ClassMap& out = Out(result);
    out = st::ViewOfArgument<QVX_ClassMap>(dict, Kind::ClassMap, st::kClassMap);
  });
}

QVX_exception_ QVX_ClassMapCopy(QVX_ClassMap map, QVX_ClassMap* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = forms::Copied(map, Kind::ClassMap, st::kClassMap); });
}

QVX_exception_ QVX_ClassMapIsValid(QVX_ClassMap map, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = forms::ViewsDict(map, Kind::ClassMap, st::kClassMap) ? 1 : 0;
  });
}

QVX_exception_ QVX_ClassMapGetSDFObj(QVX_ClassMap map, QVX_Obj* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = qvx::Publish(forms::Viewed(map, Kind::ClassMap, st::kClassMap)); });
}

// ---- Attribute objects ----

QVX_exception_ QVX_AttrObjCreate(QVX_Obj dict, QVX_AttrObj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_AttrObj& out = Out(result);
    out = st::ViewOfArgument<QVX_AttrObj>(dict, Kind::AttrObj, st::kAttrObj);
  });
}

QVX_exception_ QVX_AttrObjCopy(QVX_AttrObj attr, QVX_AttrObj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = forms::Copied(attr, Kind::AttrObj, st::kAttrObj); });
}

QVX_exception_ QVX_AttrObjGetOwner(QVX_AttrObj attr, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Out(result);
    // /O names the owner of the attributes, such as /Layout; null when the entry is missing or is
    // no name.
    out = st::NameKept(attr, Kind::AttrObj, st::kAttrObj, "O");
  });
}

QVX_exception_ QVX_AttrObjGetSDFObj(QVX_AttrObj attr, QVX_Obj* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = qvx::Publish(forms::Viewed(attr, Kind::AttrObj, st::kAttrObj)); });
}

}  // extern "C"
