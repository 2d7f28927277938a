// Every page of each corpus file that opens, written back in place of its
// content (replacement) on a saved copy: qpdf --check adds no warning, the
// pages read back element for element (forms entered), and pdftoppm draws
// them as before (at most 0.1 % of the pixels more than 8 levels apart).
// A test per file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "WriteSupport.h"

using namespace contenttest;

namespace {

std::string CorpusDir() { return std::string(VLM_SOURCE_DIR) + "/../shared/corpus"; }

// A missing corpus directory gives an empty list and thus no tests. Sorting makes the order
// independent of the file system.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  DIR* d = opendir(CorpusDir().c_str());
  if (!d) return files;
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && (name.substr(name.size() - 4) == ".pdf" || name.substr(name.size() - 4) == ".Pdf"))
      files.push_back(name);
  }
  closedir(d);
  std::sort(files.begin(), files.end());
  return files;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// mkdtemp fills in the X's of the local array, which is then copied. If it fails the path stays
// empty, the destructor removes nothing and the test stops at its assertion. The destructor also
// cleans up when an assertion or a skip leaves the test early.
struct TempDir {
  std::string path;
  TempDir() {
    char name[] = "/tmp/vlm-writeback-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~TempDir() {
    if (!path.empty()) RunTool("rm -rf " + Quoted(path));
  }
};

// Tells success from failure without the message, as the callers differ: a file that cannot be
// saved unchanged is skipped, while a failed save after the write-back fails the test.
bool Save(QVX_PDFDoc doc, const std::string& path) {
  QVX_UString text = nullptr;
  QVX_UStringCreateFromCharString(path.c_str(), -1, static_cast<QVX_TextEncoding>(5), &text);
  const bool ok = QVX_PDFDocSave(doc, text, 0) == nullptr;
  QVX_UStringDestroy(text);
  return ok;
}

// qpdf's warnings about a file, without the file's name, the offsets and the
// numbers of object streams (which move when content changes size, or
// objects are added).
std::set<std::string> Warnings(const std::string& path) {
  const Run run = RunTool("qpdf --check " + Quoted(path));
  std::set<std::string> out;
  std::istringstream lines(run.output);
  // The path is escaped before it becomes a pattern, so its dots match only dots. A line such as
  // "WARNING: /tmp/x/after.pdf (object 5 0, offset 120): text" comes out as "WARNING: FILE (object
  // 5 0): text" and equals the one from before.pdf.
  const std::regex offset(R"(,? ?offset \d+)"), object_stream(R"(object stream \d+)"), file(std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"));
  for (std::string line; std::getline(lines, line);) {
    if (line.find("WARNING") == std::string::npos && line.find("ERROR") == std::string::npos) continue;
    line = std::regex_replace(line, file, "FILE");
    line = std::regex_replace(line, offset, "");
    line = std::regex_replace(line, object_stream, "object stream N");
    // As a set, repeats of one warning collapse: a warning known before that now appears more
    // often is not reported as new.
    out.insert(line);
  }
  return out;
}

struct Image {
  int width = 0, height = 0;
  std::string pixels;
};

// Reads the binary P6 form with one byte per sample. On false the image may be half filled, so
// callers must not use it; Render drops it.
bool ReadPpm(const std::string& path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(in >> magic >> image.width >> image.height >> max) || magic != "P6" || max != 255) return false;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more could swallow
  // pixel bytes that happen to look like spaces.
  in.get();
  image.pixels.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(image.pixels.data(), static_cast<std::streamsize>(image.pixels.size()));
  return static_cast<size_t>(in.gcount()) == image.pixels.size();
}

// The pages pdftoppm draws of a file, by page number (those it could draw).
std::map<int, Image> Render(const std::string& path, const std::string& prefix) {
  RunTool("pdftoppm -r 72 " + Quoted(path) + " " + Quoted(prefix));
  std::map<int, Image> out;
  const std::string dir = prefix.substr(0, prefix.rfind('/'));
  const std::string stem = prefix.substr(prefix.rfind('/') + 1);
  DIR* d = opendir(dir.c_str());
  // A directory that cannot be opened gives an empty map, since the condition then yields null at
  // once.
  while (dirent* entry = d ? readdir(d) : nullptr) {
    const std::string name = entry->d_name;
    // Both renderings go to the same directory, so the stem with its dash keeps "before-" and
    // "after-" pictures apart.
    if (name.rfind(stem + "-", 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != ".ppm") continue;
    // atoi stops at the dot and takes padding zeros: "before-03.ppm" leaves "03.ppm" after the
    // stem and dash, which gives page 3.
    const int page = std::atoi(name.substr(stem.size() + 1).c_str());
    Image image;
    if (ReadPpm(dir + "/" + name, image)) out[page] = std::move(image);
  }
  if (d) closedir(d);
  return out;
}

class CorpusWriteBack : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusWriteBack, PagesWrittenBackCheckReadAndDrawAsBefore) {
  if (!HaveTool("qpdf") || !HaveTool("pdftoppm")) GTEST_SKIP() << "qpdf and pdftoppm (scripts/setup) are not installed";
  const std::string source = CorpusDir() + "/" + GetParam();
  QVX_PDFDoc original = nullptr;
  if (QVX_PDFDocCreateFromFilePath(source.c_str(), &original) != nullptr) GTEST_SKIP() << "the core does not open it";
  TempDir temp;
  ASSERT_FALSE(temp.path.empty());
  const std::string before_path = temp.path + "/before.pdf", after_path = temp.path + "/after.pdf";
  // The baseline is a copy saved by the core, not the corpus file itself, so changes that saving
  // alone makes do not count against the write-back.
  const bool saved = Save(original, before_path);
  QVX_PDFDocDestroy(original);
  if (!saved) GTEST_SKIP() << "the core does not save it";

