// Form fields in the core through the flat interface: the tree and its
// names, types, inheritance, flags, values of every type, renaming and
// making fields, the actions that act on fields, the release word, view
// changes and the default appearance.
#include <gtest/gtest.h>

#include <cmath>

#include "FieldSupport.h"

namespace fieldtest {
namespace {

using pagetest::Open;

// Makes a call's outcome comparable: a null exception reads as "<ok>", so a test can match a whole
// message, search for a part of it, or state with EXPECT_NE that the call failed at all.
std::string Error(QVX_exception_ e) { return e ? QVX_GetMessage(e) : "<ok>"; }

// A form with fields of every kind:
//   4 "name" text, merged with its widget, /MaxLen 5 on its parent? no: its own
//   5 "group" (no type) with kids 6 "group.a" (text, inherits /FT /V /DA from
//     5? it has its own) and 7 "group.b" (check box with two widget kids 8, 9)
//   10 "radio" with widgets 11 (state one) and 12 (state two)
//   13 "choice" list with /Opt, 14 "combo" editable, 15 "push", 16 "sig",
//   17 "untyped"
std::string EveryKind() {
  // The names under /N are the states a check box widget can show, here Yes and Off. Both lead to
  // object 30, the empty form XObject closing the list below.
  const std::string ap2 = "/AP << /N << /Yes 30 0 R /Off 30 0 R >> >>";
  // Objects are numbered by their place in the list, from 4 up, so inserting one shifts every
  // later reference. The empty dictionaries fill 18 to 29 to keep the XObject at 30. The first
  // string is the form's /Fields, the string after the list holds the page's 11 annotations, and
  // the last adds entries to the form dictionary.
  return MakeForm(
      "4 0 R 5 0 R 10 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R",
      {
          "<< /T (name) /FT /Tx /Subtype /Widget /Rect [10 10 110 30] /P 3 0 R /V (Ann) /MaxLen 5 >>",  // 4
          "<< /T (group) /Kids [6 0 R 7 0 R] /Ff 2 /DV (dflt) /Q 2 >>",                                  // 5
          "<< /T (a) /FT /Tx /Parent 5 0 R /Subtype /Widget /Rect [0 0 10 10] >>",                      // 6
          "<< /T (b) /FT /Btn /Parent 5 0 R /Kids [8 0 R 9 0 R] /V /Yes >>",                            // 7
          "<< /Subtype /Widget /Parent 7 0 R /Rect [20 20 30 30] /AS /Yes " + ap2 + " >>",              // 8
          "<< /Subtype /Widget /Parent 7 0 R /Rect [40 5 50 15] /AS /Yes " + ap2 + " >>",               // 9
          "<< /T (radio) /FT /Btn /Ff 49152 /Kids [11 0 R 12 0 R] /V /one /Opt [(First) (Second)] >>",  // 10
          "<< /Subtype /Widget /Parent 10 0 R /Rect [0 0 5 5] /AS /one /AP << /N << /one 30 0 R /Off 30 0 R >> >> >>",
          "<< /Subtype /Widget /Parent 10 0 R /Rect [5 0 9 5] /AS /Off /AP << /N << /two 30 0 R /Off 30 0 R >> >> >>",
          "<< /T (choice) /FT /Ch /Ff 2097152 /Opt [(one) [(2) (two)] (three) 4] /Subtype /Widget /Rect [0 0 1 1] >>",
          "<< /T (combo) /FT /Ch /Ff 393216 /Opt [(x) (y)] /Subtype /Widget /Rect [0 0 1 1] >>",        // 14
          "<< /T (push) /FT /Btn /Ff 65536 /Subtype /Widget /Rect [0 0 1 1] >>",                        // 15
          "<< /T (sig) /FT /Sig /Subtype /Widget /Rect [0 0 1 1] >>",                                   // 16
          "<< /T (untyped) /Subtype /Widget /Rect [0 0 1 1] >>",                                        // 17
          "<< >>", "<< >>", "<< >>", "<< >>", "<< >>", "<< >>", "<< >>", "<< >>", "<< >>", "<< >>", "<< >>",  // 18-28
          "<< >>",                                                                                       // 29
          "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 0 >>stream\n\nendstream",           // 30
      },
      "4 0 R 6 0 R 8 0 R 9 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R",
      "/DA (/Helv 7 Tf 1 0 0 rg) /DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Q 1");
}

// The fixture shares its name with the helper that lists a document's terminal fields. Inside the
// tests the plain name means this class, which is why they write fieldtest::Fields(doc_) to reach
// the helper.
class Fields : public ::testing::Test {
 protected:
  // Each test gets a new fixture and so a freshly opened document. What one test renames, flattens
  // or even closes is not seen by the next.
  void SetUp() override { doc_.handle = Open(EveryKind()); }
  // Looks the field up by its full name on each call, so after a change it shows the form as it is
  // now. An unknown name gives a field whose pointer is null.
  QVX_Field F(const std::string& name) { return Get(doc_, name); }
  Doc doc_;
};

// Kids alone do not make a field non-terminal. "group" has named kids and is left out of the list,
// while "group.b" and "radio" have only nameless widgets below them and count as terminal fields.
TEST_F(Fields, TheTreeGivesTerminalFieldsInOrderWithTheirNamesAndTypes) {
  std::vector<std::string> names;
  std::vector<int> types;
  for (const QVX_Field& f : fieldtest::Fields(doc_)) {
    names.push_back(Name(f));
    types.push_back(Type(f));
    // Fields handed out by the listing carry no release word, so there is nothing for the caller
    // to give back.
    EXPECT_EQ(f.release, nullptr);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"name", "group.a", "group.b", "radio", "choice", "combo", "push", "sig",
                                             "untyped"}));
  // Read against the names above: 3 is text, 1 check box, 2 radio, 4 choice (list and combo
  // alike), 0 push button, 5 signature and 6 a field without /FT.
  EXPECT_EQ(types, (std::vector<int>{3, 3, 1, 2, 4, 4, 0, 5, 6}));
  // A non-terminal field is found by its name too; an unknown name gives the empty field.
  QVX_Field group = F("group");
  EXPECT_EQ(Name(group), "group");
  QVX_Bool valid = 1;
  QVX_Field none = F("nothing");
  EXPECT_EQ(none.field, nullptr);
  // Asking whether the empty field is valid is no error and answers false, while asking for its
  // name is refused. Callers can therefore test the result of a lookup before using it.
  ASSERT_OK(QVX_FieldIsValid(&none, &valid));
  EXPECT_FALSE(valid);
  QVX_UString s = nullptr;
  EXPECT_EQ(Error(QVX_FieldGetName(&none, &s)), "QVX_FieldGetName: the field is empty");
  // The same dictionary gives the same view.
  EXPECT_EQ(F("radio").field, fieldtest::Fields(doc_)[3].field);
  QVX_UString partial = nullptr;
  QVX_Field a = F("group.a");
  // The partial name is the field's own /T, without the "group." that the full name takes from its
  // parent.
  ASSERT_OK(QVX_FieldGetPartialName(&a, &partial));
  EXPECT_EQ(Taken(partial), "a");
  QVX_Bool annot = 0;
  // "group.a" is one dictionary for field and widget, so it is an annotation itself. "group.b"
  // keeps its widgets as separate kids and is not.
  ASSERT_OK(QVX_FieldIsAnnot(&a, &annot));
  EXPECT_TRUE(annot);
  QVX_Field b = F("group.b");
  ASSERT_OK(QVX_FieldIsAnnot(&b, &annot));
  EXPECT_FALSE(annot);
  // The widgets' rectangles, united.
  QVX_rect r{};
  ASSERT_OK(QVX_FieldGetUpdateRect(&b, &r));
  // From [20 20 30 30] and [40 5 50 15]: the least x is 20, the least y 5, the greatest x 50 and
  // the greatest y 30.
  EXPECT_EQ(std::vector<double>({r.x1, r.y1, r.x2, r.y2}), std::vector<double>({20, 5, 50, 30}));
  // A non-terminal field gives the zero rectangle and no error, although the fields below it do
  // have widgets.
  ASSERT_OK(QVX_FieldGetUpdateRect(&group, &r));
  EXPECT_EQ(std::vector<double>({r.x1, r.y1, r.x2, r.y2}), std::vector<double>({0, 0, 0, 0}));
}

