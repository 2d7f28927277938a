// Page labels: label dictionaries, the titles they give pages, and the
// document's labels in the catalog's /PageLabels number tree
// (QVX_docinfo.h states the rules).
#include <climits>
#include <cmath>
#include <string>

#include "Call.h"
#include "DocViews.h"
#include "ObjCalls.h"
#include "Pages.h"
#include "Strings.h"
#include "Trees.h"

namespace qvx {
namespace {

// Reads, writes and formats page labels. A label is a small value holding a dictionary handle and
// the span of pages it covers; style, prefix and start live in the dictionary under /S, /P and
// /St, so the calls on those resolve the handle through DictOf first. A created label belongs to
// no page until QVX_PDFDocSetPageLabel puts its dictionary into the number tree, whose keys are
// page indexes from 0 while callers count pages from 1. LabelAt reads the tree back into a label
// with its span. A title is the prefix followed by the number as Numeral writes it.
enum Style { kDecimal = 0, kRomanUpper = 1, kRomanLower = 2, kLettersUpper = 3, kLettersLower = 4, kNone = 5 };
constexpr const char* kStyleNames[] = {"D", "R", "r", "A", "a"};
// Numbers up to this are written in roman numerals or letters (the title of
// a larger one in letters would be huge).
constexpr long long kMaxNumeral = 1000000;

const QVX_PageLabel& LabelOf(const QVX_PageLabel* label) { return Required(label, "null page label"); }

// The label's dictionary; Failure when it has none or it is gone.
Node& DictOf(const QVX_PageLabel* label) {
  const QVX_PageLabel& l = LabelOf(label);
  if (!l.mp_obj) throw Failure{"the page label is not valid (it has no label dictionary)"};
  // A label is a plain value that can outlive its document, so the handle is looked up before the
  // node behind it is used.
  if (!Registry::Instance().Find(token::From(l.mp_obj), Kind::Obj))
    throw Failure{"the page label's dictionary is gone (its document is closed, or it was freed)"};
  Node& node = Visible(NodeOf(l.mp_obj));
  if (node.type != NodeType::Dict) throw Failure{"the page label's object is not a dictionary"};
  return node;
}

// Must run before WriteStyle, which uses the style as an index into kStyleNames.
void CheckStyle(int style) {
  if (style < kDecimal || style > kNone)
    throw Failure{"style " + std::to_string(style) + " is none of 0 (decimal) to 5 (none)"};
}

void CheckStart(int start) {
  if (start < 1) throw Failure{"start " + std::to_string(start) + " is below 1 (labels count from 1)"};
}

// A missing /S, one that is not a name and an unknown name all read as kNone.
int StyleOf(Node& dict) {
  Node* value = EntryOf(dict, "S");
  if (!value || value->type != NodeType::Name) return kNone;
  // Stops before kNone, which has no entry in kStyleNames.
  for (int style = kDecimal; style < kNone; ++style)
    if (value->bytes == kStyleNames[style]) return style;
  return kNone;
}

int StartOf(Node& dict) {
  Node* value = EntryOf(dict, "St");
  // A fraction, a NaN (unequal to its own floor) or a value outside int reads as 1, which also
  // keeps the cast below in range. Zero and negative integers are returned as they stand;
  // CheckStart guards only what callers set.
  if (!value || value->type != NodeType::Number || value->value != std::floor(value->value) ||
      value->value < INT_MIN || value->value > INT_MAX)
    return 1;
  return static_cast<int>(value->value);
}

// No numbering is expressed by leaving /S out, which StyleOf reads back as kNone.
void WriteStyle(Node& dict, int style) {
  if (style == kNone)
    EraseEntry(dict, "S");
  else
    PutEntry(dict, "S", NewBytes(*dict.store, NodeType::Name, kStyleNames[style]));
}

void WritePrefix(Node& dict, const std::u16string& prefix) {
  if (prefix.empty())
    EraseEntry(dict, "P");
  else
    PutEntry(dict, "P", TextString(*dict.store, prefix));
}

void WriteStart(Node& dict, int start) { PutEntry(dict, "St", NewNumber(*dict.store, start, true)); }

// Thousands are repeated m's, the other digits come from the table: 1994 gives m, cm, xc, iv, so
// "mcmxciv", and 4000 gives "mmmm". Needs n of at least 1, which Numeral ensures.
std::u16string Roman(long long n, bool upper) {
  static const char* const kDigits[3][10] = {
      {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"},
      {"", "x", "xx", "xxx", "xl", "l", "lx", "lxx", "lxxx", "xc"},
      {"", "c", "cc", "ccc", "cd", "d", "dc", "dcc", "dccc", "cm"},
  };
  std::string text(static_cast<std::size_t>(n / 1000), 'm');
  text += kDigits[2][n / 100 % 10];
  text += kDigits[1][n / 10 % 10];
  text += kDigits[0][n % 10];
  std::u16string out;
  for (char c : text) out.push_back(static_cast<char16_t>(upper ? c - 'a' + 'A' : c));
  return out;
}

// The letter cycles through the alphabet and is repeated once more on each round: 1 is A, 26 is Z,
// 27 is AA, 28 is BB (27 % 26 = 1, 27 / 26 + 1 = 2). Needs n of at least 1.
std::u16string Letters(long long n, bool upper) {
  const char16_t letter = static_cast<char16_t>((upper ? u'A' : u'a') + (n - 1) % 26);
  return std::u16string(static_cast<std::size_t>((n - 1) / 26 + 1), letter);
}

std::u16string Decimal(long long n) {
  std::u16string out;
  for (char c : std::to_string(n)) out.push_back(static_cast<char16_t>(c));
  return out;
}

// Numbers that roman numerals and letters cannot show, those below 1 or above kMaxNumeral, fall
// back to decimal digits. With kNone the title is the prefix alone.
std::u16string Numeral(int style, long long n) {
  if (style == kNone) return {};
  if (style == kDecimal || n < 1 || n > kMaxNumeral) return Decimal(n);
  if (style == kRomanUpper || style == kRomanLower) return Roman(n, style == kRomanUpper);
  return Letters(n, style == kLettersUpper);
}

// ---- The document's labels ----

int PageCount(Document& doc) { return static_cast<int>(PageTree::Of(doc).Count()); }

Node* LabelTree(Document& doc) {
  Node* catalog = CatalogOf(doc);
  return catalog ? DictEntry(*catalog, "PageLabels") : nullptr;
}

void CheckPage(int page, int count) {
  if (page < 1 || page > count)
    throw Failure{"page " + std::to_string(page) + " is not a page of the document (it has " + std::to_string(count) +
                  " pages)"};
}

// The null dictionary is what makes the label invalid for QVX_PageLabelIsValid; -1 stands for no
// page.
QVX_PageLabel NoLabel() { return QVX_PageLabel{nullptr, -1, -1}; }

// Finds the label in force on a page: the entry with the greatest key from 0 up to the page's
// index. A page out of range, or one with no such entry, gives NoLabel rather than a Failure.
QVX_PageLabel LabelAt(Document& doc, int page) {
  const int count = PageCount(doc);
  Node* tree = LabelTree(doc);
  if (!tree || page < 1 || page > count) return NoLabel();
  const auto entries = NumberTreeEntries(*tree);
  const long long index = static_cast<long long>(page) - 1;
  // The size stands for "none found". The loop ends at the first key past the page, so it relies
  // on entries in ascending order; negative keys are passed over.
  std::size_t at = entries.size();
  for (std::size_t i = 0; i < entries.size() && entries[i].first <= index; ++i)
    if (entries[i].first >= 0) at = i;
  if (at == entries.size()) return NoLabel();
  Node& value = Visible(*entries[at].second);
  if (value.type != NodeType::Dict) return NoLabel();
  long long last = count;
  // The next key counts from 0, so it equals the number, counted from 1, of the last page before
  // that entry. With keys 0 and 4 in a document of 10 pages, page 3 gets the span 1 to 4 and page
  // 5 the span 5 to 10.
  if (at + 1 < entries.size() && entries[at + 1].first < last) last = entries[at + 1].first;
  return QVX_PageLabel{Publish(value), static_cast<QVX_Int32>(entries[at].first + 1), static_cast<QVX_Int32>(last)};
}

// Looks for an entry starting exactly at the key; a page merely covered by an earlier entry does
// not count.
bool HasKey(Node& tree, long long key) {
  for (const auto& entry : NumberTreeEntries(tree))
    if (entry.first == key) return true;
  return false;
}

// Page 1 gets plain decimal numbers.
void LabelFirstPageDecimal(Node& tree) {
  // The scratch store ends with this function, which works because NumberTreePut copies a direct
  // dictionary into the tree.
  ObjectStore scratch;
  Node& decimal = scratch.AddRoot(NewNode(scratch, NodeType::Dict));
  WriteStyle(decimal, kDecimal);
  NumberTreePut(tree, 0, decimal);
}

// Puts a label dictionary into the tree: one of this document as it is
// (NumberTreePut refers to an indirect one and copies a direct one); of
// another store a copy of its label entries alone.
void PutLabel(Document& doc, Node& tree, int key, Node& dict) {
  if (dict.store == &doc) {
    NumberTreePut(tree, key, dict);
    return;
  }
  ObjectStore scratch;
  Node& copy = scratch.AddRoot(NewNode(scratch, NodeType::Dict));
  for (const char* entry : {"S", "P", "St"}) {
    Node* value = EntryOf(dict, entry);
    // Only plain values are taken, so the copy carries no arrays, dictionaries or references that
    // belong to the other store.
    if (value && (value->type == NodeType::Name || value->type == NodeType::String || value->type == NodeType::Number))
      PutEntry(copy, entry, DeepCopy(scratch, *value));
  }
  NumberTreePut(tree, key, copy);
}

}  // namespace
}  // namespace qvx

using qvx::Failure;
using qvx::Node;
using qvx::NodeType;
using namespace qvx::objcalls;

extern "C" {

QVX_exception_ QVX_PageLabelCreate(QVX_SDFDoc doc, int style, QVX_UString prefix, int start, QVX_PageLabel* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageLabel& out = Out(result);
    qvx::Document& d = qvx::DocumentOf(doc);
    d.RequireReadable();
    const std::u16string& text = qvx::StringUnits(prefix);
    // Style and start are checked before the dictionary is added, so a rejected argument leaves no
    // stray root in the document.
    qvx::CheckStyle(style);
    qvx::CheckStart(start);
    Node& dict = d.AddRoot(qvx::NewNode(d, NodeType::Dict));
    qvx::WriteStyle(dict, style);
    qvx::WritePrefix(dict, text);
    qvx::WriteStart(dict, start);
    // The label covers no pages yet, hence -1 for both ends.
    out = QVX_PageLabel{qvx::Publish(dict), -1, -1};
  });
}

