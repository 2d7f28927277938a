// Features of a document as a whole through the flat interface: the trigger
// actions of its events and its open action (also the initial page of the
// viewer preferences) after a save, attachments as qpdf's attachment helper
// finds them, tagging, the structure tree root and optional content of real
// and damaged files as qpdf reads them, and the work this core leaves for
// text extraction and rendering.
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <climits>
#include <map>

#include "DocInfoSupport.h"
#include "DocumentSupport.h"
#include "QVX_test.h"

using namespace docinfotest;
using pagetest::Doc;
using pagetest::Message;

namespace {

QVX_SDFDoc Sdf(QVX_PDFDoc doc) { return reinterpret_cast<QVX_SDFDoc>(doc); }

QVX_Obj Root(QVX_PDFDoc doc) {
  QVX_Obj root = nullptr;
  EXPECT_OK(QVX_PDFDocGetRoot(doc, &root));
  return root;
}

unsigned Number(QVX_Obj obj) {
  QVX_UInt32 number = 0;
  EXPECT_OK(QVX_ObjGetObjNum(obj, &number));
  return number;
}

// Null is a proper answer here, meaning the event has no action; only a failed call is recorded as
// an error.
QVX_Obj Trigger(QVX_PDFDoc doc, int event) {
  QVX_Obj action = nullptr;
  EXPECT_OK(QVX_PDFDocGetTriggerAction(doc, event, &action));
  return action;
}

QVX_Action OpenAction(QVX_PDFDoc doc) {
  QVX_Action action = nullptr;
  EXPECT_OK(QVX_PDFDocGetOpenAction(doc, &action));
  return action;
}

int TypeOf(QVX_Action action) {
  // Starts at a number that no test expects as a type, so an answer left unwritten can't pass for
  // type 0, the go-to action.
  int type = -1;
  EXPECT_OK(QVX_ActionGetType(action, &type));
  return type;
}

bool ValidAction(QVX_Action action) {
  QVX_Bool valid = 0;
  EXPECT_OK(QVX_ActionIsValid(action, &valid));
  return valid != 0;
}

// The page number (from 1) a go-to action leads to; 0 for none.
int DestPage(QVX_Action action) {
  QVX_Destination dest = nullptr;
  EXPECT_OK(QVX_ActionGetDest(action, &dest));
  // An action without a destination counts as leading to no page.
  if (!dest) return 0;
  QVX_Page page = nullptr;
  EXPECT_OK(QVX_DestinationGetPage(dest, &page));
  int index = 0;
  // The index call is compared with null instead of being expected to succeed: a destination may
  // lead to an invalid page, for which a refusal is an ordinary result and is turned into 0.
  return QVX_PageGetIndex(page, &index) == nullptr ? index : 0;
}

bool Modified(QVX_PDFDoc doc) {
  QVX_Bool modified = 0;
  EXPECT_OK(QVX_PDFDocIsModified(doc, &modified));
  return modified != 0;
}

QVX_PDFDocViewPrefs PrefsOf(QVX_PDFDoc doc) {
  QVX_PDFDocViewPrefs prefs = nullptr;
  EXPECT_OK(QVX_PDFDocGetViewPrefs(doc, &prefs));
  return prefs;
}

QVX_Page Page(QVX_PDFDoc doc, unsigned number) { return pagetest::PageAt(doc, number); }

// Gives the object number of the page's dictionary, not its place in the document: the single page
// that FileWithCatalog builds would give 3, not 1. That is what can be compared with the object
// ids qpdf reports.
unsigned PageNumber(QVX_Page page) {
  QVX_Obj obj = nullptr;
  EXPECT_OK(QVX_PageGetSDFObj(page, &obj));
  return Number(obj);
}

// A one-page file whose catalog holds these further entries (objects 4 on
// follow as given).
std::string FileWithCatalog(const std::string& entries, const std::vector<std::string>& more = {}) {
  // The entries go into the catalog dictionary as raw PDF text, which lets the tests write values
  // of the wrong kind and references to objects that don't exist. The first of `more` becomes
  // object 4.
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R " + entries + " >>",
                                     "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"};
  bodies.insert(bodies.end(), more.begin(), more.end());
  return pagetest::MakePdf(bodies);
}

// Takes the question as a function pointer, so one helper serves the calls that answer yes or no
// about a document. The start value 2 equals neither answer, so a comparison with 0 or 1 fails if
// nothing was written.
QVX_Bool Flag(QVX_exception_ (*ask)(QVX_PDFDoc, QVX_Bool*), QVX_PDFDoc doc) {
  QVX_Bool flag = 2;
  EXPECT_OK(ask(doc, &flag));
  return flag;
}

// Null means the document has no usable array of groups, which the tests on damaged files rely on;
// it is not a failure of the call.
QVX_Obj Ocgs(QVX_PDFDoc doc) {
  QVX_Obj groups = nullptr;
  EXPECT_OK(QVX_PDFDocGetOCGs(doc, &groups));
  return groups;
}

QVX_OCGConfig Config(QVX_PDFDoc doc) {
  QVX_OCGConfig config = nullptr;
  EXPECT_OK(QVX_PDFDocGetOCGConfig(doc, &config));
  return config;
}

