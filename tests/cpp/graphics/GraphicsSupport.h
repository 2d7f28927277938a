// Helpers of the graphics tests: small PDF files written object by object,
// the nodes of their objects, and rasters compared.
#ifndef VLM_TESTS_GRAPHICS_SUPPORT_H
#define VLM_TESTS_GRAPHICS_SUPPORT_H

#include <string>
#include <vector>

#include "QVX.h"

namespace gfxtest {

// A PDF file holding the objects given (object i + 1 is objects[i], its
// text between "obj" and "endobj"), with a catalog as object 1 when the
// first object is one; streams are written as `<<dict>> stream` + data: use
// Stream() to make one.
std::string Pdf(const std::vector<std::string>& objects);
// A stream object's text: the dictionary's entries (without << >>) and the data.
std::string Stream(const std::string& entries, const std::string& data);

// A document opened from bytes, destroyed with the holder.
struct OpenDoc {
  QVX_SDFDoc doc = nullptr;
  explicit OpenDoc(const std::string& bytes);
  OpenDoc(const OpenDoc&) = delete;
  ~OpenDoc();
  QVX_Obj Obj(unsigned number) const;
};

std::string Message(QVX_exception_ error);

}  // namespace gfxtest

#endif
