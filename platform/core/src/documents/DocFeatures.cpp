// Features of a document as a whole: the trigger actions of its events, the
// open action (shared with the viewer preferences' initial page),
// attachments, and the work that waits for text extraction and rendering
// (the calls of QVX_docfeatures.h, which states the rules; tagging, the
// structure tree root and optional content are in the forms area).
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "Annots.h"
#include "Call.h"
#include "DocViews.h"
#include "Navigation.h"
#include "PageText.h"
#include "Pages.h"
#include "ObjCalls.h"
#include "Strings.h"
#include "Text.h"
#include "TextHandles.h"
#include "Thumbnails.h"
#include "Trees.h"

namespace qvx {
namespace {

// The keys of the document events in the catalog's /AA, from event 17 on.
constexpr int kFirstDocumentEvent = 17;
constexpr const char* kTriggerKeys[] = {"WC", "WS", "DS", "WP", "DP"};
constexpr int kDocumentEvents = sizeof kTriggerKeys / sizeof kTriggerKeys[0];

// What an open action or an initial page stores is a go-to action or a
// destination: a destination object, or the null object.
bool IsDestinationObject(const Node& node) {
  return node.type == NodeType::Array || node.type == NodeType::Name || node.type == NodeType::String;
}

// The catalog's /OpenAction stores `value` (a node of the catalog's
// store): itself when it is the value already there, else as PutValue does.
void PutOpenAction(Node& catalog, Node& value) {
  if (Node* present = EntryOf(catalog, "OpenAction"); present == &value) return;
  nav::PutValue(catalog, "OpenAction", value);
}

}  // namespace
}  // namespace qvx

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

// ---- Trigger actions and the open action ----

QVX_exception_ QVX_PDFDocGetTriggerAction(QVX_PDFDoc doc, int event, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    qvx::Document& d = qvx::ReadableDocument(doc);
    if (event < qvx::kFirstDocumentEvent || event >= qvx::kFirstDocumentEvent + qvx::kDocumentEvents)
      throw Failure{"event " + std::to_string(event) +
                    " is no document event (17 to 21; the events below 17 are those of annotations, pages and form "
                    "fields)"};
    out = nullptr;
    const char* key = qvx::kTriggerKeys[event - qvx::kFirstDocumentEvent];
    if (Node* triggers = qvx::CatalogDict(d, "AA"))
      if (Node* action = qvx::DictEntry(*triggers, key)) out = qvx::Publish(*action);
  });
}

QVX_exception_ QVX_PDFDocGetOpenAction(QVX_PDFDoc doc, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    qvx::Document& d = qvx::ReadableDocument(doc);
    out = nullptr;
    Node* catalog = qvx::CatalogOf(d);
    Node* open = catalog ? qvx::EntryOf(*catalog, "OpenAction") : nullptr;
    if (open && (open->type == NodeType::Dict || qvx::IsDestinationObject(*open))) out = qvx::ActionView(*open);
  });
}

QVX_exception_ QVX_PDFDocSetOpenAction(QVX_PDFDoc doc, QVX_Action action) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Document& d = qvx::ReadableDocument(doc);
    Node& node = qvx::ActionNode(action);
    qvx::PutAction(qvx::RequiredCatalog(d), "OpenAction", node, true);
  });
}

QVX_exception_ QVX_PDFDocViewPrefsSetInitialPage(QVX_PDFDocViewPrefs prefs, QVX_Destination dest) {
  return qvx::Call(__func__, {}, [&] {
    qvx::DictView& view = qvx::ViewOf(prefs, qvx::Kind::PDFDocViewPrefs, "viewer preferences");
    Node& given = qvx::nav::Viewed(dest, qvx::Kind::Destination, "destination");
    // A destination dictionary holds its explicit destination under /D.
    Node* target = &given;
    if (given.type == NodeType::Dict) target = qvx::nav::Entry(given, "D");
    if (!target || !qvx::IsDestinationObject(*target))
      throw Failure{"the destination holds no explicit or named destination"};
    Node& catalog = view.Write();
    if (target->store != catalog.store) throw Failure{"the destination belongs to another document"};
    if (target->type == NodeType::Array) {
      qvx::PutOpenAction(catalog, *target);
      return;
    }
    // A named destination: a go-to action naming it.
    auto go_to = qvx::NewNode(*catalog.store, NodeType::Dict);
    qvx::PutEntry(*go_to, "S", qvx::nav::NameNode(*catalog.store, "GoTo"));
    qvx::PutEntry(*go_to, "D", qvx::ValueFor(*catalog.store, *target));
    qvx::PutEntry(catalog, "OpenAction", std::move(go_to));
  });
}

// ---- Attachments ----

QVX_exception_ QVX_PDFDocAddFileAttachment(QVX_PDFDoc doc, QVX_UString key, QVX_FileSpec spec) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Document& d = qvx::ReadableDocument(doc);
    if (key == nullptr) throw Failure{"null key"};
    const std::string name = qvx::text::EncodeTextString(qvx::StringUnits(key));
    Node& node = qvx::FileSpecNode(spec);
    if (node.type != NodeType::Dict)
      throw Failure{"an attachment needs a file specification dictionary; this one is a file name alone"};
    if (node.store != &d) throw Failure{"the file specification belongs to another document"};
    qvx::NameTreePut(d, "EmbeddedFiles", name, node);
  });
}

// ---- Work that needs text extraction or rendering ----

QVX_exception_ QVX_PDFDocAddHighlights(QVX_PDFDoc doc, QVX_UString highlights) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Document& d = qvx::ReadableDocument(doc);
    if (highlights == nullptr) throw Failure{"null highlights"};
    // The text and every entry's quads first: a text that does not read, or
    // an entry its page does not hold, adds nothing.
    const auto planned = qvx::pagetext::PlanHighlights(d, qvx::StringUnits(highlights));
    // Every annotation's quadrilaterals are checked before the first is
    // made, so a failure adds none.
    std::vector<std::vector<QVX_QuadPoint>> quads(planned.size());
    for (std::size_t i = 0; i < planned.size(); ++i) {
      for (const qvx::pagetext::Quad& q : planned[i].quads) {
        for (double v : q)
          if (!std::isfinite(v))
            throw Failure{"the text of highlight " + std::to_string(i) + " on page " +
                          std::to_string(planned[i].entry.page) + " has a position that is not finite"};
        quads[i].push_back({q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7]});
      }
      if (quads[i].empty())
        throw Failure{"highlight " + std::to_string(i) + " on page " + std::to_string(planned[i].entry.page) +
                      " covers no text"};
    }
    qvx::PageTree& tree = qvx::PageTree::Of(d);
    for (std::size_t i = 0; i < planned.size(); ++i)
      qvx::annot::AddHighlight(tree.PageAt(static_cast<std::size_t>(planned[i].entry.page - 1)), quads[i].data(),
                               quads[i].size());
  });
}

QVX_exception_ QVX_PDFDocGenerateThumbnails(QVX_PDFDoc doc, QVX_UInt32 size) {
  return qvx::Call(__func__, {}, [&] {
    qvx::render::GenerateThumbnails(qvx::ReadableDocument(doc), size);
  });
}

}  // extern "C"