QVX_exception_ QVX_PageLabelCreateFromObj(QVX_Obj label, int first_page, int last_page, QVX_PageLabel* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageLabel& out = Out(result);
    // A null object gives a label without a dictionary that still keeps the page numbers passed
    // in; these are stored unchecked in both cases.
    if (label == nullptr) {
      out = QVX_PageLabel{nullptr, first_page, last_page};
      return;
    }
    Node& node = Of(label);
    if (node.type != NodeType::Dict) throw Failure{"the object of a page label must be a dictionary"};
    out = QVX_PageLabel{qvx::Publish(node), first_page, last_page};
  });
}

QVX_exception_ QVX_PageLabelAssign(QVX_PageLabel* left, const QVX_PageLabel* right) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageLabel& target = qvx::Required(left, "null page label");
    // Copies the handle, not the dictionary: a later change of style, prefix or start through
    // either label shows in both.
    target = qvx::LabelOf(right);
  });
}

QVX_exception_ QVX_PageLabelIsValid(const QVX_PageLabel* label, QVX_Bool* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Bool& out = Out(result);
    const QVX_PageLabel& l = qvx::LabelOf(label);
    out = 0;
    // A missing or gone dictionary answers 0 here, where DictOf would throw.
    if (!l.mp_obj || !qvx::Registry::Instance().Find(qvx::token::From(l.mp_obj), qvx::Kind::Obj)) return;
    out = qvx::Visible(qvx::NodeOf(l.mp_obj)).type == NodeType::Dict ? 1 : 0;
  });
}

