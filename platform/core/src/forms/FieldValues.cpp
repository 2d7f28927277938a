// Values of form fields: checked against what the field takes before
// anything is stored, stored with the widgets' states and the choices'
// selection kept in step, and the ResetForm and hide actions that act on
// them (FieldModel.h; QVX_forms.h states the rules).
#include <algorithm>
#include <unordered_set>

#include "DocViews.h"
#include "FieldModel.h"
#include "Widgets.h"
#include "Navigation.h"
#include "Pages.h"

namespace qvx::fields {
namespace {

const char* KindName(NodeType type) {
  switch (type) {
    case NodeType::Null: return "null object";
    case NodeType::Bool: return "boolean";
    case NodeType::Number: return "number";
    case NodeType::Name: return "name";
    case NodeType::String: return "string";
    case NodeType::Dict: return "dictionary";
    case NodeType::Array: return "array";
    case NodeType::Stream: return "stream";
    default: return "reference";
  }
}

// These words go into failure messages after "a", as in "a text field takes a text string", so
// each has to read well there.
const char* TypeName(FieldType type) {
  switch (type) {
    case kButton: return "push button";
    case kCheck: return "check box";
    case kRadio: return "radio button field";
    case kText: return "text field";
    case kChoice: return "choice field";
    case kSignature: return "signature field";
    default: return "field without a type";
  }
}

std::string Quoted(const std::u16string& name) { return "\"" + ToUtf8(name) + "\""; }

// The field's name as messages give it.
std::string Which(const Facts& facts) {
  return facts.name.empty() ? std::string("the field") : "field " + Quoted(facts.name);
}

// Never returns, which lets the value-returning planners below end their default cases with it.
// The callers reach it only for push buttons, signature fields and fields without a type.
[[noreturn]] void NoValue(const Facts& facts) {
  switch (facts.type) {
    case kButton: throw Failure{Which(facts) + " is a push button, which has no value"};
    case kSignature:
      throw Failure{Which(facts) + " is a signature field: its value is made by UseSignatureHandler"};
    default: throw Failure{Which(facts) + " has no type (no /FT), so it takes no value"};
  }
}

// Counts a high surrogate followed by a low one as a single character, and a lone surrogate as one
// too. An "a" followed by one emoji is three UTF-16 units but counts as 2.
std::size_t CodePoints(const std::u16string& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++count)
    if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      ++i;
  return count;
}

// A negative max_len means no limit, which is why the sign is tested before the cast to an
// unsigned type. A limit of 0 lets only the empty text through.
void CheckLength(const Facts& facts, const std::u16string& text) {
  if (facts.max_len >= 0 && CodePoints(text) > static_cast<std::size_t>(facts.max_len))
    throw Failure{"the text has " + std::to_string(CodePoints(text)) + " characters, more than the " +
                  std::to_string(facts.max_len) + " of /MaxLen of " + Which(facts)};
}

// A button state: Off, or a state of one of the widgets (any name when no
// widget declares its states).
void CheckState(const Facts& facts, const std::string& state) {
  // Off is accepted without looking at the widgets, since StatesOf leaves it out of the lists it
  // returns.
  if (state == "Off") return;
  std::vector<std::string> known;
  for (Node* widget : facts.widgets)
    for (std::string& s : StatesOf(*widget))
      if (std::find(known.begin(), known.end(), s) == known.end()) known.push_back(std::move(s));
  // The states of all widgets are pooled, so a name that just one of them declares is enough. The
  // other widgets are switched to Off later, in Store.
  if (known.empty() || std::find(known.begin(), known.end(), state) != known.end()) return;
  std::string list;
  for (const std::string& s : known) list += (list.empty() ? "" : ", ") + s;
  throw Failure{"\"" + state + "\" is no state of the widgets of " + Which(facts) + " (they have Off, " + list + ")"};
}

// The option texts of a choice field: (export, display) of each /Opt element.
std::vector<std::pair<std::u16string, std::u16string>> Options(const Facts& facts) {
  std::vector<std::pair<std::u16string, std::u16string>> options;
  if (!facts.options) return options;
  for (auto& item : facts.options->items) {
    Node& option = Visible(*item);
    if (option.type == NodeType::String) {
      const std::u16string text = TextOfString(option);
      options.emplace_back(text, text);
    } else if (option.type == NodeType::Array && option.items.size() >= 2) {
      Node& exported = Visible(*option.items[0]);
      Node& shown = Visible(*option.items[1]);
      options.emplace_back(exported.type == NodeType::String ? TextOfString(exported) : std::u16string(),
                           shown.type == NodeType::String ? TextOfString(shown) : std::u16string());
    } else {
      // An element of another shape still adds an empty pair. Skipping it would shift the options
      // after it, and the position here is what ends up in /I and what PlanText matches against
      // the widgets.
      options.emplace_back();
    }
  }
  return options;
}

// The option a text selects (its export text first, then its display
// text); -1 for none.
long long OptionIndex(const std::vector<std::pair<std::u16string, std::u16string>>& options,
                      const std::u16string& text) {
  // Export texts are searched through the whole list before any display text is looked at. With
  // the options (a, b) and (b, c), the text "b" gives 1, the option exporting it, and not 0, the
  // one showing it.
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i].first == text) return static_cast<long long>(i);
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i].second == text) return static_cast<long long>(i);
  return -1;
}

