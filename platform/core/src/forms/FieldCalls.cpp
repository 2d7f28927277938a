// The QVX_Field calls of QVX_forms.h: fields behind their two words, their
// types, names, flags, values and defaults, renaming, the default
// appearance read into a graphics state, and the view changes a value
// change leaves.
#include <algorithm>
#include <cmath>

#include "Content.h"
#include "Dates.h"
#include "DocViews.h"
#include "FieldModel.h"
#include "Widgets.h"
#include "Navigation.h"
#include "Pages.h"
#include "ContentReader.h"
#include "Security.h"
#include "Strings.h"

namespace qvx::fields {
namespace {

template <class T>
T& Out(T* result) {
  return Required(result, "null result pointer");
}

// The resource a test field's release word holds.
struct FieldResource final : Object {};

// What a view-change collection lists: the widgets to draw again.
struct ViewChanges final : Object {
  // Tokens and not node pointers, so that a widget deleted after the change can be recognised as
  // gone when the list is read.
  std::vector<std::uint64_t> widgets;
};

// Null and stale handles get different messages; Resolve checks the kind, so a handle of another
// kind is not taken for a collection.
ViewChanges& ChangesOf(QVX_ViewChangeCollection collection) {
  if (collection == nullptr) throw Failure{"null view-change collection"};
  auto* found = Resolve<ViewChanges>(collection, Kind::ViewChangeCollection);
  if (!found) throw Failure{"invalid view-change collection handle (released, or never made)"};
  return *found;
}

// The registry owns the collection from here, and the caller ends it with
// QVX_ViewChangeCollectionDestroy.
QVX_ViewChangeCollection NewChanges(std::vector<std::uint64_t> widgets) {
  auto changes = std::make_unique<ViewChanges>();
  changes->widgets = std::move(widgets);
  return token::To<QVX_ViewChangeCollection>(Registry::Instance().Add(Kind::ViewChangeCollection, std::move(changes)));
}

// The object is empty on purpose: what counts is that its token is registered, which lets a second
// release be noticed.
void* NewResource() {
  return token::To<void*>(Registry::Instance().Add(Kind::FieldResource, std::make_unique<FieldResource>()));
}

QVX_UString Text(const std::u16string& text) { return NewString(text); }

QVX_Obj ObjOrNull(Node* node) { return node ? Publish(*node) : nullptr; }

// Sets a value and hands out the view changes.
template <class Plan>
void SetValue(const QVX_Field* handle, QVX_ViewChangeCollection* result, Plan&& plan) {
  // The result pointer is bound before any work, so a null one fails before the value is stored.
  // Then `plan` decides what to write and Store writes it, so a value the planner refuses has
  // changed nothing. The three setters differ only in the planner they pass.
  QVX_ViewChangeCollection& out = Out(result);
  Field field = ResolveField(handle);
  Planned planned = plan(FactsOf(field), *field.doc);
  std::vector<std::uint64_t> widgets;
  Store(field, std::move(planned), &widgets);
  out = NewChanges(std::move(widgets));
}

// The inheritable entries (those a field reads from its ancestors).
constexpr const char* kInheritable[] = {"FT", "Ff", "V", "DV", "MaxLen", "DA", "Q", "DR"};

// Moves a field to the place its new dotted name gives. The simple cases rewrite /T alone;
// otherwise the refusals come first, then inherited entries are copied down, the field changes
// lists, and emptied ancestors are removed. The order matters, because each later step relies on
// the old place having been read already.
void Rename(Field& field, const std::u16string& new_name) {
  if (field.entry == kNone)
    throw Failure{"the field is not in the document's form (its /AcroForm /Fields does not reach it)"};
  const std::vector<std::u16string> parts = SplitName(new_name);
  std::u16string full;
  for (const std::u16string& part : parts) full += (full.empty() ? u"" : u".") + part;
  Tree& tree = *field.tree;
  const std::u16string old_name = tree.FullName(field.entry);
  // The same name again is no conflict with itself, so this test has to stand before the lookup
  // below.
  if (full == old_name) return;
  if (tree.Find(full) != kNone) throw Failure{"a field named \"" + ToUtf8(full) + "\" exists already"};
  Document& doc = *field.doc;
  Node& dict = *field.dict;
  // A copy, so that the old parent and the end of the field's range stay known while the form is
  // rearranged.
  const TreeEntry entry = tree.entries[field.entry];
  // Where it goes: the parent its new name gives (checked before anything changes).
  std::u16string target_prefix;
  // Joins all parts but the last: "a.b.c" gives "a.b", and a one-part name gives an empty prefix.
  for (std::size_t k = 0; k + 1 < parts.size(); ++k) target_prefix += (k ? u"." : u"") + parts[k];
  const std::uint32_t target = parts.size() == 1 ? kNone : tree.Find(target_prefix);
  if (parts.size() > 1 && target == entry.parent) {
    PutEntry(dict, "T", TextString(doc, parts.back()));
    return;
  }
  // A root field given a one-part name stays in /Fields, so a new /T is the whole change.
  if (parts.size() == 1 && entry.parent == kNone) {
    PutEntry(dict, "T", TextString(doc, parts.back()));
    return;
  }
  // Checks first: a terminal ancestor or one inside the field itself refuses.
  {
    std::u16string prefix;
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
      prefix += (k ? u"." : u"") + parts[k];
      const std::uint32_t found = tree.Find(prefix);
      if (found == kNone) break;
      // A field's descendants follow it in `entries` up to `end`. With entry 3 and end 6, indexes
      // 3, 4 and 5 are the field and what lies below it; moving there would cut the branch off
      // from the form. Renaming "a" to "a.b" is refused here.
      if (found >= field.entry && found < entry.end) throw Failure{"a field cannot move below itself or its own kids"};
      const TreeEntry& e = tree.entries[found];
      // Each ancestor that exists already is tested, not just the nearest. A field with widgets or
      // its own /FT is terminal, and its /Kids could not take fields as well.
      if (e.widget_count || Entry(*e.dict, "FT"))
        throw Failure{"the field \"" + ToUtf8(prefix) +
                      "\" is a terminal field (it has a type or widgets); it cannot hold fields"};
    }
  }
  // Number 0 marks a direct object. It cannot be referred to, so it can be moved into /Fields as a
  // whole but not become a kid of another parent.
  if (dict.number == 0 && parts.size() > 1)
    throw Failure{"a field held directly in its parent cannot become a kid elsewhere (kids are indirect objects)"};
  // What it read from its old ancestors, onto itself.
  const std::vector<Node*> ancestors = field.Ancestors();
  // An entry of its own always wins; otherwise the first ancestor holding the key supplies it. A
  // field that got /FT /Tx from its old parent thus carries /FT /Tx itself, and its type survives
  // the move.
  for (const char* key : kInheritable) {
    if (Entry(dict, key)) continue;
    for (Node* up : ancestors)
      if (Node* value = Entry(*up, key)) {
        PutEntry(dict, key, ValueFor(doc, *value));
        break;
      }
  }
  // Out of its old place (the parent's /Kids, or /Fields) and into its new
  // one; a field held directly moves as it is.
  Node* old_parent = entry.parent == kNone ? nullptr : tree.entries[entry.parent].dict;
  // Looks a list up without making it, so an old place that is missing shows as null. The new
  // place uses ArrayPut instead.
  auto list_of = [&](Node* parent) -> Node* {
    if (parent) return ArrayEntry(*parent, "Kids");
    Node* form = AcroForm(doc);
    return form ? ArrayEntry(*form, "Fields") : nullptr;
  };
  Node* old_list = list_of(old_parent);
  std::unique_ptr<Node> direct;
  // A direct field exists nowhere but in its list, so the node itself is lifted out here and put
  // into the new list below.
  if (old_list && dict.number == 0) TakeOut(*old_list, dict, &direct);
  // Gives the dictionary the field goes under, or null for a field at the root. The field's own
  // index range is passed along with the tree.
  Node* parent = PlaceAncestors(doc, tree, parts, field.entry, entry.end);
  Node& list = parent ? ArrayPut(*parent, "Kids") : ArrayPut(RequiredAcroForm(doc), "Fields");
  if (direct) {
    InsertItem(list, list.items.size(), std::move(direct));
  } else {
    // An indirect field is listed through a reference, so it can be added to the new list first
    // and taken out of the old one after.
    Append(list, dict);
    if (old_list) TakeOut(*old_list, dict, nullptr);
  }
  // /Parent has to agree with the list that now holds the field; a root field has none, so an old
  // one is erased.
  if (parent)
    PutEntry(dict, "Parent", nav::ReferenceTo(*parent));
  else
    EraseEntry(dict, "Parent");
  PutEntry(dict, "T", TextString(doc, parts.back()));
  // Old ancestors left holding nothing go too.
  for (Node* up = old_parent; up;) {
    Node* kids = ArrayEntry(*up, "Kids");
    if ((kids && !kids->items.empty()) || Entry(*up, "FT") || Entry(*up, "V") || IsName(Entry(*up, "Subtype"), "Widget"))
      break;
    // The next ancestor is looked up while `up` is still in its list, since after TakeOut its
    // place can no longer be asked for.
    const std::uint32_t above = tree.entries[tree.fields.at(up)].parent;
    Node* above_dict = above == kNone ? nullptr : tree.entries[above].dict;
    Node* above_list = list_of(above_dict);
    if (!above_list || !TakeOut(*above_list, *up, nullptr)) break;
    up = above_dict;
  }
}

// The default appearance read into a new graphics state the document owns.
QVX_GState DefaultAppearance(Field& field) {
  // Both entries may come from ancestors. A /DA that is missing or no string counts as empty, and
  // a /DR that is no dictionary is ignored, so damaged entries lead to a default state instead of
  // a failure.
  Node* da = field.Inherited("DA");
  Node* resources = field.Inherited("DR");
  if (resources && resources->type != NodeType::Dict) resources = nullptr;
  std::string operators = da && da->type == NodeType::String ? da->bytes : std::string();
  // Read by the content reader: the state a text object would begin with.
  ObjectStore scratch;
  Node& content = scratch.AddRoot(NewNode(scratch, NodeType::Stream));
  // The empty text object makes the reader report a TextBegin once it has been through the /DA
  // operators: "0 g" becomes "0 g", a line break, "BT ET". The line break keeps the last operator
  // apart from BT.
  content.bytes = operators + "\nBT ET";
  auto state = std::make_shared<content::GraphicsState>();
  {
    content::ContentReader reader;
    reader.Begin(&content, resources, nullptr, nullptr);
    for (QVX_Element element = reader.Next(); element; element = reader.Next()) {
      content::Element& read = content::ElementOf(element);
      // The state is copied, because the element read belongs to the reader, which ends with this
      // block. If no text object is reported, `state` keeps its initial values.
      if (read.type == content::ElementType::TextBegin) {
        *state = *read.state;
        break;
      }
    }
  }
  // A graphics state handle is a view onto an element, so an element of type Null is made just to
  // carry the copied state.
  auto element = std::make_unique<content::Element>();
  content::Element* raw = element.get();
  raw->type = content::ElementType::Null;
  raw->state = std::move(state);
  raw->own_state = true;
  // The registry takes ownership, and `raw` goes on pointing to the same element, which the lines
  // below still fill in.
  raw->token = Registry::Instance().Add(Kind::Element, std::move(element));
  // Listing the token among the document's views ties the element to the document, so the caller
  // has nothing to release.
  field.doc->views.push_back(raw->token);
  raw->gstate = Registry::Instance().Intern(Kind::GState, raw, 0, [&] {
    auto view = std::make_unique<content::GStateView>();
    // The view keeps the element's token and not its address, so it is found through the registry.
    view->element = raw->token;
    return view;
  });
  return token::To<QVX_GState>(raw->gstate);
}

// The bytes a signature's /Contents keeps for it: room for a CMS signature
// with its certificate chain.
constexpr std::size_t kSignatureRoom = 16384;

// A signature field's new value: a signature dictionary that the next save
// of the document signs through the handler (the writer fills /ByteRange
// and /Contents once the file is written).
Node& SignatureValue(Field& field, QVX_SignatureHandlerId id) {
  Document& doc = *field.doc;
  const std::string filter = SignatureHandlerName(doc, id);
  // Refused before the dictionary is made, so a handler without a name leaves no stray object in
  // the document.
  if (filter.empty()) throw Failure{"the signature handler has no name (a signature's /Filter)"};
  KeepTrees keep(doc);
  // It has to be an indirect object: /V refers to it, and its object number is the key under which
  // the handler waits for the save.
  Node& sig = doc.AddIndirect(NewNode(doc, NodeType::Dict));
  PutEntry(sig, "Type", nav::NameNode(doc, "Sig"));
  PutEntry(sig, "Filter", nav::NameNode(doc, filter));
  PutEntry(sig, "SubFilter", nav::NameNode(doc, "adbe.pkcs7.detached"));
  auto ranges = NewNode(doc, NodeType::Array);
  // Four placeholders of ten digits each, so that the real offsets and lengths can be written over
  // them without moving the bytes that follow.
  for (int i = 0; i < 4; ++i) InsertItem(*ranges, ranges->items.size(), NewNumber(doc, 9999999999.0, true));
  PutEntry(sig, "ByteRange", std::move(ranges));
  // Zero bytes hold the room until the signature is there; a signature larger than kSignatureRoom
  // would not fit.
  PutEntry(sig, "Contents", NewBytes(doc, NodeType::String, std::string(kSignatureRoom, '\0')));
  QVX_date now{};
  QVX_DateSetCurrentTime(&now);
  PutEntry(sig, "M", NewBytes(doc, NodeType::String, FormatDate(now)));
  // A dictionary it had waiting for a signature waits no more.
  if (Node* old = Entry(*field.dict, "V"); old && old->number) doc.security->pending_signatures.erase(old->number);
  // Replaced after the old /V was read above, since the old object's number is needed to drop its
  // pending entry.
  PutEntry(*field.dict, "V", nav::ReferenceTo(sig));
  // 3 is the sum of the two /SigFlags bits of PDF: signatures exist (1), and the file is to be
  // changed by appending only (2).
  if (Node* form = AcroForm(doc)) PutEntry(*form, "SigFlags", NewNumber(doc, 3, true));
  // Entered last, when the dictionary is complete and in place, so a failure on the way leaves no
  // pending signature behind.
  doc.security->pending_signatures[sig.number] = id;
  return sig;
}

}  // namespace
}  // namespace qvx::fields

