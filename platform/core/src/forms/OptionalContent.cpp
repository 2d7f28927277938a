// Optional content: whether a document has any, its groups, its
// configurations, visibility contexts and membership dictionaries (the calls
// of QVX_docfeatures.h and QVX_ocg.h, which state the rules).
#include "Call.h"
#include "DocViews.h"
#include "ObjCalls.h"
#include "OptionalContent.h"
#include "Strings.h"

namespace qvx::oc {
namespace {

using forms::ArrayEntry;
using forms::Entry;

// These three pair each handle type with its Kind and the label used for it. The Kind must be the
// one given to ViewHandle when the handle was made.
Node& ConfigNode(QVX_OCGConfig config) { return forms::ViewedDict(config, Kind::OCGConfig, kConfig); }
Node& GroupNode(QVX_OCG group) { return forms::ViewedDict(group, Kind::OCG, kGroup); }
Node& OCMDNode(QVX_OCMD ocmd) { return forms::ViewedDict(ocmd, Kind::OCMD, kOCMD); }

QVX_Obj EntryHandle(Node& dict, std::string_view key) { return objcalls::Published(Entry(dict, key)); }

// The array under a key of /OCProperties, made when missing; Failure when
// the key holds something else, which is left as it is.
Node& ArrayToFill(Node& properties, std::string_view key) {
  if (Node* array = ArrayEntry(properties, key)) return *array;
  if (Entry(properties, key))
    throw Failure{"the /" + std::string(key) + " of /OCProperties is no array; it is left as it is"};
  // The array is made in the store of /OCProperties, so it belongs to the same document as its
  // parent.
  return *PutEntry(properties, key, NewNode(*properties.store, NodeType::Array));
}

// The default configuration /D, made as an empty dictionary when missing.
Node& MakeDefaultConfig(Node& properties) {
  if (Node* defaults = DictEntry(properties, "D")) return *defaults;
  if (Entry(properties, "D")) throw Failure{"the /D of /OCProperties is no dictionary; it is left as it is"};
  return *PutEntry(properties, "D", NewNode(*properties.store, NodeType::Dict));
}

// A new configuration: the new /D (the old one going first into /Configs),
// or one more of /Configs (/D when there is none).
Node& CreateConfig(Document& doc, bool as_default) {
  // If this creates /OCProperties, the new dictionary holds only /OCGs, so the type checks below
  // can reject nothing but a dictionary that was already there.
  Node& properties = MakeProperties(doc);
  const bool has_default = DictEntry(properties, "D") != nullptr;
  if (!has_default && Entry(properties, "D"))
    throw Failure{"the /D of /OCProperties is no dictionary; it is left as it is"};
  if (Entry(properties, "Configs") && !ArrayEntry(properties, "Configs"))
    throw Failure{"the /Configs of /OCProperties is no array; it is left as it is"};
  // Made only after both type checks, so a refused call leaves no unreferenced configuration
  // behind in the document.
  Node& config = forms::NewIndirectDict(doc);
  // The first configuration becomes /D even when the caller did not ask for a default. For
  // example, with /D = B and /Configs [A], a new default C gives /D = C and /Configs [B A].
  if (as_default || !has_default) {
    if (has_default) {
      // The old default keeps its handles: a direct one becomes indirect.
      auto found = properties.entries.find("D");
      Node* old = &Visible(*found->second.value);
      // Number 0 marks a direct object, which a reference cannot point to. It has to become
      // indirect before /Configs can name it.
      if (old->number == 0) {
        Touch(properties);
        // The node itself is moved, not cloned, so its address and its handles carry over. The
        // entry holds null until the reference is stored two lines down.
        std::unique_ptr<Node> taken = std::move(found->second.value);
        old = &doc.AddIndirect(std::move(taken));
        found->second.value = forms::ReferenceTo(*old);
        // The value is replaced in place without PutEntry, so the parent link must be set by hand.
        found->second.value->parent = &properties;
      }
      InsertItem(ArrayToFill(properties, "Configs"), 0, forms::ReferenceTo(*old));
    }
    // This comes last because it replaces the entry that held the old default; by now /Configs
    // already refers to that one.
    PutEntry(properties, "D", forms::ReferenceTo(config));
  } else {
    Node& configs = ArrayToFill(properties, "Configs");
    InsertItem(configs, configs.items.size(), forms::ReferenceTo(config));
  }
  return config;
}

// Members are published so that each has a token, which Context::SetState compares with the token
// of the group being switched. Sets of fewer than two members are dropped, as there would be
// nothing to turn off.
std::vector<std::vector<std::uint64_t>> RadioGroups(Node& config) {
  std::vector<std::vector<std::uint64_t>> radio;
  if (Node* sets = ArrayEntry(config, "RBGroups"))
    for (auto& item : sets->items) {
      Node& set = Visible(*item);
      if (set.type != NodeType::Array) continue;
      std::vector<std::uint64_t> members;
      for (auto& member : set.items) {
        Node& group = Visible(*member);
        if (group.type == NodeType::Dict) members.push_back(token::From(Publish(group)));
      }
      if (members.size() > 1) radio.push_back(std::move(members));
    }
  return radio;
}

// The registry takes ownership; the context lives until QVX_OCGContextDestroy releases its token,
// and callers hold only the handle.
QVX_OCGContext NewContext(std::unique_ptr<Context> context) {
  return token::To<QVX_OCGContext>(Registry::Instance().Add(Kind::OCGContext, std::move(context)));
}

// The inverse of PolicyOf, but strict: reading maps unknown names to 1, while writing rejects
// unknown numbers so that none reaches /P.
const char* PolicyName(int policy) {
  switch (policy) {
    case 0:
      return "AllOn";
    case 1:
      return "AnyOn";
    case 2:
      return "AnyOff";
    case 3:
      return "AllOff";
  }
  throw Failure{"visibility policy " + std::to_string(policy) +
                " is none of 0 (AllOn), 1 (AnyOn), 2 (AnyOff), 3 (AllOff)"};
}

}  // namespace
}  // namespace qvx::oc