// Like Config above, this returns a view that the library owns: asking twice gives the same
// handle, and the tests never release it.
QVX_STree Tree(QVX_PDFDoc doc) {
  QVX_STree tree = nullptr;
  EXPECT_OK(QVX_PDFDocGetStructTree(doc, &tree));
  return tree;
}

}  // namespace

// ---- Trigger actions ----

TEST(DocTriggers, EachDocumentEventReadsItsEntryOfTheCatalogsAAAfterASave) {
  // The order matters: the event number is 17 plus the position in this list, so "WC" is 17 and
  // "DP" is 21. Each script is its own key, so an action filed under or read from the wrong entry
  // shows up as the wrong text.
  const char* keys[] = {"WC", "WS", "DS", "WP", "DP"};
  Doc doc(Pages(1));
  EXPECT_EQ(Trigger(doc, 18), nullptr);  // no /AA yet
  QVX_Obj aa = nullptr;
  ASSERT_OK(QVX_ObjPutDict(Root(doc), "AA", &aa));
  for (const char* key : keys) {
    QVX_Obj action = nullptr, value = nullptr;
    // The actions are made as indirect objects so that each has an object number of its own, by
    // which the two readers' answers are compared below.
    ASSERT_OK(QVX_PDFDocCreateIndirectDict(doc, &action));
    ASSERT_OK(QVX_ObjPutName(action, "S", "JavaScript", &value));
    ASSERT_OK(QVX_ObjPutString(action, "JS", key, &value));
    ASSERT_OK(QVX_ObjPut(aa, key, action, &value));
  }
  const std::string saved = pagetest::Save(doc);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  Doc again(pagetest::Open(saved));
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(keys[i]);
    QPDFObjectHandle theirs = pdf->getRoot().getKey("/AA").getKey(std::string("/") + keys[i]);
    ASSERT_TRUE(theirs.isDictionary());
    EXPECT_EQ(theirs.getKey("/JS").getStringValue(), keys[i]);
    QVX_Obj ours = Trigger(again, 17 + i);
    ASSERT_NE(ours, nullptr);
    // Both numbers are read from the same saved bytes, so the check holds even if saving gives the
    // objects new numbers.
    EXPECT_EQ(Number(ours), static_cast<unsigned>(theirs.getObjectID()));
  }
  EXPECT_FALSE(Modified(again));  // reading changes nothing
}

TEST(DocTriggers, OtherEventNumbersAreErrorsAndEntriesOfTheWrongKindReadAsNone) {
  // Three ways to have no action: /WC is a number, /DS is an array and /DP (event 21) is absent.
  // Only /WS, event 18, holds a dictionary.
  Doc doc(pagetest::Open(FileWithCatalog("/AA << /WC 5 /WS << /S /Named /N /NextPage >> /DS [1 2] >>")));
  EXPECT_EQ(Trigger(doc, 17), nullptr);
  EXPECT_NE(Trigger(doc, 18), nullptr);
  EXPECT_EQ(Trigger(doc, 19), nullptr);
  EXPECT_EQ(Trigger(doc, 21), nullptr);
  // 16 and 22 are the nearest numbers on either side of the range, and the two extremes would
  // expose an index worked out by subtraction without a check first.
  for (int event : {INT_MIN, -1, 0, 11, 12, 16, 22, INT_MAX}) {
    SCOPED_TRACE(event);
    QVX_Obj action = nullptr;
    EXPECT_EQ(Message(QVX_PDFDocGetTriggerAction(doc, event, &action)),
              "QVX_PDFDocGetTriggerAction: event " + std::to_string(event) +
                  " is no document event (17 to 21; the events below 17 are those of annotations, pages and form "
                  "fields)");
  }
  // Here /AA itself is of the wrong kind: an array, though its one item is a proper action. No
  // event may find it.
  Doc array(pagetest::Open(FileWithCatalog("/AA [4 0 R]", {"<< /S /Named /N /NextPage >>"})));
  for (int event = 17; event <= 21; ++event) EXPECT_EQ(Trigger(array, event), nullptr);
}

// ---- The open action and the initial page ----