using namespace qvx;
using namespace qvx::fields;

extern "C" {

QVX_exception_ QVX_FieldCreate(QVX_Obj field_dict, QVX_Field* result) {
  return Call(__func__, {}, [&] {
    QVX_Field& out = Out(result);
    if (field_dict == nullptr) throw Failure{"null object"};
    Node& dict = Visible(NodeOf(field_dict));
    if (dict.type != NodeType::Dict) throw Failure{"the object is no field dictionary"};
    Field field = FieldOfDict(dict);
    // The view is of the dictionary FieldOfDict settles on, not of the one given. With a null
    // release word, QVX_FieldDestroy has nothing to do for this field.
    out.field = token::To<void*>(FieldView(*field.dict));
    out.release = nullptr;
  });
}

QVX_exception_ QVX_FieldAssign(QVX_Field* left, const QVX_Field* right) {
  return Call(__func__, {}, [&] {
    QVX_Field& target = Required(left, "null field");
    const QVX_Field& source = Required(right, "null field");
    // Both words of the source are checked before the target changes, so a failed assignment
    // leaves the target whole. An empty source is allowed.
    if (source.field) nav::Viewed(token::From(source.field), Kind::Field, "field");
    if (source.release && !Registry::Instance().Find(token::From(source.release), Kind::FieldResource))
      throw Failure{"the source field's resource was released already"};
    // Without this a field assigned to itself would release the very resource it is meant to keep.
    if (&target == &source) return;
    // Each structure owns a resource of its own, so the two can be destroyed separately. The new
    // one is made before the old one is released: if making it fails, the target still has what it
    // had.
    void* own = source.release ? NewResource() : nullptr;
    if (target.release) Registry::Instance().Release(token::From(target.release), Kind::FieldResource);
    target.field = source.field;
    target.release = own;
  });
}

QVX_exception_ QVX_FieldDestroy(QVX_Field* field) {
  return Call(__func__, {}, [&] {
    QVX_Field& f = Required(field, "null field");
    if (!f.release) return;
    if (!Registry::Instance().Release(token::From(f.release), Kind::FieldResource))
      throw Failure{"the field's resource was released already"};
    // Clearing the word makes a second destroy of this structure harmless. A bytewise copy still
    // carries the old token, and destroying that copy fails above.
    f.release = nullptr;
  });
}

QVX_exception_ QVX_FieldIsValid(const QVX_Field* field, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    // Set first, so the answer is 0 both for an empty field and when ResolveField throws. A dead
    // field word is thus reported as a failure, not as a plain "not valid".
    out = 0;
    if (Required(field, "null field").field == nullptr) return;
    ResolveField(field);
    out = 1;
  });
}