// A choice of texts: each an option (its export text is stored), or for an
// editable combo box one text of its own.
Planned PlanChoice(const Facts& facts, ObjectStore& store, const std::vector<std::u16string>& texts) {
  // Callers handle an empty list themselves, because here it would produce an empty array as the
  // value instead of no value.
  if (texts.size() > 1 && !(facts.flags & kMultiSelect))
    throw Failure{Which(facts) + " allows one choice (it has no MultiSelect flag), not " + std::to_string(texts.size())};
  const auto options = Options(facts);
  const bool editable = (facts.flags & kCombo) && (facts.flags & kEdit);
  Planned planned;
  planned.set_indices = true;
  std::vector<std::u16string> stored;
  for (const std::u16string& text : texts) {
    const long long index = OptionIndex(options, text);
    if (index < 0) {
      if (!editable || texts.size() > 1)
        throw Failure{Quoted(text) + " is none of the options of " + Which(facts)};
      // A text of the user's own has no position in /Opt. The indices stay empty, and Store then
      // removes any /I left from an earlier choice.
      planned.set_indices = false;
      stored.push_back(text);
      continue;
    }
    planned.indices.push_back(index);
    // The export text is stored even when the display text was the one given.
    stored.push_back(options[static_cast<std::size_t>(index)].first);
  }
  // Sorting comes first because std::unique drops only neighbouring duplicates: 2, 0, 2 becomes 0,
  // 2, 2 and then 0, 2. The stored texts are left in the order they were given.
  std::sort(planned.indices.begin(), planned.indices.end());
  planned.indices.erase(std::unique(planned.indices.begin(), planned.indices.end()), planned.indices.end());
  // One text is stored as a plain string, even if it arrived as an array of one element.
  if (stored.size() == 1) {
    planned.value = TextString(store, stored.front());
  } else {
    planned.value = NewNode(store, NodeType::Array);
    for (const std::u16string& text : stored)
      InsertItem(*planned.value, planned.value->items.size(), TextString(store, text));
  }
  return planned;
}

// The check throws before any node is made. The same name then serves as the field's value and as
// the state that Store hands to the widgets.
Planned PlanState(const Facts& facts, ObjectStore& store, std::string state) {
  CheckState(facts, state);
  Planned planned;
  planned.buttons = true;
  planned.state = state;
  planned.value = nav::NameNode(store, state);
  return planned;
}

}  // namespace

Facts FactsOf(const Field& field) {
  Facts facts;
  facts.type = field.Type();
  facts.flags = field.Flags();
  long long max_len = -1;
  // A /MaxLen that is missing, not a whole number, or outside 0 to 2147483647 becomes -1, which
  // CheckLength reads as no limit.
  facts.max_len = WholeNumber(field.Inherited("MaxLen"), 0, 2147483647.0, max_len) ? max_len : -1;
  facts.options = ArrayEntry(*field.dict, "Opt");
  facts.widgets = field.Widgets();
  facts.name = field.FullName();
  return facts;
}