using qvx::Failure;
using qvx::Kind;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;
namespace oc = qvx::oc;
namespace forms = qvx::forms;

extern "C" {

// ---- What documents hand out ----

QVX_exception_ QVX_PDFDocHasOC(QVX_PDFDoc doc, QVX_Bool* result) {
  // The body runs inside qvx::Call, whose result is the returned QVX_exception_; errors leave the
  // body as a thrown Failure. The other entry points follow the same pattern.
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // Only the presence of the dictionary counts; it may list no groups at all.
    out = qvx::CatalogDict(qvx::ReadableDocument(doc), "OCProperties") ? 1 : 0;
  });
}

QVX_exception_ QVX_PDFDocGetOCGs(QVX_PDFDoc doc, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    // Cleared first, so a document without /OCProperties, or with an /OCGs that is no array,
    // succeeds with a null result.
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
    // Nothing is made on this path: a missing /D gives a null handle, whereas QVX_OCGCreate adds
    // one.
    if (Node* properties = qvx::CatalogDict(qvx::ReadableDocument(doc), "OCProperties"))
      if (Node* config = qvx::DictEntry(*properties, "D"))
        out = forms::ViewHandle<QVX_OCGConfig>(Kind::OCGConfig, *config);
  });
}

// ---- Configurations ----

QVX_exception_ QVX_OCGConfigCreateFromObj(QVX_Obj dict, QVX_OCGConfig* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCGConfig& out = Out(result);
    Node* node = forms::DictArgument(dict, "optional-content configuration");
    out = node ? forms::ViewHandle<QVX_OCGConfig>(Kind::OCGConfig, *node) : nullptr;
  });
}

QVX_exception_ QVX_OCGConfigCreate(QVX_PDFDoc doc, QVX_Bool default_config, QVX_OCGConfig* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCGConfig& out = Out(result);
    // A zero default_config still yields the default configuration when the document has no /D.
    Node& config = oc::CreateConfig(qvx::ReadableDocument(doc), default_config != 0);
    out = forms::ViewHandle<QVX_OCGConfig>(Kind::OCGConfig, config);
  });
}