TEST(DocOpenAction, AnActionSetIsStoredByReferenceAndReadBackAfterASave) {
  Doc doc(Pages(2));
  // A non-null start, so that the null below proves the call writes its answer when there is no
  // open action.
  QVX_Action none = reinterpret_cast<QVX_Action>(1);
  ASSERT_OK(QVX_PDFDocGetOpenAction(doc, &none));
  EXPECT_EQ(none, nullptr);
  QVX_Action uri = nullptr;
  ASSERT_OK(QVX_ActionCreateURI(Sdf(doc), "https://example.org/", &uri));
  ASSERT_OK(QVX_PDFDocSetOpenAction(doc, uri));
  EXPECT_EQ(OpenAction(doc), uri);  // the same view
  ASSERT_OK(QVX_PDFDocSetOpenAction(doc, uri));  // again: nothing changes
  // The same facts must hold under both values of the save flags, so nothing here may depend on
  // how the file is written.
  for (QVX_UInt32 flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    const std::string saved = pagetest::Save(doc, flags);
    auto pdf = Qpdf(saved);
    ASSERT_TRUE(pdf);
    QPDFObjectHandle theirs = pdf->getRoot().getKey("/OpenAction");
    ASSERT_TRUE(theirs.isDictionary());
    // A reference in the catalog, not a copy of the dictionary written in place, is what shows the
    // action is stored as the object it already is.
    EXPECT_TRUE(theirs.isIndirect());
    EXPECT_EQ(theirs.getKey("/URI").getStringValue(), "https://example.org/");
    Doc again(pagetest::Open(saved));
    QVX_Action back = OpenAction(again);
    EXPECT_TRUE(ValidAction(back));
    EXPECT_EQ(TypeOf(back), 5);  // URI
  }

  Doc other(Pages(1));
  EXPECT_EQ(Message(QVX_PDFDocSetOpenAction(other, uri)),
            "QVX_PDFDocSetOpenAction: the action belongs to another document");
  EXPECT_EQ(Message(QVX_PDFDocSetOpenAction(doc, nullptr)), "QVX_PDFDocSetOpenAction: null action");
  // Two calls were refused above, one on each document, and the action set earlier is still the
  // open action of `doc`.
  EXPECT_EQ(OpenAction(doc), uri);
}

TEST(DocOpenAction, ADestinationReadsAsAGoToActionAndReadingNeverRewritesTheCatalog) {
  Doc doc(pagetest::Open(FileWithCatalog("/OpenAction [3 0 R /FitH 700]")));
  // The file holds a bare destination array and no action dictionary. The library still hands out
  // an action handle, which stands on the array itself, and that handle must answer the usual
  // questions about actions without a dictionary being written to back it.
  QVX_Action action = OpenAction(doc);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(OpenAction(doc), action);
  EXPECT_TRUE(ValidAction(action));
  EXPECT_EQ(TypeOf(action), 0);  // GoTo
  EXPECT_EQ(DestPage(action), 1);
  QVX_Obj obj = nullptr, next = reinterpret_cast<QVX_Obj>(1);
  ASSERT_OK(QVX_ActionGetSDFObj(action, &obj));
  EXPECT_EQ(doctest::Serialised(obj), "[3 0 R /FitH 700]");
  // An array has no /Next entry to look in, so there is no following action; the start value of 1
  // shows that null was written.
  ASSERT_OK(QVX_ActionGetNext(action, &next));
  EXPECT_EQ(next, nullptr);
  QVX_Bool flag = 2;
  ASSERT_OK(QVX_ActionNeedsWriteLock(action, &flag));
  EXPECT_EQ(flag, 0);
  EXPECT_OK(QVX_Action_Execute(action));
  EXPECT_EQ(Message(QVX_Action_GetFormActionFlag(action, 0, &flag)),
            "QVX_Action_GetFormActionFlag: a GoTo action has no form-action flags (only SubmitForm and ResetForm have)");
  EXPECT_FALSE(Modified(doc));
  ASSERT_OK(QVX_ObjFindObj(Root(doc), "OpenAction", &obj));
  // Read again from the catalog: after all those questions the entry is still the array, not a
  // dictionary made for convenience.
  EXPECT_EQ(doctest::Serialised(obj), "[3 0 R /FitH 700]");

  // Set again, it stays the destination it is; on a bookmark it becomes a
  // go-to dictionary.
  ASSERT_OK(QVX_PDFDocSetOpenAction(doc, action));
  EXPECT_EQ(OpenAction(doc), action);
  QVX_Bookmark item = nullptr;
  ASSERT_OK(QVX_BookmarkCreate(doc, Text("start"), &item));
  ASSERT_OK(QVX_BookmarkSetAction(item, action));
  QVX_Obj item_obj = nullptr;
  ASSERT_OK(QVX_BookmarkGetSDFObj(item, &item_obj));
  ASSERT_OK(QVX_ObjFindObj(item_obj, "A", &obj));
  // The bookmark's /A is given an action dictionary, so the array is wrapped as the /D of a new
  // go-to. The catalog keeps its plain array, as the saved file shows below.
  EXPECT_EQ(doctest::Serialised(obj), "<</D [3 0 R /FitH 700]/S /GoTo>>");

  const std::string saved = pagetest::Save(doc);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  EXPECT_EQ(pdf->getRoot().getKey("/OpenAction").unparse(), "[ 3 0 R /FitH 700 ]");
}