TEST_F(Fields, IteratorsStartAtANameAndEndForAnUnknownOne) {
  // Collects the names from the given start to the end. An error from HasNext stops the loop just
  // as the end does, so a failure there shows up as a list that is too short.
  auto walk = [&](const char* name) {
    std::vector<std::string> names;
    QVX_Iterator it = nullptr;
    EXPECT_OK(QVX_PDFDocGetFieldIterator(doc_, Text(name), &it));
    QVX_Bool more = 0;
    while (QVX_IteratorHasNext(it, &more) == nullptr && more) {
      void* current = nullptr;
      QVX_IteratorCurrent(it, &current);
      // The iterator hands out an untyped pointer, which for a field iterator points to a
      // QVX_Field.
      names.push_back(Name(*static_cast<QVX_Field*>(current)));
      QVX_IteratorNext(it);
    }
    QVX_IteratorDestroy(it);
    return names;
  };
  EXPECT_EQ(walk("sig"), (std::vector<std::string>{"sig", "untyped"}));
  // Starting at a non-terminal field means starting at its first terminal descendant. The walk
  // does not stop where the group ends but goes on through the rest of the form.
  EXPECT_EQ(walk("group"), (std::vector<std::string>{"group.a", "group.b", "radio", "choice", "combo", "push", "sig",
                                                      "untyped"}));
  EXPECT_TRUE(walk("nothing").empty());
}