QVX_exception_ QVX_FieldGetType(const QVX_Field* field, int* result) {
  return Call(__func__, {}, [&] { Out(result) = ResolveField(field).Type(); });
}

QVX_exception_ QVX_FieldGetValue(const QVX_Field* field, QVX_Obj* result) {
  return Call(__func__, {}, [&] { Out(result) = ObjOrNull(ResolveField(field).Inherited("V")); });
}

QVX_exception_ QVX_FieldGetValueAsString(const QVX_Field* field, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = Text(ValueText(ResolveField(field).Inherited("V")));
  });
}

QVX_exception_ QVX_FieldGetValueAsBool(const QVX_Field* field, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    Node* value = ResolveField(field).Inherited("V");
    // True for a name other than /Off and for the boolean true; the rest is false, so /Yes gives
    // 1, while the string (Yes) and a missing value give 0.
    out = value && ((value->type == NodeType::Name && value->bytes != "Off") ||
                    (value->type == NodeType::Bool && value->boolean))
              ? 1
              : 0;
  });
}

QVX_exception_ QVX_FieldSetValue(const QVX_Field* field, QVX_Obj value, QVX_ViewChangeCollection* result) {
  return Call(__func__, {}, [&] {
    if (value == nullptr) throw Failure{"null object"};
    Node& given = NodeOf(value);
    // The lambda holds `given` by reference, which is enough because SetValue runs the planner
    // before it returns.
    SetValue(field, result, [&](const Facts& facts, Document& doc) { return PlanObject(facts, doc, given); });
  });
}