TEST(DocOpenAction, OpenActionsOfEveryKindReadAsWellAsTheyGo) {
  struct Case {
    const char* entry;
    bool action;  // a handle comes back
    bool valid;
    int type;
  };
  // The last two columns count only where a handle comes back. A dictionary without /S gives a
  // handle that is not valid, of type 19, while an empty array gives a valid go-to that leads
  // nowhere: being valid as an action says nothing about its destination.
  const Case cases[] = {
      {"", false, false, 0},
      {"/OpenAction 5", false, false, 0},
      {"/OpenAction null", false, false, 0},
      {"/OpenAction /Name", true, true, 0},  // a name is read as a named destination
      {"/OpenAction (chapter)", true, true, 0},
      {"/OpenAction << /Foo 1 >>", true, false, 19},
      {"/OpenAction << /S /Named /N /LastPage >>", true, true, 9},
      {"/OpenAction 9 0 R", false, false, 0},  // dangling
      {"/OpenAction []", true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Doc doc(pagetest::Open(FileWithCatalog(c.entry)));
    QVX_Action action = OpenAction(doc);
    EXPECT_EQ(action != nullptr, c.action);
    // Without a handle there is nothing to ask for its type or validity, so those cases end here.
    if (!action) continue;
    EXPECT_EQ(ValidAction(action), c.valid);
    EXPECT_EQ(TypeOf(action), c.type);
    // The go-to cases in the table are names that the file doesn't define and an empty array, so
    // none of them may report a page.
    if (c.type == 0) {
      EXPECT_EQ(DestPage(action), 0);  // leads to no page of the file
    }
    EXPECT_FALSE(Modified(doc));
  }
}

TEST(DocInitialPage, TheDestinationBecomesTheOpenActionAndIsReadBackAfterASave) {
  Doc doc(Pages(3));
  QVX_PDFDocViewPrefs prefs = PrefsOf(doc);
  QVX_Action uri = nullptr;
  ASSERT_OK(QVX_ActionCreateURI(Sdf(doc), "https://example.org/", &uri));
  // An open action of another kind is put in place first, so that the next call has something to
  // replace: both use the same catalog entry.
  ASSERT_OK(QVX_PDFDocSetOpenAction(doc, uri));
  QVX_Destination dest = nullptr;
  ASSERT_OK(QVX_DestinationCreateFit(Page(doc, 2), &dest));
  ASSERT_OK(QVX_PDFDocViewPrefsSetInitialPage(prefs, dest));  // replaces the action

  const std::string saved = pagetest::Save(doc);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  QPDFObjectHandle theirs = pdf->getRoot().getKey("/OpenAction");
  // An explicit destination is stored as the bare array, not inside a go-to dictionary. That is
  // the form ADestinationReadsAsAGoToActionAndReadingNeverRewritesTheCatalog starts from.
  ASSERT_TRUE(theirs.isArray());
  // The number on the right comes from the document in memory and the one on the left from the
  // saved file, so this save must leave the page's object number as it was.
  EXPECT_EQ(theirs.getArrayItem(0).getObjectID(), static_cast<int>(PageNumber(Page(doc, 2))));
  EXPECT_EQ(theirs.getArrayItem(1).unparse(), "/Fit");
  Doc again(pagetest::Open(saved));
  QVX_Action back = OpenAction(again);
  EXPECT_EQ(TypeOf(back), 0);
  EXPECT_EQ(DestPage(back), 2);

  // A named destination (a string, as in a /Dests name tree) becomes a go-to
  // action naming it (here by a reference to the indirect string); a
  // destination dictionary gives its /D.
  QVX_Obj name = nullptr, dict = nullptr, value = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectString(doc, reinterpret_cast<const QVX_UChar*>("intro"), 5, &name));
  ASSERT_OK(QVX_DestinationCreate(name, &dest));
  ASSERT_OK(QVX_PDFDocViewPrefsSetInitialPage(prefs, dest));
  QVX_Obj stored = nullptr;
  ASSERT_OK(QVX_ObjFindObj(Root(doc), "OpenAction", &stored));
  // The string is an indirect object, so /D holds a reference to it; the expected text is built
  // from its number because that number is not fixed in advance.
  EXPECT_EQ(doctest::Serialised(stored), "<</D " + std::to_string(Number(name)) + " 0 R/S /GoTo>>");
  ASSERT_OK(QVX_PDFDocCreateIndirectDict(doc, &dict));
  ASSERT_OK(QVX_ObjPutName(dict, "D", "intro", &value));
  ASSERT_OK(QVX_DestinationCreate(dict, &dest));
  ASSERT_OK(QVX_PDFDocViewPrefsSetInitialPage(prefs, dest));
  ASSERT_OK(QVX_ObjFindObj(Root(doc), "OpenAction", &stored));
  // The stored action holds the name itself and not the dictionary it came from: the outer /D is
  // taken off, or the result would be a /D inside a /D.
  EXPECT_EQ(doctest::Serialised(stored), "<</D /intro/S /GoTo>>");

  // Refused, changing nothing.
  Doc other(Pages(1));
  QVX_Destination foreign = nullptr;
  ASSERT_OK(QVX_DestinationCreateFit(Page(other, 1), &foreign));
  EXPECT_EQ(Message(QVX_PDFDocViewPrefsSetInitialPage(prefs, foreign)),
            "QVX_PDFDocViewPrefsSetInitialPage: the destination belongs to another document");
  EXPECT_EQ(Message(QVX_PDFDocViewPrefsSetInitialPage(prefs, nullptr)),
            "QVX_PDFDocViewPrefsSetInitialPage: null destination");
  EXPECT_EQ(Message(QVX_PDFDocViewPrefsSetInitialPage(nullptr, dest)),
            "QVX_PDFDocViewPrefsSetInitialPage: null viewer preferences");
  QVX_Obj number = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectDict(doc, &dict));
  // A destination can be made on this dictionary, but its /D is a number, neither an array nor a
  // name or string. The refusal comes only when it is to be stored.
  ASSERT_OK(QVX_ObjPutNumber(dict, "D", 4, &number));
  ASSERT_OK(QVX_DestinationCreate(dict, &dest));
  EXPECT_EQ(Message(QVX_PDFDocViewPrefsSetInitialPage(prefs, dest)),
            "QVX_PDFDocViewPrefsSetInitialPage: the destination holds no explicit or named destination");
  ASSERT_OK(QVX_ObjFindObj(Root(doc), "OpenAction", &stored));
  // Still the action set before the four refusals, so each was turned down before the catalog was
  // touched.
  EXPECT_EQ(doctest::Serialised(stored), "<</D /intro/S /GoTo>>");
}