QVX_exception_ QVX_OCGConfigCopy(QVX_OCGConfig config, QVX_OCGConfig* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = forms::Copied(config, Kind::OCGConfig, oc::kConfig); });
}

QVX_exception_ QVX_OCGConfigGetSDFObj(QVX_OCGConfig config, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    Out(result) = qvx::Publish(forms::Viewed(config, Kind::OCGConfig, oc::kConfig));
  });
}

// Generates a getter and a setter for one key of the configuration. NamesToo is handed to
// PutObject to allow a name as the value, and What is the text that describes the entry.
#define QVX_CONFIG_OBJECT(Name, Key, NamesToo, What)                                              \
  QVX_exception_ QVX_OCGConfigGet##Name(QVX_OCGConfig config, QVX_Obj* result) {                  \
    return qvx::Call(__func__, {}, [&] {                                                          \
      QVX_Obj& out = Out(result);                                                                 \
      out = oc::EntryHandle(oc::ConfigNode(config), Key);                                         \
    });                                                                                           \
  }                                                                                               \
  QVX_exception_ QVX_OCGConfigSet##Name(QVX_OCGConfig config, QVX_Obj value) {                    \
    return qvx::Call(__func__, {}, [&] { forms::PutObject(oc::ConfigNode(config), Key, value, NamesToo, What); }); \
  }

QVX_CONFIG_OBJECT(Order, "Order", false, "the /Order of a configuration")
QVX_CONFIG_OBJECT(InitOnStates, "ON", false, "the /ON of a configuration")
QVX_CONFIG_OBJECT(InitOffStates, "OFF", false, "the /OFF of a configuration")
QVX_CONFIG_OBJECT(Intent, "Intent", true, "the /Intent of a configuration")
QVX_CONFIG_OBJECT(LockedOCGs, "Locked", false, "the /Locked of a configuration")
#undef QVX_CONFIG_OBJECT

QVX_exception_ QVX_OCGConfigGetName(QVX_OCGConfig config, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = forms::TextOf(forms::Entry(oc::ConfigNode(config), "Name"));
  });
}

QVX_exception_ QVX_OCGConfigSetName(QVX_OCGConfig config, QVX_UString name) {
  return qvx::Call(__func__, {}, [&] { forms::PutText(oc::ConfigNode(config), "Name", name); });
}

QVX_exception_ QVX_OCGConfigGetCreator(QVX_OCGConfig config, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = forms::TextOf(forms::Entry(oc::ConfigNode(config), "Creator"));
  });
}

QVX_exception_ QVX_OCGConfigSetCreator(QVX_OCGConfig config, QVX_UString creator) {
  return qvx::Call(__func__, {}, [&] { forms::PutText(oc::ConfigNode(config), "Creator", creator); });
}

QVX_exception_ QVX_OCGConfigGetInitBaseState(QVX_OCGConfig config, const char** result) {
  return qvx::Call(__func__, {}, [&] {
    const char*& out = Out(result);
    // The view is fetched rather than just its node, because the returned C string has to outlive
    // this call and Keep needs the view for that. The dictionary check is therefore made by hand
    // here.
    forms::View& view = forms::ViewAt(qvx::token::From(config), Kind::OCGConfig, oc::kConfig);
    Node& node = forms::Viewed(view);
    if (node.type != NodeType::Dict) throw Failure{"the optional-content configuration's object is no longer a dictionary"};
    Node* state = forms::Entry(node, "BaseState");
    // A missing entry reads as ON, the default that PDF gives it. A name is returned as stored,
    // even an unknown one, which InitialStates treats as on; a value of another type gives null.
    if (!state)
      out = forms::Keep(view, "ON");
    else
      out = state->type == NodeType::Name ? forms::Keep(view, state->bytes) : nullptr;
  });
}