QVX_exception_ QVX_FieldSetValueAsString(const QVX_Field* field, QVX_UString value, QVX_ViewChangeCollection* result) {
  return Call(__func__, {}, [&] {
    const std::u16string text = StringUnits(value);
    SetValue(field, result, [&](const Facts& facts, Document& doc) { return PlanText(facts, doc, text); });
  });
}

QVX_exception_ QVX_FieldSetValueAsBool(const QVX_Field* field, QVX_Bool value, QVX_ViewChangeCollection* result) {
  return Call(__func__, {}, [&] {
    // Any value other than 0 counts as true.
    SetValue(field, result, [&](const Facts& facts, Document& doc) { return PlanBool(facts, doc, value != 0); });
  });
}

QVX_exception_ QVX_FieldGetTriggerAction(const QVX_Field* field, int event, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    static const char* const kKeys[] = {"K", "F", "V", "C"};
    if (event < 13 || event > 16)
      throw Failure{"trigger event " + std::to_string(event) + " is no field event (they are 13 to 16)"};
    Field f = ResolveField(field);
    Node* actions = SubDict(*f.dict, "AA");
    // Events 13 to 16 pick the keys in order: 13 gives /K, 14 /F, 15 /V and 16 /C. The range test
    // above is what keeps the index inside the table. The actions are read from the field's own
    // /AA, not from an ancestor's.
    out = ObjOrNull(actions ? Entry(*actions, kKeys[event - 13]) : nullptr);
  });
}

