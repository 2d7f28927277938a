// The model of interactive forms that the field, FDF and form-exchange calls
// share (QVX_forms.h states the rules callers see): the field trees of a
// document read into an index, fields resolved from their handles, what a
// field inherits, and values checked against a field before they are stored.
#ifndef QVX_CORE_FORMS_FIELDMODEL_H
#define QVX_CORE_FORMS_FIELDMODEL_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Call.h"
#include "Document.h"
#include "Handles.h"
#include "ObjectModel.h"
#include "QVX.h"

namespace qvx::fields {

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Field::Type.
enum FieldType : int { kButton = 0, kCheck, kRadio, kText, kChoice, kSignature, kNoType };

// The PDF bit of each flag index (Field::Flag), counted from 1.
inline constexpr int kFlagBits[] = {1, 2, 3, 17, 16, 15, 26, 13, 14, 21, 23, 24, 25, 26, 18, 19, 20, 22, 27};
inline constexpr std::uint32_t Bit(int pdf_bit) { return std::uint32_t{1} << (pdf_bit - 1); }
inline constexpr std::uint32_t kReadOnly = Bit(1), kNoExport = Bit(3), kMultiline = Bit(13), kRadioBit = Bit(16),
                               kPushButton = Bit(17), kCombo = Bit(18), kEdit = Bit(19), kMultiSelect = Bit(22);

// One field of a tree, in tree order (preorder).
struct TreeEntry {
  Node* dict = nullptr;
  std::uint32_t parent = kNone;  // the entry above it; kNone at the top
  std::uint32_t end = 0;         // past the last entry below it
  std::uint32_t first_widget = 0, widget_count = 0;
  bool terminal = true;
  bool named = false;       // its full name is not empty
  std::uint64_t hash = 0;   // of its full name
};

// A document's field tree: the form's (/AcroForm /Fields, widgets told from
// fields) or an FDF document's (/FDF /Fields, every kid a field).
class Tree {
 public:
  std::vector<TreeEntry> entries;
  std::vector<Node*> widgets;  // grouped by field (TreeEntry::first_widget)
  std::vector<std::uint32_t> terminals;
  std::unordered_map<const Node*, std::uint32_t> fields;     // a field's dictionary: its entry
  std::unordered_map<const Node*, std::uint32_t> widget_of;  // a widget: the entry it belongs to
  std::unordered_multimap<std::uint64_t, std::uint32_t> names;
  std::uint64_t epoch = 0;

  // The tree read from the document (Failure when it is locked).
  void Read(Document& doc, bool fdf);
  std::u16string FullName(std::uint32_t entry) const;
  // The first entry of that full name in tree order; kNone when none has it.
  std::uint32_t Find(std::u16string_view name) const;
  // Every entry of that full name, in tree order.
  std::vector<std::uint32_t> FindAll(std::u16string_view name) const;
  // The first terminal field at or after an entry (for iterators); the
  // count of terminals when there is none.
  std::size_t TerminalFrom(std::uint32_t entry) const;
};

// The document's trees, read again when an object they were read from
// changed since.
Tree& FormTree(Document& doc);
Tree& FdfTree(Document& doc);

// Around an edit of the core's own that leaves the trees as they are
// (values, flags, widget entries): trees that held before still hold after.
class KeepTrees {
 public:
  explicit KeepTrees(Document& doc);
  ~KeepTrees();
  KeepTrees(const KeepTrees&) = delete;
  KeepTrees& operator=(const KeepTrees&) = delete;

 private:
  Document& doc_;
  bool form_ = false, fdf_ = false;
};

// The hash of a full name as Tree keeps it.
std::uint64_t NameHash(std::u16string_view name);

// ---- Fields behind handles ----

// A field as the calls work on it: its dictionary, its document and, when
// the document's tree reaches it, its entry there.
struct Field {
  Node* dict = nullptr;
  Document* doc = nullptr;
  Tree* tree = nullptr;
  std::uint32_t entry = kNone;

