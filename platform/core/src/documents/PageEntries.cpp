// Entries of a page read as they stand: its trigger actions, transition,
// resources, contents, thumbnail and inherited attributes (the QVX_Page
// calls of QVX_pdfdoc.h, which states the rules).
#include <string>

#include "Call.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Pages.h"

namespace qvx {
namespace {

// The page events' keys in the page's /AA, from event 11 on.
constexpr int kFirstPageEvent = 11;
constexpr const char* kPageTriggerKeys[] = {"O", "C"};

// The value under a key when it is of the kind given; null otherwise.
QVX_Obj OfKind(Node* value, NodeType type) { return value && value->type == type ? Publish(*value) : nullptr; }

}  // namespace
}  // namespace qvx

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_PageGetTriggerAction(QVX_Page page, int event, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = qvx::PageNode(page);
    if (event < qvx::kFirstPageEvent || event > qvx::kFirstPageEvent + 1)
      throw Failure{"event " + std::to_string(event) +
                    " is no page event (11 page open, 12 page close; 0 to 10 are the events of annotations, 13 to "
                    "21 those of form fields and the document)"};
    out = nullptr;
    if (Node* triggers = qvx::nav::DictEntry(node, "AA"))
      out =
          qvx::OfKind(qvx::nav::Entry(*triggers, qvx::kPageTriggerKeys[event - qvx::kFirstPageEvent]), NodeType::Dict);
  });
}

QVX_exception_ QVX_PageHasTransition(QVX_Page page, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = qvx::nav::DictEntry(qvx::PageNode(page), "Trans") ? 1 : 0;
  });
}

QVX_exception_ QVX_PageGetResourceDict(QVX_Page page, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = qvx::PageNode(page);
    out = qvx::OfKind(qvx::PageTree::Of(qvx::DocumentOfNode(node)).Inherited(node, "Resources"), NodeType::Dict);
  });
}

QVX_exception_ QVX_PageGetContents(QVX_Page page, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* contents = qvx::nav::Entry(qvx::PageNode(page), "Contents");
    out = contents && (contents->type == NodeType::Stream || contents->type == NodeType::Array)
              ? qvx::Publish(*contents)
              : nullptr;
  });
}

QVX_exception_ QVX_PageGetThumb(QVX_Page page, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = qvx::OfKind(qvx::nav::Entry(qvx::PageNode(page), "Thumb"), NodeType::Stream);
  });
}

QVX_exception_ QVX_PageFindInheritedAttribute(QVX_Page page, const char* name, QVX_Obj* result) {
  return qvx::Call(__func__, {qvx::LogText(name ? name : "")}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = qvx::PageNode(page);
    out = nullptr;
    if (name == nullptr) return;
    out = Published(qvx::PageTree::Of(qvx::DocumentOfNode(node)).Inherited(node, name));
  });
}

}  // extern "C"
