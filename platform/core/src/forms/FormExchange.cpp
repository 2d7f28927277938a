// The form calls of PDF documents (QVX_forms.h): fields found, walked and
// made by name, and form data extracted into FDF documents and merged back.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "Annots.h"
#include "DocViews.h"
#include "FdfModel.h"
#include "FieldModel.h"
#include "Widgets.h"
#include "Iterators.h"
#include "Navigation.h"
#include "Pages.h"
#include "Strings.h"

namespace qvx::fields {
namespace {

// The calls that return something through a pointer bind it with this before doing other work, so
// a null result pointer is refused before a field or an FDF document is made that could not be
// handed back.
template <class T>
T& Out(T* result) {
  return Required(result, "null result pointer");
}

// A null dictionary gives a record of two null pointers, which is how QVX_PDFDocGetField reports a
// name it did not find.
QVX_Field FieldRecord(Node* dict) { return QVX_Field{dict ? token::To<void*>(FieldView(*dict)) : nullptr, nullptr}; }

// The records keep the order of tree.terminals, so a position from TerminalFrom is also an index
// into this vector. Inner fields of the tree are left out.
std::vector<QVX_Field> TerminalRecords(Tree& tree) {
  std::vector<QVX_Field> records;
  records.reserve(tree.terminals.size());
  for (std::uint32_t entry : tree.terminals) records.push_back(FieldRecord(tree.entries[entry].dict));
  return records;
}

// An empty vector's data() may be null, so the address of a static null record stands in for it.
// The count passed is still 0, so that record is not an element of the iteration.
QVX_Iterator Records(const std::vector<QVX_Field>& records, std::size_t position) {
  static const QVX_Field none{nullptr, nullptr};
  return NewRecordIterator(records.empty() ? &none : records.data(), sizeof(QVX_Field), records.size(), position);
}

// Must run before MakeField, which uses the type as an index into its table of /FT names. kNoType
// passes here but is kept away from that table.
void CheckType(int type) {
  if (type < kButton || type > kNoType) throw Failure{"field type " + std::to_string(type) + " is none of 0 to 6"};
}

// What a field of a type not made yet must take.
Facts NewFacts(int type, const std::u16string& name) {
  Facts facts;
  facts.type = static_cast<FieldType>(type);
  // Push buttons, check boxes and radio buttons share one /FT, so the flag bit tells them apart.
  // The planning of a value needs these facts before the field has a dictionary to read them from.
  facts.flags = type == kButton ? kPushButton : type == kRadio ? kRadioBit : 0;
  facts.name = name;
  return facts;
}

// The parts {"a", "b", "c"} give "a.b.c", the form in which the tree is searched and failures are
// worded.
std::u16string Joined(const std::vector<std::u16string>& parts) {
  std::u16string full;
  for (const std::u16string& part : parts) full += (full.empty() ? u"" : u".") + part;
  return full;
}

// Makes the field: its dictionary under the ancestors its name needs.
Node& MakeField(Document& doc, const std::vector<std::u16string>& parts, int type, Planned value, Planned def) {
  Tree& tree = FormTree(doc);
  const std::u16string full = Joined(parts);
  if (tree.Find(full) != kNone) throw Failure{"a field named \"" + ToUtf8(full) + "\" exists already"};
  // Checked before anything is made: PlaceAncestors refuses first.
  Node* parent = PlaceAncestors(doc, tree, parts);
  // The new dictionary is filled first and linked into the form at the end, by the /Kids or
  // /Fields append below.
  Node& dict = doc.AddIndirect(NewNode(doc, NodeType::Dict));
  // Just the last part goes here: for "a.b.c" the field's /T is "c", and "a" and "b" come from the
  // ancestors along /Parent.
  PutEntry(dict, "T", TextString(doc, parts.back()));
  // Indexed by the type number, 0 to 5. The first three entries are all "Btn"; the flags written
  // below separate those kinds. Type 6, kNoType, has no entry, hence the test on the next line.
  static const char* const kTypes[] = {"Btn", "Btn", "Btn", "Tx", "Ch", "Sig"};
  if (type != kNoType) PutEntry(dict, "FT", nav::NameNode(doc, kTypes[type]));
  const std::uint32_t flags = NewFacts(type, full).flags;
  if (flags) PutEntry(dict, "Ff", NewNumber(doc, flags, true));
  // The move empties value.value alone. value.set_indices and value.indices stay readable for the
  // /I array below.
  if (value.value) PutEntry(dict, "V", std::move(value.value));
  if (def.value) PutEntry(dict, "DV", std::move(def.value));
  // /I is written for a choice with several selected options, say indices 1 and 3. With a single
  // selection /V alone tells it.
  if (type == kChoice && value.set_indices && value.indices.size() > 1) {
    auto indices = NewNode(doc, NodeType::Array);
    for (long long i : value.indices) InsertItem(*indices, indices->items.size(), NewNumber(doc, double(i), true));
    PutEntry(dict, "I", std::move(indices));
  }
  // A child field needs both links: /Parent lets names and inherited entries be found upwards,
  // /Kids lets the tree reach it from the top. A field without ancestors is listed in the form's
  // /Fields instead, and gets no /Parent.
  if (parent) {
    PutEntry(dict, "Parent", nav::ReferenceTo(*parent));
    Append(ArrayPut(*parent, "Kids"), dict);
  } else {
    Append(ArrayPut(RequiredAcroForm(doc), "Fields"), dict);
  }
  return dict;
}

// The page (from 0) of each widget: the page whose /Annots lists it, else
// its /P.
std::unordered_map<const Node*, std::size_t> WidgetPages(Document& doc, const std::vector<Node*>& widgets) {
  std::unordered_map<const Node*, std::size_t> pages;
  PageTree& tree = PageTree::Of(doc);
  // A set, so that each annotation of each page is tested once rather than compared with every
  // widget.
  std::unordered_set<const Node*> wanted(widgets.begin(), widgets.end());
  for (std::size_t i = 0; i < tree.Count(); ++i) {
    Node* annots = ArrayEntry(tree.PageAt(i), "Annots");
    if (!annots) continue;
    for (auto& item : annots->items) {
      Node& annot = Visible(*item);
      // emplace keeps the first entry for a key: a widget listed by the pages of index 2 and 5 is
      // recorded on 2.
      if (wanted.count(&annot)) pages.emplace(&annot, i);
    }
  }
  // /P is asked just for widgets that no page lists, so a listing wins over a /P that disagrees. A
  // widget whose /P is missing, or is a page outside the tree, gets no entry, and callers must
  // expect that.
  for (Node* widget : widgets) {
    if (pages.count(widget)) continue;
    if (Node* page = SubDict(*widget, "P")) {
      const long long index = tree.IndexOf(*page);
      if (index >= 0) pages.emplace(widget, static_cast<std::size_t>(index));
    }
  }
  return pages;
}

// Forms-only extraction, of the fields with a widget on one of `pages`
// (from 0) when it is given.
QVX_FDFDoc Extract(Document& doc, int flag, const std::vector<std::uint32_t>* pages) {
  // Refused before the FDF document exists, so nothing has to be released on this path.
  if (flag != 0 && flag != 1 && flag != 2 && flag != 5)
    throw Failure{"extract flag " + std::to_string(flag) + " is none of 0 (fields), 1 (annotations), 2 (both), " +
                  "5 (annotations without links)"};
  Tree& tree = FormTree(doc);
  std::vector<bool> on_pages;
  if (pages) {
    std::unordered_set<std::size_t> wanted;
    // The numbers given count from 1 while WidgetPages counts from 0: page 3 is looked up as index
    // 2.
    for (std::uint32_t page : *pages) wanted.insert(page - 1);
    const std::unordered_map<const Node*, std::size_t> where = WidgetPages(doc, tree.widgets);
    // Indexed by tree entry, like tree.entries, so the loop over terminals below can test its
    // entry number directly.
    on_pages.assign(tree.entries.size(), false);
    for (std::uint32_t i = 0; i < tree.entries.size(); ++i) {
      const TreeEntry& e = tree.entries[i];
      // An entry's widgets are a contiguous run of tree.widgets, from first_widget on for
      // widget_count items. The loop stops at the first one on a wanted page, as one is enough to
      // take the field.
      for (std::uint32_t w = 0; w < e.widget_count && !on_pages[i]; ++w) {
        auto found = where.find(tree.widgets[e.first_widget + w]);
        on_pages[i] = found != where.end() && wanted.count(found->second);
      }
    }
  }
  // From here until the return, this function alone holds the new document's handle, so the catch
  // below has to release it.
  QVX_FDFDoc made = NewFdfDocument();
  try {
    Document& fdf = FdfDocument(made);
    Node& fdf_dict = RequiredFdfDict(fdf);
    // The FDF fields made, by the FDF field above them (null: the top) and
    // their partial names.
    std::map<std::pair<const Node*, std::u16string>, Node*> placed;
    const bool with_fields = flag == 0 || flag == 2;
    for (std::uint32_t entry : tree.terminals) {
      if (!with_fields) break;
      Field field = FieldAt(doc, tree, entry);
      // The value may come from an ancestor. It is then written on the terminal's own FDF field,
      // so the FDF does not depend on inheritance.
      Node* value = field.Inherited("V");
      if (!value || (field.Flags() & kNoExport) || (pages && !on_pages[entry])) continue;
      // Its partial names, from the top.
      std::vector<std::u16string> parts;
      // Climbs from the terminal to the top, so the names arrive last part first and are reversed
      // below. An entry without a partial name, such as a nameless kid, adds no part.
      for (std::uint32_t at = entry; at != kNone; at = tree.entries[at].parent)
        if (std::u16string partial = PartialName(*tree.entries[at].dict); !partial.empty())
          parts.push_back(std::move(partial));
      // With no name on the whole path there is nothing a merge could match the value to.
      if (parts.empty()) continue;
      std::reverse(parts.begin(), parts.end());
      Node* parent = nullptr;
      bool taken = false;
      // Walks down the names, reusing FDF fields already made. After "a.b", the field "a.c" finds
      // "a" at k = 0, steps into it, and makes just "c" in its /Kids.
      for (std::size_t k = 0; k < parts.size(); ++k) {
        auto found = placed.find({parent, parts[k]});
        if (found != placed.end()) {
          parent = found->second;
          // A clashing full name: the first field of it stays.
          if (k + 1 == parts.size()) taken = true;
          continue;
        }
        auto made_field = NewNode(fdf, NodeType::Dict);
        PutEntry(*made_field, "T", TextString(fdf, parts[k]));
        Node& list = parent ? ArrayPut(*parent, "Kids") : ArrayPut(fdf_dict, "Fields");
        Node* made_node = &InsertItem(list, list.items.size(), std::move(made_field));
        // The key takes the parent as it was before the step down, so this must come before parent
        // is reassigned. Equal partial names under different parents thus stay separate fields.
        placed.emplace(std::pair<const Node*, std::u16string>{parent, parts[k]}, made_node);
        parent = made_node;
      }
      if (taken || Entry(*parent, "V")) continue;
      // The value belongs to the PDF document's store, so the FDF gets a copy made in its own.
      PutEntry(*parent, "V", CopyInto(fdf, *value));
    }
    // The last argument says whether links are included: true for flags 1 and 2, false for 5.
    if (flag != 0) ExtractAnnotations(doc, fdf, pages, flag != 5);
    // Flags 1 and 5 ask for annotations alone, so the FDF goes out without a /Fields entry.
    if (!with_fields) EraseEntry(fdf_dict, "Fields");
    // /F and /ID name the PDF the data was taken from. A document without a file name or an /ID
    // yields an FDF without that entry.
    if (!doc.file_name.empty()) PutEntry(fdf_dict, "F", TextString(fdf, doc.file_name));
    if (Node* id = Entry(doc.Trailer(), "ID")) PutEntry(fdf_dict, "ID", CopyInto(fdf, *id));
    // Set after the last edit, so a freshly extracted document does not count as changed by its
    // own making.
    fdf.modified = false;
  } catch (...) {
    Registry::Instance().Release(token::From(made), Kind::FDFDoc);
    throw;
  }
  return made;
}

// The texts an FDF value gives to a merge.
std::vector<std::u16string> MergedTexts(Node& value, const std::string& where) {
  // Arrays are read one level deep: an array inside an array reaches the lambda and is refused. An
  // empty array gives no texts, which Merge treats as an empty value.
  std::vector<std::u16string> texts;
  auto one = [&](Node& v) {
    if (v.type == NodeType::String || v.type == NodeType::Name || v.type == NodeType::Number ||
        v.type == NodeType::Bool) {
      texts.push_back(ValueText(&v));
      return;
    }
    throw Failure{"the value of " + where + " is no text, name, number or array of them"};
  };
  if (value.type == NodeType::Array) {
    for (auto& item : value.items) one(Visible(*item));
  } else {
    one(value);
  }
  return texts;
}

// A flag entry of an FDF field: a whole number of 32 bits, or absent.
bool FlagEntry(Node& dict, const char* key, const std::string& where, std::uint32_t& out) {
  Node* value = Entry(dict, key);
  if (!value) return false;
  long long n = 0;
  // Both readings of 32 bits are accepted, unsigned and then negative signed. The cast keeps the
  // bit pattern: -1 becomes 4294967295 and -2147483648 becomes 2147483648.
  if (!WholeNumber(value, 0, 4294967295.0, n) && !WholeNumber(value, -2147483648.0, -1, n))
    throw Failure{"/" + std::string(key) + " of " + where + " is no whole number of 32 bits"};
  out = static_cast<std::uint32_t>(n);
  return true;
}

// One FDF field's orders for a set of flag bits: replace, then add, then clear. With old flags 1,
// an add of 6 and a clear of 2, Apply gives 7 and then 5. A bit both added and cleared ends up
// cleared.
struct Flags {
  bool set = false, add = false, clear = false;
  std::uint32_t set_value = 0, add_value = 0, clear_value = 0;
  bool Any() const { return set || add || clear; }
  std::uint32_t Apply(std::uint32_t flags) const {
    if (set) flags = set_value;
    if (add) flags |= add_value;
    if (clear) flags &= ~clear_value;
    return flags;
  }
};

// Works in two passes: the first resolves targets, flags and planned values for every FDF field
// without writing, the second writes. A malformed flag or value in the last FDF field therefore
// stops the merge before the first field changes.
void Merge(Document& doc, Document& fdf) {
  Tree& tree = FormTree(doc);
  Tree& data = FdfTree(fdf);
  struct Change {
    Field field;
    bool has_value = false;
    Planned value;
    Flags field_flags, widget_flags;
  };
  std::vector<Change> changes;
  // Everything is checked first.
  for (std::uint32_t entry : data.terminals) {
    Node& source = *data.entries[entry].dict;
    const std::u16string name = data.FullName(entry);
    const std::string where = "the FDF field \"" + ToUtf8(name) + "\"";
    Flags field_flags, widget_flags;
    field_flags.set = FlagEntry(source, "Ff", where, field_flags.set_value);
    field_flags.add = FlagEntry(source, "SetFf", where, field_flags.add_value);
    field_flags.clear = FlagEntry(source, "ClrFf", where, field_flags.clear_value);
    widget_flags.set = FlagEntry(source, "F", where, widget_flags.set_value);
    widget_flags.add = FlagEntry(source, "SetF", where, widget_flags.add_value);
    widget_flags.clear = FlagEntry(source, "ClrF", where, widget_flags.clear_value);
    Node* value = Entry(source, "V");
    // Several fields may share a full name, and each terminal one gets its own change. An FDF
    // field that matches nothing is passed over without a failure.
    for (std::uint32_t target : tree.FindAll(name)) {
      if (!tree.entries[target].terminal) continue;
      Change change;
      change.field = FieldAt(doc, tree, target);
      change.field_flags = field_flags;
      change.widget_flags = widget_flags;
      if (value) {
        // Worked out for each target, since fields of the same name can differ in type and so in
        // the values they take.
        const Facts facts = FactsOf(change.field);
        const std::vector<std::u16string> texts = MergedTexts(*value, where);
        const bool empty = texts.empty() || (texts.size() == 1 && texts.front().empty());
        // Push buttons and signature fields take no value: an empty one is none.
        if (facts.type == kButton || facts.type == kSignature || facts.type == kNoType) {
          // The plan is dropped and has_value stays false, so no value is written here. The call
          // lets a non-empty value be refused while nothing has changed yet.
          if (!empty) PlanTexts(facts, doc, texts);
        } else {
          change.value = PlanTexts(facts, doc, texts);
          change.has_value = true;
        }
      }
      if (change.has_value || field_flags.Any() || widget_flags.Any()) changes.push_back(std::move(change));
    }
  }
  for (Change& change : changes) {
    if (change.has_value) Store(change.field, std::move(change.value), nullptr);
    KeepTrees keep(doc);
    // The current flags are read now, not in the first pass, so two FDF fields aimed at one target
    // build on each other's result. The sum is written on the field's own dictionary even if the
    // old flags were inherited.
    if (change.field_flags.Any())
      PutEntry(*change.field.dict, "Ff", NewNumber(doc, change.field_flags.Apply(change.field.Flags()), true));
    if (change.widget_flags.Any())
      for (Node* widget : change.field.Widgets()) {
        // Starts at 0, so a widget without a usable /F has its flags built up from none.
        long long old = 0;
        WholeNumber(Entry(*widget, "F"), 0, 4294967295.0, old);
        PutEntry(*widget, "F", NewNumber(doc, change.widget_flags.Apply(static_cast<std::uint32_t>(old)), true));
      }
  }
  // Runs even when no field changed, so an FDF holding just annotations is merged too.
  MergeAnnotations(doc, fdf);
}

}  // namespace
}  // namespace qvx::fields

