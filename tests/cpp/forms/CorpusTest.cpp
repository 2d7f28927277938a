// Real files of the sample corpus: whether they have optional content, as
// qpdf reads them; the structure trees of two tagged forms walked in full
// through the flat calls, against qpdf's reading of the same objects and
// pdfinfo -struct; a 1B run on every file qpdf opens, whose unembedded fonts
// are pdffonts' "emb no" fonts, and the attachments file's actions and
// embedded files.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <unordered_set>

#include "DocumentSupport.h"
#include "FormsSupport.h"

using namespace formstest;

namespace {

// Compares the library's reading of corpus files with that of qpdf, pdfinfo and pdffonts. Each
// test reads a file's bytes, skips or fails on files that cannot be opened, asks both sides the
// same question and compares the answers. For structure trees both sides are first written as
// indented text in one format, so a difference shows as differing lines. Missing corpus files or
// tools lead to a skip, and minimum counts keep a run that compared almost nothing from passing.
std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Any exception means the file does not count as opened, including one from getRoot, which catches
// files that parse but have no usable catalog. The QPDF object reads from the buffer without
// copying it, so bytes must outlive pdf; the callers declare bytes first for that reason.
bool QpdfOpens(const std::string& bytes, QPDF& pdf) {
  try {
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(true);
    pdf.processMemoryFile("corpus", bytes.data(), bytes.size());
    pdf.getRoot();
    return true;
  } catch (...) {
    return false;
  }
}

// Gives null if the document cannot be created or if it does not open without a password. In the
// second case the handle already exists and is destroyed here. A handle that is returned belongs
// to the caller, who wraps it in Doc.
QVX_PDFDoc OpenReadable(const std::string& bytes) {
  QVX_PDFDoc doc = nullptr;
  if (QVX_PDFDocCreateFromBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &doc)) return nullptr;
  QVX_Bool ok = 0;
  // Two outcomes are tested: an exception from the call, and a call that succeeds but leaves ok at
  // 0.
  if (QVX_PDFDocInitSecurityHandler(doc, nullptr, &ok) || !ok) {
    QVX_PDFDocDestroy(doc);
    return nullptr;
  }
  return doc;
}

// ---- Structure walks ----
// One line per element: depth, /S, /T; then one per kid that is no element:
// its kind, MCID, page and referenced object.

std::string Text(QVX_UString s) {
  // The first conversion has no buffer and only measures; the second fills a string of that size.
  // The handle is destroyed here, so callers must not use s again.
  int size = 0;
  QVX_UStringConvertToUtf8(s, nullptr, 0, 0, &size);
  std::string out(static_cast<std::size_t>(size), '\0');
  QVX_UStringConvertToUtf8(s, out.data(), size, 0, &size);
  QVX_UStringDestroy(s);
  return out;
}