TEST_F(Fields, WhatAFieldInheritsFromItsAncestorsAndTheForm) {
  QVX_Field a = F("group.a"), b = F("group.b");
  EXPECT_TRUE(Flag(a, 1));  // /Ff 2 of group: required
  // The prefix tells the kinds of value apart: "u:" marks a text string, while a name is written
  // with its slash, as in "/Yes".
  EXPECT_EQ(DefaultValue(a), "u:dflt");
  // Starts at a value no justification has, so a call that leaves it unwritten cannot pass. The
  // nearest ancestor wins: the group's /Q 2 is found before the form's /Q 1.
  int q = -1;
  ASSERT_OK(QVX_FieldGetJustification(&a, &q));
  EXPECT_EQ(q, 2);
  QVX_Field name = F("name");
  ASSERT_OK(QVX_FieldGetJustification(&name, &q));
  EXPECT_EQ(q, 1);  // the form's /Q
  int max = 0;
  ASSERT_OK(QVX_FieldGetMaxLen(&name, &max));
  EXPECT_EQ(max, 5);
  ASSERT_OK(QVX_FieldGetMaxLen(&b, &max));
  // No /MaxLen on the field or above it is reported as -1, not as an error.
  EXPECT_EQ(max, -1);
  QVX_Obj found = nullptr;
  ASSERT_OK(QVX_FieldFindInheritedAttribute(&a, "Ff", &found));
  EXPECT_EQ(Written(found), "2");
  ASSERT_OK(QVX_FieldFindInheritedAttribute(&a, "NoSuchKey", &found));
  // A key that nobody in the chain has is a success with a null object. Only the null key name
  // below is an error.
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(Error(QVX_FieldFindInheritedAttribute(&a, nullptr, &found)),
            "QVX_FieldFindInheritedAttribute: null attribute name");
  // The default appearance: the form's /DA read with its /DR, into a state
  // that the document owns.
  const long long elements = pagetest::Live("Element");
  // Counts live objects before the two calls, because other tests may have left the counter at any
  // figure. Each call makes a new state, hence the difference of 2 further down.
  QVX_GState gs = nullptr;
  ASSERT_OK(QVX_FieldGetDefaultAppearance(&a, &gs));
  double size = 0;
  ASSERT_OK(QVX_GStateGetFontSize(gs, &size));
  EXPECT_EQ(size, 7);
  QVX_GState again = nullptr;
  ASSERT_OK(QVX_FieldGetDefaultAppearance(&a, &again));
  EXPECT_NE(gs, again);
  EXPECT_EQ(pagetest::Live("Element"), elements + 2);
  // The document goes before the states read from it, and takes both along. The handle is cleared
  // because the fixture's member would otherwise still name a closed document.
  QVX_PDFDocDestroy(doc_.handle);
  doc_.handle = nullptr;
  EXPECT_EQ(pagetest::Live("Element"), elements);
  // The state handle now belongs to nothing, and using it must come back as an error.
  EXPECT_NE(Error(QVX_GStateGetFontSize(gs, &size)), "<ok>");
  // A field of a closed document is a core error, never a crash.
  EXPECT_EQ(Name(a).rfind("<error: QVX_FieldGetName: invalid field handle", 0), 0u);
}

TEST_F(Fields, FlagsByIndexReadTheInheritedBitAndWriteOnTheField) {
  // The bit position in /Ff, counted from 1, for each flag index: index 3 is bit 17, that is 1 <<
  // 16 or 65536. Indices 6 and 13 share bit 26, which does no harm here because each flag is
  // cleared before the next is set.
  static const int kBits[] = {1, 2, 3, 17, 16, 15, 26, 13, 14, 21, 23, 24, 25, 26, 18, 19, 20, 22, 27};
  QVX_Field a = F("group.a");
  EXPECT_EQ(Key(Dict(a), "Ff"), nullptr);
  // The first write has to carry the inherited 2 into the field's own /Ff, or "required" would be
  // lost. Index 0 gives 3, then 2 again; index 1 leaves 2, then 0; from there on each flag stands
  // alone.
  long long expected = 2;  // inherited from "group"
  for (int index = 0; index < 19; ++index) {
    SCOPED_TRACE(index);
    const long long bit = 1ll << (kBits[index] - 1);
    ASSERT_OK(QVX_FieldSetFlag(&a, index, 1));
    expected |= bit;
    EXPECT_EQ(static_cast<long long>(NumberAt(Dict(a), "Ff", 0)), expected);
    EXPECT_TRUE(Flag(a, index));
    ASSERT_OK(QVX_FieldSetFlag(&a, index, 0));
    expected &= ~bit;
    EXPECT_EQ(static_cast<long long>(NumberAt(Dict(a), "Ff", 0)), expected);
    EXPECT_FALSE(Flag(a, index));
  }
  // Writing went to the field alone. Had the group's /Ff changed, "group.b" would have changed
  // with it.
  EXPECT_EQ(NumberAt(Dict(F("group")), "Ff", 0), 2);
  QVX_Bool b = 0;
  EXPECT_EQ(Error(QVX_FieldGetFlag(&a, 19, &b)), "QVX_FieldGetFlag: flag 19 is no field flag (they are 0 to 18)");
  EXPECT_EQ(Error(QVX_FieldSetFlag(&a, -1, 1)), "QVX_FieldSetFlag: flag -1 is no field flag (they are 0 to 18)");
}