QVX_exception_ QVX_PageLabelGetLabelTitle(const QVX_PageLabel* label, int page_number, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    Node& dict = qvx::DictOf(label);
    if (page_number < 1) throw Failure{"page " + std::to_string(page_number) + " is no page number (pages count from 1)"};
    // A label not yet placed in a document has first_page -1 and is numbered as if it began on
    // page 1.
    const long long first = label->first_page >= 1 ? label->first_page : 1;
    // With start 5 and first page 11, page 13 gets 5 + (13 - 11) = 7. The sum is done in long long
    // so that extreme starts and pages do not overflow int. A page before the first can give a
    // number below 1, which Numeral writes in decimal.
    const long long number = qvx::StartOf(dict) + (static_cast<long long>(page_number) - first);
    std::u16string title = qvx::TextOf(qvx::EntryOf(dict, "P"));
    title += qvx::Numeral(qvx::StyleOf(dict), number);
    out = qvx::NewString(std::move(title));
  });
}

QVX_exception_ QVX_PageLabelSetStyle(QVX_PageLabel* label, int style) {
  return qvx::Call(__func__, {}, [&] {
    Node& dict = qvx::DictOf(label);
    // Checked before the write, so a bad style leaves the dictionary unchanged.
    qvx::CheckStyle(style);
    qvx::WriteStyle(dict, style);
  });
}

QVX_exception_ QVX_PageLabelGetStyle(const QVX_PageLabel* label, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = qvx::StyleOf(qvx::DictOf(label));
  });
}