// Lists the keys of the normal appearance dictionary other than Off, in the order of its entries.
// The result is empty when /N is missing or is not a dictionary, and callers take that as a widget
// that declares no states, not as an error.
std::vector<std::string> StatesOf(Node& widget) {
  std::vector<std::string> states;
  Node* appearances = SubDict(widget, "AP");
  Node* normal = appearances ? Entry(*appearances, "N") : nullptr;
  if (!normal || normal->type != NodeType::Dict) return states;
  for (auto& [key, entry] : normal->entries)
    if (key != "Off") states.push_back(key);
  return states;
}

Planned PlanObject(const Facts& facts, ObjectStore& store, Node& given) {
  Node& value = Visible(given);
  // Nodes belong to the store that made them, so a value from elsewhere is refused before its type
  // is even considered.
  if (value.store != &store) throw Failure{"the value is an object of another document than " + Which(facts)};
  // Null clears the field. The plan carries no value, so Store erases /V, turns the widgets of a
  // check box or radio field Off, and drops the /I of a choice field.
  if (value.type == NodeType::Null) {
    if (facts.type == kButton || facts.type == kSignature || facts.type == kNoType) NoValue(facts);
    Planned planned;
    planned.buttons = facts.type == kCheck || facts.type == kRadio;
    planned.state = "Off";
    planned.set_indices = facts.type == kChoice;
    return planned;
  }
  // Always throws, and the cases below rely on that: after a call to it they go on as if the type
  // were right.
  auto wrong = [&](const char* wanted) {
    throw Failure{std::string("a ") + TypeName(facts.type) + " takes " + wanted + ", not a " + KindName(value.type) +
                  " (" + Which(facts) + ")"};
  };
  switch (facts.type) {
    case kText: {
      if (value.type != NodeType::String) wrong("a text string");
      CheckLength(facts, TextOfString(value));
      Planned planned;
      planned.value = ValueFor(store, value);
      return planned;
    }
    case kCheck:
    case kRadio: {
      if (value.type != NodeType::Name) wrong("a state name");
      return PlanState(facts, store, value.bytes);
    }
    case kChoice: {
      std::vector<std::u16string> texts;
      if (value.type == NodeType::String) {
        texts.push_back(TextOfString(value));
      } else if (value.type == NodeType::Array) {
        for (auto& item : value.items) {
          Node& element = Visible(*item);
          if (element.type != NodeType::String)
            throw Failure{std::string("a choice field takes an array of text strings; this one holds a ") +
                          KindName(element.type) + " (" + Which(facts) + ")"};
          texts.push_back(TextOfString(element));
        }
        // An empty array clears the choice just as null does, leaving neither /V nor /I.
        if (texts.empty()) {
          Planned planned;
          planned.set_indices = true;
          return planned;
        }
      } else {
        wrong("a text string or an array of them");
      }
      return PlanChoice(facts, store, texts);
    }
    default: NoValue(facts);
  }
}

Planned PlanText(const Facts& facts, ObjectStore& store, const std::u16string& text) {
  switch (facts.type) {
    case kText: {
      CheckLength(facts, text);
      Planned planned;
      planned.value = TextString(store, text);
      return planned;
    }
    case kCheck:
    case kRadio: {
      // Empty text means Off for buttons, whereas a text field given empty text keeps a /V holding
      // an empty string.
      if (text.empty()) return PlanState(facts, store, "Off");
      // An export value of /Opt names the state of the widget of its index.
      if (facts.options) {
        const auto options = Options(facts);
        // Option i belongs to widget i, and the loop stops at the shorter of the two lists. If
        // /Opt exports "red" and "blue", the text "blue" picks the first state of the second
        // widget, whatever that state is called.
        for (std::size_t i = 0; i < options.size() && i < facts.widgets.size(); ++i) {
          if (options[i].first != text) continue;
          std::vector<std::string> states = StatesOf(*facts.widgets[i]);
          // A widget without states cannot say which name to use, so the search goes on and may
          // end with the text itself taken as the state name.
          if (!states.empty()) return PlanState(facts, store, states.front());
        }
      }
      return PlanState(facts, store, ToUtf8(text));
    }
    case kChoice: return PlanChoice(facts, store, {text});
    default: NoValue(facts);
  }
}

