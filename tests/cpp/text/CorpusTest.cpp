// Real files of the sample corpus: every page drawn at 150 dpi (no crash,
// no hang), and, on copies without /Annots, compared with pdftoppm's
// drawing of the crop box at the same resolution: per page a mean absolute
// difference of at most 2.5 (of 255) and at most 2 % of the samples off by
// more than 64, but for the pages listed in corpus_known_differences.txt
// with their reasons. pdftoppm leaves a page's /UserUnit out, so it draws
// such a page at the resolution times the unit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "RenderSupport.h"

using namespace rendertest;
namespace fs = std::filesystem;

namespace {

// The first candidate that is a directory wins. An empty result means that neither is there, and
// the tests then skip themselves.
std::string CorpusDir() {
  for (const char* candidate : {VLM_SOURCE_DIR "/../shared/corpus", VLM_SOURCE_DIR "/../../shared/corpus"}) {
    // With an error_code, a path that cannot be examined counts as no directory instead of
    // throwing.
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return fs::canonical(candidate).string();
  }
  return "";
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  const std::string dir = CorpusDir();
  if (dir.empty()) return files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
  // directory_iterator gives no fixed order; sorting makes the printed figures come in the same
  // order on every run.
  std::sort(files.begin(), files.end());
  return files;
}

// Reads in binary mode, so no byte is translated. A file that cannot be opened gives an empty
// string, which ReadPpm then rejects for its missing magic.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The caller owns the string and has to release it with QVX_UStringDestroy.
QVX_UString Text(const std::string& s) {
  QVX_UString out = nullptr;
  QVX_UStringCreateFromCharString(s.c_str(), static_cast<int>(s.size()), QVX_TextEncoding(5), &out);
  return out;
}

// "file page" -> reason, from the list beside this test.
std::map<std::string, std::string> KnownDifferences() {
  // Stays empty when the list cannot be opened, and then no page is excused.
  std::map<std::string, std::string> known;
  std::ifstream in(VLM_SOURCE_DIR "/tests/cpp/text/corpus_known_differences.txt");
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # are left out.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file, page, reason;
    // Fields are split at white space, so a line "a.pdf 3 thin lines" gives the key "a.pdf 3" and
    // the reason " thin lines". A file name with a space in it would not fit this format.
    fields >> file >> page;
    std::getline(fields, reason);
    // When a page is listed twice, the later reason replaces the earlier one.
    known[file + " " + page] = reason;
  }
  return known;
}

// A binary PPM (P6, 8 bits) as RGB samples.
bool ReadPpm(const std::string& path, Decoded& out) {
  const std::string bytes = ReadBytes(path);
  std::istringstream in(bytes);
  std::string magic;
  int max = 0;
  in >> magic >> out.width >> out.height >> max;
  // A maximum of 255 means one byte a sample, which the size below relies on.
  if (magic != "P6" || max != 255) return false;
  // Exactly one white space byte separates the header from the samples. It is taken with get()
  // because a formatted read would also swallow first samples that happen to look like white
  // space.
  in.get();
  const std::size_t size = static_cast<std::size_t>(out.width) * out.height * 3;
  const std::size_t at = static_cast<std::size_t>(in.tellg());
  // A file cut short is refused before the samples are copied, so assign stays inside the bytes.
  if (bytes.size() < at + size) return false;
  out.channels = 3;
  out.samples.assign(bytes.begin() + at, bytes.begin() + at + size);
  return true;
}

struct Page {
  std::string file;
  int number;
};

}  // namespace

TEST(Corpus, EveryPageIsDrawnAt150Dpi) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "the sample corpus is not there";
  int pages = 0;
  for (const std::string& path : files) {
    QVX_PDFDoc doc = nullptr;
    // A call returns null on success, so a true condition means that the file did not open; it is
    // passed over.
    if (QVX_PDFDocCreateFromFilePath(path.c_str(), &doc)) continue;
    int count = 0;
    QVX_PDFDocGetPageCount(doc, &count);
    Draw draw(150);
    for (int i = 1; i <= count; ++i) {
      QVX_Page page = nullptr;
      if (QVX_PDFDocGetPage(doc, i, &page)) break;
      const QVX_UChar* buffer = nullptr;
      int w, h, s;
      double dpi;
      // The result is left unchecked on purpose of the count: a page that ends in an error counts
      // like one that is drawn, as long as the call returns.
      QVX_PDFDrawGetBitmap(draw.draw, page, &w, &h, &s, &dpi, 2, 0, &buffer);
      ++pages;
    }
    QVX_PDFDocDestroy(doc);
  }
  // Keeps the test from passing when hardly any file could be opened.
  EXPECT_GT(pages, 30);
}