QVX_exception_ QVX_OCGConfigSetInitBaseState(QVX_OCGConfig config, const char* state) {
  return qvx::Call(__func__, {qvx::LogText(state)}, [&] {
    Node& node = oc::ConfigNode(config);
    // Tested before the std::string is built, because constructing one from a null pointer is
    // undefined.
    if (state == nullptr) throw Failure{"null base state"};
    const std::string name = state;
    // The comparison is case-sensitive and comes before the write, so a refused value leaves the
    // old /BaseState in place.
    if (name != "ON" && name != "OFF" && name != "Unchanged")
      throw Failure{"base state '" + name + "' is none of ON, OFF, Unchanged"};
    qvx::PutEntry(node, "BaseState", forms::NameValue(*node.store, name));
  });
}

// ---- Groups ----

QVX_exception_ QVX_OCGCreateFromObj(QVX_Obj dict, QVX_OCG* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCG& out = Out(result);
    // Nothing here looks at /Type, so a handle does not prove that the dictionary is a group;
    // QVX_OCGIsValid tests that.
    Node* node = forms::DictArgument(dict, "optional-content group");
    out = node ? forms::ViewHandle<QVX_OCG>(Kind::OCG, *node) : nullptr;
  });
}

QVX_exception_ QVX_OCGCopy(QVX_OCG group, QVX_OCG* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = forms::Copied(group, Kind::OCG, oc::kGroup); });
}

QVX_exception_ QVX_OCGCreate(QVX_PDFDoc doc, QVX_UString name, QVX_OCG* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCG& out = Out(result);
    qvx::Document& document = qvx::ReadableDocument(doc);
    qvx::StringUnits(name);  // checked before anything changes
    // All containers are obtained before the group is made: if /OCGs or /D has the wrong type, the
    // call fails without leaving an unlisted group in the document.
    Node& properties = oc::MakeProperties(document);
    Node& groups = oc::ArrayToFill(properties, "OCGs");
    Node& defaults = oc::MakeDefaultConfig(properties);
    Node& group = forms::NewIndirectDict(document, "OCG");
    forms::PutText(group, "Name", name);
    // Listed by reference, so the /OCGs entry, an /Order entry and the returned handle all mean
    // the same dictionary.
    qvx::InsertItem(groups, groups.items.size(), forms::ReferenceTo(group));
    // An existing /Order is extended, but a missing one is not created. /ON and /OFF are not
    // touched either, so the new group starts in the base state of the configuration.
    if (Node* order = forms::ArrayEntry(defaults, "Order"))
      qvx::InsertItem(*order, order->items.size(), forms::ReferenceTo(group));
    out = forms::ViewHandle<QVX_OCG>(Kind::OCG, group);
  });
}

QVX_exception_ QVX_OCGIsValid(QVX_OCG group, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // A null handle answers 0 instead of failing. Viewed is used rather than GroupNode so that
    // IsGroup itself judges the object, including one that is no dictionary.
    out = group != nullptr && oc::IsGroup(forms::Viewed(group, Kind::OCG, oc::kGroup)) ? 1 : 0;
  });
}

QVX_exception_ QVX_OCGGetSDFObj(QVX_OCG group, QVX_Obj* result) {
  return qvx::Call(__func__, {},
                   [&] { Out(result) = qvx::Publish(forms::Viewed(group, Kind::OCG, oc::kGroup)); });
}

QVX_exception_ QVX_OCGGetName(QVX_OCG group, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = forms::TextOf(forms::Entry(oc::GroupNode(group), "Name"));
  });
}

QVX_exception_ QVX_OCGSetName(QVX_OCG group, QVX_UString name) {
  return qvx::Call(__func__, {}, [&] { forms::PutText(oc::GroupNode(group), "Name", name); });
}

QVX_exception_ QVX_OCGGetIntent(QVX_OCG group, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = oc::EntryHandle(oc::GroupNode(group), "Intent");
  });
}

