// Actions through the flat interface: running them never leaves the
// document (no process, no connection, no file), /Next chains, the kinds
// that stay inside, key-stroke actions (reached only from C++), the write
// lock, form flags and the refused texts of the factories.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "DocumentSupport.h"
#include "Headers/PDF/Action.h"
#include "NavigationSupport.h"
#include "QVX_test.h"

using namespace navtest;
using pagetest::Doc;

namespace {

// A view of the same handle for the calls that take an SDF document; it creates nothing that would
// have to be destroyed.
QVX_SDFDoc Sdf(QVX_PDFDoc doc) { return reinterpret_cast<QVX_SDFDoc>(doc); }

// An action dictionary of any kind, made through the object calls.
QVX_Action OfKind(QVX_PDFDoc doc, const char* kind) {
  QVX_Obj dict = nullptr, name = nullptr;
  EXPECT_EQ(Message(QVX_PDFDocCreateIndirectDict(doc, &dict)), "<ok>");
  // A null kind leaves out /S, which gives the tests an action without a kind.
  if (kind) {
    EXPECT_EQ(Message(QVX_ObjPutName(dict, "S", kind, &name)), "<ok>");
  }
  QVX_Action action = nullptr;
  EXPECT_EQ(Message(QVX_ActionCreate(dict, &action)), "<ok>");
  return action;
}

// Gives the action's dictionary, through which the tests set entries such as /T, /H and /Next
// directly.
QVX_Obj SdfObj(QVX_Action action) {
  QVX_Obj obj = nullptr;
  EXPECT_EQ(Message(QVX_ActionGetSDFObj(action, &obj)), "<ok>");
  return obj;
}

// A listening socket on the loopback: whether anyone connected to it.
struct Listener {
  int fd = -1;
  // Chosen by the system and read back after bind, so test runs side by side do not compete for a
  // fixed port.
  int port = 0;
  Listener() {
    // Non-blocking, so that accept in Connected() returns at once when nobody has connected; a
    // blocking socket would hang the test in the very case it expects.
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // Zeroing the address leaves the port at 0, which asks bind for any free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // The port comes back in network byte order and is converted before it goes into the URL.
    port = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd); }
  // A connection made while an action ran waits in the listen queue, so asking afterwards is
  // enough. Each call takes one waiting connection off the queue.
  bool Connected() {
    const int peer = ::accept(fd, nullptr, nullptr);
    if (peer >= 0) ::close(peer);
    return peer >= 0;
  }
};

}  // namespace