TEST_F(Fields, ValuesOfEveryTypeAreCheckedThenStoredWithTheirWidgets) {
  // One attempt to set a value. The widget count is what SetText returns, the number of widgets
  // the change touched, and a refused text must leave the value as it stood.
  struct Row {
    const char* field;
    const char* text;
    int widgets;          // -1: refused
    const char* value;    // the value after
    const char* message;  // part of the error
  };
  // The rows run in order on one document, so a refused row expects the value left by the row
  // before it: "Robert" has six characters, more than 5, and "Bob" stays. "First" is the first
  // entry of the radio field's /Opt and so selects its first widget, whose state is "one".
  const std::vector<Row> rows = {
      {"name", "Bob", 1, "u:Bob", ""},
      {"name", "Robert", -1, "u:Bob", "more than the 5 of /MaxLen"},
      {"name", "\xC3\xA9t\xC3\xA9", 1, "u:\xC3\xA9t\xC3\xA9", ""},
      {"group.b", "Off", 2, "/Off", ""},
      {"group.b", "Maybe", -1, "/Off", "\"Maybe\" is no state of the widgets of field \"group.b\""},
      {"group.b", "Yes", 2, "/Yes", ""},
      {"radio", "two", 2, "/two", ""},
      {"radio", "First", 2, "/one", ""},  // an export value of /Opt
      {"choice", "three", 1, "u:three", ""},
      {"choice", "two", 1, "u:2", ""},  // a display text stores its export text
      {"choice", "seven", -1, "u:2", "\"seven\" is none of the options"},
      {"combo", "free text", 1, "u:free text", ""},
      {"push", "x", -1, "null", "a push button, which has no value"},
      {"sig", "x", -1, "null", "UseSignatureHandler"},
      {"untyped", "x", -1, "null", "has no type"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.field) + " <- " + row.text);
    std::string error;
    EXPECT_EQ(SetText(F(row.field), row.text, &error), row.widgets);
    // Accepted rows have an empty message, which is found in any string, so this check bites only
    // on the refused ones.
    EXPECT_NE(error.find(row.message), std::string::npos) << error;
    EXPECT_EQ(Value(F(row.field)), row.value);
  }
  // The states follow the value; the list's selection follows its value.
  EXPECT_EQ(NameAt(Widgets(F("radio"))[0], "AS"), "one");
  EXPECT_EQ(NameAt(Widgets(F("radio"))[1], "AS"), "Off");
  // The value "2" is the export text of the second option, at index 1 counted from 0. The combo's
  // free text matches no option, so it has no /I.
  EXPECT_EQ(Written(Key(Dict(F("choice")), "I")), "[1]");
  EXPECT_EQ(Key(Dict(F("combo")), "I"), nullptr);
  // The widgets are drawn at once: viewers need not draw the new texts.
  QVX_Obj root = nullptr, form = nullptr;
  QVX_PDFDocGetRoot(doc_, &root);
  form = Key(root, "AcroForm");
  EXPECT_EQ(Key(form, "NeedAppearances"), nullptr);
  for (const char* name : {"combo", "choice"})
    for (QVX_Obj widget : Widgets(F(name))) EXPECT_NE(Key(Key(widget, "AP"), "N"), nullptr) << name;
}

TEST_F(Fields, FlagsAndObjectsAsValues) {
  QVX_ViewChangeCollection changes = nullptr;
  QVX_Field b = F("group.b"), radio = F("radio");
  // A successful setter hands the caller a collection of changes, which must be destroyed before
  // the variable is used again. The refused calls further down are not followed by a destroy.
  ASSERT_OK(QVX_FieldSetValueAsBool(&b, 0, &changes));
  QVX_ViewChangeCollectionDestroy(changes);
  EXPECT_EQ(Value(b), "/Off");
  EXPECT_EQ(NameAt(Widgets(b)[1], "AS"), "Off");
  ASSERT_OK(QVX_FieldSetValueAsBool(&b, 1, &changes));
  QVX_ViewChangeCollectionDestroy(changes);
  // True is stored as the name of the on state in the widgets' appearances, here Yes. A radio
  // field has a different on state per button, so the same call on it is refused.
  EXPECT_EQ(Value(b), "/Yes");
  QVX_Bool on = 0;
  ASSERT_OK(QVX_FieldGetValueAsBool(&b, &on));
  EXPECT_TRUE(on);
  EXPECT_NE(Error(QVX_FieldSetValueAsBool(&radio, 1, &changes)).find("would not say which button"), std::string::npos);
  QVX_Field name = F("name");
  EXPECT_NE(Error(QVX_FieldSetValueAsBool(&name, 1, &changes)).find("only check boxes and radio"), std::string::npos);
  // Objects: of the field's document, of the kind its type takes.
  QVX_Obj number = nullptr, text = nullptr, array = nullptr, null = nullptr;
  // These objects are made in the field's own document, because an object of another one is
  // refused, as the end of the test shows.
  ASSERT_OK(QVX_PDFDocCreateIndirectNumber(doc_, 4, &number));
  ASSERT_OK(QVX_PDFDocCreateIndirectStringFromUString(doc_, Text("Zed"), &text));
  ASSERT_OK(QVX_PDFDocCreateIndirectArray(doc_, &array));
  ASSERT_OK(QVX_PDFDocCreateIndirectNull(doc_, &null));
  EXPECT_NE(Error(QVX_FieldSetValue(&name, number, &changes)).find("takes a text string, not a number"),
            std::string::npos);
  ASSERT_OK(QVX_FieldSetValue(&name, text, &changes));
  QVX_ViewChangeCollectionDestroy(changes);
  EXPECT_EQ(Value(name), "u:Zed");
  QVX_Obj one = nullptr;
  QVX_ObjPushBackString(array, "one", &one);
  QVX_ObjPushBackString(array, "three", &one);
  QVX_Field choice = F("choice");
  ASSERT_OK(QVX_FieldSetValue(&choice, array, &changes));  // a list allowing several
  QVX_ViewChangeCollectionDestroy(changes);
  EXPECT_EQ(Value(choice), "[u:one,u:three]");
  // The selection follows the array: "one" and "three" stand at positions 0 and 2 of /Opt.
  EXPECT_EQ(Written(Key(Dict(choice), "I")), "[0,2]");
  ASSERT_OK(QVX_FieldSetValue(&name, null, &changes));  // no value
  QVX_ViewChangeCollectionDestroy(changes);
  EXPECT_EQ(Value(name), "null");
  Doc other(pagetest::New());
  QVX_Obj foreign = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectStringFromUString(other, Text("x"), &foreign));
  EXPECT_NE(Error(QVX_FieldSetValue(&name, foreign, &changes)).find("another document"), std::string::npos);
}