// ---- Attachments ----

TEST(DocAttachments, AttachmentsAreFiledUnderTheirKeysAndQpdfFindsThemWithTheirData) {
  const std::string dir = doctest::ScratchDir("doc-attachments");
  doctest::WriteBytes(dir + "/notes.txt", "first notes\n");
  // The length is given because the data holds a zero byte: one byte, three letters, the zero and
  // a one make 6. Without it the string would end after four bytes, and the test could not tell
  // whether binary data survives.
  doctest::WriteBytes(dir + "/image.bin", std::string("\x89PNG\0\x01", 6));
  Doc doc(Pages(1));
  QVX_FileSpec notes = nullptr, image = nullptr;
  ASSERT_OK(QVX_FileSpecCreate(Sdf(doc), Text(dir + "/notes.txt"), 1, &notes));
  ASSERT_OK(QVX_FileSpecCreate(Sdf(doc), Text(dir + "/image.bin"), 1, &image));
  // Five calls leave four attachments, since the second use of one key replaces the first. The
  // keys also cover letters outside ASCII and an empty key, which is accepted, and one
  // specification may be filed under several keys.
  ASSERT_OK(QVX_PDFDocAddFileAttachment(doc, Text("notes.txt"), notes));
  ASSERT_OK(QVX_PDFDocAddFileAttachment(doc, Text("K\xC3\xA4se"), notes));  // the same file again
  ASSERT_OK(QVX_PDFDocAddFileAttachment(doc, Text("\xCE\xB1"), notes));
  ASSERT_OK(QVX_PDFDocAddFileAttachment(doc, Text("\xCE\xB1"), image));  // replaces
  ASSERT_OK(QVX_PDFDocAddFileAttachment(doc, Text(""), image));

  for (QVX_UInt32 flags : {0u, 1u}) {
    SCOPED_TRACE(flags);
    const std::string saved = pagetest::Save(doc, flags);
    auto pdf = Qpdf(saved);
    ASSERT_TRUE(pdf);
    QPDFEmbeddedFileDocumentHelper attachments(*pdf);
    ASSERT_TRUE(attachments.hasEmbeddedFiles());
    // A map, so that the comparison does not depend on the order in which the attachments are
    // listed, and so that a missing or surplus key fails it as surely as wrong data.
    std::map<std::string, std::string> found;
    for (auto& [key, spec] : attachments.getEmbeddedFiles()) {
      auto data = spec->getEmbeddedFileStream().getStreamData(qpdf_dl_all);
      found[key] = std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    const std::map<std::string, std::string> expected = {{"", std::string("\x89PNG\0\x01", 6)},
                                                         {"K\xC3\xA4se", "first notes\n"},
                                                         {"notes.txt", "first notes\n"},
                                                         {"\xCE\xB1", std::string("\x89PNG\0\x01", 6)}};
    EXPECT_EQ(found, expected);
    // The file was given with its full path, but the name qpdf reads is only the last part of it.
    EXPECT_EQ(attachments.getEmbeddedFile("notes.txt")->getFilename(), "notes.txt");
  }
}

TEST(DocAttachments, AnAttachmentJoinsThoseOfARealFileAndWhatIsRefusedChangesNothing) {
  const std::string path = doctest::CorpusDir() + "/qpdf__qtest__qpdf__enc-XI-attachments-base.pdf";
  // Without a corpus directory the path above leads to no file, so the test stops here, before it
  // is read.
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  const std::string dir = doctest::ScratchDir("doc-attachments-real");
  doctest::WriteBytes(dir + "/added.txt", "added");
  Doc doc(pagetest::Open(doctest::ReadBytes(path)));
  QVX_FileSpec spec = nullptr;
  ASSERT_OK(QVX_FileSpecCreate(Sdf(doc), Text(dir + "/added.txt"), 1, &spec));
  ASSERT_OK(QVX_PDFDocAddFileAttachment(doc, Text("added.txt"), spec));
  const std::string saved = pagetest::Save(doc, 1);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  std::vector<std::string> keys;
  for (auto& entry : QPDFEmbeddedFileDocumentHelper(*pdf).getEmbeddedFiles()) keys.push_back(entry.first);
  // The file brought two attachments of its own. Both must still be found beside the new one, so
  // adding extends the existing name tree and doesn't start a fresh one.
  EXPECT_EQ(keys, (std::vector<std::string>{"added.txt", "attachment1.txt", "attachment2.png"}));

  // Refused: no key, no specification, a file name alone, another
  // document's specification; a fresh document keeps no /Names.
  Doc fresh(Pages(1));
  QVX_Obj string = nullptr;
  ASSERT_OK(QVX_PDFDocCreateIndirectString(fresh, reinterpret_cast<const QVX_UChar*>("a.txt"), 5, &string));
  QVX_FileSpec name_only = nullptr;
  // A file specification may be a plain string. The handle is made without complaint, and it is
  // filing it as an attachment that is refused, as a string has nowhere to hold the file's data.
  ASSERT_OK(QVX_FileSpecCreateFromObj(string, &name_only));
  // The five calls run while this list is being built, one after the other, and their errors are
  // compared only afterwards.
  const std::pair<QVX_exception_, std::string> refused[] = {
      {QVX_PDFDocAddFileAttachment(fresh, nullptr, name_only), "null key"},
      {QVX_PDFDocAddFileAttachment(fresh, Text("k"), nullptr), "null file specification"},
      {QVX_PDFDocAddFileAttachment(fresh, Text("k"), name_only),
       "an attachment needs a file specification dictionary; this one is a file name alone"},
      {QVX_PDFDocAddFileAttachment(fresh, Text("k"), spec), "the file specification belongs to another document"},
      {QVX_PDFDocAddFileAttachment(nullptr, Text("k"), spec), "null document"},
  };
  for (const auto& [error, message] : refused) EXPECT_EQ(Message(error), "QVX_PDFDocAddFileAttachment: " + message);
  QVX_Obj names = reinterpret_cast<QVX_Obj>(1);
  // A call that created /Names before checking its arguments would leave an empty dictionary
  // behind and be caught here.
  ASSERT_OK(QVX_ObjFindObj(Root(fresh), "Names", &names));
  EXPECT_EQ(names, nullptr);
}

// ---- Tagging, the structure tree and optional content ----

TEST(DocStructure, TaggingTheStructureTreeOptionalContentAndOpenActionsOfEveryFileReadAsQpdfReadsThem) {
  const auto files = doctest::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  int tagged = 0, trees = 0, open_actions = 0, read = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::string bytes = doctest::ReadBytes(path);
    auto pdf = Qpdf(bytes);
    QVX_PDFDoc handle = nullptr;
    // Files that either reader can't open are passed over. The order matters: when qpdf fails, the
    // second half is not evaluated, so no document is opened that the Doc below would not hold.
    if (!pdf || QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &handle))
      continue;
    Doc doc(handle);
    QVX_Bool flag = 0;
    // The first question put to the document also finds out whether it is locked. If it fails,
    // another question must fail as well, with its own name at the start of the message.
    if (QVX_PDFDocIsTagged(doc, &flag)) {  // locked: needs a password
      EXPECT_EQ(Message(QVX_PDFDocHasOC(doc, &flag)).find("QVX_PDFDocHasOC: "), 0u);
      continue;
    }
    ++read;
    QPDFObjectHandle root = pdf->getRoot();
    QPDFObjectHandle mark = root.getKey("/MarkInfo");
    // Tagged means a /Marked that is the boolean true. The kind is checked first, so a name /true
    // or a number does not count.
    const bool marked = mark.isDictionary() && mark.getKey("/Marked").isBool() && mark.getKey("/Marked").getBoolValue();
    EXPECT_EQ(flag != 0, marked);
    tagged += marked;

    QPDFObjectHandle tree = root.getKey("/StructTreeRoot");
    QVX_STree ours = Tree(doc);
    EXPECT_EQ(ours != nullptr, tree.isDictionary());
    if (ours) {
      ++trees;
      QVX_Obj obj = nullptr;
      ASSERT_OK(QVX_STreeGetSDFObj(ours, &obj));
      EXPECT_EQ(Number(obj), static_cast<unsigned>(tree.getObjectID()));
    }

    QPDFObjectHandle oc = root.getKey("/OCProperties");
    // Three separate conditions: /OCProperties must be a dictionary for the first, and must also
    // hold an array /OCGs or a dictionary /D for the other two. One may hold without the others.
    EXPECT_EQ(Flag(QVX_PDFDocHasOC, doc) != 0, oc.isDictionary());
    EXPECT_EQ(Ocgs(doc) != nullptr, oc.isDictionary() && oc.getKey("/OCGs").isArray());
    EXPECT_EQ(Config(doc) != nullptr, oc.isDictionary() && oc.getKey("/D").isDictionary());

    QPDFObjectHandle open = root.getKey("/OpenAction");
    QVX_Action action = OpenAction(doc);
    // These four kinds give a handle, and other kinds or an absent entry give none; the table in
    // OpenActionsOfEveryKindReadAsWellAsTheyGo names the same ones one by one.
    EXPECT_EQ(action != nullptr, open.isDictionary() || open.isArray() || open.isName() || open.isString());
    if (open.isArray()) {
      ++open_actions;
      EXPECT_EQ(TypeOf(action), 0);
      const int page = DestPage(action);
      // Follows the page both ways: the action gives a position, and the page at that position
      // must be the object the array names first. A position of 0 means the destination was not
      // resolved.
      EXPECT_GE(page, 1);
      EXPECT_EQ(PageNumber(Page(doc, static_cast<unsigned>(page))),
                static_cast<unsigned>(open.getArrayItem(0).getObjectID()));
    }
    EXPECT_FALSE(Modified(doc));
  }
  // Lower bounds on what was met. Files are skipped without a failure above, so without these the
  // test would pass even if no file could be opened or no file had the feature in question.
  EXPECT_GE(read, 30);
  EXPECT_GE(tagged, 2);
  EXPECT_GE(trees, 2);
  EXPECT_GE(open_actions, 2);
}