// The targets are real: a script that would create the marker file and a port that would accept a
// connection. A missing trace therefore means that nothing ran, not that the target could not have
// been reached.
TEST(ActionExecute, EveryKindThatWouldLeaveTheDocumentAnswersItsErrorAndLeavesNoTrace) {
  const std::string dir = doctest::ScratchDir("action-execute");
  const std::string marker = dir + "/marker";
  const std::string script = dir + "/run.sh";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before an action names it.
  std::ofstream(script) << "#!/bin/sh\ntouch '" << marker << "'\n";
  // Without the execute permission a launch would fail by itself, and the missing marker would
  // prove nothing.
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  Listener listener;
  const std::string url = "http://127.0.0.1:" + std::to_string(listener.port) + "/";

  Doc doc(pagetest::WithWidths({100}));
  const QVX_SDFDoc sdf = Sdf(doc);
  QVX_FileSpec remote = nullptr, address = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreate(sdf, Str(script), 0, &remote)), "<ok>");
  ASSERT_EQ(Message(QVX_FileSpecCreateURL(sdf, url.c_str(), &address)), "<ok>");
  struct Case {
    QVX_Action action;
    const char* message;
  };
  // These six kinds come from their factories; the other six in the table are bare dictionaries
  // with just an /S, made by OfKind.
  QVX_Action launch = nullptr, uri = nullptr, submit = nullptr, import = nullptr, js = nullptr, gotor = nullptr;
  ASSERT_EQ(Message(QVX_ActionCreateLaunch(sdf, script.c_str(), &launch)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateURI(sdf, url.c_str(), &uri)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateSubmitForm(address, &submit)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateImportData(sdf, script.c_str(), &import)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateJavaScript(sdf, "app.launchURL('http://127.0.0.1/');", &js)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateGotoRemote(remote, 1, &gotor)), "<ok>");
  const std::vector<Case> cases = {
      {launch, "Launch action: running it would start a program or open a file"},
      {uri, "URI action: running it would open a network address"},
      {submit, "SubmitForm action: running it would send the form's data out of the document"},
      {import, "ImportData action: running it would read a file"},
      {js, "JavaScript action: running it would run document script code"},
      {gotor, "GoToR action: running it would open another file"},
      {OfKind(doc, "GoToE"), "GoToE action: running it would open an embedded or another file"},
      {OfKind(doc, "Sound"), "Sound action: running it would play media"},
      {OfKind(doc, "Movie"), "Movie action: running it would play media"},
      {OfKind(doc, "Rendition"), "Rendition action: running it would play media (and may run document script code)"},
      {OfKind(doc, "GoTo3DView"), "GoTo3DView action: running it would run 3D media"},
      {OfKind(doc, "RichMediaExecute"), "RichMediaExecute action: running it would run rich media"},
  };
  // Taken after the actions exist, since making them adds objects to the document. From here on
  // the running alone could cause a difference.
  const auto before = doctest::Objects(sdf);
  // The log is emptied and switched on just before the loop and off right after it, so that it
  // holds the calls of the loop and no others.
  QVX_TestLogClear();
  QVX_TestLogEnable(1);
  for (const Case& c : cases) {
    // The core names the function first, then the kind and its reason, and ends with the same
    // words for the whole table.
    EXPECT_EQ(Failure(QVX_Action_Execute(c.action)),
              std::string("QVX_Action_Execute: ") + c.message + ", which this core never does");
  }
  QVX_TestLogEnable(0);
  // One Execute and one GetMessage are expected per case, the latter from Failure fetching the
  // text: 12 cases give 24 names. Another name in between would show that running an action had
  // called a further function of the interface.
  EXPECT_EQ(QVX_TestLogNames(), [&] {  // nothing called in their place
    std::string names;
    for (std::size_t i = 0; i < cases.size(); ++i) names += "QVX_Action_Execute\nQVX_GetMessage\n";
    return names;
  }());
  QVX_TestLogClear();
  // The marker stands for a started program, the listener for a network connection, and the object
  // comparison below for a change to the document.
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_FALSE(listener.Connected());
  EXPECT_EQ(doctest::Objects(sdf), before);
}

TEST(ActionExecute, AChainRunsInOrderOnlyWhenNoneOfItLeavesTheDocument) {
  Doc doc(pagetest::WithWidths({100}));
  QVX_Obj annot = nullptr, name = nullptr, flags = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocCreateIndirectDict(doc, &annot)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjPutName(annot, "Subtype", "Square", &name)), "<ok>");
  // 4 is the Print flag of an annotation. Starting with a flag already set shows that hiding adds
  // its bit and leaves the others alone.
  ASSERT_EQ(Message(QVX_ObjPutNumber(annot, "F", 4, &flags)), "<ok>");
  QVX_Action first = OfKind(doc, "GoTo");
  QVX_Action hide = OfKind(doc, "Hide");
  QVX_Action launch = nullptr;
  ASSERT_EQ(Message(QVX_ActionCreateLaunch(Sdf(doc), "/bin/true", &launch)), "<ok>");
  QVX_Obj chain = nullptr, put = nullptr;
  // /T names what a Hide action works on, here the annotation itself and not a field name.
  ASSERT_EQ(Message(QVX_ObjPut(SdfObj(hide), "T", annot, &put)), "<ok>");
  // The chain runs from the GoTo through an array: first the hide, then the launch.
  ASSERT_EQ(Message(QVX_ObjPutArray(SdfObj(first), "Next", &chain)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjPushBack(chain, SdfObj(hide), &put)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjPushBack(chain, SdfObj(launch), &put)), "<ok>");
  // The launch at the end keeps the hide before it from running.
  EXPECT_EQ(Failure(QVX_Action_Execute(first)),
            "QVX_Action_Execute: the Launch action of its /Next chain: running it would start a program or open a "
            "file, which this core never does");
  // The flags are still 4 although the hide comes before the launch, so the chain is checked as a
  // whole before its first action runs.
  double value = 0;
  EXPECT_EQ(Message(QVX_ObjGetNumber(flags, &value)), "<ok>");
  EXPECT_EQ(value, 4);
  // Without it the chain runs: the annotation is hidden, a loop back to the
  // first action ends the chain.
  ASSERT_EQ(Message(QVX_ObjEraseAt(chain, 1)), "<ok>");
  // Makes a loop: the GoTo leads to the hide, and the hide back to the GoTo. Running it must end
  // with success and not go round forever.
  ASSERT_EQ(Message(QVX_ObjPut(SdfObj(hide), "Next", SdfObj(first), &put)), "<ok>");
  EXPECT_EQ(Message(QVX_Action_Execute(first)), "<ok>");
  QVX_Obj now = nullptr;
  // /F is looked up again instead of reusing `flags`, because the hide may have put a new number
  // object in its place.
  ASSERT_EQ(Message(QVX_ObjFindObj(annot, "F", &now)), "<ok>");
  EXPECT_EQ(Message(QVX_ObjGetNumber(now, &value)), "<ok>");
  // The Hidden flag, 2, has joined Print: 4 + 2 = 6.
  EXPECT_EQ(value, 6);
  // A GoTo alone needs no write lock, as the next test shows. The 1 here comes from the hide in
  // its chain, so the answer covers what follows the action as well.
  QVX_Bool lock = 0;
  EXPECT_EQ(Message(QVX_ActionNeedsWriteLock(first, &lock)), "<ok>");
  EXPECT_EQ(lock, 1);
  // /H false shows it again.
  ASSERT_EQ(Message(QVX_ObjPutBool(SdfObj(hide), "H", 0, &put)), "<ok>");
  // The hide still has the /Next loop from above, so this run also has to end by itself.
  EXPECT_EQ(Message(QVX_Action_Execute(hide)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjFindObj(annot, "F", &now)), "<ok>");
  EXPECT_EQ(Message(QVX_ObjGetNumber(now, &value)), "<ok>");
  // Hidden is taken away again and Print stays: 6 - 2 = 4.
  EXPECT_EQ(value, 4);
}

