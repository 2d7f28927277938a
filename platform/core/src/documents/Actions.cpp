// Actions: their factories, kinds, /Next chains, destinations and form
// flags, and running them without ever leaving the document (the
// QVX_Action calls of QVX_navigation.h, which states the rules).
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Call.h"
#include "FieldModel.h"
#include "Navigation.h"
#include "ObjCalls.h"
#include "Strings.h"
#include "Text.h"
#include "Trees.h"

namespace qvx {
namespace {

constexpr const char* kWhat = "action";

enum ActionKind : int {
  kGoTo = 0,
  kGoToR,
  kGoToE,
  kLaunch,
  kThread,
  kURI,
  kSound,
  kMovie,
  kHide,
  kNamed,
  kSubmitForm,
  kResetForm,
  kImportData,
  kJavaScript,
  kSetOCGState,
  kRendition,
  kTrans,
  kGoTo3DView,
  kRichMediaExecute,
  kUnknown
};

constexpr std::string_view kKindNames[] = {"GoTo",       "GoToR",      "GoToE",     "Launch",      "Thread",
                                           "URI",        "Sound",      "Movie",     "Hide",        "Named",
                                           "SubmitForm", "ResetForm",  "ImportData", "JavaScript", "SetOCGState",
                                           "Rendition",  "Trans",      "GoTo3DView", "RichMediaExecute"};

// A destination viewed as an action (an open action that is a destination):
// a go-to action to it, with no entries of its own.
bool IsImpliedGoTo(const Node& action) {
  return action.type == NodeType::Array || action.type == NodeType::Name || action.type == NodeType::String;
}

int ActionKindOf(Node& action) {
  if (IsImpliedGoTo(action)) return kGoTo;
  const std::string name = nav::NameEntry(action, "S");
  for (int i = 0; i < kUnknown; ++i)
    if (name == kKindNames[i]) return i;
  return kUnknown;
}

std::string ActionKindName(Node& action) {
  const int kind = ActionKindOf(action);
  if (kind != kUnknown) return std::string(kKindNames[kind]);
  const std::string name = nav::NameEntry(action, "S");
  return name.empty() ? std::string("untyped") : "unknown (" + name + ")";
}

// What running an action of a kind would do outside the document; null for
// the kinds that stay inside it.
const char* OutsideEffect(int kind) {
  switch (kind) {
    case kGoToR: return "open another file";
    case kGoToE: return "open an embedded or another file";
    case kLaunch: return "start a program or open a file";
    case kURI: return "open a network address";
    case kSubmitForm: return "send the form's data out of the document";
    case kImportData: return "read a file";
    case kJavaScript: return "run document script code";
    case kSound:
    case kMovie: return "play media";
    case kRendition: return "play media (and may run document script code)";
    case kGoTo3DView: return "run 3D media";
    case kRichMediaExecute: return "run rich media";
    default: return nullptr;
  }
}

// The action and its /Next chain in the order they run (each action, then
// its /Next actions and theirs, depth first), each action once.
std::vector<Node*> Chain(Node& first) {
  std::vector<Node*> order;
  std::unordered_set<const Node*> seen;
  std::vector<Node*> pending{&first};
  while (!pending.empty()) {
    Node* at = pending.back();
    pending.pop_back();
    if ((at->type != NodeType::Dict && at != &first) || !seen.insert(at).second) continue;
    order.push_back(at);
    Node* next = nav::Entry(*at, "Next");
    if (!next) continue;
    if (next->type == NodeType::Dict) {
      pending.push_back(next);
    } else if (next->type == NodeType::Array) {
      for (std::size_t i = next->items.size(); i-- > 0;) pending.push_back(&Visible(*next->items[i]));
    }
  }
  return order;
}

// Hide: the annotation dictionaries /T names, and the widgets of the fields
// it names (by full name or dictionary), get their hidden flag (bit 2 of
// /F) set, or cleared when /H is false.
void RunHide(Node& action) {
  Node* h = nav::Entry(action, "H");
  const bool hide = !(h && h->type == NodeType::Bool && !h->boolean);
  Node* targets = nav::Entry(action, "T");
  if (!targets) return;
  std::vector<Node*> annotations;
  auto add = [&](Node& target) {
    for (Node* annotation : fields::HideTargets(action, target)) annotations.push_back(annotation);
  };
  if (targets->type == NodeType::Dict || targets->type == NodeType::String) add(*targets);
  if (targets->type == NodeType::Array)
    for (auto& item : targets->items) add(Visible(*item));
  std::unordered_set<const Node*> done;
  for (Node* annotation : annotations) {
    if (!done.insert(annotation).second) continue;
    Node* flags = nav::Entry(*annotation, "F");
    std::uint32_t value = 0;
    if (flags && flags->type == NodeType::Number && flags->value >= 0 && flags->value < 4294967296.0)
      value = static_cast<std::uint32_t>(flags->value);
    const std::uint32_t changed = hide ? (value | 2u) : (value & ~2u);
    if (changed != value || !flags) PutEntry(*annotation, "F", NewNumber(*annotation->store, changed, true));
  }
}

Node& MakeAction(Document& doc, int kind) {
  Node& action = nav::NewIndirectDict(doc);
  PutEntry(action, "S", nav::NameNode(doc, kKindNames[kind]));
  return action;
}

std::unique_ptr<Node> StringNode(ObjectStore& store, std::string bytes) {
  return NewBytes(store, NodeType::String, std::move(bytes));
}

std::string Text(const char* text, const char* what) {
  if (text == nullptr) throw Failure{std::string("null ") + what};
  return text;
}

Node& FormAction(QVX_Action handle, int flag) {
  Node& action = ActionNode(handle);
  const int kind = ActionKindOf(action);
  if (kind != kSubmitForm && kind != kResetForm)
    throw Failure{"a " + ActionKindName(action) + " action has no form-action flags (only SubmitForm and ResetForm have)"};
  if (flag < 0 || flag > 31) throw Failure{"form-action flag " + std::to_string(flag) + " is no bit position 0 to 31"};
  return action;
}

std::uint32_t FlagsOf(Node& action) {
  Node* flags = nav::Entry(action, "Flags");
  if (!flags || flags->type != NodeType::Number || !(flags->value >= 0) || flags->value >= 4294967296.0) return 0;
  return static_cast<std::uint32_t>(flags->value);
}

// Key-stroke results: the core makes none (no script engine), but keeps
// the calls of the results honest for whoever holds one.
struct KeyStrokeResult final : Object {};

KeyStrokeResult* ResultOf(QVX_KeyStrokeActionResult result) {
  return dynamic_cast<KeyStrokeResult*>(Registry::Instance().Find(token::From(result), Kind::KeyStrokeActionResult));
}

}  // namespace

QVX_Action ActionView(Node& action) { return nav::ViewHandle<QVX_Action>(Kind::Action, action); }

Node& ActionNode(QVX_Action action) {
  Node& node = nav::Viewed(action, Kind::Action, kWhat);
  if (node.type != NodeType::Dict && !IsImpliedGoTo(node)) throw Failure{"the action's object is no dictionary"};
  return node;
}

void PutAction(Node& dict, std::string_view key, Node& action, bool destination_as_is) {
  if (action.store != dict.store) throw Failure{"the action belongs to another document"};
  if (!IsImpliedGoTo(action) || destination_as_is) {
    // The action already there stays as it is (replacing a direct value by
    // a copy of itself would free the object its views name).
    auto found = dict.entries.find(key);
    if (found != dict.entries.end() && &Visible(*found->second.value) == &action) return;
    nav::PutValue(dict, key, action);
    return;
  }
  auto go_to = NewNode(*dict.store, NodeType::Dict);
  PutEntry(*go_to, "S", nav::NameNode(*dict.store, kKindNames[kGoTo]));
  PutEntry(*go_to, "D", ValueFor(*dict.store, action));
  PutEntry(dict, key, std::move(go_to));
}

}  // namespace qvx