QVX_exception_ QVX_FieldRefreshAppearance(const QVX_Field* field) {
  return Call(__func__, {}, [&] {
    Field f = ResolveField(field);
    // Drawing changes widgets and not the shape of the form, so the field tree is kept; the guard
    // has to be there before DrawField starts.
    KeepTrees keep(*f.doc);
    widgets::DrawField(f);
  });
}

QVX_exception_ QVX_FieldEraseAppearance(const QVX_Field* field) {
  return Call(__func__, {}, [&] {
    Field f = ResolveField(field);
    KeepTrees keep(*f.doc);
    // A field can have several widgets, and each has its own /AP, so all of them lose it.
    for (Node* widget : f.Widgets()) EraseEntry(*widget, "AP");
  });
}

QVX_exception_ QVX_FieldGetDefaultValue(const QVX_Field* field, QVX_Obj* result) {
  return Call(__func__, {}, [&] { Out(result) = ObjOrNull(ResolveField(field).Inherited("DV")); });
}

QVX_exception_ QVX_FieldGetDefaultValueAsString(const QVX_Field* field, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = Text(ValueText(ResolveField(field).Inherited("DV")));
  });
}

QVX_exception_ QVX_FieldGetName(const QVX_Field* field, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = Text(ResolveField(field).FullName());
  });
}

