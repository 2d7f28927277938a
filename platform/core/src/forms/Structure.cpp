// The document's logical structure as far as documents reach it: whether the
// document is tagged, and the structure tree root (the calls of
// QVX_docfeatures.h, which states the rules).
#include "Call.h"
#include "DocViews.h"
#include "Navigation.h"
#include "ObjCalls.h"

namespace qvx {
namespace {
constexpr const char* kTree = "structure tree";
}  // namespace
}  // namespace qvx

using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

// ---- Tagging and the structure tree ----

QVX_exception_ QVX_PDFDocIsTagged(QVX_PDFDoc doc, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node* mark_info = qvx::CatalogDict(qvx::ReadableDocument(doc), "MarkInfo");
    Node* marked = mark_info ? qvx::EntryOf(*mark_info, "Marked") : nullptr;
    out = marked && marked->type == NodeType::Bool && marked->boolean ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocGetStructTree(QVX_PDFDoc doc, QVX_STree* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_STree& out = Out(result);
    Node* root = qvx::CatalogDict(qvx::ReadableDocument(doc), "StructTreeRoot");
    out = root ? qvx::nav::ViewHandle<QVX_STree>(qvx::Kind::STree, *root) : nullptr;
  });
}

QVX_exception_ QVX_STreeCopy(QVX_STree tree, QVX_STree* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::nav::Copied(tree, qvx::Kind::STree, qvx::kTree); });
}

QVX_exception_ QVX_STreeIsValid(QVX_STree tree, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = tree != nullptr && qvx::nav::Viewed(tree, qvx::Kind::STree, qvx::kTree).type == NodeType::Dict ? 1 : 0;
  });
}

QVX_exception_ QVX_STreeGetSDFObj(QVX_STree tree, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Out(result) = qvx::Publish(qvx::nav::Viewed(tree, qvx::Kind::STree, qvx::kTree));
  });
}

}  // extern "C"