TEST_F(Fields, ValuesAsTextTheyRead) {
  // The left side is written unchanged into the file as /V, so it is PDF syntax: #20 in a name is
  // an escaped space. An array gives its first string, and a dictionary an empty text without
  // failing.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"(text)", "text"}, {"/Na#20me", "Na me"}, {"12.5", "12.5"}, {"-3", "-3"}, {"true", "true"},
      {"[(first) (second)]", "first"}, {"<< /A 1 >>", ""}};
  for (const auto& [value, text] : rows) {
    Doc doc(Open(MakeForm("4 0 R", {"<< /T (f) /FT /Tx /V " + value + " >>"})));
    EXPECT_EQ(ValueString(Get(doc, "f")), text) << value;
  }
}

TEST_F(Fields, RenamingMovesAFieldAndKeepsWhatItInherited) {
  QVX_Field a = F("group.a");
  // The parent stays the same here, so only the last part of the name changes. The field keeps its
  // dictionary, and the variable stays usable through all the renames.
  ASSERT_OK(QVX_FieldRename(&a, Text("group.a2")));
  EXPECT_EQ(Name(a), "group.a2");
  EXPECT_EQ(F("group.a2").field, a.field);
  // Out of "group": the flags and default it read from there come along.
  ASSERT_OK(QVX_FieldRename(&a, Text("moved.deep.a")));
  EXPECT_EQ(Name(a), "moved.deep.a");
  EXPECT_EQ(DefaultValue(a), "u:dflt");
  EXPECT_TRUE(Flag(a, 1));
  // Read from the field's own dictionary: the group's /Q 2 was written there, since the new
  // ancestors would not supply it.
  EXPECT_EQ(NumberAt(Dict(a), "Q"), 2);
  EXPECT_EQ(Name(F("moved.deep")), "moved.deep");
  // Each target breaks one rule: the name is taken, the new parent would be the field itself, the
  // new parent is terminal and cannot hold kids, or a part between dots is empty. A refusal must
  // come before anything is moved.
  const std::string errors[][2] = {
      {"group.b", "a field named \"group.b\" exists already"},
      {"moved.deep.a.x", "cannot move below itself"},
      {"name.x", "the field \"name\" is a terminal field"},
      {"bad..name", "has an empty part"},
  };
  for (const auto& [target, message] : errors) {
    SCOPED_TRACE(target);
    EXPECT_NE(Error(QVX_FieldRename(&a, Text(target))).find(message), std::string::npos);
    EXPECT_EQ(Name(a), "moved.deep.a");
  }
  // Moving the last kid out takes the ancestors left empty along.
  QVX_Field b = F("group.b");
  ASSERT_OK(QVX_FieldRename(&b, Text("b")));
  EXPECT_EQ(F("group").field, nullptr);
  std::vector<std::string> names;
  for (const QVX_Field& f : fieldtest::Fields(doc_)) names.push_back(Name(f));
  // A field that moves to another parent goes to the end there, so the two renamed fields close
  // the list in the order in which they were moved.
  EXPECT_EQ(names, (std::vector<std::string>{"name", "radio", "choice", "combo", "push", "sig", "untyped",
                                             "moved.deep.a", "b"}));
  // Saved and read again by qpdf, the names stay.
  const std::string path = TempPath("renamed.pdf");
  ASSERT_OK(QVX_PDFDocSave(doc_, Text(path), 0));
  EXPECT_EQ(Command("qpdf --check '" + path + "'").status, 0);
  EXPECT_NE(Command("qpdf --json --json-key=acroform '" + path + "'").out.find("\"fullname\": \"moved.deep.a\""),
            std::string::npos);
}