  QVX_PDFDoc before = nullptr, after = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocCreateFromFilePath(before_path.c_str(), &before)), "<ok>");
  // The same saved file is opened twice: `before` is only read, and `after` takes the written
  // pages.
  ASSERT_EQ(Message(QVX_PDFDocCreateFromFilePath(before_path.c_str(), &after)), "<ok>");
  int pages = 0;
  QVX_PDFDocGetPageCount(before, &pages);
  // One slot more than there are pages, as page numbers start at 1. Pages left false in `written`
  // are passed over in the read-back and in the drawing comparison.
  std::vector<std::vector<Whole>> read(static_cast<size_t>(pages) + 1);
  std::vector<bool> written(static_cast<size_t>(pages) + 1, false);
  QVX_ElementReader reader = nullptr;
  QVX_ElementReaderCreate(&reader);
  for (int i = 1; i <= pages; ++i) {
    QVX_Page page = nullptr;
    ASSERT_EQ(Message(QVX_PDFDocGetPage(before, static_cast<QVX_UInt32>(i), &page)), "<ok>");
    if (QVX_ElementReaderBeginOnPage(reader, page, nullptr) != nullptr) continue;  // past the reader's bounds
    // Read with forms entered and kept until the saved result is reopened, as the reference for
    // Difference.
    read[static_cast<size_t>(i)] = ReadWhole(reader, true);
    QVX_Page target = nullptr;
    ASSERT_EQ(Message(QVX_PDFDocGetPage(after, static_cast<QVX_UInt32>(i), &target)), "<ok>");
    ASSERT_EQ(WriteBack(target, 2, false, true), "<ok>") << GetParam() << " page " << i;
    written[static_cast<size_t>(i)] = true;
  }
  ASSERT_TRUE(Save(after, after_path));
  QVX_PDFDocDestroy(after);

  // Read back from the file saved, element for element.
  QVX_PDFDoc reopened = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocCreateFromFilePath(after_path.c_str(), &reopened)), "<ok>");
  for (int i = 1; i <= pages; ++i) {
    if (!written[static_cast<size_t>(i)]) continue;
    QVX_Page page = nullptr;
    ASSERT_EQ(Message(QVX_PDFDocGetPage(reopened, static_cast<QVX_UInt32>(i), &page)), "<ok>");
    ASSERT_EQ(Message(QVX_ElementReaderBeginOnPage(reader, page, nullptr)), "<ok>");
    // Difference gives an empty text for equal lists, so a failure prints what differs.
    EXPECT_EQ(Difference(read[static_cast<size_t>(i)], ReadWhole(reader, true)), "") << GetParam() << " page " << i;
  }
  QVX_ElementReaderDestroy(reader);
  QVX_PDFDocDestroy(reopened);
  QVX_PDFDocDestroy(before);

  // qpdf finds nothing new to warn about.
  const std::set<std::string> old_warnings = Warnings(before_path), new_warnings = Warnings(after_path);
  for (const std::string& warning : new_warnings)
    EXPECT_TRUE(old_warnings.count(warning)) << GetParam() << ": qpdf --check adds " << warning;

  // Drawn as before.
  const std::map<int, Image> old_images = Render(before_path, temp.path + "/before");
  const std::map<int, Image> new_images = Render(after_path, temp.path + "/after");
  int compared = 0;
  for (const auto& [page, image] : old_images) {
    auto found = new_images.find(page);
    // The bound is tested before `written` is indexed, and the iterator found above is not used
    // until the assertion has shown it valid.
    if (page > pages || !written[static_cast<size_t>(page)]) continue;
    ASSERT_TRUE(found != new_images.end()) << GetParam() << " page " << page << " is no longer drawn";
    const Image& other = found->second;
    ASSERT_EQ(image.width, other.width);
    ASSERT_EQ(image.height, other.height);
    size_t differing = 0;
    // Steps through RGB triples; a pixel counts once however many of its channels are off. The
    // casts matter where char is signed, as 200 would otherwise read as -56. A distance of exactly
    // 8 is accepted.
    for (size_t p = 0; p + 2 < image.pixels.size(); p += 3) {
      bool far = false;
      for (int c = 0; c < 3; ++c)
        far = far || std::abs(static_cast<unsigned char>(image.pixels[p + c]) -
                              static_cast<unsigned char>(other.pixels[p + c])) > 8;
      differing += far;
    }
    const size_t total = image.pixels.size() / 3;
    // The 0.1 % limit in whole numbers: a page of 612 by 792 pixels has 484,704, so 484 differing
    // pixels pass (484,000) and 485 fail (485,000).
    EXPECT_LE(differing * 1000, total) << GetParam() << " page " << page << ": " << differing << " of " << total
                                        << " pixels differ by more than 8 levels";
    ++compared;
  }
  RecordProperty("pages_drawn", compared);
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusWriteBack, ::testing::ValuesIn(CorpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Maps the file name to the letters, digits and underscores gtest
                           // allows in a test name.
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