QVX_exception_ QVX_OCGSetIntent(QVX_OCG group, QVX_Obj intent) {
  return qvx::Call(__func__, {},
                   [&] { forms::PutObject(oc::GroupNode(group), "Intent", intent, true, "the /Intent of a group"); });
}

QVX_exception_ QVX_OCGHasUsage(QVX_OCG group, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // A /Usage of any type other than a dictionary counts as none.
    out = qvx::DictEntry(oc::GroupNode(group), "Usage") ? 1 : 0;
  });
}

QVX_exception_ QVX_OCGGetUsage(QVX_OCG group, const char* key, QVX_Obj* result) {
  return qvx::Call(__func__, {qvx::LogText(key)}, [&] {
    QVX_Obj& out = Out(result);
    Node& node = oc::GroupNode(group);
    // The key is checked even when the group has no /Usage, because this runs before the lookup.
    const std::string name = KeyOf(key);
    Node* usage = qvx::DictEntry(node, "Usage");
    out = usage ? oc::EntryHandle(*usage, name) : nullptr;
  });
}

QVX_exception_ QVX_OCGGetCurrentState(QVX_OCG group, QVX_OCGContext context, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = oc::GroupNode(group);
    oc::Context& ctx = oc::ContextOf(context);
    // Without this check a group of another document, absent from the context's map, would be
    // answered with the base state as if it belonged here.
    oc::RequireSameDocument(ctx, node);
    out = ctx.states.Get(node) ? 1 : 0;
  });
}

QVX_exception_ QVX_OCGSetCurrentState(QVX_OCG group, QVX_OCGContext context, QVX_Bool state) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = oc::GroupNode(group);
    oc::Context& ctx = oc::ContextOf(context);
    oc::RequireSameDocument(ctx, node);
    // Goes through Context::SetState, not States::Set, so that turning the group on also turns off
    // its radio partners.
    ctx.SetState(node, state != 0);
  });
}

QVX_exception_ QVX_OCGGetInitialState(QVX_OCG group, QVX_OCGConfig config, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = oc::GroupNode(group);
    // Worked out afresh from the configuration on each call. Changes made in a context do not show
    // here, since a context keeps its own states.
    out = oc::InitialStates(oc::ConfigNode(config)).Get(node) ? 1 : 0;
  });
}

QVX_exception_ QVX_OCGSetInitialState(QVX_OCG group, QVX_OCGConfig config, QVX_Bool state) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = oc::GroupNode(group);
    Node& dict = oc::ConfigNode(config);
    // The group leaves both lists before it joins one. If it stayed in /OFF while being added to
    // /ON, ApplyLists would still end with it off, as /OFF is applied last. Contexts already
    // created keep the states they were built with.
    forms::RemoveFromList(dict, "ON", node);
    forms::RemoveFromList(dict, "OFF", node);
    forms::AddToList(dict, state ? "ON" : "OFF", node);
  });
}

QVX_exception_ QVX_OCGIsLocked(QVX_OCG group, QVX_OCGConfig config, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = oc::GroupNode(group);
    out = forms::Lists(oc::ConfigNode(config), "Locked", node) ? 1 : 0;
  });
}

QVX_exception_ QVX_OCGSetLocked(QVX_OCG group, QVX_OCGConfig config, QVX_Bool locked) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = oc::GroupNode(group);
    Node& dict = oc::ConfigNode(config);
    // The Lists test keeps a repeated lock from adding a second entry. The lock is only recorded
    // in the configuration: Context::SetState does not consult /Locked.
    if (!locked)
      forms::RemoveFromList(dict, "Locked", node);
    else if (!forms::Lists(dict, "Locked", node))
      forms::AddToList(dict, "Locked", node);
  });
}

// ---- Contexts ----