// Starts from a new document instead of the fixture's, because the first field created must also
// bring the form dictionary with its fonts and default appearance.
TEST(FieldCreation, MakesTheFormAndFieldsOfEveryType) {
  Doc doc(pagetest::New());
  QVX_Field made{nullptr, nullptr};
  for (int type = 0; type <= 6; ++type) {
    SCOPED_TRACE(type);
    // All seven share the parent "kind", which the first call makes and the later ones reuse.
    ASSERT_OK(QVX_PDFDocFieldCreate(doc, Text("kind.t" + std::to_string(type)), type, nullptr, nullptr, &made));
    EXPECT_EQ(Type(made), type);
  }
  QVX_Obj root = nullptr;
  QVX_PDFDocGetRoot(doc, &root);
  QVX_Obj form = Key(root, "AcroForm");
  EXPECT_EQ(Written(Key(form, "DA")), "u:/Helv 0 Tf 0 g");
  EXPECT_EQ(NameAt(Key(Key(Key(form, "DR"), "Font"), "ZaDb"), "BaseFont"), "ZapfDingbats");
  EXPECT_EQ(NameAt(Key(Key(Key(form, "DR"), "Font"), "Helv"), "BaseFont"), "Helvetica");
  QVX_Size size = 0;
  QVX_ObjSize(Key(form, "Fields"), &size);
  EXPECT_EQ(size, 1u);  // "kind" holds them all
  EXPECT_EQ(Error(QVX_PDFDocFieldCreate(doc, Text("kind.t3"), 3, nullptr, nullptr, &made)),
            "QVX_PDFDocFieldCreate: a field named \"kind.t3\" exists already");
  EXPECT_NE(Error(QVX_PDFDocFieldCreate(doc, Text("x"), 7, nullptr, nullptr, &made)).find("none of 0 to 6"),
            std::string::npos);
  EXPECT_NE(Error(QVX_PDFDocFieldCreate(doc, Text("kind.t3.sub"), 3, nullptr, nullptr, &made)).find("terminal field"),
            std::string::npos);
  // Texts: a text string, a state name, an empty one none.
  ASSERT_OK(QVX_PDFDocFieldCreateFromStrings(doc, Text("t"), 3, Text("v"), Text("d"), &made));
  EXPECT_EQ(Value(made) + " " + DefaultValue(made), "u:v u:d");
  // For a check box the text becomes a name, the state "On". The empty default leaves the field
  // without a /DV.
  ASSERT_OK(QVX_PDFDocFieldCreateFromStrings(doc, Text("c"), 1, Text("On"), Text(""), &made));
  EXPECT_EQ(Value(made) + " " + DefaultValue(made), "/On null");
  const long long before = pagetest::Count(doc);
  (void)before;
  EXPECT_NE(Error(QVX_PDFDocFieldCreateFromStrings(doc, Text("p"), 0, Text("x"), Text(""), &made)).find("push button"),
            std::string::npos);
  EXPECT_EQ(Get(doc, "p").field, nullptr);  // nothing made
  QVX_ObjSize(Key(form, "Fields"), &size);
  // The three are "kind", "t" and "c". None of the refused creations left an entry behind, not
  // even the push button whose value was turned down.
  EXPECT_EQ(size, 3u);
  const std::string path = TempPath("created.pdf");
  ASSERT_OK(QVX_PDFDocSave(doc, Text(path), 0));
  EXPECT_EQ(Command("qpdf --check '" + path + "'").status, 0);
}

TEST_F(Fields, ResetFormSetsFieldsBackToTheirDefaults) {
  ASSERT_GE(SetText(F("group.a"), "changed"), 1);
  ASSERT_GE(SetText(F("name"), "Zoe"), 1);
  ASSERT_GE(SetText(F("group.b"), "Off"), 1);
  QVX_Obj dv = nullptr;
  // Gives the check box a default of its own. Otherwise it would inherit the group's text "dflt",
  // which is no state of its widgets.
  ASSERT_OK(QVX_ObjPutName(Dict(F("group.b")), "DV", "Yes", &dv));
  // Builds and runs a reset action. Without a field name no /Fields list is written and the action
  // covers the whole form; with flag 1 the list names the fields to leave alone.
  auto run = [&](const std::string& fields, int flags) {
    QVX_Action action = nullptr;
    EXPECT_OK(QVX_ActionCreateResetForm(reinterpret_cast<QVX_SDFDoc>(doc_.handle), &action));
    QVX_Obj dict = nullptr, list = nullptr, item = nullptr;
    QVX_ActionGetSDFObj(action, &dict);
    if (!fields.empty()) {
      QVX_ObjPutArray(dict, "Fields", &list);
      QVX_ObjPushBackString(list, fields.c_str(), &item);
    }
    QVX_ObjPutNumber(dict, "Flags", flags, &item);
    EXPECT_OK(QVX_Action_Execute(action));
  };
  // Naming a non-terminal field reaches the terminal fields below it.
  run("group", 0);  // the group's fields only
  EXPECT_EQ(Value(F("group.a")), "u:dflt");
  EXPECT_EQ(Value(F("group.b")), "/Yes");
  EXPECT_EQ(NameAt(Widgets(F("group.b"))[0], "AS"), "Yes");
  EXPECT_EQ(Value(F("name")), "u:Zoe");
  // Changes the field once more, so that the next run has something to set back and its effect can
  // be seen.
  ASSERT_GE(SetText(F("group.a"), "again"), 1);
  run("name", 1);  // all but "name"
  EXPECT_EQ(Value(F("name")), "u:Zoe");
  EXPECT_EQ(Value(F("group.a")), "u:dflt");
  EXPECT_EQ(Value(F("radio")), "null");  // no /DV: no /V
  EXPECT_EQ(NameAt(Widgets(F("radio"))[0], "AS"), "Off");
  run("", 0);  // all of them
  // "name" has no /DV anywhere above it, so a reset removes its value instead of restoring the
  // "Ann" it was opened with.
  EXPECT_EQ(Value(F("name")), "null");
}

