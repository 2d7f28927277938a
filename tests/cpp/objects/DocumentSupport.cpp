/*
 * Gives the document tests their files, their round trips through memory and their reference tool.
 * Bytes go from disk or a save into OpenBytes, and from SaveBytes to WriteBytes and QpdfCheck, so
 * a test can compare the library with qpdf on the same data. Failures come back as values, such as
 * an empty string, a null handle or -1, and the caller has to check them. Objects and Serialised
 * turn a document into text that can be compared after reopening.
 */
#include "DocumentSupport.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <qpdf/QPDF.hh>

#include "Document.h"
#include "ObjectModel.h"

namespace fs = std::filesystem;

namespace doctest {

std::string CorpusDir() {
  // The first candidate that is a folder wins. The error-code form of is_directory makes an absent
  // path a plain false, not an exception.
  for (const char* candidate : {VLM_SOURCE_DIR "/../shared/corpus", VLM_SOURCE_DIR "/../../shared/corpus"}) {
    std::error_code ec;
    if (fs::is_directory(candidate, ec)) return fs::canonical(candidate).string();
  }
  return "";
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  const std::string dir = CorpusDir();
  if (dir.empty()) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string ext = entry.path().extension().string();
    // Lower-casing first lets names ending in .PDF count as well.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".pdf") files.push_back(entry.path().string());
  }
  // Directory iteration has no fixed order; sorting gives the same sequence on each run.
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The process number keeps parallel runs apart. An existing folder of that name is emptied, so a
// second call with the same name in one process discards what the first one held.
std::string ScratchDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("vlm-doc-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

// Any exception counts as not opening, a wrong password included; problems that qpdf only warns
// about still give true.
bool QpdfOpens(const std::string& bytes) {
  try {
    QPDF qpdf;
    qpdf.setSuppressWarnings(true);
    qpdf.processMemoryFile("test", bytes.data(), bytes.size(), "");
    return true;
  } catch (...) {
    return false;
  }
}

int QpdfCheck(const std::string& path, std::string* output) {
  const std::string command = "qpdf --check '" + path + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string text;
  std::array<char, 4096> chunk;
  std::size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) text.append(chunk.data(), got);
  const int status = ::pclose(pipe);
  if (output) *output = text;
  // A tool ended by a signal has no exit status and gives -1, like a pipe that could not be
  // opened.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts a shell on each call, so a loop over many files does better to keep the answer.
bool HaveQpdfTool() { return std::system("qpdf --version >/dev/null 2>&1") == 0; }

std::string Message(QVX_exception_ error) { return error ? QVX_GetMessage(error) : "<ok>"; }

QVX_SDFDoc OpenBytes(const std::string& bytes, std::string* error) {
  QVX_SDFDoc doc = nullptr;
  QVX_exception_ e =
      QVX_SDFDocCreateFromMemoryBuffer(reinterpret_cast<const QVX_UChar*>(bytes.data()), bytes.size(), &doc);
  // Filled on success too, with "<ok>", so a string reused by the caller does not keep an older
  // message.
  if (error) *error = Message(e);
  return e ? nullptr : doc;
}

std::string SaveBytes(QVX_SDFDoc doc, QVX_UInt32 flags, const char* header, std::string* error) {
  const QVX_UChar* buffer = nullptr;
  QVX_Size size = 0;
  QVX_exception_ e = QVX_SDFDocSaveMemory(doc, &buffer, &size, flags, nullptr, header);
  if (error) *error = Message(e);
  if (e) return "";
  // The size is passed since the file may hold zero bytes, and the copy leaves the caller
  // independent of the returned buffer.
  return std::string(reinterpret_cast<const char*>(buffer), size);
}

std::string Serialised(QVX_Obj obj) {
  qvx::Node& node = qvx::Visible(qvx::NodeOf(obj));
  std::string out;
  qvx::WriteObject(node, out, false);
  // Stream data is added so that a comparison notices changed bytes as well as a changed
  // dictionary.
  if (node.type == qvx::NodeType::Stream) out += " stream:" + node.bytes;
  return out;
}

std::vector<std::pair<unsigned, std::string>> Objects(QVX_SDFDoc doc) {
  std::vector<std::pair<unsigned, std::string>> objects;
  QVX_UInt32 size = 0;
  if (QVX_SDFDocXRefSize(doc, &size)) return objects;
  // Starts at 1 because entry 0 is never a live object. The size is one more than the highest
  // number, hence the strict bound.
  for (QVX_UInt32 n = 1; n < size; ++n) {
    QVX_Obj obj = nullptr;
    if (QVX_SDFDocGetObj(doc, n, &obj) || !obj) continue;
    QVX_Bool free = 0;
    QVX_ObjIsFree(obj, &free);
    if (free) continue;
    QVX_Bool null = 0;
    QVX_ObjIsNull(obj, &null);
    if (null) {
      // Reading may find a piece of the file's structure, which reads as free.
      QVX_ObjIsFree(obj, &free);
      if (free) continue;
    }
    objects.emplace_back(n, Serialised(obj));
  }
  return objects;
}

// If the document cannot be created, the result is returned with null handles. Otherwise the
// caller owns the document and has to destroy it. The three indirect objects get the numbers 1, 2
// and 3, and the kids array is direct and takes none.
OnePageDocument MakeOnePageDocument() {
  OnePageDocument made;
  if (QVX_SDFDocCreate(&made.doc)) return made;
  QVX_Obj pages, kids, out;
  QVX_SDFDocGetTrailer(made.doc, &made.trailer);
  QVX_SDFDocCreateIndirectDict(made.doc, &made.catalog);
  QVX_ObjPutName(made.catalog, "Type", "Catalog", &out);
  QVX_ObjPut(made.trailer, "Root", made.catalog, &out);
  QVX_SDFDocCreateIndirectDict(made.doc, &pages);
  QVX_ObjPutName(pages, "Type", "Pages", &out);
  QVX_ObjPutNumber(pages, "Count", 1, &out);
  QVX_ObjPut(made.catalog, "Pages", pages, &out);
  QVX_ObjPutArray(pages, "Kids", &kids);
  QVX_SDFDocCreateIndirectDict(made.doc, &made.page);
  QVX_ObjPutName(made.page, "Type", "Page", &out);
  QVX_ObjPut(made.page, "Parent", pages, &out);
  QVX_ObjPutRect(made.page, "MediaBox", 0, 0, 612, 792, &out);
  QVX_ObjPushBack(kids, made.page, &out);
  return made;
}

}  // namespace doctest