TEST(DocOptionalContent, TheGroupsAndTheDefaultConfigurationAreTheCatalogsAsQpdfReadsThem) {
  // The two groups are objects 4 and 5, the first ones after those FileWithCatalog makes itself.
  Doc doc(pagetest::Open(FileWithCatalog(
      "/OCProperties << /OCGs [4 0 R 5 0 R] /D << /Name (Default) /Order [4 0 R 5 0 R] /OFF [5 0 R] >> >>",
      {"<< /Type /OCG /Name (Layer one) >>", "<< /Type /OCG /Name (Layer two) >>"})));
  EXPECT_EQ(Flag(QVX_PDFDocHasOC, doc), 1);
  QVX_Obj groups = Ocgs(doc);
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(doctest::Serialised(groups), "[4 0 R 5 0 R]");
  QVX_OCGConfig config = Config(doc);
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(Config(doc), config);
  QVX_OCGConfig copy = nullptr;
  ASSERT_OK(QVX_OCGConfigCopy(config, &copy));
  // As with destinations, a copy is the same view of the same dictionary and not a second one.
  EXPECT_EQ(copy, config);
  QVX_Obj dict = nullptr;
  ASSERT_OK(QVX_OCGConfigGetSDFObj(config, &dict));
  // The text lists the keys in byte order and not in that of the file: /OFF comes before /Order
  // because a capital F sorts before a small r.
  EXPECT_EQ(doctest::Serialised(dict), "<</Name (Default)/OFF [5 0 R]/Order [4 0 R 5 0 R]>>");
  EXPECT_FALSE(Modified(doc));

  const std::string saved = pagetest::Save(doc);
  auto pdf = Qpdf(saved);
  ASSERT_TRUE(pdf);
  QPDFObjectHandle theirs = pdf->getRoot().getKey("/OCProperties");
  ASSERT_EQ(theirs.getKey("/OCGs").getArrayNItems(), 2);
  Doc again(pagetest::Open(saved));
  groups = Ocgs(again);
  for (int i = 0; i < 2; ++i) {
    QVX_Obj group = nullptr;
    ASSERT_OK(QVX_ObjGetAt(groups, static_cast<QVX_Size>(i), &group));
    // Both sides read the same saved bytes, so the groups must match in order as well as in
    // number.
    EXPECT_EQ(Number(group), static_cast<unsigned>(theirs.getKey("/OCGs").getArrayItem(i).getObjectID()));
  }

  // The copy of the null configuration is null; a configuration goes with
  // its document.
  QVX_OCGConfig null_copy = reinterpret_cast<QVX_OCGConfig>(1);
  ASSERT_OK(QVX_OCGConfigCopy(nullptr, &null_copy));
  EXPECT_EQ(null_copy, nullptr);
  EXPECT_EQ(Message(QVX_OCGConfigGetSDFObj(nullptr, &dict)),
            "QVX_OCGConfigGetSDFObj: null optional-content configuration");
  QVX_OCGConfig kept = Config(again);
  // Closed by hand while `again` still exists, because the next check needs a configuration whose
  // document is gone. The handle is cleared straight away so that the Doc no longer holds a closed
  // document.
  QVX_PDFDocDestroy(again.handle);
  again.handle = nullptr;
  EXPECT_EQ(Message(QVX_OCGConfigCopy(kept, &copy)).rfind("QVX_OCGConfigCopy: invalid optional-content configuration handle", 0),
            0u);
}