QVX_exception_ QVX_FieldGetPartialName(const QVX_Field* field, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = Text(PartialName(*ResolveField(field).dict));
  });
}

QVX_exception_ QVX_FieldRename(const QVX_Field* field, QVX_UString new_name) {
  return Call(__func__, {}, [&] {
    const std::u16string name = StringUnits(new_name);
    Field f = ResolveField(field);
    Rename(f, name);
  });
}

QVX_exception_ QVX_FieldIsAnnot(const QVX_Field* field, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    out = IsName(Entry(*ResolveField(field).dict, "Subtype"), "Widget") ? 1 : 0;
  });
}

// Turns the public flag number into the bit position used in /Ff. The range test guards the table
// lookup, so both flag calls go through here before they touch the field.
static int FlagBit(int flag) {
  if (flag < 0 || flag > 18) throw Failure{"flag " + std::to_string(flag) + " is no field flag (they are 0 to 18)"};
  return kFlagBits[flag];
}

QVX_exception_ QVX_FieldGetFlag(const QVX_Field* field, int flag, QVX_Bool* result) {
  return Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const int bit = FlagBit(flag);
    out = ResolveField(field).Flags() & Bit(bit) ? 1 : 0;
  });
}

QVX_exception_ QVX_FieldSetFlag(const QVX_Field* field, int flag, QVX_Bool value) {
  return Call(__func__, {}, [&] {
    const int bit = FlagBit(flag);
    Field f = ResolveField(field);
    // Starts from the flags in force, so that setting one flag leaves the others as they were once
    // the field has its own /Ff.
    const std::uint32_t flags = value ? (f.Flags() | Bit(bit)) : (f.Flags() & ~Bit(bit));
    long long own = -1;
    // Compares with the field's own /Ff and writes nothing if it would stay the same. The upper
    // limit is the largest 32-bit value, so the cast loses nothing. A field without its own /Ff is
    // still written, even when the flags in force are already right.
    if (WholeNumber(Entry(*f.dict, "Ff"), 0, 4294967295.0, own) && static_cast<std::uint32_t>(own) == flags) return;
    // The push-button and radio bits decide a button's type: the tree's
    // reading of its widgets stays as it is.
    KeepTrees keep(*f.doc);
    PutEntry(*f.dict, "Ff", NewNumber(*f.doc, flags, true));
  });
}

QVX_exception_ QVX_FieldGetJustification(const QVX_Field* field, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Out(result);
    long long q = 0;
    // A /Q that is missing, no whole number or outside 0 to 2 reads as 0, left-justified.
    out = WholeNumber(ResolveField(field).Inherited("Q"), 0, 2, q) ? static_cast<int>(q) : 0;
  });
}

QVX_exception_ QVX_FieldSetJustification(const QVX_Field* field, int justification) {
  return Call(__func__, {}, [&] {
    if (justification < 0 || justification > 2)
      throw Failure{"justification " + std::to_string(justification) + " is none of 0 (left), 1 (centred), 2 (right)"};
    Field f = ResolveField(field);
    KeepTrees keep(*f.doc);
    PutEntry(*f.dict, "Q", NewNumber(*f.doc, justification, true));
  });
}

QVX_exception_ QVX_FieldSetMaxLen(const QVX_Field* field, int max_len) {
  return Call(__func__, {}, [&] {
    Field f = ResolveField(field);
    KeepTrees keep(*f.doc);
    // A negative length removes the field's own /MaxLen. One held by an ancestor then applies
    // again, and QVX_FieldGetMaxLen reports it.
    if (max_len < 0)
      EraseEntry(*f.dict, "MaxLen");
    else
      PutEntry(*f.dict, "MaxLen", NewNumber(*f.doc, max_len, true));
  });
}