TEST(ActionExecute, KindsThatStayInsideSucceedAndTheWriteLockFollowsWhatChangesTheDocument) {
  Doc doc(pagetest::WithWidths({100}));
  // The flag is the expected answer on the write lock. It is true for the kinds that change the
  // document: optional content states, form fields and annotation flags. An unknown kind and a
  // missing /S run as successes that do nothing to it.
  const std::vector<std::pair<const char*, bool>> kinds = {
      {"GoTo", false},  {"Thread", false},      {"Named", false},    {"Trans", false},    {"SetOCGState", true},
      {"ResetForm", true}, {"Hide", true},      {"Unknown", false}, {nullptr, false},
  };
  for (const auto& [kind, lock] : kinds) {
    SCOPED_TRACE(kind ? kind : "no /S");
    QVX_Action action = OfKind(doc, kind);
    EXPECT_EQ(Message(QVX_Action_Execute(action)), "<ok>");
    // 9 is neither answer, so a call that succeeds without writing its result fails the check.
    QVX_Bool needs = 9;
    EXPECT_EQ(Message(QVX_ActionNeedsWriteLock(action, &needs)), "<ok>");
    EXPECT_EQ(needs, lock ? 1 : 0);
  }
  // These two are refused by Execute, yet they answer that they need the write lock: the answer
  // follows the kind, not whether this core would run it.
  for (const char* kind : {"ImportData", "JavaScript"}) {
    QVX_Bool needs = 0;
    EXPECT_EQ(Message(QVX_ActionNeedsWriteLock(OfKind(doc, kind), &needs)), "<ok>");
    EXPECT_EQ(needs, 1) << kind;
  }
  // The known kinds are numbered 0 to 18, in the order of the list in the corpus test below, and
  // 19 stands for a kind that is not among them.
  int type = -1;
  EXPECT_EQ(Message(QVX_ActionGetType(OfKind(doc, "Unknown"), &type)), "<ok>");
  EXPECT_EQ(type, 19);
  QVX_Bool valid = 9;
  // Without /S the action is not valid, although running it above succeeded.
  EXPECT_EQ(Message(QVX_ActionIsValid(OfKind(doc, nullptr), &valid)), "<ok>");
  EXPECT_EQ(valid, 0);
  EXPECT_EQ(Failure(QVX_Action_Execute(nullptr)), "QVX_Action_Execute: null action");
}

