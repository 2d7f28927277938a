// Helpers of the annotation tests: documents with pages, annotations made
// and read through the flat interface, and the order of a page's list.
#ifndef VLM_TESTS_MARKUP_ANNOTSUPPORT_H
#define VLM_TESTS_MARKUP_ANNOTSUPPORT_H

#include <string>
#include <vector>

#include "PageSupport.h"
#include "QVX.h"

namespace annottest {

using pagetest::Message;

// Where a test puts a result it does not look at.
inline QVX_Obj g_out = nullptr;

inline QVX_SDFDoc Sdf(QVX_PDFDoc doc) { return reinterpret_cast<QVX_SDFDoc>(doc); }
// A new document of `pages` pages, 612 x 792.
QVX_PDFDoc NewDoc(int pages = 1);
QVX_Page PageOf(QVX_PDFDoc doc, unsigned number);
QVX_Annot Make(QVX_PDFDoc doc, int type, QVX_Rect rect = QVX_Rect{100, 100, 200, 150, nullptr});
int Type(QVX_Annot annot);
QVX_Obj Dict(QVX_Annot annot);
// The value under a key (null when absent), and it serialised ("" when absent).
QVX_Obj Key(QVX_Obj dict, const char* key);
std::string Entry(QVX_Annot annot, const char* key);
std::string Serialised(QVX_Obj obj);
// The object number of the indirect object under a key; 0 when absent.
unsigned KeyNumber(QVX_Annot annot, const char* key);
// A string handle's text as UTF-8; the handle is destroyed.
std::string Text(QVX_UString text);
QVX_UString NewText(const std::string& utf8);
// A string handle destroyed at the end of its scope.
struct Str {
  QVX_UString handle;
  explicit Str(const std::string& utf8) : handle(NewText(utf8)) {}
  Str(const Str&) = delete;
  ~Str() { QVX_UStringDestroy(handle); }
  operator QVX_UString() const { return handle; }
};
// The object numbers a page's list names, in order.
std::vector<unsigned> Listed(QVX_Page page);
unsigned Number(QVX_Annot annot);
long long Live(const char* kind);

}  // namespace annottest

#endif