QVX_exception_ QVX_FieldGetMaxLen(const QVX_Field* field, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Out(result);
    long long n = -1;
    // -1 stands for no limit, which keeps it apart from a limit of 0. The upper bound is the
    // largest int, so the cast cannot overflow.
    out = WholeNumber(ResolveField(field).Inherited("MaxLen"), 0, 2147483647.0, n) ? static_cast<int>(n) : -1;
  });
}

QVX_exception_ QVX_FieldGetOptCount(const QVX_Field* field, int* result) {
  return Call(__func__, {}, [&] {
    int& out = Out(result);
    // /Opt is read from the field's own dictionary, not from its ancestors; QVX_FieldGetOpt does
    // the same, so count and index fit together.
    Node* options = ArrayEntry(*ResolveField(field).dict, "Opt");
    out = options ? static_cast<int>(std::min<std::size_t>(options->items.size(), 2147483647)) : 0;
  });
}

QVX_exception_ QVX_FieldGetOpt(const QVX_Field* field, int index, QVX_UString* result) {
  return Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    Node* options = ArrayEntry(*ResolveField(field).dict, "Opt");
    const std::size_t count = options ? options->items.size() : 0;
    // The sign is tested before the cast, which would turn a negative index into a huge one. With
    // no /Opt the count is 0 and each index is refused.
    if (index < 0 || static_cast<std::size_t>(index) >= count)
      throw Failure{"option " + std::to_string(index) + " is outside the field's " + std::to_string(count) +
                    " options"};
    Node& option = Visible(*options->items[static_cast<std::size_t>(index)]);
    std::u16string text;
    // An option is either a string or a pair of export value and shown text, and the shown text is
    // returned: [(DE) (Germany)] gives "Germany". An option of another form gives an empty string.
    if (option.type == NodeType::String) {
      text = TextOfString(option);
    } else if (option.type == NodeType::Array && option.items.size() >= 2) {
      Node& shown = Visible(*option.items[1]);
      if (shown.type == NodeType::String) text = TextOfString(shown);
    }
    out = Text(text);
  });
}

QVX_exception_ QVX_FieldGetDefaultAppearance(const QVX_Field* field, QVX_GState* result) {
  return Call(__func__, {}, [&] {
    QVX_GState& out = Out(result);
    Field f = ResolveField(field);
    out = DefaultAppearance(f);
  });
}

QVX_exception_ QVX_FieldGetUpdateRect(const QVX_Field* field, QVX_rect* result) {
  return Call(__func__, {}, [&] {
    QVX_rect& out = Out(result);
    Field f = ResolveField(field);
    bool any = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    for (Node* widget : f.Widgets()) {
      Node* rect = ArrayEntry(*widget, "Rect");
      double v[4];
      if (!rect || rect->items.size() != 4) continue;
      bool numbers = true;
      for (int i = 0; i < 4; ++i) {
        Node& item = Visible(*rect->items[static_cast<std::size_t>(i)]);
        // Once one item fails, `numbers` stays false and the whole rectangle is skipped below, so
        // a damaged widget does not distort the result.
        numbers = numbers && item.type == NodeType::Number && std::isfinite(item.value);
        v[i] = numbers ? item.value : 0;
      }
      if (!numbers) continue;
      // A /Rect may name any two opposite corners, so they are put in order first: [100 50 20 80]
      // becomes 20, 50, 100, 80.
      const double lx = std::min(v[0], v[2]), ly = std::min(v[1], v[3]), hx = std::max(v[0], v[2]),
                   hy = std::max(v[1], v[3]);
      // The first rectangle is taken as it is; a union begun from the zeros above would always
      // reach to the origin.
      if (!any) {
        x1 = lx, y1 = ly, x2 = hx, y2 = hy;
        any = true;
      } else {
        x1 = std::min(x1, lx), y1 = std::min(y1, ly), x2 = std::max(x2, hx), y2 = std::max(y2, hy);
      }
    }
    // With no usable widget rectangle all four values are still 0.
    out.x1 = x1, out.y1 = y1, out.x2 = x2, out.y2 = y2;
    out.mp_rect = nullptr;
  });
}

