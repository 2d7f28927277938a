// File specifications through the flat interface: a file embedded with its
// parameters as qpdf reads them, its data read back and exported byte for
// byte, paths and URLs, and what is refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "DocumentSupport.h"
#include "NavigationSupport.h"
#include "QVX_test.h"

using namespace navtest;
using pagetest::Doc;

namespace {

QVX_SDFDoc Sdf(QVX_PDFDoc doc) { return reinterpret_cast<QVX_SDFDoc>(doc); }

// Gives the stored path as UTF-8. The text is copied into a std::string before the handle is
// destroyed, so nothing returned here points into it. The checks are EXPECTs: a failed call marks
// the test but the helper still returns.
std::string PathOf(QVX_FileSpec spec) {
  QVX_UString path = nullptr;
  EXPECT_EQ(Message(QVX_UStringCreate(&path)), "<ok>");
  EXPECT_EQ(Message(QVX_FileSpecGetFilePath(spec, &path)), "<ok>");
  std::string text = Utf8(path);
  QVX_UStringDestroy(path);
  return text;
}

// Reads the embedded data through a filter and a reader on top of it. A short chunk doesn't end
// the loop, only a read of zero bytes does, so the result doesn't depend on how the reader splits
// the data. The reader goes before the filter it reads from.
std::string DataOf(QVX_FileSpec spec) {
  QVX_Filter filter = nullptr;
  EXPECT_EQ(Message(QVX_FileSpecGetFileData(spec, &filter)), "<ok>");
  QVX_FilterReader reader = nullptr;
  EXPECT_EQ(Message(QVX_FilterReaderCreate(filter, &reader)), "<ok>");
  std::string data;
  QVX_UChar chunk[4096];
  QVX_Size got = 0;
  do {
    EXPECT_EQ(Message(QVX_FilterReaderRead(reader, chunk, sizeof chunk, &got)), "<ok>");
    data.append(reinterpret_cast<const char*>(chunk), got);
  } while (got > 0);
  QVX_FilterReaderDestroy(reader);
  QVX_FilterDestroy(filter);
  return data;
}

// The object number is what links an open specification to its saved copy: the tests look it up
// again in the saved bytes, which works only while saving keeps object numbers.
unsigned SpecNumber(QVX_FileSpec spec) {
  QVX_Obj obj = nullptr;
  EXPECT_EQ(Message(QVX_FileSpecGetSDFObj(spec, &obj)), "<ok>");
  return ObjNum(obj);
}

}  // namespace