QVX_exception_ QVX_OCGContextCreateFromConfig(QVX_OCGConfig config, QVX_OCGContext* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCGContext& out = Out(result);
    Node& node = oc::ConfigNode(config);
    auto context = std::make_unique<oc::Context>();
    // The states and radio sets below are a snapshot, so later edits to the configuration do not
    // reach this context. The document is held weakly, which is why Context::Doc has to check that
    // it is still open.
    context->doc = qvx::DocumentOfNode(node).shared_from_this();
    context->states = oc::InitialStates(node);
    context->radio = oc::RadioGroups(node);
    out = oc::NewContext(std::move(context));
  });
}

QVX_exception_ QVX_OCGContextCopy(QVX_OCGContext context, QVX_OCGContext* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCGContext& out = Out(result);
    // Copy-constructed from the live context, so it starts from the current states and draw
    // settings rather than the configuration's initial ones. It gets a handle of its own and must
    // be destroyed separately.
    out = oc::NewContext(std::make_unique<oc::Context>(oc::ContextOf(context)));
  });
}

QVX_exception_ QVX_OCGContextDestroy(QVX_OCGContext context) {
  return qvx::Call(__func__, {}, [&] {
    // Destroying a null context is a no-op, unlike in the other context calls, where ContextOf
    // throws on null.
    if (context == nullptr) return;
    // Release takes the Kind as well as the token, so a handle of another kind is refused along
    // with one already destroyed.
    if (!qvx::Registry::Instance().Release(qvx::token::From(context), Kind::OCGContext))
      throw Failure{std::string("invalid ") + oc::kContext + " handle: it was destroyed already, or the value is no context"};
  });
}

QVX_exception_ QVX_OCGContextGetState(QVX_OCGContext context, QVX_OCG group, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    oc::Context& ctx = oc::ContextOf(context);
    Node& node = oc::GroupNode(group);
    oc::RequireSameDocument(ctx, node);
    out = ctx.states.Get(node) ? 1 : 0;
  });
}

QVX_exception_ QVX_OCGContextSetState(QVX_OCGContext context, QVX_OCG group, QVX_Bool state) {
  return qvx::Call(__func__, {}, [&] {
    oc::Context& ctx = oc::ContextOf(context);
    Node& node = oc::GroupNode(group);
    oc::RequireSameDocument(ctx, node);
    // A nonzero state may change more than this group: the radio sets that hold it are applied
    // too.
    ctx.SetState(node, state != 0);
  });
}

QVX_exception_ QVX_OCGContextResetStates(QVX_OCGContext context, QVX_Bool state) {
  return qvx::Call(__func__, {}, [&] {
    oc::Context& ctx = oc::ContextOf(context);
    // Dropping the individual entries makes every group fall back to the base set next. Radio sets
    // are kept but not applied here, so a reset to on turns on all the members of a set together.
    ctx.states.of.clear();
    ctx.states.base = state != 0;
  });
}

QVX_exception_ QVX_OCGContextSetNonOCDrawing(QVX_OCGContext context, QVX_Bool draw) {
  // Only stored in the context; oc::Visible takes no such flag, so the answer of
  // QVX_OCMDIsCurrentlyVisible does not depend on it.
  return qvx::Call(__func__, {}, [&] { oc::ContextOf(context).non_oc = draw != 0; });
}

QVX_exception_ QVX_OCGContextGetNonOCDrawing(QVX_OCGContext context, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = oc::ContextOf(context).non_oc ? 1 : 0;
  });
}

QVX_exception_ QVX_OCGContextSetOCDrawMode(QVX_OCGContext context, int mode) {
  // The number is stored as given. Visible gives a meaning of its own to 1 (show) and 2 (hide) and
  // decides by group states for the rest.
  return qvx::Call(__func__, {}, [&] { oc::ContextOf(context).draw_mode = mode; });
}

QVX_exception_ QVX_OCGContextGetOCMode(QVX_OCGContext context, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = oc::ContextOf(context).draw_mode;
  });
}

// ---- Membership dictionaries ----

QVX_exception_ QVX_OCMDCreateFromObj(QVX_Obj dict, QVX_OCMD* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCMD& out = Out(result);
    Node* node = forms::DictArgument(dict, "optional-content membership dictionary");
    out = node ? forms::ViewHandle<QVX_OCMD>(Kind::OCMD, *node) : nullptr;
  });
}