  // The ancestors, nearest first: the tree's, or for a dictionary the tree
  // does not reach, its /Parent chain (each dictionary once).
  std::vector<Node*> Ancestors() const;
  // The value of a key on the field or, for the inheritable keys, the
  // nearest ancestor (for /DA /Q /DR then /AcroForm); null when none has it.
  Node* Inherited(std::string_view key) const;
  // The widgets, in order: the field itself when merged, then its widget kids.
  std::vector<Node*> Widgets() const;
  FieldType Type() const;
  std::uint32_t Flags() const;
  std::u16string FullName() const;
};

// The view handle of a field's dictionary (one per dictionary).
std::uint64_t FieldView(Node& dict);
std::uint64_t FdfFieldView(Node& dict);
// The field a structure names. Failure "null field" (no structure), "the
// field is empty", or, for a view gone with its dictionary or document, an
// invalid-handle message.
Field ResolveField(const QVX_Field* field);
// The field of a dictionary of a form: a widget kid gives its field.
Field FieldOfDict(Node& dict);
// The entry's field.
Field FieldAt(Document& doc, Tree& tree, std::uint32_t entry);
// The ancestors a dotted name (its parts) needs below the deepest one the
// tree has, made as non-terminal fields; gives the dictionary a field of
// that name goes into (null: the top of /Fields). Failure when that
// deepest one is a terminal field (a type or widgets of its own) or lies
// in the entries [exclude_from, exclude_to) (a field moving below itself).
Node* PlaceAncestors(Document& doc, Tree& tree, const std::vector<std::u16string>& parts,
                     std::uint32_t exclude_from = kNone, std::uint32_t exclude_to = kNone);

// ---- Entries of dictionaries ----

Node* Entry(Node& dict, std::string_view key);
Node* SubDict(Node& dict, std::string_view key);
Node* ArrayEntry(Node& dict, std::string_view key);
std::string NameOf(const Node* value);  // a name's bytes, "" for another kind
bool IsName(const Node* value, std::string_view name);
// A whole number in [low, high], else false.
bool WholeNumber(const Node* value, double low, double high, long long& out);
// A dictionary's /T as text ("" without a string there).
std::u16string PartialName(Node& dict);
// The catalog's /AcroForm when it is a dictionary.
Node* AcroForm(Document& doc);
// The same, made with /Fields, /DA "/Helv 0 Tf 0 g" and Helvetica and
// ZapfDingbats in /DR when missing.
Node& RequiredAcroForm(Document& doc);
// The top node of an object's indirect object (its number: 0 for one of the
// trailer).
std::uint32_t HolderNumber(const Node& node);
// An array under a key, made empty when missing or of another kind.
Node& ArrayPut(Node& dict, std::string_view key);
// Appends a reference to an indirect node (a copy of a direct one) to an array.
void Append(Node& array, Node& value);
// Takes the item that stands for `dict` out of an array; false when none
// does. With `direct`, a dictionary held directly in the array is handed
// out there instead of going with its item.
bool TakeOut(Node& array, Node& dict, std::unique_ptr<Node>* direct = nullptr);

// ---- Texts ----

std::u16string FromUtf8(std::string_view bytes);
std::string ToUtf8(std::u16string_view units);
std::u16string TextOfString(const Node& string);
// A value as GetValueAsString reads it.
std::u16string ValueText(const Node* value);
// The parts of a dotted full name; Failure for an empty name or part.
std::vector<std::u16string> SplitName(std::u16string_view name);
// A number as PDF writes it.
std::string NumberText(double value);

// ---- Values ----

// What a value must fit: the field's facts (for a field not made yet, the
// facts its type gives).
struct Facts {
  FieldType type = kNoType;
  std::uint32_t flags = 0;
  long long max_len = -1;
  Node* options = nullptr;    // /Opt
  std::vector<Node*> widgets;
  std::u16string name;        // for messages
};
Facts FactsOf(const Field& field);

// A checked value, ready to be stored: the value (null: remove /V), for
// choices the selected indices (/I) or none, for buttons the state every
// widget takes where it has it.
struct Planned {
  std::unique_ptr<Node> value;
  bool set_indices = false;
  std::vector<long long> indices;
  bool buttons = false;
  std::string state;  // for buttons: the name of the state, "Off" for none
};
// From an object of the store (Failure for a value that does not fit).
Planned PlanObject(const Facts& facts, ObjectStore& store, Node& value);
// From text (a text string, state name, or option).
Planned PlanText(const Facts& facts, ObjectStore& store, const std::u16string& text);
Planned PlanBool(const Facts& facts, ObjectStore& store, bool value);
// From texts, as merges give them: one text as PlanText takes it, several
// for a choice that allows several.
Planned PlanTexts(const Facts& facts, ObjectStore& store, const std::vector<std::u16string>& texts);
// Stores a planned value on the field; the widgets to draw again go to `changed`.
void Store(Field& field, Planned planned, std::vector<std::uint64_t>* changed);
// The states of a widget's normal appearance, Off excluded.
std::vector<std::string> StatesOf(Node& widget);

// ---- Actions (Actions.cpp runs them) ----

// ResetForm: the fields it names back to their default values.
void RunResetForm(Node& action);
// The widgets a hide action's target stands for: a field's name (a text
// string) or dictionary gives the widgets of the fields it names, any other
// dictionary itself.
std::vector<Node*> HideTargets(Node& action, Node& target);

}  // namespace qvx::fields

#endif
