// Helpers of the form-field tests: fields read through the flat interface,
// texts in and out, and the outside tools (qpdf, pdftk) run on files.
#ifndef VLM_TESTS_FORMS_FIELDSUPPORT_H
#define VLM_TESTS_FORMS_FIELDSUPPORT_H

#include <string>
#include <vector>

#include "PageSupport.h"
#include "QVX.h"
#include "QVX_test.h"

namespace fieldtest {

using pagetest::Doc;
using pagetest::MakePdf;
using pagetest::Message;

// A string handle for UTF-8 text, released at the end of the scope.
struct Text {
  QVX_UString handle = nullptr;
  explicit Text(const std::string& utf8);
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  ~Text();
  operator QVX_UString() const { return handle; }
};
// A string handle's text, the handle released.
std::string Taken(QVX_UString string);

// An FDF document handle released at the end of the scope.
struct Fdf {
  QVX_FDFDoc handle = nullptr;
  Fdf() = default;
  explicit Fdf(QVX_FDFDoc h) : handle(h) {}
  Fdf(const Fdf&) = delete;
  Fdf& operator=(const Fdf&) = delete;
  ~Fdf();
  operator QVX_FDFDoc() const { return handle; }
};

// The terminal fields in tree order (the iterator's walk).
std::vector<QVX_Field> Fields(QVX_PDFDoc doc);
QVX_Field Get(QVX_PDFDoc doc, const std::string& name);
std::string Name(const QVX_Field& field);
int Type(const QVX_Field& field);
std::string ValueString(const QVX_Field& field);
// A value as qpdf's JSON writes it: "u:text" for strings, "/Name" for names,
// numbers and booleans as written, "null" for none, "[...]" for arrays.
std::string Written(QVX_Obj value);
std::string Value(const QVX_Field& field);
std::string DefaultValue(const QVX_Field& field);
QVX_Obj Dict(const QVX_Field& field);
// A key of a dictionary (null when absent).
QVX_Obj Key(QVX_Obj dict, const char* key);
std::string NameAt(QVX_Obj dict, const char* key);  // "" when absent or no name
double NumberAt(QVX_Obj dict, const char* key, double absent = -1);
// The widget dictionaries of a field, as the test reads them: the field
// itself when it is a widget, and its kids that are widgets without /T.
std::vector<QVX_Obj> Widgets(const QVX_Field& field);
std::vector<std::string> Options(const QVX_Field& field);
bool Flag(const QVX_Field& field, int index);
// A text value set; the collection's widget count (-1 on failure, with the
// message in `error`).
int SetText(const QVX_Field& field, const std::string& text, std::string* error = nullptr);

// A command's standard output and exit status (the tests may run tools;
// the core never does).
struct Run {
  std::string out;
  int status = -1;
};
Run Command(const std::string& command);
bool HaveTool(const char* name);
std::string TempPath(const std::string& name);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// A form of one page: the catalog (object 1, with /AcroForm << /Fields
// [fields] acroform_extra >>), its pages (2) and the page (3, listing
// `annots` in its /Annots), then the caller's bodies from object 4 on.
std::string MakeForm(const std::string& fields, const std::vector<std::string>& bodies, const std::string& annots = "",
                     const std::string& acroform_extra = "");

}  // namespace fieldtest

#endif
