// korvane::PDF::FileSpec: a view of one file specification of a document
// (a file named by its path, its data embedded or not, or a URL). It owns
// nothing and releases nothing; it is usable while its document is open.
#pragma once

#include "Headers/Common/Exception.h"
#include "Headers/Common/UString.h"
#include "Headers/Filters/Filter.h"
#include "Headers/SDF/Obj.h"
#include "Headers/SDF/SDFDoc.h"

namespace korvane {
namespace PDF {

class FileSpec {
 public:
  // A file specification for the file at the path; with embed the core
  // reads the file now and embeds its data in the document.
  static FileSpec Create(SDF::SDFDoc& doc, const UString& path, bool embed = true) {
    QVX_FileSpec result = nullptr;
    Check(QVX_FileSpecCreate(doc.mp_doc, path.mp_string, embed ? 1 : 0, &result));
    return FileSpec(result);
  }
  static FileSpec CreateURL(SDF::SDFDoc& doc, const char* url) {
    QVX_FileSpec result = nullptr;
    Check(QVX_FileSpecCreateURL(doc.mp_doc, url, &result));
    return FileSpec(result);
  }

  // The null handle; no core call.
  FileSpec() : mp_impl(nullptr) {}
  // Takes a handle the core gave out; no core call.
  FileSpec(QVX_FileSpec impl) : mp_impl(impl) {}
  FileSpec(SDF::Obj spec) : mp_impl(nullptr) { Check(QVX_FileSpecCreateFromObj(spec.mp_obj, &mp_impl)); }
  FileSpec(const FileSpec& other) : mp_impl(nullptr) { Check(QVX_FileSpecCopy(other.mp_impl, &mp_impl)); }
  FileSpec& operator=(const FileSpec& other) {
    Check(QVX_FileSpecCopy(other.mp_impl, &mp_impl));
    return *this;
  }

  bool IsValid() const {
    QVX_Bool result = 0;
    Check(QVX_FileSpecIsValid(mp_impl, &result));
    return result != 0;
  }
  // Writes the embedded file to the path; false when nothing is embedded.
  bool Export(const UString& save_as = UString()) const {
    QVX_Bool result = 0;
    Check(QVX_FileSpecExport(mp_impl, save_as.mp_string, &result));
    return result != 0;
  }
  // The embedded file's data, as a filter the result owns.
  Filters::Filter GetFileData() const {
    QVX_Filter result = nullptr;
    Check(QVX_FileSpecGetFileData(mp_impl, &result));
    return Filters::Filter(result, true);
  }
  UString GetFilePath() const {
    UString path;
    Check(QVX_FileSpecGetFilePath(mp_impl, &path.mp_string));
    return path;
  }
  void SetDesc(const UString& desc) { Check(QVX_FileSpecSetDesc(mp_impl, desc.mp_string)); }
  SDF::Obj GetSDFObj() const {
    QVX_Obj result = nullptr;
    Check(QVX_FileSpecGetSDFObj(mp_impl, &result));
    return SDF::Obj(result);
  }

  QVX_FileSpec mp_impl;
};

}  // namespace PDF
}  // namespace korvane
