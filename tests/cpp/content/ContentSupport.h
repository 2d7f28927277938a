// Helpers of the content tests: PDF files made from object bodies, read with
// the content reader through the flat interface into plain records.
#ifndef VLM_TESTS_CONTENT_SUPPORT_H
#define VLM_TESTS_CONTENT_SUPPORT_H

#include <map>
#include <string>
#include <vector>

#include "QVX.h"

namespace contenttest {

// A core call's message, "<ok>" for success.
std::string Message(QVX_exception_ error);

// A PDF file of the given objects (1 the catalog, 2 the page tree, 3 the page
// are the caller's too): bodies by object number, streams given as
// "<<dict>>" with their data beside.
struct Object {
  int number;
  std::string dict;    // the dictionary or the whole value
  std::string stream;  // data, for a stream (its /Length is added)
  bool is_stream = false;
};
std::string MakePdf(const std::vector<Object>& objects);
// A one-page file: the page's content and resources (a dictionary's
// inside), with further objects from number 5 on (4 is the content stream).
std::string OnePage(const std::string& content, const std::string& resources = "",
                    const std::vector<Object>& more = {});
// The content stream compressed with zlib, as a FlateDecode stream object.
Object FlateStream(int number, const std::string& data, const std::string& extra = "");

struct Doc {
  QVX_PDFDoc handle = nullptr;
  std::string bytes;
  explicit Doc(std::string data);
  ~Doc();
  QVX_Page Page(unsigned number = 1) const;
};

// One element as read.
struct Read {
  int type = 0;
  QVX_Matrix2D ctm{};
  std::vector<unsigned char> ops;
  std::vector<double> pts;
  std::string text;
  std::string unicode;
  double length = 0;
  int mcid = -1;
};

// Reads an element's common values and those of its kind.
Read Describe(QVX_Element element);
// Every element Next gives, to the end, entering forms (FormBegin) when
// `enter` is set; depth-first.
std::vector<Read> ReadAll(QVX_ElementReader reader, bool enter);
// The kinds of a list, as one text ("1 10 11" …).
std::string Kinds(const std::vector<Read>& elements);

}  // namespace contenttest

#endif