TEST(ActionKeyStroke, KeyStrokeActionsNeedAScriptEngineAndAnswerTheCoreError) {
  Doc doc(pagetest::WithWidths({100}));
  QVX_Action js = nullptr;
  ASSERT_EQ(Message(QVX_ActionCreateJavaScript(Sdf(doc), "event.rc = true;", &js)), "<ok>");
  QVX_KeyStrokeActionResult result = nullptr;
  EXPECT_EQ(Failure(QVX_ActionExecuteKeyStrokeAction(js, nullptr, &result)),
            "QVX_ActionExecuteKeyStrokeAction: JavaScript action: key-stroke actions are run by document script code, "
            "which this core never runs");
  // A refused call leaves the result null, so the caller has nothing to release.
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(Failure(QVX_ActionExecuteKeyStrokeAction(nullptr, nullptr, &result)),
            "QVX_ActionExecuteKeyStrokeAction: null action");
  // Through the class layer, as the module would call it.
  korvane::PDF::Action action(js);
  // The event holds a null handle, which is enough because the call is refused for its kind.
  korvane::PDF::KeyStrokeEventData event{nullptr};
  try {
    action.ExecuteKeyStrokeAction(event);
    // Without this line the test would pass if the call returned normally, since the check below
    // runs only in the catch.
    ADD_FAILURE() << "no exception";
  } catch (const korvane::Common::Exception& e) {
    // rfind from position 0 that answers 0 means "begins with": the exception carries the core's
    // message under the name of the flat function.
    EXPECT_EQ(std::string(e.GetMessage()).rfind("QVX_ActionExecuteKeyStrokeAction: JavaScript action:", 0), 0u);
  }
  // The result calls work on the results the core made: there are none.
  QVX_KeyStrokeActionResult copy = reinterpret_cast<QVX_KeyStrokeActionResult>(1);
  // The result starts out as a non-null value, so finding it null afterwards shows that copying
  // null really wrote null.
  EXPECT_EQ(Message(QVX_KeyStrokeActionResultCopy(nullptr, &copy)), "<ok>");
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(Message(QVX_KeyStrokeActionResultDestroy(nullptr)), "<ok>");
  // An action handle is passed as a result handle: the call has to recognise that it is of another
  // kind and refuse it, not destroy it.
  EXPECT_EQ(Failure(QVX_KeyStrokeActionResultDestroy(reinterpret_cast<QVX_KeyStrokeActionResult>(js))),
            "QVX_KeyStrokeActionResultDestroy: invalid key-stroke result handle");
  EXPECT_EQ(Failure(QVX_KeyStrokeActionResultAssign(nullptr, nullptr)),
            "QVX_KeyStrokeActionResultAssign: null key-stroke result");
}