// A single text takes the same path as PlanText. No texts at all clears a choice field, empties a
// text field and turns buttons Off; several are accepted by choice fields alone.
Planned PlanTexts(const Facts& facts, ObjectStore& store, const std::vector<std::u16string>& texts) {
  if (texts.size() == 1) return PlanText(facts, store, texts.front());
  if (facts.type == kChoice) {
    if (texts.empty()) {
      Planned planned;
      planned.set_indices = true;
      return planned;
    }
    return PlanChoice(facts, store, texts);
  }
  if (texts.empty()) return PlanText(facts, store, u"");
  throw Failure{"a " + std::string(TypeName(facts.type)) + " takes one value, not " + std::to_string(texts.size()) +
                " (" + Which(facts) + ")"};
}

Planned PlanBool(const Facts& facts, ObjectStore& store, bool value) {
  if (facts.type == kCheck) {
    if (!value) return PlanState(facts, store, "Off");
    // True picks the first state of the first widget that declares one, as the name for "on"
    // differs between documents.
    for (Node* widget : facts.widgets) {
      std::vector<std::string> states = StatesOf(*widget);
      if (!states.empty()) return PlanState(facts, store, states.front());
    }
    // Reached only when no widget declares a state, and in that case CheckState accepts any name.
    return PlanState(facts, store, "Yes");
  }
  if (facts.type == kRadio) {
    if (!value) return PlanState(facts, store, "Off");
    throw Failure{"a radio button field set true would not say which button is on: set the state's name (" +
                  Which(facts) + ")"};
  }
  throw Failure{std::string("only check boxes and radio button fields take true or false; ") + Which(facts) +
                " is a " + TypeName(facts.type)};
}

// Applies a plan without checking it again, so the value must already suit the field. A null
// changed means the caller does not want the tokens of the widgets.
void Store(Field& field, Planned planned, std::vector<std::uint64_t>* changed) {
  Document& doc = *field.doc;
  KeepTrees keep(doc);
  Node& dict = *field.dict;
  if (planned.value)
    PutEntry(dict, "V", std::move(planned.value));
  else
    EraseEntry(dict, "V");
  const FieldType type = field.Type();
  if (type == kChoice) {
    // /I is written for multiple-choice fields, or where the field already has one to keep in
    // step. In other cases it is erased, so that no old selection can contradict the new /V.
    const bool keep_indices = planned.set_indices && !planned.indices.empty() &&
                              ((field.Flags() & kMultiSelect) || Entry(dict, "I"));
    if (keep_indices) {
      auto indices = NewNode(doc, NodeType::Array);
      for (long long i : planned.indices) InsertItem(*indices, indices->items.size(), NewNumber(doc, double(i), true));
      PutEntry(dict, "I", std::move(indices));
    } else {
      EraseEntry(dict, "I");
    }
  }
  const std::vector<Node*> widgets = field.Widgets();
  if (planned.buttons) {
    for (Node* widget : widgets) {
      const std::vector<std::string> states = StatesOf(*widget);
      // Each widget is judged by its own states. For a radio field whose widgets declare A and B,
      // planning B sets the first to Off and the second to B. A widget that declares no states
      // takes the planned name as it is.
      const bool has = planned.state != "Off" &&
                       (states.empty() || std::find(states.begin(), states.end(), planned.state) != states.end());
      const std::string state = has ? planned.state : "Off";
      // /AS is left untouched when it already names the right state.
      if (NameOf(Entry(*widget, "AS")) != state) PutEntry(*widget, "AS", nav::NameNode(doc, state));
    }
  }
  // The widgets drawn again at once; a widget the core cannot draw (a
  // damaged font, say) is left to viewers.
  try {
    // Comes after /V and /AS are in place, so the drawing sees the new value.
    widgets::DrawField(field);
  } catch (const Failure&) {
    // The value stays stored when drawing fails. NeedAppearances asks viewers to build the
    // appearances themselves, and a document without a form dictionary simply goes without the
    // flag.
    if (Node* form = AcroForm(doc)) {
      auto flag = NewNode(doc, NodeType::Bool);
      flag->boolean = true;
      PutEntry(*form, "NeedAppearances", std::move(flag));
    }
  }
  // The widgets are reported whether or not their /AS changed, and also when drawing them failed.
  if (changed)
    for (Node* widget : widgets) changed->push_back(token::From(Publish(*widget)));
}

