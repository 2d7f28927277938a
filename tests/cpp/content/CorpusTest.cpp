// Every page of each corpus file that opens, read to its end with forms
// entered; where qpdf's own parse reads a page and its forms cleanly, the
// elements of each kind number what its operators give by the reading rules.
// A test per file, each under a time limit.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <array>
#include <dirent.h>
#include <set>

#include "ContentSupport.h"

using namespace contenttest;

namespace {

using Counts = std::array<long, 15>;

// Gives an empty string when the directory cannot be opened, which CorpusFiles turns into an empty
// list, so a checkout without the corpus gets no corpus tests instead of failing ones.
std::string CorpusDir() {
  const std::string dir = std::string(VLM_SOURCE_DIR) + "/../shared/corpus";
  DIR* d = opendir(dir.c_str());
  if (!d) return "";
  closedir(d);
  return dir;
}

// readdir gives names in no fixed order, so the list is sorted to keep the test order the same
// from run to run. The size check comes first because the suffix is cut at size() - 4; a file
// called just ".pdf" is passed over.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  const std::string dir = CorpusDir();
  if (dir.empty()) return files;
  DIR* d = opendir(dir.c_str());
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && (name.substr(name.size() - 4) == ".pdf" || name.substr(name.size() - 4) == ".Pdf"))
      files.push_back(name);
  }
  closedir(d);
  std::sort(files.begin(), files.end());
  return files;
}

// qpdf's operators of one content, counted by kind as the reader's rules map
// them; forms drawn are parsed in turn (each at most once on the way down).
class Counter : public QPDFObjectHandle::ParserCallbacks {
 public:
  // The counts, the set of open forms and the clean flag are references shared by the nested
  // counters of one page, while operands, path, text and nesting state belong to one content. A
  // form can therefore not close a q or a BT of the content that draws it.
  Counter(Counts& counts, QPDFObjectHandle resources, std::set<QPDFObjGen>& open, bool& clean)
      : counts_(counts), resources_(resources), open_(open), clean_(clean) {}
  // Operands gather until an operator arrives and are cleared after it, so operands_.back() in
  // Operator is the last operand of that very operator.
  void handleObject(QPDFObjectHandle obj) override {
    if (!obj.isOperator()) {
      operands_.push_back(obj);
      return;
    }
    Operator(obj.getOperatorValue());
    operands_.clear();
  }
  void handleEOF() override {}