TEST_F(Fields, HideActionsHideTheWidgetsOfTheFieldsTheyName) {
  const char* names[] = {"group"};
  QVX_Action action = nullptr;
  ASSERT_OK(QVX_ActionCreateHideField(reinterpret_cast<QVX_SDFDoc>(doc_.handle), 1, names, &action));
  ASSERT_OK(QVX_Action_Execute(action));
  // The value 2 in a widget's /F is the hidden bit. It is masked out so that other annotation
  // flags do not matter.
  for (const char* name : {"group.a", "group.b"})
    for (QVX_Obj widget : Widgets(F(name))) EXPECT_EQ(static_cast<int>(NumberAt(widget, "F", 0)) & 2, 2) << name;
  EXPECT_EQ(NumberAt(Widgets(F("name"))[0], "F", 0), 0);
  QVX_Obj dict = nullptr, flag = nullptr;
  QVX_ActionGetSDFObj(action, &dict);
  // The same action runs again after its dictionary is edited, so executing must read /H at that
  // moment. False shows the widgets again by clearing the bit.
  QVX_ObjPutBool(dict, "H", 0, &flag);
  ASSERT_OK(QVX_Action_Execute(action));
  for (QVX_Obj widget : Widgets(F("group.b"))) EXPECT_EQ(static_cast<int>(NumberAt(widget, "F", 0)) & 2, 0);
}

TEST_F(Fields, TriggerActionsOfTheFieldEvents) {
  // The field has actions for two of its four events. Those answer to 13 and 16, while 14 and 15
  // give null without an error.
  Doc doc(Open(MakeForm("4 0 R", {"<< /T (f) /FT /Tx /AA << /K 5 0 R /C 5 0 R >> >>",
                                  "<< /S /JavaScript /JS (1) >>"})));
  QVX_Field f = Get(doc, "f");
  for (int event = 13; event <= 16; ++event) {
    QVX_Obj action = nullptr;
    ASSERT_OK(QVX_FieldGetTriggerAction(&f, event, &action));
    EXPECT_EQ(action != nullptr, event == 13 || event == 16) << event;
  }
  QVX_Obj action = nullptr;
  EXPECT_EQ(Error(QVX_FieldGetTriggerAction(&f, 12, &action)),
            "QVX_FieldGetTriggerAction: trigger event 12 is no field event (they are 13 to 16)");
}

TEST_F(Fields, AReleaseWordIsReleasedOnceByTheFieldHoldingIt) {
  // Later counts are compared with this one, so the test does not depend on what was alive before
  // it.
  const long long live = pagetest::Live("FieldResource");
  QVX_Field held{nullptr, nullptr};
  ASSERT_OK(QVX_TestFieldHoldingResource(Dict(F("name")), &held));
  EXPECT_NE(held.release, nullptr);
  EXPECT_EQ(pagetest::Live("FieldResource"), live + 1);
  // A copy holds a word of its own.
  QVX_Field copy{nullptr, nullptr};
  ASSERT_OK(QVX_FieldAssign(&copy, &held));
  EXPECT_NE(copy.release, nullptr);
  EXPECT_NE(copy.release, held.release);
  EXPECT_EQ(pagetest::Live("FieldResource"), live + 2);
  // Assigning over a field releases its own word first.
  ASSERT_OK(QVX_FieldAssign(&copy, &held));
  EXPECT_EQ(pagetest::Live("FieldResource"), live + 2);
  QVX_Field plain = F("name");
  // The source has no word, so the copy ends with none and its old one is released, leaving just
  // the one in "held".
  ASSERT_OK(QVX_FieldAssign(&copy, &plain));
  EXPECT_EQ(copy.release, nullptr);
  EXPECT_EQ(pagetest::Live("FieldResource"), live + 1);
  ASSERT_OK(QVX_FieldDestroy(&held));
  EXPECT_EQ(held.release, nullptr);
  EXPECT_EQ(pagetest::Live("FieldResource"), live);
  // The first destroy cleared the release word, which is what makes a second one on the same
  // structure harmless.
  ASSERT_OK(QVX_FieldDestroy(&held));  // nothing left to release
  // A structure naming a word released already is refused.
  QVX_Field stale{plain.field, nullptr};
  ASSERT_OK(QVX_TestFieldHoldingResource(Dict(F("name")), &stale));
  // A plain structure copy duplicates the pointer without making a new word, unlike
  // QVX_FieldAssign. Once one of the two is destroyed, the other names a word that is gone.
  QVX_Field twin = stale;
  ASSERT_OK(QVX_FieldDestroy(&stale));
  EXPECT_EQ(Error(QVX_FieldDestroy(&twin)), "QVX_FieldDestroy: the field's resource was released already");
  EXPECT_EQ(Error(QVX_FieldAssign(&copy, &twin)), "QVX_FieldAssign: the source field's resource was released already");
  EXPECT_EQ(pagetest::Live("FieldResource"), live);
}

