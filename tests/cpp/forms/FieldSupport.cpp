/*
 * Reads form fields through the C interface and turns what it finds into plain strings, numbers
 * and vectors that a test can compare with one expectation. Calls that return strings end in
 * Taken, which also releases the handle, and field values pass through Written, which gives them
 * one textual form. Key is the base of the dictionary readers, and Widgets builds on them. The
 * rest runs shell commands, keeps files in one folder per process and assembles small PDF files.
 */
#include "FieldSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fieldtest {

Text::Text(const std::string& utf8) {
  QVX_UStringCreateFromCharString(utf8.data(), static_cast<int>(utf8.size()), e_qvx_utf8, &handle);
}
Text::~Text() { QVX_UStringDestroy(handle); }

// Consumes the handle, so the caller must not use or destroy it afterwards. The first conversion
// has no buffer and only fetches the byte count; the second fills a string of that size and is
// skipped for empty text.
std::string Taken(QVX_UString string) {
  if (!string) return "<null>";
  int count = 0;
  QVX_UStringConvertToUtf8(string, nullptr, 0, 0, &count);
  std::string out(static_cast<std::size_t>(count), '\0');
  if (count) QVX_UStringConvertToUtf8(string, out.data(), count, 0, &count);
  QVX_UStringDestroy(string);
  return out;
}

Fdf::~Fdf() { QVX_FDFDocDestroy(handle); }

std::vector<QVX_Field> Fields(QVX_PDFDoc doc) {
  std::vector<QVX_Field> fields;
  QVX_Iterator it = nullptr;
  EXPECT_OK(QVX_PDFDocGetFieldIteratorBegin(doc, &it));
  QVX_Bool more = 0;
  // A null result means success throughout this interface, so the walk ends either at the last
  // field or at the first exception.
  while (QVX_IteratorHasNext(it, &more) == nullptr && more) {
    void* current = nullptr;
    QVX_IteratorCurrent(it, &current);
    // The field is copied out before the iterator moves on, so the vector does not depend on the
    // iterator, which is destroyed below.
    fields.push_back(*static_cast<QVX_Field*>(current));
    QVX_IteratorNext(it);
  }
  QVX_IteratorDestroy(it);
  return fields;
}

QVX_Field Get(QVX_PDFDoc doc, const std::string& name) {
  QVX_Field field{nullptr, nullptr};
  // The temporary Text lives until the whole call has returned, so its handle is valid throughout
  // the lookup.
  EXPECT_OK(QVX_PDFDocGetField(doc, Text(name), &field));
  return field;
}

std::string Name(const QVX_Field& field) {
  QVX_UString s = nullptr;
  // The exception's message becomes the result, so a failed comparison in a test shows the reason.
  if (QVX_exception_ e = QVX_FieldGetName(&field, &s)) return "<error: " + std::string(QVX_GetMessage(e)) + ">";
  return Taken(s);
}

int Type(const QVX_Field& field) {
  int type = -1;
  QVX_FieldGetType(&field, &type);
  return type;
}

std::string ValueString(const QVX_Field& field) {
  QVX_UString s = nullptr;
  if (QVX_exception_ e = QVX_FieldGetValueAsString(&field, &s)) return "<error: " + std::string(QVX_GetMessage(e)) + ">";
  return Taken(s);
}

// Tries one kind after another and calls itself for array items: an array of 1, /A and the string
// x gives "[1,/A,u:x]". Dictionaries are not entered; they end as "<other>".
std::string Written(QVX_Obj value) {
  if (!value) return "null";
  enum QVX_ObjType type;
  QVX_ObjGetType(value, &type);
  QVX_Bool flag = 0;
  if (QVX_ObjIsString(value, &flag) == nullptr && flag) {
    QVX_UString text = nullptr;
    QVX_ObjGetAsPDFText(value, &text);
    return "u:" + Taken(text);
  }
  if (QVX_ObjIsName(value, &flag) == nullptr && flag) {
    const char* name = nullptr;
    QVX_ObjGetName(value, &name);
    return std::string("/") + name;
  }
  if (QVX_ObjIsNumber(value, &flag) == nullptr && flag) {
    double n = 0;
    QVX_ObjGetNumber(value, &n);
    std::ostringstream out;
    // Default stream formatting keeps six significant digits, so 0.1234567 is written 0.123457 and
    // 1000000 is written 1e+06.
    out << n;
    return out.str();
  }
  if (QVX_ObjIsBool(value, &flag) == nullptr && flag) {
    QVX_Bool b = 0;
    QVX_ObjGetBool(value, &b);
    return b ? "true" : "false";
  }
  if (QVX_ObjIsArray(value, &flag) == nullptr && flag) {
    QVX_Size size = 0;
    QVX_ObjSize(value, &size);
    std::string out = "[";
    for (QVX_Size i = 0; i < size; ++i) {
      QVX_Obj item = nullptr;
      QVX_ObjGetAt(value, i, &item);
      out += (i ? "," : "") + Written(item);
    }
    return out + "]";
  }
  if (QVX_ObjIsNull(value, &flag) == nullptr && flag) return "null";
  return "<other>";
}

