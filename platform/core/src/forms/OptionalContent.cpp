// The document's optional content as far as documents reach it: whether it
// has any, its groups and its default configuration (the calls of
// QVX_docfeatures.h, which states the rules).
#include "Call.h"
#include "DocViews.h"
#include "Navigation.h"
#include "ObjCalls.h"

namespace qvx {
namespace {
constexpr const char* kConfig = "optional-content configuration";
}  // namespace
}  // namespace qvx

using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

// ---- Optional content ----

QVX_exception_ QVX_PDFDocHasOC(QVX_PDFDoc doc, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = qvx::CatalogDict(qvx::ReadableDocument(doc), "OCProperties") ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocGetOCGs(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = nullptr;
    if (Node* properties = qvx::CatalogDict(qvx::ReadableDocument(doc), "OCProperties"))
      if (Node* groups = qvx::EntryOf(*properties, "OCGs"); groups && groups->type == NodeType::Array)
        out = qvx::Publish(*groups);
  });
}

QVX_exception_ QVX_PDFDocGetOCGConfig(QVX_PDFDoc doc, QVX_OCGConfig* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCGConfig& out = Out(result);
    out = nullptr;
    if (Node* properties = qvx::CatalogDict(qvx::ReadableDocument(doc), "OCProperties"))
      if (Node* config = qvx::DictEntry(*properties, "D"))
        out = qvx::nav::ViewHandle<QVX_OCGConfig>(qvx::Kind::OCGConfig, *config);
  });
}

QVX_exception_ QVX_OCGConfigCopy(QVX_OCGConfig config, QVX_OCGConfig* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = qvx::nav::Copied(config, qvx::Kind::OCGConfig, qvx::kConfig); });
}

QVX_exception_ QVX_OCGConfigGetSDFObj(QVX_OCGConfig config, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Out(result) = qvx::Publish(qvx::nav::Viewed(config, qvx::Kind::OCGConfig, qvx::kConfig));
  });
}

}  // extern "C"