TEST(DocOptionalContent, BrokenOptionalContentPropertiesReadAsWellAsTheyGo) {
  struct Case {
    const char* properties;
    bool has_oc, groups, config;
  };
  // Only the kind of each entry counts, not what is in it: an empty array of groups, or one
  // holding the number 7, is still given back, and so is a configuration whose /ON is a number. A
  // dangling reference reads like an absent entry.
  const Case cases[] = {
      {"5", false, false, false},
      {"[1 2]", false, false, false},
      {"9 0 R", false, false, false},  // dangling
      {"<< >>", true, false, false},
      {"<< /OCGs << >> /D [] >>", true, false, false},
      {"<< /OCGs 9 0 R /D 9 0 R >>", true, false, false},
      {"<< /OCGs [] /D << >> >>", true, true, true},
      {"<< /OCGs [7] /D << /ON 5 >> >>", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.properties);
    Doc doc(pagetest::Open(FileWithCatalog(std::string("/OCProperties ") + c.properties)));
    EXPECT_EQ(Flag(QVX_PDFDocHasOC, doc) != 0, c.has_oc);
    EXPECT_EQ(Ocgs(doc) != nullptr, c.groups);
    EXPECT_EQ(Config(doc) != nullptr, c.config);
    EXPECT_FALSE(Modified(doc));
  }
}