// ---- Actions ----

void RunResetForm(Node& action) {
  Document& doc = DocumentOfNode(action);
  Tree& tree = FormTree(doc);
  long long flags = 0;
  WholeNumber(Entry(action, "Flags"), 0, 4294967295.0, flags);
  // The lowest bit of /Flags turns the list round: the fields named in it are then the ones left
  // alone.
  const bool exclude = flags & 1;
  Node* list = ArrayEntry(action, "Fields");
  std::vector<bool> named(tree.entries.size(), false);
  // A field's subtree is a contiguous run of entries that begins with the field itself, and end is
  // one past its last. An entry 3 with end 6 marks 3, 4 and 5, so naming a parent covers its
  // descendants.
  auto name_subtree = [&](std::uint32_t entry) {
    for (std::uint32_t i = entry; i < tree.entries[entry].end; ++i) named[i] = true;
  };
  if (list) {
    for (auto& item : list->items) {
      Node& target = Visible(*item);
      if (target.type == NodeType::String) {
        for (std::uint32_t entry : tree.FindAll(TextOfString(target))) name_subtree(entry);
      } else if (target.type == NodeType::Dict) {
        // A dictionary may be a field or just one of its widgets; a widget stands for the whole
        // field it belongs to. Targets found in neither map are ignored.
        if (auto found = tree.fields.find(&target); found != tree.fields.end())
          name_subtree(found->second);
        else if (auto widget = tree.widget_of.find(&target); widget != tree.widget_of.end())
          name_subtree(widget->second);
      }
    }
  }
  std::vector<std::uint32_t> reset;
  for (std::uint32_t entry : tree.terminals) {
    // Without a /Fields array every terminal field is reset and the flag has no say. An empty
    // array differs: it resets nothing, or everything when the flag is set.
    const bool take = !list ? true : exclude ? !named[entry] : named[entry];
    if (take) reset.push_back(entry);
  }
  // The tree and its entry numbers are used again after each Store, so storing a value must not
  // renumber or rebuild the tree.
  for (std::uint32_t entry : reset) {
    Field field = FieldAt(doc, tree, entry);
    const FieldType type = field.Type();
    if (type == kButton || type == kSignature || type == kNoType) continue;
    Planned planned;
    planned.buttons = type == kCheck || type == kRadio;
    planned.state = "Off";
    // With no default, inherited ones included, the plan has no value and Store erases /V. Buttons
    // go to Off unless the default is a name. No indices are planned, so a choice field loses its
    // /I.
    if (Node* dv = field.Inherited("DV")) {
      planned.value = ValueFor(doc, *dv);
      if (planned.buttons && dv->type == NodeType::Name) planned.state = dv->bytes;
    }
    Store(field, std::move(planned), nullptr);
  }
}

// Collects the widgets that a target stands for. The target must already be resolved, since only
// strings and dictionaries are recognised; others give an empty list.
std::vector<Node*> HideTargets(Node& action, Node& target) {
  std::vector<Node*> found;
  auto* doc = dynamic_cast<Document*>(action.store);
  if (!doc) return found;
  Tree& tree = FormTree(*doc);
  auto subtree = [&](std::uint32_t entry) {
    for (std::uint32_t i = entry; i < tree.entries[entry].end; ++i) {
      const TreeEntry& e = tree.entries[i];
      // Widgets of one entry lie side by side in tree.widgets, so first_widget and widget_count
      // are enough to find them.
      for (std::uint32_t w = 0; w < e.widget_count; ++w) found.push_back(tree.widgets[e.first_widget + w]);
    }
  };
  if (target.type == NodeType::String) {
    for (std::uint32_t entry : tree.FindAll(TextOfString(target))) subtree(entry);
  } else if (target.type == NodeType::Dict) {
    if (auto field = tree.fields.find(&target); field != tree.fields.end())
      subtree(field->second);
    else
      found.push_back(&target);
  }
  return found;
}

}  // namespace qvx::fields