QVX_exception_ QVX_FieldFindInheritedAttribute(const QVX_Field* field, const char* attrib, QVX_Obj* result) {
  return Call(__func__, {LogText(attrib ? attrib : "")}, [&] {
    QVX_Obj& out = Out(result);
    if (attrib == nullptr) throw Failure{"null attribute name"};
    Field f = ResolveField(field);
    // The field's own entry comes first, then the ancestors in turn until one has the key. Any key
    // is accepted, not just the entries listed in kInheritable.
    Node* found = Entry(*f.dict, attrib);
    if (!found)
      for (Node* up : f.Ancestors())
        if ((found = Entry(*up, attrib))) break;
    out = ObjOrNull(found);
  });
}

QVX_exception_ QVX_FieldGetSDFObj(const QVX_Field* field, QVX_Obj* result) {
  return Call(__func__, {}, [&] { Out(result) = Publish(*ResolveField(field).dict); });
}

QVX_exception_ QVX_FieldUseSignatureHandler(const QVX_Field* field, QVX_SignatureHandlerId id, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    // Checks the pointer on its own, because the assignment at the end evaluates its right side
    // first: a null result would otherwise be noticed only after SignatureValue had changed the
    // document.
    Out(result);
    Field f = ResolveField(field);
    if (f.Type() != kSignature)
      throw Failure{"field \"" + ToUtf8(f.FullName()) + "\" is no signature field (its /FT is not /Sig)"};
    // SignatureValue uses `security` without a test, so a document without it, or without this
    // handler, has to be refused here.
    if (!f.doc->security || !f.doc->security->signature_handlers.count(id))
      throw Failure{"the document has no signature handler " + std::to_string(id)};
    Out(result) = Publish(SignatureValue(f, id));
  });
}

QVX_exception_ QVX_ViewChangeCollectionCreate(QVX_ViewChangeCollection* result) {
  return Call(__func__, {}, [&] { Out(result) = NewChanges({}); });
}

QVX_exception_ QVX_ViewChangeCollectionAssign(QVX_ViewChangeCollection left, QVX_ViewChangeCollection right) {
  return Call(__func__, {}, [&] {
    ViewChanges& target = ChangesOf(left);
    const ViewChanges& source = ChangesOf(right);
    // Copies the list of tokens, so the two collections are independent afterwards and each needs
    // its own destroy.
    if (&target != &source) target.widgets = source.widgets;
  });
}

QVX_exception_ QVX_ViewChangeCollectionDestroy(QVX_ViewChangeCollection collection) {
  return Call(__func__, {}, [&] {
    // Destroying null does nothing; a handle that was released before fails.
    if (collection == nullptr) return;
    if (!Registry::Instance().Release(token::From(collection), Kind::ViewChangeCollection))
      throw Failure{"invalid view-change collection handle (released already, or never made)"};
  });
}

QVX_exception_ QVX_TestFieldHoldingResource(QVX_Obj field_dict, QVX_Field* result) {
  return Call(__func__, {}, [&] {
    QVX_Field& out = Out(result);
    if (field_dict == nullptr) throw Failure{"null object"};
    Node& dict = Visible(NodeOf(field_dict));
    if (dict.type != NodeType::Dict) throw Failure{"the object is no field dictionary"};
    out.field = token::To<void*>(FieldView(*FieldOfDict(dict).dict));
    // Differs from QVX_FieldCreate in the release word: the caller now holds a resource and has to
    // end it with QVX_FieldDestroy.
    out.release = NewResource();
  });
}

QVX_exception_ QVX_TestViewChangeCount(QVX_ViewChangeCollection collection, int* result) {
  return Call(__func__, {}, [&] { Out(result) = static_cast<int>(ChangesOf(collection).widgets.size()); });
}

QVX_exception_ QVX_TestViewChangeWidget(QVX_ViewChangeCollection collection, int index, QVX_Obj* result) {
  return Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    const ViewChanges& changes = ChangesOf(collection);
    if (index < 0 || static_cast<std::size_t>(index) >= changes.widgets.size())
      throw Failure{"index " + std::to_string(index) + " is outside the collection"};
    // The token is resolved at the time of the call, so a widget removed since the value was set
    // gives a failure and not a dangling node.
    Node* widget = content::NodeOfToken(changes.widgets[static_cast<std::size_t>(index)]);
    if (!widget) throw Failure{"the widget is gone"};
    out = Publish(*widget);
  });
}

}  // extern "C"