std::string Value(const QVX_Field& field) {
  QVX_Obj v = nullptr;
  if (QVX_exception_ e = QVX_FieldGetValue(&field, &v)) return "<error: " + std::string(QVX_GetMessage(e)) + ">";
  return Written(v);
}

std::string DefaultValue(const QVX_Field& field) {
  QVX_Obj v = nullptr;
  if (QVX_exception_ e = QVX_FieldGetDefaultValue(&field, &v)) return "<error: " + std::string(QVX_GetMessage(e)) + ">";
  return Written(v);
}

QVX_Obj Dict(const QVX_Field& field) {
  QVX_Obj dict = nullptr;
  QVX_FieldGetSDFObj(&field, &dict);
  return dict;
}

QVX_Obj Key(QVX_Obj dict, const char* key) {
  QVX_Obj value = nullptr;
  // An exception from the lookup counts as an absent key, so callers test only for null.
  if (QVX_ObjFindObj(dict, key, &value)) return nullptr;
  return value;
}

std::string NameAt(QVX_Obj dict, const char* key) {
  QVX_Obj value = Key(dict, key);
  QVX_Bool flag = 0;
  // The middle test is true when the call raises, and the flag is read only after it succeeded.
  if (!value || QVX_ObjIsName(value, &flag) || !flag) return "";
  const char* name = nullptr;
  QVX_ObjGetName(value, &name);
  return name;
}

double NumberAt(QVX_Obj dict, const char* key, double absent) {
  QVX_Obj value = Key(dict, key);
  double n = absent;
  if (value) QVX_ObjGetNumber(value, &n);
  return n;
}

std::vector<QVX_Obj> Widgets(const QVX_Field& field) {
  std::vector<QVX_Obj> widgets;
  QVX_Obj dict = Dict(field);
  if (NameAt(dict, "Subtype") == "Widget") widgets.push_back(dict);
  if (QVX_Obj kids = Key(dict, "Kids")) {
    QVX_Size size = 0;
    QVX_ObjSize(kids, &size);
    for (QVX_Size i = 0; i < size; ++i) {
      QVX_Obj kid = nullptr;
      QVX_ObjGetAt(kids, i, &kid);
      // A kid with /T or /Kids is taken for a field of its own rather than a widget of this one.
      // Only direct kids are looked at, so deeper widgets are not collected.
      if (NameAt(kid, "Subtype") == "Widget" && !Key(kid, "T") && !Key(kid, "Kids")) widgets.push_back(kid);
    }
  }
  return widgets;
}

std::vector<std::string> Options(const QVX_Field& field) {
  std::vector<std::string> options;
  int count = 0;
  QVX_FieldGetOptCount(&field, &count);
  for (int i = 0; i < count; ++i) {
    QVX_UString s = nullptr;
    QVX_FieldGetOpt(&field, i, &s);
    options.push_back(Taken(s));
  }
  return options;
}

bool Flag(const QVX_Field& field, int index) {
  QVX_Bool b = 0;
  QVX_FieldGetFlag(&field, index, &b);
  return b != 0;
}

int SetText(const QVX_Field& field, const std::string& text, std::string* error) {
  QVX_ViewChangeCollection changes = nullptr;
  // On failure the function leaves before the change collection is used; on success the count must
  // be read before the collection is destroyed.
  if (QVX_exception_ e = QVX_FieldSetValueAsString(&field, Text(text), &changes)) {
    if (error) *error = QVX_GetMessage(e);
    return -1;
  }
  int count = 0;
  QVX_TestViewChangeCount(changes, &count);
  QVX_ViewChangeCollectionDestroy(changes);
  return count;
}

Run Command(const std::string& command) {
  Run run;
  // The redirection is appended to the text, so in a line such as "a; b" it silences only b.
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // Only a normal exit yields a code; a shell ended by a signal gives -1, as does a pipe that
  // could not be opened.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool HaveTool(const char* name) { return Command(std::string("command -v ") + name).status == 0; }

namespace {
// The test program's own folder of files, removed when the program ends.
struct TempDir {
  // The process id keeps test programs running at the same time out of each other's folder.
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("vlm-fields-" + std::to_string(getpid()));
  ~TempDir() {
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which matters inside a
    // destructor.
    std::filesystem::remove_all(path, ignored);
  }
};
}  // namespace

std::string TempPath(const std::string& name) {
  // Built at the first call and destroyed at program exit, so paths handed out stay usable until
  // then.
  static TempDir dir;
  std::filesystem::create_directories(dir.path);
  return (dir.path / name).string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps the bytes unchanged, and the stream closes on return, so a tool can read the
  // file straight away.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string MakeForm(const std::string& fields, const std::vector<std::string>& bodies, const std::string& annots,
                     const std::string& acroform_extra) {
  // Position decides the object number: these three are 1 to 3, so two caller bodies become 4 and
  // 5 and `fields` would name them as "4 0 R 5 0 R". Adding an object here would shift those
  // references.
  std::vector<std::string> all = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] " + acroform_extra + " >> >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>"};
  all.insert(all.end(), bodies.begin(), bodies.end());
  return MakePdf(all);
}

}  // namespace fieldtest