using namespace qvx;
using namespace qvx::fields;

extern "C" {

QVX_exception_ QVX_PDFDocGetFieldIteratorBegin(QVX_PDFDoc doc, QVX_Iterator* result) {
  return Call(__func__, {}, [&] {
    QVX_Iterator& out = Out(result);
    out = Records(TerminalRecords(FormTree(ReadableDocument(doc))), 0);
  });
}

QVX_exception_ QVX_PDFDocGetFieldIterator(QVX_PDFDoc doc, QVX_UString field_name, QVX_Iterator* result) {
  return Call(__func__, {}, [&] {
    QVX_Iterator& out = Out(result);
    const std::u16string name = StringUnits(field_name);
    Tree& tree = FormTree(ReadableDocument(doc));
    const std::uint32_t found = tree.Find(name);
    const std::vector<QVX_Field> records = TerminalRecords(tree);
    // A name not found gives a position one past the last record, an iterator already at its end.
    // Find can give an inner field, which is not among the records, so TerminalFrom turns the
    // entry into a position among the terminals.
    out = Records(records, found == kNone ? records.size() : tree.TerminalFrom(found));
  });
}

QVX_exception_ QVX_PDFDocGetField(QVX_PDFDoc doc, QVX_UString field_name, QVX_Field* result) {
  return Call(__func__, {}, [&] {
    QVX_Field& out = Out(result);
    const std::u16string name = StringUnits(field_name);
    Tree& tree = FormTree(ReadableDocument(doc));
    const std::uint32_t found = tree.Find(name);
    // Unlike the iterators, this can return an inner field as well. A miss is a null record, not a
    // failure.
    out = FieldRecord(found == kNone ? nullptr : tree.entries[found].dict);
  });
}

QVX_exception_ QVX_PDFDocFieldCreate(QVX_PDFDoc doc, QVX_UString field_name, int type, QVX_Obj field_value,
                                     QVX_Obj def_field_value, QVX_Field* result) {
  return Call(__func__, {}, [&] {
    QVX_Field& out = Out(result);
    CheckType(type);
    const std::vector<std::u16string> parts = SplitName(StringUnits(field_name));
    Document& d = ReadableDocument(doc);
    const Facts facts = NewFacts(type, Joined(parts));
    auto plan = [&](QVX_Obj value) {
      return value ? PlanObject(facts, d, NodeOf(value)) : Planned{};
    };
    // Both values are planned before MakeField, so one that does not suit the type is refused
    // before the form is touched.
    Planned value = plan(field_value), def = plan(def_field_value);
    out = FieldRecord(&MakeField(d, parts, type, std::move(value), std::move(def)));
  });
}

QVX_exception_ QVX_PDFDocFieldCreateFromStrings(QVX_PDFDoc doc, QVX_UString field_name, int type,
                                                QVX_UString field_value, QVX_UString def_field_value,
                                                QVX_Field* result) {
  return Call(__func__, {}, [&] {
    QVX_Field& out = Out(result);
    CheckType(type);
    const std::vector<std::u16string> parts = SplitName(StringUnits(field_name));
    const std::u16string value_text = StringUnits(field_value), def_text = StringUnits(def_field_value);
    Document& d = ReadableDocument(doc);
    const Facts facts = NewFacts(type, Joined(parts));
    // An empty text is no value.
    auto plan = [&](const std::u16string& text) { return text.empty() ? Planned{} : PlanText(facts, d, text); };
    Planned value = plan(value_text), def = plan(def_text);
    out = FieldRecord(&MakeField(d, parts, type, std::move(value), std::move(def)));
  });
}

QVX_exception_ QVX_PDFDocRefreshFieldAppearances(QVX_PDFDoc doc) {
  return Call(__func__, {}, [&] {
    Document& d = ReadableDocument(doc);
    widgets::DrawForm(d);
  });
}

QVX_exception_ QVX_PDFDocFDFExtract(QVX_PDFDoc doc, int flag, QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    // No page list: fields are taken wherever their widgets are, including fields without any.
    out = Extract(ReadableDocument(doc), flag, nullptr);
  });
}