// Appends the subtree to out in document order. The format has to match WalkTheirs character for
// character: two spaces per level, and content items one level below their element. An item under
// an element at depth 1 gets 4 spaces, as in "    kind 1 mcid 7 page 12 obj 0".
void WalkOurs(const QVX_SElement& element, int depth, std::string& out) {
  const char* type = nullptr;
  EXPECT_OK(QVX_SElementGetType(&element, &type));
  out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + (type ? type : "?");
  QVX_Bool has = 0;
  EXPECT_OK(QVX_SElementHasTitle(&element, &has));
  if (has) {
    QVX_UString title = nullptr;
    EXPECT_OK(QVX_SElementGetTitle(&element, &title));
    out += " \"" + Text(title) + "\"";
  }
  out += "\n";
  int count = 0;
  EXPECT_OK(QVX_SElementGetNumKids(&element, &count));
  for (int i = 0; i < count; ++i) {
    QVX_Bool item = 0;
    EXPECT_OK(QVX_SElementIsContentItem(&element, i, &item));
    if (!item) {
      QVX_SElement kid{};
      EXPECT_OK(QVX_SElementGetAsStructElem(&element, i, &kid));
      WalkOurs(kid, depth + 1, out);
      continue;
    }
    QVX_ContentItem ci{};
    EXPECT_OK(QVX_SElementGetAsContentItem(&element, i, &ci));
    // The -1 shows in the text as it stands for an item without an MCID, and WalkTheirs starts
    // from the same value.
    int kind = -1, mcid = -1;
    EXPECT_OK(QVX_ContentItemGetType(&ci, &kind));
    EXPECT_OK(QVX_ContentItemGetMCID(&ci, &mcid));
    QVX_Page page = nullptr;
    EXPECT_OK(QVX_ContentItemGetPage(&ci, &page));
    QVX_Bool valid = 0;
    // An item may have no page. Its number then stays 0, which is also what PageOf gives when it
    // finds no /Pg.
    EXPECT_OK(QVX_PageIsValid(page, &valid));
    unsigned page_number = 0;
    if (valid) {
      QVX_Obj dict = nullptr;
      EXPECT_OK(QVX_PageGetSDFObj(page, &dict));
      page_number = NumberOf(dict);
    }
    QVX_Obj ref = nullptr;
    EXPECT_OK(QVX_ContentItemGetRefObj(&ci, &ref));
    out += std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + "kind " + std::to_string(kind) + " mcid " +
           std::to_string(mcid) + " page " + std::to_string(page_number) + " obj " +
           std::to_string(ref ? NumberOf(ref) : 0) + "\n";
  }
}

// The same walk over qpdf's reading of the objects.
bool IsElement(QPDFObjectHandle kid) {
  // A /Type name decides by itself; /S is consulted only when there is none. A dictionary with
  // another /Type is therefore a content item even if it has an /S key.
  if (!kid.isDictionary()) return false;
  QPDFObjectHandle type = kid.getKey("/Type");
  return type.isName() ? type.getName() == "/StructElem" : kid.hasKey("/S");
}

// The item's own /Pg wins, then that of the nearest enclosing element, so parents is searched from
// its end. An integer item has no dictionary and goes straight to the parents. The result 0 means
// no page was found.
int PageOf(QPDFObjectHandle item, const std::vector<QPDFObjectHandle>& parents) {
  auto page = [](QPDFObjectHandle d) {
    QPDFObjectHandle pg = d.isDictionary() ? d.getKey("/Pg") : QPDFObjectHandle::newNull();
    return pg.isDictionary() ? pg.getObjectID() : 0;
  };
  if (int n = page(item)) return n;
  for (auto it = parents.rbegin(); it != parents.rend(); ++it)
    if (int n = page(*it)) return n;
  return 0;
}

// The length of parents is the depth, so it is read before this element is pushed. The push comes
// before the kids are visited because PageOf needs this element as their nearest parent, and the
// pop at the end restores the list for the next sibling.
void WalkTheirs(QPDFObjectHandle element, std::vector<QPDFObjectHandle>& parents, std::string& out) {
  const std::size_t depth = parents.size();
  QPDFObjectHandle type = element.getKey("/S");
  out += std::string(depth * 2, ' ') + (type.isName() ? type.getName().substr(1) : "?");
  QPDFObjectHandle title = element.getKey("/T");
  if (title.isString()) out += " \"" + title.getUTF8Value() + "\"";
  out += "\n";
  parents.push_back(element);
  // /K may be an array, a single kid or absent; all three become a list so that one loop handles
  // them.
  QPDFObjectHandle k = element.getKey("/K");
  std::vector<QPDFObjectHandle> kids;
  if (k.isArray())
    kids = k.getArrayAsVector();
  else if (!k.isNull())
    kids.push_back(k);
  for (QPDFObjectHandle kid : kids) {
    if (IsElement(kid)) {
      WalkTheirs(kid, parents, out);
      continue;
    }
    // Kind 3 is what remains for a kid that fits no other form. An integer is kind 1, a dictionary
    // with a valid /MCID kind 0, and one with /Obj kind 2. A dictionary whose /MCID is negative or
    // above 2147483647 stays kind 3 with mcid -1, even if it also has /Obj.
    int kind = 3, mcid = -1, obj = 0;
    auto whole = [](QPDFObjectHandle n) { return n.isInteger() && n.getIntValue() >= 0 && n.getIntValue() <= 2147483647; };
    if (whole(kid)) {
      kind = 1, mcid = static_cast<int>(kid.getIntValue());
    } else if (kid.isDictionary() && kid.hasKey("/MCID")) {
      if (whole(kid.getKey("/MCID"))) kind = 0, mcid = static_cast<int>(kid.getKey("/MCID").getIntValue());
    } else if (kid.isDictionary() && kid.hasKey("/Obj")) {
      kind = 2, obj = kid.getKey("/Obj").getObjectID();
    }
    out += std::string((depth + 1) * 2, ' ') + "kind " + std::to_string(kind) + " mcid " + std::to_string(mcid) +
           " page " + std::to_string(PageOf(kid, parents)) + " obj " + std::to_string(obj) + "\n";
  }
  parents.pop_back();
}