TEST_F(Fields, ViewChangesListTheWidgetsAndAreReleasedOnce) {
  const long long live = pagetest::Live("ViewChangeCollection");
  QVX_ViewChangeCollection changes = nullptr, copy = nullptr;
  QVX_Field b = F("group.b");
  // The box already holds Yes, yet both widgets are listed: the changes name the field's widgets,
  // not just those whose state differs.
  ASSERT_OK(QVX_FieldSetValueAsString(&b, Text("Yes"), &changes));
  int count = 0;
  ASSERT_OK(QVX_TestViewChangeCount(changes, &count));
  EXPECT_EQ(count, 2);
  QVX_Obj widget = nullptr;
  ASSERT_OK(QVX_TestViewChangeWidget(changes, 1, &widget));
  EXPECT_EQ(widget, Widgets(b)[1]);
  ASSERT_OK(QVX_ViewChangeCollectionCreate(&copy));
  // Assigning copies the list into the second collection. Both stay alive on their own, so each
  // needs its own destroy.
  ASSERT_OK(QVX_ViewChangeCollectionAssign(copy, changes));
  ASSERT_OK(QVX_TestViewChangeCount(copy, &count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(pagetest::Live("ViewChangeCollection"), live + 2);
  ASSERT_OK(QVX_ViewChangeCollectionDestroy(changes));
  ASSERT_OK(QVX_ViewChangeCollectionDestroy(copy));
  // Destroying null is allowed, while destroying the same collection twice is an error, checked
  // last.
  ASSERT_OK(QVX_ViewChangeCollectionDestroy(nullptr));
  EXPECT_EQ(pagetest::Live("ViewChangeCollection"), live);
  EXPECT_NE(Error(QVX_ViewChangeCollectionDestroy(copy)), "<ok>");
}

TEST_F(Fields, AppearancesAreDrawnAndErased) {
  QVX_Field name = F("name");
  // This field was written without an /AP, so one found afterwards was drawn by this call.
  ASSERT_OK(QVX_FieldRefreshAppearance(&name));
  for (QVX_Obj widget : Widgets(name)) EXPECT_NE(Key(Key(widget, "AP"), "N"), nullptr);
  QVX_Obj root = nullptr;
  QVX_PDFDocGetRoot(doc_, &root);
  QVX_Obj form = Key(root, "AcroForm");
  QVX_Obj flag = nullptr;
  ASSERT_OK(QVX_ObjPutBool(form, "NeedAppearances", 1, &flag));
  ASSERT_OK(QVX_PDFDocRefreshFieldAppearances(doc_));
  // Once the appearances are drawn, the request for viewers to draw them is taken out of the form.
  EXPECT_EQ(Key(form, "NeedAppearances"), nullptr);
  QVX_Field b = F("group.b");
  ASSERT_OK(QVX_FieldEraseAppearance(&b));
  for (QVX_Obj widget : Widgets(b)) EXPECT_EQ(Key(widget, "AP"), nullptr);
}

// Flattening: the widgets a page lists drawn into it, off the page and out of
// their field; a field without widgets, and an ancestor without kids, leave
// the form.
TEST_F(Fields, FlatteningDrawsWidgetsIntoThePageAndTakesThemOutOfTheForm) {
  QVX_Page page = nullptr;
  ASSERT_OK(QVX_PDFDocGetPage(doc_, 1, &page));
  auto annots = [&] {
    QVX_UInt32 count = 0;
    EXPECT_EQ(Error(QVX_PageGetNumAnnots(page, &count)), "<ok>");
    return count;
  };
  QVX_Obj page_dict = nullptr;
  ASSERT_OK(QVX_PageGetSDFObj(page, &page_dict));
  // Matches the annotation list in EveryKind, and the later counts go down from it: two check box
  // widgets leave 9, "group.a" leaves 8.
  ASSERT_EQ(annots(), 11u);
  // A page that lists none of the field's widgets: an error, nothing changes.
  QVX_Page other = nullptr;
  const QVX_rect box{0, 0, 612, 792, nullptr};
  ASSERT_OK(QVX_PDFDocPageCreate(doc_, &box, &other));
  QVX_Field name = F("name");
  EXPECT_NE(Error(QVX_FieldFlatten(&name, other)).find("lists no widget of the field \"name\""), std::string::npos);
  EXPECT_EQ(annots(), 11u);
  // Two check-box widgets with their states' appearances.
  QVX_Field b = F("group.b");
  // Kept before the call, because flattening removes the field and its widgets can then no longer
  // be found by name.
  const std::vector<QVX_Obj> b_widgets = Widgets(b);
  // Flattening can be asked of the page or of the field. This call and the QVX_FieldFlatten below
  // cover both ways.
  ASSERT_OK(QVX_PageFlattenField(page, &b));
  EXPECT_EQ(annots(), 9u);
  EXPECT_EQ(F("group.b").field, nullptr);
  EXPECT_NE(F("group").field, nullptr);  // still holds group.a
  for (QVX_Obj widget : b_widgets) EXPECT_EQ(Key(widget, "P"), nullptr);
  EXPECT_NE(Key(Key(page_dict, "Resources"), "XObject"), nullptr);
  // The last kid of "group" goes: so does "group".
  QVX_Field a = F("group.a");
  ASSERT_OK(QVX_FieldFlatten(&a, page));
  EXPECT_EQ(F("group").field, nullptr);
  EXPECT_EQ(annots(), 8u);
  // Every widget of the form (those without appearances drawn first).
  ASSERT_OK(QVX_PDFDocFlattenAnnotations(doc_, 1));
  EXPECT_EQ(annots(), 0u);
  EXPECT_TRUE(fieldtest::Fields(doc_).empty());
  QVX_Obj root = nullptr;
  QVX_PDFDocGetRoot(doc_, &root);
  QVX_Obj fields = Key(Key(root, "AcroForm"), "Fields");
  // Starts at a figure the call must overwrite, so the 0 below is known to come from the array,
  // which stays in the form though it is empty.
  QVX_Size size = 99;
  ASSERT_OK(QVX_ObjSize(fields, &size));
  EXPECT_EQ(size, 0u);
}

}  // namespace
}  // namespace fieldtest