 private:
  // The order of the tests matters. Painting and "n" come before the general path set, which also
  // holds "n", and whatever gets past the path tests drops the pending path before it is counted
  // itself.
  void Operator(const std::string& op) {
    static const std::set<std::string> painting = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*"};
    static const std::set<std::string> path = {"m", "l", "c", "v", "y", "h", "re", "W", "W*", "n"};
    // An "n" ending a path marked by W still gives a path element: "0 0 1 1 re W n" sets
    // segments_, then clip_, and counts one of kind 1. Without the W the same path is dropped
    // uncounted.
    if (painting.count(op) || (op == "n" && clip_)) {
      // A painting operator with no segments before it counts nothing, though it still clears a
      // pending clip.
      if (segments_) ++counts_[1];
      segments_ = false, clip_ = false;
      return;
    }
    if (op == "n") {
      segments_ = false;
      return;
    }
    if (op == "W" || op == "W*") {
      clip_ = true;
      return;
    }
    if (path.count(op)) {
      segments_ = true;
      return;
    }
    segments_ = false, clip_ = false;
    // A Q with no q open in this content counts nothing, and the same rule holds for EMC below.
    if (op == "q") ++depth_, ++counts_[10];
    else if (op == "Q" && depth_ > 0) --depth_, ++counts_[11];
    else if (op == "BT") {
      // A BT inside a text object first closes the open one, so "BT BT ET" counts as 2, 5, 2, 5.
      if (in_text_) ++counts_[5];
      in_text_ = true, ++counts_[2];
    } else if (op == "ET" && in_text_) in_text_ = false, ++counts_[5];
    else if (in_text_ && (op == "Td" || op == "TD" || op == "T*")) ++counts_[4];
    else if (in_text_ && op == "Tj") ++counts_[3];
    else if (in_text_ && (op == "'" || op == "\"")) ++counts_[4], ++counts_[3];
    else if (in_text_ && op == "TJ" && !operands_.empty() && operands_.back().isArray()) {
      // One text element for each string of the array: "[(a) -20 (b)] TJ" adds two, and the number
      // adds none.
      for (auto& item : operands_.back().aitems())
        if (item.isString()) ++counts_[3];
    } else if (op == "BI") ++counts_[7];
    else if (op == "sh") ++counts_[8];
    else if (op == "BMC" || op == "BDC") ++marks_, ++counts_[12];
    else if (op == "EMC" && marks_ > 0) --marks_, ++counts_[13];
    else if (op == "MP" || op == "DP") ++counts_[14];
    else if (op == "Do" && !operands_.empty() && operands_.back().isName()) Do(operands_.back().getName());
  }
  // An image or a form is counted when the name leads to a stream with that subtype. A name that
  // leads nowhere, or to something other than a stream, counts nothing.
  void Do(const std::string& name) {
    QPDFObjectHandle xobjects = resources_.isDictionary() ? resources_.getKey("/XObject") : QPDFObjectHandle::newNull();
    QPDFObjectHandle x = xobjects.isDictionary() ? xobjects.getKey(name) : QPDFObjectHandle::newNull();
    if (!x.isStream()) return;
    QPDFObjectHandle subtype = x.getDict().getKey("/Subtype");
    if (subtype.isName() && subtype.getName() == "/Image") ++counts_[6];
    if (!subtype.isName() || subtype.getName() != "/Form") return;
    // Counted before the checks that may refuse to enter it, since drawing a form is an element
    // even if its content is not read.
    ++counts_[9];
    if (open_.count(x.getObjGen()) || open_.size() >= 32) return;  // the reader refuses it too
    open_.insert(x.getObjGen());
    QPDFObjectHandle own = x.getDict().getKey("/Resources");
    // A form without /Resources of its own looks names up in those of the content drawing it.
    Counter inner(counts_, own.isDictionary() ? own : resources_, open_, clean_);
    try {
      x.parseAsContents(&inner);
    } catch (std::exception&) {
      clean_ = false;
    }
    // Removed even after a failed parse, so that a form drawn twice in a row is entered both
    // times; the set holds just the forms on the way down.
    open_.erase(x.getObjGen());
  }

  Counts& counts_;
  QPDFObjectHandle resources_;
  std::set<QPDFObjGen>& open_;
  bool& clean_;
  std::vector<QPDFObjectHandle> operands_;
  bool segments_ = false, clip_ = false, in_text_ = false;
  long depth_ = 0, marks_ = 0;
};

// The reader's elements of the current opening and the forms entered below.
void ReadCounts(QVX_ElementReader reader, Counts& counts, int depth) {
  // Results go out through the reference because gtest's fatal assertions need a function
  // returning void. Such an assertion leaves this level alone, not the whole test.
  while (true) {
    QVX_Element e = nullptr;
    ASSERT_EQ(Message(QVX_ElementReaderNext(reader, &e)), "<ok>");
    if (!e) return;
    int type = 0;
    ASSERT_EQ(Message(QVX_ElementGetType(e, &type)), "<ok>");
    // The range is asserted before the type is used as an index into the fifteen counters; slot 0
    // stays unused.
    ASSERT_GE(type, 1);
    ASSERT_LE(type, 14);
    ++counts[static_cast<size_t>(type)];
    // Every getter of the kind answers.
    Describe(e);
    QVX_Rect box;
    QVX_Bool found;
    EXPECT_EQ(Message(QVX_ElementGetBBox(e, &box, &found)), "<ok>");
    // The form is opened while its element is the current one, and End brings the reader back to
    // the outer content. A refused opening is no failure: the form has been counted, as Counter
    // does. Depths 0 to 31 may open one, which matches Counter's limit of 32 open forms.
    if (type == 9 && depth < 32 && QVX_ElementReaderFormBegin(reader) == nullptr) {
      ReadCounts(reader, counts, depth + 1);
      QVX_Bool closed = 0;
      ASSERT_EQ(Message(QVX_ElementReaderEnd(reader, &closed)), "<ok>");
    }
    // Patterns and Type 3 glyphs are entered too (qpdf's parse of a page
    // does not go into them, so what they hold is not compared).
    Counts ignored{};
    if (type == 1 && depth < 32 && QVX_ElementReaderPatternBegin(reader, 1, 0) == nullptr) {
      ReadCounts(reader, ignored, depth + 1);
      QVX_Bool closed = 0;
      ASSERT_EQ(Message(QVX_ElementReaderEnd(reader, &closed)), "<ok>");
    }
    if (type == 3 && depth < 32) {
      QVX_Iterator it = nullptr;
      ASSERT_EQ(Message(QVX_ElementGetCharIterator(e, &it)), "<ok>");
      // The loop stops on an error or when no character is left. The first refused glyph also ends
      // it, so text in a font that is not Type 3 costs one attempt.
      for (QVX_Bool more = 0; !QVX_IteratorHasNext(it, &more) && more; QVX_IteratorNext(it)) {
        void* record = nullptr;
        QVX_IteratorCurrent(it, &record);
        if (QVX_ElementReaderType3FontBegin(reader, static_cast<QVX_CharData*>(record), nullptr) != nullptr) break;
        ReadCounts(reader, ignored, depth + 1);
        QVX_Bool closed = 0;
        ASSERT_EQ(Message(QVX_ElementReaderEnd(reader, &closed)), "<ok>");
      }
      QVX_IteratorDestroy(it);
    }
  }
}

class ContentCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(ContentCorpus, EveryPageReadsWithQpdfsCounts) {
  const std::string path = CorpusDir() + "/" + GetParam();
  QVX_PDFDoc doc = nullptr;
  if (QVX_PDFDocCreateFromFilePath(path.c_str(), &doc) != nullptr) GTEST_SKIP() << "the core does not open it";
  int pages = 0;
  QVX_PDFDocGetPageCount(doc, &pages);
  QPDF qpdf;
  // The warnings are still collected for getWarnings, just not printed.
  qpdf.setSuppressWarnings(true);
  bool qpdf_opens = true;
  std::vector<QPDFPageObjectHelper> qpages;
  try {
    qpdf.processFile(path.c_str());
    qpages = QPDFPageDocumentHelper(qpdf).getAllPages();
  } catch (std::exception&) {
    qpdf_opens = false;
  }
  // Page i is compared with qpages[i - 1], which means something only if both sides found the same
  // number of pages. Otherwise the pages are still read to their end, without a comparison.
  const bool compare = qpdf_opens && static_cast<int>(qpages.size()) == pages;
  int compared = 0;
  QVX_ElementReader reader = nullptr;
  ASSERT_EQ(Message(QVX_ElementReaderCreate(&reader)), "<ok>");
  for (int i = 1; i <= pages; ++i) {
    QVX_Page page = nullptr;
    ASSERT_EQ(Message(QVX_PDFDocGetPage(doc, static_cast<QVX_UInt32>(i), &page)), "<ok>");
    Counts ours{};
    const std::string begun = Message(QVX_ElementReaderBeginOnPage(reader, page, nullptr));
    if (begun != "<ok>") continue;  // a page the core cannot begin (its error says why)
    ReadCounts(reader, ours, 0);
    QVX_Bool closed = 0;
    QVX_ElementReaderEnd(reader, &closed);
    if (!compare) continue;
    Counts theirs{};
    bool clean = true;
    // getWarnings empties qpdf's list as it returns it, so the check after the parse sees the
    // warnings of this page and not those of opening the file or of earlier pages.
    qpdf.getWarnings();
    std::set<QPDFObjGen> open;
    // /Resources may be inherited from the page tree, which getAttribute follows; false asks for
    // no private copy of a shared one.
    QPDFObjectHandle resources = qpages[static_cast<size_t>(i - 1)].getAttribute("/Resources", false);
    Counter counter(theirs, resources, open, clean);
    try {
      qpages[static_cast<size_t>(i - 1)].parseContents(&counter);
    } catch (std::exception&) {
      clean = false;
    }
    if (!clean || !qpdf.getWarnings().empty()) continue;
    ++compared;
    for (size_t kind = 1; kind < 15; ++kind)
      EXPECT_EQ(ours[kind], theirs[kind]) << GetParam() << " page " << i << " kind " << kind;
  }
  QVX_ElementReaderDestroy(reader);
  QVX_PDFDocDestroy(doc);
  // Recorded because a file with no comparable page passes as well; the number tells the two
  // apart.
  RecordProperty("pages_compared", compared);
}

INSTANTIATE_TEST_SUITE_P(Files, ContentCorpus, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // gtest accepts letters, digits and underscores in a test name, so
                           // "a-b.pdf" becomes "a_b_pdf". Names must be unique, so corpus files
                           // have to differ in more than punctuation.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