TEST(FileSpec, AnEmbeddedFileCarriesItsSizeDateAndChecksumAndComesBackByteForByte) {
  const std::string dir = doctest::ScratchDir("filespec-embed");
  std::string content;
  // 7919 is odd, so every 256 steps run through all byte values once: 0, 239, 222 and so on. With
  // the tail the content is 70006 bytes, which DataOf needs at least 18 chunks of 4096 to read.
  // The largest product, 69999 * 7919, still fits an int.
  for (int i = 0; i < 70000; ++i) content.push_back(static_cast<char>((i * 7919) % 256));
  // The length is passed because the literal starts with a NUL; without it the string would be
  // empty and nothing would be appended.
  content += std::string("\0hello", 6);
  doctest::WriteBytes(dir + "/data.bin", content);
  // Set 400 days back so that the date checked below can only come from the file, not from the
  // moment of embedding.
  std::filesystem::last_write_time(dir + "/data.bin",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));

  Doc doc(pagetest::WithWidths({100}));
  QVX_FileSpec spec = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreate(Sdf(doc), Str(dir + "/data.bin"), 1, &spec)), "<ok>");
  QVX_Bool valid = 0;
  EXPECT_EQ(Message(QVX_FileSpecIsValid(spec, &valid)), "<ok>");
  EXPECT_EQ(valid, 1);
  EXPECT_EQ(PathOf(spec), "data.bin");  // the file travels; its folder stays behind
  EXPECT_EQ(DataOf(spec), content);
  // Set before saving, so the name, data and parameters qpdf reads below are checked with a
  // non-ASCII description in place.
  ASSERT_EQ(Message(QVX_FileSpecSetDesc(spec, Str("the data \xE2\x9C\x93"))), "<ok>");

  const std::string saved = pagetest::Save(doc);
  const QpdfFileSpec theirs = QpdfReadFileSpec(saved, SpecNumber(spec));
  ASSERT_TRUE(theirs.found);
  EXPECT_EQ(theirs.filename, "data.bin");
  EXPECT_EQ(theirs.data, content);
  EXPECT_EQ(theirs.size, static_cast<long long>(content.size()));
  // Despite its name the field holds the stream's /Type, as QpdfReadFileSpec fills it.
  EXPECT_EQ(theirs.subtype_of_stream, "/EmbeddedFile");
  // Raw bytes, not hex digits, which would be 32.
  EXPECT_EQ(theirs.checksum.size(), 16u);  // an MD5 (its value: below)
  struct stat file {};
  ASSERT_EQ(::stat((dir + "/data.bin").c_str(), &file), 0);
  std::tm utc{};
  // The expected date ends in Z, so the file time is split up in UTC; local time would fail
  // wherever the zone isn't UTC.
  gmtime_r(&file.st_mtime, &utc);
  char date[32];
  std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc);
  EXPECT_EQ(theirs.mod_date, date);

  // Exported from the reopened file, byte for byte.
  Doc again(pagetest::Open(saved));
  QVX_Obj obj = nullptr;
  ASSERT_EQ(Message(QVX_SDFDocGetObj(Sdf(again), SpecNumber(spec), &obj)), "<ok>");
  QVX_FileSpec back = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreateFromObj(obj, &back)), "<ok>");
  QVX_Bool written = 0;
  ASSERT_EQ(Message(QVX_FileSpecExport(back, Str(dir + "/out.bin"), &written)), "<ok>");
  EXPECT_EQ(written, 1);
  EXPECT_EQ(doctest::ReadBytes(dir + "/out.bin"), content);
}

TEST(FileSpec, TheChecksumIsTheMD5OfTheFile) {
  const std::string dir = doctest::ScratchDir("filespec-md5");
  doctest::WriteBytes(dir + "/hello.txt", "hello");
  Doc doc(pagetest::WithWidths({100}));
  QVX_FileSpec spec = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreate(Sdf(doc), Str(dir + "/hello.txt"), 1, &spec)), "<ok>");
  const QpdfFileSpec theirs = QpdfReadFileSpec(pagetest::Save(doc), SpecNumber(spec));
  std::string hex;
  // The unsigned type matters: as a signed char 0x9d would widen to ffffff9d, and the three-byte
  // buffer would keep just "ff".
  for (unsigned char byte : theirs.checksum) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", byte);
    hex += two;
  }
  EXPECT_EQ(hex, "5d41402abc4b2a76b9719d911017c592");
}