using qvx::Failure;
using qvx::LogText;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_ActionCreate(QVX_Obj action, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    if (action == nullptr) {
      out = nullptr;
      return;
    }
    Node& node = Of(action);
    if (node.type != NodeType::Dict) throw Failure{"the object is no action dictionary"};
    out = qvx::ActionView(node);
  });
}

QVX_exception_ QVX_ActionCopy(QVX_Action source, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::nav::Copied(source, qvx::Kind::Action, qvx::kWhat); });
}

QVX_exception_ QVX_ActionCreateGoto(QVX_Destination dest, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    Node& target = qvx::nav::Viewed(dest, qvx::Kind::Destination, "destination");
    qvx::Document& doc = qvx::nav::DocumentOfObject(target);
    Node& action = qvx::MakeAction(doc, qvx::kGoTo);
    qvx::nav::PutValue(action, "D", target);
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateGotoWithKey(const QVX_UChar* key, int key_length, QVX_Destination dest,
                                           QVX_Action* result) {
  return qvx::Call(__func__, {LogText(reinterpret_cast<const char*>(key), key ? key_length : 0)}, [&] {
    QVX_Action& out = Out(result);
    const std::string name = Counted(reinterpret_cast<const char*>(key), key_length);
    Node& target = qvx::nav::Viewed(dest, qvx::Kind::Destination, "destination");
    qvx::Document& doc = qvx::nav::DocumentOfObject(target);
    qvx::NameTreePut(doc, "Dests", name, target);
    Node& action = qvx::MakeAction(doc, qvx::kGoTo);
    qvx::PutEntry(action, "D", qvx::StringNode(doc, name));
    out = qvx::ActionView(action);
  });
}

static QVX_exception_ GotoRemote(const char* call, QVX_FileSpec file, int page_number, const QVX_Bool* new_window,
                                 QVX_Action* result) {
  return qvx::Call(call, {}, [&] {
    QVX_Action& out = Out(result);
    Node& spec = qvx::FileSpecNode(file);
    if (page_number < 1)
      throw Failure{"page number " + std::to_string(page_number) + " is no page number (they count from 1)"};
    qvx::Document& doc = qvx::nav::DocumentOfObject(spec);
    Node& action = qvx::MakeAction(doc, qvx::kGoToR);
    qvx::nav::PutValue(action, "F", spec);
    auto dest = qvx::NewNode(doc, NodeType::Array);
    qvx::InsertItem(*dest, 0, qvx::NewNumber(doc, page_number - 1.0, true));
    qvx::InsertItem(*dest, 1, qvx::nav::NameNode(doc, "Fit"));
    qvx::PutEntry(action, "D", std::move(dest));
    if (new_window) {
      auto flag = qvx::NewNode(doc, NodeType::Bool);
      flag->boolean = *new_window != 0;
      qvx::PutEntry(action, "NewWindow", std::move(flag));
    }
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateGotoRemote(QVX_FileSpec file, int page_number, QVX_Action* result) {
  return GotoRemote(__func__, file, page_number, nullptr, result);
}

QVX_exception_ QVX_ActionCreateGotoRemoteSetNewWindow(QVX_FileSpec file, int page_number, QVX_Bool new_window,
                                                      QVX_Action* result) {
  return GotoRemote(__func__, file, page_number, &new_window, result);
}

QVX_exception_ QVX_ActionCreateURIWithUString(QVX_SDFDoc doc, QVX_UString uri, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    if (uri == nullptr) throw Failure{"null URI"};
    const std::string bytes = qvx::text::ToUtf8(qvx::StringUnits(uri));
    qvx::Document& d = qvx::DocumentOf(doc);
    Node& action = qvx::MakeAction(d, qvx::kURI);
    qvx::PutEntry(action, "URI", qvx::StringNode(d, bytes));
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateURI(QVX_SDFDoc doc, const char* uri, QVX_Action* result) {
  return qvx::Call(__func__, {LogText(uri)}, [&] {
    QVX_Action& out = Out(result);
    std::string bytes = qvx::Text(uri, "URI");
    qvx::Document& d = qvx::DocumentOf(doc);
    Node& action = qvx::MakeAction(d, qvx::kURI);
    qvx::PutEntry(action, "URI", qvx::StringNode(d, std::move(bytes)));
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateSubmitForm(QVX_FileSpec url, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    Node& spec = qvx::FileSpecNode(url);
    qvx::Document& doc = qvx::nav::DocumentOfObject(spec);
    Node& action = qvx::MakeAction(doc, qvx::kSubmitForm);
    qvx::nav::PutValue(action, "F", spec);
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateLaunch(QVX_SDFDoc doc, const char* path, QVX_Action* result) {
  return qvx::Call(__func__, {LogText(path)}, [&] {
    QVX_Action& out = Out(result);
    std::string bytes = qvx::Text(path, "path");
    qvx::Document& d = qvx::DocumentOf(doc);
    Node& action = qvx::MakeAction(d, qvx::kLaunch);
    qvx::PutEntry(action, "F", qvx::StringNode(d, std::move(bytes)));
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateHideField(QVX_SDFDoc doc, int count, const char** names, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    if (count < 0) throw Failure{"negative count " + std::to_string(count)};
    if (count > 0 && names == nullptr) throw Failure{"null field names"};
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      if (names[i] == nullptr) throw Failure{"null field name (name " + std::to_string(i + 1) + ")"};
      texts.push_back(qvx::nav::TextBytes(qvx::nav::FromUtf8(names[i])));
    }
    qvx::Document& d = qvx::DocumentOf(doc);
    auto list = qvx::NewNode(d, NodeType::Array);
    for (std::string& text : texts) qvx::InsertItem(*list, list->items.size(), qvx::StringNode(d, std::move(text)));
    Node& action = qvx::MakeAction(d, qvx::kHide);
    qvx::PutEntry(action, "T", std::move(list));
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateImportData(QVX_SDFDoc doc, const char* path, QVX_Action* result) {
  return qvx::Call(__func__, {LogText(path)}, [&] {
    QVX_Action& out = Out(result);
    std::string bytes = qvx::Text(path, "path");
    qvx::Document& d = qvx::DocumentOf(doc);
    Node& action = qvx::MakeAction(d, qvx::kImportData);
    qvx::PutEntry(action, "F", qvx::StringNode(d, std::move(bytes)));
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionCreateResetForm(QVX_SDFDoc doc, QVX_Action* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Action& out = Out(result);
    out = qvx::ActionView(qvx::MakeAction(qvx::DocumentOf(doc), qvx::kResetForm));
  });
}

QVX_exception_ QVX_ActionCreateJavaScript(QVX_SDFDoc doc, const char* script, QVX_Action* result) {
  return qvx::Call(__func__, {LogText(script)}, [&] {
    QVX_Action& out = Out(result);
    const std::string text = qvx::nav::TextBytes(qvx::nav::FromUtf8(qvx::Text(script, "script")));
    qvx::Document& d = qvx::DocumentOf(doc);
    Node& action = qvx::MakeAction(d, qvx::kJavaScript);
    qvx::PutEntry(action, "JS", qvx::StringNode(d, text));
    out = qvx::ActionView(action);
  });
}

QVX_exception_ QVX_ActionIsValid(QVX_Action action, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = 0;
    if (action == nullptr) return;
    Node& node = qvx::nav::Viewed(action, qvx::Kind::Action, qvx::kWhat);
    out = (node.type == NodeType::Dict && !qvx::nav::NameEntry(node, "S").empty()) || qvx::IsImpliedGoTo(node) ? 1 : 0;
  });
}

QVX_exception_ QVX_ActionGetType(QVX_Action action, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = qvx::ActionKindOf(qvx::ActionNode(action));
  });
}

QVX_exception_ QVX_Action_Execute(QVX_Action action) {
  return qvx::Call(__func__, {}, [&] {
    Node& first = qvx::ActionNode(action);
    const std::vector<Node*> chain = qvx::Chain(first);
    // Nothing of the chain runs when any of it would leave the document.
    for (Node* at : chain) {
      if (const char* effect = qvx::OutsideEffect(qvx::ActionKindOf(*at))) {
        const std::string which = at == &first ? qvx::ActionKindName(*at) + " action"
                                               : "the " + qvx::ActionKindName(*at) + " action of its /Next chain";
        throw Failure{which + ": running it would " + effect + ", which this core never does"};
      }
    }
    for (Node* at : chain) {
      const int kind = qvx::ActionKindOf(*at);
      if (kind == qvx::kHide) qvx::RunHide(*at);
      if (kind == qvx::kResetForm) qvx::fields::RunResetForm(*at);
    }
  });
}

QVX_exception_ QVX_ActionExecuteKeyStrokeAction(QVX_Action action, QVX_KeyStrokeEventData event,
                                                QVX_KeyStrokeActionResult* result) {
  (void)event;
  return qvx::Call(__func__, {}, [&] {
    Out(result);
    Node& node = qvx::ActionNode(action);
    throw Failure{qvx::ActionKindName(node) +
                  " action: key-stroke actions are run by document script code, which this core never runs"};
  });
}

QVX_exception_ QVX_ActionNeedsWriteLock(QVX_Action action, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = 0;
    for (Node* at : qvx::Chain(qvx::ActionNode(action))) {
      const int kind = qvx::ActionKindOf(*at);
      if (kind == qvx::kHide || kind == qvx::kResetForm || kind == qvx::kImportData || kind == qvx::kSetOCGState ||
          kind == qvx::kJavaScript)
        out = 1;
    }
  });
}

QVX_exception_ QVX_ActionGetNext(QVX_Action action, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    Node* next = qvx::nav::Entry(qvx::ActionNode(action), "Next");
    out = next && next->type != NodeType::Null ? qvx::Publish(*next) : nullptr;
  });
}

QVX_exception_ QVX_ActionGetDest(QVX_Action action, QVX_Destination* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Destination& out = Out(result);
    out = nullptr;
    Node& node = qvx::ActionNode(action);
    const int kind = qvx::ActionKindOf(node);
    if (kind != qvx::kGoTo && kind != qvx::kGoToR && kind != qvx::kGoToE) return;
    Node* dest = qvx::IsImpliedGoTo(node) ? &node : qvx::nav::Entry(node, "D");
    if (dest && (dest->type == NodeType::Array || dest->type == NodeType::Dict || dest->type == NodeType::Name ||
                 dest->type == NodeType::String))
      out = qvx::DestinationView(*dest);
  });
}

QVX_exception_ QVX_Action_GetFormActionFlag(QVX_Action action, int flag, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = (qvx::FlagsOf(qvx::FormAction(action, flag)) >> flag) & 1u ? 1 : 0;
  });
}

QVX_exception_ QVX_Action_SetFormActionFlag(QVX_Action action, int flag, QVX_Bool value) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = qvx::FormAction(action, flag);
    const std::uint32_t bit = std::uint32_t{1} << flag;
    const std::uint32_t flags = value ? (qvx::FlagsOf(node) | bit) : (qvx::FlagsOf(node) & ~bit);
    qvx::PutEntry(node, "Flags", qvx::NewNumber(*node.store, flags, true));
  });
}