TEST(ActionFactories, NullTextsAndBadCountsAreCoreErrors) {
  Doc doc(pagetest::WithWidths({100}));
  const QVX_SDFDoc sdf = Sdf(doc);
  QVX_Action out = nullptr;
  // The null second name matters only when the count is 2. The call with -1 uses the same array to
  // show that the count itself is refused.
  const char* two[] = {"a", nullptr};
  EXPECT_EQ(Failure(QVX_ActionCreateURI(sdf, nullptr, &out)), "QVX_ActionCreateURI: null URI");
  EXPECT_EQ(Failure(QVX_ActionCreateURIWithUString(sdf, nullptr, &out)), "QVX_ActionCreateURIWithUString: null URI");
  EXPECT_EQ(Failure(QVX_ActionCreateLaunch(sdf, nullptr, &out)), "QVX_ActionCreateLaunch: null path");
  EXPECT_EQ(Failure(QVX_ActionCreateImportData(sdf, nullptr, &out)), "QVX_ActionCreateImportData: null path");
  EXPECT_EQ(Failure(QVX_ActionCreateJavaScript(sdf, nullptr, &out)), "QVX_ActionCreateJavaScript: null script");
  EXPECT_EQ(Failure(QVX_ActionCreateHideField(sdf, -1, two, &out)), "QVX_ActionCreateHideField: negative count -1");
  EXPECT_EQ(Failure(QVX_ActionCreateHideField(sdf, 1, nullptr, &out)), "QVX_ActionCreateHideField: null field names");
  // Names are counted from 1 in the message, so the null at index 1 is reported as "name 2".
  EXPECT_EQ(Failure(QVX_ActionCreateHideField(sdf, 2, two, &out)),
            "QVX_ActionCreateHideField: null field name (name 2)");
  // A null key with a length of 3 is refused for the null, while the next call has a good pointer
  // and is refused for its count.
  EXPECT_EQ(Failure(QVX_ActionCreateGotoWithKey(nullptr, 3, nullptr, &out)),
            "QVX_ActionCreateGotoWithKey: null string");
  EXPECT_EQ(Failure(QVX_ActionCreateGotoWithKey(reinterpret_cast<const QVX_UChar*>("k"), -1, nullptr, &out)),
            "QVX_ActionCreateGotoWithKey: negative count -1");
  EXPECT_EQ(Failure(QVX_ActionCreateGoto(nullptr, &out)), "QVX_ActionCreateGoto: null destination");
  EXPECT_EQ(Failure(QVX_ActionCreateSubmitForm(nullptr, &out)), "QVX_ActionCreateSubmitForm: null file specification");
  QVX_FileSpec url = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreateURL(sdf, "http://example.invalid/", &url)), "<ok>");
  // 0 is the nearest value outside the range, as it would be the first page if pages were counted
  // from 0.
  EXPECT_EQ(Failure(QVX_ActionCreateGotoRemote(url, 0, &out)),
            "QVX_ActionCreateGotoRemote: page number 0 is no page number (they count from 1)");
  EXPECT_EQ(Failure(QVX_ActionCreateURI(nullptr, "x", &out)), "QVX_ActionCreateURI: null document");
  // The placeholder of action results: the null object gives the null view.
  out = reinterpret_cast<QVX_Action>(1);
  // `out` was set to a non-null value just above, so the null found afterwards must have been
  // written by this call.
  EXPECT_EQ(Message(QVX_ActionCreate(nullptr, &out)), "<ok>");
  EXPECT_EQ(out, nullptr);
  QVX_Bool valid = 9;
  EXPECT_EQ(Message(QVX_ActionIsValid(nullptr, &valid)), "<ok>");
  EXPECT_EQ(valid, 0);
}

TEST(ActionFlags, FormFlagsAreBitsOfSubmitAndResetActionsOnly) {
  Doc doc(pagetest::WithWidths({100}));
  QVX_FileSpec url = nullptr;
  QVX_Action submit = nullptr, reset = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreateURL(Sdf(doc), "http://example.invalid/", &url)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateSubmitForm(url, &submit)), "<ok>");
  ASSERT_EQ(Message(QVX_ActionCreateResetForm(Sdf(doc), &reset)), "<ok>");
  // The flag argument is a bit position, not a mask. Positions 0, 2 and 13 give 1 + 4 + 8192 =
  // 8197, and clearing position 2 below leaves 8193.
  for (int flag : {0, 2, 13}) ASSERT_EQ(Message(QVX_Action_SetFormActionFlag(submit, flag, 1)), "<ok>");
  ASSERT_EQ(Message(QVX_Action_SetFormActionFlag(submit, 2, 0)), "<ok>");
  QVX_Obj flags = nullptr;
  ASSERT_EQ(Message(QVX_ObjFindObj(SdfObj(submit), "Flags", &flags)), "<ok>");
  double value = 0;
  EXPECT_EQ(Message(QVX_ObjGetNumber(flags, &value)), "<ok>");
  // Clearing one flag must leave the bits on both sides of it in place.
  EXPECT_EQ(value, 1 + 8192);
  QVX_Bool set = 9;
  EXPECT_EQ(Message(QVX_Action_GetFormActionFlag(submit, 13, &set)), "<ok>");
  EXPECT_EQ(set, 1);
  // No flag was ever set on the reset action, so this reads as 0. `set` still holds the 1 of the
  // call before, so the 0 must have been written here.
  EXPECT_EQ(Message(QVX_Action_GetFormActionFlag(reset, 0, &set)), "<ok>");
  EXPECT_EQ(set, 0);
  // 32 is the first position past the end of a 32-bit flag word.
  EXPECT_EQ(Failure(QVX_Action_GetFormActionFlag(submit, 32, &set)),
            "QVX_Action_GetFormActionFlag: form-action flag 32 is no bit position 0 to 31");
  EXPECT_EQ(Failure(QVX_Action_SetFormActionFlag(OfKind(doc, "GoTo"), 0, 1)),
            "QVX_Action_SetFormActionFlag: a GoTo action has no form-action flags (only SubmitForm and ResetForm "
            "have)");
}

