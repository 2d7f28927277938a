// The optional-content model (OptionalContent.h): initial states of a
// configuration, contexts, and the visibility of groups and membership
// dictionaries, with the rules QVX_ocg.h states.
#include <optional>
#include <unordered_set>

#include "Call.h"
#include "OptionalContent.h"

namespace qvx::oc {

using forms::ArrayEntry;
using forms::Entry;
using forms::IsName;

// Null stands for a missing catalog as well as for no /OCProperties dictionary; nothing is created
// here, so read-only paths such as InitialStates can use it.
Node* Properties(Document& doc) {
  Node* catalog = CatalogOf(doc);
  return catalog ? DictEntry(*catalog, "OCProperties") : nullptr;
}

// An existing dictionary is returned as it stands, so its /OCGs may be missing; callers that need
// the array go through ArrayToFill. A value of another type is refused rather than overwritten.
Node& MakeProperties(Document& doc) {
  Node& catalog = RequiredCatalog(doc);
  if (Node* properties = DictEntry(catalog, "OCProperties")) return *properties;
  if (Entry(catalog, "OCProperties"))
    throw Failure{"the catalog's /OCProperties is no dictionary; the document's optional content cannot be changed"};
  Node* properties = PutEntry(catalog, "OCProperties", NewNode(doc, NodeType::Dict));
  PutEntry(*properties, "OCGs", NewNode(doc, NodeType::Array));
  return *properties;
}

bool IsGroup(const Node& node) {
  return node.type == NodeType::Dict && IsName(Entry(const_cast<Node&>(node), "Type"), "OCG");
}

bool IsOCMD(const Node& node) {
  return node.type == NodeType::Dict && IsName(Entry(const_cast<Node&>(node), "Type"), "OCMD");
}

bool States::Get(Node& group) const {
  if (group.token == 0) return base;  // never handed out, so never listed
  auto found = of.find(group.token);
  return found == of.end() ? base : found->second;
}

// The map is keyed by handle token, not by node address. Publishing first gives the group the
// token that Get later finds in group.token.
void States::Set(Node& group, bool on) { of[token::From(Publish(group))] = on; }

namespace {

// /ON, then /OFF: the last list that holds a group decides.
void ApplyLists(Node& config, States& states) {
  // A group named in both lists is set to true by /ON, then to false by /OFF, so it ends off.
  // Swapping the pairs would reverse that.
  for (auto [key, on] : {std::pair{"ON", true}, std::pair{"OFF", false}})
    if (Node* list = ArrayEntry(config, key))
      for (auto& item : list->items) {
        Node& group = Visible(*item);
        if (group.type == NodeType::Dict) states.Set(group, on);
      }
}

}  // namespace

// For example, take an /Unchanged configuration with /OFF [A], while /D has /BaseState OFF and /ON
// [A B]. The base becomes false, A and B are set on by the default's lists, then A is set off
// again; only B ends on.
States InitialStates(Node& config) {
  States states;
  Node* base = Entry(config, "BaseState");
  if (IsName(base, "OFF")) {
    states.base = false;
  } else if (IsName(base, "Unchanged")) {
    // As the default configuration leaves them (whose own /Unchanged means on).
    auto* doc = dynamic_cast<Document*>(config.store);
    Node* properties = doc ? Properties(*doc) : nullptr;
    Node* defaults = properties ? DictEntry(*properties, "D") : nullptr;
    // When the configuration is itself /D there is nothing to inherit, and its own lists are
    // applied below anyway.
    if (defaults && defaults != &config) {
      states.base = !IsName(Entry(*defaults, "BaseState"), "OFF");
      ApplyLists(*defaults, states);
    }
  }
  // These lists come last so that they override states taken over from the default configuration.
  ApplyLists(config, states);
  return states;
}

Document& Context::Doc() const {
  std::shared_ptr<Document> open = doc.lock();
  if (!open) throw Failure{"the optional-content context's document is closed"};
  return *open;  // kept alive by its handles, which this call does not release
}

// Switching a group off leaves the others alone; switching it on turns off the other members of
// each radio set that holds it. With sets {5, 7} and {7, 9}, turning 7 on sets 5 and 9 to off.
void Context::SetState(Node& group, bool on) {
  states.Set(group, on);
  if (!on) return;
  // Read after states.Set, because publishing there may be what gives the group its token.
  const std::uint64_t self = group.token;
  for (const auto& set : radio) {
    bool holds = false;
    for (std::uint64_t member : set) holds = holds || member == self;
    if (!holds) continue;
    for (std::uint64_t member : set)
      if (member != self) states.of[member] = false;
  }
}

Context& ContextOf(QVX_OCGContext context) {
  if (context == nullptr) throw Failure{std::string("null ") + kContext};
  auto* found = Resolve<Context>(context, Kind::OCGContext);
  if (!found) throw Failure{std::string("invalid ") + kContext + " handle: it was destroyed, or the value is no context"};
  return *found;
}

// Documents are compared by address. Doc() throws first if the context's document has been closed.
void RequireSameDocument(const Context& context, Node& object) {
  if (object.store != &context.Doc())
    throw Failure{"the object is not of the optional-content context's document"};
}

// A missing, mistyped or unknown /P counts as 1 (AnyOn). The numbers must stay in step with
// ByPolicy and with PolicyName in OptionalContent.cpp.
int PolicyOf(Node& ocmd) {
  Node* policy = Entry(ocmd, "P");
  if (IsName(policy, "AllOn")) return 0;
  if (IsName(policy, "AnyOff")) return 2;
  if (IsName(policy, "AllOff")) return 3;
  return 1;
}

namespace {

constexpr std::size_t kMaxExpressionDepth = 50;

// A visibility expression's value, or nothing when it is malformed, nests
// more than 50 arrays deep or holds itself. An explicit stack walks it; an
// array met again off the current path (shared) is not walked twice.
std::optional<bool> Expression(const States& states, Node& expression) {
  enum Op { kAnd, kOr, kNot };
  // One array being evaluated: next is the index of the operand to read, starting at 1 because
  // item 0 names the operator, and value is the result so far.
  struct Frame {
    Node* array;
    Op op;
    std::size_t next;
    bool value;
  };
  std::vector<Frame> stack;
  std::unordered_set<const Node*> on_path;
  // Finished arrays are kept here and open ones in on_path; that is what tells a shared operand,
  // which is reused, from a cycle, which is refused.
  std::unordered_map<const Node*, bool> done;
  auto open = [&](Node& array) {
    // The size is tested before the push, so the 50th open array is accepted and the 51st refused.
    // An array needs its operator and at least one operand.
    if (stack.size() >= kMaxExpressionDepth || on_path.count(&array) || array.items.size() < 2) return false;
    Node& name = Visible(*array.items[0]);
    Op op;
    if (IsName(&name, "And"))
      op = kAnd;
    else if (IsName(&name, "Or"))
      op = kOr;
    else if (IsName(&name, "Not") && array.items.size() == 2)
      op = kNot;
    else
      return false;
    // And starts from true and Or from false, the values that leave the first operand to decide.
    // The start value of Not is overwritten by its single operand.
    stack.push_back(Frame{&array, op, 1, op == kAnd});
    on_path.insert(&array);
    return true;
  };
  auto combine = [](Frame& frame, bool operand) {
    if (frame.op == kAnd)
      frame.value = frame.value && operand;
    else if (frame.op == kOr)
      frame.value = frame.value || operand;
    else
      frame.value = !operand;
  };
  if (expression.type != NodeType::Array || !open(expression)) return std::nullopt;
  while (true) {
    Frame& frame = stack.back();
    if (frame.next < frame.array->items.size()) {
      // The index moves on before open() can push, since a push may reallocate the stack and leave
      // frame dangling; the loop then fetches the top frame anew.
      Node& operand = Visible(*frame.array->items[frame.next++]);
      if (IsGroup(operand)) {
        combine(frame, states.Get(operand));
      } else if (operand.type == NodeType::Array) {
        if (auto found = done.find(&operand); found != done.end())
          combine(frame, found->second);
        else if (!open(operand))
          return std::nullopt;
      } else {
        return std::nullopt;  // a deleted group, a number, a name...
      }
      continue;
    }
    // Copied before the pop destroys the frame. For [/And A [/Not B]] with A on and B off, the Not
    // frame yields true, is popped, and is combined into And, giving true.
    const bool value = frame.value;
    done[frame.array] = value;
    on_path.erase(frame.array);
    stack.pop_back();
    if (stack.empty()) return value;
    combine(stack.back(), value);
  }
}

bool ByPolicy(const States& states, Node& ocmd) {
  std::vector<bool> on;
  if (Node* groups = Entry(ocmd, "OCGs")) {
    if (IsGroup(*groups)) {
      on.push_back(states.Get(*groups));
    } else if (groups->type == NodeType::Array) {
      for (auto& item : groups->items) {
        Node& group = Visible(*item);
        if (IsGroup(group)) on.push_back(states.Get(group));
      }
    }
  }
  // With no usable group every policy yields visible, even AllOff.
  if (on.empty()) return true;
  bool all = true, any = false;
  for (bool state : on) {
    all = all && state;
    any = any || state;
  }
  // With one group on and one off, all is false and any is true: AnyOn and AnyOff show the
  // content, AllOn and AllOff hide it.
  switch (PolicyOf(ocmd)) {
    case 0:
      return all;
    case 2:
      return !all;
    case 3:
      return !any;
    default:
      return any;
  }
}

}  // namespace

// A well-formed /VE decides alone; a malformed one yields no value, and /OCGs with /P decide
// instead.
bool OCMDVisible(const States& states, Node& ocmd) {
  if (Node* expression = Entry(ocmd, "VE"))
    if (std::optional<bool> value = Expression(states, *expression)) return *value;
  return ByPolicy(states, ocmd);
}

// Modes 1 and 2 override the states; any other number consults them. A dictionary that is neither
// a group nor a membership dictionary hides nothing.
bool Visible(const States& states, int draw_mode, Node& oc) {
  if (draw_mode == 1) return true;
  if (draw_mode == 2) return false;
  if (IsGroup(oc)) return states.Get(oc);
  if (IsOCMD(oc)) return OCMDVisible(states, oc);
  return true;
}

}  // namespace qvx::oc
