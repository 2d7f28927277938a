// Helpers of the document tests: files of the sample corpus, documents opened
// through the flat interface, objects compared by their serialised form, and
// qpdf's own verdict on a file.
#ifndef VLM_TESTS_CORE_DOCUMENTSUPPORT_H
#define VLM_TESTS_CORE_DOCUMENTSUPPORT_H

#include <string>
#include <vector>

#include "QVX.h"

namespace doctest {

// A core call's message, "<ok>" for success.
std::string Message(QVX_exception_ error);

// A document the test owns, destroyed at the end of its scope.
struct Doc {
  QVX_SDFDoc handle = nullptr;
  explicit Doc(QVX_SDFDoc h = nullptr) : handle(h) {}
  Doc(const Doc&) = delete;
  ~Doc() {
    if (handle) QVX_SDFDocDestroy(handle);
  }
  operator QVX_SDFDoc() const { return handle; }
};

// The corpus folder (shared with the project), or "" when it is absent.
std::string CorpusDir();
// Its PDF files, by name.
std::vector<std::string> CorpusFiles();
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// A fresh scratch folder for one test.
std::string ScratchDir(const std::string& name);

// True when qpdf's library opens the bytes (with an empty password).
bool QpdfOpens(const std::string& bytes);
// qpdf --check's exit status on a file (0 clean, 3 warnings, 2 errors), and its output.
int QpdfCheck(const std::string& path, std::string* output = nullptr);
// True when the qpdf command-line tool is there.
bool HaveQpdfTool();

// A document opened from bytes; null and the message on failure.
QVX_SDFDoc OpenBytes(const std::string& bytes, std::string* error = nullptr);
// Saves to memory; the bytes, or "" with the message.
std::string SaveBytes(QVX_SDFDoc doc, QVX_UInt32 flags, const char* header = "", std::string* error = nullptr);

// Every live object of a document by number, serialised (references as
// "n g R"); free entries absent. Reads every object.
std::vector<std::pair<unsigned, std::string>> Objects(QVX_SDFDoc doc);
// One object serialised.
std::string Serialised(QVX_Obj obj);

// A new document holding a catalog and a page tree of one US Letter page with
// no contents, made in that order (catalog, page tree, page), so that the
// objects a test adds next get the same numbers each time.
struct OnePageDocument {
  QVX_SDFDoc doc = nullptr;
  QVX_Obj trailer = nullptr, catalog = nullptr, page = nullptr;
};
OnePageDocument MakeOnePageDocument();

}  // namespace doctest

#endif