QVX_exception_ QVX_OCMDCopy(QVX_OCMD ocmd, QVX_OCMD* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = forms::Copied(ocmd, Kind::OCMD, oc::kOCMD); });
}

QVX_exception_ QVX_OCMDCreate(QVX_PDFDoc doc, QVX_Obj groups, int policy, QVX_OCMD* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_OCMD& out = Out(result);
    qvx::Document& document = qvx::ReadableDocument(doc);
    // Looked up first, so an unknown policy fails before anything is added to the document.
    const char* name = oc::PolicyName(policy);
    if (groups == nullptr) throw Failure{"null groups"};
    Node& given = qvx::Visible(qvx::NodeOf(groups));
    // Only the outer type is checked. Array items that are not groups are accepted here and
    // skipped later by ByPolicy.
    if (given.type != NodeType::Dict && given.type != NodeType::Array)
      throw Failure{"the groups must be a group's dictionary or an array of groups"};
    // Prepared before the new dictionary is made, so a failure in it leaves no half-filled
    // membership dictionary in the document.
    auto value = qvx::ValueFor(document, given);
    Node& dict = forms::NewIndirectDict(document, "OCMD");
    qvx::PutEntry(dict, "OCGs", std::move(value));
    qvx::PutEntry(dict, "P", forms::NameValue(document, name));
    out = forms::ViewHandle<QVX_OCMD>(Kind::OCMD, dict);
  });
}

QVX_exception_ QVX_OCMDIsValid(QVX_OCMD ocmd, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // As with groups, null answers 0, and the object must still be a dictionary whose /Type is
    // OCMD.
    out = ocmd != nullptr && oc::IsOCMD(forms::Viewed(ocmd, Kind::OCMD, oc::kOCMD)) ? 1 : 0;
  });
}

QVX_exception_ QVX_OCMDGetSDFObj(QVX_OCMD ocmd, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] { Out(result) = qvx::Publish(forms::Viewed(ocmd, Kind::OCMD, oc::kOCMD)); });
}

QVX_exception_ QVX_OCMDGetOCGs(QVX_OCMD ocmd, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    out = oc::EntryHandle(oc::OCMDNode(ocmd), "OCGs");
  });
}

QVX_exception_ QVX_OCMDGetVisibilityExpression(QVX_OCMD ocmd, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    // The stored entry is handed out without being evaluated, so getting one does not mean it is
    // well formed; OCMDVisible passes over a malformed one.
    out = oc::EntryHandle(oc::OCMDNode(ocmd), "VE");
  });
}

QVX_exception_ QVX_OCMDGetVisibilityPolicy(QVX_OCMD ocmd, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    // Reports 1 (AnyOn) also when /P is missing or unknown, so the number does not show whether
    // the entry exists.
    out = oc::PolicyOf(oc::OCMDNode(ocmd));
  });
}

QVX_exception_ QVX_OCMDSetVisibilityPolicy(QVX_OCMD ocmd, int policy) {
  return qvx::Call(__func__, {}, [&] {
    Node& node = oc::OCMDNode(ocmd);
    // PolicyName throws while the arguments are being built, before PutEntry runs, so a bad number
    // leaves /P as it was. A well-formed /VE still takes precedence over the new policy.
    qvx::PutEntry(node, "P", forms::NameValue(*node.store, oc::PolicyName(policy)));
  });
}

QVX_exception_ QVX_OCMDIsCurrentlyVisible(QVX_OCMD ocmd, QVX_OCGContext context, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node& node = oc::OCMDNode(ocmd);
    oc::Context& ctx = oc::ContextOf(context);
    oc::RequireSameDocument(ctx, node);
    // The draw mode is applied before the dictionary is looked at: in mode 1 the answer is 1 and
    // in mode 2 it is 0, whatever the groups' states.
    out = oc::Visible(ctx.states, ctx.draw_mode, node) ? 1 : 0;
  });
}

}  // extern "C"