// The actions of real files (every /A and /OpenAction dictionary) read as
// stored: their kind is their /S, and running them answers success or the
// core's refusal, never anything else.
TEST(ActionRealFiles, CorpusActionsHaveTheirKindAndRunOnlyInsideTheDocument) {
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "no corpus";
  // The order is part of the test: a kind's index here must equal the type number the core answers
  // for it. A new kind has to be inserted at its own number.
  const std::vector<std::string> kinds = {"GoTo",       "GoToR",      "GoToE",      "Launch",      "Thread",
                                          "URI",        "Sound",      "Movie",      "Hide",        "Named",
                                          "SubmitForm", "ResetForm",  "ImportData", "JavaScript", "SetOCGState",
                                          "Rendition",  "Trans",      "GoTo3DView", "RichMediaExecute"};
  int seen = 0;
  for (const std::string& path : doctest::CorpusFiles()) {
    SCOPED_TRACE(path);
    const std::string bytes = doctest::ReadBytes(path);
    QVX_PDFDoc handle = nullptr;
    // Files that cannot be opened, or whose object count cannot be had below, are passed over:
    // this test is about actions, not about opening files.
    if (QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &handle)) continue;
    Doc doc(handle);
    QVX_UInt32 size = 0;
    if (QVX_SDFDocXRefSize(Sdf(doc), &size) != nullptr) continue;
    // Starts at 1 because object 0 of a PDF heads the list of free objects and holds nothing.
    for (QVX_UInt32 number = 1; number < size; ++number) {
      QVX_Obj obj = nullptr;
      if (QVX_SDFDocGetObj(Sdf(doc), number, &obj) != nullptr || !obj) continue;
      QVX_Bool is_dict = 0;
      if (QVX_ObjIsDict(obj, &is_dict) != nullptr || !is_dict) continue;
      // Looks for the two keys in each dictionary that is an object of its own, whatever its type,
      // and so finds the actions of annotations, outline items and the catalog alike.
      for (const char* key : {"A", "OpenAction"}) {
        QVX_Obj value = nullptr;
        ASSERT_EQ(Message(QVX_ObjFindObj(obj, key, &value)), "<ok>");
        QVX_Bool action_dict = 0;
        // /OpenAction may also be a destination array, which is no action, so anything that is not
        // a dictionary is passed over.
        if (!value || QVX_ObjIsDict(value, &action_dict) != nullptr || !action_dict) continue;
        QVX_Action action = nullptr;
        ASSERT_EQ(Message(QVX_ActionCreate(value, &action)), "<ok>");
        QVX_Obj s = nullptr;
        ASSERT_EQ(Message(QVX_ObjFindObj(value, "S", &s)), "<ok>");
        const char* name = nullptr;
        if (s) QVX_ObjGetName(s, &name);
        // A missing /S, one that is no name, and an unlisted name all end at kinds.end(). The
        // index is then 19, the number for an unknown kind, so one comparison covers these cases
        // too.
        const auto at = name ? std::find(kinds.begin(), kinds.end(), std::string(name)) : kinds.end();
        int type = -1;
        ASSERT_EQ(Message(QVX_ActionGetType(action, &type)), "<ok>");
        EXPECT_EQ(type, static_cast<int>(at - kinds.begin()));
        QVX_Destination dest = nullptr;
        // Asked for each kind, including those that have no destination: the call must succeed,
        // and whether the destination is valid is left open.
        EXPECT_EQ(Message(QVX_ActionGetDest(action, &dest)), "<ok>");
        QVX_Bool flag = 0;
        EXPECT_EQ(Message(QVX_DestinationIsValid(dest, &flag)), "<ok>");
        EXPECT_EQ(Message(QVX_ActionNeedsWriteLock(action, &flag)), "<ok>");
        const std::string ran = Failure(QVX_Action_Execute(action));
        // "no error" is what Failure gives for a success. Any other text must be the refusal, so
        // an error caused by a damaged action dictionary fails here with its message.
        EXPECT_TRUE(ran == "no error" || ran.find(", which this core never does") != std::string::npos) << ran;
        ++seen;
      }
    }
  }
  // Keeps the test from passing when no file could be opened or no action was found.
  EXPECT_GT(seen, 0);
}