// pdfinfo -struct's element lines: depth, the type as it shows it (mapped
// to a standard one), the title.
std::string PdfinfoElements(const std::string& path) {
  std::string output;
  Run("pdfinfo -struct '" + path + "' 2>/dev/null", &output);
  std::istringstream lines(output);
  std::string line, out;
  while (std::getline(lines, line)) {
    const std::size_t indent = line.find_first_not_of(' ');
    // Drops blank lines, attribute lines that begin with a slash, and object references, none of
    // which have a counterpart in MappedElements. The blank test must come first, as it guards the
    // index into the line.
    if (indent == std::string::npos || line[indent] == '/' || line.compare(indent, 7, "Object ") == 0) continue;
    std::string rest = line.substr(indent);
    // The colon goes before the tails are tested, because it stands after them: "P (block):"
    // becomes "P (block)" and then "P".
    if (!rest.empty() && rest.back() == ':') rest.pop_back();
    for (const char* tail : {" (block)", " (inline)"})
      if (rest.size() > std::strlen(tail) && rest.compare(rest.size() - std::strlen(tail), std::string::npos, tail) == 0)
        rest.resize(rest.size() - std::strlen(tail));
    out += line.substr(0, indent) + rest + "\n";
  }
  return out;
}

// Our walk's element lines with each type mapped as a viewer shows it.
std::string MappedElements(const std::string& walked, QVX_RoleMap roles) {
  std::istringstream lines(walked);
  std::string line, out;
  while (std::getline(lines, line)) {
    const std::size_t indent = line.find_first_not_of(' ');
    // Content items are left out because the pdfinfo side has element lines only.
    if (line.compare(indent, 5, "kind ") == 0) continue;
    std::string rest = line.substr(indent);
    // The type ends at the first space and the title keeps its leading one, so 'P "Intro"' splits
    // into 'P' and ' "Intro"' and joins again unchanged.
    std::string type = rest.substr(0, rest.find(' '));
    std::string title = rest.size() > type.size() ? rest.substr(type.size()) : "";
    std::unordered_set<std::string> seen;
    // Follows the role map step by step until a type has no further mapping. The set ends a cycle:
    // with A mapped to B and B to A, the second insert of A fails and the loop stops. A null role
    // map leaves types as they are.
    while (roles && seen.insert(type).second) {
      const char* mapped = nullptr;
      EXPECT_OK(QVX_RoleMapGetDirectMap(roles, type.c_str(), &mapped));
      if (!mapped) break;
      type = mapped;
    }
    out += line.substr(0, indent) + type + title + "\n";
  }
  return out;
}