TEST(FileSpec, PathsUrlsAndWhatIsRefused) {
  const std::string dir = doctest::ScratchDir("filespec-refused");
  Doc doc(pagetest::WithWidths({100}));
  QVX_FileSpec path = nullptr, url = nullptr, out = nullptr;
  // Not embedded: the file is not read at all, the path is kept as given.
  ASSERT_EQ(Message(QVX_FileSpecCreate(Sdf(doc), Str(dir + "/no such file.txt"), 0, &path)), "<ok>");
  EXPECT_EQ(PathOf(path), dir + "/no such file.txt");
  QVX_Filter filter = nullptr;
  EXPECT_EQ(Failure(QVX_FileSpecGetFileData(path, &filter)),
            "QVX_FileSpecGetFileData: the file specification has no embedded file");
  // Starts at 9 so that the 0 expected below must have been written by the call. Having nothing
  // embedded is a successful export that writes nothing, unlike GetFileData, which fails.
  QVX_Bool written = 9;
  EXPECT_EQ(Message(QVX_FileSpecExport(path, Str(dir + "/out"), &written)), "<ok>");
  EXPECT_EQ(written, 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/out"));
  // An empty path is refused; the stored name never becomes a place to write.
  doctest::WriteBytes(dir + "/in.txt", "data");
  QVX_FileSpec embedded = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreate(Sdf(doc), Str(dir + "/in.txt"), 1, &embedded)), "<ok>");
  // With the source gone, an in.txt found later could only have been written by the export. The
  // working directory moves to the same folder because the stored name is relative and would land
  // there.
  std::filesystem::remove(dir + "/in.txt");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  EXPECT_EQ(Failure(QVX_FileSpecExport(embedded, Str(""), &written)),
            "QVX_FileSpecExport: no path to export to: an empty path is refused (the file name stored in the document "
            "is never used as one)");
  // Reached even when the check above fails, since EXPECT doesn't leave the test; an ASSERT there
  // could leave later tests in the wrong directory.
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(dir + "/in.txt"));
  // URLs.
  ASSERT_EQ(Message(QVX_FileSpecCreateURL(Sdf(doc), "https://example.invalid/a b", &url)), "<ok>");
  EXPECT_EQ(PathOf(url), "https://example.invalid/a b");
  QVX_Obj obj = nullptr, fs = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecGetSDFObj(url, &obj)), "<ok>");
  ASSERT_EQ(Message(QVX_ObjFindObj(obj, "FS", &fs)), "<ok>");
  const char* name = nullptr;
  ASSERT_EQ(Message(QVX_ObjGetName(fs, &name)), "<ok>");
  EXPECT_STREQ(name, "URL");
  EXPECT_EQ(Failure(QVX_FileSpecCreateURL(Sdf(doc), nullptr, &out)), "QVX_FileSpecCreateURL: null URL");
  // A file that cannot be read leaves the document as it was.
  const auto before = doctest::Objects(Sdf(doc));
  // rfind from position 0 returns 0 only if the message starts with this text, so whatever follows
  // the prefix stays open.
  EXPECT_EQ(Failure(QVX_FileSpecCreate(Sdf(doc), Str(dir + "/missing"), 1, &out)).rfind(
                "QVX_FileSpecCreate: cannot open the file", 0),
            0u);
  EXPECT_EQ(doctest::Objects(Sdf(doc)), before);
  // Refused even without embedding, where a path to a missing file was accepted above.
  EXPECT_EQ(Failure(QVX_FileSpecCreate(Sdf(doc), Str(""), 0, &out)), "QVX_FileSpecCreate: empty path");
  // A string is a file specification too; it holds no description.
  QVX_Obj text = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocCreateIndirectStringFromUString(doc, Str("plain.txt"), &text)), "<ok>");
  QVX_FileSpec plain = nullptr;
  ASSERT_EQ(Message(QVX_FileSpecCreateFromObj(text, &plain)), "<ok>");
  EXPECT_EQ(PathOf(plain), "plain.txt");
  EXPECT_EQ(Failure(QVX_FileSpecSetDesc(plain, Str("d"))),
            "QVX_FileSpecSetDesc: the file specification is a string, which holds no description");
  QVX_Obj number = nullptr;
  ASSERT_EQ(Message(QVX_PDFDocCreateIndirectNumber(doc, 5, &number)), "<ok>");
  EXPECT_EQ(Failure(QVX_FileSpecCreateFromObj(number, &out)),
            "QVX_FileSpecCreateFromObj: the object is no file specification (a dictionary or a string)");
  // The null view.
  QVX_Bool valid = 9;
  EXPECT_EQ(Message(QVX_FileSpecIsValid(nullptr, &valid)), "<ok>");
  EXPECT_EQ(valid, 0);
  // Preset to a live handle, so the null below proves that copying a null view overwrites the
  // output.
  out = path;
  EXPECT_EQ(Message(QVX_FileSpecCopy(nullptr, &out)), "<ok>");
  EXPECT_EQ(out, nullptr);
}