QVX_exception_ QVX_PDFDocFDFExtractPageSet(QVX_PDFDoc doc, QVX_PageSet pages_to_extract, int flag,
                                           QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    Document& d = ReadableDocument(doc);
    const std::vector<std::uint32_t> pages = PageSetPages(pages_to_extract, PageTree::Of(d).Count());
    out = Extract(d, flag, &pages);
  });
}

QVX_exception_ QVX_PDFDocFDFExtractAnnots(QVX_PDFDoc doc, const QVX_Annot* annots, int count,
                                          QVX_FDFDoc* result) {
  return Call(__func__, {}, [&] {
    QVX_FDFDoc& out = Out(result);
    Document& d = ReadableDocument(doc);
    if (count < 0) throw Failure{"a list of " + std::to_string(count) + " annotations"};
    // A null list is accepted with a count of 0, which gives an FDF document without listed
    // annotations.
    if (count > 0 && annots == nullptr) throw Failure{"null annotation list"};
    std::vector<Node*> listed;
    // The handles are resolved before the FDF document is made, so a bad one fails with nothing to
    // release.
    for (int i = 0; i < count; ++i) listed.push_back(&annot::AnnotNode(annots[i]));
    QVX_FDFDoc made = NewFdfDocument();
    try {
      Document& fdf = FdfDocument(made);
      ExtractListed(d, fdf, listed);
      EraseEntry(RequiredFdfDict(fdf), "Fields");
      fdf.modified = false;
    } catch (...) {
      Registry::Instance().Release(token::From(made), Kind::FDFDoc);
      throw;
    }
    // Assigned last: on a failure the caller's result is left as it was.
    out = made;
  });
}

QVX_exception_ QVX_PDFDocFDFMerge(QVX_PDFDoc doc, QVX_FDFDoc fdf_doc) {
  return Call(__func__, {}, [&] {
    Document& d = ReadableDocument(doc);
    Document& fdf = FdfDocument(fdf_doc);
    Merge(d, fdf);
  });
}

}  // extern "C"