TEST(DocStructure, TheTreeRootIsOneViewOfItsDictionaryThatGoesWithIt) {
  Doc doc(pagetest::Open(FileWithCatalog("/MarkInfo << /Marked true >> /StructTreeRoot << /Type /StructTreeRoot >>")));
  EXPECT_EQ(Flag(QVX_PDFDocIsTagged, doc), 1);
  QVX_STree tree = Tree(doc);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Tree(doc), tree);
  QVX_STree copy = nullptr;
  ASSERT_OK(QVX_STreeCopy(tree, &copy));
  EXPECT_EQ(copy, tree);
  QVX_Bool valid = 0;
  // Validity may be asked of a null tree, and the answer is simply no; asking a null tree for its
  // object is an error, as the last check before the replacement shows.
  ASSERT_OK(QVX_STreeIsValid(tree, &valid));
  EXPECT_EQ(valid, 1);
  ASSERT_OK(QVX_STreeIsValid(nullptr, &valid));
  EXPECT_EQ(valid, 0);
  ASSERT_OK(QVX_STreeCopy(nullptr, &copy));
  EXPECT_EQ(copy, nullptr);
  QVX_Obj obj = nullptr;
  EXPECT_EQ(Message(QVX_STreeGetSDFObj(nullptr, &obj)), "QVX_STreeGetSDFObj: null structure tree");

  // Replacing the (direct) tree root frees the dictionary, and its view goes.
  QVX_Obj replaced = nullptr;
  ASSERT_OK(QVX_ObjPutDict(Root(doc), "StructTreeRoot", &replaced));
  EXPECT_EQ(Message(QVX_STreeIsValid(tree, &valid)).rfind("QVX_STreeIsValid: invalid structure tree handle", 0), 0u);
  // The new dictionary gets a view of its own. A caller still holding the old handle can't be led
  // to the new tree by a reused value.
  EXPECT_NE(Tree(doc), tree);

  // Of the wrong kind, or marked false: none.
  for (const char* entries : {"/StructTreeRoot 5 /MarkInfo << /Marked false >>", "/StructTreeRoot [] /MarkInfo true",
                              "/MarkInfo << /Marked /true >>"}) {
    SCOPED_TRACE(entries);
    Doc other(pagetest::Open(FileWithCatalog(entries)));
    EXPECT_EQ(Tree(other), nullptr);
    EXPECT_EQ(Flag(QVX_PDFDocIsTagged, other), 0);
  }
}

// ---- Highlights from text, and work left to rendering ----

TEST(DocFeatureRefusals, HighlightTextIsReadAndThumbnailSizesOutOfRangeAnswerAnError) {
  Doc doc(pagetest::Open(FileWithCatalog("")));
  EXPECT_EQ(Message(QVX_PDFDocAddHighlights(doc, Text("<Highlights/>"))),
            "QVX_PDFDocAddHighlights: the highlights do not start with the line \"velmora-highlights 1\"");
  // The heading line alone is well formed and asks for no highlight, so it succeeds, and the last
  // check of the test shows that it leaves the document unmodified.
  EXPECT_EQ(Message(QVX_PDFDocAddHighlights(doc, Text("velmora-highlights 1\n"))), "<ok>");
  // The largest 32-bit unsigned value must appear in the message as it was given; handled as a
  // signed number it would turn into -1. The next two sizes, 0 and 1025, lie just outside either
  // end of the range.
  EXPECT_EQ(Message(QVX_PDFDocGenerateThumbnails(doc, 4294967295u)),
            "QVX_PDFDocGenerateThumbnails: the thumbnail size 4294967295 is outside 1 to 1,024 pixels");
  EXPECT_EQ(Message(QVX_PDFDocGenerateThumbnails(doc, 0)),
            "QVX_PDFDocGenerateThumbnails: the thumbnail size 0 is outside 1 to 1,024 pixels");
  EXPECT_EQ(Message(QVX_PDFDocGenerateThumbnails(doc, 1025)),
            "QVX_PDFDocGenerateThumbnails: the thumbnail size 1025 is outside 1 to 1,024 pixels");
  EXPECT_EQ(Message(QVX_PDFDocAddHighlights(doc, nullptr)), "QVX_PDFDocAddHighlights: null highlights");
  EXPECT_EQ(Message(QVX_PDFDocAddHighlights(nullptr, Text("x"))), "QVX_PDFDocAddHighlights: null document");
  EXPECT_EQ(Message(QVX_PDFDocGenerateThumbnails(nullptr, 80)), "QVX_PDFDocGenerateThumbnails: null document");
  EXPECT_FALSE(Modified(doc));
}