// pdffonts' unembedded fonts other than Type 3, by object number.
std::set<int> UnembeddedByPdffonts(const std::string& path, bool* ran) {
  std::string output;
  *ran = Run("pdffonts '" + path + "' 2>/dev/null", &output) == 0;
  std::set<int> objects;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    // Skips the heading, the dashed rule and lines too short to hold the columns, which also keeps
    // both substr calls within range.
    if (line.size() < 80 || line.compare(0, 4, "name") == 0 || line[0] == '-') continue;
    // Columns: name 37, type 18, encoding 17, then emb sub uni and the object.
    const std::string type = line.substr(37, 17);
    // 37 + 18 + 17 = 72 is where the emb column begins. From there the fields hold no blanks and
    // can be read as words, unlike the font type, which may contain one.
    std::istringstream tail(line.substr(72));
    std::string emb, sub, uni;
    int object = 0, generation = 0;
    tail >> emb >> sub >> uni >> object >> generation;
    if (emb == "no" && type.rfind("Type 3", 0) != 0) objects.insert(object);
  }
  return objects;
}

}  // namespace

TEST(Corpus, OptionalContentAsQpdfReadsIt) {
  const auto files = doctest::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "the sample corpus is not there";
  int compared = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(Base(path));
    const std::string bytes = doctest::ReadBytes(path);
    QPDF pdf;
    // A file that qpdf cannot open has no reference reading, so it is passed over, as is one the
    // library cannot open without a password. Only files that reach the comparison are counted.
    if (!QpdfOpens(bytes, pdf)) continue;
    Doc doc(OpenReadable(bytes));
    if (!doc.handle) continue;
    QVX_Bool ours = 0;
    ASSERT_OK(QVX_PDFDocHasOC(doc, &ours));
    EXPECT_EQ(ours != 0, pdf.getRoot().getKey("/OCProperties").isDictionary());
    ++compared;
  }
  std::printf("%d files compared\n", compared);
  // Without this bound the test would pass even if nearly all files had been skipped.
  EXPECT_GT(compared, 30);
}