QVX_exception_ QVX_PageLabelGetPrefix(const QVX_PageLabel* label, QVX_UString* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_UString& out = Out(result);
    out = qvx::NewString(qvx::TextOf(qvx::EntryOf(qvx::DictOf(label), "P")));
  });
}

QVX_exception_ QVX_PageLabelSetPrefix(QVX_PageLabel* label, QVX_UString prefix) {
  return qvx::Call(__func__, {}, [&] {
    Node& dict = qvx::DictOf(label);
    qvx::WritePrefix(dict, qvx::StringUnits(prefix));
  });
}

QVX_exception_ QVX_PageLabelGetStart(const QVX_PageLabel* label, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = qvx::StartOf(qvx::DictOf(label));
  });
}

QVX_exception_ QVX_PageLabelSetStart(QVX_PageLabel* label, int start) {
  return qvx::Call(__func__, {}, [&] {
    Node& dict = qvx::DictOf(label);
    qvx::CheckStart(start);
    qvx::WriteStart(dict, start);
  });
}

QVX_exception_ QVX_PageLabelGetFirstPageNum(const QVX_PageLabel* label, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = qvx::LabelOf(label).first_page;
  });
}

QVX_exception_ QVX_PageLabelGetLastPageNum(const QVX_PageLabel* label, int* result) {
  return qvx::Call(__func__, {}, [&] {
    int& out = Out(result);
    out = qvx::LabelOf(label).last_page;
  });
}

QVX_exception_ QVX_PageLabelGetSDFObj(const QVX_PageLabel* label, QVX_Obj* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_Obj& out = Out(result);
    // A label without a dictionary yields null, but one whose dictionary is gone fails in DictOf.
    out = qvx::LabelOf(label).mp_obj ? qvx::Publish(qvx::DictOf(label)) : nullptr;
  });
}

QVX_exception_ QVX_PDFDocGetPageLabel(QVX_PDFDoc doc, int page_number, QVX_PageLabel* result) {
  return qvx::Call(__func__, {}, [&] {
    QVX_PageLabel& out = Out(result);
    out = qvx::LabelAt(qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc)), page_number);
  });
}

QVX_exception_ QVX_PDFDocSetPageLabel(QVX_PDFDoc doc, int page_number, QVX_PageLabel* label) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Document& d = qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
    // The label and the page are checked before the catalog is touched, so a failure here leaves
    // no empty /PageLabels behind.
    Node& dict = qvx::DictOf(label);
    qvx::CheckPage(page_number, qvx::PageCount(d));
    Node& catalog = qvx::RequiredCatalog(d);
    Node* tree = qvx::DictEntry(catalog, "PageLabels");
    if (!tree) {
      // A null entry counts as absent and is replaced; a value of another type is reported instead
      // of being overwritten.
      Node* present = qvx::EntryOf(catalog, "PageLabels");
      if (present && present->type != NodeType::Null) throw Failure{"the catalog's /PageLabels is not a dictionary"};
      auto made = qvx::NewNode(d, NodeType::Dict);
      qvx::PutEntry(*made, "Nums", qvx::NewNode(d, NodeType::Array));
      tree = qvx::PutEntry(catalog, "PageLabels", std::move(made));
    }
    qvx::PutLabel(d, *tree, page_number - 1, dict);
    // The tree needs an entry for index 0, or the pages before the first key would have no label.
    // The label is read back afterwards because its dictionary may now be a copy in the tree and
    // its span depends on the neighbouring entries.
    if (!qvx::HasKey(*tree, 0)) qvx::LabelFirstPageDecimal(*tree);
    *label = qvx::LabelAt(d, page_number);
  });
}

QVX_exception_ QVX_PDFDocRemovePageLabel(QVX_PDFDoc doc, int page_number) {
  return qvx::Call(__func__, {}, [&] {
    qvx::Document& d = qvx::DocumentOf(reinterpret_cast<QVX_SDFDoc>(doc));
    if (page_number < 1) throw Failure{"page " + std::to_string(page_number) + " is no page number (pages count from 1)"};
    Node* tree = qvx::LabelTree(d);
    // Only an entry that starts on this page is removed; for a page inside another label's span
    // nothing happens.
    if (!tree || !qvx::HasKey(*tree, page_number - 1)) return;
    qvx::NumberTreeErase(*tree, page_number - 1);
    // After the erase the pages fall to the preceding label. If page 1 lost its entry while others
    // remain, it gets plain decimal numbers so that index 0 stays covered; an empty tree is
    // dropped from the catalog.
    if (qvx::NumberTreeEntries(*tree).empty())
      qvx::EraseEntry(qvx::RequiredCatalog(d), "PageLabels");
    else if (page_number == 1)
      qvx::LabelFirstPageDecimal(*tree);
  });
}

}  // extern "C"