QVX_exception_ QVX_ActionGetSDFObj(QVX_Action action, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Publish(qvx::ActionNode(action)); });
}

QVX_exception_ QVX_KeyStrokeActionResultCopy(QVX_KeyStrokeActionResult source, QVX_KeyStrokeActionResult* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_KeyStrokeActionResult& out = Out(result);
    if (source == nullptr) {
      out = nullptr;
      return;
    }
    if (!qvx::ResultOf(source)) throw Failure{"invalid key-stroke result handle"};
    out = qvx::token::To<QVX_KeyStrokeActionResult>(qvx::Registry::Instance().Add(
        qvx::Kind::KeyStrokeActionResult, std::make_unique<qvx::KeyStrokeResult>()));
  });
}

QVX_exception_ QVX_KeyStrokeActionResultAssign(QVX_KeyStrokeActionResult result, QVX_KeyStrokeActionResult source) {
  return qvx::Call(__func__, {}, [&] {
    if (result == nullptr || source == nullptr) throw Failure{"null key-stroke result"};
    if (!qvx::ResultOf(result) || !qvx::ResultOf(source)) throw Failure{"invalid key-stroke result handle"};
  });
}

QVX_exception_ QVX_KeyStrokeActionResultDestroy(QVX_KeyStrokeActionResult result) {
  return qvx::Call(__func__, {}, [&] {
    if (result == nullptr) return;
    if (!qvx::Registry::Instance().Release(qvx::token::From(result), qvx::Kind::KeyStrokeActionResult))
      throw Failure{"invalid key-stroke result handle"};
  });
}

}  // extern "C"