TEST(Corpus, TaggedFormsWalkedInFull) {
  if (doctest::CorpusDir().empty()) GTEST_SKIP() << "the sample corpus is not there";
  // These two files must open on both sides, so failures here are asserted and not skipped as in
  // the other tests.
  for (const char* name : {"qpdf__qtest__qpdf__appearances-quack.pdf", "qpdf__qtest__qpdf__need-appearances-more.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = doctest::CorpusDir() + "/" + name;
    const std::string bytes = doctest::ReadBytes(path);
    Doc doc(OpenReadable(bytes));
    ASSERT_NE(doc.handle, nullptr);
    QVX_STree tree = nullptr;
    ASSERT_OK(QVX_PDFDocGetStructTree(doc, &tree));
    std::string ours;
    int count = 0;
    ASSERT_OK(QVX_STreeGetNumKids(tree, &count));
    for (int i = 0; i < count; ++i) {
      QVX_SElement kid{};
      ASSERT_OK(QVX_STreeGetKid(tree, i, &kid));
      WalkOurs(kid, 0, ours);
    }
    QPDF pdf;
    ASSERT_TRUE(QpdfOpens(bytes, pdf));
    std::string theirs;
    QPDFObjectHandle k = pdf.getRoot().getKey("/StructTreeRoot").getKey("/K");
    std::vector<QPDFObjectHandle> parents;
    // A single root kid is put into a list of one. The parents list starts empty, which makes root
    // kids depth 0, the depth WalkOurs is called with.
    for (QPDFObjectHandle kid : k.isArray() ? k.getArrayAsVector() : std::vector<QPDFObjectHandle>{k})
      WalkTheirs(kid, parents, theirs);
    EXPECT_EQ(ours, theirs);
    // Two empty walks would also be equal, so a minimum of lines shows that the trees were really
    // walked.
    EXPECT_GT(std::count(ours.begin(), ours.end(), '\n'), 50);
    if (!Have("pdfinfo")) {
      std::printf("pdfinfo is not installed: its side is skipped\n");
      // The comparison with qpdf has been made by now; only the pdfinfo part is left out, and the
      // next file still runs.
      continue;
    }
    QVX_RoleMap roles = nullptr;
    ASSERT_OK(QVX_STreeGetRoleMap(tree, &roles));
    // pdfinfo shows mapped types, so the role map is applied to our text first. The raw types were
    // already compared with qpdf's above.
    EXPECT_EQ(MappedElements(ours, roles), PdfinfoElements(path));
  }
}

TEST(Corpus, A1BRunOnEveryFileQpdfOpens) {
  const auto files = doctest::CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "the sample corpus is not there";
  const bool fonts = Have("pdffonts");
  if (!fonts) std::printf("pdffonts is not installed: the fonts are not compared\n");
  int runs = 0, font_files = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(Base(path));
    const std::string bytes = doctest::ReadBytes(path);
    QPDF pdf;
    if (!QpdfOpens(bytes, pdf)) continue;
    QVX_PDFACompliance run = nullptr;
    QVX_exception_ e = QVX_PDFAComplianceCreateFromBuffer(0, bytes.data(), static_cast<QVX_UInt32>(bytes.size()), nullptr,
                                                          2, nullptr, 0, 100000, 0, &run);
    if (e) {
      // A file only a password opens.
      EXPECT_EQ(std::string(QVX_GetMessage(e)), "QVX_PDFAComplianceCreateFromBuffer: the document needs a password");
      continue;
    }
    ++runs;
    std::set<int> unembedded;
    int count = 0;
    // The objects listed under code 341 are later compared with the fonts pdffonts reports. A set
    // is used because order and repeats do not matter for that.
    EXPECT_OK(QVX_PDFAComplianceGetRefObjCount(run, 341, &count));
    for (int i = 0; i < count; ++i) {
      int object = 0;
      EXPECT_OK(QVX_PDFAComplianceGetRefObj(run, 341, static_cast<QVX_UInt32>(i), &object));
      unembedded.insert(object);
    }
    int codes = 0, last = 0;
    EXPECT_OK(QVX_PDFAComplianceGetErrorCount(run, &codes));
    // The index codes - 1 is the end of the list, and each run is expected to finish with code 10.
    EXPECT_OK(QVX_PDFAComplianceGetError(run, static_cast<QVX_UInt32>(codes - 1), &last));
    EXPECT_EQ(last, 10);
    // For this file both codes must be in the error list. Their object counts are only printed,
    // not compared with fixed numbers.
    if (Base(path) == "qpdf__qtest__qpdf__enc-XI-attachments-base.pdf") {
      int actions = 0, attached = 0;
      EXPECT_OK(QVX_PDFAComplianceGetRefObjCount(run, 611, &actions));
      EXPECT_OK(QVX_PDFAComplianceGetRefObjCount(run, 1111, &attached));
      std::vector<int> listed;
      for (int i = 0; i < codes; ++i) {
        int code = 0;
        EXPECT_OK(QVX_PDFAComplianceGetError(run, static_cast<QVX_UInt32>(i), &code));
        listed.push_back(code);
      }
      EXPECT_NE(std::find(listed.begin(), listed.end(), 611), listed.end());
      EXPECT_NE(std::find(listed.begin(), listed.end(), 1111), listed.end());
      std::printf("%s: 611 with %d objects, 1111 with %d\n", Base(path).c_str(), actions, attached);
    }
    // The run is destroyed before the font comparison, because the continue below would otherwise
    // skip it. What is still needed has been copied into unembedded.
    EXPECT_OK(QVX_PDFAComplianceDestroy(run));
    if (fonts) {
      bool ran = false;
      const std::set<int> theirs = UnembeddedByPdffonts(path, &ran);
      // If pdffonts fails on a file its output proves nothing, so the file counts as a run but not
      // as a font comparison.
      if (!ran) continue;
      EXPECT_EQ(unembedded, theirs);
      ++font_files;
    }
  }
  std::printf("%d runs, %d compared with pdffonts\n", runs, font_files);
  EXPECT_GT(runs, 30);
}