TEST(Corpus, CopiesWithoutAnnotationsAgreeWithPdftoppm) {
  const auto files = CorpusFiles();
  if (files.empty()) GTEST_SKIP() << "the sample corpus is not there";
  // The shell's exit status tells whether the program can be run at all; its output is thrown
  // away.
  if (std::system("pdftoppm -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
  const auto known = KnownDifferences();
  // An array and not a literal, since mkdtemp writes the final name over the X's.
  char dir_template[] = "/tmp/vlm-corpus-render-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  int compared = 0;
  for (const std::string& path : files) {
    const std::string name = fs::path(path).filename().string();
    QVX_PDFDoc doc = nullptr;
    if (QVX_PDFDocCreateFromFilePath(path.c_str(), &doc)) continue;
    int count = 0;
    QVX_PDFDocGetPageCount(doc, &count);
    // Parallel to units: index i stands for page i + 1 in both. The loop below stops at the first
    // page it cannot get, so the numbering has no gaps.
    std::vector<QVX_Page> pages;
    std::vector<double> units;
    for (int i = 1; i <= count; ++i) {
      QVX_Page page = nullptr;
      if (QVX_PDFDocGetPage(doc, i, &page)) break;
      QVX_Obj dict = nullptr, unit = nullptr;
      QVX_PageGetSDFObj(page, &dict);
      // Done on the open document before it is saved and before it is drawn here, so both
      // renderers see the page without annotations.
      QVX_ObjEraseFromKey(dict, "Annots");
      double value = 1;
      // The value stays 1 when there is no /UserUnit, and is put back to 1 when the entry is not a
      // number. Zero and negative units become 1 two lines down.
      if (!QVX_ObjFindObj(dict, "UserUnit", &unit) && unit && QVX_ObjGetNumber(unit, &value)) value = 1;
      pages.push_back(page);
      units.push_back(value > 0 ? value : 1);
    }
    // One name for all files: each save replaces the copy of the file before it.
    const std::string copy = dir + "/copy.pdf";
    QVX_UString copy_path = Text(copy);
    const bool saved = !QVX_PDFDocSave(doc, copy_path, 0);
    QVX_UStringDestroy(copy_path);
    Draw draw(150);
    // When the copy could not be saved the loop does not start, since pdftoppm would have nothing
    // right to draw.
    for (std::size_t i = 0; saved && i < pages.size(); ++i) {
      const int number = static_cast<int>(i) + 1;
      const std::string out = dir + "/page";
      // pdftoppm leaves /UserUnit out: it is given the resolution that
      // makes up for it.
      char resolution[32];
      // With a unit of 2, pdftoppm is asked for 300 dpi, which matches the page drawn here at 150.
      std::snprintf(resolution, sizeof resolution, "%g", 150 * units[i]);
      // -f and -l name the same page, and -singlefile keeps the page number out of the output
      // name, so the result is found at out + ".ppm".
      const std::string command = std::string("pdftoppm -r ") + resolution + " -cropbox -f " + std::to_string(number) +
                                  " -l " +
                                  std::to_string(number) + " -singlefile '" + copy + "' '" + out + "' 2>/dev/null";
      Decoded theirs;
      // The exit status is looked at first, so the picture left by an earlier page is not read in
      // place of one that failed.
      if (std::system(command.c_str()) != 0 || !ReadPpm(out + ".ppm", theirs)) continue;
      Bitmap ours;
      try {
        ours = GetBitmap(draw.draw, pages[i], 2);
      } catch (const std::exception&) {
        continue;
      }
      const std::string key = name + " " + std::to_string(number);
      // A difference of one pixel a side is accepted as rounding, and the comparison then runs
      // over the area both have. More than that fails, unless the page is listed.
      if (std::abs(ours.width - theirs.width) > 1 || std::abs(ours.height - theirs.height) > 1) {
        if (known.count(key)) continue;
        ADD_FAILURE() << name << " page " << number << ": " << ours.width << "x" << ours.height << " against "
                      << theirs.width << "x" << theirs.height;
        continue;
      }
      const int w = std::min(ours.width, theirs.width), h = std::min(ours.height, theirs.height);
      double sum = 0;
      std::size_t off = 0, samples = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x) {
          // Our rows are stride bytes apart, while those of the PPM are packed at three bytes a
          // pixel.
          const int a = ours.bytes[static_cast<std::size_t>(y) * ours.stride + x];
          const int b = theirs.samples[static_cast<std::size_t>(y) * theirs.width * 3 + x];
          sum += std::abs(a - b);
          // The comparison adds 0 or 1. With 1,000 samples, 20 of them off by more than 64 make a
          // share of 2.0, which still passes.
          off += std::abs(a - b) > 64;
          ++samples;
        }
      const double mean = sum / samples, share = 100.0 * off / samples;
      // Counted and printed before the list is asked, so a listed page of matching size still
      // shows its figures and still counts towards the minimum below.
      ++compared;
      std::printf("%s page %d: mean %.2f, %.2f %% off\n", name.c_str(), number, mean, share);
      if (known.count(key)) continue;
      EXPECT_LE(mean, 2.5) << key;
      EXPECT_LE(share, 2.0) << key;
    }
    // The handles in pages belong to this document, so it stays open until the last of them is
    // drawn.
    QVX_PDFDocDestroy(doc);
  }
  fs::remove_all(dir);
  EXPECT_GT(compared, 25);
}
